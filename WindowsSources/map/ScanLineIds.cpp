/*
 * Answers which province id lies at or near a pixel of the world, from a table of runs per scan
 * line. Load decodes the file and hands it to Set, which checks every line before storing
 * anything; the searches rely on those checks and do no bounds tests of their own on the runs.
 * Area queries wrap x round the world, repeat the first or last line beyond the top and bottom,
 * and mostly work on whole runs instead of pixels. Without a table, lookups give id 0 and nearest
 * searches find nothing.
 */
#include "map/ScanLineIds.h"

#include <algorithm>
#include <cstring>

#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "world/Province.h"

namespace {

// Puts the bytes together lowest first, whatever the machine's own order: 00 4A 00 00 gives 18944.
// The unsigned steps keep the top byte's shift from overflowing a signed int.
int32_t Le32(const unsigned char* b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// Room for a square of 512 x 512 ids, the largest that the nearest searches accept.
constexpr int kScratch = 262144;

}  // namespace

CScanLineIds::CScanLineIds() : m_scratch(kScratch) {}

CScanLineIds::CScanLineIds(const char* file) : m_scratch(kScratch) { Load(file); }

int CScanLineIds::Load(const char* file)
{
    CFile f;
    if (f.Open(file) != 0)
        _AssertRelease("%s is missing", file);
    const int size = f.GetSize();
    // The file holds a 4-byte run count, 7296 line starts of 4 bytes and then the runs, 4 bytes
    // each, so the runs begin at byte 29188.
    const int head = 4 + 4 * kLines;
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size < head || !f.Read(bytes.data(), size))
        _AssertRelease("%s holds %d bytes, fewer than its line table", file, size);
    const int32_t n = Le32(bytes.data());
    // Each line needs at least a run at x 0 and its sentinel. The product is taken in 64 bits
    // because a count read from the file could overflow 32, and the size must match exactly, with
    // no bytes left over.
    if (n < kLines * 2 || static_cast<int64_t>(n) * 4 != static_cast<int64_t>(size) - head)
        _AssertRelease("%s names %d runs but holds %d bytes", file, n, size);
    std::vector<int32_t> starts(kLines);
    for (int y = 0; y < kLines; ++y)
        starts[static_cast<size_t>(y)] = Le32(&bytes[static_cast<size_t>(4 + 4 * y)]);
    std::vector<Run> runs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const unsigned char* r = &bytes[static_cast<size_t>(head + 4 * i)];
        runs[static_cast<size_t>(i)].start = static_cast<int16_t>(r[0] | (r[1] << 8));
        runs[static_cast<size_t>(i)].id = static_cast<int16_t>(r[2] | (r[3] << 8));
    }
    Set(std::move(runs), std::move(starts), file);
    return 1;
}

void CScanLineIds::Set(std::vector<Run> runs, std::vector<int32_t> lineStarts, const char* name)
{
    if (lineStarts.size() != static_cast<size_t>(kLines))
        _AssertRelease("%s has %d line starts instead of %d", name, static_cast<int>(lineStarts.size()), kLines);
    // Every line starts at x 0, rises and ends with its sentinel at 18944.
    std::vector<int32_t> ends(static_cast<size_t>(kLines));
    for (int y = 0; y < kLines; ++y) {
        const int32_t s = lineStarts[static_cast<size_t>(y)];
        if (s < 0 || static_cast<size_t>(s) >= runs.size() || runs[static_cast<size_t>(s)].start != 0)
            _AssertRelease("%s: line %d does not start at a run of x 0", name, y);
        size_t i = static_cast<size_t>(s);
        // Stops at the sentinel or at the first run that does not rise. Starts 0, 500, 18944 stop
        // at 18944 and pass; 0, 500, 300 stop at 500 and fail below. Strictly rising starts also
        // mean that no run is empty, so ForEachRun moves on at each step.
        while (i + 1 < runs.size() && runs[i + 1].start > runs[i].start && runs[i].start < kWidth)
            ++i;
        if (runs[i].start != static_cast<int16_t>(kWidth))
            _AssertRelease("%s: line %d does not end at x %d", name, y, kWidth);
        ends[static_cast<size_t>(y)] = static_cast<int32_t>(i);
    }
    // Stored only after all lines have passed, so a non-empty m_runs means that the line starts
    // and ends are valid too.
    m_runs = std::move(runs);
    m_lineStarts = std::move(lineStarts);
    m_lineEnds = std::move(ends);
}

// Gives the index of the run that covers the pixel. x is wrapped only once, so it must lie in
// -18944..37887, and the table must not be empty.
int CScanLineIds::RunAt(int x, int y) const
{
    y = std::clamp(y, 0, kLines - 1);
    if (x < 0)
        x += kWidth;
    else if (x >= kWidth)
        x -= kWidth;
    // A line of the real world holds hundreds of runs: the last run that
    // starts at or before x, by halving.
    const auto first = m_runs.begin() + m_lineStarts[static_cast<size_t>(y)];
    // The sentinel is left out of the search. With starts 0, 500, 900 and x 500, the search finds
    // 900 and the step back gives 500; the run at 0 ensures there is always one to step back to.
    const auto last = m_runs.begin() + m_lineEnds[static_cast<size_t>(y)];
    const auto after = std::upper_bound(first, last, x, [](int v, const Run& r) { return v < r.start; });
    return static_cast<int>(after - m_runs.begin()) - 1;
}

// A y outside the world gives 0 here, while the area queries clamp it to the nearest line.
int CScanLineIds::GetId(int x, int y) const
{
    if (y < 0 || y >= kLines || m_runs.empty())
        return 0;
    return m_runs[static_cast<size_t>(RunAt(x, y))].id;
}

void CScanLineIds::FillId(int x, int y, int* out, int n) const
{
    if (m_runs.empty()) {
        std::fill(out, out + n, 0);
        return;
    }
    // A run at a time: the map tools read hundreds of millions of pixels.
    y = std::clamp(y, 0, kLines - 1);
    // The second modulo brings negative values into range: -1 becomes 18943. Unlike in RunAt, x
    // may be any number of worlds away.
    x = ((x % kWidth) + kWidth) % kWidth;
    ForEachRun(x, y, n, [out](int id, int k, int take) { std::fill(out + k, out + k + take, id); });
}

// Writes the square row by row into m_scratch, replacing what was there. The caller must have
// checked that size * size fits.
void CScanLineIds::ReadSquare(int x, int y, int size)
{
    for (int j = 0; j < size; ++j)
        FillId(x, y + j, &m_scratch[static_cast<size_t>(j * size)], size);
}

// Answers how many different ids from 1 to 2020 occur. A given counts array needs 2021 entries and
// is cleared first. Id 0 is counted in its slot but not in the answer, and ids outside 0..2020 are
// dropped.
int CScanLineIds::CountIds(int x, int y, int size, int* counts)
{
    std::vector<int> local;
    if (!counts) {
        local.assign(2021, 0);
        counts = local.data();
    }
    std::fill(counts, counts + 2021, 0);
    if (!m_runs.empty()) {
        // Whole runs at a time, as FillId reads them.
        const int x0 = ((x % kWidth) + kWidth) % kWidth;
        for (int j = 0; j < size; ++j) {
            const int line = std::clamp(y + j, 0, kLines - 1);
            ForEachRun(x0, line, size, [counts](int v, int, int take) {
                if (v >= 0 && v <= 2020)
                    counts[v] += take;
            });
        }
    } else {
        // Without a table every pixel counts as id 0, as in GetId.
        counts[0] = size * size;
    }
    int n = 0;
    for (int id = 1; id <= 2020; ++id)
        n += counts[id] != 0;
    return n;
}

// Answers the squared distance to the nearest pixel of id, or -1 if there is none or the square is
// too large. A square passed in must hold size * size ids laid out as ReadSquare does, with (x, y)
// at column and row h.
int CScanLineIds::FindClosestMatch(int x, int y, int id, int size, int* square)
{
    if (size * size > kScratch)
        return -1;
    // An even square has no middle pixel: size 32 gives 15, so it reaches 15 pixels left and 16
    // right.
    const int h = size / 2 - 1;
    if (!square) {
        ReadSquare(x - h, y - h, size);
        square = m_scratch.data();
    }
    // Above any real result: the farthest corner of a 512 square is 256 * 256 * 2 = 131072.
    int best = 1000000;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            if (square[j * size + i] == id) {
                const int dx = i - h, dy = j - h;
                best = std::min(best, dx * dx + dy * dy);
            }
    return best == 1000000 ? -1 : best;
}

void CScanLineIds::FindClosestMatches(int x, int y, int size, int* ids, int* dists, int n,
                                      const CProvince* provinces)
{
    // Without provinces each id has terrain 0, so none is left out for its terrain.
    ClosestMatches(x, y, size, ids, dists, n, [provinces](int id) { return provinces ? provinces[id].terrain : 0; });
}

void CScanLineIds::FindClosestMatchesOnTerrain(int x, int y, int size, int* ids, int* dists, int n, const int32_t* terrain)
{
    ClosestMatches(x, y, size, ids, dists, n, [terrain](int id) { return terrain ? terrain[id] : 0; });
}

int CScanLineIds::GetClosestLand(int x, int y, int exclude, const CProvince* provinces)
{
    return ClosestLand(x, y, exclude, [provinces](int id) { return provinces ? provinces[id].terrain : 0; });
}

int CScanLineIds::GetClosestLandOnTerrain(int x, int y, int exclude, const int32_t* terrain)
{
    return ClosestLand(x, y, exclude, [terrain](int id) { return terrain ? terrain[id] : 0; });
}

template <class Terrain>
void CScanLineIds::ClosestMatches(int x, int y, int size, int* ids, int* dists, int n, Terrain terrainOf)
{
    // Squared distance per id, with -1 for an id not seen or already handed out.
    std::vector<int> best(2021, -1);
    if (size * size <= kScratch && !m_runs.empty()) {
        // Each id's nearest pixel to (x, y), run by run: a run's nearest
        // pixel is the one closest to the middle column.
        const int h = size / 2 - 1;
        const int x0 = (((x - h) % kWidth) + kWidth) % kWidth;
        for (int j = 0; j < size; ++j) {
            const int line = std::clamp(y - h + j, 0, kLines - 1);
            const int dy = j - h;
            ForEachRun(x0, line, size, [&](int id, int k, int take) {
                if (id >= 1 && id <= 2020 && terrainOf(id) != 6) {
                    // For h 15, a run over columns 20 to 31 gives 20, so dx is 5; a run over 3 to
                    // 18 contains the middle column and gives dx 0.
                    const int i = std::clamp(h, k, k + take - 1);
                    const int dx = i - h, d = dx * dx + dy * dy;
                    if (best[static_cast<size_t>(id)] < 0 || d < best[static_cast<size_t>(id)])
                        best[static_cast<size_t>(id)] = d;
                }
            });
        }
    }
    // Each round takes the nearest id left, the lowest id among equals, and strikes it out. Once
    // none are left, the remaining entries become id 0 with distance 1000000.
    for (int k = 0; k < n; ++k) {
        int pick = 0;
        for (int id = 1; id <= 2020; ++id)
            if (best[static_cast<size_t>(id)] >= 0 &&
                (pick == 0 || best[static_cast<size_t>(id)] < best[static_cast<size_t>(pick)]))
                pick = id;
        ids[k] = pick;
        dists[k] = pick ? best[static_cast<size_t>(pick)] : 1000000;
        if (pick)
            best[static_cast<size_t>(pick)] = -1;
    }
}

template <class Terrain>
int CScanLineIds::ClosestLand(int x, int y, int exclude, Terrain terrainOf)
{
    // The nearest land pixel of the 32 x 32 square round (x, y), the first
    // in reading order among equals, found run by run: a run's nearest pixel
    // to the middle column is the one closest to it, and a run further
    // along the line or a later line only wins by being strictly nearer.
    int found = exclude, best = 0;
    // best starts at 0, which is also a real distance, so a flag has to tell whether anything was
    // found.
    bool any = false;
    if (m_runs.empty())
        return found;
    const int x0 = (((x - 15) % kWidth) + kWidth) % kWidth;
    for (int j = 0; j < 32; ++j) {
        const int line = std::clamp(y - 15 + j, 0, kLines - 1);
        const int dy = j - 15;
        ForEachRun(x0, line, 32, [&](int id, int k, int take) {
            // Pixels of no province become 0 and so fail the id > 0 test.
            if (id == 2020)
                id = 0;
            // Ids up to 2023 reach terrainOf, so a table passed in needs 2024 entries.
            if (id > 0 && id < 2024 && id != exclude && terrainOf(id) < 5) {
                const int i = std::clamp(15, k, k + take - 1);
                const int dx = i - 15, d = dx * dx + dy * dy;
                if (!any || d < best) {
                    any = true;
                    best = d;
                    found = id;
                }
            }
        });
    }
    // Still exclude if the square held no other land.
    return found;
}
