/*
 * Shows pictures as animated sprites and runs the lists that draw and update them. Pictures loaded
 * by file name are shared through a cache and counted: AllocateBitmap and ShareBitmap take a hold,
 * Deallocate gives it up, and the last holder deletes the picture. SetTotalFrames divides the
 * picture's width into frames, and SetFrame picks the strip that Draw shows and Within tests.
 * Ticks from the installed reader pass through Update to FastForward, and the answer tells
 * CSpriteList whether to delete the sprite.
 */
#include "graphics/Sprite.h"

#include <cstring>
#include <string>

#include "Elements/Logging.h"
#include "graphics/Palette.h"
#include "graphics/SpriteList.h"

HX_FILE_LOGGER(spriteLog);

// A node's inCache flag must agree with its presence here, since Deallocate and ShareBitmap go by
// the flag alone.
CHashTable<CImageDescriptor, CImageNode> CSprite::_ImageDB(CSprite::kImageBuckets);

namespace {
// While this is null, Update returns 0 and advances no sprite.
AnimationTickReader gAnimationTickReader = nullptr;
}

void SetAnimationTickReader(AnimationTickReader reader) { gAnimationTickReader = reader; }

bool ReadAnimationTicks(CGXEvent* event, int* ticks)
{
    return event && gAnimationTickReader && gAnimationTickReader(event, ticks);
}

CSprite::CSprite(const char* file)
{
    // The picture comes before Init, whose SetTotalFrames(1) takes the frame width from it.
    AllocateBitmap(file);
    Init();
}

CSprite::CSprite() : CSprite("GFX/dummy.bmp") {}

// Leaves the sprite without a picture: its frame width is 0, and Draw and Within return early
// until one is set.
CSprite::CSprite(std::nullptr_t) { Init(); }

CSprite::CSprite(int w, int h, int bits)
{
    picture = new CImageNode(w, h, bits, IMAGE_SYSTEM);
    Init();
    picture->Clear();
}

CSprite::~CSprite()
{
    Deallocate();
    delete ownPalette;
}

void CSprite::Init()
{
    period = 0;
    tickCounter = 0;
    stopAtEnd = 0;
    rectangleHit = 0;
    // The size is read once, here; a later change of the back buffer does not alter the clip.
    clip = CRect(0, 0, GetBackBufferWidth(), GetBackBufferHeight());
    light = 0;
    scaleShift = 0;
    destination = pBackBuffer;
    MoveTo(0, 0);
    origin = CPoint(0, 0);
    SetTotalFrames(1);
    finished = 0;
    deleteWhenFinished = 0;
}

void CSprite::MoveTo(int x, int y) { position = CPoint(x, y); }
void CSprite::MoveRel(int dx, int dy) { position = CPoint(position.x + dx, position.y + dy); }
CPoint CSprite::GetPosition() { return position + offset; }

// ---- Pictures --------------------------------------------------------------

int CSprite::AllocateBitmap(const char* file)
{
    // The cached picture it shows already (a unit's sprite is set anew at
    // every turn and step): while a node is cached, the lookup of its own
    // spelling finds it and no other. (Another spelling takes the lookup.)
    if (picture && picture->inCache && file && std::strcmp(picture->key.name, file) == 0)
        return 1;
    Deallocate();
    CImageDescriptor key(file);
    if (CImageNode* node = _ImageDB.Find(key)) {
        ++node->refCount;
        picture = node;
        return 1;
    }
    auto* node = new CImageNode(file, IMAGE_SYSTEM, false);
    // The new node starts with this sprite's hold. The flag is set along with the Add so that
    // Deallocate takes the node out of the table before deleting it.
    node->refCount = 1;
    node->inCache = true;
    _ImageDB.Add(node);
    picture = node;
    return 1;
}

int CSprite::ShareBitmap(CImageNode* node)
{
    // A cached node is the only one its own name finds, so taking it is
    // what the lookup would give; a private picture goes by its name.
    if (!node->inCache)
        return AllocateBitmap(node->key.name);
    // Without this test, Deallocate could delete the very node being taken when this sprite is its
    // last holder.
    if (picture == node)
        return 1;
    Deallocate();
    ++node->refCount;
    picture = node;
    return 1;
}

int CSprite::Deallocate()
{
    if (!picture)
        return 0;
    if (--picture->refCount <= 0) {
        // By identity: a private picture is not in the cache at all.
        if (picture->inCache)
            _ImageDB.RemoveObject(picture);
        delete picture;
    }
    picture = nullptr;
    return 1;
}

int CSprite::SetBitmap(const char* file)
{
    // Origin and frame count start over even when the picture stays the same, so a caller with
    // several frames must call SetTotalFrames afterwards.
    origin = CPoint(0, 0);
    AllocateBitmap(file);
    SetTotalFrames(1);
    return 1;
}

int CSprite::Create(int w, int h, int bits)
{
    Deallocate();
    picture = new CImageNode(w, h, bits, IMAGE_SYSTEM);
    picture->refCount = 1;
    // Keeps the frame count but works out the width again: a new picture 120 wide with 4 frames
    // gives frames of 30. The animation returns to frame 0.
    SetTotalFrames(totalFrames);
    return 1;
}

int CSprite::Individualize()
{
    // The name is copied first because Deallocate may delete the node that holds it. The new node
    // stays out of the cache, so changes to it do not show in other sprites.
    std::string file = picture ? picture->key.name : "";
    if (file.empty())
        return 0;
    Deallocate();
    picture = new CImageNode(file.c_str(), IMAGE_SYSTEM, false);
    picture->refCount = 1;
    SetTotalFrames(totalFrames);
    return 1;
}

int CSprite::RLEEncond() { return picture ? picture->Encode(totalFrames) : 0; }

int CSprite::LoadPalette()
{
    if (!picture)
        return 0;
    delete ownPalette;
    ownPalette = new CPalette;
    std::snprintf(ownPalette->name, sizeof ownPalette->name, "%.255s", picture->name);
    int r = ownPalette->LoadBmpPalette(picture->name);
    // LoadBmpPalette fills only colors, so the 16-bit tables have to be built here.
    ownPalette->Calc16BitPalette();
    picture->palette = ownPalette;
    return r;
}

void CSprite::FreeImageDB()
{
    // A picture a sprite still holds (a province's unit sprites live as long
    // as the program) leaves the cache but stays alive: the last sprite to
    // let go of it deletes it.
    for (uint32_t b = 0; b < _ImageDB.GetBucketCount(); ++b)
        for (auto* e = _ImageDB.GetBucket(b); e; e = e->next) {
            // With the flag cleared, a later Deallocate does not look for the node in the emptied
            // table.
            if (e->object->refCount > 0)
                e->object->inCache = false;
            else
                delete e->object;
        }
    // The entries go only after the walk, which still needs each one's next pointer.
    _ImageDB.RemoveAll();
}

// ---- Frames and animation --------------------------------------------------

void CSprite::SetTotalFrames(int n)
{
    if (n < 1) {
        // Frame widths come from a division by the count.
        spriteLog.error("sprite \"%s\": %d frames refused", GetFileName(), n);
        return;
    }
    totalFrames = n;
    // Whole pixels only: a width of 100 in 3 frames gives 33, and the last column is never shown.
    frameWidth = picture ? picture->width / n : 0;
    SetFrame(0);
}

void CSprite::SetFrame(int f)
{
    // With a frame width of 32, frame 3 covers columns 96 up to 128. f is not checked here, so
    // callers keep it below totalFrames.
    if (picture)
        frameRect = CRect(f * frameWidth, 0, f * frameWidth + frameWidth, picture->height);
    currentFrame = f;
}

int CSprite::Update(CGXEvent* event)
{
    int ticks = 0;
    if (!event || !gAnimationTickReader || !gAnimationTickReader(event, &ticks))
        return 0;
    return AnimationTick(ticks);
}

int CSprite::AnimationTick(int ticks)
{
    if (!IsAnimating())
        return 0;
    FastForward(ticks);
    // CSpriteList::Update takes the 1 as a request to remove and delete this sprite.
    return deleteWhenFinished && finished ? 1 : 0;
}

void CSprite::FastForward(int n)
{
    if (period <= 0)
        return;
    // Ticks short of a whole period carry over: with a period of 4, 3 ticks stored and 6 new ones
    // make 9, which is 2 steps and 1 left.
    tickCounter += n;
    int steps = tickCounter / period;
    tickCounter -= steps * period;
    // Reaching the count means the last frame has passed: of 8 frames, frame 6 plus 2 steps sets
    // finished and wraps to frame 0. With stopAtEnd the sprite rests on frame 0, and the zero
    // period makes later calls return at once.
    if (currentFrame + steps >= totalFrames) {
        finished = 1;
        if (stopAtEnd) {
            SetFrame(0);
            period = 0;
            tickCounter = 0;
            return;
        }
    }
    SetFrame((currentFrame + steps) % totalFrames);
}

void CSprite::NextFrame()
{
    // Counts one tick a call and moves at most one frame. Here the wrap to frame 0 sets finished,
    // and stopAtEnd is not consulted.
    ++tickCounter;
    if (period != 0 && tickCounter >= period) {
        int next = (currentFrame + 1) % totalFrames;
        SetFrame(next);
        tickCounter = 0;
        if (next == 0)
            finished = 1;
    }
}

// ---- Drawing and hit tests -------------------------------------------------

int CSprite::Draw(CGXDrawType)
{
    if (hidden || !picture)
        return 0;
    // Type, opacity, scale and light are stored in the picture, which other sprites may share, so
    // they are set again before each draw. Alpha and multiply pictures keep their type; for the
    // other encoded ones an opacity up to 31 selects the blended type.
    if (picture->rle && picture->type != IMAGE_ALPHA && picture->type != IMAGE_MULTIPLY) {
        if (opacity <= 31) {
            picture->type = IMAGE_OPACITY;
            picture->opacity = opacity;
        } else {
            picture->type = IMAGE_SYSTEM;
            picture->opacity = 0;
        }
    }
    picture->scale = scaleShift < 0 ? 0 : (scaleShift > 4 ? 4 : scaleShift);
    picture->light = light;
    picture->Draw(position.x - origin.x + offset.x, position.y - origin.y + offset.y, frameRect, &clip,
                  destination, nullptr);
    return 0;
}

bool CSprite::Within(int px, int py)
{
    if (!picture)
        return false;
    // The same sum as in Draw, so the test follows the drawn place: position 100, origin 20 and
    // offset 5 put the left edge at 85.
    int lx = px - (position.x - origin.x + offset.x);
    int ly = py - (position.y - origin.y + offset.y);
    if (lx < 0 || lx >= (frameWidth >> scaleShift) || ly < 0 || ly >= (picture->height >> scaleShift))
        return false;
    if (rectangleHit)
        return true;
    // Moves the column into the current frame's strip: column 5 of frame 2, with frames 64 wide,
    // is picture column 133.
    return !picture->IsPixelTransparent(lx + frameWidth * currentFrame, ly);
}

// ---- Sprite lists ----------------------------------------------------------

CSpriteList::~CSpriteList()
{
    // The list owns its entries, so they are deleted before the list is emptied.
    Visit([](CDrawable* d) { delete d; });
    RemoveAll();
}

int CSpriteList::Draw(CGXDrawType pass)
{
    for (CDrawable* d : *this)
        if (d)
            d->Draw(pass);
    return 0;
}

int CSpriteList::DrawFrontToBack(CGXDrawType pass)
{
    for (auto it = Last(); !it.IsEnd();) {
        // Taken before the call, so the walk does not depend on the current entry afterwards.
        auto prev = it.Prev();
        if (*it)
            (*it)->Draw(pass);
        it = prev;
    }
    return 0;
}

int CWindowList::DrawFrontToBack(CGXDrawType pass) { return CSpriteList::DrawFrontToBack(pass); }

int CSpriteList::Update(CGXEvent* event)
{
    // Runs from last to first, against the order of Draw, so what was drawn on top is asked first.
    // A nonzero answer ends the walk, and the entries before it do not get the event.
    for (auto it = Last(); !it.IsEnd();) {
        auto prev = it.Prev();
        CDrawable* d = *it;
        int answer = d ? d->Update(event) : 0;
        if (answer == 1) {
            Remove(it);
            delete d;
            return 3;
        }
        if (answer == 2) {
            // At the end of the list the entry is drawn last by Draw and asked first by the next
            // Update.
            Remove(it);
            Append(d);
            return 3;
        }
        if (answer != 0)
            return 3;
        it = prev;
    }
    return 0;
}

void CSpriteList::Delete(CDrawable* d)
{
    // Taken off the list first, so the list never holds a deleted entry.
    Remove(d);
    delete d;
}

void CSpriteList::MoveTo(CSpriteList& other)
{
    for (CDrawable* d : other)
        Append(d);
}
