// Event routing: the flags each operation sets, where events go, the
// everybody fan-out and the checks on ids that come from other machines.
#include <functional>
#include <map>
#include <memory>

#include "SchedulerFixture.h"
#include "program/GameAssembly.h"
#include "windows/Player.h"

using namespace schedtest;
using RoutingHooks::Target;

namespace {

using RoutingTest = SchedulerTest;

// The order matters: the printing operator below uses these values as indexes into its list of
// names.
enum class Where { Queue, Heap, Delivered, Nowhere };

// Flags of -1 mean that no event was left waiting whose flags could be read, as after a delivery
// or when only a network copy remains. The comparison covers all four members, so a table row has
// to state each of them.
struct Outcome {
    int network;
    int local;
    Where where;
    bool copy;  // a network copy waits on the external list
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    static const char* names[] = {"queue", "heap", "delivered", "nowhere"};
    return os << "{net " << o.network << ", local " << o.local << ", " << names[static_cast<int>(o.where)]
              << (o.copy ? ", copy" : "") << "}";
}

// Runs one routing operation on a tagged event and reports what became of it.
Outcome Route(const std::function<void(CGXEvent*)>& op)
{
    // Starts from an empty log and scheduler, so whatever is found afterwards comes from op. The
    // operation takes over the event and may have deleted it on return, so e is not used again;
    // the flags are read from the event found waiting.
    Log().clear();
    gEventScheduler.Erase();
    CGXEvent* e = Tagged(7);
    e->SetFlags(1, 0);  // to see which operations leave the flags alone
    op(e);
    Outcome o{-1, -1, Where::Nowhere, gEventScheduler.GetExternalCount() > 0};
    if (!Log().empty())
        o.where = Where::Delivered;
    // A waiting event overrides the result taken from the log. The heap is asked before the queue,
    // and the copy found earlier is kept in both cases.
    if (CGXEvent* heap = gEventScheduler.PeekHeap()) {
        o = {heap->GetNetworkFlag(), heap->GetLocalFlag(), Where::Heap, o.copy};
    } else if (!gEventScheduler.IsQueueEmpty()) {
        CGXEvent* q = gEventScheduler.Peek();
        o = {q->GetNetworkFlag(), q->GetLocalFlag(), Where::Queue, o.copy};
    }
    // Drops what the operation left behind, after the flags have been read from it.
    gEventScheduler.Erase();
    return o;
}

TEST_F(RoutingTest, FlagTableForHostAndClient)
{
    const CDate later(1, 1, 1600);
    // Events start with flags 1, 0, so a row showing 1, 0 for both machines left them alone or set
    // the same values. Only the operations addressed to the host differ: the host keeps the event
    // with 0, 1, while a client marks it 1, 0 and sends it. A dated event goes to the heap, but a
    // zero date goes straight to the queue.
    struct Row {
        const char* name;
        std::function<void(CGXEvent*)> op;
        Outcome host;
        Outcome client;
    } rows[] = {
        {"PostLocalEvent", [](CGXEvent* e) { PostLocalEvent(e); }, {1, 0, Where::Queue, false},
         {1, 0, Where::Queue, false}},
        {"ScheduleLocalEvent", [](CGXEvent* e) { ScheduleLocalEvent(e); }, {0, 1, Where::Queue, false},
         {0, 1, Where::Queue, false}},
        {"ScheduleLocalEvent(date)", [&](CGXEvent* e) { ScheduleLocalEvent(e, later); },
         {0, 1, Where::Heap, false}, {0, 1, Where::Heap, false}},
        {"ScheduleLocalEvent(zero date)", [](CGXEvent* e) { ScheduleLocalEvent(e, CDate()); },
         {0, 1, Where::Queue, false}, {0, 1, Where::Queue, false}},
        {"ScheduleGlobalEvent", [&](CGXEvent* e) { ScheduleGlobalEvent(e, later); }, {1, 1, Where::Heap, false},
         {1, 1, Where::Heap, false}},
        {"ScheduleToHostEvent", [&](CGXEvent* e) { ScheduleToHostEvent(e, later); }, {0, 1, Where::Heap, false},
         {1, 0, Where::Heap, false}},
        {"PostGlobalEvent", [](CGXEvent* e) { PostGlobalEvent(e); }, {1, 1, Where::Queue, false},
         {1, 1, Where::Queue, false}},
        {"PostToHostEvent", [](CGXEvent* e) { PostToHostEvent(e); }, {0, 1, Where::Queue, false},
         {1, 0, Where::Queue, false}},
        {"ProcessLocalEvent (flags 1, 0)", [](CGXEvent* e) { ProcessLocalEvent(e); },
         {-1, -1, Where::Nowhere, true}, {-1, -1, Where::Nowhere, true}},
        {"ProcessGlobalEvent", [](CGXEvent* e) { ProcessGlobalEvent(e); }, {-1, -1, Where::Delivered, true},
         {-1, -1, Where::Delivered, true}},
        {"ProcessToHostEvent", [](CGXEvent* e) { ProcessToHostEvent(e); }, {-1, -1, Where::Delivered, false},
         {-1, -1, Where::Nowhere, true}},
        {"PostExternalEvent", [](CGXEvent* e) { PostExternalEvent(e); }, {-1, -1, Where::Nowhere, true},
         {-1, -1, Where::Nowhere, true}},
    };
    for (const Row& row : rows) {
        // Has to come first in each round, as BeHost and BeClient then set up a session for the
        // two checks that follow.
        Network::open = false;  // a game without a session counts as host
        EXPECT_EQ(Route(row.op), row.host) << row.name << " (single player)";
        BeHost();
        EXPECT_EQ(Route(row.op), row.host) << row.name << " (host)";
        BeClient();
        EXPECT_EQ(Route(row.op), row.client) << row.name << " (client)";
    }
}

TEST_F(RoutingTest, ProcessAnswersTheReceiversResult)
{
    probe.answer = 3;
    EXPECT_EQ(ProcessLocalEvent(Tagged(1)), 3);
    BeClient();
    // On a client the event leaves for the host, so no receiver here can answer and the result is
    // 0, although the probe would say 3. The log holds only the first event for the same reason.
    EXPECT_EQ(ProcessToHostEvent(Tagged(2)), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"client:1"}));
}

// An event that holds the requests made while it is applied: they wait on
// the now-queue, in the order asked, and come after it; once it ends a
// request is carried out at once again.
TEST_F(RoutingTest, RequestsHeldByAnEventComeAfterItInTheOrderAsked)
{
    BeHost();
    {
        const CGXRequestsAfterEvent outer;
        // Answers 0 because the request has only been put aside and no receiver has seen it yet.
        EXPECT_EQ(ProcessToHostEvent(Tagged(1)), 0);
        {
            const CGXRequestsAfterEvent inner;
            ProcessToHostEvent(Tagged(2));
        }
        // The inner hold has ended but the outer one has not, so this request must wait too. If
        // the end of any hold released the requests, event 3 would be delivered in the middle of
        // the outer event.
        ProcessToHostEvent(Tagged(3));
        EXPECT_TRUE(Log().empty());
    }
    // With both holds gone this one is delivered at once, ahead of the three still on the queue.
    // Ending a hold does not run what it held; that waits for ProcessAll.
    ProcessToHostEvent(Tagged(4));
    EXPECT_EQ(Log(), (std::vector<std::string>{"client:4"}));
    gEventScheduler.ProcessAll();
    EXPECT_EQ(Log(), (std::vector<std::string>{"client:4", "client:1", "client:2", "client:3"}));
}

TEST_F(RoutingTest, EventForNobodyMakesNoCopyAndReachesNobody)
{
    CGXEvent* e = Tagged(1, NOID);
    // ProcessGlobalEvent normally delivers here and makes a network copy. The receiver NOID stops
    // both, so nothing is sent that every machine would only discard.
    EXPECT_EQ(ProcessGlobalEvent(e), 0);
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RoutingTest, NetworkCopyHoldsTheRecord)
{
    auto* e = new CGXMoneyEvent(95, CGXID{3, 4});
    e->GetData()->amount = 2.5f;
    PostExternalEvent(e);
    ASSERT_EQ(gEventScheduler.GetExternalCount(), 1);
    // Static because the send hook is a lambda without captures. The size is read inside the hook,
    // while the event is certain to exist; afterwards the pointer is only compared with null.
    static CGXNetEvent* seen = nullptr;
    static uint32_t size = 0;
    BeHost();
    SessionHooks::SetSendHook([](CGXNetEvent* n) {
        seen = n;
        size = n->GetBuffer()->size;
        return 0;
    });
    gEventScheduler.EmptyExternalList();
    EXPECT_NE(seen, nullptr);
    // The 24-byte record and the two bytes of the size field itself.
    EXPECT_EQ(size, 26u);
}

// ----------------------------------------------------------- everybody

class FanOut : public RoutingTest {
protected:
    // The clock and the server below answer 3, which from other receivers ends the routing. The
    // tests can then show that the fan-out goes on past these two whatever they return.
    class Clock : public CGXTimer {
    public:
        Clock() : CGXTimer(15) {}
        int Update(CGXEvent*) override
        {
            Log().push_back("clock");
            return 3;  // ignored
        }
    };
    class Server : public CGXStaticObject {
    public:
        int Update(CGXEvent*) override
        {
            Log().push_back("server");
            return 3;  // ignored
        }
    };

    // Logs the receiver's name and returns the answer set for it, or 0 when none is set, which
    // lets the event travel on. A test makes a receiver stop the event by storing 3 under its
    // name.
    static int Answer(const char* who)
    {
        Log().push_back(who);
        auto it = answers().find(who);
        return it == answers().end() ? 0 : it->second;
    }
    static std::map<std::string, int>& answers()
    {
        static std::map<std::string, int> a;
        return a;
    }

    void SetUp() override
    {
        RoutingTest::SetUp();
        InstallGameAssembly();
        gpTimer = &fanClock;
        fanClock.m_Date = CDate(10, 3, 1500);
        answers().clear();
        // The receivers are replaced after the base fixture and InstallGameAssembly have run, so
        // that these stubs are the ones the event reaches.
        RoutingHooks::SetReceiver(Target::InGameMenu, [](CGXEvent*) { return Answer("menu"); });
        RoutingHooks::SetReceiver(Target::FrontEnd, [](CGXEvent*) { return Answer("frontend"); });
        RoutingHooks::SetReceiver(Target::DirectPlay, [](CGXEvent*) { return Answer("directplay"); });
        RoutingHooks::SetReceiver(Target::Map, [](CGXEvent*) { return Answer("map"); });
        RoutingHooks::SetReceiver(Target::Global, [](CGXEvent*) { return Answer("global"); });
        RoutingHooks::SetReceiver(Target::Interface, [](CGXEvent*) { return Answer("interface"); });
        RoutingHooks::SetReceiver(Target::ObjectList, [](CGXEvent*) { return Answer("objects"); });
        RoutingHooks::SetAIGameStarted([] { Log().push_back("ai"); });
        static Server server;
        SessionHooks::SetServerLookup([]() -> CGXStaticObject* { return &server; });
        // Describes a running and started game by default; tests change single members before
        // routing. The update function answers 3 to show that the session's own result does not
        // end the fan-out.
        session = {true, true, [](CGXEvent*) {
                       Log().push_back("game");
                       return 3;  // ignored
                   },
                   &waiting};
        Log().clear();
    }
    void TearDown() override
    {
        // This flag is static and two tests set it, so it would carry over into the next test if
        // it were not put back.
        CGXGame::_inGame = 0;
        RoutingTest::TearDown();
    }
    // Calls RouteEvent with the fixture's own session and not with the state of the real game.
    // RouteEvent leaves the event to its caller, so it is deleted here.
    int Everybody(int type)
    {
        std::unique_ptr<CGXEvent> e(new CGXGenericEvent(type, ALLID));
        return RouteEvent(e.get(), session);
    }

    Clock fanClock;
    int32_t waiting = 0;
    EverybodySession session{};
};

using V = std::vector<std::string>;

TEST_F(FanOut, RunningStartedGameReachesEveryoneInOrder)
{
    EXPECT_EQ(Everybody(79), 0);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay", "map", "global", "interface", "objects"}));

    Log().clear();
    // A 3 from the interface becomes the result and keeps the event from the object list, which
    // comes last.
    answers()["interface"] = 3;
    EXPECT_EQ(Everybody(79), 3);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay", "map", "global", "interface"}));
}

TEST_F(FanOut, BeforeTheStartOnlyTheSessionsObjectsHearIt)
{
    session.started = false;
    EXPECT_EQ(Everybody(79), 0);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay"}));
}

TEST_F(FanOut, TheGameStartedEventReachesTheObjectsOfTheSessionItStarts)
{
    // The session's Update sets its started flag on this very event; the
    // map, the global state and the game list (every country) hear it then.
    static int32_t started;
    started = 0;
    session.started = false;
    // The flag is read through this pointer after the session's update has run. The copy in
    // session.started was false when routing began and would keep the map and the rest from
    // hearing event 80.
    session.startedFlag = &started;
    session.update = [](CGXEvent* e) {
        Log().push_back("game");
        if (e->GetType() == 80)
            started = 1;
        return 0;
    };
    EXPECT_EQ(Everybody(79), 0);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay"}));
    Log().clear();
    Everybody(80);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay", "map", "global", "interface", "objects", "ai"}));
}

TEST_F(FanOut, OutsideAGameTheMenuThenTheFrontEnd)
{
    session.inGame = false;
    answers()["frontend"] = 3;
    EXPECT_EQ(Everybody(79), 3);
    // The menu is asked twice: first as for any event, then again on the path for when no game
    // runs, ahead of the front end.
    EXPECT_EQ(Log(), (V{"menu", "menu", "frontend"}));
}

TEST_F(FanOut, TheMenuCanEndTheRouting)
{
    answers()["menu"] = 3;
    EXPECT_EQ(Everybody(80), 3);
    EXPECT_EQ(Log(), (V{"menu"}));  // nor are the computer players told
}

TEST_F(FanOut, DirectPlayCanEndTheRouting)
{
    answers()["directplay"] = 3;
    EXPECT_EQ(Everybody(11), 3);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay"}));
}

// Event 82 passes the menu and then goes to gpPlayer alone, whose answer becomes the result; the
// clock, the session and all later receivers are left out.
TEST_F(FanOut, WinnerGoesToTheLocalPlayerAlone)
{
    class Player : public CGXPlayer {
    public:
        Player() : CGXPlayer(5) {}
        int Update(CGXEvent*) override
        {
            Log().push_back("player");
            return 3;
        }
    } player;
    gpPlayer = &player;
    EXPECT_EQ(Everybody(82), 3);
    EXPECT_EQ(Log(), (V{"menu", "player"}));
    // The player lives on this test's stack, so the global pointer must be cleared before it goes
    // out of scope.
    gpPlayer = nullptr;
}

TEST_F(FanOut, StartGameTimerRestartsAnInstalledClock)
{
    // Without the platform timer the event is just passed around.
    waiting = 1;
    EXPECT_EQ(Everybody(366), 0);
    EXPECT_EQ(waiting, 1);

    CGXGame::_inGame = 1;  // the clock's own restart rule asks the session

    // Creates the platform timer, which is what separates this half from the first. With it in
    // place the event restarts the clock and clears waiting.
    fanClock.StartTimer();
    ASSERT_NE(fanClock.m_pTimer, nullptr);
    Log().clear();
    // All receivers that could end the routing answer 0 here, so the 3 comes from the restart
    // itself. It does not cut the fan-out short; the log shows the full list.
    EXPECT_EQ(Everybody(366), 3);
    EXPECT_EQ(Log(), (V{"menu", "clock", "game", "server", "directplay", "map", "global", "interface", "objects"}));
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(fanClock.m_bRun, 1);
}

TEST_F(FanOut, ProcessingAsksTheRunningSession)
{
    // Through CGXEvent::Process the session's state comes from CGXGame and
    // gpGame (none here: a running game that has not started).
    ProcessLocalEvent(new CGXGenericEvent(79, ALLID));
    EXPECT_EQ(Log(), (V{"menu", "menu", "frontend"}));
    Log().clear();
    CGXGame::_inGame = 1;
    ProcessLocalEvent(new CGXGenericEvent(79, ALLID));
    // There is no game object, so the log has no game entry and the started state is false. The
    // clock, the server and the DirectPlay receiver still hear the event.
    EXPECT_EQ(Log(), (V{"menu", "clock", "server", "directplay"}));
}

TEST_F(FanOut, GameStartedTellsTheComputerPlayersOnTheHostOnly)
{
    EXPECT_EQ(Everybody(80), 0);
    // The computer players are told last, after the ordinary receivers. A client leaves them out,
    // since only the host runs this step.
    EXPECT_EQ(Log().back(), "ai");
    Log().clear();
    BeClient();
    Everybody(80);
    EXPECT_TRUE(std::find(Log().begin(), Log().end(), "ai") == Log().end());
}

// ----------------------------------------------------------- one receiver

class Unit : public CGXDynamicObject {
public:
    // The flag belongs to the test and is set by the destructor, so a deletion can be seen without
    // touching a pointer that may no longer be valid.
    explicit Unit(const DynamicID& id, bool* gone) : gone(gone) { Create(id); }
    ~Unit() override { *gone = true; }
    int Update(CGXEvent*) override
    {
        Log().push_back("unit");
        return 3;
    }
    bool* gone;
};

class Agent : public CIdentity {
public:
    explicit Agent(CGXID id, bool* gone) : gone(gone) { Create(id); }
    ~Agent() override { *gone = true; }
    bool* gone;
};

// Sets up the identity registry for tests that look up objects by id. It is started after the base
// fixture and cleaned up before it, the reverse of the order of construction.
class Registry : public RoutingTest {
protected:
    void SetUp() override
    {
        RoutingTest::SetUp();
        CGXID nobody = NOID;
        CIdentity::TotalInit(nobody);
    }
    void TearDown() override
    {
        CIdentity::TotalCleanup();
        RoutingTest::TearDown();
    }
};

TEST_F(Registry, KillDeletesRunTimeObjectsOnly)
{
    bool unitGone = false, agentGone = false;
    auto* unit = new Unit(DynamicID(4712, 1), &unitGone);
    auto* agent = new Agent(CGXID(4713, 2), &agentGone);
    EXPECT_EQ(ProcessLocalEvent(new CGXIdentityEvent(53, DynamicID(4712, 1))), 3);  // an ordinary event
    EXPECT_FALSE(unitGone);
    // Type 217 deletes the object instead of calling its Update: the log at the end has a single
    // unit entry, from event 53 before it. The test must not delete the unit or the agent itself.
    EXPECT_EQ(ProcessLocalEvent(new CGXIdentityEvent(217, DynamicID(4712, 1))), 3);
    EXPECT_TRUE(unitGone);
    EXPECT_EQ(ProcessLocalEvent(new CGXIdentityEvent(217, CGXID(4713, 2))), 3);
    EXPECT_TRUE(agentGone);
    EXPECT_EQ(ProcessLocalEvent(new CGXIdentityEvent(217, CGXID(4713, 2))), 0);  // gone: a no-op
    (void)unit;
    (void)agent;

    // To a country the same type is just delivered.
    class Country : public CGXStaticObject {
    public:
        int Update(CGXEvent* e) override
        {
            Log().push_back("country " + std::to_string(e->GetType()));
            return 3;
        }
    };
    static Country country;
    SessionHooks::SetCountryLookup([](uint32_t) -> CGXStaticObject* { return &country; });
    // Country objects are not created at run time, so the kill event reaches Update like any other
    // and its answer is returned.
    EXPECT_EQ(ProcessLocalEvent(new CGXIdentityEvent(217, CGXID(3, 12))), 3);
    EXPECT_EQ(Log(), (V{"unit", "country 217"}));
}

TEST_F(Registry, IdsOutsideTheTablesNameNobody)
{
    static int lookups;
    lookups = 0;
    SessionHooks::SetCountryLookup([](uint32_t) -> CGXStaticObject* {
        ++lookups;
        return nullptr;
    });
    SessionHooks::SetProvinceLookup([](uint32_t) -> CIdentity* {
        ++lookups;
        return nullptr;
    });
    // The ids may come from another machine, so their range has to be checked before the lookup is
    // called with them. The counter shows this: four bad ids give no call at all, a null answer
    // alone would not tell.
    EXPECT_EQ(ProcessLocalEvent(Tagged(1, CGXID(3, 340))), 0);
    EXPECT_EQ(ProcessLocalEvent(Tagged(1, CGXID(3, 0xFFFFFFFF))), 0);
    EXPECT_EQ(ProcessLocalEvent(Tagged(1, CGXID(4, 2024))), 0);
    EXPECT_EQ(ProcessLocalEvent(Tagged(1, CGXID(5, 1))), 0);
    EXPECT_EQ(lookups, 0);
    // The highest province number that is accepted, one below the 2024 refused above. The lookup
    // is called once, and its null answer again gives 0.
    EXPECT_EQ(ProcessLocalEvent(Tagged(1, CGXID(4, 2023))), 0);
    EXPECT_EQ(lookups, 1);
}

TEST_F(Registry, ClientAndEventServerGoToTheClientObject)
{
    EXPECT_EQ(ProcessLocalEvent(Tagged(1, BASIC_CLIENT)), 3);
    EXPECT_EQ(ProcessLocalEvent(Tagged(2, EVENT_SERVER)), 3);
    // Without a client object the event has no receiver; the result is 0 and nothing is logged.
    RoutingHooks::SetClient(nullptr);
    EXPECT_EQ(ProcessLocalEvent(Tagged(3, BASIC_CLIENT)), 0);
    EXPECT_EQ(Log(), (V{"client:1", "client:2"}));
}

TEST_F(RoutingTest, ReceivedEventsPassTheAuthorityCheck)
{
    // Accepts everything from slot 0 and refuses tag 66 from other slots. The same tag is posted
    // from slot 3 and from slot 0, so the result depends on the sender and not on the event alone.
    RoutingHooks::SetSenderCheck([](CGXEvent* e, int slot) { return slot == 0 || TagOf(e) != 66; });
    PostReceivedEvent(Tagged(66), 3);  // refused: deleted, not queued
    PostReceivedEvent(Tagged(67), 3);
    PostReceivedEvent(Tagged(66), 0);
    // Accepted events are queued and not delivered on arrival, so the log fills only here, in the
    // order in which they were posted.
    gEventScheduler.ProcessAll();
    EXPECT_EQ(Log(), (V{"client:67", "client:66"}));
}

}  // namespace
