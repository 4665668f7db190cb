/*
 * Copies an element with everything it contains into a station in two stages: the new records are
 * built in local vectors, then appended to the target's arrays. While building, two maps record
 * which new number each source number receives, and all references between copied records are
 * translated through them afterwards. A move is the same copy followed by the removal of the
 * source selection. The entry points differ in how they choose the target and fill the member
 * lists of the selection, which have to be resolved before the copy starts.
 */
#include "simwindow/Elementkopie.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catalog/Katalogeinfuegung.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "model/WorldTransform.h"
#include "project/Komponentendatei.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/Elemententfernung.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbearbeitung.h"

// A property without a key is never looked up, so it counts as unwired.
Signalkennung FindeVerdrahtung(Signalkennung kennung) {
  return kennung == KeineKennung ? KeineKennung : ErmittlePartner(kennung);
}

namespace {

template <class E>
bool Verdrahtet(const E* e) {
  // An element that does not exist has no wires; the caller may pass the result of a failed
  // lookup.
  if (e == nullptr) return false;
  for (int i = 0; i < Eigenschaftszahl(*e); ++i)
    if (FindeVerdrahtung(e->Eigenschaften[i].Kennung) != KeineKennung) return true;
  return false;
}

// A property block of the same size holding the source's entries, with no
// signal key and sources and sinks unconnected; false when it cannot be had.
bool KopiereEigenschaften(const Feld<Eigenschaft>& quelle, Feld<Eigenschaft>& ziel) {
  // A record without a property block is a valid source: the target is emptied too and the copy
  // counts as successful.
  if (!quelle.Vorhanden()) {
    ziel.Freigeben();
    return true;
  }
  if (!ziel.Anlegen(quelle.Groesse())) return false;
  for (int i = 0; i < quelle.Groesse(); ++i) {
    Eigenschaft p = quelle[i];
    // A wire is found through its key. If the copy kept it, two properties would answer to the
    // same wire and the copy would count as wired.
    p.Kennung = KeineKennung;
    // In this category the two limit fields hold references to other elements, not limits, so they
    // must not be carried into the copy.
    if (p.Kategorie == KategorieQuelleSenke) {
      p.NegGrenzeGesetzt = KeinVerweis;
      p.PosGrenzeGesetzt = KeinVerweis;
    }
    ziel[i] = p;
  }
  return true;
}

// A record copy whose heap parts are made by the caller: the source's
// property block, members and meshes stay out of the byte copy.
template <class E>
E Satzkopie(E& quelle) {
  // The block is parked in a local during the record copy and is back in the source before the
  // return, so the source ends up unchanged.
  Feld<Eigenschaft> eigenschaften = std::move(quelle.Eigenschaften);
  E kopie = quelle;
  quelle.Eigenschaften = std::move(eigenschaften);
  return kopie;
}

// The copy's own number, unmarked and no clone; an unowned copy within its
// station moves along +X by breite; a base outside the copy goes unless kept.
template <class E>
void Platziere(E& kopie, const E& quelle, int index, float breite, const Auswahlliste& mk, const Auswahlliste& mc,
               int basenBehalten) {
  kopie.Index = index;
  kopie.Klonmarke = 0;
  kopie.Markiert = 0;
  kopie.Halter = KeinVerweis;
  kopie.Schieberanzahl = 0;
  // Only an unowned element is shifted, because an owned one is placed through its owner. With a
  // world box from 100 to 350 in X the width is 250, and a copy of a body at X 40 starts at 290. A
  // width of 0, used for another station, leaves the place alone.
  if (quelle.Mutter == KeinVerweis && breite != 0.0f) {
    kopie.Position[0] += breite;
    kopie.Startlage[0] = kopie.Position[0];
  }
  // The base still carries its source number here. A base that is copied along is kept for now and
  // translated once all new numbers are known.
  if (quelle.Basis != KeinVerweis && mk.Finde(quelle.Basis) < 0 && mc.Finde(quelle.Basis) < 0 && basenBehalten == 0)
    kopie.Basis = KeinVerweis;
}

void Leere(Szenenbearbeitung& b) {
  Auswahl& a = b.Auswahl();
  a.LoescheAuswahl();
  b.SetzeFelderGeladen(false);
}

// Translates a source reference into the copy's. With a body map of {-1, 7}, body 1 becomes 7,
// while body 0 was not copied and comes back unchanged, as does an empty reference.
Elementverweis Abgebildet(Elementverweis v, const std::vector<int>& koerper, const std::vector<int>& komponenten) {
  if (IstKoerper(v) && v < static_cast<int>(koerper.size()) && koerper[static_cast<std::size_t>(v)] >= 0)
    return koerper[static_cast<std::size_t>(v)];
  if (IstKomponente(v) && KomponentenIndex(v) < static_cast<int>(komponenten.size()) &&
      komponenten[static_cast<std::size_t>(KomponentenIndex(v))] >= 0)
    return KomponentenVerweis(komponenten[static_cast<std::size_t>(KomponentenIndex(v))]);
  return v;
}

}  // namespace

Elementverweis KoerperKopieren(Szenenbearbeitung& q, int t, int verschieben, int basenBehalten) {
  const int s = q.Station();
  if (!StationGueltig(s) || !StationGueltig(t) || t >= Stationszahl()) return KeinVerweis;
  Szenenbearbeitung* zielbearbeitung = t == s ? &q : BearbeitungVon(t);
  if (zielbearbeitung == nullptr) return KeinVerweis;
  Szenenbearbeitung& z = *zielbearbeitung;
  Auswahl& a = q.Auswahl();
  Stationsdaten& qs = Stationstabelle[s];
  Stationsdaten& zs = Stationstabelle[t];
  // The lists and the current element are held by value, because the window's selection is cleared
  // further down and they are still needed to mark the copies and to remove the source.
  const Auswahlliste mk = a.Mitgliedskoerper;
  const Auswahlliste mc = a.Mitgliedskomponenten;
  const Elementverweis element = a.AktuellesElement;

  // Everything is checked before the first record is written. The
  // simulation's hand-over tries again next frame: it is refused silently.
  const bool melden = basenBehalten == 0;
  bool verdrahtet = false;
  for (std::int32_t k : mk) verdrahtet = verdrahtet || Verdrahtet(KoerperVon(s, k));
  for (std::int32_t c : mc) verdrahtet = verdrahtet || Verdrahtet(KomponenteVon(s, c));
  if (verdrahtet) {
    if (melden) ZeigeMeldung(VerdrahtetText, Meldungsart::Warnung);
    return KeinVerweis;
  }
  if (const int fehlt = LegeSzenenfelderAn(t); fehlt != 0) {
    MeldeSpeichermangel("KoerperKopieren:1");
    return KeinVerweis;
  }
  // The hand-over leaves here when the target is full, before PasstInStation is asked. With one
  // free body place left, a part of two bodies is turned away.
  if (!melden && (zs.Koerperanzahl + mk.Anzahl > MaxKoerper || zs.Komponentenanzahl + mc.Anzahl > MaxKomponenten))
    return KeinVerweis;
  if (!projekt::PasstInStation(t, mk.Anzahl, mc.Anzahl)) return KeinVerweis;

  // Indexed by source number; -1 means not copied.
  std::vector<int> koerperkarte(static_cast<std::size_t>(qs.Koerperliste.Groesse()), -1);
  std::vector<int> komponentenkarte(static_cast<std::size_t>(qs.Komponentenliste.Groesse()), -1);
  std::vector<Koerperdaten> neueKoerper;
  std::vector<Komponentendaten> neueKomponenten;
  neueKoerper.reserve(static_cast<std::size_t>(mk.Anzahl));
  neueKomponenten.reserve(static_cast<std::size_t>(mc.Anzahl));
  // New numbers continue from the target's count in the order of the list. The records are
  // appended below in that same order, so each Index matches its place in the array.
  int nk = Koerperzahl(zs);
  for (std::int32_t k : mk) {
    Koerperdaten* b = KoerperVon(s, k);
    // A number already mapped was listed twice and gets only one copy.
    if (b == nullptr || koerperkarte[static_cast<std::size_t>(k)] >= 0) continue;
    Koerperdaten kopie = Satzkopie(*b);
    if (!KopiereEigenschaften(b->Eigenschaften, kopie.Eigenschaften)) {
      MeldeSpeichermangel("KoerperKopieren:3");
      return KeinVerweis;
    }
    // Meshes are not shared with the source. Only the subset count and the texture names are taken
    // over; the mesh is built once the record stands in the target's list.
    kopie.Render = Renderdaten();
    kopie.Render.Subsetanzahl = b->Render.Subsetanzahl;
    kopie.Render.Subsettexturnamen = b->Render.Subsettexturnamen;
    Platziere(kopie, *b, nk, t == s ? std::fabs(b->Weltbox[3] - b->Weltbox[0]) : 0.0f, mk, mc, basenBehalten);
    koerperkarte[static_cast<std::size_t>(k)] = nk++;
    neueKoerper.push_back(std::move(kopie));
  }
  int nc = Komponentenzahl(zs);
  for (std::int32_t c : mc) {
    const int ci = KomponentenIndex(c);
    Komponentendaten* kq = KomponenteVon(s, c);
    if (kq == nullptr || komponentenkarte[static_cast<std::size_t>(ci)] >= 0) continue;
    // The box starts inside out, so an axis that nothing has widened is recognised by its upper
    // end lying below the lower one and gives an extent of 0. A range from -20 to 130 gives 150.
    float box[6] = {Unendlich, Unendlich, Unendlich, -Unendlich, -Unendlich, -Unendlich};
    Simulation(s).ErmittleAusdehnungUndMasse(ci, box);
    for (int i = 0; i < 3; ++i) kq->Ausdehnung[i] = box[i + 3] >= box[i] ? std::fabs(box[i + 3] - box[i]) : 0.0f;
    Komponentendaten kopie = Satzkopie(*kq);
    // The member count is limited to what the source's block really holds, and the copy's count is
    // then set to the size of its own block.
    if (!kopie.Mitglieder.Anlegen(std::min(kq->Mitgliederanzahl, kq->Mitglieder.Groesse()))) {
      MeldeSpeichermangel("KoerperKopieren:4");
      return KeinVerweis;
    }
    for (int i = 0; i < kopie.Mitglieder.Groesse(); ++i) kopie.Mitglieder[i] = kq->Mitglieder[i];
    kopie.Mitgliederanzahl = kopie.Mitglieder.Groesse();
    if (!KopiereEigenschaften(kq->Eigenschaften, kopie.Eigenschaften)) {
      MeldeSpeichermangel("KoerperKopieren:5");
      return KeinVerweis;
    }
    Platziere(kopie, *kq, nc, t == s ? kq->Ausdehnung[0] : 0.0f, mk, mc, basenBehalten);
    komponentenkarte[static_cast<std::size_t>(ci)] = nc++;
    neueKomponenten.push_back(std::move(kopie));
  }
  if (neueKoerper.empty() && neueKomponenten.empty()) return KeinVerweis;

  // From here on nothing can fail.
  for (std::int32_t k : mk)
    if (k == q.AktiveBasis()) q.SetzeAktiveBasis(KeinVerweis, Weltkoordinaten);
  for (std::int32_t c : mc)
    if (c == q.AktiveBasis()) q.SetzeAktiveBasis(KeinVerweis, Weltkoordinaten);
  // Both maps are complete only now, so references to records that were built later can be
  // translated as well.
  const Elementverweis kopieElement = Abgebildet(element, koerperkarte, komponentenkarte);
  for (Koerperdaten& k : neueKoerper) {
    const bool istElement = IstKoerper(element) && k.Index == kopieElement;
    // If bodies 3 and 4 go into a station with 10 bodies, they become 10 and 11, and a base of 3
    // in body 4 becomes 10. The current element itself keeps the base that Platziere left it.
    if (!istElement) k.Basis = Abgebildet(k.Basis, koerperkarte, komponentenkarte);
    k.Mutter = Abgebildet(k.Mutter, koerperkarte, komponentenkarte);
    // The station's totals are taken from the record before the move below hands its contents to
    // the list.
    zs.Eigenschaftsanzahl += Eigenschaftszahl(k);
    if (k.Render.Subsettexturnamen.Vorhanden()) ++zs.Texturanzahl;
    zs.Koerperliste[zs.Koerperanzahl++] = std::move(k);
  }
  for (Komponentendaten& c : neueKomponenten) {
    const bool istElement = IstKomponente(element) && KomponentenVerweis(c.Index) == kopieElement;
    if (!istElement) c.Basis = Abgebildet(c.Basis, koerperkarte, komponentenkarte);
    c.Mutter = Abgebildet(c.Mutter, koerperkarte, komponentenkarte);
    for (int i = 0; i < c.Mitglieder.Groesse(); ++i)
      c.Mitglieder[i] = Abgebildet(c.Mitglieder[i], koerperkarte, komponentenkarte);
    zs.Eigenschaftsanzahl += Eigenschaftszahl(c);
    zs.Komponentenliste[zs.Komponentenanzahl++] = std::move(c);
  }
  for (std::int32_t k : mk)
    if (Koerperdaten* b = KoerperVon(s, k)) b->Markiert = 0;
  for (std::int32_t c : mc)
    if (Komponentendaten* kq = KomponenteVon(s, c)) kq->Markiert = 0;
  // BaueMesh takes the body's number, so the records must already be in the list. With 10 bodies
  // before and 2 new ones, this runs over 10 and 11.
  for (int i = nk - static_cast<int>(neueKoerper.size()); i < nk; ++i) z.Umgebung().BaueMesh(i);

  // Both values are read before the selections are cleared. The caption goes along to the other
  // window and is emptied in the source window.
  const std::string beschriftung = q.Beschriftung();
  const int gewaehlt = a.GewaehlterKoerper;
  if (&z != &q) {
    Leere(z);
    z.SetzeBeschriftung(beschriftung);
  }
  Leere(q);
  q.SetzeBeschriftung("");
  // UebergibTeil stored the part's old reference in KopiertesElement; it is replaced by the new
  // one here.
  if (basenBehalten == 1) {
    if (CD3DrawSystem* szene = q.Szene())
      szene->KopiertesElement = Abgebildet(szene->KopiertesElement, koerperkarte, komponentenkarte);
  } else {
    Auswahl& za = z.Auswahl();
    for (std::int32_t k : mk) {
      const Elementverweis neu = Abgebildet(k, koerperkarte, komponentenkarte);
      // A copy is marked only if the selection list has taken it, so marks and list agree.
      if (Koerperdaten* b = KoerperVon(t, neu); b != nullptr && za.Koerper.Anhaengen(neu)) b->Markiert = 1;
    }
    for (std::int32_t c : mc) {
      const Elementverweis neu = Abgebildet(c, koerperkarte, komponentenkarte);
      if (Komponentendaten* kc = KomponenteVon(t, neu); kc != nullptr && za.Komponenten.Anhaengen(neu))
        kc->Markiert = 1;
    }
    za.GewaehlterKoerper = gewaehlt >= 0 ? Abgebildet(gewaehlt, koerperkarte, komponentenkarte) : -1;
    za.AktuellesElement = kopieElement;
    if (CD3DrawSystem* szene = z.Szene()) {
      szene->Abstandselement = kopieElement;
      za.ZeigeAusdehnung();
    }
  }
  // The removal works on the window's selection, which was cleared above and is therefore set up
  // again from the saved lists. It comes last because the source records are read until here. The
  // callers that move always name another station, so the renumbering in the source does not touch
  // the returned reference.
  if (verschieben == 1) {
    a.Koerper = mk;
    a.Komponenten = mc;
    a.AktuellesElement = element;
    EntferneAuswahl(q);
  }
  q.Umgebung().AktualisiereSzene();
  if (&z != &q) z.Umgebung().AktualisiereSzene();
  Struktur::ErzeugeEintraege();
  MarkiereProjektGeaendert();
  return kopieElement;
}

namespace {
void KopiereMitWahl(Szenenbearbeitung& b, int ziel, int verschieben) {
  Auswahl& a = b.Auswahl();
  // KoerperKopieren reads the member lists, not the marked ones. They are filled for this one call
  // and emptied again afterwards.
  a.Mitgliedskoerper = a.Koerper;
  a.Mitgliedskomponenten = a.Komponenten;
  if (verschieben == 1) {
    // Set before the copy so that the copy carries it too. In its new station the element then
    // names its own station as target, which VerschiebeInZielstation treats as nothing to do.
    if (Koerperdaten* k = KoerperVon(b.Station(), a.AktuellesElement)) k->Freistation = ziel;
    if (Komponentendaten* c = KomponenteVon(b.Station(), a.AktuellesElement)) c->Freistation = ziel;
  }
  KoerperKopieren(b, ziel, verschieben, 0);
  a.Mitgliedskoerper.Leeren();
  a.Mitgliedskomponenten.Leeren();
}
}  // namespace

void KopiereNachStation(Szenenbearbeitung& b) {
  const int ziel = b.Umgebung().WaehleStation(-1);
  if (ziel >= 0) KopiereMitWahl(b, ziel, 0);
}

void VerschiebeNachStation(Szenenbearbeitung& b) {
  const int ziel = b.Umgebung().WaehleStation(b.Station());
  // The own station is refused as a target here, whereas KopiereNachStation accepts it and
  // produces a shifted copy beside the original.
  if (ziel >= 0 && ziel != b.Station()) KopiereMitWahl(b, ziel, 1);
}

// The member lists are not filled here: the caller must have resolved the element in the selection
// already, otherwise KoerperKopieren finds nothing to copy.
void VerschiebeInZielstation(Szenenbearbeitung& b, Elementverweis element) {
  const int s = b.Station();
  int ziel = -1;
  if (const Koerperdaten* k = KoerperVon(s, element)) {
    if ((k->Flags & FlagFrei) == 0) return;
    ziel = k->Freistation;
  } else if (const Komponentendaten* c = KomponenteVon(s, element)) {
    if ((c->Flags & FlagFrei) == 0) return;
    ziel = c->Freistation;
  } else {
    return;
  }
  // The field comes from a station file: only a station in use counts.
  if (ziel == s || ziel < 0 || ziel >= Stationszahl()) return;
  Szenenbearbeitung* z = BearbeitungVon(ziel);
  if (z == nullptr) return;
  z->Auswahl().LoescheAuswahl();
  KoerperKopieren(b, ziel, 1, 0);
}

Elementverweis UebergibTeil(Szenenbearbeitung& b, Elementverweis teil, int ziel) {
  const int s = b.Station();
  if (ziel == s || (KoerperVon(s, teil) == nullptr && KomponenteVon(s, teil) == nullptr)) return KeinVerweis;
  if (CD3DrawSystem* szene = b.Szene()) szene->KopiertesElement = teil;
  // The part itself goes, whatever the window's marking mode.
  Auswahl& a = b.Auswahl();
  const bool teile = a.TeileMarkieren;
  a.TeileMarkieren = false;
  const bool aufgeloest = a.SelektiereElement(teil);
  // The marking mode is put back before the result is tested, so a failed selection does not leave
  // it changed.
  a.TeileMarkieren = teile;
  if (!aufgeloest) return KeinVerweis;
  return KoerperKopieren(b, ziel, 1, 1);
}
