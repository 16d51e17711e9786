#include "sprites/StatusBar.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/Palette.h"
#include "sprites/UnitPictureFacts.h"

// ---- Status bars -----------------------------------------------------------

namespace {

// The colour a new bar is filled with, the palette's nearest to black. A bar
// is made for every unit and the search walks the whole palette: it is done
// again only when the colours differ from the last ones searched.
int BackgroundIndex(const CPalette& palette)
{
    static CPalette::Color searched[256];
    static int index = -1;
    if (index < 0 || std::memcmp(searched, palette.colors, sizeof searched) != 0) {
        std::memcpy(searched, palette.colors, sizeof searched);
        index = palette.FindClosestColor(0, 0, 0);
    }
    return index;
}

}  // namespace

void CGXStatusBar::InitColors()
{
    _pPalette = CPalette::FindPalette("statusbar.act");
    static const int kColours[kBarColors][3] = {{0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 160, 0}, {255, 0, 0}};
    for (int i = 0; i < kBarColors; ++i)
        DefaultColorIndex[i] =
            static_cast<uint8_t>(_pPalette ? _pPalette->FindClosestColor(kColours[i][0], kColours[i][1], kColours[i][2]) : 0);
    for (int id = 0; id < kCountries; ++id) {
        const uint32_t c = CountryColor ? CountryColor(id) : 0;
        CountryColorIndex[id] = static_cast<uint8_t>(
            _pPalette ? _pPalette->FindClosestColor((c >> 24) & 255, (c >> 16) & 255, (c >> 8) & 255) : 0);
    }
}

CGXStatusBar::CGXStatusBar() : CSpriteWorld(kWidth, kHeight, 8)
{
    // Looked up each time: the palettes may have been loaded again since the
    // last bar was made.
    _pPalette = CPalette::FindPalette("statusbar.act");
    SetLocalPalette(_pPalette);
    if (picture)
        picture->Fill8Bit(static_cast<unsigned char>(_pPalette ? BackgroundIndex(*_pPalette) : 0));
}

void CGXStatusBar::ReDraw(int value, StatusBarColor colour)
{
    const int c = colour >= 0 && colour < kBarColors ? colour : kBarGreen;
    DrawBar(value, DefaultColorIndex[c]);
}

void CGXStatusBar::ReDraw(int value, CGXCountryID country)
{
    // A country id outside the table draws in the standard green.
    DrawBar(value, country >= 0 && country < kCountries ? CountryColorIndex[country] : DefaultColorIndex[kBarGreen]);
}

void CGXStatusBar::DrawBar(int value, unsigned char index)
{
    if (!picture)
        return;
    value = value < 0 ? 0 : (value > 100 ? 100 : value);
    const int inner = picture->width - 4;
    int length = value * inner / 100;
    if (length < 2)
        length = 2;
    if (drawnOn == picture && drawnLength == length && drawnIndex == index)
        return;
    unsigned char* pixels = picture->Lock();
    if (!pixels)
        return;
    // The filled part, then the empty rest of each of the three rows.
    const int filled = std::min(length, std::max(inner, 0));
    const int empty = std::max(inner, 0) - filled;
    for (int row = 2; row <= 4; ++row) {
        unsigned char* line = pixels + row * picture->pitch + 2;
        std::memset(line, index, static_cast<std::size_t>(filled));
        std::memset(line + filled, 255, static_cast<std::size_t>(empty));
    }
    picture->Unlock();
    drawnOn = picture;
    drawnLength = length;
    drawnIndex = index;
}

CGXUnitStatusBar::CGXUnitStatusBar(CUnitPictureFacts* u) : unit(u), icon(new CSpriteWorld("GFX/Interface/profsmall.bmp"))
{
    icon->CSprite::SetTotalFrames(3);
    icon->origin = CPoint(0, 0);
}

CGXUnitStatusBar::~CGXUnitStatusBar() { delete icon; }

namespace {

bool CarriesArmies(CUnitPictureFacts* u) { return u && u->PictureCarriesArmies(); }

}  // namespace

int CGXUnitStatusBar::Draw(CGXDrawType pass)
{
    CSpriteWorld::Draw(pass);
    const int leader = unit ? unit->PictureLeaderType() : -1;
    if (leader == 3 || leader == 2) {
        icon->SetFrame(leader == 3 ? 0 : 1);
        icon->MoveTo(world.x - origin.x - icon->GetWidth(), world.y);
        icon->Draw(pass);
    }
    if (CarriesArmies(unit)) {
        icon->SetFrame(2);
        icon->MoveTo(world.x + origin.x + 6, world.y);
        icon->Draw(pass);
    }
    return 0;
}

bool CGXUnitStatusBar::IsOverUnloadBlubb(CPoint p) { return CarriesArmies(unit) && icon->Within(p.x, p.y); }
