/*
 * Joins a station's 3D scene to its window: input becomes selection, editing and camera changes,
 * and each frame passes the view's inputs to the station simulation. Camera motion takes two
 * steps: the mouse handlers only set KameraAnstehend, and the timer later reads the mouse device
 * and moves either the camera or the selected part. Commands are registered by id in the
 * constructor, and the context menu runs them by the same ids. Editing goes through m_bearbeitung,
 * which calls back through Fensterumgebung for meshes, fields and dialogs. Mesh creation outside
 * the surface's init callback runs between makeCurrent and doneCurrent.
 */
#include "simwindow/ui/SimulationView.h"

#include <QAction>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/Subsysteme.h"
#include "model/CollisionLog.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/MeshModel.h"
#include "model/Modellschleifen.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/Tastencodes.h"
#include "platform/ui/WinApp.h"
#include "simulation/ReachEnvelope.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/Elemententfernung.h"
#include "simwindow/Elementkopie.h"
#include "simwindow/Geometriebearbeitung.h"
#include "simwindow/Komponentenbildung.h"
#include "simwindow/Positionierung.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "simwindow/ui/Szenenflaeche.h"

// Shared by all views. When false, CreateViewWidget falls back to a plain label, and
// OnInitialUpdate leaves the view not ready and without its camera timer.
bool CSimulationView::GeraetVerfuegbar = true;

namespace {
// Initialising this constant hands MeldeRuecksetzer a function that puts the flag back to true;
// the constant's value itself is not used.
const bool geraetGemeldet = MeldeRuecksetzer([] { CSimulationView::GeraetVerfuegbar = true; });
}  // namespace

namespace {
int& Flag(int index) { return Anwendungsdaten.Zustandsflags[index]; }

// What the editing commands ask of the window: its meshes, frame, bars and
// the dialogs other subsystems supply.
class Fensterumgebung final : public Bearbeitungsumgebung {
 public:
  explicit Fensterumgebung(CSimulationView& v) : v_(v) {}
  void BaueMesh(int koerper) override {
    // Body numbers are resolved against the scene's Stationsindex, not the document's station. If
    // the lookup yields no record, nothing is built.
    if (Koerperdaten* k = Koerper(v_.System().Stationsindex, koerper)) v_.ErzeugeKoerperMesh(*k);
  }
  void GibMeshFrei(int koerper) override {
    if (Koerperdaten* k = Koerper(v_.System().Stationsindex, koerper)) ReleaseMesh(*k);
  }
  void AktualisiereSzene() override { v_.AktualisiereSzene(0); }
  void AktualisiereRoboter(int station) override { v_.AktualisiereRoboter(station); }
  void ZeigeLage(const float position[3], const float* drehung) override {
    CSimulationFrm* f = v_.Rahmen();
    if (f == nullptr) return;
    // Fields 0 to 2 take the position and 3 to 5 the rotation, so i = 4 reads drehung[1]. With a
    // null drehung the three rotation fields keep their text.
    for (int i = 0; i < 6; ++i) {
      const float* wert = i < 3 ? position + i : (drehung != nullptr ? drehung + i - 3 : nullptr);
      if (wert != nullptr && f->Feld(i) != nullptr) f->Feld(i)->setText(QString::fromStdString(Feldtext(*wert)));
    }
  }
  void ZeigeAuswahlname(const std::string& name) override {
    if (CSimulationFrm* f = v_.Rahmen()) f->Statusleiste().SetPaneText(2, name);
  }
  void TransformiereAuswahl() override {
    if (CSimulationFrm* f = v_.Rahmen()) f->TransformiereAuswahl();
  }
  void ErneuereMesspalette() override { v_.ErneuereMesspalette(); }
  bool KomponenteErstellen(KomponenteErstellenAngaben& a) override {
    // An unset hook yields false here and -1 in WaehleStation, so the editing code gets an answer
    // even when no dialog is installed.
    return Fensterhaken().KomponenteErstellen && Fensterhaken().KomponenteErstellen(a);
  }
  int WaehleStation(int ohne) override {
    return Fensterhaken().WaehleStation ? Fensterhaken().WaehleStation(ohne) : -1;
  }
  // An installed hook takes precedence over the Qt dialog. A cancelled Qt dialog returns an
  // invalid colour, and rgb then stays as it was.
  bool WaehleFarbe(std::uint8_t rgb[3]) override {
    if (Fensterhaken().WaehleFarbe) return Fensterhaken().WaehleFarbe(rgb);
    const QColor c =
        QColorDialog::getColor(QColor(rgb[0], rgb[1], rgb[2]), nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return false;
    rgb[0] = static_cast<std::uint8_t>(c.red());
    rgb[1] = static_cast<std::uint8_t>(c.green());
    rgb[2] = static_cast<std::uint8_t>(c.blue());
    return true;
  }
  std::optional<std::string> WaehleBitmap(const std::string& ordner) override {
    if (!Fensterhaken().WaehleBitmap) return std::nullopt;
    return Fensterhaken().WaehleBitmap(ordner, BitmapTitel);
  }
  void LadeProjekttextur(const std::string& name) override { v_.LadeProjekttextur(name); }
  void ZeigeImKatalog(const std::string& gruppe, const std::string& name) override {
    if (Fensterhaken().ZeigeImKatalog) Fensterhaken().ZeigeImKatalog(gruppe, name);
  }

 private:
  CSimulationView& v_;
};
}  // namespace

// Scene, editing, selection and commands are wired up before any dialog is made, because the
// dialog factories receive this view by reference and may use it at once.
CSimulationView::CSimulationView() {
  m_system.Ansicht = &m_anzeige;
  m_system.Messpalette = &Werkzeugpalette().Anzeige;
  m_umgebung = std::make_unique<Fensterumgebung>(*this);
  m_bearbeitung.SetzeUmgebung(m_umgebung.get());
  Auswahl.SetzeSzene(&m_system);
  Auswahl.SetzeUmgebung(this);
  SceneWindowService::Melde(this);
  RegistriereBefehle();
  // The dialogs of other subsystems that the view owns; construction stops
  // at the first one that cannot be had, the view works without the rest.
  if (Fensterhaken().Eigenschaftsdialog) {
    m_eigenschaften = Fensterhaken().Eigenschaftsdialog(*this);
    if (!m_eigenschaften) {
      MeldeSpeichermangel("CSimulationView:1");
      // Leaving here also skips the protocol dialog and the teach lists, so their pointers stay
      // null. Code that uses m_eigenschaften or m_protokoll therefore tests the pointer first.
      return;
    }
  }
  if (Fensterhaken().Protokolldialog) {
    m_protokoll = Fensterhaken().Protokolldialog(*this);
    if (!m_protokoll) {
      MeldeSpeichermangel("CSimulationView:1.1");
      return;
    }
  }
  if (Fensterhaken().Teachliste)
    for (int r = 0; r < MaxRoboter; ++r) m_teachlisten[r] = Fensterhaken().Teachliste(*this, r);
}

CSimulationView::~CSimulationView() {
  // Open dialog windows are closed and the timer is stopped while the dialog objects still exist;
  // the resets below then release the objects.
  OnDestroy();
  SceneWindowService::Abmelde(this);
  m_eigenschaften.reset();
  m_protokoll.reset();
  for (auto& t : m_teachlisten) t.reset();
  m_maus.OnDestroy();
  // The drawing surface borrows the scene object: it goes first.
  if (m_flaeche) m_flaeche->Trenne();
  // data() is null if Qt has already deleted the widget, as happens to a closed menu with
  // WA_DeleteOnClose, and deleting null does nothing.
  delete m_gl.data();
  delete m_menue.data();
}

int CSimulationView::Station() const {
  auto* doc = dynamic_cast<StationDoc*>(GetDocument());
  return doc != nullptr ? doc->Station : -1;
}

// The document's station wins, and m_stationsindex steps in only while the document names no valid
// one. With 2 in the document and 0 in m_stationsindex the result is 2; with -1 in the document it
// is 0.
int CSimulationView::Szenenstation() const { return StationGueltig(Station()) ? Station() : m_stationsindex; }

::Auswahl& CSimulationView::StationsAuswahl() {
  // The selection changes station only on demand, here. Several handlers call this method and drop
  // the result, just to make sure that Auswahl refers to the scene station before they work on it.
  if (Auswahl.Station() != Szenenstation()) Auswahl.SetzeStation(Szenenstation());
  return Auswahl;
}

CSimulationFrm* CSimulationView::Rahmen() const { return dynamic_cast<CSimulationFrm*>(GetParentFrame()); }

SzenenGlWidget* CSimulationView::Zeichenflaeche() const { return m_gl; }

QWidget* CSimulationView::CreateViewWidget() {
  QWidget* inhalt = nullptr;
  // The offscreen platform (headless tests) has no GL surface for widgets:
  // there the view shows its background only.
  if (GeraetVerfuegbar && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    m_gl = new SzenenGlWidget(m_system, m_anzeige);
    // If no valid station is known when the surface calls this, the meshes are left to DrawScene,
    // which creates them once it sees a valid station that differs from the scene's.
    m_gl->NachInit = [this](SzenenGlWidget&) {
      const int station = Szenenstation();
      if (StationGueltig(station)) {
        m_system.Stationsindex = station;
        m_system.CreateMeshes();
      }
      InstalliereHuellkurvenzeichnung(m_system);
    };
    m_gl->InitFehler = [this](SzenenGlWidget&) {
      // Clearing m_bereit makes the button-press handlers return early and keeps AktualisiereSzene
      // from creating meshes.
      m_bereit = false;
      ZeigeMeldung("DirectX-Interface nicht initialiserbar !");
    };
    inhalt = m_gl;
  } else {
    auto* w = new QLabel;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(175, 181, 207));
    w->setPalette(p);
    inhalt = w;
  }
  m_flaeche = new Szenenflaeche(*this, inhalt);
  m_flaeche->setObjectName(QStringLiteral("Szenenansicht"));
  return m_flaeche;
}

void CSimulationView::OnInitialUpdate() {
  // Orbit and LinearModus are opposites, as are Betrachter and TeilModus. Each pair has to be set
  // together, here and in the two switching methods.
  Orbit = true;
  LinearModus = false;
  Betrachter = true;
  TeilModus = false;
  Auswahl.TeileMarkieren = false;
  Messen = false;
  Tooltips = false;
  Abdunkeln = false;
  Gitter = true;
  m_anzeige = Ansichtszustand();
  AktiveBasis = KeinVerweis;
  AktiveBasisName = "Weltkoordinaten";
  Auswahl.GewaehlterKoerper = -1;
  Auswahl.Texturkoerper = -1;
  Auswahl.Koerper.Leeren();
  Auswahl.Komponenten.Leeren();
  m_bereit = false;
  m_system.KameraOben = 1.0f;
  // -1 differs from every valid station, so the next DrawScene with a ready surface and a valid
  // m_stationsindex sets the index and creates the meshes.
  m_system.Stationsindex = -1;
  // Mausbereit guards the later calls to Acquire and the reading of the device. Without a mouse
  // device, clicks still reach the selection, but MausErfasst stays false and the camera does not
  // follow the mouse.
  Mausbereit = false;
  if (m_maus.CreateDevice(AfxGetMainFrame()) != DI_OK)
    ZeigeMeldung("DirectX-Mouse-Interface nicht initialiserbar !");
  else
    Mausbereit = true;
  if (!GeraetVerfuegbar) {
    ZeigeMeldung("DirectX-Interface nicht initialiserbar !");
    return;
  }
  m_bereit = true;
  SetTimer(KameraTimer, KameraPeriode);
}

// The destructor calls this as well, so it may run twice. The HatFenster tests make the second run
// skip dialogs that are already closed.
void CSimulationView::OnDestroy() {
  if (m_eigenschaften && m_eigenschaften->HatFenster()) {
    m_eigenschaften->Schliesse();
    EigenschaftsdialogOffen = 0;
  }
  if (m_protokoll && m_protokoll->HatFenster()) {
    m_protokoll->Zerstoere();
    ProtokollOffen = 0;
    BreakpointMerker = 0;
  }
  KillTimer(KameraTimer);
}

void CSimulationView::OnTimer(int id) {
  if (id == KameraTimer) BewegeKamera();
}

// ---- frame pump ------------------------------------------------------------------
void CSimulationView::AktualisiereSimulation() {
  ++Schritte;
  // The pressed element, the space bar and the property dialog's lock go
  // with every frame.
  Ansichtseingaben e;
  e.Linearfaktor = Linearfaktor;
  e.Rotationsfaktor = Rotationsfaktor;
  e.Fuehrungsgeschwindigkeit = Fuehrungsgeschwindigkeit;
  e.Klickelement = m_system.Klickelement;
  e.Klickkomponente = m_system.Klickkomponente;
  e.Leertaste = LeerGedrueckt ? 1 : 0;
  e.Fallsperre = m_system.Fallsperre;
  // The pass works on unmarked records; a part it hands on renumbers what was kept.
  StationsAuswahl();
  // The station switch has to come before the save. Done later, it could exchange the selection
  // between saving and restoring, and the restored one would belong to another station.
  m_bearbeitung.SichereAuswahl();
  SimuliereStation(m_stationsindex, e);
  m_bearbeitung.StelleAuswahlWieder();
}

void CSimulationView::DrawScene() {
  // Counts the calls, even when there is no surface to draw on. GezeichneteBilder relies on the
  // surface's own counter instead.
  ++Bilder;
  if (!m_gl) return;
  // The frame pump names the station each pass; the surface may have been
  // made before the view knew it.
  if (m_gl->Bereit() && StationGueltig(m_stationsindex) && m_system.Stationsindex != m_stationsindex) {
    m_gl->makeCurrent();
    // CreateMeshes takes no station argument, so the index is set first. Setting it also makes the
    // test above fail on the next pass, which keeps the meshes from being created again for each
    // frame.
    m_system.Stationsindex = m_stationsindex;
    m_system.CreateMeshes();
    m_gl->doneCurrent();
  }
  m_gl->Bild();
}

void CSimulationView::ZeigeBild() {
  if (m_gl) m_gl->ZeigeBild();
}

int CSimulationView::GezeichneteBilder() {
  if (!m_gl) return 0;
  // Gives the frames drawn since the last call: a counter of 120 with 100 already reported yields
  // 20. If a new surface starts again and stands at 3, the difference is negative, the result is
  // 0, and the next call counts on from 3.
  const int neu = m_gl->Bilder() - m_gemeldeteBilder;
  m_gemeldeteBilder = m_gl->Bilder();
  return neu > 0 ? neu : 0;
}

void CSimulationView::SetzeGeschwindigkeiten(float l, float r, float f) {
  Linearfaktor = l;
  Rotationsfaktor = r;
  Fuehrungsgeschwindigkeit = f;
}

void CSimulationView::SetzeAktualisierungsfreigabe(bool frei) {
  // The release is held twice, as a bool in the view and as 0 or 1 in the scene object. Setting it
  // through this method keeps the two equal.
  Aktualisierungsfreigabe = frei;
  m_system.Aktualisierungsfreigabe = frei ? 1 : 0;
}

void CSimulationView::ErzeugeSzene() {
  // The reset calls it while the view is held not ready: meshes only.
  const int station = Szenenstation();
  // This early return also skips the structure entries below, so without a ready surface neither
  // meshes nor entries are renewed.
  if (!StationGueltig(station) || !m_gl || !m_gl->Bereit()) return;
  m_gl->makeCurrent();
  m_system.Stationsindex = station;
  m_system.CreateMeshes();
  m_gl->doneCurrent();
  Struktur::ErzeugeEintraege();
}

void CSimulationView::WaehleImBaum(Elementverweis element) { Struktur::WaehleElement(element); }

void CSimulationView::ZeigeKeineErzeuger() {
  if (CSimulationFrm* f = Rahmen()) f->ZeigeKeineErzeuger();
}

// ---- scene -------------------------------------------------------------------------
void CSimulationView::KameraInSystem(const Kamera& k) {
  m_system.Augpunkt = D3DXVECTOR3(k.Auge[0], k.Auge[1], k.Auge[2]);
  m_system.Zielpunkt = D3DXVECTOR3(k.Ziel[0], k.Ziel[1], k.Ziel[2]);
  m_system.KameraOben = k.Oben;
}

// The inverse of KameraInSystem. A field added to Kamera must be handled in both, or it would be
// lost each time a command reads the camera here, changes it and writes it back.
Kamera CSimulationView::SystemKamera() const {
  Kamera k;
  k.Auge[0] = m_system.Augpunkt.x;
  k.Auge[1] = m_system.Augpunkt.y;
  k.Auge[2] = m_system.Augpunkt.z;
  k.Ziel[0] = m_system.Zielpunkt.x;
  k.Ziel[1] = m_system.Zielpunkt.y;
  k.Ziel[2] = m_system.Zielpunkt.z;
  k.Oben = m_system.KameraOben;
  return k;
}

// Overwrites the scene's camera with the one stored for the station. Whoever moves the camera must
// therefore also call SpeichereStationskamera, or the next refresh undoes the move.
void CSimulationView::AktualisiereKamera() { KameraInSystem(Stationskamera(Szenenstation())); }

// Only meshes == 1 rebuilds the meshes; other values, such as the 0 from Fensterumgebung, refresh
// camera and extent alone. The extent is needed later, when the standard view commands pass it to
// SetzeAnsicht.
void CSimulationView::AktualisiereSzene(int meshes) {
  const int station = Szenenstation();
  AktualisiereKamera();
  ErmittleSzenenausdehnung(station, m_system.Szenenausdehnung);
  if (meshes == 1 && m_bereit && StationGueltig(station)) {
    m_system.Stationsindex = station;
    if (m_gl && m_gl->Bereit()) {
      m_gl->makeCurrent();
      m_system.CreateMeshes();
      m_gl->doneCurrent();
    }
  }
}

void CSimulationView::ErzeugeKoerperMesh(Koerperdaten& koerper) {
  const int station = m_system.Stationsindex;
  if (!m_gl || !m_gl->Bereit() || !StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  // The distance from the start of the list is the part number that CreatePartMesh needs: the
  // record at begin() + 3 has index 3. The argument must therefore refer to a record in this
  // station's own Koerperliste, not to a copy of it.
  const long index = &koerper - st.Koerperliste.begin();
  if (index < 0 || index >= st.Koerperliste.Groesse()) return;
  m_gl->makeCurrent();
  m_system.CreatePartMesh(static_cast<int>(index));
  m_gl->doneCurrent();
}

void CSimulationView::LadeProjekttextur(const std::string& name) {
  if (!m_gl || !m_gl->Bereit()) return;
  m_gl->makeCurrent();
  m_system.AppendProjektTexture(name.c_str());
  m_gl->doneCurrent();
}

void CSimulationView::GibMeshesFrei() {
  const int station = Szenenstation();
  if (!m_bereit || !StationGueltig(station)) return;
  // GL objects can be deleted only while a context that holds them is current, hence the bracket.
  // Without a ready surface ReleaseMeshes still runs, just with no context switch.
  if (m_gl && m_gl->Bereit()) m_gl->makeCurrent();
  ReleaseMeshes(station);
  if (m_gl && m_gl->Bereit()) m_gl->doneCurrent();
}

// ---- selection ---------------------------------------------------------------------
void CSimulationView::SelektiereElement(Elementverweis element) { StationsAuswahl().SelektiereElement(element); }

void CSimulationView::AktualisiereAuswahl(Elementverweis element) {
  // A component stands for its first body, as the structure tree picks it.
  Auswahl.GewaehlterKoerper = IstKomponente(element) ? ErsterKoerperVon(Szenenstation(), element) : element;
  AktualisiereAuswahl();
}

void CSimulationView::AktualisiereAuswahl() {
  StationsAuswahl().AktualisiereAuswahl();
  // Marks the loaded fields as out of date, now that the selection may have changed.
  FelderGeladen = false;
}

void CSimulationView::LoescheAuswahl() {
  StationsAuswahl().LoescheAuswahl();
  FelderGeladen = false;
  // These two references live in the scene object, outside Auswahl, and would otherwise go on
  // naming elements after the selection has been emptied.
  m_system.Zweitauswahl = KeinVerweis;
  m_system.Abstandselement = KeinVerweis;
}

void CSimulationView::AktualisiereRoboter(int station) {
  if (station != -1) Roboter().AktualisiereRoboterDlg(station);
}

// ---- dialogs of other subsystems ----------------------------------------------------
void CSimulationView::OeffneEigenschaften() {
  if (!m_eigenschaften || m_eigenschaften->HatFenster()) return;
  // If the window cannot be created, neither the open flag nor the project's changed flag is
  // touched.
  if (!m_eigenschaften->Erzeuge(Station())) return;
  EigenschaftsdialogOffen = 1;
  // The project counts as changed as soon as the dialog opens, whether or not a value is edited in
  // it.
  Flag(Zustand::ProjektGeaendert) = 1;
}

void CSimulationView::OnEigenschaftenGeschlossen() {
  if (m_eigenschaften) m_eigenschaften->Zerstoere();
  EigenschaftsdialogOffen = 0;
  m_system.Beziehungen.ErzeugeBaseArray();
  if (Station() != -1) Roboter().AktualisiereRoboterDlg(Station());
  // The station's I/O monitor bar shows the properties' signals anew.
  if (StationGueltig(Station())) Links().LeseStationsdaten(Station());
}

void CSimulationView::OeffneProtokoll() {
  if (!m_protokoll || ProtokollOffen != 0) return;
  // Window and flag are tracked separately. If the window exists while ProtokollOffen is 0, only
  // the flag is set; if Erzeuge fails, the flag stays 0 and a later call tries again.
  if (!m_protokoll->HatFenster() && !m_protokoll->Erzeuge(Station())) return;
  ProtokollOffen = 1;
  BreakpointMerker = 0;
}

void CSimulationView::OnProtokollGeschlossen() {
  if (m_protokoll) m_protokoll->Zerstoere();
  ProtokollOffen = 0;
  BreakpointMerker = 0;
}

// ---- commands ------------------------------------------------------------------------
void CSimulationView::DrueckeKnopf(int id, bool gedrueckt) {
  if (CSimulationFrm* f = Rahmen()) f->DrueckeKnopf(id, gedrueckt);
}

// Both flags and both buttons are set together, so the buttons show one mode at a time. The Shift
// key comes through here too: pressing it selects linear and releasing it selects orbit, whichever
// mode a button had chosen before.
void CSimulationView::SchalteMausmodus(bool orbit) {
  Orbit = orbit;
  LinearModus = !orbit;
  DrueckeKnopf(SzenenCmd::Rotieren, orbit);
  DrueckeKnopf(SzenenCmd::Linear, !orbit);
}

// Chooses what the mouse moves. With TeilModus set, BewegeKamera passes the motion to
// BewegeAuswahlMitMaus and leaves the camera alone.
void CSimulationView::SchalteBewegung(bool betrachter) {
  Betrachter = betrachter;
  TeilModus = !betrachter;
  DrueckeKnopf(SzenenCmd::Betrachter, betrachter);
  DrueckeKnopf(SzenenCmd::TeilBewegen, !betrachter);
}

void CSimulationView::SchalteMessen() {
  Positionierpalette& werkzeuge = Werkzeugpalette();
  // Slots and measured elements are emptied on switching off as well as on, so no earlier
  // measurement carries over into the next one.
  werkzeuge.Slots = Messslots();
  Messpalettenzustand* palette = m_system.Messpalette;
  if (palette != nullptr) {
    palette->Element1 = KeinVerweis;
    palette->Element2 = KeinVerweis;
  }
  Messen = !Messen;
  // OnSetFocus empties the slots when the focus station changes. Recording the station here keeps
  // them when this same view gets the focus again.
  if (Messen) werkzeuge.Fokusstation = Station();
  werkzeuge.Anzeige.Sichtbar = Messen;
  ErneuereMesspalette();
  m_anzeige.Messen = Messen;
  DrueckeKnopf(SzenenCmd::Messen, Messen);
  // VerschiebeUmMessstrecke compares this station with its own, so a distance measured in one
  // station cannot move an element in another.
  if (palette != nullptr && Messen) palette->Station = Station();
  if (Fensterhaken().ZeigeMesspalette) Fensterhaken().ZeigeMesspalette(Messen);
  Flag(Zustand::WerkzeugeAnzeigen) = Messen ? 1 : 0;
}

void CSimulationView::RegistriereBefehle() {
  // The loop relies on the view ids being consecutive from AnsichtHinten to AnsichtUnten. Each
  // handler captures its own copy of id, since the loop is long over when the command runs.
  for (int id = SzenenCmd::AnsichtHinten; id <= SzenenCmd::AnsichtUnten; ++id)
    OnCommand(id, [this, id] {
      Kamera k = SystemKamera();
      // SetzeAnsicht works on a local camera, so a refusal changes nothing. On success the camera
      // goes both to the scene and to the station's store, which AktualisiereKamera reads back.
      if (!SetzeAnsicht(id, m_system.Szenenausdehnung, k)) return;
      KameraInSystem(k);
      SpeichereStationskamera(Szenenstation(), k);
    });
  OnCommand(SzenenCmd::Rotieren, [this] { SchalteMausmodus(true); });
  OnCommand(SzenenCmd::Linear, [this] { SchalteMausmodus(false); });
  OnCommand(SzenenCmd::Betrachter, [this] { SchalteBewegung(true); });
  OnCommand(SzenenCmd::TeilBewegen, [this] { SchalteBewegung(false); });
  OnCommand(SzenenCmd::Messen, [this] { SchalteMessen(); });
  OnCommand(SzenenCmd::Tooltips, [this] {
    Tooltips = !Tooltips;
    DrueckeKnopf(SzenenCmd::Tooltips, Tooltips);
  });
  OnCommand(SzenenCmd::Abdunkeln, [this] {
    Abdunkeln = !Abdunkeln;
    // The setting is kept both in the view and in m_anzeige, the state handed to the drawing
    // surface. Changing only the view's flag would move the button without reaching the picture.
    m_anzeige.Abdunkeln = Abdunkeln;
    DrueckeKnopf(SzenenCmd::Abdunkeln, Abdunkeln);
  });
  OnCommand(SzenenCmd::Basisgitter, [this] {
    Gitter = !Gitter;
    m_anzeige.Basisgitter = Gitter;
    DrueckeKnopf(SzenenCmd::Basisgitter, Gitter);
  });
  OnCommand(SzenenCmd::TeileMarkieren, [this] {
    StationsAuswahl().SchalteTeileMarkieren();
    FelderGeladen = false;
    DrueckeKnopf(SzenenCmd::TeileMarkieren, Auswahl.TeileMarkieren);
  });
  OnCommand(SzenenCmd::Eigenschaften, [this] { OeffneEigenschaften(); });
  OnCommand(SzenenCmd::UmMessstreckeVerschieben, [this] { VerschiebeUmMessstrecke(); });
  RegistriereBearbeitung();
}

void CSimulationView::RegistriereBearbeitung() {
  // Each editing command works on the view's station and selection.
  auto befehl = [this](int id, void (*f)(Szenenbearbeitung&)) {
    // StationsAuswahl runs for its side effect, because f receives only m_bearbeitung and has no
    // station of its own. Since f is a plain function pointer, the lambdas passed below must not
    // capture anything.
    OnCommand(id, [this, f] {
      StationsAuswahl();
      f(m_bearbeitung);
      FelderGeladen = false;
    });
  };
  befehl(SzenenCmd::GeometrieUndLage, BearbeiteGeometrie);
  befehl(SzenenCmd::AuswahlAlsBasis, SetzeAuswahlAlsBasis);
  befehl(SzenenCmd::WeltAlsBasis, SetzeWeltAlsBasis);
  befehl(SzenenCmd::InBasisTransformieren, [](Szenenbearbeitung& b) { TransformiereInAktiveBasis(b); });
  befehl(SzenenCmd::KopierenNach, KopiereNachStation);
  befehl(SzenenCmd::VerschiebenNach, VerschiebeNachStation);
  // The leading :: picks the free function; without it the member of the same name would be found,
  // which does not fit the pointer type.
  befehl(SzenenCmd::Entfernen, ::EntferneAuswahl);
  befehl(SzenenCmd::KomponenteErstellen, [](Szenenbearbeitung& b) { KomponenteErstellen(b); });
  befehl(SzenenCmd::KomponenteLoesen, LoeseKomponente);
  befehl(SzenenCmd::KomponenteSpeichern, [](Szenenbearbeitung& b) { KomponenteSpeichernAls(b); });
  befehl(SzenenCmd::Hintergrundfarbe, AendereHintergrundfarbe);
  befehl(SzenenCmd::Gitterfarbe, AendereGitterfarbe);
  befehl(SzenenCmd::TexturBelegen, [](Szenenbearbeitung& b) { BelegeFlaecheMitTextur(b); });
  befehl(SzenenCmd::TexturLoeschen, LoescheFlaechenTextur);
  for (int id = SzenenCmd::AndockenPlusX; id <= SzenenCmd::AndockenMinusZ; ++id) {
    OnCommand(id, [this, id] { DockeAnNachbar(m_bearbeitung, id); });
    // Only while measuring, and only towards a neighbour.
    OnUpdateCommandUI(id, [this, id](CCmdUI& ui) {
      const int o = id - SzenenCmd::AndockenPlusX;
      // The ids alternate between two directions, while Abstaende holds three values of one
      // direction followed by three of the other. Offsets 0 to 5 thus map to 0, 3, 1, 4, 2, 5;
      // offset 3, for example, gives 3 + 1 = 4. A distance that is not below Unendlich disables
      // the command.
      ui.Enable(Messen && m_system.Abstaende[(o % 2 != 0 ? 3 : 0) + o / 2] < Unendlich);
    });
  }
}

void CSimulationView::EntferneAuswahl() {
  StationsAuswahl();
  ::EntferneAuswahl(m_bearbeitung);
}

void CSimulationView::VerschiebeInZielstation(Elementverweis element) {
  StationsAuswahl();
  ::VerschiebeInZielstation(m_bearbeitung, element);
}

Elementverweis CSimulationView::UebergibTeil(Elementverweis teil, int zielstation) {
  StationsAuswahl();
  return ::UebergibTeil(m_bearbeitung, teil, zielstation);
}

Messslots* CSimulationView::Messpalette() { return &Werkzeugpalette().Slots; }

void CSimulationView::ErneuereMesspalette() {
  Werkzeugpalette().Spiegele();
  if (Fensterhaken().ErneuereMesspalette) Fensterhaken().ErneuereMesspalette();
}

// ---- mouse and keyboard ----------------------------------------------------------------
void CSimulationView::OnLButtonDown(unsigned flags, int x, int y) {
  if (!m_bereit) return;
  // Acquiring is tried again at each press until it succeeds. After that MausErfasst stays set
  // until OnKillFocus gives the device back.
  if (Mausbereit && !MausErfasst && DiErfolg(m_maus.Acquire())) MausErfasst = true;
  KameraAnstehend = StationsAuswahl().MausGedrueckt(x, y, Breite(), Hoehe(), (flags & MK_CONTROL) != 0);
}

void CSimulationView::OnLButtonUp(unsigned flags, int, int) {
  if (StationsAuswahl().MausLosgelassen((flags & MK_CONTROL) != 0, Breite(), Hoehe())) FelderGeladen = false;
}

void CSimulationView::OnLButtonDblClk(unsigned, int x, int y) {
  if (EigenschaftsdialogOffen != 0 || !m_bereit || Flag(Zustand::Laeuft) != 0) return;
  if (StationsAuswahl().Doppelklick(x, y, Breite(), Hoehe()) == Doppelklickfolge::Auswahl) FelderGeladen = false;
}

void CSimulationView::OnMButtonDown(unsigned, int, int) {
  if (!m_bereit) return;
  // Each press of the middle button flips the release, which then holds until the next press.
  // BewegeKamera passes it on with every motion.
  m_system.Rotationsfreigabe = m_system.Rotationsfreigabe != 0 ? 0 : 1;
}

void CSimulationView::OnMouseMove(unsigned flags, int x, int y) {
  if (Tooltips && m_flaeche) {
    std::string text;
    switch (StationsAuswahl().MausUeber(x, y, Breite(), Hoehe(), text)) {
      case Tooltipwechsel::Entfernen:
        QToolTip::hideText();
        break;
      case Tooltipwechsel::Neu:
        // Shown at once, gone after 10 s or when the mouse leaves the tip's rectangle.
        QToolTip::showText(m_flaeche->mapToGlobal(QPoint(x, y)), QString::fromStdString(text).replace("\r\n", "\n"),
                           m_flaeche, QRect(x - 10, y - 10, 20, 110), 10000);
        break;
      case Tooltipwechsel::Bleibt:
        break;
    }
  }
  // The tooltips above work without the acquired device; measuring and camera motion below need
  // it.
  if (!MausErfasst) return;
  if (Messen) {
    // The search starts from the last point and is written back only on success, so a miss or an
    // empty window leaves Bodenpunkt unchanged.
    std::int32_t bx = Bodenpunkt[0], bz = Bodenpunkt[1];
    if (m_breite > 0 && m_hoehe > 0 &&
        m_system.GetRasterpunktUnterMaus(bx, bz, x, y, static_cast<UINT>(m_breite), static_cast<UINT>(m_hoehe))) {
      Bodenpunkt[0] = bx;
      Bodenpunkt[1] = bz;
    }
  }
  // The result replaces any pending request, so a false cancels a move that the timer has not yet
  // carried out.
  KameraAnstehend = StationsAuswahl().MausBewegt(x, y, (flags & MK_LBUTTON) && (flags & MK_CONTROL));
}

void CSimulationView::OnMouseWheel(unsigned flags, int) {
  if (!MausErfasst) return;
  // The wheel distance is not taken from this event; the timer reads it from the device as lZ.
  // With Ctrl held, a pending move is dropped.
  KameraAnstehend = (flags & MK_CONTROL) == 0;
}

void CSimulationView::OnKeyDown(int taste, bool wiederholt) {
  switch (taste) {
    case Taste::Tab:
      // Key repeats are filtered out, so holding Tab down counts as one press. The Shift state is
      // passed along.
      if (!wiederholt && StationsAuswahl().TabGedrueckt(UmschaltGedrueckt)) FelderGeladen = false;
      break;
    case Taste::Umschalt:
      UmschaltGedrueckt = true;
      SchalteMausmodus(false);
      break;
    case Taste::Strg:
      Auswahl.StrgGehalten = true;
      break;
    case Taste::Leer:
      LeerGedrueckt = true;
      break;
    case Taste::Entf:
      if (Auswahl.FrageLoeschen()) EntferneAuswahl();
      break;
    case Taste::Raute:
      if (Auswahl.StrgGehalten) OeffneProtokoll();
      break;
    default:
      break;
  }
}

void CSimulationView::OnKeyUp(int taste) {
  switch (taste) {
    case Taste::Tab:
      Auswahl.TabLosgelassen();
      break;
    case Taste::Umschalt:
      UmschaltGedrueckt = false;
      SchalteMausmodus(true);
      break;
    case Taste::Strg:
      Auswahl.StrgGehalten = false;
      break;
    case Taste::Leer:
      LeerGedrueckt = false;
      break;
    default:
      break;
  }
}

void CSimulationView::OnSetFocus() {
  if (Fensterhaken().GibKatalogmausFrei) Fensterhaken().GibKatalogmausFrei();
  // Counterpart of the release in OnKillFocus. MausErfasst records whether the device is held, so
  // a device acquired by an earlier click is not acquired a second time.
  if (Mausbereit && !MausErfasst && DiErfolg(m_maus.Acquire())) MausErfasst = true;
  // The tray's slots always name elements of the station that has the focus.
  Positionierpalette& werkzeuge = Werkzeugpalette();
  if (werkzeuge.Fokusstation != Station()) {
    werkzeuge.Fokusstation = Station();
    werkzeuge.Slots.P = werkzeuge.Slots.R = KeinVerweis;
    ErneuereMesspalette();
  }
}

void CSimulationView::OnKillFocus() {
  // Once the focus is gone, the key-up events go to another window. Tab, Ctrl and Shift are
  // therefore released here, or Ctrl, for instance, would still count as held when the focus
  // returns.
  Auswahl.TabLosgelassen();
  Auswahl.StrgGehalten = false;
  UmschaltGedrueckt = false;
  if (Mausbereit && MausErfasst) {
    m_maus.Unacquire();
    MausErfasst = false;
  }
}

void CSimulationView::OnSize(int breite, int hoehe) {
  m_breite = breite;
  m_hoehe = hoehe;
  // The drawing surface makes its new swap chain and projection itself.
}

// ---- navigation -------------------------------------------------------------------------
void CSimulationView::BewegeKamera() {
  if (!MausErfasst || !KameraAnstehend) return;
  // The request is cleared before the device is read, so a failed read drops this move instead of
  // repeating it on each timer tick.
  KameraAnstehend = false;
  if (!Mausbereit) return;
  if (!DiErfolg(m_maus.ReadMouseDelta())) return;
  const DIMOUSESTATE2& z = m_maus.Zustand();
  Mauslesung m{z.lX, z.lY, z.lZ, (z.rgbButtons[0] & Gedrueckt) != 0};
  // In part mode the motion has been consumed from the device all the same, but the camera is
  // neither changed nor stored.
  if (TeilModus) {
    BewegeAuswahlMitMaus(m);
    return;
  }
  Kamera k = SystemKamera();
  ::BewegeKamera(k, m, Orbit, m_system.Rotationsfreigabe != 0, AktuelleMauseinstellungen());
  KameraInSystem(k);
  // Stored straight away, because AktualisiereKamera reloads the station's camera and would
  // otherwise jump back to the old view.
  SpeichereStationskamera(Szenenstation(), k);
}

void CSimulationView::BewegeAuswahlMitMaus(const Mauslesung& m) {
  const Koerperdaten* k = Koerper(Szenenstation(), Auswahl.GewaehlterKoerper);
  if (k == nullptr) return;
  if (k->Mutter == KeinVerweis) {
    // A free body moves only as the one selected body.
    if (Auswahl.Koerper.Anzahl != 1) return;
  } else {
    // A component moves only when all of it is selected.
    SelektiereElement(Auswahl.GewaehlterKoerper);
    // The component's members are compared with the selected bodies by number alone: with 5
    // members and 3 bodies selected, nothing moves.
    if (Auswahl.Mitgliedskoerper.Anzahl != Auswahl.Koerper.Anzahl) return;
  }
  // The part tool bar's fields carry the pose; the frame applies them.
  if (CSimulationFrm* f = Rahmen()) f->BewegeTeilfelder(m, Orbit, RichtungsfaktorTeil(SystemKamera()));
}

void CSimulationView::VerschiebeUmMessstrecke() {
  Messpalettenzustand* p = m_system.Messpalette;
  const int station = Szenenstation();
  // Both ends must have been measured, and in this station; otherwise no element is moved.
  if (p != nullptr && p->Station == station && p->Element1 != KeinVerweis && p->Element2 != KeinVerweis) {
    LoescheAuswahl();
    // The step leads from the first point to the second, and Element1 is the one that moves. From
    // (100, 0, 0) to (250, 0, 40) its position grows by (150, 0, 40).
    const D3DXVECTOR3 d = p->Punkt2 - p->Punkt1;
    const float schritt[3] = {d.x, d.y, d.z};
    const Elementverweis e = p->Element1;
    // KomponentenBit marks a reference to a component, and masking it off leaves the component's
    // number. A component passes its new position on through TransformiereKomponenteInWelt, while
    // a single body has its own mesh created anew.
    if (e & KomponentenBit) {
      if (Komponentendaten* c = Komponente(station, e & ~KomponentenBit)) {
        for (int i = 0; i < 3; ++i) c->Position[i] += schritt[i];
        m_system.Beziehungen.TransformiereKomponenteInWelt(e & ~KomponentenBit);
      }
    } else if (Koerperdaten* k = Koerper(station, e)) {
      for (int i = 0; i < 3; ++i) k->Position[i] += schritt[i];
      if (m_gl && m_gl->Bereit()) {
        m_gl->makeCurrent();
        m_system.CreatePartMesh(e);
        m_gl->doneCurrent();
      }
    }
  }
  Flag(Zustand::ProjektGeaendert) = 1;
}

// ---- context menu ---------------------------------------------------------------------------
Kontextmenue CSimulationView::ErmittleKontextmenue() {
  // Gathers the state from which BaueKontextmenue decides on the entries, apart from any Qt menu.
  // It is not a pure query, as SelektiereElement is called on the way to find out about the
  // component.
  Kontextlage l;
  const int station = Szenenstation();
  l.AusgewaehlteKoerper = Auswahl.Koerper.Anzahl;
  l.Texturkoerper = Auswahl.Texturkoerper >= 0;
  if (const Koerperdaten* t = Koerper(station, Auswahl.Texturkoerper)) {
    const int f = Auswahl.Texturflaeche;
    if (f >= 0 && f < t->Render.Subsettexturen.Groesse()) l.FlaecheHatTextur = t->Render.Subsettexturen[f] != nullptr;
    // A face given a project texture counts even before its bitmap is loaded.
    if (t->Render.Subsettexturnamen.IndexGueltig(f) && t->Render.Subsettexturnamen[f][0] != 0)
      l.FlaecheHatTextur = true;
  }
  l.TeileMarkieren = Auswahl.TeileMarkieren;
  l.Messen = Messen;
  std::copy(std::begin(m_system.Abstaende), std::end(m_system.Abstaende), l.Abstaende);
  if (const Koerperdaten* k = Koerper(station, Auswahl.GewaehlterKoerper)) {
    l.GehoertZuKomponente = k->Mutter != KeinVerweis;
    if (l.GehoertZuKomponente && Auswahl.Koerper.Anzahl > 0) {
      // This call brings Mitgliedskoerper up to date before the counts are compared. The test for
      // at least one selected body above is what makes element 0 valid.
      SelektiereElement(Auswahl.Koerper[0]);
      l.GanzeKomponente = Auswahl.Mitgliedskoerper.Anzahl == Auswahl.Koerper.Anzahl;
      // Mutter is compared with KomponentenBit still set, because AktiveBasis may name a component
      // or a single body. The lookup below needs the bare number, so the bit is masked off there.
      l.KomponenteIstBasis = k->Mutter == AktiveBasis;
      if (const Komponentendaten* c = Komponente(station, k->Mutter & ~KomponentenBit))
        l.KomponenteFreiOderAufgelegt = (c->Flags & FlagFrei) != 0 || c->Mitgenommen != 0;
    }
    l.KoerperIstBasis = Auswahl.GewaehlterKoerper == AktiveBasis;
    l.KoerperFreiOderAufgelegt = (k->Flags & FlagFrei) != 0 || k->Mitgenommen != 0;
  }
  return BaueKontextmenue(l);
}

void CSimulationView::OnContextMenu(int x, int y) {
  // No menu appears while the properties dialog has a window or while editing is switched off.
  if ((m_eigenschaften && m_eigenschaften->HatFenster()) || Flag(Zustand::SimulationEditieren) == 0) return;
  const Kontextmenue km = ErmittleKontextmenue();
  // popup returns at once, so the menu must outlive this function: it belongs to m_flaeche and
  // deletes itself on closing. One that is still around from an earlier click is removed first.
  delete m_menue.data();
  m_menue = new QMenu(m_flaeche);
  m_menue->setObjectName(QStringLiteral("Menue%1").arg(km.Menue));
  m_menue->setAttribute(Qt::WA_DeleteOnClose);
  // A lambda cannot call itself by name, so it is handed to itself as selbst and descends through
  // submenus of any depth. An entry with a submenu returns early, since it triggers no command of
  // its own.
  auto fuege = [this](QMenu* menue, const Menueeintrag& e, auto&& selbst) -> void {
    if (!e.Untermenue.empty()) {
      QMenu* unter = menue->addMenu(QString::fromStdString(e.Text));
      unter->setEnabled(e.Aktiv);
      for (const Menueeintrag& u : e.Untermenue) selbst(unter, u, selbst);
      return;
    }
    QAction* a = menue->addAction(QString::fromStdString(e.Text));
    // As the menu opens, each item also asks its command's update handler.
    CCmdUI ui(e.Id);
    UpdateCommand(ui);
    // Both the menu description and the update handler must agree. The docking handlers, for
    // example, disable their entries unless a measurement is on, whatever the description says.
    a->setEnabled(e.Aktiv && ui.IsEnabled());
    const int id = e.Id;
    // id is copied because km, which holds e, is gone by the time an entry is clicked. With menue
    // as the context object, the connection ends when that menu is deleted.
    QObject::connect(a, &QAction::triggered, menue, [this, id] { ExecuteCommand(id); });
  };
  for (const Menueeintrag& e : km.Eintraege) fuege(m_menue, e, fuege);
  m_menue->popup(QPoint(x, y));
}
