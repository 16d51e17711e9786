// The own and the foreign province windows on the player's headless screen:
// the town's style, which buildings take part, the frames of church and
// houses, buttons that stay bright when built, the manufactory panel's rows,
// the switches to the siege, foreign and empty windows, the rollovers of
// income and fortress, the foreign province's ratings, a trading post's
// numbers, the burn button's place and a province in no centre of trade;
// the copy of the town that follows every change of what it is drawn from;
// and a Latin city drawn against its golden.
//
// To remake the golden after an intended change of the drawing (look at the
// new picture before committing it):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_windows --gtest_filter='*LatinCity*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../golden/GoldenPicture.h"
#include "../military/CombatMaker.h"
#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "interface/ConfirmDialog.h"
#include "interface/InterfaceFont.h"
#include "interface/LightedButton.h"
#include "military/Leader.h"
#include "military/UnitList.h"
#include "session/EventTypes.h"
#include "windows/HProvinceWindow.h"
#include "windows/ProvinceWindow.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/PiwCity.h"
#include "world/TradingPost.h"

namespace playertest {
namespace {

// The base fixture of these tests. It swaps both province windows for fresh ones, gives the
// player's province a small hand-made town, and owns the cities and trading posts that City and
// Post make. Tests set state on the province, switch the player to a window's state, then send
// events or draw and read the result.
class ProvinceWindowTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The country table is global and outlives the test, so the value is kept here and put
        // back in TearDown. Nationality 0 together with religion 0 gives style 0, which the file
        // names of the Latin buildings rely on.
        savedNationality = DBCountries[1].cityNationality;
        DBCountries[1].cityNationality = 0;
        // The old window is deleted before its slot in the player takes the new one. The entry in
        // windows is cleared for the same state, so nothing can reach a replaced window through
        // it.
        delete player->informationWindows[STATE_PROVINCE];
        player->informationWindows[STATE_PROVINCE] = own = new CProvinceWindow(player);
        windows[STATE_PROVINCE] = nullptr;
        delete player->informationWindows[STATE_HPROVINCE];
        player->informationWindows[STATE_HPROVINCE] = foreign = new CHProvinceWindow(player);
        windows[STATE_HPROVINCE] = nullptr;
        for (CProvinceWindow* w : {own})
            w->MoveTo(0, 103);
        // With the top edge at 103, a point inside the window is given below as 103 plus its row
        // in the window.
        foreign->MoveTo(0, 103);
        CProvince& p = Own();
        p.SetName("Coraburg");
        p.income = 5;
        // The province borrows the fixture's layout. TearDown must take this pointer back before
        // the layout goes.
        p.cityPicture = &layout;
        Add(0, 88, 52, BUTTON_CHURCH);
        Add(5, 150, 58, BUTTON_EXPAND_FORTRESS);
        Add(7, 14, 76, BUTTON_BUILD_ARMY);
        Add(8, 24, 170, BUTTON_BUILD_BAILIFF);
        Add(9, 74, 172, BUTTON_BUILD_CITYRIGHTS);
        Add(10, 124, 170, BUTTON_BUILD_COURTHOUSE);
        Add(11, 160, 124, BUTTON_BUILD_MANUFACTORY);
        Add(6, 84, 236, BUTTON_BUILD_NAVY);
        // Entries without a button keep the id -1, which ShouldShow refuses. They are scenery that
        // no click in these tests is aimed at.
        Add(1, 22, 124);
        Add(2, 50, 120);
        Add(14, 4, 44, -1, 1);
        Add(16, 180, 200);
        Add(17, 146, 96);
        CGameMapProvince::nSelected = kOwn;
    }
    void TearDown() override
    {
        // The settlements go before the base TearDown runs, and the slots are cleared so that none
        // points at a deleted object.
        for (CGXCity*& c : cities) {
            delete c;
            c = nullptr;
        }
        for (CGXTradingPost*& t : posts) {
            delete t;
            t = nullptr;
        }
        // The province table is static while layout dies with the fixture, so a pointer left
        // behind would dangle in the next test. Other provinces' pictures are left alone.
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
            if (CGameMapProvince::Province[i].cityPicture == &layout)
                CGameMapProvince::Province[i].cityPicture = nullptr;
        DBCountries[1].cityNationality = savedNationality;
        PlayerTest::TearDown();
    }
    CProvince& Own() { return CGameMapProvince::Province[kOwn]; }
    // The stored x is 4 more than the one given: the church added at 88 stands at 92. The y is
    // stored as it is. Code that needs a building's place should therefore read the entry, not the
    // numbers in SetUp.
    void Add(int kind, int x, int y, int button = -1, int tree = 0)
    {
        layout.Append(new CPiwEntry{kind, x + 4, y, button, tree});
    }
    // Makes a city and puts it in the province. The fixture keeps ownership, so a test must not
    // delete it, and the array has room for four in one test. In these tests 400 people make a
    // colony and 1500 a city.
    CGXCity* City(int province, float population)
    {
        auto* city = new CGXCity;
        city->SetPopulation(population);
        city->SetInProvince(province);
        cities[ncities++] = city;
        return city;
    }
    // The counterpart of City for trading posts, with the same ownership and the same limit of
    // four.
    CGXTradingPost* Post(int province, float level)
    {
        auto* post = new CGXTradingPost;
        post->SetLevel(level);
        post->SetInProvince(province);
        posts[nposts++] = post;
        return post;
    }
    CGXInterfaceBaseBtn* B(int id) { return player->buttonDB->buttons[id]; }
    // The entry of a button in the layout.
    CPiwEntry* EntryOf(int id)
    {
        // The first match wins and a missing id gives null. Asking for -1 would find the first
        // piece of scenery, the entry of kind 1.
        for (CPiwEntry* e : layout)
            if (e->button == id)
                return e;
        return nullptr;
    }
    int Send(int type, int x = 0, int y = 0, CInformationWindow* to = nullptr)
    {
        // The event goes straight to the Update of one window, by default the own province's, and
        // the result of Update comes back. The player's current state plays no part in where it
        // goes, so a test can send to a window that is not showing.
        CInformationWindow* w = to ? to : static_cast<CInformationWindow*>(own);
        return uitest::InterfaceTest::Send(type, 0, x, y, [&](CGXInputEvent* e) { return w->Update(e); });
    }
    // A click in the middle of a building's spot (its picture is hit on its
    // whole rectangle here: the test's point need not find opaque pixels).
    void ClickBuilding(int id)
    {
        // A failed assertion here ends this helper but not the calling test, which goes on to its
        // own checks.
        CPiwEntry* e = EntryOf(id);
        ASSERT_NE(e, nullptr);
        // The flag is not put back, so the button stays hit on its whole rectangle for the rest of
        // the test.
        B(id)->rectangleHit = 1;
        // The point lies 4 pixels inside the building's corner. The fortress, added at 150, 58, is
        // stored at 154, 58 and gets its click at 158, 165.
        const int x = e->x + 4, y = 103 + e->y + 4;
        Send(_CGXEVT_MOUSELBDOWN_, x, y);
        Send(_CGXEVT_MOUSELBUP_, x, y);
    }
    std::string Instant(int x, int y, CInformationWindow* w)
    {
        // A window may answer null for no text. Building a string from null is undefined, so null
        // becomes a word that the tests can compare with.
        const char* t = w->GetInstantRollover(x, y);
        return t ? t : "(null)";
    }
    std::string Delayed(int x, int y, CInformationWindow* w)
    {
        const char* t = w->GetDelayedRollover(x, y);
        return t ? t : "(null)";
    }
    static std::string Text(const char* key) { return TextStrings.GetString(key); }
    // The back buffer's column where the window stands (and where it moves).
    static constexpr int kColumnWidth = 224, kColumnHeight = 460;
    // Reads the column row by row, so pixel x, y lands at y * 224 + x, the order SetColumn relies
    // on. A height of 460 is enough for both places of the window: its 336 rows end at 439 when it
    // stands at 103 and at 447 when it stands at 111.
    static std::vector<uint16_t> Column()
    {
        std::vector<uint16_t> c;
        for (int y = 0; y < kColumnHeight; ++y)
            for (int x = 0; x < kColumnWidth; ++x)
                c.push_back(Pixel(x, y));
        return c;
    }
    // Puts back what Column read, so that a second paint can start from the same pixels as the
    // first.
    static void SetColumn(const std::vector<uint16_t>& c)
    {
        for (int y = 0; y < kColumnHeight; ++y)
            for (int x = 0; x < kColumnWidth; ++x)
                SetPixel(x, y, c[static_cast<size_t>(y) * kColumnWidth + x]);
    }

    // Both windows also sit in the player's informationWindows. This fixture keeps the pointers
    // for direct access and does not delete them itself.
    CProvinceWindow* own = nullptr;
    CHProvinceWindow* foreign = nullptr;
    CPiwCity layout;
    // Filled from the front, with ncities as the next free slot. Unused slots stay null, which
    // delete accepts in TearDown.
    CGXCity* cities[4] = {};
    int ncities = 0;
    CGXTradingPost* posts[4] = {};
    int nposts = 0;
    int savedNationality = 0;
};

// ---------------------------------------------------------------- style

TEST_F(ProvinceWindowTest, TheStyleFollowsTheOwnersCityNationalityThenOrthodoxy)
{
    // A nationality with a style of its own wins over religion: 64 gives 5 under religion 0 and
    // under religion 4. Where the nationality has none, as with 12 or 0, religion 4 gives style 2
    // and religion 0 gives the default 0.
    const struct {
        int nationality;
        int religion;
        int style;
    } rows[] = {
        {64, 0, 5}, {44, 0, 7}, {62, 0, 4}, {63, 0, 4}, {76, 0, 6}, {335, 0, 1}, {65, 0, 3},
        {12, 0, 0}, {12, 4, 2}, {0, 4, 2},  {64, 4, 5},
    };
    for (const auto& r : rows) {
        // The trace packs both inputs into one number: 644 is nationality 64 with religion 4.
        SCOPED_TRACE(r.nationality * 10 + r.religion);
        DBCountries[1].cityNationality = r.nationality;
        player->m_religion.religion = static_cast<GXReligionType>(r.religion);
        EXPECT_EQ(own->GetFlavor(), r.style);
    }
    // The last row left nationality 64 in the table, which would give 5. The 0 expected here shows
    // that without an owner no country is asked at all.
    Own().owner = nullptr;
    EXPECT_EQ(own->GetFlavor(), 0) << "no owner";
    EXPECT_STREQ(CProvinceWindow::_PathNames[own->GetFlavor()], "Latin");
}

TEST_F(ProvinceWindowTest, ShouldShowAdmitsTheImprovementsOnlyInACityThatIsNoColony)
{
    const int improvements[] = {BUTTON_BUILD_MANUFACTORY, BUTTON_BUILD_BAILIFF, BUTTON_BUILD_CITYRIGHTS,
                                BUTTON_BUILD_COURTHOUSE};
    const int always[] = {BUTTON_CHURCH, BUTTON_EXPAND_FORTRESS, BUTTON_BUILD_ARMY, BUTTON_BUILD_NAVY};
    EXPECT_FALSE(own->ShouldShow(-1));
    // No settlement: the improvements stay away, the rest takes part.
    for (int id : improvements)
        EXPECT_FALSE(own->ShouldShow(id)) << id;
    for (int id : always)
        EXPECT_TRUE(own->ShouldShow(id)) << id;
    // One settlement serves both halves: with 400 people it is still a colony and the improvements
    // stay hidden, and raised to 1500 it passes as a city.
    CGXCity* colony = City(kOwn, 400);
    for (int id : improvements)
        EXPECT_FALSE(own->ShouldShow(id)) << "colony " << id;
    colony->SetPopulation(1500);  // a colonial city is no colony
    for (int id : improvements)
        EXPECT_TRUE(own->ShouldShow(id)) << "city " << id;
    EXPECT_FALSE(own->ShouldShow(-1));
}

TEST_F(ProvinceWindowTest, ATradingPostShowsOnlyItsPictureInTheChurchsPlace)
{
    Post(kOwn, 3);
    for (int id : {BUTTON_EXPAND_FORTRESS, BUTTON_BUILD_ARMY, BUTTON_BUILD_NAVY, BUTTON_BUILD_MANUFACTORY,
                   BUTTON_BUILD_BAILIFF})
        EXPECT_FALSE(own->ShouldShow(id)) << id;
    // The post has no button of its own. It borrows the church's, so that is the one id here that
    // must still be admitted.
    EXPECT_TRUE(own->ShouldShow(BUTTON_CHURCH));
    // Entering the state loads the picture into the button, and drawing then picks the frame. The
    // file name can be read after the switch, but the frame needs the Draw. The frame is the
    // post's level less one, so level 3 shows frame 2.
    player->SwitchState(STATE_PROVINCE);
    EXPECT_STREQ(B(BUTTON_CHURCH)->GetFileName(), "GFX/Interface/PIW/buildings/trading.bmp");
    EXPECT_EQ(B(BUTTON_CHURCH)->totalFrames, 6);
    own->Draw(0);
    EXPECT_EQ(B(BUTTON_CHURCH)->currentFrame, 2) << "level 3";
}

// ---------------------------------------------------------------- frames

TEST_F(ProvinceWindowTest, TheChurchGrowsWithTheCityAndTheColony)
{
    CGXCity* city = City(kOwn, 400);
    // For a colony of 400 people the colony level decides: 1, 2 and 3 give frames 0, 1 and 2,
    // levels 4 and 5 share frame 3, and 6 and 10 both give 4. From 1500 people on it is the city
    // level plus 4, so level 2 gives 6 and level 6 gives the last frame, 10.
    const struct {
        float population;
        int colonyLevel;
        int cityLevel;
        int frame;
    } rows[] = {
        {400, 1, 0, 0},   {400, 2, 0, 1},   {400, 3, 0, 2},   {400, 4, 0, 3},   {400, 5, 0, 3},
        {400, 6, 0, 4},   {400, 10, 0, 4},  {1500, 1, 0, 4},  {4999, 1, 0, 4},  {5000, 1, 0, 4},
        {12000, 1, 2, 6}, {90000, 1, 5, 9}, {250000, 1, 6, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.population + r.colonyLevel);
        // The fields are written directly, so that each row's combination reaches ChurchFrame
        // exactly as listed.
        city->population = r.population;
        city->colonyLevel = r.colonyLevel;
        city->cityLevel = r.cityLevel;
        EXPECT_EQ(CProvinceWindow::ChurchFrame(Own()), r.frame);
    }
}

TEST_F(ProvinceWindowTest, HousesShowTheirFramesByThePictureLevelAndTreesBelowIt)
{
    // Each kind of house steps through frames 0, 1 and 2 at its own levels: kind 1 steps at 3 and
    // 6, kind 2 at 9 and 11, kind 3 at 12 and 14, kind 4 at 14 and 15. Kinds 0 and 5 are no such
    // houses and stay at frame 0 even at level 15.
    const struct {
        int kind, level, frame;
    } rows[] = {
        {1, 0, 0}, {1, 2, 0}, {1, 3, 1},  {1, 5, 1},  {1, 6, 2},  {2, 8, 0},  {2, 9, 1},  {2, 11, 2},
        {3, 11, 0}, {3, 12, 1}, {3, 14, 2}, {4, 13, 0}, {4, 14, 1}, {4, 15, 2}, {0, 15, 0}, {5, 15, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CProvinceWindow::HouseFrame(r.kind, r.level), r.frame) << r.kind << " at " << r.level;

    // Drawn: a city of picture level 10 (a city of size level 1) gives
    // house1 its last frame and house2 its second; the fortress button shows
    // the level.
    CGXCity* city = City(kOwn, 6000);
    city->fortress.SetLevel(3);
    city->improvements[1] = 1;  // barracks
    player->SwitchState(STATE_PROVINCE);
    // The frames checked below are chosen while drawing, so the city must be complete before this
    // call.
    own->Draw(0);
    EXPECT_EQ(city->GetPIWLevel(), 10);
    // Level 10 is past the second step of kind 1, at 6, but between the two steps of kind 2, at 9
    // and 11. Hence frame 2 for the first house and frame 1 for the second.
    EXPECT_EQ(own->houses[0][0]->currentFrame, 2);
    EXPECT_EQ(own->houses[0][1]->currentFrame, 1);
    EXPECT_EQ(B(BUTTON_EXPAND_FORTRESS)->currentFrame, 3);
    EXPECT_EQ(own->builtFortress->currentFrame, 3);
    EXPECT_EQ(B(BUTTON_BUILD_ARMY)->currentFrame, 1);
    // The navy's frame follows improvements[0], the shipyard, which this city lacks. The army's
    // follows improvements[1], set above.
    EXPECT_EQ(B(BUTTON_BUILD_NAVY)->currentFrame, 0);
    EXPECT_EQ(B(BUTTON_CHURCH)->currentFrame, 5) << "a city of size level 1";
    EXPECT_EQ(B(BUTTON_CHURCH)->totalFrames, 11);
    EXPECT_STREQ(B(BUTTON_BUILD_BAILIFF)->GetFileName(), "GFX/Interface/PIW/buildings/Latin/bailiff.bmp");
}

TEST_F(ProvinceWindowTest, BuiltWorksStayBrightWhileTheirButtonsAreDisabled)
{
    CGXCity* city = City(kOwn, 6000);
    city->improvements[2] = 1;  // a bailiff
    city->improvements[4] = 1;  // a courthouse
    city->facility = 2;
    player->SwitchState(STATE_PROVINCE);
    // Settles both the disabled flag and the light of the buttons. A built work is disabled
    // because it cannot be ordered twice, yet its light must stay 0, or the finished building
    // would look like one that is out of reach.
    own->EnableButtons();
    for (int id : {BUTTON_BUILD_BAILIFF, BUTTON_BUILD_COURTHOUSE, BUTTON_BUILD_MANUFACTORY}) {
        EXPECT_EQ(B(id)->disabled, 1) << id;
        EXPECT_EQ(B(id)->light, 0) << id << " is built";
    }
    EXPECT_EQ(B(BUTTON_BUILD_MANUFACTORY)->currentFrame, 5) << "weapons";
    // City rights are not built and cannot be granted (no money): dimmed.
    EXPECT_EQ(B(BUTTON_BUILD_CITYRIGHTS)->disabled, 1);
    EXPECT_EQ(B(BUTTON_BUILD_CITYRIGHTS)->light, CGXLightedButton::kLightDisabled);
    // With the money the button is live again where the technology allows.
    player->m_fTreasury = 100000;
    // The buttons do not follow the treasury by themselves here, so the call is repeated after the
    // money has changed.
    own->EnableButtons();
    // Improvement 3 is the city rights. Money alone may not be enough, so the rule itself is
    // asked, and the two checks run only if it allows the work.
    if (player->CanBuildImprovement(kOwn, 3)) {
        EXPECT_EQ(B(BUTTON_BUILD_CITYRIGHTS)->disabled, 0);
        EXPECT_EQ(B(BUTTON_BUILD_CITYRIGHTS)->light, CGXLightedButton::kLightUp);
    }
    // The frames in the picture are not in the order of the kinds: kind 1 is frame 3, kind 2 is
    // frame 5 and kind 3 is frame 1. Frame 0 stands for no manufactory.
    const int frames[] = {0, 3, 5, 1, 4, 2};
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(CProvinceWindow::ManufactoryFrame(kind), frames[kind]) << kind;
}

// ---------------------------------------------------------------- panel

TEST_F(ProvinceWindowTest, ThePanelsRowFollowsTheMouseAndKeepsItBetweenRows)
{
    // Offsets count from the panel's corner. Across, 9 to 135 belong to the panel. Down, the rows
    // cover 16 to 56, 58 to 92, 94 to 129, 131 to 169 and 171 to 206, with one pixel between
    // neighbours that gives 0. The rows differ in height, so the row cannot be found by a plain
    // division.
    const struct {
        int dx, dy, row;
    } rows[] = {
        {9, 16, 1},   {135, 56, 1}, {50, 57, 0},  {50, 58, 2},  {50, 92, 2},  {50, 93, 0}, {50, 94, 3},
        {50, 129, 3}, {50, 130, 0}, {50, 131, 4}, {50, 169, 4}, {50, 170, 0}, {50, 171, 5}, {50, 206, 5},
        {50, 207, 0}, {8, 30, 0},   {136, 30, 0}, {50, 15, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CProvinceWindow::PanelRowAt(r.dx, r.dy), r.row) << r.dx << "," << r.dy;

    City(kOwn, 6000);
    player->SwitchState(STATE_PROVINCE);
    own->HandleButtonPressed(BUTTON_BUILD_MANUFACTORY);
    ASSERT_EQ(own->panelOpen, 1);
    // The panel opens with the first row chosen, before any mouse move.
    EXPECT_EQ(own->panelRow, 1);
    // The panel's corner on the screen: 38 across, and 68 below the window's top, which makes 171.
    const int px = 38, py = 103 + 68;
    Send(_CGXEVT_MOUSEMOVE_, px + 60, py + 100);
    EXPECT_EQ(own->panelRow, 3);
    // PanelRowAt gives 0 for this gap, but the window takes over a new row only when there is one.
    // Without that the choice would flicker as the mouse crosses from row to row.
    Send(_CGXEVT_MOUSEMOVE_, px + 60, py + 57);
    EXPECT_EQ(own->panelRow, 3) << "dy 57 lies between rows 1 and 2";
    Send(_CGXEVT_MOUSEMOVE_, px + 60, py + 20);
    EXPECT_EQ(own->panelRow, 1);
    // The instant text is the row's kind with its cost, refused here.
    const char* text = own->GetInstantRollover(px + 60, py + 20);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("luxury goods"), std::string::npos) << text;
    // While the panel is open, a point beside it gives no text of either kind, so the buildings
    // around it do not speak up.
    EXPECT_EQ(own->GetInstantRollover(px - 10, py + 20), nullptr) << "outside the panel";
    EXPECT_EQ(own->GetDelayedRollover(px - 10, py + 20), nullptr);
}

TEST_F(ProvinceWindowTest, AKindChosenInThePanelIsStoredAndAskedForAndCancelClosesIt)
{
    City(kOwn, 6000);
    player->SwitchState(STATE_PROVINCE);
    own->HandleButtonPressed(BUTTON_BUILD_MANUFACTORY);
    ASSERT_EQ(own->panelOpen, 1);
    // A kind the country cannot build is disabled: its press does nothing.
    CGXBtn* weapons = own->facilityButtons[1];
    // A full click, down and up, inside the disabled button. The panel staying open and the absent
    // dialog together show that the press was swallowed.
    Send(_CGXEVT_MOUSELBDOWN_, weapons->GetPosition().x + 16, weapons->GetPosition().y + 16);
    Send(_CGXEVT_MOUSELBUP_, weapons->GetPosition().x + 16, weapons->GetPosition().y + 16);
    EXPECT_EQ(own->panelOpen, 1);
    EXPECT_EQ(player->confirmDialog, nullptr);
    // Cancel closes it.
    CGXBtn* cancel = reinterpret_cast<CGXBtn*>(own->cancelButton);
    // The position is taken once, before the click, so both halves land on the same point.
    const CPoint c = cancel->GetPosition();
    Send(_CGXEVT_MOUSELBDOWN_, c.x + 4, c.y + 4);
    Send(_CGXEVT_MOUSELBUP_, c.x + 4, c.y + 4);
    EXPECT_EQ(own->panelOpen, 0);
    EXPECT_EQ(player->confirmDialog, nullptr);
}

// ---------------------------------------------------------------- switches

TEST_F(ProvinceWindowTest, ABesiegedCitySwitchesToTheSiegeWindowAndDropsTheSelection)
{
    CGXCity* city = City(kOwn, 6000);
    player->SwitchState(STATE_PROVINCE);
    ASSERT_EQ(player->currentState, STATE_PROVINCE);
    // The combat is local while the city lives until TearDown. That is why the city's pointer to
    // it is cleared again before the test ends.
    TestCombat siege(kCombatSiege);
    CGXRandomLeader general;
    siege.GetAttacker()->SetLeader(&general);
    city->siegeCombat = &siege;
    ASSERT_TRUE(city->UnderSiege());
    log.clear();
    // The event itself is of no interest: a mouse move at 400, 300 lies well outside the window.
    // Any call of Update makes the window check first whether it still fits the province, and the
    // 0 comes back as it hands over.
    EXPECT_EQ(Send(_CGXEVT_MOUSEMOVE_, 400, 300), 0);
    city->siegeCombat = nullptr;
    EXPECT_EQ(player->currentState, STATE_SIEGE);
    EXPECT_EQ(player->selection->GetSize(), 0);
}

TEST_F(ProvinceWindowTest, AnotherControllerOrTheImpassableTerrainLeaveTheWindow)
{
    player->SwitchState(STATE_PROVINCE);
    // A local country, so the province must have its old controller back before this object goes.
    // The next step needs the player as controller too.
    CGXCountry other(kOther);
    Own().controller = &other;
    log.clear();
    EXPECT_EQ(Send(_CGXEVT_MOUSEMOVE_, 400, 300), 0);
    EXPECT_EQ(player->currentState, STATE_HPROVINCE) << "the foreign province's window";
    Own().controller = player;

    player->SwitchState(STATE_PROVINCE);
    // The player controls the province again, so terrain 6 alone is what closes the window. It
    // leads to no window at all, unlike the case above.
    Own().terrain = 6;
    EXPECT_EQ(Send(_CGXEVT_MOUSEMOVE_, 400, 300), 0);
    EXPECT_EQ(player->currentState, STATE_NONE);
    Own().terrain = 0;

    // Nobody's province stays in the window.
    player->SwitchState(STATE_PROVINCE);
    // A null controller is not the player either, but it must not count as a foreign one: the
    // window stays.
    Own().controller = nullptr;
    Send(_CGXEVT_MOUSEMOVE_, 400, 300);
    EXPECT_EQ(player->currentState, STATE_PROVINCE);
}

TEST_F(ProvinceWindowTest, TheBuildingsOrderTheirWorksThroughTheConfirmations)
{
    City(kOwn, 6000);
    player->m_fTreasury = 10000;
    player->SwitchState(STATE_PROVINCE);
    // The action a building asked to confirm (-1 for none); the dialog goes.
    auto asked = [&] {
        // The action is read before the dialog is deleted, and the pointer is cleared so that the
        // next question starts from no dialog. A second call in a row therefore gives -1.
        const int action = player->confirmDialog ? player->confirmDialog->action : -1;
        delete player->confirmDialog;
        player->confirmDialog = nullptr;
        return action;
    };
    // A fortress of level 0 may be raised: the click asks for it.
    ASSERT_TRUE(player->CanExpandFortress(kOwn));
    ClickBuilding(BUTTON_EXPAND_FORTRESS);
    EXPECT_EQ(asked(), CGXPlayer::kConfirmFortress);
    EXPECT_EQ(player->currentState, STATE_PROVINCE);
    EXPECT_EQ(player->fortressProvince, kOwn);
    // City rights need a technology the country lacks: the disabled button
    // takes the click and asks nothing.
    ASSERT_FALSE(player->CanBuildImprovement(kOwn, 3));
    ClickBuilding(BUTTON_BUILD_CITYRIGHTS);
    EXPECT_EQ(asked(), -1);
    // Through the handler itself, whatever the buttons' state.
    const struct {
        int button, action;
    } rows[] = {{BUTTON_EXPAND_FORTRESS, CGXPlayer::kConfirmFortress},
                {BUTTON_BUILD_BAILIFF, CGXPlayer::kConfirmBailiff},
                {BUTTON_BUILD_COURTHOUSE, CGXPlayer::kConfirmCourthouse},
                {BUTTON_BUILD_CITYRIGHTS, CGXPlayer::kConfirmCityRights}};
    // The handler does not look at whether a button is disabled. City rights, whose click asked
    // nothing just above, do raise their question here, so it is the button that holds the refusal
    // back, not the handler.
    for (const auto& r : rows) {
        own->HandleButtonPressed(r.button);
        EXPECT_EQ(asked(), r.action) << r.button;
        EXPECT_EQ(player->currentState, STATE_PROVINCE);
    }
    EXPECT_EQ(player->actionProvince, kOwn);
    // These three buttons change the window at once, with no question asked. The state is set back
    // to the own province before the next press.
    own->HandleButtonPressed(BUTTON_CHURCH);
    EXPECT_EQ(player->currentState, STATE_HPROVINCE);
    player->SwitchState(STATE_PROVINCE);
    own->HandleButtonPressed(BUTTON_BUILD_NAVY);
    EXPECT_EQ(player->currentState, STATE_PURCHASE_NAVY);
    player->SwitchState(STATE_PROVINCE);
    own->HandleButtonPressed(BUTTON_BUILD_ARMY);
    EXPECT_EQ(player->currentState, STATE_PURCHASE_ARMY);
}

// ---------------------------------------------------------------- rollovers

TEST_F(ProvinceWindowTest, TheIncomeFigureExplainsTheIncome)
{
    // A point on the income figure. Further down, x 62 and row 13 are just outside it and must
    // give nothing of the income.
    const int x = 70, y = 103 + 20;
    EXPECT_EQ(Instant(x, y, own), Text("PIWINC_NONE"));
    CGXCity* city = City(kOwn, 6000);
    city->fortress.SetLevel(0);
    // The pirates' line needs both piracy and a fortress of level 0. A piracy of 4 shows as -2,
    // and raising the fortress to 1 removes the line although the piracy stays.
    Own().piracy = 4;
    const std::string text = Instant(x, y, own);
    // A search from the back limited to position 0 finds the text only at the very start, so this
    // asks whether it begins with the tax.
    EXPECT_EQ(text.rfind("Tax: ", 0), 0u) << text;
    EXPECT_NE(text.find("Production: "), std::string::npos) << text;
    EXPECT_NE(text.find("Pirates: -2"), std::string::npos) << text;
    city->fortress.SetLevel(1);
    EXPECT_EQ(Instant(x, y, own).find("Pirates"), std::string::npos) << "a fortress keeps pirates off";
    // Outside the figure: nothing of the income.
    EXPECT_EQ(Instant(62, y, own).find("Tax"), std::string::npos);
    EXPECT_EQ(Instant(x, 103 + 13, own).find("Tax"), std::string::npos);
    // The blockade shows up in the delayed text, as one part of it, so the text is searched for
    // that part and not compared whole.
    Own().blockade = 1;
    EXPECT_NE(Delayed(x, y, own).find(Text("PIWINC_DELAYED5")), std::string::npos);
}

TEST_F(ProvinceWindowTest, TheFortressTellsTheFirstReasonItCannotBeExpanded)
{
    CGXCity* city = City(kOwn, 6000);
    player->SwitchState(STATE_PROVINCE);
    CPiwEntry* e = EntryOf(BUTTON_EXPAND_FORTRESS);
    B(BUTTON_EXPAND_FORTRESS)->rectangleHit = 1;
    const int x = e->x + 4, y = 103 + e->y + 4;
    Own().income = 10;
    // Level 6 is also far above what the technology allows, so the answer shows that the highest
    // level is checked before the technology.
    city->fortress.SetLevel(6);
    EXPECT_EQ(Instant(x, y, own), Text("PIWEXPANDFORTERR7"));
    // Two reasons hold at once here: 500 people are too few and level 2 is beyond the technology.
    // The text names the population, which is therefore checked first.
    city->fortress.SetLevel(2);
    city->population = 500;
    EXPECT_EQ(Instant(x, y, own), Text("PIWEXPANDFORTERR5"));
    city->population = 6000;
    // Level 2 at a technology that allows level 1.
    EXPECT_EQ(Instant(x, y, own), "Your technology allows fortresses up to level 1");
    EXPECT_EQ(Delayed(x, y, own), Text("PIWEXPANDFORT_DRO"));
    // From level 0 the technology allows a step, so the empty treasury is what is left to stop it.
    // The cost is not compared, just the start of the sentence.
    city->fortress.SetLevel(0);
    player->m_fTreasury = 0;
    EXPECT_EQ(Instant(x, y, own).rfind("The expansion costs ", 0), 0u) << Instant(x, y, own);
    player->m_fTreasury = 100000;
    // With money at hand, the base tax is the last obstacle. A base tax of 0 allows no fortress,
    // and the text carries that number.
    Own().income = 0;
    EXPECT_EQ(Instant(x, y, own), "The fortress cannot be larger than the province's base tax (0)");
    Own().income = 10;
    EXPECT_EQ(Instant(x, y, own), Text("PIWEXPANDFORT_NONE")) << "may expand from level 0";
}

// ---------------------------------------------------------------- foreign

TEST_F(ProvinceWindowTest, TheForeignRatingsOfIncomeAndTrade)
{
    // The rows sit on both sides of each limit: 1, 6, 11, 21 and 51. A limit belongs to the higher
    // rating, so 5.9 is still rated 1 and 6.0 already 2.
    const struct {
        float income;
        const char* key;
        int value;
    } incomes[] = {{0.0f, "HPNONE", 0},  {0.99f, "HPNONE", 0},  {1.0f, "HPVLOW", 1},  {5.9f, "HPVLOW", 1},
                   {6.0f, "HPLOW", 2},   {10.9f, "HPLOW", 2},   {11.0f, "HPMEDIUM", 3}, {20.9f, "HPMEDIUM", 3},
                   {21.0f, "HPHIGH", 4}, {50.9f, "HPHIGH", 4},  {51.0f, "HPVHIGH", 5}};
    for (const auto& r : incomes) {
        const auto rating = CHProvinceWindow::RateIncome(r.income);
        EXPECT_STREQ(rating.key, r.key) << r.income;
        EXPECT_EQ(rating.value, r.value) << r.income;
    }
    // Trade has its own scale in whole numbers: 1 to 2, 3 to 6, 7 to 12, 13 to 50, 51 to 100 and
    // above. A negative trade is rated like none.
    const struct {
        int trade;
        const char* key;
    } trades[] = {{-3, "HPNONE"},  {0, "HPNONE"},    {1, "HPVLOW"},    {2, "HPVLOW"},  {3, "HPLOW"},
                  {6, "HPLOW"},    {7, "HPMEDIUM"},  {12, "HPMEDIUM"}, {13, "HPHIGH"}, {50, "HPHIGH"},
                  {51, "HPVHIGH"}, {100, "HPVHIGH"}, {101, "HPEHIGH"}};
    for (const auto& r : trades)
        EXPECT_STREQ(CHProvinceWindow::RateTrade(r.trade), r.key) << r.trade;
    // Levels 0 to 6 have keys of their own. A level outside that range falls back to the key of
    // level 0, so no key is asked for that does not exist.
    const struct {
        int level;
        const char* key;
    } forts[] = {{0, "EYRFORT0"}, {1, "EYRFORT1"}, {6, "EYRFORT6"}, {7, "EYRFORT0"}, {-1, "EYRFORT0"}};
    for (const auto& r : forts)
        EXPECT_STREQ(CHProvinceWindow::FortressKey(r.level), r.key) << r.level;
}

// Adds a second country that owns and controls another province, and selects that province. The
// own province stays as the base fixture made it, so tests can compare the two.
class ForeignProvince : public ProvinceWindowTest {
protected:
    void SetUp() override
    {
        ProvinceWindowTest::SetUp();
        other = new CGXCountry(kOther);
        CProvince& p = CGameMapProvince::Province[kForeign];
        p.SetName("Quenessa");
        p.owner = p.controller = other;
        CGameMapProvince::nSelected = kForeign;
    }
    void TearDown() override
    {
        // The province lets go of the country and of any centre of trade before the country is
        // deleted. The base TearDown, which deletes the posts and cities, then runs with no
        // pointer to it left in this province.
        CProvince& p = CGameMapProvince::Province[kForeign];
        p.owner = p.controller = nullptr;
        p.cot = nullptr;
        delete other;
        other = nullptr;
        ProvinceWindowTest::TearDown();
    }
    CProvince& Foreign() { return CGameMapProvince::Province[kForeign]; }
    // Whether the window's picture holds any pixel of the font's gold in a
    // band of rows.
    int GoldPixels(int top, int bottom)
    {
        // Rows count from the top of the window's own image, not of the screen, and bottom itself
        // is left out. Only pixels of exactly this colour, turned into 16 bits, are counted.
        CImage* image = foreign->GetImage();
        const uint16_t gold = static_cast<uint16_t>(CVideo::TrueToHigh(255, 189, 0));
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image->width; ++x) {
                uint16_t v = 0;
                std::memcpy(&v, image->Lock(x, y), 2);
                image->Unlock();
                n += v == gold;
            }
        return n;
    }
    CGXCountry* other = nullptr;
};

TEST_F(ForeignProvince, ATradingPostCountsItsLevelTimesTenAndNoFortress)
{
    Post(kForeign, 4);
    // A post's population is its level times ten, so level 4 makes 40. The own city gives the
    // contrast below: its population and fortress level come through unchanged.
    const auto numbers = CHProvinceWindow::SettlementNumbers(Foreign());
    EXPECT_EQ(numbers.population, 40);
    EXPECT_EQ(numbers.fortress, 0);
    EXPECT_STREQ(CHProvinceWindow::FortressKey(numbers.fortress), "EYRFORT0");
    CGXCity* city = City(kOwn, 12345);
    city->fortress.SetLevel(3);
    const auto cityNumbers = CHProvinceWindow::SettlementNumbers(Own());
    EXPECT_EQ(cityNumbers.population, 12345);
    EXPECT_EQ(cityNumbers.fortress, 3);
    player->SwitchState(STATE_HPROVINCE);
    EXPECT_EQ(player->currentState, STATE_HPROVINCE);
    EXPECT_EQ(std::string(player->subHeader), "Trading post of level 4");
}

TEST_F(ForeignProvince, AProvinceInNoCentreOfTradeNamesNone)
{
    player->SwitchState(STATE_HPROVINCE);
    ASSERT_EQ(player->currentState, STATE_HPROVINCE);
    EXPECT_EQ(foreign->centreShown, 0);
    // The centre's line lies under the heading (at y 160) from y 177.
    const int top = std::max(160 + InterfaceFont("GFX/fonts/garamond14bold.bmp")->GetCellHeight(), 177);
    const int bottom = 177 + InterfaceFont("GFX/fonts/garamond14.bmp")->GetCellHeight();
    EXPECT_EQ(GoldPixels(top, bottom), 0) << "no centre's name under the heading";
    EXPECT_GT(GoldPixels(160, top), 0) << "the heading stays";
    // A click on the icon moves nothing.
    const CPoint icon = foreign->cotIcon->GetPosition();
    EXPECT_EQ(Send(_CGXEVT_MOUSELBUP_, icon.x + 4, icon.y + 4, foreign), 0);

    CGXCOT centre;
    // The centre lies in the own province, so its line shows that province's name, Coraburg.
    centre.SetLocation(kOwn);
    Foreign().cot = &centre;
    // The window fills in its contents when its state is entered, so it is entered again after the
    // centre has been set.
    player->SwitchState(STATE_HPROVINCE);
    EXPECT_EQ(foreign->centreShown, 1);
    EXPECT_GT(GoldPixels(top, bottom), 0) << "Coraburg's name";
    // The centre is a local object and must not stay in the province's pointer after the test.
    Foreign().cot = nullptr;
}

TEST_F(ForeignProvince, TheBurnButtonStandsRightOfBackOnlyWhereAPostMayBeBurnt)
{
    player->SwitchState(STATE_HPROVINCE);
    CGXInterfaceBaseBtn* burn = B(BUTTON_BURN_TP);
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->handler, foreign);
    // The button is placed during an event, so a tick is sent after each change and before the
    // position is read. An absent button is not hidden but parked at x -1000, together with its
    // label.
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, foreign);
    EXPECT_EQ(burn->GetPosition().x, -1000);
    EXPECT_EQ(burn->label->GetPosition().x, -1000);
    const int back = foreign->backButton->GetPosition().x + foreign->backButton->GetWidth() / 2;
    EXPECT_NEAR(back, 112, 1) << "back alone stands in the middle";

    // An enemy's trading post in a province the player holds may be burnt.
    Post(kForeign, 2);
    Foreign().controller = player;
    ASSERT_NE(player->m_pDiplomacy, nullptr);
    player->m_pDiplomacy->relation[kOther].atWar = 1;
    ASSERT_TRUE(player->CanDestroyTradingPost(kForeign));
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, foreign);
    // With two buttons the centres are 66 and 158, each 46 from the window's middle at 112. The
    // tolerance of 1 covers the halving of odd widths.
    EXPECT_NEAR(burn->GetPosition().x + burn->GetWidth() / 2, 158, 1);
    EXPECT_EQ(burn->GetPosition().y, 103 + 319);
    EXPECT_NEAR(foreign->backButton->GetPosition().x + foreign->backButton->GetWidth() / 2, 66, 1);
    player->m_pDiplomacy->relation[kOther].atWar = 0;
    Send(_CGXEVT_TIMER_TICK_LOOP_, 0, 0, foreign);
    EXPECT_EQ(burn->GetPosition().x, -1000) << "at peace again";
}

TEST_F(ForeignProvince, ANobodysProvinceGoesToTheWindowOfItsKind)
{
    // The owner alone is taken away, the controller stays the other country. So it is the missing
    // owner that sends the player on, and the terrain then chooses where: 0 to the province
    // window, 5 to the sea, 6 to none.
    Foreign().owner = nullptr;
    Foreign().terrain = 0;
    player->SwitchState(STATE_HPROVINCE);
    EXPECT_EQ(player->currentState, STATE_PROVINCE);
    Foreign().terrain = 5;
    player->SwitchState(STATE_HPROVINCE);
    EXPECT_EQ(player->currentState, STATE_SEA);
    Foreign().terrain = 6;
    player->SwitchState(STATE_HPROVINCE);
    EXPECT_EQ(player->currentState, STATE_NONE);
    // The TearDown of this fixture leaves the terrain alone, so the test puts it back itself.
    Foreign().terrain = 0;
    EXPECT_EQ(foreign->GetInstantRollover(100, 103 + 60), nullptr) << "no owner, no text";
}

TEST_F(ForeignProvince, TheDataRowsExplainThemselves)
{
    player->SwitchState(STATE_HPROVINCE);
    // A column inside the data area, used for all rows. At x 60 the same row gives nothing.
    const int x = 120;
    EXPECT_EQ(Instant(x, 103 + 60, foreign), Text("HPPOPI1"));
    EXPECT_EQ(Instant(x, 103 + 70, foreign), "The chance that Quenessa rises in revolt each month");
    EXPECT_EQ(Instant(x, 103 + 90, foreign), Text("HPWMANPW_I"));
    // Rows 111 and 112 are neighbours on the screen, so this pair pins the border between two
    // entries of the data.
    EXPECT_EQ(Instant(x, 103 + 111, foreign), Text("HPFORTI1"));
    EXPECT_EQ(Instant(x, 103 + 112, foreign), Text("HPSUPPLY_IRO"));
    EXPECT_EQ(Delayed(x, 103 + 60, foreign), "(null)") << "no city, no growth";
    EXPECT_EQ(Instant(60, 103 + 60, foreign), "(null)") << "left of the data area";
    EXPECT_EQ(Instant(x, 103 + 140, foreign), "(null)");
    const CPoint owner = foreign->ownerShield->GetPosition();
    EXPECT_EQ(owner.x, 172);
    EXPECT_EQ(owner.y, 103 + 19);
}

// ---------------------------------------------------------------- the copied town

TEST_F(ProvinceWindowTest, TheCopiedTownFollowsEveryChangeOfWhatItIsDrawnFrom)
{
    CGXCity* city = City(kOwn, 6000);
    player->SwitchState(STATE_PROVINCE);
    Send(_CGXEVT_TIMER_TICK_LOOP_);
    // The changes add up: none is undone, and each row starts from what the rows before it left.
    // The move comes last, so the other changes are all drawn with the window at 103.
    const struct {
        const char* why;
        std::function<void()> change;
    } changes[] = {
        {"the city grows: other houses and church", [&] { city->SetPopulation(90000); }},
        {"barracks built: the button's frame", [&] { city->improvements[1] = 1; }},
        {"a building lit", [&] { B(BUTTON_CHURCH)->light = CGXLightedButton::kLightDown; }},
        {"a building hidden", [&] { B(BUTTON_BUILD_COURTHOUSE)->hidden = 1; }},
        {"winter: the trees' frames", [&] { Own().winter = 1; }},
        {"a building's picture made anew", [&] { B(BUTTON_BUILD_BAILIFF)->AllocateBitmap("GFX/Interface/PIW/buildings/Latin/mayor.bmp"); }},
        {"the owner's shield drawn from another picture", [&] { own->shield->AllocateBitmap("GFX/Interface/crest.bmp"); }},
        {"the window moves", [&] { own->MoveTo(0, 111); }},
    };
    for (const auto& c : changes) {
        // This draw settles the town after the previous row, so the count taken next is that of a
        // finished town. The draw after it must leave both the count and the picture as they are.
        own->Draw(0);
        const int painted = own->TownPaints();
        const std::vector<uint16_t> before = Column();
        own->Draw(0);
        EXPECT_EQ(own->TownPaints(), painted) << c.why << ": nothing changed yet, the town is copied";
        // The columns are compared outside the macro, since a failure would otherwise print from
        // two lists of 103040 pixels.
        EXPECT_TRUE(Column() == before) << c.why;

        c.change();
        // Taken after the change and before the draw: these are the pixels the changed town is
        // painted over, and the fresh paint must start from the same ones to be comparable.
        const std::vector<uint16_t> under = Column();
        own->Draw(0);
        // Exactly one more paint is asked for: none would mean the change was missed, and two that
        // the town was painted twice in one draw.
        EXPECT_EQ(own->TownPaints(), painted + 1) << c.why;
        const std::vector<uint16_t> got = Column();
        SetColumn(under);
        // Makes the next draw paint the whole town, whatever the copy holds. That picture is the
        // measure for the one drawn after the change.
        own->ForgetTown();
        own->Draw(0);
        EXPECT_TRUE(got == Column()) << c.why << ": the town differs from one painted afresh";
    }
}

TEST_F(ProvinceWindowTest, TheCopiedTownReadsAgainOnlyWhatShowsThroughTheWindow)
{
    player->SwitchState(STATE_PROVINCE);
    Send(_CGXEVT_TIMER_TICK_LOOP_);
    // A hole in the window's wooden edge, where no piece of the town draws.
    CImage* picture = own->GetImage();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->bytesPerPixel, 2);
    unsigned char* px = picture->Lock();
    // The hole is the second pixel of the second row, which is 1, 104 on the screen. The pitch is
    // in bytes, so it is added before the cast to 16-bit pixels.
    reinterpret_cast<uint16_t*>(px + picture->pitch)[1] = static_cast<uint16_t>(CImageBase::Transparent16Bit);
    picture->Unlock();
    picture->hasTransparency = 1;
    // The picture was changed behind the window's back, so the copy is dropped. The two draws that
    // follow leave a town that already takes the hole into account.
    own->ForgetTown();
    own->Draw(0);
    own->Draw(0);
    const int painted = own->TownPaints();
    const uint16_t covered = Pixel(60, 103 + 60);

    // Under the window's opaque pixels the back buffer is never read.
    SetPixel(60, 103 + 60, static_cast<uint16_t>(covered ^ 0x1234));
    // The exclusive or with a value other than 0 made the pixel surely different from before. The
    // draw must put the old colour back from the copy, without a new paint.
    own->Draw(0);
    EXPECT_EQ(own->TownPaints(), painted);
    EXPECT_EQ(Pixel(60, 103 + 60), covered);

    // Through the hole: painted anew, and the new pixel shows.
    SetPixel(1, 103 + 1, 0x4321);
    // The changed pixel sits under the hole, so this time the copy no longer fits and must be
    // painted again.
    own->Draw(0);
    EXPECT_EQ(own->TownPaints(), painted + 1);
    EXPECT_EQ(Pixel(1, 103 + 1), 0x4321);
    own->Draw(0);
    EXPECT_EQ(own->TownPaints(), painted + 1) << "the same pixel shows through: copied again";
}

// Under the opaque window the cells nothing wrote over since the last frame
// hold the town already and are left; every frame still shows what a fresh
// paint of the town shows.
TEST_F(ProvinceWindowTest, TheKeptTownShowsEachFrameWhatAFreshPaintShows)
{
    CGXCity* city = City(kOwn, 6000);
    player->SwitchState(STATE_PROVINCE);
    Send(_CGXEVT_TIMER_TICK_LOOP_);
    ASSERT_TRUE(gpInterface);
    // The side bar's paint (its watch tells the town what was written), then
    // the window; read as the present reads, which no area hears of.
    auto frame = [&] {
        // The order matters: what the side bar's paint notes about written areas is used by the
        // window's draw straight after it.
        gpInterface->Draw(0);
        own->Draw(0);
        CVideo::pBackBuffer->Settle();
    };
    auto town = [] {
        std::vector<uint16_t> v;
        // The buffer is looked up at each call, because one of the cases replaces it. LockToRead
        // is used since a plain Lock counts as a write that may have gone anywhere, and would
        // itself spoil the kept cells.
        CImage* back = CVideo::pBackBuffer;
        const unsigned char* p = back->LockToRead();
        for (int y = 103; y < 439; ++y)
            for (int x = 0; x < 224; ++x) {
                uint16_t pixel = 0;
                std::memcpy(&pixel, p + static_cast<ptrdiff_t>(y) * back->pitch + 2 * x, 2);
                v.push_back(pixel);
            }
        back->Unlock();
        return v;
    };
    auto write = [](const CRect& r, int byte) {
        // Locking with the rectangle tells the buffer which area is written. The pointer still
        // counts from the top left corner of the whole buffer, so the offsets use the full row and
        // column. The byte fills both halves of a pixel: 0x5A gives 0x5A5A.
        unsigned char* p = CVideo::pBackBuffer->Lock(r);
        for (int y = r.top; y < r.bottom; ++y)
            std::memset(p + static_cast<ptrdiff_t>(y) * CVideo::pBackBuffer->pitch + 2 * r.left, byte,
                        static_cast<size_t>(r.Width()) * 2);
        CVideo::pBackBuffer->Unlock();
    };
    const struct {
        const char* why;
        std::function<void()> between;
        // Whether some cells are still kept in the frame after the change. A write to a known area
        // costs just the cells it touches, so the rest stay and this is true. A change to the town
        // itself, or a write of unknown extent, leaves none.
        bool keeps;
    } cases[] = {
        {"nothing changed", [] {}, true},
        {"a window drawn over the town", [&] { write(CRect(40, 200, 150, 260), 0x5A); }, true},
        {"a half-intensity band over the town",
         [] {
             CRect band(32, 160, 192, 192);
             CVideo::pBackBuffer->HalfIntensity(&band);
         },
         true},
        {"drawn over after the side bar's paint", [&] { gpInterface->Draw(0); write(CRect(64, 300, 96, 316), 0x33); },
         true},
        {"a plain lock may have written anywhere", [] { CVideo::pBackBuffer->Lock(); CVideo::pBackBuffer->Unlock(); },
         false},
        {"a building lit", [&] { B(BUTTON_CHURCH)->light = CGXLightedButton::kLightDown; }, false},
        {"a building's frame: barracks built", [&] { city->improvements[1] = 1; }, false},
        {"the window moved and back", [&] { own->MoveTo(0, 111); frame(); own->MoveTo(0, 103); }, false},
        {"a new back buffer", [&] { SetBackBuffer(CVideo::pBackBuffer->width, CVideo::pBackBuffer->height, 0x4321); },
         false},
    };
    for (const auto& c : cases) {
        // Two frames are needed: the first may still have to paint after the previous case, and
        // the second finds the town in place and can keep it.
        frame();
        frame();
        ASSERT_GT(own->TownKeptCells(), 0) << c.why << ": kept before the change";
        c.between();
        frame();
        // The count belongs to the draw just made, so it is read before the fresh paint below
        // replaces it.
        EXPECT_EQ(own->TownKeptCells() > 0, c.keeps) << c.why;
        const std::vector<uint16_t> got = town();
        // The same frame is painted again in full. Cells that were wrongly kept would show here as
        // a difference.
        own->ForgetTown();
        own->Draw(0);
        EXPECT_TRUE(got == town()) << c.why << ": the town differs from one painted afresh";
        frame();
        frame();
        EXPECT_GT(own->TownKeptCells(), 0) << c.why << ": kept again";
        EXPECT_TRUE(got == town()) << c.why;
    }
}

// ---------------------------------------------------------------- golden

TEST_F(ProvinceWindowTest, ALatinCityWithFortressPortAndManufactoryMatchesItsGolden)
{
    // The sea zone gives the province its port, which goes with the shipyard set below.
    Own().portSeaZone = kSea;
    Own().terrain = 0;
    CGXCity* city = City(kOwn, 24000);
    // Written directly after the population, so the picture depends on level 2 whatever the
    // population would give.
    city->cityLevel = 2;
    city->fortress.SetLevel(4);
    city->facility = 3;
    city->improvements[0] = 1;  // the shipyard
    player->m_religion.religion = static_cast<GXReligionType>(0);
    player->SwitchState(STATE_PROVINCE);
    // A stop and not just a failure: in another style the comparison would report a difference all
    // over the town and hide the real cause.
    ASSERT_EQ(own->style, 0);
    // An event first, as in the game: the buildings take their state.
    Send(_CGXEVT_TIMER_TICK_LOOP_);
    own->Draw(0);

    // The side bar's column, where the window stands, in 24 bits.
    golden::Picture got;
    got.width = 224;
    // The picture starts at the top of the screen, so it holds the 103 rows above the window as
    // well as its 336.
    got.height = 336 + 103;
    got.rgb.resize(static_cast<size_t>(got.width) * got.height * 3);
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const uint16_t v = Pixel(x, y);
            uint8_t* px = &got.rgb[(static_cast<size_t>(y) * got.width + x) * 3];
            // Spreads 5 bits of red and blue and 6 bits of green over 0 to 255, rounding down. A
            // full 31 or 63 becomes 255, a red of 16 becomes 131 and a green of 32 becomes 129.
            px[0] = static_cast<uint8_t>(((v >> 11) & 31) * 255 / 31);
            px[1] = static_cast<uint8_t>(((v >> 5) & 63) * 255 / 63);
            px[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
        }
    const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/latin_city.bmp";
    // The variable merely has to exist, its value is not read. The test is then marked as skipped,
    // so a run that wrote the golden does not pass for one that compared against it.
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        golden::WriteBmp24(path, got);
        GTEST_SKIP() << "remade " << path;
    }
    golden::Picture want, diff;
    ASSERT_TRUE(golden::ReadBmp24(golden::ReadAll(path), &want)) << path;
    // An empty answer means the pictures agree within the tolerance, otherwise it says how they
    // differ.
    const std::string why = golden::CompareWithTolerance(got, want, &diff);
    if (!why.empty()) {
        // The picture of the differences goes to the system's temporary directory, so a failing
        // run leaves the source tree unchanged.
        const auto diffPath = std::filesystem::temp_directory_path() / "latin_city_diff.bmp";
        golden::WriteBmp24(diffPath, diff);
        ADD_FAILURE() << "the Latin city differs from " << path << ": " << why << "; the differences are in "
                      << diffPath.string();
    }
}

}  // namespace
}  // namespace playertest
