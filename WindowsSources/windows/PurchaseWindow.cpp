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
constexpr int kBarracks = 1;
constexpr int kShipyard = 0;
constexpr int kEurope = 2;

int Up(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

uint16_t White() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 255, 255)); }

void DrawOn(CSprite* s, CGXDrawType type)
{
    if (s) {
        s->SetDestinationImage(CVideo::pBackBuffer);
        s->Draw(type);
    }
}

bool Contains(CSprite* s, int px, int py)
{
    if (!s || s->GetWidth() <= 0)
        return false;
    const CPoint p = s->GetPosition();
    return px >= p.x && py >= p.y && px < p.x + s->GetWidth() && py < p.y + s->GetHeight();
}

CGXMercenaries* Mercenaries()
{
    return dynamic_cast<CGXMercenaries*>(CGXCountry::AtSlot(CGXCountry::kMercenaries));
}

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
    delete facilityButton;
    delete cancelButton;
    delete okButton;
    for (int c = 0; c < 3; ++c) {
        delete columns[c];
        delete minus[c];
        delete plus[c];
    }
}

void CPurchaseWindow::EnableIf(CGXBtn* b, bool rule)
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
        centres[c] = minus[c]->GetPosition().x + minus[c]->GetWidth() / 2;
        minus[c]->Up();
        plus[c]->Up();
    }
}

void CPurchaseWindow::DropOrder(CGXUnit* order)
{
    if (!order)
        return;
    order->SetDeleted();
    delete order;
}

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

int CPurchaseWindow::Update(CGXEvent* event)
{
    for (int c = 0; c < 3; ++c) {
        int r = minus[c]->Update(event);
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

void CPurchaseWindow::ShowTotalCost(int y)
{
    const CGXUnit* order = Order();
    if (!order)
        return;
    char text[256];
    FormatWith(text, sizeof text, "IWPTOTAL", "%s %d$", {TextStrings.GetString("IWPTOTAL"), order->GetBuildCost()});
    PrintCentred(text, y, true);
}

int CPurchaseWindow::UpdateFacilityButton(CGXEvent* event, int province, int improvement, int confirm)
{
    EnableIf(facilityButton, player->CanBuildImprovement(province, improvement) != 0);
    const int r = facilityButton->Update(event);
    if (facilityButton->isDown()) {
        facilityButton->Up();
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
        facilityButton->MoveTo(at.x + w / 2 - facilityButton->GetWidth() / 2, at.y + 296);
        DrawOn(facilityButton, type);
    }
    okButton->MoveTo(at.x + 158 - okButton->GetWidth() / 2, at.y + 319);
    cancelButton->MoveTo(at.x + 66 - cancelButton->GetWidth() / 2, at.y + 319);
    DrawOn(okButton, 0);
    DrawOn(cancelButton, 0);
    return 0;
}

// ------------------------------------------------------------------- army

CPurchaseArmyWindow::CPurchaseArmyWindow(CGXPlayer* owner) : CPurchaseWindow(owner, "GFX/Interface/iw_purchasearmy.bmp")
{
    facilityButton = new CGXGenericButton(TextStrings.GetString("BUILDBARRACK"), InterfaceFont(kBold), 0);
    mercenaryButton = new CGXGenericButton(TextStrings.GetString("RAISEMERC"), InterfaceFont(kBold), 0);
}

CPurchaseArmyWindow::~CPurchaseArmyWindow()
{
    DropOrder(order);
    delete mercenaryButton;
}

CGXUnit* CPurchaseArmyWindow::Order() const { return order; }

void CPurchaseArmyWindow::InitState()
{
    CPurchaseWindow::InitState();
    order = NewOrder(order);
    if (player) {
        CProvince* p = order->GetProvince();
        player->SetHeader(TextStrings.GetString("HEAD_ARC"), p && p->GetName() ? p->GetName() : "");
    }
}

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

void CPurchaseArmyWindow::Add(int, int column)
{
    if (!order || !player)
        return;
    const int province = order->GetLocation();
    switch (column) {
    case 0:
        if (player->CanBuildInfantry(province))
            order->SetInfantry(static_cast<float>(Up(order->GetInfantry()) + 1000));
        break;
    case 1:
        if (player->CanBuildCavalry(province))
            order->SetCavalry(static_cast<float>(Up(order->GetCavalry()) + 1000));
        break;
    case 2:
        if (player->CanBuildArtillery(province))
            order->SetArtillery(static_cast<float>(Up(order->GetArtillery()) + 10));
        break;
    default: break;
    }
}

void CPurchaseArmyWindow::Sub(int, int column)
{
    if (!order)
        return;
    switch (column) {
    case 0:
        if (Up(order->GetInfantry()) > 0)
            order->SetInfantry(static_cast<float>(Up(order->GetInfantry()) - 1000));
        break;
    case 1:
        if (Up(order->GetCavalry()) > 0)
            order->SetCavalry(static_cast<float>(Up(order->GetCavalry()) - 1000));
        break;
    case 2:
        if (Up(order->GetArtillery()) > 0)
            order->SetArtillery(static_cast<float>(Up(order->GetArtillery()) - 10));
        break;
    default: break;
    }
}

int CPurchaseArmyWindow::Update(CGXEvent* event)
{
    if (order && player) {
        const int province = order->GetLocation();
        EnableIf(plus[0], player->CanBuildInfantry(province) != 0);
        EnableIf(plus[1], player->CanBuildCavalry(province) != 0);
        EnableIf(plus[2], player->CanBuildArtillery(province) != 0);
        const int points = order->GetTroopPoints();
        EnableIf(okButton, player->CanAffordArmy(Ordered(0), Ordered(1), Ordered(2)) && points != 0 &&
                               player->GetProvincialLimitAlreadyUsed(province) - points <= 0);
        int r = UpdateFacilityButton(event, province, kBarracks, CGXPlayer::kConfirmBarracks);
        if (r != 0)
            return r;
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
        r = mercenaryButton->Update(event);
        if (mercenaryButton->isDown()) {
            mercenaryButton->Up();
            if (mercs && !mercenaryButton->disabled) {
                mercs->RecruitArmy(player->GetCountryID(), province);
                player->SwitchState(STATE_NONE);
                return 3;
            }
        }
        if (r != 0)
            return r;
    }
    return CPurchaseWindow::Update(event);
}

void CPurchaseArmyWindow::HandleButtonPressed(int id)
{
    if (id != kButtonOk || !player || !order) {
        CPurchaseWindow::HandleButtonPressed(id);
        return;
    }
    if (okButton->disabled)
        return;
    PlaySoundSlot(kSoundBuild);
    const DynamicID id2 = CGXDynamicObject::GetUniqueDynamicID();
    player->BuildArmy(id2, order->GetLocation(), Ordered(0), Ordered(1), Ordered(2), NOID);
    DropOrder(order);
    order = nullptr;
    player->SwitchState(STATE_PROVINCE);
}

void CPurchaseArmyWindow::ShowUnitAvailable(int y)
{
    if (!order || !player)
        return;
    const int p = order->GetLocation();
    const int v[3] = {player->GetAvailableInfantry(p), player->GetAvailableCavalry(p), player->GetAvailableArtillery(p)};
    PrintRow(y, v, "%d");
}

void CPurchaseArmyWindow::ShowUnitCost(int y)
{
    if (!player)
        return;
    const int v[3] = {player->GetInfantryBuildCost(), player->GetCavalryBuildCost(), player->GetArtilleryBuildCost()};
    PrintRow(y, v, "%d$");
}

int CPurchaseArmyWindow::Draw(CGXDrawType type)
{
    CPurchaseWindow::Draw(type);
    PrintCentred(TextStrings.GetString("IWPCOST"), 124, true);
    const CPoint at = GetPosition();
    mercenaryButton->MoveTo(at.x + GetWidth() / 2 - mercenaryButton->GetWidth() / 2, at.y + 276);
    DrawOn(mercenaryButton, type);
    return 0;
}

char* CPurchaseArmyWindow::GetInstantRollover(int x, int y)
{
    static char buffer[2048];
    static const char* const kColumns[3] = {"PURCHASEINF", "PURCHASECAV", "PURCHASEART"};
    for (int c = 0; c < 3; ++c)
        if (Contains(columns[c], x, y)) {
            std::snprintf(buffer, sizeof buffer, "%s", TextStrings.GetString(kColumns[c]));
            return buffer;
        }
    if (!player)
        return nullptr;
    if (CGXMercenaries* mercs = Mercenaries(); mercs && Contains(mercenaryButton, x, y)) {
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
    if (order && Contains(facilityButton, x, y)) {
        const int province = order->GetLocation();
        CProvince* p = order->GetProvince();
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
    }
    return nullptr;
}

char* CPurchaseArmyWindow::GetDelayedRollover(int x, int y)
{
    return Contains(facilityButton, x, y) ? const_cast<char*>(TextStrings.GetString("PURCHASEBAR_D")) : nullptr;
}

// ------------------------------------------------------------------- navy

CPurchaseNavyWindow::CPurchaseNavyWindow(CGXPlayer* owner) : CPurchaseWindow(owner, "GFX/Interface/iw_purchasenavy.bmp")
{
    facilityButton = new CGXGenericButton(TextStrings.GetString("BUILDSHIPYARD"), InterfaceFont(kBold), 0);
}

CPurchaseNavyWindow::~CPurchaseNavyWindow() { DropOrder(order); }

CGXUnit* CPurchaseNavyWindow::Order() const { return order; }

void CPurchaseNavyWindow::InitState()
{
    CPurchaseWindow::InitState();
    order = NewOrder(order);
    if (player) {
        CProvince* p = order->GetProvince();
        player->SetHeader(TextStrings.GetString("HEAD_NAC"), p && p->GetName() ? p->GetName() : "");
    }
}

void CPurchaseNavyWindow::SetTroopTypes()
{
    columns[0]->SetBitmap("GFX/Interface/reorganisation/warships.bmp");
    columns[1]->SetBitmap("GFX/Interface/reorganisation/galleys.bmp");
    columns[2]->SetBitmap("GFX/Interface/reorganisation/transports.bmp");
}

void CPurchaseNavyWindow::Add(int, int column)
{
    if (!order || !player)
        return;
    const int province = order->GetLocation();
    switch (column) {
    case 0:
        if (player->CanBuildWarships(province))
            order->SetWarships(static_cast<float>(Up(order->GetWarships()) + 1));
        break;
    case 1:
        if (player->CanBuildGalleys(province))
            order->SetGalleys(static_cast<float>(Up(order->GetGalleys()) + 1));
        break;
    case 2:
        if (player->CanBuildTransports(province))
            order->SetTransports(static_cast<float>(Up(order->GetTransports()) + 1));
        break;
    default: break;
    }
}

void CPurchaseNavyWindow::Sub(int, int column)
{
    if (!order)
        return;
    switch (column) {
    case 0:
        if (Up(order->GetWarships()) > 0)
            order->SetWarships(static_cast<float>(Up(order->GetWarships()) - 1));
        break;
    case 1:
        if (Up(order->GetGalleys()) > 0)
            order->SetGalleys(static_cast<float>(Up(order->GetGalleys()) - 1));
        break;
    case 2:
        if (Up(order->GetTransports()) > 0)
            order->SetTransports(static_cast<float>(Up(order->GetTransports()) - 1));
        break;
    default: break;
    }
}

int CPurchaseNavyWindow::Update(CGXEvent* event)
{
    if (order && player) {
        const int province = order->GetLocation();
        EnableIf(plus[0], player->CanBuildWarships(province) != 0);
        EnableIf(plus[1], player->CanBuildGalleys(province) != 0);
        EnableIf(plus[2], player->CanBuildTransports(province) != 0);
        const int points = order->GetTroopPoints();
        EnableIf(okButton, player->CanAffordFleet(Ordered(0), Ordered(1), Ordered(2)) && points != 0 &&
                               player->GetProvincialLimitAlreadyUsed(province) - points <= 0);
        const int r = UpdateFacilityButton(event, province, kShipyard, CGXPlayer::kConfirmShipyard);
        if (r != 0)
            return r;
    }
    return CPurchaseWindow::Update(event);
}

void CPurchaseNavyWindow::HandleButtonPressed(int id)
{
    if (id != kButtonOk || !player || !order) {
        CPurchaseWindow::HandleButtonPressed(id);
        return;
    }
    if (okButton->disabled)
        return;
    PlaySoundSlot(kSoundBuild);
    const DynamicID id2 = CGXDynamicObject::GetUniqueDynamicID();
    player->BuildFleet(id2, order->GetLocation(), Ordered(0), Ordered(1), Ordered(2), NOID);
    DropOrder(order);
    order = nullptr;
    player->SwitchState(STATE_PROVINCE);
}

void CPurchaseNavyWindow::ShowUnitAvailable(int y)
{
    if (!order || !player)
        return;
    const int p = order->GetLocation();
    const int v[3] = {player->GetAvailableWarships(p), player->GetAvailableGalleys(p), player->GetAvailableTransports(p)};
    PrintRow(y, v, "%d");
}

void CPurchaseNavyWindow::ShowUnitCost(int y)
{
    if (!player)
        return;
    const int v[3] = {player->GetWarshipsBuildCost(), player->GetGalleysBuildCost(), player->GetTransportsBuildCost()};
    PrintRow(y, v, "%d$");
}

int CPurchaseNavyWindow::Draw(CGXDrawType type)
{
    CPurchaseWindow::Draw(type);
    PrintCentred(TextStrings.GetString("IWPCOSTNAV"), 124, true);
    return 0;
}

char* CPurchaseNavyWindow::GetInstantRollover(int x, int y)
{
    static char buffer[256];
    static const char* const kColumns[3] = {"PURCHASEW", "PURCHASEG", "PURCHASET"};
    for (int c = 0; c < 3; ++c)
        if (Contains(columns[c], x, y)) {
            std::snprintf(buffer, sizeof buffer, "%s", TextStrings.GetString(kColumns[c]));
            return buffer;
        }
    if (!player || !order || !Contains(facilityButton, x, y))
        return nullptr;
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
