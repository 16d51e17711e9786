// The primitive drawer of the Direct3D device. The vertex handlers that feed
// OpenGL come with the platform periphery; until then every draw fails (the
// device turns the failure into -2020) and every format maps to the one
// empty handler entry.
#pragma once

#include "DirectXCompat/core/d3d.h"

namespace Hollin {

class IDirect3DDeviceImp7;
class VertexBuffer;

struct dxVertexHandler {
  int marker;
  unsigned long fvf;
  void (*indexedDraw)(unsigned mode, unsigned long count, unsigned short* indices, void* data, unsigned long stride,
                      IDirect3DDeviceImp7* device);
  void (*plainDraw)(unsigned mode, unsigned long count, void* data, unsigned long stride,
                    IDirect3DDeviceImp7* device);
  void (*prepareLists)(void* data, unsigned long stride, IDirect3DDeviceImp7* device);

  static dxVertexHandler* getEntryForFVF(unsigned long fvf);
};

class dxPrimitives {
 public:
  void ResetDevice(IDirect3DDeviceImp7* device) { mDevice = device; }
  // Each throws while no drawer exists.
  void Record(Windows::D3DPRIMITIVETYPE type, unsigned long fvf, void* vertices, unsigned long count,
              IDirect3DDeviceImp7* device);
  void Render(Windows::D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
              unsigned long count, IDirect3DDeviceImp7* device);
  void Record(Windows::D3DPRIMITIVETYPE type, dxVertexHandler* handler, VertexBuffer* buffer, unsigned long start,
              unsigned long count, unsigned short* indices, unsigned long indexCount, IDirect3DDeviceImp7* device);

 private:
  IDirect3DDeviceImp7* mDevice = nullptr;
};

}  // namespace Hollin
