#pragma once
// Making a component of the selected elements, dissolving a component into
// its members, and saving a component of the scene as a user component file.
#include "platform/d3d/D3DXMath.h"

class Szenenbearbeitung;

inline constexpr const char* FreieTeileText =
    "Auswahl enthält freie Teile !\n\nEntfernen Sie diese vor dem Erstellen aus der Auswahl !";

// "Komponente erstellen" (32829): true when a component was made.
bool KomponenteErstellen(Szenenbearbeitung& b);
// "Komponente lösen" (32830) on the current element.
void LoeseKomponente(Szenenbearbeitung& b);
// "Komponente speichern als ..." (32851) of the current element: true when written.
bool KomponenteSpeichernAls(Szenenbearbeitung& b);
// Writes the component with the selected bodies and components as the next
// user component file; ohneLetzte leaves the selection's last component
// (the component itself) out of the sub-components.
bool KomponenteSpeichern(Szenenbearbeitung& b, int komponente, int symbol, bool ohneLetzte);
// Midpoint of the box around the world boxes of the selected bodies.
D3DXVECTOR3 ErmittleAuswahlMitte(Szenenbearbeitung& b);
