// The only place that decides digits: the character rules of numbers, integer text, the digit string of a
// real, and decimal text to integers and reals (internal to the text layer).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

/// A decimal digit, 0 to 9.
constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

/// A letter that starts the exponent of a real: E, D or Q, in either case.
constexpr bool is_exponent_letter(char c)
{
    // Setting bit 5 turns each capital into its small letter and leaves every other character apart.
    const char small{static_cast<char>(c | 0x20)};
    return small == 'e' || small == 'd' || small == 'q';
}

/// The first letter of an infinity (I) or a NaN (N), in either case.
constexpr bool is_special_letter(char c)
{
    const char small{static_cast<char>(c | 0x20)};
    return small == 'i' || small == 'n';
}

/// Character rules of an integer value: optional sign, then digits only.
inline bool integer_text_ok(std::string_view text)
{
    std::size_t i{0};
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        i = 1;
    }
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) {
            return false;
        }
    }
    return true;
}

/// Character rules of a real value (free-form values and Fw.d fields alike).
bool real_text_ok(std::string_view text);

/// Writes the integer text of `value` ("-" and digits) to `out` (at least 11 bytes); returns its length.
std::size_t integer_text(std::int32_t value, char* out);

/// Writes the integer text of a 64-bit `value` to `out` (at least 20 bytes); returns its length.
std::size_t integer_text(std::int64_t value, char* out);

/// Optional sign, then digits up to the first other character, accumulated with 32-bit wrap-round.
std::int32_t text_to_integer(std::string_view text);

/// A repeat count: every character counts as if it were a digit (ten times the count so far plus its code
/// minus the code of "0"), accumulated with 32-bit wrap-round.
std::int32_t repeat_count(std::string_view text);

/// The digit string of a real as one integer: d1..d8 are the decimal digits of `digits` (0 to 99999999) and
/// |x| = 0.d1d2... * 10^exponent.
struct DigitInteger {
    std::uint32_t digits;
    int exponent;
};

/// The unrounded digit string of |x| (0 with exponent 0 for a zero or non-finite x).
DigitInteger digit_integer(float x);

/// Rounds at position p, the first dropped digit (p <= 0 rounds nothing, p > 8 is 8): a digit p of 5 or more
/// becomes 0 and carries into the digits before it, the digits after it keep their values, and a carry past
/// d1 (or p = 1) leaves d1 = 1 and raises the exponent.
void round_digits(DigitInteger& digits, int p);

/// The eight digits d1..d8 of `digits` as characters in one word whose bytes in memory are d1 to d8.
std::uint64_t digit_word(std::uint32_t digits);

/// The digit string as characters: d1..d8 ('0' to '9') and exponent i with |x| = 0.d1d2... * 10^i.
struct DigitString {
    std::array<char, 8> digits;
    int exponent;
};

/// The digit string of |x| rounded at position p.
DigitString digit_string(float x, int p);

/// A decimal number at the start of a text: [sign] [digits] [. [digits]] [exponent], where the exponent is a
/// letter E, D or Q with an optional sign, or a sign alone, and then digits; or a sign and the first letter of
/// an infinity or a NaN.
struct DecimalText {
    bool negative = false;        ///< the text begins with "-"
    char special = '\0';          ///< the letter I or N (either case) of an infinity or a NaN, else NUL
    std::uint64_t mantissa = 0;   ///< the significant digits taken in
    int exponent = 0;             ///< the value is mantissa * 10^exponent
    std::size_t digits = 0;       ///< digits written before and after the point
    std::size_t length = 0;       ///< characters that belong to the number

    /// At most 18 digits: scan_decimal() took every one in, and mantissa and exponent are exact.
    bool plain() const { return digits <= 18; }
};

/// Steps `p` over an optional sign; true when it was a minus.
inline bool skip_sign(const char*& p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-')) {
        return *p++ == '-';
    }
    return false;
}

/// The exponent after a number's digits, from `p` on: a letter with an optional sign, or a sign alone, then
/// digits; nothing when neither starts there. Returns where it ends and stores the written exponent.
inline const char* scan_exponent(const char* p, const char* end, int& written)
{
    written = 0;
    if (p == end) {
        return p;
    }
    const bool letter{is_exponent_letter(*p)};
    if (!letter && *p != '+' && *p != '-') {
        return p;
    }
    p += letter ? 1 : 0;
    const bool negative{skip_sign(p, end)};
    // Far beyond any finite or non-zero result; the cap keeps the sum with the scale from overflowing.
    constexpr int cap{100000};
    for (; p < end && is_digit(*p); ++p) {
        if (written < cap) {
            written = written * 10 + (*p - '0');
        }
    }
    if (negative) {
        written = -written;
    }
    return p;
}

/// Reads the number at the start of `text` like scan_decimal(), by the rule for any number of digits: a
/// digit is taken in while the mantissa's high 32 bits are at most 0x19999999; a further digit before the
/// point raises the exponent, one after it is dropped.
DecimalText scan_long_decimal(std::string_view text);

/// Reads the number at the start of `text` up to the first character that cannot continue it, in one pass
/// that takes every digit in: mantissa and exponent are right for a plain() number, and a longer one is read
/// again by scan_long_decimal(). Inline, as the free-form read of every real runs through it.
inline DecimalText scan_decimal(std::string_view text)
{
    DecimalText number;
    const char* const begin{text.data()};
    const char* const end{begin + text.size()};
    const char* p{begin};
    number.negative = skip_sign(p, end);
    // With at most 18 digits the mantissa stays below 10^18. Zeros after the point count only up to its
    // last non-zero digit.
    std::uint64_t mantissa{0};
    const char* const integer_begin{p};
    for (; p < end && is_digit(*p); ++p) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    std::size_t digits{static_cast<std::size_t>(p - integer_begin)};
    int scale{0};  // minus the digits taken after the point
    if (p < end && *p == '.') {
        ++p;
        const char* const fraction_begin{p};
        std::uint64_t kept{mantissa};
        const char* kept_end{p};
        for (; p < end && is_digit(*p); ++p) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            if (*p != '0') {
                kept = mantissa;
                kept_end = p + 1;
            }
        }
        mantissa = kept;
        scale = static_cast<int>(fraction_begin - kept_end);
        digits += static_cast<std::size_t>(p - fraction_begin);
    } else if (digits == 0 && p < end && is_special_letter(*p)) {
        number.special = *p;
        number.length = static_cast<std::size_t>(p + 1 - begin);
        return number;
    }
    int written{0};
    p = scan_exponent(p, end, written);
    number.mantissa = mantissa;
    number.exponent = written + scale;
    number.digits = digits;
    number.length = static_cast<std::size_t>(p - begin);
    return number;
}

/// Decimal text (already accepted by the caller's character rules, blanks and TABs before it allowed) to the
/// nearest 32-bit real.
float text_to_real(std::string_view text);

/// The real of text_to_real() for a decimal mantissa and exponent: mantissa * 10^exponent, negated if asked.
float decimal_to_real(bool negative, std::uint64_t mantissa, int exponent);

/// 10^n for n >= 0 by square-and-multiply from the lowest bit, every product rounded to double.
double power_of_ten(int n);

}  // namespace textio
