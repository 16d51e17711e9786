// The texts of DirectX result codes, written to the debug trace by
// CDirectX::ReportError.
#include <cstdint>
#include <cstdio>

#include "foundation/History.h"
#include "graphics/DirectDraw.h"

namespace {

// Builds a DirectDraw failure code: the top bit marks failure, the rest of the high half names
// DirectDraw as the source, and the low 16 bits hold the number. DD(450) is 0x88760000 | 0x1C2 =
// 0x887601C2. The OR only acts as an addition while `code` stays below 0x10000; a larger number
// would spill into the high half and match no real result.
constexpr uint32_t DD(uint32_t code) { return 0x88760000u | code; }
// The same scheme for Windows system error numbers carried in a result code: W32(30) is
// 0x8007001E. Rows written out in full, such as 0x80070057 and 0x80070005, belong to this range
// too and equal W32(87) and W32(5), so look for both spellings before adding a row. Zero means
// success in Windows, yet W32(0) would still give a failure code, so pass only real error numbers.
constexpr uint32_t W32(uint32_t code) { return 0x80070000u | code; }

// One row of the table: a result code and its text. Rows hold pointers to string literals, so a
// text handed out stays valid for the whole run and must not be freed.
struct ErrorText {
    // Unsigned, because failure codes have the top bit set: 0x80004005 does not fit a signed
    // 32-bit integer, and the braces of the table would reject it as a narrowing conversion.
    uint32_t code;
    // Starts with a space and has no newline at its end, since it continues the trace line that
    // ReportError has already begun. Keep new texts in that form.
    const char* text;
};

// DirectDraw first: where DirectInput shares a general code, the DirectDraw
// text is found first.
const ErrorText kTexts[] = {
    {DD(5), " This object is already initialised."},
    {DD(10), " This surface cannot be attached to the requested surface."},
    {DD(20), " This surface cannot be detached from the requested surface."},
    {DD(40), " Support is currently not available."},
    {DD(55), " An exception occurred while performing the requested operation."},
    {DD(90), " The height of the rectangle is not a multiple of the required alignment."},
    {DD(95), " The surface does not match the primary surface."},
    {DD(100), " One or more of the capability bits are invalid."},
    {DD(110), " The clip list is invalid."},
    {DD(120), " The display mode is invalid."},
    {DD(130), " The object is invalid."},
    {DD(145), " The pixel format is invalid."},
    {DD(150), " The rectangle is invalid."},
    {DD(160), " Surfaces are locked."},
    {DD(170), " No 3D hardware is present."},
    {DD(180), " No alpha hardware is present."},
    {DD(205), " No clip list is available."},
    {DD(210), " No colour conversion hardware is present."},
    {DD(212), " No cooperative level has been set."},
    {DD(215), " The surface has no colour key."},
    {DD(220), " No colour key hardware is present."},
    {DD(222), " DirectDraw is not supported by this display."},
    {DD(225), " The operation needs exclusive mode."},
    {DD(230), " No flipping hardware is present."},
    {DD(240), " No GDI is present."},
    {DD(250), " No mirroring hardware is present."},
    {DD(255), " The requested item was not found."},
    {DD(260), " No overlay hardware is present."},
    {DD(280), " No raster operation hardware is present."},
    {DD(290), " No rotation hardware is present."},
    {DD(310), " No stretching hardware is present."},
    {DD(316), " The surface is not a 4-bit palette surface."},
    {DD(317), " The surface is not a 4-bit indexed surface."},
    {DD(320), " The surface is not an 8-bit palette surface."},
    {DD(330), " No texture mapping hardware is present."},
    {DD(335), " No vertical blank synchronisation hardware is present."},
    {DD(340), " No depth buffer hardware is present."},
    {DD(350), " No overlay depth hardware is present."},
    {DD(360), " The hardware capabilities are already in use."},
    {DD(380), " DirectDraw does not have enough memory to perform the operation."},
    {DD(382), " The overlay cannot be clipped."},
    {DD(384), " Only one colour key may be active on an overlay."},
    {DD(387), " The palette is busy."},
    {DD(400), " No source colour key has been set."},
    {DD(410), " The surface is already attached."},
    {DD(420), " The surface already depends on another."},
    {DD(430), " The surface is busy."},
    {DD(435), " The surface cannot be locked."},
    {DD(440), " The surface is obscured."},
    {DD(450),
     " Access to this surface is being refused because the surface is gone. The DIRECTDRAWSURFACE object "
     "representing this surface should have Restore called on it."},
    {DD(460), " The surface is not attached."},
    {DD(470), " The requested height is too large."},
    {DD(480), " The requested size is too large."},
    {DD(490), " The requested width is too large."},
    {DD(510), " The pixel format is not supported."},
    {DD(520), " The colour mask is not supported."},
    {DD(537), " A vertical blank is in progress."},
    {DD(540), " The previous blit is still drawing."},
    {DD(560), " The rectangle is not aligned horizontally."},
    {DD(561), " The DirectDraw driver id is invalid."},
    {DD(562), " A DirectDraw object already exists for this process."},
    {DD(563), " No DirectDraw hardware is present."},
    {DD(564), " A primary surface already exists."},
    {DD(565), " No software emulation is available."},
    {DD(566), " The clip region is too small."},
    {DD(567), " The clipper is bound to a window."},
    {DD(568), " No clipper is attached."},
    {DD(569), " No window has been set."},
    {DD(570), " The window has been subclassed."},
    {DD(571), " A window is already set for the cooperative level."},
    {DD(572), " No palette is attached."},
    {DD(573), " No palette hardware is present."},
    {DD(574), " A fast blit cannot clip."},
    {DD(575), " No blter."},
    {DD(576), " No raster operation support is present."},
    {DD(577), " The overlay is not visible."},
    {DD(578), " The overlay has no destination."},
    {DD(579), " The overlay position is invalid."},
    {DD(580), " The surface is not an overlay."},
    {DD(581), " Another process already holds exclusive mode."},
    {DD(582), " The surface cannot be flipped."},
    {DD(583), " The surface cannot be duplicated."},
    {DD(584), " The surface is not locked."},
    {DD(585), " No device context can be created."},
    {DD(586), " The surface has no device context."},
    {DD(587), " The surface was made in another display mode."},
    {DD(588), " The surface was created implicitly."},
    {DD(589), " The surface has no palette."},
    {DD(590), " The display mode is not supported."},
    {DD(591), " No mipmap hardware is present."},
    {DD(592), " The surface type is invalid."},
    {DD(600), " No surface optimisation hardware is present."},
    {DD(601), " The surface is not loaded."},
    {DD(620), " A device context was already handed out."},
    {DD(630), " No non-local video memory is present."},
    {DD(640), " The surface cannot be page-locked."},
    {DD(680), " The surface is not page-locked."},
    {DD(690), " More data is available than fits."},
    {DD(695), " The video port is not active."},
    {DD(699), " The device does not own the surface."},
    {0x80004005u, " The operation failed for an unknown reason."},               // generic
    {0x80004001u, " The operation is not supported."},                          // unsupported
    {0x80070057u, " The parameters passed are invalid."},                       // invalid params
    {0x8007000Eu, " DirectDraw does not have enough memory to perform the operation."},  // out of memory
    {0x800401F0u, " The object has not been initialised."},                     // not initialised
    // DirectInput.
    {1u, " The device is not attached."},
    {2u, " The device is polled."},
    {3u, " The effect was not downloaded."},
    {4u, " The effect was restarted."},
    {8u, " The parameters were cut to fit."},
    {12u, " The parameters were cut to fit and the effect restarted."},
    {0x8000000Au, " The operation is still pending."},
    {0x80004002u, " The interface is not supported."},
    {0x80040110u, " Aggregation is not supported."},
    {0x80040154u, " The device is not registered."},
    {0x80040200u, " The privileges are not sufficient."},
    {0x80040201u, " The device is full."},
    {0x80040202u, " Not all data could be returned."},
    {0x80040203u, " The effect is not downloaded."},
    {0x80040204u, " The device still has effects."},
    {0x80040205u, " The device is not acquired exclusively."},
    {0x80040206u, " The effect is incomplete."},
    {0x80040207u, " The device is not buffered."},
    {0x80040208u, " The effect is playing."},
    {W32(2), " The object was not found."},
    {0x80070005u, " Another application has priority."},
    {W32(12), " The device is not acquired."},
    {W32(21), " The device has not been initialised."},
    {W32(30), " The input was lost."},
    {W32(119), " The driver version is not supported."},
    {W32(170), " The device is acquired."},
    {W32(1150), " The program needs a newer input version."},
    {W32(1153), " The program was made for a pre-release input version."},
    {W32(1247), " The device is already initialised."},
};

}  // namespace

// Looks only at the number, not at which library returned it, so the small codes 1 to 4, 8 and 12
// give the DirectInput texts whoever asks. Success (0) has no row and yields null like any
// unlisted code.
const char* DirectXErrorText(long result)
{
    // Failure codes arrive as negative numbers: -2147467259 becomes 0x80004005 here. Where long
    // has 64 bits, the cast also drops the sign-extended upper half; without it the comparison
    // below would miss every code with the top bit set.
    uint32_t code = static_cast<uint32_t>(result);
    // A plain scan from the top, so the first row with the code wins and a later row repeating it
    // would never be reached. The order of the table therefore matters when rows are added.
    for (const ErrorText& e : kTexts)
        if (e.code == code)
            return e.text;
    // Null tells the caller to fall back on the number, so test the answer before printing it as a
    // string.
    return nullptr;
}

// Does not test for success: a result of 0 would be traced as "Unknown Error (0)", so call it only
// after a failure. An unlisted code is printed as signed decimal; 0x88760001, for example, shows
// as -2005532671 and has to be turned back into hexadecimal before it can be compared with the
// table.
void CDirectX::ReportError(const char* file, int line, long result)
{
    // The place is written before the lookup, so it reaches the trace whether or not the code is
    // known. A null `file` becomes an empty string because passing null for %s is undefined in
    // printf-style formatting.
    mydebug("\nError Reported in %s (%d) ", file ? file : "", line);
    if (const char* text = DirectXErrorText(result))
        mydebug("%s", text);
    else
        mydebug("DirectX: Unknown Error (%d) ", static_cast<int>(result));
}
