/*
 * Places sprites on the world map, draws and hit-tests them at the current zoom, and builds them
 * from sprite scripts. ScreenTopLeft turns the world position less the origin into a screen
 * corner, which Draw, Within and Intersecting share. The picture can be shared between sprites, so
 * Draw writes this sprite's own scale and light into it before drawing. Setting a bitmap or frame
 * count resets the origin, so a custom origin has to be set afterwards.
 */
#include "sprites/SpriteWorld.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "graphics/Palette.h"

// Read once, when the program's statics are initialised; changing the environment later has no
// effect.
bool CSpriteWorld::holdStill = std::getenv("VT2_HOLD_STILL") != nullptr;

CSpriteWorld::CSpriteWorld() : CSprite() { WorldInit(); }

CSpriteWorld::CSpriteWorld(const char* file) : CSprite(file) { WorldInit(); }

CSpriteWorld::CSpriteWorld(int width, int height, int bits) : CSprite(width, height, bits) { WorldInit(); }

// Called from the constructor bodies, after CSprite has been built, because the origin is worked
// out from the sprite's size.
void CSpriteWorld::WorldInit()
{
    world = CPoint(0, 0);
    origin = CPoint(GetWidth() / 2, GetHeight() / 2);
    clip = MapWindow;
    destination = pBackBuffer;
    isStatic = 0;
}

void CSpriteWorld::MoveTo(int x, int y) { world = CPoint(x, y); }

void CSpriteWorld::MoveRel(int dx, int dy) { world = CPoint(world.x + dx, world.y + dy); }

// The new picture starts as a single frame with a centred origin, whatever was set before, so the
// real frame count must follow this call. The answer is that of the bitmap allocation.
int CSpriteWorld::SetBitmap(const char* file)
{
    int r = AllocateBitmap(file);
    SetTotalFrames(1);
    return r;
}

int CSpriteWorld::SetBitmapOf(CImageNode* node)
{
    int r = ShareBitmap(node);
    SetTotalFrames(1);
    return r;
}

void CSpriteWorld::SetTotalFrames(int n)
{
    if (n < 1) {
        CSprite::SetTotalFrames(n);  // refused and reported there
        return;
    }
    CSprite::SetTotalFrames(n);
    // Presentation only: the game generator must not move when sprites are
    // made, or machines that draw more would fall out of step.
    SetFrame(holdStill ? 0 : UiRand() % n);
    // This overwrites any origin set earlier.
    origin = CPoint(GetWidth() / 2, GetHeight() / 2);
}

bool CSpriteWorld::IsAnimating()
{
    if (holdStill && !stopAtEnd && !deleteWhenFinished)
        return false;
    return CSprite::IsAnimating();
}

void CSpriteWorld::MakeStatic()
{
    // Surface and size are taken as they are now, and a later change of MapSurface is not
    // followed. Without a surface the clip is empty and the destination null.
    int w = MapSurface ? MapSurface->width : 0;
    int h = MapSurface ? MapSurface->height : 0;
    clip = CRect(0, 0, w, h);
    destination = MapSurface;
    isStatic = 1;
}

void CSpriteWorld::MakeNonStatic()
{
    clip = MapWindow;
    destination = pBackBuffer;
    isStatic = 0;
}

CPoint CSpriteWorld::ScreenTopLeft() const
{
    CPoint s;
    // The origin is taken off in world pixels, before zooming, so the hot spot stays on its world
    // point. World (1000, 500) with origin (16, 30) gives (984, 470); with the view at (960, 448),
    // zoom 1 and the window at 0, that is screen (12, 11). The on-screen answer is ignored because
    // a corner off screen can belong to a picture that is partly visible.
    WorldToScreen(CPoint(world.x - origin.x, world.y - origin.y), s);
    return s;
}

int CSpriteWorld::Draw(CGXDrawType pass)
{
    ++drawCalls;
    if (!picture)
        return 0;
    // Alpha and multiply pictures keep their type. Other run-length pictures get theirs at each
    // draw from this sprite's opacity: up to 31 blends, above that draws plainly.
    if (picture->rle && picture->type != IMAGE_ALPHA && picture->type != IMAGE_MULTIPLY) {
        if (opacity <= 31) {
            picture->type = IMAGE_OPACITY;
            picture->opacity = opacity;
        } else {
            picture->type = IMAGE_SYSTEM;
            picture->opacity = 0;
        }
    }
    // The pass decides here, not isStatic: the static pass hands the base class the unzoomed world
    // position and leaves clip and destination as they were set.
    if (pass == kDrawPassStatic) {
        position = world;
        return CSprite::Draw(pass);
    }
    // Zoom and the sprite's own shift add up and are held to 0..4, so zoom 1 with a shift of -2
    // draws at scale 0.
    int s = nZoomLevel + scaleShift;
    picture->scale = s < 0 ? 0 : (s > 4 ? 4 : s);
    picture->light = light;
    destination = pBackBuffer;
    // Taken afresh at each draw, so a moved map window is followed. The clip runs down to the
    // bottom of the back buffer, not to the window's bottom.
    clip = CRect(MapWindow.left, MapWindow.top, MapWindow.right, GetBackBufferHeight());
    if (!destination)
        return 0;
    CPoint at = ScreenTopLeft();
    picture->Draw(at.x, at.y, frameRect, &clip, destination, nullptr);
    return 0;
}

bool CSpriteWorld::Within(int px, int py)
{
    if (!picture)
        return false;
    CPoint s = ScreenTopLeft();
    int w = GetWidth() >> nZoomLevel;
    int h = GetHeight() >> nZoomLevel;
    if (!(s.x <= px && px < s.x + w && s.y <= py && py < s.y + h))
        return false;
    if (rectangleHit)
        return true;
    // The screen offset is scaled back to picture pixels and moved to the current frame's column.
    // At zoom 1, 5 pixels into frame 3 of width 32, it reads column 10 + 96 = 106.
    return !picture->IsPixelTransparent(((px - s.x) << nZoomLevel) + frameWidth * currentFrame,
                                        (py - s.y) << nZoomLevel);
}

bool CSpriteWorld::Intersecting(int left, int top, int right, int bottom)
{
    CPoint s = ScreenTopLeft();
    int w = GetWidth() >> nZoomLevel;
    int h = GetHeight() >> nZoomLevel;
    // Touching edges count as a hit here, whereas Within leaves out the right and bottom edges.
    if (s.x + w < left || s.x > right || s.y + h < top)
        return false;
    return s.y <= bottom;
}

namespace {

// A picture or palette name from a script names one file of its folder:
// no folder parts, nothing that climbs out.
bool IsBareName(const char* name)
{
    return name[0] != '\0' && !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..");
}

}  // namespace

// Most fields are gathered into locals and applied after the block has ended, so their order in
// the script does not matter. Static alone takes effect as it is read.
int CSpriteWorld::ParseFields(CGXParser& parser)
{
    frequency = 25;
    int ox = 0, oy = 0, frames = 1, transparency = 0, level = 0;
    char bitmap[256] = {};
    char paletteName[256] = {};
    // Undoes an earlier static state; "static = no" changes nothing by itself.
    MakeNonStatic();

    if (parser.ParseSimpleStatement() != 1 || parser.GetLhs().type != TOK_SPRITE)
        parser.ParseError("Sprite keyword not found..");
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError("No left curly");

    auto number = [&](const CToken& t) {
        if (t.type != TOK_NUMBER)
            parser.ParseError("SpriteWorld : number expected");
        return ScriptTextToInt(t.text);
    };
    auto name = [&](const CToken& t, char* out) {
        if (!IsBareName(t.text))
            parser.ParseError("SpriteWorld : a file name must be a bare name");
        // Names are cut to 255 characters, which with the folder prefix still fit the path buffer
        // below.
        std::snprintf(out, 256, "%s", t.text);
    };

    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_BITMAP:
            name(value, bitmap);
            break;
        case TOK_FRAMES:
            frames = number(value);
            if (frames < 1)
                parser.ParseError("SpriteWorld : frames must be at least 1");
            break;
        case TOK_SPEED:
            frequency = number(value);
            break;
        case TOK_ORIGIN: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            int q;
            // The nested block is read to its end here, so the outer loop resumes at the next
            // sprite field. Names other than x and y are skipped without an error, unlike unknown
            // sprite fields.
            while ((q = parser.NextBlockStatement()) == 1) {
                if (parser.GetLhs().type == TOK_X)
                    ox = number(parser.GetRhs());
                else if (parser.GetLhs().type == TOK_Y)
                    oy = number(parser.GetRhs());
            }
            if (q == -1)
                parser.ParseError("SpriteWorld : end of file inside origin");
            break;
        }
        case TOK_PALETTE:
            name(value, paletteName);
            break;
        case TOK_STATIC:
            if (value.type == TOK_YES)
                MakeStatic();
            break;
        case TOK_TRANSPARENCY:
            transparency = number(value);
            break;
        case TOK_OPACITY:
            level = number(value);
            break;
        default:
            parser.ParseError("SpriteWorld : Unexpected field");
        }
    }
    if (r == -1)
        parser.ParseError("SpriteWorld : end of file inside sprite");
    if (!bitmap[0])
        parser.ParseError("SpriteWorld : bitmap missing");

    char path[300];
    std::snprintf(path, sizeof path, "GFX/Map/Units/bmp/%s", bitmap);
    // The order matters: SetBitmap resets the frame count to 1, SetTotalFrames recentres the
    // origin, and only then can the script's origin be set. A script without one gets (0, 0), not
    // the centre.
    SetBitmap(path);
    SetTotalFrames(frames);
    SetOrgin(ox, oy);
    if (paletteName[0])
        SetLocalPalette(CPalette::FindPalette(paletteName));
    if (picture)
        picture->Encode(frames);

    // Blending lives in the picture, so every sprite of this bitmap shares it.
    if (picture) {
        // Leaving out the opacity counts as level 0, so "transparency = 1" alone means alpha.
        // Levels 1 to 31 blend and 32 or more draw plainly, both for run-length pictures only.
        // Other pairs, such as transparency 2 with opacity 16, leave the picture's type alone.
        if (transparency == 1 && level == 0) {
            picture->type = IMAGE_ALPHA;
        } else if (transparency == 1 && level >= 1 && level <= 31) {
            if (picture->rle) {
                picture->type = IMAGE_OPACITY;
                picture->opacity = level;
            }
        } else if (transparency == 1 && level >= 32) {
            if (picture->rle) {
                picture->type = IMAGE_SYSTEM;
                picture->opacity = 0;
            }
        } else if (transparency == 2 && level == 0) {
            picture->type = IMAGE_MULTIPLY;
        }
    }
    return 0;
}
