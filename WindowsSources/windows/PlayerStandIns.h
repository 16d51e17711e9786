// What the local player (windows/Player.h) is built on: the end-of-year
// report it derives from (report/) and its pause handler.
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
#include "windows/PauseHandler.h"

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
