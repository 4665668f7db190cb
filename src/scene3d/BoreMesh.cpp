// Box with a cylindrical bore and cylinder with a rectangular bore: one walk
// over N angles gives a rectangle point and a circle point per angle.

#include <cmath>

#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

namespace {

constexpr float kZweiPi = 6.2831855f;

// Side of the rectangle that the direction t meets; c is the corner direction.
int Rechteckseite(float t, float c) {
  if ((t >= 0.0f && t < c) || t >= kZweiPi - c) return 0;
  if (t >= c && t < kPi - c) return 1;
  if (t >= kPi - c && t < kPi + c) return 2;
  if (t >= kPi + c && t < kZweiPi - c) return 3;
  return 0;
}

float Seitenbeginn(int seite, float c) {
  switch (seite) {
    case 1:
      return c;
    case 2:
      return kPi - c;
    case 3:
      return kPi + c;
    default:
      return kZweiPi - c;
  }
}

// (x, z) of the rectangle point of direction t on the given side.
void Rechteckpunkt(int seite, float t, float rx, float rz, float& x, float& z) {
  switch (seite) {
    case 1:
      x = rz / std::tan(t);
      z = rz;
      break;
    case 2:
      x = -rx;
      z = -rx * std::tan(t);
      break;
    case 3:
      x = -rz / std::tan(t);
      z = -rz;
      break;
    default:
      x = rx;
      z = rx * std::tan(t);
      break;
  }
}

struct Bohrung {
  bool rechteckAussen;  // box with bore: the rectangle is the outer outline
  float rx, rz;         // half sizes of the rectangle
  float r;              // circle radius
  float h;
  float kaTextur, kbTextur;  // extents of the planar ring texture along x and z
};

HRESULT BaueBohrkoerper(int station, int koerper, const MeshBauKontext& kontext, const char* name, const Bohrung& b,
                        const Winkelbereich& w) {
  const int n = w.Segmente;
  if (!w.Gueltig || n < 2 || 8 * n + 8 > kMaxVertices) return KeinMesh(station, koerper);
  const float c = std::atan(b.rz / b.rx);
  const float y = b.h / 2.0f;
  const int np = 4 * n + 4;
  // Rectangle points at 2i (outer) or 2n + 2i (inner), circle points at the other.
  const int rBasis = b.rechteckAussen ? 0 : 2 * n;
  const int kBasis = b.rechteckAussen ? 2 * n : 0;

  Feld<D3DXVECTOR3> p;
  if (!LegeAn(p, np)) return Speicherfehler(name, 1);
  Feld<float> tu, tv;
  if (!LegeAn(tu, np)) return Speicherfehler(name, 4);
  if (!LegeAn(tv, np)) return Speicherfehler(name, 5);

  auto setze = [&](int index, float x, float z) {
    p[index] = D3DXVECTOR3(x, -y, z);
    p[index + 1] = D3DXVECTOR3(x, y, z);
    tu[index] = tu[index + 1] = 0.5f + x / b.kaTextur;
    tv[index] = 0.5f + z / b.kbTextur;
    tv[index + 1] = 0.5f - z / b.kbTextur;
  };
  int vorherigeSeite = -1;
  for (int i = 0; i < n; ++i) {
    const float t0 = w.A + static_cast<float>(i) * (w.B - w.A) / static_cast<float>(n - 1);
    float t = t0;
    const int seite = Rechteckseite(t, c);
    if (i > 0 && seite != vorherigeSeite) {
      // The previous point goes onto the corner the walk has just passed.
      const int vorher = rBasis + 2 * (i - 1);
      float x = p[vorher].x, z = p[vorher].z;
      if (seite == 1) z = b.rz;
      if (seite == 2) x = -b.rx;
      if (seite == 3) z = -b.rz;
      if (seite == 0) x = b.rx;
      setze(vorher, x, z);
      t = Seitenbeginn(seite, c);
    }
    vorherigeSeite = seite;
    float x, z;
    Rechteckpunkt(seite, t, b.rx, b.rz, x, z);
    setze(rBasis + 2 * i, x, z);
    // The box takes the circle point in the corner's direction, the cylinder keeps it evenly spaced.
    const float tk = b.rechteckAussen ? t : t0;
    setze(kBasis + 2 * i, b.r * std::cos(tk), b.r * std::sin(tk));
  }
  p[4 * n] = D3DXVECTOR3(0.0f, -y, 0.0f);
  p[4 * n + 1] = D3DXVECTOR3(0.0f, y, 0.0f);
  p[4 * n + 2] = D3DXVECTOR3(-b.rx, -y, -b.rz);
  p[4 * n + 3] = D3DXVECTOR3(b.rx, y, b.rz);

  const int nv = 8 * n + 8;
  Feld<MeshVertex> v;
  if (!LegeAn(v, nv)) return Speicherfehler(name, 2);
  LegeRingkoerperAn(v.get(), p.get(), n, w.Voll);
  const float zweiN = static_cast<float>(2 * n);
  const float nm1 = static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 2; ++k) {
      const int wpos = 2 * i + k;
      const float uStufe = static_cast<float>(wpos) / zweiN;
      const float uIndex = static_cast<float>(i) / nm1;
      v[wpos].u = b.rechteckAussen ? uStufe : uIndex;
      v[2 * n + wpos].u = b.rechteckAussen ? 1.0f - uIndex : 1.0f - uStufe;
    }
    // Top ring: outer top, inner top; bottom ring: outer bottom, inner bottom.
    const int aussenUnten = 2 * i, innenUnten = 2 * n + 2 * i;
    v[4 * n + 2 * i].u = tu[aussenUnten + 1];
    v[4 * n + 2 * i].v = tv[aussenUnten + 1];
    v[4 * n + 2 * i + 1].u = tu[innenUnten + 1];
    v[4 * n + 2 * i + 1].v = tv[innenUnten + 1];
    v[6 * n + 2 * i].u = tu[aussenUnten];
    v[6 * n + 2 * i].v = tv[aussenUnten];
    v[6 * n + 2 * i + 1].u = tu[innenUnten];
    v[6 * n + 2 * i + 1].v = tv[innenUnten];
  }
  if (!AlleEndlich(v.get(), nv) || !AlleEndlich(p.get(), np)) return KeinMesh(station, koerper);

  const HRESULT hr = ErzeugeModellMesh(station, koerper, kontext, v.get(), nv, 8 * n - 4, 6,
                                       [n](FlaechenSchreiber& s) { SchreibeRingkoerperFlaechen(s, n); });
  if (FAILED(hr)) return hr;
  return SpeichereEckenUndTransformiere(station, koerper, kontext, p.get(), np, name, 3);
}

}  // namespace

HRESULT CreateQuaZylMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float ka = q[0], kb = q[1], h = q[3];
  float ri = q[2];
  GibMeshFrei(station, koerper);
  if (ri > ka / 2.0f) ri = ka / 2.0f - 2.0f;
  if (ri > kb / 2.0f) ri = kb / 2.0f - 2.0f;
  const Bohrung b{true, ka / 2.0f, kb / 2.0f, ri, h, ka, kb};
  return BaueBohrkoerper(station, koerper, kontext, "CreateQuaZylMesh", b, NormiereWinkelbereich(q[4], q[5]));
}

HRESULT CreateZylQuaMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  const float* q = KoerperRef(station, koerper).Parameter;
  const float ra = q[0], h = q[3];
  float ka = q[1], kb = q[2];
  GibMeshFrei(station, koerper);
  // A bore wider than the cylinder gets its corners onto the outer circle.
  const float diagonale = (ka / 2.0f) * (ka / 2.0f) + (kb / 2.0f) * (kb / 2.0f);
  if (diagonale > ra * ra) {
    const float f = std::sqrt(ra * ra / diagonale);
    ka *= f;
    kb *= f;
  }
  const Bohrung b{false, ka / 2.0f, kb / 2.0f, ra, h, 2.0f * ra, 2.0f * ra};
  return BaueBohrkoerper(station, koerper, kontext, "CreateZylQuaMesh", b, NormiereWinkelbereich(q[4], q[5]));
}
