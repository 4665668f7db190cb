#pragma once
// Copying the current element of a scene window (a free body, or a
// component with everything in it) into the same or another open station,
// moving it there, and the hand-over of a part to another station's source.
#include "model/Kapazitaeten.h"

class Szenenbearbeitung;

inline constexpr const char* VerdrahtetText = "Bitte zuerst die Verdrahtung\ndes Objektes lösen !";

// The key at the other end of the first wire holding the key; -1 for none.
Signalkennung FindeVerdrahtung(Signalkennung kennung);

// Copies the current element with the members the caller resolved into
// station ziel (whose scene window is open). verschieben 1 removes the
// source afterwards; basenBehalten 1 keeps bases outside the copy and
// leaves the target's selection alone. Everything is checked before the
// first record is written, so a refusal leaves both stations as they were.
// Returns the copy of the current element, -1 when nothing was copied.
Elementverweis KoerperKopieren(Szenenbearbeitung& quelle, int ziel, int verschieben, int basenBehalten);

// "Kopieren nach ..." (32846) and "Verschieben nach ..." (32847).
void KopiereNachStation(Szenenbearbeitung& b);
void VerschiebeNachStation(Szenenbearbeitung& b);
// A free element whose target station is another open station moves there.
void VerschiebeInZielstation(Szenenbearbeitung& b, Elementverweis element);
// The simulation hands a free part of this station to station ziel, bases
// kept; the part's reference there, -1 when it could not go.
Elementverweis UebergibTeil(Szenenbearbeitung& b, Elementverweis teil, int ziel);
