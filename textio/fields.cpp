// Field text of every item kind in both directions: Iw, Fw.d and Aw output and input, and the free-form
// integer and real items.
#include "textio/fields.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textio/detail/connection.h"
#include "textio/detail/digits.h"
#include "textio/detail/fields.h"
#include "textio/failure.h"

namespace textio {

namespace {

void fill(char* out, int count, char c)
{
    if (count > 0) {
        std::memset(out, c, static_cast<std::size_t>(count));
    }
}

constexpr std::uint64_t blank_chars{0x2020202020202020};
constexpr std::uint64_t zero_chars{0x3030303030303030};

void store8(char* out, std::uint64_t chars)
{
    std::memcpy(out, &chars, 8);
}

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

// The field without its blanks and TABs, in `scratch` with room for `extra` more bytes; returns its length.
std::size_t squeeze(std::string_view field, std::size_t extra, detail::Buffer& scratch, int unit, char*& out)
{
    out = scratch.reserve(field.size() + extra + 1, Op::read, unit);
    std::size_t n{0};
    for (const char c : field) {
        if (c != ' ' && c != '\t') {
            out[n++] = c;
        }
    }
    return n;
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

FixedDigits fixed_digits(float x, int d)
{
    // A negative zero is written as zero; any other set sign bit keeps a column for "-".
    FixedDigits value{x != 0.0f && std::signbit(x), digit_integer(x)};
    if (x != 0.0f) {
        round_digits(value.rounded, value.rounded.exponent + d + 1);
    }
    return value;
}

bool put_fixed_in_words(char* out, int w, int d, const FixedDigits& value)
{
    // The field is a word of blanks, the integer part as one word that ends at the point, the point, and the
    // eight digits after it as one word; the words hold d1 in their lowest byte, so this is for a
    // little-endian machine. It covers F17.8 to F24.8 and a rounded exponent i in -7..8 whose integer digits
    // and sign fit: the integer part then fits one word, and below 1 there is always a column for "0".
    const int i{value.rounded.exponent};
    const int integer_columns{(value.negative ? w - 1 : w) - d - 1};
    if (std::endian::native != std::endian::little || d != 8 || w < 17 || w > 24 || i <= -8 || i > 8 ||
        i > integer_columns) {
        return false;
    }
    const int point{w - 9};
    const std::uint64_t digits{digit_word(value.rounded.digits)};
    std::uint64_t integer{};
    std::uint64_t fraction{};
    if (i > 0) {
        // Digits 1..i end at the point, digits i+1..i+8 follow it; digits after the eighth are 0.
        integer = i == 8 ? digits : (digits << (64 - 8 * i)) | (blank_chars >> (8 * i));
        fraction = i == 8 ? zero_chars : (digits >> (8 * i)) | (zero_chars << (64 - 8 * i));
    } else {
        // "0" before the point; after it -i zeros, then digits 1..8+i.
        integer = (blank_chars >> 8) | (std::uint64_t{'0'} << 56);
        fraction = i == 0 ? digits : (digits << (-8 * i)) | (zero_chars >> (64 + 8 * i));
    }
    store8(out, blank_chars);
    store8(out + point - 8, integer);
    if (value.negative) {
        out[point - (i > 0 ? i : 1) - 1] = '-';
    }
    out[point] = '.';
    store8(out + point + 1, fraction);
    return true;
}

void put_fixed_general(char* out, int w, int d, const FixedDigits& value)
{
    const int i{value.rounded.exponent};
    const bool negative{value.negative};
    const int integer_columns{(negative ? w - 1 : w) - d - 1};  // L: columns left for the integer part
    const std::uint64_t word{digit_word(value.rounded.digits)};
    char digits[8];
    store8(digits, word);
    // Writes digits first..last of the digit string; every digit outside d1..d8 is 0.
    const auto put_digits = [&digits](char* p, int first, int last) {
        for (int n{first}; n <= last; ++n) {
            *p++ = n >= 1 && n <= 8 ? digits[n - 1] : '0';
        }
        return p;
    };
    char* p{out};

    if (i > 0) {
        if (i > integer_columns) {
            fill(out, w, '*');
            return;
        }
        fill(p, integer_columns - i, ' ');
        p += integer_columns - i;
        if (negative) {
            *p++ = '-';
        }
        p = put_digits(p, 1, i);
        *p++ = '.';
        put_digits(p, i + 1, i + d);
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
    put_digits(p, i + 1, i + d);
}

void format_fixed_field(char* out, int w, int d, float x)
{
    if (!std::isfinite(x)) {
        format_special_field(out, w, x);
        return;
    }
    const FixedDigits value{fixed_digits(x, d)};
    if (put_fixed_in_words(out, w, d, value)) {
        return;
    }
    put_fixed_general(out, w, d, value);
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

std::int32_t read_integer_field(std::string_view field, detail::Buffer& scratch, int unit)
{
    char* bytes{nullptr};
    const std::size_t n{squeeze(field, 0, scratch, unit, bytes)};
    const std::string_view value{bytes, n};
    if (!integer_text_ok(value)) {
        fail_io(msg_illegal_numeric_character, Op::read, unit);
    }
    return text_to_integer(value);
}

float read_fixed_field(std::string_view field, int d, detail::Buffer& scratch, int unit)
{
    const auto digits_after{static_cast<std::size_t>(d)};
    char* bytes{nullptr};
    std::size_t n{squeeze(field, digits_after + 1, scratch, unit, bytes)};
    if (n == 0) {
        return 0.0f;
    }
    const std::size_t start{bytes[0] == '+' || bytes[0] == '-' ? 1u : 0u};
    const bool special{start < n && is_special_letter(bytes[start])};
    if (digits_after > 0 && !special && std::memchr(bytes, '.', n) == nullptr) {
        // The point is implied before the last d digits of the mantissa, zeros put in front when short.
        std::size_t mantissa_end{start};
        while (mantissa_end < n && !is_exponent_letter(bytes[mantissa_end]) && bytes[mantissa_end] != '+' &&
               bytes[mantissa_end] != '-') {
            ++mantissa_end;
        }
        const std::size_t mantissa_digits{mantissa_end - start};
        const std::size_t zeros{mantissa_digits < digits_after ? digits_after - mantissa_digits : 0};
        const std::size_t point_at{mantissa_digits < digits_after ? start : mantissa_end - digits_after};
        std::memmove(bytes + point_at + 1 + zeros, bytes + point_at, n - point_at);
        bytes[point_at] = '.';
        std::memset(bytes + point_at + 1, '0', zeros);
        n += 1 + zeros;
    }
    const std::string_view value{bytes, n};
    if (!real_text_ok(value)) {
        fail_io(msg_illegal_numeric_character, Op::read, unit);
    }
    return text_to_real(value);
}

void read_text_field(std::string_view field, std::size_t w, std::span<char> target)
{
    const std::size_t length{target.size()};
    if (w >= length) {
        // The last `length` characters of the field, the field filled up with blanks to w first.
        for (std::size_t j{0}; j < length; ++j) {
            const std::size_t k{w - length + j};
            target[j] = k < field.size() ? field[k] : ' ';
        }
        return;
    }
    // An empty field may have no storage behind it at all (a record of CRs only): nothing to copy then.
    if (!field.empty()) {
        std::memcpy(target.data(), field.data(), field.size());
    }
    std::memset(target.data() + field.size(), ' ', length - field.size());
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

    // Six significant digits in fixed form when the rounded value lies in [0.1, 1000000): the point after
    // digit i, or "0." before the digits when i is 0.
    const DigitString six{digit_string(x, 7)};
    const auto i{static_cast<std::size_t>(six.exponent)};
    if (six.exponent >= 0 && six.exponent <= 6) {
        if (i == 0) {
            out[length++] = '0';
        }
        std::memcpy(out + length, six.digits.data(), i);
        length += i;
        out[length++] = '.';
        std::memcpy(out + length, six.digits.data() + i, 6 - i);
        return length + (6 - i);
    }

    // Exponent form from a fresh digit string with seven significant digits: d1.d2...d7E+xx.
    const DigitString seven{digit_string(x, 8)};
    out[length++] = seven.digits[0];
    out[length++] = '.';
    std::memcpy(out + length, seven.digits.data() + 1, 6);
    length += 6;
    out[length++] = 'E';
    const int exponent{seven.exponent - 1};
    out[length++] = exponent < 0 ? '-' : '+';
    const std::int32_t magnitude{exponent < 0 ? -exponent : exponent};
    if (magnitude < 10) {
        out[length++] = '0';
    }
    return length + integer_text(magnitude, out + length);
}

}  // namespace textio
