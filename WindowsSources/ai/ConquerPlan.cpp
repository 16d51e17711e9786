/*
 * Chooses, reinforces and fights for one enemy-held province. Evaluate scores a candidate by the
 * country's conquest weights, CalcWantedPower turns the defenders and the fortress into a needed
 * strength, and AssignArmy takes or refuses armies against that number. NotifyTick then drives an
 * active plan, recomputing both strengths before it updates the request and tries to charge or
 * assault. The strengths m_fMyPower and m_fWantedPower are shared by all these steps, so they must
 * be fresh before a decision reads them.
 */
#include "ai/ConquerPlan.h"

#include <cmath>

#include "ai/King.h"
#include "military/LandUnit.h"
#include "foundation/Random.h"
#include "military/Leader.h"
#include "ai/ComputerPlayer.h"
#include "nations/Preferences.h"
#include "world/GameMap.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

// Theirs over ours, so a morale of 3 against our 2 counts as 1.5. A morale of ours that is not
// positive gives the neutral 1 instead of a division by zero.
float MoraleRatio(float theirs, float ours) { return ours > 0.0f ? theirs / ours : 1.0f; }

// The straight distance between the map centres of two provinces.
float CentreDistance(int a, int b)
{
    const CPoint pa = CGameMap::GetCenterPoint(a), pb = CGameMap::GetCenterPoint(b);
    const double dx = static_cast<double>(pa.x) - pb.x, dy = static_cast<double>(pa.y) - pb.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

CAIMilitaryPlan* CAIConquerPlan::Construct(CAIKing& king) { return new CAIConquerPlan(king); }

void CAIConquerPlan::Evaluate(CProvince& p, CGXOwnerArea* area)
{
    CAIMilitaryPlan::Evaluate(p, area);
    CGXAI& we = GetCountry();
    // The controller decides whether there is anything to take, not the owner: our own province
    // under enemy control passes, an enemy's province that we already hold does not.
    if (!p.owner || !p.controller || p.controller == &we || !we.IsEnemy(p.controller->GetCountryID())) {
        m_fPriority = -1.0f;
        return;
    }
    // Lack of supply rules out a foreign province only. An occupied province of our own stays a
    // target and takes the reduced value further down.
    const bool supply = p.CanSupply(&we);
    if (p.owner != &we && !supply) {
        m_fPriority = -1.0f;
        return;
    }
    static const CGXConquerPrefs kDefaults;
    const CGXConquerPrefs& w = we.m_pAIPrefs ? we.m_pAIPrefs->conquer : kDefaults;
    float v = GetEnemyProvinceValue(p) * w.enemy;
    if (supply) {
        v += w.supply * 30.0f;
        CGXCountry* owner = p.owner;
        CGXLandArea* land = p.ownerArea ? p.ownerArea->GetLandArea() : nullptr;
        CProvince* capital = owner->GetCapitalProvince();
        if (land && we.IsEnemy(owner->GetCountryID()) && land->HasCapital() && capital) {
            float f = 10.0f;
            // The enemy capital itself counts 10, a province closer to it than 10 map units counts
            // 9, and one 30 units away counts 9 / 30 = 0.3.
            if (capital != &p) {
                const float d = CentreDistance(p.id, capital->id);
                f = d >= 10.0f ? 9.0f / d : 9.0f;
            }
            v += f * w.distance;
        } else if (p.owner == &we) {
            v += w.owner * 3.0f;
        }
    } else {
        v *= w.notsupply * 0.25f;
    }
    if (p.units) {
        float fire = 0.0f, shock = 0.0f;
        // Without a leader from GetEnemyPower the units there take nothing off the value.
        if (CGXLeader* l = p.units->GetEnemyPower(we, fire, shock)) {
            const float theirs = l->GetCountry() ? l->GetCountry()->GetLandMorale() : we.GetLandMorale();
            v -= (fire + shock) * MoraleRatio(theirs, we.GetLandMorale()) / 10000.0f;
        }
    }
    // Strong defenders can push the value to zero or below. It is lifted to 1.1 before the base
    // weight is added, so they do not by themselves drive the priority down to the -1 of an
    // impossible target.
    if (v <= 0.1f)
        v = 1.1f;
    m_fPriority = v + w.base * 15.0f;
}

float CAIConquerPlan::CalcWantedPower()
{
    if (!m_pProvince || !m_pProvince->controller)
        return 0.0f;
    CProvince& p = *m_pProvince;
    CGXAI& we = GetCountry();
    CGXCountry& controller = *p.controller;
    float fire = 0.0f, shock = 0.0f, adjFire = 0.0f, adjShock = 0.0f;
    CGXLeader* here = GetEnemyPower(p, fire, shock);
    CGXLeader* near = GetEnemyAdjacentPower(p, adjFire, adjShock);
    // Enemies in the neighbouring provinces count half, as they may come to help.
    fire += 0.5f * adjFire;
    shock += 0.5f * adjShock;

    // Stand-ins for leaders nobody has met: average men of each country.
    CGXLeader theirStandIn, ourStandIn;
    theirStandIn.SetCountry(&controller);
    theirStandIn.Randomize(controller.GetCountryID());
    ourStandIn.SetCountry(&we);
    ourStandIn.Randomize(we.GetCountryID());
    CGXLeader* enemy = &theirStandIn;
    if (here) {
        enemy = here;
        // The neighbouring leader replaces the local one only when his rank number is lower.
        if (near && near->rank < here->rank)
            enemy = near;
    }

    const float level = static_cast<float>(p.GetFortressLevel());
    const float morale = GetNationalMorale(we);
    // The smallest force a siege is planned with: at fortress level 2 it is 20000 infantry, 60
    // guns and 4000 cavalry. Its fire and shock are lower bounds, so an empty province still asks
    // for troops.
    const float inf = 7500.0f * level + 5000.0f, art = 30.0f * level, cav = 1000.0f * level + 2000.0f;
    const float fireNeed = (inf * we.GetInfantryFire() + art * we.GetArtilleryFire() + cav * we.GetCavalryFire()) * morale;
    const float shockNeed =
        (inf * we.GetInfantryShock() + art * we.GetArtilleryShock() + cav * we.GetCavalryShock()) * morale;
    if (fire < fireNeed)
        fire = fireNeed;
    if (shock < shockNeed)
        shock = shockNeed;

    const float t = p.terrain == kTerrainMountain ? 1.0f : 0.0f;
    // Ten is the even match. An enemy leader 2 better in shock, in mountains, gives 13, which
    // raises the shock need by 3 tenths.
    const float shockFactor = static_cast<float>(enemy->GetShock() - ourStandIn.GetShock()) + 10.0f + t;
    const float fireFactor = static_cast<float>(enemy->GetFire() - ourStandIn.GetFire()) + 10.0f + t;
    float wanted = (shockFactor * shock / 10.0f + fireFactor * fire / 10.0f) *
                   MoraleRatio(controller.GetLandMorale(), morale);
    // morale is our land morale (a land plan's), asked above with nothing
    // written since.
    const float usable = we.GetMaxUsablePower(p, morale);
    // Asking for more than the country can use in the province would leave the plan waiting for a
    // strength it cannot reach.
    if (wanted > usable)
        wanted = usable;
    return m_fWantedPower = wanted;
}

bool CAIConquerPlan::CanCharge()
{
    const int needed = m_pProvince ? 5000 * m_pProvince->GetFortressLevel() : 0;
    // Either enough men or enough power opens the way: at fortress level 2, 10000 men suffice even
    // below the wanted power.
    if (m_armies.GetTotalSize() < needed && m_fMyPower < m_fWantedPower)
        return false;
    return CAILandAttackPlan::CanCharge();
}

bool CAIConquerPlan::HasWon()
{
    if (!m_pProvince)
        return false;
    CProvince& p = *m_pProvince;
    CGXAI& we = GetCountry();
    return !p.controller || !we.IsEnemy(p.controller->GetCountryID()) || !we.HaveAccess(p.id);
}

bool CAIConquerPlan::AssignArmy(CGXLandUnit& army)
{
    if (!m_pProvince)
        return false;
    CalcMyPower();
    CalcWantedPower();
    // All three tests must hold. With 10000 wanted, a plan at 9000 still takes an army of 8000,
    // while one at 11000 refuses 5000, because 16000 exceeds 15000. A plan with no power yet
    // refuses nobody here.
    bool refuse =
        m_fMyPower > 0.01f && m_fMyPower + army.GetPower() > 1.5f * m_fWantedPower && m_fMyPower > m_fWantedPower;
    if (!refuse) {
        CProvince& dest = m_nMode == 0 && m_pGatherProvince ? *m_pGatherProvince : *m_pProvince;
        // The march is ordered before its cost is known; a march that costs
        // more than 10000 men is refused all the same.
        refuse = !AcceptAndMove(army, dest, m_nCharging ? 0 : 1) || army.CalcPathAttrition() > 10000;
    }
    if (refuse) {
        RejectUnit(army);
        UpdateRequest();
        return false;
    }
    return true;
}

void CAIConquerPlan::NotifyTick(int)
{
    if (!IsActive())
        return;
    CalcMyPower();
    CheckForModeChange();
    if (HasWon()) {
        Finish();
    } else if (!m_nCharging) {
        CalcWantedPower();
        CalcMyPower();
        UpdateRequest();
        if (CanCharge())
            Charge();
        if (CanAssault())
            Assault();
        Tick(GetTickTime(3, 5), 0);
    } else {
        CalcWantedPower();
        CalcMyPower();
        UpdateRequest();
        // Once charging, an assault goes before a renewed charge, and at most one of them is
        // ordered in a tick. While still gathering, both may follow each other.
        if (CanAssault())
            Assault();
        else if (CanCharge())
            Charge();
        Tick(GameRand() % 5 + 2, 0);
    }
    CheckForRetreat();
}
