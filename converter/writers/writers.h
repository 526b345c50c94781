// The boundary and flow writers; each reads only the series store.
#pragma once

namespace converter {

/// Writes the 28-system boundary file for model type AEUTRO; leaves the boundary file open until the stop.
void ma_out();
/// Writes the 16-system boundary file for model type EUTRO.
void eutro_out();
/// Writes the 5-system boundary file for model type TEMP.
void temp_out();
/// Writes the flow file and the flow order lines; closes the diagnostic log.
void write_flows();
/// Writes a two-pair constant series holding `value` from jul(1) to jul(counter) into the open boundary file.
void set_zero_boundary(float value);

}  // namespace converter
