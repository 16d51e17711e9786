// The mission window through the interface root: Spain's game of the sample
// scenario in the game harness, paused. Leaving the window without
// accepting gives each open offer a draw of the game's generator and asks
// the host for a replacement on a draw under 7 in 100; accepting an offer
// draws nothing.
#include <gtest/gtest.h>

#include <vector>

#include "GameHarness.h"
#include "foundation/Random.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "interface/ListBox.h"
#include "nations/Country.h"
#include "world/Mission.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "windows/MissionWindow.h"
#include "windows/Player.h"

namespace {

// Lives for the whole test program, not for one test, so the types noted by an earlier test stay
// in it until someone clears it.
std::vector<int>& Routed()
{
    static std::vector<int> list;
    return list;
}
// The hook found in place before Note went in. Note is passed as a plain function pointer and can
// carry no state, so it looks here for the hook to forward to.
SessionHooks::ProcessHook& Previous()
{
    static SessionHooks::ProcessHook hook = nullptr;
    return hook;
}
// Records the event's type, then passes the event on and returns that hook's own answer, so
// listening changes nothing in how the event is handled. With no earlier hook it answers 0.
int Note(CGXEvent* e)
{
    Routed().push_back(static_cast<int>(e->GetType()));
    return Previous() ? Previous()(e) : 0;
}
int Count(int type)
{
    int n = 0;
    for (int t : Routed())
        n += t == type ? 1 : 0;
    return n;
}

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

class MissionThroughTheRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        // Offers made as the game makes them: asked of the host.
        for (int kind = 1; kind <= 6; ++kind)
            player->RequestNewMission(kind);
        ASSERT_TRUE(game.Frames(2));
        // Paused, so that no day's draws fall between the window's.
        game.Click(784, 24);
        ASSERT_TRUE(player->pauseHandler.IsPause());
        ASSERT_TRUE(game.Frames(1));
        // Emptied only now, so the counts leave out the offers requested above. The old hook must
        // be read before Note is set: read afterwards it would be Note itself, which would then
        // call itself without end.
        Routed().clear();
        Previous() = SessionHooks::GetProcessHook();
        SessionHooks::SetProcessHook(&Note);
        offers = OpenOffers();
        ASSERT_GE(offers, 1) << "Spain has no open mission";
        replacing = StateWhereEveryDraw(true, offers);
    }
    // Counts the entries that resolve to a mission not yet completed; an entry without a mission
    // is skipped.
    int OpenOffers() const
    {
        int n = 0;
        for (auto it = player->m_pMissions->Begin(); !it.IsEnd(); it = it.Next())
            if (CGXMission* m = CMissionWindow::MissionOf(*it); m && !m->CheckCompletion())
                ++n;
        return n;
    }
    // A generator state whose next n draws all fall under 7 in 100 (or none
    // does).
    static uint32_t StateWhereEveryDraw(bool under, int n)
    {
        // Tries seeds on a generator of its own, leaving the game's untouched. There is no upper
        // bound: if draws are spread evenly, three draws under 7 need about 2,900 seeds on
        // average, and each further offer about 14 times as many. For n = 0 the first seed, 1, is
        // returned.
        for (uint32_t s = 1;; ++s) {
            CRandomGenerator g(s);
            bool all = true;
            for (int i = 0; i < n && all; ++i)
                all = (g.Next() % 100 < CMissionWindow::kReplaceChance) == under;
            if (all)
                return s;
        }
    }
    // Runs before the fixture's game is destroyed, so events of its shutdown no longer reach Note.
    void TearDown() override { SessionHooks::SetProcessHook(Previous()); }

    // Null if the mission state's window is of another type, so callers assert on the result.
    CMissionWindow* Open()
    {
        CSprite* b = player->buttonDB->buttons[BUTTON_MISSION];
        const CPoint c = Centre(*b);
        game.Click(c.x, c.y);
        EXPECT_EQ(player->currentState, STATE_MISSION);
        return dynamic_cast<CMissionWindow*>(player->GetWindow(STATE_MISSION));
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    int offers = 0;
    uint32_t replacing = 0;
};

TEST_F(MissionThroughTheRoot, LeavingWithoutAcceptingAsksForAReplacementOnEachDrawUnder7)
{
    ASSERT_NE(Open(), nullptr);
    // Set once the window is open, so that nothing drawn while opening uses up the prepared draws.
    GameRandom().SetState(replacing);
    game.PressKey(harness::kKeyEscape);
    EXPECT_NE(player->currentState, STATE_MISSION);
    EXPECT_EQ(Count(_CGXEVT_REQUEST_NEW_MISSION_), offers) << "every draw under 7 asks for a replacement";

    // Draws of 7 and above ask for nothing.
    Routed().clear();
    // Counted anew, since the replacements just asked for may have changed the number of offers.
    const int now = OpenOffers();
    ASSERT_NE(Open(), nullptr);
    GameRandom().SetState(StateWhereEveryDraw(false, now));
    game.PressKey(harness::kKeyEscape);
    EXPECT_NE(player->currentState, STATE_MISSION);
    EXPECT_EQ(Count(_CGXEVT_REQUEST_NEW_MISSION_), 0);
}

TEST_F(MissionThroughTheRoot, AcceptingAnOfferDrawsNothingAndMakesItCurrent)
{
    CMissionWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->availableList, nullptr);
    ASSERT_TRUE(game.Frames(1));
    CNewListBoxEntry* offer = w->availableList->GetFirstVisible();
    ASSERT_NE(offer, nullptr);
    // Kept by value, so the check at the end does not depend on the row still being there.
    const CGXID id = offer->GetID();
    game.Click(offer->x + 4, offer->y + offer->GetHeight() / 2);
    ASSERT_TRUE(w->DetailsShown()) << "a click on the offer shows no details";
    ASSERT_TRUE(game.Frames(1));
    ASSERT_FALSE(w->acceptButton->disabled) << "accept is off with fewer than three current missions";
    // With this state, a wrongly made draw would fall under 7 and show as a request; comparing the
    // state afterwards also catches a draw that asks for nothing.
    GameRandom().SetState(replacing);
    const CPoint accept = Centre(*w->acceptButton);
    game.Click(accept.x, accept.y);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(Count(_CGXEVT_MISSION_ACTIVATED_), 1);
    EXPECT_EQ(Count(_CGXEVT_REQUEST_NEW_MISSION_), 0) << "accepting drew replacements";
    EXPECT_EQ(GameRandom().GetState(), replacing) << "accepting drew from the game's generator";
    EXPECT_EQ(player->currentState, STATE_MISSION);
    bool current = false;
    for (const CGXID& m : player->m_aActiveMissions)
        current = current || m == id;
    EXPECT_TRUE(current) << "the accepted offer is not current";
}

}  // namespace
