/*
 * Holds the constant tables from which the tool bars are built and hands them out as spans over
 * static data, which stay valid for the whole program run. The order of the entries is the order
 * on the bar, and the bar classes walk the tables more than once. Prompts are looked up by command
 * id, first in the view table and then in the producer table.
 */
#include "simwindow/Szenenleisten.h"

namespace Szenenleiste {

namespace {

// Offen leaves a button without an explicit pressed state, while Gedrueckt and Nicht make the bar
// builder set it on or off. Separators share the id Trenner.
constexpr Knopf ansicht[] = {
    {AnsichtHinten, "Ansicht von hinten", "Ansicht von hinten", Anfang::Offen},
    {AnsichtVorne, "Ansicht von vorne", "Ansicht von vorne", Anfang::Offen},
    {AnsichtLinks, "Ansicht von links", "Ansicht von links", Anfang::Offen},
    {AnsichtRechts, "Ansicht von rechts", "Ansicht von rechts", Anfang::Offen},
    {AnsichtOben, "Ansicht von oben", "Ansicht von oben", Anfang::Offen},
    {AnsichtUnten, "Ansicht von unten", "Ansicht von unten", Anfang::Offen},
    {Benutzeransicht, "Benutzerdefinierte Ansicht", "", Anfang::Offen},
    {Trenner, "", "", Anfang::Offen},
    {Rotieren, "Rotieren", "Bewegung auf Betrachtungskugel", Anfang::Gedrueckt},
    {Linear, "Linear verschieben", "Lineare Bewegung", Anfang::Nicht},
    {Betrachter, "Betrachter bewegen", "Bewegen des Betrachters", Anfang::Gedrueckt},
    {TeilBewegen, "Teil / Komponente bewegen", "Bewegen desTeils / der Komponente", Anfang::Nicht},
    {Trenner, "", "", Anfang::Offen},
    {TeileMarkieren, "Bearbeiten von Komponenten", "Teile von Kompnenten markieren", Anfang::Nicht},
    {Messen, "Messen mit Werkzeugpalette aktivieren", "Werkzeugpalette Messen einblenden", Anfang::Nicht},
    {Tooltips, "Tooltips für Simulation anzeigen", "Tooltips im Simulationsfenster anzeigen", Anfang::Offen},
    {Abdunkeln, "Simulation abdunkeln", "Simulation abdunkeln", Anfang::Nicht},
    {Basisgitter, "Basisgitter einblenden", "Basisgitter ausblenden", Anfang::Gedrueckt},
    {BenutzeransichtSpeichern, "Benutzerdefinierte Ansicht speichern", "", Anfang::Offen},
};

// Rectangles are left, top, right, bottom. Neighbouring fields overlap by one pixel: X ends at 93
// and Y starts at 92. The input entries must stay in the order X, Y, Z, A, B, C, because the bar
// numbers its fields by it.
constexpr Teilfeld teil[] = {
    {32814, false, "XYZ:", {2, 3, 32, 20}},    {FeldX, true, "", {32, 1, 93, 21}},
    {FeldY, true, "", {92, 1, 152, 21}},       {FeldZ, true, "", {151, 1, 211, 21}},
    {32819, false, "ABC:", {222, 3, 252, 20}}, {FeldA, true, "", {252, 1, 312, 21}},
    {FeldB, true, "", {311, 1, 372, 21}},      {FeldC, true, "", {371, 1, 432, 21}},
};

// Runs parallel to the eight entries of teil. The 0 at index 3 is the item that is not turned into
// a separator.
constexpr int breiten[] = {40, 75, 75, 0, 40, 60, 60, 60};

constexpr Tipp tipps[] = {
    {"XYZ-Koordinaten des Körpers", {2, 3, 42, 20}},
    {"Drehung um die Achsen XYZ in Grad", {272, 3, 312, 20}},
};

constexpr Knopf erzeuger[] = {
    {KlonErzeugen, "Klon erzeugen von selektierten Erzeuger (FIFO)", "Klon erzeugen", Anfang::Offen},
    {KlonVernichten, "Klon vernichten von selektierten Erzeuger (FIFO)", "Klon vernichten", Anfang::Offen},
    {ErzeugerHinzufuegen, "Markiertes Teil als Erzeugervorlage definieren", "Teil der Erzeugerliste hinzufügen",
     Anfang::Offen},
    {ErzeugerEntfernen, "Selektierte Erzeugervorlage entfernen", "Teil aus Erzeugerliste entfernen", Anfang::Offen},
};

}  // namespace

std::span<const Knopf> Ansichtsknoepfe() { return ansicht; }
std::span<const Teilfeld> Teilfelder() { return teil; }
std::span<const int> Teilbreiten() { return breiten; }
std::span<const Tipp> Teiltipps() { return tipps; }
std::span<const Knopf> Erzeugerknoepfe() { return erzeuger; }

const char* Befehlstext(int befehl) {
  // Separators are entries of the table too, so their id is turned away before the search.
  if (befehl == Trenner) return nullptr;
  // An empty prompt counts as none: Benutzeransicht is found here but yields null.
  for (const Knopf& k : ansicht)
    if (k.Befehl == befehl) return *k.Befehlstext ? k.Befehlstext : nullptr;
  for (const Knopf& k : erzeuger)
    if (k.Befehl == befehl) return k.Befehlstext;
  return nullptr;
}

}  // namespace Szenenleiste
