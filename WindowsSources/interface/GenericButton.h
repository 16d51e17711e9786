// CGXGenericButton: a text button whose four faces are assembled from skin
// tiles (a left end, repeated centre pieces and a right end per state),
// sized to its text or to a given width, with the caption printed in the
// colours of each state. Fonts under 15 pixels take the small tile set.
#pragma once

#include "interface/Button.h"

class CFont;
class CImage;

// One tile set: centre, left and right tiles for the states plain, over,
// down and disabled.
class CGenericTiles {
public:
    void Init(const char* set);
    void Destroy();
    bool IsLoaded() const { return centre[0] != nullptr; }
    CSprite* centre[4] = {};
    CSprite* left[4] = {};
    CSprite* right[4] = {};
};

class CGXGenericButton : public CGXBtn {
public:
    CGXGenericButton();
    explicit CGXGenericButton(const char* bitmap);
    CGXGenericButton(const char* text, CFont* font, int width);
    CGXGenericButton(const char* text, const char* text2, CFont* font, int width);
    CGXGenericButton(const char* text, int id, int x, int y, int width, CImage* target);

    static void InitSprites();
    static void DeInitSprites();
    static CGenericTiles* GetTiles(CFont* font);
    static int GetNeededCenterBlocks(CFont* font, const char* text);

    void Reconstruct(const char* text, CFont* font, int width, const char* text2);
    // A button of the given size with the caption but blank faces, hit on
    // its whole rectangle: for runs without the interface's pictures.
    void MakeFaceless(const char* text, int width, int height);
    const char* GetText() const { return text; }

    char text[256] = {};

    static CGenericTiles _Large;
    static CGenericTiles _Small;
};

// A window's BACK button: a text button whose shortcut is Escape. A press
// on it or Escape always leaves it down, even when it was still down from
// the last one (the window then leaves at once); it springs back up when
// the mouse button is no longer held.
class CGXBackButton : public CGXGenericButton {
public:
    CGXBackButton(const char* text, CFont* font, int width);
    int Update(CGXEvent* event) override;
};
