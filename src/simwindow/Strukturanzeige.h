#pragma once
// The structure bar as the rest of the program reaches it: every routine
// that changes a scene rebuilds the tree afterwards, and the station code
// refills the bar's station list. The bar installs itself while it exists;
// without one these calls do nothing.

#include "model/Kapazitaeten.h"

class Strukturanzeige {
 public:
  virtual ~Strukturanzeige() = default;
  // CreateItems: the tree of the bar's station anew.
  virtual void ErzeugeEintraege() = 0;
  // The stations with an open scene window into the combo box.
  virtual void AktualisiereStationen() = 0;
  // The item of the view's current element selected (the view's double click).
  virtual void SelektiereAktuellesElement() = 0;
  // The element's item selected; -1 clears the tree's selection.
  virtual void WaehleElement(Elementverweis element) = 0;
};

namespace Struktur {
void Melde(Strukturanzeige* anzeige);
void Abmelde(Strukturanzeige* anzeige);
Strukturanzeige* Anzeige();
void ErzeugeEintraege();
void AktualisiereStationen();
void SelektiereAktuellesElement();
void WaehleElement(Elementverweis element);
}  // namespace Struktur
