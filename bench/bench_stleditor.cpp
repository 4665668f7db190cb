// The STL editor on a program of 4096 lines: opening it (read the program
// document, fill the control, compile and colour every line) and the time
// from a key to the recoloured line. Reference in the same run: the same
// whole-program compile on the text model alone, without a window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTextBlock>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/Globals.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/QtMdiPeers.h"
#include "platform/ui/WinApp.h"
#include "softplc/SoftPlcServices.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlDokument.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/StlEditorRegistrierung.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

constexpr int Zeilen = 4096;

std::string Programm() {
  static const char* muster[] = {"\tU\tE 0.1", "\tUN\tM 10.3", "\t=\tA 2.7",      "\tL\tS5T#2S",
                                 "\tSE\tT 12", "\tL\tMW 20",   "\tT\tDB2.DBW 10", "// Kommentar zum Ablauf mit Zähler"};
  std::string text = "***** OB 1 *****";
  // The header, 4094 pattern lines (z = 1 to 4094) and the closing BE add up to the 4096 lines
  // that BM_OeffnenUndFaerben checks for.
  for (int z = 1; z < Zeilen - 1; ++z) text += std::string("\r\n") + muster[z % 8];
  return text + "\r\n\tBE";
}

// Sets up the project globals, a saved program and a main frame once for all benchmarks. It holds
// a QMdiArea, so a QApplication must exist before it and outlive it.
struct Umgebung {
  Umgebung() {
    ResetGlobals();
    // The process id keeps parallel runs out of each other's folder, which the destructor deletes.
    ordner = std::filesystem::temp_directory_path() / ("korvanta-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    Anwendungsdaten.Projektordner = ordner.string() + "/";
    Anwendungsdaten.Projektname = "Bank";
    Stationstabelle[0].Stationname = "Presse";
    SpeichereStlDokument(ordner.string() + "/BankSPS1.udf", StlTextModell(Programm()));
    area.resize(1000, 800);
    factory = std::make_unique<QtMdiPeerFactory>(&area);
    auto main = std::make_unique<CMDIFrameWnd>();
    main->SetPeerFactory(factory.get());
    app.SetMainFrame(std::move(main));
    vorlage = RegistriereStlEditor(app);
  }
  ~Umgebung() {
    // The main frame goes first, while the factory it points to and the area behind that factory
    // still exist; members are destroyed only after this body.
    app.DestroyMainFrame();
    std::error_code ec;
    std::filesystem::remove_all(ordner, ec);
  }
  std::filesystem::path ordner;
  QMdiArea area;
  std::unique_ptr<QtMdiPeerFactory> factory;
  CWinApp app;
  CDocTemplate* vorlage = nullptr;
};

// Registered benchmark functions take only the state, so they reach the environment through this
// pointer. It is valid only between its two assignments in main.
Umgebung* umgebung = nullptr;

void Schliesse(CTessarundDoc* doc) {
  // With the flag cleared, closing has no changes to ask about or save, so the program file stays
  // the same for the next opening.
  doc->SetModifiedFlag(false);
  dynamic_cast<CChildFrame*>(doc->GetFirstView()->GetParentFrame())->OnClose();
  QApplication::processEvents();
}

void BM_OeffnenUndFaerben(benchmark::State& state) {
  for (auto _ : state) {
    CTessarundDoc* doc = OeffneStlEditor(*umgebung->vorlage, 0);
    // Inside the timed part, so work that opening leaves in the event queue counts too.
    QApplication::processEvents();
    if (doc == nullptr || doc->Programm.Zeilenanzahl() != Zeilen) {
      state.SkipWithError("nicht geöffnet");
      return;
    }
    state.PauseTiming();
    Schliesse(doc);
    state.ResumeTiming();
  }
  state.counters["Zeilen"] = Zeilen;
}
BENCHMARK(BM_OeffnenUndFaerben)->Unit(benchmark::kMillisecond);

void BM_ReferenzKopflosesParsen(benchmark::State& state) {
  StlTextModell modell(Programm());
  for (auto _ : state) ParseGesamtesProgramm(0, modell);
}
BENCHMARK(BM_ReferenzKopflosesParsen)->Unit(benchmark::kMillisecond);

// sendEvent delivers synchronously, so the key has been handled on return and the events can live
// on the stack. Typed characters need their text; cursor keys pass none.
void Taste(QWidget* w, int taste, const QString& text = {}) {
  QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, text);
  QApplication::sendEvent(w, &druck);
  QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, text);
  QApplication::sendEvent(w, &los);
}

// One key that leaves a line: the line is compiled, written back and recoloured.
void BM_TasteBisNeuGefaerbt(benchmark::State& state) {
  CTessarundDoc* doc = OeffneStlEditor(*umgebung->vorlage, 0);
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  StlEditorFeld* feld = view->Feld();
  // Block numbers start at 0, so this is block 2048, in the middle of the program with neighbours
  // on both sides.
  QTextCursor c(feld->document()->findBlockByNumber(Zeilen / 2));
  feld->setTextCursor(c);
  Taste(feld, Qt::Key_Right);
  bool runter = true;
  for (auto _ : state) {
    // The line being left was typed in, so it really is compiled anew.
    state.PauseTiming();
    Taste(feld, Qt::Key_X, QStringLiteral("x"));
    // Takes the x out again, so the line's text is the same in every pass.
    Taste(feld, Qt::Key_Backspace);
    state.ResumeTiming();
    // Alternating down and up keeps the cursor on two neighbouring lines, however many iterations
    // run; going only down would reach the end of the program.
    Taste(feld, runter ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    runter = !runter;
  }
  Schliesse(doc);
}
BENCHMARK(BM_TasteBisNeuGefaerbt)->Unit(benchmark::kMicrosecond);

// One typed character: the control and the model take it, nothing is compiled.
void BM_Zeichen(benchmark::State& state) {
  CTessarundDoc* doc = OeffneStlEditor(*umgebung->vorlage, 0);
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  StlEditorFeld* feld = view->Feld();
  QTextCursor c(feld->document()->findBlockByNumber(Zeilen / 2));
  feld->setTextCursor(c);
  Taste(feld, Qt::Key_Right);
  // Typing and deleting take turns, so the line never grows by more than one character and the
  // result averages both keys. An x left after an odd count is discarded by Schliesse.
  bool tippen = true;
  for (auto _ : state) {
    if (tippen)
      Taste(feld, Qt::Key_X, QStringLiteral("x"));
    else
      Taste(feld, Qt::Key_Backspace);
    QApplication::processEvents();
    tippen = !tippen;
  }
  Schliesse(doc);
}
BENCHMARK(BM_Zeichen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin on construction. The final 0 keeps
  // a value already set in the environment, so a real display can still be chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qapp(argc, argv);
  Umgebung u;
  umgebung = &u;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  umgebung = nullptr;
  return 0;
}
