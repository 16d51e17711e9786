// Direct3D 7 on OpenGL: the device (transforms, primitive drawer and texture
// stages with an OpenGL context and a render surface), the Direct3D object
// and the vertex buffer. The stage device gStage is the one every DirectDraw
// blit, fill and flip draws through.
#pragma once

#include "DirectXCompat/core/d3d.h"
#include "DirectXCompat/core/dxPrimitives.h"
#include "DirectXCompat/core/dxTextureStages.h"
#include "DirectXCompat/core/dxTransforms.h"
#include "RenderStuff/VertexBuffer.h"
#include "WindowsCompat/IUnknownImp.h"

namespace Hollin {

// Drawing state around one OpenGL context. Code that draws through a device calls Push on both
// stages() and transforms(), sets the state it wants, calls Update, emits its vertices, then calls
// Pop on both. Every Push needs its Pop, because the surfaces share one gStage and the next draw
// starts from whatever the last one left.
class IDirect3DDeviceImp7 : public Windows::IDirect3DDevice7, public IUnknownImp {
 public:
  // SetDisplayMode passes the display surface here only after that surface has been initialised
  // and given the stage context with Set3DContext. Keep that order when building a device on a new
  // target.
  explicit IDirect3DDeviceImp7(Windows::IDirectDrawSurface7* target);
  ~IDirect3DDeviceImp7() override;

  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  // The call is qualified because a plain AddRef() would resolve to this override and recurse
  // without end. The count itself lives in IUnknownImp.
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  // Dropping the last reference can end the device, so a global that names it has to be cleared
  // before the call. releaseStage does this for gStage.
  Windows::ULONG Release() override { return IUnknownImp::Release(); }

  Windows::HRESULT GetCaps(Windows::D3DDEVICEDESC7* desc) override;
  Windows::HRESULT EnumTextureFormats(Windows::LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;
  Windows::HRESULT BeginScene() override;
  Windows::HRESULT EndScene() override;
  Windows::HRESULT GetDirect3D(Windows::IDirect3D7**) override { return 0; }
  Windows::HRESULT SetRenderTarget(Windows::IDirectDrawSurface7* target, Windows::DWORD flags) override;
  Windows::HRESULT GetRenderTarget(Windows::IDirectDrawSurface7** out) override;
  Windows::HRESULT Clear(Windows::DWORD count, Windows::D3DRECT* rects, Windows::DWORD flags,
                         Windows::D3DCOLOR color, Windows::D3DVALUE z, Windows::DWORD stencil) override;
  Windows::HRESULT SetTransform(Windows::D3DTRANSFORMSTATETYPE type, Windows::D3DMATRIX* matrix) override;
  Windows::HRESULT GetTransform(Windows::D3DTRANSFORMSTATETYPE type, Windows::D3DMATRIX* matrix) override;
  Windows::HRESULT SetViewport(Windows::D3DVIEWPORT7*) override { return 0; }
  Windows::HRESULT MultiplyTransform(Windows::D3DTRANSFORMSTATETYPE, Windows::D3DMATRIX*) override { return 0; }
  Windows::HRESULT GetViewport(Windows::D3DVIEWPORT7*) override { return 0; }
  Windows::HRESULT SetMaterial(Windows::D3DMATERIAL7*) override { return 0; }
  Windows::HRESULT GetMaterial(Windows::D3DMATERIAL7*) override { return 0; }
  Windows::HRESULT SetLight(Windows::DWORD, Windows::D3DLIGHT7*) override { return 0; }
  Windows::HRESULT GetLight(Windows::DWORD, Windows::D3DLIGHT7*) override { return 0; }
  Windows::HRESULT SetRenderState(Windows::D3DRENDERSTATETYPE state, Windows::DWORD value) override;
  Windows::HRESULT GetRenderState(Windows::D3DRENDERSTATETYPE, Windows::DWORD*) override { return 0; }
  Windows::HRESULT BeginStateBlock() override { return 0; }
  Windows::HRESULT EndStateBlock(Windows::DWORD*) override { return 0; }
  Windows::HRESULT PreLoad(Windows::IDirectDrawSurface7*) override { return 0; }
  // As in Direct3D 7, fvf is a bit set telling which fields each vertex holds and so how far apart
  // the vertices lie. count is a number of vertices, not of triangles or bytes.
  Windows::HRESULT DrawPrimitive(Windows::D3DPRIMITIVETYPE type, Windows::DWORD fvf, void* vertices,
                                 Windows::DWORD count, Windows::DWORD flags) override;
  Windows::HRESULT DrawIndexedPrimitive(Windows::D3DPRIMITIVETYPE, Windows::DWORD, void*, Windows::DWORD,
                                        Windows::WORD*, Windows::DWORD, Windows::DWORD) override {
    return 0;
  }
  Windows::HRESULT SetClipStatus(Windows::D3DCLIPSTATUS*) override { return 0; }
  Windows::HRESULT GetClipStatus(Windows::D3DCLIPSTATUS*) override { return 0; }
  Windows::HRESULT DrawPrimitiveStrided(Windows::D3DPRIMITIVETYPE, Windows::DWORD,
                                        Windows::D3DDRAWPRIMITIVESTRIDEDDATA*, Windows::DWORD,
                                        Windows::DWORD) override {
    return 0;
  }
  Windows::HRESULT DrawIndexedPrimitiveStrided(Windows::D3DPRIMITIVETYPE, Windows::DWORD,
                                               Windows::D3DDRAWPRIMITIVESTRIDEDDATA*, Windows::DWORD,
                                               Windows::WORD*, Windows::DWORD, Windows::DWORD) override {
    return 0;
  }
  // Takes its vertices from a buffer object instead of a client pointer, so no vertex format is
  // passed. The format belongs to the description the buffer was created with.
  Windows::HRESULT DrawPrimitiveVB(Windows::D3DPRIMITIVETYPE type, Windows::IDirect3DVertexBuffer7* buffer,
                                   Windows::DWORD start, Windows::DWORD count, Windows::DWORD flags) override;
  Windows::HRESULT DrawIndexedPrimitiveVB(Windows::D3DPRIMITIVETYPE type, Windows::IDirect3DVertexBuffer7* buffer,
                                          Windows::DWORD start, Windows::DWORD count, Windows::WORD* indices,
                                          Windows::DWORD indexCount, Windows::DWORD flags) override;
  Windows::HRESULT ComputeSphereVisibility(void*, float*, Windows::DWORD, Windows::DWORD,
                                          Windows::DWORD*) override {
    return 0;
  }
  Windows::HRESULT GetTexture(Windows::DWORD stage, Windows::IDirectDrawSurface7** out) override;
  Windows::HRESULT SetTexture(Windows::DWORD stage, Windows::IDirectDrawSurface7* texture) override;
  Windows::HRESULT GetTextureStageState(Windows::DWORD, Windows::D3DTEXTURESTAGESTATETYPE,
                                        Windows::DWORD*) override {
    return 0;
  }
  Windows::HRESULT SetTextureStageState(Windows::DWORD stage, Windows::D3DTEXTURESTAGESTATETYPE type,
                                        Windows::DWORD value) override;
  Windows::HRESULT ValidateDevice(Windows::DWORD*) override { return 0; }
  Windows::HRESULT ApplyStateBlock(Windows::DWORD) override { return 0; }
  Windows::HRESULT CaptureStateBlock(Windows::DWORD) override { return 0; }
  Windows::HRESULT DeleteStateBlock(Windows::DWORD) override { return 0; }
  Windows::HRESULT CreateStateBlock(Windows::DWORD, Windows::DWORD*) override { return 0; }
  Windows::HRESULT Load(Windows::IDirectDrawSurface7*, Windows::POINT*, Windows::IDirectDrawSurface7*,
                        Windows::RECT*, Windows::DWORD) override {
    return 0;
  }
  Windows::HRESULT LightEnable(Windows::DWORD, Windows::BOOL) override { return 0; }
  Windows::HRESULT GetLightEnable(Windows::DWORD, Windows::BOOL*) override { return 0; }
  Windows::HRESULT SetClipPlane(Windows::DWORD, Windows::D3DVALUE*) override { return 0; }
  Windows::HRESULT GetClipPlane(Windows::DWORD, Windows::D3DVALUE*) override { return 0; }
  Windows::HRESULT GetInfo(Windows::DWORD, void*, Windows::DWORD) override { return 0; }

  // The layer's own.
  long Reset(Windows::IDirectDrawSurface7* target);
  // Takes the context as a parameter instead of using mContext, so a caller can name a context
  // other than the one context() returns.
  void SetupRenderTargets(const OurContext& context);
  void use3D();

  const OurContext& context() const { return mContext; }
  // Returned by reference so that callers change the device's own matrices. The blits use
  // SetPixelCoordsTL to draw in pixels from the top left, and the flip uses SetUnitVolume to draw
  // from -1 to 1. Both are undone by Pop.
  dxTransforms& transforms() { return mTransforms; }
  // Also a live reference. Between Push and Pop a blit picks one texture or plain colour, picks
  // blending, and calls Update last, before the first vertex is sent.
  dxTextureStages& stages() { return mStages; }
  dxPrimitives& primitives() { return mPrimitives; }
  // Non-zero tells Flip and PresentPixels to leave the window's framebuffer as it is and present
  // it without drawing a surface over it.
  int sceneFlag() const { return mSceneFlag; }
  // Flip and PresentPixels call this as soon as they see the flag, so one raised flag covers one
  // presented frame. Without it, later 2D frames would stay hidden.
  void clearSceneFlag() { mSceneFlag = 0; }
  Windows::IDirectDrawSurface7* requestedSurface() const { return mRequested; }

 private:
  void passContextOn();

  // Declared first, so it is constructed before the transforms, primitives and stages and
  // destroyed after them. Keep it above them if one of them comes to depend on it.
  OurContext mContext;
  dxTransforms mTransforms;
  dxPrimitives mPrimitives;
  dxTextureStages mStages;
  // Zero at the start, so the first flip draws its surface unless something has raised the flag
  // before then.
  int mSceneFlag = 0;
  // Null until a surface has been requested, so users of requestedSurface() must allow for null.
  // It is kept apart from mRenderTarget, so the two can differ.
  Windows::IDirectDrawSurface7* mRequested = nullptr;
  Windows::IDirectDrawSurface7* mRenderTarget = nullptr;
};

// Entry point for devices, vertex buffers and format lists. IDirectDrawImp7::QueryInterface hands
// out the one instance() when asked for IID_IDirect3D7, so all callers share this object and
// whatever state it holds.
class IDirect3DImp7 : public Windows::IDirect3D7, public IUnknownImp {
 public:
  IDirect3DImp7() = default;
  // The one process-wide object; Release never frees it.
  static IDirect3DImp7* instance();

  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  // Neither this nor Release touches the count inherited from IUnknownImp, so unbalanced calls do
  // no harm and the returned 0 says nothing about how many users remain.
  Windows::ULONG AddRef() override { return 0; }
  Windows::ULONG Release() override { return 0; }
  Windows::HRESULT EnumDevices(Windows::LPD3DENUMDEVICESCALLBACK7 callback, void* context) override;
  // The result comes back through out as an interface pointer. The device class counts references,
  // unlike this object, so whoever holds a device has to release it.
  Windows::HRESULT CreateDevice(Windows::REFIID guid, Windows::IDirectDrawSurface7* target,
                                Windows::IDirect3DDevice7** out) override;
  Windows::HRESULT CreateVertexBuffer(Windows::D3DVERTEXBUFFERDESC* desc, Windows::IDirect3DVertexBuffer7** out,
                                      Windows::DWORD flags) override;
  Windows::HRESULT EnumZBufferFormats(Windows::REFIID guid, Windows::LPD3DENUMPIXELFORMATSCALLBACK callback,
                                      void* context) override;
  Windows::HRESULT EvictManagedTextures() override { return 0; }
};

// A vertex buffer with its description and the handler for its vertex format. It is built in two
// steps, construction and then Init, and is reference counted like the device.
class IDirect3DVertexBufferImp7 : public Windows::IDirect3DVertexBuffer7, public IUnknownImp {
 public:
  IDirect3DVertexBufferImp7() = default;

  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  Windows::ULONG Release() override { return IUnknownImp::Release(); }
  // Unlock is the other half of this call. As Direct3D requires, the pointer handed back through
  // data may be used only between the two.
  Windows::HRESULT Lock(Windows::DWORD flags, void** data, Windows::DWORD* size) override;
  Windows::HRESULT Unlock() override;
  Windows::HRESULT ProcessVertices(Windows::DWORD, Windows::DWORD, Windows::DWORD, Windows::IDirect3DVertexBuffer7*,
                                   Windows::DWORD, Windows::IDirect3DDevice7*, Windows::DWORD) override {
    return 0;
  }
  Windows::HRESULT GetVertexBufferDesc(Windows::D3DVERTEXBUFFERDESC* desc) override;
  Windows::HRESULT Optimize(Windows::IDirect3DDevice7*, Windows::DWORD) override { return 0; }
  Windows::HRESULT ProcessVerticesStrided(Windows::DWORD, Windows::DWORD, Windows::DWORD,
                                          Windows::D3DDRAWPRIMITIVESTRIDEDDATA*, Windows::DWORD,
                                          Windows::IDirect3DDevice7*, Windows::DWORD) override {
    return 0;
  }

  // Has to run before the buffer is used, since the default constructor leaves mHandler null and
  // mDesc all zero.
  void Init(const Windows::D3DVERTEXBUFFERDESC* desc);
  // Static, so a vertex size can be worked out before any buffer exists. By the Direct3D layout, a
  // transformed position (16 bytes), a diffuse colour (4) and one pair of texture coordinates (8)
  // make 28 bytes.
  static unsigned long BytesPerFVFVertex(unsigned long fvf);

  VertexBuffer mBuffer;
  // A raw pointer that is null after construction. Nothing in this class declaration frees it, so
  // check who owns the handler before deleting or replacing it.
  dxVertexHandler* mHandler = nullptr;
  Windows::D3DVERTEXBUFFERDESC mDesc{};
};

// The stage device and the first device made through CreateDevice.
extern IDirect3DDeviceImp7* gStage;
// Kept apart from gStage. The surface code tests and draws through gStage alone, so a null gDevice
// does not stop 2D output, and a device stored here does not replace the stage.
extern IDirect3DDeviceImp7* gDevice;
// The texture formats offered; a record of size -1 is withdrawn, size 0 ends.
extern Windows::DDPIXELFORMAT gAvailableTextures[5];

}  // namespace Hollin
