#pragma once
// Capacities of the global model and the small integer types that link its
// records. Every fixed table of the model is sized by one of these names.

#include <cstdint>

// Stations and their scenes.
inline constexpr int MaxStationen = 16;
inline constexpr int MaxKoerper = 4096;            // bodies per station
inline constexpr int MaxKomponenten = 2048;        // components per station
inline constexpr int MaxStapel = 16;               // pile records per station
inline constexpr int MaxGebauteStapel = 15;        // piles the builder makes
inline constexpr int MaxStapelglieder = 10;        // member slots of a pile
inline constexpr int MaxGebauteStapelglieder = 9;  // members the builder fills
inline constexpr int MaxEigenschaften = 16;        // properties per element (one block)
inline constexpr int MaxFormparameter = 10;        // shape parameters of a body
inline constexpr int MaxSchieber = 8;              // pushers remembered per element

// Signals and wires.
inline constexpr int MaxSignale = 512;        // entries of a station's signal list
inline constexpr int MaxVerbindungen = 8192;  // wires of the one wiring list

// Station I/O.
inline constexpr int MaxDigitalBytes = 12;  // digital input / output bytes
inline constexpr int MaxAnalogKanaele = 8;  // analog inputs / outputs
inline constexpr int MaxASiSlaves = 16;
inline constexpr int MaxSonderbausteine = 32;  // special blocks per station
inline constexpr int MaxErzeuger = 16;         // producers per station
inline constexpr int MaxKlone = 64;            // clones per station
inline constexpr int ErzeugernameLaenge = 64;
inline constexpr int GeraetepfadLaenge = 64;

// Application state record.
inline constexpr int AnzahlZustandsflags = 45;
inline constexpr int MaxInterfacetypen = 32;       // rows of room in the interface-type table
inline constexpr int AnzahlInterfacetypen = 13;    // rows filled
inline constexpr int MaxGefundeneGeraete = 32;     // interface devices found on the bus
inline constexpr int MaxSonderbausteintypen = 32;  // rows of the special-block table
inline constexpr int TexturnameLaenge = 64;        // entries of the texture name lists
inline constexpr int MaxEditorarten = 8;           // robot editor kinds per list
inline constexpr int MaxComPorts = 32;
inline constexpr int MaxNetzwerkrechner = 64;
inline constexpr int FensterlageWerte = 11;  // 32-bit words of a window placement

// Vocabulary tables.
inline constexpr int AnzahlMaterialien = 6;
inline constexpr int MaxTeilegruppen = 12;
inline constexpr int TeileProGruppe = 32;
inline constexpr int LabelsProTeil = 10;
inline constexpr int AnzahlTeilegruppen = 5;  // groups in use

// Robots.
inline constexpr int MaxRoboter = 8;            // robots per station
inline constexpr int MaxAchsen = 8;             // axes per robot
inline constexpr int MaxRoboterIOGruppen = 12;  // input / output groups per robot
inline constexpr int MaxRoboterIOBits = 384;    // keys per key table (12 groups x 32 bits)
inline constexpr int MaxBefehlssignale = 64;
inline constexpr int BefehlsnameLaenge = 32;
inline constexpr int MaxTeachpunkte = 512;
inline constexpr int ParameterzeileLaenge = 256;
inline constexpr int RoboterProgramme = 8;
inline constexpr int ZeilenProProgramm = 2048;
inline constexpr int MaxProgrammzeilen = RoboterProgramme * ZeilenProProgramm;  // 16384
inline constexpr int AnzahlProgrammpuffer = MaxStationen * MaxRoboter;          // 128

// A body or component of the current station: bit 28 set = component index in
// the low 28 bits, clear = body index; -1 = none.
using Elementverweis = std::int32_t;
// An element of any station: bits 20..27 station, bit 28 component, bits 0..19 index.
using Stationselementverweis = std::int32_t;
// A wirable signal: kind in bits 20..23, station in 12..19, index in 0..11; -1 = none.
using Signalkennung = std::int32_t;

inline constexpr std::int32_t KeinVerweis = -1;
inline constexpr Signalkennung KeineKennung = -1;
