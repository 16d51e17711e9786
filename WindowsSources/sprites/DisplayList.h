// CDisplayList (gpDisplayList): what is drawn in each frame and in which
// order. Every drawable enters once per draw pass it takes part in, with a
// priority; Draw() draws the entries in ascending priority (among equal
// priorities the entry added last first). The animation tick reaches the
// drawables entered with draw type 0, and one that answers 1 to it is deleted.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Sprite.h"

class CGXEvent;

struct CDrawEntry {
    CDrawable* drawable;
    CGXDrawType type;
    int32_t priority;
};

class CDisplayList : public CList<CDrawEntry*> {
public:
    CDisplayList() = default;
    ~CDisplayList() override;
    CDisplayList(const CDisplayList&) = delete;
    CDisplayList& operator=(const CDisplayList&) = delete;

    virtual int Update(CGXEvent* event);
    virtual int Draw();

    // Inserted before the first entry of greater or equal priority.
    void Add(CDrawable* drawable, int priority, CGXDrawType type);
    // The first entry of the drawable and draw type; 1 when one was removed.
    int RemoveThis(CDrawable* drawable, CGXDrawType type);
    // Every entry of the drawable, of any draw type.
    void RemoveThis(CDrawable* drawable);
    // As RemoveThis(drawable, type), and the drawable is deleted too, after
    // its entries of other draw types have left the list.
    int Delete(CDrawable* drawable, CGXDrawType type);
    // Moves the entry of the drawable and type to a new priority; nothing
    // when there is no such entry.
    void ChangePriority(CDrawable* drawable, int priority, CGXDrawType type);

    bool Contains(const CDrawable* drawable) const;
    // Frees every entry (the drawables stay).
    void Clear();
};

extern CDisplayList* gpDisplayList;
