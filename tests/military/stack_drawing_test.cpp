// A province's stack on the map: the flags above each layer, the picture of
// its largest unit with the layer's size, the status bars while a unit is
// selected, the selection marker, and the hit tests of the status bars and
// unload markers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/rulers/RulersFixture.h"
#include "CombatMaker.h"
#include "UnitMaker.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "map/GameMap.h"
#include "sprites/SpriteWorld.h"
#include "sprites/StatusBar.h"
#include "sprites/UnitSprite.h"
#include "military/UnitList.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/Fortress.h"
#include "world/Province.h"
#include "nations/Country.h"
#include "nations/LocalPlayer.h"

namespace worldtest {
namespace {

// What a unit's picture was asked to draw: where, and with which look.
struct Drawn {
    CGXUnit* unit;
    CPoint at;
    // Copied at the moment of drawing, because the stack puts the look back once the picture is
    // drawn and a later read would find 0.
    int combatLook;
};

// Takes the place of a unit's map sprite and logs each request to draw instead of painting. The
// recorders of one test share one log, so the order of its entries is the order in which the stack
// drew its layers. Neither the unit nor the log is owned here.
class PictureRecorder : public CSpriteWorld {
public:
    PictureRecorder(CGXUnit* u, std::vector<Drawn>* log) : CSpriteWorld(8, 8, 8), unit(u), log(log) {}
    int Draw(CGXDrawType) override
    {
        log->push_back({unit, world, unit->sprite->combatAppearance});
        return 0;
    }
    CGXUnit* unit;
    std::vector<Drawn>* log;
};

// A marker sprite that remembers where it was drawn.
class MarkerRecorder : public CSpriteWorld {
public:
    MarkerRecorder() : CSpriteWorld(4, 4, 8) {}
    int Draw(CGXDrawType) override
    {
        drawnAt.push_back(world);
        return 0;
    }
    std::vector<CPoint> drawnAt;
};

// Builds one land and one sea province, a player and a map view over a back buffer of its own.
// Much of what it touches is global, so the constructor saves the back buffer and the map window
// and the destructor restores them. A test that changes the zoom or the map mode has to put that
// back itself.
class StackDrawing : public RulersFixture {
protected:
    static constexpr int K = 7;
    static constexpr int kLand = 40, kSea = 41;

    StackDrawing()
    {
        savedBack = CVideo::pBackBuffer;
        // Saved before the view exists, since one test replaces the map window and the next
        // fixture must not inherit it.
        savedWindow = CGameMapBase::MapWindow;
        back = new CImage(800, 600, 16, IMAGE_SYSTEM);
        CVideo::pBackBuffer = back;
        map = new CGameMapView;
        CGameMapView::Install();
        CGameMapBase::nZoomLevel = 0;
        // Centred on the place of the land stack, so its pictures, labels and markers fall on the
        // screen unless a test scrolls away.
        CGameMapBase::SetFocus(1000, 500);

        // Three countries, K to K + 2, so that one stack can hold units of several owners. The
        // player takes the next number, K + 3, and so owns none of the units.
        for (int id = K; id < K + 3; ++id)
            Country(id);
        owner = CGXCountry::_pCountry[K];
        CProvince* land = Prov(kLand);
        land->terrain = 0;
        // Armies stand around this point, fleets in port around the port's point below. Every
        // expected position in the tests is an offset from one of the two, or from the sea's
        // point.
        land->unitX = 1000;
        land->unitY = 500;
        land->portX = 1100;
        land->portY = 520;
        // Left, top, right and bottom. The box holds both the army's point (1000, 500) and the
        // port's (1100, 520), so the province counts as on screen with the focus set above and as
        // off screen at (9000, 3000).
        land->boundingBox[0] = 950;
        land->boundingBox[1] = 450;
        land->boundingBox[2] = 1150;
        land->boundingBox[3] = 560;
        CProvince* sea = Prov(kSea);
        sea->terrain = 5;
        sea->unitX = 2000;
        sea->unitY = 600;

        player = new CGXPlayer(K + 3);
        InstallPlayerHooks();
        gpPlayer = player;
        // What the stacks print and mark, recorded in place of the player's
        // font and highlight.
        labels = &recordedLabels;
        // The hooks are lambdas without captures and cannot see the fixture, so they reach its
        // recorders through these two static pointers, which each constructor sets anew.
        marks = &recordedMarks;
        PlayerHooks& h = LocalPlayer::hooks;
        // With no width and no height a label is not shifted to fit its text, and the recorded
        // place depends on the stack's own offsets alone.
        h.labelLength = [](const char*) { return 0; };
        h.labelCellHeight = [] { return 0; };
        h.printLabel = [](const char* text, int x, int y, unsigned short colour) {
            labels->push_back({text ? text : "", CPoint(x, y), colour});
        };
        h.drawSelectionMarker = [](int x, int y) { marks->push_back(CPoint(x, y)); };
    }
    ~StackDrawing() override
    {
        // The units go with their owners (the fixture), the port first.
        CProvince* land = CProvince::GetProvince(kLand);
        if (land->port) {
            // The port's list must let go of its ships while they still exist, and the province
            // must forget the port before it is deleted below. The ships themselves are freed
            // later, with their owners.
            land->port->ships.RemoveAll();
            land->port = nullptr;
        }
        land->knownToPlayer = 0;
        delete port;
        delete player;
        gpPlayer = nullptr;
        delete map;
        CGameMapView::Uninstall();
        CGameMapBase::MapWindow = savedWindow;
        // The global pointer goes back to the earlier buffer first, so it does not point at a
        // deleted image.
        CVideo::pBackBuffer = savedBack;
        delete back;
    }

    // The list's own drawing decides; the province list holds them too.
    CGXLandUnit* Army(CGXCountry* c, float men, UnitStackType layer, CGXUnitList* list = nullptr)
    {
        // The counter is raised for each unit, so no two units of a test share an id. MakeArmy
        // enters the army in the province's list; a list passed in holds it a second time and does
        // not replace that entry.
        CGXLandUnit* a = MakeArmy(c, kLand, ++number, men);
        a->SetStack(layer);
        a->ShowRegularFlag();
        if (list)
            list->Append(a);
        return a;
    }
    void OpenPort()
    {
        // Called before a fleet is made in the land province, so that the fleet finds a port there
        // and joins its list. The destructor deletes the port.
        port = new CGXPort;
        CProvince::GetProvince(kLand)->port = port;
    }
    void Record(CGXUnit* u)
    {
        auto* r = new PictureRecorder(u, &pictures);
        // A new sprite has no place yet, so it takes the unit's current one. After that it follows
        // the unit: an army recorded while standing and then moved to the attackers is logged at
        // the attackers' place.
        r->world = u->sprite->GetPosition();
        // The unit's sprite gives up its old picture here and owns the recorder from then on, so
        // the test never deletes it.
        delete u->sprite->mapSprite;
        u->sprite->mapSprite = r;
    }
    static CPoint FlagAt(CGXUnit* u) { return u->GetFlagSprite()->GetPosition(); }
    static CPoint BarAt(CGXUnit* u) { return u->GetStatusBar()->GetPosition(); }
    static int BarDraws(CGXUnit* u) { return u->GetStatusBar()->drawCalls; }
    struct Printed {
        std::string text;
        CPoint at;
        unsigned short colour;
    };
    std::vector<Printed>& Labels() { return recordedLabels; }
    std::vector<Printed> recordedLabels;
    std::vector<CPoint> recordedMarks;
    static inline std::vector<Printed>* labels = nullptr;
    static inline std::vector<CPoint>* marks = nullptr;

    CImage* savedBack = nullptr;
    CImage* back = nullptr;
    CRect savedWindow;
    CGameMapView* map = nullptr;
    CGXPlayer* player = nullptr;
    CGXPort* port = nullptr;
    CGXCountry* owner = nullptr;
    uint32_t number = 0;
    std::vector<Drawn> pictures;
};

TEST_F(StackDrawing, NineFlagsAtMostSpreadAboveALayer)
{
    // Walked from the tail: the nine nearest the head draw theirs, from the
    // outside inwards, alternately left and right.
    const int fromTail[] = {-18, 30, -12, 24, -6, 18, 0, 12, 6};
    // One count at the limit and one just above it.
    for (int count : {9, 10}) {
        SCOPED_TRACE(count);
        CGXUnitList stack;
        std::vector<CGXLandUnit*> armies;
        for (int i = 0; i < count; ++i)
            armies.push_back(Army(owner, 1000, kStackStanding, &stack));
        Army(owner, 1000, kStackMoving, &stack);  // another layer: no flag, no count
        stack.DrawFlags(kStackStanding, false, false);
        for (int i = 0; i < count; ++i) {
            // Armies were appended head first, so counting i from the tail reads the vector
            // backwards: with nine armies, i = 0 is armies[8].
            CGXLandUnit* a = armies[static_cast<size_t>(count - 1 - i)];
            SCOPED_TRACE(i);
            if (count == 10 && i == 0) {
                EXPECT_EQ(a->GetFlagSprite()->drawCalls, 0) << "the tenth from the head draws none";
                continue;
            }
            // With ten armies the one at the tail is passed over and the others move up a place: i
            // = 1 takes the first offset, -18, and its flag stands at x 982.
            const int k = count == 10 ? i - 1 : i;
            EXPECT_EQ(a->GetFlagSprite()->drawCalls, 1);
            EXPECT_EQ(FlagAt(a), CPoint(1000 + fromTail[k], 500 - 53));
        }
    }
}

TEST_F(StackDrawing, FlagsRiseForCombatAndSinkForPortsAndHalfSizedFlags)
{
    OpenPort();
    CGXLandUnit* army = Army(owner, 1000, kStackStanding);
    CGXNavalUnit* inPort = MakeFleet(owner, kLand, ++number, 2);
    inPort->SetStack(kStackStanding);
    // The expected rises of the fleet below rest on this shift, so it is checked first.
    ASSERT_EQ(inPort->GetFlagZoomShift(), 1) << "a fleet in port flies a half-sized flag";
    struct Case {
        const char* what;
        CGXUnit* unit;
        bool combat, quiet;
        // A full-sized flag rises 53, or 47 when quiet; combat adds 25 and moves it 15 to the
        // left, from 6 to -9. A half-sized flag halves the rise with a shift: 53 >> 1 is 26 and 47
        // >> 1 is 23, while its sideways offset stays 6.
        int dx, rise;
    } cases[] = {
        {"standing", army, false, false, 6, 53},
        {"quiet", army, false, true, 6, 47},
        {"in combat", army, true, false, -9, 78},
        {"quiet in combat", army, true, true, -9, 72},
        {"fleet in port", inPort, false, false, 6, 26},
        {"fleet in the port's list", inPort, false, true, 6, 23},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A list of its own for each case leaves one flag in the layer, so the sideways offset
        // does not depend on other units.
        CGXUnitList one;
        one.Append(k.unit);
        one.DrawFlags(kStackStanding, k.combat, k.quiet);
        const CPoint at = k.unit->sprite->GetPosition();
        EXPECT_EQ(FlagAt(k.unit), CPoint(at.x + k.dx, at.y - k.rise));
    }
}

TEST_F(StackDrawing, EachLayerShowsItsLargestUnitAndItsSizeUnderEveryOwnersFlag)
{
    CGXUnitList stack;
    // The two equal armies test the tie, the third belongs to the second one's owner and is
    // smaller, and the moving one makes a second layer.
    CGXLandUnit* first = Army(CGXCountry::_pCountry[K], 1999, kStackStanding, &stack);
    CGXLandUnit* second = Army(CGXCountry::_pCountry[K + 1], 1999, kStackStanding, &stack);
    CGXLandUnit* small = Army(CGXCountry::_pCountry[K + 1], 1500, kStackStanding, &stack);
    CGXLandUnit* moving = Army(CGXCountry::_pCountry[K + 2], 3100, kStackMoving, &stack);
    for (CGXUnit* u : stack)
        Record(u);

    stack.Draw(kDrawPassMap, false);

    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].unit, first) << "the first of two equally large armies";
    EXPECT_EQ(pictures[0].at, CPoint(1000, 500));
    EXPECT_EQ(pictures[1].unit, moving);
    EXPECT_EQ(pictures[1].at, CPoint(988, 512));
    // Armies count in whole thousands each: 1 + 1 + 1, not 5.
    ASSERT_EQ(Labels().size(), 2u);
    // The label's place is fixed in screen pixels, 7 right of the unit's point and 5 above it, so
    // the world position is converted first.
    const CPoint s0 = CGameMapBase::WorldToScreen(CPoint(1000, 500));
    EXPECT_EQ(Labels()[0].text, "3");
    EXPECT_EQ(Labels()[0].at, CPoint(s0.x + 7, s0.y - 5));
    EXPECT_EQ(Labels()[0].colour, 0xFFFF);
    EXPECT_EQ(Labels()[1].text, "3");
    for (CGXLandUnit* a : {first, second, small, moving}) {
        // Checked before the stack is drawn again, since the counter keeps growing with each draw.
        EXPECT_EQ(a->GetFlagSprite()->drawCalls, 1);
        EXPECT_EQ(std::string(a->GetFlagSprite()->GetFileName()), CGXCountry::GetFlagName(a->GetCountry()->GetCountryID()));
    }

    // Zoomed out, the pictures stay and the numbers go.
    Labels().clear();
    CGameMapBase::nZoomLevel = 1;
    stack.Draw(kDrawPassMap, false);
    CGameMapBase::nZoomLevel = 0;
    // The log is not cleared between draws, so each of them adds one picture per layer: 2, then 4,
    // then 6.
    EXPECT_EQ(pictures.size(), 4u);
    EXPECT_TRUE(Labels().empty());

    // Scrolled until the number would stand left of the map window, over
    // the side bar: the pictures are still asked to draw (their clip cuts
    // them), the numbers are not printed there.
    Labels().clear();
    CGameMapBase::MapWindow = CRect(224, 0, 800, 608);
    // Each step moves the focus 16 units east and so the stack to the left on the screen, until
    // the label's x falls below 224, the left edge of the window. The limit of 100 steps keeps the
    // loop finite, and the assertion after it fails if the label never got there.
    for (int fx = 1000, n = 0; n < 100 && CGameMapBase::WorldToScreen(CPoint(1000, 500)).x + 7 >= 224; ++n)
        CGameMapBase::SetFocus(fx += 16, 500);
    ASSERT_LT(CGameMapBase::WorldToScreen(CPoint(1000, 500)).x + 7, 224);
    stack.Draw(kDrawPassMap, false);
    EXPECT_EQ(pictures.size(), 6u);
    EXPECT_TRUE(Labels().empty());
    // Back inside the window the numbers show again.
    CGameMapBase::SetFocus(1000, 500);
    stack.Draw(kDrawPassMap, false);
    EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(StackDrawing, WhileTheStackFightsItsStandingUnitsStepAsideWithTheCombatLookAndNoNumber)
{
    CGXUnitList stack;
    CGXLandUnit* standing = Army(owner, 4000, kStackStanding, &stack);
    CGXLandUnit* fighting = Army(owner, 2000, kStackStanding, &stack);
    Record(standing);
    Record(fighting);
    TestCombat combat(kCombatLand);
    // Joining the combat takes this army out of the standing layer and into the attackers', so the
    // stack now has two layers with one army each.
    fighting->CombatStarted(combat.GetID(), true);
    ASSERT_EQ(fighting->GetStack(), kStackAttacker);

    stack.Draw(kDrawPassMap, false);

    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].unit, standing);
    // 15 left of and 25 above the standing place, the same shift that the flags take in combat.
    EXPECT_EQ(pictures[0].at, CPoint(985, 475));
    EXPECT_EQ(pictures[0].combatLook, 1);
    // The shift and the look last only while the picture is drawn. The recorder saw them; the
    // sprite read afterwards shows neither.
    EXPECT_EQ(standing->sprite->GetPosition(), CPoint(1000, 500)) << "put back after drawing";
    EXPECT_EQ(standing->sprite->combatAppearance, 0);
    EXPECT_EQ(FlagAt(standing), CPoint(1000 + 6 - 15, 500 - 78));
    // The sides of the combat draw as they stand, with their number.
    EXPECT_EQ(pictures[1].unit, fighting);
    // The attackers' own place, 16 left of and 16 below the stack's point, with no combat shift
    // added.
    EXPECT_EQ(pictures[1].at, CPoint(984, 516));
    EXPECT_EQ(pictures[1].combatLook, 0);
    // The 4 of the standing army is left out, so the only label is the attacker's 2.
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "2");
    // Must come before the combat goes out of scope, or the army would still be engaged in a
    // combat that no longer exists.
    fighting->CombatEnded(combat.GetID());
}

TEST_F(StackDrawing, StatusBarsShowOnlyWhileAUnitOfTheStackIsSelected)
{
    CGXUnitList stack;
    CGXLandUnit* big = Army(owner, 3000, kStackStanding, &stack);
    CGXLandUnit* other = Army(owner, 1000, kStackStanding, &stack);
    CGXLandUnit* moving = Army(owner, 1000, kStackMoving, &stack);

    stack.Draw(kDrawPassMap, false);
    // Bars start 8 below the unit's place and follow each other 8 apart, so the second is at 516.
    // Each layer starts afresh: the moving army stands at 512 and its bar at 520.
    EXPECT_EQ(BarAt(big), CPoint(1000, 508)) << "placed all the same";
    EXPECT_EQ(BarAt(other), CPoint(1000, 516)) << "below the bar above it";
    EXPECT_EQ(BarAt(moving), CPoint(988, 520));
    for (CGXUnit* u : stack)
        EXPECT_EQ(BarDraws(u), 0);
    EXPECT_TRUE(recordedMarks.empty());

    // A unit of another layer selected shows every layer's bars.
    moving->Selected();
    stack.Draw(kDrawPassMap, false);
    for (CGXUnit* u : stack)
        EXPECT_EQ(BarDraws(u), 1);
    ASSERT_EQ(recordedMarks.size(), 1u);
    // The marker goes to the bar of the selected unit, not to its picture.
    EXPECT_EQ(recordedMarks[0], CPoint(988, 520));
    moving->Deselected();
}

TEST_F(StackDrawing, AFleetsBarSitsLowerAtSeaAndHigherInPort)
{
    OpenPort();
    CGXNavalUnit* atSea = MakeFleet(owner, kSea, ++number, 3);
    CGXNavalUnit* inPort = MakeFleet(owner, kLand, ++number, 3);
    for (CGXNavalUnit* f : {atSea, inPort}) {
        f->SetStack(kStackStanding);
        CGXUnitList one;
        one.Append(f);
        one.Draw(kDrawPassMap, false);
    }
    // Both start from the 8 that armies have; the sea adds 10 and a port takes away 3, which gives
    // y 628 and y 525.
    EXPECT_EQ(BarAt(atSea), CPoint(2000, 600 + 8 + 10));
    EXPECT_EQ(BarAt(inPort), CPoint(1100, 520 + 8 - 3));
}

TEST_F(StackDrawing, APortsFleetsDrawNoPicturesButFlagsAndTheirNumber)
{
    OpenPort();
    // Four ships of one kind and two of another, so the label must add the kinds up to 6.
    CGXNavalUnit* f = MakeFleet(owner, kLand, ++number, 4, 0, 2);
    f->SetStack(kStackStanding);
    f->ShowRegularFlag();
    Record(f);
    ASSERT_TRUE(port->ships.Contains(f));

    port->ships.Draw(kDrawPassMap, true);

    EXPECT_TRUE(pictures.empty()) << "the harbour picture stands for them";
    // The port's list draws its flags quiet and the fleet's flag is half-sized, so it rises 47 >>
    // 1 = 23, to y 497.
    EXPECT_EQ(FlagAt(f), CPoint(1100 + 6, 520 - (47 >> 1)));
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "6") << "fleets count ships";
}

TEST_F(StackDrawing, TheSelectionIsMarkedOnlyWhereThePlayerSeesTheProvince)
{
    CGXLandUnit* a = Army(owner, 1000, kStackStanding);
    // Shares the stack with the selected army, so that a marker drawn for each unit of the stack
    // would show up as a second one.
    CGXLandUnit* notSelected = Army(owner, 1000, kStackStanding);
    a->GetProvince()->units->Draw(kDrawPassMap, false);  // places the bars
    CGXSelectedUnitList selection;
    selection.SelectUnit(a);
    struct Case {
        const char* what;
        bool known;
        CPoint focus;
        bool marked;
    } cases[] = {
        {"known and on screen", true, CPoint(1000, 500), true},
        {"unknown to the player", false, CPoint(1000, 500), false},
        {"known, scrolled away", true, CPoint(9000, 3000), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CProvince::GetProvince(kLand)->knownToPlayer = k.known ? 1 : 0;
        CGameMapBase::SetFocus(k.focus.x, k.focus.y);
        MarkerRecorder marker;
        selection.DrawSelected(kDrawPassMap, selection, &marker);
        if (k.marked) {
            ASSERT_EQ(marker.drawnAt.size(), 1u) << "one marker, for the selected unit only";
            EXPECT_EQ(marker.drawnAt[0], BarAt(a));
        } else {
            EXPECT_TRUE(marker.drawnAt.empty());
        }
    }
    (void)notSelected;
}

TEST_F(StackDrawing, TheSelectionFindsBarsAndUnloadMarkersInItsProvincesAndPorts)
{
    OpenPort();
    CGXLandUnit* army = Army(owner, 1000, kStackStanding);
    CGXNavalUnit* fleet = MakeFleet(owner, kLand, ++number, 3);
    fleet->SetStack(kStackStanding);
    // The army aboard is what a hit on the unload marker must return, not the fleet that carries
    // it.
    CGXLandUnit* aboard = Embark(fleet, ++number, 500);
    CGXUnitList* stack = army->GetProvince()->units;
    ASSERT_FALSE(stack->Contains(fleet)) << "a fleet in port lies in the port's list";

    CGXSelectedUnitList selection;
    selection.SelectUnit(army);
    selection.SelectUnit(fleet);
    // The hit tests use the places where the bars and their markers were last drawn, so both lists
    // have to be drawn before any point is tested.
    stack->Draw(kDrawPassMap, false);
    port->ships.Draw(kDrawPassMap, true);
    for (CGXUnit* u : {static_cast<CGXUnit*>(army), static_cast<CGXUnit*>(fleet)})
        u->GetStatusBar()->ReDraw(0, kBarGreen);  // the empty part of a bar is opaque

    // A point well inside the bar, 20 right of and 3 below its top left corner on the screen.
    auto onBar = [](CGXUnit* u) {
        const CPoint s = u->GetStatusBar()->ScreenTopLeft();
        return CPoint(s.x + 20, s.y + 3);
    };
    EXPECT_EQ(stack->GetStatusBarAt(onBar(army)), army);
    EXPECT_EQ(stack->GetStatusBarAt(CPoint(5, 5)), nullptr);
    EXPECT_EQ(selection.GetStatusBarAt(onBar(army)), army);
    EXPECT_EQ(selection.GetStatusBarAt(onBar(fleet)), nullptr) << "the port is searched only when asked";
    // The same point now finds the fleet, because the selection also looks through the lists of
    // the ports in its provinces.
    selection.portSearch = 1;
    EXPECT_EQ(selection.GetStatusBarAt(onBar(fleet)), fleet);

    // The unload marker, where the bar last drew it.
    CSpriteWorld* icon = fleet->GetStatusBar()->icon;
    const CPoint corner = icon->ScreenTopLeft();
    CPoint hit(-1, -1);
    // The marker is hit only on opaque pixels, so its rectangle is searched row by row for the
    // first one; both loops end as soon as hit.x is no longer negative.
    for (int y = corner.y; y < corner.y + icon->GetHeight() && hit.x < 0; ++y)
        for (int x = corner.x; x < corner.x + icon->GetWidth() && hit.x < 0; ++x)
            if (icon->Within(x, y))
                hit = CPoint(x, y);
    ASSERT_GE(hit.x, 0) << "the unload marker has an opaque pixel";
    EXPECT_EQ(port->ships.CheckUnloadPlupps(hit), aboard);
    // The province's own list does not hold the fleet and cannot find its marker, even though both
    // are drawn in the same province.
    EXPECT_EQ(stack->CheckUnloadPlupps(hit), nullptr);
    EXPECT_EQ(selection.CheckUnloadPlupps(hit), aboard);
    selection.portSearch = 0;
    EXPECT_EQ(selection.CheckUnloadPlupps(hit), nullptr);
    EXPECT_EQ(selection.CheckUnloadPlupps(onBar(army)), nullptr);
}

TEST_F(StackDrawing, TheProvinceDrawsItsStackAndItsPortsFleetsInTheUnitMapModes)
{
    OpenPort();
    CGXLandUnit* army = Army(owner, 1000, kStackStanding);
    CGXNavalUnit* fleet = MakeFleet(owner, kLand, ++number, 3);
    fleet->SetStack(kStackStanding);
    Record(army);
    Record(fleet);
    CProvince* p = CProvince::GetProvince(kLand);
    p->knownToPlayer = 1;
    struct Case {
        const char* what;
        int flags;
        int viewable;
        size_t pictures;
        int fleetFlags;
    } cases[] = {
        {"units shown", 0x1, 1, 1, 1},
        {"not seen now", 0x1, 0, 0, 0},
        {"a map mode without units", 0x2, 1, 0, 0},
    };
    // The map mode is global, so the whole of it is kept and put back after the cases.
    const MapModeWords saved = CGameMapBase::MapMode;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        pictures.clear();
        // The flag's counter is never reset, so each case compares the difference and not the
        // total.
        const int before = fleet->GetFlagSprite()->drawCalls;
        CGameMapBase::MapMode.flags = k.flags;
        p->viewable = k.viewable;
        p->Draw(kDrawPassMap);
        ASSERT_EQ(pictures.size(), k.pictures) << "the army only: the harbour stands for the fleet";
        if (k.pictures)
            EXPECT_EQ(pictures[0].unit, army);
        EXPECT_EQ(fleet->GetFlagSprite()->drawCalls - before, k.fleetFlags);
    }
    CGameMapBase::MapMode = saved;
    p->viewable = 0;
}

TEST_F(StackDrawing, TheAnimationTickReachesFlagsAndPicturesOfArmiesAboard)
{
    CGXNavalUnit* fleet = MakeFleet(owner, kSea, ++number, 3);
    CGXLandUnit* aboard = Embark(fleet, ++number, 500);
    std::vector<CSprite*> animated = {fleet->GetFlagSprite(), fleet->sprite->mapSprite, aboard->GetFlagSprite(),
                                      aboard->sprite->mapSprite};
    for (CSprite* s : animated) {
        // Far longer than the three ticks sent, so the counter can be read back as 3 before a
        // period is over.
        s->period = 1000;
        s->tickCounter = 0;
    }
    CGXAnimTickEvent tick(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    tick.GetData()->ticks = 3;
    // The event goes to the province alone. It has to pass through the fleet lying there to reach
    // the army aboard.
    EXPECT_EQ(CProvince::GetProvince(kSea)->Update(&tick), 0);
    for (CSprite* s : animated)
        EXPECT_EQ(s->tickCounter, 3);
}

}  // namespace
}  // namespace worldtest
