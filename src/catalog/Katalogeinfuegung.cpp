/*
 * Turns a catalogue entry, named by its group and entry texts, into bodies and components of a
 * station. A double click and a drop both end in FuegeKatalogeintragEin, which picks one of two
 * ways by the file name found for the texts: one new body, or all that a component file holds.
 * Both ways check the room, fetch the mounting base and run the dialog before the station changes;
 * meshes, tree and the project's changed flag follow. Mesh files are copied into the project
 * folder before a body showing them is built.
 */
#include "catalog/Katalogeinfuegung.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalog/Katalogbaum.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/Teiletabelle.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/MeshModel.h"
#include "model/Modellschleifen.h"
#include "model/Pfade.h"
#include "model/Utilities.h"
#include "platform/ini/Profile.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Anbindung.h"
#include "project/Komponentendatei.h"

namespace fs = std::filesystem;

EinfuegebasisSatz Einfuegebasis;

namespace {

// The standard surface answers both dialogs with cancel, so nothing is inserted until another one
// is installed. The pointer is never null, because SetzeKatalogoberflaeche turns null back into
// this object.
Katalogoberflaeche standardoberflaeche;
Katalogoberflaeche* oberflaeche = &standardoberflaeche;

const bool gemeldet = MeldeRuecksetzer([] {
  Einfuegebasis = EinfuegebasisSatz();
  oberflaeche = &standardoberflaeche;
});

// Writes a placement twice, into the live fields and into startlage, so that both agree right
// after an insertion. startlage packs three vectors: p at 0 to 2, o at 3 to 5, d at 6 to 8; o[1]
// lands at index 4.
void SetzeLage(float position[3], float drehung[3], float drehpunkt[3], float startlage[9], const float p[3],
               const float o[3], const float d[3]) {
  for (int a = 0; a < 3; ++a) {
    position[a] = startlage[a] = p[a];
    drehung[a] = startlage[3 + a] = o[a];
    drehpunkt[a] = startlage[6 + a] = d[a];
  }
}

// A stored reference can outlive its element, so it is tested against the current counts. A body
// reference is the index itself: with 3 bodies, 0 to 2 exist and 3 does not. A component reference
// is first turned into an index of its own list.
bool ElementVorhanden(int station, Elementverweis e) {
  if (!StationGueltig(station) || e == KeinVerweis || e < 0) return false;
  const Stationsdaten& s = Stationstabelle[station];
  if (IstKomponente(e)) return KomponentenIndex(e) < s.Komponentenanzahl;
  return e < s.Koerperanzahl;
}

// The count of a component file's section; "Unknown" and other texts count 0.
long long Anzahl(const fs::path& datei, const char* sektion) {
  const long long n = text::AtoiC(GetProfileStringUtf8(sektion, "Anzahl", "Unknown", datei, 512));
  return std::max(0LL, n);
}

fs::path KomponentendateiVon(const std::string& gruppe, const std::string& eintrag) {
  const KomponententabelleSatz& t = Komponententabelle;
  for (int g = 0; g < t.Gruppenanzahl; ++g) {
    if (t.Gruppenname[g] != gruppe) continue;
    for (int e = 0; e < t.Eintragsanzahl[g]; ++e)
      if (t.Bezeichnung[g][e] == eintrag) return Komponentendatei(Anwendungsdaten.Programmordner, g, e);
  }
  return {};
}

void Abschliessen(int station) {
  KatalogOberflaeche().AktualisiereStrukturbaum();
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  (void)station;
}

Katalogergebnis FuegeTeilEin(int station, const std::string& gruppe, const std::string& eintrag, bool cad) {
  Stationsdaten& s = Stationstabelle[station];
  if (!projekt::PasstInStation(station, 1, 0)) return Katalogergebnis::KeinPlatz;
  const EinfuegebasisSatz basis = EinfuegebasisFuer(station);
  TeilParametrierenAngaben a;
  a.Station = station;
  a.Teilname = eintrag;
  a.Gruppenname = gruppe;
  a.Bezeichnung = eintrag;
  a.Basis = basis.Name;
  std::fill(std::begin(a.Parameter), std::end(a.Parameter), 100.0f);
  a.Vorgaben = true;
  a.Farbe = 0;
  a.Material = cad ? -1 : 1;
  a.Formwort = cad ? CadFormwort : FormwortAusNamen(eintrag, gruppe);
  if (!KatalogOberflaeche().TeilParametrieren(a)) return Katalogergebnis::Abgebrochen;
  if (LegeSzenenfelderAn(station) != 0) {
    MeldeSpeichermangel("OnLButtonDblClk:1");
    return Katalogergebnis::Fehlgeschlagen;
  }
  // The old count is the index of the new body: with 4 bodies it becomes number 4. The slot is
  // reset first so that nothing of an earlier body remains, and the count grows only once the
  // record is filled.
  const int n = s.Koerperanzahl;
  Koerperdaten& k = s.Koerperliste[n];
  k = Koerperdaten();
  SetzeFeld(k.Name, text::Utf8ToCp1252(a.Bezeichnung));
  k.Basis = basis.Element;
  k.Mutter = KeinVerweis;
  // The top byte is forced to 0xFF, so the preset colour 0 is stored as 0xFF000000.
  k.Farbe = static_cast<std::int32_t>(a.Farbe | 0xFF000000u);
  k.Form = static_cast<std::uint32_t>(a.Formwort);
  k.Material = a.Material;
  const bool meshdatei = Formfamilie(k.Form) == FormfamilieMeshdatei;
  k.Parameteranzahl = meshdatei ? 0 : std::clamp(a.Parameteranzahl, 0, MaxFormparameter);
  std::copy(std::begin(a.Parameter), std::end(a.Parameter), std::begin(k.Parameter));
  SetzeLage(k.Position, k.Drehung, k.Drehpunkt, k.Startlage, a.Position, a.Orientierung, a.Drehpunkt);
  SetzeKoerperZurueck(k);
  if (meshdatei) {
    // The entry's name, whatever label the user gave the body.
    SetzeFeld(k.Modellname, text::Utf8ToCp1252(eintrag));
    StelleMeshdateiBereit(eintrag);
  }
  s.Koerperanzahl = n + 1;
  k.Index = n;
  KatalogOberflaeche().ErzeugeKoerperMesh(station, k);
  Abschliessen(station);
  return Katalogergebnis::Eingefuegt;
}

// The two counts read from the file settle the room before the dialog opens. The loading itself is
// left to projekt::FuegeKomponenteEin; afterwards only the elements from the old counts nb and nc
// onwards are touched.
Katalogergebnis FuegeKomponenteEin(int station, const std::string& gruppe, const std::string& eintrag) {
  const fs::path datei = KomponentendateiVon(gruppe, eintrag);
  if (datei.empty()) return Katalogergebnis::KeinEintrag;
  const long long koerper = Anzahl(datei, "Koerperdaten");
  const long long komponenten = Anzahl(datei, "Komponentendaten");
  if (!projekt::PasstInStation(station, koerper, komponenten)) return Katalogergebnis::KeinPlatz;
  const EinfuegebasisSatz basis = EinfuegebasisFuer(station);
  KomponenteParametrierenAngaben a;
  a.Station = station;
  a.Name = eintrag;
  a.Gruppe = gruppe;
  a.Bezeichnung = GetProfileStringUtf8("Info", "Kommentar", "Unknown", datei, 512);
  a.Basis = basis.Name;
  if (!KatalogOberflaeche().KomponenteParametrieren(a)) return Katalogergebnis::Abgebrochen;

  // The mesh files the bodies show go into the project before any is built.
  for (long long i = 0; i < koerper; ++i) {
    Koerperdaten k;
    projekt::LadeKoerper(static_cast<int>(i), datei.string(), k);
    if (Formfamilie(k.Form) == FormfamilieMeshdatei)
      StelleMeshdateiBereit(
          text::Cp1252ToUtf8(std::string_view(k.Modellname, strnlen(k.Modellname, sizeof k.Modellname))));
  }
  Stationsdaten& s = Stationstabelle[station];
  const int nb = s.Koerperanzahl;
  const int nc = s.Komponentenanzahl;
  const bool benutzer = datei.parent_path().filename() == BenutzerKomponentenordner;
  // A negative result is a failure only when nothing was added. If some elements did arrive, the
  // work goes on so that they are placed and get their meshes.
  if (projekt::FuegeKomponenteEin(datei.string(), station, benutzer, false) < 0 && s.Koerperanzahl == nb &&
      s.Komponentenanzahl == nc)
    return Katalogergebnis::Fehlgeschlagen;
  const std::string bezeichnung = text::Utf8ToCp1252(a.Bezeichnung);
  for (int i = nc; i < s.Komponentenanzahl; ++i) {
    Komponentendaten& c = s.Komponentenliste[i];
    // Only components without a parent take the placement, the base and the texts of this
    // insertion; the others hang on a parent and keep what they were loaded with.
    if (c.Mutter != KeinVerweis) continue;
    SetzeLage(c.Position, c.Drehung, c.Drehpunkt, c.Startlage, a.Position, a.Orientierung, a.Drehpunkt);
    c.Basis = basis.Element;
    SetzeFeld(c.Texte[0], text::Utf8ToCp1252(eintrag));
    SetzeFeld(c.Texte[1], text::Utf8ToCp1252(gruppe));
    SetzeFeld(c.Texte[2], bezeichnung);
  }
  ErzeugeSignalliste(station, -1);
  KatalogOberflaeche().AktualisiereRoboter(station);
  for (int i = nb; i < s.Koerperanzahl; ++i) {
    s.Koerperliste[i].Index = i;
    KatalogOberflaeche().ErzeugeKoerperMesh(station, s.Koerperliste[i]);
  }
  Abschliessen(station);
  return Katalogergebnis::Eingefuegt;
}

}  // namespace

void SetzeEinfuegebasis(int station, Elementverweis element, const std::string& name) {
  Einfuegebasis.Station = station;
  Einfuegebasis.Element = element;
  Einfuegebasis.Name = name;
}

// The surface's answer wins when it has one, and if its element is gone the result is the world,
// not Einfuegebasis. Otherwise Einfuegebasis counts only for its own station: set for station 1,
// it gives the world for station 0.
EinfuegebasisSatz EinfuegebasisFuer(int station) {
  EinfuegebasisSatz aktiv;
  if (KatalogOberflaeche().AktiveBasis(station, aktiv)) {
    if (!ElementVorhanden(station, aktiv.Element)) aktiv = EinfuegebasisSatz();
    aktiv.Station = station;
    return aktiv;
  }
  if (Einfuegebasis.Station == station && ElementVorhanden(station, Einfuegebasis.Element)) return Einfuegebasis;
  EinfuegebasisSatz welt;
  welt.Station = station;
  return welt;
}

bool Katalogoberflaeche::SzenenfensterOffen(int station) {
  return StationGueltig(station) && Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] != 0;
}

bool Katalogoberflaeche::EigenschaftsdialogOffen(int station) {
  return SzenenfensterOffen(station) && ::EigenschaftsdialogOffen != 0;
}

void Katalogoberflaeche::ErzeugeKoerperMesh(int station, Koerperdaten& koerper) {
  if (projekt::Anbindung().ErzeugeKoerperMesh && SzenenfensterOffen(station))
    projekt::Anbindung().ErzeugeKoerperMesh(station, koerper);
}

Katalogoberflaeche& KatalogOberflaeche() { return *oberflaeche; }

// The returned pointer lets the caller put the former surface back. Ownership does not pass over,
// so the object must live as long as it is installed.
Katalogoberflaeche* SetzeKatalogoberflaeche(Katalogoberflaeche* neu) {
  Katalogoberflaeche* alt = oberflaeche;
  oberflaeche = neu != nullptr ? neu : &standardoberflaeche;
  return alt;
}

std::vector<std::string> Zielstationsnamen() {
  std::vector<std::string> namen;
  for (int st = 0; st < Stationszahl(); ++st)
    if (KatalogOberflaeche().SzenenfensterOffen(st)) namen.push_back(Stationstabelle[st].Stationname);
  return namen;
}

int ErmittleZielstation(const std::string& name) {
  if (name.empty()) return -1;
  for (int st = 0; st < Stationszahl(); ++st)
    if (Stationstabelle[st].Stationname == name) return st;
  return -1;
}

// The file name decides the way: CadDateimarke leads to a mesh body, another text to a component
// file, an empty one to a built-in part. For the last, the form word CadFormwort is the sign that
// no part bears the name.
Katalogergebnis FuegeKatalogeintragEin(int zielstation, const std::string& gruppe, const std::string& eintrag) {
  if (KatalogOberflaeche().EigenschaftsdialogOffen(zielstation)) return Katalogergebnis::Ignoriert;
  if (!StationGueltig(zielstation) || zielstation >= Stationszahl()) return Katalogergebnis::KeinZiel;
  const std::string datei = ErmittleDateiname(gruppe, eintrag);
  if (datei == CadDateimarke) return FuegeTeilEin(zielstation, gruppe, eintrag, true);
  if (!datei.empty()) return FuegeKomponenteEin(zielstation, gruppe, eintrag);
  if (FormwortAusNamen(eintrag, gruppe) == CadFormwort) return Katalogergebnis::KeinEintrag;
  return FuegeTeilEin(zielstation, gruppe, eintrag, false);
}

// Searches the system folder first, while StelleMeshdateiBereit copies it last; both thereby
// prefer the system file when the mesh lies in both folders.
std::string KatalogMeshdatei(const std::string& name) {
  if (!projekt::IstReinerDateiname(name)) return {};
  const int g = CadGruppeVon(name);
  if (g < 0) return {};
  for (const char* ordner : {SystemCadOrdner, BenutzerCadOrdner}) {
    const fs::path p =
        fs::path(Anwendungsdaten.Programmordner) / ordner / CadDateitabelle.Gruppenname[g] / (name + ".x");
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

// Goes through both folders instead of stopping at the first hit. One successful file copy is
// enough for true; the folder of the same name is copied along but does not affect the result.
bool StelleMeshdateiBereit(const std::string& name) {
  if (!Anwendungsdaten.ProjektGeladen() || !projekt::IstReinerDateiname(name)) return false;
  const int g = CadGruppeVon(name);
  if (g < 0) return false;
  const fs::path projekt = Projektverzeichnis();
  bool kopiert = false;
  // The user's copy first, so the system copy wins where both exist.
  for (const char* ordner : {BenutzerCadOrdner, SystemCadOrdner}) {
    const fs::path gruppe = fs::path(Anwendungsdaten.Programmordner) / ordner / CadDateitabelle.Gruppenname[g];
    std::error_code ec;
    if (!fs::is_regular_file(gruppe / (name + ".x"), ec)) continue;
    fs::create_directories(projekt, ec);
    fs::copy_file(gruppe / (name + ".x"), projekt / (name + ".x"), fs::copy_options::overwrite_existing, ec);
    if (!ec) kopiert = true;
    if (fs::is_directory(gruppe / name, ec)) KopiereVerzeichnis(gruppe / name, projekt / name);
  }
  return kopiert;
}

std::string KodiereZiehdaten(const std::string& gruppe, const std::string& eintrag) {
  // Names never hold a line break: the tree shows them on one line.
  return gruppe + '\n' + eintrag;
}

// Accepts exactly one line break with text on both sides; a second break or an empty half is
// refused. With an empty half both outputs are already written, so the caller must look at the
// result.
bool DekodiereZiehdaten(const std::string& daten, std::string& gruppe, std::string& eintrag) {
  const std::size_t trenner = daten.find('\n');
  if (trenner == std::string::npos || daten.find('\n', trenner + 1) != std::string::npos) return false;
  gruppe = daten.substr(0, trenner);
  eintrag = daten.substr(trenner + 1);
  return !gruppe.empty() && !eintrag.empty();
}

// Tests the entry before passing it on, so texts that name none give KeinEintrag even while the
// property dialog is open, where the shared insertion would give Ignoriert.
Katalogergebnis LegeKatalogeintragAb(int station, const std::string& daten) {
  std::string gruppe, eintrag;
  if (!DekodiereZiehdaten(daten, gruppe, eintrag)) return Katalogergebnis::KeinEintrag;
  if (ErmittleDateiname(gruppe, eintrag).empty() && FormwortAusNamen(eintrag, gruppe) == CadFormwort)
    return Katalogergebnis::KeinEintrag;
  return FuegeKatalogeintragEin(station, gruppe, eintrag);
}
