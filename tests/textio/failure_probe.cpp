// A small program that ends its run in one chosen way, so a test can check the exact report and exit status.
#include <cstring>
#include <string_view>

#include "textio/checked_array.h"
#include "textio/failure.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace {

void read_one_record(int unit)
{
    textio::Statement s = textio::begin_read(unit);
    s.end();
}

// Prints a line number on standard output, so the test knows which line a subscript report names.
void announce_line(int line)
{
    textio::write(textio::default_unit, line);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    const std::string_view which = argv[1];
    if (which == "console_eof") {
        read_one_record(5);
    } else if (which == "default_eof") {
        read_one_record(textio::default_unit);
    } else if (which == "missing") {
        textio::open(4, "missing.OUT", textio::Status::old_file);
    } else if (which == "memory") {
        textio::fail_memory();
    } else if (which == "subscript") {
        static textio::Array1<float> jul{"JUL"};
        jul.allocate(1, 9500);
        announce_line(__LINE__ + 1);
        jul(9501) = 1.0f;
    } else if (which == "big_subscript") {
        static textio::Array1<float> jul{"JUL"};
        jul.allocate(1, 9500);
        announce_line(__LINE__ + 1);
        jul(1234567890) = 1.0f;
    } else if (which == "unallocated") {
        static textio::Array2<float> wtemp{"wtemp"};
        announce_line(__LINE__ + 1);
        wtemp(1, 3) = 1.0f;
    } else if (which == "pending") {
        static const textio::Layout count{"(I5)"};
        textio::open(textio::private_unit(99), "Debug.log", textio::Status::unknown);
        textio::write(textio::private_unit(99), std::string_view{"Reading File:"});
        textio::open(15, "out.bnd", textio::Status::unknown);
        textio::write_layout(15, count, 16);
        textio::Statement s = textio::begin_write(15);
        s.put(std::string_view{"never written"});
        textio::open(3, "missing.OUT", textio::Status::old_file);
    } else if (which == "illegal") {
        textio::open(10, "ctl.txt", textio::Status::old_file);
        std::int32_t n = 0;
        textio::Statement s = textio::begin_read(10);
        s.get(n);
        s.end();
    } else if (which == "stop_blank") {
        textio::open(15, "out.txt", textio::Status::unknown);
        textio::write(15, std::string_view{"done"});
        textio::write(textio::default_unit, std::string_view{"done"});
        textio::stop(" ");
    } else if (which == "stop_text") {
        textio::stop("Finished");
    } else if (which == "unit5") {
        // Unit 5 reads the file while one is connected to it; the default unit reads the console throughout.
        static const textio::Layout whole{"(A20)"};
        char line[20];
        textio::open(5, "in.txt", textio::Status::old_file);
        for (const int unit : {5, textio::default_unit, 5}) {
            textio::Statement s = textio::begin_read(unit, whole);
            s.get(std::span<char>{line});
            s.end();
            textio::write(textio::default_unit, std::string_view{line, sizeof line});
        }
        textio::close(5);
        textio::Statement s = textio::begin_read(5, whole);
        s.get(std::span<char>{line});
        s.end();
        textio::write(textio::default_unit, std::string_view{line, sizeof line});
        textio::stop();
    } else if (which == "prompt") {
        textio::open(12, std::string_view{"\0     ", 6}, textio::Status::unknown);
        textio::write(12, std::string_view{"x"});
        textio::stop();
    }
    return 3;
}
