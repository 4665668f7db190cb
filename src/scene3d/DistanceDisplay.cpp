// Measuring aids drawn into a begun frame: world and element axes, the free
// distances of the selected element, arrows.

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "model/Globals.h"
#include "model/Utilities.h"
#include "model/VectorRoutines.h"
#include "model/WorldTransform.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/Render.h"

// Fallback measurement shared by all draw systems; ErmittleAbstaende calls it only when the object
// has no Abstandsmessung of its own.
CD3DrawSystem::Abstandshaken CD3DrawSystem::StandardAbstandsmessung = nullptr;
namespace {
// Registers a callback that removes the shared measurement hook again, so it does not outlive a
// reset.
const bool abstandsmessungGemeldet = MeldeRuecksetzer([] { CD3DrawSystem::StandardAbstandsmessung = nullptr; });
}  // namespace

// Expects the distances in the order +X, +Y, +Z, -X, -Y, -Z, as ErmittleAbstaende stores them. A
// value of 12.5 in the first place gives "+X = 12.50, "; a free direction shows +oo or -oo.
std::string Abstandstext(const float a[6]) {
  static constexpr const char* Namen[6] = {"+X", "+Y", "+Z", "-X", "-Y", "-Z"};
  std::string s = "Abstände in ";
  char teil[64];
  for (int i = 0; i < 6; ++i) {
    const bool letzter = i == 5;
    // -Z counts as free from 18000 on.
    const bool frei = letzter ? !(a[i] <= 18000.0f) : !(a[i] < Unendlich);
    if (frei)
      std::snprintf(teil, sizeof teil, "%s = %s%s", Namen[i], i < 3 ? "+oo" : "-oo", letzter ? "" : ", ");
    else
      std::snprintf(teil, sizeof teil, "%s = %.2f%s", Namen[i], static_cast<double>(a[i]), letzter ? "" : ", ");
    s += teil;
  }
  return s;
}

float Anzeigelaenge(float laenge) {
  // Lengths below 100 in magnitude, and NaN, are raised to 100 so that the axis stays visible: 50
  // gives 110, 250 gives 275. A long negative length keeps its sign, so -200 gives -220.
  if (!(std::fabs(laenge) >= 100.0f)) laenge = 100.0f;
  return laenge * 1.1f;
}

// Returns a unit vector at right angles to d by swapping two components and negating one. For (3,
// 4, 0) this is (-4, 3, 0), normalised to (-0.8, 0.6, 0). A zero vector has no direction and
// yields the X axis.
D3DXVECTOR3 Querachse(const D3DXVECTOR3& d) {
  D3DXVECTOR3 p;
  if (d.z == 0.0f)
    p = D3DXVECTOR3(-d.y, d.x, 0.0f);
  else if (d.y != 0.0f)
    p = D3DXVECTOR3(0.0f, -d.z, d.y);
  else if (d.x != 0.0f)
    p = D3DXVECTOR3(d.z, 0.0f, -d.x);
  else
    p = D3DXVECTOR3(1.0f, 0.0f, 0.0f);  // along Z only: X is at right angles
  D3DXVECTOR3 e;
  if (D3DXVec3Length(&p) > 0.0f)
    D3DXVec3Normalize(&e, &p);
  else
    e = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
  return e;
}

// Each axis takes eight consecutive points, the corners of a bar one unit thick. For axis a, p[8a]
// is the origin and p[8a+1] the tip; the label positions rely on this, even after the points have
// been transformed.
void Achsenpunkte(const float L[3], D3DXVECTOR3 p[24]) {
  const float x = L[0], y = L[1], z = L[2];
  const D3DXVECTOR3 punkte[24] = {
      {0, 0, 0}, {x, 0, 0}, {x, 0, 1}, {0, 0, 1}, {0, 1, 1}, {x, 1, 1}, {x, 1, 0}, {0, 1, 0},
      {0, 0, 0}, {0, y, 0}, {0, y, 1}, {0, 0, 1}, {1, 0, 1}, {1, y, 1}, {1, y, 0}, {1, 0, 0},
      {0, 0, 0}, {0, 0, z}, {1, 0, z}, {1, 0, 0}, {1, 1, 0}, {1, 1, z}, {0, 1, z}, {0, 1, 0},
  };
  for (int i = 0; i < 24; ++i) p[i] = punkte[i];
}

namespace {

// The pose of an element in a temporary body record, as the world-point
// transform reads it; false when the element names nothing.
bool Lagesatz(int station, Elementverweis element, Koerperdaten& satz) {
  Elementlage lage;
  // On failure satz is left as it was, so the caller must not transform with it.
  if (!LageVon(station, element, lage)) return false;
  std::memcpy(satz.Position, lage.Position, sizeof satz.Position);
  std::memcpy(satz.Drehung, lage.Drehung, sizeof satz.Drehung);
  std::memcpy(satz.Drehpunkt, lage.Drehpunkt, sizeof satz.Drehpunkt);
  std::memcpy(satz.Versatz, lage.Versatz, sizeof satz.Versatz);
  std::memcpy(satz.Eigendrehung, lage.Eigendrehung, sizeof satz.Eigendrehung);
  satz.Basis = lage.Basis;
  satz.Index = element;
  return true;
}

// Returns null instead of throwing when memory runs out or a test forces the failure; callers must
// check and report it.
std::unique_ptr<Koerperdaten> NeuerSatz() {
  std::unique_ptr<Koerperdaten> satz;
  if (!D3DXTestCreationFails()) satz.reset(new (std::nothrow) Koerperdaten());
  return satz;
}

// KeinVerweis stands both for an element without a base and for one whose pose cannot be found.
Elementverweis BasisVon(int station, Elementverweis element) {
  Elementlage lage;
  return LageVon(station, element, lage) ? lage.Basis : KeinVerweis;
}

}  // namespace

void CD3DrawSystem::ErmittleAbstaende() {
  Beziehungen.SetzeStation(Stationsindex);
  Einheitsvektoren e;
  Beziehungen.ErmittleEinheitsvektor(Abstandselement, MitBewegung, e);
  for (int r = 0; r < 6; ++r) {
    // Starting from Unendlich covers the case without any hook, and a hook that reports a hit but
    // writes no distance. A result of -1 means no hit, and whatever distance was written is then
    // dropped.
    float abstand = Unendlich;
    int treffer = -1;
    if (Abstandsmessung)
      treffer = Abstandsmessung(Abstandselement, r, abstand);
    else if (StandardAbstandsmessung != nullptr)
      treffer = StandardAbstandsmessung(*this, Abstandselement, r, abstand);
    Abstaende[r] = treffer == -1 ? Unendlich : abstand;
  }
}

HRESULT CD3DrawSystem::DrawAbstaende(DWORD farbe, Elementverweis element) {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  float L[3];
  D3DXVECTOR3 p[24];
  D3DXVECTOR3 marke[3];
  // Without an element the world axes are drawn, 10 percent longer than the scene extent, with
  // labels 25 units past the tips.
  if (element == KeinVerweis) {
    L[0] = 1.1f * Szenenausdehnung[1];
    L[1] = 1.1f * Szenenausdehnung[3];
    L[2] = 1.1f * Szenenausdehnung[5];
    Achsenpunkte(L, p);
    marke[0] = D3DXVECTOR3(L[0] + 25.0f, 0.0f, 0.0f);
    marke[1] = D3DXVECTOR3(0.0f, L[1] + 25.0f, 0.0f);
    marke[2] = D3DXVECTOR3(0.0f, 0.0f, L[2] + 25.0f);
  } else {
    for (int a = 0; a < 3; ++a) L[a] = Anzeigelaenge(Achslaengen[a]);
    Achsenpunkte(L, p);
    if (Ansicht != nullptr && Ansicht->Messen) {
      // Must be set before the call, because ErmittleAbstaende takes the element from this member.
      Abstandselement = element;
      ErmittleAbstaende();
      Szenentext t;
      t.Text = Abstandstext(Abstaende);
      t.Farbe = 0xFF00FF00u;
      t.Rechteck = {10, 10, 600, 30};
      LetzterAbstandstext = t.Text;
      Draw2DText(t);
    }
    const Elementverweis basis = BasisVon(Stationsindex, element);
    // The axes follow the pose of the element's base, not its own; without a base they stay in
    // world coordinates.
    if (basis != KeinVerweis) {
      auto satz = NeuerSatz();
      if (!satz) {
        MeldeSpeicherfehler(1, "DrawKoordinatenSystem:1");
        return E_OUTOFMEMORY;
      }
      if (Lagesatz(Stationsindex, basis, *satz)) {
        Beziehungen.SetzeStation(Stationsindex);
        Beziehungen.TransformierePunkteInWelt(*satz, p, 24, MitBewegung);
      }
    }
    // Computed after the transformation so that the labels move with the axes. They sit 10 percent
    // past the tip: an axis of length 110 is labelled at 121.
    for (int a = 0; a < 3; ++a) marke[a] = p[8 * a] + 1.1f * (p[8 * a + 1] - p[8 * a]);
  }
  // A non-zero top byte selects the fixed red, green and blue; a zero one selects the caller's
  // colour, made opaque for the text, so 0x00FF8000 becomes 0xFFFF8000.
  const bool feste = (farbe >> 24) != 0;
  const HRESULT r = ZeichneAchsstreifen(Device, p, Blicknormale(), feste);
  if (FAILED(r)) return r;
  static constexpr const char* Namen[3] = {"X", "Y", "Z"};
  static constexpr DWORD Textfarben[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int a = 0; a < 3; ++a) {
    Szenentext t;
    t.Text = Namen[a];
    t.Punkt = marke[a];
    t.Farbe = feste ? Textfarben[a] : (farbe | 0xFF000000u);
    Draw3DText(t);
  }
  return D3D_OK;
}

// Unlike DrawAbstaende this uses the element's own pose, OhneBewegung, and the axis lengths
// without minimum or extension. No element counts as success, even without a device.
HRESULT CD3DrawSystem::DrawKoordinatenSystem(DWORD farbe, Elementverweis element) {
  if (element == KeinVerweis) return D3D_OK;
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 p[24];
  Achsenpunkte(Achslaengen, p);
  auto satz = NeuerSatz();
  if (!satz) {
    MeldeSpeicherfehler(1, "DrawKoordinatenSystem:1");
    return E_OUTOFMEMORY;
  }
  if (Lagesatz(Stationsindex, element, *satz)) {
    Beziehungen.SetzeStation(Stationsindex);
    Beziehungen.TransformierePunkteInWelt(*satz, p, 24, OhneBewegung);
  }
  const HRESULT r = ZeichneAchsstreifen(Device, p, Blicknormale(), false);
  if (FAILED(r)) return r;
  static constexpr const char* Namen[3] = {"A", "B", "C"};
  for (int a = 0; a < 3; ++a) {
    Szenentext t;
    t.Text = Namen[a];
    t.Punkt = p[8 * a] + 1.1f * (p[8 * a + 1] - p[8 * a]);
    t.Farbe = farbe | 0xFF000000u;
    Draw3DText(t);
  }
  return D3D_OK;
}

HRESULT CD3DrawSystem::DrawPfeil(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  const D3DXVECTOR3 d = b - a;
  const float L = D3DXVec3Length(&d);
  // The negated test also stops a NaN length.
  if (!(L > 0.0f)) return D3D_OK;  // nothing to point at
  const D3DXVECTOR3 p = Querachse(d);
  D3DXVECTOR3 achse;
  D3DXVec3Normalize(&achse, &d);
  D3DXVECTOR3 q[4];
  // The head starts at 90 percent of the shaft, 2.5 percent of the length off the axis: for length
  // 100, 90 along and 2.5 out. Quarter turns about the shaft give the other three corners.
  q[0] = 0.9f * d + 0.025f * L * p;
  for (int k = 1; k < 4; ++k) q[k] = DreheUmAchse(q[0], achse, static_cast<float>(k) * D3DX_PI / 2.0f);
  D3DXVECTOR3 P[4];
  for (int k = 0; k < 4; ++k) P[k] = a + q[k];
  const D3DXVECTOR3 n = Blicknormale();
  // One continuous strip of 12 points, so 11 lines: the shaft, the square P[0] to P[3], and an
  // edge from each corner to the tip. The edges b to P[0] and P[1] to P[2] are drawn twice because
  // the strip cannot be interrupted.
  const D3DXVECTOR3 folge[12] = {a, b, P[0], P[1], P[2], P[3], P[0], b, P[2], P[1], b, P[3]};
  Szenenvertex v[12];
  for (int i = 0; i < 12; ++i) v[i] = {folge[i], n};
  Device->SetTexture(0, nullptr);
  return Device->DrawPrimitiveUP(D3DPT_LINESTRIP, 11, v, sizeof(Szenenvertex));
}

D3DXVECTOR3 CD3DrawSystem::TransformierePunkt(const D3DXVECTOR3& punkt, const float s[3], const float t[3],
                                              const float p[3], const float w[3]) const {
  const D3DXMATRIX m = BerechneElementMatrix(s, t, p, w[0], w[1], w[2]);
  D3DXVECTOR3 r;
  // Treats the input as a position, so any translation in the matrix applies, and divides by the
  // resulting w.
  D3DXVec3TransformCoord(&r, &punkt, &m);
  return r;
}
