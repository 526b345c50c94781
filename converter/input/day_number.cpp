// Day numbers of dates and times, and the land-runoff load to concentration conversion.
#include <cstdint>
#include <limits>

#include "converter/input/readers.h"

namespace converter {

namespace {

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
    // Day number of the date (Fliegel-Van Flandern). Every division truncates toward zero, so January and
    // February give a = -1; each product is formed before the division that follows it. The sums are
    // formed in 64 bits and wrapped to 32, which equals 32-bit arithmetic wherever that does not overflow.
    const std::int64_t a = (std::int64_t{month} - 14) / 12;
    const std::int64_t ju64 = std::int64_t{day} - 32075 + 1461 * (year + 4800 + a) / 4 +
                              367 * (month - 2 - 12 * a) / 12 - 3 * ((year + 4900 + a) / 100) / 4;
    const auto ju = static_cast<std::int32_t>(ju64);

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
