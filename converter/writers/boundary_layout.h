// The boundary file's records, the system descriptor and the one procedure that writes a system block.
#pragma once

#include <cstdint>
#include <string_view>

#include "converter/store/store.h"

namespace converter {

/// The form of the series count record of a source boundary series.
enum class CountForm {
    quoted_name,  ///< eutrophication writers: count, 10 blanks, the name field in double quotes
    pairs_file,   ///< temperature writer: count, "       # Pairs File:", the name field right-aligned in 128
};

/// One system of a boundary file. A system without a land-runoff series is a constant system: every boundary
/// gets the constant series `no_file_value`. A series-fed system copies, for a boundary fed by file index k,
/// land_runoff(k, .) for conversion type 0, reach(k, .) for type 1 and the points of variable index
/// `csv_index` for type 2; a boundary without a file gets the constant `no_file_value`.
struct SystemDescriptor {
    std::string_view title;                 ///< title text, beginning with one blank
    Array2<float>* land_runoff = nullptr;   ///< series of conversion type 0; nullptr in a constant system
    Array2<float>* reach = nullptr;         ///< series of conversion type 1
    std::int32_t csv_index = 0;             ///< point-source variable index of conversion type 2
    float no_file_value = 0.0f;             ///< constant of a boundary without a file, or of every boundary
    const float* multiplier = nullptr;      ///< factor on every copied value, or nullptr; at 0.0 or less every
                                            ///< boundary gets the constant 0.0
    const std::int32_t* gate = nullptr;     ///< while *gate is 0 every boundary gets `no_file_value`; or nullptr
    std::string_view message;               ///< console line after the system
};

/// Writes the system count record for `count` systems on the boundary unit.
void write_system_count_record(std::int32_t count);

/// Writes one system block: title, boundary count, scale factors, then every boundary's segment record and
/// series; then prints the system's message on the console.
void write_system_block(const SystemDescriptor& system, CountForm form);

/// Writes the boundary-to-file table (two headings, then seg, f_bound and the file name per boundary) on `unit`.
void write_segment_table(int unit);

}  // namespace converter
