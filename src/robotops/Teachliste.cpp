/*
 * Keeps a robot's taught points and turns them into table rows, edit fields and move orders. A
 * point is stored as axis values whatever system it was taught in; Cartesian rows are computed
 * from them by forward kinematics, and Cartesian input is converted back before it is stored.
 * Functions that change the list hold r.Zugriff while they write. Anfahren leaves the list alone
 * and fills the robot's motion fields instead.
 */
#include "robotops/Teachliste.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/Meldung.h"
#include "model/Roboterdaten.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "simulation/CircleGeometry.h"
#include "simulation/RobotKinematics.h"
#include "simulation/RobotMotion.h"

namespace {

// The value arrays hold 8 axes, so a larger count is cut to that.
int Achsen(const Roboterdaten& r) { return std::clamp<int>(r.Achsanzahl, 0, 8); }

// ausser leaves out the point being edited, which may keep its own name; -1 leaves out none.
bool NameVergeben(const Roboterdaten& r, const std::string& name, int ausser) {
  for (int i = 0; i < r.AnzahlTeachpunkte; ++i)
    if (i != ausser && name == r.Teachpunkte[i].Name) return true;
  return false;
}

// Takes degrees and gives the position in pose[0] to pose[2] and the angles, in radians, in
// pose[3] to pose[5].
void Vorwaerts(Roboterdaten& r, const float grad[8], float pose[6], Teachkinematik& k) {
  float rad[8];
  for (int i = 0; i < 8; ++i) rad[i] = static_cast<float>(grad[i] * GradZuRad);
  k.Direkt(r, rad, pose, pose + 3);
}

}  // namespace

std::string Koordinatenname(int system) {
  static const char* const namen[5] = {"Joint", "XYZ", "Tool", "3 Achsen XYZ", "Zylinder"};
  return system >= 0 && system < 5 ? namen[system] : "";
}

std::vector<std::pair<int, std::string>> Koordinatenauswahl(const Roboterdaten& r) {
  std::vector<std::pair<int, std::string>> a;
  // Bit s of the mask offers system s: a mask of 3 gives "Joint" and "XYZ".
  for (int s = 0; s < 5; ++s)
    if (r.Koordinatenmaske & (1 << s)) a.emplace_back(s, Koordinatenname(s));
  return a;
}

int BewegungsartVon(int interpolation) {
  switch (interpolation) {
    case InterpolationPtp:
      return BewegungGelenk;
    case InterpolationLinear:
      return BewegungLinear;
    case InterpolationZirkular:
      return BewegungKreis;
    default:
      return BewegungKeine;
  }
}

// Not a strict inverse of BewegungsartVon: BewegungBahn becomes linear and comes back as
// BewegungLinear.
int InterpolationVon(int bewegungsart) {
  switch (bewegungsart) {
    case BewegungGelenk:
      return InterpolationPtp;
    case BewegungLinear:
    case BewegungBahn:
      return InterpolationLinear;
    case BewegungKreis:
      return InterpolationZirkular;
    default:
      return InterpolationOhne;
  }
}

// The number of titles must match the cells of Zeilentexte: two texts, then six values or one per
// axis, then three more.
std::vector<std::string> Spaltentitel(const Roboterdaten& r, int system) {
  std::vector<std::string> t = {"Name", "Beschreibung"};
  if (system == 1)
    t.insert(t.end(), {"X", "Y", "Z", "A", "B", "C"});
  else if (system >= 2 && system <= 4)
    t.insert(t.end(), {"XT", "YT", "ZT", "AT", "BT", "CT"});
  else
    for (int a = 0; a < Achsen(r); ++a) t.push_back("Achse " + std::to_string(a + 1));
  t.insert(t.end(), {"Flag FL1", "Flag FL2", "Teached in"});
  return t;
}

std::vector<std::string> Zeilentexte(Roboterdaten& r, int i, int system, Teachkinematik& k) {
  const Teachpunkt& t = r.Teachpunkte[i];
  std::vector<std::string> z = {t.Name, t.Beschreibung};
  if (system == 1 || system == 2) {
    float pose[6];
    Vorwaerts(r, t.Werte, pose, k);
    for (int a = 0; a < 6; ++a) z.push_back(text::FormatFixed(a < 3 ? pose[a] : pose[a] * RadZuGrad, 2));
  } else if (system == 3 || system == 4) {
    // Six empty cells keep the flags under their titles, as no values are computed for these
    // systems.
    z.insert(z.end(), 6, "");
  } else {
    for (int a = 0; a < Achsen(r); ++a) z.push_back(text::FormatFixed(t.Werte[a], 2));
  }
  z.push_back(ZahlZuHexText(t.FLG1, 2));
  z.push_back(ZahlZuHexText(t.FLG2, 8));
  z.push_back(Koordinatenname(t.Koordinatensystem));
  return z;
}

std::string NeuerTeachpunktname(const Roboterdaten& r) {
  // Starts after the count and goes on past names in use: with three points, one of them named
  // "P4", the result is "P5".
  for (int n = r.AnzahlTeachpunkte + 1;; ++n) {
    std::string name = "P";
    name += std::to_string(n);
    if (!NameVergeben(r, name, -1)) return name;
  }
}

// A valid selection gets new values and keeps its name and description; any other index appends a
// point. Returns the index written, or -1 when the list is full.
int Teache(Roboterdaten& r, int ausgewaehlt, int system, const float achswerte[8]) {
  if (!r.Teachpunkte.Vorhanden()) r.Teachpunkte.Anlegen(MaxTeachpunkte);
  const int platz = std::min(r.Teachpunkte.Groesse(), MaxTeachpunkte);
  int i = ausgewaehlt;
  if (i < 0 || i >= r.AnzahlTeachpunkte) {
    if (r.AnzahlTeachpunkte >= platz) {
      ZeigeMeldung(text::FormatC(MaximalTeachpunkteText, MaxTeachpunkte), Meldungsart::Warnung, r.Name);
      return -1;
    }
    const std::string name = NeuerTeachpunktname(r);
    // This lock ends with the block, before the one below is taken, so the function never holds it
    // twice.
    std::lock_guard<Sperre> sperre(r.Zugriff);
    i = r.AnzahlTeachpunkte;
    Teachpunkt& t = r.Teachpunkte[i];
    t = Teachpunkt();
    std::strncpy(t.Name, name.c_str(), TeachpunktnameLaenge - 1);
    std::strcpy(t.Beschreibung, "Neuer Teachpunkt");
    ++r.AnzahlTeachpunkte;
  }
  std::lock_guard<Sperre> sperre(r.Zugriff);
  Teachpunkt& t = r.Teachpunkte[i];
  // Cleared first, so that entries beyond the robot's axes are 0 and not left from an earlier
  // teaching.
  std::fill(t.Werte, t.Werte + 8, 0.0f);
  std::copy(achswerte, achswerte + Achsen(r), t.Werte);
  t.Koordinatensystem = system;
  t.FLG1 = r.FLG1;
  t.FLG2 = r.FLG2;
  return i;
}

// Puts the point's axis values into ziel and, when an interpolation is chosen, prepares the move
// in the robot. With InterpolationOhne it stops after setting Bewegungsart and gives no
// Fahrauftrag.
bool Anfahren(Roboterdaten& r, int s, int interpolation, int stuetzpunkt, const float aktuell[8], float ziel[8],
              Teachkinematik& k) {
  if (s < 0 || s >= r.AnzahlTeachpunkte) return false;
  if (interpolation < InterpolationOhne || interpolation > InterpolationZirkular) interpolation = InterpolationOhne;
  const int n = Achsen(r);
  std::fill(ziel, ziel + 8, 0.0f);
  std::copy(r.Teachpunkte[s].Werte, r.Teachpunkte[s].Werte + n, ziel);
  // A circle needs a support point that exists and is not the target; checked before anything in
  // the robot is changed.
  if (interpolation == InterpolationZirkular &&
      (stuetzpunkt < 0 || stuetzpunkt >= r.AnzahlTeachpunkte || stuetzpunkt == s))
    return false;
  r.Bewegungsart = BewegungsartVon(interpolation);
  if (interpolation == InterpolationOhne) return true;
  float start[6] = {}, zielpose[6] = {};
  // A point-to-point move needs no poses; StartPose and ZielPose are then stored as zeros.
  if (interpolation != InterpolationPtp) {
    Vorwaerts(r, aktuell, start, k);
    Vorwaerts(r, ziel, zielpose, k);
  }
  if (interpolation == InterpolationZirkular) {
    float via[6];
    Vorwaerts(r, r.Teachpunkte[stuetzpunkt].Werte, via, k);
    float mitte[3], radius = 0.0f;
    // Without a centre the move is refused before the start values, target values and Fahrauftrag
    // are written.
    if (!BerechneKreismittelpunkt(start, via, zielpose, mitte, radius)) return false;
    std::copy(mitte, mitte + 3, r.Kreismittelpunkt);
    r.Kreisradius = radius;
    BerechneDrehachse(start, zielpose, via, mitte, r.Drehachse, r.Drehwinkel);
  }
  std::copy(aktuell, aktuell + 8, r.Startwerte);
  std::copy(ziel, ziel + 8, r.Zielwerte);
  std::copy(start, start + 6, r.StartPose);
  std::copy(zielpose, zielpose + 6, r.ZielPose);
  // Set last, after the data the order refers to.
  r.Fahrauftrag = s;
  return true;
}

// Takes the fields from the table row, so the dialog starts with the same rounded texts. Systems 3
// and 4 give 0 fields, leaving name and description to edit. The index is not checked here and
// must be valid.
Teacheingabe Editvorlage(Roboterdaten& r, int i, int system, Teachkinematik& k) {
  Teacheingabe e;
  const std::vector<std::string> z = Zeilentexte(r, i, system, k);
  e.name = z[0];
  e.beschreibung = z[1];
  e.felder = system == 0 ? Achsen(r) : (system == 1 || system == 2 ? 6 : 0);
  for (int a = 0; a < e.felder; ++a) e.werte[a] = z[2 + a];
  return e;
}

// Checks and converts on a local copy and writes at the end under the lock, so refused input
// leaves the point as it was. For systems other than 0 to 2 the axis values stay unchanged.
bool UebernimmEingabe(Roboterdaten& r, int i, int system, const Teacheingabe& e, Teachkinematik& k) {
  if (i < 0 || i >= r.AnzahlTeachpunkte) return false;
  if (e.name.size() > TeachpunktnameLaenge - 1 || e.beschreibung.size() > TeachpunktBeschreibungLaenge - 1 ||
      NameVergeben(r, e.name, i))
    return false;
  float werte[8];
  std::copy(r.Teachpunkte[i].Werte, r.Teachpunkte[i].Werte + 8, werte);
  if (system == 0) {
    for (int a = 0; a < e.felder && a < Achsen(r); ++a) {
      double v = 0;
      // A small tolerance at the axis limits: with an upper limit of 170, 170.0005 is accepted and
      // 170.01 refused.
      if (!text::ParseDouble(e.werte[a], v) || v < r.NegBegrenzung[a] - 0.001 || v > r.PosBegrenzung[a] + 0.001)
        return false;
      werte[a] = static_cast<float>(v);
    }
  } else if (system == 1 || system == 2) {
    double v[6];
    for (int a = 0; a < 6; ++a)
      if (!text::ParseDouble(e.werte[a], v[a])) return false;
    float p[8] = {float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4]), float(v[5]), 0, 0};
    // Replaces the pose in p by the axis values in place; on false nothing is stored.
    if (!PunktZuGelenkwerten(r, p, k)) return false;
    std::copy(p, p + 8, werte);
  }
  std::lock_guard<Sperre> sperre(r.Zugriff);
  Teachpunkt& t = r.Teachpunkte[i];
  // Clearing the whole field ends the new text with a zero and removes the rest of a longer old
  // one.
  std::memset(t.Name, 0, sizeof t.Name);
  std::memcpy(t.Name, e.name.data(), e.name.size());
  std::memset(t.Beschreibung, 0, sizeof t.Beschreibung);
  std::memcpy(t.Beschreibung, e.beschreibung.data(), e.beschreibung.size());
  std::copy(werte, werte + 8, t.Werte);
  return true;
}

// Returns the index to select next, -1 for an empty list. Of three points, deleting index 2 gives
// 1 and deleting index 0 gives 0. An invalid index deletes nothing.
int LoescheTeachpunkt(Roboterdaten& r, int i) {
  if (i < 0 || i >= r.AnzahlTeachpunkte) return r.AnzahlTeachpunkte > 0 ? std::min(i, r.AnzahlTeachpunkte - 1) : -1;
  std::lock_guard<Sperre> sperre(r.Zugriff);
  // Moves the later points down by one, so their order is kept but their indices change.
  for (int j = i; j + 1 < r.AnzahlTeachpunkte; ++j) r.Teachpunkte[j] = r.Teachpunkte[j + 1];
  --r.AnzahlTeachpunkte;
  return r.AnzahlTeachpunkte == 0 ? -1 : std::min(i, r.AnzahlTeachpunkte - 1);
}
