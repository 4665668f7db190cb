/*
 * Tests the OPC settings dialog on two stations, both directly and through the modal function that
 * opens it. Edits stay in the dialog until OK, which limits the refresh period and writes the
 * texts of the chosen station to the global ProjektLinks; cancelling drops them. The project's
 * changed flag is checked after the modal calls. SetUp must fill stations and settings before a
 * dialog is created, since the dialog shows them from the start.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdlib>

#include "model/Globals.h"
#include "plclinks/ui/OPCPropsDlg.h"
#include "project/Projektdatei.h"

namespace {

void Bild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  QApplication::processEvents();
  if (ordner != nullptr) w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

// Leaves an edit as the user does: a new text, then the focus elsewhere.
void Verlasse(QLineEdit* e, const QString& text) {
  e->setText(text);
  emit e->editingFinished();
}

class OpcDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The link settings are global too, so they go back to their defaults here and in TearDown;
    // otherwise one test's texts would reach the next.
    projekt::ProjektLinks = projekt::Linkeinstellungen();
    Anwendungsdaten.Stationsanzahl = 2;
    Stationstabelle[0].Stationname = "S1: Presse";
    Stationstabelle[1].Stationname = "S2: Band";
    for (int s = 0; s < 2; ++s) {
      projekt::ProjektLinks.OPCApplication[s] = "Application";
      projekt::ProjektLinks.OPCTask[s] = "PLC_PRG";
      projekt::ProjektLinks.OPCTaskVariable[s] = "PLC_PRG.P";
    }
    // Of the three texts per station just the task differs, so MainTask reveals which station the
    // dialog is showing.
    projekt::ProjektLinks.OPCTask[1] = "Band_Task";
    projekt::ProjektLinks.OPCRefresh = 250;
  }
  void TearDown() override {
    projekt::ProjektLinks = projekt::Linkeinstellungen();
    ResetGlobals();
  }
};

TEST_F(OpcDialog, RefreshWirdBegrenzt) {
  // The period is held to 100 .. 2000: 50 is raised to 100, 5000 lowered to 2000 and 750 kept.
  // Empty text and text that is no number end at the lower limit, as does the smallest 32-bit
  // integer.
  struct Fall {
    const char* text;
    int periode;
  } faelle[] = {{"50", 100}, {"5000", 2000}, {"750", 750}, {"abc", 100}, {"-2147483648", 100}, {"", 100}};
  for (const Fall& f : faelle) {
    // Each text is checked twice, by the conversion alone and through a fresh dialog whose OK must
    // store the same number.
    EXPECT_EQ(OpcRefreshAusText(f.text), f.periode) << f.text;
    COPCPropsDlg dlg;
    dlg.Create();
    dlg.Refresh()->setText(QString::fromLatin1(f.text));
    dlg.OnOK();
    EXPECT_EQ(projekt::ProjektLinks.OPCRefresh, f.periode) << f.text;
  }
}

TEST_F(OpcDialog, StationstexteFolgenDerKombiboxUndFelderWerdenUebernommen) {
  COPCPropsDlg dlg;
  dlg.Create();
  Bild(&dlg, "opc_dcom.png");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "OPC DCOM ...");
  EXPECT_EQ(dlg.Ressource()->currentText().toStdString(), "S1: Presse");
  EXPECT_EQ(dlg.Refresh()->text().toStdString(), "250");
  EXPECT_EQ(dlg.MainTask()->text().toStdString(), "PLC_PRG");
  dlg.Ressource()->setCurrentIndex(dlg.Ressource()->findText(QStringLiteral("S2: Band")));
  EXPECT_EQ(dlg.GewaehlteStation(), 1);
  EXPECT_EQ(dlg.MainTask()->text().toStdString(), "Band_Task");

  Verlasse(dlg.MainTask(), QStringLiteral("  Neu  "));
  EXPECT_EQ(dlg.MainTask()->text().toStdString(), "Neu");
  // An emptied filter gets its text back; an emptied application stays empty.
  Verlasse(dlg.ItemFilter(), QStringLiteral("   "));
  EXPECT_EQ(dlg.ItemFilter()->text().toStdString(), "PLC_PRG.P");
  Verlasse(dlg.Application(), QString());
  EXPECT_EQ(dlg.Application()->text().toStdString(), "");
  // The project is untouched until OK.
  EXPECT_EQ(projekt::ProjektLinks.OPCTask[1], "Band_Task");
  dlg.OnOK();
  EXPECT_TRUE(dlg.Geaendert());
  EXPECT_EQ(projekt::ProjektLinks.OPCTask[1], "Neu");
  EXPECT_EQ(projekt::ProjektLinks.OPCApplication[1], "");
  EXPECT_EQ(projekt::ProjektLinks.OPCTaskVariable[1], "PLC_PRG.P");
  // Station 0 keeps its task: the edits belong to the station chosen when they were made.
  EXPECT_EQ(projekt::ProjektLinks.OPCTask[0], "PLC_PRG");
}

TEST_F(OpcDialog, UnbekannterStationsnameAendertNichts) {
  COPCPropsDlg dlg;
  dlg.Create();
  // setEditText changes the text but not the combo box's current index. The station is therefore
  // found by its text, and with no match the result is -1 and the edit below has no station to go
  // to.
  dlg.Ressource()->setEditText(QStringLiteral("S9: Gibt es nicht"));
  EXPECT_EQ(dlg.GewaehlteStation(), -1);
  Verlasse(dlg.MainTask(), QStringLiteral("X"));
  dlg.OnOK();
  EXPECT_FALSE(dlg.Geaendert());
  EXPECT_EQ(projekt::ProjektLinks.OPCTask[0], "PLC_PRG");
}

TEST_F(OpcDialog, AbbrechenLaesstAllesUndOkMarkiertDasProjekt) {
  // The modal call below blocks until the dialog closes, so the user's actions are queued
  // beforehand; the timer fires in the dialog's event loop, when it is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dlg = static_cast<COPCPropsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    Verlasse(dlg->MainTask(), QStringLiteral("Anders"));
    dlg->Refresh()->setText(QStringLiteral("1000"));
    dlg->Abbrechen()->click();
  });
  EXPECT_FALSE(BearbeiteOPCEinstellungenImDialog(nullptr));
  EXPECT_EQ(projekt::ProjektLinks.OPCTask[0], "PLC_PRG");
  EXPECT_EQ(projekt::ProjektLinks.OPCRefresh, 250);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);

  // OK without a change leaves the project unmarked; with one it marks it.
  for (const char* periode : {"250", "500"}) {
    // 250 is the value from SetUp, so OK changes nothing and the flag stays 0; 500 sets it to 1.
    // The flag is not reset between the rounds, so the unchanged value has to come first.
    QTimer::singleShot(0, [periode] {
      auto* dlg = static_cast<COPCPropsDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      dlg->Refresh()->setText(QString::fromLatin1(periode));
      dlg->OK()->click();
    });
    // The result tells that OK closed the dialog, not that something changed: it is true for 250
    // as well.
    EXPECT_TRUE(BearbeiteOPCEinstellungenImDialog(nullptr));
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], std::string(periode) == "500" ? 1 : 0);
  }
  EXPECT_EQ(projekt::ProjektLinks.OPCRefresh, 500);
}

}  // namespace
