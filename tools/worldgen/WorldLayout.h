// The layout of the sample world: every province of the map with its place,
// kind, divisions and neighbours. It is the one source of the map tables,
// the province table and (later) the map pictures, so they always agree.
// Deterministic: it draws only from its own generator with a fixed seed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace worldgen {

constexpr int kMapWidth = 18944;
constexpr int kMapHeight = 7296;
constexpr int kColumns = 40;
constexpr int kFullRows = 50;   // rows 0..49 hold 40 provinces each
constexpr int kRows = 51;       // row 50 holds the last 19, each over about two cells
constexpr int kProvinces = 2019;
constexpr uint32_t kSeed = 20260;

enum Terrain { Plains = 0, Forest = 1, Mountain = 2, Desert = 3, Marsh = 4, Sea = 5, River = 6 };

struct Neighbour {
    int id;
    int kind;  // 0 border, 1 river crossing
    bool operator==(const Neighbour&) const = default;
};

// A river strip is a narrow band down the west side of its cell, narrower
// than the map tools' probe reaches, so that the tool sees its two banks
// meet across it; the east bank takes the rest of the cell. Its width counts
// its border column.
constexpr int kStripWidth = 6;

struct StraitPoint {
    int x, y;
};

struct Province {
    int id = 0;
    int row = 0, col0 = 0, col1 = 0;  // cells [col0, col1) of the row
    int left = 0, top = 0, right = 0, bottom = 0;  // bounding box, inclusive, its border pixels too
    int terrain = Sea;
    bool lake = false;
    int area = 0, region = 0, continent = 0;
    // In the order of "Map/adjacent.tbl": the others by id, then the river
    // strips by id.
    std::vector<Neighbour> neighbours;
    int linkedRivers[3] = {0, 0, 0};
    int portSeaZone = 0;
    int portX = 0, portY = 0;
    int seedX = 0, seedY = 0;  // a point inside, where the map tools' fill starts
    std::string name;
    // The globe world's own facts of the province table (the grid world
    // derives its rows from the cell row and column instead).
    double latitude = 0, longitude = 0;  // the middle of its land or water, degrees
    int cityX = 0, cityY = 0;            // a pixel well inside: city, units, constructions
    std::vector<StraitPoint> moreSeeds;  // a fill seed for each further part (islands)
    std::string culture, religion, goods;
    int climate = 0, ice = 0, stormy = 0, manpower = 0, income = 0;
    bool IsLand() const { return terrain <= Marsh; }
};

struct Crossing {
    int first, second;
    const char* kind;
    int value;
};

class WorldLayout {
public:
    // Builds the whole world.
    WorldLayout();
    // The whole world with the terrain of some cells given by a layout text
    // (`name` is its file name for the messages):
    //   # a comment
    //   at <row> <column>       the next lines' first cell; columns wrap at the east-west edge
    //   PFMDKSLR.               one letter a cell: plains, forest, mountain, desert,
    //                           marsh, sea, lake, river strip; '.' keeps the cell
    // Land belongs to the continent holding the cell, else to the nearest one
    // in its row; a river strip has land east and west of it in its row
    // (never at the wrap), and the provinces the rules name by number keep
    // their terrain. Answers null with an error naming the line.
    static std::unique_ptr<WorldLayout> FromLayout(const std::string& text, const std::string& name,
                                                   std::string& error);

    // The world over the real globe, from the coastlines and tables of
    // `geoFolder` (data/geo: land-50m.json, areas.csv, density.csv, seas.csv, pins.csv;
    // see tools/worldgen/Globe.cpp). Answers null with an error naming the
    // file and line. Without `drawShapes` the provinces keep their square
    // cells' pixels (the tables need no more, and are made faster).
    static std::unique_ptr<WorldLayout> FromGlobe(const std::string& geoFolder, std::string& error,
                                                  bool drawShapes = true);
    // Whether this is the globe world: its provinces own square cells of
    // kGlobeCell x kGlobeCell pixels (CellOwner), not the grid's rows.
    bool OnGlobe() const { return !m_owner.empty(); }
    static constexpr int kGlobeCell = 8;
    static constexpr int kGlobeColumns = kMapWidth / kGlobeCell;
    static constexpr int kGlobeRows = kMapHeight / kGlobeCell;
    int CellOwner(int cx, int cy) const
    {
        return m_owner[static_cast<size_t>(cy) * kGlobeColumns + static_cast<size_t>(cx)];
    }
    // Whether the globe world's provinces have their drawn shapes: each
    // pixel owned by the province whose cells lie nearest it, along borders
    // and coasts that curve, rather than by its square cell. The province
    // of every cell's middle, the ids and the neighbours are the cells'.
    bool Shaped() const { return !m_shape.empty(); }
    // The province owning a pixel, borders not taken out.
    int OwnerAt(int x, int y) const;

    // provinces[id] for id 0..2019 (0 is the empty slot).
    const std::vector<Province>& Provinces() const { return m_provinces; }
    const std::vector<Crossing>& Crossings() const { return m_crossings; }
    const std::vector<StraitPoint>& Straits() const { return m_straits; }
    // The great rivers' courses in world pixels, each from its source down
    // (the globe world's; the grid world has none).
    const std::vector<std::vector<StraitPoint>>& RiverCourses() const { return m_rivers; }

    // The province id of a map pixel: 0 on the one-pixel borders between
    // provinces and off the map. A pixel is a border when the pixel east of
    // it or the one below belongs to another province (the wrap has none).
    int IdAt(int x, int y) const;
    // The x of every pixel of the row of cells `row` that can be a border
    // pixel on lines other than the row's last: the cells' last columns and
    // the river strips' edges, ascending.
    std::vector<int> BorderColumns(int row) const;

    static int ColumnX(int c) { return static_cast<int>(static_cast<int64_t>(c) * kMapWidth / kColumns); }
    static int RowY(int r) { return static_cast<int>(static_cast<int64_t>(r) * kMapHeight / kRows); }
    // The first x of the river strip in column c (its last, kStripWidth - 1
    // further on, is its border column).
    static int StripX(int c) { return ColumnX(c); }

private:
    struct Unbuilt {};
    explicit WorldLayout(Unbuilt) {}
    void Finish();
    bool ApplyLayout(const std::string& text, const std::string& name, std::string& error);
    int CellId(int row, int col) const;
    // A row's pixels as runs of one owner: [x0, x1) per province.
    struct Run {
        int x0, x1, id;
    };
    std::vector<Run> RowRuns(int row) const;
    void PlaceProvinces();
    void ShapeLand();
    void ShapeStrips();
    void AssignDivisions();
    void LinkNeighbours();
    void AddCrossings();
    void Name();

    std::vector<Province> m_provinces;
    std::vector<Crossing> m_crossings;
    std::vector<StraitPoint> m_straits;
    std::vector<std::vector<StraitPoint>> m_rivers;
    std::vector<int> m_cells;  // id per cell, row-major
    std::vector<uint16_t> m_owner;  // the globe world: id per square cell, row-major
    std::vector<uint16_t> m_shape;  // the shaped globe world: id per pixel, row-major
    friend class GlobeBuilder;
};

// Writes the data files of the world below `folder`.
bool WriteWorld(const WorldLayout& world, const std::string& folder, std::string& error);
// Writes the palettes, terrain symbols and their index, the colour ramps and
// the minimap pictures below `folder`.
bool WriteMapPictures(const WorldLayout& world, const std::string& folder, std::string& error);
// Writes a file through a temporary file renamed over it.
bool SaveBytes(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace worldgen
