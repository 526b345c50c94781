// Units and their files: connecting, disconnecting, the end-of-file test and the end of a run.
#pragma once

#include <cstdint>
#include <string_view>

namespace textio {

/// The default unit: console input in a read statement, console output in a write statement.
inline constexpr int default_unit = -1;

/// The console streams answer to these numbers while no file is connected to them.
inline constexpr int console_input_unit = 5;   ///< standard input
inline constexpr int console_output_unit = 6;  ///< standard output
inline constexpr int console_error_unit = 0;   ///< standard error

/// A unit number of the program's own that no number read from input can name; reports print it as `n`.
constexpr int private_unit(int n)
{
    return n | (1 << 30);
}

/// The number a failure report prints for `unit`.
constexpr int reported_unit(int unit)
{
    return unit < 0 ? unit : unit & ~(1 << 30);
}

/// How an open treats the file: it must exist, or it is created empty when missing.
enum class Status { old_file, unknown };

/// Connects `unit` to the named file; a refusal ends the run with a failure report.
void open(int unit, std::string_view name, Status status);

/// Connects `unit` like open(), but stores 0 or a positive failure code in `iostat` instead of failing.
void open(int unit, std::string_view name, Status status, std::int32_t& iostat);

/// True when the names `a` and `b`, each taken as open() takes a name (from its first non-blank character
/// up to its NUL or its trailing blanks), reach one file; an empty name reaches none.
bool same_file(std::string_view a, std::string_view b);

/// Writes pending output and disconnects `unit`; does nothing when no file is connected to it.
void close(int unit);

/// Writes pending output and closes every file, in the order the connections were made.
void close_all();

/// Closes everything and ends the process with exit status 0, printing `text` unless it is one blank.
[[noreturn]] void stop(std::string_view text = " ");

/// Closes everything like stop() and ends the process with `status`, printing nothing.
[[noreturn]] void stop_with_status(int status);

/// Replaces the process exit at the end of a report or stop (tests and fuzzing observe it; it must not return
/// normally, e.g. it throws). nullptr restores the real exit.
void set_exit_hook(void (*hook)(int status));

/// True when the file connected to `unit` has no more bytes to read (bytes consumed against file size).
bool end_of_file(int unit);

namespace detail {
/// Makes the next connection set-up read the TAB width from the environment again (tests and fuzzing).
void forget_tab_width();
/// Drops the console streams with their blocks and end-of-file marks; the next use sets them up anew, so a
/// process that runs the program more than once starts each run on fresh console streams (fuzzing).
void forget_console_streams();
}  // namespace detail

}  // namespace textio
