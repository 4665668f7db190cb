#pragma once
// Geometric primitives of the collision tests and sensor rays: line-plane
// crossings, slab and convex clipping, finite cylinders and cones, sectors
// and barycentric location. Rays are origin + t * direction; every t is a
// ray parameter in units of the direction's length. 20000.0 (Unendlich)
// stands for "no hit" in every result.

#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"

class ID3DXMesh;

inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool IsFinite(const D3DXVECTOR3& v);
// Unit vector of v, (0, 0, 0) for a zero or non-finite vector.
D3DXVECTOR3 Unit(const D3DXVECTOR3& v);

// The world axes of a body record (rows of its world matrix).
struct Axes {
  D3DXVECTOR3 a[3];
};

// Entry and exit parameters of a ray through a solid; both Unendlich on a miss.
struct Span {
  float entry = Unendlich;
  float exit = Unendlich;
  bool Hit() const { return entry != Unendlich || exit != Unendlich; }
};

// Where the line p0 + t l crosses the plane through q with normal n; t and
// the point are Unendlich when |n . l| is below eps.
struct Crossing {
  D3DXVECTOR3 point{Unendlich, Unendlich, Unendlich};
  float t = Unendlich;
};
Crossing LinePlaneIntersection(const D3DXVECTOR3& l, const D3DXVECTOR3& p0, const D3DXVECTOR3& n, const D3DXVECTOR3& q,
                               float eps);

// The box between two opposite corners, bounded by planes normal to the three axes.
Span SlabIntersection(const Axes& axes, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& dir,
                      const D3DXVECTOR3& org);

// Half-spaces n . x >= d; entry starts at 0.
struct Plane {
  D3DXVECTOR3 n;
  float d;
};
Span ConvexClip(const Plane* planes, int count, const D3DXVECTOR3& dir, const D3DXVECTOR3& org);

// Finite cylinder of radius r around the segment p-q. Entry may be negative
// (origin inside); a span that lies wholly behind the origin is a miss.
Span SegmentCylinder(const D3DXVECTOR3& p, const D3DXVECTOR3& q, float r, const D3DXVECTOR3& dir,
                     const D3DXVECTOR3& org);

// Solid cone with apex a, base centre b, base radius r and height h.
Span RayCone(const D3DXVECTOR3& apex, const D3DXVECTOR3& base, float r, float h, const D3DXVECTOR3& dir,
             const D3DXVECTOR3& org, float eps);

// 0 .. 2 pi, from the first axis towards the third.
float AngleAroundAxis(const D3DXVECTOR3& v, const Axes& axes);
// Whether the point lies in the sector from start to end degrees about the
// second axis through the centre.
bool AngleInSector(const D3DXVECTOR3& point, const Axes& axes, const D3DXVECTOR3& centre, float start, float end);

// The nine components truncated toward zero, then the determinant.
float DeterminantTruncated(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);

// u0, u1, u2 of q against the triangle, all Unendlich when q is out of its plane.
struct Barycentric {
  float u0 = Unendlich, u1 = Unendlich, u2 = Unendlich;
};
Barycentric TriangleBarycentric(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                                const D3DXVECTOR3& q, float eps);

// The plane through p0 with normal (p1 - p0) x (p2 - p0), crossed by the ray.
Crossing PlaneCrossing(const D3DXVECTOR3& dir, const D3DXVECTOR3& org, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1,
                       const D3DXVECTOR3& p2, float eps);

float SignedPlaneDistance(const D3DXVECTOR3& point, const D3DXVECTOR3& normal, const D3DXVECTOR3& planePoint);

// The nearest hit of a ray with the triangles of a mesh.
struct MeshHit {
  bool hit = false;
  float dist = Unendlich;
  float u = 0.0f, v = 0.0f;
};
MeshHit NearestMeshHit(ID3DXMesh* mesh, const D3DXVECTOR3& org, const D3DXVECTOR3& dir);
