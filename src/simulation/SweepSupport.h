#pragma once
// Pieces shared by the linear and the circular motion test.

#include "model/SceneRecords.h"
#include "simulation/CollisionGeometry.h"

// Support sets hold at most this many corner points, plus one extra point.
inline constexpr int MaxStuetzpunkte = 30;

// The mover's world box grown per axis; an axis without extent is unbounded.
struct Sweptbox {
  float lo[3], hi[3], extent[3];
};
Sweptbox Schrittbox(const Koerperdaten& k, const float grow[3]);
// Closed intervals: touching boxes overlap.
bool Ueberlappt(const Sweptbox& s, const Koerperdaten& j);

class CCollisionDetection;
// Body j when the motion test of mover m must look at it: not the mover, not
// never-colliding, in the swept box, not a free body while those are left
// out, and (with the filter) not of the mover's own component tree.
bool Schrittkandidat(const CCollisionDetection& kd, const Sweptbox& s, int m, int j, const Koerperdaten& other,
                     int filter);

// The first n world corners with the highest score (p - centre) . richtung,
// without repeats; returns how many.
int Stuetzmenge(const Koerperdaten& k, int n, const D3DXVECTOR3& centre, const D3DXVECTOR3& richtung,
                D3DXVECTOR3 (&punkte)[MaxStuetzpunkte + 1]);
// Index of the point with the largest p . u, the first on ties.
int Vorderster(const D3DXVECTOR3* punkte, int anzahl, const D3DXVECTOR3& u);
// Corners the mesh methods use: hollow bodies leave out their last four.
int MeshEcken(const Koerperdaten& k);
// A hit well inside its triangle: u, v and 1 - u - v all above beta.
bool Baryzentrisch(const MeshHit& h, float beta);
