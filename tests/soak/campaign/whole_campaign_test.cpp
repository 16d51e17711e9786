// The grand campaign from 1419 to its end with every country played by the
// computer, on the host, as the session runs it: each day the date event,
// what it made due and a frame step. On the first of every month the world
// is checked (books, owners, controllers, unit lists, armies at sea, fleets
// on land, and every unit that names an agent names a live one of its own
// country). Every fifty years the game is saved and loaded, and play goes on
// from the loaded game; at the end the game is quit. A table line per
// decade tells what the world holds, and at the end the run reports how far
// the world moved (countries of the Old World in the Americas by 1600, the
// land left unowned, countries that rose). Run by `make soak`, never by
// `make test`: the whole run takes minutes even in a Release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../campaigns/WorldChecks.h"
#include "../../session/game/GameFixture.h"
#include "ai/Agent.h"
#include "ai/BuildPlans.h"
#include "ai/ExplorePlans.h"
#include "ai/Plan.h"
#include "ai/King.h"
#include "ai/Requests.h"
#include "foundation/Fatal.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Divisions.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/War.h"

namespace {

constexpr uint32_t kSeed = 4711;
constexpr int kSaveEvery = 50;  // years

// VT2_SOAK_NO_SAVES=1 plays the whole run from one start, as a player who
// never saves does.
bool Saves()
{
    const char* v = std::getenv("VT2_SOAK_NO_SAVES");
    return !v || std::string(v) != "1";
}

// VT2_SOAK_TO_YEAR=1650 stops the run on the first of January of that year
// (its table line printed), for looking at the first part of the campaign
// without playing it to its end; the goals are then reported as far as run.
int StopYear()
{
    const char* v = std::getenv("VT2_SOAK_TO_YEAR");
    return v ? std::atoi(v) : 0;
}

void HostDay()
{
    auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    date->GetData()->value = 1;
    PostGlobalEvent(date);
    gEventScheduler.ProcessAll();
    ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
    gEventScheduler.ProcessAll();
    gEventScheduler.EmptyExternalList();
}

// Every unit that names an agent names a live one of its own country.
std::vector<std::string> AgentFaults()
{
    std::vector<std::string> faults;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        for (const CGXUnitList* list : {&c->m_units, &c->m_unitsUnderDevelopment})
            for (CGXUnit* u : *list) {
                CAIAgent* a = u ? AgentOf(u->GetAgent()) : nullptr;
                if (!a)
                    continue;
                if (!CAIAgent::IsLive(a))
                    faults.push_back(std::string(c->GetTag()) + ": a unit names a deleted agent");
                else if (static_cast<CGXCountry*>(&a->GetCountry()) != c)
                    faults.push_back(std::string(c->GetTag()) + ": a unit names an agent of " +
                                     a->GetCountry().GetTag());
            }
    }
    return faults;
}

long ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

bool OldWorld(const CGXCountry& c)
{
    const CProvince* capital = c.GetCapitalProvince();
    return capital && capital->continent != 1 && capital->continent != 0 && capital->continent != 4;
}

struct World {
    int withLand = 0, landOwned = 0, land = 0, wars = 0, alliances = 0, marriages = 0, colonies = 0, armies = 0,
        agents = 0, requests = 0, scheduled = 0;
    std::vector<std::pair<int, std::string>> largest;
    std::set<std::string> inAmericas;  // Old World countries holding land there
    std::set<int> owned;               // the land provinces with an owner
};

World Look()
{
    World w;
    std::map<const CGXCountry*, int> owned;
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince* p = CProvince::GetProvince(id);
        if (!p || !p->IsLand())
            continue;
        ++w.land;
        if (!p->owner)
            continue;
        ++w.landOwned;
        ++owned[p->owner];
        w.owned.insert(id);
        if (p->city && p->city->isColony())
            ++w.colonies;
        if (p->continent == 1 && OldWorld(*p->owner))
            w.inAmericas.insert(p->owner->GetTag());
    }
    for (CGXCountry* c : worldchecks::RealCountries()) {
        if (owned.count(c))
            w.largest.emplace_back(owned[c], c->GetTag());
        for (CGXUnit* u : c->m_units)
            w.armies += u && u->isLand() && !u->IsDeleted() ? 1 : 0;
        if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing())
            for (int t = 0; t < kAIResourceCount; ++t)
                w.requests += ai->GetKing()->GetRequestList(static_cast<AIResourceType>(t)).GetSize();
    }
    w.withLand = static_cast<int>(w.largest.size());
    std::sort(w.largest.begin(), w.largest.end(), [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
    if (w.largest.size() > 10)
        w.largest.resize(10);
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next())
        w.wars += !it.IsMarked() && dynamic_cast<CGXWar*>(*it) ? 1 : 0;
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it)) {
            w.alliances += a->type == CGXAlliance::kMilitary;
            w.marriages += a->type == CGXAlliance::kDynastic;
        }
    w.agents = CAIAgent::CountLive();
    static int* count;
    count = &w.scheduled;
    gEventScheduler.ForEach([](CGXEvent*) { ++*count; });
    return w;
}

// Where the agents are: the live agents below every king by kind, the most
// numerous first, and the countries holding the most.
void CountAgents(CAIAgent& a, std::map<std::string, int>& kinds, int& mine)
{
    ++kinds[a.GetName()];
    ++mine;
    // An army build, by what asked for it and where it stands.
    if (auto* b = dynamic_cast<CAIBuildArmyPlan*>(&a)) {
        const char* state = !b->GetUnitsUnderConstruction().IsEmpty() ? "building"
                            : b->GetRequestedMoney() > 0.0f             ? "awaits money"
                            : !b->GetPlacesLent().IsEmpty()             ? "holds a place"
                                                                        : "awaits a place";
        ++kinds[std::string("  army build under ") + (a.GetParent() ? a.GetParent()->GetName() : "none") + ", " +
                state + (b->GetWanted(0) + b->GetWanted(1) + b->GetWanted(2) == 0 ? ", nothing wanted" : "")];
    }
    for (CAIAgent* sub : a.GetSubAgents())
        if (sub)
            CountAgents(*sub, kinds, mine);
}

std::string AgentCensus()
{
    std::map<std::string, int> kinds;
    std::vector<std::pair<int, std::string>> countries;
    for (CGXCountry* c : worldchecks::RealCountries())
        if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->HasKing()) {
            int mine = 0;
            CountAgents(*ai->GetKing(), kinds, mine);
            countries.emplace_back(mine, c->GetTag());
        }
    std::vector<std::pair<int, std::string>> byKind;
    for (const auto& [k, n] : kinds)
        byKind.emplace_back(n, k);
    const auto most = [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); };
    std::sort(byKind.begin(), byKind.end(), most);
    std::sort(countries.begin(), countries.end(), most);
    std::string out = "  agents by kind:";
    for (size_t i = 0; i < byKind.size() && i < 8; ++i)
        if (byKind[i].second[0] != ' ')
            out += " " + byKind[i].second + " " + std::to_string(byKind[i].first);
    for (size_t i = 0; i < byKind.size(); ++i)
        if (byKind[i].second[0] == ' ' && byKind[i].first >= 10)
            out += "\n  " + byKind[i].second + " " + std::to_string(byKind[i].first);
    out += "\n  agents by country:";
    for (size_t i = 0; i < countries.size() && i < 8; ++i)
        out += " " + countries[i].second + " " + std::to_string(countries[i].first);
    return out;
}

// Who could cross the ocean: the Old World countries with a colonist a year
// or an explorer, with the provinces of the Americas they know and hold.
std::string ColonialCensus()
{
    std::string out = "  colonial nations (colonists/year, explorers, Americas known, held):";
    for (CGXCountry* c : worldchecks::RealCountries()) {
        if (!OldWorld(*c) || !c->IsColonialNation())
            continue;
        int known = 0, held = 0;
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            const CProvince* p = CProvince::GetProvince(id);
            if (!p || !p->IsLand() || p->continent != 1)
                continue;
            known += p->discoveredBy[c->GetCountryID()] ? 1 : 0;
            held += p->owner == c ? 1 : 0;
        }
        char buf[96];
        std::snprintf(buf, sizeof buf, " %s %.1f/%d/%d/%d", c->GetTag(), c->GetYearlyColonists(), c->m_nExplorers,
                      known, held);
        out += buf;
        // The sea exploration under way, for a country with an explorer:
        // its target, the fleets it holds and those it refused.
        auto* ai = dynamic_cast<CGXAI*>(c);
        if (!ai || !ai->HasKing() || c->m_nExplorers == 0)
            continue;
        int explorerFleets = 0;
        for (CGXUnit* u : c->m_units)
            explorerFleets += u && u->isNaval() && u->CanExplore() ? 1 : 0;
        out += " [explorer fleets " + std::to_string(explorerFleets);
        for (CAIAgent* m : ai->GetKing()->GetSubAgents())
            if (m && std::string(m->GetName()) == "Expansion Minister")
                for (CAIAgent* a : m->GetSubAgents())
                    if (a && a->GetPlan() && a->GetPlan()->GetPlanType() == AI_PLAN_EXPLORE_SEAZONE)
                        out += ", sea plan to " + std::to_string(a->GetPlan()->GetExplorePlan()->GetTargetProvince()) +
                               " holding " + std::to_string(a->GetFleetList() ? a->GetFleetList()->GetSize() : 0) +
                               " refused " + std::to_string(a->GetPlan()->GetRootPlan().GetRejectionList().GetSize());
        out += "]";
    }
    return out;
}

// Where the unowned land lies: by continent, the land nobody owns, how much
// of it any colonial nation of the Old World knows, and how much of that one
// of them may send a colonist to.
std::string UnownedCensus()
{
    int unowned[CGXAreaDB::kContinents] = {}, known[CGXAreaDB::kContinents] = {},
        usable[CGXAreaDB::kContinents] = {};
    std::vector<CGXCountry*> colonial;
    for (CGXCountry* c : worldchecks::RealCountries())
        if (OldWorld(*c) && c->IsColonialNation())
            colonial.push_back(c);
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince* p = CProvince::GetProvince(id);
        if (!p || !p->IsLand() || p->owner || p->continent < 0 || p->continent >= CGXAreaDB::kContinents)
            continue;
        ++unowned[p->continent];
        bool k = false, u = false;
        for (CGXCountry* c : colonial) {
            k = k || p->discoveredBy[c->GetCountryID()];
            u = u || c->IsPossibleColonistDestination(id) == 1;
        }
        known[p->continent] += k ? 1 : 0;
        usable[p->continent] += u ? 1 : 0;
    }
    std::string out = "  unowned land (unowned/known to a colonial nation/open to its colonists):";
    for (int c = 1; c < CGXAreaDB::kContinents; ++c)
        out += std::string(" ") + CGXAreaDB::szContinent[c] + " " + std::to_string(unowned[c]) + "/" +
               std::to_string(known[c]) + "/" + std::to_string(usable[c]);
    return out;
}

// Why the known land is not settled: the unowned provinces a colonial
// nation knows, by what keeps them from its colonists (for the knower they
// are least closed to: a settler of any country already on his way, a
// siege, no coast and no grown city of the knower's beside them, the
// faith's continents, a line of demarcation or a country's own bounds), and
// the open ones by the nations they are open to.
std::string ClosedCensus()
{
    std::vector<CGXCountry*> colonial;
    for (CGXCountry* c : worldchecks::RealCountries())
        if (OldWorld(*c) && c->IsColonialNation())
            colonial.push_back(c);
    static const char* const kWhy[] = {"open", "underway", "siege", "inland", "faith", "zone"};
    std::map<std::string, int> closed, openTo;
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince* p = CProvince::GetProvince(id);
        if (!p || !p->IsLand() || p->owner || p->continent < 0 || p->continent >= CGXAreaDB::kContinents)
            continue;
        int least = -1;
        for (CGXCountry* c : colonial) {
            if (!p->discoveredBy[c->GetCountryID()])
                continue;
            int why = 0;
            const int slot = c->GetCountryID(), faith = c->GetReligion();
            if (c->IsPossibleColonistDestination(id) == 1)
                openTo[c->GetTag()]++;
            else if ((slot == 8 && !p->demarcationA) || (slot == 5 && !p->demarcationB) || slot == 82 || slot == 7)
                why = 5;
            else if ((faith == 5 || faith == 6) && p->continent != 3 && p->continent != 5)
                why = 4;
            else if (p->UnderSiege())
                why = 2;
            else
                why = p->coastal ? 1 : 3;
            least = least < 0 ? why : std::min(least, why);
        }
        if (least > 0)
            closed[std::string(CGXAreaDB::szContinent[p->continent]) + " " + kWhy[least]]++;
    }
    std::string out = "  known unowned land closed to every knower, by the rule that closes it:";
    for (const auto& [k, n] : closed)
        out += " " + k + " " + std::to_string(n);
    out += "\n  known unowned land open, by nation:";
    for (const auto& [k, n] : openTo)
        out += " " + k + " " + std::to_string(n);
    return out;
}

std::set<std::string> Tags()
{
    std::set<std::string> out;
    for (CGXCountry* c : worldchecks::RealCountries())
        out.insert(c->GetTag());
    return out;
}

class WholeCampaign : public sessiontest::GameFixture {
protected:
    // As the single-player page starts it: the end year from the header.
    WholeCampaign()
    {
        ClearCountryControl();
        CGXGame::_nEndYear = 1820;
    }

    static void Start(const char* file)
    {
        try {
            new CGXGame(file, kSeed);
        } catch (const CFatalError& e) {
            FAIL() << file << ": " << e.what();
        }
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    // The faults of a check, counted; the first few printed.
    void Check(const std::string& when, const std::vector<std::string>& faults)
    {
        if (faults.empty())
            return;
        ++failedChecks;
        if (failedChecks <= 20)
            ADD_FAILURE() << when << ": " << worldchecks::Describe(faults, 10);
    }

    int failedChecks = 0;
};

TEST_F(WholeCampaign, TheGrandCampaignPlaysToItsEnd)
{
    const char* file = "Scenarios/campaign1419.gxg";
    Start(file);
    ASSERT_NE(gpGame, nullptr);
    const std::set<std::string> atStart = Tags();
    std::set<std::string> rose, ended;
    std::set<std::string> inAmericasBy1600;
    int checks = 0, days = 0, loads = 0;
    bool stopped = false;
    double worstUnowned = 0.0;
    std::printf("%-5s %5s %6s %4s %5s %5s %5s %6s %6s %6s %7s %6s %8s  %s\n", "year", "lands", "owned%", "wars",
                "allia", "marri", "colon", "armies", "agents", "reqsts", "events", "rss_mb", "days/s",
                "the ten largest (provinces)");
    std::set<int> ownedBefore = Look().owned;
    auto line = [&](int year, double daysPerSecond) {
        const World w = Look();
        // The land owned now that had no owner at the last line: what the
        // colonists and traders settled.
        int settled = 0;
        for (int id : w.owned)
            settled += ownedBefore.count(id) ? 0 : 1;
        ownedBefore = w.owned;
        std::string largest;
        for (const auto& [n, tag] : w.largest)
            largest += tag + " " + std::to_string(n) + "  ";
        std::printf("%-5d %5d %6.1f %4d %5d %5d %5d %6d %6d %6d %7d %6ld %8.0f  %s\n", year, w.withLand,
                    100.0 * w.landOwned / std::max(1, w.land), w.wars, w.alliances, w.marriages, w.colonies,
                    w.armies, w.agents, w.requests, w.scheduled, ResidentMegabytes(), daysPerSecond,
                    largest.c_str());
        std::string americas;
        for (const std::string& t : w.inAmericas)
            americas += " " + t;
        std::printf("  free land settled since the last line %d; Old World countries in the Americas:%s\n", settled,
                    americas.empty() ? " none" : americas.c_str());
        std::fflush(stdout);
        if (year % 100 == 19)
            std::printf("%s\n", AgentCensus().c_str());
        if (year % 100 == 19 || (year >= 1480 && year <= 1650))
            std::printf("%s\n", ColonialCensus().c_str());
        if (year % 50 == 19 || year == 1820)
            std::printf("%s\n%s\n", UnownedCensus().c_str(), ClosedCensus().c_str());
        if (year <= 1600)
            inAmericasBy1600.insert(w.inAmericas.begin(), w.inAmericas.end());
        worstUnowned = 100.0 - 100.0 * w.landOwned / std::max(1, w.land);
    };
    line(gpTimer->GetDate().year, 0.0);
    auto decade = std::chrono::steady_clock::now();
    int decadeDays = 0;
    const CDate last = CGXTimer::LastDate();
    while (!gpGame->m_bEnded) {
        const CDate today = gpTimer->GetDate();
        try {
            HostDay();
        } catch (const CFatalError& e) {
            FAIL() << "a fatal error on " << today.day + 1 << "." << today.month + 1 << "." << today.year << ": "
                   << e.what();
        }
        ++days;
        ++decadeDays;
        const CDate now = gpTimer->GetDate();
        ASSERT_LT(days, 150000) << "the campaign never ends (the date stands at " << now.year << ")";
        if (now == today && now == last)
            continue;  // the last day: the end is due
        if (now.month != today.month || now.year != today.year) {
            const std::string when = std::to_string(now.year) + "-" + std::to_string(now.month + 1);
            Check(when, worldchecks::RunningFaults());
            Check(when, AgentFaults());
            ++checks;
        }
        if (now.year == today.year)
            continue;
        const std::set<std::string> tags = Tags();
        for (const std::string& t : tags)
            if (!atStart.count(t))
                rose.insert(t);
        for (const std::string& t : atStart)
            if (!tags.count(t) && ended.insert(t).second)
                std::printf("  %d: %s has ended\n", now.year, t.c_str());
        if (now.year % 10 == 9 || now == last) {
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - decade).count();
            line(now.year, decadeDays / std::max(s, 1e-6));
            decade = std::chrono::steady_clock::now();
            decadeDays = 0;
        }
        if (StopYear() > 0 && now.year >= StopYear()) {
            if (now.year % 10 != 9)
                line(now.year, 0.0);
            stopped = true;
            break;
        }
        if (Saves() && (now.year - 1419) % kSaveEvery == 0 && now != last) {
            const std::string name = "Scenarios/Save Games/soak" + std::to_string(now.year) + ".gxg";
            ASSERT_EQ(gpGame->SaveAs(name.c_str()), 1) << name;
            delete gpGame;
            gpGame = nullptr;
            Start(name.c_str());
            ASSERT_NE(gpGame, nullptr) << name << " does not load";
            ++loads;
            Check(name + " loaded", worldchecks::RunningFaults());
            Check(name + " loaded", AgentFaults());
        }
    }
    if (!stopped)
        EXPECT_EQ(gpTimer->GetDate(), last) << "the game ends on the last day the clock reaches";
    std::printf("%d game days, %d monthly checks (%d failed), %d saves loaded\n", days, checks, failedChecks, loads);
    std::string americas, risen;
    for (const std::string& t : inAmericasBy1600)
        americas += " " + t;
    for (const std::string& t : rose)
        risen += " " + t;
    std::printf("goal: by 1600 three Old World countries hold land in the Americas: %zu (%s) - %s\n",
                inAmericasBy1600.size(), americas.empty() ? " none" : americas.c_str(),
                inAmericasBy1600.size() >= 3 ? "met" : "not met");
    std::printf("goal: by %d no more than a quarter of the land unowned: %.1f %% - %s\n",
                stopped ? gpTimer->GetDate().year : 1820, worstUnowned,
                worstUnowned <= 25.0 ? "met" : "not met");
    std::printf("goal: a country released or risen: %zu (%s) - %s; %zu countries ended\n", rose.size(),
                risen.empty() ? " none" : risen.c_str(), rose.empty() ? "not met" : "met", ended.size());
    // Quitting at the end.
    delete gpGame;
    gpGame = nullptr;
    EXPECT_EQ(failedChecks, 0);
}

}  // namespace
