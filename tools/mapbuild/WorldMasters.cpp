/*
 * Draws the master pictures of a generated world and runs the map tools over them. A globe world
 * has each of its pixels asked for a border and takes its relief from the world generator; a grid
 * world tests only the rows and columns where borders can lie and computes its relief from cell
 * terrain and a wave pattern. The tools then run in a fixed order on one object, each step relying
 * on what earlier ones left in it. They read the province table from the output folder, so it must
 * be there before they start.
 */
#include "mapbuild/WorldMasters.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "worldgen/Relief.h"

namespace mapbuild {

namespace {

// Cell lookups: the row of every y and the column of every x.
struct CellIndex {
    std::vector<int> rowOf, colOf;
    std::vector<int> terrain;  // per cell
    // Of a river strip's cell: the banks' terrains west and east of the strip.
    std::vector<int> west, east;

    // The west and east lists take their size from terrain, so terrain must stay declared before
    // them. After construction the index no longer needs the world, and the relief function can
    // outlive it.
    explicit CellIndex(const worldgen::WorldLayout& world)
        : rowOf(kWorldHeight), colOf(kWorldWidth), terrain(worldgen::kRows * worldgen::kColumns, 5),
          west(terrain.size(), 5), east(terrain.size(), 5)
    {
        // Row starts ascend, so r only moves forward and one pass serves all y. The last row takes
        // whatever is left at the bottom; the column loop works the same way.
        for (int r = 0, y = 0; y < kWorldHeight; ++y) {
            while (r + 1 < worldgen::kRows && worldgen::WorldLayout::RowY(r + 1) <= y)
                ++r;
            rowOf[static_cast<size_t>(y)] = r;
        }
        for (int c = 0, x = 0; x < kWorldWidth; ++x) {
            while (c + 1 < worldgen::kColumns && worldgen::WorldLayout::ColumnX(c + 1) <= x)
                ++c;
            colOf[static_cast<size_t>(x)] = c;
        }
        for (int r = 0; r < worldgen::kRows; ++r)
            for (int c = 0; c < worldgen::kColumns; ++c) {
                const int x = (worldgen::WorldLayout::ColumnX(c) + worldgen::WorldLayout::ColumnX(c + 1)) / 2;
                const int y = (worldgen::WorldLayout::RowY(r) + worldgen::WorldLayout::RowY(r + 1)) / 2;
                const size_t cell = static_cast<size_t>(r * worldgen::kColumns + c);
                // The province list is indexed by id, so each province must stand at the position
                // of its own id. Lakes count as terrain 5 and so get the flat water height.
                auto terrainOf = [&world](int id) {
                    const worldgen::Province& p = world.Provinces()[static_cast<size_t>(id)];
                    return p.lake ? 5 : p.terrain;
                };
                terrain[cell] = terrainOf(world.IdAt(x, y));
                west[cell] = terrainOf(world.IdAt(worldgen::WorldLayout::ColumnX(c) + 1, y));
                // A cell's last column, at the next column's start minus 1, can be a border with
                // id 0, so the east bank is sampled one pixel further in.
                east[cell] = terrainOf(world.IdAt(worldgen::WorldLayout::ColumnX(c + 1) - 2, y));
            }
    }

    static double Hills(int x, int y) { return std::sin(x / 97.0) * std::cos(y / 83.0); }

    // A river cell is split into three bands by x: the west bank's terrain before the strip, river
    // for kStripWidth pixels from its start, and the east bank's terrain after it. Other cells
    // have one terrain throughout.
    int TerrainAt(int x, int y) const
    {
        const int c = colOf[static_cast<size_t>(x)];
        const size_t cell = static_cast<size_t>(rowOf[static_cast<size_t>(y)] * worldgen::kColumns + c);
        const int t = terrain[cell];
        if (t != worldgen::River)
            return t;
        const int strip = worldgen::WorldLayout::StripX(c);
        return x < strip ? west[cell] : x >= strip + worldgen::kStripWidth ? east[cell] : t;
    }
};

// The hill wave runs from -1 to 1, so terrain 2 spans 20 to 200, terrain 4 spans 100 to 120 and
// other land 80 to 140. A new amplitude must keep 110 plus or minus itself within 0..255, the
// range promised for relief.
template <class Cells>
int Height(const Cells& cells, int x, int y)
{
    const int t = cells.TerrainAt(x, y);
    if (t >= 5)
        return 40;  // flat water
    const double hills = cells.Hills(x, y);
    const double amplitude = t == 2 ? 90.0 : t == 4 ? 10.0 : 30.0;
    return static_cast<int>(110.0 + amplitude * hills);
}

}  // namespace

namespace {

// The globe world's borders are the pixels of its provinces' drawn shapes
// where the next pixel east or south is another province's.
MasterPictures GlobeMasters(const worldgen::WorldLayout& world)
{
    MasterPictures m;
    const size_t pitch = static_cast<size_t>(MasterPictures::BorderPitch());
    m.border.assign(pitch * kWorldHeight, 0);
    for (int y = 0; y < kWorldHeight; ++y)
        for (int x = 0; x < kWorldWidth; ++x)
            if (world.IdAt(x, y) == 0)
                m.SetBorderBit(x, y);
    // The marks need their own copy of the bits, because FillMap sets the filled pixels in the
    // border picture and they would then read as borders.
    auto borders = std::make_shared<std::vector<uint8_t>>(m.border);
    auto relief = std::make_shared<worldgen::Relief>(world);
    m.relief = [relief](int scale, int x, int y) { return relief->AtScale(scale, x, y); };
    m.marks = [borders, pitch](int x, int y) {
        return ((*borders)[static_cast<size_t>(y) * pitch + static_cast<size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
    };
    return m;
}

}  // namespace

MasterPictures WorldMasters(const worldgen::WorldLayout& world)
{
    if (world.OnGlobe())
        return GlobeMasters(world);
    MasterPictures m;
    const size_t pitch = static_cast<size_t>(MasterPictures::BorderPitch());
    m.border.assign(pitch * kWorldHeight, 0);
    std::vector<bool> edgeRow(kWorldHeight, false);
    // Marks the last pixel row of each cell row except the bottom one, so the world's lower edge
    // is not treated as a border row.
    for (int r = 1; r < worldgen::kRows; ++r)
        edgeRow[static_cast<size_t>(worldgen::WorldLayout::RowY(r) - 1)] = true;
    std::vector<std::vector<int>> columns(worldgen::kRows);
    for (int r = 0; r < worldgen::kRows; ++r)
        columns[static_cast<size_t>(r)] = world.BorderColumns(r);
    std::vector<int> rowOf(kWorldHeight);
    for (int r = 0, y = 0; y < kWorldHeight; ++y) {
        while (r + 1 < worldgen::kRows && worldgen::WorldLayout::RowY(r + 1) <= y)
            ++r;
        rowOf[static_cast<size_t>(y)] = r;
    }
    // Borders lie only on the cells' last rows, their last columns and the
    // river strips' edges.
    for (int y = 0; y < kWorldHeight; ++y) {
        if (edgeRow[static_cast<size_t>(y)]) {
            for (int x = 0; x < kWorldWidth; ++x)
                if (world.IdAt(x, y) == 0)
                    m.SetBorderBit(x, y);
            continue;
        }
        // Off the edge rows only the listed columns are tested. A border pixel missing from
        // BorderColumns would leave a gap through which the fill could run into the next province.
        for (int x : columns[static_cast<size_t>(rowOf[static_cast<size_t>(y)])])
            if (world.IdAt(x, y) == 0)
                m.SetBorderBit(x, y);
    }
    auto borders = std::make_shared<std::vector<uint8_t>>(m.border);
    auto cells = std::make_shared<CellIndex>(world);
    // Smaller scales sample the same world position: (100, 50) at scale 4 reads the height at
    // (400, 200). The largest x there, 4735, maps to 18940 and stays inside the lookups.
    m.relief = [cells](int scale, int x, int y) { return Height(*cells, x * scale, y * scale); };
    m.marks = [borders, pitch](int x, int y) {
        return ((*borders)[static_cast<size_t>(y) * pitch + static_cast<size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
    };
    return m;
}

std::vector<ProvinceFacts> WorldFacts(const worldgen::WorldLayout& world)
{
    // Slots without a province keep terrain 5 and no neighbours.
    std::vector<ProvinceFacts> facts(kProvinceSlots);
    for (const worldgen::Province& p : world.Provinces()) {
        ProvinceFacts& f = facts[static_cast<size_t>(p.id)];
        f.terrain = p.lake ? 5 : p.terrain;
        // Ids and kinds are appended together so that KindOf(k) belongs to neighbour k. The order
        // must be kept as well, since BuildAdjacencies fails on a list in another order.
        for (const worldgen::Neighbour& n : p.neighbours) {
            f.neighbours.push_back(n.id);
            f.kinds.push_back(n.kind);
        }
    }
    return facts;
}

bool BuildWorldMap(const worldgen::WorldLayout& world, const std::string& folder, std::string& error)
{
    return BuildWorldMap(world, folder, WorldMasters(world), error);
}

namespace {

bool RunTools(const worldgen::WorldLayout& world, const std::string& folder, MasterPictures pictures,
              const int* region, std::string& error)
{
    std::ifstream in(folder + "/DB/province.csv", std::ios::binary);
    if (!in) {
        error = folder + "/DB/province.csv is missing";
        return false;
    }
    std::stringstream table;
    table << in.rdbuf();
    CGameMapCreate tool(folder, WorldFacts(world));
    // The limit must be set before the id grid, lightmaps and unexplored-area table are built. The
    // fill, boxes and adjacencies still cover the whole world.
    if (region)
        tool.LimitToRegion(region[0], region[1], region[2], region[3]);
    // The chain stops at the first failing step, so its message stays in error. FillMap leads
    // because the boxes, adjacencies and id grid are built from its raster.
    return tool.FillMap(pictures, table.str(), error) && tool.BuildBoundingBoxes(error) &&
           tool.BuildAdjacencies(error) && tool.BuildIdGrid(error) && tool.CompressMap(pictures, 1, error) && tool.CompressMap(pictures, 2, error) &&
           tool.CompressMap(pictures, 4, error) && tool.BuildIncognita(error);
}

}  // namespace

// The pictures are taken by value because the fill alters the border bits; a caller that passes a
// copy keeps its own unchanged.
bool BuildWorldMap(const worldgen::WorldLayout& world, const std::string& folder, MasterPictures pictures,
                   std::string& error)
{
    return RunTools(world, folder, std::move(pictures), nullptr, error);
}

bool BuildFixtureWorld(const std::string& layout, const std::string& name, const std::string& folder, int left,
                       int top, int right, int bottom, std::string& error)
{
    const std::unique_ptr<worldgen::WorldLayout> world = worldgen::WorldLayout::FromLayout(layout, name, error);
    // The world is written first because RunTools reads DB/province.csv from this same folder. The
    // null test guards the dereference when the layout could not be made.
    if (!world || !worldgen::WriteWorld(*world, folder, error))
        return false;
    const int region[4] = {left, top, right, bottom};
    return RunTools(*world, folder, WorldMasters(*world), region, error);
}

}  // namespace mapbuild
