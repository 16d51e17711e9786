// The interface and end-of-year-report sections of saved games.
#include "../session/game/GameFixture.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "program/GameSections.h"

using sessiontest::GameFixture;
using sessiontest::WriteFile;

namespace {

class SectionsTest : public GameFixture {
protected:
    SectionsTest()
    {
        new CGXGame(sessiontest::kScenario, 5);
        gEventScheduler.Erase();
    }
    // Reads "interface = { body }" (or eyr) through the parser's top level.
    void ReadTop(const std::string& text)
    {
        static int n = 0;
        std::string name = "section" + std::to_string(n++) + ".gxg";
        WriteFile(UserPath(name), text);
        CGXParser parser(name.c_str(), "r");
        parser.Parse();
    }
};

TEST_F(SectionsTest, MerchantYesSticksAndOtherValuesAreIllegal)
{
    ReadTop("interface = { merchant = yes merchant = no }");
    EXPECT_EQ(gpPlayer->merchantToggle, 1);
    EXPECT_THROW(ReadTop("interface = { merchant = 3 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("Illegal Argument"), std::string::npos);
    EXPECT_THROW(ReadTop("interface = { colours = 3 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("unknown interface data"), std::string::npos);
}

TEST_F(SectionsTest, SliderListsDisableTheGivenKnobsOnly)
{
    gpPlayer->religionSliders[0].knob->Down();
    gpPlayer->religionSliders[1].knob->Down();
    ReadTop("interface = { religion = { 0 1 0 } treasury = { 1 1 1 1 1 1 1 1 } }");
    EXPECT_EQ(gpPlayer->religionSliders[0].knob->disabled, 0);
    EXPECT_EQ(gpPlayer->religionSliders[0].knob->state, 1);
    EXPECT_EQ(gpPlayer->religionSliders[1].knob->disabled, 1);
    EXPECT_EQ(gpPlayer->religionSliders[1].knob->state, 0);  // released first
    EXPECT_EQ(gpPlayer->religionSliders[2].knob->disabled, 0);
    for (const CSlider& s : gpPlayer->treasurySliders)
        EXPECT_EQ(s.knob->disabled, 1);
}

TEST_F(SectionsTest, GroupsKeepOnlyIdsOfLivingObjects)
{
    CGXDynamicObject unit;
    unit.Create(DynamicID(4713, 5));
    ReadTop("interface = { group3 = { id = { type = 4713 id = 5 } id = { type = 4713 id = 6 } } }");
    EXPECT_EQ(gpPlayer->groups[2].GetSize(), 1);
    EXPECT_TRUE(gpPlayer->groups[2].Contains(CGXID(4713, 5)));
    EXPECT_EQ(gpPlayer->groups[0].GetSize(), 0);
    EXPECT_THROW(ReadTop("interface = { group1 = { unit = 4 } }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("not id field in unitlist"), std::string::npos);
}

TEST_F(SectionsTest, MapViewAndMouseAreRestored)
{
    ReadTop("interface = { mouse = { x = 12 } map = { x = 300 y = 400 } mapmode = 2 zoom = 1 }");
    EXPECT_EQ(CInput::GetMousePosition()->x, 12);
    EXPECT_EQ(CGameMapBase::nFocusX, 300);
    EXPECT_EQ(CGameMapBase::nFocusY, 400);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 2);
    EXPECT_EQ(CGameMapBase::nZoomLevel, 1);
}

TEST_F(SectionsTest, TutorialPartIsWrittenOnlyInATutorial)
{
    gpPlayer->tutorialPart = 4;
    CLSList* list = GetInterface();
    list->AddRef();
    bool tutorial = false;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next())
        tutorial = tutorial || (*it)->GetTag() == TOK_TUTORIAL;
    EXPECT_FALSE(tutorial);
    CLScript::Release(list);

    gGlobal.m_pScenarioInfo->m_bTutorial = 1;
    list = GetInterface();
    list->AddRef();
    tutorial = false;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next()) {
        if ((*it)->GetTag() == TOK_TUTORIAL) {
            tutorial = true;
            EXPECT_EQ((*it)->GetValue()->GetInteger(), 4);
        }
    }
    EXPECT_TRUE(tutorial);
    CLScript::Release(list);
    ReadTop("interface = { tutorial = 7 }");
    EXPECT_EQ(gpPlayer->tutorialPart, 7);
}

TEST_F(SectionsTest, ReportSectionBuildsThePagesAndFillsOnlyThoseNamed)
{
    ReadTop("eyr = { vp = { } }");
    EXPECT_EQ(gpPlayer->built, 1);
    EXPECT_EQ(gpPlayer->GetPage(0)->filled, 1);
    EXPECT_EQ(gpPlayer->GetPage(3)->filled, 0);
    ReadTop("eyr = { }");
    EXPECT_EQ(gpPlayer->GetPage(0)->filled, 0);
    EXPECT_THROW(ReadTop("eyr = { foo = 1 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("unknown EYR page"), std::string::npos);
}

TEST_F(SectionsTest, WithoutALocalPlayerBothSectionsAreReadToTheirEndAndDropped)
{
    struct NoPlayer {
        CGXPlayer* kept = gpPlayer;
        NoPlayer() { gpPlayer = nullptr; }
        ~NoPlayer() { gpPlayer = kept; }
    } noPlayer;
    EXPECT_NO_THROW(ReadTop("interface = { merchant = yes group1 = { id = { type = 4713 id = 5 } } religion = { 0 1 } }\n"
                            "eyr = { vp = { a = { b = 1 } c = { } } history = { } }\n"));
    // Reading resumes right after each section: the stray object after them
    // is the one refused.
    EXPECT_THROW(ReadTop("interface = { map = { x = 1 } }\neyr = { monarch = { } }\nmerchant = 3\n"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("'merchant = 3'"), std::string::npos)
        << GetFatalErrorText();
}

TEST_F(SectionsTest, MultiplayerSavesHaveNoInterfaceSection)
{
    gGameHooks.NetworkExists = [] { return true; };
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionPlayerCount = [] { return 2; };
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/mp.gxg"), 1);
    std::string text = sessiontest::ReadFile(UserPath("Scenarios/Save Games/mp.gxg"));
    EXPECT_EQ(text.find("interface = "), std::string::npos);
    EXPECT_NE(text.find("sleepevent = { } "), std::string::npos);
    gGameHooks = CGXGameHooks();
}

}  // namespace
