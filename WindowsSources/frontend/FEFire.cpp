#include "frontend/FEFire.h"

#include "foundation/Random.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"

namespace {
// The fuel pattern is the stripe picture's first 32 bytes.
constexpr int kFuelBytes = 32;
}  // namespace

CFEFire::CFEFire()
{
    m_nWidth = CVideo::GetBackBufferWidth();
    // The fuel rows reach 31 values either side of the last row's start.
    if (m_nWidth < 32)
        m_nWidth = 32;
    m_heat.assign(static_cast<size_t>(m_nWidth) * kRows, 0);
    for (int k = 0; k < 128; ++k)
        m_colours[k] = CVideo::TrueToHigh(2 * k, 0, 0);
    for (int k = 128; k < 256; ++k)
        m_colours[k] = CVideo::TrueToHigh(255, 2 * (k - 128), 0);
    for (int x = 0; x < m_nWidth; ++x)
        m_heat[static_cast<size_t>(99) * m_nWidth + x] = static_cast<uint16_t>(UiRand() % 255);
    m_pStripe = new CImage("GFX/Interface/frontend/stripe16.bmp", IMAGE_SYSTEM, false);
}

CFEFire::~CFEFire() { delete m_pStripe; }

int CFEFire::Update(CGXEvent*)
{
    const int w = m_nWidth;
    uint16_t* heat = m_heat.data();
    for (int i = 1; i <= 99 * w - 2; ++i)
        heat[i] = static_cast<uint16_t>(((heat[i + w - 1] + heat[i + w] + heat[i + w + 1] + heat[i]) >> 2) - 1);
    for (int p = 99 * w - 16; p <= 100 * w + 15; ++p) {
        heat[p] = static_cast<uint16_t>(heat[p] - 4);
        if (heat[p] <= 32768)
            continue;
        // Gone below zero: a new spark, spreading three cells either side.
        const int v = UiRand() % 256;
        const int q = v / 4, h = v / 2, s = q + h;
        heat[p - 3] = static_cast<uint16_t>(heat[p - 3] + q);
        heat[p + 3] = static_cast<uint16_t>(heat[p + 3] + q);
        heat[p - 2] = static_cast<uint16_t>(heat[p - 2] + h);
        heat[p + 2] = static_cast<uint16_t>(heat[p + 2] + h);
        heat[p - 1] = static_cast<uint16_t>(heat[p - 1] + s);
        heat[p + 1] = static_cast<uint16_t>(heat[p + 1] + s);
        heat[p] = static_cast<uint16_t>(v);
        if (!m_pStripe)
            continue;
        const unsigned char* fuel = m_pStripe->Lock();
        const int bytes = m_pStripe->pitch * m_pStripe->height;
        for (int j = 0; fuel && j < kFuelBytes && j < bytes; ++j)
            heat[p - 16 + j] = static_cast<uint16_t>(heat[p - 16 + j] + fuel[j] / 2);
        m_pStripe->Unlock();
    }
    return 0;
}

int CFEFire::Draw(CGXDrawType)
{
    if (CVideo::_RGBFormat == RGB_565)
        Draw565();
    else
        Draw555();
    return 0;
}

// The ramp was made for the display's format, so both routines map alike.
void CFEFire::Draw565() { DrawRows(); }
void CFEFire::Draw555() { DrawRows(); }

void CFEFire::DrawRows()
{
    CImage* back = CVideo::pBackBuffer;
    if (!back || back->bitsPerPixel != 16)
        return;
    unsigned char* pixels = back->Lock();
    if (!pixels)
        return;
    const int w = m_nWidth < back->width ? m_nWidth : back->width;
    for (int r = 0; r < kDrawnRows && 2 * r + 1 < back->height; ++r)
        for (int line = 0; line < 2; ++line) {
            auto* out = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(2 * r + line) * back->pitch);
            for (int x = 0; x < w; ++x)
                out[x] = Colour(Heat(r, x));
        }
    back->Unlock();
}
