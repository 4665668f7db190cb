/*
 * Checks the D3DX matrix, vector, quaternion, plane and colour routines in two ways. The first
 * tests compare with hand-worked values or with a second route to the same result, mostly within a
 * tolerance. The last ones feed in signed zeros, infinities, NaN and tiny or huge numbers and
 * demand the same bits as the plain computation in the referenz namespace or the single-point
 * routine. Points are row vectors, so in a product the left matrix acts first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ReferenceSupport.h"
#include "platform/d3d/D3DXMath.h"

namespace {

constexpr float kTol = 1e-5f;

void ExpectVec(const D3DXVECTOR3& v, float x, float y, float z, float tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tol = kTol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a(i, j), b(i, j), tol) << "element " << i << "," << j;
}

// Transforms a point as a row vector with w = 1, so translation counts and the result is divided
// by the new w.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 p) {
  D3DXVECTOR3 r;
  D3DXVec3TransformCoord(&r, &p, &m);
  return r;
}

// The translation sits at m[3][0], which is flat index 3 * 4 + 0 = 12. The sizes matter wherever
// these types are laid over raw float or vertex memory: 16 and 3 floats without padding.
TEST(D3DXMath, MatrixLayoutIsRowMajorWithTranslationInFourthRow) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 1, 2, 3);
  EXPECT_EQ(t._41, 1);
  EXPECT_EQ(t._42, 2);
  EXPECT_EQ(t._43, 3);
  EXPECT_EQ(t.m[3][0], 1);
  EXPECT_EQ(static_cast<const float*>(t)[12], 1);
  EXPECT_EQ(t._14, 0);
  EXPECT_TRUE(D3DXMatrixIsIdentity(D3DXMatrixIdentity(&t)));
  EXPECT_EQ(sizeof(D3DXMATRIX), 64u);
  EXPECT_EQ(sizeof(D3DXVECTOR3), 12u);
}

struct RotationCase {
  const char* name;
  D3DXMATRIX* (*fn)(D3DXMATRIX*, float);
  D3DXVECTOR3 in;
  D3DXVECTOR3 expected;  // after a quarter turn
};

// Two axes per rotation pin down its direction; a transposed matrix would turn the other way and
// flip the sign of each expected vector.
TEST(D3DXMath, QuarterTurnsForRowVectors) {
  const RotationCase cases[] = {
      {"X: y goes to z", D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {"X: z goes to -y", D3DXMatrixRotationX, {0, 0, 1}, {0, -1, 0}},
      {"Y: z goes to x", D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {"Y: x goes to -z", D3DXMatrixRotationY, {1, 0, 0}, {0, 0, -1}},
      {"Z: x goes to y", D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
      {"Z: y goes to -x", D3DXMatrixRotationZ, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D3DXMATRIX m;
    c.fn(&m, D3DX_PI / 2);
    ExpectVec(Apply(m, c.in), c.expected.x, c.expected.y, c.expected.z);
  }
}

// The two orders differ in x: moving first gives (1 + 1) * 2 = 4, scaling first gives 1 * 2 + 1 =
// 3.
TEST(D3DXMath, MultiplyAppliesLeftFactorFirst) {
  D3DXMATRIX t, s, ts, st;
  D3DXMatrixTranslation(&t, 1, 0, 0);
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixMultiply(&ts, &t, &s);
  D3DXMatrixMultiply(&st, &s, &t);
  ExpectVec(Apply(ts, {1, 1, 1}), 4, 3, 4);  // (p + t) * s
  ExpectVec(Apply(st, {1, 1, 1}), 3, 3, 4);  // p * s + t
  ExpectMatrixNear(ts, t * s);
  // Output may alias an input.
  D3DXMatrixMultiply(&t, &t, &s);
  ExpectMatrixNear(t, ts);
}

// The first row is 1 * (2,0,0,0) + 2 * (0,2,1,0) = (2,4,2,0), and the last is 3 * (2,0,0,0) +
// (0,5,0,1) = (6,5,0,1).
TEST(D3DXMath, HandComputedProduct) {
  D3DXMATRIX a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1);
  D3DXMATRIX b(2, 0, 0, 0, 0, 2, 1, 0, 0, 0, 2, 0, 0, 5, 0, 1);
  D3DXMATRIX expected(2, 4, 2, 0, 0, 2, 1, 0, 0, 0, 2, 0, 6, 5, 0, 1);
  ExpectMatrixNear(a * b, expected);
}

TEST(D3DXMath, InverseUndoesTheTransformAndRefusesSingular) {
  D3DXMATRIX r, t, s, m, inv, prod, id;
  D3DXMatrixRotationY(&r, 0.7f);
  D3DXMatrixTranslation(&t, 10, -20, 5);
  D3DXMatrixScaling(&s, 2, 2, 0.5f);
  m = s * r * t;
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
  EXPECT_NEAR(det, 2.0f, 1e-5f);  // 2 * 2 * 0.5, rotation keeps volume
  D3DXMatrixMultiply(&prod, &m, &inv);
  ExpectMatrixNear(prod, *D3DXMatrixIdentity(&id), 1e-5f);
  // The tolerance is wider because the rounding errors of two transforms add up on coordinates
  // around 20.
  ExpectVec(Apply(inv, Apply(m, {1, 2, 3})), 1, 2, 3, 1e-4f);

  D3DXMATRIX sing;
  D3DXMatrixScaling(&sing, 1, 0, 1);
  // Filled with a known matrix, because a failed inversion must return null, report determinant 0
  // and leave the output as it was.
  D3DXMATRIX untouched = t;
  EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &sing), nullptr);
  EXPECT_EQ(det, 0.0f);
  EXPECT_TRUE(untouched == t);
}

// After transposing, _12 holds the former _21 = 5 and _41 the former _14 = 4. The rows of a are
// evenly spaced, so they are linearly dependent and the determinant is 0.
TEST(D3DXMath, DeterminantAndTranspose) {
  D3DXMATRIX s, tr;
  D3DXMatrixScaling(&s, 2, 3, 4);
  EXPECT_FLOAT_EQ(D3DXMatrixDeterminant(&s), 24.0f);
  D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  D3DXMatrixTranspose(&tr, &a);
  EXPECT_EQ(tr._12, 5);
  EXPECT_EQ(tr._41, 4);
  EXPECT_EQ(D3DXMatrixDeterminant(&a), 0.0f);
}

// The axis need not have unit length: (0,0,5) acts like the z axis. A half turn about the diagonal
// (1,1,0) swaps x and y and negates z.
TEST(D3DXMath, RotationAxisMatchesAxisRotationsAndHalfTurnAboutDiagonal) {
  D3DXVECTOR3 z(0, 0, 5);
  D3DXMATRIX a, b;
  D3DXMatrixRotationAxis(&a, &z, 0.3f);
  D3DXMatrixRotationZ(&b, 0.3f);
  ExpectMatrixNear(a, b);
  D3DXVECTOR3 x(1, 0, 0);
  D3DXMatrixRotationAxis(&a, &x, -1.1f);
  D3DXMatrixRotationX(&b, -1.1f);
  ExpectMatrixNear(a, b);
  D3DXVECTOR3 diag(1, 1, 0);
  D3DXMatrixRotationAxis(&a, &diag, D3DX_PI);
  ExpectVec(Apply(a, {1, 0, 0}), 0, 1, 0);
  ExpectVec(Apply(a, {0, 0, 1}), 0, 0, -1);
}

// The arguments come as yaw, pitch, roll, meaning Y, X, Z, but the turns apply in the opposite
// order, so the roll matrix stands on the left.
TEST(D3DXMath, YawPitchRollIsRollThenPitchThenYaw) {
  D3DXMATRIX ypr, rz, rx, ry;
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.4f, 0.5f, 0.6f);
  D3DXMatrixRotationZ(&rz, 0.6f);
  D3DXMatrixRotationX(&rx, 0.5f);
  D3DXMatrixRotationY(&ry, 0.4f);
  ExpectMatrixNear(ypr, rz * rx * ry);
}

// The view matrix moves the eye to the origin with depth along +z: from an eye at x = 10, the
// point x = 4 lies 10 - 4 = 6 ahead.
TEST(D3DXMath, LookAtLeftHanded) {
  D3DXMATRIX v;
  D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&v, &eye, &at, &up);
  ExpectVec(Apply(v, {0, 0, 0}), 0, 0, 10);
  ExpectVec(Apply(v, {3, 4, 0}), 3, 4, 10);

  // Looking from +x to the origin: view x is world z, view z is world -x.
  D3DXVECTOR3 eye2(10, 0, 0);
  D3DXMatrixLookAtLH(&v, &eye2, &at, &up);
  ExpectVec(Apply(v, {0, 0, 5}), 5, 0, 10);
  ExpectVec(Apply(v, {0, 2, 0}), 0, 2, 10);
  ExpectVec(Apply(v, {4, 0, 0}), 0, 0, 6);
}

// For a 90 degree angle _22 is 1 / tan(45°) = 1, and _11 is that divided by the aspect 2. _33 is
// 101 / (101 - 1) = 1.01. The near plane maps to depth 0 and the far plane to 1; at depth 10 the
// corner (20,10) gives 20 * 0.5 / 10 = 1 in x and 10 / 10 = 1 in y.
TEST(D3DXMath, PerspectiveFovLeftHanded) {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 2.0f, 1.0f, 101.0f);
  EXPECT_NEAR(p._11, 0.5f, kTol);
  EXPECT_NEAR(p._22, 1.0f, kTol);
  EXPECT_NEAR(p._33, 1.01f, kTol);
  EXPECT_EQ(p._34, 1.0f);
  EXPECT_NEAR(p._43, -1.01f, kTol);
  EXPECT_EQ(p._44, 0.0f);
  ExpectVec(Apply(p, {0, 0, 1}), 0, 0, 0);
  ExpectVec(Apply(p, {0, 0, 101}), 0, 0, 1);
  ExpectVec(Apply(p, {20, 10, 10}), 1, 1, Apply(p, {0, 0, 10}).z);
}

// The centred volume reaches from -100 to 100 in x, so 100 maps to 1; the off-centre one starts at
// 0, so 0 maps to -1.
TEST(D3DXMath, OrthoLeftHanded) {
  D3DXMATRIX o;
  D3DXMatrixOrthoLH(&o, 200, 100, 0, 50);
  ExpectVec(Apply(o, {100, -50, 25}), 1, -1, 0.5f);
  D3DXMatrixOrthoOffCenterLH(&o, 0, 200, 0, 100, 0, 50);
  ExpectVec(Apply(o, {0, 100, 50}), -1, 1, 1);
}

TEST(D3DXMath, VectorRoutines) {
  D3DXVECTOR3 a(1, 0, 0), b(0, 1, 0), c, n;
  ExpectVec(*D3DXVec3Cross(&c, &a, &b), 0, 0, 1);
  // The result overwrites a, so the inputs must be read completely before anything is written.
  ExpectVec(*D3DXVec3Cross(&a, &a, &b), 0, 0, 1);  // aliasing
  D3DXVECTOR3 v(3, 4, 12);
  EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 13.0f);
  EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&v), 169.0f);
  ExpectVec(*D3DXVec3Normalize(&n, &v), 3 / 13.0f, 4 / 13.0f, 12 / 13.0f);
  // A zero vector has no direction; the result is zero instead of the NaN a division by its length
  // would give.
  D3DXVECTOR3 zero(0, 0, 0);
  ExpectVec(*D3DXVec3Normalize(&n, &zero), 0, 0, 0);
  EXPECT_FLOAT_EQ(D3DXVec3Dot(&v, &b), 4.0f);
  D3DXVECTOR3 lo, hi;
  D3DXVECTOR3 p(1, 5, -2), q(3, -1, 0);
  ExpectVec(*D3DXVec3Minimize(&lo, &p, &q), 1, -1, -2);
  ExpectVec(*D3DXVec3Maximize(&hi, &p, &q), 3, 5, 0);
  ExpectVec(*D3DXVec3Lerp(&n, &p, &q, 0.5f), 2, 2, -1);
}

// The point (1,0,0) is turned to (0,1,0) and then moved to (10,1,0). The normal takes just the
// turn, as translation must not change a direction.
TEST(D3DXMath, TransformCoordNormalAndFourComponents) {
  D3DXMATRIX r, t, m;
  D3DXMatrixRotationZ(&r, D3DX_PI / 2);
  D3DXMatrixTranslation(&t, 10, 0, 0);
  m = r * t;
  D3DXVECTOR3 v(1, 0, 0), out;
  ExpectVec(*D3DXVec3TransformCoord(&out, &v, &m), 10, 1, 0);
  ExpectVec(*D3DXVec3TransformNormal(&out, &v, &m), 0, 1, 0);
  D3DXVECTOR4 o4;
  D3DXVec3Transform(&o4, &v, &m);
  EXPECT_NEAR(o4.x, 10, kTol);
  EXPECT_NEAR(o4.w, 1, kTol);
  // TransformCoord divides by w.
  D3DXMATRIX w;
  D3DXMatrixScaling(&w, 1, 1, 1);
  w._44 = 2;
  D3DXVECTOR3 p(4, 6, 8);
  ExpectVec(*D3DXVec3TransformCoord(&out, &p, &w), 2, 3, 4);
}

TEST(D3DXMath, ProjectAndUnprojectRoundTrip) {
  D3DVIEWPORT9 vp{0, 0, 800, 600, 0, 1};
  D3DXMATRIX view, proj, world;
  D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4, 800.0f / 600.0f, 1, 100);
  D3DXMatrixIdentity(&world);
  D3DXVECTOR3 centre(0, 0, 0), s;
  D3DXVec3Project(&s, &centre, &vp, &proj, &view, &world);
  // Only x and y are tested here, so the depth is compared with itself.
  ExpectVec(s, 400, 300, s.z);
  D3DXVECTOR3 p(1.5f, -2, 3), back;
  D3DXVec3Project(&s, &p, &vp, &proj, &view, &world);
  D3DXVec3Unproject(&back, &s, &vp, &proj, &view, &world);
  ExpectVec(back, 1.5f, -2, 3, 1e-3f);
}

// The quaternion product follows the matrix order: q1 times q2 turns by q1 first, like m1 * m2.
// The axis (1,2,3) also shows that it is normalised.
TEST(D3DXMath, QuaternionsAgreeWithMatrices) {
  D3DXVECTOR3 axis(1, 2, 3);
  D3DXQUATERNION q1, q2, q;
  D3DXQuaternionRotationAxis(&q1, &axis, 0.8f);
  D3DXVECTOR3 axis2(0, 1, 0);
  D3DXQuaternionRotationAxis(&q2, &axis2, -0.4f);
  D3DXMATRIX m1, m2, mq, ma;
  D3DXMatrixRotationQuaternion(&m1, &q1);
  D3DXMatrixRotationAxis(&ma, &axis, 0.8f);
  ExpectMatrixNear(m1, ma);
  D3DXMatrixRotationQuaternion(&m2, &q2);
  D3DXQuaternionMultiply(&q, &q1, &q2);
  D3DXMatrixRotationQuaternion(&mq, &q);
  ExpectMatrixNear(mq, m1 * m2);
  D3DXQUATERNION back;
  D3DXQuaternionRotationMatrix(&back, &m1);
  // q and -q describe the same rotation, so the sign is aligned before the components are
  // compared.
  float sign = back.w * q1.w < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(back.x * sign, q1.x, 1e-5f);
  EXPECT_NEAR(back.w * sign, q1.w, 1e-5f);
}

// The order of the points sets the normal: (b - a) x (c - a) is +z, which makes d = -5. A line
// parallel to the plane has no intersection and yields null.
TEST(D3DXMath, PlanesAndColours) {
  D3DXVECTOR3 a(0, 0, 5), b(1, 0, 5), c(0, 1, 5), out;
  D3DXPLANE pl;
  D3DXPlaneFromPoints(&pl, &a, &b, &c);
  EXPECT_NEAR(pl.c, 1, kTol);
  EXPECT_NEAR(pl.d, -5, kTol);
  D3DXVECTOR3 p0(2, 3, 0), p1(2, 3, 10);
  ASSERT_NE(D3DXPlaneIntersectLine(&out, &pl, &p0, &p1), nullptr);
  ExpectVec(out, 2, 3, 5);
  D3DXVECTOR3 q0(0, 0, 0), q1(1, 0, 0);
  EXPECT_EQ(D3DXPlaneIntersectLine(&out, &pl, &q0, &q1), nullptr);

  D3DXCOLOR col(D3DCOLOR_ARGB(255, 255, 0, 51));
  EXPECT_FLOAT_EQ(col.r, 1.0f);
  EXPECT_FLOAT_EQ(col.b, 0.2f);
  EXPECT_EQ(static_cast<D3DCOLOR>(col), 0xFFFF0033u);
  // Components are limited to 0..1 before packing: 2.0 becomes FF and -1.0 becomes 00. 0.5 * 255 =
  // 127.5 rounds up to 128, which is 80 in hex.
  EXPECT_EQ(static_cast<D3DCOLOR>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);
}

// ---- the fast routines against the plain computation, bit for bit ---------

using referenz::GleicheBits;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Fills the matrix row by row. The list must hold exactly sixteen values: a shorter one leaves
// elements unset, a longer one runs past the end.
D3DXMATRIX Zeilen(std::initializer_list<float> werte) {
  D3DXMATRIX m;
  int i = 0;
  for (float w : werte) (&m._11)[i++] = w;
  return m;
}

struct Matrixfall {
  std::string name;
  D3DXMATRIX m;
};

// Affine and projective matrices, ones giving w = 0 or a negative w, signed
// zeros, huge factors that overflow and one holding a NaN.
std::vector<Matrixfall> Matrixfaelle() {
  D3DXMATRIX r, t, perspektive;
  D3DXMatrixPerspectiveFovLH(&perspektive, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 1000.0f);
  std::vector<Matrixfall> f = {
      {"identity", referenz::Einheit()},
      {"rotation X then translation",
       referenz::Produkt(referenz::Drehung(0, 0.3f), referenz::Verschiebung(-1e3f, 0.25f, 3.0f))},
      {"rotation Y of -2.1", referenz::Drehung(1, -2.1f)},
      {"rotation Z of -0", referenz::Drehung(2, -0.0f)},
      {"scaling and translation",
       referenz::Produkt(referenz::Skalierung(2.0f, -0.5f, 1e7f), referenz::Verschiebung(-1e3f, 0.25f, 3.0f))},
      {"perspective", perspektive},
      {"w is x", Zeilen({1, 2, 3, 1, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1, 0})},
      {"w is always 0", Zeilen({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0})},
      {"w is -2", Zeilen({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 3, -0.0f, 1, -2})},
      {"overflowing", referenz::Skalierung(1e30f, -1e30f, 1e-30f)},
      {"holding a NaN", Zeilen({1, 0, 0, 0, kNaN, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
  };
  D3DXMatrixRotationY(&r, 0.7f);
  D3DXMatrixTranslation(&t, 1, -2, 3);
  f.push_back({"rotation Y and translation", r * t});
  return f;
}

// Chosen to reach the edges of the arithmetic: 1e20 times a scale of 1e30 overflows, 1e-40 is
// below the normal float range, and (-1,0,0) makes w negative where w is x.
const D3DXVECTOR3 kPunkte[] = {
    {0, 0, 0},
    {-0.0f, -0.0f, -0.0f},
    {1, 2, 3},
    {-1, 0, 0},
    {0.1f, -7.25f, 1e-3f},
    {1e-40f, -1e-41f, 3e-39f},
    {1e20f, -1e20f, 3},
    {0, 1, 0},
    {kInf, 0, 1},
    {-4, 0.5f, 1e6f},
};

TEST(D3DXMath, TransformCoordArrayGivesThePointRoutinesFloats) {
  // The single-point routine supplies the expected floats, so the array version may differ in
  // method but not in one bit.
  for (const Matrixfall& f : Matrixfaelle()) {
    SCOPED_TRACE(f.name);
    const UINT n = static_cast<UINT>(std::size(kPunkte));
    std::vector<D3DXVECTOR3> erwartet(n);
    for (UINT i = 0; i < n; ++i) D3DXVec3TransformCoord(&erwartet[i], &kPunkte[i], &f.m);

    // From one packed array into another (of exactly n points: a read or
    // write past the last one is an error the sanitizer sees).
    std::vector<D3DXVECTOR3> ein(std::begin(kPunkte), std::end(kPunkte)), aus(n);
    EXPECT_EQ(D3DXVec3TransformCoordArray(aus.data(), sizeof(D3DXVECTOR3), ein.data(), sizeof(D3DXVECTOR3), &f.m, n),
              aus.data());
    for (UINT i = 0; i < n; ++i) EXPECT_TRUE(GleicheBits(aus[i], erwartet[i])) << "point " << i;

    // In place, inside vertices of 32 bytes: the other bytes stay.
    struct Vertex {
      D3DXVECTOR3 p;
      float rest[5];
    };
    std::vector<Vertex> v(n);
    // The index goes into the last float, so a write with the wrong stride or a few bytes too many
    // would be noticed.
    for (UINT i = 0; i < n; ++i) v[i] = {kPunkte[i], {9, 8, 7, 6, float(i)}};
    D3DXVec3TransformCoordArray(&v[0].p, sizeof(Vertex), &v[0].p, sizeof(Vertex), &f.m, n);
    for (UINT i = 0; i < n; ++i) {
      EXPECT_TRUE(GleicheBits(v[i].p, erwartet[i])) << "vertex " << i;
      EXPECT_EQ(v[i].rest[0], 9.0f);
      EXPECT_EQ(v[i].rest[4], float(i));
    }
  }
  // No points: nothing is read or written.
  D3DXMATRIX id;
  D3DXMatrixIdentity(&id);
  EXPECT_EQ(D3DXVec3TransformCoordArray(nullptr, 12, nullptr, 12, &id, 0), nullptr);
}

// Each matrix is paired with each, itself included. The product is written to a separate matrix,
// over the left factor and over the right one, and must come out the same.
TEST(D3DXMath, MultiplyGivesThePlainSumsAlsoInPlace) {
  const std::vector<Matrixfall> f = Matrixfaelle();
  for (const Matrixfall& a : f)
    for (const Matrixfall& b : f) {
      SCOPED_TRACE(a.name + " x " + b.name);
      const D3DXMATRIX erwartet = referenz::Produkt(a.m, b.m);
      D3DXMATRIX r;
      EXPECT_TRUE(GleicheBits(*D3DXMatrixMultiply(&r, &a.m, &b.m), erwartet));
      D3DXMATRIX links = a.m, rechts = b.m;
      D3DXMatrixMultiply(&links, &links, &b.m);
      D3DXMatrixMultiply(&rechts, &a.m, &rechts);
      EXPECT_TRUE(GleicheBits(links, erwartet));
      EXPECT_TRUE(GleicheBits(rechts, erwartet));
    }
  // Entry 1 is the rotation with translation; here both factors and the output are one object.
  D3DXMATRIX q = Matrixfaelle()[1].m;
  const D3DXMATRIX quadrat = referenz::Produkt(q, q);
  EXPECT_TRUE(GleicheBits(*D3DXMatrixMultiply(&q, &q, &q), quadrat));
}

// A zero angle skips cos and sin; the matrix is still the one they give:
// cos(±0) = 1, sin(-0) = -0, so -s at -0 is +0.
TEST(D3DXMath, AxisRotationsAreThoseOfCosAndSinOfTheAngle) {
  D3DXMATRIX* (*const bauer[3])(D3DXMATRIX*, float) = {D3DXMatrixRotationX, D3DXMatrixRotationY, D3DXMatrixRotationZ};
  const float winkel[] = {0.0f, -0.0f, 1e-30f, -1e-42f, 0.5f, -1.25f, D3DX_PI, 100.0f, kNaN, kInf};
  for (int achse = 0; achse < 3; ++achse)
    for (float w : winkel) {
      SCOPED_TRACE(::testing::Message() << "axis " << achse << " angle " << w << (std::signbit(w) ? " (-)" : ""));
      D3DXMATRIX m;
      // The filler reads as about 3.4e38, which no sine or cosine can give, so an element left
      // unwritten would fail.
      std::memset(m.m, 0x7F, sizeof m.m);  // every element is written
      bauer[achse](&m, w);
      EXPECT_TRUE(GleicheBits(m, referenz::Drehung(achse, w)));
    }
  // _23 holds the sine and _32 its negative. An ordinary comparison treats -0 and +0 as equal, so
  // the sign bits are asked for directly.
  D3DXMATRIX m;
  D3DXMatrixRotationX(&m, -0.0f);
  EXPECT_TRUE(std::signbit(m._23));
  EXPECT_FALSE(std::signbit(m._32));
}

}  // namespace
