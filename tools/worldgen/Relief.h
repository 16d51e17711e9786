// The light of the globe world's land and water: a height field drawn from
// the provinces' terrain (ranges where the mountain provinces lie, rolling
// hills on plains and forests, dunes in the deserts, flat marshes), shaded
// by a light from the north-west, and the water's depth growing with its
// distance from the shore, so that every coast has its shallow band.
// Deterministic: the noise is the world's own hashed lattice, and every
// wavelength divides the map's width, so the picture wraps east to west.
#pragma once

#include <cstdint>
#include <vector>

#include "worldgen/WorldLayout.h"

namespace worldgen {

class Relief {
public:
    // One sample every kStep world pixels; the picture between is
    // interpolated, since the lightmaps keep no finer detail than that.
    static constexpr int kStep = 4;
    static constexpr int kWidth = kMapWidth / kStep;
    static constexpr int kHeight = kMapHeight / kStep;

    explicit Relief(const WorldLayout& world);

    // The brightness 0..255 at a world pixel (x in 0..18943, y in 0..7295):
    // 128 is flat land in the light; brighter faces the light, darker turns
    // away from it. Water is bright in the shallows, dark in the deep.
    int At(int x, int y) const;
    // The brightness of the picture at scale 1, 2 or 4: each pixel the mean
    // of the world pixels it covers, so that the dunes do not alias.
    int AtScale(int scale, int x, int y) const;
    // The land's height at a sample, 0 (sea level, and all water) to 255.
    int HeightAt(int gx, int gy) const { return m_height[Index(gx, gy)]; }

private:
    static size_t Index(int gx, int gy)
    {
        return static_cast<size_t>(gy) * kWidth + static_cast<size_t>(gx);
    }
    // Draws the great rivers: a line winding along each course, widening
    // toward its mouth, kept to the land.
    void DrawRivers(const WorldLayout& world);
    // How much river covers a world pixel, 0..255.
    int RiverAt(int x, int y) const
    {
        const int32_t t = m_riverTile[static_cast<size_t>(y / kTile) * kTilesAcross + static_cast<size_t>(x / kTile)];
        return t < 0 ? 0 : m_river[static_cast<size_t>(t) * kTile * kTile + static_cast<size_t>(y % kTile) * kTile +
                                   static_cast<size_t>(x % kTile)];
    }

    std::vector<uint8_t> m_light;
    std::vector<uint8_t> m_height;
    // The rivers' cover in tiles of kTile pixels, kept only where a river runs.
    static constexpr int kTile = 64;
    static constexpr int kTilesAcross = kMapWidth / kTile;
    std::vector<int32_t> m_riverTile;
    std::vector<uint8_t> m_river;
};

}  // namespace worldgen
