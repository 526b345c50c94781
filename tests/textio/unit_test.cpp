// Units and files: record reading, TAB width, the end-of-file test, opening rules and the cut of a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "tests/textio/test_support.h"
#include "textio/detail/connection.h"
#include "textio/fixed_text.h"
#include "textio/layout.h"

namespace {

using textio_test::form_a;
using textio_test::read_file;
using textio_test::write_file;

class UnitTest : public textio_test::TextioTest {};

constexpr int data_unit = 20;

std::string read_raw_record(int unit)
{
    textio::detail::Connection& c = textio::detail::connection_for_statement(unit, textio::Op::read);
    const char* text = nullptr;
    std::size_t size = 0;
    textio::detail::read_record(c, unit, text, size);
    return {text, size};
}

struct RecordCase {
    std::string bytes;
    const char* tabsize;  // nullptr: unset
    std::vector<std::string> records;
    bool end_after;  // the end-of-file test after the records
};

TEST_F(UnitTest, RecordsAreTakenFromTheFileByTheLineRules)
{
    const std::string long_line(20000, 'a');
    const std::string near_block_end(8190, 'a');
    const std::vector<RecordCase> cases = {
        {"a\tb\r\n", nullptr, {"a       b"}, true},
        {"12345678\tx\n", nullptr, {"12345678        x"}, true},
        {"a\tb\n", "4", {"a   b"}, true},
        {"a\tb\n", "0", {"a\tb"}, true},
        {"ab\rcd\n", nullptr, {"abcd"}, true},
        {"1 2\r\n3 4", nullptr, {"1 2", "3 4"}, true},
        {"1 2\r\n3 4\r\n\r\n", nullptr, {"1 2", "3 4"}, false},
        {"\n\n", nullptr, {"", ""}, true},
        {"x", nullptr, {"x"}, true},
        {std::string{"a\0b\n", 4}, nullptr, {std::string{"a\0b", 3}}, true},
        {long_line + "\r\n" + "end\n", nullptr, {long_line, "end"}, true},
        {near_block_end + "\tb\r\nnext", nullptr, {near_block_end + "  b", "next"}, true},
    };
    for (const RecordCase& row : cases) {
        SCOPED_TRACE(row.bytes.substr(0, 40));
        if (row.tabsize != nullptr) {
            setenv("TABSIZE", row.tabsize, 1);
        } else {
            unsetenv("TABSIZE");
        }
        textio::detail::forget_tab_width();
        write_file(path("records.txt"), row.bytes);
        textio::open(data_unit, path("records.txt"), textio::Status::old_file);
        for (const std::string& expected : row.records) {
            EXPECT_EQ(read_raw_record(data_unit), expected);
        }
        EXPECT_EQ(textio::end_of_file(data_unit), row.end_after);
        // A read statement with a target passes over blank lines and then finds the end of the file.
        const auto [report, status] = run_ending([] {
            std::int32_t target = 0;
            textio::Statement s = textio::begin_read(data_unit);
            s.get(target);
        });
        EXPECT_EQ(status, 255);
        EXPECT_EQ(report, form_a("Attempt to read past end of file", "READ(UNIT=20"));
        textio::close(data_unit);
    }
    unsetenv("TABSIZE");
    textio::detail::forget_tab_width();
}

TEST_F(UnitTest, TabWidthFromTheEnvironmentValue)
{
    const struct {
        const char* value;
        int width;
    } cases[] = {
        {nullptr, 8}, {"", 8},   {"4", 4},    {"0", 0},   {"12abc", 12}, {"-3", 8},
        {"+5", 5},    {"abc", 0}, {"-0", 0}, {"0000000000000000007", 7}, {"00000000000000000007", 8},
        {"1234567890123456789012345", 8},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(textio::detail::tab_width_from(row.value), row.width) << (row.value ? row.value : "unset");
    }
}

TEST_F(UnitTest, EndOfFileTestOnAnEmptyFileAndAfterTheLastRecord)
{
    write_file(path("empty.txt"), "");
    textio::open(data_unit, path("empty.txt"), textio::Status::old_file);
    EXPECT_TRUE(textio::end_of_file(data_unit));
    textio::close(data_unit);

    write_file(path("one.txt"), "1\r\n");
    textio::open(data_unit, path("one.txt"), textio::Status::old_file);
    EXPECT_FALSE(textio::end_of_file(data_unit));
    read_raw_record(data_unit);
    EXPECT_TRUE(textio::end_of_file(data_unit));
}

TEST_F(UnitTest, EndOfFileTestOnAnUnconnectedUnitFails)
{
    const auto [report, status] = run_ending([] { textio::end_of_file(31); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, form_a("Unconnected or illegal unit specified", "READ(UNIT=31"));
}

TEST_F(UnitTest, ExistingFileEndsWithWhatWasWritten)
{
    static const textio::Layout three{"(A3)"};
    write_file(path("old.txt"), std::string(10000, 'z'));
    textio::open(11, path("old.txt"), textio::Status::unknown);
    textio::write_layout(11, three, std::string_view{"abc"});
    textio::close(11);
    EXPECT_EQ(read_file(path("old.txt")), "abc\r\n");

    // The same through close all, as a stop does.
    write_file(path("old.txt"), std::string(10000, 'z'));
    textio::open(11, path("old.txt"), textio::Status::unknown);
    textio::write_layout(11, three, std::string_view{"abc"});
    textio::close_all();
    EXPECT_EQ(read_file(path("old.txt")), "abc\r\n");
}

TEST_F(UnitTest, FileOpenedAndNeverWrittenKeepsItsContent)
{
    const std::string old_content(10000, 'z');
    write_file(path("log.txt"), old_content);
    textio::open(99, path("log.txt"), textio::Status::unknown);
    textio::close(99);
    EXPECT_EQ(read_file(path("log.txt")), old_content);

    textio::open(99, path("log.txt"), textio::Status::unknown);
    textio::close_all();
    EXPECT_EQ(read_file(path("log.txt")), old_content);
}

TEST_F(UnitTest, UnknownCreatesAMissingFileEmpty)
{
    textio::open(12, path("new.txt"), textio::Status::unknown);
    EXPECT_TRUE(std::filesystem::exists(path("new.txt")));
    textio::close(12);
    EXPECT_EQ(read_file(path("new.txt")), "");
}

TEST_F(UnitTest, CutHappensAtTheFirstBlockWrite)
{
    static const textio::Layout line{"(A98)"};
    write_file(path("big.txt"), std::string(30000, 'z'));
    textio::open(15, path("big.txt"), textio::Status::unknown);
    const std::string text(98, 'q');
    // 81 records of 100 bytes stay in the block; the 82nd fills it, so it is written and the file cut.
    for (int n = 0; n < 81; ++n) {
        textio::write_layout(15, line, std::string_view{text});
    }
    EXPECT_EQ(std::filesystem::file_size(path("big.txt")), 30000u);
    textio::write_layout(15, line, std::string_view{text});
    EXPECT_EQ(std::filesystem::file_size(path("big.txt")), 8192u);
    textio::close(15);
    std::string expected;
    for (int n = 0; n < 82; ++n) {
        expected += text + "\r\n";
    }
    EXPECT_EQ(read_file(path("big.txt")), expected);
}

TEST_F(UnitTest, FilesAreClosedInConnectOrderWithTheirPendingOutput)
{
    textio::open(15, path("a.txt"), textio::Status::unknown);
    textio::open(11, path("b.txt"), textio::Status::unknown);
    textio::write(15, std::string_view{"first"});
    textio::write(11, 7);
    textio::close_all();
    EXPECT_EQ(read_file(path("a.txt")), " first\r\n");
    EXPECT_EQ(read_file(path("b.txt")), "   7\r\n");
    // The numbers are free again: closing them does nothing.
    textio::close(15);
    textio::close(15);
    textio::close(42);
}

TEST_F(UnitTest, RecordUnderConstructionIsLostButEarlierRecordsOfTheStatementStay)
{
    static const textio::Layout two_records{"(I5,/,I5)"};
    textio::open(15, path("part.txt"), textio::Status::unknown);
    textio::write(15, 1);
    const auto [report, status] = run_ending([] {
        textio::Statement s = textio::begin_write(15, two_records);
        s.put(2);
        s.put(3);
        textio::fail_memory();
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, "? Run-Time Error\r\n? Runtime memory allocation fails\r\n");
    EXPECT_EQ(read_file(path("part.txt")), "   1\r\n    2\r\n");

    // A free-form record under construction is lost as well.
    textio::open(15, path("free.txt"), textio::Status::unknown);
    run_ending([] {
        textio::Statement s = textio::begin_write(15);
        s.put(std::string_view{"never"});
        textio::fail_memory();
    });
    EXPECT_EQ(read_file(path("free.txt")), "");
}

TEST_F(UnitTest, ReopenWithTheSameNameAndStatusChangesNothing)
{
    write_file(path("ctl.txt"), "one\r\ntwo\r\n");
    textio::open(10, path("ctl.txt"), textio::Status::old_file);
    EXPECT_EQ(read_raw_record(10), "one");
    textio::open(10, "  " + path("ctl.txt") + std::string{"\0   ", 4}, textio::Status::old_file);
    EXPECT_EQ(read_raw_record(10), "two");

    const auto [report, status] = run_ending([this] { textio::open(10, path("ctl.txt"), textio::Status::unknown); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, form_a("Specifications in OPEN statement must match currently open file", "OPEN(UNIT=10"));
}

TEST_F(UnitTest, ReopenWithAnotherNameClosesTheFirstFile)
{
    write_file(path("second.txt"), "second\n");
    textio::open(10, path("first.txt"), textio::Status::unknown);
    textio::write(10, std::string_view{"kept"});
    textio::open(10, path("second.txt"), textio::Status::old_file);
    EXPECT_EQ(read_file(path("first.txt")), " kept\r\n");
    EXPECT_EQ(read_raw_record(10), "second");
}

TEST_F(UnitTest, StatusVariableReceivesTheCodeAndTheUnitStaysUnconnected)
{
    std::int32_t iostat = -1;
    textio::open(10, path("missing.txt"), textio::Status::old_file, iostat);
    EXPECT_EQ(iostat, 2);
    EXPECT_FALSE(std::filesystem::exists(path("missing.txt")));
    EXPECT_EQ(run_ending([] { textio::end_of_file(10); }).second, 255);

    textio::open(10, "    ", textio::Status::unknown, iostat);
    EXPECT_EQ(iostat, textio::msg_bad_file_specification);

    write_file(path("there.txt"), "x\n");
    textio::open(10, path("there.txt"), textio::Status::old_file, iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_FALSE(textio::end_of_file(10));
}

TEST_F(UnitTest, RefusedOpensReportTheSystemText)
{
    const struct {
        std::string name;
        textio::Status status;
        std::string text;
    } cases[] = {
        {path("missing.OUT"), textio::Status::old_file, "The system cannot find the file specified."},
        {path("no_folder/x.OUT"), textio::Status::old_file, "The system cannot find the path specified."},
        {path("no_folder/x.OUT"), textio::Status::unknown, "The system cannot find the path specified."},
        {folder_.string(), textio::Status::old_file, "Access Denied."},
        {path(std::string(300, 'n')), textio::Status::unknown, "The file name or extension is too long."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name.substr(0, 60));
        const auto [report, status] = run_ending([&] { textio::open(4, row.name, row.status); });
        EXPECT_EQ(status, 255);
        EXPECT_EQ(report, "? System Error:\r\n? " + row.text + "\r\n? OPEN(UNIT=4,...\n");
    }
    const auto [report, status] = run_ending([] { textio::open(3, "     ", textio::Status::unknown); });
    EXPECT_EQ(report, form_a("Bad file specification", "OPEN(UNIT=3"));
}

TEST_F(UnitTest, ReadOnlyFileOpensButRefusesWrites)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "file modes do not bind the superuser";
    }
    write_file(path("ro.txt"), "old\n");
    chmod(path("ro.txt").c_str(), 0444);
    textio::open(11, path("ro.txt"), textio::Status::unknown);
    const auto [report, status] = run_ending([] { textio::write(11, 1); });
    EXPECT_EQ(report, form_a("File not open for write", "WRITE(UNIT=11"));
    EXPECT_EQ(read_file(path("ro.txt")), "old\n");
}

TEST_F(UnitTest, UnconnectedUnitIsConnectedToAFileNamedAfterIt)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    textio::write(33, 5);
    textio::close(33);
    const auto [report, status] = run_ending([] {
        textio::Statement s = textio::begin_read(textio::private_unit(34));
        s.end();
    });
    std::filesystem::current_path(before);
    EXPECT_EQ(read_file(path("fort.33")), "   5\r\n");
    EXPECT_TRUE(std::filesystem::exists(path("fort.34")));
    EXPECT_EQ(report, form_a("Attempt to read past end of file", "READ(UNIT=34"));
}

TEST_F(UnitTest, IllegalUnitsAndDirections)
{
    EXPECT_EQ(run_ending([] { textio::write(-7, 1); }).first,
              form_a("Unconnected or illegal unit specified", "WRITE(UNIT=-7"));
    EXPECT_EQ(run_ending([] { textio::close(textio::default_unit); }).first,
              form_a("Unconnected or illegal unit specified", "CLOSE(UNIT=*"));
    EXPECT_EQ(run_ending([] { textio::write(5, 1); }).first, form_a("File not open for write", "WRITE(UNIT=5"));
    EXPECT_EQ(run_ending([] { textio::begin_read(6); }).first, form_a("File not open for read", "READ(UNIT=6"));
}

TEST_F(UnitTest, RecordsOnACharacterDeviceAreWrittenAtOnce)
{
    // /dev/full refuses every write: the record is written, and refused, at the end of its statement.
    textio::open(7, "/dev/full", textio::Status::unknown);
    const auto [report, status] = run_ending([] { textio::write(7, std::string_view{"x"}); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, "? System Error:\r\n? There is not enough space on the disk.\r\n? WRITE(UNIT=7,...\n");
}

}  // namespace
