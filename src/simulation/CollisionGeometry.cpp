/*
 * Holds the stateless geometry under the collision tests: where a ray enters and leaves a box, a
 * convex solid, a cylinder or a cone, and how points lie to planes, triangles and angular sectors.
 * Ray positions of the shape tests are counted in lengths of dir, so they are world distances only
 * for a unit direction. Except in ConvexClip, which starts at 0, an entry can be negative when the
 * origin lies inside the shape. Failed tests hand back the default-constructed result, which
 * callers must check for before using its values.
 */
#include "simulation/CollisionGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/Utilities.h"
#include "platform/d3d/D3DXMesh.h"

namespace {

constexpr float kZweiPi = 6.2831855f;

Span Miss() { return {}; }

// Runde(x, 3) without the power: the slab test runs for every body a ray passes.
float RundeDrei(float x) {
  if (x == 0.0f) return 0.0f;
  // Adding half a step away from zero lets the cast below round by cutting off: 0.0006 gives 1.1
  // and so 0.001, while 0.0004 gives 0.9 and so 0.
  const float v = (x > 0.0f ? 0.5f : -0.5f) + 1000.0f * x;
  // Values outside the 32-bit range must not reach the cast, whose result would be undefined; NaN
  // fails the comparison as well and is returned as it is.
  if (!(std::fabs(v) < 2147483648.0f)) return x;
  return static_cast<float>(static_cast<std::int32_t>(v)) / 1000.0f;
}

}  // namespace

bool IsFinite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A zero, overflowing or NaN length gives the zero vector instead of a division that spreads NaN;
// RayCone relies on this to reject coinciding end points.
D3DXVECTOR3 Unit(const D3DXVECTOR3& v) {
  const float l = std::sqrt(Dot(v, v));
  if (!(l > 0.0f) || !std::isfinite(l)) return {0.0f, 0.0f, 0.0f};
  return v / l;
}

Crossing LinePlaneIntersection(const D3DXVECTOR3& l, const D3DXVECTOR3& p0, const D3DXVECTOR3& n, const D3DXVECTOR3& q,
                               float eps) {
  Crossing c;
  const float den = Dot(n, l);
  // The separate test for zero is needed when eps is 0, and the negated comparison also catches
  // NaN. Neither l nor n has to be normalised, but eps is measured against their product and so
  // scales with both lengths.
  if (!(std::fabs(den) >= eps) || den == 0.0f) return c;
  c.t = (Dot(n, q) - Dot(n, p0)) / den;
  c.point = p0 + c.t * l;
  return c;
}

// Cuts the ray with the three pairs of parallel faces and keeps the overlap. p0 and p1 are
// opposite corners in either order. From (-5,0.5,0.5) along +x, the unit box at the origin gives
// entry 5 and exit 6.
Span SlabIntersection(const Axes& axes, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& dir,
                      const D3DXVECTOR3& org) {
  float entry = -Unendlich, exit = Unendlich;
  for (const D3DXVECTOR3& a : axes.a) {
    // Rounding makes a nearly parallel ray exactly parallel: a value of 0.0004 becomes 0 and takes
    // the branch below instead of producing huge distances.
    const float den = RundeDrei(Dot(a, dir));
    const float ao = Dot(a, org), a0 = Dot(a, p0), a1 = Dot(a, p1);
    if (den == 0.0f) {
      const float s0 = ao - a0, s1 = ao - a1;
      // Parallel to these faces, the ray misses only if the origin is beyond both; lying on a face
      // still counts as within.
      if ((s0 < 0.0f && s1 < 0.0f) || (s0 > 0.0f && s1 > 0.0f)) return Miss();
      continue;
    }
    const float t0 = (a0 - ao) / den, t1 = (a1 - ao) / den;
    if (t0 < 0.0f && t1 < 0.0f) return Miss();
    entry = std::max(entry, std::min(t0, t1));
    exit = std::min(exit, std::max(t0, t1));
    if (entry > exit || !std::isfinite(entry) || !std::isfinite(exit)) return Miss();
  }
  return {entry, exit};
}

// A point is inside when n·x >= d for every plane, so the normals point inwards. Planes x >= 2 and
// -x >= -5 met from the origin along +x give entry 2 and exit 5. A solid wholly behind the origin
// ends with exit below the starting entry of 0 and is a miss.
Span ConvexClip(const Plane* planes, int count, const D3DXVECTOR3& dir, const D3DXVECTOR3& org) {
  float entry = 0.0f, exit = Unendlich;
  for (int i = 0; i < count; ++i) {
    const float den = Dot(planes[i].n, dir);
    const float num = planes[i].d - Dot(planes[i].n, org);
    if (den == 0.0f) {
      if (num > 0.0f) return Miss();
      continue;
    }
    const float t = num / den;
    // Running with the normal means coming in through this plane, running against it means going
    // out: the latest entry and the earliest exit bound the span.
    if (den > 0.0f) {
      if (t > entry) entry = t;
    } else if (t < exit) {
      exit = t;
    }
    if (entry > exit || !std::isfinite(t)) return Miss();
  }
  return {entry, exit};
}

Span SegmentCylinder(const D3DXVECTOR3& p, const D3DXVECTOR3& q, float r, const D3DXVECTOR3& dir,
                     const D3DXVECTOR3& org) {
  const float dirLaenge = std::sqrt(Dot(dir, dir));
  const D3DXVECTOR3 d = q - p;
  const float dd = Dot(d, d);
  if (!(dirLaenge > 0.0f) || !(dd > 0.0f) || !(r > 0.0f)) return Miss();
  const D3DXVECTOR3 om = org - p;
  // The ray as a segment long enough to leave the cylinder: s in [0, 1].
  const float laenge = std::sqrt(dd) + std::sqrt(Dot(om, om)) + 2.0f * r;
  const D3DXVECTOR3 n = dir * (laenge / dirLaenge);
  const float md = Dot(om, d), nd = Dot(n, d), nn = Dot(n, n), mn = Dot(om, n), mm = Dot(om, om);
  float lo = -Unendlich * 1e6f, hi = Unendlich * 1e6f;
  // Between the end planes: 0 <= md + s nd <= dd.
  if (nd == 0.0f) {
    if (md < 0.0f || md > dd) return Miss();
  } else {
    float s0 = -md / nd, s1 = (dd - md) / nd;
    // The order of the end planes flips when the ray runs against the axis.
    if (s0 > s1) std::swap(s0, s1);
    lo = std::max(lo, s0);
    hi = std::min(hi, s1);
  }
  // Inside the mantle: a s^2 + 2 b s + c <= 0 (all scaled by dd).
  const float a = dd * nn - nd * nd;
  const float b = dd * mn - nd * md;
  const float c = dd * (mm - r * r) - md * md;
  if (std::fabs(a) < 512.0f) {
    if (c > 0.0f) return Miss();  // parallel to the axis and outside
  } else {
    // For a grazing ray two large products nearly cancel; double keeps the digits that decide the
    // sign.
    const double disc = static_cast<double>(b) * b - static_cast<double>(a) * c;
    if (disc < 0.0) return Miss();
    const double w = std::sqrt(disc);
    const float s0 = static_cast<float>((-b - w) / a), s1 = static_cast<float>((-b + w) / a);
    lo = std::max(lo, std::min(s0, s1));
    hi = std::min(hi, std::max(s0, s1));
  }
  if (lo > hi || hi < 0.0f || lo > 1.0f) return Miss();
  const float skala = laenge / dirLaenge;
  // Turns the segment parameter back into lengths of dir. Radius 2 about the z axis from 0 to 10,
  // met from (-20,0,5) along +x, gives 18 and 22.
  return {lo * skala, std::min(hi, 1.0f) * skala};
}

Span RayCone(const D3DXVECTOR3& apex, const D3DXVECTOR3& base, float r, float h, const D3DXVECTOR3& dir,
             const D3DXVECTOR3& org, float eps) {
  const D3DXVECTOR3 k = Unit(base - apex);
  if (k == D3DXVECTOR3(0, 0, 0) || !(h > 0.0f) || !(r > 0.0f)) return Miss();
  // Squared cosine of the half opening angle: r = 3 and h = 4 give 16 / 25 = 0.64. Squaring the
  // cone equation also admits the mirrored cone, hence the height check on the roots.
  const float cos2 = h * h / (r * r + h * h);
  const D3DXVECTOR3 D = org - apex;
  const float kd = Dot(k, dir), kD = Dot(k, D);
  const float a = kd * kd - cos2 * Dot(dir, dir);
  const float b = 2.0f * (kd * kD - cos2 * Dot(dir, D));
  const float c = kD * kD - cos2 * Dot(D, D);
  if (!(std::fabs(a) >= eps)) return Miss();
  const double disc = static_cast<double>(b) * b - 4.0 * static_cast<double>(a) * c;
  if (disc < 0.0) return Miss();
  const double w = std::sqrt(disc);
  float t[2] = {static_cast<float>((-b - w) / (2.0 * a)), static_cast<float>((-b + w) / (2.0 * a))};
  // A root on the mirrored cone above the apex or on the mantle beyond the
  // base gives way to the crossing of the base.
  const Crossing boden = LinePlaneIntersection(dir, org, k, base, eps);
  const D3DXVECTOR3 bodenAbstand = boden.point - base;
  const bool bodenTreffer = boden.t != Unendlich && Dot(bodenAbstand, bodenAbstand) <= r * r;
  for (float& ti : t) {
    const float hoehe = Dot(k, org + ti * dir - apex);
    // With that cone standing on z = 0, a ray from (1.5,0,-10) along +z has roots 12 and 16. The
    // second lies above the apex and is replaced by the base crossing at 10, giving the span 10 to
    // 12.
    if (hoehe < 0.0f || hoehe > h) ti = bodenTreffer ? boden.t : Unendlich;
  }
  if (t[0] == Unendlich && t[1] == Unendlich) return Miss();
  if (t[0] == Unendlich) t[0] = t[1];
  if (t[1] == Unendlich) t[1] = t[0];
  Span s{std::min(t[0], t[1]), std::max(t[0], t[1])};
  if (s.exit < 0.0f) return Miss();
  return s;
}

float AngleAroundAxis(const D3DXVECTOR3& v, const Axes& axes) {
  const D3DXVECTOR3 e = Unit(v);
  // Rounding can push the cosine just past 1, where acos would return NaN.
  const float c = std::clamp(Dot(e, axes.a[0]), -1.0f, 1.0f);
  const float w = std::acos(c);
  // acos covers only half a turn; the side of a[2] picks the other half. A vector exactly along
  // a[0] therefore yields 2 pi, not 0.
  return Dot(v, axes.a[2]) > 0.0f ? w : kZweiPi - w;
}

bool AngleInSector(const D3DXVECTOR3& point, const Axes& axes, const D3DXVECTOR3& centre, float start, float end) {
  const D3DXVECTOR3& y = axes.a[1];
  // Removing the part along y leaves the point's direction in the plane the angles are measured
  // in.
  const D3DXVECTOR3 projiziert = point - Dot(point - centre, y) * y;
  const float theta = AngleAroundAxis(projiziert - centre, axes);
  float a = start * 3.1415927f / 180.0f, b = end * 3.1415927f / 180.0f;
  if (a < 0.0f) a += kZweiPi;
  if (b < 0.0f) b += kZweiPi;
  if (b > a) return a < theta && theta < b;
  // The sector passes through zero: from -90 to 90 degrees becomes 270 to 90, so 300 and 30 are
  // inside and 180 is not.
  return (a < theta && theta <= kZweiPi) || (0.0f <= theta && theta < b);
}

// Cutting the parts to whole numbers makes the coplanarity test tolerant: an offset of 0.8 along
// an axis counts as 0.
float DeterminantTruncated(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
  const D3DXVECTOR3 x(std::trunc(a.x), std::trunc(a.y), std::trunc(a.z));
  const D3DXVECTOR3 y(std::trunc(b.x), std::trunc(b.y), std::trunc(b.z));
  const D3DXVECTOR3 z(std::trunc(c.x), std::trunc(c.y), std::trunc(c.z));
  return Dot(x, Cross(y, z));
}

// Solves q - p0 = u1 e1 + u2 e2. Edges (10,0,0) and (0,10,0) with an offset of (2,3,0) give u1 =
// 0.2, u2 = 0.3, u0 = 0.5. Weights outside 0 to 1 are returned too, so the caller decides whether
// q is inside.
Barycentric TriangleBarycentric(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                                const D3DXVECTOR3& q, float eps) {
  Barycentric r;
  const D3DXVECTOR3 e1 = p1 - p0, e2 = p2 - p0, w = q - p0;
  if (std::fabs(DeterminantTruncated(e1, e2, w)) > eps) return r;
  const float e11 = Dot(e1, e1), e22 = Dot(e2, e2), e12 = Dot(e1, e2);
  const float D = e11 * e22 - e12 * e12;
  // D is the squared length of e1 x e2 and vanishes for a triangle without area.
  if (D == 0.0f) return r;
  const float w1 = Dot(w, e1), w2 = Dot(w, e2);
  r.u1 = (w1 * e22 - w2 * e12) / D;
  r.u2 = (w2 * e11 - w1 * e12) / D;
  r.u0 = 1.0f - r.u1 - r.u2;
  return r;
}

Crossing PlaneCrossing(const D3DXVECTOR3& dir, const D3DXVECTOR3& org, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1,
                       const D3DXVECTOR3& p2, float eps) {
  // The crossing may lie outside the triangle. The normal is not normalised, so eps acts relative
  // to the triangle's size.
  return LinePlaneIntersection(dir, org, Cross(p1 - p0, p2 - p0), p0, eps);
}

// Positive on the side the normal points to; a zero normal gives 0.
float SignedPlaneDistance(const D3DXVECTOR3& point, const D3DXVECTOR3& normal, const D3DXVECTOR3& planePoint) {
  const D3DXVECTOR3 n = Unit(normal);
  return Dot(n, point) - Dot(n, planePoint);
}

MeshHit NearestMeshHit(ID3DXMesh* mesh, const D3DXVECTOR3& org, const D3DXVECTOR3& dir) {
  MeshHit h;
  if (mesh == nullptr) return h;
  BOOL hit = FALSE;
  DWORD face = 0;
  float u = 0.0f, v = 0.0f, dist = Unendlich;
  // A failed call is treated like a ray that hits nothing.
  if (FAILED(D3DXIntersect(mesh, &org, &dir, &hit, &face, &u, &v, &dist, nullptr, nullptr)) || !hit) return h;
  h.hit = true;
  h.dist = dist;
  h.u = u;
  h.v = v;
  return h;
}
