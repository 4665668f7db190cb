// The robot parameter dialog, the parameter table and "Parameter editieren"
// driven through their widgets in a real window.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "DialogSupport.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "model/Vocabulary.h"
#include "platform/services/TestServices.h"
#include "project/Dateiauswahl.h"
#include "project/Projektdatei.h"
#include "robotops/Parameterzeile.h"
#include "robotops/ui/ParameterTabelleDlg.h"
#include "robotops/ui/RoboterParametrierenDlg.h"

using namespace dialogtest;

namespace {

// The session bus connection of the X platform plugin keeps one buffer until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

// Drives the parameter dialog on a working copy of a robot while a second robot, the reference,
// keeps the starting state. Each test prepares the copy and the globals, calls Oeffne, works the
// widgets or their handlers and then compares fields, copy and recorded message boxes. Preparation
// must come before Oeffne, because the dialog fills its fields from this data when it is created.
class ParameterDlg : public ::testing::Test {
 protected:
  // ResetGlobals has to run first, or it would wipe the ports and editor lists set here. The
  // reference is copied last, after the lists and the parameter table are built, so both robots
  // start out equal.
  void SetUp() override {
    ResetGlobals();
    FuelleRobotereditorarten();
    Anwendungsdaten.ComPorts[0] = "COM1";
    Anwendungsdaten.ComPorts[1] = "COM3";
    Anwendungsdaten.ComPortanzahl = 2;
    Roboterdaten& r = *kopie;
    std::snprintf(r.Name, sizeof r.Name, "RV-2AJ");
    std::snprintf(r.Typenbezeichnung, sizeof r.Typenbezeichnung, "Melfa");
    std::snprintf(r.COM, sizeof r.COM, "COM3");
    r.Achsanzahl = 4;
    r.HomePos[1] = 12.5f;
    r.AnzahlDigiIn = r.AnzahlDigiOut = 2;
    r.AdrDigiIn[1] = 1;
    r.AdrDigiOut[1] = 1;
    // 15 is the preset the tests look for: 0x0F with BYTE groups, 0x000F after the change to WORD.
    r.InitDigiOut[0] = 15;
    r.Tool[0][2] = 100.0f;
    projekt::InitRoboterListen(r);
    projekt::BaueBewegungsparameter(r, projekt::StandardMEJAR, projekt::StandardMEPAR);
    *referenz = r;
  }
  // The dialog goes first because it works on the copy and the globals. WaehleDatei is static and
  // may still hold a lambda with references to locals of the finished test, so it is cleared for
  // the next one.
  void TearDown() override {
    dlg.reset();
    CRoboterParametrierenDlg::WaehleDatei = nullptr;
    ResetGlobals();
  }
  // A failed ASSERT leaves only this function, not the calling test. The wait for activation
  // matters because several checks depend on real focus changes.
  void Oeffne() {
    dlg = std::make_unique<CRoboterParametrierenDlg>(*kopie, *referenz);
    ASSERT_TRUE(dlg->Create());
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  }
  // Selecting the old text makes the keys replace it instead of adding to it. The field keeps the
  // focus afterwards, so a test that expects the value to be taken over must move the focus to
  // another widget.
  static void Tippe(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }

  std::unique_ptr<Roboterdaten> kopie = std::make_unique<Roboterdaten>();
  std::unique_ptr<Roboterdaten> referenz = std::make_unique<Roboterdaten>();
  std::unique_ptr<CRoboterParametrierenDlg> dlg;
  RecordingMessageBoxes boxen;
  // Declared after the recorder, so the registration ends before the recorder is destroyed.
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

TEST_F(ParameterDlg, OeffnenZeigtDenRoboter) {
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  Oeffne();
  Foto(*dlg, "roboter-parametrieren");
  EXPECT_EQ(dlg->windowTitle(), "Roboter parametrieren ...");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  EXPECT_EQ(dlg->Name()->text(), "RV-2AJ");
  EXPECT_EQ(dlg->Home(1)->text(), "12.50");
  // With four axes the home fields 0 to 3 are open and 4 to 7 are locked.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dlg->Home(i)->isEnabled(), i < 4) << i;
  EXPECT_EQ(dlg->Gruppen(true)->count(), 2);
  EXPECT_EQ(dlg->Gruppen(false)->itemText(1), "2. DA");
  // The argument true means inputs and false means outputs; a preset can be entered for outputs
  // only.
  EXPECT_FALSE(dlg->Vorbelegung(true)->isEnabled());
  EXPECT_EQ(dlg->Vorbelegung(false)->text(), "0x0F");
  EXPECT_EQ(dlg->Werkzeugfeld(2)->text(), "100.00");
  EXPECT_EQ(dlg->InternerEditor()->count(), 2);
  EXPECT_EQ(dlg->InternerEditor()->itemText(1), "Kuka KRL (c)");
  EXPECT_EQ(dlg->ExternerEditor()->itemText(2), "Kuka KRL (c) aus Datei");
  EXPECT_FALSE(dlg->Extern()->isChecked());
  // The port is locked while no external editor is active, yet the robot's stored COM3 is already
  // selected in it.
  EXPECT_FALSE(dlg->Com()->isEnabled());
  EXPECT_EQ(dlg->Com()->currentText(), "COM3");
  EXPECT_EQ(dlg->Programm()->count(), 8);

  // Cancel leaves the project's modified flag as it was.
  dlg->Abbrechen()->click();
  EXPECT_EQ(dlg->result(), IDCANCEL);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);
}

TEST_F(ParameterDlg, GruppenBreiteUndTexteGebunden) {
  Oeffne();
  // 15 is cut to 12 when the focus leaves the field. One number serves both directions, so the
  // output count and both group lists follow it.
  Tippe(dlg->Gruppenzahl(), "15");
  dlg->Gruppen(true)->setFocus();
  EXPECT_EQ(dlg->Gruppenzahl()->text(), "12");
  EXPECT_EQ(kopie->AnzahlDigiOut, 12);
  EXPECT_EQ(dlg->Gruppen(false)->count(), 12);

  // BYTE to WORD: the byte preset 15 shows in the 16-bit form.
  dlg->Breite()->setCurrentIndex(1);
  // The handler is called directly, so the check does not depend on which signal of the combo box
  // it is connected to.
  dlg->OnBreite();
  EXPECT_EQ(dlg->Vorbelegung(false)->text(), "0x000F");
  EXPECT_EQ(kopie->TypDigiIn, 1);

  // The length limit works during typing: of 60 letters 47 stay, without a change of focus.
  Tippe(dlg->Typ(), QString(60, QChar('T')));
  EXPECT_EQ(dlg->Typ()->text().size(), 47);
  // The first output group is on show and the second already has address 1 from SetUp, so typing 1
  // collides. The check runs when the field loses the focus.
  Tippe(dlg->Adresse(false), "1");
  dlg->Gruppen(false)->setFocus();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Adresse doppelt belegt !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta 2.0");

  Tippe(dlg->Gruppenzahl(), "0");
  dlg->Gruppen(true)->setFocus();
  EXPECT_EQ(dlg->Gruppen(true)->currentText(), "keine");
  EXPECT_EQ(dlg->Adresse(true)->text(), "-");
  EXPECT_FALSE(dlg->Adresse(false)->isEnabled());
}

// The values are put in with setText and no field loses the focus, so OK itself has to read every
// open field into the copy.
TEST_F(ParameterDlg, OkNimmtDasLetzteFeldOhneFokuswechsel) {
  Oeffne();
  dlg->Werkzeug()->setCurrentIndex(2);
  dlg->OnWerkzeug();
  dlg->Werkzeugfeld(6)->setText("7.25");
  dlg->Home(0)->setText("-33");
  dlg->Typ()->setText(QString::fromUtf8("Größe"));
  dlg->OK()->click();
  EXPECT_EQ(dlg->result(), IDOK);
  EXPECT_FLOAT_EQ(kopie->Tool[2][6], 7.25f);
  EXPECT_FLOAT_EQ(kopie->HomePos[0], -33.0f);
  // The umlaut and the sharp s are stored as one byte each, F6 and DF. The literal is split
  // because an "e" right after \xDF would be read as another hex digit.
  EXPECT_STREQ(kopie->Typenbezeichnung,
               "Gr\xF6\xDF"
               "e");
  EXPECT_EQ(boxen.Count(), 0u) << "unchanged I/O asks nothing";
}

// Six signals are wired: input 1 and outputs 0, 8, 10, 11 and 13. One remaining group of eight
// covers bits 0 to 7, so input 1 and output 0 keep their connections and the other four lose
// theirs.
TEST_F(ParameterDlg, WenigerGruppenUndNeinBehaeltZweiVonSechs) {
  int n = 0;
  // The counter runs on from the inputs (0 to 15) to the outputs (16 to 31), so no signal shares
  // an identifier with another.
  for (int s = 0; s < 16; ++s) kopie->SignaleDigiIn[s] = BildeKennung(SignalartListe, 0, n++);
  for (int s = 0; s < 16; ++s) kopie->SignaleDigiOut[s] = BildeKennung(SignalartListe, 0, n++);
  *referenz = *kopie;
  auto verdrahte = [](Signalkennung k) {
    Verbindung v;
    v.KennungA = k;
    // The far end gets 800 plus the current number of connections, which gives 800 to 805 and
    // never the same partner twice.
    v.KennungB = BildeKennung(1, 0, 800 + Verbindungszahl());
    FuegeVerbindungHinzu(v);
  };
  verdrahte(kopie->SignaleDigiIn[1]);
  verdrahte(kopie->SignaleDigiOut[0]);
  for (int b : {8, 10, 11, 13}) verdrahte(kopie->SignaleDigiOut[b]);
  Oeffne();
  dlg->Gruppenzahl()->setText("1");
  // The answer must be queued before the click, since the question is asked while OK is being
  // handled.
  boxen.Answer(Antwort::Nein);
  dlg->OK()->click();
  ASSERT_EQ(boxen.Count(), 2u);
  EXPECT_EQ(boxen.Calls()[1].text, "Es wurden 2 von 6 Verbindungen übernommen !");
  EXPECT_EQ(Verbindungszahl(), 2);
  EXPECT_EQ(kopie->AnzahlDigiIn, 1);
}

TEST_F(ParameterDlg, EditorwahlSchaltetDieFelder) {
  kopie->ExternerEditorAktiv = 1;
  kopie->ExternerEditorNr = 1;
  // File names are kept per program; index 2 is the entry shown once the third program is
  // selected.
  std::snprintf(kopie->ExternerEditorFile[2], sizeof kopie->ExternerEditorFile[2], "prog3.mb4");
  Oeffne();
  EXPECT_TRUE(dlg->Extern()->isChecked());
  EXPECT_TRUE(dlg->Datei()->isEnabled());
  EXPECT_FALSE(dlg->Com()->isEnabled());
  EXPECT_FALSE(dlg->InternerEditor()->isEnabled());
  dlg->Programm()->setCurrentIndex(2);
  dlg->OnProgramm();
  EXPECT_EQ(dlg->Datei()->text(), "prog3.mb4");

  std::string ordner;
  int art = -1;
  // Stands in for the file chooser and records how it was prepared. It returns without a choice,
  // so the file name must stay as it was.
  CRoboterParametrierenDlg::WaehleDatei = [&](projekt::Dateiauswahl& a, QWidget*) {
    ordner = a.Caption();
    art = a.FileKind;
    a.SelectedPath();  // nothing chosen yet
  };
  dlg->Suchen()->click();
  EXPECT_EQ(ordner, "Programmfile laden ...");
  EXPECT_EQ(art, projekt::Dateiauswahl::MelfaProgramm);
  EXPECT_EQ(dlg->Datei()->text(), "prog3.mb4");

  // Another outside editor: the serial line, not the files.
  dlg->ExternerEditor()->setCurrentIndex(0);
  dlg->OnExternerEditor();
  EXPECT_EQ(kopie->ExternerEditorNr, 0);
  EXPECT_TRUE(dlg->Com()->isEnabled());
  EXPECT_TRUE(dlg->Seriell(0)->isEnabled());
  EXPECT_FALSE(dlg->Datei()->isEnabled());
  dlg->Com()->setCurrentIndex(0);
  // The stored 9 is no entry of the list; after OnCom the stop bits selection stands on index 2.
  kopie->Stopbits = 9;
  dlg->OnCom();
  EXPECT_STREQ(kopie->COM, "COM1");
  EXPECT_EQ(dlg->Seriell(3)->currentIndex(), 2);

  dlg->Extern()->click();
  EXPECT_EQ(kopie->ExternerEditorAktiv, 0);
  EXPECT_TRUE(dlg->InternerEditor()->isEnabled());
  EXPECT_FALSE(dlg->Com()->isEnabled());
}

// The missing name sends the selection to entry 0 and the copy follows, while the reference keeps
// 3.
TEST_F(ParameterDlg, UnbenannterEditorZeigtEintragNull) {
  Anwendungsdaten.ExterneEditoren.Namen[3].clear();
  kopie->ExternerEditorNr = 3;
  *referenz = *kopie;
  Oeffne();
  EXPECT_EQ(dlg->ExternerEditor()->currentIndex(), 0);
  EXPECT_EQ(kopie->ExternerEditorNr, 0);
  EXPECT_EQ(referenz->ExternerEditorNr, 3);
}

// The port list stays enabled because the external editor is active, but without a port the six
// serial settings are locked.
TEST_F(ParameterDlg, OhneComPortsKeine) {
  Anwendungsdaten.ComPortanzahl = 0;
  kopie->ExternerEditorAktiv = 1;
  Oeffne();
  EXPECT_EQ(dlg->Com()->currentText(), "keine");
  EXPECT_TRUE(dlg->Com()->isEnabled());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(dlg->Seriell(i)->isEnabled());
}

// The "Parameter" button: the table on the copy, MEXTL edited with five and
// then six values, the tool fields read back.
TEST_F(ParameterDlg, ParametertabelleMitMextl) {
  Oeffne();
  // Moving the focus puts 4.5 into the copy before the table is opened, so the MEXTL row starts
  // with 4.50.
  Tippe(dlg->Werkzeugfeld(0), "4.5");
  dlg->Werkzeugfeld(1)->setFocus();
  bool gesehen = false;
  // The steps are handed over before the click that opens the dialog, because that click returns
  // only after the dialog has closed. The flag proves that they ran.
  ImDialog<CParameterTabelleDlg>([&](CParameterTabelleDlg& t) {
    gesehen = true;
    Foto(t, "roboterparameter");
    EXPECT_EQ(t.windowTitle(), "Roboterparameter");
    QTableWidget* tab = t.Tabelle();
    EXPECT_EQ(tab->rowCount(), 7);
    EXPECT_EQ(tab->item(2, 0)->text(), "MEXTL");
    EXPECT_EQ(tab->item(2, 1)->text(), "4.50,0.00,100.00,0.00,0.00,0.00");
    EXPECT_EQ(tab->horizontalHeaderItem(2)->text(), "Beschreibung");
    EXPECT_EQ(t.AusgewaehlteZeile(), -1);
    t.Gruppen()->setCurrentIndex(1);
    EXPECT_EQ(tab->rowCount(), 0);
    t.Gruppen()->setCurrentIndex(0);
    tab->selectRow(2);
    // Five values are refused with a message and this edit ends, so the next attempt needs its own
    // ImDialog and another BearbeiteZeile.
    ImDialog<CParameterEditDlg>([](CParameterEditDlg& e) {
      Foto(e, "parameter-editieren");
      EXPECT_EQ(e.windowTitle(), "Parameter editieren");
      e.Werte()->setText("1,2,3,4,5");
      e.OK()->click();
    });
    t.BearbeiteZeile();
    ImDialog<CParameterEditDlg>([](CParameterEditDlg& e) {
      e.Werte()->setText("1,2,3,4,5,6");
      e.OK()->click();
    });
    t.BearbeiteZeile();
    EXPECT_EQ(tab->item(2, 1)->text(), "1,2,3,4,5,6");
    // Valid values followed by Cancel: the 9s must not reach the row or, later, the tool fields.
    ImDialog<CParameterEditDlg>([](CParameterEditDlg& e) {
      e.Werte()->setText("9,9,9,9,9,9");
      e.Abbrechen()->click();
    });
    t.BearbeiteZeile();
    t.OK()->click();
  });
  dlg->Parameter()->click();
  EXPECT_TRUE(gesehen);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "6 Werte erforderlich !");
  EXPECT_EQ(boxen.Last().caption, ShellTitel);
  EXPECT_EQ(boxen.Last().Icon(), 0);
  EXPECT_EQ(dlg->Werkzeugfeld(0)->text(), "1.00");
  EXPECT_EQ(dlg->Werkzeugfeld(5)->text(), "6.00");
  EXPECT_FLOAT_EQ(kopie->Tool[0][4], 5.0f);
  // The reference still has the starting tool with 100.00 in third place; neither the typed 4.5
  // nor the table edit reached it.
  EXPECT_EQ(LeseParameterWerte(LeseParameter(*referenz, "MEXTL")), "0.00#0.00#100.00#0.00#0.00#0.00#");
}

}  // namespace
