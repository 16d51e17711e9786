// Hint overlays: small, short-lived markers that draw the player's eye (the
// arrows, minimap blips and dots, free-standing message boxes and countdowns
// of windows/HintOverlays.h). Each is a CPlayerInfo that ends either once the
// game date has passed its expiry date or at a tick of the clock.
//
// One owning list of them, gpPlayerInfo, lives for the whole run: start-up
// makes it (CPlayerInfoList::Init), shutdown deletes it (Kill). It draws in
// the display list; the display list hands it the animation ticks, the local
// player every other event it hears, and it deletes each overlay whose
// Update answers 1. It never consumes an event.
//
// The countdown CPlayerInfoTimer is also used on its own, outside the list,
// wherever a countdown in seconds must keep running while the game is paused
// (the timed message boxes, the pause handler's wait).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Date.h"
#include "foundation/GXID.h"
#include "foundation/List.h"
#include "graphics/Sprite.h"

class CGXEvent;

// The overlays count seconds as 70 clock ticks.
inline constexpr int kPlayerInfoTicksPerSecond = 70;

class CPlayerInfo : public CDrawable, public DynamicID {
public:
    // A duration whose day is 0 ends the overlay once the game date is past
    // today plus the duration (12 months of 30 days); any other day means no
    // date limit at all.
    explicit CPlayerInfo(CDate duration);
    ~CPlayerInfo() override = default;

    int Update(CGXEvent*) override { return 0; }
    int Draw(CGXDrawType) override { return 0; }

    // From now on the overlay ends at the clock's game tick seconds x 70
    // ahead, not by date.
    void SetTimer(int seconds);

    // Whether the game date has passed the expiry date (date mode only
    // matters to the overlays that ask).
    bool DatePassed() const;
    // Whether the overlay is in tick mode and the game tick counter has
    // reached its end tick.
    bool TickReached() const;

    // The object name; the base's default unless a kind names itself.
    const char* GetName() const { return name; }
    void SetName(const char* n) { name = n ? n : ""; }

    int32_t endTick = 0;
    int32_t dateMode = 1;
    // A held overlay is not updated; held and kill together remove it.
    int32_t held = 0;
    int32_t kill = 0;
    CDate expiry;
    const char* name = "CPlayerInfo";

    // The date the overlays end by; far after every game date.
    static constexpr CDate kNoDateLimit{19, 10, 1971};
};

class CPlayerInfoList : public CList<CPlayerInfo*>, public CDrawable {
public:
    // The priority and draw type the list draws at in the display list.
    static constexpr int kPriority = 1999;
    static constexpr CGXDrawType kDrawType = 0;

    CPlayerInfoList();
    // Leaves the display list and deletes every overlay.
    ~CPlayerInfoList() override;
    CPlayerInfoList(const CPlayerInfoList&) = delete;
    CPlayerInfoList& operator=(const CPlayerInfoList&) = delete;

    static void Init();
    static void Kill();

    // The list owns the overlay from now on.
    void Add(CPlayerInfo* info);
    // Deletes every overlay (a game's hints end with the game).
    void Clear();

    // Visits the overlays first to last and deletes those that ended;
    // always 0.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
};

extern CPlayerInfoList* gpPlayerInfo;

// Appends an overlay to gpPlayerInfo, or deletes it when there is no list
// (a headless run without the start-up's list): answers the overlay or null.
CPlayerInfo* AddToPlayerInfo(CPlayerInfo* info);

// A countdown in seconds on the clock's animation tick counter, which also
// runs while the game is paused.
class CPlayerInfoTimer : public CPlayerInfo {
public:
    explicit CPlayerInfoTimer(int seconds, const char* text = nullptr);
    ~CPlayerInfoTimer() override = default;

    // 1 once the counter has reached the end, whatever the event.
    int Update(CGXEvent* event) override;
    // The whole seconds left, never below 0.
    int GetSecondsLeft() const;
    const char* GetText() const { return text.get(); }

    static CPlayerInfoTimer* AddLog(int seconds, const char* text);

    // The animation tick counter: the clock's, or this one while there is no
    // clock (headless runs and tests).
    static int32_t AnimNow();
    static int32_t _AnimTicks;

    std::unique_ptr<char[]> text;
    int32_t end;
};
