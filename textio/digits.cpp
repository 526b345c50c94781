// Decides every digit: integer text, the digit string of a real, and decimal text to integer and real.
#include "textio/detail/digits.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace textio {

namespace {

// Square-and-multiply from the lowest bit of n. Each product is one rounded double operation,
// so from 10^23 on the result differs in its last bits from the correctly rounded power.
constexpr double binary_power_of_ten(int n)
{
    double result{1.0};
    double power{10.0};
    for (unsigned bits{static_cast<unsigned>(n)}; bits != 0; bits >>= 1) {
        if ((bits & 1u) != 0) {
            result = result * power;
        }
        // The square after the highest bit is never used; skipping it keeps 10^256 from overflowing.
        if (bits > 1) {
            power = power * power;
        }
    }
    return result;
}

// Every power below 10^309 is finite; the table holds them exactly as the powering produces them.
constexpr int table_size{309};

constexpr std::array<double, table_size> make_power_table()
{
    std::array<double, table_size> table{};
    for (int n{0}; n < table_size; ++n) {
        table[static_cast<std::size_t>(n)] = binary_power_of_ten(n);
    }
    return table;
}

constexpr std::array<double, table_size> power_table{make_power_table()};

constexpr std::uint64_t significand_mask{(std::uint64_t{1} << 52) - 1};

// The two digits of 0..99, tens first.
constexpr std::array<std::array<std::uint8_t, 2>, 100> digit_pairs{[] {
    std::array<std::array<std::uint8_t, 2>, 100> pairs{};
    for (std::size_t n{0}; n < 100; ++n) {
        pairs[n] = {static_cast<std::uint8_t>(n / 10), static_cast<std::uint8_t>(n % 10)};
    }
    return pairs;
}()};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

double power_of_ten(int n)
{
    if (n >= 0 && n < table_size) {
        return power_table[static_cast<std::size_t>(n)];
    }
    return binary_power_of_ten(n);
}

void round_digit_string(DigitString& ds, int p)
{
    if (p <= 0) {
        return;
    }
    if (p > 8) {
        p = 8;
    }
    auto& d{ds.digits};
    if (d[static_cast<std::size_t>(p - 1)] < 5) {
        return;
    }
    d[static_cast<std::size_t>(p - 1)] = 0;
    // Carry leftwards from digit p - 1; digits after p keep their values.
    for (int k{p - 2}; k >= 0; --k) {
        auto& digit{d[static_cast<std::size_t>(k)]};
        if (digit < 9) {
            ++digit;
            return;
        }
        digit = 0;
    }
    // The carry passed d1 (or p was 1): the value is now 0.1 * 10^(i+1).
    d[0] = 1;
    ++ds.exponent;
}

DigitInteger digit_integer(float value)
{
    double x{std::fabs(static_cast<double>(value))};
    if (x == 0.0 || !std::isfinite(x)) {
        return {0, 0};
    }

    // Estimate the decimal exponent from the binary one; 19728 / 65536 lies just below log10(2).
    const int k{static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023};
    const int e{(k * 19728) >> 16};
    if (e > 0) {
        x = x / power_of_ten(e);
    } else if (e < 0) {
        x = x * power_of_ten(-e);
    }
    int exponent{e + 1};
    if (x >= 10.0) {
        x = x / 10.0;
        exponent = e + 2;
    }

    // Subtle: the digits are truncated from the exact binary value of x, never from a rounded product.
    // With x = m / 2^shift (m < 2^53, shift = 49..52 for x in [1, 10)), the eight digits form the integer
    // floor(m * 10^7 / 2^shift) = floor(m * 78125 / 2^(shift - 7)); the product is taken in two 32-bit
    // halves of m so that it stays exact in 64-bit arithmetic.
    const std::uint64_t bits{std::bit_cast<std::uint64_t>(x)};
    const int shift{1075 - static_cast<int>(bits >> 52)};
    const std::uint64_t m{(bits & significand_mask) | (significand_mask + 1)};
    const std::uint64_t high{(m >> 32) * 78125};
    const std::uint64_t low{(m & 0xffffffffu) * 78125};
    const auto eight{static_cast<std::uint32_t>((high + (low >> 32)) >> (shift - 7 - 32))};
    return {eight, exponent};
}

DigitString digit_string(float value, int p)
{
    const DigitInteger di{digit_integer(value)};
    DigitString ds{{}, di.exponent};
    const std::uint32_t upper{di.digits / 10000};
    const std::uint32_t lower{di.digits % 10000};
    const std::uint32_t quarters[4]{upper / 100, upper % 100, lower / 100, lower % 100};
    for (std::size_t n{0}; n < 4; ++n) {
        ds.digits[2 * n] = digit_pairs[quarters[n]][0];
        ds.digits[2 * n + 1] = digit_pairs[quarters[n]][1];
    }

    round_digit_string(ds, p);
    return ds;
}

std::size_t integer_text(std::int32_t value, char* out)
{
    // The magnitude in unsigned arithmetic, so that -2147483648 needs no special case.
    std::uint32_t magnitude{static_cast<std::uint32_t>(value)};
    std::size_t length{0};
    if (value < 0) {
        magnitude = 0u - magnitude;
        out[length++] = '-';
    }
    char reversed[10];
    std::size_t count{0};
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude = magnitude / 10;
    } while (magnitude != 0);
    while (count > 0) {
        out[length++] = reversed[--count];
    }
    return length;
}

std::int32_t text_to_integer(std::string_view text)
{
    std::size_t pos{0};
    bool negative{false};
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Wraps round beyond the 32-bit range, as unsigned arithmetic does.
    std::uint32_t value{0};
    for (; pos < text.size() && is_digit(text[pos]); ++pos) {
        value = value * 10u + static_cast<std::uint32_t>(text[pos] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

float text_to_real(std::string_view text)
{
    std::size_t pos{0};
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    bool negative{false};
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos < text.size()) {
        const char c{text[pos]};
        if (c == 'I' || c == 'i') {
            const float infinity{std::numeric_limits<float>::infinity()};
            return negative ? -infinity : infinity;
        }
        if (c == 'N' || c == 'n') {
            const float nan{std::numeric_limits<float>::quiet_NaN()};
            return negative ? std::copysign(nan, -1.0f) : std::copysign(nan, 1.0f);
        }
    }

    // Digits are taken in while the high 32 bits are at most 0x19999999, so ten times the
    // value plus a digit always fits in 64 bits.
    constexpr std::uint64_t limit{std::uint64_t{0x19999999} << 32 | 0xffffffffu};
    std::uint64_t mantissa{0};
    int scale{0};  // digits dropped before the point minus digits taken after it

    // The common number has at most 18 digits before and after the point together: the mantissa then stays
    // below 10^18, under the limit, so every digit is taken, and zeros after the point count only up to the
    // last non-zero digit. Both runs of digits are accumulated directly.
    std::size_t integer_end{pos};
    while (integer_end < text.size() && is_digit(text[integer_end])) {
        ++integer_end;
    }
    std::size_t fraction_begin{integer_end};
    std::size_t fraction_end{integer_end};
    if (integer_end < text.size() && text[integer_end] == '.') {
        fraction_begin = integer_end + 1;
        fraction_end = fraction_begin;
        while (fraction_end < text.size() && is_digit(text[fraction_end])) {
            ++fraction_end;
        }
    }
    if ((integer_end - pos) + (fraction_end - fraction_begin) <= 18) {
        for (; pos < integer_end; ++pos) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        }
        std::size_t last{fraction_end};
        while (last > fraction_begin && text[last - 1] == '0') {
            --last;
        }
        for (std::size_t q{fraction_begin}; q < last; ++q) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[q] - '0');
        }
        scale = -static_cast<int>(last - fraction_begin);
        pos = fraction_end;
    } else {
        for (; pos < text.size() && is_digit(text[pos]); ++pos) {
            if (mantissa <= limit) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[pos] - '0');
            } else {
                ++scale;
            }
        }
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int pending_zeros{0};
            bool full{mantissa > limit};
            for (; pos < text.size() && is_digit(text[pos]); ++pos) {
                const int digit{text[pos] - '0'};
                if (digit == 0) {
                    ++pending_zeros;
                    continue;
                }
                // Zeros after the point count only when a non-zero digit follows them.
                for (; pending_zeros > 0 && !full; --pending_zeros) {
                    mantissa = mantissa * 10;
                    --scale;
                    full = mantissa > limit;
                }
                pending_zeros = 0;
                if (!full) {
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
                    --scale;
                    full = mantissa > limit;
                }
            }
        }
    }

    // The exponent: a letter E, D or Q with an optional sign, or a sign alone.
    int written_exponent{0};
    if (pos < text.size()) {
        const char c{text[pos]};
        const bool letter{c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q'};
        if (letter) {
            ++pos;
        }
        if (letter || c == '+' || c == '-') {
            bool exponent_negative{false};
            if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                exponent_negative = text[pos] == '-';
                ++pos;
            }
            // Far beyond any finite or non-zero result; the cap keeps the sum from overflowing.
            constexpr int exponent_cap{100000};
            for (; pos < text.size() && is_digit(text[pos]); ++pos) {
                if (written_exponent < exponent_cap) {
                    written_exponent = written_exponent * 10 + (text[pos] - '0');
                }
            }
            if (exponent_negative) {
                written_exponent = -written_exponent;
            }
        }
    }

    return decimal_to_real(negative, mantissa, written_exponent + scale);
}

float decimal_to_real(bool negative, std::uint64_t mantissa, int exponent)
{
    // A zero mantissa is zero whatever the exponent (0 times an infinite power would be a NaN).
    if (mantissa == 0) {
        return negative ? -0.0f : 0.0f;
    }

    // Keep the 53 leading bits by truncation, so the conversion to double is exact.
    const int bit_length{64 - std::countl_zero(mantissa)};
    if (bit_length > 53) {
        const int dropped{bit_length - 53};
        mantissa = (mantissa >> dropped) << dropped;
    }
    double result{static_cast<double>(mantissa)};
    const int n{exponent};
    if (n > 0) {
        result = result * power_of_ten(n);
    } else if (n < 0) {
        // Below -307 the divisor alone would overflow, so the division is made in two steps.
        if (n < -307) {
            result = result / power_of_ten(-307 - n);
            result = result / power_of_ten(307);
        } else {
            result = result / power_of_ten(-n);
        }
    }
    if (negative) {
        result = -result;
    }
    return static_cast<float>(result);
}

}  // namespace textio
