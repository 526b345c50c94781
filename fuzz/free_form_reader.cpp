// Fuzz target: free-form reading of any file into integer, real and text targets, and writing back.
//
// Input: one byte choosing TABSIZE, one byte giving the number of target bytes (1..16), the target bytes
// (kind and text length), then the file's bytes. The targets are read statement after statement until the
// file ends the run; every value read is written back free-form to a second file.
#include <array>
#include <cstring>
#include <vector>

#include "fuzz/harness.h"
#include "textio/unit.h"

namespace {

constexpr int in_unit = 7;
constexpr int out_unit = 8;
constexpr int max_statements = 256;

const std::array<const char*, 8> tab_sizes{nullptr, "0", "1", "4", "8", "12abc", "-3", "99999999999999999999"};

void set_tab_size(std::uint8_t choice)
{
    const char* value = tab_sizes[choice % tab_sizes.size()];
    if (value == nullptr) {
        unsetenv("TABSIZE");
    } else {
        setenv("TABSIZE", value, 1);
    }
    textio::detail::forget_tab_width();
}

struct Target {
    int kind;         // 0 integer, 1 real, 2 text, 3 end of statement
    std::size_t length;  // text length
};

void read_statements(const std::vector<Target>& targets)
{
    for (int n = 0; n < max_statements; ++n) {
        textio::Statement in = textio::begin_read(in_unit);
        textio::Statement out = textio::begin_write(out_unit);
        for (const Target& t : targets) {
            if (t.kind == 3) {
                break;
            }
            if (t.kind == 0) {
                std::int32_t v = 7;
                in.get(v);
                out.put(v);
            } else if (t.kind == 1) {
                float v = 7.0f;
                in.get(v);
                out.put(v);
            } else {
                // The target is guarded on both sides: nothing may be written outside it.
                std::vector<char> text(t.length + 2, '#');
                in.get(std::span<char>{text.data() + 1, t.length});
                if (text.front() != '#' || text.back() != '#') {
                    std::abort();
                }
                out.put(std::string_view{text.data() + 1, t.length});
            }
        }
        in.end();
        out.end();
        (void)textio::end_of_file(in_unit);
    }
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
    fuzz::Bytes bytes{data, size};
    set_tab_size(bytes.byte());
    const int count = 1 + bytes.byte() % 16;
    std::vector<Target> targets;
    for (int k = 0; k < count; ++k) {
        const std::uint8_t b = bytes.byte();
        targets.push_back({b % 4, static_cast<std::size_t>(1 + (b >> 2) % 48)});
    }
    const std::string in_path = fuzz::scratch_folder() + "/in.txt";
    const std::string out_path = fuzz::scratch_folder() + "/out.txt";
    fuzz::write_file(in_path, bytes.rest());
    const fuzz::QuietStderr quiet;
    try {
        textio::open(in_unit, in_path, textio::Status::old_file);
        textio::open(out_unit, out_path, textio::Status::unknown);
        read_statements(targets);
        textio::close_all();
    } catch (const fuzz::RunEnded& ended) {
        // Reading stops at the end of the file or at a value that is not a number: a report, status 255.
        if (ended.status != 255) {
            std::abort();
        }
    }
    return 0;
}
