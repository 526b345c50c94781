// Free-form records: output items with their separators, and the scan of values from input records.
#include <algorithm>
#include <cstring>

#include "textio/detail/connection.h"
#include "textio/detail/digits.h"
#include "textio/fields.h"

namespace textio::detail {

void free_put_integer(StatementState& s, std::int32_t value)
{
    s.advance(format_free_integer(s.reserve_at_column(16), value));
    s.previous_number = true;
}

void free_put_real(StatementState& s, float value)
{
    s.advance(format_free_real(s.reserve_at_column(24), value));
    s.previous_number = true;
}

void free_put_text(StatementState& s, std::string_view text)
{
    // Texts touch one another; only a number before a text gets a blank between them.
    if (s.previous_number) {
        s.append(" ", 1);
    }
    s.append(text.data(), text.size());
    s.previous_number = false;
}

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

void skip_blanks(StatementState& s)
{
    while (s.pos < s.size && is_blank(s.text[s.pos])) {
        ++s.pos;
    }
}

// Blanks and record ends are passed over while a value is wanted; end of file here fails the read.
void skip_to_value(StatementState& s)
{
    for (;;) {
        skip_blanks(s);
        if (s.pos < s.size) {
            return;
        }
        s.next_record();
    }
}

void set_null(StatementState& s)
{
    s.value_null = true;
    s.value = nullptr;
    s.value_size = 0;
}

// After a value: blanks are passed within the record, one comma is used up, and a value that reaches the
// record's end marks it, so that a comma opening the next record still belongs to this value.
void after_value(StatementState& s)
{
    if (s.pos < s.size && is_blank(s.text[s.pos])) {
        skip_blanks(s);
    }
    if (s.pos == s.size) {
        s.ended_at_record_end = true;
    } else if (s.text[s.pos] == ',') {
        ++s.pos;
    }
}

void scan_quoted(StatementState& s)
{
    const char q = s.text[s.pos++];
    std::size_t n = 0;
    for (;;) {
        if (s.pos == s.size) {
            // The value goes on with the next record; nothing stands for the line end.
            s.next_record();
            continue;
        }
        const char* start = s.text + s.pos;
        const std::size_t available = s.size - s.pos;
        const auto* close = static_cast<const char*>(std::memchr(start, q, available));
        const std::size_t run = close != nullptr ? static_cast<std::size_t>(close - start) : available;
        char* bytes = s.quoted.reserve(n + run + 1, Op::read, s.unit);
        std::memcpy(bytes + n, start, run);
        n += run;
        s.pos += run;
        if (close == nullptr) {
            continue;
        }
        // Two quotes in a row stand for one.
        if (s.pos + 1 < s.size && s.text[s.pos + 1] == q) {
            bytes[n++] = q;
            s.pos += 2;
            continue;
        }
        ++s.pos;
        break;
    }
    s.value_null = false;
    s.value = s.quoted.data();
    s.value_size = n;
    if (s.pos < s.size && !is_blank(s.text[s.pos]) && s.text[s.pos] != ',') {
        return;  // any other character starts the next value
    }
    after_value(s);
}

void scan_value(StatementState& s, bool text_target, bool allow_repeat);

// An unquoted value, or a repeat count with the value it repeats. `forced` takes the first character
// whatever it is (a "/" after a comma that belonged to the previous value).
void scan_unquoted(StatementState& s, bool text_target, bool allow_repeat, bool forced)
{
    const std::size_t start = s.pos;
    if (forced && s.text[s.pos] != '*') {
        ++s.pos;
    }
    while (s.pos < s.size) {
        const char c = s.text[s.pos];
        if (is_blank(c) || c == ',' || c == '/') {
            break;
        }
        if (c == '*' && allow_repeat) {
            // The characters before the star count the targets that take the value after it.
            const std::int32_t count = repeat_count({s.text + start, s.pos - start});
            ++s.pos;
            skip_to_value(s);
            scan_value(s, text_target, false);
            s.repeats_left = count > 1 ? count - 1 : 0;
            return;
        }
        ++s.pos;
    }
    s.value_null = false;
    s.value = s.text + start;
    s.value_size = s.pos - start;
    if (s.pos < s.size && s.text[s.pos] == '/') {
        return;  // the slash stays and ends the read for every further target
    }
    after_value(s);
}

// Scans one value from the current position on, the blanks before it already passed.
void scan_value(StatementState& s, bool text_target, bool allow_repeat)
{
    const char c = s.text[s.pos];
    if (c == '/') {
        set_null(s);  // left in place: every further target of the statement finds it too
        return;
    }
    if (c == ',') {
        ++s.pos;
        if (!s.ended_at_record_end) {
            set_null(s);
            return;
        }
        // This comma belonged to the value that ended its record.
        s.ended_at_record_end = false;
        skip_blanks(s);
        if (s.pos == s.size) {
            // Subtle: nothing follows the comma in its record, and the scan stays within the record, so
            // the value is the record's end itself: one NUL character, which ends at the record's end.
            static constexpr char record_end[1] = {'\0'};
            s.value_null = false;
            s.value = record_end;
            s.value_size = 1;
            s.ended_at_record_end = true;
            return;
        }
        if (s.text[s.pos] == ',') {
            ++s.pos;
            set_null(s);
            return;
        }
        if ((s.text[s.pos] == '\'' || s.text[s.pos] == '"') && text_target) {
            scan_quoted(s);
            return;
        }
        scan_unquoted(s, text_target, allow_repeat, true);
        return;
    }
    s.ended_at_record_end = false;
    if ((c == '\'' || c == '"') && text_target) {
        scan_quoted(s);
        return;
    }
    scan_unquoted(s, text_target, allow_repeat, false);
}

// The common real value in one pass: a plain decimal number with at least one digit that starts the value
// and is ended by a blank, comma, slash or the record's end. Such a value passes the character rules and is
// what the full scan would take, so it ends at the same position with the same real. Anything else (no
// digits, which an infinity or a NaN has, more than 18 digits, another character after the number) returns
// false with only blanks and ended records passed, and the full scan takes the value.
bool get_plain_real(StatementState& s, float& target)
{
    skip_to_value(s);
    const DecimalText number = scan_decimal({s.text + s.pos, s.size - s.pos});
    const std::size_t end = s.pos + number.length;
    if (number.digits == 0 || !number.plain() ||
        (end < s.size && !is_blank(s.text[end]) && s.text[end] != ',' && s.text[end] != '/')) {
        return false;
    }
    s.ended_at_record_end = false;
    s.value_null = false;
    s.value = s.text + s.pos;
    s.value_size = number.length;
    s.pos = end;
    if (end == s.size || s.text[end] != '/') {
        after_value(s);  // a slash stays and ends the read for every further target
    }
    target = decimal_to_real(number.negative, number.mantissa, number.exponent);
    return true;
}

// The value for the next target: the current one again while repeats are left, else a new one.
void next_value(StatementState& s, bool text_target)
{
    if (s.repeats_left > 0) {
        --s.repeats_left;
        return;
    }
    skip_to_value(s);
    scan_value(s, text_target, true);
}

}  // namespace

void free_get_integer(StatementState& s, std::int32_t& target)
{
    next_value(s, false);
    if (s.value_null) {
        return;
    }
    const std::string_view value{s.value, s.value_size};
    if (!integer_text_ok(value)) {
        fail_io(msg_illegal_numeric_character, Op::read, s.unit);
    }
    target = text_to_integer(value);
}

void free_get_real(StatementState& s, float& target)
{
    if (s.repeats_left == 0 && get_plain_real(s, target)) {
        return;
    }
    next_value(s, false);
    if (s.value_null) {
        return;
    }
    const std::string_view value{s.value, s.value_size};
    if (!real_text_ok(value)) {
        fail_io(msg_illegal_numeric_character, Op::read, s.unit);
    }
    target = text_to_real(value);
}

void free_get_text(StatementState& s, std::span<char> target)
{
    next_value(s, true);
    if (s.value_null) {
        return;
    }
    const std::size_t n = std::min(s.value_size, target.size());
    if (n > 0) {
        std::memmove(target.data(), s.value, n);
    }
    std::memset(target.data() + n, ' ', target.size() - n);
}

}  // namespace textio::detail
