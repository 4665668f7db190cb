#pragma once
// A small fixture project for the property tests: station 1 with a guide
// body, a component of two bodies and a free workpiece; station 2 with one
// body. Stands in for the scene view that owns the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Eigenschaftsdialog.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "platform/services/TestServices.h"
#include "platform/text/Windows1252.h"

namespace eigenschaftstest {

inline constexpr Elementverweis Quader = 0;       // guide body, not in a component
inline constexpr Elementverweis BackeLinks = 1;   // member of Greifer
inline constexpr Elementverweis BackeRechts = 2;  // member of Greifer
inline constexpr Elementverweis Werkstueck = 3;   // free body
inline const Elementverweis Greifer = KomponentenVerweis(0);

inline void SetzeName(Koerperdaten& k, const char* name) { KopiereText(k.Name, name); }

// Two stations; returns nothing, fills the global tables.
inline void BaueStationen() {
  Anwendungsdaten.Stationsanzahl = 2;
  for (int s = 0; s < 2; ++s) {
    BereiteNeueStationVor(s);
    LegeSzenenfelderAn(s);
  }
  Stationsdaten& a = Stationstabelle[0];
  a.Stationname = "S1: Montage";
  a.Koerperanzahl = 4;
  const char* namen[] = {"Quader", "Backe links", "Backe rechts", "Werkstück"};
  for (int i = 0; i < 4; ++i) {
    Koerperdaten& k = a.Koerperliste[i];
    SetzeName(k, text::Utf8ToCp1252(namen[i]).c_str());
    k.Index = i;
    k.Form = 0;  // "Quader"
    for (int j = 0; j < 9; ++j) k.Startlage[j] = static_cast<float>(10 * i + j);
  }
  a.Koerperliste[1].Mutter = Greifer;
  a.Koerperliste[2].Mutter = Greifer;
  a.Koerperliste[1].Form = (2u << 16);  // "Zylinder/Zylinder": a guide shape, but owned
  a.Koerperliste[3].Form = (1u << 16);  // not a guide shape
  a.Koerperliste[3].Flags = FlagFrei;
  a.Koerperliste[3].Freistation = 0;
  a.Komponentenanzahl = 1;
  Komponentendaten& g = a.Komponentenliste[0];
  KopiereText(g.Texte[2], "Greifer");
  g.Mitgliederanzahl = 2;
  g.Mitglieder.Anlegen(2);
  g.Mitglieder[0] = BackeRechts;
  g.Mitglieder[1] = BackeLinks;

  Stationsdaten& b = Stationstabelle[1];
  b.Stationname = "S2: Ablage";
  b.Koerperanzahl = 1;
  SetzeName(b.Koerperliste[0], "Ablage");
}

// The scene view as the dialog sees it.
class Testansicht : public Eigenschaftsbesitzer {
 public:
  int Station() const override { return station; }
  bool SzeneOffen() const override { return offen; }
  Elementverweis GepicktesElement() const override { return gepickt; }
  void SelektiereElement(Elementverweis e) override { selektiert.push_back(e); }
  void SetzeZweitesElement(Elementverweis e) override { zweites = e; }
  void SetzeEigenschaftsbearbeitung(int an) override { bearbeitung = an; }
  void CreateItems() override { ++baumErneuert; }
  void PosteNachricht(int n, int w, int l) override { nachrichten.push_back({n, w * 1000 + l}); }

  int station = 0;
  bool offen = true;
  Elementverweis gepickt = KeinVerweis;
  std::vector<Elementverweis> selektiert;
  Elementverweis zweites = -2;
  int bearbeitung = -1;
  int baumErneuert = 0;
  std::vector<std::pair<int, int>> nachrichten;  // message, wParam * 1000 + lParam
};

// Selects the entry of that text in a page list (test helper with a check).
inline bool Waehle(Seitenliste& l, const std::string& text) { return l.Waehle(text); }

}  // namespace eigenschaftstest

namespace eigenschaftstest {

// Message boxes during which the frame pump runs: the test's step acts
// inside the box, as the scene's timer would.
class PumpendeBoxen final : public IMessageBoxService {
 public:
  int Show(const std::string& text, const std::string& caption, int style) override {
    texte.push_back(text);
    if (schritt) schritt();
    return antwort != 0 ? antwort : DefaultAnswer(style);
  }
  std::function<void()> schritt;
  int antwort = 0;
  std::vector<std::string> texte;
};

// A dialog on station 1 whose view has the element picked.
struct Dialogaufbau {
  Testansicht ansicht;
  Eigenschaftsdialog dlg{&ansicht};
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};

  void Oeffne(Elementverweis gepickt, int station = 0) {
    ansicht.station = station;
    ansicht.gepickt = gepickt;
    dlg.Initialisiere(station);
  }
  // Selects the tree item of the element; false when the tree has none.
  bool Bearbeite(Elementverweis element) {
    for (std::size_t i = 0; i < dlg.Baum.size(); ++i)
      if (dlg.Baum[i].Element == element) {
        dlg.OnSelchangedTree(static_cast<int>(i));
        return true;
      }
    return false;
  }
  Eigenschaftsseite& Seite() { return dlg.z.Seite; }
  // Chooses the category, the empty row and the kind of a new property.
  void Neu(int kategorie, const std::string& art) {
    dlg.OnSelchangeKategorie(kategorie);
    dlg.OnItemchangedListe(static_cast<int>(Seite().Zeilen.size()) - 1);
    Art(art);
  }
  void Art(const std::string& art) {
    EXPECT_TRUE(Seite().Art.Waehle(art)) << art;
    dlg.OnSelchangeArt();
  }
  void Liste(Seitenliste& l, const std::string& text) { EXPECT_TRUE(l.Waehle(text)) << text; }
  Uebernahme Uebernehme() { return dlg.OnPropsUebernehmen(); }
};

inline Koerperdaten& Koerpersatz(int station, Elementverweis e) { return Stationstabelle[station].Koerperliste[e]; }
inline Komponentendaten& Komponentensatz(int station, Elementverweis e) {
  return Stationstabelle[station].Komponentenliste[KomponentenIndex(e)];
}
inline Eigenschaft& Prop(Elementverweis e, int i, int station = 0) {
  if (IstKomponente(e)) return Komponentensatz(station, e).Eigenschaften[i];
  return Koerpersatz(station, e).Eigenschaften[i];
}
// A source or sink with its label added to an element of another station.
inline void FuegeQuelleSenkeHinzu(Koerperdaten& k, std::int16_t art, const char* bezeichnung) {
  Eigenschaft e;
  e.Kategorie = KategorieQuelleSenke;
  e.Art = art;
  SetzeFeld(e.Bezeichnung, bezeichnung);
  EXPECT_TRUE(FuegeEigenschaftHinzu(k, e));
}

// Fixture of the property tests: a clean model with the two stations.
class EigenschaftenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    BaueStationen();
  }
  void TearDown() override { ResetGlobals(); }
  Eigenschaftsseite& S() { return d.Seite(); }
  Dialogaufbau d;
};

}  // namespace eigenschaftstest
