// Conversions of the computer player's float values to whole numbers.
// Scores, tolerances and weights come from money and troop amounts that
// can grow without bound (or be no number at all after a bad division); a
// plain cast of such a float is undefined, so every conversion saturates.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncated towards zero; no number gives 0, values beyond the int range
// its nearest end.
inline int ClampToInt(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
    if (value >= kHigh)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The same for double-precision values (products of counts and weights).
inline int ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
