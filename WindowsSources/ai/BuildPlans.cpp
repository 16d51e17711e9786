/*
 * Raises armies and fleets in batches, one lent place at a time. RequestProvince asks the king for
 * a barrack or port, AddProvince plans what fits there and requests its price, and each payment
 * runs TryBuild, which trims or enlarges the order, places it and deducts it from m_anWanted. A
 * finished unit returns through AssignUnit, which gives the place back and passes the unit to the
 * parent or the king. The loop repeats until less than one batch of every kind is wanted. The army
 * and fleet classes supply costs, limits, batches and the wanted numbers.
 */
#include "ai/BuildPlans.h"
#include "ai/AIMath.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "ai/King.h"
#include "ai/Requests.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "ai/ComputerPlayer.h"
#include "world/Province.h"

namespace {

// A count of men or ships, whole ones up, held to the int range.
int WholeUp(float n) { return ClampToInt(std::ceil(static_cast<double>(n))); }

// x rounded to the nearest multiple of step when positive, else 0.
int RoundPositive(int64_t x, int64_t step)
{
    // With a step of 1000, 499 gives 0, 1499 gives 1000 and 1500 gives 2000.
    if (x <= 0)
        return 0;
    const int64_t r = (x + step / 2) / step * step;
    return r > INT_MAX ? INT_MAX : static_cast<int>(r);
}

// a / b, a quotient by a weight of 0 counting as 0.
double PerWeight(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

CProvince* ProvinceAt(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

}  // namespace

// ------------------------------------------------------------------ money

void CAIBuildPlan::AddMoney(float amount)
{
    m_fMoney += amount;
    TryBuild();
}

void CAIBuildPlan::RequestMoney(float amount)
{
    // Added before the king is asked, so that a payment made within the call already meets the new
    // total in TryBuild.
    m_fRequestedMoney += amount;
    GetKing().RequestMoney(*this, amount);
}

void CAIBuildPlan::ClearMoneyRequest()
{
    m_fRequestedMoney = 0.0f;
    if (CAIRequest* r = GetRequest(AI_RESOURCE_MONEY))
        r->SetFullfilled();
}

// ------------------------------------------------------------- life cycle

bool CAIBuildUnitPlan::NothingLeftToBuild() const
{
    // A remainder smaller than a batch counts as done: 900 men wanted at a batch of 1000 start no
    // further build.
    for (int k = 0; k < kKinds; ++k)
        if (m_anWanted[k] >= m_anBatch[k])
            return false;
    return true;
}

// With nothing left to order, the plan still stays alive while units are on order, because it has
// to hand them over when they are ready.
void CAIBuildUnitPlan::FinishOrAskAgain()
{
    if (NothingLeftToBuild()) {
        if (IsActive() && !HasUnitsOnOrder())
            Finish();
    } else {
        RequestProvince();
    }
}

void CAIBuildUnitPlan::Start()
{
    CAIMilitaryPlan::Start();
    RequestProvince();
}

void CAIBuildUnitPlan::Finish()
{
    // Zeroed before the base call, so that anything reaching this plan during it finds nothing
    // left to build and asks for no new place.
    for (int32_t& w : m_anWanted)
        w = 0;
    CAIMilitaryPlan::Finish();
}

void CAIBuildUnitPlan::Cancel()
{
    for (int32_t& w : m_anWanted)
        w = 0;
    CAIMilitaryPlan::Cancel();
}

void CAIBuildUnitPlan::Cleanup()
{
    CAIMilitaryPlan::Cleanup();
    // Taken off the list first: giving a place back may reach this plan
    // again through the king.
    CList<CProvince*> places;
    for (CProvince* p : m_placesUnderConstruction)
        if (p)
            places.Append(p);
    m_placesUnderConstruction.RemoveAll();
    for (CProvince* p : places)
        GiveBackProvince(*p);
    places.RemoveAll();
    // Units are remembered by ID, so one that has vanished is simply passed over. A unit that
    // already answers to another agent keeps it.
    for (const DynamicID& id : m_unitsUnderConstruction)
        if (auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(id)); u && u->GetAgent() == this)
            u->SetAgent(nullptr);
}

void CAIBuildUnitPlan::Retry()
{
    for (int k = 0; k < kKinds; ++k)
        if (m_anWanted[k] >= m_anBatch[k]) {
            RequestProvince();
            return;
        }
    if (IsActive() && !HasUnitsOnOrder())
        Finish();
}

// ----------------------------------------------------------------- places

void CAIBuildUnitPlan::AddProvince(CProvince& place)
{
    // A unit of ours is being raised there: the place goes back when that
    // unit is handed over.
    if (m_placesUnderConstruction.Contains(&place))
        return;
    // The place stays on this list until TryBuild uses it or it is given back or withdrawn;
    // TryBuild does nothing without an entry here.
    m_placesLent.Append(&place);
    const int64_t limit = GetBuildLimit(place);
    int64_t b[kKinds];
    // Wanted numbers become batches, rounded to the nearest: 2600 men at 1000 a batch make 3, 14
    // guns at 10 a batch make 1. A batch size must never be 0.
    for (int k = 0; k < kKinds; ++k)
        b[k] = (static_cast<int64_t>(m_anWanted[k]) + m_anBatch[k] / 2) / m_anBatch[k];
    // The place's limit is filled in kind order.
    b[0] = b[0] < limit ? b[0] : limit;
    // With a limit of 5 and 3, 1 and 2 batches wanted, the first kind takes 3, the second 1, and
    // the third gets the 1 that is left.
    int64_t rest = limit - b[0];
    b[1] = b[1] < rest ? b[1] : rest;
    rest -= b[1];
    b[2] = b[2] < rest ? b[2] : rest;
    rest -= b[2];
    if (IsArmyBuild() && rest > 0)
        b[0] += rest;  // spare capacity becomes infantry
    // A negative build limit would otherwise leave b[0] below zero.
    for (int64_t& x : b)
        if (x < 0)
            x = 0;
    if (IsArmyBuild()) {
        // Men and batch counts are added together here, as they always were.
        CGXCountry& c = GetCountry();
        const int64_t load = static_cast<int64_t>(c.GetTotalCavalry()) + c.GetTotalInfantry() +
                             100 * static_cast<int64_t>(c.GetTotalArtillery()) + b[0] + b[1] + 100 * b[2];
        // The plan gives up once the load passes three times the men the country can support, a
        // gun counting as 100 men. With 10000 supported, 20000 foot, 5000 horse and 60 guns come
        // to 31000, which is too many.
        if (3 * static_cast<int64_t>(c.GetMaxSupportedMen()) < load) {
            for (int32_t& x : m_anCurrent)
                x = 0;
            // The loop in Cleanup covers places under construction, not lent ones, so this place
            // is returned here before the plan is cancelled.
            GiveBackProvince(place);
            Cancel();
            return;
        }
    }
    if (b[0] != 0 || b[1] != 0 || b[2] != 0) {
        // Back from batches to men, guns or ships. TryBuild reads m_anCurrent when the money comes
        // and may still change it.
        for (int k = 0; k < kKinds; ++k)
            m_anCurrent[k] = ClampToInt(static_cast<double>(b[k]) * m_anBatch[k]);
        const float cost = GetBuildCost(m_anCurrent[0], m_anCurrent[1], m_anCurrent[2], place.id);
        RequestMoney(cost);
        return;
    }
    GiveBackProvince(place);
    FinishOrAskAgain();
}

// ------------------------------------------------------------------ build

void CAIBuildUnitPlan::TryBuild()
{
    // The wanted numbers can have dropped since the place was lent, for instance through SetBuild
    // on a running fleet plan.
    if (NothingLeftToBuild()) {
        Finish();
        return;
    }
    if (m_placesLent.IsEmpty())
        return;
    CProvince* place = *m_placesLent.Begin();
    if (!place)
        return;
    const int p = place->id;
    int32_t* c = m_anCurrent;
    const int32_t* size = m_anBatch;
    // More money is on its way and not even one batch of the first kind is
    // affordable yet: wait.
    if (m_fMoney + 0.01f < m_fRequestedMoney && m_fMoney < GetBuildCost(size[0], 0, 0, p))
        return;
    // Free batches at the place. The limit is read again because it may have changed since
    // AddProvince, and then spare can be negative.
    int64_t spare = static_cast<int64_t>(GetBuildLimit(*place)) - (c[0] / size[0] + c[1] / size[1] + c[2] / size[2]);
    // Over the place's limit: infantry (warships) goes first.
    while (spare < 0) {
        int k = 0;
        while (k < kKinds && c[k] < 1)
            ++k;
        if (k == kKinds)
            break;
        // Each pass drops one batch and frees one slot. With a limit of 2 and an order of 3 foot
        // and 1 horse batches, spare starts at -2 and two foot batches go. A kind holding less
        // than a batch falls to 0.
        c[k] = c[k] > size[k] ? c[k] - size[k] : 0;
        ++spare;
    }
    float cost = GetBuildCost(c[0], c[1], c[2], p);
    // The price can have risen since the money was requested. Just the difference is asked for,
    // and the place stays lent until the next payment runs this again.
    if (m_fRequestedMoney + 0.01f < cost) {
        const float more = cost - m_fRequestedMoney;
        RequestMoney(more);
        return;
    }
    // Short of money: artillery (transports) goes first.
    while (m_fMoney < cost) {
        int k = kKinds - 1;
        while (k >= 0 && c[k] < 1)
            --k;
        if (k < 0)
            break;
        c[k] = c[k] > size[k] ? c[k] - size[k] : 0;
        // The price is worked out anew after each batch dropped, so the loop stops at the first
        // order the money covers.
        cost = GetBuildCost(c[0], c[1], c[2], p);
    }
    if (c[0] == 0 && c[1] == 0 && c[2] == 0)
        return;
    // Leftover money buys more of the first kind while the place has room. With 25 left, a batch
    // price of 10 and 5 free slots, trunc(2.5) = 2 batches are added. A price of 0 fills all the
    // slots.
    if (m_fMoney - cost > 1.0f && spare > 0) {
        const float one = GetBuildCost(size[0], 0, 0, p);
        const int64_t affordable = one > 0.0f ? ClampToInt(std::trunc((m_fMoney - cost) / one)) : spare;
        const int64_t extra = spare < affordable ? spare : affordable;
        cost += static_cast<float>(extra) * one;
        c[0] = ClampToInt(static_cast<double>(c[0]) + static_cast<double>(extra) * size[0]);
    }
    // The place in hand stays in use for this build.
    m_placesLent.RemoveAll();
    // Resets the requested total, so the sum for the next place is counted from zero.
    ClearMoneyRequest();
    if ((c[0] >= size[0] || c[1] >= size[1] || c[2] >= size[2]) && CanBuildUnit(c[0], c[1], c[2], p)) {
        if (cost < m_fMoney)
            GiveMoney(GetKing(), m_fMoney - cost);
        // The ID is drawn first, and place and ID are both listed before BuildUnit runs, so
        // TakeOffOrder can match the unit even if it comes back within that call.
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        m_placesUnderConstruction.Append(place);
        m_unitsUnderConstruction.Append(id);
        BuildUnit(id, c[0], c[1], c[2], p);
        // What was ordered is deducted, a surplus of one kind carried down
        // to the next by strength.
        int64_t w2 = static_cast<int64_t>(m_anWanted[2]) - c[2];
        // Rounding to batches can order more than was wanted. With 15 guns wanted, 20 ordered and
        // weights of 8 for a gun and 2 for a horseman, the 5 extra guns count as 5 * 8 / 2 = 20
        // horse. The order is already placed, so changing c here affects just the deduction.
        if (w2 < 0) {
            c[1] = ClampToInt(std::trunc(c[1] + PerWeight(static_cast<double>(-w2) * m_afWeight[2], m_afWeight[1])));
            w2 = 0;
        }
        m_anWanted[2] = static_cast<int32_t>(w2);
        int64_t w1 = static_cast<int64_t>(m_anWanted[1]) - c[1];
        if (w1 < 0) {
            c[0] = ClampToInt(std::trunc(c[0] + PerWeight(static_cast<double>(-w1) * m_afWeight[1], m_afWeight[0])));
            w1 = 0;
        }
        m_anWanted[1] = static_cast<int32_t>(w1);
        const int64_t w0 = static_cast<int64_t>(m_anWanted[0]) - c[0];
        m_anWanted[0] = w0 > 0 ? static_cast<int32_t>(w0) : 0;
    } else {
        // Less than a batch, or a build the country does not allow: the place and all the money go
        // back, and the wanted numbers stay as they were.
        GiveBackProvince(*place);
        if (m_fMoney != 0.0f)
            GiveMoney(GetKing(), m_fMoney);
    }
    // Cleared before asking again, because a place lent within that call fills m_anCurrent anew.
    for (int32_t& x : m_anCurrent)
        x = 0;
    FinishOrAskAgain();
}

// ------------------------------------------------------------ hand-over

bool CAIBuildUnitPlan::TakeOffOrder(CGXUnit& unit, CProvince*& place)
{
    // Answers false and changes nothing for a unit this plan has not ordered. Otherwise the unit
    // leaves the list, and place is its province, or null when its location is no valid slot.
    auto it = m_unitsUnderConstruction.Find(unit.GetID());
    if (it.IsEnd())
        return false;
    m_unitsUnderConstruction.Remove(it);
    // The unit is raised where it stands.
    place = ProvinceAt(unit.GetLocation());
    if (place)
        m_placesUnderConstruction.Remove(m_placesUnderConstruction.Find(place));
    return true;
}

// The king gets the unit when there is no parent or the parent does not take it.
void CAIBuildUnitPlan::HandOver(CGXUnit& unit)
{
    if (m_pParent && GiveUnit(*m_pParent, unit))
        return;
    GiveUnit(GetKing(), unit);
}

bool CAIBuildUnitPlan::AssignUnit(CGXUnit& unit)
{
    CProvince* place = nullptr;
    if (!TakeOffOrder(unit, place))
        return true;
    if (place)
        GiveBackProvince(*place);
    HandOver(unit);
    // The last unit handed over ends the plan, provided no whole batch is still wanted.
    if (IsActive() && !HasUnitsOnOrder() && NothingLeftToBuild())
        Finish();
    return true;
}

void CAIBuildUnitPlan::NotifyConstructionCancelled(CGXUnit& unit)
{
    CProvince* place = nullptr;
    if (TakeOffOrder(unit, place)) {
        unit.SetAgent(nullptr);
        if (place)
            GiveBackProvince(*place);
    }
    // While another place is lent, its build is already under way and no further place is
    // requested.
    if (m_placesLent.IsEmpty())
        FinishOrAskAgain();
}

// ------------------------------------------------------------------ armies

CAIBuildArmyPlan::CAIBuildArmyPlan(CAIKing& king) : CAIBuildUnitPlan(king)
{
    // Men go by the thousand and guns by the ten, the same steps OrderFor rounds to.
    m_anBatch[0] = 1000;
    m_anBatch[1] = 1000;
    m_anBatch[2] = 10;
}

CAIBuildArmyPlan::Order CAIBuildArmyPlan::OrderFor(CGXCountry& c, float strength, int cavalry, int artillery,
                                                   float fireWeight, float shockWeight, CProvince& province)
{
    // Splits a wanted strength over the three kinds: cavalry by its share of price and shock,
    // artillery by a tenth of the strength, infantry for what remains. The cavalry and artillery
    // passed in are subtracted from their targets.
    Order o;
    int32_t* wanted = o.wanted;
    float* weight = o.weight;
    const float infFire = c.GetInfantryFire(), infShock = c.GetInfantryShock();
    const float cavFire = c.GetCavalryFire(), cavShock = c.GetCavalryShock();
    const float artFire = c.GetArtilleryFire(), artShock = c.GetArtilleryShock();
    // The shock weight leaves the infantry alone and multiplies the
    // artillery's fire term together with the fire weight.
    weight[0] = infFire * fireWeight + infShock;
    weight[1] = fireWeight * cavFire + cavShock * shockWeight;
    weight[2] = shockWeight * (fireWeight * artFire) + artShock;
    const int infCost = c.GetInfantryBuildCost();
    const int cavCost = c.GetCavalryBuildCost();
    if (c.CanBuildCavalry()) {
        const int sum = infCost + cavCost;
        // The dearer cavalry is, the smaller its share. Equal costs give 0.5, and shocks of 1 for
        // foot and 3 for horse scale that to 0.375. A strength of 20000 then gives 7500; less 800
        // cavalry already there it is 6700, rounded to 7000.
        float share = sum >= 1 ? static_cast<float>(infCost) / static_cast<float>(sum) : 1.0f;
        if (infShock + cavShock >= 1.0f)
            share *= cavShock / (infShock + cavShock);
        const int64_t x = static_cast<int64_t>(ClampToInt(std::trunc(share * strength))) - cavalry;
        wanted[1] = RoundPositive(x, 1000);
    }
    if (c.CanBuildArtillery()) {
        int64_t a = 0;
        // At strength 20000 and a weight of 8 this is 2000 / 8 = 250 guns. An enemy fortress of
        // level 3 adds 30, and 40 guns already there leave 240 to order.
        if (weight[2] > 0.0f)
            a = ClampToInt(std::trunc(static_cast<double>(strength * 0.1f / weight[2])));
        if (province.HasEnemyFortress(c.GetCountryID()))
            a += 10 * static_cast<int64_t>(province.GetFortressLevel());
        wanted[2] = RoundPositive(a - artillery, 10);
    }
    // Cavalry at more than twice the infantry's price is ordered only while the country has no
    // more than one horseman to four foot.
    if (cavCost > 2 * infCost && c.GetTotalCavalry() > c.GetTotalInfantry() / 4)
        wanted[1] = 0;
    // The country's guns are capped at one per full thousand foot: 20000 foot allow 20, and from
    // 21 on no more are ordered.
    if (c.GetTotalArtillery() > c.GetTotalInfantry() / 1000)
        wanted[2] = 0;
    // Worked out after the two cuts above, so infantry makes up the strength of whatever they
    // removed.
    const double left = static_cast<double>(strength) - static_cast<double>(wanted[1]) * weight[1] -
                        static_cast<double>(wanted[2]) * weight[2];
    wanted[0] = RoundPositive(ClampToInt(std::trunc(PerWeight(left, weight[0]))), 1000);
    return o;
}

void CAIBuildArmyPlan::Evaluate(float strength, int, int cavalry, int artillery, float fireWeight, float shockWeight,
                                CProvince& province)
{
    CAIMilitaryPlan::Evaluate(province, nullptr);
    const Order o = OrderFor(GetCountry(), strength, cavalry, artillery, fireWeight, shockWeight, province);
    for (int k = 0; k < kKinds; ++k) {
        m_anWanted[k] = o.wanted[k];
        // The weights are kept with the order because TryBuild needs them to convert a surplus of
        // one kind into another.
        m_afWeight[k] = o.weight[k];
    }
    if (o.Empty())
        m_fPriority = -1.0f;
}

float CAIBuildArmyPlan::GetBuildCost(int a1, int a2, int a3, int)
{
    return GetCountry().GetBuildArmyCost(a1, a2, a3);
}

int CAIBuildArmyPlan::GetBuildLimit(CProvince& place) { return place.GetArmyBuildLimit(); }

bool CAIBuildArmyPlan::CanBuildUnit(int a1, int a2, int a3, int province)
{
    return GetCountry().CanBuildArmy(province, a1, a2, a3) != 0;
}

void CAIBuildArmyPlan::BuildUnit(const DynamicID& id, int a1, int a2, int a3, int province)
{
    // The request this build serves may start another build from now on.
    if (CAIPlan* parent = m_pParent ? m_pParent->GetPlan() : nullptr)
        if (auto* r = static_cast<CAIArmyRequest*>(parent->GetRequest(AI_RESOURCE_ARMY)))
            r->buildStarted = 0;
    GetCountry().BuildArmy(id, province, a1, a2, a3, GetID());
}

void CAIBuildArmyPlan::RequestProvince()
{
    // Without a target province nothing is requested, and the plan waits.
    if (m_pProvince)
        GetKing().RequestBarrack(*this, *m_pProvince);
}

void CAIBuildArmyPlan::GiveBackProvince(CProvince& place) { GiveBarrack(GetKing(), place); }

bool CAIBuildArmyPlan::RemoveBarrack(CProvince& place)
{
    // The sum asked for was meant for this barrack, so the request is closed along with the loan.
    ClearMoneyRequest();
    return m_placesLent.Remove(&place) != 0;
}

bool CAIBuildArmyPlan::AssignArmy(CGXLandUnit& army) { return AssignUnit(army); }

void CAIBuildArmyPlan::NotifyArmyConstructionCancelled(CGXLandUnit& army)
{
    // The lost men are wanted again. They must be added before NotifyConstructionCancelled, which
    // decides from these numbers whether to finish or to ask for another place.
    m_anWanted[0] = ClampToInt(static_cast<double>(m_anWanted[0]) + WholeUp(army.GetInfantry()));
    m_anWanted[1] = ClampToInt(static_cast<double>(m_anWanted[1]) + WholeUp(army.GetCavalry()));
    m_anWanted[2] = ClampToInt(static_cast<double>(m_anWanted[2]) + WholeUp(army.GetArtillery()));
    NotifyConstructionCancelled(army);
}

// ------------------------------------------------------------------ fleets

CAIBuildFleetPlan::CAIBuildFleetPlan(CAIKing& king) : CAIBuildUnitPlan(king) {}

void CAIBuildFleetPlan::Evaluate(int warships, int galleys, int transports, CProvince& province)
{
    CAIMilitaryPlan::Evaluate(province, nullptr);
    // Comes after the base evaluation, because it sets the priority to -1 when no ship is left to
    // build.
    SetBuild(warships, galleys, transports);
}

// Also fits a plan already running: the numbers passed in replace the old ones, and a plan left
// with nothing to build finishes at once.
void CAIBuildFleetPlan::SetBuild(int warships, int galleys, int transports)
{
    CGXCountry& c = GetCountry();
    m_afWeight[0] = c.GetWarshipFire() + c.GetWarshipShock();
    m_afWeight[1] = c.GetGalleyFire() + c.GetGalleyShock();
    // With a weight of 0, surplus transports are never converted into galleys in TryBuild.
    m_afWeight[2] = 0.0f;
    int64_t w[kKinds] = {warships, galleys, transports};
    // Ships on order count as built; vanished ones are skipped.
    for (const DynamicID& id : m_unitsUnderConstruction)
        if (auto* f = dynamic_cast<CGXNavalUnit*>(CGXDynamicObject::GetObjectFromID(id))) {
            // With 10 warships asked for and 4 on order, 6 remain wanted. A negative result
            // becomes 0 below.
            w[0] -= WholeUp(f->GetWarships());
            w[1] -= WholeUp(f->GetGalleys());
            w[2] -= WholeUp(f->GetTransports());
        }
    for (int k = 0; k < kKinds; ++k)
        m_anWanted[k] = w[k] > 0 ? static_cast<int32_t>(w[k] > INT_MAX ? INT_MAX : w[k]) : 0;
    if (m_anWanted[0] == 0 && m_anWanted[1] == 0 && m_anWanted[2] == 0) {
        m_fPriority = -1.0f;
        if (IsActive())
            Finish();
    }
}

float CAIBuildFleetPlan::GetBuildCost(int a1, int a2, int a3, int)
{
    return GetCountry().GetBuildFleetCost(a1, a2, a3);
}

int CAIBuildFleetPlan::GetBuildLimit(CProvince& place) { return place.GetFleetBuildLimit(); }

bool CAIBuildFleetPlan::CanBuildUnit(int a1, int a2, int a3, int province)
{
    return GetCountry().CanBuildFleet(province, a1, a2, a3) != 0;
}

void CAIBuildFleetPlan::BuildUnit(const DynamicID& id, int a1, int a2, int a3, int province)
{
    GetCountry().BuildFleet(id, province, a1, a2, a3, GetID());
}

void CAIBuildFleetPlan::RequestProvince()
{
    if (m_pProvince)
        GetKing().RequestPort(*this, *m_pProvince);
}

void CAIBuildFleetPlan::GiveBackProvince(CProvince& place) { GivePort(GetKing(), place); }

bool CAIBuildFleetPlan::RemovePort(CProvince& place) { return m_placesLent.Remove(&place) != 0; }

bool CAIBuildFleetPlan::AssignFleet(CGXNavalUnit& fleet) { return AssignUnit(fleet); }

void CAIBuildFleetPlan::NotifyFleetConstructionCancelled(CGXNavalUnit& fleet)
{
    // As with armies, the lost ships are added back first, so the decision that follows already
    // counts them.
    m_anWanted[0] = ClampToInt(static_cast<double>(m_anWanted[0]) + WholeUp(fleet.GetWarships()));
    m_anWanted[1] = ClampToInt(static_cast<double>(m_anWanted[1]) + WholeUp(fleet.GetGalleys()));
    m_anWanted[2] = ClampToInt(static_cast<double>(m_anWanted[2]) + WholeUp(fleet.GetTransports()));
    NotifyConstructionCancelled(fleet);
}
