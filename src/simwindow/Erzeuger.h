#pragma once
// The producer "Erzeuger/Vernichter" of a scene window without its bar: a
// free element made a hidden template, clones of it made at its place and
// deleted oldest first. The combo box of the bar is Erzeugerfeld here; the
// frame shows it and writes the user's choice back.
#include <string>
#include <vector>

#include "model/Kapazitaeten.h"

class Szenenbearbeitung;

inline constexpr const char* KeineErzeugerText = "Keine Elemente";
// "Klon erzeugen" is offered below this many clones.
inline constexpr int KlonGrenze = 63;

struct Erzeugerfeld {
  std::vector<std::string> Eintraege{KeineErzeugerText};
  int Gewaehlt = 0;
  bool Aktiv = false;
  std::string Text() const;
  // The one entry "Keine Elemente", selected, disabled.
  void ZeigeKeine();
};

// How the marking fits a template (command 185).
enum class Erzeugermarkierung {
  Keine,       // nothing marked, no picked body, or part marking on
  Koerper,     // case A: the picked body belongs to no component
  Komponente,  // case B: the marking is exactly the resolved component
  Unpassend,   // case B without fitting
};
Erzeugermarkierung PruefeMarkierung(Szenenbearbeitung& b);

// Bit 1 (never collides) of the element and, for a component, of all its members.
void SetzeKeineKollision(int station, Elementverweis element, bool setzen);

// The first template whose name is the combo box's text; -1 (position) when none.
int FindeVorlage(int station, const std::string& name);

// Command 185: true when a template was stored.
bool ErzeugerHinzufuegen(Szenenbearbeitung& b, Erzeugerfeld& feld);
// Command 183: the clone, -1 when none was made.
Elementverweis KlonErzeugen(Szenenbearbeitung& b, const Erzeugerfeld& feld);
// Command 184: true when a clone was deleted.
bool KlonVernichten(Szenenbearbeitung& b, const Erzeugerfeld& feld);
// Command 186: true when a template was removed.
bool ErzeugerEntfernen(Szenenbearbeitung& b, Erzeugerfeld& feld);

// The update handlers; markiert is the frame's element-marked flag.
bool HinzufuegenErlaubt(Szenenbearbeitung& b, Erzeugermarkierung m);
bool KlonErlaubt(Szenenbearbeitung& b, const Erzeugerfeld& feld, int markiert);
bool VernichtenErlaubt(Szenenbearbeitung& b, const Erzeugerfeld& feld, int markiert);
bool EntfernenErlaubt(Szenenbearbeitung& b, int markiert);
// The place below the template (along -Y) holds no clone.
bool PlatzFrei(Szenenbearbeitung& b, const Erzeugerfeld& feld);
