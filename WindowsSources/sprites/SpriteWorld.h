// CSpriteWorld: a sprite placed on the world map. Its position is in world
// pixels; it is drawn at the current zoom and scroll position into the map
// window, or, made static, into the map surface. Unit, building and effect
// animations are described by sprite scripts:
//
//   sprite = {
//       bitmap = "army_walk.bmp"    # under GFX/Map/Units/bmp/, a bare name
//       frames = 8                  # equal columns, at least 1
//       speed = 25                  # animation ticks per frame
//       origin = { x = 16 y = 30 }  # hot spot in frame pixels
//       palette = "armypalette 3.bmp"
//       static = no
//       transparency = 1            # 1 alpha/opacity, 2 multiply
//       opacity = 16                # 0..32
//   }
#pragma once

#include "graphics/Sprite.h"
#include "sprites/GameMapBase.h"

class CSpriteWorld : public CSprite, public CGameMapBase {
public:
    CSpriteWorld();
    explicit CSpriteWorld(const char* file);
    CSpriteWorld(int width, int height, int bits);
    ~CSpriteWorld() override = default;

    int ParseFields(CGXParser& parser) override;
    int Draw(CGXDrawType pass) override;
    // How often Draw was asked, drawn or not (hidden, off screen, no
    // picture): what the map's redraw statistics count.
    int32_t drawCalls = 0;
    void MoveTo(int x, int y) override;
    void MoveRel(int dx, int dy) override;
    bool Within(int x, int y) override;
    CPoint GetPosition() override { return world; }
    int SetBitmap(const char* file) override;
    // SetBitmap of the picture another sprite shows (see ShareBitmap).
    int SetBitmapOf(CImageNode* node);
    // The frame count; the current frame becomes a random one, drawn from
    // the interface generator (never the game's), and the origin the centre
    // of a frame.
    void SetTotalFrames(int n) override;
    // Held still, a looping picture neither starts on a random frame nor
    // advances; pictures that play once (marks, finishing animations) still
    // run to their end.
    bool IsAnimating() override;

    // Holds the world's looping animations still, so that pictures of a
    // running game can be compared: set from the environment variable
    // VT2_HOLD_STILL (any value), which only the tests set.
    static bool holdStill;

    virtual bool Intersecting(int left, int top, int right, int bottom);
    virtual int GetFrequency() { return frequency; }
    virtual void SetFrequency(int f) { frequency = f; }

    void MakeStatic();
    void MakeNonStatic();
    bool IsStatic() const { return isStatic != 0; }

    // Where the picture's top-left corner lands on the screen.
    CPoint ScreenTopLeft() const;

    CPoint world;
    int frequency = 25;
    int isStatic = 0;

private:
    void WorldInit();
};
