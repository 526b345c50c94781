// Fixed-layout records: parsing, the walk with reversion, the end of a write statement, field input, and the
// aborts of layouts and items that the programs never hold.
#include <cmath>
#include <csignal>
#include <cstring>
#include <vector>

#include "tests/textio/test_support.h"
#include "textio/layout.h"

namespace {

using textio_test::form_a;
using textio_test::Item;
using textio_test::read_file;
using textio_test::write_file;

constexpr int out_unit = 15;
constexpr int in_unit = 16;

// A readable trace of the parsed items, e.g. "I4 5X I4 5X A80".
std::string trace(const textio::Layout& layout)
{
    std::string out;
    for (const textio::LayoutItem& item : layout.items()) {
        if (!out.empty()) {
            out += ' ';
        }
        const std::string r = item.repeat > 1 ? std::to_string(item.repeat) : "";
        switch (item.kind) {
        case textio::ItemKind::integer:
            out += r + "I" + std::to_string(item.width);
            break;
        case textio::ItemKind::fixed:
            out += r + "F" + std::to_string(item.width) + "." + std::to_string(item.digits);
            break;
        case textio::ItemKind::text:
            out += r + "A" + std::to_string(item.width);
            break;
        case textio::ItemKind::skip:
            out += std::to_string(item.width) + "X";
            break;
        case textio::ItemKind::literal:
            out += '\'';
            out += item.text;
            out += '\'';
            break;
        case textio::ItemKind::slash:
            out += "/";
            break;
        case textio::ItemKind::group_open:
            out += r + "(";
            break;
        case textio::ItemKind::group_close:
            out += ")";
            break;
        }
    }
    return out + " @" + std::to_string(layout.reversion_point());
}

TEST(LayoutParse, ItemsAndReversionPoint)
{
    const struct {
        const char* text;
        const char* items;
    } cases[] = {
        {"(I4,5x,I4,5X,A80)", "I4 5X I4 5X A80 @0"},
        {"(2f20.8)", "2F20.8 @0"},
        {"(2F20.8)", "2F20.8 @0"},
        {"('Seed Date for Start of KIVO Simulation: ',I4,'/',I2,'/',I2,//)",
         "'Seed Date for Start of KIVO Simulation: ' I4 '/' I2 '/' I2 / / @0"},
        {"(i7,10X,'\"',A80,'\"')", "I7 10X '\"' A80 '\"' @0"},
        {"('System',',','Segment',',',(20(I4,',')))", "'System' ',' 'Segment' ',' ( 20( I4 ',' ) ) @4"},
        {"(A30,',',I4,',',20(F10.4,','))", "A30 ',' I4 ',' 20( F10.4 ',' ) @4"},
        {"(I4,',',40(F15.4,','))", "I4 ',' 40( F15.4 ',' ) @2"},
        {"(  I3 ,   2X ,  A80 , 'Conversion Type PERO' , / )", "I3 2X A80 'Conversion Type PERO' / @0"},
        {"(F10.0,5X,F10.0)", "F10.0 5X F10.0 @0"},
        {"(A)", "A0 @0"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(trace(textio::Layout{row.text}), row.items) << row.text;
    }
}

const auto aborted = ::testing::KilledBySignal(SIGABRT);

// Every layout is fixed in the program, so one that cannot be read is a programming error: the parse aborts.
TEST(LayoutParseDeathTest, MalformedLayoutsAbort)
{
    const char* const texts[] = {
        "I5",      // no parentheses
        "(I5",     // not closed
        "(I5))",   // closed twice
        "(I5)x",   // text after the layout
        "('abc)",  // a literal without its closing quote
        "(Z5)",    // a letter that names no item
        "(5)",     // a repeat count without an item
        "(I)",     // no width
        "(I0)",    // a width of 0
        "(A0)",
        "(0I5)",   // a repeat count of 0
        "(0(I5))",
        "(F5)",    // no digits after the point
        "(F5.)",
        "(F5.5)",  // no column left for the point
    };
    for (const char* text : texts) {
        EXPECT_EXIT(textio::Layout{text}, aborted, "malformed layout") << text;
    }
}

class LayoutTest : public textio_test::TextioTest {
protected:

    // The bytes one fixed-layout write statement puts into a file.
    std::string written(const char* layout_text, const std::vector<Item>& items)
    {
        const textio::Layout layout{layout_text};
        return textio_test::statement_output(out_unit, path("out.txt"), &layout, items);
    }

    void give_input(const std::string& bytes) { textio_test::connect_input(in_unit, path("in.txt"), bytes); }
};

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int n = 0; n < times; ++n) {
        out += piece;
    }
    return out;
}

TEST_F(LayoutTest, RecordsWritten)
{
    const std::string name80 = "basin1.OUT" + std::string(1, '\0') + std::string(69, ' ');
    const std::string name30(30, 'n');
    std::vector<Item> year_and_names;
    for (int n = 0; n < 45; ++n) {
        year_and_names.push_back(name30);
    }
    std::vector<Item> twenty;
    for (int n = 1; n <= 20; ++n) {
        twenty.push_back(n);
    }
    std::vector<Item> twenty_one = twenty;
    twenty_one.push_back(21);
    std::vector<Item> year_and_45{1990};
    for (int n = 0; n < 45; ++n) {
        year_and_45.push_back(1.5f);
    }
    std::string twenty_fields;
    for (int n = 1; n <= 20; ++n) {
        twenty_fields += std::string(n < 10 ? "   " : "  ") + std::to_string(n) + ",";
    }
    const std::string field15 = "         1.5000,";

    const struct {
        const char* layout;
        std::vector<Item> items;
        std::string bytes;
    } cases[] = {
        {"(I4,5x,I4,5X,A80)", {1, 2}, "   1        2\r\n"},
        {"(I4,5x,I4,5X,A80)", {1, 2, name80}, "   1        2     " + name80 + "\r\n"},
        {"(i7,'       csv: ',A128)", {40}, "     40       csv: \r\n"},
        {"(i7,'       PERO Flow: ',A128)", {3}, "      3       PERO Flow: \r\n"},
        {"(I5,'       Number of boundaries')", {16}, "   16       Number of boundaries\r\n"},
        {"(i7,'       # of Pairs')", {2}, "      2       # of Pairs\r\n"},
        {"('Seed Date for Start of KIVO Simulation: ',I4,'/',I2,'/',I2,//)", {2005, 1, 1},
         "Seed Date for Start of KIVO Simulation: 2005/ 1/ 1\r\n\r\n\r\n"},
        {"(I3,2X,A80,'Conversion Type PERO',/)", {1, name80},
         "  1  " + name80 + "Conversion Type PERO\r\n\r\n"},
        {"(i7,10X,'\"',A80,'\"')", {9, name80}, "      9          \"" + name80 + "\"\r\n"},
        {"(' SYS:')", {}, " SYS:\r\n"},
        {"('   16               Number of Systems                             BOUNDFILE')", {},
         "   16               Number of Systems                             BOUNDFILE\r\n"},
        {"(2f20.8)", {12.345678f, 1234.5671f}, "         12.34568000       1234.56710000\r\n"},
        {"(2f20.8)", {12.345678f, 1234.5671f, 12.345678f, 1234.5671f},
         "         12.34568000       1234.56710000\r\n         12.34568000       1234.56710000\r\n"},
        {"(2f20.8)", {12.345678f}, "         12.34568000\r\n"},
        {"(I4,2X,F10.4,2x,F10.4,2x,F10.4)", {1, 0.5f, 12.25f, -3.0f}, "   1      0.5000     12.2500     -3.0000\r\n"},
        {"('Year',',',40(A30,','))", year_and_names,
         "Year," + repeated(name30 + ",", 40) + "\r\n" + repeated(name30 + ",", 5) + "\r\n"},
        {"('System',',','Segment',',',(20(I4,',')))", twenty, "System,Segment," + twenty_fields + "\r\n"},
        {"('System',',','Segment',',',(20(I4,',')))", twenty_one,
         "System,Segment," + twenty_fields + "\r\n  21,\r\n"},
        {"(I4,',',40(F15.4,','))", year_and_45,
         "1990," + repeated(field15, 40) + "\r\n" + repeated(field15, 5) + "\r\n"},
        {"(A30,',',I4,',',20(F10.4,','))", {name30, 7, 0.5f, 2.0f},
         name30 + ",   7,    0.5000,    2.0000,\r\n"},
        {"(' System: ',I2,' - ',A30)", {100, name30}, " System: ** - " + name30 + "\r\n"},
        {"(I4,I4,I2,I5,I4)", {10000, -999, 100, 16, 0}, "****-999**   16   0\r\n"},
        {"(A60,A128,A132)", {name80, name80, std::string(512, 'L')},
         name80.substr(0, 60) + std::string(48, ' ') + name80 + std::string(132, 'L') + "\r\n"},
        {"(3X,I2,4X)", {5}, "    5\r\n"},
        {"(A)", {std::string{"free width"}}, "free width\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.layout);
        EXPECT_EQ(written(row.layout, row.items), row.bytes);
    }
}

TEST_F(LayoutTest, EveryStatementStartsAtTheFirstItem)
{
    static const textio::Layout pair{"(2f20.8)"};
    textio::open(out_unit, path("out.txt"), textio::Status::unknown);
    textio::write_layout(out_unit, pair, 1.0f);
    textio::write_layout(out_unit, pair, 2.0f, 3.0f);
    textio::close(out_unit);
    EXPECT_EQ(read_file(path("out.txt")),
              "          1.00000000\r\n          2.00000000          3.00000000\r\n");
}

TEST_F(LayoutTest, GroupsNestedTooDeeplyEndTheRun)
{
    static const textio::Layout deep{"((((((((((((((((((((((I1))))))))))))))))))))))"};
    textio::open(out_unit, path("out.txt"), textio::Status::unknown);
    const auto [report, status] = run_ending([] { textio::write_layout(out_unit, deep, 1); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, form_a("Format group table overflow", "WRITE(UNIT=15"));
}

TEST_F(LayoutTest, TwoRealFieldsRead)
{
    static const textio::Layout scale{"(F10.0,5X,F10.0)"};
    const struct {
        std::string record;
        float first;
        float second;
    } cases[] = {
        {" 1.000000      1.000000  Boundary Scale & Conversion Factors", 1.0f, 1.0f},
        {"", 0.0f, 0.0f},
        {"2.5,3.5", 2.5f, 0.0f},
        {"  1 2 3        -4", 123.0f, -4.0f},
        {"1e2,,,,,,,,,,,,,,-.5e1", 100.0f, 0.0f},
        {"  -inf          nan", -INFINITY, NAN},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record);
        give_input(row.record + "\r\n");
        float a = -9.0f;
        float b = -9.0f;
        textio::Statement s = textio::begin_read(in_unit, scale);
        s.get(a);
        s.get(b);
        s.end();
        EXPECT_EQ(a, row.first);
        if (std::isnan(row.second)) {
            EXPECT_TRUE(std::isnan(b));
        } else {
            EXPECT_EQ(b, row.second);
        }
    }
    give_input("1.000000      1.000000  Boundary Scale & Conversion Factors\r\n");
    const auto [report, status] = run_ending([] {
        float a = 0.0f;
        textio::Statement s = textio::begin_read(in_unit, scale);
        s.get(a);
        s.get(a);
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, form_a("Illegal character in numeric input", "READ(UNIT=16"));
}

TEST_F(LayoutTest, ImpliedDecimalPoint)
{
    const struct {
        const char* layout;
        std::string field;
        float value;
    } cases[] = {
        {"(F10.2)", "12345", 123.45f}, {"(F10.2)", "5", 0.05f},     {"(F10.2)", "-5", -0.05f},
        {"(F10.2)", "1.5", 1.5f},      {"(F10.2)", "12E1", 1.2f},   {"(F10.2)", "   ", 0.0f},
        {"(F10.3)", "1 2", 0.012f},    {"(F10.0)", "12345", 12345.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.field);
        const textio::Layout layout{row.layout};
        give_input(row.field + "\n");
        float x = -9.0f;
        textio::Statement s = textio::begin_read(in_unit, layout);
        s.get(x);
        s.end();
        EXPECT_EQ(x, row.value);
    }
}

TEST_F(LayoutTest, TextFieldsRead)
{
    const struct {
        const char* layout;
        std::string record;
        std::size_t length;
        std::string stored;
    } cases[] = {
        {"(2x,A30)", "  Ammonia (mg/L)", 30, "Ammonia (mg/L)" + std::string(16, ' ')},
        {"(2x,A30)", " Ammonia (mg/L)", 30, "mmonia (mg/L)" + std::string(17, ' ')},
        {"(2x,A30)", "x", 30, std::string(30, ' ')},
        {"(2x,A30)", "  Ammonia (mg/L)", 512, "Ammonia (mg/L)" + std::string(498, ' ')},
        {"(A256)", std::string(300, 'a') + "b", 256, std::string(256, 'a')},
        {"(A132)", std::string(200, 'p'), 512, std::string(132, 'p') + std::string(380, ' ')},
        {"(A5)", "abcdefgh", 3, "cde"},
        {"(A5)", "ab", 3, "   "},
        {"(A5)", "ab,cd", 5, "ab,cd"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record.substr(0, 30));
        const textio::Layout layout{row.layout};
        give_input(row.record + "\r\nnext\r\n");
        std::string target(row.length, '?');
        textio::Statement s = textio::begin_read(in_unit, layout);
        s.get(std::span<char>{target.data(), target.size()});
        s.end();
        EXPECT_EQ(target, row.stored);
        // The rest of the record went with the statement.
        static const textio::Layout line{"(A4)"};
        char next[4];
        s = textio::begin_read(in_unit, line);
        s.get(std::span<char>{next});
        s.end();
        EXPECT_EQ(std::string(next, 4), "next");
    }
}

TEST_F(LayoutTest, TextFieldOfARecordOfCarriageReturnsOnly)
{
    // The last line holds CRs only and no line end: an empty record, whose field fills the target with
    // blanks (nothing is copied from the empty field).
    static const textio::Layout layout{"(A132)"};
    give_input("\r\r\r");
    std::string target(512, '?');
    textio::Statement s = textio::begin_read(in_unit, layout);
    s.get(std::span<char>{target.data(), target.size()});
    s.end();
    EXPECT_EQ(target, std::string(512, ' '));
}

TEST_F(LayoutTest, IntegerFieldsAndReversionOnInput)
{
    static const textio::Layout ints{"(2I5)"};
    give_input("   -1  2 3\r\n4,7\r\n");
    std::int32_t v[4] = {};
    textio::Statement s = textio::begin_read(in_unit, ints);
    for (std::int32_t& x : v) {
        s.get(x);
    }
    s.end();
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[1], 23);
    EXPECT_EQ(v[2], 4);
    EXPECT_EQ(v[3], 7);

    give_input("  1.5\r\n");
    const auto [report, status] = run_ending([] {
        std::int32_t x = 0;
        textio::Statement s = textio::begin_read(in_unit, ints);
        s.get(x);
    });
    EXPECT_EQ(report, form_a("Illegal character in numeric input", "READ(UNIT=16"));
}

class LayoutDeathTest : public LayoutTest {};

// The programs always pair I with an integer, F with a real and A with a text, and read only with a read
// statement: any other item is a programming error, and the statement aborts.
TEST_F(LayoutDeathTest, ItemsThatDoNotSuitTheirFieldAbort)
{
    static const textio::Layout integer{"(I5)"};
    static const textio::Layout real{"(F10.2)"};
    static const textio::Layout text{"(A5)"};
    static const textio::Layout literal_only{"('no data items')"};
    std::int32_t n = 0;
    float x = 0.0f;
    char chars[5];
    textio::open(out_unit, path("out.txt"), textio::Status::unknown);
    EXPECT_EXIT(textio::write_layout(out_unit, integer, std::string_view{"x"}), aborted, "");
    EXPECT_EXIT(textio::write_layout(out_unit, text, 1), aborted, "");
    EXPECT_EXIT(textio::write_layout(out_unit, text, 1.5f), aborted, "");
    EXPECT_EXIT(textio::write_layout(out_unit, real, std::string_view{"x"}), aborted, "");
    EXPECT_EXIT(textio::write_layout(out_unit, literal_only, 1), aborted, "");  // no data item can ever come
    EXPECT_EXIT(textio::begin_write(out_unit).get(n), aborted, "");
    EXPECT_EXIT(textio::begin_write(out_unit, integer).get(n), aborted, "");

    // Each read connects the input afresh: the process that dies shares the file's position with this one.
    const std::string record = "    1    2.5  abc\r\n";
    EXPECT_EXIT(give_input(record); textio::begin_read(in_unit, real).get(n), aborted, "");
    EXPECT_EXIT(give_input(record); textio::begin_read(in_unit, integer).get(x), aborted, "");
    EXPECT_EXIT(give_input(record); textio::begin_read(in_unit, integer).get(std::span<char>{chars}), aborted, "");
    EXPECT_EXIT(give_input(record); textio::begin_read(in_unit, text).get(n), aborted, "");
    EXPECT_EXIT(give_input(record); textio::begin_read(in_unit).put(1), aborted, "");
    EXPECT_EXIT(give_input(record); textio::begin_read(in_unit, integer).put(1), aborted, "");
}

TEST_F(LayoutTest, SkipOnInputStopsAtTheRecordEnd)
{
    static const textio::Layout skip_then_text{"(10X,A3)"};
    give_input("abc\r\n");
    char text[3];
    textio::Statement s = textio::begin_read(in_unit, skip_then_text);
    s.get(std::span<char>{text});
    s.end();
    EXPECT_EQ(std::string(text, 3), "   ");
}

}  // namespace
