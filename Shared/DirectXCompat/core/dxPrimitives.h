// Direct3D 7 draw calls as OpenGL drawing: the primitive type becomes an
// OpenGL mode, and a fixed table of vertex handlers (one entry per flexible
// vertex format) feeds the vertices, one at a time between glBegin and glEnd
// or, for two layouts, as client-side arrays. Every failure is thrown; the
// device turns it into -2020.
#pragma once

#include "DirectXCompat/core/d3d.h"

namespace Hollin {

class IDirect3DDeviceImp7;
class VertexBuffer;

struct dxVertexHandler {
  using IndexedDraw = void (*)(unsigned mode, unsigned long count, unsigned short* indices, void* data,
                               unsigned long stride, IDirect3DDeviceImp7* device);
  using PlainDraw = void (*)(unsigned mode, unsigned long count, void* data, unsigned long stride,
                             IDirect3DDeviceImp7* device);
  using PrepareLists = void (*)(void* data, unsigned long stride, IDirect3DDeviceImp7* device);

  int marker;  // -2 in every table entry, 0 in the closing one
  unsigned long fvf;
  IndexedDraw indexedDraw;
  PlainDraw plainDraw;
  PrepareLists prepareLists;
  unsigned long defaultStride;

  // The entry serving the format; formats the table lacks get the wireframe
  // entry. Never null.
  static dxVertexHandler* getEntryForFVF(unsigned long fvf);
  void setupFromDevice(IDirect3DDeviceImp7*) {}
};

// The table in order (12 entries and the closing one) and the fallback.
extern dxVertexHandler gHandlers[13];
extern dxVertexHandler gWireframe;

// The OpenGL mode of a primitive type and, when `vertices` is given, the
// vertex count of `count` primitives. Throws osExcept "unknown primitive
// type" for a type outside point, line and triangle lists and strips.
void DXPrim2GLPrim(unsigned long d3dType, unsigned long* glMode, int count, int* vertices);

class dxPrimitives {
 public:
  void ResetDevice(IDirect3DDeviceImp7* device) { mDevice = device; }
  // Vertices from memory (Render does the same).
  void Record(Windows::D3DPRIMITIVETYPE type, unsigned long fvf, void* vertices, unsigned long count,
              IDirect3DDeviceImp7* device);
  void Render(Windows::D3DPRIMITIVETYPE type, unsigned long fvf, void* vertices, unsigned long count,
              IDirect3DDeviceImp7* device) {
    Record(type, fvf, vertices, count, device);
  }
  // A range of a vertex buffer.
  void Render(Windows::D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
              unsigned long count, IDirect3DDeviceImp7* device);
  // Indexed vertices of a vertex buffer, counted from `start` (Render does
  // the same). An index past the buffer fails before anything is drawn.
  void Record(Windows::D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
              unsigned long count, unsigned short* indices, unsigned long indexCount, IDirect3DDeviceImp7* device);
  void Render(Windows::D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
              unsigned long count, unsigned short* indices, unsigned long indexCount, IDirect3DDeviceImp7* device) {
    Record(type, handler, buffer, start, count, indices, indexCount, device);
  }
  static unsigned long BytesPerVertex(unsigned long fvf);

 private:
  IDirect3DDeviceImp7* mDevice = nullptr;
};

// A display-list holder.
struct CachedPrimitives {
  unsigned list = 0;
  unsigned other = 0;
  void Setup() {
    list = 0;
    other = 0;
  }
  void Clean();
};

}  // namespace Hollin
