/*
 * Walks the game's global tables of countries and provinces and gathers every contradiction it
 * finds as a text, so that one run reports them together instead of stopping at the first.
 * RunningFaults joins the checks of the books, the owners and the units; StartFaults begins with
 * those and adds the blocks, the ids and the scenario header. The checks append to one vector and
 * test links from both sides, such as province to country list and back. They judge whatever world
 * the globals hold at the moment of the call. CheckUnits keeps static tables, so two checks must
 * not run at the same time. Summary and Describe make text for reports, and FirstDifference works
 * on two saved texts alone.
 */
#include "WorldChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/SiegeCombat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/ScenarioInfo.h"

namespace worldchecks {
namespace {

// Takes null, so a fault text can name an absent owner or controller without a test at each place
// that builds one.
std::string Tag(const CGXCountry* c) { return c ? c->GetTag() : std::string("nobody"); }

std::string IdText(const CGXID& id) { return std::to_string(id.type) + "/" + std::to_string(id.number); }

std::string UnitName(const CGXUnit* u)
{
    // The cast picks the GetID of CGXDynamicObject, the same id that CheckIds looks up, so a unit
    // named in one fault can be matched with the same unit in another.
    return "unit " + IdText(static_cast<const CGXDynamicObject*>(u)->GetID()) + " of " + Tag(u->GetCountry());
}

// A country pointer the game may hold: the object in its own slot.
bool Live(const CGXCountry* c)
{
    // The range is tested before the slot is read, because the id is used as an index into
    // _pCountry. The last comparison rejects an object whose slot is empty or now holds another
    // country.
    return c && c->GetCountryID() >= 0 && c->GetCountryID() < CGXCountry::kSlots &&
           CGXCountry::_pCountry[c->GetCountryID()] == c;
}

// Province 0 is refused as well as kSaved itself, which matches the loops here that run from 1 to
// kSaved - 1. Ids taken from lists or units pass through this before they index a table or are
// looked up.
bool ValidProvince(int id) { return id > 0 && id < CGameMapProvince::kSaved; }

// The garrisons the sieges raised: they fight from the city, in no
// province's list.
std::set<const CGXUnit*> Garrisons()
{
    // A set, so that CheckUnits can ask for each unit cheaply and a garrison met twice counts
    // once. Each step down to the unit is tested for null: a combat may be no siege, a siege may
    // have no garrison, and a garrison may have no unit.
    std::set<const CGXUnit*> out;
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i) {
        const CProvince& p = CGameMapProvince::Province[i];
        if (!p.combats)
            continue;
        for (CGXCombat* c : *p.combats)
            if (c)
                if (CGXSiegeCombat* siege = c->GetSiegeCombat())
                    if (siege->GetGarrison())
                        if (const CGXUnit* g = siege->GetGarrison()->GetFortressUnit())
                            out.insert(g);
    }
    return out;
}

void CheckBooks(std::vector<std::string>& faults)
{
    // The treasury may be negative, since Summary counts countries in debt, so it only has to be
    // finite. Manpower has the further rule that it is not below zero: -0.5 is a fault, 0 is not.
    // A NaN manpower gives one fault, as it fails the first test and compares false in the second.
    for (CGXCountry* c : RealCountries()) {
        const std::string tag = c->GetTag();
        for (const auto& [what, v] : {std::pair{"treasury", c->m_fTreasury}, std::pair{"manpower", c->m_fManpower},
                                      std::pair{"income", c->m_fIncome}, std::pair{"inflation", c->m_fInflation},
                                      std::pair{"most manpower", c->m_fMaxManpower},
                                      std::pair{"war exhaustion", c->m_fWarExhaustion}})
            if (!std::isfinite(v))
                faults.push_back(tag + ": the " + what + " is " + std::to_string(v));
        if (c->m_fManpower < 0.0f)
            faults.push_back(tag + ": the manpower is below nothing: " + std::to_string(c->m_fManpower));
    }
}

// Each province's owner and controller, and the countries' lists of them,
// agree; only land is owned. (The texts are made only for a fault: the runs
// check every day.)
void CheckOwners(std::vector<std::string>& faults)
{
    auto at = [](int id) { return "province " + std::to_string(id); };
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        // A null owner or controller is allowed here, as a province may belong to nobody. Only a
        // pointer that is set but is not the object in its own slot is a fault.
        if (p.owner && !Live(p.owner))
            faults.push_back(at(id) + ": the owner is no country of the game");
        if (p.controller && !Live(p.controller))
            faults.push_back(at(id) + ": the controller is no country of the game");
        // The list tests below go through both pointers, so they run only when both are live. Of
        // the provinces skipped here, one with a live owner and no controller gets its own fault;
        // one with neither is simply unowned.
        if (!Live(p.owner) || !Live(p.controller)) {
            if (Live(p.owner) && !p.controller)
                faults.push_back(at(id) + ": owned by " + Tag(p.owner) + " but controlled by nobody");
            continue;
        }
        if (!p.IsLand())
            faults.push_back(at(id) + ": a sea zone owned by " + Tag(p.owner));
        if (!p.owner->m_ownedProvinces.Contains(id))
            faults.push_back(at(id) + ": owned by " + Tag(p.owner) + ", missing from its list");
        if (!p.controller->m_controlledProvinces.Contains(id))
            faults.push_back(at(id) + ": controlled by " + Tag(p.controller) + ", missing from its list");
    }
    // The way back, from the lists to the provinces. Each table remembers, by province id, the
    // last country whose list named it, which is how a repeat within one list is told from a claim
    // by two countries.
    std::vector<const CGXCountry*> ownedBy(CGameMapProvince::kSaved, nullptr);
    std::vector<const CGXCountry*> controlledBy(CGameMapProvince::kSaved, nullptr);
    // Every filled slot is walked, not just RealCountries, so that the lists of the other slots
    // must agree with the map too.
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        auto lists = [&](int id) { return Tag(c) + " lists province " + std::to_string(id); };
        for (int id : c->m_ownedProvinces) {
            // This must come before the tables are indexed, since they have kSaved entries and the
            // id comes unchecked from the list.
            if (!ValidProvince(id)) {
                faults.push_back(lists(id) + " as owned, which is no province");
                continue;
            }
            // If A lists province 7 twice, the second pass finds A in ownedBy[7] and reports a
            // repeat. If A and then B list it, B's pass finds A and reports two owners; the
            // comparison with the province's own owner pointer then shows which of them is wrong.
            if (ownedBy[id] == c)
                faults.push_back(lists(id) + " twice as owned");
            else if (ownedBy[id])
                faults.push_back(at(id) + " is owned twice: by " + Tag(ownedBy[id]) + " and " + Tag(c));
            ownedBy[id] = c;
            if (CProvince::GetProvince(id)->owner != c)
                faults.push_back(lists(id) + " as owned, but " + Tag(CProvince::GetProvince(id)->owner) + " owns it");
        }
        for (int id : c->m_controlledProvinces) {
            if (!ValidProvince(id)) {
                faults.push_back(lists(id) + " as controlled, which is no province");
                continue;
            }
            // Two countries listing one province need no branch of their own here: the province
            // has a single controller pointer, so at least one of the two fails the comparison
            // below.
            if (controlledBy[id] == c)
                faults.push_back(lists(id) + " twice as controlled");
            controlledBy[id] = c;
            if (CProvince::GetProvince(id)->controller != c)
                faults.push_back(lists(id) + " as controlled, but " + Tag(CProvince::GetProvince(id)->controller) +
                                 " controls it");
        }
    }
}

// A list of the map that holds units: a province's, a port's, or the one
// aboard a fleet.
struct Place {
    const CGXUnitList* list;
    int province;             // the province or port, when no carrier
    const CGXUnit* carrier;   // the fleet the list is aboard, or null
    // Only the address of the list tells a port from its province, as both carry the same number.
    // Without a carrier the province must be a number GetProvince can answer, since its result is
    // followed at once.
    std::string Text() const
    {
        if (carrier)
            return "aboard " + UnitName(carrier);
        return (list && CProvince::GetProvince(province)->port && list == &CProvince::GetProvince(province)->port->ships
                    ? "the port of "
                    : "province ") +
               std::to_string(province);
    }
};

// Every unit stands in exactly one list of the map (its province's, its
// port's or its carrier's), the one its place names, and in its owner's list
// alone: armies on land or aboard, fleets at sea or in port.
void CheckUnits(std::vector<std::string>& faults)
{
    // The runs check every day: the tables are kept from one check to the
    // next (clear keeps their room), and a unit keeps only its first list and
    // a count; the lists of one that stands in several are gathered again
    // for its fault alone.
    struct Placed {
        Place first;
        int lists = 0;
    };
    static std::unordered_map<const CGXUnit*, Placed> placed;
    static std::unordered_map<const CGXUnit*, const CGXCountry*> ownedBy;
    static std::vector<const CGXUnit*> owned;  // in the countries' order, for the faults' order
    placed.clear();
    ownedBy.clear();
    owned.clear();
    // Visits the same lists as the gathering loops below: provinces and ports first, then the
    // lists aboard each country's fleets. It runs again only for a unit already counted more than
    // once, so the daily check does not pay for the full list of places. Lists aboard pass
    // province 0, which Text ignores when there is a carrier.
    auto eachList = [](const std::function<void(const CGXUnitList&, int, const CGXUnit*)>& visit) {
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i) {
            const CProvince& p = CGameMapProvince::Province[i];
            if (p.units)
                visit(*p.units, i, nullptr);
            if (p.port)
                visit(p.port->ships, i, nullptr);
        }
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c)
                for (CGXUnit* u : c->m_units)
                    if (u)
                        if (const CGXNavalUnit* fleet = u->GetFleet(); fleet && fleet->GetUnitsOnBoardList())
                            visit(*fleet->GetUnitsOnBoardList(), 0, u);
    };
    auto place = [&](const CGXUnitList& list, int province, const CGXUnit* carrier) {
        for (CGXUnit* u : list) {
            if (!u) {
                faults.push_back("a null unit in the list of " + Place{&list, province, carrier}.Text());
                continue;
            }
            Placed& at = placed[u];
            // A new entry starts with a count of 0, so the first list is stored and later ones
            // only raise the count. A unit in both province 12 and its port ends with a count of 2
            // and province 12 as its first place.
            if (at.lists++ == 0)
                at.first = {&list, province, carrier};
        }
    };
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i) {
        const CProvince& p = CGameMapProvince::Province[i];
        if (p.units)
            place(*p.units, i, nullptr);
        if (p.port)
            place(p.port->ships, i, nullptr);
    }
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        for (CGXUnit* u : c->m_units) {
            if (!u) {
                faults.push_back(Tag(c) + " lists a null unit");
                continue;
            }
            // The first country to list a unit stays its entry in ownedBy, and a later one only
            // makes a fault. The unit thus goes into owned once, and the last loop judges it once
            // however many countries list it.
            if (auto [it, fresh] = ownedBy.emplace(u, c); !fresh)
                faults.push_back(UnitName(u) + " is listed by " + Tag(it->second) + " and by " + Tag(c));
            else
                owned.push_back(u);
            // A deleted unit leaves its owner's units at once; its object
            // goes with its kill event, and a list still holding it then
            // holds a dangling pointer.
            if (u->IsDeleted())
                faults.push_back(UnitName(u) + " is deleted but listed by " + Tag(c));
            // Fleets are found through their owners' lists, so units aboard can be placed only
            // during this walk. The tables are therefore complete only after the last country, and
            // the comparisons wait until then.
            if (const CGXNavalUnit* fleet = u->GetFleet(); fleet && fleet->GetUnitsOnBoardList())
                place(*fleet->GetUnitsOnBoardList(), 0, u);
        }
        // A unit waiting for its kill event is deleted and names the country
        // whose list holds it: its end takes it out of its owner's list only.
        for (CGXUnit* u : c->m_dyingUnits)
            if (u && !u->IsDeleted())
                faults.push_back(UnitName(u) + " waits to die in the list of " + Tag(c) + " but is not deleted");
            else if (u && u->GetCountry() != c)
                faults.push_back(UnitName(u) + " waits to die in the list of " + Tag(c));
    }
    // From the map to the owners: a unit standing somewhere must be listed by a country, and by
    // the one it names itself. The loop over owned below goes the other way, from the owners to
    // the map.
    for (const auto& [u, at] : placed) {
        if (at.lists > 1) {
            std::string where;
            // The capture u = u makes an ordinary variable of the structured binding, which a
            // lambda could not portably capture before C++20.
            eachList([&, u = u](const CGXUnitList& list, int province, const CGXUnit* carrier) {
                for (CGXUnit* v : list)
                    if (v == u)
                        where += (where.empty() ? "" : ", ") + Place{&list, province, carrier}.Text();
            });
            faults.push_back(UnitName(u) + " stands in " + std::to_string(at.lists) + " lists: " + where);
        }
        // The count comes first so that the lookup with [] in the next branch finds an existing
        // entry and never adds an empty one.
        if (!ownedBy.count(u))
            faults.push_back(UnitName(u) + " stands in " + at.first.Text() + " but in no country's list");
        else if (!Live(u->GetCountry()) || ownedBy[u] != u->GetCountry())
            faults.push_back(UnitName(u) + " stands in " + at.first.Text() + " but its owner does not list it");
    }
    const std::set<const CGXUnit*> garrisons = Garrisons();
    for (const CGXUnit* u : owned) {
        // Deleted units already have their fault from the walk above, and garrisons stand in no
        // list of the map, so both would only give false faults about their place.
        if (u->IsDeleted() || garrisons.count(u))
            continue;
        // The mercenaries' armies for hire wait off the map; the units of
        // the local player's ended country left it with him.
        const CGXCountry* c = u->GetCountry();
        auto it = placed.find(u);
        // The exemption holds only for a unit found in no list. A mercenary army that does stand
        // on the map is tested like any other.
        if (it == placed.end() && c &&
            ((c->GetCountryID() == CGXCountry::kMercenaries && u->GetLocation() == 0) || c->m_bAnnexedByPeace))
            continue;
        if (!Live(c) || c != ownedBy[u])
            faults.push_back(UnitName(u) + " is listed by " + Tag(ownedBy[u]));
        if (it == placed.end()) {
            faults.push_back(UnitName(u) + " stands in no list of the map (location " +
                             std::to_string(u->GetLocation()) + ")");
            continue;
        }
        const Place& in = it->second.first;
        // For a carried unit the carrier decides the place: it must stand in that fleet's list,
        // and its own location is not tested. Hence the continue before the location is read.
        if (const CGXNavalUnit* carrier = u->GetCarryingFleet()) {
            if (!u->isLand())
                faults.push_back(UnitName(u) + " is a fleet aboard a fleet");
            if (in.list != carrier->GetUnitsOnBoardList())
                faults.push_back(UnitName(u) + " is aboard " + UnitName(carrier) + " but stands in " + in.Text());
            continue;
        }
        const int at = u->GetLocation();
        if (!ValidProvince(at)) {
            faults.push_back(UnitName(u) + " stands off the map (location " + std::to_string(at) + ")");
            continue;
        }
        const CProvince& p = *CProvince::GetProvince(at);
        if (u->isLand()) {
            if (!p.IsLand())
                faults.push_back(UnitName(u) + ", an army, stands at sea in " + std::to_string(at));
            // The lists are compared by address, so it is not enough that the unit stands in some
            // list with the right number: an army in the port's list of its own province is a
            // fault.
            if (in.list != p.units)
                faults.push_back(UnitName(u) + " is at " + std::to_string(at) + " but stands in " + in.Text());
        } else if (u->isNaval()) {
            // A fleet's location alone says whether it is in port: on a land province it must
            // stand in the port's ships, on a sea zone in the zone's own units. The port is tested
            // for null before its list is compared.
            const bool inPort = p.IsLand();
            if (inPort && !p.port)
                faults.push_back(UnitName(u) + ", a fleet, stands on land without a port in " + std::to_string(at));
            else if (inPort && in.list != &p.port->ships)
                faults.push_back(UnitName(u) + " is in the port of " + std::to_string(at) + " but stands in " +
                                 in.Text());
            else if (!inPort && in.list != p.units)
                faults.push_back(UnitName(u) + " is at sea in " + std::to_string(at) + " but stands in " + in.Text());
        }
    }
}

// Each country's home provinces make one block around its capital, which it
// owns: every owned province is reached from the capital across borders,
// rivers and straits between provinces it owns, but for as many provinces as
// its holdings abroad may take.
void CheckBlocks(std::vector<std::string>& faults, const std::function<int(const std::string&)>& apart)
{
    // A breadth-first search from the capital that steps only onto provinces of the same owner. If
    // a country owns 1, 2, 3 and 7, with capital 1 and borders 1-2 and 2-3, the search reaches 1,
    // 2 and 3 and leaves 7 apart: a fault when 0 may lie apart, none when 1 may.
    for (CGXCountry* c : RealCountries()) {
        if (c->m_ownedProvinces.IsEmpty())
            continue;
        const std::string tag = c->GetTag();
        const int capital = c->m_nCapital;
        // Without a capital of its own the search has no start, so the country gets this one fault
        // instead of having its whole land reported as apart.
        if (!ValidProvince(capital) || CProvince::GetProvince(capital)->owner != c) {
            faults.push_back(tag + ": the capital " + std::to_string(capital) + " is not its own province");
            continue;
        }
        std::set<int> reached{capital};
        std::deque<int> next{capital};
        while (!next.empty()) {
            const CProvince& p = *CProvince::GetProvince(next.front());
            next.pop_front();
            for (int i = 0; i < p.neighborTotal; ++i) {
                const int n = p.neighbors[i].id;
                // The insert succeeds once for each province, so none is queued twice and the
                // search ends although borders lead back and forth.
                if (ValidProvince(n) && CProvince::GetProvince(n)->owner == c && reached.insert(n).second)
                    next.push_back(n);
            }
        }
        std::string away;
        int n = 0;
        for (int id : c->m_ownedProvinces)
            if (!reached.count(id)) {
                away += " " + std::to_string(id);
                ++n;
            }
        // An empty function means that nothing may lie apart. It must be tested first, as calling
        // an empty std::function throws.
        const int allowed = apart ? apart(tag) : 0;
        if (n > allowed)
            faults.push_back(tag + ": " + std::to_string(n) + " provinces lie apart from the block around " +
                             std::to_string(capital) + " (its holdings abroad take " + std::to_string(allowed) +
                             "):" + away);
    }
}

// Every object the game finds by its id is found as itself, once.
void CheckIds(std::vector<std::string>& faults)
{
    // One table serves units, leaders, wars and alliances, so an id shared between two kinds is
    // caught as well. The key is type and number together: the same number under two types is no
    // clash.
    std::map<std::pair<uint32_t, uint32_t>, int> seen;
    // The test for exactly 2 reports a repeated id once, however many more objects carry it. The
    // objects are compared as plain addresses, so both pointers should be passed as the same
    // class: a base class within an object can have another address than the whole.
    auto check = [&](const CGXID& id, const void* object, const void* found, const std::string& what) {
        if (++seen[{id.type, id.number}] == 2)
            faults.push_back(what + ": the id " + IdText(id) + " is used twice");
        else if (found != object)
            faults.push_back(what + ": the id " + IdText(id) + " finds another object");
    };
    auto dynamic = [&](const CGXDynamicObject* o, const std::string& what) {
        check(o->GetID(), o, CGXDynamicObject::GetObjectFromID(o->GetID()), what);
    };
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        for (CGXUnit* u : c->m_units)
            if (u)
                dynamic(u, UnitName(u));
        for (CGXLeader* l : c->m_leaders)
            if (l)
                check(l->GetID(), l, CGXLeader::GetLeader(l->GetID()), "a leader of " + Tag(c));
    }
    for (CGXObjectList* list : std::initializer_list<CGXObjectList*>{&gGlobal.m_WarList, &gGlobal.m_AllianceList})
        for (CGXObj* o : *list)
            if (auto* d = dynamic_cast<CGXDynamicObject*>(o))
                dynamic(d, list == &gGlobal.m_WarList ? "a war" : "an alliance");
}

}  // namespace

const std::vector<Campaign>& Campaigns()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Campaign> all = {
        {"1419", "Scenarios/campaign1419.gxg", 1419},
        {"1492", "Scenarios/campaign1492.gxg", 1492},
        {"1700", "Scenarios/campaign1700.gxg", 1700},
    };
    return all;
}

// Writes the path and not the short name; out must not be null.
void PrintTo(const Campaign& campaign, std::ostream* out) { *out << campaign.file; }

// Gives the countries in the order of their slots, without nulls, so callers use the pointers
// untested and their faults come in a steady order. The vector is built anew on each call and does
// not own the countries.
std::vector<CGXCountry*> RealCountries()
{
    std::vector<CGXCountry*> out;
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c && CGXCountry::IsRealCountry(c->GetCountryID()))
            out.push_back(c);
    return out;
}

int CountriesWithLand()
{
    int n = 0;
    for (CGXCountry* c : RealCountries())
        n += !c->m_ownedProvinces.IsEmpty();
    return n;
}

// No check stops the next, so one broken link can show up in several faults. The order is fixed:
// books, owners, units.
std::vector<std::string> RunningFaults()
{
    std::vector<std::string> faults;
    CheckBooks(faults);
    CheckOwners(faults);
    CheckUnits(faults);
    return faults;
}

std::vector<std::string> StartFaults(const std::function<int(const std::string&)>& apart)
{
    std::vector<std::string> faults = RunningFaults();
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        // Either a city or a trading post is enough. Owned sea zones are left out, as CheckOwners
        // deals with those.
        if (p.owner && p.IsLand() && !p.city && !p.tradingPost)
            faults.push_back("province " + std::to_string(id) + " is owned by " + Tag(p.owner) +
                             " but has neither a city nor a trading post");
    }
    CheckBlocks(faults, apart);
    CheckIds(faults);
    if (const int n = CountriesWithLand(); n < 60)
        faults.push_back("only " + std::to_string(n) + " countries hold land");
    const CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    // Everything below reads the header, so a missing one ends the checks here, with the faults
    // found so far returned.
    if (!header) {
        faults.push_back("the game has no header");
        return faults;
    }
    if (header->m_Selectable.GetSize() < 12)
        faults.push_back("the header offers only " + std::to_string(header->m_Selectable.GetSize()) + " countries");
    for (CGXCountryID id : header->m_Selectable) {
        const CGXCountry* c = CGXCountry::AtSlot(id);
        if (!c || c->m_ownedProvinces.IsEmpty())
            faults.push_back("the header offers " + std::string(CCountryDB::IDToTag(id)) + ", which holds no land");
    }
    // The single-player page shows a shield for each record and refuses more
    // than 32; the other selectable countries come through the change menu.
    if (header->m_nCount < 1 || header->m_nCount > 32)
        faults.push_back("the header holds " + std::to_string(header->m_nCount) + " shield records, not 1 to 32");
    // The count is bounded again because a wrong one has only been reported above: with a count of
    // 40 the loop still reads just records 0 to 31, and with 0 it reads none.
    for (int i = 0; i < header->m_nCount && i < 32; ++i)
        if (!header->m_Selectable.Contains(header->m_OrderList[i]) || !header->GetNation(header->m_OrderList[i]))
            faults.push_back("the header's record of " + std::string(CCountryDB::IDToTag(header->m_OrderList[i])) +
                             " is not a selectable country's");
    return faults;
}

std::string Summary()
{
    // Holds one entry for each real country with land, so its size is also the number of such
    // countries in the line. The sort below needs finite values, which CheckBooks tests.
    std::vector<float> treasuries;
    int inDebt = 0;
    for (CGXCountry* c : RealCountries())
        if (!c->m_ownedProvinces.IsEmpty()) {
            treasuries.push_back(c->m_fTreasury);
            inDebt += c->m_fTreasury < 0.0f;
        }
    std::sort(treasuries.begin(), treasuries.end());
    int rebelHeld = 0;
    const CGXCountry* rebels = CGXCountry::AtSlot(CGXCountry::kRebels);
    // The test of rebels keeps the count at 0 when their slot is empty; otherwise each province
    // without a controller would compare equal to the null pointer and count as theirs.
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        rebelHeld += rebels && CProvince::GetProvince(id)->controller == rebels;
    // Units are counted over every filled slot, unlike the treasuries, which come from real
    // countries with land only.
    int units = 0, combats = 0;
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            units += c->m_units.GetSize();
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        if (const CProvince* p = CProvince::GetProvince(id); p->combats)
            combats += p->combats->GetSize();
    char line[320];
    // A text longer than the buffer is cut short and still ends properly. The middle treasury is
    // the one at size / 2 after sorting, so of 10, 20, 30 and 40 it is 30, the upper of the two
    // middle ones. With no country holding land all three are 0.
    std::snprintf(line, sizeof line,
                  "%zu countries with land, %d units, %d wars, %d combats, %d provinces held by rebels, treasuries "
                  "%.0f / %.0f / %.0f, %d in debt",
                  treasuries.size(), units, gGlobal.m_WarList.GetSize(), combats, rebelHeld,
                  treasuries.empty() ? 0.0 : treasuries.front(),
                  treasuries.empty() ? 0.0 : treasuries[treasuries.size() / 2],
                  treasuries.empty() ? 0.0 : treasuries.back(), inDebt);
    return line;
}

std::string Describe(const std::vector<std::string>& faults, size_t limit)
{
    std::ostringstream s;
    // The first line gives the full number even when the limit cuts the list: 25 faults with a
    // limit of 20 read "25 faults" followed by 20 of them.
    s << faults.size() << " faults";
    for (size_t i = 0; i < faults.size() && i < limit; ++i)
        s << "\n  " << faults[i];
    return s.str();
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string l, r, tag = "no country";
    for (int line = 1;; ++line) {
        // Both texts are read on every pass so that they stay in step. The flags, not the strings,
        // tell whether a line was there, as a failed getline can leave the line before in its
        // string. Texts that differ only in a final line break count as alike.
        const bool more = static_cast<bool>(std::getline(x, l)), moreToo = static_cast<bool>(std::getline(y, r));
        if (!more && !moreToo)
            return "none";
        // Searching backwards from position 0 tests only the start of the line, and the prefix is
        // 10 characters long, hence the substr. The tag comes from the first text, and before the
        // comparison, so a differing tag line is reported under its own new tag.
        if (l.rfind("    tag = ", 0) == 0)
            tag = l.substr(10);
        if (!more || !moreToo || l != r) {
            std::string then = r;
            for (int i = 0; i < 3 && std::getline(y, r); ++i)
                then += " / " + r;
            return "line " + std::to_string(line) + " (" + tag + "): \"" + (more ? l : "<end>") + "\" then \"" +
                   (moreToo ? then : "<end>") + "\"";
        }
    }
}

}  // namespace worldchecks
