/*
 * Draws temporary hints over the game: pulsing squares on the minimap, red minimap dots, message
 * boxes and arrows. The static Add and Assign methods create a hint and hand it to
 * AddToPlayerInfo; from then on its Update reports 1 when it is over, because its time or date has
 * passed, the clear-hints event came or its box or button is done. Boxes and text windows are
 * taken out of the general window handling, so the hint that made them updates, draws and deletes
 * them. An arrow keeps a position for its picture and, for buttons and points, a target it turns
 * towards; province arrows are placed anew from the map view.
 */
#include "windows/HintOverlays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Math.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ButtonDB.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "interface/Window.h"
#include "map/GameMap.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "sound/Sound.h"
#include "sprites/Arrow.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

// The event that clears the hints of a step (the tutorial's).
constexpr int kClearHintsEvent = 196;

// Without a timer the count stays 0, so no time passes for the blips and they stand still.
uint32_t GameTicks() { return gpTimer ? gpTimer->m_nGameTicks : 0; }

CShowDots* Dots() { return gpPlayer ? gpPlayer->GetShowDots() : nullptr; }

CDate MonthsOrToday(int months, int flag)
{
    CDate duration;
    // The months count only with flag 0; with another flag they are ignored and the date stays as
    // constructed.
    if (flag == 0)
        duration.AddMonths(months);
    return duration;
}

// May be null, and MakeTextWindow has fallback sizes for that case.
CFont* ArrowFont() { return gpFontDB ? gpFontDB->GetFont(CPlayerInfoArrow::kFont) : nullptr; }

bool IsType(CGXEvent* event, int type) { return event && static_cast<int>(event->GetType()) == type; }

}  // namespace

// ---- blips ---------------------------------------------------------------

CPlayerInfoBlip::CPlayerInfoBlip(int province, int seconds) : CPlayerInfo(CDate())
{
    // The minimap position is worked out once, from the province's world centre, and doesn't
    // change afterwards.
    const CPoint centre = CGameMap::GetCenterPoint(province);
    const CPoint at = CGameMapView::WorldToMinimap(centre.x, centre.y);
    x = at.x;
    y = at.y;
    // The rings start at staggered levels, the innermost highest and the last at 25, with 51 for
    // the one before it. They therefore wrap one after another, from the inside out, which makes
    // the wave.
    for (int i = 0; i < kRings; ++i)
        level[i] = static_cast<int32_t>(static_cast<float>(kRings - i) * 25.5f);
    if (seconds != 0)
        SetTimer(seconds);
    // Sets the start for the first Draw, which would otherwise count ticks from an unrelated
    // value.
    lastTicks = GameTicks();
}

int CPlayerInfoBlip::Update(CGXEvent*) { return TickReached() ? 1 : 0; }

int CPlayerInfoBlip::Draw(CGXDrawType)
{
    CImage* back = CVideo::pBackBuffer;
    const uint32_t now = GameTicks();
    // Subtracting unsigned numbers keeps the difference right when the counter wraps: from
    // 4294967291 to 5 makes 10. If the count went back, the result is negative and the levels are
    // left alone.
    const int32_t passed = static_cast<int32_t>(now - lastTicks);
    lastTicks = now;
    for (int i = 0; i < kRings; ++i) {
        if (back) {
            // At level 255 the factor is 1 and the minimap shows unchanged; near 0 only red is
            // left.
            const float intensity = static_cast<float>(level[i]) / 255.0f;
            // Ring i is a square 2i + 10 pixels wide: 10 for the innermost, 12 for the next.
            const int left = x - i - 5, top = y - i - 5, right = x + i + 4, bottom = y + i + 4;
            // The four one-pixel edges of the square, corners included once;
            // red stays, green and blue fade.
            CRect edges[4] = {CRect(left, top, right + 1, top + 1), CRect(left, bottom, right + 1, bottom + 1),
                              CRect(left, top + 1, left + 1, bottom), CRect(right, top + 1, right + 1, bottom)};
            for (CRect& e : edges)
                back->ColorRect(&e, intensity, intensity, 1.0f);
        }
        if (passed > 0) {
            // At 4 a tick a ring takes about 64 ticks for a full cycle.
            level[i] += 4 * passed;
            if (level[i] > 255) {
                // A long frame wraps more than once; the wave keeps its phase.
                level[i] = (level[i] - 1) % 255 + 1;
                // Only the innermost ring sounds, once per wave and at most once per Draw, even if
                // a long frame wrapped several times.
                if (i == 0 && gpSound)
                    gpSound->Play(kBlipSound);
            }
        }
    }
    return 0;
}

CPlayerInfoBlip* CPlayerInfoBlip::AddBlip(int province, int seconds)
{
    return static_cast<CPlayerInfoBlip*>(AddToPlayerInfo(new CPlayerInfoBlip(province, seconds)));
}

// ---- minimap dots ------------------------------------------------------------

CPlayerInfoMiniMap::CPlayerInfoMiniMap(int province, CDate duration) : CPlayerInfo(duration)
{
    SetName("info-dot");
    if (CShowDots* dots = Dots()) {
        // The old mode has to be read before hint mode is set, or the destructor would have
        // nothing to go back to.
        savedMode = dots->GetMode();
        dots->SetMode(CShowDots::kModeHint);
        dots->AddProvinceID(province, kDotRed);
    } else {
        savedMode = CShowDots::kModeHint;
    }
}

// The middle parameter is not used; this form does the same as the other constructor.
CPlayerInfoMiniMap::CPlayerInfoMiniMap(int province, int, CDate duration) : CPlayerInfoMiniMap(province, duration) {}

CPlayerInfoMiniMap::~CPlayerInfoMiniMap()
{
    // The hint mode stored here means that it was already on when this hint was made, or that
    // there were no dots. Either way there is nothing to restore. Of several overlapping hints,
    // the one that switched the mode on is the one that puts it back.
    if (savedMode == CShowDots::kModeHint)
        return;
    if (CShowDots* dots = Dots())
        dots->SetMode(savedMode);
}

int CPlayerInfoMiniMap::Update(CGXEvent* event)
{
    // Any one of these ends the hint: its timer, the clear-hints event or its date.
    if (TickReached() || IsType(event, kClearHintsEvent) || DatePassed())
        return 1;
    return 0;
}

void CPlayerInfoMiniMap::AddProvince(int province)
{
    // Adds one more red dot beside the first. The number is not kept here, only passed to the
    // dots.
    if (CShowDots* dots = Dots())
        dots->AddProvinceID(province, kDotRed);
}

// ---- message boxes --------------------------------------------------------------

CPlayerInfoMessage::CPlayerInfoMessage(const char* text, int f, CDate duration) : CPlayerInfo(duration), flag(f)
{
    SetName("info-message");
    box = new CMessageBox(text ? text : "", 666);
    // Only the overlay updates and draws it.
    RemoveMessageBoxWindow(box);
}

// The constructor took the box off the general list, so it is freed here.
CPlayerInfoMessage::~CPlayerInfoMessage() { delete box; }

int CPlayerInfoMessage::Update(CGXEvent* event)
{
    if (IsType(event, kClearHintsEvent) || DatePassed() || !box)
        return 1;
    // Only a 1 from the box ends the hint; its other results are turned into 0 so that they can't
    // be taken for the end.
    return box->Update(event) == 1 ? 1 : 0;
}

int CPlayerInfoMessage::Draw(CGXDrawType type)
{
    if (box)
        box->Draw(type);
    return 0;
}

CPlayerInfoMessage* CPlayerInfoMessage::AddMessageBox(const char* text, int months, int flag)
{
    return static_cast<CPlayerInfoMessage*>(
        AddToPlayerInfo(new CPlayerInfoMessage(text, flag, MonthsOrToday(months, flag))));
}

// ---- arrows -----------------------------------------------------------------------

int CPlayerInfoArrow::DirectionOf(float dx, float dy, int previous)
{
    const float d = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, so the arrow keeps the one it had. Written this way
    // round, the test also catches a distance that is not a number.
    if (!(d > 0.0f))
        return previous;
    // One operation a statement: single precision throughout.
    float ratio = dy / d;
    // Rounding could push the ratio slightly past 1, where asin has no result and the cast to int
    // below would be undefined.
    ratio = std::clamp(ratio, -1.0f, 1.0f);
    float a = std::asin(ratio);
    // Divides by half a turn's half, pi / 2, so the result runs from -1 to 1 and the factor 90
    // turns it into degrees.
    a = a / 1.5707964f;
    int angle;
    // asin covers only the right half of the circle, so directions to the left are mirrored around
    // 180.
    if (dx < 0.0f) {
        float t = a * -90.0f;
        angle = static_cast<int>(t) + 180;
    } else {
        float t = a * 90.0f;
        angle = static_cast<int>(t);
    }
    // Makes 0 point up, with degrees running clockwise on the screen: right (1, 0) gives 90, down
    // (0, 1) gives 180 and left (-1, 0) gives 270.
    return angle + 90;
}

CPlayerInfoArrow::CPlayerInfoArrow(int p, int f, CDate duration) : CPlayerInfo(duration), province(p), flag(f)
{
    SetName("info-arrow");
    // For a province arrow the position is in world coordinates; UpdateProvinceArrow converts it
    // to the screen.
    position = CGameMap::GetCenterPoint(province);
    MakePicture();
}

CPlayerInfoArrow::CPlayerInfoArrow(int p, const char* text, int f, bool atCity, CDate duration)
    : CPlayerInfo(duration), province(p), flag(f)
{
    SetName("info-arrow");
    position = CGameMap::GetCenterPoint(province);
    // The city's own place is used only if it is set: coordinates 0, 0 count as none and leave the
    // province's centre.
    if (atCity)
        if (CProvince* prov = CGXPlayer::ProvinceAt(province); prov && (prov->cityX != 0 || prov->cityY != 0))
            position = CPoint(prov->cityX, prov->cityY);
    if (text)
        MakeTextWindow(text);
    MakePicture();
}

CPlayerInfoArrow::CPlayerInfoArrow(int id, const char* text) : CPlayerInfo(CDate()), buttonId(id)
{
    SetName("info-arrow");
    // Has to come first, since the text window and the picture are both placed from position. The
    // result is not needed here: Update looks for the button again and ends the hint if it is
    // gone.
    PlaceAtButton();
    if (text)
        MakeTextWindow(text);
    MakePicture();
    angle = DirectionOf(static_cast<float>(target.x - position.x), static_cast<float>(target.y - position.y), angle);
}

// Keeps the pointer itself and reads the button through it on each Update, so the button has to
// outlive the arrow.
CPlayerInfoArrow::CPlayerInfoArrow(CGXBtn* b, const char* text) : CPlayerInfo(CDate()), button(b)
{
    SetName("info-arrow");
    PlaceAtButton();
    if (text)
        MakeTextWindow(text);
    MakePicture();
    angle = DirectionOf(static_cast<float>(target.x - position.x), static_cast<float>(target.y - position.y), angle);
}

// Update takes a point whose x is -1 to mean that there is no point, so that x can't be used as a
// real place.
CPlayerInfoArrow::CPlayerInfoArrow(CPoint p, const char* text) : CPlayerInfo(CDate()), point(p)
{
    SetName("info-arrow");
    PlaceAtPoint();
    if (text)
        MakeTextWindow(text);
    MakePicture();
    angle = DirectionOf(static_cast<float>(target.x - position.x), static_cast<float>(target.y - position.y), angle);
}

CPlayerInfoArrow::~CPlayerInfoArrow()
{
    // MakeTextWindow took this window out of gpInterface, which leaves the arrow to free it.
    delete textWindow;
    delete picture;
}

void CPlayerInfoArrow::MakePicture()
{
    picture = new CSprite(kPictureSize, kPictureSize, 8);
    // With the origin in the middle, MoveTo places the arrow's centre and turning it doesn't shift
    // it.
    picture->SetOrgin(kPictureSize / 2, kPictureSize / 2);
    picture->SetLocalPalette(CGXArrow::_pPalette);
    picture->MoveTo(position.x, position.y);
}

void CPlayerInfoArrow::MakeTextWindow(const char* text)
{
    CFont* font = ArrowFont();
    const int fontHeight = font ? font->GetCellHeight() : 16;
    // Without a font, 7 pixels a character are assumed: ten characters make 70, and the window
    // becomes 102 wide.
    const int textWidth = font ? font->Length(text) : static_cast<int>(std::strlen(text)) * 7;
    CPoint at(position.x + 32, position.y - 64);
    textWindow = new CWindow(&at, CPoint(textWidth + 32, fontHeight), 16);
    // The text is printed once into the window's picture; later updates only move the window.
    if (font && textWindow->picture)
        font->PrintCenter(text, textWindow->width / 2, textWindow->height / 2 - fontHeight / 2, textWindow->picture,
                          0xFFFF);
    // Only the arrow updates and draws its text.
    if (gpInterface)
        gpInterface->RemoveWindow(textWindow);
}

bool CPlayerInfoArrow::PlaceAtButton()
{
    CGXBtn* b = button;
    // A button given by number is looked up on each call and never stored, so a replaced button
    // table is picked up without a stale pointer.
    if (!b && buttonId != 0 && gpPlayer && gpPlayer->buttonDB)
        b = gpPlayer->buttonDB->GetButton(buttonId);
    if (!b)
        return false;
    const int bx = b->position.x, by = b->position.y, w = b->GetWidth(), h = b->GetHeight();
    target = CPoint(bx + w / 2, by + h / 2);
    // The arrow sits off the button's upper right corner and aims at its centre: a button at (100,
    // 200), 40 by 20, gives position (140, 180) and target (120, 210).
    position = CPoint(bx + w, by - h);
    // Too close to the top, the arrow goes below instead: at y 10 with height 20 it moves from -10
    // to 30. The next test does the same for the right edge, moving it to the left.
    if (by - h < 0)
        position.y = by + h;
    if (bx + w > CVideo::GetBackBufferWidth() - 1)
        position.x = bx - w;
    return true;
}

void CPlayerInfoArrow::PlaceAtPoint()
{
    target = point;
    // Stands 32 pixels up and to the right of the point, flipped at the edges: on a screen 800
    // wide, x 780 would give 812 and becomes 748.
    position = CPoint(point.x + 32, point.y - 32);
    if (point.y - 32 < 0)
        position.y = point.y + 32;
    if (point.x + 32 > CVideo::GetBackBufferWidth() - 1)
        position.x = point.x - 32;
}

void CPlayerInfoArrow::SetPortPos()
{
    // Moves a province arrow to the port, in the same world coordinates as the centre. If the
    // province isn't found, the arrow stays where it was.
    if (CProvince* p = CGXPlayer::ProvinceAt(province))
        position = CPoint(p->portX, p->portY);
}

int CPlayerInfoArrow::Update(CGXEvent* event)
{
    // The end is tested before anything moves, so a finished hint does no further work, and the
    // code below can use picture without a test.
    if (TickReached() || IsType(event, kClearHintsEvent) || DatePassed() || !picture)
        return 1;
    // Province arrows depend on the map's scroll and zoom and go their own way; the others are
    // placed directly in screen pixels.
    if (IsProvinceArrow())
        return UpdateProvinceArrow(event);
    if (point.x != -1)
        PlaceAtPoint();
    else if (!PlaceAtButton())
        return 1;  // the button went with its table
    if (textWindow) {
        textWindow->x = position.x + 32;
        textWindow->y = position.y - 32;
    }
    picture->MoveTo(position.x, position.y);
    angle = DirectionOf(static_cast<float>(target.x - position.x), static_cast<float>(target.y - position.y), angle);
    const int r = picture->Update(event);
    // An arrow given a button number is over once that button is pressed. One made from a button
    // pointer doesn't end this way.
    if (buttonId != 0 && !button && gpPlayer && gpPlayer->buttonDB)
        if (CGXBtn* b = gpPlayer->buttonDB->GetButton(buttonId); b && b->isDown())
            return 1;
    return r;
}

int CPlayerInfoArrow::UpdateProvinceArrow(CGXEvent* event)
{
    // The placement works in screen pixels: world offsets are shifted down
    // by the zoom level, so the arrow keeps its distance and its bounds at
    // every zoom level (at zoom 0 world and screen pixels agree).
    const int z = std::clamp(static_cast<int>(CGameMapBase::nZoomLevel), 0, 2);
    const CPoint topLeft = CGameMapBase::GetTopLeft();
    const int surfaceW = CGameMapBase::MapSurface ? CGameMapBase::MapSurface->width : CGameMapBase::MapWindow.Width();
    const int surfaceH =
        CGameMapBase::MapSurface ? CGameMapBase::MapSurface->height : CGameMapBase::MapWindow.Height();
    // The world area in view: a surface 800 wide shows 1600 world pixels at zoom 1. Offsets are
    // then measured from the middle of that area.
    const int worldW = surfaceW << z, worldH = surfaceH << z;
    int dx = position.x - (topLeft.x + worldW / 2);
    const int dy = position.y - (topLeft.y + worldH / 2);
    // The world wraps east-west: the province lies on the nearer side.
    if (dx > CGameMapBase::kHalfWorld)
        dx -= CGameMapBase::kWorldWidth;
    else if (dx < -CGameMapBase::kHalfWorld)
        dx += CGameMapBase::kWorldWidth;
    angle = DirectionOf(static_cast<float>(dx), static_cast<float>(dy), angle);
    // Back to screen pixels: 400 world pixels at zoom 2 are 100 on the screen.
    const int sdx = dx >> z, sdy = dy >> z;
    const float d = std::sqrt(static_cast<float>(sdx) * static_cast<float>(sdx) +
                              static_cast<float>(sdy) * static_cast<float>(sdy));
    const CPoint p(surfaceW / 2 + sdx, surfaceH / 2 + sdy);
    CPoint arrow = p, text = p;
    const int textW = textWindow ? textWindow->width : 0, textH = textWindow ? textWindow->height : 0;
    // For a province in or near the view, the arrow is set back from it towards the centre of the
    // view, the text further still. Adding 180 to the angle gives that direction: a province to
    // the right has angle 90, so the arrow stands 32 pixels to its left and points right. A
    // province farther away skips this and is held at the edge by the limits below.
    if (d < static_cast<float>(surfaceW / 2 + 100)) {
        int rx = 0, ry = 0;
        CMath::Calc2DRotation(&rx, &ry, 0, -32, static_cast<short>(angle + 180), 0, 0);
        arrow = CPoint(p.x + rx, p.y + ry);
        if (textWindow) {
            CMath::Calc2DRotation(&rx, &ry, 0, -132, static_cast<short>(angle + 180), -textW / 2, -textH / 2);
            text = CPoint(p.x + rx, p.y + ry);
        }
    }
    // Keeps the arrow inside the surface: at 800 by 600, x stays within 32 to 752 and y within 32
    // to 488. The angle is untouched, so an arrow at the edge still points to the distant
    // province.
    arrow.x = std::min(std::max(arrow.x, 32), surfaceW - 48);
    arrow.y = std::min(std::max(arrow.y, 32), surfaceH - 112);
    if (CVideo::GetBackBufferWidth() <= 800)
        picture->MoveTo(arrow.x + 224, arrow.y);
    else if (arrow.x < 224 && arrow.y < 600)
        picture->MoveTo(224, arrow.y);
    else
        picture->MoveTo(arrow.x, arrow.y);
    if (textWindow) {
        if (text.x < 48)
            text.x = 48;
        // The right limit is applied after the left one, so it wins if the text is too wide for
        // both.
        if (text.x > surfaceW - textW - 48)
            text.x = surfaceW - textW - 48;
        if (text.y < 48)
            text.y = 64;
        if (text.y > surfaceH - textH - 112)
            text.y = surfaceH - textH - 112;
        textWindow->x = text.x + 224;
        textWindow->y = text.y;
    }
    return picture->Update(event);
}

void CPlayerInfoArrow::DrawArrow(short a)
{
    CImageNode* image = picture ? picture->GetImage() : nullptr;
    if (!image)
        return;
    // The picture is drawn again from scratch, as the angle may have changed and the old arrow
    // would show through.
    image->Clear();
    const int cx = image->width / 2, cy = image->height / 2;
    // The arrow at angle 0: tip up, two rear corners and a notch between them. Turned, a corner
    // lies up to about 29 pixels from the centre and its shadow 5 more, so the picture needs some
    // 34 pixels on each side.
    const CPoint shape[4] = {{0, -24}, {-16, 24}, {16, 24}, {0, 12}};
    CPoint r[4];
    for (int i = 0; i < 4; ++i)
        CMath::Calc2DRotation(&r[i].x, &r[i].y, shape[i].x, shape[i].y, a, cx, cy);
    const CPoint &tip = r[0], &left = r[1], &right = r[2], &notch = r[3];
    // Two triangles sharing the line from tip to notch make up the arrow, since one triangle can't
    // have the notch. The index is a colour of the palette set in MakePicture.
    auto pair = [&](int offset, unsigned char index) {
        image->FlatTriangle(tip.x + offset, tip.y + offset, left.x + offset, left.y + offset, notch.x + offset,
                            notch.y + offset, index);
        image->FlatTriangle(tip.x + offset, tip.y + offset, notch.x + offset, notch.y + offset, right.x + offset,
                            right.y + offset, index);
    };
    pair(5, 1);  // the shadow first
    pair(0, 3);
}

int CPlayerInfoArrow::Draw(CGXDrawType type)
{
    if (picture) {
        DrawArrow(static_cast<short>(angle & 0xFFFF));
        picture->Draw(type);
    }
    // Drawn after the arrow, so the text stays on top where they overlap.
    if (textWindow)
        textWindow->Draw(type);
    return 0;
}

CPlayerInfoArrow* CPlayerInfoArrow::AddArrow(int province, int months, int flag)
{
    return static_cast<CPlayerInfoArrow*>(
        AddToPlayerInfo(new CPlayerInfoArrow(province, flag, MonthsOrToday(months, flag))));
}

CPlayerInfoArrow* CPlayerInfoArrow::AddArrowMessage(int province, const char* text, int months, int flag)
{
    // Passes false for atCity, so the arrow points at the province's centre even where a city has
    // its own place.
    return static_cast<CPlayerInfoArrow*>(
        AddToPlayerInfo(new CPlayerInfoArrow(province, text, flag, false, MonthsOrToday(months, flag))));
}

CPlayerInfoArrow* CPlayerInfoArrow::AssignArrowToButton(int buttonId)
{
    // Without text no text window is made, and the hint ends when the button is pressed.
    return static_cast<CPlayerInfoArrow*>(AddToPlayerInfo(new CPlayerInfoArrow(buttonId, nullptr)));
}
