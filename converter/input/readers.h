// The input phases of a run, in the order the run driver calls them.
#pragma once

#include <cstdint>

namespace converter {

/// Reads control-file records 1 to 53 and the TALV file records (unit 10 stays open).
void read_control_head();
/// Counts the records of TALV file 1 and finds the last seed-day record; sets iheader, iskip, counter.
/// Does nothing when nws is 0 or less.
void scan_first_talv_file();
/// Reads control-file records 54 to the last flow record, closes unit 10 and sets
/// typ(0) = conversion::no_file.
void read_control_tail();
/// Reads TALV output files 1..nws into the series store, with the series derivation per record.
void read_talv_files();
/// Fills element (j, i) of the TALV series, file index j and time step i, from the current record in talv_data.
void derive_watershed_series(std::int32_t j, std::int32_t i);
/// Prints the point-source banner, resets jmax and reads the point-source CSV files.
void read_csv_files();

/// Day number of a date and time of day, counted from the reference day number `jul0`.
std::int32_t julian_day(std::int32_t month, std::int32_t day, std::int32_t year, std::int32_t hour,
                        std::int32_t min, std::int32_t jul0);
/// Land-runoff conversion: load `perold` (lb/acre) and runoff depth `peroq` (in) to mg/L.
float pero_calc(float perold, float peroq);

}  // namespace converter
