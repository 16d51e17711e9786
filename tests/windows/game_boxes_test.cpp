// The start, end and information boxes and the mission windows, on the
// player's headless program state with the interface's fonts and pictures.
//
// To remake the start box's golden after an intended change of its drawing
// (look at the new picture before committing it):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_windows --gtest_filter='StartBoxPicture.*'
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "../golden/GoldenPicture.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Video.h"
#include "interface/MessageBoxes.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/MessageHandler.h"
#include "session/Settings.h"
#include "windows/GameBoxes.h"
#include "windows/Hints.h"
#include "windows/InfoMission.h"
#include "world/Global.h"

namespace playertest {
namespace {

// Runs the boxes shown at a game's start, at its end and on F1, and the mission windows, by
// feeding events straight into their Update. Results are read from the box's own fields, from the
// shared list of message box windows and from the event queue, which is drained before and after a
// step. Texts, game type, settings and country slots are global, so the fixture records what a
// test changes and undoes it. A box that is shown gets its text first and InitBox after that;
// closing it with Return leaves the object to be deleted by the test or by the fixture's clean-up.
constexpr int kF1 = 255;

// Plain copy of a queued event, so a test can look at it after the event itself is deleted. The
// player field stays -1 for event types without a slot or country to report.
struct Queued {
    int type;
    int network;
    int player;  // the start report's slot, the winner's country
};

// Adds country slots, replaceable texts and counted hooks to the player's fixture. Slot 1 is the
// local player; further countries are recorded when made, so that TearDown can delete them.
class GameBoxTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The slot shares the object that the base fixture owns and deletes, so slot 1 must not
        // end up in the made list.
        CGXCountry::_pCountry[1] = player;
        gCountryControl[1] = 1;
        CGXGame::_nGameType = 0;
        CGXGame::_nVictoryPoints = 0;
        CGXGame::_nDMProvinces = 0;
        GameBoxHooks::OpenHints = [] { ++hintsOpened; };
        hintsOpened = 0;
        // Slot 3 differs from the player's country 1, so a start report that carried the country
        // by mistake would be noticed.
        GameBoxHooks::LocalSessionSlot = [] { return 3; };
        ResetFormatLog();
        gpSettings->SetWord(CSettings::kWordMissions, 0);
        gpSettings->SetWord(CSettings::kWordBaseVp, 0);
        gpSettings->SetWord(CSettings::kWordHintsShown, 0);
    }
    void TearDown() override
    {
        // Open boxes go first, while the countries, the player and the interface they were built
        // on still exist.
        CloseAllMessageBoxWindows();
        gEventScheduler.Erase();
        for (int c : made) {
            delete CGXCountry::_pCountry[c];
            CGXCountry::_pCountry[c] = nullptr;
        }
        made.clear();
        // The slot is cleared without a delete, because PlayerTest::TearDown deletes the player.
        if (CGXCountry::_pCountry[1] == player)
            CGXCountry::_pCountry[1] = nullptr;
        gCountryControl[1] = 0;
        // Newest first matters when a test sets one key twice, as with TESTINFO_2: the second
        // entry holds the first replacement, the first entry the table's own text. Undone in the
        // other order, the table's own text would be deleted and a replacement left in its place.
        for (auto it = overridden.rbegin(); it != overridden.rend(); ++it) {
            char* mine = TextStrings.Get(it->first.c_str());
            TextStrings.Add(it->first.c_str(), it->second);
            delete[] mine;
        }
        overridden.clear();
        GameBoxHooks::OpenHints = nullptr;
        GameBoxHooks::LocalSessionSlot = [] { return 0; };
        CGXGame::_nGameType = 0;
        gGlobal.m_EndDate = CDate();
        // Last, since it deletes the player and the interface that the steps above still rely on.
        PlayerTest::TearDown();
    }

    // The table's text of a key for this test (restored afterwards).
    void Text(const std::string& key, const std::string& text)
    {
        // The old pointer is kept, not freed, because the same pointer goes back into the table at
        // the end.
        char* old = TextStrings.Get(key.c_str());
        char* mine = new char[text.size() + 1];
        std::copy(text.c_str(), text.c_str() + text.size() + 1, mine);
        TextStrings.Add(key.c_str(), mine);
        // The order of these entries is the order of the changes, which the undo loops walk
        // backwards.
        overridden.emplace_back(key, old);
    }
    // The five texts of a start key.
    void StartTexts(const std::string& key, const std::string& header, const std::string& t1, const std::string& t2,
                    const std::string& t3, const std::string& t4)
    {
        Text(key + "_HEADER", header);
        Text(key + "_1", t1);
        Text(key + "_2", t2);
        Text(key + "_3", t3);
        Text(key + "_4", t4);
    }
    CGXCountry* Country(int c, float vp = 0.0f, bool major = false)
    {
        // An existing country is reused but gets its points and major flag set anew, so a call
        // with the defaults resets both to zero. A country enters the made list just when it is
        // created here.
        if (!CGXCountry::_pCountry[c]) {
            CGXCountry::_pCountry[c] = new CGXCountry(c);
            made.push_back(c);
        }
        CGXCountry::_pCountry[c]->m_fVP = vp;
        CGXCountry::_pCountry[c]->m_bMajor = major ? 1 : 0;
        return CGXCountry::_pCountry[c];
    }
    // A part's lines joined by '|', each without its trailing blanks.
    static std::string Joined(const CGameBoxFrame& box, int part)
    {
        std::string out;
        for (std::string line : box.Part(part)) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
                line.pop_back();
            // The separator depends on what is already collected, so blank lines in the middle
            // show as two bars ("Press F1||Gain 12") while blank lines at the start leave no
            // trace.
            out += (out.empty() ? "" : "|") + line;
        }
        return out;
    }
    static std::vector<Queued> Drain()
    {
        std::vector<Queued> out;
        // Popping hands the event over to this loop, which has to delete it; the loop ends when
        // the queue gives null.
        while (CGXEvent* e = gEventScheduler.Pop()) {
            int extra = -1;
            // The type decides which event class the cast may assume, so the payload is read for
            // these two types alone.
            if (e->GetType() == _CGXEVT_PLAYER_START_)
                extra = static_cast<CGXBootUpEvent*>(e)->GetData()->player;
            if (e->GetType() == _CGXEVT_GAME_WINNER_)
                extra = static_cast<CGXWinnerEvent*>(e)->GetData()->country;
            out.push_back(Queued{static_cast<int>(e->GetType()), e->GetNetworkFlag(), extra});
            delete e;
        }
        return out;
    }
    // Return, as a key release, to a box.
    static int PressReturn(CWindow* box) { return Send(_CGXEVT_KEYUP_, 13, 0, 0, [&](CGXEvent* e) { return box->Update(e); }); }
    // The list holds drawables, so the window is converted to that base before the pointers are
    // compared.
    static bool Listed(CWindow* w) { return MessageBoxWindows().Contains(static_cast<CDrawable*>(w)); }
    template <class L>
    static std::vector<int> Ids(const L& list)
    {
        std::vector<int> out;
        for (int id : list)
            out.push_back(id);
        return out;
    }

    // Static, so that the hook's lambda can count without capturing the fixture.
    static inline int hintsOpened = 0;
    std::vector<int> made;
    // The replaced key with the text pointer the table held before.
    std::vector<std::pair<std::string, char*>> overridden;
};

// ------------------------------------------------------------ start box

struct AssemblyCase {
    const char* why;
    int gameType;
    const char* t2;
    const char* t3;
    const char* t4;
    std::vector<std::string> parts;  // the parts 0 to 7 as shown
};

TEST_F(GameBoxTest, StartBoxAssemblesItsTextByGameType)
{
    gGlobal.m_EndDate = CDate(0, 0, 1500);  // the day before: December 30, 1499
    char lastDay[64];
    // Days and months count from zero: 29 and 11 are December 30, the last day before January 1,
    // 1500 in a calendar of thirty-day months.
    CDate last(29, 11, 1499);
    // The expected date goes through the same formatter, so the test does not depend on how a date
    // is written.
    ConvertToLocaleTime(lastDay, sizeof lastDay, last);
    Text("SCENARIO_STANDSUP_INFO1", "Points count");
    Text("SCENARIO_STANDSUP_MISSION", "Missions count");
    Text("SCENARIO_STANDSUP_BASEVP", "Base points");
    Text("SCENARIO_F1INFO", "Press F1");
    Text("SCENARIO_DEATHMATCH_INFO1", "Gain %d");
    Text("SCENARIO_DEATHMATCH_INFO2", "Lose none");
    Text("SCENARIOMISS_5", "Missions:\n%s");
    CGXGame::_nVictoryPoints = 250;
    CGXGame::_nDMProvinces = 12;
    const std::string ends = std::string("Ends ") + lastDay;
    // The text is cut into parts at its semicolons, and part 3 is shown in capitals. An empty
    // second text drops the two after it, so the game's own text moves up from part 5 to part 2.
    // In the case with "a;b;c;d;e" the first four texts fill parts 0 to 3 and a to d the rest, so
    // e and the game's text are lost.
    const AssemblyCase cases[] = {
        {"all four optional texts: the game's text is part 5", 0, "Two", "three Mixed", "Ends %s",
         {"Head", "One", "Two", "THREE MIXED", ends, "Points count", "", ""}},
        {"an empty second text drops the third and fourth", 0, "", "three", "four %s",
         {"Head", "One", "Points count", "", "", "", "", ""}},
        {"more than seven semicolons keep the first eight parts", 0, "Two", "3", "a;b;c;d;e",
         {"Head", "One", "Two", "3", "a", "b", "c", "d"}},
        {"victory points fill the victory game", 1, "Two", "3", "Reach %d",
         {"Head", "One", "Two", "3", "Reach 250", "Points count", "", ""}},
        {"the deathmatch's goal fills its text", 2, "Two", "3", "4",
         {"Head", "One", "Two", "3", "4", "Press F1||Gain 12||Lose none", "", ""}},
        {"a mismatched conversion is shown as written", 0, "Two", "3", "Reach %d",
         {"Head", "One", "Two", "3", "Reach %d", "Points count", "", ""}},
        {"another game type adds nothing and formats nothing", 7, "Two", "3", "%s",
         {"Head", "One", "Two", "3", "%s", "", "", ""}},
    };
    for (const AssemblyCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Takes back the previous case's start texts, newest first, so that the next StartTexts
        // saves the table's own pointers again. The other texts set above stay for all cases.
        for (auto it = overridden.rbegin(); it != overridden.rend(); ++it)
            if (it->first.rfind("TESTGAME", 0) == 0) {
                // The replacement is fetched before the table gets its old text and freed after
                // it, so the table does not hold a deleted pointer in between.
                char* mine = TextStrings.Get(it->first.c_str());
                TextStrings.Add(it->first.c_str(), it->second);
                delete[] mine;
                // The emptied key marks the entry as undone; with the key left in place, a later
                // pass would undo it a second time.
                it->first.clear();
            }
        StartTexts("TESTGAME", "Head", "One", c.t2, c.t3, c.t4);
        CGXGame::_nGameType = c.gameType;
        CStartupBox box(1);
        box.SetText("TESTGAME");
        for (int p = 0; p < CGameBoxFrame::kParts; ++p)
            EXPECT_EQ(Joined(box, p), c.parts[p]) << "part " << p;
    }
    // Drops the marked entries before TearDown walks the list. The last case's texts still have
    // their keys and are restored there.
    overridden.erase(std::remove_if(overridden.begin(), overridden.end(), [](auto& o) { return o.first.empty(); }),
                     overridden.end());
}

TEST_F(GameBoxTest, StartBoxOptionsAddMissionsAndBaseVictoryPoints)
{
    gpSettings->SetWord(CSettings::kWordMissions, 1);
    gpSettings->SetWord(CSettings::kWordBaseVp, 1);
    StartTexts("TESTGAME", "H", "1", "2", "3", "4 %d");
    Text("SCENARIO_STANDSUP_INFO1", "Points");
    Text("SCENARIO_STANDSUP_MISSION", "Missions");
    Text("SCENARIO_STANDSUP_BASEVP", "Base");
    CGXGame::_nGameType = 1;
    CGXGame::_nVictoryPoints = 9;
    // AssembleText returns the whole text before it is cut into parts: the two options join the
    // points text inside the same part, set apart by empty lines, and the 9 victory points fill
    // the fourth text.
    EXPECT_EQ(CStartupBox::AssembleText("TESTGAME", 1), "H;1;2;3;4 9;Points\n\nMissions\n\nBase");
}

TEST_F(GameBoxTest, MissionGameListsTheMajorsWithTheirMissionAreas)
{
    StartTexts("TESTGAME", "H", "1", "2", "3", "4");
    Text("SCENARIO_F1INFO", "F1");
    Text("SCENARIOMISS_5", "Goals: %s");
    // Made before country 3 on purpose: the list below has to follow the slots, not the order of
    // creation. Country 4 is no major and must be missing from it.
    Country(5, 0, true);
    std::snprintf(CGXCountry::_pCountry[5]->m_szMissionAreaName, 256, "%s", "Far Lands");
    Country(3, 0, true);
    std::snprintf(CGXCountry::_pCountry[3]->m_szMissionAreaName, 256, "%s", "Near Lands");
    Country(4, 0, false);
    const std::string list = std::string(CGXCountry::_pCountry[3]->GetName()) + " : Near Lands\n" +
                             CGXCountry::_pCountry[5]->GetName() + " : Far Lands\n";
    EXPECT_EQ(CStartupBox::AssembleText("TESTGAME", 3), "H;1;2;3;4\n;F1\nGoals: " + list);
    // Without a major country the list is empty.
    CGXCountry::_pCountry[3]->m_bMajor = 0;
    CGXCountry::_pCountry[5]->m_bMajor = 0;
    EXPECT_EQ(CStartupBox::AssembleText("TESTGAME", 3), "H;1;2;3;4\n;F1\nGoals: ");
}

TEST_F(GameBoxTest, StartBoxOfAMissingKeyShowsTheMissingKeyText)
{
    // This game type adds no text of its own, so part 5 must stay empty and the first five parts
    // show just what the failed lookups give.
    CGXGame::_nGameType = 7;
    CStartupBox box(1);
    box.SetText("NO_SUCH_GAME");
    for (int p = 0; p < 5; ++p) {
        std::string flat = Joined(box, p);
        // The message may be wrapped over several lines; turning the bars into blanks makes the
        // check independent of where it breaks.
        std::replace(flat.begin(), flat.end(), '|', ' ');
        EXPECT_EQ(flat, "UNKNOWN STRING WANTED") << "part " << p;
    }
    EXPECT_EQ(Joined(box, 5), "");
}

TEST_F(GameBoxTest, PartsAndTextsAreCutAtTheirBuffers)
{
    std::string words;
    while (words.size() < 700)
        words += "abcd ";
    StartTexts("TESTGAME", words, "1", "2", "3", "4");
    CGXGame::_nGameType = 7;
    CStartupBox box(1);
    box.SetText("TESTGAME");
    size_t shown = 0;
    for (const std::string& line : box.Part(0))
        shown += line.size();
    // A part holds at most 511 characters of the 700 given. The lower limit below keeps an empty
    // or far too short part from passing.
    EXPECT_LE(shown, 511u);
    EXPECT_GT(shown, 400u);
    Text("TESTGAME_4", std::string(3000, 'y'));
    // The 3000 characters of the fourth text alone exceed the limit, so the assembled text stops
    // at 2047. This is the key's second replacement in one test, which the backwards undo in
    // TearDown has to handle.
    EXPECT_EQ(CStartupBox::AssembleText("TESTGAME", 7).size(), 2047u);
}

struct ClosingCase {
    const char* why;
    bool multiplayer;
    bool client;
    int hintsWord;
    Queued expected;
    int hints;
};

TEST_F(GameBoxTest, ClosingTheStartBoxStartsTheGame)
{
    const ClosingCase cases[] = {
        {"single play: the start timer, here only", false, false, 0, {_CGXEVT_START_GAME_TIMER_, 0, -1}, 0},
        {"single play with hints: the hint boxes too", false, false, 1, {_CGXEVT_START_GAME_TIMER_, 0, -1}, 1},
        {"hints off: nothing else opens", false, false, 0, {_CGXEVT_START_GAME_TIMER_, 0, -1}, 0},
        {"a host reports its own slot locally", true, false, 0, {_CGXEVT_PLAYER_START_, 0, 3}, 0},
        {"a client reports its own slot to everybody", true, true, 0, {_CGXEVT_PLAYER_START_, 1, 3}, 0},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Fresh hooks for the case, so that the network set up for a client does not leak into the
        // next one.
        gGameHooks = CGXGameHooks();
        if (c.multiplayer)
            StartGame(c.client, true);
        if (c.client) {
            // The client case alone has a network and two players; its report is expected with
            // network flag 1, the host's with 0.
            gGameHooks.NetworkExists = [] { return true; };
            gGameHooks.SessionPlayerCount = [] { return 2; };
        }
        gpSettings->SetWord(CSettings::kWordHintsShown, c.hintsWord);
        hintsOpened = 0;
        // Empties the queue of whatever the set-up left there, so that what is drained later comes
        // from the box.
        Drain();
        auto* box = new CStartupBox(1);
        box->SetText("STANDARDGAME");
        box->InitBox();
        ASSERT_TRUE(Listed(box));
        // Another key does nothing; Return closes the box as its button does.
        EXPECT_EQ(Send(_CGXEVT_KEYUP_, 'x', 0, 0, [&](CGXEvent* e) { return box->Update(e); }), 0);
        EXPECT_TRUE(Drain().empty());
        EXPECT_EQ(PressReturn(box), 1);
        const std::vector<Queued> q = Drain();
        // Fatal on purpose: the checks below read the first entry, which must exist.
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].type, c.expected.type);
        EXPECT_EQ(q[0].network, c.expected.network);
        EXPECT_EQ(q[0].player, c.expected.player);
        EXPECT_EQ(hintsOpened, c.hints);
        delete box;
        EXPECT_FALSE(Listed(box));
    }
}

TEST_F(GameBoxTest, WithTheHintOptionTheHintBoxOpensWhenTheStartBoxCloses)
{
    // Without the counting hook, closing the start box has to open the real hint box.
    GameBoxHooks::OpenHints = nullptr;
    gpSettings->SetWord(CSettings::kWordHintsShown, 1);
    auto* box = new CStartupBox(1);
    box->SetText("STANDARDGAME");
    box->InitBox();
    const int before = MessageBoxWindows().GetSize();
    EXPECT_EQ(PressReturn(box), 1);
    MessageBoxWindows().Remove(static_cast<CDrawable*>(box));
    delete box;
    // The count was taken with the start box listed. That box is gone now, so an equal count means
    // one new window has come in.
    ASSERT_EQ(MessageBoxWindows().GetSize(), before);
    EXPECT_NE(dynamic_cast<CHints*>(static_cast<CWindow*>(*MessageBoxWindows().Last())), nullptr);
}

TEST_F(GameBoxTest, AClickOnTheButtonClosesTheBox)
{
    auto* box = new CStartupBox(1);
    box->SetText("STANDARDGAME");
    box->InitBox();
    // The button's position is read after a drawing pass.
    box->Draw(CGXDrawType(2));
    const CPoint at = box->button->GetPosition();
    const int cx = at.x + box->button->GetWidth() / 2, cy = at.y + box->button->GetHeight() / 2;
    EXPECT_EQ(cx, box->x + box->width / 2);
    // The button's lower edge lies 16 pixels above the box's.
    EXPECT_EQ(at.y + box->button->GetHeight(), box->y + box->height - 16);
    Send(_CGXEVT_MOUSELBDOWN_, 0, cx, cy, [&](CGXEvent* e) { return box->Update(e); });
    EXPECT_EQ(Send(_CGXEVT_MOUSELBUP_, 0, cx, cy, [&](CGXEvent* e) { return box->Update(e); }), 1);
    delete box;
}

TEST_F(GameBoxTest, StartBoxGeometryFollowsItsParts)
{
    auto* box = new CStartupBox(1);
    // Fills all eight parts directly, without the text table, with one short line in each.
    box->InsertText("H;T;a;b;c;d;e;f");
    box->InitBox();
    const int lh14 = box->PartStyle(2).LineHeight(), lh14b = box->PartStyle(3).LineHeight();
    // Parts 2 to 7 count towards the height, a line plus 5 pixels each, with part 3 measured in
    // its own font; 100 is the fixed share.
    const int base = 100 + (lh14 + 5) + (lh14b + 5) + 4 * (lh14 + 5);
    EXPECT_EQ(box->BaseHeight(), base);
    EXPECT_EQ(box->width, 320);
    // Rounded down to whole steps of 16: a base of 250 would give 240. The vertical place below is
    // taken from the unrounded base.
    EXPECT_EQ(box->height, base / 16 * 16);
    EXPECT_EQ(box->x, (800 - 224) / 2 + 64);
    EXPECT_EQ(box->y, 600 / 2 - base / 2);
    EXPECT_EQ(box->PartStyle(4).width, 160);
    EXPECT_EQ(box->PartStyle(5).width, 288);
    delete box;
}

TEST_F(GameBoxTest, TheSessionsHookOpensTheBoxOnlyForAPlayerWithAScreen)
{
    InstallGameBoxes();
    ASSERT_NE(gGameHooks.OpenStartBox, nullptr);
    const int before = MessageBoxWindows().GetSize();
    gGameHooks.OpenStartBox(1, "VICTORYGAME");
    ASSERT_EQ(MessageBoxWindows().GetSize(), before + 1);
    auto* box = dynamic_cast<CStartupBox*>(static_cast<CWindow*>(*MessageBoxWindows().Last()));
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->button, nullptr);
    EXPECT_EQ(box->country, 1);
    // The world's own runs have a player without a screen: no box.
    player->interfaceBuilt = 0;
    gGameHooks.OpenStartBox(1, "VICTORYGAME");
    EXPECT_EQ(MessageBoxWindows().GetSize(), before + 1);
    player->interfaceBuilt = 1;
}

// The start box as the player sees it, over a plain back buffer.
TEST_F(GameBoxTest, StartBoxPictureMatchesItsGolden)
{
    // A known plain colour behind the box keeps the compared picture the same from run to run.
    SetBackBuffer(800, 600, CVideo::TrueToHigh(40, 60, 90));
    CWindow::ClearSBuffer();
    gGlobal.m_EndDate = CDate(0, 0, 1793);
    CGXGame::_nGameType = 0;
    auto* box = new CStartupBox(1);
    box->SetText("STANDARDGAME");
    box->InitBox();
    MessageBoxWindows().DrawFrontToBack(CGXDrawType(2));

    golden::Picture got;
    got.width = box->width;
    got.height = box->height;
    got.rgb.resize(static_cast<size_t>(got.width) * got.height * 3);
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            // A 16-bit pixel with 5 bits of red, 6 of green and 5 of blue. Scaling stretches each
            // to 0 to 255: a red of 31 becomes 255 and one of 16 becomes 131, rounded down.
            const uint16_t v = Pixel(box->x + x, box->y + y);
            uint8_t* px = &got.rgb[(static_cast<size_t>(y) * got.width + x) * 3];
            px[0] = static_cast<uint8_t>(((v >> 11) & 31) * 255 / 31);
            px[1] = static_cast<uint8_t>(((v >> 5) & 63) * 255 / 63);
            px[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
        }
    const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/start_box.bmp";
    // Being set is enough, whatever the value. The picture is then written and the test skipped,
    // so a remake run does not compare the golden with itself.
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        golden::WriteBmp24(path, got);
        GTEST_SKIP() << "remade " << path;
    }
    golden::Picture want, diff;
    ASSERT_TRUE(golden::ReadBmp24(golden::ReadAll(path), &want)) << path;
    // An empty answer means a match within the tolerance; otherwise it gives the reason, and the
    // differences are written to a picture in the temporary folder.
    const std::string why = golden::CompareWithTolerance(got, want, &diff);
    if (!why.empty()) {
        const std::string diffPath = (std::filesystem::temp_directory_path() / "start_box_diff.bmp").string();
        golden::WriteBmp24(diffPath, diff);
        ADD_FAILURE() << "the start box differs from " << path << ": " << why << "; the differences are in "
                      << diffPath;
    }
}

// ------------------------------------------------------------- rankings

struct VpCase {
    const char* why;
    std::vector<std::pair<int, float>> points;  // slot, victory points
    std::vector<int> ranked;
};

TEST_F(GameBoxTest, SortVPRanksTheTopFive)
{
    // Slot 1 is the player, who must appear even with too few points. In the tie case slots 3, 5,
    // 6 and 7 take the places behind the player and slot 9, with the same 40, is left out. In the
    // third case slot 8 equals the fifth value and does not enter, then the player's -100 takes
    // the fifth place from slot 6.
    const VpCase cases[] = {
        {"descending, the player among them", {{1, 50}, {2, 90}, {3, 70}, {4, 10}, {5, 30}, {6, 5}},
         {2, 3, 1, 5, 4}},
        {"ties: the lower slot first", {{1, 100}, {7, 40}, {3, 40}, {9, 40}, {5, 40}, {6, 40}},
         {1, 3, 5, 6, 7}},
        {"a value equal to the fifth does not enter; the player is forced fifth",
         {{1, -100}, {2, 90}, {3, 80}, {4, 70}, {5, 60}, {6, 50}, {8, 50}},
         {2, 3, 4, 5, 1}},
        {"the player outside the five replaces the fifth", {{1, 1}, {2, 9}, {3, 8}, {4, 7}, {5, 6}, {6, 5}},
         {2, 3, 4, 5, 1}},
        {"fewer than five: those found, the player after them", {{1, -600}, {2, 3}, {3, 4}}, {3, 2, 1}},
        {"nobody but the player", {{1, -600}}, {1}},
    };
    for (const VpCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the previous case's countries; slot 1 is left alone, as it holds the fixture's
        // player.
        for (int s = 2; s < 12; ++s)
            if (CGXCountry::_pCountry[s]) {
                delete CGXCountry::_pCountry[s];
                CGXCountry::_pCountry[s] = nullptr;
            }
        made.clear();
        for (const auto& [slot, vp] : c.points) {
            if (slot == 1)
                player->m_fVP = vp;
            else
                Country(slot, vp);
        }
        CGXCountryList list;
        SortVP(&list);
        EXPECT_EQ(Ids(list), c.ranked);
        list.RemoveAll();
    }
}

TEST_F(GameBoxTest, SortMissionTakesEightMajorsByProgress)
{
    for (int s = 2; s <= 11; ++s) {
        // Gives the majors differing values: slot 2 gets 14 % 10 = 4, slot 7 gets 9 and slot 11
        // gets 7. Slot 11 would rank second by progress, so its absence shows that the eight are
        // chosen by slot before they are sorted.
        Country(s, 0, s != 4)->m_fMissionPercentage = static_cast<float>(s * 7 % 10);
    }
    // As a major, the player in slot 1 would take one of the eight places.
    player->m_bMajor = 0;
    CGXCountryList list;
    // The first eight majors in slot order (2, 3, 5, ..., 10), then by
    // progress, equal values keeping no particular promise beyond descent.
    EXPECT_EQ(SortMission(&list), 8);
    std::vector<float> values;
    for (int id : list)
        values.push_back(CGXCountry::_pCountry[id]->m_fMissionPercentage);
    // Ascending when read from the back, which is descending in list order; equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
    const std::vector<int> ids = Ids(list);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 11), 0) << "the ninth major is not listed";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 4), 0) << "not a major";
    list.RemoveAll();
}

TEST_F(GameBoxTest, RowsShowTheValueOfTheGameType)
{
    CGXCountry* c = Country(2, 41.9f, true);
    c->m_nProvincesGained = -3;
    c->m_fMissionPercentage = 45.9f;
    // Fractions are cut, not rounded: 41.9 shows as 41, and the mission progress of 45.9 as 45
    // with a backslash before the percent sign.
    EXPECT_EQ(CEndEntry::ValueText(2, 0), "41");
    EXPECT_EQ(CEndEntry::ValueText(2, 1), "41");
    EXPECT_EQ(CEndEntry::ValueText(2, 2), "-3");
    EXPECT_EQ(CEndEntry::ValueText(2, 3), "45\\%");
    EXPECT_EQ(CEndEntry::ValueText(2, 4), "");
    // Far beyond the range of an int, where a plain conversion from float has no defined result;
    // the shown value must stop at the limit instead.
    c->m_fVP = 3.0e12f;
    EXPECT_EQ(CEndEntry::ValueText(2, 0), "2000000000") << "clamped, not undefined";
}

// ------------------------------------------------------------------ end box

TEST_F(GameBoxTest, EndBoxTellsTheOutcomeAndPostsTheWinner)
{
    Text("END_GOOD_HEADER", "Good head");
    Text("END_GOOD_1", "Won");
    Text("END_GOOD_2", "");
    Text("END_BAD_HEADER", "Bad head");
    Text("END_BAD_1", "Lost");
    Text("END_BAD_2", "Sorry");
    Country(2, 10);
    const struct {
        const char* why;
        int winner;
        const char* part1;
    } cases[] = {
        {"the player's own country won", 1, "Won"},
        {"another country won", 2, "Lost"},
        {"no winner (removed from the session)", -1, "Lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Drain();
        auto* box = new CEndBox(1, c.winner);
        box->SetText();
        box->InitBox();
        EXPECT_EQ(Joined(*box, 1), c.part1);
        EXPECT_TRUE(Listed(box));
        EXPECT_EQ(PressReturn(box), 1);
        const std::vector<Queued> q = Drain();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].type, _CGXEVT_GAME_WINNER_);
        EXPECT_EQ(q[0].network, 0);
        // The winner's number travels unchanged, so -1 for no winner arrives as -1. The type is
        // checked first because -1 is also what Drain gives for events without a payload.
        EXPECT_EQ(q[0].player, c.winner);
        delete box;
    }
}

TEST_F(GameBoxTest, EndBoxGrowsByThirtyPixelsARow)
{
    CGXGame::_nGameType = 2;
    for (int s = 2; s <= 4; ++s)
        Country(s, 0, true);
    auto* box = new CEndBox(1, -1);
    box->SetText();
    box->InitBox();
    EXPECT_EQ(box->rows, 3);
    // Three rows of 30, the base height and 40 more. The box is rounded down to a multiple of 16,
    // while the table's place is worked out from the unrounded sum.
    const int h = 3 * 30 + box->BaseHeight() + 40;
    EXPECT_EQ(box->height, h / 16 * 16);
    EXPECT_EQ(box->tableY, h - 3 * 30 - 46);
    EXPECT_EQ(box->table->GetSize(), 3);
    EXPECT_FALSE(box->table->IsScrollable());
    delete box;
}

TEST_F(GameBoxTest, ALongDeathmatchTableKeepsTheBoxOnScreenAndScrolls)
{
    CGXGame::_nGameType = 2;
    // 59 rows of 30 pixels would need 1770, nearly three times the screen's 600, so the table has
    // to be limited and scroll.
    for (int s = 2; s <= 60; ++s)
        Country(s, 0, true);
    auto* box = new CEndBox(1, -1);
    box->SetText();
    box->InitBox();
    EXPECT_EQ(box->rows, 59);
    EXPECT_GE(box->y, 0);
    EXPECT_LE(box->y + box->height, 600);
    EXPECT_TRUE(box->table->IsScrollable());
    // The scroll buttons stand to the right of the table, so their width counts when checking that
    // it fits into the box.
    EXPECT_LE(box->table->x + box->table->width + box->table->upButton->GetWidth(), box->x + box->width);
    // The wheel over the table scrolls it.
    const CNewListBoxEntry* first = box->table->GetFirstVisible();
    // Built by hand because the wheel's direction goes into the event's data, which Send has no
    // argument for; the test therefore deletes the event itself.
    auto* wheel = Event(kInputWheel, 0, box->table->x + 10, box->table->y + 10);
    wheel->GetData()->modifier = -1;
    EXPECT_EQ(box->Update(wheel), 3);
    delete wheel;
    EXPECT_NE(box->table->GetFirstVisible(), first);
    box->Draw(CGXDrawType(2));
    delete box;
}

// ----------------------------------------------------------------- info box

TEST_F(GameBoxTest, InfoBoxFormatsOnlyWhenAllFiveTextsArePresent)
{
    gGlobal.m_EndDate = CDate(0, 0, 1500);
    char lastDay[64];
    ConvertToLocaleTime(lastDay, sizeof lastDay, CDate(29, 11, 1499));
    Text("TESTINFO_HEADER", "H");
    Text("TESTINFO_1", "1");
    Text("TESTINFO_2", "2 %s");
    Text("TESTINFO_3", "3");
    Text("TESTINFO_4", "4");
    Text("TESTINFO_5", "5");
    EXPECT_EQ(CInfoBox::AssembleText("TESTINFO", 0), std::string("H;1;2 ") + lastDay + ";3;4;5");
    // Game type 0 supplies a date as text, which does not fit %d, so the line stays as it is. Game
    // type 1 supplies the number 77 for the same text.
    Text("TESTINFO_2", "2 %d");
    EXPECT_EQ(CInfoBox::AssembleText("TESTINFO", 0), "H;1;2 %d;3;4;5") << "shown as written";
    CGXGame::_nVictoryPoints = 77;
    EXPECT_EQ(CInfoBox::AssembleText("TESTINFO", 1), "H;1;2 77;3;4;5");
    Text("TESTINFO_5", "");
    EXPECT_EQ(CInfoBox::AssembleText("TESTINFO", 1), "H;1;2 %d;3;4") << "no fifth text: not formatted";
    Text("TESTINFO_3", "");
    // The fourth text is still set, but an empty third one ends the assembly before it.
    EXPECT_EQ(CInfoBox::AssembleText("TESTINFO", 1), "H;1;2 %d");
    Text("TESTINFO_1", std::string(1500, 'z'));
    // The first text alone is longer than the limit, so the whole is cut at 1023 characters.
    EXPECT_EQ(CInfoBox::AssembleText("TESTINFO", 1).size(), 1023u);
}

TEST_F(GameBoxTest, F1OpensOneInformationBoxAtATime)
{
    ASSERT_NE(CGXPlayer::OpenInfoBox, nullptr) << "installed with the game's boxes";
    Country(2, 30);
    EXPECT_EQ(player->HandleKeyPress(kF1), 3);
    auto* box = dynamic_cast<CInfoBox*>(player->informationBox);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Listed(box));
    const int windows = MessageBoxWindows().GetSize();
    EXPECT_EQ(player->HandleKeyPress(kF1), 3);
    EXPECT_EQ(player->informationBox, box) << "a second F1 opens nothing new";
    // An unchanged count as well as an unchanged pointer: a second box must not be opened and
    // listed unseen.
    EXPECT_EQ(MessageBoxWindows().GetSize(), windows);
    EXPECT_EQ(PressReturn(box), 1);
    // Return closes the box by its answer alone; taking it off the list and deleting it is left to
    // the caller.
    MessageBoxWindows().Remove(static_cast<CDrawable*>(box));
    delete box;  // as the window list does
    EXPECT_EQ(player->HandleKeyPress(kF1), 3);
    // Checked through its type and the list rather than against the old pointer, since the new box
    // may be given the same address.
    auto* next = dynamic_cast<CInfoBox*>(player->informationBox);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Listed(next));
    EXPECT_EQ(next->rows, 2);
}

TEST_F(GameBoxTest, AShieldOpensTheCountryWindowOnThatCountry)
{
    Country(2, 30);
    CInfoBox* box = OpenInfoBox(1, "STANDARDGAME_INFO");
    box->Draw(CGXDrawType(2));
    // Country 2 leads with 30 points, so the first row is its row and not the player's.
    auto* row = static_cast<CInfoEntry*>(*box->table->Begin());
    ASSERT_EQ(row->country, 2);
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return box->Update(e); });  // places the rows
    const CPoint at = row->shieldButton->GetPosition();
    const int cx = at.x + 3, cy = at.y + 3;
    log.clear();
    Send(_CGXEVT_MOUSELBDOWN_, 0, cx, cy, [&](CGXEvent* e) { return box->Update(e); });
    Send(_CGXEVT_MOUSELBUP_, 0, cx, cy, [&](CGXEvent* e) { return box->Update(e); });
    EXPECT_EQ(player->currentState, STATE_COUNTRY);
    EXPECT_EQ(player->shownCountry, CGXCountry::_pCountry[2]);
    delete box;
}

TEST_F(GameBoxTest, InAMissionGameAShieldOpensTheMissionWindowUntilItCloses)
{
    CGXGame::_nGameType = 3;
    CGXCountry* other = Country(2, 0, true);
    other->m_nMissionType = 0;
    for (int p : {kOwn, kForeign, kOwn})
        other->m_missionAreas.Append(p);
    player->m_bMajor = 1;
    // A copy, because the mission window changes the global map mode and the box has to bring this
    // one back when it is deleted.
    const MapModeWords before = CGameMapBase::MapMode;
    CInfoBox* box = OpenInfoBox(1, "SCENARIOMISS_INFO");
    ASSERT_EQ(box->rows, 2);
    box->Draw(CGXDrawType(2));
    CInfoEntry* row = nullptr;
    // Looks the row up by its country, so the test does not rely on how the two majors are
    // ordered.
    for (CNewListBoxEntry* e : *box->table)
        if (static_cast<CInfoEntry*>(e)->country == 2)
            row = static_cast<CInfoEntry*>(e);
    ASSERT_NE(row, nullptr);
    // Ticks place the shields and bring their disabled state up to date, so one is sent before a
    // position or state is read.
    auto tick = [&] { Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, 0, [&](CGXEvent* e) { return box->Update(e); }); };
    tick();
    const CPoint at = row->shieldButton->GetPosition();
    auto click = [&] {
        Send(_CGXEVT_MOUSELBDOWN_, 0, at.x + 3, at.y + 3, [&](CGXEvent* e) { return box->Update(e); });
        Send(_CGXEVT_MOUSELBUP_, 0, at.x + 3, at.y + 3, [&](CGXEvent* e) { return box->Update(e); });
    };
    click();
    ASSERT_NE(row->missionWindow, nullptr);
    EXPECT_TRUE(Listed(row->missionWindow));
    EXPECT_EQ(CGameMapBase::MapMode.mode, 8) << "the mission map mode";
    EXPECT_NE(player->currentState, STATE_COUNTRY);
    tick();
    EXPECT_EQ(row->shieldButton->disabled, 1) << "disabled while its mission window is open";
    CMessageBox* first = row->missionWindow;
    // The shield is disabled now, so this click must leave the open window in place.
    click();
    EXPECT_EQ(row->missionWindow, first) << "no second window";
    // The mission window closes: the shield is usable again.
    MessageBoxWindows().Remove(static_cast<CDrawable*>(first));
    delete first;
    // The row takes note of the closed window by this tick at the latest; the checks come after
    // it.
    tick();
    EXPECT_EQ(row->shieldButton->disabled, 0);
    EXPECT_EQ(row->missionWindow, nullptr);
    // Closing the box restores the map mode it found.
    delete box;
    EXPECT_EQ(CGameMapBase::MapMode.mode, before.mode);
}

TEST_F(GameBoxTest, MissionTextsNameTheirTargetsOnce)
{
    // The ending of the key tells whose mission it is: YOUR for the local player's, OTHER for
    // another country's.
    Text("CONQUER_OTHER", "Take %s.");
    Text("CONQUER_YOUR", "We take %s.");
    Text("COLONIZE_OTHER", "Settle %s: %s.");
    Text("DEFEAT_OTHER", "Beat %s.");
    Text("MONOPOLY_OTHER", "Trade 100%% alone.");
    CGameMapProvince::Province[kOwn].SetName("Castile");
    CGameMapProvince::Province[kForeign].SetName("Aragon");
    CGXCountry* other = Country(2);
    other->m_nMissionType = 0;
    // Two provinces listed twice each: the text has to name them once, in the order they first
    // appear.
    for (int p : {kOwn, kForeign, kOwn, kForeign})
        other->m_missionAreas.Append(p);
    EXPECT_EQ(CInfoEntry::MissionText(2), "Take Castile, Aragon.");
    player->m_nMissionType = 0;
    player->m_missionAreas.Append(kForeign);
    EXPECT_EQ(CInfoEntry::MissionText(1), "We take Aragon.");
    other->m_nMissionType = 2;
    std::snprintf(other->m_szMissionAreaName, 256, "%s", "The West");
    // This mission type fills two places, the area's name first and the provinces after it.
    EXPECT_EQ(CInfoEntry::MissionText(2), "Settle The West: Castile, Aragon.");
    other->m_nMissionType = 3;
    other->m_missionAreas.RemoveAll();
    Country(3);
    // For this mission type the entries are country slots, not provinces. Slot 250 is empty and
    // must be passed over without leaving a stray comma.
    for (int c : {3, 250, 1})
        other->m_missionAreas.Append(c);
    EXPECT_EQ(CInfoEntry::MissionText(2),
              std::string("Beat ") + CGXCountry::_pCountry[3]->GetName() + ", " + player->GetName() + ".")
        << "an empty slot is skipped";
    other->m_nMissionType = 4;
    // Without arguments the text is not run through the formatter, so the doubled percent sign
    // stays doubled.
    EXPECT_EQ(CInfoEntry::MissionText(2), "Trade 100%% alone.") << "no arguments: the text unchanged";
    other->m_nMissionType = 9;
    // An unknown mission type gives an empty text.
    EXPECT_EQ(CInfoEntry::MissionText(2), "");
}

// ------------------------------------------------------------ mission window

TEST_F(GameBoxTest, MissionWindowListsTheScenarioMissions)
{
    auto* empty = new CGXInfoMission;
    EXPECT_EQ(empty->requestedHeight, 64) << "only the header and the close button";
    EXPECT_TRUE(empty->countries.IsEmpty());
    // The constructor enters the window in the list by itself; no InitBox call is needed here.
    EXPECT_TRUE(Listed(empty));
    EXPECT_EQ(PressReturn(empty), 1);
    delete empty;

    // Country 4 is made before country 3, and 3 has no mission: the expected list is 1 and 4, in
    // slot order.
    Country(4)->m_bHasMission = 1;
    Country(3)->m_bHasMission = 0;
    player->m_bHasMission = 1;
    auto* two = new CGXInfoMission;
    EXPECT_EQ(Ids(two->countries), (std::vector<int>{1, 4}));
    EXPECT_EQ(two->requestedHeight, CGXInfoMission::RequestedHeight(2));
    EXPECT_GT(two->requestedHeight, 64);
    two->Draw(CGXDrawType(2));
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 'q', 0, 0, [&](CGXEvent* e) { return two->Update(e); }), 0);
    delete two;
    EXPECT_EQ(CGXInfoMission::PercentText(12.5f), "12.50\\%");
}

}  // namespace
}  // namespace playertest
