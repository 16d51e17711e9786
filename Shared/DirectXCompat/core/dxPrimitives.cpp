#include "DirectXCompat/core/dxPrimitives.h"

#include <stdexcept>

namespace Hollin {

dxVertexHandler* dxVertexHandler::getEntryForFVF(unsigned long) {
  static dxVertexHandler none{0, 0, nullptr, nullptr, nullptr};
  return &none;
}

void dxPrimitives::Record(Windows::D3DPRIMITIVETYPE, unsigned long, void*, unsigned long, IDirect3DDeviceImp7*) {
  throw std::runtime_error("no primitive drawer");
}

void dxPrimitives::Render(Windows::D3DPRIMITIVETYPE, dxVertexHandler*, VertexBuffer*, unsigned long, unsigned long,
                          IDirect3DDeviceImp7*) {
  throw std::runtime_error("no primitive drawer");
}

void dxPrimitives::Record(Windows::D3DPRIMITIVETYPE, dxVertexHandler*, VertexBuffer*, unsigned long, unsigned long,
                          unsigned short*, unsigned long, IDirect3DDeviceImp7*) {
  throw std::runtime_error("no primitive drawer");
}

}  // namespace Hollin
