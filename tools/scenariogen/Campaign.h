// The campaigns of the world: for each start year, the countries that hold
// land (a contiguous home block around the capital, and holdings overseas),
// their cities, rulers, armies and fleets, the alliances, the war, the
// centres of trade and the provinces' peoples, built from the hand-written
// tables under data/campaigns over a world layout, checked, and written as a
// scenario file in the game's script syntax.
//
// Deterministic: every choice is drawn from generators seeded by the start
// year and the tag, and every walk goes in province-id or table order.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "worldgen/WorldLayout.h"

namespace scenariogen {

// The start years the country table has a size column for.
constexpr int kStartYears[] = {1419, 1492, 1700};
constexpr int kStartCount = 3;
constexpr int kEndYear = 1820;
// The countries of a campaign shown as shields when it is chosen, the biggest
// first; the others of the selectable list are offered by the change menu.
constexpr int kShieldedNations = 16;
// The run-time id type the scenario's objects are numbered in.
constexpr int kIdType = 4712;

// A row of "campaigns/countries.csv".
struct CountryRow {
    std::string tag;
    double latitude = 0, longitude = 0;
    int size[kStartCount] = {0, 0, 0};  // 0: absent that year; 1..5
    int line = 0;
};

// A row of "campaigns/holdings.csv".
enum class Settlement { City, Colony, Post };
struct HoldingRow {
    std::string tag;
    int year = 0;
    double latitude = 0, longitude = 0;
    Settlement kind = Settlement::City;
    int provinces = 1;
    int line = 0;
};

// A row of "campaigns/lands.csv": the land a country holds in its start
// years in one area of the map, all of it or the provinces nearest a place.
struct LandRow {
    std::string tag;
    bool years[kStartCount] = {false, false, false};
    int area = 0;
    bool near = false;  // take the provinces nearest the place first
    double latitude = 0, longitude = 0;
    int count = 0;  // 0: every province of the area still free
    int line = 0;
};

// The provinces a size class holds: from `low` to `high` (the class's aim,
// missed by no more than half).
struct SizeRange {
    int low, high;
};
SizeRange SizeClassRange(int size);

// What the campaigns take from the country table "DB/country.csv".
struct CountryEntry {
    std::string group;            // technology and culture group: latin, orthodox, muslim, china, exotic
    std::string cityNationality;  // a tag
    int policy[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    int empire = 0;
};

struct Tables {
    std::vector<CountryRow> countries;
    std::vector<HoldingRow> holdings;
    std::vector<LandRow> lands;
    std::map<std::string, CountryEntry> db;
    std::set<std::string> textKeys;                // the keys of "Config/text.csv"
    std::map<std::string, std::string> monarchs;   // tag -> the text of "DB/monarchs/monarchs.<tag>"
    std::map<std::string, std::string> leaders;    // tag -> the text of "DB/leaders/leaders.<tag>"
    // tag -> the text of "campaigns/leaders.<tag>": leaders only the campaigns
    // know, which the tag's own file must not carry (a scenario that names no
    // table reads that file whole).
    std::map<std::string, std::string> campaignLeaders;
};

// The readers of the tables; each fails naming the file and line.
bool ReadCountryTable(const std::string& text, const std::string& name, std::vector<CountryRow>& rows,
                      std::string& error);
bool ReadHoldingTable(const std::string& text, const std::string& name, std::vector<HoldingRow>& rows,
                      std::string& error);
bool ReadLandTable(const std::string& text, const std::string& name, std::vector<LandRow>& rows,
                   std::string& error);
bool ReadCountryDb(const std::string& text, const std::string& name, std::map<std::string, CountryEntry>& db,
                   std::string& error);
std::set<std::string> ReadTextKeys(const std::string& text);
// "campaigns/rulers.csv" (Tags;Name;From;To;ADM;DIP;MIL;): each row's reign
// joins the monarch table of each of its tags as a "historicalmonarch"
// record (ids from 3001 in row order); a reign that overlaps another of the
// tag's, in the table or in the tag's file, fails naming the line.
bool ReadRulerTable(const std::string& text, const std::string& name, std::map<std::string, std::string>& monarchs,
                    std::string& error);
// "campaigns/generals.csv" (Tags;Name;Category;From;To;Movement;Fire;Shock;
// Siege;): each row joins the campaigns' own leaders of each of its tags as
// a "historicalleader" record (ids from 3501 in row order).
bool ReadGeneralTable(const std::string& text, const std::string& name, std::map<std::string, std::string>& leaders,
                      std::string& error);
// The records "<keyword> = { ... }" of a monarch or leader file, each as its
// inner text on one line; the first year after `key` in such a record (-1
// without one).
std::vector<std::string> Records(const std::string& file, const std::string& keyword);
int YearAfter(const std::string& text, const std::string& key);
// All the tables below the repository's data folder: campaigns/countries.csv,
// campaigns/holdings.csv, campaigns/lands.csv, campaigns/rulers.csv, campaigns/generals.csv, files/DB/country.csv, files/Config/text.csv,
// files/DB/monarchs/, files/DB/leaders/ and campaigns/leaders.<tag>.
bool LoadTables(const std::string& source, Tables& tables, std::string& error);

// One owned province: a city (a colony below 1000 people) or a trading post.
struct Holding {
    int province = 0;
    Settlement kind = Settlement::City;
    bool home = true;  // part of the home block
    int population = 0;
    int fortress = 0;
    int postLevel = 0;
    std::string manufactory;  // a facility word, or empty
    bool shipyard = false;
};

struct Leader {
    int id = 0;
    std::string name, category;
    int movement = 3, fire = 2, shock = 2, siege = 0, rank = 10;
    int startYear = 0, deathYear = 0;
};

struct Unit {
    int id = 0;
    bool naval = false;
    int location = 0;
    std::string name;
    double morale = 2.0;
    int infantry = 0, cavalry = 0, artillery = 0;
    int warships = 0, galleys = 0, transports = 0;
    std::vector<int> path;  // under way: the provinces still ahead
    int moveTime = 0;
    bool hasLeader = false;
    Leader leader;
};

struct Monarch {
    // Where the tag has a file: the record of the ruler on the throne at the
    // start when the file has one, and the file's records still to come
    // (the campaign names its table, so that rulers of the past never
    // arrive).
    bool fromFile = false;
    std::string historical;
    std::vector<std::string> waiting;
    int id = 0;
    std::string name;
    int adm = 5, dip = 5, mil = 5;
    int startYear = 0, deathYear = 0;
};

struct Country {
    std::string tag;
    int size = 1;
    int capital = 0;
    std::vector<int> block;        // the home block, the capital first
    std::vector<Holding> holdings; // every owned province, the home block first
    // What the country has seen at the start, in id order: its own land, what
    // touches it, and the capitals of the countries it borders.
    std::vector<int> known;
    std::string group, culture, religion;
    Monarch monarch;
    std::vector<Unit> units;
    // Where the tag has a leader file: its records of leaders still alive.
    bool leaderFile = false;
    std::vector<std::string> leaders;
    int stability = 0;
    bool coastal = false;
};

struct Alliance {
    int id = 0;
    std::string type;  // dynasticalliance, militaryalliance, vassalization
    std::string first, second;
    int startYear = 0, years = 10;
};

struct War {
    int id = 0, attackersId = 0, defendersId = 0, combatId = 0;
    std::string attacker, defender;
    int siegeProvince = 0;
    int siegeUnit = 0;  // the attacker's army before the walls
};

struct Relation {
    std::string first, second;
    int value = 0;
    bool trade = false;
};

struct CentreOfTrade {
    int location = 0;
    std::vector<std::pair<std::string, double>> merchants;
};

struct ProvincePeople {
    int id = 0;
    std::string culture, religion;
    int natives = -1;  // -1: as the province table says
};

struct Campaign {
    int year = 0;
    std::string file;  // "Scenarios/campaign<year>.gxg"
    std::string name, descKey;
    std::vector<Country> countries;
    std::vector<Alliance> alliances;
    std::vector<War> wars;
    std::vector<Relation> relations;
    std::vector<CentreOfTrade> centres;
    std::vector<ProvincePeople> people;
    std::vector<std::string> selectable;
    std::string emperor;
    int lastId = 0;
};

// The world the data build lays out (the map tools use the same), from the
// repository's data folder; null with the error when it cannot be made.
std::unique_ptr<worldgen::WorldLayout> DataBuildWorld(const std::string& source, std::string& error);

// Every area of the land has land of its own in the world.
bool CheckWorld(const worldgen::WorldLayout& world, std::string& error);
bool CheckAreas(const std::vector<worldgen::Province>& provinces, std::string& error);
// Builds the campaign of a start year from the tables.
bool BuildCampaign(const worldgen::WorldLayout& world, const Tables& tables, int year, Campaign& campaign,
                   std::string& error);
// The rules every campaign keeps; false naming the country or province of
// the first rule broken.
bool CheckCampaign(const worldgen::WorldLayout& world, const Tables& tables, const Campaign& campaign,
                   std::string& error);
// The scenario file's text (8-bit, LF line ends).
std::string WriteCampaign(const worldgen::WorldLayout& world, const Tables& tables, const Campaign& campaign);
// The start-box pictures "Scenarios/data/<group>_data.bmp" by file name.
std::map<std::string, std::string> MakeNationPictures();
// The start-box picture of a country offered for play: its culture group's,
// the peoples of the new world, Africa and India by the region of its
// capital.
std::string NationPicture(const std::string& group, int region);

}  // namespace scenariogen
