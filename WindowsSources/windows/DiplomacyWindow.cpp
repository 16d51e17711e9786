#include "windows/DiplomacyWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "interface/Slider.h"
#include "map/GameMap.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Timer.h"
#include "sprites/GameMapBase.h"
#include "windows/AllianceMenu.h"
#include "windows/Player.h"
#include "world/Alliance.h"
#include "world/GameMap.h"
#include "world/Global.h"
#include "world/Province.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_drlw.bmp";
constexpr const char* kExtraPanel = "GFX/Interface/iw_draw.bmp";
constexpr const char* kPopup = "GFX/Interface/dip_confirmpopup.bmp";
constexpr const char* kRadio = "GFX/settings/btn_radio.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kSmall = "GFX/fonts/arial10.bmp";
constexpr int kEnter = 13;
constexpr int kEscape = 14;
constexpr int kGotoKey = 'g';
constexpr int kCodingTies = 5;
constexpr int kCodingRelations = 6;
constexpr int kInfoListWidth = 158;
constexpr int kInfoListHeight = 139;
constexpr int kButtonRow = 319;

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(CVideo::TrueToHigh(r, g, b)); }
uint16_t Gold() { return Colour(255, 192, 0); }
uint16_t White() { return Colour(255, 255, 255); }

CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->GetName() : "";
}

const char* Text(const char* key) { return TextStrings.GetString(key); }

const char* MonthName(int month) { return TextStrings.GetString(MonthKey(month)); }

CDate InMonths(int months)
{
    CDate d = Today();
    d.AddMonths(months);
    return d;
}

void Append(char* text, size_t size, const char* src)
{
    const size_t have = std::strlen(text);
    if (have + 1 < size && src)
        std::snprintf(text + have, size - have, "%s", src);
}

float RelationOf(CGXCountry* from, CGXCountryID to)
{
    return from && to >= 0 && to < CGXCountry::kSlots ? from->m_pDiplomacy->GetRelation(to).GetValue() : 0.0f;
}

CGXAlliance* MilitaryAllianceOf(const CGXCountry* c)
{
    if (!c)
        return nullptr;
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(c->m_pDiplomacy->GetMilitaryAllianceID()));
}

CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : -1;
}

std::string Sentence(const CGXAlliance* a, CGXCountryID except)
{
    std::string out;
    if (a)
        CNiceMsgBoxBase::AddCountryList(out, &a->participants, except, -1);
    return out;
}

std::unique_ptr<CSprite> SmallShield(CGXCountryID id)
{
    const char* file = CGXCountry::GetSmallShieldName(id);
    if (!file || !*file)
        return nullptr;
    auto s = std::make_unique<CSprite>(file);
    if (!s->GetImage())
        return nullptr;
    s->SetTotalFrames(4);
    s->SetFrame(0);
    s->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
    return s;
}

}  // namespace

// ---------------------------------------------------------------- relation rows

CGXIWRelationEntry::CGXIWRelationEntry(const char* n, int r, bool m) : relation(r), major(m ? 1 : 0)
{
    font = InterfaceFont(kPlain);
    std::snprintf(name, sizeof name, "%s", n ? n : "");
}

int CGXIWRelationEntry::GetHeight() { return font ? font->GetCellHeight() : 0; }

uint32_t CGXIWRelationEntry::BandColour(int r)
{
    if (r > 174)
        return 0x006000;
    if (r > 124)
        return 0x00A400;
    if (r > 74)
        return 0x80FF00;
    if (r > -74)
        return 0xE0E000;
    if (r > -124)
        return 0xE08000;
    if (r > -174)
        return 0xA04000;
    return 0x800000;
}

int CGXIWRelationEntry::Draw(CGXDrawType)
{
    CImage* into = destination ? destination : CVideo::pBackBuffer;
    if (!font || !into)
        return 0;
    char value[32];
    std::snprintf(value, sizeof value, relation > 0 ? "+%d" : "%d", relation);
    const uint32_t band = BandColour(relation);
    font->PrintDropRight(value, x + 52, y, into, Colour((band >> 16) & 255, (band >> 8) & 255, band & 255));
    font->PrintDrop(name, x + 78, y, into, major ? Colour(255, 189, 0) : White());
    return 0;
}

// ---------------------------------------------------------------- the window

CDiplomacyWindow::CDiplomacyWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    relationSort = new CGXGenericButton(Text("BTNREL"), plain, 0);
    nameSort = new CGXGenericButton(Text("BTNNAT"), plain, 0);
    viewSelector = new CNewRadioButton;
    viewSelector->AddEntry(kRadio, kViewAlliances);
    viewSelector->AddEntry(kRadio, kViewRelations);
    viewSelector->SetSelected(kViewAlliances);
    okButton = new CGXOKButton(Text("OK"), bold, 0);
    okButton->shortcut = kEnter;
    backButton = new CGXGenericButton(Text("BACKTOMAIN"), bold, 0);
    backButton->shortcut = kEscape;
    cancelButton = new CGXCancelButton(Text("CANCEL"), bold, 0);
    cancelButton->shortcut = kEscape;
    gotoButton = new CGXGenericButton(Text("DWGOTO"), bold, 0);
    gotoButton->shortcut = kGotoKey;
    popup = new CSprite();
    if (player && player->buttonDB)
        for (int id : {31, 29, 30, 32, 33, 37, 34, 35, 36, 39})
            if (CGXInterfaceBaseBtn* b = player->buttonDB->buttons[id])
                b->handler = this;
}

CDiplomacyWindow::~CDiplomacyWindow()
{
    delete actionList;
    delete infoList;
    delete viewSelector;
    delete relationSort;
    delete nameSort;
    delete okButton;
    delete cancelButton;
    delete backButton;
    delete gotoButton;
    delete popup;
}

int CDiplomacyWindow::view() const { return viewSelector ? viewSelector->selected : kViewAlliances; }

void CDiplomacyWindow::SetColourCoding()
{
    CGXCountry* whose = target ? target : static_cast<CGXCountry*>(player);
    if (whose)
        CGameMap::SetColorCoding(whose->GetCountryID(), view() == kViewRelations ? kCodingRelations : kCodingTies);
}

void CDiplomacyWindow::InitState()
{
    if (!player)
        return;
    player->SetHeader(Text("HEAD_DIP"), player->GetName());
    sortFlag = 1;
    const CPoint at = GetPosition();
    int n = 0;
    for (CDrawable* d : *viewSelector->buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        b->groupX = at.x + 26;
        b->groupY = at.y + (n++ == 0 ? 20 : 38);
        b->MoveTo(b->groupX, b->groupY);
    }
    pending = 0;
    target = nullptr;
    player->PushCurrentMapMode();
    CGameMap::_pActiveCountry = player;
    player->RefreshFogOfWar();
    nameSort->MoveTo(at.x + 78 + nameSort->GetWidth() / 2, at.y + 115);
    relationSort->MoveTo(at.x + 24, at.y + 115);
    ChangeMode(DIPMODE_NORMAL);
    delete actionList;
    actionList = nullptr;
    player->HideExtra();
    CProvince* selected = CGXPlayer::ProvinceAt(CGameMapProvince::nSelected);
    CGXCountry* owner = selected ? selected->owner : nullptr;
    if (owner && owner != player) {
        CProvince* capital = CGXPlayer::ProvinceAt(owner->m_nCapital);
        if (capital && capital->discoveredBy[player->GetCountryID()])
            InitDRW(owner);
    }
    SetColourCoding();
    RefreshInfoBox();
}

void CDiplomacyWindow::EndState()
{
    if (player)
        player->HideExtra();
    delete actionList;
    actionList = nullptr;
    if (player)
        player->PopCurrentMapMode();
}

void CDiplomacyWindow::SelectCountry(CGXCountry* country)
{
    if (!player)
        return;
    if (country && country != player) {
        CProvince* capital = CGXPlayer::ProvinceAt(country->m_nCapital);
        if (capital && capital->discoveredBy[player->GetCountryID()] && mode == DIPMODE_NORMAL)
            InitDRW(country);
    } else if (country == player) {
        player->HideExtra();
        delete actionList;
        actionList = nullptr;
        target = nullptr;
        pending = 0;
        CGameMap::_pActiveCountry = player;
    }
    SetColourCoding();
    RefreshInfoBox();
}

int CDiplomacyWindow::CheckForCountrySelection(CGXEvent* event)
{
    if (!event || !player || static_cast<int>(event->GetType()) != _CGXEVT_MOUSELBUP_)
        return 0;
    auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
    const CPoint point(d->x, d->y);
    if (player->IsOverSideBar(point))
        return 0;
    const int id = CGameMap::GetId(CGameMapBase::ScreenToWorld(point));
    CProvince* p = CGXPlayer::ProvinceAt(id);
    if (!p || !p->owner)
        return 0;
    SelectCountry(p->owner);
    return 3;
}

void CDiplomacyWindow::InitDRW(CGXCountry* country)
{
    if (!player || !country)
        return;
    CGameMap::_pActiveCountry = country;
    player->HideExtra();
    delete actionList;
    actionList = nullptr;
    if (player->extraPicture)
        player->extraPicture->SetBitmap(kExtraPanel);
    target = country;
    ReInitDRW(country);
}

// ---------------------------------------------------------------- the information list

std::vector<CGXCountryID> CDiplomacyWindow::RelationOrder(CGXCountry* active, bool byName, bool up)
{
    std::vector<CGXCountryID> ids;
    if (!active)
        return ids;
    const CGXCountryID self = active->GetCountryID();
    for (CGXCountryID k = 0; k < CGXCountry::kSlots; ++k) {
        CGXCountry* c = At(k);
        if (!c || k == self || c->m_nCityIncome <= 0)
            continue;
        CProvince* capital = CGXPlayer::ProvinceAt(c->m_nCapital);
        if (!capital || self < 0 || self >= CProvince::kCountries || !capital->discoveredBy[self])
            continue;
        ids.push_back(k);
    }
    // A total order: majors first, then the shown (whole) relation or the
    // name in the chosen direction, then the other key, then the slot. The
    // keys are read once per country: a name is looked up in the country
    // table, too slow to repeat at every comparison.
    struct Key {
        CGXCountryID id;
        bool major;
        int shown;
        const char* name;
    };
    std::vector<Key> keys;
    keys.reserve(ids.size());
    for (CGXCountryID k : ids)
        keys.push_back({k, At(k)->m_bMajor != 0, static_cast<int>(RelationOf(active, k)), NameOf(k)});
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.major != b.major)
            return a.major;
        const int byNames = strcasecmp(a.name, b.name);
        if (byName) {
            if (byNames != 0)
                return up ? byNames > 0 : byNames < 0;
        } else if (a.shown != b.shown) {
            return up ? a.shown > b.shown : a.shown < b.shown;
        }
        if (a.shown != b.shown)
            return a.shown > b.shown;
        if (byNames != 0)
            return byNames < 0;
        return a.id < b.id;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        ids[i] = keys[i].id;
    return ids;
}

void CDiplomacyWindow::RefreshInfoBox()
{
    delete infoList;
    infoList = nullptr;
    CGXCountry* active = CGameMap::_pActiveCountry ? CGameMap::_pActiveCountry : static_cast<CGXCountry*>(player);
    if (view() == kViewAlliances) {
        auto* menu = new CAllianceMenu(kInfoListWidth, kInfoListHeight, LISTBOX_MENU, 0);
        menu->owner = player;
        menu->font = InterfaceFont(kPlain);
        menu->textColour = White();
        menu->AddAlliances(active);
        menu->AddCBs(active);
        menu->AddTradeRefusals(active);
        infoList = menu;
    } else {
        infoList = new CNewListBox(kInfoListWidth, kInfoListHeight, LISTBOX_MENU, 0);
        infoList->font = InterfaceFont(kPlain);
        for (CGXCountryID k : RelationOrder(active, lastSortByName != 0, sortFlag != 0)) {
            CGXCountry* c = At(k);
            infoList->Append(new CGXIWRelationEntry(c->GetName(), static_cast<int>(RelationOf(active, k)),
                                                    c->m_bMajor != 0));
        }
        infoList->ResetPos();
    }
    const CPoint at = GetPosition();
    infoList->MoveTo(at.x + 24, at.y + 135);
}

// ---------------------------------------------------------------- input

void CDiplomacyWindow::HandleButtonPressed(int id)
{
    if (!player)
        return;
    GXDipAction chosen;
    switch (id) {
    case BUTTON_DECLARE_WAR_TEMP_CB:
    case BUTTON_DECLARE_WAR_CB:
    case BUTTON_DECLARE_WAR_ON_AGAINST:
    case BUTTON_DECLARE_WAR:
        chosen = DIP_WAR;
        break;
    case BUTTON_OFFER_PEACE:
        chosen = DIP_PEACE;
        break;
    case 34:
        chosen = DIP_BAN;
        break;
    case 35:
        chosen = DIP_OFFER_DYNASTIC;
        break;
    case 36:
        chosen = DIP_OFFER_VASSAL;
        break;
    case 37:
        chosen = DIP_OFFER_MILITARY;
        break;
    case BUTTON_CANCEL_VASSALIZATION:
        chosen = DIP_RELEASE_VASSAL;
        break;
    default:
        CInformationWindow::HandleButtonPressed(id);
        return;
    }
    if (player->currentState != STATE_DIPLOMACY) {
        if (gpMap)
            gpMap->Select(player->actionProvince);
        CProvince* p = CGXPlayer::ProvinceAt(player->actionProvince);
        player->targetCountry = p && p->owner ? p->owner : player;
        if (p && p->owner)
            player->SwitchState(STATE_DIPLOMACY);
    }
    target = player->targetCountry != player ? player->targetCountry : nullptr;
    action = chosen;
    pending = 1;
}

int CDiplomacyWindow::ModeDefault(CGXEvent* event)
{
    if (actionList) {
        const int r = actionList->Update(event);
        // The picked action runs once the list is done with the event: it
        // may delete the list.
        GXDipAction picked{};
        if (CGXCountry* t = actionList->target; actionList->TakePicked(&picked)) {
            DoDiplomaticAction(t, picked);
            return r ? r : 3;
        }
        if (r)
            return r;
    }
    if (infoList)
        if (int r = infoList->Update(event))
            return r;
    gotoButton->Enable();
    if (!target || !actionList) {
        gotoButton->disabled = 1;
        gotoButton->SetDisableFrame();
    }
    const int r = gotoButton->Update(event);
    if (gotoButton->isDown()) {
        gotoButton->Up();
        if (target) {
            const CPoint centre = CGameMap::GetCenterPoint(target->m_nCapital);
            CGameMapBase::SetFocus(centre.x, centre.y);
            CGameMapBase::InvalidateMap();
        }
    }
    return r;
}

int CDiplomacyWindow::Update(CGXEvent* event)
{
    if (!event || !player)
        return CInformationWindow::Update(event);
    if (pending) {
        pending = 0;
        if (target)
            DoDiplomaticAction(target, action);
        return 0;
    }
    const int type = static_cast<int>(event->GetType());
    if (type == _CGXEVT_REFRESHWINDOWS_) {
        if (target)
            ReInitDRW(target);
        // A tie made or broken after the window was drawn (a leave the war
        // asked for, or news from another machine) shows at once.
        if (view() == kViewAlliances)
            RefreshInfoBox();
    }

    bool taken = false;
    const int before = viewSelector->selected;
    int r = viewSelector->Update(event);
    if (viewSelector->selected != before || r != 0) {
        if (viewSelector->selected != before) {
            if (target)
                InitDRW(target);
            SetColourCoding();
            RefreshInfoBox();
        }
        taken = true;
    }
    if (!taken && view() == kViewRelations) {
        r = relationSort->Update(event);
        bool byName = false;
        bool clicked = relationSort->fired != 0;
        if (r == 0) {
            r = nameSort->Update(event);
            byName = nameSort->fired != 0;
            clicked = clicked || byName;
        }
        if (clicked) {
            relationSort->Up();
            nameSort->Up();
            sortFlag = sortFlag ? 0 : 1;
            lastSortByName = byName ? 1 : 0;
            RefreshInfoBox();
            lastSortByName = 0;
        }
        taken = r != 0;
    }
    if (!taken) {
        r = backButton->Update(event);
        if (backButton->fired) {
            backButton->Up();
            if (mode == DIPMODE_NORMAL)
                player->SwitchState(STATE_NONE);
            else
                ChangeMode(DIPMODE_NORMAL);
            return 3;
        }
        if (r != 0)
            return r;
    }
    // A press of the view selector or a sort button still goes on to the
    // mode's handling below, which sets the goto button for the new lists.
    const int takenAnswer = taken ? r : 0;
    if (mode == DIPMODE_NORMAL) {
        if (int a = ModeDefault(event))
            return a;
        if (int a = CheckForCountrySelection(event))
            return a;
    } else {
        okButton->Enable();
        if ((action == DIP_OFFER_MILITARY || action == DIP_JOIN) && player->m_pDiplomacy->DoWeHaveAMilitaryAlliance()) {
            okButton->disabled = 1;
            okButton->SetDisableFrame();
        }
        r = okButton->Update(event);
        if (okButton->fired) {
            okButton->Up();
            if (target)
                DoDiplomaticAction(target, action);
            return 3;
        }
        if (r == 0) {
            r = cancelButton->Update(event);
            if (cancelButton->fired) {
                cancelButton->Up();
                if (player->menuOpenAtSwitch)
                    player->SwitchState(STATE_NONE);
                else
                    ChangeMode(DIPMODE_NORMAL);
                return 3;
            }
        }
        if (r != 0)
            return r;
    }
    if (taken)
        return takenAnswer;
    return CInformationWindow::Update(event);
}

bool CDiplomacyWindow::FindAlliance(GXDipAction a)
{
    alliance = DynamicID();
    const CGXCountryID me = player->GetCountryID();
    const CGXCountryID them = target ? target->GetCountryID() : -1;
    bool found = false;
    for (CGXObj* o : gGlobal.m_AllianceList) {
        auto* al = dynamic_cast<CGXAlliance*>(o);
        if (!al || al->type != CGXAlliance::kMilitary)
            continue;
        const CGXCountryID leader = LeaderOf(al);
        if ((a == DIP_INVITE || a == DIP_BAN) && leader == me) {
            alliance = al->CGXDynamicObject::GetID();
            return true;
        }
        if (a == DIP_JOIN && leader == them) {
            alliance = al->CGXDynamicObject::GetID();  // the last one in list order
            found = true;
        }
        if (a == DIP_LEAVE_MILITARY && al->IsParticipant(me)) {
            alliance = al->CGXDynamicObject::GetID();
            return true;
        }
    }
    return found;
}

void CDiplomacyWindow::DoDiplomaticAction(CGXCountry* t, GXDipAction a)
{
    if (!player || !t)
        return;
    player->targetCountry = t;
    action = a;
    target = t;
    CGameMapProvince::nSelected = t->m_nCapital;
    const bool confirming = mode == DIPMODE_CONFIRM;
    const int next = confirming ? DoDiplomaticActionFromConfirm(t, a) : DoDiplomaticActionFromNormal(t, a);
    if (player->menuOpenAtSwitch && a == DIP_WAR && confirming)
        player->SwitchState(STATE_NONE);
    if (next != 0)
        player->SwitchState(next);
}

int CDiplomacyWindow::DoDiplomaticActionFromNormal(CGXCountry* t, GXDipAction a)
{
    const CGXCountryID k = t->GetCountryID();
    switch (a) {
    case DIP_OFFER_DYNASTIC:
        player->OfferAlliance(CGXAlliance::kDynastic, k);
        return STATE_DIPLOMACY;
    case DIP_BREAK_DYNASTIC:
        player->BreakDynastic(k);
        return STATE_DIPLOMACY;
    case DIP_OFFER_VASSAL:
        player->OfferAlliance(CGXAlliance::kVassal, k);
        return STATE_DIPLOMACY;
    case DIP_RELEASE_VASSAL:
    case DIP_CANCEL_VASSAL:
        player->CancelVassalization(k);
        return STATE_DIPLOMACY;
    case DIP_ANNEX:
        player->OfferAnnexation(k);
        target = nullptr;
        CGameMapProvince::nSelected = player->m_nCapital;
        return STATE_DIPLOMACY;
    case DIP_WAR:
    case DIP_OFFER_MILITARY:
    case DIP_EXCHANGE:
    case DIP_REFUSE_TRADE:
        ChangeMode(DIPMODE_CONFIRM);
        return 0;
    case DIP_INVITE:
    case DIP_JOIN:
    case DIP_BAN:
    case DIP_LEAVE_MILITARY:
        if (FindAlliance(a))
            ChangeMode(DIPMODE_CONFIRM);
        return 0;
    case DIP_PEACE:
        return STATE_PEACE_OFFER;
    case DIP_STATUS:
        player->AskForStatus(k);
        return STATE_DIPLOMACY;
    case DIP_ALLOW_TRADE:
        player->AllowTrade(k);
        return STATE_DIPLOMACY;
    case DIP_LOAN:
        return STATE_LOANS;
    case DIP_STATE_GIFT:
    case DIP_PERSONAL_GIFT:
    case DIP_INTRODUCTION:
        player->TryToModifyRelation(a, k);
        return STATE_DIPLOMACY;
    case DIP_WARNING:
        player->Warning(k);
        return STATE_DIPLOMACY;
    case DIP_INSULT:
        player->Insult(k);
        return STATE_DIPLOMACY;
    case DIP_CLAIM:
        player->ClaimThrone(k);
        return STATE_DIPLOMACY;
    case DIP_GUARANTEE:
        player->Guarantee(k);
        return STATE_DIPLOMACY;
    case DIP_ASK_ACCESS:
        player->AskForMilitaryAccess(k);
        return STATE_DIPLOMACY;
    case DIP_REVOKE_ACCESS:
        player->RevokeMilitaryAccess(k);
        return STATE_DIPLOMACY;
    case DIP_CANCEL_ACCESS:
        player->CancelMilitaryAccess(k);
        return STATE_DIPLOMACY;
    case DIP_CANCEL_TRADE:
        player->CancelTradeAgreement(k);
        return STATE_DIPLOMACY;
    case DIP_OFFER_TRADE:
        player->OfferTradeAgreement(k);
        return STATE_DIPLOMACY;
    default:
        return STATE_DIPLOMACY;
    }
}

int CDiplomacyWindow::DoDiplomaticActionFromConfirm(CGXCountry* t, GXDipAction a)
{
    const CGXCountryID k = t->GetCountryID();
    switch (a) {
    case DIP_WAR:
        player->DeclareWar(k);
        break;
    case DIP_INVITE:
        if (player->CanInviteToAlliance(alliance, k))
            player->InviteToJoinAlliance(alliance, k);
        else
            new CMessageBox(Text("DWCANTINVITE"), 666);
        break;
    case DIP_OFFER_MILITARY:
        player->OfferAlliance(CGXAlliance::kMilitary, k);
        break;
    case DIP_JOIN:
        if (player->CanJoinAlliance(alliance))
            player->AskToJoinAlliance(alliance);
        else
            new CMessageBox(Text("DWCANTJOIN"), 666);
        break;
    case DIP_BAN:
        player->BanFromAlliance(alliance, k);
        break;
    case DIP_LEAVE_MILITARY:
        player->LeaveAlliance(alliance, true);
        break;
    case DIP_EXCHANGE:
        player->AskExchangeDiscoveries(k);
        break;
    case DIP_REFUSE_TRADE:
        player->RefuseTrade(k);
        break;
    default:
        break;
    }
    return STATE_DIPLOMACY;
}

void CDiplomacyWindow::ChangeMode(GXDipMode m)
{
    if (m != DIPMODE_CONFIRM && mode != DIPMODE_CONFIRM && player) {
        player->HideExtra();
        delete actionList;
        actionList = nullptr;
    }
    mode = m;
    if (m != DIPMODE_CONFIRM)
        return;
    okButton->Enable();
    popup->SetBitmap(kPopup);
    popup->Individualize();
    const CPoint at = GetPosition();
    popup->MoveTo(at.x + GetWidth() - popup->GetWidth() / 2, at.y + GetHeight() / 2 - popup->GetHeight() / 2);
    ShowConfirmText();
}

bool CDiplomacyWindow::IsOverPopup(CPoint point) const
{
    return mode == DIPMODE_CONFIRM && popup && popup->GetImage() && popup->Within(point.x, point.y);
}

// ---------------------------------------------------------------- drawing

void CDiplomacyWindow::ShowCountryHeader(CGXCountryID country, CPoint at, CImage* image, const char* above,
                                         const char* below)
{
    if (!image)
        return;
    if (CFont* large = InterfaceFont(kLarge))
        large->PrintDropCenter(NameOf(country), at.x, at.y + 14, image, White());
    CFont* plain = InterfaceFont(kPlain);
    if (plain && above)
        plain->PrintDropCenter(above, at.x, at.y, image, Colour(255, 189, 0));
    if (plain && below)
        plain->PrintDropCenter(below, at.x, at.y + 38, image, Colour(255, 189, 0));
    if (auto shield = SmallShield(country)) {
        for (int dx : {-90, 62}) {
            shield->SetDestinationImage(image);
            shield->MoveTo(at.x + dx, at.y);
            shield->Draw(kDrawPassMap);
        }
    }
}

const char* CDiplomacyWindow::StandingKey(float badBoy, int limit)
{
    static const char* const kKeys[10] = {"BADBOY0", "BADBOY1", "BADBOY2", "BADBOY3", "BADBOY4",
                                          "BADBOY5", "BADBOY6", "BADBOY7", "BADBOY8", "BADBOY9"};
    static constexpr float kSteps[9] = {0.01f, 0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f};
    const float share = limit > 0 ? badBoy / static_cast<float>(limit) : 0.0f;
    int i = 0;
    while (i < 9 && share >= kSteps[i])
        ++i;
    return kKeys[i];
}

int CDiplomacyWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    if (!back || !player)
        return 0;
    const CPoint at = GetPosition();
    CFont* plain = InterfaceFont(kPlain);
    if (plain) {
        plain->PrintDrop(Text("DW_VIEW_ALL"), at.x + 44, at.y + 22, back, Gold());
        plain->PrintDrop(Text("DW_VIEW_REL"), at.x + 44, at.y + 40, back, Gold());
    }
    viewSelector->SetDestinationImage(back);
    viewSelector->Draw(type);
    if (actionList) {
        actionList->SetDestinationImage(back);
        actionList->Draw(type);
    }
    if (infoList) {
        infoList->SetDestinationImage(back);
        infoList->MoveTo(at.x + 24, at.y + 135);
        for (CNewListBoxEntry* row : *infoList)
            row->destination = back;
        infoList->Draw(type);
    }
    if (view() == kViewAlliances) {
        if (!target) {
            if (CFont* small = InterfaceFont(kSmall))
                small->PrintDropCenter(Text(StandingKey(player->m_fBadBoy, player->GetBadBoyLimit())), at.x + 112,
                                       at.y + 116, back, White());
        } else if (plain) {
            const int r = static_cast<int>(RelationOf(player, target->GetCountryID()));
            char text[kRolloverSize];
            FormatLocalised(text, sizeof text, "DW_OURREL", {static_cast<int>(r >= 0 ? '+' : '-'), r >= 0 ? r : -r});
            plain->PrintDropCenter(text, at.x + 112, at.y + 116, back, Gold());
        }
        if (plain && infoList && infoList->IsEmpty())
            plain->PrintDropCenter(Text("NOALLIANCES"), at.x + 112, at.y + 135, back, White());
    } else {
        for (CGXGenericButton* b : {relationSort, nameSort}) {
            b->SetDestinationImage(back);
            b->Draw(type);
        }
    }
    CGXCountry* active = CGameMap::_pActiveCountry ? CGameMap::_pActiveCountry : static_cast<CGXCountry*>(player);
    ShowCountryHeader(active->GetCountryID(), CPoint(at.x + 112, at.y + 73), back,
                      Text(view() == kViewAlliances ? "DIP_CURR_ALL" : "DIP_CURR_REL"), nullptr);
    if (target) {
        gotoButton->MoveTo(at.x + 158 - gotoButton->GetWidth() / 2, at.y + kButtonRow);
        gotoButton->SetDestinationImage(back);
        gotoButton->Draw(type);
    } else {
        gotoButton->MoveTo(-1000, -1000);
    }
    if (mode == DIPMODE_CONFIRM)
        backButton->MoveTo(-100, -100);
    else
        backButton->MoveTo(at.x + (target ? 66 : 112) - backButton->GetWidth() / 2, at.y + kButtonRow);
    backButton->SetDestinationImage(back);
    backButton->Draw(type);
    if (mode == DIPMODE_NORMAL) {
        if (plain) {
            plain->PrintDropCenter(Text("DWCLICK1"), at.x + 112, at.y + 292, back, Gold());
            plain->PrintDropCenter(Text("DWCLICK2"), at.x + 112, at.y + 306, back, Gold());
        }
        okButton->MoveTo(at.x + 158 - okButton->GetWidth() / 2, at.y + kButtonRow);
        cancelButton->MoveTo(-1000, -1000);
    } else {
        popup->SetDestinationImage(back);
        popup->Draw(type);
        const CPoint p = popup->GetPosition();
        cancelButton->MoveTo(p.x + 25, p.y + 211);
        okButton->MoveTo(p.x + 240, p.y + 211);
        for (CGXGenericButton* b : {static_cast<CGXGenericButton*>(cancelButton), static_cast<CGXGenericButton*>(okButton)}) {
            b->SetDestinationImage(back);
            b->Draw(type);
        }
    }
    return 0;
}
