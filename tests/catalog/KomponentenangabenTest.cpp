/*
 * Checks the rules behind the form for creating a component: how a group text picks a symbol, when
 * the entries are accepted, and how long labels and empty names are shown. The fixture fills the
 * global component table by hand, so no files are read. The checks look up known groups and
 * existing labels there, and a refusal appears both as the returned field and as a recorded
 * message box.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalog/Katalogsymbole.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/Komponentenangaben.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"

namespace {

class KomponentenangabenTest : public ::testing::Test {
 protected:
  // Pneumatik has one entry, which the duplicate check can hit. Greifen gets no entry, so the same
  // name is still free there. The two symbols differ from each other and from 29, the value
  // expected for an unknown group.
  void SetUp() override {
    ResetGlobals();
    KomponententabelleSatz& t = Komponententabelle;
    t.Gruppenanzahl = 2;
    t.Gruppenname[0] = "Pneumatik";
    t.Symbol[0] = 12;
    t.Eintragsanzahl[0] = 1;
    t.Bezeichnung[0][0] = "Zylinder";
    t.Gruppenname[1] = "Greifen";
    t.Symbol[1] = 27;
  }
  void TearDown() override { ResetGlobals(); }

  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

// Blanks and tabs around the text are ignored, but case matters, so "pneumatik" counts as new. A
// new or empty group gets symbol 29.
TEST_F(KomponentenangabenTest, GruppenbewertungNimmtDasSymbolEinerBekanntenGruppe) {
  struct Fall {
    const char* text;
    int symbol;
    bool bekannt;
  } const faelle[] = {
      {"Pneumatik", 12, true},    {"  Greifen\t", 27, true}, {"pneumatik", 29, false},
      {"Neue Gruppe", 29, false}, {"", 29, false},           {"Sensoren", 29, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    KomponenteErstellenAngaben a;
    // A start value that no case expects, so a symbol left untouched would fail the comparison.
    a.Symbol = 5;
    EXPECT_EQ(BewerteGruppe(a, f.text), !f.bekannt);  // "Ändern" only for a new group
    EXPECT_EQ(a.Symbol, f.symbol);
    EXPECT_EQ(a.GruppeBekannt, f.bekannt);
  }
}

// A null message marks a case that must be accepted.
struct PruefFall {
  const char* fall;
  const char* name;
  const char* gruppe;
  bool lokal;
  Fehlfeld fehler;
  const char* meldung;
};

// For a catalogue component, an empty text and the preset text both count as missing, and the
// comparison ignores blanks at the ends. A name is a duplicate only within its own group: Zylinder
// is refused in Pneumatik but accepted in Greifen. A local component passes even with both preset
// texts.
TEST_F(KomponentenangabenTest, OkPrueftNameGruppeUndDoppelteBezeichnung) {
  const PruefFall faelle[] = {
      {"leer", "  ", "Pneumatik", false, Fehlfeld::Name, "Sie müssen einen Namen für die Komponente angeben !"},
      {"vorgabe", "Neue Komponente", "Pneumatik", false, Fehlfeld::Name,
       "Sie müssen einen Namen für die Komponente angeben !"},
      {"ohne gruppe", "Band", "", false, Fehlfeld::Gruppe, "Sie müssen eine Gruppe für die Komponente angeben !"},
      {"gruppenvorgabe", "Band", " Neue Gruppe ", false, Fehlfeld::Gruppe,
       "Sie müssen eine Gruppe für die Komponente angeben !"},
      {"doppelt", " Zylinder ", "Pneumatik", false, Fehlfeld::Name,
       "Die Bezeichnung ,Zylinder' existiert bereits in der Gruppe Pneumatik !"},
      {"andere gruppe", "Zylinder", "Greifen", false, Fehlfeld::Keines, nullptr},
      {"neue gruppe", "Band", "Transportieren", false, Fehlfeld::Keines, nullptr},
      {"lokal", "Neue Komponente", "Neue Gruppe", true, Fehlfeld::Keines, nullptr},
  };
  for (const PruefFall& f : faelle) {
    SCOPED_TRACE(f.fall);
    // The recorder lives for the whole test, so without this the messages of earlier cases would
    // be counted again.
    boxen.Clear();
    KomponenteErstellenAngaben a;
    EXPECT_EQ(PruefeKomponenteErstellen(a, f.name, " Etikett ", f.gruppe, f.lokal), f.fehler);
    if (f.meldung) {
      // Stops the test before the last message is read when none was recorded.
      ASSERT_EQ(boxen.Count(), 1u);
      EXPECT_EQ(boxen.Last().text, f.meldung);
      EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
      EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
      EXPECT_EQ(a.Name, "Neue Komponente");  // a refusal keeps the fields
    } else {
      EXPECT_EQ(boxen.Count(), 0u);
      EXPECT_EQ(a.Bezeichnung, "Etikett");
      EXPECT_EQ(a.Verfuegbarkeit, f.lokal ? 1 : 0);
    }
  }
}

// For a local component the name and group are emptied, even though Pneumatik is a known group. A
// catalogue component keeps both, without the surrounding blanks and tabs.
TEST_F(KomponentenangabenTest, LokalLeertNameUndGruppeKatalogKomponenteWirdGetrimmt) {
  KomponenteErstellenAngaben lokal;
  ASSERT_EQ(PruefeKomponenteErstellen(lokal, "Neue Komponente", "x", "Pneumatik", true), Fehlfeld::Keines);
  EXPECT_EQ(lokal.Name, "");
  EXPECT_EQ(lokal.Gruppe, "");
  KomponenteErstellenAngaben k;
  ASSERT_EQ(PruefeKomponenteErstellen(k, "  Band 1 ", "x", "\tTransportieren ", false), Fehlfeld::Keines);
  EXPECT_EQ(k.Name, "Band 1");
  EXPECT_EQ(k.Gruppe, "Transportieren");
}

// Up to 32 characters stay as they are. Longer text keeps 29 and gains a blank and three dots, so
// the result has 33 characters, one more than the limit. Trimming comes first: 32 letters with two
// blanks on each side are not shortened. In the umlaut case two letters give way to one, leaving
// 39 characters, of which the umlaut and 28 letters remain.
TEST_F(KomponentenangabenTest, BezeichnungUeber32ZeichenWirdGekuerzt) {
  struct Fall {
    std::string text;
    std::string ergebnis;
  } const faelle[] = {
      {std::string(32, 'a'), std::string(32, 'a')},
      {std::string(33, 'a'), std::string(29, 'a') + " ..."},
      {std::string(40, 'b'), std::string(29, 'b') + " ..."},
      {"  " + std::string(32, 'c') + "  ", std::string(32, 'c')},
      {std::string(40, 'a').replace(0, 2, "ä"), "ä" + std::string(28, 'a') + " ..."},  // characters, not bytes
      {"", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(KuerzeBezeichnung(f.text), f.ergebnis);
  }
}

// The substitute appears for an empty text; any other text here is passed through unchanged.
TEST_F(KomponentenangabenTest, ErsatztexteFuerLokaleKomponenten) {
  EXPECT_EQ(KomponentennameText(""), "Lokale Komponente, kein Name");
  EXPECT_EQ(KomponentengruppeText(""), "Lokale Komponente, keine Gruppe");
  EXPECT_EQ(KomponentennameText("Band"), "Band");
  EXPECT_EQ(KomponentengruppeText("Greifen"), "Greifen");
}

// Having a name and being valid are separate questions. Symbols from 0 to 127 are valid, but 33
// and 127 have no name and give an empty text, as do numbers outside the range.
TEST_F(KomponentenangabenTest, SymbolnamenUndGueltigeSymbole) {
  struct Fall {
    int symbol;
    const char* name;
  } const faelle[] = {
      {0, "Teile"},    {8, "Nutenrofile"}, {9, "Werkstücke"}, {12, "Pneumatik"}, {14, "Ordner"}, {26, "Transportieren"},
      {27, "Greifen"}, {29, "Zuführen"},   {32, "Stumpf"},    {33, ""},          {127, ""},      {-1, ""},
      {128, ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(Symbolname(f.symbol), f.name) << f.symbol;
  EXPECT_TRUE(IstKatalogsymbol(32));
  EXPECT_TRUE(IstKatalogsymbol(127));
  EXPECT_FALSE(IstKatalogsymbol(128));
  EXPECT_FALSE(IstKatalogsymbol(-1));
}

}  // namespace
