// Unit numbers of the converter's files; failure reports name files by these.
#pragma once

#include "textio/statement.h"

namespace converter::units {

/// Console output: the default unit of a write statement.
inline constexpr int console = textio::default_unit;
/// Console input, read once at the prompt.
inline constexpr int console_input = textio::console_input_unit;
/// Converter control file.
inline constexpr int control = 10;
/// Scan of the TALV output file with file index 1.
inline constexpr int scan = 22;
/// Boundary file.
inline constexpr int boundary = 15;
/// Flow file.
inline constexpr int flow = 11;
/// Network import file (after the flow file is closed).
inline constexpr int network = 11;
/// Diagnostic log Debug.log, reported as unit 99; a private number, so an input file read on unit 99
/// never shares its connection.
inline constexpr int log = textio::private_unit(99);

}  // namespace converter::units
