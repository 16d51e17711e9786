// The sample world's pictures and map look: palettes, the sheet of ground
// cover (tree crowns, marsh pools, desert scrub) and its index, the colour
// ramps of the map modes and the minimap pictures. All are drawn from the
// layout, so they agree with the map.
#include <algorithm>
#include <array>
#include <cmath>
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

// The palette of the terrain pictures ("tile.bmp"): index 0 transparent,
// 1 black, then eight tones of each kind of ground cover, dark to light.
enum TileTone {
    kBroadleaf = 2,   // deciduous and tropical crowns
    kConifer = 10,    // the northern forests
    kWater = 18,      // marsh pools
    kReed = 26,       // marsh reeds
    kScrub = 34,      // desert shrubs
    kStone = 42,      // desert stones
    kTileTones = 50,
};

std::vector<Rgb> TilePalette()
{
    std::vector<Rgb> p = GenericPalette();
    struct Ramp {
        int first;
        Rgb dark, light;
    };
    static const Ramp kRamps[] = {
        {kBroadleaf, {20, 44, 18}, {150, 186, 92}},
        {kConifer, {12, 34, 24}, {104, 146, 96}},
        {kWater, {62, 98, 112}, {170, 200, 198}},
        {kReed, {44, 64, 30}, {150, 164, 92}},
        {kScrub, {70, 78, 40}, {156, 156, 96}},
        {kStone, {110, 84, 56}, {226, 206, 168}},
    };
    for (const Ramp& r : kRamps)
        for (int k = 0; k < 8; ++k) {
            auto mix = [k](int a, int b) { return static_cast<uint8_t>(a + (b - a) * k / 7); };
            p[static_cast<size_t>(r.first + k)] = {mix(r.dark.r, r.light.r), mix(r.dark.g, r.light.g),
                                                   mix(r.dark.b, r.light.b)};
        }
    return p;
}

// The tool's own generator for the pictures: a hash of a seed and a count.
struct Dice {
    uint32_t state;
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 <= value < 1
    double Unit() { return (Next() & 0xFFFFFF) / 16777216.0; }
};

// The tiles of the terrain sheet: one row for each kind of ground cover,
// in each row four drawings (variants) of the whole tile and, for the
// blocks the cover only partly fills, the same drawings kept to each set of
// the tile's quarters (bit 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right): column 4 x mask + variant. Tile (0, 0) is empty.
enum TileRow { kNoCover = 0, kBroadleafRow = 1, kConiferRow = 2, kMarshRow = 3, kDesertRow = 4, kTileRows = 5 };
constexpr int kVariants = 4;
constexpr int kTileColumns = 16 * kVariants;

struct Tile {
    uint8_t px[32][32] = {};
    void Put(int x, int y, int tone)
    {
        if (x >= 0 && x < 32 && y >= 0 && y < 32)
            px[y][x] = static_cast<uint8_t>(tone);
    }
};

bool InMask(double x, double y, int mask)
{
    const int q = (x >= 16 ? 1 : 0) + (y >= 16 ? 2 : 0);
    return (mask >> q) & 1;
}

// Tree crowns scattered over a jittered lattice, each lit from the
// north-west with its shadow falling south-east; drawn back to front.
void DrawForest(Tile& t, int variant, int mask, bool conifer)
{
    Dice dice(static_cast<uint32_t>(variant * 97 + (conifer ? 1000 : 0) + 11));
    struct Crown {
        double x, y, r;
    };
    std::vector<Crown> crowns;
    // Darts thrown at the tile, each kept when it stands clear of those
    // kept before: an even scatter without rows.
    for (int attempt = 0; attempt < 400; ++attempt) {
        const double r = (conifer ? 1.7 : 2.1) + dice.Unit() * 1.1;
        const double x = r - 1 + dice.Unit() * (33 - 2 * r), y = r - 1 + dice.Unit() * (33 - 2 * r);
        bool clear = true;
        for (const Crown& c : crowns) {
            const double gap = (c.r + r) * (conifer ? 0.78 : 0.86);
            clear = clear && (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y) >= gap * gap;
        }
        if (clear)
            crowns.push_back({x, y, r});
    }
    // Clearings, and the quarters the cover does not reach.
    std::erase_if(crowns, [&](const Crown& c) { return !InMask(c.x, c.y, mask) || dice.Unit() < 0.1; });
    std::stable_sort(crowns.begin(), crowns.end(), [](const Crown& a, const Crown& b) { return a.y < b.y; });
    const int base = conifer ? kConifer : kBroadleaf;
    for (const Crown& c : crowns)  // the shadows first, under every crown
        for (int y = static_cast<int>(c.y - c.r); y <= static_cast<int>(c.y + c.r + 2); ++y)
            for (int x = static_cast<int>(c.x - c.r); x <= static_cast<int>(c.x + c.r + 2); ++x) {
                const double dx = x + 0.5 - (c.x + 1.3), dy = y + 0.5 - (c.y + 1.2);
                if (dx * dx + dy * dy <= c.r * c.r)
                    t.Put(x, y, base);
            }
    for (const Crown& c : crowns)
        for (int y = static_cast<int>(c.y - c.r - 2); y <= static_cast<int>(c.y + c.r + 1); ++y)
            for (int x = static_cast<int>(c.x - c.r - 1); x <= static_cast<int>(c.x + c.r + 1); ++x) {
                const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
                double inside;
                if (conifer) {
                    // A cone seen from above and a little south: a point at the top.
                    const double top = c.y - c.r * 1.5, height = c.r * 2.4;
                    const double f = (y + 0.5 - top) / height;
                    if (f < 0 || f > 1)
                        continue;
                    const double half = c.r * (0.25 + 0.75 * f);
                    if (std::abs(dx) > half)
                        continue;
                    inside = std::abs(dx) / half;
                } else {
                    const double d2 = dx * dx + dy * dy;
                    if (d2 > c.r * c.r)
                        continue;
                    inside = std::sqrt(d2) / c.r;
                }
                const double lit = (-dx * 0.7 - dy * 0.7) / c.r;  // 1 toward the light
                int tone = static_cast<int>(std::lround(3.6 + 2.6 * lit - 1.2 * inside * inside));
                if (inside > 0.8 && lit < 0)
                    tone -= 1;
                t.Put(x, y, base + std::clamp(tone, 1, 7));
            }
}

// Pools of standing water with reeds at their edges.
void DrawMarsh(Tile& t, int variant, int mask)
{
    Dice dice(static_cast<uint32_t>(variant * 131 + 7));
    for (int k = 0; k < 9; ++k) {
        const double x = 2 + dice.Unit() * 26, y = 2 + dice.Unit() * 27;
        const double w = 2.5 + dice.Unit() * 3, h = 0.8 + dice.Unit() * 0.8;
        if (!InMask(x, y, mask))
            continue;
        for (int py = static_cast<int>(y - h - 1); py <= static_cast<int>(y + h + 1); ++py)
            for (int px = static_cast<int>(x - w - 1); px <= static_cast<int>(x + w + 1); ++px) {
                const double dx = (px + 0.5 - x) / w, dy = (py + 0.5 - y) / h;
                const double d = dx * dx + dy * dy;
                if (d <= 1)
                    t.Put(px, py, kWater + std::clamp(static_cast<int>(std::lround(4 + 3 * dy - 2 * d)), 0, 7));
            }
        // Reeds: short strokes on the pool's north and west shore.
        const int reeds = 2 + static_cast<int>(dice.Next() % 3);
        for (int r = 0; r < reeds; ++r) {
            const int rx = static_cast<int>(x - w + dice.Unit() * w * 1.2);
            const int ry = static_cast<int>(y - h);
            const int tall = 2 + static_cast<int>(dice.Next() % 2);
            for (int j = 0; j < tall; ++j)
                t.Put(rx, ry - j, kReed + (j == tall - 1 ? 6 : 2 + j));
        }
    }
}

// A few low shrubs and stones on the sand.
void DrawDesert(Tile& t, int variant, int mask)
{
    Dice dice(static_cast<uint32_t>(variant * 173 + 3));
    for (int k = 0; k < 5; ++k) {
        const int x = 2 + static_cast<int>(dice.Unit() * 28), y = 2 + static_cast<int>(dice.Unit() * 28);
        const bool stone = dice.Unit() < 0.45;
        if (!InMask(x, y, mask))
            continue;
        if (stone) {
            t.Put(x + 1, y + 1, kStone);
            t.Put(x, y, kStone + 7);
            t.Put(x + 1, y, kStone + 4);
            t.Put(x, y + 1, kStone + 3);
        } else {
            t.Put(x + 1, y + 1, kScrub);
            t.Put(x, y, kScrub + 5);
            t.Put(x - 1, y, kScrub + 3);
            t.Put(x, y - 1, kScrub + 7);
            t.Put(x + 1, y, kScrub + 2);
        }
    }
}

Tile DrawTile(int row, int variant, int mask)
{
    Tile t;
    switch (row) {
    case kBroadleafRow:
        DrawForest(t, variant, mask, false);
        break;
    case kConiferRow:
        DrawForest(t, variant, mask, true);
        break;
    case kMarshRow:
        DrawMarsh(t, variant, mask);
        break;
    case kDesertRow:
        DrawDesert(t, variant, mask);
        break;
    default:
        break;
    }
    return t;
}

// The terrain of the ground at a world pixel: the province of its square
// cell (lakes are water).
int GroundAt(const WorldLayout& world, int x, int y)
{
    const Province& p = world.Provinces()[static_cast<size_t>(
        world.CellOwner(x / WorldLayout::kGlobeCell, y / WorldLayout::kGlobeCell))];
    return p.lake || !p.IsLand() ? Sea : p.terrain;
}

// The tile of a zoom-0 block: the cover most of its quarters hold, drawn
// in the quarters at least half covered by it.
uint16_t BlockTile(const WorldLayout& world, int c, int r)
{
    int count[3][4] = {};  // forest, marsh, desert by quarter
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const int t = GroundAt(world, 32 * c + 2 + 4 * i, 32 * r + 2 + 4 * j);
            const int k = t == Forest ? 0 : t == Marsh ? 1 : t == Desert ? 2 : -1;
            if (k >= 0)
                ++count[k][(i >= 4 ? 1 : 0) + (j >= 4 ? 2 : 0)];
        }
    int best = -1, bestQuarters = 0, bestMask = 0;
    for (int k = 0; k < 3; ++k) {
        int mask = 0, quarters = 0;
        for (int q = 0; q < 4; ++q)
            if (count[k][q] >= 8) {
                mask |= 1 << q;
                ++quarters;
            }
        if (quarters > bestQuarters) {
            best = k;
            bestQuarters = quarters;
            bestMask = mask;
        }
    }
    if (best < 0)
        return 0;
    const double latitude = 75.0 - (32.0 * r + 16) * 360.0 / kMapWidth;
    const int row = best == 0 ? (latitude > 50 || latitude < -42 ? kConiferRow : kBroadleafRow)
                              : best == 1 ? kMarshRow : kDesertRow;
    const uint32_t h = static_cast<uint32_t>(c) * 73856093u ^ static_cast<uint32_t>(r) * 19349663u;
    const int variant = static_cast<int>((h ^ (h >> 11)) % kVariants);
    return static_cast<uint16_t>((row << 8) | (bestMask * kVariants + variant));
}

// The grid world's tile: the cover of the province under the block's
// centre, over the whole block.
uint16_t GridBlockTile(const WorldLayout& world, int c, int r)
{
    const int id = world.IdAt(32 * c + 16, 32 * r + 16);
    const int t = id > 0 ? world.Provinces()[static_cast<size_t>(id)].terrain : Sea;
    const int row = t == Forest ? kBroadleafRow : t == Marsh ? kMarshRow : t == Desert ? kDesertRow : kNoCover;
    return row == kNoCover ? 0 : static_cast<uint16_t>((row << 8) | (15 * kVariants));
}

// A colour as BuildShades will show it: the game darkens each component c
// to c x (c / 256 x 0.6 + 0.5) x 0.9, so the ramps are written with the
// value that comes out as the wanted one.
int Unshaded(double want)
{
    const double a = 0.9 * 0.6 / 256, b = 0.9 * 0.5;
    return std::clamp(static_cast<int>(std::lround((-b + std::sqrt(b * b + 4 * a * want)) / (2 * a))), 0, 255);
}

}  // namespace

bool WriteMapPictures(const WorldLayout& world, const std::string& folder, std::string& error)
{
    const std::vector<Rgb> palette = GenericPalette();
    const std::vector<uint8_t> one(16 * 16, 2);
    for (const char* name : {"landscape_palette.bmp", "storm_strip_palette.bmp", "resource.bmp", "flag palette.bmp"})
        if (!SaveBytes(folder + "/GFX/palette/" + name, Bmp(16, 16, 8, &palette, one), error))
            return false;

    // The terrain sheet (see DrawTile) and its palette.
    const std::vector<Rgb> tilePalette = TilePalette();
    if (!SaveBytes(folder + "/GFX/palette/tile.bmp", Bmp(16, 16, 8, &tilePalette, one), error))
        return false;
    const int sheetWidth = 32 * kTileColumns;
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetWidth * 32 * kTileRows), 0);
    for (int row = 1; row < kTileRows; ++row)
        for (int mask = 1; mask < 16; ++mask)
            for (int v = 0; v < kVariants; ++v) {
                const Tile t = DrawTile(row, v, mask);
                const int column = mask * kVariants + v;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        sheet[static_cast<size_t>((32 * row + y) * sheetWidth + 32 * column + x)] = t.px[y][x];
            }
    if (!SaveBytes(folder + "/Map/tiles.bmp", Bmp(sheetWidth, 32 * kTileRows, 8, &tilePalette, sheet), error))
        return false;

    // The tile index, column-major over the zoom-0 blocks.
    std::string index;
    for (int c = 0; c < 592; ++c)
        for (int r = 0; r < 228; ++r)
            Put16(index, world.OnGlobe() ? BlockTile(world, c, r) : GridBlockTile(world, c, r));
    if (!SaveBytes(folder + "/Map/index.tbl", index, error))
        return false;

    // The 26 colour ramps of the map modes: two rows of title, then four
    // stops of red, green, blue and row. The relief picks the row: 0 is a
    // slope in full light, about 32 flat ground, 64 deep shadow. The slots
    // that the terrain mode uses are the ground's own colours (1 forest,
    // 2 plains, 7 sand, 14 snow, 17 marsh, 22 rock, 23 water); the others
    // are the countries' colours, as their names in the country table say.
    struct Ramp {
        Rgb flat;
        Rgb stops[4];  // all zero: derived from the flat colour
    };
    static const Ramp kRamps[26] = {
        {{112, 102, 86}, {}},    // 0 black: unowned land in the relations mode
        {{84, 124, 58}, {}},     // 1 green: forest floor
        {{170, 176, 104}, {}},   // 2 orange: grassland (and neutral land)
        {{128, 172, 214}, {}},   // 3 light blue
        {{184, 184, 178}, {}},   // 4 light grey
        {{200, 162, 118}, {}},   // 5 light brown
        {{196, 160, 40}, {}},    // 6 dark yellow
        {{0, 0, 0}, {{252, 240, 204}, {240, 216, 160}, {214, 180, 120}, {150, 112, 70}}},  // 7 yellow: sand
        {{98, 98, 104}, {}},     // 8 dark grey
        {{238, 226, 148}, {}},   // 9 light yellow
        {{142, 142, 138}, {}},   // 10 grey
        {{42, 104, 52}, {}},     // 11 dark green
        {{64, 96, 196}, {}},     // 12 blue
        {{232, 132, 120}, {}},   // 13 light red
        {{0, 0, 0}, {{255, 255, 255}, {242, 246, 252}, {210, 220, 236}, {126, 140, 174}}},  // 14 white: snow
        {{112, 74, 40}, {}},     // 15 dark brown
        {{204, 52, 40}, {}},     // 16 red
        {{0, 0, 0}, {{188, 204, 160}, {140, 164, 122}, {104, 128, 96}, {58, 78, 62}}},  // 17 light green: marsh
        {{242, 172, 100}, {}},   // 18 light orange
        {{152, 102, 60}, {}},    // 19 brown
        {{44, 54, 134}, {}},     // 20 dark blue
        {{134, 32, 32}, {}},     // 21 dark red
        {{0, 0, 0}, {{250, 248, 244}, {200, 188, 166}, {146, 130, 108}, {70, 62, 56}}},  // 22 dark orange: rock
        {{0, 0, 0}, {{126, 194, 198}, {76, 148, 182}, {40, 94, 148}, {20, 48, 98}}},    // 23 water
        {{0, 0, 0}, {{40, 40, 40}, {40, 40, 40}, {40, 40, 40}, {40, 40, 40}}},          // 24 borders
        {{0, 0, 0}, {{90, 90, 90}, {90, 90, 90}, {90, 90, 90}, {90, 90, 90}}},          // 25
    };
    std::string scales;
    for (int s = 0; s < 26; ++s) {
        const Ramp& ramp = kRamps[s];
        Rgb stops[4];
        const bool derived = ramp.stops[0].r == 0 && ramp.stops[0].g == 0 && ramp.stops[0].b == 0 && s != 24;
        for (int k = 0; k < 4; ++k) {
            if (!derived) {
                stops[k] = ramp.stops[k];
                continue;
            }
            // Light toward white, shadow toward a darker, cooler tone.
            static const double kScale[4] = {1.28, 1.1, 0.9, 0.55};
            static const double kWhite[4] = {0.18, 0.04, 0, 0};
            auto comp = [&](int v) {
                const double c = v * kScale[k];
                return static_cast<uint8_t>(std::min(255.0, c + (255 - c) * kWhite[k]));
            };
            stops[k] = {comp(ramp.flat.r), comp(ramp.flat.g), comp(ramp.flat.b)};
        }
        scales += "Ramp;" + std::to_string(s) + ";;;\r\nRed;Green;Blue;Row\r\n";
        const int rows[4] = {0, 20, 44, 64};
        for (int k = 0; k < 4; ++k)
            scales += std::to_string(Unshaded(stops[k].r)) + ";" + std::to_string(Unshaded(stops[k].g)) + ";" +
                      std::to_string(Unshaded(stops[k].b)) + ";" + std::to_string(rows[k]) + "\r\n";
    }
    if (!SaveBytes(folder + "/Map/colorscales.csv", scales, error))
        return false;

    // The minimap pictures, 192 x 74, 24-bit: the explored picture shows the
    // world's ground (each pixel the mean of 36 points of the land and water
    // it covers, so that coasts are soft and small islands show), the sea
    // lighter along the coasts; the unexplored one a pale paper colour.
    constexpr int kW = 192, kH = 74, kSamples = 6;
    std::vector<uint8_t> full(static_cast<size_t>(kW * kH * 3)), empty(full.size());
    std::vector<double> landShare(static_cast<size_t>(kW * kH));
    std::vector<std::array<double, 3>> ground(landShare.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::array<double, 3> sum{0, 0, 0};
            int land = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const int px = (x * kSamples + i) * kMapWidth / (kW * kSamples) + kMapWidth / (kW * kSamples * 2);
                    const int py = (y * kSamples + j) * kMapHeight / (kH * kSamples) + kMapHeight / (kH * kSamples * 2);
                    const Province& p = world.Provinces()[static_cast<size_t>(world.OwnerAt(px, py))];
                    if (!p.IsLand() || p.lake)
                        continue;
                    ++land;
                    const double latitude = 75.0 - py * 360.0 / kMapWidth;
                    Rgb c{170, 172, 104};  // grassland
                    switch (p.terrain) {
                    case Forest:
                        c = latitude > 50 || latitude < -42 ? Rgb{62, 100, 64} : Rgb{80, 122, 58};
                        break;
                    case Mountain:
                        c = {136, 122, 104};
                        break;
                    case Desert:
                        c = {224, 200, 142};
                        break;
                    case Marsh:
                        c = {118, 146, 108};
                        break;
                    default:
                        break;
                    }
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            const size_t k = static_cast<size_t>(y * kW + x);
            landShare[k] = static_cast<double>(land) / (kSamples * kSamples);
            for (int c = 0; c < 3; ++c)
                ground[k][static_cast<size_t>(c)] = land ? sum[static_cast<size_t>(c)] / land : 0;
        }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t k = static_cast<size_t>(y * kW + x);
            double nearLand = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = (x + dx + kW) % kW, ny = std::clamp(y + dy, 0, kH - 1);
                    nearLand = std::max(nearLand, landShare[static_cast<size_t>(ny * kW + nx)]);
                }
            const double shallow = std::min(1.0, nearLand * 1.5);
            const double sea[3] = {38 + 54 * shallow, 78 + 62 * shallow, 138 + 46 * shallow};
            const double a = landShare[k];
            uint8_t* f = &full[k * 3];
            uint8_t* e = &empty[k * 3];
            // BGR order in the file.
            for (int c = 0; c < 3; ++c)
                f[2 - c] = static_cast<uint8_t>(std::lround(a * ground[k][static_cast<size_t>(c)] + (1 - a) * sea[c]));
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
