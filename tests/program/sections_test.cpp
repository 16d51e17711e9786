// The interface and end-of-year-report sections of saved games.
#include "../session/game/GameFixture.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "program/GameSections.h"
#include "report/ReportPages.h"

using sessiontest::GameFixture;
using sessiontest::WriteFile;

namespace {

// Fixture for the two saved-game sections that belong to the local player: the interface state and
// the end-of-year report. A test hands a section's text to ReadTop and then looks at gpPlayer, the
// map's statics or the fatal error text. A fatal error leaves ReadTop as a CFatalError, so its
// text is checked right after the throw, before another read can fail.
class SectionsTest : public GameFixture {
protected:
    SectionsTest()
    {
        // The pointer is not kept here; the game is reached through gpGame afterwards, as the save
        // test below does.
        new CGXGame(sessiontest::kScenario, 5);
        gEventScheduler.Erase();
    }
    // Reads "interface = { body }" (or eyr) through the parser's top level.
    void ReadTop(const std::string& text)
    {
        // The counter is shared by all tests of the process, so two reads never write to the same
        // file: the first gives section0.gxg, the next section1.gxg.
        static int n = 0;
        std::string name = "section" + std::to_string(n++) + ".gxg";
        WriteFile(UserPath(name), text);
        // The file is written under the user folder but opened by its bare name, so the read
        // depends on the parser looking in that folder.
        CGXParser parser(name.c_str(), "r");
        parser.Parse();
    }
};

TEST_F(SectionsTest, MerchantYesSticksAndOtherValuesAreIllegal)
{
    // The second value does not undo the first: after yes the toggle is 1, and the no that follows
    // leaves it at 1.
    ReadTop("interface = { merchant = yes merchant = no }");
    EXPECT_EQ(gpPlayer->merchantToggle, 1);
    EXPECT_THROW(ReadTop("interface = { merchant = 3 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("Illegal Argument"), std::string::npos);
    EXPECT_THROW(ReadTop("interface = { colours = 3 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("unknown interface data"), std::string::npos);
}

TEST_F(SectionsTest, SliderListsDisableTheGivenKnobsOnly)
{
    // Both knobs are pressed before the read, so that the test can tell a knob left alone (state
    // stays 1) from one that is disabled (state falls to 0).
    gpPlayer->religionSliders[0].knob->Down();
    gpPlayer->religionSliders[1].knob->Down();
    // The numbers go to the sliders by position, and 1 means disabled: 0 1 0 disables the middle
    // religion knob and leaves its neighbours enabled.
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
    // Create makes the id 4713/5 known as a living object. No object is made for 4713/6, so that
    // entry is dropped without an error and the group ends with one member.
    CGXDynamicObject unit;
    unit.Create(DynamicID(4713, 5));
    ReadTop("interface = { group3 = { id = { type = 4713 id = 5 } id = { type = 4713 id = 6 } } }");
    // The keys count from 1 and the array from 0, so group3 fills groups[2].
    EXPECT_EQ(gpPlayer->groups[2].GetSize(), 1);
    EXPECT_TRUE(gpPlayer->groups[2].Contains(CGXID(4713, 5)));
    EXPECT_EQ(gpPlayer->groups[0].GetSize(), 0);
    // A dead id is passed over, but a key other than id inside a group is fatal.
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

// A zoom beyond the map's three levels once read past the map trees and
// shifted by any count; a focus near 2^31 overflowed the view's arithmetic.
TEST_F(SectionsTest, DamagedViewValuesAreRefusedWithTheirFileAndLine)
{
    // The position rows sit on the first values outside the world: x = 18944 and y = 7296 are
    // refused, and so is y = -1. For the zoom, 3 is the first level too many, and a word in place
    // of a number is refused with the same message.
    const struct {
        const char* body;
        const char* says;
    } rows[] = {
        {"zoom = 3", "interface zoom out of range"},
        {"zoom = 4", "interface zoom out of range"},
        {"zoom = 31", "interface zoom out of range"},
        {"zoom = -1", "interface zoom out of range"},
        {"zoom = -2147483648", "interface zoom out of range"},
        {"zoom = yes", "interface zoom out of range"},
        {"map = { x = 2147483647 y = 10 }", "interface map position outside the world"},
        {"map = { x = -2147483648 y = 10 }", "interface map position outside the world"},
        {"map = { x = 18944 y = 10 }", "interface map position outside the world"},
        {"map = { x = 10 y = 7296 }", "interface map position outside the world"},
        {"map = { x = 10 y = -1 }", "interface map position outside the world"},
    };
    for (const auto& row : rows) {
        EXPECT_THROW(ReadTop(std::string("interface = {\n") + row.body + " }"), CFatalError) << row.body;
        const std::string text = GetFatalErrorText();
        EXPECT_NE(text.find(row.says), std::string::npos) << row.body << ": " << text;
        EXPECT_NE(text.find("Line = 2 file = "), std::string::npos) << row.body << ": " << text;
    }
    // The last accepted values: one less than the refused 18944 and 7296, with zoom 2 as the
    // highest level.
    ReadTop("interface = { map = { x = 18943 y = 7295 } zoom = 2 }");
    EXPECT_EQ(CGameMapBase::nZoomLevel, 2);
    EXPECT_EQ(CGameMapBase::nFocusX, 18943);
}

TEST_F(SectionsTest, TutorialPartIsWrittenOnlyInATutorial)
{
    // A part number alone must not bring the entry into the save; the scenario's tutorial flag
    // decides that, and it is set further down.
    gpPlayer->tutorialPart = 4;
    CLSList* list = GetInterface();
    // The test holds its own reference while it walks the list and gives it back with Release.
    // That has to happen before the pointer is reused for the second list.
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
    ReadTop("eyr = { vp = { } history = { name = \"one\" } }");
    // Nothing but the read has built the pages, so this shows that the section itself sets up the
    // report.
    EXPECT_TRUE(gpPlayer->IsInitialised());
    ASSERT_NE(gpPlayer->GetPage(0), nullptr);
    ASSERT_EQ(gpPlayer->GetHistoryPage()->GetLines().size(), 1u);
    // A second section makes the pages anew.
    ReadTop("eyr = { }");
    EXPECT_TRUE(gpPlayer->GetHistoryPage()->GetLines().empty());
    EXPECT_THROW(ReadTop("eyr = { foo = 1 }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("unknown EYR page"), std::string::npos);
    // A graph's lines are named by country tags.
    EXPECT_THROW(ReadTop("eyr = { wealth = { line = { } } }"), CFatalError);
    EXPECT_NE(std::string(GetFatalErrorText()).find("unknown country tag"), std::string::npos);
}

// The pages' blocks as a saved game holds them: values clamped as they are
// recorded, a country without a line read past, the former monarchs with
// whatever fields they have.
TEST_F(SectionsTest, TheReportPagesReadTheirBlocks)
{
    // The comma after 1.5 separates nothing more than a space would. ENG's 2000000 exceeds the
    // limit and is stored as 1000000, which is then also the line's maximum.
    ReadTop("eyr = { wealth = { ENG = { 1.5, 2.25 2000000 } TUR = { 4 5 } }\n"
            "        income = { INCOMETAX = { 7 } incomegold = { 8 9 } }\n"
            "        monarch = { monarch = { name = \"Henry\" ADM = 7 vp = 12.5\n"
            "                                startdate = { year = 1492 month = march day = 3 } }\n"
            "                    monarch = { } } }");
    // Pages are fetched by number: 4 is wealth, 10 income, 3 the monarchs. The cast gives null for
    // a page of another type, so a changed page order stops the test here.
    auto* wealth = dynamic_cast<CGXGraph*>(gpPlayer->GetPage(4));
    ASSERT_NE(wealth, nullptr);
    CGXLine* eng = wealth->FindLine("ENG");
    ASSERT_NE(eng, nullptr);
    EXPECT_EQ(eng->GetValues(), (std::vector<float>{1.5f, 2.25f, 1000000.0f}));
    EXPECT_EQ(eng->GetMaximum(), 1000000.0f);
    EXPECT_EQ(wealth->FindLine("TUR"), nullptr);  // read and dropped
    auto* income = dynamic_cast<CGXGraph*>(gpPlayer->GetPage(10));
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->FindLine("INCOMETAX")->GetValues(), std::vector<float>{7.0f});
    // Line names are matched without regard to case: the file says incomegold, the line is called
    // INCOMEGOLD.
    EXPECT_EQ(income->FindLine("INCOMEGOLD")->GetValues(), (std::vector<float>{8.0f, 9.0f}));
    auto* monarchs = dynamic_cast<CGXEYRMonarchListingTable*>(gpPlayer->GetPage(3));
    ASSERT_NE(monarchs, nullptr);
    // An empty record still counts as a monarch, and the list keeps the order of the file: Henry
    // first, then the one without a name.
    ASSERT_EQ(monarchs->GetMonarchs().size(), 2u);
    const COldMonarch& henry = *monarchs->GetMonarchs()[0];
    EXPECT_STREQ(henry.name, "Henry");
    EXPECT_EQ(henry.ADM, 7);
    EXPECT_EQ(henry.DIP, 0);  // missing fields are 0
    EXPECT_EQ(henry.vp, 12.5f);
    EXPECT_EQ(henry.startdate.year, 1492);
    EXPECT_EQ(henry.deathdate.year, 0);
    EXPECT_STREQ(monarchs->GetMonarchs()[1]->name, "");
}

// The graphs are saved in the layout every earlier save has, byte for byte.
TEST_F(SectionsTest, TheReportGraphsAreWrittenInTheSavedLayout)
{
    // The values cover both limits and the rounding: 2000000 becomes 1000000, -4 becomes 0, and
    // with three decimals 0.0005 is written as 0.001 and 0.0015 as 0.002. TUR has no line, so it
    // is missing from the written text.
    ReadTop("eyr = { wealth = { ENG = { 1.5, 2.25 2000000 -4 } TUR = { 4 5 } FRA = { 0.0005 0.0015 1000 } }\n"
            "        income = { INCOMETAX = { 7 } incomegold = { 8 9 } } }");
    {
        // The writer lives in a block of its own so that it is destroyed, and its file finished,
        // before the text is read back.
        CGXParser writer("written.gxg", "w");
        CLSymbol top(TOK_EYR, GetEYR());
        ASSERT_EQ(top.Write(writer, 0), 0);
    }
    const std::string text = sessiontest::ReadFile(UserPath("written.gxg"));
    EXPECT_NE(text.find("wealth = { ENG = { 1.500 2.250 1000000.000 0.000 } FRA = { 0.001 0.002 1000.000 } } "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("income = { INCOMETAX = { 7.000 } INCOMEGOLD = { 8.000 9.000 } } "), std::string::npos) << text;
}

TEST_F(SectionsTest, DamagedReportBlocksAreRefusedWithTheirFault)
{
    // Two of the texts break off with their braces open, so the parser meets the end of the file
    // inside a line or a record; that must be reported as an error like any wrong key.
    struct Case {
        const char* why;
        std::string text;
        const char* message;
    } const cases[] = {
        {"a tag of no country", "eyr = { navy = { QQQ = { 1 } } }", "unknown country tag"},
        {"a name of no income type", "eyr = { income = { INCOMEFOO = { 1 } } }", "Unknown line type"},
        {"an expense graph reads expense types only", "eyr = { expense = { INCOMETAX = { 1 } } }", "Unknown line type"},
        {"a word inside a line", "eyr = { army = { ENG = { 1 two 3 } } }", "a line holds only numbers"},
        {"the file ends inside a line", "eyr = { army = { ENG = { 1 2", "a line holds only numbers"},
        {"another key among the monarchs", "eyr = { monarch = { king = { } } }", "EYRMonarchList : Unexpected field"},
        {"another key in a record", "eyr = { monarch = { monarch = { crown = 1 } } }", "EYRMonarch : Unexpected field"},
        {"the file ends inside a record", "eyr = { monarch = { monarch = { name = \"X\"", "ends inside the record"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(ReadTop(c.text), CFatalError) << c.why;
        EXPECT_NE(std::string(GetFatalErrorText()).find(c.message), std::string::npos) << c.why << ": " << GetFatalErrorText();
    }
}

TEST_F(SectionsTest, AFormerMonarchsNameIsCutTo255Characters)
{
    // Of the 600 characters 345 are dropped, and the overlong name is no error.
    ReadTop("eyr = { monarch = { monarch = { name = \"" + std::string(600, 'k') + "\" } } }");
    auto* monarchs = dynamic_cast<CGXEYRMonarchListingTable*>(gpPlayer->GetPage(3));
    ASSERT_EQ(monarchs->GetMonarchs().size(), 1u);
    // Building a string from the field stops at its terminating zero, so equality also shows that
    // the zero follows directly after the 255th character.
    EXPECT_EQ(std::string(monarchs->GetMonarchs()[0]->name), std::string(255, 'k'));
}

TEST_F(SectionsTest, WithoutALocalPlayerBothSectionsAreReadToTheirEndAndDropped)
{
    // Takes the local player away for the length of the test and puts it back however the test is
    // left. The member is initialised before the constructor's body runs, so the pointer is saved
    // before it is cleared.
    struct NoPlayer {
        CGXPlayer* kept = gpPlayer;
        NoPlayer() { gpPlayer = nullptr; }
        ~NoPlayer() { gpPlayer = kept; }
    } noPlayer;
    // Without a player the contents are skipped unchecked, down to nested blocks such as a = { b =
    // 1 }; the skipping has to match braces to find the section's end.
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
    // These answers make the game look like a network session with two players.
    gGameHooks.NetworkExists = [] { return true; };
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionPlayerCount = [] { return 2; };
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/mp.gxg"), 1);
    std::string text = sessiontest::ReadFile(UserPath("Scenarios/Save Games/mp.gxg"));
    EXPECT_EQ(text.find("interface = "), std::string::npos);
    // An empty or broken file would also lack the interface section; finding another section shows
    // that the save was really written.
    EXPECT_NE(text.find("sleepevent = { } "), std::string::npos);
    // The hooks are global and outlive the test, so a fresh object takes out the three answers set
    // above.
    gGameHooks = CGXGameHooks();
}

}  // namespace
