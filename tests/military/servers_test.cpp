// The host's servers: the dispatch, the basic server's requests and their
// gate rows, the reorganisation sequences, the unit server's movement
// scheduling, the monthly attrition, the embarking of armies and the unit
// names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../world/rulers/RulersFixture.h"
#include "UnitMaker.h"
#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "military/Server.h"
#include "military/UnitList.h"
#include "military/UnitServer.h"
#include "nations/Construction.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "military/Path.h"
#include "world/Fortress.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Drives the host's servers with hand-built events and checks which events come out, in what order
// and with what effect on the units. Events handed to the session's process hook pass through
// RecordAndRoute, which logs them in a shared static list and then routes the local ones, so one
// request leaves a readable trail of its consequences. Posted events, such as the end of a
// movement leg, wait in the global scheduler until a test inspects or processes them. The Servers
// fixture installs the hooks, resets the shared lists and switches, and undoes its wiring at the
// end. A typical test creates provinces, links them, places units, sends one event and compares
// the log with the units' state.
struct Seen {
    int type;
    CGXID receiver;
    bool local;
    int amount;  // transfers: the amount; moves: the province; else 0
    bool network = false;  // also sent to the other machines
};

// The hook is a free function without access to the fixture, so the log is a function static. It
// outlives a test, which is why the fixture's constructor clears it.
std::vector<Seen>& SeenList()
{
    static std::vector<Seen> list;
    return list;
}

// Whether the move handler of the test boards an army named in a move event
// (the movement on every machine is another part's).
bool& BoardOnMove()
{
    // Off by default and switched off again by the fixture's constructor, so a test that needs
    // boarding sets it itself. While off, move events take the normal route.
    static bool on = false;
    return on;
}

// Whether every event processed here is followed by a check that each unit
// of every country stands in exactly one list.
bool& CheckLists()
{
    // Tests switch this on after their units are placed, because half-built setups would otherwise
    // be checked with the first event.
    static bool on = false;
    return on;
}

// Faults are collected instead of asserted, since the check runs deep inside event processing. A
// lasting fault is added again after later events, so the first entry is the one that names the
// event after which it appeared.
std::vector<std::string>& ListFaults()
{
    static std::vector<std::string> faults;
    return faults;
}

// Each working unit of every country is in exactly one list: a province's,
// a port's or one fleet's on-board list; a unit under construction in none.
void CheckEveryUnitInOneList(int afterType)
{
    // Counts in how many lists a unit was met. Looking up a unit that was not met inserts 0, so a
    // unit in no list compares as 0 without a separate test.
    std::map<const CGXUnit*, int> held;
    // Counts the units of one list and, for fleets among them, the armies aboard. An army left in
    // its province's list while also aboard a fleet there comes out as 2.
    auto count = [&](CGXUnitList* list) {
        if (!list)
            return;
        for (CGXUnit* u : *list) {
            if (!u)
                continue;
            ++held[u];
            // Armies aboard are reached through their fleet alone. A fleet missing from the lists
            // therefore makes its cargo count 0 too, and a fleet held twice doubles its cargo, so
            // one fault can report several units.
            if (CGXNavalUnit* f = u->GetFleet())
                if (CGXUnitList* aboard = f->GetUnitsOnBoardList())
                    for (CGXUnit* a : *aboard)
                        if (a)
                            ++held[a];
        }
    };
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        if (!p)
            continue;
        count(p->units);
        // Ships in port stand in the port's own list, not in the province's, so both have to be
        // walked.
        if (p->port)
            count(&p->port->ships);
    }
    for (int slot = 0; slot < CGXCountry::kSlots; ++slot) {
        CGXCountry* c = CGXCountry::AtSlot(slot);
        if (!c)
            continue;
        for (CGXUnit* u : c->m_units) {
            // A unit marked deleted is exempt from the rule, whether or not a list still holds it.
            if (!u || u->IsDeleted())
                continue;
            const int want = u->IsUnderDevelopment() ? 0 : 1;
            if (held[u] != want)
                ListFaults().push_back("after event " + std::to_string(afterType) + ": unit " +
                                       std::to_string(u->GetID().number) + " in " + std::to_string(held[u]) +
                                       " lists");
        }
        // Units under construction are also kept in a list of their own. One found there must not
        // have been met in a province, a port or a fleet.
        for (CGXUnit* u : c->m_unitsUnderDevelopment)
            if (u && held[u] != 0)
                ListFaults().push_back("after event " + std::to_string(afterType) + ": unit " +
                                       std::to_string(u->GetID().number) + " under construction in a list");
    }
}

// Routes the event and then, if the switch is on, checks the lists. The type is read first, so
// nothing of the event is needed once RouteEvent has returned.
int RouteAndCheck(CGXEvent* e)
{
    const int type = static_cast<int>(e->GetType());
    const int r = RouteEvent(e);
    if (CheckLists())
        CheckEveryUnitInOneList(type);
    return r;
}

// The process hook of these tests. It logs the event before routing it, so an event raised by a
// handler appears after the one that caused it, and the order of the log is the order in which
// processing began.
int RecordAndRoute(CGXEvent* e)
{
    const int type = static_cast<int>(e->GetType());
    int amount = 0;
    // The cast to a transfer event holds for the types in this range, from infantry to galleys,
    // which carry the same data. The limits must enclose transfer types alone.
    if (type >= _CGXEVT_TRANSFER_INFANTRY_ && type <= _CGXEVT_TRANSFER_GALLEYS_)
        amount = static_cast<CGXTransferTroopsEvent*>(e)->GetData()->amount;
    if (type == _CGXEVT_UNITMOVE_)
        amount = static_cast<CGXUnitMoveEvent*>(e)->GetData()->province;
    // Logged before the local flag is tested, so events meant for the other machines alone are in
    // the list as well, marked as not local.
    SeenList().push_back({type, e->GetReceiver(), e->GetLocalFlag() != 0, amount, e->GetNetworkFlag() != 0});
    // An event without the local flag must not change anything on this machine, so it ends here
    // after being logged.
    if (!e->GetLocalFlag())
        return 0;
    // Stands in for the normal move handling when the event names an existing army and an existing
    // fleet. The army is taken off its province's list before it goes aboard. If either unit is
    // missing or of the wrong kind, the event is routed normally.
    if (type == _CGXEVT_UNITMOVE_ && BoardOnMove()) {
        const auto* d = static_cast<CGXUnitMoveEvent*>(e)->GetData();
        CGXUnit* army = CGXCountry::GetUnit(DynamicID(e->GetReceiver()));
        CGXUnit* fleet = CGXCountry::GetUnit(DynamicID(d->fleet));
        if (army && fleet && army->GetArmy() && fleet->GetFleet()) {
            if (CProvince* from = army->GetProvince())
                from->RemoveUnit(army);
            fleet->GetFleet()->LoadArmy(*army->GetArmy());
            return 3;
        }
    }
    return RouteAndCheck(e);
}

// The end-of-leg events waiting in the scheduler, voided ones included.
struct Waiting {
    // UNIT_SERVER while the leg is valid, NOID once it has been voided. A voided event stays in
    // the queue, so tests tell the two apart by this field and not by the number of entries.
    CGXID receiver;
    CDate date;
    int province;
};
// Filled by a callback without captures, so the list has to be reachable without a pointer to it.
std::vector<Waiting>& WaitingLegEnds()
{
    static std::vector<Waiting> list;
    return list;
}
// Clears and refills the shared list on each call and returns a copy, so a result kept by a test
// stays as it was when LegEnds is called again.
std::vector<Waiting> LegEnds()
{
    WaitingLegEnds().clear();
    gEventScheduler.ForEach([](CGXEvent* e) {
        // 59 is the type of CGXUnitServerMoveUpdateEvent here. The cast below depends on this
        // test.
        if (e->GetType() == 59)
            WaitingLegEnds().push_back({e->GetReceiver(), e->GetDate(),
                                        static_cast<CGXUnitServerMoveUpdateEvent*>(e)->GetData()->province});
    });
    return WaitingLegEnds();
}

// Base of the tests in this file. It wires its own server objects into the global session state,
// so the destructor has to take them out again before those members are destroyed.
class Servers : public RulersFixture {
protected:
    // Country slots of the two sides. Land marks a province as discovered by both.
    static constexpr int K = 7, N = 8;

    Servers()
    {
        SessionHooks::SetProcessHook(RecordAndRoute);
        // Receivers that name a country are resolved by slot number, so events for units reach the
        // test's own countries.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        SessionHooks::SetServerLookup([]() -> CGXStaticObject* { return gpServer; });
        // Code that finds the unit server through the global pointer reaches this fixture's
        // member, whose life ends with the test.
        gGlobal.m_pUnitServer = &unitServer;
        SeenList().clear();
        BoardOnMove() = false;
        CheckLists() = false;
        ListFaults().clear();
        us = Country(K);
        them = Country(N);
        // A fixed start date, from which Today and the arrival dates of the movement tests are
        // counted.
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    ~Servers() override
    {
        // Removed units go with their kill events.
        gEventScheduler.ProcessAll();
        // What is still queued is dropped after the processing above, so it cannot fire in the
        // next test against units that no longer exist. Both steps come before the lookups are
        // removed, because events need them to find their receivers.
        gEventScheduler.Erase();
        gGlobal.m_pUnitServer = nullptr;
        SessionHooks::SetServerLookup(nullptr);
        SessionHooks::SetCountryLookup(nullptr);
        // The name lists are static and would otherwise carry names over into the next test.
        CGXUnitServer::FreeUnitNames();
        CGXSenderGate::Reset();
    }

    // Makes a land province known to both sides, owned and controlled by the given country, or by
    // nobody if it is null. Tests that need unknown land clear discoveredBy afterwards.
    CProvince* Land(int id, CGXCountry* owner = nullptr)
    {
        CProvince* p = Prov(id);
        p->terrain = 0;
        p->owner = p->controller = owner;
        p->discoveredBy[K] = p->discoveredBy[N] = 1;
        if (!p->units)
            p->units = new CGXUnitList;
        return p;
    }
    // Calls Land first and then overrides the terrain, so a sea is unowned, known to both sides
    // and has a unit list. A test that needs a coastal sea sets shoreSea itself.
    CProvince* Sea(int id)
    {
        CProvince* p = Land(id);
        p->terrain = 5;
        p->area = 148;
        return p;
    }
    // AddNeighbor records one direction, so the link is entered on both sides. Both provinces must
    // exist already. Provinces that are not linked have no route between them.
    static void Link(int a, int b)
    {
        CProvince::GetProvince(a)->AddNeighbor({b, 0, 0});
        CProvince::GetProvince(b)->AddNeighbor({a, 0, 0});
    }
    // Takes the next free number for the unit, so ids stay distinct within a test. The strengths
    // are men for infantry and cavalry and guns for artillery.
    CGXLandUnit* Army(CGXCountry* c, int province, float inf, float cav = 0.0f, float art = 0.0f)
    {
        return MakeArmy(c, province, next++, inf, cav, art);
    }
    // Strengths are warships, galleys and transports. As the tests below use it, a transport gives
    // room for 2 and a warship for 1, where 1 holds 1000 men: 5 transports carry 10000.
    CGXNavalUnit* Fleet(CGXCountry* c, int province, float w, float g = 0.0f, float t = 0.0f)
    {
        return MakeFleet(c, province, next++, w, g, t);
    }

    // Counts copies for the other machines too, unlike the two helpers below. An event sent to the
    // network alone gives 1 here and an empty result from Order.
    static int Count(int type)
    {
        int n = 0;
        for (const Seen& s : SeenList())
            n += s.type == type;
        return n;
    }
    // The types processed here (not the copies for the other machines), in
    // order, from the given types only.
    static std::vector<int> Order(std::initializer_list<int> types)
    {
        // The result follows the log, not the order of the types passed in, and keeps repeats.
        // Asking for 136, 115, 116, 117, 124 after a split gives 136, 115, 117, 116, 124.
        std::vector<int> out;
        for (const Seen& s : SeenList())
            for (int t : types)
                if (s.local && s.type == t)
                    out.push_back(t);
        return out;
    }
    // Useful for transfers and moves, the types for which the hook records a value. Others would
    // appear as 0.
    static std::vector<int> Amounts(int type)
    {
        std::vector<int> out;
        for (const Seen& s : SeenList())
            if (s.type == type && s.local)
                out.push_back(s.amount);
        return out;
    }
    // The unit created last by a creation event.
    CGXUnit* Newest(CGXCountry* c)
    {
        // Relies on new units being added at the end of the country's list. If nothing was created
        // it returns an older unit, so callers first assert that the result is not the unit they
        // started from.
        CGXUnit* last = nullptr;
        for (CGXUnit* u : c->m_units)
            last = u;
        return last;
    }

    // Sends a destination through the whole dispatch, as a request would come in. With replace the
    // old path is given up, otherwise the province is added to it.
    void Order(CGXUnit* u, int province, bool replace = true)
    {
        CGXUnitMoveAddDestEvent e(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
        e.GetData()->unit = u->GetID();
        e.GetData()->province = static_cast<uint16_t>(province);
        e.GetData()->newDestination = replace ? 1 : 0;
        server.Update(&e);
    }
    // Calls the handler directly instead of letting the scheduled event fire. An end of leg queued
    // by an earlier Order therefore stays in the scheduler and is still counted by LegEnds.
    void LegEnd(CGXUnit* u, int province)
    {
        CGXUnitServerMoveUpdateEvent e(59, UNIT_SERVER);
        e.GetData()->unit = u->GetID();
        e.GetData()->province = static_cast<uint16_t>(province);
        CGXUnitServer::handleUnitServerMoveUpdate(&e);
    }
    // One leg's days as the host times it.
    static int Days(CGXUnit* u, int from, int to)
    {
        const int t = CGXPath::CalcMovementTime(*u, *CProvince::GetProvince(from), *CProvince::GetProvince(to));
        return t < 1 ? 1 : t;
    }
    // Reads the game date at the time of the call, so the same offset means another day once a
    // test has moved the timer. Negative offsets give past days.
    static CDate Today(int plus = 0)
    {
        CDate d = CGXGame::GetCurrentDate();
        d.AddDays(plus);
        return d;
    }

    CGXServer server;
    CGXUnitServer unitServer;
    CGXCountry* us = nullptr;
    CGXCountry* them = nullptr;
    // The next unit number. Helpers that need an id, Embark included, draw from this one counter
    // to keep ids apart.
    uint32_t next = 100;
};

// ------------------------------------------------------------- dispatch

TEST_F(Servers, TheDispatchGoesByServerNumberAndNowhereOnAClient)
{
    CProvince* a = Land(900, us);
    CGXLandUnit* army = Army(us, 900, 3000);
    (void)a;
    // Builds a new event for the same army on each call. As long as no server takes the request
    // the army survives, so one army serves for the whole test.
    auto disband = [&](const CGXID& to) {
        CGXUnitEvent e(_CGXEVT_REQUEST_DISBAND_UNIT_, to);
        e.GetData()->unit = army->GetID();
        return server.Update(&e);
    };
    // Servers 4 and 7 take nothing, and neither do the unit server's number
    // or numbers beyond 9.
    for (uint32_t n : {0u, 3u, 4u, 7u, 10u})
        disband(CGXID(kIdTypeServer, n));
    EXPECT_EQ(Count(_CGXEVT_DISBAND_UNIT_), 0);
    // A client ignores every request, also one to all servers.
    BecomeClient();
    disband(ALLSERVER);
    disband(BASIC_SERVER);
    EXPECT_EQ(Count(_CGXEVT_DISBAND_UNIT_), 0);
    Order(army, 901);
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEPATH_), 0);
}

TEST_F(Servers, ARequestToAllServersReachesTheBasicServer)
{
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 3000);
    CGXUnitEvent e(_CGXEVT_REQUEST_DISBAND_UNIT_, ALLSERVER);
    e.GetData()->unit = army->GetID();
    server.Update(&e);
    // Exactly one disband: the request is addressed to all servers, but a single one carries it
    // out.
    EXPECT_EQ(Count(_CGXEVT_DISBAND_UNIT_), 1);
    EXPECT_FALSE(us->m_units.Contains(army));
}

// ---------------------------------------------------------- the requests

TEST_F(Servers, AMergeIsRefusedOrConsumedAsItsUnitsAre)
{
    Land(900, us);
    CGXLandUnit* stays = Army(us, 900, 3000);
    CGXLandUnit* merged = Army(us, 900, 2000, 500, 5);
    CGXLandUnit* foreign = Army(them, 900, 2000);
    // The result alone does not show success: a refused merge and a completed one both return 0,
    // while 3 means the event was consumed because a unit is already deleted. The checks therefore
    // also look at the events and the units.
    auto merge = [&](CGXUnit* a, CGXUnit* b) {
        CGXUnitMergeEvent e(_CGXEVT_REQUEST_MERGE_, ALLSERVER);
        e.GetData()->unit1 = a->GetID();
        e.GetData()->unit2 = b->GetID();
        return CGXServer::BasicUpdate(&e);
    };
    EXPECT_EQ(merge(stays, foreign), 0);
    EXPECT_EQ(merge(stays, stays), 0);  // would disband the unit with all it has
    EXPECT_EQ(Count(_CGXEVT_DISBAND_UNIT_), 0);
    EXPECT_TRUE(us->m_units.Contains(stays));
    merged->SetDeleted();
    EXPECT_EQ(merge(stays, merged), 3);
    EXPECT_EQ(Count(_CGXEVT_TRANSFER_INFANTRY_), 0);
    CGXLandUnit* second = Army(us, 900, 2000, 500, 5);
    EXPECT_EQ(merge(stays, second), 0);
    // The strengths and leaders move before the disband. In the other order they would be lost
    // with the second unit.
    EXPECT_EQ(Order({_CGXEVT_TRANSFER_INFANTRY_, _CGXEVT_TRANSFER_CAVALRY_, _CGXEVT_TRANSFER_ARTILLERY_,
                     _CGXEVT_TRANSFER_ALL_LEADERS_, _CGXEVT_DISBAND_UNIT_}),
              (std::vector<int>{115, 117, 116, 122, 70}));
    // 3000 men plus 2000 are 5000. The 500 cavalry and 5 guns come from the merged army alone, as
    // the staying one had none.
    EXPECT_FLOAT_EQ(stays->GetInfantry(), 5000.0f);
    EXPECT_FLOAT_EQ(stays->GetCavalry(), 500.0f);
    EXPECT_FLOAT_EQ(stays->GetArtillery(), 5.0f);
    EXPECT_FALSE(us->m_units.Contains(second));
    merged->SetDeleted();  // still ours to destroy
}

TEST_F(Servers, TransfersRoundToWholeUnitsAndRefuseMissingShips)
{
    Land(900, us);
    struct Case {
        const char* what;
        int request;
        float have;
        int asked;
        bool done;
        int moved;
    };
    // A remainder too small to stand alone goes along: 1999 less 1000 leaves 999 men, under 1000,
    // so all 1999 move; 10 guns less 1 leaves 9, under 10, so all 10 move, while 11 less 1 leaves
    // 10 and just 1 moves. Ships are different, since asking for more than the rounded-up number
    // is refused.
    const Case cases[] = {
        {"1000 men asked for 1 give all (999 would stay)", 109, 1000, 1, true, 1000},
        {"1000 men asked for none give none", 109, 1000, 0, true, 0},
        {"1999 men asked for 1000 give all", 111, 1999, 1000, true, 1999},
        {"10 guns asked for 1 give all", 110, 10, 1, true, 10},
        {"11 guns asked for 1 give 1", 110, 11, 1, true, 1},
        {"5 warships of 4 are refused", 112, 4, 5, false, 0},
        {"4.2 warships count as 5", 112, 4.2f, 5, true, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGXUnit* giver;
        CGXUnit* receiver;
        // Requests from 112 on concern ships and need two fleets, the lower ones two armies.
        if (k.request >= 112) {
            giver = Fleet(us, 900, k.have);
            receiver = Fleet(us, 900, 1);
        } else {
            // The giver has strength in the tested arm alone, so no other arm can influence the
            // result.
            giver = Army(us, 900, k.request == 109 ? k.have : 0, k.request == 111 ? k.have : 0,
                         k.request == 110 ? k.have : 0);
            receiver = Army(us, 900, 1000);
        }
        // CanTransferBetween takes the amount by reference and corrects it, so it is both the
        // number asked for and the number that will move.
        int amount = k.asked;
        EXPECT_EQ(CGXServer::CanTransferBetween(k.request, giver, receiver, amount), k.done);
        if (k.done)
            EXPECT_EQ(amount, k.moved);
    }
    // A moving unit gives nothing.
    CGXLandUnit* moving = Army(us, 900, 3000);
    // A path is enough to count as moving. No order or date is needed for the refusal.
    moving->GetPath().Append(901);
    int amount = 1000;
    EXPECT_FALSE(CGXServer::CanTransferBetween(109, moving, Army(us, 900, 1000), amount));
}

TEST_F(Servers, ASplitSendsCreationTransfersAndLeaderInThatOrder)
{
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 1999, 11, 3);
    // The three generals differ in their last value, 50, 10 and 5, which makes the first one the
    // highest-ranking.
    CGXLeader* top = GiveLeader(army, GXLEADER_GENERAL, 0, 50);
    CGXLeader* second = GiveLeader(army, GXLEADER_GENERAL, 0, 10);
    CGXLeader* third = GiveLeader(army, GXLEADER_GENERAL, 0, 5);
    (void)top;
    (void)second;
    CGXUnitEvent e(_CGXEVT_REQUEST_SPLIT_ARMY_, ALLSERVER);
    e.GetData()->unit = army->GetID();
    CGXServer::BasicUpdate(&e);
    // The creation has to come first, since the transfers and the leader need a unit to go to.
    // Cavalry, 117, moves before artillery, 116.
    EXPECT_EQ(Order({136, 115, 116, 117, 124}), (std::vector<int>{136, 115, 117, 116, 124}));
    // Whole halves of each arm rounded up first.
    EXPECT_EQ(Amounts(115), (std::vector<int>{999}));
    // Half of each arm is cut to a whole number: 1999 men give 999, 11 cavalry give 5 and 3 guns
    // give 1. The larger part stays, here 1000 men.
    EXPECT_EQ(Amounts(117), (std::vector<int>{5}));
    EXPECT_EQ(Amounts(116), (std::vector<int>{1}));
    CGXUnit* made = Newest(us);
    ASSERT_NE(made, army);
    EXPECT_FLOAT_EQ(army->GetInfantry(), 1000.0f);
    // The first leader who is not the highest-ranking one goes.
    const CGXLeader* gone = *made->GetLeaders().Begin();
    EXPECT_EQ(made->NumLeaders(), 1);
    EXPECT_TRUE(gone == third || gone == second);
    EXPECT_EQ(army->NumLeaders(), 2);
    EXPECT_TRUE(army->HasLeader(top));
    // No leader may still name a unit when the fixture removes the units afterwards.
    for (CGXLeader* l : {top, second, third})
        l->unit = NOID;
}

TEST_F(Servers, AUnitWithOneLeaderKeepsHim)
{
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 20000, 20000);
    CGXLeader* only = GiveLeader(army, GXLEADER_GENERAL);
    CGXUnitEvent e(_CGXEVT_REQUEST_CREATE_DETACHMENT_, ALLSERVER);
    e.GetData()->unit = army->GetID();
    CGXServer::BasicUpdate(&e);
    // A quarter of the infantry and a tenth of the cavalry, capped.
    EXPECT_EQ(Amounts(115), (std::vector<int>{4000}));
    // A quarter of 20000 infantry would be 5000 but is held at 4000. A tenth of 20000 cavalry
    // would be 2000 but is held at 1000.
    EXPECT_EQ(Amounts(117), (std::vector<int>{1000}));
    // An arm the army does not have sends no transfer, not even one of amount 0.
    EXPECT_EQ(Count(116), 0);
    EXPECT_EQ(Count(124), 0);
    EXPECT_TRUE(army->HasLeader(only));
    EXPECT_EQ(Newest(us)->NumLeaders(), 0);
}

TEST_F(Servers, ADetachmentFromAnArmyAboardStaysAboard)
{
    Sea(901);
    CGXNavalUnit* fleet = Fleet(us, 901, 0, 0, 20);
    CGXLandUnit* army = Embark(fleet, next++, 20000);
    CGXUnitEvent e(_CGXEVT_REQUEST_CREATE_DETACHMENT_, ALLSERVER);
    e.GetData()->unit = army->GetID();
    CGXServer::BasicUpdate(&e);
    // An army aboard is divided with a creation event of its own kind, which makes the new army on
    // the same fleet.
    EXPECT_EQ(Count(_CGXEVT_CREATE_ARMY_ON_FLEET_), 1);
    ASSERT_EQ(fleet->GetUnitsOnBoard(), 2);
    // The total aboard is unchanged: men passed from one army to the other within the fleet.
    EXPECT_EQ(fleet->GetInfantryOnBoard(), 20000);
}

TEST_F(Servers, WarshipDetachmentsTakeAQuarterBetweenFiveAndForty)
{
    Sea(901);
    struct Case {
        float warships;
        int detached;  // 0: nothing happens
    };
    // Ships are rounded up before the limit is tested: 4 is too few, 4.2 counts as 5 and gives 5 /
    // 4 = 1. At 40 the quarter is 10, and 60 would give 15 but is held at 10.
    for (const Case& k : {Case{4, 0}, Case{4.2f, 1}, Case{5, 1}, Case{40, 10}, Case{60, 10}}) {
        // Amounts reads the whole log, so without this the transfer of the case before would be
        // counted again.
        SeenList().clear();
        CGXNavalUnit* f = Fleet(us, 901, k.warships);
        CGXUnitEvent e(_CGXEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT_, ALLSERVER);
        e.GetData()->unit = f->GetID();
        CGXServer::BasicUpdate(&e);
        EXPECT_EQ(Amounts(118), k.detached ? std::vector<int>{k.detached} : std::vector<int>{}) << k.warships;
    }
}

TEST_F(Servers, SiegeAndCoverForcesNeedTheFortressMen)
{
    // Without a siege the request does nothing.
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 6000);
    CGXUnitEvent e(_CGXEVT_REQUEST_DETACH_SIEGE_FORCE_, ALLSERVER);
    e.GetData()->unit = army->GetID();
    CGXServer::BasicUpdate(&e);
    CGXUnitEvent cover(_CGXEVT_REQUEST_DETACH_COVER_FORCE_, ALLSERVER);
    cover.GetData()->unit = army->GetID();
    CGXServer::BasicUpdate(&cover);
    // 136 is the creation of the new army. Neither request gets that far without a siege.
    EXPECT_EQ(Count(136), 0);
}

TEST_F(Servers, TheOverloadFixMovesTheExcessIntoTheOtherFleetsFirstArmy)
{
    Sea(901);
    CGXNavalUnit* a = Fleet(us, 901, 0, 0, 4);  // room for 8
    // 8000 men use 8, exactly the room of the 4 transports, so the fleet is full but not
    // overloaded until it is split.
    Embark(a, next++, 8000);
    CGXUnitEvent split(_CGXEVT_REQUEST_SPLIT_ARMY_, ALLSERVER);
    split.GetData()->unit = a->GetID();
    CGXServer::BasicUpdate(&split);
    // Half the transports left: room for 4 of the 8; the other fleet gets
    // an army first, then the excess share.
    EXPECT_EQ(Order({140, 118, 120, 119, 138, 115}), (std::vector<int>{140, 118, 120, 119, 138, 115}));
    EXPECT_EQ(Amounts(115), (std::vector<int>{4000}));
    CGXUnit* b = nullptr;
    // Newest would not do here, because the fix creates an army after the second fleet. The fleet
    // is found by kind instead.
    for (CGXUnit* u : us->m_units)
        if (u->GetFleet() && u != a)
            b = u;
    ASSERT_NE(b, nullptr);
    // Two transports stay with each fleet, so each has room for 4 and the 8000 men end up as 4000
    // and 4000.
    EXPECT_EQ(a->GetUsedTPC(), 4);
    EXPECT_EQ(b->GetFleet()->GetInfantryOnBoard(), 4000);
}

TEST_F(Servers, WithoutRoomTheArmiesAboardLoseMenAndTheFixEnds)
{
    Sea(901);
    CGXNavalUnit* a = Fleet(us, 901, 1);  // room for 1
    CGXLandUnit* aboard = Embark(a, next++, 3000);
    // A fleet without ships has no room, so the excess cannot move over and has to be removed as
    // losses.
    CGXNavalUnit* empty = Fleet(us, 901, 0);
    CGXServer::FixOverloadOn(a, empty);
    EXPECT_LE(a->GetUsedTPC(), 1);
    // God-mode floors keep the army's weight: the fix stops instead of
    // repeating for ever.
    us->m_bGodMode = 1;
    // 2000 men weigh 2 against a room of 1, so the fleet is overloaded again.
    aboard->SetInfantry(2000);
    // The first call has already logged losses, so the second is measured as a difference.
    const int before = Count(_CGXEVT_UNITLOSSES_);
    CGXServer::FixOverloadOn(a, empty);
    // Exactly one loss event proves that the fix tried once, saw no change in weight and gave up.
    EXPECT_EQ(Count(_CGXEVT_UNITLOSSES_) - before, 1);
    EXPECT_EQ(a->GetUsedTPC(), 2);
    // No second fleet: nothing.
    CGXServer::FixOverloadOn(a, nullptr);
    EXPECT_EQ(Count(_CGXEVT_UNITLOSSES_) - before, 1);
    us->m_bGodMode = 0;
}

TEST_F(Servers, FacilitiesFallByTheHostsDrawOnly)
{
    Land(900, us);
    // The two extremes make the result independent of the random numbers: none of 20 tries
    // succeeds at 0, and all 20 do at 100.
    for (int chance : {0, 100}) {
        SeenList().clear();
        for (int i = 0; i < 20; ++i)
            CGXServer::TryToDestroyFacility(900, chance);
        EXPECT_EQ(Count(125), chance ? 20 : 0);
    }
    BecomeClient();
    const uint32_t state = GameRandom().GetState();
    CGXServer::TryToDestroyFacility(900, 100);
    // The unchanged generator shows that a client leaves before drawing. A missing event alone
    // would not tell that from a draw that failed.
    EXPECT_EQ(GameRandom().GetState(), state);
}

// ---------------------------------------------------------------- gate

TEST_F(Servers, TheGateTakesRequestsOnlyForTheSendersOwnUnitsTogether)
{
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // The gate learns from this function which country a sender plays. Sender 1 plays K, and the
    // other slots answer 0.
    CGXSenderGate::SetPlayerCountry([](int slot) { return slot == 1 ? K : 0; });
    Land(900, us);
    Land(905, us);
    Sea(901);
    CGXLandUnit* own = Army(us, 900, 3000);
    CGXLandUnit* own2 = Army(us, 900, 3000);
    CGXLandUnit* far = Army(us, 905, 3000);
    CGXLandUnit* foreign = Army(them, 900, 3000);
    CGXNavalUnit* fleet = Fleet(us, 901, 0, 0, 5);
    CGXLandUnit* aboard = Embark(fleet, next++, 1000);
    // Created on province 0 and then moved and loaded by hand, so that it is aboard without
    // passing through any move event.
    CGXLandUnit* atSea = Army(us, 0, 1000);  // a second army aboard
    atSea->SetLocation(901);
    fleet->LoadArmy(*atSea);
    // A fleet marked on the land province 900, with an army aboard.
    CGXNavalUnit* beached = Fleet(us, 900, 0, 0, 5);
    CGXLandUnit* docked = Embark(beached, next++, 1000);
    CGXLandUnit* mercenary = Army(Country(CGXCountry::kMercenaries), 905, 2000);
    // The lambdas below return the common base pointer, so that events of different classes fit
    // into one table of cases.
    auto patrol = [](CGXUnit* u) {
        auto e = std::make_unique<CGXPatrolEvent>(_CGXEVT_UNIT_PATROL_, UNIT_SERVER);
        e->GetData()->unit = u->GetID();
        e->GetData()->flag = 1;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    // The value field carries the province where the hired army is to appear, and country the one
    // that hires.
    auto hire = [](CGXUnit* u, int country, int province) {
        auto e = std::make_unique<CGXMercenaryEvent>(325, UNIT_SERVER);
        e->GetData()->id = u->GetID();
        e->GetData()->country = country;
        e->GetData()->value = province;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto merge = [](CGXUnit* a, CGXUnit* b) {
        auto e = std::make_unique<CGXUnitMergeEvent>(_CGXEVT_REQUEST_MERGE_, ALLSERVER);
        e->GetData()->unit1 = a->GetID();
        e->GetData()->unit2 = b->GetID();
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    // The same event class serves for transfers of the various arms and for the overload fix, 123,
    // which differ by type number alone.
    auto transfer = [](int type, CGXUnit* a, CGXUnit* b, int amount) {
        auto e = std::make_unique<CGXTransferTroopsEvent>(type, ALLSERVER);
        e->GetData()->from = a->GetID();
        e->GetData()->to = b->GetID();
        e->GetData()->amount = amount;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto one = [](int type, CGXUnit* u) {
        auto e = std::make_unique<CGXUnitEvent>(type, ALLSERVER);
        e->GetData()->unit = u->GetID();
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto destination = [](CGXUnit* u, int province) {
        auto e = std::make_unique<CGXUnitMoveAddDestEvent>(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
        e->GetData()->unit = u->GetID();
        e->GetData()->province = static_cast<uint16_t>(province);
        e->GetData()->newDestination = 1;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        bool accepted;
    };
    // Together means on the same province or aboard the same fleet; an army aboard also counts as
    // standing where its fleet lies. An amount of 0 passes, a negative one does not, and both
    // units must belong to the sender's country.
    Case cases[] = {
        {"merging two of ours", merge(own, own2), true},
        {"merging two armies aboard one fleet", merge(aboard, atSea), true},
        {"a self-merge", merge(own, own), false},
        {"merging their army", merge(own, foreign), false},
        {"merging across the map", merge(own, far), false},
        {"a transfer between ours", transfer(109, own, own2, 1000), true},
        {"a transfer across the map", transfer(109, own, far, 1000), false},
        {"a transfer to theirs", transfer(109, own, foreign, 1000), false},
        {"a negative amount", transfer(110, own, own2, -1), false},
        {"splitting ours", one(_CGXEVT_REQUEST_SPLIT_ARMY_, own), true},
        {"splitting theirs", one(_CGXEVT_REQUEST_SPLIT_ARMY_, foreign), false},
        {"disbanding theirs", one(_CGXEVT_REQUEST_DISBAND_UNIT_, foreign), false},
        {"a transfer aboard one fleet", transfer(111, aboard, atSea, 0), true},
        {"an overload fix between ours", transfer(123, own, own2, 0), true},
        {"an overload fix across the map", transfer(123, own, far, 0), false},
        {"an overload fix of theirs", transfer(123, own, foreign, 0), false},
        {"an army aboard with one standing where its fleet lies", merge(docked, own), true},
        {"an army aboard with one elsewhere", merge(aboard, own), false},
        {"a patrol of ours", patrol(own), true},
        {"a patrol of theirs", patrol(foreign), false},
        {"a way home for ours", one(_CGXEVT_GOTO_FRIENDLY_PROVINCE_, own), true},
        {"a way home for theirs", one(_CGXEVT_GOTO_FRIENDLY_PROVINCE_, foreign), false},
        {"hiring for ourselves", hire(mercenary, K, 900), true},
        {"hiring for them", hire(mercenary, N, 900), false},
        {"hiring an army that is no mercenaries'", hire(foreign, K, 900), false},
        {"hiring into a province off the map", hire(mercenary, K, 2500), false},
        {"moving ours", destination(own, 905), true},
        {"moving theirs", destination(foreign, 905), false},
        {"moving off the map", destination(own, 2500), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CGXSenderGate::Check(k.event.get(), 1), k.accepted) << k.what;
}

// ------------------------------------------------------ unit movement

TEST_F(Servers, AnOrderSendsThePathAndTimesTheFirstLeg)
{
    Land(900, us);
    Land(901, us);
    Land(902, us);
    Link(900, 901);
    Link(901, 902);
    CGXLandUnit* army = Army(us, 900, 3000);
    // Taken before the order, while the army still stands in 900, as the measure for the arrival
    // date below.
    const int t = Days(army, 900, 901);
    Order(army, 902);
    // The path holds the provinces still to be entered, 901 and 902, and not the one the army
    // stands in.
    ASSERT_EQ(army->GetPath().GetSize(), 2);
    EXPECT_EQ(*army->GetPath().Begin(), 901);
    EXPECT_EQ(army->GetMoveStartDate(), Today());
    EXPECT_EQ(army->GetArrivalDate(), Today(t));
    // The dates go to the other machines only; the leg's end stays here.
    EXPECT_EQ(Order({_CGXEVT_UNITMOVEPATH_}).size(), 1u);
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEDATE_), 1);
    EXPECT_TRUE(Order({_CGXEVT_UNITMOVEDATE_}).empty());
    const std::vector<Waiting> ends = LegEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].receiver, UNIT_SERVER);
    EXPECT_EQ(ends[0].date, Today(t));
    EXPECT_EQ(ends[0].province, 901);

    // The same first province keeps the running leg.
    Order(army, 901);
    // Still one date event after two orders: the leg to 901 was already running, so its start and
    // arrival must not be set anew.
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEDATE_), 1);
    ASSERT_EQ(LegEnds().size(), 1u);
    EXPECT_EQ(LegEnds()[0].receiver, UNIT_SERVER);

    // The location as the new destination stops the unit; its leg's end
    // is voided.
    Order(army, 900);
    EXPECT_EQ(Order({_CGXEVT_UNITMOVECANCEL_}).size(), 1u);
    EXPECT_FALSE(army->HasPath());
    ASSERT_EQ(LegEnds().size(), 1u);
    // Still one entry in the queue, now without a receiver. A voided leg end is not taken out of
    // the scheduler.
    EXPECT_EQ(LegEnds()[0].receiver, NOID);
}

TEST_F(Servers, ALegOfNoDaysStillTakesOne)
{
    Land(900, us);
    Sea(901);
    Link(900, 901);
    us->m_pTechnology->naval.level = 60;  // an allotment of 17: 15 / 17 days
    CGXNavalUnit* fleet = Fleet(us, 901, 5);
    // Makes sure that the raw time really is 0. Otherwise the lower limit of one day would not be
    // what is being tested.
    ASSERT_EQ(CGXPath::CalcMovementTime(*fleet, *CProvince::GetProvince(901), *CProvince::GetProvince(900)), 0);
    CGXUnitServer::ScheduleMoveUpdate(fleet, 901, 900);
    EXPECT_EQ(fleet->GetArrivalDate(), Today(1));
    const std::vector<Waiting> ends = LegEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].date, Today(1));
    us->m_pTechnology->naval.level = 0;
}

TEST_F(Servers, AStandingUnitOrderedToItsOwnProvinceFindsNoRoute)
{
    Land(900, us);
    Land(901, us);
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    for (bool replace : {true, false}) {
        Order(army, 900, replace);
        EXPECT_FALSE(army->HasPath()) << replace;
    }
    // A moving unit sent to its own location is cancelled. A standing one has nothing to cancel,
    // so no event of either kind may go out.
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEPATH_) + Count(_CGXEVT_UNITMOVECANCEL_), 0);
    EXPECT_TRUE(LegEnds().empty());
}

TEST_F(Servers, MalformedUnitServerEventsAreDropped)
{
    CGXCountry* mercs = Country(CGXCountry::kMercenaries);
    Land(900, us);
    Land(901, us);
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    CGXLandUnit* mercenary = Army(mercs, 901, 2000);
    // The id has the unit type but a number no unit here has, so it is well formed and the lookup
    // finds nothing.
    const CGXID nobody(unitmaker::kUnitIdType, 99999);
    auto destination = [&](const CGXID& unit, int province) {
        auto e = std::make_unique<CGXUnitMoveAddDestEvent>(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
        e->GetData()->unit = unit;
        e->GetData()->province = static_cast<uint16_t>(province);
        e->GetData()->newDestination = 1;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto legEnd = [&](const CGXID& unit, int province) {
        auto e = std::make_unique<CGXUnitServerMoveUpdateEvent>(59, UNIT_SERVER);
        e->GetData()->unit = unit;
        e->GetData()->province = static_cast<uint16_t>(province);
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto hire = [&](const CGXID& unit, int country, int province) {
        auto e = std::make_unique<CGXMercenaryEvent>(325, UNIT_SERVER);
        e->GetData()->id = unit;
        e->GetData()->country = country;
        e->GetData()->value = province;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    auto home = [&](const CGXID& unit) {
        auto e = std::make_unique<CGXUnitEvent>(_CGXEVT_GOTO_FRIENDLY_PROVINCE_, UNIT_SERVER);
        e->GetData()->unit = unit;
        return std::unique_ptr<CGXEvent>(std::move(e));
    };
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
    };
    Case cases[] = {
        {"a destination of province 0", destination(army->GetID(), 0)},
        {"a destination off the map", destination(army->GetID(), 2500)},
        {"a destination for no unit", destination(nobody, 901)},
        {"a leg's end for no unit", legEnd(nobody, 901)},
        {"a leg's end off the map", legEnd(army->GetID(), 2500)},
        {"a hire into a province off the map", hire(mercenary->GetID(), K, 2500)},
        {"a hire for a country that does not exist", hire(mercenary->GetID(), 339, 900)},
        {"a hire of an army that is no mercenaries'", hire(army->GetID(), K, 901)},
        {"a hire of no unit", hire(nobody, K, 900)},
        {"a way home for no unit", home(nobody)},
    };
    for (Case& k : cases) {
        SeenList().clear();
        server.Update(k.event.get());
        // Some results, such as the payment for a hire, are posted and not processed at once.
        // Without this step they would escape the count below.
        gEventScheduler.ProcessAll();
        EXPECT_EQ(Count(_CGXEVT_UNITMOVEPATH_) + Count(_CGXEVT_UNITMOVE_) + Count(_CGXEVT_SET_IN_PROVINCE_) +
                      Count(_CGXEVT_SWITCH_ALLEGIANCE_) + Count(_CGXEVT_LOSEMONEY_),
                  0)
            << k.what;
    }
    EXPECT_EQ(army->GetLocation(), 900);
    EXPECT_EQ(mercenary->GetCountry(), mercs);
    // A move to a province off the map reaches no machine's unit.
    CGXUnitMoveEvent off(_CGXEVT_UNITMOVE_, army->GetID());
    off.GetData()->province = 2500;
    army->Update(&off);
    EXPECT_EQ(army->GetLocation(), 900);
    EXPECT_TRUE(CProvince::GetProvince(900)->units->Contains(army));
}

TEST_F(Servers, AnUnreachedDestinationChangesNothing)
{
    Land(900, us);
    Land(901, us);  // not linked
    CGXLandUnit* army = Army(us, 900, 3000);
    Order(army, 901);
    // A failed search leaves no trace: no path, no event for the other machines and no end of leg
    // in the scheduler.
    EXPECT_FALSE(army->HasPath());
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEPATH_), 0);
    EXPECT_TRUE(LegEnds().empty());
}

TEST_F(Servers, AnArmyGetsNoPathIntoASeaWithoutAFleetToCarryIt)
{
    Land(900, us);
    CProvince* sea = Sea(901);
    sea->shoreSea = 1;
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    Order(army, 901);
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEPATH_), 0);
    // 2 transports have room for 4 and the army of 3000 needs 3, so the same order as before now
    // finds its way.
    Fleet(us, 901, 0, 0, 2);  // room for 4
    Order(army, 901);
    EXPECT_EQ(Count(_CGXEVT_UNITMOVEPATH_), 1);
}

TEST_F(Servers, TheEndOfALegMovesOnTimesTheNextAndAsksTheNatives)
{
    Land(900, us);
    Land(901, us);
    Land(902, us);
    Link(900, 901);
    Link(901, 902);
    CGXLandUnit* army = Army(us, 900, 3000);
    Order(army, 902);
    // Removes the events of the order, so the sequence below belongs to the end of the leg alone.
    SeenList().clear();
    LegEnd(army, 901);
    // The test's first contact then reaches every machine, to the province.
    EXPECT_EQ(Order({_CGXEVT_UNITMOVE_, _CGXEVT_REQUEST_CONQUISTADOR_TEST_, _CGXEVT_REQUEST_PERHAPS_NATIVE_ATTACK_}),
              (std::vector<int>{46, 207, 209, 207}));
    EXPECT_EQ(CProvince::GetProvince(901)->whiteman, 1);
    EXPECT_EQ(Amounts(_CGXEVT_UNITMOVE_), (std::vector<int>{901}));
    const std::vector<Waiting> ends = LegEnds();
    // The first entry was queued by the order for 901, and the second is the new leg to 902.
    ASSERT_EQ(ends.size(), 2u);  // the fired one is still the test's
    EXPECT_EQ(ends[1].province, 902);
}

TEST_F(Servers, ALegIntoForbiddenLandStopsAndMakesItKnown)
{
    Land(900, us);
    CProvince* closed = Land(901, them);
    closed->discoveredBy[K] = 0;
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    // The path is set by hand, without an order, so the route was not examined beforehand and the
    // check on arrival is what stops the army.
    army->GetPath().Append(901);
    LegEnd(army, 901);
    gEventScheduler.ProcessAll();  // the discovery is posted
    EXPECT_FALSE(Order({_CGXEVT_DISCOVERPROVINCE_}).empty());
    EXPECT_EQ(Order({_CGXEVT_UNITMOVECANCEL_}).size(), 1u);
    EXPECT_EQ(Count(_CGXEVT_UNITMOVE_), 0);
}

TEST_F(Servers, AnArmyReachingASeaWithoutRoomStops)
{
    Land(900, us);
    Sea(901);
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    // There is no fleet in 901 at all. Planning already refuses such a path, but room can vanish
    // while an army is under way, so the end of the leg has to test it again.
    army->GetPath().Append(901);
    LegEnd(army, 901);
    EXPECT_EQ(Order({_CGXEVT_UNITMOVECANCEL_}).size(), 1u);
    EXPECT_EQ(Count(_CGXEVT_UNITMOVE_), 0);
}

TEST_F(Servers, AMoveBrokenOffHalfwayResumesWithTheDaysSpent)
{
    Land(900, us);
    Land(901, us);
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    const int t = Days(army, 900, 901);
    const int spent = t / 2;
    Order(army, 901);
    // Half the leg has passed when the fight begins, so the unit has to remember both the province
    // it was heading for and the days already spent.
    gpTimer->SetDate(Today(spent));
    army->CombatStarted(DynamicID(NOID), false);  // no combat object: only the move stops
    EXPECT_EQ(army->GetInterruptedProvince(), 901);
    EXPECT_EQ(army->GetInterruptedDays(), spent);
    ASSERT_EQ(LegEnds().size(), 1u);
    EXPECT_EQ(LegEnds()[0].receiver, NOID);  // the combat voided the leg
    gpTimer->SetDate(Today(5));              // the combat lasted 5 days
    CGXUnitServer::ScheduleRestartedMove(army);
    // The start is put back by the days already spent, so the fight costs no progress. With a leg
    // of 6 days and 3 spent, it starts 3 days before today and ends 3 days after.
    EXPECT_EQ(army->GetMoveStartDate(), Today(-spent));
    EXPECT_EQ(army->GetArrivalDate(), Today(t - spent));
    const std::vector<Waiting> ends = LegEnds();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].date, Today(t - spent));
    EXPECT_EQ(ends[1].receiver, UNIT_SERVER);
}

TEST_F(Servers, ARestartedMoveWhoseDaysAreSpentIsDueAtOnce)
{
    Land(900, us);
    Land(901, us);
    Link(900, 901);
    CGXLandUnit* army = Army(us, 900, 3000);
    const int t = Days(army, 900, 901);
    Order(army, 901);
    // Two days beyond the planned arrival. The days spent are then t + 2, the start is today less
    // t + 2, and adding the leg's t days gives today less 2, a date already passed.
    gpTimer->SetDate(Today(t + 2));
    army->CombatStarted(DynamicID(NOID), false);
    CGXUnitServer::ScheduleRestartedMove(army);
    EXPECT_EQ(army->GetArrivalDate(), Today(-2));
}

TEST_F(Servers, ARetreatWithNowhereToGoEndsTheUnitEverywhere)
{
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 3000);
    army->ShowRetreatFlag();
    // No province is linked to 900, so there is nowhere to retreat to even though a path is set.
    army->GetPath().Append(901);
    CGXUnitServer::CancelMovements(army);
    EXPECT_EQ(Order({_CGXEVT_UNITDELETE_}).size(), 1u);
    EXPECT_FALSE(us->m_units.Contains(army));
}

TEST_F(Servers, ACancelledRetreatWithSomewhereToGoKeepsRetreatingThere)
{
    Land(900, us);
    Land(901, us);
    Land(902, us);
    Link(900, 901);
    Link(900, 902);
    CGXLandUnit* army = Army(us, 900, 3000);
    army->ShowRetreatFlag();
    army->GetPath().Append(902);
    // Both neighbours are possible, so the test asks the unit for its choice instead of fixing
    // one. A result of 0 would mean that there is no refuge.
    const int refuge = army->GetRetreatProvinceID();
    ASSERT_NE(refuge, 0);
    CGXUnitServer::CancelMovements(army);
    EXPECT_EQ(Count(_CGXEVT_UNITDELETE_), 0);
    // The unit gets a new path in place of a cancel event, because a retreating unit may not
    // simply stop.
    EXPECT_EQ(Count(_CGXEVT_UNITMOVECANCEL_), 0);
    EXPECT_EQ(Order({_CGXEVT_UNITMOVEPATH_}).size(), 1u);
    EXPECT_EQ(army->GetFinalDestination(), refuge);
    EXPECT_TRUE(us->m_units.Contains(army));
}

TEST_F(Servers, HiringMercenariesPaysSwitchesAndPlacesInOrder)
{
    CGXCountry* mercs = Country(CGXCountry::kMercenaries);
    Land(900, us);
    Land(905);
    CGXLandUnit* army = Army(mercs, 905, 2000);
    us->m_fTreasury = 1000.0f;
    CGXMercenaryEvent e(325, UNIT_SERVER);
    e.GetData()->id = army->GetID();
    e.GetData()->country = K;
    e.GetData()->value = 900;
    server.Update(&e);
    EXPECT_EQ(army->GetCountry(), us);
    EXPECT_EQ(army->GetLocation(), 900);
    // The money is posted, the other two processed at once.
    EXPECT_EQ(Order({_CGXEVT_SWITCH_ALLEGIANCE_, _CGXEVT_SET_IN_PROVINCE_}), (std::vector<int>{213, 57}));
    // Still in the scheduler at this point, so the log does not have it yet.
    EXPECT_EQ(Count(_CGXEVT_LOSEMONEY_), 0);
    // An army no longer the mercenaries' is not hired again.
    server.Update(&e);
    EXPECT_EQ(Count(_CGXEVT_SWITCH_ALLEGIANCE_), 1);
}

// The placement in the capital is every machine's: a host-only placement
// would leave the unit where it stood on the others.
TEST_F(Servers, AUnitWithoutAccessWhereItStandsGoesToTheCapitalOnEveryMachine)
{
    Land(900, us);
    us->m_nCapital = 900;
    CProvince* unknown = Land(905);
    unknown->discoveredBy[K] = 0;
    CGXLandUnit* army = Army(us, 905, 2000);
    // Confirms that the army really has no access where it stands, the condition for being sent to
    // the capital.
    ASSERT_FALSE(army->HaveAccess(*unknown));
    CGXUnitEvent e(_CGXEVT_GOTO_FRIENDLY_PROVINCE_, UNIT_SERVER);
    e.GetData()->unit = army->GetID();
    unitServer.Update(&e);
    EXPECT_EQ(army->GetLocation(), 900);
    EXPECT_TRUE(Prov(900)->units->Contains(army));
    EXPECT_FALSE(unknown->units->Contains(army));
    ASSERT_EQ(Count(_CGXEVT_SET_IN_PROVINCE_), 1);
    for (const Seen& seen : SeenList())
        if (seen.type == _CGXEVT_SET_IN_PROVINCE_)
            EXPECT_TRUE(seen.network);
    // Where it has access it stays.
    unitServer.Update(&e);
    EXPECT_EQ(Count(_CGXEVT_SET_IN_PROVINCE_), 1);
}

TEST_F(Servers, APatrolOrderReachesTheUnitEverywhere)
{
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 3000);
    CGXPatrolEvent e(_CGXEVT_UNIT_PATROL_, UNIT_SERVER);
    e.GetData()->unit = army->GetID();
    e.GetData()->flag = 1;
    // 3 is the result of a handled event, and the logged order shows that the unit was reached by
    // an event and not changed directly.
    EXPECT_EQ(unitServer.Update(&e), 3);
    EXPECT_TRUE(army->IsPatrolling());
    EXPECT_EQ(Order({_CGXEVT_UNIT_PATROL_}).size(), 1u);
}

// -------------------------------------------------- attrition and boarding

TEST_F(Servers, ComputerFleetsKeepTheirShipsThroughTheMonth)
{
    CProvince* sea = Sea(901);
    sea->storm = 1;
    Land(900, us);
    CGXNavalUnit* human = Fleet(us, 901, 10);
    CGXNavalUnit* computer = Fleet(them, 901, 10);
    them->isAI = 1;
    CDate left = Today();
    // 13 months without a port, together with the storm, make the fleet liable to losses.
    left.AddMonths(-13);
    human->SetLastPort(left);
    computer->SetLastPort(left);
    // The human fleet must be due for losses, otherwise a spared computer fleet would prove
    // nothing.
    ASSERT_GT(human->GetAttritionLosses(), 0.0f);
    // The month's timer, addressed to everybody, reaches the unit server.
    CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, ALLID);
    server.Update(&month);
    EXPECT_FLOAT_EQ(human->GetWarships(), 10.0f);  // after every country's month
    gEventScheduler.ProcessAll();
    EXPECT_LT(human->GetWarships(), 10.0f);
    EXPECT_FLOAT_EQ(computer->GetWarships(), 10.0f);
}

TEST_F(Servers, TheMonthSparesComputerPlayersAtSeaAndThePiratesOnly)
{
    CProvince* sea = Sea(901);
    sea->storm = 1;
    Land(900, us);
    CGXCountry* pirates = Country(CGXCountry::kPirates);
    CDate left = Today();
    left.AddMonths(-13);
    // A fleet long at sea in a storm, with an army aboard, for each country.
    struct Aboard {
        CGXNavalUnit* fleet;
        CGXLandUnit* army;
    };
    auto atSea = [&](CGXCountry* c) {
        CGXNavalUnit* f = Fleet(c, 901, 10, 0, 10);
        f->SetLastPort(left);
        CGXLandUnit* a = Army(c, 0, 3000);
        // The army is created on no real province and then loaded by hand, so fleet and cargo
        // share the location 901.
        a->SetLocation(901);
        f->LoadArmy(*a);
        return Aboard{f, a};
    };
    const Aboard human = atSea(us);
    const Aboard computer = atSea(them);
    const Aboard pirate = atSea(pirates);
    them->isAI = 1;
    ASSERT_GT(human.fleet->GetAttritionLosses(), 0.0f);
    ASSERT_GT(human.army->GetAttritionLosses(), 0.0f);
    CGXUnitServer::ApplyAttrition();
    // Losses are posted by ApplyAttrition and take effect here. Comparing before this step would
    // show full strengths for all three countries.
    gEventScheduler.ProcessAll();
    EXPECT_LT(human.fleet->GetWarships(), 10.0f);
    EXPECT_LT(human.army->GetInfantry(), 3000.0f);
    for (const Aboard& spared : {computer, pirate}) {
        EXPECT_FLOAT_EQ(spared.fleet->GetWarships(), 10.0f);
        EXPECT_FLOAT_EQ(spared.army->GetInfantry(), 3000.0f);
    }
}

TEST_F(Servers, GalleysAtSeaAreLostOneRollEach)
{
    CProvince* open = Sea(901);
    CProvince* coast = Sea(902);
    coast->shoreSea = 1;
    CProvince* med = Sea(903);
    med->region = 44;
    Land(900, us);
    Link(900, 901);
    Link(900, 902);
    Link(900, 903);
    open->shoreSea = 0;  // the open sea off a coast
    CProvince* north = Sea(904);
    north->region = 41;
    CProvince* east = Sea(906);
    east->region = 45;
    Link(900, 904);
    Link(900, 906);
    // A shore sea and the seas of regions 44, 41 and 45 spare the galleys.
    for (int target : {902, 903, 904, 906}) {
        CGXNavalUnit* f = Fleet(us, 900, 0, 3);
        f->GetPath().Append(target);
        const uint32_t state = GameRandom().GetState();
        LegEnd(f, target);
        // An unchanged generator state shows that no roll was made at all, not merely that the
        // rolls went well.
        EXPECT_EQ(GameRandom().GetState(), state) << target;
        EXPECT_EQ(Count(_CGXEVT_UNITSIZELOSSES_), 0) << target;
    }
    CGXNavalUnit* f = Fleet(us, 900, 0, 3);
    f->GetPath().Append(901);
    // Three draws, one per galley, each lost under 20.
    CRandomGenerator peek;
    // A second generator starts from the same state and so foretells the host's draws. The test
    // holds for any seed without a fixed expected loss.
    peek.SetState(GameRandom().GetState());
    int expected = 0;
    for (int i = 0; i < 3; ++i)
        expected += peek.Next() % 100 < 20;
    LegEnd(f, 901);
    EXPECT_FLOAT_EQ(f->GetGalleys(), static_cast<float>(3 - expected));
    EXPECT_EQ(Count(_CGXEVT_UNITSIZELOSSES_), expected ? 1 : 0);
    // Equal states after the move mean that the host drew exactly three numbers, one for each
    // galley.
    EXPECT_EQ(GameRandom().GetState(), peek.GetState());
}

TEST_F(Servers, AnArmyTooLargeForTheFleetIsSplitAndTheRestLooksForAnother)
{
    // Turned on so that the move event into the fleet really loads the army. The checks on the
    // carrying fleet depend on it.
    BoardOnMove() = true;
    Land(900, us);
    Sea(901);
    Link(900, 901);
    CGXNavalUnit* fleet = Fleet(us, 901, 0, 0, 5);  // room for 10
    CGXLandUnit* army = Army(us, 900, 12000);
    CGXUnitServer::LoadArmy(*CProvince::GetProvince(901)->units, *army);
    EXPECT_EQ(army->GetCarryingFleet(), fleet);
    EXPECT_FLOAT_EQ(army->GetInfantry(), 10000.0f);
    // 12000 men against room for 10000: the excess of 2000 is transferred to a new army, and the
    // rest boards. As no second fleet is there, the new army stays on land in 900.
    EXPECT_EQ(Amounts(115), (std::vector<int>{2000}));
    CGXUnit* rest = Newest(us);
    ASSERT_NE(rest, army);
    EXPECT_EQ(rest->GetCarryingFleet(), nullptr);
    EXPECT_EQ(rest->GetLocation(), 900);
    EXPECT_EQ(rest->GetTotalSize(), 2000);
}

TEST_F(Servers, OfTwoFleetsWithEqualRoomTheFirstTakesTheArmy)
{
    BoardOnMove() = true;
    Land(900, us);
    Sea(901);
    // Two transports give each fleet room for 4, enough for 3000 men, so the order in the sea's
    // list decides.
    CGXNavalUnit* first = Fleet(us, 901, 0, 0, 2);
    Fleet(us, 901, 0, 0, 2);
    CGXLandUnit* army = Army(us, 900, 3000);
    CGXUnitServer::LoadArmy(*CProvince::GetProvince(901)->units, *army);
    EXPECT_EQ(army->GetCarryingFleet(), first);
}

TEST_F(Servers, ArmiesBoardTheFleetTheyFillBest)
{
    BoardOnMove() = true;
    Land(900, us);
    Sea(901);
    Fleet(us, 901, 0, 0, 5);              // room for 10
    CGXNavalUnit* snug = Fleet(us, 901, 3);  // room for 3
    CGXLandUnit* army = Army(us, 900, 2000);
    CGXUnitList armies;
    armies.Append(army);
    CGXUnitServer::LoadArmies(*CProvince::GetProvince(901)->units, armies);
    // The list merely borrows the army, which belongs to its country, so it is emptied before it
    // goes out of scope.
    armies.RemoveAll();
    // The army of 2 leaves 1 place free on the fleet of 3 but 8 on the fleet of 10, so the tighter
    // fit wins although the larger fleet comes first.
    EXPECT_EQ(army->GetCarryingFleet(), snug);
}

TEST_F(Servers, TheMonthEndsAStrandedRetreatOnEveryMachine)
{
    Land(900, us);
    CGXLandUnit* stranded = Army(us, 900, 3000);
    CGXLandUnit* other = Army(us, 900, 3000);
    stranded->ShowRetreatFlag();
    CGXUnitServer::ApplyAttrition();
    EXPECT_EQ(Order({_CGXEVT_UNITDELETE_}).size(), 1u);
    // Both armies stand in the same province without a way out. The retreat flag is the sole
    // difference between them, and it decides which one ends.
    EXPECT_FALSE(us->m_units.Contains(stranded));
    EXPECT_TRUE(us->m_units.Contains(other));
}

// ------------------------------------------------------------ unit lists

TEST_F(Servers, EveryUnitStaysInOneListThroughBoardingLandingSplitsPlacementsAndHires)
{
    CGXCountry* mercs = Country(CGXCountry::kMercenaries);
    Land(900, us);
    Sea(901);
    Land(902, us);
    Land(905);
    Link(900, 901);
    Link(901, 902);
    CGXNavalUnit* fleet = Fleet(us, 901, 0, 0, 10);  // room for 20
    CGXLandUnit* army = Army(us, 900, 12000, 1000);
    CGXLandUnit* hired = Army(mercs, 905, 2000);
    us->m_fTreasury = 1000.0f;
    CheckLists() = true;
    // A first check with type 0, which stands for no event, so that a fault of the setup is not
    // blamed on the boarding.
    CheckEveryUnitInOneList(0);
    ASSERT_TRUE(ListFaults().empty()) << ListFaults()[0];

    // Boarding.
    Order(army, 901);
    // BoardOnMove is off here, so the boarding goes through the normal routing, and the list check
    // runs after each routed event.
    LegEnd(army, 901);
    ASSERT_EQ(army->GetCarryingFleet(), fleet);
    // A split aboard: the new army is made on the same fleet.
    CGXUnitEvent split(_CGXEVT_REQUEST_SPLIT_ARMY_, ALLSERVER);
    split.GetData()->unit = army->GetID();
    server.Update(&split);
    CGXUnit* half = Newest(us);
    ASSERT_NE(half, army);
    ASSERT_EQ(half->GetCarryingFleet(), fleet);
    // Landing.
    Order(army, 902);
    LegEnd(army, 902);
    EXPECT_EQ(army->GetLocation(), 902);
    EXPECT_EQ(army->GetCarryingFleet(), nullptr);
    // A placement takes the other half off the fleet.
    auto* place = new CGXProvEvent(_CGXEVT_SET_IN_PROVINCE_, half->GetID());
    place->GetData()->province = 902;
    ProcessGlobalEvent(place);
    EXPECT_EQ(half->GetCarryingFleet(), nullptr);
    // The two merge again, then a hired army is placed.
    CGXUnitMergeEvent merge(_CGXEVT_REQUEST_MERGE_, ALLSERVER);
    merge.GetData()->unit1 = army->GetID();
    merge.GetData()->unit2 = half->GetID();
    // The merge comes when both halves stand in 902, since armies in different places are not
    // together.
    server.Update(&merge);
    gEventScheduler.ProcessAll();
    CGXMercenaryEvent hire(325, UNIT_SERVER);
    hire.GetData()->id = hired->GetID();
    hire.GetData()->country = K;
    hire.GetData()->value = 900;
    server.Update(&hire);
    EXPECT_EQ(hired->GetLocation(), 900);
    // A fleet in port, and an army that boards it there.
    CGXPort port;
    CProvince::GetProvince(900)->port = &port;
    CProvince::GetProvince(900)->portSeaZone = 901;
    auto* dock = new CGXProvEvent(_CGXEVT_SET_IN_PROVINCE_, fleet->GetID());
    dock->GetData()->province = 900;
    ProcessGlobalEvent(dock);
    EXPECT_TRUE(port.ships.Contains(fleet));
    gEventScheduler.ProcessAll();

    // The text after the stream operator is evaluated when the check fails, so reading the first
    // fault of an empty list does not happen on success.
    EXPECT_TRUE(ListFaults().empty()) << ListFaults().size() << " faults, first: " << ListFaults()[0];
    CheckLists() = false;
    CProvince::GetProvince(900)->port = nullptr;
    // The port is a local object and the fleet belongs to its country. The province must let go of
    // the port, and the list of the fleet, before the port goes out of scope.
    port.ships.RemoveAll();
}

// ------------------------------------------------------------------ names

class UnitNames : public Servers {
protected:
    // The static name lists start empty, so a test sees just the names it adds itself.
    UnitNames() { CGXUnitServer::FreeUnitNames(); }
    // Finds the name in the rename events still waiting in the scheduler, the last one winning.
    // The text is kept between calls and changes when such an event is found, so the tests erase
    // the queue before they generate the next name.
    std::string NameSent()
    {
        std::string name;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_RENAME_OBJECT_)
                LastName() = static_cast<CGXRenameObjectEvent*>(e)->GetData()->name;
        });
        return LastName();
    }
    static std::string& LastName()
    {
        static std::string s;
        return s;
    }
};

TEST_F(UnitNames, TheFirstFreeNameThenProvinceAndKind)
{
    CProvince* p = Land(900, us);
    p->SetName("Upland");
    CGXUnitServer::_ArmyNameBase[K].Add("First Army");
    CGXLandUnit* named = Army(us, 900, 3000);
    named->SetName("FIRST ARMY");  // case does not matter
    CGXLandUnit* big = Army(us, 900, 12000);
    CGXUnitServer::GenerateName(big);
    // The one name in the list is taken, so the name is put together from the province and the
    // kind. 12000 men count as an army, the 3000 below as a regiment.
    EXPECT_EQ(NameSent(), std::string("Upland ") + TextStrings.GetString("UNITNAMEARMY"));
    gEventScheduler.Erase();
    CGXLandUnit* small = Army(us, 900, 3000);
    CGXUnitServer::GenerateName(small);
    EXPECT_EQ(NameSent(), std::string("Upland ") + TextStrings.GetString("UNITNAMEREGIMENT"));
    gEventScheduler.Erase();
    // A name is free as soon as no unit bears it. The list is compared with the present names and
    // not used up.
    named->SetName("Second");
    CGXUnitServer::GenerateName(small);
    EXPECT_EQ(NameSent(), "First Army");
}

TEST_F(UnitNames, AnExplorersUnitCarriesHisNameCutTo31)
{
    Land(900, us);
    CGXUnitServer::_ArmyNameBase[K].Add("First Army");
    CGXLandUnit* army = Army(us, 900, 3000);
    CGXLeader* l = GiveLeader(army, GXLEADER_EXPLORER);
    // The name alone has 39 characters, so any text containing it in full exceeds the limit of 31.
    // The free First Army shows that an explorer's name takes precedence over the list.
    std::strcpy(l->name, "Bartholomew of the Long Voyage Westward");
    CGXUnitServer::GenerateName(army);
    char expected[64];
    FormatLocalised(expected, sizeof expected, "UNITNAMEEXP", {l->GetLeaderName()});
    // If the text were missing, the key would come back in its place and the comparison below
    // would prove little.
    ASSERT_NE(std::string(expected), "UNITNAMEEXP");
    EXPECT_EQ(NameSent(), std::string(expected).substr(0, 31));
    l->unit = NOID;
}

TEST_F(UnitNames, AnExplorersFormatWithoutItsOneTextShowsTheKeyInstead)
{
    Land(900, us);
    CGXLandUnit* army = Army(us, 900, 3000);
    CGXLeader* l = GiveLeader(army, GXLEADER_EXPLORER);
    std::strcpy(l->name, "Cabral");
    // A text table of the test's own, in the user folder.
    const char* name = "unitnames-text.csv";
    std::string table;
    ASSERT_TRUE(GameFileWritePath(name, table));
    struct Case {
        const char* format;
        std::string name;
    } cases[] = {
        {"%s's Expedition", "Cabral's Expedition"},
        {"%s of %s", "UNITNAMEEXP"},
        {"Expedition %d", "UNITNAMEEXP"},
        {"Expedition", "UNITNAMEEXP"},
    };
    for (const Case& k : cases) {
        {
            // The inner block closes the stream, so the table is completely written before
            // InitFrom reads it. Binary mode keeps the line ends as written.
            std::ofstream out(table, std::ios::binary);
            out << "#Key;English;\r\nUNITNAMEEXP;" << k.format << ";\r\n#EOF;;\r\n";
        }
        ASSERT_EQ(TextStrings.InitFrom(name, GXLANGUAGE_0), 1);
        // Drops the rename event of the case before, so the name read next comes from this format.
        gEventScheduler.Erase();
        CGXUnitServer::GenerateName(army);
        EXPECT_EQ(NameSent(), k.name) << k.format;
    }
    // TextStrings is shared by the whole program, so the normal table is loaded again before the
    // test's own file is removed.
    TextStrings.Init(GXLANGUAGE_0);
    std::remove(table.c_str());
    l->unit = NOID;
}

}  // namespace
}  // namespace worldtest

