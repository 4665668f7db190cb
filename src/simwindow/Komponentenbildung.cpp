/*
 * Builds a component from the selected elements, dissolves one again and saves one to a component
 * file. Building collects and allocates first, then appends a record at the centre of the
 * selection and makes the members relative to it. Dissolving runs the other way: members go to the
 * component's own base before its record is removed. References contain list positions, so removal
 * renumbers the records and drops the selection. Saving works on copies of the selected records,
 * which therefore have to be the component's own.
 */
#include "simwindow/Komponentenbildung.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Utilities.h"
#include "model/WireMaintenance.h"
#include "model/WorldTransform.h"
#include "project/Komponentendatei.h"
#include "simwindow/Elemententfernung.h"
#include "simwindow/Geometriebearbeitung.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbearbeitung.h"

namespace {

// Returns a reference into the record, so callers can assign the base through it. The caller
// supplies the fallback variable, which keeps the reference valid when the element does not exist.
Elementverweis& BasisVon(int station, Elementverweis e, Elementverweis& keine) {
  if (Koerperdaten* k = KoerperVon(station, e)) return k->Basis;
  if (Komponentendaten* c = KomponenteVon(station, e)) return c->Basis;
  return keine;
}

// Sets the position and its start copy; rotation and pivot stay.
template <class E>
void SetzeLage(E& e, const D3DXVECTOR3& p) {
  e.Position[0] = e.Startlage[0] = p.x;
  e.Position[1] = e.Startlage[1] = p.y;
  e.Position[2] = e.Startlage[2] = p.z;
}

std::string Text(const char* feld, const char* vorgabe) { return feld[0] != 0 ? std::string(feld) : vorgabe; }

}  // namespace

// Takes both corners of each world box for minimum and maximum, so their order does not matter.
// Boxes from -2 to 4 and from 0 to 10 on one axis give 4. The selection must contain a body.
D3DXVECTOR3 ErmittleAuswahlMitte(Szenenbearbeitung& b) {
  float lo[3] = {Unendlich, Unendlich, Unendlich}, hi[3] = {-Unendlich, -Unendlich, -Unendlich};
  for (std::int32_t k : b.Auswahl().Koerper)
    if (const Koerperdaten* d = KoerperVon(b.Station(), k))
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min({lo[i], d->Weltbox[i], d->Weltbox[i + 3]});
        hi[i] = std::max({hi[i], d->Weltbox[i], d->Weltbox[i + 3]});
      }
  return D3DXVECTOR3((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f);
}

// Asks for the names, then turns the selection into one component. It returns false, with no
// record changed, until the member array has been allocated.
bool KomponenteErstellen(Szenenbearbeitung& b) {
  const int s = b.Station();
  if (!StationGueltig(s)) return false;
  Auswahl& a = b.Auswahl();
  Stationsdaten& st = Stationstabelle[s];
  for (std::int32_t k : a.Koerper) {
    a.SelektiereElement(k);
    std::uint32_t flags = 0;
    if (const Koerperdaten* d = KoerperVon(s, a.AktuellesElement)) flags = d->Flags;
    if (const Komponentendaten* c = KomponenteVon(s, a.AktuellesElement)) flags = c->Flags;
    // One free element in the selection refuses the whole command, before the dialog opens.
    if ((flags & FlagFrei) != 0) {
      ZeigeMeldung(FreieTeileText, Meldungsart::Warnung);
      return false;
    }
  }
  if (a.Koerper.Anzahl == 0) return false;
  KomponenteErstellenAngaben angaben;
  angaben.Station = s;
  if (!b.Umgebung().KomponenteErstellen(angaben)) return false;
  // Checks for room for one more component here, because the new record is written behind the last
  // one without another test.
  if (LegeSzenenfelderAn(s) != 0 || !projekt::PasstInStation(s, 0, 1)) return false;

  // The members first, so a failure leaves every record as it was.
  std::vector<Elementverweis> mitglieder;
  // Consumes a copy of the selection so that a component is entered once, however many of its
  // bodies are selected. With 3 and 4 in one component and 9 alone, the list becomes that
  // component and 9.
  Auswahlliste rest = a.Koerper;
  while (rest.Anzahl > 0) {
    const int j = rest[0];
    a.SelektiereElement(j);
    if (IstKomponente(a.AktuellesElement)) {
      mitglieder.push_back(a.AktuellesElement);
      for (std::int32_t m : a.Mitgliedskoerper) rest.Entferne(m);
    } else {
      mitglieder.push_back(j);
    }
    // Removes the body itself in either case, which guarantees that the loop ends.
    rest.Entferne(j);
  }
  Feld<Elementverweis> feld;
  if (!feld.Anlegen(static_cast<int>(mitglieder.size()))) {
    MeldeSpeichermangel("KomponenteErstellen:1");
    return false;
  }

  const Elementverweis basis = b.AktiveBasis();
  const std::string basisname = b.AktiveBasisName();
  // The world is the active base while poses are computed; the user's base is put back at the end.
  // There is no return in between that could skip this.
  b.SetzeAktiveBasis(KeinVerweis, Weltkoordinaten);
  const D3DXVECTOR3 mitte = ErmittleAuswahlMitte(b);
  float lo[3] = {Unendlich, Unendlich, Unendlich}, hi[3] = {-Unendlich, -Unendlich, -Unendlich};
  for (std::int32_t k : a.Koerper)
    if (const Koerperdaten* d = KoerperVon(s, k))
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min({lo[i], d->Weltbox[i], d->Weltbox[i + 3]});
        hi[i] = std::max({hi[i], d->Weltbox[i], d->Weltbox[i + 3]});
      }
  const int ni = Komponentenzahl(st);
  Komponentendaten& n = st.Komponentenliste[ni];
  n = Komponentendaten();
  st.Komponentenanzahl = ni + 1;
  const Elementverweis nv = KomponentenVerweis(ni);
  n.Index = ni;
  SetzeFeld(n.Texte[0], angaben.Name);
  SetzeFeld(n.Texte[1], angaben.Gruppe);
  SetzeFeld(n.Texte[2], angaben.Bezeichnung);
  SetzeLage(n, mitte);
  // An axis without any box keeps lo above hi and gets the extent 0 instead of a negative one.
  for (int i = 0; i < 3; ++i) n.Ausdehnung[i] = hi[i] >= lo[i] ? hi[i] - lo[i] : 0.0f;

  Elementbeziehungen& rel = b.Beziehungen();
  for (Elementverweis m : mitglieder) {
    Elementverweis keine = KeinVerweis;
    Elementverweis& mb = BasisVon(s, m, keine);
    if (Koerperdaten* d = KoerperVon(s, m)) d->Mutter = nv;
    if (Komponentendaten* c = KomponenteVon(s, m)) c->Mutter = nv;
    // A member whose base lies outside the selection is first put on the world. Since mb refers to
    // the record, a base changed by this call is seen by the next test. Members standing on other
    // selected elements keep their base.
    if (mb != KeinVerweis && a.Koerper.Finde(mb) < 0 && a.Komponenten.Finde(mb) < 0) rel.SetzeBasis(m, KeinVerweis);
    if (mb == KeinVerweis) {
      Einheitsvektoren w;
      if (rel.ErmittleEinheitsvektor(m, OhneBewegung, w)) {
        // The position becomes relative to the new component's centre: world x 10 with a centre at
        // 4 is stored as 6.
        if (Koerperdaten* d = KoerperVon(s, m)) SetzeLage(*d, w.Ursprung - mitte);
        if (Komponentendaten* c = KomponenteVon(s, m)) SetzeLage(*c, w.Ursprung - mitte);
      }
      mb = nv;
    }
    if (IstKoerper(m)) LoescheRoboterSignale(s, m);
  }
  for (std::size_t i = 0; i < mitglieder.size(); ++i) feld[static_cast<long>(i)] = mitglieder[i];
  n.Mitglieder = std::move(feld);
  n.Mitgliederanzahl = static_cast<int>(mitglieder.size());
  // Elements without a parent that stood on a member now stand on the component as a whole. The
  // new members are left out by their parent, the component itself by its index.
  auto istMitglied = [&](Elementverweis v) {
    return v != KeinVerweis && std::find(mitglieder.begin(), mitglieder.end(), v) != mitglieder.end();
  };
  for (int k = 0; k < Koerperzahl(st); ++k) {
    Koerperdaten& d = st.Koerperliste[k];
    if (d.Mutter == KeinVerweis && istMitglied(d.Basis)) d.Basis = nv;
  }
  for (int k = 0; k < Komponentenzahl(st); ++k) {
    Komponentendaten& c = st.Komponentenliste[k];
    if (c.Mutter == KeinVerweis && k != ni && istMitglied(c.Basis)) c.Basis = nv;
  }
  SetzeKomponenteZurueck(n, s);
  rel.TransformiereKomponenteInWelt(ni);
  // Availability 1 creates no file. The result of saving is not used, so the component remains in
  // the station even if that fails.
  if (angaben.Verfuegbarkeit != 1) KomponenteSpeichern(b, ni, angaben.Symbol, false);
  Struktur::ErzeugeEintraege();
  MarkiereProjektGeaendert();
  b.SetzeAktiveBasis(basis, basisname);
  b.Umgebung().AktualisiereRoboter(s);
  return true;
}

// Takes the current element of the selection; nothing happens when it is not a component.
void LoeseKomponente(Szenenbearbeitung& b) {
  const int s = b.Station();
  Auswahl& a = b.Auswahl();
  const Elementverweis cv = a.AktuellesElement;
  Komponentendaten* c = KomponenteVon(s, cv);
  if (c == nullptr) return;
  Stationsdaten& st = Stationstabelle[s];
  LoescheRoboterSignale(s, cv);
  if (Eigenschaftszahl(*c) > 0) {
    for (int i = 0; i < Eigenschaftszahl(*c); ++i) {
      Eigenschaft& p = c->Eigenschaften[i];
      // Each property gives up its signal and its source and sink links while the record still
      // exists; the signal list is rebuilt once, after the last of them.
      LoescheSignal(p.Kennung);
      LoeseQuelleSenke(p);
      --st.Eigenschaftsanzahl;
    }
    ErzeugeSignalliste(s, -1);
  }
  // The members keep their world pose on the released component's base,
  // through its full transform.
  const Elementverweis basis = c->Basis;
  std::vector<Elementverweis> mitglieder(
      c->Mitglieder.begin(), c->Mitglieder.begin() + std::min(c->Mitgliederanzahl, c->Mitglieder.Groesse()));
  for (Elementverweis m : mitglieder) {
    Elementverweis keine = KeinVerweis;
    const Elementverweis mb = BasisVon(s, m, keine);
    // Only members standing directly on the component are remounted; the others stand on something
    // else and keep that base.
    if (mb == cv) SetzeBasisMitLage(b, m, basis);
    if (Koerperdaten* d = KoerperVon(s, m); d != nullptr && d->Mutter == cv) d->Mutter = KeinVerweis;
    if (Komponentendaten* u = KomponenteVon(s, m); u != nullptr && u->Mutter == cv) u->Mutter = KeinVerweis;
  }
  const int i = KomponentenIndex(cv);
  const int n = Komponentenzahl(st);
  // Closes the gap and clears the last slot: removing 1 of 4 moves 2 to 1 and 3 to 2, then empties
  // 3. From here on, c no longer points to the dissolved component.
  for (int j = i; j + 1 < n; ++j) st.Komponentenliste[j] = std::move(st.Komponentenliste[j + 1]);
  st.Komponentenliste[n - 1] = Komponentendaten();
  st.Komponentenanzahl = n - 1;
  FolgeEntfernung(s, cv, basis, &b);
  // Restores the rule that each record's index equals its place in the list.
  for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Index = k;
  for (int k = 0; k < Komponentenzahl(st); ++k) st.Komponentenliste[k].Index = k;
  Struktur::ErzeugeEintraege();
  MarkiereProjektGeaendert();
  b.SetzeBeschriftung("");
  a.LoescheAuswahl();
  b.SetzeFelderGeladen(false);
  b.Umgebung().AktualisiereRoboter(s);
}

// Collects copies of the selected records and gives each its reference in the station as index.
// With ohneLetzte the last selected component is left out.
bool KomponenteSpeichern(Szenenbearbeitung& b, int komponente, int symbol, bool ohneLetzte) {
  const int s = b.Station();
  const Komponentendaten* k = Komponente(s, komponente);
  if (k == nullptr) return false;
  Auswahl& a = b.Auswahl();
  projekt::Komponentenpuffer puffer;
  puffer.Symbol = symbol;
  for (std::int32_t v : a.Koerper)
    if (const Koerperdaten* d = KoerperVon(s, v)) {
      puffer.Koerper.push_back(*d);
      puffer.Koerper.back().Index = v;
    }
  const int letzte = ohneLetzte ? a.Komponenten.Anzahl - 1 : a.Komponenten.Anzahl;
  for (int i = 0; i < letzte; ++i) {
    const Elementverweis v = a.Komponenten[i];
    if (v == KomponentenVerweis(komponente)) continue;
    if (const Komponentendaten* c = KomponenteVon(s, v)) {
      puffer.Komponenten.push_back(*c);
      puffer.Komponenten.back().Index = v;
    }
  }
  // The component is skipped in the loop and appended here, so it is in the buffer exactly once
  // and at the end.
  puffer.Komponenten.push_back(*k);
  puffer.Komponenten.back().Index = KomponentenVerweis(komponente);
  std::string datei;
  if (!projekt::SpeicherKomponente(puffer, *k, Komponententabelle.NaechsteKomponentennummer, &datei)) return false;
  // The table is read again before the catalogue is shown, so that the new entry can be found and
  // selected.
  FuelleKomponententabelle(Anwendungsdaten.Programmordner);
  b.Umgebung().ZeigeImKatalog(k->Texte[1], k->Texte[0]);
  MarkiereProjektGeaendert();
  return true;
}

bool KomponenteSpeichernAls(Szenenbearbeitung& b) {
  const int s = b.Station();
  Komponentendaten* k = KomponenteVon(s, b.Auswahl().AktuellesElement);
  if (k == nullptr) return false;
  // Goes back to the start pose so that a moved pose does not reach the file; this happens even if
  // the dialog is then cancelled.
  SetzeKomponenteZurueck(*k, s);
  KomponenteErstellenAngaben angaben;
  angaben.Station = s;
  angaben.LokalNichtErlaubt = true;
  angaben.Name = Text(k->Texte[0], "Neue Komponente");
  angaben.Gruppe = Text(k->Texte[1], "Neue Gruppe");
  angaben.Bezeichnung = Text(k->Texte[2], "Bezeichnung / Kommentar");
  angaben.Symbol = 31;
  const Elementverweis element = b.Auswahl().AktuellesElement;
  if (!b.Umgebung().KomponenteErstellen(angaben)) return false;
  // Found again through the reference noted before the dialog, not through the old pointer.
  k = KomponenteVon(s, element);
  if (k == nullptr) return false;
  // The texts go into the record first, because KomponenteSpeichern takes name and group from
  // there.
  SetzeFeld(k->Texte[0], angaben.Name);
  SetzeFeld(k->Texte[1], angaben.Gruppe);
  SetzeFeld(k->Texte[2], angaben.Bezeichnung);
  return KomponenteSpeichern(b, KomponentenIndex(element), angaben.Symbol, true);
}
