// Stand-ins under the local player (windows/Player.h): the pause handler.
// The player derives from the end-of-year report (report/). The pause part
// of the game replaces them.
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

// seam: pause handler -- never pauses; takes no event and draws nothing.
class CGXPauseHandler {
public:
    int Update(CGXEvent*) { return 0; }
    int Draw(int) { return 0; }
    bool IsPause() const { return paused != 0; }
    int32_t paused = 0;
};

