// Fuzz target: digit strings, Iw and Fw.d fields, free-form numbers and text-to-number conversions.
//
// Input: four bytes of a real's bits, four bytes of an integer, the field width, the digits after the
// point, a rounding position, then any text for the text-to-number conversions.
// Invariants checked for every value:
// - an Iw or Fw.d field is exactly w characters, all asterisks or a number that reads back: the integer
//   exactly, the real within half a unit of the last shown place (or of the eighth significant digit);
// - the free-form text of a real reads back within its shown digits (six, seven in the exponent form);
// - the digit string holds digits 0..9 and brackets the value within one unit of its eighth digit;
// - text-to-real agrees with the C library within one unit in the last place on plain decimal text;
// - a number of at most 18 digits reads the same by the one-pass scan and by the rule for any length.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/harness.h"
#include "textio/detail/digits.h"
#include "textio/fields.h"

namespace {

[[noreturn]] void fail(const char* what, float x, std::string_view text)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    char line[512];
    const int n = std::snprintf(line, sizeof line, "%s: value %.9g (bits %08x) text \"%.*s\"\n", what,
                                static_cast<double>(x), bits, static_cast<int>(std::min<std::size_t>(text.size(), 200)),
                                text.data());
    (void)!::write(fuzz::real_stderr(), line, static_cast<std::size_t>(std::max(n, 0)));
    std::abort();
}

bool all_asterisks(std::string_view field)
{
    return field.find_first_not_of('*') == std::string_view::npos;
}

// One unit of the n-th significant decimal digit of |x| (x finite, not zero).
double unit_of_digit(double x, int n)
{
    return std::pow(10.0, std::floor(std::log10(std::fabs(x))) + 1 - n);
}

void check_digit_string(float x, int p)
{
    const textio::DigitString ds = textio::digit_string(x, p);
    for (const char d : ds.digits) {
        if (d < '0' || d > '9') {
            fail("digit out of range", x, "");
        }
    }
    if (p > 0 || x == 0 || !std::isfinite(x)) {
        return;
    }
    // Unrounded: 0.d1..d8 * 10^i lies at most one unit of the eighth digit below |x|.
    double value = 0;
    for (int k = 7; k >= 0; --k) {
        value = (value + (ds.digits[static_cast<std::size_t>(k)] - '0')) / 10.0;
    }
    value *= std::pow(10.0, ds.exponent);
    const double magnitude = std::fabs(static_cast<double>(x));
    if (ds.digits[0] == '0' || std::fabs(value - magnitude) > unit_of_digit(magnitude, 8) * 1.01) {
        fail("digit string does not bracket the value", x, "");
    }
}

void check_integer_field(std::int32_t v, int w)
{
    char field[64];
    std::memset(field, '#', sizeof field);
    textio::format_integer_field(field + 1, w, v);
    if (field[0] != '#' || field[w + 1] != '#') {
        fail("Iw wrote outside its field", static_cast<float>(v), std::string_view{field, 64});
    }
    const std::string_view text{field + 1, static_cast<std::size_t>(w)};
    if (all_asterisks(text)) {
        char digits[16];
        if (static_cast<int>(textio::integer_text(v, digits)) <= w) {
            fail("Iw gave asterisks for a value that fits", static_cast<float>(v), text);
        }
        return;
    }
    std::string squeezed;
    for (const char c : text) {
        if (c != ' ') {
            squeezed += c;
        }
    }
    if (!textio::integer_text_ok(squeezed) || textio::text_to_integer(squeezed) != v) {
        fail("Iw does not read back", static_cast<float>(v), text);
    }
}

void check_fixed_field(float x, int w, int d)
{
    char field[64];
    std::memset(field, '#', sizeof field);
    textio::format_fixed_field(field + 1, w, d, x);
    if (field[0] != '#' || field[w + 1] != '#') {
        fail("Fw.d wrote outside its field", x, std::string_view{field, 64});
    }
    const std::string_view text{field + 1, static_cast<std::size_t>(w)};
    for (const char c : text) {
        if (std::strchr(" 0123456789.-*INFNaN", c) == nullptr || c == '\0') {
            fail("Fw.d holds a stray character", x, text);
        }
    }
    if (all_asterisks(text)) {
        return;
    }
    std::string squeezed;
    for (const char c : text) {
        if (c != ' ') {
            squeezed += c;
        }
    }
    if (!textio::real_text_ok(squeezed)) {
        fail("Fw.d text is not a number", x, text);
    }
    const float back = textio::text_to_real(squeezed);
    if (std::isnan(x) || std::isinf(x)) {
        if (std::isnan(x) != std::isnan(back) || std::isinf(x) != std::isinf(back)) {
            fail("Fw.d special value does not read back", x, text);
        }
        return;
    }
    // Rounded at the last shown place or at the eighth significant digit (which leaves seven), whichever
    // comes first, after the digits were truncated at the eighth; the text read back is rounded to a
    // 32-bit real.
    const double value = x;
    double tolerance = 0.5 * std::pow(10.0, -d);
    if (value != 0) {
        tolerance = std::max(tolerance, 0.5 * unit_of_digit(value, 7)) + unit_of_digit(value, 8) +
                    std::fabs(value) * 1.2e-7;
    }
    if (std::fabs(static_cast<double>(back) - value) > tolerance) {
        fail("Fw.d does not read back within its rounding", x, text);
    }
}

void check_free_forms(float x, std::int32_t v)
{
    char out[40];
    std::memset(out, '#', sizeof out);
    const std::size_t n = textio::format_free_real(out, x);
    if (n < 3 || n > 16 || out[n] != '#' || out[0] != ' ') {
        fail("free-form real has a bad length", x, std::string_view{out, n});
    }
    std::string_view text{out, n};
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    const float back = textio::text_to_real(text);
    if (std::isnan(x) || std::isinf(x)) {
        if (std::isnan(x) != std::isnan(back) || std::isinf(x) != std::isinf(back)) {
            fail("free-form special value does not read back", x, text);
        }
    } else if (x != 0) {
        // Six digits in the fixed form, seven in the exponent form; both made from truncated digits.
        const bool exponent_form = text.find('E') != std::string_view::npos;
        const double value = x;
        const double tolerance = 0.5 * unit_of_digit(value, exponent_form ? 7 : 6) + unit_of_digit(value, 8) +
                                 std::fabs(value) * 1e-7;
        if (std::fabs(static_cast<double>(back) - value) > tolerance) {
            fail("free-form real does not read back within its digits", x, text);
        }
    } else if (back != 0) {
        fail("free-form zero does not read back", x, text);
    }

    std::memset(out, '#', sizeof out);
    const std::size_t m = textio::format_free_integer(out, v);
    if (m < 3 || m > 13 || out[m] != '#') {
        fail("free-form integer has a bad length", static_cast<float>(v), std::string_view{out, m});
    }
    std::string_view digits{out, m};
    while (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    if (textio::text_to_integer(digits) != v) {
        fail("free-form integer does not read back", static_cast<float>(v), digits);
    }
}

// Plain decimal text ([sign] digits [. digits] [E [sign] digits]) of at most 18 significant digits and a
// modest exponent, which the C library converts with correct rounding.
bool plain_decimal(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    int digits = 0;
    bool seen_nonzero = false;
    auto take_digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            seen_nonzero = seen_nonzero || t[i] != '0';
            digits += seen_nonzero ? 1 : 0;
            ++i;
        }
        return i - start;
    };
    std::size_t mantissa = take_digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += take_digits();
    }
    if (mantissa == 0 || digits > 18 || i - (t[0] == '+' || t[0] == '-') > 30) {
        return false;
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 2) {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    return i == t.size();
}

void check_text(std::string_view text)
{
    // A plain number (at most 18 digits) reads the same by the one-pass rule and by the rule for any length.
    const textio::DecimalText quick = textio::scan_decimal(text);
    if (quick.plain() && quick.special == '\0') {
        const textio::DecimalText long_rule = textio::scan_long_decimal(text);
        if (quick.negative != long_rule.negative || quick.mantissa != long_rule.mantissa ||
            quick.exponent != long_rule.exponent || quick.digits != long_rule.digits ||
            quick.length != long_rule.length) {
            fail("one-pass and long scans of a plain number disagree", 0.0f, text);
        }
    }
    (void)textio::text_to_integer(text);
    (void)textio::integer_text_ok(text);
    const bool accepted = textio::real_text_ok(text);
    const float r = textio::text_to_real(text);
    if (!accepted || !plain_decimal(text)) {
        return;
    }
    const std::string copy{text};
    const float want = std::strtof(copy.c_str(), nullptr);
    if (r == want || (std::isinf(want) && std::isinf(r))) {
        return;
    }
    // Truncation to 53 bits and one rounded scaling may leave the result one place off.
    if (std::fabs(std::nextafter(r, want) - want) == 0.0f) {
        return;
    }
    fail("text to real disagrees with the C library", r, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::install_exit_hook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Bytes bytes{data, size};
    const std::uint32_t bits = bytes.word();
    float x = 0;
    std::memcpy(&x, &bits, sizeof x);
    const auto v = static_cast<std::int32_t>(bytes.word());
    const int w = 1 + bytes.byte() % 40;
    const int d = bytes.byte() % w;
    const int p = static_cast<int>(bytes.byte() % 13) - 2;

    check_digit_string(x, p);
    check_integer_field(v, w);
    check_fixed_field(x, w, d);
    check_free_forms(x, v);
    check_text(bytes.rest());
    return 0;
}
