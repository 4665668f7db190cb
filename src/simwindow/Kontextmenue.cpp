/*
 * Builds a scene view's context menu as plain data, with the caller's Kontextlage as the only
 * input. BaueKontextmenue picks one of three item lists: scene, texture face or selection. The
 * selection list is created first, then cut down to a minimum, and single items are switched on
 * again for the mode and the kind of selection. Lookups by id run through one recursive search
 * that also covers the docking submenu.
 */
#include "simwindow/Kontextmenue.h"

#include "model/SceneRecords.h"
#include "simwindow/Szenenbefehle.h"

namespace {

// Depth first, first match wins. The pointer goes into the vector itself, so it holds only until
// that list is changed.
Menueeintrag* Finde(std::vector<Menueeintrag>& liste, int id) {
  for (Menueeintrag& e : liste) {
    if (e.Id == id) return &e;
    if (Menueeintrag* u = Finde(e.Untermenue, id)) return u;
  }
  return nullptr;
}

// The cast selects the overload above instead of calling itself; that search writes nothing, and
// the result becomes const again.
const Menueeintrag* Finde(const std::vector<Menueeintrag>& liste, int id) {
  return Finde(const_cast<std::vector<Menueeintrag>&>(liste), id);
}

}  // namespace

const Menueeintrag* Kontextmenue::Eintrag(int id) const { return Finde(Eintraege, id); }

const Menueeintrag* Kontextmenue::Andocken() const {
  for (const Menueeintrag& e : Eintraege)
    if (e.Id == 0 && !e.Untermenue.empty()) return &e;
  return nullptr;
}

Kontextmenue BaueKontextmenue(const Kontextlage& l) {
  using namespace SzenenCmd;
  Kontextmenue m;
  // Selected bodies take precedence: a chosen texture face counts only while no body is selected.
  if (l.AusgewaehlteKoerper == 0 && !l.Texturkoerper) {
    m.Menue = MenueSzene;
    m.Eintraege = {{Gitterfarbe, "Gitterfarbe ändern ...", true, {}},
                   {Hintergrundfarbe, "Hintergrundfarbe ändern ...", true, {}},
                   {WeltAlsBasis, "Weltkoordinaten als aktive Basis", true, {}}};
    return m;
  }
  if (l.AusgewaehlteKoerper == 0) {
    m.Menue = MenueTextur;
    m.Eintraege = {{TexturBelegen, "Fläche mit Textur belegen ...", true, {}},
                   {TexturLoeschen, "Textur entfernen", l.FlaecheHatTextur, {}}};
    return m;
  }
  m.Menue = MenueAuswahl;
  Menueeintrag andocken{0, "Andocken an Nachbar", false, {}};
  const char* richtungen[6] = {"in positiver X-Richtung", "in negativer X-Richtung", "in positiver Y-Richtung",
                               "in negativer Y-Richtung", "in positiver Z-Richtung", "in negativer Z-Richtung"};
  // Relies on the six docking ids being consecutive in the order of richtungen, for example
  // AndockenPlusX + 3 for negative Y.
  for (int i = 0; i < 6; ++i) andocken.Untermenue.push_back({AndockenPlusX + i, richtungen[i], true, {}});
  m.Eintraege = {{GeometrieUndLage, "Geometrie und Lage ...", true, {}},
                 {Eigenschaften, "Eigenschaften ...", true, {}},
                 {AuswahlAlsBasis, "Auswahl als aktive Basis", true, {}},
                 {InBasisTransformieren, "Teile in aktive Basis transformieren", true, {}},
                 {KopierenNach, "Kopieren nach ...", true, {}},
                 {VerschiebenNach, "Verschieben nach ...", true, {}},
                 {Entfernen, "Entfernen\tEntf", true, {}},
                 {KomponenteErstellen, "Komponente erstellen", true, {}},
                 andocken,
                 {KomponenteLoesen, "Komponente lösen", true, {}},
                 {KomponenteSpeichern, "Komponente speichern als ...", true, {}}};
  auto setze = [&m](int id, bool an) {
    if (Menueeintrag* e = Finde(m.Eintraege, id)) e->Aktiv = an;
  };
  // Refers to the copy inside the list, as the local andocken no longer affects the menu. The
  // index 8 is its position in the list above and must follow any insertion before it.
  Menueeintrag& dock = m.Eintraege[8];
  for (int id :
       {GeometrieUndLage, Eigenschaften, AuswahlAlsBasis, InBasisTransformieren, KomponenteLoesen, KomponenteSpeichern})
    setze(id, false);
  dock.Aktiv = false;
  // Without measuring, docking stays off as a whole. Example: i = 3 (negative Y) reads Abstaende[3
  // / 2 + 3 * 1] = Abstaende[4], which is -Y.
  auto andockregel = [&] {
    if (!l.Messen) return;
    dock.Aktiv = true;
    // Submenu entry i is axis i / 2 in direction i % 2 (0 positive), which the scene object holds at axis + 3 * sign.
    for (int i = 0; i < 6; ++i)
      dock.Untermenue[static_cast<std::size_t>(i)].Aktiv = l.Abstaende[i / 2 + 3 * (i % 2)] != Unendlich;
  };
  // Checked first, so marking parts overrules component membership and leaves only the two dialogs
  // enabled.
  if (l.TeileMarkieren) {
    setze(GeometrieUndLage, true);
    setze(Eigenschaften, true);
    for (int id : {AuswahlAlsBasis, InBasisTransformieren, KopierenNach, VerschiebenNach, Entfernen,
                   KomponenteErstellen, KomponenteLoesen, KomponenteSpeichern})
      setze(id, false);
  } else if (l.GehoertZuKomponente) {
    // A partly selected component keeps the reduced defaults, as do several loose bodies: copy,
    // move, remove and create component.
    if (l.GanzeKomponente) {
      for (int id : {GeometrieUndLage, Eigenschaften, KomponenteLoesen, KomponenteSpeichern}) setze(id, true);
      andockregel();
      // The active base is offered neither as a base again nor for transformation into itself.
      if (!l.KomponenteIstBasis) {
        setze(AuswahlAlsBasis, true);
        if (!l.KomponenteFreiOderAufgelegt) setze(InBasisTransformieren, true);
      }
      setze(KomponenteErstellen, false);
    }
  } else if (l.AusgewaehlteKoerper == 1) {
    setze(GeometrieUndLage, true);
    setze(Eigenschaften, true);
    andockregel();
    if (!l.KoerperIstBasis) {
      setze(AuswahlAlsBasis, true);
      if (!l.KoerperFreiOderAufgelegt) setze(InBasisTransformieren, true);
    }
  }
  return m;
}
