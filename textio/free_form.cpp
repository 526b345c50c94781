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

bool integer_text_ok(std::string_view text)
{
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        i = 1;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool real_text_ok(std::string_view text)
{
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        i = 1;
    }
    if (i < text.size()) {
        const char first = text[i];
        if (first == 'I' || first == 'i' || first == 'N' || first == 'n') {
            return true;
        }
    }
    bool point = false;
    bool letter = false;
    bool sign = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            continue;
        }
        switch (c) {
        case '.':
            if (point || letter || sign) {
                return false;
            }
            point = true;
            break;
        case 'D':
        case 'd':
        case 'E':
        case 'e':
        case 'Q':
        case 'q':
            if (letter || sign) {
                return false;
            }
            letter = true;
            break;
        case '+':
        case '-':
            if (sign) {
                return false;
            }
            sign = true;
            break;
        default:
            return false;
        }
    }
    return true;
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
            // The characters before the star count the targets that take the value after it; any character
            // counts as if it were a digit, in 32-bit arithmetic that wraps round.
            std::uint32_t count = 0;
            for (std::size_t i = start; i < s.pos; ++i) {
                count = count * 10u + static_cast<std::uint32_t>(s.text[i] - '0');
            }
            ++s.pos;
            skip_to_value(s);
            scan_value(s, text_target, false);
            const auto signed_count = static_cast<std::int32_t>(count);
            s.repeats_left = signed_count > 1 ? signed_count - 1 : 0;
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

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The common real value in one pass: [sign] digits [. digits] [exponent letter and/or sign, up to four
// digits], at least one and at most 18 digits before the exponent, ended by a blank, comma, slash or the
// record's end. Such a value passes the character rules and is what the full scan would take, so it ends
// at the same position with the same real. Anything else returns false with only blanks and ended records
// passed, and the full scan takes the value.
bool get_plain_real(StatementState& s, float& target)
{
    skip_to_value(s);
    const char* text = s.text;
    const std::size_t size = s.size;
    std::size_t q = s.pos;
    bool negative = false;
    if (text[q] == '+' || text[q] == '-') {
        negative = text[q] == '-';
        ++q;
    }
    std::uint64_t mantissa = 0;
    const std::size_t integer_begin = q;
    while (q < size && is_digit(text[q])) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[q] - '0');
        ++q;
    }
    std::size_t digits = q - integer_begin;
    int scale = 0;
    if (q < size && text[q] == '.') {
        ++q;
        // Zeros after the point count only up to its last non-zero digit.
        const std::size_t fraction_begin = q;
        std::uint64_t kept = mantissa;
        for (; q < size && is_digit(text[q]); ++q) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[q] - '0');
            if (text[q] != '0') {
                kept = mantissa;
                scale = -static_cast<int>(q + 1 - fraction_begin);
            }
        }
        digits += q - fraction_begin;
        mantissa = kept;
    }
    if (digits == 0 || digits > 18) {
        return false;
    }
    int exponent = 0;
    if (q < size) {
        const char c = text[q];
        const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
        if (letter || c == '+' || c == '-') {
            q += letter ? 1 : 0;
            bool exponent_negative = false;
            if (q < size && (text[q] == '+' || text[q] == '-')) {
                exponent_negative = text[q] == '-';
                ++q;
            }
            const std::size_t exponent_begin = q;
            for (; q < size && is_digit(text[q]); ++q) {
                if (q - exponent_begin == 4) {
                    return false;
                }
                exponent = exponent * 10 + (text[q] - '0');
            }
            if (exponent_negative) {
                exponent = -exponent;
            }
        }
    }
    if (q < size && !is_blank(text[q]) && text[q] != ',' && text[q] != '/') {
        return false;
    }
    s.ended_at_record_end = false;
    s.value_null = false;
    s.value = text + s.pos;
    s.value_size = q - s.pos;
    s.pos = q;
    if (q == size || text[q] != '/') {
        after_value(s);  // a slash stays and ends the read for every further target
    }
    target = decimal_to_real(negative, mantissa, exponent + scale);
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
