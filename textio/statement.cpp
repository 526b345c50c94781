// The statement protocol: begin on a unit, one call per item, end; the record under construction.
#include <cstdlib>
#include <cstring>

#include "textio/detail/connection.h"

namespace textio {

namespace detail {

void StatementState::reset(Connection* owner, int statement_unit, Op statement_op, const Layout* statement_layout)
{
    connection = owner;
    unit = statement_unit;
    op = statement_op;
    layout = statement_layout;
    column = 0;
    length = 0;
    previous_number = false;
    text = nullptr;
    size = 0;
    pos = 0;
    repeats_left = 0;
    value = nullptr;
    value_size = 0;
    value_null = false;
    ended_at_record_end = false;
    item = 0;
    item_repeats = 0;
    data_item = nullptr;
    depth = 0;
}

char* StatementState::reserve_at_column(std::size_t n)
{
    char* bytes = record.reserve(column + n, Op::write, unit);
    // Columns that a skip passed over and that later writing reaches hold blanks.
    if (column > length) {
        std::memset(bytes + length, ' ', column - length);
        length = column;
    }
    return bytes + column;
}

void StatementState::append(const char* bytes, std::size_t n)
{
    std::memcpy(reserve_at_column(n), bytes, n);
    advance(n);
}

void StatementState::finish_record()
{
    write_record(*connection, record.data(), length, unit);
    column = 0;
    length = 0;
}

void StatementState::next_record()
{
    read_record(*connection, unit, text, size);
    pos = 0;
}

}  // namespace detail

namespace {

// Items that do not suit the statement's direction are a programming error.
[[noreturn]] void misuse()
{
    std::abort();
}

detail::StatementState& begin(int unit, Op op, const Layout* layout)
{
    detail::Connection& c = detail::connection_for_statement(unit, op);
    detail::StatementState& s = c.statement;
    s.reset(&c, unit, op, layout);
    if (op == Op::read) {
        s.next_record();
    } else if (layout == nullptr) {
        // A free-form record begins with one blank, as if a text came before.
        s.append(" ", 1);
    }
    if (layout != nullptr) {
        detail::layout_begin(s);
    }
    return s;
}

}  // namespace

Statement begin_write(int unit)
{
    return Statement{&begin(unit, Op::write, nullptr)};
}

Statement begin_write(int unit, const Layout& layout)
{
    return Statement{&begin(unit, Op::write, &layout)};
}

Statement begin_read(int unit)
{
    return Statement{&begin(unit, Op::read, nullptr)};
}

Statement begin_read(int unit, const Layout& layout)
{
    return Statement{&begin(unit, Op::read, &layout)};
}

void write_formed_record(int unit, std::string_view record)
{
    detail::Connection& c = detail::connection_for_statement(unit, Op::write);
    detail::write_record(c, record.data(), record.size(), unit);
}

void Statement::put(std::int32_t value)
{
    detail::StatementState& s = *state_;
    if (s.op != Op::write) {
        misuse();
    }
    if (s.layout != nullptr) {
        detail::layout_put_integer(s, value);
    } else {
        detail::free_put_integer(s, value);
    }
}

void Statement::put(float value)
{
    detail::StatementState& s = *state_;
    if (s.op != Op::write) {
        misuse();
    }
    if (s.layout != nullptr) {
        detail::layout_put_real(s, value);
    } else {
        detail::free_put_real(s, value);
    }
}

void Statement::put(std::string_view text)
{
    detail::StatementState& s = *state_;
    if (s.op != Op::write) {
        misuse();
    }
    if (s.layout != nullptr) {
        detail::layout_put_text(s, text);
    } else {
        detail::free_put_text(s, text);
    }
}

void Statement::get(std::int32_t& target)
{
    detail::StatementState& s = *state_;
    if (s.op != Op::read) {
        misuse();
    }
    if (s.layout != nullptr) {
        detail::layout_get_integer(s, target);
    } else {
        detail::free_get_integer(s, target);
    }
}

void Statement::get(float& target)
{
    detail::StatementState& s = *state_;
    if (s.op != Op::read) {
        misuse();
    }
    if (s.layout != nullptr) {
        detail::layout_get_real(s, target);
    } else {
        detail::free_get_real(s, target);
    }
}

void Statement::get(std::span<char> target)
{
    detail::StatementState& s = *state_;
    if (s.op != Op::read) {
        misuse();
    }
    if (s.layout != nullptr) {
        detail::layout_get_text(s, target);
    } else {
        detail::free_get_text(s, target);
    }
}

void Statement::end()
{
    detail::StatementState& s = *state_;
    if (s.op == Op::read) {
        // The rest of the record is dropped: the next statement reads a new one.
        s.text = nullptr;
        s.size = 0;
        return;
    }
    if (s.layout != nullptr) {
        detail::layout_end_write(s);
    }
    s.finish_record();
}

}  // namespace textio
