// The rules a campaign keeps before it is written; the first one broken
// fails the data build with the country or province it concerns.
#include <deque>

#include "scenariogen/Campaign.h"

namespace scenariogen {

namespace {

using worldgen::Province;

// At least this many countries hold land in every campaign.
constexpr int kMinCountries = 60;
// Compared with the length of the header's list; the tags in that list are checked one by one
// afterwards.
constexpr int kMinSelectable = 12;

// Gives "12 (Name)" for a province and the bare number for 0, negative or too large ids. The
// messages below also name provinces that have just failed the range test, so the name may only be
// looked up inside the range.
std::string Named(const worldgen::WorldLayout& world, int id)
{
    const auto& ps = world.Provinces();
    if (id <= 0 || id >= static_cast<int>(ps.size()))
        return std::to_string(id);
    return std::to_string(id) + " (" + ps[id].name + ")";
}

// An id is the index into Provinces(), and index 0 is not a place on the map. Test this before
// using an id from a campaign as an index.
bool OnMap(const worldgen::WorldLayout& world, int id)
{
    return id > 0 && id < static_cast<int>(world.Provinces().size());
}

// A lake is no place for a fleet even where its terrain is Sea, so the lake flag is tested too.
bool IsSeaZone(const Province& p) { return p.terrain == worldgen::Sea && !p.lake; }

// Tests one place of a unit; CheckCampaign calls it for the starting location and again for each
// step of the path. The text in where opens the message and already ends with a colon and a blank.
bool CheckUnitPlace(const worldgen::WorldLayout& world, const std::string& where, const Unit& u, int location,
                    std::string& error)
{
    const char* kind = u.naval ? "fleet" : "army";
    if (!OnMap(world, location)) {
        error = where + "the " + std::string(kind) + " " + std::to_string(u.id) + " \"" + u.name +
                "\" stands off the map at " + std::to_string(location);
        return false;
    }
    // The index is good only because OnMap has passed above.
    const Province& p = world.Provinces()[location];
    if (!u.naval && !p.IsLand()) {
        error = where + "the army " + std::to_string(u.id) + " \"" + u.name + "\" stands at sea in " +
                Named(world, location);
        return false;
    }
    if (u.naval && !IsSeaZone(p)) {
        error = where + "the fleet " + std::to_string(u.id) + " \"" + u.name + "\" stands on land in " +
                Named(world, location);
        return false;
    }
    return true;
}

}  // namespace

// Neighbouring classes overlap: 6 provinces fit class 2 (3 to 7) as well as class 3 (5 to 15). A
// size outside 0 to 5 gets the range 0 to 0, which a country with even one province fails.
SizeRange SizeClassRange(int size)
{
    // The aims of the classes: a few, about 5, 10, 20, and a great power of
    // 40 or more, which has no upper bound.
    static const SizeRange kRanges[6] = {{0, 0}, {1, 3}, {3, 7}, {5, 15}, {10, 30}, {20, 1 << 20}};
    return size >= 0 && size <= 5 ? kRanges[size] : SizeRange{0, 0};
}

// Returns at the first broken rule with error set. The pass over the countries comes first because
// it fills ownerOf, ids and tags, which the checks of natives, alliances, wars, centres and the
// header then look up.
bool CheckCampaign(const worldgen::WorldLayout& world, const Tables& tables, const Campaign& campaign,
                   std::string& error)
{
    const std::string file = campaign.file + ": ";
    const auto& ps = world.Provinces();
    // Province id to the tag of its owner, over all countries.
    std::map<int, std::string> ownerOf;
    // Each id taken so far and who took it, so that a clash can name both sides. The map is sorted
    // by id, and the last check reads the highest one from its end.
    std::map<int, std::string> ids;
    // Claims an id for one object. Zero and negative ids count as missing. Whatever passes through
    // here is unique in the campaign across monarchs, units, leaders, alliances and wars alike.
    auto useId = [&](int id, const std::string& what) {
        if (id <= 0) {
            error = file + what + " has no id";
            return false;
        }
        const auto it = ids.find(id);
        if (it != ids.end()) {
            error = file + "the id " + std::to_string(id) + " is used twice: by " + it->second + " and by " + what;
            return false;
        }
        ids[id] = what;
        return true;
    };
    std::set<std::string> tags;
    int withLand = 0;
    for (const Country& c : campaign.countries) {
        const std::string where = file + c.tag + ": ";
        if (!tags.insert(c.tag).second) {
            error = where + "the country stands twice";
            return false;
        }
        if (!tables.db.count(c.tag)) {
            error = where + "the tag is not in the country table";
            return false;
        }
        // Because an empty country fails here, a tag found in tags later on is also known to hold
        // land.
        if (c.holdings.empty()) {
            error = where + "the country holds no land";
            return false;
        }
        ++withLand;
        // The provinces of this country alone, against which its capital and home block are
        // tested.
        std::set<int> owned;
        for (const Holding& h : c.holdings) {
            // The range test stands first, so that ps is not indexed with an id off the map.
            if (!OnMap(world, h.province) || !ps[h.province].IsLand()) {
                error = where + "the province " + Named(world, h.province) + " it owns is not land";
                return false;
            }
            // This also catches a province listed twice by the same country, which is then named
            // as both owners.
            const auto prev = ownerOf.find(h.province);
            if (prev != ownerOf.end()) {
                error = file + "the province " + Named(world, h.province) + " is owned twice: by " + prev->second +
                        " and by " + c.tag;
                return false;
            }
            ownerOf[h.province] = c.tag;
            owned.insert(h.province);
            // A post is measured by its level, which must be at least 1; a city or colony needs a
            // population above 0.
            if (h.kind == Settlement::Post ? h.postLevel < 1 : h.population <= 0) {
                error = where + "the province " + Named(world, h.province) + " has no city or trading post";
                return false;
            }
        }
        // A province held twice has failed above, so the number of holdings is the number of
        // different provinces. With class 4 the range is 10 to 30: 9 holdings fail and 10 pass.
        const SizeRange range = SizeClassRange(c.size);
        const int held = static_cast<int>(c.holdings.size());
        if (held < range.low || held > range.high) {
            // A high bound above 1000 marks the class without an upper limit, so class 5 reads
            // "not 20 or more" in place of a range.
            error = where + "the country holds " + std::to_string(held) + " provinces, not " +
                    std::to_string(range.low) +
                    (range.high > 1000 ? " or more" : " to " + std::to_string(range.high)) +
                    " as its size class " + std::to_string(c.size) + " says";
            return false;
        }
        // Ownership also proves that the capital is a land province on the map, which the search
        // over neighbours below relies on when it indexes ps.
        if (!owned.count(c.capital)) {
            error = where + "the capital " + Named(world, c.capital) + " lies outside the country";
            return false;
        }
        if (c.block.empty() || c.block[0] != c.capital) {
            error = where + "the home block does not start at the capital " + Named(world, c.capital);
            return false;
        }
        // The home block is one piece: every province of it is reached from
        // the capital over neighbours of the block.
        const std::set<int> block(c.block.begin(), c.block.end());
        for (int p : c.block)
            if (!owned.count(p)) {
                error = where + "the home block's province " + Named(world, p) + " is not owned";
                return false;
            }
        // A breadth-first search from the capital that steps only onto provinces of the block. The
        // insert succeeds once for each province, so none is queued twice and the loop ends even
        // where neighbours form a ring.
        std::set<int> reached{c.capital};
        std::deque<int> queue{c.capital};
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (const worldgen::Neighbour& n : ps[at].neighbours)
                if (block.count(n.id) && reached.insert(n.id).second)
                    queue.push_back(n.id);
        }
        for (int p : c.block)
            if (!reached.count(p)) {
                error = where + "the home block is not contiguous: " + Named(world, p) +
                        " is not reached from the capital " + Named(world, c.capital);
                return false;
            }
        // A monarch with a historical entry does not claim his id here, so it counts neither as
        // used nor towards the highest id.
        if (c.monarch.historical.empty() && !useId(c.monarch.id, c.tag + "'s monarch"))
            return false;
        for (const Unit& u : c.units) {
            if (!useId(u.id, c.tag + "'s unit \"" + u.name + "\""))
                return false;
            if (u.hasLeader && !useId(u.leader.id, c.tag + "'s leader " + u.leader.name))
                return false;
            if (!CheckUnitPlace(world, where, u, u.location, error))
                return false;
            // The path is walked pair by pair: for a unit in 5 with the path 6, 9, province 6 must
            // border 5 and 9 must border 6. Each step passes CheckUnitPlace before it becomes the
            // next from, which keeps ps[from] in range. An empty path needs no test.
            int from = u.location;
            for (int step : u.path) {
                if (!CheckUnitPlace(world, where, u, step, error))
                    return false;
                bool next = false;
                for (const worldgen::Neighbour& n : ps[from].neighbours)
                    next = next || n.id == step;
                if (!next) {
                    error = where + "the unit \"" + u.name + "\" moves from " + Named(world, from) + " to " +
                            Named(world, step) + ", which does not border it";
                    return false;
                }
                from = step;
            }
        }
    }
    if (withLand < kMinCountries) {
        error = file + "only " + std::to_string(withLand) + " countries hold land, not " +
                std::to_string(kMinCountries);
        return false;
    }
    // Land nobody holds is the natives'.
    std::map<int, int> natives;
    // Later entries for the same province replace earlier ones.
    for (const ProvincePeople& p : campaign.people)
        natives[p.id] = p.natives;
    // A province missing from the people list reads as 0 natives, since the map creates the entry,
    // and so fails unless a country owns it.
    for (const Province& p : ps)
        if (p.id > 0 && p.IsLand() && !ownerOf.count(p.id) && natives[p.id] <= 0) {
            error = file + "the land province " + Named(world, p.id) + " has neither an owner nor natives";
            return false;
        }
    for (const Alliance& a : campaign.alliances) {
        if (!useId(a.id, "the alliance of " + a.first + " and " + a.second))
            return false;
        if (!tags.count(a.first) || !tags.count(a.second)) {
            error = file + "the alliance of " + a.first + " and " + a.second + " names a country without land";
            return false;
        }
    }
    // A war takes four ids of its own: the war, its two sides and the siege. The test stops at the
    // first bad one, and the words in brackets tell which it was.
    for (const War& w : campaign.wars) {
        const std::string what = "the war of " + w.attacker + " on " + w.defender;
        if (!useId(w.id, what) || !useId(w.attackersId, what + " (attackers)") ||
            !useId(w.defendersId, what + " (defenders)") || !useId(w.combatId, what + " (siege)"))
            return false;
        // Only a province owned by the defender can be besieged, which also makes sure that the
        // defender holds land.
        const auto it = ownerOf.find(w.siegeProvince);
        if (it == ownerOf.end() || it->second != w.defender) {
            error = file + what + ": the besieged province " + Named(world, w.siegeProvince) + " is not " +
                    w.defender + "'s";
            return false;
        }
        // The besieger must be the very unit the war names, belong to the attacker, be no fleet
        // and start in the besieged province. An attacker that is not in the campaign has no units
        // and fails here too.
        bool found = false;
        for (const Country& c : campaign.countries)
            if (c.tag == w.attacker)
                for (const Unit& u : c.units)
                    found = found || (u.id == w.siegeUnit && u.location == w.siegeProvince && !u.naval);
        if (!found) {
            error = file + what + ": no army of " + w.attacker + " stands before " + Named(world, w.siegeProvince);
            return false;
        }
    }
    for (const CentreOfTrade& cot : campaign.centres)
        if (!ownerOf.count(cot.location)) {
            error = file + "the centre of trade in " + Named(world, cot.location) + " lies in no country";
            return false;
        }
    if (static_cast<int>(campaign.selectable.size()) < kMinSelectable) {
        error = file + "the header offers " + std::to_string(campaign.selectable.size()) + " countries, not " +
                std::to_string(kMinSelectable);
        return false;
    }
    // Each country offered needs two texts: for a tag ABC these are ABC_DESC and ABC. The
    // campaign's own description is the first key.
    std::vector<std::string> keys{campaign.descKey};
    for (const std::string& t : campaign.selectable) {
        if (!tags.count(t)) {
            error = file + "the header offers " + t + ", which holds no land";
            return false;
        }
        keys.push_back(t + "_DESC");
        keys.push_back(t);
    }
    for (const std::string& k : keys)
        if (!tables.textKeys.count(k)) {
            error = file + "the text key " + k + " is not in Config/text.csv";
            return false;
        }
    // The counter may equal the highest claimed id but not lie below it: with 5200 as the highest,
    // 5200 passes and 5199 fails.
    if (campaign.lastId < static_cast<int>(ids.empty() ? 0 : ids.rbegin()->first)) {
        error = file + "the header's id counter " + std::to_string(campaign.lastId) + " is below the id " +
                std::to_string(ids.rbegin()->first);
        return false;
    }
    return true;
}

}  // namespace scenariogen
