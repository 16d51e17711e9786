// CDrawable, the base of everything drawn, and CSprite, the drawable of
// nearly every picture of the game: a picture divided into equal-width
// frame columns, with position, hot spot, clipping rectangle, destination,
// blending, light and animation on the animation tick.
//
// Pictures loaded from files are shared through the reference-counted
// picture cache CSprite::_ImageDB (511 buckets), so hundreds of sprites of one
// file cost one picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/HashTable.h"
#include "graphics/ImageBase.h"
#include "graphics/Rect.h"
#include "graphics/Video.h"
#include "foundation/Point.h"

class CGXEvent;
class CGXParser;
class CPalette;

// The number of a draw pass of the display list. Pass 6 draws static world
// sprites into the map surface.
using CGXDrawType = int;
inline constexpr CGXDrawType kDrawPassMap = 0;
inline constexpr CGXDrawType kDrawPassStatic = 6;

// Drawables take the game's events without knowing them. The one event a
// sprite answers by itself is the animation tick; the event layer says
// whether an event is one and how many ticks it carries (false: another
// event, or a tick record too short to hold the count). The event classes
// install it (session/EventProcessHooks.cpp); while none is installed no
// event is a tick.
using AnimationTickReader = bool (*)(CGXEvent* event, int* ticks);
void SetAnimationTickReader(AnimationTickReader reader);
// Whether `event` is an animation tick, and how many ticks it carries, as
// the installed reader says (false while none is installed).
bool ReadAnimationTicks(CGXEvent* event, int* ticks);

class CDrawable : public CVideo {
public:
    ~CDrawable() override = default;
    // 0: not taken; 1: delete me; 2: bring me to the front; 3: consumed.
    virtual int Update(CGXEvent*) { return 0; }
    // Drawables have no script record of their own: -2, not supported.
    virtual int ParseFields(CGXParser&) { return -2; }
    virtual int Draw(CGXDrawType) { return 0; }
};

class CSprite : public CDrawable {
public:
    static constexpr uint32_t kImageBuckets = 511;
    static CHashTable<CImageDescriptor, CImageNode> _ImageDB;

    explicit CSprite(const char* file);
    CSprite();
    CSprite(int width, int height, int bits);
    // A sprite without a picture yet (buttons whose picture comes later).
    explicit CSprite(std::nullptr_t);
    ~CSprite() override;

    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Animation ticks advance an animating sprite (see AnimationTick); it
    // takes no other event.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;

    // Advances an animating sprite by `ticks` animation ticks. Answers 1 when
    // the sprite finished and is to be deleted (deleteWhenFinished), else 0.
    int AnimationTick(int ticks);

    virtual void MoveTo(int x, int y);
    virtual void MoveRel(int dx, int dy);
    virtual bool Within(int x, int y);
    virtual CPoint GetPosition();
    virtual int SetBitmap(const char* file);
    virtual int Create(int width, int height, int bits);
    virtual void SetTotalFrames(int n);
    virtual void SetFrame(int frame);
    virtual void NextFrame();
    virtual void FastForward(int ticks);
    virtual bool IsAnimating() { return period > 0; }

    void Init();
    void SetOrgin(int x, int y) { origin = CPoint(x, y); }
    int GetWidth() const { return picture ? (frameWidth >> scaleShift) : 0; }
    int GetHeight() const { return picture ? (picture->height >> scaleShift) : 0; }
    void SetClippingArea(CRect* r)
    {
        if (r)
            clip = *r;
    }
    void SetClippingArea(int l, int t, int r, int b) { clip = CRect(l, t, r, b); }
    void SetDestinationImage(CImage* d) { destination = d; }
    CImage* GetDestinationImage() const { return destination; }

    int AllocateBitmap(const char* file);
    // Shows the picture (not null) another sprite shows: for a cached one,
    // what AllocateBitmap of its name gives, without the lookup by name.
    int ShareBitmap(CImageNode* node);
    int Individualize();
    int Deallocate();
    const char* GetFileName() const { return picture ? picture->name : ""; }
    int RLEEncond();
    void SetLocalPalette(CPalette* p)
    {
        if (picture)
            picture->palette = p;
    }
    CPalette* GetLocalPalette() const { return picture ? picture->palette : nullptr; }
    int LoadPalette();
    int GetLight() const { return light; }
    CImageNode* GetImage() const { return picture; }

    // Empties the picture cache (at shutdown, before the display goes):
    // pictures no sprite holds are deleted, the others are left to the last
    // sprite that holds them.
    static void FreeImageDB();

    int hidden = 0;
    int stopAtEnd = 0;
    int scaleShift = 0;
    CPoint position;
    CPoint origin;
    int tickCounter = 0;
    int period = 0;
    CImage* destination = nullptr;
    CRect frameRect;
    CRect clip;
    int totalFrames = 1;
    int currentFrame = 0;
    int frameWidth = 0;
    CImageNode* picture = nullptr;
    int deleteWhenFinished = 0;
    int finished = 0;
    int rectangleHit = 0;
    int light = 0;
    CPoint offset;
    CPalette* ownPalette = nullptr;
    int opacity = 32;
};
