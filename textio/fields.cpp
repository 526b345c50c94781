// Field text of every output item kind: Iw, Fw.d, Aw and the free-form integer and real items.
#include "textio/fields.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textio/detail/digits.h"

namespace textio {

namespace {

void fill(char* out, int count, char c)
{
    if (count > 0) {
        std::memset(out, c, static_cast<std::size_t>(count));
    }
}

// The two characters of 0..99.
constexpr char pair_chars[100][2]{
    {'0', '0'}, {'0', '1'}, {'0', '2'}, {'0', '3'}, {'0', '4'}, {'0', '5'}, {'0', '6'}, {'0', '7'}, {'0', '8'},
    {'0', '9'}, {'1', '0'}, {'1', '1'}, {'1', '2'}, {'1', '3'}, {'1', '4'}, {'1', '5'}, {'1', '6'}, {'1', '7'},
    {'1', '8'}, {'1', '9'}, {'2', '0'}, {'2', '1'}, {'2', '2'}, {'2', '3'}, {'2', '4'}, {'2', '5'}, {'2', '6'},
    {'2', '7'}, {'2', '8'}, {'2', '9'}, {'3', '0'}, {'3', '1'}, {'3', '2'}, {'3', '3'}, {'3', '4'}, {'3', '5'},
    {'3', '6'}, {'3', '7'}, {'3', '8'}, {'3', '9'}, {'4', '0'}, {'4', '1'}, {'4', '2'}, {'4', '3'}, {'4', '4'},
    {'4', '5'}, {'4', '6'}, {'4', '7'}, {'4', '8'}, {'4', '9'}, {'5', '0'}, {'5', '1'}, {'5', '2'}, {'5', '3'},
    {'5', '4'}, {'5', '5'}, {'5', '6'}, {'5', '7'}, {'5', '8'}, {'5', '9'}, {'6', '0'}, {'6', '1'}, {'6', '2'},
    {'6', '3'}, {'6', '4'}, {'6', '5'}, {'6', '6'}, {'6', '7'}, {'6', '8'}, {'6', '9'}, {'7', '0'}, {'7', '1'},
    {'7', '2'}, {'7', '3'}, {'7', '4'}, {'7', '5'}, {'7', '6'}, {'7', '7'}, {'7', '8'}, {'7', '9'}, {'8', '0'},
    {'8', '1'}, {'8', '2'}, {'8', '3'}, {'8', '4'}, {'8', '5'}, {'8', '6'}, {'8', '7'}, {'8', '8'}, {'8', '9'},
    {'9', '0'}, {'9', '1'}, {'9', '2'}, {'9', '3'}, {'9', '4'}, {'9', '5'}, {'9', '6'}, {'9', '7'}, {'9', '8'},
    {'9', '9'}};

constexpr std::uint64_t blank_chars{0x2020202020202020};
constexpr std::uint64_t zero_chars{0x3030303030303030};

// The eight digits of a digit integer as characters in one word whose bytes in memory are d1 to d8 (on a
// little-endian machine d1 is the lowest byte).
std::uint64_t digit_chars(std::uint32_t digits)
{
    const std::uint32_t upper{digits / 10000};
    const std::uint32_t lower{digits % 10000};
    const std::uint32_t parts[4]{upper / 100, upper % 100, lower / 100, lower % 100};
    std::uint64_t chars{0};
    for (std::size_t n{0}; n < 4; ++n) {
        std::uint16_t pair;
        std::memcpy(&pair, pair_chars[parts[n]], 2);
        const std::size_t place{std::endian::native == std::endian::little ? n : 3 - n};
        chars |= std::uint64_t{pair} << (16 * place);
    }
    return chars;
}

void store8(char* out, std::uint64_t chars)
{
    std::memcpy(out, &chars, 8);
}

constexpr std::uint32_t powers_of_ten[9]{1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// v / 10^k for v below 10^8 and k = 1..7 as (v * m) >> s, with s = 32 + the bit width of 10^k and
// m = floor(2^s / 10^k) + 1: the excess over v / 10^k is below v / 2^s < 10^-k / 32, so the quotient never
// reaches the next integer, and v * m stays below 2^61.
struct Reciprocal {
    std::uint64_t multiplier;
    int shift;
};
constexpr std::array<Reciprocal, 8> power_reciprocals{[] {
    std::array<Reciprocal, 8> table{};
    for (std::size_t k{1}; k < 8; ++k) {
        const int shift{32 + static_cast<int>(std::bit_width(powers_of_ten[k]))};
        table[k] = {(std::uint64_t{1} << shift) / powers_of_ten[k] + 1, shift};
    }
    return table;
}()};


// Rounds a digit integer at digit p as round_digit_string() rounds a digit string: digit p becomes 0 and
// carries into the digits before it, the digits after it keep their values, and a carry past d1 leaves
// 1 0 ... 0 and raises the exponent.
void round_digits(DigitInteger& di, int p)
{
    if (p <= 0) {
        return;
    }
    if (p >= 8) {
        // The usual case, rounding at the eighth digit, without a branch on the digit.
        const std::uint32_t last{di.digits % 10};
        const std::uint32_t raised{di.digits - last + 10};
        di.digits = last >= 5 ? raised : di.digits;
        if (di.digits == 100000000) {
            di.digits = 10000000;
            ++di.exponent;
        }
        return;
    }
    const auto after{static_cast<std::size_t>(8 - p)};
    const Reciprocal& r{power_reciprocals[after]};
    const auto head{static_cast<std::uint32_t>((std::uint64_t{di.digits} * r.multiplier) >> r.shift)};  // 1..p
    if (head % 10 < 5) {
        return;
    }
    const std::uint32_t rest{di.digits - head * powers_of_ten[after]};
    const std::uint32_t kept{head / 10 + 1};
    if (kept == powers_of_ten[p - 1]) {
        di.digits = 10000000 + rest;
        ++di.exponent;
        return;
    }
    di.digits = kept * 10 * powers_of_ten[after] + rest;
}

// Digit n (from 1) of a digit string; every digit after the eighth is 0.
char digit_char(const DigitString& ds, int n)
{
    if (n < 1 || n > 8) {
        return '0';
    }
    return static_cast<char>('0' + ds.digits[static_cast<std::size_t>(n - 1)]);
}

// The eight digit characters of digit_chars() with zeros around them: digit n (from 1) sits at 23 + n
// and every position outside 1..8 holds '0', so a run of digits within -23..32 is one copy.
class DigitText {
public:
    explicit DigitText(std::uint64_t digits)
    {
        std::memset(chars_, '0', sizeof chars_);
        store8(chars_ + 24, digits);
    }

    // Writes the 16 digits from `first` on (-23 <= first <= 17).
    void put16(char* p, int first) const { std::memcpy(p, chars_ + 23 + first, 16); }

    // Writes digits first..last (nothing when last < first) and returns the end.
    char* put(char* p, int first, int last) const
    {
        if (last < first) {
            return p;
        }
        if (first >= -23 && last <= 32) {
            const auto count{static_cast<std::size_t>(last - first + 1)};
            std::memcpy(p, chars_ + 23 + first, count);
            return p + count;
        }
        for (int n{first}; n <= last; ++n) {
            *p++ = (n >= 1 && n <= 8) ? chars_[23 + n] : '0';
        }
        return p;
    }

private:
    char chars_[56];
};

// Writes INF or NaN, "-" first when the sign bit is set, right-aligned in w columns.
void format_special_field(char* out, int w, float x)
{
    const bool negative{std::signbit(x)};
    const char* text{std::isnan(x) ? "NaN" : "INF"};
    const int length{negative ? 4 : 3};
    if (length > w) {
        fill(out, w, '*');
        return;
    }
    char* p{out};
    fill(p, w - length, ' ');
    p += w - length;
    if (negative) {
        *p++ = '-';
    }
    std::memcpy(p, text, 3);
}

}  // namespace

void format_integer_field(char* out, int w, std::int32_t value)
{
    char text[12];
    const int length{static_cast<int>(integer_text(value, text))};
    if (length > w) {
        fill(out, w, '*');
        return;
    }
    fill(out, w - length, ' ');
    std::memcpy(out + (w - length), text, static_cast<std::size_t>(length));
}

void format_fixed_field(char* out, int w, int d, float x)
{
    if (!std::isfinite(x)) {
        format_special_field(out, w, x);
        return;
    }
    // A negative zero is written as zero; any other set sign bit keeps a column for "-".
    const bool negative{x != 0.0f && std::signbit(x)};
    const int w_sign{negative ? w - 1 : w};

    // Round where the field stops showing digits: after d digits behind the point.
    DigitInteger rounded{digit_integer(x)};
    if (x != 0.0f) {
        round_digits(rounded, rounded.exponent + d + 1);
    }
    const int exponent{rounded.exponent};
    const int i{exponent};
    const int integer_columns{w_sign - d - 1};  // L: columns left for the integer part
    char* p{out};
    // A field of at most 40 columns is built in a blank line of 64 with copies of fixed size, then copied
    // out whole; the point is in column w - d - 1 (from 0) of every field that shows digits.
    const bool small{w <= 40 && d <= 16 && i <= 16};
    // The pair record's field, F20.8, and its near kin are made in registers: the digits as one word.
    const bool in_words{std::endian::native == std::endian::little && d == 8 && w >= 17 && w <= 24 && i <= 8};
    const std::uint64_t chars{digit_chars(rounded.digits)};
    const int point{w - d - 1};
    char line[64];

    if (i > 0) {
        if (i > integer_columns) {
            fill(out, w, '*');
            return;
        }
        if (in_words) {
            // Digits 1..i end at the point, digits i+1..i+8 follow it; digits after the eighth are 0.
            const std::uint64_t integer{i == 8 ? chars : (chars << (64 - 8 * i)) | (blank_chars >> (8 * i))};
            const std::uint64_t fraction{i == 8 ? zero_chars : (chars >> (8 * i)) | (zero_chars << (64 - 8 * i))};
            store8(out, blank_chars);
            store8(out + point - 8, integer);
            if (negative) {
                out[point - i - 1] = '-';
            }
            out[point] = '.';
            store8(out + point + 1, fraction);
            return;
        }
        const DigitText digits{chars};
        if (small) {
            std::memset(line, ' ', sizeof line);
            digits.put16(line + point - i, 1);
            line[point] = '.';
            digits.put16(line + point + 1, i + 1);
            if (negative) {
                line[point - i - 1] = '-';
            }
            std::memcpy(out, line, static_cast<std::size_t>(w));
            return;
        }
        fill(p, integer_columns - i, ' ');
        p += integer_columns - i;
        if (negative) {
            *p++ = '-';
        }
        p = digits.put(p, 1, i);
        *p++ = '.';
        digits.put(p, i + 1, i + d);
        return;
    }

    // From here the value is below 1: no integer digit, and "0" only where a column is free.
    if (d == 0) {
        if (w == 1) {
            *p = '.';
            return;
        }
        fill(p, w - 2, ' ');
        p += w - 2;
        *p++ = '0';
        *p = '.';
        return;
    }
    if (i + d <= 0) {
        // The value rounds to zero, and zero carries no sign.
        if (d + 1 > w) {
            fill(out, w, '*');
            return;
        }
        const bool has_zero{integer_columns >= 1};
        const int blanks{has_zero ? w - d - 2 : w - d - 1};
        fill(p, blanks, ' ');
        p += blanks;
        if (has_zero) {
            *p++ = '0';
        }
        *p++ = '.';
        fill(p, d, '0');
        return;
    }
    if (integer_columns < 0) {
        fill(out, w, '*');
        return;
    }
    if (in_words && i + d > 0) {
        // Digits i+1..i+8 after the point: -i zeros, then digits 1..8+i.
        const std::uint64_t fraction{i == 0 ? chars : (chars << (-8 * i)) | (zero_chars >> (64 + 8 * i))};
        store8(out, blank_chars);
        store8(out + point - 8, blank_chars);
        out[point] = '.';
        store8(out + point + 1, fraction);
        if (integer_columns >= 1) {
            out[point - 1] = '0';
            if (negative) {
                out[point - 2] = '-';
            }
        } else if (negative) {
            out[point - 1] = '-';
        }
        return;
    }
    const DigitText digits{chars};
    if (small) {
        std::memset(line, ' ', sizeof line);
        line[point] = '.';
        // The -i zeros after the point, then the digits: positions i + 1 to i + d.
        digits.put16(line + point + 1, i + 1);
        if (integer_columns >= 1) {
            line[point - 1] = '0';
            if (negative) {
                line[point - 2] = '-';
            }
        } else if (negative) {
            line[point - 1] = '-';
        }
        std::memcpy(out, line, static_cast<std::size_t>(w));
        return;
    }
    if (integer_columns >= 1) {
        fill(p, integer_columns - 1, ' ');
        p += integer_columns - 1;
        if (negative) {
            *p++ = '-';
        }
        *p++ = '0';
    } else if (negative) {
        *p++ = '-';
    }
    *p++ = '.';
    // The -i zeros after the point, then the digits: positions i + 1 to i + d.
    digits.put(p, i + 1, i + d);
}

void format_text_field(char* out, int w, std::string_view text)
{
    const int length{static_cast<int>(text.size())};
    if (length >= w) {
        std::memcpy(out, text.data(), static_cast<std::size_t>(w));
        return;
    }
    fill(out, w - length, ' ');
    std::memcpy(out + (w - length), text.data(), text.size());
}

std::size_t format_free_integer(char* out, std::int32_t value)
{
    // Two blanks before a value of 0 or more, one before the "-" of a negative one.
    std::size_t length{0};
    out[length++] = ' ';
    if (value >= 0) {
        out[length++] = ' ';
    }
    return length + integer_text(value, out + length);
}

std::size_t format_free_real(char* out, float x)
{
    std::size_t length{0};
    out[length++] = ' ';
    if (x != 0.0f && std::signbit(x)) {
        out[length++] = '-';
    } else {
        out[length++] = ' ';
    }
    if (std::isnan(x)) {
        std::memcpy(out + length, "NaN", 3);
        return length + 3;
    }
    if (std::isinf(x)) {
        std::memcpy(out + length, "INF", 3);
        return length + 3;
    }
    if (x == 0.0f) {
        std::memcpy(out + length, "0.000000", 8);
        return length + 8;
    }

    // Six significant digits in fixed form when the rounded value lies in [0.1, 1000000).
    const DigitString six{digit_string(x, 7)};
    const int i{six.exponent};
    if (i >= 0 && i <= 6) {
        if (i == 0) {
            out[length++] = '0';
            out[length++] = '.';
        }
        for (int n{1}; n <= 6; ++n) {
            out[length++] = digit_char(six, n);
            if (n == i) {
                out[length++] = '.';
            }
        }
        return length;
    }

    // Exponent form from a fresh digit string with seven significant digits: d1.d2...d7E+xx.
    const DigitString seven{digit_string(x, 8)};
    out[length++] = digit_char(seven, 1);
    out[length++] = '.';
    for (int n{2}; n <= 7; ++n) {
        out[length++] = digit_char(seven, n);
    }
    out[length++] = 'E';
    int exponent{seven.exponent - 1};
    if (exponent < 0) {
        out[length++] = '-';
        exponent = -exponent;
    } else {
        out[length++] = '+';
    }
    if (exponent >= 100) {
        out[length++] = static_cast<char>('0' + exponent / 100);
    }
    out[length++] = static_cast<char>('0' + exponent / 10 % 10);
    out[length++] = static_cast<char>('0' + exponent % 10);
    return length;
}

}  // namespace textio
