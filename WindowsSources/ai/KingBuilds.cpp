// The king's army and fleet builds and the serving of the plans' unit
// requests: the country's wanted troops, the one army build (at war) and
// the one fleet build of the king, and the gathering of armies and fleets
// for a plan, nearest first, with a build for what an army request lacks.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/AIMath.h"
#include "ai/BuildPlans.h"
#include "ai/King.h"
#include "ai/Ministers.h"
#include "ai/Plan.h"
#include "ai/Requests.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "ai/ComputerPlayer.h"
#include "nations/CountryList.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

// A count of men or ships, whole ones up, held to the int range.
int WholeUp(float n) { return ClampToInt(std::ceil(static_cast<double>(n))); }

// Takes 64-bit input so that a difference of two int counts cannot overflow before it is clamped.
// A surplus (3000 wanted, 3500 held) becomes 0, and anything above INT32_MAX is held there.
int AtLeastZero(int64_t v) { return v > 0 ? (v > INT32_MAX ? INT32_MAX : static_cast<int>(v)) : 0; }

// The comparisons run in 64 bits, and the cast happens only once the value lies between lo and hi,
// so it loses nothing.
int Within(int64_t v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : static_cast<int>(v); }

// Troops counted against what the country can support: artillery pieces
// weigh a hundred men.
int64_t TroopLoad(const CGXCountry& c)
{
    // Both large terms are widened before the arithmetic, so the sum is done in 64 bits. 20000
    // foot, 5000 horse and 30 pieces give 20000 + 5000 + 3000 = 28000.
    return static_cast<int64_t>(c.GetTotalInfantry()) + c.GetTotalCavalry() + 100 * static_cast<int64_t>(c.GetTotalArtillery());
}

// The limit is twice the supported men, and reaching it exactly is still allowed: a load of 28000
// passes with 14000 supported men and is over with 13999.
bool OverSupport(const CGXCountry& c) { return TroopLoad(c) > 2 * static_cast<int64_t>(c.GetMaxSupportedMen()); }

// The squared distance between where two provinces' units are drawn.
float DistanceSquared(const CProvince& a, const CProvince& b)
{
    // No square root is taken, since the result only ranks units. Penalties added to it must
    // therefore be squared distances too: 250000 stands for 500 map units.
    const double dx = static_cast<double>(a.unitX - b.unitX);
    const double dy = static_cast<double>(a.unitY - b.unitY);
    return static_cast<float>(dx * dx + dy * dy);
}

// One-way test: only the first area's neighbour list is searched. A null area on either side gives
// false, so callers may pass one unchecked.
bool Lists(CGXOwnerArea* area, CGXOwnerArea* other) { return area && other && !area->neighbors.Find(*other).IsEnd(); }

bool WantsSpecialLeader(int leaderType) { return leaderType == GXLEADER_CONQUISTADOR || leaderType == GXLEADER_EXPLORER; }

// Retreating rules a unit out in every case. Being in combat does so only when neither inCover nor
// inSiege holds.
bool CanMoveNow(const CGXUnit& u) { return !u.IsRetreating() && (!u.IsInCombat() || u.inCover() || u.inSiege()); }

// What a candidate unit's leaders must be for the leader kind wanted.
bool LeaderFits(const CGXUnit& u, int leaderType)
{
    // Works in both directions: a request for a conquistador or explorer takes only units that can
    // explore, and any other request refuses units with a special leader, which keeps those free
    // for the requests that need them.
    return WantsSpecialLeader(leaderType) ? u.CanExplore() : !u.HasSpecialLeader();
}

using Candidates = std::vector<std::pair<float, CGXUnit*>>;
// The scans stop once this many units have qualified, so a larger country offers the first 100 in
// list order, not the nearest 100. It also bounds the quadratic sort below to 4950 comparisons.
constexpr size_t kMaxCandidates = 100;

// Lowest score first: every later candidate with a strictly lower score is
// swapped forward, in this order.
void SortCandidates(Candidates& c)
{
    // Equal scores do not keep their scan order: 5a, 5b, 3c becomes 3c, 5b, 5a. Another sort
    // routine could change which of two equally distant units is assigned first.
    for (size_t i = 0; i < c.size(); ++i)
        for (size_t j = i + 1; j < c.size(); ++j)
            if (c[j].first < c[i].first)
                std::swap(c[i], c[j]);
}

std::vector<CGXUnit*> Snapshot(CGXUnitList& list)
{
    // Copies the pointers and drops null entries, so a caller can remove units from the list while
    // walking the copy. The units themselves are not copied.
    std::vector<CGXUnit*> units;
    units.reserve(static_cast<size_t>(list.GetSize()));
    for (CGXUnit* u : list)
        if (u)
            units.push_back(u);
    return units;
}

CAIPlan* LivePlan(const CGXID& id)
{
    // Plans are recorded by id and looked up on each use, so no pointer to an ended plan is kept.
    // A plan that is finished or cancelled counts as none even while its id is still recorded,
    // which frees the way for the next build.
    if (id == NOID)
        return nullptr;
    CIdentity* object = CIdentity::GetObjectFromID(id);
    CAIAgent* agent = object ? object->AsComputerAgent() : nullptr;
    CAIPlan* plan = agent ? agent->GetPlan() : nullptr;
    return plan && !plan->IsFinished() && !plan->IsCanceled() ? plan : nullptr;
}

}  // namespace

// ---------------------------------------------------------- wanted troops

void CAIKing::CalcWantedTroops()
{
    // Collects everything the calculation needs into one record, then hands it to WantedTroops,
    // which reads nothing but that record and writes the six counts.
    CGXAI& c = GetCountry();
    WantedTroopsFacts f;
    f.provinceIncome = c.m_nCityIncome;
    f.supportedMen = c.GetMaxSupportedMen();
    f.canBuildCavalry = c.CanBuildCavalry() != 0;
    f.canBuildArtillery = c.CanBuildArtillery() != 0;
    f.infantryCost = c.GetInfantryBuildCost();
    f.cavalryCost = c.GetCavalryBuildCost();
    f.colonial = c.IsColonialNation() != 0;
    f.admirals = GetAdmirals().GetSize();
    f.shipyards = c.m_nShipyards;
    f.ownedProvinces = c.m_ownedProvinces.GetSize();
    f.coastalShare = c.GetCoastalShare();
    f.countryId = c.GetCountryID();
    f.investmentBudget = c.GetInvestmentBudget();
    const CGXCountry::NavalMaintenance naval = c.GetNavalMaintenance();
    f.navalUpkeep = naval.warships + naval.galleys + naval.transports;
    // The neighbours' fleets, and those of the four great sea powers among
    // one another.
    CGXCountryList rivals;
    for (int slot = 0; slot < CGXCountry::kSlots; ++slot)
        if (c.m_abNeighbour[slot])
            rivals.Append(slot);
    // The first number in each row is the country, the other three are its rivals. A rival that is
    // also a neighbour changes nothing, because only the highest fleet power is used.
    static constexpr int kSeaPowers[4][4] = {{1, 8, 2, 4}, {2, 8, 1, 4}, {4, 8, 2, 1}, {8, 1, 2, 4}};
    for (const auto& row : kSeaPowers)
        if (row[0] == f.countryId)
            for (int k = 1; k < 4; ++k)
                rivals.Append(row[k]);
    f.rivalFleetPower = GetHighestFleetPower(rivals);
    rivals.RemoveAll();
    WantedTroops(f, m_anWantedTroops);
}

void CAIKing::WantedTroops(const WantedTroopsFacts& f, int32_t wanted[6])
{
    // n is the income, capped so that 200 men for each point stay within the supported men. With
    // income 150 and 20000 supported, 30000 is too many, so n becomes 100: 22000 infantry, 11000
    // cavalry and 55 artillery where all arms can be built.
    int64_t n = f.provinceIncome;
    if (n * 200 > f.supportedMen)
        n = f.supportedMen / 200;
    int64_t infantry = n * 200 + 2000;
    int64_t cavalry = f.canBuildCavalry ? n * 100 + 1000 : 0;
    const int64_t artillery = f.canBuildArtillery ? n / 2 + 5 : 0;
    // Cheap horse: more cavalry, half the foot.
    if (f.cavalryCost / 2 < f.infantryCost) {
        // Carrying on the example of 22000 foot and 11000 horse, this gives 16500 cavalry and
        // 11000 infantry.
        cavalry += cavalry / 2;
        infantry = infantry / 2;
    }
    int64_t warships = 0, galleys = 0;
    int64_t transports = (f.colonial ? 2 : 1) * 2 * f.admirals;
    // With 3 admirals, 4 shipyards, 20 provinces and a coastal share of 0.5 this is 6 + 8 + 10 =
    // 24 ships.
    int64_t ships = 2 * f.admirals + 2 * f.shipyards + ClampToInt(static_cast<double>(f.ownedProvinces) * f.coastalShare);
    if (f.rivalFleetPower > static_cast<float>(ships))
        ships = ClampToInt(f.rivalFleetPower);
    // The cap comes after the rivals' fleet power, so even a strong rival cannot push the number
    // past one ship for each owned province: 24, or 30 to match a rival, both become 20 with 20
    // provinces.
    if (ships > f.ownedProvinces)
        ships = f.ownedProvinces;
    switch (f.countryId) {
    case 10:
    case 11:
    case 22:
    case 26:
        // Galley powers.
        galleys = 2 * ships;
        warships = ships / 2;
        break;
    default:
        warships = ships;
        break;
    }
    // No navy at all when its upkeep eats more than a fifth of the budget.
    if (f.investmentBudget / 5.0f < f.navalUpkeep)
        warships = galleys = transports = 0;
    // The order must agree with the kWanted indices through which the build updates read the
    // array.
    const int64_t all[6] = {infantry, cavalry, artillery, warships, galleys, transports};
    for (int k = 0; k < 6; ++k)
        wanted[k] = AtLeastZero(all[k]);
}

float CAIKing::GetHighestFleetPower(CGXCountryList& countries)
{
    // Four galleys weigh as much as one warship: 10 warships and 8 galleys make 12. Ids out of
    // range and empty slots are passed over, and an empty list gives 0, which leaves the wanted
    // ships unchanged.
    float best = 0.0f;
    for (CGXCountryID id : countries) {
        CGXCountry* c = id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
        if (!c)
            continue;
        const float power = static_cast<float>(c->GetTotalWarships() + c->GetTotalGalleys() / 4);
        if (power > best)
            best = power;
    }
    return best;
}

// ----------------------------------------------------------------- builds

CAIPlan* CAIKing::GetArmyBuildPlan() const { return LivePlan(m_armyBuildPlan); }

CAIPlan* CAIKing::GetFleetBuildPlan() const { return LivePlan(m_fleetBuildPlan); }

bool CAIKing::NotifyBuildPlanEnded(CAIAgent& agent)
{
    // True means that the agent was one of the king's own two builds and its record is now free.
    // Builds started by TryBuild for a requesting plan are not recorded here, so they give false.
    if (agent.GetID() == m_fleetBuildPlan) {
        m_fleetBuildPlan = NOID;
        return true;
    }
    if (agent.GetID() == m_armyBuildPlan) {
        m_armyBuildPlan = NOID;
        return true;
    }
    return false;
}

void CAIKing::UpdateArmyBuilds()
{
    CGXAI& c = GetCountry();
    if (!c.AmIAtWar() || GetArmyBuildPlan())
        return;
    // Each arm is clamped on its own, so a surplus of infantry does not hide a lack of cavalry.
    const int infantry = AtLeastZero(static_cast<int64_t>(m_anWantedTroops[kWantedInfantry]) - c.GetTotalInfantry());
    const int cavalry = AtLeastZero(static_cast<int64_t>(m_anWantedTroops[kWantedCavalry]) - c.GetTotalCavalry());
    const int artillery = AtLeastZero(static_cast<int64_t>(m_anWantedTroops[kWantedArtillery]) - c.GetTotalArtillery());
    if (infantry == 0 && cavalry == 0 && artillery == 0)
        return;
    if (OverSupport(c))
        return;
    CProvince* capital = c.GetCapitalProvince();
    if (!capital)
        return;
    auto* plan = new CAIBuildArmyPlan(*this);
    plan->Create(*this);
    // Recorded before Start: written afterwards, the id would undo the clearing by
    // NotifyBuildPlanEnded for a plan that ends inside Start.
    m_armyBuildPlan = plan->GetID();
    const float missing = static_cast<float>(static_cast<int64_t>(infantry) + cavalry + artillery);
    plan->Evaluate(missing, 0, 0, 0, 0.0f, 0.0f, *capital);
    // A country without any army builds first of all.
    plan->SetPriority(c.GetTotalArmies() <= 0 ? 350.0f : 65.0f);
    AddAgent(*plan);
    plan->Start();
}

void CAIKing::UpdateFleetBuilds()
{
    CGXAI& c = GetCountry();
    // At most ten of each kind are asked for at a time: 40 galleys wanted and 25 held give 10, not
    // 15. Unlike the army build, this one also runs in peace.
    const int warships = Within(static_cast<int64_t>(m_anWantedTroops[kWantedWarships]) - c.GetTotalWarships(), 0, 10);
    const int galleys = Within(static_cast<int64_t>(m_anWantedTroops[kWantedGalleys]) - c.GetTotalGalleys(), 0, 10);
    const int transports =
        Within(static_cast<int64_t>(m_anWantedTroops[kWantedTransports]) - c.GetTotalTransports(), 0, 10);
    // A running build is given the present shortfall instead of a second plan beside it. This
    // comes before the test for zero, so the running plan also learns that nothing is missing any
    // more.
    if (CAIPlan* recorded = GetFleetBuildPlan()) {
        if (auto* running = dynamic_cast<CAIBuildFleetPlan*>(recorded))
            running->SetBuild(warships, galleys, transports);
        return;
    }
    if (warships == 0 && galleys == 0 && transports == 0)
        return;
    CProvince* capital = c.GetCapitalProvince();
    if (!capital)
        return;
    auto* plan = new CAIBuildFleetPlan(*this);
    plan->Create(*this);
    m_fleetBuildPlan = plan->GetID();
    plan->Evaluate(warships, galleys, transports, *capital);
    plan->SetPriority(10.0f);
    AddAgent(*plan);
    plan->Start();
}

// --------------------------------------------------------------- requests

void CAIKing::RequestArmy(CAIPlan& plan, float power, float factor1, float factor2, CProvince& where,
                          CGXLeaderType leader)
{
    if (!plan.IsActive())
        return;
    // A plan has one army request at a time. Asking again only adds power, so 3000 and then 1000
    // make 4000, while the province, leader kind and factors of the first call stay as they were.
    if (auto* r = static_cast<CAIArmyRequest*>(plan.GetRequest(AI_RESOURCE_ARMY))) {
        r->SetValue(r->GetValue() + power);
        return;
    }
    auto* r = new CAIArmyRequest(&plan);
    r->SetValue(power);
    r->leaderType = leader;
    r->province = &where;
    r->factor1 = factor1;
    r->factor2 = factor2;
    plan.RequestSlot(AI_RESOURCE_ARMY) = r;
    AddRequest(AI_RESOURCE_ARMY, r, true);
}

void CAIKing::RequestFleet(CAIPlan& plan, float power, int capacity, CProvince& where, CGXLeaderType leader)
{
    if (!plan.IsActive())
        return;
    if (auto* r = static_cast<CAIFleetRequest*>(plan.GetRequest(AI_RESOURCE_FLEET))) {
        r->SetValue(r->GetValue() + power);
        // Added as doubles and clamped, so repeated requests cannot overflow the int.
        r->capacity = ClampToInt(static_cast<double>(r->capacity) + capacity);
        return;
    }
    auto* r = new CAIFleetRequest(&plan);
    r->SetValue(power);
    r->leaderType = leader;
    r->province = &where;
    r->capacity = capacity;
    plan.RequestSlot(AI_RESOURCE_FLEET) = r;
    AddRequest(AI_RESOURCE_FLEET, r, true);
}

// -------------------------------------------------------------- gathering

void CAIArmyRequest::CollectUnits(CAIKing& king)
{
    if (!m_pPlan || !m_pPlan->IsActive() || !province)
        return;
    CGXAI& country = king.GetCountry();
    if (!country.m_units.IsEmpty()) {
        const float P = GetPriority();
        CProvince& wanted = *province;
        Candidates candidates;
        // The scan changes no unit list (it only hands masterless armies to
        // the king, in the king's own list), so it walks the country's list
        // itself.
        for (CGXUnit* u : country.m_units) {
            if (!u)
                continue;
            if (candidates.size() >= kMaxCandidates)
                break;
            CAIAgent* agent = AgentOf(u->GetAgent());
            if (!agent) {
                // An army nobody commands is the king's, in the king's list.
                u->SetAgent(&king);
                if (u->isLand() && !king.GetArmyList()->Contains(u))
                    king.GetArmyList()->Append(u);
                // The army is passed over in this scan and can become a candidate from the next
                // one on. The fleet gathering below goes on with such a unit at once.
                continue;
            }
            if (!u->isLand() || agent == m_pPlan)
                continue;
            // The tests below only read; the holder's, which turns away
            // most units, goes first.
            CAIPlan* holder = agent->GetPlan();
            // A unit whose agent has no plan is free to take. Otherwise the holder's root plan
            // must rank at least one full point lower: with P at 66, a holder at 65 gives up the
            // army and one at 65.5 keeps it.
            if (holder && (holder->GetPlanType() == AI_PLAN_TRANSPORT || !holder->IsMilitaryPlan() ||
                           holder->GetRootPlan().GetPriority() > P - 1.0f))
                continue;
            if (!CanMoveNow(*u) || !LeaderFits(*u, leaderType))
                continue;
            // An army aboard a fleet gets no province here and is skipped.
            CProvince* at = u->GetCarryingFleet() ? nullptr : u->GetProvince();
            if (!at)
                continue;
            if (m_pPlan->HasRejectedUnit(*u))
                continue;
            float score = DistanceSquared(*at, wanted);
            // The penalties equal 500 map units for a neighbouring area and 1000 for one farther
            // off. An army 300 units away in the same area scores 90000 and beats one 100 units
            // away in a neighbouring area, at 260000.
            if (at->ownerArea != wanted.ownerArea)
                score += at->ownerArea && wanted.ownerArea && Lists(at->ownerArea, wanted.ownerArea) ? 250000.0f
                                                                                                      : 1000000.0f;
            // Favours free armies slightly: one 110 units away scores 12100 and goes before a held
            // one at 50 units, which scores 2500 + 10000 = 12500.
            if (holder)
                score += 10000.0f;
            candidates.emplace_back(score, u);
        }
        SortCandidates(candidates);
        for (auto& [score, u] : candidates) {
            // Assigning happens in a second pass, after the walk over the country's list has
            // ended. The request, the plan and the unit are tested again each time round, since an
            // earlier assignment may have changed them.
            if (IsFullfilled() || !m_pPlan)
                break;
            if (u->IsDeleted())
                continue;
            if (!m_pPlan->IsActive())
                break;
            auto& army = static_cast<CGXLandUnit&>(*u);
            if (!m_pPlan->AssignArmy(army))
                continue;
            const int i = WholeUp(army.GetInfantry()), c = WholeUp(army.GetCavalry()), a = WholeUp(army.GetArtillery());
            SetValue(GetValue() - CGXLandUnit::GetPower(country, i, c, a));
            // These fields count what has been gathered so far. TryBuild passes them on with the
            // remaining value, so that the build can take account of the troops already assigned.
            infantry = ClampToInt(static_cast<double>(infantry) + i);
            cavalry = ClampToInt(static_cast<double>(cavalry) + c);
            artillery = ClampToInt(static_cast<double>(artillery) + a);
            // A remainder under half a point counts as served: a value of 10 less armies of 6 and
            // 3.7 leaves 0.3 and closes the request.
            if (GetValue() < 0.5f)
                SetFullfilled();
        }
    }
    // Reached even when the country has no units at all, so a request can still lead to a build.
    // The plan may be gone after the assignments, which is why TryBuild tests it again.
    TryBuild();
}

void CAIArmyRequest::TryBuild()
{
    if (!m_pPlan || !province)
        return;
    CGXAI& country = m_pPlan->GetCountry();
    // The support test, which counts the country's troops, last.
    if (IsFullfilled() || buildStarted || WantsSpecialLeader(leaderType) || OverSupport(country))
        return;
    CAIPlan& requester = *m_pPlan;
    // A build that has ordered an army lets the request start another, but
    // not beside itself: while it still raises the rest, a second build for
    // the same shortfall would only wait for barracks and money behind it,
    // and each army ordered would add one more.
    for (CAIAgent* a : requester.GetSubAgents())
        if (a && a->IsActive() && a->GetPlan() && a->GetPlan()->GetPlanType() == AI_PLAN_BUILDARMY)
            return;
    // A shortfall that rounds to no regiment is no build: started, such a plan
    // would hold a barrack and wait for ever for money to raise infantry
    // nobody asked for.
    if (CAIBuildArmyPlan::OrderFor(country, GetValue(), cavalry, artillery, factor1, factor2, *province).Empty())
        return;
    auto* plan = new CAIBuildArmyPlan(requester.GetKing());
    plan->Create(requester);
    plan->Evaluate(GetValue(), infantry, cavalry, artillery, factor1, factor2, *province);
    // Set before Start, so that a further TryBuild during the start returns early. The plan is
    // added under the requester, where the loop above finds it, and the king's own m_armyBuildPlan
    // is left alone.
    buildStarted = 1;
    requester.AddAgent(*plan);
    plan->Start();
}

void CAIFleetRequest::CollectUnits(CAIKing& king)
{
    if (!m_pPlan || !m_pPlan->IsActive() || !province)
        return;
    CGXAI& country = king.GetCountry();
    if (country.m_units.IsEmpty())
        return;
    CProvince& wanted = *province;
    CGXOwnerArea* target = wanted.ownerArea ? wanted.ownerArea->GetSeaArea() : nullptr;
    const float P = GetPriority();
    Candidates candidates;
    for (CGXUnit* u : country.m_units) {
        if (!u)
            continue;
        if (candidates.size() >= kMaxCandidates)
            break;
        CAIAgent* agent = AgentOf(u->GetAgent());
        if (!agent) {
            u->SetAgent(&king);
            if (u->isNaval() && !king.GetFleetList()->Contains(u))
                king.GetFleetList()->Append(u);
            agent = &king;
        }
        if (!u->isNaval() || agent == m_pPlan || !CanMoveNow(*u))
            continue;
        auto& fleet = static_cast<CGXNavalUnit&>(*u);
        // A fleet with next to no fighting power is refused only when no capacity is wanted, since
        // it may still carry troops.
        if (fleet.HasTroopsOn() || (capacity <= 0 && fleet.GetPower() < 0.1f) || !LeaderFits(*u, leaderType))
            continue;
        CAIPlan* holder = agent->GetPlan();
        if (holder && (!holder->IsMilitaryPlan() || holder->GetRootPlan().GetPriority() > P - 1.0f))
            continue;
        if (fleet.GetAttritionLosses() >= 0.9f || m_pPlan->HasRejectedUnit(*u))
            continue;
        if (holder && holder->GetPlanType() == AI_PLAN_TRANSPORT)
            continue;
        CProvince* at = u->GetProvince();
        if (!at)
            continue;
        float score = DistanceSquared(*at, wanted);
        // A fleet in port counts in the sea zone of the port.
        CProvince* sea = at;
        // A port whose sea zone slot is not valid leaves no sea, and the fleet then gets the
        // highest area penalty below.
        if (at->IsLand())
            sea = CProvince::IsValidSlot(at->portSeaZone) ? CProvince::GetProvince(at->portSeaZone) : nullptr;
        CGXOwnerArea* area = sea && sea->ownerArea ? sea->ownerArea->GetSeaArea() : nullptr;
        // The penalties equal 3000 map units for a neighbouring sea and 8000 for any other.
        // Without a target area every fleet gets the higher one, so the order among them still
        // follows distance and the holder penalty.
        if (!area || area != target)
            score += Lists(area, target) ? 9000000.0f : 64000000.0f;
        if (holder)
            score += 250000.0f;
        candidates.emplace_back(score, u);
    }
    SortCandidates(candidates);
    for (auto& [score, u] : candidates) {
        if (IsFullfilled() || !m_pPlan)
            break;
        if (u->IsDeleted())
            continue;
        if (!m_pPlan->IsActive())
            break;
        auto& fleet = static_cast<CGXNavalUnit&>(*u);
        if (!m_pPlan->AssignFleet(fleet))
            continue;
        const int w = WholeUp(fleet.GetWarships()), g = WholeUp(fleet.GetGalleys()), t = WholeUp(fleet.GetTransports());
        SetValue(GetValue() - CGXNavalUnit::GetPower(country, w, g, t));
        // A remainder under 0.9 is dropped, but no fulfilled mark is set here as it is for armies;
        // the capacity counted below may still be open.
        if (GetValue() < 0.9f)
            SetValue(0.0f);
        // A warship or galley uses up one unit of capacity, a transport two: a capacity of 12 less
        // 3 warships, 1 galley and 2 transports leaves 12 - 3 - 1 - 4 = 4.
        const int64_t left = static_cast<int64_t>(capacity) - w - g - 2 * static_cast<int64_t>(t);
        capacity = AtLeastZero(left);
    }
}

void CAIUnitRequest::MergeUnits(CAIAgent&, CGXUnitList* units)
{
    if (!units)
        return;
    const auto free = [](const CGXUnit& u) {
        return !u.IsInCombat() && !u.IsRetreating() && u.GetProvince() && !u.HasSpecialLeader();
    };
    // The walk uses a copy because units are removed from the list itself inside the loop.
    std::vector<CGXUnit*> list = Snapshot(*units);
    for (size_t i = 0; i < list.size(); ++i) {
        CGXUnit* u = list[i];
        if (!u || !free(*u))
            continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            CGXUnit* v = list[j];
            if (!v || v->isLand() != u->isLand() || v->GetLocation() != u->GetLocation() || !free(*v))
                continue;
            // The unit leaves its agent and the list before the merge is requested, so the agent's
            // list no longer offers it for other work.
            v->SetAgent(nullptr);
            units->Remove(v);
            // Emptying the entry keeps the unit from being merged twice. With A, B and C in one
            // place, A takes B and then C, and the outer loop skips both afterwards.
            list[j] = nullptr;
            auto* e = new CGXUnitMergeEvent(_CGXEVT_REQUEST_MERGE_, ALLSERVER);
            e->GetData()->unit1 = u->GetID();
            e->GetData()->unit2 = v->GetID();
            PostToHostEvent(e);
        }
    }
}
