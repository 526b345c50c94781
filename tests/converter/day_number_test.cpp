// Day numbers of dates and times, and the land-runoff conversion, bit for bit.
#include <bit>
#include <chrono>
#include <cstdint>

#include <gtest/gtest.h>

#include "converter/input/readers.h"

namespace {

using converter::julian_day;
using converter::pero_calc;

struct DayCase {
    std::int32_t year, month, day, hour, min, jul0;
    std::int32_t expected;
};

template <std::size_t N>
void expect_days(const DayCase (&cases)[N])
{
    for (const DayCase& c : cases) {
        EXPECT_EQ(julian_day(c.month, c.day, c.year, c.hour, c.min, c.jul0), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.min << " reference " << c.jul0;
    }
}

TEST(JulianDay, DateAtMidnightIsItsDayNumber)
{
    const DayCase cases[] = {
        {2000, 1, 1, 0, 0, 0, 2451545},
        {1858, 11, 17, 0, 0, 0, 2400001},
        {2024, 2, 29, 0, 0, 0, 2460370},
        {2005, 1, 1, 0, 0, 0, 2453372},
        // January and February need the truncating division: a floor division shifts these by days.
        {2005, 2, 28, 0, 0, 0, 2453430},
        {2005, 3, 1, 0, 0, 0, 2453431},
        {2004, 2, 29, 0, 0, 0, 2453065},
        {2004, 3, 1, 0, 0, 0, 2453066},
        {1999, 12, 31, 0, 0, 0, 2451544},
        {2014, 1, 1, 0, 0, 0, 2456659},
    };
    expect_days(cases);
}

TEST(JulianDay, DayNumberArithmeticWrapsAtThirtyTwoBits)
{
    // Far years overflow the products of the day number; each operation wraps at 32 bits, so a point-source
    // record dated in such a year falls on the side of the seed day that the wrapped value gives. The
    // wrapped day numbers (-341535763, ...) then round to binary32 in the time-of-day steps.
    const DayCase cases[] = {
        {2000000, 1, 1, 0, 0, 0, -341535776},
        {1500000, 6, 15, 0, 0, 0, -524156864},
        {1469000, 1, 1, 0, 0, 0, -535479520},
        {-2000000, 1, 1, 0, 0, 0, 344977888},
        {2147483647, 12, 31, 0, 0, 0, -519043712},
        // The wrapped day number then takes the same binary32 steps as any other.
        {2000000, 1, 1, 0, 0, 2456659, -343992448},
        {-2000000, 1, 1, 0, 0, 2456659, 342521216},
    };
    expect_days(cases);
}

TEST(JulianDay, TimeOfDayRoundsToQuarterDaysAfterTheSeedDate)
{
    constexpr std::int32_t seed = 2453372;        // 2005-01-01
    constexpr std::int32_t csv_seed = 2456659;    // 2014-01-01
    const DayCase cases[] = {
        {2005, 1, 1, 0, 0, seed, 0},
        {2005, 1, 1, 12, 0, seed, 0},
        {2005, 1, 1, 20, 59, seed, 0},
        {2005, 1, 1, 21, 0, seed, 1},
        {2005, 1, 1, 23, 59, seed, 1},
        {2005, 1, 1, 24, 0, seed, 1},
        {2005, 1, 2, 0, 0, seed, 1},
        {2005, 3, 15, 6, 30, seed, 73},
        {2005, 12, 31, 23, 0, seed, 365},
        {2004, 12, 31, 0, 0, seed, -1},
        {2004, 12, 31, 3, 0, seed, -1},
        {2004, 12, 31, 3, 1, seed, 0},
        {2004, 12, 31, 12, 0, seed, 0},
        {2004, 12, 30, 12, 0, seed, -1},
        // Minute 60 is one more hour; 20:60 is 21:00.
        {2005, 1, 1, 20, 60, seed, 1},
        // Point-source records around their seed day: a day number below 0 drops the record.
        {2013, 12, 31, 3, 1, csv_seed, 0},
        {2013, 12, 31, 3, 0, csv_seed, -1},
        {2014, 1, 1, 21, 0, csv_seed, 1},
        {2014, 1, 1, 12, 0, csv_seed, 0},
        {2013, 12, 30, 12, 0, csv_seed, -1},
        {2014, 1, 2, 0, 0, csv_seed, 1},
    };
    expect_days(cases);
}

TEST(JulianDay, SweepOfCalendarDatesAndTimes)
{
    // Every date from 1600 to 2400 against the calendar's own day count (2440588 is 1970-01-01), and on
    // each date the quarter-day rule of the time of day after a reference 1000 days earlier.
    using namespace std::chrono;
    constexpr std::int32_t unix_epoch = 2440588;
    for (sys_days d = sys_days{year{1600} / January / 1}; d <= sys_days{year{2400} / December / 31}; d += days{1}) {
        const year_month_day ymd{d};
        const auto y = static_cast<std::int32_t>(int{ymd.year()});
        const auto m = static_cast<std::int32_t>(unsigned{ymd.month()});
        const auto dd = static_cast<std::int32_t>(unsigned{ymd.day()});
        const std::int32_t ju = unix_epoch + static_cast<std::int32_t>(d.time_since_epoch().count());
        ASSERT_EQ(julian_day(m, dd, y, 0, 0, 0), ju) << y << "-" << m << "-" << dd;
        ASSERT_EQ(julian_day(m, dd, y, 20, 59, ju - 1000), 1000) << y << "-" << m << "-" << dd;
        ASSERT_EQ(julian_day(m, dd, y, 21, 0, ju - 1000), 1001) << y << "-" << m << "-" << dd;
        ASSERT_EQ(julian_day(m, dd, y, 3, 1, ju + 1), 0) << y << "-" << m << "-" << dd;
        ASSERT_EQ(julian_day(m, dd, y, 3, 0, ju + 1), -1) << y << "-" << m << "-" << dd;
    }
}

TEST(PeroCalc, ThreeStepsGiveTheseBits)
{
    struct Case {
        float perold, peroq;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0x408D35F1},
        {0.5f, 0.25f, 0x410D35F1},
        {2.0f, 0.1f, 0x42B0836D},
        {1.0e-6f, 1.0e-10f, 0x472C6058},
        {0.0f, 1.0e-10f, 0x00000000},
        // One combined factor of the three constants would give one unit in the last place more here.
        {3.0f, 1.0f, 0x4153D0E9},
        {1.2f, 0.1f, 0x4253D0E9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(pero_calc(c.perold, c.peroq)), c.bits)
            << "pero_calc(" << c.perold << ", " << c.peroq << ")";
    }
}

}  // namespace
