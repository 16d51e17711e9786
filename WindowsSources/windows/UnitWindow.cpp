/*
 * Runs the window for the selected armies or fleets in three display modes: one unit with a list
 * of the others in its place, several units together, and two units one above the other for
 * reorganising. InitState builds the window from the player's selection. Update hides the six
 * order buttons and lets the handler of the current mode place and enable those that apply, and
 * Draw paints by the same mode. HandleButtonPressed turns the order buttons into calls on the
 * player or into global events. EndState clears away units left without strength by merging or
 * demobilising them.
 */
#include "windows/UnitWindow.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "map/GameMap.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "sound/Sound.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kUp = "GFX/Interface/reorganisation/btn_pil_upp.bmp";
constexpr const char* kDown = "GFX/Interface/reorganisation/btn_pil_ner.bmp";
constexpr const char* kLeft = "GFX/Interface/reorganisation/btn_pil_left.bmp";
constexpr const char* kRight = "GFX/Interface/reorganisation/btn_pil_right.bmp";
// Vertical distance in pixels from the window's top edge to the row of order buttons; ShowOnRow
// and the back button share it.
constexpr int kOrderRow = 319;
constexpr int kListY = 276;
constexpr int kSoundArmy = 7;
constexpr int kSoundFleet = 8;
constexpr int kConfirmDisband = 3;

// Rounds up so that a remnant still counts: 0.2 gives 1, 11.2 gives 12. Zero and negative values
// give 0.
int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

// The right and bottom edges are exclusive: a sprite at x 20 with width 10 covers 20 to 29. A null
// sprite or one without width contains no point.
bool Contains(CSprite* s, int px, int py)
{
    if (!s || s->GetWidth() <= 0)
        return false;
    const CPoint p = s->GetPosition();
    return px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight();
}

// Sets the back buffer as target before each draw, so a sprite last drawn elsewhere still lands on
// the screen. Null sprites are skipped.
void DrawOn(CSprite* s, CGXDrawType type)
{
    if (s) {
        s->SetDestinationImage(CVideo::pBackBuffer);
        s->Draw(type);
    }
}

// A one-shot press: the button answers its press, and the window raises it
// again once it has acted.
bool Clicked(CGXBtn* b)
{
    if (!b || !b->isDown())
        return false;
    b->Up();
    return true;
}

}  // namespace

// ------------------------------------------------------------- transfers

TroopTransfer ArmyTransfer(int troopType)
{
    // Pairs the request event with the size of one step: 1000 for infantry and cavalry, 10 for
    // artillery. An unknown type gives a zero event and a zero amount.
    switch (troopType) {
    case 0: return {_CGXEVT_REQUEST_TRANSFER_INFANTRY_, 1000};
    case 1: return {_CGXEVT_REQUEST_TRANSFER_CAVALRY_, 1000};
    case 2: return {_CGXEVT_REQUEST_TRANSFER_ARTILLERY_, 10};
    default: return {0, 0};
    }
}

// Ships move one at a time. The indices 0 to 2 match the three arrow columns just as in
// ArmyTransfer, so the same arrows serve armies and fleets.
TroopTransfer NavyTransfer(int troopType)
{
    switch (troopType) {
    case 0: return {_CGXEVT_REQUEST_TRANSFER_WARSHIPS_, 1};
    case 1: return {_CGXEVT_REQUEST_TRANSFER_GALLEYS_, 1};
    case 2: return {_CGXEVT_REQUEST_TRANSFER_TRANSPORTS_, 1};
    default: return {0, 0};
    }
}

// ------------------------------------------------------------ the window

CUnitWindow::CUnitWindow(CGXPlayer* owner, const char* background) : CInformationWindow(owner, background)
{
    // The buttons start at 0,0. InitState gives the arrows their places relative to the window,
    // and UpdateReorganise places the back button on each update.
    for (int t = 0; t < 3; ++t) {
        troopTypes[t] = new CSprite(kDown);
        upArrows[t] = new CGXBtn(kUp, 0, 0);
        downArrows[t] = new CGXBtn(kDown, 0, 0);
    }
    backButton = new CGXGenericButton(TextStrings.GetString("BACK"), InterfaceFont(kPlain), 0);
    listLeft = new CGXBtn(kLeft, 0, 0);
    topLeft = new CGXBtn(kLeft, 0, 0);
    bottomLeft = new CGXBtn(kLeft, 0, 0);
    listRight = new CGXBtn(kRight, 0, 0);
    topRight = new CGXBtn(kRight, 0, 0);
    bottomRight = new CGXBtn(kRight, 0, 0);
    // The order buttons belong to the player's button database, not to the window; the window only
    // enters itself as their handler. InitState enters it again.
    for (int id : {BUTTON_SPLIT_ARMY, BUTTON_CREATE_DETACHMENT, BUTTON_CREATE_UNIT, BUTTON_REORGANISE_ARMY,
                   BUTTON_DISBAND_ARMY, BUTTON_MERGE})
        if (CGXInterfaceBaseBtn* b = Button(id))
            b->handler = this;
}

// Frees what the window created itself. The order buttons reached through Button() stay with the
// player's button database and must not be deleted here.
CUnitWindow::~CUnitWindow()
{
    delete top;
    delete bottom;
    for (int t = 0; t < 3; ++t) {
        delete troopTypes[t];
        delete upArrows[t];
        delete downArrows[t];
    }
    delete backButton;
    for (CGXBtn* b : {listLeft, topLeft, bottomLeft, listRight, topRight, bottomRight})
        delete b;
}

// Gives null without a player or database or for an id outside the array, so callers have to test
// the result before using it.
CGXInterfaceBaseBtn* CUnitWindow::Button(int id) const
{
    if (!player || !player->buttonDB || id < 0 || id >= _BUTTON_NUMOF_)
        return nullptr;
    return player->buttonDB->buttons[id];
}

// Hiding only moves the button far off the screen; its enabled state stays as it was. ShowOnRow
// brings it back.
void CUnitWindow::HideButton(int id)
{
    if (CGXInterfaceBaseBtn* b = Button(id))
        b->MoveTo(-1000, -1000);
}

// centreX counts from the window's left edge and marks the middle of the button: one 60 pixels
// wide with centreX 112 starts at 82.
void CUnitWindow::ShowOnRow(int id, int centreX)
{
    if (CGXInterfaceBaseBtn* b = Button(id)) {
        const CPoint at = GetPosition();
        b->MoveTo(at.x + centreX - b->GetWidth() / 2, at.y + kOrderRow);
    }
}

// Enables first in every case, which clears a disabled state from an earlier update, and then
// disables again when the rule fails. A button still down is raised before that, so no old press
// stays on a disabled button. The disabled flag is also what Update and the transfer arrows read
// later.
void CUnitWindow::EnableIf(CGXBtn* b, bool rule)
{
    if (!b)
        return;
    b->Enable();
    if (rule)
        return;
    if (b->isDown())
        b->Up();
    b->SetDisableFrame();
    b->disabled = 1;
}

CGXUnitList* CUnitWindow::PlaceList(CGXUnit* unit) const { return unit ? unit->GetProvinceUnitList() : nullptr; }

// Counts places that hold an id, even when the unit behind the id no longer exists.
int CUnitWindow::PlacesFilled() const
{
    int n = 0;
    for (const CGXSelectableUnit& p : places)
        if (p.unitId != NOID)
            ++n;
    return n;
}

// Walks the place's list from the unit in one direction and returns the first living unit of the
// player that neither slot shows. With A, B, C in the list, A on top and B at the bottom, the next
// unit after A is C. The walk does not wrap round: at the end, or when the unit is not in the
// list, the answer is null.
CGXUnit* CUnitWindow::NeighbourUnit(CGXUnit* unit, bool forward)
{
    CGXUnitList* list = PlaceList(unit);
    if (!list || !player)
        return nullptr;
    auto it = list->Find(unit);
    if (it.IsEnd())
        return nullptr;
    CGXUnit* t = TopUnit();
    CGXUnit* b = BottomUnit();
    for (it = forward ? it.Next() : it.Prev(); !it.IsEnd(); it = forward ? it.Next() : it.Prev())
        if (CGXUnit* u = *it; u != t && u != b && u->GetCountry() == player && !u->IsDeleted())
            return u;
    return nullptr;
}

CGXUnit* CUnitWindow::GetNextUnit(CGXUnit* unit) { return NeighbourUnit(unit, true); }

CGXUnit* CUnitWindow::GetPrevUnit(CGXUnit* unit) { return NeighbourUnit(unit, false); }

// Gives null as soon as fewer units follow than steps are asked for; UpdateUnitList uses this to
// see whether there is another page.
CGXUnit* CUnitWindow::Steps(CGXUnit* from, int steps)
{
    for (int i = 0; i < steps && from; ++i)
        from = GetNextUnit(from);
    return from;
}

// Replaces the whole slot, so a pointer to the old one is invalid afterwards. The new slot starts
// without a selection list; a caller that wants the totals must set it after this call.
void CUnitWindow::InitTop(CGXUnit* unit)
{
    delete top;
    top = new CUnitInfoSlot(unit, false);
    const CPoint at = GetPosition();
    top->MoveTo(at.x, at.y);
}

// This is the way into reorganise mode: it builds the lower slot 200 pixels below the upper one
// and switches the mode. The upper slot loses its selection list, so that it shows its own unit's
// strengths and not the selection's totals while troops are moved.
void CUnitWindow::InitNewBottom(CGXUnit* unit)
{
    delete bottom;
    bottom = new CUnitInfoSlot(unit, true);
    const CPoint at = GetPosition();
    bottom->MoveTo(at.x, at.y + 200);
    displayMode = kReorganise;
    if (top)
        top->selection = nullptr;
}

void CUnitWindow::InitState()
{
    if (gpMap)
        gpMap->UnSelectProvince();
    CGameMapProvince::nSelected = 0;
    for (int id : {BUTTON_SPLIT_ARMY, BUTTON_CREATE_UNIT, BUTTON_CREATE_DETACHMENT, BUTTON_REORGANISE_ARMY,
                   BUTTON_DISBAND_ARMY, BUTTON_MERGE})
        if (CGXInterfaceBaseBtn* b = Button(id))
            b->handler = this;
    CGXSelectedUnitList* selection = player ? player->selection : nullptr;
    CGXUnit* first = selection && !selection->IsEmpty() ? *selection->Begin() : nullptr;
    // The action list is the same object as the selection, not a copy, so changes to one show in
    // the other. With nothing selected the action unit is null.
    if (player) {
        player->SetActionUnit(first);
        player->actionUnitList = selection;
    }
    firstShown = NOID;
    SetTroopTypes();
    const CPoint at = GetPosition();
    static const int kArrowX[3] = {36, 102, 169};
    static const int kTypeX[3] = {20, 86, 152};
    for (int t = 0; t < 3; ++t) {
        upArrows[t]->MoveTo(at.x + kArrowX[t], at.y + 119);
        downArrows[t]->MoveTo(at.x + kArrowX[t], at.y + 179);
        troopTypes[t]->MoveTo(at.x + kTypeX[t], at.y + 143);
        upArrows[t]->Up();
        downArrows[t]->Up();
    }
    topLeft->MoveTo(at.x + 32, at.y + 22);
    topRight->MoveTo(at.x + 104, at.y + 22);
    bottomLeft->MoveTo(at.x + 32, at.y + 242);
    bottomRight->MoveTo(at.x + 104, at.y + 242);
    listLeft->MoveTo(at.x + 6, at.y + 243);
    listRight->MoveTo(at.x + 204, at.y + 243);
    // The pointers are set to null right after the delete because the rest of the window tests
    // them, and with an empty selection no new slot follows.
    delete top;
    top = nullptr;
    delete bottom;
    bottom = nullptr;
    displayMode = kNormal;
    if (first) {
        InitTop(first);
        top->selection = nullptr;
        // One selected unit stays in normal mode. From two on, the slot gets the list and shows
        // the totals.
        if (selection->GetSize() > 1) {
            displayMode = kMultiple;
            top->selection = selection;
        }
    }
    RefreshSlots();
}

// Fills up to three places with the other units of the top unit's place, beginning at firstShown.
// Units of other countries are included here, unlike in NeighbourUnit. The loop runs a second time
// at most.
void CUnitWindow::RefreshSlots()
{
    for (;;) {
        // Empties all places first, so that no old picture remains when the function returns early
        // below.
        for (CGXSelectableUnit& p : places)
            p.Set(nullptr);
        CGXUnit* t = TopUnit();
        CGXUnitList* list = PlaceList(t);
        // A list of fewer than two units holds nobody besides the top unit.
        if (!list || list->GetSize() < 2)
            return;
        auto it = list->Begin();
        if (firstShown != NOID)
            if (CGXUnit* start = CGXCountry::GetUnit(firstShown))
                if (auto at = list->Find(start); !at.IsEnd())
                    it = at;
        int n = 0;
        for (; !it.IsEnd() && n < 3; it = it.Next()) {
            CGXUnit* u = *it;
            if (u == t || u->IsDeleted())
                continue;
            places[n++].Set(u);
        }
        // The row is chosen by the number of pictures so that they stay centred: one at 112, two
        // at 80 and 144, three at 48, 112 and 176.
        static const int kX[3][3] = {{112, 0, 0}, {80, 144, 0}, {48, 112, 176}};
        const CPoint at = GetPosition();
        for (int i = 0; i < n; ++i)
            places[i].Place(at.x + kX[n - 1][i], at.y + kListY);
        // A start too near the end of the list leaves places empty, so the fill begins again from
        // the head. With A, B, C, D, A on top and firstShown at D, the first pass places only D
        // and the second places B, C, D. Clearing firstShown keeps this from repeating endlessly.
        if (n < 3 && list->GetSize() > 2 && firstShown != NOID) {
            firstShown = NOID;
            continue;
        }
        return;
    }
}

int CUnitWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return 0;
    // Once the first selected unit is in combat, the player switches state and the update stops
    // before any button is touched.
    CGXSelectedUnitList* selection = player->selection;
    if (selection && !selection->IsEmpty())
        if (CGXUnit* first = *selection->Begin(); first && first->IsInCombat()) {
            player->SwitchToCorrectUnitState();
            return 0;
        }
    if (event->GetType() == _CGXEVT_REFRESHWINDOWS_)
        RefreshSlots();
    if (int r = player->HandleUnitShortcuts(event))
        return r;
    // All order buttons leave the screen on each update, and the mode's handler brings back its
    // own. Without this, buttons of the previous mode would stay visible after a change of mode.
    for (int id : {BUTTON_SPLIT_ARMY, BUTTON_CREATE_DETACHMENT, BUTTON_CREATE_UNIT, BUTTON_DISBAND_ARMY,
                   BUTTON_REORGANISE_ARMY, BUTTON_MERGE})
        HideButton(id);
    int r = 0;
    switch (displayMode) {
    case kNormal: r = UpdateNormal(event); break;
    case kMultiple: r = UpdateMultiple(event); break;
    default: r = UpdateReorganise(event); break;
    }
    // Has to come after the mode's handler, because that decides through EnableIf whether the
    // button is disabled. The explanation is shown only in the disabled state.
    if (CGXInterfaceBaseBtn* reorganise = Button(BUTTON_REORGANISE_ARMY)) {
        if (reorganise->disabled)
            reorganise->SetTexts(TextStrings.GetString("UIW_NOREORG"), "");
        else
            reorganise->SetTexts("", "");
    }
    if (r != 0)
        return r;
    return CSprite::Update(event);
}

int CUnitWindow::UpdateNormal(CGXEvent* event)
{
    ShowOnRow(BUTTON_SPLIT_ARMY, 38);
    ShowOnRow(BUTTON_DISBAND_ARMY, 186);
    ShowOnRow(BUTTON_REORGANISE_ARMY, 112);
    CGXUnit* t = TopUnit();
    CGXSelectedUnitList* selection = player->selection;
    CGXUnit* first = selection && !selection->IsEmpty() ? *selection->Begin() : nullptr;
    // The three rules ask about different things: reorganising about the unit in the top slot,
    // splitting about the first selected unit, disbanding about the whole selection.
    EnableIf(Button(BUTTON_REORGANISE_ARMY), player->CanReOrganise(t) != 0);
    EnableIf(Button(BUTTON_SPLIT_ARMY), player->CanSplitArmy(first) != 0);
    EnableIf(Button(BUTTON_DISBAND_ARMY), player->CanDisband(selection) != 0);
    if (top)
        if (int r = top->Update(event))
            return r;
    return UpdateUnitList(event);
}

int CUnitWindow::UpdateUnitList(CGXEvent* event)
{
    CGXUnit* t = TopUnit();
    CGXUnitList* list = PlaceList(t);
    // The first shown unit may be gone by now; then the list starts over from its head, or from
    // the top unit without a list.
    CGXUnit* first = firstShown != NOID ? CGXCountry::GetUnit(firstShown) : nullptr;
    if (!first) {
        first = list && !list->IsEmpty() ? *list->Begin() : t;
        firstShown = first ? first->GetID() : NOID;
    }
    // The list's size includes the top unit, so in a place with up to three units this holds on
    // each update and the places are filled afresh.
    if (list && PlacesFilled() < 3 && PlacesFilled() < list->GetSize())
        RefreshSlots();
    // The left arrow goes back by one unit, the right arrow forward by three.
    CGXUnit* previous = first ? GetPrevUnit(first) : nullptr;
    EnableIf(listLeft, previous != nullptr);
    int r = listLeft->Update(event);
    if (Clicked(listLeft)) {
        if (previous)
            firstShown = previous->GetID();
        RefreshSlots();
    }
    if (r == 0) {
        // The right arrow is enabled only when a third further unit of the player exists: from B
        // in B, C, D, E the page starts at E.
        CGXUnit* page = first ? Steps(first, 3) : nullptr;
        EnableIf(listRight, page != nullptr);
        r = listRight->Update(event);
        if (Clicked(listRight)) {
            if (page)
                firstShown = page->GetID();
            RefreshSlots();
        }
    }
    if (r == 0 && event->GetType() == _CGXEVT_MOUSELBUP_ && top) {
        auto* input = dynamic_cast<CGXInputEvent*>(event);
        if (!input)
            return 0;
        const int px = input->GetData()->x, py = input->GetData()->y;
        for (CGXSelectableUnit& p : places) {
            CGXUnit* u = p.Unit();
            if (!u || !p.Hit(px, py))
                continue;
            // A click on a unit of the player replaces the selection with that unit. The old
            // selection must be cleared first, or both would be selected. A click on another
            // country's unit does nothing.
            if (u->GetCountry() == player) {
                player->selection->DeSelectAll();
                player->SelectUnit(u);
                player->SwitchToCorrectUnitState();
            }
            return 0;
        }
        return 0;
    }
    return r;
}

int CUnitWindow::UpdateMultiple(CGXEvent*)
{
    CGXSelectedUnitList* selection = player->selection;
    // Units in different provinces can be neither merged nor reorganised, so both buttons stay off
    // the screen.
    if (!selection || !selection->InSameProvince()) {
        HideButton(BUTTON_MERGE);
        HideButton(BUTTON_REORGANISE_ARMY);
        return 0;
    }
    CGXUnit* t = TopUnit();
    ShowOnRow(BUTTON_MERGE, 66);
    // Armies aboard a fleet are not offered the merge, even when the player's own rule would allow
    // it.
    EnableIf(Button(BUTTON_MERGE), player->CanMerge(selection) != 0 &&
                                       !(player->currentState == STATE_ARMY && t && t->GetCarryingFleet()));
    ShowOnRow(BUTTON_REORGANISE_ARMY, 158);
    EnableIf(Button(BUTTON_REORGANISE_ARMY), selection->CanReorganise());
    return 0;
}

int CUnitWindow::UpdateReorganise(CGXEvent* event)
{
    CGXUnit* t = TopUnit();
    CGXUnit* b = BottomUnit();
    // Checked on each update, since either unit can change while the window is open. If one can no
    // longer be reorganised, the player's current state is entered anew and the mode ends here.
    if (!player->CanReOrganise(t) || !player->CanReOrganise(b)) {
        player->SwitchState(player->currentState);
        return 0;
    }
    ShowOnRow(BUTTON_MERGE, 38);
    CGXSelectedUnitList* list = player->actionUnitList ? player->actionUnitList : player->selection;
    EnableIf(Button(BUTTON_MERGE), player->CanMerge(list) != 0 &&
                                       !(player->currentState == STATE_ARMY && t->GetCarryingFleet()));
    const CPoint at = GetPosition();
    backButton->MoveTo(at.x + 186 - backButton->GetWidth() / 2, at.y + kOrderRow);
    ShowOnRow(BUTTON_CREATE_UNIT, 112);
    EnableIf(Button(BUTTON_CREATE_UNIT), true);
    int r = backButton->Update(event);
    // The nonzero answer makes Update return at once, so the arrows are not handled in the same
    // round.
    if (backButton->isDown()) {
        backButton->Up();
        displayMode = kMultiple;
        return 3;
    }
    if (r == 0)
        r = top->Update(event);
    if (r == 0)
        r = bottom->Update(event);
    // An arrow between the units moves one step of a troop type from the
    // unit it points away from to the other, and repeats while held.
    auto transfer = [&](CGXBtn* arrow, bool allowed, CGXUnit* from, CGXUnit* to, int type) {
        EnableIf(arrow, allowed);
        const int answer = arrow->Update(event);
        if (arrow->repeatDue && !arrow->disabled && from && to)
            Transfer(from, to, 1, type);
        return answer;
    };
    // The up arrow takes from the lower unit and the down arrow from the upper one; the slot that
    // gives decides whether the move is allowed. The first nonzero answer ends the chain.
    for (int type = 0; type < 3 && r == 0; ++type) {
        r = transfer(upArrows[type], bottom->CanTransfer(type), BottomUnit(), TopUnit(), type);
        if (r == 0)
            r = transfer(downArrows[type], top->CanTransfer(type), TopUnit(), BottomUnit(), type);
        if (r == 0)
            r = troopTypes[type]->Update(event);
    }
    // The arrows beside each unit show the previous or the next unit of its
    // place in its stead; the first that is pressed ends the update.
    struct Step {
        CGXBtn* arrow;
        CGXUnit* unit;
        bool next;
        void (CUnitWindow::*show)(CGXUnit*);
    };
    // Each entry joins an arrow with its unit, its direction and the method that rebuilds the
    // right slot, so one loop serves all four.
    const Step steps[4] = {{topLeft, t, false, &CUnitWindow::InitTop},
                           {topRight, t, true, &CUnitWindow::InitTop},
                           {bottomLeft, b, false, &CUnitWindow::InitNewBottom},
                           {bottomRight, b, true, &CUnitWindow::InitNewBottom}};
    for (const Step& step : steps) {
        if (r != 0)
            break;
        CGXUnit* other = step.next ? GetNextUnit(step.unit) : GetPrevUnit(step.unit);
        EnableIf(step.arrow, other != nullptr);
        r = step.arrow->Update(event);
        if (Clicked(step.arrow) && other) {
            (this->*step.show)(other);
            break;
        }
    }
    return r;
}

int CUnitWindow::Draw(CGXDrawType type)
{
    SetDestinationImage(CVideo::pBackBuffer);
    CInformationWindow::Draw(type);
    // The troop type pictures are drawn in all modes, while the arrows around them appear only
    // when reorganising.
    for (CSprite* s : troopTypes)
        DrawOn(s, type);
    switch (displayMode) {
    case kNormal:
        if (top)
            top->Draw(type);
        DrawUnitList(type);
        break;
    case kMultiple:
        if (top)
            top->Draw(type);
        DrawMultiple();
        break;
    default: DrawReorganise(type); break;
    }
    return 0;
}

void CUnitWindow::DrawUnitList(CGXDrawType type)
{
    CGXUnitList* list = PlaceList(TopUnit());
    // The size includes the top unit, so the arrows appear from four units in the place on.
    if (list && list->GetSize() > 3) {
        DrawOn(listLeft, type);
        DrawOn(listRight, type);
    }
    for (CGXSelectableUnit& p : places)
        p.Draw(type);
}

void CUnitWindow::DrawMultiple()
{
    CImage* back = CVideo::pBackBuffer;
    CFont* large = InterfaceFont(kLarge);
    if (!back || !large || !player || !player->selection)
        return;
    char text[256];
    FormatLocalised(text, sizeof text, player->selection->naval ? "UIW_NAVY" : "UIW_ARMY",
                    {player->selection->GetSize()});
    const CPoint at = GetPosition();
    large->PrintDropCenter(text, at.x + GetWidth() / 2, at.y + 250, back,
                           static_cast<uint16_t>(CVideo::TrueToHigh(255, 255, 255)));
}

void CUnitWindow::DrawReorganise(CGXDrawType type)
{
    if (top)
        top->Draw(type);
    if (bottom)
        bottom->Draw(type);
    for (int t = 0; t < 3; ++t) {
        DrawOn(upArrows[t], type);
        DrawOn(downArrows[t], type);
    }
    // The casts are needed because the back button and the arrows have different pointer types,
    // and the list in the loop takes only one.
    for (CSprite* s : {static_cast<CSprite*>(backButton), static_cast<CSprite*>(topLeft),
                       static_cast<CSprite*>(topRight), static_cast<CSprite*>(bottomLeft),
                       static_cast<CSprite*>(bottomRight)})
        DrawOn(s, type);
}

// Creates a unit without strength beside the action unit, for the transfer arrows to fill. A fleet
// is made for a fleet, an army on board for a carried army, and otherwise an army in the province.
// Gives null without an action unit or owner, or when the event produced no unit.
CGXUnit* CUnitWindow::CreateEmptyUnit()
{
    CGXUnit* action = player ? player->GetActionUnit() : nullptr;
    CGXCountry* owner = action ? action->GetCountry() : nullptr;
    if (!owner)
        return nullptr;
    // The id is drawn before the event is sent, so that the new unit can be found by it
    // afterwards.
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    const DynamicID further = CGXDynamicObject::GetUniqueDynamicID();
    if (action->isNaval()) {
        auto* e = new CGXBuildFleetEvent(_CGXEVT_CREATE_FLEET_, owner->GetID());
        auto* d = e->GetData();
        d->province = action->GetLocation();
        d->orderDate = CGXGame::GetCurrentDate();
        d->unit = id;
        d->warships = d->galleys = d->transports = 0;
        d->agent = NOID;
        d->construction = further;
        d->leader = NOID;
        ProcessGlobalEvent(e);
    } else if (CGXNavalUnit* fleet = action->GetCarryingFleet()) {
        auto* e = new CGXCreateArmyOnFleetEvent(_CGXEVT_CREATE_ARMY_ON_FLEET_, owner->GetID());
        auto* d = e->GetData();
        d->date = CGXGame::GetCurrentDate();
        d->unit = id;
        d->fleet = fleet->GetID();
        d->construction = further;
        d->infantry = d->cavalry = d->artillery = 0;
        ProcessGlobalEvent(e);
    } else {
        auto* e = new CGXBuildArmyEvent(_CGXEVT_CREATE_ARMY_, owner->GetID());
        auto* d = e->GetData();
        d->province = action->GetLocation();
        d->orderDate = CGXGame::GetCurrentDate();
        d->unit = id;
        d->infantry = d->cavalry = d->artillery = 0;
        d->construction = further;
        d->agent = NOID;
        d->leader = NOID;
        ProcessGlobalEvent(e);
    }
    CGXUnit* made = CGXCountry::GetUnit(id);
    if (!made)
        return nullptr;
    // A new fleet takes over the last port of the fleet it was formed beside.
    if (CGXNavalUnit* f = made->GetFleet())
        if (CGXNavalUnit* was = action->GetFleet())
            f->SetLastPort(was->GetLastPort());
    return made;
}

void CUnitWindow::HandleButtonPressed(int id)
{
    if (!player)
        return;
    CGXUnit* action = player->GetActionUnit();
    switch (id) {
    case BUTTON_SPLIT_ARMY:
        if (action && player->CanSplitArmy(action))
            player->SplitArmy(action);
        firstShown = NOID;
        player->SwitchToCorrectUnitState();
        return;
    case BUTTON_CREATE_DETACHMENT:
        if (!action)
            return;
        if (action->isNaval()) {
            PlaySoundSlot(kSoundFleet);
            player->CreateWarshipsDetachment(action);
        } else {
            PlaySoundSlot(kSoundArmy);
            player->CreateDetachment(action);
        }
        return;
    case BUTTON_REORGANISE_ARMY: {
        CGXSelectedUnitList* list = player->actionUnitList;
        if (list) {
            // The head of the list is already in the top slot, so the search starts at the second
            // unit and takes the first living one of the player. If there is none, the case falls
            // through and creates an empty unit as the partner.
            bool head = true;
            for (CGXUnit* u : *list) {
                if (head) {
                    head = false;
                    continue;
                }
                if (u && u->GetCountry() == player && !u->IsDeleted()) {
                    InitNewBottom(u);
                    return;
                }
            }
        }
        [[fallthrough]];
    }
    case BUTTON_CREATE_UNIT: {
        CGXUnit* made = CreateEmptyUnit();
        if (made && (player->currentState == STATE_ARMY || player->currentState == STATE_NAVY))
            InitNewBottom(made);
        return;
    }
    case BUTTON_DISBAND_ARMY:
        if (!action)
            return;
        // With an empty selection the action unit is selected first, so that the confirmation does
        // not start with nothing selected.
        if (player->selection && player->selection->IsEmpty())
            player->SelectUnit(action);
        player->ConfirmAction(kConfirmDisband);
        return;
    case BUTTON_MERGE: {
        CGXSelectedUnitList* list = player->actionUnitList;
        if (!action || !list || !player->CanMerge(list))
            return;
        delete bottom;
        bottom = nullptr;
        // The ids are copied before the merge, because it can remove units and the pointers in the
        // list could not be relied on afterwards.
        std::vector<DynamicID> ids;
        for (CGXUnit* u : *list)
            if (u)
                ids.push_back(u->GetID());
        player->Merge(list);
        player->selection->DeSelectAll();
        // Goes backwards and selects the last unit that survived: with ids 5, 8, 9 and 9 gone,
        // unit 8 is selected.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            CGXUnit* u = CGXCountry::GetUnit(*it);
            if (!u || u->IsDeleted())
                continue;
            // The selection's flags have to match the kind of the surviving unit before it is
            // added.
            player->selection->naval = player->selection->portSearch = u->isNaval() ? 1 : 0;
            player->SelectUnit(u);
            break;
        }
        player->SwitchToCorrectUnitState();
        return;
    }
    default: CInformationWindow::HandleButtonPressed(id); return;
    }
}

// Asks the slots first, then the unit pictures in normal mode, then the troop types. Texts made
// here share one static buffer, so each is valid only until the next call that writes it.
char* CUnitWindow::GetInstantRollover(int px, int py)
{
    if (top)
        if (const char* t = top->GetInstantRollover(px, py))
            return const_cast<char*>(t);
    if (bottom)
        if (const char* t = bottom->GetInstantRollover(px, py))
            return const_cast<char*>(t);
    static char buffer[256];
    if (displayMode == kNormal)
        for (CGXSelectableUnit& p : places) {
            CGXUnit* u = p.Unit();
            if (!u || !p.Hit(px, py))
                continue;
            int n[3] = {0, 0, 0};
            if (const CGXNavalUnit* f = u->GetFleet()) {
                n[0] = Up(f->GetWarships());
                n[1] = Up(f->GetGalleys());
                n[2] = Up(f->GetTransports());
            } else if (const CGXLandUnit* a = u->GetArmy()) {
                n[0] = Up(a->GetInfantry());
                n[1] = Up(a->GetCavalry());
                n[2] = Up(a->GetArtillery());
            }
            // Prints the name and the three strengths rounded up, for example 11.2, 3 and 0 as
            // (12/3/0).
            FormatWith(buffer, sizeof buffer, "unit list", "%s (%d/%d/%d)", {u->GetName(), n[0], n[1], n[2]});
            return buffer;
        }
    for (int t = 0; t < 3; ++t)
        if (Contains(troopTypes[t], px, py))
            if (const char* name = GetTroopTypeName(t)) {
                std::snprintf(buffer, sizeof buffer, "%s", name);
                return buffer;
            }
    return nullptr;
}

// The signature returns a writable pointer, so the slots' const texts are cast; the caller must
// not write to them.
char* CUnitWindow::GetDelayedRollover(int px, int py)
{
    if (top)
        if (const char* t = top->GetDelayedRollover(px, py))
            return const_cast<char*>(t);
    if (bottom)
        if (const char* t = bottom->GetDelayedRollover(px, py))
            return const_cast<char*>(t);
    return nullptr;
}

// Handles units of the player without strength in the province of the first selected unit, such as
// an empty one that was created and never filled. Returns at once when the unit list is already
// locked, so that the walk is not nested.
void CUnitWindow::EndState()
{
    if (!player || !player->selection || player->selection->IsEmpty() || player->m_units.IsLocked())
        return;
    CGXUnit* first = *player->selection->Begin();
    const int province = first ? first->GetLocation() : 0;
    // The lock is held for the whole walk, because merging or demobilising can remove units from
    // the list being walked; it must be released at the end.
    player->m_units.Lock();
    for (CGXUnit* u : player->m_units) {
        if (!u || u->IsDeleted() || u->GetLocation() != province || u->GetTotalSize() > 0)
            continue;
        // Looks for the player's largest unit in the same place: between 3000 and 5000 the empty
        // unit goes to 5000. On a tie the first one found stays.
        CGXUnit* largest = nullptr;
        if (CGXUnitList* list = u->GetProvinceUnitList())
            for (CGXUnit* other : *list)
                if (other != u && other->GetCountry() == player && !other->IsDeleted() && other->GetTotalSize() > 0 &&
                    (!largest || other->GetTotalSize() > largest->GetTotalSize()))
                    largest = other;
        if (largest) {
            CGXSelectedUnitList pair;
            pair.Append(largest);
            pair.Append(u);
            player->Merge(&pair);
            // The pair is a local list that only borrows the two units, and it is emptied before
            // it goes out of scope.
            pair.RemoveAll();
        } else {
            // Without a partner of any strength in the place, the empty unit is demobilised
            // instead.
            player->DemobilizeUnit(u);
        }
    }
    player->m_units.Unlock();
}
