#pragma once
// The robot record of a station's robot, its teach points and parameter
// lines, the per-station robot array (owned for the robot panel) and the
// robot program line buffers shared with the controller emulation thread.
// Fixed-size texts hold Windows-1252 bytes, always zero-terminated.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/Feld.h"
#include "model/Geteilt.h"
#include "model/Kapazitaeten.h"

inline constexpr int RobotnameLaenge = 48;
inline constexpr int AchsnameLaenge = 64;
inline constexpr int TeachpunktnameLaenge = 16;
inline constexpr int TeachpunktBeschreibungLaenge = 64;
inline constexpr int ComNameLaenge = 32;
inline constexpr int NetServerNameLaenge = 128;
inline constexpr int NetServerPortLaenge = 32;
inline constexpr int ExternerEditorFileLaenge = 512;
inline constexpr int AnzahlWerkzeuge = 6;

struct Teachpunkt {
  char Name[TeachpunktnameLaenge] = {};
  char Beschreibung[TeachpunktBeschreibungLaenge] = {};
  float Werte[8] = {};  // axis values, or X, Y, Z, A, B, C
  float KartesischePosition[10] = {};
  std::uint8_t FLG1 = 0;
  std::int32_t FLG2 = 0;
  std::int32_t Koordinatensystem = 0;  // 0..4 as Roboterdaten::Koordinatensystem
};

using Parameterzeilenpuffer = std::array<char, ParameterzeileLaenge>;

// A list of "#"-separated parameter lines.
struct Parametergruppe {
  std::int32_t Anzahl = 0;
  Feld<Parameterzeilenpuffer> Zeilen;  // exactly Anzahl lines, absent when 0
};

struct Roboterdaten {
  std::int32_t Station = -1;  // -1 in a free slot
  Elementverweis Roboterelement = KeinVerweis;
  char Name[RobotnameLaenge] = {};
  char Typenbezeichnung[RobotnameLaenge] = {};
  std::int32_t Kinematiktyp = 0;
  std::uint8_t Koordinatenmaske = 0;
  std::int32_t Roboterindex = 0;
  Elementverweis Sockelelement = KeinVerweis;
  char Achsname[MaxAchsen][AchsnameLaenge] = {};
  std::int32_t Achsanzahl = 0;
  float NegBegrenzung[MaxAchsen] = {};
  float PosBegrenzung[MaxAchsen] = {};
  std::uint8_t FLG1 = 0;
  std::int32_t FLG2 = 0;
  float Achsposition[MaxAchsen][3] = {};
  Elementverweis Achsbasis[MaxAchsen] = {-1, -1, -1, -1, -1, -1, -1, -1};
  Elementverweis Achselement[MaxAchsen] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::int32_t Achskategorie[MaxAchsen] = {};
  std::int32_t Achsrichtung[MaxAchsen] = {};
  float HomePos[MaxAchsen] = {};
  float Base[6] = {};
  float Tool[AnzahlWerkzeuge][7] = {};
  std::uint8_t ToolFlags[AnzahlWerkzeuge][2] = {};
  std::int32_t Werkzeug = 0;
  std::int32_t Koordinatensystem = 0;
  std::int32_t Programmlauf = 0;
  float Achsvektoren[MaxAchsen][3][3] = {};
  float Achsursprung[MaxAchsen][3] = {};
  float Kinematikpuffer[36] = {};
  float TcpMatrix[4][4] = {};
  float TcpPose[6] = {};
  float TcpAchsen[3][3] = {};
  float Sockelposition[3] = {};
  float Geschwindigkeit = 0.0f;
  float GeschwindigkeitGelenk = 0.0f;
  float GeschwindigkeitLinear = 0.0f;
  float GeschwindigkeitKreis = 0.0f;
  AtomarerWert<std::int32_t> Fahrauftrag{-1};  // 1 = posted move running, -1 = none
  std::int32_t Bewegungsart = 0;
  float Startwerte[MaxAchsen] = {};
  float Zielwerte[MaxAchsen] = {};
  float StartPose[8] = {};
  float ZielPose[8] = {};
  float Kreismittelpunkt[3] = {};
  float Kreisradius = 0.0f;
  float Drehachse[3] = {};
  float Drehwinkel = 0.0f;
  std::int32_t AnzahlTeachpunkte = 0;
  Feld<Teachpunkt> Teachpunkte;  // MaxTeachpunkte once the slot is initialised
  Parametergruppe Bewegungsparameter;
  Parametergruppe Betriebsparameter;
  Parametergruppe Signalparameter;
  Parametergruppe Befehlsparameter;
  Parametergruppe Kommunikationsparameter;
  std::int32_t TypDigiIn = 0;  // 0 byte, 1 word, 2 double word per group
  std::int32_t TypDigiOut = 0;
  std::int32_t AnzahlDigiIn = 0;  // groups 0..12
  std::int32_t AnzahlDigiOut = 0;
  std::int32_t AdrDigiOut[MaxRoboterIOGruppen] = {};
  std::int32_t AdrDigiIn[MaxRoboterIOGruppen] = {};
  std::uint32_t DigiIn[MaxRoboterIOGruppen] = {};
  std::uint32_t DigiOut[MaxRoboterIOGruppen] = {};
  std::int32_t InitDigiIn[MaxRoboterIOGruppen] = {};
  std::int32_t InitDigiOut[MaxRoboterIOGruppen] = {};
  Signalkennung SignaleDigiIn[MaxRoboterIOBits];  // group g bit l at g * bits + l
  Signalkennung SignaleDigiOut[MaxRoboterIOBits];
  char Befehlsname[MaxBefehlssignale][BefehlsnameLaenge] = {};
  std::int32_t Befehlszustand[MaxBefehlssignale] = {};
  std::int32_t Befehlsanzahl = 0;
  std::int32_t ExternerEditorAktiv = 0;
  char COM[ComNameLaenge] = {};
  std::int32_t Baud = 0;
  std::int32_t Datenbits = 0;
  std::int32_t Paritaet = 0;
  std::int32_t Stopbits = 0;
  std::int32_t Flusskontrolle = 0;
  std::int32_t Timeout = 0;
  std::int32_t NetServerSelected = 0;
  char NetServerName[NetServerNameLaenge] = {};
  char NetServerPort[NetServerPortLaenge] = {};
  std::int32_t InternerEditorNr = 0;
  std::int32_t ExternerEditorNr = 0;
  char ExternerEditorFile[RoboterProgramme][ExternerEditorFileLaenge] = {};
  Arbeitsthread Verbindungsthread;
  AtomarerWert<std::int32_t> VerbindungAktiv{0};
  // Held by either thread while it reads or writes the shared fields
  // (teach points, TcpPose, TcpMatrix) of this record.
  mutable Sperre Zugriff;

  Roboterdaten() {
    for (auto& k : SignaleDigiIn) k = KeineKennung;
    for (auto& k : SignaleDigiOut) k = KeineKennung;
  }
};

// Bits per I/O group for a width code (0 byte, 1 word, 2 double word).
inline int BitsProGruppe(std::int32_t breitencode) {
  if (breitencode < 0 || breitencode > 2) return 8;
  return 8 << breitencode;
}
// Keys in use in the input / output key table, never beyond its capacity.
inline int EingangsKennungszahl(const Roboterdaten& r) {
  const int n = (r.AnzahlDigiIn < 0 ? 0 : r.AnzahlDigiIn) * BitsProGruppe(r.TypDigiIn);
  return n > MaxRoboterIOBits ? MaxRoboterIOBits : n;
}
inline int AusgangsKennungszahl(const Roboterdaten& r) {
  const int n = (r.AnzahlDigiOut < 0 ? 0 : r.AnzahlDigiOut) * BitsProGruppe(r.TypDigiOut);
  return n > MaxRoboterIOBits ? MaxRoboterIOBits : n;
}

// The robots of one station, owned for its robot panel.
struct Roboterbestand {
  Roboterdaten Roboter[MaxRoboter];
  std::int32_t Roboteranzahl = 0;
  std::int32_t AusgewaehlterRoboter = 0;
};

// The 16384 program lines of a line buffer: program p's line i at p * 2048 + i.
// Allocated on first write; reading an untouched buffer gives empty lines.
class Programmzeilen {
 public:
  std::string& operator[](int i);
  const std::string& operator[](int i) const;
  static constexpr int size() { return MaxProgrammzeilen; }
  bool Vorhanden() const { return zeilen_ != nullptr; }
  void Leeren() { zeilen_.reset(); }

 private:
  std::unique_ptr<std::string[]> zeilen_;
};

// One robot's line buffer (index station * 8 + robot slot). Both threads hold
// Zugriff while they touch the texts; the two flags are the hand-over.
struct RoboterprogrammpufferSatz {
  AtomarerWert<std::int32_t> EditorenLaden{0};
  AtomarerWert<std::int32_t> EditorenLesen{0};
  Programmzeilen Zeilen;
  std::string Programmname[RoboterProgramme];
  std::string Programmgroesse[RoboterProgramme];
  std::string Programmdatum[RoboterProgramme];
  std::string Programmzeit[RoboterProgramme];
  std::string Zeilenanzahl[RoboterProgramme];
  std::string Teachpunktanzahl[RoboterProgramme];
  mutable Sperre Zugriff;
};
inline int ProgrammpufferIndex(int station, int roboter) { return station * MaxRoboter + roboter; }
