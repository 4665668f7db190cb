#pragma once
// "Eigenschaft übernehmen": the page's fields become one property record of
// the edited element (the chosen one or a new one), with the rules on
// sources and sinks, the element's block and the station's counts kept in
// step, and the signal removed that the property no longer carries.

#include <string>
#include <string_view>

#include "catalog/Eigenschaftsseite.h"

inline constexpr const char* MeldungEineQuelleSenke = "Es kann nur eine Quelle / Senke pro Körper existieren !";
inline constexpr const char* MeldungQuelleSenkeHauptkomponente =
    "Bitte die Hauptkomponente als Quelle / Senke projektieren.";

enum class Uebernahme {
  Nichts,       // nothing to apply (no element, no category, no room)
  Gespeichert,  // the record was written
  Abgewiesen,   // refused with a message
};

Uebernahme OnPropsUebernehmen(Eigenschaftszustand& z);

void UebernehmeAchse(Eigenschaftszustand& z, Eigenschaft& ziel);
void UebernehmeAktor(Eigenschaftszustand& z, Eigenschaft& ziel);
void UebernehmeSensor(Eigenschaftszustand& z, Eigenschaft& ziel);
void UebernehmeQuelleSenke(Eigenschaftszustand& z, Eigenschaft& ziel, Stationselementverweis eigenerVerweis);

// Connects the partner an entry names back to the edited element: the
// element the entry carries, else the first free source or sink of the
// entry's station with that label and the other kind; never the edited
// element itself. Returns the partner's reference, -1 when none fits.
Stationselementverweis VerbindePartner(std::string_view eintrag, Stationselementverweis getragen,
                                       Stationselementverweis eigenerVerweis, int eigeneArt);

// The label, BMK and comment as stored: defaults for empty fields, cut to
// 64, 16 and 64 characters.
void UebernehmeTexte(const Eigenschaftsseite& s, Eigenschaft& ziel);
// Whether applying the new record must remove the old one's signal.
bool SignalEntfaellt(const Eigenschaft& alt, const Eigenschaft& neu);
