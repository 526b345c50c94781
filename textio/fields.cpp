// Field text of every output item kind: Iw, Fw.d, Aw and the free-form integer and real items.
#include "textio/fields.h"

#include <cmath>
#include <cstring>

#include "textio/digits.h"

namespace textio {

namespace {

void fill(char* out, int count, char c)
{
    if (count > 0) {
        std::memset(out, c, static_cast<std::size_t>(count));
    }
}

// Digit n (from 1) of a digit string; every digit after the eighth is 0.
char digit_char(const DigitString& ds, int n)
{
    if (n < 1 || n > 8) {
        return '0';
    }
    return static_cast<char>('0' + ds.digits[static_cast<std::size_t>(n - 1)]);
}

// Writes digits first..last (first >= 1) of a digit string, 0 after the eighth; returns the end.
char* put_digits(char* p, const DigitString& ds, int first, int last)
{
    int n{first};
    for (; n <= last && n <= 8; ++n) {
        *p++ = static_cast<char>('0' + ds.digits[static_cast<std::size_t>(n - 1)]);
    }
    if (n <= last) {
        std::memset(p, '0', static_cast<std::size_t>(last - n + 1));
        p += last - n + 1;
    }
    return p;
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
    DigitString ds{digit_string(x, 0)};
    if (x != 0.0f) {
        round_digit_string(ds, ds.exponent + d + 1);
    }
    const int i{ds.exponent};
    const int integer_columns{w_sign - d - 1};  // L: columns left for the integer part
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
        p = put_digits(p, ds, 1, i);
        *p++ = '.';
        put_digits(p, ds, i + 1, i + d);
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
    fill(p, -i, '0');
    p += -i;
    put_digits(p, ds, 1, d + i);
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
