#pragma once
// The three tool bars of a scene window: the view tool bar "Ansicht ändern",
// the part tool bar "Position ändern" with its six fields and the producer
// tool bar "Erzeuger/Vernichter" with its template combo box.

#include <span>

#include "simwindow/Szenenbefehle.h"

namespace Szenenleiste {

using namespace SzenenCmd;

inline constexpr const char* AnsichtTitel = "Ansicht ändern";
inline constexpr const char* TeilTitel = "Position ändern";
inline constexpr const char* ErzeugerTitel = "Erzeuger/Vernichter";
inline constexpr int AnsichtRessource = 167;
inline constexpr int TeilRessource = 169;
inline constexpr int ErzeugerRessource = 187;

inline constexpr int Trenner = 0;
// Pressed state a button gets at creation.
enum class Anfang { Offen, Gedrueckt, Nicht };

struct Knopf {
  int Befehl;  // Trenner for a separator
  const char* Tooltip;
  const char* Befehlstext;  // status-bar prompt; empty for none
  Anfang Zustand;
};

// --- view tool bar (its commands in Szenenbefehle.h) ---------------------------
std::span<const Knopf> Ansichtsknoepfe();

// --- part tool bar -------------------------------------------------------------
struct Rechteck {
  int Links, Oben, Rechts, Unten;
};
struct Teilfeld {
  int Kennung;
  bool Eingabe;      // edit field, else static text
  const char* Text;  // the static text's caption
  Rechteck Lage;     // in the bar's client area
};
// The two labels and the six fields; the fields in the order X, Y, Z, A, B, C.
std::span<const Teilfeld> Teilfelder();
// What the bar's eight items become: a separator of this width, or 0 for
// the one that stays a button.
std::span<const int> Teilbreiten();
struct Tipp {
  const char* Text;
  Rechteck Lage;
};
std::span<const Tipp> Teiltipps();

// --- producer tool bar -----------------------------------------------------------
inline constexpr int ErzeugerPlatzhalter = 188;
inline constexpr int ErzeugerAuswahlBreite = 200;
inline constexpr int ErzeugerListenhoehe = 200;
inline constexpr int KlonErzeugen = 183;
inline constexpr int KlonVernichten = 184;
inline constexpr int ErzeugerHinzufuegen = 185;
inline constexpr int ErzeugerEntfernen = 186;
inline constexpr const char* KeineErzeuger = "Keine Elemente";
// The four commands after the combo box.
std::span<const Knopf> Erzeugerknoepfe();

// The command text (status-bar prompt) of a button of the three bars; null
// when it has none.
const char* Befehlstext(int befehl);

}  // namespace Szenenleiste
