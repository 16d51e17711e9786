// The save and load dialog over a folder of saved games: what it lists and
// how, what a click, a double click, OK, CANCEL and Return do, the path it
// hands back, a mod's folder; and the conversions of names between the
// game's text and the file system's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Elements/GX2Settings.h"
#include "InterfaceFixture.h"
#include "foundation/GameCharset.h"
#include "graphics/Sprite.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/TextListBox.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/FileDialog.h"

namespace {

namespace fs = std::filesystem;
using Listing = std::vector<std::pair<std::string, int>>;

class FileDialogTest : public uitest::InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        parent = std::make_unique<CSprite>("GFX/settings/setupscreen_bg.bmp");
        parent->MoveTo(224, 76);
        folder = user / "Scenarios" / "Save Games";
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        parent.reset();
        szModDir[0] = '\0';
        InterfaceTest::TearDown();
    }
    void Touch(const std::string& name) { std::ofstream(folder / name) << "x"; }
    std::unique_ptr<CFileDialog> Open(const char* defaultName = "")
    {
        return std::make_unique<CFileDialog>("Load", parent.get(), defaultName, kSaveGameFolder, "gxg");
    }
    static int Send(CFileDialog& d, int type, int key, int x, int y)
    {
        return InterfaceTest::Send(type, key, x, y, [&](CGXInputEvent* e) { return d.Update(e); });
    }
    // A click on the list's row `n` (counted from the first shown).
    static int ClickRow(CFileDialog& d, int n, int type = _CGXEVT_MOUSELBUP_)
    {
        return Send(d, type, 0, d.list->left + 5, d.list->RowY(n) + 2);
    }
    static CPoint Centre(CSprite* s)
    {
        const CPoint p = s->GetPosition();
        return CPoint(p.x + s->GetWidth() / 2, p.y + s->GetHeight() / 2);
    }
    static std::string Selected(CFileDialog& d)
    {
        std::unique_ptr<char[]> s(d.GetSelected());
        return s ? std::string(s.get()) : std::string("<none>");
    }
    // The entries that do not stand for a saved game of the data folder,
    // which the dialog lists beside the user's own.
    static Listing OwnEntries(const Listing& all)
    {
        Listing own;
        for (const auto& e : all)
            if (!(e.second >= CFileDialog::kGame &&
                  fs::exists(fs::path(VT2_DATA_DIR) / "Scenarios" / "Save Games" / (e.first.substr(4) + ".gxg"))))
                own.push_back(e);
        return own;
    }
    std::unique_ptr<CSprite> parent;
    fs::path folder;
};

TEST_F(FileDialogTest, ListsSubFoldersThenGamesByTheirWholeNameBeforeTheExtension)
{
    Touch("b.gxg");
    Touch("a.gxg");
    Touch("notes.txt");
    Touch("a.b.gxg");
    Touch("x.gxg.bak");
    Touch(".hidden.gxg");
    Touch(".gxg");
    Touch("Caf\xC3\xA9 \xE2\x82\xAC.gxg");  // "Café €": both in the game's set
    Touch("\xE6\x97\xA5\xE6\x9C\xAC.gxg");   // two characters it has no byte for
    Touch("bad\xFF.gxg");                    // not UTF-8 at all
    fs::create_directories(folder / "older");
    fs::create_directories(folder / "v1.2");
    fs::create_directories(folder / ".git");
    fs::create_directories(folder / "folder.gxg");
    auto d = Open();
    const Listing expected = {
        {"%070[folder]", 0},
        {"%070[older]", 1},
        {"%070[v1]", 2},
        {"%067a.b", CFileDialog::kGame + 0},
        {"%067a", CFileDialog::kGame + 1},
        {"%067b", CFileDialog::kGame + 2},
        {"%067Caf\xE9 \x80", CFileDialog::kGame + 3},
    };
    EXPECT_EQ(OwnEntries(d->Listing()), expected);
    // Without a mod the folder has no parent to go back to.
    EXPECT_EQ(d->GoBack(true), 0);
    EXPECT_EQ(d->list->firstVisible, 0);
}

TEST_F(FileDialogTest, AMissingFolderListsNothingAndATypedNameStillWorks)
{
    fs::remove_all(folder);
    auto d = Open("mine");
    EXPECT_TRUE(OwnEntries(d->Listing()).empty());
    EXPECT_EQ(Selected(*d), "Scenarios/Save Games/mine");
}

TEST_F(FileDialogTest, AClickCopiesTheWholeNameAndADoubleClickFinishes)
{
    Touch("a.b.gxg");
    Touch("b.gxg");
    auto d = Open("typed");
    ClickRow(*d, 0);
    EXPECT_STREQ(d->GetName(), "a.b");
    EXPECT_EQ(d->done, 0);
    EXPECT_EQ(Selected(*d), "Scenarios/Save Games/a.b");
    ClickRow(*d, 1, _CGXEVT_MOUSELBDOUBLECLICK_);
    EXPECT_STREQ(d->GetName(), "b");
    EXPECT_EQ(d->done, 1);
    EXPECT_EQ(d->accepted, 1);
}

TEST_F(FileDialogTest, OkCancelAndReturn)
{
    fs::create_directories(folder / "sub");
    Touch("g.gxg");
    struct Case {
        const char* what;
        int selectRow;  // -1 none
        bool ok;        // else CANCEL
        int done, accepted;
    } cases[] = {
        {"OK with nothing selected accepts the field", -1, true, 1, 1},
        {"OK with a game selected accepts", 1, true, 1, 1},
        {"OK with a sub-folder selected does nothing", 0, true, 0, 0},
        {"CANCEL finishes without accepting", 1, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Open("");
        if (c.selectRow >= 0)
            ClickRow(*d, c.selectRow);
        const CPoint at = Centre(c.ok ? d->ok : d->cancel);
        Send(*d, _CGXEVT_MOUSELBDOWN_, 0, at.x, at.y);
        EXPECT_EQ(d->done, 0) << "a press alone finishes nothing";
        Send(*d, _CGXEVT_MOUSELBUP_, 0, at.x, at.y);
        EXPECT_EQ(d->done, c.done);
        EXPECT_EQ(d->accepted, c.accepted);
    }
    // Return confirms only once the caret has left the start of the text.
    auto d = Open("name");
    Send(*d, _CGXEVT_KEYUP_, 13, 0, 0);
    EXPECT_EQ(d->done, 0);
    Send(*d, _CGXEVT_KEYUP_, GXKEY_END, 0, 0);
    Send(*d, _CGXEVT_KEYUP_, 13, 0, 0);
    EXPECT_EQ(d->done, 1);
    EXPECT_EQ(d->accepted, 1);
}

TEST_F(FileDialogTest, TheNameFieldRefusesWhatNoFileNameMayHoldAndGivesBackUtf8)
{
    auto d = Open("");
    for (int key : std::initializer_list<int>{'a', ',', '.', '/', ':', ';', '\\', ' ', 0xE9, 0x80})
        Send(*d, _CGXEVT_KEYUP_, key, 0, 0);
    EXPECT_STREQ(d->GetName(), "a \xE9\x80");
    EXPECT_EQ(Selected(*d), "Scenarios/Save Games/a \xC3\xA9\xE2\x82\xAC");
    d->name->StoreString("bad\x81");  // a byte the game's set leaves unassigned
    EXPECT_EQ(Selected(*d), "<none>");
    d->name->StoreString(std::string(CFileDialog::kNameLength, 'n').c_str());
    EXPECT_EQ(Selected(*d).size(), std::string("Scenarios/Save Games/").size() + CFileDialog::kNameLength);
}

TEST_F(FileDialogTest, AModsGamesLieBelowItsFolderNameJoinedWithASlash)
{
    std::snprintf(szModDir, sizeof szModDir, "%s", "MyMod");
    fs::create_directories(user / "MyMod" / "Scenarios" / "Save Games");
    std::ofstream(user / "MyMod" / "Scenarios" / "Save Games" / "modgame.gxg") << "x";
    auto d = Open();
    EXPECT_EQ(d->GetFolder(), "MyMod/Scenarios/Save Games");
    EXPECT_EQ(d->GetFolder().find('\\'), std::string::npos);
    const Listing listing = d->Listing();
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.front(), std::make_pair(std::string("%070[ . . ]"), CFileDialog::kParent));
    EXPECT_NE(std::find(listing.begin(), listing.end(), std::make_pair(std::string("%067modgame"), CFileDialog::kGame)),
              listing.end());
    // The parent entry is not a game: OK does nothing while it is selected.
    ClickRow(*d, 0);
    const CPoint at = Centre(d->ok);
    Send(*d, _CGXEVT_MOUSELBUP_, 0, at.x, at.y);
    EXPECT_EQ(d->done, 0);
    EXPECT_EQ(d->GoBack(false), 1);
    EXPECT_EQ(d->GetFolder(), "MyMod");
    EXPECT_EQ(d->GoBack(true), 0);
}

// A folder given with backslashes, as game paths may be written, has its
// parent behind the last one after the first character.
TEST_F(FileDialogTest, GoingBackCutsAtTheLastBackslashAfterTheFirstCharacter)
{
    struct Row {
        const char* folder;
        int answer;
        const char* after;  // the folder once gone back
        bool parentEntry;
    } rows[] = {
        {"Scenarios\\save games\\old", 1, "Scenarios\\save games", true},
        {"a\\b", 1, "a", true},
        {"\\\\x", 1, "\\", true},
        {"\\x", 0, "\\x", false},  // only the first character
        {"Scenarios/Save Games", 0, "Scenarios/Save Games", false},
    };
    for (const Row& r : rows) {
        CFileDialog d("Load", parent.get(), "", r.folder, "gxg");
        const Listing listing = d.Listing();
        const bool parentListed = !listing.empty() && listing.front().second == CFileDialog::kParent;
        EXPECT_EQ(parentListed, r.parentEntry) << r.folder;
        EXPECT_EQ(d.GoBack(true), r.answer) << r.folder;
        EXPECT_EQ(d.GetFolder(), r.folder) << "a test cut " << r.folder;
        EXPECT_EQ(d.GoBack(false), r.answer) << r.folder;
        EXPECT_EQ(d.GetFolder(), r.after) << r.folder;
    }
}

TEST(GameCharset, NamesCrossBetweenTheGamesTextAndUtf8OrNotAtAll)
{
    struct Case {
        const char* utf8;
        const char* game;  // null: does not convert
    } cases[] = {
        {"plain", "plain"},
        {"Caf\xC3\xA9", "Caf\xE9"},
        {"\xE2\x82\xAC \xC5\xB8", "\x80 \x9F"},
        {"\xC3\xBF", "\xFF"},
        {"\xE6\x97\xA5", nullptr},         // no byte for it
        {"\xC3", nullptr},                 // cut short
        {"\xC0\xA9", nullptr},             // overlong
        {"\xED\xA0\x80", nullptr},         // a surrogate
        {"\xF0\x9F\x98\x80", nullptr},     // beyond the set
        {"\xFF", nullptr},                 // never UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string game;
        EXPECT_EQ(Utf8ToGameText(c.utf8, game), c.game != nullptr);
        EXPECT_EQ(game, c.game ? c.game : "");
        if (!c.game)
            continue;
        std::string back;
        EXPECT_TRUE(GameTextToUtf8(c.game, back));
        EXPECT_EQ(back, c.utf8);
    }
    std::string out = "left";
    EXPECT_FALSE(GameTextToUtf8("a\x8D", out));
    EXPECT_EQ(out, "");
}

}  // namespace
