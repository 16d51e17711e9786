/*
 * Turns the provinces of a WorldLayout into brightness samples kStep world pixels apart, and
 * answers brightness queries from them. The constructor works in a fixed order: terrain fields per
 * globe cell are blurred, a water mask is taken, fields and hashed noise give the land's heights,
 * chamfer passes give the water's distance to the shore, and both feed the shading. DrawRivers
 * then fills a separate sparse tile store and leaves the samples as they are. At interpolates the
 * samples and darkens them by the river cover, and AtScale averages four calls of At for the
 * smaller pictures.
 */
#include "worldgen/Relief.h"

#include <algorithm>
#include <cmath>

namespace worldgen {

namespace {

constexpr int kCW = WorldLayout::kGlobeColumns;
constexpr int kCH = WorldLayout::kGlobeRows;
// Mixed into each lattice hash with the caller's salt. Hills takes salts 10 to 15, Ridges 30 to
// 35, Dunes 50 to 52, the height loop 60 to 62 and the rivers 73 and up. Two noises with the same
// salt and wave would be the same pattern.
constexpr uint32_t kReliefSeed = 20263;

// Value noise on a lattice every `wave` world pixels (a power of two that
// divides the map's width, so the lattice wraps), smoothly interpolated; 0..1.
float Noise(float x, float y, int wave, uint32_t salt)
{
    const int period = kMapWidth / wave;
    const float u = x / static_cast<float>(wave), v = y / static_cast<float>(wave);
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    // Smoothstep: 0.25 becomes 0.15625 and 0.5 stays. Its slope is zero at both ends, so
    // neighbouring lattice squares join without a visible crease.
    fu = fu * fu * (3 - 2 * fu);
    fv = fv * fv * (3 - 2 * fv);
    auto lattice = [salt, period](int a, int b) {
        // The second modulo brings negative columns into range: with wave 512 the period is 37,
        // and column -1 becomes 36. Rows are not wrapped, since the map does not join north to
        // south.
        a = ((a % period) + period) % period;
        uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                     (kReliefSeed + salt) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    };
    const float a = lattice(i, j), b = lattice(i + 1, j), c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
    const float top = a + (b - a) * fu, bottom = c + (d - c) * fu;
    return top + (bottom - top) * fv;
}

// Rolling ground: octaves from 512 pixels down to 16; 0..1.
float Hills(float x, float y)
{
    float sum = 0, weight = 0, amplitude = 1;
    for (int wave = 512, k = 0; wave >= 16; wave /= 2, ++k) {
        sum += amplitude * Noise(x, y, wave, 10 + static_cast<uint32_t>(k));
        weight += amplitude;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1 however many octaves the loop
    // runs.
    return sum / weight;
}

// Ranges: sharp crests where the noise crosses its middle, each finer
// octave strongest on the crests of the coarser ones; 0..1.
float Ridges(float x, float y)
{
    float sum = 0, weight = 0, amplitude = 1, previous = 1;
    for (int wave = 256, k = 0; wave >= 8; wave /= 2, ++k) {
        // Folds the noise about its middle: 0.5 gives 1, while 0.25 and 0.75 both give 0.5, which
        // the squaring lowers to 0.25. The fold makes the crest sharp and the square widens the
        // valleys.
        float n = 1 - std::fabs(2 * Noise(x, y, wave, 30 + static_cast<uint32_t>(k)) - 1);
        n *= n;
        sum += amplitude * n * previous;
        weight += amplitude;
        // Only the next finer octave is scaled by this. An n of 0.25 passes 0.4 of it, and from
        // 0.625 up it passes whole, so valleys stay smooth while crests gain detail.
        previous = std::clamp(n * 1.6f, 0.0f, 1.0f);
        amplitude *= 0.55f;
    }
    return sum / weight;
}

// Dunes: long crests across the wind, bent by a slow noise, steep on
// their lee side; 0..1.
float Dunes(float x, float y)
{
    const float bend = 9 * Noise(x, y, 128, 50) + 3 * Noise(x, y, 32, 51);
    const float u = (x * 0.85f + y * 0.53f) / 13.0f + bend;
    const float f = u - std::floor(u);
    // The crest climbs over the first 0.7 of each wave and falls over the last 0.3. Both f = 0.35
    // and f = 0.85 stand at half height, which the square below turns into a quarter.
    const float crest = f < 0.7f ? f / 0.7f : (1 - f) / 0.3f;
    return crest * crest * (0.6f + 0.4f * Noise(x, y, 64, 52));
}

// A box blur of a cell field, east-west across the wrap, north-south
// clamped at the map's edges.
void Blur(std::vector<float>& f, int radius)
{
    // The east-west pass writes here because its running sum still subtracts the original values
    // of cells already passed. The second pass reads t and writes f back. The radius must not
    // exceed kCW, or the wrapped index goes negative.
    std::vector<float> t(f.size());
    const float n = static_cast<float>(2 * radius + 1);
    for (int cy = 0; cy < kCH; ++cy) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k)
            s += f[static_cast<size_t>(cy) * kCW + static_cast<size_t>((k + kCW) % kCW)];
        for (int cx = 0; cx < kCW; ++cx) {
            t[static_cast<size_t>(cy) * kCW + static_cast<size_t>(cx)] = s / n;
            // Slides the window one cell east by adding the cell that enters and taking off the
            // one that leaves, so the cost does not grow with the radius.
            s += f[static_cast<size_t>(cy) * kCW + static_cast<size_t>((cx + radius + 1) % kCW)] -
                 f[static_cast<size_t>(cy) * kCW + static_cast<size_t>((cx - radius + kCW) % kCW)];
        }
    }
    for (int cx = 0; cx < kCW; ++cx) {
        float s = 0;
        // Rows beyond the edge count as the edge row again: with radius 2, row 0 averages rows 0,
        // 0, 0, 1 and 2. The divisor can therefore stay n everywhere.
        for (int k = -radius; k <= radius; ++k)
            s += t[static_cast<size_t>(std::clamp(k, 0, kCH - 1)) * kCW + static_cast<size_t>(cx)];
        for (int cy = 0; cy < kCH; ++cy) {
            f[static_cast<size_t>(cy) * kCW + static_cast<size_t>(cx)] = s / n;
            s += t[static_cast<size_t>(std::min(cy + radius + 1, kCH - 1)) * kCW + static_cast<size_t>(cx)] -
                 t[static_cast<size_t>(std::max(cy - radius, 0)) * kCW + static_cast<size_t>(cx)];
        }
    }
}

}  // namespace

// Builds everything the queries read. m_height takes its size from m_light, which works because
// the class declares m_light first and members are initialized in that order.
Relief::Relief(const WorldLayout& world)
    : m_light(static_cast<size_t>(kWidth) * kHeight), m_height(m_light.size())
{
    // The terrain of every cell, and the fields that say how much of each
    // kind of ground lies around it, so that a range rises from its
    // foothills rather than at a province's edge.
    const size_t cells = static_cast<size_t>(kCW) * kCH;
    std::vector<float> land(cells), rough(cells), mountain(cells), desert(cells);
    for (int cy = 0; cy < kCH; ++cy)
        for (int cx = 0; cx < kCW; ++cx) {
            const Province& p = world.Provinces()[static_cast<size_t>(world.CellOwner(cx, cy))];
            // Lakes count as Sea here, whatever their terrain. The tests below need the land
            // terrains numbered under Sea, and kRough needs one entry for each of them.
            const int t = p.lake || !p.IsLand() ? Sea : p.terrain;
            const size_t c = static_cast<size_t>(cy) * kCW + static_cast<size_t>(cx);
            land[c] = t < Sea ? 1.0f : 0.0f;
            static constexpr float kRough[5] = {0.45f, 0.55f, 1.0f, 0.2f, 0.04f};
            rough[c] = t < Sea ? kRough[t] : 0.0f;
            mountain[c] = t == Mountain ? 1.0f : 0.0f;
            desert[c] = t == Desert ? 1.0f : 0.0f;
        }
    // Repeated box blurs come close to a bell curve and spread further: mountains reach 4 + 4 + 3
    // = 11 cells, roughness 6, land and desert 2. The longer reach gives ranges their foothills.
    Blur(land, 2);
    Blur(rough, 3);
    Blur(rough, 3);
    Blur(mountain, 4);
    Blur(mountain, 4);
    Blur(mountain, 3);
    Blur(desert, 2);

    // Land or water at every sample, from the provinces' drawn shapes, so
    // that the shading's coast is the map's.
    std::vector<uint8_t> water(m_light.size());
    for (int gy = 0; gy < kHeight; ++gy)
        for (int gx = 0; gx < kWidth; ++gx) {
            const Province& p = world.Provinces()[static_cast<size_t>(world.OwnerAt(gx * kStep, gy * kStep))];
            water[Index(gx, gy)] = p.lake || !p.IsLand() ? 1 : 0;
        }

    // Heights in world pixels (the shading's scale) at every sample; water 0.
    std::vector<float> h(m_light.size(), 0.0f);
    for (int gy = 0; gy < kHeight; ++gy)
        for (int gx = 0; gx < kWidth; ++gx) {
            if (water[Index(gx, gy)])
                continue;
            const float x = static_cast<float>(gx * kStep), y = static_cast<float>(gy * kStep);
            // The fields between the cells' middles, so that no cell shows.
            const float u = std::clamp(x / WorldLayout::kGlobeCell - 0.5f, 0.0f, kCW - 1.001f);
            const float w = std::clamp(y / WorldLayout::kGlobeCell - 0.5f, 0.0f, kCH - 1.001f);
            // The clamps above keep u under kCW - 1 and w under kCH - 1, so the cells at i + 1 and
            // j + 1 that field reads are inside the array.
            const int i = static_cast<int>(u), j = static_cast<int>(w);
            const float fu = u - static_cast<float>(i), fw = w - static_cast<float>(j);
            auto field = [&](const std::vector<float>& f) {
                const size_t c = static_cast<size_t>(j) * kCW + static_cast<size_t>(i);
                const float top = f[c] + (f[c + 1] - f[c]) * fu;
                const float bottom = f[c + kCW] + (f[c + kCW + 1] - f[c + kCW]) * fu;
                return top + (bottom - top) * fw;
            };
            // Low ground near water: a land share of 0.3 or less gives 0, and 0.65 gives 0.5,
            // which later leaves 0.625 of the height. No land falls below a quarter of its height.
            const float shore = std::clamp((field(land) - 0.3f) / 0.7f, 0.0f, 1.0f);
            float v = field(rough) * 48 * Hills(x, y);
            // A range's spread: the mountain provinces' ground with lobes and
            // spurs of a slow noise, so that no box's edge shows in it.
            float m = field(mountain);
            if (m > 0.01f) {
                // With both noises at 0.5 the share m is unchanged. The slow one scales it between
                // 0.45 and 1.55, and the finer one shifts it by up to a quarter of itself.
                m = std::clamp(m * (0.45f + 1.1f * Noise(x, y, 256, 61)) + 0.5f * (Noise(x, y, 64, 62) - 0.5f) * m,
                               0.0f, 1.0f);
                v += m * 125 * Ridges(x, y) * (0.5f + 0.8f * Noise(x, y, 256, 60));
            }
            const float sand = field(desert);
            if (sand > 0.01f)
                v += sand * 2.0f * Dunes(x, y);
            v *= 0.25f + 0.75f * shore;
            h[Index(gx, gy)] = v;
            // The byte holds half pixels and is full at a height of 127.5. The shading uses the
            // unclipped float in h, so higher peaks keep their slopes.
            m_height[Index(gx, gy)] = static_cast<uint8_t>(std::clamp(v * 2.0f, 0.0f, 255.0f));
        }

    // The water's distance to the shore (two chamfer passes, in pixels).
    std::vector<float> d(m_light.size());
    constexpr float kFar = 1e9f;
    for (int gy = 0; gy < kHeight; ++gy)
        for (int gx = 0; gx < kWidth; ++gx) {
            d[Index(gx, gy)] = water[Index(gx, gy)] ? kFar : 0.0f;
        }
    const float side = kStep, diagonal = kStep * 1.4142f;
    // This direction carries distances from the west and north, the next from the east and south,
    // so both are needed. Each runs twice because column 0 reads the last column before that is
    // updated in the same row; the second run takes distances across the wrap.
    for (int pass = 0; pass < 2; ++pass)
        for (int gy = 0; gy < kHeight; ++gy)
            for (int gx = 0; gx < kWidth; ++gx) {
                float& v = d[Index(gx, gy)];
                if (v == 0)
                    continue;
                const int w = (gx + kWidth - 1) % kWidth, e = (gx + 1) % kWidth;
                v = std::min(v, d[Index(w, gy)] + side);
                if (gy > 0)
                    v = std::min({v, d[Index(gx, gy - 1)] + side, d[Index(w, gy - 1)] + diagonal,
                                  d[Index(e, gy - 1)] + diagonal});
            }
    for (int pass = 0; pass < 2; ++pass)
        for (int gy = kHeight - 1; gy >= 0; --gy)
            for (int gx = kWidth - 1; gx >= 0; --gx) {
                float& v = d[Index(gx, gy)];
                if (v == 0)
                    continue;
                const int w = (gx + kWidth - 1) % kWidth, e = (gx + 1) % kWidth;
                v = std::min(v, d[Index(e, gy)] + side);
                if (gy + 1 < kHeight)
                    v = std::min({v, d[Index(gx, gy + 1)] + side, d[Index(w, gy + 1)] + diagonal,
                                  d[Index(e, gy + 1)] + diagonal});
            }

    // Shading: the light comes from the north-west, 45 degrees up.
    const float lx = -0.5f, ly = -0.5f, lz = 0.70711f;
    for (int gy = 0; gy < kHeight; ++gy)
        for (int gx = 0; gx < kWidth; ++gx) {
            const size_t i = Index(gx, gy);
            float b;
            if (d[i] > 0) {
                // Without any land the distance stays near kFar, and the cap keeps the exponent
                // moderate. Brightness nears 238 at the shore, is about 141 at 22 pixels and
                // settles at 62 in the deep.
                const float depth = std::min(d[i], 4000.0f);
                b = 62 + 150 * std::exp(-depth / 22.0f) + 26 * std::exp(-depth / 260.0f);
            } else {
                const int w = (gx + kWidth - 1) % kWidth, e = (gx + 1) % kWidth;
                const int n = std::max(gy - 1, 0), s = std::min(gy + 1, kHeight - 1);
                const float dx = (h[Index(e, gy)] - h[Index(w, gy)]) / (2 * kStep);
                const float dy = (h[Index(gx, s)] - h[Index(gx, n)]) / (2 * kStep);
                const float len = std::sqrt(dx * dx + dy * dy + 1);
                // Cosine between the ground's normal (-dx, -dy, 1) and the unit light vector.
                // Level ground gives lz, so it keeps the base of 132. Ground rising by 0.5 both
                // east and south faces the light: 1.207 / 1.225 = 0.986, and the brightness
                // becomes about 196 before the height's share.
                const float lit = (-dx * lx - dy * ly + lz) / len;
                b = 132 + 230 * (lit - lz) + 0.22f * h[i];
            }
            m_light[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(b)), 0, 255));
        }
    // RiverAt indexes m_riverTile without a size check, so At may be called only after this has
    // run.
    DrawRivers(world);
}

// Fills the tile table and the cover bytes that RiverAt reads. An entry of -1 means no river in
// that tile; otherwise it is the index of a block of kTile * kTile bytes in m_river.
void Relief::DrawRivers(const WorldLayout& world)
{
    m_riverTile.assign(static_cast<size_t>(kTilesAcross) * (kMapHeight / kTile + 1), -1);
    auto cover = [&](int x, int y, int v) {
        if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight)
            return;
        const Province& p = world.Provinces()[static_cast<size_t>(world.OwnerAt(x, y))];
        if (p.lake || !p.IsLand())
            return;
        int32_t& t = m_riverTile[static_cast<size_t>(y / kTile) * kTilesAcross + static_cast<size_t>(x / kTile)];
        if (t < 0) {
            t = static_cast<int32_t>(m_river.size() / (kTile * kTile));
            m_river.resize(m_river.size() + kTile * kTile, 0);
        }
        // Taken after the resize above, which may move m_river's storage and would leave an
        // earlier reference dangling.
        uint8_t& c = m_river[static_cast<size_t>(t) * kTile * kTile + static_cast<size_t>(y % kTile) * kTile +
                             static_cast<size_t>(x % kTile)];
        // The discs of one river overlap heavily, so the strongest cover is kept; adding them
        // would harden the soft edges.
        c = static_cast<uint8_t>(std::max<int>(c, v));
    };
    uint32_t salt = 70;
    for (const std::vector<StraitPoint>& course : world.RiverCourses()) {
        // Advanced before the length test, so a course too short to draw still uses up its three
        // salts and the later rivers keep their windings.
        salt += 3;
        if (course.size() < 2)
            continue;
        // The course's corners cut three times, so that it bends smoothly.
        std::vector<std::pair<float, float>> line;
        for (const StraitPoint& p : course)
            line.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        for (int round = 0; round < 3; ++round) {
            // Each round keeps both ends and replaces every corner by points a quarter and three
            // quarters along its segments, doubling the count: 3 points become 6, 12, then 24. The
            // source and mouth do not move.
            std::vector<std::pair<float, float>> cut{line.front()};
            for (size_t k = 0; k + 1 < line.size(); ++k) {
                const auto [ax, ay] = line[k];
                const auto [bx, by] = line[k + 1];
                cut.push_back({0.75f * ax + 0.25f * bx, 0.75f * ay + 0.25f * by});
                cut.push_back({0.25f * ax + 0.75f * bx, 0.25f * ay + 0.75f * by});
            }
            cut.push_back(line.back());
            line = std::move(cut);
        }
        float length = 0;
        for (size_t k = 0; k + 1 < line.size(); ++k)
            length += std::hypot(line[k + 1].first - line[k].first, line[k + 1].second - line[k].second);
        // Walk it a pixel at a time, wandering to either side of it (never
        // at the source and the mouth), and paint a disc at each step.
        float walked = 0;
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const auto [ax, ay] = line[k];
            const auto [bx, by] = line[k + 1];
            const float seg = std::hypot(bx - ax, by - ay);
            if (seg <= 0)
                continue;
            const float nx = -(by - ay) / seg, ny = (bx - ax) / seg;
            for (float s = 0; s < seg; s += 0.7f) {
                // Distance from the source along the whole line, not the segment, so wander and
                // width run on without a jump in their values where segments meet.
                const float t = walked + s;
                // Full wander needs 150 pixels to either end; a river 200 long reaches at most
                // 0.67. The three noises together swing at most 34.5 pixels to a side.
                const float taper = std::min({1.0f, t / 150.0f, (length - t) / 150.0f});
                const float wander = taper * (24 * (2 * Noise(t, 0, 256, salt) - 1) + 8 * (2 * Noise(t, 0, 64, salt + 1) - 1) +
                                              2.5f * (2 * Noise(t, 0, 16, salt + 2) - 1));
                const float x = ax + (bx - ax) * s / seg + nx * wander, y = ay + (by - ay) * s / seg + ny * wander;
                const float radius = 0.7f + 1.5f * t / std::max(length, 1.0f);
                // The box must hold the disc, its half-pixel soft edge and the offset of x within
                // its pixel. Halfway down the river the radius is 1.45, so a pixel centre 1.5 away
                // gets cover 0.45, stored as 115.
                const int r = static_cast<int>(std::ceil(radius + 1));
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
                        const float d = std::hypot(static_cast<float>(px) + 0.5f - x, static_cast<float>(py) + 0.5f - y);
                        const float v = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                        if (v > 0)
                            cover(px, py, static_cast<int>(std::lround(v * 255)));
                    }
            }
            walked += seg;
        }
    }
}

// Bilinear in integers: the weights total kStep * kStep = 16, and adding half of that rounds. East
// of the last column it reads column 0, and below the last row it repeats that row. The
// coordinates must lie on the map, as nothing checks them.
int Relief::At(int x, int y) const
{
    const int gx = x / kStep, fx = x % kStep;
    const int gy = y / kStep, fy = y % kStep;
    const int ex = (gx + 1) % kWidth, sy = std::min(gy + 1, kHeight - 1);
    const int a = m_light[Index(gx, gy)], b = m_light[Index(ex, gy)];
    const int c = m_light[Index(gx, sy)], d = m_light[Index(ex, sy)];
    const int top = a * (kStep - fx) + b * fx, bottom = c * (kStep - fx) + d * fx;
    const int light = (top * (kStep - fy) + bottom * fy + kStep * kStep / 2) / (kStep * kStep);
    // A river is the ground's shadow: the darkest row of its ramp.
    const int river = RiverAt(x, y);
    // Full cover moves the light three quarters of the way to 24: 132 becomes 132 - 81 = 51. The
    // product comes before the divisions so that small covers are not lost.
    return river == 0 ? light : light + ((24 - light) * river * 3 / 4) / 255;
}

// Averages a 2 by 2 grid of samples, rounded. At scale 2 these are all four covered pixels; at
// scale 4 they lie 2 apart and stand for sixteen. Scale 1 needs its own path, since its step would
// be 0.
int Relief::AtScale(int scale, int x, int y) const
{
    if (scale == 1)
        return At(x, y);
    const int step = scale / 2;
    int sum = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            sum += At((x * scale + i * step) % kMapWidth, std::min(y * scale + j * step, kMapHeight - 1));
    return (sum + 2) / 4;
}

}  // namespace worldgen
