// The scenario tool's campaigns over the sample world: the good ones pass
// their rules and come out the same every time; each broken rule fails
// naming the country or province; the tables' readers name the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <tuple>
#include <memory>
#include <string>

#include "scenariogen/Campaign.h"
#include "worldgen/DivisionNames.h"
#include "worldgen/GlobeProjection.h"

namespace {

using scenariogen::Campaign;
using scenariogen::Country;
using scenariogen::Tables;

// The world is built on the first call and kept in a function-local static, so the tests of one
// run share a single map and pay for it once. It is handed out as a const reference: a test that
// needs altered provinces copies the vector first, as the one about an area without land does.
const worldgen::WorldLayout& World()
{
    static const std::unique_ptr<worldgen::WorldLayout> world = [] {
        std::string error;
        // The builder reports through a null pointer and the error text. A lambda that returns a
        // value cannot use the fatal ASSERT macros, so the failure is recorded with ADD_FAILURE
        // and charged to whichever test asked for the world first.
        std::unique_ptr<worldgen::WorldLayout> w = scenariogen::DataBuildWorld(VT2_DATA_SOURCE, error);
        if (!w)
            ADD_FAILURE() << error;
        return w;
    }();
    return *world;
}

// The shipped tables are read once and shared like the world. Tests that break a table take a copy
// of the result (Tables t = RealTables()) and change that, so the order in which tests run does
// not matter.
const Tables& RealTables()
{
    static const Tables tables = [] {
        Tables t;
        std::string error;
        // This expectation runs once per process, with the static's initialisation. A bad data
        // file therefore shows up in the first test that calls RealTables, while later tests work
        // with whatever was loaded.
        EXPECT_TRUE(scenariogen::LoadTables(VT2_DATA_SOURCE, t, error)) << error;
        return t;
    }();
    return tables;
}

// Builds a campaign from scratch at each call and returns it by value, so a caller may damage its
// own copy. Nothing is cached here: the test of repeatable output relies on two calls being two
// real builds, and tests that look at many rows of the same year keep their own map of campaigns
// instead.
Campaign Built(int year)
{
    Campaign c;
    std::string error;
    EXPECT_TRUE(scenariogen::BuildCampaign(World(), RealTables(), year, c, error)) << error;
    return c;
}

// A land province nobody owns and that touches none of the country's.
int FarFreeLand(const Campaign& c, const Country& country)
{
    // Two sets decide the answer: owned holds the provinces of all countries, near the neighbours
    // of the given country's holdings. A province outside both belongs to nobody and cannot be
    // joined to this country's land, which is what the case of a home block in two pieces needs.
    std::set<int> owned, near;
    for (const Country& k : c.countries)
        for (const auto& h : k.holdings)
            owned.insert(h.province);
    // Provinces are looked up by their id as an index into the vector, here and throughout the
    // file. The neighbours are gathered with sea zones among them, which does no more than enlarge
    // the set, since the search below accepts land alone.
    for (const auto& h : country.holdings)
        for (const auto& n : World().Provinces()[h.province].neighbours)
            near.insert(n.id);
    // Id 0 is no real province and is passed over. The first match in id order is taken, so the
    // choice is the same in each run; a result of 0 means that no such province exists.
    for (const auto& p : World().Provinces())
        if (p.id > 0 && p.IsLand() && !owned.count(p.id) && !near.count(p.id))
            return p.id;
    return 0;
}

// Who holds each province of a campaign.
std::map<int, std::string> OwnersOf(const Campaign& c)
{
    // Turns the holdings of each country round into a lookup by province. A province with no entry
    // has no owner; if two countries listed the same one, the later country in the campaign would
    // stand here.
    std::map<int, std::string> owner;
    for (const Country& k : c.countries)
        for (const auto& h : k.holdings)
            owner[h.province] = k.tag;
    return owner;
}

// The province at a place on the globe.
int ProvinceAt(double latitude, double longitude)
{
    // The projection turns degrees into a pixel of the map and the map tells which province covers
    // that pixel. The tests can so name places by real coordinates and need no province ids, which
    // would change with a new division of the map.
    int x = 0, y = 0;
    worldgen::GlobeProjection::ToPixel(latitude, longitude, x, y);
    return World().IdAt(x, y);
}

// A place and the country that held it in the campaign's year.
struct HistoricalPlace {
    // The name serves the failure message alone; the lookup goes by the coordinates. The holder is
    // a country tag, compared as text with the owner found.
    const char* name;
    double latitude, longitude;
    const char* holder;
};

// Checks a list of places against one campaign. The owners are gathered once before the loop, so a
// long list costs a single pass over the holdings.
void ExpectHolders(const Campaign& c, std::span<const HistoricalPlace> places)
{
    const auto& ps = World().Provinces();
    const std::map<int, std::string> owner = OwnersOf(c);
    for (const HistoricalPlace& place : places) {
        const int id = ProvinceAt(place.latitude, place.longitude);
        // The coordinates must fall on land before the owner means anything, and the id is tested
        // before it is used as an index. ASSERT leaves this helper alone: the remaining places of
        // the list are skipped, but the calling test goes on.
        ASSERT_TRUE(id > 0 && ps[static_cast<size_t>(id)].IsLand()) << place.name;
        const auto it = owner.find(id);
        // A land province without an owner reads as "nobody", so a lost holding gives a readable
        // mismatch such as "nobody" against "AST" with the place and its province id beside it.
        EXPECT_EQ(it == owner.end() ? "nobody" : it->second, place.holder) << place.name << " (" << id << ")";
    }
}

// Gives the first sea province that is not a lake, for the cases that put an army in the water.
// Lakes are left out because they share the sea's terrain and are told apart by their own flag.
int SeaZone()
{
    for (const auto& p : World().Provinces())
        if (p.id > 0 && p.terrain == worldgen::Sea && !p.lake)
            return p.id;
    return 0;
}

// Three things are asked of each start year: the rules hold, the campaign is large enough, and a
// second build writes the same text to the byte. Comparing the written text covers countries,
// units and ids in one go, so anything random or dependent on hash or pointer order in the build
// or the writer shows here.
TEST(Campaigns, EveryStartYearKeepsItsRulesAndComesOutTheSameTwice)
{
    for (int year : scenariogen::kStartYears) {
        const Campaign c = Built(year);
        std::string error;
        EXPECT_TRUE(scenariogen::CheckCampaign(World(), RealTables(), c, error)) << year << ": " << error;
        // The two minimums match the cases of broken campaigns further down, where 59 countries
        // and 11 offered ones are refused. Changing a limit means changing both places.
        EXPECT_GE(c.countries.size(), 60u);
        EXPECT_GE(c.selectable.size(), 12u);
        EXPECT_EQ(c.wars.size(), 1u);
        const std::string text = scenariogen::WriteCampaign(World(), RealTables(), c);
        EXPECT_EQ(text, scenariogen::WriteCampaign(World(), RealTables(), Built(year))) << year;
        // The scenario syntax is 8-bit with LF line ends.
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

// Overseas: the colonies and trading posts, and the lands across the ocean
// between the Old World and the New (the detached pieces of a divided
// country at home, Kalmar's islands or the Ottomans' two shores, are not).
TEST(Campaigns, LaterStartsHaveGrownHoldingsOverseas)
{
    // Counts the holdings that lie overseas. A holding of the home block is out at once; of the
    // rest, a colony or trading post counts wherever it lies, a city only if the ocean lies
    // between it and the capital.
    auto overseas = [](const Campaign& c) {
        const auto& ps = World().Provinces();
        // Continents 1 and 4 are America and Oceania in the list of names used by the test of held
        // land; the other numbers make up the Old World.
        auto newWorld = [&ps](int id) { return ps[id].continent == 1 || ps[id].continent == 4; };
        int n = 0;
        for (const Country& k : c.countries)
            for (const auto& h : k.holdings)
                n += !h.home && (h.kind != scenariogen::Settlement::City ||
                                 newWorld(h.province) != newWorld(k.capital))
                         ? 1
                         : 0;
        return n;
    };
    // The comparisons are strict: equal numbers in two start years would fail. No fixed counts are
    // written down, so the tables can grow as long as the later start stays ahead.
    EXPECT_LT(overseas(Built(1419)), overseas(Built(1492)));
    EXPECT_LT(overseas(Built(1492)), overseas(Built(1700)));
}

// Each country starts knowing its land, what touches it and the capitals of
// the countries it borders, and writes that; only allies start trading.
TEST(Campaigns, CountriesKnowTheirNeighboursCapitalsAndOnlyAlliesTrade)
{
    const auto& ps = World().Provinces();
    for (int year : scenariogen::kStartYears) {
        const Campaign c = Built(year);
        // The map keeps pointers into the campaign's own vector of countries. They hold because
        // the campaign is const and outlives the map within this loop.
        std::map<int, const Country*> owner;
        for (const Country& k : c.countries)
            for (const auto& h : k.holdings)
                owner[h.province] = &k;
        int capitalsKnown = 0;
        for (const Country& k : c.countries) {
            // The vector of known provinces is copied to a set once per country, since the checks
            // below look up each holding and each neighbour of it.
            const std::set<int> known(k.known.begin(), k.known.end());
            for (const auto& h : k.holdings) {
                EXPECT_TRUE(known.count(h.province)) << year << " " << k.tag << " " << h.province;
                // The neighbours include sea zones, so a coastal country must know the waters off
                // its coast as well as the land next to it.
                for (const auto& n : ps[h.province].neighbours) {
                    EXPECT_TRUE(known.count(n.id)) << year << " " << k.tag << " " << n.id;
                    auto it = owner.find(n.id);
                    // The capital is demanded only where the neighbouring province is land and
                    // belongs to another country. A shared sea zone gives no claim to know the
                    // capital on its far shore, and the country's own provinces are left out by
                    // comparing the owner.
                    if (it != owner.end() && it->second != &k && ps[n.id].IsLand()) {
                        EXPECT_TRUE(known.count(it->second->capital)) << year << " " << k.tag << " does not know "
                                                                     << it->second->tag << "'s capital";
                        ++capitalsKnown;
                    }
                }
            }
        }
        // The checks above sit behind a condition that might not be met. This count proves that
        // borders between countries were found at all, so the test cannot pass by checking
        // nothing.
        EXPECT_GT(capitalsKnown, 0) << year;
        std::set<std::pair<std::string, std::string>> allies;
        // Each alliance is entered in both directions, because a relation may name its two
        // countries in the other order. An alliance of A and B then answers for the relations A/B
        // and B/A alike.
        for (const auto& a : c.alliances) {
            allies.insert({a.first, a.second});
            allies.insert({a.second, a.first});
        }
        // The equality works both ways: allies must trade and countries that are not allied must
        // not.
        for (const auto& r : c.relations)
            EXPECT_EQ(r.trade, allies.count({r.first, r.second}) > 0) << year << " " << r.first << "/" << r.second;
        const std::string text = scenariogen::WriteCampaign(World(), RealTables(), c);
        const Country& first = c.countries.front();
        // Rebuilds the line as the writer should put it, indentation and order of ids included.
        // Known provinces 3 and 7 give "    knownprovinces = { 3 7 }"; the closing brace and line
        // end are part of the search, so a longer list in the file would not match.
        std::string list = "    knownprovinces = {";
        for (int id : first.known)
            list += " " + std::to_string(id);
        EXPECT_NE(text.find(list + " }\n"), std::string::npos) << year;
    }
}

// The political map tells neighbours apart: no two countries whose land
// meets in a start year share a map colour in the country table.
TEST(Campaigns, NeighbouringCountriesHaveDifferentMapColours)
{
    // The colours are read straight from the country table, because the campaign does not carry
    // them. Binary mode keeps the bytes as they are on every platform.
    std::ifstream in(std::string(VT2_DATA_SOURCE) + "/files/DB/country.csv", std::ios::binary);
    ASSERT_TRUE(in);
    std::map<std::string, std::string> colour;
    std::string line;
    // The first line holds the column titles and is read away before the loop, so that it does not
    // become a country.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Finds the first two semicolons; the tag lies before the first and the colour between
        // them. In a row such as "ENG;red;..." they stand at 3 and 7, and the colour is the 3
        // characters from position 4. A line with fewer than two semicolons is skipped.
        const size_t a = line.find(';'), b = a == std::string::npos ? a : line.find(';', a + 1);
        if (b != std::string::npos)
            colour[line.substr(0, a)] = line.substr(a + 1, b - a - 1);
    }
    const auto& ps = World().Provinces();
    for (int year : scenariogen::kStartYears) {
        const Campaign c = Built(year);
        std::map<int, const Country*> owner;
        for (const Country& k : c.countries)
            for (const auto& h : k.holdings)
                owner[h.province] = &k;
        // Two countries can meet along many provinces. The pairs are gathered in a set first, so
        // that each pair is reported once for a year and not once for each stretch of border.
        std::set<std::pair<std::string, std::string>> same;
        for (const auto& [id, k] : owner)
            for (const auto& n : ps[static_cast<size_t>(id)].neighbours) {
                auto it = owner.find(n.id);
                // The strict order of the tags does two jobs: it drops a country's borders with
                // itself and keeps one of the two directions in which a pair is met. FRA beside
                // ENG is noted when the walk stands in FRA, and passed over when it stands in ENG.
                if (it != owner.end() && it->second->tag < k->tag && ps[static_cast<size_t>(id)].IsLand() &&
                    ps[static_cast<size_t>(n.id)].IsLand() && colour[k->tag] == colour[it->second->tag])
                    same.insert({it->second->tag, k->tag});
            }
        // Failures are added after the search and do not stop the loop, so one run lists all
        // clashing pairs of the three start years.
        for (const auto& [a, b] : same)
            ADD_FAILURE() << year << ": " << a << " and " << b << " are neighbours of one colour, " << colour[a];
    }
}

// One way to break a campaign and what the check must say of it. The damage is a function on a
// sound campaign, so a case states only the difference from the good one.
struct Broken {
    const char* name;
    std::function<void(Campaign&)> breakIt;
    // A part of the error is enough here, unlike the cases of bad tables, which compare the whole
    // message. The cases can leave out ids and names that depend on the map.
    const char* message;
};

class BrokenCampaign : public ::testing::TestWithParam<Broken> {};

// Each case builds its own 1419 campaign, breaks it in one way and expects the check to refuse it.
// Testing the text as well as the refusal matters, because damage may offend more than one rule
// and the case must be caught by the one it is about.
TEST_P(BrokenCampaign, FailsNamingWhatIsWrong)
{
    Campaign c = Built(1419);
    GetParam().breakIt(c);
    std::string error;
    EXPECT_FALSE(scenariogen::CheckCampaign(World(), RealTables(), c, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Declared ahead because the definition stands further down, in a later block of the unnamed
// namespace. Within one source file these blocks are the same namespace, so the declaration and
// the definition belong together.
const Country& Of(const Campaign& c, const std::string& tag);

// The counterpart of Of for a campaign that is to be changed. An unknown tag gives the first
// country instead of an error, so a misspelt tag in a case damages the wrong country and shows as
// a wrong message.
Country& Find(Campaign& c, const std::string& tag)
{
    for (Country& k : c.countries)
        if (k.tag == tag)
            return k;
    return c.countries.front();
}

// The cases depend on the order of the 1419 campaign: the first country is ENG and the second SCO,
// as the message of the province owned twice spells out. A new first row in the country table
// changes what these cases touch.
const Broken kBroken[] = {
    {"CapitalOutsideItsCountry",
     [](Campaign& c) { c.countries[0].capital = c.countries[1].capital; }, "lies outside the country"},
    {"BlockInTwoPieces",
     [](Campaign& c) {
         Country& k = c.countries[0];
         // The far province is added to the holdings as well as to the home block. With the block
         // alone the country would claim land it does not hold, and the case would no longer be
         // about the gap between the two pieces.
         const int far = FarFreeLand(c, k);
         scenariogen::Holding h;
         h.province = far;
         h.population = 1000;
         k.holdings.push_back(h);
         k.block.push_back(far);
     },
     "the home block is not contiguous"},
    {"ProvinceOwnedTwice",
     [](Campaign& c) { c.countries[1].holdings.push_back(c.countries[0].holdings[0]); },
     "is owned twice: by ENG and by SCO"},
    {"UnitOffTheMap", [](Campaign& c) { c.countries[0].units[0].location = 5000; }, "stands off the map at 5000"},
    {"ArmyAtSea", [](Campaign& c) { c.countries[0].units[0].location = SeaZone(); }, "ENG: the army"},
    {"FleetOnLand",
     [](Campaign& c) {
         scenariogen::Unit fleet;
         // The new fleet takes the next free id and the counter is moved up after it, so the id is
         // neither repeated nor beyond the last one given out. What remains wrong is its place,
         // the capital's land province.
         fleet.id = c.lastId + 1;
         fleet.naval = true;
         fleet.location = c.countries[0].capital;
         c.countries[0].units.push_back(fleet);
         c.lastId = fleet.id;
     },
     "stands on land in"},
    {"ArmyMarchingAcrossTheSea",
     [](Campaign& c) {
         auto& u = c.countries[0].units[0];
         // The army's own location stays on land and the sea zone stands only in its path. This
         // shows that the check follows the route of a march, not just the place where the unit is
         // now.
         u.path = {SeaZone()};
         u.moveTime = 2;
     },
     "stands at sea"},
    {"IdUsedTwice", [](Campaign& c) { c.countries[1].units[0].id = c.countries[0].units[0].id; }, "is used twice"},
    {"CountryWithoutLand", [](Campaign& c) { Find(c, "GRA").holdings.clear(); }, "GRA: the country holds no land"},
    {"TooFewCountries", [](Campaign& c) { c.countries.resize(59); }, "only 59 countries hold land"},
    {"SiegeOfAnotherCountrysProvince",
     [](Campaign& c) { c.wars[0].siegeProvince = Find(c, c.wars[0].attacker).capital; }, "the besieged province"},
    {"HeaderOffersTooFew", [](Campaign& c) { c.selectable.resize(11); }, "the header offers 11 countries"},
    {"OfferedWithoutLand", [](Campaign& c) { c.selectable[0] = "ALB"; }, "the header offers ALB, which holds no land"},
    {"CountryMissesItsSizeClass",
     [](Campaign& c) {
         Country& k = Find(c, "ENG");
         // The class is set by hand, so the case holds whatever class the table gives England.
         // Class 5 asks for 20 provinces or more, and the holdings are cut to 5.
         k.size = 5;
         k.holdings.resize(5);
     },
     "ENG: the country holds 5 provinces, not 20 or more as its size class 5 says"},
    {"GreatPowerOfOneProvince",
     [](Campaign& c) {
         Country& k = Find(c, "FRA");
         k.size = 4;
         k.holdings.resize(1);
         // The home block is cut together with the holdings, so that it does not name provinces
         // the country has just lost. One province is then left against the 10 to 30 of class 4.
         k.block.resize(1);
     },
     "FRA: the country holds 1 provinces, not 10 to 30 as its size class 4 says"},
    {"LandOfNobody",
     [](Campaign& c) {
         for (auto& p : c.people)
             if (p.natives > 0) {
                 // Natives are removed from the first province that has some, and the loop stops
                 // there: a single province without owner or people must be enough to fail the
                 // campaign.
                 p.natives = 0;
                 break;
             }
     },
     "has neither an owner nor natives"},
};

// The last argument names each case after its field instead of a number, so a failure reads as
// BrokenCampaign with the case's name. Google Test accepts letters, digits and underscores here,
// and two cases must not share a name.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenCampaign, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST(Campaigns, AnOfferedCountryWithoutItsDescriptionFails)
{
    // Works on a copy, since the shared tables serve the other tests. The campaign is built from
    // the whole tables and the text key is missing only when it is checked, so the failure can
    // come from nowhere but the check.
    Tables t = RealTables();
    t.textKeys.erase("GRA_DESC");
    std::string error;
    EXPECT_FALSE(scenariogen::CheckCampaign(World(), t, Built(1419), error));
    EXPECT_NE(error.find("the text key GRA_DESC is not in Config/text.csv"), std::string::npos) << error;
}

// Every country with land can be chosen, the biggest first; every land
// province has an owner or natives; the countries of each start year hold
// the lands of the table: the great powers the most, no natives' country
// near the top. Prints provinces per continent, per great power and the
// size classes.
TEST(Campaigns, EveryCountryWithLandIsOfferedAndTheLandIsHeld)
{
    const auto& ps = World().Provinces();
    // The names are indexed by the continent number of a province, 1 to 5. The dash fills index 0,
    // which the report at the end of the loop leaves out.
    static const char* const kContinents[] = {"-", "America", "Europe", "Asia", "Oceania", "Africa"};
    for (int year : scenariogen::kStartYears) {
        const Campaign c = Built(year);
        std::set<std::string> withLand, offered(c.selectable.begin(), c.selectable.end());
        std::map<int, std::string> owner;
        for (const Country& k : c.countries) {
            if (!k.holdings.empty())
                withLand.insert(k.tag);
            for (const auto& h : k.holdings)
                owner[h.province] = k.tag;
        }
        EXPECT_EQ(offered, withLand) << year;
        // The sets compared above hide repetition. If their size differs from that of the vector,
        // some tag stands in the offered list twice.
        EXPECT_EQ(offered.size(), c.selectable.size()) << year << ": a country offered twice";
        // The single-player page refuses a header of more than 32 shields:
        // the biggest sixteen stand on shields, the rest are in the list.
        const std::string text = scenariogen::WriteCampaign(World(), RealTables(), c);
        // The header is the text before the line that opens globaldata. Cutting it off keeps the
        // searches below from finding a tag in the body, where countries are written again.
        const std::string header = text.substr(0, text.find("\nglobaldata = {"));
        size_t blocks = 0;
        // Counts the occurrences of the word, one for each shield block. Going on from the
        // position after the last find keeps the loop moving forward.
        for (size_t at = header.find("countrydifficulty"); at != std::string::npos;
             at = header.find("countrydifficulty", at + 1))
            ++blocks;
        EXPECT_EQ(blocks, 16u) << year;
        for (size_t i = 0; i < c.selectable.size(); ++i) {
            // The tag is searched with a blank on both sides, as it stands in a list, so that it
            // cannot match inside a longer word.
            EXPECT_NE(header.find(" " + c.selectable[i] + " "), std::string::npos) << year << " " << c.selectable[i];
            // The place in the offered list decides: the tags at 0 to 15 must open a block of
            // their own in the header, those from 16 on must not. The check is an equality, so a
            // missing block fails as well as one too many.
            EXPECT_EQ(header.find("\n    " + c.selectable[i] + " = {") != std::string::npos, i < 16)
                << year << " " << c.selectable[i];
        }
        // Natives by province id. Reading an id without an entry through the brackets below adds a
        // zero, which counts as no natives.
        std::map<int, int> natives;
        for (const auto& p : c.people)
            natives[p.id] = p.natives;
        // Three tallies indexed by continent, six long so that the numbers 1 to 5 can be used
        // directly. When the expectations in the loop hold, held and native together make up land.
        int land[6] = {}, held[6] = {}, native[6] = {};
        for (const auto& p : ps) {
            if (p.id == 0 || !p.IsLand())
                continue;
            ++land[p.continent];
            held[p.continent] += owner.count(p.id) ? 1 : 0;
            // Natives are counted only where no country holds the province, so a province with
            // both an owner and natives stands in the held column and not in two.
            native[p.continent] += !owner.count(p.id) && natives[p.id] > 0 ? 1 : 0;
            EXPECT_TRUE(owner.count(p.id) || natives[p.id] > 0) << year << ": " << p.id << " " << p.name;
        }
        std::string line = std::to_string(year) + " land provinces by continent (held + natives'):";
        for (int k = 1; k <= 5; ++k)
            line += std::string(" ") + kContinents[k] + " " + std::to_string(land[k]) + " (" +
                    std::to_string(held[k]) + " + " + std::to_string(native[k]) + ")";
        std::printf("%s\n", line.c_str());
        // The size classes: each country within its class's range, the
        // great powers holding the most land.
        std::map<int, std::vector<std::string>> byClass;
        std::vector<std::pair<size_t, std::string>> biggest;
        for (const Country& k : c.countries) {
            // Each country is measured against the range of the class it carries itself, the same
            // ranges the check of broken campaigns names: 10 to 30 for class 4, 20 or more for
            // class 5.
            const scenariogen::SizeRange range = scenariogen::SizeClassRange(k.size);
            const int n = static_cast<int>(k.holdings.size());
            EXPECT_GE(n, range.low) << year << " " << k.tag;
            EXPECT_LE(n, range.high) << year << " " << k.tag;
            byClass[k.size].push_back(k.tag + " " + std::to_string(n));
            biggest.push_back({k.holdings.size(), k.tag});
        }
        for (const auto& [size, tags] : byClass) {
            const scenariogen::SizeRange range = scenariogen::SizeClassRange(size);
            // An upper limit above 1000 means no limit and is printed as a plus sign; class 4
            // prints as "(10-30)".
            std::string row = std::to_string(year) + " class " + std::to_string(size) + " (" +
                              std::to_string(range.low) + (range.high > 1000 ? "+" : "-" + std::to_string(range.high)) +
                              "):";
            for (const std::string& t : tags)
                row += " " + t;
            std::printf("%s\n", row.c_str());
        }
        // The ten biggest are countries of the old world's states, none of
        // the natives of the Americas.
        std::sort(biggest.rbegin(), biggest.rend());
        // The list was sorted through reverse iterators, so the biggest countries stand first and
        // equal sizes go by tag from the end of the alphabet. The second condition keeps the loop
        // inside the list if there are fewer than ten.
        for (size_t i = 0; i < 10 && i < biggest.size(); ++i) {
            const Country* k = nullptr;
            for (const Country& x : c.countries)
                if (x.tag == biggest[i].second)
                    k = &x;
            ASSERT_NE(k, nullptr);
            // A country fails here if three things meet: its group is exotic, its capital lies on
            // continent 1, and it is neither the Aztecs nor the Incas, the two American states
            // that may stand among the biggest.
            EXPECT_FALSE(k->group == "exotic" && ps[k->capital].continent == 1 && k->tag != "AZT" && k->tag != "INC")
                << year << ": " << k->tag << " among the biggest";
        }
    }
}

// The great powers of each start year hold their historical lands.
TEST(Campaigns, TheGreatPowersOpenWithTheirLands)
{
    struct Holds {
        int year;
        const char* tag;
        const char* area;
        int atLeast;  // kAll: every province of the area
    };
    // A negative number cannot be a real minimum, so -1 is free to mean the whole area. The number
    // of provinces is then counted from the map, and the row stays right when the area is divided
    // anew.
    constexpr int kAll = -1;
    static const Holds kHolds[] = {
        {1419, "ENG", "England", 3},    {1419, "ENG", "France", 1},     {1419, "FRA", "France", 3},
        {1419, "TUR", "Anatolia", 3},   {1419, "TUR", "Balkans", 2},    {1419, "LIT", "Poland", 3},
        {1419, "MAM", "Egypt", 13},     {1419, "TIM", "Persia", 10},    {1419, "CHI", "Canton", 10},
        {1419, "KAL", "Norway", kAll},     {1419, "SPA", "Iberia", 7},     {1419, "ARA", "Iberia", 3},
        {1492, "SPA", "Iberia", 10},    {1492, "MOS", "Russia", 16},    {1492, "INC", "Inca", 18},
        {1492, "AZT", "Azteca", 6},     {1492, "TUR", "Balkans", 5},    {1492, "FRA", "France", 4},
        {1700, "RUS", "Lena", kAll},      {1700, "SPA", "Azteca", 11},    {1700, "POR", "Bahia", kAll},
        {1700, "ENG", "America", 4},    {1700, "FRA", "Quebec", kAll},    {1700, "TUR", "Egypt", 13},
        {1700, "MOG", "Bengal", 2},     {1700, "CHI", "Manchuria", 12}, {1700, "HOL", "Low Countries", 4},
    };
    const auto& ps = World().Provinces();
    // The campaigns are built when a row first asks for their year and then reused. The table has
    // many rows for three years, and a build for each row would make the test slow.
    std::map<int, Campaign> built;
    for (const Holds& h : kHolds) {
        if (!built.count(h.year))
            built[h.year] = Built(h.year);
        const Country& k = Of(built[h.year], h.tag);
        // Of falls back to the first country when the tag is missing. Without this check the row
        // would go on to test some other country's lands and report a misleading count.
        ASSERT_EQ(k.tag, h.tag) << h.year;
        int n = 0, all = 0;
        // Counts the country's provinces in the area, while the loop after it counts the area's
        // land in the whole world. For a row with kAll the first count must reach the second;
        // otherwise it must reach the number in the row.
        for (const auto& held : k.holdings)
            n += std::string(worldgen::kAreaNames[ps[held.province].area]) == h.area ? 1 : 0;
        for (const auto& p : ps)
            all += p.id > 0 && p.IsLand() && std::string(worldgen::kAreaNames[p.area]) == h.area ? 1 : 0;
        EXPECT_GE(n, h.atLeast == kAll ? all : h.atLeast) << h.year << " " << h.tag << " in " << h.area;
    }
    for (const auto& [year, c] : built) {
        std::string line = std::to_string(year) + " provinces of the great powers:";
        // The report names the countries of class 4 and 5 and, whatever their class, the eight
        // tags in the set. It checks nothing and serves as a record when the tables are tuned.
        for (const Country& k : c.countries)
            if (k.size >= 4 || std::set<std::string>{"ENG", "FRA", "SPA", "TUR", "POL", "MOS", "RUS", "HAB"}.count(k.tag))
                line += " " + k.tag + " " + std::to_string(k.holdings.size());
        std::printf("%s\n", line.c_str());
    }
}

// Europe in 1419 is all held by states: no stateless pocket is left that
// nobody borders and no colonist or trader could reach, and each place went
// to the state that held it that year; so did Mali's own heartland.
TEST(Campaigns, EveryLandOfEuropeIn1419HasItsHistoricalHolder)
{
    const auto& ps = World().Provinces();
    const Campaign c = Built(1419);
    const std::map<int, std::string> owner = OwnersOf(c);
    // Covers the whole continent by its name, so a pocket that the list of places below does not
    // mention is found too. The message carries the area, which tells where the lands table needs
    // a row.
    for (const auto& p : ps)
        if (p.id > 0 && p.IsLand() && std::string(worldgen::kContinentNames[p.continent]) == "Europe")
            EXPECT_TRUE(owner.count(p.id)) << p.id << " " << p.name << " (" << worldgen::kAreaNames[p.area]
                                           << ") has no owner in 1419";
    // The places are given by coordinates and names of the time, and the tags by the campaign's
    // own codes. Several places of one country lie far apart, to show that it holds its whole land
    // and not its seat alone.
    static const HistoricalPlace kPlaces[] = {
        {"New Sarai, the Horde's seat", 48.57, 45.66, "AST"},
        {"Hajji Tarkhan on the Volga delta", 46.35, 48.04, "AST"},
        {"Bulgar on the middle Volga", 54.98, 49.05, "AST"},
        {"Samara bend", 53.2, 50.1, "AST"},
        {"the Don steppe", 48.3, 43.0, "AST"},
        {"Cherdyn in Great Perm", 60.40, 56.48, "PRM"},
        {"the Pechora", 67.3, 52.9, "NVG"},
        {"the Kola coast", 68.5, 30.8, "NVG"},
        {"Ust-Vym on the Vychegda", 63.4, 49.4, "RUS"},
        {"Milan's Lombardy", 45.0, 9.1, "MLO"},
        {"Piedmont", 44.5, 7.1, "SAV"},
        {"the Emsland", 52.9, 7.6, "MUN"},
        {"Berat", 40.6, 20.3, "TUR"},
        {"inner Sicily", 37.4, 14.3, "ARA"},
        {"Niani, Mali's seat", 11.4, -8.4, "MAL"},
        {"Kansala in Kaabu", 12.3, -14.7, "MAL"},
    };
    ExpectHolders(c, kPlaces);
    // The Horde opens whole: its seat for a capital, its faith, its khan.
    const Country& horde = Of(c, "AST");
    // The expected capital is found from the same coordinates as the first place of the list, so
    // the seat must be the very province in which New Sarai lies.
    EXPECT_EQ(horde.capital, ProvinceAt(48.57, 45.66));
    EXPECT_EQ(horde.religion, "sunni");
    EXPECT_EQ(horde.culture, "khazak");
    for (const auto& people : c.people)
        if (people.id == horde.capital)
            EXPECT_EQ(people.culture + " " + people.religion, "khazak sunni");
    // The ruler's record is kept as scenario text, so the test looks for the name inside it. The
    // closing quote belongs to the search: without it "Henry V" would also be found in the record
    // of "Henry VI".
    EXPECT_NE(horde.monarch.historical.find("name = \"Ulugh Muhammad\""), std::string::npos) << horde.monarch.historical;
    // The next line reads the first element, which an empty vector does not have. The fatal form
    // stops the test before that.
    ASSERT_FALSE(horde.monarch.waiting.empty());
    EXPECT_NE(horde.monarch.waiting.front().find("name = \"Baraq\""), std::string::npos);
}

// The stateless pockets of Asia in 1419 where a state held the land went to
// it: the Mongol khans and the Oirats, the khanates of Tyumen and
// Moghulistan, Shirvan, Sindh, Jaunpur, Kotte and Jaffna, Champa, and the
// lands the Mamluks, the Rasulids, Delhi and the Khmer still held. Each new
// country opens whole: its seat for a capital, its people, faith and ruler,
// its name and description.
TEST(Campaigns, TheStatesOfAsiaIn1419HoldTheirLands)
{
    const auto& ps = World().Provinces();
    const Campaign c = Built(1419);
    static const HistoricalPlace kPlaces[] = {
        {"the Kherlen", 47.3, 110.0, "BEI"},
        {"the Onon", 50.5, 115.0, "BEI"},
        {"the Xilingol steppe", 43.65, 112.38, "BEI"},
        {"the Uvs lake", 50.3, 92.7, "U15"},
        {"Isker on the Irtysh", 58.2, 68.25, "SIB"},
        {"the Ishim steppe", 54.87, 69.15, "SIB"},
        {"the Mugodzhar", 50.0, 58.5, "SIB"},
        {"Kashgar", 39.47, 75.99, "CHA"},
        {"Korla on the Tarim", 41.70, 86.10, "CHA"},
        {"Multan", 30.2, 71.47, "DLH"},
        {"Sehwan on the Indus", 26.42, 67.86, "U14"},
        {"Ayodhya in Awadh", 26.8, 82.2, "JAI"},
        {"Kandy's hills", 7.29, 80.63, "U16"},
        {"Kauthara", 12.25, 108.9, "CAM"},
        {"Wat Phu by Champasak", 14.85, 105.82, "KHM"},
        {"Medina", 24.47, 39.61, "MAM"},
        {"Ma'an", 30.2, 35.73, "MAM"},
        {"Dhofar", 18.61, 53.52, "ADE"},
        {"the northern Tihama", 17.13, 43.64, "ADE"},
    };
    ExpectHolders(c, kPlaces);
    std::map<std::string, std::string> names;
    {
        // Reads the countries' names from the text table. A row counts when its fourth character
        // is a semicolon, that is, when its key has three characters, as a tag has.
        std::ifstream in(std::string(VT2_DATA_SOURCE) + "/files/Config/text.csv", std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.size() > 4 && line[3] == ';')
                names[line.substr(0, 3)] = line.substr(4, line.find(';', 4) - 4);
    }
    struct State {
        const char* tag;
        const char* name;
        double latitude, longitude;  // the seat
        // The people of the seat and the state may differ in religion, so the row holds both.
        // Jaunpur's seat is "hindi hinduism" while the state's own religion is sunni.
        const char* people;          // culture and religion of the seat
        const char* religion;
        const char* ruler;  // "": made by the campaign
        const char* next;
    };
    static const State kStates[] = {
        {"BEI", "Northern Yuan", 46.12, 100.31, "mongol buddhism", "buddhism", "Oyiradai", "Adai"},
        {"U15", "Oirat", 48.0, 91.64, "mongol buddhism", "buddhism", "Toghon", "Esen"},
        {"SIB", "Sibir", 55.8, 67.03, "khazak sunni", "sunni", "", "Abu'l-Khayr"},
        {"CHA", "Moghulistan", 39.93, 77.48, "khazak sunni", "sunni", "Uwais Khan", "Sher Muhammad"},
        {"U13", "Shirvan", 40.21, 48.41, "persian sunni", "sunni", "Khalilullah I", "Farrukh Yassar"},
        {"U14", "Sindh", 24.75, 68.1, "indian sunni", "sunni", "", "Jam Nizamuddin II"},
        {"JAI", "Jaunpur", 25.75, 82.68, "hindi hinduism", "sunni", "Ibrahim Shah", "Mahmud Shah"},
        {"U16", "Kotte", 6.64, 80.43, "indian buddhism", "buddhism", "Parakramabahu VI", "Jayabahu II"},
        {"U17", "Jaffna", 9.3, 80.3, "dravidian hinduism", "hinduism", "Gunaveera Cinkaiariyan",
         "Kanakasuriya Cinkaiariyan"},
        {"CAM", "Champa", 14.0, 108.5, "malay hinduism", "hinduism", "Jaya Simhavarman V", "Maha Vijaya"},
    };
    // Culture and religion are joined into one text per province, in the same form as the table
    // writes them, so that one comparison covers both.
    std::map<int, std::string> people;
    for (const auto& p : c.people)
        people[p.id] = p.culture + " " + p.religion;
    for (const State& state : kStates) {
        const Country& k = Of(c, state.tag);
        ASSERT_EQ(k.tag, state.tag);
        EXPECT_EQ(names[state.tag], state.name);
        EXPECT_NE(std::find(c.selectable.begin(), c.selectable.end(), k.tag), c.selectable.end()) << k.tag;
        EXPECT_EQ(k.capital, ProvinceAt(state.latitude, state.longitude)) << k.tag;
        EXPECT_EQ(people[k.capital], state.people) << k.tag;
        const std::string seat = state.people;
        // The country's culture must be that of its seat and its religion that of the row. For
        // Jaunpur the text up to the blank gives "hindi", and with the state's religion the
        // expected value is "hindi sunni".
        EXPECT_EQ(k.culture + " " + k.religion, seat.substr(0, seat.find(' ')) + " " + state.religion) << k.tag;
        // An empty ruler in the row is a claim as well: the historical record must then be empty,
        // which marks a ruler made by the campaign. A row added later to the ruler table fails
        // here until this one is filled in.
        if (*state.ruler)
            EXPECT_NE(k.monarch.historical.find(std::string("name = \"") + state.ruler + "\""), std::string::npos)
                << k.tag << ": " << k.monarch.historical;
        else
            EXPECT_TRUE(k.monarch.historical.empty()) << k.tag << ": " << k.monarch.historical;
        // Each state of this table has a known successor, even those whose first ruler is made, so
        // an empty list is an error here.
        ASSERT_FALSE(k.monarch.waiting.empty()) << k.tag;
        EXPECT_NE(k.monarch.waiting.front().find(std::string("name = \"") + state.next + "\""), std::string::npos)
            << k.tag << ": " << k.monarch.waiting.front();
    }
}

// A country takes its culture from its seat, and the seat is of the
// country's own people: a minority drawn there would make France Basque or
// Mali Shona, and the draws before a seat shift whenever any province
// elsewhere gains or loses an owner.
TEST(Campaigns, EveryCountrysSeatIsOfItsOwnPeople)
{
    struct Seat {
        int year;
        const char* tag;
        const char* people;  // the country's culture and religion
    };
    static const Seat kSeats[] = {
        {1419, "HUN", "magyar catholic"},       {1419, "KAL", "scandinavian catholic"},
        {1419, "LIT", "baltic catholic"},       {1419, "MAL", "mali sunni"},
        {1419, "AST", "khazak sunni"},          {1419, "CHA", "khazak sunni"},
        {1419, "ADE", "arabic sunni"},          {1492, "FRA", "french catholic"},
        {1492, "PAP", "italian catholic"},      {1492, "GEO", "georgian orthodox"},
        {1492, "MAM", "arabic sunni"},          {1700, "POR", "iberian catholic"},
        {1700, "UZB", "uzbehk sunni"},          {1700, "AYU", "thai buddhism"},
    };
    // Keeps one campaign per year for the rows that share it. The reference taken below stays good
    // when further years are added, because a map does not move its elements.
    std::map<int, Campaign> built;
    for (const Seat& s : kSeats) {
        if (!built.count(s.year))
            built[s.year] = Built(s.year);
        const Campaign& c = built[s.year];
        const Country& k = Of(c, s.tag);
        ASSERT_EQ(k.tag, s.tag);
        // The religion is tested for the country, and the loop below compares only the culture of
        // the province, since a state's faith may differ from that of the people at its seat.
        EXPECT_EQ(k.culture + " " + k.religion, s.people) << s.year << " " << s.tag;
        for (const auto& p : c.people)
            if (p.id == k.capital)
                EXPECT_EQ(p.culture, k.culture) << s.year << " " << s.tag;
    }
}

// The states of Africa in 1419 hold the lands they ruled that year:
// Portuguese Ceuta (not a coast of the Sahara), Mali and its western
// kingdoms, Jolof, Songhai at Gao and Kukiya (not in the forest far south
// of the Niger), the Mossi, Bono, the Lake Chad kingdoms, Ethiopia and the
// Somali sultanates, Great Zimbabwe from its stone city, Kitara and the
// Swahili towns. Each new state opens whole: its capital, its faith, its
// people, its ruler.
TEST(Campaigns, TheStatesOfAfricaIn1419HoldTheirHistoricalLands)
{
    const auto& ps = World().Provinces();
    const Campaign c = Built(1419);
    static const HistoricalPlace kPlaces[] = {
        {"Ceuta on the strait", 35.0, -5.3, "POR"},
        {"Tripolitania", 30.3, 14.8, "TUN"},
        {"Dawaro and Bale", 7.3, 41.5, "ETH"},
        {"Hadiya", 6.8, 38.8, "ETH"},
        {"the Somali plateau", 9.3, 45.5, "U22"},
        {"the Horn", 8.9, 48.7, "U22"},
        {"the Shabelle about Mareeg", 4.2, 46.1, "U23"},
        {"Qelafo on the upper Shabelle", 6.7, 44.3, "U23"},
        {"the lower Juba", 1.3, 42.2, "U23"},
        {"the Niger bend at Gao", 17.4, 2.1, "SON"},
        {"Kukiya and Dendi", 12.7, 2.9, "SON"},
        {"Tenkodogo", 11.1, 0.0, "U24"},
        {"Timbuktu's Niger", 15.0, -5.7, "MAL"},
        {"Bambuk", 13.65, -11.8, "MAL"},
        {"the upper Gambia", 13.7, -13.35, "MAL"},
        {"Kasa on the Casamance", 12.9, -16.1, "MAL"},
        {"the Futa Jallon", 11.2, -14.1, "MAL"},
        {"Jolof", 15.0, -14.5, "U20"},
        {"Waalo", 15.5, -15.9, "U20"},
        {"Baol and Cayor", 14.45, -16.35, "U20"},
        {"Saloum", 13.8, -14.9, "U20"},
        {"Begho", 8.8, -1.8, "U25"},
        {"Bono Manso", 7.2, -2.5, "U25"},
        {"Bornu west of Lake Chad", 12.8, 11.0, "U21"},
        {"Manga north-west of the lake", 15.3, 12.8, "U21"},
        {"Kano", 12.0, 8.5, "HAU"},
        {"Kanem", 16.7, 15.65, "U27"},
        {"Fitri", 11.0, 18.4, "U27"},
        {"Kwararafa on the Benue", 8.95, 10.2, "U28"},
        {"the Air mountains", 18.7, 6.8, "U29"},
        {"Great Zimbabwe", -20.27, 30.93, "ZIM"},
        {"the Limpopo", -22.4, 30.0, "ZIM"},
        {"the Mutapa plateau", -16.7, 28.2, "ZIM"},
        {"Mombasa's coast", -3.2, 38.0, "ZAN"},
        {"Kilwa's mainland", -10.3, 38.6, "ZAN"},
        {"the coast to Mozambique", -14.1, 39.7, "ZAN"},
        {"Bigo and Mubende", 0.4, 33.1, "U26"},
        {"Ankole", -0.65, 29.5, "U26"},
    };
    ExpectHolders(c, kPlaces);
    // The places above prove what Songhai must hold; this loop proves what it must not, since any
    // province outside the area Timbuktu fails.
    for (const auto& h : Of(c, "SON").holdings)
        EXPECT_STREQ(worldgen::kAreaNames[ps[static_cast<size_t>(h.province)].area], "Timbuktu") << h.province;
    // Portugal holds Ceuta and no other land of Africa: its sailors had not
    // yet passed Cape Bojador.
    for (const auto& h : Of(c, "POR").holdings)
        if (std::string(worldgen::kContinentNames[ps[static_cast<size_t>(h.province)].continent]) == "Africa")
            EXPECT_EQ(h.province, ProvinceAt(35.0, -5.3)) << ps[static_cast<size_t>(h.province)].name;

    // Pointers to the people's entries, good for as long as the campaign lives. An id without an
    // entry read through the brackets would give a null pointer, so the lookup is guarded where
    // the province is not known to have one.
    std::map<int, const scenariogen::ProvincePeople*> people;
    for (const auto& p : c.people)
        people[p.id] = &p;
    struct State {
        const char* tag;
        double latitude, longitude;  // a place in the capital's province
        const char* religion;
        // Both names are given or neither. A null first name means that the campaign makes the
        // ruler, and the historical record must then be empty.
        const char* first;  // the ruler of 1419 and the next, or none: made
        const char* next;
    };
    static const State kStates[] = {
        {"U20", 15.0, -14.5, "sunni", nullptr, nullptr},
        {"U21", 12.8, 11.0, "sunni", "Bir", "Uthman Kalnama"},
        {"U22", 9.3, 45.5, "sunni", "Sabr ad-Din II", "Mansur ad-Din"},
        {"U23", 4.2, 46.1, "sunni", nullptr, nullptr},
        {"U24", 11.1, 0.0, "pagan", nullptr, nullptr},
        {"U25", 7.2, -2.5, "pagan", nullptr, nullptr},
        {"U26", 0.4, 33.1, "pagan", nullptr, nullptr},
        {"U27", 11.0, 18.4, "sunni", nullptr, nullptr},
        {"U28", 8.95, 10.2, "pagan", nullptr, nullptr},
        {"U29", 18.7, 6.8, "sunni", nullptr, nullptr},
        {"ZIM", -20.27, 30.93, "pagan", nullptr, nullptr},
    };
    for (const State& s : kStates) {
        // Adds the state's tag to the failures raised inside this pass of the loop, which lets the
        // expectations below go without a message of their own.
        SCOPED_TRACE(s.tag);
        EXPECT_NE(std::find(c.selectable.begin(), c.selectable.end(), s.tag), c.selectable.end());
        const Country& k = Of(c, s.tag);
        ASSERT_EQ(k.tag, s.tag);
        EXPECT_EQ(k.capital, ProvinceAt(s.latitude, s.longitude));
        EXPECT_EQ(k.religion, s.religion);
        if (s.first) {
            EXPECT_NE(k.monarch.historical.find(std::string("name = \"") + s.first + "\""), std::string::npos)
                << k.monarch.historical;
            ASSERT_FALSE(k.monarch.waiting.empty());
            EXPECT_NE(k.monarch.waiting.front().find(std::string("name = \"") + s.next + "\""), std::string::npos);
        } else {
            // Stands for the states without a dated list of kings. Giving one of them a row in the
            // ruler table makes this fail, and the names then belong in the table above.
            EXPECT_TRUE(k.monarch.historical.empty());
        }
    }
    // The Somali sultanates rule Muslim Somali, with Arab merchants; the
    // Ethiopian highlands are Christian.
    for (const char* tag : {"U22", "U23"})
        for (const auto& h : Of(c, tag).holdings) {
            // The entry must exist before it is read: the brackets in the next line would
            // otherwise add a null pointer for this province and follow it.
            ASSERT_TRUE(people.count(h.province)) << h.province;
            const auto& p = *people[h.province];
            // Either culture is accepted in the single provinces, and the capital is held to
            // somali after the loop. The towns of the Arab merchants pass this way without the
            // state losing its own people.
            EXPECT_TRUE(p.culture == "somali" || p.culture == "arabic") << tag << " " << h.province << " " << p.culture;
            EXPECT_EQ(p.religion, "sunni") << tag << " " << h.province;
        }
    EXPECT_EQ(people[Of(c, "U22").capital]->culture, "somali");
    size_t orthodox = 0;
    const Country& ethiopia = Of(c, "ETH");
    for (const auto& h : ethiopia.holdings)
        orthodox += people[h.province]->religion == "orthodox";
    // Doubling the count avoids a division and asks for a strict majority. Of 8 provinces 4 are
    // too few, since 8 is not greater than 8, and 5 are enough.
    EXPECT_GT(orthodox * 2, ethiopia.holdings.size());
    EXPECT_EQ(people[ethiopia.capital]->religion, "orthodox");
}

// The great powers and the smaller countries of the table open with the ruler
// on their throne that year, and their table holds the rulers still to come,
// in the order they come.
TEST(Campaigns, TheGreatPowersOpenWithTheirHistoricalRulers)
{
    struct Throne {
        int year;
        const char* tag;
        const char* ruler;
        // Three kinds of value: a name that must come first among the waiting rulers, an empty
        // text when some ruler must wait but the name is not tested, and a dash when nobody may
        // wait.
        const char* next;
    };
    static const Throne kThrones[] = {
        {1419, "ENG", "Henry V", "Henry VI"},       {1419, "FRA", "Charles VI", "Charles VII"},
        {1419, "TUR", "Mehmed I", "Murad II"},      {1419, "RUS", "Vasily I", "Vasily II"},
        {1419, "CHI", "Yongle", "Hongxi"},          {1419, "SPA", "John II", "Henry IV"},
        {1492, "SPA", "Isabella I", ""},       {1492, "MOS", "Ivan III", "Vasily III"},
        {1492, "POL", "John I Albert", "Alexander"}, {1700, "RUS", "Peter I", "Catherine I"},
        {1700, "FRA", "Louis XIV", "Louis XV"},     {1700, "ENG", "William III", "Anne"},
        {1419, "SCO", "James I", "James II"},       {1419, "VEN", "Tommaso Mocenigo", "Francesco Foscari"},
        {1419, "KOR", "Sejong", "Munjong"},         {1492, "HUN", "Vladislaus II", "Louis II"},
        {1492, "SWE", "Sten Sture the Elder", "John II"}, {1492, "INC", "Topa Inca Yupanqui", "Huayna Capac"},
        {1700, "MOG", "Aurangzeb", "Bahadur Shah I"}, {1700, "SWE", "Charles XII", "Ulrika Eleonora"},
        {1419, "TUN", "Abu Faris Abd al-Aziz II", "al-Muntasir"}, {1419, "BGL", "Jalaluddin Muhammad Shah",
        "Shamsuddin Ahmad Shah"}, {1492, "KAZ", "Muhammad Amin", "Mamuq"}, {1492, "CRI", "Mengli I Giray",
        "Mehmed I Giray"}, {1700, "TAU", "Sane Min", "Taninganwe"}, {1700, "HAN", "George Louis", "George Augustus"},
        {1419, "HSA", "Jordan Pleskow", "Hinrich Castorp"}, {1492, "HEL", "Wilhelm von Diesbach", "Diethelm Roist"},
        {1492, "KSH", "Fath Shah", "Muhammad Shah"},       {1492, "ZAP", "Cocijoeza", "Cocijopii"},
        {1492, "SON", "Sunni Baru", "Askia Muhammad I"},   {1419, "MOR", "Abu Said Uthman III", "Abd al-Haqq II"},
        {1700, "ARK", "Sanda Wimala I", "Sanda Thuriya II"}, {1700, "KHM", "Chey Chettha IV", "Thommo Reachea III"},
        {1700, "ADE", "al-Mahdi Muhammad", "al-Mutawakkil Qasim"}, {1700, "ZIM", "Nyamaende Mhande", "Nyenyedzi Zenda"},
        {1700, "OMA", "Saif bin Sultan", "Sultan bin Saif II"}, {1700, "DAI", "Le Hi Tong", "Le Du Tong"},
        {1419, "MYS", "Yaduraya", "Chamaraja I"},          {1492, "MYS", "Chamaraja II", "Chamaraja III"},
        {1419, "DAI", "Le Loi", "Le Thai Tong"},           {1492, "GRA", "Muhammad XII", "-"},
        {1700, "ASH", "Osei Tutu", "Opoku Ware I"},        {1700, "LUA", "Setthathirath II", "Kingkitsarat"},
        {1700, "HUR", "Kondiaronk", "-"},                   {1700, "CRE", "Brims", "Malatchi"},
    };
    // One campaign per start year, built at the first row that needs it, as the table goes back
    // and forth between the years.
    std::map<int, Campaign> built;
    for (const Throne& t : kThrones) {
        if (!built.count(t.year))
            built[t.year] = Built(t.year);
        const Country& k = Of(built[t.year], t.tag);
        ASSERT_EQ(k.tag, t.tag);
        EXPECT_NE(k.monarch.historical.find(std::string("name = \"") + t.ruler + "\""), std::string::npos)
            << t.year << " " << t.tag << ": " << k.monarch.historical;
        // "-": the tables know no ruler after this one; the game makes one.
        if (std::string(t.next) == "-") {
            // The message reads the first waiting ruler, which exists exactly when this
            // expectation fails: Google Test evaluates the streamed part only on failure, so an
            // empty list is not touched.
            EXPECT_TRUE(k.monarch.waiting.empty()) << t.year << " " << t.tag << ": " << k.monarch.waiting.front();
            continue;
        }
        ASSERT_FALSE(k.monarch.waiting.empty()) << t.year << " " << t.tag;
        if (*t.next)
            EXPECT_NE(k.monarch.waiting.front().find(std::string("name = \"") + t.next + "\""), std::string::npos)
                << t.year << " " << t.tag << ": " << k.monarch.waiting.front();
        // Walks the waiting rulers and remembers the start of the one before. Equal years are
        // allowed, as two rulers may follow each other within a year, but a step back is not.
        int last = 0;
        for (const std::string& r : k.monarch.waiting) {
            const int from = scenariogen::YearAfter(r, "startdate");
            // A ruler whose reign begins in the start year itself belongs on the throne, not among
            // those waiting, so the comparison is strict.
            EXPECT_GT(from, t.year) << t.tag << ": " << r;
            EXPECT_GE(from, last) << t.tag << ": " << r;
            last = from;
        }
    }
}

// Every country a player may choose opens with a ruler on the throne and
// has its own names for armies, fleets (where it has a port) and colonies.
// The ruler comes from the tables where history records one; the others
// are made by the campaign, and the list below names them, so that a lost
// row shows here: Mali (1419, 1700), the Songhai before Sunni Ali, Kongo
// before Nzinga a Nkuwu, Benin before Ewuare, Great Zimbabwe, Zanzibar,
// Oman before the Yaruba imams, the zamorins of Calicut, Cambodia and Arakan
// in 1419, the Maya, Zapotecs, Purepecha and Chimu of 1419, the princes of
// Great Perm, the African kingdoms of 1419 whose kings have no dated list
// (Jolof, the Ajuran, the Mossi, Bono, Kitara, the Bulala, Kwararafa,
// Air), the khans of Tyumen before Abu'l-Khayr, the Samma of Sindh before
// Nizamuddin II, the Hansa after Castorp, the Jurchens, Aceh and Gowa before their
// sultanates, the Ghilzai before Mirwais, and the peoples of North America
// without a recorded chief in those years.
TEST(Campaigns, EveryOfferedCountryHasARulerAndNamesForItsUnitsAndColonies)
{
    // Gives the first field of each line that has a semicolon, which is the country tag in the
    // three tables of names. The expectation inside is not fatal, because the lambda returns a set
    // and a fatal one can stand only where nothing is returned.
    auto tagsOf = [](const char* file) {
        std::ifstream in(std::string(VT2_DATA_SOURCE) + "/files/DB/" + file, std::ios::binary);
        EXPECT_TRUE(in.good()) << file;
        std::set<std::string> tags;
        std::string line;
        while (std::getline(in, line))
            if (line.find(';') != std::string::npos)
                tags.insert(line.substr(0, line.find(';')));
        return tags;
    };
    const std::set<std::string> armies = tagsOf("armynames.csv"), fleets = tagsOf("navynames.csv"),
                                colonies = tagsOf("colonynames.csv");
    // The countries whose ruler is made, by start year. The sets are compared for equality at the
    // end, so a row gained in the ruler table fails the test as a lost one does, and the list has
    // to be brought up to date.
    const std::map<int, std::set<std::string>> kMade = {
        {1419, {"MAL", "SON", "KON", "BEN", "ZIM", "ZAN", "OMA", "CAL", "KHM", "ARK", "MAA", "ZAP", "PUR", "CHM",
                "HUR", "CHE", "CRE", "DAK", "SHA", "DEL", "APA", "PRM", "U20", "U23", "U24", "U25", "U26", "U27", "U28",
                "U29", "SIB", "U14"}},
        {1492, {"HSA", "ZAN", "OMA", "MCH", "CAL", "ATJ", "MKS", "MAA", "HUR", "CHE", "CRE", "DAK", "SHA", "DEL",
                "APA"}},
        {1700, {"AFG", "MAL", "ZAN", "CAL", "CHE", "DAK", "SHA", "APA"}},
    };
    for (int year : scenariogen::kStartYears) {
        const Campaign c = Built(year);
        std::set<std::string> made;
        for (const std::string& tag : c.selectable) {
            const Country& k = Of(c, tag);
            ASSERT_EQ(k.tag, tag) << year;
            const scenariogen::Monarch& m = k.monarch;
            // An empty historical record is the mark of a made ruler, whose name and years then
            // stand in fields of their own. With a record, the years are read out of its text.
            if (m.historical.empty()) {
                made.insert(tag);
                EXPECT_FALSE(m.name.empty()) << year << " " << tag;
                // A made ruler must already be on the throne and live past the start year. A ruler
                // of the tables may begin in the start year itself, hence the looser comparison in
                // the other branch.
                EXPECT_LT(m.startYear, year) << year << " " << tag;
                EXPECT_GT(m.deathYear, year) << year << " " << tag;
                // The table's next ruler follows the made one, not beside it.
                if (!m.waiting.empty())
                    EXPECT_LE(m.deathYear, scenariogen::YearAfter(m.waiting.front(), "startdate"))
                        << year << " " << tag;
            } else {
                EXPECT_LE(scenariogen::YearAfter(m.historical, "startdate"), year) << year << " " << tag;
                // A death in the start year is not enough, since the country would open with a
                // ruler whose time is over.
                EXPECT_GT(scenariogen::YearAfter(m.historical, "deathdate"), year) << year << " " << tag;
            }
            EXPECT_TRUE(armies.count(tag)) << year << " " << tag << " has no army names";
            // Names for fleets are demanded only of a country with a coast; an inland one passes
            // whether the table has a row for it or not.
            EXPECT_TRUE(!k.coastal || fleets.count(tag)) << year << " " << tag << " has no fleet names";
            EXPECT_TRUE(colonies.count(tag)) << year << " " << tag << " has no colony names";
        }
        std::string line = std::to_string(year) + ": " + std::to_string(c.selectable.size()) + " offered, " +
                           std::to_string(c.selectable.size() - made.size()) + " with a ruler of the tables, made:";
        for (const std::string& t : made)
            line += " " + t;
        std::printf("%s\n", line.c_str());
        EXPECT_EQ(made, kMade.at(year)) << year;
    }
}

// The great powers' commanders of history serve in the campaigns of their
// years: those still serving or to come, never those already gone.
// The computer explores only with explorers (fleets) and conquistadors
// (armies), so a colonial power without one in a decade of its voyages
// discovers nothing then: each decade of these has one serving in it.
TEST(Campaigns, TheColonialPowersHaveAnExplorerInEveryDecadeOfTheirVoyages)
{
    struct Voyages {
        const char* tag;
        // Both decades are included and given by their first year: 1430 to 1520 means ten decades,
        // the last of them the 1520s.
        int firstDecade, lastDecade;
    };
    static const Voyages kVoyages[] = {
        {"POR", 1430, 1520}, {"SPA", 1490, 1600}, {"ENG", 1570, 1620}, {"HOL", 1590, 1610},
    };
    const Tables& t = RealTables();
    for (const Voyages& v : kVoyages) {
        // The leaders are looked up with at() in the next line, which throws for a missing key.
        // This turns a missing country into an ordinary failure with its tag.
        ASSERT_TRUE(t.campaignLeaders.count(v.tag)) << v.tag;
        const std::string& text = t.campaignLeaders.at(v.tag);
        // Each record's category and years, in the order the table writes them.
        std::vector<std::pair<int, int>> served;
        for (size_t at = text.find("historicalleader"); at != std::string::npos;
             at = text.find("historicalleader", at + 1)) {
            // A record closes with a brace alone on its line. The braces of the dates inside do
            // not stand so, and the text from the keyword to this point is one leader and no more.
            const size_t end = text.find("\n}\n", at);
            const std::string r = text.substr(at, end - at);
            // Generals and admirals are passed over, as the test is about those who can discover.
            // What remains is explorers for fleets and conquistadors for armies.
            if (r.find("category = explorer") == std::string::npos &&
                r.find("category = conquistador") == std::string::npos)
                continue;
            const size_t from = r.find("startdate = { year = "), to = r.find("deathdate = { year = ");
            ASSERT_NE(from, std::string::npos);
            ASSERT_NE(to, std::string::npos);
            // Both search texts are 21 characters long, so the number starts 21 after the place
            // where they were found. The conversion stops at the first character that is not a
            // digit.
            served.emplace_back(std::stoi(r.substr(from + 21)), std::stoi(r.substr(to + 21)));
        }
        for (int d = v.firstDecade; d <= v.lastDecade; d += 10) {
            bool any = false;
            // The service and the decade must overlap. For the 1490s a leader from 1492 to 1506
            // counts, as 1492 is not after 1499 and 1506 is after 1490; one who starts in 1500 or
            // dies in 1490 does not.
            for (const auto& [from, to] : served)
                any = any || (from <= d + 9 && to > d);
            EXPECT_TRUE(any) << v.tag << " has no explorer nor conquistador in the " << d << "s";
        }
    }
}

TEST(Campaigns, TheGreatPowersHaveTheCommandersOfTheirYears)
{
    struct Served {
        int year;
        const char* tag;
        const char* name;
        // False asks for the opposite: the commander belongs to the country but was gone by that
        // year, so his record must have been left out.
        bool there;
    };
    static const Served kServed[] = {
        {1419, "FRA", "Joan of Arc", true},      {1419, "ENG", "John Talbot", true},
        {1492, "SPA", "Christopher Columbus", true}, {1492, "FRA", "Joan of Arc", false},
        {1700, "FRA", "Turenne", false},         {1700, "FRA", "Claude de Villars", true},
        {1700, "RUS", "Alexander Suvorov", true}, {1492, "MOS", "Daniil Shchenya", true},
        {1700, "HAB", "Eugene of Savoy", true},  {1419, "CHI", "Zheng He", true},
        {1419, "TIM", "Ulugh Beg", true},         {1492, "INC", "Huayna Capac", true},
        {1492, "INC", "Pachacuti", false},        {1700, "MOG", "Asaf Jah", true},
        {1700, "PER", "Nader Quli Beg", true},    {1700, "TUR", "Koca Yusuf Pasha", true},
        {1419, "BOH", "Jan Zizka", true},         {1492, "BOH", "Jan Zizka", false},
        {1419, "VEN", "Carmagnola", true},        {1419, "SCO", "Archibald Douglas", true},
        {1492, "HEL", "Hans Waldmann", false},    {1700, "SAC", "Matthias von der Schulenburg", true},
        {1419, "BUR", "Jean de Villiers de L'Isle-Adam", true}, {1419, "POR", "Nuno Alvares Pereira", true},
        {1419, "KOR", "Yi Jong-mu", true},        {1419, "DAI", "Le Sat", true},
        {1419, "NIP", "Yamana Sozen", true},      {1419, "VIJ", "Lakkanna Dandesa", true},
        {1419, "GEN", "Biagio Assereto", true},   {1419, "NAP", "Muzio Attendolo Sforza", true},
        {1419, "BOS", "Sandalj Hranic", true},    {1419, "HOL", "Michiel de Ruyter", true},
        {1492, "PAP", "Cesare Borgia", true},     {1492, "HUN", "Istvan Zapolya", true},
        {1492, "POR", "Vasco da Gama", true},     {1492, "VIJ", "Narasa Nayaka", true},
        {1492, "GUJ", "Malik Ayaz", true},        {1492, "HEL", "Ulrich von Hohensax", true},
        {1492, "CAL", "Kutti Ali", true},         {1492, "MCH", "Dorgon", true},
        {1492, "BOH", "Christian of Anhalt", true}, {1492, "MYA", "Bayinnaung", true},
        {1492, "MOL", "Stephen the Great", true}, {1492, "SCO", "Andrew Wood of Largo", true},
        {1700, "DAI", "Nguyen Hue", true},        {1700, "AYU", "Maha Sura Singhanat", true},
        {1700, "NIP", "Ino Tadataka", true},      {1700, "NIP", "Honda Tadakatsu", false},
        {1700, "SCO", "Lord George Murray", true}, {1700, "BAY", "Maximilian II Emanuel", true},
        {1700, "HAN", "Ferdinand of Brunswick", true}, {1700, "HES", "Frederick of Hesse-Kassel", true},
        {1700, "GEO", "Erekle II", true},         {1700, "LOR", "Charles Alexander of Lorraine", true},
        {1700, "TIB", "Pholhane Sonam Topgye", true}, {1700, "SHA", "Tecumseh", true},
        {1700, "HOL", "Michiel de Ruyter", false},
    };
    std::map<int, Campaign> built;
    for (const Served& s : kServed) {
        if (!built.count(s.year))
            built[s.year] = Built(s.year);
        const Country& k = Of(built[s.year], s.tag);
        ASSERT_EQ(k.tag, s.tag);
        bool found = false;
        // The leaders are scenario texts, searched by the name in its quotes. The search goes over
        // the whole list, so the order in which the table gives them plays no part.
        for (const std::string& r : k.leaders)
            found = found || r.find(std::string("name = \"") + s.name + "\"") != std::string::npos;
        EXPECT_EQ(found, s.there) << s.year << " " << s.tag << " " << s.name;
    }
    // How far the table reaches among the countries a player may choose; those
    // left are the ones whose commanders and years are not known well enough.
    const std::map<int, std::set<std::string>> kWithout = {
        {1419, {"KAL", "MAL", "PUR", "CHM", "TRE", "KAR", "DUL", "TUN", "HAU", "KON", "BEN", "ZIM", "ADE", "ORI", "ZAP",
                "HUR", "DAK", "APA", "KOL", "TRI", "RYA", "SER", "ZAN", "OMA", "KSH", "LUA", "PEG", "KHM", "ARK", "DEL",
                "AST", "PRM", "SAV", "MLO", "MUN", "U20", "U21", "U22", "U23", "U24", "U25", "U26", "U27", "U28", "U29",
                "BEI", "U15", "SIB", "CHA", "U13", "U14", "JAI", "U16", "U17", "CAM"}},
        {1492, {"AKK", "MAL", "PUR", "KAZ", "DUL", "TUN", "HAU", "KON", "BEN", "ZIM", "ADE", "ORI", "ZAP", "HUR", "DAK",
                "APA", "GRA", "KOL", "TRI", "RYA", "CRI", "ZAN", "OMA", "KSH", "LUA", "PEG", "KHM", "ARK", "MKS", "DEL"}},
        {1700, {"KOR", "PAP", "TUN", "HAU", "KON", "BEN", "ZIM", "ADE", "CAL", "ASS", "MTR", "DAK", "APA", "CRI",
                "MOL", "WAL", "MAL", "DAH", "ZAN", "OMA", "LUA", "KHM", "ARK", "ATJ", "MKS", "HUR"}},
    };
    for (int year : scenariogen::kStartYears) {
        // Takes the campaign built for the table above, or builds it now. Both sides of the choice
        // are elements of the map, so the reference binds to the stored campaign without a copy.
        const Campaign& c = built.count(year) ? built[year] : (built[year] = Built(year));
        std::set<std::string> without;
        for (const std::string& tag : c.selectable)
            if (Of(c, tag).leaders.empty())
                without.insert(tag);
        std::string line;
        for (const std::string& t : without)
            line += " " + t;
        std::printf("%d: %zu of %zu offered countries have commanders of history, none:%s\n", year,
                    c.selectable.size() - without.size(), c.selectable.size(), line.c_str());
        // An equality again: a country that gains its first commander has to leave the list, and
        // one that loses its last appears as a failure.
        EXPECT_EQ(without, kWithout.at(year)) << year;
    }
    std::string error;
    std::map<std::string, std::string> leaders;
    EXPECT_FALSE(scenariogen::ReadGeneralTable("Tags;Name;Category;From;To;Movement;Fire;Shock;Siege;\n"
                                               "FRA;Joan of Arc;saint;1429;1431;5;3;6;1;\n",
                                               "generals.csv", leaders, error));
    EXPECT_EQ(error, "generals.csv line 2: Joan of Arc: \"saint\" is not general, admiral, explorer or conquistador");
    // The shock rating of 7 is one above the highest allowed, while the other ratings are in
    // range.
    EXPECT_FALSE(scenariogen::ReadGeneralTable("Tags;Name;Category;From;To;Movement;Fire;Shock;Siege;\n"
                                               "FRA;Joan of Arc;general;1429;1431;5;3;7;1;\n",
                                               "generals.csv", leaders, error));
    EXPECT_EQ(error, "generals.csv line 2: Joan of Arc: the ratings are 0 to 6");
}

struct BadRulers {
    // The name of the case, the table's text with its title row, and the whole error expected.
    const char* name;
    const char* text;
    const char* message;
};

class BadRulerTable : public ::testing::TestWithParam<BadRulers> {};

TEST_P(BadRulerTable, FailsNamingTheLine)
{
    // The reader adds to a map that already holds rulers, so the test gives it the real ones.
    // Turkey is taken out, which leaves its rows in the cases to clash only with each other;
    // England stays in, because one case needs a reign that is already there.
    std::map<std::string, std::string> monarchs = RealTables().monarchs;
    monarchs.erase("TUR");
    std::string error;
    EXPECT_FALSE(scenariogen::ReadRulerTable(GetParam().text, "rulers.csv", monarchs, error));
    EXPECT_EQ(error, GetParam().message);
}

const BadRulers kBadRulers[] = {
    {"NoTitleRow", "TUR;Mehmed I;1413;1421;7;6;7;\n",
     "rulers.csv: the table needs its title row \"Tags;Name;From;To;ADM;DIP;MIL;\""},
    {"ReignsOverlap", "Tags;Name;From;To;ADM;DIP;MIL;\nTUR;Mehmed I;1413;1421;7;6;7;\nTUR;Murad II;1420;1451;7;6;8;\n",
     "rulers.csv line 3: TUR: the reign of Murad II (1420-1451) overlaps that of Mehmed I (1413-1421)"},
    {"OverlapsTheFile", "Tags;Name;From;To;ADM;DIP;MIL;\nENG;Henry VIII;1509;1547;7;6;7;\n",
     "rulers.csv line 2: ENG: the reign of Henry VIII (1509-1547) overlaps that of Halric Tudorin of its file "
     "(1509-1547)"},
    {"ReignBackwards", "Tags;Name;From;To;ADM;DIP;MIL;\nTUR;Mehmed I;1421;1413;7;6;7;\n",
     "rulers.csv line 2: Mehmed I: the reign is not two years, the first before the second"},
    {"RatingOutOfRange", "Tags;Name;From;To;ADM;DIP;MIL;\nTUR;Mehmed I;1413;1421;7;0;7;\n",
     "rulers.csv line 2: Mehmed I: the ratings are 1 to 9"},
    {"NoCountry", "Tags;Name;From;To;ADM;DIP;MIL;\n ;Mehmed I;1413;1421;7;6;7;\n",
     "rulers.csv line 2: Mehmed I: the row names no country"},
    {"QuoteInTheName", "Tags;Name;From;To;ADM;DIP;MIL;\nTUR;Mehmed \"I\";1413;1421;7;6;7;\n",
     "rulers.csv line 2: the ruler's name is empty or holds a quote"},
};

INSTANTIATE_TEST_SUITE_P(Rows, BadRulerTable, ::testing::ValuesIn(kBadRulers),
                         [](const ::testing::TestParamInfo<BadRulers>& info) { return std::string(info.param.name); });

// Rulers and commanders share one id space: however long the ruler table,
// no ruler takes a commander's id (700 one-year reigns once reached the
// commanders' first id and a campaign failed to load).
TEST(Campaigns, RulersAndCommandersNeverShareAnId)
{
    std::string rulers = "Tags;Name;From;To;ADM;DIP;MIL;\n";
    // The 700 reigns are shared by two countries, so that the years repeat without an overlap
    // inside one country. Turkey takes 0 to 349, the years 1100-1101 up to 1449-1450, and Poland
    // starts again at 1100 with number 350.
    for (int i = 0; i < 700; ++i)
        rulers += std::string(i < 350 ? "TUR" : "POL") + ";Ruler " + std::to_string(i) + ";" +
                  std::to_string(1100 + i % 350) + ";" + std::to_string(1101 + i % 350) + ";5;5;5;\n";
    std::map<std::string, std::string> monarchs, leaders;
    std::string error;
    ASSERT_TRUE(scenariogen::ReadRulerTable(rulers, "rulers.csv", monarchs, error)) << error;
    ASSERT_TRUE(scenariogen::ReadGeneralTable("Tags;Name;Category;From;To;Movement;Fire;Shock;Siege;\n"
                                              "TUR;Hadim Pasha;general;1500;1520;3;3;3;3;\n",
                                              "generals.csv", leaders, error))
        << error;
    std::set<int> ids;
    int count = 0;
    // Both maps hold scenario text by tag, so one loop gathers the ids of rulers and commanders
    // into the same set.
    for (const auto* files : {&monarchs, &leaders})
        for (const auto& [tag, text] : *files)
            for (size_t at = text.find("type = 6 id = "); at != std::string::npos;
                 at = text.find("type = 6 id = ", at + 1)) {
                // The text searched for is 14 characters long and the id follows directly.
                ids.insert(std::stoi(text.substr(at + 14)));
                ++count;
            }
    // The count shows that 700 rulers and 1 commander were really found in the texts. The size of
    // the set then shows that no two ids are equal; without the count, a changed spelling of the
    // records could leave both numbers unexplained.
    EXPECT_EQ(count, 701);
    EXPECT_EQ(ids.size(), 701u);
}

TEST(Campaigns, AnAreaWithoutLandFailsTheWorld)
{
    std::string error;
    // The unchanged world must pass first, so that the failure below can be put down to the
    // drowned area.
    EXPECT_TRUE(scenariogen::CheckWorld(World(), error)) << error;
    // A copy of the provinces, as the shared world is const. This is also why the check of areas
    // is called on the vector and not on the world.
    std::vector<worldgen::Province> provinces = World().Provinces();
    for (auto& p : provinces)
        if (p.area == 5)
            p.terrain = worldgen::Sea;
    EXPECT_FALSE(scenariogen::CheckAreas(provinces, error));
    EXPECT_EQ(error, "the area 5 (Nevada) has no land");
}

// One case of a table that must be refused, used for the table of countries and for that of lands.
// The message is the whole error, so its wording is fixed by these cases.
struct BadTable {
    const char* name;
    const char* text;
    const char* message;
};

class BadCountryTable : public ::testing::TestWithParam<BadTable> {};

// The rows start out empty, and the text alone decides. The file name is passed in for the
// message; no file is opened.
TEST_P(BadCountryTable, FailsNamingTheLine)
{
    std::vector<scenariogen::CountryRow> rows;
    std::string error;
    EXPECT_FALSE(scenariogen::ReadCountryTable(GetParam().text, "countries.csv", rows, error));
    EXPECT_EQ(error, GetParam().message);
}

const BadTable kBadTables[] = {
    {"NoTitleRow", "ENG;51.5;0;4;4;5;\r\n",
     "countries.csv: the table needs its title row \"Tag;Latitude;Longitude;1419;1492;1700;\""},
    {"NotATag", "Tag;Latitude;Longitude;1419;1492;1700;\r\n# a note\r\nEngland;51.5;0;4;4;5;\r\n",
     "countries.csv line 3: \"England\" is not a country tag"},
    {"LatitudeOffTheGlobe", "Tag;Latitude;Longitude;1419;1492;1700;\r\nENG;95;0;4;4;5;\r\n",
     "countries.csv line 2: ENG: the capital's latitude and longitude are not degrees"},
    {"SizeClassTooBig", "Tag;Latitude;Longitude;1419;1492;1700;\r\nENG;51.5;0;4;6;5;\r\n",
     "countries.csv line 2: ENG: the size class of 1492 is not 0 to 5"},
    {"TagTwiceInOneYear", "Tag;Latitude;Longitude;1419;1492;1700;\nTUR;41;26;4;0;0;\nTUR;41;29;1;5;5;\n",
     "countries.csv line 3: TUR stands twice in 1419 (line 2)"},
};

// Names the cases as the broken campaigns are named, by their first field.
INSTANTIATE_TEST_SUITE_P(Rows, BadCountryTable, ::testing::ValuesIn(kBadTables),
                         [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

TEST(Campaigns, AHoldingOfACountryAbsentThatYearFailsTheBuild)
{
    Tables t = RealTables();
    // The row carries just what the message needs: the tag, the year and a line number. The number
    // is set by hand, so the 7 in the error shows that the build passes on the row's own line.
    scenariogen::HoldingRow h;
    h.tag = "BYZ";
    h.year = 1700;
    h.line = 7;
    t.holdings.push_back(h);
    Campaign c;
    std::string error;
    EXPECT_FALSE(scenariogen::BuildCampaign(World(), t, 1700, c, error));
    EXPECT_EQ(error, "campaigns/holdings.csv line 7: BYZ holds no land in 1700");
}

}  // namespace

namespace {

// Tables of a few countries at the given places, all of the latin group.
Tables FewCountries(const std::vector<std::tuple<std::string, double, double, int>>& countries)
{
    Tables t;
    // Numbering starts at 2, as if the rows followed a title row in a file.
    int line = 2;
    for (const auto& [tag, lat, lon, size] : countries) {
        scenariogen::CountryRow r;
        r.tag = tag;
        r.latitude = lat;
        r.longitude = lon;
        // Only the first of the three start years gets a size, so these tables describe 1419
        // alone. A build for 1700 finds none of the countries, which the test of the lands table
        // uses.
        r.size[0] = size;
        r.line = line++;
        t.countries.push_back(r);
        // The build looks up the country's group as well as its row, so an entry is made for each
        // tag. The remaining tables stay empty: there are no holdings, lands or rulers unless a
        // test adds them.
        t.db[tag].group = "latin";
    }
    return t;
}

// Returns a reference into the campaign, which must outlive it. A missing tag gives the first
// country, so the callers that loop over a table compare the tag before they go on.
const Country& Of(const Campaign& c, const std::string& tag)
{
    for (const Country& k : c.countries)
        if (k.tag == tag)
            return k;
    return c.countries.front();
}

// The number of land provinces joined to a land province over land.
size_t LandmassSize(int id)
{
    const auto& ps = World().Provinces();
    // A flood fill over land neighbours. The start is in the set from the beginning, so it is
    // counted and not visited again.
    std::set<int> seen{id};
    std::vector<int> todo{id};
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (const auto& n : ps[at].neighbours)
            if (ps[n.id].IsLand() && seen.insert(n.id).second)
                todo.push_back(n.id);
    }
    return seen.size();
}

// The place on the globe of a land province of a great landmass, away from
// its coast.
void InlandPlace(double& lat, double& lon)
{
    const auto& ps = World().Provinces();
    for (const auto& p : ps) {
        // Inland means land with no neighbour that is water; the loop below clears the flag at the
        // first one that is. Lakes count as water here too.
        bool inland = p.id > 0 && p.IsLand();
        for (const auto& n : p.neighbours)
            inland = inland && ps[n.id].IsLand();
        // More than 100 provinces leave room for the home blocks to grow without reaching a
        // coast's limits. The costly fill is the second condition, so it runs for inland provinces
        // alone.
        if (inland && LandmassSize(p.id) > 100) {
            worldgen::GlobeProjection::ToDegrees(p.seedX, p.seedY, lat, lon);
            return;
        }
    }
    ADD_FAILURE() << "no inland province";
}

TEST(CampaignPlaces, TwoCapitalsAtOnePlaceStandSideBySideEachOnItsOwnLand)
{
    double lat = 0, lon = 0;
    InlandPlace(lat, lon);
    // Both countries get the same coordinates and so want the same province. ENG has the larger
    // class and comes first; SCO has to take a place beside it.
    const Tables t = FewCountries({{"ENG", lat, lon, 3}, {"SCO", lat, lon, 2}});
    Campaign c;
    std::string error;
    ASSERT_TRUE(scenariogen::BuildCampaign(World(), t, 1419, c, error)) << error;
    const Country& eng = Of(c, "ENG");
    const Country& sco = Of(c, "SCO");
    ASSERT_NE(eng.capital, sco.capital);
    bool neighbours = false;
    for (const auto& n : World().Provinces()[eng.capital].neighbours)
        neighbours = neighbours || n.id == sco.capital;
    EXPECT_TRUE(neighbours);
    // The classes decide the size of the block: 3 gives 10 provinces and 2 gives 5. That both are
    // reached shows that neither country hemmed in the other.
    EXPECT_EQ(eng.block.size(), 10u);
    EXPECT_EQ(sco.block.size(), 5u);
}

// The lands table: an earlier row keeps what it took, a part of an area is
// the provinces nearest its place, the capital is the held province
// nearest the real capital, and land apart from it is held abroad.
TEST(CampaignLands, RowsGiveTheAreasInOrderAndTheCapitalIsTheNearestHeldProvince)
{
    const auto& ps = World().Provinces();
    // The small classes come with land rows in this test, and the rows set what is held: England
    // ends up with the rest of its area and all of Ireland, whatever its class would have grown
    // to.
    Tables t = FewCountries({{"ENG", 51.51, -0.13, 2}, {"SCO", 55.95, -3.19, 1}});
    std::string error;
    ASSERT_TRUE(scenariogen::ReadLandTable("Tag;Years;Area;Latitude;Longitude;Provinces;\n"
                                           "SCO;1419 1700;England;54.00;-1.50;1;\n"
                                           "ENG;1419;England;;;all;\n"
                                           "ENG;1419;Ireland;;;all;\n",
                                           "lands.csv", t.lands, error))
        << error;
    Campaign c;
    ASSERT_TRUE(scenariogen::BuildCampaign(World(), t, 1419, c, error)) << error;
    const Country& eng = Of(c, "ENG");
    const Country& sco = Of(c, "SCO");
    auto inArea = [&ps](int id, const char* area) { return std::string(worldgen::kAreaNames[ps[id].area]) == area; };
    std::set<int> england, ireland;
    for (const auto& p : ps)
        if (p.id > 0 && p.IsLand() && inArea(p.id, "England"))
            england.insert(p.id);
        else if (p.id > 0 && p.IsLand() && inArea(p.id, "Ireland"))
            ireland.insert(p.id);
    // One province goes to Scotland, so three leave England at least two. With fewer, the choice
    // of the nearest to London would prove little.
    ASSERT_GE(england.size(), 3u);
    ASSERT_FALSE(ireland.empty());
    ASSERT_EQ(sco.holdings.size(), 1u);
    // York's province, the one nearest the row's place, went to Scotland.
    const int york = sco.holdings[0].province;
    EXPECT_TRUE(england.count(york)) << york;
    EXPECT_EQ(sco.capital, york);
    std::set<int> held;
    for (const auto& h : eng.holdings) {
        held.insert(h.province);
        // The holdings in Ireland must not count as home, those in England must. Neither area
        // touches the other over land, which is what the flag tells apart.
        EXPECT_EQ(h.home, !ireland.count(h.province)) << h.province;
    }
    // Ireland whole and England without York's province. Comparing the sets shows that the later
    // row for the whole of England did not take back what the first row gave away.
    std::set<int> expected = ireland;
    for (int id : england)
        if (id != york)
            expected.insert(id);
    EXPECT_EQ(held, expected);
    // The capital is the held province nearest London, the first of the
    // home block.
    int x = 0, y = 0;
    worldgen::GlobeProjection::ToPixel(51.51, -0.13, x, y);
    // Squares of pixel distances are enough for comparing, and no root is taken. The differences
    // are widened to 64 bits before they are multiplied, so a wide map cannot overflow them.
    auto d2 = [&](int id) {
        const int64_t dx = ps[id].seedX - x, dy = ps[id].seedY - y;
        return dx * dx + dy * dy;
    };
    // Less or equal, because the capital is compared with itself as well and another province may
    // lie equally far.
    for (int id : held)
        EXPECT_LE(d2(eng.capital), d2(id)) << id;
    ASSERT_FALSE(eng.block.empty());
    EXPECT_EQ(eng.block[0], eng.capital);
    // A row of a country absent that year fails naming the line.
    t.lands[0].years[2] = true;
    EXPECT_FALSE(scenariogen::BuildCampaign(World(), t, 1700, c, error));
    EXPECT_EQ(error, "campaigns/lands.csv line 2: SCO holds no land in 1700");
}

class BadLandTable : public ::testing::TestWithParam<BadTable> {};

// The counterpart of the test for the countries' table, on the reader of the lands.
TEST_P(BadLandTable, FailsNamingTheLine)
{
    std::vector<scenariogen::LandRow> rows;
    std::string error;
    EXPECT_FALSE(scenariogen::ReadLandTable(GetParam().text, "lands.csv", rows, error));
    EXPECT_EQ(error, GetParam().message);
}

// The part of an area needs a place because it is made of the provinces nearest to it; "all" does
// not, and its two fields stay empty. The row "2" without coordinates is refused for that reason,
// the count 0 for being below 1.
const BadTable kBadLands[] = {
    {"NoTitleRow", "ENG;1419;England;;;all;\n",
     "lands.csv: the table needs its title row \"Tag;Years;Area;Latitude;Longitude;Provinces;\""},
    {"UnknownArea", "Tag;Years;Area;Latitude;Longitude;Provinces;\nENG;1419;Atlantis;;;all;\n",
     "lands.csv line 2: ENG: \"Atlantis\" is not an area of the map"},
    {"NotAStartYear", "Tag;Years;Area;Latitude;Longitude;Provinces;\nENG;1419 1500;England;;;all;\n",
     "lands.csv line 2: ENG: \"1500\" is not a start year"},
    {"NoYear", "Tag;Years;Area;Latitude;Longitude;Provinces;\nENG; ;England;;;all;\n",
     "lands.csv line 2: ENG: the row names no start year"},
    {"PartWithoutPlace", "Tag;Years;Area;Latitude;Longitude;Provinces;\nENG;1419;England;;;2;\n",
     "lands.csv line 2: ENG: a part of an area needs the place it lies around"},
    {"NoProvinces", "Tag;Years;Area;Latitude;Longitude;Provinces;\nENG;1419;England;51;0;0;\n",
     "lands.csv line 2: ENG: the number of provinces is not \"all\" or 1 to 200"},
    {"PlaceOffTheGlobe", "Tag;Years;Area;Latitude;Longitude;Provinces;\nENG;1419;England;51;200;1;\n",
     "lands.csv line 2: ENG: the place's latitude and longitude are not degrees"},
    {"ShortRow", "Tag;Years;Area;Latitude;Longitude;Provinces;\r\n# a note\r\nENG;1419;England;\r\n",
     "lands.csv line 3: a row holds 6 fields"},
};

INSTANTIATE_TEST_SUITE_P(Rows, BadLandTable, ::testing::ValuesIn(kBadLands),
                         [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

TEST(CampaignPlaces, ACapitalAtSeaTakesTheNearestLandAndAGreatPowerGrowsToFortyTwo)
{
    // A sea zone on the coast of a great landmass, and the place of its seed
    // point on the globe.
    const auto& ps = World().Provinces();
    // Looks for a sea zone that touches a landmass of more than 100 provinces. A small island
    // would not do, since the country has to grow to its full size on the land it is given.
    int sea = 0;
    for (const auto& p : ps) {
        if (p.id == 0 || p.terrain != worldgen::Sea || p.lake)
            continue;
        // Testing the result first keeps the first match and spares the flood fill for the
        // remaining neighbours.
        for (const auto& n : p.neighbours)
            if (!sea && ps[n.id].IsLand() && LandmassSize(n.id) > 100)
                sea = p.id;
        if (sea)
            break;
    }
    ASSERT_GT(sea, 0);
    double lat = 0, lon = 0;
    worldgen::GlobeProjection::ToDegrees(ps[sea].seedX, ps[sea].seedY, lat, lon);
    const Tables t = FewCountries({{"FRA", lat, lon, 5}});
    Campaign c;
    std::string error;
    ASSERT_TRUE(scenariogen::BuildCampaign(World(), t, 1419, c, error)) << error;
    const Country& fra = Of(c, "FRA");
    ASSERT_GT(fra.capital, 0);
    // The place given is the seed point of a sea zone, so a capital on land proves that the build
    // moved it.
    EXPECT_TRUE(ps[fra.capital].IsLand());
    // Grown over land only, around the capital.
    EXPECT_EQ(fra.block.size(), 42u);
    for (int p : fra.block)
        EXPECT_TRUE(ps[p].IsLand()) << p;
}

}  // namespace

namespace {

// The written block of one country, up to its closing brace.
std::string CountryBlock(const std::string& text, const std::string& tag)
{
    // The search includes the line breaks and the tag's own line, so it finds the country's block
    // and not a mention of the tag elsewhere. An absent country gives an empty text, which the
    // caller tests for.
    const size_t from = text.find("\ncountry = {\n    tag = " + tag + "\n");
    if (from == std::string::npos)
        return "";
    // Inner blocks close on indented lines, so the first brace alone on a line ends the country.
    // The brace itself is left out of the result.
    return text.substr(from, text.find("\n}\n", from + 1) - from);
}

// Spain opens the age of discovery in 1419 with a seafaring policy, a
// personality that settles and the explorers only the campaigns know; the
// later campaigns keep the colonial file, the table's policy a step more
// naval and only the leaders of the tag's own file.
struct CrownCase {
    // The expectations for one start year, as pieces of the written text. They are compared with
    // their spacing, so a change in the writer's layout needs a change here.
    int year;
    const char* personality;
    const char* policy;
    bool earlyLeaders;
};

class FirstCrown : public ::testing::TestWithParam<CrownCase> {};

TEST_P(FirstCrown, HasTheStartYearsOwnPolicyPersonalityAndLeaders)
{
    const CrownCase& k = GetParam();
    // Goes through the whole chain of tables, build and writer and then cuts out Spain, so the
    // later searches cannot be met by another country's block.
    const std::string block =
        CountryBlock(scenariogen::WriteCampaign(World(), RealTables(), Built(k.year)), "SPA");
    ASSERT_FALSE(block.empty()) << k.year;
    EXPECT_NE(block.find(k.personality), std::string::npos) << block.substr(0, 400);
    EXPECT_NE(block.find(k.policy), std::string::npos) << block.substr(0, 400);
    // The four early leaders stand or fall together: all must be there in 1419 and none later. The
    // closing brace is part of each text, so that a longer id beginning with the same digits does
    // not match.
    for (const char* id : {"id = 2501 }", "id = 2502 }", "id = 2503 }", "id = 2504 }"})
        EXPECT_EQ(block.find(id) != std::string::npos, k.earlyLeaders) << k.year << " " << id;
    // The tag's own leaders still wait their turn, after the early ones
    // (the first of them is dead by 1700).
    if (k.year < 1515) {
        // The name is searched in its quotes and its place in the block remembered, because the
        // order matters: the last early leader must be written before it.
        const size_t own = block.find("\"Orlan Quevarra\"");
        ASSERT_NE(own, std::string::npos) << k.year;
        if (k.earlyLeaders)
            EXPECT_LT(block.find("id = 2504 }"), own);
    }
}

// The policies differ in few numbers. Land is 2 in 1419 and 4 later, and centralization rises from
// 6 to 7 in 1700. The personality is a single setting in 1419 and the name of a file in the other
// two years.
const CrownCase kCrowns[] = {
    {1419, "        expansion = 6\n",
     "policy = { aristocracy = 6 centralization = 6 innovative = 5 mercantilism = 5 offensive = 6 land = 2 "
     "quality = 5 serfdom = 5 }",
     true},
    {1492, "    ai = \"colonial.ai\"\n",
     "policy = { aristocracy = 6 centralization = 6 innovative = 4 mercantilism = 6 offensive = 6 land = 4 "
     "quality = 5 serfdom = 5 }",
     false},
    {1700, "    ai = \"colonial.ai\"\n",
     "policy = { aristocracy = 6 centralization = 7 innovative = 4 mercantilism = 6 offensive = 6 land = 4 "
     "quality = 5 serfdom = 5 }",
     false},
};

// The cases are named by their year, so a second case for the same year would need another naming.
INSTANTIATE_TEST_SUITE_P(Years, FirstCrown, ::testing::ValuesIn(kCrowns),
                         [](const auto& info) { return std::to_string(info.param.year); });

}  // namespace
