/*
 * Picks a target province for six kinds of building, asks for the price and places the order.
 * Evaluate stores the target and a priority and must come before Start, which asks for no money
 * without a target. Money that arrives leads to TryBuild, which checks the stored target again,
 * orders and ends the plan. Bailiff, city rights and courthouse search the owned provinces, the
 * fortress searches the generals' areas, and barrack and shipyard weigh one base per general or
 * admiral. The searches share one rule for the best score, so on a tie the order of the list
 * decides.
 */
#include "ai/BuildingPlans.h"

#include "ai/King.h"
#include "ai/Ministers.h"
#include "ai/ComputerPlayer.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

// These values go to CanBuildImprovement and BuildImprovement as the improvement kind, so they
// must keep matching the country's numbering. The fortress has no entry because it goes through
// CanExpandFortress and ExpandFortress.
enum : int32_t { kShipyard = 0, kBarrack = 1, kBailiff = 2, kCityRights = 3, kCourthouse = 4 };

CProvince* ProvinceAt(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

// The first of the best: a later candidate replaces the best only with a
// strictly greater score.
struct Best {
    CProvince* province = nullptr;
    float score = 0.0f;
    void Offer(CProvince& p, float s)
    {
        // Testing for no province first lets a negative score win when nothing better follows:
        // offers of -4, -2 and -2 end with the second province.
        if (!province || s > score) {
            province = &p;
            score = s;
        }
    }
};

// The country's owned provinces that allow the improvement, each scored.
template <class Score>
CProvince* BestOwned(CGXCountry& country, int32_t kind, Score score)
{
    Best best;
    for (int id : country.m_ownedProvinces) {
        CProvince* p = ProvinceAt(id);
        if (p && country.CanBuildImprovement(id, kind))
            best.Offer(*p, score(*p));
    }
    return best.province;
}

// The number of provinces of the area and of the areas it borders.
float AreaSize(const CGXOwnerArea& area)
{
    return static_cast<float>(area.provinces.GetSize()) + static_cast<float>(area.neighbors.GetSize());
}

}  // namespace

// ------------------------------------------------------------ the shared part

float CAIBuildingPlan::IncomeScore(CProvince& p, float border) { return IncomeScore(p, border, p.GetYearlyIncome()); }

// For income 12, a centre of trade, a barrack, fortress level 1 and a border worth -5, the score
// is 12 + 5 + 10 + 10 - 5 = 32. A fortress level above 6 would lower the score.
float CAIBuildingPlan::IncomeScore(CProvince& p, float border, float yearlyIncome)
{
    float v = yearlyIncome;
    if (p.HasCOT())
        v += 5.0f;
    // A province with both a barrack and a shipyard still gains 10 once, not 20.
    if (p.HasBarrack() || p.HasShipyard())
        v += 10.0f;
    v += 2.0f * static_cast<float>(6 - p.GetFortressLevel());
    if (p.IsBorder())
        v += border;
    return v;
}

void CAIBuildingPlan::Evaluate()
{
    CProvince* p = CalcProvince();
    if (!p) {
        // The priority alone changes here; m_pProvince keeps whatever an earlier evaluation
        // stored.
        m_fPriority = -1.0f;
        return;
    }
    EvaluateChosen(*p);
}

void CAIBuildingPlan::EvaluateChosen(CProvince& chosen)
{
    CProvince* p = &chosen;
    CAIPlan::Evaluate();
    m_pProvince = p;
    // Set after the base evaluation, so this value is the one that stands.
    m_fPriority = PriorityFor(*p);
}

float CAIBuildingPlan::PriorityFor(CProvince&) { return GetKing().GetMode() == AI_KING_BUILDUP ? 35.0f : 11.0f; }

void CAIBuildingPlan::Start()
{
    CAIMilitaryPlan::Start();
    if (!m_pProvince)
        return;
    RequestMoney(GetPrice(*m_pProvince));
}

void CAIBuildingPlan::TryBuild()
{
    if (!IsActive() || m_fMoney < m_fRequestedMoney - 0.001f)
        return;
    bool choseNow = false;
    // Time passes between the request and the money, so the target is tested again before the
    // order. A replacement is ordered with the money already held; no second request is made.
    if (!m_pProvince || !StillQualifies(*m_pProvince)) {
        m_pProvince = CalcProvince();
        if (!m_pProvince) {
            m_bChoseAtBuild = true;
            Cancel();
            m_bChoseAtBuild = false;
            return;
        }
        choseNow = true;
    }
    OrderBuilding(*m_pProvince);
    // The money stays with the plan until it is killed and then goes back to
    // the king's pool: the price is taken from that pool once, when the
    // order is charged to the treasury.
    ClearMoneyRequest();
    // The flag has to be up before Finish, because GetChoiceMadeAtBuild returns a province only
    // while it is set. It is cleared afterwards, so the plan object must outlive the Finish call,
    // as it must outlive Cancel above.
    m_bChoseAtBuild = choseNow;
    Finish();
    m_bChoseAtBuild = false;
}

// ------------------------------------------------------------------ bailiff

CProvince* CAIBuildBailiffPlan::CalcProvince()
{
    CGXCountry& c = GetCountry();
    // Without the technology there is no candidate at all, which Evaluate turns into priority -1
    // and TryBuild into a cancel.
    if (!c.m_pTechnology || !c.m_pTechnology->MayBuildBailiff())
        return nullptr;
    return BestOwned(c, kBailiff, [](CProvince& p) {
        // GetRevenue is read once and supplies income, revolt risk and tax together. A risk of 4
        // costs 12 points and a tax of 3 adds 6.
        const CProvince::Revenue r = p.GetRevenue();
        return IncomeScore(p, -5.0f, r.yearlyIncome) - 3.0f * static_cast<float>(r.revoltRisk) + 2.0f * r.tax;
    });
}

bool CAIBuildBailiffPlan::StillQualifies(CProvince& p) { return GetCountry().CanBuildImprovement(p.id, kBailiff); }
float CAIBuildBailiffPlan::GetPrice(CProvince&) { return GetCountry().GetBailiffPrice(); }
void CAIBuildBailiffPlan::OrderBuilding(CProvince& p) { GetCountry().BuildImprovement(p.id, kBailiff); }

// Tax 1 at peace in build-up mode gives (50 + 200) x 2 + 10 + 25 = 535. Even at war with tax 0 and
// no build-up the result is 211, far above the 35 or 11 of the plans that keep the shared
// priority.
float CAIBuildBailiffPlan::Priority(float tax, bool atWar, bool buildup)
{
    float v = 50.0f * tax + 200.0f;
    if (!atWar)
        v *= 2.0f;
    return v + 10.0f + (buildup ? 25.0f : 1.0f);
}

float CAIBuildBailiffPlan::PriorityFor(CProvince& p)
{
    return Priority(p.GetProvinceTax(), GetCountry().AmIAtWar(), GetKing().GetMode() == AI_KING_BUILDUP);
}

// ------------------------------------------------------------- city rights

CProvince* CAIBuildCityRightsPlan::CalcProvince()
{
    CGXCountry& c = GetCountry();
    if (!c.m_pTechnology || !c.m_pTechnology->MayBuildCityRights())
        return nullptr;
    return BestOwned(c, kCityRights, [](CProvince& p) {
        const CProvince::Revenue r = p.GetRevenue();
        // Revolt risk counts against the province as for the bailiff, but tax plays no part.
        return IncomeScore(p, -5.0f, r.yearlyIncome) - 3.0f * static_cast<float>(r.revoltRisk);
    });
}

bool CAIBuildCityRightsPlan::StillQualifies(CProvince& p)
{
    return GetCountry().CanBuildImprovement(p.id, kCityRights);
}
float CAIBuildCityRightsPlan::GetPrice(CProvince&) { return GetCountry().GetCityRightPrice(); }
void CAIBuildCityRightsPlan::OrderBuilding(CProvince& p) { GetCountry().BuildImprovement(p.id, kCityRights); }

// -------------------------------------------------------------- courthouse

CProvince* CAIBuildCourthousePlan::CalcProvince()
{
    CGXCountry& c = GetCountry();
    if (!c.m_pTechnology || !c.m_pTechnology->MayBuildCourthouse())
        return nullptr;
    return BestOwned(c, kCourthouse, [](CProvince& p) {
        const CProvince::Revenue r = p.GetRevenue();
        // The sign of the risk is turned round here, so unrest attracts a courthouse. At risk 4 a
        // province scores 24 points more than it would for city rights.
        return IncomeScore(p, -5.0f, r.yearlyIncome) + 3.0f * static_cast<float>(r.revoltRisk);
    });
}

bool CAIBuildCourthousePlan::StillQualifies(CProvince& p)
{
    return GetCountry().CanBuildImprovement(p.id, kCourthouse);
}
float CAIBuildCourthousePlan::GetPrice(CProvince&) { return GetCountry().GetCourthousePrice(); }
void CAIBuildCourthousePlan::OrderBuilding(CProvince& p) { GetCountry().BuildImprovement(p.id, kCourthouse); }

// ---------------------------------------------------------------- fortress

CProvince* CAIBuildFortressPlan::CalcProvince()
{
    CGXCountry& c = GetCountry();
    Best best;
    // The candidates come from the generals' areas, not from the list of owned provinces, and
    // CanExpandFortress decides which count. An area shared by two generals is scored twice
    // without harm, since an equal score replaces nothing.
    for (CAIGeneral* g : GetKing().GetGenerals()) {
        CGXLandArea* area = g ? g->GetArea() : nullptr;
        if (!area)
            continue;
        for (CProvince* p : area->provinces)
            if (p && c.CanExpandFortress(p->id))
                best.Offer(*p, IncomeScore(*p, 5.0f));
    }
    return best.province;
}

bool CAIBuildFortressPlan::StillQualifies(CProvince& p) { return GetCountry().CanExpandFortress(p.id) != 0; }
// The fortress price depends on the province, while the other five kinds have one price for the
// whole country.
float CAIBuildFortressPlan::GetPrice(CProvince& p) { return GetCountry().GetFortressCost(p.id); }
void CAIBuildFortressPlan::OrderBuilding(CProvince& p) { GetCountry().ExpandFortress(p.id); }

// ----------------------------------------------------------------- barrack

CProvince* CAIBuildBarrackPlan::CalcProvince()
{
    CGXCountry& c = GetCountry();
    CAIKing& king = GetKing();
    Best best;
    for (CAIGeneral* g : king.GetGenerals()) {
        CGXLandArea* area = g ? g->GetArea() : nullptr;
        CProvince* base = area ? king.GetGeneralBase(*area) : nullptr;
        if (!base || !c.CanBuildImprovement(base->id, kBarrack))
            continue;
        // An area of 6 provinces with 3 neighbours that holds the capital scores 6 + 3 + 10 = 19,
        // or 14 when the base's provincial limit is below 10. A limit of exactly 10 costs nothing.
        float v = AreaSize(*area);
        if (area->HasCapital())
            v += 10.0f;
        if (c.GetProvincialLimit(base->id) < 10)
            v -= 5.0f;
        best.Offer(*base, v);
    }
    return best.province;
}

// The technology is asked here and not in CalcProvince, unlike the bailiff, city rights and
// courthouse plans. Code that calls CalcProvince and then EvaluateChosen passes this test by and
// has to make it itself.
void CAIBuildBarrackPlan::Evaluate()
{
    CGXCountry& c = GetCountry();
    if (!c.m_pTechnology || !c.m_pTechnology->MayBuildConscriptionCenter()) {
        m_fPriority = -1.0f;
        return;
    }
    CAIBuildingPlan::Evaluate();
}

bool CAIBuildBarrackPlan::StillQualifies(CProvince& p) { return GetCountry().CanBuildImprovement(p.id, kBarrack); }
float CAIBuildBarrackPlan::GetPrice(CProvince&) { return GetCountry().GetBarrackPrice(); }
void CAIBuildBarrackPlan::OrderBuilding(CProvince& p) { GetCountry().BuildImprovement(p.id, kBarrack); }

// ---------------------------------------------------------------- shipyard

CProvince* CAIBuildShipyardPlan::CalcProvince()
{
    CGXCountry& c = GetCountry();
    CAIKing& king = GetKing();
    // A country may have no capital province, or one without an owner area; then no sea area gets
    // the bonus below and the rest of the score still works.
    CProvince* capital = c.GetCapitalProvince();
    CGXOwnerArea* capitalArea = capital ? capital->ownerArea : nullptr;
    Best best;
    for (CAIAdmiral* a : king.GetAdmirals()) {
        CGXSeaArea* area = a ? a->GetArea() : nullptr;
        CProvince* base = area ? king.GetAdmiralBase(*area) : nullptr;
        if (!base || !c.CanBuildImprovement(base->id, kShipyard))
            continue;
        float v = AreaSize(*area);
        // A sea area cannot hold the capital, so the bonus goes to one that borders the capital's
        // area.
        if (capitalArea && area->neighbors.Find(*capitalArea) != area->neighbors.End())
            v += 10.0f;
        if (c.GetProvincialLimit(base->id) < 10)
            v -= 5.0f;
        best.Offer(*base, v);
    }
    return best.province;
}

// As for the barrack, the technology test sits here, outside CalcProvince.
void CAIBuildShipyardPlan::Evaluate()
{
    CGXCountry& c = GetCountry();
    if (!c.m_pTechnology || !c.m_pTechnology->MayBuildShipyards()) {
        m_fPriority = -1.0f;
        return;
    }
    CAIBuildingPlan::Evaluate();
}

bool CAIBuildShipyardPlan::StillQualifies(CProvince& p) { return GetCountry().CanBuildImprovement(p.id, kShipyard); }
float CAIBuildShipyardPlan::GetPrice(CProvince&) { return GetCountry().GetShipyardPrice(); }
void CAIBuildShipyardPlan::OrderBuilding(CProvince& p) { GetCountry().BuildImprovement(p.id, kShipyard); }
