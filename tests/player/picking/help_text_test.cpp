// The help box's texts for what lies under the mouse: which rule speaks
// first (status bar, in-game menu, buttons, minimap, side bar, pop-ups,
// then the map), the map's texts by pick kind and map mode, and the help
// frame that keeps its size.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "MenuScene.h"
#include "interface/InformationWindow.h"
#include "interface/Window.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "session/RoutingHooks.h"
#include "windows/BoundedText.h"
#include "windows/PopupDialog.h"
#include "world/Ledger.h"
#include "world/TechnologySet.h"

namespace playertest {
namespace {

// Has a fixed instant text, so a test can tell that the help came from the window, and a null
// delayed one, which has to end as an empty help text.
class SpeakingWindow : public CInformationWindow {
public:
    explicit SpeakingWindow(CGXPlayer* owner) : CInformationWindow(owner, "GFX/Interface/iw_none.bmp") {}
    char* GetInstantRollover(int, int) override { return instant; }
    char* GetDelayedRollover(int, int) override { return nullptr; }
    char instant[32] = "the window's own";
};

// Claims each screen point through WithinSmall, so its offer competes with the map's text wherever
// the mouse is put.
class SmallPopup : public CPopupDialog {
public:
    explicit SmallPopup(CGXPlayer* p) : CPopupDialog(p, 0, 0) {}
    bool WithinSmall(int, int) const override { return true; }
    const char* GetRollover() const override { return "an offer"; }
};

class Help : public MenuScene {
protected:
    // The texts for the screen point.
    std::pair<std::string, std::string> At(CPoint screen)
    {
        // The mouse is moved first because SetHelpText takes no point and works from the pointer's
        // place. The texts are returned as strings, so a later call leaves earlier results alone.
        MouseAt(screen);
        player->SetHelpText();
        return {player->instantHelp, player->delayedHelp};
    }
    std::pair<std::string, std::string> AtWorld(int x, int y) { return At(Screen(x, y)); }
    static std::string Fmt(const char* key, std::initializer_list<TextArg> args = {})
    {
        char out[1024];
        return FormatLocalised(out, sizeof out, key, args);
    }
    void ShowStatusBar()
    {
        // The frame's place is set after the drawing, so it is 232, 4 whatever the drawing did.
        // Fixed points in the status bar test, such as 500, 26, count on it.
        player->DrawStatusBar();
        player->statusBarFrame->x = 232;
        player->statusBarFrame->y = 4;
    }
    static CPoint Inside(CSprite* s)
    {
        // The sprite's middle in whole numbers: at x 100 with a width of 31 it is 115. The sprite
        // must have its place and size before this is called.
        return CPoint(s->GetPosition().x + s->GetWidth() / 2, s->GetPosition().y + s->GetHeight() / 2);
    }
};

TEST_F(Help, TheStatusBarExplainsItsIcons)
{
    ShowStatusBar();
    player->m_fTreasury = 250.7f;
    player->m_pLedger->lastMonthIncome[0] = 10.0f;  // tax
    player->m_pLedger->lastMonthIncome[6] = 99.0f;  // a loan is no income of the month's balance
    player->m_pLedger->lastMonthExpense[0] = 3.0f;  // army upkeep
    // The month's balance: 10 of tax less 3 of upkeep is 7. Of the estimated 20, the 80 percent
    // not kept for the treasury is 16, so the text shows 7 - 16 = -9.0. With the loan counted it
    // would be 90.0.
    player->m_fEstimation = 20.0f;
    player->m_afInvestment[CGXCountry::kShareTreasury] = 0.2f;
    EXPECT_EQ(At(Inside(player->treasuryIcon)),
              std::make_pair(std::string("Treasury: 250 ducats\r\nThis month: -9.0 ducats"), Text("BAR_TREASURY_D")));
    player->m_fManpower = 12.9f;
    // The limit shown is twice this value, cut after the doubling: 3.6 gives 7.2 and shows 7,
    // where cutting first would give 6. The monthly gain is the value itself, cut to 3.
    player->m_fMaxManpower = 3.6f;
    EXPECT_EQ(At(Inside(player->soldierIcon)), std::make_pair(std::string("Manpower: 12 (at most 7)"),
                                                              std::string("The provinces give 3 men each month.")));
    player->m_fColonists = 2.5f;
    EXPECT_EQ(At(Inside(player->colonistIcon)).first, Fmt("BAR_COLONIST_I", {2, player->GetYearlyColonists()}));
    EXPECT_EQ(At(Inside(player->colonistIcon)).second, player->GetYearlyColonistsString());
    CGXInterfaceBaseBtn* pause = player->buttonDB->GetButton(BUTTON_PAUSE);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(At(Inside(pause)), std::make_pair(std::string(pause->upperText), std::string(pause->lowerText)));
    // The flag: the stability's sign and whole value.
    player->smallFlag->AllocateBitmap("GFX/Map/Flags/flag_war.bmp");
    // Inside needs both the size, which comes from the bitmap, and this place.
    player->smallFlag->MoveTo(604, 8);
    for (auto [level, text] : {std::pair{-2, "Stability: -2"}, std::pair{0, "Stability: +0"}, std::pair{3, "Stability: +3"}}) {
        player->m_pTechnology->stability.level = level;
        EXPECT_EQ(At(Inside(player->smallFlag)).first, text);
    }
    // On the bar between the icons: nothing, and no other rule speaks.
    EXPECT_EQ(At(CPoint(500, 26)), std::make_pair(std::string(), std::string()));
    // The bar speaks even while the in-game menu is open.
    RoutingHooks::SetReceiver(RoutingHooks::Target::InGameMenu, [](CGXEvent*) { return 0; });
    EXPECT_FALSE(At(Inside(player->treasuryIcon)).first.empty());
    // The receiver is static state, so the test takes it out again; left in place, it would keep
    // the in-game menu open for whatever runs next.
    RoutingHooks::SetReceiver(RoutingHooks::Target::InGameMenu, nullptr);
}

TEST_F(Help, TheInGameMenuSilencesTheRest)
{
    // Shows that the point has a text while no menu is open; without this the empty results below
    // would prove nothing.
    ASSERT_FALSE(AtWorld(1110, 410).first.empty());
    RoutingHooks::SetReceiver(RoutingHooks::Target::InGameMenu, [](CGXEvent*) { return 0; });
    EXPECT_EQ(AtWorld(1110, 410), std::make_pair(std::string(), std::string()));
    EXPECT_EQ(AtWorld(1062, 462), std::make_pair(std::string(), std::string()));
    RoutingHooks::SetReceiver(RoutingHooks::Target::InGameMenu, nullptr);
}

TEST_F(Help, ButtonsTheMinimapAndTheSideBarsWindow)
{
    ShowSideBar();
    player->AddButtons();
    CGXInterfaceBaseBtn* zoom = player->buttonDB->GetButton(BUTTON_ZOOM_OUT);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(At(Inside(zoom)), std::make_pair(Text("BUTTONS_ZOOM_OUT_UP"), Text("BUTTONS_ZOOM_OUT_LOW")));
    // A rollover is a format of the button's number; one that asks for
    // other values shows the button's name.
    std::snprintf(zoom->upperText, sizeof zoom->upperText, "%s", "Page %d of the book");
    zoom->data = 7;
    EXPECT_EQ(At(Inside(zoom)).first, "Page 7 of the book");
    // As a format this would read two strings and write through a pointer, none of which is
    // passed. The text is not used, and the name is shown.
    std::snprintf(zoom->upperText, sizeof zoom->upperText, "%s", "%s%s%n");
    EXPECT_EQ(At(Inside(zoom)).first, "BUTTON_ZOOM_OUT");
    // An escaped percent asks for no value, so this one is accepted as a format and shows a single
    // sign.
    std::snprintf(zoom->upperText, sizeof zoom->upperText, "%s", "100%% sure");
    EXPECT_EQ(At(Inside(zoom)).first, "100% sure");

    static unsigned char grid[CMiniMap::kGridColumns * CMiniMap::kGridRows] = {};
    // The pointer is static and shared, so the test's own minimap is deleted and the saved one put
    // back once the check is done.
    CMiniMap* saved = CGameMapView::MiniMap;
    CGameMapView::MiniMap = new CMiniMap(grid);
    EXPECT_EQ(At(CPoint(CMiniMap::kLeft + 40, CMiniMap::kTop + 10)), std::make_pair(std::string(), Text("MINIMAP_DRO")));
    delete CGameMapView::MiniMap;
    CGameMapView::MiniMap = saved;

    // The old window is deleted before its slot is overwritten, or it would be lost. The slot
    // matches the currentState set below, so this is the window that speaks.
    delete player->informationWindows[STATE_NONE];
    player->informationWindows[STATE_NONE] = new SpeakingWindow(player);
    player->currentState = STATE_NONE;
    ASSERT_TRUE(player->IsOverSideBar(CPoint(100, 200)));
    EXPECT_EQ(At(CPoint(100, 200)), std::make_pair(std::string("the window's own"), std::string()));
}

// The side bar's buttons are named in words, as the player reads them
// under the pointer (they once read "Vp", "Set budget", "View financial").
TEST_F(Help, TheSideBarsButtonsAreNamedInWords)
{
    ShowSideBar();
    player->AddButtons();
    const struct {
        int id;
        const char* name;
    } rows[] = {
        {BUTTON_SET_BUDGET, "Treasury"},         {BUTTON_VIEW_FINANCIAL, "Finances"},
        {BUTTON_VP, "Victory points"},           {BUTTON_VIEW_LAND, "Land forces"},
        {BUTTON_VIEW_NAVAL, "Naval forces"},     {BUTTON_MAPMODE_POLITICAL, "Political map"},
    };
    for (const auto& r : rows) {
        CGXInterfaceBaseBtn* b = player->buttonDB->GetButton(r.id);
        ASSERT_NE(b, nullptr) << r.name;
        EXPECT_EQ(At(Inside(b)).first, r.name);
    }
    EXPECT_EQ(Text("BUTTONS_GAME_SETTING_UP"), "Game settings");
}

TEST_F(Help, APopUpsSmallFormSpeaksUnlessTheMapHasMoreToSay)
{
    new SmallPopup(player);  // the player's list owns it
    // The pop-up covers both points tried here. The province's text replaces its offer, while the
    // sea gives none in mode 4 and the offer stays.
    CGameMapBase::MapMode = MapModeWords{1, 0x1 | 0x4 | 0x10, 0};
    EXPECT_EQ(AtWorld(1110, 410).first, Fmt("RINFO", {CProvince::GetProvince(Capital)->GetName()}))
        << "the province's text follows the pop-up's";
    CGameMapBase::MapMode.mode = 4;
    EXPECT_EQ(AtWorld(1090, 590).first, "an offer") << "the sea says nothing in the trade mode";
}

TEST_F(Help, AStackOfTwoCountriesNamesEachOnce)
{
    CGXCountry* third = Other(9);
    CGXLandUnit* ally = MakeArmy(third, Abroad, ++number, 1000, 500, 2);
    Place(ally, CPoint(-5000, -5000));
    CGXLandUnit* second = MakeArmy(foreign, Abroad, ++number, 500);
    Place(second, CPoint(-5000, -5000));
    const auto [instant, delayed] = AtWorld(1412, 412);
    EXPECT_EQ(instant, "");
    // The men add up over the stack: 3000 already there, 1500 + 2 of the third country and 500
    // newly made give 5002. The foreign country has two armies but is named once.
    EXPECT_EQ(delayed, Fmt("RPMEN", {3000 + 1500 + 2 + 500}) + "\n" + foreign->GetName() + "\n" + third->GetName());
}

TEST_F(Help, ThePlayersOwnUnitsTellTheirStrength)
{
    auto [instant, delayed] = AtWorld(1062, 462);
    EXPECT_EQ(instant, big->GetName());
    EXPECT_EQ(delayed, "(6000/0/0)");
    EXPECT_EQ(player->helpShieldCountry, K);
    // A half ship is shown as a whole one: 2.5 becomes 3, while 1 and 3 stay.
    fleet->SetShips(2.5f, 1.0f, 3.0f);
    std::tie(instant, delayed) = AtWorld(1052, 552);
    EXPECT_EQ(delayed, "(3/1/3)\n0[10]");
    EXPECT_EQ(CProvince::GetProvince(Harbour)->port->highlighted, 1) << "the harbour is lit";
    // Elsewhere no shield.
    AtWorld(1350, 450);
    EXPECT_EQ(player->helpShieldCountry, 0);
}

TEST_F(Help, TheMapsEdgeAndTheUnknownByMapMode)
{
    // Entered for this test, so that the point 1520, 720 hits the map's edge. Boxes hands out a
    // shared collection, so the entry is erased at the end.
    Boxes()[2021] = CRect(1500, 700, 1599, 799);
    struct Case {
        int mode;
        const char* edge;
        // Null stands for no text at all, as in mode 2.
        const char* unknown;
    } cases[] = {{0, "BORDER", "TERRAINCOGNITA"}, {1, "BORDER", "TERRAINCOGNITA"}, {2, "BORDER", nullptr},
                 {4, "BORDER", "TERRAINCOGNITA"}, {7, "BORDER", "TERRAINCOGNITA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CGameMapBase::MapMode.mode = c.mode;
        EXPECT_EQ(AtWorld(1520, 720).first, Text(c.edge));
        EXPECT_EQ(AtWorld(1250, 550).first, c.unknown ? Text(c.unknown) : std::string());
    }
    Boxes().erase(2021);
}

TEST_F(Help, ProvincesBySeaAndMapMode)
{
    struct Case {
        const char* why;
        int mode;
        CPoint world;
        std::string instant;
    };
    const std::string seaName = CProvince::GetProvince(Sea)->GetName();
    const Case cases[] = {
        {"the sea in the political mode", 0, {1090, 590}, seaName},
        {"the sea in the normal mode", 1, {1090, 590}, seaName},
        {"the sea in the trade mode", 4, {1090, 590}, ""},
        {"a foreign province in the political mode: its owner", 0, {1450, 480}, foreign->GetName()},
        {"a free province in the colonisation mode with no money", 10, {1350, 450}, Text("CANTSENDCOLONIST2")},
        {"a foreign one in the colonisation mode", 10, {1450, 480}, Fmt("CANTSENDCOLONIST1", {foreign->GetName()})},
        {"a province of no centre while sending merchants", 4, {1350, 450}, ""},
    };
    player->m_fTreasury = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGameMapBase::MapMode = MapModeWords{c.mode, 0x4 | 0x10, 0};
        EXPECT_EQ(AtWorld(c.world.x, c.world.y).first, c.instant);
    }
    // The same point said nothing in mode 4 a moment ago; the merchant state alone brings the
    // refusal. It is put back before the last check.
    player->currentState = STATE_MERCHANT;
    CGameMapBase::MapMode = MapModeWords{4, 0x4 | 0x10, 0};
    EXPECT_EQ(AtWorld(1350, 450).first, Text("CANTSENDMER"));
    player->currentState = STATE_NONE;
    // The owner and the one who holds it.
    CGameMapBase::MapMode = MapModeWords{1, 0x4 | 0x10, 0};
    // Holder and owner now differ, which brings the line with both names. It stands in the delayed
    // text, after a line break.
    CProvince::GetProvince(Abroad)->controller = player;
    EXPECT_EQ(AtWorld(1450, 480).second, "\n" + Fmt("ROWNCON", {foreign->GetName(), player->GetName()}));
}

TEST_F(Help, TheHelpFrameKeepsItsSize)
{
    // Sizes are cut to whole tiles of 8: 101 by 57 is 12 by 7 tiles, so 96 by 56. 103 by 63 comes
    // to the same and keeps the frame. A width of 10 would be one tile, and the least of three
    // makes it 24.
    player->SetHelpWindow(101, 57);
    CWindow* frame = player->helpFrame;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 96);
    EXPECT_EQ(frame->height, 56);
    player->SetHelpWindow(101, 57);
    player->SetHelpWindow(103, 63);
    EXPECT_EQ(player->helpFrame, frame) << "the same whole tiles";
    player->SetHelpWindow(10, 10);
    // Read again, since the new size brought a new frame and the old pointer may no longer be
    // good.
    frame = player->helpFrame;
    EXPECT_EQ(frame->width, 24);
    player->SetHelpWindow(12, 9);
    EXPECT_EQ(player->helpFrame, frame) << "a small box keeps its three tiles";
    player->SetHelpWindow(110, 57);
    // Compared by width, not by address, because a new frame could be given the old one's memory.
    // 110 comes to 13 tiles.
    EXPECT_NE(player->helpFrame->width, 24);
}

// The frame follows the pointer: the boxes that open without a place of
// their own open where they would have without the help box's sizes.
TEST_F(Help, NewHelpFramesLeaveTheBoxesPlacesAlone)
{
    const CPoint next = CWindow::_CenterPos;
    // In whole tiles these are 5, 15, 25 and 10 wide, so no call can keep the frame of the one
    // before.
    for (int width : {40, 120, 200, 80})
        player->SetHelpWindow(width, 24);
    EXPECT_EQ(CWindow::_CenterPos.x, next.x);
    EXPECT_EQ(CWindow::_CenterPos.y, next.y);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The size counts the closing zero: the two short lines have 7 characters and need 8. At 7 the
// second line goes as a whole. A line is cut inside only when it is the first, as with size 5,
// which keeps 4 characters.
TEST(BoundedText, ATextThatDoesNotFitKeepsItsWholeLines)
{
    struct Case {
        const char* why;
        const char* text;
        size_t size;
        const char* kept;
    } cases[] = {
        {"it fits", "one\ntwo", 8, "one\ntwo"},
        {"the second line does not fit", "one\ntwo", 7, "one\n"},
        {"a CR LF line end is kept whole", "one\r\ntwo", 7, "one\r\n"},
        {"a first line longer than the room is cut at the room", "a long line", 5, "a lo"},
        {"nothing", "", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        char out[16];
        // Filled with a letter, so that a missing closing zero is not hidden by zeros already in
        // the array.
        std::memset(out, 'x', sizeof out);
        boundedtext::CopyLines(out, c.size, c.text);
        EXPECT_STREQ(out, c.kept);
    }
    // A help text of many lines ends with a whole one.
    std::string many;
    // These lines come to 18890 characters, more than twice the buffer's 8192, so the cut is sure
    // to happen.
    for (int i = 0; i < 2000; ++i)
        many += "line " + std::to_string(i) + "\n";
    char help[8192];
    boundedtext::CopyLines(help, sizeof help, many);
    const size_t n = std::strlen(help);
    EXPECT_LT(n, sizeof help);
    EXPECT_EQ(help[n - 1], '\n');
    EXPECT_EQ(many.compare(0, n, help), 0);
}

}  // namespace
}  // namespace playertest
