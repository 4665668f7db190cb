/*
 * Builds a mesh of the boundary of a robot's working space and installs the callback that draws
 * it. ErzeugeHuellkurve picks a builder by kinematics type; the builder calls Beginne to empty the
 * robot's slot and measure the joints, fills grids of points and hands them to Verbinde, which
 * stores the finished mesh in Plaetze. The drawing callback reads that same table. A slot is
 * filled only at the very end, so a build that fails after Beginne has emptied it leaves no
 * envelope. Axis limits and grid steps are in degrees, while the kinematics and the circle fits
 * work in radians.
 */
#include "simulation/ReachEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/Utilities.h"
#include "model/WorldTransform.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/RobotKinematics.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr float Rad = static_cast<float>(2.0 * Pi / 360.0);

// Each entry owns one reference to its mesh, or is null when there is no envelope.
ID3DXMesh* Plaetze[MaxStationen][MaxRoboter] = {};

// Nulls the caller's pointer along with the release, so a second call does nothing.
void GibFrei(ID3DXMesh*& m) {
  if (m != nullptr) m->Release();
  m = nullptr;
}

// The variable exists for its initialiser, which registers the release of all slots while static
// objects are being set up.
const bool plaetzeGemeldet = MeldeRuecksetzer([] { GibHuellkurvenFrei(); });

// One patch: rows x columns of points, row-major.
struct Flaeche {
  std::unique_ptr<D3DXVECTOR3[]> punkte;
  int zeilen = 0, spalten = 0;  // grid lines
  // Reverses the triangle winding in Verbinde, so that inner walls face the other way.
  bool innen = false;
  D3DXVECTOR3& operator()(int z, int s) { return punkte[static_cast<size_t>(z) * spalten + s]; }
};

// Temporary arrays that can fail: reported under the builder's tag.
template <class T>
std::unique_ptr<T[]> Anlegen(size_t n, const std::string& tag) {
  // Failure gives a null pointer, not an exception, and every caller has to test for it. The test
  // hook takes the same path as a real shortage.
  std::unique_ptr<T[]> p;
  if (!D3DXTestCreationFails()) p.reset(new (std::nothrow) T[n]);
  if (!p) MeldeSpeicherfehler(1, tag.c_str());
  return p;
}

// Rows and columns count grid lines, so n steps need n + 1 of them.
bool LegeFlaecheAn(Flaeche& f, int zeilen, int spalten, bool innen, const std::string& tag) {
  f.zeilen = zeilen;
  f.spalten = spalten;
  f.innen = innen;
  f.punkte = Anlegen<D3DXVECTOR3>(static_cast<size_t>(zeilen) * spalten, tag);
  return f.punkte != nullptr;
}

// Steps over [von, bis] by the step rule: count and step.
struct Teilung {
  int n;
  float schritt;
};
// The step is stretched to end exactly on bis: 0 to 95 with divisor 10 gives 9 steps of 10.56. A
// descending range gets a negative step, and as Schrittzahl returns at least 1 the division is
// always defined.
Teilung Teile(float von, float bis, float teiler) {
  const int n = Schrittzahl(bis - von, teiler);
  return {n, (bis - von) / n};
}

struct Sockel {
  Elementverweis element = KeinVerweis;
  D3DXVECTOR3 P[MaxAchsen];  // joint positions in the robot's base frame
};

// Joint positions with the base component set to the origin for the time of
// the measurement.
bool MissGelenke(Elementbeziehungen& szene, const Roboterdaten& r, Sockel& s) {
  Komponentendaten* basis = KomponenteVon(r.Station, r.Roboterelement);
  if (basis == nullptr) return false;
  s.element = r.Roboterelement;
  float gesichert[9];
  std::memcpy(gesichert, basis->Position, 3 * sizeof(float));
  std::memcpy(gesichert + 3, basis->Drehung, 3 * sizeof(float));
  std::memcpy(gesichert + 6, basis->Drehpunkt, 3 * sizeof(float));
  for (int i = 0; i < 3; ++i) basis->Position[i] = basis->Drehung[i] = basis->Drehpunkt[i] = 0.0f;
  // Called after the base is zeroed and before the joints are read.
  szene.SetzeStation(r.Station);
  bool ok = true;
  // The count is limited to the size of P. A failed axis ends the loop instead of returning, so
  // the base placement is restored in that case too.
  for (int k = 0; k < std::clamp(r.Achsanzahl, 0, MaxAchsen) && ok; ++k) {
    Einheitsvektoren e;
    ok = szene.ErmittleEinheitsvektor(r.Achselement[k], OhneBewegung, e);
    s.P[k] = e.Ursprung;
  }
  std::memcpy(basis->Position, gesichert, 3 * sizeof(float));
  std::memcpy(basis->Drehung, gesichert + 3, 3 * sizeof(float));
  std::memcpy(basis->Drehpunkt, gesichert + 6, 3 * sizeof(float));
  return ok;
}

float Laenge(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

// Joins the patches into one mesh, turns it by the yaw of joint 1, moves it to
// `verschiebung` and places it with the base component; stores it in the slot.
HRESULT Verbinde(Flaeche* flaechen, int anzahl, float gier, const D3DXVECTOR3& verschiebung, const Roboterdaten& r,
                 int roboter, const std::string& tag, Huellkurvenaufbau* aufbau) {
  // Every strip between two rows has its own vertices. A patch of 3 x 5 lines has R = 2 and C = 4,
  // hence 20 vertices and 16 triangles. The subtraction is unsigned, so patches with no rows must
  // not be passed in; the six-axis builder leaves them out of its count.
  size_t vertices = 0, faces = 0;
  for (int i = 0; i < anzahl; ++i) {
    const size_t R = flaechen[i].zeilen - 1, C = flaechen[i].spalten - 1;
    vertices += 2 * R * (C + 1);
    faces += 2 * R * C;
  }
  if (aufbau != nullptr) {
    aufbau->Flaechen = anzahl;
    for (int i = 0; i < anzahl; ++i) {
      aufbau->Zeilen[i] = flaechen[i].zeilen;
      aufbau->Spalten[i] = flaechen[i].spalten;
    }
  }
  auto punkte = Anlegen<D3DXVECTOR3>(vertices, tag);
  if (!punkte) return E_OUTOFMEMORY;
  size_t v = 0;
  for (int i = 0; i < anzahl; ++i) {
    Flaeche& f = flaechen[i];
    for (int z = 0; z + 1 < f.zeilen; ++z)
      for (int s = 0; s < f.spalten; ++s) {
        // Points of the upper and lower row alternate along a strip: even places belong to row z,
        // odd ones to row z + 1. The index loop below relies on this order.
        punkte[v++] = f(z, s);
        punkte[v++] = f(z + 1, s);
      }
  }
  // Reached when no patch remained, for instance when all arcs of the six-axis builder were
  // collinear.
  if (faces == 0) return D3DERR_INVALIDCALL;

  // More than 16-bit indices can address: 32-bit indices.
  const bool breit = vertices > 0xFFFF;
  ID3DXMesh* mesh = nullptr;
  HRESULT hr = D3DXCreateMeshFVF(static_cast<DWORD>(faces), static_cast<DWORD>(vertices),
                                 D3DXMESH_MANAGED | (breit ? D3DXMESH_32BIT : 0),
                                 D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, &mesh);
  if (FAILED(hr)) return hr;
  // The layout must match the vertex format given at creation: position, normal, one pair of
  // texture coordinates.
  struct Vertex {
    D3DXVECTOR3 p, n;
    float u, v;
  };
  Vertex* vb = nullptr;
  hr = mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vb));
  if (FAILED(hr)) {
    mesh->Release();
    return hr;
  }
  D3DXMATRIX dreh, basis;
  D3DXMatrixRotationY(&dreh, gier);
  const Komponentendaten* k = KomponenteVon(r.Station, r.Roboterelement);
  const float eins[3] = {1, 1, 1}, null[3] = {0, 0, 0};
  // Without a base component position and rotation are taken as zero.
  const float* pos = k != nullptr ? k->Position : null;
  const float* rot = k != nullptr ? k->Drehung : null;
  basis =
      BerechneElementMatrix(eins, pos, null, Transformwinkel(rot[0]), Transformwinkel(rot[1]), Transformwinkel(rot[2]));
  for (size_t i = 0; i < vertices; ++i) {
    D3DXVECTOR3 p;
    // The order matters: the yaw turns about the origin, so it comes before the shift to the
    // joint, and the base placement comes last.
    D3DXVec3TransformCoord(&p, &punkte[i], &dreh);
    p += verschiebung;
    D3DXVec3TransformCoord(&vb[i].p, &p, &basis);
    // Placeholder; the normals can be computed only after the indices are written.
    vb[i].n = D3DXVECTOR3(0, 0, 0);
    vb[i].u = vb[i].v = 0;
  }
  mesh->UnlockVertexBuffer();

  void* ib = nullptr;
  hr = mesh->LockIndexBuffer(0, &ib);
  if (FAILED(hr)) {
    mesh->Release();
    return hr;
  }
  size_t f = 0, b = 0;
  // Writes one triangle in the index width the mesh was created with; a mismatch would scramble
  // the buffer.
  auto setze = [&](size_t a, size_t c, size_t d) {
    if (breit) {
      DWORD* x = static_cast<DWORD*>(ib) + 3 * f;
      x[0] = static_cast<DWORD>(a), x[1] = static_cast<DWORD>(c), x[2] = static_cast<DWORD>(d);
    } else {
      WORD* x = static_cast<WORD*>(ib) + 3 * f;
      x[0] = static_cast<WORD>(a), x[1] = static_cast<WORD>(c), x[2] = static_cast<WORD>(d);
    }
    ++f;
  };
  for (int i = 0; i < anzahl; ++i) {
    const Flaeche& fl = flaechen[i];
    for (int z = 0; z + 1 < fl.zeilen; ++z) {
      for (int s = 0; s + 1 < fl.spalten; ++s, b += 2) {
        // Two triangles per cell. Swapping the last two corners turns a triangle to the other
        // side, which is what tells an inner wall from an outer one.
        if (fl.innen) {
          setze(b, b + 2, b + 1);
          setze(b + 1, b + 2, b + 3);
        } else {
          setze(b, b + 1, b + 2);
          setze(b + 1, b + 3, b + 2);
        }
      }
      b += 2;  // the last column's pair starts no cell
    }
  }
  mesh->UnlockIndexBuffer();
  DWORD* attribute = nullptr;
  if (SUCCEEDED(mesh->LockAttributeBuffer(0, &attribute))) {
    std::fill(attribute, attribute + faces, 0u);
    mesh->UnlockAttributeBuffer();
  }
  // No adjacency is passed, so the doubled vertices where two strips meet keep separate normals.
  D3DXComputeNormals(mesh, nullptr);
  // The slot takes over the one reference. Beginne has emptied it beforehand, so no older mesh is
  // lost here.
  Huellkurvenplatz(r.Station, roboter) = mesh;
  return D3D_OK;
}

// Clears the slot, checks what every builder needs and measures the joints.
HRESULT Beginne(Elementbeziehungen& szene, const Roboterdaten& r, int roboter, int achsen, Sockel& s) {
  if (r.Station < 0 || r.Station >= MaxStationen || roboter < 0 || roboter >= MaxRoboter) return D3DERR_INVALIDCALL;
  GibFrei(Plaetze[r.Station][roboter]);
  if (r.Achsanzahl < achsen) return D3DERR_INVALIDCALL;
  if (!MissGelenke(szene, r, s)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// A tool number outside the table is pulled to its nearest end, so -1 reads tool 0.
float Werkzeuglaenge(const Roboterdaten& r) { return r.Tool[std::clamp(r.Werkzeug, 0, AnzahlWerkzeuge - 1)][6]; }

// The angle comes from a cosine alone and so carries no direction of turn; the four-axis builder
// passes it on negated, the others as it is.
float Gier(const Roboterdaten& r) { return ArcCosBegrenzt(RundeZweiStellen(r.Achsvektoren[0][0][0])); }

std::string Marke(const char* name, int nummer) { return std::string(name) + ":" + std::to_string(nummer); }

// Tool point of the planar five-axis model.
D3DXVECTOR2 Armpunkt(float a2, float a3, float a4, float t2, float t3, float t4) {
  return D3DXVECTOR2(a2 * std::cos(t2) + a3 * std::cos(t2 + t3) + a4 * std::cos(t2 + t3 + t4),
                     a2 * std::sin(t2) + a3 * std::sin(t2 + t3) + a4 * std::sin(t2 + t3 + t4));
}

// While ok is false the three points gave no circle and the other members must not be used. A and
// C are the tool points at the two ends of the range.
struct Kreisanpassung {
  bool ok = false;
  D3DXVECTOR3 A, C;
  float cx = 0, cy = 0, radius = 0;
};

// Circle through the tool points at a, (a + b) / 2 and b (x and height).
Kreisanpassung PasseKreis(Roboterdaten& r, int achse, float a, float b, float werte[8]) {
  Kreisanpassung k;
  float p[3][3], o[3];
  const float v[3] = {a, (a + b) / 2, b};
  // The swept axis is put back after the three evaluations, so the caller's array leaves
  // unchanged.
  const float gemerkt = werte[achse];
  for (int i = 0; i < 3; ++i) {
    werte[achse] = v[i];
    DirekteKinematik(r, werte, p[i], o, 0);
  }
  werte[achse] = gemerkt;
  const double ax = p[0][0], ay = p[0][1], bx = p[1][0], by = p[1][1], cx = p[2][0], cy = p[2][1];
  // Equal distance of the centre from the first point and each of the other two gives two linear
  // equations, solved by determinants. Points (2,0), (1,1), (0,0) give det = 8, cx = 8 / 8 = 1 and
  // cy = 0. Double precision keeps the differences of large squares usable.
  const double a11 = 2 * (bx - ax), a12 = 2 * (by - ay), a21 = 2 * (cx - ax), a22 = 2 * (cy - ay);
  const double r1 = bx * bx + by * by - ax * ax - ay * ay, r2 = cx * cx + cy * cy - ax * ax - ay * ay;
  const double det = a11 * a22 - a12 * a21;
  // A determinant that rounds to zero means points on one line; a range of zero width, with three
  // equal points, ends here as well.
  if (RundeZweiStellen(static_cast<float>(det)) == 0.0f) return k;
  k.cx = static_cast<float>((r1 * a22 - a12 * r2) / det);
  k.cy = static_cast<float>((a11 * r2 - r1 * a21) / det);
  k.A = D3DXVECTOR3(p[0][0], p[0][1], p[0][2]);
  k.C = D3DXVECTOR3(p[2][0], p[2][1], p[2][2]);
  const double dx = k.A.x - k.cx, dy = k.A.y - k.cy;
  k.radius = static_cast<float>(std::sqrt(dx * dx + dy * dy + double(k.A.z) * k.A.z));
  k.ok = true;
  return k;
}

float Polarwinkel(float x, float y, const Kreisanpassung& k) { return std::atan2(y - k.cy, x - k.cx); }

// A patch of the six-axis builder: the fitted arc revolved about the vertical.
bool Kreisflaeche(Roboterdaten& r, Flaeche& f, int achse, float von, float bis, float werte[8], float teiler,
                  const Teilung& spalten, float psi0, const D3DXVECTOR3& gelenk1, bool innen, const std::string& tag) {
  float m[3];
  float a = von, b = bis;
  // Goes in with axis angles and comes back with a and b as polar angles about the fitted centre,
  // which m receives.
  const float radius = ErmittleBahnkreisWinkel(r, achse, a, b, werte, m);
  if (!(radius > 0.0f)) {
    f.zeilen = f.spalten = 0;  // collinear: nothing to revolve
    return true;
  }
  // The fit is in the robot's kinematic frame; subtracting joint 1 puts the axis of revolution at
  // x = 0.
  const float cx = m[0] - gelenk1.x, cy = m[1] - gelenk1.y;
  const Teilung zeilen = Teile(a / Rad, b / Rad, teiler);
  if (!LegeFlaecheAn(f, zeilen.n + 1, spalten.n + 1, innen, tag)) return false;
  for (int z = 0; z <= zeilen.n; ++z) {
    const float phi = a + z * zeilen.schritt * Rad;
    const float x = cx + radius * std::cos(phi), y = cy + radius * std::sin(phi);
    for (int s = 0; s <= spalten.n; ++s) {
      const float psi = (psi0 + s * spalten.schritt) * Rad;
      // The arc point's x is its distance from the vertical axis and turns with psi, while its
      // height stays.
      f(z, s) = D3DXVECTOR3(x * std::cos(psi), y, x * std::sin(psi));
    }
  }
  return true;
}

}  // namespace

// Gives write access to the slot itself. Out-of-range indices get a shared dummy that is reset on
// each such call, so a pointer written there is neither kept nor owned.
ID3DXMesh*& Huellkurvenplatz(int station, int roboter) {
  static ID3DXMesh* leer = nullptr;
  if (station < 0 || station >= MaxStationen || roboter < 0 || roboter >= MaxRoboter) {
    leer = nullptr;
    return leer;
  }
  return Plaetze[station][roboter];
}

void GibHuellkurvenFrei(int station) {
  if (station < 0 || station >= MaxStationen) return;
  for (ID3DXMesh*& m : Plaetze[station]) GibFrei(m);
}

void GibHuellkurvenFrei() {
  for (int s = 0; s < MaxStationen; ++s) GibHuellkurvenFrei(s);
}

// Number of steps for a range, never below 1 and regardless of sign: 95 by 10 gives 9, -340 by 10
// gives 34, 4 by 10 gives 1. The upper bound is applied before the conversion, so an infinite
// quotient becomes 100000 steps.
int Schrittzahl(float breite, float teiler) {
  const float q = std::trunc(breite / teiler);
  if (!(std::fabs(q) >= 1.0f)) return 1;  // narrower than one step (or NaN): one step
  return static_cast<int>(std::min(std::fabs(q), 100000.0f));
}

// Replaces the axis angles p and q by polar angles on the tool's circle and returns its radius. A
// return of 0 means no circle; p, q and mittelpunkt are then left as they were.
float ErmittleBahnkreisWinkel(Roboterdaten& r, int achse, float& p, float& q, float werte[8], float mittelpunkt[3]) {
  const Kreisanpassung k = PasseKreis(r, achse, p, q, werte);
  if (!k.ok) return 0.0f;
  // Square of half the chord that the vertical line x = 0 cuts from the circle. Radius 5 and cx 3
  // give 16, so the crossings lie 4 above and below the centre. Zero or less means no real
  // crossing, and both ends keep their own angles.
  const float D = k.radius * k.radius - k.cx * k.cx;
  if (RundeZweiStellen(D) <= 0.0f) {
    p = Polarwinkel(k.A.x, k.A.y, k);
    q = Polarwinkel(k.C.x, k.C.y, k);
  } else {
    const float w = std::sqrt(D);
    const bool aHinten = Vorzeichen(k.A.x) == -1.0f, cHinten = Vorzeichen(k.C.x) == -1.0f;
    if (aHinten && cHinten) p = q;
    const bool absteigend = p > q;
    // An end with negative x has passed the vertical axis and would be swept twice on revolution,
    // so its angle is replaced by that of a crossing.
    const float oben = Polarwinkel(0, k.cy + w, k), unten = Polarwinkel(0, k.cy - w, k);
    p = aHinten ? (absteigend ? unten : oben) : Polarwinkel(k.A.x, k.A.y, k);
    q = cHinten ? (absteigend ? oben : unten) : Polarwinkel(k.C.x, k.C.y, k);
  }
  mittelpunkt[0] = k.cx;
  mittelpunkt[1] = k.cy;
  mittelpunkt[2] = 0.0f;
  return k.radius;
}

// Counterpart of ErmittleBahnkreisWinkel for callers that need axis angles: lo and hi stay joint
// values and are only shifted where an end lies past the vertical axis. Without a circle or a
// crossing they remain unchanged.
void ErmittleBahnkreis(Roboterdaten& r, int achse, float& lo, float& hi, float werte[8]) {
  const Kreisanpassung k = PasseKreis(r, achse, lo, hi, werte);
  if (!k.ok) return;
  const float D = k.radius * k.radius - k.cx * k.cx;
  if (RundeZweiStellen(D) <= 0.0f) return;
  const float w = std::sqrt(D);
  auto einheit = [&](float x, float y) {
    D3DXVECTOR2 v(x - k.cx, y - k.cy);
    const float l = D3DXVec2Length(&v);
    return l > 0 ? v / l : D3DXVECTOR2(0, 0);
  };
  const D3DXVECTOR2 kOben = einheit(0, k.cy + w), kUnten = einheit(0, k.cy - w);
  const D3DXVECTOR2 vA = einheit(k.A.x, k.A.y), vC = einheit(k.C.x, k.C.y);
  // Angle between two directions seen from the circle's centre. Turning the axis by an amount
  // moves the tool along its circle by the same amount, so this angle can be applied directly to a
  // limit.
  auto winkel = [](const D3DXVECTOR2& u, const D3DXVECTOR2& v) { return ArcCosBegrenzt(u.x * v.x + u.y * v.y); };
  const bool aHinten = Vorzeichen(k.A.x) == -1.0f, cHinten = Vorzeichen(k.C.x) == -1.0f;
  // Both ends past the axis: the range shrinks to nothing, neither branch below applies, and Teile
  // later makes one step of width 0.
  if (aHinten && cHinten) lo = hi;
  if (lo > hi) {
    if (aHinten) lo += winkel(kOben, vA);
    if (cHinten) hi -= winkel(kUnten, vC);
  }
  if (hi > lo) {
    if (aHinten) lo += winkel(kUnten, vA);
    if (cHinten) hi -= winkel(vC, kOben);
  }
}

// Builds four upright walls: the outer one, an arc at each limit of axis 1, and the inner one.
// Axes 1 and 2 give the outline in plan, axis 3 the stroke that raises it.
HRESULT CreateWorkspace_00040001(Elementbeziehungen& szene, Roboterdaten& r, int roboter, Huellkurvenaufbau* aufbau) {
  Sockel s;
  const HRESULT hr = Beginne(szene, r, roboter, 4, s);
  if (FAILED(hr)) return hr;
  const D3DXVECTOR3 L0 = s.P[1] - s.P[0], L1 = s.P[2] - s.P[1], L2 = s.P[3] - s.P[2];
  const float t = Werkzeuglaenge(r);
  D3DXVECTOR3 u;
  D3DXVec3Normalize(&u, &L2);
  const float* lo = r.NegBegrenzung;
  const float* hi = r.PosBegrenzung;
  const float h0 = L0.y + L1.y + (L2.y - u.y * t) + lo[2];
  const float hub = hi[2] - lo[2];
  auto hoehen = [&](float spaltenschrittRad) {
    // Ties the row count to the column step. A stroke of 400 and columns of 10 degrees give 400 *
    // 0.1745 / 10 = 6.98, so 6 rows of 66.7.
    const int m = Schrittzahl(hub * spaltenschrittRad, 10.0f);
    return Teilung{m, hub / m};
  };
  const char* name = "CreateWorkspace_00040001";
  Flaeche f[4];
  const float aussen = L0.x + L1.x, r1 = std::fabs(L0.x), r2 = std::fabs(L1.x);

  // Outer wall over axis 1.
  const Teilung psi = Teile(lo[0], hi[0], 10);
  Teilung h = hoehen(psi.schritt * Rad);
  if (!LegeFlaecheAn(f[0], h.n + 1, psi.n + 1, false, Marke(name, 1))) return E_OUTOFMEMORY;
  for (int z = 0; z <= h.n; ++z)
    for (int c = 0; c <= psi.n; ++c) {
      const float w = (lo[0] + c * psi.schritt) * Rad;
      f[0](z, c) = D3DXVECTOR3(aussen * std::cos(w), h0 + z * h.schritt, aussen * std::sin(w));
    }
  // End arcs of axis 2 at both limits of axis 1.
  const float enden[2] = {hi[0], lo[0]};
  // At the upper limit of axis 1 the second arm swings from straight to its upper limit, at the
  // lower one from its lower limit to straight. Both arcs thus join the outer wall.
  const float von[2] = {0.0f, lo[1]}, bis[2] = {hi[1], 0.0f};
  for (int e = 0; e < 2; ++e) {
    const float g = enden[e] * Rad;
    // Position of the second joint in plan with axis 1 held at its limit; the arc turns about it.
    const D3DXVECTOR2 ell(r1 * std::cos(g), r1 * std::sin(g));
    const Teilung phi = Teile(von[e], bis[e], 10);
    h = hoehen(phi.schritt * Rad);
    if (!LegeFlaecheAn(f[1 + e], h.n + 1, phi.n + 1, false, Marke(name, 2 + e))) return E_OUTOFMEMORY;
    for (int z = 0; z <= h.n; ++z)
      for (int c = 0; c <= phi.n; ++c) {
        const float w = (von[e] + c * phi.schritt) * Rad + g;
        f[1 + e](z, c) = D3DXVECTOR3(ell.x + r2 * std::cos(w), h0 + z * h.schritt, ell.y + r2 * std::sin(w));
      }
  }
  // Inner wall at the shortest reach.
  const double rho =
      std::sqrt(double(L0.x) * L0.x + double(L1.x) * L1.x - 2.0 * L0.x * L1.x * std::cos(Pi - hi[1] * Rad));
  // Angle at axis 1 between the first arm and the line to the tool; 300, 400 and 500 give a cosine
  // of 0.6 and 53.1 degrees. The inner wall is widened by it at both ends. A zero arm or distance
  // would divide by zero, so delta is then 0.
  const float delta =
      rho > 0 && L0.x != 0
          ? static_cast<float>(ArcCosBegrenzt(static_cast<float>(
                                   (rho * rho + double(L0.x) * L0.x - double(L1.x) * L1.x) / (2 * rho * L0.x))) /
                               Rad)
          : 0.0f;
  const Teilung innen = Teile(lo[0] - delta, hi[0] + delta, 10);
  h = hoehen(innen.schritt * Rad);
  if (!LegeFlaecheAn(f[3], h.n + 1, innen.n + 1, true, Marke(name, 4))) return E_OUTOFMEMORY;
  for (int z = 0; z <= h.n; ++z)
    for (int c = 0; c <= innen.n; ++c) {
      const float w = (lo[0] - delta + c * innen.schritt) * Rad;
      f[3](z, c) = D3DXVECTOR3(float(rho) * std::cos(w), h0 + z * h.schritt, float(rho) * std::sin(w));
    }
  return Verbinde(f, 4, -Gier(r), s.P[0], r, roboter, Marke(name, 5), aufbau);
}

// Revolves five arcs of the planar arm about the vertical through joint 2, whose position is also
// the final shift. Each arc sweeps one axis while the others are held.
HRESULT CreateWorkspace_00050001(Elementbeziehungen& szene, Roboterdaten& r, int roboter, Huellkurvenaufbau* aufbau) {
  Sockel s;
  const HRESULT hr = Beginne(szene, r, roboter, 5, s);
  if (FAILED(hr)) return hr;
  const D3DXVECTOR3 L1 = s.P[2] - s.P[1], L2 = s.P[3] - s.P[2], L3 = s.P[4] - s.P[3];
  const float t = Werkzeuglaenge(r);
  D3DXVECTOR3 u3;
  D3DXVec3Normalize(&u3, &L3);
  // The tool extends the last link along its own direction and is thus part of a4.
  const float a2 = Laenge(L1), a3 = Laenge(L2), a4 = Laenge(L3 + u3 * t);
  const float* lo = r.NegBegrenzung;
  const float* hi = r.PosBegrenzung;
  struct Zeile {
    int achse;
    float von, bis;
    float fest[3];  // axes 2, 3, 4 in degrees (the swept one ignored)
    float teiler;
    bool innen;
  };
  // The first three rows trace the outer outline: the stretched arm over axis 2, then axes 3 and 4
  // at the lower limits of those before. The last two trace the inner outline with axis 4 held at
  // its lower limit.
  const Zeile plan[5] = {
      {1, lo[1], hi[1], {0, 0, 0}, 10, false},        {2, lo[2], hi[2], {lo[1], 0, 0}, 10, false},
      {3, lo[3], 0.0f, {lo[1], lo[2], 0}, 20, false}, {1, lo[1], hi[1], {0, lo[2], lo[3]}, 10, true},
      {2, lo[2], hi[2], {hi[1], 0, lo[3]}, 10, true},
  };
  const Teilung psi = Teile(lo[0], hi[0], 10);
  const char* name = "CreateWorkspace_00050001";
  Flaeche f[5];
  for (int i = 0; i < 5; ++i) {
    const Zeile& z = plan[i];
    float werte[8] = {};
    for (int a = 0; a < 3; ++a) werte[1 + a] = z.fest[a] * Rad;
    float von = z.von * Rad, bis = z.bis * Rad;
    // The held axes must be in werte first, because the circle is fitted through tool points
    // computed from them.
    ErmittleBahnkreis(r, z.achse, von, bis, werte);
    const Teilung zeilen = Teile(von / Rad, bis / Rad, z.teiler);
    if (!LegeFlaecheAn(f[i], zeilen.n + 1, psi.n + 1, z.innen, Marke(name, i + 1))) return E_OUTOFMEMORY;
    for (int zi = 0; zi <= zeilen.n; ++zi) {
      float th[3] = {werte[1], werte[2], werte[3]};
      // th begins with axis 2, whose index in werte is 1, hence the offset.
      th[z.achse - 1] = von + zi * zeilen.schritt * Rad;
      const D3DXVECTOR2 p = Armpunkt(a2, a3, a4, th[0], th[1], th[2]);
      for (int c = 0; c <= psi.n; ++c) {
        const float w = (lo[0] + c * psi.schritt) * Rad;
        f[i](zi, c) = D3DXVECTOR3(p.x * std::cos(w), p.y, p.x * std::sin(w));
      }
    }
  }
  return Verbinde(f, 5, Gier(r), s.P[1], r, roboter, Marke(name, 6), aufbau);
}

// Takes its arcs from circles fitted to the forward kinematics rather than from link lengths, and
// revolves them with Kreisflaeche.
HRESULT CreateWorkspace_00060001(Elementbeziehungen& szene, Roboterdaten& r, int roboter, Huellkurvenaufbau* aufbau) {
  Sockel s;
  const HRESULT hr = Beginne(szene, r, roboter, 6, s);
  if (FAILED(hr)) return hr;
  const float* lo = r.NegBegrenzung;
  const float* hi = r.PosBegrenzung;
  constexpr float Viertel = static_cast<float>(Pi / 2);
  struct Zeile {
    // Zero-based index into werte, so 4 is the fifth axis.
    int achse;
    float von, bis;
    float fest[5];  // axes 1..5 in radians
    float teiler;
    bool innen;
  };
  // The third patch tips the wrist (axis 5) up to its limit at full reach.
  const Zeile plan[5] = {
      {1, hi[1] * Rad, lo[1] * Rad, {0, 0, 0, 0, 0}, 10, false},
      {2, hi[2] * Rad, 0.0f, {0, hi[1] * Rad, 0, 0, 0}, 10, false},
      {4, 0.0f, hi[4] * Rad, {0, hi[1] * Rad, hi[2] * Rad, 0, 0}, 20, false},
      {1, hi[1] * Rad, lo[1] * Rad, {0, 0, hi[2] * Rad, 0, Viertel}, 20, true},
      {2, hi[2] * Rad, lo[2] * Rad, {0, lo[1] * Rad, 0, 0, Viertel}, 10, true},
  };
  const Teilung psi = Teile(lo[0], hi[0], 10);
  const D3DXVECTOR3 gelenk1(r.Achsursprung[0][0], r.Achsursprung[0][1], r.Achsursprung[0][2]);
  const char* name = "CreateWorkspace_00060001";
  Flaeche f[5];
  int anzahl = 0;
  for (int i = 0; i < 5; ++i) {
    const Zeile& z = plan[i];
    float werte[8] = {};
    for (int a = 0; a < 5; ++a) werte[a] = z.fest[a];
    if (!Kreisflaeche(r, f[anzahl], z.achse, z.von, z.bis, werte, z.teiler, psi, lo[0], gelenk1, z.innen,
                      Marke(name, i + 1)))
      return E_OUTOFMEMORY;
    // A collinear arc leaves its patch without rows; the place is then reused by the next one and
    // the patches stay contiguous for Verbinde. The error tag still counts by plan row.
    if (f[anzahl].zeilen > 0) ++anzahl;
  }
  return Verbinde(f, anzahl, Gier(r), s.P[0], r, roboter, Marke(name, 6), aufbau);
}

HRESULT ErzeugeHuellkurve(Elementbeziehungen& szene, Roboterdaten& r, int roboter, Huellkurvenaufbau* aufbau) {
  switch (r.Kinematiktyp) {
    case Kinematik4Achsen:
      return CreateWorkspace_00040001(szene, r, roboter, aufbau);
    case Kinematik5Achsen:
      return CreateWorkspace_00050001(szene, r, roboter, aufbau);
    case Kinematik6Achsen:
    case Kinematik6AchsenB:
      return CreateWorkspace_00060001(szene, r, roboter, aufbau);
    default:
      // This branch never reaches Beginne, so it checks the indices itself and removes the
      // envelope of an earlier, supported type.
      if (r.Station >= 0 && r.Station < MaxStationen && roboter >= 0 && roboter < MaxRoboter)
        GibFrei(Plaetze[r.Station][roboter]);
      return D3DERR_INVALIDCALL;
  }
}

// Installs a callback that draws the stored meshes of the current station. The base placement is
// already in the vertices and no world matrix is set here, so a moved robot needs a new build.
void InstalliereHuellkurvenzeichnung(CD3DrawSystem& szene) {
  szene.Roboterzeichnung = [](CD3DrawSystem& s) -> HRESULT {
    // Without a device or a valid station there is nothing to draw, which counts as success.
    if (s.Device == nullptr || s.Stationsindex < 0 || s.Stationsindex >= MaxStationen) return D3D_OK;
    const int n = Roboterzahl(s.Stationsindex);
    for (int i = 0; i < n; ++i) {
      // The index goes straight into the table, so the robot count has to stay within MaxRoboter.
      // Robots without an envelope are passed over.
      ID3DXMesh* m = Plaetze[s.Stationsindex][i];
      if (m == nullptr) continue;
      s.SetzeMaterialfarbe(0x3070FFu, false);
      s.Device->SetTexture(0, nullptr);
      const HRESULT hr = s.Device->DrawMeshFaces(*m, 0, m->GetNumFaces());
      if (FAILED(hr)) return hr;
    }
    return D3D_OK;
  };
}
