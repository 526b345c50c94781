// The first-file scan, the TALV output file reader and the point-source reader on small files.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

#include "converter/input/readers.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/statement.h"

namespace {

using namespace converter;

// A fresh folder per test; files written byte for byte.
class ReadersTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rdr_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write_file(std::string_view name, std::string_view bytes)
    {
        const std::string path = (folder_ / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }

    std::filesystem::path folder_;
};

// N header lines for num_talv_data = 2, an empty one among them.
std::string header20()
{
    std::string s;
    for (int k = 1; k <= 20; ++k) {
        s += k == 2 ? "\r\n" : "header line " + std::to_string(k) + "\r\n";
    }
    return s;
}

// A store of `files` TALV output files with two values per record (runoff depth in column 1) and
// `csv_files` point-source files after them.
void set_talv_store(std::int32_t files, std::int32_t csv_files = 0)
{
    reset_store();
    num_talv_data = 2;
    nws = files;
    ncf = csv_files;
    numfiles = files + csv_files;
    allocate_tables(num_talv_data, numfiles);
    itn = 1, itp = 2, iperoflow = 1, itnpero = 1, itppero = 2;
    allocate_series(numfiles, iroflow, iperoflow, itemp);
    yr0 = 2005, mo0 = 1, dy0 = 5;
    converter::j0 = julian_day(mo0, dy0, yr0, 0, 0, 0);
}

TEST_F(ReadersTest, ScanReadsFromTheLastSeedDayRecordToTheEnd)
{
    // 100 daily records from 2005-01-01; the seed day is record 5, on line 25.
    std::string text = header20();
    for (int k = 0; k < 100; ++k) {
        const int month = k < 31 ? 1 : k < 59 ? 2 : k < 90 ? 3 : 4;
        const int day = k + 1 - (k < 31 ? 0 : k < 59 ? 31 : k < 90 ? 59 : 90);
        text += "1 2005 " + std::to_string(month) + " " + std::to_string(day) + " 0 0 1.0 2.0\r\n";
    }
    set_talv_store(1);
    fil(1).set_trim_nul(write_file("basin1.OUT", text));
    testing::internal::CaptureStdout();
    scan_first_talv_file();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Starting Date was found in TALV File at Line:   24\r\n");
    EXPECT_EQ(iheader, 20);
    EXPECT_EQ(numlines, 100);
    EXPECT_EQ(iskip, 24);
    EXPECT_EQ(counter, 96);  // records 5 to 100
}

TEST_F(ReadersTest, ScanLineCountsWrapForTheLargestValueCount)
{
    // 2147483647 values per record: the header count 2147483647 + 18 wraps to -2147483631, so no line is
    // skipped as a header, and the line numbers wrap the same way (32-bit arithmetic, no overflow).
    set_talv_store(1);
    num_talv_data = 2147483647;
    fil(1).set_trim_nul(write_file("wide.OUT", "1 2005 1 5 0 0\r\n1 2005 1 6 0 0\r\n"));
    testing::internal::CaptureStdout();
    scan_first_talv_file();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " Starting Date was found in TALV File at Line:  -2147483631\r\n");
    EXPECT_EQ(iheader, -2147483631);
    EXPECT_EQ(numlines, 2);
    EXPECT_EQ(iskip, -2147483631);
    EXPECT_EQ(counter, 2);
}

TEST_F(ReadersTest, ScanKeepsTheLastOfSeveralSeedDayRecords)
{
    // Hourly: four records of the day before, then 24 of the seed day, then 24 of the next day.
    std::string text = header20();
    for (int h = 20; h < 24; ++h) {
        text += "1 2005 1 4 " + std::to_string(h) + " 0 1 1\n";
    }
    for (int day = 5; day <= 6; ++day) {
        for (int h = 1; h <= 24; ++h) {
            text += "1 2005 1 " + std::to_string(day) + " " + std::to_string(h) + " 0 1 1\n";
        }
    }
    set_talv_store(1);
    fil(1).set_trim_nul(write_file("hourly.OUT", text));
    testing::internal::CaptureStdout();
    scan_first_talv_file();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(iskip, 47);
    EXPECT_EQ(counter, 25);
    EXPECT_NE(out.find(" Starting Date was found in TALV File at Line:   24\r\n"), std::string::npos);
    EXPECT_NE(out.find(" Starting Date was found in TALV File at Line:   47\r\n"), std::string::npos);
}

TEST_F(ReadersTest, ReaderFloorsTheRunoffDepthAndSetsTheTimeAxis)
{
    // Hour 24 of the seed day is day 1; the runoff depth column is raised to 1.0E-10 when smaller.
    std::string text = header20();
    text += "1 2005 1 5 24 0 0.0 1.0\r\n";
    text += "1.0 2005 1 6 12 0 -3.5 1.0\r\n";
    text += "1 2005 1 7 0 0 2.0E-10 1.0\r\n";
    text += "1 2005 1 7 21 0 NaN 1.0\r\n";
    text += "1 2005 1 8 0 0 0.1\r\n 2.0\r\n";  // a record over two lines
    set_talv_store(1);
    fil(1).set_trim_nul(write_file("basin1.OUT", text));
    iskip = 20;
    counter = 5;
    textio::open(units::log, write_file("Debug.log", ""), textio::Status::unknown);
    testing::internal::CaptureStdout();
    read_talv_files();
    testing::internal::GetCapturedStdout();
    textio::close(units::log);

    const float floor = std::bit_cast<float>(std::uint32_t{0x2EDBE6FF});
    EXPECT_EQ(pero(1, 1), floor);
    EXPECT_EQ(pero(1, 2), floor);
    EXPECT_EQ(pero(1, 3), 2.0e-10f);
    EXPECT_TRUE(std::isnan(pero(1, 4)));
    EXPECT_EQ(pero(1, 5), 0.1f);
    const float days[] = {1.0f, 1.0f, 2.0f, 3.0f, 3.0f};
    for (std::int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(jul(k), days[k - 1]) << "time step " << k;
    }
    EXPECT_EQ(tnh4_pero(1, 5), pero_calc(0.1f, 0.1f) * nh4_part);
}

TEST_F(ReadersTest, ReaderTakesEveryFileByPosition)
{
    // File 2 starts one day later and writes its basin number with a point: it is read line for line beside
    // file 1, and the time axis ends with its days.
    std::string first = header20();
    std::string second = header20();
    for (int d = 5; d <= 7; ++d) {
        first += "1 2005 1 " + std::to_string(d) + " 0 0 0.5 1.0\r\n";
        second += "12.0 2005 1 " + std::to_string(d + 1) + " 0 0 0.25 2.0\r\n";
    }
    second += "12.0 2005 1 9 0 0 9.0 9.0\r\n";  // beyond the lines of file 1: never read
    set_talv_store(2);
    fil(1).set_trim_nul(write_file("basin1.OUT", first));
    fil(2).set_trim_nul(write_file("basin2.OUT", second));
    const std::string field{fil(2).view()};
    textio::open(units::log, write_file("Debug.log", ""), textio::Status::unknown);
    testing::internal::CaptureStdout();
    scan_first_talv_file();
    read_talv_files();
    const std::string out = testing::internal::GetCapturedStdout();
    textio::close(units::log);

    EXPECT_EQ(iskip, 20);
    EXPECT_EQ(counter, 3);
    for (std::int32_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(jul(k), static_cast<float>(k)) << "time step " << k;
        EXPECT_EQ(pero(1, k), 0.5f) << "time step " << k;
        EXPECT_EQ(pero(2, k), 0.25f) << "time step " << k;
        EXPECT_EQ(tpo4(2, k), opo4_part * 2.0f) << "time step " << k;
    }
    // The last line shows the first 60 of the 80 stored characters of the name.
    EXPECT_TRUE(out.ends_with("File: " + field.substr(0, 60) + " Processed\r\n")) << out;
}

TEST_F(ReadersTest, PointSourceRecordsKeptAndDropped)
{
    const std::string csv =
        "index,year,month,day,hour,min,value\r\n"
        "1,2014,1,1,0,0,0.50\r\n"
        "1,2014,1,2,0,0,0.60\r\n"
        "17,2014,1,1,0,0,1.25\r\n"
        "20,2014,1,1,0,0,9.9\r\n"
        "1,2013,12,30,12,0,0.40\r\n"
        "3,2013,12,31,3,1,2.0\r\n"
        "3,2013,12,31,3,0,2.0\r\n"
        "\r\n"
        "3,2014,1,1,21,0,2.0\r\n"
        "1, 2014,1,1,12,0,0,10.34\r\n"
        "16 2014 1 3\r\n"
        "   12 0 18.5\r\n"
        ",2014,1,4,0,0,7.0";  // empty index: the index of the record before; no final line end
    set_talv_store(1, 1);
    fil(2).set_as_read(write_file("plant.csv", csv));
    converter::j0 = julian_day(1, 1, 2014, 0, 0, 0);
    testing::internal::CaptureStdout();
    read_csv_files();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" =  1, 2014,1,1,12,0,0,10.34                 =\r\n"), std::string::npos);

    struct Point {
        std::int32_t c, n;
        float day, value;
    };
    const Point points[] = {
        {1, 1, 0.0f, 0.50f}, {1, 2, 1.0f, 0.60f}, {1, 3, 0.0f, 0.0f},   {17, 1, 0.0f, 1.25f},
        {3, 1, 0.0f, 2.0f},  {3, 2, 1.0f, 2.0f},  {16, 1, 2.0f, 18.5f}, {16, 2, 3.0f, 7.0f},
    };
    for (const Point& p : points) {
        EXPECT_EQ(csv_days(p.c)(2, p.n), p.day) << "index " << p.c << " point " << p.n;
        EXPECT_EQ(csv_values(p.c)(2, p.n), p.value) << "index " << p.c << " point " << p.n;
    }
    for (std::int32_t c = 0; c <= csv_variables; ++c) {
        const std::int32_t expected = c == 1 ? 3 : c == 3 || c == 16 ? 2 : c == flow_variable ? 1 : 0;
        EXPECT_EQ(jmax(2, c), expected) << "index " << c;
        EXPECT_EQ(jmax(1, c), 0) << "TALV row, index " << c;
    }
}

TEST(PointSourceArrays, EachVariableIndexSelectsItsValueAndDayArray)
{
    const char* const names[][2] = {
        {"CSV_NH4", "JULNH"},     {"CSV_NOX", "JULNO"},     {"CSV_DON", "JULDON"},     {"CSV_PON", "JULPON"},
        {"CSV_PO4", "JULPO"},     {"CSV_DOP", "JULDOP"},    {"CSV_POP", "JULPOP"},     {"CSV_DO", "JULDO"},
        {"CSV_BODU1", "JULBOD1"}, {"CSV_BODU2", "JULBOD2"}, {"CSV_BODU3", "JULBOD3"},  {"CSV_TSS", "JULTSS"},
        {"CSV_CHLA1", "JULCHLA1"}, {"CSV_CHLA2", "JULCHLA2"}, {"CSV_CHLA3", "JULCHLA3"}, {"CSV_TEMP", "JULTEMP"},
        {"CSV_FLOW", "JULFLOW"},
    };
    for (std::int32_t c = 1; c <= csv_variables; ++c) {
        EXPECT_EQ(csv_values(c).name(), names[c - 1][0]) << "variable index " << c;
        EXPECT_EQ(csv_days(c).name(), names[c - 1][1]) << "variable index " << c;
    }
}

using ReadersDeathTest = ReadersTest;

TEST_F(ReadersDeathTest, BadInputFilesEndTheRunWithTheirReport)
{
    // Each row: the two TALV output files, the point-source file when one is listed, and the report.
    struct Case {
        const char* what;
        std::string talv1, talv2;
        bool csv_listed;
        std::string csv, report;
    };
    const std::string header = header20();
    const std::string record = "1 2005 1 5 0 0 0.5 1.0\r\n";
    const std::string past_end = "Attempt to read past end of file\r\n\\? READ\\(UNIT=";
    const std::string illegal = "Illegal character in numeric input\r\n\\? READ\\(UNIT=";
    const std::string csv_head = "index,year,month,day,hour,min,value\r\n1,2014,1,1,0,0,0.5\r\n";
    const Case cases[] = {
        {"first file shorter than its header", header.substr(0, header.rfind("header")), "", false, "",
         past_end + "22,"},
        {"basin number with a point in the first file", header + "1.0 2005 1 5 0 0 0.5 1.0\r\n", "", false, "",
         illegal + "22,"},
        {"empty line after the last record of the first file", header + record + "\r\n", "", false, "",
         past_end + "22,"},
        {"a value that is no number in file 2", header + record, header + "1 2005 1 5 0 0 x 1.0\r\n", false, "",
         illegal + "2,"},
        {"file 2 shorter than file 1", header + record + record, header + record, false, "", past_end + "2,"},
        {"empty point-source file", header + record, header + record, true, "", past_end + "1,"},
        {"empty line after the last point-source record", header + record, header + record, true,
         csv_head + "\r\n", past_end + "1,"},
        {"second heading line in a point-source file", header + record, header + record, true,
         csv_head + "index,year,month,day,hour,min,value\r\n", illegal + "1,"},
        {"hour with a point in a point-source file", header + record, header + record, true,
         csv_head + "1,2014,1,2,0.5,0,0.5\r\n", illegal + "1,"},
    };
    for (const Case& c : cases) {
        const std::string p1 = write_file("basin1.OUT", c.talv1);
        const std::string p2 = write_file("basin2.OUT", c.talv2);
        const std::string p3 = write_file("plant.csv", c.csv);
        const std::string log = write_file("Debug.log", "");
        EXPECT_EXIT(
            {
                set_talv_store(2, c.csv_listed ? 1 : 0);
                if (c.csv_listed) {
                    fil(3).set_as_read(p3);
                }
                fil(1).set_trim_nul(p1);
                fil(2).set_trim_nul(p2);
                textio::open(units::log, log, textio::Status::unknown);
                scan_first_talv_file();
                read_talv_files();
                read_csv_files();
                std::exit(0);
            },
            testing::ExitedWithCode(255), c.report)
            << c.what;
    }
}

TEST_F(ReadersDeathTest, NinetyFiveHundredAndFirstPointOfOneIndexEndsTheRun)
{
    // 9500 flow points and a few of another index fit; the next flow point does not.
    std::string csv = "header\n";
    for (int n = 1; n <= 9500; ++n) {
        csv += "17,2014,1,2,0,0,1.5\n";
        if (n % 1000 == 0) {
            csv += "1,2014,1,2,0,0,0.5\n";
        }
    }
    csv += "17,2014,1,3,0,0,2.5\n";
    const std::string path = write_file("flow.csv", csv);
    EXPECT_EXIT(
        {
            set_talv_store(0, 1);
            fil(1).set_as_read(path);
            converter::j0 = julian_day(1, 1, 2014, 0, 0, 0);
            read_csv_files();
        },
        testing::ExitedWithCode(255),
        "Subscript 9501 is out of range for dimension 2 for array \n\\? CSV_FLOW with bounds 1:9500\n\\? File csv_reader;");
}

}  // namespace
