// Internal to the text layer: the two ways an Fw.d output field is made.
#pragma once

#include "textio/detail/digits.h"

namespace textio {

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
