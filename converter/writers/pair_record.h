// The time-value pair record of the boundary and flow files: every pair record of a run is formed here.
#pragma once

#include <cstdint>
#include <source_location>

#include "converter/store/store.h"

namespace converter {

/// Writes the pair record (time, value) on `unit` with the layout "(2f20.8)".
void write_pair(int unit, float time, float value);

/// Writes the pair record of time step j on `unit`: jul(j) and `value`, the same bytes as write_pair. The time
/// column is formed once and reused while jul(j) keeps its value: every series of a run repeats it.
void write_step_pair(int unit, std::int32_t j, float value);

/// Writes the pair records (jul(j), series(k, j)) for j = 1 to counter on `unit`, each value times `*multiplier`
/// when one is given (one binary32 product per pair; the store keeps the stored value). A series written
/// before in the same system block, with the same multiplier, is copied from the fields kept of it. A reference
/// to the series outside its bounds (an unallocated wtemp) is reported against `where`, the writer's line.
void write_series_pairs(int unit, Array2<float>& series, std::int32_t k, const float* multiplier,
                        std::source_location where = std::source_location::current());

/// Forgets the fields kept by write_series_pairs; called at the start of each system block.
void forget_series_fields();

}  // namespace converter
