// The navy purchase window as the player reaches it: the capital's
// right-click menu, the arrows and OK clicked through the interface root; and a game saved while a purchase window holds an order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "windows/Player.h"
#include "windows/PurchaseWindow.h"
#include "world/Province.h"
#include "interface/RightClickMenu.h"

namespace {

constexpr int kCapital = 102;

struct Fleet {
    int province, warships, galleys, transports;
};

// The hook is a plain function and cannot reach the fixture, so what it notes is kept in a static
// list. The list outlives a single test, which is why SetUp empties it.
std::vector<Fleet>& Fleets()
{
    static std::vector<Fleet> list;
    return list;
}

// The hook that was in place before the test: Note passes events on to it and TearDown puts it
// back.
SessionHooks::ProcessHook& Previous()
{
    static SessionHooks::ProcessHook hook = nullptr;
    return hook;
}

// Sees each event handed to the process hook and notes the fleet orders. The numbers are copied
// out, so the list keeps no pointer into the event. Every event, noted or not, then goes on to the
// previous hook, whose result is returned; with no previous hook the result is 0.
int Note(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_BUILD_FLEET_)
        if (auto* b = dynamic_cast<CGXBuildFleetEvent*>(e)) {
            const auto* d = b->GetData();
            Fleets().push_back({d->province, d->warships, d->galleys, d->transports});
        }
    return Previous() ? Previous()(e) : 0;
}

// A sprite's position is its top left corner, so half its size is added: 20 wide at x 100 gives
// 110.
CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers that need the content must check for that.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The sample scenario with the capital free to build: its two works under
// way and the army it raises are gone.
harness::GameOptions FreeCapital()
{
    harness::GameOptions o;
    // The data folder is found beside the running test program through its /proc link, so the
    // working directory does not matter.
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "GXII Data Files";
    std::string text = ReadAll(data / "Scenarios" / "discovery.gxg");
    // Erases the whole line that holds the first match, with its newline. In "a\nbc\nd" a search
    // for "c" hits index 3, the line starts at 2 and three characters go, leaving "a\nd". When no
    // newline comes before the match, rfind gives npos, and npos + 1 wraps to 0, the start of the
    // text.
    const auto dropLine = [&](const std::string& what) {
        const size_t at = text.find(what);
        if (at == std::string::npos)
            return false;
        const size_t start = text.rfind('\n', at) + 1;
        text.erase(start, text.find('\n', at) + 1 - start);
        return true;
    };
    if (!dropLine("id = { type = 4712 id = 41 } action = 3 province = 102") ||
        !dropLine("id = { type = 4712 id = 42 } action = 14 province = 102") ||
        !dropLine("name = \"Army of Aragon\" location = 102")) {
        // ADD_FAILURE records the failure without returning, since the fatal assertions cannot be
        // used in a function that returns a value. The options then go back without a scenario
        // text.
        ADD_FAILURE() << "the sample scenario no longer reads as this test expects";
        return o;
    }
    o.scenarioText = text;
    return o;
}

class NavyPurchase : public ::testing::Test {
protected:
    // The edited scenario is handed over at construction, before SetUp starts the game.
    NavyPurchase() : game(FreeCapital()) {}

    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        player->m_fTreasury = 100000.0f;
        Fleets().clear();
        // The old hook must be read before Note is installed. The other way round Previous() would
        // be Note itself, and the first event would make it call itself without end.
        Previous() = SessionHooks::GetProcessHook();
        SessionHooks::SetProcessHook(&Note);
        ASSERT_TRUE(game.Frames(1));
    }
    void TearDown() override { SessionHooks::SetProcessHook(Previous()); }

    // A point of the map where picking finds the capital's own city.
    bool FindCapital(CPoint* at)
    {
        // Tries every second pixel of this part of the screen, row by row, and stops at the first
        // hit. The pick is the left operand, so provinceUnderMouse is read after the pick at the
        // same point. Without a hit *at is left alone.
        for (int y = 40; y <= 490; y += 2)
            for (int x = 240; x <= 790; x += 2)
                if (player->GetSelectionAt(x, y) == SELECTION_OWN_CITY && player->provinceUnderMouse == kCapital) {
                    *at = CPoint(x, y);
                    return true;
                }
        return false;
    }
    // The frame after the click lets the window act on it before the caller reads its counts and
    // buttons. A failed assertion here leaves only Click, not the test that called it.
    void Click(CSprite& b)
    {
        const CPoint c = Centre(b);
        game.Click(c.x, c.y);
        ASSERT_TRUE(game.Frames(1));
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
};

// Follows one order all the way: right click on the city, the menu's entry, the window with its
// arrows, OK, and the event that Note catches.
TEST_F(NavyPurchase, TheCapitalsMenuOpensTheWindowWhoseClicksOrderTheShips)
{
    CPoint at;
    ASSERT_TRUE(FindCapital(&at)) << "the capital is not on the opening view";
    const int port = kCapital;
    ASSERT_EQ(player->CanBuildFleet(port, 0, 0, 0), 1) << "the capital may not build ships";
    game.RightClick(at.x, at.y);
    ASSERT_NE(player->rightClickMenu, nullptr) << "no menu for the capital";
    ASSERT_TRUE(game.Frames(1));
    CRightClickAction* entry = nullptr;
    // The menu's list holds entries by their base type, so the cast picks out the actions and the
    // button id picks the one for ships.
    for (CNewListBoxEntry* e : *player->rightClickMenu)
        if (auto* a = dynamic_cast<CRightClickAction*>(e); a && a->button == BUTTON_BUILD_NAVY)
            entry = a;
    ASSERT_NE(entry, nullptr) << "the capital's menu offers no ships";
    game.MoveMouse(entry->x + 8, entry->y + entry->GetHeight() / 2);
    game.Click(entry->x + 8, entry->y + entry->GetHeight() / 2);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(player->currentState, STATE_PURCHASE_NAVY);
    EXPECT_EQ(CGameMapProvince::nSelected, port);
    auto* w = dynamic_cast<CPurchaseNavyWindow*>(player->GetWindow(STATE_PURCHASE_NAVY));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->order, nullptr);
    EXPECT_EQ(w->order->GetLocation(), port);
    EXPECT_TRUE(w->okButton->disabled) << "an empty order";

    // Ships one by one: two warships, one taken back, one transport.
    Click(*w->plus[0]);
    Click(*w->plus[0]);
    Click(*w->plus[2]);
    Click(*w->minus[0]);
    Click(*w->minus[1]);  // no galleys to take back
    // Columns 0, 1 and 2 are warships, galleys and transports: 1 + 1 - 1 = 1 warship, galleys stay
    // at 0 instead of going negative, and 1 transport.
    EXPECT_EQ(w->Ordered(0), 1);
    EXPECT_EQ(w->Ordered(1), 0);
    EXPECT_EQ(w->Ordered(2), 1);
    ASSERT_FALSE(w->okButton->disabled);
    Click(*w->okButton);
    ASSERT_EQ(Fleets().size(), 1u);
    EXPECT_EQ(Fleets()[0].province, port);
    EXPECT_EQ(Fleets()[0].warships, 1);
    EXPECT_EQ(Fleets()[0].galleys, 0);
    EXPECT_EQ(Fleets()[0].transports, 1);
    // The window is still read here after the player has left its state, so it has to outlive
    // being shown.
    EXPECT_EQ(w->order, nullptr) << "the sent order is gone";
    EXPECT_EQ(player->currentState, STATE_PROVINCE);
}

// A game saved while the army purchase window holds an order keeps no trace
// of it: not its id, not its troops, not a unit more than the world has.
TEST_F(NavyPurchase, AGameSavedWhileAPurchaseWindowIsOpenCarriesNoOrder)
{
    // Saved before, to count the units a save holds.
    ASSERT_NE(gpGame->SaveAs("Scenarios/before_order.gxg"), 0);
    const std::string before = ReadAll(game.UserFolder() / "Scenarios" / "before_order.gxg");
    ASSERT_FALSE(before.empty());

    // The window takes its order's province from the selection, so this comes before the switch of
    // state.
    CGameMapProvince::nSelected = player->m_nCapital;
    player->SwitchState(STATE_PURCHASE_ARMY);
    ASSERT_TRUE(game.Frames(1));
    auto* w = dynamic_cast<CPurchaseArmyWindow*>(player->GetWindow(STATE_PURCHASE_ARMY));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->order, nullptr);
    // An odd number that can be searched for in the saved text. The search ends at the decimal
    // point, so it does not depend on how many decimals the save writes.
    w->order->SetInfantry(7777.0f);
    // A copy, so that the check at the end compares the open order with the id it had before the
    // save.
    const CGXID id = w->order->GetID();
    ASSERT_NE(gpGame->SaveAs("Scenarios/with_order.gxg"), 0);
    const std::string saved = ReadAll(game.UserFolder() / "Scenarios" / "with_order.gxg");
    ASSERT_FALSE(saved.empty());
    // Spelled the way the scenario files write an id, or the search would have nothing to match.
    const std::string idText = "id = { type = " + std::to_string(id.type) + " id = " + std::to_string(id.number) + " }";
    EXPECT_EQ(saved.find(idText), std::string::npos) << "the order's id " << idText << " is in the save";
    EXPECT_EQ(saved.find("inf = 7777."), std::string::npos) << "the order's troops are in the save";
    const auto count = [](const std::string& text, const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    // Equal counts also rule out a unit written under another id or with other troops, which the
    // two searches above would not find.
    EXPECT_EQ(count(saved, "landunit ="), count(before, "landunit ="));
    EXPECT_EQ(player->currentState, STATE_PURCHASE_ARMY) << "saving closed the window";
    EXPECT_EQ(w->order->GetID(), id) << "saving took the open order";
}

}  // namespace
