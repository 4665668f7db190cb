#pragma once
// Removing the selected bodies and components of a scene window, and the
// renumbering that follows every removal: the station's arrays have no
// gaps, so every reference behind a removed element drops by one and a
// reference to the removed element itself becomes -1.
#include "model/Kapazitaeten.h"

class Szenenbearbeitung;

// The reference after the removal of weg: -1 for weg itself, one less for
// an element of the same kind behind it, else unchanged.
Elementverweis NachEntfernung(Elementverweis v, Elementverweis weg);

// Follows the removal of weg from the station's array (the record is gone
// already): every record, pile, producer and clone list, robot, partner of
// any station, Einfuegebasis, the tray and the editing state of the
// station's windows (bearbeitung, when given, and the station's open view).
// An element mounted on weg is mounted on ersatzBasis (a reference from
// before the removal).
void FolgeEntfernung(int station, Elementverweis weg, Elementverweis ersatzBasis, Szenenbearbeitung* bearbeitung);

// Every robot mounted on the element loses its I/O signals and its
// parameter lists.
void LoescheRoboterSignale(int station, Elementverweis element);

// Removes the selection's bodies, then its components, with their signals,
// wires, source and sink links, robots built on the current element, piles,
// clone and producer entries, meshes, textures and the project's copy of a
// mesh file no body uses any more. The selection is empty afterwards.
void EntferneAuswahl(Szenenbearbeitung& bearbeitung);
