// The pause handler on one machine and on two: the single-player toggle, the
// network pause's first event, its 30-second wait in animation ticks (which
// run while the game stands still), requests of another slot, one unpause per
// request, and the next pause five game years later.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "interface/ButtonDB.h"
#include "multiplayer/session/Network.h"
#include "nations/SenderGate.h"
#include "session/EventCatalogue.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/GameAssembly.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "windows/LocalPlayerHooks.h"
#include "windows/PauseHandler.h"

namespace {

using playertest::PlayerTest;

constexpr int kTickLoop = 24;

// What a machine sent: the types of the events its handler posted, and the
// pause-again it scheduled for itself.
struct Sent {
    std::vector<int> now;
    int scheduledSlot = -1;
    CDate scheduledFor;
};

// Popping hands over the event, so each one is deleted here. Of the scheduled events just the top
// of the heap is looked at, and its slot and date are copied out before Erase empties the
// scheduler. Nothing a machine posted is left over for the next one, and a test that wants such an
// event delivered must build it again.
Sent Drain()
{
    Sent sent;
    while (CGXEvent* e = gEventScheduler.Pop()) {
        sent.now.push_back(static_cast<int>(e->GetType()));
        delete e;
    }
    if (CGXEvent* later = gEventScheduler.PeekHeap()) {
        if (later->GetType() == _CGXEVT_PAUSEADD_) {
            sent.scheduledSlot = static_cast<CGXPauseEvent*>(later)->GetData()->player;
            sent.scheduledFor = later->GetDate();
        }
    }
    gEventScheduler.Erase();
    return sent;
}

// Builds the request as it would come from the given slot, which may be one that does not exist.
// The caller owns it; the handlers are just lent the pointer.
std::unique_ptr<CGXPauseEvent> Pause(int slot, int type = _CGXEVT_PAUSE_)
{
    auto e = std::make_unique<CGXPauseEvent>(type, ALLID);
    e->GetData()->player = slot;
    return e;
}

class SinglePause : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        InstallLocalPlayerHooks();
        gpTimer->SetDate(CDate(0, 0, 1500));
        gpTimer->SetRunning(1);
        SetTicks(100);
    }
    void TearDown() override
    {
        // The hooks are global, so empty ones replace them before the base fixture takes the
        // player down.
        gLocalPlayer = CGXLocalPlayerHooks();
        PlayerTest::TearDown();
    }
    // The player's own button: the pause it posts goes through the player.
    Sent Press()
    {
        player->HandleButtonPressed(BUTTON_PAUSE);
        Sent sent;
        // Handling an event may post another, which the same loop then picks up. On the second
        // press the pause request leads to an unpause, and both have been handled when this
        // returns.
        while (CGXEvent* e = gEventScheduler.Pop()) {
            sent.now.push_back(static_cast<int>(e->GetType()));
            player->Update(e);
            delete e;
        }
        return sent;
    }
};

TEST_F(SinglePause, TheButtonPausesAndUnpausesWithThePauseNotice)
{
    Press();
    EXPECT_TRUE(player->pauseHandler.IsPause());
    EXPECT_STREQ(player->pauseHandler.Notice(), TextStrings.GetString("PAUSE"));
    EXPECT_EQ(gpTimer->IsRunning(), 0) << "the clock stops at once";
    EXPECT_FALSE(player->pauseHandler.IsWaiting());
    // Boxes that give time back cannot restart the clock while paused.
    gpTimer->RestartTimer();
    EXPECT_EQ(gpTimer->IsRunning(), 0);

    const Sent second = Press();
    EXPECT_EQ(second.now, (std::vector<int>{_CGXEVT_PAUSE_, _CGXEVT_UNPAUSE_}));
    EXPECT_FALSE(player->pauseHandler.IsPause());
    EXPECT_EQ(gpTimer->IsRunning(), 1);
}

TEST_F(SinglePause, ARequestForASlotNobodyHoldsIsDropped)
{
    for (int slot : {-1, 1, 31, 32, 1000}) {
        auto e = Pause(slot);
        // An accepted request is answered with 3 as well, so the answer alone does not show that
        // it was dropped; the pause state does.
        EXPECT_EQ(player->pauseHandler.Update(e.get()), 3) << slot;
        EXPECT_FALSE(player->pauseHandler.IsPause()) << slot;
    }
    // A record too short to carry a slot.
    CGXGenericEvent bare(_CGXEVT_PAUSE_, ALLID);
    EXPECT_EQ(player->pauseHandler.Update(&bare), 3);
    EXPECT_FALSE(player->pauseHandler.IsPause());
}

// Two machines of one network game, each with its pause handler, sharing
// the session's slot table: slot 0 plays country 1 (the fixture's player),
// slot 1 country 2. An event one machine posts reaches both.
class NetworkPause : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        session = new CDirectPlay;
        CNetwork::pDP = session;
        session->m_bConnected = 1;
        session->m_nPlayers = 2;
        session->m_Players[0].country = 1;
        session->m_Players[0].inUse = 1;
        session->m_Players[1].country = 2;
        session->m_Players[1].inUse = 1;
        gpTimer->SetDate(CDate(0, 0, 1500));
        gpTimer->SetRunning(1);
        SetTicks(100);
        machines[0] = &player->pauseHandler;
        machines[1] = &other;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the session is deleted, so that it does not point
        // at freed memory during the base teardown.
        CNetwork::pDP = nullptr;
        delete session;
        PlayerTest::TearDown();
    }
    // Hands the event to the machines, each as itself; answers what each
    // posted and scheduled.
    std::vector<Sent> Deliver(CGXEvent* e)
    {
        std::vector<Sent> sent;
        for (int slot = 0; slot < 2; ++slot) {
            // The loop leaves the local slot at 1. A test that then acts as slot 0 outside Deliver
            // has to set it back first.
            session->m_nLocalSlot = slot;
            answers[slot] = machines[slot]->Update(e);
            // Draining after each machine is what ties a posted event to its sender, as both post
            // to the same scheduler.
            sent.push_back(Drain());
        }
        return sent;
    }
    std::vector<Sent> Tick()
    {
        CGXGenericEvent e(kTickLoop, ALLID);
        return Deliver(&e);
    }
    // The temporary request lives until the end of the whole expression, so the pointer stays
    // valid for both machines.
    std::vector<Sent> Request(int slot) { return Deliver(Pause(slot).get()); }
    bool BothPaused() const { return machines[0]->IsPause() && machines[1]->IsPause(); }
    const char* PauseButtonText() const { return player->buttonDB->buttons[BUTTON_PAUSE]->upperText; }

    CDirectPlay* session = nullptr;
    // The second machine has a handler without a player, so the button texts are checked on the
    // first machine alone.
    CGXPauseHandler other{nullptr};
    CGXPauseHandler* machines[2] = {};
    // The answers to the latest delivery, by slot; the next Deliver overwrites them.
    int answers[2] = {};
};

TEST_F(NetworkPause, TheClockStopsAtTheFirstEventAfterThePauseOnEveryMachine)
{
    std::vector<Sent> sent = Request(0);
    EXPECT_EQ(answers[0], 3);
    EXPECT_EQ(answers[1], 3);
    EXPECT_TRUE(BothPaused());
    EXPECT_TRUE(machines[1]->IsStarting());
    EXPECT_EQ(gpTimer->IsRunning(), 1) << "running until the next event";
    EXPECT_STREQ(PauseButtonText(), "NOPAUSE");

    // Any event will do to complete the pause. This tick stops the clock, ends the starting state
    // and begins the 30-second wait.
    sent = Tick();
    EXPECT_EQ(gpTimer->IsRunning(), 0);
    for (CGXPauseHandler* m : machines) {
        EXPECT_FALSE(m->IsStarting());
        EXPECT_TRUE(m->IsWaiting());
        EXPECT_EQ(m->SecondsLeft(), 30);
    }
    // Only the pausing machine waits for its next pause, five years on.
    EXPECT_EQ(sent[0].scheduledSlot, 0);
    // The pause began on 0/0/1500, and five years are added to that date.
    EXPECT_EQ(sent[0].scheduledFor, CDate(0, 0, 1505));
    EXPECT_EQ(sent[1].scheduledSlot, -1);
    EXPECT_STREQ(machines[0]->Notice(), TextStrings.GetString("PAUSE"));
    EXPECT_TRUE(sent[0].now.empty() && sent[1].now.empty());
}

TEST_F(NetworkPause, DuringTheWaitAnotherSlotIsSwallowedAndTheNoticeCountsDown)
{
    Request(0);
    Tick();
    // The pause started at animation tick 100. Twelve seconds of 70 ticks later, 30 - 12 = 18 are
    // left, the number in the expected notice.
    SetTicks(100 + 70 * 12);
    Tick();
    char expected[256];
    FormatLocalised(expected, sizeof expected, "PAUSEREMOVAL", {18});
    EXPECT_STREQ(machines[1]->Notice(), expected);

    // Slot 1 asks while 18 seconds remain: the request is answered as handled, yet no unpause is
    // posted and the pause holds.
    const std::vector<Sent> sent = Request(1);
    EXPECT_EQ(answers[0], 3);
    EXPECT_EQ(answers[1], 3);
    EXPECT_TRUE(sent[0].now.empty());
    EXPECT_TRUE(sent[1].now.empty());
    EXPECT_TRUE(BothPaused());
}

TEST_F(NetworkPause, ThePausingPlayerEndsThePauseWithOneUnpause)
{
    Request(0);
    Tick();
    // The player who paused need not wait: no time has passed since the tick. Both machines see
    // the request, but the one whose slot made it posts the unpause.
    std::vector<Sent> sent = Request(0);
    EXPECT_EQ(sent[0].now, std::vector<int>{_CGXEVT_UNPAUSE_});
    EXPECT_TRUE(sent[1].now.empty()) << "one 219 per request, not one per machine";
    CGXGenericEvent unpause(_CGXEVT_UNPAUSE_, ALLID);
    // Deliver has already thrown the posted unpause away, so a fresh one is handed to both
    // machines.
    Deliver(&unpause);
    EXPECT_FALSE(machines[0]->IsPause());
    EXPECT_FALSE(machines[1]->IsPause());
    EXPECT_EQ(gpTimer->IsRunning(), 1);
    // A second copy of the unpause is harmless.
    Deliver(&unpause);
    EXPECT_EQ(answers[0], 3);
    EXPECT_FALSE(machines[0]->IsPause());
}

// The unpause crosses the network: each machine rebuilds type 219 as a pause
// event, so it must be sent as one, naming its sender for the host's gate.
TEST_F(NetworkPause, TheUnpauseReachesTheOtherMachinesAndTheHostsGateTakesItFromItsSender)
{
    Request(0);
    Tick();
    session->m_nLocalSlot = 0;
    // The handler is called directly and not through Request, because Drain would delete the
    // posted event that this test goes on to convert.
    machines[0]->Update(Pause(0).get());
    CGXEvent* sent = gEventScheduler.Pop();
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->GetType(), static_cast<uint32_t>(_CGXEVT_UNPAUSE_));
    CGXNetEvent net;
    ASSERT_EQ(net.ConvertFrom(sent), 1);
    // The event came from Pop and belongs to the test; its content now travels in the net event.
    delete sent;
    gEventScheduler.Erase();
    std::unique_ptr<CGXEvent> received(BuildEventFromNetEvent(&net, "the pausing player"));
    ASSERT_NE(received, nullptr) << "dropped as a record of the wrong size";
    EXPECT_EQ(static_cast<CGXPauseEvent*>(received.get())->GetData()->player, 0);
    // The rebuilt event, not the one first posted, has to end the pause on the other machine.
    Deliver(received.get());
    EXPECT_FALSE(machines[1]->IsPause());

    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // The hooks are replaced so that this machine counts as the host of an active session while
    // the gate checks the sender. They are global, so the old set is kept and put back below.
    const CGXGameHooks saved = gGameHooks;
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionActive = [] { return true; };
    gGameHooks.SessionIsHost = [] { return true; };
    // The event names slot 0, so it passes from sender 0 and is refused from sender 1.
    EXPECT_TRUE(CGXSenderGate::Check(received.get(), 0));
    EXPECT_FALSE(CGXSenderGate::Check(received.get(), 1)) << "in another player's name";
    gGameHooks = saved;
    CGXSenderGate::Reset();
    RoutingHooks::SetSenderCheck(nullptr);
}

TEST_F(NetworkPause, AfterThirtySecondsAnyPlayerEndsIt)
{
    Request(0);
    Tick();
    // Exactly 30 seconds after the start at tick 100 the wait is over; no further tick is needed.
    SetTicks(100 + 70 * 30);
    Tick();
    for (CGXPauseHandler* m : machines) {
        EXPECT_FALSE(m->IsWaiting());
        EXPECT_STREQ(m->Notice(), TextStrings.GetString("PAUSE"));
    }
    const std::vector<Sent> sent = Request(1);
    EXPECT_TRUE(sent[0].now.empty());
    // The unpause comes from the machine of the player who asked, not from the one that paused.
    EXPECT_EQ(sent[1].now, std::vector<int>{_CGXEVT_UNPAUSE_});
}

TEST_F(NetworkPause, TheSamePlayerPausesAgainOnlyFiveYearsLater)
{
    session->m_nLocalSlot = 0;
    player->HandleButtonPressed(BUTTON_PAUSE);
    std::vector<int> first;
    while (CGXEvent* e = gEventScheduler.Pop()) {
        first.push_back(static_cast<int>(e->GetType()));
        // Deliver empties the scheduler, so this loop sees just what the button posted and not
        // what the handlers add.
        Deliver(e);
        delete e;
    }
    EXPECT_EQ(first, std::vector<int>{_CGXEVT_PAUSE_});
    Tick();
    Request(0);
    CGXGenericEvent unpause(_CGXEVT_UNPAUSE_, ALLID);
    Deliver(&unpause);
    ASSERT_FALSE(machines[0]->IsPause());

    // The pause-again scheduled for 1505 was discarded by Drain and has not reached the handler,
    // so the button is still locked and posts nothing.
    session->m_nLocalSlot = 0;
    player->HandleButtonPressed(BUTTON_PAUSE);
    EXPECT_EQ(gEventScheduler.GetSize(), 0u) << "no second pause within five years";
    EXPECT_STREQ(PauseButtonText(), "NOPAUSE");

    // The pause-again of another slot is not this machine's.
    session->m_nLocalSlot = 0;
    EXPECT_EQ(machines[0]->Update(Pause(1, _CGXEVT_PAUSEADD_).get()), 0);
    // Delivering the pause-again for the machine's own slot by hand stands for the five years
    // passing. It unlocks the button, and the next press posts a request again.
    EXPECT_EQ(machines[0]->Update(Pause(0, _CGXEVT_PAUSEADD_).get()), 3);
    EXPECT_STREQ(PauseButtonText(), "PAUSEA");
    EXPECT_STREQ(player->buttonDB->buttons[BUTTON_PAUSE]->lowerText, "PAUSE_PB");
    player->HandleButtonPressed(BUTTON_PAUSE);
    EXPECT_EQ(gEventScheduler.GetSize(), 1u);
    gEventScheduler.Erase();
}

TEST_F(NetworkPause, ASlotOutsideTheSessionIsDropped)
{
    // With two players the valid slots are 0 and 1, so 2 is the first one past the end.
    for (int slot : {2, 31, 32, -5}) {
        Request(slot);
        EXPECT_EQ(answers[0], 3) << slot;
        EXPECT_FALSE(machines[0]->IsPause()) << slot;
        EXPECT_FALSE(machines[1]->IsPause()) << slot;
    }
}

TEST(PauseGate, APauseRequestNamesItsSendersOwnSlotAndThePauseAgainStaysLocal)
{
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    EXPECT_TRUE(CGXSenderGate::Check(Pause(2).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(Pause(1).get(), 2));
    // Refused although the slot matches the sender: a machine schedules this event for itself, so
    // it is not accepted from the network. The winner event below is refused from a player too,
    // whatever country it names.
    EXPECT_FALSE(CGXSenderGate::Check(Pause(2, _CGXEVT_PAUSEADD_).get(), 2));
    CGXWinnerEvent winner(_CGXEVT_GAME_WINNER_, ALLID);
    winner.GetData()->country = 2;
    EXPECT_FALSE(CGXSenderGate::Check(&winner, 2));
    CGXSenderGate::Reset();
    // The gate is installed in a global hook, so it is removed again before other tests route
    // events.
    RoutingHooks::SetSenderCheck(nullptr);
}

}  // namespace
