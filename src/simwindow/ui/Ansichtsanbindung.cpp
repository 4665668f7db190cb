/*
 * Passes the calls of the tool bar transfer and the structure tree on to the scene view, its
 * selection, its frame and the relations of its scene object. It keeps no copies, so a value read
 * here is the view's current one. Indices out of range give a neutral value, and calls that need
 * the frame do nothing while there is none. Setting a base is the one operation with several
 * dependent steps.
 */
#include "simwindow/ui/Ansichtsanbindung.h"

#include "model/Globals.h"
#include "simwindow/Lageuebertragung.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"

int Ansichtsanbindung::Station() const { return v_.Station(); }
int Ansichtsanbindung::MarkierteKoerperzahl() const { return v_.Auswahl.Koerper.Anzahl; }
Elementverweis Ansichtsanbindung::MarkierterKoerper(int i) const {
  // An index outside the marked bodies gives KeinVerweis, so a caller need not check the count
  // first.
  return i >= 0 && i < v_.Auswahl.Koerper.Anzahl ? v_.Auswahl.Koerper[i] : KeinVerweis;
}
Elementverweis Ansichtsanbindung::GewaehlterKoerper() const { return v_.Auswahl.GewaehlterKoerper; }
void Ansichtsanbindung::SetzeGewaehlterKoerper(Elementverweis koerper) { v_.Auswahl.GewaehlterKoerper = koerper; }
Elementverweis Ansichtsanbindung::AktuellesElement() const { return v_.Auswahl.AktuellesElement; }

// Works through the view's own selection: SelektiereElement runs on it, and the member count and
// current element are then read back from there. If it fails, the count is 0 and the result
// KeinVerweis.
Elementverweis Ansichtsanbindung::LoeseAuf(Elementverweis koerper, int& koerperzahl) {
  koerperzahl = 0;
  if (!v_.Auswahl.SelektiereElement(koerper)) return KeinVerweis;
  koerperzahl = v_.Auswahl.Mitgliedskoerper.Anzahl;
  return v_.Auswahl.AktuellesElement;
}

void Ansichtsanbindung::AktualisiereAuswahl() { v_.AktualisiereAuswahl(); }
bool Ansichtsanbindung::TeileMarkieren() const { return v_.Auswahl.TeileMarkieren; }
int Ansichtsanbindung::Markiertiefe() const { return v_.Auswahl.Markiertiefe; }
// The frame keeps button 32850 pressed exactly while the mode is on.
void Ansichtsanbindung::BeendeTeileMarkieren() { v_.Auswahl.TeileMarkieren = false; }
bool Ansichtsanbindung::Tooltips() const { return v_.Tooltips; }
bool Ansichtsanbindung::EigenschaftsdialogOffen() const {
  // The dialog object may exist without a window, so both are checked.
  return v_.Eigenschaftsdialog() != nullptr && v_.Eigenschaftsdialog()->HatFenster();
}
Elementverweis Ansichtsanbindung::AktiveBasis() const { return v_.AktiveBasis; }
bool Ansichtsanbindung::Messen() const { return v_.Messen; }
float Ansichtsanbindung::Nachbarabstand(int richtung) const {
  // Directions run from 0 to 5; for others the distance is Unendlich, the same as no neighbour
  // within reach.
  return richtung >= 0 && richtung < 6 ? v_.System().Abstaende[richtung] : Unendlich;
}
bool Ansichtsanbindung::FelderGeladen() const { return v_.FelderGeladen; }
void Ansichtsanbindung::SetzeFelderGeladen(bool geladen) { v_.FelderGeladen = geladen; }
void Ansichtsanbindung::FuehreBefehlAus(int befehl) { v_.ExecuteCommand(befehl); }
void Ansichtsanbindung::EntferneAuswahl() { v_.EntferneAuswahl(); }

void Ansichtsanbindung::SetzeBasisMitLage(Elementverweis element, Elementverweis basis) {
  // The order matters: the base is changed first, then the local offset is folded into the pose,
  // and only then are world transforms computed from the result.
  Elementbeziehungen& b = v_.System().Beziehungen;
  b.SetzeBasisUndLage(element, basis);
  // What the re-mounting leaves in the local offset goes into the pose.
  FalteLokaleLage(v_.Station(), element);
  // Components are addressed by an index derived from the reference, while a body's reference is
  // passed on as its index.
  if (IstKomponente(element))
    b.TransformiereKomponenteInWelt(KomponentenIndex(element));
  else
    b.TransformiereKoerperInWelt(element);
  // Associated elements come last, once the element's own world transform is renewed.
  b.TransformiereAssoziierteInWelt(element);
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
}

void Ansichtsanbindung::TransformiereAuswahl() {
  if (CSimulationFrm* r = v_.Rahmen()) r->TransformiereAuswahl();
}
void Ansichtsanbindung::TransformiereKoerper(int koerper) {
  v_.System().Beziehungen.TransformiereKoerperInWelt(koerper);
}
void Ansichtsanbindung::TransformiereAssoziierte(Elementverweis element) {
  v_.System().Beziehungen.TransformiereAssoziierteInWelt(element);
}
// The component is not used; the frame renews its work spaces without regard to which one was
// passed.
void Ansichtsanbindung::AktualisiereArbeitsraeume(Elementverweis) {
  if (CSimulationFrm* r = v_.Rahmen()) r->AktualisiereArbeitsraeume();
}
// The element is ignored here; the extents shown are those of the view's current selection.
void Ansichtsanbindung::AktualisiereAusdehnung(Elementverweis) { v_.Auswahl.ZeigeAusdehnung(); }
