// The local player's share of the screen, one layer per draw type: the
// marks under selected units (3), the armies carried on the map, the drag
// box and the shown window (0), the side bar with its titles and score (2),
// the report and the pause display (4), and on top the right-click menu,
// the status bar along the top and the help box that follows the mouse (5).
#include "windows/Player.h"
#include "windows/PopupDialog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/ConfirmDialog.h"
#include "interface/InformationWindow.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/RightClickMenu.h"
#include "interface/Window.h"
#include "interface/ButtonDB.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "world/Province.h"

namespace {

constexpr unsigned short kWhite = 0xFFFF;
constexpr unsigned short kBlack = 0x0000;
constexpr int kFlagUnits = 0x1;
constexpr int kGameTypeDeathmatch = 2;
constexpr int kGameTypeMission = 3;
constexpr int kSideBarCentre = 112;
constexpr int kHelpMaxWidth = 220;
constexpr int kHelpMaxHeight = 590;
constexpr int kHelpRest = 51;  // animation ticks the mouse must rest

CFont* Font(const char* file) { return InterfaceFont(file); }

// A picture of the player's drawn into the back buffer as it is now (a new
// display mode makes a new one).
void DrawInto(CSprite* s, int x, int y, CGXDrawType type = 0)
{
    if (!s)
        return;
    s->SetDestinationImage(CVideo::pBackBuffer);
    s->MoveTo(x, y);
    s->Draw(type);
}

bool ClockStopped(const CGXPlayer& player)
{
    return (gpTimer && !gpTimer->IsRunning()) || player.timeStopped != 0;
}

}  // namespace

int CGXPlayer::Draw(CGXDrawType type)
{
    switch (type) {
    case 3:
        return DrawSelectionMarks(type);
    case 0:
        return DrawMapObjects(type);
    case 2:
        return DrawSideBar(type);
    case 4:
        return DrawReport(type);
    case 5:
        return DrawTopLayer(type);
    default:
        return 0;
    }
}

int CGXPlayer::DrawSelectionMarks(CGXDrawType type)
{
    if (!selection || selection->GetSize() == 0)
        return 0;
    for (CGXUnit* u : *selection) {
        if (!u || !u->sprite)
            continue;
        CProvince* p = u->GetProvince();
        CSpriteWorld* mark = nullptr;
        CPoint at = u->sprite->GetPosition();
        if (!u->isNaval()) {
            mark = armyMark;
        } else if (p && p->IsLand()) {
            mark = portMark;
            at = CPoint(p->portX, p->portY);
        } else {
            mark = navyMark;
        }
        if (!mark)
            continue;
        mark->MoveTo(at.x, at.y);
        mark->Draw(type);
    }
    return 0;
}

int CGXPlayer::DrawMapObjects(CGXDrawType type)
{
    if (CGameMapBase::MapMode.flags & kFlagUnits) {
        CGXUnitList carried;
        for (CGXUnit* u : m_units)
            if (u && !u->isNaval() && u->GetCarryingFleet() &&
                (!u->GetPath().IsEmpty() || (currentState == STATE_ARMY && u->IsSelected())))
                carried.Append(u);
        if (!carried.IsEmpty())
            carried.Draw(type, false);
        carried.RemoveAll();
        if (CInput::LeftButtonHold() && IsTrulyDragBoxing())
            if (CImage* back = CVideo::pBackBuffer) {
                const CPoint mouse = CInput::MousePosition();
                const CPoint a(dragStartX, dragStartY), b(mouse.x, dragStartY), c(mouse.x, mouse.y),
                    d(dragStartX, mouse.y);
                const unsigned short saved = back->lineColor;
                back->lineColor = kWhite;
                back->DrawLine16(a, b);
                back->DrawLine16(b, c);
                back->DrawLine16(c, d);
                back->DrawLine16(d, a);
                back->lineColor = saved;
            }
    }
    if (extraPicture) {
        extraPicture->SetDestinationImage(CVideo::pBackBuffer);
        extraPicture->Draw(type);
    }
    if (CInformationWindow* shown = GetWindow(currentState)) {
        shown->SetDestinationImage(CVideo::pBackBuffer);
        shown->Draw(0);
    }
    // The chat line and the received chat lines are drawn by the interface
    // with the floating windows.
    if (confirmDialog)
        confirmDialog->Draw(type);
    return 0;
}

int CGXPlayer::DrawSideBar(CGXDrawType)
{
    CImage* back = CVideo::pBackBuffer;
    if (!back)
        return 0;
    DrawInto(sidebarMask, 80, 0);
    CFont* bold = Font("GFX/fonts/garamond14bold.bmp");
    bold->PrintCenter(header, kSideBarCentre, 70, back, kBlack);
    bold->PrintCenter(subHeader, kSideBarCentre, 84, back, kBlack);

    char score[32];
    if (CGXGame::_nGameType == kGameTypeDeathmatch)
        std::snprintf(score, sizeof score, "%d", m_ownedProvinces.GetSize());
    else if (CGXGame::_nGameType == kGameTypeMission)
        std::snprintf(score, sizeof score, "%d\\%c", static_cast<int>(m_fMissionPercentage), '%');
    else
        std::snprintf(score, sizeof score, "%d", static_cast<int>(m_fVP));
    Font("GFX/fonts/garamond14.bmp")->PrintDropCenter(score, kSideBarCentre, 52, back, kWhite);

    if (statusBarFrame && gpInterface) {
        gpInterface->RemoveWindow(statusBarFrame);
        if (!_isShown) {
            gpInterface->AddWindow(statusBarFrame);
            statusBarFrame->x = StatusBarOffset(CVideo::GetBackBufferWidth()) + 232;
            statusBarFrame->y = 4;
        }
    }
    DrawInto(sidebarBanner, 0, 103);
    // The pop-ups place themselves from the list's anchor.
    popupAnchor = CPoint(CVideo::GetBackBufferWidth() - 40, 12);
    {
        const CPopupDialog::PlayerPass pass;
        popups.Draw(0);
    }

    const char* notice = nullptr;
    if (autosaveNotice)
        notice = "AUTOSAVE";
    else if (quickLoadNotice)
        notice = "QUICKLOAD";
    else if (quickSaveNotice)
        notice = "QUICKSAVE";
    else if (gpGame && gpGame->m_bSaveRequested)
        notice = "NORMALSAVE";
    if (notice) {
        const int w = CVideo::GetBackBufferWidth();
        Font("GFX/fonts/garamond14bold.bmp")
            ->PrintDropCenter(TextStrings.GetString(notice), 224 + (w - 224) / 2, ClockStopped(*this) ? 56 : 40, back,
                              kWhite);
    }
    autosaveNotice = quickLoadNotice = quickSaveNotice = 0;
    return 0;
}

int CGXPlayer::DrawReport(CGXDrawType)
{
    CGXEndOfYearReport::Draw(0);
    pauseHandler.Draw(4);
    return 0;
}

int CGXPlayer::DrawTopLayer(CGXDrawType type)
{
    if (rightClickMenu)
        rightClickMenu->Draw(type);
    if (!_isShown)
        DrawStatusBar();
    DrawHelpBox();
    return 0;
}

std::string CGXPlayer::StabilityText(float stability)
{
    int shown = static_cast<int>(stability);
    shown = std::clamp(shown, -3, 3);
    // The sign follows the value before truncation: 0.5 shows "+0".
    std::string text(stability > 0.0f ? "+" : "");
    text += std::to_string(shown);
    return text;
}

void CGXPlayer::DrawStatusBar()
{
    CImage* back = CVideo::pBackBuffer;
    if (!back)
        return;
    const int x0 = StatusBarOffset(CVideo::GetBackBufferWidth());
    auto place = [&](CSprite* s, int x, int y) { DrawInto(s, x0 + x, y); };
    place(merchantIcon, 242, 5);
    place(colonistIcon, 284, 5);
    place(diplomatIcon, 344, 7);
    place(missionaryIcon, 406, 7);
    place(soldierIcon, 644, 6);
    place(treasuryIcon, 712, 5);
    if (buttonDB)
        if (CGXInterfaceBaseBtn* pause = buttonDB->buttons[BUTTON_PAUSE]) {
            pause->MoveTo(x0 + 768, 8);
        }

    CFont* big = Font("GFX/fonts/garamond20bold.bmp");
    CFont* small = Font("GFX/fonts/garamond14bold.bmp");
    StatusBarValues values;
    values.merchants = m_fMerchants;
    values.colonists = m_fColonists;
    values.diplomats = m_fDiplomats;
    values.missionaries = m_fMissionaries;
    values.manpower = m_fManpower;
    values.treasury = m_fTreasury;
    values.stability = static_cast<float>(GetStability());
    char date[64];
    ConvertToLocaleTime(date, sizeof date, CGXGame::GetCurrentDate());
    values.date = date;
    const unsigned short grey = CVideo::TrueToHigh(128, 128, 128);
    for (const StatusBarText& t : StatusBarTexts(x0, values, *big, *small))
        (t.small ? small : big)
            ->PrintDrop(t.text.c_str(), t.x, t.y, back, t.date && ClockStopped(*this) ? grey : kWhite);

    if (AmIAtWar())
        DrawInto(warFlag, x0 + 604, 8);
    DrawInto(smallFlag, x0 + 604, 8);
}

std::vector<CGXPlayer::StatusBarText> CGXPlayer::StatusBarTexts(int x0, const StatusBarValues& values,
                                                                 const CFont& big, const CFont& small)
{
    std::vector<StatusBarText> texts;
    // Written every frame: the digits without snprintf's format parsing.
    auto number = [&](float value, int x) {
        char digits[16];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<int>(value)).ptr;
        texts.push_back({std::string(digits, end), x0 + x, 6});
        return x0 + x + big.Length(texts.back().text.c_str());
    };
    number(values.merchants, 262);
    number(values.colonists, 316);
    number(values.diplomats, 372);
    const int missionariesEnd = number(values.missionaries, 432);
    number(values.manpower, 684);
    number(values.treasury, 736);

    // A long month's name centred on x0 + 512 ran into the missionaries'
    // count on its left ("0January 1, 1492") or the flag and the stability
    // on its right. The drop shadow takes one pixel more.
    constexpr int kGap = 6;
    const int left = missionariesEnd + 1 + kGap, right = x0 + 604 - kGap;
    const int large = big.Length(values.date.c_str());
    StatusBarText date{values.date, 0, 6, false, true};
    int centre = x0 + 512;
    if (centre - large / 2 < left || centre - large / 2 + large + 1 > right) {
        centre = (left + right) / 2;
        if (large + 1 > right - left) {
            // The small letters stand on the large ones' middle line.
            date.small = true;
            date.y = 10;
        }
    }
    date.x = centre - (date.small ? small : big).Length(values.date.c_str()) / 2;
    texts.push_back(date);

    texts.push_back({StabilityText(values.stability), x0 + 624, 6});
    return texts;
}

CGXPlayer::HelpBox CGXPlayer::HelpBoxGeometry(int instantWidth, int delayedWidth, int listHeight, CPoint mouse,
                                               int screenWidth, int screenHeight)
{
    HelpBox box;
    box.width = std::min(instantWidth + 23, kHelpMaxWidth);
    int extra = 4;
    if (delayedWidth >= 0) {
        box.width = std::min(std::max(box.width, delayedWidth + 23), kHelpMaxWidth);
        extra = 0;
    }
    box.height = std::min(extra + listHeight + 10, kHelpMaxHeight);
    box.x = mouse.x + 56;
    box.y = mouse.y + 56;
    if (box.x + box.width > screenWidth - 8)
        box.x = screenWidth - box.width - 8;
    if (box.y + box.height > screenHeight - 8)
        box.y = screenHeight - box.height - 8;
    return box;
}

void CGXPlayer::DrawHelpBox()
{
    if (!helpList)
        return;
    CFont* font = Font("GFX/fonts/garamond14.bmp");
    for (CNewListBoxEntry* row : *helpList)
        delete row;
    helpList->RemoveAll();
    helpList->ResetPos();
    const bool instant = instantHelp[0] != 0;
    const uint32_t now = gpTimer ? gpTimer->m_nAnimTicks : 0;
    const bool rested = static_cast<int>(now - static_cast<uint32_t>(CInput::_LastMoved)) >= kHelpRest;
    const bool delayed = delayedHelp[0] != 0 && rested;
    if (!instant && !delayed)
        return;
    helpList->textColour = kWhite;
    const int instantWidth = font->Length(instantHelp);
    const int delayedWidth = delayed ? font->Length(delayedHelp) : -1;
    if (instant)
        helpList->AddText(instantHelp, kWhite);
    if (delayed) {
        if (instant) {
            const int width = std::min(std::max(std::min(instantWidth + 23, kHelpMaxWidth), delayedWidth + 23),
                                       kHelpMaxWidth);
            auto* divider = new CNewListBoxDivider;
            divider->height = 4;
            divider->width = width - 23;
            divider->colour = CVideo::TrueToHigh(255, 189, 0);
            helpList->Append(divider);
        }
        helpList->AddText(delayedHelp, kWhite);
    }
    const HelpBox box = HelpBoxGeometry(instantWidth, delayedWidth, helpList->GetTotalHeight(), CInput::MousePosition(),
                                        CVideo::GetBackBufferWidth(), CVideo::GetBackBufferHeight());
    SetHelpWindow(box.width, box.height);
    if (helpFrame) {
        helpFrame->x = box.x & ~1;
        helpFrame->y = box.y;
        helpFrame->Draw(0);
    }
    helpList->SetDestinationImage(CVideo::pBackBuffer);
    helpList->MoveTo((box.x & ~1) + 10, box.y + 5);
    helpList->Draw(0);
}

void CGXPlayer::SetHeader(const char* text, const char* sub)
{
    std::snprintf(header, sizeof header, "%s", text ? text : "");
    std::snprintf(subHeader, sizeof subHeader, "%s", sub ? sub : "");
}

// The framed background of the help box, made anew when its size changes.
// The size is compared as the frame makes it (whole 8-pixel tiles, at least
// three of them), so that a box of one size keeps one frame.
void CGXPlayer::SetHelpWindow(int width, int height)
{
    constexpr int kTile = 8, kLeast = 3 * kTile;
    const int w = width / kTile * kTile, h = height / kTile * kTile;
    if (helpFrame && helpFrame->width == std::max(w, kLeast) && helpFrame->height == std::max(h, kLeast))
        return;
    delete helpFrame;
    CPoint size(w, h);
    // The frame is drawn where the box goes, by the pointer, so it takes no
    // place among the boxes that open without one: otherwise every later
    // box would open a step further on for each size the help box took,
    // which depends on how long the pointer rested where.
    CPoint at(0, 0);
    helpFrame = new CWindow(&at, size, kTile);
}
