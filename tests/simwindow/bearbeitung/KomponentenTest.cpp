// Making, releasing and saving components on the fixture station.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

#include "BearbeitungSupport.h"
#include "catalog/Katalogtabellen.h"
#include "model/ElementRelations.h"
#include "model/Modellschleifen.h"
#include "model/WorldTransform.h"
#include "project/Komponentendatei.h"
#include "simwindow/Komponentenbildung.h"

namespace bearbeitungstest {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Follows components from their making out of a selection, through their release, to a .cmp file
// that is inserted into another station. The fixture points Programmordner at a temporary folder
// with MyComponents in it and puts the dialog's reply into umgebung.antwort, which a test may
// adjust before it selects elements and calls the function under test. The checks then read the
// station's records, the component table's next number and the files in that folder.
class Komponenten : public Bearbeitung {
 protected:
  void SetUp() override {
    Bearbeitung::SetUp();
    ordner = fs::temp_directory_path() / ("korvanta-komponenten-" + std::to_string(::getpid()));
    fs::remove_all(ordner);
    fs::create_directories(ordner / "MyComponents");
    Anwendungsdaten.Programmordner = ordner.string();
    Umgebungsprotokoll& u = F().umgebung;
    u.antwort.Name = "Paar";
    u.antwort.Gruppe = "Testgruppe";
    u.antwort.Bezeichnung = "Tischpaar";
    u.antwort.Symbol = 7;
  }
  void TearDown() override {
    Bearbeitung::TearDown();
    fs::remove_all(ordner);
  }
  // Adds the comparison's 0 or 1 per entry, so files with another extension do not count.
  int Dateien() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(ordner / "MyComponents")) n += e.path().extension() == ".cmp";
    return n;
  }
  fs::path ordner;
};

void ErwarteNah(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  EXPECT_NEAR(a.x, b.x, 0.05f);
  EXPECT_NEAR(a.y, b.y, 0.05f);
  EXPECT_NEAR(a.z, b.z, 0.05f);
}

TEST_F(Komponenten, ACreatedComponentStandsAtTheBoxesMidpoint) {
  F().umgebung.antwort.Verfuegbarkeit = 1;  // "Lokal"
  F().Waehle(kTisch);
  F().WaehleDazu(kMotor1);
  ASSERT_TRUE(KomponenteErstellen(F().bearbeitung));
  const Stationsdaten& st = Stationstabelle[0];
  ASSERT_EQ(st.Komponentenanzahl, kKomponenten + 1);
  const Elementverweis n = KomponentenVerweis(kKomponenten);
  const Komponentendaten& c = st.Komponentenliste[kKomponenten];
  EXPECT_STREQ(c.Texte[0], "Paar");
  EXPECT_STREQ(c.Texte[2], "Tischpaar");
  // The midpoint is that of the joint box, not the mean of the centres: kTisch is centred at Z = 0
  // and kMotor1 at 600, which would average 300, while the box gives 275.
  EXPECT_FLOAT_EQ(c.Position[0], 0.0f);
  EXPECT_FLOAT_EQ(c.Position[1], 50.0f);
  EXPECT_FLOAT_EQ(c.Position[2], 275.0f);
  EXPECT_THAT(std::vector<Elementverweis>(c.Mitglieder.begin(), c.Mitglieder.end()), ElementsAre(kTisch, kMotor1));
  for (int k : {kTisch, kMotor1}) {
    EXPECT_EQ(st.Koerperliste[k].Mutter, n);
    EXPECT_EQ(st.Koerperliste[k].Basis, n);
  }
  // Members are stored relative to the new component: for kTisch Y is 25 - 50 = -25 and Z is 0 -
  // 275 = -275, for kMotor1 Z is 600 - 275 = 325.
  EXPECT_FLOAT_EQ(st.Koerperliste[kTisch].Position[1], -25.0f);
  EXPECT_FLOAT_EQ(st.Koerperliste[kTisch].Position[2], -275.0f);
  EXPECT_FLOAT_EQ(st.Koerperliste[kMotor1].Position[2], 325.0f);
  // Oben stood on Tisch: it now stands on the component, its position kept.
  EXPECT_EQ(st.Koerperliste[kOben].Basis, n);
  EXPECT_FLOAT_EQ(st.Koerperliste[kOben].Position[1], 75.0f);
  // Lokal: no file, the number stays.
  EXPECT_EQ(Dateien(), 0);
  EXPECT_EQ(Komponententabelle.NaechsteKomponentennummer, 0);
  EXPECT_EQ(F().umgebung.gezeigt.Name, "Neue Komponente");
  EXPECT_FALSE(F().umgebung.gezeigt.LokalNichtErlaubt);
  // World poses rebuilt from the relative records must put kTisch back where it stood: Y 50 - 25 =
  // 25, Z 275 - 275 = 0.
  Weltlagen(0);
  ErwarteNah(Weltposition(0, kTisch), D3DXVECTOR3(0, 25, 0));
}

TEST_F(Komponenten, FreePartsAreRefusedBeforeTheDialog) {
  F().Waehle(kTisch);
  // One free part among the selected bodies is enough for a refusal, and dialoge staying 0 shows
  // that the check comes before the user is asked.
  F().WaehleDazu(kWerkstueck);
  EXPECT_FALSE(KomponenteErstellen(F().bearbeitung));
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text,
            "Auswahl enthält freie Teile !\n\nEntfernen Sie diese vor dem Erstellen aus der Auswahl !");
  EXPECT_EQ(F().umgebung.dialoge, 0);
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, kKomponenten);
}

TEST_F(Komponenten, ACancelledDialogOrAFailedMemberArrayChangesNothing) {
  F().Waehle(kTisch);
  F().umgebung.dialogOk = false;
  EXPECT_FALSE(KomponenteErstellen(F().bearbeitung));
  F().umgebung.dialogOk = true;
  // Makes the member array's allocation fail after the dialog was accepted. The Mutter of kTisch
  // must still be empty afterwards, or the body would name a component that does not exist.
  FeldFehlschlagIn = 1;
  EXPECT_FALSE(KomponenteErstellen(F().bearbeitung));
  EXPECT_NE(boxen.Last().text.find("KomponenteErstellen:1"), std::string::npos);
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, kKomponenten);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[kTisch].Mutter, KeinVerweis);
}

TEST_F(Komponenten, ReleasingOnARotatedBaseKeepsEveryMembersWorldPose) {
  Komponentendaten& arm = *::Komponente(0, 0);
  arm.Basis = kTisch;
  arm.Drehung[1] = 30.0f;
  // With kTisch turned about two axes and the arm about one, the members' new poses come from
  // combined rotations, which adding up angles would not reproduce.
  Koerper(0, kTisch)->Drehung[1] = 90.0f;
  Koerper(0, kTisch)->Drehung[0] = 20.0f;
  Weltlagen(0);
  const D3DXVECTOR3 armteil = Weltposition(0, kArmteil), hand = Weltposition(0, kHand);
  Elementbeziehungen rel(0);
  Einheitsvektoren vorher;
  // Positions alone cannot show a lost rotation, so the body's axes are kept for comparison too.
  ASSERT_TRUE(rel.ErmittleEinheitsvektor(kArmteil, OhneBewegung, vorher));

  F().Waehle(kArmteil);
  ASSERT_EQ(F().auswahl.AktuellesElement, kArm);
  LoeseKomponente(F().bearbeitung);

  const Stationsdaten& st = Stationstabelle[0];
  EXPECT_EQ(st.Komponentenanzahl, kKomponenten - 1);
  // Removing component 0 moves the later ones down by one: Hand goes from 1 to 0 and Senke from 2
  // to 1. References by index, such as the Mutter of their bodies, have to follow.
  EXPECT_STREQ(st.Komponentenliste[0].Texte[2], "Hand");
  EXPECT_EQ(st.Koerperliste[kArmteil].Mutter, KeinVerweis);
  // Members take over the base and the mother of the released component, here kTisch and none.
  EXPECT_EQ(st.Koerperliste[kArmteil].Basis, kTisch);
  EXPECT_EQ(st.Komponentenliste[0].Mutter, KeinVerweis);
  EXPECT_EQ(st.Komponentenliste[0].Basis, kTisch);
  EXPECT_EQ(st.Koerperliste[kHandteil].Mutter, KomponentenVerweis(0));
  EXPECT_EQ(st.Koerperliste[kSenkenteil].Mutter, KomponentenVerweis(1));
  ErwarteNah(Weltposition(0, kArmteil), armteil);
  ErwarteNah(Weltposition(0, KomponentenVerweis(0)), hand);
  Einheitsvektoren nachher;
  ASSERT_TRUE(rel.ErmittleEinheitsvektor(kArmteil, OhneBewegung, nachher));
  ErwarteNah(nachher.X, vorher.X);
  ErwarteNah(nachher.Z, vorher.Z);
  // The robot built on the component lost its signals; the selection is empty.
  EXPECT_EQ(Robotertabelle[0].Roboter[0].SignaleDigiIn[0], KeineKennung);
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Sockelelement, KeinVerweis);
  EXPECT_EQ(F().auswahl.Koerper.Anzahl, 0);
}

TEST_F(Komponenten, ASavedComponentInsertedAgainGivesTheSameBodiesAndProperties) {
  Komponententabelle.NaechsteKomponentennummer = 0x1a;
  F().Waehle(kSenkenteil);
  ASSERT_EQ(F().auswahl.AktuellesElement, kSenke);
  F().umgebung.antwort.Name = "Ablage";
  F().umgebung.antwort.Gruppe = "Senken";
  F().umgebung.antwort.Bezeichnung = "Ablage mit Senke";
  ASSERT_TRUE(KomponenteSpeichernAls(F().bearbeitung));
  EXPECT_TRUE(F().umgebung.gezeigt.LokalNichtErlaubt);
  EXPECT_EQ(F().umgebung.gezeigt.Name, "Senke");
  EXPECT_EQ(F().umgebung.gezeigt.Symbol, 31);
  // The file name is U plus the number as eight hex digits, so 0x1a gives 0000001a. Saving then
  // advances the number to 0x1b, which keeps the next file from reusing the name.
  const fs::path datei = ordner / "MyComponents" / "U0000001a.cmp";
  ASSERT_TRUE(fs::exists(datei));
  EXPECT_EQ(Komponententabelle.NaechsteKomponentennummer, 0x1b);
  EXPECT_THAT(F().umgebung.katalog, ElementsAre("Senken", "Ablage"));
  // The catalogue knows it at once.
  bool gefunden = false;
  for (int g = 0; g < Komponententabelle.Gruppenanzahl; ++g)
    if (Komponententabelle.Gruppenname[g] == "Senken") gefunden = Komponententabelle.Eintragsanzahl[g] == 1;
  EXPECT_TRUE(gefunden);

  // Inserting into station 1 makes the data come through the file, since the source component
  // stands in station 0.
  const int c = projekt::FuegeKomponenteEin(datei.string(), 1, true, false);
  ASSERT_GE(c, 0);
  const Stationsdaten& s1 = Stationstabelle[1];
  const Komponentendaten& k = s1.Komponentenliste[c];
  EXPECT_STREQ(k.Texte[2], "Ablage mit Senke");
  ASSERT_EQ(k.Mitgliederanzahl, 1);
  const Koerperdaten* b = KoerperVon(1, k.Mitglieder[0]);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->Name, "Senkenteil");
  EXPECT_FLOAT_EQ(b->Parameter[0], 200.0f);
  ASSERT_EQ(k.Eigenschaftsanzahl, 1);
  EXPECT_EQ(k.Eigenschaften[0].Kategorie, KategorieQuelleSenke);
  EXPECT_EQ(k.Eigenschaften[0].Art, ArtSenke);
}

}  // namespace
}  // namespace bearbeitungstest
