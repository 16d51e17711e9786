// The world fixture's player with its screen: a back buffer, the fonts, the
// window tiles, the interface root and the player's buttons, so that its
// menus, confirmations and help texts are made as in the game. Texts come
// from the data folder's table.
#pragma once

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/RightClickMenu.h"
#include "interface/Window.h"
#include "session/Game.h"
#include "sprites/DisplayList.h"

namespace playertest {

class ScreenFixture : public PlayerFixture {
protected:
    ScreenFixture()
    {
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        static bool fonts = false;
        if (!fonts) {
            LoadGameFonts();
            fonts = true;
        }
        CWindow::InitClass();
        CWindow::_CenterPos = CPoint(200, 100);
        gpWindowsTiles16 = new CWindowsTiles(16);
        gpWindowsTiles8 = new CWindowsTiles(8);
        CGXGenericButton::InitSprites();
        CInput::Reset();
        InterfaceHooks::ResetAll();
        savedDisplayList = gpDisplayList;
        gpDisplayList = new CDisplayList;
        new CInterface;
        CGXGame::_inGame = 1;
        CGXEndOfYearReport::_isShown = 0;
        player->BuildInterface();
        // Where the status bar's drawing puts its frame.
        player->statusBarFrame->x = 232;
        player->statusBarFrame->y = 4;
        // The fixture's map mode again (the built interface colours the map
        // in the normal mode).
        CGameMapBase::MapMode.mode = 1;
        CGameMapBase::MapMode.flags = 0x1 | 0x4 | 0x10;
    }
    ~ScreenFixture() override
    {
        // The player first: it takes its menu, frames and buttons out of the
        // interface.
        delete player;
        CGXCountry::_pCountry[K] = nullptr;
        player = nullptr;
        gpPlayer = nullptr;
        delete gpInterface;
        gpInterface = nullptr;
        delete gpDisplayList;
        gpDisplayList = savedDisplayList;
        CGXGame::_inGame = 0;
        CGXEndOfYearReport::_isShown = 0;
        InterfaceHooks::ResetAll();
        CInput::Reset();
        CGXGenericButton::DeInitSprites();
        delete gpWindowsTiles16;
        delete gpWindowsTiles8;
        gpWindowsTiles16 = gpWindowsTiles8 = nullptr;
        CWindow::ShutdownClass();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
    }

    static void MouseAt(CPoint at)
    {
        CInput::GetMousePosition()->x = at.x;
        CInput::GetMousePosition()->y = at.y;
    }
    // An input event at the screen point (the mouse moved there first),
    // handed to the interface root as the frame's input step does.
    static int Input(int type, CPoint at, int key = 0)
    {
        MouseAt(at);
        CGXInputEvent* e = CInput::MakeEvent(type, key, 0, at.x, at.y);
        const int r = gpInterface->HandleInput(e);
        delete e;
        return r;
    }
    static int RightClickAt(CPoint at) { return Input(_CGXEVT_MOUSERBUP_, at); }
    static int Tick()
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return gpInterface->Update(&tick);
    }

    // The open menu's entries: the text of each action, "-" for a divider,
    // and a trailing "*" on the disabled ones.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        if (!player->rightClickMenu)
            return out;
        for (CNewListBoxEntry* e : *player->rightClickMenu) {
            if (auto* a = dynamic_cast<CRightClickAction*>(e))
                out.push_back(a->shown + (a->enabled ? "" : "*"));
            else
                out.push_back("-");
        }
        return out;
    }
    // The entry's screen point (its row's middle) in the open menu.
    CPoint EntryPoint(const char* key) const
    {
        CRightClickMenu* m = player->rightClickMenu;
        if (!m) {
            ADD_FAILURE() << "no menu open for " << key;
            return CPoint();
        }
        const std::string text = TextStrings.GetString(key);
        int y = m->window->y + 12;
        for (CNewListBoxEntry* e : *m) {
            if (auto* a = dynamic_cast<CRightClickAction*>(e); a && text == a->shown)
                return CPoint(m->window->x + 12, y + 6);
            y += e->GetHeight();
        }
        ADD_FAILURE() << "no entry " << key;
        return CPoint();
    }
    // Chooses the entry as a player does: the release over it, then the
    // next event closes the menu.
    void Choose(const char* key)
    {
        const CPoint at = EntryPoint(key);
        Input(_CGXEVT_MOUSEMOVE_, at);
        Input(_CGXEVT_MOUSELBUP_, at);
        Tick();
    }
    static std::string Text(const char* key) { return TextStrings.GetString(key); }
    CDisplayList* savedDisplayList = nullptr;
    // The side bar's pictures as the game draws them: the bottom piece
    // ends at the screen's foot.
    static void ShowSideBar()
    {
        gpInterface->RefreshSide();
        CSprite* bottom = gpInterface->sideBottom;
        bottom->MoveTo(0, 600 - bottom->GetHeight());
    }
};

}  // namespace playertest
