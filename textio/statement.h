// Read and write statements on units: the public interface of the text layer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "textio/unit.h"

namespace textio {

class Layout;

namespace detail {
struct StatementState;
}

/// One read or write statement: begun on a unit, fed one item per call, then ended.
/// Any failure ends the run with a report, so callers never check results.
class Statement {
public:
    /// Adds an integer item.
    void put(std::int32_t value);
    /// Adds a real item.
    void put(float value);
    /// Adds a text item at its full stored width (NULs and trailing blanks included).
    void put(std::string_view text);
    void put(double) = delete;

    /// Reads the next value into an integer target (unchanged by a null value).
    void get(std::int32_t& target);
    /// Reads the next value into a real target (unchanged by a null value).
    void get(float& target);
    /// Reads the next value into a text target, blank-padded or cut to its length.
    void get(std::span<char> target);

    /// Write: finishes the record(s). Read: drops the rest of the current record.
    void end();

private:
    friend Statement begin_write(int);
    friend Statement begin_write(int, const Layout&);
    friend Statement begin_read(int);
    friend Statement begin_read(int, const Layout&);
    explicit Statement(detail::StatementState* state) : state_{state} {}
    detail::StatementState* state_;
};

/// Begins a free-form write: exactly one record starting with a blank.
Statement begin_write(int unit);
/// Begins a fixed-layout write governed by `layout`.
Statement begin_write(int unit, const Layout& layout);
/// Begins a free-form read; reads the next record.
Statement begin_read(int unit);
/// Begins a fixed-layout read governed by `layout`; reads the next record.
Statement begin_read(int unit, const Layout& layout);

/// Writes `record` as one finished record on `unit`: for a record the caller formed with the field functions,
/// the same bytes and the same failures as a fixed-layout write of those fields, without the layout walk.
void write_formed_record(int unit, std::string_view record);

/// One free-form write statement with all its items.
template <class... Items>
void write(int unit, const Items&... items)
{
    Statement s = begin_write(unit);
    (s.put(items), ...);
    s.end();
}

/// One fixed-layout write statement with all its items.
template <class... Items>
void write_layout(int unit, const Layout& layout, const Items&... items)
{
    Statement s = begin_write(unit, layout);
    (s.put(items), ...);
    s.end();
}

}  // namespace textio
