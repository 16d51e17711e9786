/*
 * Models one army: its strength in battle, morale, costs, attrition, looting, retreat, boarding
 * and sprite. Troops are kept as fractional counts, and most calculations round them up through Up
 * first, so part of a man still counts as one. Fighting values and morale come from the country
 * ValueCountry picks, while costs, access and supply go by m_pOwner. While m_pFleet is set the
 * army is aboard, and its unit list and attrition are the fleet's. Looting goes out as global
 * events, and the retreat target is chosen on the host alone.
 */
#include "military/LandUnit.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "sprites/StatusBar.h"
#include "sprites/UnitSprite.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "military/Server.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/MinorCountries.h"
#include "world/Province.h"

namespace {

// Rounds up, so 0.2 of a man is 1 and an arm is gone only when its count reaches 0.
int Up(float v) { return static_cast<int>(std::ceil(v)); }

// Whole men per regiment of the weight; 0 for nothing.
int CeilDiv(int v, int d) { return v > 0 ? (v + d - 1) / d : 0; }

// Codes below 5 are land; the boarding and retreat code below takes 5 as the sea.
bool IsLandTerrain(int terrain) { return terrain < 5; }

// The attrition help text, shared by every army.
char s_attritionText[1024];

}  // namespace

CGXLandUnit::CGXLandUnit(CGXCountry* owner)
{
    m_pOwner = owner;
    sprite->SetAll(owner ? owner->GetUnitNationality() : 0, 0, 0, 10, 1);
    m_previousProvince = 0;
}

CGXLandUnit::~CGXLandUnit()
{
    // When a native army goes, the host writes what is left of it back to its province in
    // hundreds, rounded down: 1000 infantry and 250 cavalry become 12. Artillery is not counted.
    if (m_pOwner && m_pOwner->GetCountryID() == CGXCountry::kNatives && CGXGame::IsHost() && location)
        CGXNativeServer::SetNativesInProvince(location, (Up(infantry) + Up(cavalry)) / 100);
    // The fleet's list holds a plain pointer to this army, so the army must take itself off before
    // it is destroyed.
    if (m_pFleet)
        if (CGXUnitList* aboard = m_pFleet->GetUnitsOnBoardList())
            aboard->Remove(this);
    m_pFleet = nullptr;
}

void CGXLandUnit::SetTroops(float inf, float cav, float art)
{
    infantry = inf;
    cavalry = cav;
    artillery = art;
}

// Each gun counts as 100 men: 5000 infantry, 1000 cavalry and 10 guns make 7000.
int CGXLandUnit::GetUnitSize() const { return Up(infantry) + Up(cavalry) + 100 * Up(artillery); }

// Every started regiment weighs 1, at 1000 men or 10 guns each. 1500 infantry, 200 cavalry and 5
// guns weigh 2 + 1 + 1 = 4.
int CGXLandUnit::Weight(int i, int c, int a) { return CeilDiv(i, 1000) + CeilDiv(c, 1000) + CeilDiv(a, 10); }

int CGXLandUnit::GetWeight() const { return Weight(Up(infantry), Up(cavalry), Up(artillery)); }

CGXCountry* CGXLandUnit::SetCountry(CGXCountry* country)
{
    if (country)
        sprite->SetNationality(country->GetUnitNationality());
    SetCorrectSprite();
    return CGXUnit::SetCountry(country);
}

// Rebels fight with the values of the country that GetRebelCountry names for their province. Off
// the map they fall back on their own. The answer is null only if the owner is null or that lookup
// gives null, so callers test it.
CGXCountry* CGXLandUnit::ValueCountry() const
{
    if (m_pOwner && m_pOwner->GetCountryID() == CGXCountry::kRebels)
        if (CProvince* p = GetProvince())
            return m_pOwner->GetRebelCountry(*p);
    return m_pOwner;
}

CGXUnitList* CGXLandUnit::GetProvinceUnitList()
{
    if (m_pFleet)
        return m_pFleet->GetUnitsOnBoardList();
    return CGXUnit::GetProvinceUnitList();
}

// ----------------------------------------------------------- combat values

float CGXLandUnit::GetNativeModifier() const
{
    // Natives fight at the efficiency of the province they stand in; every other army uses a
    // factor of 1.
    if (m_pOwner && m_pOwner->GetCountryID() == CGXCountry::kNatives)
        if (CProvince* p = GetProvince())
            return p->efficiency;
    return 1.0f;
}

float CGXLandUnit::GetFireValue()
{
    CGXCountry* c = ValueCountry();
    if (!c)
        return 0.0f;
    CProvince* p = GetProvince();
    // Guns fire at half value in terrain 4, and no other arm's fire depends on terrain.
    float art = c->GetArtilleryFire();
    if (p && p->terrain == 4)
        art *= 0.5f;
    return GetNativeModifier() *
           (c->GetCavalryFire() * Up(cavalry) + art * Up(artillery) + c->GetInfantryFire() * Up(infantry));
}

float CGXLandUnit::GetShockValue()
{
    CGXCountry* c = ValueCountry();
    if (!c)
        return 0.0f;
    CProvince* p = GetProvince();
    float cav = c->GetCavalryShock();
    // Cavalry shock is halved in terrain 1, 2 and 4. Only the cavalry term changes, which is why
    // GetShockValueNoCav needs no province.
    if (p && (p->terrain == 4 || p->terrain == 1 || p->terrain == 2))
        cav *= 0.5f;
    return GetNativeModifier() *
           (cav * Up(cavalry) + c->GetArtilleryShock() * Up(artillery) + c->GetInfantryShock() * Up(infantry));
}

// The same sum as GetFireValue without its cavalry term; a change to the artillery terrain rule
// has to be made in both.
float CGXLandUnit::GetFireValueNoCav()
{
    CGXCountry* c = ValueCountry();
    if (!c)
        return 0.0f;
    CProvince* p = GetProvince();
    float art = c->GetArtilleryFire();
    if (p && p->terrain == 4)
        art *= 0.5f;
    return GetNativeModifier() * (art * Up(artillery) + c->GetInfantryFire() * Up(infantry));
}

float CGXLandUnit::GetShockValueNoCav()
{
    CGXCountry* c = ValueCountry();
    if (!c)
        return 0.0f;
    return GetNativeModifier() * (c->GetArtilleryShock() * Up(artillery) + c->GetInfantryShock() * Up(infantry));
}

float CGXLandUnit::GetPower() { return GetPower(1.0f, 1.0f); }

// The factor b scales the fire of all three arms and a scales the cavalry's shock alone. With both
// at 1 this is the full strength; with b at 0 only shock remains. Morale multiplies the whole, so
// an army at morale 0 has no power.
float CGXLandUnit::GetPower(float a, float b)
{
    CGXCountry* c = ValueCountry();
    if (!c)
        return 0.0f;
    const float sum = GetNativeModifier() *
                      ((c->GetInfantryFire() * b + c->GetInfantryShock()) * Up(infantry) +
                       (c->GetCavalryFire() * b + c->GetCavalryShock() * a) * Up(cavalry) +
                       (c->GetArtilleryFire() * b + c->GetArtilleryShock()) * Up(artillery));
    // A sum or morale that is not a number is only reported; the result is still returned as it
    // is.
    if (std::isnan(sum) || std::isnan(m_fMorale))
        std::fprintf(stderr, "isnan problem in CGXLandUnit::GetPower() 2\n");
    return sum * m_fMorale;
}

float CGXLandUnit::GetPower(CGXCountry& c, int i, int cav, int a) { return GetPower(c, i, cav, a, c.GetLandMorale()); }

// Rates troops that need not exist as a unit, from bare counts. Unlike the member version it
// applies no native modifier, and the guns are counted one by one.
float CGXLandUnit::GetPower(CGXCountry& c, int i, int cav, int a, float morale)
{
    const float sum = (c.GetInfantryFire() + c.GetInfantryShock()) * i + (c.GetCavalryFire() + c.GetCavalryShock()) * cav +
                      (c.GetArtilleryFire() + c.GetArtilleryShock()) * a;
    if (std::isnan(sum) || std::isnan(morale))
        std::fprintf(stderr, "isnan problem in CGXLandUnit::GetPower() 1\n");
    return sum * morale;
}

// ------------------------------------------------------ morale and speed

bool CGXLandUnit::AdjustMorale()
{
    CGXCountry* c = ValueCountry();
    if (!c)
        return false;
    const float target = m_bExiled ? 1.0f : c->GetLandMorale();
    const float m = m_fMorale;
    float next;
    // Morale moves by 30% of the target per call and stops exactly on it, from either side. With a
    // target of 2.0, morale 1.0 goes to 1.6 and then 2.0, and 3.0 goes to 2.4 and then 2.0. Once
    // there, the call returns false.
    if (m < target)
        next = std::min(m + 0.3f * target, target);
    else
        next = std::max(m - 0.3f * target, target);
    SetMorale(next);
    return next != m;
}

float CGXLandUnit::GetMovementAllotment() const
{
    // The slowest arm sets the pace: a single gun brings the whole army down to 1.5, and only one
    // without guns or infantry gets 3.0.
    if (Up(artillery) >= 1)
        return 1.5f;
    return Up(infantry) >= 1 ? 2.0f : 3.0f;
}

// ---------------------------------------------------------- costs, counts

int CGXLandUnit::GetBuildCost() const
{
    if (!m_pOwner)
        return 0;
    // Only full regiments are priced, because the integer division drops the rest: 1999 infantry
    // cost as much as 1000, and 19 guns as much as 10. GetWeight rounds the other way.
    return (Up(infantry) / 1000) * m_pOwner->GetInfantryBuildCost() +
           (Up(cavalry) / 1000) * m_pOwner->GetCavalryBuildCost() +
           (Up(artillery) / 10) * m_pOwner->GetArtilleryBuildCost();
}

float CGXLandUnit::GetMaintenanceCost()
{
    if (!m_pOwner)
        return 0.0f;
    const float base = static_cast<float>(Up(infantry)) * static_cast<float>(m_pOwner->GetInfantryBuildCost()) / 1000.0f +
                       static_cast<float>(Up(cavalry)) * static_cast<float>(m_pOwner->GetCavalryBuildCost()) / 1000.0f +
                       static_cast<float>(Up(artillery)) * static_cast<float>(m_pOwner->GetArtilleryBuildCost()) / 100.0f;
    // The factor is 1/48. With 10000 infantry at a build cost of 10 the base is 100, so at a
    // maintenance setting of 1.0 the army costs about 2.08, and 3.125 in war.
    float cost = base * m_pOwner->m_fLandMaintenance * 0.020833334f;
    if (m_pOwner->AmIAtWar())
        cost *= 1.5f;
    return cost;
}

CGXUnit::TroopCounts CGXLandUnit::GetTroopCounts() const
{
    return {{{kTotalInfantry, infantry}, {kTotalCavalry, cavalry}, {kTotalArtillery, artillery}}};
}

// -------------------------------------------------------------- attrition

namespace {

struct LandAttrition {
    int weight = 0;   // the armies of the province, before winter and climate
    int bonus = 0;    // the leader's
    int floor = 0;
    int supply = 0;
    int maximum = 0;
};

}  // namespace

float CGXLandUnit::GetAttritionValue(CProvince& p)
{
    const int size = GetUnitSize();
    // Size 0 must leave here, since the size is a divisor further down.
    if (size == 0 || !m_pOwner || m_pOwner->GetCountryID() == CGXCountry::kMercenaries)
        return 0.0f;
    const CGXLeader* l = GetHighestRanking();
    const bool besieged = m_pSiegeCombat && !m_bSiegeAttacker;
    // The weight is that of the province's whole unit list, so armies sharing a province raise
    // each other's attrition.
    int w = p.units ? p.units->GetWeight() : 0;
    if (p.IsWinterConditions())
        w += p.owner == m_pOwner ? 10 : 25;
    if (p.climate == 4 || p.climate == 6)
        w += 5;
    int bonus, floor;
    if (l->leaderType == GXLEADER_CONQUISTADOR) {
        bonus = 4 * l->movement;
        floor = 0;
    } else {
        bonus = 2 * l->movement;
        floor = 1;
    }
    // The result is a share of the army. Weight 20 plus 10 for winter at home is 30; a leader with
    // movement 3 takes off 6 and a supply limit of 15 leaves 9. If the maximum is 5, the answer is
    // 0.05.
    int a = w - bonus - p.GetSupplyLimit(*m_pOwner, besieged);
    a = std::min(a, p.GetMaxAttrition(*m_pOwner, besieged));
    // Any attrition at all costs a small army about ten men: at size 200 the least is 1000 / 200 =
    // 5 percent. This comes after the cap, so it can exceed the province's maximum. Above size
    // 1000 the division gives 0 and the rule has no effect.
    if (a > 0 && a < 1000 / size)
        a = 1000 / size;
    // An army with no path may lose nothing. One on the move loses at least 1 percent, unless a
    // conquistador leads it.
    if (m_path.IsEmpty())
        floor = 0;
    return static_cast<float>(std::max(a, floor)) / 100.0f;
}

float CGXLandUnit::GetAttritionValue()
{
    if (m_pFleet)
        return m_pFleet->GetAttritionValue();
    CProvince* p = GetProvince();
    return p ? GetAttritionValue(*p) : 0.0f;
}

float CGXLandUnit::GetAttritionLosses()
{
    // The value is taken before looting, so what the loot does to the province cannot change this
    // loss. Asking for the losses is not a mere query: an army out of supply plunders on the way,
    // so a call made just to show the figure would do so too.
    const float v = GetAttritionValue();
    if (!HasSupply() && CanLoot())
        Loot();
    return v > 0.0f ? v * static_cast<float>(GetUnitSize()) : 0.0f;
}

const char* CGXLandUnit::GetAttritionIRO()
{
    // The text is rebuilt on each call in the one shared buffer, so a returned pointer shows the
    // latest army asked about; copy it to keep it.
    s_attritionText[0] = '\0';
    auto add = [](const char* key, const int* value) {
        char line[256];
        if (value)
            FormatLocalised(line, sizeof line, key, {*value});
        else
            std::snprintf(line, sizeof line, "%s", TextStrings.GetString(key));
        // The limit leaves room for the terminator, so a text that grows too long is cut short
        // instead of running past the buffer.
        std::strncat(s_attritionText, line, sizeof s_attritionText - std::strlen(s_attritionText) - 1);
    };
    add("LU_ATTRITION_I0", nullptr);
    if (m_pFleet) {
        const int v = static_cast<int>(m_pFleet->GetAttritionValue());
        add("LU_ATTRITION_I1", &v);
        return s_attritionText;
    }
    CProvince* p = GetProvince();
    if (GetUnitSize() == 0 || !p || !m_pOwner)
        return s_attritionText;
    const bool besieged = m_pSiegeCombat && !m_bSiegeAttacker;
    const CGXLeader* l = GetHighestRanking();
    // This is the bare weight, without the winter and climate additions that GetAttritionValue
    // makes.
    const int w = p->units ? p->units->GetWeight() : 0;
    const int supply = p->GetSupplyLimit(*m_pOwner, besieged);
    const int bonus = (l->leaderType == GXLEADER_CONQUISTADOR ? 4 : 2) * l->movement;
    const int over = w - supply - bonus - p->GetMaxAttrition(*m_pOwner, besieged);
    if (w != 0)
        add("LU_ATTRITION_I2", &w);
    if (supply != 0)
        add("LU_ATTRITION_I3", &supply);
    if (bonus != 0)
        add("LU_ATTRITION_I4", &bonus);
    if (over > 0)
        add("LU_ATTRITION_I5", &over);
    return s_attritionText;
}

const char* CGXLandUnit::GetAttritionDRO()
{
    CProvince* p = GetProvince();
    return p ? p->GetMaxAttritionString(m_pOwner, m_pSiegeCombat && !m_bSiegeAttacker) : "";
}

bool CGXLandUnit::CanLoot() const
{
    if (m_pFleet || !m_pOwner)
        return false;
    CProvince* p = GetProvince();
    // Province 0 stands for none, and a province already looted yields nothing more.
    if (!p || p->id == 0 || !IsLandTerrain(p->terrain) || p->looted)
        return false;
    if (!p->city || p->city->isColony())
        return false;
    // A country may plunder its own land or an enemy's. Unowned land is refused.
    return p->owner == m_pOwner || (p->owner && m_pOwner->IsEnemy(p->owner->GetCountryID()));
}

// Checks only that there is a province and an owner; GetAttritionLosses asks CanLoot first, and
// any other caller has to do the same.
void CGXLandUnit::Loot()
{
    CProvince* p = GetProvince();
    if (!p || !m_pOwner)
        return;
    auto* money = new CGXMoneyEvent(_CGXEVT_GAINMONEY_, m_pOwner->GetID());
    // The gain is twice the province's income, so 12 brings 24. It is fixed when the event is
    // filled, before the loot event goes out.
    money->GetData()->amount = 2.0f * static_cast<float>(p->income);
    money->GetData()->reason = 0;
    ProcessGlobalEvent(money);
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_LOOT_PROVINCE_, p->GetID()));
    // An army plundering its own country's province leaves the manufactory alone.
    if (p->owner != m_pOwner && p->GetManufacturyType() != 0)
        CGXServer::TryToDestroyFacility(p->id, 5);
}

// ---------------------------------------------------------------- retreat

bool CGXLandUnit::CanRetreatTo(int id, CRandomGenerator& rand)
{
    if (id == 0 || !m_pOwner)
        return false;
    const CGXCountryID me = m_pOwner->GetCountryID();
    if (me == CGXCountry::kNatives || me == CGXCountry::kRebels)
        return false;
    CProvince* here = GetProvince();
    if (!here || !here->IsAdjacent(id) || !CProvince::IsValidSlot(id))
        return false;
    CProvince& p = *CProvince::GetProvince(id);
    // A province of area 148 can be entered only if the units there are able to take this army
    // aboard.
    if (p.area == 148 && !(p.units && p.units->CanLoadArmy(*this)))
        return false;
    if (!p.discoveredBy[me])
        return false;
    // The leader may win a freer choice: with movement 4, a remainder of 0 to 3 leaves access as
    // the only condition. The number is drawn only after the refusals above, so how far the
    // generator advances depends on them.
    const int r = rand.Next() % 10;
    if (r < GetHighestRanking()->movement)
        return HaveAccess(p);
    if (!HaveAccess(p))
        return false;
    if (!p.owner || !p.controller)
        return true;
    const CGXCountryID o = p.owner->GetCountryID();
    // Without that luck a neutral owner's province is closed. A friend's or an enemy's is open if
    // a friend controls it, or if it has a fortress that a friend is besieging.
    if (!m_pOwner->IsFriend(o) && !m_pOwner->IsEnemy(o))
        return false;
    if (m_pOwner->IsFriend(p.controller->GetCountryID()))
        return true;
    if (p.GetFortressLevel() < 1)
        return false;
    CGXCountry* besieger = p.GetSiegeLeader();
    return besieger && m_pOwner->IsFriend(besieger->GetCountryID());
}

// Scores each neighbour and returns the best, or 0 when there is none or on a client. It draws no
// random numbers and does not go through CanRetreatTo.
int CGXLandUnit::GetRetreatProvinceID()
{
    if (!CGXGame::IsHost() || !m_pOwner)
        return 0;
    const CGXCountryID me = m_pOwner->GetCountryID();
    if (me == CGXCountry::kNatives || me == CGXCountry::kRebels)
        return 0;
    CProvince* here = GetProvince();
    if (!here)
        return 0;
    int best = 0;
    float bestScore = 0.0f;
    for (int i = 0; i < here->neighborCount; ++i) {
        const int id = here->neighbors[i].id;
        if (!CProvince::IsValidSlot(id) || id == 0)
            continue;
        CProvince& p = *CProvince::GetProvince(id);
        float score;
        if (IsLandTerrain(p.terrain) && p.discoveredBy[me] && HaveAccess(p)) {
            float s;
            // Land free of natives and enemies starts at 100, otherwise at one over their number
            // or strength. A quiet home province scores 100 + 16 = 116, while unowned land with 50
            // natives scores 0.02 + 4 = 4.02. A sea with room scores 50, so it loses to quiet land
            // but beats land with natives.
            if (p.natives >= 1) {
                s = 1.0f / static_cast<float>(p.natives);
            } else {
                float fire = 0.0f, shock = 0.0f;
                CGXLeader* enemy = p.units ? p.units->GetEnemyPower(*m_pOwner, fire, shock) : nullptr;
                s = enemy ? 1.0f / (fire + shock) : 100.0f;
            }
            CGXCountry* o = p.owner;
            CGXCountry* c = p.controller;
            // The first match wins, so the order matters: an own province held by a war ally gets
            // 10, and the 8 further down is left for one held by somebody else.
            int bonus;
            if (!o)
                bonus = 4;
            else if (o == m_pOwner && c == m_pOwner)
                bonus = 16;
            else if (c && m_pOwner->HasWarpact(o->GetCountryID()) && m_pOwner->HasWarpact(c->GetCountryID()))
                bonus = 14;
            else if (c == m_pOwner)
                bonus = 12;
            else if (c && m_pOwner->HasWarpact(c->GetCountryID()))
                bonus = 10;
            else if (o == m_pOwner)
                bonus = 8;
            else if (m_pOwner->HasWarpact(o->GetCountryID()))
                bonus = 6;
            else
                bonus = 2;
            score = s + static_cast<float>(bonus);
            // Written as a negation so that a score that is not a number is dropped too.
            if (!(score > 0.1f))
                continue;
        } else if (p.terrain == 5 && CanLoadTo(p)) {
            score = 50.0f;
        } else {
            continue;
        }
        // Province 0 was skipped above, so best == 0 can mean that nothing is chosen yet. On equal
        // scores the earlier neighbour stays.
        if (best == 0 || score > bestScore) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

// --------------------------------------------------------------- boarding

bool CGXLandUnit::CanLoadTo(CProvince& sea)
{
    CProvince* here = GetProvince();
    if (sea.terrain != 5 || !here || !here->IsAdjacent(sea.id) || !m_pOwner)
        return false;
    const int free = sea.units ? sea.units->GetAvailableTPC(*m_pOwner) : 0;
    const int w = GetWeight();
    // Weight already bound for these ships counts as taken. With 10 free and 6 promised, an army
    // of weight 4 still fits and one of 5 does not.
    const int promised = sea.units ? sea.units->GetLoadingWeight(*m_pOwner, sea) : 0;
    return w <= free && w + promised <= free;
}

// One call covers three moves. Without a fleet the army is placed on land, and a valid sea
// province is silently refused. With a fleet it boards if it still has a location, and lands if
// its location is 0.
void CGXLandUnit::SetInProvince(int province, CGXNavalUnit* fleet)
{
    if (!fleet) {
        if (province != 0 && CProvince::IsValidSlot(province) && !IsLandTerrain(CProvince::GetProvince(province)->terrain))
            return;
        CGXUnit::SetInProvince(province);
        SetCorrectSprite();
        return;
    }
    CProvince* target = CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    const char* where = target ? target->GetName() : "";
    const CGXCountryID me = m_pOwner ? m_pOwner->GetCountryID() : 0;
    if (location != 0) {
        fleet->LoadArmy(*this);
        if (CGXGame::IsHost())
            CGXNotices::NotifyArmyBoarded(*this);
        if (m_pOwner && m_pOwner->IsLocal())
            gMessageHandler.ShowMessage(static_cast<MessageType>(155), me, "", GetName(), where, province);
        return;
    }
    // The army leaves the ship before it is placed: while m_pFleet is set, GetProvinceUnitList
    // answers with the fleet's list and not the province's.
    fleet->UnloadArmy(*this);
    if (m_pOwner && m_pOwner->IsLocal())
        gMessageHandler.ShowMessage(static_cast<MessageType>(156), me, "", GetName(), where, province);
    CGXUnit::SetInProvince(province);
    SetCorrectSprite();
}

// -------------------------------------------------------------- discovery

bool CGXLandUnit::DiscoveryCheck(int id, CRandomGenerator& rand)
{
    const CGXLeader* k = GetHighestMovement(GXLEADER_CONQUISTADOR);
    if (!k)
        return false;
    // Only a conquistador with movement above 0 can discover anything; without one no random
    // number is drawn.
    const int base = 10 * k->movement;
    if (base == 0)
        return false;
    // Movement 3 gives 30, and a draw of 45 makes 75. A coast or river crossing raises that to 95,
    // and terrain 3 brings it back to 75. The clamp keeps the value within 0 to 99 before the
    // lookup.
    int chance = base + rand.Next() % 101;
    if (CProvince::IsValidSlot(id)) {
        const CProvince& p = *CProvince::GetProvince(id);
        if (p.coastal || p.riverCrossing)
            chance += 20;
        if (p.terrain == 3)
            chance -= 20;
    }
    chance = std::clamp(chance, 0, 99);
    return CGXCoS::Get(chance, rand) >= 2;
}

// --------------------------------------------------------------- hand-over

void CGXLandUnit::DistributeTroops(int n)
{
    CProvince* p = GetProvince();
    // Troops are not handed over while the province has a battle.
    if (!p || p->HasCombat() || !p->units || !m_pOwner)
        return;
    HandOutTroops(*p->units, n, {_CGXEVT_TRANSFER_INFANTRY_, _CGXEVT_TRANSFER_CAVALRY_, _CGXEVT_TRANSFER_ARTILLERY_});
}

// ----------------------------------------------------------------- drawing

void CGXLandUnit::SetTechSpriteLevel()
{
    if (m_pOwner)
        sprite->SetLevel(m_pOwner->GetLandSpriteLevel());
    SetCorrectSprite();
}

void CGXLandUnit::SetCorrectSprite()
{
    if (!m_pOwner)
        return;
    if (m_pOwner->GetCountryID() == CGXCountry::kNatives) {
        int n;
        // Natives take their look from the native type of the province they stand in, not from
        // their country.
        switch (CGXNativeServer::GetNativeType(location)) {
        case 0: case 1: n = 65; break;
        case 2: n = 44; break;
        case 4: case 9: n = 335; break;
        case 5: case 8: n = 64; break;
        case 6: case 7: n = 62; break;
        default: n = 76; break;
        }
        sprite->SetNationality(n);
    } else {
        sprite->SetNationality(m_pOwner->GetUnitNationality());
    }
    // If the sprite wanted exists, the work is done. Otherwise the nationality falls back by
    // religion, 12 for 0 to 4 and 335 for 5 and 6, and if that is still not enough the level drops
    // to 1. Other religions keep their nationality and try only the level.
    if (sprite->GetDesired())
        return;
    const int religion = static_cast<int>(m_pOwner->GetReligion());
    const int fallback = religion >= 0 && religion <= 4 ? 12 : (religion == 5 || religion == 6 ? 335 : -1);
    if (fallback >= 0 && sprite->GetDescriptor().nationality != fallback)
        sprite->SetNationality(fallback);
    if (!sprite->GetDesired() && sprite->GetDescriptor().level != 1)
        sprite->SetLevel(1);
}

void CGXLandUnit::RefreshStatusBar()
{
    if (!m_pStatusBar)
        return;
    // The bar is full at size 50000: 25000 fills half, and anything larger stays at 100.
    const int fill = std::min(100, GetUnitSize() * 100 / 50000);
    CGXCountry* c = ValueCountry();
    const float max = c ? c->GetLandMorale() : 0.0f;
    // The colour shows morale against the most the country allows; with no country or a maximum of
    // 0 the ratio is taken as 0 instead of dividing.
    m_pStatusBar->ReDraw(fill, static_cast<StatusBarColor>(GetMoraleColor(max != 0.0f ? m_fMorale / max : 0.0f)));
}
