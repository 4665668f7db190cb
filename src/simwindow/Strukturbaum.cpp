/*
 * Builds a station's mounting tree as a flat list and translates actions on its entries into calls
 * on the scene view. ErzeugeStruktureintraege first sorts all elements into child lists by parent,
 * then walks them from the root, storing each parent's index. The menu, selection, delete and drop
 * functions work with indices into that list, so an index is valid only until the next rebuild.
 */
#include "simwindow/Strukturbaum.h"

#include <vector>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Speicheranlage.h"
#include "model/Utilities.h"
#include "simwindow/Szenenbefehle.h"

namespace {

bool Flag(int eintrag) { return Anwendungsdaten.Zustandsflags[eintrag] != 0; }

// Children of every possible parent as lists in index order: slot 0 is the
// world, then one slot per body, then one per component.
struct Kinderlisten {
  // Linked lists in arrays: each slot knows its first and last child, each element its next
  // sibling. An element has one link per kind, so it may be hung only once.
  std::vector<int> erstesKind[2], letztesKind[2];  // [0] bodies, [1] components; -1 none
  std::vector<int> naechstes[2];
  int koerper = 0, komponenten = 0;

  Kinderlisten(int nb, int nc) : koerper(nb), komponenten(nc) {
    // With 3 bodies and 2 components the world is slot 0, the bodies are 1..3 and the components
    // 4..5.
    const std::size_t slots = static_cast<std::size_t>(nb) + nc + 1;
    for (int a = 0; a < 2; ++a) {
      erstesKind[a].assign(slots, -1);
      letztesKind[a].assign(slots, -1);
    }
    naechstes[0].assign(static_cast<std::size_t>(nb), -1);
    naechstes[1].assign(static_cast<std::size_t>(nc), -1);
  }
  // -1 for a reference that names nothing of the station.
  int Slot(Elementverweis v) const {
    if (v == KeinVerweis) return 0;
    if (IstKomponente(v)) {
      const int i = KomponentenIndex(v);
      return i >= 0 && i < komponenten ? 1 + koerper + i : -1;
    }
    return v >= 0 && v < koerper ? 1 + v : -1;
  }
  void Haenge(int art, int slot, int index) {
    // An element whose parent cannot be found is left out of the tree instead of being moved to
    // the root.
    if (slot < 0) return;
    if (letztesKind[art][slot] < 0)
      erstesKind[art][slot] = index;
    else
      naechstes[art][letztesKind[art][slot]] = index;
    // Appending at the remembered end keeps index order without walking the list.
    letztesKind[art][slot] = index;
  }
};

// A free element is listed under its base's topmost owner, as it is carried.
template <class Element>
Elementverweis Elternverweis(const Element& e, Elementbeziehungen* beziehungen) {
  if ((e.Flags & FlagFrei) != 0 && beziehungen != nullptr && e.Basis != KeinVerweis)
    return beziehungen->ErmittleMutter(e.Basis);
  return e.Basis;
}

}  // namespace

bool ErzeugeStruktureintraege(int station, Leistenansicht* ansicht, Strukturinhalt& inhalt) {
  inhalt.Anzahl = 0;
  inhalt.Auswahl = -1;
  const bool gueltig = StationGueltig(station);
  const int nb = gueltig ? Koerperzahl(Stationstabelle[station]) : 0;
  const int nc = gueltig ? Komponentenzahl(Stationstabelle[station]) : 0;
  // Room for the root and every element, the most the walk below can insert, so it needs no bounds
  // check.
  if (!LegeFeldAn(inhalt.Eintraege, nb + nc + 1)) {
    MeldeSpeicherfehler(1, "CreateItems:1");
    return false;
  }
  inhalt.Eintraege[0] = Struktureintrag{KeinVerweis, -1, StrukturbildWelt};
  inhalt.Anzahl = 1;
  if (!gueltig) return true;
  const Stationsdaten& st = Stationstabelle[station];
  const Elementverweis ziel =
      ansicht != nullptr && ansicht->GewaehlterKoerper() != KeinVerweis ? ansicht->AktuellesElement() : KeinVerweis;

  Elementbeziehungen beziehungen(station);
  // Without a view the null pointer makes Elternverweis use the stored base for free elements too.
  Elementbeziehungen* mitAnsicht = ansicht != nullptr ? &beziehungen : nullptr;
  Kinderlisten kinder(nb, nc);
  for (int i = 0; i < nb; ++i) {
    const Koerperdaten& k = st.Koerperliste[i];
    // Members of a component and hidden elements get no entry. Their slots are then never visited,
    // so whatever is mounted directly on them is missing as well.
    if (k.Mutter == KeinVerweis && k.Verborgen == 0) kinder.Haenge(0, kinder.Slot(Elternverweis(k, mitAnsicht)), i);
  }
  for (int i = 0; i < nc; ++i) {
    const Komponentendaten& c = st.Komponentenliste[i];
    if (c.Mutter == KeinVerweis && c.Verborgen == 0) kinder.Haenge(1, kinder.Slot(Elternverweis(c, mitAnsicht)), i);
  }
  // Level by level from the root: every element has one parent, so each is
  // listed at most once and the walk is linear.
  for (int k = 0; k < inhalt.Anzahl; ++k) {
    const int slot = kinder.Slot(inhalt.Eintraege[k].Verweis);
    for (int art = 0; art < 2; ++art) {
      for (int i = kinder.erstesKind[art][slot]; i >= 0; i = kinder.naechstes[art][i]) {
        const Elementverweis v = art == 0 ? KoerperVerweis(i) : KomponentenVerweis(i);
        if (v == ziel && ziel != KeinVerweis) inhalt.Auswahl = inhalt.Anzahl;
        inhalt.Eintraege[inhalt.Anzahl++] =
            Struktureintrag{v, k, art == 0 ? StrukturbildKoerper : StrukturbildKomponente};
      }
    }
  }
  return true;
}

std::string Eintragstext(int station, const Struktureintrag& e) {
  if (e.Verweis == KeinVerweis) return Weltname;
  return Elementname(station, e.Verweis);
}

namespace {

bool FreiOderBewegt(int station, Elementverweis e) {
  if (const Koerperdaten* k = KoerperVon(station, e)) return (k->Flags & FlagFrei) != 0 || k->Simulationsbewegt != 0;
  if (const Komponentendaten* c = KomponenteVon(station, e))
    return (c->Flags & FlagFrei) != 0 || c->Simulationsbewegt != 0;
  return false;
}

// Changes only top-level entries; the docking submenu is set separately.
void Setze(Kontextmenue& m, int befehl, bool aktiv) {
  for (Menueeintrag& e : m.Eintraege)
    if (e.Id == befehl) e.Aktiv = aktiv;
}

// The view's distances run +X, +Y, +Z, -X, -Y, -Z; the dock commands +X, -X, +Y, -Y, +Z, -Z.
int Abstandsindex(int befehl) {
  // The second dock command, -X, has i = 1 and reads distance 3; the table relies on the six
  // command numbers being consecutive.
  static constexpr int Index[6] = {0, 3, 1, 4, 2, 5};
  const int i = befehl - SzenenCmd::AndockenPlusX;
  return i >= 0 && i < 6 ? Index[i] : -1;
}

}  // namespace

Kontextmenue ErmittleStrukturmenue(int station, Leistenansicht* v, int gewaehlterEintrag, bool rechteTaste) {
  using namespace SzenenCmd;
  if (v == nullptr || v->EigenschaftsdialogOffen() || Flag(Zustand::FlaechenMarkieren) || gewaehlterEintrag < 0)
    return {};
  if (rechteTaste && !Flag(Zustand::SimulationEditieren)) return {};
  const Elementverweis gewaehlt = v->GewaehlterKoerper();
  const Koerperdaten* koerper = KoerperVon(station, gewaehlt);
  // This test comes before the one for the root, so the root's menu also needs a selected body.
  if (koerper == nullptr) return {};
  if (gewaehlterEintrag == 0) return BaueKontextmenue(Kontextlage{});

  Kontextlage lage;
  lage.AusgewaehlteKoerper = 1;
  Kontextmenue m = BaueKontextmenue(lage);
  // Everything is switched on, then the commands that depend on the selection are switched off,
  // and the cases below release what applies. A new command with a condition belongs in the list
  // that is switched off.
  for (Menueeintrag& e : m.Eintraege) {
    e.Aktiv = true;
    if (e.Id == Eigenschaften) e.Text = "Eigenschaften von Teilen...";
  }
  for (int befehl :
       {GeometrieUndLage, Eigenschaften, KomponenteLoesen, AuswahlAlsBasis, InBasisTransformieren, KomponenteSpeichern})
    Setze(m, befehl, false);
  // The cast is permitted because m itself is not const.
  Menueeintrag* andocken = const_cast<Menueeintrag*>(m.Andocken());
  if (andocken != nullptr) andocken->Aktiv = false;

  // A body on its own can become the base unless it already is; transforming into the base also
  // requires that it is neither free nor moved by the simulation.
  if (koerper->Mutter == KeinVerweis) {
    Setze(m, GeometrieUndLage, true);
    Setze(m, Eigenschaften, true);
    if (v->AktiveBasis() != gewaehlt) {
      Setze(m, AuswahlAlsBasis, true);
      if (!FreiOderBewegt(station, gewaehlt)) Setze(m, InBasisTransformieren, true);
    }
  } else {
    for (int befehl : {GeometrieUndLage, Eigenschaften, KomponenteLoesen, KomponenteSpeichern}) Setze(m, befehl, true);
    // For a member the component counts: the base is compared with its Mutter, and the free or
    // moved test uses the view's current element.
    if (v->AktiveBasis() != koerper->Mutter) {
      Setze(m, AuswahlAlsBasis, true);
      if (!FreiOderBewegt(station, v->AktuellesElement())) Setze(m, InBasisTransformieren, true);
    }
    Setze(m, KomponenteErstellen, false);
  }
  if (v->Messen() && andocken != nullptr) {
    andocken->Aktiv = true;
    for (Menueeintrag& r : andocken->Untermenue) {
      const int i = Abstandsindex(r.Id);
      // A direction can be docked only if a neighbour was measured there; Unendlich means none.
      r.Aktiv = i >= 0 && v->Nachbarabstand(i) != Unendlich;
    }
  }
  return m;
}

void WaehleEintrag(int station, const Strukturinhalt& inhalt, int neu, Leistenansicht* v, int& gewaehlterEintrag) {
  // A refused selection leaves the view and gewaehlterEintrag as they were.
  if (Flag(Zustand::FlaechenMarkieren) || v == nullptr || v->EigenschaftsdialogOffen()) return;
  // The old selection is cleared before the new entry is examined, so an entry that leads to no
  // body leaves nothing selected.
  v->SetzeGewaehlterKoerper(KeinVerweis);
  v->AktualisiereAuswahl();
  if (v->TeileMarkieren()) v->BeendeTeileMarkieren();
  gewaehlterEintrag = neu >= 0 && neu < inhalt.Anzahl ? neu : -1;
  if (gewaehlterEintrag < 0) return;
  v->SetzeFelderGeladen(false);
  Elementverweis e = inhalt[gewaehlterEintrag].Verweis;
  // A component stands for its first member, down to a body; a member list
  // that leads back into itself ends the walk.
  const int grenze = StationGueltig(station) ? Komponentenzahl(Stationstabelle[station]) : 0;
  // A chain without repetition passes each component at most once, so the limit cuts off only
  // rings. If component 1 starts with component 0 and that one with body 4, two steps select body
  // 4.
  for (int schritt = 0; IstKomponente(e) && schritt <= grenze; ++schritt) {
    const Komponentendaten* c = KomponenteVon(station, e);
    e = c != nullptr && c->Mitgliederanzahl > 0 && c->Mitglieder.Groesse() > 0 ? c->Mitglieder[0] : KeinVerweis;
  }
  if (KoerperVon(station, e) == nullptr) return;
  v->SetzeGewaehlterKoerper(e);
  v->AktualisiereAuswahl();
}

std::string Loeschfrage(const std::string& text) { return "Soll das Teil/Komponente " + text + " gelöscht werden ?"; }

// The text serves only the question and the root test; what gets deleted is the view's selection,
// so the caller must keep both in step.
void LoescheEintrag(const std::string& text, Leistenansicht* v, int gewaehlterEintrag) {
  if (text == Weltname) return;
  if (ZeigeMeldung(Loeschfrage(text), Meldungsart::OkCancel | Meldungsart::Warnung) != Antwort::Ok) return;
  if (v != nullptr && !v->EigenschaftsdialogOffen() && gewaehlterEintrag > 0) v->EntferneAuswahl();
}

bool LiegtImZweig(const Strukturinhalt& inhalt, int eintrag, int oben) {
  // Parents come before their children, so the walk up is bounded by the index.
  for (int e = eintrag; e >= 0 && e < inhalt.Anzahl; e = inhalt[e].Eltern) {
    if (e == oben) return true;
    // A parent must have a smaller index; otherwise the walk could circle. With parents -1, 0, 0,
    // 1, entry 3 lies under 1 and 0 but not under 2.
    if (inhalt[e].Eltern >= e) return false;
  }
  return false;
}

bool LegeAb(const Strukturinhalt& inhalt, int gezogen, int ziel, Leistenansicht* v) {
  // The root cannot be dragged, but it can be the target: entry 0 carries KeinVerweis, which makes
  // the world the base.
  if (v == nullptr || gezogen <= 0 || gezogen >= inhalt.Anzahl || ziel < 0 || ziel >= inhalt.Anzahl) return false;
  // Mounting an element on something in its own branch would close a ring of bases.
  if (LiegtImZweig(inhalt, ziel, gezogen)) return false;
  v->SetzeBasisMitLage(inhalt[gezogen].Verweis, inhalt[ziel].Verweis);
  return true;
}
