// The temperature writer on a hand-built store: real fields near rounding edges, wide segment numbers, and a
// time axis of one step.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "converter/store/store.h"
#include "converter/store/units.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace {

using namespace converter;

// A store with one reach TALV file (index 1) holding `values` as water temperature on days 0, 1, ...
void build_store(const std::vector<float>& values, const std::vector<std::int32_t>& segments)
{
    itemp = 1;
    iperoflow = 0;
    allocate_tables(1, 1);
    allocate_series(1, 0);
    fil(1).set_trim_nul("reach.OUT");
    typ(0) = 5;
    typ(1) = 1;
    counter = static_cast<std::int32_t>(values.size());
    for (std::int32_t n = 1; n <= counter; ++n) {
        jul(n) = static_cast<float>(n - 1);
        wtemp(1, n) = values[static_cast<std::size_t>(n - 1)];
    }
    numseg = static_cast<std::int32_t>(segments.size());
    for (std::int32_t n = 1; n <= numseg; ++n) {
        seg(n) = segments[static_cast<std::size_t>(n - 1)];
        f_bound(n) = 1;
    }
}

// Runs temp_out in a scratch folder and returns the boundary file's lines without their CR LF.
std::vector<std::string> run_temp_out()
{
    char home[4096];
    EXPECT_NE(getcwd(home, sizeof home), nullptr);
    char folder[] = "/tmp/writers_test_XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    EXPECT_EQ(chdir(folder), 0);
    boundfile.set_trim_nul("unit.bnd");
    temp_out();
    std::ifstream in{"unit.bnd", std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
        line.pop_back();
        lines.push_back(line);
    }
    std::remove("unit.bnd");
    EXPECT_EQ(chdir(home), 0);
    rmdir(folder);
    return lines;
}

TEST(TempOut, PairValuesNearRoundingEdges)
{
    struct Row {
        float value;
        const char* field;
    };
    const Row rows[] = {
        {12.345678f, "         12.34568000"},   // 8th digit 8 rounds the 7th up and shows as 0
        {1234.5671f, "       1234.56710000"},   // 8th digit 1 shows unchanged
        {0.0423f, "          0.04230000"},
        {-2.5f, "         -2.50000000"},
        {-0.0f, "          0.00000000"},
        {123456789.0f, "  123456800.00000000"},
        {6.0e-9f, "          0.00000001"},
        {-4.0e-9f, "          0.00000000"},      // rounds to zero: no sign
        {99999999999.0f, "********************"},
        {-1.0e10f, "********************"},
        {3652.5f, "       3652.50000000"},
    };
    std::vector<float> values;
    for (const Row& row : rows) {
        values.push_back(row.value);
    }
    build_store(values, {1});
    const std::vector<std::string> lines = run_temp_out();
    // System count, title, boundary count, scale factors, segment record, count record, then the pairs.
    ASSERT_GT(lines.size(), 6 + std::size(rows));
    EXPECT_EQ(lines[5].size(), 155u);
    EXPECT_EQ(lines[5].substr(0, 27), "     11       # Pairs File:");
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        const std::string& pair = lines[6 + n];
        EXPECT_EQ(pair.size(), 40u) << "row " << n;
        EXPECT_EQ(pair.substr(20), rows[n].field) << "row " << n << " value " << rows[n].value;
    }
}

TEST(TempOut, SegmentNumbersWiderThanTheirFieldShowAsterisks)
{
    struct Row {
        std::int32_t segment;
        const char* record;
    };
    const Row rows[] = {
        {9999999, "9999999       Boundary Segment Number"},
        {12345678, "*******       Boundary Segment Number"},
        {-123456, "-123456       Boundary Segment Number"},
        {-1234567, "*******       Boundary Segment Number"},
    };
    std::vector<std::int32_t> segments;
    for (const Row& row : rows) {
        segments.push_back(row.segment);
    }
    build_store({1.0f}, segments);
    const std::vector<std::string> lines = run_temp_out();
    // System 1 copies one pair per boundary; in system 2 (constant 1.0) every boundary is its segment record
    // and the three constant-series records.
    const std::size_t system2 = 1 + 3 + std::size(rows) * 3;
    ASSERT_EQ(lines[system2], "  Salinty (ppt)");
    EXPECT_EQ(lines[system2 + 1], "    4       Number of boundaries");
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        const std::size_t at = system2 + 3 + n * 4;
        EXPECT_EQ(lines[at], rows[n].record) << "row " << n;
        // A time axis of one step: both pairs of the constant series hold jul(1).
        EXPECT_EQ(lines[at + 1], "      2       # of Pairs");
        EXPECT_EQ(lines[at + 2], "          0.00000000          1.00000000");
        EXPECT_EQ(lines[at + 3], lines[at + 2]);
    }
    // Systems 1 and 4 copy the reach file's one step; systems 2, 3 and 5 hold constant series.
    EXPECT_EQ(lines.size(), 1 + 2 * (3 + std::size(rows) * 3) + 3 * (3 + std::size(rows) * 4));
}

}  // namespace
