// Ten game years of each campaign on the host, as the session runs them,
// every country played by the computer (no local player): the date event
// every day and a frame step after it. At the end of every day the world's
// rules are checked (books, owners, controllers, unit lists); at every
// year's end every country's too (treasury, manpower, stability) and the
// computer players' (every unit's agent is a live agent that lists it,
// every open request belongs to a live plan), and a line tells what the
// year left: the countries with land, the wars, the rebels, the treasuries
// and which countries ended or rose. The world ten years on goes through a
// save and a load, and saved again gives the same text (but for the rebels'
// orders, which reading a game gives anew). Over the ten years the
// computer countries must have declared wars, fought them and made peace,
// won battles and sieges with their plans' armies, blockaded ports, married
// and allied, and made a trade agreement (each campaign as far as its
// countries can, see ExpectTheComputerCountriesWaged). Two runs of the grand campaign's
// first year with one seed save the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "WorldChecks.h"
#include "ai/Agent.h"
#include "ai/King.h"
#include "ai/Plan.h"
#include "ai/MilitaryPlan.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "session/GlobalHelpers.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/SessionHooks.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/War.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/Ledger.h"

namespace {

using worldchecks::Campaign;

constexpr int kYears = 10;

const Campaign& Named(const char* name)
{
    for (const Campaign& c : worldchecks::Campaigns())
        if (std::string(c.name) == name)
            return c;
    ADD_FAILURE() << "no campaign " << name;
    return worldchecks::Campaigns().front();
}

std::set<std::string> Tags()
{
    std::set<std::string> out;
    for (CGXCountry* c : worldchecks::RealCountries())
        out.insert(c->GetTag());
    return out;
}

std::string Listed(const std::set<std::string>& tags)
{
    std::string out;
    for (const std::string& t : tags)
        out += (out.empty() ? "" : " ") + t;
    return out.empty() ? "none" : out;
}

// Every country, each year's end: its books are finite numbers and in
// their bounds.
// The manpower each country had at the last check, by tag: a scenario may
// give a country more than its ceiling, and the ceiling may fall later.
std::map<std::string, float>& StartManpower()
{
    static std::map<std::string, float> start;
    return start;
}

float ManpowerBound(const CGXCountry& c)
{
    return 2.0f * c.m_fMaxManpower + std::max(1.0f, c.m_fMaxManpower / 12.0f) + 2.0f;
}

// The highest bound of each country since its last check, by tag.
std::map<std::string, float>& YearManpowerBound()
{
    static std::map<std::string, float> bounds;
    return bounds;
}

void RaiseManpowerBounds()
{
    for (CGXCountry* c : worldchecks::RealCountries()) {
        // A country that rose in the year starts from the pool it rose with.
        StartManpower().emplace(c->GetTag(), c->m_fManpower);
        float& b = YearManpowerBound()[c->GetTag()];
        b = std::max(b, ManpowerBound(*c));
    }
}

void ExpectSaneCountry(const CGXCountry& c, const std::string& when)
{
    SCOPED_TRACE(when + ", " + c.GetTag());
    for (float v : {c.m_fTreasury, c.m_fIncome, c.m_fEstimation, c.m_fInflation, c.m_fWarExhaustion, c.m_fBadBoy,
                    c.m_fManpower, c.m_fMaxManpower, c.m_fFinancialPower, c.m_fLandPower, c.m_fNavalPower, c.m_fVP,
                    c.m_fColonists, c.m_fDiplomats, c.m_fMerchants, c.m_fMissionaries})
        EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_GE(c.m_fTreasury, 0.0f);
    EXPECT_GE(c.m_fManpower, 0.0f);
    // The pool grows until it has passed twice the ceiling, by at most the
    // last gain (a month's: a twelfth of the yearly ceiling, at least 1, and
    // the difficulty's few men); above that it only shrinks.
    const auto start = StartManpower().find(c.GetTag());
    const float from = start == StartManpower().end() ? 0.0f : start->second;
    // The ceiling moves (provinces lost in a war lower it): the pool may
    // have grown under the highest ceiling of the year.
    const float bound = std::max(ManpowerBound(c), YearManpowerBound()[c.GetTag()]);
    EXPECT_LE(c.m_fManpower, std::max(from, bound) + 0.001f);
    StartManpower()[c.GetTag()] = c.m_fManpower;
    YearManpowerBound().erase(c.GetTag());
    EXPECT_GE(c.m_fInflation, 0.0f);
    EXPECT_GE(c.GetStability(), -3);
    EXPECT_LE(c.GetStability(), 3);
}

// What the computer countries' expansion stands at: the running plans of
// each kind of the expansion and financial ministers, and the computer
// countries' colonies, trading posts and known provinces.
std::string ExpansionSummary(int* sendersOut = nullptr)
{
    std::map<int, int> plans;
    for (CGXCountry* c : worldchecks::RealCountries()) {
        auto* ai = dynamic_cast<CGXAI*>(c);
        if (!ai || !ai->HasKing())
            continue;
        for (CAIAgent* minister : ai->GetKing()->GetSubAgents())
            if (minister)
                for (CAIAgent* a : minister->GetSubAgents())
                    if (a && a->GetPlan())
                        ++plans[a->GetPlan()->GetPlanType()];
    }
    int colonies = 0, posts = 0, known = 0, senders = 0;
    CDate yearAgo = gpTimer->GetDate();
    yearAgo.AddYears(-1);
    for (CGXCountry* c : worldchecks::RealCountries())
        if (dynamic_cast<CGXAI*>(c)) {
            colonies += c->m_nColonies;
            posts += c->m_tradingPosts.GetSize();
            known += c->m_knownProvinces.GetSize();
            senders += c->m_dateLastColonist >= yearAgo ? 1 : 0;
        }
    if (sendersOut)
        *sendersOut += senders;
    char line[256];
    std::snprintf(line, sizeof line,
                  "plans: %d colonist, %d trader, %d merchant, %d sea, %d land, %d genocide; "
                  "%d colonies, %d trading posts, %d provinces known; %d sent a colonist or trader this year",
                  plans[AI_PLAN_SEND_COLONIST], plans[AI_PLAN_SEND_TRADER], plans[AI_PLAN_SEND_MERCHANT],
                  plans[AI_PLAN_EXPLORE_SEAZONE], plans[AI_PLAN_EXPLORE_PROVINCE], plans[AI_PLAN_GENOCIDE], colonies,
                  posts, known, senders);
    return line;
}

// What the computer countries fought and agreed: events counted as the
// host applies them (wars declared, peace made, battles and sieges won and
// the sieges won by armies of an attack, conquest or invasion plan,
// alliances, trade agreements), and at the year's end the running military
// plans, the alliances and royal marriages, the trade agreements and the
// blockaded ports.
std::map<int, int>& Tally()
{
    static std::map<int, int> counts;
    return counts;
}

constexpr int kSiegeWonByPlan = 1000;

bool OfFightingPlan(const CGXUnit& u)
{
    CAIAgent* agent = AgentOf(u.GetAgent());
    CAIPlan* plan = agent ? agent->GetPlan() : nullptr;
    const int type = plan ? plan->GetPlanType() : -1;
    return type == AI_PLAN_LANDATTACK || type == AI_PLAN_CONQUER || type == AI_PLAN_INVASION;
}

// What the whole run left, beside the year's tally: the tally's counts
// summed over the years, the ports blockaded at the years' ends summed,
// and the wars of the run.
constexpr int kSiegeWonByConquest = 1001;
constexpr int kPortsBlockaded = 1002;
// Land provinces under blockade, summed over every day of the run.
constexpr int kBlockadeDays = 1007;
constexpr int kWarsFought = 1003;         // declared in the run, its sides fought
constexpr int kWarsFoughtAndEnded = 1004; // ... and ended by a peace between them
constexpr int kMarriagesMade = 1005;
constexpr int kMilitaryAlliancesMade = 1006;

std::map<int, int>& Totals()
{
    static std::map<int, int> totals;
    return totals;
}

// A war declared in the run as the days show it: its sides' members and
// whether they fought (its last action moved past its start: a battle, a
// siege or a province taken between them).
struct RunWar {
    std::set<CGXCountryID> attackers, defenders;
    bool fought = false;
};

struct WarBook {
    CDate start;
    std::map<uint64_t, RunWar> running;
    std::set<std::pair<CGXCountryID, CGXCountryID>> peace;  // the pairs that made peace, lower slot first
    std::set<uint64_t> whitePeace;                          // the wars a white peace ended
    std::set<uint64_t> alliances;                           // every alliance seen so far
};

WarBook& Wars()
{
    static WarBook book;
    return book;
}

uint64_t KeyOf(const CGXID& id) { return (static_cast<uint64_t>(id.type) << 32) | id.number; }

// The peace events as the host applies them (before they are handled:
// a handled event may be gone).
void NotePeace(CGXEvent* e)
{
    const int type = static_cast<int>(e->GetType());
    if (type == _CGXEVT_EXEC_ACCEPT_PEACE_) {
        const CGXPeaceOfferEventData& d = *static_cast<CGXPeaceOfferEvent*>(e)->GetData();
        Wars().peace.insert({std::min(d.country1, d.country2), std::max(d.country1, d.country2)});
    } else if (type == _CGXEVT_WHITE_PEACE_) {
        Wars().whitePeace.insert(KeyOf(static_cast<CGXWhitePeaceEvent*>(e)->GetData()->war));
    }
}

// Every day: the wars declared in the run are followed; one that is gone
// after a peace between its sides, having been fought, counts.
void FollowWars()
{
    WarBook& book = Wars();
    std::set<uint64_t> now;
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* war = it.IsMarked() ? nullptr : dynamic_cast<CGXWar*>(*it);
        if (!war || book.start > war->startDate)
            continue;  // the scenario's own
        const uint64_t key = KeyOf(static_cast<CGXDynamicObject*>(war)->GetID());
        now.insert(key);
        RunWar& w = book.running[key];
        for (CGXAlliance* side : {war->attackers, war->defenders})
            if (side)
                for (CGXCountryID id : side->participants)
                    (side == war->attackers ? w.attackers : w.defenders).insert(id);
        if (!w.fought && war->lastBattleDate > war->startDate) {
            w.fought = true;
            ++Totals()[kWarsFought];
        }
    }
    for (auto it = book.running.begin(); it != book.running.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        const RunWar& w = it->second;
        bool peace = book.whitePeace.count(it->first) > 0;
        for (CGXCountryID a : w.attackers)
            for (CGXCountryID d : w.defenders)
                peace = peace || book.peace.count({std::min(a, d), std::max(a, d)}) > 0;
        if (w.fought && peace)
            ++Totals()[kWarsFoughtAndEnded];
        it = book.running.erase(it);
    }
}

// The royal marriages and military alliances that are new since the last
// look.
void CountNewAlliances()
{
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (!a || !Wars().alliances.insert(KeyOf(static_cast<CGXDynamicObject*>(a)->GetID())).second)
            continue;
        if (a->type == CGXAlliance::kDynastic)
            ++Totals()[kMarriagesMade];
        else if (a->type == CGXAlliance::kMilitary)
            ++Totals()[kMilitaryAlliancesMade];
    }
}

void StartTheBooks()
{
    Totals().clear();
    Wars() = WarBook{};
    Wars().start = gpTimer->GetDate();
    CountNewAlliances();
    Totals().clear();
}

std::string WarsSummary()
{
    CountNewAlliances();
    std::map<int, int>& t = Totals();
    char line[256];
    std::snprintf(line, sizeof line,
                  "so far %d wars declared; %d wars of the run fought, %d fought and ended by a peace; %d royal marriages "
                  "and %d military alliances made",
                  t[_CGXEVT_WE_DECLARE_WAR_], t[kWarsFought], t[kWarsFoughtAndEnded], t[kMarriagesMade],
                  t[kMilitaryAlliancesMade]);
    return line;
}

int CountingRoute(CGXEvent* e)
{
    const int type = static_cast<int>(e->GetType());
    ++Tally()[type];
    NotePeace(e);
    if (type == _CGXEVT_PROVSIEGEWON_)
        if (const CProvince* p = CProvince::GetProvince(static_cast<CGXBattleWonEvent*>(e)->GetData()->province))
            if (p->units)
                for (CGXUnit* u : *p->units)
                    if (u && OfFightingPlan(*u)) {
                        ++Tally()[kSiegeWonByPlan];
                        if (AgentOf(u->GetAgent())->GetPlan()->GetPlanType() == AI_PLAN_CONQUER)
                            ++Tally()[kSiegeWonByConquest];
                        break;
                    }
    return RouteEvent(e);
}

void CountPlans(CAIAgent& agent, std::map<int, int>& plans, int depth)
{
    if (depth > 8)
        return;
    for (CAIAgent* a : agent.GetSubAgents())
        if (a) {
            if (a->GetPlan())
                ++plans[a->GetPlan()->GetPlanType()];
            CountPlans(*a, plans, depth + 1);
        }
}

std::string FightingSummary()
{
    std::map<int, int> plans;
    int military = 0, dynastic = 0, vassals = 0, trade = 0, blockaded = 0;
    for (CGXCountry* c : worldchecks::RealCountries()) {
        if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing())
            CountPlans(*ai->GetKing(), plans, 0);
        for (CGXCountry* o : worldchecks::RealCountries())
            if (o->GetCountryID() > c->GetCountryID() && c->m_pDiplomacy->HasTradeAgreementWith(o->GetCountryID()))
                ++trade;
    }
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* a = dynamic_cast<CGXAlliance*>(*it))
            a->type == CGXAlliance::kDynastic  ? ++dynastic
            : a->type == CGXAlliance::kMilitary ? ++military
            : a->type == CGXAlliance::kVassal   ? ++vassals
                                                : 0;
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        if (const CProvince* p = CProvince::GetProvince(id); p && p->IsLand() && p->blockade)
            ++blockaded;
    std::map<int, int>& t = Tally();
    char line[512];
    std::snprintf(line, sizeof line,
                  "this year %d wars declared, %d peace accepted, %d white peace, %d battles won, %d sieges won "
                  "(%d by an attack, conquest or invasion plan), %d alliances made, %d trade agreements accepted; "
                  "running plans: %d land attack, %d conquer, %d naval attack, %d blockade, %d invasion, %d transport, "
                  "%d defend, %d garrison, %d declare war, %d offer peace; %d alliances, %d royal marriages, %d vassals, %d trade agreements, "
                  "%d ports blockaded",
                  t[_CGXEVT_WE_DECLARE_WAR_], t[268], t[369], t[_CGXEVT_PROVBATTLEWON_], t[_CGXEVT_PROVSIEGEWON_],
                  t[kSiegeWonByPlan], t[227], t[316], plans[AI_PLAN_LANDATTACK], plans[AI_PLAN_CONQUER],
                  plans[AI_PLAN_NAVALATTACK], plans[AI_PLAN_BLOCKADE], plans[AI_PLAN_INVASION],
                  plans[AI_PLAN_TRANSPORT], plans[AI_PLAN_DEFEND], plans[AI_PLAN_GARRISON], plans[AI_PLAN_DECLARE_WAR],
                  plans[AI_PLAN_OFFER_PEACE], military, dynastic, vassals,
                  trade, blockaded);
    for (const auto& [what, n] : t)
        Totals()[what] += n;
    Totals()[kPortsBlockaded] += blockaded;
    t.clear();
    return line;
}

// The computer players, each year's end: every country without a human
// runs a king; a unit's agent is none or a live agent whose list holds the
// unit; an open request belongs to a live plan that names it.
void ExpectSaneComputerPlayer(CGXCountry& c, const std::string& when)
{
    SCOPED_TRACE(when + ", " + c.GetTag());
    auto* ai = dynamic_cast<CGXAI*>(&c);
    ASSERT_NE(ai, nullptr) << "a country without a human is a computer country on the host";
    ASSERT_TRUE(ai->HasKing());
    CAIKing& king = *ai->GetKing();
    EXPECT_TRUE(king.IsActive());
    for (CGXUnit* u : c.m_units) {
        CAIAgent* agent = u ? AgentOf(u->GetAgent()) : nullptr;
        if (!agent)
            continue;
        ASSERT_TRUE(CAIAgent::IsLive(agent)) << "a unit names a deleted agent";
        CGXUnitList* list = u->isLand() ? static_cast<CGXUnitList*>(agent->GetArmyList()) : agent->GetFleetList();
        EXPECT_TRUE(list && list->Contains(u)) << agent->GetName() << " does not list its unit";
    }
    // Every land area of the country has its general.
    for (CGXLandArea* area : c.m_landAreas)
        if (area)
            EXPECT_NE(king.GetGeneral(*area), nullptr) << "a land area without its general";
    for (int type = 0; type < kAIResourceCount; ++type)
        for (CAIRequest* r : king.GetRequestList(static_cast<AIResourceType>(type))) {
            if (!r || !r->GetPlan())
                continue;  // withdrawn: it goes at the next serving
            ASSERT_TRUE(CAIAgent::IsLive(r->GetPlan())) << "a request of a deleted plan";
            EXPECT_EQ(r->GetPlan()->GetRequest(static_cast<AIResourceType>(type)), r);
        }
}

// The city buildings (shipyards, barracks, bailiffs, city rights,
// courthouses) of every real country: the architects add to them.
int CityBuildings()
{
    int n = 0;
    for (CGXCountry* c : worldchecks::RealCountries())
        for (CGXCity* city : c->m_cities)
            if (city)
                for (int32_t built : city->improvements)
                    n += built != 0;
    return n;
}

// What the computer countries' expansion and defence did over a run:
// colonies and trading posts they founded (provinces holding one at a
// year's end that held none of theirs at the start), the provinces they
// know, and on the days their garrisons stood in the provinces they guard,
// their explorers and conquistadors were out and their invasions stood on
// the invaded province.
struct ExpansionRecord {
    std::set<int> coloniesAtStart, postsAtStart, coloniesFounded, postsFounded;
    int knownAtStart = 0, known = 0;
    int garrisonDays = 0, explorerDays = 0, invasionArmyDays = 0, invasionLandedDays = 0;
};

ExpansionRecord& Expansion()
{
    static ExpansionRecord record;
    return record;
}

bool IsComputerCountry(const CGXCountry* c) { return c && dynamic_cast<const CGXAI*>(c); }

void SettlementsOfComputerCountries(std::set<int>& colonies, std::set<int>& posts)
{
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince* p = CProvince::GetProvince(id);
        if (!p || !p->IsLand() || !IsComputerCountry(p->owner))
            continue;
        if (p->city && p->city->isColony())
            colonies.insert(id);
        if (p->tradingPost)
            posts.insert(id);
    }
}

int KnownByComputerCountries()
{
    int known = 0;
    for (CGXCountry* c : worldchecks::RealCountries())
        if (IsComputerCountry(c))
            known += c->m_knownProvinces.GetSize();
    return known;
}

void StartExpansionRecord()
{
    ExpansionRecord& r = Expansion();
    r = ExpansionRecord{};
    SettlementsOfComputerCountries(r.coloniesAtStart, r.postsAtStart);
    r.knownAtStart = r.known = KnownByComputerCountries();
}

// Every day: which of the computer countries' units their plans hold where.
void RecordExpansionDay()
{
    ExpansionRecord& r = Expansion();
    bool garrison = false, explorer = false, invading = false, landed = false;
    for (CGXCountry* c : worldchecks::RealCountries()) {
        if (!IsComputerCountry(c))
            continue;
        for (CGXUnit* u : c->m_units) {
            CAIAgent* agent = u ? AgentOf(u->GetAgent()) : nullptr;
            if (!agent || !CAIAgent::IsLive(agent) || !agent->GetPlan())
                continue;
            CAIPlan& plan = *agent->GetPlan();
            const int type = plan.GetPlanType();
            if (type == AI_PLAN_EXPLORE_SEAZONE || type == AI_PLAN_EXPLORE_PROVINCE)
                explorer = true;
            if (!u->isLand())
                continue;
            CAIMilitaryPlan* military = plan.GetMilitaryPlan();
            const CProvince* target = military ? military->GetTargetProvince() : nullptr;
            const bool there = target && !u->GetCarryingFleet() && u->GetProvince() == target;
            if (type == AI_PLAN_GARRISON && there)
                garrison = true;
            if (plan.GetRootPlan().GetPlanType() == AI_PLAN_INVASION) {
                invading = true;
                landed = landed || (type == AI_PLAN_INVASION && there);
            }
        }
    }
    r.garrisonDays += garrison;
    r.explorerDays += explorer;
    r.invasionArmyDays += invading;
    r.invasionLandedDays += landed;
}

// Every year's end: what was founded since the start.
std::string RecordExpansionYear()
{
    ExpansionRecord& r = Expansion();
    std::set<int> colonies, posts;
    SettlementsOfComputerCountries(colonies, posts);
    for (int id : colonies)
        if (!r.coloniesAtStart.count(id))
            r.coloniesFounded.insert(id);
    for (int id : posts)
        if (!r.postsAtStart.count(id))
            r.postsFounded.insert(id);
    r.known = KnownByComputerCountries();
    std::map<int, int>& t = Tally();
    char line[512];
    std::snprintf(line, sizeof line,
                  "this year %d colonists and %d traders sent, %d colonists arrived, %d failed, %d bounced, "
                  "%d trading posts set up, %d failed, %d bounced; "
                  "since the start %zu colonies and %zu trading posts founded, provinces known %d -> %d; days with "
                  "a garrison in place %d, an explorer or conquistador out %d, an invading army %d, one landed %d",
                  t[_CGXEVT_SEND_COLONIST_], t[_CGXEVT_SEND_TRADER_], t[_CGXEVT_COLONIST_ARRIVED_],
                  t[_CGXEVT_COLONISATION_FAILED_], t[_CGXEVT_COLONISATION_BOUNCED_], t[_CGXEVT_ESTABLISH_TRADEPOST_],
                  t[_CGXEVT_ESTABLISH_TRADEPOST_FAILED_], t[_CGXEVT_ESTABLISH_TRADEPOST_BOUNCED_],
                  r.coloniesFounded.size(), r.postsFounded.size(), r.knownAtStart, r.known, r.garrisonDays,
                  r.explorerDays, r.invasionArmyDays, r.invasionLandedDays);
    return line;
}

// Over the ten years the computer countries explored (the provinces they
// know grew and their explorers went out), placed garrisons, founded
// colonies and, where the campaign allows it, trading posts, and landed an
// invasion. The grand campaign's countries have not the trade technology a
// trading post needs (level 2, a technology of 1499) within the ten years,
// and those of 1492 start a level below it.
void ExpectExpansion(const Campaign& campaign)
{
    struct Asked {
        const char* campaign;
        bool colonies, tradingPosts, invasion;
    };
    static const Asked kAsked[] = {
        {"1419", true, false, true}, {"1492", true, false, true}, {"1700", true, true, true}};
    const ExpansionRecord& r = Expansion();
    const std::string name = campaign.name;
    SCOPED_TRACE(name);
    EXPECT_GT(r.known, r.knownAtStart + 20) << "the computer countries explored too little";
    EXPECT_GT(r.explorerDays, 0) << "no explorer or conquistador went out";
    EXPECT_GT(r.garrisonDays, 300) << "garrisons were not placed";
    for (const Asked& a : kAsked) {
        if (name != a.campaign)
            continue;
        if (a.colonies)
            EXPECT_FALSE(r.coloniesFounded.empty()) << "no colony founded";
        if (a.tradingPosts)
            EXPECT_FALSE(r.postsFounded.empty()) << "no trading post founded";
        if (a.invasion)
            EXPECT_GT(r.invasionLandedDays, 0) << "no invasion landed";
    }
}


class TenYears : public sessiontest::GameFixture {
protected:
    // Every country is the computer's: no local player.
    TenYears() { ClearCountryControl(); }

    // The host's day: the date event, what it made due, then a frame.
    static void HostDay()
    {
        auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
        date->GetData()->value = 1;
        PostGlobalEvent(date);
        gEventScheduler.ProcessAll();
        ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    static void Run(const Campaign& campaign)
    {
        try {
            new CGXGame(campaign.file, 42);
        } catch (const CFatalError& e) {
            FAIL() << campaign.file << ": " << e.what();
        }
        ASSERT_NE(gpGame, nullptr);
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        Tally().clear();
        StartTheBooks();
        YearManpowerBound().clear();
        SessionHooks::SetProcessHook(&CountingRoute);
        const CDate start = gpTimer->GetDate();
        std::printf("%s, %d: %s\n", campaign.name, start.year, worldchecks::Summary().c_str());
        std::set<std::string> before = Tags();
        const int buildingsAtStart = CityBuildings();
        StartManpower().clear();
        for (CGXCountry* c : worldchecks::RealCountries())
            StartManpower()[c->GetTag()] = c->m_fManpower;
        CDate end = start;
        end.AddYears(kYears);
        int years = 0, days = 0, settlers = 0;
        StartExpansionRecord();
        while (gpTimer->GetDate() != end) {
            const CDate today = gpTimer->GetDate();
            try {
                HostDay();
            } catch (const CFatalError& e) {
                FAIL() << "a fatal error on " << today.day + 1 << "." << today.month + 1 << "." << today.year << ": "
                       << e.what();
            }
            ASSERT_LT(++days, kYears * 400) << "the date does not reach " << end.year;
            const CDate now = gpTimer->GetDate();
            const std::string when =
                std::to_string(now.year) + "-" + std::to_string(now.month + 1) + "-" + std::to_string(now.day + 1);
            const std::vector<std::string> faults = worldchecks::RunningFaults();
            ASSERT_TRUE(faults.empty()) << when << ": " << worldchecks::Describe(faults);
            RecordExpansionDay();
            FollowWars();
            for (int id = 1; id < CGameMapProvince::kSaved; ++id)
                if (const CProvince* p = CProvince::GetProvince(id); p && p->IsLand() && p->blockade)
                    ++Totals()[kBlockadeDays];
            RaiseManpowerBounds();
            if (now.year == today.year)
                continue;
            ++years;
            for (CGXCountry* c : worldchecks::RealCountries()) {
                ExpectSaneCountry(*c, when);
                ExpectSaneComputerPlayer(*c, when);
            }
            std::printf("%s, %d: %d agents live, %d deleted\n", campaign.name, now.year, CAIAgent::CountLive(),
                        CAIAgent::CountDeleted());
            std::printf("%s, %d: %d city buildings\n", campaign.name, now.year, CityBuildings());
            std::printf("%s, %d: %s\n", campaign.name, now.year, ExpansionSummary(&settlers).c_str());
            std::printf("%s, %d: %s\n", campaign.name, now.year, RecordExpansionYear().c_str());
            std::printf("%s, %d: %s\n", campaign.name, now.year, FightingSummary().c_str());
            std::printf("%s, %d: %s\n", campaign.name, now.year, WarsSummary().c_str());
            const std::set<std::string> after = Tags();
            std::set<std::string> ended, rose;
            for (const std::string& t : before)
                if (!after.count(t))
                    ended.insert(t);
            for (const std::string& t : after)
                if (!before.count(t))
                    rose.insert(t);
            std::printf("%s, %d: %s; ended: %s; rose: %s\n", campaign.name, now.year,
                        worldchecks::Summary().c_str(), Listed(ended).c_str(), Listed(rose).c_str());
            before = after;
            if (HasFatalFailure())
                return;
        }
        InstallEventRouting();
        EXPECT_EQ(years, kYears);
        // In 1700 the colonial nations know the world: their expansion
        // ministers send colonists and traders.
        if (std::string(campaign.name) == "1700")
            EXPECT_GT(settlers, 0);
        ExpectTheComputerCountriesWaged(campaign);
        // The countries still hold land: without their computer players
        // they neither conquer nor give up much in ten years.
        EXPECT_GE(worldchecks::CountriesWithLand(), 50);
        // The computer countries' architects have built in ten years.
        EXPECT_GT(CityBuildings(), buildingsAtStart);
        ExpectExpansion(campaign);
        ExpectTheSameWorldAfterSaveAndLoad();
    }

    // Over the ten years the computer countries declared, fought and ended
    // wars, their armies won battles and their attack, conquest and
    // invasion plans took cities by siege, their fleets closed ports, they
    // married and allied, and they made trade agreements.
    static void ExpectTheComputerCountriesWaged(const Campaign& campaign)
    {
        SCOPED_TRACE(campaign.name);
        // Each country knows its neighbours' capitals from the start, so
        // the computer countries choose enemies of their own in every
        // campaign; only allies start with trade agreements, so the others
        // have agreements to make.
        std::map<int, int>& t = Totals();
        EXPECT_GT(t[_CGXEVT_WE_DECLARE_WAR_], 0) << "no war declared";
        EXPECT_GT(t[kWarsFought], 0) << "no war of the run fought between its sides";
        EXPECT_GT(t[kWarsFoughtAndEnded], 0) << "no war of the run fought and ended by a peace";
        EXPECT_GT(t[_CGXEVT_PROVBATTLEWON_], 0) << "no battle won";
        EXPECT_GT(t[kSiegeWonByPlan], 0) << "no siege won by an attack, conquest or invasion plan";
        EXPECT_GT(t[kSiegeWonByConquest], 0) << "no siege won by a conquest plan";
        std::printf("%s: %d province-days under blockade, %d ports blockaded at the year ends\n", campaign.name,
                    t[kBlockadeDays], t[kPortsBlockaded]);
        // A blockade lasts weeks; counted on every day, not only at the
        // year ends, where a run on another world may miss them all.
        EXPECT_GT(t[kBlockadeDays], 0) << "no port blockaded on any day of the run";
        EXPECT_GT(t[kMarriagesMade], 0) << "no royal marriage made";
        EXPECT_GT(t[kMilitaryAlliancesMade], 0) << "no military alliance made";
        EXPECT_GT(t[316], 0) << "no trade agreement accepted";
    }

    // The world ten years on, saved and loaded, keeps its rules, and saved
    // again gives the same text.
    static void ExpectTheSameWorldAfterSaveAndLoad()
    {
        ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/ten.gxg"), 1);
        std::string path;
        ASSERT_TRUE(GameFileWritePath("Scenarios/Save Games/ten.gxg", path));
        const std::string first = sessiontest::ReadFile(path);
        delete gpGame;
        gpGame = nullptr;
        try {
            new CGXGame("Scenarios/Save Games/ten.gxg", 42);
        } catch (const CFatalError& e) {
            FAIL() << "the game saved ten years on does not load: " << e.what();
        }
        const std::vector<std::string> faults = worldchecks::RunningFaults();
        EXPECT_TRUE(faults.empty()) << "loaded ten years on: " << worldchecks::Describe(faults);
        ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/ten.gxg"), 1);
        EXPECT_TRUE(Compared(sessiontest::ReadFile(path)) == Compared(first))
            << "saved, loaded and saved again ten years on, the text differs:\n"
            << worldchecks::FirstDifference(Compared(first), Compared(sessiontest::ReadFile(path)));
    }

    // The saved text as it is compared: without the option file line, which
    // names the file, and without the rebels' record. Reading a game gives
    // the rebels their orders at once (a lone rebel army in a province they
    // hold marches on), so a game read and saved again has their armies on
    // the way where the saved one had them standing.
    static std::string Compared(const std::string& text)
    {
        std::string out = SiegeKindsAlike(WithoutOptionFile(text));
        const size_t tag = out.find("\n    tag = REB ");
        const size_t start = tag == std::string::npos ? tag : out.rfind("\ncountry = {", tag);
        if (start == std::string::npos)
            return out;
        // The record ends where the next top-level line starts.
        size_t end = tag + 1;
        while ((end = out.find('\n', end)) != std::string::npos && end + 1 < out.size() &&
               (out[end + 1] == ' ' || out[end + 1] == '\t' || out[end + 1] == '\n' || out[end + 1] == '\r'))
            ++end;
        out.erase(start, (end == std::string::npos ? out.size() : end) - start);
        return out;
    }

    // A running siege is read back covering whatever its mode, besieges
    // again at once when its besiegers are enough, and an assault is not
    // resumed: the three siege modes of the combat records (written after
    // every other record) compare alike. Everything else of them is kept.
    static std::string SiegeKindsAlike(std::string text)
    {
        const size_t combats = text.find("\ncombat = {");
        if (combats == std::string::npos)
            return text;
        for (const char* mode : {"    type = cover ", "    type = siege ", "    type = assault "}) {
            const std::string from = std::string("\n") + mode;
            for (size_t at = text.find(from, combats); at != std::string::npos; at = text.find(from, at + 1))
                text.replace(at, from.size(), "\n    type = (a siege mode) ");
        }
        return text;
    }

    static std::string WithoutOptionFile(std::string text)
    {
        const size_t at = text.find("optionfile = \"");
        if (at != std::string::npos)
            text.erase(at, text.find('"', at + 14) - at + 1);
        return text;
    }
};

// The grand campaign's first year with the seed, saved: the saved text.
std::string FirstYearSaved(const Campaign& campaign, uint32_t seed)
{
    new CGXGame(campaign.file, seed);
    gEventScheduler.ProcessAll();
    gEventScheduler.EmptyExternalList();
    CDate end = gpTimer->GetDate();
    end.AddYears(1);
    for (int days = 0; gpTimer->GetDate() != end && days < 400; ++days) {
        auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
        date->GetData()->value = 1;
        PostGlobalEvent(date);
        gEventScheduler.ProcessAll();
        ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }
    EXPECT_EQ(gpTimer->GetDate(), end);
    EXPECT_EQ(gpGame->SaveAs("Scenarios/Save Games/year.gxg"), 1);
    std::string path;
    EXPECT_TRUE(GameFileWritePath("Scenarios/Save Games/year.gxg", path));
    const std::string text = sessiontest::ReadFile(path);
    delete gpGame;
    gpGame = nullptr;
    return text;
}

class OneSeed : public TenYears {};

TEST_F(OneSeed, TwoComputerPlayedYearsOfTheGrandCampaignSaveTheSameBytes)
{
    const Campaign& grand = Named("1419");
    std::string first, second;
    try {
        first = FirstYearSaved(grand, 42);
        second = FirstYearSaved(grand, 42);
    } catch (const CFatalError& e) {
        FAIL() << grand.file << ": " << e.what();
    }
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "two runs with one seed differ: " << worldchecks::FirstDifference(first, second);
}

// The great powers of each start year open with a budget that holds: in
// their first whole month, the income of the month's pool covers the
// upkeep of their armies and fleets and their interest (the treasury
// window's balance before the investments).
class FirstMonth : public TenYears {};

TEST_F(FirstMonth, TheGreatPowersIncomeCoversTheirCosts)
{
    struct Powers {
        const char* campaign;
        std::vector<std::string> tags;
    };
    const Powers kPowers[] = {
        {"1419", {"FRA", "ENG", "SPA", "TUR", "POL", "RUS", "CHI", "TIM", "MAM"}},
        {"1492", {"FRA", "ENG", "SPA", "TUR", "POL", "MOS", "CHI", "MAM", "INC", "AZT", "HAB"}},
        {"1700", {"FRA", "ENG", "SPA", "TUR", "POL", "RUS", "CHI", "MOG", "HOL", "POR", "PER", "HAB", "SWE"}},
    };
    for (const Powers& powers : kPowers) {
        const Campaign& campaign = Named(powers.campaign);
        try {
            new CGXGame(campaign.file, 42);
        } catch (const CFatalError& e) {
            FAIL() << campaign.file << ": " << e.what();
        }
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        // Two month ends: the second closes a whole month of the game.
        int monthEnds = 0, month = gpTimer->GetDate().month;
        for (int days = 0; monthEnds < 2; ++days) {
            ASSERT_LT(days, 70) << campaign.file;
            HostDay();
            if (gpTimer->GetDate().month != month) {
                month = gpTimer->GetDate().month;
                ++monthEnds;
            }
        }
        std::string line = std::string(powers.campaign) + " first month, income/costs:";
        for (const std::string& tag : powers.tags) {
            const CGXCountry* country = nullptr;
            for (CGXCountry* c : worldchecks::RealCountries())
                if (c->GetTag() == tag)
                    country = c;
            ASSERT_NE(country, nullptr) << powers.campaign << " " << tag;
            ASSERT_NE(country->m_pLedger, nullptr) << tag;
            const CLedger& book = *country->m_pLedger;
            float income = 0.0f;
            for (int type = 0; type < CLedger::kIncomeTypes; ++type)
                income += CLedger::IsPoolIncome(type) ? book.lastMonthIncome[type] : 0.0f;
            const float costs = book.lastMonthExpense[0] + book.lastMonthExpense[1] + book.lastMonthExpense[14];
            char figures[64];
            std::snprintf(figures, sizeof figures, " %s %.1f/%.1f", tag.c_str(), income, costs);
            line += figures;
            EXPECT_GT(income, 0.0f) << powers.campaign << " " << tag;
            EXPECT_GE(income, costs) << powers.campaign << " " << tag;
        }
        std::printf("%s\n", line.c_str());
        delete gpGame;
        gpGame = nullptr;
    }
}

// One suite per campaign, so that the three run side by side.
class TenYears1419 : public TenYears {};
class TenYears1492 : public TenYears {};
class TenYears1700 : public TenYears {};

TEST_F(TenYears1419, TheGrandCampaignRunsTenYearsOnTheHost) { Run(Named("1419")); }
TEST_F(TenYears1492, TheCampaignOf1492RunsTenYearsOnTheHost) { Run(Named("1492")); }
TEST_F(TenYears1700, TheCampaignOf1700RunsTenYearsOnTheHost) { Run(Named("1700")); }

}  // namespace
