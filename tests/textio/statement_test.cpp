// The statement protocol: console units, private unit numbers, and statements of both styles on one unit.
#include "tests/textio/test_support.h"
#include "textio/layout.h"

namespace {

using textio_test::read_file;
using textio_test::write_file;

class StatementTest : public textio_test::TextioTest {};

TEST_F(StatementTest, ConsoleUnitsWriteToTheStandardStreams)
{
    ::testing::internal::CaptureStdout();
    textio::write(textio::default_unit, std::string_view{"to the console"}, 1);
    textio::write(6, 2.5f);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " to the console  1\r\n   2.50000\r\n");

    ::testing::internal::CaptureStderr();
    textio::write(0, std::string_view{"on stderr"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), " on stderr\r\n");
}

TEST_F(StatementTest, FileOnUnitSixTakesItsPlaceUntilClosed)
{
    textio::open(6, path("six.txt"), textio::Status::unknown);
    ::testing::internal::CaptureStdout();
    textio::write(6, 1);
    textio::write(textio::default_unit, 2);
    textio::close(6);
    textio::write(6, 3);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "   2\r\n   3\r\n");
    EXPECT_EQ(read_file(path("six.txt")), "   1\r\n");
}

TEST_F(StatementTest, PrivateUnitIsItsOwnConnection)
{
    const int log = textio::private_unit(99);
    textio::open(log, path("Debug.log"), textio::Status::unknown);
    textio::open(99, path("other.txt"), textio::Status::unknown);
    textio::write(log, std::string_view{"log"});
    textio::write(99, std::string_view{"other"});
    textio::close(99);
    textio::write(log, std::string_view{"still log"});
    textio::close(log);
    EXPECT_EQ(read_file(path("Debug.log")), " log\r\n still log\r\n");
    EXPECT_EQ(read_file(path("other.txt")), " other\r\n");
    EXPECT_EQ(textio::reported_unit(log), 99);
}

TEST_F(StatementTest, BothStylesInterleaveOnOneUnit)
{
    static const textio::Layout count{"(I5)"};
    static const textio::Layout pair{"(2f20.8)"};
    write_file(path("mixed.txt"), "    3\r\n 1.5 2.5\r\n          1.00000000          2.00000000\r\n");
    textio::open(10, path("mixed.txt"), textio::Status::old_file);
    std::int32_t n = 0;
    float a = 0.0f;
    float b = 0.0f;
    textio::Statement s = textio::begin_read(10, count);
    s.get(n);
    s.end();
    s = textio::begin_read(10);
    s.get(a);
    s.get(b);
    s.end();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 2.5f);
    // Fixed-layout fields read back what a fixed-layout statement wrote.
    static const textio::Layout read_pair{"(2F20.0)"};
    s = textio::begin_read(10, read_pair);
    s.get(a);
    s.get(b);
    s.end();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_TRUE(textio::end_of_file(10));
}

TEST_F(StatementTest, ManyRecordsReachTheFileWhole)
{
    static const textio::Layout pair{"(2f20.8)"};
    textio::open(15, path("many.txt"), textio::Status::unknown);
    for (int n = 0; n < 5000; ++n) {
        textio::write_layout(15, pair, static_cast<float>(n), 0.5f);
    }
    textio::close(15);
    const std::string bytes = read_file(path("many.txt"));
    ASSERT_EQ(bytes.size(), 5000u * 42u);
    EXPECT_EQ(bytes.substr(42 * 4999), "       4999.00000000          0.50000000\r\n");

    // Read back free-form: every value, then the end of the file.
    textio::open(16, path("many.txt"), textio::Status::old_file);
    float x = 0.0f;
    float y = 0.0f;
    int records = 0;
    while (!textio::end_of_file(16)) {
        textio::Statement s = textio::begin_read(16);
        s.get(x);
        s.get(y);
        s.end();
        ++records;
    }
    EXPECT_EQ(records, 5000);
    EXPECT_EQ(x, 4999.0f);
}

}  // namespace
