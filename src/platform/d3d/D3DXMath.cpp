/*
 * Implements the D3DX vector, matrix, quaternion, plane and colour functions in plain C++, with
 * SSE2 paths for the row stores, the matrix product and the point arrays. Vectors are rows
 * multiplied from the left, so the translation sits in the fourth row and a product A x B applies
 * A first. Results go through out, which is also returned so that calls can be nested; where an
 * input could be the same object, the result is finished in a local first. Zero-length vectors
 * normalise to zero, while a singular matrix or a line parallel to a plane yields nullptr.
 */
#include "platform/d3d/D3DXMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d/D3DXSimd.h"

// The arguments run row by row, so a41 to a43 are the translation.
D3DXMATRIX::D3DXMATRIX(float a11, float a12, float a13, float a14, float a21, float a22, float a23, float a24,
                       float a31, float a32, float a33, float a34, float a41, float a42, float a43, float a44)
    : D3DMATRIX{} {
  _11 = a11;
  _12 = a12;
  _13 = a13;
  _14 = a14;
  _21 = a21;
  _22 = a22;
  _23 = a23;
  _24 = a24;
  _31 = a31;
  _32 = a32;
  _33 = a33;
  _34 = a34;
  _41 = a41;
  _42 = a42;
  _43 = a43;
  _44 = a44;
}

// Passes the same matrix as input and output, which D3DXMatrixMultiply allows.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& o) {
  D3DXMatrixMultiply(this, this, &o);
  return *this;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, this, &o);
  return r;
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN does not even equal
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& o) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != o.m[i][j]) return false;
  return true;
}

namespace {
// One row of a matrix in one store: a matrix built row by row is read back
// whole by the multiplication without waiting for single floats.
void Zeile(float* z, float a, float b, float c, float d) {
#ifdef __SSE2__
  // setr puts the first argument at the lowest address, as the plain branch does. The unaligned
  // store asks for no 16-byte alignment of the matrix.
  _mm_storeu_ps(z, _mm_setr_ps(a, b, c, d));
#else
  z[0] = a;
  z[1] = b;
  z[2] = c;
  z[3] = d;
#endif
}

float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }
// Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping first keeps
// the byte within 0 to 255, so it cannot spill into the neighbouring channel.
unsigned ToByte(float f) { return static_cast<unsigned>(Clamp01(f) * 255.0f + 0.5f); }
}  // namespace

// The word holds alpha on top, but the struct is filled red first: 0x80FF0000 gives red 1, green
// 0, blue 0 and alpha 128/255, about 0.502.
D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : D3DCOLORVALUE{((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f, (argb & 0xff) / 255.0f,
                    ((argb >> 24) & 0xff) / 255.0f} {}

// Converting a colour word to floats and back gives the same word, because ToByte rounds away the
// small error of the division by 255.
D3DXCOLOR::operator D3DCOLOR() const { return D3DCOLOR_ARGB(ToByte(a), ToByte(r), ToByte(g), ToByte(b)); }

// --- 2D ---------------------------------------------------------------------
float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }
// Spares the root, which is enough for comparing lengths.
float D3DXVec2LengthSq(const D3DXVECTOR2* v) { return v->x * v->x + v->y * v->y; }
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }
// The z part of the cross product: (1,0) and (0,1) give 1, swapped they give -1, and parallel
// vectors give 0.
float D3DXVec2CCW(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->y - a->y * b->x; }
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  // The test for l > 0 avoids a division by zero and also sends a NaN length to the zero vector.
  float l = D3DXVec2Length(v);
  *out = l > 0 ? *v / l : D3DXVECTOR2(0, 0);
  return out;
}
D3DXVECTOR2* D3DXVec2Add(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = *a + *b;
  return out;
}
D3DXVECTOR2* D3DXVec2Subtract(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = *a - *b;
  return out;
}
D3DXVECTOR2* D3DXVec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s) {
  *out = *v * s;
  return out;
}

// --- 3D ---------------------------------------------------------------------
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  // Built in a local because out may be a or b, whose components are still needed for the later
  // terms. The x axis crossed with the y axis gives (0,0,1).
  D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  *out = r;
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  // The length is taken before out is written, so normalising in place works, as LookAt does with
  // its axes.
  float l = D3DXVec3Length(v);
  *out = l > 0 ? *v / l : D3DXVECTOR3(0, 0, 0);
  return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a + *b;
  return out;
}
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a - *b;
  return out;
}
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = *v * s;
  return out;
}
// The factor s is not limited: 0 gives a, 0.5 the middle, and 2 a point as far beyond b as b is
// from a.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}
// Works per component, so the result may be neither input: (1,5,2) and (3,4,2) give (1,4,2).
// Together with D3DXVec3Maximize this grows a bounding box.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
  return out;
}
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
  return out;
}

// Treats v as a point with w = 1, which is why the fourth row is added. The resulting w is handed
// on undivided.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r(
      v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41, v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
      v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43, v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
  *out = r;
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  // An affine matrix gives w = 1 and needs no division. With w = 0 there is no finite point, and
  // the undivided components are returned.
  if (r.w != 0.0f && r.w != 1.0f) {
    *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
  } else {
    *out = D3DXVECTOR3(r.x, r.y, r.z);
  }
  return out;
}

// The strides are in bytes, so points can sit inside larger vertex records: with a stride of 32,
// point 2 starts at byte 64. Both pointers are therefore stepped as bytes.
D3DXVECTOR3* D3DXVec3TransformCoordArray(D3DXVECTOR3* out, UINT outStride, const D3DXVECTOR3* v, UINT vStride,
                                         const D3DXMATRIX* m, UINT n) {
  auto* ziel = reinterpret_cast<unsigned char*>(out);
  const auto* quelle = reinterpret_cast<const unsigned char*>(v);
#ifdef __SSE2__
  // One point per register: lane j sums x m1j + y m2j + z m3j + m4j in the
  // order the single-point routine does, so every float is the same.
  const __m128 z1 = _mm_loadu_ps(m->m[0]), z2 = _mm_loadu_ps(m->m[1]);
  const __m128 z3 = _mm_loadu_ps(m->m[2]), z4 = _mm_loadu_ps(m->m[3]);
  for (UINT i = 0; i < n; ++i, ziel += outStride, quelle += vStride) {
    const __m128 p = d3dxsimd::LadePunkt(quelle);
    const __m128 x = d3dxsimd::Verteile<0>(p), y = d3dxsimd::Verteile<1>(p), z = d3dxsimd::Verteile<2>(p);
    __m128 r = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, z1), _mm_mul_ps(y, z2)), _mm_mul_ps(z, z3)), z4);
    // The w lane is spread over the whole register so that one division serves all components,
    // under the same 0 and 1 exceptions as D3DXVec3TransformCoord.
    const __m128 w = d3dxsimd::Verteile<3>(r);
    const float wert = _mm_cvtss_f32(w);
    if (wert != 0.0f && wert != 1.0f) r = _mm_div_ps(r, w);
    d3dxsimd::SpeicherePunkt(ziel, r);
  }
#else
  for (UINT i = 0; i < n; ++i, ziel += outStride, quelle += vStride) {
    D3DXVECTOR3 p;
    // Copied bytewise, so the point needs no float alignment; the local also allows converting an
    // array in place.
    std::memcpy(&p.x, quelle, sizeof(float) * 3);
    D3DXVec3TransformCoord(&p, &p, m);
    std::memcpy(ziel, &p.x, sizeof(float) * 3);
  }
#endif
  return out;
}

// Leaves out the fourth row, since moving an object does not turn its directions. The result is
// not normalised, so a scaling matrix changes its length.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
  *out = r;
  return out;
}

namespace {
// A null matrix counts as the identity. The order world, view, projection is fixed by the row
// vectors.
D3DXMATRIX Combined(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  if (world) D3DXMatrixMultiply(&m, &m, world);
  if (view) D3DXMatrixMultiply(&m, &m, view);
  if (projection) D3DXMatrixMultiply(&m, &m, projection);
  return m;
}
}  // namespace

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* vp,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m = Combined(projection, view, world);
  D3DXVECTOR3 p;
  D3DXVec3TransformCoord(&p, v, &m);
  // Maps -1 to 1 onto the viewport, with y turned over because screen rows count downwards. With X
  // and Y at 0 and a size of 800 x 600, (0, 0.5) becomes (400, 150). Without a viewport the
  // normalised coordinates are returned.
  if (vp) {
    p.x = vp->X + (1.0f + p.x) * vp->Width / 2.0f;
    p.y = vp->Y + (1.0f - p.y) * vp->Height / 2.0f;
    p.z = vp->MinZ + p.z * (vp->MaxZ - vp->MinZ);
  }
  *out = p;
  return out;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* vp,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m = Combined(projection, view, world);
  D3DXMATRIX inv;
  // On a singular product out stays untouched, so the caller must check the result.
  if (!D3DXMatrixInverse(&inv, nullptr, &m)) return nullptr;
  D3DXVECTOR3 p = *v;
  if (vp) {
    // Undoes the mapping of D3DXVec3Project before the inverse is applied: 400 of 800 becomes 2 *
    // 400 / 800 - 1 = 0.
    p.x = 2.0f * (p.x - vp->X) / vp->Width - 1.0f;
    p.y = 1.0f - 2.0f * (p.y - vp->Y) / vp->Height;
    float depth = vp->MaxZ - vp->MinZ;
    // A viewport with no depth range would divide by zero; its depth is taken as 0.
    p.z = depth != 0 ? (p.z - vp->MinZ) / depth : 0.0f;
  }
  D3DXVec3TransformCoord(out, &p, &inv);
  return out;
}

// --- 4D ---------------------------------------------------------------------
float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
float D3DXVec4Length(const D3DXVECTOR4* v) { return std::sqrt(D3DXVec4Dot(v, v)); }
// The length covers w as well, so this is no division by w.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
  float l = D3DXVec4Length(v);
  *out = l > 0 ? *v / l : D3DXVECTOR4(0, 0, 0, 0);
  return out;
}
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  // Addresses the four successive floats of r from x on as an array. Unlike D3DXVec3Transform, the
  // w of v weighs the fourth row, so w = 0 ignores the translation.
  for (int j = 0; j < 4; ++j) (&r.x)[j] = v->x * m->m[0][j] + v->y * m->m[1][j] + v->z * m->m[2][j] + v->w * m->m[3][j];
  *out = r;
  return out;
}

// --- matrices ---------------------------------------------------------------
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  Zeile(out->m[0], 1, 0, 0, 0);
  Zeile(out->m[1], 0, 1, 0, 0);
  Zeile(out->m[2], 0, 0, 1, 0);
  Zeile(out->m[3], 0, 0, 0, 1);
  return out;
}

// Uses the exact comparison, so a matrix that is off by rounding alone is not an identity.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  D3DXMATRIX id;
  D3DXMatrixIdentity(&id);
  return *m == id ? TRUE : FALSE;
}

// Applies a first, then b. All of b is read before out is written, so out may be a or b; the
// matrix chains in RechneElementMatrix and Combined depend on that.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
#ifdef __SSE2__
  // A row of the product at a time: lane j sums a_i0 b_0j + a_i1 b_1j +
  // a_i2 b_2j + a_i3 b_3j in that order, as the plain loop below does.
  const __m128 b0 = _mm_loadu_ps(b->m[0]), b1 = _mm_loadu_ps(b->m[1]);
  const __m128 b2 = _mm_loadu_ps(b->m[2]), b3 = _mm_loadu_ps(b->m[3]);
  __m128 r[4];
  for (int i = 0; i < 4; ++i) {
    const __m128 summe = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a->m[i][0]), b0), _mm_mul_ps(_mm_set1_ps(a->m[i][1]), b1));
    r[i] =
        _mm_add_ps(_mm_add_ps(summe, _mm_mul_ps(_mm_set1_ps(a->m[i][2]), b2)), _mm_mul_ps(_mm_set1_ps(a->m[i][3]), b3));
  }
  for (int i = 0; i < 4; ++i) _mm_storeu_ps(out->m[i], r[i]);
#else
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
  *out = r;
#endif
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // The local is needed for transposing in place: writing element 0,1 directly would destroy the
  // value still due at 1,0.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

namespace {
// Cofactor expansion in double precision; the result is rounded once.
void Adjugate(const D3DXMATRIX& a, double inv[16], double* det) {
  // Flat copy with index row * 4 + column, so m[4] is _21. The cofactors are written already
  // transposed into inv, and dividing them by the determinant gives the inverse.
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = (&a._11)[i];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  *det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}
}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  double inv[16], det;
  Adjugate(*m, inv, &det);
  return static_cast<float>(det);
}

// For the diagonal 2, 3, 4, 1 the first cofactor is 3 * 4 * 1 = 12 and the determinant 2 * 12 =
// 24, which gives 12 / 24 = 0.5.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  double inv[16], det;
  Adjugate(*m, inv, &det);
  // Stored before the singular test, so the caller gets the determinant even when nullptr is
  // returned.
  if (determinant) *determinant = static_cast<float>(det);
  // Only an exact zero counts as singular, so a nearly singular matrix is still inverted. The
  // second test catches NaN and infinite input.
  if (det == 0.0 || !std::isfinite(det)) return nullptr;
  D3DXMATRIX r;
  for (int i = 0; i < 16; ++i) (&r._11)[i] = static_cast<float>(inv[i] / det);
  *out = r;
  return out;
}

namespace {
// cos and sin of an angle; a zero angle (the usual case of a pose) skips the
// calls: cos(±0) is 1 and sin(±0) the zero itself.
void KosinusSinus(float angle, float& c, float& s) {
  if (angle == 0.0f) {
    c = 1.0f;
    s = angle;
    return;
  }
  c = std::cos(angle);
  s = std::sin(angle);
}

}  // namespace

// A positive angle turns y towards z: at 90 degrees the row vector (0,1,0) becomes (0,0,1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float c, s;
  KosinusSinus(angle, c, s);
  Zeile(out->m[0], 1, 0, 0, 0);
  Zeile(out->m[1], 0, c, s, 0);
  Zeile(out->m[2], 0, -s, c, 0);
  Zeile(out->m[3], 0, 0, 0, 1);
  return out;
}

// A positive angle turns z towards x, so the minus sign sits in the first row here, not in the
// third.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c, s;
  KosinusSinus(angle, c, s);
  Zeile(out->m[0], c, 0, -s, 0);
  Zeile(out->m[1], 0, 1, 0, 0);
  Zeile(out->m[2], s, 0, c, 0);
  Zeile(out->m[3], 0, 0, 0, 1);
  return out;
}

// A positive angle turns x towards y. The angle is in radians, as in the other rotations.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c, s;
  KosinusSinus(angle, c, s);
  Zeile(out->m[0], c, s, 0, 0);
  Zeile(out->m[1], -s, c, 0, 0);
  Zeile(out->m[2], 0, 0, 1, 0);
  Zeile(out->m[3], 0, 0, 0, 1);
  return out;
}

// The offsets go into the fourth row, which D3DXVec3Transform adds and D3DXVec3TransformNormal
// ignores.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  Zeile(out->m[0], 1, 0, 0, 0);
  Zeile(out->m[1], 0, 1, 0, 0);
  Zeile(out->m[2], 0, 0, 1, 0);
  Zeile(out->m[3], x, y, z, 1);
  return out;
}

// A factor of 0 makes the matrix singular, and D3DXMatrixInverse then returns nullptr.
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  Zeile(out->m[0], sx, 0, 0, 0);
  Zeile(out->m[1], 0, sy, 0, 0);
  Zeile(out->m[2], 0, 0, sz, 0);
  Zeile(out->m[3], 0, 0, 0, 1);
  return out;
}

// The axis may have any length but zero, as it is normalised first. A zero axis would leave
// cos(angle) on the diagonal, which is no rotation.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, axis);
  float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  // Supplies the fourth row and column; the nine rotation elements are all overwritten. For the
  // axis (0,0,1) they equal those of D3DXMatrixRotationZ.
  D3DXMatrixIdentity(out);
  out->_11 = t * n.x * n.x + c;
  out->_12 = t * n.x * n.y + s * n.z;
  out->_13 = t * n.x * n.z - s * n.y;
  out->_21 = t * n.x * n.y - s * n.z;
  out->_22 = t * n.y * n.y + c;
  out->_23 = t * n.y * n.z + s * n.x;
  out->_31 = t * n.x * n.z + s * n.y;
  out->_32 = t * n.y * n.z - s * n.x;
  out->_33 = t * n.z * n.z + c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  // Roll about z acts first, then pitch about x, then yaw about y, although the parameters come in
  // the opposite order.
  D3DXMATRIX r = z * x * y;
  *out = r;
  return out;
}

// Expects a unit quaternion and does not normalise it. A quarter turn about z has z and w of about
// 0.707, so _11 becomes 1 - 2 * 0.5 = 0 and _12 becomes 2 * 0.5 = 1, as in D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  float x = q->x, y = q->y, z = q->z, w = q->w;
  D3DXMatrixIdentity(out);
  out->_11 = 1 - 2 * (y * y + z * z);
  out->_12 = 2 * (x * y + z * w);
  out->_13 = 2 * (x * z - y * w);
  out->_21 = 2 * (x * y - z * w);
  out->_22 = 1 - 2 * (x * x + z * z);
  out->_23 = 2 * (y * z + x * w);
  out->_31 = 2 * (x * z + y * w);
  out->_32 = 2 * (y * z - x * w);
  out->_33 = 1 - 2 * (x * x + y * y);
  return out;
}

namespace {
// Expects zaxis at unit length, which both callers ensure. The up vector need not be perpendicular
// to it, but must not be parallel, or the cross product and with it the x and y axes become zero.
D3DXMATRIX* LookAt(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& zaxis, const D3DXVECTOR3& up) {
  D3DXVECTOR3 xaxis, yaxis;
  D3DXVec3Cross(&xaxis, &up, &zaxis);
  D3DXVec3Normalize(&xaxis, &xaxis);
  // Needs no normalising, since both factors are unit vectors at right angles.
  D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
  D3DXMatrixIdentity(out);
  out->_11 = xaxis.x;
  out->_12 = yaxis.x;
  out->_13 = zaxis.x;
  out->_21 = xaxis.y;
  out->_22 = yaxis.y;
  out->_23 = zaxis.y;
  out->_31 = xaxis.z;
  out->_32 = yaxis.z;
  out->_33 = zaxis.z;
  // The axes stand in the columns, so these dot products move the eye to the origin. An eye at
  // (0,0,-5) looking along +z gives _43 = 5: the world origin lies 5 in front of it.
  out->_41 = -D3DXVec3Dot(&xaxis, &eye);
  out->_42 = -D3DXVec3Dot(&yaxis, &eye);
  out->_43 = -D3DXVec3Dot(&zaxis, &eye);
  return out;
}
}  // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
  // Left-handed: z points from the eye to the target, so visible points have positive depth.
  D3DXVECTOR3 z = *at - *eye;
  D3DXVec3Normalize(&z, &z);
  return LookAt(out, *eye, z, *up);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
  // Right-handed: z points from the target back to the eye, so visible points have negative depth.
  D3DXVECTOR3 z = *eye - *at;
  D3DXVec3Normalize(&z, &z);
  return LookAt(out, *eye, z, *up);
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // The angle is the full vertical opening in radians: 90 degrees gives a y scale of 1. Dividing
  // by the aspect shrinks x for a wide picture.
  float yscale = 1.0f / std::tan(fovy / 2.0f);
  float xscale = yscale / aspect;
  *out = D3DXMATRIX();
  out->_11 = xscale;
  out->_22 = yscale;
  // Together with _43 this maps zn to depth 0 and zf to 1 after the division by w. For 1 and 101
  // the values are 1.01 and -1.01: z = 101 gives 101 / 101 = 1. The two distances must differ.
  out->_33 = zf / (zf - zn);
  // Copies the view depth into w, so the later division makes distant things smaller.
  out->_34 = 1.0f;
  out->_43 = -zn * zf / (zf - zn);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX();
  // Here w and h are the size of the view volume at the near plane: x = w / 2 at depth zn gives zn
  // / zn = 1.
  out->_11 = 2 * zn / w;
  out->_22 = 2 * zn / h;
  out->_33 = zf / (zf - zn);
  out->_34 = 1.0f;
  out->_43 = zn * zf / (zn - zf);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  D3DXMatrixIdentity(out);
  out->_11 = 2 / w;
  out->_22 = 2 / h;
  // Without an entry in _34 the w stays 1, so size does not depend on distance and depth is
  // linear: with zn = 1 and zf = 11, z = 6 gives 0.6 - 0.1 = 0.5.
  out->_33 = 1 / (zf - zn);
  out->_43 = zn / (zn - zf);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
  D3DXMatrixIdentity(out);
  out->_11 = 2 / (r - l);
  out->_22 = 2 / (t - b);
  out->_33 = 1 / (zf - zn);
  // Shifts the middle of the range to 0. With l = 0 and r = 800, x = 0 gives -1 and x = 800 gives
  // 1. Passing a b greater than t turns y over, as pixel rows need.
  out->_41 = (l + r) / (l - r);
  out->_42 = (t + b) / (b - t);
  out->_43 = zn / (zn - zf);
  return out;
}

// --- quaternions ------------------------------------------------------------
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, axis);
  // Quaternions carry half the angle: half a turn about z gives (0,0,1,0). A zero axis leaves only
  // the cosine in w.
  float s = std::sin(angle / 2);
  *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle / 2));
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  // Expects a pure rotation without scaling. Each branch takes its root from a component that is
  // not small and divides by s, four times that component, so that the other three stay accurate.
  // The identity has trace 3, s = 4 and w = 1.
  float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
  } else if (m->_11 > m->_22 && m->_11 > m->_33) {
    float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2;
    q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_31 + m->_13) / s, (m->_23 - m->_32) / s);
  } else if (m->_22 > m->_33) {
    float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2;
    q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
  } else {
    // Reached for half a turn about z, for example: the diagonal -1, -1, 1 has trace -1, s becomes
    // 4, z becomes 1 and w 0.
    float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2;
    q = D3DXQUATERNION((m->_31 + m->_13) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
  }
  *out = q;
  return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  // A zero quaternion stays zero and does not become the identity.
  float l = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
  *out = l > 0 ? D3DXQUATERNION(q->x / l, q->y / l, q->z / l, q->w / l) : D3DXQUATERNION(0, 0, 0, 0);
  return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  // Rotation a followed by b is the Hamilton product b * a.
  const D3DXQUATERNION& p = *b;
  // The new names let the products follow the usual p * q formula. The result matches the matrix
  // product of the rotations of a and b in that order.
  const D3DXQUATERNION& q = *a;
  D3DXQUATERNION r(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                   p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
  *out = r;
  return out;
}

// --- planes -----------------------------------------------------------------
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
  return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, const D3DXVECTOR3* c) {
  // The order of the points sets the side of the normal: (0,0,0), (1,0,0), (0,1,0) gives +z, and
  // swapping the last two gives -z. Points on one line give a zero normal and so no usable plane.
  D3DXVECTOR3 e1 = *b - *a, e2 = *c - *a, n;
  D3DXVec3Cross(&n, &e1, &e2);
  D3DXVec3Normalize(&n, &n);
  return D3DXPlaneFromPointNormal(out, a, &n);
}

// For a unit normal this is the signed distance: the plane (0,0,1,-5) and a point at z = 8 give 3.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
// Leaves out d, as suits a direction: 0 means that it runs parallel to the plane.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // Only the normal sets the length, but d is divided too, so the plane stays where it is:
  // (0,0,2,-10) becomes (0,0,1,-5).
  float l = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  *out = l > 0 ? D3DXPLANE(p->a / l, p->b / l, p->c / l, p->d / l) : D3DXPLANE(0, 0, 0, 0);
  return out;
}

// Treats a and b as two points of an endless line, so the hit may lie outside the stretch between
// them.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  D3DXVECTOR3 dir = *b - *a;
  float denom = D3DXPlaneDotNormal(p, &dir);
  // Parallel lines, including one lying in the plane, return nullptr and leave out as it was.
  if (denom == 0.0f) return nullptr;
  // For the plane z = 5 and a line from z = 0 to z = 10, denom is 10 and t is 5 / 10 = 0.5. The
  // normal's length cancels out, so the plane need not be normalised.
  float t = -D3DXPlaneDotCoord(p, a) / denom;
  *out = *a + dir * t;
  return out;
}

// --- colours ----------------------------------------------------------------
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
  return out;
}

// Blends alpha like the other channels. Neither s nor the result is limited to 0 to 1; that
// happens only on conversion to a colour word.
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s) {
  *out =
      D3DXCOLOR(a->r + s * (b->r - a->r), a->g + s * (b->g - a->g), a->b + s * (b->b - a->b), a->a + s * (b->a - a->a));
  return out;
}
