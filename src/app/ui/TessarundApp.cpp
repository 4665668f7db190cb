/*
 * Connects the start-up sequence, the project functions and the frame pump to Qt. The constructor
 * installs hooks in global objects, InitInstance runs the shared start-up with this object as its
 * environment, and then the idle timer starts. From there each timer tick goes through OnIdle to
 * the pump and sets its own next interval. The destructor stops the timer, destroys the main frame
 * and takes the hooks out again, because the globals outlive this object.
 */
#include "app/ui/TessarundApp.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/FramePump.h"
#include "app/Hauptrahmenstart.h"
#include "app/ui/Fenstervorlagen.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationWindows.h"
#include "app/ui/Symbole.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/QtServices.h"
#include "project/Anbindung.h"
#include "project/ProjectService.h"
#include "project/Projektsperre.h"
#include "resources/CommandIds.h"

namespace {

// Milliseconds between two idle calls while no pass is under way.
constexpr int Leerlaufabstand = 5;

// Newline-separated fields shared by all three templates. The leading newline stands for an empty
// first field; without it each later field would move up one place.
constexpr const char* Dokumentstring =
    "\nKorvanta\nKorvanta\nDateityp Korvanta (*.udf)\n.udf\nKorvanta.Document\nKorvanta Document";

// The contents are built in OnInitDialog, and the controls carry numbers as object names so that
// they can be found by id.
class AboutDlg : public CDialog {
 public:
  explicit AboutDlg(QWidget* parent) : CDialog(parent) {}
  bool OnInitDialog() override {
    setWindowTitle(QStringLiteral("Info über Simulation Korvanta"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(QStringLiteral("Simulation Korvanta Version 2.0"));
    titel->setObjectName(QStringLiteral("1204"));
    QFont f = titel->font();
    f.setBold(true);
    titel->setFont(f);
    layout->addWidget(titel);
    auto* hinweis =
        new QLabel(QStringLiteral("Trainingssimulator für die Automatisierungstechnik.\n"
                                  "Alle Rechte vorbehalten."));
    hinweis->setObjectName(QStringLiteral("1205"));
    layout->addWidget(hinweis);
    auto* kontakt = new QLabel(QStringLiteral("Fragen und Anregungen an Ihren Schulungsleiter."));
    kontakt->setObjectName(QStringLiteral("1426"));
    layout->addWidget(kontakt);
    auto* knopf = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(knopf, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    layout->addWidget(knopf);
    // Starts the dialog's pump; the application's constructor has supplied SimulationTick as its
    // work.
    StartePumpe();
    return true;
  }
};

}  // namespace

CTessarundApp::CTessarundApp() {
  m_pszAppName = ShellTitel;
  m_timers = std::make_unique<ServiceTimerBackend>();
  // The backend is passed as a raw pointer while m_timers keeps ownership, so the destructor must
  // clear it before the members go.
  CTimerHost::SetBackend(m_timers.get());
  Projektanbindung& p = Projektdateien();
  // These hooks let code that knows just Projektanbindung reach ProjectService. None of them
  // captures this.
  p.LadeSurfaceDat = [] { ProjectService::LadeSurfaceDat(); };
  p.LadeProjekt = [] { return ProjectService::LadeProjekt(); };
  p.LadeFensterzustand = [] { ProjectService::LadeFensterzustand(); };
  p.SchliesseProjekt = [](int speichern) { ProjectService::SchliesseProjekt(speichern); };
  p.FuehreBefehlAus = [](int befehl) { return ProjectService::FuehreBefehlAus(befehl); };
  p.ErmittleSystemtexturen = [] { ProjectService::ErmittleSystemtexturen(); };
  // Two running programs never have the same project open.
  projekt::Anbindung().SperreProjekt = [] { return projekt::SperreProjekt(); };
  projekt::Anbindung().GibProjektFrei = [] { projekt::GibProjektFrei(); };
  CDialog::SetzePumpe([] { ThePump().SimulationTick(); });
  QObject::connect(&m_idle, &QTimer::timeout, [this] {
    // The update pass of the commands' states every 20 idle periods, however
    // often the pump comes back meanwhile.
    const bool aktualisieren =
        !m_seitAktualisierung.isValid() || m_seitAktualisierung.elapsed() >= 20 * Leerlaufabstand;
    // With a spacing of 5 ms the update pass comes at most every 100 ms. Its idle count is 0; the
    // calls in between pass 1.
    if (aktualisieren) m_seitAktualisierung.start();
    OnIdle(aktualisieren ? 0 : 1);
    // While a pass has windows left the next one follows as soon as the
    // input that came meanwhile is handled; else the next pass is waited for.
    const int abstand = static_cast<int>(std::min<std::uint32_t>(ThePump().MsBisZumPass(), Leerlaufabstand));
    // A pass due in 0 ms gives interval 0, one due in 3 ms gives 3, and one due in 40 ms gives 5.
    // The comparison matters because setInterval restarts a running timer.
    if (m_idle.interval() != abstand) m_idle.setInterval(abstand);
  });
  OnCommand(Cmd::Info, [this] { ZeigeInfo(); });
}

// The order counts: the idle timer stops before the main frame goes, so no tick meets a
// half-destroyed window, and the hooks are cleared before m_timers and m_dienste are freed with
// the members.
CTessarundApp::~CTessarundApp() {
  CSplashWnd::Hide();
  m_idle.stop();
  DestroyMainFrame();
  CTimerHost::SetBackend(nullptr);
  CDialog::SetzePumpe(nullptr);
  Projektdateien() = Projektanbindung{};
  projekt::Anbindung().SperreProjekt = nullptr;
  projekt::Anbindung().GibProjektFrei = nullptr;
  // However the program ends, its project is free for the next one.
  projekt::GibProjektFrei();
}

// The cast relies on ErzeugeHauptrahmen having installed a CMainFrame. Callers test for null,
// since there is no frame before that.
CMainFrame* CTessarundApp::MainFrame() const { return static_cast<CMainFrame*>(GetMainFrame()); }

bool CTessarundApp::InitInstance() {
  if (meldungenAufBildschirm && !m_dienste) m_dienste = std::make_unique<QtServiceSet>();
  // The leading colons select the free function; without them the name would mean this method. If
  // start-up fails, the idle timer is never started.
  if (!::InitInstance(*this, ZerlegeBefehlszeile(argumente))) return false;
  m_idle.start(Leerlaufabstand);
  return true;
}

int CTessarundApp::ExitInstance() {
  m_idle.stop();
  return ::ExitInstance();
}

// The pump runs first on each idle call, whatever the count; the base class decides the return
// value.
bool CTessarundApp::OnIdle(long count) {
  ThePump().OnIdle();
  return CWinApp::OnIdle(count);
}

void CTessarundApp::ZeigeInfo() {
  if (!infoZeigen) return;
  AboutDlg dlg(MainFrame() != nullptr ? MainFrame()->Fenster() : nullptr);
  dlg.DoModal();
}

void CTessarundApp::SetzeSplash(bool erlaubt) { CSplashWnd::SetEnabled(erlaubt); }

void CTessarundApp::LadeProfil(const std::string& schluessel, int letzteDateien) {
  // The key comes first so that the settings loaded next are read under it.
  UserProfile::SetKey(schluessel);
  LoadStdProfileSettings(letzteDateien);
}

// Creates a throwaway context and packs its version with the major number in the upper 16 bits:
// OpenGL 4.6 gives 0x00040006. The result is empty if the context or the surface can't be created
// or made current.
std::optional<std::uint32_t> CTessarundApp::Grafikversion() {
  QOpenGLContext context;
  if (!context.create()) return std::nullopt;
  QOffscreenSurface surface;
  // The surface takes the format the context really got, as makeCurrent needs the two to be
  // compatible.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return std::nullopt;
  const QSurfaceFormat format = context.format();
  context.doneCurrent();
  return static_cast<std::uint32_t>(format.majorVersion()) << 16 | static_cast<std::uint32_t>(format.minorVersion());
}

// The order of the loop is binding: StationWindows counts the STL editor's template as first, the
// scene's as second and the robot editor's as third.
void CTessarundApp::RegistriereVorlagen() {
  for (Fensterart art : {Fensterart::SpsEditor, Fensterart::Simulation, Fensterart::RoboterEditor}) {
    Fenstervorlage v = VorlageFuer(art);
    AddDocTemplate(std::make_unique<CDocTemplate>(129, Dokumentstring, v.Dokument, v.Rahmen, v.Ansicht));
  }
}

bool CTessarundApp::ErzeugeHauptrahmen() {
  auto frame = std::make_unique<CMainFrame>();
  CMainFrame* raw = frame.get();
  // Ownership passes on before Create, so MainFrame() already finds the window while it is being
  // built; raw stays usable for the calls below.
  SetMainFrame(std::move(frame));
  if (!raw->Create()) {
    DestroyMainFrame();
    return false;
  }
  if (WinSPSGeladen) raw->FuegeSchnittstelleHinzu("WinSPS ©");
  return true;
}

void CTessarundApp::OeffneSimulation(int station) { StationWindows::OeffneSimulation(station); }

void CTessarundApp::MinimiereSimulation(int station) { StationWindows::MinimiereSimulation(station); }

// Leaves mitBackup at true, so a missing program is first restored from its backup copy.
void CTessarundApp::OeffneSPSEditor(int station) { StationWindows::OeffneSPSEditor(station); }

void CTessarundApp::MinimiereSPSEditor(int station) { StationWindows::MinimiereSPSEditor(station); }

void CTessarundApp::SetzeMenuTexte() {
  if (MainFrame() != nullptr) MainFrame()->SetzeMenuTexte();
}

// Returns whether the file gave an icon. On false the windows still get one, the painted
// Programmsymbol; without a main frame nothing is set.
bool CTessarundApp::LadeIcon(const std::string& pfad) {
  if (MainFrame() == nullptr) return false;
  QIcon icon;
  if (QFileInfo::exists(QString::fromStdString(pfad))) icon = QIcon(QString::fromStdString(pfad));
  const bool geladen = !icon.isNull();
  if (!geladen) icon = Programmsymbol();
  // Every window of the program, the station windows too, shows it.
  QApplication::setWindowIcon(icon);
  MainFrame()->Fenster()->setWindowIcon(icon);
  return geladen;
}

void CTessarundApp::SetzeTitel(const std::string& titel) {
  // The base title; the window keeps its project suffix.
  if (MainFrame() != nullptr) MainFrame()->SetzeBasistitel(titel);
}

void CTessarundApp::ZeigeMaximiert() {
  if (MainFrame() != nullptr) MainFrame()->Fenster()->showMaximized();
}

void CTessarundApp::FuegeSchnittstelleHinzu(const std::string& name) {
  if (MainFrame() != nullptr) MainFrame()->FuegeSchnittstelleHinzu(name);
}

void CTessarundApp::ZeigeSimulation(int station) { StationWindows::ZeigeSimulation(station); }
