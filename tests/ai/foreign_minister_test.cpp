// The foreign minister: its tick and plans, its choice of enemies and war,
// its alliances, marriages and relations, and its reactions to the news.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AIFixture.h"
#include "ai/Ambassador.h"
#include "ai/AIOptions.h"
#include "ai/DiplomaticPlans.h"
#include "ai/ForeignMinister.h"
#include "ai/ForeignMinisterAmbassador.h"
#include "foundation/Random.h"
#include "nations/LocalPlayer.h"
#include "nations/Preferences.h"
#include "session/EventTypes.h"
#include "world/Alliance.h"
#include "world/Global.h"

namespace aitest {
namespace {

// Puts one computer country's foreign minister through ticks, proposals and diplomatic news, and
// checks what it decides. The country in slot W is made by the base fixture and the other slots
// are filled by each test as it needs them. Whatever the minister would ask or order through its
// ambassadors lands in a scripted embassy, which answers from maps the test fills and logs each
// initiative as a string. Tests therefore set relations, values and dates, call one method of the
// minister, and compare the log, the minister's list of plans or the queued events. Those logs and
// queues build up, so a test clears them before a step it wants to count alone.
constexpr int W = 10, X = 11, Y = 12, Z = 13;

// The ambassadors' answers as the test sets them, and a record of every
// initiative the minister hands them ("DeclareWar 11 3").
class ScriptedEmbassy : public CAIEmbassyCalls {
public:
    // A country missing from the map is worth 0, which is not below 0 and so never makes an enemy.
    // The counter shows whether a search for enemies ran at all, even when it found nobody.
    float GetEnemyValue(CAIKing&, CGXCountryID c) override
    {
        ++enemyAsked;
        auto it = enemy.find(c);
        return it == enemy.end() ? 0.0f : it->second;
    }
    // The third argument is ignored: the value depends on the country alone, and one that is not
    // listed is worth 0.
    float GetFriendValue(CAIKing&, CGXCountryID c, CGXCountryID) override
    {
        auto it = friendly.find(c);
        return it == friendly.end() ? 0.0f : it->second;
    }
    // The comma operator logs the question first and then returns the flag, so the asking is on
    // record even when the answer is no.
    bool ConsiderOfferPeace(CAIKing&, CGXCountryID c) override { return Note("ConsiderOfferPeace", c), offersPeace; }
    bool IsCountryAlmostOccupied(CAIKing&, CGXCountryID c) override { return occupied.count(c) != 0; }
    void DeclareWar(CAIKing&, CGXCountryID c, AIReason r) override { Note("DeclareWar", c, r); }
    void ConsiderRefuseTrade(CAIKing&, CGXCountryID c) override { Note("ConsiderRefuseTrade", c); }
    void ConsiderAllowTrade(CAIKing&, CGXCountryID c) override
    {
        Note("ConsiderAllowTrade", c);
        // The exchange empties the member before the callback runs, so the callback fires once
        // even if it leads to another allow-trade call. The call is already logged by then, which
        // keeps the log in the order of the walk.
        if (onAllowTrade)
            std::exchange(onAllowTrade, nullptr)();
    }
    void ConsiderOfferRoyalMarriage(CAIKing&, CGXCountryID c) override { Note("ConsiderOfferRoyalMarriage", c); }
    void ConsiderOfferVassalization(CAIKing&, CGXCountryID c) override { Note("ConsiderOfferVassalization", c); }
    void ConsiderCancelVassalization(CAIKing&, CGXCountryID c) override { Note("ConsiderCancelVassalization", c); }
    void ConsiderOfferAnnexation(CAIKing&, CGXCountryID c) override { Note("ConsiderOfferAnnexation", c); }
    void ConsiderCreateNewAlliance(CAIKing&, CGXCountryID c) override { Note("ConsiderCreateNewAlliance", c); }
    void ConsiderInviteToAlliance(CAIKing&, CGXCountryID c) override { Note("ConsiderInviteToAlliance", c); }
    void ConsiderAskToJoinAlliance(CAIKing&, CGXCountryID c) override { Note("ConsiderAskToJoinAlliance", c); }
    void ConsiderLeaveAlliance(CAIKing&, CGXCountryID c) override { Note("ConsiderLeaveAlliance", c); }
    void ResetBestOffer(CAIKing&, CGXCountryID c) override { Note("ResetBestOffer", c); }
    // The answer is true even for a country without an entry; the date is then a default CDate,
    // which stands for a contact long ago.
    bool GetLastContact(CAIKing&, CGXCountryID c, CDate& d) override
    {
        auto it = contact.find(c);
        d = it == contact.end() ? CDate() : it->second;
        return true;
    }
    void SetLastContact(CAIKing&, CGXCountryID c, const CDate& d) override { contact[c] = d; }

    // A negative extra is left out of the text. Only DeclareWar passes one, its reason, which
    // gives "DeclareWar 11 3" against a plain "ConsiderOfferPeace 11".
    void Note(const char* what, CGXCountryID c, int extra = -1)
    {
        calls.push_back(std::string(what) + " " + std::to_string(c) + (extra >= 0 ? " " + std::to_string(extra) : ""));
    }
    // Compares the whole string, so a war has to be looked up with its reason: "DeclareWar 11"
    // would not match "DeclareWar 11 4".
    int Made(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    std::map<CGXCountryID, float> enemy, friendly;
    std::map<CGXCountryID, CDate> contact;
    std::set<CGXCountryID> occupied;
    bool offersPeace = false;
    std::function<void()> onAllowTrade;  // once, at the next allow-trade
    std::vector<std::string> calls;
    int enemyAsked = 0;
};

// A plan of a chosen type and priority that waits for ever.
class WaitingPlan : public CAISendDiplomatPlan {
public:
    WaitingPlan(CAIKing& king, CAIPlanType type, float priority, std::string tag)
        : CAISendDiplomatPlan(king), type(type), tag(std::move(tag))
    {
        m_fPriority = priority;
    }
    CAIPlanType GetPlanType() const override { return type; }
    // Since the action is never possible and the request does nothing, such a plan stays where the
    // minister put it until the minister itself cancels or drops it.
    bool CanWeDoThisAction() override { return false; }
    void SendRequest() override {}
    // Counts how often the minister asks the plan again, in place of executing anything.
    void CheckForExecute() override { ++checks; }
    CAIPlanType type;
    std::string tag;
    int checks = 0;
};

// Lives outside the fixture because the hook that returns it is a lambda without captures. The
// fixture's destructor resets it, so no later test sees a country of this one.
CGXCountry* gHuman = nullptr;

class ForeignMinister : public AIFixture {
protected:
    ForeignMinister()
    {
        gpTimer->SetDate(CDate(0, 0, 1500));
        // The script is installed before the country is made, so whatever the new king and
        // ministers ask on the way is answered from here.
        SetAIEmbassy(&embassy);
        w = Computer(W);
        king = w->GetKing();
        fm = king->GetForeignMinister();
        // The hooks are global. They are kept here and put back in the destructor, so a test may
        // replace one freely.
        savedHooks = LocalPlayer::hooks;
    }
    ~ForeignMinister() override
    {
        LocalPlayer::hooks = savedHooks;
        gHuman = nullptr;
        // The embassy is a member of this fixture and dies before the base fixture is torn down,
        // so the global pointer to it has to be cleared first.
        SetAIEmbassy(nullptr);
    }

    // A plain country whose capital (province `capital`) we know.
    CGXCountry* Known(int slot, int capital)
    {
        auto* c = new CGXCountry(slot);
        CGXCountry::_pCountry[slot] = c;
        Province(capital, c, c);
        c->m_nCapital = capital;
        // Only W is told of the capital. A test that needs another country to know it has to set
        // that as well.
        CProvince::GetProvince(capital)->discoveredBy[W] = 1;
        return c;
    }
    // The flag is kept on both sides, and both are set so that the two countries agree about the
    // border.
    static void Neighbours(CGXCountry* a, CGXCountry* b)
    {
        a->m_abNeighbour[b->GetCountryID()] = 1;
        b->m_abNeighbour[a->GetCountryID()] = 1;
    }
    // The minister's plans, by tag, in their order.
    std::vector<std::string> Plans()
    {
        std::vector<std::string> out;
        // Sub-agents that are not a WaitingPlan are passed over, so plans the minister made by
        // itself do not show up here; tests that want those look at GetSubAgents directly.
        for (auto it = fm->GetSubAgents().Begin(); !it.IsEnd(); it = it.Next())
            if (auto* p = dynamic_cast<WaitingPlan*>(*it))
                out.push_back(p->tag);
        return out;
    }
    // Creates the plan under the minister with X as its target, whatever the type. It does not
    // enter the minister's order of priority until the test hands it to ProposePlan.
    WaitingPlan* Waiting(CAIPlanType type, float priority, const std::string& tag)
    {
        auto* p = new WaitingPlan(*king, type, priority, tag);
        p->Create(*fm, X);
        return p;
    }
    // Events of the type processed at once or waiting on the queue.
    static int Sent(uint32_t type)
    {
        // Static because the lambda given to ForEach captures nothing and can reach only statics.
        // Both are set anew on each call, so no count carries over.
        static int queued;
        static uint32_t wanted;
        queued = 0;
        wanted = type;
        gEventScheduler.ForEach([](CGXEvent* e) { queued += e->GetType() == wanted; });
        return Count(type, true) + Count(type, false) + queued;
    }
    std::vector<int> TicksOfMinister()
    {
        // Static for the same reason as in Sent; it is pointed at the fresh vector before each
        // walk of the scheduler.
        static std::vector<int>* out;
        static CGXID id;
        std::vector<int> days;
        out = &days;
        id = fm->GetID();
        gEventScheduler.ForEach([](CGXEvent* e) {
            // Ticks of other agents share the event type, so the receiver decides. The result is
            // in days from the current date: a tick dated six days ahead gives 6.
            if (e->GetType() == _CGXEVT_AI_TICK_ && e->GetReceiver() == id)
                out->push_back(e->GetDate().GetDayOrdinal() - gpTimer->GetDate().GetDayOrdinal());
        });
        return days;
    }
    // A military alliance of the members (the first leads).
    CGXAlliance* Military(std::initializer_list<int> members) { return Alliance(CGXAlliance::kMilitary, members); }

    ScriptedEmbassy embassy;
    CGXAI* w = nullptr;
    CAIKing* king = nullptr;
    CAIForeignMinister* fm = nullptr;
    PlayerHooks savedHooks;
};

// ------------------------------------------------------------- the tick

TEST_F(ForeignMinister, StartsSubscribedAndTicksWithinSixDays)
{
    // Nothing in this test starts the minister. Making the computer country in the fixture has to
    // leave it subscribed and with exactly one tick waiting; Cleanup then has to give every
    // subscription back.
    EXPECT_EQ(fm->GetSubscriptionCount(), 16);
    const std::vector<int> ticks = TicksOfMinister();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_GE(ticks[0], 1);
    EXPECT_LE(ticks[0], 6);
    fm->Cleanup();
    EXPECT_EQ(fm->GetSubscriptionCount(), 0);
}

// The other tests call NotifyTick directly. This one sends a real event, addressed by the
// minister's ID, to show that the routing ends in the same work.
TEST_F(ForeignMinister, ItsTickEventReachesItThroughTheEventRouting)
{
    Known(X, 300);
    // Drops the tick queued when the minister started, so the one found at the end can only come
    // from handling this event.
    gEventScheduler.Erase();
    CGXIntEvent tick(_CGXEVT_AI_TICK_, fm->GetID());
    tick.GetData()->value = 0;
    EXPECT_EQ(RouteEvent(&tick), 3);
    EXPECT_GT(embassy.enemyAsked, 0) << "the tick looked for enemies";
    const std::vector<int> ticks = TicksOfMinister();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_GE(ticks[0], 1) << "and rescheduled itself";
}

// The rows fit 4k + 0..8k-1 + (0, 4k or 8k) + 5 with k = 6 - level and the level held within 0..4.
// For level 9, k is 2: at least 8 + 0 + 0 + 5 = 13 and at most 8 + 15 + 16 + 5 = 44. War divides
// by five in whole numbers, so 25..104 becomes 5..20.
TEST_F(ForeignMinister, TheNextTickAtAggressivenessOneAndAtWar)
{
    struct Case {
        const char* why;
        int level;
        bool war;
        int low, high;
    };
    const Case cases[] = {
        {"k = 5 at peace: 20 + 0..39 + 0, 20 or 40 + 5", 1, false, 25, 104},
        {"k = 5 at war: a fifth", 1, true, 5, 20},
        {"an option word of 9 reads as 4: k = 2", 9, false, 13, 44},
        {"a negative option word reads as 0: k = 6", -3, false, 29, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        settings.SetWord(kAIOptionAggressiveness, c.level);
        w->m_pDiplomacy->m_bAtWar = c.war ? 1 : 0;
        std::set<int> seen;
        // The ends are expected exactly, not just as limits, so the loop has to draw often enough
        // to meet both. Erasing the scheduler each round leaves a single tick to measure.
        for (int i = 0; i < 600; ++i) {
            gEventScheduler.Erase();
            fm->SetNextTick();
            const std::vector<int> t = TicksOfMinister();
            ASSERT_EQ(t.size(), 1u);
            seen.insert(t[0]);
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
    }
}

TEST_F(ForeignMinister, ASuperBadBoyWarSkipsTheSearchButStillAgesBoostsAndReschedules)
{
    CGXCountry* human = Known(X, 300);
    Neighbours(w, human);
    human->m_fBadBoy = 1000.0f;
    // Guards the setup: if this bad boy value did not count as super bad, the first row would fail
    // for a reason that has nothing to do with the tick.
    ASSERT_TRUE(human->IsSuperBadBoy());
    struct Case {
        const char* why;
        int difficulty;
        bool atWar;
        bool declared;
    };
    const Case cases[] = {
        {"difficulty 4: war on the menace, no enemy search", 4, false, true},
        {"difficulty 3: no such war", 3, false, false},
        {"at war: no such war", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        settings.SetWord(kAIOptionDifficulty, c.difficulty);
        w->m_pDiplomacy->m_bAtWar = c.atWar ? 1 : 0;
        embassy.calls.clear();
        embassy.enemyAsked = 0;
        // Each row needs its own old plan, proposed while the date is 1500. The row ends by
        // setting the date back, or the next plan would be born in 1502 and not be old when the
        // tick comes.
        auto* old = Waiting(AI_PLAN_INSULT, 10.0f, "old");
        fm->ProposePlan(old);
        gpTimer->SetDate(CDate(0, 0, 1502));  // the plan is two years old
        // Proposing comes first and erasing second, so the single tick counted below is the one
        // the minister set for itself in NotifyTick.
        gEventScheduler.Erase();
        fm->NotifyTick(0);
        EXPECT_EQ(embassy.Made("DeclareWar 11 3"), c.declared ? 1 : 0);
        // One column serves two checks, because the war on the menace and the search for enemies
        // exclude each other: a row that declares must not ask for a single enemy value.
        EXPECT_EQ(embassy.enemyAsked > 0, !c.declared);
        EXPECT_TRUE(old->IsCanceled()) << "plans age in every tick";
        EXPECT_EQ(TicksOfMinister().size(), 1u) << "and the minister ticks again";
        ProcessNowQueue();
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
}

// W at peace beside an armed-for enemy X, refusing trade to Y, liking Z.
class ForeignTick : public ForeignMinister {
protected:
    ForeignTick()
    {
        e = Known(X, 300);
        Neighbours(w, e);
        Province(200, w, w);
        // The army at the border and the treasury below are what makes W ready for war. Without
        // them the tick would find its enemy but not declare.
        Army(w, 200, 1, 5000.0f)->SetMorale(1.0f);
        e->m_fBadBoy = 15.0f;
        e->m_religion.religion = static_cast<GXReligionType>(7);
        w->m_fTreasury = 1000.0f;
        Known(Y, 301);
        Known(Z, 302);
        // The refusal gives the tick something to reconsider with Y, and the warm relation makes Z
        // the one to marry. With X as the enemy, each of the three neighbours of W in the slot
        // table draws one kind of initiative.
        w->m_pDiplomacy->GetRelation(Y).refuseTrade = 1;
        w->m_pDiplomacy->GetRelation(Z).SetValue(80.0f);
        embassy.enemy = {{X, -50.0f}};
    }
    // The calls to the ambassadors but the peace offers, which draw.
    std::vector<std::string> Initiatives() const
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix and also drops offers that carry any country number.
        for (const std::string& c : embassy.calls)
            if (c.rfind("ConsiderOfferPeace", 0) != 0)
                out.push_back(c);
        return out;
    }
    CGXCountry* e = nullptr;
};

TEST_F(ForeignTick, AtPeaceTradeThenMarriageThenWar)
{
    // The order in the log matters as much as its content: trade is settled first, then marriage,
    // and the war comes last. Its reason is 4 because X is not on the combat list.
    fm->NotifyTick(0);
    EXPECT_EQ(fm->GetMainEnemy(), X);
    EXPECT_EQ(Initiatives(),
              (std::vector<std::string>{"ConsiderAllowTrade 12", "ConsiderOfferRoyalMarriage 13", "DeclareWar 11 4"}));
    EXPECT_EQ(king->GetWarTarget(), X) << "the preparation names the target";
}

// The minister walks the occupied slots; what its own initiatives do to the
// table of countries is seen as a walk over every slot would see it: a
// country made or moved to a later slot is met there, one gone is passed by.
TEST_F(ForeignTick, ACountryMadeMovedOrGoneDuringAWalkIsMetWhereAWalkOfEverySlotWould)
{
    constexpr int kMade = 30, kMoved = 40;
    // With this set every other country is a candidate for allow-trade, so the log shows exactly
    // which slots the walk met.
    w->m_bTradeRestrictions = 1;  // we refuse trade to everyone
    gCountryControl[kMade] = kControlRemoteHuman;
    // Runs while the walk stands at slot 11. It fills slot 30, empties slot 12 and moves the
    // country of slot 13 to slot 40. The walk must then pass by 12 and 13 and go on to 30 and 40,
    // without touching the deleted country.
    embassy.onAllowTrade = [&] {
        CGXCountry::ConstructCountry(kMade);
        delete CGXCountry::_pCountry[Y];
        CGXCountry::_pCountry[Y] = nullptr;
        CGXCountryEvent move(327, CGXID(kIdTypeCountry, Z));
        move.GetData()->country = kMoved;
        CGXCountry::_pCountry[Z]->Update(&move);
    };
    fm->CoordinateTradePolicies();
    // The control table is global and outlives the test, so the slot is given back before any
    // assertion can leave the function.
    gCountryControl[kMade] = 0;
    ASSERT_NE(CGXCountry::_pCountry[kMoved], nullptr);
    EXPECT_EQ(CGXCountry::_pCountry[Z], nullptr);
    EXPECT_EQ(embassy.calls, (std::vector<std::string>{"ConsiderAllowTrade 11", "ConsiderAllowTrade 30",
                                                       "ConsiderAllowTrade 40"}));
}

TEST_F(ForeignTick, AtWarNoPreparationAndTradeIsReconsideredWithTheEnemy)
{
    // The country's own war flag and the flag in its relation to X are separate fields. Both are
    // set, since the first says that we are at war and the second with whom.
    w->m_pDiplomacy->m_bAtWar = 1;
    w->m_pDiplomacy->GetRelation(X).atWar = 1;
    fm->NotifyTick(0);
    EXPECT_EQ(Initiatives(), (std::vector<std::string>{"ConsiderAllowTrade 12", "ConsiderRefuseTrade 11"}));
}

TEST_F(ForeignTick, AVassalAsksToEndItsVassalizationAndSeeksNoMarriage)
{
    // The first member leads, so here Y is the overlord and W the vassal. The reverse order would
    // make Y our vassal.
    Alliance(CGXAlliance::kVassal, {Y, W});
    ASSERT_TRUE(w->m_pDiplomacy->AmIAVassal());
    fm->NotifyTick(0);
    EXPECT_EQ(embassy.Made("ConsiderCancelVassalization 12"), 1);
    EXPECT_EQ(embassy.Made("ConsiderOfferRoyalMarriage 13"), 0);
}

TEST_F(ForeignTick, TheWarReactionStrikesOnlyAtTheEnemyWhenReady)
{
    // The reaction compares the refusing country with the main enemy, so that has to be found
    // before any news arrives.
    fm->DetermineEnemies();
    CGXCountry* y = CGXCountry::AtSlot(Y);
    fm->NotifyTradeRefusal(*y, *w);  // not our enemy
    fm->NotifyTradeRefusal(*w, *e);  // our own refusal
    EXPECT_TRUE(Initiatives().empty());
    fm->NotifyTradeRefusal(*e, *w);
    EXPECT_EQ(Initiatives(), (std::vector<std::string>{"DeclareWar 11 4"}));
    embassy.calls.clear();
    // Without war exhaustion the limit for a war is a relation of 140, so at 150 the same news
    // from the same enemy brings nothing.
    w->m_pDiplomacy->GetRelation(X).SetValue(150.0f);  // too fond of X now
    fm->NotifyTradeRefusal(*e, *w);
    EXPECT_TRUE(Initiatives().empty());
}

TEST_F(ForeignMinister, ProposePlanKeepsTheOrderByPriority)
{
    // The rows fit a walk from the front that stops at the first plan which decides. One of the
    // same type destroys a newcomer below 50, and otherwise the first plan of lower priority gets
    // the newcomer put before it. So 45 passes the 50, goes in before the 41 and never reaches the
    // 40 of its own type.
    struct Case {
        const char* why;
        std::vector<std::pair<CAIPlanType, float>> present;
        float newcomer;
        std::vector<std::string> after;
    };
    const CAIPlanType same = AI_PLAN_WARNING, other = AI_PLAN_INSULT;
    const Case cases[] = {
        {"49.9 with the same type present is destroyed", {{same, 40.0f}}, 49.9f, {"p0"}},
        {"50 goes in by priority", {{same, 40.0f}}, 50.0f, {"new", "p0"}},
        {"35 against a 40 of the same type is destroyed", {{same, 40.0f}}, 35.0f, {"p0"}},
        {"60 goes before the first lower plan", {{other, 70.0f}, {same, 40.0f}}, 60.0f, {"p0", "new", "p1"}},
        {"45 goes before a lower plan that stands before the same type",
         {{other, 50.0f}, {AI_PLAN_GUARANTEE, 41.0f}, {same, 40.0f}},
         45.0f,
         {"p0", "new", "p1", "p2"}},
        {"into an empty minister", {}, 5.0f, {"new"}},
        {"lowest of all at the end", {{other, 70.0f}}, 5.0f, {"p0", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (size_t i = 0; i < c.present.size(); ++i)
            fm->ProposePlan(Waiting(c.present[i].first, c.present[i].second, "p" + std::to_string(i)));
        // Counted after the present plans and before the newcomer. A refused plan must bring the
        // count back to this number, which shows that ProposePlan takes the plan over and destroys
        // it.
        const int live = CAIAgent::CountLive();
        auto* plan = Waiting(same, c.newcomer, "new");
        fm->ProposePlan(plan);
        EXPECT_EQ(Plans(), c.after);
        const bool kept = std::find(c.after.begin(), c.after.end(), "new") != c.after.end();
        EXPECT_EQ(CAIAgent::CountLive(), kept ? live + 1 : live);
        // After a refusal the pointer is stale, so the plan is looked at only if it was kept and
        // is still live.
        if (kept && CAIAgent::IsLive(plan))
            EXPECT_TRUE(plan->IsActive());
        // Empties the minister for the next row. The queue has to be worked off before the
        // restart, or leftovers of this row would run into the next.
        fm->Cleanup();
        ProcessNowQueue();
        fm->Start();
    }
}

TEST_F(ForeignMinister, OldPlansAreCancelledAndAtMostThreeSurvive)
{
    auto* old = Waiting(AI_PLAN_INSULT, 90.0f, "old");
    fm->ProposePlan(old);
    gpTimer->SetDate(CDate(1, 10, 1500));  // 301 days on
    // The priorities are 80, 70, 60 and 50, all of one type. None is below 50, or ProposePlan
    // would destroy it on arrival and the limit of three would not be tested. The tick then drops
    // the old plan for its age and p3 as the lowest.
    for (int i = 0; i < 4; ++i)
        fm->ProposePlan(Waiting(AI_PLAN_WARNING, 80.0f - 10.0f * i, "p" + std::to_string(i)));
    fm->NotifyTick(0);
    EXPECT_TRUE(old->IsCanceled());
    EXPECT_EQ(fm->GetSubAgents().GetSize(), 3);
    EXPECT_EQ(Plans(), (std::vector<std::string>{"p0", "p1", "p2"}));
    for (const std::string& tag : Plans())
        (void)tag;
    ProcessNowQueue();
}

TEST_F(ForeignMinister, APlanOfExactlyThreeHundredDaysIsKeptAndAskedAgain)
{
    auto* plan = Waiting(AI_PLAN_INSULT, 90.0f, "kept");
    fm->ProposePlan(plan);
    // Ten months of 30 days. Together with the 301 days of the test above this fixes the limit: a
    // plan goes only when it is older than 300 days.
    gpTimer->SetDate(CDate(0, 10, 1500));  // 300 days on
    fm->NotifyTick(0);
    EXPECT_TRUE(plan->IsActive());
    EXPECT_EQ(plan->checks, 1);
}

// ---------------------------------------------------------- enemies and war

TEST_F(ForeignMinister, TheMainEnemyHasTheLowestValueBelowZero)
{
    Known(X, 300);
    CGXCountry* y = Known(Y, 301);
    Known(Z, 302);
    struct Case {
        const char* why;
        std::map<CGXCountryID, float> values;
        bool combatY;
        CGXCountryID enemy;
    };
    // A later slot has to be strictly lower to take over, which is why a tie keeps X. In the last
    // row Y counts as -2 * 5 = -10 and so beats the -8 of X. An enemy of 0 means that there is
    // none.
    const Case cases[] = {
        {"nobody below 0", {{X, 0.0f}, {Y, 5.0f}, {Z, 0.0f}}, false, 0},
        {"the lowest", {{X, -3.0f}, {Y, -8.0f}, {Z, -1.0f}}, false, Y},
        {"a tie keeps the earlier slot", {{X, -8.0f}, {Y, -8.0f}}, false, X},
        {"the combat list multiplies by 5", {{X, -8.0f}, {Y, -2.0f}}, true, Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        embassy.enemy = c.values;
        // The combat list belongs to the country and lasts across the rows, so each row starts
        // from an empty one.
        w->m_pAIPrefs->combat.RemoveAll();
        if (c.combatY)
            w->m_pAIPrefs->combat.Append(Y);
        EXPECT_EQ(fm->DetermineEnemies(), c.enemy);
        EXPECT_EQ(fm->GetMainEnemy(), c.enemy);
    }
    (void)y;
}

TEST_F(ForeignMinister, AreWePreparedForWar)
{
    // An armed W with reserves beside an unarmed neighbour: troops at the
    // border, reserves, and their allies no match (the last rule).
    CGXCountry* e = Known(X, 300);
    Neighbours(w, e);
    Province(200, w, w);
    Army(w, 200, 1, 5000.0f)->SetMorale(1.0f);
    ASSERT_GT(w->m_units.GetPower(), 0.05f) << "the fixture's army has power";
    // A pagan of middling name passes the king's mode, whichever it drew.
    e->m_fBadBoy = 15.0f;
    e->m_religion.religion = static_cast<GXReligionType>(7);
    struct Case {
        const char* why;
        std::function<void()> setup;
        bool prepared;
    };
    // The first row is ready in every respect, and each later row changes one thing. The pairs
    // around a limit fix it: a relation of 140 passes and 141 does not, a bankruptcy six years old
    // is forgotten and one of four years is not.
    const Case cases[] = {
        {"troops, reserves and weak allies: ready", [] {}, true},
        {"at war", [this] { w->m_pDiplomacy->m_bAtWar = 1; }, false},
        {"war exhaustion", [this] { w->m_fWarExhaustion = 1.0f; }, false},
        {"a truce", [this] { w->m_adateTruce[X] = CDate(0, 0, 1499); }, false},
        {"a relation above war / 30 + 140", [this] { w->m_pDiplomacy->GetRelation(X).SetValue(141.0f); }, false},
        {"a relation of exactly 140 does not stop it", [this] { w->m_pDiplomacy->GetRelation(X).SetValue(140.0f); }, true},
        {"bankrupt four years ago", [this] { w->m_dateLastBankruptcy = CDate(0, 0, 1496); }, false},
        {"bankrupt six years ago", [this] { w->m_dateLastBankruptcy = CDate(0, 0, 1494); }, true},
        {"no reserves", [this] { w->m_fTreasury = -100000.0f; }, false},
        {"land technology three levels behind", [e] { e->GetLandTech().SetLevel(3); }, false},
        {"their units far stronger", [this, e] { Army(e, 300, 2, 50000.0f)->SetMorale(1.0f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Takes back what the rows above changed. The army of the last row has no counterpart
        // here: it stays, so that row has to remain the last.
        w->m_pDiplomacy->m_bAtWar = 0;
        w->m_fWarExhaustion = 0.0f;
        // A default date means no truce, as it means no bankruptcy below; the ready row passes
        // with both.
        w->m_adateTruce[X] = CDate();
        w->m_pDiplomacy->GetRelation(X).SetValue(0.0f);
        w->m_dateLastBankruptcy = CDate();
        w->m_fTreasury = 1000.0f;
        e->GetLandTech().SetLevel(0);
        c.setup();
        EXPECT_EQ(fm->AreWePreparedForWar(X), c.prepared);
    }
}

TEST_F(ForeignMinister, PrepareForWarChoosesOnePreparatoryPlan)
{
    CGXCountry* e = Known(X, 300);
    e->m_nCityIncome = 10;
    w->m_nCityIncome = 1000;
    w->m_fTreasury = 100000.0f;
    Army(w, 0, 1, 1000.0f);
    embassy.enemy = {{X, -50.0f}};
    // PrepareForWar works on the main enemy found earlier, so the search has to run once before
    // the rows.
    fm->DetermineEnemies();
    struct Case {
        const char* why;
        float relation, badBoy;
        bool access;
        CAIPlanType chosen;
    };
    // The bad boy value of X alone turns the choice between the last two rows: a warning is worth
    // 10 at 0 and 30 at 10, while the insult stays at 20. Access comes before either, whatever
    // they are worth.
    const Case cases[] = {
        {"access to the enemy is cancelled first", 100.0f, 0.0f, true, AI_PLAN_CANCEL_MILITARY_ACCESS},
        {"an insult of 20 beats a warning of 10", 100.0f, 0.0f, false, AI_PLAN_INSULT},
        {"a warning of 30 beats an insult of 20", 100.0f, 10.0f, false, AI_PLAN_WARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        w->m_pDiplomacy->GetRelation(X).SetValue(c.relation);
        w->m_pDiplomacy->GetRelation(X).access = c.access ? 1 : 0;
        e->m_fBadBoy = c.badBoy;
        fm->PrepareForWar();
        EXPECT_EQ(king->GetWarTarget(), X);
        // Only the winner becomes a plan; the alternatives must not be left in the minister's
        // list.
        ASSERT_EQ(fm->GetSubAgents().GetSize(), 1);
        auto* plan = (*fm->GetSubAgents().Begin())->GetPlan();
        EXPECT_EQ(plan->GetPlanType(), c.chosen);
        fm->Cleanup();
        ProcessNowQueue();
        fm->Start();
    }
}

TEST_F(ForeignMinister, GoToWarGivesTheReason)
{
    Known(X, 300);
    // Country 0 stands for nobody and must not reach the ambassadors. The two logged wars differ
    // only in the combat list, which changes the reason from 4 to 3.
    fm->GoToWar(0);
    fm->GoToWar(X);
    w->m_pAIPrefs->combat.Append(X);
    fm->GoToWar(X);
    EXPECT_EQ(embassy.calls, (std::vector<std::string>{"DeclareWar 11 4", "DeclareWar 11 3"}));
}

TEST_F(ForeignMinister, CheckOfferPeace)
{
    CGXCountry* x = Known(X, 300);
    Province(200, w, w);
    // W stands on the attacking side. The battle and the last peace are both dated today, so that
    // no time has passed that could push towards an offer.
    War({W}, {X})->lastBattleDate = gpTimer->GetDate();
    w->m_pDiplomacy->m_bAtWar = 1;
    w->m_pDiplomacy->GetRelation(X).atWar = 1;
    w->m_dateLastPeace = gpTimer->GetDate();
    ASSERT_NE(w->m_pDiplomacy->GetWarWith(X), nullptr);
    // Attacker at peace a moment ago, nothing lost: b is below 0 and no
    // offer is considered, whatever the roll.
    for (int seed = 1; seed < 20; ++seed) {
        GameRandom().Seed(seed);
        EXPECT_FALSE(fm->CheckOfferPeace());
    }
    EXPECT_TRUE(embassy.calls.empty());
    // An almost occupied enemy is offered peace without a roll.
    embassy.occupied.insert(X);
    embassy.offersPeace = true;
    // The result is the ambassador's answer, and a yes ends the check: one question is logged, not
    // two.
    EXPECT_TRUE(fm->CheckOfferPeace());
    EXPECT_EQ(embassy.calls, (std::vector<std::string>{"ConsiderOfferPeace 11"}));
    // Owning two provinces and holding none: the ambassador is asked once
    // with b set to 0, and once more for the occupied country.
    embassy.calls.clear();
    embassy.offersPeace = false;
    Province(201, w, x);
    CProvince::GetProvince(200)->controller = x;
    // The controller was changed by hand, which leaves the list of controlled provinces to be
    // emptied by hand as well. With offersPeace false the first question does not end the check,
    // so the second one follows.
    w->m_controlledProvinces.RemoveAll();
    EXPECT_FALSE(fm->CheckOfferPeace());
    EXPECT_EQ(embassy.calls, (std::vector<std::string>{"ConsiderOfferPeace 11", "ConsiderOfferPeace 11"}));
}

TEST_F(ForeignMinister, APeaceOfOursEndsTheWarReasonAndLowersTheNavy)
{
    CGXCountry* x = Known(X, 300);
    king->GetAmbassador(X)->SetReason(AI_REASON_COMBAT);
    // Sent adds up delivered and queued events, so older deliveries have to go before the one
    // request can be counted.
    worldtest::DeliveredList().clear();
    fm->NotifyPeace(*w, *x);
    EXPECT_EQ(king->GetAmbassador(X)->GetReason(), AI_REASON_NONE);
    EXPECT_EQ(Sent(_CGXEVT_REQUEST_SET_MAINTENANCE_), 1);
}

// ------------------------------------------ alliances, marriages, relations

TEST_F(ForeignMinister, AVassalOutranksEveryOtherAllyAndAnAlliedCountryIsNeverChosen)
{
    CGXCountry* x = Known(X, 300);
    Known(Y, 301);
    CGXCountry* z = Known(Z, 302);
    // The values are set against the expected choice: X is by far the least liked and Z the most.
    // X must win for being our vassal, and Z must drop out for its own alliance.
    embassy.friendly = {{X, -99999.0f}, {Y, 0.5f}, {Z, 9000.0f}};
    // X is our vassal; Z already has a military alliance.
    Alliance(CGXAlliance::kVassal, {W, X});
    Military({Z, 40});
    ASSERT_TRUE(x->m_pDiplomacy->AmIAVassal());
    ASSERT_TRUE(z->m_pDiplomacy->DoWeHaveAMilitaryAlliance());
    EXPECT_EQ(fm->GetBestAllyForUs(), X);
}

TEST_F(ForeignMinister, ARelationOfMinusOneHundredToTheLeaderStays)
{
    Known(X, 300);
    Military({X, W});
    struct Case {
        float relation;
        int leaves;
    };
    // The limit is strict: at -100 we stay, and the first value below it makes us leave.
    for (const Case& c : {Case{-100.0f, 0}, Case{-100.5f, 1}}) {
        SCOPED_TRACE(c.relation);
        embassy.calls.clear();
        w->m_pDiplomacy->GetRelation(X).SetValue(c.relation);
        fm->ImproveOurMilitaryAlliance();
        EXPECT_EQ(embassy.Made("ConsiderLeaveAlliance 11"), c.leaves);
    }
}

TEST_F(ForeignMinister, TheAggressivenessLimitsTheAlliancesSize)
{
    settings.SetWord(kAIOptionAggressiveness, 0);
    for (int s : {X, Y, Z, 14, 15})
        Known(s, 300 + s);
    embassy.friendly = {{15, 100.0f}};
    // We lead four members: no more invitations at aggressiveness 0.
    CGXAlliance* ours = Military({W, X, Y, Z});
    // A single seed could refuse by a lucky roll. Over all these seeds not one invitation may
    // appear, so it is the size that forbids it.
    for (int seed = 1; seed < 40; ++seed) {
        GameRandom().Seed(seed);
        fm->ImproveOurMilitaryAlliance();
    }
    EXPECT_EQ(embassy.Made("ConsiderInviteToAlliance 15"), 0);
    // With three members the invitation comes on a roll below the friend value.
    ours->participants.Remove(Z);
    // The same seeds again, so the only thing that has changed is the number of members.
    for (int seed = 1; seed < 40; ++seed) {
        GameRandom().Seed(seed);
        fm->ImproveOurMilitaryAlliance();
    }
    EXPECT_GT(embassy.Made("ConsiderInviteToAlliance 15"), 0);
}

TEST_F(ForeignMinister, AnUnalliedCountryTurnsToItsBestAllyOnARollBelowItsSize)
{
    Known(X, 300);
    embassy.friendly = {{X, 50.0f}};
    for (int p = 400; p < 410; ++p)
        Province(p, w, w);
    ASSERT_EQ(w->m_ownedProvinces.GetSize(), 10);
    for (bool major : {false, true}) {
        SCOPED_TRACE(major ? "a major power: below 65" : "a minor: below 15");
        w->m_bMajor = major ? 1 : 0;
        // With ten provinces a minor country turns to an ally on a roll below 15, and being a
        // major power adds 50 to that.
        const int k = major ? 65 : 15;
        for (int seed = 1; seed < 60; ++seed) {
            // Seeding twice lets the test look at the first draw and then have the minister draw
            // the same number. It holds only as long as that roll is the minister's first use of
            // the generator.
            GameRandom().Seed(seed);
            const int roll = GameRand() % 100;
            GameRandom().Seed(seed);
            embassy.calls.clear();
            fm->ImproveOurMilitaryAlliance();
            EXPECT_EQ(embassy.Made("ConsiderCreateNewAlliance 11"), roll < k ? 1 : 0) << "roll " << roll;
        }
    }
}

TEST_F(ForeignMinister, BoostRelationSparesTheLocalPlayerAndAddsTenToTwentyNine)
{
    CGXCountry* x = Known(X, 300);
    Neighbours(w, x);
    // Our vassal with a low relation always wants a boost.
    Alliance(CGXAlliance::kVassal, {W, X});
    std::set<int> amounts;
    for (int i = 0; i < 200; ++i) {
        // Both directions go back to -100 each time, so the vassal always wants the boost and the
        // new value plus 100 is the amount just added.
        w->m_pDiplomacy->GetRelation(X).SetValue(-100.0f);
        x->m_pDiplomacy->GetRelation(W).SetValue(-100.0f);
        fm->BoostRelation(X);
        amounts.insert(static_cast<int>(w->m_pDiplomacy->GetRelation(X).GetValue() + 100.0f));
    }
    EXPECT_EQ(*amounts.begin(), 10);
    EXPECT_EQ(*amounts.rbegin(), 29);
    // The local player's country is never the target.
    gHuman = x;
    LocalPlayer::hooks.country = [] { return gHuman; };
    w->m_pDiplomacy->GetRelation(X).SetValue(-100.0f);
    worldtest::DeliveredList().clear();
    fm->BoostRelation(X);
    EXPECT_FLOAT_EQ(w->m_pDiplomacy->GetRelation(X).GetValue(), -100.0f);
    EXPECT_EQ(Count(_CGXEVT_EXEC_RELATION_, true) + Count(_CGXEVT_EXEC_RELATION_, false), 0);
    // Our own country is no target either, and no relation event may be sent for it.
    fm->BoostRelation(W);
    EXPECT_EQ(Count(_CGXEVT_EXEC_RELATION_, true) + Count(_CGXEVT_EXEC_RELATION_, false), 0);
}

TEST_F(ForeignMinister, DipThreeAllowsOneMoreMarriageButNotTwo)
{
    w->m_nDIP = 3;
    CGXCountry* x = Known(X, 300);
    Known(Y, 301);
    Known(Z, 302);
    w->m_pDiplomacy->GetRelation(Z).SetValue(80.0f);
    x->m_pDiplomacy->GetRelation(W).SetValue(0.0f);
    struct Case {
        int marriages;
        int sought;
    };
    // With a DIP of 3 and one marriage a second is still sought; with two, nothing is asked even
    // though Z is as fond of us as before.
    for (const Case& c : {Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.marriages);
        embassy.calls.clear();
        w->m_pDiplomacy->GetRelation(X).dynastic = 1;
        w->m_pDiplomacy->GetRelation(Y).dynastic = c.marriages > 1 ? 1 : 0;
        fm->CreateRoyalMarriages();
        EXPECT_EQ(embassy.Made("ConsiderOfferRoyalMarriage 13"), c.sought);
    }
}

TEST_F(ForeignMinister, TheBestFriendToMarryIsNeverOurselves)
{
    CGXCountry* x = Known(X, 300);
    Known(Y, 301);
    Neighbours(w, x);
    // A trap: W's relation to itself is the highest of all, so a search that forgot to leave out
    // its own slot would return W.
    w->m_pDiplomacy->GetRelation(W).SetValue(200.0f);
    w->m_pDiplomacy->GetRelation(X).SetValue(30.0f);  // doubled: 60
    w->m_pDiplomacy->GetRelation(Y).SetValue(50.0f);
    w->m_religion.religion = static_cast<GXReligionType>(0);
    EXPECT_EQ(fm->GetBestUnAlliedFriend(), X);
    x->m_religion.religion = static_cast<GXReligionType>(5);  // Christian and Muslim: -250
    EXPECT_EQ(fm->GetBestUnAlliedFriend(), Y);
    w->m_pDiplomacy->GetRelation(Y).dynastic = 1;
    // With Y married, X is the only one left, and its religion puts it far below 0. The answer is
    // then nobody, not the least bad candidate.
    EXPECT_EQ(fm->GetBestUnAlliedFriend(), 0);
}

TEST_F(ForeignMinister, GetExtraAccessProposesOneDemandPerCall)
{
    CGXCountry* e = Known(X, 300);
    CGXCountry* y = Known(Y, 301);
    CGXCountry* z = Known(Z, 302);
    // Both Y and Z border the enemy, so either could give a way to it; only the date of the last
    // contact tells them apart.
    Neighbours(y, e);
    Neighbours(z, e);
    w->m_nCityIncome = 1000;
    embassy.enemy = {{X, -50.0f}};
    fm->DetermineEnemies();
    // Y was contacted a year ago; Z never (long ago).
    embassy.contact[Y] = CDate(0, 0, 1499);
    fm->GetExtraAccess();
    ASSERT_EQ(fm->GetSubAgents().GetSize(), 1);
    auto* plan = dynamic_cast<CAIDemandMilitaryAccessPlan*>(*fm->GetSubAgents().Begin());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetTarget(), Z);
}

TEST_F(ForeignMinister, AWarThatInvolvesUsResetsTheBestOfferAndAsksFullMaintenance)
{
    CGXCountry* x = Known(X, 300);
    CGXCountry* y = Known(Y, 301);
    worldtest::DeliveredList().clear();
    // The news names the attacker first. The offer to be reset is the one of the other side, X,
    // and the single maintenance request is counted over both wars.
    fm->NotifyWar(*x, *w);
    fm->NotifyWar(*x, *y);  // not ours: no reset
    EXPECT_EQ(embassy.calls, (std::vector<std::string>{"ResetBestOffer 11"}));
    EXPECT_EQ(Sent(_CGXEVT_REQUEST_SET_MAINTENANCE_), 1);
}

TEST_F(ForeignMinister, ACasusBelliAgainstUsAtPeaceBringsAMarriageOffer)
{
    CGXCountry* x = Known(X, 300);
    fm->NotifyCBRecieved(*x, *w);
    EXPECT_EQ(embassy.Made("ConsiderOfferRoyalMarriage 11"), 1);
    // The log is not cleared between the two calls, so a count that stays at 1 means that the
    // second casus belli, during a war, brought no offer.
    w->m_pDiplomacy->m_bAtWar = 1;
    fm->NotifyCBRecieved(*x, *w);
    EXPECT_EQ(embassy.Made("ConsiderOfferRoyalMarriage 11"), 1);
}

TEST_F(ForeignMinister, NotifyDiplomatSentRestartsTheContact)
{
    Known(X, 300);
    // The contact is dated today, which starts the wait anew. For a slot without a country nothing
    // may be stored at all.
    fm->NotifyDiplomatSent(X);
    fm->NotifyDiplomatSent(Y);  // an empty slot
    EXPECT_EQ(embassy.contact.count(Y), 0u);
    ASSERT_EQ(embassy.contact.count(X), 1u);
    EXPECT_EQ(embassy.contact[X], gpTimer->GetDate());
}

}  // namespace
}  // namespace aitest
