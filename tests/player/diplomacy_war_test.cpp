// War declared as a player declares it: Spain's game started from the front
// end and paused, the side bar's diplomat button, a click on a neighbour's
// province, "DIPWAR" in the list of actions, OK in the confirmation; the
// list then offers peace.
//
// In the sample world no neighbour of Spain holds land. The session's copy
// gives Portugal the province west of Spain's lands, with a city as its
// capital, lets Spain know it and lets Spain's envoys leave for Portugal at
// once; the Tercio stays at home instead of marching into it.
#include "PlayerSession.h"

#include <cstdlib>

namespace player {
namespace {

constexpr int kRestX = 700;
constexpr int kRestY = 560;
// The side bar's diplomat button (at 70, 444).
constexpr int kDiplomatX = 70 + 16;
constexpr int kDiplomatY = 444 + 16;
// Portugal's province on the opening view.
constexpr int kPortugalX = 400;
constexpr int kPortugalY = 340;
// "DIPWAR", the first row of the list of actions.
constexpr int kWarX = 290;
constexpr int kWarY = 182;
// The confirmation's OK.
constexpr int kOkX = 322;
constexpr int kOkY = 365;
// At war, the status bar's figure beside the flag blinks.
constexpr Rect kBlinkingFigure{600, 4, 640, 26};
// The message log's dates: the news of the war is dated the day it came,
// and a busy machine lets a day pass before the pause.
constexpr Rect kLogDates{248, 505, 350, 585};
// The realm's news boxes: each stands 8 pixels right of and below the one
// shown before it, the last on top. Box k's Close button is centred at
// (352 + 8 k, 291 + 8 k) for k from -16; the buttons of the boxes below the
// top one lie under it.
constexpr int kNewsStep = 8;
constexpr int kMostNewsBoxes = 16;

bool CloseButtonAt(const Picture& p, int k)
{
    auto brown = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height)
            return false;
        const uint8_t* px = p.At(x, y);
        return std::abs(px[0] - 123) <= 16 && std::abs(px[1] - 74) <= 16 && std::abs(px[2] - 33) <= 16;
    };
    // The button's face left and right of its word.
    return brown(332 + kNewsStep * k, 291 + kNewsStep * k) && brown(372 + kNewsStep * k, 290 + kNewsStep * k);
}

// The top news box's place k, or none.
int TopNewsBox(const Picture& p)
{
    for (int k = kMostNewsBoxes; k >= -kMostNewsBoxes; --k)
        if (CloseButtonAt(p, k))
            return k;
    return kMostNewsBoxes + 1;
}

TEST(DiplomacyWar, DiplomatButtonANeighboursProvinceWarAndOkLeaveTheListOfferingPeace)
{
    PlayerSession session;
    ASSERT_TRUE(session.UseChangedSampleScenario({
        {"location = 103 morale = 3.000 movetime = 3 movement = { 143 183 }", "location = 103 morale = 3.000"},
        {"diplomaticdates = { POR = { year = 1493 month = february day = 0 } }", ""},
        {"    knownprovinces = { 102 103 105 106 }", "    knownprovinces = { 102 103 105 106 143 }"},
        {"    monarch = { id = { type = 4712 id = 33 }",
         "    ownedprovinces = { 143 }\n"
         "    controlledprovinces = { 143 }\n"
         "    city = { name = \"Valmora\" population = 3000.000 location = 143 capital = yes }\n"
         "    monarch = { id = { type = 4712 id = 33 }"},
    }));
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kDiplomatX, kDiplomatY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("diplomacy_war_spain", {kStatusBarDate}))
        << "the diplomacy window: Spain's own ties";

    ASSERT_TRUE(session.Click(kPortugalX, kPortugalY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("diplomacy_war_portugal", {kStatusBarDate}))
        << "Portugal's ties and, beside them, the actions towards Portugal headed by \"Declare war\"";

    ASSERT_TRUE(session.Click(kWarX, kWarY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("diplomacy_war_confirm", {kStatusBarDate}))
        << "the confirmation: the stability it costs and its reasons, Cancel and OK";

    ASSERT_TRUE(session.Click(kOkX, kOkY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    // The war's news come as boxes stacked over the window, the last on
    // top: each Close shows the one below.
    int closed = 0;
    for (;;) {
        Picture shot;
        session.WaitUntil([](const Picture& p) { return TopNewsBox(p) <= kMostNewsBoxes; }, Seconds(3), &shot);
        const int top = TopNewsBox(shot);
        if (top > kMostNewsBoxes || closed == 2 * kMostNewsBoxes)
            break;
        ASSERT_TRUE(session.Click(352 + kNewsStep * top, 291 + kNewsStep * top));
        ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
        ASSERT_TRUE(session.WaitUntil([&](const Picture& p) { return TopNewsBox(p) != top; }, kStepLimit))
            << "news box " << closed + 1 << " stays after its Close";
        ++closed;
    }
    EXPECT_GE(closed, 1) << "no news of the war";
    EXPECT_LT(closed, 2 * kMostNewsBoxes) << "the news boxes never ran out";
    EXPECT_TRUE(session.ExpectGolden("diplomacy_war_declared", {kStatusBarDate, kBlinkingFigure, kLogDates}))
        << "the window back, at war with Portugal: the list now offers peace";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
