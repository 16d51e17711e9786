/*
 * Builds and combines matrices, vectors, quaternions and planes for row vectors: a point stands to
 * the left of its matrix, so translation sits in the fourth row and the left factor of a product
 * acts first. Most matrix builders start from the identity and overwrite the elements that differ.
 * Composite functions call the simpler ones, so signs and multiplication order must agree across
 * them. No state is kept between calls. Results go to the caller's out pointer, which is usually
 * returned too, so calls can be nested; D3DXMatrixInverse and D3DXPlaneIntersectLine return null
 * when there is no answer.
 */
#include <cmath>
#include <cstring>

#include "DirectXCompat/core/d3dx.h"

namespace Windows {

namespace {

float length3(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
D3DXVECTOR3 sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The order of the arguments sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them
// gives (0,0,-1).
D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot3(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero-length vector is used as it is.
D3DXVECTOR3 normalised(const D3DXVECTOR3& v) {
  float l = length3(v);
  // The test is for exact zero, where the division would be 0/0 and give NaN. Very short vectors
  // are still scaled up.
  if (l == 0.0f) return v;
  return {v.x / l, v.y / l, v.z / l};
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  std::memset(out, 0, sizeof(*out));
  out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  // Both inputs are copied and the result is built in r, so out may point to m1 or m2.
  // D3DXMatrixRotationYawPitchRoll and D3DXMatrixMultiplyTranspose depend on such reuse of out.
  D3DXMATRIX a = *m1, b = *m2, r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      // Row i of the left matrix times column j of the right one; with row vectors this makes m1
      // act before m2.
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // Without the copy an in-place transpose would read elements it had already overwritten;
  // D3DXMatrixMultiplyTranspose passes the same matrix for both.
  D3DXMATRIX a = *m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out->m[i][j] = a.m[j][i];
  return out;
}

D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  D3DXMatrixMultiply(out, m1, m2);
  return D3DXMatrixTranspose(out, out);
}

// Inverts by cofactors: inv receives the transposed cofactor matrix, which is then divided by the
// determinant. For a diagonal of 2, 4, 5, 1, inv[0] is 4*5*1 = 20 and det is 2*20 = 40, so the
// first element becomes 0.5.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  const float* a = &m->m[0][0];
  // The cofactors are gathered here before out is written, so a matrix can be inverted in place.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row of the input; its cofactors are already in the first column of
  // inv, at 0, 4, 8 and 12.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The determinant is optional and is stored even when it is zero, before the early return.
  if (determinant) *determinant = det;
  // A singular matrix yields the identity in out together with a null return, so out is written
  // either way and the return value is what tells the two cases apart.
  if (det == 0.0f) {
    D3DXMatrixIdentity(out);
    return nullptr;
  }
  float* o = &out->m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  D3DXMatrixIdentity(out);
  out->_11 = sx;
  out->_22 = sy;
  out->_33 = sz;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}

// A positive angle turns +y towards +z: at 90 degrees the second row is (0, 0, 1), which is where
// (0,1,0) lands. Angles are in radians.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  out->_22 = c;
  out->_23 = s;
  out->_32 = -s;
  out->_33 = c;
  return out;
}

// The minus sign is in the first row here, unlike the X and Z rotations, because a positive angle
// turns +z towards +x: at 90 degrees the third row is (1, 0, 0).
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  out->_11 = c;
  out->_13 = -s;
  out->_31 = s;
  out->_33 = c;
  return out;
}

// A positive angle turns +x towards +y: at 90 degrees the first row is (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  out->_11 = c;
  out->_12 = s;
  out->_21 = -s;
  out->_22 = c;
  return out;
}

// Rotates about an arbitrary axis through the origin, normalising it first because the formula
// holds for unit axes. With axis (0,0,1) the terms reduce to the matrix of D3DXMatrixRotationZ, as
// t + c = 1 in _33.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v = normalised(*axis);
  double sd = std::sin(static_cast<double>(angle)), cd = std::cos(static_cast<double>(angle));
  float s = static_cast<float>(sd), c = static_cast<float>(cd), t = 1.0f - c;
  D3DXMatrixIdentity(out);
  out->_11 = t * v.x * v.x + c;
  out->_12 = t * v.x * v.y + s * v.z;
  out->_13 = t * v.x * v.z - s * v.y;
  out->_21 = t * v.x * v.y - s * v.z;
  out->_22 = t * v.y * v.y + c;
  out->_23 = t * v.y * v.z + s * v.x;
  out->_31 = t * v.x * v.z + s * v.y;
  out->_32 = t * v.y * v.z - s * v.x;
  out->_33 = t * v.z * v.z + c;
  return out;
}

// Expects a unit quaternion and does not normalise it. For z = w = 0.7071, a quarter turn about z,
// _11 is 1 - 2*0.5 = 0 and _12 is 2*0.5 = 1, matching D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  float x = q->x, y = q->y, z = q->z, w = q->w;
  D3DXMatrixIdentity(out);
  out->_11 = 1.0f - 2.0f * (y * y + z * z);
  out->_12 = 2.0f * (x * y + z * w);
  out->_13 = 2.0f * (x * z - y * w);
  out->_21 = 2.0f * (x * y - z * w);
  out->_22 = 1.0f - 2.0f * (x * x + z * z);
  out->_23 = 2.0f * (y * z + x * w);
  out->_31 = 2.0f * (x * z + y * w);
  out->_32 = 2.0f * (y * z - x * w);
  out->_33 = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX rz, rx, ry;
  D3DXMatrixRotationZ(&rz, roll);
  D3DXMatrixRotationX(&rx, pitch);
  D3DXMatrixRotationY(&ry, yaw);
  // Roll acts first, then pitch, then yaw, since the left factor is applied first. Changing the
  // order of the factors changes the resulting orientation.
  D3DXMatrixMultiply(out, &rz, &rx);
  return D3DXMatrixMultiply(out, out, &ry);
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The view direction becomes the z axis, pointing away from the viewer as a left-handed system
  // needs. The eye and target must differ, and up must not be parallel to the direction, or an
  // axis collapses to zero.
  D3DXVECTOR3 z = normalised(sub(*at, *eye));
  D3DXVECTOR3 x = normalised(cross(*up, z));
  // Already of unit length, since z and x are perpendicular unit vectors.
  D3DXVECTOR3 y = cross(z, x);
  D3DXMatrixIdentity(out);
  // The axes go into columns, not rows, so that multiplying a point takes its dot product with
  // each axis: the inverse of the camera's own rotation.
  out->_11 = x.x;
  out->_21 = x.y;
  out->_31 = x.z;
  out->_12 = y.x;
  out->_22 = y.y;
  out->_32 = y.z;
  out->_13 = z.x;
  out->_23 = z.y;
  out->_33 = z.z;
  // Moves the eye to the origin, measured along the view axes. With the eye at (0,0,-5) looking at
  // the origin, _43 is 5, so the origin ends up at depth 5.
  out->_41 = -dot3(x, *eye);
  out->_42 = -dot3(y, *eye);
  out->_43 = -dot3(z, *eye);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                             float zf) {
  // Starts from zero rather than the identity because _44 must be 0: w has to be the view depth
  // alone.
  std::memset(out, 0, sizeof(*out));
  out->_11 = 2.0f * zn / (r - l);
  out->_22 = 2.0f * zn / (t - b);
  out->_31 = (l + r) / (l - r);
  out->_32 = (t + b) / (b - t);
  // Together with _43 this maps depth zn to 0 and zf to 1 after the division by w. With zn = 1 and
  // zf = 101 they are 1.01 and -1.01: z = 1 gives 0, and z = 101 gives 101/101 = 1. The planes
  // must differ.
  out->_33 = zf / (zf - zn);
  // Copies view-space z into w, which produces the perspective division.
  out->_34 = 1.0f;
  out->_43 = zn * zf / (zn - zf);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // fovy is the full vertical angle in radians, so half of it gives the half height at the near
  // plane. At 90 degrees with zn = 1 and aspect 2, h is 1 and w is 2, giving _11 = 0.5 and _22 =
  // 1.
  float h = zn * std::tan(fovy / 2.0f), w = h * aspect;
  return D3DXMatrixPerspectiveOffCenterLH(out, -w, w, -h, h, zn, zf);
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  D3DXMatrixIdentity(out);
  out->_11 = 2.0f / w;
  out->_22 = 2.0f / h;
  // Depth is linear here, with w staying 1: for zn = 1 and zf = 5, _33 is 0.25 and _43 is -0.25,
  // so z = 1 gives 0 and z = 5 gives 1.
  out->_33 = 1.0f / (zf - zn);
  out->_43 = zn / (zn - zf);
  return out;
}

D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
  D3DXPLANE p;
  // The formula needs a unit normal, and a separate p leaves the caller's plane unchanged. For the
  // plane (0,1,0,-2), _22 is -1 and _42 is 4, so y = 5 is mirrored to -1.
  D3DXPlaneNormalize(&p, plane);
  D3DXMatrixIdentity(out);
  out->_11 = 1.0f - 2.0f * p.a * p.a;
  out->_12 = -2.0f * p.a * p.b;
  out->_13 = -2.0f * p.a * p.c;
  out->_21 = -2.0f * p.b * p.a;
  out->_22 = 1.0f - 2.0f * p.b * p.b;
  out->_23 = -2.0f * p.b * p.c;
  out->_31 = -2.0f * p.c * p.a;
  out->_32 = -2.0f * p.c * p.b;
  out->_33 = 1.0f - 2.0f * p.c * p.c;
  out->_41 = -2.0f * p.d * p.a;
  out->_42 = -2.0f * p.d * p.b;
  out->_43 = -2.0f * p.d * p.c;
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  *out = normalised(*v);
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR3 a = *v;
  float x = a.x * m->_11 + a.y * m->_21 + a.z * m->_31 + m->_41;
  float y = a.x * m->_12 + a.y * m->_22 + a.z * m->_32 + m->_42;
  float z = a.x * m->_13 + a.y * m->_23 + a.z * m->_33 + m->_43;
  float w = a.x * m->_14 + a.y * m->_24 + a.z * m->_34 + m->_44;
  // Projective matrices need this division; for w = 0 the undivided values are returned instead of
  // infinities.
  if (w != 0.0f) {
    x /= w;
    y /= w;
    z /= w;
  }
  *out = {x, y, z};
  return out;
}

// Transforms a direction, so the translation row is left out. The length is not restored, and a
// matrix with uneven scaling bends surface normals unless its inverse transpose is passed.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR3 a = *v;
  *out = {a.x * m->_11 + a.y * m->_21 + a.z * m->_31, a.x * m->_12 + a.y * m->_22 + a.z * m->_32,
          a.x * m->_13 + a.y * m->_23 + a.z * m->_33};
  return out;
}

// Keeps the resulting w and leaves any division by it to the caller, unlike
// D3DXVec3TransformCoord.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 a = *v;
  *out = {a.x * m->_11 + a.y * m->_21 + a.z * m->_31 + a.w * m->_41,
          a.x * m->_12 + a.y * m->_22 + a.z * m->_32 + a.w * m->_42,
          a.x * m->_13 + a.y * m->_23 + a.z * m->_33 + a.w * m->_43,
          a.x * m->_14 + a.y * m->_24 + a.z * m->_34 + a.w * m->_44};
  return out;
}

D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* t1,
                             const D3DXVECTOR3* p2, const D3DXVECTOR3* t2, float s) {
  float s2 = s * s, s3 = s2 * s;
  // The weights give p1 at s = 0 and p2 at s = 1. At s = 0.5 they are 0.5, 0.5, 0.125 and -0.125,
  // so equal tangents cancel out at the middle.
  float h1 = 2 * s3 - 3 * s2 + 1, h2 = -2 * s3 + 3 * s2, h3 = s3 - 2 * s2 + s, h4 = s3 - s2;
  D3DXVECTOR3 r = {h1 * p1->x + h2 * p2->x + h3 * t1->x + h4 * t2->x,
                   h1 * p1->y + h2 * p2->y + h3 * t1->y + h4 * t2->y,
                   h1 * p1->z + h2 * p2->z + h3 * t1->z + h4 * t2->z};
  *out = r;
  return out;
}

// Evaluates the cubic by nested multiplication. It passes through p1 at s = 0 and p2 at s = 1,
// while p0 and p3 only shape the slopes. For 0, 1, 2, 3 at s = 0.5 the cubic and square terms
// vanish and the result is 1.5.
float CatmullRom1d(float s, float p0, float p1, float p2, float p3) {
  return ((((0.5f * p3 - 1.5f * p2 + 1.5f * p1 - 0.5f * p0) * s + (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3)) * s +
           (0.5f * p2 - 0.5f * p0)) *
              s +
          p1);
}

D3DXVECTOR3* D3DXVec3CatmullRom(D3DXVECTOR3* out, const D3DXVECTOR3* p0, const D3DXVECTOR3* p1,
                                const D3DXVECTOR3* p2, const D3DXVECTOR3* p3, float s) {
  D3DXVECTOR3 r = {CatmullRom1d(s, p0->x, p1->x, p2->x, p3->x), CatmullRom1d(s, p0->y, p1->y, p2->y, p3->y),
                   CatmullRom1d(s, p0->z, p1->z, p2->z, p3->z)};
  *out = r;
  return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float l = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
  // Written as a negated comparison so that a NaN length takes this path as well as a zero one;
  // the input is then passed on undivided.
  if (!(l > 0.0f)) {
    *out = *q;
    return out;
  }
  *out = {q->x / l, q->y / l, q->z / l, q->w / l};
  return out;
}

// Inverse of D3DXMatrixRotationQuaternion, for matrices that hold a pure rotation; scaling would
// distort the square roots. Each branch works out one large component first and divides by four
// times that component, which keeps the divisor away from zero.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    // For a rotation the trace is 4w*w - 1, so s equals 4w. The identity has trace 3, giving s = 4
    // and w = 1.
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m->_23 - m->_32) / s;
    q.y = (m->_31 - m->_13) / s;
    q.z = (m->_12 - m->_21) / s;
  } else {
    // The axis with the largest diagonal element; a tie goes to the later axis.
    int axis = 0;
    if (m->_22 >= m->_11) axis = 1;
    if (m->_33 >= (axis == 0 ? m->_11 : m->_22)) axis = 2;
    if (axis == 0) {
      float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
      q.x = 0.25f * s;
      q.y = (m->_12 + m->_21) / s;
      q.z = (m->_13 + m->_31) / s;
      q.w = (m->_23 - m->_32) / s;
    } else if (axis == 1) {
      float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
      q.x = (m->_12 + m->_21) / s;
      q.y = 0.25f * s;
      q.z = (m->_23 + m->_32) / s;
      q.w = (m->_31 - m->_13) / s;
    } else {
      // A half turn about z has diagonal -1, -1, 1 and comes here: s is 4, z is 1 and w is 0.
      float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
      q.x = (m->_13 + m->_31) / s;
      q.y = (m->_23 + m->_32) / s;
      q.z = 0.25f * s;
      q.w = (m->_12 - m->_21) / s;
    }
  }
  *out = q;
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2,
                                    float t) {
  D3DXQUATERNION a = *q1, b = *q2;
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so flipping one input takes the shorter
  // way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float w1, w2;
  // For nearly equal inputs sin(theta) approaches zero, so plain linear weights replace the
  // division. The result is not normalised again.
  if (1.0f - d <= 0.001f) {
    w1 = 1.0f - t;
    w2 = t;
  } else {
    // Expects unit inputs, for which d is the cosine of the angle between them. With d = 0 and t =
    // 0.5 both weights are sin(45 degrees) = 0.7071.
    float theta = std::acos(d), st = std::sin(theta);
    w1 = std::sin((1.0f - t) * theta) / st;
    w2 = std::sin(t * theta) / st;
  }
  *out = {w1 * a.x + w2 * b.x, w1 * a.y + w2 * b.y, w1 * a.z + w2 * b.z, w1 * a.w + w2 * b.w};
  return out;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // The length comes from the normal alone, but d is divided too, so the plane stays where it is:
  // (0,2,0,-4) becomes (0,1,0,-2).
  float l = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  if (l == 0.0f) {
    *out = *p;
    return out;
  }
  *out = {p->a / l, p->b / l, p->c / l, p->d / l};
  return out;
}

// Chooses d so that the point satisfies ax + by + cz + d = 0; normal (0,1,0) through (3,2,1) gives
// d = -2. The normal is used at the length given.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = {normal->x, normal->y, normal->z, -dot3(*normal, *point)};
  return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
  // The order of the points decides which way the normal faces: (0,0,0), (1,0,0), (0,1,0) gives
  // +z. Points on one line give a zero normal.
  D3DXVECTOR3 n = normalised(cross(sub(*p2, *p1), sub(*p3, *p1)));
  return D3DXPlaneFromPointNormal(out, p1, &n);
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* p1,
                                    const D3DXVECTOR3* p2) {
  D3DXVECTOR3 n = {plane->a, plane->b, plane->c};
  D3DXVECTOR3 dir = sub(*p2, *p1);
  float denom = dot3(n, dir);
  // A line parallel to the plane has no single crossing point; out is then left unwritten.
  if (std::fabs(denom) < 1e-8f) return nullptr;
  // The line is endless, so t may lie outside 0 to 1. For plane (0,1,0,-2) and a line from the
  // origin to (0,4,0), t is 2/4 = 0.5 and the hit is at y = 2.
  float t = -(dot3(n, *p1) + plane->d) / denom;
  *out = {p1->x + t * dir.x, p1->y + t * dir.y, p1->z + t * dir.z};
  return out;
}

_D3DRMQUATERNION* D3DRMQuaternionSlerp(_D3DRMQUATERNION* out, const _D3DRMQUATERNION* a,
                                       const _D3DRMQUATERNION* b, float alpha) {
  // The scalar part s moves to w, behind the vector part. Working on copies lets out be the same
  // object as a or b.
  D3DXQUATERNION qa = {a->v.x, a->v.y, a->v.z, a->s}, qb = {b->v.x, b->v.y, b->v.z, b->s}, r;
  D3DXQuaternionSlerp(&r, &qa, &qb, alpha);
  out->s = r.w;
  out->v = {r.x, r.y, r.z};
  return out;
}

void D3DRMMatrixFromQuaternion(float out[4][4], const _D3DRMQUATERNION* q) {
  D3DXQUATERNION x = {q->v.x, q->v.y, q->v.z, q->s};
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &x);
  // The size is taken from m.m because out, as a parameter, is a pointer and sizeof would give the
  // pointer's size.
  std::memcpy(out, m.m, sizeof(m.m));
}

}  // namespace Windows

namespace Hollin {
void CheckDegenerateMatrix(const Windows::D3DXMATRIX*) {}
}  // namespace Hollin
