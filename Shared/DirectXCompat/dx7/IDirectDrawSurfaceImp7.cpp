/*
 * Keeps the pixels of DirectDraw 7 surfaces in client memory, hands them to OpenGL as textures
 * and, for a render target, fetches them back from a framebuffer object. For the 16- and 32-bit
 * surface Lock does the preparation: the first call settles the GL format, texture size and pitch
 * and allocates the memory, and the copying and filling methods go through it. Unlock marks the
 * picture changed, Upload defines the texture and PrepareForUse resends changed pixels. 3D work
 * runs between use3D_ and done3D, and its result reaches memory when finish3D next runs. The DXT1
 * surface shares the description and colour-key code but stores compressed blocks.
 */
#include "DirectXCompat/dx7/IDirectDrawSurfaceImp7.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "DirectXCompat/core/dxTextureStages.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "Elements/Logging.h"
#include "Elements/Prefs.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace Hollin {

HX_FILE_LOGGER(surflog);

namespace {

// The assertions of the surfaces name one source, whatever file holds them.
const char* kSurfaceSource = "Shared/DirectXCompat/dx7/IDirectDrawSurfaceImp7";
const char* kStandardSource = "Shared/DirectXCompat/dx7/IDirectDrawStandardSurfaceImp7";
const char* kCompressedSource = "Shared/DirectXCompat/dx7/IDirectDrawCompressedSurfaceImp7";

// __LINE__ expands here, so every report carries this one line number; the text is what tells the
// failed checks apart.
void surfaceAssert(const char* text) { HX_assert_failed(text, kSurfaceSource, __LINE__); }

// Copies at most `callerSize` bytes (never more than a description holds)
// and keeps the caller's size field.
void copyOut(void* dest, const void* source, DWORD callerSize, DWORD recordSize) {
  // The smaller size wins: a caller that states 32 bytes gets bytes 4 to 31 filled and nothing
  // after them, even if the record is longer. The caller must therefore set its size field before
  // asking.
  DWORD n = std::min(callerSize, recordSize);
  // A stated size of four bytes or less, zero included, has no room for anything but the size
  // field, so nothing is written.
  if (n <= sizeof(DWORD)) return;
  DWORD keep;
  std::memcpy(&keep, dest, sizeof(DWORD));
  std::memcpy(dest, source, n);
  std::memcpy(dest, &keep, sizeof(DWORD));
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64. The
// test for n > 0 is needed because 0 & -1 is 0 as well.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void logFailure(const char* where, const std::exception& e) {
  if (surflog.isEnabled(Logging::kError)) {
    char line[512];
    std::snprintf(line, sizeof(line), "%s [%s] %s:%s", "ERROR", surflog.getShortName().c_str(), where, e.what());
    writeSystemLog(line);
  }
}

}  // namespace

// The answer is worked out on the first call and kept for the rest of the run, so a later change
// of context or setting does not alter it.
bool useTextureRange() {
  // The host's texture-range extension does not exist on Mesa; the card
  // setting can only keep it off.
  static const bool use = [] {
    if (!hasGLExtension("GL_APPLE_texture_range")) return false;
    ensureCardSettingsForCurrentContext();
    // A setting of -1 turns the extension off; any other value leaves the decision to the
    // extension test above.
    return myCardSettings->getRaw("GL_APPLE_texture_range") != -1;
  }();
  return use;
}

// ---- base ------------------------------------------------------------------

IDirectDrawSurfaceImp7::IDirectDrawSurfaceImp7() { std::memset(&mDesc, 0, sizeof(mDesc)); }

// The derived destructors make this call as well, before they free their pixels, so it runs twice
// for those objects and has to stand being repeated.
IDirectDrawSurfaceImp7::~IDirectDrawSurfaceImp7() { dxTextureStages::warnTextureDelete(this); }

// The record is cleared first, so fields beyond the caller's dwSize read as zero. A dwSize larger
// than the record is cut to it, a dwSize of zero copies nothing, and a null description leaves the
// record all zero.
void IDirectDrawSurfaceImp7::Init(IDirectDrawImp7* owner, const DDSURFACEDESC2* description) {
  mOwner = owner;
  std::memset(&mDesc, 0, sizeof(mDesc));
  if (description == nullptr) return;
  DWORD n = std::min<DWORD>(description->dwSize, kSurfaceDescSize);
  std::memcpy(&mDesc, description, n);
}

// Writes the whole record whatever the target's dwSize says, and overwrites that field too. The
// target must be a full DDSURFACEDESC2; GetSurfaceDesc is the call that respects a shorter one.
void IDirectDrawSurfaceImp7::GetDesc(DDSURFACEDESC2* target) {
  if (target) *target = mDesc;
}

// The reply is the stored record, so lPitch and lpSurface hold what the latest Lock put there.
HRESULT IDirectDrawSurfaceImp7::GetSurfaceDesc(DDSURFACEDESC2* description) {
  if (description == nullptr) return DDERR_GENERIC;
  copyOut(description, &mDesc, description->dwSize, kSurfaceDescSize);
  return DD_OK;
}

HRESULT IDirectDrawSurfaceImp7::GetPixelFormat(DDPIXELFORMAT* format) {
  if (format == nullptr) return DDERR_GENERIC;
  copyOut(format, &mDesc.ddpfPixelFormat, format->dwSize, sizeof(DDPIXELFORMAT));
  return DD_OK;
}

// One call stores one key. The flags are tested in a fixed order, so a call with both
// DDCKEY_SRCBLT and DDCKEY_DESTBLT sets the source key alone. The matching DDSD bit records that
// the key exists; BltFast and GetColorKey look at it.
HRESULT IDirectDrawSurfaceImp7::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (flags & DDCKEY_COLORSPACE) surfaceAssert("!( dwFlags & DDCKEY_COLORSPACE )");
  if (key == nullptr) return DDERR_GENERIC;
  if (flags & DDCKEY_SRCBLT) {
    mDesc.ddckCKSrcBlt = *key;
    mDesc.dwFlags |= DDSD_CKSRCBLT;
  } else if (flags & DDCKEY_DESTBLT) {
    mDesc.ddckCKDestBlt = *key;
    mDesc.dwFlags |= DDSD_CKDESTBLT;
  } else if (flags & DDCKEY_SRCOVERLAY) {
    mDesc.ddckCKSrcOverlay = *key;
    mDesc.dwFlags |= DDSD_CKSRCOVERLAY;
  } else if (flags & DDCKEY_DESTOVERLAY) {
    mDesc.ddckCKDestOverlay = *key;
    mDesc.dwFlags |= DDSD_CKDESTOVERLAY;
  } else {
    surfaceAssert("false");
  }
  return DD_OK;
}

// Tests the flags in the same order as SetColorKey, so equal flags reach the same key. A key may
// also have come from the description given to Init, whose DDSD bits are copied with it.
HRESULT IDirectDrawSurfaceImp7::GetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (key == nullptr) return DDERR_GENERIC;
  if (flags & DDCKEY_SRCBLT) {
    if (!(mDesc.dwFlags & DDSD_CKSRCBLT)) surfaceAssert("mDesc.dwFlags & DDSD_CKSRCBLT");
    *key = mDesc.ddckCKSrcBlt;
  } else if (flags & DDCKEY_DESTBLT) {
    if (!(mDesc.dwFlags & DDSD_CKDESTBLT)) surfaceAssert("mDesc.dwFlags & DDSD_CKDESTBLT");
    *key = mDesc.ddckCKDestBlt;
  } else if (flags & DDCKEY_SRCOVERLAY) {
    if (!(mDesc.dwFlags & DDSD_CKSRCOVERLAY)) surfaceAssert("mDesc.dwFlags & DDSD_CKSRCOVERLAY");
    *key = mDesc.ddckCKSrcOverlay;
  } else if (flags & DDCKEY_DESTOVERLAY) {
    if (!(mDesc.dwFlags & DDSD_CKDESTOVERLAY)) surfaceAssert("mDesc.dwFlags & DDSD_CKDESTOVERLAY");
    *key = mDesc.ddckCKDestOverlay;
  } else {
    surfaceAssert("false");
  }
  return DD_OK;
}

// Copies a rectangle without scaling between two standard surfaces of two bytes per pixel. The
// source may be the surface itself, which affects both the locking and the order of the rows.
HRESULT IDirectDrawSurfaceImp7::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* sourceInterface, RECT* rectFrom,
                                        DWORD flags) {
  if (rectFrom == nullptr) {
    surfaceAssert("rectFrom");
    return DDERR_GENERIC;
  }
  int w = rectFrom->right - rectFrom->left;
  int h = rectFrom->bottom - rectFrom->top;
  // An empty rectangle succeeds before the surfaces are looked at or locked.
  if (w == 0 || h == 0) return DD_OK;
  if (flags & DDBLTFAST_DESTCOLORKEY) surfaceAssert("!(dwFlags & DDBLTFAST_DESTCOLORKEY)");
  auto* dest = dynamic_cast<IDirectDrawStandardSurfaceImp7*>(this);
  auto* src = dynamic_cast<IDirectDrawStandardSurfaceImp7*>(sourceInterface);
  if (dest == nullptr) {
    surfaceAssert("dest");
    return DD_OK;
  }
  if (src == nullptr) {
    surfaceAssert("src");
    return DD_OK;
  }
  DDSURFACEDESC2 destDesc{}, srcDesc{};
  destDesc.dwSize = srcDesc.dwSize = sizeof(DDSURFACEDESC2);
  // The depth is tested only after both locks, because the first Lock of a surface is what works
  // out its bytes per pixel and allocates its memory.
  HRESULT r = dest->Lock(nullptr, &destDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
  if (r != DD_OK) return r;
  // Lock refuses a surface that is already locked, so a copy within one surface takes a single
  // lock and uses it for both sides.
  if (src != dest) {
    r = src->Lock(nullptr, &srcDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    if (r != DD_OK) {
      // Without this the destination would stay locked after the failure and refuse its next Lock.
      dest->Unlock(nullptr);
      return r;
    }
  } else {
    srcDesc = destDesc;
  }
  unsigned char* dp = dest->pixels();
  unsigned char* sp = src->pixels();
  if (dp == nullptr) surfaceAssert("dest");
  if (sp == nullptr) surfaceAssert("src");
  if (dp && sp && dest->bytesPerPixel() == 2 && src->bytesPerPixel() == 2) {
    // Clip all four edges against both surfaces: a rectangle partly outside
    // either never reaches memory outside it.
    int sx = rectFrom->left, sy = rectFrom->top;
    // The position arrives unsigned; the cast turns 0xFFFFFFFE back into -2, so that a rectangle
    // hanging over the left or top edge can be clipped.
    int dx = static_cast<int32_t>(x), dy = static_cast<int32_t>(y);
    const int srcW = src->width(), srcH = src->height();
    const int dstW = dest->width(), dstH = dest->height();
    // Moving one side's start moves the other's by the same amount. With sx = -3, dx = 5 and w =
    // 10 the result is sx = 0, dx = 8 and w = 7.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    // The same for the destination: dx = -2, sx = 0 and w = 10 become dx = 0, sx = 2 and w = 8.
    // The right and bottom tests follow because they need the final starts.
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    if (sx + w > srcW) w = srcW - sx;
    if (sy + h > srcH) h = srcH - sy;
    if (dx + w > dstW) w = dstW - dx;
    if (dy + h > dstH) h = dstH - dy;
    // A rectangle wholly outside either surface ends with a zero or negative size and copies
    // nothing.
    if (w > 0 && h > 0) {
      const int sPitch = src->pitch(), dPitch = dest->pitch();
      // The flag alone is not enough: if the source has no key set, the copy is a plain one. In a
      // keyed copy, pixels equal to the key are skipped and the destination keeps its own there.
      const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && (src->desc().dwFlags & DDSD_CKSRCBLT);
      const uint16_t key = static_cast<uint16_t>(src->desc().ddckCKSrcBlt.dwColorSpaceLowValue & 0xFFFF);
      // Rows run upwards when a surface copies onto itself further down.
      const bool upwards = src == dest && dy > sy;
      // Moving rows 0 to 3 down to rows 1 to 4 must start with row 3; going from the top, row 1
      // would be overwritten before it was read.
      for (int i = 0; i < h; ++i) {
        int row = upwards ? h - 1 - i : i;
        auto* s = reinterpret_cast<uint16_t*>(sp + static_cast<size_t>(sy + row) * sPitch) + sx;
        auto* d = reinterpret_cast<uint16_t*>(dp + static_cast<size_t>(dy + row) * dPitch) + dx;
        if (!keyed) {
          // Both spans can overlap within a row when a surface is copied onto itself sideways,
          // which memmove allows and memcpy does not.
          std::memmove(d, s, static_cast<size_t>(w) * 2);
        } else {
          for (int c = 0; c < w; ++c)
            if (s[c] != key) d[c] = s[c];
        }
      }
    }
  }
  dest->Unlock(nullptr);
  if (src != dest) src->Unlock(nullptr);
  return DD_OK;
}

// ---- standard ----------------------------------------------------------------

IDirectDrawStandardSurfaceImp7::~IDirectDrawStandardSurfaceImp7() {
  dxTextureStages::warnTextureDelete(this);
  // The renderer was set up in GetDC to draw into mPixels, so it is deleted before that memory is
  // freed.
  delete mDC.mRender;
  mDC.mRender = nullptr;
  if (mFramebuffer || mColorBuffer || mDepthBuffer) {
    // The framebuffer objects were made in m3DContext, so that context is made current to delete
    // them, and the one the caller had is put back afterwards.
    OurContext saved = GetCurrentContext();
    if (!m3DContext.empty() && m3DContext.context() != nullptr) {
      makeCurrentIfNeeded(m3DContext);
      hgl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      hgl::DeleteFramebuffers(1, &mFramebuffer);
      hgl::DeleteRenderbuffers(1, &mColorBuffer);
      hgl::DeleteRenderbuffers(1, &mDepthBuffer);
      if (!saved.empty()) makeCurrentIfNeeded(saved);
    }
  }
  std::free(mPixels);
  mPixels = nullptr;
}

void IDirectDrawStandardSurfaceImp7::Init(IDirectDrawImp7* owner, const DDSURFACEDESC2* description) {
  IDirectDrawSurfaceImp7::Init(owner, description);
  if (!(mDesc.dwFlags & DDSD_PIXELFORMAT)) {
    // The masks the 1-5-5-5 upload uses: the game reads them to choose its
    // 16-bit pixel layout.
    mDesc.dwFlags |= DDSD_PIXELFORMAT;
    mDesc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    // Adding the bit keeps other flags the caller left in the format, such as DDPF_ALPHAPIXELS,
    // which decides the alpha mask below.
    mDesc.ddpfPixelFormat.dwFlags |= DDPF_RGB;
    mDesc.ddpfPixelFormat.dwRGBBitCount = 16;
    // Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4; bit 15 is left for alpha.
    mDesc.ddpfPixelFormat.dwRBitMask = 0x7C00;
    mDesc.ddpfPixelFormat.dwGBitMask = 0x03E0;
    mDesc.ddpfPixelFormat.dwBBitMask = 0x001F;
    if (mDesc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS) mDesc.ddpfPixelFormat.dwRGBAlphaBitMask = 0x8000;
  }
}

// Picks the three GL format values from the description. A format it cannot handle is thrown as an
// exception, which Lock turns into DDERR_GENERIC.
void IDirectDrawStandardSurfaceImp7::interpretFormat() {
  const DDPIXELFORMAT& pf = mDesc.ddpfPixelFormat;
  if (!(mDesc.dwFlags & DDSD_PIXELFORMAT) || !(pf.dwFlags & DDPF_RGB))
    throw std::invalid_argument("pixel format not understood");
  if (pf.dwRGBBitCount == 16) {
    // The red mask alone decides the 16-bit layout: 0x0F00 means four bits per channel, and
    // everything else is taken as 1-5-5-5.
    if (pf.dwRBitMask == 0x0F00) {
      mInternalFormat = GL_RGBA;
      mFormat = GL_BGRA;
      mType = GL_UNSIGNED_SHORT_4_4_4_4_REV;
    } else {
      mInternalFormat = GL_RGB5_A1;
      mFormat = GL_BGRA;
      mType = GL_UNSIGNED_SHORT_1_5_5_5_REV;
    }
  } else if (pf.dwRGBBitCount == 32) {
    // Without DDPF_ALPHAPIXELS the texture stores no alpha and samples as opaque. The 32-bit masks
    // are not consulted: red is read from the top byte of each pixel and alpha from the lowest.
    mInternalFormat = (pf.dwFlags & DDPF_ALPHAPIXELS) ? GL_RGBA : GL_RGB8;
    mFormat = GL_RGBA;
    mType = GL_UNSIGNED_INT_8_8_8_8;
  } else {
    throw std::invalid_argument("pixel format not understood");
  }
  // Set last, because Lock takes a nonzero value to mean that the format is settled; after a throw
  // it is still 0 and the next Lock tries again.
  mBytesPerPixel = static_cast<int>((pf.dwRGBBitCount + 7) / 8);
}

// Settles the size of the texture, which can differ from the picture's. Powers of two are used as
// they are; other sizes get a rectangle texture if there is one, or a size from CalcPowerTwoSize
// with address scales to match.
void IDirectDrawStandardSurfaceImp7::chooseTextureSize() {
  const int w = width(), h = height();
  if (isPowerOfTwo(w) && isPowerOfTwo(h)) {
    mTexWidth = w;
    mTexHeight = h;
    MakeAddressScales(w, h, w, h);
    return;
  }
  bool rect = true;
  if (gStage != nullptr) {
    OurContext saved = GetCurrentContext();
    // The question is put to the stage's context, and the caller's context is restored after it.
    // With no stage device yet, rectangle textures are assumed to exist.
    if (!gStage->context().empty()) makeCurrentIfNeeded(gStage->context());
    rect = BasicTexture::IsRectTextureAvailable();
    if (!saved.empty()) makeCurrentIfNeeded(saved);
  }
  if (rect) {
    mTexWidth = w;
    mTexHeight = h;
    MakeRectTexture(w, h);
  } else {
    writeSystemLog("Is available disabled Rect");
    mTexWidth = static_cast<int>(CalcPowerTwoSize(w));
    mTexHeight = static_cast<int>(CalcPowerTwoSize(h));
    MakeAddressScales(w, h, mTexWidth, mTexHeight);
  }
}

// Locks the whole surface; the rectangle and the flags are ignored. Only one lock can be held at a
// time, and a null description is allowed, which the methods here use when they only need the
// memory.
HRESULT IDirectDrawStandardSurfaceImp7::Lock(RECT*, DDSURFACEDESC2* description, DWORD, HANDLE) {
  if (mLockCount != 0) return DDERR_GENERIC;
  try {
    // Pending 3D work must reach mPixels before the caller sees the memory. The format comes
    // before the size, and both before the pitch, which is built from them.
    finish3D();
    if (mBytesPerPixel == 0) interpretFormat();
    if (mTexWidth == 0 && mTexHeight == 0) chooseTextureSize();
  } catch (const std::exception& e) {
    logFailure("Lock", e);
    return DDERR_GENERIC;
  }
  // The pitch follows the texture width, not the picture width: a 16-bit texture 1024 wide has a
  // pitch of 2048 bytes even if its picture is narrower.
  if (mPitch == 0) mPitch = mBytesPerPixel * mTexWidth;
  mDesc.lPitch = mPitch;
  if (mPixels == nullptr) {
    size_t bytes = static_cast<size_t>(mPitch) * static_cast<size_t>(mTexHeight);
    // A new surface starts as zeros. At least one byte is requested, so a null result means
    // failure and not an empty surface. The block then stays at the same address until the
    // destructor frees it.
    mPixels = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
    if (mPixels == nullptr) return DDERR_GENERIC;
  }
  mDesc.lpSurface = mPixels;
  if (description) copyOut(description, &mDesc, description->dwSize, kSurfaceDescSize);
  ++mLockCount;
  return DD_OK;
}

HRESULT IDirectDrawStandardSurfaceImp7::Unlock(RECT*) {
  mDirty = 1;
  // An extra Unlock is reported and the count put back to 0; left at -1 it would make every later
  // Lock refuse.
  if (--mLockCount < 0) {
    mLockCount = 0;
    return DDERR_GENERIC;
  }
  return DD_OK;
}

// Copies whole surfaces only and converts nothing: bytes move as they are. The source rectangle is
// ignored.
HRESULT IDirectDrawStandardSurfaceImp7::Blt(RECT* destRect, IDirectDrawSurface7* sourceInterface, RECT*, DWORD,
                                            DDBLTFX* effects) {
  auto* src = dynamic_cast<IDirectDrawStandardSurfaceImp7*>(sourceInterface);
  // A surface cannot be its own source here, since the second Lock would fail on the first.
  if (src == nullptr || destRect != nullptr || effects != nullptr || src == this) return DDERR_GENERIC;
  HRESULT r = Lock(nullptr, nullptr, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
  if (r != DD_OK) return r;
  r = src->Lock(nullptr, nullptr, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
  if (r != DD_OK) {
    Unlock(nullptr);
    return r;
  }
  const int rows = std::min(mTexHeight, src->mTexHeight);
  if (mPitch == src->mPitch) {
    std::memcpy(mPixels, src->mPixels, static_cast<size_t>(rows) * mPitch);
  } else {
    // With different pitches each row copies what fits both: from 1280-byte rows into 2048-byte
    // rows, 1280 bytes move and the rest of each destination row keeps its contents.
    const int rowBytes = std::min(mPitch, src->mPitch);
    for (int y = 0; y < rows; ++y)
      std::memcpy(mPixels + static_cast<size_t>(y) * mPitch, src->mPixels + static_cast<size_t>(y) * src->mPitch,
                  rowBytes);
  }
  src->Unlock(nullptr);
  Unlock(nullptr);
  return DD_OK;
}

HRESULT IDirectDrawStandardSurfaceImp7::GetDC(HDC* out) {
  if (out == nullptr) return DDERR_GENERIC;
  // The lock is taken and returned at once, just to have the pitch and the memory made for the
  // renderer below.
  if (mPixels == nullptr) {
    if (Lock(nullptr, nullptr, 0, nullptr) != DD_OK) return DDERR_GENERIC;
    Unlock(nullptr);
  }
  // The renderer is made once and reused by later calls. The handle given out points to a member,
  // so it is valid only as long as the surface.
  if (mDC.mRender == nullptr) {
    auto* render = new NativeBitmapRender;
    try {
      NativeBitmapFormat format{16, 0};
      render->Init(width(), height(), format, mPitch, reinterpret_cast<char*>(mPixels));
    } catch (const std::exception& e) {
      delete render;
      if (surflog.isEnabled(Logging::kError)) surflog.message("ERROR", e);
      return DDERR_GENERIC;
    }
    mDC.mRender = render;
  }
  *out = &mDC;
  return DD_OK;
}

// Defines the texture in whichever context is current; the parameter is not used. Some Lock must
// have come first, because it makes the pixels, the format and the size.
void IDirectDrawStandardSurfaceImp7::Upload(const OurContext&) {
  if (mPixels == nullptr) throw std::logic_error("Upload() with no texture data?");
  finish3D();
  MakeName();
  hgl::Enable(mTarget);
  hgl::BindTexture(mTarget, mName);
  getGLErrors_("bind new", kStandardSource, __LINE__);
  (void)useTextureRange();
  // Rows are packed tightly (a 16-bit row of odd width is not 4-aligned).
  hgl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  hgl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  getGLErrors_("prep new", kStandardSource, __LINE__);
  hgl::TexImage2D(mTarget, 0, static_cast<GLint>(mInternalFormat), mTexWidth, mTexHeight, 0, mFormat, mType,
                  mPixels);
  getGLErrors_("glTexImage2D", kStandardSource, __LINE__);
  // A rectangle texture has one level only.
  hgl::TexParameteri(mTarget, GL_TEXTURE_MAX_LEVEL, mTarget == GL_TEXTURE_RECTANGLE_ARB ? 0 : 1);
  getGLErrors_("max level", kStandardSource, __LINE__);
  // The texture now matches the memory, so PrepareForUse has nothing to send until the next
  // change.
  mDirty = 0;
}

void IDirectDrawStandardSurfaceImp7::PrepareForUse() {
  // Before Upload has given the texture a name there is no storage to update, and unchanged pixels
  // need no second transfer.
  if (mName == 0 || !mDirty || mPixels == nullptr) return;
  finish3D();
  hgl::Enable(mTarget);
  hgl::BindTexture(mTarget, mName);
  getGLErrors_("bind update", kStandardSource, __LINE__);
  hgl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  hgl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Replaces the contents of the storage Upload defined, so size and format must be the ones used
  // there; Lock settles them once.
  hgl::TexSubImage2D(mTarget, 0, 0, 0, mTexWidth, mTexHeight, mFormat, mType, mPixels);
  getGLErrors_("glTexSubImage2D", kStandardSource, __LINE__);
  mDirty = 0;
}

// Leaves the context and the framebuffer bound on return; restoring the earlier context is up to
// the caller, as finish3D does.
void IDirectDrawStandardSurfaceImp7::make3DCurrent() {
  if (m3DContext.empty()) return;
  makeCurrentIfNeeded(m3DContext);
  hgl::BindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
}

void IDirectDrawStandardSurfaceImp7::use3D_() {
  // This lock is held throughout the 3D work and returned by done3D, so other locks are refused
  // meanwhile. It also settles mBytesPerPixel, which the colour buffer below depends on.
  if (Lock(nullptr, nullptr, 0, nullptr) != DD_OK && mPixels == nullptr)
    throw std::runtime_error("render target without pixels");
  OurContext saved = GetCurrentContext();
  OurContext stage = GetStageContext();
  if (stage.empty()) throw std::runtime_error("no OpenGL context for the render target");
  makeCurrentIfNeeded(stage);
  // No context can draw into client memory here: a framebuffer object holds
  // the picture and its pixels are copied into the surface when the 3D work
  // ends.
  const int w = std::max(1, width()), h = std::max(1, height());
  hgl::GenFramebuffers(1, &mFramebuffer);
  hgl::GenRenderbuffers(1, &mColorBuffer);
  hgl::GenRenderbuffers(1, &mDepthBuffer);
  hgl::BindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  hgl::BindRenderbuffer(GL_RENDERBUFFER, mColorBuffer);
  hgl::RenderbufferStorage(GL_RENDERBUFFER, mBytesPerPixel == 2 ? GL_RGB5_A1 : GL_RGBA8, w, h);
  hgl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorBuffer);
  hgl::BindRenderbuffer(GL_RENDERBUFFER, mDepthBuffer);
  hgl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
  hgl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthBuffer);
  hgl::BindRenderbuffer(GL_RENDERBUFFER, 0);
  if (hgl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    hgl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    throw std::runtime_error("render target cannot be made");
  }
  // Recorded only once the framebuffer is complete, since make3DCurrent takes a filled context to
  // mean there is a target to bind.
  m3DContext = stage;
  hgl::Viewport(0, 0, w, h);
  hgl::MatrixMode(GL_PROJECTION);
  hgl::LoadIdentity();
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::LoadIdentity();
  hgl::ClearColor(0, 0, 0, 1);
  hgl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  hgl::Finish();
  // From here on finish3D has something to read back. The mark must come after the Lock above,
  // which calls finish3D itself.
  m3DPending = 1;
  getGLErrors_("use3D_", kStandardSource, __LINE__);
  if (!saved.empty()) makeCurrentIfNeeded(saved);
}

// Only returns the lock. The picture stays in the framebuffer until finish3D runs, and the changed
// mark set by Unlock makes PrepareForUse fetch and send it.
void IDirectDrawStandardSurfaceImp7::done3D() { Unlock(nullptr); }

// Brings the rendered picture into mPixels, once per use3D_; without pending work it returns at
// once, so callers can use it freely.
void IDirectDrawStandardSurfaceImp7::finish3D() {
  if (!m3DPending) return;
  OurContext saved = GetCurrentContext();
  make3DCurrent();
  if (mFramebuffer != 0 && mPixels != nullptr) {
    const int w = width(), h = height();
    // Makes ReadPixels step by the texture width, so rows land mPitch bytes apart: a 16-bit
    // picture 300 wide in a 512-wide texture steps 1024 bytes per row. The setting belongs to the
    // context and is put back to 0 after the read.
    hgl::PixelStorei(GL_PACK_ROW_LENGTH, mTexWidth);
    hgl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    hgl::ReadPixels(0, 0, w, h, mFormat, mType, mPixels);
    hgl::PixelStorei(GL_PACK_ROW_LENGTH, 0);
    // OpenGL's rows run upwards; the surface's run downwards.
    std::vector<unsigned char> row(static_cast<size_t>(mPitch));
    // Swaps rows from the outside in: with five rows, 0 and 4 change places, then 1 and 3, and row
    // 2 stays.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
      unsigned char* a = mPixels + static_cast<size_t>(top) * mPitch;
      unsigned char* b = mPixels + static_cast<size_t>(bottom) * mPitch;
      std::memcpy(row.data(), a, mPitch);
      std::memcpy(a, b, mPitch);
      std::memcpy(b, row.data(), mPitch);
    }
    hgl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  hgl::Finish();
  m3DPending = 0;
  getGLErrors_("finish3D", kStandardSource, __LINE__);
  if (!saved.empty()) makeCurrentIfNeeded(saved);
}

namespace {
struct Clamped {
  int left, top, w, h;
};
// Cuts a rectangle to the surface. On a width of 16, left -5 and right 20 give left 0 and w 16,
// while left 30 and right 40 give w -14; callers must therefore test for sizes below 1 before
// drawing.
Clamped clampTo(const DRect& r, int width, int height) {
  int left = std::max(0, r.left), top = std::max(0, r.top);
  int right = std::min(width, r.right), bottom = std::min(height, r.bottom);
  return {left, top, right - left, bottom - top};
}
}  // namespace

void IDirectDrawStandardSurfaceImp7::DrawRect(uint16_t colour, const DRect& rect) {
  // If somebody already holds the lock, this fails but the memory is there, and drawing goes on in
  // it. That lock is then left alone at the end and the changed mark is set by hand.
  bool locked = Lock(nullptr, nullptr, 0, nullptr) == DD_OK;
  if (mPixels != nullptr && mBytesPerPixel == 2) {
    Clamped c = clampTo(rect, width(), height());
    if (c.w >= 1 && c.h >= 1) {
      // Two pixels are written per step, so the colour is doubled: 0x7C00 becomes 0x7C007C00.
      const uint32_t twice = (static_cast<uint32_t>(colour) << 16) | colour;
      for (int y = 0; y < c.h; ++y) {
        unsigned char* row = mPixels + static_cast<size_t>(c.top + y) * mPitch + static_cast<size_t>(c.left) * 2;
        for (int i = 0; i < c.w / 2; ++i) std::memcpy(row + 4 * i, &twice, 4);
      }
    }
  }
  if (locked) Unlock(nullptr); else mDirty = 1;
}

void IDirectDrawStandardSurfaceImp7::Clear(uint16_t colour) {
  DRect all;
  all.right = width();
  all.bottom = height();
  DrawRect(colour, all);
}

// Applying the same value to the same rectangle twice restores the picture: 0x1234 with 0xFFFF
// gives 0xEDCB, and again gives 0x1234.
void IDirectDrawStandardSurfaceImp7::OpRectXOR(uint16_t value, const DRect& rect) {
  bool locked = Lock(nullptr, nullptr, 0, nullptr) == DD_OK;
  if (mPixels != nullptr && mBytesPerPixel == 2) {
    Clamped c = clampTo(rect, width(), height());
    if (c.w >= 1 && c.h >= 1) {
      const uint32_t twice = (static_cast<uint32_t>(value) << 16) | value;
      for (int y = 0; y < c.h; ++y) {
        unsigned char* row = mPixels + static_cast<size_t>(c.top + y) * mPitch + static_cast<size_t>(c.left) * 2;
        for (int i = 0; i < c.w / 2; ++i) {
          uint32_t word;
          // An odd left edge puts the row on an address that is not a multiple of four, so the
          // word is moved with memcpy and not through a pointer cast.
          std::memcpy(&word, row + 4 * i, 4);
          word ^= twice;
          std::memcpy(row + 4 * i, &word, 4);
        }
      }
    }
  }
  if (locked) Unlock(nullptr); else mDirty = 1;
}

// Writes the whole texture area, padding included, to screen.tga in the working directory,
// replacing an earlier one.
void IDirectDrawStandardSurfaceImp7::DebugSave() {
  if (mPixels == nullptr) return;
  FILE* f = std::fopen("screen.tga", "wb");
  if (f == nullptr) return;
  unsigned char header[18] = {0, 0, 2};
  // TGA stores sizes low byte first: a width of 640, 0x0280, is written as 0x80 and 0x02.
  header[12] = static_cast<unsigned char>(mTexWidth & 0xFF);
  header[13] = static_cast<unsigned char>(mTexWidth >> 8);
  header[14] = static_cast<unsigned char>(mTexHeight & 0xFF);
  header[15] = static_cast<unsigned char>(mTexHeight >> 8);
  header[16] = static_cast<unsigned char>(mBytesPerPixel * 8);
  // This bit declares the rows to run from top to bottom, as they do in mPixels.
  header[17] = 0x20;
  std::fwrite(header, 1, sizeof(header), f);
  if (mPitch == mBytesPerPixel * mTexWidth) {
    // The memory is in the machine's order, which is little-endian here.
    std::fwrite(mPixels, 1, static_cast<size_t>(mPitch) * mTexHeight, f);
  }
  std::fclose(f);
}

// ---- compressed ----------------------------------------------------------------

IDirectDrawCompressedSurfaceImp7::~IDirectDrawCompressedSurfaceImp7() {
  dxTextureStages::warnTextureDelete(this);
  std::free(mData);
}

// Refuses anything but DXT1 by throwing, so whoever creates the surface has to catch it.
void IDirectDrawCompressedSurfaceImp7::Init(IDirectDrawImp7* owner, const DDSURFACEDESC2* description) {
  IDirectDrawSurfaceImp7::Init(owner, description);
  const DDPIXELFORMAT& pf = mDesc.ddpfPixelFormat;
  if (!(pf.dwFlags & DDPF_FOURCC) || pf.dwFourCC != FOURCC_DXT1)
    throw std::invalid_argument("not a DXT1 surface");
  mInternalFormat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
  // DXT1 packs each block of 4 by 4 pixels into 8 bytes: 256 by 128 is 64 * 32 blocks, or 16384
  // bytes.
  mDataSize = static_cast<int>((mDesc.dwWidth / 4) * (mDesc.dwHeight / 4) * 8);
}

HRESULT IDirectDrawCompressedSurfaceImp7::Lock(RECT*, DDSURFACEDESC2* description, DWORD, HANDLE) {
  if (mLockCount != 0) return DDERR_GENERIC;
  if (mData == nullptr) {
    mData = static_cast<unsigned char*>(std::calloc(mDataSize ? mDataSize : 1, 1));
    if (mData == nullptr) return DDERR_GENERIC;
  }
  // Compressed data has no rows of pixels to step through, so the caller gets the total size and
  // not a pitch.
  mDesc.dwLinearSize = static_cast<DWORD>(mDataSize);
  mDesc.lpSurface = mData;
  if (description) copyOut(description, &mDesc, description->dwSize, kSurfaceDescSize);
  ++mLockCount;
  return DD_OK;
}

HRESULT IDirectDrawCompressedSurfaceImp7::Unlock(RECT*) {
  if (--mLockCount < 0) {
    mLockCount = 0;
    return DDERR_GENERIC;
  }
  return DD_OK;
}

// Needs an earlier Lock, which allocates the data. The parameter is unused and the current context
// receives the texture.
void IDirectDrawCompressedSurfaceImp7::Upload(const OurContext&) {
  if (mData == nullptr) throw std::logic_error("Upload() with no texture data?");
  MakeName();
  hgl::Enable(mTarget);
  hgl::BindTexture(mTarget, mName);
  getGLErrors_("bind new", kCompressedSource, __LINE__);
  hgl::TexParameteri(mTarget, GL_TEXTURE_MAX_LEVEL, 1);
  hgl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The picture size is passed unpadded, and OpenGL rejects the call if mDataSize does not match
  // the size it works out from the width, height and format.
  hgl::CompressedTexImage2D(mTarget, 0, static_cast<GLenum>(mInternalFormat), width(), height(), 0, mDataSize,
                            mData);
  getGLErrors_("glCompressedTexImage2D", kCompressedSource, __LINE__);
}

}  // namespace Hollin
