/*
 * Turns Direct3D draw calls into OpenGL calls. A vertex format is looked up in a handler table,
 * whose routines walk the vertices by the offsets in a matching layout table; a primitive type is
 * mapped to an OpenGL mode. Vertices come straight from memory or from a vertex buffer; for a
 * buffer, the range is checked first and the draw then runs between the buffer's render lock and
 * unlock. The routines themselves check no bounds, so those checks must stay ahead of them.
 * Drawing leaves OpenGL state such as the current colour behind, which is why several routines set
 * it explicitly.
 */
#include "DirectXCompat/core/dxPrimitives.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "DirectXCompat/core/Recorder.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "Elements/Logging.h"
#include "RenderStuff/GLFunctions.h"
#include "RenderStuff/OurContext.h"
#include "RenderStuff/VertexBuffer.h"

using namespace Windows;

namespace Hollin {

namespace {

// Where the attributes of one vertex layout sit (-1: absent). Attributes go
// to OpenGL in one order: texture 0, texture 1, normal, colour, position.
struct Layout {
  // Offsets are in bytes from the start of the vertex; position has no field because it is at 0 in
  // every layout.
  int tex0;
  int tex1;
  int normal;
  int colour;
  // OpenGL keeps the current colour between draws, so without this a format lacking a colour would
  // be tinted by whatever was drawn before.
  bool white;     // set the colour to white before drawing
  // Such a position takes 16 bytes (x, y, z and the reciprocal w), which puts the colour at 16
  // instead of 12.
  bool rhw;       // pre-transformed: pixel coordinates from the top-left
  unsigned long stride;
};

// The index is the template argument of the draw routines, so the order must match their use in
// gHandlers. Offsets add up the format's parts: 0x1C2 has position (12 bytes), colour at 12, a
// second colour at 16 that is not sent, and texture coordinates at 20, for a stride of 28. Layouts
// 8 and 9 have neither a colour nor `white`, so they draw in the current OpenGL colour.
constexpr Layout kLayouts[] = {
    /* 0: 0x112 */ {24, -1, 12, -1, true, false, 32},
    /* 1: 0x142 */ {16, -1, -1, 12, false, false, 24},
    /* 2: 0x102 */ {12, -1, -1, -1, true, false, 20},
    /* 3: 0x144 */ {20, -1, -1, 16, false, true, 28},
    /* 4: 0x212 */ {24, 32, 12, -1, true, false, 40},
    /* 5: 0x44  */ {-1, -1, -1, 16, false, true, 20},
    // One texture set: the format names TEX1, so a vertex is 36 bytes and a
    // second pair would lie in the next vertex.
    /* 6: 0x152 */ {28, -1, 12, 24, false, false, 36},
    /* 7: 0x52  */ {-1, -1, 12, 24, false, false, 28},
    /* 8: 0x2   */ {-1, -1, -1, -1, false, false, 12},
    /* 9: 0x12  */ {-1, -1, 12, -1, false, false, 24},
    /* 10: 0x1C2 */ {20, -1, -1, 12, false, false, 28},
    /* 11: 0x42 */ {-1, -1, -1, 12, false, false, 16},
};

// Copying the bytes avoids the alignment and aliasing rules that a cast to float* would be subject
// to, as a vertex may start at any address.
inline float readFloat(const unsigned char* p, int offset) {
  float f;
  std::memcpy(&f, p + offset, sizeof(f));
  return f;
}

// Position has to be last: glVertex emits the vertex with the attributes current at that moment,
// so anything set after it would belong to the next vertex.
inline void emitVertex(const Layout& l, const unsigned char* v) {
  if (l.tex0 >= 0) hgl::TexCoord2f(readFloat(v, l.tex0), readFloat(v, l.tex0 + 4));
  if (l.tex1 >= 0) hgl::MultiTexCoord2f(GL_TEXTURE1, readFloat(v, l.tex1), readFloat(v, l.tex1 + 4));
  if (l.normal >= 0) hgl::Normal3f(readFloat(v, l.normal), readFloat(v, l.normal + 4), readFloat(v, l.normal + 8));
  if (l.colour >= 0) {
    std::uint32_t c;
    std::memcpy(&c, v + l.colour, sizeof(c));
    // The packed colour is 0xAARRGGBB and OpenGL wants red first. 0x80FF4000 becomes red 1.0,
    // green 64/255 = 0.25, blue 0 and alpha 128/255 = 0.5.
    hgl::Color4f(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f,
                 ((c >> 24) & 255) / 255.0f);
  }
  if (l.rhw) {
    // Pixel coordinates are drawn flat; the stored z and reciprocal w are not read.
    hgl::Vertex3f(readFloat(v, 0), readFloat(v, 4), 0.0f);
  } else {
    hgl::Vertex3f(readFloat(v, 0), readFloat(v, 4), readFloat(v, 8));
  }
}

// Switches to pixel coordinates for one draw and restores the transforms on leaving the scope,
// also when an exception is thrown. It does nothing for other layouts or without a device. The
// routines create it before glBegin, since OpenGL does not allow matrix changes between glBegin
// and glEnd.
struct PixelSetup {
  PixelSetup(const Layout& l, IDirect3DDeviceImp7* device) : active(l.rhw && device != nullptr), dev(device) {
    if (active) {
      dev->transforms().Push();
      dev->transforms().SetPixelCoordsTL();
    }
  }
  ~PixelSetup() {
    if (active) dev->transforms().Pop();
  }
  bool active;
  IDirect3DDeviceImp7* dev;
};

// Making the layout index a template argument gives every layout its own function with the plain
// signature that the handler table stores.
template <int L>
void indexedRoutine(unsigned mode, unsigned long count, unsigned short* indices, void* data, unsigned long stride,
                    IDirect3DDeviceImp7* device) {
  const Layout& l = kLayouts[L];
  if (stride == 0) stride = l.stride;
  PixelSetup pixels(l, device);
  if (l.white) hgl::Color3f(1, 1, 1);
  const auto* base = static_cast<const unsigned char*>(data);
  hgl::Begin(mode);
  // Indices count from `data`, not from the start of a buffer: with stride 32, index 3 reads at
  // byte 96.
  for (unsigned long i = 0; i < count; ++i) emitVertex(l, base + indices[i] * stride);
  hgl::End();
}

template <int L>
void plainRoutine(unsigned mode, unsigned long count, void* data, unsigned long stride, IDirect3DDeviceImp7* device) {
  const Layout& l = kLayouts[L];
  if (stride == 0) stride = l.stride;
  PixelSetup pixels(l, device);
  if (l.white) hgl::Color3f(1, 1, 1);
  const auto* base = static_cast<const unsigned char*>(data);
  hgl::Begin(mode);
  for (unsigned long i = 0; i < count; ++i) emitVertex(l, base + i * stride);
  hgl::End();
}

// The texture unit is selected first because glTexCoordPointer acts on the active client unit.
// Colour and normal arrays are switched off so that OpenGL does not read through pointers left
// from earlier drawing.
void prepareListsPositionAndTexture(void* data, unsigned long stride, int texOffset) {
  auto* base = static_cast<unsigned char*>(data);
  hgl::ClientActiveTexture(GL_TEXTURE0);
  hgl::DisableClientState(GL_COLOR_ARRAY);
  hgl::DisableClientState(GL_NORMAL_ARRAY);
  hgl::VertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), base);
  hgl::TexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), base + texOffset);
  hgl::EnableClientState(GL_VERTEX_ARRAY);
  hgl::EnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The fallback stride 24 and texture offset 16 repeat layout 1; change them together.
void PrepareListsHandler2(void* data, unsigned long stride, IDirect3DDeviceImp7*) {
  prepareListsPositionAndTexture(data, stride ? stride : 24, 16);
}

// Repeats stride 20 and offset 12 of layout 2, and sets white because that format has no colour.
void PrepareListsHandler3(void* data, unsigned long stride, IDirect3DDeviceImp7*) {
  hgl::Color3f(1, 1, 1);
  prepareListsPositionAndTexture(data, stride ? stride : 20, 12);
}

// Shared by all fallback draws. It grows by 0.001 per draw and returns to 0 past 0.5, so green
// climbs from 0.5 to about 1.0 over some 500 draws.
float gWireGreen = 0.0f;

// Formats without a handler: the indexed positions as one pulsing green
// line strip, whatever the requested mode.
void DrawIndexedPrimitive0(unsigned, unsigned long count, unsigned short* indices, void* data, unsigned long stride,
                           IDirect3DDeviceImp7*) {
  if (stride == 0) stride = 12;
  hgl::Color3f(0.0f, 0.5f + gWireGreen, 0.0f);
  gWireGreen += 0.001f;
  if (gWireGreen > 0.5f) gWireGreen = 0.0f;
  const auto* base = static_cast<const unsigned char*>(data);
  hgl::Begin(GL_LINE_STRIP);
  for (unsigned long i = 0; i < count; ++i) {
    const unsigned char* v = base + indices[i] * stride;
    hgl::Vertex3f(readFloat(v, 0), readFloat(v, 4), readFloat(v, 8));
  }
  hgl::End();
  // Sets white again so that the green does not carry over into a later draw that sets no colour.
  hgl::Color3f(1, 1, 1);
}

}  // namespace

// Entry i uses layout i, and its stride repeats the one there. The zero entry ends the search, so
// new formats go before it and the array size grows with them.
dxVertexHandler gHandlers[13] = {
    {-2, 0x112, &indexedRoutine<0>, nullptr, nullptr, 32},
    {-2, 0x142, &indexedRoutine<1>, nullptr, &PrepareListsHandler2, 24},
    {-2, 0x102, &indexedRoutine<2>, nullptr, &PrepareListsHandler3, 20},
    {-2, 0x144, nullptr, &plainRoutine<3>, nullptr, 28},
    {-2, 0x212, &indexedRoutine<4>, nullptr, nullptr, 40},
    {-2, 0x44, &indexedRoutine<5>, &plainRoutine<5>, nullptr, 20},
    {-2, 0x152, &indexedRoutine<6>, nullptr, nullptr, 36},
    {-2, 0x52, &indexedRoutine<7>, nullptr, nullptr, 28},
    {-2, 0x2, &indexedRoutine<8>, nullptr, nullptr, 12},
    {-2, 0x12, &indexedRoutine<9>, nullptr, nullptr, 24},
    {-2, 0x1C2, &indexedRoutine<10>, nullptr, nullptr, 28},
    {-2, 0x42, nullptr, &plainRoutine<11>, nullptr, 16},
    {0, 0, nullptr, nullptr, nullptr, 0},
};

// Stays out of the table although it shares format 0x2 with a real entry, so a search for 0x2
// finds that entry. It has only an indexed routine, so an unlisted format drawn straight from
// memory throws.
dxVertexHandler gWireframe = {-2, 0x2, &DrawIndexedPrimitive0, nullptr, nullptr, 12};

// Compares the whole format value, not single bits, so 0x112 with one more bit set already falls
// through to the wireframe entry.
dxVertexHandler* dxVertexHandler::getEntryForFVF(unsigned long fvf) {
  for (dxVertexHandler* e = gHandlers; e->marker != 0 && e->fvf != 0; ++e) {
    if (e->fvf == fvf) return e;
  }
  return &gWireframe;
}

// Four triangles need 12 vertices as a list and 6 as a strip. Both outputs are optional, and an
// unknown type throws before either is written. Callers here pass a count of 0 because they want
// only the mode.
void DXPrim2GLPrim(unsigned long d3dType, unsigned long* glMode, int count, int* vertices) {
  unsigned long mode = 0;
  int n = 0;
  switch (d3dType) {
    case D3DPT_POINTLIST: mode = GL_POINTS; n = count; break;
    case D3DPT_LINELIST: mode = GL_LINES; n = 2 * count; break;
    case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; n = count + 1; break;
    case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; n = 3 * count; break;
    case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; n = count + 2; break;
    default: HX_THROW_OS("unknown primitive type", 0);
  }
  if (glMode) *glMode = mode;
  if (vertices) *vertices = n;
}

unsigned long dxPrimitives::BytesPerVertex(unsigned long fvf) { return IDirect3DVertexBufferImp7::BytesPerFVFVertex(fvf); }

// `count` is in vertices, not primitives. Stride 0 makes the routine use the layout's own, so four
// vertices of format 0x144 read 4 * 28 = 112 bytes, which the caller must provide.
void dxPrimitives::Record(D3DPRIMITIVETYPE type, unsigned long fvf, void* vertices, unsigned long count,
                          IDirect3DDeviceImp7* device) {
  dxVertexHandler* handler = dxVertexHandler::getEntryForFVF(fvf);
  if (handler->plainDraw == nullptr) throw std::runtime_error("no plain draw routine for this vertex format");
  unsigned long mode = 0;
  DXPrim2GLPrim(type, &mode, 0, nullptr);
  handler->plainDraw(static_cast<unsigned>(mode), count, vertices, 0, device);
}

namespace {
// Whether vertices first..last (inclusive) of the buffer can be read whole by
// the handler's routines.
bool inBuffer(const VertexBuffer* buffer, const dxVertexHandler* handler, unsigned long first, unsigned long last) {
  if (buffer->stride == 0 || first > last) return false;
  // The last vertex is measured with the larger of the two strides, because a routine reads a
  // whole vertex of its layout even if the buffer packs them closer. With stride 24, a 32-byte
  // layout and last = 9, it needs 216 + 32 = 248 bytes, not 240. The 64-bit product avoids
  // overflow where unsigned long has 32 bits.
  const unsigned long long end = static_cast<unsigned long long>(last) * buffer->stride +
                                 (handler->defaultStride > buffer->stride ? handler->defaultStride : buffer->stride);
  return last < buffer->count && end <= buffer->size;
}
}  // namespace

void dxPrimitives::Render(D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
                          unsigned long count, IDirect3DDeviceImp7* device) {
  if (handler == nullptr || handler->indexedDraw == nullptr)
    throw std::runtime_error("this vertex format cannot be drawn from a vertex buffer");
  if (buffer == nullptr) throw std::runtime_error("no vertex buffer");
  unsigned long mode = 0;
  DXPrim2GLPrim(type, &mode, 0, nullptr);
  // Must come before the range check, where start + count - 1 would wrap below zero for start 0. A
  // bad primitive type has already thrown by now, even for an empty draw.
  if (count == 0) return;
  if (!inBuffer(buffer, handler, start, start + count - 1) || start + count < start)
    throw std::runtime_error("vertex range outside the buffer");
  try {
    const bool respecify = buffer->RenderLock_Part1();
    if (handler->prepareLists != nullptr && respecify) {
      handler->prepareLists(buffer->mRender->data, buffer->stride, device);
      getGLErrors_("mPrepLists", __FILE__, __LINE__);
      buffer->RenderLock_Part2(true);
    } else {
      buffer->RenderLock_Part2(false);
    }
    if (handler->prepareLists != nullptr) {
      hgl::DrawArrays(static_cast<GLenum>(mode), static_cast<GLint>(start), static_cast<GLsizei>(count));
    } else if (handler->plainDraw != nullptr) {
      // The routine counts from 0, so the pointer is moved to the first vertex here; glDrawArrays
      // above takes `start` itself instead.
      handler->plainDraw(static_cast<unsigned>(mode), count, buffer->mRender->data + start * buffer->stride,
                         buffer->stride, device);
    }
  } catch (...) {
    // The lock is released on the failing path as well. The original exception is replaced, so its
    // message does not reach the caller.
    buffer->RenderUnlock();
    throw std::runtime_error("vertex buffer draw failed");
  }
  buffer->RenderUnlock();
}

void dxPrimitives::Record(D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
                          unsigned long count, unsigned short* indices, unsigned long indexCount,
                          IDirect3DDeviceImp7* device) {
  if (handler == nullptr || handler->indexedDraw == nullptr)
    throw std::runtime_error("this vertex format has no indexed draw routine");
  if (buffer == nullptr || (indices == nullptr && indexCount != 0)) throw std::runtime_error("no vertices or indices");
  unsigned long mode = 0;
  DXPrim2GLPrim(type, &mode, 0, nullptr);
  // Every index must name a vertex of the buffer, counted from `start`.
  unsigned long highest = 0;
  // Only the highest index needs checking, as indices are unsigned. With start 100 and highest
  // index 3, vertex 103 must lie in the buffer. If the sum wraps, inBuffer sees first > last and
  // refuses. `count` does not limit the indices; it is only passed on to the recorder.
  for (unsigned long i = 0; i < indexCount; ++i)
    if (indices[i] > highest) highest = indices[i];
  if (indexCount != 0 && !inBuffer(buffer, handler, start, start + highest))
    throw std::runtime_error("index past the vertex buffer");
  buffer->RenderLock_Part1();
  buffer->RenderLock_Part2(false);
  try {
    unsigned char* first = buffer->mRender->data + start * buffer->stride;
    handler->indexedDraw(static_cast<unsigned>(mode), indexCount, indices, first, buffer->stride, device);
    // Runs after the draw, so a draw that throws is not recorded, and before the unlock, because
    // it is handed a pointer into the buffer's data.
    if (Recorder::me != nullptr)
      Recorder::me->recIndexedPrimitive(static_cast<int>(mode), reinterpret_cast<const float*>(first),
                                        static_cast<int>(buffer->stride), static_cast<int>(count),
                                        reinterpret_cast<const short*>(indices), static_cast<int>(indexCount));
  } catch (...) {
    buffer->RenderUnlock();
    throw std::runtime_error("indexed vertex buffer draw failed");
  }
  buffer->RenderUnlock();
}

// Zero is never a valid display-list name, so it marks "no list"; resetting it makes a second call
// do nothing. `other` is left as it is.
void CachedPrimitives::Clean() {
  if (list != 0) hgl::DeleteLists(list, 1);
  list = 0;
}

}  // namespace Hollin
