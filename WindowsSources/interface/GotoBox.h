// CGXGotoBox: the province search box. A key ('?' or the key giving -89)
// opens a panel with a text field in the middle of the screen; Return looks
// the text up among the province names, then the country names, and centres
// the map on the match. In single play the clock stands still while the box
// is open (it holds one time stop of the local player's).
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"

class CEditBox;
class CGXEvent;

class CGXGotoBox {
public:
    CGXGotoBox();
    ~CGXGotoBox();
    CGXGotoBox(const CGXGotoBox&) = delete;
    CGXGotoBox& operator=(const CGXGotoBox&) = delete;

    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);

    CSprite* panel;
    CEditBox* field;
    int32_t shown = 0;
    const char* caption = nullptr;

private:
    void Close();
    // The province or capital to centre on; -1 when the text names neither.
    static int Find(const char* text);
    int32_t holdsTime = 0;
};
