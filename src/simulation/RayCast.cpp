// Sensor rays: the nearest body a ray meets and the distance to it, with one
// exact test per shape. Hollow bodies and profiles let a ray pass through
// their bore or channel, sectors count only hits on their material, and a
// ray that starts inside the source body measures from that body's surface.

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Utilities.h"
#include "simulation/Breitphase.h"
#include "simulation/CollisionDetection.h"

namespace {

using V3 = D3DXVECTOR3;

struct Koerpersicht {
  const Koerperdaten& k;
  Axes achsen;
  const V3* e;
  int n;
  explicit Koerpersicht(const Koerperdaten& koerper)
      : k(koerper), achsen(Weltachsen(koerper)), e(koerper.Render.Welteckpunkte.get()), n(Eckenanzahl(koerper)) {}
  const V3& operator[](int i) const { return e[i]; }
  bool Hat(int anzahl) const { return e != nullptr && n >= anzahl; }
};

float EintrittOderAustritt(const Span& s) {
  if (!s.Hit()) return Unendlich;
  return s.entry >= 0.0f ? s.entry : s.exit;
}

V3 Punkt(const V3& org, const V3& dir, float t) { return org + t * dir; }

// ---- boxes, pyramids, prisms, meshes -----------------------------------------------------
float RayQuader(const Koerpersicht& b, const V3& dir, const V3& org) {
  if (!b.Hat(8)) return Unendlich;
  return EintrittOderAustritt(SlabIntersection(b.achsen, b[0], b[7], dir, org));
}

// Face planes through three corners each, normals turned into the body.
float RayKonvex(const Koerpersicht& b, const int (*flaechen)[3], int anzahl, int ecken, const V3& dir, const V3& org) {
  if (!b.Hat(ecken)) return Unendlich;
  V3 mitte(0, 0, 0);
  for (int i = 0; i < ecken; ++i) mitte += b[i];
  mitte /= static_cast<float>(ecken);
  Plane ebenen[6];
  for (int f = 0; f < anzahl; ++f) {
    const V3& p0 = b[flaechen[f][0]];
    V3 n = Cross(b[flaechen[f][1]] - p0, b[flaechen[f][2]] - p0);
    if (Dot(n, mitte - p0) < 0.0f) n = -n;
    ebenen[f] = {n, Dot(n, p0)};
  }
  const Span s = ConvexClip(ebenen, anzahl, dir, org);
  return EintrittOderAustritt(s);
}

constexpr int kPyramide[5][3] = {{0, 1, 2}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
constexpr int kPrismaDrei[5][3] = {{0, 1, 2}, {3, 4, 5}, {0, 1, 4}, {1, 2, 5}, {2, 0, 3}};
constexpr int kPrismaVier[6][3] = {{0, 2, 6}, {1, 3, 7}, {2, 3, 6}, {0, 1, 4}, {0, 1, 2}, {4, 5, 6}};

float RayMesh(const Koerperdaten& k, const V3& dir, const V3& org) {
  const MeshHit h = NearestMeshHit(k.Render.Weltmesh.get(), org, dir);
  return h.hit ? h.dist : Unendlich;
}

// ---- cylinder and cone ------------------------------------------------------------------
bool Voll(float a, float b) { return std::fabs(a - b) == 360.0f; }

// The rectangle (or, for the cone, the triangle) of a cut face at p0 spanned
// by p1 and p2; the parameter of its crossing or Unendlich.
float Schnittflaeche(const V3& dir, const V3& org, const V3& p0, const V3& p1, const V3& p2, bool dreieck, float eps) {
  const Crossing c = PlaneCrossing(dir, org, p0, p1, p2, eps);
  if (c.t == Unendlich || c.t < 0.0f) return Unendlich;
  const Barycentric w = TriangleBarycentric(p0, p1, p2, c.point, eps);
  if (w.u1 == Unendlich) return Unendlich;
  const float u1 = Runde(w.u1, 3), u2 = Runde(w.u2, 3);
  if (u1 < 0.0f || u1 > 1.0f || u2 < 0.0f || u2 > 1.0f) return Unendlich;
  if (dreieck && u1 + u2 > 1.0f) return Unendlich;
  return c.t;
}

float Sektorstrahl(const Koerpersicht& b, const Span& s, const V3& unten, const V3& oben, float start, float ende,
                   bool kegel, const V3& dir, const V3& org, float eps) {
  if (!s.Hit()) return Unendlich;
  const float t = s.entry >= 0.0f ? s.entry : s.exit;
  if (Voll(start, ende)) return t;
  if (AngleInSector(Punkt(org, dir, t), b.achsen, unten, start, ende)) return t;
  const int last = b.n - 1;
  const float t0 = Schnittflaeche(dir, org, unten, b[0], oben, kegel, eps);
  const float t1 = Schnittflaeche(dir, org, unten, b[last - 3], oben, kegel, eps);
  return std::min(t0, t1);
}

float RayZylinder(const Koerpersicht& b, const V3& dir, const V3& org, float eps) {
  if (!b.Hat(4)) return Unendlich;
  const int last = b.n - 1;
  const float* p = b.k.Parameter;
  const Span s = SegmentCylinder(b[last - 1], b[last], p[0], dir, org);
  return Sektorstrahl(b, s, b[last - 1], b[last], p[2], p[3], false, dir, org, eps);
}

float RayKegel(const Koerpersicht& b, const V3& dir, const V3& org, float eps) {
  if (!b.Hat(4)) return Unendlich;
  const int last = b.n - 1;
  const float* p = b.k.Parameter;
  const Span s = RayCone(b[last - 1], b[last], p[0], p[1], dir, org, eps);
  // The cut faces of a cone are triangles at the base centre up to the apex.
  return Sektorstrahl(b, s, b[last], b[last - 1], p[2], p[3], true, dir, org, eps);
}

// ---- box with square bore -------------------------------------------------------------------
bool Zwischen(float x, float a, float b) { return std::min(a, b) < x && x < std::max(a, b); }

bool InOeffnung(const Koerpersicht& b, const V3& x, int p0, int p1, int p2, int c0, int c1, float eps) {
  const Barycentric w = TriangleBarycentric(b[p0], b[p1], b[p2], x, eps);
  const Barycentric a = TriangleBarycentric(b[p0], b[p1], b[p2], b[c0], eps);
  const Barycentric c = TriangleBarycentric(b[p0], b[p1], b[p2], b[c1], eps);
  if (w.u1 == Unendlich || a.u1 == Unendlich || c.u1 == Unendlich) return false;
  return Zwischen(w.u1, a.u1, c.u1) && Zwischen(w.u2, a.u2, c.u2);
}

float RayQuaQua(const Koerpersicht& b, bool quelle, const V3& dir, const V3& org, float eps) {
  if (!b.Hat(16)) return Unendlich;
  const Span s = SlabIntersection(b.achsen, b[3], b[5], dir, org);
  if (!s.Hit()) return Unendlich;
  if (quelle) return s.exit;
  const V3 ein = Punkt(org, dir, s.entry), aus = Punkt(org, dir, s.exit);
  auto unten = [&](const V3& x) { return InOeffnung(b, x, 3, 0, 2, 11, 9, eps); };
  auto oben = [&](const V3& x) { return InOeffnung(b, x, 7, 4, 6, 15, 13, eps); };
  if ((unten(ein) && oben(aus)) || (oben(ein) && unten(aus))) return Unendlich;
  return EintrittOderAustritt(s);
}

// ---- profiles -----------------------------------------------------------------------------
struct Rechteck {
  V3 ecke, a, b;
};

bool InRechteck(const Rechteck& r, const V3& x, float eps) {
  const Barycentric w = TriangleBarycentric(r.ecke, r.a, r.b, x, eps);
  if (w.u1 == Unendlich) return false;
  return w.u1 > 0.0f && w.u1 < 1.0f && w.u2 > 0.0f && w.u2 < 1.0f;
}

// Open rectangles of up to two channels of a profile.
struct Kanaele {
  Rechteck r[2][4];
  int anzahl[2] = {0, 0};
  int kanaele = 0;
};

Kanaele Profilkanaele(const Koerpersicht& b, std::uint32_t variante) {
  Kanaele k;
  auto R = [&b](int c, int a, int d) { return Rechteck{b[c], b[a], b[d]}; };
  switch (variante) {
    case 0: {  // angle profile: one notch above the horizontal leg
      const V3 obenAussen = b[11] + (b[7] - b[6]);
      k.r[0][0] = R(6, 7, 11);
      k.r[0][1] = R(9, 8, 12);
      k.r[0][2] = {b[11], obenAussen, b[12]};
      k.r[0][3] = {b[7], obenAussen, b[8]};
      k.anzahl[0] = 4;
      k.kanaele = 1;
      break;
    }
    case 1:  // U profile: one channel
      k.r[0][0] = R(8, 9, 13);
      k.r[0][1] = R(13, 14, 18);
      k.r[0][2] = R(11, 10, 18);
      k.anzahl[0] = 3;
      k.kanaele = 1;
      break;
    case 2: {  // T profile: the notches under the flange on both sides of the web
      const V3 rechtsVorne = b[1] + (b[7] - b[6]), rechtsHinten = b[2] + (b[8] - b[9]);
      k.r[0][0] = {b[1], rechtsVorne, b[6]};
      k.r[0][1] = {b[2], rechtsHinten, b[9]};
      k.r[0][2] = {b[1], rechtsVorne, b[2]};
      k.r[0][3] = {rechtsVorne, b[7], rechtsHinten};
      const V3 linksVorne = b[0] + (b[4] - b[5]), linksHinten = b[3] + (b[11] - b[10]);
      k.r[1][0] = {b[0], linksVorne, b[5]};
      k.r[1][1] = {b[3], linksHinten, b[10]};
      k.r[1][2] = {b[0], linksVorne, b[3]};
      k.r[1][3] = {linksVorne, b[4], linksHinten};
      k.anzahl[0] = k.anzahl[1] = 4;
      k.kanaele = 2;
      break;
    }
    default:  // H profile: two channels
      k.r[0][0] = R(12, 13, 17);
      k.r[0][1] = R(17, 18, 22);
      k.r[0][2] = R(15, 14, 22);
      k.r[1][0] = R(1, 2, 8);
      k.r[1][1] = R(1, 2, 6);
      k.r[1][2] = R(6, 5, 11);
      k.anzahl[0] = k.anzahl[1] = 3;
      k.kanaele = 2;
      break;
  }
  return k;
}

float RayProfil(const Koerpersicht& b, bool quelle, const V3& dir, const V3& org, float eps) {
  const std::uint32_t v = Variante(b.k);
  static constexpr int kNoetig[4] = {14, 20, 16, 24};
  if (v > 3 || !b.Hat(kNoetig[v])) return Unendlich;
  V3 p0, p1;
  switch (v) {
    case 0:
      p0 = b[5];
      p1 = b[10] + b[2] - b[0];
      break;
    case 1:
      p0 = b[7];
      p1 = b[15];
      break;
    case 2:
      p0 = b[3];
      p1 = b[13];
      break;
    default:
      p0 = b[7];
      p1 = b[19];
      break;
  }
  const Span s = SlabIntersection(b.achsen, p0, p1, dir, org);
  if (!s.Hit()) return Unendlich;
  if (quelle) return s.exit;
  const V3 ein = Punkt(org, dir, s.entry), aus = Punkt(org, dir, s.exit);
  const Kanaele k = Profilkanaele(b, v);
  for (int c = 0; c < k.kanaele; ++c) {
    bool e = false, a = false;
    for (int i = 0; i < k.anzahl[c]; ++i) {
      e = e || InRechteck(k.r[c][i], ein, eps);
      a = a || InRechteck(k.r[c][i], aus, eps);
    }
    if (e && a) return Unendlich;
  }
  return EintrittOderAustritt(s);
}

// ---- ring bodies: tube, box with round bore, cylinder with square bore ---------------------
float RayRing(const Koerpersicht& b, bool quelle, const V3& dir, const V3& org, float eps) {
  if (!b.Hat(8)) return Unendlich;
  const int last = b.n - 1;
  const float* p = b.k.Parameter;
  const std::uint32_t v = Variante(b.k);
  Span huelle, bohrung;
  float start, ende;
  switch (v) {
    case 0:
      huelle = SegmentCylinder(b[last - 3], b[last - 2], p[0], dir, org);
      bohrung = SegmentCylinder(b[last - 1], b[last], p[1], dir, org);
      start = p[3];
      ende = p[4];
      break;
    case 2:
      huelle = SlabIntersection(b.achsen, b[last - 1], b[last], dir, org);
      bohrung = SegmentCylinder(b[last - 3], b[last - 2], p[2], dir, org);
      start = p[4];
      ende = p[5];
      break;
    default:
      huelle = SegmentCylinder(b[last - 3], b[last - 2], p[0], dir, org);
      bohrung = SlabIntersection(b.achsen, b[last - 1], b[last], dir, org);
      start = p[4];
      ende = p[5];
      break;
  }
  if (!huelle.Hit()) return Unendlich;
  // A bore point lies on an end face when it is that close to one of the end planes.
  const float toleranz = std::max(eps, 0.01f);
  const V3& ebeneUnten = b[last - 3];
  const V3& ebeneOben = b[last - 2];
  const V3& achse = b.achsen.a[1];
  auto aufStirn = [&](float t) {
    if (t == Unendlich) return false;
    const V3 x = Punkt(org, dir, t);
    return std::fabs(SignedPlaneDistance(x, achse, ebeneUnten)) < toleranz ||
           std::fabs(SignedPlaneDistance(x, achse, ebeneOben)) < toleranz;
  };
  const bool eintrittStirn = bohrung.Hit() && aufStirn(bohrung.entry);
  const bool austrittStirn = bohrung.Hit() && aufStirn(bohrung.exit);
  if (eintrittStirn && austrittStirn) return Unendlich;
  // A ray that starts inside the bore sees the bore wall.
  const bool inBohrung = bohrung.Hit() && bohrung.entry < 0.0f && bohrung.exit >= 0.0f;

  const V3& mitte = b[last - 3];
  if (Voll(start, ende)) {
    if (quelle) return huelle.exit;
    if (eintrittStirn || inBohrung) return bohrung.exit;
    return huelle.entry;
  }
  auto imSektor = [&](float t) {
    return t != Unendlich && AngleInSector(Punkt(org, dir, t), b.achsen, mitte, start, ende);
  };
  if (quelle) return imSektor(huelle.exit) ? huelle.exit : bohrung.entry;
  float best = Unendlich;
  auto kandidat = [&best](float t) {
    if (t != Unendlich && t >= 0.0f && t < best) best = t;
  };
  if (imSektor(huelle.entry)) kandidat(huelle.entry);
  if (imSektor(huelle.exit)) kandidat(huelle.exit);
  if (bohrung.Hit()) {
    if (!eintrittStirn && imSektor(bohrung.entry)) kandidat(bohrung.entry);
    if (!austrittStirn && imSektor(bohrung.exit)) kandidat(bohrung.exit);
  }
  const int n = (b.n - 4) / 2;  // first bore ring point; the outer ring has n / 2 pairs
  const int l = n / 2 - 1;
  if (n >= 2) {
    kandidat(Schnittflaeche(dir, org, b[0], b[1], b[n], false, eps));
    kandidat(Schnittflaeche(dir, org, b[2 * l], b[2 * l + 1], b[n + 2 * l], false, eps));
  }
  return best;
}

}  // namespace

float CCollisionDetection::RayTest(int body, bool isSource, const D3DXVECTOR3& dir, const D3DXVECTOR3& org) {
  const Koerperdaten* k = KollisionsKoerper(Station, body);
  if (k == nullptr) return Unendlich;
  const Koerpersicht b(*k);
  const std::uint32_t f = Familie(*k), v = Variante(*k);
  const float eps = GeneralEpsilon;
  switch (f) {
    case 0:
      switch (v) {
        case 0:
          return RayQuader(b, dir, org);
        case 1:
          return RayZylinder(b, dir, org, eps);
        case 2:
          return RayKonvex(b, kPyramide, 5, 5, dir, org);
        case 3:
          return RayKonvex(b, kPrismaDrei, 5, 6, dir, org);
        case 4:
          return RayKonvex(b, kPrismaVier, 6, 8, dir, org);
        case 5:
          return RayKegel(b, dir, org, eps);
        case 6:
        case 7:
          return RayMesh(*k, dir, org);
        default:
          return Unendlich;
      }
    case 1:
      return v <= 8 ? RayQuader(b, dir, org) : Unendlich;
    case 2:
      if (v == 1) return RayQuaQua(b, isSource, dir, org, eps);
      return v <= 3 ? RayRing(b, isSource, dir, org, eps) : Unendlich;
    case 3:
      return v <= 3 ? RayProfil(b, isSource, dir, org, eps) : Unendlich;
    case 4:
      return v <= 1 ? RayMesh(*k, dir, org) : Unendlich;
    case 5:
      return RayMesh(*k, dir, org);
    default:
      return Unendlich;
  }
}

int CCollisionDetection::RayCastBodies(int s, int filter, const float dirIn[3], const float orgIn[3], float& out,
                                       int kind) {
  out = Unendlich;
  const V3 dir(dirIn[0], dirIn[1], dirIn[2]), org(orgIn[0], orgIn[1], orgIn[2]);
  // A ray without length or with a non-finite part finds nothing.
  if (!IsFinite(dir) || !IsFinite(org) || dir == V3(0, 0, 0)) return -1;
  float best = Unendlich, selbst = 0.0f;
  int hit = -1;
  const bool nurMagnetfeld = (kind & 0xFFFF) == StrahlMagnetfeld;
  const Boxstrahl box(org, dir);
  int n = 0;
  const Koerperdaten* feld = Koerperfeld(Station, n);
  auto pruefe = [&](int i) {
    const Koerperdaten* k = feld + i;
    if (i != s) {
      // Cheap exclusions first: they cannot make this body the nearest.
      // Every shape hit lies in the grown box, so a box entered beyond the
      // nearest hit so far holds no nearer one.
      float eintritt = 0.0f;
      if (!box.Trifft(*k, eintritt) || eintritt > best) return;
      if (nurMagnetfeld && k->Magnetfeld == 0) return;
      if (filter && !MayCollide(s, i)) return;
    }
    if ((k->Flags & FlagKollidiertNie) != 0) return;
    const float d = RayTest(i, i == s, dir, org);
    if (d == Unendlich || !(d >= 0.0f)) return;
    if (i == s) {
      selbst = d;
    } else if (d < best || (d == best && i < hit)) {
      // Of equally near bodies the first in the list.
      best = d;
      hit = i;
    }
  };
  if (NutzeBreitphase && box.Endlich()) {
    Breitphase& b = BreitphaseVon(Station);
    b.Aktualisiere(Station);
    // Nearer boxes first: once a hit is found the farther ones are passed over.
    b.StrahlNaechste(
        box,
        [&](int i) {
          if (i != s) pruefe(i);
        },
        [&best] { return best; });
    // The source body counts wherever the ray starts.
    if (s >= 0 && s < n) pruefe(s);
  } else {
    for (int i = 0; i < n; ++i) pruefe(i);
  }
  if (best == Unendlich) return -1;
  out = Runde(best - selbst, 0);
  return hit;
}
