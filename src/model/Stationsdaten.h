#pragma once
// The record of one station: interface and PLC link, I/O layout and process
// images, AS-i, signal list, scene arrays, camera, frame rate, producers and
// clones. std::string texts are UTF-8; char arrays hold Windows-1252 bytes.

#include <cstdint>
#include <string>

#include "model/Feld.h"
#include "model/Kapazitaeten.h"
#include "model/SceneRecords.h"
#include "model/Signals.h"

struct Stationsdaten {
  std::int32_t GeraetFehlt = 0;  // hardware interface missing
  std::int32_t Online = 0;       // written by the hardware exchange
  std::string Stationname;       // "S<n>: <name>" in memory
  std::int32_t Stationsnummer = 0;
  std::int32_t Sonderbausteine = 0;
  std::int32_t SonderbausteinArt[MaxSonderbausteine] = {};  // 1 FC, 3 SFC
  std::int32_t SonderbausteinNr[MaxSonderbausteine] = {};
  std::int32_t InterfaceGUID = 0;  // serial number of the assigned device
  union {
    std::int32_t InterfaceID = 0;  // row of the Interfacetabelle
    std::int32_t Interfacetyp;
  };
  char Geraetepfad[GeraetepfadLaenge] = {};
  std::string Interfacetext;   // "I <n>: <type name>"
  std::string SimulationName;  // link kind (Simulationsschnittstelle)
  union {
    std::int32_t InterfaceModus = 0;  // Stationsmodus 0..4
    std::int32_t Stationsmodus;
  };
  std::uint8_t ErlaubteModi = 0;
  std::int32_t AnzahlDE = 0;  // digital input bytes 0..12
  std::int32_t AnzahlDA = 0;  // digital output bytes 0..12
  std::int32_t AnzahlAE = 0;  // analog inputs 0..8
  std::int32_t AnzahlAA = 0;  // analog outputs 0..8
  std::int32_t AdrDigiOut[MaxDigitalBytes] = {};
  std::int32_t AdrDigiIn[MaxDigitalBytes] = {};
  std::int32_t AdrAnaOut[MaxAnalogKanaele] = {};
  std::int32_t AdrAnaIn[MaxAnalogKanaele] = {};
  std::uint8_t BildDE[MaxDigitalBytes] = {};  // digital input image
  std::uint8_t BildDA[MaxDigitalBytes] = {};  // digital output image
  double WertAE[MaxAnalogKanaele] = {};       // volts
  double WertAA[MaxAnalogKanaele] = {};
  double AnalogMax = 0.0;
  double AnalogMin = 0.0;
  std::int32_t InitDigiOut[MaxDigitalBytes] = {};
  std::int32_t InitDigiIn[MaxDigitalBytes] = {};
  double InitAnaOut[MaxAnalogKanaele] = {};
  double InitAnaIn[MaxAnalogKanaele] = {};
  std::int32_t ASI_Enabled = 0;
  std::int32_t ASI_Adresse = 0;
  std::int32_t ASI_Knoten = 0;                // slaves 1..16
  std::uint8_t ASiSlaves[MaxASiSlaves] = {};  // low nibble to the PLC, high nibble from it
  Signaleintrag Signalliste[MaxSignale];
  std::int32_t Signalanzahl = 0;
  std::int32_t Koerperanzahl = 0;
  Feld<Koerperdaten> Koerperliste;  // MaxKoerper records once allocated
  std::int32_t Komponentenanzahl = 0;
  Feld<Komponentendaten> Komponentenliste;  // MaxKomponenten records
  std::int32_t Stapelanzahl = 0;
  Feld<Stapel> Stapelliste;             // MaxStapel records
  std::int32_t Eigenschaftsanzahl = 0;  // properties of all elements
  std::int32_t Texturanzahl = 0;        // texture lines of the scene file
  float ViewportX = 0.0f, ViewportY = 0.0f, ViewportZ = 0.0f;
  float LookAtX = 0.0f, LookAtY = 0.0f, LookAtZ = 0.0f;
  float Sign = 0.0f;
  float UserViewportX = 0.0f, UserViewportY = 0.0f, UserViewportZ = 0.0f;
  float UserLookAtX = 0.0f, UserLookAtY = 0.0f, UserLookAtZ = 0.0f;
  float UserSign = 0.0f;
  std::int32_t Bildzaehler = 0;
  std::int64_t Messzeitpunkt = 0;  // calendar seconds of the last rate measurement
  float Bildrate = 0.0f;
  std::int32_t Auswahlanzahl = 0;  // selection entries in use
  std::int32_t Markierungsanzahl = 0;
  std::int32_t Erzeugeranzahl = 0;
  Elementverweis Erzeuger[MaxErzeuger] = {};
  char Erzeugername[MaxErzeuger][ErzeugernameLaenge] = {};  // "Empty" when free
  std::int32_t Klonanzahl = 0;
  Elementverweis Klone[MaxKlone] = {};  // newest first
  Elementverweis Klonquellen[MaxKlone] = {};

  Stationsdaten();
};

// Bounds-checked access to a station's elements; nullptr when the index is
// outside the array or the count in use.
Koerperdaten* Koerper(int station, int index);
Komponentendaten* Komponente(int station, int index);

// Prepares slot n for a newly inserted station ("S<n+1>: Neue Station",
// interface type 0, link "Default", mode 4, camera at its start, no signals).
// The scene arrays are not allocated here.
void BereiteNeueStationVor(int n);
// Allocates the body, component and pile arrays of a station where absent,
// keeping arrays that exist. Returns 0, or 1/2/3 for the array that failed.
int LegeSzenenfelderAn(int station);
// Copies interface-table row typ into the station (counts, default mode,
// allowed modes, analog range); false for a row that does not exist.
bool UebernehmeInterfacetypInStation(int station, int typ);
