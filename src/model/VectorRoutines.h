#pragma once
// Small vector routines of the element mechanics and the robot geometry.
// Vectors are three floats (D3DXVECTOR3 has that layout).

#include "platform/d3d/D3DXMath.h"

// v cos(a) + (v x k) sin(a) + k (k . v)(1 - cos(a)), k a unit axis; the
// right-handed turn about k by -a. Computed in double precision.
D3DXVECTOR3 DreheUmAchse(const D3DXVECTOR3& v, const D3DXVECTOR3& k, float winkel);
void DreheUmAchse(const float v[3], const float k[3], float winkel, float ergebnis[3]);

// acos(a . b) clamped, negative when the rounded (a x b)^ . c^ is exactly -1.
float BerechneWinkel(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);

// The part of p perpendicular to n.
D3DXVECTOR3 ProjiziereAufEbene(const D3DXVECTOR3& p, const D3DXVECTOR3& n);

// Where the line through p0 along d meets the plane through q with normal n
// (non-finite for a line parallel to the plane).
D3DXVECTOR3 SchneideGeradeEbene(const D3DXVECTOR3& d, const D3DXVECTOR3& p0, const D3DXVECTOR3& n,
                                const D3DXVECTOR3& q);

// Angles (radians) that turn frame a onto frame b by turning it about b[2],
// then b[1], then b[0]; winkel[2], winkel[1], winkel[0] receive them. A step
// whose pair is already aligned is skipped and leaves its angle as it was.
void BerechneRelativeDrehung(const D3DXVECTOR3 a[3], const D3DXVECTOR3 b[3], float winkel[3]);
