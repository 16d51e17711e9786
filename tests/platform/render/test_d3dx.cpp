// The utility library's maths: published results and the edge cases where
// this layer states its own answer.
#include <gtest/gtest.h>

#include <cmath>

#include "DirectXCompat/core/d3dx.h"

using namespace Windows;

namespace {
D3DXMATRIX identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}
void expectNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << i << "," << j;
}
}  // namespace

TEST(D3DXMaths, MultiplyIsRowVectorOrderAndAllowsAliasing) {
  D3DXMATRIX t, s, r;
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXMatrixScaling(&s, 2, 2, 2);
  // Scaling first, then translation: the point (1, 1, 1) goes to (3, 4, 5).
  D3DXMatrixMultiply(&r, &s, &t);
  D3DXVECTOR3 p{1, 1, 1}, out;
  D3DXVec3TransformCoord(&out, &p, &r);
  EXPECT_FLOAT_EQ(out.x, 3);
  EXPECT_FLOAT_EQ(out.y, 4);
  EXPECT_FLOAT_EQ(out.z, 5);
  D3DXMATRIX alias = s;
  // The result overwrites the first factor. A product written straight into it would read elements
  // it had already replaced.
  D3DXMatrixMultiply(&alias, &alias, &t);
  expectNear(alias, r);
}

TEST(D3DXMaths, InverseOfAZeroMatrixIsTheIdentityAndNull) {
  D3DXMATRIX zero{}, out;
  // Starts at 7 so that the 0 below must have been written by the call.
  float det = 7;
  // Null is the only sign of failure; the output is filled all the same, so a caller that ignores
  // the result works on with the identity.
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &zero), nullptr);
  EXPECT_EQ(det, 0.0f);
  expectNear(out, identity());
  D3DXMATRIX m, inv, prod;
  D3DXMatrixRotationYawPitchRoll(&m, 0.3f, -0.7f, 1.1f);
  // Adds a translation, so a transposed rotation would not pass as the inverse.
  m._41 = 5;
  ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &m), nullptr);
  D3DXMatrixMultiply(&prod, &m, &inv);
  expectNear(prod, identity());
}

TEST(D3DXMaths, TransformCoordDividesOnlyByANonZeroW) {
  D3DXMATRIX m = identity();
  // The fourth column is now all zero, so w is 0 for any point and the coordinates come back
  // undivided. With 2 in this place, x = 1 becomes 0.5.
  m._44 = 0;
  D3DXVECTOR3 v{1, 2, 3}, out;
  D3DXVec3TransformCoord(&out, &v, &m);
  EXPECT_FLOAT_EQ(out.x, 1);
  EXPECT_FLOAT_EQ(out.y, 2);
  EXPECT_FLOAT_EQ(out.z, 3);
  m._44 = 2;
  D3DXVec3TransformCoord(&out, &v, &m);
  EXPECT_FLOAT_EQ(out.x, 0.5f);
}

TEST(D3DXMaths, SlerpTakesTheShorterArc) {
  // nq is the same rotation as q with all signs changed. Without flipping one of them, the halfway
  // point would be zero; on the shorter arc it is q itself.
  D3DXQUATERNION q{0.0f, std::sin(0.4f), 0.0f, std::cos(0.4f)}, nq{-q.x, -q.y, -q.z, -q.w}, out;
  D3DXQuaternionSlerp(&out, &q, &nq, 0.5f);
  EXPECT_NEAR(out.x, q.x, 1e-6f);
  EXPECT_NEAR(out.y, q.y, 1e-6f);
  EXPECT_NEAR(out.w, q.w, 1e-6f);
  D3DXQUATERNION a{0, 0, 0, 1}, b{0, 1, 0, 0};
  D3DXQuaternionSlerp(&out, &a, &b, 0.5f);
  // The two are at right angles, so the middle has equal parts of both, about 0.7071.
  EXPECT_NEAR(out.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(out.w, std::sqrt(0.5f), 1e-6f);
}

TEST(D3DXMaths, PlanesAndLines) {
  D3DXPLANE plane{0, 1, 0, -2};  // y = 2
  D3DXVECTOR3 a{0, 0, 0}, b{0, 4, 0}, c{1, 0, 0}, out{9, 9, 9};
  ASSERT_NE(D3DXPlaneIntersectLine(&out, &plane, &a, &b), nullptr);
  EXPECT_FLOAT_EQ(out.y, 2);
  out = {9, 9, 9};
  // This line runs along y = 0, parallel to the plane: no point is found, and the output keeps its
  // 9.
  EXPECT_EQ(D3DXPlaneIntersectLine(&out, &plane, &a, &c), nullptr);
  EXPECT_FLOAT_EQ(out.x, 9);
  D3DXPLANE p;
  D3DXVECTOR3 p1{0, 0, 0}, p2{1, 0, 0}, p3{0, 0, 1};
  D3DXPlaneFromPoints(&p, &p1, &p2, &p3);
  // The normal is (p2 - p1) x (p3 - p1) = (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so the order of the
  // points decides the side.
  EXPECT_FLOAT_EQ(p.b, -1);
  D3DXPLANE zero{0, 0, 0, 3}, n;
  D3DXPlaneNormalize(&n, &zero);
  // A normal of length 0 cannot be divided by; the distance stays 3 and does not become infinite.
  EXPECT_FLOAT_EQ(n.d, 3);
}

TEST(D3DXMaths, ProjectionsAndViews) {
  D3DXMATRIX o;
  D3DXMatrixOrthoLH(&o, 800, 600, 0, 1);
  EXPECT_FLOAT_EQ(o._11, 2.0f / 800);
  EXPECT_FLOAT_EQ(o._22, 2.0f / 600);
  EXPECT_FLOAT_EQ(o._33, 1);
  EXPECT_FLOAT_EQ(o._43, 0);
  EXPECT_FLOAT_EQ(o._44, 1);
  D3DXMATRIX fov, off;
  D3DXMatrixPerspectiveFovLH(&fov, 1.0f, 4.0f / 3.0f, 1, 100);
  // Half the height and width of the view at distance 1, which is also the near plane, so the
  // off-centre call describes the same view.
  float h = std::tan(0.5f), w = h * 4.0f / 3.0f;
  D3DXMatrixPerspectiveOffCenterLH(&off, -w, w, -h, h, 1, 100);
  expectNear(fov, off);
  EXPECT_NEAR(fov._22, 1.0f / std::tan(0.5f), 1e-5f);
  EXPECT_FLOAT_EQ(fov._34, 1);
  D3DXMATRIX view;
  D3DXVECTOR3 eye{0, 0, -5}, at{0, 0, 0}, up{0, 1, 0}, p{0, 0, 0}, out;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXVec3TransformCoord(&out, &p, &view);
  // The eye is 5 behind the origin and looks towards +z, so the origin lies at depth +5 in this
  // left-handed view.
  EXPECT_FLOAT_EQ(out.z, 5);
}

TEST(D3DXMaths, QuaternionAndMatrixRoundTrip) {
  D3DXMATRIX m, back;
  // The 3 x 3 trace is 1 + 2 cos 2.5, about -0.6, so the conversion cannot start from w alone and
  // has to use the largest diagonal element.
  D3DXMatrixRotationY(&m, 2.5f);  // trace below 0
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &m);
  D3DXMatrixRotationQuaternion(&back, &q);
  expectNear(back, m);
  D3DXVECTOR3 axis{0, 0, 0};
  D3DXMATRIX r;
  D3DXMatrixRotationAxis(&r, &axis, 1.0f);
  EXPECT_FALSE(std::isnan(r._11));
  // At 0 the curve passes through the second point and at 1 through the third; the outer two only
  // shape it.
  EXPECT_FLOAT_EQ(CatmullRom1d(0, 1, 2, 3, 4), 2);
  EXPECT_FLOAT_EQ(CatmullRom1d(1, 1, 2, 3, 4), 3);
  D3DXVECTOR3 zero{0, 0, 0}, n;
  D3DXVec3Normalize(&n, &zero);
  EXPECT_EQ(n.x, 0);
}
