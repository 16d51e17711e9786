/*
 * Keeps peacetime garrisons in one land area in proportion to the threat around it. Each tick in
 * peace recomputes the threat from the neighbouring owners, turns it into wanted troops and
 * replaces the whole set of garrisons. CalcEnemyPower must run before CalcWantedPower, and that
 * before AssignGarrisons, since each reads the member the previous one wrote. The defence share
 * must be set beforehand, because with a share of 0 the wanted power is capped at 0.
 */
#include "ai/DefendPlan.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "ai/GarrisonPlan.h"
#include "ai/King.h"
#include "military/LandUnit.h"
#include "ai/ComputerPlayer.h"
#include "nations/Diplomacy.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

// An area whose provinces are all colonies.
bool IsColonial(const CGXLandArea& area) { return area.colonies == area.provinces.GetSize(); }

// The diagnostic line of a threat or wanted strength that is not a number;
// no line end, as the power operations write theirs.
void ReportNaN(const char* what) { std::fputs(what, stderr); }

// Remembers a province by number, with its garrison value cut to a whole number. The value serves
// only to order the list; the shares come from a fresh evaluation.
struct CGarrison {
    int province;
    int value;
};

}  // namespace

CAIDefendPlan::CAIDefendPlan(CAIKing& king) : CAIMilitaryPlan(king) {}

CAIMilitaryPlan* CAIDefendPlan::Construct(CAIKing&) { return nullptr; }

CAIGarrisonPlan* CAIDefendPlan::NewGarrison() { return new CAIGarrisonPlan(GetKing()); }

void CAIDefendPlan::Evaluate(CProvince& province, CGXOwnerArea* area)
{
    m_pLandArea = area ? area->GetLandArea() : nullptr;
    m_pProvince = &province;
    CalcEnemyPower();
    CalcWantedPower();
    CAIPlan::Evaluate();
    m_pProvince = &province;
    // The priority is written last, after the base evaluation, so it is the one that stands. An
    // area with even one province that is no colony gets the full 20.
    m_fPriority = m_pLandArea && IsColonial(*m_pLandArea) ? 5.0f : 20.0f;
}

void CAIDefendPlan::Start()
{
    CAIMilitaryPlan::Start();
    Tick(GetTickTime(1, 2), 0);
}

void CAIDefendPlan::NotifyArmyMoved(CGXLandUnit& army) { MergeUnit(army); }

// The agent's version: the garrison goes, the defence stays.
void CAIDefendPlan::NotifyAgentCanceled(CAIAgent& agent) { CAIAgent::NotifyAgentCanceled(agent); }

void CAIDefendPlan::CalcEnemyPower()
{
    m_fEnemyPower = 0.0f;
    if (!m_pLandArea || m_pLandArea->neighbors.IsEmpty())
        return;
    CGXCountry& us = GetCountry();
    const CGXCountryID ourId = us.GetCountryID();
    // The sum runs over neighbouring areas, so an owner who holds two of them adds his power
    // twice. Vassalage in either direction removes him from the threat altogether.
    for (CGXNeighborArea* n : m_pLandArea->neighbors) {
        CGXCountry* o = n && n->area ? n->area->GetOwner() : nullptr;
        if (!o || o == &us)
            continue;
        const CGXCountryID oId = o->GetCountryID();
        if (o->IsOurVassal(ourId) || us.IsOurVassal(oId))
            continue;
        NeighbourFacts f;
        f.power = o->m_units.GetPower();
        f.militaryAlliance = us.IsMilitaryAllied(oId);
        f.dynasticAlliance = us.m_pDiplomacy && us.m_pDiplomacy->GetDynasticAllianceWith(oId) != NOID;
        f.sameReligion = !CGXReligion::IsDifferent(o->GetReligion(), us.GetReligion());
        f.permanentCB = o->m_pDiplomacy && o->m_pDiplomacy->DoWeHavePermanentCBAgainst(ourId);
        f.warned = o->m_pDiplomacy && o->m_pDiplomacy->AmIWarnedBy(ourId);
        m_fEnemyPower += NeighbourThreat(f);
    }
    // A summed power of 200000 leaves a threat of 20000, and for a purely colonial area 2000.
    m_fEnemyPower /= 10.0f;
    if (IsColonial(*m_pLandArea))
        m_fEnemyPower /= 10.0f;
    if (std::isnan(m_fEnemyPower)) {
        ReportNaN("isnan problem in CAIDefendPlan::CalcEnemyPower()");
        // No threat that is not a number may reach an army request.
        m_fEnemyPower = 0.0f;
    }
}

float CAIDefendPlan::NeighbourThreat(const NeighbourFacts& f)
{
    // The second part is a credit for allies that the later factors do not touch. An ally of power
    // 10000 gives 1000 - 5000 = -4000, and with a shared religion 750 - 5000 = -4250, so allies
    // lower the threat of the others.
    float a = f.power, b = 0.0f;
    if (f.militaryAlliance) {
        a = 0.1f * f.power;
        b = -0.5f * f.power;
    }
    if (f.dynasticAlliance)
        a *= 0.5f;
    if (f.sameReligion)
        a *= 0.75f;
    // A standing casus belli and a warning do not add up; the stronger factor wins.
    if (f.permanentCB)
        a *= 1.5f;
    else if (f.warned)
        a *= 1.25f;
    return a + b;
}

float CAIDefendPlan::WantedFor(float enemyPower, float landMorale, float share, float yearlyIncome)
{
    if (std::isnan(enemyPower))
        enemyPower = 0.0f;
    // The floor applies to the threat before morale and cap, so the result can be lower than 5000.
    // A threat of 20000 at morale 2 wants 10000; a share of 0.05 with an income of 12 caps that at
    // 6000.
    float wanted = enemyPower < 5000.0f ? 5000.0f : enemyPower;
    wanted /= landMorale;
    const float cap = share * 10000.0f * yearlyIncome;
    if (cap < wanted)
        wanted = cap;
    // A morale or an income that is not a number asks for nothing.
    return std::isnan(wanted) ? 0.0f : wanted;
}

void CAIDefendPlan::CalcWantedPower()
{
    if (std::isnan(m_fEnemyPower))
        ReportNaN("isnan problem in CAIDefendPlan::CalcWantedPower()");
    CGXCountry& us = GetCountry();
    m_fWantedPower = WantedFor(m_fEnemyPower, us.GetLandMorale(), m_fDefenceShare, us.GetEstimatedYearlyIncome());
}

void CAIDefendPlan::CancelGarrisons()
{
    // The active garrisons are copied first because a cancel may change the list of sub-agents.
    // Each one is checked again before its turn, as an earlier cancel may have ended it.
    std::vector<CAIAgent*> active;
    for (CAIAgent* a : m_subAgents)
        if (a && a->IsActive())
            active.push_back(a);
    for (CAIAgent* a : active)
        if (CAIAgent::IsLive(a) && a->IsActive())
            a->Cancel();
}

void CAIDefendPlan::AssignGarrisons()
{
    CancelGarrisons();
    if (!m_pLandArea)
        return;
    CGXCountry& us = GetCountry();
    // This plan only measures provinces. It is never added as an agent and is freed when the
    // method returns.
    std::unique_ptr<CAIGarrisonPlan> rank(NewGarrison());
    CAIGarrisonPlan& ranking = *rank;
    std::vector<CGarrison> records;  // highest value first
    float total = 0.0f;
    const int half = m_pLandArea->provinces.GetSize() / 2;

    // A province that left its owner area is skipped: the owner-area code
    // keeps the list, and the computer player changes no world state.
    auto counts = [](CProvince* p) { return p && p->ownerArea && p->id != 0; };
    for (CProvince* p : m_pLandArea->provinces) {
        if (!counts(p))
            continue;
        ranking.Evaluate(*p);
        const float g = ranking.GetPriority();
        // Written as a negation so that a value that is not a number is skipped too. An area of 7
        // provinces has a half of 3, so a value must exceed 3.
        if (!(g > static_cast<float>(half)))
            continue;
        auto at = records.begin();
        while (at != records.end() && !(static_cast<float>(at->value) < g))
            ++at;
        records.insert(at, CGarrison{p->id, static_cast<int>(g)});
        total += g;
    }
    if (records.empty()) {
        CProvince* best = nullptr;
        float bestValue = 0.0f;
        for (CProvince* p : m_pLandArea->provinces) {
            if (!counts(p))
                continue;
            ranking.Evaluate(*p);
            const float g = ranking.GetPriority();
            // The capital takes the place whatever its value, but a later province worth more than
            // it still displaces it. If every value is 0 and there is no capital, none is chosen
            // and the anchor province is used.
            if (g > bestValue || p->HasCapital()) {
                best = p;
                bestValue = g;
            }
        }
        if (best) {
            records.push_back(CGarrison{best->id, static_cast<int>(bestValue)});
            total += bestValue;
        } else if (m_pProvince) {
            ranking.Evaluate(*m_pProvince);
            records.push_back(CGarrison{m_pProvince->id, 1});
            total += 1.0f;
        }
    }
    // Also catches a wanted power that is not a number; the garrisons then share a strength of 1.
    if (!(m_fWantedPower >= 1.0f))
        m_fWantedPower = 1.0f;

    for (const CGarrison& r : records) {
        CProvince* p = CProvince::IsValidSlot(r.province) ? CProvince::GetProvince(r.province) : nullptr;
        if (!p)
            continue;
        CAIGarrisonPlan* garrison = NewGarrison();
        garrison->Create(static_cast<CAIAgent&>(*this));
        garrison->Evaluate(*p);
        AddAgent(*garrison);
        // With 12000 wanted, garrisons of value 8 and 4 get 8000 and 4000. What the supply limit
        // then cuts off is not handed to the others.
        float strength = m_fWantedPower * garrison->GetPriority() / total;
        // One garrison whose share is 0 / 0 (a capital of value 0 alone)
        // takes the whole.
        if (std::isnan(strength))
            strength = m_fWantedPower;
        const float limit = static_cast<float>(p->GetSupplyLimit(us, false));
        if (strength > limit)
            strength = limit;
        garrison->Start(strength);
    }
}

void CAIDefendPlan::NotifyTick(int)
{
    if (!m_pLandArea || !m_pProvince) {
        Cancel();
        return;
    }
    // The anchor province can change hands. The first province still in the area takes over; an
    // area left without provinces ends the plan.
    if (m_pProvince->ownerArea != m_pLandArea) {
        if (m_pLandArea->provinces.IsEmpty()) {
            Cancel();
            return;
        }
        m_pProvince = *m_pLandArea->provinces.Begin();
    }
    if (!m_pLandArea->provinces.IsEmpty() && m_pProvince && m_pProvince->ownerArea) {
        // During a war the tick only books the next one, so the defence is still there to place
        // garrisons when peace returns.
        if (!GetCountry().AmIAtWar()) {
            CalcEnemyPower();
            CalcWantedPower();
            CancelGarrisons();
            AssignGarrisons();
        }
        if (IsActive())
            Tick(GetTickTime(250, 500), 0);
        return;
    }
    Cancel();
}
