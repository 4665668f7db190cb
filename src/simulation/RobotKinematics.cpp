/*
 * Computes a robot's tool pose from its axis values, and the axis values for a wanted tool
 * position. The direct routine turns joint origins and axis vectors into Denavit-Hartenberg rows,
 * multiplies them up and, when asked, stores the pose in the robot under its lock. The inverse
 * starts from that stored orientation and the stored offset of the last joint, so a storing direct
 * call for the same robot and tool has to come first. Geometry arrives in scene order with y
 * vertical; the chain matrices have y and z exchanged, z being vertical.
 */
#include "simulation/RobotKinematics.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "model/Globals.h"
#include "model/Utilities.h"
#include "model/VectorRoutines.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 Von(const float f[3]) { return {f[0], f[1], f[2]}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Punkt(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Kreuz(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Laenge(V3 a) { return static_cast<float>(std::sqrt(static_cast<double>(Punkt(a, a)))); }
D3DXVECTOR3 D3(V3 a) { return D3DXVECTOR3(a.x, a.y, a.z); }
float& Komp(V3& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }
// Scene order <-> chain order.
V3 Getauscht(V3 a) { return {a.x, a.z, a.y}; }

// An out-of-range tool number picks the nearest existing tool, so indexing the tool table stays in
// bounds.
int Werkzeugnummer(const Roboterdaten& r) { return std::clamp(r.Werkzeug, 0, AnzahlWerkzeuge - 1); }
int Achszahl(const Roboterdaten& r) { return std::clamp(r.Achsanzahl, 0, MaxAchsen); }

// Tool offset in the chain frame: the tool's X along the flange x axis, its Z
// along the flange y axis and its Y along the approach axis.
template <class M>
V3 Werkzeugversatz(const Roboterdaten& r, const M& m) {
  // Uses only the rotation part of m. The result is in chain order, so callers exchange y and z
  // before adding it to scene coordinates.
  const float* t = r.Tool[Werkzeugnummer(r)];
  const double tx = t[0], ty = t[1], tz = t[2];
  return {static_cast<float>(tx * m[0][0] + tz * m[0][1] + ty * m[0][2]),
          static_cast<float>(tx * m[1][0] + tz * m[1][1] + ty * m[1][2]),
          static_cast<float>(tx * m[2][0] + tz * m[2][1] + ty * m[2][2])};
}

// Every axis of the branch within its limits (0.001 tolerance); NaN fails.
bool InGrenzen(const Roboterdaten& r, const float* werte, int anzahl) {
  for (int k = 0; k < anzahl; ++k) {
    const float v = werte[k];
    // Written as a negated "inside" test because comparisons with NaN are false; asking "outside"
    // instead would let NaN through.
    if (!(v >= r.NegBegrenzung[k] - 0.001f && v <= r.PosBegrenzung[k] + 0.001f)) return false;
  }
  return true;
}

// Current value of axis k as its joint element holds it (degrees), 0 when
// the element cannot be found.
float AktuellerAchswert(const Roboterdaten& r, int k) {
  if (r.Station < 0 || r.Station >= MaxStationen) return 0.0f;
  const Stationsdaten& st = Stationstabelle[r.Station];
  const Elementverweis e = r.Achselement[k];
  const int richtung = std::clamp(r.Achsrichtung[k], 0, 2);
  if (IstKomponente(e)) {
    const int i = KomponentenIndex(e);
    // The station's count and the list's real size can differ; the smaller one bounds the index,
    // and beyond it the value falls back to 0.
    if (i < std::min(st.Komponentenanzahl, st.Komponentenliste.Groesse()))
      return st.Komponentenliste[i].Eigendrehung[richtung];
  } else if (IstKoerper(e)) {
    if (e < std::min(st.Koerperanzahl, st.Koerperliste.Groesse())) return st.Koerperliste[e].Eigendrehung[richtung];
  }
  return 0.0f;
}

// Rounding can push a ratio slightly past 1 when the arm is fully stretched; the clamp then gives
// the end angle instead of NaN.
float AsinBegrenzt(double x) { return static_cast<float>(std::asin(std::clamp(x, -1.0, 1.0))); }
float AcosBegrenzt(double x) { return static_cast<float>(std::acos(std::clamp(x, -1.0, 1.0))); }

using Matrix4 = double[4][4];

void Multipliziere(const Matrix4& a, const Matrix4& b, Matrix4& ergebnis) {
  // Built in a temporary so that the result may be one of the factors, as in Multipliziere(m, ak,
  // m).
  Matrix4 m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[i][k] * b[k][j];
      m[i][j] = s;
    }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ergebnis[i][j] = m[i][j];
}

void Einheit(Matrix4& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

// Rotation about the unit axis k (chain frame) in the layout the inverse uses.
void Achsdrehung(V3 k, double phi, Matrix4& m) {
  const double c = std::cos(phi), s = std::sin(phi), u = 1 - c;
  const double kx = k.x, ky = k.y, kz = k.z;
  Einheit(m);
  m[0][0] = 1 - (ky * ky + kz * kz) * u;
  m[0][1] = kx * ky * u + kz * s;
  m[0][2] = kx * kz * u - ky * s;
  m[1][0] = kx * ky * u - kz * s;
  m[1][1] = 1 - (kx * kx + kz * kz) * u;
  m[1][2] = ky * kz * u + kx * s;
  m[2][0] = kx * kz * u + ky * s;
  m[2][1] = ky * kz * u - kx * s;
  m[2][2] = 1 - (kx * kx + ky * ky) * u;
}

void Grunddrehung(int achse, double phi, Matrix4& m) {
  const double c = std::cos(phi), s = std::sin(phi);
  Einheit(m);
  if (achse == 0) {
    m[1][1] = c, m[1][2] = -s, m[2][1] = s, m[2][2] = c;
  } else if (achse == 1) {
    m[0][0] = c, m[0][2] = s, m[2][0] = -s, m[2][2] = c;
  } else {
    m[0][0] = c, m[0][1] = -s, m[1][0] = s, m[1][1] = c;
  }
}

}  // namespace

// Each line is a direction (u, v) and a point on it (p, q); the directions need not be unit
// vectors. The gap is the part of p - q along the common normal u x v.
float AbstandZweierGeraden(const float uIn[3], const float pIn[3], const float vIn[3], const float qIn[3]) {
  const V3 u = Von(uIn), p = Von(pIn), v = Von(vIn), q = Von(qIn);
  const V3 n = Kreuz(u, v);
  const float ln = Laenge(n);
  float abstand;
  // Parallel lines have no usable normal, and dividing by ln would blow up. The distance of p from
  // the line through q along u is taken instead, or the plain point distance when u is zero.
  if (RundeZweiStellen(ln) == 0.0f) {
    const float lu = Laenge(u);
    abstand = lu == 0.0f ? Laenge(p - q) : Laenge(Kreuz(p - q, u)) / lu;
  } else {
    abstand = std::fabs(Punkt(p - q, n)) / ln;
  }
  return std::fabs(RundeEineStelle(abstand));
}

// Rotary axis values are in radians. The Denavit-Hartenberg rows in Kinematikpuffer are rewritten
// even when speichern is 0; only the Tcp fields depend on it. Without axes the base origin and
// zero angles are returned and nothing is stored.
void DirekteKinematik(Roboterdaten& r, const float achswerte[8], float position[3], float orientierung[3],
                      int speichern) {
  const int n = Achszahl(r);
  const float* werkzeug = r.Tool[Werkzeugnummer(r)];
  if (n == 0) {
    for (int i = 0; i < 3; ++i) {
      position[i] = r.Achsursprung[0][i];
      orientierung[i] = 0.0f;
    }
    return;
  }
  float q[MaxAchsen] = {};
  for (int k = 0; k < n; ++k) q[k] = achswerte[k];
  // This type counts axis 1 the other way round; InverseKinematik negates t1 again on output, and
  // the two must stay in step.
  if (r.Kinematiktyp == Kinematik6AchsenB && n > 0) q[0] = -q[0];

  // Geometry indexed from 1 (U, V up to n + 1; P from 0 to n).
  V3 U[MaxAchsen + 2], V[MaxAchsen + 2], P[MaxAchsen + 1];
  for (int k = 1; k <= n; ++k) {
    U[k] = Von(r.Achsvektoren[k - 1][0]);
    V[k] = Von(r.Achsvektoren[k - 1][1]);
    P[k - 1] = Von(r.Achsursprung[k - 1]);
  }
  // The first frame is fixed to scene x and the vertical whatever the axis data says, so joint 1
  // is treated as vertical.
  U[1] = {1, 0, 0};
  V[1] = {0, 1, 0};
  U[n + 1] = U[n];
  V[n + 1] = V[n];
  // The chain's end point lies the tool length beyond the last joint, which puts that length into
  // the last row's d.
  P[n] = P[n - 1] + V[n] * werkzeug[6];

  // A joint perpendicular to the next moves the next one's reference point
  // to the foot of their common normal; two such pairs in a row shift once.
  bool uebersprungen = false;
  for (int i = 2; i <= n; ++i) {
    if (RundeZweiStellen(Punkt(V[i], V[i + 1])) != 0.0f) continue;
    if (uebersprungen) {
      uebersprungen = false;
      continue;
    }
    // P[i] slides along axis i + 1 to the level of P[i - 1]. With V[i + 1] = (0, 0, 1), P[i - 1] =
    // (0, 500, 0) and P[i] = (300, 500, 40) it becomes (300, 500, 0). Working per component
    // presumes axes parallel to the scene axes.
    for (int c = 0; c < 3; ++c)
      if (RundeZweiStellen(Komp(V[i + 1], c)) != 0.0f) Komp(P[i], c) = Komp(P[i - 1], c);
    uebersprungen = true;
  }

  float* dh = r.Kinematikpuffer;
  Matrix4 m;
  Einheit(m);
  for (int k = 1; k <= n; ++k) {
    const float phi = BerechneWinkel(D3(U[k]), D3(U[k + 1]), D3(V[k]));
    const float hub = RundeZweiStellen(Punkt(V[k], P[k] - P[k - 1]));
    float theta, d;
    if (r.Achskategorie[k - 1] != 0) {
      theta = q[k - 1] - phi;
      d = hub;
    } else {
      theta = -phi;
      // Linear axes arrive scaled like angles, so the factor restores the length: 100 is passed as
      // about 1.745 and becomes 100 again.
      d = hub + static_cast<float>(q[k - 1] * RadZuGrad);
    }
    const float alpha = -BerechneWinkel(D3(V[k]), D3(V[k + 1]), D3(U[k + 1]));
    float vk[3] = {V[k].x, V[k].y, V[k].z}, pk0[3] = {P[k - 1].x, P[k - 1].y, P[k - 1].z};
    float vk1[3] = {V[k + 1].x, V[k + 1].y, V[k + 1].z}, pk[3] = {P[k].x, P[k].y, P[k].z};
    const float a = AbstandZweierGeraden(vk, pk0, vk1, pk);
    dh[DhOffsetD + k - 1] = d;
    dh[DhWinkelTheta + k - 1] = theta;
    dh[DhLaengeA + k - 1] = a;
    dh[DhVerwindungAlpha + k - 1] = alpha;

    const double ct = std::cos(theta), st = std::sin(theta), ca = std::cos(alpha), sa = std::sin(alpha);
    const Matrix4 ak = {{ct, -st * ca, st * sa, a * ct}, {st, ct * ca, -ct * sa, a * st}, {0, sa, ca, d}, {0, 0, 0, 1}};
    Multipliziere(m, ak, m);
  }

  const V3 t{static_cast<float>(m[0][3]), static_cast<float>(m[1][3]), static_cast<float>(m[2][3])};
  const V3 o = Werkzeugversatz(r, m);
  const V3 basis = Von(r.Achsursprung[0]);
  // The chain starts at joint 1's origin, hence the added base; y and z change places on the way
  // back to scene order.
  const float pos[3] = {basis.x + t.x + o.x, basis.y + t.z + o.z, basis.z + t.y + o.y};
  // The rotation is split into turns about x, the vertical and scene z, in that storage order and
  // in radians. psi comes first because the third angle is measured in the direction it gives.
  const float psi = static_cast<float>(std::atan2(m[1][0], m[0][0]));
  const float ori[3] = {static_cast<float>(std::atan2(m[2][1], m[2][2])), psi,
                        static_cast<float>(std::atan2(-m[2][0], m[0][0] * std::cos(psi) + m[1][0] * std::sin(psi)))};
  for (int i = 0; i < 3; ++i) {
    position[i] = pos[i];
    orientierung[i] = ori[i];
  }
  if (!speichern) return;

  auto spalte = [&m](int j) {
    return D3DXVECTOR3(static_cast<float>(m[0][j]), static_cast<float>(m[2][j]), static_cast<float>(m[1][j]));
  };
  D3DXVECTOR3 x = spalte(0), z = spalte(2), y = spalte(1);
  const float e = r.Kinematiktyp == Kinematik6AchsenB ? 180.0f : 0.0f;
  const float f = static_cast<float>(-2.0 * Pi / 360.0);
  const float A = werkzeug[3] * f, B = (werkzeug[4] + e) * f, C = (werkzeug[5] + e) * f;
  // The tool's own angles turn about x, then the turned z, then the turned x, so the order
  // matters. They affect only TcpAchsen; TcpMatrix keeps the orientation without them.
  z = DreheUmAchse(z, x, A);
  y = DreheUmAchse(y, x, A);
  x = DreheUmAchse(x, z, B);
  y = DreheUmAchse(y, z, B);
  z = DreheUmAchse(z, x, C);
  y = DreheUmAchse(y, x, C);

  // Matrix, pose and axes change under one lock, so the inverse, which copies under the same lock,
  // cannot mix two poses.
  std::lock_guard<Sperre> sperre(r.Zugriff);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.TcpMatrix[i][j] = static_cast<float>(m[i][j]);
  for (int i = 0; i < 3; ++i) {
    r.TcpPose[i] = pos[i];
    r.TcpPose[3 + i] = ori[i];
  }
  const D3DXVECTOR3* achsen[3] = {&x, &z, &y};
  for (int i = 0; i < 3; ++i) {
    r.TcpAchsen[i][0] = achsen[i]->x;
    r.TcpAchsen[i][1] = achsen[i]->y;
    r.TcpAchsen[i][2] = achsen[i]->z;
  }
}

// X, Y, Z is the wanted tool point in scene order. On entry werte[3..5] hold orientation
// increments in radians; on success the leading entries are replaced by axis values, angles in
// degrees, so the increments must be set anew before another call. A return of 0 leaves werte
// unchanged.
int InverseKinematik(const Roboterdaten& r, float X, float Y, float Z, float werte[8]) {
  const int n = Achszahl(r);
  const std::int32_t typ = r.Kinematiktyp;
  if (typ != Kinematik4Achsen && typ != Kinematik5Achsen && typ != Kinematik6Achsen && typ != Kinematik6AchsenB)
    return 0;
  const int benoetigt = typ == Kinematik4Achsen ? 4 : (typ == Kinematik5Achsen ? 5 : 6);
  if (n < benoetigt) return 0;

  V3 P[MaxAchsen], L[MaxAchsen];
  for (int k = 0; k < n; ++k) P[k] = Von(r.Achsursprung[k]);
  for (int k = 0; k + 1 < n; ++k) L[k] = P[k + 1] - P[k];

  Matrix4 T;
  V3 werkzeugachsen[3];
  {
    std::lock_guard<Sperre> sperre(r.Zugriff);
    Einheit(T);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) T[i][j] = r.TcpMatrix[i][j];
    for (int i = 0; i < 3; ++i) werkzeugachsen[i] = Von(r.TcpAchsen[i]);
  }
  const V3 o = Werkzeugversatz(r, T);
  const float werkzeuglaenge = r.Tool[Werkzeugnummer(r)][6];

  // Increments about x, then the scene Z, then the vertical: tool frame X, Y, Z
  // (stored as X, Z, Y) in "Tool" mode, the chain axes otherwise.
  const float inkrement[3] = {werte[3], werte[5], werte[4]};
  const int werkzeugindex[3] = {0, 2, 1};
  const int grundachse[3] = {0, 1, 2};
  for (int s = 0; s < 3; ++s) {
    if (inkrement[s] == 0.0f) continue;
    Matrix4 R;
    if (r.Koordinatensystem == 2) {
      V3 k = Getauscht(werkzeugachsen[werkzeugindex[s]]);
      const float l = Laenge(k);
      k = l > 0 ? k * (1.0f / l) : V3{};
      Achsdrehung(k, inkrement[s], R);
    } else {
      Grunddrehung(grundachse[s], inkrement[s], R);
    }
    // Multiplying from the left turns about axes given in the chain's base frame, which is why
    // tool axes are first brought into that frame.
    Multipliziere(R, T, T);
  }
  const V3 nv{float(T[0][0]), float(T[1][0]), float(T[2][0])};
  const V3 vv{float(T[0][1]), float(T[1][1]), float(T[2][1])};
  const V3 av{float(T[0][2]), float(T[1][2]), float(T[2][2])};

  float theta[MaxAchsen] = {};
  float ergebnis[MaxAchsen];
  for (int k = 0; k < MaxAchsen; ++k) ergebnis[k] = werte[k];

  if (typ == Kinematik4Achsen) {
    const V3 w{X - o.x, Z - o.y, Y - o.z};
    const D3DXVECTOR3 v1(r.Achsvektoren[0][1][0], r.Achsvektoren[0][1][1], r.Achsvektoren[0][1][2]);
    const D3DXVECTOR3 h1 = ProjiziereAufEbene(D3(L[0]), v1), h2 = ProjiziereAufEbene(D3(L[1]), v1);
    const double r1 = D3DXVec3Length(&h1), r2 = D3DXVec3Length(&h2);
    if (!(r1 > 0 && r2 > 0)) return 0;
    // Law of cosines in the plane across axis 1; a value above 1 means the target is farther away
    // than r1 + r2.
    const double c2 = (double(w.x) * w.x + double(w.y) * w.y - r1 * r1 - r2 * r2) / (2 * r1 * r2);
    if (!(c2 <= 1.0)) return 0;
    double t2 = ArcCosBegrenzt(static_cast<float>(c2));
    const double phi = std::atan2(w.y, w.x);
    const double k = r2 * std::sin(t2), m = r2 * std::cos(t2) + r1;
    const double beta = m != 0 ? std::atan(k / m) : std::copysign(Pi / 2, k);
    double t1;
    // The flag picks the elbow side. With r1 = r2 = 500 and w = (500, 500), t2 is 90, phi 45 and
    // beta 45 degrees: set gives t1 = 0, t2 = 90; clear gives t1 = 90, t2 = -90.
    if (r.FLG1 & 4) {
      t1 = phi - beta;
    } else {
      t1 = phi + beta;
      t2 = -t2;
    }
    // The flange heading is the sum of the three rotary axes, so axis 4 takes what axes 1 and 2
    // leave over.
    const double t4 = std::atan2(T[1][0], T[0][0]) - t1 - t2;
    ergebnis[0] = static_cast<float>(t1 * RadZuGrad);
    ergebnis[1] = static_cast<float>(t2 * RadZuGrad);
    ergebnis[2] = w.z - (P[3].y + werkzeuglaenge);
    ergebnis[3] = static_cast<float>(t4 * RadZuGrad);
  } else if (typ == Kinematik5Achsen) {
    const float d5 = r.Kinematikpuffer[DhOffsetD + 4];
    theta[0] = static_cast<float>(std::atan2(Z, X));
    // Steps back from the tool point along the approach axis to the wrist, then measures from
    // joint 2, in chain order.
    const V3 w{X - d5 * av.x - o.x - P[1].x, Z - d5 * av.y - o.y - P[1].z, Y - d5 * av.z - o.z - P[1].y};
    const double l2 = Laenge(L[1]), l3 = Laenge(L[2]), D = Laenge(w);
    if (l3 + l2 < D || !(D > 0) || !(l2 > 0 && l3 > 0)) return 0;
    const double g = AcosBegrenzt((l3 * l3 + l2 * l2 - D * D) / (2 * l2 * l3));
    // g is the inner elbow angle, 180 degrees when stretched. For l2 = l3 = 500 and a level w of
    // length 707, g is 90, so axis 3 is -90 and axis 2 is 45 degrees.
    theta[2] = static_cast<float>(g - Pi);
    theta[1] = AsinBegrenzt(std::sin(g) * l3 / D) + AsinBegrenzt(w.z / D);
    const double c1 = std::cos(theta[0]), s1 = std::sin(theta[0]);
    const double c23 = std::cos(double(theta[1]) + theta[2]), s23 = std::sin(double(theta[1]) + theta[2]);
    theta[3] = static_cast<float>(
        std::atan2(c23 * av.z - s23 * (c1 * av.x + s1 * av.y), c23 * (c1 * av.x + s1 * av.y) + s23 * av.z));
    theta[4] = static_cast<float>(std::atan2(c1 * nv.y - s1 * nv.x, c1 * vv.y - s1 * vv.x));
    for (int k = 0; k < 5; ++k) ergebnis[k] = static_cast<float>(theta[k] * RadZuGrad);
  } else {
    const bool b = typ == Kinematik6AchsenB;
    const float d6 = r.Kinematikpuffer[DhOffsetD + 5];
    const V3 w{X - d6 * av.x - o.x, Z - d6 * av.y - o.y, Y - d6 * av.z - o.z};
    // Taken from the wrist point itself, so joint 1 has to stand on the vertical x = z = 0.
    const double t1 = std::atan2(w.y, w.x);
    const double l2 = Laenge(P[2] - P[1]), l3 = Laenge(P[4] - P[2]);
    if (!(l2 > 0 && l3 > 0)) return 0;
    const double l14 = Laenge(P[4] - P[1]);
    const double g0 = AcosBegrenzt((l3 * l3 + l2 * l2 - l14 * l14) / (2 * l2 * l3));
    float schulter[3];
    const float p1[3] = {P[1].x, P[1].z, P[1].y}, hoch[3] = {0, 0, 1};
    // Joint 2 swings with axis 1, so its origin is turned to the found angle before the
    // shoulder-to-wrist distance is taken.
    DreheUmAchse(p1, hoch, static_cast<float>(-t1), schulter);
    const V3 ws = w - Von(schulter);
    const double D = Laenge(ws);
    if (l3 + l2 < D || !(D > 0)) return 0;
    const double g = AcosBegrenzt((l2 * l2 + l3 * l3 - D * D) / (2 * l2 * l3));
    // g0 is the elbow angle in the pose the joint origins describe; its deviation from straight is
    // added. With g = 90, g0 = 180 gives t3 = 90 and g0 = 170 gives 100 degrees.
    const double t3 = (Pi - g) + (Pi - g0);
    const double t2 = -(AsinBegrenzt(std::sin(g) * l3 / D) + AsinBegrenzt(ws.z / D));
    const double c1 = std::cos(t1), s1 = std::sin(t1), c23 = std::cos(t2 + t3), s23 = std::sin(t2 + t3);
    const double N4 = b ? c1 * av.y - s1 * av.x : s1 * av.x - c1 * av.y;
    const double D4 = s23 * (c1 * av.x + s1 * av.y) + c23 * av.z;
    double t4;
    // With D4 near zero the quotient is unusable, so axis 4 stays at the angle its joint element
    // currently has.
    if (RundeEineStelle(static_cast<float>(D4)) == 0.0f)
      t4 = AktuellerAchswert(r, 3) * GradZuRad;
    else
      t4 = std::atan(N4 / D4);
    const double c4 = std::cos(t4), s4 = std::sin(t4);
    double t5, t6, e6, f6;
    if (!b) {
      t5 = std::atan2(-((c4 * c1 * s23 + s4 * s1) * av.x + (c4 * s1 * s23 - s4 * c1) * av.y + c4 * c23 * av.z),
                      c1 * c23 * av.x + s1 * c23 * av.y - s23 * av.z);
      const double E = s4 * c1 * s23 - c4 * s1, F = s4 * s1 * s23 + c4 * c1, G = s4 * c23;
      e6 = E * nv.x + F * nv.y + G * nv.z;
      f6 = E * vv.x + F * vv.y + G * vv.z;
    } else {
      t5 = std::atan2((c4 * c1 * s23 - s4 * s1) * av.x + (c4 * s1 * s23 + s4 * c1) * av.y + c4 * c23 * av.z,
                      -(c1 * c23 * av.x + s1 * c23 * av.y - s23 * av.z));
      const double E = -s4 * c1 * s23 - c4 * s1, F = c4 * c1 - s4 * s1 * s23, G = s4 * c23;
      e6 = E * nv.x + F * nv.y - G * nv.z;
      f6 = E * vv.x + F * vv.y - G * vv.z;
    }
    t6 = std::atan2(e6, f6);
    // Moves the third quadrant up a turn, so t6 runs from -90 to below 270 degrees: -135 becomes
    // 225. The limit check below sees this value.
    if (e6 < 0 && f6 < 0) t6 += 2 * Pi;
    const double t[6] = {b ? -t1 : t1, t2, t3, t4, t5, t6};
    for (int k = 0; k < 6; ++k) ergebnis[k] = static_cast<float>(t[k] * RadZuGrad);
  }

  // Only the axes this type solves are checked and written back; further entries of werte stay as
  // they were.
  if (!InGrenzen(r, ergebnis, benoetigt)) return 0;
  for (int k = 0; k < benoetigt; ++k) werte[k] = ergebnis[k];
  return 1;
}
