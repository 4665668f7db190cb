/*
 * Converts a project between three forms: the sectioned key and value file, the plain structure
 * Projektinhalt, and the global tables the running program works on. Loading goes through
 * LeseProjektdatei, which checks counts and required keys, and then UebernehmeProjekt, which
 * spreads the content over Anwendungsdaten, Stationstabelle, Robotertabelle, Verbindungsliste and
 * ProjektLinks. Saving runs the other way, from ErfasseProjekt to a draft file that is swapped
 * into place once it is complete. The interface table in Anwendungsdaten must be filled before a
 * read, because a station's I/O counts come from it and not from the file. A failed read leaves
 * its first cause in one shared text.
 */
#include "project/Projektdatei.h"

#include <algorithm>
#include <cstring>

#include "model/Globals.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"

namespace projekt {

// Holds the OPC and Ethernet settings that have no place in Anwendungsdaten or Stationstabelle.
// UebernehmeProjekt fills it and ErfasseProjekt reads it back, so a change made here in between
// reaches the next save. The OPC names are indexed by station, like Stationstabelle.
Linkeinstellungen ProjektLinks;

namespace {
// The constant exists for its initializer, which hands over a function that puts ProjektLinks back
// to default values. It stands below ProjektLinks, so the object is already constructed when this
// runs.
const bool linksGemeldet = MeldeRuecksetzer([] { ProjektLinks = Linkeinstellungen(); });
}

namespace {

// A hexadecimal word of the file, read whole; blanks around it do not count.
std::int32_t HexWortZahl(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  // The trimming above is needed for wires: Verbindungstext puts " # " between its words, so the
  // middle one arrives here with a blank at both ends.
  return HexTextZuZahl(t, -1, -1);
}

// The one error text shared by all readers here and handed out by LetzterProjektfehler. As a
// static inside a function it is constructed on first use, whatever the order in which global
// objects are set up.
std::string& Fehlertext() {
  static std::string text;
  return text;
}

// Builds the number part of a key: Nr(2) gives "2" and Nr(2, 5) gives "2_5", as in "RobotTool_2_5"
// for tool 5 of robot 2. Robots, tools and signals count from 0 in keys, while station sections
// count from 1.
std::string Nr(int n) { return text::FormatInt(n); }
std::string Nr(int a, int b) { return text::FormatInt(a) + "_" + text::FormatInt(b); }

// Reads the keys of one section; a required key that is absent (or reads
// "Unknown") marks the read as failed.
class Sektionsleser {
 public:
  Sektionsleser(const std::string& datei, std::string sektion) : datei_(datei), sektion_(std::move(sektion)) {}

  // The other read methods all end here. Callers that read text for a fixed-size character field
  // pass that field's size as puffer.
  std::string Text(const std::string& schluessel, std::string_view vorgabe, std::size_t puffer = ProfilPuffer) const {
    return LeseProfil(datei_, sektion_, schluessel, vorgabe, puffer);
  }
  // nullopt-like: false when the key is absent or reads "Unknown".
  bool Vorhanden(const std::string& schluessel, std::string& wert, std::size_t puffer = ProfilPuffer) const {
    // The missing marker itself is the default, so an absent key and a stored "Unknown" come back
    // as the same text and one test covers both. wert is overwritten even when the result is
    // false.
    wert = Text(schluessel, FehltWert, puffer);
    return !IstFehlend(wert);
  }
  // On failure the marker text is returned, not an empty string, so the result means nothing until
  // ok has been looked at.
  std::string Pflicht(const std::string& schluessel, bool& ok, std::size_t puffer = ProfilPuffer) const {
    std::string wert;
    if (!Vorhanden(schluessel, wert, puffer)) {
      // ok is still true only at the first failure. The message therefore names the first entry
      // that was absent, and later ones do not overwrite it.
      if (ok) Fehlertext() = "Der Eintrag " + schluessel + " im Abschnitt " + sektion_ + " fehlt.";
      ok = false;
    }
    return wert;
  }
  // Converts even when the key was absent, since Pflicht then returns the marker text. Callers
  // must test ok before they use the number, above all as an index.
  std::int32_t PflichtZahl(const std::string& schluessel, bool& ok) const {
    return text::AtoiC(Pflicht(schluessel, ok));
  }
  double PflichtReal(const std::string& schluessel, bool& ok) const { return text::AtofC(Pflicht(schluessel, ok)); }
  // "Unknown", then the given value.
  std::int32_t ZahlOder(const std::string& schluessel, std::int32_t sonst) const {
    // Here an entry reading "Unknown" gives sonst, whereas Zahl would pass that text on to the
    // conversion. The two are not interchangeable for the same key.
    std::string w;
    return Vorhanden(schluessel, w) ? text::AtoiC(w) : sonst;
  }
  float RealOder(const std::string& schluessel, float sonst) const {
    std::string w;
    return Vorhanden(schluessel, w) ? RealAusText(w) : sonst;
  }
  // A quoted default: converted like a stored value.
  std::int32_t Zahl(const std::string& schluessel, std::string_view vorgabe) const {
    return text::AtoiC(Text(schluessel, vorgabe));
  }
  // The default is text and takes the same way through RealAusText as a stored value, so a default
  // and the same digits in the file give exactly the same float.
  float Real(const std::string& schluessel, std::string_view vorgabe) const {
    return RealAusText(Text(schluessel, vorgabe));
  }
  const std::string& Name() const { return sektion_; }

 private:
  // Only a reference: the string with the file name must outlive the reader, so a temporary must
  // not be passed. The section name, by contrast, is the reader's own copy.
  const std::string& datei_;
  std::string sektion_;
};

// Checks a count from the file before it sizes a vector or bounds a loop over a fixed array.
// Negative counts fail too: a -1 cast to std::size_t for a resize would ask for the largest
// possible size. As in Pflicht, the text is set only while ok is still true.
bool Kapazitaet(long long wert, long long grenze, const std::string& was, bool& ok) {
  if (wert >= 0 && wert <= grenze) return true;
  // The %lld in the format needs long long arguments, which is why both numbers are taken in that
  // type even though callers pass int.
  if (ok)
    Fehlertext() =
        text::FormatC("Die Projektdatei nennt %lld %s; m\xC3\xB6glich sind 0 bis %lld.", wert, was.c_str(), grenze);
  ok = false;
  return false;
}

// The file holds Windows-1252 and the program works in UTF-8. Station texts and the IP address
// pass through this pair; the robot texts are read and written without conversion, so reading and
// writing must be changed together.
std::string Utf8(const std::string& cp1252) { return text::Cp1252ToUtf8(cp1252); }
std::string Cp1252(const std::string& utf8) { return text::Utf8ToCp1252(utf8); }

template <int N>
std::string Feld(const char (&f)[N]) {
  // strnlen stops at N, so a field filled to its last byte without a terminating zero is still
  // read within its bounds.
  return std::string(f, strnlen(f, N));
}

// Leaves room for the terminating zero of the field the text is meant for: with a field size of
// 32, at most 31 bytes remain. feldgroesse must be at least 1, because 0 - 1 wraps in std::size_t.
std::string Gekuerzt(std::string s, std::size_t feldgroesse) {
  if (s.size() > feldgroesse - 1) s.resize(feldgroesse - 1);
  return s;
}

// Every key of a robot is optional and has a default in the form a stored value has. Only a count
// outside its range makes the read fail; ro is then filled up to that point, and the loop in
// LeseStation ends through ok. The robot has no section of its own: its keys lie in the station's
// section and carry the number r.
void LeseRoboter(const Sektionsleser& l, int r, RoboterInhalt& ro, bool& ok) {
  const std::string n = Nr(r);
  ro.Name = l.Text("RobotName_" + n, "0", RobotnameLaenge);
  ro.Typenbezeichnung = l.Text("RobotTypenbezeichnung_" + n, "??????", RobotnameLaenge);
  ro.InternerEditorNr = l.Zahl("RobotInternerEditorNr_" + n, "0");
  ro.ExternerEditorNr = l.Zahl("RobotExternerEditorNr_" + n, "0");
  for (int k = 0; k < RoboterProgramme; ++k)
    ro.ExternerEditorFile[k] = l.Text("RobotExternerEditorFile_" + Nr(r, k), "C:\\", ExternerEditorFileLaenge);
  // The stored flag is not read: a robot comes out of the file with its external editor inactive,
  // and UebernehmeProjekt clears the flag once more.
  ro.ExternerEditorAktiv = 0;
  ro.COM = l.Text("RobotCOM_" + n, "COMx", ComNameLaenge);
  ro.Baud = l.Zahl("RobotBaud_" + n, "0");
  ro.Datenbits = l.Zahl("RobotDatenbits_" + n, "3");
  ro.Paritaet = l.Zahl("RobotParitaet_" + n, "0");
  ro.Stopbits = l.Zahl("RobotStopbits_" + n, "2");
  ro.Flusskontrolle = l.Zahl("RobotFlusskontrolle_" + n, "0");
  ro.Timeout = l.Zahl("RobotTimeout_" + n, "1");
  ro.NetServerName = l.Text("RobotNetServerName_" + n, "No Server", NetServerNameLaenge);
  ro.NetServerPort = l.Text("RobotNetServerPort_" + n, "10001", NetServerPortLaenge);
  // Any text other than exactly "No" counts as selected, and an absent key gives 0 through the
  // default.
  ro.NetServerSelected = l.Text("RobotNetServerSelected_" + n, "No") != "No" ? 1 : 0;

  ro.Achsanzahl = l.Zahl("RobotAchsen_" + n, "0");
  // Has to come before the loop below, which uses this count as the bound for indexing HomePos.
  if (!Kapazitaet(ro.Achsanzahl, MaxAchsen, "Achsen f\xC3\xBCr Roboter " + n + " in " + l.Name(), ok)) return;
  {
    // The default carries eight values but only Achsanzahl of them are read, so a robot with six
    // axes takes the first six. The fields have no names; their position alone tells what they
    // are.
    const std::string zeile = l.Text("RobotHomePos_" + n, "0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#");
    Satzleser s(zeile);
    for (int a = 0; a < ro.Achsanzahl; ++a) ro.HomePos[a] = s.Real();
  }
  {
    const std::string zeile = l.Text("RobotBase_" + n, "0.00#0.00#0.00#0.00#0.00#0.00#0.00#");
    Satzleser s(zeile);
    for (float& b : ro.Base) b = s.Real();
  }
  for (int k = 0; k < AnzahlWerkzeuge; ++k) {
    // A record holds the tool's reals first and its two flags after them. The flags are found only
    // because the loop has taken every real, so a changed length of ro.Tool[k] would shift them
    // and must be matched in SchreibeRoboter.
    const std::string zeile = l.Text("RobotTool_" + Nr(r, k), "0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#0#");
    Satzleser s(zeile);
    for (float& v : ro.Tool[k]) v = s.Real();
    ro.ToolFlags[k][0] = static_cast<std::uint8_t>(s.Ganzzahl());
    ro.ToolFlags[k][1] = static_cast<std::uint8_t>(s.Ganzzahl());
  }
  ro.AnzahlDigiIn = l.Zahl("RobotAnzahlDigiIn_" + n, "0");
  ro.AnzahlDigiOut = l.Zahl("RobotAnzahlDigiOut_" + n, "0");
  ro.TypDigiIn = l.Zahl("RobotTypDigiIn_" + n, "0");
  ro.TypDigiOut = l.Zahl("RobotTypDigiOut_" + n, "0");
  // Both counts are checked before either loop indexes its arrays. The test stops at the first
  // failure, so with both out of range the message names the input groups.
  if (!Kapazitaet(ro.AnzahlDigiIn, MaxRoboterIOGruppen, "Eingangsgruppen f\xC3\xBCr Roboter " + n + " in " + l.Name(),
                  ok) ||
      !Kapazitaet(ro.AnzahlDigiOut, MaxRoboterIOGruppen, "Ausgangsgruppen f\xC3\xBCr Roboter " + n + " in " + l.Name(),
                  ok))
    return;
  for (int k = 0; k < ro.AnzahlDigiIn; ++k) {
    ro.InitDigiIn[k] = l.Zahl("RobotInitDigiIn_" + Nr(r, k), "0");
    ro.AdrDigiIn[k] = l.Zahl("RobotAdrDigiIn_" + Nr(r, k), "0");
  }
  for (int k = 0; k < ro.AnzahlDigiOut; ++k) {
    ro.InitDigiOut[k] = l.Zahl("RobotInitDigiOut_" + Nr(r, k), "0");
    ro.AdrDigiOut[k] = l.Zahl("RobotAdrDigiOut_" + Nr(r, k), "0");
  }
  const std::int32_t punkte = l.Zahl("RobotAnzahlTeachpunkte_" + n, "0");
  if (!Kapazitaet(punkte, MaxTeachpunkte, "Teachpunkte f\xC3\xBCr Roboter " + n + " in " + l.Name(), ok)) return;
  // The count was checked just above, so the size is neither negative nor above MaxTeachpunkte,
  // and t stays inside the vector below.
  ro.Teachpunkte.resize(static_cast<std::size_t>(punkte));
  for (int t = 0; t < punkte; ++t) {
    const std::string zeile =
        l.Text("RobotTeachPoint_" + Nr(r, t), "None#None#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0#0#0#");
    Satzleser s(zeile);
    TeachpunktInhalt& p = ro.Teachpunkte[static_cast<std::size_t>(t)];
    // Cut here to what the fixed field of the running program can hold, so the content read
    // matches what ErfasseProjekt would later give back.
    p.Name = Gekuerzt(std::string(s.Text()), TeachpunktnameLaenge);
    p.Beschreibung = Gekuerzt(std::string(s.Text()), TeachpunktBeschreibungLaenge);
    for (float& v : p.Werte) v = s.Real();
    p.FLG1 = static_cast<std::uint8_t>(s.Ganzzahl());
    p.FLG2 = s.Ganzzahl();
    // Keeps the lower 16 bits: 65537 becomes 1, and -1 becomes 65535.
    p.Koordinatensystem = s.Ganzzahl() & 0xFFFF;
  }
  // Set even when both keys are absent, because the standard lines then take their place. After a
  // read from a file, UebernehmeProjekt therefore uses MEJAR and MEPAR from here.
  ro.HatParameter = true;
  ro.MEJAR = l.Text("RobotPara_" + n + "_MEJAR", StandardMEJAR, ParameterzeileLaenge);
  ro.MEPAR = l.Text("RobotPara_" + n + "_MEPAR", StandardMEPAR, ParameterzeileLaenge);
}

// Reads one station in an order that matters: the interface type first, because it decides how
// many I/O entries must follow, then the station's own values, and last the robots. Where ok turns
// false, st stays half filled and must not be used.
void LeseStation(const std::string& datei, int i, StationsInhalt& st, bool& ok) {
  // Sections count from 1, so index 0 is read from STATION_1.
  const Sektionsleser l(datei, "STATION_" + Nr(i + 1));
  st.InterfaceGUID = HexWortZahl(l.Pflicht("InterfaceGUID", ok));
  st.InterfaceID = l.PflichtZahl("InterfaceID", ok);
  // Without a valid InterfaceID the table lookups below would index with a number converted from
  // the marker text.
  if (!ok) return;
  const auto& tabelle = Anwendungsdaten.Interfacetabelle;
  // The smaller of the number of known types and the capacity of the table, so that no count can
  // lead past the arrays.
  const int zeilen = std::min(Anwendungsdaten.Interfacetypanzahl, MaxInterfacetypen);
  if (st.InterfaceID < 0 || st.InterfaceID >= zeilen) {
    // Written without asking ok, which is true at this point because of the return above; no
    // earlier message can be lost.
    Fehlertext() = text::FormatC("Station %d: Der Schnittstellentyp %d ist unbekannt.", i + 1, st.InterfaceID);
    ok = false;
    return;
  }
  st.SimulationName = Utf8(l.Text("SimulationName", "Default"));
  st.OPCTask = Utf8(l.Text("OPC_Task", "PLC_PRG"));
  st.OPCTaskVariable = Utf8(l.Text("OPC_TaskVariable", "PLC_PRG.P"));
  st.OPCApplication = Utf8(l.Text("OPC_Application", "Application"));
  // The file stores no I/O counts. They come from the table row of the interface type and are
  // clamped to the size of the station's arrays, which the loops below index.
  st.AnzahlDE = std::clamp(tabelle.DigitalEin[st.InterfaceID], 0, MaxDigitalBytes);
  st.AnzahlDA = std::clamp(tabelle.DigitalAus[st.InterfaceID], 0, MaxDigitalBytes);
  st.AnzahlAE = std::clamp(tabelle.AnalogEin[st.InterfaceID], 0, MaxAnalogKanaele);
  st.AnzahlAA = std::clamp(tabelle.AnalogAus[st.InterfaceID], 0, MaxAnalogKanaele);
  std::string w;
  // Absent means off; when present, any text other than exactly "FALSE" means on.
  st.ASI_Enabled = (l.Vorhanden("ASI_Enabled", w) && w != "FALSE") ? 1 : 0;
  st.ASI_Adresse = l.ZahlOder("ASI_Adresse", 128);
  st.ASI_Knoten = l.ZahlOder("ASI_Knoten", 4);
  st.Name = Utf8(l.Pflicht("Stationname", ok));
  st.InterfaceModus = l.PflichtZahl("InterfaceModus", ok);
  // Every entry up to the count is required. ok in the loop condition ends the reading at the
  // first absent one, and the later loops are then not entered.
  for (int k = 0; k < st.AnzahlDE && ok; ++k) {
    st.InitDigiIn[k] = l.PflichtZahl("InitDigiIn_" + Nr(k), ok);
    st.AdrDigiIn[k] = l.PflichtZahl("AdrDigiIn_" + Nr(k), ok);
  }
  for (int k = 0; k < st.AnzahlDA && ok; ++k) {
    st.InitDigiOut[k] = l.PflichtZahl("InitDigiOut_" + Nr(k), ok);
    st.AdrDigiOut[k] = l.PflichtZahl("AdrDigiOut_" + Nr(k), ok);
  }
  for (int k = 0; k < st.AnzahlAE && ok; ++k) {
    st.InitAnaIn[k] = l.PflichtReal("InitAnaIn_" + Nr(k), ok);
    st.AdrAnaIn[k] = l.PflichtZahl("AdrAnaIn_" + Nr(k), ok);
  }
  for (int k = 0; k < st.AnzahlAA && ok; ++k) {
    st.InitAnaOut[k] = l.PflichtReal("InitAnaOut_" + Nr(k), ok);
    st.AdrAnaOut[k] = l.PflichtZahl("AdrAnaOut_" + Nr(k), ok);
  }
  if (!ok) return;
  // The count may be absent and is then 0, but once it is given, both entries of each block are
  // required.
  st.Sonderbausteine = l.ZahlOder("Sonderbausteine", 0);
  if (!Kapazitaet(st.Sonderbausteine, MaxSonderbausteine, "Sonderbausteine in " + l.Name(), ok)) return;
  for (int k = 0; k < st.Sonderbausteine && ok; ++k) {
    st.SonderbausteinArt[k] = l.PflichtZahl("SonderbausteinArt_" + Nr(k), ok);
    st.SonderbausteinNr[k] = l.PflichtZahl("SonderbausteinNr_" + Nr(k), ok);
  }
  if (!ok) return;
  const std::int32_t roboter = l.Zahl("RobotAnzahl", "0");
  if (!Kapazitaet(roboter, MaxRoboter, "Roboter in " + l.Name(), ok)) return;
  st.Roboter.resize(static_cast<std::size_t>(roboter));
  // A robot with a bad count ends the loop, and the robots behind it keep their default values.
  for (int r = 0; r < roboter && ok; ++r) LeseRoboter(l, r, st.Roboter[static_cast<std::size_t>(r)], ok);
}

// ---- writing ----

class Schreiber {
 public:
  // Sektion has to be called before the first value: the section it sets applies to everything
  // written afterwards, until the next call.
  explicit Schreiber(const std::string& datei) : w_(datei) {}
  void Sektion(std::string s) { sektion_ = std::move(s); }
  void Text(const std::string& schluessel, const std::string& wert) { w_.Schreibe(sektion_, schluessel, wert); }
  void Zahl(const std::string& schluessel, long long wert) { Text(schluessel, text::FormatInt(wert)); }
  // Rounds to the given number of decimals, so digits beyond them are lost in the file: with two,
  // 1.239 is stored as 1.24.
  void Fest(const std::string& schluessel, double wert, int stellen) {
    Text(schluessel, text::FormatFixed(wert, stellen));
  }
  // The single writes report nothing. Whether the file was written is known only from this result,
  // so it must be asked before the draft is used.
  bool Abschliessen() { return w_.Abschliessen(); }

 private:
  Profilschreiber w_;
  std::string sektion_;
};

// The counterpart of LeseRoboter: key names, numbering and the order of fields within a record
// must agree with it. It writes into whatever section is current, which SchreibeStation has set.
void SchreibeRoboter(Schreiber& s, int r, const RoboterInhalt& ro) {
  const std::string n = Nr(r);
  s.Text("RobotName_" + n, ro.Name);
  s.Text("RobotTypenbezeichnung_" + n, ro.Typenbezeichnung);
  s.Zahl("RobotInternerEditorNr_" + n, ro.InternerEditorNr);
  s.Zahl("RobotExternerEditorNr_" + n, ro.ExternerEditorNr);
  for (int k = 0; k < RoboterProgramme; ++k) s.Text("RobotExternerEditorFile_" + Nr(r, k), ro.ExternerEditorFile[k]);
  if (ro.ExternerEditorAktiv)
    s.Text("RobotExternerEditorAktiv_" + n, "Yes");
  else
    s.Text("RobotExternerEditorAKtiv_" + n, "No");
  s.Text("RobotCOM_" + n, ro.COM);
  s.Zahl("RobotBaud_" + n, ro.Baud);
  s.Zahl("RobotDatenbits_" + n, ro.Datenbits);
  s.Zahl("RobotParitaet_" + n, ro.Paritaet);
  s.Zahl("RobotStopbits_" + n, ro.Stopbits);
  s.Zahl("RobotFlusskontrolle_" + n, ro.Flusskontrolle);
  s.Zahl("RobotTimeout_" + n, ro.Timeout);
  s.Text("RobotNetServerName_" + n, ro.NetServerName);
  s.Text("RobotNetServerPort_" + n, ro.NetServerPort);
  // The reader compares with "No" letter for letter, so the spelling here must not change by
  // itself.
  s.Text("RobotNetServerSelected_" + n, ro.NetServerSelected ? "Yes" : "No");
  // The clamped count is both written and used for the values, so the file never announces more
  // axes than it lists, nor more than LeseRoboter accepts.
  const int achsen = std::clamp(ro.Achsanzahl, 0, MaxAchsen);
  s.Zahl("RobotAchsen_" + n, achsen);
  {
    Satzzeile z;
    for (int a = 0; a < achsen; ++a) z.Real(ro.HomePos[a]);
    s.Text("RobotHomePos_" + n, z.Wert());
  }
  {
    Satzzeile z;
    for (float b : ro.Base) z.Real(b);
    s.Text("RobotBase_" + n, z.Wert());
  }
  for (int k = 0; k < AnzahlWerkzeuge; ++k) {
    Satzzeile z;
    for (float v : ro.Tool[k]) z.Real(v);
    z.Ganzzahl(ro.ToolFlags[k][0]);
    z.Ganzzahl(ro.ToolFlags[k][1]);
    s.Text("RobotTool_" + Nr(r, k), z.Wert());
  }
  const int ein = std::clamp(ro.AnzahlDigiIn, 0, MaxRoboterIOGruppen);
  const int aus = std::clamp(ro.AnzahlDigiOut, 0, MaxRoboterIOGruppen);
  s.Zahl("RobotAnzahlDigiIn_" + n, ein);
  s.Zahl("RobotAnzahlDigiOut_" + n, aus);
  s.Zahl("RobotTypDigiIn_" + n, ro.TypDigiIn);
  s.Zahl("RobotTypDigiOut_" + n, ro.TypDigiOut);
  for (int k = 0; k < ein; ++k) {
    s.Zahl("RobotInitDigiIn_" + Nr(r, k), ro.InitDigiIn[k]);
    s.Zahl("RobotAdrDigiIn_" + Nr(r, k), ro.AdrDigiIn[k]);
  }
  for (int k = 0; k < aus; ++k) {
    s.Zahl("RobotInitDigiOut_" + Nr(r, k), ro.InitDigiOut[k]);
    s.Zahl("RobotAdrDigiOut_" + Nr(r, k), ro.AdrDigiOut[k]);
  }
  // Capped at the reader's limit; a longer list would produce a file that LeseRoboter refuses.
  const int punkte = std::min<int>(static_cast<int>(ro.Teachpunkte.size()), MaxTeachpunkte);
  s.Zahl("RobotAnzahlTeachpunkte_" + n, punkte);
  for (int t = 0; t < punkte; ++t) {
    const TeachpunktInhalt& p = ro.Teachpunkte[static_cast<std::size_t>(t)];
    Satzzeile z;
    z.Text(p.Name);
    z.Text(p.Beschreibung);
    for (float v : p.Werte) z.Real(v);
    z.Ganzzahl(p.FLG1);
    z.Ganzzahl(p.FLG2);
    z.Ganzzahl(p.Koordinatensystem);
    s.Text("RobotTeachPoint_" + Nr(r, t), z.Wert());
  }
  // Without parameter lines the keys are left out, not written empty. The next read then takes the
  // standard lines, while an empty entry would count as a value of its own.
  if (ro.HatParameter) {
    s.Text("RobotPara_" + n + "_MEJAR", ro.MEJAR);
    s.Text("RobotPara_" + n + "_MEPAR", ro.MEPAR);
  }
}

void SchreibeStation(Schreiber& s, int i, const StationsInhalt& st) {
  s.Sektion("STATION_" + Nr(i + 1));
  s.Text("InterfaceGUID", ZahlZuHexText(st.InterfaceGUID, 8));
  s.Zahl("InterfaceID", st.InterfaceID);
  s.Zahl("InterfaceModus", st.InterfaceModus);
  s.Text("SimulationName", Cp1252(st.SimulationName));
  s.Text("OPC_Task", Cp1252(st.OPCTask));
  s.Text("OPC_TaskVariable", Cp1252(st.OPCTaskVariable));
  s.Text("OPC_Application", Cp1252(st.OPCApplication));
  // No count is written for the I/O entries. LeseStation expects as many as the interface table
  // names for InterfaceID and fails at an absent one, so the four counts must fit that type.
  for (int k = 0; k < std::clamp(st.AnzahlDE, 0, MaxDigitalBytes); ++k) {
    s.Zahl("InitDigiIn_" + Nr(k), st.InitDigiIn[k]);
    s.Zahl("AdrDigiIn_" + Nr(k), st.AdrDigiIn[k]);
  }
  for (int k = 0; k < std::clamp(st.AnzahlDA, 0, MaxDigitalBytes); ++k) {
    s.Zahl("InitDigiOut_" + Nr(k), st.InitDigiOut[k]);
    s.Zahl("AdrDigiOut_" + Nr(k), st.AdrDigiOut[k]);
  }
  for (int k = 0; k < std::clamp(st.AnzahlAE, 0, MaxAnalogKanaele); ++k) {
    // Analog start values keep two decimals: 3.14159 is stored as 3.14.
    s.Fest("InitAnaIn_" + Nr(k), st.InitAnaIn[k], 2);
    s.Zahl("AdrAnaIn_" + Nr(k), st.AdrAnaIn[k]);
  }
  for (int k = 0; k < std::clamp(st.AnzahlAA, 0, MaxAnalogKanaele); ++k) {
    s.Fest("InitAnaOut_" + Nr(k), st.InitAnaOut[k], 2);
    s.Zahl("AdrAnaOut_" + Nr(k), st.AdrAnaOut[k]);
  }
  s.Text("ASI_Enabled", st.ASI_Enabled ? "TRUE" : "FALSE");
  s.Zahl("ASI_Adresse", st.ASI_Adresse);
  s.Zahl("ASI_Knoten", st.ASI_Knoten);
  s.Text("StationName", Cp1252(st.Name));
  const int bausteine = std::clamp(st.Sonderbausteine, 0, MaxSonderbausteine);
  s.Zahl("Sonderbausteine", bausteine);
  for (int k = 0; k < bausteine; ++k) {
    s.Zahl("SonderbausteinArt_" + Nr(k), st.SonderbausteinArt[k]);
    s.Zahl("SonderbausteinNr_" + Nr(k), st.SonderbausteinNr[k]);
  }
  const int roboter = std::min<int>(static_cast<int>(st.Roboter.size()), MaxRoboter);
  s.Zahl("RobotAnzahl", roboter);
  // Must come before the next change of section, since the robots' keys belong to this station.
  for (int r = 0; r < roboter; ++r) SchreibeRoboter(s, r, st.Roboter[static_cast<std::size_t>(r)]);
}

// Gives an empty string for a line beyond the count or without memory, so callers may ask for a
// line without checking first.
std::string Zeilentext(const Parametergruppe& g, int zeile) {
  if (zeile >= g.Anzahl || !g.Zeilen.IndexGueltig(zeile)) return {};
  const auto& puffer = g.Zeilen[zeile];
  return std::string(puffer.data(), strnlen(puffer.data(), puffer.size()));
}

// Fills the whole buffer with zeros and copies at most its size less one byte. A longer text is
// cut, the last byte stays 0, and nothing of an earlier, longer line is left behind.
void SetzeZeile(Parameterzeilenpuffer& puffer, const std::string& text) {
  puffer.fill(0);
  std::memcpy(puffer.data(), text.data(), std::min(text.size(), puffer.size() - 1));
}

}  // namespace

// Refers to the shared text itself, so the next LeseProjektdatei changes it; copy it to keep it.
// After a successful read it is empty.
const std::string& LetzterProjektfehler() { return Fehlertext(); }

// Fills inhalt from the file and touches no global table, so the open project stays as it was when
// the read fails. After false, inhalt may be partly filled and its counts may be out of range;
// only the result tells whether it can go to UebernehmeProjekt.
bool LeseProjektdatei(const std::string& datei, Projektinhalt& inhalt) {
  Fehlertext().clear();
  inhalt = Projektinhalt();
  if (!DateiVorhanden(datei)) {
    Fehlertext() = "Die Projektdatei ist nicht vorhanden.";
    return false;
  }
  VergissProfil(datei);
  bool ok = true;
  const Sektionsleser projekt(datei, "PROJEKT");
  inhalt.Stationen = projekt.PflichtZahl("Stationen", ok);
  inhalt.Verbindungen = projekt.PflichtZahl("Verbindungen", ok);
  if (!ok) return false;
  // Has to stand before the two resize calls further down, which take these counts as sizes.
  if (!Kapazitaet(inhalt.Stationen, MaxStationen, "Stationen", ok) ||
      !Kapazitaet(inhalt.Verbindungen, MaxVerbindungen, "Verbindungen", ok))
    return false;

  const Sektionsleser sim(datei, "SIMULATION");
  // These fallbacks are the values NeuesProjekt sets for a fresh project; the two places should be
  // kept alike.
  inhalt.MausLinear[0] = sim.RealOder("MausLinearX", 20.0f);
  inhalt.MausLinear[1] = sim.RealOder("MausLinearY", 20.0f);
  inhalt.MausLinear[2] = sim.RealOder("MausLinearZ", 80.0f);
  inhalt.MausRotation[0] = sim.RealOder("MausRotationX", 20.0f);
  inhalt.MausRotation[1] = sim.RealOder("MausRotationY", 20.0f);
  inhalt.MausRotation[2] = sim.RealOder("MausRotationZ", 80.0f);
  inhalt.ExecVelocity = sim.RealOder("ExecVelocity", 100.0f);
  inhalt.LeadVelocity = sim.RealOder("LeadVelocity", 100.0f);
  // The cast keeps the lower eight bits, so 256 in the file becomes 0.
  inhalt.Hintergrund[0] = static_cast<std::uint8_t>(sim.ZahlOder("BackgroundColorR", 175));
  inhalt.Hintergrund[1] = static_cast<std::uint8_t>(sim.ZahlOder("BackgroundColorG", 181));
  inhalt.Hintergrund[2] = static_cast<std::uint8_t>(sim.ZahlOder("BackgroundColorB", 207));
  inhalt.Framerate = sim.ZahlOder("Framerate", 30);

  inhalt.OPCRefresh = Sektionsleser(datei, "OPC").Zahl("OPC_Refresh", "250");
  const Sektionsleser ips7(datei, "IPS7");
  inhalt.Ethernet.PLCType = ips7.Zahl("PLCType", "1");
  // The default comes from a freshly constructed Ethernetparameter, so the address is defined in
  // one place only.
  inhalt.Ethernet.IP = Utf8(ips7.Text("IP", Ethernetparameter().IP));
  inhalt.Ethernet.Rack = ips7.Zahl("Rack", "0");
  inhalt.Ethernet.Slot = ips7.Zahl("Slot", "1");
  inhalt.Ethernet.DB = ips7.Zahl("DB", "100");
  inhalt.Ethernet.Virtuell = ips7.Zahl("Virtuell", "1") != 0 ? 1 : 0;
  const Sektionsleser koll(datei, "KOLLISION");
  inhalt.LinearAllgemeinEpsilon = koll.Real("LinearAllgemeinEpsilon", "0.0001");
  inhalt.LinearBasicBary = koll.Real("LinearBasicBary", "0.0000001");
  inhalt.LinearErweitertEpsilon = koll.Real("LinearErweitertEpsilon", "0.00001");

  inhalt.Stationsliste.resize(static_cast<std::size_t>(inhalt.Stationen));
  // Ends at the first station that fails, so the message belongs to that station.
  for (int i = 0; i < inhalt.Stationen && ok; ++i)
    LeseStation(datei, i, inhalt.Stationsliste[static_cast<std::size_t>(i)], ok);
  if (!ok) return false;

  const Sektionsleser wire(datei, "WIRE");
  inhalt.Verbindungsliste.resize(static_cast<std::size_t>(inhalt.Verbindungen));
  for (int w = 0; w < inhalt.Verbindungen; ++w) {
    // An absent wire does not fail the read. It is parsed from LeereVerbindung and keeps its
    // place, so the wires behind it keep their numbers.
    LeseVerbindungstext(wire.Text("Wire_" + Nr(w), LeereVerbindung),
                        inhalt.Verbindungsliste[static_cast<std::size_t>(w)]);
  }
  return true;
}

// Splits a wire at its '#' signs. "00000010 # 00000020 # 01" gives the pieces "00000010 ", "
// 00000020 " and " 01", which become 16, 32 and 1 once HexWortZahl has trimmed them.
void LeseVerbindungstext(const std::string& zeile, Verbindung& v) {
  std::string_view rest(zeile);
  std::string_view teile[3];
  for (int t = 0; t < 3; ++t) {
    // The third piece takes all that is left, even if it holds another '#'. With too few
    // separators the remaining pieces are empty.
    const std::size_t k = t < 2 ? rest.find('#') : std::string_view::npos;
    teile[t] = rest.substr(0, k);
    // The case without a separator needs its own branch: npos + 1 wraps to 0, and substr(0) would
    // hand the same text out again as the next piece.
    rest = k == std::string_view::npos ? std::string_view() : rest.substr(k + 1);
  }
  v.KennungA = HexWortZahl(teile[0]);
  v.KennungB = HexWortZahl(teile[1]);
  v.Typ = HexWortZahl(teile[2]);
}

// The counterpart of LeseVerbindungstext, with a width of eight for the two identifiers and two
// for the type.
std::string Verbindungstext(const Verbindung& v) {
  return ZahlZuHexText(v.KennungA, 8) + " # " + ZahlZuHexText(v.KennungB, 8) + " # " + ZahlZuHexText(v.Typ, 2);
}

// When the draft fails, the swap is not tried and the present project file stays untouched. Both
// steps are also available singly, so a caller can write the draft now and put it in place later.
bool SchreibeProjektdatei(const std::string& datei, const Projektinhalt& inhalt) {
  return SchreibeProjektdateiEntwurf(datei, inhalt) && SetzeProjektdateiEin(datei);
}

bool SchreibeProjektdateiEntwurf(const std::string& datei, const Projektinhalt& inhalt) {
  // SetzeProjektdateiEin works out the same name from datei again, so both steps must be given the
  // same path.
  const std::string tmp = TemporaererName(datei);
  Schreiber s(tmp);
  s.Sektion("PROJEKT");
  // The counts written come from the lists, not from inhalt.Stationen and inhalt.Verbindungen, so
  // they always match the number of sections and wires that follow.
  const int stationen = std::min<int>(static_cast<int>(inhalt.Stationsliste.size()), MaxStationen);
  const int verbindungen = std::min<int>(static_cast<int>(inhalt.Verbindungsliste.size()), MaxVerbindungen);
  s.Zahl("Stationen", stationen);
  s.Zahl("Verbindungen", verbindungen);
  s.Sektion("SIMULATION");
  s.Fest("MausLinearX", inhalt.MausLinear[0], 2);
  s.Fest("MausLinearY", inhalt.MausLinear[1], 2);
  s.Fest("MausLinearZ", inhalt.MausLinear[2], 2);
  s.Fest("MausRotationX", inhalt.MausRotation[0], 2);
  s.Fest("MausRotationY", inhalt.MausRotation[1], 2);
  s.Fest("MausRotationZ", inhalt.MausRotation[2], 2);
  s.Fest("ExecVelocity", inhalt.ExecVelocity, 2);
  s.Fest("LeadVelocity", inhalt.LeadVelocity, 2);
  s.Zahl("BackgroundColorR", inhalt.Hintergrund[0]);
  s.Zahl("BackgroundColorG", inhalt.Hintergrund[1]);
  s.Zahl("BackgroundColorB", inhalt.Hintergrund[2]);
  s.Zahl("Framerate", inhalt.Framerate);
  s.Sektion("OPC");
  s.Zahl("OPC_Refresh", inhalt.OPCRefresh);
  s.Sektion("IPS7");
  s.Zahl("PLCType", inhalt.Ethernet.PLCType);
  s.Text("IP", Cp1252(inhalt.Ethernet.IP));
  s.Zahl("Rack", inhalt.Ethernet.Rack);
  s.Zahl("Slot", inhalt.Ethernet.Slot);
  s.Zahl("DB", inhalt.Ethernet.DB);
  s.Text("Virtuell", inhalt.Ethernet.Virtuell ? "1" : "0");
  s.Sektion("KOLLISION");
  // Ten decimals, because these limits are tiny: with the two used above, the default 0.0000001
  // would be stored as 0.00.
  s.Fest("LinearAllgemeinEpsilon", inhalt.LinearAllgemeinEpsilon, 10);
  s.Fest("LinearBasicBary", inhalt.LinearBasicBary, 10);
  s.Fest("LinearErweitertEpsilon", inhalt.LinearErweitertEpsilon, 10);
  for (int i = 0; i < stationen; ++i) SchreibeStation(s, i, inhalt.Stationsliste[static_cast<std::size_t>(i)]);
  // Each station has set its own section, so the wires need theirs set anew, or they would land in
  // the last station's.
  s.Sektion("WIRE");
  for (int w = 0; w < verbindungen; ++w) {
    const Verbindung& v = inhalt.Verbindungsliste[static_cast<std::size_t>(w)];
    s.Text("Wire_" + Nr(w), Verbindungstext(v));
  }
  const bool ok = s.Abschliessen();
  // An unfinished draft is removed so that it cannot be taken for a complete one; datei itself has
  // not been touched yet.
  if (!ok) LoescheDatei(tmp);
  return ok;
}

// Expects the finished draft from SchreibeProjektdateiEntwurf for the same path.
bool SetzeProjektdateiEin(const std::string& datei) {
  // The previous version becomes "Bak.bak", then the new file takes its place.
  const std::string tmp = TemporaererName(datei);
  std::string backup = datei;
  const std::string endung = ".prj";
  // Cuts by length without comparing the ending, so datei has to end in ".prj". "Anlage.prj"
  // becomes "Anlage" and the backup "AnlageBak.bak", the form from which OeffneProjekt takes the
  // project name again by dropping three letters.
  if (backup.size() >= endung.size()) backup.resize(backup.size() - endung.size());
  return ErsetzeMitBackup(tmp, datei, backup + "Bak.bak");
}

// Takes a copy of the open project out of the global tables, which it leaves unchanged. Counts are
// clamped to the capacity of the arrays on the way, so a wrong count in a table cannot lead past
// an array or into the file.
Projektinhalt ErfasseProjekt() {
  Projektinhalt p;
  const auto& a = Anwendungsdaten;
  p.Stationen = std::clamp(a.Stationsanzahl, 0, MaxStationen);
  p.Verbindungen = std::clamp(a.Verbindungsanzahl, 0, MaxVerbindungen);
  p.MausLinear[0] = a.MausLinearX;
  p.MausLinear[1] = a.MausLinearY;
  p.MausLinear[2] = a.MausLinearZ;
  p.MausRotation[0] = a.MausRotationX;
  p.MausRotation[1] = a.MausRotationY;
  p.MausRotation[2] = a.MausRotationZ;
  p.ExecVelocity = a.ExecVelocity;
  p.LeadVelocity = a.LeadVelocity;
  p.Hintergrund[0] = a.BackgroundColorR;
  p.Hintergrund[1] = a.BackgroundColorG;
  p.Hintergrund[2] = a.BackgroundColorB;
  p.Framerate = a.Framerate;
  p.OPCRefresh = ProjektLinks.OPCRefresh;
  p.Ethernet = ProjektLinks.Ethernet;
  p.LinearAllgemeinEpsilon = a.LinearAllgemeinEpsilon;
  p.LinearBasicBary = a.LinearBasicBary;
  p.LinearErweitertEpsilon = a.LinearErweitertEpsilon;
  p.Stationsliste.resize(static_cast<std::size_t>(p.Stationen));
  for (int i = 0; i < p.Stationen; ++i) {
    const Stationsdaten& s = Stationstabelle[i];
    StationsInhalt& st = p.Stationsliste[static_cast<std::size_t>(i)];
    st.InterfaceGUID = s.InterfaceGUID;
    st.InterfaceID = s.InterfaceID;
    st.InterfaceModus = s.InterfaceModus;
    st.SimulationName = s.SimulationName;
    st.OPCTask = ProjektLinks.OPCTask[i];
    st.OPCTaskVariable = ProjektLinks.OPCTaskVariable[i];
    st.OPCApplication = ProjektLinks.OPCApplication[i];
    st.AnzahlDE = std::clamp(s.AnzahlDE, 0, MaxDigitalBytes);
    st.AnzahlDA = std::clamp(s.AnzahlDA, 0, MaxDigitalBytes);
    st.AnzahlAE = std::clamp(s.AnzahlAE, 0, MaxAnalogKanaele);
    st.AnzahlAA = std::clamp(s.AnzahlAA, 0, MaxAnalogKanaele);
    // The arrays are copied whole, whatever the counts say; entries past a count are not written
    // to the file. The arrays in StationsInhalt must be at least as long as those in
    // Stationsdaten.
    std::copy(std::begin(s.InitDigiIn), std::end(s.InitDigiIn), st.InitDigiIn);
    std::copy(std::begin(s.AdrDigiIn), std::end(s.AdrDigiIn), st.AdrDigiIn);
    std::copy(std::begin(s.InitDigiOut), std::end(s.InitDigiOut), st.InitDigiOut);
    std::copy(std::begin(s.AdrDigiOut), std::end(s.AdrDigiOut), st.AdrDigiOut);
    std::copy(std::begin(s.InitAnaIn), std::end(s.InitAnaIn), st.InitAnaIn);
    std::copy(std::begin(s.AdrAnaIn), std::end(s.AdrAnaIn), st.AdrAnaIn);
    std::copy(std::begin(s.InitAnaOut), std::end(s.InitAnaOut), st.InitAnaOut);
    std::copy(std::begin(s.AdrAnaOut), std::end(s.AdrAnaOut), st.AdrAnaOut);
    st.ASI_Enabled = s.ASI_Enabled;
    st.ASI_Adresse = s.ASI_Adresse;
    st.ASI_Knoten = s.ASI_Knoten;
    // In the table the name carries the prefix that UebernehmeProjekt adds, and it must come off,
    // or each save and load would add another. "S2: Presse: links" has its first ": " at position
    // 2, so the text from position 4 remains: "Presse: links".
    const std::size_t trenner = s.Stationname.find(": ");
    st.Name = trenner == std::string::npos ? s.Stationname : s.Stationname.substr(trenner + 2);
    st.Sonderbausteine = std::clamp(s.Sonderbausteine, 0, MaxSonderbausteine);
    std::copy(std::begin(s.SonderbausteinArt), std::end(s.SonderbausteinArt), st.SonderbausteinArt);
    std::copy(std::begin(s.SonderbausteinNr), std::end(s.SonderbausteinNr), st.SonderbausteinNr);

    const Roboterbestand& b = Robotertabelle[i];
    const int roboter = std::clamp(b.Roboteranzahl, 0, MaxRoboter);
    st.Roboter.resize(static_cast<std::size_t>(roboter));
    for (int r = 0; r < roboter; ++r) {
      const Roboterdaten& rd = b.Roboter[r];
      RoboterInhalt& ro = st.Roboter[static_cast<std::size_t>(r)];
      ro.Name = Feld(rd.Name);
      ro.Typenbezeichnung = Feld(rd.Typenbezeichnung);
      ro.InternerEditorNr = rd.InternerEditorNr;
      ro.ExternerEditorNr = rd.ExternerEditorNr;
      for (int k = 0; k < RoboterProgramme; ++k) ro.ExternerEditorFile[k] = Feld(rd.ExternerEditorFile[k]);
      ro.ExternerEditorAktiv = rd.ExternerEditorAktiv;
      ro.COM = Feld(rd.COM);
      ro.Baud = rd.Baud;
      ro.Datenbits = rd.Datenbits;
      ro.Paritaet = rd.Paritaet;
      ro.Stopbits = rd.Stopbits;
      ro.Flusskontrolle = rd.Flusskontrolle;
      ro.Timeout = rd.Timeout;
      ro.NetServerName = Feld(rd.NetServerName);
      ro.NetServerPort = Feld(rd.NetServerPort);
      ro.NetServerSelected = rd.NetServerSelected;
      ro.Achsanzahl = std::clamp(rd.Achsanzahl, 0, MaxAchsen);
      std::copy(std::begin(rd.HomePos), std::end(rd.HomePos), ro.HomePos);
      std::copy(std::begin(rd.Base), std::end(rd.Base), ro.Base);
      // A raw copy of the whole block, so Tool and ToolFlags must have the same element type and
      // dimensions in both structures.
      std::memcpy(ro.Tool, rd.Tool, sizeof ro.Tool);
      std::memcpy(ro.ToolFlags, rd.ToolFlags, sizeof ro.ToolFlags);
      ro.AnzahlDigiIn = std::clamp(rd.AnzahlDigiIn, 0, MaxRoboterIOGruppen);
      ro.AnzahlDigiOut = std::clamp(rd.AnzahlDigiOut, 0, MaxRoboterIOGruppen);
      ro.TypDigiIn = rd.TypDigiIn;
      ro.TypDigiOut = rd.TypDigiOut;
      std::copy(std::begin(rd.InitDigiIn), std::end(rd.InitDigiIn), ro.InitDigiIn);
      std::copy(std::begin(rd.AdrDigiIn), std::end(rd.AdrDigiIn), ro.AdrDigiIn);
      std::copy(std::begin(rd.InitDigiOut), std::end(rd.InitDigiOut), ro.InitDigiOut);
      std::copy(std::begin(rd.AdrDigiOut), std::end(rd.AdrDigiOut), ro.AdrDigiOut);
      // Limited by the memory really held as well as by the count: a robot whose point list was
      // never set up gives no points.
      const int punkte = std::clamp(std::min(rd.AnzahlTeachpunkte, rd.Teachpunkte.Groesse()), 0, MaxTeachpunkte);
      ro.Teachpunkte.resize(static_cast<std::size_t>(punkte));
      for (int t = 0; t < punkte; ++t) {
        const Teachpunkt& tp = rd.Teachpunkte[t];
        TeachpunktInhalt& p2 = ro.Teachpunkte[static_cast<std::size_t>(t)];
        p2.Name = Feld(tp.Name);
        p2.Beschreibung = Feld(tp.Beschreibung);
        std::copy(std::begin(tp.Werte), std::end(tp.Werte), p2.Werte);
        p2.FLG1 = tp.FLG1;
        p2.FLG2 = tp.FLG2;
        p2.Koordinatensystem = tp.Koordinatensystem;
      }
      ro.HatParameter = rd.Bewegungsparameter.Anzahl > 0 && rd.Bewegungsparameter.Zeilen.Vorhanden();
      ro.MEJAR = Zeilentext(rd.Bewegungsparameter, 0);
      ro.MEPAR = Zeilentext(rd.Bewegungsparameter, 1);
    }
  }
  // The length was clamped to MaxVerbindungen at the top, so the range ends within the global
  // array.
  p.Verbindungsliste.assign(Verbindungsliste, Verbindungsliste + p.Verbindungen);
  return p;
}

// Memory and count of each group go together, so that no loop over Anzahl can reach a freed line.
// Calling it again for the same robot is part of normal use, since InitRoboterListen starts with
// it.
void LoescheParameterListen(Roboterdaten& r) {
  for (Parametergruppe* g : {&r.Bewegungsparameter, &r.Signalparameter, &r.Betriebsparameter, &r.Befehlsparameter,
                             &r.Kommunikationsparameter}) {
    g->Zeilen.Freigeben();
    g->Anzahl = 0;
  }
}

void InitRoboterListen(Roboterdaten& r) {
  LoescheParameterListen(r);
  // Seven lines are two for MEJAR and MEPAR and five for the tools. If the memory cannot be had,
  // the count stays 0 and BaueBewegungsparameter does nothing. The other four groups stay empty.
  if (r.Bewegungsparameter.Zeilen.Anlegen(7)) r.Bewegungsparameter.Anzahl = 7;
}

// Needs InitRoboterListen before it for the seven lines, and the robot's tool data already in
// place, since the tool lines are made from it.
void BaueBewegungsparameter(Roboterdaten& r, const std::string& mejar, const std::string& mepar) {
  Parametergruppe& g = r.Bewegungsparameter;
  if (g.Anzahl < 7 || g.Zeilen.Groesse() < 7) return;
  SetzeZeile(g.Zeilen[0], mejar);
  SetzeZeile(g.Zeilen[1], mepar);
  for (int j = 0; j < 5; ++j) {
    std::string z =
        j == 0 ? std::string("FLOAT_ARRAY#6#WRITE#MEXTL#") : text::FormatC("FLOAT_ARRAY#6#WRITE#MEXTL%d#", j);
    for (int v = 0; v < 6; ++v) z += text::FormatC("%.2f#", static_cast<double>(r.Tool[j][v]));
    z += j == 0 ? std::string("Standardwerkzeugkoordinaten#") : text::FormatC("Werkzeugkoordinaten %d#", j);
    SetzeZeile(g.Zeilen[2 + j], z);
  }
}

// Replaces the open project's data with p, which must have passed LeseProjektdatei or have been
// checked alike: InterfaceID and the I/O counts are used as indexes without another test. Table
// entries behind the new counts keep their old content, so readers must go by Stationsanzahl,
// Roboteranzahl and Verbindungsanzahl.
void UebernehmeProjekt(const Projektinhalt& p) {
  auto& a = Anwendungsdaten;
  a.Stationsanzahl = p.Stationen;
  a.Verbindungsanzahl = p.Verbindungen;
  a.MausLinearX = p.MausLinear[0];
  a.MausLinearY = p.MausLinear[1];
  a.MausLinearZ = p.MausLinear[2];
  a.MausRotationX = p.MausRotation[0];
  a.MausRotationY = p.MausRotation[1];
  a.MausRotationZ = p.MausRotation[2];
  a.ExecVelocity = p.ExecVelocity;
  a.LeadVelocity = p.LeadVelocity;
  a.BackgroundColorR = p.Hintergrund[0];
  a.BackgroundColorG = p.Hintergrund[1];
  a.BackgroundColorB = p.Hintergrund[2];
  a.Framerate = p.Framerate;
  ProjektLinks.OPCRefresh = p.OPCRefresh;
  ProjektLinks.Ethernet = p.Ethernet;
  a.LinearAllgemeinEpsilon = p.LinearAllgemeinEpsilon;
  a.LinearBasicBary = p.LinearBasicBary;
  a.LinearErweitertEpsilon = p.LinearErweitertEpsilon;

  for (int i = 0; i < p.Stationen && i < MaxStationen; ++i) {
    const StationsInhalt& st = p.Stationsliste[static_cast<std::size_t>(i)];
    Stationsdaten& s = Stationstabelle[i];
    s.Auswahlanzahl = 0;
    s.Markierungsanzahl = 0;
    s.InterfaceGUID = st.InterfaceGUID;
    s.InterfaceID = st.InterfaceID;
    s.SimulationName = st.SimulationName;
    ProjektLinks.OPCTask[i] = st.OPCTask;
    ProjektLinks.OPCTaskVariable[i] = st.OPCTaskVariable;
    ProjektLinks.OPCApplication[i] = st.OPCApplication;
    s.Interfacetext = "I " + Nr(i + 1) + ": " + a.Interfacetabelle.Name[st.InterfaceID];
    // Stands before the start values and addresses are copied, so that where both set the same
    // member, the project's value is the one that stays.
    UebernehmeInterfacetypInStation(i, st.InterfaceID);
    s.ASI_Enabled = st.ASI_Enabled;
    s.ASI_Adresse = st.ASI_Adresse;
    s.ASI_Knoten = st.ASI_Knoten;
    // The number is made from the position in the table, not stored, so a station that moves gets
    // the right prefix at the next load.
    s.Stationname = "S" + Nr(i + 1) + ": " + st.Name;
    // Signals, bodies, components and textures are not part of Projektinhalt. Their counts start
    // at 0, so nothing of the station that held this place before is taken for the new one.
    s.Signalanzahl = 0;
    s.Online = 0;
    s.GeraetFehlt = 0;
    s.Koerperanzahl = 0;
    s.Komponentenanzahl = 0;
    s.Eigenschaftsanzahl = 0;
    s.Texturanzahl = 0;
    s.Stationsnummer = i;
    s.InterfaceModus = st.InterfaceModus;
    for (int k = 0; k < st.AnzahlDE; ++k) {
      s.InitDigiIn[k] = st.InitDigiIn[k];
      // The live byte starts at the stored start value, of which only the lower eight bits fit.
      s.BildDE[k] = static_cast<std::uint8_t>(st.InitDigiIn[k]);
      s.AdrDigiIn[k] = st.AdrDigiIn[k];
    }
    for (int k = 0; k < st.AnzahlDA; ++k) {
      s.InitDigiOut[k] = st.InitDigiOut[k];
      s.BildDA[k] = static_cast<std::uint8_t>(st.InitDigiOut[k]);
      s.AdrDigiOut[k] = st.AdrDigiOut[k];
    }
    for (int k = 0; k < st.AnzahlAE; ++k) {
      s.InitAnaIn[k] = s.WertAE[k] = st.InitAnaIn[k];
      s.AdrAnaIn[k] = st.AdrAnaIn[k];
    }
    for (int k = 0; k < st.AnzahlAA; ++k) {
      s.InitAnaOut[k] = s.WertAA[k] = st.InitAnaOut[k];
      s.AdrAnaOut[k] = st.AdrAnaOut[k];
    }
    s.Sonderbausteine = st.Sonderbausteine;
    for (int k = 0; k < st.Sonderbausteine; ++k) {
      s.SonderbausteinArt[k] = st.SonderbausteinArt[k];
      s.SonderbausteinNr[k] = st.SonderbausteinNr[k];
    }

    Roboterbestand& b = Robotertabelle[i];
    b.Roboteranzahl = static_cast<std::int32_t>(st.Roboter.size());
    for (int r = 0; r < b.Roboteranzahl; ++r) {
      const RoboterInhalt& ro = st.Roboter[static_cast<std::size_t>(r)];
      Roboterdaten& rd = b.Roboter[r];
      // No controller link survives a load.
      rd.VerbindungAktiv = 0;
      // Ended before the lock below is taken, so Zugriff is not held here while the thread comes
      // to its end.
      rd.Verbindungsthread.Beende();
      // Held to the end of this pass of the loop, so whoever takes Zugriff sees the robot either
      // before or after the whole change, never half of it.
      std::lock_guard<Sperre> halten(rd.Zugriff);
      rd.Station = i;
      rd.Roboterindex = r;
      rd.Achsanzahl = 0;
      rd.AnzahlDigiIn = 0;
      rd.AnzahlDigiOut = 0;
      rd.Koordinatensystem = 0;
      rd.Bewegungsart = 0;
      rd.FLG1 = 0;
      rd.FLG2 = 0;
      SetzeFeld(rd.Name, ro.Name);
      SetzeFeld(rd.Typenbezeichnung, ro.Typenbezeichnung);
      rd.InternerEditorNr = ro.InternerEditorNr;
      rd.ExternerEditorNr = ro.ExternerEditorNr;
      for (int k = 0; k < RoboterProgramme; ++k) SetzeFeld(rd.ExternerEditorFile[k], ro.ExternerEditorFile[k]);
      rd.ExternerEditorAktiv = 0;
      SetzeFeld(rd.COM, ro.COM);
      rd.Baud = ro.Baud;
      rd.Datenbits = ro.Datenbits;
      rd.Paritaet = ro.Paritaet;
      rd.Stopbits = ro.Stopbits;
      rd.Flusskontrolle = ro.Flusskontrolle;
      rd.Timeout = ro.Timeout;
      SetzeFeld(rd.NetServerName, ro.NetServerName);
      SetzeFeld(rd.NetServerPort, ro.NetServerPort);
      rd.NetServerSelected = ro.NetServerSelected;
      rd.Achsanzahl = ro.Achsanzahl;
      std::copy(std::begin(ro.HomePos), std::end(ro.HomePos), rd.HomePos);
      std::copy(std::begin(ro.Base), std::end(ro.Base), rd.Base);
      std::memcpy(rd.Tool, ro.Tool, sizeof rd.Tool);
      std::memcpy(rd.ToolFlags, ro.ToolFlags, sizeof rd.ToolFlags);
      rd.Werkzeug = 0;
      rd.AnzahlDigiIn = ro.AnzahlDigiIn;
      rd.AnzahlDigiOut = ro.AnzahlDigiOut;
      rd.TypDigiIn = ro.TypDigiIn;
      rd.TypDigiOut = ro.TypDigiOut;
      // All entries are reset, not just the used ones, so no link to a signal of the previous
      // project remains behind the new count.
      for (auto& k : rd.SignaleDigiIn) k = KeineKennung;
      for (auto& k : rd.SignaleDigiOut) k = KeineKennung;
      for (int k = 0; k < ro.AnzahlDigiIn; ++k) {
        rd.InitDigiIn[k] = ro.InitDigiIn[k];
        // Inputs start at 0 with the stored start value kept beside them, whereas the outputs
        // below begin at their start value.
        rd.DigiIn[k] = 0;
        rd.AdrDigiIn[k] = ro.AdrDigiIn[k];
      }
      for (int k = 0; k < ro.AnzahlDigiOut; ++k) {
        rd.InitDigiOut[k] = ro.InitDigiOut[k];
        rd.DigiOut[k] = static_cast<std::uint32_t>(ro.InitDigiOut[k]);
        rd.AdrDigiOut[k] = ro.AdrDigiOut[k];
      }
      // Room is made for the full MaxTeachpunkte whatever the project holds, and a list that is
      // already large enough is used again.
      if (rd.Teachpunkte.Groesse() < MaxTeachpunkte) rd.Teachpunkte.Anlegen(MaxTeachpunkte);
      // Should the memory not be there, Groesse is below the wanted number, and the robot gets
      // only as many points as fit.
      const int punkte = std::min<int>(static_cast<int>(ro.Teachpunkte.size()), rd.Teachpunkte.Groesse());
      rd.AnzahlTeachpunkte = punkte;
      for (int t = 0; t < punkte; ++t) {
        const TeachpunktInhalt& q = ro.Teachpunkte[static_cast<std::size_t>(t)];
        Teachpunkt& z = rd.Teachpunkte[t];
        SetzeFeld(z.Name, q.Name);
        SetzeFeld(z.Beschreibung, q.Beschreibung);
        std::copy(std::begin(q.Werte), std::end(q.Werte), z.Werte);
        z.FLG1 = q.FLG1;
        z.FLG2 = q.FLG2;
        z.Koordinatensystem = q.Koordinatensystem;
      }
      // The order counts: this sets up the lines that the next call fills, and the tool data it
      // reads was copied above. The standard lines serve content captured from a robot that had no
      // parameter lines.
      InitRoboterListen(rd);
      BaueBewegungsparameter(rd, ro.HatParameter ? ro.MEJAR : StandardMEJAR,
                             ro.HatParameter ? ro.MEPAR : StandardMEPAR);
    }
  }
  // Wires past the new count are left as they are; Verbindungsanzahl, set at the top, keeps them
  // out of use.
  for (int w = 0; w < p.Verbindungen && w < MaxVerbindungen; ++w) {
    const Verbindung& v = p.Verbindungsliste[static_cast<std::size_t>(w)];
    Verbindungsliste[w].KennungA = v.KennungA;
    Verbindungsliste[w].KennungB = v.KennungB;
    Verbindungsliste[w].Typ = v.Typ;
  }
}

}  // namespace projekt
