#pragma once
// Scenes with robots built from jointed components, made in code: a station
// with room for bodies and components, elements with a first property, and
// a six-axis robot whose joints point as the standard wrist does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/WorldTransform.h"

namespace roboterszene {

constexpr std::int16_t System = 10;

inline Eigenschaft Servo(int kategorie, int art, float unten, float oben, const char* kommentar = "") {
  Eigenschaft p;
  p.Kategorie = static_cast<std::int16_t>(kategorie);
  p.Art = static_cast<std::int16_t>(art);
  p.Ausloesung = System;
  p.NegGrenze = unten;
  p.PosGrenze = oben;
  std::snprintf(p.Kommentar, sizeof p.Kommentar, "%s", kommentar);
  return p;
}
inline Eigenschaft Befehl(const char* name, int kategorie = KategorieAktor) {
  Eigenschaft p;
  p.Kategorie = static_cast<std::int16_t>(kategorie);
  p.Art = 1;
  p.Ausloesung = System;
  std::snprintf(p.Kommentar, sizeof p.Kommentar, "%s", name);
  return p;
}

class Szene {
 public:
  explicit Szene(int station = 0) : s_(station) {}
  // Room for the elements, made when the first one is added (after a reset).
  Stationsdaten& St() {
    Stationsdaten& st = Stationstabelle[s_];
    if (!st.Koerperliste) st.Koerperliste.Anlegen(64);
    if (!st.Komponentenliste) st.Komponentenliste.Anlegen(64);
    return st;
  }
  Elementverweis Koerper(const char* name, Elementverweis mutter, Elementverweis basis,
                         std::initializer_list<Eigenschaft> eigenschaften = {}) {
    const int i = St().Koerperanzahl++;
    Koerperdaten& k = St().Koerperliste[i];
    k.Index = i;
    std::snprintf(k.Name, sizeof k.Name, "%s", name);
    k.Mutter = mutter;
    k.Basis = basis;
    for (const Eigenschaft& p : eigenschaften) FuegeEigenschaftHinzu(k, p);
    return KoerperVerweis(i);
  }
  Elementverweis Komponente(const char* name, Elementverweis mutter, Elementverweis basis,
                            std::initializer_list<Eigenschaft> eigenschaften = {}) {
    const int i = St().Komponentenanzahl++;
    Komponentendaten& k = St().Komponentenliste[i];
    k.Index = i;
    std::snprintf(k.Texte[2], sizeof k.Texte[2], "%s", name);
    k.Mutter = mutter;
    k.Basis = basis;
    for (const Eigenschaft& p : eigenschaften) FuegeEigenschaftHinzu(k, p);
    return KomponentenVerweis(i);
  }
  Komponentendaten& K(Elementverweis v) { return St().Komponentenliste[KomponentenIndex(v)]; }
  Elementbeziehungen& Beziehungen() { return bez_; }

  // Turns a joint (relative to its base) so that its local Y points along
  // the wanted world direction, and places its origin at the wanted world
  // point; false when no quarter turn does it.
  bool Richte(Elementverweis e, const float y[3], const float ort[3]) {
    Komponentendaten& k = K(e);
    static const float winkel[] = {0, 90, -90, 180};
    for (float a : winkel)
      for (float b : winkel)
        for (float c : winkel) {
          k.Drehung[0] = a, k.Drehung[1] = b, k.Drehung[2] = c;
          Einheitsvektoren v;
          bez_.ErmittleEinheitsvektor(e, OhneBewegung, v);
          if (std::fabs(v.Y.x - y[0]) + std::fabs(v.Y.y - y[1]) + std::fabs(v.Y.z - y[2]) > 1e-3f) continue;
          // The origin: the wanted offset in the base's frame.
          Einheitsvektoren basis;
          bez_.ErmittleEinheitsvektor(k.Basis, OhneBewegung, basis);
          const float d[3] = {ort[0] - basis.Ursprung.x, ort[1] - basis.Ursprung.y, ort[2] - basis.Ursprung.z};
          k.Position[0] = d[0] * basis.X.x + d[1] * basis.X.y + d[2] * basis.X.z;
          k.Position[1] = d[0] * basis.Y.x + d[1] * basis.Y.y + d[2] * basis.Y.z;
          k.Position[2] = d[0] * basis.Z.x + d[1] * basis.Z.y + d[2] * basis.Z.z;
          return true;
        }
    return false;
  }

 private:
  int s_;
  Elementbeziehungen bez_{s_};
};

struct Gelenkziel {
  float y[3];
  float ort[3];
};

// The standard six-axis layout; sign -1 turns axes 4 and 6 the other way.
inline void Sechsachsziele(Gelenkziel z[6], float s = 1.0f) {
  const Gelenkziel t[6] = {{{0, 1, 0}, {0, 100, 0}},   {{0, 0, 1}, {150, 400, 0}},  {{0, 0, 1}, {750, 400, 0}},
                           {{s, 0, 0}, {900, 400, 0}}, {{0, 0, 1}, {1400, 400, 0}}, {{s, 0, 0}, {1480, 400, 0}}};
  for (int i = 0; i < 6; ++i) z[i] = t[i];
}

// A robot component "Robo" with a foot and a chain of joints (components)
// each turned to its target; returns the robot's element. Joints are
// created in the order given by reihenfolge (chain index per creation).
inline Elementverweis BaueRoboter(Szene& sz, const Gelenkziel* ziele, int achsen, const char* name = "Robo",
                                  const int* reihenfolge = nullptr, float grenze = 170) {
  const Elementverweis robo = sz.Komponente(name, KeinVerweis, KeinVerweis);
  const Elementverweis fuss = sz.Komponente("Fuss", robo, robo);
  Elementverweis glied[8];
  // Created in the given order, chained by index.
  for (int n = 0; n < achsen; ++n) {
    const int i = reihenfolge ? reihenfolge[n] : n;
    char t[16];
    std::snprintf(t, sizeof t, "J%d", i + 1);
    glied[i] = sz.Komponente(t, robo, KeinVerweis, {Servo(KategorieRotation, 128, -grenze, grenze)});
  }
  for (int i = 0; i < achsen; ++i) {
    sz.K(glied[i]).Basis = i == 0 ? fuss : glied[i - 1];
    EXPECT_TRUE(sz.Richte(glied[i], ziele[i].y, ziele[i].ort)) << i;
  }
  return robo;
}

}  // namespace roboterszene
