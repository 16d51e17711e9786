/*
 * Runs a computer country's attack on one target province, on land or at sea, from the first
 * request for units to victory or cancellation. The shared base compares the power it wants with
 * the power it has, keeps a request open for the gap, and moves between mode 0, where units
 * collect at a gather province, and mode 1, where they go for the target. Ticks drive it, and unit
 * moves, combats, battle results and peace step in between, with HasWon deciding whether the plan
 * may end. Both power totals are stored in members, so they must be recalculated before
 * UpdateRequest or the mode check can see a change. The land plan adds sieges and assaults, and
 * the naval plan gathers at an admiral's base.
 */
#include "ai/AttackPlans.h"

#include <vector>

#include "ai/Generals.h"
#include "ai/King.h"
#include "ai/Ministers.h"
#include "ai/Requests.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/SiegeCombat.h"
#include "ai/ComputerPlayer.h"
#include "nations/Preferences.h"
#include "nations/UnitForces.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

constexpr CGXCountryID kRebels = 339;
constexpr int kSeaArea = 148;

// The units of a list as they stand now: orders and hand-overs below take
// units out of the list being walked.
std::vector<CGXUnit*> Snapshot(CGXUnitList& list)
{
    // Null entries are dropped here, which is why the loops over a snapshot use its pointers
    // without a test.
    std::vector<CGXUnit*> units;
    units.reserve(static_cast<size_t>(list.GetSize()));
    for (CGXUnit* u : list)
        if (u)
            units.push_back(u);
    return units;
}

// a / b for two morale values; a morale of 0 or less on our side (nothing
// the rules give) counts as equal morale, so no infinity reaches a request.
float MoraleRatio(float theirs, float ours) { return ours > 0.0f ? theirs / ours : 1.0f; }

float Distance(const CProvince& a, const CProvince& b) { return CGXCountry::GetDistance(a.id, b.id); }

// A personality weight, 1.0 without a personality and never below 0.001.
float Weight(float value) { return value < 0.001f ? 0.001f : value; }

// The combat a unit fights in: its battle, else its siege.
CGXCombat* CombatOf(CGXUnit& u) { return u.GetBattle() ? u.GetBattle() : u.GetSiegeCombat(); }

// Null for a province without a city. IsAssaulting and Assault use the result untested only
// because IsSieging has already shown that the siege exists.
CGXCombat* SiegeOf(CProvince& p) { return p.city ? p.city->siegeCombat : nullptr; }

// (fire skill x F + shock skill x S) / 10 x the land morale of the leader's
// country: what an assault or a relief army is worth.
float LeaderValue(CGXLeader& l, float fire, float shock, float fallbackMorale)
{
    // A leader without a country is counted at the caller's own morale. With fire skill 4, shock
    // skill 3, F 1000, S 2000 and morale 2.5 the value is (4000 + 6000) / 10 x 2.5 = 2500.
    const float morale = l.GetCountry() ? l.GetCountry()->GetLandMorale() : fallbackMorale;
    return (static_cast<float>(l.GetFire()) * fire + static_cast<float>(l.GetShock()) * shock) / 10.0f * morale;
}

}  // namespace

// ===================================================================== base

void CAIAttackPlan::Start()
{
    CAIMilitaryPlan::Start();
    Subscribe(AI_NOTIFY_PEACE, IsPlan());
    Subscribe(AI_NOTIFY_BATTLE_RESULT, IsPlan());
    // Both totals come before the request, which is made for the difference between them.
    CalcWantedPower();
    CalcMyPower();
    UpdateRequest();
    m_nMode = 0;
    m_pGatherProvince = CalcGatherProvince(nullptr);
    Tick(1, 0);
}

void CAIAttackPlan::Cleanup()
{
    Unsubscribe(AI_NOTIFY_BATTLE_RESULT);
    Unsubscribe(AI_NOTIFY_PEACE);
    CAIMilitaryPlan::Cleanup();
}

// Enemy fire and shock at the target, scaled by how their morale compares with ours: 300 + 200 at
// morale 3 against our 2 counts as 750. Without an enemy leader the answer is 0, and a leader
// without a country is taken to have our morale.
float CAIAttackPlan::CalcEnemyPower()
{
    if (!m_pProvince)
        return 0.0f;
    float fire = 0.0f, shock = 0.0f;
    CGXLeader* leader = GetEnemyPower(*m_pProvince, fire, shock);
    if (!leader)
        return 0.0f;
    CGXCountry& we = GetCountry();
    const float theirs = leader->GetCountry() ? GetNationalMorale(*leader->GetCountry()) : GetNationalMorale(we);
    return (fire + shock) * MoraleRatio(theirs, GetNationalMorale(we));
}

// Works out the power to ask for in steps: enemy strength, a minimum for a target in foreign
// hands, morale, terrain, a margin of one half, and last a cap on land. The result is stored as
// well as returned, so a plan without a target also resets the stored value to 0.
float CAIAttackPlan::CalcWantedPower()
{
    if (!m_pProvince)
        return m_fWantedPower = 0.0f;
    CProvince& target = *m_pProvince;
    CGXCountry& we = GetCountry();
    float fire = 0.0f, shock = 0.0f, adjFire = 0.0f, adjShock = 0.0f;
    CGXLeader* leader = GetEnemyPower(target, fire, shock);
    CGXLeader* adjLeader = GetEnemyAdjacentPower(target, adjFire, adjShock);
    const float ourMorale = GetNationalMorale(we);
    if (target.controller && target.controller != &we) {
        const int k = target.GetFortressLevel();
        if (k >= 1) {
            // A force sized by the fortress level sets a minimum: level 2 gives 8000 infantry,
            // 3000 cavalry and 10 artillery. Fire and shock are raised separately, and the minimum
            // replaces a smaller enemy value instead of adding to it.
            const float inf = 3000.0f * k + 2000.0f, cav = 1000.0f * k + 1000.0f, art = 5.0f * k;
            const float gf = (inf * we.GetInfantryFire() + cav * we.GetCavalryFire() + art * we.GetArtilleryFire()) *
                             ourMorale;
            const float gs =
                (inf * we.GetInfantryShock() + cav * we.GetCavalryShock() + art * we.GetArtilleryShock()) * ourMorale;
            fire = fire > gf ? fire : gf;
            shock = shock > gs ? shock : gs;
        } else if (shock < 500.0f) {
            // Without this an undefended province with no fortress would want no power and no unit
            // would be requested. An empty mountain target with no enemies next to it gives 500 x
            // 2.0 x 1.5 = 1500 before the cap.
            shock = 500.0f;
        }
    }
    // Enemies in the neighbouring provinces count for a quarter, as they may join the fight but
    // are not in it yet.
    const float base = fire + shock + 0.25f * (adjFire + adjShock);
    float w = base;
    if (CGXLeader* l = leader ? leader : adjLeader)
        w = base * MoraleRatio(l->GetCountry() ? GetNationalMorale(*l->GetCountry()) : ourMorale, ourMorale);
    // Low enemy morale can at most halve the estimate.
    if (w < 0.5f * base)
        w = 0.5f * base;
    switch (target.terrain) {
    case kTerrainMountain: w *= 2.0f; break;
    case kTerrainMarsh: w *= 1.5f; break;
    case kTerrainForest: w *= 1.1f; break;
    default: break;
    }
    w *= 1.5f;
    if (target.IsLand()) {
        // The cap comes after terrain and margin, so neither can push the request beyond what we
        // can use at the target.
        const float usable =
            NationalMoraleIsLand() ? we.GetMaxUsablePower(target, ourMorale) : we.GetMaxUsablePower(target);
        if (w > usable)
            w = usable;
    }
    return m_fWantedPower = w;
}

// Counts the plan's own units and the armies held by its sub-agents. CalcMyImmediatePower leaves
// the sub-agents out, so a plan may have enough on paper and still fail the test in CanCharge.
float CAIAttackPlan::CalcMyPower()
{
    float power = GetUnitList().GetPower();
    for (CAIAgent* sub : m_subAgents)
        if (sub)
            if (CGXArmyList* armies = sub->GetArmyList())
                power += static_cast<CGXUnitList*>(armies)->GetPower();
    return m_fMyPower = power;
}

float CAIAttackPlan::CalcMyImmediatePower()
{
    float power = 0.0f;
    for (CGXUnit* u : GetUnitList())
        if (u)
            power += u->GetPower();
    return power;
}

// Picks where the units collect, in two passes: first an anchor, the place where our strength
// already is, then the controlled province with the lowest score for siege, closeness to the
// target, distances and supply. The target itself is the answer when no province scores below
// 10000, and null comes back only without a target.
CProvince* CAIAttackPlan::CalcGatherProvince(CGXUnit* unit)
{
    if (!m_pProvince)
        return nullptr;
    CProvince& target = *m_pProvince;
    CGXAI& we = GetCountry();
    CProvince* anchor = nullptr;
    int s = 10000;
    if (unit && unit->GetProvince()) {
        anchor = unit->GetProvince();
        // The unit passed in starts 1000 points ahead of the listed ones. At power 5000 and
        // distance 100 it scores 8500 + 100 = 8600, where a listed unit in the same place scores
        // 9600, so at equal distance a listed unit needs over 10000 more power to become the
        // anchor.
        s = static_cast<int>(static_cast<float>(static_cast<int>(9000.0f - unit->GetPower() / 10.0f)) +
                             Distance(target, *anchor));
    } else {
        // Here s is still 10000, so a listed unit replaces the capital only when a tenth of its
        // power exceeds its distance to the target.
        anchor = we.GetCapitalProvince();
    }
    for (CGXUnit* u : GetUnitList()) {
        if (!u || !u->GetProvince())
            continue;
        const int su = static_cast<int>(static_cast<float>(static_cast<int>(10000.0f - u->GetPower() / 10.0f)) +
                                        Distance(target, *u->GetProvince()));
        if (su < s) {
            anchor = u->GetProvince();
            s = su;
        }
    }
    const float base = Weight(we.m_pAIPrefs ? we.m_pAIPrefs->base : 1.0f);
    const float front = Weight(we.m_pAIPrefs ? we.m_pAIPrefs->front : 1.0f);
    CProvince* result = &target;
    // An adjacent province not under siege, with supply limit 50, 20 from the target and 30 from
    // the anchor, scores 4000 - 250 + 100 + 300 - 50 = 4100 at weights of 1.
    int best = 10000;
    // Whether an area of ours borders the target's, asked once for a run of
    // provinces in the same area (ours lie in a few areas).
    const CGXOwnerArea* askedArea = nullptr;
    bool bordersTarget = false;
    for (int id : we.m_controlledProvinces) {
        if (!CProvince::IsValidSlot(id))
            continue;
        CProvince& p = *CProvince::GetProvince(id);
        const bool adjacent = p.IsAdjacent(target.id);
        const bool sameArea = !adjacent && p.ownerArea && p.ownerArea == target.ownerArea;
        // The siege term all but rules a province out: an adjacent one starts at 4000 + 12500 and
        // would need a supply limit above 6500 to come under 10000.
        const float siege = p.UnderSiege() ? 2500.0f + 10000.0f : -250.0f;
        const float limit = static_cast<float>(p.GetSupplyLimit(we, false));
        // The distance terms add nothing below zero (the weights are at
        // least 0.001), so a province whose score without them does not
        // come under the best is never taken, and its distances are not
        // asked. Any other kind of province is worth at least 5000.
        float score = adjacent ? 4000.0f : sameArea ? 4500.0f : 5000.0f;
        if (score + siege - limit >= static_cast<float>(best))
            continue;
        if (!adjacent && !sameArea) {
            if (p.ownerArea != askedArea) {
                // A province without an area stores null here and counts as not bordering.
                askedArea = p.ownerArea;
                bordersTarget = p.ownerArea && target.ownerArea &&
                                !p.ownerArea->neighbors.Find(*target.ownerArea).IsEnd();
            }
            if (!bordersTarget) {
                // With no border between the areas a province wins only while its distance terms
                // stay below its supply limit plus 250, and only if nothing better has been found.
                score = 10000.0f;
                if (score + siege - limit >= static_cast<float>(best))
                    continue;
            }
        }
        score += siege;
        // The way from the anchor adds nothing below zero either, so a
        // province that the way to the target alone leaves at or above the
        // best is passed by before the other way is asked. The sum keeps the
        // full score's order, and each rounded step only grows with what it
        // adds, so the full score cannot come under the best where this
        // does not.
        const float toTarget = 5.0f * Distance(target, p) * front;
        if (score + toTarget - limit >= static_cast<float>(best))
            continue;
        score += 10.0f * (anchor ? Distance(*anchor, p) : 0.0f) * base + toTarget;
        score -= limit;
        if (score < static_cast<float>(best)) {
            result = &p;
            // The fraction is cut off, so a later province must beat the whole number: after
            // 4100.7 the bar is 4100, and 4100.2 does not replace the earlier choice.
            best = static_cast<int>(score);
        }
    }
    return result;
}

// In mode 0 the answer is yes at once, because a charge then only leads to the gather province. In
// mode 1 a single land unit below 99 percent of the country's land morale holds everyone back;
// after that our own units must outweigh the enemy at the target.
bool CAIAttackPlan::CanCharge()
{
    if (m_nMode == 1) {
        const float limit = 0.99f * GetCountry().GetLandMorale();
        for (CGXUnit* u : GetUnitList())
            if (u && u->isLand() && u->GetMorale() < limit)
                return false;
    } else if (m_nMode == 0) {
        return true;
    }
    return CalcEnemyPower() < CalcMyImmediatePower();
}

// A province we own but do not control is not won, whatever units stand there. Otherwise it is
// enough that no enemy units remain, or that we have lost access to the province.
bool CAIAttackPlan::HasWon()
{
    if (!m_pProvince)
        return false;
    CProvince& p = *m_pProvince;
    CGXAI& we = GetCountry();
    const bool ours = p.owner == &we;
    const bool held = p.controller == &we;
    if (ours && !held)
        return false;
    return !p.HasEnemyUnits(we.GetCountryID()) || !we.HaveAccess(p.id);
}

// Sends idle units to the gather province in mode 0 and to the target otherwise. The land tick may
// call this again while a charge is on, so units already on the way, fighting or in place have to
// be passed over.
void CAIAttackPlan::Charge()
{
    if (!m_pProvince)
        return;
    // Set in mode 0 too, so the flag means that marching orders were given, not that the target is
    // under attack.
    m_nCharging = 1;
    CProvince& dest = m_nMode == 0 && m_pGatherProvince ? *m_pGatherProvince : *m_pProvince;
    for (CGXUnit* u : Snapshot(GetUnitList())) {
        // A unit can change hands during this walk, and the snapshot would still list it, so its
        // agent is checked again.
        if (u->GetAgent() != this || u->HasPath() || u->IsInCombat())
            continue;
        if (u->GetLocation() == m_pProvince->id || u->GetLocation() == dest.id)
            continue;
        const int r = ChargeUnit(*u, dest, 0);
        // On these two results the unit goes back to the king instead of staying idle in the plan.
        if (r == 2 || r == 3)
            GiveUnit(GetKing(), *u);
    }
}

// Takes a unit in and sends it on its way; false means it was rejected and the request brought up
// to date. The caller can name a province whose march has just been refused, so that the same
// order is not tried twice.
bool CAIAttackPlan::AssignUnit(CGXUnit& unit, const CProvince* refused)
{
    if (!m_pProvince)
        return false;
    CGXUnitList& list = GetUnitList();
    // A newcomer stronger than the whole list moves the gather point towards itself, as it is
    // cheaper for the weaker units to come to it.
    if (list.IsEmpty() || unit.GetPower() > list.GetPower())
        m_pGatherProvince = CalcGatherProvince(&unit);
    CProvince& dest = m_nMode == 0 && m_pGatherProvince ? *m_pGatherProvince : *m_pProvince;
    if (&dest == refused || !AcceptAndMove(unit, dest, m_nCharging ? 0 : 1)) {
        RejectUnit(unit);
        UpdateRequest();
        return false;
    }
    return true;
}

void CAIAttackPlan::DetachUnit(CGXUnit& unit)
{
    GetUnitList().Remove(&unit);
    // Only a running plan asks for a substitute. A plan that is ending also gives up its units,
    // and must not open a new request for them.
    if (IsActive() && !IsFinished() && !IsCanceled()) {
        CalcMyPower();
        UpdateRequest();
    }
}

// Moves between gathering and attacking. The two thresholds lie far apart so that small losses do
// not flip the mode: with 4000 wanted, mode 1 needs more than 3000, and a fall back to mode 0
// comes only below 1000.
void CAIAttackPlan::CheckForModeChange()
{
    switch (GetPlanType()) {
    // These kinds do not wait for power to build up: they are put straight into mode 1, and the
    // fall back to gathering below does not apply to them.
    case AI_PLAN_NAVALATTACK:
    case AI_PLAN_BREAKBLOCKADE:
    case AI_PLAN_BLOCKADE:
    case AI_PLAN_INVASION: m_nMode = 1; return;
    default: break;
    }
    if (!m_pProvince)
        return;
    CProvince& target = *m_pProvince;
    CGXAI& we = GetCountry();
    if (!m_pGatherProvince) {
        m_nMode = 1;
    } else if (m_nMode == 1) {
        if (m_fMyPower < 0.25f * m_fWantedPower) {
            m_pGatherProvince = CalcGatherProvince(nullptr);
            m_nMode = 0;
        }
    } else if (m_nMode == 0 && m_fMyPower > 0.75f * m_fWantedPower) {
        float there = 0.0f;
        bool all = true;
        for (CGXUnit* u : GetUnitList()) {
            if (!u)
                continue;
            // Units already at the target count as gathered too. With 4000 wanted, 3100 in place
            // starts the attack even while others are still on the road; if nobody is missing, the
            // total alone is enough.
            if (u->GetLocation() == target.id || u->GetLocation() == m_pGatherProvince->id)
                there += u->GetPower();
            else
                all = false;
        }
        if (all || there > 0.75f * m_fWantedPower)
            m_nMode = 1;
    }
    // A gather province of ours that comes under siege is given up for a new choice, in either
    // mode.
    if (m_pGatherProvince && m_pGatherProvince->controller == &we && m_pGatherProvince->UnderSiege())
        m_pGatherProvince = CalcGatherProvince(nullptr);
    if (m_nMode != 1)
        return;
    // From here on an attack is called off if it would feed units in piecemeal. The check matters
    // only when enemies stand in the target or our own province there is besieged.
    float fire = 0.0f, shock = 0.0f;
    if (target.units)
        target.units->GetEnemyPower(we, fire, shock);
    const float enemy = fire + shock;
    if (!(enemy > 0.0f || (target.controller == &we && target.UnderSiege())))
        return;
    // Counts our country's units in the target, including those that belong to other plans.
    float ours = 0.0f;
    if (target.units)
        for (CGXUnit* u : *target.units)
            if (u && u->GetCountry() == &we)
                ours += u->GetPower();
    for (CGXUnit* u : GetUnitList()) {
        if (!u || u->GetLocation() == target.id)
            continue;
        // One unit too weak to tip the balance on arrival is enough to go back to gathering: with
        // 3000 enemies and 1000 of ours there, a unit of 1500 makes only 2500. The charging flag
        // is cleared so that fresh orders can be given.
        if (u->GetPower() + ours < enemy) {
            m_nMode = 0;
            m_nCharging = 0;
            return;
        }
    }
}

// Looks for a fight that is going badly and breaks off the first one found; further ones wait for
// a later call.
bool CAIAttackPlan::CheckForRetreat()
{
    for (CGXUnit* u : Snapshot(GetUnitList())) {
        CGXCombat* combat = u->IsInCombat() ? CombatOf(*u) : nullptr;
        if (!combat)
            continue;
        CGXCombatant* own = u->isAttacker() ? combat->GetAttacker() : combat->GetDefender();
        CGXCombatant* opposing = u->isAttacker() ? combat->GetDefender() : combat->GetAttacker();
        if (!own || !opposing)
            continue;
        // All three must hold: the other side has over about one and a half times our fire, the
        // same for shock, and higher morale. Fire of 1000 against 600 qualifies, since 660 is more
        // than 600.
        if (opposing->GetFireValue() * 0.66f > own->GetFireValue() &&
            opposing->GetShockValue() * 0.66f > own->GetShockValue() &&
            opposing->GetCurrentMorale() > own->GetCurrentMorale()) {
            own->Retreat(u->GetLocation());
            return true;
        }
    }
    return false;
}

// One round of the plan: mode, retreat, victory, then fresh totals and perhaps a charge. The next
// tick is set before the early returns, so a retreat does not stop the plan.
void CAIAttackPlan::NotifyTick(int flag)
{
    if (!IsActive())
        return;
    CheckForModeChange();
    // The value -74 comes from the land plan, which has already set its own next tick; a second
    // one must not be added.
    if (flag != -74)
        Tick(GetTickTime(2, 3), 0);
    if (CheckForRetreat())
        return;
    if (HasWon()) {
        if (!ContinueAdjacent())
            Finish();
        return;
    }
    CalcWantedPower();
    CalcMyPower();
    UpdateRequest();
    if (!m_nCharging && CanCharge())
        Charge();
}

void CAIAttackPlan::NotifyUnitMoved(CGXUnit& unit)
{
    if (unit.GetAgent() == this)
        MergeUnit(unit);
    // Reacts to a unit leaving the target after it was won. The plan may then follow that unit:
    // where MayHunt agrees, the province it entered becomes the new target; otherwise a neighbour
    // is tried, and failing that the plan ends.
    if (!m_pProvince || unit.GetPreviousProvince() != m_pProvince->id || !HasWon())
        return;
    m_nCharging = 0;
    if (CProvince* p = unit.GetProvince()) {
        if (MayHunt(*p)) {
            m_pProvince = p;
            Charge();
        } else if (!ContinueAdjacent()) {
            Finish();
        }
    } else {
        Finish();
    }
}

void CAIAttackPlan::NotifyUnitInCombat(CGXUnit& unit)
{
    if (!m_pProvince)
        return;
    if (HasWon()) {
        if (!ContinueAdjacent())
            Finish();
        return;
    }
    CGXCombat* battle = unit.GetBattle();
    if (!battle || (battle->GetType() != 1 && battle->GetType() != 2))
        return;
    // A battle at the target calls in the rest of the units if they were not yet sent.
    if (unit.GetLocation() == m_pProvince->id) {
        if (!m_nCharging)
            Charge();
        return;
    }
    // A unit caught in battle elsewhere is lost to this attack for now, so it goes to the king and
    // its power is requested again.
    GiveUnit(GetKing(), unit);
    CalcMyPower();
    UpdateRequest();
}

// The reported result is ignored; the state of the target province decides. Clearing the flag lets
// the next tick judge afresh whether to charge.
void CAIAttackPlan::NotifyBattleResult(CGXCountryID country, CGXCombat& combat, GXBattleResultType)
{
    if (!m_pProvince || country != GetCountryID() || combat.GetProvinceID() != m_pProvince->id || !m_nCharging)
        return;
    m_nCharging = 0;
    if (HasWon()) {
        if (!ContinueAdjacent())
            Finish();
        return;
    }
    CalcWantedPower();
    CalcMyPower();
    UpdateRequest();
}

// Peace ends a won plan outright, without moving on to a neighbour as the other events do.
void CAIAttackPlan::NotifyPeace(CGXCountry& a, CGXCountry& b)
{
    CGXCountry& we = GetCountry();
    if ((&a == &we || &b == &we) && HasWon())
        Finish();
}

// ===================================================================== land

CAILandAttackPlan::~CAILandAttackPlan() { m_armies.RemoveAll(); }

CAIMilitaryPlan* CAILandAttackPlan::Construct(CAIKing& king) { return new CAILandAttackPlan(king); }

// Sets the priority, with -1 for a province that is no target and at least 20 for one that is. A
// value of 10 gives 2 x 10 + 20 = 40 for a plain foreign province. If the province is ours but in
// the hands of country 339, it gives 10 x 4 + 100 = 140, doubled twice to 560, plus 20.
void CAILandAttackPlan::Evaluate(CProvince& p, CGXOwnerArea* area)
{
    CAIMilitaryPlan::Evaluate(p, area);
    CGXAI& we = GetCountry();
    if (!p.owner || !p.controller || !p.IsLand() || (area && p.ownerArea != area) || HasWon()) {
        m_fPriority = -1.0f;
        return;
    }
    float v = GetFriendlyProvinceValue(p);
    // Applies to our own provinces that are occupied or besieged, which lifts them above ordinary
    // conquests.
    if (!(p.controller == &we && !p.UnderSiege()) && p.owner == &we)
        v = 4.0f * v + 100.0f;
    float f = 2.0f * v;
    if (p.controller->GetCountryID() == kRebels) {
        f *= 2.0f;
    } else if (p.UnderSiege()) {
        if (CGXCountry* leader = p.GetSiegeLeader(); leader && leader->GetCountryID() == kRebels)
            f *= 3.0f;
    }
    m_fPriority = f >= 0.0f ? f + 20.0f : 20.0f;
}

float CAILandAttackPlan::GetNationalMorale(CGXCountry& country) { return country.GetLandMorale(); }

bool CAILandAttackPlan::MayHunt(CProvince& p)
{
    if (!p.IsLand() || !GetCountry().HaveAccess(p.id))
        return false;
    // The random number is drawn only after the other tests pass, so reordering them would shift
    // the sequence for every later draw.
    return GameRand() % 100 < 40;
}

void CAILandAttackPlan::RequestReplacement(CGXUnit& unit)
{
    if (!unit.isLand() || !m_pProvince)
        return;
    const float p = static_cast<CGXLandUnit&>(unit).GetPower(m_fWeight2, m_fWeight1);
    GetKing().RequestArmy(*this, p, m_fWeight1, m_fWeight2, *m_pProvince, GXLEADER_GENERAL);
}

// Keeps one army request in step with the gap: an open one is changed, not doubled. With 4000
// wanted and 2500 in hand it asks for 1500, and a gap of 1 or less closes it.
void CAILandAttackPlan::UpdateRequest()
{
    if (!IsActive() || !m_pProvince)
        return;
    const float need = m_fWantedPower - m_fMyPower;
    if (auto* r = static_cast<CAIValueRequest*>(GetRequest(AI_RESOURCE_ARMY))) {
        if (need <= 1.0f) {
            r->SetFullfilled();
            return;
        }
        r->SetValue(need);
    } else {
        if (need <= 1.0f)
            return;
        GetKing().RequestArmy(*this, need, 1.0f, 1.0f, *m_pProvince, GXLEADER_GENERAL);
    }
    // Units of the country neither in this plan nor on its rejection list. With 10 units, 3 here
    // and 7 rejected, nobody is left to offer, so the list is cleared and the rejected ones may be
    // tried again.
    const int others = GetCountry().m_units.GetSize() - m_armies.GetSize() - GetRootPlan().GetRejectionList().GetSize();
    if (others < 1)
        ClearRejectionList();
}

bool CAILandAttackPlan::AssignArmy(CGXLandUnit& army)
{
    CalcMyPower();
    CalcWantedPower();
    // Turns an army away only when the plan already has more than it wants and the army would take
    // it past one and a half times that. With 2000 wanted, 2100 in hand plus 1000 is refused, but
    // at 1900 in hand even an army of 5000 is taken.
    if (m_fMyPower > 0.01f && m_fMyPower + army.GetPower() > 1.5f * m_fWantedPower && m_fWantedPower < m_fMyPower) {
        RejectUnit(army);
        UpdateRequest();
        return false;
    }
    return AssignUnit(army);
}

void CAILandAttackPlan::DetachArmy(CGXLandUnit& army) { DetachUnit(army); }

void CAILandAttackPlan::NotifyArmyMoved(CGXLandUnit& army) { NotifyUnitMoved(army); }

void CAILandAttackPlan::NotifyArmyInCombat(CGXLandUnit& army) { NotifyUnitInCombat(army); }

void CAILandAttackPlan::NotifyProvinceControllerChanged(CGXCountry&, CProvince& p)
{
    if (&p == m_pProvince && !GetCountry().HaveAccess(p.id))
        Cancel();
}

// Adds the assault and its own timing to the base tick: the next one comes in 2 to 6 days while
// charging, else in 3 to 9. Power is recalculated before the mode check, which reads the stored
// total.
void CAILandAttackPlan::NotifyTick(int flag)
{
    if (!IsActive())
        return;
    if (!m_pProvince || !GetCountry().HaveAccess(m_pProvince->id)) {
        Cancel();
        return;
    }
    CalcMyPower();
    CheckForModeChange();
    if (m_nCharging) {
        if (CanAssault())
            Assault();
        Tick(2 + GameRand() % 5, 0);
    } else {
        Tick(3 + GameRand() % 7, 0);
    }
    // Asked even while a charge is on, so that units which joined later get their orders too.
    if (CanCharge())
        Charge();
    CAIAttackPlan::NotifyTick(-74);
    (void)flag;
}

bool CAILandAttackPlan::IsSieging()
{
    if (!m_pProvince || !m_pProvince->UnderSiege())
        return false;
    CGXCombat* siege = SiegeOf(*m_pProvince);
    CGXUnitList* besiegers = siege && siege->GetAttacker() ? siege->GetAttacker()->GetUnits() : nullptr;
    // A siege led by others counts only if our country takes part in it.
    return besiegers && besiegers->IsParticipating(&GetCountry());
}

bool CAILandAttackPlan::IsAssaulting()
{
    return IsSieging() && SiegeOf(*m_pProvince)->GetType() == 5;
}

// Decides whether to storm the fortress, going from cheap tests to costly ones. IsSieging must
// come first, since the siege and its attackers are used below without a test.
bool CAILandAttackPlan::CanAssault()
{
    if (!IsActive() || !m_nCharging || !IsSieging() || IsAssaulting())
        return false;
    CProvince& target = *m_pProvince;
    CGXAI& we = GetCountry();
    CGXCombat* siege = SiegeOf(target);
    CGXUnitList* besiegers = siege->GetAttacker()->GetUnits();
    if (!we.CanAssault(besiegers))
        return false;
    CGXSiegeCombat* sc = siege->GetSiegeCombat();
    const bool breached = sc && sc->GetBreaches() != 0 && sc->GetSiegeValue() > 6;
    // Whole tens of thousands of men are compared with the fortress level: level 2 needs 20000,
    // and 19999 gives 1 and fails. Breaches together with a siege value above 6 make up for
    // missing men.
    if (!(target.GetFortressLevel() <= m_armies.GetTotalSize() / 10000 || breached))
        return false;
    const float ourMorale = we.GetLandMorale();
    float fire = 0.0f, shock = 0.0f;
    CGXLeader* leader = m_armies.GetMyPower(we, fire, shock);
    if (!leader)
        return false;
    const float value = (static_cast<float>(leader->GetFire()) * fire + static_cast<float>(leader->GetShock()) * shock) /
                        10.0f * ourMorale;
    CGXCombatant* defence = siege->GetDefender();
    if (CGXUnitList* defenders = defence ? defence->GetUnits() : nullptr) {
        float df = 0.0f, ds = 0.0f;
        // The garrison may not be worth more than we are, skill and morale included.
        if (CGXLeader* l = defenders->GetEnemyPower(we, df, ds); l && value < LeaderValue(*l, df, ds, ourMorale))
            return false;
    }
    // While the defenders still have some morale and their side holds more than one province,
    // relief could arrive in time. An enemy force in a neighbouring province worth over a tenth of
    // ours then stops the assault: at a value of 5000, anything above 500.
    if (defence && defence->GetCurrentMorale() > 0.25f && target.owner &&
        target.owner->m_controlledProvinces.GetSize() > 1 && target.neighborCount > 0) {
        for (int i = 0; i < target.neighborCount; ++i) {
            const int id = target.neighbors[i].id;
            if (!CProvince::IsValidSlot(id))
                continue;
            CProvince& n = *CProvince::GetProvince(id);
            if (!n.units)
                continue;
            float nf = 0.0f, ns = 0.0f;
            if (CGXLeader* l = n.units->GetEnemyPower(we, nf, ns); l && LeaderValue(*l, nf, ns, ourMorale) > 0.1f * value)
                return false;
        }
    }
    return true;
}

void CAILandAttackPlan::Assault()
{
    // The state is checked again here, but not the strength; that is left to CanAssault.
    if (!IsActive() || !m_nCharging || !IsSieging() || IsAssaulting())
        return;
    if (CGXSiegeCombat* sc = SiegeOf(*m_pProvince)->GetSiegeCombat())
        sc->Assault();
}

// ==================================================================== naval

CAINavalAttackPlan::~CAINavalAttackPlan() { m_fleets.RemoveAll(); }

CAIMilitaryPlan* CAINavalAttackPlan::Construct(CAIKing& king) { return new CAINavalAttackPlan(king); }

// Only a sea province with enemy ships is a target. Three warships, two galleys and a transport
// give 15 + 8 + 1 + 40 = 64, and a lone transport 41.
void CAINavalAttackPlan::Evaluate(CProvince& p, CGXOwnerArea* area)
{
    CAIMilitaryPlan::Evaluate(p, area);
    if (!p.IsLand() && p.units) {
        SNavalForce force;
        CGXLeader* leader = nullptr;
        p.units->GetEnemyStrength(GetCountry(), force, leader);
        if (force.warships + force.galleys + force.transports > 0) {
            m_fPriority = 5.0f * force.warships + 4.0f * force.galleys + static_cast<float>(force.transports) + 40.0f;
            return;
        }
    }
    m_fPriority = -1.0f;
}

void CAINavalAttackPlan::Start()
{
    // Chosen before the base start opens the request, because AssignFleet reads it; the base start
    // then works it out again.
    m_pGatherProvince = CalcGatherProvince(nullptr);
    CAIAttackPlan::Start();
    Subscribe(AI_NOTIFY_FLEET_MOVED, IsPlan());
}

void CAINavalAttackPlan::Cleanup()
{
    Unsubscribe(AI_NOTIFY_FLEET_MOVED);
    CAIAttackPlan::Cleanup();
}

// Fleets gather at the base of the admiral in charge of the target's sea area, not by the land
// scoring, so the unit passed in plays no part. The result can be null, and callers have to test
// it.
CProvince* CAINavalAttackPlan::CalcGatherProvince(CGXUnit*)
{
    CAIKing& king = GetKing();
    CGXSeaArea* area = m_pProvince && m_pProvince->ownerArea ? m_pProvince->ownerArea->GetSeaArea() : nullptr;
    CAIAdmiral* admiral = nullptr;
    for (CAIAdmiral* a : king.GetAdmirals())
        if (a && area && a->GetArea() == area) {
            admiral = a;
            break;
        }
    // With no admiral for that area, or no area known, the first admiral in the king's list
    // serves.
    if (!admiral)
        for (CAIAdmiral* a : king.GetAdmirals())
            if (a) {
                admiral = a;
                break;
            }
    if (!admiral)
        return nullptr;
    // The admiral's base, worked out anew when the old one is no longer ours.
    CProvince* base = admiral->GetBase();
    if (!base || base->controller != &GetCountry()) {
        admiral->CalcBase();
        base = admiral->GetBase();
    }
    return base;
}

float CAINavalAttackPlan::GetNationalMorale(CGXCountry& country) { return country.GetNavalMorale(); }

bool CAINavalAttackPlan::MayHunt(CProvince& p)
{
    // A hunt stays on the sea within this one area; the draw is made only after that is settled.
    if (p.IsLand() || p.area != kSeaArea)
        return false;
    return GameRand() % 100 < 40;
}

void CAINavalAttackPlan::RequestReplacement(CGXUnit& unit)
{
    if (!m_pProvince)
        return;
    GetKing().RequestFleet(*this, unit.GetPower(), 0, *m_pProvince, GXLEADER_ADMIRAL);
}

// Follows the same gap rule as the land plan, but leaves the rejection list alone.
void CAINavalAttackPlan::UpdateRequest()
{
    if (!IsActive() || !m_pProvince)
        return;
    const float need = m_fWantedPower - m_fMyPower;
    if (auto* r = static_cast<CAIValueRequest*>(GetRequest(AI_RESOURCE_FLEET))) {
        if (need > 1.0f)
            r->SetValue(need);
        else
            r->SetFullfilled();
    } else if (need > 1.0f) {
        GetKing().RequestFleet(*this, need, 0, *m_pProvince, GXLEADER_ADMIRAL);
    }
}

// Before a charge a fleet is sent to the gather port first; once charging, or without such a port,
// the general assignment picks the destination.
bool CAINavalAttackPlan::AssignFleet(CGXNavalUnit& fleet)
{
    if (m_pGatherProvince && !m_nCharging) {
        CGXAI& we = GetCountry();
        CProvince* g = m_pGatherProvince;
        // The gather province must be both owned and controlled by us and have a port. When it no
        // longer is, the fleets already here are sent to the new one as well, so that the force
        // does not end up split between two ports.
        if (g->controller != &we || g->controller != g->owner || !g->port) {
            m_pGatherProvince = CalcGatherProvince(nullptr);
            if (m_pGatherProvince)
                MoveUnits(m_fleets, *m_pGatherProvince, 0);
            else
                return AssignUnit(fleet);
        }
        CProvince& gather = *m_pGatherProvince;
        if (AcceptAndMove(fleet, gather, 0))
            return true;
        // Refused while the plan still runs: the fleet could not sail or no
        // route leads there (a refusal that splits the fleet first ends the
        // plan). Choosing the destination below moves nothing and changes
        // nothing a route depends on, so the same march would be refused
        // again.
        if (!IsCanceled() && !IsFinished())
            return AssignUnit(fleet, &gather);
    }
    return AssignUnit(fleet);
}

void CAINavalAttackPlan::DetachFleet(CGXNavalUnit& fleet) { DetachUnit(fleet); }

void CAINavalAttackPlan::NotifyFleetMoved(CGXNavalUnit& fleet) { NotifyUnitMoved(fleet); }

void CAINavalAttackPlan::NotifyFleetInCombat(CGXNavalUnit& fleet) { NotifyUnitInCombat(fleet); }
