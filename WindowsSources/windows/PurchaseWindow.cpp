/*
 * Lets the player put together an order of land troops or ships for the selected province and pay
 * for it. Opening a window makes a scratch unit that holds the chosen counts; the arrows change
 * that unit, and the rows, the total and the state of the OK button are read back from it. OK
 * hands the rounded counts to the country's build method and throws the scratch unit away. The
 * base class does layout, printing and button polling, a template adds the ordering rules through
 * a table of member pointers, and the army and navy windows supply their table, pictures and
 * rollovers. InitState has to run before there is an order to change.
 */
#include "windows/PurchaseWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "sound/Sound.h"
#include "windows/Player.h"
#include "world/MinorCountryClasses.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kUp = "GFX/Interface/reorganisation/btn_pil_upp.bmp";
constexpr const char* kDown = "GFX/Interface/reorganisation/btn_pil_ner.bmp";
constexpr int kEnter = 13;
constexpr int kEscape = 14;
constexpr int kSoundBuild = 10;
constexpr int kButtonOk = 10;
constexpr int kButtonCancel = 11;
// Improvement numbers, as passed to CanBuildImprovement through the kind tables and by the
// facility rollovers.
constexpr int kBarracks = 1;
constexpr int kShipyard = 0;
constexpr int kEurope = 2;

// Rounds a strength up to whole units, so 0.2 counts as 1 and 1000.5 as 1001; zero and negative
// values give 0. The printed row, the affordability test and the build call use the same rounding,
// so they agree on the count.
int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

uint16_t White() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 255, 255)); }

void DrawOn(CSprite* s, CGXDrawType type)
{
    if (s) {
        s->SetDestinationImage(CVideo::pBackBuffer);
        s->Draw(type);
    }
}

// Hit test on the sprite's current rectangle, right and bottom edges excluded: a sprite at x 100
// that is 20 wide covers 100 to 119. A missing sprite or one without width is not hit. The lower
// buttons are placed in Draw, so they are found where they were last drawn.
bool Contains(CSprite* s, int px, int py)
{
    if (!s || s->GetWidth() <= 0)
        return false;
    const CPoint p = s->GetPosition();
    return px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight();
}

// Null when the slot is empty or holds a country of another class, so callers have to test the
// result.
CGXMercenaries* Mercenaries()
{
    return dynamic_cast<CGXMercenaries*>(CGXCountry::AtSlot(CGXCountry::kMercenaries));
}

// Gives -1 for a number that is not a map province. Two such numbers would compare equal, which is
// why callers also require the capital's continent to be kEurope before comparing the two.
int ContinentOf(int province)
{
    CProvince* p = CProvince::IsMapProvince(province) ? CProvince::GetProvince(province) : nullptr;
    return p ? static_cast<int>(p->continent) : -1;
}

}  // namespace

// ------------------------------------------------------------------- base

CPurchaseWindow::CPurchaseWindow(CGXPlayer* owner, const char* background) : CInformationWindow(owner, background)
{
    for (int c = 0; c < 3; ++c) {
        // The arrow picture is a stand-by until SetTroopTypes loads the real one from InitState.
        // Of the two buttons, the up arrow takes away and the down arrow adds: the available row
        // is printed above them and the ordered row below, so an arrow points the way the troops
        // move.
        columns[c] = new CSprite(kDown);
        minus[c] = new CGXBtn(kUp, 0, 0);
        plus[c] = new CGXBtn(kDown, 0, 0);
    }
    okButton = new CGXOKButton(TextStrings.GetString("OK"), InterfaceFont(kBold), 0);
    okButton->shortcut = kEnter;
    cancelButton = new CGXCancelButton(TextStrings.GetString("CANCEL"), InterfaceFont(kBold), 0);
    cancelButton->shortcut = kEscape;
}

CPurchaseWindow::~CPurchaseWindow()
{
    // The derived constructors create this button, but it belongs to the base; a derived
    // destructor must not delete it as well. The scratch order is the reverse case: the template
    // below owns and frees it.
    delete facilityButton;
    delete cancelButton;
    delete okButton;
    for (int c = 0; c < 3; ++c) {
        delete columns[c];
        delete minus[c];
        delete plus[c];
    }
}

// Sets a button's state afresh from a rule: it is enabled first and disabled again if the rule
// fails, so a button recovers by itself once the rule holds.
void CPurchaseWindow::EnableIf(CGXBtn* b, bool rule)
{
    if (!b)
        return;
    b->Enable();
    if (rule)
        return;
    // A button held down when its rule fails is raised first, so the isDown checks that come after
    // do not act on that press.
    if (b->isDown())
        b->Up();
    b->SetDisableFrame();
    b->disabled = 1;
}

// The meaning of a column follows the kind of unit: infantry, cavalry, artillery for an army and
// warships, galleys, transports for a fleet. Without an order, or for a column outside 0 to 2, the
// count is 0.
int CPurchaseWindow::Ordered(int column) const
{
    CGXUnit* o = Order();
    if (!o)
        return 0;
    if (const CGXLandUnit* a = o->GetArmy()) {
        const float v[3] = {a->GetInfantry(), a->GetCavalry(), a->GetArtillery()};
        return column >= 0 && column < 3 ? Up(v[column]) : 0;
    }
    if (const CGXNavalUnit* f = o->GetFleet()) {
        const float v[3] = {f->GetWarships(), f->GetGalleys(), f->GetTransports()};
        return column >= 0 && column < 3 ? Up(v[column]) : 0;
    }
    return 0;
}

// Lays the window out for the province selected now. Derived versions call this first and then
// make their order.
void CPurchaseWindow::InitState()
{
    if (player)
        player->actionProvince = CGameMapProvince::nSelected;
    SetTroopTypes();
    const CPoint at = GetPosition();
    static const int kPictureX[3] = {26, 86, 146};
    static const int kArrowX[3] = {37, 101, 162};
    for (int c = 0; c < 3; ++c) {
        minus[c]->MoveTo(at.x + kArrowX[c], at.y + 156);
        plus[c]->MoveTo(at.x + kArrowX[c], at.y + 185);
        columns[c]->MoveTo(at.x + kPictureX[c], at.y + 40);
        // The printed numbers are centred under the arrows, so the centre is taken after the
        // button has moved. With the window at x 500 and an arrow 20 wide, the first column's
        // centre is 500 + 37 + 10 = 547.
        centres[c] = minus[c]->GetPosition().x + minus[c]->GetWidth() / 2;
        // Clears a press left over from the last time the window was open.
        minus[c]->Up();
        plus[c]->Up();
    }
}

// Marks the unit deleted before freeing it; null is ignored. The caller's pointer dangles
// afterwards and must be replaced or set to null.
void CPurchaseWindow::DropOrder(CGXUnit* order)
{
    if (!order)
        return;
    order->SetDeleted();
    delete order;
}

// Replaces the previous scratch unit with a new one that has its own dynamic id. The old one is
// freed first, which also cleans up after a cancelled window, as cancelling leaves its order in
// place. The result belongs to the caller.
template <class Unit>
Unit* CPurchaseWindow::NewOrder(Unit* old)
{
    DropOrder(old);
    auto* order = new Unit(player);
    order->KeepOutOfSaves();
    order->Create(CGXDynamicObject::GetUniqueDynamicID());
    // Placed in the province without joining its stack: no other part of
    // the world sees it.
    order->location = CGameMapProvince::nSelected;
    return order;
}

// Polls the arrows, then OK, then cancel, and stops at the first control that returns non-zero.
// The derived Update sets the enabled states before calling this, so the arrows and OK are judged
// by rules worked out from the order as it stands.
int CPurchaseWindow::Update(CGXEvent* event)
{
    for (int c = 0; c < 3; ++c) {
        int r = minus[c]->Update(event);
        // The repeat is acted on before the result is returned, or a step would be lost when the
        // button also consumes the event. A held plus arrow stops adding once its rule has
        // disabled it.
        if (minus[c]->repeatDue && !minus[c]->disabled)
            Sub(1, c);
        if (r != 0)
            return r;
        r = plus[c]->Update(event);
        if (plus[c]->repeatDue && !plus[c]->disabled)
            Add(1, c);
        if (r != 0)
            return r;
        if ((r = columns[c]->Update(event)) != 0)
            return r;
    }
    int r = okButton->Update(event);
    // Raised before handling, so one press gives one order. The call is virtual and reaches the
    // derived handler, which may free the order and switch state; code after it must not rely on
    // an order being there.
    if (okButton->isDown()) {
        okButton->Up();
        HandleButtonPressed(kButtonOk);
    }
    if (r != 0)
        return r;
    r = cancelButton->Update(event);
    if (cancelButton->isDown()) {
        cancelButton->Up();
        HandleButtonPressed(kButtonCancel);
    }
    if (r != 0)
        return r;
    return CInformationWindow::Update(event);
}

// Cancel goes back to the province view and leaves the scratch order alive; the next InitState or
// the destructor frees it. Other ids go on to the parent class.
void CPurchaseWindow::HandleButtonPressed(int id)
{
    if (id == kButtonCancel) {
        if (player)
            player->SwitchState(STATE_PROVINCE);
        return;
    }
    CInformationWindow::HandleButtonPressed(id);
}

void CPurchaseWindow::ShowUnitOrdered(int y)
{
    const int v[3] = {Ordered(0), Ordered(1), Ordered(2)};
    PrintRow(y, v, "%d");
}

// The total is asked of the order itself rather than summed from the column prices; without an
// order the line stays blank.
void CPurchaseWindow::ShowTotalCost(int y)
{
    const CGXUnit* order = Order();
    if (!order)
        return;
    char text[256];
    FormatWith(text, sizeof text, "IWPTOTAL", "%s %d$", {TextStrings.GetString("IWPTOTAL"), order->GetBuildCost()});
    PrintCentred(text, y, true);
}

// Expects a player and a facility button to exist. The click builds nothing itself: it opens a
// confirmation.
int CPurchaseWindow::UpdateFacilityButton(CGXEvent* event, int province, int improvement, int confirm)
{
    EnableIf(facilityButton, player->CanBuildImprovement(province, improvement) != 0);
    const int r = facilityButton->Update(event);
    if (facilityButton->isDown()) {
        facilityButton->Up();
        // ConfirmAction is given just the kind of question, so the province has to be stored
        // beforehand.
        player->actionProvince = province;
        player->ConfirmAction(confirm);
    }
    return r;
}

void CPurchaseWindow::PrintCentred(const char* text, int y, bool bold)
{
    CFont* f = InterfaceFont(bold ? kBold : kPlain);
    if (f && CVideo::pBackBuffer && text)
        f->PrintDropCenter(text, GetPosition().x + GetWidth() / 2, GetPosition().y + y, CVideo::pBackBuffer, White());
}

// The format must take exactly one int, such as "%d" or "%d$"; with those, the longest int fits
// the 32 bytes easily. The centres come from InitState.
void CPurchaseWindow::PrintRow(int y, const int values[3], const char* format)
{
    CFont* f = InterfaceFont(kPlain);
    if (!f || !CVideo::pBackBuffer)
        return;
    for (int c = 0; c < 3; ++c) {
        char text[32];
        std::snprintf(text, sizeof text, format, values[c]);
        f->PrintDropCenter(text, centres[c], GetPosition().y + y, CVideo::pBackBuffer, White());
    }
}

// The window's picture goes first because everything after it is painted on top. The y values are
// offsets from the window's top edge.
int CPurchaseWindow::Draw(CGXDrawType type)
{
    SetDestinationImage(CVideo::pBackBuffer);
    CInformationWindow::Draw(type);
    for (int c = 0; c < 3; ++c) {
        DrawOn(minus[c], type);
        DrawOn(plus[c], type);
        DrawOn(columns[c], type);
    }
    ShowTroopLimits(86);
    ShowUnitAvailable(100);
    ShowUnitCost(139);
    ShowUnitOrdered(230);
    ShowTotalCost(258);
    PrintCentred(TextStrings.GetString("IWPTITLE"), 19, true);
    PrintCentred(TextStrings.GetString("IWPAVIA"), 86, true);
    PrintCentred(TextStrings.GetString("IWPORD"), 213, true);
    const CPoint at = GetPosition();
    const int w = GetWidth();
    if (facilityButton) {
        // Placed at each draw from the button's own width: in a window 200 wide, a button 120 wide
        // starts 100 - 60 = 40 pixels from the left edge.
        facilityButton->MoveTo(at.x + w / 2 - facilityButton->GetWidth() / 2, at.y + 296);
        DrawOn(facilityButton, type);
    }
    okButton->MoveTo(at.x + 158 - okButton->GetWidth() / 2, at.y + 319);
    cancelButton->MoveTo(at.x + 66 - cancelButton->GetWidth() / 2, at.y + 319);
    DrawOn(okButton, 0);
    DrawOn(cancelButton, 0);
    return 0;
}

// ------------------------------------------------------- army and fleet

template <class Unit>
CPurchaseTroopsWindow<Unit>::CPurchaseTroopsWindow(CGXPlayer* owner, const char* background,
                                                   const CPurchaseKind<Unit>& k)
    : CPurchaseWindow(owner, background), kind(k)
{
}

template <class Unit>
CPurchaseTroopsWindow<Unit>::~CPurchaseTroopsWindow()
{
    DropOrder(order);
}

template <class Unit>
CGXUnit* CPurchaseTroopsWindow<Unit>::Order() const
{
    return order;
}

// The base version runs first, then a fresh order replaces the one from the last opening. The
// header reads the province through the order, so it has to come after NewOrder; a missing
// province or name gives an empty string.
template <class Unit>
void CPurchaseTroopsWindow<Unit>::InitState()
{
    CPurchaseWindow::InitState();
    order = NewOrder(order);
    if (player) {
        CProvince* p = order->GetProvince();
        player->SetHeader(TextStrings.GetString(kind.header), p && p->GetName() ? p->GetName() : "");
    }
}

// Raises a column by the step from its table, not by the first argument, which is ignored. The
// count is rounded up before the step is added: 2000 infantry become 3000, 20 artillery become 30.
// The country is asked again here, so nothing is added when it refuses.
template <class Unit>
void CPurchaseTroopsWindow<Unit>::Add(int, int column)
{
    if (!order || !player || column < 0 || column > 2)
        return;
    const auto& c = kind.columns[column];
    if ((player->*c.mayBuild)(order->GetLocation()))
        (order->*c.order)(static_cast<float>(Up((order->*c.ordered)()) + c.step));
}

// Lowers a column by its step and leaves a count of zero alone. A positive count is taken to be at
// least one step, which holds while counts change in whole steps: 1000 infantry go to 0.
template <class Unit>
void CPurchaseTroopsWindow<Unit>::Sub(int, int column)
{
    if (!order || column < 0 || column > 2)
        return;
    const auto& c = kind.columns[column];
    if (Up((order->*c.ordered)()) > 0)
        (order->*c.order)(static_cast<float>(Up((order->*c.ordered)()) - c.step));
}

// Works out the button states first and lets the base class handle the event last, so a click is
// judged by the present treasury and province. Without an order or a player, the base polling
// alone runs.
template <class Unit>
int CPurchaseTroopsWindow<Unit>::Update(CGXEvent* event)
{
    if (order && player) {
        const int province = order->GetLocation();
        for (int c = 0; c < 3; ++c)
            EnableIf(plus[c], (player->*kind.columns[c].mayBuild)(province) != 0);
        // An order worth no troop points is empty, and OK stays disabled for it.
        const int points = order->GetTroopPoints();
        EnableIf(okButton, (player->*kind.mayAfford)(Ordered(0), Ordered(1), Ordered(2)) && points != 0 &&
                               player->GetProvincialLimitAlreadyUsed(province) - points <= 0);
        int r = UpdateFacilityButton(event, province, kind.improvement, kind.confirm);
        if (r != 0)
            return r;
        // A non-zero result may mean that the window has already switched the player's state, so
        // the arrows and OK must not see the same event.
        if ((r = UpdateOwn(event, province)) != 0)
            return r;
    }
    return CPurchaseWindow::Update(event);
}

// Carries out the order on OK and leaves other ids to the base class. The disabled test guards the
// build whichever way the id arrived.
template <class Unit>
void CPurchaseTroopsWindow<Unit>::HandleButtonPressed(int id)
{
    if (id != kButtonOk || !player || !order) {
        CPurchaseWindow::HandleButtonPressed(id);
        return;
    }
    if (okButton->disabled)
        return;
    PlaySoundSlot(kSoundBuild);
    // The built unit gets an id of its own, because the scratch order still holds one. Location
    // and counts are read from the order here, so it can be dropped only afterwards.
    const DynamicID unit = CGXDynamicObject::GetUniqueDynamicID();
    (player->*kind.build)(unit, order->GetLocation(), Ordered(0), Ordered(1), Ordered(2), NOID);
    DropOrder(order);
    // The base Update goes on after this handler returns, and the rollovers and rows test this
    // pointer; left set, it would lead them to freed memory.
    order = nullptr;
    player->SwitchState(STATE_PROVINCE);
}

template <class Unit>
void CPurchaseTroopsWindow<Unit>::ShowUnitAvailable(int y)
{
    if (!order || !player)
        return;
    const int p = order->GetLocation();
    int v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = (player->*kind.columns[c].available)(p);
    PrintRow(y, v, "%d");
}

// Prices are asked of the country without a province, so unlike the available row this one needs
// no order.
template <class Unit>
void CPurchaseTroopsWindow<Unit>::ShowUnitCost(int y)
{
    if (!player)
        return;
    int v[3];
    for (int c = 0; c < 3; ++c)
        v[c] = (player->*kind.columns[c].cost)();
    PrintRow(y, v, "%d$");
}

// The cost heading differs between army and navy, so it is printed here from the table, just above
// the price row at 139.
template <class Unit>
int CPurchaseTroopsWindow<Unit>::Draw(CGXDrawType type)
{
    CPurchaseWindow::Draw(type);
    PrintCentred(TextStrings.GetString(kind.costTitle), 124, true);
    return 0;
}

// The troop pictures are tried first, then the derived window's own controls, then the facility
// button; null means there is nothing to say. The text stands in a static buffer that the next
// call overwrites. FacilityRollover uses order and player unchecked, so both are tested before it
// is called.
template <class Unit>
char* CPurchaseTroopsWindow<Unit>::GetInstantRollover(int x, int y)
{
    static char buffer[2048];
    for (int c = 0; c < 3; ++c)
        if (Contains(columns[c], x, y)) {
            std::snprintf(buffer, sizeof buffer, "%s", TextStrings.GetString(kind.columns[c].rollover));
            return buffer;
        }
    if (!player)
        return nullptr;
    if (char* own = OwnRollover(x, y))
        return own;
    if (order && Contains(facilityButton, x, y))
        return FacilityRollover();
    return nullptr;
}

// The template's bodies are in this source file, so both versions are instantiated here for other
// files to link against. A further unit kind would need its own line.
template class CPurchaseTroopsWindow<CGXLandUnit>;
template class CPurchaseTroopsWindow<CGXNavalUnit>;

// ------------------------------------------------------------------- army

namespace {

// A column holds, in order, the build test, the available count, the price, the getter and setter
// of the order, the step and the rollover key. The columns must stay in the order Ordered uses,
// since Ordered(0) to Ordered(2) go by position to the affordability test and the build call.
const CPurchaseKind<CGXLandUnit> kArmy = {
    {{&CGXCountry::CanBuildInfantry, &CGXCountry::GetAvailableInfantry, &CGXCountry::GetInfantryBuildCost,
      &CGXLandUnit::GetInfantry, &CGXLandUnit::SetInfantry, 1000, "PURCHASEINF"},
     {&CGXCountry::CanBuildCavalry, &CGXCountry::GetAvailableCavalry, &CGXCountry::GetCavalryBuildCost,
      &CGXLandUnit::GetCavalry, &CGXLandUnit::SetCavalry, 1000, "PURCHASECAV"},
     {&CGXCountry::CanBuildArtillery, &CGXCountry::GetAvailableArtillery, &CGXCountry::GetArtilleryBuildCost,
      &CGXLandUnit::GetArtillery, &CGXLandUnit::SetArtillery, 10, "PURCHASEART"}},
    &CGXCountry::CanAffordArmy,
    &CGXCountry::BuildArmy,
    "HEAD_ARC",
    "IWPCOST",
    kBarracks,
    CGXPlayer::kConfirmBarracks,
};

}  // namespace

CPurchaseArmyWindow::CPurchaseArmyWindow(CGXPlayer* owner)
    : CPurchaseTroopsWindow(owner, "GFX/Interface/iw_purchasearmy.bmp", kArmy)
{
    facilityButton = new CGXGenericButton(TextStrings.GetString("BUILDBARRACK"), InterfaceFont(kBold), 0);
    mercenaryButton = new CGXGenericButton(TextStrings.GetString("RAISEMERC"), InterfaceFont(kBold), 0);
}

CPurchaseArmyWindow::~CPurchaseArmyWindow() { delete mercenaryButton; }

// The level is clamped to 1 to 3 because it becomes part of the file name: level 0 loads
// infantry1.bmp and level 5 loads infantry3.bmp. InitState calls this, so the pictures follow the
// level at each opening.
void CPurchaseArmyWindow::SetTroopTypes()
{
    const int level = std::clamp(player ? player->GetLandSpriteLevel() : 1, 1, 3);
    static const char* const kFiles[3] = {"GFX/Interface/reorganisation/infantry%d.bmp",
                                          "GFX/Interface/reorganisation/cavalry%d.bmp",
                                          "GFX/Interface/reorganisation/artillery%d.bmp"};
    for (int c = 0; c < 3; ++c) {
        char file[96];
        std::snprintf(file, sizeof file, kFiles[c], level);
        columns[c]->SetBitmap(file);
    }
}

// Runs the mercenary button. Hiring needs an army on offer, a treasury that covers its cost (an
// equal amount is enough), and both the capital and the province in Europe. The test for an army
// comes first because the cost is asked of it. The caller has checked the player.
int CPurchaseArmyWindow::UpdateOwn(CGXEvent* event, int province)
{
    CGXMercenaries* mercs = Mercenaries();
    if (!mercs) {
        EnableIf(mercenaryButton, false);
    } else {
        CGXUnit* next = mercs->GetNextAvailableArmy();
        const int capital = ContinentOf(player->m_nCapital);
        const bool allowed = next && CGXMercenaries::GetRaiseCost(next, player) <= player->m_fTreasury &&
                             capital == kEurope && capital == ContinentOf(province);
        EnableIf(mercenaryButton, allowed);
    }
    const int r = mercenaryButton->Update(event);
    if (mercenaryButton->isDown()) {
        mercenaryButton->Up();
        // Without mercenaries the button is merely disabled, so the pointer is tested again before
        // it is used. The 3 makes Update return before the base class polls the other buttons.
        if (mercs && !mercenaryButton->disabled) {
            mercs->RecruitArmy(player->GetCountryID(), province);
            player->SwitchState(STATE_NONE);
            return 3;
        }
    }
    return r;
}

int CPurchaseArmyWindow::Draw(CGXDrawType type)
{
    CPurchaseTroopsWindow::Draw(type);
    const CPoint at = GetPosition();
    mercenaryButton->MoveTo(at.x + GetWidth() / 2 - mercenaryButton->GetWidth() / 2, at.y + 276);
    DrawOn(mercenaryButton, type);
    return 0;
}

// Explains the mercenary button by the first reason that applies: wrong continent, too expensive,
// no army on offer. If none does, it lists the strength of the next army and its cost; a unit that
// is no army shows zeros.
char* CPurchaseArmyWindow::OwnRollover(int x, int y)
{
    static char buffer[2048];
    CGXMercenaries* mercs = Mercenaries();
    if (!mercs || !Contains(mercenaryButton, x, y))
        return nullptr;
    const int capital = ContinentOf(player->m_nCapital);
    const int province = order ? order->GetLocation() : 0;
    CGXUnit* next = mercs->GetNextAvailableArmy();
    if (capital != kEurope || capital != ContinentOf(province))
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "RAISEMERC_I4", {}));
    const float cost = next ? CGXMercenaries::GetRaiseCost(next, player) : 0.0f;
    if (next && cost > player->m_fTreasury)
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "RAISEMERC_I1", {cost}));
    if (!next)
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "RAISEMERC_I2", {}));
    const CGXLandUnit* a = next->GetArmy();
    return const_cast<char*>(FormatLocalised(
        buffer, sizeof buffer, "RAISEMERC_I3",
        {a ? Up(a->GetInfantry()) : 0, a ? Up(a->GetCavalry()) : 0, a ? Up(a->GetArtillery()) : 0, cost}));
}

// Gives the price when the barracks can be built, otherwise the first obstacle found: already
// there, technology, not a national province, other work under way, too little money. If none of
// these explains the refusal, the result is null.
char* CPurchaseArmyWindow::FacilityRollover()
{
    static char buffer[256];
    const int province = order->GetLocation();
    CProvince* p = order->GetProvince();
    // Cut to whole money for the text, while the treasury test below uses the exact price: at a
    // price of 100.5 the text says 100, and a treasury of 100.2 is still too small.
    const int price = static_cast<int>(player->GetBarrackPrice());
    if (player->CanBuildImprovement(province, kBarracks))
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASEBAR_I1", {price}));
    if (p && p->HasBarrack())
        return const_cast<char*>(
            FormatLocalised(buffer, sizeof buffer, "PURCHASEBAR_IF1", {p->GetName() ? p->GetName() : ""}));
    if (player->m_pTechnology && !player->m_pTechnology->MayBuildConscriptionCenter())
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASEBAR_IF2", {}));
    if (p && !p->IsNational(*player))
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASEBAR_IF5", {}));
    if (p && !p->constructions.IsEmpty())
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASEBAR_IF4", {}));
    if (player->m_fTreasury < player->GetBarrackPrice())
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASEBAR_IF3", {price}));
    return nullptr;
}

char* CPurchaseArmyWindow::GetDelayedRollover(int x, int y)
{
    return Contains(facilityButton, x, y) ? const_cast<char*>(TextStrings.GetString("PURCHASEBAR_D")) : nullptr;
}

// ------------------------------------------------------------------- navy

namespace {

// Same layout as the army's table, with ships ordered one at a time.
const CPurchaseKind<CGXNavalUnit> kNavy = {
    {{&CGXCountry::CanBuildWarships, &CGXCountry::GetAvailableWarships, &CGXCountry::GetWarshipsBuildCost,
      &CGXNavalUnit::GetWarships, &CGXNavalUnit::SetWarships, 1, "PURCHASEW"},
     {&CGXCountry::CanBuildGalleys, &CGXCountry::GetAvailableGalleys, &CGXCountry::GetGalleysBuildCost,
      &CGXNavalUnit::GetGalleys, &CGXNavalUnit::SetGalleys, 1, "PURCHASEG"},
     {&CGXCountry::CanBuildTransports, &CGXCountry::GetAvailableTransports, &CGXCountry::GetTransportsBuildCost,
      &CGXNavalUnit::GetTransports, &CGXNavalUnit::SetTransports, 1, "PURCHASET"}},
    &CGXCountry::CanAffordFleet,
    &CGXCountry::BuildFleet,
    "HEAD_NAC",
    "IWPCOSTNAV",
    kShipyard,
    CGXPlayer::kConfirmShipyard,
};

}  // namespace

CPurchaseNavyWindow::CPurchaseNavyWindow(CGXPlayer* owner)
    : CPurchaseTroopsWindow(owner, "GFX/Interface/iw_purchasenavy.bmp", kNavy)
{
    facilityButton = new CGXGenericButton(TextStrings.GetString("BUILDSHIPYARD"), InterfaceFont(kBold), 0);
}

// Ships have one fixed set of pictures, whatever the player's level; the order matches the columns
// of kNavy.
void CPurchaseNavyWindow::SetTroopTypes()
{
    columns[0]->SetBitmap("GFX/Interface/reorganisation/warships.bmp");
    columns[1]->SetBitmap("GFX/Interface/reorganisation/galleys.bmp");
    columns[2]->SetBitmap("GFX/Interface/reorganisation/transports.bmp");
}

// Works like the army's version but tests the province's income, before technology, instead of its
// nationality. An income of exactly 5 is still refused. Order and player must exist.
char* CPurchaseNavyWindow::FacilityRollover()
{
    static char buffer[256];
    const int province = order->GetLocation();
    CProvince* p = order->GetProvince();
    const int price = static_cast<int>(player->GetShipyardPrice());
    if (player->CanBuildImprovement(province, kShipyard))
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASESHIP_I1", {price}));
    if (p && p->HasShipyard())
        return const_cast<char*>(
            FormatLocalised(buffer, sizeof buffer, "PURCHASESHIP_IF1", {p->GetName() ? p->GetName() : ""}));
    // The province's own income is the base its supply rests on.
    if (p && p->income <= 5)
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASESHIP_IF5", {}));
    if (player->m_pTechnology && !player->m_pTechnology->MayBuildShipyards())
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASESHIP_IF2", {}));
    if (p && !p->constructions.IsEmpty())
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASESHIP_IF4", {}));
    if (player->m_fTreasury < player->GetShipyardPrice())
        return const_cast<char*>(FormatLocalised(buffer, sizeof buffer, "PURCHASESHIP_IF3", {price}));
    return nullptr;
}

char* CPurchaseNavyWindow::GetDelayedRollover(int x, int y)
{
    return Contains(facilityButton, x, y) ? const_cast<char*>(TextStrings.GetString("PURCHASESHIP_D")) : nullptr;
}
