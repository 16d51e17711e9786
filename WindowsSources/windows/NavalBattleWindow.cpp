// The naval battle window: the battle window with a ship and gun smoke for
// each side in place of the land units, and the wind in place of the
// cavalry advantage.
#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/SpriteList.h"
#include "graphics/Video.h"
#include "interface/InterfaceFont.h"
#include "map/GameMap.h"
#include "military/Combat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "windows/BattleWindow.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

constexpr const char* kAttackerSmoke = "GFX/Interface/T-NAVY A-SMOKE D-SE.bmp";
constexpr const char* kDefenderSmoke = "GFX/Interface/T-NAVY A-SMOKE D-NW.bmp";
constexpr const char* kSmokePalette = "navysmoke palette.bmp";

// Window-relative places by ship sprite level 1..4.
const CPoint kAttackerShip[4] = {{40, 79}, {52, 74}, {24, 74}, {30, 72}};
const CPoint kDefenderShip[4] = {{120, 101}, {104, 96}, {102, 103}, {102, 98}};
// The rows fill two, three, four and four places; the rest keep their default value. SmokeCount
// must therefore not give a level more smokes than its row has places.
const CPoint kAttackerSmokes[4][4] = {{{60, 94}, {50, 97}},
                                      {{64, 102}, {58, 104}, {54, 105}},
                                      {{30, 99}, {42, 97}, {52, 95}, {62, 92}},
                                      {{30, 99}, {42, 97}, {52, 95}, {62, 92}}};
const CPoint kDefenderSmokes[4][4] = {{{94, 96}, {80, 99}},
                                      {{74, 98}, {70, 102}, {64, 105}},
                                      {{88, 100}, {80, 103}, {70, 105}, {98, 97}},
                                      {{88, 100}, {80, 103}, {70, 105}, {98, 97}}};

// The first unit stands for the whole side. Null comes back for a missing side, a missing or empty
// list, and a list whose unit size is zero.
CGXUnit* FirstUnit(CGXCombatant* side)
{
    CGXUnitList* units = side ? side->GetUnits() : nullptr;
    if (!units || units->IsEmpty() || units->GetUnitSize() == 0)
        return nullptr;
    return *units->Begin();
}

// A missing unit or sprite counts as level 1, which selects the first row of the layout tables.
int SpriteLevel(CGXUnit* unit) { return unit && unit->sprite ? unit->sprite->level : 1; }

// The ship takes the picture of the side's first unit's map sprite; its
// animation starts again either way.
void TakeShip(CSprite* ship, CGXUnit* unit)
{
    if (unit && unit->sprite)
        if (CSpriteWorld* map = unit->sprite->GetMapSprite(); map && map->GetImage()) {
            // Bitmap and frame total are copied together, since the total must fit the strip it
            // divides. Without a map sprite or a loaded image, the ship keeps the picture and
            // total it had.
            ship->SetBitmap(map->GetFileName());
            ship->SetTotalFrames(map->totalFrames);
        }
    ship->SetFrame(0);
    ship->tickCounter = 0;
    ship->period = 10;
    ship->finished = 0;
}

// Takes places relative to the window and turns them into screen places. Nothing is drawn without
// a sprite or a back buffer.
void DrawAt(CSprite* s, CPoint window, int x, int y)
{
    if (!s || !CVideo::pBackBuffer)
        return;
    s->SetDestinationImage(CVideo::pBackBuffer);
    s->MoveTo(window.x + x, window.y + y);
    s->Draw(0);
}

}  // namespace

// Turns levels 1 to 4 into rows 0 to 3 and keeps other levels inside the tables: 0 gives row 0 and
// 7 gives row 3.
int CNavalBattleWindow::LayoutRow(int level) { return std::clamp(level, 1, 4) - 1; }

CPoint CNavalBattleWindow::ShipPlace(bool attacker, int level)
{
    return (attacker ? kAttackerShip : kDefenderShip)[LayoutRow(level)];
}

CPoint CNavalBattleWindow::SmokePlace(bool attacker, int level, int i)
{
    const int row = LayoutRow(level);
    // An index past the last smoke gets the last smoke's place. SmokeCount has to be at least 1,
    // because std::clamp requires its lower bound not to exceed the upper one.
    i = std::clamp(i, 0, SmokeCount(level) - 1);
    return (attacker ? kAttackerSmokes : kDefenderSmokes)[row][i];
}

CNavalBattleWindow::CNavalBattleWindow(CGXPlayer* owner) : CBattleWindow(owner, "GFX/Interface/iw_battle.bmp")
{
    smoke = new CSpriteList;
    // The ships are made without a picture; TakeShip gives them one when InitState finds the
    // fighting units.
    attackerShip = new CSprite();
    defenderShip = new CSprite();
    windAdvantage = new CSprite("GFX/Interface/CRB/advantage_wind.bmp");
}

CNavalBattleWindow::~CNavalBattleWindow()
{
    delete smoke;
    delete attackerShip;
    delete defenderShip;
    delete windAdvantage;
}

// The order warships, galleys, transports must match the rows of PrintCurrentTroopSize, or the
// counts would stand beside the wrong pictures.
void CNavalBattleWindow::SetTroopTypes()
{
    static const char* const kFiles[3] = {"GFX/Interface/reorganisation/warships.bmp",
                                          "GFX/Interface/reorganisation/galleys.bmp",
                                          "GFX/Interface/reorganisation/transports.bmp"};
    for (int t = 0; t < 3; ++t)
        troopTypes[t]->SetBitmap(kFiles[t]);
}

// The member pointer tells HighestMorale which of a country's morale values to compare, here the
// naval one.
float CNavalBattleWindow::GetMaxMorale() { return HighestMorale(&CGXCountry::GetNavalMorale); }

void CNavalBattleWindow::InitState()
{
    CBattleWindow::InitState();
    if (gpMap) {
        gpMap->UnSelectProvince();
        gpMap->InvalidateMap();
    }
    // The list holds plain pointers, so the smokes of the last battle are deleted before the list
    // is emptied. Between the two calls its entries point to freed sprites, and nothing may walk
    // it.
    smoke->Visit([](CDrawable* d) { delete d; });
    smoke->RemoveAll();
    CGXCombat* c = CurrentCombat();
    CGXUnit* attacker = c ? FirstUnit(c->GetAttacker()) : nullptr;
    CGXUnit* defender = c ? FirstUnit(c->GetDefender()) : nullptr;
    // Called even when a side has no unit, so that its ship's animation is still reset.
    TakeShip(attackerShip, attacker);
    TakeShip(defenderShip, defender);
    const CPoint at = GetPosition();
    // With either side missing, no smoke is made and the ships stay where they were.
    if (attacker && defender) {
        for (bool side : {true, false}) {
            const int level = SpriteLevel(side ? attacker : defender);
            CSprite* ship = side ? attackerShip : defenderShip;
            const CPoint place = ShipPlace(side, level);
            ship->MoveTo(at.x + place.x, at.y + place.y);
            for (int i = 0; i < SmokeCount(level); ++i) {
                auto* s = new CSprite(side ? kAttackerSmoke : kDefenderSmoke);
                s->SetLocalPalette(CPalette::FindPalette(kSmokePalette));
                s->SetTotalFrames(side ? 45 : 51);
                // The smokes start five frames apart so that they do not puff in step: 0, 5, 10,
                // 15 for the attacker and 20, 25, 30, 35 for the defender, all below the totals of
                // 45 and 51.
                s->SetFrame(side ? 5 * i : 20 + 5 * i);
                s->tickCounter = 0;
                s->period = 2;
                s->finished = 0;
                const CPoint p = SmokePlace(side, level, i);
                // The smokes get screen places here and Draw does not move them, so they fit only
                // the window position at the time of InitState.
                s->MoveTo(at.x + p.x, at.y + p.y);
                smoke->Append(s);
            }
        }
    }
    if (!player)
        return;
    // The header names the province of the first selected unit; with no selection, province or
    // name it gets an empty text.
    CGXUnit* first = player->selection && !player->selection->IsEmpty() ? *player->selection->Begin() : nullptr;
    CProvince* p = first ? first->GetProvince() : nullptr;
    player->SetHeader(TextStrings.GetString("HEAD_NAV"), p && p->GetName() ? p->GetName() : "");
}

int CNavalBattleWindow::Update(CGXEvent* event)
{
    CGXUnit* unit = BattleUnit();
    // Once the unit is gone or is in neither a battle nor a siege combat, the window gives up its
    // state and skips the base update for this event.
    if (!unit || (!unit->GetBattle() && !unit->GetSiegeCombat())) {
        if (player)
            player->SwitchToCorrectUnitState();
        return 0;
    }
    // The sprites see the event so that their animations run. Their results are ignored, and the
    // base window still gets the same event.
    attackerShip->Update(event);
    defenderShip->Update(event);
    smoke->Update(event);
    return CBattleWindow::Update(event);
}

int CNavalBattleWindow::Draw(CGXDrawType type)
{
    CBattleWindow::Draw(type);
    ShowActive();
    if (!CVideo::pBackBuffer)
        return 0;
    // The order decides what covers what: attacker's ship, then all the smoke, then the defender's
    // ship on top, everything over the base window.
    attackerShip->SetDestinationImage(CVideo::pBackBuffer);
    attackerShip->Draw(0);
    for (CDrawable* d : *smoke)
        if (auto* s = dynamic_cast<CSprite*>(d)) {
            s->SetDestinationImage(CVideo::pBackBuffer);
            s->Draw(0);
        }
    defenderShip->SetDestinationImage(CVideo::pBackBuffer);
    defenderShip->Draw(0);
    return 0;
}

// Here x is the middle of the side's column, measured from the window's left edge.
void CNavalBattleWindow::PrintCurrentTroopSize(CGXCombatant& side, int x)
{
    CImage* back = CVideo::pBackBuffer;
    if (!back)
        return;
    const CPoint at = GetPosition();
    // Drawn before the font and fleet checks, so the wind still shows when the counts below cannot
    // be printed.
    if (side.HasWind())
        DrawAt(windAdvantage, at, x - windAdvantage->GetWidth() / 2, 304);
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    CGXFleetList* fleets = side.GetFleets();
    if (!font || !fleets)
        return;
    const uint16_t white = static_cast<uint16_t>(CVideo::TrueToHigh(255, 255, 255));
    char text[32];
    const int rows[3] = {fleets->GetWarships(), fleets->GetGalleys(), fleets->GetTransports()};
    const int y[3] = {217, 253, 288};
    for (int r = 0; r < 3; ++r) {
        std::snprintf(text, sizeof text, "%d", rows[r]);
        font->PrintDropCenter(text, at.x + x, at.y + y[r], back, white);
    }
}
