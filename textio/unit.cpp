// Unit numbers and their connections: open, close, record writing and reading, the end-of-file test.
#include "textio/unit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "textio/detail/connection.h"
#include "textio/detail/digits.h"
#include "textio/detail/platform.h"

namespace textio {

namespace detail {

namespace {

// Longest file name taken from the console when a name is asked for.
constexpr std::size_t max_typed_name = 260;

struct Registry {
    std::vector<Connection*> connections;  // in the order they were made
    Connection* console_in = nullptr;
    Connection* console_out = nullptr;
    Connection* console_err = nullptr;
    int tab_width = -1;  // -1: not yet read
    Connection* last_found = nullptr;  // the connection find() returned last, while it is open
};

// Never destroyed: a report or stop may run while static objects are being torn down.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

int tab_width()
{
    Registry& r = registry();
    if (r.tab_width < 0) {
        r.tab_width = tab_width_from(platform::environment("TABSIZE"));
    }
    return r.tab_width;
}

Connection* console_stream(Connection*& slot, int unit, int fd, bool reads)
{
    if (slot == nullptr) {
        slot = new Connection;
        slot->unit = unit;
        slot->fd = fd;
        slot->console = true;
        slot->may_read = reads;
        slot->may_write = !reads;
        slot->disk = false;
        slot->block_size = console_block_size;
        slot->tab_width = tab_width();
    }
    return slot;
}

Connection* find(int unit)
{
    // Statements come in long runs on one unit, so the last connection found is asked first.
    Registry& r = registry();
    if (r.last_found != nullptr && r.last_found->unit == unit) {
        return r.last_found;
    }
    for (Connection* c : r.connections) {
        if (c->unit == unit) {
            r.last_found = c;
            return c;
        }
    }
    return nullptr;
}

// The console stream that answers to a console number while no file is connected to that number.
Connection* console_for_number(int unit)
{
    Registry& r = registry();
    switch (unit) {
    case console_input_unit:
        return console_stream(r.console_in, unit, platform::stdin_fd, true);
    case console_output_unit:
        return console_stream(r.console_out, unit, platform::stdout_fd, false);
    case console_error_unit:
        return console_stream(r.console_err, unit, platform::stderr_fd, false);
    default:
        return nullptr;
    }
}

// Writes the output block; on a disk file whose cut is pending, the file then ends where the writing ends.
int flush_block(Connection& c)
{
    if (c.out_used == 0) {
        return 0;
    }
    const std::size_t used = c.out_used;
    c.out_used = 0;
    int error = platform::write_all(c.fd, c.out.data(), used);
    if (error != 0) {
        return error;
    }
    if (c.cut_pending) {
        c.cut_pending = false;
        const std::int64_t end = platform::position(c.fd);
        if (end >= 0) {
            error = platform::cut_at(c.fd, end);
        }
    }
    return error;
}

// Writes pending output, closes the file and frees the connection; returns the first platform error.
int shut(Connection* c)
{
    int error = flush_block(*c);
    const int close_error = platform::close_file(c->fd);
    if (error == 0) {
        error = close_error;
    }
    if (registry().last_found == c) {
        registry().last_found = nullptr;
    }
    delete c;
    return error;
}

void remove_from_list(Connection* c)
{
    auto& list = registry().connections;
    list.erase(std::find(list.begin(), list.end(), c));
}

// The name rules: leading blanks skipped, the name ends at its first NUL, trailing blanks removed.
std::string_view clean_name(std::string_view name)
{
    std::size_t first = 0;
    while (first < name.size() && name[first] == ' ') {
        ++first;
    }
    name.remove_prefix(first);
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    return name;
}

// An empty name stored trim + NUL: the name is asked for on the console, one line of at most 260 bytes.
std::string ask_for_name(int unit)
{
    static const char prompt[] = " Enter a file name for unit ";
    char line[sizeof prompt + 16];
    std::memcpy(line, prompt, sizeof prompt - 1);
    const std::size_t n = integer_text(reported_unit(unit), line + sizeof prompt - 1);
    Connection& out = *console_for_number(console_output_unit);
    write_record(out, line, sizeof prompt - 1 + n, unit);

    Connection& in = *console_for_number(console_input_unit);
    const char* text = nullptr;
    std::size_t size = 0;
    read_record(in, console_input_unit, text, size);
    return std::string{text, std::min(size, max_typed_name)};
}

// Opens and sets up a connection; returns 0 or the code of the failure (not yet reported).
int connect(int unit, std::string_view given_name, Status status, int& os_error)
{
    os_error = 0;
    std::string typed;
    std::size_t first = 0;
    while (first < given_name.size() && given_name[first] == ' ') {
        ++first;
    }
    if (first < given_name.size() && given_name[first] == '\0') {
        typed = ask_for_name(unit);
        given_name = typed;
    }
    const std::string_view name = clean_name(given_name);
    if (name.empty()) {
        return msg_bad_file_specification;
    }

    if (Connection* existing = find(unit)) {
        if (existing->name == name) {
            return existing->status == status ? 0 : msg_open_mismatch;
        }
        remove_from_list(existing);
        if (const int error = shut(existing); error != 0) {
            fail_system(error, Op::close, unit);
        }
    }

    const std::string path{name};
    const platform::OpenResult opened = platform::open_file(path.c_str(), status == Status::unknown);
    if (opened.fd < 0) {
        os_error = opened.error;
        return opened.error;
    }
    platform::FileInfo info{};
    if (int error = 0; !platform::file_info(opened.fd, info, error)) {
        platform::close_file(opened.fd);
        os_error = error;
        return error;
    }

    auto* c = new Connection;
    c->unit = unit;
    c->name = path;
    c->status = status;
    c->fd = opened.fd;
    c->may_read = true;
    c->may_write = !opened.read_only;
    c->disk = info.regular;
    c->block_size = info.regular ? disk_block_size : console_block_size;
    c->cut_pending = info.regular;
    if (info.regular && info.size > 0) {
        char last = '\n';
        c->missing_final_line_end = platform::read_byte_at(opened.fd, info.size - 1, last) && last != '\n';
    }
    c->tab_width = tab_width();
    registry().connections.push_back(c);
    return 0;
}

// Appends record bytes with CR dropped and TAB expanded to the connection's line buffer; the bytes between
// them are copied as whole runs.
void append_to_line(Connection& c, const char* bytes, std::size_t n, int unit)
{
    const bool expand_tabs = c.tab_width != 0;
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i;
        while (end < n && bytes[end] != '\r' && !(bytes[end] == '\t' && expand_tabs)) {
            ++end;
        }
        if (end > i) {
            char* p = c.line.reserve(c.line_size + (end - i), Op::read, unit);
            std::memcpy(p + c.line_size, bytes + i, end - i);
            c.line_size += end - i;
        }
        if (end == n) {
            return;
        }
        if (bytes[end] == '\t') {
            const std::size_t t = static_cast<std::size_t>(c.tab_width);
            const std::size_t blanks = t - c.line_size % t;
            char* p = c.line.reserve(c.line_size + blanks, Op::read, unit);
            std::memset(p + c.line_size, ' ', blanks);
            c.line_size += blanks;
        }
        i = end + 1;
    }
}

bool plain_bytes(const char* bytes, std::size_t n)
{
    return std::memchr(bytes, '\r', n) == nullptr && std::memchr(bytes, '\t', n) == nullptr;
}

}  // namespace

Buffer::~Buffer()
{
    std::free(data_);
}

char* Buffer::reserve(std::size_t size, Op op, int unit)
{
    if (size <= capacity_) {
        return data_;
    }
    const std::size_t grown = (size + disk_block_size - 1) / disk_block_size * disk_block_size;
    void* p = std::realloc(data_, grown);
    if (p == nullptr) {
        fail_io(msg_buffer_allocation, op, unit);
    }
    data_ = static_cast<char*>(p);
    capacity_ = grown;
    return data_;
}

int tab_width_from(const char* value)
{
    if (value == nullptr) {
        return 8;
    }
    const std::size_t n = std::strlen(value);
    if (n == 0 || n >= 20) {
        return 8;
    }
    const std::int32_t width = text_to_integer({value, n});
    return width < 0 ? 8 : width;
}

void forget_tab_width()
{
    registry().tab_width = -1;
}

void forget_console_streams()
{
    Registry& r = registry();
    for (Connection** slot : {&r.console_in, &r.console_out, &r.console_err}) {
        delete *slot;
        *slot = nullptr;
    }
}

Connection& connection_for_statement(int unit, Op op)
{
    Connection* c = nullptr;
    if (unit == default_unit) {
        c = console_for_number(op == Op::read ? console_input_unit : console_output_unit);
    } else if (unit < 0) {
        fail_io(msg_illegal_unit, op, unit);
    } else {
        c = find(unit);
        if (c == nullptr) {
            c = console_for_number(unit);
        }
        if (c == nullptr) {
            // An unconnected number: a file named after it, opened as with status "UNKNOWN".
            char name[24] = "fort.";
            const std::size_t n = integer_text(reported_unit(unit), name + 5);
            int os_error = 0;
            const int code = connect(unit, std::string_view{name, 5 + n}, Status::unknown, os_error);
            if (code != 0) {
                if (os_error != 0) {
                    fail_system(os_error, op, unit);
                }
                fail_io(code, op, unit);
            }
            c = find(unit);
        }
    }
    if (op == Op::write && !c->may_write) {
        fail_io(msg_not_open_for_write, op, unit);
    }
    if (op == Op::read && !c->may_read) {
        fail_io(msg_not_open_for_read, op, unit);
    }
    return *c;
}

void write_record(Connection& c, const char* bytes, std::size_t size, int unit)
{
    // The common record on a disk file: it and its line end fit in the block without filling it.
    if (c.disk && c.out.capacity() >= c.block_size && size < c.block_size &&
        c.out_used + size + 2 < c.block_size) {
        char* to = c.out.data() + c.out_used;
        std::memcpy(to, bytes, size);
        to[size] = '\r';
        to[size + 1] = '\n';
        c.out_used += size + 2;
        return;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        fail_io(msg_record_too_long, Op::write, unit);
    }
    char* block = c.out.reserve(c.block_size, Op::write, unit);
    static const char line_end[2] = {'\r', '\n'};
    for (int part = 0; part < 2; ++part) {
        const char* from = part == 0 ? bytes : line_end;
        std::size_t left = part == 0 ? size : 2;
        while (left > 0) {
            const std::size_t n = std::min(left, c.block_size - c.out_used);
            std::memcpy(block + c.out_used, from, n);
            c.out_used += n;
            from += n;
            left -= n;
            if (c.out_used == c.block_size) {
                if (const int error = flush_block(c); error != 0) {
                    fail_system(error, Op::write, unit);
                }
            }
        }
    }
    // The console and devices show each line as soon as it is finished.
    if (!c.disk) {
        if (const int error = flush_block(c); error != 0) {
            fail_system(error, Op::write, unit);
        }
    }
}

void read_record(Connection& c, int unit, const char*& text, std::size_t& size)
{
    bool assembling = false;
    c.line_size = 0;
    for (;;) {
        if (c.in_pos == c.in_used) {
            if (c.end_of_file_reached) {
                fail_io(msg_read_past_end, Op::read, unit);
            }
            char* block = c.in.reserve(c.block_size, Op::read, unit);
            int error = 0;
            const std::ptrdiff_t n = platform::read_some(c.fd, block, c.block_size, error);
            if (n < 0) {
                fail_system(error, Op::read, unit);
            }
            if (n == 0) {
                // A last line without LF is a record only in a disk file that was marked at its open.
                if (c.missing_final_line_end) {
                    c.missing_final_line_end = false;
                    text = c.line.data();
                    size = c.line_size;
                    return;
                }
                c.end_of_file_reached = true;
                fail_io(msg_read_past_end, Op::read, unit);
            }
            c.in_pos = 0;
            c.in_used = static_cast<std::size_t>(n);
        }
        const char* start = c.in.data() + c.in_pos;
        const std::size_t available = c.in_used - c.in_pos;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t span = lf != nullptr ? static_cast<std::size_t>(lf - start) : available;
        if (!assembling && lf != nullptr) {
            // The common record: whole within the block, no TAB, at most a CR before its LF.
            const std::size_t body = span > 0 && start[span - 1] == '\r' ? span - 1 : span;
            if (plain_bytes(start, body)) {
                c.in_pos += span + 1;
                c.consumed += static_cast<std::int64_t>(span + 1);
                text = start;
                size = body;
                return;
            }
        }
        append_to_line(c, start, span, unit);
        assembling = true;
        c.in_pos += span;
        c.consumed += static_cast<std::int64_t>(span);
        if (lf != nullptr) {
            c.in_pos += 1;
            c.consumed += 1;
            text = c.line.data();
            size = c.line_size;
            return;
        }
    }
}

}  // namespace detail

using detail::Connection;

void open(int unit, std::string_view name, Status status)
{
    if (unit < 0) {
        fail_io(msg_illegal_unit, Op::open, unit);
    }
    int os_error = 0;
    const int code = detail::connect(unit, name, status, os_error);
    if (code == 0) {
        return;
    }
    if (os_error != 0) {
        fail_system(os_error, Op::open, unit);
    }
    fail_io(code, Op::open, unit);
}

void open(int unit, std::string_view name, Status status, std::int32_t& iostat)
{
    if (unit < 0) {
        iostat = msg_illegal_unit;
        return;
    }
    int os_error = 0;
    iostat = detail::connect(unit, name, status, os_error);
}

bool same_file(std::string_view a, std::string_view b)
{
    const std::string_view first = detail::clean_name(a);
    const std::string_view second = detail::clean_name(b);
    if (first.empty() || second.empty()) {
        return false;
    }
    return platform::same_file(std::string{first}.c_str(), std::string{second}.c_str());
}

void close(int unit)
{
    if (unit < 0) {
        fail_io(msg_illegal_unit, Op::close, unit);
    }
    Connection* c = detail::find(unit);
    if (c == nullptr) {
        return;
    }
    detail::remove_from_list(c);
    if (const int error = detail::shut(c); error != 0) {
        fail_system(error, Op::close, unit);
    }
}

void close_all()
{
    auto& list = detail::registry().connections;
    while (!list.empty()) {
        // Taken off the list first, so a report made for its failure goes on with the others.
        Connection* c = list.front();
        list.erase(list.begin());
        const int unit = c->unit;
        if (const int error = detail::shut(c); error != 0) {
            fail_system(error, Op::close, unit);
        }
    }
}

bool end_of_file(int unit)
{
    if (unit < 0) {
        fail_io(msg_illegal_unit, Op::read, unit);
    }
    Connection* c = detail::find(unit);
    if (c == nullptr) {
        c = detail::console_for_number(unit);
    }
    if (c == nullptr) {
        fail_io(msg_illegal_unit, Op::read, unit);
    }
    if (c->end_of_file_reached) {
        return true;
    }
    platform::FileInfo info{};
    int error = 0;
    if (!platform::file_info(c->fd, info, error)) {
        fail_system(error, Op::read, unit);
    }
    if (!info.regular) {
        return false;
    }
    return c->consumed >= info.size;
}

}  // namespace textio
