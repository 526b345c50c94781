// Internal to the text layer: connections of unit numbers, the state of the statement that runs on each,
// record reading and writing, and the item calls of both record styles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/failure.h"
#include "textio/layout.h"
#include "textio/statement.h"
#include "textio/unit.h"

namespace textio::detail {

/// Block size of a disk file, and the step in which record buffers grow.
inline constexpr std::size_t disk_block_size = 8192;
/// Block size of the console and other character devices.
inline constexpr std::size_t console_block_size = 256;
/// Deepest group nesting a layout walk can hold.
inline constexpr int max_group_depth = 20;

/// A byte buffer that grows in steps of 8192 bytes, never shrinks and is reused by every statement.
class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer();

    /// Makes room for `size` bytes; no memory ends the run with "Buffer allocation failed" on `unit`.
    char* reserve(std::size_t size, Op op, int unit);
    char* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

private:
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

/// An open group of a layout walk: its opening item and the passes left.
struct OpenGroup {
    int open;
    int count;
};

struct Connection;

/// Everything one statement needs; it lives in its connection, so a statement allocates nothing.
struct StatementState {
    Connection* connection = nullptr;
    int unit = 0;                    ///< as the statement named it (default_unit reports as "*")
    Op op = Op::write;               ///< Op::read or Op::write
    const Layout* layout = nullptr;  ///< nullptr: free-form

    // Output record under construction: bytes [0, length), next byte at column (column >= length).
    Buffer record;
    std::size_t column = 0;
    std::size_t length = 0;
    bool previous_number = false;  ///< free-form output: the last item was a number

    // Input record: a view into the block or the connection's line buffer, and the next character.
    const char* text = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;

    // Free-form input scan.
    int repeats_left = 0;
    const char* value = nullptr;
    std::size_t value_size = 0;
    bool value_null = false;
    bool ended_at_record_end = false;
    Buffer quoted;  ///< a quoted value, assembled (doubled quotes, several records)

    // Fixed-layout input.
    Buffer field;  ///< a number field without its blanks, with room for an implied point

    // Layout walk.
    int item = 0;                          ///< next item to look at
    int item_repeats = 0;                  ///< repeats left of `data_item`
    const LayoutItem* data_item = nullptr;
    OpenGroup groups[max_group_depth] = {};
    int depth = 0;

    /// Clears all of the above for a new statement.
    void reset(Connection* owner, int statement_unit, Op statement_op, const Layout* statement_layout);

    /// Output: a pointer where `n` bytes go at the current column (a gap left by a skip becomes blanks).
    char* reserve_at_column(std::size_t n);
    /// Output: `n` bytes were written at the current column.
    void advance(std::size_t n)
    {
        column += n;
        length = column;
    }
    /// Output: appends `n` bytes at the current column.
    void append(const char* bytes, std::size_t n);
    /// Output: the record is finished and handed to its file; a new one begins at column 1.
    void finish_record();
    /// Input: reads the next record of the connection; the position is 0 again.
    void next_record();
};

/// A unit connected to a file or a console stream.
struct Connection {
    int unit = 0;
    std::string name;  ///< the name as the platform sees it
    Status status = Status::unknown;
    int fd = -1;
    bool console = false;  ///< a console stream: needs no open, never closed
    bool may_read = true;
    bool may_write = true;
    bool disk = false;  ///< disk file (else character device: flushed per record, never cut)
    std::size_t block_size = console_block_size;

    Buffer out;
    std::size_t out_used = 0;

    Buffer in;
    std::size_t in_pos = 0;
    std::size_t in_used = 0;
    std::int64_t consumed = 0;  ///< bytes taken from the file, CR and LF included

    bool cut_pending = false;
    bool missing_final_line_end = false;
    bool end_of_file_reached = false;
    int tab_width = 8;

    Buffer line;  ///< an input record that needed assembling (CR, TAB, or across blocks)
    std::size_t line_size = 0;

    StatementState statement;
};

/// The connection a read or write statement on `unit` works on (implicitly connected when needed).
Connection& connection_for_statement(int unit, Op op);

/// Hands a finished output record to the connection: CR LF appended, blocks written as they fill.
void write_record(Connection& c, const char* bytes, std::size_t size, int unit);

/// Reads the next input record of the connection into `text`/`size` (valid until the next read).
void read_record(Connection& c, int unit, const char*& text, std::size_t& size);

/// The TAB width a value of the environment variable gives (nullptr: unset).
int tab_width_from(const char* value);

/// Ends the process with `status` through the exit hook, if one is set.
[[noreturn]] void end_process(int status);

// Free-form items.
void free_put_integer(StatementState& s, std::int32_t value);
void free_put_real(StatementState& s, float value);
void free_put_text(StatementState& s, std::string_view text);
void free_get_integer(StatementState& s, std::int32_t& target);
void free_get_real(StatementState& s, float& target);
void free_get_text(StatementState& s, std::span<char> target);

// Fixed-layout items.
void layout_begin(StatementState& s);
void layout_put_integer(StatementState& s, std::int32_t value);
void layout_put_real(StatementState& s, float value);
void layout_put_text(StatementState& s, std::string_view text);
void layout_get_integer(StatementState& s, std::int32_t& target);
void layout_get_real(StatementState& s, float& target);
void layout_get_text(StatementState& s, std::span<char> target);
void layout_end_write(StatementState& s);

}  // namespace textio::detail
