// The siege window: the siege of a province's fortress, its besiegers and
// garrison, the siege level, breaches and blockade, and the three orders of
// a besieging player (leave a cover force, assault, leave a siege force).
#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/InterfaceFont.h"
#include "military/Combat.h"
#include "military/Leader.h"
#include "military/SiegeCombat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "sound/Sound.h"
#include "windows/BattleWindow.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr int kSoundAssault = 9;
constexpr int kSoundSiegeForce = 23;
constexpr int kSoundCoverForce = 24;
constexpr int kButtonRow = 319;

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(CVideo::TrueToHigh(r, g, b)); }

// Takes coordinates relative to the window and leaves the sprite at the resulting screen position,
// which Contains later tests the pointer against.
void DrawAt(CSprite* s, CPoint window, int x, int y)
{
    if (!s || !CVideo::pBackBuffer)
        return;
    s->SetDestinationImage(CVideo::pBackBuffer);
    s->MoveTo(window.x + x, window.y + y);
    s->Draw(0);
}

// Takes screen coordinates and uses the place where the sprite was last put. The right and lower
// edges are outside: a sprite at 100 with a width of 20 covers 100 to 119.
bool Contains(CSprite* s, int px, int py)
{
    if (!s || s->GetWidth() <= 0)
        return false;
    const CPoint p = s->GetPosition();
    return px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight();
}

void Disable(CGXInterfaceBaseBtn* b)
{
    if (b)
        b->Disable();
}

// Enables first and then takes it back if the rule fails, so the outcome does not depend on the
// button's state before the call.
void EnableIf(CGXInterfaceBaseBtn* b, bool rule)
{
    if (!b)
        return;
    b->Enable();
    if (!rule)
        Disable(b);
}

// Follows the side to its leader and the leader's unit id to a living unit. A side without a
// leader, a leader without a unit and a deleted unit all give null.
CGXUnit* LeaderUnit(CGXCombatant* side)
{
    CGXLeader* leader = side ? side->GetLeader() : nullptr;
    if (!leader || leader->unit == NOID)
        return nullptr;
    CGXUnit* u = CGXCountry::GetUnit(leader->unit);
    return u && !u->IsDeleted() ? u : nullptr;
}

}  // namespace

// The picture has twelve frames, so values outside 0 to 11 take the nearest end: -3 shows frame 0
// and 14 shows frame 11.
int CSiegeWindow::LevelFrame(int siegeValue) { return std::clamp(siegeValue, 0, 11); }

// Each test relies on the ones before it, so their order matters. The steps are below -5, -5 to
// -1, 0 to 2, 3 to 4, 5 to 8, and 9 upwards; a value of 4 gives CRBSIEGE4. Unlike LevelFrame it
// tells negative values apart, so -8 and -2 share a picture but not a text.
const char* CSiegeWindow::SiegeKey(int v)
{
    if (v < -5)
        return "CRBSIEGE1";
    if (v < 0)
        return "CRBSIEGE2";
    if (v < 3)
        return "CRBSIEGE3";
    if (v < 5)
        return "CRBSIEGE4";
    if (v < 9)
        return "CRBSIEGE5";
    return "CRBSIEGE6";
}

CSiegeWindow::CSiegeWindow(CGXPlayer* owner) : CBattleWindow(owner, "GFX/Interface/iw_battle.bmp")
{
    siegeLevels = new CSprite("GFX/Interface/CRB/siege_levels.bmp");
    siegeLevels->SetTotalFrames(12);
    breach = new CSprite("GFX/Interface/CRB/breach.bmp");
    ratings = new CSprite("GFX/Interface/CRB/siege_ratings.bmp");
    // The three order buttons belong to the player's button store, not to this window. Making the
    // window their handler brings their presses to HandleButtonPressed below.
    if (player && player->buttonDB)
        for (int id : {BUTTON_DETACH_SIEGE, BUTTON_CREATE_COVER, BUTTON_ASSAULT})
            if (CGXInterfaceBaseBtn* b = player->buttonDB->buttons[id])
                b->handler = this;
    blockadeLock = new CSprite("GFX/Interface/siege_lock.bmp");
}

CSiegeWindow::~CSiegeWindow()
{
    for (CSprite* s : {siegeLevels, breach, ratings, blockadeLock})
        delete s;
}

// A siegeProvince of 0 means that no siege is shown. Null also comes back when the province has no
// city or its city has no siege, so the result must be tested.
CGXCombat* CSiegeWindow::CitySiege() const
{
    CProvince* p = siegeProvince > 0 ? CGXPlayer::ProvinceAt(siegeProvince) : nullptr;
    return p && p->city ? p->city->siegeCombat : nullptr;
}

// The siege is the city's: a unit that left it or is gone does not take the
// window to another combat.
CGXCombat* CSiegeWindow::CurrentCombat()
{
    // The member is refreshed at each call, so no pointer to a combat that has ended is carried
    // over from an earlier frame.
    combat = CitySiege();
    return combat;
}

void CSiegeWindow::InitState()
{
    if (!player)
        return;
    CGXSelectedUnitList* selection = player->selection;
    CGXCombat* chosen = nullptr;
    // A selection takes precedence, and its first unit speaks for all of it. If that unit besieges
    // nothing, the selected province is not tried instead.
    if (selection && !selection->IsEmpty()) {
        CGXUnit* first = *selection->Begin();
        // The detach orders in HandleButtonPressed work on this action unit, and the assault on
        // actionUnitList, so both are set before a button can be pressed.
        player->SetActionUnit(first);
        player->actionUnitList = selection;
        chosen = first ? first->GetSiegeCombat() : nullptr;
    } else if (CProvince* p = CGXPlayer::ProvinceAt(CGameMapProvince::nSelected); p && p->city) {
        chosen = p->city->siegeCombat;
    }
    if (!chosen || !chosen->GetProvince()) {
        // A refresh of the shown siege after it ended, with nothing
        // selected, goes where the window's own update would: to the
        // province.
        const bool shownEnded = siegeProvince > 0 && siegeProvince == CGameMapProvince::nSelected &&
                                (!selection || selection->IsEmpty());
        // Cleared only after shownEnded has been worked out from it, and before the switch to
        // another state.
        siegeProvince = 0;
        combat = nullptr;
        player->SwitchState(shownEnded ? STATE_PROVINCE : STATE_NONE);
        return;
    }
    // The buttons are placed only for a siege to show: a window that gives
    // way at once leaves them hidden. Their centres stand on the row, so
    // they stay inside the window.
    const CPoint at = GetPosition();
    // The numbers are the buttons' centres, hence the half widths and heights: an assault button
    // 60 wide starts at 112 - 30 = 82 from the window's left edge.
    if (CGXButtonDB* db = player->buttonDB)
        for (auto [id, centre] : {std::pair{BUTTON_CREATE_COVER, 38}, {BUTTON_ASSAULT, 112}, {BUTTON_DETACH_SIEGE, 186}})
            if (CGXInterfaceBaseBtn* b = db->buttons[id])
                b->MoveTo(at.x + centre - b->GetWidth() / 2, at.y + kButtonRow - b->GetHeight() / 2);
    // CurrentCombat finds the siege through this province, so it is set before the base class
    // prepares the window.
    siegeProvince = chosen->GetProvinceID();
    CBattleWindow::InitState();
    CProvince* p = chosen->GetProvince();
    player->SetHeader(TextStrings.GetString("HEAD_SIE"), p->GetName() ? p->GetName() : "");
}

// Works through a series of gates: the siege must still stand, the player must be among the
// besiegers, and units must be selected. Only then are the orders judged. At the first gate that
// fails, the event goes to CInformationWindow and the rest is skipped.
int CSiegeWindow::Update(CGXEvent* event)
{
    if (!player)
        return 0;
    siegeLevels->Update(event);
    CProvince* province = siegeProvince > 0 ? CGXPlayer::ProvinceAt(siegeProvince) : nullptr;
    CGXSelectedUnitList* selection = player->selection;
    const bool empty = !selection || selection->IsEmpty();
    if (!province || !province->UnderSiege()) {
        // The state is changed only while the siege window is the current one; otherwise a siege
        // that ended would pull the player out of another window.
        if (player->currentState == STATE_SIEGE) {
            if (empty) {
                // The province is selected before the switch, so that the province window opens on
                // the place of the former siege.
                if (province)
                    CGameMapProvince::nSelected = siegeProvince;
                player->SwitchState(STATE_PROVINCE);
            } else {
                player->SwitchToCorrectUnitState();
            }
        }
        return CInformationWindow::Update(event);
    }
    CGXCombat* c = CurrentCombat();
    CGXButtonDB* db = player->buttonDB;
    auto button = [&](int id) { return db ? db->buttons[id] : nullptr; };
    CGXCombatant* besiegers = c ? c->GetAttacker() : nullptr;
    bool among = false;
    if (besiegers)
        for (CGXCountryID id : besiegers->GetCountries())
            among = among || id == player->GetCountryID();
    // An onlooker or the defender keeps the window but may give no orders. A missing combat ends
    // here too, since it has no besiegers to be among.
    if (!among) {
        for (int id : {BUTTON_DETACH_SIEGE, BUTTON_CREATE_COVER, BUTTON_ASSAULT})
            Disable(button(id));
        return CInformationWindow::Update(event);
    }
    // Past this point the selection exists and holds at least one unit, which the reading of its
    // first unit below depends on.
    if (empty)
        return CInformationWindow::Update(event);
    if (selection->InSameProvince()) {
        player->SwitchToCorrectUnitState();
        // The switch may have changed the state, the window or the selection. The local pointer is
        // used further only if this window is still the one shown and the selection is the same
        // and not empty.
        if (player->currentState != STATE_SIEGE || player->GetWindow(STATE_SIEGE) != this)
            return 0;
        if (player->selection != selection || selection->IsEmpty())
            return 0;
    }
    CGXUnit* first = *selection->Begin();
    // The two detachments are judged by the first selected unit, the assault by the whole
    // selection.
    EnableIf(button(BUTTON_DETACH_SIEGE), first && player->CanDetachSiegeForce(first) != 0);
    EnableIf(button(BUTTON_CREATE_COVER), first && player->CanDetachCoverForce(first) != 0);
    if (CGXInterfaceBaseBtn* assault = button(BUTTON_ASSAULT)) {
        assault->Enable();
        if (player->CanAssault(selection)) {
            // The usual caption is put back here, because the text about missing infantry may
            // still stand from an earlier event.
            assault->SetTexts(TextStrings.GetString("BUTTON_0088"), "");
        } else {
            Disable(assault);
            if (selection->GetInf() < 1)
                assault->SetTexts(TextStrings.GetString("ASSAULT_NOINF"), "");
        }
    }
    // A siege that has turned into an assault belongs to another state. The city is asked again
    // because the calls above may have changed its combat.
    if (CGXCombat* siege = CitySiege(); siege && siege->GetType() == kCombatAssault) {
        player->SwitchToCorrectUnitState();
        if (player->currentState != STATE_SIEGE)
            return 0;
    }
    // A shortcut that was taken ends the event here, before the base class can act on it as well.
    if (int r = player->HandleUnitShortcuts(event))
        return r;
    return CInformationWindow::Update(event);
}

int CSiegeWindow::Draw(CGXDrawType type)
{
    CProvince* province = siegeProvince > 0 ? CGXPlayer::ProvinceAt(siegeProvince) : nullptr;
    if (!province || !province->UnderSiege())
        return 0;
    CGXCombat* c = CurrentCombat();
    // The province can still count as besieged while its city has no siege combat to draw; the
    // window then closes.
    if (!c) {
        if (player)
            player->SwitchState(STATE_NONE);
        return 0;
    }
    SetDestinationImage(CVideo::pBackBuffer);
    // Calls CInformationWindow directly, passing over CBattleWindow; the two sides are drawn
    // further down by ShowSide.
    CInformationWindow::Draw(type);
    for (CSprite* t : troopTypes) {
        t->SetDestinationImage(CVideo::pBackBuffer);
        t->Draw(type);
    }
    if (!IsSiegeLikeCombat(c->GetType()) || !CVideo::pBackBuffer)
        return 0;
    const CPoint at = GetPosition();
    // The picture follows the value of the combat as a whole, while the two numbers printed below
    // are each side's own.
    siegeLevels->SetFrame(LevelFrame(c->GetSiegeValue()));
    DrawAt(siegeLevels, at, 20, 74);
    DrawAt(ratings, at, 14, 127);
    if (c->GetAttacker())
        ShowSide(*c->GetAttacker(), true);
    if (c->GetDefender())
        ShowSide(*c->GetDefender(), false);
    if (c->GetBreaches() != 0)
        DrawAt(breach, at, 150, 149);
    if (CFont* bold = InterfaceFont("GFX/fonts/garamond14bold.bmp")) {
        char text[32];
        const uint16_t white = Colour(255, 255, 255);
        if (c->GetAttacker()) {
            std::snprintf(text, sizeof text, "%d", c->GetAttacker()->GetSiegeValue());
            bold->PrintDropCenter(text, at.x + 22, at.y + 133, CVideo::pBackBuffer, white);
        }
        if (c->GetDefender()) {
            std::snprintf(text, sizeof text, "%d", c->GetDefender()->GetSiegeValue());
            bold->PrintDropCenter(text, at.x + 208, at.y + 133, CVideo::pBackBuffer, white);
        }
    }
    if (province->blockade)
        DrawAt(blockadeLock, at, 194, 164);
    return 0;
}

void CSiegeWindow::HandleButtonPressed(int id)
{
    if (!player) {
        CInformationWindow::HandleButtonPressed(id);
        return;
    }
    switch (id) {
    case BUTTON_DETACH_SIEGE:
        PlaySoundSlot(kSoundSiegeForce);
        // The unit is the one InitState set from the selection, or a later action unit; without
        // one only the sound is heard.
        if (CGXUnit* unit = player->GetActionUnit())
            player->DetachSiegeForce(unit);
        return;
    case BUTTON_CREATE_COVER:
        PlaySoundSlot(kSoundCoverForce);
        if (CGXUnit* unit = player->GetActionUnit())
            player->DetachCoverForce(unit);
        return;
    case BUTTON_ASSAULT:
        PlaySoundSlot(kSoundAssault);
        // The units of the pending action: the selection while the window
        // is shown, the right-clicked stack from the map's menu.
        player->Assault(player->actionUnitList ? player->actionUnitList : player->selection);
        return;
    default: CInformationWindow::HandleButtonPressed(id);
    }
}

// A single attrition sprite stands for both sides. It is moved to each side's place in turn to
// test the pointer there, and put back at the end so that the test leaves no trace.
char* CSiegeWindow::AttritionRollover(int x, int y, bool delayed)
{
    CGXCombat* c = CurrentCombat();
    if (!c)
        return nullptr;
    const CPoint at = GetPosition();
    const CPoint keep = attrition->GetPosition();
    char* text = nullptr;
    const struct {
        CGXCombatant* side;
        int x;
    } sides[2] = {{c->GetAttacker(), 68}, {c->GetDefender(), 120}};
    for (const auto& s : sides) {
        attrition->MoveTo(at.x + s.x, at.y + 56);
        // Attrition is told by the leader's unit, so a side without one gives no text even when
        // the pointer is on its symbol.
        CGXUnit* unit = LeaderUnit(s.side);
        if (unit && Contains(attrition, x, y)) {
            // The cast only suits the return type: the text comes from the unit and is not to be
            // written to.
            text = const_cast<char*>(delayed ? unit->GetAttritionDRO() : unit->GetAttritionIRO());
            // Leaves the loop and not the method, as the sprite still has to go back to its place.
            break;
        }
    }
    attrition->MoveTo(keep.x, keep.y);
    return text;
}

char* CSiegeWindow::GetInstantRollover(int x, int y)
{
    static char buffer[256];
    CGXCombat* c = CurrentCombat();
    // The siege combat is tested separately from the combat, since the text needs its value. The
    // key is chosen from the raw value, not from the frame shown.
    if (c && c->GetSiegeCombat() && Contains(siegeLevels, x, y)) {
        std::snprintf(buffer, sizeof buffer, "%s",
                      TextStrings.GetString(SiegeKey(c->GetSiegeCombat()->GetSiegeValue())));
        return buffer;
    }
    if (Contains(breach, x, y)) {
        std::snprintf(buffer, sizeof buffer, "%s", TextStrings.GetString("CRBBREACH"));
        return buffer;
    }
    return AttritionRollover(x, y, false);
}

char* CSiegeWindow::GetDelayedRollover(int x, int y) { return AttritionRollover(x, y, true); }

// Prints one side's column centred on x, counted from the window's left edge: besiegers in white,
// a garrison in grey under a heading.
void CSiegeWindow::PrintCurrentTroopSize(CGXCombatant& side, int x)
{
    CImage* back = CVideo::pBackBuffer;
    CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
    if (!back || !font)
        return;
    const CPoint at = GetPosition();
    const bool fortress = side.IsFortressCombatant();
    const uint16_t colour = fortress ? Colour(128, 128, 128) : Colour(255, 255, 255);
    // Comes before the armies are looked up, so a garrison without an army list still gets its
    // heading.
    if (fortress)
        font->PrintDropCenter(TextStrings.GetString("GARRISON"), at.x + x, at.y + 203, back, colour);
    CGXArmyList* armies = side.GetArmies();
    if (!armies)
        return;
    char text[32];
    // The order has to match the heights in ys: infantry at 217, cavalry at 253, artillery at 288.
    const int rows[3] = {armies->GetInf(), armies->GetCav(), armies->GetArt()};
    const int ys[3] = {217, 253, 288};
    for (int r = 0; r < 3; ++r) {
        std::snprintf(text, sizeof text, "%d", rows[r]);
        font->PrintDropCenter(text, at.x + x, at.y + ys[r], back, colour);
    }
}
