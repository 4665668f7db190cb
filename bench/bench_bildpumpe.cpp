// The frame pump in the running program on an X server (run it under
// xvfb-run): scene windows of 1000 bodies each. Einzeln/N steps and draws
// each of N open windows alone, one after another, into its own surface
// (the reference); Pumpe/N is one pump cycle over the same N windows from
// the idle handler until every window's frame reached the screen, so it adds
// what the event loop, the screen composition and the input between two
// windows cost. Bilder_je_Fenster_s is each window's frame rate at that
// cycle. Klick/16 posts a click at a random moment while 16 windows run at
// the program's frame rate and takes the time until its target in the main window answered it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointingDevice>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Programmaufbau.h"
#include "Speichermessung.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/text/CNumbers.h"
#include "project/Projekt.h"
#include "project/Projektbefehle.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

constexpr int Stationen = 16;
constexpr int KoerperJeStation = 1000;
using Uhr = std::chrono::steady_clock;

// A small target in the main window that answers a full click.
class Klickziel : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> Antwort;

 protected:
  void mousePressEvent(QMouseEvent* e) override { gedrueckt_ = e->button() == Qt::LeftButton; }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (gedrueckt_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && Antwort) Antwort();
    gedrueckt_ = false;
  }

 private:
  bool gedrueckt_ = false;
};

// A program with a 16-station project of boxes on a grid, its main window
// on the screen.
struct Programm {
  QTemporaryDir profil, ordner, projekt;
  std::filesystem::path vorherOrdner;
  RecordingMessageBoxes boxen;
  std::unique_ptr<CTessarundApp> app;
  CMainFrame* frame = nullptr;
  Klickziel* knopf = nullptr;
  bool bereit = false;

  Programm() {
    ResetGlobals();
    RegistriereFenster();
    UserProfile::SetFolderOverride(profil.path().toStdString());
    vorherOrdner = std::filesystem::current_path();
    std::filesystem::current_path(ordner.path().toStdString());
    services::SetMessageBoxes(&boxen);
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    if (!app->InitInstance()) return;
    CSplashWnd::Hide();  // its first press would only close it
    frame = app->MainFrame();
    if (frame == nullptr) return;
    Anwendungsdaten.Projektordner = projekt.path().toStdString() + "/";
    Anwendungsdaten.Projektname = "Last";
    std::filesystem::create_directories(Anwendungsdaten.Projektordner + "Last");
    Anwendungsdaten.Stationsanzahl = Stationen;
    Anwendungsdaten.BackgroundColorR = 175;
    Anwendungsdaten.BackgroundColorG = 181;
    Anwendungsdaten.BackgroundColorB = 207;
    for (int s = 0; s < Stationen; ++s) {
      Stationstabelle[s].Stationname = text::FormatC("S%d: Last", s + 1);
      if (LegeSzenenfelderAn(s) != 0) return;
      BaueStation(s);
    }
    frame->Fenster()->resize(1280, 1000);
    frame->Fenster()->show();
    knopf = new Klickziel(frame->Fenster());
    knopf->setGeometry(4, 4, 60, 24);
    knopf->show();
    knopf->raise();
    bereit = Warte([this] { return frame->Fenster()->isVisible(); });
  }
  ~Programm() {
    app.reset();
    services::SetMessageBoxes(nullptr);
    std::filesystem::current_path(vorherOrdner);
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
  }

  static void BaueStation(int s, int anzahl = KoerperJeStation) {
    Stationsdaten& st = Stationstabelle[s];
    st.Koerperanzahl = anzahl;
    for (int i = 0; i < anzahl; ++i) {
      Koerperdaten& k = st.Koerperliste[i];
      k.Index = i;
      k.Form = 0x00000000;
      k.Parameteranzahl = 3;
      k.Parameter[0] = k.Parameter[1] = k.Parameter[2] = 40.0f;
      k.Position[0] = static_cast<float>(i % 64) * 60.0f - 1900.0f;
      k.Position[2] = static_cast<float>(i / 64) * 60.0f;
      k.Farbe = static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu));
    }
    st.ViewportX = 0;
    st.ViewportY = 2500;
    st.ViewportZ = -1500;
    st.LookAtZ = 1000;
    st.Sign = 1;
  }

  template <class F>
  static bool Warte(F fertig, int ms = 20000) {
    const auto ende = Uhr::now() + std::chrono::milliseconds(ms);
    while (!fertig()) {
      if (Uhr::now() > ende) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  CSimulationView* View(int s) const { return dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(s)); }

  // Windows 0..n-1 open, tiled, each with its device and a first frame.
  bool Oeffne(int n) {
    for (int s = 0; s < n; ++s)
      if (View(s) == nullptr && !StationWindows::OeffneSimulation(s)) return false;
    frame->MdiArea()->tileSubWindows();
    return Warte([&] {
      for (int s = 0; s < n; ++s) {
        const SzenenGlWidget* gl = View(s) != nullptr ? View(s)->Zeichenflaeche() : nullptr;
        if (gl == nullptr || !gl->Bereit() || gl->Bilder() == 0) return false;
      }
      return true;
    });
  }
};

Programm* programm = nullptr;

bool Bereit(benchmark::State& state, int n) {
  if (programm == nullptr || !programm->bereit || !programm->Oeffne(n)) {
    state.SkipWithError("kein Fenster oder kein Gerät");
    return false;
  }
  return true;
}

void Einzeln(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Bereit(state, n)) return;
  for (auto _ : state) {
    for (int s = 0; s < n; ++s) {
      CSimulationView* v = programm->View(s);
      SzenenGlWidget* gl = v->Zeichenflaeche();
      gl->makeCurrent();
      v->SetzeStationsindex(s);
      v->AktualisiereSimulation();
      v->System().DrawScene();
      QOpenGLContext::currentContext()->functions()->glFinish();
      gl->doneCurrent();
    }
  }
  state.counters["Fenster"] = n;
}

void Pumpe(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Bereit(state, n)) return;
  Anwendungsdaten.Framerate = 1000;  // unpaced: the cycle as fast as it goes
  std::vector<int> vorher(static_cast<std::size_t>(n));
  for (auto _ : state) {
    for (int s = 0; s < n; ++s) vorher[s] = programm->View(s)->Zeichenflaeche()->Bilder();
    const bool fertig = Programm::Warte([&] {
      for (int s = 0; s < n; ++s)
        if (programm->View(s)->Zeichenflaeche()->Bilder() == vorher[s]) return false;
      return true;
    });
    if (!fertig) {
      state.SkipWithError("Fenster ohne Bild");
      break;
    }
  }
  Anwendungsdaten.Framerate = 30;
  // The screen as the cycles left it, when KORVANTA_SHOT_DIR names a folder.
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR")) {
    Programm::Warte([] { return false; }, 100);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(ordner)).filePath(QString("pumpe_%1_fenster.png").arg(n)));
  }
  state.counters["Fenster"] = n;
  state.counters["Bilder_je_Fenster_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A thread posts a press and a release at a random moment; the time until
// the button's answer is the iteration's time.
void Klick(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Bereit(state, n)) return;
  Anwendungsdaten.Framerate = 30;
  Klickziel* knopf = programm->knopf;
  const QPointingDevice* maus = QPointingDevice::primaryPointingDevice();
  std::mutex m;
  std::condition_variable cv;
  bool auftrag = false, ende = false;
  std::atomic<std::int64_t> gesendet{0};
  std::atomic<std::int64_t> beantwortet{0};
  std::atomic<bool> angekommen{false};
  const auto zeit = [] { return Uhr::now().time_since_epoch().count(); };
  knopf->Antwort = [&] { beantwortet = zeit(); };
  std::thread sender([&] {
    std::mt19937 zufall(7);
    std::uniform_int_distribution<int> verzoegerung(0, 60);
    for (;;) {
      std::unique_lock<std::mutex> l(m);
      cv.wait(l, [&] { return auftrag || ende; });
      if (ende) return;
      auftrag = false;
      l.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(verzoegerung(zufall)));
      gesendet = zeit();
      // Queued like the window system's input; the events are made where
      // the pointer's state lives.
      QMetaObject::invokeMethod(
          knopf,
          [knopf, maus, &angekommen] {
            angekommen = true;
            const QPointF p(30, 12);
            const QPointF g = knopf->mapToGlobal(p);
            QMouseEvent druck(QEvent::MouseButtonPress, p, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, maus);
            QMouseEvent los(QEvent::MouseButtonRelease, p, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, maus);
            QApplication::sendEvent(knopf, &druck);
            QApplication::sendEvent(knopf, &los);
          },
          Qt::QueuedConnection);
    }
  });
  std::vector<double> zeiten;
  // Half a second of running at the program's rate before the first click.
  const auto anlauf = Uhr::now() + std::chrono::milliseconds(500);
  Programm::Warte([&] { return Uhr::now() > anlauf; });
  for (auto _ : state) {
    beantwortet = 0;
    gesendet = 0;
    angekommen = false;
    {
      std::lock_guard<std::mutex> l(m);
      auftrag = true;
    }
    cv.notify_one();
    if (!Programm::Warte([&] { return beantwortet.load() != 0; }, 5000)) {
      state.SkipWithError(angekommen ? "Knopf antwortet nicht" : "Klick kam nicht an");
      break;
    }
    const double s = std::chrono::duration<double>(Uhr::duration(beantwortet - gesendet)).count();
    zeiten.push_back(s);
    state.SetIterationTime(s);
  }
  {
    std::lock_guard<std::mutex> l(m);
    ende = true;
  }
  cv.notify_one();
  sender.join();
  knopf->Antwort = nullptr;
  state.counters["Fenster"] = n;
  std::sort(zeiten.begin(), zeiten.end());
  if (!zeiten.empty()) {
    state.counters["Median_ms"] = zeiten[zeiten.size() / 2] * 1000.0;
    state.counters["p90_ms"] = zeiten[zeiten.size() * 9 / 10] * 1000.0;
    state.counters["laengste_ms"] = zeiten.back() * 1000.0;
  }
}

// The program's memory with a 16 x 4096 project open in all its scene
// windows: written once, then every iteration opens it with its 16 windows
// and closes it again. Counters: resident megabytes before the first open,
// at each open (Offen1..4: the first and after each of three close/open
// cycles) and after the last close, and per body.
void Speicher(benchmark::State& state) {
  if (programm == nullptr || !programm->bereit) {
    state.SkipWithError("kein Fenster");
    return;
  }
  const int anzahl = static_cast<int>(state.range(0));
  for (int s = 0; s < Stationen; ++s) StationWindows::SchliesseSimulation(s);
  for (int s = 0; s < Stationen; ++s) Programm::BaueStation(s, anzahl);
  Anwendungsdaten.Programmordner = programm->ordner.path().toStdString();
  if (projekt::SpeicherProjekt(0) != 1) {
    state.SkipWithError("Speichern fehlgeschlagen");
    return;
  }
  projekt::SchliesseProjekt(0);
  Programm::Warte([] { return false; }, 200);
  malloc_trim(0);
  const double mb = 1024.0 * 1024.0;
  const double leer = Residentbytes(), heapLeer = Heapbytes();
  std::vector<double> offen, heap;
  for (auto _ : state) {
    Anwendungsdaten.Projektname = "Last";
    if (projekt::LadeProjekt() != 1 || !programm->Oeffne(Stationen)) {
      state.SkipWithError("Laden fehlgeschlagen");
      break;
    }
    Programm::Warte([] { return false; }, 500);  // a few passes of the pump
    offen.push_back(Residentbytes());
    heap.push_back(Heapbytes());
    for (int s = 0; s < Stationen; ++s) StationWindows::SchliesseSimulation(s);
    projekt::SchliesseProjekt(0);
    Programm::Warte([] { return false; }, 200);
  }
  state.counters["Leer_MB"] = leer / mb;
  for (std::size_t i = 0; i < offen.size(); ++i)
    state.counters["Offen" + std::to_string(i + 1) + "_MB"] = offen[i] / mb;
  if (!offen.empty()) {
    state.counters["JeKoerper_KB"] = (offen[0] - leer) / 1024.0 / (Stationen * anzahl);
    state.counters["LetztesZuErstem"] = offen.back() / offen.front();
  }
  malloc_trim(0);
  state.counters["Zu_MB"] = Residentbytes() / mb;
  // The heap apart: what the GL driver maps does not show in it.
  state.counters["HeapLeer_MB"] = heapLeer / mb;
  if (!heap.empty()) state.counters["HeapOffen_MB"] = heap.back() / mb;
  state.counters["HeapZu_MB"] = Heapbytes() / mb;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  programm = new Programm;
  // Windows are only ever opened: the counts go up.
  for (int n : {1, 4, 16}) {
    benchmark::RegisterBenchmark("Einzeln", Einzeln)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Pumpe", Pumpe)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RegisterBenchmark("Klick", Klick)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
  // Last: it replaces the project.
  benchmark::RegisterBenchmark("Speicher", Speicher)->Arg(MaxKoerper)->Iterations(4)->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  delete programm;
  benchmark::Shutdown();
  return 0;
}
