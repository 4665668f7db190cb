/*
 * Turns picks, keys and the rubber band on a station's scene into a selection, and keeps the marks
 * in the element records and the label fields of the scene object in step with it. Input handlers
 * store a picked body in GewaehlterKoerper and call AktualisiereAuswahl, which resolves it through
 * SelektiereElement into the current element and its members and then removes, adds or replaces
 * those in the selection lists. StrgGehalten chooses between adding and replacing, TeileMarkieren
 * and Markiertiefe choose how far up the owners a pick reaches. Elements are held as indexes and
 * references into Stationstabelle, not as pointers, and are looked up anew in each step.
 */
#include "simwindow/Auswahl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/WorldTransform.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/Stationssimulation.h"

// ---- lists -----------------------------------------------------------------------

int Auswahlliste::Finde(std::int32_t v) const {
  // Only the first Anzahl entries count; what lies behind them is left over from earlier contents,
  // since Leeren resets nothing but the count.
  for (int i = 0; i < Anzahl; ++i)
    if (Eintraege[i] == v) return i;
  return -1;
}

bool Auswahlliste::Anhaengen(std::int32_t v) {
  // Duplicates are not checked here. HaengeMitgliederAn asks Finde first, and ErfasseKomponente
  // relies on its visited marks.
  if (Anzahl >= MaxAuswahl) return false;
  Eintraege[Anzahl++] = v;
  return true;
}

bool Auswahlliste::Entferne(std::int32_t v) {
  const int i = Finde(v);
  if (i < 0) return false;
  // The entries behind the gap move down one place, so the order stays: {4, 7, 9} without 7
  // becomes {4, 9}. Copying forward is right because the target lies before the source.
  std::copy(Eintraege.begin() + i + 1, Eintraege.begin() + Anzahl, Eintraege.begin() + i);
  --Anzahl;
  return true;
}

// The two buttons take turns. From empty slots, the elements 3, 3, 8 give P=3, then no change,
// then R=8, and the next element goes to P again.
void WaehleMessslot(Messslots& s, Elementverweis element, bool messen) {
  if (element == KeinVerweis || !messen) {
    s.P = s.R = KeinVerweis;
    s.KnopfP = true;
    s.KnopfR = false;
    return;
  }
  if (s.KnopfP) {
    // One element cannot fill both slots. The click is ignored and the button stays, so the same
    // slot still waits for another element.
    if (s.R == element) return;
    s.P = element;
    s.KnopfP = false;
    s.KnopfR = true;
  } else if (s.KnopfR) {
    if (s.P == element) return;
    s.R = element;
    s.KnopfR = false;
    s.KnopfP = true;
  }
}

// ---- helpers -----------------------------------------------------------------------

namespace {

template <class E>
Eigenschaft* ErsteEigenschaft(E* e) {
  // A null element and one without properties both give null, so a caller tests just the result.
  return e != nullptr && Eigenschaftszahl(*e) > 0 ? &e->Eigenschaften[0] : nullptr;
}

Eigenschaft* ErsteEigenschaftVon(int station, Elementverweis v) {
  if (Koerperdaten* k = KoerperVon(station, v)) return ErsteEigenschaft(k);
  return ErsteEigenschaft(KomponenteVon(station, v));
}

}  // namespace

int ErsterKoerperVon(int station, Elementverweis element) {
  // Each component is entered once, so a loop of first members ends.
  if (!StationGueltig(station)) return -1;
  std::vector<std::uint8_t> besucht(static_cast<std::size_t>(Stationstabelle[station].Komponentenliste.Groesse()));
  while (const Komponentendaten* c = KomponenteVon(station, element)) {
    if (besucht[KomponentenIndex(element)]) return -1;
    besucht[KomponentenIndex(element)] = 1;
    // The count and the array must both hold an entry before the first member is read.
    if (c->Mitgliederanzahl <= 0 || c->Mitglieder.Groesse() <= 0) return -1;
    element = c->Mitglieder[0];
  }
  // The loop ends as soon as the element is no component in use. That may also be a reference to
  // nothing, hence the last check.
  return KoerperVon(station, element) != nullptr ? element : -1;
}

// The walks mark what they met, so a loop in the records ends them and a
// body listed twice is taken once.
// Sized by the station's arrays, so every index a reference names fits.
struct Auswahl::Besucht {
  explicit Besucht(int station)
      : Komponenten(StationGueltig(station) ? Stationstabelle[station].Komponentenliste.Groesse() : 0),
        Koerper(StationGueltig(station) ? Stationstabelle[station].Koerperliste.Groesse() : 0) {}
  std::vector<std::uint8_t> Komponenten;
  std::vector<std::uint8_t> Koerper;
};

// station_ keeps an invalid number, so Station() returns what was given, while beziehungen_ falls
// back to station 0 because it is set up with a valid one only.
Auswahl::Auswahl(int station) : station_(station), beziehungen_(StationGueltig(station) ? station : 0) {}

void Auswahl::SetzeStation(int station) {
  station_ = station;
  beziehungen_.SetzeStation(StationGueltig(station) ? station : 0);
}

Stationsdaten* Auswahl::Stationssatz() const { return StationGueltig(station_) ? &Stationstabelle[station_] : nullptr; }

Elementverweis Auswahl::MutterVon(Elementverweis element) const {
  Elementverweis m = KeinVerweis;
  if (const Koerperdaten* k = KoerperVon(station_, element))
    m = k->Mutter;
  else if (const Komponentendaten* c = KomponenteVon(station_, element))
    m = c->Mutter;
  // An owner that names no component in use counts as none.
  return KomponenteVon(station_, m) != nullptr ? m : KeinVerweis;
}

// Counts owners upwards: a body in component A, which lies in B, gives 2. If A and B own each
// other, the second visit to A ends the count, also at 2. TabGedrueckt uses the result as the
// upper limit of the marking depth.
int Auswahl::Ebenen(int koerper) const {
  if (KoerperVon(station_, koerper) == nullptr) return 0;
  Besucht b(station_);
  int n = 0;
  for (Elementverweis m = MutterVon(koerper); m != KeinVerweis; m = MutterVon(m)) {
    auto& gesehen = b.Komponenten[KomponentenIndex(m)];
    if (gesehen) break;
    gesehen = 1;
    ++n;
  }
  return n;
}

void Auswahl::SetzeMarke(std::int32_t element, int wert) {
  // An entry that no longer names a record is passed over, so stale list entries do no harm here.
  if (Koerperdaten* k = KoerperVon(station_, element)) k->Markiert = wert;
  if (Komponentendaten* c = KomponenteVon(station_, element)) c->Markiert = wert;
}

void Auswahl::LeereAnzeige() {
  if (szene_ == nullptr) return;
  std::fill(std::begin(szene_->Achslaengen), std::end(szene_->Achslaengen), 0.0f);
  szene_->Auswahltext.clear();
  szene_->Auswahlelement = KeinVerweis;
}

void Auswahl::MeldeZuGross() const { ZeigeMeldung(AuswahlZuGrossText, Meldungsart::Warnung); }

// ---- resolving ----------------------------------------------------------------------

bool Auswahl::ErfasseKomponente(Elementverweis komponente, Besucht& besucht) {
  // Walks the members depth first and appends a component after its own members. For A with body 1
  // and component B, which holds bodies 2 and 3, the bodies come out as 1, 2, 3 and the components
  // as B, with A appended by the caller. False means that a list was full.
  besucht.Komponenten[KomponentenIndex(komponente)] = 1;
  const Komponentendaten* c = KomponenteVon(station_, komponente);
  if (c == nullptr) return true;
  // The count stored in the record is held within the array, so a wrong count cannot lead the loop
  // past its end.
  const int n = std::clamp(c->Mitgliederanzahl, 0, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) {
    const Elementverweis m = c->Mitglieder[i];
    if (m == komponente) break;
    if (IstKomponente(m)) {
      if (KomponenteVon(station_, m) == nullptr || besucht.Komponenten[KomponentenIndex(m)]) continue;
      // The inner component is appended after the recursion returns, which keeps the outermost one
      // last.
      if (!ErfasseKomponente(m, besucht) || !Mitgliedskomponenten.Anhaengen(m)) return false;
    } else if (KoerperVon(station_, m) != nullptr && !besucht.Koerper[m]) {
      besucht.Koerper[m] = 1;
      if (!Mitgliedskoerper.Anhaengen(m)) return false;
    }
  }
  return true;
}

// Without part marking the result is the topmost component above the element. With it,
// Markiertiefe 0 gives the body itself, 1 its owner, 2 the owner of that one. The old result is
// emptied first, so a failed call leaves no earlier members behind.
bool Auswahl::SelektiereElement(Elementverweis element) {
  Mitgliedskoerper.Leeren();
  Mitgliedskomponenten.Leeren();
  AktuellesElement = KeinVerweis;
  zuGross_ = false;
  if (KoerperVon(station_, element) == nullptr && KomponenteVon(station_, element) == nullptr) return false;
  const Elementverweis komponente = IstKoerper(element) ? MutterVon(element) : element;
  // A body without an owner stands for itself, as does a picked body in part marking at depth 0.
  // The emptied member list has room for this single entry.
  if (komponente == KeinVerweis || (TeileMarkieren && Markiertiefe <= 0 && IstKoerper(element))) {
    AktuellesElement = element;
    Mitgliedskoerper.Anhaengen(element);
    return true;
  }
  Besucht b(station_);
  Elementverweis oben = komponente;
  b.Komponenten[KomponentenIndex(oben)] = 1;
  if (TeileMarkieren) {
    // Depth d takes the component d levels above the part; a top met on the
    // way clips the depth to the levels there are.
    for (int i = 0; i < Markiertiefe - 1; ++i) {
      const Elementverweis m = MutterVon(oben);
      if (m == KeinVerweis || b.Komponenten[KomponentenIndex(m)]) {
        // Depth 3 with two levels above the body: the first pass reaches level 2, the second finds
        // no owner and sets the depth to 1 + 1 = 2. The next step with Tab then starts from a
        // depth that exists.
        Markiertiefe = i + 1;
        break;
      }
      b.Komponenten[KomponentenIndex(m)] = 1;
      oben = m;
    }
  } else {
    for (Elementverweis m = MutterVon(oben); m != KeinVerweis && !b.Komponenten[KomponentenIndex(m)];
         m = MutterVon(m)) {
      b.Komponenten[KomponentenIndex(m)] = 1;
      oben = m;
    }
  }
  // The upward walk marked the components it passed. Left set, these marks would make
  // ErfasseKomponente skip them and their bodies on the way down.
  std::fill(b.Komponenten.begin(), b.Komponenten.end(), 0);
  if (!ErfasseKomponente(oben, b) || !Mitgliedskomponenten.Anhaengen(oben)) {
    // A half-filled result is thrown away as a whole. zuGross_ lets AktualisiereAuswahl tell this
    // case from an element that does not exist.
    Mitgliedskoerper.Leeren();
    Mitgliedskomponenten.Leeren();
    zuGross_ = true;
    return false;
  }
  AktuellesElement = oben;
  return true;
}

// ---- updating ------------------------------------------------------------------------

void Auswahl::LoescheAuswahl() {
  // Every mark of the station goes, also one the lists lost track of.
  for (std::int32_t k : Koerper) SetzeMarke(k, 0);
  // The lists must still be full here; they are emptied further down.
  for (std::int32_t k : Komponenten) SetzeMarke(k, 0);
  if (Stationsdaten* st = Stationssatz()) {
    for (int i = 0; i < Koerperzahl(*st); ++i) st->Koerperliste[i].Markiert = 0;
    for (int i = 0; i < Komponentenzahl(*st); ++i) st->Komponentenliste[i].Markiert = 0;
  }
  Koerper.Leeren();
  Komponenten.Leeren();
  LeereAnzeige();
  if (szene_ != nullptr) szene_->Statusaktuell = 0;
  AktuellesElement = KeinVerweis;
  // The picked body goes too, so a caller that wants to select it again has to save it first, as
  // TabGedrueckt does. Markiertiefe is left as it is.
  GewaehlterKoerper = -1;
}

// Counts the new entries first and changes marks and lists only when all of them fit. With 1000
// bodies selected, an element of 30 bodies fits if 10 of them are already in (1020), but not if
// all are new (1030).
bool Auswahl::HaengeMitgliederAn(bool melden) {
  int neueKoerper = 0, neueKomponenten = 0;
  for (std::int32_t k : Mitgliedskoerper) neueKoerper += Koerper.Finde(k) < 0;
  for (std::int32_t k : Mitgliedskomponenten) neueKomponenten += Komponenten.Finde(k) < 0;
  if (Koerper.Anzahl + neueKoerper > MaxAuswahl || Komponenten.Anzahl + neueKomponenten > MaxAuswahl) {
    if (melden) MeldeZuGross();
    return false;
  }
  for (std::int32_t k : Mitgliedskoerper) {
    // Members already in the list are marked as well, which brings back a mark that was lost.
    SetzeMarke(k, 1);
    if (Koerper.Finde(k) < 0) Koerper.Anhaengen(k);
  }
  for (std::int32_t k : Mitgliedskomponenten) {
    SetzeMarke(k, 1);
    if (Komponenten.Finde(k) < 0) Komponenten.Anhaengen(k);
  }
  return true;
}

// The cases are tried in a fixed order: nothing picked, not resolvable, hidden, already selected,
// added with Ctrl, and last replaced. GewaehlterKoerper must be set before the call.
Auswahlfolge Auswahl::AktualisiereAuswahl() {
  if (szene_ != nullptr) szene_->Statusaktuell = 0;
  // A click on empty space arrives here as -1 and also puts the marking depth back to 0.
  if (GewaehlterKoerper == -1) {
    LoescheAuswahl();
    Markiertiefe = 0;
    return Auswahlfolge::Geleert;
  }
  if (!SelektiereElement(GewaehlterKoerper)) {
    // A refusal for size keeps the picked body and reports it; an element that does not exist
    // drops the pick without a message.
    if (zuGross_) {
      MeldeZuGross();
      return Auswahlfolge::Abgelehnt;
    }
    GewaehlterKoerper = -1;
    return Auswahlfolge::Verborgen;
  }
  // What is not drawn cannot be chosen: the body itself hidden, or any
  // component it belongs to (a producer's template).
  bool verborgen = false;
  {
    Besucht b(station_);
    // The walk starts at the picked body and goes through all its owners, also those above the
    // current element in part marking.
    Elementverweis e = GewaehlterKoerper;
    while (e != KeinVerweis && !verborgen) {
      if (const Koerperdaten* k = KoerperVon(station_, e)) verborgen = k->Verborgen != 0;
      if (const Komponentendaten* c = KomponenteVon(station_, e)) {
        if (b.Komponenten[KomponentenIndex(e)]) break;
        b.Komponenten[KomponentenIndex(e)] = 1;
        verborgen = c->Verborgen != 0;
      }
      e = MutterVon(e);
    }
  }
  if (verborgen) {
    // SelektiereElement has already filled the current element and its members, so they are taken
    // back. The selection itself has not been touched yet.
    AktuellesElement = KeinVerweis;
    Mitgliedskoerper.Leeren();
    Mitgliedskomponenten.Leeren();
    GewaehlterKoerper = -1;
    return Auswahlfolge::Verborgen;
  }
  // Comes before the test for an existing selection, so the reset happens also when the pick takes
  // the element out again.
  if (Eigenschaft* p = ErsteEigenschaftVon(station_, AktuellesElement);
      p != nullptr && (p->Kategorie == KategorieTranslation || p->Kategorie == KategorieRotation)) {
    p->Laufzustand = 0;
    p->Taktzahl = 1;
  }
  // A second pick of a selected body takes out the whole current element, with or without Ctrl.
  // Members that are not in the list are simply not found by Entferne.
  if (Koerper.Finde(GewaehlterKoerper) >= 0) {
    for (std::int32_t k : Mitgliedskoerper) {
      SetzeMarke(k, 0);
      Koerper.Entferne(k);
    }
    for (std::int32_t k : Mitgliedskomponenten) {
      SetzeMarke(k, 0);
      Komponenten.Entferne(k);
    }
    LeereAnzeige();
    AktuellesElement = KeinVerweis;
    return Auswahlfolge::Abgewaehlt;
  }
  // Adding leaves the extents and their label as they were; they are written only when the
  // selection is replaced.
  if (StrgGehalten) return HaengeMitgliederAn(true) ? Auswahlfolge::Hinzugefuegt : Auswahlfolge::Abgelehnt;

  // LoescheAuswahl would be wrong here: it also resets AktuellesElement and GewaehlterKoerper, and
  // ZeigeAusdehnung still needs the current element.
  for (std::int32_t k : Koerper) SetzeMarke(k, 0);
  for (std::int32_t k : Komponenten) SetzeMarke(k, 0);
  Koerper.Leeren();
  Komponenten.Leeren();
  HaengeMitgliederAn(false);  // the members always fit an empty selection
  // Must follow the refilling of the lists, because the extents are measured over the bodies in
  // Koerper.
  ZeigeAusdehnung();
  return Auswahlfolge::Ersetzt;
}

void Auswahl::ZeigeAusdehnung() {
  const D3DXVECTOR3 ausdehnung = ErmittleAusdehnung();
  if (szene_ != nullptr) {
    szene_->Auswahlelement = AktuellesElement;
    szene_->Achslaengen[0] = ausdehnung.x;
    szene_->Achslaengen[1] = ausdehnung.y;
    szene_->Achslaengen[2] = ausdehnung.z;
    Einheitsvektoren w;
    beziehungen_.ErmittleEinheitsvektor(AktuellesElement, MitBewegung, w);
    szene_->Auswahltext = text::FormatC("Ausdehnung (%.2f,%.2f,%.2f)", ausdehnung.x, ausdehnung.y, ausdehnung.z);
    // The label stands 120 above the top of an element that rises from its origin: with the origin
    // at y=50 and a height of 200 it is placed at y=370.
    szene_->Auswahlposition = D3DXVECTOR3(w.Ursprung.x, w.Ursprung.y + ausdehnung.y + 120.0f, w.Ursprung.z);
  }
}

// Measures the bodies in the selection list, not the member list, so it gives the size of the
// current element when the selection holds just that. The component's record is changed during the
// computation, so no path may leave between clearing the pose and putting it back.
D3DXVECTOR3 Auswahl::ErmittleAusdehnung() {
  if (AktuellesElement == KeinVerweis) return D3DXVECTOR3(0, 0, 0);
  // A component is measured in its own frame: its pose is taken out for the
  // computation.
  Komponentendaten* c = KomponenteVon(station_, AktuellesElement);
  // Holds the position in 0 to 2, the rotation in 3 to 5 and the pivot in 6 to 8.
  float lage[9] = {};
  if (c != nullptr) {
    std::memcpy(lage, c->Position, sizeof c->Position);
    std::memcpy(lage + 3, c->Drehung, sizeof c->Drehung);
    std::memcpy(lage + 6, c->Drehpunkt, sizeof c->Drehpunkt);
    std::fill(std::begin(c->Position), std::end(c->Position), 0.0f);
    std::fill(std::begin(c->Drehung), std::end(c->Drehung), 0.0f);
    std::fill(std::begin(c->Drehpunkt), std::end(c->Drehpunkt), 0.0f);
  }
  float minimum[3] = {Unendlich, Unendlich, Unendlich};
  float maximum[3] = {-Unendlich, -Unendlich, -Unendlich};
  for (std::int32_t i : Koerper) {
    Koerperdaten* k = KoerperVon(station_, i);
    if (k == nullptr) continue;
    // All eight corners: a body turned against the frame is measured by the
    // box around it, not by two of its corners.
    float halb[3];
    // Half the edge length, after cutting the edge to a whole number. An edge of 99.5 gives 100.4,
    // cut to 100, half of it 50; one of 100.05 gives 100.95 and also 50. The corners are then set
    // around zero, not around the centre of the model box.
    for (int a = 0; a < 3; ++a) halb[a] = std::trunc(std::fabs(k->Modellbox[3 + a] - k->Modellbox[a] + 0.9f)) * 0.5f;
    D3DXVECTOR3 ecken[8];
    for (int e = 0; e < 8; ++e)
      ecken[e] = D3DXVECTOR3(e & 1 ? halb[0] : -halb[0], e & 2 ? halb[1] : -halb[1], e & 4 ? halb[2] : -halb[2]);
    // A body with a base or an owner is carried through its transforms. A free body, and any body
    // in part marking, is measured along its own axes.
    if ((k->Basis != KeinVerweis || k->Mutter != KeinVerweis) && !TeileMarkieren)
      beziehungen_.TransformierePunkteInWelt(*k, ecken, 8, MitBewegung);
    for (const D3DXVECTOR3& e : ecken)
      for (int a = 0; a < 3; ++a) {
        minimum[a] = std::min(minimum[a], (&e.x)[a]);
        maximum[a] = std::max(maximum[a], (&e.x)[a]);
      }
  }
  if (c != nullptr) {
    // Without this the component would stay at the origin with its rotation lost.
    std::memcpy(c->Position, lage, sizeof c->Position);
    std::memcpy(c->Drehung, lage + 3, sizeof c->Drehung);
    std::memcpy(c->Drehpunkt, lage + 6, sizeof c->Drehpunkt);
  }
  // Nothing measured: no size rather than -40000.
  if (minimum[0] > maximum[0]) return D3DXVECTOR3(0, 0, 0);
  return D3DXVECTOR3(maximum[0] - minimum[0], maximum[1] - minimum[1], maximum[2] - minimum[2]);
}

// ---- input ----------------------------------------------------------------------------

int Auswahl::Pick(int x, int y, unsigned breite, unsigned hoehe, int& flaeche) const {
  if (szene_ == nullptr) return -1;
  // The scene object must know the station before it searches for the body under the mouse.
  szene_->Stationsindex = station_;
  float abstand = Unendlich;
  DWORD subset = 0;
  const int k = szene_->PickKoerper(x, y, breite, hoehe, abstand, subset);
  // On a miss the caller's value stays. Callers preset it with Texturflaeche, so the last face
  // survives a click beside all bodies.
  if (k >= 0) flaeche = static_cast<int>(subset);
  return k;
}

bool Auswahl::MausGedrueckt(int x, int y, unsigned breite, unsigned hoehe, bool strg) {
  int flaeche = Texturflaeche;
  const int k = Pick(x, y, breite, hoehe, flaeche);
  if (szene_ != nullptr) {
    szene_->Klickelement = k;
    szene_->Klickkomponente = -1;
    // SelektiereElement is used here just to find out whether the body belongs to a larger
    // element. The selection stays, but the current element and its members are overwritten. What
    // is stored is the body's direct owner, not the topmost component.
    if (k >= 0 && SelektiereElement(k) && AktuellesElement != k) {
      const Koerperdaten* satz = KoerperVon(station_, k);
      szene_->Klickkomponente = satz != nullptr ? satz->Mutter : -1;
    }
  }
  if (strg) {
    if (szene_ != nullptr) {
      // Ctrl with the button down sets the first corner of the band, and the false result keeps
      // the camera still.
      szene_->Auswahlrahmen[0] = x;
      szene_->Auswahlrahmen[1] = y;
    }
    return false;
  }
  // Four times -1 stands for no band.
  if (szene_ != nullptr) std::fill(std::begin(szene_->Auswahlrahmen), std::end(szene_->Auswahlrahmen), -1);
  return true;
}

bool Auswahl::MausBewegt(int x, int y, bool linksUndStrg) {
  if (linksUndStrg) {
    if (szene_ != nullptr) {
      szene_->Auswahlrahmen[2] = x;
      szene_->Auswahlrahmen[3] = y;
    }
    return false;
  }
  if (szene_ != nullptr) std::fill(std::begin(szene_->Auswahlrahmen), std::end(szene_->Auswahlrahmen), -1);
  return true;
}

bool Auswahl::MausLosgelassen(bool strg, unsigned breite, unsigned hoehe) {
  if (szene_ == nullptr) return false;
  szene_->Klickelement = -1;
  szene_->Klickkomponente = -1;
  if (!strg) return false;
  const std::int32_t* r = szene_->Auswahlrahmen;
  // A corner counts as missing only when both values are -1, so a band dragged to x=-1 at the
  // window's edge is still complete.
  const bool ersteGesetzt = !(r[0] == -1 && r[1] == -1);
  const bool zweiteGesetzt = !(r[2] == -1 && r[3] == -1);
  // Both sides must pass 10 pixels: from (100,100) to (110,150) selects nothing, to (111,150) it
  // does. This keeps a Ctrl click with a shaky hand from acting as a band.
  const bool waehlt = ersteGesetzt && zweiteGesetzt && std::abs(r[2] - r[0]) > 10 && std::abs(r[3] - r[1]) > 10;
  if (waehlt) WaehleImRechteck(breite, hoehe);
  std::fill(std::begin(szene_->Auswahlrahmen), std::end(szene_->Auswahlrahmen), -1);
  return waehlt;
}

void Auswahl::WaehleImRechteck(unsigned breite, unsigned hoehe) {
  Stationsdaten* st = Stationssatz();
  if (szene_ == nullptr || st == nullptr) return;
  const std::int32_t* r = szene_->Auswahlrahmen;
  // The corners run around the rectangle, so rays i and i+1 span one side of the pyramid.
  const int ecken[4][2] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
  D3DXVECTOR3 auge, strahl[4];
  for (int i = 0; i < 4; ++i) szene_->GetPickRay(ecken[i][0], ecken[i][1], breite, hoehe, auge, strahl[i]);
  // Only the direction of the sum matters for the sign test below, so it is not divided by four.
  const D3DXVECTOR3 mitte = strahl[0] + strahl[1] + strahl[2] + strahl[3];
  // Four planes through the eye bound the band's pyramid; each normal is
  // turned to the inside, whichever way the band was drawn.
  D3DXVECTOR3 normale[4];
  for (int i = 0; i < 4; ++i) {
    D3DXVec3Cross(&normale[i], &strahl[i], &strahl[(i + 1) % 4]);
    if (D3DXVec3Dot(&normale[i], &mitte) < 0.0f) normale[i] = -normale[i];
  }
  const int n = Koerperzahl(*st);
  for (int k = 0; k < n; ++k) {
    // A marked body would be taken out again by AktualisiereAuswahl. The test also covers members
    // marked earlier in this loop: a component with three bodies in the band is added with the
    // first, and the other two are passed over.
    if (st->Koerperliste[k].Markiert) continue;
    Einheitsvektoren w;
    if (!beziehungen_.ErmittleEinheitsvektor(k, MitBewegung, w)) return;
    const D3DXVECTOR3 d = w.Ursprung - auge;
    bool innen = true;
    for (const D3DXVECTOR3& nv : normale) innen = innen && D3DXVec3Dot(&nv, &d) >= 0.0f;
    if (!innen) continue;
    // The bodies add up only while StrgGehalten is set; without it each call would replace the
    // result of the one before.
    GewaehlterKoerper = k;
    // One message for the whole band: it ends at the first refusal.
    if (AktualisiereAuswahl() == Auswahlfolge::Abgelehnt) return;
  }
}

Doppelklickfolge Auswahl::Doppelklick(int x, int y, unsigned breite, unsigned hoehe) {
  if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft]) return Doppelklickfolge::Nichts;
  int flaeche = Texturflaeche;
  const int k = Pick(x, y, breite, hoehe, flaeche);
  if (Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren]) {
    const Koerperdaten* getroffen = KoerperVon(station_, k);
    // Plates and slot profiles take no face texture; the earlier choice stays whole.
    if (getroffen != nullptr && (getroffen->Form >> 16) == 1) return Doppelklickfolge::Nichts;
    // The old mark goes before the new one is set, so choosing another face of the same body ends
    // with the new face marked.
    if (Koerperdaten* vorher = KoerperVon(station_, Texturkoerper)) vorher->Teilmarkierung = -1;
    Texturflaeche = flaeche;
    Texturkoerper = k;
    GewaehlterKoerper = -1;
    if (Koerperdaten* neu = KoerperVon(station_, k)) neu->Teilmarkierung = Texturflaeche;
    Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
    return Doppelklickfolge::Flaeche;
  }
  // A double click beside all bodies stores -1, and AktualisiereAuswahl then clears the selection.
  GewaehlterKoerper = k;
  Texturflaeche = flaeche;
  AktualisiereAuswahl();
  if (umgebung_ != nullptr) {
    umgebung_->VerschiebeInZielstation(AktuellesElement);
    umgebung_->WaehleImBaum(StrgGehalten || TeileMarkieren ? KeinVerweis : AktuellesElement);
    if (Messslots* slots = umgebung_->Messpalette()) {
      // In part marking the single body is measured, otherwise the whole element. After a pick
      // that deselected or was hidden there is no current element, and both slots are emptied.
      WaehleMessslot(*slots, TeileMarkieren ? GewaehlterKoerper : AktuellesElement,
                     AktuellesElement != KeinVerweis && umgebung_->MessenAn());
      umgebung_->ErneuereMesspalette();
    }
    umgebung_->AktualisiereRoboter(station_);
  }
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  return Doppelklickfolge::Auswahl;
}

bool Auswahl::TabGedrueckt(bool shift) {
  // A held key repeats its message; the lock lets one press count once until TabLosgelassen. It is
  // set even when the press has no effect.
  if (tabGesperrt_) return false;
  tabGesperrt_ = true;
  const Koerperdaten* k = KoerperVon(station_, GewaehlterKoerper);
  if (!TeileMarkieren || k == nullptr || MutterVon(GewaehlterKoerper) == KeinVerweis) return false;
  // The depth stays between 0 and the number of levels: with two levels, repeated Tab gives 1, 2,
  // 2, and Shift leads back to 0.
  if (shift)
    Markiertiefe = std::max(Markiertiefe - 1, 0);
  else
    Markiertiefe = std::min(Markiertiefe + 1, Ebenen(GewaehlterKoerper));
  // Clearing first makes the following update select the body at the new depth. With the old
  // selection in place, the same pick would count as a second one and deselect it.
  const int gewaehlt = GewaehlterKoerper;
  LoescheAuswahl();
  GewaehlterKoerper = gewaehlt;
  AktualisiereAuswahl();
  if (szene_ != nullptr) szene_->Statusaktuell = 0;
  return true;
}

bool Auswahl::FrageLoeschen() const {
  if (Koerper.Anzahl == 0 || TeileMarkieren) return false;
  return ZeigeMeldung(LoeschfrageText, MB::OkCancel | Meldungsart::Warnung) == ID::Ok;
}

void Auswahl::SchalteTeileMarkieren() {
  // Markiertiefe is not reset by the switch, so part marking resumes at the last depth unless an
  // empty pick has set it to 0.
  LoescheAuswahl();
  if (umgebung_ != nullptr) umgebung_->WaehleImBaum(KeinVerweis);
  TeileMarkieren = !TeileMarkieren;
}

// ---- tool tip ----------------------------------------------------------------------------

Tooltipwechsel Auswahl::MausUeber(int x, int y, unsigned breite, unsigned hoehe, std::string& text) {
  int flaeche = Texturflaeche;
  const int k = Pick(x, y, breite, hoehe, flaeche);
  // The face under the mouse is remembered during movement, not only on a double click.
  if (k >= 0) Texturflaeche = flaeche;
  if (k < 0) {
    // Forgetting the body makes the tip appear anew when the mouse comes back to it.
    LetzterTooltipkoerper = -1;
    return Tooltipwechsel::Entfernen;
  }
  if (k == LetzterTooltipkoerper) return Tooltipwechsel::Bleibt;
  text = ErzeugeTooltipText(k);
  LetzterTooltipkoerper = k;
  return Tooltipwechsel::Neu;
}

std::string Auswahl::ErzeugeTooltipText(int koerper) {
  const Koerperdaten* k = KoerperVon(station_, koerper);
  if (k == nullptr) return {};
  Elementverweis element = koerper;
  // Outside part marking the tip describes the element that a click would select, not the single
  // body.
  if (k->Mutter != KeinVerweis && !TeileMarkieren) {
    const Elementverweis oben = beziehungen_.ErmittleMutter(koerper);
    if (oben != KeinVerweis) element = oben;
  }
  std::string t = "Bezeichnung:  " + Elementname(station_, element);
  Einheitsvektoren w;
  beziehungen_.ErmittleEinheitsvektor(element, MitBewegung, w);
  t += "\r\nAktuelle Position:  " + text::FormatC("X=%.2f, Y=%.2f, Z=%.2f", w.Ursprung.x, w.Ursprung.y, w.Ursprung.z);
  t += "\r\nAktuelle Orient.:  " + text::FormatC("(%.2f;%.2f;%.2f)", w.X.x, w.X.y, w.X.z);
  t += "\r\nMasse:  " +
       text::FormatC("m=%.3f kg", Simulation(StationGueltig(station_) ? station_ : 0).ErmittleMasse(element));
  const Eigenschaft* p = ErsteEigenschaftVon(station_, element);
  if (p != nullptr && p->Kategorie == KategorieAktor && p->Art == 4096) {
    // One of the two lookups below finds the record, since the property p came from the same
    // element; daten is therefore set before it is read.
    const char* daten = nullptr;
    if (const Koerperdaten* b = KoerperVon(station_, element)) daten = b->Text;
    if (const Komponentendaten* c = KomponenteVon(station_, element)) daten = c->Text;
    std::string zeichen;
    t += "\r\nRFID:  ";
    bool ende = false;
    // All 16 bytes appear as hex digits, while the readable part stops at the first zero: 41 42 00
    // 43 shows every pair, followed by AB at the end.
    for (int i = 0; i < 16; ++i) {
      const auto b = static_cast<unsigned char>(daten[i]);
      t += text::FormatC("%02x ", b);
      // The characters as a text would show them: up to its end, control
      // bytes as dots.
      ende = ende || b == 0;
      if (!ende) zeichen += b < 0x20 ? std::string(".") : text::Cp1252ToUtf8(std::string_view(&daten[i], 1));
    }
    t += " " + zeichen;
  }
  return t;
}
