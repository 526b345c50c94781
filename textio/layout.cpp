// Layout strings: parsed once into items, and the walk that puts and gets fixed-layout fields.
#include "textio/layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "textio/detail/connection.h"
#include "textio/detail/digits.h"
#include "textio/detail/fields.h"
#include "textio/fields.h"

namespace textio {

namespace {

// Every layout is fixed in the program, so one that cannot be read is a programming error.
[[noreturn]] void malformed(std::string_view text)
{
    std::fprintf(stderr, "malformed layout: %.*s\n", static_cast<int>(text.size()), text.data());
    std::abort();
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

Layout::Layout(std::string_view text)
{
    std::size_t i = 0;
    auto skip_blanks = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    auto number = [&](int& out) {
        skip_blanks();
        if (i >= text.size() || !is_digit(text[i])) {
            return false;
        }
        const std::size_t begin = i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
        out = text_to_integer(text.substr(begin, i - begin));
        return true;
    };

    skip_blanks();
    if (i >= text.size() || text[i] != '(') {
        malformed(text);
    }
    ++i;
    std::vector<int> open_groups;
    bool closed = false;
    while (!closed) {
        skip_blanks();
        if (i >= text.size()) {
            malformed(text);
        }
        const char c = text[i];
        if (c == ',') {
            ++i;
            continue;
        }
        if (c == ')') {
            ++i;
            if (open_groups.empty()) {
                closed = true;
                continue;
            }
            const int open = open_groups.back();
            open_groups.pop_back();
            items_[static_cast<std::size_t>(open)].width = static_cast<int>(items_.size());
            items_.push_back({ItemKind::group_close, 1, open, 0, {}});
            continue;
        }
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos) {
                malformed(text);
            }
            items_.push_back({ItemKind::literal, 1, 0, 0, text.substr(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c == '/') {
            ++i;
            items_.push_back({ItemKind::slash, 1, 0, 0, {}});
            continue;
        }
        int count = 1;
        const bool counted = number(count);
        skip_blanks();
        if (i >= text.size() || (counted && count < 1)) {
            malformed(text);
        }
        const char letter = upper(text[i]);
        ++i;
        switch (letter) {
        case '(':
            if (static_cast<int>(open_groups.size()) + 1 > detail::max_group_depth) {
                too_deep_ = true;
            }
            if (open_groups.empty()) {
                // Reversion resumes at the last group that stands directly in the outer parentheses.
                reversion_point_ = static_cast<int>(items_.size());
            }
            open_groups.push_back(static_cast<int>(items_.size()));
            items_.push_back({ItemKind::group_open, count, 0, 0, {}});
            break;
        case 'X':
            items_.push_back({ItemKind::skip, 1, count, 0, {}});
            break;
        case 'I': {
            int w = 0;
            if (!number(w) || w < 1) {
                malformed(text);
            }
            items_.push_back({ItemKind::integer, count, w, 0, {}});
            has_data_items_ = true;
            break;
        }
        case 'F': {
            int w = 0;
            int d = 0;
            if (!number(w) || w < 1 || i >= text.size() || text[i] != '.') {
                malformed(text);
            }
            ++i;
            if (!number(d) || d >= w) {
                malformed(text);
            }
            items_.push_back({ItemKind::fixed, count, w, d, {}});
            has_data_items_ = true;
            break;
        }
        case 'A': {
            int w = 0;
            if (number(w) && w < 1) {
                malformed(text);
            }
            items_.push_back({ItemKind::text, count, w, 0, {}});
            has_data_items_ = true;
            break;
        }
        default:
            malformed(text);
        }
    }
    skip_blanks();
    if (i != text.size()) {
        malformed(text);
    }
}

namespace detail {

namespace {

[[noreturn]] void mismatch()
{
    std::abort();
}

// A control item: performed on the record under construction, or on the input record.
void perform_control(StatementState& s, const LayoutItem& item)
{
    const bool output = s.op == Op::write;
    switch (item.kind) {
    case ItemKind::literal:
        if (output) {
            s.append(item.text.data(), item.text.size());
        } else {
            s.pos = std::min(s.pos + item.text.size(), s.size);
        }
        break;
    case ItemKind::skip:
        if (output) {
            s.column += static_cast<std::size_t>(item.width);
        } else {
            // On input a skip never passes the end of the record.
            s.pos = std::min(s.pos + static_cast<std::size_t>(item.width), s.size);
        }
        break;
    case ItemKind::slash:
        if (output) {
            s.finish_record();
        } else {
            s.next_record();
        }
        break;
    default:
        break;
    }
}

// Steps over a group bracket; true when the item was one.
bool step_group(StatementState& s, const LayoutItem& item)
{
    if (item.kind == ItemKind::group_open) {
        if (s.depth == max_group_depth) {
            fail_io(msg_group_table_overflow, s.op, s.unit);
        }
        s.groups[s.depth++] = {s.item, item.repeat};
        ++s.item;
        return true;
    }
    if (item.kind == ItemKind::group_close) {
        OpenGroup& top = s.groups[s.depth - 1];
        top.count -= 1;
        if (top.count > 0) {
            s.item = top.open + 1;
        } else {
            --s.depth;
            ++s.item;
        }
        return true;
    }
    return false;
}

// The walk to the next data item: control items on the way are performed, and the final parenthesis
// finishes the record and resumes at the reversion point.
const LayoutItem& next_data_item(StatementState& s)
{
    if (s.item_repeats > 0) {
        --s.item_repeats;
        return *s.data_item;
    }
    const std::vector<LayoutItem>& items = s.layout->items();
    const int end = static_cast<int>(items.size());
    bool reverted = false;
    for (;;) {
        if (s.item == end) {
            if (reverted || !s.layout->has_data_items()) {
                mismatch();  // no data item can ever come
            }
            reverted = true;
            if (s.op == Op::write) {
                s.finish_record();
            } else {
                s.next_record();
            }
            s.item = s.layout->reversion_point();
            s.depth = 0;
            continue;
        }
        const LayoutItem& item = items[static_cast<std::size_t>(s.item)];
        if (step_group(s, item)) {
            continue;
        }
        if (item.kind == ItemKind::integer || item.kind == ItemKind::fixed || item.kind == ItemKind::text) {
            ++s.item;
            s.item_repeats = item.repeat - 1;
            s.data_item = &item;
            return item;
        }
        perform_control(s, item);
        ++s.item;
    }
}

// The next w characters of the input record from the current position (fewer at the record's end); for
// numbers a comma ends the field early and is passed over.
std::string_view input_field(StatementState& s, std::size_t w, bool comma_ends)
{
    const std::size_t n = std::min(w, s.size - s.pos);
    std::string_view field{s.text + s.pos, n};
    if (comma_ends) {
        if (const std::size_t comma = field.find(','); comma != std::string_view::npos) {
            s.pos += comma + 1;
            return field.substr(0, comma);
        }
    }
    s.pos += n;
    return field;
}

}  // namespace

void layout_begin(StatementState& s)
{
    if (s.layout->too_deep()) {
        fail_io(msg_group_table_overflow, s.op, s.unit);
    }
}

void layout_put_integer(StatementState& s, std::int32_t value)
{
    const LayoutItem& item = next_data_item(s);
    const auto w = static_cast<std::size_t>(item.width);
    if (item.kind == ItemKind::integer) {
        format_integer_field(s.reserve_at_column(w), item.width, value);
    } else if (item.kind == ItemKind::fixed) {
        format_fixed_field(s.reserve_at_column(w), item.width, item.digits, static_cast<float>(value));
    } else {
        mismatch();
    }
    s.advance(w);
}

void layout_put_real(StatementState& s, float value)
{
    const LayoutItem& item = next_data_item(s);
    const auto w = static_cast<std::size_t>(item.width);
    if (item.kind == ItemKind::fixed) {
        format_fixed_field(s.reserve_at_column(w), item.width, item.digits, value);
    } else if (item.kind == ItemKind::integer) {
        format_integer_field(s.reserve_at_column(w), item.width, static_cast<std::int32_t>(value));
    } else {
        mismatch();
    }
    s.advance(w);
}

void layout_put_text(StatementState& s, std::string_view text)
{
    const LayoutItem& item = next_data_item(s);
    if (item.kind != ItemKind::text) {
        mismatch();
    }
    // An A without a width takes the length of its item.
    const int w = item.width > 0 ? item.width : static_cast<int>(text.size());
    format_text_field(s.reserve_at_column(static_cast<std::size_t>(w)), w, text);
    s.advance(static_cast<std::size_t>(w));
}

void layout_end_write(StatementState& s)
{
    // Trailing literals, skips and record ends are written up to the next data item; no reversion here.
    if (s.item_repeats > 0) {
        return;
    }
    const std::vector<LayoutItem>& items = s.layout->items();
    const int end = static_cast<int>(items.size());
    while (s.item < end) {
        const LayoutItem& item = items[static_cast<std::size_t>(s.item)];
        if (step_group(s, item)) {
            continue;
        }
        if (item.kind == ItemKind::integer || item.kind == ItemKind::fixed || item.kind == ItemKind::text) {
            return;
        }
        perform_control(s, item);
        ++s.item;
    }
}

void layout_get_integer(StatementState& s, std::int32_t& target)
{
    const LayoutItem& item = next_data_item(s);
    if (item.kind != ItemKind::integer) {
        mismatch();
    }
    const std::string_view field = input_field(s, static_cast<std::size_t>(item.width), true);
    target = read_integer_field(field, s.field, s.unit);
}

void layout_get_real(StatementState& s, float& target)
{
    const LayoutItem& item = next_data_item(s);
    if (item.kind != ItemKind::fixed) {
        mismatch();
    }
    const std::string_view field = input_field(s, static_cast<std::size_t>(item.width), true);
    target = read_fixed_field(field, item.digits, s.field, s.unit);
}

void layout_get_text(StatementState& s, std::span<char> target)
{
    const LayoutItem& item = next_data_item(s);
    if (item.kind != ItemKind::text) {
        mismatch();
    }
    // An A without a width takes the length of its target.
    const std::size_t w = item.width > 0 ? static_cast<std::size_t>(item.width) : target.size();
    read_text_field(input_field(s, w, false), w, target);
}

}  // namespace detail

}  // namespace textio
