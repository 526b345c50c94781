// Field text of Iw, Fw.d and Aw items and of free-form integer and real items.
#include "textio/fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "textio/detail/fields.h"

namespace {

constexpr float inf{std::numeric_limits<float>::infinity()};

// Formats into a buffer with guard bytes, so a field that writes more or fewer than w
// characters shows up as a failure.
std::string fixed_field(int w, int d, float x)
{
    std::string buffer(static_cast<std::size_t>(w) + 8, '\x01');
    textio::format_fixed_field(buffer.data(), w, d, x);
    return buffer;
}

std::string expected_in_buffer(const std::string& field)
{
    return field + std::string(8, '\x01');
}

TEST(FixedField, RoundedDigitsWithSignAndPointInTheirColumns)
{
    struct Row {
        int w;
        int d;
        float x;
        std::string expected;
    };
    const std::vector<Row> rows{
        {20, 8, 12.345678f, "         12.34568000"},  // 8th digit 8 rounds the 7th up
        {20, 8, 1234.5671f, "       1234.56710000"},
        {20, 8, 0.0423f, "          0.04230000"},
        {20, 8, -0.0423f, "         -0.04230000"},
        {20, 8, 3652.0f, "       3652.00000000"},
        {20, 8, 3652.5f, "       3652.50000000"},
        {20, 8, -2.5f, "         -2.50000000"},
        {20, 8, 0.0f, "          0.00000000"},
        {20, 8, -0.0f, "          0.00000000"},
        {20, 8, 123456789.0f, "  123456800.00000000"},
        {20, 8, 0.99999994f, "          0.99999994"},
        {20, 8, 9.999999f, "          9.99999900"},
        {20, 8, 0.12345678f, "          0.12345680"},
        {20, 8, -99999.99f, "     -99999.99200000"},
        // Rounding at the 8th digit carries.
        {20, 8, 1234567.9f, "    1234568.00000000"},
        {20, 8, 16777215.0f, "   16777220.00000000"},
        {20, 8, 16777216.0f, "   16777220.00000000"},  // digits 16777215, then the 5 carries
        {20, 8, 99999995.0f, "   99999991.00000000"},  // stored as 99999992, truncated to ...91
        {20, 8, 99999997.0f, "  100000000.00000000"},  // stored as 1.0E8
        // Large values: 11 columns for the integer part, 10 with a sign.
        {20, 8, 99000000000.0f, "99000000000.00000000"},
        {20, 8, -99000000000.0f, std::string(20, '*')},
        {20, 8, 99999999999.0f, std::string(20, '*')},  // rounds to 8 digits as 1.0E11
        {20, 8, 100000000000.0f, std::string(20, '*')},
        {20, 8, -1.0e10f, std::string(20, '*')},
        // Tiny values: rounding to zero drops the sign.
        {20, 8, 6.0e-9f, "          0.00000001"},
        {20, 8, 1.0e-8f, "          0.00000001"},  // digits 99999999, the 9 carries past d1
        {20, 8, 5.0000004e-9f, "          0.00000001"},
        {20, 8, -6.0e-9f, "         -0.00000001"},
        {20, 8, -4.0e-9f, "          0.00000000"},
        {20, 8, -5.0e-9f, "          0.00000000"},  // stored just below 5.0E-9
        {20, 8, 1.0e-30f, "          0.00000000"},
        {20, 8, std::numeric_limits<float>::denorm_min(), "          0.00000000"},
        {10, 4, -1.0e-30f, "    0.0000"},
        {10, 4, 0.12345f, "    0.1235"},
        {10, 4, 99999.99f, "99999.9920"},
        {10, 4, 100000.0f, std::string(10, '*')},
        {10, 4, -9999.9f, "-9999.9003"},
        {10, 4, -0.00001f, "    0.0000"},
        {10, 4, -0.00006f, "   -0.0001"},
        {10, 4, 2.0f / 3.0f, "    0.6667"},
        {15, 4, 1.0e10f, std::string(15, '*')},
        {15, 4, -12345.678f, "    -12345.6800"},
        {5, 2, 0.35f, " 0.35"},
        {5, 2, 0.125f, " 0.13"},
        {5, 2, 0.015f, " 0.01"},  // digits 14999999
        {5, 2, -0.001f, " 0.00"},
        {5, 2, -9.995f, "-9.99"},
        {5, 2, 99.994f, "99.99"},
        {5, 2, 99.996f, "*****"},
        {5, 2, -10.0f, "*****"},
        // No column for the "0" before the point.
        {3, 2, 0.5f, ".50"},
        {3, 2, -0.5f, "***"},
        {4, 2, -0.5f, "-.50"},
        {10, 8, 0.5f, "0.50000000"},
        {10, 8, -0.5f, "-.50000000"},
        {9, 8, 0.5f, ".50000000"},
        {9, 8, -0.5f, "*********"},
        {3, 2, -0.001f, ".00"},
        {4, 2, -0.001f, " .00"},  // the sign's column is kept although no sign is written
        {4, 2, 0.001f, "0.00"},
        {4, 1, 9.96f, "10.0"},
        // No digits after the point.
        {3, 0, 0.7f, " 1."},
        {3, 0, -0.7f, "-1."},
        {2, 0, -0.7f, "**"},
        {3, 0, -0.3f, " 0."},
        {2, 0, 0.3f, "0."},
        {1, 0, 0.3f, "."},
        {6, 0, 3652.5f, " 3652."},  // digits 36524999
        // Wide fields and many digits after the point: digits after the eighth are 0.
        {45, 20, 12.345678f, "                      12.34568000000000000000"},
        {41, 8, -1234.5671f, "                           -1234.56710000"},
        {41, 17, 3652.5f, "                   3652.50000000000000000"},
        {42, 17, 1.0e20f, "   100000000000000000000.00000000000000000"},
        {40, 2, 1.0e30f, "      1000000000000000000000000000000.00"},
        {60, 30, 1.0e-20f, "                            0.000000000000000000010000000000"},  // digits 99999996
        {44, 30, 0.015f, "            0.015000000000000000000000000000"},
        {50, 40, -0.5f, "       -0.5000000000000000000000000000000000000000"},
        {20, 18, 0.5f, "0.500000000000000000"},
        {20, 18, -0.5f, "-.500000000000000000"},
        {64, 17, -1.0e-30f, std::string(45, ' ') + "0.00000000000000000"},
        {45, 40, 12345.0f, std::string(45, '*')},
        // Infinity and NaN.
        {10, 4, std::copysign(std::numeric_limits<float>::quiet_NaN(), -1.0f), "      -NaN"},
        {10, 4, std::numeric_limits<float>::quiet_NaN(), "       NaN"},
        {10, 4, inf, "       INF"},
        {20, 8, -inf, "                -INF"},
        {3, 2, inf, "INF"},
        {3, 2, -inf, "***"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(fixed_field(row.w, row.d, row.x), expected_in_buffer(row.expected))
            << "F" << row.w << "." << row.d << " of " << row.x;
    }
}

TEST(IntegerField, RightAlignedOrAsterisks)
{
    struct Row {
        int w;
        std::int32_t value;
        std::string expected;
    };
    const std::vector<Row> rows{
        {4, 10000, "****"},
        {4, -999, "-999"},
        {4, -1000, "****"},
        {2, 100, "**"},
        {5, 16, "   16"},
        {4, 0, "   0"},
        {7, 2, "      2"},
        {11, -2147483647 - 1, "-2147483648"},
        {10, -2147483647 - 1, "**********"},
        {12, 2147483647, "  2147483647"},
        {1, 7, "7"},
        {1, -1, "*"},
    };
    for (const auto& row : rows) {
        std::string buffer(static_cast<std::size_t>(row.w) + 8, '\x01');
        textio::format_integer_field(buffer.data(), row.w, row.value);
        EXPECT_EQ(buffer, expected_in_buffer(row.expected)) << "I" << row.w << " of " << row.value;
    }
}

TEST(TextField, CutOrRightAligned)
{
    const std::string name80{std::string{"C:\\talv\\basin01.out"} + '\0' + std::string(60, ' ')};
    const std::string text512(512, 'x');
    struct Row {
        int w;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows{
        {60, name80, name80.substr(0, 60)},
        {128, name80, std::string(48, ' ') + name80},
        {80, name80, name80},
        {132, text512, text512.substr(0, 132)},
        {5, "ab", "   ab"},
        {2, "abc", "ab"},
        {3, std::string{"a\0b", 3}, std::string{"a\0b", 3}},
        {4, "", "    "},
    };
    for (const auto& row : rows) {
        std::string buffer(static_cast<std::size_t>(row.w) + 8, '\x01');
        textio::format_text_field(buffer.data(), row.w, row.text);
        EXPECT_EQ(buffer, expected_in_buffer(row.expected)) << "A" << row.w << " of \"" << row.text << "\"";
    }
}

TEST(FreeForm, IntegerAfterItsBlanks)
{
    struct Row {
        std::int32_t value;
        std::string expected;
    };
    const std::vector<Row> rows{
        {16, "  16"},
        {0, "  0"},
        {-5, " -5"},
        {2147483647, "  2147483647"},
        {-2147483647 - 1, " -2147483648"},
    };
    for (const auto& row : rows) {
        char out[16];
        const std::size_t length{textio::format_free_integer(out, row.value)};
        EXPECT_EQ(std::string(out, length), row.expected) << "value " << row.value;
    }
}

TEST(FreeForm, RealInFixedOrExponentForm)
{
    struct Row {
        float x;
        std::string expected;
    };
    const std::vector<Row> rows{
        {0.0f, "  0.000000"},
        {-0.0f, "  0.000000"},
        {1.0f, "  1.00000"},
        {0.5f, "  0.500000"},
        {-2.5f, " -2.50000"},
        {7.0f, "  7.00000"},
        {12.345678f, "  12.3457"},
        {100.0f, "  100.000"},
        {365.0f, "  365.000"},
        {-123.456f, " -123.456"},
        {3652.5f, "  3652.50"},
        {123456.0f, "  123456."},
        {99999.99f, "  100000."},
        {999.9999f, "  1000.00"},
        {9.999996f, "  10.0000"},
        {0.1f, "  0.100000"},
        {0.09999996f, "  0.100000"},  // rounds up into the fixed form
        {999999.4f, "  999999."},
        {999999.5f, "  9.999995E+05"},  // rounds up out of the fixed form
        {999999.94f, "  9.999999E+05"},
        {1000000.0f, "  1.000000E+06"},
        {1234567.0f, "  1.234567E+06"},
        {9999999.0f, "  9.999999E+06"},
        {10000000.0f, "  1.000000E+07"},
        {1.0e10f, "  1.000000E+10"},
        {0.042f, "  4.200000E-02"},
        {0.00012345678f, "  1.234568E-04"},
        {1.0e-5f, "  1.000000E-05"},  // digits 99999997 round to 10000000
        {-0.001f, " -1.000000E-03"},
        {1.0e-10f, "  1.000000E-10"},
        {std::numeric_limits<float>::max(), "  3.402823E+38"},
        {-std::numeric_limits<float>::max(), " -3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "  1.401298E-45"},
        {inf, "  INF"},
        {-inf, " -INF"},
        {std::numeric_limits<float>::quiet_NaN(), "  NaN"},
        {std::copysign(std::numeric_limits<float>::quiet_NaN(), -1.0f), " -NaN"},
    };
    for (const auto& row : rows) {
        char out[16];
        const std::size_t length{textio::format_free_real(out, row.x)};
        EXPECT_EQ(std::string(out, length), row.expected) << "value " << row.x;
    }
}

// Every field of every float is exactly w characters of the allowed set, and the point,
// when written, stands d characters before the end.
bool check_fields(float x)
{
    struct Kind {
        int w;
        int d;
    };
    for (const Kind kind : {Kind{20, 8}, Kind{10, 4}, Kind{15, 4}, Kind{5, 2}, Kind{3, 2}, Kind{6, 0}}) {
        char buffer[28];
        std::memset(buffer, 1, sizeof buffer);
        textio::format_fixed_field(buffer, kind.w, kind.d, x);
        const std::string_view text{buffer, static_cast<std::size_t>(kind.w)};
        bool good{std::string_view{buffer + kind.w, 8} == std::string_view{"\1\1\1\1\1\1\1\1"}};
        const bool stars{text.find_first_not_of('*') == std::string_view::npos};
        const bool special{text.find_first_of("IN") != std::string_view::npos};
        if (!stars && !special) {
            good = good && text.find_first_not_of(" -.0123456789") == std::string_view::npos;
            good = good && text[text.size() - 1 - static_cast<std::size_t>(kind.d)] == '.';
        }
        if (!good) {
            ADD_FAILURE() << "F" << kind.w << "." << kind.d << " of bits " << std::hex
                          << std::bit_cast<std::uint32_t>(x) << ": \"" << text << "\"";
            return false;
        }
    }
    char out[16];
    const std::size_t length{textio::format_free_real(out, x)};
    if (length < 5 || length > 14) {
        ADD_FAILURE() << "free-form real of length " << length;
        return false;
    }
    return true;
}

void sweep(std::uint64_t step)
{
    int failures{0};
    for (std::uint64_t pattern{0}; pattern < (std::uint64_t{1} << 32); pattern += step) {
        if (!check_fields(std::bit_cast<float>(static_cast<std::uint32_t>(pattern))) && ++failures >= 20) {
            FAIL() << "stopped after 20 failures";
        }
    }
}

// The fields of F17.8 to F24.8 made from words equal the fields made column by column, for every binary
// exponent, both signs and the mantissas from 0 in steps of `step` and the largest one; returns the number of
// fields the words made.
long sweep_word_fields(std::uint32_t step)
{
    long made{0};
    int failures{0};
    const auto check = [&](std::uint32_t bits) {
        const textio::FixedDigits value{textio::fixed_digits(std::bit_cast<float>(bits), 8)};
        for (int w{17}; w <= 24; ++w) {
            char words[24];
            char general[24];
            if (!textio::put_fixed_in_words(words, w, 8, value)) {
                continue;
            }
            ++made;
            textio::put_fixed_general(general, w, 8, value);
            if (std::memcmp(words, general, static_cast<std::size_t>(w)) != 0 && ++failures <= 20) {
                ADD_FAILURE() << "F" << w << ".8 of bits " << std::hex << bits << ": \""
                              << std::string_view{words, static_cast<std::size_t>(w)} << "\" against \""
                              << std::string_view{general, static_cast<std::size_t>(w)} << "\"";
            }
        }
    };
    constexpr std::uint32_t mantissas{1u << 23};
    for (const std::uint32_t sign : {0u, 1u << 31}) {
        for (std::uint32_t exponent{0}; exponent < 255; ++exponent) {
            for (std::uint32_t mantissa{0}; mantissa < mantissas; mantissa += step) {
                check(sign | exponent << 23 | mantissa);
            }
            check(sign | exponent << 23 | (mantissas - 1));
        }
    }
    return made;
}

TEST(FieldSweep, SamplePairFieldsFromWordsEqualTheGeneralFields)
{
    EXPECT_GT(sweep_word_fields(4099), 1000000);
}

// Every float: takes minutes, so it runs only with TALV_FULL_SWEEP=1.
TEST(FieldSweep, FullPairFieldsFromWordsEqualTheGeneralFields)
{
    const char* full{std::getenv("TALV_FULL_SWEEP")};
    if (full == nullptr || std::string{full} != "1") {
        GTEST_SKIP() << "set TALV_FULL_SWEEP=1 for the sweep of all floats";
    }
    EXPECT_GT(sweep_word_fields(1), 1000000);
}

TEST(FieldSweep, SampleFieldsHaveTheirWidth)
{
    sweep(4099);
}

// Every float: takes minutes, so it runs only with TALV_FULL_SWEEP=1.
TEST(FieldSweep, FullFieldsHaveTheirWidth)
{
    const char* full{std::getenv("TALV_FULL_SWEEP")};
    if (full == nullptr || std::string{full} != "1") {
        GTEST_SKIP() << "set TALV_FULL_SWEEP=1 for the sweep of all floats";
    }
    sweep(1);
}

}  // namespace
