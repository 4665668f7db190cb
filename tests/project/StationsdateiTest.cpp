/*
 * Checks how station files are read into Stationstabelle and written back, and what the user is
 * told when a file is missing, cut short or cannot be written. The fixture puts a small project on
 * disk and keeps the bytes of its first station file; damage cases edit a fresh copy of that text,
 * so edits never pile up. LadeSimulation and SpeicherSimulation handle the project's stations,
 * LadeStation and SpeicherStation one slot and one path. Slots count from 0, file names from 1.
 * Stationstabelle outlives a load, so each load has to replace the scene left there.
 */
#include <cstring>

#include "ProjektTestbasis.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"
#include "project/Stationsdatei.h"

using namespace projekt;

class StationsdateiTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    // The tests load stations without loading the project file first, so the number of stations is
    // set by hand.
    Anwendungsdaten.Stationsanzahl = 3;
    station1_ = LiesBytes(Datei("AnlageStation1.sim"));
  }
  std::string station1_;
};

TEST_F(StationsdateiTest, SceneLoadsIntoTheStationRecords) {
  ASSERT_EQ(LadeSimulation(), 1);
  const Stationsdaten& s = Stationstabelle[0];
  EXPECT_FLOAT_EQ(s.ViewportZ, -400.0f);
  EXPECT_FLOAT_EQ(s.UserSign, -1.0f);
  EXPECT_FLOAT_EQ(s.UserLookAtZ, 3.0f);
  ASSERT_EQ(s.Koerperanzahl, 4);
  ASSERT_EQ(s.Komponentenanzahl, 2);
  EXPECT_EQ(s.Eigenschaftsanzahl, 4);
  EXPECT_EQ(s.Texturanzahl, 1);
  const Koerperdaten& band = s.Koerperliste[1];
  EXPECT_STREQ(band.Name, "F\xF6rderband");
  EXPECT_EQ(band.Index, 1);
  EXPECT_EQ(band.Basis, 0);
  EXPECT_EQ(band.Mutter, KomponentenVerweis(0));
  EXPECT_EQ(band.Form, 0x00010002u);
  EXPECT_FLOAT_EQ(band.Position[2], -30.75f);
  EXPECT_FLOAT_EQ(band.Startlage[4], 90.0f);
  EXPECT_EQ(band.Flags, 2u);
  EXPECT_EQ(band.Freistation, -1);
  ASSERT_EQ(band.Eigenschaftsanzahl, 2);
  // The literal is split because c is a hexadecimal digit: in one piece it would be read as part
  // of the escape. The station file holds the umlaut as the single byte FC.
  EXPECT_STREQ(band.Eigenschaften[1].Bezeichnung,
               "Band zur\xFC"
               "ck");
  EXPECT_EQ(band.Eigenschaften[0].Laufzustand, 0);
  EXPECT_EQ(band.Eigenschaften[0].Taktzahl, 1);
  ASSERT_TRUE(band.Render.Subsettexturnamen.Vorhanden());
  // The entry in the file is T0=1#3#Holz.bmp##Stahl.bmp#: body 1, three subsets, the middle name
  // empty. The empty name keeps its place, so Stahl.bmp stays at index 2.
  EXPECT_EQ(band.Render.Subsetanzahl, 3);
  EXPECT_STREQ(band.Render.Subsettexturnamen[2].data(), "Stahl.bmp");
  EXPECT_STREQ(band.Render.Subsettexturnamen[1].data(), "");
  EXPECT_EQ(s.Koerperliste[2].Freistation, 0);  // a free body belongs to its station
  EXPECT_STREQ(s.Koerperliste[3].Modellname, "Getriebemotor");
  const Komponentendaten& gestell = s.Komponentenliste[1];
  EXPECT_STREQ(gestell.Texte[1], "Grundk\xF6rper");
  ASSERT_EQ(gestell.Mitgliederanzahl, 2);
  EXPECT_EQ(gestell.Mitglieder[1], KomponentenVerweis(0));
  EXPECT_EQ(gestell.Freistation, 0);
  EXPECT_EQ(gestell.Eigenschaftsanzahl, 0);
  EXPECT_EQ(s.Komponentenliste[0].Eigenschaftsanzahl, 1);
  EXPECT_EQ(s.Stapelliste.Groesse(), MaxStapel);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 1);
}

TEST_F(StationsdateiTest, SaveWritesTheSameKeysAndValues) {
  ASSERT_EQ(LadeSimulation(), 1);
  ASSERT_EQ(SpeicherSimulation(), 1);
  // Comparing bytes covers key order, number format and line breaks as well as the values. The
  // backup has to hold the same bytes, since nothing was changed between load and save.
  EXPECT_EQ(LiesBytes(Datei("AnlageStation1.sim")), station1_);
  EXPECT_EQ(LiesBytes(Datei("AnlageBakStation1.sim")), station1_);
  EXPECT_FALSE(fs::exists(Datei("AnlageStation1.sim.~neu")));
}

TEST_F(StationsdateiTest, CameraIsStoredInWholeNumbersCutTowardZero) {
  ASSERT_EQ(LadeSimulation(), 1);
  Stationstabelle[0].ViewportX = 12.7f;
  // Cutting toward zero turns -3.9 into -3, where rounding down would give -4.
  Stationstabelle[0].ViewportY = -3.9f;
  Stationstabelle[0].LookAtX = 3.0e20f;  // beyond int: kept at the int limit
  ASSERT_TRUE(SpeicherStation(0, Datei("X.sim").string()));
  EXPECT_EQ(LeseProfil(Datei("X.sim").string(), "Kameraposition", "ViewportX", ""), "12");
  EXPECT_EQ(LeseProfil(Datei("X.sim").string(), "Kameraposition", "ViewportY", ""), "-3");
  EXPECT_EQ(LeseProfil(Datei("X.sim").string(), "Kameraposition", "LookAtX", ""), "2147483647");
}

TEST_F(StationsdateiTest, LoadingIntoAnotherSlotRewritesTheStationOfEveryKey) {
  // The file of slot 0 goes into slot 4 here. The fourth hexadecimal digit from the right in
  // Kennung is the slot, so the keys have to read 0x00204000 and 0x00204002. A key of -1 carries
  // no slot and has to stay -1.
  ASSERT_EQ(LadeStation(4, Datei("AnlageStation1.sim").string()), 1);
  const Stationsdaten& s = Stationstabelle[4];
  EXPECT_EQ(s.Koerperliste[1].Eigenschaften[0].Kennung, 0x00204000);
  EXPECT_EQ(s.Komponentenliste[0].Eigenschaften[0].Kennung, 0x00204002);
  EXPECT_EQ(s.Koerperliste[2].Eigenschaften[0].Kennung, -1);
  EXPECT_EQ(s.Koerperliste[2].Freistation, 4);
}

TEST_F(StationsdateiTest, MeshModelBodyLosesItsParametersInTheStationFile) {
  ASSERT_EQ(LadeSimulation(), 1);
  // Body 3 has a model name. Saving such a body sets Parameteranzahl to 0 in memory as well, not
  // just in the written line.
  Koerperdaten& motor = Stationstabelle[0].Koerperliste[3];
  motor.Parameteranzahl = 3;
  motor.Parameter[0] = 5.0f;
  ASSERT_TRUE(SpeicherStation(0, Datei("X.sim").string()));
  EXPECT_EQ(motor.Parameteranzahl, 0);
  EXPECT_EQ(LeseProfil(Datei("X.sim").string(), "Koerperdaten", "K3", ""),
            "Motor##268435456#268435456#327680#0#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#3#0#0#Getriebemotor#");
}

TEST_F(StationsdateiTest, TextureLineWithOnlyEmptyNamesGivesNoList) {
  // The 27 characters replaced are the whole entry from T0= to its last #. The new entry still
  // announces three subsets for body 1, but all three names are empty, so the body gets no list,
  // the count is 0 and the next save writes no T0 line.
  SchreibeBytes(Datei("AnlageStation1.sim"),
                std::string(station1_).replace(station1_.find("T0=1#3#Holz.bmp##Stahl.bmp#"), 27, "T0=1#3####"));
  ASSERT_EQ(LadeSimulation(), 1);
  EXPECT_FALSE(Stationstabelle[0].Koerperliste[1].Render.Subsettexturnamen.Vorhanden());
  EXPECT_EQ(Stationstabelle[0].Texturanzahl, 0);
  ASSERT_TRUE(SpeicherStation(0, Datei("X.sim").string()));
  EXPECT_EQ(LeseProfil(Datei("X.sim").string(), "Texturen", "Anzahl", ""), "0");
  EXPECT_EQ(LeseProfil(Datei("X.sim").string(), "Texturen", "T0", "fehlt"), "fehlt");
}

TEST_F(StationsdateiTest, MissingFileIsRestoredFromItsBackup) {
  // The rename takes the station file away and leaves its bytes as the backup. The load has to put
  // the file back in its place, not merely read the copy.
  fs::rename(Datei("AnlageStation2.sim"), Datei("AnlageBakStation2.sim"));
  ASSERT_EQ(LadeSimulation(), 1);
  EXPECT_TRUE(fs::exists(Datei("AnlageStation2.sim")));
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 1);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0].text, "Die Stationsdatei\n" + Datei("AnlageStation2.sim").string() +
                                     "\nfehlt.\nDie Station wurde aus der Sicherung\n" +
                                     Datei("AnlageBakStation2.sim").string() + "\ngeladen.");
  EXPECT_EQ(StationsLadestand(1), Ladestand::Geladen);
}

TEST_F(StationsdateiTest, StationWithoutFileOrBackupLeavesTheOthersLoaded) {
  // This first load fills slot 0, so the zero counts further down show that a failed load clears
  // the old scene.
  ASSERT_EQ(LadeSimulation(), 1);
  fs::remove(Datei("AnlageStation1.sim"));
  EXPECT_EQ(LadeSimulation(), 0);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 0);
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, 0);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 1);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0].text, "Die Stationsdatei\n" + Datei("AnlageStation1.sim").string() +
                                     "\nfehlt, und eine lesbare Sicherung gibt es nicht.\nDie Station bleibt leer.");
  EXPECT_EQ(Meldungen()[0].style & 0xF0, Meldungsart::Warnung);
  // Nothing to keep on disk: the next save writes the station.
  EXPECT_EQ(StationsLadestand(0), Ladestand::Geladen);
}

TEST_F(StationsdateiTest, BadInputGetsTheDefinedResult) {
  struct Fall {
    const char* alt;
    const char* neu;
    int ergebnis;
    int koerper, komponenten, eigenschaften, texturen;
  };
  // Each row swaps one piece of the intact text and gives the result of LadeStation and the four
  // counts left. The intact file has 4 bodies, 2 components, 4 properties and 1 texture line.
  // Bodies are essential: a short body list gives 0 and skips the later parts, while a short or
  // refused component list still gives 1. With 2049 components none are kept, and the one property
  // owned by a component goes with them, leaving 3.
  const Fall faelle[] = {
      // counts beyond the capacity stop the station, which keeps no scene
      {"[Koerperdaten]\r\nAnzahl=4", "[Koerperdaten]\r\nAnzahl=4097", 0, 0, 0, 0, 0},
      {"[Koerperdaten]\r\nAnzahl=4", "[Koerperdaten]\r\nAnzahl=-3", 0, 0, 0, 0, 0},
      {"[Komponentendaten]\r\nAnzahl=2", "[Komponentendaten]\r\nAnzahl=2049", 1, 4, 0, 3, 1},
      // more records announced than present: the counts are the lines read
      {"[Koerperdaten]\r\nAnzahl=4", "[Koerperdaten]\r\nAnzahl=6", 0, 4, 0, 0, 0},
      {"[Komponentendaten]\r\nAnzahl=2", "[Komponentendaten]\r\nAnzahl=3", 1, 4, 2, 4, 1},
      {"[Eigenschaften]\r\nAnzahl=4", "[Eigenschaften]\r\nAnzahl=9", 1, 4, 2, 4, 1},
      {"[Texturen]\r\nAnzahl=1", "[Texturen]\r\nAnzahl=4", 1, 4, 2, 4, 1},
      // missing camera values the load needs
      {"Sign=1\r\n", "", 0, 0, 0, 0, 0},
      {"ViewportX=300\r\n", "", 0, 0, 0, 0, 0},
      // references to elements that do not exist are passed over or cleared
      {"E2=2#", "E2=77#", 1, 4, 2, 3, 1},
      {"E3=268435456#", "E3=268435461#", 1, 4, 2, 3, 1},
      {"T0=1#", "T0=900#", 1, 4, 2, 4, 0},
      // numbers that do not parse read as 0, garbage lines are no entries
      {"K2=Werkst\xFC"
       "ck##-1#-1#1#",
       "K2=Werkst\xFC"
       "ck##x#y#z#",
       1, 4, 2, 4, 1},
      {"[Eigenschaften]", "Kaputt ohne Gleichheitszeichen\r\n\x01\x02\r\n[Eigenschaften]", 1, 4, 2, 4, 1},
      {"[Texturen]\r\nAnzahl=1", "[Texturen]\r\nAnzahl=viele", 1, 4, 2, 4, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.neu);
    std::string t = station1_;
    const std::size_t at = t.find(f.alt);
    ASSERT_NE(at, std::string::npos);
    t.replace(at, std::strlen(f.alt), f.neu);
    SchreibeBytes(Datei("AnlageStation1.sim"), t);
    EXPECT_EQ(LadeStation(0, Datei("AnlageStation1.sim").string()), f.ergebnis);
    const Stationsdaten& s = Stationstabelle[0];
    EXPECT_EQ(s.Koerperanzahl, f.koerper);
    EXPECT_EQ(s.Komponentenanzahl, f.komponenten);
    EXPECT_EQ(s.Eigenschaftsanzahl, f.eigenschaften);
    EXPECT_EQ(s.Texturanzahl, f.texturen);
    // Every reference left names an element that is there.
    EXPECT_EQ(BereinigeVerweise(0), 0);
  }
}

// An owner exactly at the count names the first slot behind the last
// element: such a line is passed over and that slot stays without properties.
TEST_F(StationsdateiTest, PropertyOwnerAtTheCountIsPassedOver) {
  struct Fall {
    const char* alt;
    const char* neu;
    bool komponente;
    int slot;
  };
  // The file has bodies 0 to 3 and components 0 and 1. Body owners are written as the plain index,
  // component owners as 268435456 plus the index. So 4 is the first body out of range and
  // 268435458 is component 2, the first component out of range.
  const Fall faelle[] = {{"E2=2#", "E2=4#", false, 4}, {"E3=268435456#", "E3=268435458#", true, 2}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.neu);
    std::string t = station1_;
    t.replace(t.find(f.alt), std::strlen(f.alt), f.neu);
    SchreibeBytes(Datei("AnlageStation1.sim"), t);
    ASSERT_EQ(LadeStation(0, Datei("AnlageStation1.sim").string()), 1);
    const Stationsdaten& s = Stationstabelle[0];
    EXPECT_EQ(s.Eigenschaftsanzahl, 3);
    if (f.komponente) {
      EXPECT_EQ(s.Komponentenliste[f.slot].Eigenschaftsanzahl, 0);
      EXPECT_FALSE(s.Komponentenliste[f.slot].Eigenschaften.Vorhanden());
    } else {
      EXPECT_EQ(s.Koerperliste[f.slot].Eigenschaftsanzahl, 0);
      EXPECT_FALSE(s.Koerperliste[f.slot].Eigenschaften.Vorhanden());
    }
  }
}

// Without the user view's keys the user view is the main camera's.
TEST_F(StationsdateiTest, MissingUserCameraFallsBackToTheMainCamera) {
  std::string t;
  std::size_t pos = 0;
  while (pos < station1_.size()) {
    // Each line is taken with its \r\n, which the last line needs as well. pos then lands on the
    // start of the next line, and at the end exactly on the size, which stops the loop.
    const std::size_t ende = station1_.find("\r\n", pos);
    const std::string zeile = station1_.substr(pos, ende - pos + 2);
    // rfind from position 0 tests for the prefix alone, so a line with User further in stays.
    if (zeile.rfind("User", 0) != 0) t += zeile;
    pos = ende + 2;
  }
  ASSERT_EQ(t.find("User"), std::string::npos);
  SchreibeBytes(Datei("AnlageStation1.sim"), t);
  ASSERT_EQ(LadeStation(0, Datei("AnlageStation1.sim").string()), 1);
  const Stationsdaten& s = Stationstabelle[0];
  EXPECT_FLOAT_EQ(s.UserViewportX, 300.0f);
  EXPECT_FLOAT_EQ(s.UserViewportY, 250.0f);
  EXPECT_FLOAT_EQ(s.UserViewportZ, -400.0f);
  EXPECT_FLOAT_EQ(s.UserLookAtX, 0.0f);
  EXPECT_FLOAT_EQ(s.UserLookAtY, 10.0f);
  EXPECT_FLOAT_EQ(s.UserLookAtZ, 0.0f);
  // The main camera has Sign=1, while the intact file gives the user view -1, so a 1 here can only
  // come from the fallback.
  EXPECT_FLOAT_EQ(s.UserSign, 1.0f);
  EXPECT_EQ(s.Koerperanzahl, 4);
}

TEST_F(StationsdateiTest, TruncatedFilesNeverCrashAndKeepConsistentCounts) {
  // Steps of 37 bytes move the cut through sections, keys and numbers, and length 0 gives an empty
  // file. The result of LadeStation is left open, since it depends on where the cut falls. What
  // has to hold is that the station's property count equals the sum over its bodies and
  // components.
  for (std::size_t laenge = 0; laenge < station1_.size(); laenge += 37) {
    SCOPED_TRACE(laenge);
    SchreibeBytes(Datei("AnlageStation1.sim"), station1_.substr(0, laenge));
    LadeStation(0, Datei("AnlageStation1.sim").string());
    const Stationsdaten& s = Stationstabelle[0];
    EXPECT_LE(s.Koerperanzahl, 4);
    EXPECT_EQ(BereinigeVerweise(0), 0);
    int eigenschaften = 0;
    for (int i = 0; i < s.Koerperanzahl; ++i) eigenschaften += s.Koerperliste[i].Eigenschaftsanzahl;
    for (int i = 0; i < s.Komponentenanzahl; ++i) eigenschaften += s.Komponentenliste[i].Eigenschaftsanzahl;
    EXPECT_EQ(s.Eigenschaftsanzahl, eigenschaften);
  }
}

TEST_F(StationsdateiTest, FullStationRoundTripsAndOneMoreBodyStops) {
  ASSERT_EQ(LegeSzenenfelderAn(5), 0);
  Stationsdaten& s = Stationstabelle[5];
  s.Koerperanzahl = MaxKoerper;
  s.Komponentenanzahl = MaxKomponenten;
  for (int i = 0; i < MaxKoerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    std::snprintf(k.Name, sizeof k.Name, "K%d", i);
    // The values follow from i, so a lost or shifted record changes the result. Body 4095 rests on
    // 4094, and its owner is component 4095 % 2048 = 2047.
    k.Basis = i > 0 ? i - 1 : -1;
    k.Mutter = KomponentenVerweis(i % MaxKomponenten);
    k.Position[0] = static_cast<float>(i);
  }
  for (int i = 0; i < MaxKomponenten; ++i) {
    Komponentendaten& k = s.Komponentenliste[i];
    ASSERT_TRUE(k.Mitglieder.Anlegen(2));
    k.Mitgliederanzahl = 2;
    // Members are set independently of Mutter: body 2 names component 2 as its owner but is a
    // member of component 1. The file has to keep both as they are. Component 2047 takes the last
    // two bodies, 4094 and 4095.
    k.Mitglieder[0] = 2 * i;
    k.Mitglieder[1] = 2 * i + 1;
  }
  Eigenschaft e;
  std::strcpy(e.Bezeichnung, "Achse");
  e.Kennung = 0x00205001;
  ASSERT_TRUE(FuegeEigenschaftHinzu(s.Koerperliste[4095], e));
  s.Eigenschaftsanzahl = 1;
  const std::string datei = Datei("Voll.sim").string();
  ASSERT_TRUE(SpeicherStation(5, datei));
  const std::string erst = LiesBytes(datei);
  LeereStationsszene(5);
  ASSERT_EQ(LadeStation(5, datei), 1);
  EXPECT_EQ(s.Koerperanzahl, MaxKoerper);
  EXPECT_EQ(s.Komponentenanzahl, MaxKomponenten);
  EXPECT_EQ(s.Koerperliste[4095].Basis, 4094);
  EXPECT_EQ(s.Koerperliste[4095].Eigenschaften[0].Kennung, 0x00205001);
  // Saving the loaded station again and comparing bytes covers the written fields that are not
  // checked one by one.
  ASSERT_TRUE(SpeicherStation(5, datei));
  EXPECT_EQ(LiesBytes(datei), erst);

  // One element over the capacity is refused, not cut down to it. Too many bodies cost the whole
  // station, too many components only the components, and the bodies then lose the owners they
  // named.
  std::string mehr = erst;
  mehr.replace(mehr.find("Anzahl=4096"), 11, "Anzahl=4097");
  SchreibeBytes(datei, mehr);
  EXPECT_EQ(LadeStation(5, datei), 0);
  EXPECT_EQ(s.Koerperanzahl, 0);
  std::string komponenten = erst;
  komponenten.replace(komponenten.find("Anzahl=2048"), 11, "Anzahl=2049");
  SchreibeBytes(datei, komponenten);
  EXPECT_EQ(LadeStation(5, datei), 1);
  EXPECT_EQ(s.Koerperanzahl, MaxKoerper);
  EXPECT_EQ(s.Komponentenanzahl, 0);
  EXPECT_EQ(s.Koerperliste[7].Mutter, KeinVerweis);  // its owners are gone
}

TEST_F(StationsdateiTest, FailedWriteIsReportedAndKeepsThePreviousFile) {
  ASSERT_EQ(LadeSimulation(), 1);
  // A folder in the way of the temporary name makes the write fail.
  fs::create_directories(Datei("AnlageStation1.sim.~neu") / "x");
  EXPECT_EQ(SpeicherSimulation(), 0);
  EXPECT_EQ(LiesBytes(Datei("AnlageStation1.sim")), station1_);
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_NE(Meldungen()[0].text.find("AnlageStation1.sim"), std::string::npos);
  EXPECT_NE(Meldungen()[0].text.find("konnte nicht geschrieben werden"), std::string::npos);
  EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
}

// The files are built side by side; what could not be written is reported in
// station order, and every other station is saved.
TEST_F(StationsdateiTest, FailedWritesAreReportedInStationOrder) {
  ASSERT_EQ(LadeSimulation(), 1);
  const std::string station2 = LiesBytes(Datei("AnlageStation2.sim"));
  Stationstabelle[1].ViewportX = 7.0f;
  Stationstabelle[2].ViewportX = 9.0f;
  // Station 3 is blocked before station 1, yet the messages have to follow the station number. The
  // x inside keeps the folder from being empty, so a plain remove cannot clear it out of the way.
  fs::create_directories(Datei("AnlageStation3.sim.~neu") / "x");
  fs::create_directories(Datei("AnlageStation1.sim.~neu") / "x");
  EXPECT_EQ(SpeicherSimulation(), 0);
  ASSERT_EQ(Meldungen().size(), 2u);
  EXPECT_NE(Meldungen()[0].text.find("AnlageStation1.sim"), std::string::npos);
  EXPECT_NE(Meldungen()[1].text.find("AnlageStation3.sim"), std::string::npos);
  EXPECT_EQ(LiesBytes(Datei("AnlageStation1.sim")), station1_);
  EXPECT_NE(LiesBytes(Datei("AnlageStation2.sim")), station2);
  EXPECT_EQ(LiesBytes(Datei("AnlageBakStation2.sim")), station2);
  EXPECT_NE(LiesBytes(Datei("AnlageStation2.sim")).find("ViewportX=7"), std::string::npos);
  EXPECT_FALSE(fs::exists(Datei("AnlageStation2.sim.~neu")));
}

TEST_F(StationsdateiTest, NoProjectNoWrite) {
  WaehleProjekt("Unknown");
  EXPECT_EQ(SpeicherSimulation(), 0);
}

TEST_F(StationsdateiTest, FileThatEndsEarlyIsReportedWithWhatWasRead) {
  struct Fall {
    const char* alt;
    const char* neu;
    const char* meldung;  // empty: no message
  };
  const std::string datei = Datei("AnlageStation1.sim").string();
  // Cutting here leaves K0 and K1 against Anzahl=4. The later sections are missing too, but a
  // short body list ends the load of the station, so a single message is expected.
  const std::size_t bisK2 = station1_.find("K2=Werkst");
  const Fall faelle[] = {
      {"", "", ""},
      {"[Koerperdaten]\r\nAnzahl=4", "[Koerperdaten]\r\nAnzahl=36", "nur 4 von 36 K\xC3\xB6rpern wurden gelesen."},
      {"[Komponentendaten]\r\nAnzahl=2", "[Komponentendaten]\r\nAnzahl=3", "nur 2 von 3 Komponenten wurden gelesen."},
      {"[Eigenschaften]\r\nAnzahl=4", "[Eigenschaften]\r\nAnzahl=9", "nur 4 von 9 Eigenschaften wurden gelesen."},
      {"[Texturen]\r\nAnzahl=1", "[Texturen]\r\nAnzahl=4", "nur 1 von 4 Texturzeilen wurden gelesen."},
      // cut off inside the bodies: everything after the second body is gone
      {nullptr, nullptr, "nur 2 von 4 K\xC3\xB6rpern wurden gelesen."},
  };
  for (const auto& f : faelle) {
    std::string t = station1_;
    // A null alt means the cut before K2, an empty alt leaves the file intact and expects no
    // message, and the other rows replace one count.
    if (f.alt == nullptr) {
      t = station1_.substr(0, bisK2);
    } else if (*f.alt != '\0') {
      const std::size_t at = t.find(f.alt);
      ASSERT_NE(at, std::string::npos);
      t.replace(at, std::strlen(f.alt), f.neu);
    }
    SCOPED_TRACE(f.meldung);
    SchreibeBytes(datei, t);
    boxen_.ForgetCalls();
    LadeStation(0, datei);
    if (*f.meldung == '\0') {
      EXPECT_TRUE(Meldungen().empty());
      continue;
    }
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_EQ(Meldungen()[0].text, "Die Stationsdatei\n" + datei + "\nendet vorzeitig: " + f.meldung);
    EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
  }
}

// The property block of the first owner cannot be had: the tag names the
// owner's kind, the part stops and the counts stay consistent.
TEST_F(StationsdateiTest, PropertyBlockThatCannotBeHadIsReported) {
  struct Fall {
    const char* ersteEigenschaft;
    const char* marke;
  };
  const Fall faelle[] = {
      {"E0=268435456#", "LadeEigenschaften:2"},  // a component
      {"E0=1#", "LadeEigenschaften:3"},          // a body
  };
  const std::string datei = Datei("AnlageStation1.sim").string();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.marke);
    std::string t = station1_;
    // The owner in E0 decides which tag is expected: 268435456 is component 0, 1 is body 1. In the
    // second case the text is replaced by itself.
    t.replace(t.find("E0=1#"), 5, f.ersteEigenschaft);
    SchreibeBytes(datei, t);
    ASSERT_EQ(LadeStation(0, datei), 1);
    Stationsdaten& s = Stationstabelle[0];
    // LadeStation has already filled the property blocks. They are given back so that
    // LadeEigenschaften has to request one anew, while the bodies and components stay, because the
    // entries need their owners.
    auto leere = [](auto& element) {
      element.Eigenschaften.Freigeben();
      element.Eigenschaftsanzahl = 0;
    };
    for (int i = 0; i < s.Koerperanzahl; ++i) leere(s.Koerperliste[i]);
    for (int i = 0; i < s.Komponentenanzahl; ++i) leere(s.Komponentenliste[i]);
    boxen_.ForgetCalls();
    // Set for this one call, so that the first block requested is refused. Going back to 0 keeps
    // the failure away from the load in the next round.
    FeldFehlschlagIn = 1;
    EXPECT_EQ(LadeEigenschaften(0, datei), 0);
    FeldFehlschlagIn = 0;
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_NE(Meldungen()[0].text.find(f.marke), std::string::npos) << Meldungen()[0].text;
    EXPECT_EQ(s.Eigenschaftsanzahl, 0);
  }
}
