// Whether two names reach one file: by the file's identity when both exist, else by their normal paths.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "textio/unit.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder that is the current folder while a test runs.
class SameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("talv_same_file_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        fs::current_path(folder_);
    }

    void TearDown() override
    {
        fs::current_path(home_);
        fs::remove_all(folder_);
    }

    static void make_file(const char* name, const char* text)
    {
        FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fputs(text, f);
        std::fclose(f);
    }

    fs::path home_;
    fs::path folder_;
};

TEST_F(SameFileTest, NamesThatReachOneFile)
{
    make_file("a.OUT", "basin 1\n");
    make_file("b.OUT", "basin 2\n");
    make_file("A.OUT", "basin 3\n");
    fs::create_hard_link("a.OUT", "hard.OUT");
    fs::create_symlink("a.OUT", "link.OUT");
    fs::create_symlink("missing.OUT", "dangling.OUT");
    const std::string absolute = (folder_ / "a.OUT").string();

    using namespace std::string_literals;
    struct Row {
        std::string a;
        std::string b;
        bool same;
    };
    const Row rows[] = {
        {"a.OUT", "a.OUT", true},
        {"./a.OUT", "a.OUT", true},
        {"sub/../a.OUT", "a.OUT", true},
        {".//sub/..//./a.OUT", "a.OUT", true},
        {absolute, "a.OUT", true},
        // As the open takes a name: leading blanks skipped, the name ends at its NUL or trailing blanks.
        {"   a.OUT", "a.OUT", true},
        {"a.OUT\0   "s, "a.OUT     ", true},
        {"a.OUT\0b.OUT"s, "a.OUT", true},
        {"hard.OUT", "a.OUT", true},
        {"link.OUT", "a.OUT", true},
        {"b.OUT", "a.OUT", false},
        // Letter case tells two files apart where the file system does.
        {"A.OUT", "a.OUT", false},
        {"sub", "a.OUT", false},
        // A name of no file yet: the same only when the normal paths agree.
        {"proj.bnd", "a.OUT", false},
        {"dangling.OUT", "a.OUT", false},
        {"proj.bnd", "./proj.bnd", true},
        {"sub/../proj.bnd", "proj.bnd", true},
        {"nowhere/../proj.bnd", "proj.bnd", true},
        {"sub/proj.bnd", "proj.bnd", false},
        {"proj.bnd", "proj.flw", false},
        // An empty name reaches no file.
        {"", "", false},
        {"   ", "a.OUT", false},
        {"\0a.OUT"s, "a.OUT", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(textio::same_file(row.a, row.b), row.same) << '"' << row.a << "\" and \"" << row.b << '"';
        EXPECT_EQ(textio::same_file(row.b, row.a), row.same) << '"' << row.b << "\" and \"" << row.a << '"';
    }
}

}  // namespace
