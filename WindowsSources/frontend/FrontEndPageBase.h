// CFrontEndPageBase: the base of every front-end page. It holds the page's
// full-screen background, the flag that tells the page manager whether a
// finished page goes forward (to GetNext) or back (to the page below it on
// the stack), and a short input delay: a new page swallows the first five
// events it receives, so the mouse release that finished one page never
// presses a button of the next.
//
// The four shadow sprites under the pages' buttons and boxes belong to the
// class: the first page built makes them, deleting a page leaves them, Init
// remakes them after a display-mode change and Destroy frees them.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"

class CGXBtn;
class CGXEvent;
class CFont;
class CImage;

class CFrontEndPageBase : public CDrawable {
public:
    // What a page's Update answers to the manager beyond 0 and 3: the page
    // has finished; its forward/back flag and GetNext say where to go.
    static constexpr int kFinished = 1;
    // GetNext's answer for "start the game".
    static constexpr int kStartGame = 14;
    static constexpr int kInputDelay = 5;

    // A null background: the page draws none.
    explicit CFrontEndPageBase(const char* background);
    ~CFrontEndPageBase() override;
    CFrontEndPageBase(const CFrontEndPageBase&) = delete;
    CFrontEndPageBase& operator=(const CFrontEndPageBase&) = delete;

    // 3 for the player's input and the clock's ticks while the input delay
    // lasts (one event less each time), else 0.
    int Update(CGXEvent* event) override;
    // The background at (0, 0) of the back buffer.
    int Draw(CGXDrawType type) override;

    // The page's own id, the id to go on to and, when that is 14, the
    // scenario to start (a path without extension). Pages that do not say
    // answer -1, -1 and the base's scenario.
    virtual int GetThis() const { return -1; }
    virtual int GetNext() const { return -1; }
    virtual const char* GetScenario() const { return kDefaultScenario; }
    // Whether the page runs while the program is in the background.
    virtual bool IsOrbinet() const { return false; }
    // The player name typed on the page; only the connection-type page
    // (id 3) has one, which the manager keeps in the settings record.
    virtual const char* GetPlayerName() const { return nullptr; }

    static void Init();
    static void Destroy();

    // Writes the localised text of `key` onto the four frames of the
    // button's own picture (the button must be individualised): centred in
    // each frame, with a drop shadow, white, gold, gold and grey. A null
    // font, or one equal to kDefaultFont, takes garamond14bold.
    static int DrawTextOnButton(const char* key, CGXBtn* button, CFont* font);
    static inline CFont* const kDefaultFont = reinterpret_cast<CFont*>(~uintptr_t{0});

    static constexpr const char* kDefaultScenario = "Scenarios/Zivi Dir Ire Dova";

    // Draws `shadow` 8 pixels left of the button, then the button.
    static void DrawWithShadow(CGXBtn* button, CSprite* shadow);

    CImage* m_pBackground = nullptr;
    int32_t m_bForward = 1;
    int32_t m_nInputDelay = kInputDelay;

    static inline CSprite* _pSmallShadow = nullptr;
    static inline CSprite* _pLargeShadow = nullptr;
    static inline CSprite* _pBoxShadow = nullptr;
    static inline CSprite* _pLargeBoxShadow = nullptr;

private:
    static void CreateShadows();
};
