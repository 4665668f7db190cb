// The rectangular box: six faces of four vertices each, one subset per face.

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

HRESULT CreateQuaderMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float hx = q[0] / 2.0f;
  const float hz = q[1] / 2.0f;
  const float hy = q[2] / 2.0f;

  GibMeshFrei(station, koerper);
  // Corner k: bit 0 the sign of y, bit 1 that of x, bit 2 that of z (clear = minus).
  D3DXVECTOR3 ecke[8];
  for (int k = 0; k < 8; ++k) {
    ecke[k] = D3DXVECTOR3((k & 2) ? hx : -hx, (k & 1) ? hy : -hy, (k & 4) ? hz : -hz);
  }
  // The four corners of each face, subset by subset.
  static constexpr int kFlaechen[6][4] = {
      {0, 1, 2, 3},  // z = -hz
      {6, 7, 4, 5},  // z = +hz
      {1, 5, 3, 7},  // y = +hy
      {4, 0, 6, 2},  // y = -hy
      {2, 3, 6, 7},  // x = +hx
      {4, 5, 0, 1},  // x = -hx
  };
  static constexpr float kTextur[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
  MeshVertex v[24];
  for (int s = 0; s < 6; ++s) {
    for (int c = 0; c < 4; ++c) v[4 * s + c] = VxP(ecke[kFlaechen[s][c]], kTextur[c][0], kTextur[c][1]);
  }
  if (!AlleEndlich(v, 24)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v, 24, 12, 6, [](FlaechenSchreiber& s) {
    for (int f = 0; f < 6; ++f) s.Quad(4 * f, static_cast<DWORD>(f));
  });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, ecke, 8, "CreateQuaderMesh", 1);
}
