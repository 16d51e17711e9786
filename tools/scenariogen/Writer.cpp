// Writes a campaign in the scenario syntax the game's readers take: the
// header with the countries offered for play, the global data (alliances,
// the war), one block per country, the centres of trade, the provinces'
// peoples and the siege under way.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "scenariogen/Campaign.h"

namespace scenariogen {

namespace {

std::string Date(int year, int month = 0, int day = 0)
{
    static const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
    return "{ year = " + std::to_string(year) + " month = " + kMonths[month] + " day = " + std::to_string(day) +
           " }";
}

std::string Fixed(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string Id(int id) { return "{ type = " + std::to_string(kIdType) + " id = " + std::to_string(id) + " }"; }

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        if (c != '"' && c != '\n' && c != '\r')
            out += c;
    return out + "\"";
}

std::string List(const std::vector<int>& ids)
{
    std::string s = "{";
    for (int id : ids)
        s += " " + std::to_string(id);
    return s + " }";
}

int Rating(int size, int add) { return std::max(1, std::min(5, size - 1 + add)); }

std::string LeaderText(const Leader& l)
{
    std::string s = "leader = { id = " + Id(l.id) + " name = " + Quoted(l.name) + " category = " + l.category +
                    " movement = " + std::to_string(l.movement) + " fire = " + std::to_string(l.fire) +
                    " shock = " + std::to_string(l.shock);
    if (l.category == "general")
        s += " siege = " + std::to_string(l.siege);
    s += " rank = " + std::to_string(l.rank) + " startdate = " + Date(l.startYear) +
         " deathdate = " + Date(l.deathYear) + " }";
    return s;
}

std::string UnitText(const Unit& u)
{
    std::string s = std::string(u.naval ? "    navalunit" : "    landunit") + " = { id = " + Id(u.id) +
                    " name = " + Quoted(u.name) + " location = " + std::to_string(u.location) +
                    " morale = " + Fixed(u.morale);
    if (!u.path.empty())
        s += " movetime = " + std::to_string(u.moveTime) + " movement = " + List(u.path);
    if (u.hasLeader)
        s += "\n        " + LeaderText(u.leader) + "\n       ";
    if (u.naval)
        s += " warships = " + Fixed(u.warships) + " galleys = " + Fixed(u.galleys) +
             " transports = " + Fixed(u.transports);
    else
        s += " inf = " + Fixed(u.infantry) + " cav = " + Fixed(u.cavalry) + " art = " + Fixed(u.artillery);
    return s + " }\n";
}

// The technology a country starts with: its group's distance behind the
// leading countries of the era, and the era's own level.
void Technology(const worldgen::WorldLayout& world, const Country& c, int year, int& land, int& naval, int& trade,
                int& infra)
{
    const int par = (year - 1419) * 60 / 400;
    const int parTrade = (year - 1419) / 40;
    int lag = 0;
    if (c.group == "orthodox")
        lag = year >= 1700 ? 6 : 2;
    else if (c.group == "muslim")
        lag = year >= 1700 ? 8 : 1;
    else if (c.group == "china")
        lag = year >= 1700 ? 12 : 2;
    else if (c.group == "exotic")
        lag = year >= 1700 ? 20 : 5;
    // The new world and the islands of the south learn from nobody.
    const int continent = world.Provinces()[c.capital].continent;
    if (continent == 1 || continent == 4)
        lag += year >= 1700 ? 10 : 3;
    land = std::max(0, par - lag - (c.size <= 2 ? 1 : 0));
    naval = std::max(0, par - lag - (c.coastal ? 0 : 3));
    trade = std::max(0, parTrade - lag / 4);
    infra = std::max(0, parTrade - lag / 4 - (c.size <= 1 ? 1 : 0));
}

bool Colonial(const std::string& tag, int year)
{
    static const std::set<std::string> kEarly = {"POR", "CAS", "SPA"};
    static const std::set<std::string> kLate = {"POR", "SPA", "ENG", "FRA", "HOL", "DAN"};
    return year >= 1700 ? kLate.count(tag) > 0 : kEarly.count(tag) > 0;
}

// The computer personality of a campaign country: most name one of the
// personality files under AI/, and a few trading cities carry their own
// block with flags. Chosen from the country alone, so every build writes the
// same campaigns.
std::string Personality(const Country& c, int year)
{
    static const std::set<std::string> kInline = {"VEN", "GEN", "HAN"};
    static const std::set<std::string> kCounterReform = {"PAP", "HAB", "POL", "SPA"};
    if (kInline.count(c.tag))
        return "    ai = {\n        flags = { trade_league = yes sea_republic = yes }\n"
               "        traders = 85\n        monopoly = 60\n        tradingpost = 70\n        war = 1\n"
               "        region = { \"Southern Europe\" \"Middle East\" }\n    }\n";
    // The crown that opens the age of discovery: it settles the unclaimed
    // coasts nearest home first, borders or not, and rather founds colonies
    // than trading posts. Later it is the colonial power of the file.
    if (c.tag == "SPA" && year < 1492)
        return "    ai = {\n        war = 3\n        expansion = 6\n        tradingpost = 20\n        traders = 40\n"
               "        monopoly = 30\n        neighbour = 40\n        enemies = 5\n"
               "        continent = { Europe Africa America }\n        region = { \"West Africa\" \"North Africa\" }\n"
               "        conquer = { distance = 2.0 supply = 1.5 }\n    }\n";
    // England and France before their colonial centuries: the moderate
    // crown of the default personality, with its wars in France, that also
    // looks across the Atlantic. The default's expansion of 3 lets a crown
    // keep no more than two settlements growing, and every colonist after
    // the second goes to those two for as long as they stay colonies: an
    // England of a trading post and a fort in Africa would never settle the
    // coasts it finds in the West.
    if ((c.tag == "ENG" || c.tag == "FRA") && !Colonial(c.tag, year)) {
        const std::string areas = c.tag == "ENG"
                                      ? "France America Maine Acadie Newfoundland Georgia Bermuda Antilles"
                                      : "Iberia \"Low Countries\" Quebec Acadie \"Grand Lacs\" Louisiane Haiti Antilles";
        return "    ai = {\n        war = 3\n        expansion = 6\n        tradingpost = 30\n        traders = 40\n"
               "        monopoly = 20\n        neighbour = 2\n        enemies = 2\n        combat = { TUR }\n"
               "        continent = { Europe America }\n"
               "        region = { \"Western Europe\" \"North America\" Carribean }\n        area = { " +
               areas + " }\n    }\n";
    }
    std::string file = "default.ai";
    if (Colonial(c.tag, year))
        file = "colonial.ai";
    else if (kCounterReform.count(c.tag) && year >= 1492)
        file = "counterreform.ai";
    else if (c.size >= 5)
        file = "warlike.ai";
    else if (c.coastal && c.size <= 2)
        file = "mercantile.ai";
    return "    ai = \"" + file + "\"\n";
}

// The sliders of a campaign country: its row of the country table, except
// where a start year needs sliders of its own. The table's row is also what
// the game's own scenarios show, so such changes live here.
void Policy(const Country& c, int year, const CountryEntry& db, int (&out)[8])
{
    static const struct {
        int year;
        const char* tag;
        int slider, value;
    } kOwn[] = {
        // The first crown of the age of discovery: a naval policy, neither
        // mercantile nor conservative, gives it 1.2 colonists a year (2.2
        // with its dockyard).
        {1419, "SPA", 2, 5}, {1419, "SPA", 3, 5}, {1419, "SPA", 5, 2},
        // The crowns that send Columbus and rule the Indies: more naval than
        // the table's row, 0.6 a year and 1.6 with the dockyard.
        {1492, "SPA", 5, 4}, {1700, "SPA", 5, 4},
        // Henry the Navigator's Portugal and the Portugal of the Indies
        // route and of Brazil: naval and not mercantile, 0.8 a year and 1.8
        // with Lisbon's dockyard (the table's row gives none).
        {1419, "POR", 3, 5}, {1419, "POR", 5, 2}, {1492, "POR", 3, 5}, {1492, "POR", 5, 2},
        {1700, "POR", 3, 5}, {1700, "POR", 5, 2},
        // England of the Bristol voyages, of Virginia and of the American
        // colonies: 0.4 a year and 1.4 with its dockyard (the row's
        // conservatism gives none).
        {1419, "ENG", 2, 6}, {1492, "ENG", 2, 6}, {1700, "ENG", 2, 6},
        // France of the two seas, of New France and the sugar islands:
        // neither a land power nor mercantile enough to send no one, 0.4 a
        // year and 1.4 with its dockyard.
        {1419, "FRA", 3, 5}, {1419, "FRA", 5, 4}, {1492, "FRA", 3, 5}, {1492, "FRA", 5, 4},
        {1700, "FRA", 3, 5}, {1700, "FRA", 5, 4},
        // The Dutch Republic of free trade and the free sea: with its
        // reformed faith and Amsterdam's dockyard 1.6 a year.
        {1700, "HOL", 3, 3},
        // Denmark-Norway of the Gold Coast and the Virgin Islands: 1.4 a
        // year with Copenhagen's dockyard.
        {1700, "DAN", 3, 5}, {1700, "DAN", 5, 4},
    };
    std::copy(std::begin(db.policy), std::end(db.policy), out);
    for (const auto& p : kOwn)
        if (p.year == year && c.tag == p.tag)
            out[p.slider] = p.value;
}

}  // namespace

std::string WriteCampaign(const worldgen::WorldLayout& world, const Tables& tables, const Campaign& campaign)
{
    const auto& ps = world.Provinces();
    const int year = campaign.year;
    std::string out;
    out += "# " + campaign.name + ": a campaign from " + std::to_string(year) + " to " + std::to_string(kEndYear) +
           ".\n# Made by vt2_scenariogen from data/campaigns; do not edit.\n";
    out += "header = {\n    name = " + Quoted(campaign.name) + "\n    startyear = " + std::to_string(year) +
           "\n    endyear = " + std::to_string(kEndYear) +
           "\n    gametype = 0\n    optionmode = 0\n    free = yes\n    set_gamespeed = 1\n    selectable = {";
    for (const std::string& t : campaign.selectable)
        out += " " + t;
    out += " }\n    id = " + Id(campaign.lastId) + "\n";
    // A nation block is a shield on the single-player page, which shows at
    // most 32 and refuses a header with more; the biggest countries get one
    // and every other selectable country is reached through a shield's
    // change menu.
    const size_t shields = std::min(campaign.selectable.size(), static_cast<size_t>(kShieldedNations));
    for (size_t n = 0; n < shields; ++n) {
        const std::string& t = campaign.selectable[n];
        int size = 3, region = 0;
        std::string group = "latin";
        for (const Country& c : campaign.countries)
            if (c.tag == t) {
                size = c.size;
                group = c.group;
                region = ps[c.capital].region;
            }
        out += "    " + t + " = {\n        desc = " + Quoted(t + "_DESC") +
               "\n        picture = " + Quoted(NationPicture(group, region)) +
               "\n        countrydifficulty = " + std::to_string(6 - Rating(size, 0)) +
               "\n        countryeconomy = " + std::to_string(Rating(size, t.size() % 2 == 0 ? 0 : -1)) +
               "\n        countrymilitary = " + std::to_string(Rating(size, 0)) +
               "\n        countrydiplomacy = " + std::to_string(Rating(size, -1)) + "\n    }\n";
    }
    out += "}\n\n";

    out += "globaldata = {\n    startdate = " + Date(year) + "\n    enddate = " + Date(kEndYear, 11, 29) +
           "\n    name = " + Quoted(campaign.name) + "\n    desc = " + Quoted(campaign.descKey) + "\n";
    if (!campaign.emperor.empty())
        out += "    emperor = " + campaign.emperor + "\n";
    // The Dutch have never been annexed: their rising stays possible while
    // they have no country.
    out += "    dutch = no\n";
    // The defenders of the faiths: the first of each list in the campaign.
    static const struct {
        const char* faith;
        std::vector<const char*> tags;
    } kDefenders[] = {{"catholic", {"SPA", "CAS"}},      {"protestant", {"SWE"}},
                      {"orthodox", {"RUS", "MOS", "BYZ"}}, {"sunni", {"TUR", "MAM"}},
                      {"shiite", {"PER"}}};
    for (const auto& d : kDefenders)
        for (const char* tag : d.tags) {
            bool found = false;
            for (const Country& c : campaign.countries)
                found = found || (c.tag == tag && c.religion == d.faith);
            if (found) {
                out += std::string("    ") + d.faith + " = " + tag + "\n";
                break;
            }
        }
    out += std::string("    discoveries = { america = ") + (year >= 1700 ? "yes" : "no") +
           " asia = " + (year >= 1700 ? "yes" : "no") + " goodhope = " + (year >= 1492 ? "yes" : "no") + " }\n";
    out += std::string("    establishments = { colonyamerica = ") + (year >= 1700 ? "yes" : "no") +
           " tpindia = " + (year >= 1700 ? "yes" : "no") + " }\n";
    out += "    flags = { }\n    progress = { 0 0 0 0 0 0 0 }\n";
    for (const Alliance& a : campaign.alliances)
        out += "    alliance = { id = " + Id(a.id) + " type = " + a.type + " startdate = " + Date(a.startYear, 4) +
               " expirydate = " + Date(a.startYear + a.years, 4) + " participant = { " + a.first + " " + a.second +
               " } }\n";
    for (const War& w : campaign.wars) {
        out += "    war = {\n        id = " + Id(w.id) + "\n        date = " + Date(year - 1, 8, 2) +
               "\n        enddate = " + Date(year - 1, 11, 20) + "\n        attackerscore = { " + w.attacker +
               " = { " + w.defender + " = 2 } }\n        defenderscore = { " + w.defender + " = { " + w.attacker +
               " = 1 } }\n";
        out += "        attackers = { id = " + Id(w.attackersId) + " type = war startdate = " + Date(year - 1, 8, 2) +
               " expirydate = " + Date(0) + " participant = { " + w.attacker + " } }\n";
        out += "        defenders = { id = " + Id(w.defendersId) + " type = war startdate = " + Date(year - 1, 8, 2) +
               " expirydate = " + Date(0) + " participant = { " + w.defender + " } }\n    }\n";
    }
    out += "}\n";

    for (const Country& c : campaign.countries) {
        const CountryEntry& db = tables.db.at(c.tag);
        const double era = year >= 1700 ? 2.0 : year >= 1492 ? 1.4 : 1.0;
        const bool colonial = Colonial(c.tag, year);
        out += "\ncountry = {\n    tag = " + c.tag + "\n";
        out += Personality(c, year);
        static const char* const kSliders[] = {"aristocracy", "centralization", "innovative", "mercantilism",
                                               "offensive",   "land",           "quality",    "serfdom"};
        int policy[8];
        Policy(c, year, db, policy);
        out += "    policy = {";
        for (int k = 0; k < 8; ++k) {
            int v = policy[k];
            if (k == 1)
                v += c.size >= 5 ? 1 : c.size <= 1 ? -1 : 0;
            out += std::string(" ") + kSliders[k] + " = " + std::to_string(std::max(1, std::min(9, v)));
        }
        out += " }\n    culture = { type = " + c.culture + " }\n";
        if (colonial)
            out += "    colonialnation = yes\n";
        if (c.size >= 4)
            out += "    major = yes\n";
        out += "    treasury = " + Fixed((20.0 * c.size * c.size + 10.0 * c.size) * era) + "\n";
        out += "    inflation = " +
               Fixed(year >= 1700 ? (colonial ? 0.06 : 0.02) : year >= 1492 ? 0.01 * c.size / 5.0 : 0.0) + "\n";
        out += "    manpower = " + Fixed(2.0 * c.size * era) + "\n";
        const double naval = c.coastal ? 0.15 : 0.05;
        out += "    landpercentage = 0.250\n    navalpercentage = " + Fixed(naval) +
               "\n    tepercentage = 0.150\n    pepercentage = 0.150\n    stabilitypercentage = 0.100\n"
               "    treasurypercentage = " +
               Fixed(1.0 - 0.25 - naval - 0.15 - 0.15 - 0.1) + "\n";
        out += "    colonists = " + Fixed(colonial ? 1.0 + 0.2 * c.size : 0.0) + "\n";
        out += "    diplomats = " + Fixed(0.5 + 0.3 * c.size) + "\n";
        out += "    merchants = " + Fixed(0.5 + 0.3 * c.size) + "\n";
        out += "    missionaries = " + Fixed(0.3 + 0.1 * c.size) + "\n";
        out += "    religion = { type = " + c.religion + " }\n";
        int land, navalTech, trade, infra;
        Technology(world, c, year, land, navalTech, trade, infra);
        out += "    technology = { land = { level = " + std::to_string(land) + " } naval = { level = " +
               std::to_string(navalTech) + " } stability = { level = " + std::to_string(c.stability) +
               " } trade = { level = " + std::to_string(trade) + " } infra = { level = " + std::to_string(infra) +
               " } group = " + c.group + " }\n";
        std::vector<int> owned;
        for (const Holding& h : c.holdings)
            owned.push_back(h.province);
        out += "    ownedprovinces = " + List(owned) + "\n";
        out += "    controlledprovinces = " + List(owned) + "\n";
        out += "    nationalprovinces = " + List(c.block) + "\n";
        out += "    knownprovinces = " + List(c.known) + "\n";
        for (const Holding& h : c.holdings) {
            const std::string name = Quoted(ps[h.province].name);
            if (h.kind == Settlement::Post) {
                out += "    tradingpost = { name = " + name + " level = " + std::to_string(h.postLevel) +
                       " location = " + std::to_string(h.province) + " }\n";
                continue;
            }
            out += "    city = { name = " + name + " population = " + Fixed(h.population) +
                   " location = " + std::to_string(h.province);
            if (h.shipyard)
                out += " shipyard = yes";
            if (h.fortress > 0)
                out += " fortress = { level = " + Fixed(h.fortress) + " }";
            if (h.province == c.capital)
                out += " capital = yes";
            if (!h.manufactory.empty())
                out += " manufactory = " + h.manufactory;
            out += " }\n";
        }
        if (c.monarch.fromFile) {
            out += "    monarchtable = {";
            for (const std::string& r : c.monarch.waiting)
                out += "\n        historicalmonarch = { " + r + " }";
            out += c.monarch.waiting.empty() ? " }\n" : "\n    }\n";
        }
        if (c.leaderFile) {
            out += "    leadertable = {";
            for (const std::string& r : c.leaders)
                out += "\n        historicalleader = { " + r + " }";
            out += c.leaders.empty() ? " }\n" : "\n    }\n";
        }
        if (!c.monarch.historical.empty()) {
            out += "    historicalmonarch = { " + c.monarch.historical + " }\n";
        } else {
            const Monarch& m = c.monarch;
            out += "    monarch = { id = " + Id(m.id) + " name = " + Quoted(m.name) + " ADM = " +
                   std::to_string(m.adm) + " DIP = " + std::to_string(m.dip) + " MIL = " + std::to_string(m.mil) +
                   " startdate = " + Date(m.startYear, 2, 10) + " deathdate = " + Date(m.deathYear, 9, 3) + " }\n";
        }
        std::string diplomacy;
        for (const Relation& r : campaign.relations) {
            if (r.first != c.tag && r.second != c.tag)
                continue;
            const std::string& other = r.first == c.tag ? r.second : r.first;
            diplomacy += "        relation = { tag = " + other + " value = " + Fixed(r.value) +
                         (r.trade ? " trade = yes" : "") + " }\n";
        }
        if (!diplomacy.empty())
            out += "    diplomacy = {\n" + diplomacy + "    }\n";
        for (const Unit& u : c.units)
            out += UnitText(u);
        out += "}\n";
    }

    out += "\n# The centres of trade, one in each region with cities.\n";
    for (const CentreOfTrade& cot : campaign.centres) {
        out += "cot = {\n    location = " + std::to_string(cot.location) + "\n    failure = 0.000\n";
        for (const auto& [tag, level] : cot.merchants)
            out += "    merchant = { tag = " + tag + " level = " + Fixed(level) + " value = 0.000 }\n";
        out += "}\n";
    }

    out += "\n# The peoples of the land; natives hold the new world's unclaimed land.\n";
    for (const ProvincePeople& p : campaign.people) {
        out += "province = { id = " + std::to_string(p.id) + " culture = " + Quoted(p.culture) +
               " religion = " + p.religion;
        if (p.natives >= 0)
            out += " natives = " + std::to_string(p.natives) + " maxnatives = " + std::to_string(p.natives);
        out += " }\n";
    }

    for (const War& w : campaign.wars) {
        out += "\n# The siege of the war under way.\n";
        out += "combat = { id = " + Id(w.combatId) + " type = siege province = " + std::to_string(w.siegeProvince) +
               " date = " + Date(year - 1, 11, 2) + " morale = { 2.500 3.000 }\n    attackers = { " +
               Id(w.siegeUnit) + " } fortress = { inf = 2000 cav = 0 art = 0 } siege_p = 2 siege_d = 0.500 "
               "siege_breaches = 0 }\n";
    }

    out += "\n# The sample world's historical and random events.\n";
    out += "event = \"DB/events.txt\"\n";
    return out;
}

}  // namespace scenariogen
