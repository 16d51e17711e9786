/*
 * Carries out Direct3D 7 drawing with OpenGL: the device, the object that creates devices and
 * buffers, and the vertex buffers. BeginScene claims the render target's surface for 3D and
 * EndScene gives it up. Each draw call makes the device's context current, lets the transform and
 * stage helpers apply their state, and passes the vertices to the primitive helper; exceptions
 * raised there come back as DDERR_GENERIC. The texture format table is shared by all devices, and
 * GetCaps must run before EnumTextureFormats for unsupported compression to be left out.
 */
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"

#include <cstring>
#include <exception>

#include "DirectXCompat/core/Recorder.h"
#include "DirectXCompat/dx7/IDirectDrawSurfaceImp7.h"
#include "Elements/Prefs.h"
#include "RenderStuff/BasicTexture.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace Hollin {

IDirect3DDeviceImp7* gStage = nullptr;
// The first device CreateDevice makes; later ones leave it alone until its destructor clears it,
// after which the next new device takes the place.
IDirect3DDeviceImp7* gDevice = nullptr;

namespace {
DDPIXELFORMAT makeFormat(DWORD flags, DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a, DWORD fourCC = 0) {
  DDPIXELFORMAT f{};
  f.dwSize = sizeof(DDPIXELFORMAT);
  f.dwFlags = flags;
  f.dwFourCC = fourCC;
  f.dwRGBBitCount = bits;
  f.dwRBitMask = r;
  f.dwGBitMask = g;
  f.dwBBitMask = b;
  f.dwRGBAlphaBitMask = a;
  return f;
}

// Gives null for a null pointer and for any other kind of surface, so each caller has to test the
// result.
IDirectDrawStandardSurfaceImp7* standardTarget(IDirectDrawSurface7* s) {
  return dynamic_cast<IDirectDrawStandardSurfaceImp7*>(s);
}
}  // namespace

// Order matters: GetCaps disables the compressed format by its index 3, and the zeroed last entry
// ends the enumeration. The masks show the layouts: 0xF000 is four bits of alpha, 0x8000 a single
// bit, and 0x7C00 five bits of red.
DDPIXELFORMAT gAvailableTextures[5] = {
    makeFormat(DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000),
    makeFormat(DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0),
    makeFormat(DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000),
    makeFormat(DDPF_FOURCC, 16, 0, 0, 0, 0, FOURCC_DXT1),
    DDPIXELFORMAT{},
};

// ---- device ------------------------------------------------------------------

IDirect3DDeviceImp7::IDirect3DDeviceImp7(IDirectDrawSurface7* target) {
  mContext.SetCocoa(nullptr);
  Reset(target);
  Recorder::make();
}

IDirect3DDeviceImp7::~IDirect3DDeviceImp7() {
  // Cleared only if they point here, so destroying a second device leaves the first one
  // registered.
  if (gDevice == this) gDevice = nullptr;
  if (gStage == this) gStage = nullptr;
}

// Has to follow every change of mContext; otherwise the transform and stage helpers go on working
// with the previous context.
void IDirect3DDeviceImp7::passContextOn() {
  mTransforms.ResetDevice(this);
  mStages.SetContext(mContext);
}

long IDirect3DDeviceImp7::Reset(IDirectDrawSurface7* target) {
  // Recorded even when null, while mRenderTarget then keeps its earlier surface.
  mRequested = target;
  if (target == nullptr) return DDERR_GENERIC;
  mRenderTarget = target;
  IDirectDrawStandardSurfaceImp7* surface = standardTarget(target);
  // With a stage present the surface is claimed and given up once right away, so that its 3D
  // context can be read below instead of waiting for the first scene.
  if (gStage != nullptr && surface != nullptr) {
    try {
      use3D();
    } catch (const std::exception&) {
      // A target that cannot be drawn into keeps no context.
    }
    surface->done3D();
  }
  if (surface) mContext = surface->Get3DContext();
  passContextOn();
  return 0;
}

void IDirect3DDeviceImp7::SetupRenderTargets(const OurContext& context) {
  mContext = context;
  passContextOn();
}

void IDirect3DDeviceImp7::use3D() {
  IDirectDrawStandardSurfaceImp7* surface = standardTarget(mRenderTarget);
  if (surface == nullptr) return;
  // Read before use3D_ runs, because that call may change the answer and the context is taken over
  // only on a first set-up.
  const bool wasSetUp = surface->Is3DSetup();
  if (wasSetUp) {
    // The mark comes before the lock, so that the lock brings the picture drawn so far into the
    // surface's memory. Making the context current comes last, so drawing starts in the right one
    // whatever the lock did.
    surface->markChangedBy3D();
    surface->Lock(nullptr, nullptr, 0, nullptr);
    surface->make3DCurrent();
  } else {
    surface->use3D_();
    surface->markChangedBy3D();
  }
  if (!wasSetUp) {
    mContext = surface->Get3DContext();
    passContextOn();
  }
}

HRESULT IDirect3DDeviceImp7::BeginScene() {
  try {
    use3D();
  } catch (const std::exception&) {
    return DDERR_GENERIC;
  }
  mSceneFlag = 1;
  return 0;
}

HRESULT IDirect3DDeviceImp7::EndScene() {
  if (IDirectDrawStandardSurfaceImp7* surface = standardTarget(mRenderTarget)) {
    surface->done3D();
    // Later 2D drawing goes to the window again, not to an off-screen target.
    if (surface->framebuffer() != 0) hgl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return 0;
}

HRESULT IDirect3DDeviceImp7::SetRenderTarget(IDirectDrawSurface7* target, DWORD) {
  // Only notes the surface: no context changes until a later BeginScene or Clear, and draw calls
  // until then still use the old mContext.
  mRenderTarget = target;
  return 0;
}

HRESULT IDirect3DDeviceImp7::GetRenderTarget(IDirectDrawSurface7** out) {
  if (out) *out = mRenderTarget;
  return 0;
}

HRESULT IDirect3DDeviceImp7::Clear(DWORD, D3DRECT*, DWORD, D3DCOLOR color, D3DVALUE z, DWORD) {
  IDirectDrawStandardSurfaceImp7* surface = standardTarget(mRenderTarget);
  // A surface already set up for 3D supplies its own context; otherwise the device's last one is
  // used, if it has any.
  if (surface && surface->Is3DSetup()) {
    surface->make3DCurrent();
    // The picture in the framebuffer object reaches the surface's memory at
    // its next lock.
    if (surface->framebuffer() != 0) surface->markChangedBy3D();
  } else if (!mContext.empty()) {
    makeCurrentIfNeeded(mContext);
  }
  // The colour is packed as alpha, red, green, blue from the top byte, while OpenGL wants red
  // first and alpha last. 0xFF804020 becomes red 0.502, green 0.251, blue 0.125 and alpha 1.
  hgl::ClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 24) & 0xFF) / 255.0f);
  hgl::ClearDepth(z);
  hgl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mSceneFlag = 1;
  return 0;
}

HRESULT IDirect3DDeviceImp7::SetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  // The downcast relies on D3DXMATRIX adding no data to D3DMATRIX, since callers may pass the
  // plain type.
  return mTransforms.SetTransform(type, static_cast<D3DXMATRIX*>(matrix));
}

HRESULT IDirect3DDeviceImp7::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  return mTransforms.GetTransform(type, static_cast<D3DXMATRIX*>(matrix));
}

HRESULT IDirect3DDeviceImp7::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  return mStages.SetState(state, value);
}

HRESULT IDirect3DDeviceImp7::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  return mStages.SetState(stage, type, value);
}

HRESULT IDirect3DDeviceImp7::SetTexture(DWORD stage, IDirectDrawSurface7* texture) {
  // A null texture, or a surface of a foreign class, reaches the stage as null.
  mStages.SetTexture(static_cast<int>(stage), dynamic_cast<IDirectDrawSurfaceImp7*>(texture));
  return 0;
}

HRESULT IDirect3DDeviceImp7::GetTexture(DWORD stage, IDirectDrawSurface7** out) {
  IDirectDrawSurfaceImp7* s = nullptr;
  mStages.GetTexture(static_cast<int>(stage), &s);
  if (out) *out = s;
  return 0;
}

HRESULT IDirect3DDeviceImp7::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count, DWORD) {
  if (!mContext.empty()) makeCurrentIfNeeded(mContext);
  getGLErrors_("pre-DrawPrimitive", __FILE__, __LINE__);
  mTransforms.PrepareRenderMatrix(false);
  mStages.Update(count == 0);
  // An empty draw still applies the matrices and stage state, and succeeds even with null vertices
  // because this test comes before the pointer check.
  if (count == 0) return 0;
  HRESULT result = 0;
  if (vertices == nullptr) {
    result = DDERR_GENERIC;
  } else {
    try {
      mPrimitives.Record(type, fvf, vertices, count, this);
    } catch (...) {
      result = DDERR_GENERIC;
    }
  }
  getGLErrors_("DrawIndexedPrimitiveVB", __FILE__, __LINE__);
  return result;
}

HRESULT IDirect3DDeviceImp7::DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start,
                                             DWORD count, DWORD) {
  if (!mContext.empty()) makeCurrentIfNeeded(mContext);
  getGLErrors_("pre-DrawIndexedPrimitiveVB", __FILE__, __LINE__);
  mTransforms.PrepareRenderMatrix(false);
  mStages.Update(false);
  HRESULT result = 0;
  // Only buffers of this implementation carry the handler and memory needed below; a null or
  // foreign one ends in DDERR_GENERIC.
  auto* vb = dynamic_cast<IDirect3DVertexBufferImp7*>(buffer);
  if (vb == nullptr) {
    result = DDERR_GENERIC;
  } else {
    try {
      mPrimitives.Render(type, vb->mHandler, &vb->mBuffer, start, count, this);
    } catch (...) {
      result = DDERR_GENERIC;
    }
  }
  getGLErrors_("DrawPrimitiveVB", __FILE__, __LINE__);
  return result;
}

HRESULT IDirect3DDeviceImp7::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer,
                                                    DWORD start, DWORD count, WORD* indices, DWORD indexCount,
                                                    DWORD) {
  if (!mContext.empty()) makeCurrentIfNeeded(mContext);
  getGLErrors_("pre-DrawIndexedPrimitiveVB", __FILE__, __LINE__);
  mTransforms.PrepareRenderMatrix(false);
  mStages.Update(false);
  HRESULT result = 0;
  auto* vb = dynamic_cast<IDirect3DVertexBufferImp7*>(buffer);
  if (vb == nullptr || indices == nullptr) {
    result = DDERR_GENERIC;
  } else {
    try {
      // The handler knows how the bytes of one vertex are laid out, mBuffer holds them, and start
      // and count give the vertex range the indices go with.
      mPrimitives.Record(type, vb->mHandler, &vb->mBuffer, start, count, indices, indexCount, this);
    } catch (...) {
      result = DDERR_GENERIC;
    }
  }
  getGLErrors_("DrawIndexedPrimitiveVB", __FILE__, __LINE__);
  return result;
}

HRESULT IDirect3DDeviceImp7::GetCaps(D3DDEVICEDESC7* desc) {
  if (desc == nullptr) return 0;
  std::memset(desc, 0, sizeof(*desc));
  desc->dwDevCaps = D3DDEVCAPS_SEPARATETEXTUREMEMORIES;
  // The limits are asked of the stage's context, so the caller's current one is remembered and
  // restored at the end. If none was current, the stage's stays current.
  OurContext saved = GetCurrentContext();
  UseStageContext();
  ensureCardSettingsForCurrentContext();
  GLint maxSize = 0;
  hgl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  desc->dwMaxTextureWidth = desc->dwMaxTextureHeight = static_cast<DWORD>(maxSize);
  const char* key = "GL_EXT_texture_compression_s3tc";
  // Marks the compressed format as unavailable when the extension is missing or the card setting
  // is -1. Nothing here undoes it, so it holds for every device from then on.
  if (!hasGLExtension(key) || myCardSettings->getRaw(key) == -1) gAvailableTextures[3].dwSize = 0xFFFFFFFF;
  if (!saved.empty()) UseSavedContext(saved);
  return 0;
}

HRESULT IDirect3DDeviceImp7::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
  if (callback == nullptr) return 0;
  for (DDPIXELFORMAT& f : gAvailableTextures) {
    // The two special sizes differ: 0 ends the table, 0xFFFFFFFF skips one entry. The callback
    // receives a pointer into the shared table, so it must not write through it.
    if (f.dwSize == 0) break;
    if (f.dwSize == 0xFFFFFFFF) continue;
    if (callback(&f, context) != D3DENUMRET_OK) break;
  }
  return 0;
}

// ---- Direct3D object -------------------------------------------------------------

IDirect3DImp7* IDirect3DImp7::instance() {
  static IDirect3DImp7 theObject;
  return &theObject;
}

HRESULT IDirect3DImp7::EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) {
  if (callback == nullptr) return 0;
  D3DDEVICEDESC7 desc{};
  desc.dwDevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
  char description[] = "Device Desc";
  char name[] = "Device Name";
  // The strings and description live on this stack frame; a callback that wants to keep them must
  // copy them.
  callback(description, name, &desc, context);
  return 0;
}

HRESULT IDirect3DImp7::CreateDevice(REFIID, IDirectDrawSurface7* target, IDirect3DDevice7** out) {
  auto* device = new IDirect3DDeviceImp7(target);
  if (gDevice == nullptr) gDevice = device;
  if (out) *out = device;
  return 0;
}

HRESULT IDirect3DImp7::CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** out, DWORD) {
  auto* buffer = new IDirect3DVertexBufferImp7;
  try {
    buffer->Init(desc);
  } catch (const std::exception&) {
    // Init throws for a missing description, and the buffer just made has to be released before
    // reporting it. The caller's out pointer is left untouched.
    buffer->Release();
    return DDERR_GENERIC;
  }
  if (out) *out = buffer; else buffer->Release();
  return 0;
}

HRESULT IDirect3DImp7::EnumZBufferFormats(REFIID, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
  if (callback == nullptr) return 0;
  DDPIXELFORMAT f{};
  f.dwSize = sizeof(f);
  f.dwFlags = DDPF_ZBUFFER;
  f.dwZBufferBitDepth = 16;
  callback(&f, context);
  return 0;
}

// ---- vertex buffer ----------------------------------------------------------------

unsigned long IDirect3DVertexBufferImp7::BytesPerFVFVertex(unsigned long fvf) {
  // A transformed position has four floats, a plain one three. For example, 0x112 (position,
  // normal, one texture set) takes 12 + 12 + 8 = 32 bytes.
  unsigned long bytes = (fvf & D3DFVF_XYZRHW) ? 16 : (fvf & D3DFVF_XYZ) ? 12 : 0;
  if (fvf & D3DFVF_NORMAL) bytes += 12;
  if (fvf & D3DFVF_DIFFUSE) bytes += 4;
  if (fvf & D3DFVF_SPECULAR) bytes += 4;
  // Indexed by the two-bit size code of each texture set, starting at bit 16. Code 0 means two
  // floats and code 3 means one, so formats that leave these bits clear get ordinary pairs.
  static const unsigned long floats[4] = {2, 3, 4, 1};
  const unsigned long sets = (fvf >> 8) & 15;
  for (unsigned long i = 0; i < sets && i < 8; ++i) bytes += 4 * floats[(fvf >> (16 + 2 * i)) & 3];
  return bytes;
}

void IDirect3DVertexBufferImp7::Init(const D3DVERTEXBUFFERDESC* desc) {
  if (desc == nullptr) throw std::invalid_argument("no vertex buffer description");
  mDesc = *desc;
  const unsigned long stride = BytesPerFVFVertex(desc->dwFVF);
  // Total bytes first, then the bytes per vertex: 100 vertices of 32 bytes ask for 3200.
  mBuffer.Init(stride * desc->dwNumVertices, stride);
  mHandler = dxVertexHandler::getEntryForFVF(desc->dwFVF);
}

HRESULT IDirect3DVertexBufferImp7::Lock(DWORD, void** data, DWORD*) {
  // The size pointer is not filled in, so callers work out the extent from the vertex count and
  // format in the description.
  mBuffer.Lock(data);
  return 0;
}

HRESULT IDirect3DVertexBufferImp7::Unlock() {
  mBuffer.Unlock();
  return 0;
}

HRESULT IDirect3DVertexBufferImp7::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) {
  if (desc) *desc = mDesc;
  return 0;
}

}  // namespace Hollin
