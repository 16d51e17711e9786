/*
 * Shows a running battle in the information panel: both sides' shields, morale, attrition and
 * troops, the phase shares and the odds gauge. InitState remembers the first selected unit by id,
 * and later calls find the fight again through BattleUnit and CurrentCombat, so a unit that
 * disappears gives null instead of a stale pointer. Update hands control back to the player's
 * state once that lookup fails. The common Draw paints the two sides through ShowSide, which calls
 * PrintCurrentTroopSize for the numbers; the land window supplies that method and adds the
 * battlefield and its units on top. The rollovers test the same positions that drawing uses, so a
 * moved icon must be changed in both.
 */
#include "windows/BattleWindow.h"

#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/InterfaceFont.h"
#include "map/GameMap.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/CountryList.h"
#include "session/Event.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";

// Packs the colour into the 16-bit pixel form that ShowSlider writes straight into the back
// buffer.
uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(CVideo::TrueToHigh(r, g, b)); }

// Takes x and y relative to the window's corner. The sprite keeps the resulting screen position,
// which hit tests such as the gauge's rely on later.
void DrawAt(CSprite* s, CPoint window, int x, int y, CGXDrawType type)
{
    if (!s || !CVideo::pBackBuffer)
        return;
    s->SetDestinationImage(CVideo::pBackBuffer);
    s->MoveTo(window.x + x, window.y + y);
    s->Draw(type);
}

bool Contains(CSprite* s, int px, int py)
{
    // A width of zero or less can contain no point. The right and bottom edges are exclusive: a
    // sprite 20 wide at x 100 covers 100 to 119.
    if (!s || s->GetWidth() <= 0)
        return false;
    const CPoint p = s->GetPosition();
    return px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight();
}

CGXUnit* UnitOf(const DynamicID& id)
{
    if (id == NOID)
        return nullptr;
    CGXUnit* u = CGXCountry::GetUnit(id);
    // A unit marked deleted counts as gone even while its id can still be looked up.
    return u && !u->IsDeleted() ? u : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- figures

void CBattleWindow::PhaseShares(float attacker, float defender, int& a, int& d)
{
    // Both shares are cut down to whole tenths, so they may add up to 9: 30 against 10 gives 0.75,
    // shown as 7 and 2.
    if (attacker + defender > 0.0f) {
        const float s = attacker / (attacker + defender);
        a = static_cast<int>(s * 10.0f);
        d = static_cast<int>((1.0f - s) * 10.0f);
        return;
    }
    // With no value on either side the split is even, which also avoids dividing by zero.
    a = d = 5;
}

// Turns the strength ratio into a gauge frame, from 0 for an attacker at least four times as
// strong to 8 for one below a quarter. 300 against 200 is 1.5 and gives 3; equal sides give 4.
// Raising both values to at least 1 keeps the division valid.
int CBattleWindow::OddsClass(float attacker, float defender)
{
    // Single-precision thresholds: 0.66 and 0.33 are not two thirds and one
    // third.
    const float r = std::max(attacker, 1.0f) / std::max(defender, 1.0f);
    // The order must stay descending, because the first threshold reached decides the class.
    static const float kAtLeast[8] = {4.0f, 3.0f, 2.0f, 1.5f, 0.66f, 0.5f, 0.33f, 0.25f};
    for (int c = 0; c < 8; ++c)
        if (r >= kAtLeast[c])
            return c;
    return 8;
}

void CBattleWindow::ModifierText(char* out, size_t size, int difference)
{
    // Only positive numbers need the sign added: 2 becomes "+2", while 0 and -1 print as they are.
    std::snprintf(out, size, difference >= 1 ? "+%d" : "%d", difference);
}

const char* CBattleWindow::BattlefieldFile(const CProvince& province, int combatType)
{
    // An assault has its own picture whatever the terrain or season. Otherwise winter matters only
    // for terrains 1 and 2, and values outside 0 to 4 get the sea.
    if (combatType == kCombatAssault)
        return "GFX/Interface/CRB/combatbg_assault.bmp";
    const bool winter = province.IsWinterConditions();
    switch (province.terrain) {
    case 0: return "GFX/Interface/CRB/combatbg_plains1.bmp";
    case 1: return winter ? "GFX/Interface/CRB/combatbg_forestwinter1.bmp" : "GFX/Interface/CRB/combatbg_forest1.bmp";
    case 2:
        return winter ? "GFX/Interface/CRB/combatbg_mountainwinter1.bmp" : "GFX/Interface/CRB/combatbg_mountain1.bmp";
    case 3: return "GFX/Interface/CRB/combatbg_desert1.bmp";
    case 4: return "GFX/Interface/CRB/combatbg_marsh1.bmp";
    default: return "GFX/Interface/CRB/combatbg_sea1.bmp";
    }
}

const char* CBattleWindow::TroopRowKey(int dx, int dy, bool naval)
{
    // Takes offsets from the window's corner. The rows cover dy 209 to 237, 239 to 273 and 276 to
    // 309; the pixels between them belong to no row.
    if (dx < 87 || dx > 136)
        return nullptr;
    if (dy > 208 && dy < 238)
        return naval ? "CRBWAR" : "CRBINF";
    if (dy > 238 && dy < 274)
        return naval ? "CRBGAL" : "CRBCAV";
    if (dy > 275 && dy < 310)
        return naval ? "CRBTRA" : "CRBART";
    return nullptr;
}

// ---------------------------------------------------------------- the window

CBattleWindow::CBattleWindow(CGXPlayer* owner, const char* background) : CInformationWindow(owner, background)
{
    // The shield and the battlefield start without a picture, as theirs depend on the country and
    // the province and are set later.
    shield = new CSprite();
    for (CSprite*& t : troopTypes)
        t = new CSprite("GFX/Interface/reorganisation/btn_pil_ner.bmp");
    attrition = new CSprite("GFX/Interface/reorganisation/attrition.bmp");
    attrition->SetTotalFrames(4);
    battlefield = new CSprite();
    fire = new CSprite("GFX/Interface/reorganisation/fire.bmp");
    shock = new CSprite("GFX/Interface/reorganisation/shock.bmp");
    gauge = new CSprite("GFX/Interface/CRB/winner_gauge.bmp");
    // One frame for each result of OddsClass, 0 to 8.
    gauge->SetTotalFrames(9);
    gauge->rectangleHit = 1;
}

CBattleWindow::~CBattleWindow()
{
    // The window owns these sprites, so each one created in the constructor needs its delete here.
    for (CSprite* t : troopTypes)
        delete t;
    for (CSprite* s : {shield, attrition, battlefield, fire, shock, gauge})
        delete s;
}

CGXUnit* CBattleWindow::BattleUnit() const { return UnitOf(battleUnit); }

CGXCombat* CBattleWindow::CurrentCombat()
{
    CGXUnit* u = BattleUnit();
    if (!u)
        return nullptr;
    // A battle takes precedence over a siege combat. When the unit is gone the member keeps its
    // former value, so callers should use the returned pointer, which is then null.
    combat = u->GetBattle() ? u->GetBattle() : u->GetSiegeCombat();
    return combat;
}

void CBattleWindow::SetTroopTypes()
{
    const int level = std::clamp(player ? player->GetLandSpriteLevel() : 1, 1, 3);
    static const char* const kFiles[3] = {"GFX/Interface/reorganisation/infantry%d.bmp",
                                          "GFX/Interface/reorganisation/cavalry%d.bmp",
                                          "GFX/Interface/reorganisation/artillery%d.bmp"};
    for (int t = 0; t < 3; ++t) {
        char file[96];
        std::snprintf(file, sizeof file, kFiles[t], level);
        troopTypes[t]->SetBitmap(file);
    }
}

void CBattleWindow::InitState()
{
    SetTroopTypes();
    const CPoint at = GetPosition();
    static const int kRowY[3] = {208, 244, 279};
    for (int t = 0; t < 3; ++t)
        troopTypes[t]->MoveTo(at.x + 86, at.y + kRowY[t]);
    CGXSelectedUnitList* selection = player ? player->selection : nullptr;
    if (!selection || selection->IsEmpty()) {
        // With NOID stored, the next Update that gets past the shortcuts finds no unit and leaves
        // this state.
        battleUnit = NOID;
        return;
    }
    CGXUnit* first = *selection->Begin();
    battleUnit = first ? first->GetID() : NOID;
    CGXCombat* c = CurrentCombat();
    if (c && c->GetProvince()) {
        // The picture is picked once, on entry; a later change of season does not alter it while
        // the window stays in this state.
        battlefield->SetBitmap(BattlefieldFile(*c->GetProvince(), c->GetType()));
        battlefield->MoveTo(at.x + 20, at.y + 74);
    }
}

int CBattleWindow::Update(CGXEvent* event)
{
    if (!player)
        return 0;
    // A shortcut that was handled ends the update before the battle is looked at.
    if (int r = player->HandleUnitShortcuts(event))
        return r;
    CGXUnit* unit = BattleUnit();
    CGXSelectedUnitList* selection = player->selection;
    CGXUnit* first = selection && !selection->IsEmpty() ? *selection->Begin() : nullptr;
    // The unit gone, its battle over, or the selection moved to a siege:
    // the player's state follows the selection.
    if (!unit || !CurrentCombat() || (first && (first->inSiege() || first->inCover()))) {
        player->SwitchToCorrectUnitState();
        // The base update is skipped after the switch, since the player may already be in another
        // state.
        return 0;
    }
    return CInformationWindow::Update(event);
}

float CBattleWindow::HighestMorale(float (CGXCountry::*morale)() const)
{
    // Starting at 1 gives ShowSide a divisor that is never zero, even with no combat or no country
    // found.
    float best = 1.0f;
    CGXCombat* c = CurrentCombat();
    if (!c)
        return best;
    // Every country on both sides counts, so the two morale bars share one scale and can be
    // compared.
    for (CGXCombatant* side : {c->GetAttacker(), c->GetDefender()})
        if (side)
            for (CGXCountryID id : side->GetCountries())
                if (CGXCountry* country = CGXCountry::AtSlot(id))
                    best = std::max(best, (country->*morale)());
    return best;
}

float CBattleWindow::GetMaxMorale() { return HighestMorale(&CGXCountry::GetLandMorale); }

// Picks the attrition icon's frame, 0 to 3; the first test that matches wins, so the order
// matters. A fleet at sea gets 3 in a storm, 1 beside land and 2 elsewhere. An army gets 3 without
// supply, then 2 in climates 4 and 6, then 1 if it has any attrition.
int CBattleWindow::AttritionFrame(CGXUnit& unit)
{
    CProvince* p = unit.GetProvince();
    if (!p)
        return 0;
    if (unit.isNaval()) {
        if (p->terrain < 5)
            return 0;
        if (p->storm)
            return 3;
        for (int i = 0; i < p->neighborCount; ++i)
            if (CProvince* n = CProvince::GetProvince(p->neighbors[i].id); n && n->IsLand())
                return 1;
        return 2;
    }
    if (!unit.HasSupply())
        return 3;
    if (p->climate == 4 || p->climate == 6)
        return 2;
    return unit.GetAttritionValue() > 0.0f ? 1 : 0;
}

void CBattleWindow::ShowSlider(float fraction, CPoint position, CPoint size)
{
    CImage* back = CVideo::pBackBuffer;
    // Clamping keeps the bar inside its frame; half of a width of 83 then fills 41 pixels.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const int width = static_cast<int>(fraction * static_cast<float>(size.x));
    if (!back || width <= 0 || size.y <= 0)
        return;
    // One lock for the bar, cut to the buffer.
    unsigned char* base = back->Lock();
    if (!base)
        return;
    const uint16_t colour = Colour(31, 98, 22);
    // The pixels are written directly, so the rectangle has to be cut to the buffer or the loop
    // would write outside it.
    const int left = std::max(position.x, 0), right = std::min(position.x + width, static_cast<int>(back->width));
    const int top = std::max(position.y, 0), foot = std::min(position.y + size.y, static_cast<int>(back->height));
    for (int row = top; row < foot; ++row) {
        // The pitch is counted in bytes, so the row offset is added before the cast to 16-bit
        // pixels.
        auto* line = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * back->pitch);
        for (int col = left; col < right; ++col)
            line[col] = colour;
    }
    back->Unlock();
}

void CBattleWindow::ShowSide(CGXCombatant& side, bool attacker)
{
    CGXLeader* leader = side.GetLeader();
    CImage* back = CVideo::pBackBuffer;
    // A side without a leader shows nothing at all, not even its troop numbers.
    if (!leader || !back)
        return;
    const CPoint at = GetPosition();
    CFont* font = InterfaceFont(kPlain);
    const uint16_t white = Colour(255, 255, 255);
    if (CGXCountry* country = leader->GetCountry()) {
        // One shield sprite serves both sides, so picture, palette and frame are set again before
        // each draw.
        shield->SetBitmap(CGXCountry::GetShieldName(country->GetCountryID()));
        if (CPalette* p = CPalette::FindPalette("shield palette.bmp"))
            shield->SetLocalPalette(p);
        shield->SetTotalFrames(4);
        shield->SetFrame(0);
        shield->scaleShift = 0;
        DrawAt(shield, at, attacker ? 14 : 150, 11, 0);
    }
    float a = 0.0f;
    CGXUnit* unit = UnitOf(leader->unit);
    // If the leader's unit cannot be found, the icon is left out and the attrition prints as 0.
    if (unit) {
        a = unit->GetAttritionValue();
        attrition->SetFrame(AttritionFrame(*unit));
        DrawAt(attrition, at, attacker ? 68 : 120, 56, 0);
    }
    char text[32];
    // The fraction is shown as a rounded percentage: 0.034 prints as 3.
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(a * 100.0f));
    if (font) {
        font->PrintDropCenter(CGXUnit::GetMoraleText(side.GetCurrentMorale()), at.x + (attacker ? 60 : 164),
                              at.y + 175, back, white);
        font->PrintDropCenter(text, at.x + (attacker ? 90 : 142), at.y + 56, back, white);
    }
    PrintCurrentTroopSize(side, attacker ? 50 : 174);
    ShowSlider(side.GetCurrentMorale() / GetMaxMorale(), CPoint(at.x + (attacker ? 20 : 120), at.y + 192), CPoint(83, 6));
}

void CBattleWindow::GetOdds(float& attacker, float& defender)
{
    // These defaults give a ratio of 1, the even class, when there is no combat.
    attacker = defender = 1.0f;
    CGXCombat* c = CurrentCombat();
    if (!c)
        return;
    auto strength = [](CGXCombatant* side) {
        CGXUnitList* units = side ? side->GetUnits() : nullptr;
        if (!units)
            return 1.0f;
        // Strength is morale times fire plus shock: morale 2 with 30 and 20 gives 100. It never
        // drops below 1.
        return std::max(side->GetCurrentMorale() * (units->GetFireValue() + units->GetShockValue()), 1.0f);
    };
    attacker = strength(c->GetAttacker());
    defender = strength(c->GetDefender());
}

void CBattleWindow::ShowActive()
{
    CGXCombat* c = CurrentCombat();
    CImage* back = CVideo::pBackBuffer;
    if (!c || !back || !c->GetAttacker() || !c->GetDefender())
        return;
    const CPoint at = GetPosition();
    DrawAt(battlefield, at, 20, 74, 0);
    const bool firePhase = c->GetPhase() == kFirePhase;
    CGXCombatant& att = *c->GetAttacker();
    CGXCombatant& def = *c->GetDefender();
    // The same sprite is drawn for both sides, so it ends up at the defender's place.
    CSprite* icon = firePhase ? fire : shock;
    DrawAt(icon, at, 20, 158, 0);
    DrawAt(icon, at, 168, 74, 0);
    const float a = firePhase ? att.GetFireValue() : att.GetShockValue();
    const float d = firePhase ? def.GetFireValue() : def.GetShockValue();
    int shareA = 5, shareD = 5;
    PhaseShares(a, d, shareA, shareD);
    // The attacker's modifier less the defender's, printed once beside the attacker's share: 3
    // against 1 shows "+2", and a minus favours the defender.
    const int m = firePhase ? att.GetDieRollFireModifier() - def.GetDieRollFireModifier()
                            : att.GetDieRollShockModifier() - def.GetDieRollShockModifier();
    if (CFont* bold = InterfaceFont(kBold)) {
        const uint16_t white = Colour(255, 255, 255);
        char text[32];
        std::snprintf(text, sizeof text, "%d", shareA);
        bold->PrintDropRight(text, at.x + 43, at.y + 159, back, white);
        std::snprintf(text, sizeof text, "%d", shareD);
        bold->PrintDropRight(text, at.x + 199, at.y + 75, back, white);
        ModifierText(text, sizeof text, m);
        bold->PrintDropRight(text, at.x + 59, at.y + 159, back, white);
    }
    float oddsA = 1.0f, oddsD = 1.0f;
    GetOdds(oddsA, oddsD);
    // GetInstantRollover reads this frame back to choose its text, so picture and text agree.
    gauge->SetFrame(OddsClass(oddsA, oddsD));
    DrawAt(gauge, at, 72, 11, 0);
}

void CBattleWindow::DrawUnits(CGXUnitList& list, CPoint position)
{
    if (list.IsEmpty() || !CVideo::pBackBuffer)
        return;
    CPoint p = position;
    // A lone unit starts one step further in, where the second of several would stand.
    if (list.GetSize() == 1)
        p = CPoint(p.x + 20, p.y + 8);
    CSprite one;
    int drawn = 0;
    for (CGXUnit* u : list) {
        // The count goes up before the picture is checked, so a unit without one still uses up one
        // of the three places.
        if (drawn++ == 3)
            break;
        CSpriteWorld* map = u && u->sprite ? u->sprite->GetMapSprite() : nullptr;
        if (!map || !map->GetImage())
            continue;
        // File and frame are copied to a local sprite, which leaves the sprite on the map where it
        // is.
        one.SetBitmap(map->GetFileName());
        one.SetTotalFrames(map->totalFrames);
        one.SetFrame(map->currentFrame);
        one.SetDestinationImage(CVideo::pBackBuffer);
        one.MoveTo(p.x, p.y);
        one.Draw(0);
        p = CPoint(p.x + 20, p.y + 8);
    }
}

int CBattleWindow::Draw(CGXDrawType type)
{
    SetDestinationImage(CVideo::pBackBuffer);
    // The background goes first, as everything after it is painted over it.
    CInformationWindow::Draw(type);
    CGXCombat* c = CurrentCombat();
    if (!c)
        return 0;
    if (c->GetAttacker())
        ShowSide(*c->GetAttacker(), true);
    if (c->GetDefender())
        ShowSide(*c->GetDefender(), false);
    for (CSprite* t : troopTypes) {
        t->SetDestinationImage(CVideo::pBackBuffer);
        t->Draw(type);
    }
    return 0;
}

char* CBattleWindow::GetInstantRollover(int x, int y)
{
    // The text lives in one static buffer, valid until the next call that fills it.
    static char buffer[256];
    if (Contains(gauge, x, y)) {
        char key[16];
        std::snprintf(key, sizeof key, "RATIO%d", std::clamp(gauge->currentFrame, 0, 8));
        std::snprintf(buffer, sizeof buffer, "%s", TextStrings.GetString(key));
        return buffer;
    }
    CGXCombat* c = CurrentCombat();
    const bool firePhase = c && c->GetPhase() == kFirePhase;
    const CPoint at = GetPosition();
    // The shock sprite serves as a probe for both icon places, in the fire phase too. Its position
    // is saved here and put back before the troop rows are tried.
    const CPoint keep = shock->GetPosition();
    const char* text = nullptr;
    shock->MoveTo(at.x + 20, at.y + 158);
    if (Contains(shock, x, y))
        text = firePhase ? "CRB_ROLL_AFIRE" : "CRB_ROLL_ASHOCK";
    shock->MoveTo(at.x + 168, at.y + 74);
    if (!text && Contains(shock, x, y))
        text = firePhase ? "CRB_ROLL_DFIRE" : "CRB_ROLL_DSHOCK";
    shock->MoveTo(keep.x, keep.y);
    if (!text)
        text = TroopRowKey(x - at.x, y - at.y, player && player->selection && player->selection->naval);
    if (!text)
        return nullptr;
    std::snprintf(buffer, sizeof buffer, "%s", TextStrings.GetString(text));
    return buffer;
}

char* CBattleWindow::GetDelayedRollover(int x, int y)
{
    // Works like the instant rollover but has no text for the troop rows. The strings come
    // straight from TextStrings; the cast only fits the return type, so callers must not write to
    // them.
    if (Contains(gauge, x, y))
        return const_cast<char*>(TextStrings.GetString("RATIO_D"));
    const CPoint at = GetPosition();
    const CPoint keep = shock->GetPosition();
    bool on = false;
    shock->MoveTo(at.x + 20, at.y + 158);
    on = Contains(shock, x, y);
    shock->MoveTo(at.x + 168, at.y + 74);
    on = on || Contains(shock, x, y);
    shock->MoveTo(keep.x, keep.y);
    return on ? const_cast<char*>(TextStrings.GetString("CRB_ROLL_DADA")) : nullptr;
}

// ------------------------------------------------------------ land battle

CLandBattleWindow::CLandBattleWindow(CGXPlayer* owner) : CBattleWindow(owner, "GFX/Interface/iw_battle.bmp")
{
    cavalryAdvantage = new CSprite("GFX/Interface/CRB/advantage_cavalry.bmp");
}

CLandBattleWindow::~CLandBattleWindow() { delete cavalryAdvantage; }

void CLandBattleWindow::InitState()
{
    // The base part runs first, as it stores the unit whose combat the window will show.
    CBattleWindow::InitState();
    if (gpMap)
        gpMap->UnSelectProvince();
    if (!player)
        return;
    CGXUnit* first = player->selection && !player->selection->IsEmpty() ? *player->selection->Begin() : nullptr;
    CProvince* p = first ? first->GetProvince() : nullptr;
    player->SetHeader(TextStrings.GetString("HEAD_LAN"), p && p->GetName() ? p->GetName() : "");
}

int CLandBattleWindow::Draw(CGXDrawType type)
{
    CBattleWindow::Draw(type);
    // ShowActive paints the battlefield picture, so the units have to be drawn after it or they
    // would be covered.
    ShowActive();
    CGXCombat* c = CurrentCombat();
    if (!c)
        return 0;
    const CPoint at = GetPosition();
    // In an assault the defender's units are left out. Otherwise they come before the attacker's,
    // which may overlap them.
    if (c->GetType() != kCombatAssault && c->GetDefender())
        if (CGXUnitList* units = c->GetDefender()->GetUnits())
            DrawUnits(*units, CPoint(at.x + 88, at.y + 81));
    if (c->GetAttacker())
        if (CGXUnitList* units = c->GetAttacker()->GetUnits())
            DrawUnits(*units, CPoint(at.x + 84, at.y + 98));
    return 0;
}

void CLandBattleWindow::PrintCurrentTroopSize(CGXCombatant& side, int x)
{
    CImage* back = CVideo::pBackBuffer;
    if (!back)
        return;
    const CPoint at = GetPosition();
    // The advantage mark is drawn before the font and army checks, so it appears even when no
    // numbers can be printed. Here x is the centre of the side's column.
    if (side.HasCavalrySuperiority())
        DrawAt(cavalryAdvantage, at, x - cavalryAdvantage->GetWidth() / 2, 304, 0);
    CFont* font = InterfaceFont(kPlain);
    CGXArmyList* armies = side.GetArmies();
    if (!font || !armies)
        return;
    CGXCombat* c = side.GetCombat();
    // Without a province the terrain counts as 0, which greys nothing.
    const int terrain = c && c->GetProvince() ? c->GetProvince()->terrain : 0;
    const uint16_t white = Colour(255, 255, 255), grey = Colour(164, 164, 164);
    char text[32];
    std::snprintf(text, sizeof text, "%d", armies->GetInf());
    font->PrintDropCenter(text, at.x + x, at.y + 217, back, white);
    std::snprintf(text, sizeof text, "%d", armies->GetCav());
    // Grey marks cavalry in forest, mountain and marsh (terrains 1, 2 and 4); artillery below
    // turns grey in marsh alone.
    font->PrintDropCenter(text, at.x + x, at.y + 253, back, terrain == 1 || terrain == 2 || terrain == 4 ? grey : white);
    std::snprintf(text, sizeof text, "%d", armies->GetArt());
    font->PrintDropCenter(text, at.x + x, at.y + 288, back, terrain == 4 ? grey : white);
}
