// Internal to the text layer: the fields of fixed-layout input, and the two ways an Fw.d output field is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "textio/detail/digits.h"

namespace textio {

namespace detail {
class Buffer;
}

/// Iw input: the integer of `field`, its blanks and TABs dropped (an empty field gives 0). A character an
/// integer does not allow ends the run with "Illegal character in numeric input" on `unit`.
std::int32_t read_integer_field(std::string_view field, detail::Buffer& scratch, int unit);

/// Fw.d input: the real of `field`, its blanks and TABs dropped (an empty field gives 0.0); without a point
/// and with d > 0, the point stands before the mantissa's last d digits. A character a real does not allow
/// ends the run with "Illegal character in numeric input" on `unit`.
float read_fixed_field(std::string_view field, int d, detail::Buffer& scratch, int unit);

/// Aw input: with w at least the target's length, the target takes the field's last characters, the field
/// filled up with blanks to w first; otherwise the field followed by blanks.
void read_text_field(std::string_view field, std::size_t w, std::span<char> target);

/// A finite value ready for an Fw.d field: its sign and its digit string rounded where the field stops
/// showing digits, d digits behind the point.
struct FixedDigits {
    bool negative;         ///< a "-" is written (the sign bit is set and the value is not zero)
    DigitInteger rounded;  ///< the digits after the rounding, with the exponent after it
};

/// The sign and rounded digits of a finite `x` for an Fw.d field.
FixedDigits fixed_digits(float x, int d);

/// Makes the field of the pair record, F20.8, and of its near kin F17.8 to F24.8 from whole words of digit
/// characters; returns false, having written nothing, for any other field or a value it does not cover.
bool put_fixed_in_words(char* out, int w, int d, const FixedDigits& value);

/// Makes any Fw.d field of a finite value, one run of columns after another.
void put_fixed_general(char* out, int w, int d, const FixedDigits& value);

}  // namespace textio
