// Fuzz target: fixed-layout writing and reading with the layouts the programs use and random items.
//
// Input: one byte choosing the layout, one byte choosing the mode (write then read back, or read any
// file), one byte giving the number of items, then item bytes; in read mode the rest is the file.
// A write followed by a read with the same layout must give back every integer and text that fitted its
// field, and every real within the field's rounding.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "textio/detail/digits.h"
#include "textio/layout.h"

namespace {

constexpr int unit = 12;

// Every layout of the programs: console and log echoes, network import file, boundary and flow files,
// the summary tool's output, and the input layouts.
const char* const layout_texts[] = {
    "('Seed Date for Start of KIVO Simulation: ',I4,'/',I2,'/',I2,//)",
    "('f Ratio for BOD Conversion              = ',F5.2,//)",
    ("('Nitrogen Partition Fraction of TN',/,'---------------------------------',//,"
     "'Ammonia Fraction                      = ',F5.2,/,'Nitrate Fraction                      = ',F5.2,/,"
     "'Dissolved Organic Nitrogen Fraction   = ',F5.2,/,'Particulate Organic Nitrogen Fraction = ',F5.2,//)"),
    ("('Phosphorus Partition Fraction of TP',/,'-----------------------------------',//,"
     "'OPO4 Fraction                           = ',F5.2,/,'Dissolved Organic Phosphorus Fraction   = ',F5.2,/,"
     "'Particulate Organic Phosphorus Fraction = ',F5.2,//)"),
    ("('Particulate Organic Carbon Estimated Based on PON',/,'-----------------------------------',//,"
     "'POC = PON * Multiplier   Multiplier= ',F5.2,/)"),
    "(I3,2X,A80,'Conversion Type PERO',/)",
    "(I3,2X,A80,'Conversion Type RO',/)",
    "(I4,5X,'No Boundary Specified')",
    "('File Index: ',i4,2X,'Boundary Segment: ',I4,5x,A80)",
    "('File: ',A60,' Processed')",
    "(I4,5x,I4,5X,A80)",
    "(' SYS:')",
    "(' SEG:')",
    "('PATH:')",
    "('FLOW:',A512)",
    "('FLOW:')",
    "('DISP:')",
    "('BOUN:',A512)",
    "('LOAD:')",
    "('TFUN:')",
    "('PARM:')",
    "('CONS:')",
    "('  IC:')",
    "('   16               Number of Systems                             BOUNDFILE')",
    "('   28               Number of Systems                             BOUNDFILE')",
    "('    5               Number of Systems                             BOUNDFILE')",
    "(I5,'       Number of boundaries')",
    "(i7,'       Boundary Segment Number')",
    "(i7,10X,'\"',A80,'\"')",
    "(i7,10x,'\"',A80,'\"')",
    "(i7,'       # Pairs File:',A128)",
    "(i7,'       # of Pairs')",
    "(2f20.8)",
    "(A20,f20.8)",
    "(I5)",
    "(i7,'       PERO Flow: ',A128)",
    "(i7,'       Reach Flow: ',A128)",
    "(i7,'       csv: ',A128)",
    "(i7,'       Flows not Passed')",
    "(' System: ',I2,' - ',A30)",
    "(I4,2X,F10.4,2x,F10.4,2x,F10.4)",
    "('System',',','Segment',',',(20(I4,',')))",
    "(A30,',',I4,',',20(F10.4,','))",
    "(' Processing: ',A132)",
    "('FLOW',',',I4,',',20(F10.4,','))",
    "('Year',',',40(A30,','))",
    "(I4,',',40(F15.4,','))",
    "(A256)",
    "(2x,A30)",
    "(F10.0,5X,F10.0)",
    "(A132)",
};

// The data items a walk of the layout meets, in order, for the first `n` items (reversion included).
std::vector<const textio::LayoutItem*> data_items(const textio::Layout& layout, std::size_t n)
{
    std::vector<const textio::LayoutItem*> out;
    if (!layout.has_data_items()) {
        return out;
    }
    const auto& items = layout.items();
    struct Open {
        int open;
        int count;
    };
    std::vector<Open> groups;
    int k = 0;
    while (out.size() < n) {
        if (k == static_cast<int>(items.size())) {
            k = layout.reversion_point();
            groups.clear();
            continue;
        }
        const textio::LayoutItem& item = items[static_cast<std::size_t>(k)];
        switch (item.kind) {
        case textio::ItemKind::group_open:
            groups.push_back({k, item.repeat});
            ++k;
            break;
        case textio::ItemKind::group_close:
            if (--groups.back().count > 0) {
                k = groups.back().open + 1;
            } else {
                groups.pop_back();
                ++k;
            }
            break;
        case textio::ItemKind::integer:
        case textio::ItemKind::fixed:
        case textio::ItemKind::text:
            for (int r = 0; r < item.repeat && out.size() < n; ++r) {
                out.push_back(&item);
            }
            ++k;
            break;
        default:
            ++k;
            break;
        }
    }
    return out;
}

struct Value {
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string text;
};

bool fits_integer(std::int32_t v, int w)
{
    char digits[16];
    return static_cast<int>(textio::integer_text(v, digits)) <= w;
}

// Checks a real read back from its Fw.d field. The field shows at most eight significant digits and is
// rounded at the last place it shows or at the eighth digit, whichever comes first (a rounding at the
// eighth digit leaves seven, the eighth printed as 0); the digits were truncated from the value before
// that rounding (one unit of the eighth digit), and the text read back is rounded to a 32-bit real.
void check_real(float written, float back, int d)
{
    if (std::isnan(written) || std::isinf(written)) {
        if (std::isnan(written) != std::isnan(back) || std::isinf(written) != std::isinf(back)) {
            std::abort();
        }
        return;
    }
    const double x = written;
    const double field_unit = std::pow(10.0, -d);
    const double eighth = x == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 7);
    const double tolerance = 0.5 * std::max(field_unit, 10 * eighth) + eighth + std::fabs(x) * 1.2e-7;
    if (std::fabs(static_cast<double>(back) - x) > tolerance) {
        char line[128];
        const int n = std::snprintf(line, sizeof line, "F.%d read back %.9g for %.9g\n", d,
                                    static_cast<double>(back), x);
        (void)!::write(fuzz::real_stderr(), line, static_cast<std::size_t>(std::max(n, 0)));
        std::abort();
    }
}

void write_then_read(const textio::Layout& layout, fuzz::Bytes& bytes, const std::string& path)
{
    const std::size_t count = bytes.byte() % 48;
    const std::vector<const textio::LayoutItem*> kinds = data_items(layout, count);
    std::vector<Value> values(kinds.size());
    bool exact = true;  // every item fits its field and every text is plain record text
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const textio::LayoutItem& item = *kinds[k];
        Value& v = values[k];
        if (item.kind == textio::ItemKind::integer) {
            v.integer = static_cast<std::int32_t>(bytes.word());
            exact = exact && fits_integer(v.integer, item.width);
        } else if (item.kind == textio::ItemKind::fixed) {
            const std::uint32_t bits = bytes.word();
            std::memcpy(&v.real, &bits, sizeof v.real);
        } else {
            v.text = std::string{bytes.text(bytes.byte() * 3u)};
            exact = exact && v.text.find_first_of("\r\n\t") == std::string::npos;
        }
    }

    textio::open(unit, path, textio::Status::unknown);
    textio::Statement out = textio::begin_write(unit, layout);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k]->kind == textio::ItemKind::integer) {
            out.put(values[k].integer);
        } else if (kinds[k]->kind == textio::ItemKind::fixed) {
            out.put(values[k].real);
        } else {
            out.put(std::string_view{values[k].text});
        }
    }
    out.end();
    textio::close(unit);

    const std::string written = fuzz::read_file(path);
    if (written.size() < 2 || written.compare(written.size() - 2, 2, "\r\n") != 0) {
        std::abort();
    }
    if (!exact || kinds.empty()) {
        return;
    }

    textio::open(unit, path, textio::Status::old_file);
    try {
        textio::Statement in = textio::begin_read(unit, layout);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const textio::LayoutItem& item = *kinds[k];
            if (item.kind == textio::ItemKind::integer) {
                std::int32_t back = 0;
                in.get(back);
                if (back != values[k].integer) {
                    std::abort();
                }
            } else if (item.kind == textio::ItemKind::fixed) {
                float back = 0;
                in.get(back);
                check_real(values[k].real, back, item.digits);
            } else {
                const std::string& text = values[k].text;
                std::vector<char> back(text.size() + 2, '#');
                in.get(std::span<char>{back.data() + 1, text.size()});
                if (back.front() != '#' || back.back() != '#') {
                    std::abort();
                }
                const std::size_t w = static_cast<std::size_t>(item.width);
                std::string expected = text.size() <= w ? text : text.substr(0, w) + std::string(text.size() - w, ' ');
                if (std::string_view{back.data() + 1, text.size()} != expected) {
                    std::abort();
                }
            }
        }
        in.end();
    } catch (const fuzz::RunEnded& ended) {
        // Only a field of asterisks may refuse to read back.
        if (ended.status != 255 || written.find('*') == std::string::npos) {
            std::abort();
        }
        throw;
    }
    textio::close(unit);
}

void read_any(const textio::Layout& layout, fuzz::Bytes& bytes, const std::string& path)
{
    const std::size_t count = bytes.byte() % 48;
    std::vector<std::size_t> lengths;
    for (std::size_t k = 0; k < count; ++k) {
        lengths.push_back(1 + bytes.byte() * 3u);
    }
    const std::vector<const textio::LayoutItem*> kinds = data_items(layout, count);
    fuzz::write_file(path, bytes.rest());
    textio::open(unit, path, textio::Status::old_file);
    for (int statement = 0; statement < 64; ++statement) {
        textio::Statement in = textio::begin_read(unit, layout);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k]->kind == textio::ItemKind::integer) {
                std::int32_t v = 0;
                in.get(v);
            } else if (kinds[k]->kind == textio::ItemKind::fixed) {
                float v = 0;
                in.get(v);
            } else {
                std::vector<char> back(lengths[k] + 2, '#');
                in.get(std::span<char>{back.data() + 1, lengths[k]});
                if (back.front() != '#' || back.back() != '#') {
                    std::abort();
                }
            }
        }
        in.end();
    }
    textio::close(unit);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::install_exit_hook();
    fuzz::silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<textio::Layout>* layouts = [] {
        auto* v = new std::vector<textio::Layout>;
        for (const char* text : layout_texts) {
            v->emplace_back(text);
        }
        return v;
    }();
    fuzz::Bytes bytes{data, size};
    const textio::Layout& layout = (*layouts)[bytes.byte() % layouts->size()];
    const bool write_mode = bytes.byte() % 2 == 0;
    const std::string path = fuzz::scratch_folder() + "/layout.txt";
    const fuzz::QuietStderr quiet;
    try {
        if (write_mode) {
            write_then_read(layout, bytes, path);
        } else {
            read_any(layout, bytes, path);
        }
        textio::close_all();
    } catch (const fuzz::RunEnded& ended) {
        if (ended.status != 255) {
            std::abort();
        }
    }
    return 0;
}
