// ======================================================================
// The world's drawing: the sprites its objects own, the display list and
// the province sprites; this header gathers them for the world model.
// ======================================================================
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "sprites/DisplayList.h"
#include "world/ObjectList.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "sprites/StatusBar.h"
#include "sprites/Terrain.h"
#include "world/ProvinceSprite.h"

class CGXEvent;

