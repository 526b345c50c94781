// Integer text, digit strings, and the conversions of decimal text to integers and reals.
#include "textio/detail/digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string digits_text(const textio::DigitString& ds)
{
    return {ds.digits.data(), ds.digits.size()};
}

std::uint32_t bits_of(float x)
{
    return std::bit_cast<std::uint32_t>(x);
}

TEST(DigitString, EightDigitsAndExponentRoundedAtAPosition)
{
    struct Row {
        float x;
        int p;
        const char* digits;
        int exponent;
    };
    const std::vector<Row> rows{
        {3652.5f, 0, "36524999", 4},  // 3652.5 / 1000 lies just below 3.6525 in double
        {12.345678f, 0, "12345678", 2},
        {12.345678f, 8, "12345680", 2},
        {0.0423f, 0, "42300000", -1},
        {1.0e-5f, 0, "99999997", -5},
        {1.0e-5f, 8, "10000000", -4},  // carry through every digit past d1
        {-1.0e-5f, 8, "10000000", -4},  // the sign is dropped
        {1.0f, 0, "10000000", 1},
        {0.5f, 0, "50000000", 0},
        {0.5f, 1, "10000000", 1},  // p = 1: d1 becomes 1 and the exponent grows
        {6.0e-9f, 1, "10000000", -7},
        {0.015f, 0, "14999999", -1},
        {0.015f, 3, "15099999", -1},  // digits after p keep their values
        {0.015f, 8, "15000000", -1},
        {12.675f, 3, "13075000", 2},
        {99.995f, 0, "99995002", 2},
        {99.995f, 3, "10095002", 3},
        {0.99999994f, 3, "10099994", 1},
        {9999999.0f, 8, "99999990", 7},  // digit 8 is 0: no change
        {16777216.0f, 0, "16777215", 8},
        {16777216.0f, 8, "16777220", 8},
        {123456789.0f, 18, "12345680", 9},  // p above 8 rounds at 8
        {123456789.0f, -3, "12345679", 9},  // p of 0 or less rounds nothing
        {0.0f, 5, "00000000", 0},
        {-0.0f, 0, "00000000", 0},
        {std::numeric_limits<float>::denorm_min(), 0, "14012984", -44},
        {std::numeric_limits<float>::min(), 0, "11754943", -37},
        {std::numeric_limits<float>::max(), 0, "34028234", 39},
        {std::numeric_limits<float>::max(), 8, "34028234", 39},
    };
    for (const auto& row : rows) {
        const textio::DigitString ds{textio::digit_string(row.x, row.p)};
        EXPECT_EQ(digits_text(ds), row.digits) << "x=" << row.x << " p=" << row.p;
        EXPECT_EQ(ds.exponent, row.exponent) << "x=" << row.x << " p=" << row.p;
    }
}

TEST(DigitString, RoundingAtEveryPosition)
{
    struct Row {
        std::uint32_t digits;
        int p;
        std::uint32_t rounded;
        int raised;  // how much the exponent grows
    };
    const std::vector<Row> rows{
        {36524999, 0, 36524999, 0},  // nothing rounds
        {36524999, -3, 36524999, 0},
        {36524999, 5, 36524999, 0},  // digit 5 is 4
        {36524999, 6, 36525099, 0},  // digit 6 becomes 0, digits 7 and 8 keep their values
        {12345678, 8, 12345680, 0},
        {12345678, 9, 12345680, 0},  // above 8 rounds at 8
        {99999997, 8, 10000000, 1},
        {99999949, 7, 99999949, 0},
        {99999950, 7, 10000000, 1},
        {99999959, 7, 10000009, 1},  // the carry passed d1; digit 8 keeps its value
        {99999999, 4, 10009999, 1},
        {99999999, 2, 10999999, 1},
        {99999999, 1, 19999999, 1},  // p = 1: d1 becomes 1
        {49999999, 1, 49999999, 0},
        {54999999, 1, 14999999, 1},
        {14999999, 2, 14999999, 0},  // d1 d2 = 14: the digits before p come out exact
        {14999999, 3, 15099999, 0},
        {19999999, 2, 20999999, 0},
        {19999950, 7, 20000000, 0},
        {10000000, 8, 10000000, 0},
        {0, 5, 0, 0},
    };
    for (const auto& row : rows) {
        textio::DigitInteger di{row.digits, 4};
        textio::round_digits(di, row.p);
        EXPECT_EQ(di.digits, row.rounded) << row.digits << " at " << row.p;
        EXPECT_EQ(di.exponent, 4 + row.raised) << row.digits << " at " << row.p;
    }
}

TEST(PowerOfTen, BinaryPowering)
{
    EXPECT_EQ(textio::power_of_ten(0), 1.0);
    EXPECT_EQ(textio::power_of_ten(22), 1.0e22);  // the last power a double holds exactly
    // The powering's own rounding shows from here on: not the double nearest to 10^33.
    EXPECT_NE(textio::power_of_ten(33), 1.0e33);
    EXPECT_TRUE(std::isfinite(textio::power_of_ten(308)));
    EXPECT_TRUE(std::isinf(textio::power_of_ten(309)));
    EXPECT_TRUE(std::isinf(textio::power_of_ten(400)));  // beyond the table
}

TEST(IntegerText, SignAndDigitsWithoutLeadingZeros)
{
    struct Row {
        std::int32_t value;
        const char* text;
    };
    const std::vector<Row> rows{
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {16, "16"},
        {1000000, "1000000"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& row : rows) {
        char out[12];
        const std::size_t length{textio::integer_text(row.value, out)};
        EXPECT_EQ(std::string(out, length), row.text) << "value=" << row.value;
    }
}

TEST(TextToInteger, SignsDigitsAndWrapRound)
{
    struct Row {
        const char* text;
        std::int32_t value;
    };
    const std::vector<Row> rows{
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"-", 0},
        {"+", 0},
        {"", 0},
        {"12ab", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -2147483647 - 1},  // wraps round
        {"4294967296", 0},
        {"4294967297", 1},
        {"-4294967297", -1},
        {"10000000000", 1410065408},
        {"007", 7},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(textio::text_to_integer(row.text), row.value) << "text=\"" << row.text << "\"";
    }
}

TEST(TextToReal, DigitsPointAndExponent)
{
    constexpr float inf{std::numeric_limits<float>::infinity()};
    struct Row {
        const char* text;
        std::uint32_t bits;
    };
    const std::vector<Row> rows{
        {"1.5", bits_of(1.5f)},
        {"1.5E+3", bits_of(1500.0f)},
        {"1.5e3", bits_of(1500.0f)},
        {"1.5D-3", bits_of(1.5e-3f)},
        {"1.5d2", bits_of(150.0f)},
        {"1.5Q2", bits_of(150.0f)},
        {"1.5q2", bits_of(150.0f)},
        {"1.5-3", bits_of(1.5e-3f)},  // a sign alone starts the exponent
        {"1.5+3", bits_of(1500.0f)},
        {"E5", bits_of(0.0f)},  // a mantissa without digits is 0
        {"-E5", bits_of(-0.0f)},
        {".", bits_of(0.0f)},
        {".5", bits_of(0.5f)},
        {"5.", bits_of(5.0f)},
        {"7", bits_of(7.0f)},
        {"+7", bits_of(7.0f)},
        {"  \t7", bits_of(7.0f)},
        {"-0", bits_of(-0.0f)},
        {"-", bits_of(-0.0f)},
        {"0E400", bits_of(0.0f)},
        {"0.1", 0x3dcccccdu},
        {"3652.5", bits_of(3652.5f)},
        {"12.345678", bits_of(12.345678f)},
        {"0.0423", bits_of(0.0423f)},
        {"0.000000000000000000000000000000000000000000001", 0x00000001u},
        {"1e-45", 0x00000001u},
        {"0.7e-45", 0x00000000u},  // below half the smallest subnormal
        {"1e-46", 0x00000000u},
        {"1.17549435E-38", 0x00800000u},
        {"3.4028235e38", 0x7f7fffffu},
        {"3.4028236e38", bits_of(inf)},  // past the midpoint to 2^128
        {"1e39", bits_of(inf)},
        {"-1e39", bits_of(-inf)},
        {"1.0E+400", bits_of(inf)},
        {"1e99999999999", bits_of(inf)},
        {"1e-307", 0x00000000u},
        {"1e-308", 0x00000000u},  // the division in two steps
        {"-1e-330", bits_of(-0.0f)},
        {"1e-400", 0x00000000u},
        {"1e-99999999999", 0x00000000u},
        {"123456789012345678901234567890e-330", 0x00000000u},
        // Digits beyond the 64-bit accumulation: dropped before the point raise the exponent,
        // dropped after the point are lost.
        {"12345678901234567890123", 0x642750aeu},
        {"123456789012345678901234567890", bits_of(1.2345679e29f)},
        {"0.12345678901234567890123456789", bits_of(0.12345679f)},
        {"1.0000000000000000000000000001", bits_of(1.0f)},
        {"0.0000000001e9", bits_of(0.1f)},  // zeros after the point counted, not taken in
        // The mantissa is cut to 53 bits before one rounding to float: cut, not rounded.
        {"1152921710765277183", 0x5d800001u},  // 2^60 + 3*2^36 - 1
        {"1152921573326323967", 0x5d800000u},  // 2^60 + 2^36 + 255 cuts to the midpoint
    };
    for (const auto& row : rows) {
        const float value{textio::text_to_real(row.text)};
        EXPECT_EQ(bits_of(value), row.bits) << "text=\"" << row.text << "\" value=" << value;
    }
}

TEST(TextToReal, InfinityAndNaN)
{
    struct Row {
        const char* text;
        bool nan;
        bool negative;
    };
    const std::vector<Row> rows{
        {"INF", false, false},
        {"Infinity", false, false},
        {"i", false, false},
        {"-Inf", false, true},
        {"+inf", false, false},
        {"Ixyz", false, false},  // nothing after the letter is looked at
        {"NaN", true, false},
        {"nan(123)", true, false},
        {"-NaN", true, true},
        {" -n", true, true},
    };
    for (const auto& row : rows) {
        const float value{textio::text_to_real(row.text)};
        EXPECT_EQ(std::isnan(value), row.nan) << "text=\"" << row.text << "\"";
        EXPECT_EQ(std::isinf(value), !row.nan) << "text=\"" << row.text << "\"";
        EXPECT_EQ(std::signbit(value), row.negative) << "text=\"" << row.text << "\"";
    }
}

// The eight unrounded digits as an integer text with its exponent, raised by `extra` in the last digit.
std::string digits_as_text(const textio::DigitString& ds, int extra)
{
    long value{0};
    for (const char digit : ds.digits) {
        value = value * 10 + (digit - '0');
    }
    return std::to_string(value + extra) + "E" + std::to_string(ds.exponent - 8);
}

// The double that the digits are truncated from, scaled into [1, 10) as the digit string does.
double scaled_value(float value, int& exponent)
{
    double x{std::fabs(static_cast<double>(value))};
    const int k{std::ilogb(x)};
    const int e{(k * 19728) >> 16};
    if (e > 0) {
        x = x / textio::power_of_ten(e);
    } else if (e < 0) {
        x = x * textio::power_of_ten(-e);
    }
    exponent = e + 1;
    if (x >= 10.0) {
        x = x / 10.0;
        exponent = e + 2;
    }
    return x;
}

// Checks one finite non-zero float; returns false after recording a failure.
bool check_float(float x, bool exact_digits)
{
    const textio::DigitString ds{textio::digit_string(x, 0)};
    if (ds.digits[0] < '1' || ds.digits[0] > '9') {
        ADD_FAILURE() << "leading digit 0 for bits " << std::hex << bits_of(x);
        return false;
    }
    if (exact_digits) {
        // The C library prints a double's exact decimal expansion; its first 8 digits must match.
        int exponent{0};
        const double scaled{scaled_value(x, exponent)};
        char text[80];
        std::snprintf(text, sizeof text, "%.60f", scaled);
        const std::string expected{std::string{text[0]} + std::string{text + 2, 7}};
        if (digits_text(ds) != expected || ds.exponent != exponent) {
            ADD_FAILURE() << "digits of " << text << ": " << digits_text(ds) << " i=" << ds.exponent;
            return false;
        }
    }
    // The digits are truncated, so x lies between them and the next 8-digit value; reading both
    // back (rounding to nearest is monotone) must bracket x.
    const std::string low{digits_as_text(ds, 0)};
    const std::string high{digits_as_text(ds, 1)};
    const float magnitude{std::fabs(x)};
    if (!(textio::text_to_real(low) <= magnitude && magnitude <= textio::text_to_real(high))) {
        ADD_FAILURE() << low << " and " << high << " do not bracket bits " << std::hex << bits_of(x);
        return false;
    }
    return true;
}

void sweep(std::uint64_t step, bool exact_digits)
{
    int failures{0};
    for (std::uint64_t pattern{1}; pattern < (std::uint64_t{1} << 32); pattern += step) {
        const float x{std::bit_cast<float>(static_cast<std::uint32_t>(pattern))};
        if (!std::isfinite(x) || x == 0.0f) {
            continue;
        }
        if (!check_float(x, exact_digits) && ++failures >= 20) {
            FAIL() << "stopped after 20 failures";
        }
    }
}

TEST(DigitStringSweep, SampleDigitsBracketTheValue)
{
    sweep(4099, true);
}

// Every finite float: takes minutes, so it runs only with TALV_FULL_SWEEP=1.
TEST(DigitStringSweep, FullDigitsBracketTheValue)
{
    const char* full{std::getenv("TALV_FULL_SWEEP")};
    if (full == nullptr || std::string{full} != "1") {
        GTEST_SKIP() << "set TALV_FULL_SWEEP=1 for the sweep of all floats";
    }
    sweep(1, false);
}

}  // namespace
