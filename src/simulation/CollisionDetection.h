#pragma once
// The collision detection of one scene object: how far a body may move along
// a step or turn about an axis before it meets another body of its station
// (CheckMotion), and which body a sensor ray meets first (RayCastBodies).
// Works only on bodies and their world data (world mesh, world corner list,
// world axes, world box) as the scene engine keeps them current.

#include <cstdint>
#include <vector>

#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"
#include "simulation/CollisionGeometry.h"

struct Kollisionseinstellungen;
struct Sweptbox;

// A ray kind whose low 16 bits are this counts only bodies whose magnetic field is on.
inline constexpr int StrahlMagnetfeld = 128;
inline constexpr int StrahlAlle = 0xFFFF;

class CCollisionDetection {
 public:
  CCollisionDetection();
  void SetzeParameter(const Kollisionseinstellungen& p);

  // Free distance (world units) or free angle (degrees) of the last motion
  // test; Unendlich when nothing is in the way.
  float FreeValue = Unendlich;
  int Station = 0;
  // 1: a body's axis rotation centre is an offset along its own world axes;
  // 0: an offset in world axes.
  int PivotInBodyAxes = 1;
  // While set, free bodies take no part in the motion tests.
  int IgnoreFreeBodies = 0;
  // Off: every test walks all bodies (the answers are the same).
  bool NutzeBreitphase = true;
  float BaryEpsilon = 0.0f;
  float GeneralEpsilon = 0.0f;
  float ConvexEpsilon = 0.0f;

  // Nearest blocking body or -1; the free value is left in FreeValue. A step
  // and an axis that are both non-zero give -1.
  int CheckMotion(Elementverweis element, int filter, const float step[3], const float axis[3]);
  int CheckLinearMotion(int mover, int filter, const float step[3]);
  float MeshLinearDistance(int mover, int other, const float step[3]);
  float GjkLinearDistance(int mover, int other, const float step[3]);
  int CheckCircularMotion(int mover, int filter, const float axis[3]);
  float MeshCircularDistance(int mover, int other, const float axis[3]);
  // Nearest body hit by the ray other than the source, -1 for none; out
  // receives the distance rounded to whole units from the source's surface.
  int RayCastBodies(int source, int filter, const float dir[3], const float org[3], float& out, int kind);
  // The ray test of one body by its shape: distance along the ray or Unendlich.
  float RayTest(int body, bool isSource, const D3DXVECTOR3& dir, const D3DXVECTOR3& org);

  Elementverweis TopComponent(Elementverweis element) const;
  bool MayCollide(int a, int b) const;
  D3DXVECTOR3 BodyCentre(int body) const;
  bool IsConvexShape(int body) const;

  // Convex distance internals (exposed for the tests).
  D3DXVECTOR3 SupportPoint(int body, const D3DXVECTOR3& d) const;
  D3DXVECTOR3 MinkowskiSupport(int a, int b, const D3DXVECTOR3& v) const;
  void AddSupportPoint(const D3DXVECTOR3& w);
  bool ClosestPoint(D3DXVECTOR3& v);
  bool IsValidSubset(int s) const;
  D3DXVECTOR3 ComputeVector(int s);
  void ComputeDeterminants();
  // Whether a plane keeps the touching bodies m and o apart while the step
  // along u stays on m's side of it: the step's own distance vector v
  // (o towards m) and the world axes of both are the planes tried.
  bool TrennebeneLaesstFrei(int m, int o, const D3DXVECTOR3& u, const D3DXVECTOR3& v) const;
  static bool AllVerticesBeyondPlane(const D3DXVECTOR3& n, const D3DXVECTOR3& p, const D3DXVECTOR3& q,
                                     const D3DXVECTOR3* points, int count);
  // Why the last convex distance computation stopped.
  enum class GjkEnde {
    Entartet,            // zero step or non-finite corners: no iteration
    Nichtendlich,        // a support point or the vector went non-finite
    KeinTeilsimplex,     // no subset of the support points holds the nearest point
    KeinAbstieg,         // the new vector is no shorter: the last one stands
    KleinerFortschritt,  // it shrank by no more than the relative epsilon
    Umschlossen,         // four support points enclose the origin
    Nullabstand,         // the vector is negligible against the support points
    Obergrenze,          // the iteration cap
  };
  GjkEnde GjkStopp = GjkEnde::Entartet;
  // Iterations and distance vector (mover minus other) of the last convex distance computation.
  int GjkIterations = 0;
  D3DXVECTOR3 GjkVector{0.0f, 0.0f, 0.0f};
  static constexpr int GjkIterationCap = 64;
  // The cap in use; the tests lower it to see it stop the iteration.
  int GjkIterationLimit = GjkIterationCap;

 private:
  float det_[16][4] = {};
  D3DXVECTOR3 edge_[4][4] = {};
  float edgeLength_[4][4] = {};
  D3DXVECTOR3 y_[4] = {};
  float yLength_[4] = {};
  float largestLength_ = 0.0f;
  int bits_ = 0;
  int last_ = 0;
  int lastBit_ = 0;
  int allBits_ = 0;
  // Bodies a motion test with the swept box looks at, in rising order; feld
  // receives the station's body array.
  const std::vector<int>& Schrittkandidaten(const Sweptbox& s, const Koerperdaten*& feld);
  std::vector<int> kandidaten_;
};

// ---- body data as the tests read it ---------------------------------------------
// The body of the detection's station or nullptr; bounded by the station's
// count and array.
Koerperdaten* KollisionsKoerper(int station, int index);
// The world box ordered into minimum and maximum corner.
void Weltbox(const Koerperdaten& k, D3DXVECTOR3& lo, D3DXVECTOR3& hi);
Axes Weltachsen(const Koerperdaten& k);
// World corner count in use (bounded by the list).
int Eckenanzahl(const Koerperdaten& k);
inline std::uint32_t Familie(const Koerperdaten& k) { return k.Form >> 16; }
inline std::uint32_t Variante(const Koerperdaten& k) { return k.Form & 0xFFFFu; }
// Bodies the station can hold at most and has in use.
int Koerperzahl(int station);
// The station's body array for the loops over all bodies (nullptr when it
// has none); anzahl receives the bounded count.
Koerperdaten* Koerperfeld(int station, int& anzahl);
