// DirectDraw 7 as the game sees it: the published records, constants and
// interfaces, in their published order. The records keep their field order;
// the surface pointer is a real pointer, so on this 64-bit build the
// description is larger than on the original 32-bit system (see
// kSurfaceDescSize).
#pragma once

#include <cstddef>

#include "WindowsCompat/Unknwn.h"
#include "WindowsCompat/WinGdi.h"
#include "WindowsCompat/WinUser.h"

namespace Windows {

// Success is zero and the failure code is negative, so a caller can test for DD_OK or for the
// sign.
constexpr HRESULT DD_OK = 0;
// The layer's one failure code.
constexpr HRESULT DDERR_GENERIC = -2020;

// A range of colours with both ends included; a single key colour is stored in both fields.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue;
  DWORD dwColorSpaceHighValue;
};

// dwFlags tells which other fields mean anything: DDPF_RGB the bit count and colour masks,
// DDPF_FOURCC dwFourCC, DDPF_ZBUFFER the depth names in the unions, DDPF_ALPHAPIXELS
// dwRGBAlphaBitMask. In 5-6-5 colour, for example, the red, green and blue masks are 0xF800,
// 0x07E0 and 0x001F.
struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  union {
    DWORD dwRGBBitCount;
    DWORD dwZBufferBitDepth;
  };
  union {
    DWORD dwRBitMask;
    DWORD dwZBitMask;
  };
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  union {
    DWORD dwRGBAlphaBitMask;
    DWORD dwRGBZBitMask;
  };
};
// Eight slots of four bytes make the 32. Splitting a union into separate fields would move
// everything behind the format in both surface descriptions, and this stops the build first.
static_assert(sizeof(DDPIXELFORMAT) == 32, "published layout");

struct DDSCAPS {
  DWORD dwCaps;
};

struct DDSCAPS2 {
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwCaps3;
  DWORD dwCaps4;
};

// On this build dwReserved ends at byte 36, four bytes of padding align lpSurface at 40, and the
// colour keys, pixel format and capabilities start at 48, 80 and 112. dwTextureStage ends at 132,
// which the pointer's alignment rounds up to 136, against 124 with 32-bit pointers. Sizes must
// therefore come from sizeof, not from the published number.
struct DDSURFACEDESC2 {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  union {
    // Bytes from one row to the next, which may be more than the pixels need: a 16-bit row of 100
    // pixels fills 200 bytes but may have a pitch of 256. Row y starts at lpSurface + y * lPitch.
    LONG lPitch;
    DWORD dwLinearSize;
  };
  DWORD dwBackBufferCount;
  union {
    DWORD dwMipMapCount;
    DWORD dwRefreshRate;
  };
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  void* lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
  DWORD dwTextureStage;
};

// The older description: the same fields up to a one-word capability field.
struct DDSURFACEDESC {
  // Distinguishes the two descriptions: sizeof is 120 for this one and 136 for DDSURFACEDESC2. A
  // copy into this record has to stop at its own size, since kSurfaceDescSize bytes would run 16
  // past its end.
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  union {
    LONG lPitch;
    DWORD dwLinearSize;
  };
  DWORD dwBackBufferCount;
  union {
    DWORD dwMipMapCount;
    DWORD dwRefreshRate;
  };
  DWORD dwAlphaBitDepth;
  DWORD dwReserved;
  void* lpSurface;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};
// Code may treat either description alike up to and including the first capability word. Beyond it
// only DDSURFACEDESC2 has fields, so inserting a field earlier in just one of them must fail here.
static_assert(offsetof(DDSURFACEDESC, ddsCaps) == offsetof(DDSURFACEDESC2, ddsCaps), "shared prefix");

// The most a description copy ever moves, whatever a size field says.
constexpr DWORD kSurfaceDescSize = sizeof(DDSURFACEDESC2);

// Holds 21 DWORDs and two colour keys, 100 bytes without padding. The blit flags select what is
// used: DDBLT_COLORFILL goes with dwFillColor, DDBLT_DDFX with dwDDFX and DDBLT_DDROPS with
// dwDDROP.
struct DDBLTFX {
  DWORD dwSize;
  DWORD dwDDFX;
  DWORD dwROP;
  DWORD dwDDROP;
  DWORD dwRotationAngle;
  DWORD dwZBufferOpCode;
  DWORD dwZBufferLow;
  DWORD dwZBufferHigh;
  DWORD dwZBufferBaseDest;
  DWORD dwZDestConstBitDepth;
  DWORD dwZDestConst;
  DWORD dwZSrcConstBitDepth;
  DWORD dwZSrcConst;
  DWORD dwAlphaEdgeBlendBitDepth;
  DWORD dwAlphaEdgeBlend;
  DWORD dwReserved;
  DWORD dwAlphaDestConstBitDepth;
  DWORD dwAlphaDestConst;
  DWORD dwAlphaSrcConstBitDepth;
  DWORD dwAlphaSrcConst;
  // A raw pixel in the destination's own format, not a fixed colour layout: pure red is 0xF800 on
  // a 5-6-5 surface and 0x00FF0000 on a 32-bit one with red in bits 16 to 23.
  DWORD dwFillColor;
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;
};

// The interfaces below use these five types only through pointers, so a declaration is enough
// here; code that reads their fields needs the full definition.
struct DDBLTBATCH;
struct DDOVERLAYFX;
struct DDCAPS;
struct DDDEVICEIDENTIFIER2;
struct SIZE;

// Red is the first byte and the fourth holds flags, not alpha. Read as a little-endian DWORD, red
// is the lowest byte, so a 0xAARRGGBB colour cannot be copied in without swapping red and blue.
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// Description flags.
constexpr DWORD DDSD_CAPS = 0x1;
// Each flag is one bit that marks a field of the description as valid, so flags are joined with |:
// height and width together give 0x6. A field whose bit is clear carries no meaning.
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_CKDESTOVERLAY = 0x2000;
constexpr DWORD DDSD_CKDESTBLT = 0x4000;
constexpr DWORD DDSD_CKSRCOVERLAY = 0x8000;
constexpr DWORD DDSD_CKSRCBLT = 0x10000;
constexpr DWORD DDSD_REFRESHRATE = 0x40000;

// Capabilities.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;

// Pixel-format flags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
constexpr DWORD DDPF_FOURCC = 0x4;
constexpr DWORD DDPF_RGB = 0x40;
constexpr DWORD DDPF_ZBUFFER = 0x400;

// Puts the first character in the lowest byte, so the code reads in order in little-endian memory.
// 'D', 'X', 'T', '1' are 0x44, 0x58, 0x54, 0x31 and give 0x31545844. The step through BYTE matters
// where char is signed: a character above 127 would otherwise sign-extend and set all the higher
// bytes.
constexpr DWORD MAKEFOURCC(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
         (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}
constexpr DWORD FOURCC_DXT1 = MAKEFOURCC('D', 'X', 'T', '1');

// Colour keys.
constexpr DWORD DDCKEY_COLORSPACE = 0x1;
// These bits choose which of a surface's keys SetColorKey and GetColorKey deal with. They are not
// blit flags: the source key is 0x8 here, 0x8000 for Blt and 0x1 for BltFast.
constexpr DWORD DDCKEY_DESTBLT = 0x2;
constexpr DWORD DDCKEY_DESTOVERLAY = 0x4;
constexpr DWORD DDCKEY_SRCBLT = 0x8;
constexpr DWORD DDCKEY_SRCOVERLAY = 0x10;

// Lock flags.
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;

// Blit flags.
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_DDFX = 0x800;
constexpr DWORD DDBLT_DDROPS = 0x1000;
constexpr DWORD DDBLT_KEYSRC = 0x8000;
// Each call has its own wait bit, and they cannot be interchanged: DDLOCK_WAIT is 0x1, which
// BltFast would take for DDBLTFAST_SRCCOLORKEY.
constexpr DWORD DDBLT_WAIT = 0x1000000;
// Zero, so it cannot be tested with &; it means that neither of the two key bits below is set.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x2;
constexpr DWORD DDBLTFAST_WAIT = 0x10;

// Flip flags.
constexpr DWORD DDFLIP_WAIT = 0x1;

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x2;
constexpr DWORD DDSCL_NORMAL = 0x8;
// Goes together with DDSCL_FULLSCREEN in the published interface, giving 0x11; DDSCL_NORMAL is the
// windowed alternative.
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// Vertical blank.
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x1;

// Palette capabilities.
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;

struct IDirectDrawSurface7;
struct IDirectDrawClipper;
struct IDirectDrawPalette;
struct IDirectDraw;

// In the published interface the result steers the enumeration: 1 goes on and 0 stops. Returning
// DD_OK from a callback therefore ends it after the first mode.
typedef HRESULT (*LPDDENUMMODESCALLBACK2)(DDSURFACEDESC2* description, void* context);
typedef HRESULT (*LPDDENUMSURFACESCALLBACK7)(IDirectDrawSurface7* surface, DDSURFACEDESC2* description,
                                             void* context);

// Interface ids.
extern const GUID IID_IDirectDraw7;
// The extern matters: a const object at namespace scope would otherwise be private to each source
// file. Ids are compared by value, not by address.
extern const GUID IID_IDirectDraw2;
extern const GUID IID_IDirect3D7;
extern const GUID IID_IDirect3DHALDevice;

// The methods of this and the following interfaces are pure virtual, so a class must define each
// one before it can be instantiated. Their order fixes the virtual table, so a method inserted or
// moved would redirect calls from code built against the old order.
struct IDirectDrawPalette : IUnknown {
  virtual HRESULT GetCaps(DWORD* caps) = 0;
  // Counts are in entries, not bytes: all 256 entries need a 1024-byte array. With base 250, a
  // count of 6 reaches the last entry, 255.
  virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) = 0;
  virtual HRESULT Initialize(IDirectDraw* owner, DWORD flags, PALETTEENTRY* entries) = 0;
  virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;
};

struct IDirectDrawClipper : IUnknown {
  virtual HRESULT GetClipList(RECT* rect, void* clipList, DWORD* size) = 0;
  virtual HRESULT GetHWnd(HWND* window) = 0;
  virtual HRESULT Initialize(IDirectDraw* owner, DWORD flags) = 0;
  virtual HRESULT IsClipListChanged(BOOL* changed) = 0;
  virtual HRESULT SetClipList(void* clipList, DWORD flags) = 0;
  virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
};

struct IDirectDrawSurface7 : IUnknown {
  virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) = 0;
  virtual HRESULT AddOverlayDirtyRect(RECT* rect) = 0;
  // Can stretch, since both rectangles have a size. A colour fill needs no source and takes its
  // colour from `effects`.
  virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
                      DDBLTFX* effects) = 0;
  virtual HRESULT BltBatch(DDBLTBATCH* batch, DWORD count, DWORD flags) = 0;
  // Takes only a destination position, so the source rectangle sets the size and nothing is
  // stretched. Its flags are the DDBLTFAST_ set, not the DDBLT_ set.
  virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) = 0;
  virtual HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) = 0;
  virtual HRESULT EnumAttachedSurfaces(void* context, LPDDENUMSURFACESCALLBACK7 callback) = 0;
  virtual HRESULT EnumOverlayZOrders(DWORD flags, void* context, LPDDENUMSURFACESCALLBACK7 callback) = 0;
  virtual HRESULT Flip(IDirectDrawSurface7* surface, DWORD flags) = 0;
  virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) = 0;
  virtual HRESULT GetBltStatus(DWORD flags) = 0;
  virtual HRESULT GetCaps(DDSCAPS2* caps) = 0;
  virtual HRESULT GetClipper(IDirectDrawClipper** out) = 0;
  virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  // Each successful call is to be paired with ReleaseDC, just as Lock is with Unlock.
  virtual HRESULT GetDC(HDC* out) = 0;
  virtual HRESULT GetFlipStatus(DWORD flags) = 0;
  virtual HRESULT GetOverlayPosition(LONG* x, LONG* y) = 0;
  virtual HRESULT GetPalette(IDirectDrawPalette** out) = 0;
  virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* description) = 0;
  virtual HRESULT Initialize(IDirectDraw* owner, DDSURFACEDESC2* description) = 0;
  virtual HRESULT IsLost() = 0;
  // Reports where the pixels are through lpSurface and lPitch of `description`. The address is
  // meant for use only until Unlock.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* description, DWORD flags, HANDLE event) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  virtual HRESULT SetOverlayPosition(LONG x, LONG y) = 0;
  virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
  virtual HRESULT Unlock(RECT* rect) = 0;
  virtual HRESULT UpdateOverlay(RECT* sourceRect, IDirectDrawSurface7* dest, RECT* destRect, DWORD flags,
                                DDOVERLAYFX* effects) = 0;
  virtual HRESULT UpdateOverlayDisplay(DWORD flags) = 0;
  virtual HRESULT UpdateOverlayZOrder(DWORD flags, IDirectDrawSurface7* reference) = 0;
  virtual HRESULT GetDDInterface(void** out) = 0;
  virtual HRESULT PageLock(DWORD flags) = 0;
  virtual HRESULT PageUnlock(DWORD flags) = 0;
  virtual HRESULT SetSurfaceDesc(DDSURFACEDESC2* description, DWORD flags) = 0;
  virtual HRESULT SetPrivateData(REFIID tag, void* data, DWORD size, DWORD flags) = 0;
  // `size` is a pointer here but a value in SetPrivateData, because it also carries the needed or
  // written size back.
  virtual HRESULT GetPrivateData(REFIID tag, void* data, DWORD* size) = 0;
  virtual HRESULT FreePrivateData(REFIID tag) = 0;
  virtual HRESULT GetUniquenessValue(DWORD* value) = 0;
  virtual HRESULT ChangeUniquenessValue() = 0;
  virtual HRESULT SetPriority(DWORD priority) = 0;
  virtual HRESULT GetPriority(DWORD* priority) = 0;
  virtual HRESULT SetLOD(DWORD lod) = 0;
  virtual HRESULT GetLOD(DWORD* lod) = 0;
};

struct IDirectDraw7 : IUnknown {
  virtual HRESULT Compact() = 0;
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, IUnknown* outer) = 0;
  // No entry count is passed, so the flags imply it: an 8-bit palette reads 256 entries from
  // `entries`.
  virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                                IUnknown* outer) = 0;
  virtual HRESULT CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** out, IUnknown* outer) = 0;
  virtual HRESULT DuplicateSurface(IDirectDrawSurface7* surface, IDirectDrawSurface7** out) = 0;
  // `context` comes before the callback here, yet the callback receives it as its last argument.
  virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* description, void* context,
                                   LPDDENUMMODESCALLBACK2 callback) = 0;
  virtual HRESULT EnumSurfaces(DWORD flags, DDSURFACEDESC2* description, void* context,
                               LPDDENUMSURFACESCALLBACK7 callback) = 0;
  virtual HRESULT FlipToGDISurface() = 0;
  virtual HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* helCaps) = 0;
  virtual HRESULT GetDisplayMode(DDSURFACEDESC2* description) = 0;
  virtual HRESULT GetFourCCCodes(DWORD* count, DWORD* codes) = 0;
  virtual HRESULT GetGDISurface(IDirectDrawSurface7** out) = 0;
  virtual HRESULT GetMonitorFrequency(DWORD* frequency) = 0;
  virtual HRESULT GetScanLine(DWORD* line) = 0;
  virtual HRESULT GetVerticalBlankStatus(BOOL* inBlank) = 0;
  virtual HRESULT Initialize(GUID* guid) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                 DWORD flags) = 0;
  virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
  virtual HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) = 0;
  virtual HRESULT GetSurfaceFromDC(HDC dc, IDirectDrawSurface7** out) = 0;
  virtual HRESULT RestoreAllSurfaces() = 0;
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* identifier, DWORD flags) = 0;
  virtual HRESULT StartModeTest(SIZE* modes, DWORD count, DWORD flags) = 0;
  virtual HRESULT EvaluateMode(DWORD flags, DWORD* secondsUntilTimeout) = 0;
};

// The pointer is part of these names, so `const LPDIRECTDRAW7` is a constant pointer to a
// changeable object, not a pointer to a constant one.
typedef IDirectDraw7* LPDIRECTDRAW7;
typedef IDirectDrawSurface7* LPDIRECTDRAWSURFACE7;
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;

// Creates the layer's DirectDraw object for IID_IDirectDraw7 (0); any other
// interface id answers -2020 and leaves `out` alone.
HRESULT DirectDrawCreateEx(GUID* guid, void** out, REFIID iid, IUnknown* outer);
// Test hook: while set, DirectDrawCreateEx fails (no display can be made).
void SetDirectDrawCreateFails(bool fails);

}  // namespace Windows
