// Where a place on the globe lies on the world map: a plate carree
// (equirectangular) projection of one scale in both directions, 18944 pixels
// for the whole circle of longitude, cut at the Bering Strait so that the
// Americas lie west and Asia east, and from 75 degrees north down to about
// 63.6 degrees south. x wraps east-west as the map does.
#pragma once

#include <cmath>

namespace worldgen {

struct GlobeProjection {
    static constexpr int kWidth = 18944;
    static constexpr int kHeight = 7296;
    static constexpr double kPixelsPerDegree = kWidth / 360.0;
    static constexpr double kWestLongitude = -169.0;  // x = 0
    static constexpr double kNorthLatitude = 75.0;    // y = 0
    static constexpr double kSouthLatitude = kNorthLatitude - kHeight / kPixelsPerDegree;  // y = kHeight

    // The pixel of a latitude and longitude in degrees (north and east
    // positive); x in 0..kWidth-1, y unclamped.
    static void ToPixel(double latitude, double longitude, int& x, int& y)
    {
        double dx = (longitude - kWestLongitude) * kPixelsPerDegree;
        dx = std::fmod(dx, static_cast<double>(kWidth));
        if (dx < 0)
            dx += kWidth;
        x = static_cast<int>(dx);
        if (x >= kWidth)
            x = kWidth - 1;
        y = static_cast<int>(std::floor((kNorthLatitude - latitude) * kPixelsPerDegree));
    }
    // The latitude and longitude of a pixel's centre.
    static void ToDegrees(int x, int y, double& latitude, double& longitude)
    {
        longitude = kWestLongitude + (x + 0.5) / kPixelsPerDegree;
        if (longitude >= 180.0)
            longitude -= 360.0;
        latitude = kNorthLatitude - (y + 0.5) / kPixelsPerDegree;
    }
};

}  // namespace worldgen
