// Makes the front end's sample games in the game folder "GXII Data Files"
// from the scenarios already copied into it:
//   Scenarios/powers1492.gxg: the world of Scenarios/campaign1492.gxg under a
//     header of its own: twelve countries to choose from, "optionmode" 1
//     with the fog of war and the game type (supremacy) preset and locked,
//     and two scenario options
//   Scenarios/rivals1492.gxg and Scenarios/ventures1492.gxg: the world
//     of Scenarios/discovery.gxg as a deathmatch (game type 2) and as a
//     mission game (game type 3, its great powers with their mission areas
//     and targets), each type preset and locked ("optionmode" 1)
//   Tutorial/Chapter1.gxg and Chapter4.gxg to Chapter9.gxg: the sample world
//     as tutorial games played by England, which holds three provinces of
//     its own there, each naming its script (Tutorial/Chapter<n>.csv)
// A header is written whole; the world below it is the source file's from
// the line after its header's closing brace, with the source header's "id"
// statements carried over, so that the run-time ids go on from the same
// counters.
//
//   vt2_samplegames <data folder>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>


namespace {

std::string gOut;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "vt2_samplegames: %s\n", why.c_str());
    std::exit(1);
}

void MakeDirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0755);
}

void Write(const std::string& rel, const std::string& bytes)
{
    const std::string path = gOut + rel;
    MakeDirs(path.substr(0, path.rfind('/')));
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
}

std::string Read(const std::string& rel)
{
    std::ifstream in(gOut + rel, std::ios::binary);
    if (!in)
        Fail("cannot read " + gOut + rel + " (the data build copies it in before the generators run)");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scenario split at its header: the header's "id" statements and the
// world after the header.
struct Source {
    std::string ids;
    std::string world;
};

Source Split(const std::string& rel)
{
    const std::string text = Read(rel);
    const size_t open = text.find("\nheader = {\n");
    const size_t close = open == std::string::npos ? open : text.find("\n}\n", open);
    if (close == std::string::npos)
        Fail(rel + ": no header block closed by a '}' line");
    Source s;
    static const std::regex id(R"(^\s*id = \{ type = [0-9]+ id = [0-9]+ \}\s*$)");
    std::istringstream header(text.substr(open + 1, close - open));
    for (std::string line; std::getline(header, line);)
        if (std::regex_match(line, id))
            s.ids += line + "\n";
    s.world = text.substr(close + 3);
    return s;
}

// The world must hold a country record for every country offered.
void RequireCountries(const std::string& rel, const Source& s, const std::vector<std::string>& tags)
{
    for (const std::string& tag : tags) {
        const std::regex record("(^|\\n)country = \\{\\s*\\n\\s*tag = \"?" + tag + "\"?\\s*\\n");
        if (!std::regex_search(s.world, record))
            Fail(rel + ": no country record of " + tag + ", which the sample game offers");
    }
}

// ---- The second scenario ----------------------------------------------------

struct Nation {
    const char* tag;
    const char* picture;
    int difficulty, economy, military, diplomacy;
};

void MakeSecondScenario()
{
    const std::string source = "Scenarios/campaign1492.gxg";
    const Source world = Split(source);
    static const Nation kNations[] = {
        {"FRA", "latin", 2, 4, 4, 3},        {"SPA", "latin", 2, 4, 3, 3},  {"TUR", "muslim", 1, 3, 5, 2},
        {"MAM", "muslim", 3, 4, 3, 2},       {"CHI", "china", 1, 5, 4, 1},  {"INC", "southamerica", 4, 3, 2, 1},
        {"ENG", "latin", 3, 3, 3, 3},        {"HAB", "latin", 2, 3, 3, 5},  {"HUN", "latin", 4, 2, 3, 2},
        {"DAN", "latin", 3, 3, 2, 3},        {"POL", "latin", 3, 2, 4, 2},  {"LIT", "orthodox", 4, 2, 3, 2},
    };
    std::vector<std::string> tags;
    for (const Nation& n : kNations)
        tags.push_back(n.tag);
    RequireCountries(source, world, tags);

    std::string out =
        "# 1492 - Twelve Crowns: the world of the campaign of 1492 with twelve\n"
        "# countries to choose from, fog of war and supremacy preset and locked\n"
        "# (optionmode 1), and two options of the scenario's own.\n"
        "# Made by vt2_samplegames from " + source + "; do not edit.\n"
        "header = {\n"
        "    name = \"1492 - Twelve Crowns\"\n"
        "    startyear = 1492\n"
        "    endyear = 1820\n"
        "    gametype = 1\n"
        "    optionmode = 1\n"
        "    free = yes\n"
        "    set_fow = 1\n"
        "    set_gamespeed = 2\n"
        "    option = {\n"
        "        tag = \"hardwinters\"\n"
        "        name = \"OPTION_HARDWINTERS\"\n"
        "        status = yes\n"
        "    }\n"
        "    option = {\n"
        "        tag = \"richcolonies\"\n"
        "        name = \"OPTION_RICHCOLONIES\"\n"
        "        status = no\n"
        "    }\n"
        "    selectable = {";
    for (const Nation& n : kNations)
        out += std::string(" ") + n.tag;
    out += " }\n" + world.ids;
    for (const Nation& n : kNations) {
        const std::string tag = n.tag;
        out += "    " + tag + " = {\n        desc = \"" + tag + "_DESC\"\n        picture = \"Scenarios/data/" +
               n.picture + "_data.bmp\"\n        countrytactics = \"" + tag + "_TACTICS\"\n" +
               "        countrydifficulty = " + std::to_string(n.difficulty) + "\n        countryeconomy = " +
               std::to_string(n.economy) + "\n        countrymilitary = " + std::to_string(n.military) +
               "\n        countrydiplomacy = " + std::to_string(n.diplomacy) + "\n    }\n";
    }
    out += "}\n" + world.world;
    Write("Scenarios/powers1492.gxg", out);
}

// ---- The sample world under the other game types -----------------------------

// The nations the sample scenario offers, as its header describes them.
struct DiscoveryNation {
    const char* tag;
    const char* name;
    int difficulty, economy, military, diplomacy, mission;
};
const DiscoveryNation kDiscoveryNations[] = {
    {"SPA", "Spain", 1, 3, 4, 3, 1},
    {"POR", "Portugal", 2, 3, 2, 3, 1},
    {"ENG", "England", 2, 2, 3, 2, 2},
    {"FRA", "France", 1, 4, 4, 2, 3},
};

// A nation block of the sample world's header.
std::string DiscoveryNationBlock(const DiscoveryNation& n)
{
    const std::string tag = n.tag;
    std::string out = "    " + tag + " = {\n        desc = \"" + tag + "_DESC\"\n" +
                      "        picture = \"Scenarios/data/latin_data.bmp\"\n        countrytactics = \"" + tag +
                      "_TACTICS\"\n        missioncountry = \"" + tag + "_MISSION\"\n        missiontactics = \"" +
                      tag + "_MISSIONTACTICS\"\n";
    out += "        countrydifficulty = " + std::to_string(n.difficulty) + "\n        countryeconomy = " +
           std::to_string(n.economy) + "\n        countrymilitary = " + std::to_string(n.military) +
           "\n        countrydiplomacy = " + std::to_string(n.diplomacy) + "\n        missiontype = " +
           std::to_string(n.mission) + "\n    }\n";
    return out;
}

// The sample world as a game of another type, the type preset and locked.
void MakeDiscoveryOfType(const std::string& file, const std::string& name, int gameType, const std::string& about)
{
    const std::string source = "Scenarios/discovery.gxg";
    const Source world = Split(source);
    RequireCountries(source, world, {"SPA", "POR", "ENG", "FRA"});
    std::string out = "# " + name + ": " + about + "\n# Made by vt2_samplegames from " + source +
                      "; do not edit.\n"
                      "header = {\n"
                      "    name = \"" + name + "\"\n"
                      "    startyear = 1492\n"
                      "    endyear = 1792\n"
                      "    gametype = " + std::to_string(gameType) + "\n"
                      "    optionmode = 1\n"
                      "    free = yes\n"
                      "    set_gamespeed = 1\n"
                      "    selectable = { SPA POR ENG FRA }\n" + world.ids;
    for (const DiscoveryNation& n : kDiscoveryNations)
        out += DiscoveryNationBlock(n);
    out += "}\n" + world.world;
    Write(file, out);
}

void MakeGamesOfEveryType()
{
    MakeDiscoveryOfType("Scenarios/rivals1492.gxg", "1492 - Last Crown Standing", 2,
                        "the sample world as a deathmatch,\n# won by the first to gain the provinces the game asks.");
    MakeDiscoveryOfType("Scenarios/ventures1492.gxg", "1492 - The Great Designs", 3,
                        "the sample world as a mission game,\n# won by the first great power to fulfil its mission.");
}

// ---- The tutorial's chapters ---------------------------------------------------

// The chapters the tool writes (2 and 3 are the data set's own): the sample
// world played by England, each with its script (Tutorial/Chapter<n>.csv)
// and the page's title of the chapter as its name.
struct Chapter {
    int number;
    const char* name;
};
const Chapter kChapters[] = {
    {1, "The Map and the Realm"}, {4, "Armies on the March"}, {5, "Fleets and the Sea"},
    {6, "Diplomacy"},             {7, "War and Peace"},       {8, "Colonies"},
    {9, "Religion and Stability"},
};

// Replaces the one place of `from` in England's record of the world.
void ReplaceInEngland(std::string& world, const std::string& from, const std::string& to)
{
    const size_t record = world.find("\ncountry = {\n    tag = ENG\n");
    const size_t end = record == std::string::npos ? record : world.find("\n}\n", record);
    const size_t at = end == std::string::npos ? end : world.find(from, record);
    if (at == std::string::npos || at > end)
        Fail("Scenarios/discovery.gxg: England's record lacks \"" + from + "\"");
    world.replace(at, from.size(), to);
}

// England in the chapters holds its three provinces of the north, whose
// waters it knows, with their towns, knows the empty shore beside them that
// the colonies' chapter settles, and has colonists to send there. Its
// squadron lies in the bay without a patrol: the fleets' chapter has the
// player click it there (a patrolling fleet's picture is not placed on the
// map).
std::string TutorialWorld(std::string world)
{
    ReplaceInEngland(world, "    tag = ENG\n",
                     "    tag = ENG\n"
                     "    # The tutorial's England: Wessholm (its capital), Holmingmark and\n"
                     "    # Falenvik.\n"
                     "    ownedprovinces = { 135 137 138 }\n"
                     "    controlledprovinces = { 135 137 138 }\n"
                     "    nationalprovinces = { 135 137 138 }\n"
                     "    city = { name = \"Wessholm\" population = 8000.000 location = 135 shipyard = yes capital = yes }\n"
                     "    city = { name = \"Holmingmark\" population = 2000.000 location = 137 }\n"
                     "    city = { name = \"Falenvik\" population = 3000.000 location = 138 }\n");
    ReplaceInEngland(world, "knownprovinces = { 135 137 138 251 1187 1791 1804 }",
                     "knownprovinces = { 130 131 135 137 138 251 1187 1791 1804 }");
    ReplaceInEngland(world, "    colonists = 0.500\n", "    colonists = 2.000\n");
    ReplaceInEngland(world, " patrol = yes }", " }");
    return world;
}

void MakeTutorialChapters()
{
    const std::string source = "Scenarios/discovery.gxg";
    const Source world = Split(source);
    RequireCountries(source, world, {"SPA", "POR", "ENG", "FRA"});
    const std::string chapterWorld = TutorialWorld(world.world);
    for (const Chapter& c : kChapters) {
        const std::string number = std::to_string(c.number);
        std::string out = "# Tutorial chapter " + number + ", " + c.name +
                          ": the sample world as a tutorial game played by\n"
                          "# England, its lessons in Tutorial/Chapter" + number + ".csv.\n"
                          "# Made by vt2_samplegames from " + source + "; do not edit.\n"
                          "header = {\n"
                          "    name = \"" + c.name + "\"\n"
                          "    startyear = 1492\n"
                          "    endyear = 1792\n"
                          "    gametype = 0\n"
                          "    optionmode = 0\n"
                          "    free = yes\n"
                          "    tutorial = yes\n"
                          "    tutorialfile = \"Tutorial/Chapter" + number + ".csv\"\n"
                          "    set_gamespeed = 1\n"
                          "    selectable = { SPA POR ENG FRA }\n" + world.ids;
        for (const DiscoveryNation& n : kDiscoveryNations)
            out += DiscoveryNationBlock(n);
        out += "}\n" + chapterWorld;
        Write("Tutorial/Chapter" + number + ".gxg", out);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vt2_samplegames <data folder>\n");
        return 2;
    }
    gOut = argv[1];
    if (gOut.back() != '/')
        gOut += '/';
    MakeSecondScenario();
    MakeGamesOfEveryType();
    MakeTutorialChapters();
    return 0;
}
