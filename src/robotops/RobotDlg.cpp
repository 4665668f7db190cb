/*
 * Runs the robot control panel of each station: it builds the displayed state from the selected
 * robot's record and turns the user's actions back into record, joint and signal values. Joint
 * positions are not stored in the panel; they are the rotations and displacements of the station's
 * bodies and components, reached through Gelenkwert. Typing and jogging both end in writing those
 * values, refreshing the world data and deriving the configuration flags. Windows outside the
 * panel, such as editors and teach lists, are reached through a replaceable environment. A
 * selection change or an accepted parameter dialog rebuilds the whole display, and a flag marks
 * that phase so link events can stay out.
 */
#include "robotops/RobotDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Signals.h"
#include "model/Utilities.h"
#include "model/WorldTransform.h"
#include "robotops/RobotService.h"
#include "robotops/Roboteraufbau.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Roboterverdrahtung.h"
#include "robotops/Teachlistfile.h"
#include "robotops/Verbindungswahl.h"
#include "simulation/ReachEnvelope.h"
#include "simulation/RobotKinematics.h"

namespace {

// The position is both the value of Koordinatensystem and the bit in Koordinatenmaske.
// OnKoordinatensystem finds the system by this same text.
constexpr const char* Systemnamen[5] = {"Joint", "XYZ", "Tool", "3 Achsen XYZ", "Zylinder"};
constexpr float Overridewerte[7] = {100, 70, 50, 30, 10, 5, 3};

bool Laeuft() { return Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0; }

// The argument is a double, so whole numbers must be printed with "%.0f" and not "%d".
std::string Format(const char* format, double wert) {
  char text[64];
  std::snprintf(text, sizeof text, format, wert);
  return text;
}

Roboterumgebung standardumgebung;
// Never null: setting a null environment brings back the standard one, so users need no check.
Roboterumgebung* umgebung = &standardumgebung;

// Each panel needs its own station number in the constructor, so the objects are built one by one
// in raw memory. This happens on first use, and the memory is kept for the rest of the run.
CRobotDlg* Panels() {
  static CRobotDlg* panels = [] {
    auto* p = static_cast<CRobotDlg*>(::operator new(sizeof(CRobotDlg) * MaxStationen));
    for (int i = 0; i < MaxStationen; ++i) new (&p[i]) CRobotDlg(i);
    return p;
  }();
  return panels;
}

// The panels are destroyed and built again in place, so references handed out by theRobotDlg keep
// their address. The standard environment is put back first.
void SetzePanelsZurueck() {
  umgebung = &standardumgebung;
  CRobotDlg* p = Panels();
  for (int i = 0; i < MaxStationen; ++i) {
    p[i].~CRobotDlg();
    new (&p[i]) CRobotDlg(i);
  }
}

// The value itself is not needed; initialising it registers the reset function.
const bool gemeldet = MeldeRuecksetzer(SetzePanelsZurueck);

}  // namespace

// An index out of range also answers "OK", which OnTeachliste takes as nothing to report.
std::string Roboterumgebung::LeseTeachlistfile(int station, int roboter) {
  if (!StationGueltig(station) || roboter < 0 || roboter >= MaxRoboter) return "OK";
  return ::LeseTeachlistfile(Robotertabelle[station].Roboter[roboter]);
}

void Roboterumgebung::SchreibeTeachlistfile(int station, int roboter) {
  if (StationGueltig(station) && roboter >= 0 && roboter < MaxRoboter)
    ::SchreibeTeachlistfile(Robotertabelle[station].Roboter[roboter]);
}

namespace robotops {
// Returns the environment used until now, so the caller can put it back later.
Roboterumgebung* SetzeRoboterumgebung(Roboterumgebung* neu) {
  Roboterumgebung* alt = umgebung;
  umgebung = neu ? neu : &standardumgebung;
  return alt;
}
Roboterumgebung& Umgebung() { return *umgebung; }

// Decides by address: only a record inside a station's table has a station. A copy of a record
// gives -1.
int StationVon(const Roboterdaten& r) {
  for (int s = 0; s < MaxStationen; ++s) {
    const Roboterdaten* a = Robotertabelle[s].Roboter;
    if (&r >= a && &r < a + MaxRoboter) return s;
  }
  return -1;
}
}  // namespace robotops

// A station number out of range gives the nearest valid panel instead of failing.
CRobotDlg& theRobotDlg(int station) { return Panels()[std::clamp(station, 0, MaxStationen - 1)]; }

CRobotDlg::CRobotDlg(int station) : station_(station) { InitialisiereRoboter(); }

CRobotDlg::~CRobotDlg() = default;

Roboterdaten* CRobotDlg::Roboter() { return Robotertabelle[station_].Roboter; }
// The table's count is limited to the array, so loops up to it stay inside.
int CRobotDlg::Roboteranzahl() const { return std::clamp(Robotertabelle[station_].Roboteranzahl, 0, MaxRoboter); }
int CRobotDlg::AktuellerRoboter() const {
  return std::clamp(Robotertabelle[station_].AusgewaehlterRoboter, 0, MaxRoboter - 1);
}
void CRobotDlg::SetzeAktuellenRoboter(int index) {
  Robotertabelle[station_].AusgewaehlterRoboter = std::clamp(index, 0, MaxRoboter - 1);
}
// Gives a valid slot even when the station has no robot, which is why the handlers test
// Roboteranzahl first.
Roboterdaten& CRobotDlg::Gezeigt() { return Roboter()[AktuellerRoboter()]; }

// Clears only the slots behind the station's last robot. Robots already present keep their data
// when a panel is built or reset.
void CRobotDlg::InitialisiereRoboter() {
  for (int i = Roboteranzahl(); i < MaxRoboter; ++i) {
    Roboterdaten& r = Roboter()[i];
    r.Station = -1;
    r.Achsanzahl = 0;
    r.FLG1 = 0;
    r.FLG2 = 0;
    std::fill(std::begin(r.HomePos), std::end(r.HomePos), 0.0f);
    std::fill(std::begin(r.Base), std::end(r.Base), 0.0f);
    std::memset(r.Tool, 0, sizeof r.Tool);
    std::memset(r.ToolFlags, 0, sizeof r.ToolFlags);
    r.Werkzeug = 0;
    r.AnzahlDigiIn = r.AnzahlDigiOut = r.TypDigiIn = r.TypDigiOut = 0;
    r.AdrDigiIn[0] = r.AdrDigiOut[0] = r.InitDigiIn[0] = r.InitDigiOut[0] = 0;
    r.DigiIn[0] = r.DigiOut[0] = 0;
    r.InternerEditorNr = r.ExternerEditorNr = r.ExternerEditorAktiv = 0;
    std::snprintf(r.COM, sizeof r.COM, "COMx");
    // A reference to the table's own pointer, so that setting it to null after the release takes
    // effect there and the mesh is not released twice.
    ID3DXMesh*& netz = Huellkurvenplatz(station_, i);
    if (netz) {
      netz->Release();
      netz = nullptr;
    }
    r.Teachpunkte.Anlegen(MaxTeachpunkte);
    r.AnzahlTeachpunkte = 0;
    r.Programmlauf = 0;
  }
}

// Editors 3 and 4 mean a live controller link. Such a robot is moved from outside, so jogging and
// homing are refused for it.
bool CRobotDlg::Verknuepft(const Roboterdaten& r) const {
  return r.ExternerEditorAktiv != 0 && (r.ExternerEditorNr == 3 || r.ExternerEditorNr == 4);
}
// The station's first robot decides for the whole panel whether the controls are locked, whichever
// robot is shown.
bool CRobotDlg::ErsterVerknuepft() const { return Verknuepft(Robotertabelle[station_].Roboter[0]); }
// Systems 1 and 2 show a pose in six rows. System 0 shows joints, and the other two get no rows at
// all.
bool CRobotDlg::Kartesisch() const {
  const int k = Robotertabelle[station_].Roboter[AktuellerRoboter()].Koordinatensystem;
  return k == 1 || k == 2;
}

// Returns the place in the station's data where the joint value lives, so writing through it moves
// the element. Null means no such axis, or an element that is no longer in the lists. Fetch the
// pointer anew for each use: it points into a list that belongs to the station.
float* CRobotDlg::Gelenkwert(Roboterdaten& r, int achse) {
  if (achse < 0 || achse >= std::clamp(r.Achsanzahl, 0, MaxAchsen)) return nullptr;
  const Elementverweis e = r.Achselement[achse];
  const int d = std::clamp(r.Achsrichtung[achse], 0, 2);
  // Category 0 is a sliding axis and uses the displacement; any other value uses the rotation.
  const bool rotation = r.Achskategorie[achse] != 0;
  Stationsdaten& st = Stationstabelle[station_];
  if (IstKomponente(e)) {
    const int i = KomponentenIndex(e);
    if (i >= std::min(st.Komponentenanzahl, st.Komponentenliste.Groesse())) return nullptr;
    Komponentendaten& k = st.Komponentenliste[i];
    return rotation ? &k.Verdrehung[d] : &k.Verschiebung[d];
  }
  if (IstKoerper(e) && e < std::min(st.Koerperanzahl, st.Koerperliste.Groesse())) {
    Koerperdaten& k = st.Koerperliste[e];
    return rotation ? &k.Verdrehung[d] : &k.Verschiebung[d];
  }
  return nullptr;
}

namespace {
// Current joint values of a robot, 0 where an axis has no element.
void LiesGelenke(CRobotDlg& p, Roboterdaten& r, float werte[8]) {
  for (int i = 0; i < 8; ++i) {
    const float* w = p.Gelenkwert(r, i);
    werte[i] = w ? *w : 0.0f;
  }
}
// Tool centre point of the joint values (stored into the record).
void Vorwaerts(Roboterdaten& r, const float werte[8], float position[3], float orientierung[3]) {
  float rad[8];
  for (int i = 0; i < 8; ++i) rad[i] = static_cast<float>(werte[i] * GradZuRad);
  DirekteKinematik(r, rad, position, orientierung, 1);
}
}  // namespace

// ---- building -----------------------------------------------------------------------

void CRobotDlg::WaehleRoboter(const Roboterdaten* vorher) {
  Neuaufbau = 1;
  // Taken before the display is emptied; BaueAuf puts the selection back to the first entry.
  const std::string text = Bild.roboter.Text();
  if (vorher) Bild = Roboterbedienbild{};
  if (Titel != "Unknown") {
    BaueAuf();
    if (vorher) {
      const auto& e = Bild.roboter.eintraege;
      const auto it = std::find(e.begin(), e.end(), text);
      if (it != e.end()) Bild.roboter.auswahl = static_cast<int>(it - e.begin());
    }
  }
  // Cleared before the callback, so the listener sees a finished panel.
  Neuaufbau = 0;
  if (Neu_aufgebaut) Neu_aufgebaut();
}

// Fills the display from the record and starts or ends the shown robot's link. Without robots it
// returns -1 and leaves an empty display.
int CRobotDlg::BaueAuf() {
  Bild = Roboterbedienbild{};
  if (Roboteranzahl() == 0) return -1;
  Roboterdaten& r = Gezeigt();
  const bool erster = ErsterVerknuepft();
  const int ri = AktuellerRoboter();
  Bild.stationsname = Stationstabelle[station_].Stationname;
  Bild.homeVerknuepft = erster;
  Bild.teachliste = {TeachlisteOffen[ri] != 0, !erster};
  Bild.editor = {EditorOffen[ri] != 0, !erster};
  Bild.workspace = {WorkspaceAnzeigen[ri] != 0, !erster};
  Bild.ausfuehren = {r.Programmlauf != 0, EditorOffen[ri] != 0 && !erster};
  for (int i = 0; i < Roboteranzahl(); ++i) Bild.roboter.eintraege.push_back(Roboter()[i].Name);
  if (Bild.roboter.eintraege.empty()) Bild.roboter.eintraege.push_back("nicht vorhanden");
  Bild.roboter.auswahl = 0;
  for (float w : Overridewerte) Bild.override_.eintraege.push_back(Format("%.0f %%", w));
  Bild.override_.auswahl = 0;
  if (r.Koordinatensystem < 0 || r.Koordinatensystem > 4) r.Koordinatensystem = 0;
  // The list holds only the systems the mask allows, so the selection is a position in that list
  // and not the system's number. With bits 0 and 2 set and system 2 active, the entries are Joint
  // and Tool and the selection is 1.
  for (int k = 0; k < 5; ++k)
    if (r.Koordinatenmaske & (1 << k)) {
      if (k == r.Koordinatensystem) Bild.koordinaten.auswahl = static_cast<int>(Bild.koordinaten.eintraege.size());
      Bild.koordinaten.eintraege.push_back(Systemnamen[k]);
    }
  for (const char* d : {"10.00", "5.00", "2.00", "1.00", "0.50", "0.20", "0.10"}) Bild.delta.eintraege.push_back(d);
  Bild.delta.auswahl = 0;
  Bild.delta.aktiv = !erster;
  // Labels count from 1 while the stored tool counts from 0.
  for (int k = 1; k <= AnzahlWerkzeuge; ++k) Bild.werkzeug.eintraege.push_back(Format("Tool %.0f", k));
  Bild.werkzeug.auswahl = std::clamp(r.Werkzeug, 0, AnzahlWerkzeuge - 1);
  Bild.werkzeug.aktiv = !erster;
  Bild.greifer = {LeseBefehlszustand(ri, "HCLOSE 1") != 0, !erster};
  // The fields depend on the shown robot's link, the jog keys on the first robot's.
  Bild.felderAktiv = !Verknuepft(r);
  Bild.jogAktiv = !erster;

  float werte[8];
  LiesGelenke(*this, r, werte);
  if (r.Koordinatensystem == 0) {
    for (int i = 0; i < std::clamp(r.Achsanzahl, 0, MaxAchsen); ++i) {
      char grenzen[64];
      std::snprintf(grenzen, sizeof grenzen, "[%+.2f;%+.2f]", r.NegBegrenzung[i], r.PosBegrenzung[i]);
      Bild.zeilen.push_back({Format("Achse %.0f", i + 1), Format("%.2f", werte[i]), grenzen});
    }
  } else if (Kartesisch()) {
    static constexpr const char* xyz[6] = {"X", "Y", "Z", "A (X-Achse)", "B (Y-Achse)", "C (Z-Achse)"};
    static constexpr const char* tool[6] = {"XT", "YT", "ZT", "AT", "BT", "CT"};
    float p[3], o[3];
    Vorwaerts(r, werte, p, o);
    for (int i = 0; i < 6; ++i) {
      // The orientation comes in radians and is shown in degrees; the position is shown as it is.
      const double v = i < 3 ? p[i] : o[i - 3] * RadZuGrad;
      Bild.zeilen.push_back({r.Koordinatensystem == 1 ? xyz[i] : tool[i], Format("%.2f ", v), "[ - ; + ]"});
    }
  }

  // One heading for every four bits: 16 bits give 0, 4, 8, 12. Type 2 shows two halves under one
  // heading, so the first reads "0/16" and the second "4/20".
  auto kopf = [](int typ) {
    std::vector<std::string> k;
    const int bits = BitsProGruppe(typ);
    for (int b = 0; b < std::min(bits, 16); b += 4) {
      char t[16];
      if (typ == 2)
        std::snprintf(t, sizeof t, "%d/%d", b, b + 16);
      else
        std::snprintf(t, sizeof t, "%d", b);
      k.push_back(t);
    }
    return k;
  };
  const int ein = std::clamp(r.AnzahlDigiIn, 0, MaxRoboterIOGruppen);
  const int aus = std::clamp(r.AnzahlDigiOut, 0, MaxRoboterIOGruppen);
  if (ein > 0) Bild.kopfEingaenge = kopf(r.TypDigiIn);
  if (aus > 0) Bild.kopfAusgaenge = kopf(r.TypDigiOut);
  for (int g = 0; g < ein; ++g) Bild.eingaenge.push_back({Format("%.0f: ", r.AdrDigiIn[g]), {}});
  for (int g = 0; g < aus; ++g) Bild.ausgaenge.push_back({Format("%.0f: ", r.AdrDigiOut[g]), {}});

  // The controller link of the shown robot, when it is due.
  if (r.ExternerEditorAktiv == 0) {
    r.VerbindungAktiv = 0;
    r.Verbindungsthread.Beende();
  } else if (r.VerbindungAktiv == 0) {
    if (r.ExternerEditorNr == 3 || r.ExternerEditorNr == 4) {
      r.VerbindungAktiv = 1;
    } else if (r.ExternerEditorNr == 0 && EditorOffen[ri]) {
      r.VerbindungAktiv = 1;
      if (robotops::Umgebung().StarteSteuerungsemulation(r)) Bild.verbindungstext = "Melfa IV (c) über Ethernet";
    }
  }
  // Needs the group rows added above, since it fills in the tooltips of those rows.
  ZeigeEinAusgaenge();
  // Set last: the link's hand answer uses it to tell whether the box exists.
  Bild.aufgebaut = true;
  return 0;
}

void CRobotDlg::ZeigeEinAusgaenge() {
  if (Roboteranzahl() == 0) return;
  Roboterdaten& r = Gezeigt();
  auto tip = [](const std::int32_t* adressen, int g, int bits, const Signalkennung* schluessel) {
    std::string t;
    // The signal keys of all groups lie in one row. With 8 bits per group, bit 3 of group 2 uses
    // key 19 and shows the group's address plus 3. The second condition stops at the end of that
    // row.
    for (int b = 0; b < bits && g * bits + b < MaxRoboterIOBits; ++b) {
      if (b) t += "\r\n";
      char kopf[32];
      std::snprintf(kopf, sizeof kopf, "%d: ", adressen[g] + b);
      t += kopf;
      t += Roboterverdrahtung::ErmittleVerbindungstext(
          Roboterverdrahtung::ErmittleVerbindungspartner(schluessel[g * bits + b]));
    }
    return t;
  };
  for (int g = 0; g < static_cast<int>(Bild.eingaenge.size()); ++g)
    Bild.eingaenge[g].tooltip = tip(r.AdrDigiIn, g, BitsProGruppe(r.TypDigiIn), r.SignaleDigiIn);
  for (int g = 0; g < static_cast<int>(Bild.ausgaenge.size()); ++g)
    Bild.ausgaenge[g].tooltip = tip(r.AdrDigiOut, g, BitsProGruppe(r.TypDigiOut), r.SignaleDigiOut);
  if (Laeuft()) {
    Bild.tooltipEingaenge = Bild.tooltipAusgaenge = "bei laufenden Programm kein Setzen möglich";
  } else {
    Bild.tooltipAusgaenge = "zum Setzen LED anklicken";
    Bild.tooltipEingaenge = "in diesen Modus kein Setzen möglich";
  }
}

// ---- selection ------------------------------------------------------------------

void CRobotDlg::OnRoboter(const std::string& name) {
  // The first robot with this name is taken; an unknown name changes nothing.
  for (int i = 0; i < Roboteranzahl(); ++i) {
    if (name != Roboter()[i].Name) continue;
    // Copied before the selection changes, as afterwards Gezeigt means the new robot.
    const auto vorher = std::make_unique<Roboterdaten>(Gezeigt());
    SetzeAktuellenRoboter(i);
    WaehleRoboter(vorher.get());
    // WaehleRoboter has restored the entry chosen before, so the new name is selected here and the
    // listener told once more.
    const auto& e = Bild.roboter.eintraege;
    const auto it = std::find(e.begin(), e.end(), name);
    if (it != e.end()) Bild.roboter.auswahl = static_cast<int>(it - e.begin());
    if (Neu_aufgebaut) Neu_aufgebaut();
    return;
  }
}

void CRobotDlg::OnKoordinatensystem(const std::string& text) {
  if (Roboteranzahl() == 0) return;
  for (int k = 0; k < 5; ++k)
    if (text == Systemnamen[k]) {
      const auto vorher = std::make_unique<Roboterdaten>(Gezeigt());
      Gezeigt().Koordinatensystem = k;
      WaehleRoboter(vorher.get());
      return;
    }
}

void CRobotDlg::OnWerkzeug(int index) {
  if (Roboteranzahl() == 0 || index < 0 || index >= AnzahlWerkzeuge) return;
  const auto vorher = std::make_unique<Roboterdaten>(Gezeigt());
  Gezeigt().Werkzeug = index;
  WaehleRoboter(vorher.get());
}

// The speed goes to the shown robot and is also kept in the panel, from where SchalteProgrammlauf
// hands it to robots that have none. Index 3 sets 30 percent.
void CRobotDlg::OnOverride(int index) {
  if (Roboteranzahl() == 0 || index < 0 || index >= 7) return;
  Gezeigt().Geschwindigkeit = Overridewerte[index];
  Override = Overridewerte[index];
  Bild.override_.auswahl = index;
}

void CRobotDlg::OnWorkspace(bool ein) {
  if (Roboteranzahl() == 0) return;
  const int ri = AktuellerRoboter();
  WorkspaceAnzeigen[ri] = ein ? 1 : 0;
  Bild.workspace.gesetzt = ein;
  // The envelope is built on demand, so it also follows limits changed since.
  if (ein) Roboteraufbau::BaueHuellkurve(Gezeigt(), ri, station_, robotops::Umgebung().Szene(station_));
}

// ---- axis entry and jogging -------------------------------------------------------------

void CRobotDlg::AktualisiereWeltdaten(Elementverweis element) {
  Elementbeziehungen* szene = robotops::Umgebung().Szene(station_);
  if (!szene || element == KeinVerweis) return;
  if (IstKomponente(element))
    szene->TransformiereKomponenteInWelt(KomponentenIndex(element));
  else
    szene->TransformiereKoerperInWelt(element);
  szene->TransformiereAssoziierteInWelt(element);
}

// The counter marks the change as the program's own; AchsfeldGeaendert ignores changes while it is
// above 0. A counter, unlike a flag, can be nested.
void CRobotDlg::SchreibeZeile(int zeile, float wert) {
  if (zeile < 0 || zeile >= static_cast<int>(Bild.zeilen.size())) return;
  ++SchreibtFelder;
  Bild.zeilen[zeile].text = Format("%.2f ", wert);
  --SchreibtFelder;
}

// Shows the given joint values and, when asked, also moves the robot. In a Cartesian system the
// rows show the pose calculated from them. Joint limits are not applied here.
void CRobotDlg::SetzeAchswerte(const float werte[8], int schreiben) {
  if (Roboteranzahl() == 0) return;
  Roboterdaten& r = Gezeigt();
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  auto schreibeGelenke = [&] {
    for (int i = 0; i < n; ++i)
      if (float* w = Gelenkwert(r, i)) *w = werte[i];
    // One refresh after all axes are written, starting at the first axis.
    AktualisiereWeltdaten(r.Achselement[0]);
  };
  if (r.Koordinatensystem == 0) {
    for (int i = 0; i < n; ++i) SchreibeZeile(i, werte[i]);
    if (schreiben) schreibeGelenke();
  } else if (Kartesisch()) {
    if (schreiben) schreibeGelenke();
    float p[3], o[3];
    Vorwaerts(r, werte, p, o);
    for (int i = 0; i < 6; ++i) SchreibeZeile(i, i < 3 ? p[i] : static_cast<float>(o[i - 3] * RadZuGrad));
  }
  Melde();
}

// Remembers the text as it was on entry, so PruefeAchsfeld can put it back when the new pose
// cannot be reached.
void CRobotDlg::AchsfeldFokus(int zeile) {
  if (zeile >= 0 && zeile < static_cast<int>(Bild.zeilen.size())) Fokustext = Bild.zeilen[zeile].text;
}

void CRobotDlg::TippeAchsfeld(int zeile, const std::string& text) {
  if (zeile < 0 || zeile >= static_cast<int>(Bild.zeilen.size())) return;
  Bild.zeilen[zeile].text = text;
  AchsfeldGeaendert(zeile);
}

namespace {
// Inverse kinematics for the pose in the six rows; orientation as the
// rounded differences to the current pose. False: out of reach.
bool LoeseZeilen(CRobotDlg& p, Roboterdaten& r, float loesung[8]) {
  float werte[8];
  LiesGelenke(p, r, werte);
  float pos[3], ori[3];
  // Called to bring the record's pose up to date, which the differences below are taken from.
  Vorwaerts(r, werte, pos, ori);
  float v[6];
  for (int i = 0; i < 6; ++i) v[i] = static_cast<float>(std::atof(p.Bild.zeilen[i].text.c_str()));
  for (int i = 0; i < 8; ++i) loesung[i] = werte[i];
  // Rounding hides what the two-decimal text has lost: a joint at 45.003 degrees shown as 45.00
  // differs by about 0.00005 radians, which becomes 0 and turns nothing.
  for (int i = 0; i < 3; ++i)
    loesung[3 + i] = RundeZweiStellen(static_cast<float>(v[3 + i] * GradZuRad) - r.TcpPose[3 + i]);
  return InverseKinematik(r, v[0], v[1], v[2], loesung) == 1;
}
}  // namespace

// A four-axis robot has no A and C of its own: their rows read 0.
void CRobotDlg::NullAC(const Roboterdaten& r) {
  if (r.Kinematiktyp != Kinematik4Achsen || Bild.zeilen.size() < 6) return;
  ++SchreibtFelder;
  Bild.zeilen[3].text = Bild.zeilen[5].text = "0.00 ";
  --SchreibtFelder;
}

// Applies a field while it is being typed. A value outside the limits or out of reach leaves the
// robot where it is and the text as typed; PruefeAchsfeld corrects the text later.
void CRobotDlg::AchsfeldGeaendert(int zeile) {
  if (SchreibtFelder || Roboteranzahl() == 0) return;
  Roboterdaten& r = Gezeigt();
  // -1 means that no move is ordered. During a move typed values are ignored.
  if (r.Fahrauftrag != -1) return;
  if (zeile < 0 || zeile >= static_cast<int>(Bild.zeilen.size())) return;
  if (r.Koordinatensystem == 0) {
    const float x = static_cast<float>(std::atof(Bild.zeilen[zeile].text.c_str()));
    float* w = Gelenkwert(r, zeile);
    if (w && r.NegBegrenzung[zeile] <= x && x <= r.PosBegrenzung[zeile]) {
      *w = x;
      AktualisiereWeltdaten(r.Achselement[zeile]);
    }
  } else if (Kartesisch()) {
    // Done before solving, since rows 3 and 5 are part of the pose that is read.
    NullAC(r);
    float loesung[8];
    if (LoeseZeilen(*this, r, loesung)) {
      for (int i = 0; i < std::clamp(r.Achsanzahl, 0, MaxAchsen); ++i)
        if (float* w = Gelenkwert(r, i)) *w = loesung[i];
      AktualisiereWeltdaten(r.Achselement[0]);
    }
  }
  // The flags follow from the joint values, so they are derived after those are written.
  ErmittleKonfiguration(r);
  Melde();
}

// Checks a finished entry and only repairs the text; it does not write the joints. A joint value
// outside its limits is replaced by the present one, an unreachable pose by the text from before
// the entry.
void CRobotDlg::PruefeAchsfeld(int zeile) {
  if (SchreibtFelder || Roboteranzahl() == 0) return;
  if (zeile < 0 || zeile >= static_cast<int>(Bild.zeilen.size())) return;
  Roboterdaten& r = Gezeigt();
  if (r.Koordinatensystem == 0) {
    const float x = static_cast<float>(std::atof(Bild.zeilen[zeile].text.c_str()));
    const float* w = Gelenkwert(r, zeile);
    // Written as a negated range so that a text read as "not a number" is replaced too.
    if (!(r.NegBegrenzung[zeile] <= x && x <= r.PosBegrenzung[zeile])) SchreibeZeile(zeile, w ? *w : 0.0f);
  } else if (Kartesisch()) {
    NullAC(r);
    float loesung[8];
    if (!LoeseZeilen(*this, r, loesung)) {
      ++SchreibtFelder;
      Bild.zeilen[zeile].text = Fokustext;
      --SchreibtFelder;
    }
  }
  ErmittleKonfiguration(r);
  Melde();
}

// Only starts the hold count at 1; movement comes from Verfahre or from letting go.
void CRobotDlg::DrueckeJog(int zeile, bool plus) {
  if (Laeuft() || Roboteranzahl() == 0 || Verknuepft(Gezeigt())) return;
  if (zeile < 0 || zeile >= MaxRoboter) return;
  (plus ? PlusGehalten : MinusGehalten)[zeile] = 1;
}

void CRobotDlg::LasseJogLos(int zeile, bool plus, bool innen) {
  // Read before GriffVerloren, which clears all hold counts. A release outside the key, or without
  // a press, makes no step.
  const bool gedrueckt = zeile >= 0 && zeile < MaxRoboter && (plus ? PlusGehalten : MinusGehalten)[zeile] != 0;
  GriffVerloren();
  if (innen && gedrueckt) Schritt(zeile, plus, false);
}

void CRobotDlg::GriffVerloren() {
  std::fill(std::begin(PlusGehalten), std::end(PlusGehalten), 0);
  std::fill(std::begin(MinusGehalten), std::end(MinusGehalten), 0);
}

// Makes one jog step by the distance chosen in the list. Joint steps go through the text field and
// AchsfeldGeaendert; Cartesian steps solve for a new pose and change nothing when it is out of
// reach.
void CRobotDlg::Schritt(int zeile, bool plus, bool gehalten) {
  if (Roboteranzahl() == 0 || zeile < 0 || zeile >= static_cast<int>(Bild.zeilen.size())) return;
  Roboterdaten& r = Gezeigt();
  const float d = static_cast<float>(std::atof(Bild.delta.Text().c_str()));
  if (r.Koordinatensystem == 0) {
    const float v = static_cast<float>(std::atof(Bild.zeilen[zeile].text.c_str()));
    float neu;
    if (plus) {
      // A key held at the limit returns here and spares the recalculation on every tick.
      if (gehalten && v == r.PosBegrenzung[zeile]) return;
      // The last step is shortened to fit: from 178 with a step of 5 and a limit of 180 the joint
      // goes to 180.
      neu = std::min(v + d, r.PosBegrenzung[zeile]);
    } else {
      if (gehalten && v == r.NegBegrenzung[zeile]) return;
      neu = std::max(v - d, r.NegBegrenzung[zeile]);
    }
    Bild.zeilen[zeile].text = Format("%.2f ", neu);
    AchsfeldGeaendert(zeile);
    return;
  }
  if (!Kartesisch() || Bild.zeilen.size() < 6) return;
  float werte[8];
  LiesGelenke(*this, r, werte);
  float pos[3], ori[3];
  Vorwaerts(r, werte, pos, ori);
  const float s = plus ? d : -d;
  float ziel[3] = {pos[0], pos[1], pos[2]};
  float loesung[8];
  for (int i = 0; i < 8; ++i) loesung[i] = werte[i];
  // Places 3 to 5 tell the solver how far to turn, so zero keeps the orientation during a straight
  // step.
  loesung[3] = loesung[4] = loesung[5] = 0.0f;
  if (zeile < 3) {
    if (r.Koordinatensystem == 1) {
      ziel[zeile] += s;
    } else {
      // In the tool system the step follows the tool's own axis: 2 along (0, 1, 0) adds 2 to the
      // second coordinate.
      for (int i = 0; i < 3; ++i) ziel[i] += s * r.TcpAchsen[zeile][i];
    }
  } else {
    // Rows 3 to 5 match the solver's rotation places by number. A step of 10 degrees is passed as
    // about 0.1745 radians.
    loesung[zeile] = static_cast<float>(s * GradZuRad);
  }
  if (InverseKinematik(r, ziel[0], ziel[1], ziel[2], loesung) != 1) return;
  for (int i = 0; i < std::clamp(r.Achsanzahl, 0, MaxAchsen); ++i)
    if (float* w = Gelenkwert(r, i)) *w = loesung[i];
  AktualisiereWeltdaten(r.Achselement[0]);
  // The rows are filled from the solved joints, so they show the pose actually reached.
  Vorwaerts(r, loesung, pos, ori);
  for (int i = 0; i < 6; ++i) SchreibeZeile(i, i < 3 ? pos[i] : static_cast<float>(ori[i - 3] * RadZuGrad));
  ErmittleKonfiguration(r);
  Melde();
}

// Called once per tick. A press sets 1, nine ticks raise it to 10, and from the tenth tick on each
// one makes a step. A short click therefore does not repeat and gets its single step on release.
void CRobotDlg::Verfahre() {
  for (int i = 0; i < MaxRoboter; ++i) {
    for (int* zaehler : {&PlusGehalten[i], &MinusGehalten[i]}) {
      if (*zaehler >= 1 && *zaehler <= 9)
        ++*zaehler;
      else if (*zaehler == 10)
        Schritt(i, zaehler == &PlusGehalten[i], true);
    }
  }
  Melde();
}

void CRobotDlg::FahreHome() {
  if (Laeuft() || Roboteranzahl() == 0 || Verknuepft(Gezeigt())) return;
  Roboterdaten& r = Gezeigt();
  // Any ordered move is dropped before the joints are set to the home position.
  r.Fahrauftrag = -1;
  SetzeAchswerte(r.HomePos, 1);
  Bild.greifer.gesetzt = false;
  SetzeBefehlszustand(AktuellerRoboter(), "HCLOSE 1", 0);
}

// Derives the posture bits in FLG1: 4, 2 and 1. Kinematics not named here leave them as they are.
void CRobotDlg::ErmittleKonfiguration(Roboterdaten& r) {
  auto wert = [&](int i) {
    const float* w = Gelenkwert(r, i);
    return w ? *w : 0.0f;
  };
  // A value above the threshold sets the bit, one below it clears the bit, and one exactly on it
  // changes nothing.
  auto bit = [&](float v, std::uint8_t maske) {
    if (v > 0.05f)
      r.FLG1 |= maske;
    else if (v < 0.05f)
      r.FLG1 &= static_cast<std::uint8_t>(~maske);
  };
  if (r.Kinematiktyp == Kinematik4Achsen) {
    bit(wert(1), 4);
  } else if (r.Kinematiktyp == Kinematik5Achsen) {
    r.FLG1 = 7;
  } else if (r.Kinematiktyp == Kinematik6Achsen || r.Kinematiktyp == Kinematik6AchsenB) {
    // If the scene or one of the three elements is missing, bit 4 keeps its last value.
    if (Elementbeziehungen* szene = robotops::Umgebung().Szene(station_)) {
      Einheitsvektoren p1, p4, x;
      if (szene->ErmittleEinheitsvektor(r.Achselement[1], MitBewegung, p1) &&
          szene->ErmittleEinheitsvektor(r.Achselement[4], MitBewegung, p4) &&
          szene->ErmittleEinheitsvektor(r.Roboterelement, MitBewegung, x)) {
        const D3DXVECTOR3 d = p4.Ursprung - p1.Ursprung;
        // The sign tells whether the fifth axis lies ahead of the second or behind it, along the
        // robot's own X direction. With X = (1, 0, 0) an offset of (300, 0, 200) sets the bit and
        // (-50, 0, 200) clears it.
        if (x.X.x * d.x + x.X.y * d.y + x.X.z * d.z >= 0.0f)
          r.FLG1 |= 4;
        else
          r.FLG1 &= static_cast<std::uint8_t>(~4);
      }
    }
    bit(wert(2), 2);
    bit(wert(5), 1);
  }
}

// ---- I/O, commands and program run ---------------------------------------------------------

void CRobotDlg::KlickeAusgangsLED(int gruppe, int bit) {
  if (Laeuft() || Roboteranzahl() == 0) return;
  Roboterdaten& r = Gezeigt();
  if (gruppe < 0 || gruppe >= std::clamp(r.AnzahlDigiOut, 0, MaxRoboterIOGruppen)) return;
  if (bit < 0 || bit >= BitsProGruppe(r.TypDigiOut)) return;
  // Toggles just this output: bit 3 turns 0x01 into 0x09, and a second click turns it back.
  r.DigiOut[gruppe] ^= 1u << bit;
  Melde();
}

// Every command signal with this name is set; a name the robot does not have is ignored. The
// comparison ends at the field's length.
void CRobotDlg::SetzeBefehlszustand(int roboter, const std::string& name, int zustand) {
  if (roboter < 0 || roboter >= MaxRoboter) return;
  Roboterdaten& r = Roboter()[roboter];
  for (int i = 0; i < std::clamp(r.Befehlsanzahl, 0, MaxBefehlssignale); ++i)
    if (std::strncmp(r.Befehlsname[i], name.c_str(), BefehlsnameLaenge) == 0) r.Befehlszustand[i] = zustand;
}

// Returns the first match, or 0 for an unknown name or robot.
int CRobotDlg::LeseBefehlszustand(int roboter, const std::string& name) const {
  if (roboter < 0 || roboter >= MaxRoboter) return 0;
  const Roboterdaten& r = Robotertabelle[station_].Roboter[roboter];
  for (int i = 0; i < std::clamp(r.Befehlsanzahl, 0, MaxBefehlssignale); ++i)
    if (std::strncmp(r.Befehlsname[i], name.c_str(), BefehlsnameLaenge) == 0) return r.Befehlszustand[i];
  return 0;
}

void CRobotDlg::OnGreifer(bool ein) {
  if (Roboteranzahl() == 0) return;
  Bild.greifer.gesetzt = ein;
  SetzeBefehlszustand(AktuellerRoboter(), "HCLOSE 1", ein ? 1 : 0);
}

// Starts or stops the run for all robots of the station, while teach list and editor are handled
// for the shown one. The second argument says whether the run box is to be changed as well;
// OnAusfuehren has already done that and passes false.
void CRobotDlg::SchalteProgrammlauf(bool ein, bool kasten) {
  if (Roboteranzahl() == 0) return;
  const int ri = AktuellerRoboter();
  if (ein) {
    if (kasten) Bild.ausfuehren = {true, false};
    if (TeachlisteOffen[ri]) {
      // Closing the list returns the motion type chosen there, which the record takes over.
      Gezeigt().Bewegungsart = robotops::Umgebung().SchliesseTeachliste(station_, ri, Gezeigt().Bewegungsart);
      TeachlisteOffen[ri] = 0;
    }
    Bild.teachliste = {false, false};
    Bild.delta.aktiv = false;
    Bild.greifer.aktiv = false;
    SetzeBefehlszustand(ri, "CLOSE GRIPPER", 0);
    if (EditorOffen[ri]) robotops::Umgebung().SetzeProgrammlaufmarke(station_, ri, 1);
    for (int i = 0; i < Roboteranzahl(); ++i) {
      Roboterdaten& r = Roboter()[i];
      r.Programmlauf = 1;
      // A robot whose override was never chosen runs at the one the panel
      // shows; the run takes its speeds from here, and none would refuse every move.
      if (!(r.Geschwindigkeit > 0.0f)) r.Geschwindigkeit = Override;
    }
  } else {
    for (int i = 0; i < Roboteranzahl(); ++i) Roboter()[i].Programmlauf = 0;
    if (EditorOffen[ri]) robotops::Umgebung().SetzeProgrammlaufmarke(station_, ri, 0);
    // With the first robot linked the controls stay locked after the run as well.
    if (!ErsterVerknuepft()) {
      if (kasten) Bild.ausfuehren = {false, true};
      Bild.teachliste.aktiv = true;
      Bild.delta.aktiv = true;
      Bild.greifer.aktiv = true;
    }
  }
  if (Neu_aufgebaut) Neu_aufgebaut();
}

// Changes only the box, not the gripper signal, and reports only a real change.
void CRobotDlg::SetzeGreiferbox(bool gesetzt) {
  if (Bild.greifer.gesetzt == gesetzt) return;
  Bild.greifer.gesetzt = gesetzt;
  Melde();
}

void CRobotDlg::OnAusfuehren(bool ein) {
  if (Roboteranzahl() == 0) return;
  Gezeigt().Programmlauf = ein ? 1 : 0;
  Bild.ausfuehren.gesetzt = ein;
  SchalteProgrammlauf(ein, false);
  // Cleared after the run has been switched off, so that a move left over does not keep the axis
  // fields blocked.
  if (!ein) Gezeigt().Fahrauftrag = -1;
}

// Puts the shown robot's joints to 0, but clears the command signals of every robot in the
// station.
void CRobotDlg::SetzeZurueck() {
  if (Roboteranzahl() == 0) return;
  const float null[8] = {};
  SetzeAchswerte(null, 1);
  Bild.greifer.gesetzt = false;
  for (int i = 0; i < Roboteranzahl(); ++i)
    std::fill(std::begin(Roboter()[i].Befehlszustand), std::end(Roboter()[i].Befehlszustand), 0);
}

namespace {
// Editors 1 and 2 keep their teach points in a file, so opening and closing the list offers to
// load or save it.
bool MitDateien(const Roboterdaten& r) {
  return r.ExternerEditorAktiv != 0 && (r.ExternerEditorNr == 1 || r.ExternerEditorNr == 2);
}
constexpr const char* FrageLaden = "Teachliste aus Datei laden ?\n(Bestehende Positionen werden überschrieben !)";
constexpr const char* FrageSpeichern =
    "Teachliste in Datei speichern ?\n(Bestehende Positionen werden überschrieben !)";
}  // namespace

void CRobotDlg::OnTeachliste(bool ein) {
  if (Roboteranzahl() == 0 || !robotops::Umgebung().Szene(station_)) return;
  const int ri = AktuellerRoboter();
  Roboterdaten& r = Gezeigt();
  Roboterumgebung& u = robotops::Umgebung();
  if (ein) {
    if (TeachlisteOffen[ri]) return;
    if (MitDateien(r) && ZeigeMeldung(FrageLaden, Meldungsart::Warnung | MB::OkCancel, r.Name) == ID::Ok) {
      // Loaded before the list opens, so the list starts with the points from the file. A failure
      // is reported and the list opens all the same.
      const std::string antwort = u.LeseTeachlistfile(station_, ri);
      if (antwort != "OK") ZeigeMeldung(antwort, Meldungsart::Warnung, r.Name);
    }
    u.OeffneTeachliste(station_, ri, r.Koordinatensystem, r.Bewegungsart);
    TeachlisteOffen[ri] = 1;
    Bild.teachliste.gesetzt = true;
  } else {
    if (MitDateien(r) && ZeigeMeldung(FrageSpeichern, Meldungsart::Warnung | MB::OkCancel, r.Name) == ID::Ok)
      u.SchreibeTeachlistfile(station_, ri);
    TeachlisteOffen[ri] = 0;
    Bild.teachliste.gesetzt = false;
    r.Bewegungsart = u.SchliesseTeachliste(station_, ri, r.Bewegungsart);
  }
}

// Closes the list of any robot in the station. The box belongs to the shown robot and is cleared
// only for that one.
void CRobotDlg::SchliesseTeachliste(int roboter) {
  if (roboter < 0 || roboter >= MaxRoboter || !robotops::Umgebung().Szene(station_)) return;
  Roboterdaten& r = Roboter()[roboter];
  Roboterumgebung& u = robotops::Umgebung();
  if (MitDateien(r) && ZeigeMeldung(FrageSpeichern, Meldungsart::Warnung | MB::OkCancel, r.Name) == ID::Ok)
    u.SchreibeTeachlistfile(station_, roboter);
  TeachlisteOffen[roboter] = 0;
  if (roboter == AktuellerRoboter()) Bild.teachliste.gesetzt = false;
  u.SchliesseTeachliste(station_, roboter, r.Bewegungsart);
}

namespace {
// The link bar's choices into the record, as the editor leaves them.
void UebernimmLeiste(int station, int ri, Roboterdaten& r) {
  std::string verbindung, port;
  if (!robotops::Umgebung().LiesEditorleiste(station, ri, verbindung, port)) return;
  if (verbindung == SeriellText) {
    r.NetServerSelected = 0;
  } else if (!verbindung.empty()) {
    std::snprintf(r.NetServerName, sizeof r.NetServerName, "%s", verbindung.c_str());
    r.NetServerSelected = 1;
  }
  if (port.find("COM") != std::string::npos || port == SeriellText)
    std::snprintf(r.COM, sizeof r.COM, "%s", port.c_str());
  else
    std::snprintf(r.NetServerPort, sizeof r.NetServerPort, "%s", port.c_str());
}
}  // namespace

void CRobotDlg::OnEditor(bool ein) {
  if (Roboteranzahl() == 0) return;
  const int ri = AktuellerRoboter();
  Bild.editor.gesetzt = ein;
  if (ein) {
    if (EditorOffen[ri]) return;
    robotops::Umgebung().OeffneRoboterEditor(station_, ri);
    Bild.ausfuehren.aktiv = true;
  } else {
    // The bar belongs to the editor, so its choices are taken over before the editor closes.
    if (Gezeigt().ExternerEditorAktiv) UebernimmLeiste(station_, ri, Gezeigt());
    robotops::Umgebung().SchliesseRoboterEditor(station_, ri);
    Bild.ausfuehren.aktiv = false;
  }
}

// Lets the user edit a copy of the shown robot and takes it over only on OK. What depends on the
// record, such as signal list, display and envelope, is renewed after that.
void CRobotDlg::OnRoboterbild() {
  if (Laeuft() || Roboteranzahl() == 0) return;
  const int ri = AktuellerRoboter();
  Roboterdaten& r = Gezeigt();
  Roboterumgebung& u = robotops::Umgebung();
  // Brings the record up to date first, so the dialog starts from what the bar shows.
  if (EditorOffen[ri] && r.ExternerEditorAktiv) UebernimmLeiste(station_, ri, r);
  // Deep copies: Cancel leaves the robot as it was, teach points included.
  auto kopie = std::make_unique<Roboterdaten>(r);
  const auto alt = std::make_unique<Roboterdaten>(r);
  if (!u.BearbeiteParameter(station_, *kopie)) return;
  RobotService::VergissLinkfehler(station_, ri);
  // A different editor needs a new link. The mark is cleared in the copy too, because the copy
  // overwrites the record below and would otherwise bring the old mark back.
  if (kopie->ExternerEditorAktiv && kopie->ExternerEditorNr != alt->ExternerEditorNr) {
    kopie->VerbindungAktiv = 0;
    r.VerbindungAktiv = 0;
    r.Verbindungsthread.Beende();
  }
  r = *kopie;
  ErzeugeSignalliste(station_, -1);
  // Comes after the takeover, as the rebuild reads the new record and may start its link.
  WaehleRoboter(alt.get());
  u.AktualisiereStation(station_);
  Roboteraufbau::BaueHuellkurve(r, ri, station_, u.Szene(station_));
  if (EditorOffen[ri]) u.FuelleEditorleiste(station_, ri);
}

// Only ends the link and forgets its errors. With the mark at 0 the next build of the panel treats
// the link as due.
void CRobotDlg::OnReconnect() {
  if (Laeuft() || Roboteranzahl() == 0) return;
  Roboterdaten& r = Gezeigt();
  RobotService::VergissLinkfehler(station_, AktuellerRoboter());
  r.VerbindungAktiv = 0;
  r.Verbindungsthread.Beende();
}
