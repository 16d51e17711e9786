/*
 * Stores the Direct3D matrices and feeds them to OpenGL's projection and modelview matrices.
 * SetTransform only records; PrepareRenderMatrix loads what has changed. The pixel and unit-volume
 * set-ups overwrite the OpenGL matrices without touching the stored ones or their dirty flags, so
 * the stored ones come back only through a Push and Pop around the set-up or a forced load.
 */
#include "DirectXCompat/core/dxTransforms.h"

#include <cstring>

#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace Hollin {

// Starts dirty, so the first PrepareRenderMatrix loads the identity even if no transform was set.
dxTransforms::UserMatrixState::UserMatrixState() : dirty(1) {
  D3DXMatrixIdentity(&user);
  std::memset(&applied, 0, sizeof(applied));
}

void dxTransforms::UserMatrixState::update() {
  if (!dirty) return;
  applied = user;
  dirty = 0;
}

void dxTransforms::useContext() {
  if (!mContext.empty()) makeCurrentIfNeeded(mContext);
}

dxTransforms::UserMatrixState* dxTransforms::stateFor(D3DTRANSFORMSTATETYPE type) {
  switch (type) {
    case D3DTRANSFORMSTATE_WORLD: return &mWorld;
    case D3DTRANSFORMSTATE_VIEW: return &mView;
    case D3DTRANSFORMSTATE_PROJECTION: return &mProjection;
    default: return nullptr;
  }
}

long dxTransforms::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix) {
  UserMatrixState* s = stateFor(type);
  if (s == nullptr || matrix == nullptr) return -2020;
  s->user = *matrix;
  s->dirty = 1;
  return 0;
}

long dxTransforms::GetTransform(D3DTRANSFORMSTATETYPE type, D3DXMATRIX* out) const {
  UserMatrixState* s = const_cast<dxTransforms*>(this)->stateFor(type);
  if (s == nullptr || out == nullptr) return -2020;
  *out = s->user;
  return 0;
}

void dxTransforms::ResetDevice(IDirect3DDeviceImp7* device) {
  mDevice = device;
  // A null device keeps the earlier context.
  if (device) mContext = device->context();
}

void dxTransforms::PrepareRenderMatrix(bool force) {
  useContext();
  if (force || mProjection.dirty) {
    // Under force with nothing changed this returns early, and applied still equals user.
    mProjection.update();
    hgl::MatrixMode(GL_PROJECTION);
    hgl::LoadMatrixf(&mProjection.applied.m[0][0]);
  }
  if (!force && !mWorld.dirty && !mView.dirty) {
    hgl::MatrixMode(GL_MODELVIEW);
  } else {
    D3DXMATRIX product;
    // Direct3D multiplies row vectors, so world comes first. Its row-major layout in memory
    // matches OpenGL's column-major one, so the product loads without a transpose.
    D3DXMatrixMultiply(&product, &mWorld.user, &mView.user);
    hgl::MatrixMode(GL_MODELVIEW);
    hgl::LoadMatrixf(&product.m[0][0]);
    mWorld.dirty = 0;
    mView.dirty = 0;
  }
  getGLErrors_("PrepareRenderMatrix", __FILE__, __LINE__);
}

void dxTransforms::Push() {
  useContext();
  hgl::MatrixMode(GL_PROJECTION);
  hgl::PushMatrix();
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::PushMatrix();
  getGLErrors_("push", __FILE__, __LINE__);
}

void dxTransforms::Pop() {
  useContext();
  hgl::MatrixMode(GL_PROJECTION);
  hgl::PopMatrix();
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::PopMatrix();
}

void dxTransforms::SetPixelCoordsTL() {
  useContext();
  double width = 0, height = 0;
  IDirectDrawSurface7* target = nullptr;
  if (mDevice) mDevice->GetRenderTarget(&target);
  if (target != nullptr) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    target->GetSurfaceDesc(&desc);
    width = desc.dwWidth;
    height = desc.dwHeight;
  }
  hgl::MatrixMode(GL_PROJECTION);
  hgl::LoadIdentity();
  hgl::Ortho(0.0, width, 0.0, height, -10.0, 10.0);
  // y' = H - y: pixel rows count down from the top edge.
  const GLfloat flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, static_cast<GLfloat>(height), 0, 1};
  // Multiplied in after the projection, so it acts on vertices first: at height 480, y 0 becomes
  // 480, the top of the range.
  hgl::MultMatrixf(flip);
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::LoadIdentity();
  getGLErrors_("SetPixelCoordsTL", __FILE__, __LINE__);
}

void dxTransforms::SetUnitVolume() {
  useContext();
  hgl::MatrixMode(GL_PROJECTION);
  hgl::LoadIdentity();
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::LoadIdentity();
}

void dxTransforms::StartWorldOnly() {
  // Brings the modelview up to date first, so that the matrix saved by the push and restored by
  // DoneWorldOnly is the current world-view product.
  PrepareRenderMatrix(false);
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::PushMatrix();
  hgl::LoadMatrixf(&mWorld.user.m[0][0]);
  getGLErrors_("StartWorldOnly", __FILE__, __LINE__);
}

void dxTransforms::DoneWorldOnly() {
  useContext();
  hgl::MatrixMode(GL_MODELVIEW);
  hgl::PopMatrix();
  getGLErrors_("DoneWorldOnly", __FILE__, __LINE__);
}

}  // namespace Hollin
