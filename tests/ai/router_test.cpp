// The notification router: host only, plans before ministers, a unit's own
// agent first, new armies to their agent or the king, areas to every king,
// and walks that survive subscribers cancelling and vanishing inside them.
#include <gtest/gtest.h>

#include "AIFixture.h"
#include "world/OwnerAreas.h"

namespace aitest {
namespace {

// Sends notifications through the router's static entries and checks who hears them, in what order
// and how often. An entry walks the subscriber list of its kind, and for some army events it also
// calls the army's agent directly. Test plans and ministers write their names into the shared
// Calls() list, AIRecorder counts by kind and keeps the two ids it was given, and recording kings
// count area changes. Calls() keeps growing during a test, so it is cleared before a second round
// is judged.
constexpr int A = 10, B = 11, C = 12, H = 20;

class Router : public AIFixture {};

TEST_F(Router, EveryEntryIsNothingOnAClient)
{
    RecordingKing* king = nullptr;
    CGXAI* a = Computer(A, &king);
    CGXCountry* h = Country(H);
    AIRecorder ai;
    CGXLandUnit* army = Army(a, 0, 1, 1000.0f);
    CGXLandArea area;
    CGXSeaArea sea;
    // Switched only after the countries, recorder and army are set up, so the calls below are the
    // first thing done as a client.
    BecomeClient();
    CAIRouter::NotifyWar(*a, *h);
    CAIRouter::NotifyArmyCreated(*army);
    CAIRouter::NotifyArmyMoved(*army);
    CAIRouter::NotifyAreaRemoved(area);
    CAIRouter::NotifyAreaNeighborAdded(area, sea);
    CAIRouter::NotifyLeaderArrived(*a, GXLEADER_GENERAL);
    // Goes through the whole range of kinds, so a call that landed in the wrong list would show as
    // well.
    for (int t = 0; t < kAINotificationCount; ++t)
        EXPECT_EQ(ai.n[t], 0) << t;
    EXPECT_EQ(army->GetAgent(), nullptr);  // the king was not handed it
    EXPECT_EQ(king->landAreasRemoved, 0);
    EXPECT_EQ(king->seaAreasAdded, 0);
}

TEST_F(Router, PlansStandBeforeMinistersWhateverTheOrderOfSubscribing)
{
    CGXAI* a = Computer(A);
    CAIKing& king = *a->GetKing();
    auto* minister = new TestMinister(king, "minister");
    minister->Create(king);
    king.AddAgent(*minister);
    // The second argument picks the end of the list: true puts the entry at the front, false at
    // the back. IsPlan() is therefore what sets plans before ministers.
    minister->Subscribe(AI_NOTIFY_WAR, minister->IsPlan());
    TestPlan& first = Plan(king, "first plan");
    first.Subscribe(AI_NOTIFY_WAR, first.IsPlan());
    TestPlan& later = Plan(king, "later plan");
    later.Subscribe(AI_NOTIFY_WAR, later.IsPlan());
    CAIRouter::NotifyWar(*a, *Country(B));
    // The minister joined first and each plan then went to the front, so the newest plan is heard
    // first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"later plan", "first plan", "minister"}));
}

TEST_F(Router, ASubscriberListedTwiceIsCalledTwice)
{
    CGXAI* a = Computer(A);
    TestPlan& p = Plan(*a->GetKing(), "twice");
    CGXCountry* b = Country(B);
    p.Subscribe(AI_NOTIFY_WAR, true);
    // Subscribing does not look for an existing entry, so the same plan now stands at the front
    // and at the back.
    p.Subscribe(AI_NOTIFY_WAR, false);
    CAIRouter::NotifyWar(*a, *b);
    EXPECT_EQ(Calls().size(), 2u);
    p.Unsubscribe(AI_NOTIFY_WAR);
    // Withdrawn once for each subscription; silence is expected only after both.
    p.Unsubscribe(AI_NOTIFY_WAR);
    Calls().clear();
    CAIRouter::NotifyWar(*a, *b);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Router, SelfCancelAndDeletionInsideANestedDeliveryLeaveTheWalkSound)
{
    CGXAI* a = Computer(A);
    CGXCountry* b = Country(B);
    CAIKing& king = *a->GetKing();
    TestPlan& outer = Plan(king, "outer");
    // Made with plain new instead of the Plan helper, because the test deletes it itself in the
    // middle of a walk.
    auto* doomed = new TestPlan(king, "doomed");
    doomed->Create(king);
    doomed->Start();
    // Joins at the back while outer joins at the front, so doomed is the next entry of the outer
    // walk when outer deletes it.
    doomed->Subscribe(AI_NOTIFY_WAR, false);
    outer.Subscribe(AI_NOTIFY_WAR, true);
    int depth = 0;
    // Only the first call acts. The nested notification calls this again with depth 2, which falls
    // through; without the counter it would recurse without end. By the time outer cancels itself,
    // the nested walk has already reached doomed.
    outer.onWar = [&](TestPlan& self) {
        if (++depth == 1) {
            // A nested delivery of the same kind in which the subscriber
            // cancels itself and deletes the next one of the outer walk.
            CAIRouter::NotifyWar(*a, *b);
            self.Unsubscribe(AI_NOTIFY_WAR);
            delete doomed;
        }
    };
    CAIRouter::NotifyWar(*a, *b);
    // outer twice (outer and nested walk), doomed once (nested walk only).
    EXPECT_EQ(Calls(), (std::vector<std::string>{"outer", "outer", "doomed"}));
    // Purged after the outermost walk: only the king's and its foreign
    // minister's own entries are left.
    EXPECT_EQ(CAIRouter::GetEntryCount(AI_NOTIFY_WAR), 2);
    Calls().clear();
    CAIRouter::NotifyWar(*a, *b);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Router, TheUnitsOwnAgentIsCalledFirstAndAgainAsASubscriber)
{
    CGXAI* a = Computer(A);
    TestPlan& agent = Plan(*a->GetKing(), "agent");
    TestPlan& other = Plan(*a->GetKing(), "other");
    other.Subscribe(AI_NOTIFY_ARMY_MOVED, true);
    // The agent subscribes at the back, behind other, so its name in first place can come only
    // from the direct call.
    agent.Subscribe(AI_NOTIFY_ARMY_MOVED, false);
    CGXLandUnit* army = Army(a, 0, 1, 1000.0f);
    agent.AcceptUnit(*army);
    CAIRouter::NotifyArmyMoved(*army);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"agent", "other", "agent"}));
}

TEST_F(Router, ANewArmyGoesToItsAgentElseToTheActiveKing)
{
    CGXAI* a = Computer(A);
    // The false leaves this country's king unstarted, so he must not be handed the army created
    // for him below.
    CGXAI* idle = Computer(B, nullptr, false);
    CGXCountry* human = Country(H);
    AIRecorder ai;
    TestPlan& agent = Plan(*a->GetKing(), "agent");
    CGXLandUnit* withAgent = Army(a, 0, 1, 1000.0f);
    // Sets only the link on the army. The plan's own list is filled when the creation notice
    // offers it the army, which is what the two checks on agent show.
    withAgent->SetAgent(&agent);
    CGXLandUnit* orphan = Army(a, 0, 2, 1000.0f);
    CGXLandUnit* idleOrphan = Army(idle, 0, 3, 1000.0f);
    CGXLandUnit* humans = Army(human, 0, 4, 1000.0f);
    for (CGXLandUnit* u : {withAgent, orphan, idleOrphan, humans})
        CAIRouter::NotifyArmyCreated(*u);
    EXPECT_EQ(agent.offered, 1);
    EXPECT_TRUE(agent.armies.Contains(withAgent));
    EXPECT_EQ(orphan->GetAgent(), a->GetKing());
    EXPECT_TRUE(a->GetKing()->GetArmyList()->Contains(orphan));
    EXPECT_EQ(idleOrphan->GetAgent(), nullptr);  // its king has not started
    EXPECT_EQ(humans->GetAgent(), nullptr);
    // The subscriber hears of all four armies, including the two that end without an agent.
    EXPECT_EQ(ai.n[AI_NOTIFY_ARMY_CREATED], 4);
}

TEST_F(Router, ADeletedArmyLeavesItsAgentBeforeTheSubscribersHear)
{
    CGXAI* a = Computer(A);
    TestPlan& agent = Plan(*a->GetKing(), "agent");
    agent.Subscribe(AI_NOTIFY_ARMY_DELETED, true);
    CGXLandUnit* army = Army(a, 0, 1, 1000.0f);
    agent.AcceptUnit(*army);
    CAIRouter::NotifyArmyDeleted(*army);
    // The router cleared the link itself: the test never detached the army.
    EXPECT_EQ(army->GetAgent(), nullptr);
    // The default DetachArmy of a plan keeps its list; the agent link is
    // what names the commander.
    EXPECT_EQ(agent.offered, 0);
}

TEST_F(Router, ALandAreaRemovedReachesEveryKingNotOnlyItsOwners)
{
    CGXAI* a = Computer(A);
    CGXAI* b = Computer(B);
    CGXAI* c = Computer(C);
    Country(H);
    // This area has no provinces and so no owners, which means the kings cannot have been picked
    // by what they own in it.
    CGXLandArea land;
    CAIRouter::NotifyAreaRemoved(land);
    for (CGXAI* k : {a, b, c})
        EXPECT_EQ(KingOf(k).landAreasRemoved, 1);
    CGXSeaArea sea;
    CAIRouter::NotifyAreaRemoved(sea);  // only land areas
    // Still 1 from the land area: the sea area did not add to the count.
    EXPECT_EQ(KingOf(a).landAreasRemoved, 1);
}

// Boarding has a number outside the lists: no subscriber hears it, but the
// army's own agent does, once, as a move.
TEST_F(Router, ABoardingReachesTheArmysAgentAndNoList)
{
    CGXAI* a = Computer(A);
    TestPlan& agent = Plan(*a->GetKing(), "agent");
    TestPlan& other = Plan(*a->GetKing(), "other");
    agent.Subscribe(AI_NOTIFY_ARMY_MOVED, true);
    other.Subscribe(AI_NOTIFY_ARMY_MOVED, true);
    AIRecorder ai;
    CGXLandUnit* army = Army(a, 0, 1, 1000.0f);
    agent.AcceptUnit(*army);
    CAIRouter::NotifyArmyBoarded(*army);
    // Both plans listen for moves. Had boarding gone through that list, other would appear and
    // agent would be named twice.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"agent"}));
    for (int t = 0; t < kAINotificationCount; ++t)
        EXPECT_EQ(ai.n[t], 0) << t;
    Calls().clear();
    BecomeClient();
    CAIRouter::NotifyArmyBoarded(*army);
    EXPECT_TRUE(Calls().empty()) << "the computer players are the host's";
}

// One row per country-to-country entry: its list and the two slots heard.
TEST_F(Router, CountryChangesReachTheRecorderWithTheirCountries)
{
    CGXCountry* a = Country(A);
    CGXCountry* b = Country(B);
    AIRecorder ai;
    // These entries share one signature, so a plain function pointer is enough to run them all
    // through the same loop.
    struct Case {
        void (*entry)(CGXCountry&, CGXCountry&);
        CAINotificationType type;
    };
    const Case cases[] = {
        {CAIRouter::NotifyWar, AI_NOTIFY_WAR},
        {CAIRouter::NotifyPeace, AI_NOTIFY_PEACE},
        {CAIRouter::NotifyTradeRefusal, AI_NOTIFY_TRADE_REFUSAL},
        {CAIRouter::NotifyCBRecieved, AI_NOTIFY_CB_RECIEVED},
        {CAIRouter::NotifyRoyalMarriage, AI_NOTIFY_ROYAL_MARRIAGE},
        {CAIRouter::NotifyRoyalMarriageCancelled, AI_NOTIFY_ROYAL_MARRIAGE_CANCELLED},
        {CAIRouter::NotifyVassalization, AI_NOTIFY_VASSALIZATION},
        {CAIRouter::NotifyVassalizationCancelled, AI_NOTIFY_VASSALIZATION_CANCELLED},
    };
    for (const Case& c : cases) {
        c.entry(*a, *b);
        // The recorder is kept across the rows, so a count of exactly 1 also shows that no earlier
        // row reached this kind.
        EXPECT_EQ(ai.n[c.type], 1) << c.type;
        EXPECT_EQ(ai.first[c.type], A) << c.type;
        EXPECT_EQ(ai.second[c.type], B) << c.type;
    }
    CProvince& p = *Prov(5);
    CAIRouter::NotifyBlockade(p, true);
    CAIRouter::NotifyBlockade(p, false);
    CAIRouter::NotifySiegeOccurred(p);
    // Null stands for no previous owner, and the recorder gets -1 in place of a country id.
    CAIRouter::NotifyProvinceOwnerChanged(nullptr, p);
    CAIRouter::NotifyColonialAction(*a, p);
    // Both calls use the same entry and differ only in its flag, so start and end are counted
    // apart.
    EXPECT_EQ(ai.blockadeOn, 1);
    EXPECT_EQ(ai.blockadeOff, 1);
    EXPECT_EQ(ai.second[AI_NOTIFY_SIEGE_OCCURRED], 5);
    EXPECT_EQ(ai.first[AI_NOTIFY_PROVINCE_OWNER_CHANGED], -1);
    EXPECT_EQ(ai.first[AI_NOTIFY_COLONIAL_ACTION], A);
}

TEST_F(Router, TotalShutdownEmptiesEveryList)
{
    AIRecorder ai;
    // No computer country exists here, so the recorder's is the only entry; a started king would
    // bring his own and his foreign minister's.
    EXPECT_EQ(CAIRouter::GetEntryCount(AI_NOTIFY_WAR), 1);
    // The recorder is still alive at this point and is destroyed only after the lists have been
    // emptied.
    EXPECT_TRUE(CAISubscriber::TotalShutdown());
    for (int t = 0; t < kAINotificationCount; ++t)
        EXPECT_EQ(CAIRouter::GetEntryCount(static_cast<CAINotificationType>(t)), 0);
}

}  // namespace
}  // namespace aitest
