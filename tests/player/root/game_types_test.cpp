// The sample data's games of every type, chosen as a player chooses them: on
// the single-player page (in the game harness, before the hand-over), which
// lists the data folder's scenarios and saved games, takes the game type
// from the chosen scenario's header and starts it with the player's
// country. Each game opens with the start box of its type; a tutorial
// chapter opens with none and its clock runs at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSinglePlayer.h"
#include "interface/Button.h"
#include "interface/MessageBoxes.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "windows/GameBoxes.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

CFrontEndSinglePlayer* SinglePlayerPage() { return dynamic_cast<CFrontEndSinglePlayer*>(gFrontEnd.m_pCurrentPage); }

std::vector<std::string> Rows(CNewListBox* list)
{
    std::vector<std::string> rows;
    for (CNewListBoxEntry* row : *list)
        rows.emplace_back(row->GetString());
    return rows;
}

CFrontEndEntry* Row(CNewListBox* list, const std::string& text)
{
    for (CNewListBoxEntry* row : *list)
        if (text == row->GetString())
            return static_cast<CFrontEndEntry*>(row);
    return nullptr;
}

void ClickCentre(harness::GameHarness& game, CSprite* s)
{
    const CPoint at = s->GetPosition();
    game.Click(at.x + s->GetWidth() / 2, at.y + s->GetHeight() / 2);
}

// What the page shows once it is open and its first events are swallowed.
struct Listed {
    std::vector<std::string> scenarios, savedGames;
    std::vector<std::string> folders;  // the scenario rows' second texts
};
Listed gListed;

// Main menu: 's'; on the single-player page the scenario's row, the
// country's shield and the start button, each clicked where it is drawn.
::testing::AssertionResult ChooseOnTheSinglePlayerPage(harness::GameHarness& game, const std::string& row)
{
    // A new page swallows its first events (the frames' ticks among them).
    if (!game.Frames(8))
        return ::testing::AssertionFailure() << "the front end ended";
    // The menu's shortcut: a key's press and its release each arrive as a
    // key event, the second acting as the button's click.
    game.Type('s');
    if (!SinglePlayerPage())
        game.Type('s');
    if (!game.Frames(8))
        return ::testing::AssertionFailure() << "the front end ended";
    CFrontEndSinglePlayer* page = SinglePlayerPage();
    if (!page)
        return ::testing::AssertionFailure() << "'s' did not open the single-player page";
    gListed.scenarios = Rows(page->m_pLists[CFrontEndSinglePlayer::kScenarios]);
    gListed.savedGames = Rows(page->m_pLists[CFrontEndSinglePlayer::kSavedGames]);
    gListed.folders.clear();
    for (CNewListBoxEntry* r : *page->m_pLists[CFrontEndSinglePlayer::kScenarios])
        gListed.folders.emplace_back(static_cast<CFrontEndEntry*>(r)->GetSecondText());

    CFrontEndEntry* entry = Row(page->m_pLists[CFrontEndSinglePlayer::kScenarios], row);
    if (!entry)
        return ::testing::AssertionFailure() << "the scenario list has no row " << row;
    game.Click(entry->x + 4, entry->y + entry->GetHeight() / 2);
    if (!page->m_pScenario)
        return ::testing::AssertionFailure() << "a click on the row " << row << " chose no scenario";
    const int country = CCountryDB::TagToID(game.Options().tag.c_str());
    for (int i = 0; i < page->m_pScenario->GetCount(); ++i)
        if (page->m_pScenario->GetShield(i)->m_nCountry == country)
            ClickCentre(game, page->m_pScenario->GetShield(i));
    if (page->m_nChosenNation < 0)
        return ::testing::AssertionFailure() << "no shield of " << game.Options().tag << " was chosen";
    game.MoveMouse(10, 10);
    ClickCentre(game, page->m_pButtons[CFrontEndSinglePlayer::kStart]);
    if (gFrontEnd.m_bActive)
        return ::testing::AssertionFailure() << "the start button did not close the front end";
    return ::testing::AssertionSuccess();
}

CStartupBox* StartBox()
{
    CStartupBox* found = nullptr;
    for (CDrawable* w : MessageBoxWindows())
        if (auto* box = dynamic_cast<CStartupBox*>(w))
            found = box;
    return found;
}

// A part's lines joined by `between`, each without its trailing blanks.
std::string Joined(const CGameBoxFrame& box, int part, const char* between = " ")
{
    std::string out;
    for (std::string line : box.Part(part)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        out += (out.empty() ? "" : between) + line;
    }
    return out;
}

std::string AllParts(const CGameBoxFrame& box)
{
    std::string out;
    for (int p = 0; p < CGameBoxFrame::kParts; ++p)
        out += Joined(box, p, "|") + "#";
    return out;
}

struct TypeCase {
    const char* row;   // the scenario list's row
    int gameType;      // the header's, as the page hands it on
    const char* key;   // the start box's key
    const char* shows;  // lines only this type's box shows, joined by '|'
};

class SampleGames : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SampleGames, OpenWithTheStartBoxOfTheirType)
{
    const TypeCase& c = GetParam();
    harness::GameOptions o;
    o.scenario = std::string("scenarios/") + c.row;
    o.closeStartBox = false;
    o.onFrontEnd = [&](harness::GameHarness& game) { return ChooseOnTheSinglePlayerPage(game, c.row); };
    harness::GameHarness game(o);
    ASSERT_TRUE(game.Start());

    // The page lists every game of the folders once, by the name before
    // the extension, under the folder it was asked for.
    for (const char* name : {"discovery", "powers1492", "rivals1492", "ventures1492", "campaign1419",
                             "campaign1492", "campaign1700"})
        EXPECT_EQ(std::count(gListed.scenarios.begin(), gListed.scenarios.end(), name), 1) << name;
    EXPECT_EQ(std::count(gListed.savedGames.begin(), gListed.savedGames.end(), "spain1492"), 1);
    for (const std::string& folder : gListed.folders)
        EXPECT_EQ(folder, "scenarios");

    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    EXPECT_EQ(gGlobal.m_pScenarioInfo->m_nGameType, c.gameType);
    EXPECT_EQ(CGXGame::_nGameType, c.gameType);
    CStartupBox* box = StartBox();
    ASSERT_NE(box, nullptr) << "no start box";
    EXPECT_EQ(Joined(*box, 0), TextStrings.GetString((std::string(c.key) + "_HEADER").c_str()));
    EXPECT_EQ(Joined(*box, 1), TextStrings.GetString((std::string(c.key) + "_1").c_str()));
    EXPECT_NE(AllParts(*box).find(c.shows), std::string::npos) << AllParts(*box);
    EXPECT_EQ(gpGame->m_bWaitingForTimer, 1) << "the clock was started behind the start box";

    // Return starts the game.
    game.Type('\r');
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(StartBox(), nullptr);
    EXPECT_EQ(gpGame->m_bWaitingForTimer, 0);
    EXPECT_NE(gpTimer->IsRunning(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, SampleGames,
    ::testing::Values(
        // The day before the end date, as the box writes dates.
        TypeCase{"discovery", 0, "STANDARDGAME", "The campaign ends on|December 29, 1792. The"},
        TypeCase{"powers1492", 1, "VICTORYGAME", "The first nation to gather|500 victory points wins at"},
        TypeCase{"rivals1492", 2, "DEATHMATCH", "The first nation to gain 50 provinces wins."},
        // The great powers in slot order with their mission areas, from the
        // world's records and mission blocks (a name the texts do not know
        // is shown as written).
        TypeCase{"ventures1492", 3, "SCENARIOMISS",
                 "England : The coast of the kingdom|France : A name the texts do not know|Portugal : The trading "
                 "posts of the world|Spain : The western shore"}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.row); });

TEST(SampleTutorial, AChapterWithTheTutorialFlagOpensWithoutAStartBoxAndItsClockRuns)
{
    harness::GameOptions o;
    o.scenario = "Tutorial/Chapter1";
    o.tag = "ENG";
    o.closeStartBox = false;
    harness::GameHarness game(o);
    ASSERT_TRUE(game.Start());
    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    ASSERT_EQ(gGlobal.m_pScenarioInfo->m_bTutorial, 1);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(StartBox(), nullptr);
    // The start-game-timer event was posted at once (the tutorial's welcome
    // may still hold the clock).
    EXPECT_EQ(gpGame->m_bWaitingForTimer, 0);
}

}  // namespace
