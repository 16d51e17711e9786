// CInformationWindow: the base of the local player's information windows.
// A sprite of a background picture and a button handler that passes the
// presses of the interface buttons on to the player; it also keeps two
// ready-made placement boxes for patrons and draws rows of rating marks.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"
#include "interface/Button.h"

class CGXPlayer;

class CInformationWindow : public CSprite, public CButtonHandler {
public:
    CInformationWindow(CGXPlayer* player, const char* background);
    ~CInformationWindow() override;
    CInformationWindow(const CInformationWindow&) = delete;
    CInformationWindow& operator=(const CInformationWindow&) = delete;

    int Update(CGXEvent* event) override { return CSprite::Update(event); }
    int Draw(CGXDrawType type) override { return CSprite::Draw(type); }
    virtual void InitState() {}
    virtual void EndState() {}
    void HandleButtonPressed(int id) override;
    virtual char* GetInstantRollover(int, int) { return nullptr; }
    virtual char* GetDelayedRollover(int, int) { return nullptr; }

    // One to five rating marks for value out of maximum, all of the frame
    // that tells the level; slot 0..5 records the count.
    void ShowPlupps(CPoint at, float value, float maximum, int slot, bool centred);

    CGXPlayer* player = nullptr;
    CSprite* backgroundCopy = nullptr;
    CSprite* placementBox1 = nullptr;
    CSprite* placementBox2 = nullptr;
    CSprite* marks = nullptr;
    int32_t shownMarks[6] = {};
};
