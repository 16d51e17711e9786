// Stand-ins under the local player (windows/Player.h): the end-of-year
// report it derives from, with the pages the saved report section reads and
// writes, and the pause handler. The report and pause parts of the game
// replace them.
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

// One page of the end-of-year report. This stand-in keeps no content: it
// writes an empty block and reads only an empty one.
class CGXPage {
public:
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    int32_t filled = 0;  // set when the page read its block
};

class CGXEndOfYearReport {
public:
    // Player messages: the yearly history page's lines, as logged.
    void AddHistory(const char* line) { history.emplace_back(line ? line : ""); }
    std::vector<std::string> history;

    // The report is on screen (the interface routes differently then).
    static inline int32_t _isShown = 0;
    // The country whose report is built: the local player.
    static inline CGXCountry* _pCountry = nullptr;
    static constexpr int kPages = 35;
    ~CGXEndOfYearReport();
    void InitEYR();
    CGXPage* GetPage(int page);
    CGXPage* pages[kPages] = {};
    int32_t built = 0;

    // Creation, annexation and break-up of countries
    // seam: report -- moves the comparison graphs of a slot that changed
    // (recorded: new, old, until the report draws graphs)
    void ChangeGraphs(int32_t newSlot, int32_t oldSlot) { graphsMoved.emplace_back(newSlot, oldSlot); }
    std::vector<std::pair<int32_t, int32_t>> graphsMoved;

    // seam: report -- what the local player asks of its report base: the
    // report takes no event and draws nothing; Show raises the shown flag,
    // SetPage records the page, AddAnotherYear counts.
    int Update(CGXEvent*) { return 0; }
    int Draw(int) { return 0; }
    void Show() { _isShown = 1; }
    void SetPage(int page) { shownPage = page; }
    void AddAnotherYear() { ++yearsAdded; }
    int32_t shownPage = 0;
    int32_t yearsAdded = 0;
    // The report's pages exist (InitEYR ran).
    bool IsInitialised() const { return built != 0; }
};

// seam: pause handler -- never pauses; takes no event and draws nothing.
class CGXPauseHandler {
public:
    int Update(CGXEvent*) { return 0; }
    int Draw(int) { return 0; }
    bool IsPause() const { return paused != 0; }
    int32_t paused = 0;
};

