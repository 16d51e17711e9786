// The surfaces that bring frames to the screen: the front (primary) surface,
// which Flip draws as one textured quad over the window before presenting
// it, and the surface drawn with OpenGL (the back buffer), which draws other
// surfaces and colour fills straight into the current OpenGL target.
#pragma once

#include <functional>

#include "DirectXCompat/dx7/IDirectDrawSurfaceImp7.h"

namespace Hollin {

class IDirectDrawFrontSurfaceImp7 : public IDirectDrawStandardSurfaceImp7 {
 public:
  IDirectDrawFrontSurfaceImp7() = default;
  ~IDirectDrawFrontSurfaceImp7() override;

  Windows::HRESULT Blt(Windows::RECT* destRect, Windows::IDirectDrawSurface7* source, Windows::RECT* sourceRect,
                       Windows::DWORD flags, Windows::DDBLTFX* effects) override;
  Windows::HRESULT Flip(Windows::IDirectDrawSurface7* surface, Windows::DWORD flags) override;
  Windows::HRESULT GetAttachedSurface(Windows::DDSCAPS2* caps, Windows::IDirectDrawSurface7** out) override;

  // Presents a frame held in client memory instead of the surface's own
  // pixels: `width` x `height` pixels (the surface's size) in its pixel
  // format, rows `pitch` bytes apart; within `own` (may be empty) the surface's own pixels are shown
  // (the cursor drawn there). The frame is uploaded as it lies, never copied
  // into the surface first. DDERR_GENERIC, with nothing drawn or presented,
  // where it cannot be done that way (no stage, an override surface, a
  // texture larger than the surface, a surface never locked): the caller
  // then copies and flips.
  Windows::HRESULT PresentPixels(const unsigned char* pixels, int width, int height, int pitch,
                                 const Windows::RECT* own);

  void setOverrideSurface(Windows::IDirectDrawSurface7* surface) { mOverride = surface; }
  Windows::IDirectDrawSurface7* attachedBackSurface() const { return mBack; }

 private:
  Windows::IDirectDrawSurface7* mBack = nullptr;
  Windows::IDirectDrawSurface7* mOverride = nullptr;
};

class IDirectDrawGLSurfaceImp7 : public IDirectDrawStandardSurfaceImp7, public SurfaceLockNotification {
 public:
  IDirectDrawGLSurfaceImp7();
  ~IDirectDrawGLSurfaceImp7() override;

  void Init(IDirectDrawImp7* owner, const Windows::DDSURFACEDESC2* description) override;
  Windows::HRESULT Blt(Windows::RECT* destRect, Windows::IDirectDrawSurface7* source, Windows::RECT* sourceRect,
                       Windows::DWORD flags, Windows::DDBLTFX* effects) override;
  Windows::HRESULT GetDC(Windows::HDC* out) override;

  Windows::HRESULT DrawRectGL(Windows::RECT* rect, Windows::DWORD flags, Windows::DDBLTFX* effects);
  void WillLock() override;
  void DoneUnlock(const DRect& rect) override;
  // Lays the pixels drawn through the device context over the current
  // target and empties the dirty rectangle.
  void PushDirect();

  const DRect& dirtyRect() const { return mDirtyRect; }

 private:
  DRect mDirtyRect;
};

// 16-bit 1-5-5-5 colour to four floats (alpha 1).
void ConvertColor_555_gl(unsigned colour, float rgba[4]);

// Called by Flip after the frame is drawn and just before the window is
// presented (tests read the frame there). Null for none.
void setPresentObserver(std::function<void()> observer);

}  // namespace Hollin
