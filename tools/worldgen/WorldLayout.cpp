/*
 * Builds the sample world on a grid of cells: provinces with terrain, divisions, neighbours,
 * ports, crossings and names, and then answers which province owns a pixel. Numbers and boxes are
 * placed first, terrain is drawn over them, a text layout may repaint cells, and Finish derives
 * the rest. All steps work on the same province list, indexed by id, and on the table of cells.
 * Random steps start from fixed seeds, so equal input gives an equal world.
 */
#include "worldgen/WorldLayout.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/Random.h"
#include "worldgen/DivisionNames.h"

namespace worldgen {

namespace {

// AssignDivisions walks from America to Africa by number, so the values must stay without gaps.
enum Continent { NoContinent = 0, America = 1, Europe = 2, Asia = 3, Oceania = 4, Africa = 5 };

// A block of grid cells, counted in columns and rows and not in pixels. Where blocks overlap the
// earlier wins: column 21, row 20 lies in both Asia and Africa and becomes Asia.
struct Rect {
    int continent;
    int c0, c1, r0, r1;  // inclusive
};

// Checked in this order: the first rectangle holding a cell gives its continent.
const Rect kLand[] = {
    {Europe, 13, 20, 3, 14},  {Asia, 21, 38, 2, 22},   {Africa, 13, 22, 17, 38},
    {America, 1, 11, 2, 44},  {Oceania, 27, 38, 27, 44},
};

// The provinces the rules name by number.
const int kLowCountries[] = {337, 338, 339, 340, 377, 378, 379, 380};
// Always plains in Asia: ShapeLand sets it after the random pass, and ApplyLayout refuses to
// repaint it. The Low Countries and the fixed seas are held in the same way.
constexpr int kLandCity = 399;
const int kFixedSea[] = {251, 307, 357, 445, 732, 965, 966, 967, 969, 1009, 1043,
                         1044, 1045, 1046, 1047, 1048, 1185, 1188, 1325, 1378};
constexpr int kAreaLowCountries = 56;
constexpr int kAreaSea = 148;
constexpr int kAreaLake = 149;
constexpr int kRegionLake = 60;

// Land areas and regions of each continent.
std::vector<int> AreasOf(int continent)
{
    // Together the lists hold each area from 1 to 147 once. Their order matters, as
    // AssignDivisions matches areas to seeds and to regions by position in the list.
    std::vector<int> a;
    auto range = [&a](int from, int to) {
        for (int i = from; i <= to; ++i)
            a.push_back(i);
    };
    switch (continent) {
    case America:
        range(1, 41);
        a.push_back(141);
        a.push_back(142);
        break;
    case Europe:
        range(42, 59);
        a.push_back(62);
        break;
    case Asia:
        range(60, 61);
        range(63, 102);
        range(139, 140);
        range(143, 146);
        break;
    case Oceania:
        range(103, 113);
        range(134, 136);
        break;
    case Africa:
        range(114, 133);
        range(137, 138);
        a.push_back(147);
        break;
    default:
        break;
    }
    return a;
}

// Regions 1 to 25, each in one continent. The sea zones take 26 to 59 and the lakes 60.
std::vector<int> RegionsOf(int continent)
{
    switch (continent) {
    case America:
        return {1, 2, 3, 4};
    case Europe:
        return {5, 6, 7, 8, 9, 10, 11};
    case Asia:
        return {12, 13, 14, 15, 16, 18, 23, 25};
    case Oceania:
        return {17, 19, 24};
    case Africa:
        return {20, 21, 22};
    default:
        return {};
    }
}

bool Contains(const int* first, const int* last, int v) { return std::find(first, last, v) != last; }

}  // namespace

// Answers -1 outside the grid and does not wrap from the last column to the first, so callers test
// for a positive id before they use it as an index.
int WorldLayout::CellId(int row, int col) const
{
    if (row < 0 || row >= kRows || col < 0 || col >= kColumns)
        return -1;
    return m_cells[static_cast<size_t>(row * kColumns + col)];
}

WorldLayout::WorldLayout()
{
    PlaceProvinces();
    ShapeLand();
    Finish();
}

// The order matters. Ports and straits are placed from the boxes ShapeStrips makes, sea names and
// the river crossings read what AssignDivisions sets, and AddCrossings walks the neighbours
// LinkNeighbours finds.
void WorldLayout::Finish()
{
    ShapeStrips();
    AssignDivisions();
    LinkNeighbours();
    AddCrossings();
    Name();
}

// The generator runs first, so cells the layout leaves as '.' keep their generated terrain. A
// layout that fails gives null and the error, and the half-painted world is dropped.
std::unique_ptr<WorldLayout> WorldLayout::FromLayout(const std::string& text, const std::string& name,
                                                      std::string& error)
{
    // The default constructor would run Finish before the layout is applied, so the other one is
    // chosen here.
    std::unique_ptr<WorldLayout> world(new WorldLayout(Unbuilt{}));
    world->PlaceProvinces();
    world->ShapeLand();
    if (!world->ApplyLayout(text, name, error))
        return nullptr;
    world->Finish();
    return world;
}

// Reads the text line by line: "at" moves the cursor, any other line paints one row of cells from
// the cursor's column and steps down a row. Strips are checked only at the end, because a later
// line may still change their banks.
bool WorldLayout::ApplyLayout(const std::string& text, const std::string& name, std::string& error)
{
    auto fixed = [](int id) {
        return id == kLandCity || Contains(std::begin(kLowCountries), std::end(kLowCountries), id) ||
               Contains(std::begin(kFixedSea), std::end(kFixedSea), id);
    };
    auto fail = [&](int line, const std::string& what) {
        error = name + " line " + std::to_string(line) + ": " + what;
        return false;
    };
    std::vector<int> lineOf(m_provinces.size(), 0);  // the line that set a province, for the checks
    int row = -1, col0 = 0, lineNo = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a line break still counts.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("at ", 0) == 0) {
            int r = -1, c = -1;
            char extra = 0;
            // The third conversion is there to fail: "at 5 12 x" converts three items and is
            // refused, while trailing blanks are accepted. The row below the full ones cannot be
            // chosen, since its provinces are not one per column.
            if (std::sscanf(line.c_str() + 3, "%d %d %c", &r, &c, &extra) != 2 || r < 0 || r >= kFullRows ||
                c < 0 || c >= kColumns)
                return fail(lineNo, "\"at <row> <column>\" with a row 0.." + std::to_string(kFullRows - 1) +
                                        " and a column 0.." + std::to_string(kColumns - 1));
            row = r;
            col0 = c;
            continue;
        }
        if (row < 0 || row >= kFullRows)
            return fail(lineNo, row < 0 ? "cells before any \"at\" line" : "cells below the full rows");
        // A longer line would wrap round and paint its own first cells again.
        if (line.size() > static_cast<size_t>(kColumns))
            return fail(lineNo, "more cells than the world has columns");
        for (size_t k = 0; k < line.size(); ++k) {
            const char letter = line[k];
            if (letter == '.')
                continue;
            // The place of a letter is its terrain number from P as 0 to S as 5, so the order is
            // fixed by the terrain constants. L and R are translated below.
            const char* letters = "PFMDKSLR";
            const char* found = std::char_traits<char>::find(letters, 8, letter);
            if (!found)
                return fail(lineNo, std::string("unknown cell '") + letter + "'");
            // Painting past the last column goes on at column 0 of the same row.
            const int col = (col0 + static_cast<int>(k)) % kColumns;
            const int id = CellId(row, col);
            Province& p = m_provinces[id];
            // Refused even if the letter names the terrain the province already has; a layout has
            // to put '.' there.
            if (fixed(id))
                return fail(lineNo, "province " + std::to_string(id) + " keeps the terrain the rules give it");
            const int kind = static_cast<int>(found - letters);
            // Lake and continent are set afresh, since the generator may have left either on this
            // cell.
            p.lake = kind == 6;
            p.terrain = kind == 6 ? Sea : kind == 7 ? River : kind;
            p.continent = NoContinent;
            if (p.IsLand() || p.terrain == River) {
                // The continent holding the cell, else the one nearest in its row (across the wrap too).
                int best = kColumns;
                for (const Rect& r : kLand) {
                    if (row < r.r0 || row > r.r1)
                        continue;
                    int d = 0;
                    if (col < r.c0 || col > r.c1) {
                        // Steps to the rectangle going east and going west, each across the map's
                        // edge if need be. Column 12, row 5 is one step from both Europe and
                        // America; Europe comes first in kLand and only a smaller distance
                        // replaces it, so it wins.
                        const int east = (r.c0 - col + kColumns) % kColumns, west = (col - r.c1 + kColumns) % kColumns;
                        d = std::min(east, west);
                    }
                    if (d < best) {
                        best = d;
                        p.continent = r.continent;
                    }
                }
                // Happens in rows 0 and 1 and from row 45 on, which no rectangle covers.
                if (p.continent == NoContinent)
                    return fail(lineNo, "no continent reaches row " + std::to_string(row));
            }
            lineOf[static_cast<size_t>(id)] = lineNo;
        }
        ++row;
    }
    // Every strip, the layout's and the generator's, still runs between land.
    for (const Province& p : m_provinces) {
        if (p.id == 0 || p.terrain != River)
            continue;
        // RowRuns gives the rest of a strip's cell to the provinces beside it, so both must exist
        // and be land. A strip in the first or last column fails here, because CellId does not
        // wrap.
        const int l = CellId(p.row, p.col0 - 1), r = CellId(p.row, p.col0 + 1);
        if (l <= 0 || r <= 0 || !m_provinces[l].IsLand() || !m_provinces[r].IsLand()) {
            // The strip may be the generator's own while the layout took away a bank, so the
            // latest line that painted any of the three cells is named.
            const int line = std::max({lineOf[static_cast<size_t>(p.id)], l > 0 ? lineOf[static_cast<size_t>(l)] : 0,
                                       r > 0 ? lineOf[static_cast<size_t>(r)] : 0});
            return fail(line, "the river strip " + std::to_string(p.id) + " needs land east and west of it");
        }
    }
    return true;
}

// Numbers the provinces row by row from 1, one cell each in the full rows. Entry 0 of the list
// stands for no province.
void WorldLayout::PlaceProvinces()
{
    m_provinces.resize(kProvinces + 1);
    m_cells.assign(static_cast<size_t>(kRows * kColumns), 0);
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        p.id = id;
        if (id <= kFullRows * kColumns) {
            p.row = (id - 1) / kColumns;
            p.col0 = (id - 1) % kColumns;
            p.col1 = p.col0 + 1;
        } else {
            // The provinces left over share the last row: their ends are computed from one
            // formula, so they meet without gaps. Three provinces over ten columns would take 0 to
            // 2, 3 to 5 and 6 to 9.
            const int k = id - kFullRows * kColumns - 1;
            const int n = kProvinces - kFullRows * kColumns;
            p.row = kFullRows;
            p.col0 = k * kColumns / n;
            p.col1 = (k + 1) * kColumns / n;
        }
        for (int c = p.col0; c < p.col1; ++c)
            m_cells[static_cast<size_t>(p.row * kColumns + c)] = id;
        // Boxes include their right and bottom pixels, hence the - 1. ShapeStrips later replaces
        // them with boxes that follow the strips.
        p.left = ColumnX(p.col0);
        p.right = ColumnX(p.col1) - 1;
        p.top = RowY(p.row);
        p.bottom = RowY(p.row + 1) - 1;
        p.seedX = (p.left + p.right) / 2;
        p.seedY = (p.top + p.bottom) / 2;
    }
}

// Draws terrain for the cells inside the rectangles, then forces the named provinces, then cuts
// lakes and river strips into what is land. Later passes test the land the earlier ones left, so
// their order shapes the result.
void WorldLayout::ShapeLand()
{
    CRandomGenerator rng(kSeed);
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        p.terrain = Sea;
        p.continent = NoContinent;
        // The last row always stays sea.
        if (p.row >= kFullRows)
            continue;
        for (const Rect& r : kLand) {
            if (p.col0 < r.c0 || p.col0 > r.c1 || p.row < r.r0 || p.row > r.r1)
                continue;
            p.continent = r.continent;
            const bool edge = p.col0 == r.c0 || p.col0 == r.c1 || p.row == r.r0 || p.row == r.r1;
            if (edge && rng.Next() % 100 < 35)
                break;  // a ragged coast: sea
            const int roll = rng.Next() % 100;
            // Out of 100: 35 plains, 23 forest, 15 mountain, 12 desert and 15 marsh. A roll of 57
            // is forest, 58 mountain.
            int t = roll < 35 ? Plains : roll < 58 ? Forest : roll < 73 ? Mountain : roll < 85 ? Desert : Marsh;
            p.terrain = t;
            break;
        }
        if (p.terrain == Sea)
            p.continent = NoContinent;
    }
    // Set after the random pass, not skipped in it, so these lists do not alter the numbers drawn
    // for other cells.
    for (int id : kLowCountries) {
        m_provinces[id].terrain = Plains;
        m_provinces[id].continent = Europe;
    }
    m_provinces[kLandCity].terrain = Plains;
    m_provinces[kLandCity].continent = Asia;
    for (int id : kFixedSea) {
        m_provinces[id].terrain = Sea;
        m_provinces[id].continent = NoContinent;
    }
    auto fixed = [](int id) {
        return id == kLandCity || Contains(std::begin(kLowCountries), std::end(kLowCountries), id) ||
               Contains(std::begin(kFixedSea), std::end(kFixedSea), id);
    };
    auto landAt = [this](int row, int col) {
        const int id = CellId(row, col);
        return id > 0 && m_provinces[id].IsLand();
    };
    // Lakes inside the land.
    int lakes = 0;
    for (int id = 1; id <= kFullRows * kColumns; ++id) {
        Province& p = m_provinces[id];
        if (!p.IsLand() || fixed(id))
            continue;
        // All four sides must be land. A lake stops being land at once, so no two lakes drawn here
        // share a side.
        if (!(landAt(p.row - 1, p.col0) && landAt(p.row + 1, p.col0) && landAt(p.row, p.col0 - 1) &&
              landAt(p.row, p.col0 + 1)))
            continue;
        // If there is no lake yet, the first suitable cell after id 1200 becomes one whatever the
        // roll.
        if (rng.Next() % 100 < 2 || (lakes == 0 && id > 1200)) {
            p.terrain = Sea;
            p.lake = true;
            ++lakes;
        }
    }
    // River strips between two land provinces, never next to another strip.
    auto riverAt = [this](int row, int col) {
        const int id = CellId(row, col);
        return id > 0 && m_provinces[id].terrain == River;
    };
    for (int id = 1; id <= kFullRows * kColumns; ++id) {
        Province& p = m_provinces[id];
        if (!p.IsLand() || fixed(id))
            continue;
        const int l = CellId(p.row, p.col0 - 1), r = CellId(p.row, p.col0 + 1);
        if (l <= 0 || r <= 0 || !m_provinces[l].IsLand() || !m_provinces[r].IsLand() || fixed(l) || fixed(r))
            continue;
        // Cells are visited from west to east, so a new strip also bars the next cell in its row,
        // which then finds no land to its west.
        if (riverAt(p.row - 1, p.col0) || riverAt(p.row + 1, p.col0) || riverAt(p.row, p.col0 - 1))
            continue;
        if (rng.Next() % 100 < 7)
            p.terrain = River;
    }
}

// Shares out areas and regions by the nearest seed, measured in cells. A tie goes to the earlier
// seed, because only a smaller distance replaces the best so far.
void WorldLayout::AssignDivisions()
{
    // The squared distance is enough for comparing. It does not wrap round the map's edge.
    auto dist = [this](int a, int b) {
        const Province& p = m_provinces[a];
        const Province& q = m_provinces[b];
        const int dc = p.col0 - q.col0, dr = p.row - q.row;
        return dc * dc + dr * dr;
    };
    // Sea zones: regions 26..59 around evenly spread seeds.
    std::vector<int> seas;
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        if (p.terrain == Sea && !p.lake)
            seas.push_back(id);
    }
    const int seaRegions = 59 - 26 + 1;
    std::vector<int> seaSeeds;
    // Picks seeds at even steps through the list: with 340 sea provinces, entries 0, 10, 20 and so
    // on. The fixed seas keep the list from being empty. With fewer seas than regions some seeds
    // repeat, and the later regions of equal seeds stay empty.
    for (int k = 0; k < seaRegions; ++k)
        seaSeeds.push_back(seas[static_cast<size_t>(k) * seas.size() / seaRegions]);
    for (int id : seas) {
        int best = 0;
        for (int k = 1; k < seaRegions; ++k)
            if (dist(id, seaSeeds[k]) < dist(id, seaSeeds[best]))
                best = k;
        m_provinces[id].area = kAreaSea;
        m_provinces[id].region = 26 + best;
    }
    // Lakes, river strips.
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        if (p.lake) {
            p.area = kAreaLake;
            p.region = kRegionLake;
            for (const Rect& r : kLand)
                if (p.col0 >= r.c0 && p.col0 <= r.c1 && p.row >= r.r0 && p.row <= r.r1) {
                    p.continent = r.continent;
                    break;
                }
        }
    }
    // Land areas of each continent around seeds spread over its land.
    for (int continent = America; continent <= Africa; ++continent) {
        std::vector<int> land;
        for (int id = 1; id <= kProvinces; ++id)
            if (m_provinces[id].IsLand() && m_provinces[id].continent == continent &&
                !Contains(std::begin(kLowCountries), std::end(kLowCountries), id))
                land.push_back(id);
        // A layout may turn a whole continent into sea; Europe keeps the Low
        // Countries, whose first province then seeds its other areas too.
        if (land.empty() && continent != Europe)
            continue;
        if (land.empty())
            land.push_back(kLowCountries[0]);
        const std::vector<int> areas = AreasOf(continent);
        const std::vector<int> regions = RegionsOf(continent);
        std::vector<int> seeds;
        size_t next = 0;
        // Seeds stay in step with areas, one for each. The Low Countries' area has a fixed seed,
        // so next counts only the others, which in Europe are 18 of 19.
        for (size_t k = 0; k < areas.size(); ++k) {
            if (areas[k] == kAreaLowCountries) {
                seeds.push_back(kLowCountries[0]);
                continue;
            }
            const size_t others = areas.size() - (continent == Europe ? 1 : 0);
            seeds.push_back(land[next * land.size() / others]);
            ++next;
        }
        for (int id = 1; id <= kProvinces; ++id) {
            Province& p = m_provinces[id];
            if (!p.IsLand() || p.continent != continent)
                continue;
            size_t best = 0;
            for (size_t k = 1; k < seeds.size(); ++k)
                if (dist(id, seeds[k]) < dist(id, seeds[best]))
                    best = k;
            p.area = areas[best];
            // Scales the place in the area list to the region list, so an area lies in one region
            // and neighbours in the list share it. America has 43 areas and 4 regions: places 0 to
            // 10 give region 1, place 11 gives region 2.
            p.region = regions[best * regions.size() / areas.size()];
        }
        if (continent == Europe) {
            size_t lc = 0;
            while (areas[lc] != kAreaLowCountries)
                ++lc;
            // Nearest seeds could scatter these eight, so they are put into their area outright.
            // It stands at place 14 in Europe's list, which gives 14 * 7 / 19 = 5 and so region
            // 10.
            for (int id : kLowCountries) {
                m_provinces[id].area = kAreaLowCountries;
                m_provinces[id].region = regions[lc * regions.size() / areas.size()];
            }
        }
    }
    // River strips belong to no division but their continent's.
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        if (p.terrain == River) {
            p.area = 0;
            p.region = 0;
        }
    }
}

void WorldLayout::ShapeStrips()
{
    // Boxes from the pixels: the banks reach into their strips' cells.
    for (Province& p : m_provinces) {
        // An inside-out box, so that the first run sets all four sides.
        p.left = kMapWidth;
        p.right = -1;
        p.top = kMapHeight;
        p.bottom = -1;
    }
    for (int row = 0; row < kRows; ++row)
        for (const Run& run : RowRuns(row)) {
            Province& p = m_provinces[static_cast<size_t>(run.id)];
            p.left = std::min(p.left, run.x0);
            p.right = std::max(p.right, run.x1 - 1);
            p.top = std::min(p.top, RowY(row));
            p.bottom = std::max(p.bottom, RowY(row + 1) - 1);
        }
    // No run belongs to province 0, so its box is still inside out and is cleared.
    m_provinces[0].left = m_provinces[0].right = m_provinces[0].top = m_provinces[0].bottom = 0;
    for (Province& p : m_provinces)
        if (p.id != 0 && p.terrain == River)
            p.seedX = StripX(p.col0) + (kStripWidth - 1) / 2;
}

// Finds the pairs whose pixels meet, adds the crossings over river strips, orders each province's
// list and then picks ports from it. Kind 0 is a plain border, kind 1 a river crossing.
void WorldLayout::LinkNeighbours()
{
    // Two provinces are neighbours where their pixels meet along more than
    // this many pixels: the map tool needs more than 8 contacts to call them
    // neighbours, and every edge of the world is either a strip's end
    // (kStripWidth pixels) or part of a cell's side (hundreds).
    constexpr int kMinContact = 16;
    // A map per province keeps each neighbour once and sorted by id, which the final order relies
    // on.
    std::vector<std::map<int, int>> links(m_provinces.size());  // neighbour -> kind
    auto link = [&links](int a, int b, int kind) {
        if (a <= 0 || b <= 0 || a == b)
            return;
        for (auto [p, q] : {std::pair<int, int>{a, b}, std::pair<int, int>{b, a}}) {
            auto [at, added] = links[static_cast<size_t>(p)].emplace(q, kind);
            if (!added && kind == 0)
                at->second = 0;  // touching directly: a plain border, whatever else joins them
        }
    };
    std::vector<Run> above;
    for (int row = 0; row < kRows; ++row) {
        const std::vector<Run> runs = RowRuns(row);
        // Runs side by side share the full height of the row, so no length test is needed. The
        // first and last run are not joined across the map's edge.
        for (size_t k = 0; k + 1 < runs.size(); ++k)
            link(runs[k].id, runs[k + 1].id, 0);
        // Runs end before x1, so this is the width of their overlap: 0 to 300 over 290 to 600
        // share 10 pixels and are not linked. The first row has nothing above it.
        for (const Run& a : above)
            for (const Run& b : runs)
                if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kMinContact)
                    link(a.id, b.id, 0);
        above = runs;
    }
    // Across each river strip its two banks are neighbours by a river
    // crossing, and both see the strip.
    for (int id = 1; id <= kProvinces; ++id) {
        const Province& s = m_provinces[id];
        if (s.terrain != River)
            continue;
        // Used as indexes without a test: ShapeLand and ApplyLayout admit a strip only with land
        // on both sides.
        const int l = CellId(s.row, s.col0 - 1), r = CellId(s.row, s.col0 + 1);
        for (int bank : {l, r}) {
            Province& b = m_provinces[bank];
            // Takes the first free slot. A bank is a single cell, so it has at most two strips,
            // one on each side.
            for (int& slot : b.linkedRivers)
                if (slot == 0) {
                    slot = id;
                    break;
                }
        }
        const auto& known = links[static_cast<size_t>(l)];
        if (!known.count(r))
            link(l, r, 1);
    }
    // The map tool's order: the others by id, then the strips by id.
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        p.neighbours.clear();
        for (bool strips : {false, true})
            for (const auto& [n, kind] : links[static_cast<size_t>(id)])
                if ((m_provinces[n].terrain == River) == strips)
                    p.neighbours.push_back({n, kind});
    }
    // Ports on some coasts, facing their first sea zone.
    CRandomGenerator rng(kSeed + 1);
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        if (!p.IsLand())
            continue;
        // Only the first open sea in the list gets a roll; the break comes whether or not it wins
        // a port.
        for (const Neighbour& n : p.neighbours) {
            const Province& s = m_provinces[n.id];
            if (s.terrain == Sea && !s.lake) {
                if (rng.Next() % 100 < 60) {
                    p.portSeaZone = s.id;
                    // Halfway between the centres of the two boxes: land at 100 and sea at 300 put
                    // the port at 200.
                    p.portX = ((p.left + p.right) / 2 + (s.left + s.right) / 2) / 2;
                    p.portY = ((p.top + p.bottom) / 2 + (s.top + s.bottom) / 2) / 2;
                }
                break;
            }
        }
    }
}

void WorldLayout::AddCrossings()
{
    CRandomGenerator rng(kSeed + 2);
    auto land = [this](int id) { return id > 0 && m_provinces[id].IsLand(); };
    auto openSea = [this](int id) { return id > 0 && m_provinces[id].terrain == Sea && !m_provinces[id].lake; };
    // Straits: two coasts facing each other over one sea zone.
    for (int id = 1; id <= kFullRows * kColumns && m_straits.size() < 40; ++id) {
        const Province& a = m_provinces[id];
        if (!land(id))
            continue;
        // Only east and south, as row and column steps, so each pair of coasts is found once, from
        // its western or northern side.
        const int steps[2][2] = {{0, 1}, {1, 0}};
        for (const auto& d : steps) {
            const int s = CellId(a.row + d[0], a.col0 + d[1]);
            const int b = CellId(a.row + 2 * d[0], a.col0 + 2 * d[1]);
            if (!openSea(s) || !land(b) || b > kFullRows * kColumns)
                continue;
            if (rng.Next() % 100 >= 50)
                continue;
            const Province& sea = m_provinces[s];
            // The count is read before the new strait is added, so every fifth crossing gets the
            // capital letter. Crossing and point are added together and keep the same position in
            // both lists.
            m_crossings.push_back({id, b, m_straits.size() % 5 == 4 ? "Sea" : "sea", 0});
            m_straits.push_back({(sea.left + sea.right) / 2, (sea.top + sea.bottom) / 2});
        }
    }
    // Rivers along some land borders.
    for (int id = 1; id <= kProvinces; ++id) {
        const Province& a = m_provinces[id];
        if (!land(id) || a.area == 0)
            continue;
        for (const Neighbour& n : a.neighbours) {
            // Both provinces list the border, so the test on ids takes it once. Banks of a strip
            // have kind 1 and get no second river.
            if (n.id > id && n.kind == 0 && land(n.id) && rng.Next() % 100 < 3)
                m_crossings.push_back({id, n.id, "river", 1 + rng.Next() % 3});
        }
    }
}

// Sea names use the region and so need AssignDivisions first; the id in them makes each one
// different. Other names come from 25 * 8 * 16 = 3200 combinations and may repeat.
void WorldLayout::Name()
{
    static const char* const kFirst[] = {"Al", "Bar", "Cor", "Dun", "El", "Fen", "Gal", "Har", "Is",
                                         "Jor", "Kel", "Lun", "Mar", "Nor", "Or", "Pel", "Quen", "Ros",
                                         "Sal", "Tor", "Ul", "Ver", "Wes", "Yar", "Zan"};
    static const char* const kSecond[] = {"a", "e", "i", "o", "u", "ae", "ia", "eo"};
    static const char* const kThird[] = {"dor", "mark", "land", "holm", "vik", "gard", "stan", "mere",
                                         "ford", "burg", "tia", "nia", "rum", "ssa", "len", "wick"};
    CRandomGenerator rng(kSeed + 3);
    m_provinces[0].name = "Nowhere";
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = m_provinces[id];
        char text[64];
        if (p.terrain == Sea && !p.lake) {
            std::snprintf(text, sizeof text, "%s Waters %d", kRegionNames[p.region], id);
        } else {
            std::snprintf(text, sizeof text, "%s%s%s", kFirst[rng.Next() % 25], kSecond[rng.Next() % 8],
                          kThird[rng.Next() % 16]);
            if (p.lake)
                std::snprintf(text + std::char_traits<char>::length(text), 16, " Lake");
            else if (p.terrain == River)
                std::snprintf(text + std::char_traits<char>::length(text), 16, " River");
        }
        p.name = text;
    }
}

namespace {

// An even division gives a first guess, and the loops move it until RowY(r) <= y < RowY(r + 1), so
// rows need not be equally high. The product is taken in 64 bits to avoid overflow.
int RowOf(int y)
{
    int r = static_cast<int>(static_cast<int64_t>(y) * kRows / kMapHeight);
    while (r + 1 < kRows && WorldLayout::RowY(r + 1) <= y)
        ++r;
    while (r > 0 && WorldLayout::RowY(r) > y)
        --r;
    return r;
}

int ColumnOf(int x)
{
    int c = static_cast<int>(static_cast<int64_t>(x) * kColumns / kMapWidth);
    while (c + 1 < kColumns && WorldLayout::ColumnX(c + 1) <= x)
        ++c;
    while (c > 0 && WorldLayout::ColumnX(c) > x)
        --c;
    return c;
}

}  // namespace

// The owner of a pixel before any border is drawn: from the shape if there is one, else from the
// globe's cells, else from the grid. It does not check x and y; IdAt does that first.
int WorldLayout::OwnerAt(int x, int y) const
{
    if (Shaped())
        return m_shape[static_cast<size_t>(y) * kMapWidth + static_cast<size_t>(x)];
    if (OnGlobe())
        return CellOwner(x / kGlobeCell, y / kGlobeCell);
    const int r = RowOf(y), c = ColumnOf(x);
    const int id = CellId(r, c);
    if (m_provinces[static_cast<size_t>(id)].terrain != River)
        return id;
    // Left of the strip the cell belongs to the western bank, from the strip's end on to the
    // eastern one.
    if (x < StripX(c))
        return CellId(r, c - 1);
    if (x >= StripX(c) + kStripWidth)
        return CellId(r, c + 1);
    return id;
}

// Cuts one grid row into stretches from west to east that cover the full width, each from x0 up to
// but not including x1. It must agree with OwnerAt on the grid about who owns the parts of a
// strip's cell.
std::vector<WorldLayout::Run> WorldLayout::RowRuns(int row) const
{
    std::vector<Run> runs;
    auto add = [&runs](int x0, int x1, int id) {
        if (x0 >= x1)
            return;
        // Joins a bank's own cell with its part of the strip's cell, and the several cells of a
        // wide province in the last row.
        if (!runs.empty() && runs.back().id == id)
            runs.back().x1 = x1;
        else
            runs.push_back({x0, x1, id});
    };
    for (int c = 0; c < kColumns; ++c) {
        const int id = CellId(row, c);
        if (m_provinces[static_cast<size_t>(id)].terrain == River) {
            add(ColumnX(c), StripX(c), CellId(row, c - 1));
            add(StripX(c), StripX(c) + kStripWidth, id);
            add(StripX(c) + kStripWidth, ColumnX(c + 1), CellId(row, c + 1));
        } else {
            add(ColumnX(c), ColumnX(c + 1), id);
        }
    }
    return runs;
}

// Lists the last pixel before each strip edge and each cell edge. A cell edge is listed even if
// one province holds both sides, as it does beside a strip.
std::vector<int> WorldLayout::BorderColumns(int row) const
{
    std::vector<int> xs;
    for (int c = 0; c < kColumns; ++c) {
        if (m_provinces[static_cast<size_t>(CellId(row, c))].terrain == River) {
            // A strip that starts with its cell has this border already, from the cell before.
            if (StripX(c) > ColumnX(c))
                xs.push_back(StripX(c) - 1);
            xs.push_back(StripX(c) + kStripWidth - 1);
        }
        if (c + 1 < kColumns)
            xs.push_back(ColumnX(c + 1) - 1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

// Answers 0 outside the map and on border pixels, those whose eastern or southern neighbour has
// another owner. The line is thus one pixel wide on the west or north side: if a province starts
// at x 100, pixel 99 gives 0 and 100 its id.
int WorldLayout::IdAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kMapWidth || y >= kMapHeight)
        return 0;
    const int id = OwnerAt(x, y);
    if (x + 1 < kMapWidth && OwnerAt(x + 1, y) != id)
        return 0;
    if (y + 1 < kMapHeight && OwnerAt(x, y + 1) != id)
        return 0;
    return id;
}

}  // namespace worldgen
