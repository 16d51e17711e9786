// Builds a campaign: places every country's capital at its real place on
// the map, grows the home blocks and the holdings over the land around
// them, then gives the countries their cities, rulers, forces and
// relations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "foundation/Random.h"
#include "scenariogen/Campaign.h"
#include "worldgen/DivisionNames.h"
#include "worldgen/GlobeProjection.h"

namespace scenariogen {

namespace {

using worldgen::Province;
using worldgen::WorldLayout;

// The provinces a size class aims at.
constexpr int kTarget[6] = {0, 2, 5, 10, 20, 42};

int YearIndex(int year)
{
    for (int k = 0; k < kStartCount; ++k)
        if (kStartYears[k] == year)
            return k;
    return -1;
}

uint32_t Seed(int year, const std::string& tag, uint32_t salt)
{
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(year) ^ (salt * 16777619u);
    for (char c : tag)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// The land's connected pieces, and distances between provinces' seed points
// (x wraps east-west).
class Geography {
public:
    explicit Geography(const WorldLayout& w) : world(w), mass(w.Provinces().size(), 0)
    {
        const auto& ps = world.Provinces();
        int next = 0;
        for (size_t id = 1; id < ps.size(); ++id) {
            if (!ps[id].IsLand() || mass[id])
                continue;
            ++next;
            std::deque<int> queue{static_cast<int>(id)};
            mass[id] = next;
            while (!queue.empty()) {
                const int at = queue.front();
                queue.pop_front();
                for (const worldgen::Neighbour& n : ps[at].neighbours)
                    if (n.id > 0 && n.id < static_cast<int>(ps.size()) && ps[n.id].IsLand() && !mass[n.id]) {
                        mass[n.id] = next;
                        queue.push_back(n.id);
                    }
            }
        }
    }
    bool Land(int id) const { return id > 0 && id < static_cast<int>(mass.size()) && mass[id] > 0; }
    int Mass(int id) const { return Land(id) ? mass[id] : 0; }
    static int64_t Distance2(int x0, int y0, int x1, int y1)
    {
        int64_t dx = std::abs(x0 - x1);
        dx = std::min<int64_t>(dx, worldgen::kMapWidth - dx);
        const int64_t dy = y0 - y1;
        return dx * dx + dy * dy;
    }
    int64_t Distance2(int a, int b) const
    {
        const Province& p = world.Provinces()[a];
        const Province& q = world.Provinces()[b];
        return Distance2(p.seedX, p.seedY, q.seedX, q.seedY);
    }
    // The land province nearest a pixel (by seed points), skipping those `taken`
    // says are taken; 0 when none is left.
    template <typename Taken>
    int NearestLand(int x, int y, Taken taken) const
    {
        int best = 0;
        int64_t bestD = 0;
        const auto& ps = world.Provinces();
        for (size_t id = 1; id < ps.size(); ++id) {
            if (!Land(static_cast<int>(id)) || taken(static_cast<int>(id)))
                continue;
            const int64_t d = Distance2(x, y, ps[id].seedX, ps[id].seedY);
            if (!best || d < bestD) {
                best = static_cast<int>(id);
                bestD = d;
            }
        }
        return best;
    }

    const WorldLayout& world;
    std::vector<int> mass;
};

// A piece of land one country grows: its home block from the capital, or a
// holding from its place.
struct Growth {
    int country = 0;
    int anchor = 0;
    int target = 0;
    bool home = true;
    Settlement kind = Settlement::City;
    std::vector<int> provinces;
};

// Where a place on the globe starts: its own land province; else the land
// nearest it; a province already taken gives way to the nearest free one of
// its landmass (by steps over the neighbours), else the nearest free land.
int StartProvince(const Geography& geo, double latitude, double longitude, const std::vector<int>& owner)
{
    int x = 0, y = 0;
    worldgen::GlobeProjection::ToPixel(latitude, longitude, x, y);
    y = std::clamp(y, 0, worldgen::kMapHeight - 1);
    int id = geo.world.IdAt(x, y);
    if (!geo.Land(id))
        id = geo.NearestLand(x, y, [](int) { return false; });
    if (!id)
        return 0;
    if (owner[id] < 0)
        return id;
    const auto& ps = geo.world.Provinces();
    std::vector<char> seen(ps.size(), 0);
    std::deque<int> queue{id};
    seen[id] = 1;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (owner[at] < 0)
            return at;
        for (const worldgen::Neighbour& n : ps[at].neighbours)
            if (geo.Land(n.id) && !seen[n.id]) {
                seen[n.id] = 1;
                queue.push_back(n.id);
            }
    }
    return geo.NearestLand(x, y, [&owner](int p) { return owner[p] >= 0; });
}

// Grows every piece one province a round, biggest countries first within a
// round, each taking the free neighbour nearest its anchor, until each has
// its target or no free land touches it. Land nearer another piece's anchor
// is taken only when none nearer its own is left, so that a big neighbour
// does not close a small one in.
void GrowAll(const Geography& geo, std::vector<Growth>& growths, std::vector<int>& owner,
             const std::vector<int>& order)
{
    const auto& ps = geo.world.Provinces();
    std::vector<int> nearest(ps.size(), -1);
    for (size_t id = 1; id < ps.size(); ++id) {
        if (!geo.Land(static_cast<int>(id)))
            continue;
        int64_t best = 0;
        for (size_t g = 0; g < growths.size(); ++g) {
            const int64_t d = geo.Distance2(growths[g].anchor, static_cast<int>(id));
            if (nearest[id] < 0 || d < best) {
                nearest[id] = static_cast<int>(g);
                best = d;
            }
        }
    }
    bool progressed = true;
    while (progressed) {
        progressed = false;
        for (int g : order) {
            Growth& gr = growths[g];
            if (static_cast<int>(gr.provinces.size()) >= gr.target)
                continue;
            int best = 0;
            bool bestForeign = false;
            int64_t bestD = 0;
            for (int p : gr.provinces)
                for (const worldgen::Neighbour& n : ps[p].neighbours) {
                    if (!geo.Land(n.id) || owner[n.id] >= 0)
                        continue;
                    const bool foreign = nearest[n.id] != g;
                    const int64_t d = geo.Distance2(gr.anchor, n.id);
                    if (!best || (!foreign && bestForeign) ||
                        (foreign == bestForeign && (d < bestD || (d == bestD && n.id < best)))) {
                        best = n.id;
                        bestForeign = foreign;
                        bestD = d;
                    }
                }
            if (!best)
                continue;
            owner[best] = gr.country;
            gr.provinces.push_back(best);
            progressed = true;
        }
    }
}

// The peoples of each region: cultures by area, a minority, and the
// religion before and after the Reformation with a minority faith.
struct RegionPeople {
    std::vector<const char*> cultures;
    const char* minority;
    const char* religion;
    const char* religion1700;
    const char* minorityReligion;
};

const RegionPeople& PeopleOf(int region)
{
    static const RegionPeople kNone{{"none"}, "none", "pagan", "pagan", "pagan"};
    static const std::map<int, RegionPeople> kRegions = {
        {1, {{"huron", "iroquis", "cherokee", "creek", "dakota", "cree"}, "inuit", "pagan", "pagan", "pagan"}},
        {2, {{"aztek", "mayan", "zapotek", "mesoamerican"}, "mayan", "pagan", "catholic", "pagan"}},
        {3, {{"caribbean"}, "caribbean", "pagan", "catholic", "pagan"}},
        {4, {{"andean", "tupinamba", "amazonian", "guajiro", "mataco", "patagonian"}, "andean", "pagan", "pagan",
             "pagan"}},
        {5, {{"anglosaxon", "gaelic", "anglosaxon"}, "gaelic", "catholic", "protestant", "catholic"}},
        {6, {{"scandinavian", "scandinavian", "ugric"}, "ugric", "catholic", "protestant", "catholic"}},
        {7, {{"russian", "ukrainian", "polish", "lithuanian", "baltic", "ruthenian"}, "polish", "orthodox",
             "orthodox", "catholic"}},
        {8, {{"german", "german", "czech", "dutch"}, "czech", "catholic", "catholic", "protestant"}},
        {9, {{"magyar", "slovak", "polish", "romanian"}, "german", "catholic", "catholic", "orthodox"}},
        {10, {{"french", "french", "dutch", "basque"}, "basque", "catholic", "catholic", "reformed"}},
        {11, {{"italian", "iberian", "greek", "albanian"}, "iberian", "catholic", "catholic", "orthodox"}},
        {12, {{"arabic", "turkish", "persian", "kurdish", "syrian"}, "armenian", "sunni", "sunni", "shiite"}},
        {13, {{"altai", "mongol"}, "russian", "pagan", "pagan", "orthodox"}},
        {14, {{"hindi", "bengali", "dravidian", "marathi", "gujarati", "sikh"}, "hindi", "hinduism", "hinduism",
              "sunni"}},
        {15, {{"chihan", "cantonese", "chihan", "manchu"}, "manchu", "confucianism", "confucianism", "buddhism"}},
        {16, {{"thai", "vietnamese", "khmer", "burmanese", "laotian", "cambodian"}, "malay", "buddhism",
              "buddhism", "confucianism"}},
        {17, {{"malay", "javan", "indonesian", "filippine"}, "melanese", "sunni", "sunni", "pagan"}},
        {18, {{"japanese"}, "korean", "buddhism", "buddhism", "confucianism"}},
        {19, {{"aborigin"}, "melanese", "pagan", "pagan", "pagan"}},
        {20, {{"arabic", "berber", "tuareg"}, "berber", "sunni", "sunni", "sunni"}},
        {21, {{"ethiopian", "somali", "swahili", "nubian", "bantu", "madagasque"}, "arabic", "sunni", "sunni",
              "orthodox"}},
        {22, {{"mali", "senegambian", "ashanti", "yorumba", "kongolese", "aka", "dyola"}, "shona", "pagan", "pagan",
              "sunni"}},
        {23, {{"uzbehk", "khazak", "afghani", "mongol", "tibetan", "baluchi"}, "persian", "sunni", "sunni",
              "buddhism"}},
        {24, {{"polynese", "hawaiian", "melanese"}, "polynese", "pagan", "pagan", "pagan"}},
        {25, {{"georgian", "armenian"}, "turkish", "orthodox", "orthodox", "sunni"}},
    };
    const auto it = kRegions.find(region);
    return it == kRegions.end() ? kNone : it->second;
}

// The peoples of the states whose land lies in areas the map names for
// another people: the culture and faith of most of their provinces, and the
// minority's; a state without a culture of its own keeps the area's.
struct StatePeople {
    const char* culture;
    const char* minority;
    const char* religion;
    const char* minorityReligion;
};

const StatePeople* StatePeopleOf(const std::string& tag)
{
    static const std::map<std::string, StatePeople> kStates = {
        // The Horde's areas are named for the Russians and the Caucasus, but
        // its people are the Muslim Kipchak Turks of the steppe, with Russian
        // and Orthodox towns among them (Sarai had its bishop).
        {"AST", {"khazak", "russian", "sunni", "orthodox"}},
        // The Tatars of the Tura and the Tobol, among the Ugrian forest
        // peoples who paid them tribute.
        {"SIB", {"khazak", "ugric", "sunni", "pagan"}},
        // The Mongols of the eastern steppe and the Oirats of the west.
        {"BEI", {"mongol", "mongol", "buddhism", "pagan"}},
        {"U15", {"mongol", "altai", "buddhism", "pagan"}},
        // Shirvan: Muslim towns of Persian speech on the Caspian shore.
        {"U13", {"persian", "turkish", "sunni", "shiite"}},
        // Sindh under the Samma: a Muslim land, its Hindus of the same speech.
        {"U14", {"indian", "indian", "sunni", "hinduism"}},
        // Ceylon: the Buddhist Sinhalese of Kotte, the Hindu Tamils of Jaffna.
        {"U16", {"indian", "dravidian", "buddhism", "hinduism"}},
        {"U17", {"dravidian", "indian", "hinduism", "buddhism"}},
        // Champa: the Chams, of Malay speech and Hindu temples, with
        // Muslim merchants.
        {"CAM", {"malay", "vietnamese", "hinduism", "sunni"}},
        // The highlands of Ethiopia are Christian, with Muslim traders and
        // tributaries among them (no culture: the area's own).
        {"ETH", {nullptr, nullptr, "orthodox", "sunni"}},
        // Adal and the Ajuran: the Muslim Somali of the plateau, the Horn
        // and the Shabelle, with Arab merchants in the ports.
        {"U22", {"somali", "arabic", "sunni", "sunni"}},
        {"U23", {"somali", "arabic", "sunni", "sunni"}},
    };
    const auto it = kStates.find(tag);
    return it == kStates.end() ? nullptr : &it->second;
}

// The people of the areas whose name says who lives there; the others take
// their region's cultures in turn.
const char* AreaCulture(int area)
{
    static const std::map<std::string, const char*> kByName = {
        {"Ireland", "gaelic"},       {"Scotland", "gaelic"},      {"England", "anglosaxon"},
        {"Sweden", "scandinavian"},  {"Norway", "scandinavian"},  {"Denmark", "scandinavian"},
        {"Finland", "ugric"},        {"Russia", "russian"},       {"Baltic", "baltic"},
        {"Poland", "polish"},        {"Germany", "german"},       {"Ukraine", "ukrainian"},
        {"Danube", "magyar"},        {"Balkans", "slavonic"},     {"Low Countries", "dutch"},
        {"Italy", "italian"},        {"France", "french"},        {"Iberia", "iberian"},
        {"Caucasus", "georgian"},    {"Anatolia", "turkish"},     {"Mediterranean", "greek"},
        {"Levant", "syrian"},        {"Nefud", "arabic"},         {"Aden", "arabic"},
        {"Oman", "arabic"},          {"Persia", "persian"},       {"Afghanistan", "afghani"},
        {"Kazakhstan", "khazak"},    {"Bahk", "uzbehk"},          {"Punjab", "sikh"},
        {"Gujarat", "gujarati"},     {"Bengal", "bengali"},       {"Mahratti", "marathi"},
        {"Carnatic", "dravidian"},   {"Mysore", "dravidian"},     {"Malabar", "dravidian"},
        {"Korea", "korean"},         {"Manchuria", "manchu"},     {"Canton", "cantonese"},
        {"Peking", "chihan"},        {"Shanghai", "chihan"},      {"Annam", "vietnamese"},
        {"Siam", "thai"},            {"Malaya", "malay"},         {"Java", "javan"},
        {"Nippon", "japanese"},      {"Lucon", "filippine"},      {"Himalaya", "tibetan"},
        {"Egypt", "arabic"},         {"Maghreb", "berber"},       {"Ethiopia", "ethiopian"},
        {"Madagascar", "madagasque"}, {"Congo", "kongolese"},     {"Azteca", "aztek"},
        {"Inca", "andean"},          {"Hawaii", "hawaiian"},      {"Maori", "polynese"},
    };
    if (area <= 0 || area >= static_cast<int>(std::size(worldgen::kAreaNames)))
        return nullptr;
    const auto it = kByName.find(worldgen::kAreaNames[area]);
    return it == kByName.end() ? nullptr : it->second;
}

// A country's state religion by its group, with the known exceptions.
std::string ReligionOf(const std::string& tag, const std::string& group, int year)
{
    static const std::set<std::string> kProtestant = {"ENG", "SCO", "SWE", "DAN", "PRU", "SAC", "HAN", "BRA"};
    static const std::set<std::string> kReformed = {"HOL", "HEL"};
    static const std::set<std::string> kShiite = {"PER", "QAR", "AKK"};
    static const std::set<std::string> kBuddhist = {"NIP", "TIB", "AYU", "MYA", "TAU", "PEG", "LUA",
                                                    "KHM", "ARK", "BEI", "U15", "U16"};
    static const std::set<std::string> kHindu = {"VIJ", "MAH", "MYS", "CAL", "ORI", "ASS", "MLW", "U17", "CAM"};
    if (year >= 1700 && kProtestant.count(tag))
        return "protestant";
    if (year >= 1700 && kReformed.count(tag))
        return "reformed";
    if (kShiite.count(tag))
        return "shiite";
    if (kBuddhist.count(tag))
        return "buddhism";
    if (kHindu.count(tag))
        return "hinduism";
    if (group == "latin")
        return "catholic";
    if (group == "orthodox")
        return "orthodox";
    if (group == "muslim")
        return "sunni";
    if (group == "china")
        return "confucianism";
    return "pagan";
}

// The names the campaigns give rulers and commanders: syllables by group.
std::string MakeName(CRandomGenerator& rng, const std::string& group)
{
    static const std::map<std::string, std::vector<std::vector<const char*>>> kParts = {
        {"latin", {{"Al", "Ber", "Car", "Ed", "Fer", "Hen", "Jo", "Lu", "Ma", "Phi", "Ro", "Wil"},
                   {"an", "ric", "lo", "ward", "dor", "ry", "han", "is", "thias", "lip", "bert", "helm"},
                   {"Valmont", "Aubrac", "Corado", "Stenholt", "Marvel", "Dorne", "Falke", "Lorran"}}},
        {"orthodox", {{"Iv", "Dmi", "Va", "Mi", "Bo", "Ste", "Ni", "Ol"},
                      {"an", "tri", "sil", "hail", "ris", "fan", "kolai", "eg"},
                      {"Rurov", "Basarev", "Dragov", "Mstislav", "Kantem", "Obren"}}},
        {"muslim", {{"Meh", "Sel", "Ah", "Mu", "Has", "Yu", "Ib", "Ka"},
                    {"med", "im", "mad", "rad", "san", "suf", "rahim", "sim"},
                    {"ibn Qasim", "al-Rashid", "Bey", "Pasha", "al-Hadi", "Khan"}}},
        {"china", {{"Zhu", "Li", "Wen", "Yong", "Tai", "Hong", "Jia", "Kang"},
                   {" Di", " Zong", " Xi", " Le", " Ming", " Wu", " Jing", " Shun"},
                   {"of the Jade Court", "of the North", "the Elder", "the Younger"}}},
        {"exotic", {{"Ata", "Mo", "Tu", "Ka", "Hua", "Ne", "Sa", "Ix"},
                    {"hualpa", "te", "pac", "kan", "yna", "zal", "moc", "tli"},
                    {"the Wise", "the Strong", "of the River", "of the Hills", "the Elder"}}},
    };
    auto it = kParts.find(group);
    if (it == kParts.end())
        it = kParts.find("latin");
    const auto& parts = it->second;
    std::string s = parts[0][rng.Next() % parts[0].size()];
    s += parts[1][rng.Next() % parts[1].size()];
    s += " ";
    s += parts[2][rng.Next() % parts[2].size()];
    return s;
}

}  // namespace

// The first int after `key` and then "year" in `text` from `from`; -1 without one.
int YearAfter(const std::string& text, const std::string& key)
{
    size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    at = text.find("year", at);
    if (at == std::string::npos)
        return -1;
    at = text.find('=', at);
    if (at == std::string::npos)
        return -1;
    return std::atoi(text.c_str() + at + 1);
}

// The records of a monarch or leader file, each "<keyword> = { ... }" as
// its inner text on one line.
std::vector<std::string> Records(const std::string& file, const std::string& keyword)
{
    std::vector<std::string> records;
    size_t at = 0;
    while ((at = file.find(keyword, at)) != std::string::npos) {
        const size_t open = file.find('{', at);
        if (open == std::string::npos)
            break;
        int depth = 0;
        size_t end = open;
        for (; end < file.size(); ++end) {
            if (file[end] == '{')
                ++depth;
            else if (file[end] == '}' && --depth == 0)
                break;
        }
        if (end >= file.size())
            break;
        std::string inner;
        bool space = false;
        for (size_t i = open + 1; i < end; ++i) {
            const char c = file[i];
            if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
                space = !inner.empty();
                continue;
            }
            if (space)
                inner += ' ';
            space = false;
            inner += c;
        }
        records.push_back(inner);
        at = end;
    }
    return records;
}

bool CheckWorld(const worldgen::WorldLayout& world, std::string& error)
{
    return CheckAreas(world.Provinces(), error);
}

bool CheckAreas(const std::vector<worldgen::Province>& provinces, std::string& error)
{
    constexpr int kLandAreas = static_cast<int>(std::size(worldgen::kAreaNames)) - 2;  // Sea and Lake close the list
    std::vector<int> land(kLandAreas, 0);
    for (const Province& p : provinces)
        if (p.id > 0 && p.IsLand() && p.area > 0 && p.area < kLandAreas)
            ++land[p.area];
    for (int a = 1; a < kLandAreas; ++a)
        if (!land[a]) {
            error = "the area " + std::to_string(a) + " (" + worldgen::kAreaNames[a] + ") has no land";
            return false;
        }
    return true;
}

std::string NationPicture(const std::string& group, int region)
{
    std::string kind = group;
    if (group == "exotic" || group == "muslim") {
        if (region == 1)
            kind = "northamerica";
        else if (region >= 2 && region <= 4)
            kind = "southamerica";
        else if (region == 14)
            kind = "hindu";
        else if (region >= 20 && region <= 22 && group == "exotic")
            kind = "afrika";
        else if (group == "exotic")
            kind = region == 15 || region == 16 || region == 18 ? "china" : "hindu";
    } else if (group != "latin" && group != "orthodox" && group != "china") {
        kind = "latin";
    }
    return "Scenarios/data/" + kind + "_data.bmp";
}

bool BuildCampaign(const worldgen::WorldLayout& world, const Tables& tables, int year, Campaign& campaign,
                   std::string& error)
{
    const int yi = YearIndex(year);
    if (yi < 0) {
        error = std::to_string(year) + " is not a start year of the campaigns";
        return false;
    }
    campaign = Campaign();
    campaign.year = year;
    campaign.file = "Scenarios/campaign" + std::to_string(year) + ".gxg";
    campaign.descKey = "CAMPAIGN" + std::to_string(year) + "_DESC";
    campaign.name = year == 1419   ? "1419 - The Grand Campaign"
                    : year == 1492 ? "1492 - A New World"
                                   : "1700 - The Age of Empires";
    const auto& ps = world.Provinces();
    const Geography geo(world);
    int nextId = 0;
    auto newId = [&nextId] { return ++nextId; };

    // The countries of the year, in table order.
    std::map<std::string, int> index;
    for (const CountryRow& row : tables.countries) {
        if (row.size[yi] == 0)
            continue;
        const auto db = tables.db.find(row.tag);
        if (db == tables.db.end()) {
            error = "campaigns/countries.csv line " + std::to_string(row.line) + ": " + row.tag +
                    " is not in the country table";
            return false;
        }
        Country c;
        c.tag = row.tag;
        c.size = row.size[yi];
        c.group = db->second.group;
        index[c.tag] = static_cast<int>(campaign.countries.size());
        campaign.countries.push_back(c);
    }

    // The lands each country held that year, in table order: a province
    // taken by an earlier row stays with it.
    std::vector<int> owner(ps.size(), -1);
    std::vector<std::vector<int>> lands(campaign.countries.size());
    for (const LandRow& row : tables.lands) {
        if (!row.years[yi])
            continue;
        const auto it = index.find(row.tag);
        if (it == index.end()) {
            error = "campaigns/lands.csv line " + std::to_string(row.line) + ": " + row.tag + " holds no land in " +
                    std::to_string(year);
            return false;
        }
        std::vector<std::pair<int64_t, int>> free;  // (distance, id)
        int x = 0, y = 0;
        if (row.near)
            worldgen::GlobeProjection::ToPixel(row.latitude, row.longitude, x, y);
        for (size_t id = 1; id < ps.size(); ++id)
            if (geo.Land(static_cast<int>(id)) && ps[id].area == row.area && owner[id] < 0)
                free.push_back({row.near ? Geography::Distance2(x, y, ps[id].seedX, ps[id].seedY) : 0,
                                static_cast<int>(id)});
        std::sort(free.begin(), free.end());
        if (row.count > 0 && static_cast<int>(free.size()) > row.count)
            free.resize(static_cast<size_t>(row.count));
        for (const auto& [d, id] : free) {
            owner[id] = it->second;
            lands[it->second].push_back(id);
        }
    }

    // Capitals first, the biggest countries' before the others' (a small
    // neighbour gives way when two share a place), then the holdings'
    // places; then everything grows. A country with lands has its capital
    // on the one of them nearest the real capital, its home block the
    // lands joined to it, and its other lands as holdings that do not grow.
    std::vector<const CountryRow*> byPlace;
    for (const CountryRow& row : tables.countries)
        if (row.size[yi] > 0)
            byPlace.push_back(&row);
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](const CountryRow* a, const CountryRow* b) {
        const bool landA = !lands[index[a->tag]].empty(), landB = !lands[index[b->tag]].empty();
        if (landA != landB)
            return landA;
        return a->size[yi] > b->size[yi];
    });
    std::vector<Growth> growths;
    for (const CountryRow* placed : byPlace) {
        const CountryRow& row = *placed;
        const int ci = index[row.tag];
        const std::vector<int>& own = lands[ci];
        if (!own.empty()) {
            int cx = 0, cy = 0;
            worldgen::GlobeProjection::ToPixel(row.latitude, row.longitude, cx, cy);
            int capital = own.front();
            for (int p : own)
                if (Geography::Distance2(cx, cy, ps[p].seedX, ps[p].seedY) <
                    Geography::Distance2(cx, cy, ps[capital].seedX, ps[capital].seedY))
                    capital = p;
            const std::set<int> mine(own.begin(), own.end());
            std::set<int> placedHere;
            auto piece = [&](int from) {
                std::vector<int> got{from};
                placedHere.insert(from);
                for (size_t k = 0; k < got.size(); ++k)
                    for (const worldgen::Neighbour& n : ps[got[k]].neighbours)
                        if (mine.count(n.id) && placedHere.insert(n.id).second)
                            got.push_back(n.id);
                return got;
            };
            Growth g;
            g.country = ci;
            g.anchor = capital;
            g.provinces = piece(capital);
            g.target = static_cast<int>(g.provinces.size());
            growths.push_back(g);
            for (int p : own)
                if (!placedHere.count(p)) {
                    Growth h;
                    h.country = ci;
                    h.anchor = p;
                    h.home = false;
                    h.kind = Settlement::City;
                    h.provinces = piece(p);
                    h.target = static_cast<int>(h.provinces.size());
                    growths.push_back(h);
                }
            continue;
        }
        const int start = StartProvince(geo, row.latitude, row.longitude, owner);
        if (!start) {
            error = row.tag + ": no free land is left for its capital";
            return false;
        }
        owner[start] = ci;
        Growth g;
        g.country = ci;
        g.anchor = start;
        g.target = kTarget[row.size[yi]];
        g.provinces.push_back(start);
        growths.push_back(g);
    }
    for (const HoldingRow& row : tables.holdings) {
        if (row.year != year)
            continue;
        const auto it = index.find(row.tag);
        if (it == index.end()) {
            error = "campaigns/holdings.csv line " + std::to_string(row.line) + ": " + row.tag +
                    " holds no land in " + std::to_string(year);
            return false;
        }
        const int start = StartProvince(geo, row.latitude, row.longitude, owner);
        if (!start)
            continue;  // the world is full: the holding waits for a bigger map
        owner[start] = it->second;
        Growth g;
        g.country = it->second;
        g.anchor = start;
        g.target = row.provinces;
        g.home = false;
        g.kind = row.kind;
        g.provinces.push_back(start);
        growths.push_back(g);
    }
    std::vector<int> order(growths.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return campaign.countries[growths[a].country].size > campaign.countries[growths[b].country].size;
    });
    GrowAll(geo, growths, owner, order);

    // The peoples of every land province. A country's seat is of its own
    // people and faith, never the minority's: the country takes its culture
    // from it, and the draws before it shift whenever a province elsewhere
    // changes hands (an unowned one draws its natives too).
    std::set<int> seats;
    for (const Growth& g : growths)
        if (g.home && !g.provinces.empty())
            seats.insert(g.provinces.front());
    CRandomGenerator peopleRng(Seed(year, "people", 1));
    std::vector<std::string> culture(ps.size()), religion(ps.size());
    for (const Province& p : ps) {
        if (p.id == 0 || !p.IsLand())
            continue;
        const RegionPeople& r = PeopleOf(p.region);
        const bool seat = seats.count(p.id) > 0;
        const int roll = peopleRng.Next() % 100;
        const bool minority = roll < 12 && !seat;
        const char* own = AreaCulture(p.area);
        culture[p.id] = minority ? r.minority
                        : own    ? own
                                 : r.cultures[static_cast<size_t>(p.area) % r.cultures.size()];
        const int faith = peopleRng.Next() % 100;
        const bool otherFaith = faith < 10 && !seat;
        religion[p.id] = otherFaith ? r.minorityReligion : (year >= 1700 ? r.religion1700 : r.religion);
        // Some states hold land in areas named for another people: there the
        // state's own people live, with the area's minority among them.
        if (owner[p.id] >= 0) {
            if (const StatePeople* own = StatePeopleOf(campaign.countries[static_cast<size_t>(owner[p.id])].tag)) {
                if (own->culture)
                    culture[p.id] = minority ? own->minority : own->culture;
                religion[p.id] = otherFaith ? own->minorityReligion : own->religion;
            }
        }
        ProvincePeople people;
        people.id = p.id;
        people.culture = culture[p.id];
        people.religion = religion[p.id];
        if (owner[p.id] >= 0)
            people.natives = 0;
        else
            people.natives = (10 + peopleRng.Next() % 70) * (year >= 1700 ? 2 : 3) / 3;
        campaign.people.push_back(people);
    }

    // Settlements.
    const double era = year >= 1700 ? 1.8 : year >= 1492 ? 1.2 : 1.0;
    for (const Growth& g : growths) {
        Country& c = campaign.countries[g.country];
        CRandomGenerator rng(Seed(year, c.tag, 2 + static_cast<uint32_t>(c.holdings.size())));
        for (size_t k = 0; k < g.provinces.size(); ++k) {
            const int id = g.provinces[k];
            Holding h;
            h.province = id;
            h.home = g.home;
            h.kind = g.home ? Settlement::City : g.kind;
            if (g.home) {
                c.block.push_back(id);
                if (k == 0) {
                    c.capital = id;
                    static const int kCapital[6] = {0, 4000, 8000, 15000, 30000, 60000};
                    h.population = static_cast<int>(kCapital[c.size] * era) + (rng.Next() % 20) * 100;
                    h.fortress = 1 + (c.size >= 3) + (year >= 1700 && c.size >= 4);
                    const int need = year >= 1700 ? 2 : year >= 1492 ? 3 : 4;
                    if (c.size >= need) {
                        static const char* const kKinds[] = {"goods", "luxury", "weapons", "navalequipment",
                                                             "refinery"};
                        h.manufactory = kKinds[(c.tag[0] + c.tag[1] + c.tag[2]) % 5];
                    }
                } else {
                    h.population = static_cast<int>((1000 + rng.Next() % (2000 + 800 * c.size)) * era);
                    h.fortress = c.size >= 4 && rng.Next() % 4 == 0 ? 1 : 0;
                    if (year >= 1700 && c.size == 5 && k == 1)
                        h.manufactory = "weapons";
                }
            } else if (h.kind == Settlement::City) {
                h.population = (k == 0 ? 6000 : 1500) + (rng.Next() % 30) * 100;
                h.fortress = k == 0 ? 1 : 0;
            } else if (h.kind == Settlement::Colony) {
                h.population = (year >= 1700 ? 500 : 200) + (rng.Next() % 5) * 100;
            } else {
                h.postLevel = 1 + rng.Next() % 3;
            }
            c.holdings.push_back(h);
            if (g.home && ps[id].portSeaZone > 0)
                c.coastal = true;
        }
    }
    // The home blocks come first in every country's list.
    for (Country& c : campaign.countries)
        std::stable_partition(c.holdings.begin(), c.holdings.end(), [](const Holding& h) { return h.home; });
    // The royal dockyard: at the capital when it lies on the sea, else at
    // the port of its home block nearest it, else at the first port of its
    // grown cities (an inland court such as Castile's kept its yards on the
    // coast), for the larger crowns and for the seafaring ones whatever
    // their size (Lisbon, Amsterdam, Copenhagen, the arsenals of Venice and
    // Genoa). A dockyard is a colonist a year.
    static const std::set<std::string> kSeafaring = {"POR", "HOL", "DAN", "VEN", "GEN"};
    for (Country& c : campaign.countries) {
        if (c.size < 3 && !kSeafaring.count(c.tag))
            continue;
        for (Holding& h : c.holdings)
            if (h.kind == Settlement::City && ps[h.province].portSeaZone > 0) {
                h.shipyard = true;
                break;
            }
    }

    for (Country& c : campaign.countries) {
        c.culture = c.capital ? culture[c.capital] : "none";
        c.religion = ReligionOf(c.tag, c.group, year);
        c.stability = c.size >= 4 ? 1 : c.size == 1 ? -1 : 0;
    }

    // Rulers: the tag's own file where it has one on the throne at the start.
    for (Country& c : campaign.countries) {
        CRandomGenerator rng(Seed(year, c.tag, 40));
        int successor = 0;  // the year the file's next ruler comes
        const auto file = tables.monarchs.find(c.tag);
        if (file != tables.monarchs.end()) {
            c.monarch.fromFile = true;
            for (const std::string& r : Records(file->second, "historicalmonarch")) {
                const int from = YearAfter(r, "startdate"), to = YearAfter(r, "deathdate");
                if (c.monarch.historical.empty() && from <= year && year < to) {
                    c.monarch.historical = r;
                } else if (from > year) {
                    c.monarch.waiting.push_back(r);
                    if (!successor || from < successor)
                        successor = from;
                }
            }
        }
        std::stable_sort(c.monarch.waiting.begin(), c.monarch.waiting.end(), [](const std::string& x, const std::string& y) {
            return YearAfter(x, "startdate") < YearAfter(y, "startdate");
        });
        if (c.monarch.historical.empty()) {
            c.monarch.id = newId();
            c.monarch.name = MakeName(rng, c.group);
            c.monarch.adm = 3 + rng.Next() % 6;
            c.monarch.dip = 3 + rng.Next() % 6;
            c.monarch.mil = 3 + rng.Next() % 6;
            c.monarch.startYear = year - 1 - rng.Next() % 15;
            c.monarch.deathYear = year + 3 + rng.Next() % 25;
            // The ruler makes way for the file's next one.
            if (successor && successor <= c.monarch.deathYear)
                c.monarch.deathYear = std::max(year + 1, successor - 1);
        }
        // The campaigns' own leaders come first: they are the earliest.
        for (const auto* source : {&tables.campaignLeaders, &tables.leaders}) {
            const auto leaders = source->find(c.tag);
            if (leaders == source->end())
                continue;
            c.leaderFile = true;
            for (const std::string& r : Records(leaders->second, "historicalleader"))
                if (YearAfter(r, "deathdate") > year)
                    c.leaders.push_back(r);
        }
    }

    // Armies and fleets.
    auto provinceName = [&ps](int id) {
        std::string s = ps[id].name;
        s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
        return s;
    };
    for (size_t ci = 0; ci < campaign.countries.size(); ++ci) {
        Country& c = campaign.countries[ci];
        if (c.block.empty())
            continue;
        CRandomGenerator rng(Seed(year, c.tag, 60));
        static const int kArmies[6] = {0, 1, 1, 2, 3, 4};
        const int armies = kArmies[c.size];
        for (int a = 0; a < armies; ++a) {
            Unit u;
            u.id = newId();
            u.location = c.block[static_cast<size_t>(a) * c.block.size() / static_cast<size_t>(armies)];
            u.name = "Army of " + provinceName(u.location);
            u.morale = 2.0 + (rng.Next() % 10) * 0.1;
            u.infantry = static_cast<int>((1000 * c.size + (rng.Next() % 10) * 200) * era);
            u.cavalry = u.infantry / 4;
            u.artillery = c.group == "exotic" || year < 1450 ? 0 : 2 * c.size;
            if (a == 0 && c.size == 5) {
                u.hasLeader = true;
                u.leader.id = newId();
                u.leader.name = MakeName(rng, c.group);
                u.leader.category = "general";
                u.leader.movement = 2 + rng.Next() % 3;
                u.leader.fire = 1 + rng.Next() % 4;
                u.leader.shock = 1 + rng.Next() % 4;
                u.leader.siege = rng.Next() % 3;
                u.leader.rank = 1 + rng.Next() % 20;
                u.leader.startYear = year - 2;
                u.leader.deathYear = year + 12 + rng.Next() % 15;
            }
            c.units.push_back(u);
        }
        // A few armies are on the march through their own land.
        if (ci % 9 == 4 && c.block.size() >= 2 && !c.units.empty()) {
            Unit& u = c.units.back();
            for (const worldgen::Neighbour& n : ps[u.location].neighbours)
                if (owner[n.id] == static_cast<int>(ci) && n.id != u.location) {
                    u.path.push_back(n.id);
                    u.moveTime = 2;
                    break;
                }
        }
        static const int kFleets[6] = {0, 0, 1, 1, 2, 3};
        int port = 0;
        for (int p : c.block)
            if (ps[p].portSeaZone > 0) {
                port = p;
                break;
            }
        if (port) {
            for (int f = 0; f < kFleets[c.size]; ++f) {
                Unit u;
                u.id = newId();
                u.naval = true;
                u.location = ps[port].portSeaZone;
                u.name = "Fleet of " + provinceName(port) + (f ? " " + std::to_string(f + 1) : std::string());
                u.morale = 2.0 + (rng.Next() % 10) * 0.1;
                u.warships = c.size + static_cast<int>(era * (rng.Next() % 3));
                u.galleys = c.group == "latin" || c.group == "muslim" ? c.size / 2 + 1 : 0;
                u.transports = c.size;
                if (f == 0 && c.size == 5) {
                    u.hasLeader = true;
                    u.leader.id = newId();
                    u.leader.name = MakeName(rng, c.group);
                    u.leader.category = "admiral";
                    u.leader.movement = 2 + rng.Next() % 3;
                    u.leader.fire = 1 + rng.Next() % 4;
                    u.leader.shock = 1 + rng.Next() % 3;
                    u.leader.rank = 1 + rng.Next() % 20;
                    u.leader.startYear = year - 2;
                    u.leader.deathYear = year + 12 + rng.Next() % 15;
                }
                c.units.push_back(u);
            }
        }
    }

    // Which countries border which (in id order of the pairs).
    std::set<std::pair<int, int>> borders;
    for (const Province& p : ps) {
        if (p.id == 0 || owner[p.id] < 0)
            continue;
        for (const worldgen::Neighbour& n : p.neighbours)
            if (geo.Land(n.id) && owner[n.id] >= 0 && owner[n.id] != owner[p.id])
                borders.insert({std::min(owner[p.id], owner[n.id]), std::max(owner[p.id], owner[n.id])});
    }
    auto exists = [&index](const std::string& tag) { return index.count(tag) > 0; };

    // Alliances, marriages and a vassal: history where the countries are in
    // the campaign.
    struct Pact {
        int year;
        const char* type;
        const char* first;
        const char* second;
    };
    static const Pact kPacts[] = {
        {1419, "militaryalliance", "ENG", "BUR"},  {1419, "militaryalliance", "FRA", "SCO"},
        {1419, "militaryalliance", "FRA", "SPA"},  {1419, "dynasticalliance", "POL", "LIT"},
        {1419, "dynasticalliance", "HAB", "BOH"},  {1419, "vassalization", "TUR", "WAL"},
        {1492, "militaryalliance", "ENG", "SPA"},  {1492, "militaryalliance", "HAB", "BOH"},
        {1492, "dynasticalliance", "SPA", "POR"},  {1492, "dynasticalliance", "POL", "LIT"},
        {1492, "vassalization", "TUR", "WAL"},     {1700, "militaryalliance", "ENG", "HOL"},
        {1700, "militaryalliance", "DAN", "RUS"},  {1700, "militaryalliance", "FRA", "BAY"},
        {1700, "dynasticalliance", "SAV", "FRA"},  {1700, "dynasticalliance", "SAC", "POL"},
        {1700, "vassalization", "TUR", "CRI"},
    };
    for (const Pact& p : kPacts)
        if (p.year == year && exists(p.first) && exists(p.second)) {
            Alliance a;
            a.id = newId();
            a.type = p.type;
            a.first = p.first;
            a.second = p.second;
            a.startYear = year - 3;
            a.years = a.type == "vassalization" ? kEndYear + 10 - a.startYear : a.type == "dynasticalliance" ? 25 : 10;
            campaign.alliances.push_back(a);
        }
    auto allied = [&campaign](const std::string& a, const std::string& b) {
        for (const Alliance& al : campaign.alliances)
            if ((al.first == a && al.second == b) || (al.first == b && al.second == a))
                return true;
        return false;
    };

    // The war: history's where the two border each other, else the first
    // two neighbours, the bigger attacking.
    struct Foes {
        int year;
        const char* attacker;
        const char* defender;
    };
    static const Foes kWars[] = {{1419, "ENG", "FRA"}, {1492, "SPA", "GRA"}, {1700, "RUS", "SWE"}};
    int attacker = -1, defender = -1;
    for (const Foes& f : kWars)
        if (f.year == year && exists(f.attacker) && exists(f.defender)) {
            const int a = index[f.attacker], d = index[f.defender];
            if (borders.count({std::min(a, d), std::max(a, d)})) {
                attacker = a;
                defender = d;
            }
        }
    if (attacker < 0)
        for (const auto& [a, b] : borders) {
            if (allied(campaign.countries[a].tag, campaign.countries[b].tag))
                continue;
            const bool aFirst = campaign.countries[a].size >= campaign.countries[b].size;
            attacker = aFirst ? a : b;
            defender = aFirst ? b : a;
            break;
        }
    if (attacker >= 0) {
        Country& att = campaign.countries[attacker];
        Country& def = campaign.countries[defender];
        // The defender's walled province nearest the attacker's capital
        // among those touching the attacker.
        int siege = 0;
        for (const Holding& h : def.holdings) {
            if (h.kind == Settlement::Post)
                continue;
            bool touches = false;
            for (const worldgen::Neighbour& n : ps[h.province].neighbours)
                touches = touches || (geo.Land(n.id) && owner[n.id] == attacker);
            if (touches && (!siege || geo.Distance2(att.capital, h.province) < geo.Distance2(att.capital, siege)))
                siege = h.province;
        }
        if (siege) {
            for (Holding& h : def.holdings)
                if (h.province == siege && h.fortress == 0)
                    h.fortress = 1;
            War w;
            w.id = newId();
            w.attackersId = newId();
            w.defendersId = newId();
            w.attacker = att.tag;
            w.defender = def.tag;
            w.siegeProvince = siege;
            Unit u;
            u.id = newId();
            u.location = siege;
            u.name = "Army before " + provinceName(siege);
            u.morale = 2.5;
            u.infantry = static_cast<int>(4000 * era) + 1000 * att.size;
            u.cavalry = u.infantry / 5;
            u.artillery = att.group == "exotic" ? 0 : 4 + 2 * att.size;
            att.units.push_back(u);
            w.siegeUnit = u.id;
            w.combatId = newId();
            campaign.wars.push_back(w);
        }
    }

    // Relations between neighbours, allies and foes, with trade agreements.
    std::map<std::pair<int, int>, Relation> relations;
    for (const auto& [a, b] : borders) {
        CRandomGenerator rng(Seed(year, campaign.countries[a].tag + campaign.countries[b].tag, 80));
        Relation r;
        r.first = campaign.countries[a].tag;
        r.second = campaign.countries[b].tag;
        r.value = -60 + rng.Next() % 141;
        // Trade agreements are a matter for allies at the start; the others
        // make their own in the game.
        r.trade = false;
        relations[{a, b}] = r;
    }
    for (const Alliance& al : campaign.alliances) {
        const int a = index[al.first], b = index[al.second];
        Relation& r = relations[{std::min(a, b), std::max(a, b)}];
        r.first = campaign.countries[std::min(a, b)].tag;
        r.second = campaign.countries[std::max(a, b)].tag;
        r.value = al.type == "vassalization" ? 190 : al.type == "dynasticalliance" ? 120 : 150;
        r.trade = true;
    }
    for (const War& w : campaign.wars) {
        const int a = index[w.attacker], b = index[w.defender];
        Relation& r = relations[{std::min(a, b), std::max(a, b)}];
        r.first = campaign.countries[std::min(a, b)].tag;
        r.second = campaign.countries[std::max(a, b)].tag;
        r.value = -150;
        r.trade = false;
    }
    for (auto& [key, r] : relations)
        campaign.relations.push_back(r);

    // A centre of trade in each region with cities: the biggest city there.
    std::map<int, std::pair<int, int>> best;  // region -> (population, province)
    std::map<int, std::vector<std::string>> traders;
    for (const Country& c : campaign.countries)
        for (const Holding& h : c.holdings) {
            const int region = ps[h.province].region;
            auto& list = traders[region];
            if (std::find(list.begin(), list.end(), c.tag) == list.end())
                list.push_back(c.tag);
            if (h.kind != Settlement::City || h.population < 1000)
                continue;
            auto it = best.find(region);
            if (it == best.end() || h.population > it->second.first)
                best[region] = {h.population, h.province};
        }
    for (const auto& [region, place] : best) {
        CentreOfTrade cot;
        cot.location = place.second;
        const std::string& home = campaign.countries[owner[place.second]].tag;
        cot.merchants.push_back({home, 2.0});
        for (const std::string& t : traders[region])
            if (t != home && cot.merchants.size() < (year >= 1700 ? 4u : year >= 1492 ? 3u : 2u))
                cot.merchants.push_back({t, 1.0});
        campaign.centres.push_back(cot);
    }

    // What each country knows: without its neighbours' capitals its
    // diplomats would see nobody to deal with.
    for (size_t i = 0; i < campaign.countries.size(); ++i) {
        Country& c = campaign.countries[i];
        std::set<int> known;
        for (const Holding& h : c.holdings) {
            known.insert(h.province);
            for (const worldgen::Neighbour& n : ps[h.province].neighbours)
                known.insert(n.id);
        }
        for (const auto& [a, b] : borders)
            if (a == static_cast<int>(i) || b == static_cast<int>(i))
                known.insert(campaign.countries[a == static_cast<int>(i) ? b : a].capital);
        known.erase(0);
        c.known.assign(known.begin(), known.end());
    }

    // The countries offered for play: every one with land, the biggest
    // first, in table order within a size.
    std::vector<int> bySize;
    for (size_t i = 0; i < campaign.countries.size(); ++i)
        bySize.push_back(static_cast<int>(i));
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](int a, int b) { return campaign.countries[a].size > campaign.countries[b].size; });
    for (int i : bySize)
        if (!campaign.countries[i].holdings.empty())
            campaign.selectable.push_back(campaign.countries[i].tag);
    campaign.emperor = exists("HAB") ? "HAB" : "";
    campaign.lastId = nextId;
    return true;
}

}  // namespace scenariogen
