// CLagMessage (gpLagMessage): the host's window for players whose machines
// have stopped answering. It stops the game clock, lists the lagging
// players and offers three ways on: wait for them, drop them and go on, or
// save the game and end it for everybody without a winner. The frame loop
// of the host opens it when a player lags (LagWindowStep) and keeps its
// lagging flag set while the lag lasts; once the lag is gone the window
// closes itself at its next update.
//
// Only the host acts: the drop and the game's end are the host's to send,
// so on any other machine the window neither drops a player nor posts the
// end.
#pragma once

#include <cstdint>
#include <string>

#include "interface/ListBox.h"
#include "interface/Window.h"

class CFont;
class CGXGenericButton;
struct DPPLAYER;

// One lagging player's row: the marker and the player's name.
class CLagEntry : public CNewListBoxEntry {
public:
    CLagEntry(int32_t country, const char* name);
    int Draw(CGXDrawType type) override;
    static constexpr int kRowHeight = 32;
    int GetHeight() override { return kRowHeight; }

    CFont* font = nullptr;
    int32_t country = 0;
    std::string name;
    const char* marker = "!!!!!!";
};

class CLagMessage : public CWindow {
public:
    CLagMessage();
    ~CLagMessage() override;
    CLagMessage(const CLagMessage&) = delete;
    CLagMessage& operator=(const CLagMessage&) = delete;

    // Builds and opens the window and stops the clock.
    void Init();
    void GetLaggingPlayers();
    // The rule for one slot; a lagging slot is recorded.
    bool IsPlayerLagging(const DPPLAYER& player);
    void PrintLaggingPlayers();
    // Drops every listed player from the session (the host only) and stops
    // measuring their lag.
    void DropLaggingPlayers();
    // The listed players' lag counters back to 0.
    void ResetLaggingPlayers();

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The session as the window opened on it: there, connected and with
    // the same number of slots.
    bool SessionUnchanged() const;
    // Where save-and-quit saves the game of that year.
    static std::string SaveFileName(int year);
    // The list's height for a session of `players` slots and the window's
    // height around it, given the three buttons' heights together.
    static int ListHeight(int players, int buttonHeights, int screenHeight);
    static int WindowHeight(int listHeight, int buttonHeights);
    static constexpr int kListTop = 34;

    static constexpr int kSlots = 32;
    // Clock ticks after the opening before the drop button is usable
    // (about 15 seconds).
    static constexpr int kDropDelay = 989;
    // A counter above this lags.
    static constexpr int kLagLimit = 999;

    struct Lagging {
        uint32_t dpid = 0;
        std::string name;
        int32_t country = -1;
    };

    CFont* headerFont = nullptr;
    int32_t lagging = 0;
    CNewListBox* list = nullptr;  // owned
    int32_t players = 0;
    CGXGenericButton* saveQuit = nullptr;  // owned
    CGXGenericButton* drop = nullptr;      // owned
    CGXGenericButton* wait = nullptr;      // owned
    int32_t quitPending = 0;
    int32_t waitedTicks = 0;
    const char* headerText = "";
    Lagging laggingPlayers[kSlots];
    int32_t laggingCount = 0;

private:
    void PlaceButtons(int ox, int oy);
};

extern CLagMessage* gpLagMessage;

// The frame loop's step on the host, after the lag counters were measured:
// opens the window when someone lags and none is open, keeps its lagging
// flag while the lag lasts, and lets it go once nobody lags.
void LagWindowStep(bool someoneLags);
