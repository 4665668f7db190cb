#pragma once
// What only the program as a whole sees: each kind of station window comes
// from its subsystem's ui library. main.cpp calls this at start-up, and the
// shell's window tests after every reset.
#include <QApplication>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "app/Subsysteme.h"
#include "app/ui/Fenstervorlagen.h"
#include "app/ui/Fremdbefehle.h"
#include "app/ui/Fremddialoge.h"
#include "app/ui/StationWindows.h"
#include "catalog/Eigenschaftsfenster.h"
#include "catalog/ui/EigenschaftenDlg.h"
#include "catalog/ui/Katalogdialoge.h"
#include "catalog/ui/KoerperKatalog.h"
#include "catalog/ui/KomponenteErstellenDlg.h"
#include "model/Modellschleifen.h"
#include "plclinks/ui/InterfaceDlg.h"
#include "plclinks/ui/OPCPropsDlg.h"
#include "plclinks/ui/SonderbausteinDlg.h"
#include "plclinks/ui/StationParametrierenDlg.h"
#include "plclinks/ui/StationWaehlenDlg.h"
#include "project/Anbindung.h"
#include "project/Dateiauswahl.h"
#include "project/ui/Projektdialoge.h"
#include "resources/CommandIds.h"
#include "robotops/Parameterdialog.h"
#include "robotops/ui/RobotBar.h"
#include "robotops/ui/RoboterDoc.h"
#include "robotops/ui/RoboterEditor.h"
#include "robotops/ui/RoboterFrm.h"
#include "robotops/ui/RoboterParametrierenDlg.h"
#include "robotops/ui/RoboterView.h"
#include "robotops/ui/Teachlistplatz.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/ui/CollisionDlg.h"
#include "simulation/ui/ProtokollDlg.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/ui/SimulationDoc.h"
#include "simwindow/ui/SimulationEditTray.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationStructure.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

inline CSimulationView* OffeneSzene(int station) {
  return dynamic_cast<CSimulationView*>(Szenenfenster().FindeSimulationView(station));
}

// The collision log as a dialog of a scene view: its rows come from the
// view's scene object, and cancelling it is the view's message 1031.
class Szenenprotokoll final : public Szenendialog, public Protokollbesitzer {
 public:
  explicit Szenenprotokoll(SzenenAnsicht& view) : m_view(view) {
    if (Elementbeziehungen* b = m_view.Szenenbeziehungen()) b->Protokoll = &m_dlg.Modell();
  }
  ~Szenenprotokoll() override {
    if (Elementbeziehungen* b = m_view.Szenenbeziehungen(); b != nullptr && b->Protokoll == &m_dlg.Modell())
      b->Protokoll = nullptr;
  }
  bool HatFenster() const override { return m_dlg.IsOpen(); }
  bool Erzeuge(int station) override {
    OeffneProtokoll(m_dlg, station);
    return m_dlg.IsOpen();
  }
  void Zerstoere() override {
    if (m_dlg.IsOpen()) m_dlg.EndDialog(IDCANCEL);
  }
  Elementbeziehungen* Szene() override { return m_view.Szenenbeziehungen(); }
  void SchliesseProtokoll() override { m_view.OnProtokollGeschlossen(); }
  CProtokollDlg& Dialog() { return m_dlg; }

 private:
  SzenenAnsicht& m_view;
  CProtokollDlg m_dlg{this};
};

// The property dialog as a dialog of a scene view: the view's picked body,
// its selection and second marked element; closing is the view's message
// 1030, served after the dialog's handler (dropped once the view is gone).
class Szeneneigenschaften final : public Szenendialog, public Eigenschaftsbesitzer {
 public:
  explicit Szeneneigenschaften(CSimulationView& view) : m_view(view), m_fenster(ErzeugeEigenschaftsfenster(*this)) {}
  bool HatFenster() const override { return m_fenster->HatFenster(); }
  bool Erzeuge(int) override { return m_fenster->Oeffne(); }
  void Zerstoere() override { m_fenster->ZerstoereFenster(); }
  void Schliesse() override {
    m_fenster->Schliessen();
    m_fenster->ZerstoereFenster();
  }
  int Station() const override { return m_view.Station(); }
  bool SzeneOffen() const override {
    const int s = Station();
    return StationGueltig(s) && Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + s] != 0;
  }
  Elementverweis GepicktesElement() const override {
    return m_view.Auswahl.GewaehlterKoerper >= 0 ? KoerperVerweis(m_view.Auswahl.GewaehlterKoerper) : KeinVerweis;
  }
  void SelektiereElement(Elementverweis element) override { m_view.SelektiereElement(element); }
  void SetzeZweitesElement(Elementverweis element) override { m_view.System().Zweitauswahl = element; }
  // While the dialog is open no free element of the scene falls.
  void SetzeEigenschaftsbearbeitung(int an) override { m_view.System().Fallsperre = an; }
  void CreateItems() override { Struktur::ErzeugeEintraege(); }
  void PosteNachricht(int nachricht, int, int) override {
    if (nachricht != NachrichtEigenschaftenGeschlossen) return;
    QMetaObject::invokeMethod(
        &m_kontext, [this] { m_view.OnEigenschaftenGeschlossen(); }, Qt::QueuedConnection);
  }

 private:
  CSimulationView& m_view;
  std::unique_ptr<Eigenschaftsfenster> m_fenster;
  QObject m_kontext;  // goes first, so a message still queued is dropped
};

// The catalogue's insertion as the program sees it: the real dialogs, and
// the target station's property dialog, active base and robots.
class Programmkatalog final : public Katalogdialoge {
 public:
  bool EigenschaftsdialogOffen(int station) override {
    CSimulationView* v = OffeneSzene(station);
    return v != nullptr && v->Eigenschaftsdialog() != nullptr && v->Eigenschaftsdialog()->HatFenster();
  }
  bool AktiveBasis(int station, EinfuegebasisSatz& basis) override {
    CSimulationView* v = OffeneSzene(station);
    if (v == nullptr) return false;
    basis.Element = v->AktiveBasis;
    basis.Name = v->AktiveBasisName;
    return true;
  }
  void AktualisiereStrukturbaum() override { Struktur::ErzeugeEintraege(); }
};

inline Programmkatalog& ProgrammKatalog() {
  static Programmkatalog katalog;
  return katalog;
}

// The catalogue bar's content while it exists.
inline QPointer<CKoerperKatalog>& Katalogleiste() {
  static QPointer<CKoerperKatalog> leiste;
  return leiste;
}

// The dialogs of other subsystems that the scene windows' editing commands run.
inline void RegistriereSzenendialoge() {
  Szenenfensterhaken& h = Fensterhaken();
  h.KomponenteErstellen = [](KomponenteErstellenAngaben& angaben) {
    CKomponenteErstellenDlg dlg(QApplication::activeWindow());
    dlg.Angaben = angaben;
    if (dlg.DoModal() != IDOK) return false;
    angaben = dlg.Angaben;
    return true;
  };
  h.WaehleStation = [](int ohne) {
    CStationWaehlenDlg dlg(QApplication::activeWindow());
    dlg.m_auszulassendeStation = ohne;
    return dlg.DoModal() == IDOK ? dlg.m_gewaehlteStation : -1;
  };
  h.WaehleBitmap = [](const std::string& ordner, const std::string& titel) -> std::optional<std::string> {
    projekt::Dateiauswahl auswahl;
    auswahl.Mode = projekt::Dateiauswahl::DateiWaehlen;
    auswahl.FileKind = projekt::Dateiauswahl::Bitmap;
    auswahl.SetFolder(ordner);
    auswahl.Oeffne(titel);
    if (!Fremddialoge().WaehleProjektdatei) return std::nullopt;
    Fremddialoge().WaehleProjektdatei(auswahl, QApplication::activeWindow());
    if (auswahl.SelectedPath().empty()) return std::nullopt;
    return auswahl.SelectedPath();
  };
  h.ZeigeImKatalog = [](const std::string& gruppe, const std::string& name) {
    CKoerperKatalog* k = Katalogleiste();
    if (k == nullptr) return;
    k->Aktualisiere();
    if (k->Baum() != nullptr) k->Baum()->SelektiereEintrag("Komponenten", gruppe, name);
  };
  Vorlagen().Werkzeuginhalt = [] { return new CSimulationEditTray; };
}

inline void RegistriereFenster() {
  ProgrammKatalog().Roboter = [](int station) { Roboter().AktualisiereRoboterDlg(station); };
  SetzeKatalogoberflaeche(&ProgrammKatalog());
  Katalogleisteninhalt() = [](QWidget* eltern) -> QWidget* {
    Katalogleiste() = new CKoerperKatalog(eltern);
    return Katalogleiste();
  };
  RegistriereSzenendialoge();
  Fensterhaken().GibKatalogmausFrei = [] {
    CKoerperKatalog* k = Katalogleiste();
    if (k != nullptr && k->MausBereit() && k->Erfasst()) k->Erfasse(false);
  };
  // The STL editor: its program document, the child frame with the debug view, the coloured editor view.
  Vorlagen().SpsEditor.Dokument = [] { return std::make_unique<CTessarundDoc>(); };
  Vorlagen().SpsEditor.Rahmen = [] { return std::make_unique<CChildFrame>(); };
  Vorlagen().SpsEditor.Ansicht = [] { return std::make_unique<CTessarundView>(); };
  Vorlagen().Simulation.Dokument = [] { return std::make_unique<CSimulationDoc>(); };
  Vorlagen().Simulation.Rahmen = [] { return std::make_unique<CSimulationFrm>(); };
  Vorlagen().Simulation.Ansicht = [] { return std::make_unique<CSimulationView>(); };
  InstalliereEigenschaftenDlg();
  Fensterhaken().Eigenschaftsdialog = [](SzenenAnsicht& view) -> std::unique_ptr<Szenendialog> {
    auto* v = dynamic_cast<CSimulationView*>(&view);
    return v != nullptr ? std::make_unique<Szeneneigenschaften>(*v) : nullptr;
  };
  Fensterhaken().Protokolldialog = [](SzenenAnsicht& view) -> std::unique_ptr<Szenendialog> {
    return std::make_unique<Szenenprotokoll>(view);
  };
  CProtokollDlg::ErmittleSimulationView = [](int station) -> Protokollbesitzer* {
    CSimulationView* v = OffeneSzene(station);
    return v != nullptr ? dynamic_cast<Szenenprotokoll*>(v->Protokolldialog()) : nullptr;
  };
  // The robot program editor: its program file, the frame with the tool bar, the eight editors.
  Vorlagen().RoboterEditor.Dokument = [] { return std::make_unique<CRoboterDoc>(); };
  Vorlagen().RoboterEditor.Rahmen = [] { return std::make_unique<CRoboterFrm>(); };
  Vorlagen().RoboterEditor.Ansicht = [] { return std::make_unique<RoboterView>(); };
  // The robot panel's teach lists and parameter dialog.
  Fensterhaken().Teachliste = [](SzenenAnsicht& view, int roboter) -> std::unique_ptr<Szenendialog> {
    return std::make_unique<Teachlistplatz>(view, roboter);
  };
  parameterdialog::Fenster() = [](Roboterdaten& kopie) {
    return ParametriereRoboterImDialog(kopie, QApplication::activeWindow());
  };
  CRoboterParametrierenDlg::WaehleDatei = [](projekt::Dateiauswahl& auswahl, QWidget* eltern) {
    if (Fremddialoge().WaehleProjektdatei) Fremddialoge().WaehleProjektdatei(auswahl, eltern);
  };
  Editorfenster() = {StationWindows::OeffneRoboterEditor, StationWindows::SchliesseRoboterEditor,
                     [](int s, int r) -> CDocument* { return StationWindows::FindeRoboterDokument(s, r); }};
  SetzeRobotereditoren(&Robotereditoren());
  // The project commands' dialogs.
  Fremddialoge().FrageProjektname = FrageProjektnameImDialog;
  Fremddialoge().WaehleProjektdatei = WaehleProjektdateiImDialog;
  Fremddialoge().WaehleStationsfenster = WaehleStationsfensterImDialog;
  Fremddialoge().ParametriereStation = ParametriereStationImDialog;
  Fremddialoge().BearbeiteOPCEinstellungen = BearbeiteOPCEinstellungenImDialog;
  Vorlagen().Strukturinhalt = [] { return new CSimulationStructure; };
  Vorlagen().Interfaceinhalt = [](int station, QWidget* bar) { return new CInterfaceDlg(station, bar); };
  Vorlagen().Roboterinhalt = [](int station, QWidget* bar) { return new CRobotBar(station, bar); };
  InstalliereIOMonitorbalken();
  // Every soft-PLC cycle re-reads its station into the bar, so the bar never writes back stale outputs.
  CTessarundView::NachAusgaengen = [](int station) { Links().LeseStationsdaten(station); };
  CInterfaceDlg::SzeneOffen = [](int station) { return OffeneSzene(station) != nullptr; };
  // Hovering a wired signal in a bar marks the element at the wire's other end.
  CInterfaceDlg::ZeigeSignalInSzene = [](Signalkennung k) {
    for (int s = 0; s < MaxStationen; ++s)
      if (CSimulationView* v = OffeneSzene(s)) v->System().Hinweistext.clear();
    float p[3];
    if (k < 0 || !ErmittleSignalposition(k, p)) return;
    if (CSimulationView* v = OffeneSzene(KennungStation(k))) {
      v->System().Hinweisposition = D3DXVECTOR3(p[0], p[1], p[2]);
      v->System().Hinweistext = Signalsymbol(k);
    }
  };
  // What the project files hand to an open scene window.
  projekt::Anbindungen& bindung = projekt::Anbindung();
  bindung.ErzeugeKoerperMesh = [](int station, Koerperdaten& koerper) {
    if (CSimulationView* v = OffeneSzene(station)) v->ErzeugeKoerperMesh(koerper);
  };
  bindung.AppendProjektTexture = [](int station, const std::string& name) {
    if (CSimulationView* v = OffeneSzene(station)) v->LadeProjekttextur(name);
  };
  // "Sonderbausteine ...": the special blocks of the stations whose STL editor is open.
  Fremdbefehle()[Cmd::Sonderbausteine] = [](QWidget* eltern) {
    CSonderbausteinDlg dlg(eltern);
    dlg.DoModal();
  };
  // "Kollision ...": the settings reach the scene object of every open scene window.
  Fremdbefehle()[Cmd::Kollision] = [](QWidget* eltern) {
    FuehreKollisionAus(eltern, [](const Kollisionseinstellungen& k) {
      for (int s = 0; s < Stationszahl(); ++s)
        for (SzenenAnsicht* a : SceneWindowService::Ansichten(s))
          if (auto* v = dynamic_cast<CSimulationView*>(a)) v->System().Kollision = k;
    });
  };
}
