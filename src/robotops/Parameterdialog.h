#pragma once
// The robot parameter dialog without its window: the lists it offers, the
// group count, the presets, the tool lines of the parameter table and, at
// OK, what becomes of the wiring when the robot's I/O changed. The dialog
// works on a copy of the robot and compares it with an unchanged one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Roboterdaten.h"

namespace parameterdialog {

inline constexpr const char* Titel = "Simulation Korvanta 2.0";
inline constexpr const char* AdresseDoppelt = "Adresse doppelt belegt !";
inline constexpr const char* FrageVerdrahtung =
    "Sie haben Eingänge und/oder Ausgämge geändert!\n\nSoll die Verdrahtung gelöscht werden (empfohlen) ?";
inline constexpr const char* UebernahmeText = "Es wurden %d von %d Verbindungen übernommen !";
inline constexpr const char* Melfadatei = "Mitsubishi Melfa IV (c) aus Datei";
// The editor kinds the vocabulary leaves unnamed: the KRL-worded dialect
// inside and KRL program files outside.
inline constexpr const char* KrlIntern = "Kuka KRL (c)";
inline constexpr const char* KrlDatei = "Kuka KRL (c) aus Datei";
inline constexpr int MaxGruppen = MaxRoboterIOGruppen;

// A text typed into a window (UTF-8) into a zero-terminated text field of
// the record (Windows-1252), cut to what the field holds; and back.
void SetzeFeldtext(char* ziel, std::size_t groesse, std::string_view utf8);
template <std::size_t N>
void SetzeFeldtext(char (&ziel)[N], std::string_view utf8) {
  SetzeFeldtext(ziel, N, utf8);
}
std::string Feldtext(const char* feld, std::size_t groesse);
template <std::size_t N>
std::string Feldtext(const char (&feld)[N]) {
  return Feldtext(feld, N);
}

// The named editor kinds of the internal (intern) or outside list, as
// (index, name); unnamed ones are left out.
std::vector<std::pair<int, std::string>> Editorarten(bool intern);
// The list entry to select for the robot's number; a number naming no
// entry becomes 0 (in the copy the dialog works on).
int Editoreintrag(bool intern, std::int32_t& nummer);
// The computer's serial ports as the program found them at start-up.
std::vector<std::string> ComPorts();
// The entry of the robot's COM text, 0 when it is not listed.
int Comeintrag(const std::vector<std::string>& ports, const char* com);

// Group count typed: groups from the present count to the last are reset
// (address = own index, preset 0, image 0), the count is the absolute
// value of the number, cut to 12; both directions take it.
int SetzeGruppenzahl(Roboterdaten& r, std::string_view text);
// A preset masked to the width (0 byte, 1 word, 2 double word) in hex;
// empty for another width code.
std::string Vorbelegungstext(std::int32_t wert, int breite);
std::int32_t LeseVorbelegung(std::string_view text);
// How many other groups of the direction (within the count) share the
// group's address.
int DoppelteAdressen(const Roboterdaten& r, bool eingang, int gruppe);
// Out-of-range serial codes to their defaults.
void KorrigiereSeriell(Roboterdaten& r);

// The tool frames 0..4 into and out of the "MEXTL" parameter lines; a
// missing line or value reads as 0.
void SchreibeWerkzeuge(Roboterdaten& r);
void LeseWerkzeuge(Roboterdaten& r);

bool EinAusgaengeGeaendert(const Roboterdaten& neu, const Roboterdaten& alt);
// Removes every wire with an end on one of the old robot's I/O keys.
int LoescheVerdrahtung(const Roboterdaten& alt);
struct Uebernahme {
  int uebernommen = 0;
  int gesamt = 0;
};
// Keeps the wires whose bits still exist in the new layout and gives their
// keys their new places in the copy; the wires of bits that are gone are
// removed. Places of the new layout without an old bit get no key.
Uebernahme UebernimmVerdrahtung(Roboterdaten& neu, const Roboterdaten& alt);
// The dialog's window on a copy of the robot, true for OK; the program
// installs it (none: the dialog is not there).
std::function<bool(Roboterdaten& kopie)>& Fenster();

// At OK: when the I/O changed, asks whether to remove the wiring and does
// what the answer says.
void BestaetigeEinAusgaenge(Roboterdaten& neu, const Roboterdaten& alt);

}  // namespace parameterdialog
