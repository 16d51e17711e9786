// The purchase windows as the player meets them: Spain's game of the sample
// scenario in the game harness; the arrows and buttons clicked through the
// interface root, the build order caught where the game routes its events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "windows/Player.h"
#include "windows/PurchaseWindow.h"
#include "world/Province.h"

namespace {

// The capital raises the Army of Aragon at the start. (The one other
// province where Spain may raise troops is besieged: the player shows its
// siege where the window asks for the province.)
constexpr int kCapital = 102;

struct Build {
    int province, infantry, cavalry, artillery;
    CGXID leader;
};

// Static because the hook has no access to the fixture. It keeps its entries from one test to the
// next until SetUp clears it.
std::vector<Build>& Builds()
{
    static std::vector<Build> list;
    return list;
}

// The navy test has functions of the same names; the unnamed namespace keeps each file's own set
// apart.
SessionHooks::ProcessHook& Previous()
{
    static SessionHooks::ProcessHook hook = nullptr;
    return hook;
}

// Notes the army orders by value, leader included, and lets every event continue to the hook that
// was there before, so the game handles it as it would without the test.
int Note(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_BUILD_ARMY_)
        if (auto* b = dynamic_cast<CGXBuildArmyEvent*>(e)) {
            const auto* d = b->GetData();
            Builds().push_back({d->province, d->infantry, d->cavalry, d->artillery, d->leader});
        }
    return Previous() ? Previous()(e) : 0;
}

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

class PurchaseWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        player->m_fTreasury = 100000.0f;
        player->m_fManpower = 20.0f;
        Builds().clear();
        // Read first, then replaced: Note forwards to this hook and must never find itself there.
        Previous() = SessionHooks::GetProcessHook();
        SessionHooks::SetProcessHook(&Note);
        // A province of Spain's that may raise infantry and raises nothing.
        for (int id = 1; id <= 2019 && free == 0; ++id) {
            CProvince* p = CProvince::GetProvince(id);
            // The limit is asked of the base class by name. The player's own version also counts
            // the army on order in the window, while this one counts only what is already being
            // raised. The loop stops at the first province that fits, because free is then no
            // longer 0.
            if (p && p->owner == player && player->CanBuildInfantry(id) &&
                player->CGXCountry::GetProvincialLimitAlreadyUsed(id) == 0)
                free = id;
        }
        // Id 0 stands for none found. TearDown runs even when this stops SetUp, so the hook is
        // still put back.
        ASSERT_NE(free, 0) << "Spain has a province free to raise troops";
    }
    void TearDown() override { SessionHooks::SetProcessHook(Previous()); }

    // Opens the window for a province, and again for each later call, which starts a new order.
    // The selection is set first because the window reads it when its state begins. The check is
    // EXPECT, as ASSERT cannot be used in a function that returns a value; the result is null if
    // the window is not of the expected type.
    CPurchaseArmyWindow* Open(int province)
    {
        CGameMapProvince::nSelected = province;
        player->SwitchState(STATE_PURCHASE_ARMY);
        EXPECT_TRUE(game.Frames(1));
        return dynamic_cast<CPurchaseArmyWindow*>(player->GetWindow(STATE_PURCHASE_ARMY));
    }
    // Buttons are enabled or disabled during a frame, so one is run before the caller looks at
    // them or clicks again.
    void Click(CSprite& b)
    {
        const CPoint c = Centre(b);
        game.Click(c.x, c.y);
        ASSERT_TRUE(game.Frames(1));
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    int free = 0;
};

TEST_F(PurchaseWindows, TheArrowsStepByTheColumnsSteps)
{
    CPurchaseArmyWindow* w = Open(free);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(player->currentState, STATE_PURCHASE_ARMY);
    ASSERT_NE(w->order, nullptr);
    // The player and the window share one order object, not two copies.
    EXPECT_EQ(player->GetCreatedArmy(), w->order);
    Click(*w->plus[0]);
    Click(*w->plus[0]);
    Click(*w->minus[2]);  // nothing to take at 0
    EXPECT_EQ(w->Ordered(0), 2000);
    EXPECT_EQ(w->Ordered(2), 0);
    Click(*w->minus[0]);
    EXPECT_EQ(w->Ordered(0), 1000);
    // Horse by the thousand and guns by ten.
    w->order->SetCavalry(3000.0f);
    w->order->SetArtillery(30.0f);
    // The amounts were written straight into the order, so the arrows are seen to work from what
    // it holds and not from a count of clicks: 3000 - 1000 = 2000 horse and 30 - 10 = 20 guns.
    Click(*w->minus[1]);
    Click(*w->minus[2]);
    EXPECT_EQ(w->Ordered(1), 2000);
    EXPECT_EQ(w->Ordered(2), 20);

    // The navy's steps are single ships.
    CPurchaseNavyWindow navy(player);
    // This window is built by hand and not opened through the player, so the test selects the
    // province and calls InitState itself; InitState makes the order that the next line fills.
    CGameMapProvince::nSelected = free;
    navy.InitState();
    navy.order->SetWarships(2.0f);
    navy.Sub(1, 0);
    EXPECT_EQ(navy.Ordered(0), 1);
}

TEST_F(PurchaseWindows, TheOpenOrderCountsAgainstTheLimitUntilThePlusArrowStops)
{
    CPurchaseArmyWindow* w = Open(free);
    // The base class's figure leaves the open order out, so it stays a fixed starting point while
    // the clicks add troops.
    const int before = player->CGXCountry::GetProvincialLimitAlreadyUsed(free);
    int clicks = 0;
    // The bound of 200 turns an arrow that never stops into a failed test instead of an endless
    // loop.
    while (!w->plus[0]->disabled && clicks < 200) {
        Click(*w->plus[0]);
        ++clicks;
    }
    ASSERT_LT(clicks, 200) << "the limit stops the arrow";
    EXPECT_GT(clicks, 0);
    // Each click, the last one included, added a full thousand: the arrow stops before a step that
    // would not fit, not halfway through it.
    EXPECT_EQ(w->Ordered(0), 1000 * clicks);
    // The player's own version adds the open order's points to what the province already uses.
    // That sum is what makes CanBuildInfantry refuse below.
    EXPECT_EQ(player->GetProvincialLimitAlreadyUsed(free), before + w->order->GetTroopPoints());
    EXPECT_FALSE(player->CanBuildInfantry(free));
    const int shown = w->Ordered(0);
    Click(*w->plus[0]);
    EXPECT_EQ(w->Ordered(0), shown) << "a disabled arrow adds nothing";

    // Cancel goes back to the province and frees the limit; the order stays
    // until the next visit, which starts afresh.
    Click(*w->cancelButton);
    EXPECT_TRUE(player->currentState == STATE_PROVINCE || player->currentState == STATE_SIEGE) << "back to the province";
    // The limit is free again as soon as the state is left, even though the order object still
    // exists.
    EXPECT_EQ(player->GetProvincialLimitAlreadyUsed(free), before);
    EXPECT_TRUE(player->CanBuildInfantry(free));
    w = Open(free);
    EXPECT_EQ(w->Ordered(0), 0);
}

TEST_F(PurchaseWindows, OkIsRefusedWhileTheOrderIsEmptyOrAnotherUnitIsRaisedThere)
{
    CPurchaseArmyWindow* w = Open(free);
    EXPECT_TRUE(w->okButton->disabled) << "an empty order";
    Click(*w->plus[0]);
    EXPECT_FALSE(w->okButton->disabled);

    // A used limit at the capital shows that a unit is being raised there, which the rest of the
    // test rests on.
    ASSERT_GT(player->CGXCountry::GetProvincialLimitAlreadyUsed(kCapital), 0) << "the capital raises an army";
    w = Open(kCapital);
    // Where the arrow works, one click makes the order non-empty, so that OK can then be disabled
    // only on account of the army already being raised.
    if (!w->plus[0]->disabled)
        Click(*w->plus[0]);
    EXPECT_TRUE(w->okButton->disabled);
    // The click on the disabled button must send no event and must not leave the window.
    Click(*w->okButton);
    EXPECT_TRUE(Builds().empty());
    EXPECT_EQ(player->currentState, STATE_PURCHASE_ARMY);
}

TEST_F(PurchaseWindows, OkBuildsTheOrderedArmyWithoutALeaderAndGoesToTheProvince)
{
    CPurchaseArmyWindow* w = Open(free);
    Click(*w->plus[0]);
    Click(*w->plus[0]);
    w->order->SetArtillery(20.0f);
    // The guns were set after the last frame, so the event has to take its numbers from the order
    // at the moment of the click.
    Click(*w->okButton);
    ASSERT_EQ(Builds().size(), 1u);
    EXPECT_EQ(Builds()[0].province, free);
    EXPECT_EQ(Builds()[0].infantry, 2000);
    EXPECT_EQ(Builds()[0].cavalry, 0);
    EXPECT_EQ(Builds()[0].artillery, 20);
    EXPECT_EQ(Builds()[0].leader, NOID);
    EXPECT_TRUE(player->currentState == STATE_PROVINCE || player->currentState == STATE_SIEGE) << "back to the province";
    EXPECT_EQ(w->order, nullptr) << "the sent order is gone";
}

TEST_F(PurchaseWindows, MercenariesAreHiredOnlyFromACapitalInEuropeOnItsContinent)
{
    CPurchaseArmyWindow* w = Open(free);
    CProvince* capital = CProvince::GetProvince(player->m_nCapital);
    ASSERT_NE(capital, nullptr);
    // Kept to be put back at the end, because the test changes the live province under the open
    // window.
    const auto continent = capital->continent;
    capital->continent = 4;
    // The button's state is worked out in a frame, so the new continent shows only after one has
    // run.
    ASSERT_TRUE(game.Frames(1));
    EXPECT_TRUE(w->mercenaryButton->disabled);
    // The rollover is checked only if a country stands in the mercenaries' slot. The text is
    // looked up by its key, so a change of wording does not break the test.
    if (CGXCountry::AtSlot(CGXCountry::kMercenaries)) {
        const CPoint c = Centre(*w->mercenaryButton);
        const char* text = w->GetInstantRollover(c.x, c.y);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, TextStrings.GetString("RAISEMERC_I4"));
    }
    capital->continent = continent;
}

TEST_F(PurchaseWindows, TheOrderIsInNoListTheWorldKeeps)
{
    CPurchaseArmyWindow* w = Open(free);
    Click(*w->plus[0]);
    CGXLandUnit* order = w->order;
    EXPECT_TRUE(order->IsOutOfSaves());
    EXPECT_FALSE(player->m_units.Contains(order));
    CProvince* p = CProvince::GetProvince(free);
    // A province without units may have no list at all, and a null list holds no order either.
    EXPECT_TRUE(!p->units || !p->units->Contains(order));
}

}  // namespace
