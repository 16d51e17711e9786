/*
 * Builds a smooth curve through map points and draws it as a shaded ribbon with a pointed head,
 * the travelled part in green and the rest in red. AddPoint sets tangents as points arrive, Calc
 * turns them into samples, and Show puts the arrow on the display list. Animation ticks lengthen
 * the drawn part through FastForward, which also works out progress from the unit's dates. Calc
 * must follow the last AddPoint and come before Show, which takes its length from the sample
 * count. Startup makes the sprite and colour tables that all arrows share.
 */
#include "sprites/Arrow.h"

#include <cmath>

#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "sprites/DisplayList.h"
#include "sprites/UnitPictureFacts.h"

namespace {

constexpr float kPi = 3.14159265f;

// The x distance the short way across the east-west wrap.
int WrapDx(int dx)
{
    // One correction is enough for two x values less than a world width apart. A distance of
    // exactly half the world keeps its sign.
    if (dx > CGameMapBase::kHalfWorld)
        dx -= CGameMapBase::kWorldWidth;
    else if (dx < -CGameMapBase::kHalfWorld)
        dx += CGameMapBase::kWorldWidth;
    return dx;
}

CPoint Screen(int x, int y)
{
    CPoint s;
    CGameMapBase::WorldToScreen(CPoint(x, y), s);
    return s;
}

}  // namespace

// Rounds the direction to one of eight 45-degree sectors. (10, 0) has angle 0 and takes frame 2;
// (0, -10) has -pi/2, between -5 pi/8 and -3 pi/8, and takes frame 0. Frame 6 stands at both ends
// because the angle jumps from pi to -pi there. A zero step gives frame 2.
void CGXArrowPoint::CalcPointerFrame(float dx, float dy)
{
    const float a = std::atan2(dy, dx);
    if (a < -7 * kPi / 8)
        pointerFrame = 6;
    else if (a < -5 * kPi / 8)
        pointerFrame = 7;
    else if (a < -3 * kPi / 8)
        pointerFrame = 0;
    else if (a < -kPi / 8)
        pointerFrame = 1;
    else if (a < kPi / 8)
        pointerFrame = 2;
    else if (a < 3 * kPi / 8)
        pointerFrame = 3;
    else if (a < 5 * kPi / 8)
        pointerFrame = 4;
    else if (a < 7 * kPi / 8)
        pointerFrame = 5;
    else
        pointerFrame = 6;
}

// ---- Class-wide --------------------------------------------------------------

void CGXArrow2::Startup()
{
    delete _pPointer;
    _pPointer = new CSprite("GFX/Map/T-MAP_ARROWS.bmp");
    _pPointer->SetTotalFrames(8);
    _pPointer->SetLocalPalette(CPalette::FindPalette("arrows.ACT"));
    CGXArrow::_pPalette = CPalette::FindPalette("arrows.act");
    const bool rgb565 = CVideo::_RGBFormat == RGB_565;
    for (int i = 0; i < 256; ++i) {
        // Half a sine wave makes entry 0 black, entry 128 brightest and entry 255 almost black
        // again, so a ribbon shaded from 0 to 255 across its width is bright along the middle.
        // Entry 64 gives red 31 * 0.707 + 0.5, cut to 22.
        const float s = std::sin(static_cast<float>(i) * kPi * (1.0f / 256.0f));
        const int r5 = static_cast<int>(31.0f * s + 0.5f);
        _ColorTable[i] = static_cast<unsigned short>(r5 << (rgb565 ? 11 : 10));
        _ColorTable2[i] = static_cast<unsigned short>(rgb565 ? static_cast<int>(63.0f * s + 0.5f) << 5 : r5 << 5);
    }
}

void CGXArrow2::Shutdown()
{
    delete _pPointer;
    _pPointer = nullptr;
}

// ---- Points and the curve ----------------------------------------------------

CGXArrow2::CGXArrow2(CUnitPictureFacts* u) : unit(u) {}

CGXArrow2::~CGXArrow2()
{
    // The display list must let go of this object before it is destroyed.
    Hide();
    delete[] samples;
}

void CGXArrow2::AddPoint(const CPoint& p, bool known)
{
    CGXArrowPoint np;
    np.x = p.x;
    np.y = p.y;
    np.known = known ? 1 : 0;
    if (!points.empty()) {
        CGXArrowPoint& prev = points.back();
        const float dx = static_cast<float>(WrapDx(p.x - prev.x));
        const float dy = static_cast<float>(p.y - prev.y);
        if (points.size() >= 2) {
            const CGXArrowPoint& before = points[points.size() - 2];
            // Only now is the next point known, so the previous one trades its provisional tangent
            // for half the step between its neighbours: with x at 0, 100 and 300 the middle
            // tangent is 150, not 100.
            prev.tangentX = static_cast<float>(WrapDx(p.x - before.x)) * 0.5f;
            prev.tangentY = static_cast<float>(p.y - before.y) * 0.5f;
        } else {
            prev.tangentX = dx;
            prev.tangentY = dy;
        }
        prev.CalcPointerFrame(dx, dy);
        np.tangentX = dx;
        np.tangentY = dy;
    }
    points.push_back(np);
}

void CGXArrow2::Calc()
{
    // legs is counted only while it is 0, so it keeps its first value when RemoveFirstPoint runs
    // Calc again. Clear resets it.
    if (legs == 0)
        legs = static_cast<int>(points.size()) - 1;
    if (legs < 0)
        legs = 0;
    delete[] samples;
    samples = nullptr;
    if (points.size() < 2) {
        sampleCount = 0;
        return;
    }
    sampleCount = kSamplesPerLeg * (static_cast<int>(points.size()) - 1);
    samples = new Sample[static_cast<size_t>(sampleCount)];
    int n = 0;
    float lastAx = 0, lastAy = 0, lastBx = 0, lastBy = 0;
    bool haveEdges = false;
    for (size_t leg = 0; leg + 1 < points.size(); ++leg) {
        const CGXArrowPoint& P = points[leg];
        const CGXArrowPoint& Q = points[leg + 1];
        const float dx = static_cast<float>(WrapDx(Q.x - P.x));
        const float dy = static_cast<float>(Q.y - P.y);
        const float t0x = P.tangentX, t0y = P.tangentY, t1x = Q.tangentX, t1y = Q.tangentY;
        float prevX = static_cast<float>(P.x), prevY = static_cast<float>(P.y);
        for (int k = 0; k < kSamplesPerLeg; ++k) {
            const float t = 0.1f + 0.0625f * static_cast<float>(k);
            const float a = (t - 1) * t, b = (t - 1) * t * t;
            // A cubic that passes P at t = 0 and Q at t = 1, leaving with P's tangent and arriving
            // with Q's. Neighbouring legs share a tangent and so join without a kink.
            const float mx = static_cast<float>(P.x) + dx * t + (dx - t0x) * a + (t0x + t1x - 2 * dx) * b;
            const float my = static_cast<float>(P.y) + dy * t + (dy - t0y) * a + (t0y + t1y - 2 * dy) * b;
            const float vx = mx - prevX, vy = my - prevY;
            const float len = std::sqrt(vx * vx + vy * vy);
            float ax, ay, bx, by;
            if (len > 0.0f) {
                // The edges lie 6 world units either side of the previous curve point, square to
                // the step: a step of (3, 4) has length 5, so edge a is offset by (-4.8, 3.6).
                // They therefore trail the sample's own mx, my by one step.
                const float kk = 6.0f / len;
                ax = prevX - vy * kk;
                ay = prevY + vx * kk;
                bx = prevX + vy * kk;
                by = prevY - vx * kk;
            } else if (haveEdges) {
                // Two samples at one point give no direction: keep the edges
                // where they were.
                ax = lastAx;
                ay = lastAy;
                bx = lastBx;
                by = lastBy;
            } else {
                ax = bx = prevX;
                ay = by = prevY;
            }
            lastAx = ax, lastAy = ay, lastBx = bx, lastBy = by;
            haveEdges = true;
            samples[n++] = {static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
                            static_cast<int>(by), static_cast<int>(mx), static_cast<int>(my)};
            prevX = mx;
            prevY = my;
        }
    }
}

void CGXArrow2::Show(bool restart)
{
    if (shown)
        return;
    // A restart begins at one sample and grows by one per tick; Draw shows nothing below two.
    drawn = restart ? 1 : sampleCount;
    shown = 1;
    if (gpDisplayList)
        gpDisplayList->Add(this, kPriority, kDrawPassMap);
}

void CGXArrow2::Hide()
{
    if (!shown)
        return;
    shown = 0;
    if (gpDisplayList)
        gpDisplayList->RemoveThis(this);
}

void CGXArrow2::Clear()
{
    // shown is left alone: a cleared arrow stays on the display list and draws nothing while
    // sampleCount is 0.
    points.clear();
    delete[] samples;
    samples = nullptr;
    sampleCount = drawn = progress = legs = 0;
}

void CGXArrow2::RemoveFirstPoint()
{
    if (points.empty())
        return;
    points.erase(points.begin());
    // The samples of the removed leg leave the drawn count too, so the arrow's end stays in place.
    // The remaining points keep their tangents, and with them the shape of the curve.
    drawn -= kSamplesPerLeg;
    if (drawn < 1)
        drawn = 1;
    Calc();
}

// ---- Animation -------------------------------------------------------------

int CGXArrow2::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_TICK_ANIMATIONS_) {
        auto* data = static_cast<CGXAnimTickEventData*>(event->GetEventData());
        if (data && event->GetDataSize() >= sizeof(CGXAnimTickEventData))
            FastForward(data->ticks);
    }
    return 0;
}

void CGXArrow2::FastForward(int ticks)
{
    drawn += ticks;
    if (drawn > sampleCount)
        drawn = sampleCount;
    if (!unit || legs <= 0)
        return;
    const int first = CGXGame::GetStartDate().GetDayOrdinal();
    int start = unit->PictureMoveStart().GetDayOrdinal() - first;
    int arrival = unit->PictureArrival().GetDayOrdinal() - first;
    if (start < 0)
        start = 0;
    if (arrival < start)
        arrival = start;
    const int perDay = gpTimer ? gpTimer->m_nTicksPerDay : 66;
    const float fraction = gpTimer ? gpTimer->m_fDayFraction : 0.0f;
    const int today = (gpTimer ? gpTimer->m_Date : CGXGame::GetCurrentDate()).GetDayOrdinal() - first;
    const float now = static_cast<float>(today) * static_cast<float>(perDay) + static_cast<float>(perDay) * fraction;
    const float s = static_cast<float>(start) * static_cast<float>(perDay);
    const float a = static_cast<float>(arrival) * static_cast<float>(perDay);
    const int whole = kSamplesPerLeg * legs;
    if (a <= s) {
        // A leg that arrives no later than it starts is travelled.
        progress = whole;
        return;
    }
    // legs cancels out, so the span from start to arrival covers one leg's samples. With 66 ticks
    // a day, start 10, arrival 14 and now 12.5, that is (825 - 660) / 264 = 0.625 of a leg. After
    // arrival it runs on up to whole.
    int p = static_cast<int>(static_cast<float>(whole) * (now - s) / ((a - s) * static_cast<float>(legs)));
    progress = p < 0 ? 0 : (p > whole ? whole : p);
}

// ---- Drawing ---------------------------------------------------------------

int CGXArrow2::Draw(CGXDrawType pass)
{
    if (sampleCount == 0 || drawn < 2)
        return 0;
    DrawArrow(CPoint(4 >> CGameMapBase::nZoomLevel, 6 >> CGameMapBase::nZoomLevel));
    DrawArrow(CPoint(0, 0));
    DrawPointers(pass);
    return 0;
}

void CGXArrow2::DrawArrow(const CPoint& offset)
{
    CImage* back = CVideo::pBackBuffer;
    if (!back || !samples)
        return;
    // Zero ticks add no length but refresh progress and cap drawn at sampleCount before it indexes
    // samples.
    FastForward(0);
    CPoint prevA = Screen(samples[0].ax, samples[0].ay);
    CPoint prevB = Screen(samples[0].bx, samples[0].by);
    if (points.size() < 2 || drawn < 2)
        return;
    int i = 1;
    for (size_t leg = 0; leg + 1 < points.size() && i < drawn; ++leg) {
        if (!points[leg].known && !points[leg + 1].known) {
            // A leg between two unknown points is left out, and the ribbon resumes from the next
            // leg's first sample. If it was the last leg, the arrow ends without a head.
            i += kSamplesPerLeg;
            if (i > sampleCount)
                return;
            prevA = Screen(samples[i - 1].ax, samples[i - 1].ay);
            prevB = Screen(samples[i - 1].bx, samples[i - 1].by);
            continue;
        }
        for (int k = 0; k < kSamplesPerLeg && i < drawn; ++k, ++i) {
            CPoint curA = Screen(samples[i].ax, samples[i].ay);
            CPoint curB = Screen(samples[i].bx, samples[i].by);
            unsigned short* table = i < progress ? _ColorTable2 : _ColorTable;
            // Two triangles fill the strip between successive edge pairs, with shade 0 along edge
            // a and 255 along edge b.
            back->DrawGouraudTriangle(prevA, curA, prevB, 0, 0, 255, table, offset);
            back->DrawGouraudTriangle(curB, prevB, curA, 255, 255, 0, table, offset);
            prevA = curA;
            prevB = curB;
        }
    }
    const int n = drawn;
    CPoint h2 = Screen(samples[n - 2].mx, samples[n - 2].my);
    CPoint h1 = Screen(samples[n - 1].mx, samples[n - 1].my);
    // The head narrows from the last edge pair to the newest curve point, with the bright shade
    // 128 at the point before it and 0 at the outline.
    back->DrawGouraudTriangle(prevA, h1, h2, 0, 0, 128, _ColorTable, offset);
    back->DrawGouraudTriangle(prevB, h2, h1, 0, 128, 0, _ColorTable, offset);
}

void CGXArrow2::DrawPointers(CGXDrawType pass)
{
    if (!_pPointer || points.size() < 3)
        return;
    // The first and last points get no pointer. One shared sprite serves every arrow, so frame and
    // position are set before each draw.
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        const CGXArrowPoint& p = points[k];
        if (!p.known)
            continue;
        _pPointer->SetFrame(p.pointerFrame);
        CPoint s = Screen(p.x, p.y);
        _pPointer->MoveTo(s.x - _pPointer->GetWidth() / 2, s.y - _pPointer->GetHeight() / 2);
        _pPointer->Draw(pass);
    }
}

void InstallArrowGameHooks()
{
    gGameHooks.ArrowsStartup = &CGXArrow2::Startup;
    gGameHooks.ArrowsShutdown = &CGXArrow2::Shutdown;
}
