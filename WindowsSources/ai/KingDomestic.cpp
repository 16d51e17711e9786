// The king's home affairs, run on every tick: the next manufactory, the
// tolerance of each religion, foreign trading posts in occupied provinces,
// and units stranded abroad or too dear to keep.
#include <vector>

#include "ai/AIMath.h"
#include "ai/King.h"
#include "ai/ManufactoryPlan.h"
#include "foundation/Random.h"
#include "military/Path.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "world/City.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

constexpr int kReligions = CGXReligion::kCount;

// Gives null while there is no province table or when the id is no valid slot, so the callers here
// test the result before use.
CProvince* MapProvince(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

// What the goods of a province add to the score of a manufactory kind:
// each good favours the kind that works it up.
int GoodsScore(const CProvince& p, int kind)
{
    // A province without goods counts as type 0 and scores 0. A listed good gives 10 to the kind
    // it favours and -5 to the others: type 4 gives 10 for kind 3 and -5 for kind 5. No good
    // favours kind 1.
    const CGoods* goods = p.GetGoodsProduced();
    int favoured = 0;
    switch (goods ? goods->type : 0) {
    case 1:
    case 3:
    case 16:
        favoured = 5;
        break;
    case 4:
    case 11:
        favoured = 3;
        break;
    case 8:
    case 9:
        favoured = 2;
        break;
    case 15:
    case 17:
        favoured = 4;
        break;
    default:
        return 0;
    }
    return favoured == kind ? 10 : -5;
}

// Kinds 1 to 5 are the indices of the weights in ChooseManufactoryKind; any other number is
// refused.
bool MayBuildKind(const CGXTechnologyBase& t, int kind)
{
    switch (kind) {
    case 1:
        return t.MayBuildFineArts();
    case 2:
        return t.MayBuildWeaponsManufactury();
    case 3:
        return t.MayBuildNavalSupplies();
    case 4:
        return t.MayBuildRefinery();
    case 5:
        return t.MayBuildGoods();
    default:
        return false;
    }
}

}  // namespace

// ------------------------------------------------------------ manufactories

int CAIKing::ChooseManufactoryKind()
{
    // Draws a kind from 1 to 5 by weight. Each starts at 1 and the state of the country raises
    // some; index 0 keeps weight 0, so that stopping on it can mean "no kind drawn". Technology is
    // not looked at here: the caller tests the kind afterwards.
    CGXCountry& country = GetCountry();
    int w[6] = {0, 1, 1, 1, 1, 1};
    const int stability = country.GetStability();
    // Kind 1 gains weight only while the country has at most two of them. The two stability tests
    // add up: at -1 its weight is 3, at 2 it is 2.
    if (country.m_anManufactories[1] <= 2) {
        if (stability < 3)
            ++w[1];
        if (stability < 0)
            ++w[1];
    }
    if (country.GetYearlyMerchants() > 2.0f)
        w[4] += 3;
    // The coastal tests overlap. With a share of 0.8 and one manufactory of kind 3 already held,
    // kind 3 gets 1 + 1 + 2 = 4 and kind 2 gets 2. A share of exactly 0.5 still counts for kind 2.
    const float coastal = country.GetCoastalShare();
    const bool navalSupplies = country.m_anManufactories[3] >= 1;
    if (coastal < 0.25f && navalSupplies)
        w[2] += 2;
    if (coastal > 0.5f)
        w[3] += 1;
    else
        w[2] += 1;
    if (coastal > 0.75f && navalSupplies)
        w[3] += 2;
    if (country.m_nCityIncome > 100) {
        w[5] += 2;
        w[2] += 1;
    }
    int total = 0;
    for (int v : w)
        total += v;
    int kind = 0;
    if (total > 0) {
        // Walks the weights, taking each off the draw until nothing is left. With weights 0, 1, 2,
        // 1, 1, 1 a draw of 3 becomes 3, 2, 0 and stops at kind 2. A draw of 0 stops at once on
        // index 0 and goes to the even pick below.
        int r = GameRand() % total;
        for (int i = 0; i < 6; ++i) {
            r -= w[i];
            if (r <= 0) {
                kind = i;
                break;
            }
        }
    }
    if (kind == 0) {
        static constexpr int kFallback[5] = {2, 3, 4, 5, 1};
        kind = kFallback[GameRand() % 5];
    }
    return kind;
}

// Scores the owned provinces that can take a facility and have a city, and returns the id of the
// best. Example: city level 3, fortress level 1, national province, coastal, one foreign
// neighbour, favoured good: 3 + 1 + 5 - 2 - 2 + 10 = 15. Returns 0 when no province scores above
// 0, which the caller takes as "none".
int CAIKing::ChooseManufactoryProvince(int kind)
{
    CGXCountry& country = GetCountry();
    const CProvince* capital = country.GetCapitalProvince();
    int best = 0;
    int bestScore = 0;
    for (int id : country.m_ownedProvinces) {
        if (!country.IsPotentialFacility(id))
            continue;
        CProvince* p = MapProvince(id);
        if (!p || !p->city)
            continue;
        // For a colony a flat -3 stands in place of the city level.
        int score = p->city->isColony() ? -3 : p->city->cityLevel;
        if (p == capital)
            score += 5;
        score += p->GetFortressLevel();
        if (country.IsNationalProvince(id))
            score += 5;
        if (p->coastal)
            score -= 2;
        if (CGXReligion::IsDifferent(p->religion, country.GetReligion()))
            score -= 3;
        // Each neighbour owned by another country costs 2; unowned neighbours cost nothing.
        for (int i = 0; i < p->neighborCount; ++i)
            if (const CProvince* q = MapProvince(p->neighbors[i].id); q && q->owner && q->owner != &country)
                score -= 2;
        score += GoodsScore(*p, kind);
        // The strict comparison keeps the earlier province of the list on a tie, and with a start
        // of 0 it shuts out provinces with a score of 0 or less.
        if (score > bestScore) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

// Starts at most one manufactory plan at a time, and none during a war, which would cancel the
// plan anyway.
void CAIKing::ChooseManufacturyPlan()
{
    CGXCountry& country = GetCountry();
    if (m_nManufactoryPlanRunning || !m_bActive || country.AmIAtWar())
        return;
    const int safe = country.GetMaximumSafeManufacturies();
    // Those still under construction count as held, or the country could be taken past its safe
    // number while they are being built.
    const int held = country.m_nManufactories + country.m_nManufactoriesBuilding;
    if (held >= safe)
        return;
    const int kind = ChooseManufactoryKind();
    const int province = ChooseManufactoryProvince(kind);
    // A kind the technology does not allow is not drawn again here; the call ends without a plan,
    // and a later one makes a new draw.
    if (!MayBuildKind(*country.m_pTechnology, kind) || province == 0)
        return;
    auto* plan = new CAIBuildManufactoryPlan(*this);
    plan->Create(*this, province, kind);
    AddAgent(*plan);
    // The priority grows with the room left and the number of cities: safe 5, held 3 and 10 cities
    // give 2 * 10 + 30 = 50. It is set before Start, which already asks the king for the money.
    plan->SetPriority(static_cast<float>(safe - held) * static_cast<float>(country.m_cities.GetSize()) + 30.0f);
    // Set before the start, so that a plan ending inside it clears it.
    m_nManufactoryPlanRunning = 1;
    plan->Start();
}

// ----------------------------------------------------------------- religion

void CAIKing::DetermineReligionTolerance()
{
    // Works out a whole table of wanted tolerances and hands it to the country only when it
    // differs from the present one. The basis is the income of the controlled provinces, summed by
    // religion.
    CGXCountry& country = GetCountry();
    float weight[kReligions] = {};
    float tolerance[kReligions] = {};
    const int state = country.GetReligion();
    const bool stateValid = state >= 0 && state < kReligions;
    float total = 0.0f;
    // A country destined for collapse gets no weighing: 5 for the state religion, and 0 for the
    // rest.
    if (CGXCountry::IsDestinedForCollapse(country.GetCountryID())) {
        if (stateValid)
            tolerance[state] = 5.0f;
    } else {
        for (int id : country.m_controlledProvinces) {
            const CProvince* p = MapProvince(id);
            if (!p || p->religion < 0 || p->religion >= kReligions)
                continue;
            // The 1 added to the income makes a province without income count too.
            const float w = static_cast<float>(p->income) + 1.0f;
            weight[p->religion] += w;
            total += w;
        }
        // The total is also 0 when every controlled province was passed over above, and the shares
        // below divide by it.
        if (country.m_controlledProvinces.IsEmpty() || total == 0.0f) {
            if (stateValid)
                tolerance[state] = 10.0f;
        } else {
            float pool = 0.0f;
            float sum = 0.0f;
            for (int r = 0; r < kReligions; ++r) {
                if (!CGXReligion::DoesReligionExist(r))
                    continue;
                // An existing religion without provinces goes to -10 and adds 10 to the pool; a
                // present one gets its share of the weight on a scale of 10, so 60 of 100 gives 6.
                if (weight[r] < 0.01f) {
                    tolerance[r] = -10.0f;
                    pool += 10.0f;
                } else {
                    tolerance[r] = static_cast<float>(ClampToInt(weight[r] * 10.0f / total));
                    sum += tolerance[r];
                }
            }
            if (sum < 1.0f)
                sum = 1.0f;
            // With too few absent religions to pay for more, the present ones keep their plain
            // shares and the state religion alone is lifted to 10.
            if (sum >= pool) {
                if (stateValid)
                    tolerance[state] = 10.0f;
            } else {
                // The shares of the absent religions go to the present
                // ones, by their own shares, none above 10.
                const float extra = pool - sum;
                // Example: shares 6 and 4 with two absent religions give pool 20, sum 10 and extra
                // 10. The first would gain 6 but is cut to 4 and reaches 10; the second gains 4
                // and stands at 8. The pool falls to 12.
                for (int r = 0; r < kReligions; ++r) {
                    if (!CGXReligion::DoesReligionExist(r) || weight[r] <= 0.99f || tolerance[r] == 0.0f ||
                        tolerance[r] >= 10.0f)
                        continue;
                    float add = static_cast<float>(ClampToInt(tolerance[r] / sum * extra));
                    if (tolerance[r] + add > 10.0f)
                        add = static_cast<float>(ClampToInt(10.0f - tolerance[r]));
                    tolerance[r] += add;
                    pool -= add;
                }
                // What the cap left over is used up in the order of the religions, not by share.
                // In the example 12 - 10 = 2 remains and lifts the second from 8 to 10. A religion
                // reached here goes to the full 10 even if the rest covers less, and so does one
                // whose share came to 0.
                float rest = pool - sum;
                for (int r = 0; r < kReligions && rest > 0.0f; ++r) {
                    if (!CGXReligion::DoesReligionExist(r) || weight[r] <= 0.999f || tolerance[r] >= 10.0f)
                        continue;
                    rest = static_cast<float>(ClampToInt(rest - (10.0f - tolerance[r])));
                    tolerance[r] = 10.0f;
                }
            }
        }
    }
    // Replaces whatever was worked out for the first by the Catholic value, so it must follow all
    // the sharing above.
    tolerance[GXRELIGION_COUNTERREFORM] = tolerance[GXRELIGION_CATHOLIC];
    // A country of another faith keeps no pagan tolerance (its saved record
    // drops one): asking for it would change what a saved game restores.
    if (state != GXRELIGION_PAGAN)
        tolerance[GXRELIGION_PAGAN] = 0.0f;
    // Compared as whole numbers, so a difference in the fraction does not cause a change on every
    // tick. The first difference found sends the whole table.
    for (int r = 0; r < kReligions; ++r)
        if (ClampToInt(tolerance[r]) != ClampToInt(country.m_religion.tolerance[r])) {
            country.ChangeTolerance(tolerance);
            return;
        }
}

// ---------------------------------------------------------- trading posts

void CAIKing::BurnTradingPosts()
{
    CGXCountry& country = GetCountry();
    // The destruction may change the lists.
    std::vector<int> occupied;
    // Takes provinces held but not owned, those without an owner included. Whether a post may be
    // destroyed is asked later, just before each destruction.
    for (int id : country.m_controlledProvinces)
        if (const CProvince* p = MapProvince(id); p && p->owner != &country)
            occupied.push_back(id);
    for (int id : occupied)
        if (country.CanDestroyTradingPost(id))
            country.DestroyTradingPost(id);
}

// --------------------------------------------------------------- disbanding

void CAIKing::DisbandExiled()
{
    // Deals with at most one unit per call: every action returns at once, so the loop does not go
    // on over m_units after a call that may have changed it. The remaining units wait for later
    // ticks.
    CGXCountry& country = GetCountry();
    if (country.AmIAtWar())
        return;
    bool hasPort = false;
    for (int id : country.m_ownedProvinces)
        if (const CProvince* p = MapProvince(id); p && p->port) {
            hasPort = true;
            break;
        }
    for (CGXUnit* u : country.m_units) {
        // Units on the move, in battle or in a siege are left alone. This also passes over a unit
        // sent home below, once it has its path.
        if (!u || u->IsDeleted() || u->HasPath() || u->GetBattle() || u->GetSiegeCombat())
            continue;
        CProvince* where = u->GetProvince();
        // The country's access rule: the unit's own one answers whether it
        // may step from where it stands, which its own province always is.
        if (where && where->owner && where->owner != &country && !country.HaveAccess(where->id)) {
            country.DemobilizeUnit(u);
            return;
        }
        // An exiled unit is sent to the capital if a land path leads there, and is demobilized if
        // it has no place, the country has no capital or no path is found.
        if (u->IsExiled()) {
            CProvince* capital = country.GetCapitalProvince();
            CGXLandPath path;
            if (!where || !capital || !path.Find(u, *where, *capital)) {
                country.DemobilizeUnit(u);
                return;
            }
            auto* e = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
            e->GetData()->unit = u->GetID();
            e->GetData()->province = static_cast<uint16_t>(capital->id);
            e->GetData()->newDestination = 1;
            ProcessLocalEvent(e);
            return;
        }
        // A naval unit is given up when no owned province has a port.
        if (u->isNaval() && !hasPort) {
            country.DemobilizeUnit(u);
            return;
        }
        // Measures the upkeep of this one unit against the income of a whole year; land units are
        // not tested for cost.
        if (u->isNaval() && u->GetMaintenanceCost() > country.GetEstimatedYearlyIncome()) {
            country.DemobilizeUnit(u);
            return;
        }
    }
}
