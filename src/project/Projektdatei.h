#pragma once
// The project file "<folder><name>.prj": station and wire counts, the
// simulation, OPC, S7 Ethernet and collision settings, per station its
// interface, I/O presets, AS-i, name, special blocks and robots, and the
// global wiring list.
//
// The file is read into a Projektinhalt first and taken over into the model
// only when it was read completely, so a faulty file leaves the open project
// as it was. Saving fills a Projektinhalt from the model and writes it.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Kapazitaeten.h"
#include "model/Roboterdaten.h"
#include "model/Signals.h"

namespace projekt {

// Settings of the S7 Ethernet link.
struct Ethernetparameter {
  std::int32_t PLCType = 1;
  std::string IP = "192.168.0.1";  // UTF-8
  std::int32_t Rack = 0;
  std::int32_t Slot = 1;
  std::int32_t DB = 100;
  std::int32_t Virtuell = 1;
};

// The link settings the project file carries for the PLC links: the OPC DA
// exchange period, the per-station OPC texts and the S7 Ethernet settings.
struct Linkeinstellungen {
  std::int32_t OPCRefresh = 250;  // milliseconds
  std::string OPCTask[MaxStationen];
  std::string OPCTaskVariable[MaxStationen];
  std::string OPCApplication[MaxStationen];
  Ethernetparameter Ethernet;
};
// The settings of the open project; the PLC links read them from here.
extern Linkeinstellungen ProjektLinks;

struct TeachpunktInhalt {
  std::string Name;          // Windows-1252, at most 15
  std::string Beschreibung;  // at most 63
  float Werte[8] = {};
  std::uint8_t FLG1 = 0;
  std::int32_t FLG2 = 0;
  std::int32_t Koordinatensystem = 0;
};

// The stored fields of one robot. Texts are Windows-1252 bytes cut to the
// record's fields.
struct RoboterInhalt {
  std::string Name;
  std::string Typenbezeichnung;
  std::int32_t InternerEditorNr = 0;
  std::int32_t ExternerEditorNr = 0;
  std::string ExternerEditorFile[RoboterProgramme];
  std::int32_t ExternerEditorAktiv = 0;  // written, never taken over on reading
  std::string COM;
  std::int32_t Baud = 0, Datenbits = 0, Paritaet = 0, Stopbits = 0, Flusskontrolle = 0, Timeout = 0;
  std::string NetServerName;
  std::string NetServerPort;
  std::int32_t NetServerSelected = 0;
  std::int32_t Achsanzahl = 0;
  float HomePos[MaxAchsen] = {};
  float Base[6] = {};
  float Tool[AnzahlWerkzeuge][7] = {};
  std::uint8_t ToolFlags[AnzahlWerkzeuge][2] = {};
  std::int32_t AnzahlDigiIn = 0, AnzahlDigiOut = 0, TypDigiIn = 0, TypDigiOut = 0;
  std::int32_t InitDigiIn[MaxRoboterIOGruppen] = {}, AdrDigiIn[MaxRoboterIOGruppen] = {};
  std::int32_t InitDigiOut[MaxRoboterIOGruppen] = {}, AdrDigiOut[MaxRoboterIOGruppen] = {};
  std::vector<TeachpunktInhalt> Teachpunkte;
  bool HatParameter = false;  // the movement list exists (written only then)
  std::string MEJAR;          // its first line
  std::string MEPAR;          // its second line
};

struct StationsInhalt {
  std::int32_t InterfaceGUID = 0;
  std::int32_t InterfaceID = 0;
  std::int32_t InterfaceModus = 0;
  std::string SimulationName;  // UTF-8
  std::string OPCTask, OPCTaskVariable, OPCApplication;
  // Counts of the interface type's row; the I/O keys run over them.
  std::int32_t AnzahlDE = 0, AnzahlDA = 0, AnzahlAE = 0, AnzahlAA = 0;
  std::int32_t InitDigiIn[MaxDigitalBytes] = {}, AdrDigiIn[MaxDigitalBytes] = {};
  std::int32_t InitDigiOut[MaxDigitalBytes] = {}, AdrDigiOut[MaxDigitalBytes] = {};
  double InitAnaIn[MaxAnalogKanaele] = {};
  std::int32_t AdrAnaIn[MaxAnalogKanaele] = {};
  double InitAnaOut[MaxAnalogKanaele] = {};
  std::int32_t AdrAnaOut[MaxAnalogKanaele] = {};
  std::int32_t ASI_Enabled = 0, ASI_Adresse = 128, ASI_Knoten = 4;
  std::string Name;  // UTF-8, without the "S<n>: " prefix
  std::int32_t Sonderbausteine = 0;
  std::int32_t SonderbausteinArt[MaxSonderbausteine] = {};
  std::int32_t SonderbausteinNr[MaxSonderbausteine] = {};
  std::vector<RoboterInhalt> Roboter;
};

struct Projektinhalt {
  std::int32_t Stationen = 0;
  std::int32_t Verbindungen = 0;
  float MausLinear[3] = {20.0f, 20.0f, 80.0f};
  float MausRotation[3] = {20.0f, 20.0f, 80.0f};
  float ExecVelocity = 100.0f;
  float LeadVelocity = 100.0f;
  std::uint8_t Hintergrund[3] = {175, 181, 207};
  std::int32_t Framerate = 30;
  std::int32_t OPCRefresh = 250;
  Ethernetparameter Ethernet;
  float LinearAllgemeinEpsilon = 0.0001f;
  float LinearBasicBary = 0.0000001f;
  float LinearErweitertEpsilon = 0.00001f;
  std::vector<StationsInhalt> Stationsliste;
  std::vector<Verbindung> Verbindungsliste;
};

// Why the last read of a project file failed (German, for the user), empty
// after a read that succeeded.
const std::string& LetzterProjektfehler();

// Reads a project file; false when it is missing, a required key is absent
// or a count or interface type is outside its table (LetzterProjektfehler
// says which). The interface-type table of Anwendungsdaten gives the I/O
// counts of each station.
bool LeseProjektdatei(const std::string& datei, Projektinhalt& inhalt);
// Writes the project file key by key, in the established order, under a
// temporary name and renames it into place; false when it failed (the old
// file stays).
bool SchreibeProjektdatei(const std::string& datei, const Projektinhalt& inhalt);
// Its two halves, for a save that writes every file before it puts any in
// place: the new file under TemporaererName(datei) (false: none is left), and
// the previous file becoming "Bak.bak" as the new one takes its place (false:
// the old file stays, the temporary one is gone).
bool SchreibeProjektdateiEntwurf(const std::string& datei, const Projektinhalt& inhalt);
bool SetzeProjektdateiEin(const std::string& datei);

// One value of section "WIRE": key A, " # ", key B, " # ", type, each
// hexadecimal; the default of a missing wire.
void LeseVerbindungstext(const std::string& zeile, Verbindung& v);
std::string Verbindungstext(const Verbindung& v);
inline constexpr const char* LeereVerbindung = "0x00000000 # 0x00000000 # 0";

// The model's project settings, stations, robots and wires.
Projektinhalt ErfasseProjekt();
// Takes a project read with LeseProjektdatei over into the model (stations,
// robots, wires, settings, link settings).
void UebernehmeProjekt(const Projektinhalt& inhalt);

// The seven lines of a robot's movement parameter list after a load: the two
// stored lines and the five built from tools 0 to 4.
void InitRoboterListen(Roboterdaten& r);
void LoescheParameterListen(Roboterdaten& r);
void BaueBewegungsparameter(Roboterdaten& r, const std::string& mejar, const std::string& mepar);

inline constexpr const char* StandardMEJAR =
    "FLOAT_ARRAY#16#WRITE#MEJAR#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#"
    "Verfahrweggrenzen f\xFCr Gelenkbewegungen#";
inline constexpr const char* StandardMEPAR =
    "FLOAT_ARRAY#6#WRITE#MEPAR#0.00#0.00#0.00#0.00#0.00#0.00#Verfahrweggrenzen f\xFCr XYZ-Bewegungen#";

}  // namespace projekt
