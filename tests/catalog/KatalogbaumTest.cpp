/*
 * Checks the rules behind the catalogue tree against two small tables filled by hand: which kind a
 * tree entry has, which file it stands for, what its preview is made of and what may be done with
 * it. The kind number links the tests: ErmittleEintragsart yields 0 for a part, 1 for a component,
 * 2 for a CAD entry and -1 for none, and the menu and drop tests pass the same numbers in. The
 * tables are global, so the fixture resets them before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/Katalogbaum.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/Teiletabelle.h"
#include "model/Globals.h"

namespace {

class KatalogbaumTest : public ::testing::Test {
 protected:
  // Greifen stands in both tables and Halter in two CAD groups (0 and 2), so lookups have to pick
  // the right table and the right group. Eintragsanzahl of Leer is not set here; the group counts
  // as empty because ResetGlobals ran first.
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
    KomponententabelleSatz& k = Komponententabelle;
    k.Gruppenanzahl = 2;
    k.Gruppenname[0] = "Pneumatik";
    k.Eintragsanzahl[0] = 1;
    k.Bezeichnung[0][0] = "Zylinder";
    k.Dateiname[0][0] = "zylinder.cmp";
    k.Gruppenname[1] = "Greifen";
    k.Eintragsanzahl[1] = 1;
    k.Bezeichnung[1][0] = "Sauger";
    k.Dateiname[1][0] = "U00000000.cmp";
    CadDateitabelleSatz& c = CadDateitabelle;
    c.Gruppenanzahl = 3;
    c.Gruppenname[0] = "Greifen";
    c.Eintragsanzahl[0] = 1;
    c.Eintrag[0][0] = "Halter";
    c.Gruppenname[1] = "Leer";
    c.Gruppenname[2] = "Zweite";
    c.Eintragsanzahl[2] = 1;
    c.Eintrag[2][0] = "Halter";
  }
  void TearDown() override { ResetGlobals(); }
};

struct ArtFall {
  std::vector<std::string> pfad;
  // Whether the tree entry has children; passed in beside the path, so an empty group such as Leer
  // looks like a leaf.
  bool kinder;
  int alsGruppe;
  int alsEintrag;
};

TEST_F(KatalogbaumTest, EintragsartNachWurzelUndTabellen) {
  const ArtFall faelle[] = {
      {{"Teile"}, true, -1, -1},
      {{"Teile", "Grundkörper"}, true, -1, -1},
      {{"Teile", "Grundkörper", "Quader"}, false, 0, 0},
      {{"Komponenten"}, true, -1, -1},
      {{"Komponenten", "Pneumatik"}, true, 1, -1},
      {{"Komponenten", "Pneumatik", "Zylinder"}, false, -1, 1},
      {{"Komponenten", "Pneumatik", "Unbekannt"}, false, -1, -1},
      {{"Komponenten", "Fremd"}, true, -1, -1},
      {{"CAD-Files", "Greifen"}, true, 2, -1},
      {{"CAD-Files", "Greifen", "Halter"}, false, -1, 2},
      {{"CAD-Files", "Leer"}, false, -1, -1},  // no children: no root two levels up
      {{"Andere", "Greifen", "Halter"}, false, -1, -1},
      {{"Komponenten", "Greifen", "Teile"}, false, -1, -1},  // a root's text is never an entry
      {{}, false, -1, -1},
  };
  for (const ArtFall& f : faelle) {
    SCOPED_TRACE(f.pfad.empty() ? std::string("leer") : f.pfad.back());
    // The two flags ask for the kind as a group or as an entry. Pneumatik gives 1 and -1, Zylinder
    // -1 and 1, while the leaf part Quader gives 0 to both.
    EXPECT_EQ(ErmittleEintragsart(f.pfad, f.kinder, true, false), f.alsGruppe);
    EXPECT_EQ(ErmittleEintragsart(f.pfad, f.kinder, false, true), f.alsEintrag);
  }
}

TEST_F(KatalogbaumTest, DateinameNachGruppeUndBezeichnung) {
  struct Fall {
    const char* gruppe;
    const char* eintrag;
    const char* datei;
  } const faelle[] = {
      {"Pneumatik", "Zylinder", "zylinder.cmp"},
      {"Greifen", "Sauger", "U00000000.cmp"},
      {"Greifen", "Halter", "DirectX"},
      {"Pneumatik", "Sauger", ""},
      {"Grundkörper", "Quader", ""},
      {"greifen", "Halter", ""},
  };
  // Greifen is found in both tables: Sauger yields its component file, Halter the fixed word
  // DirectX. Group and entry must belong together, so Pneumatik with Sauger gives an empty name,
  // and greifen in lower case matches nothing.
  for (const auto& f : faelle) EXPECT_EQ(ErmittleDateiname(f.gruppe, f.eintrag), f.datei) << f.eintrag;
}

struct VorschauFall {
  const char* gruppe;
  const char* eintrag;
  const char* datei;
  // Signed, because -1 means that there is no such form; a mesh entry carries 5 in the upper 16
  // bits (0x50000).
  std::int32_t formwort;
  int material;
  std::vector<float> parameter;
};

TEST_F(KatalogbaumTest, VorschauteilMaterialFormUndParameter) {
  const VorschauFall faelle[] = {
      {"Grundkörper", "Quader", "", 0x00000, 0, {200.f, 100.f, 100.f}},
      {"Nutenprofile", "Strebe 30 x 30 mm", "", 0x10000, 1, {500.f, 30.f, 30.f}},
      {"Stümpfe", "Pyramidenstumpf (n=4)", "", 0x40001, 0, {100.f, 100.f, 50.f, 50.f, 200.f}},
      {"Greifen", "Halter", "DirectX", 0x50000, -1, {}},
      {"Grundkörper", "Gibt es nicht", "", -1, 0, {}},
  };
  for (const VorschauFall& f : faelle) {
    SCOPED_TRACE(f.eintrag);
    const Vorschauteil v = ErmittleVorschauteil(f.gruppe, f.eintrag, f.datei);
    EXPECT_EQ(v.Formwort, f.formwort);
    EXPECT_EQ(v.Material, f.material);
    EXPECT_EQ(v.Parameter, f.parameter);
  }
}

TEST_F(KatalogbaumTest, ParameterOhneMarkerWird100) {
  Teiletabelle.Label[LabelIndex(0, 0, 1)] = "Breite ohne Marker";
  const Vorschauteil v = ErmittleVorschauteil("Grundkörper", "Quader", "");
  EXPECT_EQ(v.Parameter, (std::vector<float>{200.f, 100.f, 100.f}));
  // Quader's second value is 100 with or without a marker; the first one shows the fallback, as it
  // drops from 200 to 100. The 7 in the text is not taken as a value.
  Teiletabelle.Label[LabelIndex(0, 0, 0)] = "Länge 7";
  EXPECT_EQ(ErmittleVorschauteil("Grundkörper", "Quader", "").Parameter[0], 100.f);
}

TEST_F(KatalogbaumTest, KontextmenueNachArt) {
  struct Fall {
    const char* was;
    int gruppe, eintrag;
    bool oeffnet, umbenennen, symbol, entfernen, verschieben, importieren;
  } const faelle[] = {
      {"Komponentengruppe", 1, -1, true, true, true, false, false, false},
      {"CAD-Gruppe", 2, -1, true, true, false, false, false, true},
      {"Komponente", -1, 1, true, true, false, true, true, false},
      {"CAD-File", -1, 2, true, true, false, true, true, false},
      {"Teil", 0, 0, false, false, false, false, false, false},
      {"Wurzel", -1, -1, false, false, false, false, false, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    const Kontextmenue m = ErmittleKontextmenue(f.gruppe, f.eintrag);
    EXPECT_EQ(m.Oeffnet, f.oeffnet);
    EXPECT_EQ(m.Umbenennen, f.umbenennen);
    EXPECT_EQ(m.SymbolAendern, f.symbol);
    EXPECT_EQ(m.Entfernen, f.entfernen);
    EXPECT_EQ(m.Verschieben, f.verschieben);
    EXPECT_EQ(m.CadImportieren, f.importieren);
  }
}

TEST_F(KatalogbaumTest, AblageNurInEineGruppeDerselbenArt) {
  struct Fall {
    int gezogen, ziel;
    bool selbst, erlaubt;
  } const faelle[] = {
      {1, 1, false, true}, {2, 2, false, true},  {1, 2, false, false},   {2, 1, false, false},
      {1, 1, true, false}, {0, 0, false, false}, {-1, -1, false, false},
  };
  // Equal kinds are not enough: a drop onto itself and the pairs 0/0 and -1/-1 are refused too.
  for (const auto& f : faelle)
    EXPECT_EQ(IstAblageziel(f.gezogen, f.ziel, f.selbst), f.erlaubt) << f.gezogen << " " << f.ziel;
  EXPECT_FALSE(IstZiehbar(0));
  EXPECT_TRUE(IstZiehbar(2));
}

TEST_F(KatalogbaumTest, CadGruppeIstDieLetzteMitDemEintrag) {
  // Halter is in groups 0 and 2, and the later one wins.
  EXPECT_EQ(CadGruppeVon("Halter"), 2);
  EXPECT_EQ(CadGruppeVon("halter"), -1);
  EXPECT_EQ(CadGruppeVon(""), -1);
}

}  // namespace
