// The writers on hand-built stores: pair records formed with the bytes of their layout statement, wide segment
// numbers, a time axis of one step, the flow factors in their binary32 order, the Detrital Carbon multiplier
// gate, and the record layout of every boundary file as a reader walks it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "converter/store/store.h"
#include "converter/store/units.h"
#include "converter/writers/writers.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace {

using namespace converter;

// One entry of a test's file table: its name and conversion type. Point-source names are stored as read, TALV
// output file names trim + NUL.
struct TestFile {
    std::string name;
    std::int32_t type;
};

// Allocates the tables and series for `files` (file indexes 1, 2, ...) with the given columns of land-runoff
// flow, reach flow and water temperature; file index 0 holds a conversion type no file has.
void set_files(const std::vector<TestFile>& files, std::int32_t peroflow_column, std::int32_t roflow_column,
               std::int32_t temp_column)
{
    reset_store();
    iperoflow = peroflow_column;
    iroflow = roflow_column;
    itemp = temp_column;
    const auto count = static_cast<std::int32_t>(files.size());
    allocate_tables(1, count);
    allocate_series(count, iroflow, iperoflow, itemp);
    typ(0) = conversion::no_file;
    for (std::int32_t k = 1; k <= count; ++k) {
        const TestFile& f = files[static_cast<std::size_t>(k - 1)];
        if (f.type == conversion::point_source) {
            fil(k).set_as_read(f.name);
        } else {
            fil(k).set_trim_nul(f.name);
        }
        typ(k) = f.type;
    }
}

// A store with one reach TALV file (index 1) holding `values` as water temperature on days 0, 1, ...
void build_store(const std::vector<float>& values, const std::vector<std::int32_t>& segments)
{
    set_files({{"reach.OUT", 1}}, 0, 0, 1);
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

// Runs `writer` in a scratch folder (the diagnostic log open there) and returns the lines of `file` without
// their CR LF.
std::vector<std::string> run_writer(const std::function<void()>& writer, const char* file)
{
    char home[4096];
    EXPECT_NE(getcwd(home, sizeof home), nullptr);
    char folder[] = "/tmp/writers_test_XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    EXPECT_EQ(chdir(folder), 0);
    boundfile.set_trim_nul("unit.bnd");
    flowfile.set_trim_nul("unit.flw");
    textio::open(units::log, "Debug.log", textio::Status::unknown);
    writer();
    textio::close(units::log);
    std::ifstream in{file, std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
        line.pop_back();
        lines.push_back(line);
    }
    for (const char* name : {"unit.bnd", "unit.flw", "Debug.log"}) {
        std::remove(name);
    }
    EXPECT_EQ(chdir(home), 0);
    rmdir(folder);
    return lines;
}

std::vector<std::string> run_temp_out()
{
    return run_writer(temp_out, "unit.bnd");
}

// Values near the rounding edges of an F20.8 field, at every binary32 exponent that fits it and beyond, of
// both signs; the time axis mixes whole days, quarter days and negative times.
void build_rounding_edge_store()
{
    std::vector<float> values{12.345678f, 1234.5671f, 0.0423f, -2.5f, -0.0f, 123456789.0f, 6.0e-9f, -4.0e-9f,
                              5.0e-9f, 99999999999.0f, -1.0e10f, 3652.5f, 0.123456785f, 9.99999995f, 99999999.5f};
    for (int e = -30; e <= 40; ++e) {
        for (float m : {1.0f, 1.2345678f, 1.99999988f, 1.5f, 1.00000012f}) {
            const float v = std::ldexp(m, e);
            values.push_back(v);
            values.push_back(-v);
            values.push_back(std::nextafter(v, 0.0f));
        }
    }
    // Two boundaries on the same file: the second copies the series fields formed for the first.
    build_store(values, {1, 2});
    for (std::int32_t n = 1; n <= counter; ++n) {
        const float day = static_cast<float>(n - 1);
        jul(n) = n % 3 == 0 ? day * 0.25f : n % 5 == 0 ? -day : day;
    }
}

// The bytes of the layout statement "(2f20.8)" for each pair of system 1 of the temperature writer: jul(n) and
// wtemp(1, n) for each of the two boundaries.
std::vector<std::string> layout_statement_pairs()
{
    return run_writer(
        [] {
            static const textio::Layout pair_layout{"(2f20.8)"};
            textio::open(units::boundary, "unit.bnd", textio::Status::unknown);
            for (int boundary = 0; boundary < 2; ++boundary) {
                for (std::int32_t n = 1; n <= counter; ++n) {
                    textio::write_layout(units::boundary, pair_layout, jul(n), wtemp(1, n));
                }
            }
            textio::close(units::boundary);
        },
        "unit.bnd");
}

// The pair records of system 1 of a temperature boundary file with two boundaries: the pairs after the first
// segment and count records, then those after the second.
std::vector<std::string> system_one_pairs(const std::vector<std::string>& lines)
{
    const auto n = static_cast<std::size_t>(counter);
    std::vector<std::string> pairs;
    if (lines.size() < 8 + 2 * n) {
        ADD_FAILURE() << "boundary file of " << lines.size() << " lines";
        return pairs;
    }
    pairs.insert(pairs.end(), lines.begin() + 6, lines.begin() + 6 + static_cast<std::ptrdiff_t>(n));
    pairs.insert(pairs.end(), lines.begin() + 8 + static_cast<std::ptrdiff_t>(n),
                 lines.begin() + 8 + 2 * static_cast<std::ptrdiff_t>(n));
    return pairs;
}

// The writers form their pair records in place rather than through a layout statement, keeping the time column
// and the value fields of a repeated series; each formed pair has the bytes of the layout statement.
TEST(PairRecord, FormedPairsEqualTheLayoutStatement)
{
    build_rounding_edge_store();
    for (int run = 1; run <= 2; ++run) {
        const std::vector<std::string> formed = system_one_pairs(run_temp_out());
        const std::vector<std::string> expected = layout_statement_pairs();
        ASSERT_EQ(formed.size(), expected.size()) << "run " << run;
        for (std::size_t n = 0; n < formed.size(); ++n) {
            EXPECT_EQ(formed[n], expected[n]) << "run " << run << ", pair " << n << " of boundary "
                                              << 1 + n / static_cast<std::size_t>(counter);
        }
        // The second run has another time axis: no time column of the first may remain.
        for (std::int32_t n = 1; n <= counter; ++n) {
            jul(n) = jul(n) + 0.5f;
        }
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

// Flow factors: the land-runoff value is (0.042 * pero) * 0.02831 and the reach value 0.02831 * roflow, each
// product rounded to binary32 in that order. The values are chosen so that another grouping, or the factors
// taken as double constants, change the printed digits.
TEST(WriteFlows, FactorsInTheirBinary32Order)
{
    struct Row {
        float stored;
        const char* land_runoff;  // (0.042 * v) * 0.02831; 0.042 * (v * 0.02831) differs where noted
        const char* reach;        // 0.02831 * v; with 0.02831 as a double constant differs where noted
    };
    const Row rows[] = {
        {100.0f, "          0.11890200", "          2.83100000"},
        {4612.5f, "          5.48435440", "        130.57990000"},    // other grouping: 5.48435500
        {857.875f, "          1.02003100", "         24.28644100"},   // other grouping: 1.02003040
        {70736.5f, "         84.10711000", "       2002.55040000"},  // double constant: 2002.55020000
        {7.125f, "          0.00847177", "          0.20170880"},     // double constant: 0.20170874
        {-2.5f, "         -0.00297255", "         -0.07077500"},
        {1.0e-10f, "          0.00000000", "          0.00000000"},
    };
    const auto steps = static_cast<std::int32_t>(std::size(rows));
    set_files({{"land.OUT", 0}, {"reach.OUT", 1}}, 1, 1, 0);
    counter = steps;
    for (std::int32_t n = 1; n <= steps; ++n) {
        jul(n) = static_cast<float>(n);
        pero(1, n) = rows[static_cast<std::size_t>(n - 1)].stored;
        roflow(2, n) = rows[static_cast<std::size_t>(n - 1)].stored;
    }
    numflows = 2;
    allocate_flow_table(numflows);
    flowindex(1) = 1;
    flowindex(2) = 2;
    const std::vector<std::string> lines = run_writer(write_flows, "unit.flw");
    // Five heading records, then flow 1 (title, count, pairs) and flow 2.
    ASSERT_GT(lines.size(), 5u + 2u * (2u + std::size(rows)));
    EXPECT_EQ(lines[6], "      7       PERO Flow: ");
    const std::size_t reach_at = 7 + std::size(rows);
    EXPECT_EQ(lines[reach_at + 1], "      7       Reach Flow: ");
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        EXPECT_EQ(lines[7 + n].substr(20), rows[n].land_runoff) << "land-runoff row " << n;
        EXPECT_EQ(lines[reach_at + 2 + n].substr(20), rows[n].reach) << "reach row " << n;
    }
}

// A store for the advanced writer: reach TALV files 1, 2, ... on days 0 and 1, file n holding the PON values
// pons[n - 1], and boundaries on segments 4, 6, 8, ... fed by `files`, with the Detrital Carbon multiplier.
void build_pon_store(const std::vector<std::array<float, 2>>& pons, const std::vector<std::int32_t>& files,
                     float multiplier)
{
    std::vector<TestFile> reach_files;
    for (std::size_t n = 1; n <= pons.size(); ++n) {
        reach_files.push_back({"reach" + std::to_string(n) + ".OUT", 1});
    }
    set_files(reach_files, 0, 0, 0);
    const auto file_count = static_cast<std::int32_t>(pons.size());
    for (std::int32_t k = 1; k <= file_count; ++k) {
        pon1(k, 1) = pons[static_cast<std::size_t>(k - 1)][0];
        pon1(k, 2) = pons[static_cast<std::size_t>(k - 1)][1];
    }
    counter = 2;
    jul(1) = 0.0f;
    jul(2) = 1.0f;
    numseg = static_cast<std::int32_t>(files.size());
    for (std::int32_t n = 1; n <= numseg; ++n) {
        seg(n) = 2 * n + 2;
        f_bound(n) = files[static_cast<std::size_t>(n - 1)];
    }
    poc_mult = multiplier;
}

// Runs the advanced writer (closing the boundary file it leaves open) and returns the boundary file's lines and
// the line of the Detrital Carbon title.
std::pair<std::vector<std::string>, std::size_t> run_ma_out()
{
    std::vector<std::string> lines = run_writer(
        [] {
            ma_out();
            textio::close(units::boundary);
        },
        "unit.bnd");
    std::size_t carbon = 0;
    while (carbon < lines.size() && lines[carbon] != "  Detrital Carbon (mg/L)") {
        ++carbon;
    }
    return {std::move(lines), carbon};
}

// The Detrital Carbon system is PON times poc_mult while poc_mult > 0.0, one binary32 product per pair; at 0.0,
// -0.0 or below every boundary holds the constant 0.0. The Detrital Nitrogen system keeps the PON series.
TEST(MaOut, DetritalCarbonMultiplierGate)
{
    struct Row {
        float multiplier;
        bool copies;
        const char* first;  // value column of the first pair of system 12
    };
    const Row rows[] = {
        {2.5f, true, "          0.75000000"},
        {3.0f, true, "          0.90000003"},
        {1.0e-30f, true, "          0.00000000"},
        {0.0f, false, "          0.00000000"},
        {-0.0f, false, "          0.00000000"},
        {-1.0f, false, "          0.00000000"},
    };
    for (const Row& row : rows) {
        build_pon_store({{0.3f, 0.7f}}, {1}, row.multiplier);
        const auto [lines, carbon] = run_ma_out();
        ASSERT_LT(carbon + 12, lines.size()) << "multiplier " << row.multiplier;
        EXPECT_EQ(lines[carbon + 3], "      4       Boundary Segment Number");
        if (row.copies) {
            EXPECT_EQ(lines[carbon + 4].substr(0, 18), "      2          \"") << "multiplier " << row.multiplier;
        } else {
            EXPECT_EQ(lines[carbon + 4], "      2       # of Pairs") << "multiplier " << row.multiplier;
        }
        EXPECT_EQ(lines[carbon + 5], std::string{"          0.00000000"} + row.first) << "multiplier " << row.multiplier;
        // System 13 follows the two pairs and still holds the stored PON.
        EXPECT_EQ(lines[carbon + 7], "  Detrital Nitrogen (PON) (mg/L)");
        EXPECT_EQ(lines[carbon + 11].substr(0, 18), "      2          \"");
        EXPECT_EQ(lines[carbon + 12], "          0.00000000          0.30000001");
    }
}

TEST(MaOut, FileFeedingSeveralBoundariesGivesEachTheSameSeries)
{
    // Boundaries on files 1, 2, 1, 2: the third and fourth repeat the first two series within a system, and
    // system 13 (PON, the same array as system 12 without its multiplier) shows the unscaled values again.
    build_pon_store({{0.3f, 0.7f}, {0.5f, 0.25f}}, {1, 2, 1, 2}, 2.5f);
    const auto [lines, carbon] = run_ma_out();
    ASSERT_LT(carbon + 37, lines.size());
    const std::string day0 = "          0.00000000";
    const std::string day1 = "          1.00000000";
    struct Block {
        std::size_t first;  // line of the first boundary's segment record
        const char* values[2][2];  // file 1 and file 2, days 0 and 1
    };
    const Block blocks[] = {
        {carbon + 3, {{"          0.75000000", "          1.75000000"}, {"          1.25000000", "          0.62500000"}}},
        {carbon + 22, {{"          0.30000001", "          0.70000000"}, {"          0.50000000", "          0.25000000"}}},
    };
    for (const Block& b : blocks) {
        for (std::size_t n = 0; n < 4; ++n) {
            const std::size_t at = b.first + 4 * n;
            const auto& v = b.values[n % 2];
            EXPECT_EQ(lines[at].substr(0, 7), (n == 0 ? "      4" : n == 1 ? "      6" : n == 2 ? "      8" : "     10"));
            EXPECT_EQ(lines[at + 1].substr(0, 18), "      2          \"") << "line " << at + 1;
            EXPECT_EQ(lines[at + 2], day0 + v[0]) << "line " << at + 2;
            EXPECT_EQ(lines[at + 3], day1 + v[1]) << "line " << at + 3;
        }
    }
}

// Walks a boundary file as a reader does: the system count, then per system its title, the boundary count, the
// scale factors and per boundary its segment record and exactly one series whose count says how many pairs
// follow; every record kind has its length. Returns the titles in file order.
std::vector<std::string> walk_boundary_file(const std::vector<std::string>& lines, std::size_t systems,
                                            std::string_view count_suffix_of_source)
{
    std::vector<std::string> titles;
    std::size_t at = 0;
    auto next = [&]() -> const std::string& {
        static const std::string end_of_file;
        return at < lines.size() ? lines[at++] : end_of_file;
    };
    EXPECT_EQ(next().size(), 75u);
    for (std::size_t s = 0; s < systems; ++s) {
        const std::string& title = next();
        EXPECT_EQ(title.substr(0, 2), "  ") << title;
        titles.push_back(title);
        const std::string& boundaries = next();
        EXPECT_EQ(boundaries.size(), 32u) << title;
        EXPECT_EQ(next().size(), 60u) << title;
        const std::int32_t count = std::stoi(boundaries.substr(0, 5));
        for (std::int32_t b = 0; b < count; ++b) {
            const std::string& segment = next();
            EXPECT_EQ(segment.size(), 37u) << title;
            EXPECT_NE(segment.find("Boundary Segment Number"), std::string::npos) << title << ": " << segment;
            const std::string& series = next();
            const bool constant = series == "      2       # of Pairs";
            if (!constant) {
                EXPECT_NE(series.find(count_suffix_of_source), std::string::npos) << title << ": " << series;
                EXPECT_EQ(series.size(), count_suffix_of_source == "# Pairs File:" ? 155u : 99u) << title;
            }
            const std::int32_t pairs = std::stoi(series.substr(0, 7));
            for (std::int32_t n = 0; n < pairs; ++n) {
                EXPECT_EQ(next().size(), 40u) << title << " boundary " << b;
            }
        }
    }
    EXPECT_EQ(at, lines.size()) << "records after the last system";
    return titles;
}

// Every boundary kind in one store: land-runoff, reach, point-source with and without points, no file, and a
// TALV file of conversion type 7, which gets one constant series like a boundary without a file.
TEST(BoundaryLayout, EveryWriterGivesEachSegmentRecordOneSeries)
{
    set_files({{"land.OUT", 0}, {"reach.OUT", 1}, {"seven.OUT", 7}, {"points.csv", 2}, {"empty.csv", 2}}, 0, 0, 1);
    ichla1 = 1;
    counter = 3;
    for (std::int32_t n = 1; n <= counter; ++n) {
        jul(n) = static_cast<float>(n - 1);
    }
    for (std::int32_t c = 1; c <= csv_variables; ++c) {
        jmax(4, c) = 2;
        csv_values(c)(4, 1) = 1.5f;
        csv_values(c)(4, 2) = 2.5f;
        csv_days(c)(4, 1) = 4.0f;
        csv_days(c)(4, 2) = 9.0f;
    }
    numseg = 6;
    for (std::int32_t n = 1; n <= numseg; ++n) {
        seg(n) = 10 * n;
        f_bound(n) = n - 1;
    }
    poc_mult = 2.0f;
    debug = true;
    struct Writer {
        std::function<void()> run;
        std::size_t systems;
        std::string_view source_count;
        std::size_t constant_series;  // boundaries without data of their own, over all systems
    };
    const Writer writers[] = {
        // Per series-fed system: file 0, type 7 and the empty point-source file; plus constant systems.
        {eutro_out, 16, "          \"", 13 * 3 + 3 * 6},
        {temp_out, 5, "# Pairs File:", 2 * 3 + 3 * 6},
        {[] {
             ma_out();
             textio::close(units::boundary);
         },
         28, "          \"", 14 * 3 + 14 * 6},
    };
    for (const Writer& writer : writers) {
        const std::vector<std::string> lines = run_writer(writer.run, "unit.bnd");
        const std::vector<std::string> titles = walk_boundary_file(lines, writer.systems, writer.source_count);
        EXPECT_EQ(titles.size(), writer.systems);
        std::size_t constants = 0;
        for (const std::string& line : lines) {
            constants += line == "      2       # of Pairs" ? 1 : 0;
        }
        EXPECT_EQ(constants, writer.constant_series) << writer.systems << " systems";
    }
}

// The standard writer's Chla 1 system copies series only while ichla1 is not 0 (a negative column copies too);
// a boundary without a file holds 1.0, a point-source file without chlorophyll points 0.0.
TEST(EutroOut, ChlaOneGateOnItsColumn)
{
    struct Row {
        std::int32_t column;
        const char* talv;    // series record after the TALV boundary's segment record
        const char* points;  // after the segment record of the file without chlorophyll points
    };
    const Row rows[] = {
        {0, "      2       # of Pairs", "      2       # of Pairs"},
        {1, "      2          \"land.OUT", "      2       # of Pairs"},
        {-1, "      2          \"land.OUT", "      2       # of Pairs"},
    };
    for (const Row& row : rows) {
        set_files({{"land.OUT", 0}, {"plant.csv", 2}}, 0, 0, 0);
        counter = 2;
        jul(1) = 0.0f;
        jul(2) = 1.0f;
        chla1(1, 1) = 3.5f;
        chla1(1, 2) = 4.5f;
        jmax(2, 1) = 1;
        numseg = 3;
        for (std::int32_t n = 1; n <= numseg; ++n) {
            seg(n) = n;
            f_bound(n) = n - 1;
        }
        ichla1 = row.column;
        const std::vector<std::string> lines = run_writer(eutro_out, "unit.bnd");
        std::size_t chla = 0;
        while (chla < lines.size() && lines[chla] != "  Chla 1") {
            ++chla;
        }
        ASSERT_LT(chla + 14, lines.size()) << "column " << row.column;
        // Boundary 1, no file: the constant 1.0 whatever the column.
        EXPECT_EQ(lines[chla + 4], "      2       # of Pairs");
        EXPECT_EQ(lines[chla + 5], "          0.00000000          1.00000000");
        EXPECT_EQ(lines[chla + 8].substr(0, std::string_view{row.talv}.size()), row.talv) << "column " << row.column;
        const std::string second = row.column == 0 ? "          1.00000000          1.00000000"
                                                   : "          1.00000000          4.50000000";
        EXPECT_EQ(lines[chla + 10], second) << "column " << row.column;
        EXPECT_EQ(lines[chla + 12], row.points) << "column " << row.column;
        const std::string points_value = row.column == 0 ? "1.00000000" : "0.00000000";
        EXPECT_EQ(lines[chla + 13].substr(30), points_value) << "column " << row.column;
    }
}

}  // namespace
