// The supply network kept in every province, the supply limit and the
// maximum attrition of a province for a country, and their tooltips. The
// network searches walk up to the whole map deep, so they run on explicit
// stacks in the order a recursive walk would take.
#include <vector>

#include "nations/Country.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/ProvinceText.h"

namespace {

constexpr int kSeaArea = 148;
// Both string functions build their text here, so a returned pointer keeps its text only until the
// next call of either one.
char s_supplyText[provtext::kSize];  // supply limit and attrition

CProvince* Neighbor(const CProvince& p, int i)
{
    const int n = p.neighbors[i].id;
    return CProvince::IsValidSlot(n) ? CProvince::GetProvince(n) : nullptr;
}

// One level of a walk: a province and the index of the neighbour to try next, where the walk
// resumes once the deeper levels are done.
struct Frame {
    CProvince* province;
    int next;
};

}  // namespace

// Supply passes through land whose owner is a friend or an enemy, not through a neutral's, and the
// side holding the province must be a friend. In a siege with a leader, the leader stands in for
// the controller.
bool CProvince::CanTraceSupply(CGXCountry* country) const
{
    if (!country || !controller || !owner)
        return false;
    const CGXCountryID cid = country->GetCountryID();
    if (!owner->IsFriend(cid) && !owner->IsEnemy(cid))
        return false;
    if (city && city->UnderSiege()) {
        if (CGXCountry* leader = GetSiegeLeader())
            return leader->IsFriend(cid);
    }
    return controller->IsFriend(cid);
}

bool CProvince::IsTrueSupplySource(CGXCountry* country) const
{
    if (!country || !controller || !owner || !city)
        return false;
    const CGXCountryID cid = country->GetCountryID();
    if (!controller->IsFriend(cid) || city->UnderSiege())
        return false;
    // A city in friendly hands whose owner is not a friend counts only through an unblockaded
    // port, so an occupied inland city is no source.
    return owner->IsFriend(cid) || (port && !blockade);
}

// Counts the sources in the connected area around this province. Provinces are marked when pushed,
// so a loop in the map counts none twice. The marks stay set on return, because SupplyAllVisited
// finds the same area by them and clears them. This province is entered without asking
// CanTraceSupply; UpdateSupply has checked that beforehand.
int CProvince::CountSupplySources(CGXCountry* country)
{
    if (!country)
        return 0;
    int count = 0;
    std::vector<Frame> stack;
    count += IsTrueSupplySource(country) ? 1 : 0;
    searchMark = 1;
    stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.province->neighborCount) {
            stack.pop_back();
            continue;
        }
        // The index advances before the push below, because growing the vector can move the frames
        // and leave f dangling.
        CProvince* m = Neighbor(*f.province, f.next++);
        if (!m || m->searchMark || !m->CanTraceSupply(country))
            continue;
        count += m->IsTrueSupplySource(country) ? 1 : 0;
        m->searchMark = 1;
        stack.push_back({m, 0});
    }
    return count;
}

// Spreads from this province over marked neighbours and clears each mark while writing the count,
// so no province is entered twice and the next search finds the area unmarked.
void CProvince::SupplyAllVisited(int count)
{
    std::vector<Frame> stack;
    stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.province->neighborCount) {
            stack.pop_back();
            continue;
        }
        CProvince* n = Neighbor(*f.province, f.next++);
        if (!n || !n->searchMark)
            continue;
        n->searchMark = 0;
        n->supplyState = count;
        stack.push_back({n, 0});
    }
}

void CProvince::UpdateSupply(CGXCountry* country)
{
    if (!country || !controller)
        return;
    // The value -1 means waiting for a count. Filling an area overwrites it, so an area that
    // touches this province at two neighbours is searched and added once.
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i); n && n->CanTraceSupply(country))
            n->supplyState = -1;
    const int s = IsTrueSupplySource(country) ? 1 : 0;
    int total = s;
    for (int i = 0; i < neighborCount; ++i) {
        CProvince* n = Neighbor(*this, i);
        if (!n || n->supplyState != -1)
            continue;
        // The mark on this province stops the search from crossing it, so the areas beyond its
        // neighbours are counted apart. It is cleared before SupplyAllVisited, which would
        // otherwise walk back into this province.
        searchMark = 1;
        const int count = n->CountSupplySources(country);
        searchMark = 0;
        total += count;
        // With a source here and two separate areas holding 2 and 0 sources, the areas get 3 and
        // 1, and this province gets 3 in the end.
        SupplyAllVisited(s + count);
    }
    supplyState = CanTraceSupply(country) ? total : 0;
}

void CProvince::UpdateAllSupply(CGXCountry* country)
{
    if (!country || !CGameMapProvince::Province)
        return;
    for (int id : country->m_controlledProvinces)
        if (IsValidSlot(id))
            GetProvince(id)->supplyState = 0;
    for (int id : country->m_ownedProvinces) {
        if (!IsValidSlot(id))
            continue;
        CProvince& p = *GetProvince(id);
        // One UpdateSupply fills whole areas, so provinces that already have a count are skipped.
        // Those still at 0 start a search of their own.
        if (p.controller == country && p.supplyState == 0)
            p.UpdateSupply(country);
    }
}

bool CProvince::HasAdjacentSupplySource(CGXCountry* country) const
{
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i); n && n->supplyState > 0 && n->CanTraceSupply(country))
            return true;
    return false;
}

bool CProvince::CanSupply(CGXCountry* country) const
{
    if (id == 0)
        return false;
    if (area == kSeaArea)
        return true;
    // supplyState does not record the country it was computed for, so the country's access is
    // checked again here.
    if (supplyState > 0 && CanTraceSupply(country))
        return true;
    return HasAdjacentSupplySource(country);
}

bool CProvince::IsCoastalSeaWithFriendlyPort(CGXCountryID country) const
{
    if (!shoreSea)
        return false;
    for (int i = 0; i < neighborCount; ++i) {
        CProvince* n = Neighbor(*this, i);
        if (n && n->port && n->controller && n->controller->IsFriend(country))
            return true;
    }
    return false;
}

namespace {

struct LimitTerms {
    int base = 0;        // steps 1 to 3
    bool friendly = false;
};

LimitTerms LandBase(const CProvince& p, CGXCountry& country)
{
    LimitTerms t;
    t.base = p.income;
    const CGXCountryID cid = country.GetCountryID();
    if (p.owner) {
        const bool isOwner = p.owner == &country;
        const bool controllerSide = p.controller == &country || (p.controller && p.controller->HasWarpact(cid));
        // An owner that is our vassal counts only together with the
        // controller's side: without it the owner's pact or our ownership
        // decide below, and the vassal walk (the dear term) is not asked.
        const bool ownerSide = isOwner || p.owner->HasWarpact(cid) ||
                               (controllerSide && country.IsOurVassal(p.owner->GetCountryID()));
        // The multiplier for income 6 gives 30 when owner and controller are both on our side, 24
        // for the owner's side or access alone, 18 for the controller's side alone and 12 for
        // neither. Without an owner the plain income stays.
        int m;
        if (ownerSide && controllerSide) {
            m = 5;
            t.friendly = true;
        } else if (isOwner || p.owner->HasWarpact(cid)) {
            m = 4;
            t.friendly = true;
        } else if (country.HasAccessWith(p.owner->GetCountryID())) {
            m = 4;
            t.friendly = true;
        } else if (controllerSide) {
            m = 3;
        } else {
            m = 2;
        }
        t.base *= m;
    }
    if (p.city && p.city->UnderSiege() && p.blockade && p.controller != &country)
        t.base *= 2;
    return t;
}

int SeaStorm(const CProvince& p, CGXCountry& c)
{
    return p.storm && !c.m_pTechnology->MayIgnoreStormy() ? 10 : 0;
}

int SeaIce(const CProvince& p, CGXCountry& c) { return p.ice && p.winter && !c.m_pTechnology->MayIgnoreIce() ? 10 : 0; }

int BaseAttrition(CGXCountry& c)
{
    // Land technology level 30 gives 10 - 5 = 5; from level 54 on the result stays at 1.
    const int a = 10 - c.GetLandTech().level / 6;
    return a < 1 ? 1 : a;
}

}  // namespace

// At sea, storm and ice add 10 each and a shore takes off 3 or 5, so a calm shore gives a negative
// result. On land, fortress and barrack count only for the owner or a friendly country: a base of
// 30 with fortress level 2 and a barrack gives 30 + 20 + 10 = 60.
int CProvince::GetSupplyLimit(CGXCountry& country, bool) const
{
    if (terrain >= kTerrainSea) {
        int v = SeaStorm(*this, country) + SeaIce(*this, country);
        if (shoreSea)
            v -= IsCoastalSeaWithFriendlyPort(country.GetCountryID()) ? 5 : 3;
        return v;
    }
    const LimitTerms t = LandBase(*this, country);
    if (owner != &country && !t.friendly)
        return t.base;
    int v = t.base + 10 * GetFortressLevel();
    if (HasBarrack())
        v += 10;
    return v;
}

// Repeats the conditions of GetSupplyLimit through the same helpers, so a term changed there must
// change here too, or the tooltip no longer explains the number.
const char* CProvince::GetSupplyLimitString(CGXCountry* country) const
{
    s_supplyText[0] = '\0';
    if (!country)
        return s_supplyText;
    if (terrain >= kTerrainSea) {
        if (SeaStorm(*this, *country))
            provtext::Append(s_supplyText, "PROV_SUPPLY_4");
        if (SeaIce(*this, *country))
            provtext::Append(s_supplyText, "PROV_SUPPLY_5");
        if (shoreSea) {
            provtext::Append(s_supplyText, "PROV_SUPPLY_6");
            if (IsCoastalSeaWithFriendlyPort(country->GetCountryID()))
                provtext::Append(s_supplyText, "PROV_SUPPLY_7");
        }
        return s_supplyText;
    }
    const LimitTerms t = LandBase(*this, *country);
    provtext::Append(s_supplyText, "PROV_SUPPLY_1", {t.base});
    if (owner == country || t.friendly) {
        provtext::Append(s_supplyText, "PROV_SUPPLY_2", {10 * GetFortressLevel()});
        if (HasBarrack())
            provtext::Append(s_supplyText, "PROV_SUPPLY_3");
    }
    return s_supplyText;
}

int CProvince::GetMaxAttrition(CGXCountry& country, bool besieged) const
{
    if (terrain == kTerrainSea)
        return 15;
    int a = BaseAttrition(country);
    // A siege depends on the port alone: supply, winter, climate and terrain are not added after
    // this return.
    if (besieged)
        return port && !blockade ? a : a + 10;
    // The terms add up: a base of 5, without supply, in winter and on a mountain, gives 5 + 10 +
    // 10 + 5 = 30.
    if (!CanSupply(&country))
        a += 10;
    if (winter)
        a += 10;
    if (climate == 4 || climate == 6)
        a += 5;
    if (looted)
        a += 5;
    if (terrain == kTerrainMarsh)
        a += 2;
    else if (terrain == kTerrainMountain)
        a += 5;
    if (climate == 1)
        a += 8;
    return a;
}

const char* CProvince::GetMaxAttritionString(CGXCountry* country, bool besieged) const
{
    s_supplyText[0] = '\0';
    provtext::Append(s_supplyText, "PROV_ATTRITION_0");
    if (terrain == kTerrainSea || id == 0 || !country) {
        provtext::Append(s_supplyText, "PROV_ATTRITION_1");
        return s_supplyText;
    }
    provtext::Append(s_supplyText, "PROV_ATTRITION_2", {BaseAttrition(*country)});
    if (besieged) {
        // Mirrors the siege case of GetMaxAttrition and uses the same line as missing supply, as
        // both stand for 10.
        if (!port || blockade)
            provtext::Append(s_supplyText, "PROV_ATTRITION_3");
        return s_supplyText;
    }
    if (!CanSupply(country))
        provtext::Append(s_supplyText, "PROV_ATTRITION_3");
    if (winter)
        provtext::Append(s_supplyText, "PROV_ATTRITION_4");
    if (climate == 4 || climate == 6)
        provtext::Append(s_supplyText, "PROV_ATTRITION_5");
    if (looted)
        provtext::Append(s_supplyText, "PROV_ATTRITION_6");
    if (terrain == kTerrainMarsh)
        provtext::Append(s_supplyText, "PROV_ATTRITION_7");
    else if (terrain == kTerrainMountain)
        provtext::Append(s_supplyText, "PROV_ATTRITION_8");
    if (climate == 1)
        provtext::Append(s_supplyText, "PROV_ATTRITION_9");
    return s_supplyText;
}
