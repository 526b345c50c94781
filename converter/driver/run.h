// The run sequence of the converter and the files it writes at its end.
#pragma once

#include <string_view>

namespace converter {

/// Runs the converter from the banner to the stop; never returns.
[[noreturn]] void talv_to_kivo();

/// True when the model tag equals `word` exactly (case-sensitive, as stored: text, end mark, blanks).
bool model_tag_is(std::string_view word);

/// True when the model tag is one of the three words that choose a boundary writer: AEUTRO, EUTRO or TEMP.
bool tag_chooses_boundary_writer();

/// Ends the run with status 1 when an output of this run (network import file, boundary file, flow file)
/// would replace the control file, an input file or another output.
void refuse_output_over_input();

/// Writes the network import file named by the whole project name.
void write_network_import_file();

}  // namespace converter
