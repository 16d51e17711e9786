#include "interface/Interface.h"
#include "interface/Bars.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "interface/Button.h"
#include "interface/ButtonDB.h"
#include "sprites/DisplayList.h"
#include "interface/GotoBox.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "interface/MessageInterface.h"
#include "interface/Window.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "interface/Chat.h"
#include "session/RoutingHooks.h"
#include "windows/Player.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"

CInterface* gpInterface = nullptr;

namespace {

const char* const kCursorFiles[CURSOR_TYPES] = {
    "GFX/Interface/cursor_attack_army.bmp",  "GFX/Interface/cursor_attack_navy.bmp",
    "GFX/Interface/cursor_click.bmp",        "GFX/Interface/cursor_enterport.bmp",
    "GFX/Interface/cursor_explore_army.bmp", "GFX/Interface/cursor_explore_navy.bmp",
    "GFX/Interface/cursor_illegal.bmp",      "GFX/Interface/cursor_load.bmp",
    "GFX/Interface/cursor_move_army.bmp",    "GFX/Interface/cursor_move_navy.bmp",
    "GFX/Interface/cursor_select.bmp",       "GFX/Interface/cursor_send_colonist.bmp",
    "GFX/Interface/cursor_send_merchant.bmp", "GFX/Interface/cursor_unload.bmp",
    "GFX/Interface/cursor_small.bmp",
};
// "unload" is registered right after "select".
const CursorType kCursorOrder[CURSOR_TYPES] = {
    CURSOR_ATTACK_ARMY, CURSOR_ATTACK_NAVY, CURSOR_CLICK,     CURSOR_ENTERPORT,     CURSOR_EXPLORE_ARMY,
    CURSOR_EXPLORE_NAVY, CURSOR_ILLEGAL,    CURSOR_LOAD,      CURSOR_MOVE_ARMY,     CURSOR_MOVE_NAVY,
    CURSOR_SELECT,      CURSOR_UNLOAD,      CURSOR_SEND_COLONIST, CURSOR_SEND_MERCHANT, CURSOR_SMALL,
};

bool ReportShown() { return CGXEndOfYearReport::_isShown != 0; }

CGXBtn* PauseButton()
{
    if (!gpPlayer || !gpPlayer->buttonDB)
        return nullptr;
    return gpPlayer->buttonDB->buttons[BUTTON_PAUSE];
}

// The side bar's strip below the information windows: its first row, and
// the draw pass and priority it is painted in.
constexpr int kSideBandTop = 103 + 336;
constexpr CGXDrawType kSideBandPass = 1;
constexpr int kSideBandPriority = 1200;
// The side-bar bottom's first row; the bottom is drawn after the strip, in
// the interface's own pass.
constexpr int kSideBottomTop = 447;

// Whether the side-bar bottom writes every pixel of its rows across the
// strip's width, so that the strip's rows under it would be overwritten in
// the same frame before the frame is shown.
bool BottomCoversStrip(const CSprite* bottom, const CSprite* strip)
{
    const CImageNode* picture = bottom ? bottom->GetImage() : nullptr;
    return picture && !picture->rle && !picture->hasTransparency && picture->bytesPerPixel == 2 &&
           bottom->scaleShift == 0 && bottom->GetWidth() >= strip->GetWidth() && bottom->GetHeight() > 0;
}

int InputHook(CGXEvent* event)
{
    return gpInterface ? gpInterface->HandleInput(static_cast<CGXInputEvent*>(event)) : 0;
}
int UpdateHook(CGXEvent* event) { return gpInterface ? gpInterface->Update(event) : 0; }
int AnimTickHook(CGXEvent* event) { return gpDisplayList ? gpDisplayList->Update(event) : 0; }
int CursorsHook() { return gpInterface ? gpInterface->InitCursors() : 0; }

void AddMap()
{
    CDrawable* map = InterfaceHooks::GetMapDrawable();
    if (!map || !gpDisplayList)
        return;
    gpDisplayList->Add(map, 100, CGXDrawType(0));
    gpDisplayList->Add(map, 250, CGXDrawType(2));
    gpDisplayList->Add(map, 500, CGXDrawType(4));
    gpDisplayList->Add(map, 2150, CGXDrawType(3));
}

void RemoveMap()
{
    if (CDrawable* map = InterfaceHooks::GetMapDrawable(); map && gpDisplayList)
        gpDisplayList->RemoveThis(map);
}

}  // namespace

void InstallInterfaceHooks()
{
    SessionHooks::SetInputHook(InputHook);
    SessionHooks::SetAnimTickHook(AnimTickHook);
    RoutingHooks::SetReceiver(RoutingHooks::Target::Interface, UpdateHook);
    gInitCursorsHook = CursorsHook;
    gGameHooks.AddMapToDisplayList = AddMap;
    gGameHooks.RemoveMapFromDisplayList = RemoveMap;
    InstallLoadingBarHooks();
    InstallMessageInterface();
}

CInterface::CInterface()
{
    gpInterface = this;
    InstallInterfaceHooks();
    sidePalette = CPalette::FindPalette("topblob.act");
    RefreshSide();
    if (gpDisplayList) {
        gpDisplayList->Add(this, 2000, CGXDrawType(0));
        gpDisplayList->Add(this, 2200, CGXDrawType(4));
        gpDisplayList->Add(this, 2500, CGXDrawType(2));
        // Before the player's information window (1250), which may reach
        // into the strip (the unit windows' Back button).
        gpDisplayList->Add(this, kSideBandPriority, kSideBandPass);
    }
    CWindow::ClearSBuffer();
    InitCursors();
    // Message boxes opened before the root existed are its windows now.
    AdoptWaitingWindows(windows);
}

CInterface::~CInterface()
{
    RemoveCursors();
    ReleaseMessagePictures();
    if (gpDisplayList)
        gpDisplayList->RemoveThis(this);
    delete sideHeader;
    delete sideBottom;
    delete sideFill;
    delete showDots;
    delete searchBox;
    // A held window belongs to the object that holds it (the player's
    // status-bar frame and right-click menu), which deletes it itself.
    for (CDrawable* w : windows)
        if (auto* window = dynamic_cast<CWindow*>(w); !window || !window->held)
            delete w;
    windows.RemoveAll();
    inputables.RemoveAll();
    if (gpInterface == this)
        gpInterface = nullptr;
    // The button list deletes the buttons still in it, then the window list
    // (now empty) goes.
}

int CInterface::InitCursors()
{
    RemoveCursors();
    for (CursorType type : kCursorOrder)
        cursorIds[type] = RegisterCursor(kCursorFiles[type]);
    return cursorIds[CURSOR_SELECT];
}

void CInterface::RefreshSide()
{
    delete sideHeader;
    delete sideBottom;
    delete sideFill;
    delete searchBox;
    // Made anew with the others for the screen of the moment (a sprite
    // clips to the screen it was made for).
    sideFill = new CSprite("GFX/Interface/sidebar_bottom_fill.bmp");
    const bool narrow = GetBackBufferWidth() == 800;
    sideHeader = new CSprite(narrow ? "GFX/Interface/sidebar_header.bmp" : "GFX/Interface/sidebar_header2.bmp");
    sideHeader->MoveTo(0, 0);
    sideBottom = new CSprite(narrow ? "GFX/Interface/sidebar_bottom.bmp" : "GFX/Interface/sidebar_bottom2.bmp");
    searchBox = nullptr;
    searchBox = new CGXGotoBox();
    sidePictures.Forget();
}

void CInterface::SetCursor(CursorType type)
{
    if (type >= 0 && type < CURSOR_TYPES)
        CVideo::SetCursor(cursorIds[type]);
}

void CInterface::AddWindow(CWindow* window) { windows.Append(window); }
void CInterface::RemoveWindow(CWindow* window) { windows.Remove(static_cast<CDrawable*>(window)); }
bool CInterface::FindWindowA(CWindow* window) { return windows.Contains(static_cast<CDrawable*>(window)); }
void CInterface::AddButton(CGXBtn* button) { buttons.Append(button); }
void CInterface::RemoveButton(CGXBtn* button) { buttons.Remove(static_cast<CDrawable*>(button)); }

void CInterface::DeleteButton(CGXBtn* button)
{
    RemoveButton(button);
    delete button;
}

void CInterface::AddInputable(CInputable* object) { inputables.Append(object); }
void CInterface::RemoveInputable(CInputable* object) { inputables.Remove(object); }

void CInterface::DeleteInputable(CInputable* object)
{
    RemoveInputable(object);
    delete object;
}

void CInterface::DrawSideBand()
{
    // Nothing else paints these rows: without this they kept whatever an
    // earlier frame left there (the loading picture, or a button's pressed
    // frame seen through the round buttons' corners), so that one game state
    // showed differently after another history.
    if (!sideFill)
        return;
    sideFill->SetDestinationImage(pBackBuffer);
    sideFill->MoveTo(0, kSideBandTop);
    // The strip's picture is taller than the gap down to the bottom: what
    // the bottom covers is not drawn twice.
    const CRect clip = sideFill->clip;
    if (BottomCoversStrip(sideBottom, sideFill))
        sideFill->SetClippingArea(clip.left, clip.top, clip.right, std::min(clip.bottom, kSideBottomTop));
    sideFill->Draw(kDrawPassMap);
    sideFill->clip = clip;
}

void CInterface::DrawBackground()
{
    // The header, the bottom and, on a screen taller than the panels
    // (1280 x 1024), the strips that go on below the bottom to the side
    // bar's foot (the map would show through there otherwise).
    std::vector<CKeptPictures::Piece> pieces;
    if (sideHeader) {
        pieces.push_back({sideHeader, sideHeader->position.x, sideHeader->position.y});
    }
    if (sideBottom) {
        pieces.push_back({sideBottom, 0, kSideBottomTop});
        // The strip's picture is read at its first drawing.
        const int step = sideFill ? sideFill->GetHeight() : 0;
        for (int y = kSideBottomTop + sideBottom->GetHeight(); step > 0 && y < GetBackBufferHeight(); y += step)
            pieces.push_back({sideFill, 0, y});
    }
    sidePictures.Paint(pBackBuffer, pieces.data(), static_cast<int>(pieces.size()));
}

bool CInterface::IsWindowAt(int x, int y) { return CWindow::IsCovered(x, y); }

int CInterface::GetButtonIDAt(int x, int y)
{
    for (CDrawable* d : buttons) {
        auto* b = static_cast<CGXBtn*>(d);
        if (b && b->Within(x, y))
            return b->id;
    }
    return -1;
}

char* CInterface::GetWindowInstantRollover(CPoint& point)
{
    for (auto it = windows.Last(); !it.IsEnd(); it = it.Prev()) {
        auto* w = static_cast<CWindow*>(*it);
        if (w && w->isWithin(point.x, point.y))
            return w->GetWindowInstantRollover(point);
    }
    return nullptr;
}

char* CInterface::GetWindowDelayedRollover(CPoint& point)
{
    for (auto it = windows.Last(); !it.IsEnd(); it = it.Prev()) {
        auto* w = static_cast<CWindow*>(*it);
        if (w && w->isWithin(point.x, point.y))
            return w->GetWindowDelayedRollover(point);
    }
    return nullptr;
}

int CInterface::UpdateChat(CGXEvent* event)
{
    if (!gpPlayer || !gpPlayer->chatLine)
        return 0;
    // The session's chat routine may delete the line (sent or escaped).
    std::unique_ptr<CChat> chat(gpPlayer->chatLine);
    const int r = ::UpdateChat(chat, event);
    gpPlayer->chatLine = chat.release();
    return r;
}

int CInterface::OfferInputables(CGXInputEvent* event)
{
    for (auto it = inputables.Begin(); !it.IsEnd();) {
        auto next = it.Next();
        if (*it && (*it)->HandleInput(event) == 3)
            return 3;
        it = next;
    }
    return 0;
}

int CInterface::HandleInput(CGXInputEvent* event)
{
    if (!event)
        return 0;
    int r = 0;
    if (!ReportShown())
        if (InterfaceHooks::Receiver console = InterfaceHooks::GetConsole())
            r = console(event);
    if (RoutingHooks::Receiver menu = RoutingHooks::GetReceiver(RoutingHooks::Target::InGameMenu)) {
        if (r == 0)
            return menu(event);
    } else if (r == 0 && searchBox && CGXGame::InGame() && !(gpPlayer && gpPlayer->chatLine)) {
        r = searchBox->Update(event);
    }
    if (r != 0)
        return r;
    if (!CGXGame::InGame())
        return RouteFrontEnd(event);
    return RouteGame(event);
}

int CInterface::RouteFrontEnd(CGXInputEvent* event)
{
    if (OfferInputables(event) == 3)
        return 3;
    const int r = windows.Update(event);
    if (r != 0)
        return r;
    RoutingHooks::Receiver frontEnd = RoutingHooks::GetReceiver(RoutingHooks::Target::FrontEnd);
    return frontEnd ? frontEnd(event) : 0;
}

int CInterface::GameSpeedKey(CGXInputEvent* event, bool* taken)
{
    *taken = false;
    if (event->GetType() != _CGXEVT_KEYUP_)
        return 0;
    const int key = event->GetData()->key;
    const bool noChat = !(gpPlayer && gpPlayer->chatLine);
    int step = 0;
    if ((key == '+' && CInput::_isControl) || (key == '.' && noChat))
        step = 1;
    else if ((key == '-' && CInput::_isControl) || (key == ',' && noChat))
        step = -1;
    if (step == 0)
        return 0;
    *taken = true;
    if (!CGXGame::IsHost() || !gpSettings)
        return 3;
    const int speed = CGXTimer::SpeedIndex();
    const int next = speed + step;
    if (next < 0 || next > 7)
        return 3;
    gpSettings->SetWord(CSettings::kWordGameSpeed, next);
    if (gpTimer)
        gpTimer->m_nTicksPerDay = GameSpeed[next];
    char key_[32];
    std::snprintf(key_, sizeof key_, "GAMESPEED%d", next);
    if (gpLogHistory)
        gpLogHistory->LogText(new CHistoryLog(TextStrings.GetString(key_)), MessageType(-1));
    return 3;
}

int CInterface::RouteGame(CGXInputEvent* event)
{
    bool taken = false;
    int r = GameSpeedKey(event, &taken);
    if (taken)
        return r;
    const bool report = ReportShown();
    if (gpPlayer)
        r = gpPlayer->UpdateRCDM(event);
    if (r == 0 && !report)
        if (CGXBtn* pause = PauseButton())
            r = pause->Update(event);
    if (r == 0 && !report)
        r = UpdateChat(event);
    if (r == 0)
        r = windows.Update(event);
    if (r == 0 && !report) {
        const bool menuOpen = gpPlayer && gpPlayer->rightClickMenu;
        if (!menuOpen)
            r = (gpLogHistory ? gpLogHistory->Update(event) : 0);
        if (r == 0)
            r = buttons.Update(event);
        if (r == 0 && gpPlayer && !menuOpen)
            r = InterfaceHooks::MiniMapUpdate(event);
    }
    if (r != 0)
        return r;
    // The player is one of the input-accepting objects; its update takes
    // its keys.
    if (OfferInputables(event) == 3)
        return 3;
    return InterfaceHooks::MapHandleInput(event);
}

int CInterface::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (!CGXGame::InGame()) {
        if (RoutingHooks::Receiver frontEnd = RoutingHooks::GetReceiver(RoutingHooks::Target::FrontEnd))
            frontEnd(event);
        return windows.Update(event);
    }
    int r = 0;
    if (gpPlayer)
        r = gpPlayer->UpdateRCDM(event);
    if (r == 0)
        r = windows.Update(event);
    if (ReportShown())
        return 0;
    if (r != 0)
        return r;
    if (CGXBtn* pause = PauseButton())
        r = pause->Update(event);
    if (r == 0)
        r = (gpLogHistory ? gpLogHistory->Update(event) : 0);
    if (r == 0)
        r = buttons.Update(event);
    return r;
}

int CInterface::Draw(CGXDrawType type)
{
    if (type == kSideBandPass) {
        if (CGXGame::InGame())
            DrawSideBand();
        return 0;
    }
    if (!CGXGame::InGame()) {
        CWindow::ClearSBuffer();
        windows.DrawFrontToBack(type);
        return 0;
    }
    if (type == 0) {
        if (CGXGame::IsMultiPlayer() && InterfaceHooks::IsWaitingForPlayers()) {
            std::string text = TextStrings.GetString("WAITING_FOR_PLAYERS");
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const int w = GetBackBufferWidth();
            InterfaceFont("GFX/fonts/garamond14bold.bmp")
                ->PrintDropCenter(text.c_str(), 224 + (w - 224) / 2, 50, pBackBuffer, 0xFFFF);
        }
        if (gpLogHistory)
            gpLogHistory->Draw(pBackBuffer);
        DrawBackground();
        return 0;
    }
    if (type == 4) {
        buttons.Draw(CGXDrawType(4));
        return 0;
    }
    CWindow::ClearSBuffer();
    windows.DrawFrontToBack(type);
    if (searchBox)
        searchBox->Draw(type);
    if (gpPlayer) {
        DrawChat(gpPlayer->chatLine, pBackBuffer);
        DrawChatShowText(gpPlayer->chatShow, pBackBuffer);
    }
    return 0;
}
