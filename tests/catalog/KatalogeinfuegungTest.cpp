/*
 * Drives the insertion of a catalogue entry into a station, with a fake user interface and real
 * files in a temporary folder. FuegeKatalogeintragEin takes group and entry, refuses when target,
 * entry or room is lacking, asks the fake dialog, then appends behind the existing elements,
 * brings mesh files into the project and has the meshes built. The fixture starts station 2 with
 * 10 bodies and 4 components, so new indices and shifted references begin at 10 and 4. Stations
 * and application data are global and are reset around a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/services/TestServices.h"
#include "project/IniSatzformat.h"

namespace fs = std::filesystem;
using projekt::Eigenschaftszeile;
using projekt::Koerperzeile;
using projekt::Komponentenzeile;

namespace {

// Dialogs and scene windows as the insertion sees them.
class Oberflaeche : public Katalogoberflaeche {
 public:
  // Keeps a copy before changing anything, so teil shows the defaults the insertion offered, not
  // the answers. The loop comes after OeffneTeilangaben, so its values are what reaches the body:
  // parameter 2 becomes 102.
  bool TeilParametrieren(TeilParametrierenAngaben& a) override {
    teil = a;
    ++dialoge;
    if (!ok) return false;
    OeffneTeilangaben(a);
    for (int i = 0; i < a.Parameteranzahl; ++i) a.Parameter[i] = 100.0f + static_cast<float>(i);
    a.Position[0] = 12.5f;
    a.Bezeichnung = bezeichnung.empty() ? a.Bezeichnung : bezeichnung;
    return true;
  }
  // Fills in its answers even when ok is false, so a cancelled dialog hands back changed values
  // that must still not reach the station.
  bool KomponenteParametrieren(KomponenteParametrierenAngaben& a) override {
    komponente = a;
    ++dialoge;
    a.Position[1] = 300.0f;
    a.Orientierung[2] = 90.0f;
    if (!bezeichnung.empty()) a.Bezeichnung = bezeichnung;
    return ok;
  }
  bool SzenenfensterOffen(int station) override { return station == 2 || station == 3; }
  bool EigenschaftsdialogOffen(int station) override { return eigenschaften && station == 2; }
  // Bodies with 5 in the upper 16 bits of Form take their shape from the file Modellname plus .x.
  // The list meshes keeps the order of the calls, so a test can demand that bodies are built in
  // index order.
  void ErzeugeKoerperMesh(int station, Koerperdaten& k) override {
    // The mesh file is in the project before the mesh is built.
    if ((k.Form >> 16) == 5) meshdateiDa = fs::exists(projekt / (std::string(k.Modellname) + ".x"));
    meshes.push_back(k.Index);
  }
  void AktualisiereStrukturbaum() override { ++baum; }
  void AktualisiereRoboter(int station) override { roboter.push_back(station); }

  // Setting ok to false plays the cancel button; an empty bezeichnung leaves the offered name as
  // it is.
  bool ok = true;
  bool eigenschaften = false;
  std::string bezeichnung;
  int dialoge = 0, baum = 0;
  bool meshdateiDa = false;
  std::vector<int> meshes, roboter;
  TeilParametrierenAngaben teil;
  KomponenteParametrierenAngaben komponente;
  fs::path projekt;
};

Koerperdaten Koerper(const char* name, Elementverweis basis, Elementverweis mutter) {
  Koerperdaten k;
  std::strcpy(k.Name, name);
  k.Basis = basis;
  k.Mutter = mutter;
  k.Parameteranzahl = 3;
  k.Parameter[0] = k.Parameter[1] = k.Parameter[2] = 50.0f;
  return k;
}

class KatalogeinfuegungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
    // The test's own name is part of the folder, so tests running side by side do not share files;
    // remove_all clears what an aborted run left.
    ordner = fs::temp_directory_path() /
             ("korvanta-einfuegen-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(ordner);
    fs::create_directories(ordner / "Components");
    fs::create_directories(ordner / "Projects" / "Anlage");
    Anwendungsdaten.Programmordner = ordner.string();
    Anwendungsdaten.Projektordner = (ordner / "Projects").string() + "/";
    Anwendungsdaten.Projektname = "Anlage";
    Anwendungsdaten.Stationsanzahl = 4;
    for (int s = 0; s < 4; ++s) Stationstabelle[s].Stationname = "S" + std::to_string(s + 1) + ": Station";
    // Makes "S4: Station" a mere prefix of a station name, to be refused by the exact match.
    Stationstabelle[3].Stationname = "S4: Station B";
    ober.projekt = ordner / "Projects" / "Anlage";
    // The former interface is kept for TearDown, since ober dies with the fixture.
    alt = SetzeKatalogoberflaeche(&ober);
    // Has to succeed before the lists of station 2 are written; if not, ASSERT leaves SetUp at
    // once.
    ASSERT_EQ(LegeSzenenfelderAn(2), 0);
    Stationsdaten& s = Stationstabelle[2];
    for (int i = 0; i < 10; ++i) s.Koerperliste[i] = Koerper("Alt", KeinVerweis, KeinVerweis);
    s.Koerperanzahl = 10;
    s.Komponentenanzahl = 4;
  }
  void TearDown() override {
    // Takes the pointer to ober out of use first, and flushes the profiles while their files still
    // exist.
    SetzeKatalogoberflaeche(alt);
    FlushAllProfiles();
    ResetGlobals();
    fs::remove_all(ordner);
  }

  // A component file of 3 bodies and 1 component: body 0 on the world, body
  // 1 on body 0, body 2 on the component; the component holds all three.
  void Dreierkomponente(const std::string& name = "hub.cmp", const std::string& netzname = "") {
    std::ofstream f(ordner / "Components" / name, std::ios::binary);
    f << "[Info]\r\nGruppe=Pneumatik\r\nBezeichnung=Hubeinheit\r\nKommentar=Hub links\r\nIcon=12\r\n";
    f << "[Koerperdaten]\r\nAnzahl=3\r\n";
    Koerperdaten k0 = Koerper("Grund", KeinVerweis, KomponentenVerweis(0));
    Koerperdaten k1 = Koerper("Kolben", 0, KomponentenVerweis(0));
    Koerperdaten k2 = Koerper("Kopf", KomponentenVerweis(0), KomponentenVerweis(0));
    // Replaces the base given above. No body 7 exists among three, so the insertion must turn it
    // into -1 instead of shifting it to 17.
    k2.Basis = 7;  // outside the file's bodies
    if (!netzname.empty()) {
      // A given netzname turns body 1 into a mesh body, whose file must then be fetched from the
      // catalogue.
      k1.Form = 0x50000;
      std::strcpy(k1.Modellname, netzname.c_str());
    }
    f << "K0=" << Koerperzeile(k0, true) << "\r\nK1=" << Koerperzeile(k1, true) << "\r\nK2=" << Koerperzeile(k2, true)
      << "\r\n";
    Komponentendaten c;
    std::strcpy(c.Texte[0], "Hubeinheit");
    c.Basis = KeinVerweis;
    c.Mutter = KeinVerweis;
    // Mitglieder needs its room for three before the entries are written.
    EXPECT_TRUE(c.Mitglieder.Anlegen(3));
    c.Mitgliederanzahl = 3;
    c.Mitglieder[0] = 0;
    c.Mitglieder[1] = 1;
    c.Mitglieder[2] = 2;
    f << "[Komponentendaten]\r\nAnzahl=1\r\nK0=" << Komponentenzeile(c) << "\r\n";
    Eigenschaft e;
    std::strcpy(e.Bezeichnung, "Quelle");
    e.Kategorie = KategorieQuelleSenke;
    e.Art = ArtQuelle;
    e.NegGrenzeGesetzt = 5;
    // The 1 names the body within the file, so after the insertion the property belongs to 10 + 1.
    f << "[Eigenschaften]\r\nAnzahl=1\r\nE0=" << Eigenschaftszeile(1, 0x00200004, e) << "\r\n";
  }
  // The text inhalt goes into the .x file and the bitmap alike, so a test can tell from the
  // project copy which base it came from. Creating the mesh's folder makes the group folder as
  // well.
  void Meshdatei(const char* ordnername, const char* gruppe, const char* name, const char* inhalt) {
    const fs::path g = ordner / ordnername / gruppe;
    fs::create_directories(g / name);
    std::ofstream(g / (std::string(name) + ".x"), std::ios::binary) << inhalt;
    std::ofstream(g / name / "Bild.bmp", std::ios::binary) << "BM" << inhalt;
  }
  // Yields an empty text for a file that does not exist, so a failed copy shows up as a mismatch.
  std::string Inhalt(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path ordner;
  Oberflaeche ober;
  Katalogoberflaeche* alt = nullptr;
  // Declared before boxenAktiv, so it exists when the service is registered and outlives the
  // registration.
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

TEST_F(KatalogeinfuegungTest, KomponenteMitDreiKoerpernKommtHinterZehnUndVier) {
  Dreierkomponente();
  FuelleKomponententabelle(ordner);
  // Body 3 of station 2 is the active base; the component's own base in the file is the world, and
  // 3 must replace it.
  SetzeEinfuegebasis(2, 3, "Alt");
  ASSERT_EQ(FuegeKatalogeintragEin(2, "Pneumatik", "Hubeinheit"), Katalogergebnis::Eingefuegt);
  EXPECT_EQ(ober.komponente.Bezeichnung, "Hub links");
  EXPECT_EQ(ober.komponente.Name, "Hubeinheit");
  EXPECT_EQ(ober.komponente.Gruppe, "Pneumatik");
  EXPECT_EQ(ober.komponente.Basis, "Alt");
  const Stationsdaten& s = Stationstabelle[2];
  ASSERT_EQ(s.Koerperanzahl, 13);
  ASSERT_EQ(s.Komponentenanzahl, 5);
  EXPECT_STREQ(s.Koerperliste[10].Name, "Grund");
  EXPECT_EQ(s.Koerperliste[10].Basis, KeinVerweis);
  // 0 in the file becomes 0 + 10; the component reference below becomes 0 + 4, while the world
  // stays the world.
  EXPECT_EQ(s.Koerperliste[11].Basis, 10);
  EXPECT_EQ(s.Koerperliste[12].Basis, -1);  // body 7 is not in the file
  EXPECT_EQ(s.Koerperliste[12].Mutter, KomponentenVerweis(4));
  for (int i = 10; i < 13; ++i) EXPECT_EQ(s.Koerperliste[i].Index, i);
  const Komponentendaten& c = s.Komponentenliste[4];
  EXPECT_EQ(c.Index, 4);
  ASSERT_EQ(c.Mitgliederanzahl, 3);
  EXPECT_EQ(c.Mitglieder[0], 10);
  EXPECT_EQ(c.Mitglieder[2], 12);
  // The top component sits at the dialog's place on the active base.
  EXPECT_EQ(c.Basis, 3);
  EXPECT_FLOAT_EQ(c.Position[1], 300.0f);
  EXPECT_FLOAT_EQ(c.Startlage[1], 300.0f);
  EXPECT_FLOAT_EQ(c.Drehung[2], 90.0f);
  // Startlage holds the position in 0 to 2 and the rotation from 3 on, so Drehung[2] is found at
  // 5.
  EXPECT_FLOAT_EQ(c.Startlage[5], 90.0f);
  EXPECT_STREQ(c.Texte[0], "Hubeinheit");
  EXPECT_STREQ(c.Texte[1], "Pneumatik");
  EXPECT_STREQ(c.Texte[2], "Hub links");
  // The property is body 11's, unwired and without its old partner.
  ASSERT_EQ(s.Koerperliste[11].Eigenschaftsanzahl, 1);
  EXPECT_EQ(Partnerverweis(s.Koerperliste[11].Eigenschaften[0]), KeinVerweis);
  EXPECT_EQ(ober.meshes, (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(ober.roboter, std::vector<int>{2});
  EXPECT_EQ(ober.baum, 1);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
}

TEST_F(KatalogeinfuegungTest, AbbrechenLaesstDieStationUnveraendert) {
  Dreierkomponente();
  FuelleKomponententabelle(ordner);
  ober.ok = false;
  EXPECT_EQ(FuegeKatalogeintragEin(2, "Pneumatik", "Hubeinheit"), Katalogergebnis::Abgebrochen);
  EXPECT_EQ(FuegeKatalogeintragEin(2, "Grundkörper", "Quader"), Katalogergebnis::Abgebrochen);
  EXPECT_EQ(ober.dialoge, 2);
  EXPECT_EQ(Stationstabelle[2].Koerperanzahl, 10);
  EXPECT_EQ(Stationstabelle[2].Komponentenanzahl, 4);
  EXPECT_TRUE(ober.meshes.empty());
  EXPECT_EQ(ober.baum, 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);
}

TEST_F(KatalogeinfuegungTest, TeilMitVorgabenAufDerBasisDerZielstation) {
  SetzeEinfuegebasis(2, KomponentenVerweis(1), "Gestell");
  ASSERT_EQ(FuegeKatalogeintragEin(2, "Grundkörper", "Quader"), Katalogergebnis::Eingefuegt);
  EXPECT_EQ(ober.teil.Material, 1);
  EXPECT_EQ(ober.teil.Farbe, 0u);
  EXPECT_EQ(ober.teil.Bezeichnung, "Quader");
  EXPECT_EQ(ober.teil.Basis, "Gestell");
  // Slot 9 lies beyond Quader's three parameters and still carries the preset 100.
  EXPECT_FLOAT_EQ(ober.teil.Parameter[9], 100.0f);
  const Koerperdaten& k = Stationstabelle[2].Koerperliste[10];
  EXPECT_EQ(Stationstabelle[2].Koerperanzahl, 11);
  EXPECT_EQ(k.Index, 10);
  EXPECT_STREQ(k.Name, "Quader");
  EXPECT_EQ(k.Form, 0u);
  EXPECT_EQ(k.Material, 1);
  // The dialog was offered colour 0, yet the body gets this grey. As a signed 32-bit number
  // 0xFFC0C0C0 is -4144960, hence the cast.
  EXPECT_EQ(static_cast<std::uint32_t>(k.Farbe), 0xFFC0C0C0u);
  EXPECT_EQ(k.Basis, KomponentenVerweis(1));
  EXPECT_EQ(k.Mutter, KeinVerweis);
  EXPECT_EQ(k.Parameteranzahl, 3);
  EXPECT_FLOAT_EQ(k.Parameter[2], 102.0f);
  EXPECT_FLOAT_EQ(k.Position[0], 12.5f);
  EXPECT_FLOAT_EQ(k.Startlage[0], 12.5f);
  EXPECT_EQ(ober.meshes, std::vector<int>{10});
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
}

TEST_F(KatalogeinfuegungTest, BasisEinerAnderenStationZaehltAlsWelt) {
  // The base belongs to station 3; a reference is an index within its own station, so 2 would
  // point at an unrelated body here.
  SetzeEinfuegebasis(3, 2, "Fremd");
  ASSERT_EQ(FuegeKatalogeintragEin(2, "Grundkörper", "Kugel"), Katalogergebnis::Eingefuegt);
  EXPECT_EQ(ober.teil.Basis, "Weltkoordinaten");
  EXPECT_EQ(Stationstabelle[2].Koerperliste[10].Basis, KeinVerweis);
  // A base beyond the station's elements counts as the world too.
  SetzeEinfuegebasis(2, 55, "Weg");
  // 55 is past the 11 bodies that station 2 has after the insertion above.
  EXPECT_EQ(EinfuegebasisFuer(2).Element, KeinVerweis);
  EXPECT_EQ(EinfuegebasisFuer(2).Name, "Weltkoordinaten");
}

TEST_F(KatalogeinfuegungTest, MeshdateiKommtMitOrdnerInsProjektUndBehaeltIhrenNamen) {
  Meshdatei("FilesX", "Halter", "Winkel", "system");
  Meshdatei("MyFilesX", "Halter", "Winkel", "benutzer");
  FuelleCadDateitabelle(ordner);
  // The typed name goes to Name alone. Modellname names the file in the project, so it has to stay
  // Winkel or the mesh would not be found.
  ober.bezeichnung = "Mein Winkel";
  ASSERT_EQ(FuegeKatalogeintragEin(2, "Halter", "Winkel"), Katalogergebnis::Eingefuegt);
  EXPECT_EQ(ober.teil.Material, -1);
  const Koerperdaten& k = Stationstabelle[2].Koerperliste[10];
  EXPECT_STREQ(k.Name, "Mein Winkel");
  EXPECT_STREQ(k.Modellname, "Winkel");
  EXPECT_EQ(k.Form, 0x50000u);
  EXPECT_EQ(k.Parameteranzahl, 0);
  EXPECT_TRUE(ober.meshdateiDa);
  // The system copy is taken last.
  EXPECT_EQ(Inhalt(ober.projekt / "Winkel.x"), "system");
  EXPECT_EQ(Inhalt(ober.projekt / "Winkel" / "Bild.bmp"), "BMsystem");
}

TEST_F(KatalogeinfuegungTest, KomponenteMitMeshBringtDieMeshdateiVorDemBauen) {
  Meshdatei("FilesX", "Halter", "Winkel", "system");
  FuelleCadDateitabelle(ordner);
  Dreierkomponente("hub.cmp", "Winkel");
  FuelleKomponententabelle(ordner);
  ASSERT_EQ(FuegeKatalogeintragEin(2, "Pneumatik", "Hubeinheit"), Katalogergebnis::Eingefuegt);
  EXPECT_TRUE(ober.meshdateiDa);
}

TEST_F(KatalogeinfuegungTest, OhneProjektUndBeiPfadnamenWirdNichtsKopiert) {
  Meshdatei("FilesX", "Halter", "Winkel", "system");
  FuelleCadDateitabelle(ordner);
  EXPECT_FALSE(StelleMeshdateiBereit("../Winkel"));
  EXPECT_FALSE(StelleMeshdateiBereit("Halter/Winkel"));
  EXPECT_FALSE(StelleMeshdateiBereit(""));
  EXPECT_FALSE(StelleMeshdateiBereit("Fehlt"));
  EXPECT_TRUE(KatalogMeshdatei("../Winkel").empty());
  EXPECT_EQ(fs::path(KatalogMeshdatei("Winkel")), ordner / "FilesX" / "Halter" / "Winkel.x");
  // Winkel resolved just above, so the refusal comes from the project name Unknown and not from
  // the search.
  Anwendungsdaten.Projektname = "Unknown";
  EXPECT_FALSE(StelleMeshdateiBereit("Winkel"));
  EXPECT_FALSE(fs::exists(ober.projekt / "Winkel.x"));
}

TEST_F(KatalogeinfuegungTest, OffenerEigenschaftsdialogUndFehlendesZielFuegenNichtsEin) {
  ober.eigenschaften = true;
  EXPECT_EQ(FuegeKatalogeintragEin(2, "Grundkörper", "Quader"), Katalogergebnis::Ignoriert);
  EXPECT_EQ(FuegeKatalogeintragEin(-1, "Grundkörper", "Quader"), Katalogergebnis::KeinZiel);
  // Station 3 has no property dialog open, so the result is about the entry alone.
  EXPECT_EQ(FuegeKatalogeintragEin(3, "Grundkörper", "Gibtsnicht"), Katalogergebnis::KeinEintrag);
  EXPECT_EQ(ober.dialoge, 0);
  EXPECT_EQ(Stationstabelle[2].Koerperanzahl, 10);
}

TEST_F(KatalogeinfuegungTest, VolleStationMeldetVorDemDialog) {
  Dreierkomponente();
  FuelleKomponententabelle(ordner);
  // Three bodies need room and two places are left. For the single part further down, the count
  // must be MaxKoerper itself to refuse it.
  Stationstabelle[2].Koerperanzahl = MaxKoerper - 2;
  EXPECT_EQ(FuegeKatalogeintragEin(2, "Pneumatik", "Hubeinheit"), Katalogergebnis::KeinPlatz);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_NE(boxen.Calls()[0].text.find("passt nicht mehr in die Station"), std::string::npos);
  Stationstabelle[2].Koerperanzahl = MaxKoerper;
  EXPECT_EQ(FuegeKatalogeintragEin(2, "Grundkörper", "Quader"), Katalogergebnis::KeinPlatz);
  EXPECT_EQ(ober.dialoge, 0);
  EXPECT_EQ(Stationstabelle[2].Komponentenanzahl, 4);
}

TEST_F(KatalogeinfuegungTest, ZielstationNachExaktemNamen) {
  EXPECT_EQ(Zielstationsnamen(), (std::vector<std::string>{"S3: Station", "S4: Station B"}));
  EXPECT_EQ(ErmittleZielstation("S4: Station B"), 3);
  EXPECT_EQ(ErmittleZielstation("S4: Station"), -1);
  EXPECT_EQ(ErmittleZielstation("s4: station b"), -1);
  EXPECT_EQ(ErmittleZielstation(""), -1);
}

TEST_F(KatalogeinfuegungTest, AblageInDieSzenePrueftDieDatenZuerst) {
  EXPECT_EQ(KodiereZiehdaten("Grundkörper", "Quader"), "Grundkörper\nQuader");
  std::string g, e;
  ASSERT_TRUE(DekodiereZiehdaten("Grundkörper\nQuader", g, e));
  EXPECT_EQ(g, "Grundkörper");
  EXPECT_EQ(e, "Quader");
  // Exactly one line break with text on both sides is accepted.
  for (const char* kaputt : {"", "Quader", "\nQuader", "Grundkörper\n", "a\nb\nc"})
    EXPECT_FALSE(DekodiereZiehdaten(kaputt, g, e)) << kaputt;
  // Nothing is asked and nothing moves for data that name no entry.
  EXPECT_EQ(LegeKatalogeintragAb(2, "Grundkörper\nGibtsnicht"), Katalogergebnis::KeinEintrag);
  EXPECT_EQ(LegeKatalogeintragAb(2, "Müll"), Katalogergebnis::KeinEintrag);
  EXPECT_EQ(ober.dialoge, 0);
  EXPECT_EQ(LegeKatalogeintragAb(2, KodiereZiehdaten("Grundkörper", "Kegel")), Katalogergebnis::Eingefuegt);
  EXPECT_EQ(Stationstabelle[2].Koerperanzahl, 11);
}

TEST_F(KatalogeinfuegungTest, AktiveBasisDerSzeneGehtVorUndMussInDerStationSein) {
  // Oberflaeche leaves AktiveBasis alone, so the other tests go by SetzeEinfuegebasis; this one
  // lets the scene name its own base.
  struct MitBasis : Oberflaeche {
    bool AktiveBasis(int station, EinfuegebasisSatz& b) override {
      if (station != 2) return false;
      b.Element = element;
      b.Name = "Tisch";
      return true;
    }
    Elementverweis element = 4;
  } mit;
  mit.projekt = ober.projekt;
  SetzeKatalogoberflaeche(&mit);
  SetzeEinfuegebasis(2, 1, "Alt");
  EXPECT_EQ(EinfuegebasisFuer(2).Element, 4);
  EXPECT_EQ(EinfuegebasisFuer(2).Name, "Tisch");
  mit.element = 99;  // not in the station: the world
  // An invalid scene base does not fall back to body 1 set above.
  EXPECT_EQ(EinfuegebasisFuer(2).Element, KeinVerweis);
  EXPECT_EQ(EinfuegebasisFuer(2).Name, "Weltkoordinaten");
  // The scene gives no base for station 3, and the stored one is for station 2.
  EXPECT_EQ(EinfuegebasisFuer(3).Element, KeinVerweis);
  // The object mit ends with this test, so the global pointer must not keep its address.
  SetzeKatalogoberflaeche(&ober);
}

}  // namespace
