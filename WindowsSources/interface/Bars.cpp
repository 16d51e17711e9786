/*
 * Draws a colour-graded bar and builds the loading display on top of it. CLoadingBar saves the
 * bottom strip of the back buffer in InitUndo, and its Draw restores that strip, paints an inner
 * CScoreBar and the text over it, and presents just that part of the screen. InitUndo must run
 * before Draw, which does nothing without the inner bar. The game drives one shared loading bar
 * through three hooks: create, step and destroy.
 */
#include "interface/Bars.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "interface/InterfaceFont.h"
#include "session/Game.h"

// ---- Score bar -----------------------------------------------------------------

CScoreBar::CScoreBar(unsigned int en, unsigned int w, int r, int g, int b)
    : destination(CVideo::pBackBuffer), enable(en), width(w), red(r), green(g), blue(b)
{
    // Converted once, so a bar has to be built after the screen's pixel format is known.
    dark = TrueToHigh(65, 48, 23);
    light = TrueToHigh(172, 132, 69);
}

void CScoreBar::DrawBorder()
{
    if (!destination)
        return;
    const int w = static_cast<int>(width), h = height;
    CRect r(x, y, x + w, y + h);
    // Darkens what lies under the bar, so the border and the fill are drawn afterwards. Each side
    // then gets a light and a dark line one pixel apart, all outside the darkened area or on its
    // edge.
    destination->HalfIntensity(&r);
    const struct {
        bool lightLine;
        int x0, y0, x1, y1;
    } lines[] = {
        {true, x - 2, y - 2, x + w + 1, y - 2},         {false, x - 1, y - 1, x + w, y - 1},
        {true, x + w + 1, y - 2, x + w + 1, y + h + 1}, {false, x + w + 2, y - 2, x + w + 2, y + h + 2},
        {true, x + w + 1, y + h + 1, x, y + h + 1},     {false, x + w + 2, y + h + 2, x - 1, y + h + 2},
        {true, x - 2, y + h + 2, x - 2, y - 2},         {false, x - 1, y + h + 2, x - 1, y - 1},
    };
    for (const auto& l : lines) {
        // DrawLine16 is given no colour, so lineColor is set before each line.
        destination->lineColor = l.lightLine ? light : dark;
        destination->DrawLine16(CPoint(l.x0, l.y0), CPoint(l.x1, l.y1));
    }
}

int CScoreBar::Draw(CGXDrawType)
{
    if (border)
        DrawBorder();
    // Owners are meant to keep the percentage within 0..100; a negative one
    // would never end the column loop and a larger one would run past the
    // width, so it is held there.
    const int pct = std::clamp(percent, 0, 100);
    CImage* image = destination;
    // A zero percentage or width must not get past here, since both are divisors below.
    if (value > 0 && enable != 0 && pct != 0 && width > 0 && image && image->bytesPerPixel == 2) {
        // 16.16 fixed-point distance in the full bar per drawn column. At 50 percent it is 131072,
        // or 2.0, so a width of 203 draws columns 0 to 101.
        const uint64_t step = static_cast<uint64_t>((100.0 / pct) * 65536.0);
        if (unsigned char* base = image->Lock()) {
            for (uint64_t k = 0; ((k * step) >> 16) <= width; ++k) {
                const uint64_t u = k * step;
                // The colour rises from black at the left to nearly full at the last column,
                // whatever the percentage. In that example the last column has u at 202, so a
                // green of 101 gives 20402 / 203 = 100.
                const unsigned short c = TrueToHigh(static_cast<int>(((u * red) >> 16) / width),
                                                    static_cast<int>(((u * green) >> 16) / width),
                                                    static_cast<int>(((u * blue) >> 16) / width));
                const int col = x + static_cast<int>(k);
                // The pixels are written straight into locked memory with no clipper, so columns
                // and rows off the image are skipped by hand.
                if (col < 0 || col >= image->width)
                    continue;
                for (int row = y; row <= y + height; ++row)
                    if (row >= 0 && row < image->height)
                        reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * image->pitch)[col] = c;
            }
            image->Unlock();
        }
    }
    // Independent of the fill: the number appears even for an empty or disabled bar, and it goes
    // to the back buffer rather than to `destination`.
    if (printValue && pBackBuffer) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", value);
        InterfaceFont("GFX/fonts/garamond14bold.bmp")
            ->PrintDropCenter(number, x + static_cast<int>(width) / 2, y + 1, pBackBuffer, 0xFFFF);
    }
    return 0;
}

// ---- Loading bar ------------------------------------------------------------------

CLoadingBar::CLoadingBar(int n) : steps(n)
{
    top = GetBackBufferHeight() - kArea;
}

CLoadingBar::~CLoadingBar()
{
    delete bar;
}

// Saves the strip and builds a bar sized for the screen width. The old state is dropped first, so
// after an early return Draw finds no bar and leaves the screen alone.
void CLoadingBar::InitUndo()
{
    background.clear();
    delete bar;
    bar = nullptr;
    CImage* back = pBackBuffer;
    if (!back || back->bytesPerPixel != 2)
        return;
    top = back->height - kArea;
    areaHeight = kArea;
    const int w = back->width;
    background.assign(static_cast<size_t>(w) * kArea, 0);
    if (unsigned char* base = back->Lock()) {
        for (int r = 0; r < kArea; ++r) {
            const int row = top + r;
            // Rows off the screen stay zero in the saved copy; DrawUndo skips the same rows.
            if (row >= 0 && row < back->height)
                std::memcpy(&background[static_cast<size_t>(r) * w],
                            base + static_cast<ptrdiff_t>(row) * back->pitch, static_cast<size_t>(w) * 2);
        }
        back->Unlock();
    }
    int heightValue = 45;
    if (w == 1280) {
        bar = new CScoreBar(50, 203, 26, 101, 0);
        heightValue = 71;
    } else if (w == 1024) {
        bar = new CScoreBar(40, 163, 26, 101, 0);
        heightValue = 56;
    } else {
        bar = new CScoreBar(32, 127, 26, 101, 0);
    }
    bar->height = heightValue;
    bar->border = 0;
    bar->printValue = 0;
}

// Null means no text. The string is copied, so the caller's buffer need not outlive the call.
void CLoadingBar::SetText(const char* t)
{
    hasText = t != nullptr;
    text = t ? t : "";
}

void CLoadingBar::DrawUndo()
{
    CImage* back = pBackBuffer;
    if (!back || background.empty() || back->bytesPerPixel != 2)
        return;
    const int w = back->width;
    if (background.size() != static_cast<size_t>(w) * kArea)
        return;  // the screen changed size since the background was saved
    if (unsigned char* base = back->Lock()) {
        for (int r = 0; r < kArea; ++r) {
            const int row = top + r;
            if (row >= 0 && row < back->height)
                std::memcpy(base + static_cast<ptrdiff_t>(row) * back->pitch,
                            &background[static_cast<size_t>(r) * w], static_cast<size_t>(w) * 2);
        }
        back->Unlock();
    }
}

// The saved strip goes back first, so the previous step's fill and text do not show through the
// new ones.
int CLoadingBar::Draw(CGXDrawType type)
{
    // Nothing to restore or fill before the background was saved.
    if (!bar || !pBackBuffer)
        return 0;
    DrawUndo();
    const int w = pBackBuffer->width, h = pBackBuffer->height;
    // These widths must match the cases in InitUndo, which chose the bar's size for the same
    // screens.
    if (w == 1280) {
        bar->x = 547;
        bar->y = 810;
    } else if (w == 1024) {
        bar->x = 438;
        bar->y = 648;
    } else {
        bar->x = 342;
        bar->y = 506;
    }
    // Set on every draw, because a mode change replaces the back buffer the bar was built with.
    bar->destination = pBackBuffer;
    bar->percent = std::clamp(percent, 0, 100);
    // Only needs to be above 0 for the fill to be drawn; the number itself is not printed, as
    // InitUndo turned printValue off.
    bar->value = percent;
    bar->Draw(type);
    if (showText && hasText)
        InterfaceFont("GFX/fonts/garamond20bold.bmp")
            ->PrintDropCenter(text.c_str(), w / 2, h - 30, pBackBuffer, TrueToHigh(255, 189, 0));
    CRect area(0, h - kArea, w, h - 1);
    presented = area;
    if (gpVideo) {
        gpVideo->Update(&area);
        gpVideo->Update(&area);
    }
    return 0;
}

namespace {

CLoadingBar* gLoadingBar = nullptr;

// At most one loading bar exists; a new one replaces the old. The background is saved at once,
// before any step can draw over it.
void BarCreate(int steps)
{
    delete gLoadingBar;
    gLoadingBar = new CLoadingBar(steps);
    gLoadingBar->InitUndo();
}

// A null key keeps the text of the previous step. Steps without a bar are ignored.
void BarStep(int percent, const char* key)
{
    if (!gLoadingBar)
        return;
    gLoadingBar->percent = percent;
    if (key)
        gLoadingBar->SetText(TextStrings.GetString(key));
    gLoadingBar->Draw(0);
}

// Clearing the pointer makes later steps do nothing and lets a second destroy pass.
void BarDestroy()
{
    delete gLoadingBar;
    gLoadingBar = nullptr;
}

}  // namespace

void InstallLoadingBarHooks()
{
    gGameHooks.LoadingBarCreate = BarCreate;
    gGameHooks.LoadingBarStep = BarStep;
    gGameHooks.LoadingBarDestroy = BarDestroy;
}

// The bar stays owned here and the pointer ends with the next create or destroy; null when there
// is none.
CLoadingBar* CurrentLoadingBar()
{
    return gLoadingBar;
}
