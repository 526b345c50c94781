// Shared helpers of the text layer tests: a temporary folder, whole-file reads and writes, and an exit hook
// that turns the end of a run into an exception the test can catch.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "textio/failure.h"
#include "textio/statement.h"

namespace textio_test {

/// Thrown by the exit hook in place of ending the process.
struct RunEnded {
    int status;
};

inline void throw_on_exit(int status)
{
    throw RunEnded{status};
}

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out{path, std::ios::binary | std::ios::trunc};
    out << bytes;
}

/// A fresh folder per test; every connection is closed and the exit hook set while the test runs.
class TextioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        textio::set_exit_hook(throw_on_exit);
        char pattern[] = "/tmp/textio_test_XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override
    {
        textio::close_all();
        textio::set_exit_hook(nullptr);
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    /// Runs `body`, which must end the run; returns what it printed on standard error and the status.
    template <class Body>
    std::pair<std::string, int> run_ending(Body body)
    {
        ::testing::internal::CaptureStderr();
        int status = -1000;
        try {
            body();
        } catch (const RunEnded& ended) {
            status = ended.status;
        }
        return {::testing::internal::GetCapturedStderr(), status};
    }

    std::filesystem::path folder_;
};

/// One item of a write statement in a table of cases.
struct Item {
    enum class Kind { integer, real, text } kind;
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string text;

    Item(std::int32_t v) : kind{Kind::integer}, integer{v} {}
    Item(float v) : kind{Kind::real}, real{v} {}
    Item(std::string v) : kind{Kind::text}, text{std::move(v)} {}

    void put_into(textio::Statement& s) const
    {
        switch (kind) {
        case Kind::integer:
            s.put(integer);
            break;
        case Kind::real:
            s.put(real);
            break;
        case Kind::text:
            s.put(std::string_view{text});
            break;
        }
    }
};

/// Writes `items` with one statement on `unit`, connected to a fresh file at `file`, free-form or with
/// `layout`; returns the bytes the statement put into the file.
inline std::string statement_output(int unit, const std::string& file, const textio::Layout* layout,
                                    const std::vector<Item>& items)
{
    textio::open(unit, file, textio::Status::unknown);
    const auto put_all = [&items](textio::Statement s) {
        for (const Item& item : items) {
            item.put_into(s);
        }
        s.end();
    };
    if (layout != nullptr) {
        put_all(textio::begin_write(unit, *layout));
    } else {
        put_all(textio::begin_write(unit));
    }
    textio::close(unit);
    return read_file(file);
}

/// Connects `unit` for reading to the file at `file`, which then holds `bytes`.
inline void connect_input(int unit, const std::string& file, const std::string& bytes)
{
    textio::close(unit);
    write_file(file, bytes);
    textio::open(unit, file, textio::Status::old_file);
}

/// The report lines of a run-time message on a statement (form A).
inline std::string form_a(const std::string& message, const std::string& statement)
{
    return "? Run-Time Error\r\n? " + message + "\r\n? " + statement + ",...\n";
}

}  // namespace textio_test
