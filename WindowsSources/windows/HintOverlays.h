// The hint overlays of the overlay list (sprites/PlayerInfo.h): a pulsing
// blip on the minimap, a province dot on the minimap, a free-standing message
// box, and the hint arrow that points at a button, a screen point or a
// province of the map. Each creation operation appends its overlay to
// gpPlayerInfo; the tutorial also keeps arrows of its own.
#pragma once

#include <cstdint>

#include "foundation/Point.h"
#include "sprites/PlayerInfo.h"

class CGXBtn;
class CMessageBox;
class CShowDots;
class CSprite;
class CWindow;

// A blip: a square band of ten one-pixel rings around a minimap point
// through which a reddening wave runs outwards.
class CPlayerInfoBlip : public CPlayerInfo {
public:
    static constexpr int kRings = 10;
    // The interface sound slot of the blip ("sfx/Wave/if_blip.wav").
    static constexpr int kBlipSound = 4;

    // Ends after the seconds (game ticks), or never with 0 seconds.
    CPlayerInfoBlip(int province, int seconds);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    static CPlayerInfoBlip* AddBlip(int province, int seconds);

    int32_t x = 0, y = 0;  // minimap screen coordinates
    int32_t level[kRings] = {};
    // The game tick counter at the last draw: the wave moves by the game
    // ticks that passed since.
    uint32_t lastTicks = 0;
};

// A province dot: switches the interface's dot overlay to its hint mode
// while it lasts and gives the mode back when it goes.
class CPlayerInfoMiniMap : public CPlayerInfo {
public:
    CPlayerInfoMiniMap(int province, CDate duration);
    CPlayerInfoMiniMap(int province, int unused, CDate duration);
    ~CPlayerInfoMiniMap() override;
    int Update(CGXEvent* event) override;

    // A further province in the dot set, without an overlay of its own.
    static void AddProvince(int province);

    int32_t savedMode = 0;
};

// A message box that only the overlay updates and draws.
class CPlayerInfoMessage : public CPlayerInfo {
public:
    CPlayerInfoMessage(const char* text, int flag, CDate duration);
    ~CPlayerInfoMessage() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The box lasts the months when the flag is 0, else until the day ends.
    static CPlayerInfoMessage* AddMessageBox(const char* text, int months, int flag);

    CMessageBox* box = nullptr;  // owned
    int32_t flag = 0;
};

// A hint arrow: a drawn arrow, with an optional framed line of text, that
// points at a button, at a screen point or at a province. A province arrow
// follows the map view: near the view it stands just before the province;
// far away it waits at the view's edge on the province's side.
class CPlayerInfoArrow : public CPlayerInfo {
public:
    static constexpr int kPictureSize = 64;
    // The text window's font.
    static constexpr const char* kFont = "GFX/fonts/garamond14.bmp";

    CPlayerInfoArrow(int province, int flag, CDate duration);
    CPlayerInfoArrow(int province, const char* text, int flag, bool atCity, CDate duration);
    CPlayerInfoArrow(int buttonId, const char* text);
    CPlayerInfoArrow(CGXBtn* button, const char* text);
    CPlayerInfoArrow(CPoint point, const char* text);
    ~CPlayerInfoArrow() override;
    CPlayerInfoArrow(const CPlayerInfoArrow&) = delete;
    CPlayerInfoArrow& operator=(const CPlayerInfoArrow&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    static CPlayerInfoArrow* AddArrow(int province, int months, int flag);
    static CPlayerInfoArrow* AddArrowMessage(int province, const char* text, int months, int flag);
    static CPlayerInfoArrow* AssignArrowToButton(int buttonId);

    // Makes the arrow a point arrow.
    void SetPoint(CPoint p) { point = p; }
    // The position becomes the province's port.
    void SetPortPos();
    void SetArrowColour() {}
    void DrawArrow(short angle);

    // The direction of (dx, dy): 0 up, clockwise, 0..360. A vector of no
    // length has no direction: the previous angle stays.
    static int DirectionOf(float dx, float dy, int previous);

    bool IsProvinceArrow() const { return buttonId == 0 && !button && point.x == -1; }

    int32_t angle = 0;
    int32_t province = 0;
    CSprite* picture = nullptr;  // owned
    CWindow* textWindow = nullptr;  // owned
    CPoint target;
    CPoint position;
    CPoint point{-1, -1};
    int32_t flag = 0;
    int32_t buttonId = 0;
    CGXBtn* button = nullptr;  // not owned

private:
    void MakePicture();
    void MakeTextWindow(const char* text);
    // The button's place: false when the button is gone.
    bool PlaceAtButton();
    void PlaceAtPoint();
    int UpdateProvinceArrow(CGXEvent* event);
};
