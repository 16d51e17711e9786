// ======================================================================
// STAND-IN: the headless display list.
//
// The world model's map pictures are the map's real sprites (included
// here for the world's headers); the display list only keeps its entries
// so tests can see them. The interface root replaces it under its name.
// ======================================================================
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "world/ObjectList.h"
#include "map/SpriteWorld.h"
#include "map/UnitSprite.h"
#include "map/StatusBar.h"
#include "map/Terrain.h"

class CGXEvent;

// The map's sprites are the real ones; only the display list below stays
// headless until its issue.
// The display list: drawables by draw pass, ordered by priority. Headless,
// it keeps the entries so they can be checked and taken out again.
class CDisplayList {
public:
    struct Entry {
        CDrawable* drawable;
        int32_t priority;
        CGXDrawType type;
    };
    ~CDisplayList();
    void Add(CDrawable* drawable, int priority, CGXDrawType type);
    // Takes every entry of the drawable out (the drawable is not deleted).
    void Remove(CDrawable* drawable);
    bool Contains(const CDrawable* drawable) const;
    int GetSize() const { return m_entries.GetSize(); }
    void Clear();

private:
    CList<Entry*> m_entries;
};
extern CDisplayList* gpDisplayList;
