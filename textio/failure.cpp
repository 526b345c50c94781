// The run-time failure reports and the message table.
#include "textio/failure.h"

#include <cstring>

#include "textio/detail/connection.h"
#include "textio/detail/digits.h"
#include "textio/detail/platform.h"
#include "textio/unit.h"

namespace textio {

namespace {

constexpr std::string_view header_line = "? Run-Time Error\r\n";

// How many failures are under way: a second one may arise while the first closes the files (its report
// then replaces the first); a third ends the run at once.
int failures_under_way = 0;

struct MessageEntry {
    int number;
    std::string_view text;
};

constexpr MessageEntry messages[] = {
    {msg_not_open_for_read, "File not open for read"},
    {msg_not_open_for_write, "File not open for write"},
    {msg_buffer_allocation, "Buffer allocation failed"},
    {msg_read_past_end, "Attempt to read past end of file"},
    {msg_bad_file_specification, "Bad file specification"},
    {msg_group_table_overflow, "Format group table overflow"},
    {msg_illegal_numeric_character, "Illegal character in numeric input"},
    {msg_illegal_unit, "Unconnected or illegal unit specified"},
    {msg_open_mismatch, "Specifications in OPEN statement must match currently open file"},
    {msg_record_too_long, "Attempt to write a record longer than specified record length"},
    {msg_memory_allocation, "Runtime memory allocation fails"},
};

// The report's lines, built in a fixed buffer so that a report needs no memory.
class ReportText {
public:
    void add(std::string_view text)
    {
        const std::size_t n = text.size() < sizeof bytes_ - used_ ? text.size() : sizeof bytes_ - used_;
        std::memcpy(bytes_ + used_, text.data(), n);
        used_ += n;
    }
    void add_number(std::int64_t value)
    {
        char digits[20];
        add({digits, integer_text(value, digits)});
    }
    void add_statement(Op op, int unit)
    {
        static constexpr std::string_view names[] = {"? OPEN(UNIT=", "? CLOSE(UNIT=", "? READ(UNIT=", "? WRITE(UNIT="};
        add(names[static_cast<int>(op)]);
        if (unit == default_unit) {
            add("*");
        } else {
            add_number(reported_unit(unit));
        }
        add(",...\n");
    }
    void write() const { platform::write_all(platform::stderr_fd, bytes_, used_); }

private:
    char bytes_[2048];
    std::size_t used_ = 0;
};

// Ends a failed run with status -1. No failure is under way any more: a process whose exit hook takes
// over (tests, fuzzing) starts its next run afresh.
[[noreturn]] void end_failed_run()
{
    failures_under_way = 0;
    detail::end_process(-1);
}

// Prints the report's lines and ends the run; the files are already closed.
[[noreturn]] void report(const ReportText& text)
{
    text.write();
    end_failed_run();
}

// Every failure starts here by closing every file with its pending output written; a failure inside a
// failure's own closing ends the run without more ado.
void begin_failure()
{
    ++failures_under_way;
    if (failures_under_way > 2) {
        end_failed_run();
    }
    close_all();
}

}  // namespace

std::string_view message_text(int message)
{
    for (const MessageEntry& entry : messages) {
        if (entry.number == message) {
            return entry.text;
        }
    }
    return "Unknown run-time error";
}

std::string_view system_text(int os_error)
{
    return platform::error_text(os_error);
}

void fail_io(int message, Op op, int unit)
{
    begin_failure();
    ReportText text;
    text.add(header_line);
    text.add("? ");
    text.add(message_text(message));
    text.add("\r\n");
    text.add_statement(op, unit);
    report(text);
}

void fail_system(int os_error, Op op, int unit)
{
    begin_failure();
    ReportText text;
    text.add("? System Error:\r\n");
    text.add("? ");
    text.add(system_text(os_error));
    text.add("\r\n");
    text.add_statement(op, unit);
    report(text);
}

void fail_memory()
{
    begin_failure();
    ReportText text;
    text.add(header_line);
    text.add("? ");
    text.add(message_text(msg_memory_allocation));
    text.add("\r\n");
    report(text);
}

void fail_subscript(std::string_view name, int dimension, std::int64_t lower, std::int64_t upper,
                    std::int64_t subscript, std::source_location where)
{
    begin_failure();
    ReportText text;
    text.add(header_line);
    text.add("? Subscript ");
    text.add_number(subscript);
    text.add(" is out of range for dimension ");
    text.add_number(dimension);
    text.add(" for array \n");
    text.add("? ");
    for (const char ch : name) {
        const char upper_ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        text.add(std::string_view{&upper_ch, 1});
    }
    text.add(" with bounds ");
    text.add_number(lower);
    text.add(":");
    text.add_number(upper);
    text.add("\n");

    // The source's name without its folders and extension.
    std::string_view file = where.file_name();
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos) {
        file = file.substr(0, dot);
    }
    text.add("? File ");
    text.add(file);
    text.add("; Line ");
    text.add_number(where.line());
    text.add("\n");
    report(text);
}

}  // namespace textio
