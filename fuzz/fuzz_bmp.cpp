// The BMP reader over arbitrary bytes: headers, plain rows at every depth,
// run-length rows, colour tables, and the glyph cutter on 8-bit pictures.
#include <cstddef>
#include <cstdint>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the pixel format and the cell height.
    const uint8_t plan = data[0];
    CVideo::_RGBFormat = plan & 1;
    vt2fuzz::WriteInput("fuzz.bmp", data + 1, size - 1);
    CBitmap bmp("fuzz.bmp");
    if (bmp.pixels && bmp.width > 0) {
        // Touch the last byte of the picture: it must lie inside the buffer.
        volatile unsigned char last = bmp.pixels[static_cast<size_t>(bmp.pitch) * bmp.height - 1];
        (void)last;
    }
    unsigned char table[1024];
    CBitmap::LoadPalette("fuzz.bmp", table);
    if (bmp.bitsPerPixel == 8 && bmp.height <= 4096) {
        try {
            CFont font;
            font.Init("fuzz.bmp", 1 + (plan >> 1) % 24);
            font.Length("Ag%123\\n\xA7Y");
        } catch (const CFatalError&) {
        }
        CImage img("fuzz.bmp", IMAGE_SYSTEM, false);
        if (img.width > 0 && img.width <= 4096 && img.Encode(1 + (plan >> 4) % 4)) {
            CImage dest(64, 64, 16, IMAGE_SYSTEM);
            img.Draw(-3, -5, &dest);
        }
    }
    return 0;
}
