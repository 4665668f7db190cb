#pragma once
// World matrices of scene elements. An element's pose is given relative to
// its Basis; walking the Basis chain up to the world multiplies, level by
// level, the motion part (axis travel and turn about the pivot) and the
// placement part (rotation and position). Row vectors: p becomes p x W.

#include <cstdint>

#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"

// M = T(-p) x Rx(ax) x Ry(ay) x Rz(az) x T(p) x S(s) x T(t), angles in radians.
D3DXMATRIX BerechneElementMatrix(const float s[3], const float t[3], const float p[3], float ax, float ay, float az);

// Record angles are degrees; the transform turns the other way.
inline float Transformwinkel(float grad) { return grad * -D3DX_PI / 180.0f; }

// The pose fields of one level of a Basis chain.
struct Elementlage {
  const float* Position = nullptr;
  const float* Drehung = nullptr;
  const float* Drehpunkt = nullptr;
  const float* Versatz = nullptr;
  const float* Eigendrehung = nullptr;
  Elementverweis Basis = KeinVerweis;
};

Elementlage LageVon(const Koerperdaten& koerper);
Elementlage LageVon(const Komponentendaten& komponente);
// The pose of a body or component of the station; false when the reference
// names no element in use.
bool LageVon(int station, Elementverweis element, Elementlage& lage);

// Motion part: T(-Drehpunkt), rotation by Eigendrehung, T(Drehpunkt), T(Versatz).
D3DXMATRIX Bewegungsmatrix(const Elementlage& lage);
// Placement part: rotation by Drehung, T(Position).
D3DXMATRIX Platzierungsmatrix(const Elementlage& lage);

// How the walk up the Basis chain ended.
enum class Kettenende {
  Welt,             // reached Basis -1
  ZurueckZumStart,  // the chain came back to the start element
  Zyklus,           // a loop among the bases (not through the start)
  Verweisfehler,    // a Basis naming no element: taken as the world
};

// Motion modes of the walk.
inline constexpr int OhneBewegung = 0;      // placements only
inline constexpr int MitBewegung = 1;       // motion on every level
inline constexpr int BewegungDerBasen = 2;  // motion on every level but the first

// W = product over the start element and its bases. eigenerVerweis is the
// start element's own reference (KeinVerweis when it has none). The walk is
// bounded: a loop ends it, with each element of the loop counted once; on
// ZurueckZumStart W holds the levels up to the return.
Kettenende BerechneWeltmatrix(int station, const Elementlage& start, Elementverweis eigenerVerweis, int modus,
                              D3DXMATRIX& welt);

// ---- changes of the bodies' world boxes ---------------------------------------------
// Each write of the world box of a body in a station's list is reported here,
// so an index over the boxes can follow the changes instead of walking every
// body. The stand of a station only ever rises.
void MeldeWeltlage(int station, int koerper);
// The body record, wherever it sits in the station lists; nothing when it is in none.
void MeldeWeltlage(int station, const Koerperdaten& koerper);
// Every box of the station may have changed (lists replaced, model reset).
void MeldeAlleWeltlagen(int station);
std::uint64_t Weltlagenstand(int station);
// The bodies reported after stand `seit`, in report order, through fn; false
// when they are no longer all kept (or everything changed since): the caller
// must look at every body again.
bool WeltlagenSeit(int station, std::uint64_t seit, void (*fn)(void* kontext, int koerper), void* kontext);
