// The STL editor under Qt Test: opening, typing, colours, the FC 105
// template, closing questions, saving and reopening, placement.
#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTest>

#include "EditorTestSupport.h"
#include "platform/text/Windows1252.h"
#include "softplc/StlCompiler.h"

namespace {

// The program as the compiler writes it back (the oracle for canonical lines).
std::string Kanonisch(const std::string& text) {
  // The compiler gets a memory of its own, so computing an expected text leaves the station's
  // memory in SpsSpeicherTabelle alone. Parsing rewrites the lines inside m, which is why the
  // result is read from the model afterwards. Single lines such as "u e 0.1" work as well as whole
  // programs.
  auto speicher = std::make_unique<SpsSpeicher>();
  StlTextModell m(text);
  StlCompilerUmfeld umfeld;
  StlCompiler c(m, *speicher, 0, umfeld);
  c.ParseGesamtesProgramm();
  return m.Text();
}

QString Utf(const std::string& cp1252) { return QString::fromStdString(text::Cp1252ToUtf8(cp1252)); }

// Enters FC 105 as the station's only special block; entries made before are no longer counted.
void SetzeFC105(int station) {
  Stationstabelle[station].Sonderbausteine = 1;
  Stationstabelle[station].SonderbausteinArt[0] = SpsTypFC;
  Stationstabelle[station].SonderbausteinNr[0] = 105;
}

// Typed character by character, umlauts included (QTest knows only ASCII keys).
void Tippe(QWidget* w, const QString& text) {
  // The character travels as the event's text under Key_unknown. sendEvent delivers at once, so
  // events on the stack are enough.
  for (QChar c : text) {
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &los);
  }
}

using Editor = EditorUmgebung;

}  // namespace

// The expected text comes from the compiler itself, so the test shows that the editor displays
// what the compiler writes, not what canonical form looks like.
TEST_F(Editor, OpensTheProgramCompiledAndColoured) {
  Schreibe(0, Beispielprogramm);
  CTessarundDoc* doc = Oeffne(0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(boxen.Count(), 0u);
  // The model separates lines with "\r\n", the text field with "\n", so one side must be converted
  // before comparing.
  EXPECT_EQ(Feld(doc)->toPlainText(), Utf(Kanonisch(Beispielprogramm)).replace("\r\n", "\n"));
  EXPECT_EQ(Frame(doc)->GetWindowText(), "Anlage - SPS-Editor von Presse");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0], 1);
  // Compiling on opening may rewrite lines, yet it must not count as a change, or closing an
  // untouched program would ask about saving.
  EXPECT_FALSE(doc->IsModified());
  // Block words blue, the comment in the green of the line fragments, the rest black.
  EXPECT_EQ(FarbeBei(doc, 0, 0), QColor(0, 0, 255));
  EXPECT_EQ(FarbeBei(doc, 1, 3), QColor(10, 150, 30));
  EXPECT_EQ(FarbeBei(doc, 2, 1), QColor(0, 0, 0));
  EXPECT_EQ(Feld(doc)->font().family(), QStringLiteral("Courier New"));
  EXPECT_TRUE(Zeile(doc, 1).contains(QString::fromUtf8("Zähler")));

  area.resize(900, 650);
  QMdiSubWindow* sub = area.subWindowList().front();
  sub->setGeometry(0, 0, 700, 600);
  QApplication::processEvents();
  sub->grab().save("/tmp/stl_editor.png");
}

// The counts 3 and 5 are marks no parse of this program yields. It has one block, so station 0
// must end at 1, while the mark of station 1 must survive.
TEST_F(Editor, OpeningCompilesOnlyItsOwnStation) {
  Schreibe(0, Beispielprogramm);
  SpsSpeicherTabelle[1].Laufzeit.Bausteinanzahl = 3;
  SpsSpeicherTabelle[0].Laufzeit.Bausteinanzahl = 5;
  ASSERT_NE(Oeffne(0), nullptr);
  EXPECT_EQ(SpsSpeicherTabelle[1].Laufzeit.Bausteinanzahl, 3);
  EXPECT_EQ(SpsSpeicherTabelle[0].Laufzeit.Bausteinanzahl, 1);
}

// Follows a line through its states: typing reaches the model at once but compiles nothing, and
// only moving the caret to another line has it checked and coloured.
TEST_F(Editor, LeavingALineCompilesItAndThePaneShowsTheCaretLine) {
  Schreibe(0, Beispielprogramm);
  CTessarundDoc* doc = Oeffne(0);
  StlEditorFeld* feld = Feld(doc);
  feld->setFocus();
  Caret(doc, 3);
  QTest::keyClick(feld, Qt::Key_Right);  // the view notes line 3
  ASSERT_EQ(View(doc)->GemerkteZeile(), 3);
  QTest::keyClick(feld, Qt::Key_End);
  QTest::keyClicks(feld, " falsch");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->Programm.Zeile(3), Kanonisch("\t=\tA 0.0") + " falsch");
  // The line is already wrong here but not yet red, as the caret still stands on it.
  EXPECT_FALSE(doc->Programm.IstRot(3));
  QTest::keyClick(feld, Qt::Key_Down);
  EXPECT_TRUE(doc->Programm.IstRot(3));
  EXPECT_EQ(FarbeBei(doc, 3, 2), QColor(255, 0, 0));
  // The status pane counts from 1: the caret is on index 4 of seven lines.
  EXPECT_EQ(Frame(doc)->Statustext(0), "Zeile 5 von 7");

  // A line typed loosely comes back in canonical form when the caret leaves it.
  Caret(doc, 6);
  // Home and Return push BE down to index 7, and Up goes back to the new empty line at index 6.
  QTest::keyClick(feld, Qt::Key_Home);
  QTest::keyClick(feld, Qt::Key_Return);
  QTest::keyClick(feld, Qt::Key_Up);
  QTest::keyClicks(feld, "u e 0.1");
  QTest::keyClick(feld, Qt::Key_Down);
  EXPECT_EQ(Zeile(doc, 6), Utf(Kanonisch("u e 0.1")));
  EXPECT_FALSE(doc->Programm.IstRot(6));
  // Model and text field must keep the same number of lines, since both are addressed by the same
  // index.
  EXPECT_EQ(doc->Programm.Zeilenanzahl(), feld->document()->blockCount());
  EXPECT_EQ(Frame(doc)->Statustext(0), "Zeile 8 von 8");
}

TEST_F(Editor, EnterAndBackspaceInAnFC105CallRecompileItsBlockOnly) {
  const std::string programm =
      "***** OB 1 *****\r\n\tCALL\tFC 105\r\n\tIN\t:=\tPEW128\r\n\tBE\r\n***** FC 1 *****\r\n\tU\tE 0.0\r\n\tBE";
  Schreibe(0, programm);
  CTessarundDoc* doc = Oeffne(0);
  StlEditorFeld* feld = Feld(doc);
  feld->setFocus();
  // Forget the colours of the opening's parse.
  for (int z = 0; z < doc->Programm.Zeilenanzahl(); ++z) doc->Programm.SetzeZeile(z, doc->Programm.Zeile(z));
  Caret(doc, 2);
  QTest::keyClick(feld, Qt::Key_End);
  QTest::keyClick(feld, Qt::Key_Return);
  // Return added an empty line at index 3. OB 1 now covers 0 to 4, and FC 1 has moved to 5 to 7
  // and must stay without colours. The empty line has nothing to colour and is left out.
  for (int z : {0, 1, 2, 4}) EXPECT_FALSE(doc->Programm.Farben(z).empty()) << z;
  for (int z : {5, 6, 7}) EXPECT_TRUE(doc->Programm.Farben(z).empty()) << z;

  // Backspace on the remembered line itself compiles nothing.
  for (int z = 0; z < doc->Programm.Zeilenanzahl(); ++z) doc->Programm.SetzeZeile(z, doc->Programm.Zeile(z));
  QTest::keyClick(feld, Qt::Key_Backspace);
  EXPECT_EQ(View(doc)->GemerkteZeile(), 2);
  EXPECT_TRUE(doc->Programm.Farben(1).empty());
}

// Typing CALLFC105 puts the whole parameter list in place of the line, provided FC 105 is entered
// as a special block and no parameters follow yet.
TEST_F(Editor, FC105Template) {
  // Within this test the name hides the fixture's template pointer; Oeffne still uses the pointer.
  // The text ends in a line break, which the cases drop with substr when a line follows, because
  // the replaced line keeps its own break.
  const std::string vorlage =
      "\tCALL FC 105\t// Scaling Values \n\t\tIN\t\t:=\tPEW128\n\t\tHI_LIM\t:=\t2.000000e+001\n"
      "\t\tLO_LIM\t:=\t0.000000e+000\n\t\tBIPOLAR\t:=\tFALSE\n\t\tRET_VAL\t:=\tMW24\n"
      "\t\tOUT\t\t:=\tMD20\n";
  // What follows the typed line decides: an IN line means the parameters are there already and
  // nothing is inserted, while another CALL before any parameter means they are missing.
  struct Fall {
    const char* name;
    bool sonderbaustein;
    std::string folgt;  // lines behind the typed one
    const char* getippt;
    std::string ersetzt;  // what stands in place of the typed line
  } faelle[] = {
      {"inserted", true, "\tBE", "CALLFC105", vorlage.substr(0, vorlage.size() - 1)},
      {"not a special block", false, "\tBE", "CALLFC105", "CALLFC105"},
      {"label stays", true, "\tBE", "ABCD: CALLFC105", "ABCD:" + vorlage.substr(0, vorlage.size() - 1)},
      {"parameters already there", true, "\tIN\t:=\tPEW128\r\n\tBE", "CALLFC105", "CALLFC105"},
      {"next call first", true, "\tCALL\tFC 1\r\n\tBE", "CALLFC105", vorlage.substr(0, vorlage.size() - 1)},
      // The template's last line break stays as an empty last line.
      {"last line of the text", true, "", "CALLFC105", vorlage},
  };
  for (const Fall& f : faelle) {
    // Every case starts from clean globals, or the special block of the case before would still be
    // entered. The reset also clears the project data from SetUp, so they are set again here.
    ResetGlobals();
    Anwendungsdaten.Projektordner = tmp.Path().string() + "/";
    Anwendungsdaten.Projektname = "Anlage";
    Stationstabelle[0].Stationname = "Presse";
    if (f.sonderbaustein) SetzeFC105(0);
    // The lines behind are canonical already, so the opening's parse keeps them.
    const std::string text = "***** OB 1 *****\r\n" + (f.folgt.empty() ? "" : "\r\n" + f.folgt);
    // Index 0 is the header and index 1 the empty line to type into; the lines of folgt come
    // behind.
    QStringList zeilen = Utf(Kanonisch(text)).split("\r\n");
    Schreibe(0, zeilen.join("\r\n").toStdString());
    CTessarundDoc* doc = Oeffne(0);
    ASSERT_NE(doc, nullptr) << f.name;
    StlEditorFeld* feld = Feld(doc);
    feld->setFocus();
    ASSERT_EQ(feld->toPlainText(), zeilen.join('\n')) << f.name;
    Caret(doc, 1);
    // The caret never leaves the line, so the replacement has to happen while the keys arrive.
    QTest::keyClicks(feld, QString::fromLatin1(f.getippt));
    // This one entry may hold several lines. Joining the list with "\n" then gives the full
    // expected text.
    zeilen[1] = QString::fromStdString(f.ersetzt);
    EXPECT_EQ(feld->toPlainText().toStdString(), zeilen.join('\n').toStdString()) << f.name;
    EXPECT_EQ(doc->Programm.Zeilenanzahl(), feld->document()->blockCount()) << f.name;
    EXPECT_EQ(QString::fromStdString(doc->Programm.TextUtf8()).replace("\r\n", "\n"), feld->toPlainText()) << f.name;
    // Clearing the mark keeps OnClose from asking. The editor must be closed so that the next case
    // loads its own file for the same station.
    doc->SetModifiedFlag(false);
    Frame(doc)->OnClose();
    QApplication::processEvents();
  }
}

// The file name fits the project "Anlage" and only the folder differs, so the name alone must not
// be enough. The template is called directly, because Oeffne takes a station and not a path.
TEST_F(Editor, ADocumentOfAnotherProjectIsRefused) {
  TempFolder anderes;
  const std::string pfad = anderes.Path().string() + "/AnlageSPS3.udf";
  ASSERT_EQ(SpeichereStlDokument(pfad, StlTextModell("\tBE")), "");
  EXPECT_EQ(vorlage->OpenDocumentFile(pfad), nullptr);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text,
            "Das von Ihnen angeforderte Dokument\ngehört nicht zum aktuellen Projekt !\n\nLaden nicht möglich");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  // A refused document leaves neither a document nor a window behind, and the flag of station
  // index 2 stays clear.
  EXPECT_TRUE(vorlage->Documents().empty());
  EXPECT_TRUE(area.subWindowList().empty());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 2], 0);
}

// "SPS" occurs in the folder, in the project name and before the number. The station must come
// from the last one: SPS2 gives index 1.
TEST_F(Editor, AProjectFolderNamedWithSPSWorks) {
  TempFolder oben;
  const std::string ordner = oben.Path().string() + "/SPS-Kurs/";
  std::filesystem::create_directories(ordner);
  Anwendungsdaten.Projektordner = ordner;
  Anwendungsdaten.Projektname = "SPSAnlage";
  ASSERT_EQ(SpeichereStlDokument(ordner + "SPSAnlageSPS2.udf", StlTextModell("\tBE")), "");
  CTessarundDoc* doc = OeffneStlEditor(*vorlage, 1);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Station, 1);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Editor, ADamagedFileIsReportedAndLeftAsItIs) {
  const std::string kaputt = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\x7f');
  WriteBytes(Pfad(0), kaputt);
  EXPECT_EQ(Oeffne(0), nullptr);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text,
            "Die Programmdatei\n" + Pfad(0) + "\nist beschädigt oder keine SPS-Programmdatei !\n\nLaden nicht möglich");
  // The bytes must be unchanged, so a failed opening does not write an empty program over the
  // file.
  EXPECT_EQ(ReadBytes(Pfad(0)), kaputt);
  EXPECT_TRUE(vorlage->Documents().empty());
}

TEST_F(Editor, AMissingFileGivesAnEmptyProgramSavedUnderItsName) {
  CTessarundDoc* doc = Oeffne(1);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Station, 1);
  // The file exists right after opening, without any save command.
  EXPECT_TRUE(std::filesystem::exists(Pfad(1)));
  EXPECT_EQ(Frame(doc)->GetWindowText(), "Anlage - SPS-Editor von Band");
  ASSERT_NE(View(doc)->Lauf(), nullptr);
}

// Goes through three closings of the same station: unchanged during a run, changed and answered
// No, changed and answered Yes.
TEST_F(Editor, ClosingAsksOnlyAfterChangesAndStopsTheRun) {
  // The recent-file list of a profile of its own.
  UserProfile::SetFolderOverride(tmp.Path() / "profil");
  // The list is loaded after the folder override, so it is read from and written to the test's own
  // profile.
  app.LoadStdProfileSettings(4);
  Schreibe(0, Beispielprogramm);
  const std::string vorher = ReadBytes(Pfad(0));
  CTessarundDoc* doc = Oeffne(0);
  // Closing the editor has to clear this flag as well, although nothing else ends the run here.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Frame(doc)->OnClose();
  QApplication::processEvents();
  EXPECT_EQ(boxen.Count(), 0u);
  EXPECT_TRUE(vorlage->Documents().empty());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0], 0);
  EXPECT_EQ(app.GetMainFrame()->GetWindowText(), "Simulation Korvanta - Anlage");

  // Changed, answered No: the file stays.
  doc = Oeffne(0);
  Feld(doc)->setFocus();
  Caret(doc, 6);
  QTest::keyClicks(Feld(doc), "x");
  // The answer is queued before OnClose, because the question is asked and answered within that
  // call.
  boxen.Script({ID::No});
  Frame(doc)->OnClose();
  QApplication::processEvents();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Sollen die Änderungenen im SPS-Editor von\nPresse gespeichert werden ?");
  EXPECT_EQ(boxen.Last().Buttons(), MB::YesNo);
  EXPECT_EQ(boxen.Last().Icon(), MB::IconQuestion);
  EXPECT_EQ(ReadBytes(Pfad(0)), vorher);
  // Neither closing unchanged nor answering No enters the file in the recent list.
  EXPECT_TRUE(app.RecentFiles().empty());

  // Answered Yes: saved, and the reopened editor shows the same text.
  doc = Oeffne(0);
  Feld(doc)->setFocus();
  Caret(doc, 6);
  QTest::keyClick(Feld(doc), Qt::Key_End);
  QTest::keyClick(Feld(doc), Qt::Key_Return);
  // Umlauts, braces and the backslash must come through saving and loading unchanged.
  Tippe(Feld(doc), QString::fromUtf8("// Öl-Zähler {neu} \\ fertig"));
  const QString text = Feld(doc)->toPlainText();
  boxen.Script({ID::Yes});
  Frame(doc)->OnClose();
  QApplication::processEvents();
  // The count runs on from the No case, so 2 means one further question.
  EXPECT_EQ(boxen.Count(), 2u);
  // The saved program's path is the first recent file.
  EXPECT_EQ(app.RecentFiles(), std::vector<std::string>{Pfad(0)});
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File1", ""), Pfad(0));
  StlTextModell gespeichert;
  ASSERT_TRUE(LadeStlDokument(Pfad(0), gespeichert).Geladen);
  EXPECT_EQ(QString::fromStdString(gespeichert.TextUtf8()).replace("\r\n", "\n"), text);
  // Reopened, the program is compiled once more: the typed comment line
  // takes its canonical place, the text stays.
  doc = Oeffne(0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Feld(doc)->toPlainText(), Utf(Kanonisch(gespeichert.Text())).replace("\r\n", "\n"));
  EXPECT_TRUE(Feld(doc)->toPlainText().contains(QString::fromUtf8("Öl-Zähler {neu} \\ fertig")));
}

TEST_F(Editor, PlacementOfANewEditorAndAStoredOne) {
  Schreibe(0, Beispielprogramm);
  CTessarundDoc* doc = Oeffne(0);
  // r refers to data of the frame and is used only before OnClose; the reopened frame gets a
  // reference of its own.
  const auto& r = Frame(doc)->NormalRect();
  EXPECT_EQ((std::array<int, 4>{r.links, r.oben, r.rechts, r.unten}), (std::array<int, 4>{0, 0, 700, 600}));
  // Moving the window stores its placement in the station's slot.
  area.subWindowList().front()->move(30, 40);
  QApplication::processEvents();
  EXPECT_EQ(Anwendungsdaten.Editorfensterlage[0].length, 44);
  EXPECT_EQ(Anwendungsdaten.Editorfensterlage[0].rcNormalPosition[0], 30);
  EXPECT_EQ(Anwendungsdaten.Editorfensterlage[0].rcNormalPosition[1], 40);
  Frame(doc)->OnClose();
  QApplication::processEvents();

  doc = Oeffne(0);
  const auto& s = Frame(doc)->NormalRect();
  // Moving keeps the size, so the stored corner (30, 40) gives 30 + 700 = 730 and 40 + 600 = 640.
  EXPECT_EQ((std::array<int, 4>{s.links, s.oben, s.rechts, s.unten}), (std::array<int, 4>{30, 40, 730, 640}));
}

TEST_F(Editor, ParseCommandIsRefusedWhileRunning) {
  Schreibe(0, Beispielprogramm);
  CTessarundDoc* doc = Oeffne(0);
  CCmdUI ui(CChildFrame::BefehlParseProgramm);
  Frame(doc)->UpdateCommand(ui);
  EXPECT_TRUE(ui.IsEnabled());
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  // A fresh object is used for the second query, so the state left by the first cannot decide the
  // result.
  CCmdUI ui2(CChildFrame::BefehlParseProgramm);
  Frame(doc)->UpdateCommand(ui2);
  EXPECT_FALSE(ui2.IsEnabled());
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  // The flag is cleared first, as the command is available only while nothing runs. After the
  // compile the button must be active again.
  EXPECT_TRUE(Frame(doc)->ExecuteCommand(CChildFrame::BefehlParseProgramm));
  EXPECT_EQ(Frame(doc)->Statustext(1), "Keine Meldungen");
  EXPECT_TRUE(Frame(doc)->SchaltflaecheAktiv(CChildFrame::BefehlParseProgramm));
}
