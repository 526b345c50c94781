// The TALV output file reader: every TALV output file by position, one time step per record.
#include "converter/input/readers.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

// Smallest runoff depth a land-runoff conversion divides by (binary32 0x2EDBE6FF).
constexpr float runoff_floor = 1.0e-10f;

// Reads one time step of the file on `unit` into x1, the date fields and talv_data.
void read_talv_record(int unit)
{
    textio::Statement s = textio::begin_read(unit);
    s.get(x1);
    s.get(yr);
    s.get(mo);
    s.get(day);
    s.get(hr);
    s.get(mn);
    for (std::int32_t k = 1; k <= num_talv_data; ++k) {
        s.get(talv_data(k));
    }
    s.end();
}

}  // namespace

void read_talv_files()
{
    static const textio::Layout processed_layout{"('File: ',A60,' Processed')"};
    const std::int32_t last_file = nws;
    for (j = 1; j <= last_file; ++j) {
        // File j is read on unit j; the log's unit is private, so file 99 keeps its own connection.
        const int unit = j;
        textio::open(unit, fil(j).view(), textio::Status::old_file);

        // The same leading lines as in file 1: files are aligned line for line, not by date.
        const std::int32_t skip = iskip;
        for (i = 1; i <= skip; ++i) {
            textio::begin_read(unit).end();
        }
        textio::write(units::console, "Reading File: ", j, " Filename: ", fil(j).view());
        textio::write(units::log, "Reading File: ", j, " Filename: ", fil(j).view());

        const std::int32_t steps = counter;
        for (i = 1; i <= steps; ++i) {
            read_talv_record(unit);
            // NaN compares false and stays as read.
            if (iperoflow >= 1 && iperoflow <= num_talv_data && talv_data(iperoflow) < runoff_floor) {
                talv_data(iperoflow) = runoff_floor;
            }
            jul(i) = static_cast<float>(julian_day(mo, day, yr, hr, mn, j0));
            derive_watershed_series(j, i);
        }
        textio::close(unit);
        textio::write_layout(units::console, processed_layout, fil(j).view());
    }
}

}  // namespace converter
