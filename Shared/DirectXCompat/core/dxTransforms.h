// The world, view and projection matrices of one Direct3D device, loaded
// into OpenGL when something is drawn, and the fixed 2D set-ups of the
// DirectDraw emulation (pixel coordinates, unit volume, save and restore).
#pragma once

#include "DirectXCompat/core/d3dx.h"
#include "RenderStuff/OurContext.h"

namespace Hollin {

class IDirect3DDeviceImp7;

class dxTransforms {
 public:
  struct UserMatrixState {
    UserMatrixState();
    void update();
    Windows::D3DXMATRIX user;
    Windows::D3DXMATRIX applied;
    int dirty;
  };

  dxTransforms() = default;

  long SetTransform(Windows::D3DTRANSFORMSTATETYPE type, const Windows::D3DXMATRIX* matrix);
  long GetTransform(Windows::D3DTRANSFORMSTATETYPE type, Windows::D3DXMATRIX* out) const;
  void ResetDevice(IDirect3DDeviceImp7* device);
  void PrepareRenderMatrix(bool force);
  void Push();
  void Pop();
  void SetPixelCoordsTL();
  void SetUnitVolume();
  void StartWorldOnly();
  void DoneWorldOnly();

  const UserMatrixState& world() const { return mWorld; }
  const UserMatrixState& view() const { return mView; }
  const UserMatrixState& projection() const { return mProjection; }
  const OurContext& context() const { return mContext; }
  void SetContext(const OurContext& context) { mContext = context; }

 private:
  void useContext();
  UserMatrixState* stateFor(Windows::D3DTRANSFORMSTATETYPE type);

  UserMatrixState mWorld;
  UserMatrixState mView;
  UserMatrixState mProjection;
  IDirect3DDeviceImp7* mDevice = nullptr;
  OurContext mContext;
};

}  // namespace Hollin
