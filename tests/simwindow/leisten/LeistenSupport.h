#pragma once
// A station fixture and a scene-view stand-in for the tool bar and tree cores.
#include <cstdio>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "simwindow/Leistenansicht.h"

namespace leisten {

// Writes three consecutive floats, so a pointer into a longer array works too: Startlage + 3 sets
// the rotation half of a start pose.
inline void Setze(float* f, float x, float y, float z) {
  f[0] = x;
  f[1] = y;
  f[2] = z;
}

// Station 0 with the given numbers of bodies and components, named "K<i>"
// and "C<i>", all on the world.
inline void BaueStation(int koerper, int komponenten, int station = 0) {
  Stationsdaten& s = Stationstabelle[station];
  s.Koerperliste.Anlegen(koerper);
  s.Komponentenliste.Anlegen(komponenten);
  s.Koerperanzahl = koerper;
  s.Komponentenanzahl = komponenten;
  for (int i = 0; i < koerper; ++i) {
    s.Koerperliste[i].Index = i;
    std::snprintf(s.Koerperliste[i].Name, sizeof s.Koerperliste[i].Name, "K%d", i);
  }
  for (int i = 0; i < komponenten; ++i) {
    s.Komponentenliste[i].Index = i;
    // A component has its display name in Texte[2], where a body has the field Name. Both are cut
    // to the size of their buffer.
    std::snprintf(s.Komponentenliste[i].Texte[2], sizeof s.Komponentenliste[i].Texte[2], "C%d", i);
  }
  // The count is only ever raised: building station 0 after station 1 leaves it at 2.
  if (Anwendungsdaten.Stationsanzahl <= station) Anwendungsdaten.Stationsanzahl = station + 1;
}

// Gives a reference into the station's list, so changes act on the model at once. The index must
// lie within the numbers passed to BaueStation.
inline Koerperdaten& K(int i, int station = 0) { return Stationstabelle[station].Koerperliste[i]; }
inline Komponentendaten& C(int i, int station = 0) { return Stationstabelle[station].Komponentenliste[i]; }

// Makes the elements members of the component (and their owner it).
inline void Mitglieder(int komponente, std::vector<Elementverweis> mitglieder, int station = 0) {
  Komponentendaten& c = C(komponente, station);
  c.Mitglieder.Anlegen(static_cast<int>(mitglieder.size()));
  c.Mitgliederanzahl = static_cast<int>(mitglieder.size());
  for (std::size_t i = 0; i < mitglieder.size(); ++i) {
    c.Mitglieder[static_cast<int>(i)] = mitglieder[i];
    const Elementverweis m = mitglieder[i];
    // A component reference has to be turned into its list index first, while a body reference
    // already is one.
    if (IstKomponente(m))
      C(KomponentenIndex(m), station).Mutter = KomponentenVerweis(komponente);
    else
      K(m, station).Mutter = KomponentenVerweis(komponente);
  }
}

// Answers like a scene view and records what it is asked to do.
class Ansichtsattrappe : public Leistenansicht {
 public:
  int station = 0;
  std::vector<Elementverweis> markiert;
  Elementverweis gewaehlt = KeinVerweis;
  Elementverweis aktuell = KeinVerweis;
  // Prepared answer of LoeseAuf, together with aufgeloestZahl. They must be set to fit the marked
  // bodies, as nothing is worked out from the model.
  Elementverweis aufgeloest = KeinVerweis;
  int aufgeloestZahl = 0;
  bool teileMarkieren = false;
  int markiertiefe = 0;
  bool tooltips = false;
  bool dialogOffen = false;
  Elementverweis aktiveBasis = KeinVerweis;
  bool messen = false;
  // Unendlich stands for no neighbour in that direction.
  float abstaende[6] = {Unendlich, Unendlich, Unendlich, Unendlich, Unendlich, Unendlich};
  bool felderGeladen = false;
  // Entries stand in call order. Tests clear it to look at the effect of a single step.
  std::vector<std::string> protokoll;

  int Station() const override { return station; }
  int MarkierteKoerperzahl() const override { return static_cast<int>(markiert.size()); }
  Elementverweis MarkierterKoerper(int i) const override {
    return i >= 0 && i < static_cast<int>(markiert.size()) ? markiert[static_cast<std::size_t>(i)] : KeinVerweis;
  }
  Elementverweis GewaehlterKoerper() const override { return gewaehlt; }
  void SetzeGewaehlterKoerper(Elementverweis k) override {
    gewaehlt = k;
    protokoll.push_back("gewaehlt " + std::to_string(k));
  }
  Elementverweis AktuellesElement() const override { return aktuell; }
  // Ignores the element asked for. Resolving also changes the current element, so AktuellesElement
  // answers with aufgeloest afterwards.
  Elementverweis LoeseAuf(Elementverweis, int& zahl) override {
    zahl = aufgeloestZahl;
    aktuell = aufgeloest;
    return aufgeloest;
  }
  void AktualisiereAuswahl() override { protokoll.push_back("auswahl " + std::to_string(gewaehlt)); }
  bool TeileMarkieren() const override { return teileMarkieren; }
  int Markiertiefe() const override { return markiertiefe; }
  void BeendeTeileMarkieren() override {
    teileMarkieren = false;
    protokoll.push_back("teile aus");
  }
  bool Tooltips() const override { return tooltips; }
  bool EigenschaftsdialogOffen() const override { return dialogOffen; }
  Elementverweis AktiveBasis() const override { return aktiveBasis; }
  bool Messen() const override { return messen; }
  // r must be 0 to 5; it is not checked.
  float Nachbarabstand(int r) const override { return abstaende[r]; }
  bool FelderGeladen() const override { return felderGeladen; }
  void SetzeFelderGeladen(bool g) override { felderGeladen = g; }
  void FuehreBefehlAus(int befehl) override { protokoll.push_back("befehl " + std::to_string(befehl)); }
  void EntferneAuswahl() override { protokoll.push_back("entferne"); }
  // Logs the element first and the new base second; no Basis is changed.
  void SetzeBasisMitLage(Elementverweis e, Elementverweis b) override {
    protokoll.push_back("basis " + std::to_string(e) + " " + std::to_string(b));
  }
  void TransformiereAuswahl() override { protokoll.push_back("transformiere auswahl"); }
  void TransformiereKoerper(int k) override { protokoll.push_back("koerper " + std::to_string(k)); }
  void TransformiereAssoziierte(Elementverweis e) override { protokoll.push_back("assoziierte " + std::to_string(e)); }
  void AktualisiereArbeitsraeume(Elementverweis e) override {
    protokoll.push_back("arbeitsraeume " + std::to_string(e));
  }
  void AktualisiereAusdehnung(Elementverweis e) override { protokoll.push_back("ausdehnung " + std::to_string(e)); }
};

}  // namespace leisten
