// Failure reports and stops, checked byte for byte on a real process (stderr, stdout, exit status, files), and
// the failure that arises while a failure closes the files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "tests/textio/test_support.h"
#include "textio/detail/connection.h"

namespace {

using textio_test::form_a;
using textio_test::read_file;
using textio_test::write_file;

struct ProbeCase {
    std::string name;
    std::string stdin_bytes;
    std::map<std::string, std::string> files_in;
    std::string stdout_bytes;  // "{LINE}" stands for the line the probe announces
    std::string stderr_bytes;
    int status;
    std::map<std::string, std::string> files_out;
};

class FailureTest : public textio_test::TextioTest {};

TEST_F(FailureTest, ReportsAndStopsOfARealRun)
{
    const std::string header = "? Run-Time Error\r\n";
    const std::string subscript_line = "? File failure_probe; Line {LINE}\n";
    const std::vector<ProbeCase> cases = {
        {"console_eof", "", {}, "", form_a("Attempt to read past end of file", "READ(UNIT=5"), 255, {}},
        {"console_eof", "no line end", {}, "", form_a("Attempt to read past end of file", "READ(UNIT=5"), 255, {}},
        {"default_eof", "", {}, "", form_a("Attempt to read past end of file", "READ(UNIT=*"), 255, {}},
        {"missing", "", {}, "",
         "? System Error:\r\n? The system cannot find the file specified.\r\n? OPEN(UNIT=4,...\n", 255, {}},
        {"memory", "", {}, "", header + "? Runtime memory allocation fails\r\n", 255, {}},
        {"subscript", "", {}, "   {LINE}\r\n",
         header + "? Subscript 9501 is out of range for dimension 1 for array \n? JUL with bounds 1:9500\n" +
             subscript_line,
         255, {}},
        {"big_subscript", "", {}, "   {LINE}\r\n",
         header + "? Subscript 1234567890 is out of range for dimension 1 for array \n? JUL with bounds 1:9500\n" +
             subscript_line,
         255, {}},
        {"unallocated", "", {}, "   {LINE}\r\n",
         header + "? Subscript 1 is out of range for dimension 1 for array \n? WTEMP with bounds 1:0\n" +
             subscript_line,
         255, {}},
        {"pending", "", {{"out.bnd", std::string(9000, 'o')}}, "",
         "? System Error:\r\n? The system cannot find the file specified.\r\n? OPEN(UNIT=3,...\n", 255,
         {{"Debug.log", " Reading File:\r\n"}, {"out.bnd", "   16\r\n"}}},
        {"illegal", "", {{"ctl.txt", "x\r\n"}}, "", form_a("Illegal character in numeric input", "READ(UNIT=10"),
         255, {}},
        {"stop_blank", "", {}, " done\r\n", "", 0, {{"out.txt", " done\r\n"}}},
        {"stop_text", "", {}, "", "Finished\r\n", 0, {}},
        {"unit5", "console one\nconsole two\n", {{"in.txt", "file one\r\nfile two\r\n"}},
         " file one            \r\n console one         \r\n file two            \r\n console two         \r\n", "",
         0, {}},
        {"prompt", "typed.txt\r\n", {}, " Enter a file name for unit 12\r\n", "", 0, {{"typed.txt", " x\r\n"}}},
    };
    for (const ProbeCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path dir = folder_ / row.name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        for (const auto& [name, bytes] : row.files_in) {
            write_file(dir / name, bytes);
        }
        write_file(dir / "stdin", row.stdin_bytes);
        const std::string command = "cd '" + dir.string() + "' && '" TEXTIO_FAILURE_PROBE "' " + row.name +
                                    " <stdin >stdout 2>stderr";
        const int wait_status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(wait_status));
        EXPECT_EQ(WEXITSTATUS(wait_status), row.status);

        const std::string out = read_file(dir / "stdout");
        std::string expected_out = row.stdout_bytes;
        std::string expected_err = row.stderr_bytes;
        if (const std::size_t at = expected_out.find("{LINE}"); at != std::string::npos) {
            // The announced line: a free-form record of one integer, "   " + digits + CR LF.
            const std::string line = out.size() > 5 ? out.substr(3, out.size() - 5) : "?";
            expected_out.replace(at, 6, line);
            expected_err.replace(expected_err.find("{LINE}"), 6, line);
        }
        EXPECT_EQ(out, expected_out);
        EXPECT_EQ(read_file(dir / "stderr"), expected_err);
        for (const auto& [name, bytes] : row.files_out) {
            EXPECT_EQ(read_file(dir / name), bytes) << name;
        }
    }
}

// Puts /dev/full behind the file connected to `unit`, so its pending output cannot be written at its close.
void make_unwritable(int unit)
{
    const int fd = textio::detail::connection_for_statement(unit, textio::Op::write).fd;
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ASSERT_GE(::dup2(full, fd), 0);
    ::close(full);
}

TEST_F(FailureTest, FailureWhileAFailureClosesTheFiles)
{
    // The boundary file's pending output cannot be written when the memory failure closes it: that failure's
    // report takes the place of the first, and the files after it are still closed with their output.
    textio::open(15, path("a.bnd"), textio::Status::unknown);
    textio::write(15, 1);
    make_unwritable(15);
    textio::open(11, path("a.flw"), textio::Status::unknown);
    textio::write(11, 2);
    auto [report, status] = run_ending([] { textio::fail_memory(); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, "? System Error:\r\n? There is not enough space on the disk.\r\n? CLOSE(UNIT=15,...\n");
    EXPECT_EQ(read_file(path("a.flw")), "   2\r\n");

    // A failure inside that one ends the run at once: no report, and the files after it are not closed.
    textio::open(15, path("b.bnd"), textio::Status::unknown);
    textio::write(15, 1);
    make_unwritable(15);
    textio::open(11, path("b.flw"), textio::Status::unknown);
    textio::write(11, 2);
    make_unwritable(11);
    textio::open(12, path("b.prj"), textio::Status::unknown);
    textio::write(12, 3);
    std::tie(report, status) = run_ending([] { textio::fail_memory(); });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, "");
    EXPECT_EQ(read_file(path("b.prj")), "");

    // The next run starts without a failure under way: its report is its own.
    std::tie(report, status) = run_ending([] { textio::fail_memory(); });
    EXPECT_EQ(report, "? Run-Time Error\r\n? Runtime memory allocation fails\r\n");
}

// The texts of the messages and system errors that no run of the tests above reaches.
TEST_F(FailureTest, MessageAndSystemTextsNoRunReaches)
{
    EXPECT_EQ(textio::message_text(textio::msg_buffer_allocation), "Buffer allocation failed");
    EXPECT_EQ(textio::message_text(textio::msg_record_too_long),
              "Attempt to write a record longer than specified record length");
    EXPECT_EQ(textio::message_text(1), "Unknown run-time error");
    EXPECT_EQ(textio::system_text(EACCES), "Access Denied.");
    EXPECT_EQ(textio::system_text(EBUSY),
              "The process cannot access the file because it is being used by another process.");
    EXPECT_EQ(textio::system_text(EIO), std::string_view{std::strerror(EIO)});  // the platform's own text
}

}  // namespace
