#pragma once
// The transfer between the part tool bar's six fields (X, Y, Z, A, B, C) and
// the selected body or component, run by the scene frame at every idle
// update: it loads a new selection into the fields and applies what the user
// types back into the element's pose and start pose.

#include <optional>
#include <string>
#include <string_view>

#include "model/Kapazitaeten.h"
#include "simwindow/Leistenansicht.h"

// The six fields as the bar shows them.
struct Lagefelder {
  static constexpr int Anzahl = 6;
  std::string Text[Anzahl];
  bool Aktiv[Anzahl] = {true, true, true, true, true, true};
};

// What the transfer remembers between idle updates of one frame.
struct Lagegedaechtnis {
  int Station = -1;
  Elementverweis Element = KeinVerweis;
  bool Geladen = false;  // the view's flag at the last update
  // The numbers the fields were loaded with; a field still showing its
  // number is not written back, so selecting never rounds a pose.
  double Geladenwerte[Lagefelder::Anzahl] = {};
};

inline constexpr const char* KeineAuswahlText = "Auswahl: Kein Körper ausgewählt !";

// One idle update. Returns the new text of status pane 2, or none when it
// stays as it is.
std::optional<std::string> UebertrageLage(Leistenansicht& ansicht, Lagefelder& felder, Lagegedaechtnis& gedaechtnis);

// A field's number while its whole text is one (blanks ignored, a decimal
// comma read as a point); none for "", "-", "." or any other text.
std::optional<double> FeldZahl(std::string_view text);

// The local offset and local rotation of an element taken into its position
// and rotation, the world pose kept; both are 0 afterwards.
void FalteLokaleLage(int station, Elementverweis element);
