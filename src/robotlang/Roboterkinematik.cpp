/*
 * Converts between robot axis values and the hand's position and orientation, in two variants
 * offering the same three operations. The scene variant reads axes from the station's model
 * elements and leaves the mathematics to the global kinematics functions. The Cartesian variant
 * takes the first three axes as position and the next three as orientation, so it needs no scene.
 * Its direct direction expects every axis in radians, lengths included, while its inverse returns
 * plain lengths and degrees. The closing functions fill a robot record with the limits that
 * inverse checks.
 */
#include "robotlang/Roboterkinematik.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "model/Globals.h"
#include "simulation/RobotKinematics.h"

namespace {

constexpr double Grad = 180.0 / 3.14159265358979323846;

class CSzenenkinematik final : public IRoboterkinematik {
 public:
  // Startwerte stays in force for an axis whose station or element index is out of range; slots
  // from Achsanzahl up are 0. A nonzero Achskategorie reads the element's own rotation, zero its
  // offset.
  void LeseAchswerte(const Roboterdaten& r, float werte[8]) override {
    const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
    for (int i = 0; i < 8; ++i) werte[i] = 0.0f;
    for (int i = 0; i < n; ++i) {
      werte[i] = r.Startwerte[i];
      if (r.Station < 0 || r.Station >= MaxStationen) continue;
      const Stationsdaten& st = Stationstabelle[r.Station];
      const Elementverweis e = r.Achselement[i];
      const int richtung = std::clamp(r.Achsrichtung[i], 0, 2);
      const bool dreh = r.Achskategorie[i] != 0;
      if (IstKomponente(e)) {
        const int k = KomponentenIndex(e);
        if (k < std::min(st.Komponentenanzahl, st.Komponentenliste.Groesse())) {
          const Komponentendaten& c = st.Komponentenliste[k];
          werte[i] = dreh ? c.Eigendrehung[richtung] : c.Versatz[richtung];
        }
      } else if (IstKoerper(e) && e < std::min(st.Koerperanzahl, st.Koerperliste.Groesse())) {
        const Koerperdaten& c = st.Koerperliste[e];
        werte[i] = dreh ? c.Eigendrehung[richtung] : c.Versatz[richtung];
      }
    }
  }
  // The leading :: selects the global function; without it the method would call itself endlessly.
  void DirekteKinematik(Roboterdaten& r, const float achsen[8], float position[3], float orientierung[3],
                        int speichern) override {
    ::DirekteKinematik(r, achsen, position, orientierung, speichern);
  }
  // Solves with TcpMatrix replaced by the identity and restores the old matrix whether or not a
  // solution was found. On failure werte keeps its contents.
  int InverseKinematik(Roboterdaten& r, const float position[3], const float orientierung[3], float werte[8]) override {
    float matrix[4][4];
    float ergebnis[8] = {};
    {
      std::lock_guard<Sperre> halte(r.Zugriff);
      std::memcpy(matrix, r.TcpMatrix, sizeof matrix);
      std::memset(r.TcpMatrix, 0, sizeof r.TcpMatrix);
      for (int i = 0; i < 4; ++i) r.TcpMatrix[i][i] = 1.0f;
    }
    // Slots 3 to 5 carry the orientation into the solver; the same array brings the axis values
    // out.
    ergebnis[3] = orientierung[0];
    ergebnis[4] = orientierung[1];
    ergebnis[5] = orientierung[2];
    const int ok = ::InverseKinematik(r, position[0], position[1], position[2], ergebnis);
    {
      std::lock_guard<Sperre> halte(r.Zugriff);
      std::memcpy(r.TcpMatrix, matrix, sizeof matrix);
    }
    if (ok == 1) std::memcpy(werte, ergebnis, sizeof ergebnis);
    return ok == 1 ? 1 : 0;
  }
};

}  // namespace

IRoboterkinematik& Szenenkinematik() {
  static CSzenenkinematik k;
  return k;
}

void CKartesischeKinematik::LeseAchswerte(const Roboterdaten& r, float werte[8]) {
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  for (int i = 0; i < 8; ++i) werte[i] = i < n ? r.Startwerte[i] : 0.0f;
}

void CKartesischeKinematik::DirekteKinematik(Roboterdaten& r, const float achsen[8], float position[3],
                                             float orientierung[3], int speichern) {
  for (int i = 0; i < 3; ++i) {
    // A length of 100 arrives as about 1.745 and becomes 100 again.
    position[i] = static_cast<float>(achsen[i] * Grad);  // lengths come in as radians of degrees
    orientierung[i] = achsen[3 + i];
  }
  if (speichern) {
    std::lock_guard<Sperre> halte(r.Zugriff);
    for (int i = 0; i < 3; ++i) {
      r.TcpPose[i] = position[i];
      r.TcpPose[3 + i] = orientierung[i];
    }
  }
  // The approach direction of a Cartesian hand points down.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.TcpAchsen[i][j] = i == j ? 1.0f : 0.0f;
  r.TcpAchsen[1][0] = 0.0f;
  r.TcpAchsen[1][1] = 0.0f;
  r.TcpAchsen[1][2] = -1.0f;
}

int CKartesischeKinematik::InverseKinematik(Roboterdaten& r, const float position[3], const float orientierung[3],
                                            float werte[8]) {
  float w[8] = {};
  for (int i = 0; i < 3; ++i) {
    w[i] = position[i];
    w[3 + i] = static_cast<float>(orientierung[i] * Grad);
  }
  const int n = std::clamp(r.Achsanzahl, 0, 6);
  for (int i = 0; i < n; ++i) {
    const float unten = r.NegBegrenzung[i], oben = r.PosBegrenzung[i];
    // Two zero limits mean the axis is unlimited.
    if (unten == 0.0f && oben == 0.0f) continue;
    // With limits of ±2000, 2000.0005 passes and 2000.01 is refused. The negated form also refuses
    // NaN, which fails both comparisons.
    if (!(w[i] >= unten - 0.001f && w[i] <= oben + 0.001f)) return 0;
  }
  // Axes 7 and 8 have no part in the pose and keep their start values.
  for (int i = 0; i < 8; ++i) werte[i] = i < 6 ? w[i] : r.Startwerte[i];
  return 1;
}

void SetzeStandardgruppen(Roboterdaten& r) {
  r.TypDigiIn = 0;
  r.TypDigiOut = 0;
  r.AnzahlDigiIn = 2;
  r.AnzahlDigiOut = 2;
  r.AdrDigiIn[0] = r.AdrDigiOut[0] = 0;
  r.AdrDigiIn[1] = r.AdrDigiOut[1] = 8;
  r.Geschwindigkeit = 100.0f;
  r.Fahrauftrag = -1;
  r.Befehlsanzahl = 8;
  for (int i = 0; i < 8; ++i) std::snprintf(r.Befehlsname[i], BefehlsnameLaenge, "HCLOSE %d", i + 1);
}

void BaueKartesischenRoboter(Roboterdaten& r, const char* name) {
  // Resets the whole record, so a caller's own settings must follow this call.
  r = Roboterdaten();
  r.Station = 0;
  std::snprintf(r.Name, sizeof r.Name, "%s", name);
  r.Achsanzahl = 6;
  for (int i = 0; i < 3; ++i) {
    r.NegBegrenzung[i] = -2000.0f;
    r.PosBegrenzung[i] = 2000.0f;
    r.NegBegrenzung[3 + i] = -360.0f;
    r.PosBegrenzung[3 + i] = 360.0f;
    r.Achskategorie[3 + i] = 1;
  }
  SetzeStandardgruppen(r);
}
