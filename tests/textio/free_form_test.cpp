// Free-form records: output items with their blanks, and values found in input records.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/textio/test_support.h"

namespace {

using textio_test::form_a;
using textio_test::Item;
using textio_test::read_file;
using textio_test::write_file;

constexpr int out_unit = 40;
constexpr int in_unit = 41;

class FreeFormTest : public textio_test::TextioTest {
protected:

    // The bytes one free-form write statement puts into a file.
    std::string written(const std::vector<Item>& items)
    {
        return textio_test::statement_output(out_unit, path("out.txt"), nullptr, items);
    }

    // Opens the input unit on a file holding `bytes`.
    void give_input(const std::string& bytes) { textio_test::connect_input(in_unit, path("in.txt"), bytes); }
};

TEST_F(FreeFormTest, RecordsAsWritten)
{
    const std::string name80 = "C:\\data\\basin1.OUT" + std::string(1, '\0') + std::string(61, ' ');
    const struct {
        std::vector<Item> items;
        std::string record;
    } cases[] = {
        {{}, " "},
        {{16}, "   16"},
        {{-5, std::string{"x"}}, "  -5 x"},
        {{1, 2}, "   1  2"},
        {{std::string{"Nitrogen Series will be scaled by: "}, 1.0f},
         " Nitrogen Series will be scaled by:   1.00000"},
        {{std::string{"Reading File: "}, 3, std::string{" Filename: "}, name80},
         " Reading File:   3  Filename: " + name80},
        {{std::string{"AB"}, std::string{"CD"}}, " ABCD"},
        {{std::string{"x"}, std::numeric_limits<std::int32_t>::min()}, " x -2147483648"},
        {{std::string{"a\0b", 3}}, std::string{" a\0b", 4}},
        {{std::string(20000, 'w')}, std::string{" "}.append(20000, 'w')},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record.substr(0, 50));
        EXPECT_EQ(written(row.items), row.record + "\r\n");
    }
}

constexpr std::int32_t unchanged_a = -111;
constexpr std::int32_t unchanged_b = -222;
constexpr float unchanged_c = -3.25f;

TEST_F(FreeFormTest, TwoIntegersAndARealFromRecords)
{
    const struct {
        std::string records;
        std::int32_t a;
        std::int32_t b;
        float c;
    } cases[] = {
        {"1 2 3.5\n", 1, 2, 3.5f},
        {"1,2,3.5\n", 1, 2, 3.5f},
        {"1 , , 3.5\n", 1, unchanged_b, 3.5f},
        {",2 3\n", unchanged_a, 2, 3.0f},
        {"1 2 / 9\n", 1, 2, unchanged_c},
        {"2*7 1.5\n", 7, 7, 1.5f},
        {"1 2 3.5 4 5\n", 1, 2, 3.5f},
        {"1\n\n2 3.5\n", 1, 2, 3.5f},
        {"1 2\n, 3.5\n", 1, 2, 3.5f},
        {"1\t2\t3.5\n", 1, 2, 3.5f},
        {"3*,5\n", unchanged_a, unchanged_b, unchanged_c},
        {"2*\n5 6\n", 5, 5, 6.0f},
        {"0*5 1*6 7\n", 5, 6, 7.0f},
        {"2* 5 6\n", 5, 5, 6.0f},
        {"2*/ 5\n", unchanged_a, unchanged_b, unchanged_c},
        {"+ - -\n", 0, 0, -0.0f},
        {"1 2 .\n", 1, 2, 0.0f},
        {"1 2 -Inf\n", 1, 2, -std::numeric_limits<float>::infinity()},
        {"1 2 1.5E+3\n", 1, 2, 1500.0f},
        {"1 2 1.5D-3\n", 1, 2, 0.0015f},
        {"1 2 1.5-3\n", 1, 2, 0.0015f},
        {"1 2 5.\n", 1, 2, 5.0f},
        {"1 2 7\n", 1, 2, 7.0f},
        {"1 2, \n 3\n", 1, 2, 3.0f},
        {"1 2,\n,\n3\n", 1, 2, unchanged_c},
        {"1 2\n , 3\n", 1, 2, 3.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.records);
        give_input(row.records);
        std::int32_t a = unchanged_a;
        std::int32_t b = unchanged_b;
        float c = unchanged_c;
        textio::Statement s = textio::begin_read(in_unit);
        s.get(a);
        s.get(b);
        s.get(c);
        s.end();
        EXPECT_EQ(a, row.a);
        EXPECT_EQ(b, row.b);
        EXPECT_EQ(c, row.c);
        EXPECT_EQ(std::signbit(c), std::signbit(row.c));
    }
}

TEST_F(FreeFormTest, RealReadAloneEqualsTheSameValueAfterARepeatCount)
{
    // A real value on its own is read in one pass when it is a plain number; after "1*" the same value goes
    // through the full scan, its character rules and the conversion of the text. Both give the same bits at
    // the edges of the one-pass read: 18 and 19 digits, zeros after the point, exponents of every length.
    const std::string values[] = {
        "123456789012345678",  "1234567890123456789",   "12345678901234567890", "999999999999999999",
        "9999999999999999999", "18446744073709551616",  "0.12345678901234567",  "0.123456789012345678",
        "0.1234567890123456789", "123456789.012345678", "123456789.0123456789", "1.00000000000000000",
        "1.000000000000000000000000001", "100000000000000000000000000000", "0.000000000000000000000000000001",
        "1.5E3",    "1.5E38",   "1.5E-45",  "1.5E0039", "1.5E00039", "1.5E-00046", "1E9999", "1E99999",
        "1E100000", "1E9999999999", "-1.5D+3", "+1.5q-3", "1.5-3",   "1.5+3",     ".5",        "5.",
        "1.5E",     "1.5E+",    "-0",       "-0.0E-5",  "7",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        give_input(value + " 1*" + value + "," + value + "/\n");
        float alone = -1.0f;
        float repeated = -2.0f;
        float before_slash = -3.0f;
        textio::Statement s = textio::begin_read(in_unit);
        s.get(alone);
        s.get(repeated);
        s.get(before_slash);
        s.end();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(alone), std::bit_cast<std::uint32_t>(repeated));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(before_slash), std::bit_cast<std::uint32_t>(repeated));
    }
}

TEST_F(FreeFormTest, NaNValuesKeepTheirSign)
{
    give_input("NaN -nan\n");
    float x = 0.0f;
    float y = 0.0f;
    textio::Statement s = textio::begin_read(in_unit);
    s.get(x);
    s.get(y);
    s.end();
    EXPECT_TRUE(std::isnan(x));
    EXPECT_TRUE(std::isnan(y));
    EXPECT_TRUE(std::signbit(y));
}

TEST_F(FreeFormTest, TextTargetOfTenCharacters)
{
    const struct {
        std::string records;
        std::string stored;
    } cases[] = {
        {"abc def\n", "abc       "},
        {"'abc def'\n", "abc def   "},
        {"\"it's\"\n", "it's      "},
        {"'it''s'\n", "it's      "},
        {"''\n", "          "},
        {"abcdefghijklmn\n", "abcdefghij"},
        {"C:/data/x.txt\n", "C:        "},
        {"'C:/my data/x.txt'\n", "C:/my data"},
        {"\nxyz\n", "xyz       "},
        {",\n", "unchanged!"},
        {"'abc\ndef'\n", "abcdef    "},
        {"  'ab' ,\n", "ab        "},
        {"3*'q'\n", "q         "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.records);
        give_input(row.records);
        char text[10];
        std::memcpy(text, "unchanged!", 10);
        textio::Statement s = textio::begin_read(in_unit);
        s.get(std::span<char>{text});
        s.end();
        EXPECT_EQ(std::string(text, 10), row.stored);
    }
}

TEST_F(FreeFormTest, LoneCommaAfterAValueThatEndedItsRecordGivesANulValue)
{
    // The comma belongs to the value before it; nothing follows it in its record, so the value is taken
    // from the record's end: one NUL character, not a value sought on the next record.
    give_input("ab\n ,  \nxyz\n");
    char first[4];
    char second[4];
    char third[4];
    textio::Statement s = textio::begin_read(in_unit);
    s.get(std::span<char>{first});
    s.get(std::span<char>{second});
    s.get(std::span<char>{third});
    s.end();
    EXPECT_EQ(std::string(first, 4), "ab  ");
    EXPECT_EQ(std::string(second, 4), std::string("\0   ", 4));
    EXPECT_EQ(std::string(third, 4), "xyz ");

    // A number target fails on the NUL; the targets before it keep their new values.
    give_input("1 2\n ,  \n3\n");
    std::int32_t a = unchanged_a;
    std::int32_t b = unchanged_b;
    float c = unchanged_c;
    const auto [report, status] = run_ending([&] {
        textio::Statement r = textio::begin_read(in_unit);
        r.get(a);
        r.get(b);
        r.get(c);
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, form_a("Illegal character in numeric input", "READ(UNIT=41"));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, unchanged_c);
}

TEST_F(FreeFormTest, RepeatCountOfCharactersOtherThanDigits)
{
    // Each character before the star counts as if it were a digit: ten times the count so far plus its code
    // minus the code of "0", in 32-bit arithmetic; a count below 2 uses the value once.
    const struct {
        std::string record;
        std::string stored;
    } cases[] = {
        {".A*x y z\n", "x y z "},  // (-2) * 10 + 17 = -3
        {".a*x y z\n", "x x x "},  // (-2) * 10 + 49 = 29
        {"2*x y z\n", "x x y "},
        {"4294967298*x y z\n", "x x y "},  // wraps round to 2
        {"4294967296*x y z\n", "x y z "},  // wraps round to 0
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record);
        give_input(row.record);
        char text[3][2];
        textio::Statement s = textio::begin_read(in_unit);
        for (auto& t : text) {
            s.get(std::span<char>{t});
        }
        s.end();
        EXPECT_EQ(std::string(&text[0][0], 6), row.stored);
    }
}

TEST_F(FreeFormTest, SlashEndsTheReadForEveryFurtherTarget)
{
    give_input("C:/data/x.txt 5\n7\n");
    char name[10];
    std::int32_t n = -1;
    textio::Statement s = textio::begin_read(in_unit);
    s.get(std::span<char>{name});
    s.get(n);
    s.end();
    EXPECT_EQ(std::string(name, 10), "C:        ");
    EXPECT_EQ(n, -1);
    // The rest of the record is dropped with the statement; the next one starts on the next record.
    s = textio::begin_read(in_unit);
    s.get(n);
    s.end();
    EXPECT_EQ(n, 7);
}

TEST_F(FreeFormTest, CommaThatBelongsToAValueBeforeItLetsASlashStartTheNextValue)
{
    give_input("ab\n,/cd\n");
    char first[4];
    char second[4];
    textio::Statement s = textio::begin_read(in_unit);
    s.get(std::span<char>{first});
    s.get(std::span<char>{second});
    s.end();
    EXPECT_EQ(std::string(first, 4), "ab  ");
    EXPECT_EQ(std::string(second, 4), "/cd ");
}

TEST_F(FreeFormTest, ValuesThatAreNotNumbersEndTheRun)
{
    const struct {
        std::string record;
        bool real;
    } cases[] = {
        {"2.0\n", false}, {".\n", false},     {"1e5\n", false},   {"'5'\n", false},  {"x\n", false},
        {"1.5E3.0\n", true}, {"1.5-3E2\n", true}, {"1E5E\n", true}, {"1..5\n", true}, {"'5'\n", true},
        {"1,5x\n", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record);
        give_input(row.record);
        std::int32_t filled = 0;
        const auto [report, status] = run_ending([&] {
            std::int32_t n = 0;
            float x = 0.0f;
            textio::Statement s = textio::begin_read(in_unit);
            if (row.real) {
                s.get(x);
                s.get(x);
            } else {
                s.get(n);
            }
            filled = 1;
        });
        EXPECT_EQ(status, 255);
        EXPECT_EQ(filled, 0);
        EXPECT_EQ(report, form_a("Illegal character in numeric input", "READ(UNIT=41"));
    }
}

TEST_F(FreeFormTest, EndOfFileWhileAValueIsWanted)
{
    const std::string cases[] = {"1\n", "1\n\n   \n", "'abc\n", ""};
    for (const std::string& records : cases) {
        SCOPED_TRACE(records);
        give_input(records);
        const auto [report, status] = run_ending([] {
            std::int32_t n = 0;
            char text[8];
            textio::Statement s = textio::begin_read(in_unit);
            s.get(std::span<char>{text});
            s.get(n);
        });
        EXPECT_EQ(report, form_a("Attempt to read past end of file", "READ(UNIT=41"));
    }
}

TEST_F(FreeFormTest, StatementWithoutTargetsSkipsOneRecord)
{
    give_input("\n9 8\n");
    std::int32_t n = 0;
    textio::Statement s = textio::begin_read(in_unit);
    s.end();
    s = textio::begin_read(in_unit);
    s.get(n);
    s.end();
    EXPECT_EQ(n, 9);
    EXPECT_EQ(run_ending([] { textio::begin_read(in_unit).end(); }).second, 255);
}

TEST_F(FreeFormTest, RepeatIsNotCarriedIntoTheNextStatement)
{
    give_input("3*4\n5\n");
    std::int32_t a = 0;
    std::int32_t b = 0;
    textio::Statement s = textio::begin_read(in_unit);
    s.get(a);
    s.end();
    s = textio::begin_read(in_unit);
    s.get(b);
    s.end();
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
}

TEST_F(FreeFormTest, TalvRecordOfManyReals)
{
    std::string record = "1 2005 1 1 0 0";
    for (int n = 1; n <= 36; ++n) {
        record += "  " + std::to_string(n) + ".25";
    }
    give_input(record + "\r\n");
    std::int32_t fields[6] = {};
    float values[36] = {};
    textio::Statement s = textio::begin_read(in_unit);
    for (std::int32_t& f : fields) {
        s.get(f);
    }
    for (float& v : values) {
        s.get(v);
    }
    s.end();
    EXPECT_EQ(fields[1], 2005);
    for (int n = 1; n <= 36; ++n) {
        EXPECT_EQ(values[n - 1], static_cast<float>(n) + 0.25f);
    }
}

}  // namespace
