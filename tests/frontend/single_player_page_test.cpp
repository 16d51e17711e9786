// The single-player set-up page, headless over the build's data folder with
// small games written into the user folder at test time: the page is fed a
// player's clicks on its lists, shields, panels and buttons.
#include "InterfaceFixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndPageBase.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSinglePlayer.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "interface/Slider.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

using uitest::InterfaceTest;

constexpr const char* kBackground = "GFX/Interface/frontend/bg_frontend.bmp";

// Three countries from 1500 to 1600; the nations' texts are their tags'.
const char* const kThree =
    "header = {\n"
    "    name = \"Three\"\n"
    "    startyear = 1500\n"
    "    endyear = 1600\n"
    "    selectable = { SPA POR ENG }\n"
    "    SPA = { countrydifficulty = 1 }\n"
    "    POR = { countrydifficulty = 2 }\n"
    "    ENG = { countrydifficulty = 3 }\n"
    "}\n";

// A saved game in which this machine's player ("Player") led Portugal and
// another Spain; its option file would leave the game's folders.
const char* const kMine =
    "header = {\n"
    "    name = \"Mine\"\n"
    "    startyear = 1500\n"
    "    endyear = 1600\n"
    "    saved = yes\n"
    "    optionfile = \"../outside.cfg\"\n"
    "    SPA = { playername = \"Spain : Somebody\" }\n"
    "    POR = { playername = \"Portugal : player\" }\n"
    "    ENG = { }\n"
    "}\n";

// A key a header does not have, in line 4.
const char* const kBroken =
    "header = {\n"
    "    name = \"Broken\"\n"
    "    startyear = 1500\n"
    "    bogus = { SPA }\n"
    "}\n";

// What the page told the session: the local slot's country, announcements.
struct Net {
    // -1 stands for no country yet; the hooks installed in SetUp write and read this value in
    // place of a real network session.
    int32_t country = -1;
    int sent = 0;
};
// At namespace scope so that the hooks, which are lambdas without captures, can reach it. SetUp
// resets it for each test.
Net gNet;

// Drives one page object by handing events straight to its Update and then reads the page's public
// members and the session's globals. SetUp lays down the files and known starting values before
// the page is built, and the click helpers turn a sprite or list row into mouse events at its
// position. Because the page writes to globals (the session's settings, the country table, the
// network hooks, the message boxes), TearDown has to put them back, or one test's choices would
// leak into the next.
class SinglePlayerTest : public InterfaceTest {
protected:
    // The page is built last, when the game files, the player's name, the hooks and the session
    // values are already in place.
    void SetUp() override
    {
        InterfaceTest::SetUp();
        InstallEventRouting();
        Write("Scenarios/three.gxg", kThree);
        Write("Scenarios/broken.gxg", kBroken);
        Write("Scenarios/Save Games/mine.gxg", kMine);
        gpSettings->SetPlayerName("Player");
        gNet = {};
        gFrontEndNetwork.LocalPlayerCountry = [] { return gNet.country; };
        gFrontEndNetwork.SetLocalPlayerCountry = [](int32_t c) { gNet.country = c; };
        gFrontEndNetwork.SendCountry = [] { ++gNet.sent; };
        // Known session values, so that a test can tell what the page changed: Start with the
        // scenario "three", for example, has to turn 1819 into 1600.
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        CGXGame::_nVictoryPoints = 500;
        CGXGame::_nDMProvinces = 50;
        page = new CFrontEndSinglePlayer(kBackground);
        // Uses up the updates in which the page does not yet take input, so that a test's first
        // click is not lost in them. Each of them must return 3, the result for staying on the
        // page.
        for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
            EXPECT_EQ(Tick(), 3) << "the input delay";
        Tick();  // the first event the page's controls see
    }
    // The page goes first, while the hooks and the scenario information are still there, and the
    // base fixture goes last.
    void TearDown() override
    {
        delete page;
        gEventScheduler.Erase();
        // A default-constructed table drops the three lambdas, so later code no longer writes to
        // gNet.
        gFrontEndNetwork = FrontEndNetwork();
        CloseAllMessageBoxWindows();
        // Choosing a game leaves its header in this global. The pointer is cleared after the
        // delete so that nothing later finds freed memory; with no header loaded it is null and
        // the delete does nothing.
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
        gpSettings->ClearParseOptions();
        ClearCountryControl();
        CFrontEndPageBase::Destroy();
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        InterfaceTest::TearDown();
    }

    // The path is relative to the user folder, and missing parent folders are created. Binary mode
    // keeps the line ends as written, and the temporary stream closes at the end of its statement,
    // so the file is complete when the page reads it.
    void Write(const std::string& path, const char* text)
    {
        const std::filesystem::path file = user / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    int Feed(int type, int key = 0, int x = 0, int y = 0)
    {
        return Send(type, key, x, y, [this](CGXEvent* e) { return page->Update(e); });
    }
    // Goes directly to Update without passing through Send, and returns the page's own result.
    int Tick()
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return page->Update(&tick);
    }
    // A full click is button down, button up and one timer tick. The result is that of the
    // button-up event, kept before the tick: 3 while the page stays, kFinished when the click
    // leaves it.
    int ClickAt(int x, int y)
    {
        Feed(_CGXEVT_MOUSELBDOWN_, 0, x, y);
        const int r = Feed(_CGXEVT_MOUSELBUP_, 0, x, y);
        Tick();
        return r;
    }
    // Aims at the middle of the sprite as it is placed now: at x 100 with a width of 40 the click
    // lands on x 120. The position is read at the call, so a panel has to be open before its
    // buttons are clicked.
    int ClickOn(CSprite* what)
    {
        const CPoint at = what->GetPosition();
        return ClickAt(at.x + what->GetWidth() / 2, at.y + what->GetHeight() / 2);
    }
    int ClickButton(int index) { return ClickOn(page->m_pButtons[index]); }

    // A click on the row of a game in one of the lists.
    int ChooseGame(int list, const char* name)
    {
        Tick();  // the lists lay their rows out
        // Rows are matched by their exact text, and the first match is clicked 4 pixels in from
        // its left edge at half its height.
        for (CNewListBoxEntry* entry : *page->m_pLists[list]) {
            auto* row = static_cast<CFrontEndEntry*>(entry);
            if (std::strcmp(row->GetString(), name) == 0)
                return ClickAt(row->x + 4, row->y + row->GetHeight() / 2);
        }
        // Records a failure without stopping the test; the 0 returned differs from the 3 that
        // callers compare with.
        ADD_FAILURE() << name << " is not listed";
        return 0;
    }
    // Without a chosen scenario there are no shields: that is recorded as a failure and 0 is
    // returned, so a null shield is never clicked.
    int ClickShield(int index)
    {
        CFEShieldButton* shield = page->m_pScenario ? page->m_pScenario->GetShield(index) : nullptr;
        EXPECT_NE(shield, nullptr);
        return shield ? ClickOn(shield) : 0;
    }
    bool Usable(int index) const { return page->m_pButtons[index]->disabled == 0; }

    // Collects the lines in list order, so that one comparison checks both their texts and their
    // sequence.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        for (CNewListBoxEntry* entry : *page->m_pLog)
            lines.push_back(static_cast<CNewListBoxString*>(entry)->full);
        return lines;
    }

    // The option row with id `id` opened and its choice clicked.
    void ChooseOption(int id, int choice)
    {
        Tick();
        COptionEntry* row = page->m_pOptions->Row(id);
        // Inside a helper a failed ASSERT leaves only the helper, which is enough to keep the null
        // row from being used; the calling test goes on.
        ASSERT_NE(row, nullptr);
        // The first click opens the row. Only then does the next line look up where the choice's
        // button is.
        ClickAt(row->x + 4, row->y + row->GetHeight() / 2);
        ClickOn(row->m_pChoiceButtons[choice]);
    }

    // Owned by the fixture: created in SetUp and deleted in TearDown.
    CFrontEndSinglePlayer* page = nullptr;
};

// Walks through the states in order: nothing chosen, a scenario without a country, a country, and
// the country taken back. The buttons are checked at each stage.
TEST_F(SinglePlayerTest, StartVictoryAndInformationWaitForACountryAndAClickOnItsShield)
{
    EXPECT_EQ(page->GetThis(), 2);
    EXPECT_EQ(page->GetNext(), 14);
    EXPECT_FALSE(Usable(CFrontEndSinglePlayer::kStart));
    EXPECT_FALSE(Usable(CFrontEndSinglePlayer::kVictory));
    EXPECT_FALSE(Usable(CFrontEndSinglePlayer::kInfo));
    EXPECT_TRUE(Usable(CFrontEndSinglePlayer::kOptions));
    EXPECT_TRUE(Usable(CFrontEndSinglePlayer::kBack));

    ASSERT_EQ(ChooseGame(CFrontEndSinglePlayer::kScenarios, "three"), 3);
    ASSERT_NE(page->m_pScenario, nullptr);
    EXPECT_STREQ(page->GetScenario(), "scenarios/three");
    EXPECT_EQ(page->m_pScenario->GetCount(), 3);
    EXPECT_EQ(page->m_nChosenNation, -1);
    EXPECT_FALSE(Usable(CFrontEndSinglePlayer::kStart)) << "a scenario without a country cannot start";
    // The panel's end year comes from the header's endyear, not from the 1819 that the session
    // holds.
    EXPECT_EQ(page->m_Values[CFrontEndSinglePlayer::kEndYear], 1600);

    // Shields stand in the order of the header's selectable list: 0 is SPA, 1 is POR and 2 is ENG.
    ClickShield(1);
    EXPECT_EQ(page->m_nChosenNation, 1);
    ASSERT_NE(page->m_pInfo, nullptr);
    EXPECT_EQ(page->m_pInfo->Country(), CCountryDB::TagToID("POR"));
    Tick();
    EXPECT_TRUE(Usable(CFrontEndSinglePlayer::kStart));
    EXPECT_TRUE(Usable(CFrontEndSinglePlayer::kVictory));
    EXPECT_TRUE(page->m_pButtons[CFrontEndSinglePlayer::kInfo]->isDown()) << "information is showing";

    // The chosen shield clicked again: no country, no information.
    ClickShield(1);
    EXPECT_EQ(page->m_nChosenNation, -1);
    EXPECT_EQ(page->m_pInfo, nullptr);
    Tick();
    EXPECT_FALSE(Usable(CFrontEndSinglePlayer::kStart));
}

TEST_F(SinglePlayerTest, StartMarksTheChosenCountryAsThisMachinesAndHandsTheScenarioOver)
{
    // A leftover entry from an earlier game. Start has to clear it as well as set ENG, so the
    // index must not be ENG's own.
    gCountryControl[7] = 2;
    ChooseGame(CFrontEndSinglePlayer::kScenarios, "three");
    ClickShield(2);
    EXPECT_EQ(ClickButton(CFrontEndSinglePlayer::kStart), CFrontEndPageBase::kFinished);
    const int eng = CCountryDB::TagToID("ENG");
    EXPECT_EQ(gCountryControl[eng], 1);
    EXPECT_EQ(gCountryControl[7], 0) << "the table was cleared first";
    EXPECT_EQ(page->m_bForward, 1);
    // The country reaches the session through SetLocalPlayerCountry, and SendCountry announces it
    // exactly once.
    EXPECT_EQ(gNet.country, eng);
    EXPECT_EQ(gNet.sent, 1);
    EXPECT_STREQ(page->GetScenario(), "scenarios/three");
}

// The victory panel shows a chosen scenario's end year and the standard
// numbers; a game started without opening it ends as it shows, not in the
// year an earlier scenario or the session's default (1819) left behind.
TEST_F(SinglePlayerTest, AGameStartedUntouchedEndsInTheYearThePanelShows)
{
    // Values that differ from the standard ones, so that the 500 and 50 found after Start can only
    // have been written by the page.
    CGXGame::_nVictoryPoints = 700;
    CGXGame::_nDMProvinces = 90;
    ChooseGame(CFrontEndSinglePlayer::kScenarios, "three");
    ClickShield(2);
    EXPECT_EQ(page->m_Values[CFrontEndSinglePlayer::kEndYear], 1600);
    EXPECT_EQ(ClickButton(CFrontEndSinglePlayer::kStart), CFrontEndPageBase::kFinished);
    EXPECT_EQ(CGXGame::_nGameType, 0);
    EXPECT_EQ(CGXGame::_nEndYear, 1600);
    EXPECT_EQ(CGXGame::_nVictoryPoints, 500);
    EXPECT_EQ(CGXGame::_nDMProvinces, 50);
}

TEST_F(SinglePlayerTest, BackLeavesThePageBackwards)
{
    EXPECT_EQ(ClickButton(CFrontEndSinglePlayer::kBack), CFrontEndPageBase::kFinished);
    // Back and Start both end with kFinished; this flag is what tells the two directions apart, 0
    // here and 1 after Start.
    EXPECT_EQ(page->m_bForward, 0);
}

TEST_F(SinglePlayerTest, ABrokenHeaderShowsItsBoxAndLeavesThePageUsableWithNothingChosen)
{
    // Counted before the click, so that the test asks for exactly one new box whatever was open
    // already.
    const int boxes = MessageBoxWindows().GetSize();
    ASSERT_EQ(ChooseGame(CFrontEndSinglePlayer::kScenarios, "broken"), 3);
    EXPECT_EQ(MessageBoxWindows().GetSize(), boxes + 1);
    EXPECT_EQ(page->m_pScenario, nullptr);
    EXPECT_STREQ(page->GetScenario(), "");
    EXPECT_EQ(page->m_pChosenRow, nullptr);
    EXPECT_EQ(gGlobal.m_pScenarioInfo, nullptr) << "the half-read header is dropped";
    // Drawing has to work with no scenario, no chosen row and no header loaded.
    page->Draw(0);

    // Another scenario can be chosen and played.
    ASSERT_EQ(ChooseGame(CFrontEndSinglePlayer::kScenarios, "three"), 3);
    ASSERT_NE(page->m_pScenario, nullptr);
    ClickShield(0);
    EXPECT_EQ(ClickButton(CFrontEndSinglePlayer::kStart), CFrontEndPageBase::kFinished);
}

TEST_F(SinglePlayerTest, ASavedGameOfThisPlayerOpensWithItsCountryChosenAndTheOthersGreyed)
{
    const int32_t words = gpSettings->GetWord(CSettings::kWordDifficulty);
    ASSERT_EQ(ChooseGame(CFrontEndSinglePlayer::kSavedGames, "mine"), 3);
    ASSERT_NE(page->m_pScenario, nullptr);
    EXPECT_STREQ(page->GetScenario(), "Scenarios/save games/mine");
    // The header has no selectable list, so the shields follow its country blocks, SPA, POR, ENG.
    // "Portugal : player" matches the name "Player" regardless of case, which gives index 1.
    EXPECT_EQ(page->m_nChosenNation, 1);
    ASSERT_NE(page->m_pInfo, nullptr) << "the information of the chosen country shows";
    EXPECT_EQ(page->m_pInfo->Country(), CCountryDB::TagToID("POR"));
    EXPECT_EQ(page->m_pScenario->GetShield(0)->m_bGreyed, 1);
    EXPECT_EQ(page->m_pScenario->GetShield(1)->m_bGreyed, 0);
    EXPECT_EQ(page->m_pScenario->GetShield(2)->m_bGreyed, 1);
    // Each country with a playername adds its text to the log. ENG has an empty block and adds no
    // line.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Spain : Somebody", "Portugal : player"}));
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordDifficulty), words) << "the option file outside is not read";

    // A greyed shield cannot be chosen.
    page->Draw(0);
    ClickShield(0);
    EXPECT_EQ(page->m_nChosenNation, 1);
    Tick();
    EXPECT_TRUE(Usable(CFrontEndSinglePlayer::kStart));
}

TEST_F(SinglePlayerTest, OnlyACountryColonBlankPlayerTextOfThisPlayerChoosesACountry)
{
    ChooseGame(CFrontEndSinglePlayer::kScenarios, "three");
    // The text must be a country's name, then a colon with a blank on each side, then this
    // player's name, with case ignored in both names. "spain : PLAYER" therefore chooses shield 0,
    // while "Spain:Player" lacks the blanks and chooses none.
    const struct {
        const char* text;
        int chosen;
    } cases[] = {
        {"Spain : Player", 0},  {"spain : PLAYER", 0}, {"Spain : Other", -1}, {"Spain:Player", -1},
        {": Player", -1},       {" : Player", -1},     {"Spain :", -1},       {"Nowhere : Player", -1},
        {"", -1},               {":", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for every text, or the 0 from "spain : PLAYER" would still stand when "Spain :
        // Other" is tried.
        page->m_nChosenNation = -1;
        page->IsThisTheRightGuy(c.text);
        EXPECT_EQ(page->m_nChosenNation, c.chosen);
    }
}

TEST_F(SinglePlayerTest, ChangedOptionsAndVictoryConditionsAreLoggedInTheirOrder)
{
    // Fixed starting values that differ from what is chosen below, since only a change is logged:
    // difficulty goes from 2 to 0, fog of war from 1 to 0 and AI aggression from 1 to 4.
    gpSettings->SetWord(CSettings::kWordDifficulty, 2);
    gpSettings->SetWord(CSettings::kWordFogOfWar, 1);
    gpSettings->SetWord(CSettings::kWordAiAggressive, 1);
    gpSettings->SetWord(CSettings::kWordBaseVp, 0);
    gpSettings->SetWord(CSettings::kWordMissions, 0);
    ChooseGame(CFrontEndSinglePlayer::kScenarios, "three");
    ClickShield(0);

    // Back logs nothing.
    ClickButton(CFrontEndSinglePlayer::kOptions);
    ASSERT_EQ(page->m_bOptionsOpen, 1);
    ChooseOption(CFrontendOptions::kDifficulty, 0);
    // Leaving by Back discards the difficulty just picked, so picking the same one again below
    // still counts as a change.
    ClickOn(page->m_pButtons[CFrontEndSinglePlayer::kOptionsBack]);
    EXPECT_EQ(page->m_bOptionsOpen, 0);
    EXPECT_TRUE(Log().empty());

    // Accept logs each change, AI first, then difficulty, then fog of war.
    ClickButton(CFrontEndSinglePlayer::kOptions);
    // Picked in the reverse of the expected log order, which shows that the page's order decides
    // and not the player's.
    ChooseOption(CFrontendOptions::kFogOfWar, 0);
    ChooseOption(CFrontendOptions::kDifficulty, 0);
    ChooseOption(CFrontendOptions::kAiAggression, 4);
    ClickOn(page->m_pButtons[CFrontEndSinglePlayer::kAccept]);
    EXPECT_EQ(page->m_bOptionsOpen, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"AI aggression is now Warlike.",
                                               "Difficulty is now Very hard.", "Fog of war is now Off."}));

    // Supremacy with neither points nor missions counted: base victory
    // points first, then the victory line.
    ClickButton(CFrontEndSinglePlayer::kVictory);
    ASSERT_EQ(page->m_bVictoryOpen, 1);
    // The second radio button is supremacy. The list is walked with a counter to reach it.
    CGXBtn* supremacy = nullptr;
    int i = 0;
    for (CDrawable* d : *page->m_pVictory->m_pRadio->buttons)
        if (i++ == 1)
            supremacy = static_cast<CGXBtn*>(d);
    ClickOn(supremacy);
    ClickOn(page->m_pButtons[CFrontEndSinglePlayer::kAccept]);
    EXPECT_EQ(page->m_bVictoryOpen, 0);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3], "Base victory points is now On.");
    EXPECT_EQ(log[4], "Victory: supremacy at 500 victory points.");
    EXPECT_EQ(CGXGame::_nGameType, 1);
    // The player never touched this option: accepting supremacy with base points and missions both
    // at 0 switched it on.
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordBaseVp), 1);
}

TEST_F(SinglePlayerTest, CancellingTheVictoryPanelRestoresTheValuesAndAcceptingNoChangeLogsNothing)
{
    ChooseGame(CFrontEndSinglePlayer::kScenarios, "three");
    ClickShield(0);
    // A marker year that no panel shows; if it is still there at the end, neither Cancel nor an
    // unchanged Accept wrote to the session.
    CGXGame::_nEndYear = 1234;

    ClickButton(CFrontEndSinglePlayer::kVictory);
    // The numbers go straight into the edit boxes, without key events.
    page->m_pEdits[CFEVictory::kDeathmatch]->StoreString("5");
    page->m_pEdits[CFEVictory::kStandard]->StoreString("1550");
    // Another type checks the others' numbers into the values...
    CGXBtn* deathmatch = nullptr;
    int i = 0;
    for (CDrawable* d : *page->m_pVictory->m_pRadio->buttons)
        if (i++ == 2)
            deathmatch = static_cast<CGXBtn*>(d);
    // Switching to the third type is what moves the typed 1550 into the page's values, so Cancel
    // has something to undo.
    ClickOn(deathmatch);
    EXPECT_EQ(page->m_Values[CFrontEndSinglePlayer::kEndYear], 1550);
    // ... which cancel puts back.
    ClickOn(page->m_pButtons[CFrontEndSinglePlayer::kCancel]);
    EXPECT_EQ(page->m_bVictoryOpen, 0);
    EXPECT_EQ(page->m_Values[CFrontEndSinglePlayer::kEndYear], 1600);
    EXPECT_EQ(page->m_Values[CFrontEndSinglePlayer::kProvinces], 50);
    EXPECT_EQ(page->m_Values[CFrontEndSinglePlayer::kGameType], 0);
    EXPECT_TRUE(page->m_pButtons[CFrontEndSinglePlayer::kVictory]->isUp());

    // Opened and accepted with nothing edited: the values equal those at opening, so no line is
    // logged.
    ClickButton(CFrontEndSinglePlayer::kVictory);
    ClickOn(page->m_pButtons[CFrontEndSinglePlayer::kAccept]);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(CGXGame::_nEndYear, 1234) << "the session's settings are untouched";
}

TEST_F(SinglePlayerTest, AnOptionLineWhoseJoinedFormatDoesNotAskForTwoTextsShowsItsKey)
{
    // The two texts are joined into one format that must ask for exactly two strings. "%s is now "
    // with "%s." passes and gives "Base is now On."; a %d, a third %s or a %n makes the page show
    // the key instead of formatting.
    const struct {
        const char* first;
        const char* second;
        const char* line;
    } cases[] = {
        {"%s is now ", "%s.", "Base is now On."},
        {"%d is now ", "%s.", "FECLI_HOSTSET1"},
        {"%s is now ", "%s %s.", "FECLI_HOSTSET1"},
        {"%s is now ", "%n.", "FECLI_HOSTSET1"},
    };
    const std::filesystem::path table = user / "Config" / "texts_of_this_test.csv";
    std::filesystem::create_directories(table.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + c.second);
        // The table is rewritten for each case with only the four keys the line needs, and it is
        // closed before InitFrom loads it.
        std::ofstream(table, std::ios::binary) << "FECLI_HOSTSET1;" << c.first << ";;;;;;;;;;\r\n"
                                               << "FECLI_HOSTSET2;" << c.second << ";;;;;;;;;;\r\n"
                                               << "FEOPT_BASEVP;Base;;;;;;;;;;\r\nFEOPT_ON;On;;;;;;;;;;\r\n#EOF\r\n";
        ASSERT_EQ(TextStrings.InitFrom("Config/texts_of_this_test.csv", GXLANGUAGE_0), 1);
        // Empties the log so that the comparison below sees only this round's line.
        for (CNewListBoxEntry* line : *page->m_pLog)
            delete line;
        page->m_pLog->RemoveAll();
        page->m_pLog->ResetPos();
        page->UpdateSettings(1, 0, _OnOffText, kOnOffChoices, "FEOPT_BASEVP");
        EXPECT_EQ(Log(), std::vector<std::string>{c.line});
    }
    // The text table is global, so the regular texts are loaded again for whatever runs next.
    TextStrings.Init(GXLANGUAGE_0);
}

}  // namespace
