/*
 * Runs the property dialog's state without a window. Initialisiere resets the state, builds the
 * tree above the picked element and sets up the page. From then on z.Element names the edited
 * element, and the selection, delete, free and collision handlers all work through it on the
 * global station tables. Handlers that change properties finish with NachAenderung so that list,
 * index and page agree again. Marks set on bodies during selection are taken back when the
 * selection moves or the dialog closes.
 */
#include "catalog/Eigenschaftsdialog.h"

#include <algorithm>
#include <type_traits>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "model/Utilities.h"
#include "model/WireMaintenance.h"

namespace {

// Index of an element in a table of bodies followed by components.
int Platz(const Stationsdaten& st, Elementverweis v) {
  // With 5 bodies, body 3 keeps slot 3 and the component with index 2 gets slot 7, so one array
  // can cover both kinds.
  if (IstKomponente(v)) return Koerperzahl(st) + KomponentenIndex(v);
  return v;
}

// The element and, for a component, its members recursively. Each element
// is visited once, so a membership loop from a damaged file ends.
template <class F>
void FuerElementUndGlieder(int station, Elementverweis element, F&& f) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  std::vector<char> besucht(static_cast<std::size_t>(Koerperzahl(st) + Komponentenzahl(st)), 0);
  std::vector<Elementverweis> offen = {element};
  while (!offen.empty()) {
    const Elementverweis v = offen.back();
    offen.pop_back();
    Koerperdaten* k = KoerperVon(station, v);
    Komponentendaten* c = k == nullptr ? KomponenteVon(station, v) : nullptr;
    // A reference that resolves to neither kind is dropped here, before Platz could turn it into
    // an index outside besucht.
    if (k == nullptr && c == nullptr) continue;
    char& b = besucht[static_cast<std::size_t>(Platz(st, v))];
    if (b) continue;
    b = 1;
    if (k != nullptr) {
      f(*k);
      continue;
    }
    f(*c);
    // The stored member count is capped by the real array size, so a count that is too large
    // cannot read past the end.
    const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
    // Pushed last to first, so the stack hands out the members in their stored order.
    for (int i = n - 1; i >= 0; --i) offen.push_back(c->Mitglieder[i]);
  }
}

template <class Element>
int EntferneNichtAktorenVon(int station, Element& el) {
  int entfernt = 0;
  // Runs from the end, so removing entry j does not disturb the lower indexes still to be visited.
  for (int j = Eigenschaftszahl(el) - 1; j >= 0; --j) {
    Eigenschaft& e = el.Eigenschaften[j];
    if (e.Kategorie == KategorieAktor) continue;
    // The signal and the source/sink link are released while e still refers to this record; after
    // EntferneEigenschaft the reference must not be used.
    if (e.Kennung != KeineKennung) LoescheSignal(e.Kennung);
    if (e.Kategorie == KategorieQuelleSenke) LoeseQuelleSenke(e);
    EntferneEigenschaft(el, j);
    if (Stationstabelle[station].Eigenschaftsanzahl > 0) --Stationstabelle[station].Eigenschaftsanzahl;
    ++entfernt;
  }
  return entfernt;
}

}  // namespace

int EntferneNichtAktoren(int station, Elementverweis element) {
  int entfernt = 0;
  FuerElementUndGlieder(station, element, [&](auto& el) { entfernt += EntferneNichtAktorenVon(station, el); });
  return entfernt;
}

Eigenschaftsdialog::Eigenschaftsdialog(Eigenschaftsbesitzer* besitzer) : Besitzer(besitzer) {}

int Eigenschaftsdialog::Baumraum() const {
  if (!StationGueltig(z.Station)) return 0;
  const Stationsdaten& st = Stationstabelle[z.Station];
  return Koerperzahl(st) + Komponentenzahl(st);
}

int Eigenschaftsdialog::Bild(Elementverweis element) const {
  if (const Koerperdaten* k = KoerperVon(z.Station, element))
    return Eigenschaftszahl(*k) > 0 ? BildKoerperMitEigenschaften : BildKoerper;
  if (const Komponentendaten* c = KomponenteVon(z.Station, element))
    return Eigenschaftszahl(*c) > 0 ? BildKomponenteMitEigenschaften : BildKomponente;
  return 0;
}

void Eigenschaftsdialog::Initialisiere(int station) {
  // The fresh state comes first because FuelleTreeCtrl and the page read the station from z.
  // Clearing geschlossen_ lets the closing steps run again after a reopening.
  z = Eigenschaftszustand();
  z.Station = station;
  geschlossen_ = false;
  EigenschaftsdialogOffen = 1;
  if (Besitzer != nullptr) Besitzer->SetzeEigenschaftsbearbeitung(1);
  FuelleTreeCtrl();
  Stationstitel = "Station " + (StationGueltig(station) ? Stationstabelle[station].Stationname : std::string());
  z.Seite.Kategorieauswahl = KategorieTranslation;
  BaueSeiteAuf(z, -1);
}

// Only bodies carry the mark, so a component is shown by marking every body reached through its
// members; an = 0 takes the mark back the same way.
void Eigenschaftsdialog::Markiere(Elementverweis element, int an) {
  FuerElementUndGlieder(z.Station, element, [an](auto& el) {
    if constexpr (std::is_same_v<std::decay_t<decltype(el)>, Koerperdaten>) el.Nebenmarkiert = an;
  });
}

// Adds the element and then its members, depth first. Baum and Baumtabelle receive the element at
// the same index, so the two must grow together. A top component gets index 0 and depth 0; its
// first member gets index 1, parent 0 and depth 1. An element already visited is not added a
// second time, which also ends membership loops.
void Eigenschaftsdialog::FuegeEin(Elementverweis element, int eltern, int tiefe, std::vector<char>& besucht) {
  if (static_cast<int>(Baum.size()) >= Baumtabelle.Groesse()) return;
  const Stationsdaten& st = Stationstabelle[z.Station];
  const Koerperdaten* k = KoerperVon(z.Station, element);
  const Komponentendaten* c = k == nullptr ? KomponenteVon(z.Station, element) : nullptr;
  if (k == nullptr && c == nullptr) return;
  char& b = besucht[static_cast<std::size_t>(Platz(st, element))];
  if (b) return;
  b = 1;
  Baumeintrag e;
  e.Element = element;
  e.Eltern = eltern;
  e.Tiefe = tiefe;
  e.Text = Elementname(z.Station, element);
  e.Bild = Bild(element);
  Baumtabelle[static_cast<long>(Baum.size())] = element;
  Baum.push_back(e);
  if (c == nullptr) return;
  // Taken before the recursion, because Baum grows with each member and its last index would no
  // longer be this item.
  const int ich = static_cast<int>(Baum.size()) - 1;
  // The tree sorts each item's children by their text.
  std::vector<std::pair<std::string, Elementverweis>> glieder;
  const int n = std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse());
  for (int i = 0; i < n; ++i) glieder.emplace_back(Elementname(z.Station, c->Mitglieder[i]), c->Mitglieder[i]);
  // The stable sort keeps members with equal names in their stored order.
  std::stable_sort(glieder.begin(), glieder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [text, glied] : glieder) FuegeEin(glied, ich, tiefe + 1, besucht);
}

void Eigenschaftsdialog::FuelleTreeCtrl() {
  Baum.clear();
  Baumauswahl = -1;
  z.Element = KeinVerweis;
  if (!StationGueltig(z.Station)) return;
  // The item table has room for every element of the station; without it the tree stays empty.
  if (!Baumtabelle.Anlegen(Baumraum())) {
    MeldeSpeicherfehler(1, "FuelleTreeCtrl:2");
    return;
  }
  const Elementverweis gepickt = Besitzer != nullptr ? Besitzer->GepicktesElement() : KeinVerweis;
  if (gepickt != KeinVerweis) {
    Besitzer->SelektiereElement(gepickt);
    Elementbeziehungen beziehungen(z.Station);
    const Elementverweis oben = beziehungen.ErmittleMutter(gepickt);
    Baum.reserve(static_cast<std::size_t>(Baumraum()));
    // Sized like the item table, since Platz gives slots from 0 up to bodies plus components minus
    // one.
    std::vector<char> besucht(static_cast<std::size_t>(Baumraum()), 0);
    FuegeEin(oben, -1, 0, besucht);
  }
  if (!Baum.empty()) {
    // The top item starts out selected, so the page built afterwards already has an element to
    // show.
    Baumauswahl = 0;
    z.Element = Baum[0].Element;
    Markiere(z.Element, 1);
  }
}

void Eigenschaftsdialog::OnSelchangedTree(int eintrag) {
  if (Besitzer == nullptr || !Besitzer->SzeneOffen()) return;
  // The old mark goes before the new one is set because the two subtrees can overlap. Moving from
  // a component to one of its own bodies would otherwise clear the mark just set.
  if (z.Element != KeinVerweis) Markiere(z.Element, 0);
  Baumauswahl = eintrag >= 0 && eintrag < static_cast<int>(Baum.size()) ? eintrag : -1;
  z.Element = Baumauswahl >= 0 ? Baum[static_cast<std::size_t>(Baumauswahl)].Element : KeinVerweis;
  if (z.Element != KeinVerweis) {
    Markiere(z.Element, 1);
    Besitzer->SetzeZweitesElement(z.Element);
  }
  BaueSeiteAuf(z, -1);
}

void Eigenschaftsdialog::OnSelchangeKategorie(int auswahl) {
  // A choice outside the category range leaves the page as it is.
  if (auswahl < KategorieTranslation || auswahl > KategorieQuelleSenke) return;
  BaueSeiteAuf(z, auswahl);
}

void Eigenschaftsdialog::AktualisiereBilder() {
  // All items are recomputed, since removing properties from a component can also empty its
  // members.
  for (Baumeintrag& e : Baum) e.Bild = Bild(e.Element);
}

// The list and the values after a change: the row the list keeps selected
// names the chosen property.
void Eigenschaftsdialog::NachAenderung() {
  FuelleEigenschaftsliste(z);
  // The index follows from the selected row of the refilled list, so it is determined after the
  // refill and before the kinds and values are shown.
  z.Eigenschaftsindex = ErmittleEigenschaftsindex(z, z.Seite.Zeilenauswahl);
  FuelleArten(z);
  ZeigeEigenschaft(z);
  ::OnSelchangeArt(z);
}

Uebernahme Eigenschaftsdialog::OnPropsUebernehmen() {
  const Uebernahme r = ::OnPropsUebernehmen(z);
  // With any other result the tree images and the page stay untouched.
  if (r == Uebernahme::Gespeichert) {
    AktualisiereBilder();
    NachAenderung();
  }
  return r;
}

void Eigenschaftsdialog::OnEigenschaftLoeschen() {
  const int n = AnzahlEigenschaften(z);
  if (ElementVorhanden(z) && z.Eigenschaftsindex >= 0 && z.Eigenschaftsindex < n) {
    Eigenschaft& e = *EigenschaftBei(z, z.Eigenschaftsindex);
    if (e.Kennung != KeineKennung) LoescheSignal(e.Kennung);
    if (e.Kategorie == KategorieQuelleSenke) LoeseQuelleSenke(e);
    if (Koerperdaten* k = KoerperVon(z.Station, z.Element)) {
      EntferneEigenschaft(*k, z.Eigenschaftsindex);
      SetzeKoerperZurueck(*k);
    } else if (Komponentendaten* c = KomponenteVon(z.Station, z.Element)) {
      EntferneEigenschaft(*c, z.Eigenschaftsindex);
      SetzeKomponenteZurueck(*c, z.Station);
    }
    if (Stationstabelle[z.Station].Eigenschaftsanzahl > 0) --Stationstabelle[z.Station].Eigenschaftsanzahl;
    AktualisiereBilder();
  }
  // Runs even when nothing was deleted, so the page is refreshed in either case.
  NachAenderung();
}

void Eigenschaftsdialog::OnFrei() {
  std::uint32_t* flags = ElementFlags(z);
  if (flags == nullptr) return;
  auto Freistation = [this]() -> std::int32_t* {
    if (Koerperdaten* k = KoerperVon(z.Station, z.Element)) return &k->Freistation;
    if (Komponentendaten* c = KomponenteVon(z.Station, z.Element)) return &c->Freistation;
    return nullptr;
  };
  // Three cases: a free element is bound again, one without properties becomes free at once, and
  // one with properties asks first because everything but its actuators has to go.
  if (*flags & FlagFrei) {
    *flags &= ~FlagFrei;
    auto Binde = [](auto& el) {
      for (int i = 0; i < 3; ++i) {
        // Startlage holds the position in entries 0 to 2 and the rotation in 3 to 5, so axis 1
        // takes its rotation from entry 4.
        el.Position[i] = el.Startlage[i];
        el.Drehung[i] = el.Startlage[3 + i];
        el.Versatz[i] = 0.0f;
        el.Eigendrehung[i] = 0.0f;
      }
      el.Basis = KeinVerweis;
      el.Freistation = -1;
    };
    if (Koerperdaten* k = KoerperVon(z.Station, z.Element))
      Binde(*k);
    else if (Komponentendaten* c = KomponenteVon(z.Station, z.Element))
      Binde(*c);
    if (Besitzer != nullptr) Besitzer->CreateItems();
  } else if (AnzahlEigenschaften(z) == 0) {
    *flags |= FlagFrei;
    *Freistation() = z.Station;
  } else {
    const Elementverweis element = z.Element;
    // The scene runs inside the box; the records are touched only after it,
    // and only while the element is still there.
    const bool ja = ZeigeMeldung(MeldungFreiMitEigenschaften, Meldungsart::Frage | Meldungsart::JaNein,
                                 TitelKorvanta2) == Antwort::Ja;
    if (z.Element != element || !ElementVorhanden(z)) return;
    // Fetched again, because the records may have moved while the message box was open.
    flags = ElementFlags(z);
    if (ja) {
      EntferneNichtAktoren(z.Station, z.Element);
      *flags |= FlagFrei;
      *Freistation() = z.Station;
      AktualisiereBilder();
    } else {
      *Freistation() = -1;
    }
  }
  // The element's list may have lost rows; the page shows the flag.
  NachAenderung();
  // Comes after NachAenderung, which fills the page again.
  SperreEingaben(z);
}

void Eigenschaftsdialog::OnKeineKollision() {
  if (Koerperdaten* k = KoerperVon(z.Station, z.Element)) {
    k->Flags ^= FlagKollidiertNie;
    z.Seite.KeineKollision = (k->Flags & FlagKollidiertNie) != 0;
  } else if (Komponentendaten* c = KomponenteVon(z.Station, z.Element)) {
    // The new state comes from the component's own flag and is imposed on all its members, not
    // toggled one by one. If the component is clear and one member is set, all end up set.
    const bool an = (c->Flags & FlagKollidiertNie) == 0;
    FuerElementUndGlieder(z.Station, z.Element, [an](auto& el) {
      if (an)
        el.Flags |= FlagKollidiertNie;
      else
        el.Flags &= ~FlagKollidiertNie;
    });
    z.Seite.KeineKollision = an;
  }
}

void Eigenschaftsdialog::Schliesse(int wParam) {
  // Makes closing idempotent: a view that goes after "Beenden" does not post the closing message
  // twice.
  if (geschlossen_) return;
  geschlossen_ = true;
  if (z.Element != KeinVerweis) {
    // The marks must go while z.Element still names the element; they live in the station's bodies
    // and would outlast the dialog.
    Markiere(z.Element, 0);
    if (Besitzer != nullptr) Besitzer->SetzeZweitesElement(KeinVerweis);
  }
  Baum.clear();
  Baumtabelle.Freigeben();
  Baumauswahl = -1;
  ErzeugeSignalliste(z.Station, -1);
  EigenschaftsdialogOffen = 0;
  if (Besitzer != nullptr) Besitzer->PosteNachricht(NachrichtEigenschaftenGeschlossen, wParam, 0);
}

void Eigenschaftsdialog::OnCancel() {
  Schliesse(SchliessenDurchBeenden);
  // Only this way of closing resets the view's editing flag; Schliessen leaves it alone.
  if (Besitzer != nullptr) Besitzer->SetzeEigenschaftsbearbeitung(0);
}

void Eigenschaftsdialog::Schliessen() { Schliesse(SchliessenDurchAnsicht); }
