// ======================================================================
// The world's drawing: the map's sprites and the interface's display
// list are the real ones; this header gathers them for the world model.
// ======================================================================
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/DisplayList.h"
#include "world/ObjectList.h"
#include "map/SpriteWorld.h"
#include "map/UnitSprite.h"
#include "map/StatusBar.h"
#include "map/Terrain.h"

class CGXEvent;

