#include "project/Projektbefehle.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "platform/services/Services.h"
#include "project/Anbindung.h"
#include "project/Dateiauswahl.h"
#include "project/Dateizugriff.h"
#include "project/Fensterzustand.h"
#include "project/Projekt.h"
#include "project/Projektdatei.h"
#include "project/Projektdateisatz.h"
#include "project/Projektname.h"
#include "project/Projektzusammenfuehrung.h"
#include "project/Stationsverwaltung.h"
#include "project/Surfacedatei.h"
#include "resources/CommandIds.h"

namespace fs = std::filesystem;

namespace projekt {

namespace {

int InUse() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }
int& Flag(int i) { return Anwendungsdaten.Zustandsflags[i]; }

// The positioning tray goes with the old project: hidden, and its shown flag
// cleared, so that nothing takes it for open.
void NachProjektwechsel(Projektoberflaeche& ui) {
  Flag(Zustand::WerkzeugeAnzeigen) = 0;
  ui.NachProjektwechsel();
}

int Roboterzahl(int s) { return std::clamp(Robotertabelle[s].Roboteranzahl, 0, MaxRoboter); }

void Warnung(const std::string& text) { ZeigeMeldung(text, Meldungsart::Warnung); }

// The scene window, STL editor, I/O monitor bar and robot panel of a station go.
void RetiriereStation(int s, bool frageStl) {
  Projektoberflaeche& ui = Oberflaeche();
  if (Flag(Zustand::SimulationOffen + s) != 0) ui.SchliesseSimulation(s);
  Flag(Zustand::SimulationOffen + s) = 0;
  if (Flag(Zustand::EditorOffen + s) != 0) ui.SchliesseSPSEditor(s, frageStl);
  Flag(Zustand::EditorOffen + s) = 0;
  ui.Interfacebalken(s, KeinProjektName, false);
  if (Roboterzahl(s) > 0) {
    for (int r = 0; r < Roboterzahl(s); ++r) ui.SchliesseRoboterEditor(s, r, true);
    Robotertabelle[s].Roboter[Robotertabelle[s].AusgewaehlterRoboter & 7].NetServerSelected = 0;
  }
  ui.Roboterbalken(s, KeinProjektName, false);
}

// Every station in use is retired and its records let go.
void RetiriereAlleStationen(bool frageStl) {
  for (int s = 0; s < InUse(); ++s) {
    for (int r = 0; r < Roboterzahl(s); ++r) LoescheParameterListen(Robotertabelle[s].Roboter[r]);
    RetiriereStation(s, frageStl);
    GibStationsszeneFrei(s);
    Robotertabelle[s].Roboteranzahl = 0;
  }
}

// The project in Anwendungsdaten is taken under this program's lock; another
// running program's lock keeps it from being opened here.
bool Sperre() {
  const std::function<bool()>& sperre = Anbindung().SperreProjekt;
  return !sperre || sperre();
}

// Locks the project name in ordner without opening it yet; what stands in
// Anwendungsdaten stays as it was.
bool SperreVorab(const std::string& name, const std::string& ordner) {
  const std::string vorherName = Anwendungsdaten.Projektname;
  const std::string vorherOrdner = Anwendungsdaten.Projektordner;
  Anwendungsdaten.Projektname = name;
  Anwendungsdaten.Projektordner = ordner;
  const bool gesperrt = Sperre();
  Anwendungsdaten.Projektname = vorherName;
  Anwendungsdaten.Projektordner = vorherOrdner;
  return gesperrt;
}

bool DokumentGeaendert() {
  Dokumentdienst* dienst = Anbindung().Dokumente;
  if (!dienst) return false;
  for (Programmdokument* d : dienst->StlDokumente())
    if (d->IstGeaendert()) return true;
  for (Programmdokument* d : dienst->RoboterDokumente())
    if (d->IstGeaendert()) return true;
  return false;
}

void KeinProjekt() {
  Anwendungsdaten.Stationsanzahl = 0;
  Anwendungsdaten.Verbindungsanzahl = 0;
  Anwendungsdaten.Projektname = KeinProjektName;
}

// After a successful read: the title and each station's bars.
void ZeigeGeladenesProjekt(bool roboterbalken) {
  Projektoberflaeche& ui = Oberflaeche();
  ui.SetzeTitel(Fenstertitel());
  for (int s = 0; s < InUse(); ++s) {
    ui.Interfacebalken(s, Stationstabelle[s].Stationname, true);
    if (roboterbalken) ui.Roboterbalken(s, Stationstabelle[s].Stationname, Roboterzahl(s) > 0);
  }
}

void OeffneStationsfenster(bool minimieren) {
  Projektoberflaeche& ui = Oberflaeche();
  for (int s = 0; s < InUse(); ++s) {
    if (Flag(Zustand::SimulationOffen + s) != 0) ui.OeffneSimulation(s, minimieren && s > 0);
    if (Flag(Zustand::EditorOffen + s) != 0) ui.OeffneSPSEditor(s, minimieren && s > 0);
  }
}

void ProjektNichtLesbar(const std::string& name) {
  Warnung(NichtLesbarText(name));
  KeinProjekt();
  Projektoberflaeche& ui = Oberflaeche();
  for (int s = 0; s < MaxStationen; ++s) {
    ui.Interfacebalken(s, KeinProjektName, false);
    ui.Roboterbalken(s, KeinProjektName, false);
  }
  ui.VerbergeKatalogUndStruktur();
}

struct Gewaehlt {
  std::string pfad, ordner, titel, endung;
};

std::optional<Gewaehlt> WaehleDatei(bool speichern, const std::string& titel, const std::string& filter) {
  FileChooserRequest r;
  r.save = speichern;
  r.title = titel;
  r.filter = filter;
  r.folder = Anwendungsdaten.Projektordner;
  r.fileName = "*.prj";
  r.defaultExt = "prj";
  const std::optional<std::string> pfad = services::FileChooser().Choose(r);
  if (!pfad || pfad->empty()) return std::nullopt;
  const fs::path p(*pfad);
  Gewaehlt g;
  g.pfad = *pfad;
  g.ordner = MitTrenner(p.parent_path().string());
  g.titel = p.stem().string();
  g.endung = p.extension().string();
  if (!g.endung.empty() && g.endung[0] == '.') g.endung.erase(0, 1);
  return g;
}

// True when the path names the open project's file, also under another
// spelling or through another way to the same folder.
bool IstOffeneProjektdatei(const std::string& pfad) {
  if (!Anwendungsdaten.ProjektGeladen()) return false;
  const std::string offen = FindeVorhandenenPfad(Projektpraefix() + Projektdateiendung);
  if (pfad == offen) return true;
  const std::string vorhanden = FindeVorhandenenPfad(pfad);
  std::error_code ec;
  return DateiVorhanden(vorhanden) && DateiVorhanden(offen) && fs::equivalent(vorhanden, offen, ec);
}

bool GleicherOrdner(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return OrdnerVorhanden(a) && OrdnerVorhanden(b) && fs::equivalent(a, b, ec);
}

}  // namespace

std::string NeuLadenText(const std::string& name) {
  return "Projekt " + name +
         " bereits ge\xC3\xB6"
         "ffnet !\n\nSoll " +
         name + " neu geladen werden (alle bereits\n gemachten \xC3\x84nderungen werden verloren gehen) ?";
}

std::string NichtLesbarText(const std::string& name) {
  return "Projekt " + name + "\nnicht vorhanden oder Projektdatei fehlerhaft !";
}

std::string Fenstertitel() {
  return std::string(Produkttitel) +
         (Anwendungsdaten.ProjektGeladen() ? " - " + Anwendungsdaten.Projektname : " - Kein Projekt geladen ...");
}

void SchliesseProjekt(int frage) {
  Projektoberflaeche& ui = Oberflaeche();
  Flag(Zustand::Laeuft) = 0;
  ui.StoppeLinks(Anwendungsdaten.Standardschnittstelle());
  ui.SetzeSimulationZurueck(false);
  for (int s = 0; s < InUse(); ++s) {
    if (Roboterzahl(s) > 0 && Anbindung().ErmittleRoboter) Anbindung().ErmittleRoboter(s);
    ui.SchliesseTeachlisten(s);
  }
  if (frage != 0 && Anwendungsdaten.ProjektGeladen()) {
    // An edited program counts as a change, however it was edited: it is
    // never written without the question.
    if (SpeicherProjekt(Flag(Zustand::ProjektGeaendert) != 0 || DokumentGeaendert() ? 1 : 0) == 1) {
      SpeicherSurfaceDat();
      SpeicherFensterzustand();
    }
  }
  for (int s = 0; s < InUse(); ++s)
    if (Flag(Zustand::SimulationOffen + s) != 0) ui.ReleaseMeshes(s);
  RetiriereAlleStationen(true);
  KeinProjekt();
  Flag(Zustand::ProjektGeaendert) = 0;
  if (Anbindung().GibProjektFrei) Anbindung().GibProjektFrei();
  ui.SetzeTitel(Fenstertitel());
#if defined(__GLIBC__)
  // The stations' records are gone; the allocator keeps freed pages unless
  // told, and the system would see the closed project's memory as in use.
  malloc_trim(0);
#endif
}

void NeuesProjekt() {
  Projektoberflaeche& ui = Oberflaeche();
  const std::optional<std::string> antwort = ui.FrageProjektname();
  if (!antwort) return;
  const std::string name = *antwort;
  if (!PruefeProjektnamen(name)) return;
  const std::string ordner = Anwendungsdaten.Projektordner;
  const bool offen = Anwendungsdaten.ProjektGeladen();
  // On disk "anlage" and "Anlage" name the same project here as well.
  if (offen && GleichOhneGrossKlein(name, Anwendungsdaten.Projektname)) {
    if (ZeigeMeldung(OffenVorhandenText, Meldungsart::Warnung | Meldungsart::JaNein) != Antwort::Ja) return;
    RetiriereAlleStationen(false);
    LoescheProjektdateien(ordner, Anwendungsdaten.Projektname);
  } else {
    const bool vorhanden = DateiVorhanden(FindeVorhandenenPfad(MitTrenner(ordner) + name + Projektdateiendung));
    if (vorhanden && ZeigeMeldung(VorhandenText, Meldungsart::Warnung | Meldungsart::JaNein) != Antwort::Ja) return;
    // Never over the files of a project another program has open.
    if (!SperreVorab(name, ordner)) return;
    if (vorhanden) LoescheProjektdateien(ordner, name);
    // A modified project is never dropped unsaved: closing asks.
    if (offen) SchliesseProjekt(1);
  }
  Anwendungsdaten.Stationsanzahl = 0;
  Anwendungsdaten.Verbindungsanzahl = 0;
  Anwendungsdaten.Projektname = name;
  Anwendungsdaten.Projektordner = ordner;
  // Closing the old project gave up every lock; the new one is taken again.
  if (!Sperre()) {
    KeinProjekt();
    ui.SetzeTitel(Fenstertitel());
    return;
  }
  ui.SetzeTitel(Fenstertitel());
  Anwendungsdaten.MausLinearX = 20.0f;
  Anwendungsdaten.MausLinearY = 20.0f;
  Anwendungsdaten.MausLinearZ = 80.0f;
  Anwendungsdaten.MausRotationX = 20.0f;
  Anwendungsdaten.MausRotationY = 20.0f;
  Anwendungsdaten.MausRotationZ = 80.0f;
  Anwendungsdaten.ExecVelocity = 100.0f;
  Anwendungsdaten.LeadVelocity = 100.0f;
  ErzeugeOrdner(Projektpraefix());
  ErzeugeOrdner(Projektpraefix() + "/Texture");
  Flag(Zustand::ProjektGeaendert) = 0;
  SpeicherProjekt(0);
  SpeicherFensterzustand();
}

void OeffneProjekt() {
  const bool backups = Flag(Zustand::BackupsAnzeigen) != 0;
  const std::optional<Gewaehlt> g = WaehleDatei(false, OeffnenTitel, backups ? BackupfilterText : ProjektfilterText);
  if (!g) return;
  const bool sicherung = backups && g->endung == "bak";
  // A backup set is chosen by its file <name>"Bak.bak".
  const std::string name = sicherung ? g->titel.substr(0, g->titel.size() >= 3 ? g->titel.size() - 3 : 0) : g->titel;
  // The open project's own backup counts as the open project: saving it on
  // closing would overwrite the backup that is to be restored.
  if (Anwendungsdaten.ProjektGeladen() && name == Anwendungsdaten.Projektname &&
      GleicherOrdner(g->ordner, Anwendungsdaten.Projektordner)) {
    if (ZeigeMeldung(NeuLadenText(name), Meldungsart::JaNein) != Antwort::Ja) return;
    SchliesseProjekt(0);
  } else {
    SchliesseProjekt(1);
  }
  const std::string vorherOrdner = Anwendungsdaten.Projektordner;
  Anwendungsdaten.Projektname = name;
  Anwendungsdaten.Projektordner = g->ordner;
  Projektoberflaeche& ui = Oberflaeche();
  if (IstGueltigerProjektname(name) && !Sperre()) {
    KeinProjekt();
    Anwendungsdaten.Projektordner = vorherOrdner;
    ui.SetzeTitel(Fenstertitel());
    return;
  }
  // Loading a large project takes a while: the wait cursor says so.
  Wartecursor warten;
  if (sicherung && IstGueltigerProjektname(name)) RestauriereBackup();
  if (IstGueltigerProjektname(Anwendungsdaten.Projektname) && LadeProjekt() != 0) {
    ZeigeGeladenesProjekt(true);
    LadeFensterzustand();
  } else {
    ProjektNichtLesbar(Anwendungsdaten.Projektname);
  }
  OeffneStationsfenster(true);
  NachProjektwechsel(ui);
  Flag(Zustand::Pause) = 0;
  Flag(Zustand::Drahtmodell) = 0;
  Flag(Zustand::SimulationEditieren) = 0;
  if (InUse() > 0 && Flag(Zustand::SimulationOffen) != 0) ui.ZeigeSimulation(0);
}

int ProjektSpeichern() {
  if (!Anwendungsdaten.ProjektGeladen()) return 0;
  Oberflaeche().SetzeSimulationZurueck(true);
  SpeicherSurfaceDat();
  const int ok = SpeicherProjekt(0);
  if (!SpeicherFensterzustand()) return 0;
  return ok;
}

void ProjektSpeichernUnter() {
  if (!Anwendungsdaten.ProjektGeladen()) return;
  const std::optional<Gewaehlt> g = WaehleDatei(true, SpeichernUnterTitel, "Korvanta Projektdatei (*.prj)|*.prj||");
  if (!g) return;
  if (!PruefeProjektnamen(g->titel)) return;
  // The copy is made from the files: when they could not all be written,
  // what is open stays open.
  if (ProjektSpeichern() != 1) return;
  if (IstOffeneProjektdatei(g->pfad)) return;
  const std::string ziel = g->ordner + g->titel;
  // Never onto a file that is the open project's in another spelling.
  if (GleichOhneGrossKlein(ziel, Projektpraefix())) return;
  // The copy never goes over a project another program has open.
  if (!SperreVorab(g->titel, g->ordner)) return;

  Projektoberflaeche& ui = Oberflaeche();
  for (int s = 0; s < InUse(); ++s) {
    for (int r = 0; r < Roboterzahl(s); ++r) LoescheParameterListen(Robotertabelle[s].Roboter[r]);
    ui.SchliesseTeachlisten(s);
    if (Flag(Zustand::SimulationOffen + s) != 0) ui.SchliesseSimulation(s);
    if (Flag(Zustand::EditorOffen + s) != 0) ui.SchliesseSPSEditor(s, true);
    ui.Interfacebalken(s, KeinProjektName, false);
    if (Roboterzahl(s) == 0) ui.Roboterbalken(s, KeinProjektName, false);
  }
  if (DateiVorhanden(FindeVorhandenenPfad(g->pfad))) LoescheProjektdateien(g->ordner, g->titel);
  KopiereProjektdateien(Projektpraefix(), ziel);
  Anwendungsdaten.Projektname = g->titel;
  Anwendungsdaten.Projektordner = g->ordner;
  if (LadeProjekt() != 0) ZeigeGeladenesProjekt(false);
  LadeFensterzustand();
  OeffneStationsfenster(false);
  NachProjektwechsel(ui);
}

namespace {
void WaehleProjekt(int modus, const char* titel) {
  Dateiauswahl auswahl;
  auswahl.SetFolder(Anwendungsdaten.Projektordner);
  auswahl.Mode = modus;
  Projektoberflaeche& ui = Oberflaeche();
  auswahl.FrageName = [&ui] { return ui.FrageProjektname(); };
  auswahl.Oeffne(titel);
  ui.WaehleProjektdatei(auswahl);
}
}  // namespace

void ProjektUmbenennen() { WaehleProjekt(Dateiauswahl::ProjektUmbenennen, UmbenennenTitel); }

void ProjektLoeschen() { WaehleProjekt(Dateiauswahl::ProjektLoeschen, LoeschenTitel); }

void ProjektHinzufuegen() {
  if (!Anwendungsdaten.ProjektGeladen() || Flag(Zustand::Laeuft) != 0) return;
  const std::string name = Anwendungsdaten.Projektname;
  const std::string ordner = Anwendungsdaten.Projektordner;
  const std::optional<Gewaehlt> g = WaehleDatei(false, OeffnenTitel, ProjektfilterText);
  if (!g) return;
  if (g->titel == name || IstOffeneProjektdatei(g->pfad)) return;
  const std::string andere = g->ordner + g->titel;
  // Checked against what is open now; checked again against the saved files.
  Zusammenfuehrung plan;
  if (!PruefeZusammenfuehrung(andere, InUse(), Anwendungsdaten.Verbindungsanzahl, plan)) {
    Warnung(plan.Grund);
    return;
  }
  SchliesseProjekt(1);
  Anwendungsdaten.Projektname = name;
  Anwendungsdaten.Projektordner = ordner;
  Projektoberflaeche& ui = Oberflaeche();
  if (!Sperre()) {
    KeinProjekt();
    ui.SetzeTitel(Fenstertitel());
    return;
  }
  const std::string praefix = Projektpraefix();
  const bool geprueft = PruefeZusammenfuehrungMitDateien(andere, praefix, plan);
  if (!geprueft)
    Warnung(plan.Grund);
  else
    FuehreZusammen(plan, praefix);

  if (LadeProjekt() != 0) {
    ZeigeGeladenesProjekt(false);
  } else {
    Warnung(NichtLesbarText(name));
    KeinProjekt();
  }
  LadeFensterzustand();
  OeffneStationsfenster(true);
  NachProjektwechsel(ui);
}

bool FuehreProjektbefehlAus(int befehl) {
  const bool laeuft = Flag(Zustand::Laeuft) != 0;
  const bool projekt = Anwendungsdaten.ProjektGeladen();
  switch (befehl) {
    case Cmd::NeuesProjekt:
      if (!laeuft) NeuesProjekt();
      return true;
    case Cmd::ProjektOeffnen:
      if (!laeuft) OeffneProjekt();
      return true;
    case Cmd::ProjektSchliessen:
      if (!laeuft && projekt) SchliesseProjekt(1);
      return true;
    case Cmd::ProjektSpeichern:
      if (!laeuft && projekt) ProjektSpeichern();
      return true;
    case Cmd::ProjektSpeichernUnter:
      if (!laeuft && projekt) ProjektSpeichernUnter();
      return true;
    case Cmd::ProjektUmbenennen:
      if (!laeuft) ProjektUmbenennen();
      return true;
    case Cmd::ProjektLoeschen:
      if (!laeuft) ProjektLoeschen();
      return true;
    case Cmd::ProjektHinzufuegen:
      if (!laeuft && projekt) ProjektHinzufuegen();
      return true;
    case Cmd::StationEinfuegen:
      if (!laeuft && projekt) FuegeStationEin();
      return true;
    default:
      return false;
  }
}

}  // namespace projekt
