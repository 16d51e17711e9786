// The world over the real globe: the land of Natural Earth's 1:50m coastlines
// (data/geo/land-50m.json) on the plate carree of GlobeProjection, cut into
// the 2019 provinces of the map.
//
// The map spans 75 N to about 63.6 S. Land is kept from 74 N to 60 S: the
// Arctic islands and coasts north of 74 N and all land south of 60 S
// (Antarctica, the South Shetlands) become sea, so that an open sea runs
// along the map's top and bottom edges. Longitude wraps at 169 W.
//
// The world is a raster of square cells of kGlobeCell pixels; each cell is
// one province's. A cell's centre decides land or sea. Then:
// - the water not joined to the ocean is a lake when it is large (the
//   Caspian, a hole in the land polygons), else land;
// - the land of a landmass goes to the nearest anchor of the areas of
//   data/geo/areas.csv on it; an island without an anchor of its own takes
//   the area nearest to it across the water;
// - each area is cut into provinces by its real land size (cells weighted
//   by the cosine of their latitude) times its density (data/geo/
//   density.csv), 1,522 land provinces in all;
// - the ocean goes to the sea regions of data/geo/seas.csv (nearest anchor
//   through the water) and each region is cut into sea zones, the coasts
//   finer than the open ocean, so that ids 1 to 2019 are all used;
// - the places of data/geo/pins.csv give their provinces fixed ids: the
//   province that holds the place gets the id. Unpinned ids follow by area
//   or region, west to east.
// Terrain, climate and the province table's facts follow the place.
// Deterministic: every choice comes from the tables, fixed sort orders and
// the world's own seeded generator.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "foundation/Random.h"
#include "worldgen/DivisionNames.h"
#include "worldgen/GlobeProjection.h"
#include "worldgen/TopoJson.h"
#include "worldgen/WorldLayout.h"

namespace worldgen {

namespace {

using Projection = GlobeProjection;
// Cell size and grid come from WorldLayout, so the builder and the finished world index the same
// raster. A cell's number is its row times kCW plus its column, and the per-cell vectors below
// have kCells entries in that numbering.
constexpr int kCell = WorldLayout::kGlobeCell;
constexpr int kCW = WorldLayout::kGlobeColumns;
constexpr int kCH = WorldLayout::kGlobeRows;
constexpr int kCells = kCW * kCH;
// The limits are tested at the centre of a row, and ReadLand applies them after the polygons are
// filled, so a tiny island kept by its middle cell is cleared beyond them too.
constexpr double kLandNorth = 74.0;
constexpr double kLandSouth = -60.0;
// A target for Apportion, which can miss it when the areas are all at their bounds. MakeSeas
// counts what was really made and takes the rest of the ids, so a miss here moves the number of
// sea zones.
constexpr int kLandProvinces = 1522;
// Water cut off from the ocean stays a lake from 150 cells on; a body of 149 cells is filled and
// becomes land of some area.
constexpr int kMinLakeCells = 150;
// How often CutGroup moves its seeds. The count is fixed instead of testing whether the seeds have
// settled, which bounds the time and keeps the outcome repeatable.
constexpr int kLloydRounds = 8;
// Noise hashes with this seed, and Ports, Crossings, Names and Facts each start a generator of
// their own from it plus 1, 2, 3 and 4. An extra draw in one of those steps therefore leaves the
// numbers of the others as they were.
constexpr uint32_t kGlobeSeed = 20262;
// Lakes share one area and one region number outside those the tables may use (areas 1..147, sea
// regions 26..59). The vectors indexed by area have 150 entries and those by region 61, just
// enough to hold them.
constexpr int kAreaLake = 149;
constexpr int kRegionLake = 60;
// Sea regions follow the land regions in the same kRegionNames table. ReadTables refuses a
// seas.csv id outside this range and demands each one in it, so MakeSeas can walk the range
// without gaps.
constexpr int kFirstSeaRegion = 26, kLastSeaRegion = 59;

// Ocean is 0, so a new m_kind is open sea and ReadLand has just the land to mark. LakeCell first
// appears in OpenChannelsAndLakes; before that step inland water still reads as Ocean.
enum CellKind : uint8_t { Ocean = 0, LandCell = 1, LakeCell = 2 };

// Column 5 of row 2 is cell 2 * kCW + 5, and CellX and CellY take that apart again. The column
// must lie in 0..kCW-1: a column of -1 would name the last cell of the row above, so callers wrap
// or reject it first.
int Index(int cx, int cy) { return cy * kCW + cx; }
int CellX(int cell) { return cell % kCW; }
int CellY(int cell) { return cell / kCW; }
// Row 0 is the northernmost and latitude falls as cy grows. The half cell moves the measure to the
// centre, the point by which a cell is judged.
double CellLatitude(int cy) { return Projection::kNorthLatitude - (cy * kCell + kCell * 0.5) / Projection::kPixelsPerDegree; }
// Degrees east of the map's west edge, 0 to 360: distances never wrap, so
// no province reaches across the map's east-west edge.
double CellEast(int cx) { return (cx * kCell + kCell * 0.5) / Projection::kPixelsPerDegree; }
// Turns degrees east of the map's edge back into -180 up to, but not including, 180. With the edge
// at 169 W, east 10 gives -159, and east 349 reaches 180 and becomes -180.
double EastToLongitude(double east)
{
    double l = Projection::kWestLongitude + east;
    if (l >= 180.0)
        l -= 360.0;
    return l;
}

bool CellOf(double latitude, double longitude, int& cell)
{
    // A latitude off the map answers false and leaves `cell` as it was. The longitude is not
    // tested here, so x has to come from ToPixel already within the map's width.
    int x = 0, y = 0;
    Projection::ToPixel(latitude, longitude, x, y);
    if (y < 0 || y >= kMapHeight)
        return false;
    cell = Index(x / kCell, y / kCell);
    return true;
}

// Calls f(neighbour) for the four cells beside a cell, the map's east-west
// edge joining when `wrap`.
template <class F>
void ForSides(int cell, bool wrap, F f)
{
    // The calls come in a fixed order: west, east, north, south. The breadth-first spreads built
    // on this settle equal distances by who came first, so changing the order would change which
    // area or piece wins. Rows do not wrap: the top row has no northern neighbour.
    const int cx = CellX(cell), cy = CellY(cell);
    if (cx > 0)
        f(cell - 1);
    else if (wrap)
        f(cell + kCW - 1);
    if (cx + 1 < kCW)
        f(cell + 1);
    else if (wrap)
        f(cell - kCW + 1);
    if (cy > 0)
        f(cell - kCW);
    if (cy + 1 < kCH)
        f(cell + kCW);
}

// ---------------------------------------------------------------- tables

struct Table {
    // `lines` runs parallel to `rows` and holds each row's line number in the file. The two differ
    // as soon as a header, a comment or an empty line has been skipped, and error messages need
    // the file's number.
    std::string name;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
};

bool ReadFile(const std::string& path, std::string& text, std::string& error)
{
    // Binary mode hands over the bytes as they are, which is why ReadTable has to strip '\r'
    // itself. An empty file counts as read and gives empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// A ';'-separated table: its first line is a header, lines starting with
// '#' and empty lines are skipped.
bool ReadTable(const std::string& folder, const std::string& name, Table& table, std::string& error)
{
    std::string text;
    if (!ReadFile(folder + "/" + name, text, error))
        return false;
    table.name = name;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A table saved with Windows line ends still has its '\r' here. Left in place it would
        // cling to the last cell, and a number there would no longer parse.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 || line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        size_t from = 0;
        for (;;) {
            // Empty cells survive the split: "a;;b" gives "a", "" and "b", and a ';' at the end
            // adds one more empty cell. There is no quoting, so a cell cannot contain a ';'.
            const size_t at = line.find(';', from);
            cells.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos)
                break;
            from = at + 1;
        }
        table.rows.push_back(std::move(cells));
        table.lines.push_back(number);
    }
    return true;
}

bool Number(const std::string& cell, double& v)
{
    // The whole cell has to be the number: "12" passes, while "12N" fails because strtod stops
    // before the end. "nan", "inf" and values that overflow fail the finite test. `v` may have
    // been overwritten even when the answer is false.
    if (cell.empty())
        return false;
    char* end = nullptr;
    v = std::strtod(cell.c_str(), &end);
    return *end == '\0' && std::isfinite(v);
}

bool Integer(const std::string& cell, int& v)
{
    double d = 0;
    // "3.0" passes as 3 and "3.5" does not. The range is tested before the cast, because
    // converting a double that does not fit an int is undefined.
    if (!Number(cell, d) || d != std::floor(d) || d < -100000 || d > 100000)
        return false;
    v = static_cast<int>(d);
    return true;
}

// One place from areas.csv or seas.csv. `cell` stays -1 until AssignAreas or AssignSeaRegions has
// snapped the place to land or sea; distances are then measured from that cell and not from the
// written coordinates.
struct Anchor {
    double latitude, longitude;
    int group;  // the area or sea region
    int line;
    int cell = -1;
};

// "lat,lon lat,lon ...": at least one place.
bool ReadAnchors(const std::string& cell, int group, int line, std::vector<Anchor>& out)
{
    // Blanks separate the places, so none may stand beside a comma: "48.9,2.3 50,4" is two
    // anchors, but "48.9, 2.3" fails, its first word having no longitude. Anchors read before a
    // bad word stay in `out`, so a false answer has to end the reading.
    std::istringstream in(cell);
    std::string word;
    int n = 0;
    while (in >> word) {
        const size_t comma = word.find(',');
        double lat = 0, lon = 0;
        if (comma == std::string::npos || !Number(word.substr(0, comma), lat) || !Number(word.substr(comma + 1), lon) ||
            lat < -90 || lat > 90 || lon < -180 || lon > 180)
            return false;
        out.push_back({lat, lon, group, line});
        ++n;
    }
    return n > 0;
}

int NameIndex(const char* const* names, int count, const std::string& name)
{
    // Entry 0 of the name tables is not searched, which leaves 0 free to mean that the name is
    // unknown. The comparison is exact, capitals included.
    for (int i = 1; i < count; ++i)
        if (name == names[i])
            return i;
    return 0;
}

// Indexed by area id in m_areas. ReadTables fills 1..147 and fails if one is missing; the entries
// 0, 148 and 149 keep these defaults.
struct AreaRow {
    int continent = 0, region = 0;
    std::string culture, religion;
    double density = 1.0;
};

// Unlike an anchor, a pin is not moved to the nearest land or sea: it stands for the province that
// holds its exact cell, whether that is land, lake or ocean.
struct Pin {
    int id;
    double latitude, longitude;
    int line;
    int cell = -1;
};

// ---------------------------------------------------------------- noise

// The world's own value noise: a seeded lattice every `step` degrees,
// smoothly interpolated; 0..1.
double Noise(double east, double latitude, double step, uint32_t salt)
{
    // Hashes a lattice point to 0..1. The unsigned products wrap by the rules of the language, so
    // the pattern is the same on each platform. A different salt gives an unrelated pattern for
    // the same place.
    auto lattice = [salt](int i, int j) {
        uint32_t h = static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(j) * 19349663u ^ (kGlobeSeed + salt) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return (h & 0xFFFF) / 65535.0;
    };
    // Latitude is moved by 90 so that it counts up from the south pole. i and j name the lattice
    // square the place lies in; fu and fv are its position inside that square, 0 to 1.
    const double u = east / step, v = (latitude + 90.0) / step;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    double fu = u - i, fv = v - j;
    // Flattens the blend at the lattice lines, where its slope becomes 0, so that no crease shows
    // there: 0.25 becomes 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
    fu = fu * fu * (3 - 2 * fu);
    fv = fv * fv * (3 - 2 * fv);
    const double a = lattice(i, j), b = lattice(i + 1, j), c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
    return (a + (b - a) * fu) + ((c + (d - c) * fu) - (a + (b - a) * fu)) * fv;
}

// ---------------------------------------------------------------- places

struct Box {
    double south, north, west, east;  // degrees; west > east never
};

// The edges belong to the box, so a place on an edge shared by two boxes lies in both and the
// order of the tests in TerrainOf decides. Longitudes run from -180 to 180: a region across the
// 180 degree line has to be given as two boxes.
bool In(const Box& b, double lat, double lon) { return lat >= b.south && lat <= b.north && lon >= b.west && lon <= b.east; }

// The great deserts.
const Box kDeserts[] = {
    {16, 30.5, -17, 33},     // Sahara
    {15, 31, 36, 57},        // Arabia: the Nefud and the Empty Quarter
    {30, 35, 37, 43},        // the Syrian desert
    {24, 29.5, 69, 73.5},    // Thar
    {37, 46, 76, 112},       // Taklamakan and Gobi
    {37, 45, 52, 66},        // Kara Kum and Kyzyl Kum
    {27, 34.5, 54, 62},      // the Persian salt deserts
    {-31, -19, 117, 142},    // the Australian interior
    {-28, -17, 11, 25},      // Namib and Kalahari
    {-27, -17, -71.5, -68.5},  // Atacama
    {27, 37, -117, -109},    // Sonora and Mojave
};

// The great ranges.
const Box kMountains[] = {
    {45.6, 47.6, 6, 14},       // Alps
    {42.3, 43.1, -1.8, 2.6},   // Pyrenees
    {41.5, 43.6, 40, 48},      // Caucasus
    {27.5, 36.5, 73, 98},      // Himalaya and Tibet
    {34, 37.5, 67, 75.5},      // Hindu Kush and Pamir
    {42, 45.5, 74, 86},        // Tian Shan
    {47, 53, 84, 100},         // Altai and Sayan
    {37, 60, -117, -105},      // Rocky Mountains
    {17, 26, -106, -98},       // Sierra Madre
    {1, 8, -78, -73},          // the northern Andes
    {-16, 1, -80, -72},        // the Andes of Quito and Peru
    {-23, -14, -71, -65},      // the Altiplano
    {-45, -22, -71.5, -68},    // the Andes of Chile
    {7, 14.5, 36, 40.5},       // the Ethiopian highlands
    {30.5, 36, -8, 1},         // Atlas
    {28, 35.5, 46, 54},        // Zagros
    {37.5, 40.5, 38, 44.5},    // the Armenian highlands
    {51, 68, 57.5, 61.5},      // Urals
    {60, 69.5, 6, 16},         // the Scandinavian range
    {45, 49, 22, 26.5},        // Carpathians
    {41, 43.8, 18, 25},        // the Balkan ranges
    {35, 41, -84, -78.5},      // Appalachians
    {60, 69, 135, 160},        // the ranges of the Far East
    {-45.5, -42, 168, 172},    // the Southern Alps
};

const Box kMarshes[] = {
    {51, 53.3, 23.5, 30},      // the Pripet marshes
    {6, 10, 29, 32},           // the Sudd
    {-20, -16, -58, -55},      // Pantanal
    {30, 32, 45.5, 48},        // the marshes of the two rivers
    {25, 26.6, -81.5, -80},    // Everglades
    {21.5, 23, 88, 91},        // Sundarbans
};

// CellWeight picks boxes by their position: kJungles[0], kMountains[3] and kDeserts[0], [1], [4]
// and [7]. A new box goes at the end of its list, or those numbers have to change with it.
const Box kJungles[] = {
    {-15, 8, -78, -45},        // Amazon
    {-7, 6, 9, 31},            // Congo
    {-10, 22, 92, 155},        // the jungles of the Indies
    {4, 10.5, -13, 9},         // the Guinea forests
    {7, 20, -92, -77},         // Central America
};

int TerrainOf(double lat, double lon, double east)
{
    // Two patterns with different grain: n changes over about three degrees and chooses the broad
    // cover, m over 1.3 degrees and scatters the exceptions. The salts 1 and 2 keep them
    // unrelated.
    const double n = Noise(east, lat, 3.0, 1);
    const double m = Noise(east, lat, 1.3, 2);
    // The lists are tried in order and the first box wins. A place at 43 N, 80 E lies both in the
    // Tian Shan box and in that of Taklamakan and Gobi; because the ranges come first it is judged
    // as mountains.
    for (const Box& b : kMountains)
        if (In(b, lat, lon))
            return m < 0.8 ? Mountain : Plains;
    // With m at 0.9 the place is Plains, at 0.95 Mountain. These are limits on an interpolated
    // noise whose values gather towards the middle, not percentages: 0.85 makes more than 85 in
    // 100 places Desert.
    for (const Box& b : kDeserts)
        if (In(b, lat, lon))
            return m < 0.85 ? Desert : (m < 0.93 ? Plains : Mountain);
    for (const Box& b : kMarshes)
        if (In(b, lat, lon))
            return Marsh;
    for (const Box& b : kJungles)
        if (In(b, lat, lon))
            return n < 0.8 ? Forest : (m < 0.5 ? Marsh : Plains);
    const double a = std::fabs(lat);
    // The two northern bands test lat itself and have no southern counterpart; the absolute value
    // `a` serves the tropics alone. As the first match returns, the second band covers 50 to 64 N.
    if (lat > 64)
        return n < 0.55 ? Marsh : (n < 0.8 ? Plains : Forest);  // tundra
    if (lat > 50)
        return n < 0.65 ? Forest : (n < 0.85 ? Plains : Marsh);  // taiga
    if (a < 12)
        return n < 0.55 ? Forest : (n < 0.92 ? Plains : Marsh);
    if (m > 0.9)
        return Mountain;
    return n < 0.6 ? Plains : (n < 0.9 ? Forest : Marsh);
}

int ClimateOf(int terrain, double lat)
{
    // The order of the tests is the rule. Terrain comes first, so a desert gets 1 at any latitude;
    // then the bands run from the north down. At 10 N a forest gets 4 and plains get 6; at 30 N or
    // 30 S both get 2.
    if (terrain == Desert)
        return 1;
    if (lat > 60)
        return 0;
    if (lat > 46)
        return 7;
    if (lat > 35)
        return 5;
    if (lat < -38)
        return 8;
    if (std::fabs(lat) < 23.5)
        return terrain == Forest || terrain == Marsh ? 4 : 6;
    return 2;
}

// How rich and populous each land region was: manpower and income bases.
const int kRegionWealth[26] = {
    0, 2, 4, 3, 2, 6, 4, 4, 7, 6, 7, 7, 5, 1, 6, 7, 5, 4, 6, 1, 4, 3, 3, 3, 1, 4,
};

const char* GoodsOf(const Province& p, int roll)
{
    const double lat = p.latitude;
    const int region = p.region;
    // Facts passes a roll of 0..59. Sixty divides evenly by 3, 4 and 5, the lengths of the lists
    // here, so each entry has the same chance, and an entry written twice has double. The list is
    // gone after the call, but its string literals last, so the pointer stays good.
    auto pick = [roll](std::initializer_list<const char*> list) {
        return *(list.begin() + roll % static_cast<int>(list.size()));
    };
    // Terrain goes before region: a desert or a mountain province trades the same goods wherever
    // it lies, and the switch below sees just the other terrains.
    if (p.terrain == Desert)
        return pick({"SALT", "SLAV", "MINERAL", "COT"});
    if (p.terrain == Mountain)
        return pick({"METAL", "MINERAL", "GOLD", "WOOL"});
    switch (region) {
    case 1: return lat > 48 ? pick({"FURS", "FISH", "FURS"}) : pick({"GRAI", "TOB", "FURS", "COT"});
    case 2: return pick({"GOLD", "SUG", "COFFEE", "TOB"});
    case 3: return pick({"SUG", "TOB", "COFFEE", "SUG"});
    case 4: return lat > -20 ? pick({"SUG", "COFFEE", "TOB", "GOLD"}) : pick({"WOOL", "GRAI", "GOLD"});
    case 5: return pick({"WOOL", "CLO", "FISH", "GRAI"});
    case 6: return pick({"NAVS", "FISH", "METAL", "FURS"});
    case 7: return pick({"GRAI", "FURS", "NAVS", "GRAI"});
    case 8: case 9: return pick({"GRAI", "CLO", "METAL", "WINE"});
    case 10: case 11: return pick({"WINE", "GRAI", "CLO", "WOOL", "SALT"});
    case 12: return pick({"COT", "WOOL", "ORIENT", "GRAI"});
    case 13: return pick({"FURS", "FURS", "METAL", "FISH"});
    case 14: return pick({"SPIC", "COT", "ORIENT", "GRAI", "TEA"});
    case 15: return pick({"ORIENT", "TEA", "GRAI", "CLO"});
    case 16: return pick({"SPIC", "GRAI", "ORIENT"});
    case 17: return pick({"SPIC", "SPIC", "COFFEE", "SUG"});
    case 18: return pick({"ORIENT", "GRAI", "METAL", "FISH"});
    case 19: return pick({"WOOL", "GOLD", "GRAI"});
    case 20: return pick({"GRAI", "SALT", "WOOL"});
    case 21: return pick({"IVOR", "GOLD", "SLAV", "SPIC"});
    case 22: return pick({"SLAV", "IVOR", "GOLD", "GRAI"});
    case 23: return pick({"WOOL", "ORIENT", "GRAI"});
    case 24: return pick({"FISH", "SPIC", "SUG"});
    case 25: return pick({"WINE", "WOOL", "METAL"});
    default: return "GRAI";
    }
}

// ---------------------------------------------------------------- names

// Syllables of the name makers, one set for each family of cultures.
struct Syllables {
    // Points into the static lists below and owns nothing. The three counts must be above 0,
    // because MakeName takes a remainder by each of them.
    const char* const* first;
    int firsts;
    const char* const* middle;
    int middles;
    const char* const* last;
    int lasts;
};

// The array takes its length from its entries, and VT2_SET reads that length back, so a syllable
// can be added without keeping a count in step. A new length does change the remainders in
// MakeName, and with them the names built from that list.
#define VT2_LIST(name, ...) const char* const name[] = {__VA_ARGS__};
VT2_LIST(kLatinA, "Val", "Mont", "Cas", "Ser", "Bel", "Tor", "Al", "Mar", "Ver", "San", "Ro", "Cam", "Lor", "Pal", "Fon", "Gal", "Cor", "Ter", "Lus", "Or")
VT2_LIST(kLatinB, "a", "e", "i", "o", "ar", "er", "an", "")
VT2_LIST(kLatinC, "ona", "ella", "ino", "ara", "ano", "eda", "illa", "ena", "ago", "ence", "ieu", "onne", "ade", "ia", "ero", "oso")
VT2_LIST(kNorthA, "Ost", "Wes", "Nor", "Sud", "Eld", "Harn", "Brem", "Tal", "Rav", "Kal", "Vik", "Sten", "Holm", "Ber", "Gott", "Fal", "Lind", "Hed", "Ask", "Dal")
VT2_LIST(kNorthB, "er", "en", "s", "a", "e", "ing", "")
VT2_LIST(kNorthC, "burg", "stad", "heim", "wick", "ford", "by", "mark", "land", "holm", "dorf", "vik", "ham", "field", "berg", "sund", "ton")
VT2_LIST(kSlavA, "Vol", "Kra", "Pol", "Mir", "Nov", "Bel", "Dob", "Gor", "Lub", "Pre", "Ost", "Tver", "Zar", "Kos", "Smol", "Vit", "Rad", "Bor", "Sta", "Yar")
VT2_LIST(kSlavB, "o", "a", "e", "i", "ov", "")
VT2_LIST(kSlavC, "grad", "gorod", "slav", "mir", "nik", "sk", "ava", "ovo", "ets", "itsa", "ansk", "ograd", "ava", "ino", "ok", "yn")
VT2_LIST(kArabA, "Al", "Bah", "Dar", "Ham", "Jab", "Kar", "Mas", "Nah", "Qas", "Ras", "Sar", "Tab", "Waz", "Zah", "Khar", "Shar", "Bur", "Fay", "Had", "Mur")
VT2_LIST(kArabB, "a", "i", "u", "ar", "ul", "")
VT2_LIST(kArabC, "abad", "iya", "ah", "an", "ar", "un", "ira", "ama", "stan", "ez", "id", "ur", "ash", "iz", "ul", "an")
VT2_LIST(kIndA, "Ra", "Sri", "Cha", "Deo", "Bha", "Ma", "Ka", "Go", "Ja", "Na", "Pa", "Su", "Va", "Ha", "Ti", "Ku", "Am", "Ud", "Vi", "Ba")
VT2_LIST(kIndB, "n", "r", "ja", "la", "ma", "ra", "")
VT2_LIST(kIndC, "pur", "abad", "garh", "nagar", "pattan", "kot", "wadi", "palli", "ganj", "durg", "ur", "desh", "vati", "kal", "ram", "oor")
VT2_LIST(kEastA, "Shan", "Lin", "Hua", "Yun", "Tian", "Jin", "Bai", "Heng", "Qing", "Long", "Ning", "An", "Chang", "Fu", "Guang", "Xi", "Nan", "Dong", "Hai", "Ping")
VT2_LIST(kEastB, "")
VT2_LIST(kEastC, "zhou", "yang", "ning", "an", "chuan", "shan", "ling", "jiang", "du", "yuan", "ping", "hai", "kou", "tai", "cheng", "men")
VT2_LIST(kJapanA, "Yama", "Kawa", "Taka", "Naga", "Matsu", "Hira", "Oka", "Shima", "Kita", "Mina", "Aki", "Ise", "Fuji", "Mito", "Kura", "Saka")
VT2_LIST(kJapanB, "")
VT2_LIST(kJapanC, "moto", "saki", "hara", "zawa", "no", "ta", "gawa", "shiro", "mura", "oka", "yama", "da", "sato", "ba", "ma", "tsu")
VT2_LIST(kSouthA, "Ka", "Lu", "Ma", "Ba", "Nya", "Ki", "To", "Zu", "Ngo", "Mo", "Sa", "Wa", "Ta", "Ou", "Bu", "Ga", "Da", "Ku", "Se", "Ya")
VT2_LIST(kSouthB, "ba", "la", "nga", "ma", "ri", "so", "")
VT2_LIST(kSouthC, "wa", "ndo", "bo", "mbe", "lo", "ni", "ko", "di", "tu", "ra", "me", "ga", "ke", "si", "ya", "li")
VT2_LIST(kAmerA, "Wak", "Tla", "Chi", "Oco", "Ana", "Ita", "Mic", "Sho", "Pa", "Hua", "Qui", "Tec", "Ayo", "Cuz", "Mis", "Oma", "Ton", "Yum", "Cha", "Kan")
VT2_LIST(kAmerB, "a", "o", "i", "pa", "ta", "")
VT2_LIST(kAmerC, "tlan", "co", "huac", "pec", "kee", "ssee", "quit", "homa", "tepec", "cachi", "bamba", "guay", "nee", "waka", "ota", "ixo")
VT2_LIST(kIslandA, "Ma", "Ta", "Ra", "Ko", "Pa", "Nu", "Wai", "Mo", "Ha", "Tu", "Ke", "Lo", "Ba", "Su", "Am", "Te", "Ja", "Bo", "Ti", "Ro")
VT2_LIST(kIslandB, "la", "ka", "na", "ru", "wa", "")
VT2_LIST(kIslandC, "ui", "pa", "ra", "tu", "nesia", "wi", "ang", "bar", "kan", "lo", "ima", "ati", "ora", "oa", "eri", "ung")
#undef VT2_LIST

#define VT2_SET(a, b, c) Syllables{a, static_cast<int>(std::size(a)), b, static_cast<int>(std::size(b)), c, static_cast<int>(std::size(c))}
const Syllables kLatin = VT2_SET(kLatinA, kLatinB, kLatinC);
const Syllables kNorth = VT2_SET(kNorthA, kNorthB, kNorthC);
const Syllables kSlav = VT2_SET(kSlavA, kSlavB, kSlavC);
const Syllables kArab = VT2_SET(kArabA, kArabB, kArabC);
const Syllables kInd = VT2_SET(kIndA, kIndB, kIndC);
const Syllables kEast = VT2_SET(kEastA, kEastB, kEastC);
const Syllables kJapan = VT2_SET(kJapanA, kJapanB, kJapanC);
const Syllables kSouth = VT2_SET(kSouthA, kSouthB, kSouthC);
const Syllables kAmer = VT2_SET(kAmerA, kAmerB, kAmerC);
const Syllables kIsland = VT2_SET(kIslandA, kIslandB, kIslandC);
#undef VT2_SET

const Syllables& SyllablesOf(const std::string& culture)
{
    // Built once, at the first call. The culture is the text from areas.csv; one found neither
    // here nor in the list below gets the kAmer syllables, so a new culture needs a line here to
    // sound otherwise.
    static const std::map<std::string, const Syllables*> kFamilies = {
        {"italian", &kLatin},     {"iberian", &kLatin},    {"french", &kLatin},     {"greek", &kLatin},
        {"german", &kNorth},      {"dutch", &kNorth},      {"anglosaxon", &kNorth}, {"scandinavian", &kNorth},
        {"gaelic", &kNorth},      {"ugric", &kNorth},      {"baltic", &kSlav},      {"polish", &kSlav},
        {"russian", &kSlav},      {"ukrainian", &kSlav},   {"slavonic", &kSlav},    {"magyar", &kSlav},
        {"georgian", &kArab},     {"turkish", &kArab},     {"syrian", &kArab},      {"arabic", &kArab},
        {"persian", &kArab},      {"khazak", &kArab},      {"uzbehk", &kArab},      {"afghani", &kArab},
        {"berber", &kArab},       {"tuareg", &kArab},      {"nubian", &kArab},      {"altai", &kSlav},
        {"sikh", &kInd},          {"hindi", &kInd},        {"gujarati", &kInd},     {"dravidian", &kInd},
        {"marathi", &kInd},       {"bengali", &kInd},      {"tibetan", &kEast},     {"mongol", &kEast},
        {"manchu", &kEast},       {"korean", &kEast},      {"chihan", &kEast},      {"cantonese", &kEast},
        {"vietnamese", &kEast},   {"thai", &kEast},        {"japanese", &kJapan},   {"malay", &kIsland},
        {"indonesian", &kIsland}, {"javan", &kIsland},     {"filippine", &kIsland}, {"melanese", &kIsland},
        {"aborigin", &kIsland},   {"polynese", &kIsland},  {"hawaiian", &kIsland},  {"madagasque", &kIsland},
    };
    const auto it = kFamilies.find(culture);
    if (it != kFamilies.end())
        return *it->second;
    if (culture == "ethiopian" || culture == "swahili" || culture == "shona" || culture == "bantu" ||
        culture == "kongolese" || culture == "aka" || culture == "ashanti" || culture == "senegambian" ||
        culture == "mali")
        return kSouth;
    return kAmer;
}

std::string MakeName(const Syllables& s, CRandomGenerator& rng)
{
    // Three statements fix the order of the three draws. Within one expression the order of the
    // calls would be the compiler's choice, and names could differ between builds. A list with a
    // single entry still uses up a draw.
    std::string n = s.first[rng.Next() % static_cast<uint32_t>(s.firsts)];
    n += s.middle[rng.Next() % static_cast<uint32_t>(s.middles)];
    n += s.last[rng.Next() % static_cast<uint32_t>(s.lasts)];
    return n;
}

// ---------------------------------------------------------------- geography in code

// Narrow waters the 1:50m land closes at the raster's scale; opened as a
// line of sea cells from one end to the other so that the seas behind them
// stay sea.
struct Channel {
    // Both end cells are opened along with the line between them, so each end should lie in, or at
    // the shore of, the water it is to join.
    double lat0, lon0, lat1, lon1;
};
const Channel kChannels[] = {
    {41.25, 29.10, 40.98, 28.98},  // Bosporus
    {40.45, 26.75, 40.00, 26.20},  // Dardanelles
    {45.45, 36.60, 45.15, 36.45},  // Kerch
    {35.95, -6.10, 35.95, -5.20},  // Gibraltar
    {56.10, 12.60, 55.35, 12.85},  // the Sound
};

// Real straits: a shore on each side and the water between.
struct Strait {
    // Crossings moves each of the three places to the nearest land or ocean cell within 4 cells
    // and drops the strait if one finds none, so the coordinates need to be near the mark, not
    // exact.
    double latA, lonA, latB, lonB, latSea, lonSea;
};
const Strait kStraits[] = {
    {36.10, -5.45, 35.80, -5.60, 35.95, -5.60},   // Gibraltar
    {51.10, 1.20, 50.90, 1.90, 51.00, 1.50},      // Dover
    {55.70, 12.45, 55.60, 13.05, 55.80, 12.75},   // the Sound
    {41.15, 28.90, 41.05, 29.25, 41.10, 29.05},   // Bosporus
    {40.35, 26.55, 40.05, 26.35, 40.20, 26.45},   // Dardanelles
    {38.20, 15.50, 38.20, 15.75, 38.20, 15.62},   // Messina
    {45.35, 36.35, 45.15, 36.70, 45.30, 36.55},   // Kerch
    {12.75, 43.45, 12.45, 43.15, 12.60, 43.35},   // Bab-el-Mandeb
    {26.20, 56.30, 27.05, 56.30, 26.60, 56.40},   // Hormuz
    {9.80, 79.20, 9.55, 80.05, 9.80, 79.60},      // Palk
    {41.45, 140.30, 41.80, 140.70, 41.60, 140.50},  // Tsugaru
    {35.10, 129.00, 33.60, 130.40, 34.30, 129.60},  // Korea
    {-5.85, 105.75, -6.15, 106.05, -5.95, 105.90},  // Sunda
    {-10.70, 142.50, -9.10, 142.90, -10.00, 142.60},  // Torres
    {51.40, -56.00, 51.80, -56.50, 51.60, -56.20},  // Belle Isle
    {41.40, 9.20, 41.20, 9.25, 41.30, 9.20},      // Bonifacio
    {65.60, -168.10, 66.00, -170.00, 65.80, -169.00},  // Bering
    {20.25, 110.15, 19.95, 110.35, 20.10, 110.25},  // Qiongzhou
    {-41.25, 174.80, -41.45, 174.10, -41.30, 174.40},  // Cook
};

// Rivers: their courses as places from the source down, for the river
// crossings between the provinces on their banks and the rivers the relief
// draws.
struct RiverCourse {
    // A course needs two places to have a stretch to follow. With one it would still get its line
    // in m_rivers, but neither a strip nor a crossing.
    const char* name;
    std::vector<std::pair<double, double>> course;
    bool strip;  // also a river strip (terrain 6) where the course runs north-south
};
const RiverCourse kRivers[] = {
    {"Rhine", {{47.6, 9.0}, {49.0, 8.4}, {50.4, 7.6}, {51.4, 6.6}, {51.9, 6.0}}, false},
    {"Danube", {{48.0, 9.0}, {48.2, 16.4}, {47.5, 19.0}, {45.3, 19.9}, {44.6, 22.6}, {43.7, 25.0}, {45.2, 28.5}}, false},
    {"Elbe", {{50.4, 14.2}, {51.1, 13.7}, {52.0, 11.7}, {53.5, 10.0}}, false},
    {"Oder", {{50.2, 17.9}, {51.1, 17.0}, {52.3, 14.6}, {53.4, 14.6}}, false},
    {"Vistula", {{50.0, 19.9}, {52.2, 21.0}, {53.0, 18.6}, {54.3, 18.9}}, true},
    {"Dnieper", {{55.0, 33.0}, {53.0, 30.5}, {50.45, 30.5}, {48.5, 35.0}, {46.6, 32.6}}, false},
    {"Volga", {{57.5, 40.0}, {56.3, 44.0}, {55.8, 49.1}, {53.2, 50.1}, {51.5, 46.0}, {48.7, 44.5}, {46.3, 48.0}}, true},
    {"Don", {{53.5, 38.5}, {51.0, 40.0}, {49.0, 41.0}, {47.2, 39.7}}, false},
    {"Loire", {{45.0, 4.0}, {47.4, 2.9}, {47.4, 0.7}, {47.2, -1.6}}, false},
    {"Seine", {{47.8, 4.6}, {48.85, 2.35}, {49.4, 0.2}}, false},
    {"Rhone", {{46.2, 6.1}, {45.76, 4.84}, {43.7, 4.6}}, false},
    {"Po", {{44.9, 7.3}, {45.1, 9.7}, {45.0, 12.2}}, false},
    {"Tagus", {{40.4, -2.0}, {39.9, -4.0}, {39.5, -7.0}, {38.8, -9.1}}, false},
    {"Ebro", {{43.0, -4.0}, {41.65, -0.88}, {40.7, 0.8}}, false},
    {"Nile", {{4.0, 31.6}, {15.6, 32.5}, {19.0, 33.0}, {24.0, 32.9}, {27.0, 31.0}, {30.05, 31.25}, {31.3, 30.5}}, true},
    {"Niger", {{10.0, -10.0}, {12.65, -8.0}, {16.77, -3.0}, {13.5, 2.1}, {9.0, 5.5}, {5.3, 6.5}}, false},
    {"Congo", {{-5.0, 26.0}, {0.5, 25.2}, {1.5, 20.0}, {-2.0, 16.5}, {-4.3, 15.3}, {-6.0, 12.5}}, false},
    {"Zambezi", {{-13.0, 22.5}, {-17.9, 25.8}, {-16.0, 29.0}, {-16.5, 33.0}, {-18.5, 36.2}}, false},
    {"Tigris", {{38.0, 40.2}, {36.3, 43.1}, {33.3, 44.4}, {31.0, 47.4}}, false},
    {"Euphrates", {{39.0, 38.5}, {36.0, 38.3}, {34.5, 41.0}, {32.0, 45.0}, {31.0, 47.4}}, false},
    {"Indus", {{35.0, 75.0}, {33.9, 72.2}, {30.5, 70.8}, {27.7, 68.8}, {24.8, 67.7}}, true},
    {"Ganges", {{30.0, 78.0}, {27.0, 80.0}, {25.3, 83.0}, {25.6, 85.1}, {24.5, 88.0}, {22.5, 89.5}}, false},
    {"Yangtze", {{26.5, 101.5}, {29.6, 106.5}, {30.6, 114.3}, {32.05, 118.8}, {31.4, 121.5}}, false},
    {"Yellow River", {{35.5, 102.0}, {36.06, 103.83}, {40.5, 108.0}, {40.0, 111.0}, {35.0, 110.5}, {34.8, 113.6}, {37.0, 118.5}}, false},
    {"Mekong", {{22.0, 100.5}, {19.9, 102.1}, {17.96, 102.6}, {15.1, 105.8}, {11.55, 104.9}, {10.0, 106.3}}, false},
    {"Irrawaddy", {{25.4, 97.4}, {21.9, 96.0}, {18.8, 95.2}, {16.8, 95.2}}, true},
    {"Amur", {{53.3, 121.5}, {50.3, 127.5}, {48.5, 135.1}, {50.6, 137.0}, {52.9, 140.7}}, false},
    {"Ob", {{53.35, 83.8}, {56.5, 84.9}, {61.0, 76.0}, {62.0, 66.0}, {66.5, 66.6}}, false},
    {"Yenisei", {{56.0, 92.9}, {58.5, 92.2}, {62.0, 89.5}, {66.0, 87.0}, {69.5, 86.5}}, true},
    {"Lena", {{54.0, 108.0}, {59.0, 112.5}, {62.0, 129.7}, {66.0, 124.0}, {72.0, 127.0}}, false},
    {"Mississippi", {{47.0, -95.0}, {44.9, -93.2}, {41.5, -90.6}, {38.6, -90.2}, {35.1, -90.0}, {32.3, -90.9}, {30.0, -90.0}}, true},
    {"Missouri", {{47.5, -111.0}, {47.0, -101.0}, {41.3, -96.0}, {39.1, -94.6}, {38.6, -90.2}}, false},
    {"Ohio", {{40.4, -80.0}, {38.6, -83.0}, {38.25, -85.75}, {37.0, -89.2}}, false},
    {"St Lawrence", {{43.5, -76.5}, {45.5, -73.6}, {46.8, -71.2}, {48.5, -69.0}}, false},
    {"Rio Grande", {{37.5, -106.5}, {35.1, -106.6}, {31.8, -106.4}, {29.5, -101.0}, {26.0, -97.5}}, false},
    {"Amazon", {{-4.5, -73.5}, {-3.5, -68.0}, {-3.1, -60.0}, {-2.0, -55.0}, {-1.0, -51.0}}, false},
    {"Parana", {{-22.0, -51.5}, {-27.3, -55.9}, {-27.5, -58.8}, {-31.6, -60.7}, {-34.0, -58.6}}, true},
    {"Orinoco", {{3.0, -66.0}, {6.2, -67.5}, {7.9, -65.0}, {8.2, -62.0}}, false},
    {"Murray", {{-36.2, 147.9}, {-35.1, 142.5}, {-34.2, 140.8}, {-35.5, 139.4}}, false},
};

// For each of `cells`, the nearest of the points (east, latitude): exact
// on every third cell each way, and for the cells between among the points
// their nearby lattice cells chose (a large group would cost too much
// otherwise). `distance(i, p)` is the squared distance of cells[i] to point p.
template <class Distance>
void NearestOnLattice(const std::vector<int>& cells, size_t points, std::vector<int>& slot, Distance distance,
                      std::vector<int>& nearest)
{
    // There must be at least one point, since point 0 is the first candidate for each cell. `slot`
    // must hold -1 throughout on entry and is handed back that way. In a tie the lower point wins,
    // because a later one has to be strictly nearer.
    const size_t n = cells.size();
    nearest.assign(n, -1);
    auto full = [&](size_t i) {
        int best = 0;
        double bestD = distance(i, 0);
        for (size_t p = 1; p < points; ++p) {
            const double d = distance(i, p);
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(p);
            }
        }
        nearest[i] = best;
    };
    // Small jobs compare each cell with each point. For 90,000 cells and 100 points that would be
    // 9 million distances; on the lattice about 10,000 cells do the full search and the other
    // 80,000 look at no more than 16 points, some 2.3 million in all.
    if (n < 3000 || points < 8) {
        for (size_t i = 0; i < n; ++i)
            full(i);
        return;
    }
    // Maps a cell number back to its index in `cells`. A lattice cell outside the group, such as
    // water beside a coast, keeps -1 and gives no candidate below.
    for (size_t i = 0; i < n; ++i)
        slot[static_cast<size_t>(cells[i])] = static_cast<int>(i);
    auto onLattice = [&](int cell) { return CellX(cell) % 3 == 0 && CellY(cell) % 3 == 0; };
    // The lattice cells are finished in a pass of their own, because the cells between them read
    // `nearest` at those places in the next loop.
    for (size_t i = 0; i < n; ++i)
        if (onLattice(cells[i]))
            full(i);
    // Room for the 4 by 4 lattice cells of the two loops below, which step from -3 to 6 by 3 each
    // way. A wider search needs a larger array.
    int candidates[16];
    for (size_t i = 0; i < n; ++i) {
        if (onLattice(cells[i]))
            continue;
        const int cx = CellX(cells[i]), cy = CellY(cells[i]);
        // The lattice cell at or up and left of this one: cell (10, 7) gives (9, 6), and its
        // candidates come from columns 6, 9, 12, 15 and rows 3, 6, 9, 12.
        const int x0 = cx - cx % 3, y0 = cy - cy % 3;
        int found = 0;
        for (int dy = -3; dy <= 6; dy += 3)
            for (int dx = -3; dx <= 6; dx += 3) {
                const int x = x0 + dx, y = y0 + dy;
                if (x < 0 || x >= kCW || y < 0 || y >= kCH)
                    continue;
                const int j = slot[static_cast<size_t>(Index(x, y))];
                if (j < 0)
                    continue;
                const int p = nearest[static_cast<size_t>(j)];
                if (std::find(candidates, candidates + found, p) == candidates + found)
                    candidates[found++] = p;
            }
        // On a narrow coast or a small island no lattice cell nearby need belong to the group, so
        // the cell does the full search.
        if (found == 0) {
            full(i);
            continue;
        }
        // In rising order a tie goes to the lower point, as it does in the full search. Unsorted,
        // the winner would depend on the order in which the lattice cells were visited.
        std::sort(candidates, candidates + found);
        int best = candidates[0];
        double bestD = distance(i, static_cast<size_t>(best));
        for (int k = 1; k < found; ++k) {
            const double d = distance(i, static_cast<size_t>(candidates[k]));
            if (d < bestD) {
                bestD = d;
                best = candidates[k];
            }
        }
        nearest[i] = best;
    }
    // Clears just the entries this call set. Wiping the whole raster would cost kCells writes for
    // each group.
    for (int c : cells)
        slot[static_cast<size_t>(c)] = -1;
}

// ---------------------------------------------------------------- the builder

}  // namespace

// Makes one world and is then spent, as its vectors and the lake count are not reset. For each
// cell m_kind says what it is, m_group whose it is and m_made which entry of m_list holds it.
// Entries have no id before AssignIds; FillProvinces then writes them into the WorldLayout, and
// the later steps work on its provinces.
class GlobeBuilder {
public:
    GlobeBuilder(WorldLayout& world, bool drawShapes) : m_world(world), m_drawShapes(drawShapes) {}
    bool Build(const std::string& folder, std::string& error);

private:
    // A province being made, before it has its id.
    struct Made {
        // The numbers matter: AssignIds sorts by them, so the unpinned ids go to land first, then
        // to lakes, strips and sea zones.
        enum Kind { LandKind = 0, LakeKind = 1, StripKind = 2, SeaKind = 3 } kind;
        int group = 0;      // the area, the lake or the sea region
        int pin = -1;       // the index of the pin it holds
        std::vector<int> cells;
        double east = 0, latitude = 0;
        // 0 means not numbered yet. AssignIds gives the pinned entries their ids first and
        // recognises the others by the 0.
        int id = 0;
        std::string riverName;
    };

    bool ReadLand(const std::string& folder, std::string& error);
    bool ReadTables(const std::string& folder, std::string& error);
    void OpenChannelsAndLakes();
    bool AssignAreas(std::string& error);
    bool PlacePins(std::string& error);
    bool AssignSeaRegions(std::string& error);
    void CutGroup(const std::vector<int>& cells, int k, const std::vector<int>& pinCells,
                  const std::vector<double>& weights, std::vector<int>& part);
    void MakeLand();
    void MakeLakes();
    void MakeStrips();
    void MakeSeas();
    bool AssignIds(std::string& error);
    void FillProvinces();
    void ProbeNeighbours();
    void Shape();
    void DrawShapes(const std::vector<uint8_t>& square);
    void CheckShapes(std::vector<int>& bad) const;
    void Ports();
    void Crossings();
    void Names();
    void Facts();
    int SnapCell(int cell, int radius, bool wantLand) const;
    int ProvinceAt(double lat, double lon) const;

    // The builder writes into a world it does not own, which has to outlive it.
    WorldLayout& m_world;
    const bool m_drawShapes;
    std::vector<uint8_t> m_kind = std::vector<uint8_t>(kCells, Ocean);
    // The numbers overlap: lakes count from 0 while areas and regions have numbers of their own,
    // so m_kind has to be asked before a value here is used.
    std::vector<int> m_group = std::vector<int>(kCells, 0);  // area of land cells, region of sea, lake number
    std::vector<int> m_made = std::vector<int>(kCells, -1);  // the made province of a cell
    // The cosine of each row's latitude, by which a cell's width shrinks against its height.
    // ReadLand fills it; before that it is 0 and both sizes and distances would come out wrong.
    std::vector<float> m_cos = std::vector<float>(kCH, 0.f);
    std::vector<Made> m_list;
    std::vector<AreaRow> m_areas = std::vector<AreaRow>(150);
    std::vector<Anchor> m_landAnchors, m_seaAnchors;
    std::vector<Pin> m_pins;
    std::vector<int> m_pinOfCell;  // pin index per cell, -1
    std::vector<int> m_slot = std::vector<int>(kCells, -1);  // CutGroup's scratch: a cell's index in its group
    int m_lakes = 0;
};

namespace {

// The cell a pixel-space point falls into, or -1 off the map.
int PointCell(double east, double latitude)
{
    const double y = (Projection::kNorthLatitude - latitude) * Projection::kPixelsPerDegree;
    const double x = east * Projection::kPixelsPerDegree;
    if (y < 0 || y >= kMapHeight)
        return -1;
    // Longitude wraps and latitude does not. The floor has to come before the remainder: an x just
    // west of the edge gives column -1 and then the last column, while a plain cast would round it
    // towards 0 into the first.
    int cx = static_cast<int>(std::floor(x / kCell)) % kCW;
    if (cx < 0)
        cx += kCW;
    return Index(cx, static_cast<int>(y / kCell));
}

}  // namespace

bool GlobeBuilder::ReadLand(const std::string& folder, std::string& error)
{
    std::string text;
    if (!ReadFile(folder + "/land-50m.json", text, error))
        return false;
    std::vector<GeoPolygon> land;
    if (!ReadTopoJsonLand(text, "land-50m.json", land, error))
        return false;
    for (int cy = 0; cy < kCH; ++cy)
        m_cos[static_cast<size_t>(cy)] = static_cast<float>(std::cos(CellLatitude(cy) * M_PI / 180.0));
    // Even-odd fill of each polygon (outer ring and holes) at the cells'
    // centres, in unwrapped pixel x (west of the map's edge negative), each
    // cell then taken modulo the map's width.
    struct Edge {
        // One side of a ring in pixels, y growing southwards. x may be negative or beyond the
        // map's width; it is wrapped once the cells are known.
        double x0, y0, x1, y1;
    };
    std::vector<double> xs;
    // A copy, because the longitudes of its rings are rewritten below.
    for (GeoPolygon polygon : land) {
        // The topology joins polygons cut at 180 degrees again (Chukotka,
        // Wrangel, Fiji): longitudes are made continuous along each ring, so
        // that a ring reaches past 180 instead of jumping back. A ring that
        // then still does not close runs round a pole: Antarctica, dropped.
        bool polar = false;
        for (auto& ring : polygon.rings) {
            for (size_t k = 1; k < ring.size(); ++k) {
                // Each point is compared with the one before it, already corrected, so a
                // correction carries on along the ring. From 179 to -179 the difference is -358,
                // and adding 360 gives 181.
                const double d = ring[k].longitude - ring[k - 1].longitude;
                if (d > 180)
                    ring[k].longitude -= 360 * std::round(d / 360);
                else if (d < -180)
                    ring[k].longitude += 360 * std::round(-d / 360);
            }
            // A closed ring ends at the point where it began. One that runs round a pole ends 360
            // degrees away; the small tolerance absorbs rounding.
            polar |= std::fabs(ring.back().longitude - ring.front().longitude) > 1e-6;
            // Each ring where most of it lies, so that a hole stays inside its polygon.
            double mean = 0;
            for (const GeoPoint& g : ring)
                mean += g.longitude;
            mean /= static_cast<double>(ring.size());
            // Whole turns that bring the mean into -180..180. A ring with its mean at 200 moves by
            // -360 and lies about -160; one at -170 stays. Moving the whole ring keeps its shape.
            const double shift = -360 * std::floor((mean + 180) / 360);
            for (GeoPoint& g : ring)
                g.longitude += shift;
        }
        if (polar)
            continue;
        std::vector<Edge> edges;
        double top = 1e9, bottom = -1e9, sumE = 0, sumL = 0;
        size_t points = 0;
        for (const auto& ring : polygon.rings)
            for (size_t k = 0; k + 1 < ring.size(); ++k) {
                auto px = [](const GeoPoint& g) { return (g.longitude - Projection::kWestLongitude) * Projection::kPixelsPerDegree; };
                auto py = [](const GeoPoint& g) { return (Projection::kNorthLatitude - g.latitude) * Projection::kPixelsPerDegree; };
                edges.push_back({px(ring[k]), py(ring[k]), px(ring[k + 1]), py(ring[k + 1])});
                top = std::min(top, py(ring[k]));
                bottom = std::max(bottom, py(ring[k]));
                // The middle is taken from the outer ring alone, which comes first. The last point
                // of a ring repeats its first and the loop stops before it, so no corner counts
                // twice.
                if (&ring == &polygon.rings.front()) {
                    sumE += ring[k].longitude - Projection::kWestLongitude;
                    sumL += ring[k].latitude;
                    ++points;
                }
            }
        const int r0 = std::max(0, static_cast<int>(std::floor(top / kCell)));
        const int r1 = std::min(kCH - 1, static_cast<int>(std::ceil(bottom / kCell)));
        bool any = false;
        for (int cy = r0; cy <= r1; ++cy) {
            const double yc = cy * kCell + kCell * 0.5;
            xs.clear();
            // Asking at both ends whether y lies strictly beyond the line counts a corner that
            // falls exactly on it once and leaves out horizontal sides. The division below
            // therefore has no zero divisor, and a closed ring gives an even number of crossings.
            for (const Edge& e : edges)
                if ((e.y0 > yc) != (e.y1 > yc))
                    xs.push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
            std::sort(xs.begin(), xs.end());
            // The sorted crossings are taken in pairs, which also leaves holes open: crossings at
            // 2, 5, 7 and 10 fill 2 to 5 and 7 to 10.
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Cells whose centre lies in [xs[k], xs[k + 1]).
                const int c0 = static_cast<int>(std::ceil((xs[k] - kCell * 0.5) / kCell));
                // In widths of a cell, crossings at 2.3 and 5.5 give c0 = ceil(1.8) = 2 and c1 =
                // ceil(5.0) - 1 = 4, the centres 2.5, 3.5 and 4.5. A span that starts at 5.5
                // begins with cell 5, so two that meet neither overlap nor leave a gap.
                const int c1 = static_cast<int>(std::ceil((xs[k + 1] - kCell * 0.5) / kCell)) - 1;
                for (int c = c0; c <= c1; ++c) {
                    // c can lie left of 0 or past the last column where a ring crosses the map's
                    // edge. The remainder of a negative number is negative or zero in C++, hence
                    // the second step.
                    int cx = c % kCW;
                    if (cx < 0)
                        cx += kCW;
                    m_kind[static_cast<size_t>(Index(cx, cy))] = LandCell;
                    any = true;
                }
            }
        }
        // An island smaller than a cell keeps the cell of its middle.
        if (!any && points) {
            const int cell = PointCell(sumE / points, sumL / points);
            if (cell >= 0)
                m_kind[static_cast<size_t>(cell)] = LandCell;
        }
    }
    // Comes after all polygons, as it has to undo what they filled. A row whose centre lies
    // exactly on a limit keeps its land.
    for (int cy = 0; cy < kCH; ++cy) {
        const double lat = CellLatitude(cy);
        if (lat <= kLandNorth && lat >= kLandSouth)
            continue;
        for (int cx = 0; cx < kCW; ++cx)
            m_kind[static_cast<size_t>(Index(cx, cy))] = Ocean;
    }
    return true;
}

bool GlobeBuilder::ReadTables(const std::string& folder, std::string& error)
{
    Table areas;
    if (!ReadTable(folder, "areas.csv", areas, error))
        return false;
    // Indexed by area id, to refuse a repeated id and to find the missing ones afterwards. Later
    // steps index m_areas by area without asking whether it was read.
    std::vector<bool> seen(150, false);
    for (size_t r = 0; r < areas.rows.size(); ++r) {
        const auto& row = areas.rows[r];
        const int line = areas.lines[r];
        auto fail = [&](const std::string& what) {
            error = "areas.csv line " + std::to_string(line) + ": " + what;
            return false;
        };
        int id = 0;
        if (row.size() < 7 || !Integer(row[0], id) || id < 1 || id > 147)
            return fail("a row is Id;Name;Continent;Region;Culture;Religion;Anchors with a land area id 1..147");
        // The name is redundant on purpose: it must agree with the built-in one, so a row whose id
        // has slipped is refused instead of giving its anchors to another area.
        if (row[1] != kAreaNames[id])
            return fail("area " + std::to_string(id) + " is \"" + kAreaNames[id] + "\", not \"" + row[1] + "\"");
        if (seen[static_cast<size_t>(id)])
            return fail("area " + std::to_string(id) + " is listed twice");
        seen[static_cast<size_t>(id)] = true;
        AreaRow& a = m_areas[static_cast<size_t>(id)];
        // The counts cut the search to continents 1..5 and regions 1..25. The name of a sea region
        // is thus refused as the region of a land area.
        a.continent = NameIndex(kContinentNames, 6, row[2]);
        a.region = NameIndex(kRegionNames, 26, row[3]);
        if (a.continent == 0)
            return fail("unknown continent \"" + row[2] + "\"");
        if (a.region == 0)
            return fail("unknown land region \"" + row[3] + "\"");
        a.culture = row[4];
        a.religion = row[5];
        // The anchors of all areas form one list in the order of the file. That order settles ties
        // in AssignAreas, so swapping rows can move cells that lie equally far from two anchors.
        if (!ReadAnchors(row[6], id, line, m_landAnchors))
            return fail("the anchors are places \"latitude,longitude\" separated by blanks");
    }
    for (int id = 1; id <= 147; ++id)
        if (!seen[static_cast<size_t>(id)]) {
            error = "areas.csv: area " + std::to_string(id) + " \"" + kAreaNames[id] + "\" is missing";
            return false;
        }

    Table density;
    if (!ReadTable(folder, "density.csv", density, error))
        return false;
    std::vector<bool> seenDensity(150, false);
    for (size_t r = 0; r < density.rows.size(); ++r) {
        const auto& row = density.rows[r];
        const int line = density.lines[r];
        auto fail = [&](const std::string& what) {
            error = "density.csv line " + std::to_string(line) + ": " + what;
            return false;
        };
        int id = 0;
        double d = 0;
        if (row.size() < 3 || !Integer(row[0], id) || id < 1 || id > 147)
            return fail("a row is Id;Name;Density with a land area id 1..147");
        if (row[1] != kAreaNames[id])
            return fail("area " + std::to_string(id) + " is \"" + kAreaNames[id] + "\", not \"" + row[1] + "\"");
        // MakeLand multiplies an area's land size by this number, so just the ratios between areas
        // matter: doubling each density would leave the shares as they are.
        if (!Number(row[2], d) || !(d > 0) || d > 1000)
            return fail("the density " + row[2] + " is not a number above 0 and at most 1000");
        if (seenDensity[static_cast<size_t>(id)])
            return fail("area " + std::to_string(id) + " is listed twice");
        seenDensity[static_cast<size_t>(id)] = true;
        m_areas[static_cast<size_t>(id)].density = d;
    }
    for (int id = 1; id <= 147; ++id)
        if (!seenDensity[static_cast<size_t>(id)]) {
            error = "density.csv: area " + std::to_string(id) + " \"" + kAreaNames[id] + "\" is missing";
            return false;
        }

    Table seas;
    if (!ReadTable(folder, "seas.csv", seas, error))
        return false;
    std::vector<bool> seenSea(61, false);
    for (size_t r = 0; r < seas.rows.size(); ++r) {
        const auto& row = seas.rows[r];
        const int line = seas.lines[r];
        auto fail = [&](const std::string& what) {
            error = "seas.csv line " + std::to_string(line) + ": " + what;
            return false;
        };
        int id = 0;
        if (row.size() < 3 || !Integer(row[0], id) || id < kFirstSeaRegion || id > kLastSeaRegion)
            return fail("a row is Id;Name;Anchors with a sea region id 26..59");
        if (row[1] != kRegionNames[id])
            return fail("region " + std::to_string(id) + " is \"" + kRegionNames[id] + "\", not \"" + row[1] + "\"");
        if (seenSea[static_cast<size_t>(id)])
            return fail("region " + std::to_string(id) + " is listed twice");
        seenSea[static_cast<size_t>(id)] = true;
        if (!ReadAnchors(row[2], id, line, m_seaAnchors))
            return fail("the anchors are places \"latitude,longitude\" separated by blanks");
    }
    for (int id = kFirstSeaRegion; id <= kLastSeaRegion; ++id)
        if (!seenSea[static_cast<size_t>(id)]) {
            error = "seas.csv: region " + std::to_string(id) + " \"" + kRegionNames[id] + "\" is missing";
            return false;
        }

    Table pins;
    if (!ReadTable(folder, "pins.csv", pins, error))
        return false;
    std::map<int, int> lineOfId;
    for (size_t r = 0; r < pins.rows.size(); ++r) {
        const auto& row = pins.rows[r];
        const int line = pins.lines[r];
        auto fail = [&](const std::string& what) {
            error = "pins.csv line " + std::to_string(line) + ": " + what;
            return false;
        };
        Pin p{0, 0, 0, line};
        if (row.size() < 3 || !Integer(row[0], p.id) || !Number(row[1], p.latitude) || !Number(row[2], p.longitude))
            return fail("a row is Id;Latitude;Longitude;Note");
        if (p.id < 1 || p.id > kProvinces)
            return fail("the id " + row[0] + " is not a province id 1.." + std::to_string(kProvinces));
        // The longitude is tested first, since CellOf refuses latitudes alone. On success CellOf
        // also leaves the pin's cell in p.cell, which PlacePins and Build rely on.
        if (p.longitude < -180 || p.longitude > 180 || !CellOf(p.latitude, p.longitude, p.cell))
            return fail("the place " + row[1] + ", " + row[2] + " lies in no province: it is off the map");
        // emplace keeps the entry already there when an id comes again, so `at` still knows the
        // earlier line and the message can name both.
        const auto [at, added] = lineOfId.emplace(p.id, line);
        if (!added)
            return fail("the id " + std::to_string(p.id) + " is pinned twice (also line " + std::to_string(at->second) + ")");
        m_pins.push_back(p);
    }
    return true;
}

void GlobeBuilder::OpenChannelsAndLakes()
{
    // The channels have to be cut before the water is flooded below: a sea behind a closed strait
    // would count as a body of its own and end as a lake or as land.
    for (const Channel& c : kChannels) {
        int a = 0, b = 0;
        if (!CellOf(c.lat0, c.lon0, a) || !CellOf(c.lat1, c.lon1, b))
            continue;
        // A four-connected line of cells from a to b.
        int x = CellX(a), y = CellY(a);
        const int x1 = CellX(b), y1 = CellY(b);
        // One step for each column and row between the ends, because the line moves along one axis
        // at a time. The flood below spreads over sides alone, so a diagonal step would leave the
        // channel closed. When both ends share a cell this is 0 and the division by it is not
        // reached.
        const int steps = std::abs(x1 - x) + std::abs(y1 - y);
        const double fx = CellX(a), fy = CellY(a);
        m_kind[static_cast<size_t>(Index(x, y))] = Ocean;
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double tx = fx + (x1 - fx) * t, ty = fy + (y1 - fy) * t;
            // The axis further behind the ideal line moves, x in a tie. From (0, 0) to (3, 1) the
            // path is (1, 0), (2, 0), (2, 1), (3, 1). The last branch serves the case where y has
            // arrived and x has not.
            if (std::fabs(tx - x) >= std::fabs(ty - y) && x != x1)
                x += x1 > x ? 1 : -1;
            else if (y != y1)
                y += y1 > y ? 1 : -1;
            else
                x += x1 > x ? 1 : -1;
            m_kind[static_cast<size_t>(Index(x, y))] = Ocean;
        }
    }
    // Water components: the largest is the ocean; the others are lakes when
    // large, else land.
    std::vector<int> comp(kCells, -1);
    std::vector<int> sizes;
    std::vector<int> queue;
    for (int start = 0; start < kCells; ++start) {
        // Starts are tried in cell order, so a body of water gets its number by its first cell and
        // the numbering repeats from run to run.
        if (m_kind[static_cast<size_t>(start)] == LandCell || comp[static_cast<size_t>(start)] >= 0)
            continue;
        const int c = static_cast<int>(sizes.size());
        queue.assign(1, start);
        comp[static_cast<size_t>(start)] = c;
        // The queue grows while it is walked. An index survives the vector moving its storage,
        // which an iterator would not, and the size is read anew each time round.
        for (size_t q = 0; q < queue.size(); ++q)
            ForSides(queue[q], true, [&](int n) {
                if (m_kind[static_cast<size_t>(n)] != LandCell && comp[static_cast<size_t>(n)] < 0) {
                    comp[static_cast<size_t>(n)] = c;
                    queue.push_back(n);
                }
            });
        sizes.push_back(static_cast<int>(queue.size()));
    }
    // Among equal sizes the first one found is taken. After this step the remaining Ocean cells
    // are one body joined side by side, which AssignSeaRegions depends on.
    const int ocean = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    std::vector<int> lakeNumber(sizes.size(), -1);
    for (int cell = 0; cell < kCells; ++cell) {
        const int c = comp[static_cast<size_t>(cell)];
        if (c < 0 || c == ocean)
            continue;
        // Small water becomes plain land with m_group still 0. AssignAreas, which runs next, gives
        // it an area with the land around it.
        if (sizes[static_cast<size_t>(c)] < kMinLakeCells) {
            m_kind[static_cast<size_t>(cell)] = LandCell;
            continue;
        }
        if (lakeNumber[static_cast<size_t>(c)] < 0)
            lakeNumber[static_cast<size_t>(c)] = m_lakes++;
        m_kind[static_cast<size_t>(cell)] = LakeCell;
        m_group[static_cast<size_t>(cell)] = lakeNumber[static_cast<size_t>(c)];
    }
}

int GlobeBuilder::SnapCell(int cell, int radius, bool wantLand) const
{
    // Water here means Ocean. A sea anchor or strait that falls into a lake moves on to the
    // nearest ocean cell, or fails.
    auto fits = [&](int c) { return wantLand ? m_kind[static_cast<size_t>(c)] == LandCell : m_kind[static_cast<size_t>(c)] == Ocean; };
    if (fits(cell))
        return cell;
    const int cx = CellX(cell), cy = CellY(cell);
    int best = -1;
    long bestD = 0;
    // Looks through the whole square, 41 by 41 cells for a radius of 20, so a hit in a corner may
    // lie up to 1.41 times the radius away. Distance is counted in cells without regard to
    // latitude, and a tie goes to the first met: the northern row, then the western column.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int y = cy + dy;
            int x = cx + dx;
            if (y < 0 || y >= kCH)
                continue;
            // Adding kCW first keeps columns left of 0 out of the negative. That is enough as long
            // as the radius is not larger than the map is wide.
            x = (x + kCW) % kCW;
            const int c = Index(x, y);
            const long d = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
            if (fits(c) && (best < 0 || d < bestD)) {
                best = c;
                bestD = d;
            }
        }
    return best;
}

bool GlobeBuilder::AssignAreas(std::string& error)
{
    // Landmasses: four-connected land, the east-west edge not joining.
    std::vector<int> mass(kCells, -1);
    // Land cut by the map's edge counts as two masses. Distances are measured on degrees east,
    // which do not wrap, and would be far too long between the halves of one mass.
    int masses = 0;
    std::vector<int> queue;
    for (int start = 0; start < kCells; ++start) {
        if (m_kind[static_cast<size_t>(start)] != LandCell || mass[static_cast<size_t>(start)] >= 0)
            continue;
        queue.assign(1, start);
        mass[static_cast<size_t>(start)] = masses;
        for (size_t q = 0; q < queue.size(); ++q)
            ForSides(queue[q], false, [&](int n) {
                if (m_kind[static_cast<size_t>(n)] == LandCell && mass[static_cast<size_t>(n)] < 0) {
                    mass[static_cast<size_t>(n)] = masses;
                    queue.push_back(n);
                }
            });
        ++masses;
    }
    std::vector<std::vector<int>> anchorsOf(static_cast<size_t>(masses));
    for (size_t k = 0; k < m_landAnchors.size(); ++k) {
        Anchor& a = m_landAnchors[k];
        int cell = -1;
        // A place on the coast may fall into a water cell of the raster, so an anchor may move up
        // to 20 cells to reach land.
        if (CellOf(a.latitude, a.longitude, cell))
            cell = SnapCell(cell, 20, true);
        if (cell < 0) {
            char text[160];
            std::snprintf(text, sizeof text, "areas.csv line %d: the anchor %.2f,%.2f of area %d \"%s\" lies on no land", a.line,
                          a.latitude, a.longitude, a.group, kAreaNames[a.group]);
            error = text;
            return false;
        }
        a.cell = cell;
        // The landmass is that of the snapped cell, so an anchor serves the land it ended on. The
        // indices stay in rising order, and in a tie the earlier anchor of the file wins.
        anchorsOf[static_cast<size_t>(mass[static_cast<size_t>(cell)])].push_back(static_cast<int>(k));
    }
    // Each anchored landmass by nearest anchor.
    std::vector<std::vector<int>> cellsOf(static_cast<size_t>(masses));
    for (int cell = 0; cell < kCells; ++cell)
        if (mass[static_cast<size_t>(cell)] >= 0)
            cellsOf[static_cast<size_t>(mass[static_cast<size_t>(cell)])].push_back(cell);
    std::vector<int> nearest;
    for (int m = 0; m < masses; ++m) {
        const std::vector<int>& anchors = anchorsOf[static_cast<size_t>(m)];
        if (anchors.empty())
            continue;
        const std::vector<int>& cells = cellsOf[static_cast<size_t>(m)];
        auto distance = [&](size_t i, size_t k) {
            const int cell = cells[i];
            const Anchor& a = m_landAnchors[static_cast<size_t>(anchors[k])];
            // Degrees east shrink with the cosine of the cell's own row: at 60 N, 10 degrees east
            // count as 5. Measured from the anchor's snapped cell, so that cell itself lies at
            // distance 0.
            const double de = (CellEast(CellX(cell)) - CellEast(CellX(a.cell))) * m_cos[static_cast<size_t>(CellY(cell))];
            const double dl = CellLatitude(CellY(cell)) - CellLatitude(CellY(a.cell));
            return de * de + dl * dl;
        };
        NearestOnLattice(cells, anchors.size(), m_slot, distance, nearest);
        for (size_t i = 0; i < cells.size(); ++i)
            m_group[static_cast<size_t>(cells[i])] = m_landAnchors[static_cast<size_t>(anchors[static_cast<size_t>(nearest[i])])].group;
    }
    // Islands without an anchor: the area whose land is nearest across the
    // water (a breadth-first spread from all anchored land).
    std::vector<int> label(kCells, 0), dist(kCells, -1);
    queue.clear();
    // The kind has to be asked as well, because the m_group of a lake cell holds the lake's number
    // and would pass for an area.
    for (int cell = 0; cell < kCells; ++cell)
        if (m_group[static_cast<size_t>(cell)] > 0 && m_kind[static_cast<size_t>(cell)] == LandCell) {
            label[static_cast<size_t>(cell)] = m_group[static_cast<size_t>(cell)];
            dist[static_cast<size_t>(cell)] = 0;
            queue.push_back(cell);
        }
    // The spread crosses water, lakes and unanchored land alike and counts plain cell steps, so it
    // gets to each cell of the raster on this side of the edge.
    for (size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        ForSides(c, false, [&](int n) {
            if (dist[static_cast<size_t>(n)] < 0) {
                dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(c)] + 1;
                label[static_cast<size_t>(n)] = label[static_cast<size_t>(c)];
                queue.push_back(n);
            }
        });
    }
    std::vector<int> massArea(static_cast<size_t>(masses), 0), massDist(static_cast<size_t>(masses), -1);
    // A whole island takes the area of its cell with the fewest steps, the first such cell in a
    // tie. Judged cell by cell, an island between two areas could be split.
    for (int cell = 0; cell < kCells; ++cell) {
        const int m = mass[static_cast<size_t>(cell)];
        if (m < 0 || !anchorsOf[static_cast<size_t>(m)].empty())
            continue;
        if (massDist[static_cast<size_t>(m)] < 0 || dist[static_cast<size_t>(cell)] < massDist[static_cast<size_t>(m)]) {
            massDist[static_cast<size_t>(m)] = dist[static_cast<size_t>(cell)];
            massArea[static_cast<size_t>(m)] = label[static_cast<size_t>(cell)];
        }
    }
    for (int cell = 0; cell < kCells; ++cell) {
        const int m = mass[static_cast<size_t>(cell)];
        if (m >= 0 && anchorsOf[static_cast<size_t>(m)].empty())
            m_group[static_cast<size_t>(cell)] = massArea[static_cast<size_t>(m)];
    }
    return true;
}

bool GlobeBuilder::AssignSeaRegions(std::string& error)
{
    // Nearest anchor through the water: a shortest-path spread over the
    // ocean's cells, eight ways, a step east or west as long as it is on the
    // globe.
    // Steps cost tenths of a cell's height, so that a queue of buckets
    // (one per distance) replaces a heap.
    constexpr int kNone = 1 << 30;
    // kNone lies above the distances that occur, so the first visit to a cell beats it, and adding
    // a step to a real distance stays well inside an int.
    std::vector<int> dist(kCells, kNone);
    std::vector<std::vector<int>> buckets(1);
    for (Anchor& a : m_seaAnchors) {
        int cell = -1;
        if (CellOf(a.latitude, a.longitude, cell))
            cell = SnapCell(cell, 20, false);
        if (cell < 0) {
            char text[160];
            std::snprintf(text, sizeof text, "seas.csv line %d: the anchor %.2f,%.2f of region %d \"%s\" lies in no sea", a.line,
                          a.latitude, a.longitude, a.group, kRegionNames[a.group]);
            error = text;
            return false;
        }
        a.cell = cell;
        // If two anchors snap to the same cell, the one earlier in the table keeps it: the
        // distance there is already 0 and the later anchor adds nothing.
        if (dist[static_cast<size_t>(cell)] > 0) {
            dist[static_cast<size_t>(cell)] = 0;
            m_group[static_cast<size_t>(cell)] = a.group;
            buckets[0].push_back(cell);
        }
    }
    std::vector<int> eastCost(kCH), diagonalCost(kCH);
    // Costs are in tenths of a cell's height. At the equator a step east costs 10 and a diagonal
    // one 14; at 60 degrees, with a cosine of 0.5, they cost 5 and 11. The least of 1 keeps a step
    // east from being free.
    for (int cy = 0; cy < kCH; ++cy) {
        const double c = m_cos[static_cast<size_t>(cy)];
        eastCost[static_cast<size_t>(cy)] = std::max(1, static_cast<int>(std::lround(10 * c)));
        diagonalCost[static_cast<size_t>(cy)] = static_cast<int>(std::lround(10 * std::sqrt(c * c + 1)));
    }
    // Walks the distances upwards. A step costs at least 1, so new cells land in a later bucket,
    // and a cell has its final distance when its bucket is reached.
    for (size_t d = 0; d < buckets.size(); ++d) {
        for (size_t q = 0; q < buckets[d].size(); ++q) {
            // Copied out, because the resize below can move the buckets while this cell is still
            // in use.
            const int c = buckets[d][q];
            // A cell that was reached again more cheaply leaves its older entry in a later bucket;
            // its distance no longer fits and the entry is passed over.
            if (dist[static_cast<size_t>(c)] != static_cast<int>(d))
                continue;
            const int cx = CellX(c), cy = CellY(c);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy)
                        continue;
                    // The ocean joins across the east-west edge.
                    const int x = (cx + dx + kCW) % kCW, y = cy + dy;
                    if (y < 0 || y >= kCH)
                        continue;
                    const int n = Index(x, y);
                    if (m_kind[static_cast<size_t>(n)] != Ocean)
                        continue;
                    // A diagonal step is charged by the row it leaves. It may slip between two
                    // land cells that touch at a corner, which the side-by-side flood of
                    // OpenChannelsAndLakes does not do, so this spread reaches at least what that
                    // flood joined.
                    const int step = !dy ? eastCost[static_cast<size_t>(cy)] : !dx ? 10 : diagonalCost[static_cast<size_t>(cy)];
                    const int nd = static_cast<int>(d) + step;
                    if (nd < dist[static_cast<size_t>(n)]) {
                        dist[static_cast<size_t>(n)] = nd;
                        // The region travels with the distance: whenever a shorter way is found
                        // the cell changes hands, and in the end it belongs to the anchor with the
                        // shortest way by water. An equal distance does not take it over.
                        m_group[static_cast<size_t>(n)] = m_group[static_cast<size_t>(c)];
                        if (buckets.size() <= static_cast<size_t>(nd))
                            buckets.resize(static_cast<size_t>(nd) + 1);
                        buckets[static_cast<size_t>(nd)].push_back(n);
                    }
                }
        }
        // Swapping with an empty vector gives the finished bucket's memory back; clear() would
        // keep it until the end.
        std::vector<int>().swap(buckets[d]);
    }
    for (int cell = 0; cell < kCells; ++cell)
        if (m_kind[static_cast<size_t>(cell)] == Ocean && m_group[static_cast<size_t>(cell)] == 0) {
            error = "seas.csv: the sea at cell " + std::to_string(CellX(cell)) + ", " + std::to_string(CellY(cell)) +
                    " is reached from no sea region's anchor";
            return false;
        }
    return true;
}

bool GlobeBuilder::PlacePins(std::string& error)
{
    m_pinOfCell.assign(kCells, -1);
    for (size_t k = 0; k < m_pins.size(); ++k) {
        const Pin& p = m_pins[k];
        // A cell goes whole to one province, so two pins in one cell could not both have their
        // ids. This is known before the coastlines are read. Pins in different cells of one
        // province are caught in AssignIds.
        int& slot = m_pinOfCell[static_cast<size_t>(p.cell)];
        if (slot >= 0) {
            error = "pins.csv line " + std::to_string(p.line) + ": the place of id " + std::to_string(p.id) +
                    " lies in the province of line " + std::to_string(m_pins[static_cast<size_t>(slot)].line) +
                    " (id " + std::to_string(m_pins[static_cast<size_t>(slot)].id) + ")";
            return false;
        }
        slot = static_cast<int>(k);
    }
    return true;
}

void GlobeBuilder::CutGroup(const std::vector<int>& cells, int k, const std::vector<int>& pinCells,
                            const std::vector<double>& weights, std::vector<int>& part)
{
    // `weights` runs parallel to `cells`, and `part` gets a number 0..k-1 for each cell. Parts
    // holding a pin come first, in the order of `pinCells`. The pins must be among the cells and k
    // no less than their number, which the callers see to.
    const size_t n = cells.size();
    part.assign(n, 0);
    if (k <= 1 || n == 0)
        return;
    std::vector<double> ce(n), cl(n), cc(n);
    for (size_t i = 0; i < n; ++i) {
        ce[i] = CellEast(CellX(cells[i]));
        cl[i] = CellLatitude(CellY(cells[i]));
        cc[i] = m_cos[static_cast<size_t>(CellY(cells[i]))];
    }
    std::vector<double> se, sl;
    std::vector<bool> fixedSeed;
    std::vector<int> pinAt;  // index in cells of each fixed seed
    for (int pc : pinCells) {
        const size_t i = static_cast<size_t>(std::find(cells.begin(), cells.end(), pc) - cells.begin());
        se.push_back(ce[i]);
        sl.push_back(cl[i]);
        fixedSeed.push_back(true);
        pinAt.push_back(static_cast<int>(i));
    }
    // Reads the seeds by reference, so it follows them as they are added and moved, and
    // NearestOnLattice can use it unchanged later.
    auto d2 = [&](size_t i, size_t s) {
        const double de = (ce[i] - se[s]) * cc[i], dl = cl[i] - sl[s];
        return de * de + dl * dl;
    };
    // The seeds settle on every third cell each way (the cut of a large sea
    // would cost too much otherwise); all cells then go to the nearest.
    std::vector<size_t> sample;
    // From 3000 cells on, about one in nine takes part in placing the seeds. The cells of the pins
    // are added after it, so a pin off the lattice still counts.
    for (size_t i = 0; i < n; ++i)
        if (n < 3000 || (CellX(cells[i]) % 3 == 0 && CellY(cells[i]) % 3 == 0))
            sample.push_back(i);
    for (size_t i : pinAt)
        sample.push_back(i);
    // A pin may lie on the lattice already. Without removing the repeat its cell would weigh twice
    // when the seeds move.
    std::sort(sample.begin(), sample.end());
    sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
    std::vector<double> nearest(n, 1e30);
    if (se.empty()) {
        // The first seed: the cell nearest the group's weighted middle.
        double we = 0, wl = 0, w = 0;
        for (size_t i : sample) {
            we += ce[i] * weights[i];
            wl += cl[i] * weights[i];
            w += weights[i];
        }
        we /= w;
        wl /= w;
        // The seed is put on a cell of the group and not on the mean itself, which may lie outside
        // it, as with a coast that bends round a bay.
        size_t best = sample.front();
        double bestD = 1e30;
        for (size_t i : sample) {
            const double de = (ce[i] - we) * cc[i], dl = cl[i] - wl, d = de * de + dl * dl;
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        se.push_back(ce[best]);
        sl.push_back(cl[best]);
        fixedSeed.push_back(false);
    }
    for (size_t s = 0; s < se.size(); ++s)
        for (size_t i : sample)
            nearest[i] = std::min(nearest[i], d2(i, s));
    // The others farthest from the seeds so far.
    while (static_cast<int>(se.size()) < k) {
        size_t best = sample.front();
        for (size_t i : sample)
            if (nearest[i] > nearest[best])
                best = i;
        se.push_back(ce[best]);
        sl.push_back(cl[best]);
        fixedSeed.push_back(false);
        const size_t s = se.size() - 1;
        for (size_t i : sample)
            nearest[i] = std::min(nearest[i], d2(i, s));
    }
    auto assignOne = [&](size_t i) {
        // In a tie the lower seed wins, as in NearestOnLattice. Where two seeds share a place the
        // later one therefore gets no cells, which the repair further down deals with.
        int best = 0;
        double bestD = d2(i, 0);
        for (size_t s = 1; s < se.size(); ++s) {
            const double d = d2(i, s);
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(s);
            }
        }
        part[i] = best;
    };
    std::vector<double> sumE(se.size()), sumL(se.size()), sumW(se.size());
    // Each round gives the sample cells to their nearest seed and then moves the seeds to the
    // weighted middle of what they got. Cells at 0, 1 and 4 degrees with weights 1, 1 and 2 put
    // the seed at 9 / 4 = 2.25, so seeds drift to where the weight is and parts there become
    // smaller.
    for (int round = 0; round < kLloydRounds; ++round) {
        for (size_t i : sample)
            assignOne(i);
        std::fill(sumE.begin(), sumE.end(), 0.0);
        std::fill(sumL.begin(), sumL.end(), 0.0);
        std::fill(sumW.begin(), sumW.end(), 0.0);
        for (size_t i : sample) {
            const size_t s = static_cast<size_t>(part[i]);
            sumE[s] += ce[i] * weights[i];
            sumL[s] += cl[i] * weights[i];
            sumW[s] += weights[i];
        }
        // A pinned seed stays on its pin, which is then at distance 0 from its own seed and stays
        // in its own part. A seed that got no weight keeps its place, which also avoids dividing
        // by zero.
        for (size_t s = 0; s < se.size(); ++s)
            if (!fixedSeed[s] && sumW[s] > 0) {
                se[s] = sumE[s] / sumW[s];
                sl[s] = sumL[s] / sumW[s];
            }
    }
    // Up to here `part` was set for the sample alone; this settles the whole group with the final
    // seeds.
    NearestOnLattice(cells, se.size(), m_slot, d2, part);
    // A part left without cells moves to the cell farthest from its seed.
    for (int tries = 0; tries < k; ++tries) {
        std::vector<int> count(se.size(), 0);
        for (size_t i = 0; i < n; ++i)
            ++count[static_cast<size_t>(part[i])];
        const auto empty = std::find(count.begin(), count.end(), 0);
        if (empty == count.end())
            break;
        size_t far = 0;
        double farD = -1;
        for (size_t i = 0; i < n; ++i) {
            const double d = d2(i, static_cast<size_t>(part[i]));
            // The new seed takes a cell from a part that has more than one, so it does not simply
            // shift the gap, and not a pin's cell, which has to stay in its own part.
            if (count[static_cast<size_t>(part[i])] > 1 && m_pinOfCell[static_cast<size_t>(cells[i])] < 0 && d > farD) {
                farD = d;
                far = i;
            }
        }
        const size_t s = static_cast<size_t>(empty - count.begin());
        se[s] = ce[far];
        sl[s] = cl[far];
        fixedSeed[s] = true;
        // The cells about the new seed may now be nearer to it than to their old one, so the whole
        // group is assigned again, this time exactly.
        for (size_t i = 0; i < n; ++i)
            assignOne(i);
    }
    // Each part keeps one piece: the one holding its pin, else its largest;
    // its other pieces join the part they touch most, when they touch one.
    std::vector<int>& slot = m_slot;
    // `slot` is filled once more, since NearestOnLattice may have cleared it. A cell outside the
    // group has -1, which keeps the search for pieces inside the group.
    for (size_t i = 0; i < n; ++i)
        slot[static_cast<size_t>(cells[i])] = static_cast<int>(i);
    std::vector<bool> seen(n, false);
    std::vector<int> queue;
    std::vector<std::vector<std::vector<int>>> piecesOf(se.size());
    for (size_t i = 0; i < n; ++i) {
        if (seen[i])
            continue;
        // Nearest-seed parts can be broken up by water or by a neighbour's land. This collects the
        // pieces that hang together by their sides, as indices into `cells`.
        const int s = part[i];
        queue.assign(1, static_cast<int>(i));
        seen[i] = true;
        for (size_t q = 0; q < queue.size(); ++q)
            ForSides(cells[static_cast<size_t>(queue[q])], false, [&](int c) {
                const int j = slot[static_cast<size_t>(c)];
                if (j >= 0 && part[static_cast<size_t>(j)] == s && !seen[static_cast<size_t>(j)]) {
                    seen[static_cast<size_t>(j)] = true;
                    queue.push_back(j);
                }
            });
        piecesOf[static_cast<size_t>(s)].push_back(queue);
    }
    for (int s = 0; s < static_cast<int>(se.size()); ++s) {
        const std::vector<std::vector<int>>& pieces = piecesOf[static_cast<size_t>(s)];
        if (pieces.size() <= 1)
            continue;
        size_t keep = 0;
        double keepW = -1;
        for (size_t p = 0; p < pieces.size(); ++p) {
            double w = 0;
            bool pinned = false;
            for (int i : pieces[p]) {
                w += weights[static_cast<size_t>(i)];
                pinned |= static_cast<size_t>(s) < pinAt.size() && i == pinAt[static_cast<size_t>(s)];
            }
            // Outweighs a piece of any real size, so the piece with the pin is kept even when it
            // is the smallest. Parts beyond the pinned ones have no pin and keep their heaviest
            // piece.
            if (pinned)
                w = 1e30;
            if (w > keepW) {
                keepW = w;
                keep = p;
            }
        }
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (p == keep)
                continue;
            // Counts the shared sides with each other part. Cells outside the group do not count,
            // so an area or a sea region does not lose cells to another here.
            std::map<int, int> touches;
            for (int i : pieces[p])
                ForSides(cells[static_cast<size_t>(i)], false, [&](int c) {
                    const int j = slot[static_cast<size_t>(c)];
                    if (j >= 0 && part[static_cast<size_t>(j)] != s)
                        ++touches[part[static_cast<size_t>(j)]];
                });
            // A piece with no neighbour in the group is an island and stays with its part. Such a
            // province has several pieces, and FillProvinces gives each of them a fill seed.
            if (touches.empty())
                continue;
            int to = touches.begin()->first, most = touches.begin()->second;
            // The map runs through the parts in rising order and just a larger count replaces the
            // first, so a tie goes to the lowest part.
            for (const auto& [q, count] : touches)
                if (count > most) {
                    most = count;
                    to = q;
                }
            // Takes effect at once: pieces handled later see the cells under their new part when
            // they count their touches.
            for (int i : pieces[p])
                part[static_cast<size_t>(i)] = to;
        }
    }
    for (int c : cells)
        slot[static_cast<size_t>(c)] = -1;
}

namespace {
// The Nile's valley and delta, where Egypt's people lived inside the Sahara.
const Box kNile[] = {
    {29.8, 31.6, 29.5, 32.6},  // the delta
    {22.0, 29.8, 30.5, 33.0},  // the valley up to Nubia
};

// A cell's weight: its real size on the globe, less where few lived inside
// an area: the great deserts (not the Nile), the high ranges of Tibet, the
// Amazon's forest and the far north.
double CellWeight(int cell, float cosine)
{
    // One factor at most applies. At 60 N a cell weighs 0.5; in the Sahara at 25 N it weighs 0.906
    // * 0.08 = 0.07. The Nile is asked first because its two boxes lie inside the Sahara's. A
    // lower weight makes for larger provinces.
    const double lat = CellLatitude(CellY(cell)), lon = EastToLongitude(CellEast(CellX(cell)));
    double w = static_cast<double>(cosine);
    if (In(kNile[0], lat, lon) || In(kNile[1], lat, lon))
        return w;
    // By position in kDeserts: the Sahara, Arabia, Taklamakan and Gobi, and the Australian
    // interior. The line below it takes Himalaya and Tibet and the Amazon the same way.
    if (In(kDeserts[0], lat, lon) || In(kDeserts[1], lat, lon) || In(kDeserts[4], lat, lon) || In(kDeserts[7], lat, lon))
        w *= 0.08;
    else if (In(kMountains[3], lat, lon) || In(kJungles[0], lat, lon))
        w *= 0.35;
    else if (lat > 62)
        w *= 0.3;
    return w;
}

// Splits `total` provinces among the areas by their shares (largest
// remainder), each between its least and its most; ties go to the lower id.
std::vector<int> Apportion(const std::vector<double>& share, const std::vector<int>& least, const std::vector<int>& most,
                           int total)
{
    const size_t n = share.size();
    double sum = 0;
    for (double s : share)
        sum += s;
    std::vector<double> quota(n, 0.0);
    std::vector<int> k(n, 0);
    int given = 0;
    for (size_t a = 0; a < n; ++a) {
        if (most[a] == 0)
            continue;
        // The exact share before rounding. It is kept beside the whole number so that the loop
        // below can see who was rounded down or pushed by a bound the furthest.
        quota[a] = sum > 0 ? total * share[a] / sum : 0.0;
        k[a] = std::clamp(static_cast<int>(std::floor(quota[a])), least[a], most[a]);
        given += k[a];
    }
    // Three equal shares of 10 have a quota of 3.33 and start with 3 each; the one left over goes
    // to the first: 4, 3, 3. If the third must have at least 5, the start is 3, 3, 5 = 11, and one
    // is taken from the first: 2, 3, 5.
    while (given != total) {
        size_t pick = n;
        for (size_t a = 0; a < n; ++a) {
            if (given < total ? k[a] >= most[a] : k[a] <= least[a])
                continue;
            const double left = quota[a] - k[a];
            if (pick == n || (given < total ? left > quota[pick] - k[pick] : left < quota[pick] - k[pick]))
                pick = a;
        }
        // The areas are all at their bounds, so the total cannot be met. The counts go back as
        // they are, and MakeSeas works from the number really made.
        if (pick == n)
            break;
        k[pick] += given < total ? 1 : -1;
        given += given < total ? 1 : -1;
    }
    return k;
}
}  // namespace

// The land's provinces go to the areas by their land size times their
// density (data/geo/density.csv: how many people lived there and how many
// states shared them), so that the old world's crowded lands are cut fine
// and the empty ones coarse; inside an area the cut follows CellWeight.
void GlobeBuilder::MakeLand()
{
    // The cells are collected in rising order, and they stay so in each province. AssignIds uses
    // the first cell of a province as its last tie-break.
    std::vector<std::vector<int>> cellsOf(150);
    std::vector<double> shareOf(150, 0.0);
    for (int cell = 0; cell < kCells; ++cell)
        if (m_kind[static_cast<size_t>(cell)] == LandCell) {
            const int a = m_group[static_cast<size_t>(cell)];
            cellsOf[static_cast<size_t>(a)].push_back(cell);
            shareOf[static_cast<size_t>(a)] +=
                CellWeight(cell, m_cos[static_cast<size_t>(CellY(cell))]) * m_areas[static_cast<size_t>(a)].density;
        }
    std::vector<std::vector<int>> pinsOf(150);
    std::vector<int> least(150, 0), most(150, 0);
    for (int a = 1; a <= 147; ++a) {
        const auto& cells = cellsOf[static_cast<size_t>(a)];
        for (int c : cells)
            if (m_pinOfCell[static_cast<size_t>(c)] >= 0)
                pinsOf[static_cast<size_t>(a)].push_back(c);
        most[static_cast<size_t>(a)] = static_cast<int>(cells.size());
        // Each area with land gets a province, and one for each pinned cell if those are more, but
        // not more than it has cells. This is what makes sure CutGroup gets a k that covers its
        // pins.
        least[static_cast<size_t>(a)] =
            std::min(most[static_cast<size_t>(a)], std::max(1, static_cast<int>(pinsOf[static_cast<size_t>(a)].size())));
    }
    const std::vector<int> count = Apportion(shareOf, least, most, kLandProvinces);
    for (int a = 1; a <= 147; ++a) {
        const auto& cells = cellsOf[static_cast<size_t>(a)];
        if (cells.empty())
            continue;
        const int k = count[static_cast<size_t>(a)];
        std::vector<double> weights(cells.size());
        for (size_t i = 0; i < cells.size(); ++i)
            weights[i] = CellWeight(cells[i], m_cos[static_cast<size_t>(CellY(cells[i]))]);
        std::vector<int> part;
        CutGroup(cells, k, pinsOf[static_cast<size_t>(a)], weights, part);
        // The parts are numbered from 0 within the area, so the province of part s stands at first
        // + s in m_list, and m_made stores that position. It stays valid because m_list is only
        // ever appended to.
        const size_t first = m_list.size();
        for (int s = 0; s < k; ++s) {
            Made m;
            m.kind = Made::LandKind;
            m.group = a;
            m_list.push_back(std::move(m));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            m_list[first + static_cast<size_t>(part[i])].cells.push_back(cells[i]);
            m_made[static_cast<size_t>(cells[i])] = static_cast<int>(first) + part[i];
        }
    }
}

void GlobeBuilder::MakeLakes()
{
    // Measures the average land province by real size, without density or CellWeight, so MakeLand
    // has to have run before.
    double landWeight = 0;
    int landCount = 0;
    for (const Made& m : m_list)
        if (m.kind == Made::LandKind) {
            ++landCount;
            for (int c : m.cells)
                landWeight += m_cos[static_cast<size_t>(CellY(c))];
        }
    std::vector<std::vector<int>> cellsOf(static_cast<size_t>(m_lakes));
    for (int cell = 0; cell < kCells; ++cell)
        if (m_kind[static_cast<size_t>(cell)] == LakeCell)
            cellsOf[static_cast<size_t>(m_group[static_cast<size_t>(cell)])].push_back(cell);
    for (const auto& cells : cellsOf) {
        std::vector<int> pins;
        std::vector<double> weights(cells.size());
        double w = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            weights[i] = m_cos[static_cast<size_t>(CellY(cells[i]))];
            w += weights[i];
            if (m_pinOfCell[static_cast<size_t>(cells[i])] >= 0)
                pins.push_back(cells[i]);
        }
        // A lake is cut into about as many provinces as land of its size would be on average. If
        // 1500 land provinces weigh 60,000, one weighs 40, and a lake of 100 gives 2.5, rounded to
        // 3. It gets at least one, and one per pin.
        const int k = std::max({1, static_cast<int>(std::lround(landCount * w / landWeight)), static_cast<int>(pins.size())});
        std::vector<int> part;
        CutGroup(cells, k, pins, weights, part);
        const size_t first = m_list.size();
        for (int s = 0; s < k; ++s) {
            Made m;
            m.kind = Made::LakeKind;
            m.group = kAreaLake;
            m_list.push_back(std::move(m));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            m_list[first + static_cast<size_t>(part[i])].cells.push_back(cells[i]);
            m_made[static_cast<size_t>(cells[i])] = static_cast<int>(first) + part[i];
        }
    }
}

void GlobeBuilder::MakeStrips()
{
    // Where a river marked for a strip runs along a north-south border of
    // two land provinces for kLength cells, the west bank's last column there
    // becomes the strip, whose banks then meet across it.
    constexpr int kLength = 8;
    // Marks the cells about strips already made, so that the strip of another river does not touch
    // them and read one strip as the bank of the next.
    std::vector<bool> nearStrip(kCells, false);
    auto landMade = [&](int cell) {
        // Answers -1 for the ocean, lakes and strips already made, so both sides of a candidate
        // are ordinary land provinces.
        const int m = m_made[static_cast<size_t>(cell)];
        return m >= 0 && m_list[static_cast<size_t>(m)].kind == Made::LandKind ? m : -1;
    };
    for (const RiverCourse& river : kRivers) {
        if (!river.strip)
            continue;
        int bestCell = -1;
        double bestD = 1e30;
        for (size_t k = 0; k + 1 < river.course.size(); ++k) {
            // Samples eleven places along each stretch and looks 12 cells round each. The nearest
            // fit over the whole course is kept, so a river gets one strip or, if no border fits,
            // none.
            for (int t = 0; t <= 10; ++t) {
                const double lat = river.course[k].first + (river.course[k + 1].first - river.course[k].first) * t / 10.0;
                const double lon = river.course[k].second + (river.course[k + 1].second - river.course[k].second) * t / 10.0;
                int at = 0;
                if (!CellOf(lat, lon, at))
                    continue;
                const int ax = CellX(at), ay = CellY(at);
                for (int dy = -12; dy <= 12; ++dy)
                    for (int dx = -12; dx <= 12; ++dx) {
                        const int x = ax + dx, y = ay + dy;
                        // Leaves room for the column on either side and for the full length
                        // downwards, so the checks below stay inside the raster.
                        if (x < 1 || x + 2 >= kCW || y < 1 || y + kLength + 1 >= kCH)
                            continue;
                        const int top = Index(x, y);
                        const int a = landMade(top), b = landMade(top + 1);
                        if (a < 0 || b < 0 || a == b)
                            continue;
                        bool ok = true;
                        for (int r = 0; r < kLength && ok; ++r) {
                            const int c = Index(x, y + r);
                            // The column one further west has to be the west bank's too: it
                            // remains as bank when the strip is taken out. A pinned cell is
                            // refused, because its id would pass from the land province to the
                            // strip.
                            ok = landMade(c) == a && landMade(c - 1) == a && landMade(c + 1) == b &&
                                 m_pinOfCell[static_cast<size_t>(c)] < 0 && !nearStrip[static_cast<size_t>(c)];
                        }
                        if (!ok)
                            continue;
                        const double d = dx * dx + dy * dy;
                        if (d < bestD) {
                            bestD = d;
                            bestCell = top;
                        }
                    }
            }
        }
        if (bestCell < 0)
            continue;
        Made strip;
        strip.kind = Made::StripKind;
        strip.riverName = river.name;
        const int a = m_made[static_cast<size_t>(bestCell)];
        strip.group = m_list[static_cast<size_t>(a)].group;
        // The place the strip will have in m_list. It is written to m_made before the strip is
        // appended at the end of the loop, so nothing else may be added to the list in between.
        const int index = static_cast<int>(m_list.size());
        for (int r = 0; r < kLength; ++r) {
            const int c = bestCell + r * kCW;
            strip.cells.push_back(c);
            m_made[static_cast<size_t>(c)] = index;
            // erase keeps the order of the remaining cells, so the first cell of the bank is still
            // its lowest. The bank cannot run empty, as it keeps the column beside the strip.
            auto& bank = m_list[static_cast<size_t>(a)].cells;
            bank.erase(std::find(bank.begin(), bank.end(), c));
        }
        for (int r = -3; r < kLength + 3; ++r)
            for (int dx = -3; dx <= 3; ++dx) {
                const int y = CellY(bestCell) + r, x = CellX(bestCell) + dx;
                if (y >= 0 && y < kCH && x >= 0 && x < kCW)
                    nearStrip[static_cast<size_t>(Index(x, y))] = true;
            }
        m_list.push_back(std::move(strip));
    }
}

void GlobeBuilder::MakeSeas()
{
    // The sea takes the ids that land, lakes and strips have left over, which is why this step has
    // to be the last of the four that fill m_list.
    const int zones = kProvinces - static_cast<int>(m_list.size());
    // Coasts weigh more than the open ocean: their zones are smaller.
    std::vector<int> fromLand(kCells, -1);
    std::vector<int> queue;
    for (int cell = 0; cell < kCells; ++cell)
        if (m_kind[static_cast<size_t>(cell)] != Ocean) {
            fromLand[static_cast<size_t>(cell)] = 0;
            queue.push_back(cell);
        }
    for (size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        // The spread stops ten steps from the shore. Cells beyond keep -1, and weightOf reads that
        // as open ocean.
        if (fromLand[static_cast<size_t>(c)] >= 10)
            continue;
        ForSides(c, true, [&](int n) {
            if (fromLand[static_cast<size_t>(n)] < 0) {
                fromLand[static_cast<size_t>(n)] = fromLand[static_cast<size_t>(c)] + 1;
                queue.push_back(n);
            }
        });
    }
    auto weightOf = [&](int cell) {
        // Within ten steps of land a cell weighs four times its size. A region along a coast thus
        // gets more zones, and inside a region CutGroup draws its seeds towards the shore.
        const double c = m_cos[static_cast<size_t>(CellY(cell))];
        return fromLand[static_cast<size_t>(cell)] >= 0 ? 4.0 * c : c;
    };
    std::vector<std::vector<int>> cellsOf(61);
    std::vector<double> regionWeight(61, 0.0);
    double total = 0;
    for (int cell = 0; cell < kCells; ++cell)
        if (m_kind[static_cast<size_t>(cell)] == Ocean) {
            const int r = m_group[static_cast<size_t>(cell)];
            cellsOf[static_cast<size_t>(r)].push_back(cell);
            regionWeight[static_cast<size_t>(r)] += weightOf(cell);
            total += weightOf(cell);
        }
    // Zones per region by weight, at least one and one per pin; the largest
    // remainders take what is left.
    std::vector<int> k(61, 0), pins(61, 0);
    std::vector<std::pair<double, int>> remainders;
    int given = 0;
    for (int r = kFirstSeaRegion; r <= kLastSeaRegion; ++r) {
        for (int c : cellsOf[static_cast<size_t>(r)])
            pins[static_cast<size_t>(r)] += m_pinOfCell[static_cast<size_t>(c)] >= 0;
        // A share of 7.8 gives 7 zones, with 0.8 as remainder; a share of 0.4 still gives one; a
        // share of 3.2 with 5 pins gives 5.
        const double share = zones * regionWeight[static_cast<size_t>(r)] / total;
        k[static_cast<size_t>(r)] = std::max({1, static_cast<int>(share), pins[static_cast<size_t>(r)]});
        given += k[static_cast<size_t>(r)];
        // Stored negative, so that the plain rising sort puts the largest remainder first and,
        // among equals, the lower region.
        remainders.push_back({-(share - std::floor(share)), r});
    }
    std::sort(remainders.begin(), remainders.end());
    // Hands out the missing zones in order of remainder and starts again at the top if more are
    // missing than there are regions.
    for (size_t i = 0; given < zones; i = (i + 1) % remainders.size()) {
        ++k[static_cast<size_t>(remainders[i].second)];
        ++given;
    }
    // Too many zones come from the least of one and from pins. They are taken back from the
    // smallest remainder upwards, from regions above their least. If there are none left to take,
    // the guard ends the loop and AssignIds reports the wrong total.
    for (size_t i = remainders.size(), guard = 0; given > zones && guard < 100000; ++guard) {
        i = (i + remainders.size() - 1) % remainders.size();
        const int r = remainders[i].second;
        if (k[static_cast<size_t>(r)] > std::max(1, pins[static_cast<size_t>(r)])) {
            --k[static_cast<size_t>(r)];
            --given;
        }
    }
    for (int r = kFirstSeaRegion; r <= kLastSeaRegion; ++r) {
        const auto& cells = cellsOf[static_cast<size_t>(r)];
        std::vector<int> pinCells;
        std::vector<double> weights(cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            weights[i] = weightOf(cells[i]);
            if (m_pinOfCell[static_cast<size_t>(cells[i])] >= 0)
                pinCells.push_back(cells[i]);
        }
        std::vector<int> part;
        CutGroup(cells, k[static_cast<size_t>(r)], pinCells, weights, part);
        const size_t first = m_list.size();
        for (int s = 0; s < k[static_cast<size_t>(r)]; ++s) {
            Made m;
            m.kind = Made::SeaKind;
            m.group = r;
            m_list.push_back(std::move(m));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            m_list[first + static_cast<size_t>(part[i])].cells.push_back(cells[i]);
            m_made[static_cast<size_t>(cells[i])] = static_cast<int>(first) + part[i];
        }
    }
}

bool GlobeBuilder::AssignIds(std::string& error)
{
    // The ids 1..kProvinces have to be used exactly once each, so the count is checked before ids
    // are given. The loop that numbers the rest depends on it.
    if (m_list.size() != static_cast<size_t>(kProvinces)) {
        error = "the globe makes " + std::to_string(m_list.size()) + " provinces, not " + std::to_string(kProvinces) +
                " (land, lakes and river strips leave too few sea zones)";
        return false;
    }
    for (Made& m : m_list) {
        if (m.cells.empty()) {
            error = "a province of " + std::string(m.kind == Made::SeaKind ? kRegionNames[m.group] : kAreaNames[m.group]) +
                    " has no cells";
            return false;
        }
        double e = 0, l = 0, w = 0;
        for (int c : m.cells) {
            // The middle is weighted by the real size of the cells, which draws it towards the
            // equator a little. It can lie outside a bent or scattered province; it serves for
            // sorting, terrain and climate, while the city gets a cell of its own in
            // FillProvinces.
            const double cw = m_cos[static_cast<size_t>(CellY(c))];
            e += CellEast(CellX(c)) * cw;
            l += CellLatitude(CellY(c)) * cw;
            w += cw;
        }
        m.east = e / w;
        m.latitude = l / w;
    }
    std::vector<bool> used(kProvinces + 1, false);
    for (size_t k = 0; k < m_pins.size(); ++k) {
        const Pin& p = m_pins[k];
        const int made = m_made[static_cast<size_t>(p.cell)];
        Made& m = m_list[static_cast<size_t>(made)];
        // PlacePins compared cells; this compares the finished provinces, which cannot carry two
        // ids.
        if (m.pin >= 0) {
            error = "pins.csv line " + std::to_string(p.line) + ": the place of id " + std::to_string(p.id) +
                    " lies in the province of line " + std::to_string(m_pins[static_cast<size_t>(m.pin)].line) +
                    " (id " + std::to_string(m_pins[static_cast<size_t>(m.pin)].id) + ")";
            return false;
        }
        m.pin = static_cast<int>(k);
        m.id = p.id;
        used[static_cast<size_t>(p.id)] = true;
    }
    std::vector<int> order;
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].id == 0)
            order.push_back(static_cast<int>(i));
    // West to east within each area, lake group or region. No two provinces share a first cell, so
    // the last test leaves no ties, and std::sort, which does not keep the order of equals, gives
    // the same result everywhere.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const Made& p = m_list[static_cast<size_t>(a)];
        const Made& q = m_list[static_cast<size_t>(b)];
        if (p.kind != q.kind)
            return p.kind < q.kind;
        if (p.group != q.group)
            return p.group < q.group;
        if (p.east != q.east)
            return p.east < q.east;
        return p.cells.front() < q.cells.front();
    });
    int next = 1;
    for (int i : order) {
        // With 1 and 3 taken by pins, the unpinned provinces get 2, 4, 5 and so on. The search
        // cannot run past the end, because there are as many free ids as unnumbered provinces.
        while (used[static_cast<size_t>(next)])
            ++next;
        m_list[static_cast<size_t>(i)].id = next;
        used[static_cast<size_t>(next)] = true;
    }
    return true;
}

void GlobeBuilder::FillProvinces()
{
    // One entry more than there are provinces, so that an id is its own index. Entry 0 stands for
    // no province.
    m_world.m_provinces.assign(kProvinces + 1, Province{});
    m_world.m_owner.assign(kCells, 0);
    // The owners of the whole raster are written before the next loop starts, because finding a
    // province's edge means reading the ids of its neighbours.
    for (const Made& m : m_list)
        for (int c : m.cells)
            m_world.m_owner[static_cast<size_t>(c)] = static_cast<uint16_t>(m.id);
    std::vector<int> piece(kCells, -1), depth(kCells, -1), queue;
    for (const Made& m : m_list) {
        Province& p = m_world.m_provinces[static_cast<size_t>(m.id)];
        p.id = m.id;
        p.latitude = m.latitude;
        p.longitude = EastToLongitude(m.east);
        switch (m.kind) {
        case Made::LandKind:
            p.area = m.group;
            p.region = m_areas[static_cast<size_t>(m.group)].region;
            p.continent = m_areas[static_cast<size_t>(m.group)].continent;
            // One terrain for the whole province, judged at its middle. ClimateOf, GoodsOf, the
            // neighbour count and IsLand build on it, so it has to be set before those steps.
            p.terrain = TerrainOf(p.latitude, p.longitude, m.east);
            break;
        case Made::LakeKind:
            p.terrain = Sea;
            p.lake = true;
            p.area = kAreaLake;
            p.region = kRegionLake;
            break;
        case Made::StripKind:
            // A strip gets a continent but keeps the default area and region. Its name is the bare
            // river name for now; Names adds the rest.
            p.terrain = River;
            p.continent = m_areas[static_cast<size_t>(m.group)].continent;
            p.name = m.riverName;
            break;
        case Made::SeaKind:
            p.terrain = Sea;
            p.area = 148;
            p.region = m.group;
            break;
        }
        // Starts with the box inside out, so the first cell sets all four sides. The sides are the
        // outermost pixels themselves: a province one cell wide at column 3 runs from 3 * kCell to
        // 4 * kCell - 1.
        p.left = kMapWidth;
        p.top = kMapHeight;
        p.right = p.bottom = -1;
        for (int c : m.cells) {
            p.left = std::min(p.left, CellX(c) * kCell);
            p.right = std::max(p.right, CellX(c) * kCell + kCell - 1);
            p.top = std::min(p.top, CellY(c) * kCell);
            p.bottom = std::max(p.bottom, CellY(c) * kCell + kCell - 1);
        }
        // Its pieces, each with a fill seed; the deepest cell of the largest
        // piece holds the first seed and the city.
        std::vector<std::vector<int>> pieces;
        // `piece` and `depth` are not cleared between provinces. The searches stay on cells with
        // this owner, and a cell has one owner, so the old values are not read.
        for (int c : m.cells) {
            if (piece[static_cast<size_t>(c)] >= 0)
                continue;
            queue.assign(1, c);
            piece[static_cast<size_t>(c)] = static_cast<int>(pieces.size());
            for (size_t q = 0; q < queue.size(); ++q)
                ForSides(queue[q], false, [&](int n) {
                    if (m_world.m_owner[static_cast<size_t>(n)] == m.id && piece[static_cast<size_t>(n)] < 0) {
                        piece[static_cast<size_t>(n)] = piece[static_cast<size_t>(c)];
                        queue.push_back(n);
                    }
                });
            pieces.push_back(queue);
        }
        size_t largest = 0;
        for (size_t k = 1; k < pieces.size(); ++k)
            if (pieces[k].size() > pieces[largest].size())
                largest = k;
        // Depth: steps from the piece's edge.
        const auto& main = pieces[largest];
        queue.clear();
        for (int c : main) {
            bool edge = false;
            ForSides(c, false, [&](int n) { edge |= m_world.m_owner[static_cast<size_t>(n)] != m.id; });
            // Cells on the rim of the map count as edge too. ForSides makes no call for a side
            // that does not exist, so the test above would miss them.
            if (edge || CellX(c) == 0 || CellX(c) == kCW - 1 || CellY(c) == 0 || CellY(c) == kCH - 1) {
                depth[static_cast<size_t>(c)] = 0;
                queue.push_back(c);
            }
        }
        for (size_t q = 0; q < queue.size(); ++q)
            ForSides(queue[q], false, [&](int n) {
                if (m_world.m_owner[static_cast<size_t>(n)] == m.id && depth[static_cast<size_t>(n)] < 0) {
                    depth[static_cast<size_t>(n)] = depth[static_cast<size_t>(queue[q])] + 1;
                    queue.push_back(n);
                }
            });
        // The cell with the most steps to the edge, the lowest number in a tie. That puts the city
        // and the first fill seed well inside the province, away from its borders.
        int deep = main.front();
        for (int c : main)
            if (depth[static_cast<size_t>(c)] > depth[static_cast<size_t>(deep)] ||
                (depth[static_cast<size_t>(c)] == depth[static_cast<size_t>(deep)] && c < deep))
                deep = c;
        // A pixel beside the middle of the cell. The last row and column of a cell are where its
        // border pixels lie, and this keeps clear of them.
        p.seedX = p.cityX = CellX(deep) * kCell + kCell / 2 - 1;
        p.seedY = p.cityY = CellY(deep) * kCell + kCell / 2 - 1;
        // A fill started from one seed cannot cross water, so each further piece brings its own,
        // in its first cell. CheckShapes fills from the same seeds.
        for (size_t k = 0; k < pieces.size(); ++k)
            if (k != largest)
                p.moreSeeds.push_back({CellX(pieces[k].front()) * kCell + kCell / 2 - 1,
                                       CellY(pieces[k].front()) * kCell + kCell / 2 - 1});
    }
    m_world.m_provinces[0].name = "Nowhere";
}

namespace {

// The map tool's count of contacts (CProvince::BuildAdjacencyTable) over a
// picture of ids (`idAt`, 0 on borders and off the map): probes two pixels
// either side of every border pixel that `forBorders` gives `at`, a strip's
// banks seen across it, more than 8 contacts to count. `seen(x, y, a, b)`
// hears every contact at its border pixel. Answers each province's list.
template <class IdAt, class ForBorders, class Seen>
std::vector<std::vector<Neighbour>> CountNeighbours(const std::vector<Province>& provinces, IdAt idAt,
                                                    ForBorders forBorders, Seen seen)
{
    auto terrainOf = [&](int id) {
        const Province& p = provinces[static_cast<size_t>(id)];
        return p.lake ? 5 : p.terrain;
    };
    struct Count {
        int other;
        int contacts, rivers;
    };
    // counts[a] lists the provinces met from a. The lists are short, so a plain search does, and
    // the last hit is remembered; its index stays right because entries are appended and not
    // moved.
    std::vector<std::vector<Count>> counts(kProvinces + 1);
    std::vector<int> lastOther(kProvinces + 1, -1), lastAt(kProvinces + 1, 0);  // most probes repeat the last pair
    int px = 0, py = 0;
    auto count = [&](int a, int b, bool river) {
        seen(px, py, a, b);
        std::vector<Count>& list = counts[static_cast<size_t>(a)];
        size_t at = static_cast<size_t>(lastAt[static_cast<size_t>(a)]);
        if (lastOther[static_cast<size_t>(a)] != b) {
            at = 0;
            while (at < list.size() && list[at].other != b)
                ++at;
            if (at == list.size())
                list.push_back(Count{b, 0, 0});
            lastOther[static_cast<size_t>(a)] = b;
            lastAt[static_cast<size_t>(a)] = static_cast<int>(at);
        }
        ++list[at].contacts;
        list[at].rivers += river;
    };
    auto probe = [&](int a, int b, int fx, int fy, int gx, int gy) {
        // Seen from a bank, the strip itself is counted one way. The probe then looks 16 pixels
        // on, past the strip, and if no land lies there, at a second point off to the side. The
        // bank found there and `a` count each other as met across a river.
        if (terrainOf(b) == River) {
            count(a, b, false);
            int l = idAt(fx, fy);
            if (terrainOf(l) > Marsh)
                l = idAt(gx, gy);
            if (terrainOf(l) <= Marsh) {
                count(a, l, true);
                count(l, a, true);
            }
        } else {
            count(a, b, false);
            count(b, a, false);
        }
    };
    auto at = [&](int x, int y) {
        // Kept for `seen`, which is told at which border pixel a contact was made.
        px = x;
        py = y;
        probe(idAt(x - 2, y), idAt(x + 2, y), x + 16, y, x + 12, y - 12);
        probe(idAt(x, y - 2), idAt(x, y + 2), x, y + 16, x + 12, y + 12);
    };
    forBorders(at);
    // The same counts turned round: towards[b] lists who met b. Lists are filled in rising order
    // of a, and the sorts below make the order of neighbours independent of the order of the
    // probes.
    std::vector<std::vector<Count>> towards(kProvinces + 1);
    for (int a = 0; a <= kProvinces; ++a)
        for (const Count& c : counts[static_cast<size_t>(a)])
            towards[static_cast<size_t>(c.other)].push_back(Count{a, c.contacts, c.rivers});
    auto byId = [](const Count& p, const Count& q) { return p.other < q.other; };
    std::vector<std::vector<Neighbour>> lists(kProvinces + 1);
    for (int i = 1; i <= kProvinces; ++i) {
        std::vector<Neighbour>& list = lists[static_cast<size_t>(i)];
        std::vector<Count>& from = towards[static_cast<size_t>(i)];
        std::sort(from.begin(), from.end(), byId);
        for (const Count& c : from) {
            const int j = c.other;
            // Ordinary neighbours are read from the counts others made of this province, strips
            // from its own counts. Contacts with itself, with id 0 and those of 8 or fewer are
            // dropped. Strips come after the rest, so a list is in two rising runs, and
            // CheckShapes compares lists in that order.
            if (j == i || j == 0 || terrainOf(j) == River || c.contacts <= 8)
                continue;
            // The kind is 1 when all contacts were made across a strip: 12 of 12 give 1, but 5 of
            // 12 give 0, since the two also touch by land.
            list.push_back({j, c.rivers == c.contacts ? 1 : 0});
        }
        std::vector<Count>& to = counts[static_cast<size_t>(i)];
        std::sort(to.begin(), to.end(), byId);
        for (const Count& c : to) {
            const int j = c.other;
            if (j == i || j == 0 || terrainOf(j) != River || c.contacts <= 8)
                continue;
            list.push_back({j, 0});
        }
    }
    return lists;
}

}  // namespace

// The neighbours are the contacts of the cells' picture, as the map tool
// would count them over it.
void GlobeBuilder::ProbeNeighbours()
{
    // Answers 0 off the map, where the probes near the edge look as well. The lists found here are
    // the standard to which CheckShapes later holds the drawn shapes.
    auto idAt = [&](int x, int y) {
        if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight)
            return 0;
        return m_world.IdAt(x, y);
    };
    auto forBorders = [&](auto at) {
        for (int cy = 0; cy < kCH; ++cy)
            for (int cx = 0; cx < kCW; ++cx) {
                const int o = m_world.CellOwner(cx, cy);
                // A border pixel is the last one of a cell before the other province, on its east
                // or south side. CheckShapes puts the borders of the drawn shapes on the same
                // side.
                const bool east = cx + 1 < kCW && m_world.CellOwner(cx + 1, cy) != o;
                const bool south = cy + 1 < kCH && m_world.CellOwner(cx, cy + 1) != o;
                const int x0 = cx * kCell, y0 = cy * kCell;
                if (east)
                    for (int j = 0; j < kCell; ++j)
                        at(x0 + kCell - 1, y0 + j);
                // When both sides are borders the corner pixel was already given by the column
                // above. Giving it twice would count its contacts twice.
                if (south)
                    for (int i = 0; i < kCell - (east ? 1 : 0); ++i)
                        at(x0 + i, y0 + kCell - 1);
            }
    };
    std::vector<std::vector<Neighbour>> lists =
        CountNeighbours(m_world.m_provinces, idAt, forBorders, [](int, int, int, int) {});
    for (int i = 1; i <= kProvinces; ++i)
        m_world.m_provinces[static_cast<size_t>(i)].neighbours = std::move(lists[static_cast<size_t>(i)]);
    // Each strip's banks discover it with them.
    for (const Made& m : m_list) {
        if (m.kind != Made::StripKind)
            continue;
        // The strip's middle cell. MakeStrips made sure that the cells to its west and east belong
        // to the two banks, and that they lie inside the raster.
        const int c = m.cells[m.cells.size() / 2];
        for (int bank : {m_world.m_owner[static_cast<size_t>(c - 1)], m_world.m_owner[static_cast<size_t>(c + 1)]}) {
            Province& b = m_world.m_provinces[static_cast<size_t>(bank)];
            // The first free place takes the strip's id; 0 marks a free one, which works because
            // ids start at 1.
            for (int& slot : b.linkedRivers)
                if (slot == 0) {
                    slot = m.id;
                    break;
                }
        }
    }
}

// ---------------------------------------------------------------- shapes

namespace {

// A seed apart from kGlobeSeed: changing it redraws the borders and leaves terrain, names and
// facts as they are.
constexpr uint32_t kShapeSeed = 20264;

// Value noise on a lattice every `wave` pixels, smoothly interpolated; 0..1.
float ShapeNoise(float x, float y, int wave, uint32_t salt)
{
    const float u = x / static_cast<float>(wave), v = y / static_cast<float>(wave);
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    fu = fu * fu * (3 - 2 * fu);
    fv = fv * fv * (3 - 2 * fv);
    auto lattice = [salt](int a, int b) {
        uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                     (kShapeSeed + salt) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    };
    const float a = lattice(i, j), b = lattice(i + 1, j), c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
    const float top = a + (b - a) * fu, bottom = c + (d - c) * fu;
    return top + (bottom - top) * fv;
}

}  // namespace

// Gives the provinces the shapes the map draws. A pixel goes to the
// province whose cells weigh most around it (a Gaussian of its distance to
// the cells' middles, the pixel moved a little by a slow noise first), so
// that a staircase of cells becomes a straight or curving line and a border
// wanders as land does. The middle of every cell keeps its own province, so
// the seeds, cities and ports stay where they were. Where the drawn shapes
// would cut a province or change its neighbours as the map tool counts
// them, the cells about the place stay square; the river strips and their
// banks stay square from the start.
void GlobeBuilder::Shape()
{
    // Flags are set and not taken back, so each round draws fewer cells freely and the picture
    // moves towards the plain raster, which has the right neighbours by definition.
    std::vector<uint8_t> square(kCells, 0);
    auto keepAround = [&](int cell) {
        const int cx = CellX(cell), cy = CellY(cell);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x >= 0 && x < kCW && y >= 0 && y < kCH)
                    square[static_cast<size_t>(Index(x, y))] = 1;
            }
    };
    // Squares the three by three cells about each side of a strip's cells, two cells deep on
    // either bank. The probes across a strip look a fixed number of pixels ahead and count on
    // straight banks.
    for (const Made& m : m_list)
        if (m.kind == Made::StripKind)
            for (int c : m.cells)
                ForSides(c, false, keepAround);
    for (int round = 0; round < 16; ++round) {
        DrawShapes(square);
        std::vector<int> bad;
        CheckShapes(bad);
        if (bad.empty())
            return;
        // A fault may come from a cell next to the one reported, because its pixels weigh their
        // neighbours, so the cells around it are squared as well.
        for (int c : bad)
            keepAround(c);
    }
    m_world.m_shape.clear();  // the square cells, as a last resort
}

void GlobeBuilder::DrawShapes(const std::vector<uint8_t>& square)
{
    const std::vector<Province>& provinces = m_world.m_provinces;
    std::vector<uint16_t>& shape = m_world.m_shape;
    shape.assign(static_cast<size_t>(kMapWidth) * kMapHeight, 0);
    constexpr float kSharpness = 1.0f / (2 * 0.55f * 0.55f);  // sigma 0.55 cells
    struct Near {
        float x, y;
        int id;
    };
    for (int cy = 0; cy < kCH; ++cy)
        for (int cx = 0; cx < kCW; ++cx) {
            const int o = m_world.CellOwner(cx, cy);
            Near near[9];
            int count = 0;
            bool mixed = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (x < 0 || x >= kCW || y < 0 || y >= kCH)
                        continue;
                    const int id = m_world.CellOwner(x, y);
                    // Inside a province the nine cells agree, and the pixels can take the owner
                    // without any noise or weights. That is the case for the bulk of a large
                    // province.
                    mixed |= id != o;
                    near[count++] = {static_cast<float>(x), static_cast<float>(y), id};
                }
            const int x0 = cx * kCell, y0 = cy * kCell;
            for (int fy = 0; fy < kCell; ++fy) {
                uint16_t* row = &shape[static_cast<size_t>(y0 + fy) * kMapWidth + static_cast<size_t>(x0)];
                for (int fx = 0; fx < kCell; ++fx) {
                    // Sixteen pixels in the middle of a cell stay with the cell's owner whatever
                    // the weights say.
                    const bool middle = fx >= 2 && fx <= 5 && fy >= 2 && fy <= 5;
                    if (!mixed || square[static_cast<size_t>(Index(cx, cy))] || middle) {
                        row[fx] = static_cast<uint16_t>(o);
                        continue;
                    }
                    const float x = static_cast<float>(x0 + fx), y = static_cast<float>(y0 + fy);
                    // The pixel is moved by at most 3 + 1.2 = 4.2 pixels each way before it is
                    // judged. x and y use different salts, so they move independently. The noise
                    // depends on the pixel's place on the map and not on its cell, so borders run
                    // on from cell to cell without a step.
                    const float px = x + 0.5f + 3.0f * (2 * ShapeNoise(x, y, 16, 1) - 1) +
                                     1.2f * (2 * ShapeNoise(x, y, 8, 3) - 1);
                    const float py = y + 0.5f + 3.0f * (2 * ShapeNoise(x, y, 16, 2) - 1) +
                                     1.2f * (2 * ShapeNoise(x, y, 8, 4) - 1);
                    // In cell units with the middle of column x at u = x, the same measure as
                    // near[k].x, so the differences below are plain cell distances.
                    const float u = px / kCell - 0.5f, v = py / kCell - 0.5f;
                    int ids[9];
                    float weights[9];
                    int labels = 0;
                    for (int k = 0; k < count; ++k) {
                        // A province keeps to its cells' box: the boxes' middles
                        // are where the computer players measure from.
                        const Province& q = provinces[static_cast<size_t>(near[k].id)];
                        // The cell's own province always passes, since this pixel lies in its box.
                        // There is thus at least one candidate when the best is picked below.
                        if (x0 + fx < q.left || x0 + fx > q.right || y0 + fy < q.top || y0 + fy > q.bottom)
                            continue;
                        const float du = u - near[k].x, dv = v - near[k].y;
                        // A cell counts 1 at its middle, about 0.19 one cell away and 0.04 at a
                        // diagonal. The weights are added up by province, so two cells of one
                        // neighbour together can outweigh a single one.
                        const float w = std::exp(-(du * du + dv * dv) * kSharpness);
                        int l = 0;
                        while (l < labels && ids[l] != near[k].id)
                            ++l;
                        if (l == labels) {
                            ids[labels] = near[k].id;
                            weights[labels++] = 0;
                        }
                        weights[l] += w;
                    }
                    int best = 0;
                    // An exact tie goes to the lower id and not to the cell visited first.
                    for (int l = 1; l < labels; ++l)
                        if (weights[l] > weights[best] || (weights[l] == weights[best] && ids[l] < ids[best]))
                            best = l;
                    row[fx] = static_cast<uint16_t>(ids[best]);
                }
            }
        }
}

// The cells where the drawn shapes fail: a piece of a province the map
// tool's fill from its seeds would not reach, or the contacts of two
// provinces whose neighbourhood differs from the cells' one.
void GlobeBuilder::CheckShapes(std::vector<int>& bad) const
{
    const std::vector<Province>& provinces = m_world.m_provinces;
    const std::vector<uint16_t>& shape = m_world.m_shape;
    // The ids the map tool will fill (IdAt): 0 on the borders.
    std::vector<uint16_t> ids(shape.size());
    std::vector<uint8_t> border(shape.size(), 0);
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kMapWidth + static_cast<size_t>(x);
            // A pixel is a border when the one to its right or below it belongs to another
            // province, so the line lies on the left or upper side alone. A clear pixel therefore
            // has no clear pixel of another province beside it.
            border[i] = (x + 1 < kMapWidth && shape[i + 1] != shape[i]) ||
                        (y + 1 < kMapHeight && shape[i + kMapWidth] != shape[i]);
            ids[i] = border[i] ? 0 : shape[i];
        }
    std::vector<uint8_t> badCell(kCells, 0);
    auto markPixel = [&](int x, int y) { badCell[static_cast<size_t>(Index(x / kCell, y / kCell))] = 1; };

    // The fill: spans of clear pixels from every seed; a clear pixel it
    // misses is a cut-off piece.
    std::vector<uint8_t>& reached = border;  // 1 a border, 2 a filled pixel
    std::vector<std::pair<int, int>> cue;
    for (int id = 1; id <= kProvinces; ++id) {
        const Province& p = provinces[static_cast<size_t>(id)];
        std::vector<StraitPoint> seeds{{p.seedX, p.seedY}};
        seeds.insert(seeds.end(), p.moreSeeds.begin(), p.moreSeeds.end());
        for (const StraitPoint& s : seeds) {
            cue.assign(1, {s.x, s.y});
            while (!cue.empty()) {
                const auto [x, y] = cue.back();
                cue.pop_back();
                if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight)
                    continue;
                const size_t row = static_cast<size_t>(y) * kMapWidth;
                // Skips what is filled already and also a seed that sits on a border pixel. In
                // that case its piece stays unfilled and is found by the scan after the fill.
                if (reached[row + static_cast<size_t>(x)] != 0)
                    continue;
                // Widens to the whole run of clear pixels in this row, so one entry in the cue
                // stands for a run and not for a pixel.
                int left = x, right = x;
                while (left > 0 && reached[row + static_cast<size_t>(left - 1)] == 0)
                    --left;
                while (right + 1 < kMapWidth && reached[row + static_cast<size_t>(right + 1)] == 0)
                    ++right;
                for (int i = left; i <= right; ++i) {
                    reached[row + static_cast<size_t>(i)] = 2;
                    if (shape[row + static_cast<size_t>(i)] != id)
                        markPixel(i, y);  // a guard: clear pixels of two provinces never touch
                }
                // In the rows above and below, just the first pixel of each clear run under this
                // span is put in the cue. The run is widened when its turn comes, which keeps the
                // cue short.
                for (int ny : {y - 1, y + 1})
                    if (ny >= 0 && ny < kMapHeight)
                        for (int i = left; i <= right; ++i)
                            if (reached[static_cast<size_t>(ny) * kMapWidth + static_cast<size_t>(i)] == 0 &&
                                (i == left ||
                                 reached[static_cast<size_t>(ny) * kMapWidth + static_cast<size_t>(i - 1)] != 0))
                                cue.push_back({i, ny});
            }
        }
    }
    // Whatever is still 0 was reached from no seed: a part that the drawing cut off. Its cells are
    // reported.
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            if (reached[static_cast<size_t>(y) * kMapWidth + static_cast<size_t>(x)] == 0)
                markPixel(x, y);
    // `reached` is the same vector under another name, so neither may be used from here on. This
    // gives back a byte per map pixel before the contacts are counted.
    border.clear();
    border.shrink_to_fit();

    // The boxes, as the map tool measures them from the pixels it fills,
    // are the cells' ones.
    std::vector<std::array<int, 4>> box(kProvinces + 1, {kMapWidth, kMapHeight, -1, -1});
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            if (const int id = ids[static_cast<size_t>(y) * kMapWidth + static_cast<size_t>(x)]) {
                std::array<int, 4>& b = box[static_cast<size_t>(id)];
                b[0] = std::min(b[0], x);
                b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x);
                b[3] = std::max(b[3], y);
            }
    for (int id = 1; id <= kProvinces; ++id) {
        const Province& p = provinces[static_cast<size_t>(id)];
        const std::array<int, 4>& b = box[static_cast<size_t>(id)];
        // Borders take the last column and row of a province, so a p.right of 799 means filled
        // pixels up to 798, and 798 + 1 matches. At the map's own edge there is no border and the
        // fill goes to the last pixel. A province with no filled pixel keeps its starting box and
        // fails on its sides.
        const bool side[4] = {b[0] != p.left, b[1] != p.top, b[2] + 1 != (p.right == kMapWidth - 1 ? kMapWidth : p.right),
                              b[3] != (p.bottom == kMapHeight - 1 ? p.bottom : p.bottom - 1)};
        if (!side[0] && !side[1] && !side[2] && !side[3])
            continue;
        // One square cell on a side keeps the side where it was.
        bool done[4] = {false, false, false, false};
        for (int cy = p.top / kCell; cy <= p.bottom / kCell; ++cy)
            for (int cx = p.left / kCell; cx <= p.right / kCell; ++cx) {
                if (m_world.CellOwner(cx, cy) != id)
                    continue;
                const bool on[4] = {cx * kCell == p.left, cy * kCell == p.top, cx * kCell + kCell - 1 == p.right,
                                    cy * kCell + kCell - 1 == p.bottom};
                // The first cell of the province on a side that moved is enough: drawn square, it
                // puts the outermost pixels back. One cell may serve two sides at a corner.
                for (int k = 0; k < 4; ++k)
                    if (side[k] && on[k] && !done[k]) {
                        done[k] = true;
                        badCell[static_cast<size_t>(Index(cx, cy))] = 1;
                    }
            }
    }

    // The contacts.
    auto idAt = [&](int x, int y) {
        if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight)
            return 0;
        return static_cast<int>(ids[static_cast<size_t>(y) * kMapWidth + static_cast<size_t>(x)]);
    };
    auto forBorders = [&](auto at) {
        for (int y = 0; y < kMapHeight; ++y) {
            const uint16_t* row = &ids[static_cast<size_t>(y) * kMapWidth];
            for (int x = 0; x < kMapWidth; ++x)
                if (row[x] == 0)
                    at(x, y);
        }
    };
    const std::vector<std::vector<Neighbour>> lists =
        CountNeighbours(provinces, idAt, forBorders, [](int, int, int, int) {});
    // Pairs are stored with the lower id first, so a fault seen from both provinces is entered
    // once.
    std::set<std::pair<int, int>> wrong;
    for (int i = 1; i <= kProvinces; ++i) {
        const std::vector<Neighbour>& want = provinces[static_cast<size_t>(i)].neighbours;
        const std::vector<Neighbour>& got = lists[static_cast<size_t>(i)];
        // Lists are compared whole, ids and kinds in order. A neighbour whose kind changed is
        // missing from both sides of the comparison below and is entered like one that came or
        // went.
        if (want == got)
            continue;
        for (const Neighbour& n : want)
            if (std::find(got.begin(), got.end(), n) == got.end())
                wrong.insert({std::min(i, n.id), std::max(i, n.id)});
        for (const Neighbour& n : got)
            if (std::find(want.begin(), want.end(), n) == want.end())
                wrong.insert({std::min(i, n.id), std::max(i, n.id)});
    }
    if (!wrong.empty()) {
        auto wrongPair = [&](int a, int b) { return wrong.count({std::min(a, b), std::max(a, b)}) > 0; };
        // A second count, run just when something is wrong, to learn at which pixels the faulty
        // pairs touch.
        CountNeighbours(provinces, idAt, forBorders, [&](int x, int y, int a, int b) {
            if (wrongPair(a, b))
                markPixel(x, y);
        });
        // A contact that vanished from the drawing has no pixel to report. The cells where the two
        // provinces meet in the raster, corners included, are marked instead.
        for (int cy = 0; cy < kCH; ++cy)
            for (int cx = 0; cx < kCW; ++cx) {
                const int a = m_world.CellOwner(cx, cy);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = cx + dx, y = cy + dy;
                        if (x >= 0 && x < kCW && y >= 0 && y < kCH && m_world.CellOwner(x, y) != a &&
                            wrongPair(a, m_world.CellOwner(x, y)))
                            badCell[static_cast<size_t>(Index(cx, cy))] = 1;
                    }
            }
    }
    // Marks are gathered by cell, so a cell with many faulty pixels is listed once.
    for (int c = 0; c < kCells; ++c)
        if (badCell[static_cast<size_t>(c)])
            bad.push_back(c);
}

void GlobeBuilder::Ports()
{
    CRandomGenerator rng(kGlobeSeed + 1);
    auto& provinces = m_world.m_provinces;
    for (const Made& m : m_list) {
        Province& p = provinces[static_cast<size_t>(m.id)];
        if (!p.IsLand())
            continue;
        // The sea zone it shares most coast with, and the coast cell nearest its city.
        std::map<int, int> coast;
        // Counts sides and not cells: a cell with the sea on two sides counts twice. Lakes are
        // left out, so a province on a lake alone gets no port.
        for (int c : m.cells)
            ForSides(c, false, [&](int n) {
                const Province& s = provinces[m_world.m_owner[static_cast<size_t>(n)]];
                if (s.terrain == Sea && !s.lake)
                    ++coast[s.id];
            });
        // Most coasts have a port; a pinned province (a place the rules or a
        // scenario names) always has its own when it has a coast. The draw is
        // taken for it all the same, so the other coasts keep theirs.
        if (coast.empty())
            continue;
        // The draw stands on the left of the && and is made whether or not the province is pinned.
        // Draws of 85 to 99 leave an unpinned coast without a port.
        if (rng.Next() % 100 >= 85 && m.pin < 0)
            continue;
        // Among zones with an equal length of shore the lowest id wins.
        int zone = coast.begin()->first, most = coast.begin()->second;
        for (const auto& [z, n] : coast)
            if (n > most) {
                most = n;
                zone = z;
            }
        long best = -1;
        int portCell = -1;
        for (int c : m.cells)
            ForSides(c, false, [&](int n) {
                if (m_world.m_owner[static_cast<size_t>(n)] != zone)
                    return;
                // The distance is measured from the shore cell to the city, but the port is put in
                // the sea cell beside it, so portX and portY lie in the water of portSeaZone.
                const long dx = CellX(c) * kCell - p.cityX, dy = CellY(c) * kCell - p.cityY;
                const long d = dx * dx + dy * dy;
                if (best < 0 || d < best) {
                    best = d;
                    portCell = n;
                }
            });
        p.portSeaZone = zone;
        p.portX = CellX(portCell) * kCell + kCell / 2 - 1;
        p.portY = CellY(portCell) * kCell + kCell / 2 - 1;
    }
}

int GlobeBuilder::ProvinceAt(double lat, double lon) const
{
    int cell = 0;
    // 0 means off the map. As isLand refuses 0, a river's bank beyond the edge drops out without a
    // test of its own.
    if (!CellOf(lat, lon, cell))
        return 0;
    return m_world.m_owner[static_cast<size_t>(cell)];
}

void GlobeBuilder::Crossings()
{
    auto& provinces = m_world.m_provinces;
    auto isLand = [&](int id) { return id > 0 && provinces[static_cast<size_t>(id)].IsLand(); };
    // Straits: the shores' provinces, joined across the water.
    for (const Strait& s : kStraits) {
        int a = 0, b = 0, w = 0;
        if (!CellOf(s.latA, s.lonA, a) || !CellOf(s.latB, s.lonB, b) || !CellOf(s.latSea, s.lonSea, w))
            continue;
        // Shores may move 4 cells to land and the middle 4 cells to open sea. If both shores end
        // up in one province there is nothing to join.
        a = SnapCell(a, 4, true);
        b = SnapCell(b, 4, true);
        w = SnapCell(w, 4, false);
        if (a < 0 || b < 0 || w < 0)
            continue;
        const int pa = m_world.m_owner[static_cast<size_t>(a)], pb = m_world.m_owner[static_cast<size_t>(b)];
        if (!isLand(pa) || !isLand(pb) || pa == pb)
            continue;
        // Tests the number of straits before this one is added, so the fifth, tenth and so on are
        // written "Sea". The crossing and its point are added together, so the first entries of
        // m_crossings match m_straits by index.
        m_world.m_crossings.push_back({std::min(pa, pb), std::max(pa, pb), m_world.m_straits.size() % 5 == 4 ? "Sea" : "sea", 0});
        m_world.m_straits.push_back({CellX(w) * kCell + kCell / 2 - 1, CellY(w) * kCell + kCell / 2 - 1});
    }
    // Rivers: provinces on either bank that border each other.
    std::set<std::pair<int, int>> done;
    CRandomGenerator rng(kGlobeSeed + 2);
    for (const RiverCourse& river : kRivers)
        for (size_t k = 0; k + 1 < river.course.size(); ++k) {
            const auto [lat0, lon0] = river.course[k];
            const auto [lat1, lon1] = river.course[k + 1];
            const double dl = lat1 - lat0, dn = lon1 - lon0;
            const double len = std::sqrt(dl * dl + dn * dn);
            if (len <= 0)
                continue;
            // The left and right banks a quarter of a degree off the course.
            const double ol = -dn / len * 0.25, on = dl / len * 0.25;
            // A sample about each tenth of a degree. The added 1 gives even a very short stretch
            // one step and keeps the division by `steps` from dividing by zero.
            const int steps = static_cast<int>(len / 0.1) + 1;
            for (int t = 0; t <= steps; ++t) {
                const double lat = lat0 + dl * t / steps, lon = lon0 + dn * t / steps;
                // Two places on opposite sides of the course. Where it runs due south, dl / len is
                // -1, so `on` is -0.25 and `ol` is 0: a lies to the west and b to the east.
                const int a = ProvinceAt(lat + ol, lon + on), b = ProvinceAt(lat - ol, lon - on);
                if (!isLand(a) || !isLand(b) || a == b)
                    continue;
                const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
                if (done.count(key))
                    continue;
                // The two must touch by land, kind 0. A pair that meets only across a strip has
                // kind 1, is a river crossing already and gets no second entry.
                bool plain = false;
                for (const Neighbour& n : provinces[static_cast<size_t>(key.first)].neighbours)
                    plain |= n.id == key.second && n.kind == 0;
                if (!plain)
                    continue;
                // A pair is entered once, by the first river in the list that runs between them.
                // The generator moves on just for pairs that are entered, so a new crossing
                // changes the numbers of those after it.
                done.insert(key);
                m_world.m_crossings.push_back({key.first, key.second, "river", 1 + static_cast<int>(rng.Next() % 3)});
            }
        }
}

void GlobeBuilder::Names()
{
    CRandomGenerator rng(kGlobeSeed + 3);
    auto& provinces = m_world.m_provinces;
    std::set<std::string> taken;
    // When a name is taken it tries the six suffixes in turn and then numbers: at k = 6 the base
    // gets " 1", at k = 7 " 2". The loop ends because the numbers do not run out, and the result
    // is entered as taken.
    auto unique = [&](const std::string& base) {
        std::string name = base;
        static const char* const kSuffix[] = {" Minor", " Major", " Upper", " Lower", " North", " South"};
        for (int k = 0; taken.count(name); ++k)
            name = k < 6 ? base + kSuffix[k] : base + " " + std::to_string(k - 5);
        taken.insert(name);
        return name;
    };
    // Land goes first and in order of id, because the second loop builds the names of water from
    // those of its shores.
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = provinces[static_cast<size_t>(id)];
        if (!p.IsLand())
            continue;
        const Syllables& s = SyllablesOf(m_areas[static_cast<size_t>(p.area)].culture);
        std::string name = MakeName(s, rng);
        // Up to eight new names are tried before a suffix is accepted. Each try uses three draws,
        // so a collision shifts the names of the provinces after it.
        for (int tries = 0; tries < 8 && taken.count(name); ++tries)
            name = MakeName(s, rng);
        p.name = unique(name);
    }
    // Water and strips take their names from the land beside them.
    static const char* const kCoast[] = {"Bay of ", "Gulf of ", "Coast of ", "Sound of ", "Straits of "};
    static const char* const kOpen[] = {" Deep", " Reach", " Expanse", " Waters", " Basin"};
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = provinces[static_cast<size_t>(id)];
        if (p.IsLand())
            continue;
        int shore = 0;
        // Neighbours that are not strips are sorted by id, so this is the land neighbour with the
        // lowest id, not the one with the longest shore.
        for (const Neighbour& n : p.neighbours)
            if (provinces[static_cast<size_t>(n.id)].IsLand()) {
                shore = n.id;
                break;
            }
        if (p.terrain == River) {
            p.name = unique(p.name + " River");
        } else if (p.lake) {
            p.name = unique("Lake " + (shore ? provinces[static_cast<size_t>(shore)].name : std::string("Tolva")));
        } else if (shore) {
            p.name = unique(kCoast[rng.Next() % 5] + provinces[static_cast<size_t>(shore)].name);
        } else {
            // Out of reach of any shore the name comes from the region: its open sea name if it
            // has one, else the region's own.
            std::string region = kOpenSeaNames[p.region];
            if (region.empty())
                region = kRegionNames[p.region];
            p.name = unique(region + kOpen[rng.Next() % 5]);
        }
    }
}

void GlobeBuilder::Facts()
{
    CRandomGenerator rng(kGlobeSeed + 4);
    auto& provinces = m_world.m_provinces;
    for (int id = 1; id <= kProvinces; ++id) {
        Province& p = provinces[static_cast<size_t>(id)];
        const double lat = p.latitude;
        if (p.IsLand()) {
            const AreaRow& a = m_areas[static_cast<size_t>(p.area)];
            p.culture = a.culture;
            p.religion = a.religion;
            p.climate = ClimateOf(p.terrain, lat);
            const int wealth = kRegionWealth[p.region];
            // With a wealth of 7 and a draw of 2, plains get 1 + 3 + 2 = 6 manpower and mountains
            // 4. With a wealth of 1, a desert and a draw of 0 it would be -1 and is raised to 1.
            // Income loses twice as much to harsh land.
            const int harsh = p.terrain == Desert || p.terrain == Mountain ? 2 : p.terrain == Marsh ? 1 : 0;
            p.manpower = std::clamp(1 + wealth / 2 + static_cast<int>(rng.Next() % 3) - harsh, 1, 8);
            p.income = std::clamp(2 + wealth + static_cast<int>(rng.Next() % 4) - 2 * harsh, 2, 12);
            p.goods = GoodsOf(p, static_cast<int>(rng.Next() % 60));
        } else {
            p.culture = "none";
            p.religion = "exotic";
            p.goods = "NOTHING";
            // The same latitude limits as in ClimateOf but without its tests of terrain, so warm
            // waters get 2 and not 4 or 6. A limit changed in one place has to be changed in the
            // other.
            p.climate = lat > 60 ? 0 : lat > 46 ? 7 : lat > 35 ? 5 : lat < -38 ? 8 : 2;
            if (p.terrain == Sea && !p.lake) {
                const int r = p.region;
                // The latitude limits hold in all regions, regions 41 and 30 have ice throughout,
                // and region 58 from 50 N: there 51 N gives 1 and 49 N gives 0.
                p.ice = lat > 56 || lat < -55 || r == 41 || r == 30 || (r == 58 && lat > 50) ? 1 : 0;
                const bool stormBelt = r == 39 || r == 35 || r == 42 || r == 43 || lat < -38;
                const bool hurricanes = r == 32 || r == 33 || r == 56 || r == 59;
                // A draw is made just when the region or latitude calls for one. A change in these
                // conditions therefore shifts the stream for the provinces with higher ids.
                p.stormy = (stormBelt && rng.Next() % 100 < 60) || (hurricanes && rng.Next() % 100 < 40) ? 1 : 0;
            }
        }
    }
}

bool GlobeBuilder::Build(const std::string& folder, std::string& error)
{
    // Runs left to right and stops at the first failure. The pins need the cells ReadTables found,
    // and faults in the tables are reported before the coastlines are parsed. ReadLand also fills
    // m_cos, without which none of the steps below can measure.
    if (!ReadTables(folder, error) || !PlacePins(error) || !ReadLand(folder, error))
        return false;
    OpenChannelsAndLakes();
    if (!AssignAreas(error) || !AssignSeaRegions(error))
        return false;
    for (const Pin& p : m_pins)
        if (m_kind[static_cast<size_t>(p.cell)] == LandCell && m_group[static_cast<size_t>(p.cell)] == 0) {
            error = "pins.csv line " + std::to_string(p.line) + ": the place lies on land of no area";
            return false;
        }
    // The order is fixed. Lakes are sized by the average land province, strips are taken out of
    // finished land provinces, and the sea fills up the ids that remain.
    MakeLand();
    MakeLakes();
    MakeStrips();
    MakeSeas();
    if (!AssignIds(error))
        return false;
    // From here on the work is on provinces with ids. Neighbours come before Crossings and Names,
    // which read them, and terrain is already set when Facts derives climate and goods from it.
    FillProvinces();
    ProbeNeighbours();
    Ports();
    Crossings();
    Names();
    Facts();
    // Comes after the neighbours, seeds and boxes are final, since the drawing is checked against
    // all three. Without it the shape stays as WorldLayout had it.
    if (m_drawShapes)
        Shape();
    for (const RiverCourse& river : kRivers) {
        // One line for each entry of kRivers and in the same order, whether or not the river got a
        // strip or crossings.
        std::vector<StraitPoint>& line = m_world.m_rivers.emplace_back();
        for (const auto& [lat, lon] : river.course) {
            int x = 0, y = 0;
            Projection::ToPixel(lat, lon, x, y);
            line.push_back({x, y});
        }
    }
    return true;
}

std::unique_ptr<WorldLayout> WorldLayout::FromGlobe(const std::string& geoFolder, std::string& error, bool drawShapes)
{
    std::unique_ptr<WorldLayout> world(new WorldLayout(Unbuilt{}));
    // The builder works directly on the new world through a reference and ends with this call. On
    // failure `error` says why, and the half-made world is freed with its pointer.
    GlobeBuilder builder(*world, drawShapes);
    if (!builder.Build(geoFolder, error))
        return nullptr;
    return world;
}

}  // namespace worldgen
