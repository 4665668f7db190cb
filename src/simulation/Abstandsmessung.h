#pragma once
// The free distances of the distance display: sensor rays from the selected
// element along the six world directions through the collision detection.

#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"

class CD3DrawSystem;
class CCollisionDetection;
class Elementbeziehungen;

// Makes the collision detection every scene object's free-distance measure (idempotent).
void InstalliereAbstandsmessung();

// Direction 0..5: +X, +Y, +Z, -X, -Y, -Z. Nearest body hit or -1 (abstand Unendlich).
int MesseFreienAbstand(CD3DrawSystem& szene, Elementverweis element, int richtung, float& abstand);

// Casts from the world position of every member body of the component
// (member components recursively) and keeps the nearest hit; stops once a
// distance of kontaktabstand or less is found.
int ErmittleAbstandKomponente(CCollisionDetection& kollision, Elementbeziehungen& beziehungen, int komponente,
                              const D3DXVECTOR3& richtung, float& abstand, int filter, int kind, float kontaktabstand);
