// Checked arrays: the memory rule that refuses more than the machine can give, and start values that cost no
// memory until an element is used.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/textio/test_support.h"
#include "textio/checked_array.h"
#include "textio/detail/platform.h"
#include "textio/fixed_text.h"

namespace {

class CheckedArrayTest : public textio_test::TextioTest {
protected:
    void TearDown() override
    {
        textio::platform::set_available_memory(std::nullopt);
        TextioTest::TearDown();
    }
};

const std::string memory_report = "? Run-Time Error\r\n? Runtime memory allocation fails\r\n";

TEST_F(CheckedArrayTest, AllocationFitsOnlyWithinTheMemoryTheMachineCanGive)
{
    constexpr std::uint64_t unknown = UINT64_MAX;  // the figure when the machine does not tell
    struct Row {
        std::uint64_t figure;
        std::uint64_t count;
        std::size_t size;
        bool fits;
    };
    const std::vector<Row> rows = {
        {1000, 999, 1, true},     // just under
        {1000, 1000, 1, true},    // at
        {1000, 1001, 1, false},   // just over
        {1000, 125, 8, true},     // 1000 bytes of 8-byte elements
        {1000, 126, 8, false},    // 1008 bytes
        {1000, 12, 80, true},     // names of 80 characters: 960 bytes
        {1000, 13, 80, false},    // 1040 bytes
        {0, 1, 1, false},         // nothing to give
        {0, 0, 4, true},          // nothing asked
        {unknown, std::uint64_t{1} << 59, 16, true},    // 2^63 bytes
        {unknown, std::uint64_t{1} << 60, 16, false},   // 2^64 bytes: one more than any figure
        {unknown, std::uint64_t{1} << 62, 80, false},   // a product of counts that overflows 64 bits
        {unknown, UINT64_MAX, 2, false},
    };
    for (const Row& row : rows) {
        textio::platform::set_available_memory(row.figure);
        EXPECT_EQ(textio::detail::fits_in_memory(row.count, row.size), row.fits)
            << "figure " << row.figure << ", " << row.count << " elements of " << row.size << " bytes";
    }
}

TEST_F(CheckedArrayTest, AnAllocationBeyondTheFigureEndsTheRunWithTheMemoryReport)
{
    // 1000 floats and 1001 entries of (0:1000) fit in 4004 bytes; one element more does not.
    textio::platform::set_available_memory(4004);
    textio::Array1<float> at_figure{"JUL"};
    at_figure.allocate(1, 1001);
    at_figure(1001) = 1.0f;
    textio::Array1<std::int32_t> typ{"TYP"};
    typ.allocate(0, 1000);
    EXPECT_EQ(typ(1000), 0);

    auto [report, status] = run_ending([] {
        textio::Array1<float> over{"JUL"};
        over.allocate(1, 1002);
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(report, memory_report);

    // Rows times columns over the figure, however the two counts split it.
    std::tie(report, status) = run_ending([] {
        textio::Array2<float> series{"TNH4"};
        series.allocate(1, 2, 1, 501);
    });
    EXPECT_EQ(report, memory_report);

    // The largest extents of a two-dimensional array of 8-byte elements ask for more than 2^64 bytes: refused
    // with the machine's figure unknown too, not wrapped round to a small size.
    textio::platform::set_available_memory(UINT64_MAX);
    std::tie(report, status) = run_ending([] {
        textio::Array2<std::int64_t> huge{"HUGE"};
        huge.allocate(1, INT32_MAX, 1, INT32_MAX);
    });
    EXPECT_EQ(report, memory_report);
}

// Resident memory of this process, in bytes.
std::uint64_t resident_bytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    unsigned long long resident = 0;
    if (f != nullptr) {
        if (std::fscanf(f, "%llu %llu", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * 4096;
}

TEST_F(CheckedArrayTest, NamesNoRecordSetsReadAsBlanksWithoutMemorySpentOnThem)
{
    using Name = textio::FixedText<80>;
    const std::string blanks(80, ' ');

    // Ten million names: 800 MB if allocating wrote every entry's blanks.
    textio::platform::set_available_memory(std::uint64_t{1} << 40);
    static textio::Array1<Name> fil{"FIL"};
    const std::uint64_t before = resident_bytes();
    fil.allocate(0, 10'000'000);
    fil(2).set_trim_nul("a.OUT");
    EXPECT_LT(resident_bytes() - before, std::uint64_t{400'000'000});
    fil.release();

    // Entries around the blocks that get their blanks together, and the last entry, alone in its block.
    fil.allocate(0, 1'000'000);
    fil(64).set_trim_nul("b.OUT");
    for (const std::int32_t k : {0, 1, 63, 65, 127, 128, 999'999, 1'000'000}) {
        EXPECT_EQ(fil(k).view(), blanks) << "entry " << k;
    }
    EXPECT_EQ(fil(64).trimmed(), "b.OUT");
    fil(1'000'000).set_as_read("last.csv");
    EXPECT_EQ(fil(1'000'000).trimmed(), "last.csv");
    EXPECT_EQ(fil(999'999).view(), blanks);

    // A table given back and allocated anew starts blank again.
    fil.release();
    fil.allocate(0, 100);
    EXPECT_EQ(fil(64).view(), blanks);
    fil.release();
}

}  // namespace
