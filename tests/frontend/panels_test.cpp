// The set-up pages' panels, headless: the game lists read through the file
// service, the rows cut to their width, the country information panel, and
// the scenario panel's shields, change menu and players' lag, with headers
// written by the tests and the session object of the multiplayer session.
#include "InterfaceFixture.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndScenario.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "multiplayer/session/Network.h"
#include "session/Event.h"
#include "session/EventCatalogue.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

namespace fs = std::filesystem;
using uitest::InterfaceTest;

void WriteFile(const fs::path& path, const std::string& text)
{
    // Missing folders are made on the way. The stream is a temporary that closes at the end of its
    // statement, so the file is complete when this returns; an existing file of that name is
    // replaced.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The first `n` countries of the country table (ids from 1 up whose tag
// leads back to them).
std::vector<CGXCountryID> Countries(int n)
{
    // The ids come in table order, so a shorter list is the beginning of a longer one, and tests
    // may compare Countries(6) with a header made from four nations and two extras. A table that
    // runs out gives fewer than `n`.
    std::vector<CGXCountryID> out;
    for (CGXCountryID id = 1; id < CGXCountry::kSlots && static_cast<int>(out.size()) < n; ++id)
        if (CCountryDB::TagToID(CCountryDB::IDToTag(id)) == id)
            out.push_back(id);
    return out;
}

struct HeaderFixture {
    // Nine is the largest number of nations that still gets large shields.
    int nations = 9;
    int extraSelectable = 3;  // countries the menu may offer beyond the nations
    // Inserted as it stands between the years and the selectable list, so it brings its own
    // indents and line ends.
    std::string lines;        // more statements of the header
    std::string nationLines;  // more statements of every nation
};

// A scenario header with `nations` selectable nations, and a selectable
// list of those and `extraSelectable` further countries.
std::string Header(const HeaderFixture& fixture)
{
    // The first `nations` ids get a block of their own; the rest appear in the selectable list
    // alone. The table must hold at least `nations` countries, because ids[i] is read below
    // without a check.
    const std::vector<CGXCountryID> ids = Countries(fixture.nations + fixture.extraSelectable);
    std::string s = "header = {\n  name = \"Test\"\n  startyear = 1492\n  endyear = 1700\n" + fixture.lines;
    s += "  selectable = {";
    for (CGXCountryID id : ids)
        s += std::string(" ") + CCountryDB::IDToTag(id);
    s += " }\n";
    for (int i = 0; i < fixture.nations; ++i)
        s += std::string("  ") + CCountryDB::IDToTag(ids[i]) +
             " = { countrydifficulty = 3 countryeconomy = 2 countrymilitary = 4 countrydiplomacy = 1 " +
             fixture.nationLines + "}\n";
    s += "}\n";
    return s;
}

// A 24-bit picture of one colour, for the pictures the sample data does not
// have yet.
void WriteBmp(const fs::path& path, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // A row of a bitmap is padded to a multiple of four bytes: 3 pixels take 9 bytes and are
    // padded to 12, while 400 pixels take 1200 and need none.
    const int pitch = (w * 3 + 3) & ~3;
    const uint32_t pixels = static_cast<uint32_t>(pitch * h);
    // A file header of 14 bytes and an information header of 40 come before the pixels. The string
    // starts as zeros, so the fields not set below and the padding of the rows are zero.
    std::string bmp(54 + pixels, '\0');
    // Writes the low byte first, as the format wants, whatever the byte order of the machine: 54
    // in four bytes becomes 54, 0, 0, 0.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            bmp[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 54 + pixels, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    // A positive height means that the rows are stored from the bottom up; with a single colour
    // their order makes no difference.
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixels, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = 54 + static_cast<size_t>(y * pitch + x * 3);
            // A 24-bit pixel is stored as blue, green, red.
            bmp[at] = static_cast<char>(b);
            bmp[at + 1] = static_cast<char>(g);
            bmp[at + 2] = static_cast<char>(r);
        }
    WriteFile(path, bmp);
}

class PanelTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        szModDir[0] = '\0';
        // The panel records the country of each changed shield in this global table, so it is
        // emptied before a test.
        for (int32_t& c : _CurrentCountries)
            c = 0;
        CGXGame::_nGameType = 0;
    }
    void TearDown() override
    {
        // The session objects of these tests are locals, already destroyed when this runs, so the
        // global pointer is cleared before anything else. The scenario header outlives the panel
        // that read it and is deleted here.
        CNetwork::pDP = nullptr;
        gEventScheduler.Erase();
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
        szModDir[0] = '\0';
        CGXGame::_nGameType = 0;
        InterfaceTest::TearDown();
    }

    // Writes a scenario into the user folder; answers its path without
    // extension as a page builds it.
    std::string Scenario(const char* name, const std::string& text)
    {
        // Written below "Scenarios" but answered as "scenarios": the letter case of the folder
        // does not matter when the file is looked up. A name used again replaces the earlier file,
        // which lets a loop write a new header each round.
        WriteFile(user / "Scenarios" / (std::string(name) + ".gxg"), text);
        return std::string("scenarios/") + name;
    }

    // A session object of this process standing for this machine in a
    // session of two: the other player (slot 0 when this machine is a
    // client, else slot 1) holds `otherCountry`.
    void JoinSession(CDirectPlay& dp, bool host, int32_t otherCountry, int32_t lag = 0)
    {
        // The caller keeps the session object, which must live as long as CNetwork::pDP points to
        // it. The same object may be passed again to change sides, as the country change test
        // does.
        InstallNetworkSessionHooks();
        CNetwork::pDP = &dp;
        dp.m_bConnected = 1;
        dp.m_bHost = host ? 1 : 0;
        dp.m_nPlayers = 2;
        // The host sits in slot 0 and the client in slot 1, so the other player takes whichever is
        // left.
        dp.m_nLocalSlot = host ? 0 : 1;
        const int other = host ? 1 : 0;
        dp.m_Players[other].inUse = 1;
        dp.m_Players[other].country = otherCountry;
        dp.m_Players[other].lag = lag;
        dp.m_Players[dp.m_nLocalSlot].inUse = 1;
    }

    static CPoint Centre(CGXBtn* b)
    {
        const CPoint at = b->GetPosition();
        return CPoint(at.x + b->GetWidth() / 2, at.y + b->GetHeight() / 2);
    }
    template <class P>
    static int Click(P& panel, CPoint at)
    {
        // The answer to the press is dropped and that to the release returned: 3 when a shield
        // took the click, 0 when nothing did.
        Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, [&](CGXEvent* e) { return panel.Update(e); });
        return Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y, [&](CGXEvent* e) { return panel.Update(e); });
    }
    template <class P>
    static int RightClick(P& panel, CPoint at)
    {
        // The release alone is sent; the change menu opens on it without a press before.
        return Send(_CGXEVT_MOUSERBUP_, 0, at.x, at.y, [&](CGXEvent* e) { return panel.Update(e); });
    }
};

// ------------------------------------------------------------ game lists

struct DirCase {
    const char* name;
    std::vector<std::string> dataFiles;  // below the data folder; a name ending in '/' is a folder
    std::vector<std::string> userFiles;  // below the user folder
    // The name of a folder below the data folder, or empty for no mod.
    const char* mod;
    const char* folder;
    // The names expected, in the order of the list.
    std::vector<std::string> rows;
};

TEST_F(PanelTest, GameListsShowTheGameFilesOfTheUserAndDataFoldersOnce)
{
    const fs::path data = user / "data";
    const fs::path mine = user / "mine";
    const std::vector<DirCase> cases = {
        {"a name whose first .gxg does not end it is not listed", {"scenarios/scenario.gxg.gxg"}, {}, "",
         "scenarios", {}},
        {"a name with two full stops is listed up to the first", {"scenarios/my.scenario.gxg"}, {}, "", "scenarios",
         {"my"}},
        {"a backup is not listed", {"scenarios/a.gxg.bak", "scenarios/b.txt"}, {}, "", "scenarios", {}},
        {"a name beginning with a full stop is skipped", {"scenarios/.hidden.gxg"}, {}, "", "scenarios", {}},
        {"folders are skipped", {"scenarios/folder.gxg/"}, {}, "", "scenarios", {}},
        {"the extension's letter case counts", {"scenarios/LOUD.GXG", "scenarios/quiet.gxg"}, {}, "", "scenarios",
         {"quiet"}},
        {"the folder's letter case does not", {"Scenarios/Save Games/s1.gxg"}, {}, "", "Scenarios/save games",
         {"s1"}},
        {"a save in the user folder is listed with the data folder's games",
         {"Scenarios/Save Games/b.gxg"},
         {"Scenarios/Save Games/a.gxg"},
         "",
         "Scenarios/save games",
         {"a", "b"}},
        {"a name in both folders is listed once", {"scenarios/same.gxg"}, {"Scenarios/same.gxg"}, "", "scenarios",
         {"same"}},
        {"with a mod its copy replaces the data folder's",
         {"scenarios/base.gxg", "mymod/scenarios/modded.gxg"},
         {"scenarios/mine.gxg"},
         "mymod",
         "scenarios",
         {"mine", "modded"}},
        {"a missing folder adds nothing", {}, {}, "", "scenarios", {}},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied before each case, so no file of the last one can be listed.
        fs::remove_all(data);
        fs::remove_all(mine);
        fs::create_directories(data);
        fs::create_directories(mine);
        for (const std::string& f : c.dataFiles) {
            if (f.back() == '/')
                fs::create_directories(data / f);
            else
                WriteFile(data / f, "header = { }\n");
        }
        for (const std::string& f : c.userFiles)
            WriteFile(mine / f, "header = { }\n");
        // This setting is global. It is pointed back to the sample data after the loop, so that
        // whatever runs next finds its pictures and texts again.
        SetGameFoldersForTest(data.string().c_str(), mine.string().c_str());
        std::snprintf(szModDir, sizeof szModDir, "%s", c.mod);

        // A new list for each case, since GetDir adds to what is there. It answers 1 even when the
        // folder is missing.
        CFEListBox list(134, 220, LISTBOX_SMALL, 0);
        EXPECT_EQ(list.GetDir(c.folder, "gxg"), 1);
        std::vector<std::string> rows;
        for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
            auto* row = static_cast<CFrontEndEntry*>(*it);
            rows.push_back(row->GetString());
            // A row carries the folder as it was asked for, not the one of the two places the file
            // was found in.
            EXPECT_STREQ(row->GetSecondText(), c.folder);
            EXPECT_EQ(row->m_nID, -1);
        }
        EXPECT_EQ(rows, c.rows);
    }
    szModDir[0] = '\0';
    SetGameFoldersForTest(VT2_DATA_DIR, user.string().c_str());
}

// ------------------------------------------------------------ rows

TEST_F(PanelTest, ARowIsCutOnceItsCharactersPassOneHundredAndTwentyNinePixels)
{
    // Every character 3 pixels wide: 43 of them are exactly 129.
    CFont font;
    // A fixed cell width lets the font measure text by counting characters, so the limit can be
    // met exactly: 43 times 3 is 129.
    font.cellWidth = 3;
    font.cellHeight = 14;
    const std::string fits(43, 'a');
    // The three full stops are not counted in the 129 pixels. A text of 44 characters, 132 pixels
    // wide, keeps its first 43 and is then shown with 46 characters, 138 pixels wide.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"exactly 129 pixels are shown whole", fits, fits},
        {"one more character makes way for three full stops", fits + "b", fits + "..."},
        {"a long text is cut at the same place", fits + "bcdefgh", fits + "..."},
        {"blanks count like any character", std::string(42, ' ') + "xy", std::string(42, ' ') + "x..."},
        {"an empty text shows nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFrontEndEntry row(&font, c.text.c_str(), "scenarios", -1);
        EXPECT_EQ(row.GetDisplayText(), c.shown);
        EXPECT_EQ(std::string(row.GetString()), c.text);
        // The row's width follows the text as shown, while GetString keeps the whole text.
        EXPECT_EQ(row.GetWidth(), font.Length(c.shown.c_str()));
        EXPECT_EQ(row.GetHeight(), 14);
    }
}

TEST_F(PanelTest, ARowIsChosenByAReleaseInsideItsRectangleAndStaysChosen)
{
    CFont font;
    font.cellWidth = 3;
    font.cellHeight = 14;
    CFrontEndEntry row(&font, "abcd", "", -1);  // 12 pixels wide
    // The text spans x from 100 to 112. A margin of 20 pixels on the right still belongs to the
    // row, so 132 is inside and 133 is not. The bottom edge counts as well: 50 + 14 = 64 is
    // inside.
    row.MoveTo(100, 50);
    const struct {
        const char* name;
        int type, x, y;
        bool inside;
        bool chosen;
    } cases[] = {
        {"a release right of the text, within the margin", _CGXEVT_MOUSELBUP_, 132, 64, true, true},
        {"a release one pixel further", _CGXEVT_MOUSELBUP_, 133, 60, false, false},
        {"a release above the row", _CGXEVT_MOUSELBUP_, 110, 49, false, false},
        {"a press inside", _CGXEVT_MOUSELBDOWN_, 110, 55, true, false},
        {"a release at the top-left corner", _CGXEVT_MOUSELBUP_, 100, 50, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unchosen at the start of each case, so a true result comes from this event alone.
        row.SetChosen(false);
        // The answer is 0 even when the row becomes chosen: a row marks itself and leaves the
        // event to others.
        EXPECT_EQ(Send(c.type, 0, c.x, c.y, [&](CGXEvent* e) { return row.Update(e); }), 0);
        EXPECT_EQ(row.IsChosen(), c.chosen);
        EXPECT_EQ(row.Within(c.x, c.y), c.inside);
    }
    // Chosen, it is drawn white even while the list highlights it.
    row.SetChosen(true);
    row.HighlightOn(0);
    SetBackBuffer(kWidth, kHeight);
    font.cellWidth = 0;  // no glyphs to draw: nothing to see, only no fault
    EXPECT_EQ(row.Draw(0), 0);
    EXPECT_TRUE(row.IsChosen());
}

TEST_F(PanelTest, AMultiLineBoxDrawsTheRowsWhoseTopLiesInsideIt)
{
    CFont font;
    font.cellWidth = 3;
    font.cellHeight = 14;
    CFEMLListBox box(200, 30, LISTBOX_MENU, 0);
    box.MoveTo(10, 100);
    // Used as a marker. The box passes its colour on to the rows it draws, so a row whose colour
    // is still 0 was left out.
    box.textColour = 0x1234;
    // Bare pointers for looking at the rows later; the test appends them to the box and does not
    // delete them itself.
    std::vector<CNewListBoxString*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(new CNewListBoxString(&font, "line", 200, 0, false));
        box.Append(rows.back());
    }
    EXPECT_EQ(box.Draw(0), 0);
    // Tops at 100, 114, 128 lie inside 100..129; 142 does not.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The fourth row is given its place too, 142, although it is not drawn. The third is drawn
        // because its top, 128, is inside, even though its foot reaches below the box.
        EXPECT_EQ(rows[i]->y, 100 + 14 * i);
        EXPECT_EQ(rows[i]->x, 10);
        EXPECT_EQ(rows[i]->colour, i < 3 ? 0x1234 : 0);
    }
}

// ------------------------------------------------------------ shields

TEST_F(PanelTest, NineCountriesTakeLargeShieldsWithTheFlareAndTenSmallOnesWithStaggeredNames)
{
    // Nine and ten lie on either side of the change from large to small shields.
    for (const int n : {9, 10}) {
        SCOPED_TRACE(n);
        HeaderFixture fixture;
        fixture.nations = n;
        CFrontendScenario panel(Scenario("shields", Header(fixture)).c_str());
        ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
        ASSERT_EQ(panel.GetCount(), n);
        ASSERT_EQ(panel.GetHeader(), gGlobal.m_pScenarioInfo);
        const bool small = n > 9;
        EXPECT_EQ(panel.SmallShields(), small);
        EXPECT_EQ(panel.m_pShadow->scaleShift, small ? 1 : 0);
        EXPECT_EQ(panel.m_pFlare->scaleShift, small ? 1 : 0);
        const std::vector<CGXCountryID> ids = Countries(n);
        for (int i = 0; i < n; ++i) {
            CFEShieldButton* shield = panel.GetShield(i);
            EXPECT_EQ(shield->m_nCountry, ids[i]);
            // Large shields stand 64 pixels apart from 246, small ones 24 apart from 206: the
            // third of nine is at 374, the third of ten at 254.
            EXPECT_EQ(shield->GetPosition().x, small ? 206 + 24 * i : 246 + 64 * i);
            EXPECT_EQ(shield->GetPosition().y, 27);
            EXPECT_EQ(shield->popsUp, 0);  // latching
            char name[CFrontendScenario::kFileNameSize];
            CFrontendScenario::ShieldBitmap(small, ids[i], name, sizeof name);
            EXPECT_EQ(std::string(name), std::string(small ? "GFX/Map/Shields/small/smallshield_"
                                                           : "GFX/Map/Shields/shield_") +
                                             CCountryDB::IDToTag(ids[i]) + ".bmp");
        }
        // Choose the second shield: it is drawn last, with the flare only
        // when the shields are large.
        ASSERT_EQ(Click(panel, Centre(panel.GetShield(1))), 3);
        ASSERT_EQ(panel.GetSelected(), 1);
        // A marker position: if Draw leaves the flare out, it is still there afterwards. With
        // large shields Draw moves it 34 pixels up and left of the chosen one.
        panel.m_pFlare->MoveTo(-1, -1);
        EXPECT_EQ(panel.Draw(0), 0);
        const CPoint at = panel.GetShield(1)->GetPosition();
        EXPECT_EQ(panel.m_pFlare->GetPosition(), small ? CPoint(-1, -1) : CPoint(at.x - 34, at.y - 34));
        for (int i = 0; i < n; ++i) {
            CFEShieldButton* shield = panel.GetShield(i);
            // The drop of a small shield's name depends on the middle of the shield, so it is
            // measured from there and compared below the shield's lower edge. Names of large
            // shields have no drop.
            const int centre = shield->GetPosition().x + shield->GetWidth() / 2;
            EXPECT_EQ(shield->m_nNameY - (27 + shield->GetHeight()),
                      small ? CFEShieldButton::NameStagger(centre) : 0);
        }
    }
    // The three rows of names, by the shield's centre modulo 72.
    const int stagger[][2] = {{0, 12}, {23, 12}, {24, 24}, {47, 24}, {48, 0}, {71, 0}, {72, 12}, {240, 24}};
    // Each pair is a centre and its drop. A period of 72 pixels has three bands of 24, with drops
    // of 12, 24 and 0; 240 is three periods and 24 more, so it falls into the second band.
    for (const auto& s : stagger)
        EXPECT_EQ(CFEShieldButton::NameStagger(s[0]), s[1]) << s[0];
}

TEST(ShieldNames, ShortNamesKeepTheirStaggeredRowsAndALongOneStandsClearOfItsNeighbours)
{
    struct Case {
        const char* what;
        std::vector<int> widths;  // of the names on 16 small shields, left to right
    };
    // With three rows and shields 24 pixels apart, two names of one row are 72 pixels apart at
    // their centres. At 40 pixels wide they leave a gap of 32, so the plain stagger is enough.
    std::vector<int> shortNames(16, 40);
    std::vector<int> swissFirst = shortNames;
    // Centred on 218, a name of 106 pixels reaches from 165 to 271. The next name in its row,
    // centred on 290, starts at 270, so keeping the plain stagger would make the two overlap.
    swissFirst[0] = 106;
    std::vector<int> longInTheMiddle = shortNames;
    // Two wide names on neighbouring shields, each with names on both sides, so moving one aside
    // must not push it into another.
    longInTheMiddle[7] = 120;
    longInTheMiddle[8] = 96;
    const Case cases[] = {{"short names", shortNames},
                          {"a long name on the first shield", swissFirst},
                          {"two long names side by side", longInTheMiddle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CFEShieldButton::NameSpan> names;
        for (size_t i = 0; i < c.widths.size(); ++i)
            names.push_back({206 + 12 + 24 * static_cast<int>(i), c.widths[i]});
        const std::vector<int> drops = CFEShieldButton::NameDrops(names);
        ASSERT_EQ(drops.size(), names.size());
        // Every name is compared with all those to its left at the same drop, not just the
        // nearest, because a wide name can reach past several shields. At least 4 pixels must stay
        // free between two of them. Only the short names are also held to the plain stagger.
        for (size_t i = 0; i < names.size(); ++i) {
            if (c.widths == shortNames)
                EXPECT_EQ(drops[i], CFEShieldButton::NameStagger(names[i].centre)) << i;
            // No name of a row runs into the one before it there.
            for (size_t j = 0; j < i; ++j)
                if (drops[j] == drops[i])
                    EXPECT_LE(names[j].centre - names[j].width / 2 + names[j].width + 4,
                              names[i].centre - names[i].width / 2)
                        << "names " << j << " and " << i << " at drop " << drops[i];
        }
    }
}

TEST_F(PanelTest, AClickChoosesAShieldAndASecondClickOnItClearsTheChoice)
{
    CFrontendScenario panel(Scenario("click", Header({})).c_str());
    ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
    EXPECT_EQ(panel.GetSelected(), -1);
    ASSERT_EQ(Click(panel, Centre(panel.GetShield(2))), 3);
    EXPECT_EQ(panel.GetSelected(), 2);
    EXPECT_TRUE(panel.GetShield(2)->isDown());
    // The choice moves: the new shield goes down and the old one comes up, so no two are down
    // together.
    ASSERT_EQ(Click(panel, Centre(panel.GetShield(4))), 3);
    EXPECT_EQ(panel.GetSelected(), 4);
    EXPECT_TRUE(panel.GetShield(2)->isUp());
    ASSERT_EQ(Click(panel, Centre(panel.GetShield(4))), 3);
    EXPECT_EQ(panel.GetSelected(), -1);
    EXPECT_TRUE(panel.GetShield(4)->isUp());
    // Away from the shields nothing is taken.
    EXPECT_EQ(Click(panel, CPoint(5, 500)), 0);
    // SetSelected presses a country's shield; a country on none raises all.
    panel.SetSelected(panel.GetShield(3)->m_nCountry);
    EXPECT_EQ(panel.GetSelected(), 3);
    // The argument is a country, not the index of a shield. No shield carries -1, so this clears
    // the choice.
    panel.SetSelected(-1);
    EXPECT_EQ(panel.GetSelected(), -1);
    EXPECT_TRUE(panel.GetShield(3)->isUp());
}

TEST_F(PanelTest, AHeaderThatCannotBeReadNamesFileAndLineAndLeavesNothingChosen)
{
    HeaderFixture tooMany;
    // One more than the 32 the panel accepts. Without extras, the nations are also the whole
    // selectable list.
    tooMany.nations = 33;
    tooMany.extraSelectable = 0;
    const struct {
        const char* name;
        std::string path;
        // Pieces that must occur in the error text, in no particular order.
        std::vector<std::string> says;
    } cases[] = {
        {"a missing file", "scenarios/nowhere", {"nowhere.gxg"}},
        {"a syntax error in the header",
         Scenario("broken", "header = {\n  name = \"B\"\n  startyear = 1492\n  nonsense = 7\n}\n"),
         {"broken.gxg", "Line = ", "nonsense"}},
        {"a header cut short", Scenario("short", "header = {\n  name = \"S\"\n  startyear = 1492\n"), {"short.gxg"}},
        {"a file that does not begin with its header", Scenario("headless", "globaldata = { }\n"),
         {"headless.gxg", "Line = 1"}},
        {"more than 32 selectable nations", Scenario("crowded", Header(tooMany)), {"crowded.gxg", "32"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good header first: the broken one must not leave it, nor a half
        // of its own, as the current header.
        { CFrontendScenario good(Scenario("good", Header({})).c_str()); }
        // The good panel is already destroyed here, yet its header is still the current one. That
        // is what makes the null checked below meaningful: the failed panel has to clear it.
        ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
        CFrontendScenario panel(c.path.c_str());
        EXPECT_TRUE(panel.Failed());
        for (const std::string& s : c.says)
            EXPECT_NE(std::string(panel.ErrorText()).find(s), std::string::npos) << panel.ErrorText();
        EXPECT_EQ(gGlobal.m_pScenarioInfo, nullptr);
        EXPECT_EQ(panel.GetHeader(), nullptr);
        EXPECT_EQ(panel.GetCount(), 0);
        EXPECT_EQ(panel.GetSelected(), -1);
        // The panel still takes events and draws.
        EXPECT_EQ(Click(panel, CPoint(300, 40)), 0);
        EXPECT_EQ(panel.Draw(0), 0);
    }
}

TEST_F(PanelTest, ASavedGamesPresetsGoIntoTheSettingsUnchangedAndAScenariosDoNot)
{
    HeaderFixture saved;
    saved.lines = "  saved = yes\n  set_difficulty = 4\n  set_gamespeed = 3\n  set_fow = 0\n";
    HeaderFixture scenario;
    scenario.lines = "  set_difficulty = 4\n  set_gamespeed = 3\n";
    for (const bool isSaved : {true, false}) {
        SCOPED_TRACE(isSaved ? "saved game" : "scenario");
        // Set anew in each round, to values unlike the presets, because the saved game's round
        // writes into these same settings.
        gpSettings->SetWord(CSettings::kWordDifficulty, 1);
        gpSettings->SetWord(CSettings::kWordGameSpeed, 6);
        gpSettings->SetWord(CSettings::kWordFogOfWar, 1);
        gpSettings->SetWord(CSettings::kWordMissions, 1);
        CFrontendScenario panel(Scenario("presets", Header(isSaved ? saved : scenario)).c_str());
        ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
        EXPECT_EQ(gpSettings->GetWord(CSettings::kWordDifficulty), isSaved ? 4 : 1);
        // A saved game's speed 3 arrives as word 3, without the two that are added to a scenario's
        // preset by the options panel. Missions have no preset and keep their 1.
        EXPECT_EQ(gpSettings->GetWord(CSettings::kWordGameSpeed), isSaved ? 3 : 6);
        EXPECT_EQ(gpSettings->GetWord(CSettings::kWordFogOfWar), isSaved ? 0 : 1);
        EXPECT_EQ(gpSettings->GetWord(CSettings::kWordMissions), 1);  // not preset
    }
}

// ------------------------------------------------------------ the session

TEST_F(PanelTest, TheHostsChangeMenuPostsTypeTwentyAndEveryMachinesPanelRebuildsTheShield)
{
    HeaderFixture fixture;
    fixture.nations = 4;
    fixture.extraSelectable = 2;
    const std::string path = Scenario("change", Header(fixture));
    // The same ids in the same order as in the header: 0 to 3 are on shields, 4 and 5 are free to
    // be offered.
    const std::vector<CGXCountryID> ids = Countries(6);

    WriteBmp(user / "GFX/Interface/frontend/plate.bmp", 400, 300, 90, 60, 30);
    CDirectPlay dp;
    JoinSession(dp, true, ids[3]);
    // The frame as the host would send it. It is declared outside the host's scope because the
    // client's part needs it after the host panel is gone.
    std::vector<uint8_t> wire;
    {
        CFrontendScenario host(path.c_str());
        ASSERT_FALSE(host.Failed()) << host.ErrorText();
        // Even with a shield chosen the host's right-click opens the menu.
        ASSERT_EQ(Click(host, Centre(host.GetShield(1))), 3);
        ASSERT_EQ(RightClick(host, Centre(host.GetShield(1))), 3);
        CGXCountryChangeMenu* menu = host.GetChangeMenu();
        ASSERT_NE(menu, nullptr);
        // The current country, then the allowed ones on no shield.
        std::vector<CGXCountryID> offered;
        // The entries are read in the order they are listed. Shield 1's own country comes first,
        // then ids[4] and ids[5], which makes three.
        for (auto it = menu->m_pListBox->Begin(); !it.IsEnd(); it = it.Next())
            offered.push_back(static_cast<CGXNewCountryEntry*>(*it)->m_nCountry);
        std::vector<CGXCountryID> expected = {ids[1]};
        for (CGXCountryID id : ids)
            if (!host.IsCountryOnShield(id))
                expected.push_back(id);
        EXPECT_EQ(offered, expected);
        ASSERT_EQ(offered.size(), 3u);

        // A click on the second row chooses ids[4] (the list's order is the
        // header's, by name: whichever it is, the row says).
        CNewListBoxEntry* first = *menu->m_pListBox->Begin();
        auto* second = static_cast<CGXNewCountryEntry*>(*menu->m_pListBox->Begin().Next());
        const CGXCountryID chosen = second->m_nCountry;
        // Five pixels into the second row: the height of the first row is added to the top of the
        // list box.
        const CPoint at(menu->m_pListBox->x + 5, menu->m_pListBox->y + first->GetHeight() + 5);
        Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y, [&](CGXEvent* e) { return host.Update(e); });
        EXPECT_EQ(Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y, [&](CGXEvent* e) { return host.Update(e); }), 3);
        // The choice has closed the menu, so `menu`, `first` and `second` must not be used from
        // here on. The country was copied into `chosen` before the click for this reason.
        EXPECT_EQ(host.GetChangeMenu(), nullptr);
        // Nothing changed yet: the change travels as an event to everybody.
        EXPECT_EQ(host.GetShield(1)->m_nCountry, ids[1]);

        // The popped event belongs to the test, which deletes it once the host panel has handled
        // it.
        CGXEvent* change = gEventScheduler.Pop();
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->GetType(), _CGXEVT_FRONTEND_COUNTRY_CHANGE_);
        EXPECT_EQ(change->GetReceiver(), ALLID);
        EXPECT_EQ(change->GetNetworkFlag(), 1);
        const auto* d = static_cast<CGXTwoCountryEventData*>(change->GetEventData());
        // country1 is the new country and country2 the one it replaces.
        EXPECT_EQ(d->country1, chosen);
        EXPECT_EQ(d->country2, ids[1]);
        CGXNetEvent net;
        net.ConvertFrom(change);
        const auto* bytes = reinterpret_cast<const uint8_t*>(net.GetBuffer());
        // The frame is two bytes longer than its size field says. The bytes are copied while `net`
        // still exists, and four zero bytes are put after them.
        wire.assign(bytes, bytes + net.GetBuffer()->size + 2);
        wire.resize(wire.size() + 4, 0);

        // On the host: the shield shows the new country, unchosen.
        EXPECT_EQ(host.Update(change), 3);
        delete change;
        EXPECT_EQ(host.GetShield(1)->m_nCountry, chosen);
        EXPECT_EQ(host.GetSelected(), -1);
        // The table is indexed by the shield's place. The header follows the change as well: the
        // nation is now found under the new country and no longer under the old one.
        EXPECT_EQ(_CurrentCountries[1], chosen);
        EXPECT_NE(gGlobal.m_pScenarioInfo->GetNation(chosen), nullptr);
        EXPECT_EQ(gGlobal.m_pScenarioInfo->GetNation(ids[1]), nullptr);
    }

    // On a client, the frame as it arrives.
    JoinSession(dp, false, ids[3]);
    CFrontendScenario client(path.c_str());
    ASSERT_FALSE(client.Failed()) << client.ErrorText();
    CGXNetEvent arrived;
    ASSERT_EQ(arrived.ConvertFrom(reinterpret_cast<CGXNetEventData*>(wire.data())), 1);
    // The frame is turned back into an event that the test owns and deletes after the client panel
    // has handled it.
    CGXEvent* change = BuildEventFromNetEvent(&arrived, "host");
    ASSERT_NE(change, nullptr);
    // Taken from the rebuilt event and not from the host's part, so the client is checked against
    // what came through the frame. It is read before the event is deleted.
    const CGXCountryID chosen = static_cast<CGXTwoCountryEventData*>(change->GetEventData())->country1;
    EXPECT_EQ(client.Update(change), 3);
    delete change;
    EXPECT_EQ(client.GetShield(1)->m_nCountry, chosen);
    EXPECT_EQ(_CurrentCountries[1], chosen);
    // The rebuilt shield stands in the second large place, 310, where the old one stood.
    EXPECT_EQ(client.GetShield(1)->GetPosition().x, 246 + 64);
}

TEST_F(PanelTest, AChangeTheMenuCouldNotOfferIsRefused)
{
    HeaderFixture fixture;
    fixture.nations = 4;
    // One extra country, ids[4], which makes it the single one that may replace a nation.
    fixture.extraSelectable = 1;
    CFrontendScenario panel(Scenario("refused", Header(fixture)).c_str());
    ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
    const std::vector<CGXCountryID> ids = Countries(40);
    // Present in the country table but neither a nation nor an extra of this scenario.
    const CGXCountryID notAllowed = ids[30];
    const struct {
        const char* name;
        CGXCountryID newCountry, oldCountry;
        CGXCountryID shownAt0;
    } cases[] = {
        {"a country the scenario does not offer", notAllowed, ids[0], ids[0]},
        {"a country already on a shield", ids[2], ids[0], ids[0]},
        {"an old country on no shield", ids[4], notAllowed, ids[0]},
        {"an id outside the table", 4000, ids[0], ids[0]},
        {"the country itself: rebuilt unchanged", ids[0], ids[0], ids[0]},
        {"an allowed country", ids[4], ids[0], ids[4]},
    };
    // All cases share one panel, so their order matters: the rows before the last leave shield 0
    // at ids[0], and the one real change comes at the end. A refused change is still answered with
    // 3, so the answer does not tell the two apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGXTwoCountryEvent e(_CGXEVT_FRONTEND_COUNTRY_CHANGE_, ALLID);
        e.GetData()->country1 = c.newCountry;
        e.GetData()->country2 = c.oldCountry;
        EXPECT_EQ(panel.Update(&e), 3);
        EXPECT_EQ(panel.GetShield(0)->m_nCountry, c.shownAt0);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(panel.GetShield(i)->m_nCountry, ids[i]);
    }
}

TEST_F(PanelTest, ARightClickOnAClientDoesNothing)
{
    const std::vector<CGXCountryID> ids = Countries(9);
    CDirectPlay dp;
    // The other player holds the last of the nine shields, which leaves shield 0 free for this
    // client.
    JoinSession(dp, false, ids[8]);
    CFrontendScenario panel(Scenario("client", Header({})).c_str());
    ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
    EXPECT_EQ(RightClick(panel, Centre(panel.GetShield(0))), 0);
    EXPECT_EQ(panel.GetChangeMenu(), nullptr);
    // A client chooses its own country as anyone does.
    EXPECT_EQ(Click(panel, Centre(panel.GetShield(0))), 3);
    EXPECT_EQ(panel.GetSelected(), 0);
}

TEST_F(PanelTest, AnotherPlayersCountryIsGreyedAndShowsTheLagAsDotsOrLagging)
{
    // Five dots up to a lag of 20, and one fewer for each further 20 begun: 21 gives four, 81 to
    // 100 give one. Above 100 the shield shows that the player is lagging.
    const struct {
        int32_t lag;
        int shown;
    } cases[] = {
        {0, 5}, {20, 5}, {21, 4}, {40, 4}, {41, 3}, {60, 3}, {61, 2}, {80, 2}, {81, 1}, {100, 1},
        {101, CFEShieldButton::kLagging}, {900, CFEShieldButton::kLagging},
    };
    const std::vector<CGXCountryID> ids = Countries(9);
    const std::string path = Scenario("lag", Header({}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lag);
        // A new session for each case. The panel declared after it is destroyed before it, and the
        // global pointer is cleared at the end of the round so that it does not outlast this
        // object.
        CDirectPlay dp;
        JoinSession(dp, false, ids[5], c.lag);
        CFrontendScenario panel(path.c_str());
        ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
        // Taken: a click does not choose it.
        EXPECT_EQ(Click(panel, Centre(panel.GetShield(5))), 0);
        EXPECT_EQ(panel.GetSelected(), -1);
        EXPECT_EQ(panel.GetShield(5)->disabled, 1);
        EXPECT_EQ(panel.GetShield(4)->disabled, 0);
        panel.Draw(0);
        // Read after Draw, which works out what is shown. A shield no other player holds reports
        // kNoLagShown, which is distinct from five dots.
        EXPECT_EQ(panel.GetShield(5)->m_nShownLag, c.shown);
        EXPECT_EQ(panel.GetShield(4)->m_nShownLag, CFEShieldButton::kNoLagShown);
        CNetwork::pDP = nullptr;
    }
}

// ------------------------------------------------------------ information

class InfoTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Lent to the information panel, which is a local of each test and therefore gone before
        // TearDown deletes the two buttons.
        back = new CGXBtn("GFX/Interface/frontend/btn_frontend.bmp", 0, 0);
        strategy = new CGXBtn("GFX/Interface/frontend/btn_frontend.bmp", 0, 0);
    }
    void TearDown() override
    {
        delete back;
        delete strategy;
        PanelTest::TearDown();
    }
    CGXBtn* back = nullptr;
    CGXBtn* strategy = nullptr;
};

TEST_F(InfoTest, TheStrategyButtonSwitchesTheViewAndTheBackButtonReturns)
{
    HeaderFixture fixture;
    // Two keys missing from the text table. They appear as they stand, which tells the description
    // and the strategy text apart without relying on any real wording.
    fixture.nationLines = "desc = \"NO_SUCH_KEY_FOR_TEST\" countrytactics = \"TACTICS_NOT_THERE\" ";
    CFrontendScenario panel(Scenario("info", Header(fixture)).c_str());
    ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
    // The 2 is the nation's place in the header, the same order as the shields.
    CFrontendInfo info(panel.GetHeader(), 2, back, strategy);
    EXPECT_EQ(info.Country(), panel.GetShield(2)->m_nCountry);
    EXPECT_FALSE(info.IsStrategyView());
    // The two buttons share one place on the page. The one not offered in the current view is
    // parked at -1000, where no click reaches it.
    EXPECT_EQ(strategy->GetPosition(), CPoint(310, 304));
    EXPECT_EQ(back->GetPosition(), CPoint(-1000, -1000));
    // A key the table lacks is shown as it stands.
    ASSERT_GT(info.CurrentTextBox()->GetSize(), 0);
    EXPECT_STREQ((*info.CurrentTextBox()->Begin())->GetString(), "NO_SUCH_KEY_FOR_TEST");

    EXPECT_NE(Click(info, Centre(strategy)), 0);
    EXPECT_TRUE(info.IsStrategyView());
    EXPECT_EQ(back->GetPosition(), CPoint(310, 304));
    EXPECT_EQ(strategy->GetPosition(), CPoint(-1000, -1000));
    // Compared as pointers: the view picks one of the panel's text boxes and does not refill a
    // shared one.
    EXPECT_EQ(info.CurrentTextBox(), info.m_pStrategyText);
    EXPECT_STREQ((*info.CurrentTextBox()->Begin())->GetString(), "TACTICS_NOT_THERE");

    EXPECT_NE(Click(info, Centre(back)), 0);
    EXPECT_FALSE(info.IsStrategyView());
    EXPECT_EQ(strategy->GetPosition(), CPoint(310, 304));

    // A mission game shows the mission texts and says so in the title.
    CGXGame::_nGameType = 3;
    // The same panel follows the new game type at once, because the type is looked up at the call
    // and not kept from the constructor.
    EXPECT_EQ(info.CurrentTextBox(), info.m_pMissionText);
    char title[512];
    char mission[256];
    const char* word = TextStrings.GetString("FEVIC_MISSION");
    // The title is in capitals, so the expected word is raised too. If the table lacks the key,
    // GetString answers kUnknownString, and the key itself is expected instead.
    toupperstring(std::strcmp(word, kUnknownString) == 0 ? "FEVIC_MISSION" : word, mission);
    EXPECT_NE(std::string(info.Title(title, sizeof title)).find(mission), std::string::npos) << title;
    EXPECT_EQ(info.Draw(0), 0);
}

TEST_F(InfoTest, RatingsAreShiftedByTheDifficultyExceptForASavedGameAndClampedToOneToFive)
{
    HeaderFixture saved;
    saved.lines = "  saved = yes\n";
    // The shift is two less the difficulty: 0 gives 2, 2 gives 0, 4 gives -2. A difficulty outside
    // 0 to 4, like 9, gives no shift, and neither does a saved game, whatever the setting.
    const struct {
        const char* name;
        bool saved;
        int difficulty;
        int shift;
    } cases[] = {
        {"very easy", false, 0, 2}, {"easy", false, 1, 1},    {"normal", false, 2, 0}, {"hard", false, 3, -1},
        {"very hard", false, 4, -2}, {"out of range", false, 9, 0}, {"a saved game", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFrontendScenario panel(Scenario("ratings", Header(c.saved ? saved : HeaderFixture{})).c_str());
        ASSERT_FALSE(panel.Failed()) << panel.ErrorText();
        // The saved game's own difficulty preset is absent: the setting stays.
        gpSettings->SetWord(CSettings::kWordDifficulty, c.difficulty);
        // Built after the setting is written. The setting in turn follows the scenario panel,
        // because that panel writes a saved game's presets into the settings when it reads the
        // header.
        CFrontendInfo info(panel.GetHeader(), 0, back, strategy);
        EXPECT_EQ(info.RatingShift(), c.shift);
    }
    CFrontendScenario panel(Scenario("ratings", Header({})).c_str());
    CFrontendInfo info(panel.GetHeader(), 0, back, strategy);
    // Pairs of the rating passed in and the one drawn. The difficulty is still 0 from the last
    // case, which would shift by 2, yet 1 stays 1: DrawStat limits its value and does not shift
    // it.
    const int clamp[][2] = {{-3, 1}, {0, 1}, {1, 1}, {5, 5}, {6, 5}, {40, 5}};
    for (const auto& v : clamp) {
        info.DrawStat(v[0], 262, "FE_STAT");
        EXPECT_EQ(info.m_nLastStat, v[1]) << v[0];
    }
}

}  // namespace
