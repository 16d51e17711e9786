// Writes the sample world's data files from its layout.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/Random.h"
#include "worldgen/DivisionNames.h"
#include "worldgen/WorldLayout.h"

namespace worldgen {

namespace {

namespace fs = std::filesystem;

// Appends v as four bytes, lowest first, whatever the machine's own byte order. Going through
// uint32_t keeps the shifts well defined for negative values: -1 becomes FF FF FF FF and 258
// becomes 02 01 00 00.
void PutWord(std::string& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

// The bytes go to a temporary file beside the target, which is then renamed over it, so a write
// that is seen to fail leaves the old file as it was. The temporary file may stay behind after a
// failure.
bool Save(const fs::path& path, const std::string& bytes, std::string& error)
{
    std::error_code ec;
    // ec is not read here: a folder that could not be made shows up as a failed write below.
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    {
        // The inner block ends the stream's life before the rename, so the buffer is flushed and
        // the file closed by then. Windows generally refuses to rename a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The numbers must agree with the Continent enumeration in WorldLayout.cpp, which fills
// Province::continent.
enum { America = 1, Europe = 2, Asia = 3, Oceania = 4, Africa = 5 };

// Every name returned here is also the name of a picture file WriteWorld saves under
// GFX/Interface/PIW, so a new name needs an entry in that list too. America and Oceania share
// "colonial".
const char* LayoutOf(const Province& p)
{
    if (!p.IsLand())
        return "water";
    switch (p.continent) {
    case Europe:
        return "european";
    case Asia:
        return "oriental";
    case Africa:
        return "african";
    default:
        return "colonial";
    }
}

const char* ReligionOf(const Province& p, CRandomGenerator& rng)
{
    if (!p.IsLand())
        return "exotic";
    // Drawn before the continent is looked at, so a land province takes exactly one random number
    // here even where its answer is fixed. Drawing only where needed would shift the values of
    // every later cell and row.
    const int roll = rng.Next() % 100;
    switch (p.continent) {
    case Europe:
        // The column decides before the row: column 19, row 5 is orthodox, while column 15, row 5
        // is protestant or, with a roll of 60 or more, reformed.
        if (p.col0 >= 19)
            return "orthodox";
        if (p.row <= 6)
            return roll < 60 ? "protestant" : "reformed";
        return "catholic";
    case Asia:
        // Bands from west to east, each test relying on the one before it: columns up to 25, then
        // 26 to 29, 30 to 33, and the rest.
        if (p.col0 <= 25)
            return roll < 70 ? "sunni" : "shiite";
        if (p.col0 <= 29)
            return "hinduism";
        if (p.col0 <= 33)
            return "buddhism";
        return "confucianism";
    case Africa:
        return p.row <= 22 ? "sunni" : "exotic";
    default:
        return roll < 10 ? "Exotic" : "animist";  // both are pagan
    }
}

const char* CultureOf(const Province& p, CRandomGenerator& rng)
{
    static const char* const kEurope[] = {"italian", "german", "french", "iberian", "anglosaxon",
                                          "scandinavian", "dutch", "polish", "russian", "greek"};
    static const char* const kAsia[] = {"turkish", "persian", "arabic", "indian", "hindi", "chihan",
                                        "manchu", "korean", "japanese", "mongol", "thai", "tibetan"};
    static const char* const kAfrica[] = {"berber", "arabic", "bantu", "ethiopian", "mali", "ashanti", "shona"};
    static const char* const kAmerica[] = {"aztek", "mayan", "andean", "iroquis", "huron", "cherokee",
                                           "creek", "inuit", "tupinamba", "amazonian"};
    static const char* const kOceania[] = {"malay", "javan", "melanese", "aborigin", "polynese"};
    if (!p.IsLand())
        return "none";
    switch (p.continent) {
    case Europe:
        // Each modulus in this switch is the length of its own list and has to change with it; a
        // larger one would read past the end.
        return kEurope[rng.Next() % 10];
    case Asia:
        return kAsia[rng.Next() % 12];
    case Africa:
        return kAfrica[rng.Next() % 7];
    case Oceania:
        return kOceania[rng.Next() % 5];
    default:
        return kAmerica[rng.Next() % 10];
    }
}

const char* GoodsOf(const Province& p, CRandomGenerator& rng)
{
    static const char* const kGoods[] = {"CLO",    "GOLD", "COT",  "FISH", "FURS", "GRAI", "IVOR",
                                         "METAL",  "MINERAL", "ORIENT", "NAVS", "SALT", "SLAV", "SPIC",
                                         "SUG",    "TOB",  "WINE", "WOOL", "TEA",  "COFFEE"};
    if (!p.IsLand())
        return "NOTHING";
    // Rolls 0 to 19 pick from the list and 20 to 22 fall to grain, so grain comes up 4 times in 23
    // and the other goods once each.
    const int roll = rng.Next() % 23;
    return roll < 20 ? kGoods[roll] : "grai";  // keys are matched without regard to case
}

// A row of the globe world: its facts come with the province, by its place.
std::string GlobeRow(const Province& p, CRandomGenerator& rng)
{
    const bool land = p.IsLand();
    const bool colonial = land && p.continent != Europe && p.continent != Asia;
    char buf[64];
    std::string row;
    // The calls below are the columns of DB/province.csv and must keep the order of the header in
    // WriteWorld. Every cell ends with a semicolon, the last one included.
    auto add = [&row](const std::string& cell) {
        row += cell;
        row += ';';
    };
    auto num = [&add](long v) { add(std::to_string(v)); };
    add(std::to_string(p.id));
    add(p.name);
    add(LayoutOf(p));
    // Province 0 is the filler row: it gets fixed words here and zeros for its positions.
    add(p.id ? p.religion : "exotic");
    add(p.id ? p.culture : "none");
    num(0);
    num(0);
    num(p.climate);
    num(p.ice);
    num(p.stormy);
    num(0);
    num(land ? p.manpower : 0);
    num(land ? p.income : 0);
    num(p.lake ? 5 : p.terrain);
    // The line of demarcation at 46.5 W and its other half at 133.5 E
    // divide the lands beyond Europe between the two crowns: the west of
    // the Americas and the Pacific to one, Brazil's east, Africa, Asia and
    // the isles of the Indies to the other.
    const bool beyondEurope = land && p.continent != Europe;
    // Longitude -60 or 140 gives Zone A, -40 or 100 gives Zone B, and exactly -46.5 falls to Zone
    // B. European land and water get 0 in both.
    const bool west = p.longitude < -46.5 || p.longitude >= 133.5;
    num(beyondEurope && west ? 1 : 0);
    num(beyondEurope && !west ? 1 : 0);
    num(0);
    num(0);
    // Mountains get a mine 40 times in 100, other land 6 times, with a size of 1 to 3. The size is
    // drawn only after a hit, so changing a chance also changes the numbers that later cells
    // receive.
    num(land && (p.terrain == Mountain ? rng.Next() % 100 < 40 : rng.Next() % 100 < 6) ? 1 + rng.Next() % 3 : 0);
    add(p.id ? p.goods : "NOTHING");
    num(0);
    num(land ? rng.Next() % 6 : 0);
    num(colonial ? rng.Next() % 10 : 0);
    num(colonial ? 10 + rng.Next() % 70 : 0);
    // Gives 0.50 to 1.50 in steps of 0.25; the next cell runs from 0.25 to 1.00. Land in Europe
    // and Asia, and all water, gets 0.00 without a draw.
    std::snprintf(buf, sizeof buf, "%.2f", colonial ? 0.5 + (rng.Next() % 5) * 0.25 : 0.0);
    add(buf);
    std::snprintf(buf, sizeof buf, "%.2f", colonial ? 0.25 + (rng.Next() % 4) * 0.25 : 0.0);
    add(buf);
    num(colonial ? 1 + rng.Next() % 9 : 0);
    num(colonial ? 1 + rng.Next() % 9 : 0);
    // City, units and constructions stand on the province's deepest cell,
    // which a province of any shape holds.
    const bool placed = p.id > 0;
    num(placed ? p.cityX : 0);
    num(placed ? p.cityY : 0);
    num(placed ? p.cityX : 0);
    num(placed ? p.cityY : 0);
    num(p.portX);
    num(p.portY);
    num(placed ? p.cityX : 0);
    num(placed ? p.cityY : 0);
    num(p.portSeaZone);
    for (int k = 0; k < 4; ++k) {
        // Each of the four slots is filled one time in three, up to 24 pixels across and 16 down
        // from the city. An empty slot is written as -1, -1, 0 so that the columns after it keep
        // their places.
        const bool present = land && rng.Next() % 3 == 0;
        num(present ? p.cityX - 24 + static_cast<int>(rng.Next() % 48) : -1);
        num(present ? p.cityY - 16 + static_cast<int>(rng.Next() % 32) : -1);
        num(present ? 1 + rng.Next() % 3 : 0);
    }
    add(kAreaNames[p.area]);
    add(kRegionNames[p.region]);
    add(kContinentNames[p.continent]);
    add(land && rng.Next() % 5 == 0 ? p.name + " Town" : "#N/A");
    for (int link : p.linkedRivers)
        num(link);
    // The list of seed points has no fixed length, so the -1 after it marks its end. Province 0
    // has no points, only the -1.
    if (p.id > 0) {
        num(p.seedX);
        num(p.seedY);
        for (const StraitPoint& s : p.moreSeeds) {
            num(s.x);
            num(s.y);
        }
    }
    num(-1);
    row += "\r\n";
    return row;
}

// Writes the same columns as GlobeRow, but makes up religion, culture, climate, goods and wealth
// from the grid position and the random numbers instead of taking them from the province.
std::string ProvinceRow(const Province& p, CRandomGenerator& rng)
{
    const bool land = p.IsLand();
    const bool colonial = land && p.continent != Europe && p.continent != Asia;
    const bool sea = p.terrain == Sea && !p.lake;
    char buf[1024];
    std::string row;
    auto add = [&row](const std::string& cell) {
        row += cell;
        row += ';';
    };
    auto num = [&add](long v) { add(std::to_string(v)); };
    add(std::to_string(p.id));
    add(p.name);
    add(LayoutOf(p));
    add(ReligionOf(p, rng));
    add(CultureOf(p, rng));
    num(0);
    num(0);
    // Rows near the top and bottom have fixed climates; rows 14 to 38 vary. Row 5 gives 0, row 12
    // gives 7, row 40 gives 5, row 20 gives 8 as a multiple of five, and row 22 gives 1 + 22 % 4 =
    // 3.
    const int climate = p.row < 10 || p.row > 42 ? 0 : p.row < 14 ? 7 : p.row > 38 ? 5 : (p.row % 5 == 0 ? 8 : 1 + p.row % 4);
    num(climate);
    num(sea && (p.row <= 4 || p.row >= 46) ? 1 : 0);
    num(sea && rng.Next() % 100 < 25 ? 1 : 0);
    num(0);
    num(land ? 1 + rng.Next() % 8 : 0);
    num(land ? 2 + rng.Next() % 11 : 0);
    num(p.lake ? 5 : p.terrain);
    // Only America is divided here, after column 6; GlobeRow divides all land beyond Europe by
    // longitude.
    num(land && p.continent == America && p.col0 <= 6 ? 1 : 0);
    num(land && p.continent == America && p.col0 > 6 ? 1 : 0);
    num(0);
    num(0);
    num(land && rng.Next() % 100 < 10 ? 1 + rng.Next() % 3 : 0);
    add(GoodsOf(p, rng));
    num(0);
    num(land ? rng.Next() % 6 : 0);
    num(colonial ? rng.Next() % 10 : 0);
    num(colonial ? 10 + rng.Next() % 70 : 0);
    std::snprintf(buf, sizeof buf, "%.2f", colonial ? 0.5 + (rng.Next() % 5) * 0.25 : 0.0);
    add(buf);
    std::snprintf(buf, sizeof buf, "%.2f", colonial ? 0.25 + (rng.Next() % 4) * 0.25 : 0.0);
    add(buf);
    num(colonial ? 1 + rng.Next() % 9 : 0);
    num(colonial ? 1 + rng.Next() % 9 : 0);
    const int cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
    // Most positions are left to the centre point; some are given.
    const bool placed = land && rng.Next() % 4 == 0;
    // City up and left of the box's centre, unit down and right, building below, so the three do
    // not cover each other.
    num(placed ? cx - 40 : 0);
    num(placed ? cy - 20 : 0);
    num(placed ? cx + 40 : 0);
    num(placed ? cy + 20 : 0);
    num(p.portX);
    num(p.portY);
    num(placed ? cx : 0);
    num(placed ? cy + 30 : 0);
    num(p.portSeaZone);
    for (int k = 0; k < 4; ++k) {
        const bool present = land && rng.Next() % 3 == 0;
        num(present ? p.left + 20 + rng.Next() % 200 : -1);
        num(present ? p.top + 10 + rng.Next() % 80 : -1);
        num(present ? 1 + rng.Next() % 3 : 0);
    }
    add(kAreaNames[p.area]);
    add(kRegionNames[p.region]);
    add(kContinentNames[p.continent]);
    // Every row without a town draws once more, water and province 0 included, to mix both
    // spellings of the empty mark.
    add(land && rng.Next() % 5 == 0 ? p.name + " Town" : (rng.Next() % 2 ? "#N/A" : "#n/a"));
    for (int link : p.linkedRivers)
        num(link);
    // The map tools' seed points, after every column the game reads.
    if (p.id > 0) {
        num(p.seedX);
        num(p.seedY);
    }
    num(-1);
    row += "\r\n";
    return row;
}

// The text of one picture file. European towns differ from the other land kinds only in where the
// church stands, and water gets the heading line alone.
std::string Layout(const char* kind)
{
    // Points are the top-left corners of the pictures in the window's town
    // (216 x 314 inside the frame; the game adds the frame's 4 pixels): the
    // church and the fortress above the houses, the improvements in a row,
    // the port on the coast strip from y 224.
    std::string s = "# City picture of the province window: " + std::string(kind) + "\n";
    if (std::string(kind) == "water")
        return s;
    const bool european = std::string(kind) == "european";
    s += european ? "church = { x = 88 y = 52 }\n" : "church = { x = 60 y = 56 }\n";
    s += "fort = { x = 150 y = 58 }\nFortUtbyggd = { x = 146 y = 96 }\n";
    s += "barracks = { x = 14 y = 76 }\nresource = { x = 160 y = 124 }\n";
    s += "house1 = { x = 22 y = 124 }\nhouse2 = { x = 50 y = 120 }\nhouse3 = { x = 86 y = 124 }\n";
    s += "house4 = { x = 118 y = 116 }\n";
    s += "bank = { x = 24 y = 170 }\nembassy = { x = 74 y = 172 }\nmerchant = { x = 124 y = 170 }\n";
    s += "trading = { x = 92 y = 136 }\nnative = { x = 180 y = 200 }\n";
    s += "port = { x = 84 y = 236 }\nblockade = { x = 20 y = 276 }\nsiege = { x = 10 y = 50 }\n";
    s += "tree1 = { x = 4 y = 44 }\ntree3 = { x = 192 y = 100 }\ntree5 = { x = 6 y = 200 }\n";
    s += "tree7 = { x = 170 y = 168 }\ntree9 = { x = 60 y = 96 }\ntree12 = { x = 150 y = 206 }\n";
    s += "tree15 = { x = 110 y = 200 }\n";
    return s;
}

}  // namespace

// Lends Save, which is private to this file, to the rest of the program.
bool SaveBytes(const std::string& path, const std::string& bytes, std::string& error)
{
    return Save(fs::path(path), bytes, error);
}

// Writes the files one after another and stops at the first failure; those already saved stay
// replaced. The layout must be finished, since boxes, neighbours, crossings and names are all read
// here.
bool WriteWorld(const WorldLayout& world, const std::string& folder, std::string& error)
{
    const fs::path root(folder);
    const auto& provinces = world.Provinces();

    // Four words per province starting with province 0, so the box of province id begins at byte
    // 16 * id.
    std::string boxes;
    for (int id = 0; id <= kProvinces; ++id) {
        const Province& p = provinces[id];
        PutWord(boxes, p.left);
        PutWord(boxes, p.top);
        PutWord(boxes, p.right);
        PutWord(boxes, p.bottom);
    }
    if (!Save(root / "Map/boundbox.tbl", boxes, error))
        return false;

    // Word id of the index counts the records before that province, so its own run from index[id]
    // up to index[id + 1]. If provinces 1 and 2 have 3 and 4 neighbours, the index starts 0, 0, 3,
    // 7. Each record is three words.
    std::string index, records;
    int count = 0;
    PutWord(index, 0);
    for (int id = 1; id <= kProvinces; ++id) {
        PutWord(index, count);
        for (const Neighbour& n : provinces[id].neighbours) {
            PutWord(records, n.id);
            PutWord(records, n.kind);
            PutWord(records, 0);
            ++count;
        }
    }
    PutWord(index, count);  // index word 2020: the number of records
    if (!Save(root / "Map/adjacent.tbl", index + records, error))
        return false;

    std::string defs = "First;Second;Kind;Value\r\n";
    for (const Crossing& c : world.Crossings())
        defs += std::to_string(c.first) + ";" + std::to_string(c.second) + ";" + c.kind + ";" +
                std::to_string(c.value) + "\r\n";
    defs += "-1;-1;;0\r\n";
    if (!Save(root / "Map/adj-defs.csv", defs, error))
        return false;

    std::string straits;
    for (const StraitPoint& s : world.Straits())
        straits += std::to_string(s.x) + ";" + std::to_string(s.y) + "\r\n";
    straits += "-1;-1\r\n";
    if (!Save(root / "DB/straits.csv", straits, error))
        return false;

    // One generator serves the whole table, with a seed apart from those of the layout's steps.
    // The same layout therefore gives the same table, but an extra draw in one row changes every
    // row after it.
    CRandomGenerator rng(kSeed + 10);
    std::string table =
        "Id;Name;City picture;Religion;Culture;-;-;Climate;Ice;Stormy;-;Manpower;Income;Terrain;Zone A;Zone B;-;-;"
        "Mine;Goods;-;Trade value;Wilderness;Natives;Ferocity;Efficiency;Negotiation;Tolerance;City x;City y;"
        "Unit x;Unit y;Port x;Port y;Building x;Building y;Port sea zone;Picture 1 x;Picture 1 y;Picture 1;"
        "Picture 2 x;Picture 2 y;Picture 2;Picture 3 x;Picture 3 y;Picture 3;Picture 4 x;Picture 4 y;Picture 4;"
        "Area;Region;Continent;City name;River 1;River 2;River 3;Seeds;\r\n";
    // The row of province 0 comes first, so line order matches the ids.
    for (int id = 0; id <= kProvinces; ++id)
        table += world.OnGlobe() ? GlobeRow(provinces[id], rng) : ProvinceRow(provinces[id], rng);
    if (!Save(root / "DB/province.csv", table, error))
        return false;

    for (const char* kind : {"european", "oriental", "african", "colonial", "water"})
        if (!Save(root / "GFX/Interface/PIW" / (std::string(kind) + ".txt"), Layout(kind), error))
            return false;
    return true;
}

}  // namespace worldgen
