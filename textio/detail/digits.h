// The only place that decides digits: integer text, the digit string of a real, text to numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

/// Eight significant digits d1..d8 (values 0..9) and exponent i with |x| = 0.d1d2... * 10^i.
struct DigitString {
    std::array<std::uint8_t, 8> digits;
    int exponent;
};

/// The digit string as one integer: d1..d8 are the decimal digits of `digits` (0 to 99999999).
struct DigitInteger {
    std::uint32_t digits;
    int exponent;
};

/// The unrounded digit string of |x| as one integer (0 with exponent 0 for a zero or non-finite x).
DigitInteger digit_integer(float x);

/// Digit string of |x| rounded at position p (the first dropped digit; p <= 0 rounds nothing, p > 8 is 8).
DigitString digit_string(float x, int p);

/// Rounds `digits` at position p as digit_string() does; lets a caller pick p from the unrounded exponent.
void round_digit_string(DigitString& digits, int p);

/// Writes the integer text of `value` ("-" and digits) to `out` (at least 11 bytes); returns its length.
std::size_t integer_text(std::int32_t value, char* out);

/// Optional sign, then digits up to the first other character, accumulated with 32-bit wrap-round.
std::int32_t text_to_integer(std::string_view text);

/// Decimal text (already accepted by the caller's character rules) to the nearest 32-bit real.
float text_to_real(std::string_view text);

/// The real of text_to_real() for a decimal mantissa and exponent: mantissa * 10^exponent, negated if asked.
float decimal_to_real(bool negative, std::uint64_t mantissa, int exponent);

/// 10^n for n >= 0 by square-and-multiply from the lowest bit, every product rounded to double.
double power_of_ten(int n);

}  // namespace textio
