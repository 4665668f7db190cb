/*
 * Checks that a component taken from a station can be saved as a .cmp file and inserted into a
 * station with its references still pointing at the right bodies. A save numbers bodies and
 * components from 0 and drops signal keys; an insert shifts those numbers behind what the station
 * already holds. The fixture builds one component with two bodies, and several tests save it
 * first, then read the file text or insert it. Others write the file text by hand to bring in
 * numbers that fit nothing. LegeSzenenfelderAn has to run before a station takes an insert.
 */
#include <cstring>

#include "ProjektTestbasis.h"
#include "model/Texturlisten.h"
#include "project/Komponentendatei.h"
#include "project/Profilzugriff.h"
#include "project/Stationsdatei.h"

using namespace projekt;

namespace {

// Announces three parameters but sets only the first, the others stay as Koerperdaten leaves them.
// The name is copied without a length check, so it must fit the fixed field.
Koerperdaten Koerper(int stationsindex, const char* name, Elementverweis basis, Elementverweis mutter) {
  Koerperdaten k;
  std::strcpy(k.Name, name);
  k.Index = stationsindex;
  k.Basis = basis;
  k.Mutter = mutter;
  k.Form = 0x00000000;
  k.Parameteranzahl = 3;
  k.Parameter[0] = 100.0f;
  return k;
}

// The signal key is there to be lost: the tests expect -1 in its place in the file and after an
// insert.
Eigenschaft Eigen(const char* bezeichnung, Signalkennung kennung) {
  Eigenschaft e;
  std::strcpy(e.Bezeichnung, bezeichnung);
  e.Kennung = kennung;
  e.Kategorie = 2;
  return e;
}

}  // namespace

// Holds the component twice, inside the buffer and on its own, because SpeicherKomponente takes
// both.
class KomponentendateiTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    // Brings Holz.bmp into the fresh program folder; without it the save below would have no
    // texture to copy.
    BereiteProjektVor();
    // Station bodies 7 and 3 in a component with station reference 5, mounted on station body 9.
    Koerperdaten sieben = Koerper(7, "Oben", 3, KomponentenVerweis(5));
    // Base 99 is no body of the buffer, so the file has to carry -1 for it. The base 3 of "Oben"
    // is in the buffer and has to survive as a renumbered reference.
    Koerperdaten drei = Koerper(3, "Unten", 99, KomponentenVerweis(5));
    sieben.Form = 0x00050000;
    std::strcpy(sieben.Modellname, "Motor");
    ASSERT_TRUE(FuegeEigenschaftHinzu(sieben, Eigen("Hub", 0x00200004)));
    // Two slots with only the first one filled: the second checks that an empty texture name keeps
    // its place in the line but copies no file.
    ASSERT_TRUE(sieben.Render.Subsettexturnamen.Anlegen(2));
    sieben.Render.Subsetanzahl = 2;
    std::strcpy(sieben.Render.Subsettexturnamen[0].data(), "Holz.bmp");
    // Pushed as 7, then 3, while the file is expected to hold 3 as body 0 and 7 as body 1. A save
    // that simply kept the buffer order would be noticed.
    puffer_.Koerper.push_back(sieben);
    puffer_.Koerper.push_back(drei);
    Komponentendaten k;
    std::strcpy(k.Texte[0], "Hubeinheit");
    std::strcpy(k.Texte[1], "Aktoren");
    std::strcpy(k.Texte[2], "Hubeinheit links");
    k.Index = KomponentenVerweis(5);
    // Station body 9 is not part of the buffer either, so the mounting is written as -1.
    k.Basis = 9;
    k.Mutter = -1;
    ASSERT_TRUE(k.Mitglieder.Anlegen(2));
    k.Mitgliederanzahl = 2;
    // Members in the order 7, 3 become 1, 0 in the file: the numbers change, the order stays.
    k.Mitglieder[0] = 7;
    k.Mitglieder[1] = 3;
    ASSERT_TRUE(FuegeEigenschaftHinzu(k, Eigen("Greifer", 0x00200005)));
    puffer_.Komponenten.push_back(k);
    puffer_.Symbol = 12;
    // Copied last, so that it has the members and the property as well.
    komponente_ = k;
    Anwendungsdaten.Projektname = "Anlage";
  }
  Komponentenpuffer puffer_;
  Komponentendaten komponente_;
};

TEST_F(KomponentendateiTest, RunningNumberInEightLowerCaseHexDigits) {
  EXPECT_EQ(Komponentendateiname(26), "U0000001a.cmp");
  int nummer = 26;
  std::string erste, zweite;
  // The second save gets a buffer of its own, so nothing the first save does to puffer_ can reach
  // it.
  Komponentenpuffer kopie = puffer_;
  ASSERT_TRUE(SpeicherKomponente(puffer_, komponente_, nummer, &erste));
  ASSERT_TRUE(SpeicherKomponente(kopie, komponente_, nummer, &zweite));
  // The number is passed by reference and goes up by one with each save: 26 gives ...1a, 27 gives
  // ...1b, and 28 is left for the next one.
  EXPECT_EQ(nummer, 28);
  EXPECT_EQ(fs::path(erste).filename(), "U0000001a.cmp");
  EXPECT_EQ(fs::path(zweite).filename(), "U0000001b.cmp");
  EXPECT_TRUE(fs::exists(programm_ / "MyComponents" / "U0000001b.cmp"));
}

TEST_F(KomponentendateiTest, FileUsesItsOwnNumbersAndCarriesNoWiring) {
  int nummer = 0;
  std::string datei;
  ASSERT_TRUE(SpeicherKomponente(puffer_, komponente_, nummer, &datei));
  // An absent key reads as "fehlt", which no check expects, so a missing line fails with a
  // readable text.
  auto wert = [&](const char* s, const char* k) { return LeseProfil(datei, s, k, "fehlt", SatzPuffer); };
  EXPECT_EQ(wert("Info", "Gruppe"), "Aktoren");
  EXPECT_EQ(wert("Info", "Bezeichnung"), "Hubeinheit");
  EXPECT_EQ(wert("Info", "Kommentar"), "Hubeinheit links");
  EXPECT_EQ(wert("Info", "Icon"), "12");
  // Station body 3 is body 0, station body 7 is body 1; the base outside the buffer is gone.
  EXPECT_EQ(wert("Koerperdaten", "K0").substr(0, 23), "Unten##-1#268435456#0#3");
  // Name, an empty field, base 0 (station body 3), parent 268435456 (component 0), form 0x00050000
  // as decimal 327680, three parameters, then the start of 100. The cut at 29 characters leaves
  // the remaining numbers out of the comparison.
  EXPECT_EQ(wert("Koerperdaten", "K1").substr(0, 29), "Oben##0#268435456#327680#3#10");
  EXPECT_NE(wert("Koerperdaten", "K1").find("#Motor#"), std::string::npos);
  EXPECT_EQ(wert("Komponentendaten", "Anzahl"), "1");
  // Behind the three texts: base and parent -1, two members, then 1 and 0 for station bodies 7 and
  // 3.
  EXPECT_EQ(wert("Komponentendaten", "K0").substr(0, 50), "Hubeinheit#Aktoren#Hubeinheit links#-1#-1#2#1#0#0.");
  EXPECT_EQ(wert("Eigenschaften", "Anzahl"), "2");
  // The owner comes first, here body 1. The key 0x00200004 set in SetUp has become -1.
  EXPECT_EQ(wert("Eigenschaften", "E0").substr(0, 8), "1#-1#Hub");
  // The same list also holds component properties; their owner is 268435456, the reference to
  // component 0, instead of a small body number.
  EXPECT_EQ(wert("Eigenschaften", "E1").substr(0, 22), "268435456#-1#Greifer##");
  EXPECT_EQ(wert("Texturen", "Anzahl"), "1");
  // Body 1, two slots, the name of the first and an empty field for the second.
  EXPECT_EQ(wert("Texturen", "T0"), "1#2#Holz.bmp##");
  // The texture in use went to MyTexture; the empty slot copied nothing.
  EXPECT_EQ(LiesBytes(programm_ / "MyTexture" / "Holz.bmp"), "BM-holz");
  EXPECT_EQ(std::distance(fs::directory_iterator(programm_ / "MyTexture"), fs::directory_iterator()), 1);
}

TEST_F(KomponentendateiTest, InsertShiftsReferencesAndBringsTexturesIntoTheProject) {
  int nummer = 0;
  std::string datei;
  ASSERT_TRUE(SpeicherKomponente(puffer_, komponente_, nummer, &datei));
  // With the project's own textures gone, Holz.bmp can only be there afterwards if the insert
  // brings it back.
  fs::remove_all(Datei("Anlage/Texture"));
  ASSERT_EQ(LegeSzenenfelderAn(2), 0);
  Stationsdaten& s = Stationstabelle[2];
  // Two bodies and one component are taken, so file bodies 0 and 1 must land in slots 2 and 3 and
  // the component in slot 1.
  s.Koerperanzahl = 2;
  s.Komponentenanzahl = 1;
  s.Eigenschaftsanzahl = 0;
  int meshes = 0;
  std::vector<std::string> geladen;
  Anbindung().ErzeugeKoerperMesh = [&](int, Koerperdaten&) { ++meshes; };
  std::vector<int> zahlBeimLaden;
  Anbindung().AppendProjektTexture = [&](int, const std::string& n) {
    geladen.push_back(n);
    // The scene appends with the old count, so its array and the list agree afterwards.
    zahlBeimLaden.push_back(Anwendungsdaten.Projekttexturliste.Anzahl());
  };
  // The open flags lie one behind the other by station number, so this one belongs to station 2.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 2] = 1;

  // The result is the slot of the new component, not a success flag; -1 means refused.
  const int oben = FuegeKomponenteEin(datei, 2, true);
  EXPECT_EQ(oben, 1);
  ASSERT_EQ(s.Koerperanzahl, 4);
  ASSERT_EQ(s.Komponentenanzahl, 2);
  EXPECT_STREQ(s.Koerperliste[2].Name, "Unten");
  // File base 0 plus the two bodies that were already there.
  EXPECT_EQ(s.Koerperliste[3].Basis, 2);
  EXPECT_EQ(s.Koerperliste[3].Mutter, KomponentenVerweis(1));
  EXPECT_EQ(s.Koerperliste[3].Index, 3);
  EXPECT_EQ(s.Koerperliste[3].Parameteranzahl, 3);  // a mesh model keeps its parameters here
  // File members 1 and 0, each shifted by 2, still in their order.
  EXPECT_EQ(s.Komponentenliste[1].Mitglieder[0], 3);
  EXPECT_EQ(s.Komponentenliste[1].Mitglieder[1], 2);
  EXPECT_EQ(s.Eigenschaftsanzahl, 2);
  ASSERT_EQ(s.Koerperliste[3].Eigenschaftsanzahl, 1);
  EXPECT_EQ(s.Koerperliste[3].Eigenschaften[0].Kennung, -1);
  EXPECT_EQ(s.Koerperliste[3].Eigenschaften[0].Taktzahl, 1);
  EXPECT_EQ(s.Komponentenliste[1].Eigenschaftsanzahl, 1);
  EXPECT_EQ(s.Texturanzahl, 1);
  EXPECT_STREQ(s.Koerperliste[3].Render.Subsettexturnamen[0].data(), "Holz.bmp");
  EXPECT_EQ(LiesBytes(Datei("Anlage/Texture/Holz.bmp")), "BM-holz");
  // The lookup ignores case, so a name in other spelling finds the same entry.
  EXPECT_EQ(SucheProjektTexture("HOLZ.BMP"), 0);
  EXPECT_EQ(geladen, std::vector<std::string>{"Holz.bmp"});
  EXPECT_EQ(zahlBeimLaden, std::vector<int>{0});
  EXPECT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 1);
  EXPECT_EQ(meshes, 2);

  // A second insert finds the texture in the project list: no copy, no new entry.
  fs::remove(Datei("Anlage/Texture/Holz.bmp"));
  // Four bodies and two components are now in the station, so the component gets slot 2 and its
  // bodies slots 4 and 5.
  EXPECT_EQ(FuegeKomponenteEin(datei, 2, true), 2);
  // The deleted file stays away, which shows that the entry in the list decides and not the file
  // on disk.
  EXPECT_FALSE(fs::exists(Datei("Anlage/Texture/Holz.bmp")));
  EXPECT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 1);
  // Again file base 0, this time plus 4.
  EXPECT_EQ(s.Koerperliste[5].Basis, 4);
}

TEST_F(KomponentendateiTest, ReferencesShiftedOutOfRangeBecomeNone) {
  const std::string datei = (programm_ / "Components" / "Kaputt.cmp").string();
  // With two bodies and one component in the file, base 50, parent 268435463 (component 7), base
  // -7, member 9, property owner 44 and texture body 8 all name nothing. E1 is the one property
  // with a valid owner.
  SchreibeBytes(datei,
                "[Info]\r\nGruppe=G\r\n[Koerperdaten]\r\nAnzahl=2\r\n"
                "K0=A##50#268435463#0#0#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#0#0##\r\n"
                "K1=B##-7#-1#0#0#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#0#1##\r\n"
                "[Komponentendaten]\r\nAnzahl=1\r\n"
                "K0=a#b#c#-1#-1#3#0#1#9#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#\r\n"
                "[Eigenschaften]\r\nAnzahl=2\r\nE0=44#-1#x##y#0#0#0#0#0.00#0.00#0.00#0.00#0#0#0#0#\r\n"
                "E1=1#5#z##y#0#0#0#0#0.00#0.00#0.00#0.00#0#0#0#0#\r\n"
                "[Texturen]\r\nAnzahl=2\r\nT0=0#1#..\\..\\Geheim.bmp#\r\nT1=8#1#Holz.bmp#\r\n");
  ASSERT_EQ(LegeSzenenfelderAn(1), 0);
  // One body is already there, so K0 and K1 become bodies 1 and 2, and E1 with owner 1 ends up at
  // body 2.
  Stationstabelle[1].Koerperanzahl = 1;
  EXPECT_EQ(FuegeKomponenteEin(datei, 1, false), 0);
  const Stationsdaten& s = Stationstabelle[1];
  EXPECT_EQ(s.Koerperliste[1].Basis, KeinVerweis);
  EXPECT_EQ(s.Koerperliste[1].Mutter, KeinVerweis);
  EXPECT_EQ(s.Koerperliste[2].Basis, KeinVerweis);
  EXPECT_EQ(s.Koerperliste[2].Freistation, 1);
  EXPECT_EQ(s.Komponentenliste[0].Mitgliederanzahl, 2);  // member 9 does not exist
  EXPECT_EQ(s.Eigenschaftsanzahl, 1);
  // A file's signal key named a signal of the station it came from: the insert starts unwired.
  EXPECT_EQ(s.Koerperliste[2].Eigenschaften[0].Kennung, KeineKennung);
  // A texture name with folder parts is no texture; a body beyond the insert is passed over.
  EXPECT_FALSE(s.Koerperliste[1].Render.Subsettexturnamen.Vorhanden());
  EXPECT_EQ(s.Texturanzahl, 0);
  EXPECT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 0);
}

// Owners one past the inserted bodies or components name the first free slot
// behind them: such properties are passed over, that slot stays without any.
TEST_F(KomponentendateiTest, PropertyOwnerOnePastTheInsertIsPassedOver) {
  const std::string datei = (programm_ / "Components" / "Knapp.cmp").string();
  // Valid owners are bodies 0 and 1 and component 0. E0 names body 2 and E1 component 1
  // (268435457), both exactly one too far; E2 names body 1 and has to be kept.
  SchreibeBytes(datei,
                "[Info]\r\nGruppe=G\r\n[Koerperdaten]\r\nAnzahl=2\r\n"
                "K0=A##-1#268435456#0#0#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#0#0##\r\n"
                "K1=B##0#268435456#0#0#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#0#0##\r\n"
                "[Komponentendaten]\r\nAnzahl=1\r\n"
                "K0=a#b#c#-1#-1#2#0#1#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#\r\n"
                "[Eigenschaften]\r\nAnzahl=3\r\nE0=2#-1#hinter##y#0#0#0#0#0.00#0.00#0.00#0.00#0#0#0#0#\r\n"
                "E1=268435457#-1#danach##y#0#0#0#0#0.00#0.00#0.00#0.00#0#0#0#0#\r\n"
                "E2=1#-1#gut##y#0#0#0#0#0.00#0.00#0.00#0.00#0#0#0#0#\r\n"
                "[Texturen]\r\nAnzahl=0\r\n");
  ASSERT_EQ(LegeSzenenfelderAn(1), 0);
  // With a shift of 1 for both lists, the wrong owners would hit body slot 3 and component slot 2,
  // equal to the new counts. Those two slots are checked at the end.
  Stationstabelle[1].Koerperanzahl = 1;
  Stationstabelle[1].Komponentenanzahl = 1;
  EXPECT_EQ(FuegeKomponenteEin(datei, 1, false), 1);
  const Stationsdaten& s = Stationstabelle[1];
  ASSERT_EQ(s.Koerperanzahl, 3);
  ASSERT_EQ(s.Komponentenanzahl, 2);
  EXPECT_EQ(s.Eigenschaftsanzahl, 1);
  ASSERT_EQ(s.Koerperliste[2].Eigenschaftsanzahl, 1);
  EXPECT_STREQ(s.Koerperliste[2].Eigenschaften[0].Bezeichnung, "gut");
  EXPECT_EQ(s.Koerperliste[3].Eigenschaftsanzahl, 0);
  EXPECT_FALSE(s.Koerperliste[3].Eigenschaften.Vorhanden());
  EXPECT_EQ(s.Komponentenliste[2].Eigenschaftsanzahl, 0);
  EXPECT_FALSE(s.Komponentenliste[2].Eigenschaften.Vorhanden());
}

TEST_F(KomponentendateiTest, StationWithoutRoomRefusesTheInsert) {
  int nummer = 0;
  std::string datei;
  ASSERT_TRUE(SpeicherKomponente(puffer_, komponente_, nummer, &datei));
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  // Only the count is raised, no bodies are built. One slot is free and the file brings two
  // bodies, so the insert cannot fit.
  Stationstabelle[0].Koerperanzahl = MaxKoerper - 1;
  EXPECT_EQ(FuegeKomponenteEin(datei, 0, true), -1);
  // A refusal is complete: the one body that would still have fitted is not added.
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, MaxKoerper - 1);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_NE(Meldungen()[0].text.find("4096 K\xC3\xB6rper"), std::string::npos);
}

TEST_F(KomponentendateiTest, TruncatedComponentFilesInsertOnlyValidReferences) {
  int nummer = 0;
  std::string datei;
  ASSERT_TRUE(SpeicherKomponente(puffer_, komponente_, nummer, &datei));
  const std::string ganz = LiesBytes(datei);
  ASSERT_EQ(LegeSzenenfelderAn(3), 0);
  // Steps of 23 bytes put the cuts at changing places within lines, from the empty file upwards.
  for (std::size_t laenge = 0; laenge <= ganz.size(); laenge += 23) {
    SCOPED_TRACE(laenge);
    SchreibeBytes(datei, ganz.substr(0, laenge));
    // Each round starts from an empty station; otherwise bodies would add up and the limits below
    // would mean nothing.
    LeereStationsszene(3);
    // The result is left open, since a cut file may be inserted in part or refused. What counts is
    // the state of the station.
    FuegeKomponenteEin(datei, 3, true);
    const Stationsdaten& s = Stationstabelle[3];
    EXPECT_LE(s.Koerperanzahl, 2);
    EXPECT_LE(s.Komponentenanzahl, 1);
    // A result of 0 means that no reference had to be cleaned up.
    EXPECT_EQ(BereinigeVerweise(3), 0);
  }
}

TEST_F(KomponentendateiTest, LineReadersAndPreview) {
  int nummer = 0;
  std::string datei;
  ASSERT_TRUE(SpeicherKomponente(puffer_, komponente_, nummer, &datei));
  Koerperdaten k;
  LadeKoerper(1, datei, k);
  EXPECT_STREQ(k.Name, "Oben");
  // The reader returns the file's own numbers without a shift: 0 is "Unten" within the file.
  EXPECT_EQ(k.Basis, 0);
  LadeKoerper(5, datei, k);  // a missing line reads as empty texts and zeros
  EXPECT_STREQ(k.Name, "");
  EXPECT_EQ(k.Basis, 0);
  Komponentendaten c;
  ASSERT_TRUE(AdKompToForm(0, datei, c, 3));
  EXPECT_EQ(c.Mitgliederanzahl, 2);
  EXPECT_EQ(c.Freistation, -1);
  // The caller sets the size of the preview; the texture line names body 1, so only that entry
  // gets slots.
  std::vector<Koerperdaten> vorschau(2);
  EXPECT_EQ(LadeVorschautexturen(datei, vorschau), 1);
  EXPECT_TRUE(vorschau[1].Render.Subsettexturnamen.Vorhanden());
  EXPECT_FALSE(vorschau[0].Render.Subsettexturnamen.Vorhanden());

  const std::string ohne = (programm_ / "Components" / "Ohne.cmp").string();
  // No [Texturen] section at all counts as zero textures, both for the preview and for the
  // takeover into a station.
  SchreibeBytes(ohne, "[Koerperdaten]\r\nAnzahl=0\r\n");
  EXPECT_EQ(LadeVorschautexturen(ohne, vorschau), 0);
  EXPECT_EQ(UebernehmeTexturen(ohne, 0, 0, false), 0);
}
