// The tutorial's chapters played as their lessons ask, in the game harness:
// each box closed by Return, the map moved by an arrow key, a province
// clicked where picking finds it, an army or a fleet clicked on its picture
// and ordered on by a right click, a window opened by its button. Each
// chapter's script goes on only when the player has done what it asks, and
// reaches the tutorial's end (or, for the two chapters whose last lessons
// ask for an answer the harness does not give, the lesson that asks it).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "military/Unit.h"
#include "session/Game.h"
#include "sprites/GameMapBase.h"
#include "sprites/UnitSprite.h"
#include "windows/CountryWindow.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr int kVkRight = 39;

// The command ids the lessons use (the script's command table).
enum Command {
    kShowMessage = 0,
    kColonization = 5,
    kCheckMilAlliance = 17,
    kWaitForScroll = 28,
    kEndTutorial = 29,
    kArmySelected = 33,
    kFleetSelected = 34,
    kArmyIn = 35,
    kFleetIn = 36,
    kIsProvinceSelected = 42,
    kIsIW = 49,
};

CGXTutorial* Tutorial(harness::GameHarness& game) { return dynamic_cast<CGXTutorial*>(game.Player()); }

// A point of the map above the log where picking finds the province and no
// unit over it.
CPoint ProvincePoint(CGXPlayer* player, int id)
{
    const CPoint middle = CGameMapBase::WorldToScreen(CGameMap::GetCenterPoint(id));
    for (int r = 0; r < 300; r += 2)
        for (int dy = -r; dy <= r; dy += 2)
            for (int dx = -r; dx <= r; dx += 2) {
                const CPoint s(middle.x + dx, middle.y + dy);
                if (s.x >= 240 && s.x <= 790 && s.y >= 40 && s.y <= 490 &&
                    CGameMap::GetId(CGameMapBase::ScreenToWorld(s)) == id &&
                    player->GetSelectionAt(s.x, s.y) != SELECTION_OWN_UNIT &&
                    player->GetSelectionAt(s.x, s.y) != SELECTION_FOREIGN_UNIT)
                    return s;
            }
    ADD_FAILURE() << "no point of province " << id << " on the screen";
    return middle;
}

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

// The side-bar button that opens each window a lesson asks for.
const std::map<int, GXButtonID> kWindowButtons = {
    {STATE_DIPLOMACY, BUTTON_DIPLOMAT},       {STATE_TREASURY, BUTTON_SET_BUDGET},
    {STATE_COLONIST, BUTTON_COLONIST},        {STATE_COUNTRY, BUTTON_VP},
    {STATE_LAND_MILITARY, BUTTON_VIEW_LAND}, {STATE_NAVAL_MILITARY, BUTTON_VIEW_NAVAL},
};

struct Played {
    int chapter;
    // The command the chapter ends at: the tutorial's end, or a lesson that
    // asks for more than the harness does.
    int last;
};

class TutorialChapters : public ::testing::TestWithParam<Played> {};

TEST_P(TutorialChapters, EachLessonGoesOnWhenThePlayerHasDoneWhatItAsks)
{
    harness::GameOptions o;
    o.scenario = "Tutorial/Chapter" + std::to_string(GetParam().chapter);
    o.tag = "ENG";
    harness::GameHarness game(o);
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    CGXPlayer* player = game.Player();
    int acted = -1;       // the part the player last acted on
    int waited = 0;       // frames since
    constexpr int kPatience = 6000;
    for (int frame = 0; frame < 60000; ++frame) {
        if (gpGame && gpGame->m_bGameOver) {
            EXPECT_EQ(GetParam().last, kEndTutorial);
            return;
        }
        const SPart* part = t->CurrentPart();
        if (!part) {
            ASSERT_TRUE(game.Frames(1));
            continue;
        }
        if (part->token == GetParam().last && part->token != kEndTutorial)
            return;
        if (acted == t->tutorialPart) {
            ASSERT_LT(++waited, kPatience) << "step " << t->tutorialPart << " (command " << part->token
                                           << ") still waits after the player did what it asks";
            ASSERT_TRUE(game.Frames(1));
            continue;
        }
        // What the player does for the lesson, once. (The part ends with
        // the frames the player's acts run.)
        const int token = part->token, number = part->number1;
        switch (token) {
        case kShowMessage:
            if (!t->awaitedMessage) {
                ASSERT_TRUE(game.Frames(1));
                continue;
            }
            game.Type('\r');
            break;
        case kWaitForScroll:
            for (int n = 0; n < number; ++n)
                game.PressKey(kVkRight);
            break;
        case kIsProvinceSelected: {
            const CPoint at = ProvincePoint(player, number);
            game.Click(at.x, at.y);
            break;
        }
        case kArmySelected:
        case kFleetSelected:
            for (CGXUnit* u : player->m_units)
                if (u->isNaval() == (token == kFleetSelected) && u->sprite) {
                    // The one the lesson shows, on the screen.
                    const CPoint at = CGameMapBase::WorldToScreen(u->sprite->GetPosition());
                    if (at.x < 240 || at.x > 790 || at.y < 40 || at.y > 490)
                        continue;
                    game.Click(at.x, at.y);
                    break;
                }
            break;
        case kArmyIn:
        case kFleetIn: {
            const CPoint at = ProvincePoint(player, number);
            game.RightClick(at.x, at.y);
            break;
        }
        case kIsIW: {
            if (number == STATE_RELIGION) {
                auto* country = dynamic_cast<CCountryWindow*>(player->GetWindow(STATE_COUNTRY));
                ASSERT_NE(country, nullptr) << "the religion lesson comes without the country window";
                const CPoint at = Centre(*country->religionButton);
                game.Click(at.x, at.y);
                break;
            }
            const auto button = kWindowButtons.find(number);
            ASSERT_NE(button, kWindowButtons.end()) << "no button known for window " << number;
            const CPoint at = Centre(*player->buttonDB->buttons[button->second]);
            game.Click(at.x, at.y);
            break;
        }
        default:
            // The lessons that only look at the game, or do something
            // themselves, go on without the player.
            ASSERT_TRUE(game.Frames(1));
            continue;
        }
        acted = t->tutorialPart;
        waited = 0;
        ASSERT_TRUE(game.Frames(1));
    }
    FAIL() << "the chapter did not end; at step " << t->tutorialPart;
}

INSTANTIATE_TEST_SUITE_P(Chapters, TutorialChapters,
                         ::testing::Values(Played{1, kEndTutorial}, Played{4, kEndTutorial}, Played{5, kEndTutorial},
                                           Played{6, kCheckMilAlliance}, Played{7, kIsIW},
                                           Played{8, kColonization}, Played{9, kEndTutorial}),
                         [](const ::testing::TestParamInfo<Played>& info) {
                             return "Chapter" + std::to_string(info.param.chapter);
                         });

}  // namespace
