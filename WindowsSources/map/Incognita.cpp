/*
 * Computes how strongly the unexplored map is covered at the points of a 32-unit grid, from which
 * provinces the player knows. Load fills one record per point with four province indexes and their
 * weights. UpdateIncognita passes the records around a province through GetWeight and stores half
 * of each result in m_fade, so it has to run after knownToPlayer changes. BuildProvince is
 * separate: it writes a finer 16-unit mask of one province into the caller's buffer and leaves the
 * grids alone.
 */
#include "map/Incognita.h"

#include <algorithm>
#include <cmath>

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "foundation/GamePaths.h"
#include "sprites/GameMapBase.h"
#include "map/MapCodec.h"
#include "map/ScanLineIds.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

CIncognita::CIncognita()
    : m_fade(kPoints, 0), m_fow(kPoints, 0), m_records(kPoints, GridStruct{{0, 0, 0, 0}, {255, 255, 255, 255}})
{
}

// Each record is 8 bytes, four indexes then four weights, stored row by row. A longer file is
// accepted and its tail ignored.
void CIncognita::Load(const char* path)
{
    GameFileLocation where;
    if (!LocateGameFile(path, where))
        _AssertRelease("Map file %s is missing", path);
    CFile file(path);
    const int need = kPoints * static_cast<int>(sizeof(GridStruct));
    std::vector<unsigned char> bytes(static_cast<size_t>(need));
    if (!file.IsOpen() || file.GetSize() < need || !file.Read(bytes.data(), need))
        _AssertRelease("%s holds %d bytes, fewer than the %d of its %d grid records", path,
                       file.IsOpen() ? file.GetSize() : 0, need, kPoints);
    for (int i = 0; i < kPoints; ++i)
        for (int k = 0; k < 4; ++k) {
            m_records[static_cast<size_t>(i)].p[k] = bytes[static_cast<size_t>(8 * i + k)];
            m_records[static_cast<size_t>(i)].w[k] = bytes[static_cast<size_t>(8 * i + 4 + k)];
        }
}

// 127 is full cover, the largest value UpdateIncognita can store (255 / 2); 0 is clear.
void CIncognita::Reset() { std::fill(m_fade.begin(), m_fade.end(), 127); }

void CIncognita::ShowAll() { std::fill(m_fade.begin(), m_fade.end(), 0); }

void CIncognita::InitFow() { std::fill(m_fow.begin(), m_fow.end(), 80); }

// Turns a record's local index into a province id. Unusable input gives 0, so the result can index
// the province table without another check.
int CIncognita::ProvinceAt(int x, int y, int p) const
{
    if (p == 0 || !m_codec)
        return 0;
    const int id = m_codec->GetIdGrid(x, y, p);
    return CProvince::IsValidSlot(id) ? id : 0;
}

// Entry 0 is the point's own province, entries 1 to 3 its neighbours. The result runs from 0
// (clear) to 255 (covered), which is also the answer when no shown neighbour qualifies.
int CIncognita::GetWeight(int x, int y, const GridStruct& r) const
{
    if (!CGameMapProvince::Province)
        return 0;
    const CProvince* provinces = CGameMapProvince::Province;
    int ids[4];
    for (int k = 0; k < 4; ++k)
        ids[k] = ProvinceAt(x, y, r.p[k]);
    auto terrain = [&](int k) { return provinces[ids[k]].terrain; };
    auto revealed = [&](int k) { return provinces[ids[k]].knownToPlayer != 0; };
    auto nearStrip = [&] {
        for (int k = 1; k < 4; ++k)
            if (ids[k] && terrain(k) == 6)
                return true;
        return false;
    };
    // The smallest weight of the revealed neighbours whose terrain passes.
    auto nearestShown = [&](auto passes) {
        int v = 255;
        for (int k = 1; k < 4; ++k)
            if (ids[k] && passes(terrain(k)) && revealed(k))
                v = std::min(v, static_cast<int>(r.w[k]));
        return v;
    };
    // The largest 255 - weight of the unrevealed (or other) neighbours that pass.
    auto nearestHidden = [&](auto passes, bool mustBeHidden) {
        int v = 0;
        for (int k = 1; k < 4; ++k)
            if (ids[k] && passes(terrain(k)) && (!mustBeHidden || !revealed(k)))
                v = std::max(v, 255 - static_cast<int>(r.w[k]));
        return v;
    };
    if (ids[0] == 0)
        return nearestShown([](int t) { return t == 5; });
    const int t0 = terrain(0);
    if (t0 > 4 && t0 != 5)
        return 0;
    // A neighbour of terrain 6 keeps the point clear whether or not anything here is revealed.
    if (nearStrip())
        return 0;
    // A revealed point darkens toward hidden neighbours: one of weight 200 gives 255 - 200 = 55,
    // stored as 27. A hidden point instead lightens toward revealed ones.
    if (t0 == 5)
        return revealed(0) ? nearestHidden([](int t) { return t == 5; }, true)
                           : nearestShown([](int t) { return t <= 4; });
    return revealed(0) ? nearestHidden([](int t) { return t >= 7; }, false)
                       : nearestShown([](int t) { return t <= 5; });
}

void CIncognita::UpdateIncognita(int id)
{
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(id))
        return;
    const int32_t* box = CGameMapProvince::Province[id].boundingBox;
    constexpr int w = CGameMapBase::kWorldWidth;
    const int y0 = std::max(box[1] - 64, 0), y1 = std::min(box[3] + 64, CGameMapBase::kWorldHeight);
    const int x0 = box[0] - 64, x1 = box[2] + 64;
    // The range may cross the east-west wrap: x runs unwrapped, each point
    // wrapped.
    for (int y = y0; y < y1; y += 32) {
        const int row = y / 32;
        if (row >= kRows)
            break;
        for (int x = x0; x < x1; x += 32) {
            // The added w keeps the remainder from going negative: x = -32 becomes w - 32, in the
            // last column.
            const int wx = ((x % w) + w) % w;
            const int column = wx / 32;
            const GridStruct& r = m_records[static_cast<size_t>(row * kColumns + column)];
            m_fade[static_cast<size_t>(row * kColumns + column)] = static_cast<uint8_t>(GetWeight(wx, y, r) / 2);
        }
    }
}

// Writes left and top as 16-bit low byte first, width and height as one byte each, then the cells
// row by row. Returns the bytes used, or -1 with nothing written.
int CIncognita::BuildProvince(unsigned char* out, size_t capacity, int id, CRandomGenerator& rng)
{
    if (!m_raster || !out || !CProvince::IsMapProvince(id) || !CGameMapProvince::Province)
        return -1;
    const int32_t* box = CGameMapProvince::Province[id].boundingBox;
    // One spare cell on each side leaves room for the fade; left may become -1, stored as 255,
    // 255.
    const int left = box[0] / 16 - 1;
    const int top = std::max(box[1] / 16 - 1, 0);
    const int right = (box[2] + 15) / 16 + 1;
    const int bottom = (box[3] + 15) / 16 + 1;
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0 || width > 255 || height > 255 ||
        capacity < 6 + static_cast<size_t>(width) * static_cast<size_t>(height))
        return -1;
    out[0] = static_cast<unsigned char>(left & 255);
    out[1] = static_cast<unsigned char>((left >> 8) & 255);
    out[2] = static_cast<unsigned char>(top & 255);
    out[3] = static_cast<unsigned char>((top >> 8) & 255);
    out[4] = static_cast<unsigned char>(width);
    out[5] = static_cast<unsigned char>(height);
    std::fill(out + 6, out + 6 + width * height, static_cast<unsigned char>(80));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const int x = 16 * (left + c), y = 16 * (top + r);
            unsigned char& cell = out[6 + c + r * width];
            if (m_raster->GetId(x, y) == id) {
                cell = 0;
                continue;
            }
            const int d = m_raster->FindClosestMatch(x, y, id, 32, nullptr);
            if (d < 0)
                continue;
            int v = static_cast<int>(std::sqrt(static_cast<double>(d)) * 3.5355339059327373);
            // The jitter of -3 to +4 roughens the edge: d = 100 gives 35, then 32 to 39. Cells
            // draw from rng in loop order, so reordering the loops changes the mask for a given
            // seed.
            if (d > 2)
                v += (rng.Next() & 7) - 3;
            cell = static_cast<unsigned char>(std::clamp(v, 0, 80));
        }
    return 6 + width * height;
}
