#pragma once
// The model side of the special-block, choose-station and Ethernet
// dialogs: what their lists show and what their buttons change.

#include <string>
#include <vector>

inline constexpr const char* MeldungBausteinVorhanden = "Baustein schon vorhanden !";
inline constexpr const char* TextInternerFehler = "Interner Fehler";
inline constexpr const char* MeldungFalscheIP = "Wrong IP-Format";

// Name + " (" + comment + ")" of the first table entry with that type and
// number; "Interner Fehler" when there is none.
std::string ErmittleBausteintext(int typ, int nummer);
// Every entry of the special-block table as its list shows it.
std::vector<std::string> Sonderbausteinliste();
// The station's special blocks as their texts.
std::vector<std::string> BausteineDerStation(int station);

enum class Einfuegeergebnis { Eingefuegt, SchonVorhanden, Voll, Ungueltig };
// Appends table entry `eintrag` to the station's list.
Einfuegeergebnis FuegeSonderbausteinEin(int station, int eintrag);
// Removes the station's block at position; later ones move up.
bool EntferneSonderbaustein(int station, int position);

// Index of the first station of the project whose name equals the text, -1 when none.
int StationMitNamen(const std::string& name);
// Names of the stations whose STL editor is open, in station order.
std::vector<std::string> StationenMitEditor();
// Names of the stations whose scene window is open, leaving out `ohne` (-1: none).
std::vector<std::string> StationenMitSimulation(int ohne);

// A number field read as the C library's atoi reads it (leading blanks, a
// sign, the leading digits), held to the int range, as its absolute value.
int BetragAusText(const std::string& text);
