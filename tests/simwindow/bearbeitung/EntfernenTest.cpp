// Removing elements from the fixture station: every reference behind a
// removed element follows, references to it end, dependants move to the
// lower base, the project's mesh copy goes with its last user.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "BearbeitungSupport.h"
#include "catalog/Katalogeinfuegung.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "simwindow/Elemententfernung.h"
#include "simwindow/Positionierung.h"

namespace bearbeitungstest {
namespace {

using ::testing::ElementsAre;

// Copies the list into a vector, so that ElementsAre checks length and order together.
std::vector<std::int32_t> Liste(const Auswahlliste& l) { return {l.begin(), l.end()}; }
std::vector<Elementverweis> Mitglieder(int station, Elementverweis c) {
  // An element that is no component of the station gives an empty list; otherwise the first
  // Mitgliederanzahl entries count, whatever else the storage holds.
  const Komponentendaten* k = KomponenteVon(station, c);
  if (k == nullptr) return {};
  return {k->Mitglieder.begin(), k->Mitglieder.begin() + k->Mitgliederanzahl};
}

using Entfernen = Bearbeitung;

// Bodies and components are numbered separately. Removing body 3 turns body 5 into 4, leaves 2
// alone and ends a reference to 3 itself, while component 4 stays as it is. Removing component 2
// turns component 4 into 3 and leaves body 7 alone.
TEST(Nachruecken, FollowsTheRuleOfEachKind) {
  struct Fall {
    Elementverweis v, weg, erwartet;
  } faelle[] = {
      {5, 3, 4},
      {3, 3, KeinVerweis},
      {2, 3, 2},
      {KeinVerweis, 3, KeinVerweis},
      {KomponentenVerweis(4), 3, KomponentenVerweis(4)},
      {KomponentenVerweis(4), KomponentenVerweis(2), KomponentenVerweis(3)},
      {KomponentenVerweis(2), KomponentenVerweis(2), KeinVerweis},
      {7, KomponentenVerweis(2), 7},
  };
  for (const Fall& f : faelle) EXPECT_EQ(NachEntfernung(f.v, f.weg), f.erwartet) << f.v << " " << f.weg;
}

// Removes body 1 of 13. References of many kinds are planted first; afterwards those above 1 must
// be one lower and those to 1 itself must be gone.
TEST_F(Entfernen, OneBodyOfThreeShiftsEveryReferenceBehindIt) {
  Stationsdaten& st = Stationstabelle[0];
  // The key is copied by value, because the record it comes from moves to another place during the
  // removal.
  const Signalkennung sensor = Koerper(0, kDritter)->Eigenschaften[0].Kennung;
  ASSERT_EQ(ErmittlePartner(sensor), BildeKennung(4, 0, 0));
  const int eigenschaften = st.Eigenschaftsanzahl;
  Testfenster& f = F();
  // The saved selection is filled by hand with 5, 1 and 8. Body 1 goes, so 4 and 7 must remain, in
  // the same order.
  f.gesichert.Gesichert = true;
  f.gesichert.GewaehlterKoerper = kKlon;
  f.gesichert.Koerper.Anhaengen(kWerkstueck);
  f.gesichert.Koerper.Anhaengen(kOben);
  f.gesichert.Koerper.Anhaengen(kKlon);
  f.gesichert.Abstandselement = kKlon;
  f.bearbeitung.SetzeAktiveBasis(kMotor1, "Motor links");
  f.auswahl.Texturkoerper = kTextur;
  f.szene.KopiertesElement = kSenkenteil;
  Positionierpalette& p = Werkzeugpalette();
  // Ties the slots of the tray to station 0, the station being edited. One slot refers to a body
  // behind the removed one, the other to the removed body itself.
  p.Fokusstation = 0;
  p.Slots.P = kMotor1;
  p.Slots.R = kOben;

  f.Waehle(kOben);
  // Makes sure that just this one body is selected; otherwise the shifts by one below would mean
  // nothing.
  ASSERT_THAT(Liste(f.auswahl.Koerper), ElementsAre(kOben));
  f.EntferneAuswahl();

  EXPECT_EQ(st.Koerperanzahl, kKoerper - 1);
  EXPECT_STREQ(st.Koerperliste[1].Name, "Dritter");
  // Dritter stood on Oben: now on Oben's base.
  EXPECT_EQ(st.Koerperliste[1].Basis, kTisch);
  // Each body also stores its own number, which must match its new place in the list.
  for (int k = 0; k < st.Koerperanzahl; ++k) EXPECT_EQ(st.Koerperliste[k].Index, k);
  // The wire follows the sensor's key.
  const Signalkennung neu = Koerper(0, 1)->Eigenschaften[0].Kennung;
  EXPECT_EQ(ErmittlePartner(neu), BildeKennung(4, 0, 0));
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
  // Oben had no property, so the total stays the same.
  EXPECT_EQ(st.Eigenschaftsanzahl, eigenschaften);
  // Piles, producer and clone lists.
  EXPECT_EQ(st.Stapelliste[0].Kennung, kAuflage - 1);
  EXPECT_EQ(st.Stapelliste[0].Glieder[0], kWerkstueck - 1);
  EXPECT_EQ(st.Erzeuger[0], kVorlage - 1);
  EXPECT_EQ(st.Klone[0], kKlon - 1);
  EXPECT_EQ(st.Klonquellen[0], kVorlage - 1);
  // Members and owners.
  EXPECT_THAT(Mitglieder(0, kArm), ElementsAre(kArmteil - 1, kHand));
  EXPECT_THAT(Mitglieder(0, kHand), ElementsAre(kHandteil - 1));
  EXPECT_THAT(Mitglieder(0, kSenke), ElementsAre(kSenkenteil - 1));
  EXPECT_EQ(Koerper(0, kArmteil - 1)->Mutter, kArm);
  // The robot's joint base.
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Achsbasis[0], kArmteil - 1);
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Sockelelement, kArm);
  // The saved selection, the active base, the texture body, the hand-over
  // reference and the tray's slots.
  EXPECT_EQ(f.gesichert.GewaehlterKoerper, kKlon - 1);
  EXPECT_THAT(Liste(f.gesichert.Koerper), ElementsAre(kWerkstueck - 1, kKlon - 1));
  EXPECT_EQ(f.gesichert.Abstandselement, kKlon - 1);
  EXPECT_EQ(f.aktiveBasis, kMotor1 - 1);
  EXPECT_EQ(Einfuegebasis.Element, kMotor1 - 1);
  EXPECT_EQ(f.auswahl.Texturkoerper, kTextur - 1);
  EXPECT_EQ(f.szene.KopiertesElement, kSenkenteil - 1);
  EXPECT_EQ(p.Slots.P, kMotor1 - 1);
  // This slot pointed at Oben, so it is emptied instead of shifted.
  EXPECT_EQ(p.Slots.R, KeinVerweis);
  // The selection is empty, the scene and the robots were refreshed.
  EXPECT_EQ(f.auswahl.Koerper.Anzahl, 0);
  EXPECT_EQ(f.auswahl.GewaehlterKoerper, -1);
  EXPECT_EQ(f.umgebung.szenen, 1);
  EXPECT_THAT(f.umgebung.roboter, ElementsAre(0));
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  // The removal neither asks nor reports anything.
  EXPECT_TRUE(boxen.Calls().empty());
}

// Here bodies and components go together, so both numberings shift: 13 bodies become 11, and of
// three components only Senke is left, moving from number 2 to 0.
TEST_F(Entfernen, AComponentWithItsBodiesLeavesNoDanglingMember) {
  Stationsdaten& st = Stationstabelle[0];
  const int eigenschaften = st.Eigenschaftsanzahl;
  const int signale = st.Signalanzahl;
  Testfenster& f = F();
  f.Waehle(KoerperVerweis(kHandteil));
  // Picking Handteil selects everything in the outermost component around it, so Armteil comes
  // along. The inner component Hand is listed before its owner.
  ASSERT_THAT(Liste(f.auswahl.Koerper), ElementsAre(kArmteil, kHandteil));
  ASSERT_THAT(Liste(f.auswahl.Komponenten), ElementsAre(kHand, kArm));
  f.EntferneAuswahl();

  EXPECT_EQ(st.Koerperanzahl, kKoerper - 2);
  EXPECT_EQ(st.Komponentenanzahl, 1);
  EXPECT_STREQ(st.Komponentenliste[0].Texte[2], "Senke");
  EXPECT_EQ(st.Komponentenliste[0].Index, 0);
  // Senkenteil was body 12 and two bodies in front of it are gone, so it is now 10.
  EXPECT_THAT(Mitglieder(0, KomponentenVerweis(0)), ElementsAre(kSenkenteil - 2));
  EXPECT_EQ(Koerper(0, kSenkenteil - 2)->Mutter, KomponentenVerweis(0));
  // Every owner and base that is left must be empty or lead to an existing element; a number that
  // was not shifted could point past the end of the list.
  for (int k = 0; k < st.Koerperanzahl; ++k) {
    const Koerperdaten& b = st.Koerperliste[k];
    EXPECT_TRUE(b.Mutter == KeinVerweis || KomponenteVon(0, b.Mutter) != nullptr) << k;
    EXPECT_TRUE(b.Basis == KeinVerweis || KoerperVon(0, b.Basis) != nullptr || KomponenteVon(0, b.Basis) != nullptr);
  }
  // The partner of station 1's source follows the sink's new number.
  EXPECT_EQ(Stationstabelle[1].Komponentenliste[0].Eigenschaften[0].NegGrenzeGesetzt,
            BildeStationselementverweis(0, KomponentenVerweis(0)));
  // The lamp's signal and the robot built on the arm are gone.
  EXPECT_EQ(st.Eigenschaftsanzahl, eigenschaften - 1);
  EXPECT_EQ(st.Signalanzahl, signale - 1);
  const Roboterdaten& r = Robotertabelle[0].Roboter[0];
  EXPECT_EQ(r.Sockelelement, KeinVerweis);
  EXPECT_EQ(r.Achselement[0], KeinVerweis);
  // The first input and the last output stand for both signal arrays, which the fixture filled
  // completely.
  EXPECT_EQ(r.SignaleDigiIn[0], KeineKennung);
  EXPECT_EQ(r.SignaleDigiOut[7], KeineKennung);
  EXPECT_EQ(f.auswahl.Komponenten.Anzahl, 0);
}

// Unlike a base that merely moves up, a removed one cannot be followed. The window's own base and
// the global Einfuegebasis must both fall back, name included.
TEST_F(Entfernen, ARemovedActiveBaseResetsToTheWorld) {
  Testfenster& f = F();
  f.bearbeitung.SetzeAktiveBasis(kOben, "Oben");
  f.Waehle(kOben);
  f.EntferneAuswahl();
  EXPECT_EQ(f.aktiveBasis, KeinVerweis);
  EXPECT_EQ(f.basisname, "Weltkoordinaten");
  EXPECT_EQ(Einfuegebasis.Element, KeinVerweis);
  EXPECT_EQ(Einfuegebasis.Name, "Weltkoordinaten");
}

TEST_F(Entfernen, ARemovedCloneLeavesTheCloneListAndARemovedSinkItsPartner) {
  Testfenster& f = F();
  f.Waehle(kKlon);
  f.EntferneAuswahl();
  EXPECT_EQ(Stationstabelle[0].Klonanzahl, 0);
  // The template is body 7 and the removed clone was 8, so the template keeps its number.
  EXPECT_EQ(Stationstabelle[0].Erzeuger[0], kVorlage);

  // With the clone gone, Senkenteil has moved from 12 to 11.
  f.Waehle(KoerperVerweis(kSenkenteil - 1));
  ASSERT_THAT(Liste(f.auswahl.Komponenten), ElementsAre(kSenke));
  f.EntferneAuswahl();
  // The link is held in station 1, so removing the sink has to reach into the other station's
  // table.
  EXPECT_EQ(Stationstabelle[1].Komponentenliste[0].Eigenschaften[0].NegGrenzeGesetzt, KeinVerweis);
}

TEST_F(Entfernen, ATexturedBodyLowersTheTextureCount) {
  Testfenster& f = F();
  f.Waehle(kTextur);
  f.EntferneAuswahl();
  EXPECT_EQ(Stationstabelle[0].Texturanzahl, 0);
  // The release must name the number the body had before the removal; afterwards 11 belongs to
  // Senkenteil.
  EXPECT_THAT(f.umgebung.freigegeben, ElementsAre(kTextur));
}

TEST_F(Entfernen, TheProjectsMeshCopyGoesOnlyWithItsLastUser) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that happen at the same time out of each other's folder.
  const fs::path ordner = fs::temp_directory_path() / ("korvanta-entfernen-" + std::to_string(::getpid()));
  fs::create_directories(ordner / "Demo" / "Motor");
  std::ofstream(ordner / "Demo" / "Motor.x") << "xof 0303txt 0032\n";
  std::ofstream(ordner / "Demo" / "Motor" / "Motor.bmp") << "BM";
  // Lies beside the project folder Demo, exactly where the name ../Draussen would lead from inside
  // it.
  std::ofstream(ordner / "Draussen.x") << "x";
  Anwendungsdaten.Projektordner = ordner.string() + "/";
  Anwendungsdaten.Projektname = "Demo";
  Testfenster& f = F();

  f.Waehle(kMotor1);
  f.EntferneAuswahl();
  // Motor rechts still uses the mesh file, so the file and its folder must stay.
  EXPECT_TRUE(fs::exists(ordner / "Demo" / "Motor.x"));
  EXPECT_TRUE(fs::exists(ordner / "Demo" / "Motor"));

  // The first motor was body 9, so the second has moved from 10 to 9.
  f.Waehle(kMotor2 - 1);
  f.EntferneAuswahl();
  EXPECT_FALSE(fs::exists(ordner / "Demo" / "Motor.x"));
  EXPECT_FALSE(fs::exists(ordner / "Demo" / "Motor"));

  // A name that is no plain file name deletes nothing outside the project.
  Koerperdaten& t = *Koerper(0, kTisch);
  t.Form = CadFormwort;
  std::snprintf(t.Modellname, ModellnameLaenge, "%s", "../Draussen");
  f.Waehle(kTisch);
  f.EntferneAuswahl();
  EXPECT_TRUE(fs::exists(ordner / "Draussen.x"));
  fs::remove_all(ordner);
}

// With nothing selected no body goes, yet the scene and the robots are still refreshed once.
TEST_F(Entfernen, AnEmptySelectionStillRefreshesEverything) {
  Testfenster& f = F();
  f.EntferneAuswahl();
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, kKoerper);
  EXPECT_EQ(f.umgebung.szenen, 1);
  EXPECT_THAT(f.umgebung.roboter, ElementsAre(0));
}

TEST_F(Entfernen, TheSavedSelectionComesBackWithItsMarks) {
  Testfenster& f = F();
  f.Waehle(kOben);
  f.szene.Auswahltext = "Ausdehnung (1.00,2.00,3.00)";
  f.bearbeitung.SichereAuswahl();
  // Saving also takes the highlight off the bodies.
  EXPECT_EQ(Koerper(0, kOben)->Markiert, 0);
  // List and text are emptied by hand, so what comes back can only stem from the saved copy.
  f.auswahl.Koerper.Leeren();
  f.szene.Auswahltext.clear();
  f.bearbeitung.StelleAuswahlWieder();
  EXPECT_THAT(Liste(f.auswahl.Koerper), ElementsAre(kOben));
  EXPECT_EQ(Koerper(0, kOben)->Markiert, 1);
  EXPECT_EQ(f.szene.Auswahltext, "Ausdehnung (1.00,2.00,3.00)");
}

}  // namespace
}  // namespace bearbeitungstest
