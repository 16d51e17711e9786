/*
 * Paints small percentage bars into 8-bit pictures and draws sprites tied to provinces. InitColors
 * fills static colour tables shared by the bars; ReDraw turns a colour or country into a palette
 * index from them and DrawBar writes the pixels. The unit bar places its icons beside the bar, and
 * the mouse test relies on where the last draw left them. The province sprites put visibility and
 * fading in front of the unit sprite's Update and Draw, and a 1 from Update means the sprite is
 * finished.
 */
#include "map/StatusBar.h"

#include "graphics/Palette.h"
#include "military/NavalUnit.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/WorldStandIns.h"
#include "world/Province.h"

// ---- Status bars -----------------------------------------------------------

void CGXStatusBar::InitColors()
{
    // Without this palette every table entry becomes index 0.
    _pPalette = CPalette::FindPalette("statusbar.act");
    static const int kColours[kBarColors][3] = {{0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 160, 0}, {255, 0, 0}};
    for (int i = 0; i < kBarColors; ++i)
        DefaultColorIndex[i] =
            static_cast<uint8_t>(_pPalette ? _pPalette->FindClosestColor(kColours[i][0], kColours[i][1], kColours[i][2]) : 0);
    // Slots without a country keep c = 0 and so get the index nearest to black.
    for (int id = 0; id < kCountries; ++id) {
        uint32_t c = 0;
        if (id < CGXCountry::kSlots && CGXCountry::_pCountry[id])
            c = CGXCountry::_pCountry[id]->GetCountryColor();
        // Red sits in the top byte, then green, then blue; the lowest byte is ignored. 0xFF800000
        // gives 255, 128, 0.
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
        picture->Fill8Bit(static_cast<unsigned char>(_pPalette ? _pPalette->FindClosestColor(0, 0, 0) : 0));
}

void CGXStatusBar::ReDraw(int value, StatusBarColor colour)
{
    // A colour outside the table falls back to green, so the index below stays in range.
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
    // Clamping first keeps length between 0 and inner, so the loop below cannot colour past the
    // bar's end.
    value = value < 0 ? 0 : (value > 100 ? 100 : value);
    // Two columns stay free at each side. At a width of 44 inner is 40, so value 50 gives 20
    // pixels; value 3 gives 1, which is raised to 2. Even value 0 therefore shows a stub.
    const int inner = picture->width - 4;
    int length = value * inner / 100;
    if (length < 2)
        length = 2;
    unsigned char* pixels = picture->Lock();
    if (!pixels)
        return;
    for (int row = 2; row <= 4; ++row) {
        // Rows are stepped by pitch, the stored length of a row, which may differ from the width.
        unsigned char* line = pixels + row * picture->pitch + 2;
        // The rest of the row is overwritten with index 255, so a shorter bar erases the longer
        // one drawn before it.
        for (int x = 0; x < inner; ++x)
            line[x] = x < length ? index : 255;
    }
    picture->Unlock();
}

// The bar owns the icon and deletes it; the unit is only pointed to.
CGXUnitStatusBar::CGXUnitStatusBar(CGXUnit* u) : unit(u), icon(new CSpriteWorld("GFX/Interface/profsmall.bmp"))
{
    // Frame 0 is for leader type 3, frame 1 for leader type 2 and frame 2 marks troops on board.
    icon->CSprite::SetTotalFrames(3);
    icon->origin = CPoint(0, 0);
}

CGXUnitStatusBar::~CGXUnitStatusBar() { delete icon; }

namespace {

// Shared by Draw and IsOverUnloadBlubb, so the marker reacts to the mouse under the same condition
// that draws it.
bool CarriesArmies(CGXUnit* u) { return u && u->GetFleet() && u->GetFleet()->HasTroopsOn(); }

}  // namespace

int CGXUnitStatusBar::Draw(CGXDrawType pass)
{
    CSpriteWorld::Draw(pass);
    // -1 matches neither leader type, so a bar without a unit shows no leader icon.
    const int leader = unit ? static_cast<int>(unit->GetHighestRanking()->leaderType) : -1;
    if (leader == 3 || leader == 2) {
        icon->SetFrame(leader == 3 ? 0 : 1);
        icon->MoveTo(world.x - origin.x - icon->GetWidth(), world.y);
        icon->Draw(pass);
    }
    // One sprite serves both icons. The marker has to be drawn last, because IsOverUnloadBlubb
    // tests the place where the sprite was left.
    if (CarriesArmies(unit)) {
        icon->SetFrame(2);
        icon->MoveTo(world.x + origin.x + 6, world.y);
        icon->Draw(pass);
    }
    return 0;
}

// The troops are checked first: without them the icon may still stand at the leader's place, left
// of the bar.
bool CGXUnitStatusBar::IsOverUnloadBlubb(CPoint p) { return CarriesArmies(unit) && icon->Within(p.x, p.y); }

// ---- Province sprites --------------------------------------------------------

namespace {

CProvince* ProvinceOf(int id) { return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

bool GameRunning() { return gpGame && !gpGame->m_bEnded; }

}  // namespace

int CProvinceSprite::Update(CGXEvent* event)
{
    // Returns 1 in the front end without passing the event on, the same answer a finished fade
    // gives.
    if (CGXGame::InFrontEnd())
        return 1;
    return CUnitSprite::Update(event);
}

int CProvinceSprite::Draw(CGXDrawType pass)
{
    if (!GameRunning())
        return 0;
    CProvince* p = ProvinceOf(province);
    mapSprite->light = p && p->viewable ? 0 : 1;
    // Known provinces draw only while bit 0 of the map mode's flags is set; straits draw in every
    // map mode.
    if (p && p->knownToPlayer && ((CGameMapBase::MapMode.flags & 1) || IsStraits()))
        CUnitSprite::Draw(pass);
    return 0;
}

// province belongs to the base class, so it is set in the body and not in the initialiser list.
CFadingProvinceSprite::CFadingProvinceSprite(int id, int ticks) : duration(ticks) { province = id; }

int CFadingProvinceSprite::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_TICK_ANIMATIONS_) {
        auto* data = static_cast<CGXAnimTickEventData*>(event->GetEventData());
        // The payload's size is checked before ticks is read.
        if (data && event->GetDataSize() >= sizeof(CGXAnimTickEventData)) {
            elapsed += data->ticks;
            // A duration of 0 (or less) has nothing to fade: gone at once.
            if (duration <= 0 || elapsed >= duration) {
                // Made fully transparent as well, so nothing shows if it is drawn once more before
                // it is deleted.
                mapSprite->opacity = 0;
                return 1;
            }
            // Opacity runs from 32 down to 0: with duration 200 and elapsed 50 it is 32 - 8 = 24.
            int o = 32 - static_cast<int>(static_cast<float>(elapsed) * 32.0f / static_cast<float>(duration));
            mapSprite->opacity = o < 0 ? 0 : (o > 32 ? 32 : o);
        }
    }
    return CProvinceSprite::Update(event);
}

int CFadingProvinceSprite::Draw(CGXDrawType pass)
{
    CProvince* p = ProvinceOf(province);
    // Stricter than the base class, which also draws known provinces that are out of sight.
    if (!p || !p->viewable)
        return 0;
    return CProvinceSprite::Draw(pass);
}
