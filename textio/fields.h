// Field text of every output item kind: Iw, Fw.d, Aw and the free-form number forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

/// Fills exactly `w` characters at `out` with the Iw field of `value` (asterisks when it does not fit).
void format_integer_field(char* out, int w, std::int32_t value);

/// Fills exactly `w` characters at `out` with the Fw.d field of `x` (asterisks when it does not fit).
void format_fixed_field(char* out, int w, int d, float x);

/// Fills exactly `w` characters at `out` with the Aw field of `text`.
void format_text_field(char* out, int w, std::string_view text);

/// Writes a free-form integer item, its separator blanks included ("  16", " -5"); returns the length.
/// `out` needs at least 13 bytes.
std::size_t format_free_integer(char* out, std::int32_t value);

/// Writes a free-form real item, its separator blanks included ("  1.00000", " -1.000000E-03");
/// returns the length. `out` needs at least 16 bytes.
std::size_t format_free_real(char* out, float x);

}  // namespace textio
