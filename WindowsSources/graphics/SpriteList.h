// CSpriteList: an owning, ordered list of drawables that is itself a
// drawable. Members draw first to last (later ones on top) and take events
// last to first; a member answering 1 is deleted, 2 is moved to the end.
// CWindowList holds windows and draws them front to back.
#pragma once

#include "foundation/List.h"
#include "graphics/Sprite.h"

class CSpriteList : public CList<CDrawable*>, public CDrawable {
public:
    CSpriteList() = default;
    ~CSpriteList() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;
    virtual int DrawFrontToBack(CGXDrawType pass);

    void Delete(CDrawable* d);
    void MoveTo(CSpriteList& other);
};

class CWindowList : public CSpriteList {
public:
    int DrawFrontToBack(CGXDrawType pass) override;
};
