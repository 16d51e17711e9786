/*
 * Turns the layout's province facts, the seed table and the master pictures into the binary tables
 * under Map/. FillMap has to run first: it floods the border picture from the seeds and leaves the
 * result as rows of id runs in m_raster, which the bounding boxes, neighbour lists, id grid,
 * lightmaps and incognita grid are then read from. BuildIdGrid must also come before
 * BuildIncognita, which stores positions in that grid. A region limit, if wanted, has to be set
 * before the steps that consult InRegion. A step that fails returns false with the reason in
 * error.
 */
#include "mapbuild/MapBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <memory>

#include "foundation/Random.h"
#include "world/Province.h"
#include "worldgen/WorldLayout.h"

namespace mapbuild {

namespace {

// The id given to pixels seeded by a -1 row of the province table. It is one above the last real
// province, 2019, so arrays sized by it hold real ids only, and loops that stop below it pass over
// such pixels.
constexpr int kNoProvince = 2020;
// Being constant, the seed lets BuildIncognita start from the same generator state at each build,
// so its jitter does not depend on when the tool is run.
constexpr uint32_t kFadeSeed = 20261;

// Writes the low byte first and drops anything above 16 bits, whatever the host's byte order. The
// value 0x1234 becomes 0x34, 0x12.
void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Goes through unsigned so that shifting a negative value is well defined; -1 comes out as four
// 0xFF bytes.
void Put32(std::string& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One horizontal stretch of filled pixels in row y, from start up to but not including end. The
// factor 32768 in the key makes plain integer order equal to row order, then column order, as long
// as x stays below it: y 2, x 5 gives 65541, after anything in row 1.
struct Span {
    uint32_t key;  // y x 32768 + x
    int16_t start, y, end, id;
};

// Span order: by key, and at equal keys a span of id 0 after the others.
int compare(const void* a, const void* b)
{
    // FillMap adds a span of id 0 at x 0 of each row, which can share its key with a province that
    // touches the left edge. Putting the province first lets the run builder keep it and drop the
    // other.
    const auto& s = *static_cast<const Span*>(a);
    const auto& t = *static_cast<const Span*>(b);
    if (s.key != t.key)
        return s.key < t.key ? -1 : 1;
    const bool s0 = s.id == 0, t0 = t.id == 0;
    return s0 == t0 ? 0 : (s0 ? 1 : -1);
}

// Gives at least one cell even for an empty line, so a caller may read cells[0] unchecked. Empty
// cells are kept, the last one too: "a;b;" gives "a", "b" and "".
std::vector<std::string> SplitCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t from = 0;
    for (;;) {
        const size_t at = line.find(';', from);
        cells.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return cells;
        from = at + 1;
    }
}

// Accepts a cell only if strtol consumes it to the end and the value lies within 100000 of zero;
// value is left alone otherwise. The empty cell needs its own test, because strtol would return 0
// for it with end at the terminator.
bool ParseInt(const std::string& cell, int& value)
{
    if (cell.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(cell.c_str(), &end, 10);
    if (*end != '\0' || v < -100000 || v > 100000)
        return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

// Both lists are stretched to kProvinceSlots so that an id can index them without a check, with
// default facts where the layout gave none. m_terrain repeats the terrain codes as one flat array,
// the form the raster searches and the adjacency builder take.
CGameMapCreate::CGameMapCreate(std::string outputFolder, std::vector<ProvinceFacts> facts)
    : m_folder(std::move(outputFolder)), m_facts(std::move(facts))
{
    m_facts.resize(kProvinceSlots);
    m_terrain.resize(kProvinceSlots);
    for (int id = 0; id < kProvinceSlots; ++id)
        m_terrain[static_cast<size_t>(id)] = m_facts[static_cast<size_t>(id)].terrain;
}

CGameMapCreate::~CGameMapCreate() = default;

// The names passed in already contain "Map/", so that folder is expected below m_folder.
bool CGameMapCreate::Save(const std::string& name, const std::string& bytes, std::string& error) const
{
    return worldgen::SaveBytes(m_folder + "/" + name, bytes, error);
}

// Rounds the relief to quarters and inverts it, giving 63 for relief 0 and less as the relief
// rises. Relief 100 gives 102 >> 2 = 25 and so shade 38; relief 255 rounds up to 64, which would
// make the shade -1 and is therefore held at 0.
int CGameMapCreate::ShadeOf(int relief)
{
    const int v = (relief + 2) >> 2;
    return v > 63 ? 0 : 63 - v;
}

// Collects the seed points row by row, in table order, which decides who gets an area that two
// provinces have seeds in. After an error the list holds the seeds read up to that point.
bool CGameMapCreate::ReadSeeds(const std::string& table, std::vector<Seed>& seeds, std::string& error)
{
    seeds.clear();
    size_t from = 0;
    int line = 0;
    while (from < table.size()) {
        size_t end = table.find('\n', from);
        if (end == std::string::npos)
            end = table.size();
        std::string text = table.substr(from, end - from);
        // Steps past the newline, or past the end of the table when the last line has none, which
        // ends the loop.
        from = end + 1;
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (line == 1 || text.empty())
            continue;  // the header row
        const std::vector<std::string> cells = SplitCells(text);
        auto fail = [&](const char* what) {
            error = "DB/province.csv line " + std::to_string(line) + ": " + what;
            return false;
        };
        int id = 0;
        // Only a -1 row too short to hold seeds ends the table. A longer one is a normal row whose
        // seeds mark areas without a province, and it gets the id 2020 below.
        if (cells[0] == "-1" && cells.size() <= static_cast<size_t>(kSeedColumn))
            break;  // the end marker
        if (!ParseInt(cells[0], id) || (id != -1 && (id < 0 || id > 2019)))
            return fail("the province id is not a number in 0..2019 or -1");
        if (id == -1)
            id = kNoProvince;
        // Seeds are x, y pairs of cells from kSeedColumn on, closed by an x of -1. The cells
        // 120;45;-1 give the one seed (120, 45), and a row that starts with -1 there gives none.
        // Cells after the closing -1 are not looked at.
        for (size_t c = kSeedColumn;; c += 2) {
            int x = 0, y = 0;
            if (c >= cells.size() || !ParseInt(cells[c], x))
                return fail("the seed points do not end with an x of -1");
            if (x == -1)
                break;
            if (c + 1 >= cells.size() || !ParseInt(cells[c + 1], y))
                return fail("a seed point has no y");
            seeds.push_back(Seed{id, x, y});
        }
    }
    return true;
}

bool CGameMapCreate::FillMap(MasterPictures& pictures, const std::string& provinceTable, std::string& error)
{
    // The fill reads and writes whole bytes of the rows directly, so a picture of another size
    // would put those accesses in the wrong row or outside the buffer.
    if (pictures.border.size() != static_cast<size_t>(MasterPictures::BorderPitch()) * kWorldHeight) {
        error = "the border picture is not " + std::to_string(kWorldWidth) + " x " + std::to_string(kWorldHeight);
        return false;
    }
    std::vector<Seed> seeds;
    if (!ReadSeeds(provinceTable, seeds, error))
        return false;

    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(kWorldHeight) * 48);
    std::vector<int64_t> area(kProvinceSlots, 0);
    std::vector<bool> named(kProvinceSlots, false);
    std::vector<std::pair<int, int>> cue;
    bool tooMany = false;
    auto clear = [&](int x, int y) { return !pictures.BorderBit(x, y); };
    for (const Seed& s : seeds) {
        named[static_cast<size_t>(s.id)] = true;
        // The stack holds pixels from which a stretch may still be filled. A seed on a border, off
        // the map or in an area already filled is dropped by the test below and adds no pixels.
        // Where two provinces share an area, the one seeded first therefore keeps all of it.
        cue.assign(1, {s.x, s.y});
        while (!cue.empty()) {
            const auto [x, y] = cue.back();
            cue.pop_back();
            if (x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight || !clear(x, y))
                continue;
            // Whole bytes of clear pixels are skipped at once.
            const uint8_t* row = &pictures.border[static_cast<size_t>(y) * MasterPictures::BorderPitch()];
            // Widens the pixel to the whole clear stretch of its row, both ends included. The byte
            // steps need a start on a byte edge: with left at 16, the byte covering pixels 8 to 15
            // is tested and left drops to 8. The stretch stops at the sides of the map and does
            // not wrap, so an area that crosses the seam needs a seed on both sides.
            int left = x, right = x;
            while (left > 0) {
                if ((left & 7) == 0 && left >= 8 && row[(left >> 3) - 1] == 0)
                    left -= 8;
                else if (clear(left - 1, y))
                    --left;
                else
                    break;
            }
            while (right + 1 < kWorldWidth) {
                if (((right + 1) & 7) == 0 && right + 8 < kWorldWidth && row[(right + 1) >> 3] == 0)
                    right += 8;
                else if (clear(right + 1, y))
                    ++right;
                else
                    break;
            }
            // Marks the stretch as taken before its neighbours are examined. Without this the rows
            // above and below would keep pushing each other's pixels and the fill would not end.
            for (int i = left; i <= right;) {
                if ((i & 7) == 0 && i + 7 <= right) {
                    pictures.border[static_cast<size_t>(y) * MasterPictures::BorderPitch() + (i >> 3)] = 0xFF;
                    i += 8;
                } else {
                    pictures.SetBorderBit(i++, y);
                }
            }
            area[static_cast<size_t>(s.id)] += right - left + 1;
            if (spans.size() >= static_cast<size_t>(kMaxSpans)) {
                // The break leaves only the inner loop; the flag makes the loop over the seeds
                // stop as well and leads to the error below.
                tooMany = true;
                break;
            }
            spans.push_back(Span{static_cast<uint32_t>(y) * 32768u + static_cast<uint32_t>(left),
                                 static_cast<int16_t>(left), static_cast<int16_t>(y), static_cast<int16_t>(right + 1),
                                 static_cast<int16_t>(s.id)});
            // Pushes one pixel for each clear stretch of the adjoining rows that begins under this
            // one, since one pixel is enough to refill its whole stretch. With left 3, right 40
            // and a clear row next to it, only x 3 is pushed: 4 to 7 continue it, the bytes from 8
            // to 39 are skipped whole, and 40 continues it too.
            for (int ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= kWorldHeight)
                    continue;
                const uint8_t* near = &pictures.border[static_cast<size_t>(ny) * MasterPictures::BorderPitch()];
                for (int i = left; i <= right;) {
                    // A byte all set holds no seed; a byte all clear continues
                    // the segment begun before it.
                    if ((i & 7) == 0 && i + 7 <= right && (near[i >> 3] == 0xFF || (i > left && near[i >> 3] == 0 && clear(i - 1, ny)))) {
                        i += 8;
                        continue;
                    }
                    if (clear(i, ny) && (i == left || !clear(i - 1, ny)))
                        cue.push_back({i, ny});
                    ++i;
                }
            }
        }
        if (tooMany)
            break;
    }
    // Two more spans per row are added below, so the limit is tested with them included.
    if (tooMany || spans.size() + 2 * static_cast<size_t>(kWorldHeight) > static_cast<size_t>(kMaxSpans)) {
        error = "the fill makes more than " + std::to_string(kMaxSpans) + " spans";
        return false;
    }
    // Ids 0 and 2020 are exempt because they are no provinces. Ids that the table never names are
    // not checked here; a named one needs just one of its seeds to have reached clear pixels.
    for (int id = 1; id < kNoProvince; ++id)
        if (named[static_cast<size_t>(id)] && area[static_cast<size_t>(id)] == 0) {
            error = "province " + std::to_string(id) + " has no pixels: its seeds lie on borders or off the map";
            return false;
        }
    // Gives each row a span at x 0 and another at the map's width. The first guarantees that a row
    // has an entry in starts even if nothing was filled in it; the second becomes the closing run
    // at which readers of the raster stop.
    for (int y = 0; y < kWorldHeight; ++y) {
        const uint32_t row = static_cast<uint32_t>(y) * 32768u;
        spans.push_back(Span{row, 0, static_cast<int16_t>(y), 0, 0});
        spans.push_back(Span{row + kWorldWidth, static_cast<int16_t>(kWorldWidth), static_cast<int16_t>(y),
                             static_cast<int16_t>(kWorldWidth), 0});
    }
    std::qsort(spans.data(), spans.size(), sizeof(Span), compare);

    // Turns the sorted spans into runs that hold only a start and an id, each lasting until the
    // next run begins. Province 7 on pixels 10 to 19 and province 9 from 21 on give {10, 7}, {20,
    // 0}, {21, 9}. gapEnd is the end of the last province span, or -1 when the last span had id 0.
    std::vector<CScanLineIds::Run> runs;
    std::vector<int32_t> starts(kWorldHeight, 0);
    runs.reserve(spans.size());
    int lastY = -1, gapEnd = -1;
    auto closeGap = [&](int next) {
        // The border pixels after a fill belong to no province.
        if (gapEnd >= 0 && gapEnd < next && runs.back().id != 0)
            runs.push_back(CScanLineIds::Run{static_cast<int16_t>(gapEnd), 0});
    };
    for (const Span& s : spans) {
        // The first span of a row lies at x 0, thanks to the added spans and the sort, so runs
        // cover a row from its left edge.
        if (s.y != lastY) {
            starts[static_cast<size_t>(s.y)] = static_cast<int32_t>(runs.size());
            lastY = s.y;
            runs.push_back(CScanLineIds::Run{s.start, s.id});
            gapEnd = s.id ? s.end : -1;
            continue;
        }
        // The closing run is written even after a run of id 0. Loops over a row test for this
        // start, and they read the run after the current one to learn where the current one ends.
        if (s.start == kWorldWidth) {
            closeGap(kWorldWidth);
            runs.push_back(CScanLineIds::Run{s.start, 0});
            continue;
        }
        // The row's own start run gives way to a province beginning at x 0.
        if (runs.back().start == s.start)
            continue;
        closeGap(s.start);
        if (runs.back().id == s.id) {
            gapEnd = s.end;  // neighbouring spans of one province merge
            continue;
        }
        runs.push_back(CScanLineIds::Run{s.start, s.id});
        gapEnd = s.id ? s.end : -1;
    }
    // The later steps work from this raster and not from the saved file, so it is set before the
    // save can fail.
    m_raster.Set(runs, starts, "Map/id.tbl");

    std::string out;
    out.reserve(4 + 4 * kWorldHeight + 4 * runs.size());
    // The file holds the number of runs, then for each row the index of its first run, then the
    // runs as two 16-bit values each. The indices count runs, not bytes.
    Put32(out, static_cast<int32_t>(runs.size()));
    for (int32_t s : starts)
        Put32(out, s);
    for (const CScanLineIds::Run& r : runs) {
        Put16(out, static_cast<uint16_t>(r.start));
        Put16(out, static_cast<uint16_t>(r.id));
    }
    return Save("Map/id.tbl", out, error);
}

// Writes left, top, right and bottom for the ids 0 to 2019. Right is one past the last column,
// because it comes from the start of the following run, while bottom is the last row itself. Id 0
// and provinces without pixels get four zeros.
bool CGameMapCreate::BuildBoundingBoxes(std::string& error)
{
    std::vector<int32_t> left(kNoProvince, kWorldWidth), top(kNoProvince, kWorldHeight), right(kNoProvince, 0),
        bottom(kNoProvince, 0);
    std::vector<bool> seen(kNoProvince, false);
    const auto& runs = m_raster.Runs();
    for (int y = 0; y < kWorldHeight; ++y) {
        for (size_t i = static_cast<size_t>(m_raster.LineStart(y)); runs[i].start < kWorldWidth; ++i) {
            const int id = runs[i].id;
            if (id == 0 || id == kNoProvince)
                continue;
            if (id < 0 || id > kNoProvince) {
                error = "Map/id.tbl: line " + std::to_string(y) + " holds the illegal id " + std::to_string(id);
                return false;
            }
            const int start = runs[i].start, next = runs[i + 1].start;
            seen[static_cast<size_t>(id)] = true;
            top[id] = std::min(top[id], y);
            bottom[id] = std::max(bottom[id], y);
            // A province that crosses the seam would get a box as wide as the map. So when it
            // already reaches the left edge, a run in the right half that starts beyond its right
            // side is moved one map width to the left. Pixels 0 to 49, then a run starting 30
            // before the map's width, give left -30 and right 50.
            if (start < kWorldWidth / 2) {
                left[id] = std::min(left[id], start);
                right[id] = std::max(right[id], next);
            } else {
                left[id] = std::min(left[id], start);
                if (start > right[id] && left[id] < 2)
                    left[id] = std::min(left[id], start - kWorldWidth);
                else
                    right[id] = std::max(right[id], next);
            }
        }
    }
    std::string out;
    m_boxes.assign(4 * static_cast<size_t>(kNoProvince), 0);
    for (int id = 0; id < kNoProvince; ++id) {
        int32_t box[4] = {0, 0, 0, 0};
        if (seen[static_cast<size_t>(id)]) {
            box[0] = left[id];
            box[1] = top[id];
            box[2] = right[id];
            box[3] = bottom[id];
            // Moves a box with a negative left back by one map width. The left side is then a real
            // column, and the right side of a box over the seam lies beyond the map's width: left
            // -30 and right 50 become width - 30 and width + 50.
            if (box[0] < 0) {
                box[0] += kWorldWidth;
                box[2] += kWorldWidth;
            }
        }
        for (int k = 0; k < 4; ++k) {
            m_boxes[static_cast<size_t>(4 * id + k)] = box[k];
            Put32(out, box[k]);
        }
    }
    return Save("Map/boundbox.tbl", out, error);
}

namespace {

// A neighbour list as the messages show it: "[12, 40 river, 922]".
std::string ListText(const std::vector<std::pair<int, int>>& list)
{
    std::string text = "[";
    for (size_t k = 0; k < list.size(); ++k) {
        text += (k ? ", " : "") + std::to_string(list[k].first);
        if (list[k].second == 1)
            text += " river";
        else if (list[k].second != 0)
            text += " kind " + std::to_string(list[k].second);
    }
    return text + "]";
}

}  // namespace

// Compares the neighbour table made from the map with the lists of the layout. Order and kind
// count as well as the ids, because CompressMap stores positions in the layout's lists, which mean
// the same province in the table only if both lists run alike.
bool CGameMapCreate::SameNeighbours(const std::string& table, const std::vector<ProvinceFacts>& facts,
                                    std::string& error)
{
    constexpr size_t kIndexWords = kNoProvince + 1;
    // Reads the k-th 32-bit word, low byte first, from bytes that need no alignment. It does not
    // check k; the size tests below are what keep the reads inside the table.
    auto word = [&table](size_t k) {
        const auto* b = reinterpret_cast<const unsigned char*>(&table[4 * k]);
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                    (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    };
    // The index holds the first record of each id, and its last word is the number of records,
    // three words each. The length is tested first, since that word could not be read from a
    // shorter table. A negative count is taken as 0, so it cannot turn into a huge size.
    if (table.size() < 4 * kIndexWords ||
        table.size() != 4 * kIndexWords + 12 * static_cast<size_t>(std::max(word(kIndexWords - 1), 0))) {
        error = "Map/adjacent.tbl is not an index of 2021 words and its records";
        return false;
    }
    // The game tells the older layout by this size alone.
    if (table.size() == 113000) {
        error = "Map/adjacent.tbl would be 113000 bytes, the size of the older layout";
        return false;
    }
    const int32_t records = word(kIndexWords - 1);
    std::string differences;
    int different = 0;
    for (int id = 1; id < kNoProvince; ++id) {
        // A province's records run up to the first record of the next id. For 2019 that is the
        // word with the total, so no special case is needed.
        const int32_t from = word(static_cast<size_t>(id)), to = word(static_cast<size_t>(id) + 1);
        if (from < 0 || from > to || to > records) {
            error = "Map/adjacent.tbl: the index of province " + std::to_string(id) + " lies outside its records";
            return false;
        }
        std::vector<std::pair<int, int>> map, layout;
        for (int32_t r = from; r < to; ++r)
            map.emplace_back(word(kIndexWords + 3 * static_cast<size_t>(r)),
                             word(kIndexWords + 3 * static_cast<size_t>(r) + 1));
        // Ids beyond the facts have an empty layout list and so match only if the map gives them
        // no neighbours. Of each record only the first two words, neighbour and kind, are
        // compared.
        if (static_cast<size_t>(id) < facts.size()) {
            const ProvinceFacts& f = facts[static_cast<size_t>(id)];
            for (size_t k = 0; k < f.neighbours.size(); ++k)
                layout.emplace_back(f.neighbours[k], f.KindOf(k));
        }
        if (map == layout)
            continue;
        // Counting goes on after the fifth difference so that the message can give the total,
        // while only the first five are spelled out.
        if (++different <= 5)
            differences += "\n  province " + std::to_string(id) + ": " + ListText(map) + " on the map, " +
                           ListText(layout) + " in the layout";
    }
    if (different) {
        error = "Map/adjacent.tbl differs from the layout's neighbours in " + std::to_string(different) +
                (different == 1 ? " province:" : " provinces:") + differences +
                (different > 5 ? "\n  and " + std::to_string(different - 5) + " more" : "");
        return false;
    }
    return true;
}

bool CGameMapCreate::BuildAdjacencies(std::string& error)
{
    // Expands one row of runs into one id per pixel for the adjacency builder. The lambda captures
    // nothing, since it is handed over as a plain callback, and gets the raster through the
    // context pointer instead.
    auto rows = [](void* context, int y, int* ids) {
        const CScanLineIds& raster = *static_cast<const CScanLineIds*>(context);
        const auto& runs = raster.Runs();
        for (size_t i = static_cast<size_t>(raster.LineStart(y)); runs[i].start < kWorldWidth; ++i)
            std::fill(ids + runs[i].start, ids + runs[i + 1].start, runs[i].id);
    };
    std::vector<unsigned char> bytes;
    CProvince::BuildAdjacencyTable(m_terrain.data(), kNoProvince, rows, &m_raster, kWorldWidth, kWorldHeight,
                                   bytes);
    const std::string table(bytes.begin(), bytes.end());
    // The comparison comes first, so a table that disagrees with the layout is not written.
    return SameNeighbours(table, m_facts, error) && Save("Map/adjacent.tbl", table, error);
}

// Lists the provinces near each of 10 x 4 cells of 2048 pixels, 256 words a cell, so that a
// province can be named by one byte. Each cell looks 256 pixels beyond its sides, because a point
// close to an edge may refer to provinces of the next cell.
bool CGameMapCreate::BuildIdGrid(std::string& error)
{
    m_idGrid.assign(10240, 0);
    std::vector<int> counts(2021);
    for (int cx = 0; cx < 10; ++cx)
        for (int cy = 0; cy < 4; ++cy) {
            const int x = cx * 2048, y = cy * 2048;
            if (!InRegion(x - 256, y - 256, 2560, 2560))
                continue;  // outside a fixture's region: no province
            m_raster.CountIds(x - 256, y - 256, 2560, counts.data());
            const int cell = cy + cx * 4;
            // Slot 0 of a cell stays 0 so that position 0 can mean "not found". That leaves 255
            // usable slots, filled in rising order of id.
            int k = 1;
            for (int id = 1; id < kNoProvince; ++id) {
                if (!counts[static_cast<size_t>(id)])
                    continue;
                if (k > 255) {
                    error = "Map/idgrid.tbl: more than 255 provinces near the cell at x " + std::to_string(x) +
                            ", y " + std::to_string(y);
                    return false;
                }
                m_idGrid[static_cast<size_t>(cell * 256 + k++)] = id;
            }
        }
    std::string out;
    for (int32_t v : m_idGrid)
        Put32(out, v);
    return Save("Map/idgrid.tbl", out, error);
}

// The inverse of the id grid: the position of an id within the cell that holds (x, y). The point
// (5000, 3000) lies in cell 1 + 2 * 4 = 9, whose slots start at word 2304. For id 0 the search
// stops at the first unfilled slot, which holds 0 too, so the result still reads back as id 0.
int CGameMapCreate::GridPosition(int x, int y, int id) const
{
    if (id > 2019 || x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight)
        return 0;
    const int cell = (y / 2048) + (x / 2048) * 4;
    for (int k = 1; k < 256; ++k)
        if (m_idGrid[static_cast<size_t>(cell * 256 + k)] == id)
            return k;
    return 0;
}

// One block of the lightmap being built.
struct CGameMapCreate::BlockState {
    // The shade error at which a square is split, indexed by depth, the square's side being 1 <<
    // depth. Large squares must fit more closely: a side of 32 tolerates less than 1 shade, a side
    // of 2 less than 6.
    static constexpr int kThreshold[6] = {8, 6, 4, 3, 2, 1};

    CGameMapCreate& tool;
    int scale = 1;
    int bx = 0, by = 0;  // the block's top-left pixel in the scaled map
    int ids[32][32] = {};
    uint8_t border[32][32] = {};
    // Has a margin of one pixel on each side, so block pixel (i, j) is found at shades[j + 1][i +
    // 1]. The tree functions take positions in this array, starting at 1, and subtract 1 for ids
    // and border.
    int shades[34][34] = {};
    std::vector<uint8_t> treeBits;
    std::vector<int> leafIndices, leafShades;
    std::vector<int> palette;      // entry keys in palette order
    std::vector<int32_t> indexOf;  // key -> palette index, -1 free
    // Holds the first error met while the tree is built. The recursion returns nothing, so
    // CompressMap looks here afterwards, before it appends the block.
    std::string fault;

    explicit BlockState(CGameMapCreate& t) : tool(t), indexOf(65536, -1) {}

    // Frees only the keys used by the last block, which spares clearing all 65536 slots for each
    // one. It must run before the next block, or old palette indices would be handed out. ids,
    // border and shades are not cleared and have to be overwritten.
    void Reset()
    {
        for (int key : palette)
            indexOf[static_cast<size_t>(key)] = -1;
        palette.clear();
        treeBits.clear();
        leafIndices.clear();
        leafShades.clear();
    }

    // Gives the palette index of a key, adding the key at its first use, so the palette is in
    // order of first use. Province ids end below 2048 and the smallest relative code is 4 * 512 =
    // 2048, so the two kinds cannot collide; a key in the gap between them is recorded as a fault.
    // Beyond 256 entries an index would no longer fit its 8 bits.
    int IndexOf(int key)
    {
        if (key > 2022 && key < 2048 && fault.empty())
            fault = "error: block entry " + std::to_string(key) + " is neither a province nor a relative code";
        int& slot = indexOf[static_cast<size_t>(key & 0xFFFF)];
        if (slot < 0) {
            slot = static_cast<int>(palette.size());
            palette.push_back(key);
            if (palette.size() > 256 && fault.empty())
                fault = "error: more than 256 entries in one block";
        }
        return slot;
    }

    static int Position(const std::vector<int>& list, int id)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == id)
                return static_cast<int>(i);
        return -1;
    }

    int TerrainOf(int id) const { return tool.m_facts[static_cast<size_t>(id)].terrain; }

    // The entry of one pixel at margin position (mx, my).
    int PixelEntry(int mx, int my)
    {
        // Unmarked pixels and those without a province keep their plain id. A marked one gets, if
        // possible, a relative code naming its land province, a neighbour and a sea by small
        // numbers; whenever one of these does not fit, a plain id is returned.
        const int i = mx - 1, j = my - 1;
        int p = ids[j][i];
        const int b = border[j][i];
        if (b == 0 || p <= 0 || p >= kProvinceSlots)
            return p;
        const int wx = (bx + i) * scale, wy = (by + j) * scale;
        const int32_t* provinces = tool.m_terrain.data();
        int sea = 0;
        // A pixel of terrain 6 is described from the land side: p becomes the land found for it,
        // and the original id is kept in sea.
        if (TerrainOf(p) == 6) {
            sea = p;
            p = tool.m_raster.GetClosestLandOnTerrain(wx, wy, p, provinces);
        }
        if (TerrainOf(p) == 5 || TerrainOf(p) > 6)
            return p;
        const int l = tool.m_raster.GetClosestLandOnTerrain(wx, wy, p, provinces);
        // The neighbour is stored as its position in p's list, in four bits, so one that is
        // missing from the list or beyond position 15 cannot be expressed.
        const std::vector<int>& list = tool.m_facts[static_cast<size_t>(p)].neighbours;
        const int m = Position(list, l);
        if (l == p || p == sea || TerrainOf(l) > 4 || m < 0 || m > 15)
            return p;
        // 15 says that the pixel belongs to p itself and not to a sea, so a sea can only be stored
        // at positions 0 to 14.
        int n = 15;
        if (sea) {
            n = Position(list, sea);
            if (n < 0 || n >= 15)
                return sea;
        }
        // Puts p in the palette even though the pixel's own entry is the code, because the code
        // refers to p by that index. Base 59 is the last that fits six bits after adding 4. With
        // base 3, n 15, m 2 and b 1 the code is 7 * 512 + 480 + 4 = 4068; the largest is 32767,
        // which leaves bit 15 free for Append.
        const int base = IndexOf(p);
        if (base + 4 > 63)
            return p;
        return (base + 4) * 512 + n * 32 + m * 2 + ((b - 1) & 1);
    }

    // A square can be one leaf if it has a single id, no marked pixel, and shades close to a blend
    // of its four corners. The right and lower corners lie one pixel outside the square, which for
    // the full block means index 33, in the margin. Corners 20 on the left and 52 on the right at
    // side 32 predict 28 at i = 8.
    bool IsLeaf(int x, int y, int depth) const
    {
        const int s = 1 << depth;
        const int id0 = ids[y - 1][x - 1];
        const int64_t tl = shades[y][x], tr = shades[y][x + s], bl = shades[y + s][x], br = shades[y + s][x + s];
        const int64_t limit = static_cast<int64_t>(kThreshold[depth]) << 24;
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) {
                if (ids[y - 1 + j][x - 1 + i] != id0 || border[y - 1 + j][x - 1 + i] != 0)
                    return false;
                // Bilinear between the four corners, 8.24 fixed point.
                const int64_t top = (tl << 24) + (((tr - tl) << 24) * i >> depth);
                const int64_t bottom = (bl << 24) + (((br - bl) << 24) * i >> depth);
                const int64_t v = top + ((bottom - top) * j >> depth);
                if (std::llabs((static_cast<int64_t>(shades[y + j][x + i]) << 24) - v) >= limit)
                    return false;
            }
        return true;
    }

    // Adds to both leaf lists at once, since Append relies on their having the same order and
    // length. The shade is that of the leaf's top-left pixel.
    void Leaf(int entry, int shade)
    {
        leafIndices.push_back(IndexOf(entry));
        leafShades.push_back(shade);
    }

    // Writes a leaf without a tree bit: a split square of side 2 consists of four single pixels,
    // so there is nothing to choose.
    void Pixel(int x, int y)
    {
        const int entry = PixelEntry(x, y);
        Leaf(entry, shades[y][x]);
    }

    // Records the tree parent first, with bit 1 for a split and 0 for a leaf. The quarters follow
    // from bottom right to top left, and a reader must take bits and leaves in this same order. A
    // leaf here uses the plain id because IsLeaf has ruled out marked pixels.
    void BuildTree(int x, int y, int depth)
    {
        if (IsLeaf(x, y, depth)) {
            treeBits.push_back(0);
            Leaf(ids[y - 1][x - 1], shades[y][x]);
            return;
        }
        treeBits.push_back(1);
        const int h = 1 << (depth - 1);
        if (depth > 1) {
            BuildTree(x + h, y + h, depth - 1);
            BuildTree(x, y + h, depth - 1);
            BuildTree(x + h, y, depth - 1);
            BuildTree(x, y, depth - 1);
        } else {
            Pixel(x + 1, y + 1);
            Pixel(x, y + 1);
            Pixel(x + 1, y);
            Pixel(x, y);
        }
    }

    // Writes the palette, the tree bits, the leaf indices and the leaf shades, each starting on a
    // new byte. No lengths are stored: bit 15 marks the last palette entry, and the tree tells how
    // many leaves there are. A block that is one leaf takes 2 + 1 + 0 + 3 = 6 bytes.
    void Append(std::string& out) const
    {
        for (size_t k = 0; k < palette.size(); ++k)
            Put16(out, static_cast<uint32_t>(palette[k] & 0x7FFF) | (k + 1 == palette.size() ? 0x8000u : 0u));
        std::string bits((treeBits.size() + 7) / 8, '\0');
        for (size_t k = 0; k < treeBits.size(); ++k)
            if (treeBits[k])
                bits[k >> 3] = static_cast<char>(bits[k >> 3] | (1 << (k & 7)));
        out += bits;
        const size_t count = palette.size();
        // Indices take the smallest of 0, 1, 2, 4 or 8 bits that holds them, so 7 entries use 4.
        // These widths divide 8, so an index never crosses a byte edge, and a palette of one entry
        // needs no indices.
        const int width = count == 1 ? 0 : count == 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
        if (width) {
            std::string packed((leafIndices.size() * static_cast<size_t>(width) + 7) / 8, '\0');
            for (size_t k = 0; k < leafIndices.size(); ++k) {
                const size_t bit = k * static_cast<size_t>(width);
                packed[bit >> 3] = static_cast<char>(packed[bit >> 3] | (leafIndices[k] << (bit & 7)));
            }
            out += packed;
        }
        // Packs four 6-bit shades into three bytes, lowest bits first, and fills an incomplete
        // last group with zeros. The shades 1, 2, 3, 4 become 129, 48, 16.
        for (size_t k = 0; k < leafShades.size(); k += 4) {
            int s[4] = {0, 0, 0, 0};
            for (size_t q = 0; q < 4 && k + q < leafShades.size(); ++q)
                s[q] = leafShades[k + q] & 63;
            out.push_back(static_cast<char>(s[0] | (s[1] << 6)));
            out.push_back(static_cast<char>((s[1] >> 2) | (s[2] << 4)));
            out.push_back(static_cast<char>((s[2] >> 4) | (s[3] << 2)));
        }
    }
};

// Right and bottom are exclusive, in pixels of the unscaled map. Blocks and cells that do not
// touch the region are then written as empty.
void CGameMapCreate::LimitToRegion(int left, int top, int right, int bottom)
{
    m_limited = true;
    m_region[0] = left;
    m_region[1] = top;
    m_region[2] = right;
    m_region[3] = bottom;
}

// Tests whether a rectangle overlaps the region; sharing only an edge does not count. The region
// is also tried one map width to either side, so a rectangle that begins left of x 0 or runs past
// the right edge meets a region across the seam. There is no such wrap from top to bottom.
bool CGameMapCreate::InRegion(int x, int y, int w, int h) const
{
    if (!m_limited)
        return true;
    if (y + h <= m_region[1] || y >= m_region[3])
        return false;
    for (int shift : {-kWorldWidth, 0, kWorldWidth})
        if (x + w > m_region[0] + shift && x < m_region[2] + shift)
            return true;
    return false;
}

// Builds one lightmap of 32 x 32 pixel blocks in which a pixel stands for scale x scale map
// pixels. Scale 1 gives 592 x 228 blocks, scale 4 gives 148 x 57.
bool CGameMapCreate::CompressMap(const MasterPictures& pictures, int scale, std::string& error)
{
    if (scale != 1 && scale != 2 && scale != 4) {
        error = "a lightmap has scale 1, 2 or 4";
        return false;
    }
    const int zoom = scale == 1 ? 0 : scale == 2 ? 1 : 2;
    const char* name = zoom == 0 ? "Map/lightmap1.tbl" : zoom == 1 ? "Map/lightmap2.tbl" : "Map/lightmap3.tbl";
    const int width = kWorldWidth / scale, height = kWorldHeight / scale;
    const int columns = 592 >> zoom, rows = (228 + scale - 1) / scale;

    auto state = std::make_unique<BlockState>(*this);
    BlockState& b = *state;
    b.scale = scale;
    std::string offsets, data;
    offsets.reserve(static_cast<size_t>(3 * columns * rows));
    std::vector<int> world(static_cast<size_t>(32 * scale) * static_cast<size_t>(32 * scale));
    // Counts ids while a scaled pixel is chosen. It must be all zero between pixels, which the
    // third loop below restores by visiting only the ids just counted.
    std::vector<int> tally(kProvinceSlots, 0);
    m_largestBlockIds = 0;
    long sharedFlat = -1;  // the offset of the one block outside the region
    auto putOffset = [&offsets](size_t at) {
        offsets.push_back(static_cast<char>(at & 0xFF));
        offsets.push_back(static_cast<char>((at >> 8) & 0xFF));
        offsets.push_back(static_cast<char>((at >> 16) & 0xFF));
    };
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            b.Reset();
            b.bx = col * 32;
            b.by = row * 32;
            const int side = 32 * scale;
            if (!InRegion(b.bx * scale, b.by * scale, side, side)) {
                // Blocks outside the region are all alike, so one is stored and the rest repeat
                // its offset. Its arrays are zeroed by hand because they still hold the block
                // before.
                if (sharedFlat < 0) {
                    for (int j = 0; j < 34; ++j)
                        for (int i = 0; i < 34; ++i)
                            b.shades[j][i] = 0;
                    for (int j = 0; j < 32; ++j)
                        for (int i = 0; i < 32; ++i) {
                            b.ids[j][i] = 0;
                            b.border[j][i] = 0;
                        }
                    sharedFlat = static_cast<long>(data.size());
                    b.BuildTree(1, 1, 5);
                    b.Append(data);
                }
                putOffset(static_cast<size_t>(sharedFlat));
                continue;
            }
            for (int j = 0; j < side; ++j)
                m_raster.FillId(b.bx * scale, b.by * scale + j, &world[static_cast<size_t>(j * side)], side);
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i) {
                    if (scale == 1) {
                        b.ids[j][i] = world[static_cast<size_t>(j * side + i)];
                        continue;
                    }
                    // The most frequent id of the covered pixels, the first of equal counts.
                    int best = 0, bestCount = 0;
                    for (int v = 0; v < scale; ++v)
                        for (int u = 0; u < scale; ++u) {
                            const int id = world[static_cast<size_t>((j * scale + v) * side + i * scale + u)];
                            if (id >= 0 && id < kProvinceSlots)
                                ++tally[static_cast<size_t>(id)];
                        }
                    for (int v = 0; v < scale; ++v)
                        for (int u = 0; u < scale; ++u) {
                            const int id = world[static_cast<size_t>((j * scale + v) * side + i * scale + u)];
                            // Only a greater count replaces the best so far. At scale 2 the ids 7,
                            // 0, 0, 7 give 7, which comes first with two.
                            if (id >= 0 && id < kProvinceSlots && tally[static_cast<size_t>(id)] > bestCount) {
                                best = id;
                                bestCount = tally[static_cast<size_t>(id)];
                            }
                        }
                    for (int v = 0; v < scale; ++v)
                        for (int u = 0; u < scale; ++u) {
                            const int id = world[static_cast<size_t>((j * scale + v) * side + i * scale + u)];
                            if (id >= 0 && id < kProvinceSlots)
                                tally[static_cast<size_t>(id)] = 0;
                        }
                    b.ids[j][i] = best;
                }
            // Pixels left at 0 take a neighbour's id: left, above, right, below.
            for (int pass = 0; pass < 32; ++pass) {
                // Changes are made in place, so within one pass an id can run right or down
                // through many empty pixels, but left or up by only one. This gives border pixels
                // a province; a block that has no ids at all stays 0.
                bool any = false;
                for (int j = 0; j < 32; ++j)
                    for (int i = 0; i < 32; ++i) {
                        if (b.ids[j][i] != 0)
                            continue;
                        any = true;
                        if (i > 0 && b.ids[j][i - 1])
                            b.ids[j][i] = b.ids[j][i - 1];
                        else if (j > 0 && b.ids[j - 1][i])
                            b.ids[j][i] = b.ids[j - 1][i];
                        else if (i < 31 && b.ids[j][i + 1])
                            b.ids[j][i] = b.ids[j][i + 1];
                        else if (j < 31 && b.ids[j + 1][i])
                            b.ids[j][i] = b.ids[j + 1][i];
                    }
                if (!any)
                    break;
            }
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i) {
                    int& id = b.ids[j][i];
                    // Areas of id 2020 become 0 only now. Had this been done before the passes
                    // above, the neighbouring provinces would have spread into them.
                    if (id == kNoProvince)
                        id = 0;
                    if (id > 2022 || id < 0) {
                        error = std::string(name) + ": Illegal ID! " + std::to_string(id) + " in block " +
                                std::to_string(col) + ", " + std::to_string(row);
                        return false;
                    }
                }
            for (int j = 0; j < 34; ++j)
                for (int i = 0; i < 34; ++i) {
                    // The margin continues the picture across the seam from left to right, but
                    // repeats the edge row at the top and bottom.
                    int x = b.bx - 1 + i;
                    if (x < 0)
                        x += width;
                    else if (x >= width)
                        x -= width;
                    const int y = std::clamp(b.by - 1 + j, 0, height - 1);
                    b.shades[j][i] = ShadeOf(pictures.relief(scale, x, y));
                }
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i)
                    b.border[j][i] = static_cast<uint8_t>(pictures.marks((b.bx + i) * scale, (b.by + j) * scale));

            // The offset of this block has to fit three bytes, so it is tested before it is
            // written. The test after the loops covers the size that the last block adds.
            if (data.size() >= static_cast<size_t>(kMaxBlockData)) {
                error = std::string(name) + ": the block data passes 16 MB, beyond its 24-bit offsets";
                return false;
            }
            putOffset(data.size());
            b.BuildTree(1, 1, 5);
            if (!b.fault.empty()) {
                error = std::string(name) + ": " + b.fault + " (block " + std::to_string(col) + ", " +
                        std::to_string(row) + ")";
                return false;
            }
            m_largestBlockIds = std::max(m_largestBlockIds, static_cast<int>(b.palette.size()));
            b.Append(data);
        }
    if (data.size() > static_cast<size_t>(kMaxBlockData)) {
        error = std::string(name) + ": the block data passes 16 MB, beyond its 24-bit offsets";
        return false;
    }
    // Offsets come first, row by row, then the size of the block data, then the data. The offsets
    // count from the start of the data, not of the file.
    std::string out = offsets;
    Put32(out, static_cast<int32_t>(data.size()));
    out += data;
    return Save(name, out, error);
}

// Writes eight bytes for each corner of the 32-pixel grid: four province positions in the id grid,
// then four weights, where 0 is strongest and 255 means no share. There is one row of corners more
// than there are block rows.
bool CGameMapCreate::BuildIncognita(std::string& error)
{
    if (m_idGrid.empty()) {
        error = "Map/incgrid.tbl needs the id grid first";
        return false;
    }
    CRandomGenerator rng(kFadeSeed);
    std::string out;
    out.reserve(592 * 229 * 8);
    const int32_t* provinces = m_terrain.data();
    for (int r = 0; r < 229; ++r)
        for (int c = 0; c < 592; ++c) {
            uint8_t p[4] = {0, 0, 0, 0}, w[4] = {255, 255, 255, 255};
            const int x = 32 * c, y = 32 * r;
            if (r == 0 || r == 228 || !InRegion(x - 32, y - 32, 64, 64)) {
                // The first row and the guard row stay neutral.
            } else if (m_raster.CountIds(x - 32, y - 32, 64, nullptr) > 1) {
                int ids[4], dists[4];
                m_raster.FindClosestMatchesOnTerrain(x, y, 64, ids, dists, 4, provinces);
                for (int k = 0; k < 4; ++k) {
                    // 2020 counts as no province here too, and the position found for it is a slot
                    // that holds 0.
                    const int id = ids[k] == kNoProvince ? 0 : ids[k];
                    p[k] = static_cast<uint8_t>(GridPosition(x, y, id));
                    // Gives -15 to 16. The generator advances once per match in the order of the
                    // loops, so a change in that order, or in which corners get here, alters the
                    // later values.
                    const int jitter = (rng.Next() & 31) - 15;
                    // The square root turns the stored distance into pixels, and the weight grows
                    // with it. A value of 100 gives 10 pixels, 56 before jitter and 41 to 72 after
                    // it; the clamp keeps near and far matches within a byte.
                    const int v = static_cast<int>(std::sqrt(static_cast<double>(dists[k])) * 5.65685424949238) + jitter;
                    w[k] = static_cast<uint8_t>(std::clamp(v, 0, 255));
                }
            } else {
                // A corner surrounded by a single id belongs to it fully: weight 0 in the first
                // place, and the other three stay at 255.
                int id = m_raster.GetId(x, y);
                if (id == kNoProvince)
                    id = 0;
                p[0] = static_cast<uint8_t>(GridPosition(x, y, id));
                w[0] = 0;
            }
            for (uint8_t v : p)
                out.push_back(static_cast<char>(v));
            for (uint8_t v : w)
                out.push_back(static_cast<char>(v));
        }
    return Save("Map/incgrid.tbl", out, error);
}

}  // namespace mapbuild
