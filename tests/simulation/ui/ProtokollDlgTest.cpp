// The collision log driven through its widgets.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "../../app/ui/UiTestSupport.h"
#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "simulation/ui/ProtokollDlg.h"

namespace {

// Drives the log window with a small owner object in the role of the scene view and reads the
// table back as text. The fixture names some bodies and components of station 0 and installs a
// lookup that finds the owner for that station only. Closing runs from the button to the owner,
// which ends the dialog and clears the global flags, so a test must set the owner's dlg pointer
// before it opens the log. Without an owner the dialog has to end and clear the flags by itself.
struct Ansicht : Protokollbesitzer {
  Elementbeziehungen beziehungen{0};
  int geschlossen = 0;
  CProtokollDlg* dlg = nullptr;
  Elementbeziehungen* Szene() override { return &beziehungen; }
  void SchliesseProtokoll() override {
    ++geschlossen;
    dlg->EndDialog(IDCANCEL);  // the view destroys the window
    ProtokollOffen = 0;
    BreakpointMerker = 0;
  }
};

struct Protokolldialog : testing::Test {
  void SetUp() override {
    ResetGlobals();
    ProtokollOffen = 0;
    // A value other than 0 and 1, so the test can see that opening the log really resets the flag.
    BreakpointMerker = 7;
    Stationsdaten& s = Stationstabelle[0];
    ASSERT_TRUE(s.Koerperliste.Anlegen(4));
    ASSERT_TRUE(s.Komponentenliste.Anlegen(2));
    s.Koerperanzahl = 4;
    s.Komponentenanzahl = 2;
    SetzeFeld(s.Koerperliste[0].Name, "Greifer");
    s.Koerperliste[0].Position[0] = 10;
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the c of "ck" would become part of the character code.
    SetzeFeld(s.Koerperliste[1].Name,
              "Werkst\xfc"
              "ck");  // Windows-1252 in the record
    SetzeFeld(s.Komponentenliste[1].Texte[2], "Band");
    // The lookup is static and captures the fixture, so TearDown must clear it before the fixture
    // goes away.
    CProtokollDlg::ErmittleSimulationView = [this](int station) -> Protokollbesitzer* {
      return station == 0 ? &ansicht : nullptr;
    };
  }
  void TearDown() override {
    CProtokollDlg::ErmittleSimulationView = nullptr;
    ProtokollOffen = 0;
    BreakpointMerker = 0;
    ResetGlobals();
  }
  Ansicht ansicht;
};

// Rows count from the top. An index past the end gives a null item, so the row count is asserted
// before cells are read.
std::string Zelle(QTreeWidget* l, int zeile, int spalte) { return l->topLevelItem(zeile)->text(spalte).toStdString(); }

TEST_F(Protokolldialog, OpensWithItsColumnsAndListsRowsNewestFirst) {
  CProtokollDlg dlg;
  ansicht.dlg = &dlg;
  OeffneProtokoll(dlg, 0);
  EXPECT_EQ(ProtokollOffen, 1);
  EXPECT_EQ(BreakpointMerker, 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Protokollierung");
  EXPECT_EQ(dlg.Besitzer, &ansicht);
  QTreeWidget* l = dlg.liste;
  ASSERT_EQ(l->columnCount(), 11);
  EXPECT_EQ(l->headerItem()->text(0).toStdString(), "Ereignis");
  EXPECT_EQ(l->headerItem()->text(10).toStdString(), "Main (Abst.)");
  EXPECT_EQ(l->columnWidth(3), 120);
  EXPECT_EQ(l->columnWidth(10), 75);
  EXPECT_EQ(l->topLevelItemCount(), 0);

  const float x[3] = {1, 0, 0}, null[3] = {0, 0, 0};
  dlg.FuegeEintragHinzu(ProtokollLinearkollision, 0, 1, 12.5f, x);
  // A reference to a component is told apart from a body index by its value: component 1 appears
  // as 0x10000001 and takes its name "Band" from the component list.
  dlg.FuegeEintragHinzu(ProtokollLinearkollision, 0, KomponentenVerweis(1), 3.0f, x);
  // A release: new base -1.
  dlg.FuegeEintragHinzu(ProtokollTransformation, 1, KeinVerweis, Unendlich, null);
  ASSERT_EQ(l->topLevelItemCount(), 3);
  EXPECT_EQ(Zelle(l, 0, 0), "Transformation");
  EXPECT_EQ(Zelle(l, 0, 1), "0x00000001");
  EXPECT_EQ(Zelle(l, 0, 2), "Werkstück");
  EXPECT_EQ(Zelle(l, 0, 5), "0xffffffff");
  EXPECT_EQ(Zelle(l, 0, 6), "");
  EXPECT_EQ(Zelle(l, 0, 7), "(0.00;0.00;0.00)");
  EXPECT_EQ(Zelle(l, 0, 8), "(1.00;0.00;0.00)");
  EXPECT_EQ(Zelle(l, 0, 9), "keine");
  EXPECT_EQ(Zelle(l, 0, 10), "+ oo");
  EXPECT_EQ(Zelle(l, 1, 6), "Band");
  EXPECT_EQ(Zelle(l, 1, 5), "0x10000001");
  // The first entry has moved to the bottom, since each new row goes in at the top.
  EXPECT_EQ(Zelle(l, 2, 0), "Linearkollision");
  EXPECT_EQ(Zelle(l, 2, 3), "(10.00;0.00;0.00)");
  EXPECT_EQ(Zelle(l, 2, 9), "(1.00;0.00;0.00)");
  EXPECT_EQ(Zelle(l, 2, 10), "12.50");

  // Rows the motion operations write into the model show up as well.
  dlg.Modell().FuegeEintragHinzu(ProtokollLinearkollision, 2, 3, 1.0f, x);
  dlg.Aktualisiere();
  ASSERT_EQ(l->topLevelItemCount(), 4);
  EXPECT_EQ(Zelle(l, 0, 1), "0x00000002");
  l->setCurrentItem(l->topLevelItem(1));
  SpeichereBild(&dlg, "protokoll.png");

  // Enter and "Sichern" leave the open log open.
  QTest::keyClick(l, Qt::Key_Return);
  QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(ansicht.geschlossen, 0);

  // Three clicks switch the flag on, off and on again. It is therefore 1 when the log closes, and
  // the final check for 0 shows that closing cleared it.
  QTest::mouseClick(dlg.breakpoint, Qt::LeftButton);
  EXPECT_EQ(BreakpointMerker, 1);
  QTest::mouseClick(dlg.breakpoint, Qt::LeftButton);
  EXPECT_EQ(BreakpointMerker, 0);
  QTest::mouseClick(dlg.breakpoint, Qt::LeftButton);

  // "Beenden" asks the view to close it.
  QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
  EXPECT_EQ(ansicht.geschlossen, 1);
  EXPECT_EQ(ProtokollOffen, 0);
  EXPECT_EQ(BreakpointMerker, 0);
}

// Opening again must leave a running log alone: the row stays, and the flag keeps its 1 although a
// first opening sets it to 0.
TEST_F(Protokolldialog, AnOpenLogIsNotOpenedTwice) {
  CProtokollDlg dlg;
  ansicht.dlg = &dlg;
  OeffneProtokoll(dlg, 0);
  const float x[3] = {1, 0, 0};
  dlg.FuegeEintragHinzu(ProtokollLinearkollision, 0, 1, 1.0f, x);
  BreakpointMerker = 1;
  OeffneProtokoll(dlg, 0);
  EXPECT_EQ(dlg.liste->topLevelItemCount(), 1);
  EXPECT_EQ(BreakpointMerker, 1);
  dlg.close();
}

TEST_F(Protokolldialog, WithoutAViewItEndsAsAPlainDialog) {
  CProtokollDlg dlg;
  // The lookup returns null for station 3, so the log opens without an owner and rows can still be
  // added.
  OeffneProtokoll(dlg, 3);  // station 3 has no open scene window
  EXPECT_EQ(dlg.Besitzer, nullptr);
  const float x[3] = {0, 0, 1};
  dlg.FuegeEintragHinzu(ProtokollLinearkollision, 0, 1, 2.0f, x);
  EXPECT_EQ(dlg.liste->topLevelItem(0)->text(3).toStdString(), "");  // no view: no positions
  // No owner can clear the flags here, so the dialog must do so itself when Escape ends it.
  QTest::keyClick(dlg.liste, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(ProtokollOffen, 0);
  EXPECT_EQ(BreakpointMerker, 0);
}

}  // namespace
