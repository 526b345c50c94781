// Run-time failure reports: every failure of the converter ends here, on one terminating path.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

namespace textio {

/// Run-time message numbers; each is also the code an open stores in its status variable.
enum Message : int {
    msg_not_open_for_read = 10000,
    msg_not_open_for_write = 10001,
    msg_buffer_allocation = 10004,
    msg_read_past_end = 10013,
    msg_bad_file_specification = 10014,
    msg_group_table_overflow = 10015,
    msg_illegal_numeric_character = 10016,
    msg_illegal_unit = 10029,
    msg_open_mismatch = 10030,
    msg_record_too_long = 10060,
    msg_memory_allocation = 10070,
};

/// The statement a report names.
enum class Op { open, close, read, write };

/// Form A: a run-time message of an input or output statement on `unit` (default_unit prints "*").
[[noreturn]] void fail_io(int message, Op op, int unit);

/// Form B: a system error (the platform's error number) of an input or output statement on `unit`.
[[noreturn]] void fail_system(int os_error, Op op, int unit);

/// Form C: an array allocation could not get its memory.
[[noreturn]] void fail_memory();

/// Form D: `subscript` lies outside `lower`:`upper` in dimension `dimension` of the array `name`.
[[noreturn]] void fail_subscript(std::string_view name, int dimension, std::int64_t lower, std::int64_t upper,
                                 std::int64_t subscript, std::source_location where);

/// The text of a run-time message number.
std::string_view message_text(int message);

/// The report text of a system error number.
std::string_view system_text(int os_error);

}  // namespace textio
