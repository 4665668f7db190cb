/*
 * Removes the selected elements from a station and repairs what refers to them by index.
 * EntferneAuswahl takes the bodies and then the components one at a time; for each, the record is
 * released, the array is closed up, and FolgeEntfernung carries the new numbering through element
 * records, stacks, producers, clones, robots, partners in other stations, the tool palette and
 * open editors. NachEntfernung holds the one rule they share. The renumbering also shortens the
 * selection lists, and the removal loops depend on that to end.
 */
#include "simwindow/Elemententfernung.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "catalog/Katalogeinfuegung.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/Pfade.h"
#include "model/Signals.h"
#include "model/Utilities.h"
#include "model/WireMaintenance.h"
#include "project/Projektdatei.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/Positionierung.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbearbeitung.h"

// With body 3 removed, a reference to 5 becomes 4, one to 3 becomes none, and one to 2 stays.
// Bodies and components are numbered apart, so removing one kind leaves references to the other
// unchanged.
Elementverweis NachEntfernung(Elementverweis v, Elementverweis weg) {
  if (v == KeinVerweis || weg == KeinVerweis || IstKomponente(v) != IstKomponente(weg) || v < 0) return v;
  if (v == weg) return KeinVerweis;
  return v > weg ? v - 1 : v;
}

namespace {

void Folge(Elementverweis& v, Elementverweis weg) { v = NachEntfernung(v, weg); }

// Removes weg from the list and renumbers the rest.
void FolgeListe(Auswahlliste& liste, Elementverweis weg) {
  // Entries are moved up in place; n never passes i, so no entry is overwritten before it is read.
  int n = 0;
  for (int i = 0; i < liste.Anzahl; ++i) {
    const Elementverweis v = NachEntfernung(liste.Eintraege[i], weg);
    if (v != KeinVerweis) liste.Eintraege[n++] = v;
  }
  liste.Anzahl = n;
}

template <class E>
void FolgeEigenschaften(E& e, Elementverweis weg) {
  for (int i = 0; i < Eigenschaftszahl(e); ++i) {
    Eigenschaft& p = e.Eigenschaften[i];
    // In this category the field holds an element of the same station; in other categories it must
    // not be renumbered.
    if (p.Kategorie == KategorieQuelleSenke) Folge(p.PosGrenzeGesetzt, weg);
  }
}

template <class E>
void FolgeElement(E& e, Elementverweis weg, Elementverweis ersatz) {
  // What stood on the removed element moves to that element's own base. ersatz is already in the
  // new numbering and must not be shifted again, hence the comparison before NachEntfernung.
  e.Basis = e.Basis == weg ? ersatz : NachEntfernung(e.Basis, weg);
  Folge(e.Mutter, weg);
  Folge(e.Halter, weg);
  int n = 0;
  for (int i = 0; i < std::clamp(e.Schieberanzahl, 0, MaxSchieber); ++i) {
    const Elementverweis v = NachEntfernung(e.Schieber[i], weg);
    if (v != KeinVerweis) e.Schieber[n++] = v;
  }
  e.Schieberanzahl = n;
  FolgeEigenschaften(e, weg);
}

// Partners of sources and sinks in any station that name the station's elements.
void FolgePartner(int station, Elementverweis weg) {
  auto folge = [&](auto& e) {
    for (int i = 0; i < Eigenschaftszahl(e); ++i) {
      Eigenschaft& p = e.Eigenschaften[i];
      Stationselementverweis& q = p.NegGrenzeGesetzt;
      // The partner reference carries a station and an element. It is split here, and only
      // partners in the affected station are renumbered and put together again.
      if (p.Kategorie != KategorieQuelleSenke || q == KeinVerweis || StationAusVerweis(q) != station) continue;
      const Elementverweis neu = NachEntfernung(ElementAusVerweis(q), weg);
      q = neu == KeinVerweis ? KeinVerweis : BildeStationselementverweis(station, neu);
    }
  };
  for (int s = 0; s < Stationszahl(); ++s) {
    Stationsdaten& st = Stationstabelle[s];
    for (int k = 0; k < Koerperzahl(st); ++k)
      if (st.Koerperliste[k].Eigenschaftsanzahl > 0) folge(st.Koerperliste[k]);
    for (int k = 0; k < Komponentenzahl(st); ++k)
      if (st.Komponentenliste[k].Eigenschaftsanzahl > 0) folge(st.Komponentenliste[k]);
  }
}

void FolgeStationslisten(Stationsdaten& st, Elementverweis weg) {
  if (st.Stapelliste.Vorhanden())
    for (int p = 0; p < std::clamp(st.Stapelanzahl, 0, MaxStapel); ++p) {
      Stapel& s = st.Stapelliste[p];
      // A stack whose own element goes keeps its place in the list, with no Kennung.
      Folge(s.Kennung, weg);
      int n = 0;
      for (int k = 0; k < std::clamp(s.Gliederanzahl, 0, MaxStapelglieder); ++k) {
        const Elementverweis v = NachEntfernung(s.Glieder[k], weg);
        if (v == KeinVerweis) continue;
        s.Glieder[n] = v;
        // The distances belong to the member at the same position and must move with it.
        std::copy(s.Abstaende[k], s.Abstaende[k] + 3, s.Abstaende[n]);
        ++n;
      }
      // Freed places get the values for unused ones, so no old member remains behind the count.
      for (int k = n; k < MaxStapelglieder; ++k) {
        s.Glieder[k] = KeinVerweis;
        std::fill(s.Abstaende[k], s.Abstaende[k] + 3, Unendlich);
      }
      s.Gliederanzahl = n;
    }
  int n = 0;
  for (int i = 0; i < std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger); ++i) {
    const Elementverweis v = NachEntfernung(st.Erzeuger[i], weg);
    // Entries that were empty before are kept; only an entry that lost its element through this
    // removal drops out.
    if (v == KeinVerweis && st.Erzeuger[i] != KeinVerweis) continue;
    std::memcpy(st.Erzeugername[n], st.Erzeugername[i], sizeof st.Erzeugername[n]);
    st.Erzeuger[n++] = v;
  }
  // Runs up to the old count and therefore has to come before the count is lowered.
  for (int i = n; i < std::clamp(st.Erzeugeranzahl, 0, MaxErzeuger); ++i) {
    st.Erzeuger[i] = KeinVerweis;
    KopiereText(st.Erzeugername[i], "Empty");
  }
  st.Erzeugeranzahl = std::min(st.Erzeugeranzahl, n);
  n = 0;
  for (int i = 0; i < std::clamp(st.Klonanzahl, 0, MaxKlone); ++i) {
    const Elementverweis v = NachEntfernung(st.Klone[i], weg);
    if (v == KeinVerweis && st.Klone[i] != KeinVerweis) continue;
    // A clone whose source goes stays in the list without a source; the entry drops out only when
    // the clone itself is removed.
    st.Klonquellen[n] = NachEntfernung(st.Klonquellen[i], weg);
    st.Klone[n++] = v;
  }
  for (int i = n; i < std::clamp(st.Klonanzahl, 0, MaxKlone); ++i) st.Klone[i] = st.Klonquellen[i] = KeinVerweis;
  st.Klonanzahl = std::min(st.Klonanzahl, n);
}

// Robot records are not removed here. Their references to the base, the robot and the axes are
// renumbered or set to none.
void FolgeRoboter(int station, Elementverweis weg) {
  for (int r = 0; r < Roboterzahl(station); ++r) {
    Roboterdaten& robot = Robotertabelle[station].Roboter[r];
    Folge(robot.Sockelelement, weg);
    Folge(robot.Roboterelement, weg);
    for (int a = 0; a < MaxAchsen; ++a) {
      Folge(robot.Achsbasis[a], weg);
      Folge(robot.Achselement[a], weg);
    }
  }
}

void FolgeBearbeitung(Szenenbearbeitung& b, Elementverweis weg) {
  Auswahl& a = b.Auswahl();
  FolgeListe(a.Koerper, weg);
  FolgeListe(a.Komponenten, weg);
  FolgeListe(a.Mitgliedskoerper, weg);
  FolgeListe(a.Mitgliedskomponenten, weg);
  Folge(a.AktuellesElement, weg);
  Folge(a.GewaehlterKoerper, weg);
  Folge(a.Texturkoerper, weg);
  // A face number has no meaning without its body.
  if (a.Texturkoerper == KeinVerweis) a.Texturflaeche = -1;
  Folge(a.LetzterTooltipkoerper, weg);
  // A base that only changed its number keeps its name; one that was removed gives way to world
  // coordinates.
  const Elementverweis basis = NachEntfernung(b.AktiveBasis(), weg);
  if (basis != b.AktiveBasis()) {
    if (basis == KeinVerweis)
      b.SetzeAktiveBasis(KeinVerweis, Weltkoordinaten);
    else
      b.SetzeAktiveBasis(basis, b.AktiveBasisName());
  }
  // The saved selection holds indexes too and would otherwise bring back wrong elements when it is
  // restored.
  GesicherteAuswahl& g = b.Gesichert();
  Folge(g.GewaehlterKoerper, weg);
  Folge(g.AktuellesElement, weg);
  FolgeListe(g.Koerper, weg);
  FolgeListe(g.Komponenten, weg);
  Folge(g.Abstandselement, weg);
  if (CD3DrawSystem* s = b.Szene()) {
    Folge(s->Abstandselement, weg);
    Folge(s->Zweitauswahl, weg);
    Folge(s->KopiertesElement, weg);
    Folge(s->Auswahlelement, weg);
    Folge(s->Klickelement, weg);
    Folge(s->Klickkomponente, weg);
  }
}

// The project's folder of mesh copies: <project folder><project name>/.
std::filesystem::path Projektverzeichnis() { return std::filesystem::path(projekt::Projektpraefix()); }

// Accepts just a single name without path parts, so that joining it to the project folder cannot
// lead to another place or to the folder itself.
bool SchlichterName(const char* name) {
  const std::string n(name);
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\:") == std::string::npos;
}

bool MeshdateiBenutzt(const char* name, int station, int ohne) {
  for (int s = 0; s < Stationszahl(); ++s) {
    const Stationsdaten& st = Stationstabelle[s];
    for (int k = 0; k < Koerperzahl(st); ++k) {
      // The body about to go does not count as a user of its own file.
      if (s == station && k == ohne) continue;
      if (std::strncmp(st.Koerperliste[k].Modellname, name, ModellnameLaenge) == 0) return true;
    }
  }
  return false;
}

// The project's copy of a mesh file goes with the last body that uses it.
void LoescheMeshkopie(Koerperdaten& d, int station, int index) {
  if ((d.Form >> 16) != 5 || d.Modellname[0] == 0) return;
  if (MeshdateiBenutzt(d.Modellname, station, index)) return;
  // Files are removed only for a named project; the name in the record is cleared in either case.
  if (SchlichterName(d.Modellname) && !Anwendungsdaten.Projektname.empty() &&
      Anwendungsdaten.Projektname != "Unknown") {
    const std::filesystem::path ordner = Projektverzeichnis();
    // With the error code a file that is missing or locked does not throw, and the removal of the
    // body goes on.
    std::error_code fehler;
    std::filesystem::remove(ordner / (std::string(d.Modellname) + ".x"), fehler);
    LoescheVerzeichnis(ordner / d.Modellname, ordner);
  }
  SetzeFeld(d.Modellname, "");
}

template <class E>
void LoeseEigenschaften(E& e, Stationsdaten& st) {
  for (int i = 0; i < Eigenschaftszahl(e); ++i) {
    Eigenschaft& p = e.Eigenschaften[i];
    // Signals and partner links are released while the record is still in its place, because the
    // shifting that follows overwrites it.
    LoescheSignal(p.Kennung);
    LoeseQuelleSenke(p);
    --st.Eigenschaftsanzahl;
  }
}

void EntferneKoerper(Szenenbearbeitung& b, int d) {
  const int station = b.Station();
  Stationsdaten& st = Stationstabelle[station];
  Koerperdaten& k = st.Koerperliste[d];
  // k refers to the array slot, which holds the next body after the shift. The base therefore has
  // to be copied now.
  const Elementverweis basis = k.Basis;
  LoeseEigenschaften(k, st);
  if (k.Render.Subsettexturnamen.Vorhanden()) --st.Texturanzahl;
  LoescheMeshkopie(k, station, d);
  // The mesh is released under the old index, before the bodies behind it move down.
  b.Umgebung().GibMeshFrei(d);
  const int n = Koerperzahl(st);
  // With five bodies and d=1, bodies 2, 3, 4 move to 1, 2, 3, and slot 4 is reset to an empty
  // record.
  for (int i = d; i + 1 < n; ++i) st.Koerperliste[i] = std::move(st.Koerperliste[i + 1]);
  st.Koerperliste[n - 1] = Koerperdaten();
  st.Koerperanzahl = n - 1;
  // The array and the count must already be closed up, since the renumbering walks over the
  // remaining bodies.
  FolgeEntfernung(station, KoerperVerweis(d), basis, &b);
}

// Follows the same order as EntferneKoerper. The member bodies are not removed here; their owner
// reference becomes none through FolgeEntfernung.
void EntferneKomponente(Szenenbearbeitung& b, int i) {
  const int station = b.Station();
  Stationsdaten& st = Stationstabelle[station];
  Komponentendaten& c = st.Komponentenliste[i];
  const Elementverweis basis = c.Basis;
  LoeseEigenschaften(c, st);
  const int n = Komponentenzahl(st);
  for (int j = i; j + 1 < n; ++j) st.Komponentenliste[j] = std::move(st.Komponentenliste[j + 1]);
  st.Komponentenliste[n - 1] = Komponentendaten();
  st.Komponentenanzahl = n - 1;
  FolgeEntfernung(station, KomponentenVerweis(i), basis, &b);
}

}  // namespace

void LoescheRoboterSignale(int station, Elementverweis element) {
  for (int r = 0; r < Roboterzahl(station); ++r) {
    Roboterdaten& robot = Robotertabelle[station].Roboter[r];
    // Acts on robots whose base is the given element. Without an element nothing happens, even for
    // robots that have no base.
    if (element == KeinVerweis || robot.Sockelelement != element) continue;
    // The types 0, 1, 2 stand for 8, 16, 32 signals, limited to the size of the arrays. Other
    // values are pulled into this range.
    const int ein = std::min(8 << std::clamp(robot.TypDigiIn, 0, 2), MaxRoboterIOBits);
    const int aus = std::min(8 << std::clamp(robot.TypDigiOut, 0, 2), MaxRoboterIOBits);
    for (int i = 0; i < ein; ++i) {
      LoescheSignal(robot.SignaleDigiIn[i]);
      robot.SignaleDigiIn[i] = KeineKennung;
    }
    for (int i = 0; i < aus; ++i) {
      LoescheSignal(robot.SignaleDigiOut[i]);
      robot.SignaleDigiOut[i] = KeineKennung;
    }
    projekt::LoescheParameterListen(robot);
  }
}

// Expects that the element has already left its array. It must run exactly once for each removal,
// as a second run would lower the same references again.
void FolgeEntfernung(int station, Elementverweis weg, Elementverweis ersatzBasis, Szenenbearbeitung* bearbeitung) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  // The replacement base was read before the removal: with element 5 gone, its base 8 is now 7. An
  // element that was its own base leaves no replacement.
  const Elementverweis ersatz = NachEntfernung(ersatzBasis, weg);
  for (int k = 0; k < Koerperzahl(st); ++k) FolgeElement(st.Koerperliste[k], weg, ersatz);
  for (int k = 0; k < Komponentenzahl(st); ++k) {
    Komponentendaten& c = st.Komponentenliste[k];
    FolgeElement(c, weg, ersatz);
    int n = 0;
    const int m = std::min(c.Mitgliederanzahl, c.Mitglieder.Groesse());
    for (int i = 0; i < m; ++i) {
      const Elementverweis v = NachEntfernung(c.Mitglieder[i], weg);
      if (v != KeinVerweis) c.Mitglieder[n++] = v;
    }
    c.Mitgliederanzahl = n;
  }
  FolgeStationslisten(st, weg);
  FolgeRoboter(station, weg);
  FolgePartner(station, weg);
  if (Einfuegebasis.Station == station) {
    const Elementverweis e = NachEntfernung(Einfuegebasis.Element, weg);
    if (e == KeinVerweis && Einfuegebasis.Element != KeinVerweis)
      SetzeEinfuegebasis(station, KeinVerweis, Weltkoordinaten);
    else
      Einfuegebasis.Element = e;
  }
  Positionierpalette& palette = Werkzeugpalette();
  // The palette's slots belong to the focused station, so the same numbers mean other elements
  // when another station has the focus.
  if (palette.Fokusstation == station) {
    Folge(palette.Slots.P, weg);
    Folge(palette.Slots.R, weg);
    palette.Spiegele();
  }
  if (bearbeitung != nullptr) FolgeBearbeitung(*bearbeitung, weg);
  Szenenbearbeitung* offen = BearbeitungVon(station);
  // The editor passed in may also be the one open for the station; the comparison keeps its lists
  // from being shifted twice.
  if (offen != nullptr && offen != bearbeitung) FolgeBearbeitung(*offen, weg);
}

void EntferneAuswahl(Szenenbearbeitung& b) {
  const int station = b.Station();
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  Auswahl& a = b.Auswahl();
  CD3DrawSystem* szene = b.Szene();
  // Scene updates are held back while records and indexes do not match, and the previous value is
  // put back at the end.
  const std::int32_t zeichnen = szene != nullptr ? szene->Aktualisierungsfreigabe : 1;
  if (szene != nullptr) szene->Aktualisierungsfreigabe = 0;

  const Elementverweis element = a.AktuellesElement;
  // Has to come first: it finds the robots by their base element, and that reference is lost once
  // the element is removed.
  LoescheRoboterSignale(station, element);
  Elementverweis basis = KeinVerweis;
  if (const Koerperdaten* k = KoerperVon(station, element)) basis = k->Basis;
  if (const Komponentendaten* c = KomponenteVon(station, element)) basis = c->Basis;
  Simulation(station).SetzeQuelleSenkeTeil(element, basis, 0);
  if (b.AktiveBasis() != KeinVerweis &&
      (a.Koerper.Finde(b.AktiveBasis()) >= 0 || a.Komponenten.Finde(b.AktiveBasis()) >= 0))
    b.SetzeAktiveBasis(KeinVerweis, Weltkoordinaten);

  // Bodies first, so a selected component has lost its bodies when it goes.
  while (a.Koerper.Anzahl > 0) {
    // EntferneKoerper takes d out of the list and lowers the larger indexes. A selection of {2, 5,
    // 7} becomes {4, 6}, then {5}, then empty, so the first entry is read anew in each pass.
    const int d = a.Koerper[0];
    // An entry without a record would not be removed by the renumbering and would keep the loop
    // running, so it is dropped directly.
    if (KoerperVon(station, d) == nullptr) {
      a.Koerper.Entferne(d);
      continue;
    }
    EntferneKoerper(b, d);
    if (a.Koerper.Anzahl > 0 && a.Koerper[0] == d && KoerperVon(station, d) == nullptr) a.Koerper.Entferne(d);
  }
  while (a.Komponenten.Anzahl > 0) {
    const Elementverweis c = a.Komponenten[0];
    if (KomponenteVon(station, c) == nullptr) {
      a.Komponenten.Entferne(c);
      continue;
    }
    EntferneKomponente(b, KomponentenIndex(c));
  }
  // Each record also stores its own position, which the shifting has made out of date.
  for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Index = k;
  for (int k = 0; k < Komponentenzahl(st); ++k) st.Komponentenliste[k].Index = k;

  b.Umgebung().AktualisiereSzene();
  a.GewaehlterKoerper = -1;
  // The tree entries are built after all removals and the new Index values, so they refer to the
  // final numbering.
  Struktur::ErzeugeEintraege();
  b.SetzeBeschriftung("");
  ErzeugeSignalliste(station, -1);
  b.Umgebung().AktualisiereRoboter(station);
  b.SetzeFelderGeladen(false);
  MarkiereProjektGeaendert();
  if (szene != nullptr) szene->Aktualisierungsfreigabe = zeichnen;
}
