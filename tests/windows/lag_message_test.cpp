// The players-lagging window on a host with a fake session of three slots
// (this machine in slot 0): when it opens, which players it lists, when its
// drop button becomes usable, what wait, drop and save-and-quit do, and how
// it closes when the lag ends. On a client it neither drops nor ends.
#include <algorithm>

#include <gtest/gtest.h>

#include <vector>

#include "InterfaceFixture.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "multiplayer/session/Network.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "windows/LagMessage.h"

namespace {

// Opens the lag window through the same step a host's frame would take and plays the interface's
// part by deleting the window once it answers 1. The fake session is the shared state: tests raise
// a slot's lag counter, Frame lets the network judge it, and the window changes lag and ready in
// the same slots. Open must come before Feed, Ticks or Click, since these use the stored window
// pointer without a check. Animation ticks alone bring the drop button closer to use, and the end
// of the game shows up as an event left in the scheduler.
char gNames[3][16] = {"Host", "Anna", "Bert"};

class LagWindow : public uitest::InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        new CInterface;
        StartGame();
        session = new CDirectPlay;
        session->m_bConnected = 1;
        session->m_bHost = 1;
        session->m_nPlayers = 3;
        session->m_nLocalSlot = 0;
        session->m_LocalPlayerId = 100;
        for (int i = 0; i < 3; ++i) {
            // Slots 0 to 2 get the ids 100 to 102 and the countries 10 to 12; slot 0 matches the
            // local player id set above.
            DPPLAYER& p = session->m_Players[i];
            p.dpid = 100 + i;
            p.ready = 1;
            p.inUse = 1;
            p.country = 10 + i;
            p.name.lpszShortNameA = gNames[i];
        }
        CNetwork::pDP = session;
        network = new CNetwork;
        gpNetwork = network;
        InstallNetworkSessionHooks();
        gGameAssembly.StartDate = []() -> const CDate& {
            // Static, because the hook returns a reference that must stay valid after the call.
            static const CDate start(0, 0, 1492);
            return start;
        };
        gpTimer->SetDate(CDate(0, 0, 1650));
        // The clock has to run beforehand, or its stop when the window opens would not show.
        gpTimer->SetRunning(1);
    }
    void TearDown() override
    {
        // Comes first, so that a window still listed is deleted while the session and the network
        // exist.
        delete gpInterface;  // deletes a window still listed
        gpInterface = nullptr;
        gpLagMessage = nullptr;
        // The names point into gNames, which the session does not own; it is deleted without
        // holding them.
        for (DPPLAYER& p : session->m_Players)
            p.name.lpszShortNameA = nullptr;
        CNetwork::pDP = nullptr;
        delete session;
        gpNetwork = nullptr;
        delete network;
        // Removes events that a test only looked at, such as the one that ends the game.
        gEventScheduler.Erase();
        InterfaceTest::TearDown();
    }
    // One frame of the host's loop after `milliseconds` without a ping.
    void Frame(int milliseconds)
    {
        // Adds the time to the counters and opens a window when one goes above 999: 990 and 9 make
        // 999 and open nothing, 1 more does.
        LagWindowStep(gpNetwork->CheckLag(0, milliseconds) != 0);
    }
    // The window as the interface's list holds it: deleted once it answers 1.
    int Feed(CGXEvent* e)
    {
        CLagMessage* w = window;
        const int r = w->Update(e);
        // Feed owns each event it is given, whatever the window answers.
        delete e;
        if (r == 1) {
            delete w;
            window = nullptr;
        }
        return r;
    }
    int Ticks(int n)
    {
        // The count travels inside one event, so hundreds of ticks take a single call.
        auto* e = new CGXAnimTickEvent(_CGXEVT_TICK_ANIMATIONS_, ALLID);
        e->GetData()->ticks = n;
        return Feed(e);
    }
    int Click(CGXBtn* b)
    {
        Feed(Event(_CGXEVT_TIMER_TICK_LOOP_));  // places the buttons on the screen
        // Read after the tick has placed the button and before the press, which may delete the
        // window and the button with it.
        const int x = b->GetPosition().x + b->GetWidth() / 2, y = b->GetPosition().y + b->GetHeight() / 2;
        Feed(Event(_CGXEVT_MOUSELBDOWN_, 0, x, y));
        // When the press alone has closed the window, there is nothing left to release on and the
        // answer counts as 1.
        return window ? Feed(Event(_CGXEVT_MOUSELBUP_, 0, x, y)) : 1;
    }
    void Open()
    {
        // 1000 is already above the limit, so a frame of 0 milliseconds is enough to open the
        // window.
        session->m_Players[1].lag = 1000;
        Frame(0);
        window = gpLagMessage;
        ASSERT_NE(window, nullptr);
    }
    CDirectPlay* session = nullptr;
    CNetwork* network = nullptr;
    CLagMessage* window = nullptr;
};

TEST_F(LagWindow, OpensOnceAPlayersCounterPasses999AndListsOnlyTheLaggingOthers)
{
    session->m_Players[0].lag = 5000;  // this machine's own slot never lags
    session->m_Players[1].lag = 990;
    Frame(9);
    EXPECT_EQ(gpLagMessage, nullptr) << "999 is not above 999";
    Frame(1);
    ASSERT_NE(gpLagMessage, nullptr);
    window = gpLagMessage;
    EXPECT_TRUE(gpInterface->FindWindowA(window));
    // Counts the whole session, this machine included, while the list holds Anna alone.
    EXPECT_EQ(window->players, 3);
    ASSERT_EQ(window->laggingCount, 1);
    EXPECT_EQ(window->laggingPlayers[0].dpid, 101u);
    EXPECT_EQ(window->laggingPlayers[0].name, "Anna");
    EXPECT_EQ(window->list->GetSize(), 1u);
    EXPECT_EQ(gpTimer->IsRunning(), 0) << "the clock stops while the window is open";
    Frame(1);
    EXPECT_EQ(gpLagMessage, window) << "one window while the lag lasts";
}

// The lagging player's row (marks and name) stands above the buttons, which
// stand inside the window, and the window fits the screen, whatever the
// session's size: a window of the bare formula (players x 18 + 104) put
// the wait button over the row of a two-player game.
TEST_F(LagWindow, TheLaggingPlayersRowStandsClearOfTheButtons)
{
    // The ends of the range are the hard cases: the bare formula gives 140 pixels for two players
    // and 680 for 32.
    for (int players : {2, 3, 8, 32}) {
        SCOPED_TRACE(testing::Message() << players << " players");
        session->m_nPlayers = players;
        Open();
        Feed(Event(_CGXEVT_TIMER_TICK_LOOP_));  // places the buttons on the screen
        const int rowBottom = window->y + CLagMessage::kListTop + CLagEntry::kRowHeight;
        // Starts at the window's lower edge and drops to the highest button top found in the loop.
        int buttonsTop = window->y + window->height;
        for (CGXBtn* b : {static_cast<CGXBtn*>(window->wait), static_cast<CGXBtn*>(window->drop),
                          static_cast<CGXBtn*>(window->saveQuit)}) {
            buttonsTop = std::min(buttonsTop, b->GetPosition().y);
            EXPECT_LE(b->GetPosition().y + b->GetHeight(), window->y + window->height);
        }
        EXPECT_GE(buttonsTop, rowBottom);
        EXPECT_LE(window->height, CVideo::GetBackBufferHeight());
        // No answer of 1 has ended this window, so it is deleted by hand; pointers and lag are
        // cleared to let the next Open make a new one.
        delete window;
        window = nullptr;
        gpLagMessage = nullptr;
        session->m_Players[1].lag = 0;
    }
}

TEST_F(LagWindow, TheDropButtonIsUsableOnlyAfter989Ticks)
{
    Open();
    EXPECT_EQ(window->drop->disabled, 1);
    Ticks(500);
    // Ticks add up over events: 500 and 489 make 989. The loop tick sent by Click does not count,
    // so a single tick more reaches 990.
    Ticks(489);
    EXPECT_EQ(window->drop->disabled, 1) << "989 ticks are not enough";
    EXPECT_EQ(Click(window->drop), 3) << "a disabled drop does nothing";
    EXPECT_EQ(session->m_Players[1].ready, 1);
    Ticks(1);
    EXPECT_EQ(window->drop->disabled, 0);
}

TEST_F(LagWindow, WaitResetsTheCountersAndCloses)
{
    Open();
    // Below the limit, so this player is not on the list and the counter must survive the wait.
    session->m_Players[2].lag = 400;
    EXPECT_EQ(Click(window->wait), 1);
    EXPECT_EQ(session->m_Players[1].lag, 0);
    EXPECT_EQ(session->m_Players[2].lag, 400) << "only the listed players";
    EXPECT_EQ(session->m_Players[1].ready, 1);
    EXPECT_EQ(gpTimer->IsRunning(), 1) << "the clock runs again once the window is gone";
    EXPECT_EQ(gpLagMessage, nullptr);
    Frame(0);
    EXPECT_EQ(gpLagMessage, nullptr) << "the counter starts again from 0";
}

TEST_F(LagWindow, DropStopsMeasuringTheDroppedPlayersAndCloses)
{
    Open();
    // The first count at which the drop button works; with fewer ticks the click would do nothing.
    Ticks(990);
    EXPECT_EQ(Click(window->drop), 1);
    EXPECT_EQ(session->m_Players[1].ready, 0);
    EXPECT_EQ(session->m_Players[1].lag, 0);
    EXPECT_EQ(session->m_Players[2].ready, 1);
    // Far over the limit, but ready is 0 now and the slot is passed over.
    session->m_Players[1].lag = 5000;
    Frame(10);
    EXPECT_EQ(gpLagMessage, nullptr) << "a dropped player's lag is no longer measured";
}

TEST_F(LagWindow, SaveAndQuitEndsTheGameWithoutAWinnerAtTheNextUpdate)
{
    EXPECT_EQ(CLagMessage::SaveFileName(1650), "Scenarios/Save Games/playerdrop1650.gxg");
    Open();
    // An answer of 3 keeps the window open: the click only notes the wish to quit, and the next
    // loop tick acts on it.
    EXPECT_EQ(Click(window->saveQuit), 3);
    EXPECT_EQ(window->quitPending, 1);
    EXPECT_TRUE(gEventScheduler.IsEmpty());
    Frame(0);
    EXPECT_EQ(Feed(Event(_CGXEVT_TIMER_TICK_LOOP_)), 1);
    // Peek leaves the event in the queue, where TearDown erases it.
    CGXEvent* e = gEventScheduler.Peek();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), static_cast<uint32_t>(_CGXEVT_GAME_WINNER_));
    EXPECT_EQ(static_cast<CGXWinnerEvent*>(e)->GetData()->country, -1);
    EXPECT_EQ(e->GetNetworkFlag(), 1) << "to every machine";
}

TEST_F(LagWindow, ClosesByItselfWhenTheLagEndsOrTheSessionChanges)
{
    const struct {
        const char* why;
        void (*change)(CDirectPlay*);
    } cases[] = {
        {"nobody lags any more", [](CDirectPlay* dp) {
             dp->m_Players[1].lag = 0;
             LagWindowStep(false);
         }},
        {"a player left", [](CDirectPlay* dp) { dp->m_nPlayers = 2; }},
        {"the session ended", [](CDirectPlay* dp) { dp->m_bConnected = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Open();
        c.change(session);
        // Draw already answers 0 after the change, before the tick that closes the window.
        EXPECT_EQ(window->Draw(0), 0);
        EXPECT_EQ(Feed(Event(_CGXEVT_TIMER_TICK_LOOP_)), 1);
        EXPECT_TRUE(gEventScheduler.IsEmpty()) << "the game goes on";
        EXPECT_EQ(gpLagMessage, nullptr);
        // Session and clock go back to their starting state, so each case opens its window under
        // the same conditions.
        session->m_nPlayers = 3;
        session->m_bConnected = 1;
        gpTimer->SetRunning(1);
    }
}

TEST_F(LagWindow, OnAClientNeitherTheDropNorTheEndOfTheGameIsSent)
{
    session->m_bHost = 0;
    Open();
    // Enough ticks to enable the button on a host, so only the client's role keeps it disabled.
    Ticks(990);
    EXPECT_EQ(window->drop->disabled, 1) << "the drop stays disabled on a client";
    // Called directly, past the disabled button: the method itself has to refuse on a client.
    window->DropLaggingPlayers();
    EXPECT_EQ(session->m_Players[1].ready, 1);
    Click(window->saveQuit);
    Frame(0);
    // The window still closes after save-and-quit, yet no event for the end of the game is queued.
    EXPECT_EQ(Feed(Event(_CGXEVT_TIMER_TICK_LOOP_)), 1);
    EXPECT_TRUE(gEventScheduler.IsEmpty());
}

}  // namespace
