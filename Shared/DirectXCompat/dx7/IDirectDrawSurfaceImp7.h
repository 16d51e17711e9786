// The layer's DirectDraw surfaces: each is at once a surface for the game
// and an OpenGL texture for the layer. The standard surface keeps 16- or
// 32-bit pixels in memory and uploads them whole when they changed; the
// compressed surface holds DXT1 data uploaded once.
#pragma once

#include <cstdint>

#include "DirectXCompat/core/ddraw.h"
#include "RenderStuff/BasicTexture.h"
#include "RenderStuff/NativeBitmapRender.h"
#include "WindowsCompat/IUnknownImp.h"

namespace Hollin {

class IDirectDrawImp7;

class IDirectDrawSurfaceImp7 : public Windows::IDirectDrawSurface7, public IUnknownImp, public BasicTexture {
 public:
  IDirectDrawSurfaceImp7();
  ~IDirectDrawSurfaceImp7() override;

  // IUnknown, through the reference count.
  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  Windows::ULONG Release() override { return IUnknownImp::Release(); }

  Windows::HRESULT AddAttachedSurface(Windows::IDirectDrawSurface7*) override { return 0; }
  Windows::HRESULT AddOverlayDirtyRect(Windows::RECT*) override { return 0; }
  Windows::HRESULT Blt(Windows::RECT*, Windows::IDirectDrawSurface7*, Windows::RECT*, Windows::DWORD,
                       Windows::DDBLTFX*) override {
    return 0;
  }
  Windows::HRESULT BltBatch(Windows::DDBLTBATCH*, Windows::DWORD, Windows::DWORD) override { return 0; }
  Windows::HRESULT BltFast(Windows::DWORD x, Windows::DWORD y, Windows::IDirectDrawSurface7* source,
                           Windows::RECT* sourceRect, Windows::DWORD flags) override;
  Windows::HRESULT DeleteAttachedSurface(Windows::DWORD, Windows::IDirectDrawSurface7*) override { return 0; }
  Windows::HRESULT EnumAttachedSurfaces(void*, Windows::LPDDENUMSURFACESCALLBACK7) override { return 0; }
  Windows::HRESULT EnumOverlayZOrders(Windows::DWORD, void*, Windows::LPDDENUMSURFACESCALLBACK7) override {
    return 0;
  }
  Windows::HRESULT Flip(Windows::IDirectDrawSurface7*, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetAttachedSurface(Windows::DDSCAPS2*, Windows::IDirectDrawSurface7**) override { return 0; }
  Windows::HRESULT GetBltStatus(Windows::DWORD) override { return 0; }
  Windows::HRESULT GetCaps(Windows::DDSCAPS2*) override { return 0; }
  Windows::HRESULT GetClipper(Windows::IDirectDrawClipper**) override { return 0; }
  Windows::HRESULT GetColorKey(Windows::DWORD flags, Windows::DDCOLORKEY* key) override;
  Windows::HRESULT GetDC(Windows::HDC*) override { return 0; }
  Windows::HRESULT GetFlipStatus(Windows::DWORD) override { return 0; }
  Windows::HRESULT GetOverlayPosition(Windows::LONG*, Windows::LONG*) override { return 0; }
  Windows::HRESULT GetPalette(Windows::IDirectDrawPalette**) override { return 0; }
  Windows::HRESULT GetPixelFormat(Windows::DDPIXELFORMAT* format) override;
  Windows::HRESULT GetSurfaceDesc(Windows::DDSURFACEDESC2* description) override;
  Windows::HRESULT Initialize(Windows::IDirectDraw*, Windows::DDSURFACEDESC2*) override { return 0; }
  Windows::HRESULT IsLost() override { return 0; }
  Windows::HRESULT Lock(Windows::RECT*, Windows::DDSURFACEDESC2*, Windows::DWORD, Windows::HANDLE) override {
    return Windows::DDERR_GENERIC;
  }
  Windows::HRESULT ReleaseDC(Windows::HDC) override { return 0; }
  Windows::HRESULT Restore() override { return 0; }
  Windows::HRESULT SetClipper(Windows::IDirectDrawClipper*) override { return 0; }
  Windows::HRESULT SetColorKey(Windows::DWORD flags, Windows::DDCOLORKEY* key) override;
  Windows::HRESULT SetOverlayPosition(Windows::LONG, Windows::LONG) override { return 0; }
  Windows::HRESULT SetPalette(Windows::IDirectDrawPalette*) override { return 0; }
  Windows::HRESULT Unlock(Windows::RECT*) override { return 0; }
  Windows::HRESULT UpdateOverlay(Windows::RECT*, Windows::IDirectDrawSurface7*, Windows::RECT*, Windows::DWORD,
                                 Windows::DDOVERLAYFX*) override {
    return 0;
  }
  Windows::HRESULT UpdateOverlayDisplay(Windows::DWORD) override { return 0; }
  Windows::HRESULT UpdateOverlayZOrder(Windows::DWORD, Windows::IDirectDrawSurface7*) override { return 0; }
  Windows::HRESULT GetDDInterface(void**) override { return 0; }
  Windows::HRESULT PageLock(Windows::DWORD) override { return 0; }
  Windows::HRESULT PageUnlock(Windows::DWORD) override { return 0; }
  Windows::HRESULT SetSurfaceDesc(Windows::DDSURFACEDESC2*, Windows::DWORD) override { return 0; }
  Windows::HRESULT SetPrivateData(Windows::REFIID, void*, Windows::DWORD, Windows::DWORD) override { return 0; }
  Windows::HRESULT GetPrivateData(Windows::REFIID, void*, Windows::DWORD*) override { return 0; }
  Windows::HRESULT FreePrivateData(Windows::REFIID) override { return 0; }
  Windows::HRESULT GetUniquenessValue(Windows::DWORD*) override { return 0; }
  Windows::HRESULT ChangeUniquenessValue() override { return 0; }
  Windows::HRESULT SetPriority(Windows::DWORD) override { return 0; }
  Windows::HRESULT GetPriority(Windows::DWORD*) override { return 0; }
  Windows::HRESULT SetLOD(Windows::DWORD) override { return 0; }
  Windows::HRESULT GetLOD(Windows::DWORD*) override { return 0; }

  // The layer's own.
  // Copies the whole description into the layer's render-target record.
  virtual void GetDesc(Windows::DDSURFACEDESC2* target);
  // Copies the caller's description, at most as many bytes as its size field
  // states (and never more than the record holds). May throw.
  virtual void Init(IDirectDrawImp7* owner, const Windows::DDSURFACEDESC2* description);
  // Brings the texture up to date with the pixels before a draw.
  virtual void PrepareForUse() {}
  using BasicTexture::PrepareForUse;

  // Width and height of the description.
  int width() const { return static_cast<int>(mDesc.dwWidth); }
  int height() const { return static_cast<int>(mDesc.dwHeight); }
  const Windows::DDSURFACEDESC2& desc() const { return mDesc; }
  IDirectDrawImp7* owner() const { return mOwner; }

 protected:
  IDirectDrawImp7* mOwner = nullptr;
  Windows::DDSURFACEDESC2 mDesc;
};

class IDirectDrawStandardSurfaceImp7 : public IDirectDrawSurfaceImp7 {
 public:
  IDirectDrawStandardSurfaceImp7() = default;
  ~IDirectDrawStandardSurfaceImp7() override;

  Windows::HRESULT Lock(Windows::RECT* rect, Windows::DDSURFACEDESC2* description, Windows::DWORD flags,
                        Windows::HANDLE event) override;
  Windows::HRESULT Unlock(Windows::RECT* rect) override;
  Windows::HRESULT Blt(Windows::RECT* destRect, Windows::IDirectDrawSurface7* source, Windows::RECT* sourceRect,
                       Windows::DWORD flags, Windows::DDBLTFX* effects) override;
  Windows::HRESULT GetDC(Windows::HDC* out) override;

  void Init(IDirectDrawImp7* owner, const Windows::DDSURFACEDESC2* description) override;
  void PrepareForUse() override;
  void Upload(const OurContext& context) override;
  void PrepareForUse(const OurContext&) override {}

  // Render-target support for the Direct3D device.
  const OurContext& Get3DContext() const { return m3DContext; }
  void Set3DContext(const OurContext& context) { m3DContext = context; }
  bool Is3DSetup() const { return !m3DContext.empty(); }
  void use3D_();
  void done3D();
  void finish3D();
  // Binds the surface's drawing target (its framebuffer object, or the
  // window's framebuffer for the display surface) in its 3D context.
  void make3DCurrent();
  // The two change flags the device sets when it draws into the surface.
  void markChangedBy3D() {
    mDirty = 1;
    m3DPending = 1;
  }

  // 16-bit fills, clamped to the surface.
  void DrawRect(std::uint16_t colour, const DRect& rect);
  void Clear(std::uint16_t colour);
  void OpRectXOR(std::uint16_t value, const DRect& rect);
  void DebugSave();

  int textureWidth() const { return mTexWidth; }
  int textureHeight() const { return mTexHeight; }
  int pitch() const { return mPitch; }
  int bytesPerPixel() const { return mBytesPerPixel; }
  int lockCount() const { return mLockCount; }
  bool dirty() const { return mDirty != 0; }
  unsigned char* pixels() const { return mPixels; }
  unsigned internalFormat() const { return mInternalFormat; }
  unsigned uploadFormat() const { return mFormat; }
  unsigned uploadType() const { return mType; }
  unsigned framebuffer() const { return mFramebuffer; }

 protected:
  // Interprets the pixel format; throws when it cannot.
  void interpretFormat();
  void chooseTextureSize();

  int mTexWidth = 0;
  int mTexHeight = 0;
  unsigned char* mPixels = nullptr;
  int mBytesPerPixel = 0;
  int mPitch = 0;
  int mLockCount = 0;
  int mDirty = 0;
  int m3DPending = 0;
  unsigned mInternalFormat = 0x1908;  // GL_RGBA
  unsigned mFormat = 0x80E1;          // GL_BGRA
  unsigned mType = 0x8367;            // GL_UNSIGNED_INT_8_8_8_8_REV
  HDCImp mDC;
  OurContext m3DContext;
  // The off-screen target of a render-target surface (0 for none).
  unsigned mFramebuffer = 0;
  unsigned mColorBuffer = 0;
  unsigned mDepthBuffer = 0;
};

class IDirectDrawCompressedSurfaceImp7 : public IDirectDrawSurfaceImp7 {
 public:
  IDirectDrawCompressedSurfaceImp7() = default;
  ~IDirectDrawCompressedSurfaceImp7() override;

  // Accepts only a DXT1 description; throws otherwise.
  void Init(IDirectDrawImp7* owner, const Windows::DDSURFACEDESC2* description) override;
  Windows::HRESULT Lock(Windows::RECT* rect, Windows::DDSURFACEDESC2* description, Windows::DWORD flags,
                        Windows::HANDLE event) override;
  Windows::HRESULT Unlock(Windows::RECT* rect) override;
  void Upload(const OurContext& context) override;
  void PrepareForUse(const OurContext&) override {}
  void PrepareForUse() override {}

  int dataSize() const { return mDataSize; }

 private:
  unsigned char* mData = nullptr;
  int mDataSize = 0;
  int mLockCount = 0;
  int mInternalFormat = 0;
};

// Whether the texture-range extension is used (decided once per process).
bool useTextureRange();

}  // namespace Hollin
