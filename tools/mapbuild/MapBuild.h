// CGameMapCreate: the map tools. From the master pictures (a one-bit border
// picture of the world, relief pictures at scales 1, 2 and 4 and a
// border-marking picture) and the seed points of the province table they
// make every map file the game reads: the province-id raster "Map/id.tbl",
// the bounding boxes, the id grid, the three compressed lightmaps and the
// unexplored-area table.
//
// The tools write only below the output folder they are given. Every file is
// little-endian. A fault in the data (an illegal id, a province without
// pixels, too many spans, block data past 24-bit offsets, too many ids in a
// block or a grid cell) fails the build with a message naming it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map/ScanLineIds.h"

namespace mapbuild {

constexpr int kWorldWidth = 18944;
constexpr int kWorldHeight = 7296;
constexpr int kProvinceSlots = 2024;
constexpr int kMaxSpans = 4000000;
constexpr int kMaxBlockData = 1 << 24;

// The master pictures, passed in memory.
struct MasterPictures {
    // One bit per world pixel, row-major, most significant bit first
    // (BMP order); a set bit is a province border and stops the fill.
    std::vector<uint8_t> border;
    // The relief brightness 0..255 at pixel (x, y) of the picture at scale
    // 1, 2 or 4, which is (18944 / scale) x (7296 / scale); (x, y) lies inside.
    std::function<int(int scale, int x, int y)> relief;
    // The border-marking byte of a world pixel: 0, or 1 and 2 for border and
    // coast pixels.
    std::function<int(int x, int y)> marks;

    static int BorderPitch() { return (kWorldWidth + 7) / 8; }
    bool BorderBit(int x, int y) const
    {
        return (border[static_cast<size_t>(y) * BorderPitch() + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    void SetBorderBit(int x, int y)
    {
        border[static_cast<size_t>(y) * BorderPitch() + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
};

// What the encoder needs of each province: its terrain and its neighbour
// list in the order of "Map/adjacent.tbl", with each neighbour's kind
// (0 a border, 1 a river crossing; none given is 0).
struct ProvinceFacts {
    int terrain = 5;
    std::vector<int> neighbours;
    std::vector<int> kinds;
    int KindOf(size_t k) const { return k < kinds.size() ? kinds[k] : 0; }
};

class CGameMapCreate {
public:
    // `facts` has one entry per slot 0..2023.
    CGameMapCreate(std::string outputFolder, std::vector<ProvinceFacts> facts);
    ~CGameMapCreate();

    // Fills every province from its seeds in the province table's text and
    // writes "Map/id.tbl". The border picture is consumed (filled pixels are set).
    bool FillMap(MasterPictures& pictures, const std::string& provinceTable, std::string& error);
    // "Map/boundbox.tbl" from the raster.
    bool BuildBoundingBoxes(std::string& error);
    // "Map/adjacent.tbl" from the raster: the province tool's count of
    // contacts. Fails, naming the provinces, when a list differs from the
    // facts' neighbours (ids, order or kinds), since the lightmaps' border
    // codes and the armies' moves must follow the graph the map shows.
    bool BuildAdjacencies(std::string& error);
    // Whether the lists of an adjacency table (its bytes) are the facts'
    // neighbours, ids, order and kinds; else false naming the provinces.
    static bool SameNeighbours(const std::string& table, const std::vector<ProvinceFacts>& facts,
                               std::string& error);
    // "Map/idgrid.tbl" from the raster.
    bool BuildIdGrid(std::string& error);
    // "Map/lightmap1-3.tbl" for scale 1, 2 or 4.
    bool CompressMap(const MasterPictures& pictures, int scale, std::string& error);
    // Limits the lightmaps, the id grid and "Map/incgrid.tbl" to the blocks
    // and grid cells that meet the rectangle [left, right) x [top, bottom)
    // of world pixels (left may be negative, across the wrap), for the small
    // fixture worlds of tests:
    // every other block shares one flat block of no province, every other
    // grid cell lists none, and every other unexplored-area record is the
    // neutral one (p 0, w 255).
    void LimitToRegion(int left, int top, int right, int bottom);
    // "Map/incgrid.tbl"; its fade jitter comes from the tool's own seeded generator.
    bool BuildIncognita(std::string& error);

    // Reads the seed points of the province table: for each row, the id and
    // the pairs x, y from the seed column up to an x of -1.
    struct Seed {
        int id, x, y;
    };
    static bool ReadSeeds(const std::string& table, std::vector<Seed>& seeds, std::string& error);
    // The first cell of the seeds (0-based): right after the linked rivers.
    static constexpr int kSeedColumn = 56;

    const CScanLineIds& Raster() const { return m_raster; }
    // Id-list entries of the blocks of the last CompressMap, for the build report.
    int LargestBlockIds() const { return m_largestBlockIds; }

    // The shade of a relief byte.
    static int ShadeOf(int relief);

private:
    struct BlockState;
    bool Save(const std::string& name, const std::string& bytes, std::string& error) const;
    int GridPosition(int x, int y, int id) const;
    bool InRegion(int x, int y, int w, int h) const;

    std::string m_folder;
    std::vector<ProvinceFacts> m_facts;
    std::vector<int32_t> m_terrain;  // per slot, for the raster's land queries
    CScanLineIds m_raster;
    std::vector<int32_t> m_boxes;  // 4 per slot
    std::vector<int32_t> m_idGrid;
    int m_largestBlockIds = 0;
    bool m_limited = false;
    int m_region[4] = {0, 0, 0, 0};
};

}  // namespace mapbuild
