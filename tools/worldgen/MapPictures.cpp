// The sample world's pictures and map look: palettes, the terrain-symbol
// sheet and its index, the colour ramps of the map modes and the minimap
// pictures. All are drawn from the layout, so they agree with the map.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "worldgen/WorldLayout.h"

namespace worldgen {

namespace {

void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct Rgb {
    uint8_t r, g, b;
};

// A bottom-up Windows BMP: 8-bit with a palette, or 24-bit without.
std::string Bmp(int width, int height, int bits, const std::vector<Rgb>* palette, const std::vector<uint8_t>& rows)
{
    const int pitch = ((width * bits / 8) + 3) & ~3;
    const uint32_t tableBytes = bits == 8 ? 1024 : 0;
    const uint32_t offset = 14 + 40 + tableBytes;
    std::string out;
    out += "BM";
    Put32(out, offset + static_cast<uint32_t>(pitch * height));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(pitch * height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, bits == 8 ? 256 : 0);
    Put32(out, 0);
    if (bits == 8)
        for (int i = 0; i < 256; ++i) {
            const Rgb c = (*palette)[static_cast<size_t>(i)];
            out.push_back(static_cast<char>(c.b));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.r));
            out.push_back(0);
        }
    const int rowBytes = width * bits / 8;
    for (int y = height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(&rows[static_cast<size_t>(y * rowBytes)]),
                   static_cast<size_t>(rowBytes));
        out.append(static_cast<size_t>(pitch - rowBytes), '\0');
    }
    return out;
}

// Index 0 transparent green, 1 black (shadow), then a colour cube and greys.
std::vector<Rgb> GenericPalette()
{
    std::vector<Rgb> p(256, Rgb{0, 0, 0});
    p[0] = {0, 255, 0};
    int i = 2;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p[static_cast<size_t>(i++)] = {static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                               static_cast<uint8_t>(b * 51)};
    for (int k = 0; i < 256; ++i, ++k) {
        const auto v = static_cast<uint8_t>(k * 255 / 37);
        p[static_cast<size_t>(i)] = {v, v, v};
    }
    return p;
}

// The terrain symbols: one 32 x 32 tile per terrain kind (plains, forest,
// mountain, desert, marsh), plus an empty tile 0. Index 0 is transparent.
constexpr int kTileKinds = 6;

uint8_t TilePixel(int kind, int x, int y)
{
    switch (kind) {
    case 1:  // forest: small dark-green triangles
        return ((x % 8) >= 3 - (y % 8) / 3 && (x % 8) <= 3 + (y % 8) / 3 && (y % 8) < 6) ? 2 + 0 * 36 + 2 * 6 + 0 : 0;
    case 2:  // mountain: grey peaks
        return ((y % 16) >= 8 - ((x % 16) < 8 ? x % 16 : 15 - x % 16) && (y % 16) < 12) ? 2 + 216 + 20 : 0;
    case 3:  // desert: scattered dots
        return ((x * 7 + y * 13) % 23 == 0) ? 2 + 4 * 36 + 3 * 6 + 1 : 0;
    case 4:  // marsh: short horizontal strokes
        return ((y % 6) == 3 && (x % 8) < 4) ? 2 + 1 * 36 + 2 * 6 + 2 : 0;
    default:
        return 0;
    }
}

}  // namespace

bool WriteMapPictures(const WorldLayout& world, const std::string& folder, std::string& error)
{
    const std::vector<Rgb> palette = GenericPalette();
    const std::vector<uint8_t> one(16 * 16, 2);
    for (const char* name : {"tile.bmp", "landscape_palette.bmp", "storm_strip_palette.bmp", "resource.bmp", "flag palette.bmp"})
        if (!SaveBytes(folder + "/GFX/palette/" + name, Bmp(16, 16, 8, &palette, one), error))
            return false;

    // Tiles: kind k at tile column k, row 0.
    std::vector<uint8_t> sheet(static_cast<size_t>(32 * kTileKinds * 32), 0);
    for (int k = 0; k < kTileKinds; ++k)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                sheet[static_cast<size_t>(y * 32 * kTileKinds + 32 * k + x)] = TilePixel(k, x, y);
    if (!SaveBytes(folder + "/Map/tiles.bmp", Bmp(32 * kTileKinds, 32, 8, &palette, sheet), error))
        return false;

    // The tile index, column-major over the zoom-0 blocks: the tile of the
    // terrain under the block's centre (sea and strips: none).
    std::string index;
    for (int c = 0; c < 592; ++c)
        for (int r = 0; r < 228; ++r) {
            const int id = world.IdAt(32 * c + 16, 32 * r + 16);
            int kind = 0;
            if (id > 0) {
                const int t = world.Provinces()[static_cast<size_t>(id)].terrain;
                kind = t >= Forest && t <= Marsh ? t : 0;
            }
            Put16(index, static_cast<uint32_t>(kind));
        }
    if (!SaveBytes(folder + "/Map/index.tbl", index, error))
        return false;

    // The 26 colour ramps of the map modes: two rows of title, then four
    // stops of red, green, blue and row, the rows rising within 0..63.
    static const Rgb kRamp[26] = {
        {120, 110, 90},  {230, 200, 60},  {190, 180, 140}, {160, 60, 60},   {60, 120, 160}, {200, 120, 60},
        {120, 160, 60},  {150, 120, 80},  {170, 90, 170},  {90, 170, 170},  {200, 170, 90}, {60, 150, 60},
        {190, 80, 80},   {110, 110, 180}, {235, 235, 245}, {180, 140, 200}, {200, 70, 50},  {90, 140, 70},
        {160, 160, 90},  {220, 150, 100}, {100, 100, 140}, {150, 30, 30},   {140, 130, 120}, {70, 110, 170},
        {40, 40, 40},    {90, 90, 90},
    };
    std::string scales;
    for (int s = 0; s < 26; ++s) {
        const Rgb c = kRamp[s];
        scales += "Ramp;" + std::to_string(s) + ";;;\r\nRed;Green;Blue;Row\r\n";
        const int rows[4] = {0, 20, 44, 64};
        const double f[4] = {1.25, 1.1, 0.9, 0.7};
        for (int k = 0; k < 4; ++k) {
            auto comp = [&](int v) { return std::to_string(std::min(255, static_cast<int>(v * f[k]))); };
            scales += comp(c.r) + ";" + comp(c.g) + ";" + comp(c.b) + ";" + std::to_string(rows[k]) + "\r\n";
        }
    }
    if (!SaveBytes(folder + "/Map/colorscales.csv", scales, error))
        return false;

    // The minimap pictures, 192 x 74, 24-bit: the explored picture shows land
    // and sea, the unexplored one a pale paper colour.
    constexpr int kW = 192, kH = 74;
    std::vector<uint8_t> full(static_cast<size_t>(kW * kH * 3)), empty(full.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int id = world.IdAt(x * kMapWidth / kW + 8, y * kMapHeight / kH + 8);
            const bool land = id > 0 && world.Provinces()[static_cast<size_t>(id)].IsLand();
            uint8_t* f = &full[static_cast<size_t>((y * kW + x) * 3)];
            uint8_t* e = &empty[static_cast<size_t>((y * kW + x) * 3)];
            // BGR order in the file.
            f[0] = land ? 70 : 150;
            f[1] = land ? 140 : 100;
            f[2] = land ? 120 : 50;
            e[0] = 200;
            e[1] = 230;
            e[2] = 240;
        }
    if (!SaveBytes(folder + "/GFX/Map/minimapfull.bmp", Bmp(kW, kH, 24, nullptr, full), error) ||
        !SaveBytes(folder + "/GFX/Map/minimapempty.bmp", Bmp(kW, kH, 24, nullptr, empty), error))
        return false;
    return true;
}

}  // namespace worldgen
