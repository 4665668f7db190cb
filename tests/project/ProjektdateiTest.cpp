/*
 * Checks that a project file loads into the global model, that a save gives the same bytes back,
 * and that bad files are either read leniently or refused as a whole. The fixture copies the
 * project "Anlage" and keeps its text in original_; many tests change one key with
 * AendereSchluessel, write the result back and call LadeProjekt. For a refused load,
 * SetzeAltenStand first fills the model with values unlike those of the file, and PruefeAltenStand
 * shows that none was touched. The model is global, so tests that load a second time into a clean
 * state reset it and enter the program folder, interface types and project again.
 */
#include <cstring>
#include <functional>

#include "ProjektTestbasis.h"
#include "project/Projekt.h"
#include "project/Stationsdatei.h"

using namespace projekt;

namespace {

// Changes one key line of an INI text: a new value, or removed when wert is
// nullptr. The key must be there.
std::string AendereSchluessel(const std::string& text, const std::string& sektion, const std::string& schluessel,
                              const char* wert) {
  // Copies the text line by line and remembers the section it is in, because keys such as
  // InterfaceID occur once per station.
  std::string ergebnis, abschnitt;
  std::size_t pos = 0;
  bool gefunden = false;
  while (pos < text.size()) {
    std::size_t ende = text.find("\r\n", pos);
    // A last line without a line end is taken up to the end of the text; pos then lies past it and
    // the loop stops.
    if (ende == std::string::npos) ende = text.size();
    const std::string zeile = text.substr(pos, ende - pos);
    pos = ende + 2;
    // Takes the text between the brackets, "[WIRE]" gives "WIRE". This needs the closing bracket
    // to be the last character of the line.
    if (!zeile.empty() && zeile[0] == '[') abschnitt = zeile.substr(1, zeile.size() - 2);
    // rfind with position 0 tests for a prefix. The "=" belongs to it, so that Wire_1 does not
    // also hit Wire_10, and only the first match is changed.
    if (!gefunden && abschnitt == sektion && zeile.rfind(schluessel + "=", 0) == 0) {
      gefunden = true;
      if (wert) ergebnis += schluessel + "=" + wert + "\r\n";
      continue;
    }
    ergebnis += zeile + "\r\n";
  }
  // A misspelt key would leave the text unchanged and the test would check nothing, so this is
  // reported.
  EXPECT_TRUE(gefunden) << sektion << " " << schluessel;
  return ergebnis;
}

// Makes EXPECT_EQ compare the characters; two char pointers would be compared by address.
std::string Feldtext(const char* f) { return std::string(f); }

}  // namespace

// Each test starts with the project copied but not loaded, so it can change the file before the
// first LadeProjekt.
class ProjektdateiTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    // Read before any test writes, as the reference for the byte comparisons and the base of every
    // changed file.
    original_ = LiesBytes(Datei("Anlage.prj"));
  }
  void SchreibeProjekt(const std::string& text) { SchreibeBytes(Datei("Anlage.prj"), text); }
  // An open state a failed load must leave alone.
  void SetzeAltenStand() {
    // All of these differ from the fixture, which has for example 3 stations, 25.0 for MausLinearX
    // and a frame rate of 25. A load that writes even one of them before it fails is noticed.
    Anwendungsdaten.Stationsanzahl = 1;
    Anwendungsdaten.Verbindungsanzahl = 1;
    Anwendungsdaten.MausLinearX = 1.0f;
    Anwendungsdaten.Framerate = 7;
    Stationstabelle[0].Stationname = "S1: Alt";
    // Lies beyond the station count of 1, so a load that fills the table but leaves the count
    // alone is caught too.
    Stationstabelle[1].Stationname = "S2: Alt";
    Robotertabelle[0].Roboteranzahl = 0;
    Verbindungsliste[0].KennungA = 0x00400001;
    // A successful load clears this flag, a failed one must not.
    Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  }
  // Mirrors SetzeAltenStand value by value; a field added there needs its check here.
  void PruefeAltenStand() {
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
    EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
    EXPECT_FLOAT_EQ(Anwendungsdaten.MausLinearX, 1.0f);
    EXPECT_EQ(Anwendungsdaten.Framerate, 7);
    EXPECT_EQ(Stationstabelle[0].Stationname, "S1: Alt");
    EXPECT_EQ(Stationstabelle[1].Stationname, "S2: Alt");
    EXPECT_EQ(Robotertabelle[0].Roboteranzahl, 0);
    EXPECT_EQ(Verbindungsliste[0].KennungA, 0x00400001);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  }
  std::string original_;
};

TEST_F(ProjektdateiTest, FixtureLoadsIntoTheModel) {
  // Set beforehand, so that the 0 expected below must come from the load.
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  ASSERT_EQ(LadeProjekt(), 1) << LetzterProjektfehler();
  const auto& a = Anwendungsdaten;
  EXPECT_EQ(a.Stationsanzahl, 3);
  EXPECT_EQ(a.Verbindungsanzahl, 3);
  EXPECT_FLOAT_EQ(a.MausLinearX, 25.0f);
  EXPECT_FLOAT_EQ(a.MausRotationZ, 70.0f);
  EXPECT_FLOAT_EQ(a.ExecVelocity, 80.0f);
  EXPECT_EQ(a.BackgroundColorG, 20);
  EXPECT_EQ(a.Framerate, 25);
  EXPECT_FLOAT_EQ(a.LinearBasicBary, 0.0000002f);
  EXPECT_EQ(ProjektLinks.OPCRefresh, 500);
  EXPECT_EQ(ProjektLinks.Ethernet.IP, "192.168.10.20");
  EXPECT_EQ(ProjektLinks.Ethernet.DB, 120);
  // The default for an absent key is 1, so this 0 was really read from the file.
  EXPECT_EQ(ProjektLinks.Ethernet.Virtuell, 0);
  // The OPC texts are kept by station index: entry 1 belongs to STATION_2.
  EXPECT_EQ(ProjektLinks.OPCTaskVariable[1], "PLC_PRG.P2");
  EXPECT_EQ(a.Zustandsflags[Zustand::ProjektGeaendert], 0);

  const Stationsdaten& s1 = Stationstabelle[0];
  // The "S1: " in front comes from the position of the station, and the name arrives as UTF-8.
  EXPECT_EQ(s1.Stationname, "S1: F\xC3\xB6rderband");
  EXPECT_EQ(s1.InterfaceGUID, static_cast<std::int32_t>(0x8000ABCDu));
  // The value has its top bit set and does not fit a positive 32-bit number, so the model holds it
  // as a negative one. The cast brings the expected value to the same form.
  EXPECT_EQ(s1.InterfaceID, 1);
  EXPECT_EQ(s1.InterfaceModus, 3);
  EXPECT_EQ(s1.Interfacetext, "I 1: Tirrabel V2.0");
  EXPECT_EQ(s1.AnzahlDE, 4);
  EXPECT_EQ(s1.AnzahlAA, 2);
  EXPECT_EQ(s1.InitDigiIn[0], 5);
  EXPECT_EQ(s1.BildDE[0], 5);  // the preset is also the image
  EXPECT_EQ(s1.BildDA[3], 7);
  EXPECT_EQ(s1.AdrDigiOut[2], 12);
  EXPECT_DOUBLE_EQ(s1.InitAnaIn[3], 3.75);
  EXPECT_DOUBLE_EQ(s1.WertAA[0], -2.5);
  EXPECT_EQ(s1.AdrAnaIn[1], 258);
  EXPECT_EQ(s1.ASI_Enabled, 1);
  EXPECT_EQ(s1.ASI_Knoten, 6);
  EXPECT_EQ(s1.Sonderbausteine, 2);
  EXPECT_EQ(s1.SonderbausteinNr[1], 14);
  EXPECT_EQ(Stationstabelle[1].Stationname, "S2: Bohrstation");
  EXPECT_EQ(Stationstabelle[1].ASI_Enabled, 0);
  // The literal is split because the "f" would otherwise be read as another digit of the escape
  // \xBC.
  EXPECT_EQ(Stationstabelle[2].Stationname,
            "S3: Pr\xC3\xBC"
            "fstation");

  const Roboterdaten& r = Robotertabelle[0].Roboter[0];
  EXPECT_EQ(Robotertabelle[0].Roboteranzahl, 1);
  EXPECT_EQ(Robotertabelle[1].Roboteranzahl, 2);
  // Robot texts keep their single-byte characters, unlike the station names above, which are
  // UTF-8.
  EXPECT_EQ(Feldtext(r.Name), "Greifer \xC4");
  EXPECT_EQ(r.Station, 0);
  EXPECT_EQ(r.Achsanzahl, 5);
  EXPECT_FLOAT_EQ(r.HomePos[4], 40.5f);
  EXPECT_FLOAT_EQ(r.Base[1], -50.25f);
  EXPECT_FLOAT_EQ(r.Tool[2][0], 3.0f);
  EXPECT_EQ(r.ToolFlags[2][1], 253);
  EXPECT_EQ(Feldtext(r.ExternerEditorFile[0]), "C:\\Programme\\Roboter\\Prog0.mb4");
  EXPECT_EQ(Feldtext(r.NetServerName), "Leitrechner");
  EXPECT_EQ(r.NetServerSelected, 1);
  EXPECT_EQ(r.AnzahlDigiIn, 2);
  EXPECT_EQ(r.AdrDigiIn[1], 101);
  EXPECT_EQ(r.DigiOut[0], 3u);
  EXPECT_EQ(r.AnzahlTeachpunkte, 2);
  // Split for the same reason as above: "b" is a hex digit and would extend \xDC.
  EXPECT_EQ(Feldtext(r.Teachpunkte[1].Beschreibung),
            "\xDC"
            "ber Band");
  EXPECT_FLOAT_EQ(r.Teachpunkte[1].Werte[7], 17.0f);
  EXPECT_EQ(r.Teachpunkte[1].FLG2, 7);
  EXPECT_EQ(r.Teachpunkte[1].Koordinatensystem, 1);
  ASSERT_EQ(r.Bewegungsparameter.Anzahl, 7);
  EXPECT_EQ(Feldtext(r.Bewegungsparameter.Zeilen[4].data()),
            "FLOAT_ARRAY#6#WRITE#MEXTL2#3.00#4.00#5.00#6.00#7.00#8.00#Werkzeugkoordinaten 2#");
  EXPECT_EQ(Feldtext(r.Bewegungsparameter.Zeilen[2].data()),
            "FLOAT_ARRAY#6#WRITE#MEXTL#1.00#2.00#3.00#4.00#5.00#6.00#Standardwerkzeugkoordinaten#");
  EXPECT_EQ(Verbindungsliste[1].Typ, 1);
  // An unconnected end is stored as -1 and is kept. That is not the same as a missing wire line,
  // which reads as 0.
  EXPECT_EQ(Verbindungsliste[2].KennungA, -1);

  // The station files came in with the project, and its folders exist.
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 4);
  EXPECT_TRUE(fs::is_directory(Datei("Anlage/Texture")));
  ASSERT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 2);
  EXPECT_STREQ(Anwendungsdaten.Projekttexturliste.Namen[0].data(), "Holz.bmp");
}

TEST_F(ProjektdateiTest, SaveLoadSaveIsByteIdentical) {
  ASSERT_EQ(LadeProjekt(), 1);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  // Covers order, number format, key spelling and line ends at once, because any change in the
  // written text breaks the equality.
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), original_);
  // The backup holds the file as it was before the save.
  EXPECT_EQ(LiesBytes(Datei("AnlageBak.bak")), original_);
  // The second round starts from an empty model, so whatever it writes must have come through the
  // file. The reset also clears what SetUp entered, which is why the folder, the interface types
  // and the project are set again.
  ResetGlobals();
  Anwendungsdaten.Programmordner = programm_.string();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  WaehleProjekt("Anlage");
  ASSERT_EQ(LadeProjekt(), 1);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), original_);
  // The station files are written by the same save and must not change either.
  EXPECT_EQ(LiesBytes(Datei("AnlageStation1.sim")), LiesBytes(Fixtures() / "Anlage" / "AnlageStation1.sim"));
}

// A file at every maximum at once (16 stations, 8192 wires, 8 robots in a
// station, 512 teach points of a robot) is no file beyond them: it loads.
TEST_F(ProjektdateiTest, FileAtEveryMaximumLoads) {
  // A real project is loaded first and then enlarged, so all the other fields hold valid values.
  ASSERT_EQ(LadeProjekt(), 1);
  Projektinhalt p = ErfasseProjekt();
  ASSERT_FALSE(p.Stationsliste.empty());
  ASSERT_FALSE(p.Stationsliste[0].Roboter.empty());
  // A copy, not a reference: vector::assign must not be given an element of the vector it is about
  // to replace.
  const StationsInhalt vorlage = p.Stationsliste[0];
  p.Stationsliste.assign(MaxStationen, vorlage);
  for (int i = 0; i < MaxStationen; ++i)
    p.Stationsliste[static_cast<std::size_t>(i)].Name = "Station " + std::to_string(i);
  // Only the last station gets the full number of robots, and only its last robot all the teach
  // points. That reaches the end of each table without writing every combination.
  std::vector<RoboterInhalt>& roboter = p.Stationsliste[MaxStationen - 1].Roboter;
  roboter.assign(MaxRoboter, vorlage.Roboter[0]);
  roboter[MaxRoboter - 1].Teachpunkte.resize(MaxTeachpunkte);
  for (int t = 0; t < MaxTeachpunkte; ++t)
    roboter[MaxRoboter - 1].Teachpunkte[static_cast<std::size_t>(t)].Name = "P" + std::to_string(t);
  // The counts are fields of their own beside the lists and have to be set to match them.
  p.Stationen = MaxStationen;
  p.Verbindungsliste.resize(MaxVerbindungen);
  for (int i = 0; i < MaxVerbindungen; ++i) {
    // Each wire gets its own pair of keys, so the last one can be told apart: 0x00400000 + 8191
    // after loading.
    p.Verbindungsliste[static_cast<std::size_t>(i)].KennungA = 0x00400000 + i;
    p.Verbindungsliste[static_cast<std::size_t>(i)].KennungB = 0x00100000 + i;
  }
  p.Verbindungen = MaxVerbindungen;
  ASSERT_TRUE(SchreibeProjektdatei(Datei("Anlage.prj").string(), p));

  ResetGlobals();
  Anwendungsdaten.Programmordner = programm_.string();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  WaehleProjekt("Anlage");
  ASSERT_EQ(LadeProjekt(), 1) << LetzterProjektfehler();
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, MaxStationen);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, MaxVerbindungen);
  EXPECT_EQ(Verbindungsliste[MaxVerbindungen - 1].KennungA, 0x00400000 + MaxVerbindungen - 1);
  // The number in front counts from 1 and the given name from 0, so the last of 16 stations reads
  // "S16: Station 15".
  EXPECT_EQ(Stationstabelle[MaxStationen - 1].Stationname, "S16: Station 15");
  const Roboterbestand& b = Robotertabelle[MaxStationen - 1];
  ASSERT_EQ(b.Roboteranzahl, MaxRoboter);
  const Roboterdaten& r = b.Roboter[MaxRoboter - 1];
  ASSERT_EQ(r.AnzahlTeachpunkte, MaxTeachpunkte);
  // 512 points named from P0 end with P511.
  EXPECT_STREQ(r.Teachpunkte[MaxTeachpunkte - 1].Name, "P511");
}

TEST_F(ProjektdateiTest, KeysWithDefaultsTakeTheirDefaultWhenRemoved) {
  // One row per key that may be absent; pruefe runs after the load and looks only at the field of
  // that key.
  struct Fall {
    const char* sektion;
    const char* schluessel;
    std::function<void()> pruefe;
  };
  // Taken once and read after every load, so it relies on ResetGlobals and LadeProjekt leaving
  // this robot slot in the same place.
  const Roboterdaten& r = Robotertabelle[0].Roboter[0];
  const Fall faelle[] = {
      {"SIMULATION", "MausLinearX", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.MausLinearX, 20.0f); }},
      {"SIMULATION", "MausLinearY", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.MausLinearY, 20.0f); }},
      {"SIMULATION", "MausLinearZ", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.MausLinearZ, 80.0f); }},
      {"SIMULATION", "MausRotationX", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.MausRotationX, 20.0f); }},
      {"SIMULATION", "MausRotationY", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.MausRotationY, 20.0f); }},
      {"SIMULATION", "MausRotationZ", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.MausRotationZ, 80.0f); }},
      {"SIMULATION", "ExecVelocity", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.ExecVelocity, 100.0f); }},
      {"SIMULATION", "LeadVelocity", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.LeadVelocity, 100.0f); }},
      {"SIMULATION", "BackgroundColorR", [] { EXPECT_EQ(Anwendungsdaten.BackgroundColorR, 175); }},
      {"SIMULATION", "BackgroundColorG", [] { EXPECT_EQ(Anwendungsdaten.BackgroundColorG, 181); }},
      {"SIMULATION", "BackgroundColorB", [] { EXPECT_EQ(Anwendungsdaten.BackgroundColorB, 207); }},
      {"SIMULATION", "Framerate", [] { EXPECT_EQ(Anwendungsdaten.Framerate, 30); }},
      {"OPC", "OPC_Refresh", [] { EXPECT_EQ(ProjektLinks.OPCRefresh, 250); }},
      {"IPS7", "PLCType", [] { EXPECT_EQ(ProjektLinks.Ethernet.PLCType, 1); }},
      {"IPS7", "IP", [] { EXPECT_EQ(ProjektLinks.Ethernet.IP, "192.168.0.1"); }},
      {"IPS7", "Rack", [] { EXPECT_EQ(ProjektLinks.Ethernet.Rack, 0); }},
      {"IPS7", "Slot", [] { EXPECT_EQ(ProjektLinks.Ethernet.Slot, 1); }},
      {"IPS7", "DB", [] { EXPECT_EQ(ProjektLinks.Ethernet.DB, 100); }},
      {"IPS7", "Virtuell", [] { EXPECT_EQ(ProjektLinks.Ethernet.Virtuell, 1); }},
      {"KOLLISION", "LinearAllgemeinEpsilon", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.LinearAllgemeinEpsilon, 0.0001f); }},
      {"KOLLISION", "LinearBasicBary", [] { EXPECT_FLOAT_EQ(Anwendungsdaten.LinearBasicBary, 0.0000001f); }},
      {"KOLLISION", "LinearErweitertEpsilon",
       [] { EXPECT_FLOAT_EQ(Anwendungsdaten.LinearErweitertEpsilon, 0.00001f); }},
      {"STATION_1", "SimulationName", [] { EXPECT_EQ(Stationstabelle[0].SimulationName, "Default"); }},
      {"STATION_1", "OPC_Task", [] { EXPECT_EQ(ProjektLinks.OPCTask[0], "PLC_PRG"); }},
      {"STATION_1", "OPC_TaskVariable", [] { EXPECT_EQ(ProjektLinks.OPCTaskVariable[0], "PLC_PRG.P"); }},
      {"STATION_1", "OPC_Application", [] { EXPECT_EQ(ProjektLinks.OPCApplication[0], "Application"); }},
      {"STATION_1", "ASI_Enabled", [] { EXPECT_EQ(Stationstabelle[0].ASI_Enabled, 0); }},
      {"STATION_1", "ASI_Adresse", [] { EXPECT_EQ(Stationstabelle[0].ASI_Adresse, 128); }},
      {"STATION_1", "ASI_Knoten", [] { EXPECT_EQ(Stationstabelle[0].ASI_Knoten, 4); }},
      {"STATION_1", "Sonderbausteine", [] { EXPECT_EQ(Stationstabelle[0].Sonderbausteine, 0); }},
      {"STATION_1", "RobotAnzahl", [] { EXPECT_EQ(Robotertabelle[0].Roboteranzahl, 0); }},
      {"STATION_1", "RobotName_0", [&] { EXPECT_STREQ(r.Name, "0"); }},
      {"STATION_1", "RobotTypenbezeichnung_0", [&] { EXPECT_STREQ(r.Typenbezeichnung, "??????"); }},
      {"STATION_1", "RobotInternerEditorNr_0", [&] { EXPECT_EQ(r.InternerEditorNr, 0); }},
      {"STATION_1", "RobotExternerEditorNr_0", [&] { EXPECT_EQ(r.ExternerEditorNr, 0); }},
      {"STATION_1", "RobotExternerEditorFile_0_0", [&] { EXPECT_STREQ(r.ExternerEditorFile[0], "C:\\"); }},
      {"STATION_1", "RobotExternerEditorAKtiv_0", [&] { EXPECT_EQ(r.ExternerEditorAktiv, 0); }},
      {"STATION_1", "RobotCOM_0", [&] { EXPECT_STREQ(r.COM, "COMx"); }},
      {"STATION_1", "RobotBaud_0", [&] { EXPECT_EQ(r.Baud, 0); }},
      {"STATION_1", "RobotDatenbits_0", [&] { EXPECT_EQ(r.Datenbits, 3); }},
      {"STATION_1", "RobotParitaet_0", [&] { EXPECT_EQ(r.Paritaet, 0); }},
      {"STATION_1", "RobotStopbits_0", [&] { EXPECT_EQ(r.Stopbits, 2); }},
      {"STATION_1", "RobotFlusskontrolle_0", [&] { EXPECT_EQ(r.Flusskontrolle, 0); }},
      {"STATION_1", "RobotTimeout_0", [&] { EXPECT_EQ(r.Timeout, 1); }},
      {"STATION_1", "RobotNetServerName_0", [&] { EXPECT_STREQ(r.NetServerName, "No Server"); }},
      {"STATION_1", "RobotNetServerPort_0", [&] { EXPECT_STREQ(r.NetServerPort, "10001"); }},
      {"STATION_1", "RobotNetServerSelected_0", [&] { EXPECT_EQ(r.NetServerSelected, 0); }},
      {"STATION_1", "RobotAchsen_0", [&] { EXPECT_EQ(r.Achsanzahl, 0); }},
      {"STATION_1", "RobotHomePos_0", [&] { EXPECT_FLOAT_EQ(r.HomePos[0], 0.0f); }},
      {"STATION_1", "RobotBase_0", [&] { EXPECT_FLOAT_EQ(r.Base[0], 0.0f); }},
      {"STATION_1", "RobotTool_0_2",
       [&] {
         // The fixture has 3.0 and 253 here, so both zeros come from the missing line, which
         // carries the values and the flags together.
         EXPECT_FLOAT_EQ(r.Tool[2][0], 0.0f);
         EXPECT_EQ(r.ToolFlags[2][1], 0);
       }},
      {"STATION_1", "RobotAnzahlDigiIn_0", [&] { EXPECT_EQ(r.AnzahlDigiIn, 0); }},
      {"STATION_1", "RobotAnzahlDigiOut_0", [&] { EXPECT_EQ(r.AnzahlDigiOut, 0); }},
      {"STATION_1", "RobotTypDigiIn_0", [&] { EXPECT_EQ(r.TypDigiIn, 0); }},
      {"STATION_1", "RobotTypDigiOut_0", [&] { EXPECT_EQ(r.TypDigiOut, 0); }},
      {"STATION_1", "RobotInitDigiIn_0_1", [&] { EXPECT_EQ(r.InitDigiIn[1], 0); }},
      {"STATION_1", "RobotAdrDigiIn_0_1", [&] { EXPECT_EQ(r.AdrDigiIn[1], 0); }},
      {"STATION_1", "RobotInitDigiOut_0_0",
       [&] {
         // The preset also fills the output image. Without the key both are 0, where the fixture
         // has 3 in the image.
         EXPECT_EQ(r.InitDigiOut[0], 0);
         EXPECT_EQ(r.DigiOut[0], 0u);
       }},
      {"STATION_1", "RobotAdrDigiOut_0_0", [&] { EXPECT_EQ(r.AdrDigiOut[0], 0); }},
      {"STATION_1", "RobotAnzahlTeachpunkte_0", [&] { EXPECT_EQ(r.AnzahlTeachpunkte, 0); }},
      {"STATION_1", "RobotTeachPoint_0_1",
       [&] {
         // One line supplies the name, the description and the values, so they all take their
         // defaults together. The point itself stays, since the count is a key of its own.
         EXPECT_STREQ(r.Teachpunkte[1].Name, "None");
         EXPECT_STREQ(r.Teachpunkte[1].Beschreibung, "None");
         EXPECT_FLOAT_EQ(r.Teachpunkte[1].Werte[3], 0.0f);
       }},
      {"STATION_1", "RobotPara_0_MEJAR", [&] { EXPECT_STREQ(r.Bewegungsparameter.Zeilen[0].data(), StandardMEJAR); }},
      {"STATION_1", "RobotPara_0_MEPAR", [&] { EXPECT_STREQ(r.Bewegungsparameter.Zeilen[1].data(), StandardMEPAR); }},
      {"WIRE", "Wire_1",
       [] {
         // An absent wire reads as 0 on both ends and not as -1, the mark for an unconnected end.
         EXPECT_EQ(Verbindungsliste[1].KennungA, 0);
         EXPECT_EQ(Verbindungsliste[1].KennungB, 0);
         EXPECT_EQ(Verbindungsliste[1].Typ, 0);
       }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.sektion) + " " + f.schluessel);
    // Without the reset, a value from the previous case could pass for a default.
    ResetGlobals();
    Anwendungsdaten.Programmordner = programm_.string();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    WaehleProjekt("Anlage");
    // Always built from original_, so exactly one key is missing in each round.
    SchreibeProjekt(AendereSchluessel(original_, f.sektion, f.schluessel, nullptr));
    ASSERT_EQ(LadeProjekt(), 1) << LetzterProjektfehler();
    f.pruefe();
    // The value "Unknown" stands for an absent key where the default begins with it.
  }
}

TEST_F(ProjektdateiTest, UnknownAsValueMeansAbsent) {
  // The three changes are chained, each working on the text the one before it returned.
  std::string t = AendereSchluessel(original_, "SIMULATION", "Framerate", "Unknown");
  t = AendereSchluessel(t, "STATION_1", "ASI_Knoten", "Unknown");
  t = AendereSchluessel(t, "OPC", "OPC_Refresh", "Unknown");  // a quoted default: converted as stored
  SchreibeProjekt(t);
  ASSERT_EQ(LadeProjekt(), 1);
  // The fixture has 25 here and 6 for ASI_Knoten below; both fall back to their defaults.
  EXPECT_EQ(Anwendungsdaten.Framerate, 30);
  EXPECT_EQ(Stationstabelle[0].ASI_Knoten, 4);
  // Here the text itself is converted, and as it has no leading digits the result is 0. It is
  // neither the default 250 nor the 500 of the fixture.
  EXPECT_EQ(ProjektLinks.OPCRefresh, 0);

  // A required key has no default to fall back on, so "Unknown" makes the load fail just as a
  // missing line does.
  SchreibeProjekt(AendereSchluessel(original_, "STATION_2", "StationName", "Unknown"));
  EXPECT_EQ(LadeProjekt(), 0);
}

TEST_F(ProjektdateiTest, EveryRequiredKeyMissingFailsAndKeepsTheOpenState) {
  // Counts, interface data, names and the first or last entries of the signal lists. Some rows use
  // STATION_2, so the failure comes after the first station has already been read, and nothing of
  // that one may reach the model.
  const std::pair<const char*, const char*> faelle[] = {
      {"PROJEKT", "Stationen"},
      {"PROJEKT", "Verbindungen"},
      {"STATION_2", "InterfaceGUID"},
      {"STATION_2", "InterfaceID"},
      {"STATION_2", "InterfaceModus"},
      {"STATION_2", "StationName"},
      {"STATION_2", "InitDigiIn_0"},
      {"STATION_2", "AdrDigiIn_0"},
      {"STATION_2", "InitDigiOut_0"},
      {"STATION_2", "AdrDigiOut_0"},
      {"STATION_1", "InitAnaIn_3"},
      {"STATION_1", "AdrAnaIn_0"},
      {"STATION_1", "InitAnaOut_1"},
      {"STATION_1", "AdrAnaOut_1"},
      {"STATION_1", "SonderbausteinArt_1"},
      {"STATION_1", "SonderbausteinNr_0"},
  };
  for (const auto& [sektion, schluessel] : faelle) {
    SCOPED_TRACE(std::string(sektion) + " " + schluessel);
    SchreibeProjekt(AendereSchluessel(original_, sektion, schluessel, nullptr));
    // Set again for each case, so a change made by one failed load cannot hide in the next.
    SetzeAltenStand();
    EXPECT_EQ(LadeProjekt(), 0);
    PruefeAltenStand();
    // The error text must name the missing key. The station name is the exception, as it is
    // reported as "Stationname". The std::string makes this a comparison of text and not of
    // pointers.
    EXPECT_NE(LetzterProjektfehler().find(schluessel == std::string("StationName") ? "Stationname" : schluessel),
              std::string::npos)
        << LetzterProjektfehler();
  }
  // LadeProjekt reports through LetzterProjektfehler alone; showing a box is left to the caller.
  EXPECT_TRUE(Meldungen().empty());
}

TEST_F(ProjektdateiTest, BadInputGetsTheDefinedResult) {
  // ergebnis is the expected return value of LadeProjekt; fehlertext is only looked at when that
  // is 0.
  struct Fall {
    const char* sektion;
    const char* schluessel;
    const char* wert;
    int ergebnis;
    const char* fehlertext;
  };
  // The upper bounds are tested one past the limit: 17 stations for 16, 8193 wires for 8192, 9
  // robots for 8, 513 teach points for 512. Counts and type numbers out of range refuse the whole
  // file, while malformed values inside a field are read as far as they go.
  const Fall faelle[] = {
      {"PROJEKT", "Stationen", "17", 0, "17 Stationen"},
      {"PROJEKT", "Stationen", "-1", 0, "Stationen"},
      {"PROJEKT", "Verbindungen", "8193", 0, "8193 Verbindungen"},
      {"STATION_1", "Sonderbausteine", "33", 0, "Sonderbausteine"},
      {"STATION_2", "RobotAnzahl", "9", 0, "Roboter"},
      {"STATION_1", "RobotAchsen_0", "9", 0, "Achsen"},
      {"STATION_1", "RobotAnzahlTeachpunkte_0", "513", 0, "Teachpunkte"},
      {"STATION_1", "RobotAnzahlDigiIn_0", "13", 0, "Eingangsgruppen"},
      {"STATION_2", "InterfaceID", "13", 0, "Schnittstellentyp 13"},
      {"STATION_2", "InterfaceID", "-2", 0, "Schnittstellentyp -2"},
      {"PROJEKT", "Stationen", "3abc", 1, ""},
      {"PROJEKT", "Verbindungen", "5", 1, ""},  // more wires than lines: the missing ones read as 0
      {"SIMULATION", "MausLinearX", "abc", 1, ""},
      {"STATION_1", "RobotHomePos_0", "1.00#2.00", 1, ""},
      {"WIRE", "Wire_0", "garbage", 1, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.schluessel) + "=" + f.wert);
    ResetGlobals();
    Anwendungsdaten.Programmordner = programm_.string();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    WaehleProjekt("Anlage");
    SchreibeProjekt(AendereSchluessel(original_, f.sektion, f.schluessel, f.wert));
    // Only a refused load has an old state to protect; a successful one replaces these values.
    if (f.ergebnis == 0) SetzeAltenStand();
    EXPECT_EQ(LadeProjekt(), f.ergebnis);
    if (f.ergebnis == 0) {
      PruefeAltenStand();
      EXPECT_NE(LetzterProjektfehler().find(f.fehlertext), std::string::npos) << LetzterProjektfehler();
    }
  }
  // The last cases' values as read.
  EXPECT_EQ(Verbindungsliste[0].KennungA, 0);
}

TEST_F(ProjektdateiTest, ShortFieldListsAndLenientNumbers) {
  std::string t = AendereSchluessel(original_, "STATION_1", "RobotHomePos_0", "1.00#2.00");
  // The file has only three wire lines, so wires 3 and 4 exist in the model with zeros.
  t = AendereSchluessel(t, "PROJEKT", "Verbindungen", "5");
  // Digits are read up to the first other character: "12abc" gives 12, while a text without
  // leading digits gives 0.
  t = AendereSchluessel(t, "SIMULATION", "Framerate", "12abc");
  t = AendereSchluessel(t, "STATION_1", "ASI_Enabled", "false");
  // Lower-case "no" does not switch it off, just as "false" does not for ASI_Enabled.
  t = AendereSchluessel(t, "STATION_1", "RobotNetServerSelected_0", "no");
  // Blanks around the "#" must not disturb the fields; the type behind the second one still
  // arrives as 1.
  t = AendereSchluessel(t, "WIRE", "Wire_1", "0x00401008 # 0x00201000 # 1");
  SchreibeProjekt(t);
  ASSERT_EQ(LadeProjekt(), 1);
  const Roboterdaten& r = Robotertabelle[0].Roboter[0];
  EXPECT_FLOAT_EQ(r.HomePos[0], 1.0f);
  EXPECT_FLOAT_EQ(r.HomePos[1], 0.0f);  // no "#" behind it
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 5);
  EXPECT_EQ(Verbindungsliste[4].KennungA, 0);
  EXPECT_EQ(Anwendungsdaten.Framerate, 12);
  EXPECT_EQ(Stationstabelle[0].ASI_Enabled, 1);  // only "FALSE" switches it off
  EXPECT_EQ(r.NetServerSelected, 1);
  EXPECT_EQ(Verbindungsliste[1].Typ, 1);
}

TEST_F(ProjektdateiTest, TruncatedAndGarbledFilesNeverCrash) {
  // Each of these cuts loses required keys, so the load is refused and the old state stays. The
  // half-length cut fails only after part of the file has been read.
  for (std::size_t laenge : {std::size_t{0}, std::size_t{10}, original_.size() / 3, original_.size() / 2}) {
    SCOPED_TRACE(laenge);
    SchreibeProjekt(original_.substr(0, laenge));
    SetzeAltenStand();
    EXPECT_EQ(LadeProjekt(), 0);
    PruefeAltenStand();
  }
  // Cut inside the last wire: the wires are read as far as they go.
  SchreibeProjekt(original_.substr(0, original_.size() - 20));
  // The missing end costs only the last wire, since wire lines are not required keys.
  EXPECT_EQ(LadeProjekt(), 1);
  EXPECT_EQ(Verbindungsliste[1].KennungA, 0x00401008);

  std::string muell = original_;
  // A line without "=", one without a name, control bytes and a bracket that is never closed. They
  // stand directly before a section header, so the sections behind them must still be found.
  muell.insert(muell.find("[SIMULATION]"), "#### kein Schluessel\r\n=ohne Namen\r\n\x01\x02\xFF\r\n[\r\n");
  SchreibeProjekt(muell);
  EXPECT_EQ(LadeProjekt(), 1);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
}

TEST_F(ProjektdateiTest, ActiveExternalEditorComesBackOffAndIsWrittenUnderOneKeyForm) {
  // The "Yes" form names the same key as the "No" form.
  std::string t = original_;
  // 29 is the length of the text searched for, up to and including "No". find stops at the first
  // match, which is station 1.
  t.replace(t.find("RobotExternerEditorAKtiv_0=No"), 29, "RobotExternerEditorAktiv_0=Yes");
  SchreibeProjekt(t);
  ASSERT_EQ(LadeProjekt(), 1);
  // Set by hand, because the load has just switched it off although the file says "Yes".
  Robotertabelle[0].Roboter[0].ExternerEditorAktiv = 1;
  ASSERT_EQ(SpeicherProjekt(0), 1);
  const std::string gespeichert = LiesBytes(Datei("Anlage.prj"));
  EXPECT_NE(gespeichert.find("RobotExternerEditorAktiv_0=Yes\r\n"), std::string::npos);
  // Stations 2 and 3 keep the "No" form of their robot 0; station 1 has only the "Yes" form.
  std::size_t nein = 0;
  // Starts one character behind each match, so every occurrence is counted once.
  for (std::size_t at = gespeichert.find("RobotExternerEditorAKtiv_0=No"); at != std::string::npos;
       at = gespeichert.find("RobotExternerEditorAKtiv_0=No", at + 1))
    ++nein;
  // A third match would mean that station 1 was saved with both spellings, leaving two lines for
  // one key.
  EXPECT_EQ(nein, 2u);
  ASSERT_EQ(LadeProjekt(), 1);
  // The file says "Yes" and the model still gets 0: an active external editor is not taken over
  // from a file.
  EXPECT_EQ(Robotertabelle[0].Roboter[0].ExternerEditorAktiv, 0);
}

TEST_F(ProjektdateiTest, MissingProjectFileIsRestoredFromItsBackups) {
  ASSERT_EQ(LadeProjekt(), 1);
  // Saving twice changes nothing in the content, so the file and its backup both hold the original
  // bytes before the files are deleted.
  ASSERT_EQ(SpeicherProjekt(0), 1);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  fs::remove(Datei("Anlage.prj"));
  // A station file is removed too, to show that it is restored separately from the project file.
  fs::remove(Datei("AnlageStation2.sim"));
  ResetGlobals();
  Anwendungsdaten.Programmordner = programm_.string();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  WaehleProjekt("Anlage");
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  ASSERT_EQ(LadeProjekt(), 1);
  // A load from the backup counts as a normal load, so the project is not marked as changed.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);
  // The project file is back on disk, not just its content in the model.
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), original_);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 1);
}

TEST_F(ProjektdateiTest, NoProjectFileAndNoBackupFails) {
  // Nothing has been saved yet in this test, so there is no backup to fall back on.
  fs::remove(Datei("Anlage.prj"));
  SetzeAltenStand();
  EXPECT_EQ(LadeProjekt(), 0);
  PruefeAltenStand();
  // "Unknown" is not a valid project name, so both load and save refuse it.
  WaehleProjekt("Unknown");
  EXPECT_EQ(LadeProjekt(), 0);
  EXPECT_EQ(SpeicherProjekt(0), 0);
}

TEST_F(ProjektdateiTest, ProjectFileNamedInAnotherCaseIsFound) {
  fs::rename(Datei("Anlage.prj"), Datei("ANLAGE.PRJ"));
  fs::rename(Datei("AnlageStation1.sim"), Datei("anlagestation1.SIM"));
  ASSERT_EQ(LadeProjekt(), 1);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 4);
  // The save must write to the files as they are spelled on disk. Creating "Anlage.prj" beside
  // "ANLAGE.PRJ" would leave two versions of one project.
  ASSERT_EQ(SpeicherProjekt(0), 1);
  EXPECT_FALSE(fs::exists(Datei("Anlage.prj")));
  EXPECT_EQ(LiesBytes(Datei("ANLAGE.PRJ")), original_);
  EXPECT_TRUE(fs::exists(Datei("anlagestation1.SIM")));
}

TEST_F(ProjektdateiTest, ZeroStationsIsValidAndStillReadsTheWires) {
  // The station sections stay in the file and are passed over, as the count alone decides how many
  // are read.
  SchreibeProjekt(AendereSchluessel(original_, "PROJEKT", "Stationen", "0"));
  ASSERT_EQ(LadeProjekt(), 1);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_EQ(Verbindungsliste[1].KennungA, 0x00401008);
}
