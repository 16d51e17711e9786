// CInterface (gpInterface): the root of everything above the map. It owns
// the floating windows, the interface buttons, the objects that take input,
// the side bar, the province search box and the cursor pictures; it routes
// every input event in a fixed order until one handler takes it (0 not
// taken, 3 taken; windows also 1 close and 2 to the front) and draws through
// three entries of the display list (2000/0, 2200/4, 2500/2).
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "interface/Input.h"
#include "interface/KeptPictures.h"

class CGXBtn;
class CGXGotoBox;
class CShowDots;
class CPalette;
class CWindow;

enum CursorType : int32_t {
    CURSOR_ATTACK_ARMY = 0,
    CURSOR_ATTACK_NAVY,
    CURSOR_CLICK,
    CURSOR_ENTERPORT,
    CURSOR_EXPLORE_ARMY,
    CURSOR_EXPLORE_NAVY,
    CURSOR_ILLEGAL,
    CURSOR_LOAD,
    CURSOR_MOVE_ARMY,
    CURSOR_MOVE_NAVY,
    CURSOR_SELECT,
    CURSOR_SEND_COLONIST,
    CURSOR_SEND_MERCHANT,
    CURSOR_UNLOAD,
    CURSOR_SMALL,
    CURSOR_TYPES
};

class CInterface : public CDrawable {
public:
    CInterface();
    ~CInterface() override;
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    virtual int HandleInput(CGXInputEvent* event);

    // Registers the 15 cursor pictures again; answers the select cursor's id.
    int InitCursors();
    void RefreshSide();
    void SetCursor(CursorType type);

    void AddWindow(CWindow* window);
    void RemoveWindow(CWindow* window);
    bool FindWindowA(CWindow* window);
    void AddButton(CGXBtn* button);
    void RemoveButton(CGXBtn* button);
    void DeleteButton(CGXBtn* button);
    void AddInputable(CInputable* object);
    void RemoveInputable(CInputable* object);
    void DeleteInputable(CInputable* object);
    void DrawBackground();
    // The side bar's strip between the information windows (224 x 336 from
    // (0, 103)) and the side-bar bottom (447): the wood of the side bar's
    // fill, in every frame of a game.
    void DrawSideBand();

    bool IsWindowAt(int x, int y);
    int GetButtonIDAt(int x, int y);
    char* GetWindowInstantRollover(CPoint& point);
    char* GetWindowDelayedRollover(CPoint& point);
    // The local player's chat line takes the event (0 until the chat exists).
    int UpdateChat(CGXEvent* event);

    CWindowList windows;
    CSpriteList buttons;
    CList<CInputable*> inputables;
    CShowDots* showDots = nullptr;  // the minimap's dot overlay, set by the player's code
    CPalette* sidePalette = nullptr;
    CGXGotoBox* searchBox = nullptr;
    CSprite* sideHeader = nullptr;
    CSprite* sideBottom = nullptr;
    CSprite* sideFill = nullptr;
    // The side bar's header, bottom and the strips below it, repainted where
    // something wrote over them.
    CKeptPictures sidePictures;
    int32_t cursorIds[CURSOR_TYPES] = {};

    // Start-up: the interface palette ("blob.bmp").
    static inline CPalette* _pPalette = nullptr;

private:
    int RouteFrontEnd(CGXInputEvent* event);
    int RouteGame(CGXInputEvent* event);
    int GameSpeedKey(CGXInputEvent* event, bool* taken);
    int OfferInputables(CGXInputEvent* event);
};

extern CInterface* gpInterface;

// Connects the interface to the parts that call it: the input and
// animation-tick events, events to everybody, the display's cursor
// registration and the map's display-list entries. The constructor of the
// interface root calls it; it may be called again.
void InstallInterfaceHooks();
