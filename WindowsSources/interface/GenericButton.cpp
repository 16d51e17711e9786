/*
 * Loads two shared sets of skin tiles and bakes them, with a caption, into one picture per button
 * that holds four faces side by side. InitSprites must run before a captioned button is built,
 * because Reconstruct asserts on an unloaded set. The captioned constructors go through
 * Reconstruct, which picks the set by font height, settles the face width, then paints tiles and
 * text for each state. The back button only adds an event step in front of the base handling.
 */
#include "interface/GenericButton.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "foundation/Fatal.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "interface/InterfaceFont.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

CGenericTiles CGXGenericButton::_Large;
CGenericTiles CGXGenericButton::_Small;

namespace {
// The index is the face number: Reconstruct uses the same k to pick a tile and to place the face.
// For the set tbsmall, state 1 and end 2 load GFX/Interface/tbsmall_over_r.bmp.
const char* const kStates[4] = {"plain", "over", "down", "dis"};
const char* const kEnds[3] = {"c", "l", "r"};
}  // namespace

void CGenericTiles::Init(const char* set)
{
    CPalette* palette = CPalette::FindPalette("tb.bmp");
    for (int k = 0; k < 4; ++k) {
        // Same order as kEnds, centre first; changing one without the other would swap the tiles.
        CSprite** slots[3] = {&centre[k], &left[k], &right[k]};
        for (int e = 0; e < 3; ++e) {
            char file[128];
            std::snprintf(file, sizeof file, "GFX/Interface/%s_%s_%s.bmp", set, kStates[k], kEnds[e]);
            auto* s = new CSprite(file);
            s->SetLocalPalette(palette);
            if (s->GetImage())
                s->GetImage()->hasTransparency = 1;
            *slots[e] = s;
        }
    }
}

void CGenericTiles::Destroy()
{
    for (int k = 0; k < 4; ++k) {
        delete centre[k];
        delete left[k];
        delete right[k];
        // Null pointers make IsLoaded false again, so a later Reconstruct asserts instead of
        // drawing freed tiles, and a second Destroy deletes nothing.
        centre[k] = left[k] = right[k] = nullptr;
    }
}

void CGXGenericButton::InitSprites()
{
    _Large.Init("tb");
    _Small.Init("tbsmall");
}

void CGXGenericButton::DeInitSprites()
{
    _Large.Destroy();
    _Small.Destroy();
}

CGenericTiles* CGXGenericButton::GetTiles(CFont* font)
{
    // A null font takes the large set; a cell height of 14 takes the small one, 15 the large.
    return font && font->GetCellHeight() < 15 ? &_Small : &_Large;
}

int CGXGenericButton::GetNeededCenterBlocks(CFont* font, const char* s)
{
    CGenericTiles* t = GetTiles(font);
    const int cw = t->centre[0] ? t->centre[0]->GetWidth() : 0;
    return cw > 0 ? font->Length(s) / cw + 1 : 1;
}

CGXGenericButton::CGXGenericButton()
{
    if (picture)
        picture->hasTransparency = 1;
}

CGXGenericButton::CGXGenericButton(const char* bitmap) : CGXBtn(bitmap, 0, -1)
{
    if (picture)
        picture->hasTransparency = 1;
}

CGXGenericButton::CGXGenericButton(const char* s, CFont* font, int width) { Reconstruct(s, font, width, nullptr); }

CGXGenericButton::CGXGenericButton(const char* s, const char* s2, CFont* font, int width)
{
    Reconstruct(s, font, width, s2);
}

CGXGenericButton::CGXGenericButton(const char* s, int number, int x, int y, int width, CImage* target)
{
    Reconstruct(s, InterfaceFont("GFX/fonts/garamond14bold.bmp"), width, nullptr);
    id = number;
    // A negative x asks for centring on -x: -400 with a frame 100 wide becomes 400 - 50 = 350.
    // Reconstruct has to come first, as it settles the frame's width.
    if (x < 0)
        x = -x - frameWidth / 2;
    MoveTo(x, y);
    SetDestinationImage(target);
}

// Rebuilds the whole picture from the arguments. The caption is cut to 255 characters and null
// counts as empty; s2 is drawn on the pressed face but not stored, so a later call must pass it
// again to keep it.
void CGXGenericButton::Reconstruct(const char* s, CFont* font, int width, const char* s2)
{
    Deallocate();
    std::snprintf(text, sizeof text, "%s", s ? s : "");
    if (!font)
        _AssertRelease("CGXGenericButton: no font for \"%s\"", text);
    CGenericTiles* tiles = GetTiles(font);
    if (!tiles->IsLoaded())
        _AssertRelease("CGXGenericButton: tile sets not loaded for \"%s\"", text);
    const int lw = tiles->left[0]->GetWidth();
    const int cw = tiles->centre[0]->GetWidth();
    if (cw <= 0)
        _AssertRelease("CGXGenericButton: empty centre tile");
    int n;
    int fw;
    if (width != 0) {
        // Rounds up so that the tiles cover the given width. With ends of 10, centres of 16 and a
        // width of 110, 90 / 16 gives 5, which spans only 100, so n becomes 6 and the tiles span
        // 116. Faces still step by 110: the next face is drawn over the overhang, and the last one
        // is clipped at the picture's edge.
        n = (width - 2 * lw) / cw;
        if (n < 0)
            n = 0;
        while (2 * lw + n * cw < width)
            ++n;
        fw = width;
    } else {
        // The + 1 keeps the centre wider than the longer caption even when the text divides
        // evenly: 96 / 16 + 1 = 7 pieces, 112 pixels.
        n = font->Length(text) / cw + 1;
        if (s2 && font->Length(s2) / cw + 1 > n)
            n = font->Length(s2) / cw + 1;
        fw = 2 * lw + n * cw;
    }
    const int H = tiles->centre[0]->GetHeight();
    Create(4 * fw, H, 16);
    picture->type = IMAGE_SYSTEM;
    picture->Fill16Bit(static_cast<unsigned short>(CImageBase::Transparent16Bit));
    Init();
    const int fh = font->GetCellHeight();
    const int tw = font->Length(text);
    char line[300];
    for (int k = 0; k < 4; ++k) {
        const int x0 = k * fw;
        auto put = [&](CSprite* tile, int px) {
            // The tiles are shared between buttons, so target, clip and position are set again
            // before each draw.
            tile->SetDestinationImage(picture);
            tile->SetClippingArea(0, 0, 4 * fw, H);
            tile->MoveTo(px, 0);
            tile->Draw(kDrawPassMap);
        };
        put(tiles->left[k], x0);
        for (int i = 0; i < n; ++i)
            put(tiles->centre[k], x0 + lw + i * cw);
        put(tiles->right[k], x0 + lw + n * cw);
        const int xc = x0 + fw / 2 - tw / 2;
        const int yc = H / 2 - fh / 2;
        // Print clears the font's drop-shadow flag: the face's own shadow is
        // the black copy one pixel down and right, whatever the font printed
        // last.
        switch (k) {
        case 0:
            // The doubled percent prints as one, so the font receives %000 as a colour prefix to
            // the caption; line has room for these 4 characters beyond the longest caption.
            std::snprintf(line, sizeof line, "%%000%s", text);
            font->Print(line, xc + 1, yc + 1, picture, 0xFFFF);
            font->Print(text, xc, yc, picture, 0xFFFF);
            break;
        case 1:
            std::snprintf(line, sizeof line, "%%000%s", text);
            font->Print(line, xc + 1, yc + 1, picture, 0xFFFF);
            std::snprintf(line, sizeof line, "%%077%s", text);
            font->Print(line, xc, yc, picture, 0xFFFF);
            break;
        case 2:
            // With one caption the pressed face has no shadow and its text moves to where the
            // shadow was. A second caption is centred by its own length and not moved.
            if (!s2) {
                std::snprintf(line, sizeof line, "%%077%s", text);
                font->Print(line, xc + 1, yc + 1, picture, 0xFFFF);
            } else {
                std::snprintf(line, sizeof line, "%%077%s", s2);
                font->Print(line, x0 + fw / 2 - font->Length(s2) / 2, yc, picture, 0xFFFF);
            }
            break;
        default:
            std::snprintf(line, sizeof line, "%%333%s", text);
            font->Print(line, xc, yc, picture, 0xFFFF);
            break;
        }
    }
    picture->hasTransparency = 1;
}

void CGXGenericButton::MakeFaceless(const char* s, int width, int height)
{
    Deallocate();
    std::snprintf(text, sizeof text, "%s", s ? s : "");
    Create(4 * std::max(width, 1), std::max(height, 1), 16);
    picture->Fill16Bit(static_cast<unsigned short>(CImageBase::Transparent16Bit));
    picture->hasTransparency = 1;
    Init();
    rectangleHit = 1;
}

// ---- The BACK button

CGXBackButton::CGXBackButton(const char* caption, CFont* font, int w) : CGXGenericButton(caption, font, w)
{
    shortcut = 14;
}

int CGXBackButton::Update(CGXEvent* event)
{
    // The base toggles on a press and on the shortcut; a back button that
    // is still down is raised first so that it goes down again.
    if (event && isDown() && !disabled && GetPosition().x >= 0 && GetPosition().y >= 0) {
        const int type = static_cast<int>(event->GetType());
        if (type == _CGXEVT_MOUSELBDOWN_ || type == _CGXEVT_KEYUP_) {
            auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
            if (type == _CGXEVT_MOUSELBDOWN_ ? Within(d->x, d->y) : d->key == shortcut)
                Up();
        }
    }
    return CGXGenericButton::Update(event);
}
