/*
 * Rates a sea zone by the ports that border it and turns the result into a plan priority. Both
 * plans walk the neighbours with ForEachPort. The blockade counts ports held by enemies, the
 * break-blockade counts ports under our own control. Evaluate refuses a zone with -1 when it is no
 * coastal sea or its value is under 0.1, and otherwise adds a fixed bonus. The blockade also sizes
 * its fleet from the same ports, and its HasWon repeats the 0.1 test, so a running plan ends on
 * the condition that would refuse it at the start.
 */
#include "ai/BlockadePlans.h"

#include "ai/King.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "world/Divisions.h"
#include "world/Fortress.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

bool IsCoastalSeaZone(const CProvince& zone)
{
    return zone.terrain == kTerrainSea && zone.area == CGXAreaDB::kAreaSea && zone.shoreSea != 0;
}

namespace {

// The neighbours of the zone that have a port, each once, in list order.
template <class Visit>
void ForEachPort(const CProvince& zone, Visit visit)
{
    // A zone without a neighbour array has no ports, and slot 0 is skipped like an invalid one, so
    // visit is handed real slots only.
    for (int i = 0; i < zone.neighborCount && zone.neighbors; ++i) {
        const int id = zone.neighbors[i].id;
        if (!CProvince::IsValidSlot(id) || id == 0)
            continue;
        CProvince& n = *CProvince::GetProvince(id);
        if (n.port)
            visit(n);
    }
}

// Goes by who controls the province, not who owns it. One without a controller, or under our own
// control, is never enemy-held.
bool IsEnemyHeld(CGXCountry& us, const CProvince& p)
{
    return p.controller && p.controller != &us && us.IsEnemy(p.controller->GetCountryID());
}

}  // namespace

// ---------------------------------------------------------------- blockade

CAIMilitaryPlan* CAIBlockadePlan::Construct(CAIKing& king) { return new CAIBlockadePlan(king); }

// A port with income 12, 3 hostile ships and a siege gives 12 + 3 + 30 = 45, or 33 while the
// technology is lacking.
float CAIBlockadePlan::CalcBlockadeValue(CProvince& zone)
{
    CGXCountry& us = GetCountry();
    const bool mayBlockade = us.m_pTechnology && us.m_pTechnology->MayBlockade();
    float value = 0.0f;
    ForEachPort(zone, [&](CProvince& n) {
        if (!IsEnemyHeld(us, n))
            return;
        if (mayBlockade)
            value += n.GetYearlyIncome();
        value += static_cast<float>(n.port->ships.GetEnemyUnitSize(us));
        if (n.UnderSiege())
            value += 30.0f;
    });
    return value;
}

bool CAIBlockadePlan::IsBlockadeValueBelow(CProvince& zone, float limit)
{
    // Every term of the value is at least 0 (an income, a count of ships, a
    // siege's 30) and a float sum never falls by adding one: once a part of
    // the sum, or one term, reaches the limit, the whole value does. A port's
    // ships and siege are looked at before its income, which costs most.
    CGXCountry& us = GetCountry();
    const bool mayBlockade = us.m_pTechnology && us.m_pTechnology->MayBlockade();
    float value = 0.0f;
    bool reached = false;
    ForEachPort(zone, [&](CProvince& n) {
        if (reached || !IsEnemyHeld(us, n))
            return;
        const float ships = static_cast<float>(n.port->ships.GetEnemyUnitSize(us));
        // The siege alone settles it because its 30 is at least any permitted limit. A higher
        // limit would make this shortcut wrong.
        if (ships >= limit || n.UnderSiege()) {
            reached = true;
            return;
        }
        if (mayBlockade)
            value += n.GetYearlyIncome();
        value += ships;
        reached = value >= limit;
    });
    // The second test matters when no port was counted: with a limit of 0 the value 0 is not below
    // it.
    return !reached && value < limit;
}

void CAIBlockadePlan::Evaluate(CProvince& zone, CGXOwnerArea* area)
{
    CAIMilitaryPlan::Evaluate(zone, area);
    if (!IsCoastalSeaZone(zone)) {
        m_fPriority = -1.0f;
        return;
    }
    const float value = CalcBlockadeValue(zone);
    m_fPriority = value < 0.1f ? -1.0f : value + 15.0f;
}

// With warship fire 1 and shock 0.5 the base is 15; an enemy port holding ships of power 20 adds
// 16, which makes 31.
float CAIBlockadePlan::CalcWantedPower()
{
    CGXCountry& us = GetCountry();
    float wanted = 10.0f * (us.GetWarshipFire() + us.GetWarshipShock());
    if (m_pProvince)
        ForEachPort(*m_pProvince, [&](CProvince& n) {
            if (IsEnemyHeld(us, n))
                wanted += 0.8f * n.port->ships.GetPower();
        });
    m_fBlockadeWantedPower = wanted;
    return wanted;
}

bool CAIBlockadePlan::HasWon()
{
    // One fleet at the loss limit ends the plan for all of its fleets.
    if (CGXFleetList* fleets = GetFleetList())
        for (CGXUnit* u : *fleets)
            if (u && u->GetAttritionLosses() >= 0.8f)
                return true;
    return !m_pProvince || IsBlockadeValueBelow(*m_pProvince, 0.1f);
}

// ---------------------------------------------------------- break blockade

CAIMilitaryPlan* CAIBreakBlockadePlan::Construct(CAIKing& king) { return new CAIBreakBlockadePlan(king); }

// Unlike the blockade's value, the income here counts without asking for the blockade technology.
float CAIBreakBlockadePlan::CalcBlockadeValue(CProvince& zone)
{
    CGXCountry& us = GetCountry();
    float value = 0.0f;
    ForEachPort(zone, [&](CProvince& n) {
        if (n.controller != &us)
            return;
        value += n.GetYearlyIncome();
        value += static_cast<float>(n.port->ships.GetMyUnitSize(us));
    });
    return value;
}

void CAIBreakBlockadePlan::Evaluate(CProvince& zone, CGXOwnerArea* area)
{
    CAIMilitaryPlan::Evaluate(zone, area);
    if (!IsCoastalSeaZone(zone)) {
        m_fPriority = -1.0f;
        return;
    }
    const float value = CalcBlockadeValue(zone);
    m_fPriority = value < 0.1f ? -1.0f : value + 25.0f;
}
