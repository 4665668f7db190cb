/*
 * Provides the lookups, chain walks and output conversions that the simulation step builds on.
 * Most take a station and an element reference that may mean a body or a component, try both
 * lookups and fall back to null, false or KeinVerweis when neither matches, so callers can pass
 * unchecked references. Walks along Basis and Mutter are bounded by Kettengrenze. Sensor results
 * pass through SchreibeErgebnis or SchreibeAnalogErgebnis, which apply the property's output mode
 * before the signal is written.
 */
#pragma once
// Small helpers shared by the files of the simulation step.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/Utilities.h"
#include "model/VectorRoutines.h"
#include "model/WorldTransform.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/RobotMotion.h"
#include "simulation/Stationssimulation.h"

namespace schritt {

// The robot panel's signals, installed by the shell.
extern RoboterSignale roboterSignale;

// Without the bound, references that form a ring would hang the frame.
inline constexpr int Kettengrenze = 64;  // bound of every walk along Basis or Mutter

inline D3DXVECTOR3 V(const float f[3]) { return {f[0], f[1], f[2]}; }
inline float Punkt(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Laenge(const D3DXVECTOR3& a) { return std::sqrt(Punkt(a, a)); }

// The two corners may come in any order per axis: 5 and 2 on X give lo 2 and hi 5.
inline void OrdneBox(const float box[6], float lo[3], float hi[3]) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(box[i], box[i + 3]);
    hi[i] = std::max(box[i], box[i + 3]);
  }
}

inline Stationsdaten* StationVon(int station) { return StationGueltig(station) ? &Stationstabelle[station] : nullptr; }

// An invalid station counts as empty, so loops over it simply do not run. The clamp keeps indices
// inside the list even if the stored count is larger than the list.
inline int KoerperzahlVon(int station) {
  const Stationsdaten* s = StationVon(station);
  return s ? std::clamp(s->Koerperanzahl, 0, s->Koerperliste.Groesse()) : 0;
}
inline int KomponentenzahlVon(int station) {
  const Stationsdaten* s = StationVon(station);
  return s ? std::clamp(s->Komponentenanzahl, 0, s->Komponentenliste.Groesse()) : 0;
}

// An axis moved the element: the part tool bar leaves its fields alone until the reset.
inline void MarkiereBewegt(int station, Elementverweis e) {
  // At most one of the two lookups is meant to hit, depending on the kind of reference.
  if (auto* k = KoerperVon(station, e)) k->Simulationsbewegt = 1;
  if (auto* c = KomponenteVon(station, e)) c->Simulationsbewegt = 1;
}

inline Elementverweis BasisVon(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) return k->Basis;
  if (auto* c = KomponenteVon(station, e)) return c->Basis;
  return KeinVerweis;
}

// Topmost owning component of a body or component, the element itself when unowned.
inline Elementverweis Oberste(int station, Elementverweis e) {
  // Climbs Mutter until an element has none; after Kettengrenze steps it settles for the element
  // reached so far.
  Elementverweis oben = e;
  for (int i = 0; i < Kettengrenze && oben != KeinVerweis; ++i) {
    Elementverweis m = KeinVerweis;
    if (auto* k = KoerperVon(station, oben))
      m = k->Mutter;
    else if (auto* c = KomponenteVon(station, oben))
      m = c->Mutter;
    if (m == KeinVerweis) break;
    oben = m;
  }
  return oben;
}

// Whether the body moves with the mover: mounted on it, directly or further down.
inline bool GetragenVon(int station, Elementverweis e, Elementverweis mover) {
  // The element itself is tested first, so a mover counts as carried by itself.
  for (int i = 0; i < Kettengrenze && e != KeinVerweis; ++i) {
    if (e == mover) return true;
    e = BasisVon(station, e);
  }
  return false;
}

template <class E>
inline Eigenschaft* ErsteEigenschaft(E& e) {
  return Eigenschaftszahl(e) > 0 ? &e.Eigenschaften[0] : nullptr;
}

inline Eigenschaft* ErsteEigenschaftVon(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) return ErsteEigenschaft(*k);
  if (auto* c = KomponenteVon(station, e)) return ErsteEigenschaft(*c);
  return nullptr;
}

// The index is checked against the current number of properties, so an index remembered from
// earlier in the frame yields null once the property is gone.
inline Eigenschaft* EigenschaftVon(int station, Elementverweis e, int i) {
  if (auto* k = KoerperVon(station, e)) return i >= 0 && i < Eigenschaftszahl(*k) ? &k->Eigenschaften[i] : nullptr;
  if (auto* c = KomponenteVon(station, e)) return i >= 0 && i < Eigenschaftszahl(*c) ? &c->Eigenschaften[i] : nullptr;
  return nullptr;
}

inline bool IstFrei(int station, Elementverweis e) {
  if (auto* k = KoerperVon(station, e)) return (k->Flags & FlagFrei) != 0;
  if (auto* c = KomponenteVon(station, e)) return (c->Flags & FlagFrei) != 0;
  return false;
}

inline const char* NameVon(const Koerperdaten& k) { return k.Name; }
// Components keep their name in the third text slot, bodies in a field of their own; the overloads
// let templates treat both alike.
inline const char* NameVon(const Komponentendaten& c) { return c.Texte[2]; }

// The direction expressed in the frame of three unit axes.
inline D3DXVECTOR3 InRahmen(const D3DXVECTOR3& v, const Einheitsvektoren& r) {
  // Plain dot products are enough only because the axes are unit length and perpendicular.
  return {Punkt(v, r.X), Punkt(v, r.Y), Punkt(v, r.Z)};
}

// Axis (0..2) and direction (+1, -1, 0 for a servo) of an axis kind.
inline bool Achsart(int art, int& achse, int& richtung) {
  // The first six kinds come in pairs of plus and minus per axis, the last three are servos. Kind
  // 8 is at index 3, giving axis 1 and direction -1; kind 128 is at index 7, giving axis 1 and
  // direction 0. A combination such as 3 matches nothing and leaves both outputs untouched.
  static constexpr int arten[9] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  for (int i = 0; i < 9; ++i) {
    if (arten[i] != art) continue;
    achse = i < 6 ? i / 2 : i - 6;
    richtung = i < 6 ? (i % 2 ? -1 : 1) : 0;
    return true;
  }
  return false;
}

// Position within the element's stroke, 0..10.
template <class E>
inline float Achswert(const E& e, int kategorie, const float bewegung[3]) {
  // The first directed property of the wanted category fixes the axis, and properties on other
  // axes are ignored. The limits of that axis may be spread over two properties, one per
  // direction, so the loop runs on after the first match. A travel of 15 in a stroke from 0 to 30
  // reads 5.
  const int n = Eigenschaftszahl(e);
  int achse = -1;
  float l = 0.0f, u = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Eigenschaft& p = e.Eigenschaften[i];
    if (p.Kategorie != kategorie) continue;
    int a = -1, richtung = 0;
    if (!Achsart(p.Art, a, richtung) || richtung == 0) continue;
    if (achse < 0) achse = a;
    if (a != achse) continue;
    // A limit counts only when its flag is 1; otherwise that side contributes 0 to the stroke.
    if ((p.Art == 1 || p.Art == 4 || p.Art == 16) && p.PosGrenzeGesetzt == 1) u = p.PosGrenze;
    if ((p.Art == 2 || p.Art == 8 || p.Art == 32) && p.NegGrenzeGesetzt == 1) l = p.NegGrenze;
  }
  if (achse < 0) return 0.0f;
  const float spanne = std::fabs(l) + std::fabs(u);
  // A stroke without limits has no position within it.
  if (spanne == 0.0f) return 0.0f;
  return bewegung[achse] / spanne * 10.0f;
}

// Mode 1 writes the result as it is, mode 2 inverts it, and other modes write nothing.
inline void SchreibeErgebnis(const Eigenschaft& p, int erkannt) {
  if (p.Signalausgabe == 1)
    SchreibeDigitalEingang(p.Kennung, erkannt ? 1 : 0);
  else if (p.Signalausgabe == 2)
    SchreibeDigitalEingang(p.Kennung, erkannt ? 0 : 1);
}

// Modes 7 and 8 mirror the value within 0 to 10, so 3.5 goes out as 6.5.
inline void SchreibeAnalogErgebnis(const Eigenschaft& p, float v) {
  if (p.Signalausgabe == 3 || p.Signalausgabe == 6)
    SchreibeAnalogEingang(p.Kennung, v);
  else if (p.Signalausgabe == 7 || p.Signalausgabe == 8)
    SchreibeAnalogEingang(p.Kennung, 10.0f - v);
}

inline bool FarbeHell(std::int32_t farbe) {
  // The unsigned cast keeps the shifts free of sign bits. All three low bytes must reach 160, so
  // their order does not matter; the top byte is ignored.
  const auto f = static_cast<std::uint32_t>(farbe);
  return ((f >> 16) & 0xFF) >= 0xA0 && ((f >> 8) & 0xFF) >= 0xA0 && (f & 0xFF) >= 0xA0;
}

// These are the same three material numbers that the material-dependent analogue sensor tells
// apart.
inline bool IstMetall(int material) { return material >= 0 && material <= 2; }

}  // namespace schritt
