// Makes the map sprites' data of the game folder "GXII Data Files":
//   GFX/Map/Units/*.spr            sprite scripts (LF line ends) whose file
//                                  names carry the keys as codes
//   GFX/Map/Units/bmp/*.bmp        8-bit strips the scripts share
//   GFX/palette/<unit palettes>    the named palettes the scripts draw through
//   GFX/dummy.bmp, GFX/Map/T-MAP_ARROWS.bmp, GFX/Interface/dot_red.bmp,
//   dot_pink.bmp, profsmall.bmp, religions.bmp, GFX/Map/Flags/flag_<tag>.bmp
//   (every tag of the country table, in the colours of DB/country.csv as
//   already copied into the output folder), flag_exiled.bmp, flag_retreat.bmp,
//   GFX/Interface/PIW/buildings/resource.bmp,
//   GFX/Map/Landscape/<Kind><n>.bmp, storm_strip.bmp, ice_strip.bmp
//   Map/terrain types.csv, Map/SpriteDB.csv
//   GFX/Map/Shields/shield_<tag>.bmp, small/smallshield_<tag>.bmp (4 frames)
//   for every tag of the country table, and under shield_<tag><extension>
//   for each flag-name extension a country record of the folder's scenarios
//   gives its tag; the relation shields and their palettes crest_palette.bmp, yellow_red_p.bmp
//
//   vt2_spritedata <output folder>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/countrydb.h"

namespace {

std::string gOut;

struct Rgb {
    uint8_t r, g, b;
};

void MakeDirs(const std::string& path)
{
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        cur += path[i];
        if (path[i] == '/' && cur.size() > 1)
            ::mkdir(cur.c_str(), 0755);
    }
}

void Write(const std::string& rel, const std::string& bytes)
{
    std::string path = gOut + "/" + rel;
    MakeDirs(path.substr(0, path.rfind('/') + 1));
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "vt2_spritedata: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A bottom-up BMP: 8-bit over a palette (pixels are indices) or 24-bit
// (pixels are 0xRRGGBB).
std::string Bmp(int w, int h, int bits, const std::vector<Rgb>* palette, const std::vector<uint32_t>& px)
{
    const int pitch = ((w * bits / 8) + 3) & ~3;
    const uint32_t table = bits == 8 ? 1024 : 0;
    const uint32_t offset = 54 + table;
    std::string out = "BM";
    Put32(out, offset + static_cast<uint32_t>(pitch * h));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(pitch * h));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, bits == 8 ? 256 : 0);
    Put32(out, 0);
    if (bits == 8)
        for (const Rgb& c : *palette) {
            out.push_back(static_cast<char>(c.b));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.r));
            out.push_back(0);
        }
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            uint32_t v = px[static_cast<size_t>(y * w + x)];
            if (bits == 8) {
                row.push_back(static_cast<char>(v));
            } else {
                row.push_back(static_cast<char>(v & 255));
                row.push_back(static_cast<char>((v >> 8) & 255));
                row.push_back(static_cast<char>((v >> 16) & 255));
            }
        }
        row.append(static_cast<size_t>(pitch) - row.size(), '\0');
        out += row;
    }
    return out;
}

// Index 0 transparent green, 1 shadow black, 2.. a 6x6x6 colour cube, then
// greys.
std::vector<Rgb> CubePalette(int tint)
{
    std::vector<Rgb> p(256, Rgb{0, 0, 0});
    p[0] = {0, 255, 0};
    int i = 2;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                auto c = [&](int v, int t) { return static_cast<uint8_t>(std::min(255, v * 51 + t)); };
                p[static_cast<size_t>(i++)] = {c(r, tint), c(g, 0), c(b, 0)};
            }
    for (int k = 0; i < 256; ++i, ++k) {
        auto v = static_cast<uint8_t>(k * 255 / 37);
        p[static_cast<size_t>(i)] = {v, v, v};
    }
    return p;
}

int Cube(int r, int g, int b) { return 2 + r * 36 + g * 6 + b; }

// The greys of the generic palette, 0 (black) to 37 (white).
int Grey(int k) { return 218 + std::clamp(k, 0, 37); }

// A landscape decoration of kind k (plains, forest, mountain, desert, marsh,
// sea), variant v, in a w x h frame; `put(x, y, colour)` sets a pixel.
template <class Put>
void DrawLandscape(int k, int v, bool winter, int w, int h, Put put)
{
    uint32_t state = static_cast<uint32_t>(k * 131 + v * 17 + 5) * 2654435761u + 1;
    auto unit = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / 16777216.0;
    };
    auto disc = [&](double cx, double cy, double r, const int tones[4]) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy > r * r)
                    continue;
                const double lit = (-dx - dy) / (1.4 * r);
                put(x, y, tones[std::clamp(static_cast<int>(std::lround(1.6 + 1.6 * lit)), 0, 3)]);
            }
    };
    switch (k) {
    case 1:
    case 0: {  // a grove, or a few bushes on the grass
        const int summer[4] = {Cube(0, 1, 0), Cube(0, 2, 0), Cube(1, 3, 0), Cube(2, 4, 1)};
        const int snowy[4] = {Cube(1, 2, 2), Cube(3, 3, 4), Cube(4, 4, 5), Cube(5, 5, 5)};
        const int count = k == 1 ? 5 + v : 2 + v / 3;
        struct Crown {
            double x, y, r;
        };
        std::vector<Crown> crowns;
        for (int attempt = 0; attempt < 200 && static_cast<int>(crowns.size()) < count; ++attempt) {
            const double r = k == 1 ? 2.4 + unit() * 1.4 : 1.5 + unit() * 0.8;
            const double x = r + 1 + unit() * (w - 2 * r - 3), y = r + 1 + unit() * (h - 2 * r - 3);
            bool clear = true;
            for (const Crown& c : crowns)
                clear = clear && std::hypot(c.x - x, c.y - y) >= (c.r + r) * 0.8;
            if (clear)
                crowns.push_back({x, y, r});
        }
        std::sort(crowns.begin(), crowns.end(), [](const Crown& a, const Crown& b) { return a.y < b.y; });
        for (const Crown& c : crowns) {  // shadow, south-east
            const int shadow[4] = {1, 1, 1, 1};
            disc(c.x + 1.2, c.y + 1.2, c.r, shadow);
        }
        for (const Crown& c : crowns)
            disc(c.x, c.y, c.r, winter ? snowy : summer);
        break;
    }
    case 2: {  // a peak: the lit west face, the shaded east one, snow on top
        const double peak = w * (0.4 + 0.2 * unit());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double half = (y + 1.0) * (w * 0.48) / h;
                const double dx = x + 0.5 - peak;
                if (std::abs(dx) > half)
                    continue;
                const bool snow = y < h * (winter ? 0.75 : 0.35) + 1.5 * std::sin(x * 1.7 + v);
                const bool west = dx < 0.6 * std::sin(y * 0.9 + v);
                const int rock = west ? Grey(27 - y * 6 / h) : Grey(15 - y * 4 / h);
                put(x, y, snow ? (west ? Grey(37) : Grey(29)) : rock);
            }
        break;
    }
    case 3: {  // a dune: a crest with its lit side and its steep lee
        const double crest = h * 0.45;
        for (int x = 1; x < w - 1; ++x) {
            const double t = static_cast<double>(x) / w;
            const double top = crest + h * 0.35 * (1 - std::sin(t * 3.14159));
            for (int y = static_cast<int>(top); y < h - 1; ++y) {
                const bool lee = t > 0.55 && y < top + (h - top) * 0.5;
                put(x, y, lee ? Cube(4, 3, 1) : (y < top + 2 ? Cube(5, 5, 3) : Cube(5, 4, 2)));
            }
        }
        break;
    }
    case 4: {  // a pool with reeds
        const int water = winter ? Cube(4, 5, 5) : Cube(2, 3, 4);
        const double cx = w * 0.5, cy = h * 0.7, rx = w * 0.35, ry = h * 0.15 + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1)
                    put(x, y, dy < -0.4 ? (winter ? Cube(5, 5, 5) : Cube(3, 4, 4)) : water);
            }
        for (int r = 0; r < 4 + v / 2; ++r) {
            const int x = static_cast<int>(cx - rx + unit() * 2 * rx);
            const int tall = 3 + static_cast<int>(unit() * (h * 0.4));
            for (int j = 0; j < tall; ++j)
                put(x, static_cast<int>(cy - ry) - j + 1, j == tall - 1 ? Cube(3, 3, 1) : Cube(1, 2, 0));
        }
        break;
    }
    default: {  // waves: short crests with a dark trough beneath
        for (int n = 0; n < 2 + v / 3; ++n) {
            const int x0 = 2 + static_cast<int>(unit() * (w - 10)), y0 = 3 + static_cast<int>(unit() * (h - 6));
            for (int i = 0; i < 7; ++i) {
                const int y = y0 - (i == 2 || i == 3 || i == 4 ? 1 : 0);
                put(x0 + i, y, winter ? Cube(5, 5, 5) : Cube(4, 5, 5));
                put(x0 + i, y + 1, Cube(0, 1, 3));
            }
        }
        break;
    }
    }
}

// ---- Strips -----------------------------------------------------------------

// One strip of `frames` columns of w x h: a figure of the given colour over a
// shadow, whose marker moves from frame to frame.
std::string Strip(int w, int h, int frames, int body, int accent, int shape)
{
    std::vector<uint32_t> px(static_cast<size_t>(w * frames * h), 0);
    auto set = [&](int f, int x, int y, int v) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[static_cast<size_t>(y * w * frames + f * w + x)] = static_cast<uint32_t>(v);
    };
    for (int f = 0; f < frames; ++f) {
        // Shadow ellipse at the foot.
        for (int y = h - 4; y < h; ++y)
            for (int x = 2; x < w - 2; ++x)
                set(f, x, y, 1);
        for (int y = 2; y < h - 4; ++y)
            for (int x = 3; x < w - 3; ++x) {
                bool in;
                switch (shape) {
                case 1:  // hull: wider at the top
                    in = y > h / 2 && x >= 3 + (y - h / 2) / 2 && x < w - 3 - (y - h / 2) / 2;
                    in = in || (x == w / 2 && y < h / 2);
                    break;
                case 2:  // building: a house
                    in = y >= h / 3 || (x >= w / 2 - (y - 2) && x <= w / 2 + (y - 2));
                    break;
                default:  // figure: head and body
                    in = (y < h / 3 && x >= w / 2 - 2 && x <= w / 2 + 1) || (y >= h / 3 && x >= w / 2 - 4 && x <= w / 2 + 3);
                }
                if (in)
                    set(f, x, y, body);
            }
        // The moving marker.
        const int mx = 3 + (f * 3) % (w - 6);
        for (int y = 2; y < 5; ++y)
            for (int x = mx; x < mx + 3; ++x)
                set(f, x, y, accent);
    }
    static const std::vector<Rgb> palette = CubePalette(0);
    return Bmp(w * frames, h, 8, &palette, px);
}

std::vector<std::string> gScripts;

void Script(const std::string& file, const std::string& bitmap, int frames, int speed, int ox, int oy,
            const char* palette, const char* extra = "")
{
    std::string s = "sprite = {\n";
    s += "\tbitmap = \"" + bitmap + "\"\n";
    s += "\tframes = " + std::to_string(frames) + "\n";
    s += "\tspeed = " + std::to_string(speed) + "\n";
    s += "\torigin = { x = " + std::to_string(ox) + " y = " + std::to_string(oy) + " }\n";
    if (palette)
        s += std::string("\tpalette = \"") + palette + "\"\n";
    s += extra;
    s += "}\n";
    Write("GFX/Map/Units/" + file, s);
    gScripts.push_back(file);
}

const char* const kDirections[] = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

// The ids a column of DB/country.csv in the output folder names (0 the tag
// column); a tag no country has is left out.
std::set<int> CountryTableNationalities(int column)
{
    const std::string path = gOut + "/DB/country.csv";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vt2_spritedata: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::set<int> out;
    std::string line;
    std::getline(in, line);  // column titles
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string field;
        for (int c = 0; c <= column && std::getline(row, field, ';'); ++c)
            if (c == column)
                if (const int id = CCountryDB::TagToID(field.c_str()))
                    out.insert(id);
    }
    return out;
}

void Units()
{
    // The strips every nationality shares: one per kind, pose and level.
    const char* poses[] = {"stand", "walk", "fire"};
    for (int level = 0; level <= 3; ++level)
        for (int k = 0; k < 3; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "GFX/Map/Units/bmp/army_%s_%d.bmp", poses[k], level);
            Write(name, Strip(24, 32, 8, Cube(3 + level % 3, 1, 1), Cube(5, 5, 0), 0));
            std::snprintf(name, sizeof name, "GFX/Map/Units/bmp/navy_%s_%d.bmp", poses[k], level);
            Write(name, Strip(32, 32, 8, Cube(1, 1, 3 + level % 3), Cube(5, 5, 5), 1));
        }
    Write("GFX/Map/Units/bmp/navy_sink.bmp", Strip(32, 32, 8, Cube(1, 1, 2), Cube(0, 0, 5), 1));
    Write("GFX/Map/Units/bmp/natives.bmp", Strip(24, 32, 8, Cube(4, 2, 0), Cube(5, 5, 0), 0));

    // The palette lives in the shared strip: every nationality draws
    // through the same one.
    const char* palette = "armypalette 3.bmp";
    std::set<std::string> written;
    auto script = [&](const std::string& file, const std::string& bmp, int speed, int ox, int oy) {
        if (written.insert(file).second)
            Script(file, bmp, 8, speed, ox, oy, palette);
    };
    // kind "army" or "navy"; the strip of a level above 3 is the level 3 one.
    auto pose = [&](const char* tag, const char* kind, int k, const char* direction, int level) {
        std::string file = std::string("c-") + tag + " t-" + kind + " a-" + poses[k];
        if (direction)
            file += std::string(" d-") + direction;
        file += " l-" + std::to_string(level) + ".spr";
        const bool army = kind[0] == 'a';
        const std::string bmp = std::string(army ? "army_" : "navy_") + poses[k] + "_" + std::to_string(std::min(level, 3)) + ".bmp";
        script(file, bmp, k == 1 ? 8 : 25, army ? 12 : 16, army ? 28 : 26);
    };

    const int nations[] = {12, 335, 1, 8};
    for (int id : nations) {
        const char* tag = CCountryDB::IDToTag(id);
        // The fallback nationalities have every pose; the others stand.
        const int poseCount = id == 12 || id == 335 ? 3 : 1;
        for (int level = 0; level <= 3; ++level)
            for (int k = 0; k < poseCount; ++k)
                for (const char* d : kDirections) {
                    pose(tag, "army", k, d, level);
                    pose(tag, "navy", k, d, level);
                }
    }
    // The natives stand in their provinces in a picture of their own, the
    // nationality's army standing at level 1: a country's army of that
    // nationality shares it, as the two ask the same keys.
    const int natives[] = {44, 62, 64, 65, 76};
    for (int id : natives) {
        char file[128];
        std::snprintf(file, sizeof file, "c-%s t-army a-stand.spr", CCountryDB::IDToTag(id));
        Script(file, "natives.bmp", 8, 25, 12, 28, "aiw_armystripp palette.bmp");
    }
    auto nativesStand = [&](int id, const char* kind, int level) {
        return kind[0] == 'a' && level == 1 && std::find(std::begin(natives), std::end(natives), id) != std::end(natives);
    };
    // Every nationality whose armies or fleets a country shows (the country
    // table's unit and ship columns), and the two an army without pictures of
    // its own falls back to, has each pose a unit takes on the map: standing
    // without a direction, marching the eight ways, fighting as a battle's
    // attacker (north-east) or defender (south-west) and in the fixed poses
    // of a unit left in a combat (left, right), at each level its technology
    // gives it: an army's is the sprite column of the land technology (0 to
    // 3), a fleet's one above that of the naval technology (1 to 4). A unit
    // whose keys find no script keeps the picture its sprite took last.
    const char* const fightDirections[] = {"ne", "sw", "l", "r"};
    auto everyPose = [&](const std::set<int>& ids, const char* kind, int lowest, int highest) {
        for (int id : ids) {
            const char* tag = CCountryDB::IDToTag(id);
            for (int level = lowest; level <= highest; ++level) {
                if (!nativesStand(id, kind, level))
                    pose(tag, kind, 0, nullptr, level);
                for (const char* d : kDirections)
                    pose(tag, kind, 1, d, level);
                for (const char* d : fightDirections)
                    pose(tag, kind, 2, d, level);
            }
        }
    };
    std::set<int> armies = CountryTableNationalities(5);
    std::set<int> fleets = CountryTableNationalities(6);
    armies.insert({12, 335});
    fleets.insert({12, 335});
    everyPose(armies, "army", 0, 3);
    everyPose(fleets, "navy", 1, 4);
    for (int id : nations)
        for (int level = 0; level <= 3; ++level)
            script(std::string("c-") + CCountryDB::IDToTag(id) + " t-navy a-sink d-ne l-" + std::to_string(level) + ".spr",
                   "navy_sink.bmp", 10, 16, 26);
}

// The ids the CityNationality column (the eighth) of DB/country.csv in the
// output folder names; a tag no country has is left out.
std::set<int> CityNationalities() { return CountryTableNationalities(7); }

void Buildings()
{
    struct Kind {
        const char* type;
        const char* bmp;
        int w, h, frames, body;
    };
    const Kind kinds[] = {
        {"city", "city.bmp", 32, 32, 4, Cube(4, 3, 2)},        {"colony", "colony.bmp", 24, 24, 4, Cube(3, 4, 2)},
        {"tpost", "tpost.bmp", 24, 24, 4, Cube(4, 4, 1)},      {"cot", "cot.bmp", 32, 32, 4, Cube(5, 4, 0)},
        {"port", "port.bmp", 32, 24, 4, Cube(2, 2, 4)},        {"shipyard", "shipyard.bmp", 32, 24, 4, Cube(2, 3, 4)},
        {"barrack", "barrack.bmp", 24, 24, 4, Cube(3, 2, 2)},  {"fire", "fire.bmp", 16, 24, 8, Cube(5, 2, 0)},
        {"smoke", "smoke.bmp", 16, 24, 8, Cube(3, 3, 3)},      {"build", "build.bmp", 24, 24, 4, Cube(4, 3, 3)},
        {"mec", "mec.bmp", 24, 24, 8, Cube(5, 5, 3)},          {"manu", "manu.bmp", 24, 24, 4, Cube(3, 3, 4)},
        {"loot", "loot.bmp", 24, 24, 8, Cube(5, 1, 1)},        {"strait", "strait.bmp", 16, 16, 4, Cube(0, 3, 5)},
        {"stability", "stability.bmp", 16, 16, 4, Cube(5, 5, 0)}, {"siege", "siege.bmp", 32, 32, 8, Cube(4, 1, 4)},
    };
    for (const Kind& k : kinds)
        Write(std::string("GFX/Map/Units/bmp/") + k.bmp, Strip(k.w, k.h, k.frames, k.body, Cube(5, 5, 5), 2));
    auto find = [&](const char* type) -> const Kind& {
        for (const Kind& k : kinds)
            if (std::string(k.type) == type)
                return k;
        std::exit(2);
    };
    auto one = [&](const std::string& file, const char* type, int speed, const char* extra = "") {
        const Kind& k = find(type);
        Script(file, k.bmp, k.frames, speed, k.w / 2, k.h - 4, "navysmoke palette.bmp", extra);
    };
    const char* forts[] = {"fort0", "fort1", "fort2"};
    for (int id : {12, 335}) {
        const char* tag = CCountryDB::IDToTag(id);
        for (int level = 1; level <= 5; ++level)
            for (const char* a : forts)
                one(std::string("c-") + tag + " t-city a-" + a + " l-" + std::to_string(level) + ".spr", "city", 30);
        for (const char* a : forts)
            one(std::string("c-") + tag + " t-colony a-" + a + " l-1.spr", "colony", 30);
    }
    // The fallback nationalities' colonies: a colony never takes a fortress
    // action, so it asks for the picture without one (a town that became a
    // colony keeps its last action), at level 1 and, grown, at level 2.
    for (int id : {12, 335}) {
        const char* tag = CCountryDB::IDToTag(id);
        for (const char* l : {" l-1.spr", " l-2.spr"})
            one(std::string("c-") + tag + " t-colony" + l, "colony", 30);
        for (const char* a : forts)
            one(std::string("c-") + tag + " t-colony a-" + a + " l-2.spr", "colony", 30);
    }
    // Every other nationality whose cities a country shows (the country
    // table's city column), and the nationalities that choose the province
    // window's town styles (owned cities and the natives' towns), stand in
    // the same strip at the three levels a city takes on the map; their
    // colonies are cities of level 1. Without a script of its own a city
    // keeps the first picture its sprite took.
    std::set<int> towns = CityNationalities();
    towns.insert({44, 62, 63, 64, 65, 76});
    towns.erase(12);
    towns.erase(335);
    for (int id : towns) {
        const char* tag = CCountryDB::IDToTag(id);
        for (int level = 1; level <= 3; ++level)
            for (const char* a : forts)
                one(std::string("c-") + tag + " t-city a-" + a + " l-" + std::to_string(level) + ".spr", "city", 30);
    }
    // A natives' town never takes a fortress action: it asks for its
    // nationality's town without one.
    for (int id : {44, 62, 64, 65, 76})
        one(std::string("c-") + CCountryDB::IDToTag(id) + " t-city l-1.spr", "city", 30);
    one("t-tpost.spr", "tpost", 30);
    one("t-cot.spr", "cot", 30);
    one("t-port l-1.spr", "port", 30);
    one("t-port l-2.spr", "port", 30);
    one("t-port a-blockade l-1.spr", "port", 10);
    one("t-shipyard l-1.spr", "shipyard", 30);
    one("t-shipyard l-2.spr", "shipyard", 30);
    one("t-barrack.spr", "barrack", 30);
    for (int level = 0; level <= 3; ++level)
        one("t-fire l-" + std::to_string(level) + ".spr", "fire", 6, "\ttransparency = 1\n\topacity = 24\n");
    one("t-smoke.spr", "smoke", 8, "\ttransparency = 2\n\topacity = 0\n");
    one("t-build.spr", "build", 25);
    for (const char* a : {"horse", "ship", "wagon"})
        for (int d = 0; d < 8; ++d)
            one(std::string("t-mec a-") + a + " d-" + kDirections[d] + ".spr", "mec", 10);
    one("t-manu.spr", "manu", 25);
    for (const char* a : {"manufactory", "goods", "arts", "weap", "wine", "naval"})
        one(std::string("t-manu a-") + a + ".spr", "manu", 25);
    one("t-loot.spr", "loot", 10);
    one("t-strait.spr", "strait", 25);
    one("t-stability.spr", "stability", 25);
    one("t-siege d-l.spr", "siege", 12);
    one("t-army a-siegetower.spr", "siege", 12);
    // A script without codes: the look of every new unit sprite.
    one("none.spr", "build", 25);
}

// ---- Pictures ------------------------------------------------------------------

// The cube colour of each colour name of the country table, by its index
// (CCountryDB::GetColor).
int NamedColour(int index)
{
    static const int kCube[][3] = {
        {0, 0, 0}, {0, 4, 0}, {5, 3, 0}, {2, 4, 5}, {4, 4, 4}, {4, 3, 1}, {4, 4, 0}, {5, 5, 0},
        {2, 2, 2}, {5, 5, 3}, {3, 3, 3}, {0, 2, 0}, {0, 0, 5}, {5, 2, 2}, {5, 5, 5}, {2, 1, 0},
        {5, 0, 0}, {2, 5, 2}, {5, 4, 2}, {3, 2, 0}, {0, 0, 2}, {3, 0, 0}, {4, 2, 0},
    };
    constexpr int n = static_cast<int>(sizeof kCube / sizeof kCube[0]);
    const int* c = kCube[index >= 0 && index < n ? index : CCountryDB::kFallbackColor];
    return Cube(c[0], c[1], c[2]);
}

// The two colours of each country in DB/country.csv of the output folder
// (tag;Color;FantasyColor;...), by country id.
std::map<int, std::pair<int, int>> CountryColours()
{
    const std::string path = gOut + "/DB/country.csv";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vt2_spritedata: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::map<int, std::pair<int, int>> out;
    std::string line;
    std::getline(in, line);  // column titles
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string tag, first, second;
        std::getline(row, tag, ';');
        std::getline(row, first, ';');
        std::getline(row, second, ';');
        if (const int id = CCountryDB::TagToID(tag.c_str()))
            out[id] = {CCountryDB::GetColor(first.c_str()), CCountryDB::GetColor(second.c_str())};
    }
    return out;
}

void Pictures()
{
    const std::vector<Rgb> palette = CubePalette(0);
    for (const char* name : {"armypalette 3.bmp", "navysmoke palette.bmp"})
        Write(std::string("GFX/palette/") + name, Bmp(16, 16, 8, &palette, std::vector<uint32_t>(256, 2)));
    const std::vector<Rgb> warm = CubePalette(40);
    Write("GFX/palette/aiw_armystripp palette.bmp", Bmp(16, 16, 8, &warm, std::vector<uint32_t>(256, 2)));

    Write("GFX/dummy.bmp", Bmp(4, 4, 8, &palette, std::vector<uint32_t>(16, 0)));

    // Pointers: eight small triangles pointing north, clockwise.
    {
        const int w = 16, h = 16, frames = 8;
        std::vector<uint32_t> px(static_cast<size_t>(w * frames * h), 0);
        for (int f = 0; f < frames; ++f) {
            const float a = static_cast<float>(f) * 3.14159265f / 4.0f;
            const float dx = std::sin(a), dy = -std::cos(a);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float rx = static_cast<float>(x) - 7.5f, ry = static_cast<float>(y) - 7.5f;
                    const float along = rx * dx + ry * dy, across = std::fabs(rx * dy - ry * dx);
                    if (along > -5 && along < 6 && across < (6 - along) * 0.5f)
                        px[static_cast<size_t>(y * w * frames + f * w + x)] = static_cast<uint32_t>(Cube(5, 5, 0));
                }
        }
        Write("GFX/Map/T-MAP_ARROWS.bmp", Bmp(w * frames, h, 8, &palette, px));
    }
    // Flags: 25 frames of a waving banner, 8-bit over the cube (drawn
    // through "flag palette.bmp"). The nationalities that have unit scripts
    // keep their own colours (the sprite goldens show them); every other
    // country flies its map colour beside its second colour.
    {
        const int w = 14, h = 12, frames = 25;
        // cloth(x, y) -> palette index, or -1 for none.
        auto banner = [&](auto cloth) {
            std::vector<uint32_t> px(static_cast<size_t>(w * frames * h), 0);
            for (int f = 0; f < frames; ++f)
                for (int x = 0; x < w; ++x) {
                    // The pole, then cloth that rises and falls along a wave
                    // travelling one column a frame.
                    const int lift = x == 0 ? 0 : ((x + f) % 6 < 3 ? 0 : 1);
                    for (int y = 0; y < h; ++y) {
                        uint32_t v = 0;
                        if (x == 0)
                            v = static_cast<uint32_t>(Cube(1, 1, 1));
                        else if (y - lift >= 1 && y - lift < 8)
                            v = static_cast<uint32_t>(cloth(x - 1, y - lift - 1));
                        px[static_cast<size_t>(y * w * frames + f * w + x)] = v;
                    }
                }
            return Bmp(w * frames, h, 8, &palette, px);
        };
        auto halves = [&](int left, int right) {
            return banner([=](int x, int) { return x * 2 / (w - 1) == 0 ? left : right; });
        };
        const int own[][3] = {{12, Cube(5, 0, 0), Cube(5, 5, 5)},
                              {335, Cube(0, 0, 4), Cube(5, 5, 0)},
                              {1, Cube(0, 3, 0), Cube(5, 5, 5)},
                              {8, Cube(4, 0, 4), Cube(5, 3, 0)}};
        const std::map<int, std::pair<int, int>> colours = CountryColours();
        for (int id = 1; id < CCountryDB::kCountries; ++id) {
            if (!DBCountries[id].tag[0])
                continue;
            std::string bytes;
            for (const auto& o : own)
                if (o[0] == id)
                    bytes = halves(o[1], o[2]);
            if (bytes.empty()) {
                const auto it = colours.find(id);
                const int first = it == colours.end() ? CCountryDB::kFallbackColor : it->second.first;
                const int second = it == colours.end() ? CCountryDB::kFallbackColor : it->second.second;
                bytes = halves(NamedColour(first), NamedColour(second));
            }
            Write(std::string("GFX/Map/Flags/flag_") + DBCountries[id].tag + ".bmp", bytes);
            // The sample scenario's Spanish record flies its old flag.
            if (std::string(DBCountries[id].tag) == "SPA")
                Write("GFX/Map/Flags/flag_SPA_old.bmp", bytes);
        }
        // A unit where its owner has no access: grey cloth crossed in black.
        Write("GFX/Map/Flags/flag_exiled.bmp", banner([](int x, int y) {
                  return x == y + 3 || x == 9 - y ? Cube(0, 0, 0) : Cube(3, 3, 3);
              }));
        // A retreating unit: plain white.
        Write("GFX/Map/Flags/flag_retreat.bmp", banner([](int, int) { return Cube(5, 5, 5); }));
    }
    // Minimap dots (24-bit: exact colours; pure green is transparent).
    auto dot = [&](uint32_t colour) {
        std::vector<uint32_t> px(16, colour);
        px[0] = px[3] = px[12] = px[15] = 0x00FF00;
        return Bmp(4, 4, 24, nullptr, px);
    };
    Write("GFX/Interface/dot_red.bmp", dot(0xFF0000));
    Write("GFX/Interface/dot_pink.bmp", dot(0xFF80C0));
    // Leader icons: explorer, conquistador, unload marker; 8 x 7 each.
    {
        const int w = 8, h = 7;
        const uint32_t colours[] = {0x40A0FF, 0xFFC000, 0xFFFFFF};
        std::vector<uint32_t> px(static_cast<size_t>(w * 3 * h), 0x00FF00);
        for (int f = 0; f < 3; ++f)
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < w - 1; ++x)
                    px[static_cast<size_t>(y * w * 3 + f * w + x)] = (x + y + f) % 3 == 0 ? 0x202020 : colours[f];
        Write("GFX/Interface/profsmall.bmp", Bmp(w * 3, h, 24, nullptr, px));
    }
    auto strip = [&](const std::string& file, int w, int h, int frames, int base) {
        std::vector<uint32_t> px(static_cast<size_t>(w * frames * h), 0);
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x + y + f) % 4 == 0)
                        px[static_cast<size_t>(y * w * frames + f * w + x)] = static_cast<uint32_t>(base + f % 4);
        Write(file, Bmp(w * frames, h, 8, &palette, px));
    };
    strip("GFX/Map/Landscape/storm_strip.bmp", 32, 32, 8, Cube(2, 2, 2));
    strip("GFX/Map/Landscape/ice_strip.bmp", 32, 32, 8, Cube(4, 5, 5) - 3);
    strip("GFX/Interface/religions.bmp", 16, 16, 11, Cube(3, 3, 0));
    strip("GFX/Interface/PIW/buildings/resource.bmp", 16, 16, 21, Cube(2, 4, 1));

    // Landscape decorations: two frames, summer and winter, each a small
    // drawing lit from the north-west: a grove of crowns, a peak with its
    // snow, bushes on grass, a dune, reeds by a pool, waves.
    const char* kinds[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"};
    for (int k = 0; k < 6; ++k)
        for (int v = 0; v <= 7; ++v) {
            const int w = 24 + 8 * (v % 2), h = 16 + 4 * v;
            std::vector<uint32_t> px(static_cast<size_t>(2 * w * h), 0);
            for (int f = 0; f < 2; ++f)
                DrawLandscape(k, v, f == 1, w, h, [&](int x, int y, int c) {
                    if (x >= 0 && x < w && y >= 0 && y < h)
                        px[static_cast<size_t>(y * 2 * w + f * w + x)] = static_cast<uint32_t>(c);
                });
            char file[96];
            std::snprintf(file, sizeof file, "GFX/Map/Landscape/%s%d.bmp", kinds[k], v);
            Write(file, Bmp(2 * w, h, 8, &palette, px));
        }
}

// ---- Shields ------------------------------------------------------------------

// The shield names of the country table's tags: each tag, and each tag with
// the flag-name extension that a "country" record of a scenario in the
// folder gives it (the game glues the extension to the tag). A record's tag
// is the first "tag" after its opening line; its "flagname" follows.
std::set<std::string> ShieldNames()
{
    std::set<std::string> names;
    for (int id = 1; id < CCountryDB::kCountries; ++id)
        if (DBCountries[id].tag[0])
            names.insert(DBCountries[id].tag);
    static const std::regex open(R"(^\s*country\s*=\s*\{\s*(#.*)?$)");
    static const std::regex tag(R"re(^\s*tag\s*=\s*"?([A-Za-z0-9]{3})"?)re");
    static const std::regex flag(R"re(^\s*flagname\s*=\s*"([A-Za-z0-9_-]{1,32})")re");
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(gOut) / "Scenarios";
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".gxg")
            files.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "vt2_spritedata: cannot list %s: %s\n", folder.c_str(), error.message().c_str());
        std::exit(1);
    }
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vt2_spritedata: cannot read %s\n", file.c_str());
            std::exit(1);
        }
        std::string line, current;
        bool inRecord = false;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, open)) {
                inRecord = true;
                current.clear();
            } else if (inRecord && current.empty() && std::regex_search(line, m, tag)) {
                current = m[1].str();
            } else if (inRecord && !current.empty() && std::regex_search(line, m, flag)) {
                if (CCountryDB::TagToID(current.c_str()) > 0)
                    names.insert(current + m[1].str());
                inRecord = false;
            }
        }
    }
    return names;
}

// A heraldic shield of `frames` columns: a pointed escutcheon split in two
// tinctures with a border. Frame 3 is the refusing-trade look (dimmed and
// struck through); the others differ only by a glint.
std::string ShieldPicture(int w, int h, int frames, int field, int charge, const std::vector<Rgb>& palette)
{
    std::vector<uint32_t> px(static_cast<size_t>(w * frames * h), 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int half = w / 2;
                const int narrowing = y > h * 2 / 3 ? (y - h * 2 / 3) * half / (h - h * 2 / 3) : 0;
                if (x < narrowing || x >= w - narrowing)
                    continue;
                const bool edge = y == 0 || x == narrowing || x == w - 1 - narrowing || y == h - 1;
                int v = edge ? Cube(1, 1, 1) : (x < half ? field : charge);
                if (f == 3 && !edge && (x - y == 0 || x + y == w - 1))
                    v = Cube(5, 0, 0);
                else if (f == 3 && !edge)
                    v = Cube(1, 1, 1) + 1;
                else if (f == 1 && x == half / 2 && y == 2)
                    v = Cube(5, 5, 5);
                px[static_cast<size_t>(y * w * frames + f * w + x)] = static_cast<uint32_t>(v);
            }
    return Bmp(w * frames, h, 8, &palette, px);
}

// A relation picture: a small round badge of one colour with a mark; the
// war picture's frames pulse.
std::string RelationPicture(int frames, int colour, int mark, const std::vector<Rgb>& palette)
{
    const int w = 16, h = 16;
    std::vector<uint32_t> px(static_cast<size_t>(w * frames * h), 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
                const int r = w - 1 - (frames > 1 ? f % 3 : 0);
                if (dx * dx + dy * dy > r * r)
                    continue;
                const bool marked = (mark == 0 && std::abs(dx) < 3) || (mark == 1 && std::abs(dy) < 3) ||
                                    (mark == 2 && std::abs(dx - dy) < 3) || (mark == 3 && std::abs(dx + dy) < 3);
                px[static_cast<size_t>(y * w * frames + f * w + x)] = static_cast<uint32_t>(marked ? Cube(5, 5, 5) : colour);
            }
    return Bmp(w * frames, h, 8, &palette, px);
}

void Shields()
{
    const std::vector<Rgb> crest = CubePalette(20);
    const std::vector<Rgb> warm = CubePalette(60);
    Write("GFX/palette/crest_palette.bmp", Bmp(16, 16, 8, &crest, std::vector<uint32_t>(256, 2)));
    Write("GFX/palette/yellow_red_p.bmp", Bmp(16, 16, 8, &warm, std::vector<uint32_t>(256, 2)));

    const std::vector<Rgb> cube = CubePalette(0);
    for (const std::string& name : ShieldNames()) {
        // Tinctures from the tag's letters, so each country keeps its look
        // under every extension.
        const std::string tag = name.substr(0, 3);
        const int a = tag[0] * 7 + tag[1], b = tag[1] * 5 + tag[2] * 3;
        const int field = Cube(a % 6, (a / 6) % 6, (a / 36) % 6);
        const int charge = Cube(5 - b % 6, (b / 6) % 6, 5 - (b / 36) % 6);
        Write("GFX/Map/Shields/shield_" + name + ".bmp", ShieldPicture(24, 28, 4, field, charge, cube));
        Write("GFX/Map/Shields/small/smallshield_" + name + ".bmp", ShieldPicture(12, 14, 4, field, charge, cube));
    }

    struct Relation {
        const char* file;
        int frames, colour, mark;
    };
    static const Relation kRelations[] = {
        {"shield_dynastic_alliance.bmp", 1, Cube(4, 0, 4), 0},
        {"shield_millitary_coop.bmp", 1, Cube(0, 3, 0), 1},
        {"shield_defensive_alliance.bmp", 1, Cube(0, 2, 4), 2},
        {"shield_warpact.bmp", 1, Cube(0, 4, 1), 3},
        {"shield_vassal.bmp", 1, Cube(4, 4, 0), 1},
        {"shield_war.bmp", 11, Cube(5, 1, 0), 2},
        {"shield_casus_belli.bmp", 1, Cube(4, 2, 0), 0},
    };
    for (const Relation& r : kRelations)
        Write(std::string("GFX/Map/Shields/") + r.file, RelationPicture(r.frames, r.colour, r.mark, crest));
}

void Tables()
{
    // Rows in the order of the province terrain codes; the third field is
    // the movement cost.
    Write("Map/terrain types.csv",
          "Code;Name;Cost;\r\n"
          "0;Plains;1.00;\r\n"
          "1;Forest;1.50;\r\n"
          "2;Mountain;2.00;\r\n"
          "3;Desert;1.25;\r\n"
          "4;Marsh;1.75;\r\n"
          "5;Sea;1.00;\r\n"
          "6;River;1.25;\r\n"
          "7;Hills;1.50;\r\n"
          "8;Jungle;2.00;\r\n"
          "9;Tundra;1.50;\r\n");
    Write("Map/SpriteDB.csv",
          "Name;X;Y;Province;Name2;\r\n"
          "Forest1;1210;2350;1;Forest1;\r\n"
          "Forest2;1250;2370;1;Forest2;\r\n"
          "Mountain3;2400;2600;2;Mountain3;\r\n"
          "Plains1;3000;2500;3;Plains1;\r\n"
          "Sea1;500;500;2020;Sea1;\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vt2_spritedata <output folder>\n");
        return 2;
    }
    gOut = argv[1];
    Units();
    Buildings();
    Pictures();
    Shields();
    Tables();
    return 0;
}
