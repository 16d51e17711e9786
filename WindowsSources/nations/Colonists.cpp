// Colonists and trading posts: where they may go, what an attempt costs, how
// long it travels and how likely it is to succeed, and the chain from the
// sending to the colony or trading post. The sender draws the outcome once;
// every machine applies the same events, and only the host turns an arrival
// into the final outcome, so a province taken meanwhile is decided in one
// place.
#include <algorithm>
#include <cmath>

#include "nations/Country.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "nations/LocalPlayer.h"
#include "sprites/GameMapBase.h"
#include "session/Timer.h"
#include "nations/Firsts.h"
#include "nations/KnowledgeRefresh.h"
#include "military/Server.h"
#include "world/Cheats.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Mecenat.h"
#include "world/OwnerAreas.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/TradingPost.h"

namespace {

// HasColonialWork looks for these two codes in the markers that the send handlers place through
// AddConstruction, so both sides must use the same numbers.
constexpr int kActionTradingPost = 8, kActionColony = 9;
constexpr int kMaskColonial = 16;
constexpr int kExpenseColonists = 5, kExpenseTraders = 6;
constexpr int kRegionSiberia = 13;
// The counter it limits is an integer, so handleColonisationSuccess casts this value before
// comparing.
constexpr float kMaxColonialAttempts = 9999.0f;

// Turns an id from an event or a neighbour list into a pointer, or null when the id is not on the
// map. The methods below rely on that null instead of checking ranges themselves.
CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

bool HotClimate(const CProvince& p) { return p.climate == 4 || p.climate == 6; }

bool EventFlag(int flag) { return gpClient && gpClient->GetEventFlag(flag) != 0; }

// Null when the province or its owner area is missing. Callers must test the result before
// comparing two areas, since two nulls would compare equal.
const CGXLandArea* LandAreaOf(const CProvince* p) { return p && p->ownerArea ? p->ownerArea->GetLandArea() : nullptr; }

// Asks f about the neighbours in turn and stops at the first yes. Neighbour ids that are not on
// the map are skipped, so f gets a valid province, and a province without neighbours answers
// false.
template <class F>
bool AnyNeighbour(const CProvince& p, F f)
{
    for (int i = 0; i < p.neighborCount; ++i)
        if (const CProvince* q = MapProvince(p.neighbors[i].id))
            if (f(*q))
                return true;
    return false;
}

// A colony or trading post of any country is already on its way there.
bool HasColonialWork(const CProvince& p)
{
    // The list can hold null entries, hence the test of c before its action is read.
    for (const CGXConstruction* c : p.constructions)
        if (c && (c->action == kActionTradingPost || c->action == kActionColony))
            return true;
    return false;
}

// The year term of an unowned destination: settlers and traders find the
// first decades harder.
int YearTerm(int cap)
{
    // Steps once every eight years and is never a bonus. With a cap of 25, the year 1492 gives 73
    // / 8 = 9 and so -16; the penalty is gone from 1619 on. With a cap of 10 it is gone from 1499.
    // Years before 1419 count as 1419.
    const int year = std::max(0, Today().year - 1419);
    return std::min(0, year / 8 - cap);
}

// One colonist or trader arrived, failed or was turned back: the envoy on
// the map has finished its journey.
void RemoveEnvoy(CGXCountry* country, int province)
{
    // The list of envoys may not exist on this machine, in which case there is nothing to take
    // off.
    if (CGXMovingMecenatList* envoys = LocalPlayer::TravellingEnvoys())
        envoys->DestroyMecenat(country, province);
}

// Passes the data of one link of the chain on to the next. The send handlers schedule the result
// for the arrival date; the arrival handlers have reached that date and process theirs at once.
void SendOutcome(int type, CGXCountry& c, const CGXColonisationEventData& d, bool schedule)
{
    auto* e = new CGXColonisationEvent(type, c.GetID());
    CGXColonisationEventData& o = *e->GetData();
    o.province = d.province;
    // The price was charged when the colonist or trader set out, so the later events carry none.
    o.cost = 0.0f;
    o.arrival = d.arrival;
    o.success = d.success ? 1 : 0;
    o.construction = d.construction;
    if (schedule)
        ScheduleGlobalEvent(e, d.arrival);
    else
        ProcessGlobalEvent(e);
}

void Pay(CGXCountry& c, float amount, int reason)
{
    auto* pay = new CGXMoneyEvent(_CGXEVT_LOSEMONEY_, c.GetID());
    // Whole units are charged: a price of 55.8 takes 55. CanWeSendColonists and CanWeSendTraders
    // cut their prices the same way, so a treasury that passes their test covers the payment.
    pay->GetData()->amount = std::trunc(amount);
    pay->GetData()->reason = reason;
    ProcessGlobalEvent(pay);
}

}  // namespace

// ------------------------------------------------------------ times and costs

CDate CGXCountry::GetColonialTime(int province)
{
    // Speed is the divisor of the travel time. An efficiency of 0.4 gives 7, a city past the
    // colony stage makes it 10, and a human player at difficulty 3 drops to 9. A distance of 120
    // then takes 120 * 30 / 9 = 400 days. Below difficulty 2 a human player travels faster
    // instead.
    float speed = GetProdEfficiency() * 5.0f + 5.0f;
    if (const CProvince* p = MapProvince(province)) {
        if (p->tradingPost)
            speed += 1.0f;
        else if (p->city)
            speed += p->city->isColony() ? 2.0f : 3.0f;
    }
    if (IsHumanPlayed())
        speed -= static_cast<float>(GetDifficulty() - 2);
    // The fraction is cut off, and the lower limit of 1 keeps the division below from meeting zero
    // or a negative speed.
    const int whole = speed < 1.0f ? 1 : static_cast<int>(speed);
    CDate span;
    span.ConvertFromDays(static_cast<int32_t>(GetDistance(m_nCapital, province) * 30.0f / static_cast<float>(whole)));
    // No journey is shorter than two months, however near the target. GetColonialCost counts these
    // months too, so the limit also feeds into the price.
    if (span.year * 12 + span.month < 2)
        span = CDate(0, 2, 0);
    return span;
}

float CGXCountry::GetColonialCost(int province)
{
    // A worked price: 12 months of travel, a level 2 colony and wilderness 3 give 12 - 2 + 12 =
    // 22, so 220 + 100. On a mild coast with no settled neighbour of ours 15 is added, and 335 / 6
    // is 55.8 before inflation.
    const CProvince* p = MapProvince(province);
    if (!p)
        return 0.0f;
    const CDate time = GetColonialTime(province);
    const int months = time.year * 12 + time.month;
    // What already stands there makes the next colonist cheaper: a trading post counts one, a
    // colony its colonyLevel, and a larger city twice its colonialLevel, which is a different
    // field.
    int settled = 0;
    if (p->tradingPost)
        settled = 1;
    else if (p->city)
        settled = p->city->isColony() ? p->city->colonyLevel : 2 * p->city->colonialLevel;
    float v = static_cast<float>(months - settled + 4 * p->wilderness) - GetLeaderBonus(province);
    // A low or negative sum, as a large leader bonus can produce, still counts as 10.
    v = v >= 1.0f ? 10.0f * v : 10.0f;
    v += 100.0f;
    if (HotClimate(*p))
        v += 10.0f;
    if (!p->coastal)
        v += 10.0f;
    // The surcharge falls with the best own neighbour: 15 with no settlement of ours next door, 5
    // beside one for which isCity fails, and 0 beside one for which it holds.
    int n = 15;
    for (int i = 0; i < p->neighborCount; ++i)
        if (const CProvince* q = MapProvince(p->neighbors[i].id); q && q->owner == this && q->city)
            n = std::min(n, q->city->isCity() ? 0 : 5);
    v += static_cast<float>(n);
    if (IsHumanPlayed())
        v += static_cast<float>((GetDifficulty() - 2) * 5);
    // The floor of 20 applies before inflation, so inflation raises the lowest price as well. A
    // sum of 110 gives 18.3 and is lifted to 20.
    const float cost = std::max(20.0f, v / 6.0f);
    return cost * (1.0f + GetInflation());
}

float CGXCountry::GetTPostCost(int province)
{
    const CProvince* p = MapProvince(province);
    if (!p)
        return 0.0f;
    // With negotiation 5, a different religion and no leader bonus the sum is 15 + 5 + 20 = 40. A
    // first post then costs 40 / 3 = 13.3. Raising a level 2 post gives 40 / 5 - 4 = 4, which the
    // floor lifts to 5; inflation comes on top.
    float v = static_cast<float>(3 * p->negotiation) - GetLeaderBonus(province);
    if (CGXReligion::IsDifferent(p->GetReligion(), GetReligion()))
        v += 5.0f;
    v += 20.0f;
    if (IsHumanPlayed())
        v += static_cast<float>((GetDifficulty() - 2) * 5);
    if (!p->tradingPost)
        v /= 3.0f;
    else
        v = v / 5.0f - 2.0f * p->tradingPost->GetLevel();
    return std::max(5.0f, v) * (1.0f + GetInflation());
}

// ------------------------------------------------------------------ chances

int CGXCountry::GetColonialChance(int province)
{
    const CProvince* p = MapProvince(province);
    if (!p)
        return 1;
    // Wilderness 3 leaves 78 of the 90 points. Natives or a battle in the province then take four
    // points for each point of tolerance, so tolerance 5 brings it down to 58.
    int chance = 90 - 4 * p->wilderness;
    if (p->natives > 0 || p->HasCombat())
        chance -= 4 * p->tolerance;
    const CProvince* capital = GetCapitalProvince();
    // Settlers from a hot capital are used to the heat and escape the penalty. A country without a
    // capital province is treated as coming from a mild one.
    if (HotClimate(*p) && !(capital && HotClimate(*capital)))
        chance -= 10;
    chance += static_cast<int>(5.0f * GetLeaderBonus(province));
    if (p->city)
        chance += 4 * p->city->colonyLevel;
    if (p->tradingPost)
        chance += 5;
    if (!CGXReligion::IsDifferent(p->GetReligion(), GetReligion()))
        chance += 5;
    if (IsCultureAccepted(p->culture))
        chance += 8;
    // The fantasy setting skips this whole block: the year, production efficiency, the
    // administrative limit, experience and the controlled neighbour.
    if (!CGXCheats::_isFantasy) {
        if (!p->owner)
            chance += YearTerm(25);
        // An efficiency of 0.5 is worth 5 - 3 = 2 points; below 0.3 this term lowers the chance.
        chance = static_cast<int>(static_cast<float>(chance) + GetProdEfficiency() * 10.0f - 3.0f);
        const CGXLandArea* home = LandAreaOf(capital);
        // Connected means that a neighbour of ours lies in the same land area as the capital.
        // Without a land area for the capital nothing is connected.
        const bool connected =
            home && AnyNeighbour(*p, [&](const CProvince& q) { return q.owner == this && LandAreaOf(&q) == home; });
        // Each colony beyond the administrative value costs five points: 9 colonies with a value
        // of 6 take 15. Growing an existing settlement, or settling next to the home area, is
        // exempt.
        if (!p->city && !connected) {
            const int adm = GetADM();
            if (adm < m_nColonies)
                chance -= 5 * (m_nColonies - adm);
        }
        // A country without experience starts 20 points down and gains one with each attempt that
        // succeeds or fails, until 20 are behind it. Attempts that bounce are not counted.
        if (m_nColonialAttempts < 20)
            chance -= 20 - m_nColonialAttempts;
        if (p->IsAdjacentToControlled(*this))
            chance += 5;
    }
    // The range check must come first, because the country id indexes gCountryControl. A computer
    // player gains 10 points at difficulty 2 and 20 at difficulty 3, but nothing below.
    if (GetCountryID() >= 0 && GetCountryID() < kSlots && gCountryControl[GetCountryID()] == kControlComputer) {
        const int difficulty = GetDifficulty();
        chance += difficulty >= 2 ? 10 * (difficulty - 1) : 0;
    }
    // Even the best prospects can fail and the worst can succeed. The value is limited last, so
    // bonuses beyond 95 still offset penalties.
    return std::clamp(chance, 1, 95);
}

int CGXCountry::GetTPostChance(int province)
{
    const CProvince* p = MapProvince(province);
    if (!p)
        return 1;
    // Natives are not simply a drawback here: below negotiation 4 their province starts better
    // than the flat 60 of an empty one, and above it worse. Negotiation 2 gives 70, negotiation 6
    // gives 50.
    int chance = p->natives > 0 || p->HasCombat() ? 80 - 5 * p->negotiation : 60;
    if (HotClimate(*p))
        chance -= 10;
    chance += static_cast<int>(50.0f * GetTradeEfficiency());
    // Wilderness matters only for the first post; after that the level reached helps with five
    // points each.
    if (p->tradingPost)
        chance += static_cast<int>(5.0f * p->tradingPost->GetLevel());
    else
        chance -= p->wilderness;
    if (!p->owner && !CGXCheats::_isFantasy)
        chance += YearTerm(10);
    if (m_tradingPosts.GetSize() > m_cities.GetSize())
        chance -= 5;
    if (GetCountryID() >= 0 && GetCountryID() < kSlots && gCountryControl[GetCountryID()] == kControlComputer) {
        const int difficulty = GetDifficulty();
        chance += difficulty >= 2 ? 5 * difficulty : 0;
    }
    // Founding another post grows harder when many small ones exist. Ten posts with
    // m_nTradePostLevels at 12 and an administrative value of 6 give 30 - 12 - 6 = 12 points less.
    // Raising an existing post escapes this.
    if (!m_tradingPosts.IsEmpty() && !p->tradingPost) {
        const int excess = 3 * m_tradingPosts.GetSize() - m_nTradePostLevels - GetADM();
        if (excess > 0)
            chance -= excess;
    }
    return std::clamp(chance, 1, 95);
}

// ------------------------------------------------------------- destinations

int CGXCountry::IsPossibleColonistDestination(int province)
{
    CProvince* p = MapProvince(province);
    const CGXCountryID self = GetCountryID();
    if (!p || !p->IsLand() || !p->discoveredBy[self] || p->UnderSiege())
        return 0;
    if (p->owner && p->owner != this)
        return 0;
    // An own province held by someone else cannot be settled until control returns.
    if (p->owner == this && p->controller != this)
        return 0;
    // A province that has grown past both the colony and the colonial city stage takes no more
    // settlers.
    if (p->city && !p->city->isColony() && !p->city->isColonialCity())
        return 0;
    // One work at a time: a trader under way blocks colonists and the other way round, whichever
    // country sent them.
    if (HasColonialWork(*p))
        return 0;
    if (p->coastal)
        return 1;
    // Inland targets need an own neighbour with a settlement past the colony stage. In the
    // Siberian region any own neighbour will do; the region tested is that of the target, not of
    // the neighbour.
    const bool reached = AnyNeighbour(*p, [&](const CProvince& q) {
        return q.owner == this && ((q.city && !q.city->isColony()) || p->region == kRegionSiberia);
    });
    return reached ? 1 : 0;
}

int CGXCountry::IsPossibleTraderDestination(int province)
{
    CProvince* p = MapProvince(province);
    const CGXCountryID self = GetCountryID();
    // Any city rules out a trader, even a small colony of our own.
    if (!p || p->city || p->UnderSiege() || !p->IsLand() || !p->discoveredBy[self])
        return 0;
    // A post can be raised while its level is below 6, and only by the owner of its province.
    if (p->tradingPost && (p->owner != this || p->tradingPost->GetLevel() >= 6.0f))
        return 0;
    if (HasColonialWork(*p))
        return 0;
    // An own province needs neither a coast nor a neighbour of ours, just our control.
    if (p->owner == this)
        return p->controller == this ? 1 : 0;
    if (p->owner)
        return 0;
    // Looser than for colonists: a bare own neighbour is enough to reach inland, whether or not it
    // has a settlement.
    return p->coastal || AnyNeighbour(*p, [&](const CProvince& q) { return q.owner == this; }) ? 1 : 0;
}

int CGXCountry::CanWeSendColonists(int province)
{
    // The order matters: the destination test also rejects unknown provinces, for which
    // GetColonialCost would answer a price of 0. The stock of colonists is a fraction, and 0.99
    // lets one pass that lies a hair under a whole colonist.
    return IsPossibleColonistDestination(province) == 1 && m_fColonists >= 0.99f &&
           static_cast<int>(GetColonialCost(province)) <= static_cast<int>(m_fTreasury);
}

int CGXCountry::CanWeSendTraders(int province)
{
    // Traders are taken from the same stock as colonists, so sending either uses up the other.
    return m_pTechnology->MayPlaceTrader() && IsPossibleTraderDestination(province) == 1 && m_fColonists >= 0.99f &&
           static_cast<int>(GetTPostCost(province)) <= static_cast<int>(m_fTreasury);
}

int CGXCountry::IsColonialCity(int province)
{
    const CProvince* p = MapProvince(province);
    return p && p->city && p->city->isColonialCity() ? 1 : 0;
}

int CGXCountry::IsColonialNation() const
{
    return CGXCheats::_isFantasy || GetYearlyColonists() >= 0.99f || m_nExplorers > 0 || m_nConquistadors > 0;
}

int CGXCountry::IsTradingNation() const
{
    return CGXCheats::_isFantasy || m_nOwnCentresOfTrade > 0 || GetPolicy(3) < 4 ||
           m_pPolicy->GetMerchantsModifier() > 0.0f;
}

bool CGXCountry::IsTordesillasProvinceMarked(const CProvince& province) const
{
    // Applies while event flag 0 is set and flag 4 is not. Unowned land is then marked, and so is
    // land of a Catholic or Counter-Reform owner unless that owner is our military ally.
    if (!EventFlag(0) || EventFlag(4))
        return false;
    const CGXCountry* owner = province.owner;
    if (!owner)
        return true;
    const int r = owner->GetReligion();
    if (r != GXRELIGION_COUNTERREFORM && r != GXRELIGION_CATHOLIC)
        return false;
    return m_pDiplomacy->GetRelation(owner->GetCountryID()).militaryAlliance == 0;
}

int CGXCountry::CanDestroyTradingPost(int province) const
{
    const CProvince* p = MapProvince(province);
    // A post in the very province where its centre of trade is located cannot be destroyed.
    if (!p || !p->tradingPost || (p->cot && p->cot->location == province))
        return 0;
    // The province must be owned by an enemy and already be under our control.
    return p->owner && p->controller == this && IsEnemy(p->owner->GetCountryID()) ? 1 : 0;
}

void CGXCountry::InstallExpansionQuestions()
{
    // The hooks let other modules put these questions without holding a country. Those that take
    // an id look the country up on each call, so an empty slot answers no instead of using a stale
    // pointer.
    ShowDotsQueries::CanWeSendColonists = [](CGXCountry& c, int province) { return c.CanWeSendColonists(province) != 0; };
    ShowDotsQueries::CanWeSendTraders = [](CGXCountry& c, int province) { return c.CanWeSendTraders(province) != 0; };
    CGameMap::questions.mission = [](CGXCountryID id, std::vector<int>& targets) {
        const CGXCountry* c = AtSlot(id);
        if (!c) {
            // Emptied so that the caller does not go on showing the targets of an earlier answer.
            targets.clear();
            return -1;
        }
        return c->GetMissionObjective(targets);
    };
    CGameMap::questions.colonistDestination = [](CGXCountryID id, int province) {
        CGXCountry* c = AtSlot(id);
        return c && c->IsPossibleColonistDestination(province) == 1;
    };
    CGameMap::questions.traderDestination = [](CGXCountryID id, int province) {
        CGXCountry* c = AtSlot(id);
        return c && c->IsPossibleTraderDestination(province) == 1;
    };
}

// ---------------------------------------------------------------- building

void CGXCountry::ConstructTradingPost(int province)
{
    if (!MapProvince(province))
        return;
    RefreshFogOfWar();
    auto* post = new CGXTradingPost;
    // A new post starts at level 1; further traders raise it by one each in
    // handleEstablishTradePost.
    post->SetLevel(1.0f);
    CProvince::GetProvince(province)->SetController(this);
    post->SetInProvince(province);
    m_tradingPosts.Append(post);
    CGameMapBase::InvalidateMap();
    knowledgerefresh::RefreshAll();
    if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
        cots->AssignProvinceToCOT(province);
    // Every other step here runs on all machines, but the name is generated by the host alone.
    if (CGXGame::IsHost())
        CGXServer::GenerateName(post);
}

// ------------------------------------------------------- the colonist chain

int CGXCountry::handleSendColonist(CGXColonisationEvent* e)
{
    // Every machine places the marker and the envoy, but the host alone uses up the colonist,
    // charges the price and schedules the result. Were the others to do so too, one sending would
    // be paid for several times.
    const CGXColonisationEventData& d = *e->GetData();
    CProvince* p = MapProvince(d.province);
    if (!p)
        return 3;
    if (CGXGame::IsHost()) {
        ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_USE_COLONIST_, GetID()));
        // The host's own price: what the sender wrote is never charged.
        Pay(*this, GetColonialCost(d.province), kExpenseColonists);
        // A successful draw schedules an arrival, which can still bounce; a failed one schedules
        // the failure for the same date, so until then both look alike in the schedule's timing.
        SendOutcome(d.success ? _CGXEVT_COLONIST_ARRIVED_ : _CGXEVT_COLONISATION_FAILED_, *this, d, true);
    }
    // The id comes from the event, so the marker is known by the same id on every machine.
    AddConstruction(kActionColony, d.province, d.arrival, kMaskColonial, d.construction, 0, d.success != 0);
    if (LocalPlayer::Country())
        new CGXMovingMecenat(this, m_nCapital, d.province, d.arrival - Today(), d.success != 0, false);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleColonistArrived(CGXColonisationEvent* e)
{
    const CGXColonisationEventData& d = *e->GetData();
    RemoveEnvoy(this, d.province);
    const CProvince* p = MapProvince(d.province);
    // Ownership is read now, not at the sending: a province that another country took during the
    // journey turns the colonist back, while one that became ours is settled as usual.
    if (p && CGXGame::IsHost())
        SendOutcome(!p->owner || p->owner == this ? _CGXEVT_COLONISE_ : _CGXEVT_COLONISATION_BOUNCED_, *this, d,
                    false);
    return 3;
}

int CGXCountry::handleColonisationFailed(CGXColonisationEvent* e)
{
    RemoveEnvoy(this, e->GetData()->province);
    // A failure teaches as much as a success: GetColonialChance counts both.
    ++m_nColonialAttempts;
    return 3;
}

int CGXCountry::handleColonisationBounced(CGXColonisationEvent*)
{
    // The colonist returns to the stock, but the money stays spent. The envoy was already removed
    // on arrival.
    AddColonists(1.0f);
    return 3;
}

namespace {

// What a new colony or trading post does around it: the neighbours' owners
// resent it, the country sees further, the areas and units follow the owner.
void SettleAround(CGXCountry& c, CProvince& p, CGXCountry* previous, bool wasColony)
{
    // The loss is taken per bordering province, not per country: an owner of three neighbours
    // resents the settlement three times, for -3 in all.
    for (int i = 0; i < p.neighborCount; ++i)
        if (const CProvince* q = MapProvince(p.neighbors[i].id); q && q->owner && q->owner != &c)
            c.InternalModifyRelation(q->owner->GetCountryID(), -1.0f);
    c.CheckAllDiscovered(p.id);
    CGXLandArea::NotifyOwnerChanged(p, &c, previous, wasColony);
    if (p.units)
        p.units->UpdateExiled();
}

}  // namespace

int CGXCountry::handleColonisationSuccess(CGXColonisationEvent* e)
{
    const int province = e->GetData()->province;
    CProvince* p = MapProvince(province);
    if (!p)
        return 3;
    m_nColonialAttempts = std::min(m_nColonialAttempts + 1, static_cast<int32_t>(kMaxColonialAttempts));
    // Kept before SetOwner overwrites it, because SettleAround and the notice need to know who
    // owned the province before.
    CGXCountry* previous = p->owner;
    p->SetOwner(this);
    // Has to be read before ConstructCity changes what stands in the province.
    const bool wasColony = p->IsColony() || p->tradingPost;
    // The first settlers bring our religion and culture. The establishment points come from the
    // shared register if there is one, and otherwise go straight into the base victory points.
    if (!p->city) {
        ConstructCity(province);
        p->SetReligion(GetReligion());
        p->culture = GetPrimaryCulture();
        if (gGlobal.m_pEstablishments)
            gGlobal.m_pEstablishments->ClaimColony(*this, *p);
        else
            m_baseVP.Add(BVP_EST, CGXEstablishments::kColonyPoints);
    } else {
        CGXCity& city = *p->city;
        // Each colonist adds 100 people. Natives join once that passes 900: 850 people and natives
        // 4 become 950 and then 1350, with no natives left. Otherwise, a settlement still under
        // 1000 takes our religion and culture and loses its nationalism date.
        city.SetPopulation(city.GetPopulation() + 100.0f);
        if (p->natives > 0 && city.GetPopulation() > 900.0f) {
            city.SetPopulation(city.GetPopulation() + 100.0f * static_cast<float>(p->natives));
            p->SetNumOfNatives(0);
        } else if (city.GetPopulation() < 1000.0f) {
            p->SetReligion(GetReligion());
            p->culture = GetPrimaryCulture();
            p->nationalismDate = CDate();
        }
    }
    SettleAround(*this, *p, previous, wasColony);
    RefreshMap();
    RefreshWindows();
    CGXNotices::NotifyProvinceOwnerChanged(previous, *p);
    CGXNotices::NotifyColonialAction(*this, *p);
    // Set before the mission checks that follow, so that they find the province just settled.
    m_nMissionProvince = province;
    CheckMissions(2);
    CheckMissions(5);
    return 3;
}

// --------------------------------------------------------- the trader chain

int CGXCountry::handleSendTrader(CGXColonisationEvent* e)
{
    const CGXColonisationEventData& d = *e->GetData();
    if (!MapProvince(d.province))
        return 3;
    // Runs like handleSendColonist and uses up a colonist too, but charges the trading post price
    // under its own expense heading.
    if (CGXGame::IsHost()) {
        ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_USE_COLONIST_, GetID()));
        Pay(*this, GetTPostCost(d.province), kExpenseTraders);
        SendOutcome(d.success ? _CGXEVT_TRADER_ARRIVED_ : _CGXEVT_ESTABLISH_TRADEPOST_FAILED_, *this, d, true);
    }
    AddConstruction(kActionTradingPost, d.province, d.arrival, kMaskColonial, d.construction, 0, d.success != 0);
    if (LocalPlayer::Country())
        new CGXMovingMecenat(this, m_nCapital, d.province, d.arrival - Today(), d.success != 0, true);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleTraderArrived(CGXColonisationEvent* e)
{
    const CGXColonisationEventData& d = *e->GetData();
    RemoveEnvoy(this, d.province);
    const CProvince* p = MapProvince(d.province);
    if (p && CGXGame::IsHost()) {
        // Stricter than for colonists: a city that appeared during the journey turns the trader
        // back, even if it is our own.
        const bool open = !p->city && (!p->owner || p->owner == this);
        SendOutcome(open ? _CGXEVT_ESTABLISH_TRADEPOST_ : _CGXEVT_ESTABLISH_TRADEPOST_BOUNCED_, *this, d, false);
    }
    return 3;
}

int CGXCountry::handleEstablishTradePostFailed(CGXColonisationEvent* e)
{
    // Unlike a failed colony, this leaves m_nColonialAttempts alone, so trading brings no
    // experience for settling.
    RemoveEnvoy(this, e->GetData()->province);
    return 3;
}

int CGXCountry::handleEstablishTradePostBounced(CGXColonisationEvent*)
{
    AddColonists(1.0f);
    return 3;
}

int CGXCountry::handleEstablishTradePost(CGXColonisationEvent* e)
{
    const int province = e->GetData()->province;
    CProvince* p = MapProvince(province);
    if (!p)
        return 3;
    // As for colonies, the former owner must be saved before SetOwner replaces it.
    CGXCountry* previous = p->owner;
    p->SetOwner(this);
    if (!p->tradingPost) {
        ConstructTradingPost(province);
        if (gGlobal.m_pEstablishments)
            gGlobal.m_pEstablishments->ClaimTradingPost(*this, *p);
        else
            m_baseVP.Add(BVP_EST, CGXEstablishments::kTradingPostPoints);
    } else {
        // Only a newly founded post earns establishment points; a higher level does not.
        p->tradingPost->SetLevel(p->tradingPost->GetLevel() + 1.0f);
    }
    SettleAround(*this, *p, previous, true);
    RefreshWindows();
    RefreshMap();
    m_nMissionProvince = province;
    CheckMissions(6);
    CGXNotices::NotifyProvinceOwnerChanged(previous, *p);
    CGXNotices::NotifyColonialAction(*this, *p);
    return 3;
}

int CGXCountry::handleDestroyTPost(CGXProvEvent* e)
{
    CProvince* p = MapProvince(e->GetData()->province);
    if (!p || !p->tradingPost)
        return 3;
    // Relations drop by 20 with the country that controls the province, not with its owner, and
    // not at all when we control it ourselves.
    if (p->controller && p->controller != this)
        InternalModifyRelation(p->controller->GetCountryID(), -20.0f);
    p->DestroySettlement();
    return 3;
}
