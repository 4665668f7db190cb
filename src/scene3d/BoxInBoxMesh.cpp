// Box with a rectangular opening along y, optionally off centre: sixteen quads.

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

HRESULT CreateQuaQuaMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float ka = q[0], kb = q[1], kc = q[2], kd = q[3], h = q[4], ex = q[5], ey = q[6];
  GibMeshFrei(station, koerper);

  // The outer box is never narrower than the opening; only positive offsets are limited.
  const float KA = kc > ka ? kc : ka;
  const float KB = kd > kb ? kd : kb;
  // The limit is the free wall width less 1. With KB = 100 and kd = 60 the width is 20, so an ex
  // of 25 becomes 19 while 20 stays as it is.
  const float EX = ex > (KB - kd) / 2.0f ? (KB - kd) / 2.0f - 1.0f : ex;
  const float EY = ey > (KA - kc) / 2.0f ? (KA - kc) / 2.0f - 1.0f : ey;
  // EY shifts the opening along x and EX along z, which is why ex is measured against the z sizes
  // KB and kd above.
  const float xp = kc / 2.0f + EY, xm = EY - kc / 2.0f;
  const float zp = kd / 2.0f + EX, zm = EX - kd / 2.0f;
  const float ax = KA / 2.0f, az = KB / 2.0f, y = h / 2.0f;

  using V3 = D3DXVECTOR3;
  // Sixteen quads of four vertices each, none shared, so each quad keeps its own texture
  // coordinates: 0 to 31 are the walls, 32 to 63 the frames.
  MeshVertex v[64];
  // Walls: bottom and top of two edges; u per edge.
  struct Wand {
    float x0, z0, x1, z1, u0, u1;
  };
  // The first four walls are the outer box, the last four the opening. The opening's edges run the
  // opposite way on each side, so its faces look inwards.
  const Wand waende[8] = {
      {ax, -az, ax, az, 0.0f, 0.25f},   {ax, az, -ax, az, 0.25f, 0.5f}, {-ax, az, -ax, -az, 0.5f, 0.75f},
      {-ax, -az, ax, -az, 0.75f, 1.0f}, {xp, zp, xp, zm, 0.0f, 0.25f},  {xm, zp, xp, zp, 0.75f, 1.0f},
      {xm, zm, xm, zp, 0.5f, 0.75f},    {xp, zm, xm, zm, 0.25f, 0.5f},
  };
  for (int k = 0; k < 8; ++k) {
    const Wand& w = waende[k];
    v[4 * k] = VxP(V3(w.x0, -y, w.z0), w.u0, 1.0f);
    v[4 * k + 1] = VxP(V3(w.x0, y, w.z0), w.u0, 0.0f);
    v[4 * k + 2] = VxP(V3(w.x1, -y, w.z1), w.u1, 1.0f);
    v[4 * k + 3] = VxP(V3(w.x1, y, w.z1), w.u1, 0.0f);
  }
  // Top and bottom frames, (x, z) of each quad's four vertices.
  const float rahmen[8][4][2] = {
      {{ax, -az}, {xp, zm}, {ax, az}, {xp, zp}},   {{ax, az}, {xp, zp}, {-ax, az}, {xm, zp}},
      {{-ax, az}, {xm, zp}, {-ax, -az}, {xm, zm}}, {{-ax, -az}, {xm, zm}, {ax, -az}, {xp, zm}},
      {{-ax, -az}, {xm, zm}, {-ax, az}, {xm, zp}}, {{-ax, az}, {xm, zp}, {ax, az}, {xp, zp}},
      {{ax, az}, {xp, zp}, {ax, -az}, {xp, zm}},   {{ax, -az}, {xp, zm}, {-ax, -az}, {xm, zm}},
  };
  // The first four quads lie on top, the other four on the bottom, where they go round in the
  // opposite sense to face down.
  for (int k = 0; k < 8; ++k) {
    const bool oben = k < 4;
    for (int c = 0; c < 4; ++c) {
      const float x = rahmen[k][c][0], z = rahmen[k][c][1];
      const float u = (x + KA / 2.0f) / KA;
      // The texture is mirrored between the two frames: z = KB / 2 gives 0 on top and 1 on the
      // bottom.
      const float t = oben ? (KB / 2.0f - z) / KB : (z + KB / 2.0f) / KB;
      v[32 + 4 * k + c] = VxP(V3(x, oben ? y : -y, z), u, t);
    }
  }
  // Eight outer corners, eight of the opening, then repeats of corners 2, 5, 11 and 13.
  const V3 ecken[20] = {
      V3(ax, -y, -az), V3(ax, -y, az), V3(-ax, -y, az), V3(-ax, -y, -az), V3(ax, y, -az), V3(ax, y, az), V3(-ax, y, az),
      V3(-ax, y, -az), V3(xp, -y, zm), V3(xp, -y, zp),  V3(xm, -y, zp),   V3(xm, -y, zm), V3(xp, y, zm), V3(xp, y, zp),
      V3(xm, y, zp),   V3(xm, y, zm),  V3(-ax, -y, az), V3(ax, y, az),    V3(xm, -y, zm), V3(xp, y, zp),
  };
  if (!AlleEndlich(v, 64) || !AlleEndlich(ecken, 20)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v, 64, 32, 4, [](FlaechenSchreiber& s) {
    // k / 4 gives the subset: 0 outer walls, 1 opening, 2 top frame, 3 bottom frame.
    for (int k = 0; k < 16; ++k) s.Quad(4 * k, static_cast<DWORD>(k / 4));
  });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, ecken, 20, "CreateQuaQuaMesh", 1);
}
