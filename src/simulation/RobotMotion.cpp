/*
 * Advances a posted robot move by one frame and hands each joint its share of the travel. The
 * record itself is the state between frames: Startwerte and StartPose hold where the robot is now,
 * Zielwerte and ZielPose where it must end, and Drehwinkel the angle left on an arc. A joint move
 * divides the remaining axis travel directly, while line and arc moves shift the tool centre point
 * and get the axis values from InverseKinematik. The dispatcher then writes the steps to the
 * joints' servo properties, informs the panel hook and clears Fahrauftrag when the move ends.
 */
#include "simulation/RobotMotion.h"

#include <algorithm>
#include <cmath>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/VectorRoutines.h"
#include "simulation/RobotKinematics.h"

namespace {

// The hook sits in a function-local static, so it is constructed on first use even if another file
// reaches it during static initialisation.
Achswertanzeige& Anzeige() {
  static Achswertanzeige anzeige;
  return anzeige;
}

// The constant exists only so that the resetter is registered while the program starts.
const bool anzeigeGemeldet = MeldeRuecksetzer([] { Anzeige() = nullptr; });

// The first property of the joint element, none when it has none.
Eigenschaft* Servoeigenschaft(int station, Elementverweis e) {
  // A joint reference may be stale or unset, so station and index are checked against both the
  // count and the list size before anything is addressed.
  if (station < 0 || station >= MaxStationen) return nullptr;
  Stationsdaten& st = Stationstabelle[station];
  if (IstKomponente(e)) {
    const int i = KomponentenIndex(e);
    if (i >= std::min(st.Komponentenanzahl, st.Komponentenliste.Groesse())) return nullptr;
    Komponentendaten& k = st.Komponentenliste[i];
    return Eigenschaftszahl(k) > 0 ? &k.Eigenschaften[0] : nullptr;
  }
  if (IstKoerper(e)) {
    if (e >= std::min(st.Koerperanzahl, st.Koerperliste.Groesse())) return nullptr;
    Koerperdaten& k = st.Koerperliste[e];
    return Eigenschaftszahl(k) > 0 ? &k.Eigenschaften[0] : nullptr;
  }
  return nullptr;
}

// The axis values stay where they are and the move ends there.
bool Abbrechen(Roboterdaten& r, int n) {
  // With target equal to current position, the caller's finishing loop computes steps of 0, so an
  // aborted move ends without a jump.
  for (int i = 0; i < n; ++i) r.Zielwerte[i] = r.Startwerte[i];
  return true;
}

// Scales all axes by the one with the longest way to go, so they arrive together. At speed 50 and
// rotationsfaktor 4 the frame covers 2 degrees; with 10 and -5 left, teiler is 5 and the steps are
// 2 and -1.
bool Gelenkschritt(Roboterdaten& r, int n, float rotationsfaktor, float schritt[8]) {
  float m = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float d = r.Zielwerte[i] - r.Startwerte[i];
    if (std::fabs(d) > std::fabs(m)) m = d;
  }
  const float s = r.Geschwindigkeit * rotationsfaktor / 100.0f;
  // This also ends a move whose axes are already at their targets, which keeps teiler from
  // becoming 0.
  if (s >= std::fabs(m)) return true;
  const float teiler = static_cast<float>((std::fabs(m) * 100.0 / r.Geschwindigkeit) / rotationsfaktor);
  for (int i = 0; i < n; ++i) {
    schritt[i] = (r.Zielwerte[i] - r.Startwerte[i]) / teiler;
    r.Startwerte[i] += schritt[i];
  }
  return false;
}

// Axis values for the new tool centre point; false leaves the record alone.
bool Anfahren(Roboterdaten& r, const float position[3], const float orientierung[3], float werte[8]) {
  // Slots 3 to 5 are overwritten with the orientation because InverseKinematik reads it there; the
  // solution comes back in the same array.
  for (int i = 0; i < 8; ++i) werte[i] = r.Startwerte[i];
  werte[3] = orientierung[0];
  werte[4] = orientierung[1];
  werte[5] = orientierung[2];
  return InverseKinematik(r, position[0], position[1], position[2], werte) == 1;
}

// The step has to be taken before Startwerte is overwritten, since it is the difference between
// the two.
void Uebernehmen(Roboterdaten& r, int n, const float werte[8], float schritt[8]) {
  for (int i = 0; i < n; ++i) {
    schritt[i] = werte[i] - r.Startwerte[i];
    r.Startwerte[i] = werte[i];
  }
}

// Moves the tool centre point along the straight rest of the way, measured anew in each frame. At
// speed 50 and linearfaktor 4 it covers 2 units, so with 100 left t is 0.02.
bool Linienschritt(Roboterdaten& r, int n, float linearfaktor, float schritt[8]) {
  float d[3];
  for (int i = 0; i < 3; ++i) d[i] = r.ZielPose[i] - r.StartPose[i];
  const float laenge = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const float s = linearfaktor * r.Geschwindigkeit / 100.0f;
  // A remaining length of 0 ends here too, before the division by laenge.
  if (s >= laenge) return true;
  const float t = s / laenge;
  float orientierung[3];
  for (int i = 0; i < 3; ++i) {
    r.StartPose[i] += d[i] * t;
    orientierung[i] = r.StartPose[3 + i] + (r.ZielPose[3 + i] - r.StartPose[3 + i]) * t;
  }
  float werte[8];
  if (!Anfahren(r, r.StartPose, orientierung, werte)) return Abbrechen(r, n);
  float rad[8] = {}, pos[3], ori[3];
  // The inverse solution is in degrees, the forward solution expects radians.
  for (int i = 0; i < n; ++i) rad[i] = static_cast<float>(werte[i] * GradZuRad);
  // Position and orientation are not used afterwards; the call leaves the Denavit-Hartenberg
  // arrays matching the new axis values, and the 0 keeps the stored pose as it is.
  DirekteKinematik(r, rad, pos, ori, 0);
  Uebernehmen(r, n, werte, schritt);
  return false;
}

bool Kreisschritt(Roboterdaten& r, int n, float linearfaktor, float schritt[8]) {
  // The radius is a divisor in the next step; written this way the test also refuses NaN.
  if (!(r.Kreisradius > 0.0f)) return Abbrechen(r, n);
  // Arc length divided by radius gives radians: 2 units per frame on a radius of 100 turn by 0.02.
  const float a = linearfaktor * r.Geschwindigkeit / 100.0f / r.Kreisradius;
  // The step that reaches the remaining angle ends the arc.
  if (std::fabs(a) >= std::fabs(r.Drehwinkel)) return true;
  r.Drehwinkel -= a;
  float v[3], gedreht[3];
  // The rotation works on the offset from the centre, which is added back afterwards.
  for (int i = 0; i < 3; ++i) v[i] = r.StartPose[i] - r.Kreismittelpunkt[i];
  // The arc's axis and angle carry the start to the end with DreheUmAchse by
  // +angle; turning by -a would run the arc the other way round.
  DreheUmAchse(v, r.Drehachse, a, gedreht);
  for (int i = 0; i < 3; ++i) r.StartPose[i] = r.Kreismittelpunkt[i] + gedreht[i];
  const float t = a / r.Drehwinkel;
  float orientierung[3];
  for (int i = 0; i < 3; ++i) orientierung[i] = r.StartPose[3 + i] + (r.ZielPose[3 + i] - r.StartPose[3 + i]) * t;
  float werte[8];
  if (!Anfahren(r, r.StartPose, orientierung, werte)) return Abbrechen(r, n);
  Uebernehmen(r, n, werte, schritt);
  return false;
}

}  // namespace

void SetzeAchswertanzeige(Achswertanzeige anzeige) { Anzeige() = std::move(anzeige); }
void SetzeRoboterbewegungZurueck() { Anzeige() = nullptr; }

// Returns before touching any servo step when no move is posted. A move that ends in this frame,
// whatever its kind, lands exactly on Zielwerte, so line and arc moves need the axis values of
// their end pose there as well.
bool Roboterbewegungsschritt(Roboterdaten& r, int roboter, float linearfaktor, float rotationsfaktor) {
  if (r.Fahrauftrag == -1) return false;
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  float schritt[8] = {};
  bool fertig = false;
  const std::int32_t art = r.Bewegungsart;
  const bool bewegt = art == BewegungGelenk || art == BewegungBahn || art == BewegungLinear || art == BewegungKreis;
  // A speed of 0 would never arrive: the move is refused where it stands.
  const float faktor = art == BewegungGelenk || art == BewegungBahn ? rotationsfaktor : linearfaktor;
  if (bewegt && !(r.Geschwindigkeit * faktor > 0.0f))
    fertig = Abbrechen(r, n);
  else if (art == BewegungGelenk || art == BewegungBahn)
    fertig = Gelenkschritt(r, n, rotationsfaktor, schritt);
  else if (art == BewegungLinear)
    fertig = Linienschritt(r, n, linearfaktor, schritt);
  else if (art == BewegungKreis)
    fertig = Kreisschritt(r, n, linearfaktor, schritt);

  for (int i = 0; i < n; ++i) {
    if (fertig) {
      schritt[i] = r.Zielwerte[i] - r.Startwerte[i];
      r.Startwerte[i] = r.Zielwerte[i];
    }
    // Joints without a property are skipped; their axis value has still advanced in the record.
    if (Eigenschaft* e = Servoeigenschaft(r.Station, r.Achselement[i])) e->Schritt = schritt[i];
  }
  // Called after the update, so the panel also receives the final values of a finished move.
  if (Anzeige()) Anzeige()(r.Station, roboter, r.Startwerte, 0);
  if (fertig) r.Fahrauftrag = -1;
  return fertig;
}

// The station is checked first because it indexes Robotertabelle.
void Roboterbewegungsschritt(int station, float linearfaktor, float rotationsfaktor) {
  if (station < 0 || station >= MaxStationen) return;
  const int anzahl = Roboterzahl(station);
  for (int i = 0; i < anzahl; ++i)
    Roboterbewegungsschritt(Robotertabelle[station].Roboter[i], i, linearfaktor, rotationsfaktor);
}
