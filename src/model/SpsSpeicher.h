#pragma once
// The soft PLC store of one station: compiled block table, run-time state of
// the executor and the complete data memory. Plain, trivially copyable record
// so a snapshot is a single assignment and the global table is zero at start.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Capacities of the store.
inline constexpr int SpsMaxBausteine = 64;      // blocks per program
inline constexpr int SpsMaxSprungmarken = 64;   // jump labels per block
inline constexpr int SpsMaxAnweisungen = 4096;  // instructions (lines) per block
inline constexpr int SpsMarkenLaenge = 4;       // characters of a jump label
inline constexpr int SpsMaxAufruftiefe = 16;    // nested block calls
inline constexpr int SpsMaxKlammertiefe = 7;    // nested bit-logic brackets
inline constexpr int SpsGroesseE = 256;         // input bytes
inline constexpr int SpsGroesseA = 256;         // output bytes
inline constexpr int SpsGroesseM = 4096;        // bit-memory bytes
inline constexpr int SpsGroessePE = 4096;       // peripheral input bytes
inline constexpr int SpsGroessePA = 4096;       // peripheral output bytes
inline constexpr int SpsAnzahlTimer = 256;
inline constexpr int SpsAnzahlZaehler = 256;
inline constexpr int SpsAnzahlDatenbausteine = 256;
inline constexpr int SpsGroesseDatenbaustein = 1024;

// MB 100 is the clock-memory byte.
inline constexpr int SpsTaktmerkerByte = 100;

// Block types (header lines declare only OB and FC; calls also name SFC).
inline constexpr int32_t SpsTypOB = 0;
inline constexpr int32_t SpsTypFC = 1;
inline constexpr int32_t SpsTypFB = 2;
inline constexpr int32_t SpsTypSFC = 3;
inline constexpr int32_t SpsTypSFB = 4;

// Status word bits.
inline constexpr uint16_t SpsStwER = 0x0001;   // /ER first check done
inline constexpr uint16_t SpsStwVKE = 0x0002;  // result of logic operation
inline constexpr uint16_t SpsStwSTA = 0x0004;  // status
inline constexpr uint16_t SpsStwOR = 0x0008;
inline constexpr uint16_t SpsStwOS = 0x0010;  // stored overflow
inline constexpr uint16_t SpsStwOV = 0x0020;  // overflow
inline constexpr uint16_t SpsStwCC0 = 0x0040;
inline constexpr uint16_t SpsStwCC1 = 0x0080;
inline constexpr uint16_t SpsStwBIE = 0x0100;  // result bit

// Timer status byte: bits 0..2 kind of the last start instruction.
inline constexpr uint8_t SpsTimerArtMaske = 0x07;
inline constexpr uint8_t SpsTimerArtSI = 0;
inline constexpr uint8_t SpsTimerArtSV = 1;
inline constexpr uint8_t SpsTimerArtSE = 2;
inline constexpr uint8_t SpsTimerArtSS = 3;
inline constexpr uint8_t SpsTimerArtSA = 4;
inline constexpr uint8_t SpsTimerAbgelaufen = 0x08;
inline constexpr uint8_t SpsTimerLaeuft = 0x10;
inline constexpr uint8_t SpsFlankenmerker = 0x20;  // timers and counters

// Format of the shown special value.
inline constexpr int32_t SpsFormatHex4 = 0;
inline constexpr int32_t SpsFormatHex8 = 1;
inline constexpr int32_t SpsFormatBool = 2;
inline constexpr int32_t SpsFormatReal = 3;

// One block of the program. Instruction i stands on text line Startzeile + i;
// the header line is instruction 0.
struct Baustein {
  int32_t Typ;                                               // SpsTypOB / SpsTypFC
  int32_t Nummer;                                            // block number, 1 for OB 1
  int32_t Startzeile;                                        // 0-based line of the header
  int32_t Anweisungsanzahl;                                  // instructions in use
  int32_t Markenanzahl;                                      // labels in use
  char Markenname[SpsMaxSprungmarken][SpsMarkenLaenge + 1];  // NUL-terminated, in order of definition
  int32_t Markenziel[SpsMaxSprungmarken];                    // instruction index of each label
  uint16_t Opcode[SpsMaxAnweisungen];
  uint16_t Operandenart[SpsMaxAnweisungen];
  uint32_t Operand[SpsMaxAnweisungen];
};

struct SpsAufrufeintrag {
  int32_t Baustein;   // block index of the caller
  int32_t Anweisung;  // instruction index to return to
};

struct SpsKlammereintrag {
  uint16_t Opcode;  // opcode of the opening instruction
  int32_t VKE;      // saved status bits
  int32_t OR;
  int32_t ER;
};

struct SpsLaufzeit {
  int32_t Bausteinanzahl;  // block-table entries in use
  SpsAufrufeintrag Aufrufstapel[SpsMaxAufruftiefe];
  int32_t Aufruftiefe;
  SpsKlammereintrag Klammerstapel[SpsMaxKlammertiefe];
  int32_t Klammertiefe;
  int32_t ErsterZyklus;       // 1 until OB 100 was entered in the first cycle
  int32_t AktuellerBaustein;  // block index
  int32_t AktuelleAnweisung;  // instruction index
  int32_t LaufendeTimerAnzahl;
  int32_t LaufendeTimer[SpsAnzahlTimer];  // timer numbers, in order of start
};

struct SpsDatenbereich {
  int32_t Akku1;  // a real is held as its IEEE single bit pattern
  int32_t Akku2;
  int32_t Akku3;
  int32_t Akku4;
  uint16_t AnzeigeZeitZaehlerwert;    // value of the timer/counter touched last
  int32_t AnzeigeZeitZaehlerGueltig;  // 1 when the last instruction set it
  uint16_t Statuswort;
  int32_t AR1;
  int32_t AR2;
  int32_t AnzeigeSonderwert;  // bit pattern of the last FC 105 parameter
  int32_t AnzeigeSonderwertGueltig;
  int32_t AnzeigeSonderwertFormat;  // SpsFormat...
  int32_t SonderaufrufTyp;          // block type of the last CALL of a special block
  int32_t SonderaufrufNummer;
  uint16_t IN;  // FC 105 parameters
  float LO_LIM;
  float HI_LIM;
  int32_t BIPOLAR;
  uint16_t RET_VAL;
  float OUT;
  uint8_t E[SpsGroesseE];
  uint8_t A[SpsGroesseA];
  uint8_t M[SpsGroesseM];
  uint8_t PE[SpsGroessePE];
  uint8_t PA[SpsGroessePA];
};

// Akku1 up to the special value's format: the status record copied per shown line.
inline constexpr std::size_t SpsStatussatzGroesse = 48;
static_assert(offsetof(SpsDatenbereich, AnzeigeSonderwertFormat) + sizeof(int32_t) == SpsStatussatzGroesse);

struct SpsSpeicher {
  Baustein Bausteine[SpsMaxBausteine];
  SpsLaufzeit Laufzeit;
  SpsDatenbereich Daten;
  uint16_t Timerwert[SpsAnzahlTimer];  // remaining time in ms
  uint8_t Timerstatus[SpsAnzahlTimer];
  uint16_t Zaehlerwert[SpsAnzahlZaehler];
  uint8_t Zaehlerstatus[SpsAnzahlZaehler];
  uint8_t Datenbaustein[SpsAnzahlDatenbausteine][SpsGroesseDatenbaustein];
};

// Plain copy keeps every part, label names included, as independent values.
static_assert(std::is_trivially_copyable_v<SpsSpeicher>);
static_assert(std::is_trivially_copyable_v<Baustein>);

// Words and double words in the byte areas are stored least significant byte
// first. The readers give 0 and the writers do nothing outside the area, so a
// bad address can never touch a neighbouring area.
inline bool SpsAdresseGueltig(int groesse, int64_t adresse, int breite) {
  return adresse >= 0 && adresse + breite <= groesse;
}
inline uint16_t SpsLiesWort(const uint8_t* bereich, int groesse, int64_t adresse) {
  if (!SpsAdresseGueltig(groesse, adresse, 2)) return 0;
  return static_cast<uint16_t>(bereich[adresse] | (bereich[adresse + 1] << 8));
}
inline uint32_t SpsLiesDoppelwort(const uint8_t* bereich, int groesse, int64_t adresse) {
  if (!SpsAdresseGueltig(groesse, adresse, 4)) return 0;
  return static_cast<uint32_t>(bereich[adresse]) | (static_cast<uint32_t>(bereich[adresse + 1]) << 8) |
         (static_cast<uint32_t>(bereich[adresse + 2]) << 16) | (static_cast<uint32_t>(bereich[adresse + 3]) << 24);
}
inline bool SpsSchreibeWort(uint8_t* bereich, int groesse, int64_t adresse, uint16_t wert) {
  if (!SpsAdresseGueltig(groesse, adresse, 2)) return false;
  bereich[adresse] = static_cast<uint8_t>(wert);
  bereich[adresse + 1] = static_cast<uint8_t>(wert >> 8);
  return true;
}
inline bool SpsSchreibeDoppelwort(uint8_t* bereich, int groesse, int64_t adresse, uint32_t wert) {
  if (!SpsAdresseGueltig(groesse, adresse, 4)) return false;
  for (int i = 0; i < 4; ++i) bereich[adresse + i] = static_cast<uint8_t>(wert >> (8 * i));
  return true;
}

// Puts a store into its start state (every byte zero, every label empty).
inline void LeereSpsSpeicher(SpsSpeicher& speicher) {
  std::memset(static_cast<void*>(&speicher), 0, sizeof(SpsSpeicher));
}
