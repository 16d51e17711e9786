// Stand-ins for the local player and the interface state that the saved
// interface section reads and writes: the player's merchant toggle, unit
// groups, religion and treasury slider knobs, the mouse position and the map
// view; the player holds the end-of-year report (report/). The player
// and interface parts of the game replace them.
#pragma once

#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "foundation/List.h"
#include "session/Identity.h"
#include "foundation/Point.h"
#include "nations/Country.h"
#include "world/Mecenat.h"
#include "sprites/GameMapBase.h"
#include "world/GameMap.h"
#include "interface/Button.h"
#include "interface/Slider.h"
#include "report/EndOfYearReport.h"

class CGXParser;
class CLScript;
class CGXEvent;
class CChat;
class CChatShowText;
class CRightClickMenu;
class CGXButtonDB;
class CShowDots;

// The mouse position of the saved interface is the input sampler's.
#include "interface/Input.h"

class CGXPauseHandler {
public:
    bool IsPause() const { return paused != 0; }
    int32_t paused = 0;
};

// Unit stack drawing
// seam: player windows -- the map label font the player loads: measures
// nothing (0 wide, 0 high) and records what it is asked to print (the latest
// 256 lines) until the player loads its font
class CGXMapLabelFont {
public:
    struct Printed {
        std::string text;
        CPoint at;
        unsigned short colour;
    };
    int Length(const char*) const { return 0; }
    int GetCellHeight() const { return 0; }
    void Print(const char* text, int x, int y, unsigned short colour)
    {
        if (printed.size() >= kKept)
            printed.clear();
        printed.push_back({text ? text : "", CPoint(x, y), colour});
    }
    static constexpr size_t kKept = 256;
    std::vector<Printed> printed;
};

class CGXPlayer : public CGXCountry {
public:
    explicit CGXPlayer(CGXCountryID id);
    ~CGXPlayer() override;

    // The tutorial's SetRemoved.
    void SetRemoved(int part) { tutorialPart = part; }

    int32_t timeStopped = 0;
    CGXPauseHandler pauseHandler;
    int32_t merchantToggle = 0;
    CList<CGXID> groups[10];
    CSlider religionSliders[11];
    CSlider treasurySliders[6];
    CGXEndOfYearReport report;
    int32_t tutorialPart = 0;
    CGXMovingMecenatList mecenats;  // the travelling envoys, owned
    int32_t fogRequest = 0;

    // Creation, annexation and break-up of countries
    // seam: player windows -- the side-bar shield, the small flag and the
    // information window are redone (counted until the windows exist)
    void SetShield() { ++nShieldsSet; }
    void InitSmallFlag() { ++nSmallFlagsInit; }
    void RefreshIW() { ++nWindowRefreshes; }
    int32_t nShieldsSet = 0, nSmallFlagsInit = 0, nWindowRefreshes = 0;

    // Player messages: the form of address follows the victory points; a
    // pausing box takes one time-stop hold (HoldTimeStop below); the detail
    // boxes and log lines switch the information window; the
    // chat line is open while the player types in it.
    int32_t victoryPoints = 0;
    int32_t chatOpen = 0;
    int32_t state = -1;
    std::vector<int32_t> switchedStates;
    void SwitchState(int32_t s)
    {
        state = s;
        switchedStates.push_back(s);
    }

    // Interface root and input
    // Time stops while any holder keeps a stop (the search box, pausing
    // boxes, the event window, the tutorial): the clock reads timeStopped
    // as "non-zero stops time", and each holder gives back only its own.
    void HoldTimeStop() { ++timeStopped; }
    void ReleaseTimeStop()
    {
        if (timeStopped > 0)
            --timeStopped;
    }
    // The right-click menu takes the event first (0 or 3); none is open in
    // this stand-in unless a test sets the hook.
    int UpdateRCDM(CGXEvent* event) { return rcdmHook ? rcdmHook(event) : 0; }
    int (*rcdmHook)(CGXEvent* event) = nullptr;
    CRightClickMenu* rightClickMenu = nullptr;  // the open one, if any
    CChat* chatLine = nullptr;                  // the open chat line, if any
    CGXButtonDB* buttonDB = nullptr;            // the interface buttons
    CList<int> tutorialLockedButtons;           // stay disabled in a tutorial
    int32_t lastPressedButton = -1;             // recorded in a tutorial
    // Widgets
    // The confirm dialog's OK: the costly action runs (recorded here until
    // the player's own actions land).
    void PerformConfirmedAction(int action) { confirmedActions.Append(action); }
    CList<int> confirmedActions;
    // The information windows pass the interface buttons on (recorded here
    // until the player's own handler lands).
    void HandleButtonPressed(int id) { pressedButtons.Append(id); }
    CList<int> pressedButtons;

    // Chat and the log's length
    // The chat key (267) of a multiplayer game opens the chat line at
    // (232, 560) after saving and closing the log, or gives the open line
    // the focus; 3 when the key was taken.
    int HandleKeyPress(int key);
    // What the player's update does for the messages: a tick-loop event
    // trims the log by its oldest line while it holds more than 100; chat
    // events and animation ticks reach the received chat lines (made when a
    // multiplayer game first needs them).
    void UpdateMessages(CGXEvent* event);
    CChatShowText* chatShow = nullptr;  // owned

    // World map: the map does not scroll while locked; a tutorial counts
    // the player's scroll actions.
    int32_t scrollLock = 0;
    int32_t scrollCount = 0;

    // Minimap dots: the overlay the interface owns (gpInterface's dot
    // overlay, none before the interface). The type-350 event puts it back
    // to mode 0; every other event goes to the country.
    CShowDots* GetShowDots() const;
    int Update(CGXEvent* event) override;

    // Unit stack drawing
    // seam: player windows -- the label font and the selection marker of
    // the unit stacks on the map: the font records, and the marker records
    // where it would be drawn (the latest 256), until the player loads both
    CGXMapLabelFont labelFont;
    void DrawSelectionMarker(CPoint at)
    {
        if (selectionMarks.size() >= CGXMapLabelFont::kKept)
            selectionMarks.clear();
        selectionMarks.push_back(at);
    }
    std::vector<CPoint> selectionMarks;
};

// The local player's country in a tutorial game: no warships or galleys,
// and cavalry only once the script has reached the step that allows it. The
// tutorial script is read when the country is built (counted until the
// tutorial part exists). The tutorial's own issue grows the rest.
class CGXTutorial : public CGXPlayer {
public:
    explicit CGXTutorial(CGXCountryID id) : CGXPlayer(id) {}
    // The province overloads stay visible beside the overrides.
    using CGXCountry::CanBuildCavalry;
    using CGXCountry::CanBuildWarships;
    using CGXCountry::CanBuildGalleys;
    int CanBuildCavalry() override { return cavalryAllowed != 0 ? 1 : 0; }
    int CanBuildWarships() override { return 0; }
    int CanBuildGalleys() override { return 0; }
    int32_t cavalryAllowed = 0;
    void ParseTutorial() { ++tutorialScriptsRead; }
    int32_t tutorialScriptsRead = 0;
};

extern CGXPlayer* gpPlayer;

// Gives the world the local player (gpPlayer) and the parts of its screen
// that the world's changes reach (nations/LocalPlayer.h). The program's
// start-up installs them; so do the tests that set a player.
void InstallPlayerHooks();
