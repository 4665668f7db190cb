/*
 * Gives each test a fresh main window with the STL editor registered and two named stations, and
 * takes it all down again afterwards. A test usually stores a program with Schreibe, opens it with
 * Oeffne and then reaches view, frame and text field through the returned document. Those helpers
 * start from the document's first view, so they need a document that is not null and still open.
 * The project data and station table are globals shared with the code under test, which is why
 * they are reset before and after each test.
 */
#pragma once
// A main frame on an MDI area with the STL editor's template, a project
// "Anlage" in a temporary folder, recording message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "../../platform/TempFolder.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/TestServices.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/QtMdiPeers.h"
#include "platform/ui/WinApp.h"
#include "softplc/StlDokument.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/DebugView.h"
#include "softplc/ui/StlEditorRegistrierung.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

// Seven lines, index 0 to 6, with BE last; the tests count on these positions. The byte \xe4 is
// "ä" in Windows-1252.
inline const char* const Beispielprogramm =
    "***** OB 1 *****\r\n"
    "// Hauptprogramm mit Z\xe4hler\r\n"
    "\tU\tE 0.0\r\n"
    "\t=\tA 0.0\r\n"
    "\tL\tMW 10\r\n"
    "\tT\tMW 12\r\n"
    "\tBE";

struct EditorUmgebung : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Projektordner = tmp.Path().string() + "/";
    Anwendungsdaten.Projektname = "Anlage";
    Anwendungsdaten.Stationsanzahl = 2;
    Stationstabelle[0].Stationname = "Presse";
    Stationstabelle[1].Stationname = "Band";
    area.resize(1000, 800);
    area.show();
    factory = std::make_unique<QtMdiPeerFactory>(&area);
    auto main = std::make_unique<CMDIFrameWnd>();
    main->SetPeerFactory(factory.get());
    app.SetMainFrame(std::move(main));
    vorlage = RegistriereStlEditor(app);
  }
  // The frame goes first and pending events are handled while the project data still stand; only
  // then are the globals reset.
  void TearDown() override {
    app.DestroyMainFrame();
    QApplication::processEvents();
    ResetGlobals();
    // A test that gave the profile a folder of its own leaves none behind.
    ForgetProfile(UserProfile::FilePath());
    // The override is lifted last, because the path passed to ForgetProfile above must still point
    // to the test's own folder.
    UserProfile::SetFolderOverride({});
  }

  // Station indexes start at 0 and file numbers at 1: Pfad(0) ends in "/AnlageSPS1.udf".
  std::string Pfad(int station) const {
    return tmp.Path().string() + "/AnlageSPS" + std::to_string(station + 1) + ".udf";
  }
  // An empty result means the file was saved. A failed assertion leaves only this helper, so the
  // test itself goes on.
  void Schreibe(int station, const std::string& text) {
    ASSERT_EQ(SpeichereStlDokument(Pfad(station), StlTextModell(text)), "");
  }
  CTessarundDoc* Oeffne(int station) {
    CTessarundDoc* doc = OeffneStlEditor(*vorlage, station);
    QApplication::processEvents();
    return doc;
  }
  static CTessarundView* View(CTessarundDoc* doc) { return dynamic_cast<CTessarundView*>(doc->GetFirstView()); }
  static CChildFrame* Frame(CTessarundDoc* doc) { return dynamic_cast<CChildFrame*>(View(doc)->GetParentFrame()); }
  static StlEditorFeld* Feld(CTessarundDoc* doc) { return View(doc)->Feld(); }
  // Caret to the start of a line.
  static void Caret(CTessarundDoc* doc, int zeile) {
    QTextCursor c(Feld(doc)->document()->findBlockByNumber(zeile));
    Feld(doc)->setTextCursor(c);
  }
  static QString Zeile(CTessarundDoc* doc, int zeile) { return Feld(doc)->document()->findBlockByNumber(zeile).text(); }
  // The colour drawn at a character of a line.
  static QColor FarbeBei(CTessarundDoc* doc, int zeile, int zeichen) {
    // Reads the colour ranges laid over the line, not the text's own format. A range with start 2
    // and length 3 covers the characters 2 to 4; without a matching range the colour counts as
    // black.
    QTextBlock b = Feld(doc)->document()->findBlockByNumber(zeile);
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
      if (zeichen >= r.start && zeichen < r.start + r.length) return r.format.foreground().color();
    return QColor(0, 0, 0);
  }

  // Members are destroyed in reverse order, so app goes before the factory it uses, the factory
  // before area, and the folder last.
  TempFolder tmp;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
  QMdiArea area;
  std::unique_ptr<QtMdiPeerFactory> factory;
  CWinApp app;
  CDocTemplate* vorlage = nullptr;
};
