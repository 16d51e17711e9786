#include "ai/ExplorePlans.h"

#include "ai/King.h"
#include "world/Cheats.h"
#include "foundation/Random.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/Path.h"
#include "ai/ComputerPlayer.h"
#include "nations/Preferences.h"
#include "world/Province.h"

namespace {

constexpr int kEurope = 2;

CProvince* Prov(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

float ModifyToPosition(const CGXCountry& country, float value, CProvince& p)
{
    return country.m_pAIPrefs ? country.m_pAIPrefs->ModifyToPosition(value, p) : value;
}

bool IsColonising(CAIPlan& plan) { return plan.GetKing().GetMode() == AI_KING_COLONISE; }

// Whether the map has a way by sea between the two at all, whoever sails
// it: from sea to sea and between a coast and its port's sea, past enemies
// and through seas nobody has found.
bool SeaWay(CProvince& from, CProvince& to)
{
    CGXNavalPath path;
    return path.Find(nullptr, from, to);
}

}  // namespace

bool ExploreTargetUnreachable(CGXCountry& country, CProvince& target)
{
    const int ships = country.m_anTotalUnits[kTotalWarships] +
                      country.m_anTotalUnits[kTotalTransports];
    if (ships >= 1)
        return false;
    CProvince* capital = country.GetCapitalProvince();
    return capital && capital->continent != target.continent;
}

int CAIExplorePlan::Create(CAIAgent& parent, int province)
{
    m_nTarget = province;
    return CAIPlan::Create(parent);
}

// ------------------------------------------------------------ sea zones

CAIExploreSeaZonePlan::~CAIExploreSeaZonePlan() = default;

void CAIExploreSeaZonePlan::Evaluate(CProvince& sea)
{
    CAIPlan::Evaluate();
    CGXCountry& country = GetCountry();
    const CGXCountryID self = country.GetCountryID();
    // One walk of the neighbours both counts the undiscovered ones and sums
    // their worth, in the order and from the start the sum always had; a
    // zone with none of them is worth nothing, whatever the sum.
    int undiscovered = 0;
    float v = country.IsDiscovered(sea.id) ? 0.0f : 20.0f;
    for (int i = 0; i < sea.neighborCount; ++i) {
        const int id = sea.neighbors[i].id;
        if (country.IsDiscovered(id))
            continue;
        ++undiscovered;
        CProvince* n = Prov(id);
        if (!n)
            continue;
        int w = n->income;
        if (n->owner && n->owner != &country)
            w *= 2;
        w -= n->wilderness / 5;
        if (w < 1)
            w = 1;
        v += ModifyToPosition(country, static_cast<float>(w), *n);
    }
    if (undiscovered == 0) {
        v = 0.0f;
    } else {
        v += static_cast<float>(undiscovered);
        CProvince* capital = country.GetCapitalProvince();
        const float d = capital ? CGXCountry::GetDistance(capital->id, sea.id) : 0.0f;
        if (d >= 1.0f)
            v /= d;
        v *= 40.0f;
        if (!CGXCheats::_isFantasy && capital && capital->continent == kEurope) {
            const int region = sea.region;
            if ((region >= 26 && region <= 29) || (region >= 53 && region <= 59)) {
                // the Pacific and the Far East: nothing
            } else if (region >= 48 && region <= 52) {
                if (self == 5)
                    v += 10.0f;
            } else {
                v += 100.0f;
            }
        }
    }
    m_fPriority = v + (IsColonising(*this) ? 25.0f : 1.0f);
}

void CAIExploreSeaZonePlan::Start()
{
    CAIPlan::Start();
    if (CProvince* target = Prov(m_nTarget))
        GetKing().RequestFleet(*this, 1.0f, 0, *target, GXLEADER_EXPLORER);
}

bool CAIExploreSeaZonePlan::AssignFleet(CGXNavalUnit& fleet)
{
    CProvince* target = Prov(m_nTarget);
    if (target && m_fleets.IsEmpty() && GetSubAgents().IsEmpty() && AcceptAndMove(fleet, *target, 0)) {
        if (fleet.GetLocation() == m_nTarget)
            Finish();
        return true;
    }
    RejectUnit(fleet);
    // The plan has no tick of its own and would wait for ever for a fleet
    // that the king no longer offers it. When the map itself has no way by
    // sea from the fleet to the target (a sea behind another continent),
    // the plan looks again tomorrow, once the king has offered it every
    // fleet of this serving, and gives up then if none sails for it; the
    // minister goes on to its next target at once instead of at its own
    // next tick weeks later. A refusal for the moment only (enemies on the
    // way, a strait closed, seas not yet open to the fleet) says nothing
    // for sure of the target: the plan waits for the minister's tick.
    CProvince* from = fleet.GetProvince();
    if (m_fleets.IsEmpty() && GetSubAgents().IsEmpty() && !m_bGiveUpDue && target && from &&
        !SeaWay(*from, *target)) {
        m_bGiveUpDue = true;
        Tick(1, 0);
    }
    return false;
}

bool CAIExploreSeaZonePlan::IsRefusedWithoutFleet()
{
    return m_fleets.IsEmpty() && GetSubAgents().IsEmpty() && !GetRootPlan().GetRejectionList().IsEmpty();
}

void CAIExploreSeaZonePlan::GiveUpRefused()
{
    m_bGaveUpRefused = true;
    Cancel();
}

void CAIExploreSeaZonePlan::NotifyTick(int)
{
    m_bGiveUpDue = false;
    if (IsActive() && IsRefusedWithoutFleet())
        GiveUpRefused();
}

void CAIExploreSeaZonePlan::DetachFleet(CGXNavalUnit& fleet) { m_fleets.Remove(&fleet); }

void CAIExploreSeaZonePlan::NotifyFleetMoved(CGXNavalUnit& fleet)
{
    if (!IsActive())
        return;
    if (fleet.GetLocation() == m_nTarget)
        Finish();
    else if (!fleet.HasPath())
        Cancel();
}

void CAIExploreSeaZonePlan::NotifyFleetStopped(CGXNavalUnit&)
{
    if (IsActive())
        Cancel();
}

// ------------------------------------------------------- land provinces

CAIExploreProvincePlan::~CAIExploreProvincePlan() = default;

void CAIExploreProvincePlan::Evaluate(CProvince& province)
{
    CAIPlan::Evaluate();
    CGXCountry& country = GetCountry();
    if (ExploreTargetUnreachable(country, province)) {
        m_fPriority = -1.0f;
        return;
    }
    const float bonus = IsColonising(*this) ? 25.0f : 1.0f;
    if (!CGXCheats::_isFantasy) {
        float v = ModifyToPosition(country, 1.0f, province);
        if (v < 1.0f)
            v = 1.0f;
        m_fPriority = v + bonus;
        return;
    }
    CProvince* capital = country.GetCapitalProvince();
    const float d = capital ? CGXCountry::GetDistance(capital->id, province.id) : 0.0f;
    const float f = d >= 1.0f ? 100.0f / d : 100.0f;
    m_fPriority = f + bonus;
}

void CAIExploreProvincePlan::Start()
{
    CGXCountry& country = GetCountry();
    CProvince* target = Prov(m_nTarget);
    CProvince* gather = country.GetCapitalProvince();
    if (target) {
        for (int i = 0; i < target->neighborCount; ++i) {
            CProvince* n = Prov(target->neighbors[i].id);
            if (n && country.IsDiscovered(n->id) && n->terrain <= kTerrainMarsh)
                gather = n;
        }
    }
    if (!gather)
        gather = target;
    CAIPlan::Start();
    if (gather)
        GetKing().RequestArmy(*this, 4000.0f, 1.0f, 1.0f, *gather, GXLEADER_CONQUISTADOR);
    Tick(GameRand() % 30 + 30, 0);
}

bool CAIExploreProvincePlan::AssignArmy(CGXLandUnit& army)
{
    m_nAssigned = 1;
    CProvince* target = Prov(m_nTarget);
    if (target) {
        CGXLandPath path;
        if (AcceptAndMove(static_cast<CGXUnit&>(army), *target, path, 0))
            return true;
        if (AcceptAndTransport(army, *target))
            return true;
    }
    RejectUnit(army);
    return false;
}

void CAIExploreProvincePlan::DetachArmy(CGXLandUnit& army) { m_armies.Remove(&army); }

void CAIExploreProvincePlan::NotifyArmyMoved(CGXLandUnit& army)
{
    if (!IsActive())
        return;
    if (army.GetLocation() == m_nTarget)
        UnitInPlace(army);
    else if (!army.HasPath())
        Finish();
}

void CAIExploreProvincePlan::NotifyArmyStopped(CGXLandUnit&)
{
    if (IsActive())
        Finish();
}

void CAIExploreProvincePlan::UnitInPlace(CGXLandUnit&)
{
    if (IsActive())
        Finish();
}

void CAIExploreProvincePlan::NotifyTick(int)
{
    Tick(GameRand() % 30 + 30, 0);
    if (!GetRootPlan().GetRejectionList().IsEmpty()) {
        Cancel();
        return;
    }
    if (GetCountry().IsDiscovered(m_nTarget)) {
        Cancel();
        return;
    }
    if (m_nAssigned && m_armies.IsEmpty() && GetSubAgents().IsEmpty())
        Cancel();
}
