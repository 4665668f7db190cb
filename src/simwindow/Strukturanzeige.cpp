/*
 * Forwards scene and station changes to the installed structure bar through a single pointer that
 * it does not own.
 */
#include "simwindow/Strukturanzeige.h"

#include "model/Globals.h"

namespace {
Strukturanzeige* anzeige = nullptr;
const bool gemeldet = MeldeRuecksetzer([] { anzeige = nullptr; });
}  // namespace

namespace Struktur {

void Melde(Strukturanzeige* a) { anzeige = a; }
void Abmelde(Strukturanzeige* a) {
  // A bar that leaves after another one was installed must not remove its successor.
  if (anzeige == a) anzeige = nullptr;
}
Strukturanzeige* Anzeige() { return anzeige; }

void ErzeugeEintraege() {
  if (anzeige != nullptr) anzeige->ErzeugeEintraege();
}
void AktualisiereStationen() {
  if (anzeige != nullptr) anzeige->AktualisiereStationen();
}
void SelektiereAktuellesElement() {
  if (anzeige != nullptr) anzeige->SelektiereAktuellesElement();
}
void WaehleElement(Elementverweis element) {
  if (anzeige != nullptr) anzeige->WaehleElement(element);
}

}  // namespace Struktur
