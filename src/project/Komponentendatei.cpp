/*
 * Stores a group of bodies and components as a component file and inserts such a file into a
 * station. Saving renumbers the references from station places to places in the file, and
 * inserting shifts them behind the elements the station already has. FuegeKomponenteEin sets the
 * order: bodies and components are appended first, then references are shifted, then properties
 * and textures are attached, as these steps rely on the station's new counts. Textures travel
 * along as files, into MyTexture on saving and into the project's texture folder on inserting.
 */
#include "project/Komponentendatei.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "platform/text/CNumbers.h"
#include "project/Anbindung.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"
#include "project/Projekt.h"
#include "project/Stationsdatei.h"

namespace projekt {

namespace {

template <int N>
std::string Feldtext(const char (&f)[N]) {
  return std::string(f, strnlen(f, N));
}

std::string Name(const Texturname& n) { return std::string(n.data(), strnlen(n.data(), n.size())); }

// A texture name from a file must stay a file of one folder.
std::string Bereinigt(const std::string& name) { return IstReinerDateiname(name) ? name : std::string(); }

// Turns a place in the file into a place in the station; the last two numbers are the station's
// counts after the insert. With an offset of 10 and 15 bodies, 3 becomes 13, while 7 would be 17
// and is dropped to KeinVerweis. Other negative values are dropped too.
void Verschiebe(Elementverweis& v, int koerperVersatz, int komponentenVersatz, int koerper, int komponenten) {
  if (v == KeinVerweis) return;
  if (v < 0) {
    v = KeinVerweis;
    return;
  }
  if (IstKomponente(v)) {
    // Computed in 64 bits, so a large index from a file cannot overflow. A reference with a bit
    // set beyond the component mark and the low 28 bits is dropped.
    const long long i = static_cast<long long>(KomponentenIndex(v)) + komponentenVersatz;
    v = ((v & ~(KomponentenBit | 0x0FFFFFFF)) == 0 && i < komponenten) ? KomponentenVerweis(static_cast<int>(i))
                                                                       : KeinVerweis;
  } else {
    const long long i = static_cast<long long>(v) + koerperVersatz;
    v = i < koerper ? static_cast<Elementverweis>(i) : KeinVerweis;
  }
}

}  // namespace

// Eight hex digits, filled with zeros: 26 gives U0000001a.cmp.
std::string Komponentendateiname(int laufnummer) {
  return text::FormatC("U%08x.cmp", static_cast<unsigned>(laufnummer));
}
std::string Benutzerkomponentenordner() {
  return FindeVorhandenenPfad(Verbinde(Anwendungsdaten.Programmordner, "MyComponents"));
}
std::string Benutzertexturordner() {
  return FindeVorhandenenPfad(Verbinde(Anwendungsdaten.Programmordner, "MyTexture"));
}

// Sorts and renumbers the caller's buffer in place: afterwards Basis, Mutter and the members hold
// file references, while Index keeps the station's number. komponente only supplies the three
// texts of the Info section.
bool SpeicherKomponente(Komponentenpuffer& p, const Komponentendaten& komponente, int& laufnummer,
                        std::string* geschrieben) {
  const std::string ordner = Benutzerkomponentenordner();
  ErzeugeOrdner(ordner);
  const std::string datei = Verbinde(ordner, Komponentendateiname(laufnummer));
  // Counted up before anything is written, so a failed save uses up its number as well.
  ++laufnummer;

  // The place after sorting becomes the number in the file, so elements keep the order they had in
  // the station.
  std::stable_sort(p.Koerper.begin(), p.Koerper.end(),
                   [](const Koerperdaten& a, const Koerperdaten& b) { return a.Index < b.Index; });
  std::stable_sort(p.Komponenten.begin(), p.Komponenten.end(),
                   [](const Komponentendaten& a, const Komponentendaten& b) { return a.Index < b.Index; });
  // Station references to file references; what the buffer does not hold becomes -1.
  std::unordered_map<Elementverweis, Elementverweis> neu;
  // Bodies 4 and 9 become 0 and 1, and a reference to 9 is later turned into 1.
  for (std::size_t i = 0; i < p.Koerper.size(); ++i) neu[p.Koerper[i].Index] = static_cast<Elementverweis>(i);
  for (std::size_t i = 0; i < p.Komponenten.size(); ++i)
    neu[p.Komponenten[i].Index] = KomponentenVerweis(static_cast<int>(i));
  auto nummeriere = [&](Elementverweis& v) {
    if (v == KeinVerweis) return;
    auto it = neu.find(v);
    v = it == neu.end() ? KeinVerweis : it->second;
  };
  for (auto& k : p.Koerper) {
    nummeriere(k.Basis);
    nummeriere(k.Mutter);
  }
  for (auto& k : p.Komponenten) {
    nummeriere(k.Basis);
    nummeriere(k.Mutter);
    for (int m = 0; m < k.Mitgliederanzahl && m < k.Mitglieder.Groesse(); ++m) nummeriere(k.Mitglieder[m]);
  }

  const std::string tmp = TemporaererName(datei);
  Profilschreiber w(tmp);
  w.Schreibe("Info", "Gruppe", Feldtext(komponente.Texte[1]));
  w.Schreibe("Info", "Bezeichnung", Feldtext(komponente.Texte[0]));
  w.Schreibe("Info", "Kommentar", Feldtext(komponente.Texte[2]));
  w.Schreibe("Info", "Icon", text::FormatInt(p.Symbol));
  int eigenschaften = 0;
  for (const auto& k : p.Koerper) eigenschaften += Eigenschaftszahl(k);
  for (const auto& k : p.Komponenten) eigenschaften += Eigenschaftszahl(k);
  w.Schreibe(SektionKoerper, AnzahlSchluessel, text::FormatInt(static_cast<long long>(p.Koerper.size())));
  w.Schreibe(SektionKomponenten, AnzahlSchluessel, text::FormatInt(static_cast<long long>(p.Komponenten.size())));
  w.Schreibe(SektionEigenschaften, AnzahlSchluessel, text::FormatInt(eigenschaften));
  w.Schreibe(SektionTexturen, AnzahlSchluessel, "0");
  int e = 0;
  for (std::size_t i = 0; i < p.Koerper.size(); ++i) {
    const Koerperdaten& k = p.Koerper[i];
    w.Schreibe(SektionKoerper, Satzschluessel('K', static_cast<int>(i)), Koerperzeile(k, true));
    // One number e runs on through the bodies and then the components; the owner in the line tells
    // them apart.
    for (int j = 0; j < Eigenschaftszahl(k); ++j)
      w.Schreibe(SektionEigenschaften, Satzschluessel('E', e++),
                 Eigenschaftszeile(static_cast<std::int32_t>(i), KeineKennung, k.Eigenschaften[j]));
  }
  for (std::size_t i = 0; i < p.Komponenten.size(); ++i) {
    const Komponentendaten& k = p.Komponenten[i];
    w.Schreibe(SektionKomponenten, Satzschluessel('K', static_cast<int>(i)), Komponentenzeile(k));
    for (int j = 0; j < Eigenschaftszahl(k); ++j)
      w.Schreibe(SektionEigenschaften, Satzschluessel('E', e++),
                 Eigenschaftszeile(KomponentenVerweis(static_cast<int>(i)), KeineKennung, k.Eigenschaften[j]));
  }
  int t = 0;
  const std::string projekttexturen = Projekttexturordner();
  const std::string benutzertexturen = Benutzertexturordner();
  for (std::size_t i = 0; i < p.Koerper.size(); ++i) {
    const Koerperdaten& k = p.Koerper[i];
    const int slots = TexturslotsZumSchreiben(k);
    // Bodies without a list get no line, so the T number is not the body's number; the line itself
    // holds that.
    if (slots < 0) continue;
    w.Schreibe(SektionTexturen, Satzschluessel('T', t++),
               Texturzeilentext(static_cast<std::int32_t>(i), slots, k.Render.Subsettexturnamen.get()));
    for (int s = 0; s < slots; ++s) {
      const std::string name = Bereinigt(Name(k.Render.Subsettexturnamen[s]));
      if (name.empty()) continue;
      ErzeugeOrdner(benutzertexturen);
      KopiereDatei(FindeVorhandenenPfad(Verbinde(projekttexturen, name)), Verbinde(benutzertexturen, name));
    }
  }
  w.Schreibe(SektionTexturen, AnzahlSchluessel, text::FormatInt(t));
  // The file gets its real name only when it is complete; otherwise the temporary one is deleted.
  if (!w.Abschliessen() || !BenenneDateiUm(tmp, datei)) {
    LoescheDatei(tmp);
    MeldeFehler(SchreibfehlerText(datei));
    return false;
  }
  if (geschrieben) *geschrieben = datei;
  return true;
}

// Index and Freistation are left to the caller, which knows the element's place and station.
// Render starts fresh because the line holds no mesh or texture data.
void LadeKoerper(int n, const std::string& datei, Koerperdaten& k) {
  LeseKoerperzeile(LeseSatz(datei, SektionKoerper, Satzschluessel('K', n)), k);
  k.Render = Renderdaten();
  k.Markiert = 0;
  k.Nebenmarkiert = 0;
}

bool AdKompToForm(int n, const std::string& datei, Komponentendaten& k, int zielstation) {
  if (!LeseKomponentenzeile(LeseSatz(datei, SektionKomponenten, Satzschluessel('K', n)), k)) {
    MeldeSpeichermangel("AdKompToForm:1");
    return false;
  }
  k.Freistation = (k.Flags & FlagFrei) ? zielstation : -1;
  return true;
}

// Must run after the elements are in and counted. Gives 0 when the station is invalid or the count
// or a line is missing; properties attached before the gap stay.
int LadeKomponenteneigenschaften(const std::string& datei, int station, int koerperVersatz, int komponentenVersatz) {
  if (!StationGueltig(station)) return 0;
  Stationsdaten& s = Stationstabelle[station];
  long long anzahl = 0;
  if (!LeseAnzahl(datei, SektionEigenschaften, anzahl) || anzahl < 0) return 0;
  for (long long n = 0; n < anzahl; ++n) {
    const std::string zeile = LeseSatz(datei, SektionEigenschaften, Satzschluessel('E', static_cast<int>(n)));
    if (IstFehlend(zeile)) return 0;
    Eigenschaft e;
    std::int32_t besitzer = 0;
    LeseEigenschaftszeile(zeile, besitzer, e);
    e.Laufzustand = 0;
    e.Taktzahl = 1;
    // A file's keys and partners name elements of the station it came from.
    e.Kennung = KeineKennung;
    if (e.Kategorie == KategorieQuelleSenke) Partnerverweis(e) = KeinVerweis;
    Elementverweis v = besitzer;
    Verschiebe(v, koerperVersatz, komponentenVersatz, s.Koerperanzahl, s.Komponentenanzahl);
    // Only the elements this insert brought in can own the file's properties.
    bool angehaengt = false;
    // With 4 components before the insert, owner 0 of the file is station component 4; lower
    // places belong to elements that were there before.
    if (IstKomponente(v) && KomponentenIndex(v) >= komponentenVersatz)
      angehaengt = FuegeEigenschaftHinzu(s.Komponentenliste[KomponentenIndex(v)], e);
    else if (IstKoerper(v) && v >= koerperVersatz)
      angehaengt = FuegeEigenschaftHinzu(s.Koerperliste[v], e);
    if (angehaengt) ++s.Eigenschaftsanzahl;
  }
  return 1;
}

// Unlike UebernehmeTexturen this uses the file's body numbers directly as places in vorschau, and
// it copies no files. Lines for bodies outside the list are skipped.
int LadeVorschautexturen(const std::string& datei, std::vector<Koerperdaten>& vorschau) {
  long long anzahl = 0;
  if (!LeseAnzahl(datei, SektionTexturen, anzahl) || anzahl < 0) return 0;
  for (long long n = 0; n < anzahl; ++n) {
    const std::string zeile = LeseSatz(datei, SektionTexturen, Satzschluessel('T', static_cast<int>(n)));
    if (IstFehlend(zeile)) return 0;
    Texturzeile t = LeseTexturzeile(zeile);
    if (t.Koerper < 0 || static_cast<std::size_t>(t.Koerper) >= vorschau.size()) continue;
    if (!SetzeTexturliste(vorschau[static_cast<std::size_t>(t.Koerper)], t)) return 0;
  }
  return 1;
}

int UebernehmeTexturen(const std::string& datei, int station, int koerperVersatz, bool ausBenutzerordner) {
  if (!StationGueltig(station)) return 0;
  Stationsdaten& s = Stationstabelle[station];
  long long anzahl = 0;
  if (!LeseAnzahl(datei, SektionTexturen, anzahl) || anzahl < 0) return 0;
  const std::string quellordner = ausBenutzerordner
                                      ? Benutzertexturordner()
                                      : FindeVorhandenenPfad(Verbinde(Anwendungsdaten.Programmordner, "Texture"));
  for (long long n = 0; n < anzahl; ++n) {
    const std::string zeile = LeseSatz(datei, SektionTexturen, Satzschluessel('T', static_cast<int>(n)));
    if (IstFehlend(zeile)) return 0;
    Texturzeile t = LeseTexturzeile(zeile);
    const long long b = static_cast<long long>(t.Koerper) + koerperVersatz;
    // The file's own number is tested as well: -2 with an offset of 10 would otherwise hit body 8,
    // which was there before.
    if (t.Koerper < 0 || b >= s.Koerperanzahl) continue;
    Koerperdaten& k = s.Koerperliste[static_cast<long>(b)];
    const bool hatteListe = k.Render.Subsettexturnamen.Vorhanden();
    if (!SetzeTexturliste(k, t)) {
      MeldeSpeichermangel("UebernehmeTexturen:1");
      return 0;
    }
    const bool hatListe = k.Render.Subsettexturnamen.Vorhanden();
    // Tracks the bodies that hold a list, so replacing a list changes nothing, a new one adds 1
    // and a removed one takes 1 away.
    s.Texturanzahl += (hatListe ? 1 : 0) - (hatteListe ? 1 : 0);
    if (!hatListe) continue;
    for (int i = 0; i < t.Slotanzahl; ++i) {
      const std::string& name = t.Namen[static_cast<std::size_t>(i)];
      // A name the project already knows is not copied again, so its present file is kept even if
      // the source has other content.
      if (name.empty() || SucheProjektTexture(name) >= 0) continue;
      const std::string ziel = Projekttexturordner();
      ErzeugeOrdner(ziel);
      KopiereDatei(FindeVorhandenenPfad(Verbinde(quellordner, name)), Verbinde(ziel, name));
      NimmProjekttexturAuf(station, name);
    }
  }
  return 1;
}

// Reaching the limits exactly is allowed. Negative counts are refused without a message, too many
// elements with one.
bool PasstInStation(int station, long long koerper, long long komponenten) {
  if (!StationGueltig(station) || koerper < 0 || komponenten < 0) return false;
  const Stationsdaten& s = Stationstabelle[station];
  if (s.Koerperanzahl + koerper <= MaxKoerper && s.Komponentenanzahl + komponenten <= MaxKomponenten) return true;
  // The literal is split after the first escaped letter because the c that follows is a hex digit
  // and would be read into the escape.
  MeldeFehler(
      text::FormatC("Die Komponente passt nicht mehr in die Station:\nh\xC3\xB6"
                    "chstens %d K\xC3\xB6rper und %d Komponenten sind m\xC3\xB6glich.",
                    MaxKoerper, MaxKomponenten));
  return false;
}

// Gives the place of the first new component without a Mutter, or -1. That also comes back when
// the file has no such component, although its elements are then in the station.
int FuegeKomponenteEin(const std::string& dateiname, int station, bool ausBenutzerordner, bool meshesBauen) {
  if (!StationGueltig(station)) return -1;
  const std::string datei = FindeVorhandenenPfad(dateiname);
  if (!DateiVorhanden(datei)) return -1;
  Stationsdaten& s = Stationstabelle[station];
  const int fehlt = LegeSzenenfelderAn(station);
  if (fehlt != 0) {
    MeldeSpeichermangel(text::FormatC("LadeSimulation:%d", fehlt));
    return -1;
  }
  // A missing count is taken as 0, and the room is checked before the first element is written.
  const long long koerper = text::AtoiC(LeseProfil(datei, SektionKoerper, AnzahlSchluessel, "0"));
  const long long komponenten = text::AtoiC(LeseProfil(datei, SektionKomponenten, AnzahlSchluessel, "0"));
  if (!PasstInStation(station, koerper, komponenten)) return -1;
  const int ob = s.Koerperanzahl;
  const int oc = s.Komponentenanzahl;
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[ob + i];
    k = Koerperdaten();
    LadeKoerper(i, datei, k);
    k.Index = ob + i;
    k.Freistation = (k.Flags & FlagFrei) ? station : -1;
    s.Koerperanzahl = ob + i + 1;
  }
  for (int i = 0; i < komponenten; ++i) {
    Komponentendaten& k = s.Komponentenliste[oc + i];
    k = Komponentendaten();
    // The components read so far stay; references to the ones not read exceed the count and are
    // dropped by Verschiebe.
    if (!AdKompToForm(i, datei, k, station)) break;
    k.Index = oc + i;
    s.Komponentenanzahl = oc + i + 1;
  }
  // A separate pass, because a body may refer to a component or a later body and the final counts
  // have to be known. With 10 old bodies and 3 new ones, a Mutter of 2 becomes 12.
  for (int i = ob; i < s.Koerperanzahl; ++i) {
    Verschiebe(s.Koerperliste[i].Basis, ob, oc, s.Koerperanzahl, s.Komponentenanzahl);
    Verschiebe(s.Koerperliste[i].Mutter, ob, oc, s.Koerperanzahl, s.Komponentenanzahl);
  }
  for (int i = oc; i < s.Komponentenanzahl; ++i) {
    Komponentendaten& k = s.Komponentenliste[i];
    Verschiebe(k.Basis, ob, oc, s.Koerperanzahl, s.Komponentenanzahl);
    Verschiebe(k.Mutter, ob, oc, s.Koerperanzahl, s.Komponentenanzahl);
    for (int m = 0; m < k.Mitgliederanzahl && m < k.Mitglieder.Groesse(); ++m)
      Verschiebe(k.Mitglieder[m], ob, oc, s.Koerperanzahl, s.Komponentenanzahl);
  }
  BereinigeVerweise(station);
  LadeKomponenteneigenschaften(datei, station, ob, oc);
  UebernehmeTexturen(datei, station, ob, ausBenutzerordner);
  // Meshes come last, when the bodies have their references and texture names, and only while the
  // station's simulation window is flagged open.
  if (meshesBauen && Anbindung().ErzeugeKoerperMesh &&
      Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station])
    for (int i = ob; i < s.Koerperanzahl; ++i) Anbindung().ErzeugeKoerperMesh(station, s.Koerperliste[i]);
  for (int i = oc; i < s.Komponentenanzahl; ++i)
    if (s.Komponentenliste[i].Mutter == KeinVerweis) return i;
  return -1;
}

}  // namespace projekt
