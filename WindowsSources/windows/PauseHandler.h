// CGXPauseHandler: the pause state of a running game, kept alike on every
// machine. A pause begins and ends by events, so that in a network game all
// machines stop and restart their clocks together: the pause request 218
// (a global event carrying the requesting player's slot), the unpause 219
// (global, no payload) and the pause-again 220 (local, scheduled five game
// years after this machine's own network pause). In a network game a pause
// holds for 30 seconds against the other players: during that wait only the
// player who paused may end it. The handler also draws the pause notice.
//
// The local player owns one; its update gives the handler every event first.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Sprite.h"

class CGXEvent;
class CGXPlayer;
class CPlayerInfoTimer;

class CGXPauseHandler : public CDrawable {
public:
    static constexpr int kNoticeSize = 256;
    static constexpr int kSlots = 32;
    static constexpr int kWaitSeconds = 30;
    static constexpr int kYearsBetweenPauses = 5;

    explicit CGXPauseHandler(CGXPlayer* owner);
    ~CGXPauseHandler() override;
    CGXPauseHandler(const CGXPauseHandler&) = delete;
    CGXPauseHandler& operator=(const CGXPauseHandler&) = delete;

    bool IsPause() const { return paused != 0; }
    void Pause();
    void UnPause();

    // 0 (not taken) or 3.
    int Update(CGXEvent* event) override;
    int UpdatePause(CGXEvent* event);
    int Draw(CGXDrawType type) override;

    // May this machine ask for a pause now? Not in a network game while its
    // own last pause is less than five game years ago (unless it is paused,
    // when the request ends the pause).
    bool MayRequestPause() const { return paused != 0 || mayPause != 0; }
    const char* Notice() const { return notice; }
    bool IsStarting() const { return starting != 0; }
    bool IsWaiting() const { return waitTimer != nullptr; }
    int SecondsLeft() const;

    // Whether a network session is connected, this machine's slot, and the
    // country a slot's player plays (0 for none): the session's answers.
    static bool NetworkConnected();
    static int LocalSlot();
    static int SlotCountry(int slot);

    int32_t pausingSlot = 0;
    int32_t paused = 0;
    int32_t starting = 1;
    char notice[kNoticeSize] = {};
    CGXPlayer* player;
    std::unique_ptr<CPlayerInfoTimer> waitTimer;
    int32_t mayPause = 1;

private:
    void SetNotice(const char* text);
    void SetPauseButtonTexts(const char* upper, const char* lower, bool enable);
    // A pause request's slot: 0..31 and held by a player of the session
    // (the local slot without one); else -1 (logged).
    static int CheckedSlot(CGXEvent* event);
};
