/*
 * Applies the editing commands of a scene window to the station's body and component records. The
 * functions take selection, active base and dialogs from the Szenenbearbeitung they are given and
 * look the records up by station and reference. A change of pose goes into the live pose and into
 * the start copy, since resetting an element would otherwise bring the old pose back. After that
 * the view is told to transform or rebuild, and the project is marked as changed. Cancelled
 * dialogs return before a record is written.
 */
#include "simwindow/Geometriebearbeitung.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/Teilangaben.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Texturlisten.h"
#include "model/Utilities.h"
#include "model/Vocabulary.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/Lageuebertragung.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbearbeitung.h"
#include "simwindow/Szenenbefehle.h"

namespace {

// An element without a name is shown as the world too, so the dialog's base field is not left
// blank.
std::string Basisname(int station, Elementverweis basis) {
  const std::string name = Elementname(station, basis);
  return basis == KeinVerweis || name.empty() ? std::string(Weltkoordinaten) : name;
}

// Startlage holds the position in 0 to 2 and the angles in 3 to 5. The pivot goes only into the
// live field here; BearbeiteTeil writes the body's start pivot itself.
template <class E>
void Lage(E& e, const float pos[3], const float dreh[3], const float punkt[3]) {
  for (int i = 0; i < 3; ++i) {
    e.Position[i] = e.Startlage[i] = pos[i];
    e.Drehung[i] = e.Startlage[3 + i] = dreh[i];
    e.Drehpunkt[i] = punkt[i];
  }
}

// The dialog's base name and pose from the element.
template <class A, class E>
void InAngaben(A& a, const E& e, int station) {
  a.Station = station;
  a.Basis = Basisname(station, e.Basis);
  std::copy(e.Position, e.Position + 3, a.Position);
  std::copy(e.Drehung, e.Drehung + 3, a.Orientierung);
  std::copy(e.Drehpunkt, e.Drehpunkt + 3, a.Drehpunkt);
}

// Searches group by group and takes the first match, so a name listed in two groups yields the
// lower one. Both loops are bounded by the table's capacity as well as by its counts.
std::string CadGruppe(const std::string& name) {
  for (int g = 0; g < CadDateitabelle.Gruppenanzahl && g < MaxKataloggruppen; ++g)
    for (int e = 0; e < CadDateitabelle.Eintragsanzahl[g] && e < MaxKatalogeintraege; ++e)
      if (CadEintragsname(CadDateitabelle.Eintrag[g][e]) == name) return CadDateitabelle.Gruppenname[g];
  return "Nicht zugeordnet";
}

// Fills the dialog's fields from the body, and on OK writes them back, rebuilds the mesh and
// refreshes scene and structure tree.
void BearbeiteTeil(Szenenbearbeitung& b, int koerper) {
  const int s = b.Station();
  Koerperdaten* k = Koerper(s, koerper);
  if (k == nullptr) return;
  TeilParametrierenAngaben a;
  // A mesh file body is named after its model and its group is searched for; other forms find both
  // names through family and variant. A family or variant beyond the table leaves the two fields
  // untouched.
  if (Formfamilie(k->Form) == FormfamilieMeshdatei) {
    a.Teilname = k->Modellname;
    a.Gruppenname = CadGruppe(a.Teilname);
  } else {
    const int g = Formfamilie(k->Form), t = Formvariante(k->Form);
    if (g < MaxTeilegruppen && t < TeileProGruppe) {
      a.Teilname = Teiletabelle.Teilname[TeilIndex(g, t)];
      a.Gruppenname = Teiletabelle.Gruppenname[g];
    }
  }
  a.Bezeichnung = k->Name;
  InAngaben(a, *k, s);
  a.Formwort = static_cast<std::int32_t>(k->Form);
  a.Parameteranzahl = std::clamp(k->Parameteranzahl, 0, MaxFormparameter);
  std::copy(k->Parameter, k->Parameter + MaxFormparameter, a.Parameter);
  a.Vorgaben = false;
  a.Material = k->Material;
  // The dialog works on 24 bits of colour; the top byte is set to full on the way back. A stored
  // 0xFF102030 goes out as 0x00102030 and returns as 0xFF102030.
  a.Farbe = static_cast<std::uint32_t>(k->Farbe) & 0x00FFFFFFu;
  if (!KatalogOberflaeche().TeilParametrieren(a)) return;
  // Looked up again instead of reusing the pointer from before the dialog; if the body is gone by
  // now, nothing is written.
  k = Koerper(s, koerper);
  if (k == nullptr) return;
  SetzeFeld(k->Name, a.Bezeichnung);
  k->Form = static_cast<std::uint32_t>(a.Formwort);
  k->Material = a.Material;
  k->Farbe = static_cast<std::int32_t>(a.Farbe | 0xFF000000u);
  // Only the count is clamped; the whole parameter array is copied in both directions, so values
  // beyond the count survive the dialog.
  k->Parameteranzahl = std::clamp(a.Parameteranzahl, 0, MaxFormparameter);
  std::copy(a.Parameter, a.Parameter + MaxFormparameter, k->Parameter);
  Lage(*k, a.Position, a.Orientierung, a.Drehpunkt);
  // Start values 6 to 8 are the pivot, which Lage leaves out.
  std::copy(a.Drehpunkt, a.Drehpunkt + 3, k->Startlage + 6);
  b.Umgebung().ZeigeLage(k->Position, k->Drehung);
  b.Umgebung().ZeigeAuswahlname("Auswahl: " + a.Bezeichnung);
  b.Umgebung().BaueMesh(koerper);
  b.Umgebung().AktualisiereSzene();
  Struktur::ErzeugeEintraege();
  MarkiereProjektGeaendert();
}

// The component counterpart of BearbeiteTeil: three texts and the pose, no shape. The new pose has
// to be carried to the members in world space before their meshes are rebuilt.
void BearbeiteKomponente(Szenenbearbeitung& b, Elementverweis element) {
  const int s = b.Station();
  Komponentendaten* c = KomponenteVon(s, element);
  if (c == nullptr) return;
  KomponenteParametrierenAngaben a;
  a.Name = c->Texte[0];
  a.Gruppe = c->Texte[1];
  a.Bezeichnung = c->Texte[2];
  InAngaben(a, *c, s);
  if (!KatalogOberflaeche().KomponenteParametrieren(a)) return;
  c = KomponenteVon(s, element);
  if (c == nullptr) return;
  SetzeFeld(c->Texte[0], a.Name);
  SetzeFeld(c->Texte[1], a.Gruppe);
  SetzeFeld(c->Texte[2], a.Bezeichnung);
  Lage(*c, a.Position, a.Orientierung, a.Drehpunkt);
  b.Umgebung().ZeigeLage(c->Position, c->Drehung);
  b.Beziehungen().TransformiereKomponenteInWelt(KomponentenIndex(element));
  // Rebuilds the selected bodies; BearbeiteGeometrie comes here only when their number equals that
  // of the component's members.
  for (std::int32_t k : b.Auswahl().Koerper) b.Umgebung().BaueMesh(k);
  Struktur::ErzeugeEintraege();
  MarkiereProjektGeaendert();
}

Elementverweis BasisVon(int station, Elementverweis e) {
  if (const Koerperdaten* k = KoerperVon(station, e)) return k->Basis;
  if (const Komponentendaten* c = KomponenteVon(station, e)) return c->Basis;
  return KeinVerweis;
}

// Brings angles of 360 and more below 360 and copies the pose into the start values: 450 becomes
// 90 and 360 becomes 0. Negative angles are kept as they are.
template <class E>
void FalteInStart(E& e) {
  for (int i = 0; i < 3; ++i) {
    if (e.Drehung[i] >= 360.0f) e.Drehung[i] = std::fmod(e.Drehung[i], 360.0f);
    e.Startlage[i] = e.Position[i];
    e.Startlage[3 + i] = e.Drehung[i];
  }
}

}  // namespace

void BearbeiteGeometrie(Szenenbearbeitung& b) {
  Auswahl& a = b.Auswahl();
  if (a.Koerper.Anzahl == 0) return;
  const Koerperdaten* p = Koerper(b.Station(), a.GewaehlterKoerper);
  if (p == nullptr) return;
  // A body without a parent, or one picked by part marking at depth 0, is edited as a body, and
  // only when it is the sole selection. Otherwise the component it resolves to is edited.
  if (p->Mutter == KeinVerweis || (a.TeileMarkieren && a.Markiertiefe == 0)) {
    if (a.Koerper.Anzahl == 1) BearbeiteTeil(b, a.GewaehlterKoerper);
    return;
  }
  // Resolves the picked body first, because the following test reads the current element and its
  // member bodies. Equal counts mean that the marking covers the component and no further bodies.
  a.SelektiereElement(a.GewaehlterKoerper);
  if (a.Mitgliedskoerper.Anzahl == a.Koerper.Anzahl && IstKomponente(a.AktuellesElement))
    BearbeiteKomponente(b, a.AktuellesElement);
}

void SetzeWeltAlsBasis(Szenenbearbeitung& b) { b.SetzeAktiveBasis(KeinVerweis, Weltkoordinaten); }

void SetzeAuswahlAlsBasis(Szenenbearbeitung& b) {
  const int s = b.Station();
  Auswahl& a = b.Auswahl();
  const Koerperdaten* p = Koerper(s, a.GewaehlterKoerper);
  if (p == nullptr) return;
  // A body without a parent becomes the base itself; a member body is represented by the current
  // element of the selection.
  const Elementverweis basis = p->Mutter == KeinVerweis ? a.GewaehlterKoerper : a.AktuellesElement;
  if (KoerperVon(s, basis) == nullptr && KomponenteVon(s, basis) == nullptr) return;
  b.SetzeAktiveBasis(basis, Elementname(s, basis));
}

// Walks from the intended base down its chain of bases and looks for the element. With 7 standing
// on 5, mounting 5 on 7 visits 7, then 5, and reports a loop. Element and base being equal is
// found on the first step.
bool Zirkelbezug(int station, Elementverweis element, Elementverweis basis) {
  if (element == KeinVerweis || basis == KeinVerweis) return false;
  // Bounded: a loop that does not pass the element ends the walk too.
  const int grenze = MaxKoerper + MaxKomponenten + 1;
  Elementverweis e = basis;
  for (int i = 0; i < grenze && e != KeinVerweis; ++i) {
    if (e == element) return true;
    e = BasisVon(station, e);
  }
  return false;
}

// Both elements go back to their start pose first, so that the relative pose is not computed from
// a moved state. The start copy is taken after the pose has been folded, and the world transform
// follows last, first for the element and then for what is associated with it. Callers check for
// loops beforehand.
void SetzeBasisMitLage(Szenenbearbeitung& b, Elementverweis e, Elementverweis basis) {
  const int s = b.Station();
  if (Koerperdaten* k = KoerperVon(s, e)) SetzeKoerperZurueck(*k);
  if (Komponentendaten* c = KomponenteVon(s, e)) SetzeKomponenteZurueck(*c, s);
  if (Koerperdaten* k = KoerperVon(s, basis)) SetzeKoerperZurueck(*k);
  if (Komponentendaten* c = KomponenteVon(s, basis)) SetzeKomponenteZurueck(*c, s);
  Elementbeziehungen& rel = b.Beziehungen();
  rel.SetzeBasisUndLage(e, basis);
  FalteLokaleLage(s, e);
  if (Koerperdaten* k = KoerperVon(s, e)) {
    k->Basis = basis;
    FalteInStart(*k);
    b.Umgebung().ZeigeLage(k->Position, nullptr);
    rel.TransformiereKoerperInWelt(e);
  }
  if (Komponentendaten* c = KomponenteVon(s, e)) {
    c->Basis = basis;
    FalteInStart(*c);
    b.Umgebung().ZeigeLage(c->Position, nullptr);
    rel.TransformiereKomponenteInWelt(KomponentenIndex(e));
  }
  rel.TransformiereAssoziierteInWelt(e);
}

bool TransformiereInAktiveBasis(Szenenbearbeitung& b) {
  Auswahl& a = b.Auswahl();
  if (a.Koerper.Anzahl == 0) return false;
  // With no component selected the first body is moved; otherwise the current element is.
  const Elementverweis e = a.Komponenten.Anzahl == 0 ? a.Koerper[0] : a.AktuellesElement;
  if (e == KeinVerweis) return false;
  const Elementverweis basis = b.AktiveBasis();
  if (basis == e || Zirkelbezug(b.Station(), e, basis)) {
    ZeigeMeldung(ZirkelbezugText, Meldungsart::Warnung);
    return false;
  }
  SetzeBasisMitLage(b, e, basis);
  // The base array is rebuilt once the new base is in the record, before the tree is rebuilt and
  // the project marked.
  b.Beziehungen().ErzeugeBaseArray();
  Struktur::ErzeugeEintraege();
  MarkiereProjektGeaendert();
  return true;
}

// Moves the element the distances were measured for along one axis by the measured gap. The offset
// 0 to 5 gives the axis by halving and the direction by its remainder: offset 3 is axis 1, minus,
// and reads distance 4.
void DockeAnNachbar(Szenenbearbeitung& b, int befehl) {
  CD3DrawSystem* szene = b.Szene();
  const int o = befehl - SzenenCmd::AndockenPlusX;
  if (szene == nullptr || o < 0 || o > 5) return;
  const int achse = o / 2;
  const bool minus = (o % 2) != 0;
  const float d = szene->Abstaende[minus ? 3 + achse : achse];
  // An infinite distance means there is no neighbour on that side, so the element stays where it
  // is.
  if (d >= Unendlich) return;
  const int s = b.Station();
  float* position = nullptr;
  float* start = nullptr;
  if (Koerperdaten* k = KoerperVon(s, szene->Abstandselement)) {
    position = k->Position;
    start = k->Startlage;
  } else if (Komponentendaten* c = KomponenteVon(s, szene->Abstandselement)) {
    position = c->Position;
    start = c->Startlage;
  }
  if (position == nullptr) return;
  position[achse] += minus ? -d : d;
  start[achse] = position[achse];
  b.Umgebung().ZeigeLage(position, nullptr);
  b.Umgebung().TransformiereAuswahl();
  MarkiereProjektGeaendert();
}

void AendereHintergrundfarbe(Szenenbearbeitung& b) {
  std::uint8_t rgb[3] = {Anwendungsdaten.BackgroundColorR, Anwendungsdaten.BackgroundColorG,
                         Anwendungsdaten.BackgroundColorB};
  // The scene's own colour takes precedence over the application's as the starting value; without
  // a scene the latter is used. The choice is written to both.
  if (CD3DrawSystem* s = b.Szene()) std::copy(s->Hintergrundfarbe, s->Hintergrundfarbe + 3, rgb);
  if (!b.Umgebung().WaehleFarbe(rgb)) return;
  if (CD3DrawSystem* s = b.Szene()) std::copy(rgb, rgb + 3, s->Hintergrundfarbe);
  Anwendungsdaten.BackgroundColorR = rgb[0];
  Anwendungsdaten.BackgroundColorG = rgb[1];
  Anwendungsdaten.BackgroundColorB = rgb[2];
  MarkiereProjektGeaendert();
}

void AendereGitterfarbe(Szenenbearbeitung& b) {
  CD3DrawSystem* s = b.Szene();
  if (s == nullptr) return;
  std::uint8_t rgb[3] = {s->Gitterfarbe[0], s->Gitterfarbe[1], s->Gitterfarbe[2]};
  if (b.Umgebung().WaehleFarbe(rgb)) std::copy(rgb, rgb + 3, s->Gitterfarbe);
}

// Brings the chosen bitmap into the project's folder and list if needed, then enters its name for
// the picked face. Files and list are handled before the body is looked at, so a bitmap can stay
// listed although no face receives it.
bool BelegeFlaecheMitTextur(Szenenbearbeitung& b) {
  namespace fs = std::filesystem;
  const std::string ordner = projekt::Projekttexturordner();
  const std::optional<std::string> pfad = b.Umgebung().WaehleBitmap(ordner);
  if (!pfad) return false;
  const fs::path gewaehlt(*pfad);
  const std::string name = gewaehlt.filename().string();
  if (name.empty()) return false;
  std::error_code f1, f2;
  const bool imProjekt = fs::equivalent(gewaehlt.parent_path(), fs::path(ordner), f1) && !f1;
  if (!imProjekt) {
    // Checked before copying, because the copy overwrites and would replace a bitmap that the
    // project already uses under this name.
    if (projekt::SucheProjektTexture(name) >= 0) {
      ZeigeMeldung(BitmapVergebenText, Meldungsart::Warnung);
      return false;
    }
    fs::create_directories(ordner, f2);
    std::error_code fehler;
    fs::copy_file(gewaehlt, fs::path(ordner) / name, fs::copy_options::overwrite_existing, fehler);
    if (fehler) {
      MeldeFehler(SchreibfehlerText((fs::path(ordner) / name).string()));
      return false;
    }
  }
  // A bitmap that lies in the project's folder but was never listed is taken as it is.
  if (projekt::SucheProjektTexture(name) < 0) {
    projekt::ProjektTextureInsertName(name);
    b.Umgebung().LadeProjekttextur(name);
    projekt::ZaehleProjektTexture();
  }
  const int s = b.Station();
  Auswahl& a = b.Auswahl();
  Koerperdaten* k = Koerper(s, a.Texturkoerper);
  // Searching again shows whether the insertion worked; without a list entry the face gets no
  // name.
  if (projekt::SucheProjektTexture(name) < 0 || k == nullptr) return false;
  Renderdaten& r = k->Render;
  const int flaeche = a.Texturflaeche;
  if (flaeche < 0 || flaeche >= r.Subsetanzahl) return false;
  // Names and textures are allocated together on the body's first textured face, and the station's
  // texture count rises by one per body, not per face.
  if (!r.Subsettexturnamen.Vorhanden()) {
    if (!r.Subsettexturnamen.Anlegen(r.Subsetanzahl) || !r.Subsettexturen.Anlegen(r.Subsetanzahl)) {
      // Releases the names when the second allocation fails, since their presence alone is what
      // marks a body as having both arrays.
      r.Subsettexturnamen.Freigeben();
      MeldeSpeichermangel("BelegeFlaecheMitTextur:1");
      return false;
    }
    ++Stationstabelle[s].Texturanzahl;
  }
  Texturname& n = r.Subsettexturnamen[flaeche];
  // Cleared first and filled to at most one less than its size, so the name always ends in a zero.
  n.fill(0);
  std::copy_n(name.begin(), std::min(name.size(), n.size() - 1), n.begin());
  b.Umgebung().BaueMesh(a.Texturkoerper);
  MarkiereProjektGeaendert();
  return true;
}

// Clears one face and, when it was the last textured one, undoes the allocation and the count made
// by BelegeFlaecheMitTextur.
void LoescheFlaechenTextur(Szenenbearbeitung& b) {
  const int s = b.Station();
  Auswahl& a = b.Auswahl();
  Koerperdaten* k = Koerper(s, a.Texturkoerper);
  if (k == nullptr) return;
  Renderdaten& r = k->Render;
  const int f = a.Texturflaeche;
  if (!r.Subsettexturnamen.IndexGueltig(f) || r.Subsettexturnamen[f][0] == 0) return;
  r.Subsettexturnamen[f].fill(0);
  if (r.Subsettexturen.IndexGueltig(f)) r.Subsettexturen[f] = nullptr;
  // Counted after the face's name is cleared, so zero means that no other face of the body has a
  // texture.
  if (ZaehleKoerperTexturen(*k) == 0) {
    --Stationstabelle[s].Texturanzahl;
    r.Subsettexturnamen.Freigeben();
    r.Subsettexturen.Freigeben();
  }
  b.Umgebung().BaueMesh(a.Texturkoerper);
  MarkiereProjektGeaendert();
}
