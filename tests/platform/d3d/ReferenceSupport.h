#pragma once
// The plain computations the fast routines of the maths and mesh code must
// equal bit for bit: one element, one point, one face at a time, in the
// order the routines document.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d/D3DXMesh.h"

namespace referenz {

// Equal bits, or both NaN (a NaN's payload is not part of any result).
inline bool GleicheBits(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y;
}

inline bool GleicheBits(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return GleicheBits(a.x, b.x) && GleicheBits(a.y, b.y) && GleicheBits(a.z, b.z);
}

inline bool GleicheBits(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int i = 0; i < 16; ++i)
    if (!GleicheBits((&a._11)[i], (&b._11)[i])) return false;
  return true;
}

// r_ij = a_i0 b_0j + a_i1 b_1j + a_i2 b_2j + a_i3 b_3j, summed left to right.
inline D3DXMATRIX Produkt(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

inline D3DXMATRIX Einheit() {
  D3DXMATRIX m;
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// The axis rotations with cos and sin of the angle itself, whatever it is.
inline D3DXMATRIX Drehung(int achse, float winkel) {
  const float c = std::cos(winkel), s = std::sin(winkel);
  D3DXMATRIX m = Einheit();
  const int a = (achse + 1) % 3, b = (achse + 2) % 3;  // X: y, z  Y: z, x  Z: x, y
  m.m[a][a] = c;
  m.m[a][b] = s;
  m.m[b][a] = -s;
  m.m[b][b] = c;
  return m;
}

inline D3DXMATRIX Verschiebung(float x, float y, float z) {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

inline D3DXMATRIX Skalierung(float x, float y, float z) {
  return D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}

// Vertex normals of a mesh with positions and normals, face by face: the
// sum of (v1-v0) x (v2-v0) over the faces in range, normalised.
inline std::vector<D3DXVECTOR3> Normalen(const ID3DXMesh& mesh) {
  const DWORD nv = mesh.GetNumVertices(), stride = mesh.GetNumBytesPerVertex();
  auto lage = [&](DWORD i) {
    D3DXVECTOR3 p;
    std::memcpy(&p.x, mesh.VertexData() + std::size_t(i) * stride, 12);
    return p;
  };
  std::vector<D3DXVECTOR3> summe(nv);
  for (DWORD f = 0; f < mesh.GetNumFaces(); ++f) {
    const DWORD i0 = mesh.Index(f, 0), i1 = mesh.Index(f, 1), i2 = mesh.Index(f, 2);
    if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
    const D3DXVECTOR3 p0 = lage(i0), e1 = lage(i1) - p0, e2 = lage(i2) - p0;
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);
    summe[i0] += n;
    summe[i1] += n;
    summe[i2] += n;
  }
  for (D3DXVECTOR3& n : summe) D3DXVec3Normalize(&n, &n);
  return summe;
}

}  // namespace referenz
