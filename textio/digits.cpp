// Decides every digit: the character rules of numbers, integer text, the digit string of a real, and decimal
// text to integer and real.
#include "textio/detail/digits.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace textio {

namespace {

// Square-and-multiply from the lowest bit of n. Each product is one rounded double operation, so many
// powers from 10^33 on differ in their last bits from the correctly rounded power.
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

// The two characters of 0..99, tens first.
constexpr std::array<std::array<char, 2>, 100> pair_chars{[] {
    std::array<std::array<char, 2>, 100> pairs{};
    for (std::size_t n{0}; n < 100; ++n) {
        pairs[n] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    }
    return pairs;
}()};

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

// Integer text of a magnitude in either width: "-" when asked, then the digits.
template <class Unsigned>
std::size_t magnitude_text(Unsigned magnitude, bool negative, char* out)
{
    std::size_t length{0};
    if (negative) {
        out[length++] = '-';
    }
    char reversed[20];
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

}  // namespace

double power_of_ten(int n)
{
    if (n >= 0 && n < table_size) {
        return power_table[static_cast<std::size_t>(n)];
    }
    return binary_power_of_ten(n);
}

bool real_text_ok(std::string_view text)
{
    std::size_t i{0};
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        i = 1;
    }
    // An infinity or a NaN is accepted whatever follows its letter.
    if (i < text.size() && is_special_letter(text[i])) {
        return true;
    }
    bool point{false};
    bool letter{false};
    bool sign{false};
    for (; i < text.size(); ++i) {
        const char c{text[i]};
        if (is_digit(c)) {
            continue;
        }
        if (c == '.') {
            if (point || letter || sign) {
                return false;
            }
            point = true;
        } else if (is_exponent_letter(c)) {
            if (letter || sign) {
                return false;
            }
            letter = true;
        } else if (c == '+' || c == '-') {
            if (sign) {
                return false;
            }
            sign = true;
        } else {
            return false;
        }
    }
    return true;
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
    const auto head{static_cast<std::uint32_t>((std::uint64_t{di.digits} * r.multiplier) >> r.shift)};  // d1..dp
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

std::uint64_t digit_word(std::uint32_t digits)
{
    const std::uint32_t upper{digits / 10000};
    const std::uint32_t lower{digits % 10000};
    const std::uint32_t pairs[4]{upper / 100, upper % 100, lower / 100, lower % 100};
    std::uint64_t word{0};
    for (std::size_t n{0}; n < 4; ++n) {
        std::uint16_t pair;
        std::memcpy(&pair, pair_chars[pairs[n]].data(), 2);
        const std::size_t place{std::endian::native == std::endian::little ? n : 3 - n};
        word |= std::uint64_t{pair} << (16 * place);
    }
    return word;
}

DigitString digit_string(float value, int p)
{
    DigitInteger di{digit_integer(value)};
    round_digits(di, p);
    DigitString ds{{}, di.exponent};
    const std::uint64_t word{digit_word(di.digits)};
    std::memcpy(ds.digits.data(), &word, 8);
    return ds;
}

std::size_t integer_text(std::int32_t value, char* out)
{
    // The magnitude in unsigned arithmetic, so that the most negative value needs no special case.
    const auto bits{static_cast<std::uint32_t>(value)};
    return magnitude_text(value < 0 ? 0u - bits : bits, value < 0, out);
}

std::size_t integer_text(std::int64_t value, char* out)
{
    const auto bits{static_cast<std::uint64_t>(value)};
    return magnitude_text(value < 0 ? 0u - bits : bits, value < 0, out);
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

std::int32_t repeat_count(std::string_view text)
{
    std::uint32_t count{0};
    for (const char c : text) {
        count = count * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(count);
}

DecimalText scan_long_decimal(std::string_view text)
{
    DecimalText number;
    const char* const begin{text.data()};
    const char* const end{begin + text.size()};
    const char* p{begin};
    number.negative = skip_sign(p, end);
    // Ten times a mantissa up to this limit plus a digit always fits in 64 bits.
    constexpr std::uint64_t limit{std::uint64_t{0x19999999} << 32 | 0xffffffffu};
    std::uint64_t mantissa{0};
    int scale{0};  // digits dropped before the point minus digits taken after it
    const char* const integer_begin{p};
    for (; p < end && is_digit(*p); ++p) {
        if (mantissa <= limit) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        } else {
            ++scale;
        }
    }
    number.digits = static_cast<std::size_t>(p - integer_begin);
    if (p < end && *p == '.') {
        ++p;
        const char* const fraction_begin{p};
        // Zeros after the point count only when a non-zero digit follows them.
        int pending_zeros{0};
        bool full{mantissa > limit};
        for (; p < end && is_digit(*p); ++p) {
            const int digit{*p - '0'};
            if (digit == 0) {
                ++pending_zeros;
                continue;
            }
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
        number.digits += static_cast<std::size_t>(p - fraction_begin);
    }
    int written{0};
    p = scan_exponent(p, end, written);
    number.mantissa = mantissa;
    number.exponent = written + scale;
    number.length = static_cast<std::size_t>(p - begin);
    return number;
}

float text_to_real(std::string_view text)
{
    std::size_t pos{0};
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    DecimalText number{scan_decimal(text.substr(pos))};
    if (!number.plain()) {
        number = scan_long_decimal(text.substr(pos));
    }
    if (number.special == 'I' || number.special == 'i') {
        const float infinity{std::numeric_limits<float>::infinity()};
        return number.negative ? -infinity : infinity;
    }
    if (number.special != '\0') {
        const float nan{std::numeric_limits<float>::quiet_NaN()};
        return std::copysign(nan, number.negative ? -1.0f : 1.0f);
    }
    return decimal_to_real(number.negative, number.mantissa, number.exponent);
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
