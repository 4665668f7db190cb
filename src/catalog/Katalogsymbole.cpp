/*
 * Maps a symbol index to its label through a fixed array.
 */
#include "catalog/Katalogsymbole.h"

namespace {

// The position is the index, from 0 "Teile" to 32 "Stumpf", so an inserted text shifts every later
// label. A missing text would leave a null pointer.
const char* const Symbolnamen[AnzahlBenannteSymbole] = {
    "Teile",    "Komponenten", "Punkt 1",    "Grundprofile", "Handhaben", "Sensoren",       "Hohlkörper",
    "Schalten", "Nutenrofile", "Werkstücke", "Werkzeuge",    "Punkt 3",   "Pneumatik",      "Dateien",
    "Ordner",   "Optik",       "Pfeil",      "Punkt 2",      "Aktoren",   "Roboter",        "Lagern",
    "Ablage",   "Anzeigen",    "Bearbeiten", "Eingeben",     "Messen",    "Transportieren", "Greifen",
    "Inventar", "Zuführen",    "Welt",       "Punkt 4",      "Stumpf",
};

}  // namespace

std::string Symbolname(int symbol) {
  if (symbol < 0 || symbol >= AnzahlBenannteSymbole) return {};
  return Symbolnamen[symbol];
}
