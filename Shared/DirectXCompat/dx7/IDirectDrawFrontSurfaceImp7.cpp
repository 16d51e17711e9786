/*
 * Puts 2D frames on the screen through the stage device gStage. A flip binds the window's
 * framebuffer, draws the chosen surface as one quad unless the scene flag says the frame is
 * already there, then presents. The OpenGL-drawn surface instead paints blits and fills at once
 * into whatever target is current. Drawing through its device context goes to client memory, is
 * tracked by lock notifications as a dirty rectangle, and is laid over the target by PushDirect.
 * All of it shares the stage's texture stages and transforms, so each draw pushes both and pops
 * both.
 */
#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "DirectXCompat/core/dxTextureStages.h"
#include "DirectXCompat/core/dxTransforms.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "Elements/Logging.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace Hollin {

namespace {

const char* kFrontSource = "Shared/DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7";
std::function<void()> gPresentObserver;

// Only an inverted rectangle counts as empty. The marker 0,0,-1,-1 is empty, while 0,0,0,0 is not,
// even though it covers no pixels.
bool emptyRect(const DRect& r) { return r.bottom < r.top || r.right < r.left; }

// The stage context is current with the window's own framebuffer bound and
// the viewport over the whole window.
void useStageTarget() {
  // The context comes first because the framebuffer binding and the viewport below belong to
  // whichever context is current.
  UseStageContext();
  hgl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_Window* window = GetStageContext().window();
  if (window) {
    int w = 0, h = 0;
    // Asks for the size in pixels. On a high-density display this can be larger than the window
    // size in points, and the smaller figure would leave part of the window undrawn.
    SDL_GL_GetDrawableSize(window, &w, &h);
    hgl::Viewport(0, 0, w, h);
  }
}

}  // namespace

void setPresentObserver(std::function<void()> observer) { gPresentObserver = std::move(observer); }

// Each 5-bit channel is divided by its maximum, 31, so full intensity becomes exactly 1. For
// example 0x7C00 gives 1, 0, 0. Bit 15 is ignored, so 0x8000 gives opaque black.
void ConvertColor_555_gl(unsigned colour, float rgba[4]) {
  rgba[0] = static_cast<float>((colour >> 10) & 31) / 31.0f;
  rgba[1] = static_cast<float>((colour >> 5) & 31) / 31.0f;
  rgba[2] = static_cast<float>(colour & 31) / 31.0f;
  rgba[3] = 1.0f;
}

// ---- front surface ------------------------------------------------------------

IDirectDrawFrontSurfaceImp7::~IDirectDrawFrontSurfaceImp7() {
  // The back surface came from CreateSurface with a reference this object owns. mOverride is only
  // borrowed through its setter, so it is not released here.
  if (mBack) mBack->Release();
  mBack = nullptr;
}

HRESULT IDirectDrawFrontSurfaceImp7::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) {
  if (caps == nullptr || out == nullptr || !(caps->dwCaps & DDSCAPS_BACKBUFFER)) return DDERR_GENERIC;
  // The back surface is made on the first request and kept, so later calls return the same one.
  // The pointer handed out is the one this surface holds and will release in its destructor.
  if (mBack == nullptr) {
    if (mOwner == nullptr) return DDERR_GENERIC;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.dwHeight = mDesc.dwHeight;
    d.dwWidth = mDesc.dwWidth;
    // DDSCAPS_VIDEOMEMORY is what steers CreateSurface to the surface drawn with OpenGL. Without
    // it the back buffer would be an ordinary memory surface.
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface7* back = nullptr;
    HRESULT r = mOwner->CreateSurface(&d, &back, nullptr);
    if (r != DD_OK) return r;
    mBack = back;
  }
  *out = mBack;
  return DD_OK;
}

HRESULT IDirectDrawFrontSurfaceImp7::Blt(RECT*, IDirectDrawSurface7* source, RECT*, DWORD flags, DDBLTFX*) {
  // A blit to the front surface is a full-window flip, so both rectangles and the effects are
  // ignored. A null source becomes this surface, which keeps Flip from falling back to the back
  // buffer.
  return Flip(source ? source : this, flags);
}

namespace {

// One textured quad over the whole window from the surface's texture.
void drawWhole(IDirectDrawSurfaceImp7* shown) {
  // The caller must have checked gStage, made the stage target current and prepared the surface,
  // since none of that happens here.
  dxTextureStages& stages = gStage->stages();
  dxTransforms& transforms = gStage->transforms();
  stages.Push();
  transforms.Push();
  stages.SetOneTextureOnly();
  stages.SetNoBlending();
  stages.SetTexture(0, shown);
  stages.Update(false);
  // With this volume the corners from -1 to 1 fill the viewport whatever the surface's size, so a
  // small surface is stretched over the window. Texture row 0 goes to the top edge.
  transforms.SetUnitVolume();
  hgl::Begin(GL_QUADS);
  hgl::TexCoord2f(0, 0);
  hgl::Vertex3f(-1, 1, -1);
  hgl::TexCoord2f(0, 1);
  hgl::Vertex3f(-1, -1, -1);
  hgl::TexCoord2f(1, 1);
  hgl::Vertex3f(1, -1, -1);
  hgl::TexCoord2f(1, 0);
  hgl::Vertex3f(1, 1, -1);
  hgl::End();
  transforms.Pop();
  stages.Pop();
  getGLErrors_("2d surface display", kFrontSource, __LINE__);
}

// The window is shown; when a surface was drawn from client memory, OpenGL
// is done with that memory before the game may overwrite it.
void presentAndFinish(bool drawn) {
  if (gPresentObserver) gPresentObserver();
  presentScreen();
  if (drawn) {
    // Presenting may leave another context current, and glFinish waits only for the current one.
    UseStageContext();
    hgl::Finish();
    getGLErrors_("glFinishObjectAPPLE 2d surface", kFrontSource, __LINE__);
  }
}

void logDisplayFailure(const std::exception& e) {
  static Logging flog("code", "IDirectDrawFrontSurfaceImp7", Logging::kError);
  if (flog.isEnabled(Logging::kError)) flog.message("ERROR", e);
}

}  // namespace

HRESULT IDirectDrawFrontSurfaceImp7::Flip(IDirectDrawSurface7* surface, DWORD) {
  // Without a stage device nothing can be drawn, but the window is still presented and the flip
  // reports success.
  if (gStage == nullptr) {
    presentAndFinish(false);
    return DD_OK;
  }
  bool drawn = false;
  // The frame is already in the framebuffer, so drawing the surface would cover it. Clearing the
  // flag lets the next flip draw a surface again.
  if (gStage->sceneFlag()) {
    gStage->clearSceneFlag();
  } else {
    // The override wins over everything, then the argument, then the back buffer, then this
    // surface. So Flip(nullptr) shows the back buffer if one was ever attached.
    IDirectDrawSurface7* chosen = mOverride ? mOverride : surface ? surface : mBack ? mBack : this;
    auto* shown = dynamic_cast<IDirectDrawSurfaceImp7*>(chosen);
    if (shown != nullptr) {
      try {
        useStageTarget();
        shown->EnsureInContext(GetStageContext());
        shown->PrepareForUse();
        drawWhole(shown);
        drawn = true;
      } catch (const std::exception& e) {
        logDisplayFailure(e);
      }
    }
  }
  presentAndFinish(drawn);
  return DD_OK;
}

HRESULT IDirectDrawFrontSurfaceImp7::PresentPixels(const unsigned char* pixels, int frameWidth, int frameHeight,
                                                   int pitch, const RECT* own) {
  // All checks come before any drawing, so the caller can still copy and flip. The pitch must hold
  // a full row and be a whole number of pixels: at 800 pixels of 2 bytes, 1600 and 1602 pass while
  // 1598 and 1601 do not.
  if (gStage == nullptr || mOverride != nullptr || pixels == nullptr || mPixels == nullptr || mBytesPerPixel == 0 ||
      frameWidth != width() || frameHeight != height() || mTexWidth != width() || mTexHeight != height() ||
      pitch < width() * mBytesPerPixel || pitch % mBytesPerPixel)
    return DDERR_GENERIC;
  bool drawn = false;
  if (gStage->sceneFlag()) {
    gStage->clearSceneFlag();
  } else {
    try {
      useStageTarget();
      EnsureInContext(GetStageContext());
      if (mName != 0) {
        finish3D();
        hgl::Enable(mTarget);
        hgl::BindTexture(mTarget, mName);
        // With the default alignment of 4, OpenGL would round each row up: rows of 3 two-byte
        // pixels would be read 8 bytes apart instead of 6, and the picture would slant.
        hgl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // OpenGL wants the row length in pixels, so a pitch of 1600 bytes at 2 bytes a pixel
        // becomes 800.
        hgl::PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / mBytesPerPixel);
        hgl::TexSubImage2D(mTarget, 0, 0, 0, mTexWidth, mTexHeight, mFormat, mType, pixels);
        if (own != nullptr) {
          // Clamped to the surface, with right and bottom exclusive. On a large enough surface,
          // -4,10,28,42 becomes 0,10,28,42, a patch of 28 by 32 pixels.
          const int l = std::max<int>(0, own->left), t = std::max<int>(0, own->top);
          const int r = std::min<int>(width(), own->right), b = std::min<int>(height(), own->bottom);
          if (r > l && b > t) {
            // The patch is read from the surface's own memory, whose pitch can differ from the
            // frame's. It is uploaded second so that it replaces the frame's pixels there.
            hgl::PixelStorei(GL_UNPACK_ROW_LENGTH, mPitch / mBytesPerPixel);
            hgl::TexSubImage2D(mTarget, 0, l, t, r - l, b - t, mFormat, mType,
                               mPixels + static_cast<size_t>(t) * mPitch + static_cast<size_t>(l) * mBytesPerPixel);
          }
        }
        // The row length stays set in the context, so it goes back to 0 or later uploads would
        // read their rows with this surface's spacing.
        hgl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        getGLErrors_("glTexSubImage2D client frame", kFrontSource, __LINE__);
        mDirty = 0;
      }
      drawWhole(this);
      drawn = true;
    } catch (const std::exception& e) {
      logDisplayFailure(e);
    }
  }
  presentAndFinish(drawn);
  return DD_OK;
}

// ---- surface drawn with OpenGL -------------------------------------------------

IDirectDrawGLSurfaceImp7::IDirectDrawGLSurfaceImp7() {
  mDirtyRect.left = mDirtyRect.top = 0;
  mDirtyRect.right = mDirtyRect.bottom = -1;
}

IDirectDrawGLSurfaceImp7::~IDirectDrawGLSurfaceImp7() {
  // The renderer holds a plain pointer to this surface and would otherwise notify a destroyed
  // object at its next lock.
  if (mDC.mRender) mDC.mRender->SetLockNotification(nullptr);
}

void IDirectDrawGLSurfaceImp7::Init(IDirectDrawImp7* owner, const DDSURFACEDESC2* description) {
  DDSURFACEDESC2 copy{};
  if (description) {
    // The smaller of the two sizes bounds the copy, so a shorter caller structure is not read past
    // its end. The fields it lacks stay zero.
    std::memcpy(&copy, description, std::min<DWORD>(description->dwSize, kSurfaceDescSize));
    copy.dwSize = std::min<DWORD>(description->dwSize, kSurfaceDescSize);
  }
  // PushDirect uses bit 0x8000 as alpha to tell drawn pixels from untouched ones, so the format
  // must carry an alpha bit.
  copy.ddpfPixelFormat.dwFlags |= DDPF_ALPHAPIXELS;
  IDirectDrawStandardSurfaceImp7::Init(owner, &copy);
  mDirtyRect.left = mDirtyRect.top = 0;
  mDirtyRect.right = mDirtyRect.bottom = -1;
}

HRESULT IDirectDrawGLSurfaceImp7::GetDC(HDC* out) {
  HRESULT r = IDirectDrawStandardSurfaceImp7::GetDC(out);
  if (r == DD_OK && mDC.mRender) mDC.mRender->SetLockNotification(this);
  return r;
}

void IDirectDrawGLSurfaceImp7::WillLock() {
  // Only the first lock after a push clears the pixels, to the value that marks them untouched.
  // Later locks find a non-empty dirty rectangle and keep what has been drawn.
  if (emptyRect(mDirtyRect)) Clear(0x8000);
}

void IDirectDrawGLSurfaceImp7::DoneUnlock(const DRect& rect) {
  // The first rectangle replaces the marker. Merging with 0,0,-1,-1 would drag the left and top
  // edges to 0.
  if (emptyRect(mDirtyRect)) {
    mDirtyRect = rect;
    return;
  }
  if (emptyRect(rect)) return;
  // Grows to the box around both: 10,10,20,20 joined with 30,5,40,15 gives 10,5,40,20.
  mDirtyRect.left = std::min(mDirtyRect.left, rect.left);
  mDirtyRect.top = std::min(mDirtyRect.top, rect.top);
  mDirtyRect.right = std::max(mDirtyRect.right, rect.right);
  mDirtyRect.bottom = std::max(mDirtyRect.bottom, rect.bottom);
}

HRESULT IDirectDrawGLSurfaceImp7::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
                                      DDBLTFX* effects) {
  // Without a source the call is a colour fill or, with DDBLT_DDROPS, the request to push the
  // device-context pixels. Both need a null sourceRect.
  if (source == nullptr) {
    if (sourceRect == nullptr && (flags & DDBLT_COLORFILL)) return DrawRectGL(destRect, flags, effects);
    if (sourceRect == nullptr && (flags & DDBLT_DDROPS)) {
      PushDirect();
      return DD_OK;
    }
    return DDERR_GENERIC;
  }
  if (effects != nullptr || destRect == nullptr || gStage == nullptr) return DDERR_GENERIC;
  auto* src = dynamic_cast<IDirectDrawSurfaceImp7*>(source);
  if (src == nullptr) return DDERR_GENERIC;
  try {
    // No framebuffer is bound here, unlike in Flip, so the quad lands in the target that is
    // already current.
    UseStageContext();
    src->EnsureInContext(GetStageContext());
    src->PrepareForUse();
    // Nothing to draw without a texture. Returning before the pushes keeps both stacks balanced.
    if (src->mName == 0) return DD_OK;
    dxTextureStages& stages = gStage->stages();
    dxTransforms& transforms = gStage->transforms();
    stages.Push();
    transforms.Push();
    stages.SetOneTextureOnly();
    // The source colour key is not compared here. Transparency comes from the alpha in the
    // source's texture through blending.
    if (flags & DDBLT_KEYSRC) stages.SetBasicAlphaBlending(); else stages.SetNoBlending();
    stages.SetState(D3DRENDERSTATE_ZENABLE, 0);
    stages.SetTexture(0, src);
    stages.Update(false);
    transforms.SetPixelCoordsTL();
    const float l = static_cast<float>(destRect->left), t = static_cast<float>(destRect->top);
    const float r = static_cast<float>(destRect->right), b = static_cast<float>(destRect->bottom);
    hgl::Begin(GL_QUADS);
    hgl::TexCoord2f(0, 0);
    hgl::Vertex3f(l, t, -1);
    hgl::TexCoord2f(0, 1);
    hgl::Vertex3f(l, b, -1);
    hgl::TexCoord2f(1, 1);
    hgl::Vertex3f(r, b, -1);
    hgl::TexCoord2f(1, 0);
    hgl::Vertex3f(r, t, -1);
    hgl::End();
    transforms.Pop();
    stages.Pop();
  } catch (const std::exception& e) {
    static Logging glog("code", "IDirectDrawGLSurfaceImp7", Logging::kError);
    if (glog.isEnabled(Logging::kError)) glog.message("ERROR", e);
    return DDERR_GENERIC;
  }
  return DD_OK;
}

HRESULT IDirectDrawGLSurfaceImp7::DrawRectGL(RECT* rect, DWORD, DDBLTFX* effects) {
  if (rect == nullptr || effects == nullptr || gStage == nullptr) return DDERR_GENERIC;
  float rgba[4];
  // Only the low 16 bits hold the colour. A fill value of 0x03E0 becomes pure green.
  ConvertColor_555_gl(effects->dwFillColor & 0xFFFF, rgba);
  UseStageContext();
  dxTextureStages& stages = gStage->stages();
  dxTransforms& transforms = gStage->transforms();
  stages.Push();
  transforms.Push();
  stages.SetColorOnly();
  stages.SetNoBlending();
  stages.Update(false);
  transforms.SetPixelCoordsTL();
  const float l = static_cast<float>(rect->left), t = static_cast<float>(rect->top);
  const float r = static_cast<float>(rect->right), b = static_cast<float>(rect->bottom);
  hgl::Color4f(rgba[0], rgba[1], rgba[2], rgba[3]);
  hgl::Begin(GL_QUADS);
  hgl::Vertex3f(l, t, -1);
  hgl::Vertex3f(l, b, -1);
  hgl::Vertex3f(r, b, -1);
  hgl::Vertex3f(r, t, -1);
  hgl::End();
  // The current colour outlasts glEnd, and the textured quads set none of their own, so a leftover
  // fill colour could tint them.
  hgl::Color4f(1, 1, 1, 1);
  transforms.Pop();
  stages.Pop();
  return DD_OK;
}

void IDirectDrawGLSurfaceImp7::PushDirect() {
  if (emptyRect(mDirtyRect) || gStage == nullptr) return;
  // Clamped to the surface; the right and bottom edges are exclusive.
  DRect r = mDirtyRect;
  r.left = std::max(0, r.left);
  r.top = std::max(0, r.top);
  r.right = std::min(width(), r.right);
  r.bottom = std::min(height(), r.bottom);
  // Flips the alpha bit inside the rectangle. An untouched 0x8000 becomes 0x0000 and is
  // transparent, while a drawn 0x7FFF becomes 0xFFFF and is opaque. It must come before the
  // texture is prepared, so that the flipped pixels are the ones shown.
  OpRectXOR(0x8000, r);
  UseStageContext();
  EnsureInContext(GetStageContext());
  PrepareForUse();
  dxTextureStages& stages = gStage->stages();
  dxTransforms& transforms = gStage->transforms();
  stages.Push();
  transforms.Push();
  stages.SetOneTextureOnly();
  stages.SetBasicAlphaBlending();
  stages.SetTexture(0, this);
  stages.Update(false);
  transforms.SetPixelCoordsTL();
  // The coordinates below are already scaled for the texture type, so a leftover texture matrix
  // would scale them again. Modelview is selected afterwards so that later matrix calls do not hit
  // the texture matrix.
  hgl::MatrixMode(GL_TEXTURE);
  hgl::LoadIdentity();
  hgl::MatrixMode(GL_MODELVIEW);
  // A rectangle texture is addressed in texels, a power-of-two one 0 to 1.
  const bool rectTexture = mTarget == GL_TEXTURE_RECTANGLE_ARB;
  // On a power-of-two texture 1024 wide, x = 512 becomes 0.5, while a rectangle texture keeps 512.
  // The lower bound of 1 avoids dividing by zero.
  const float sx = rectTexture ? 1.0f : 1.0f / static_cast<float>(std::max(1, mTexWidth));
  const float sy = rectTexture ? 1.0f : 1.0f / static_cast<float>(std::max(1, mTexHeight));
  const float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
  const float rr = static_cast<float>(r.right), b = static_cast<float>(r.bottom);
  hgl::Begin(GL_QUADS);
  hgl::TexCoord2f(l * sx, b * sy);
  hgl::Vertex3f(l, b, -1);
  hgl::TexCoord2f(l * sx, t * sy);
  hgl::Vertex3f(l, t, -1);
  hgl::TexCoord2f(rr * sx, t * sy);
  hgl::Vertex3f(rr, t, -1);
  hgl::TexCoord2f(rr * sx, b * sy);
  hgl::Vertex3f(rr, b, -1);
  hgl::End();
  transforms.Pop();
  stages.Pop();
  // Back to the empty marker, so a second push does nothing and the next lock clears the pixels
  // again.
  mDirtyRect.left = mDirtyRect.top = 0;
  mDirtyRect.right = mDirtyRect.bottom = -1;
}

}  // namespace Hollin
