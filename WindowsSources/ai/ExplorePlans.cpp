#include "ai/ExplorePlans.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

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
    EvaluateAbove(sea, -std::numeric_limits<float>::infinity(), -1);
}

int CAIExploreSeaZonePlan::MostNeighbourWorth()
{
    // Past 2^24 no bound is taken at all; the clamp keeps the sums in range.
    constexpr int64_t kBeyond = int64_t{1} << 24;
    int64_t most = 1;
    if (!CGameMapProvince::Province)
        return 1;
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        const int64_t income = p.income;
        most = std::max(most, std::max(income, 2 * income) - p.wilderness / 5);
    }
    return static_cast<int>(std::min(most, kBeyond));
}

// A zone's value is its worth sum, plus the count of its undiscovered
// neighbours, divided by the distance from the capital, times 40, plus the
// region's bonus and the king's mode. Every neighbour's worth is a whole
// number w of at least 1 to which the personality adds 50, 25 and 10 at
// most, so the sum is never more than the zone's own 20 plus w + 85 for each
// undiscovered neighbour. Sums of whole numbers below 2^24 are exact in
// float, so the real sum plus the count is a whole number no greater than
// that bound taken as float; the steps after it (divide by the same
// distance, times 40, plus the same bonuses) round to nearest, and rounding
// never reverses an order, so the same steps on the bound give a value no
// less than the zone's own. A bound no higher than the best so far proves
// the zone cannot win (the first best wins, so a tie loses as well) without
// asking the personality about each neighbour. Before the neighbours are
// even walked, no neighbour is worth more than the most any province could
// be worth (w + 85 and the one it adds to the count), so the zone's own 20
// plus that for every neighbour, through the same steps, bounds the value
// too and passes by most zones far from the best without the walk.
bool CAIExploreSeaZonePlan::EvaluateAbove(CProvince& sea, float best, int mostWorth)
{
    CAIPlan::Evaluate();
    CGXCountry& country = GetCountry();
    const CGXCountryID self = country.GetCountryID();
    CProvince* capital = country.GetCapitalProvince();
    const float d = capital ? CGXCountry::GetDistance(capital->id, sea.id) : 0.0f;
    float bonus = 0.0f;
    if (!CGXCheats::_isFantasy && capital && capital->continent == kEurope) {
        const int region = sea.region;
        if ((region >= 26 && region <= 29) || (region >= 53 && region <= 59)) {
            // the Pacific and the Far East: nothing
        } else if (region >= 48 && region <= 52) {
            if (self == 5)
                bonus = 10.0f;
        } else {
            bonus = 100.0f;
        }
    }
    const float mode = IsColonising(*this) ? 25.0f : 1.0f;
    const auto scale = [&](float v) {
        if (d >= 1.0f)
            v /= d;
        v *= 40.0f;
        if (bonus != 0.0f)
            v += bonus;
        return v + mode;
    };
    // An undiscovered neighbour's worth: its income, doubled when another
    // country holds it, less a fifth of its wilderness, at least 1.
    const auto worthOf = [&country](const CProvince& n) {
        int w = n.income;
        if (n.owner && n.owner != &country)
            w *= 2;
        w -= n.wilderness / 5;
        return w < 1 ? 1 : w;
    };
    struct Worth {
        CProvince* province;
        int w;
    };
    // The worths of this many neighbours are kept for the sum; a zone with
    // more is summed with a second walk.
    constexpr int kKept = 32;
    constexpr int64_t kMostBonus = 50 + 25 + 10;
    constexpr int64_t kExactInFloat = int64_t{1} << 24;
    std::array<Worth, kKept> kept;
    int undiscovered = 0;
    int counted = 0;
    const bool seaKnown = country.IsDiscovered(sea.id);
    int64_t most = seaKnown ? 0 : 20;
    if (mostWorth >= 1) {
        const int64_t loose = most + int64_t{sea.neighborCount} * (mostWorth + kMostBonus + 1);
        if (loose < kExactInFloat && scale(static_cast<float>(loose)) <= best)
            return false;
    }
    for (int i = 0; i < sea.neighborCount; ++i) {
        const int id = sea.neighbors[i].id;
        if (country.IsDiscovered(id))
            continue;
        ++undiscovered;
        CProvince* n = Prov(id);
        if (!n)
            continue;
        const int w = worthOf(*n);
        if (counted < kKept)
            kept[counted] = {n, w};
        ++counted;
        most += w + kMostBonus;
    }
    // A zone with no undiscovered neighbour is worth nothing, whatever the
    // sum.
    if (undiscovered == 0) {
        m_fPriority = 0.0f + mode;
        return true;
    }
    most += undiscovered;
    if (most < kExactInFloat && scale(static_cast<float>(most)) <= best)
        return false;
    // The sum in the order and from the start it always had.
    float v = seaKnown ? 0.0f : 20.0f;
    if (counted <= kKept) {
        for (int k = 0; k < counted; ++k)
            v += ModifyToPosition(country, static_cast<float>(kept[k].w), *kept[k].province);
    } else {
        for (int i = 0; i < sea.neighborCount; ++i) {
            const int id = sea.neighbors[i].id;
            CProvince* n = country.IsDiscovered(id) ? nullptr : Prov(id);
            if (!n)
                continue;
            v += ModifyToPosition(country, static_cast<float>(worthOf(*n)), *n);
        }
    }
    v += static_cast<float>(undiscovered);
    m_fPriority = scale(v);
    return true;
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
