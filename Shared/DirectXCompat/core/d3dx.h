// The vector, matrix, quaternion and plane functions of the Direct3D
// utility library, in single precision, for row vectors (a point is
// multiplied on the left of a matrix; translation sits in the fourth row).
#pragma once

#include "DirectXCompat/core/d3d.h"

namespace Windows {

// Adds no members, so it has the size and layout of D3DMATRIX. A pointer to it converts to the
// base without a cast; the other way needs one.
struct D3DXMATRIX : D3DMATRIX {};

struct D3DXVECTOR3 {
  float x, y, z;
};

struct D3DXVECTOR4 {
  float x, y, z, w;
};

// The scalar w comes last, so "no rotation" is (0, 0, 0, 1). _D3DRMQUATERNION puts its scalar
// first, so copying one over the other as raw floats would shift every component.
struct D3DXQUATERNION {
  float x, y, z, w;
};

// Stands for the points where a*x + b*y + c*z + d = 0. The plane z = 5, for example, is (0, 0, 1,
// -5).
struct D3DXPLANE {
  float a, b, c, d;
};

// Retained-mode quaternion: a scalar and a vector.
struct _D3DRMQUATERNION {
  float s;
  D3DXVECTOR3 v;
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// With row vectors the left factor acts first. Scaling by 2 and then translating by 3 takes x = 1
// to 5; with m1 and m2 swapped it gives 8.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// A matrix with determinant 0 has no inverse; a scaling with sx = 0 is one such matrix.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// The angles run yaw (about y), pitch (about x), roll (about z), not in x, y, z order. All three
// are floats, so a mix-up still compiles.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                             float zf);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf);
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane);
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// For directions: the translation row plays no part, while D3DXVec3TransformCoord treats its input
// as a point and does apply it.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m);
D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* position1, const D3DXVECTOR3* tangent1,
                             const D3DXVECTOR3* position2, const D3DXVECTOR3* tangent2, float s);
// The segment runs from p1 at s = 0 to p2 at s = 1; p0 and p3 only shape the tangents at its ends.
D3DXVECTOR3* D3DXVec3CatmullRom(D3DXVECTOR3* out, const D3DXVECTOR3* p0, const D3DXVECTOR3* p1,
                                const D3DXVECTOR3* p2, const D3DXVECTOR3* p3, float s);
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m);
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2,
                                    float t);
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p);
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal);
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3);
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* p1,
                                    const D3DXVECTOR3* p2);
_D3DRMQUATERNION* D3DRMQuaternionSlerp(_D3DRMQUATERNION* out, const _D3DRMQUATERNION* a,
                                       const _D3DRMQUATERNION* b, float alpha);
void D3DRMMatrixFromQuaternion(float out[4][4], const _D3DRMQUATERNION* q);
// Takes s first, whereas D3DXVec3CatmullRom takes it last. All five arguments are floats, so a
// wrong order goes unnoticed by the compiler.
float CatmullRom1d(float s, float p0, float p1, float p2, float p3);

}  // namespace Windows

namespace Hollin {
void CheckDegenerateMatrix(const Windows::D3DXMATRIX*);
}
