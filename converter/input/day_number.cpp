// Day numbers of dates and times, and the land-runoff load to concentration conversion.
#include <cstdint>
#include <limits>

#include "converter/input/readers.h"

namespace converter {

namespace {

// 32-bit integer operations that wrap past the 32-bit range instead of overflowing, as the day number's
// integer arithmetic does for far years.
std::int32_t add(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t mul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Truncation toward zero of a binary32 value; a value outside the 32-bit range (or NaN) gives the
// most negative integer, as the processor's own conversion does.
std::int32_t truncate_to_int(float x)
{
    if (!(x > -2147483904.0f && x < 2147483648.0f)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(x);
}

}  // namespace

std::int32_t julian_day(std::int32_t month, std::int32_t day, std::int32_t year, std::int32_t hour,
                        std::int32_t min, std::int32_t jul0)
{
    // Day number of the date (Fliegel-Van Flandern) in 32-bit arithmetic. Every division truncates toward
    // zero, so January and February give a = -1; each product is formed before the division that follows
    // it. The divisors are positive, so no division can overflow.
    const std::int32_t a = sub(month, 14) / 12;
    const std::int32_t term1 = mul(1461, add(add(year, 4800), a)) / 4;
    const std::int32_t term2 = mul(367, sub(sub(month, 2), mul(12, a))) / 12;
    const std::int32_t term3 = mul(3, add(add(year, 4900), a) / 100) / 4;
    const std::int32_t ju = sub(add(add(sub(day, 32075), term1), term2), term3);

    // Time of day and reference in binary32, one rounding per step in this order: the sum with the day
    // number rounds the time of day to the precision of ju (a quarter day for present-day dates).
    float t = static_cast<float>(min) / 60.0f;
    t = t + static_cast<float>(hour);
    t = t / 24.0f;
    float x = t + static_cast<float>(ju);
    x = x - static_cast<float>(jul0);
    return truncate_to_int(x);
}

float pero_calc(float perold, float peroq)
{
    // Pounds per acre over inches of runoff to g/m3: three constant steps, never one combined factor,
    // because the combined factor changes the last bits.
    float q = perold / peroq;
    q = q * 453.5924f;
    q = q / 0.0254f;
    q = q / 4046.825f;
    return q;
}

}  // namespace converter
