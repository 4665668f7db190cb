/*
 * Drives the Ethernet, special-block and station-choice dialogs from code: a test seeds the global
 * tables or a parameter record, calls Create, sets widgets and clicks buttons. It then compares
 * what the widgets show with what reached the globals or the record. The fixture refills three
 * stations before each dialog test and records message boxes, so a warning can be counted and
 * read. Flags that mark editors or scenes as open decide which stations a dialog offers, so they
 * are set before Create. Further tests cover number parsing and the main frame's combo box as the
 * source of the default link.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdlib>

#include "app/ui/Linkanbindung.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "plclinks/Interfacetypen.h"
#include "plclinks/LinkService.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/Stationsdialoge.h"
#include "plclinks/ui/EthernetDlg.h"
#include "plclinks/ui/SonderbausteinDlg.h"
#include "plclinks/ui/StationWaehlenDlg.h"

namespace {

// Screenshots only when a folder is named in KORVANTA_SHOT_DIR.
void Bild(QWidget* w, const char* name) {
  // Pending events are processed even when no folder is named, so the widgets go through the same
  // event handling with and without pictures.
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  QApplication::processEvents();
  // The result of save is dropped: a folder that cannot be written costs the picture, not the
  // test.
  if (ordner != nullptr) w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

std::vector<std::string> Eintraege(QComboBox* c) {
  std::vector<std::string> r;
  for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i).toStdString());
  return r;
}
std::vector<std::string> Eintraege(QListWidget* l) {
  std::vector<std::string> r;
  for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
  return r;
}

using V = std::vector<std::string>;

class Dialoge : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleSonderbausteintabelle();
    Anwendungsdaten.Stationsanzahl = 3;
    const char* namen[] = {"S1: Presse", "S2: Band", "S3: Lager"};
    for (int i = 0; i < 3; ++i) Stationstabelle[i].Stationname = namen[i];
  }
  void TearDown() override { ResetGlobals(); }

  RecordingMessageBoxes boxen;
  // Declared after the recorder it points to, so it is destroyed first and the pointer does not
  // outlive its target.
  ScopedService<IMessageBoxService> mitBoxen{&boxen};
};

}  // namespace

TEST_F(Dialoge, EthernetShowsAndStoresTheSettings) {
  projekt::Ethernetparameter p;
  p.PLCType = 2;
  p.IP = "10.1.2.3";
  p.Rack = 0;
  p.Slot = 2;
  p.DB = 100;
  p.Virtuell = 0;
  // OK writes into p itself, so p has to outlive the dialog.
  CEthernetDlg dlg(p);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Ethernet ...");
  EXPECT_EQ(Eintraege(dlg.Typ()), (V{"S7-300/400", "S7-1200/1500", "S7-200", "LOGO"}));
  // PLCType is the row in the type list: 2 shows "S7-200", the third entry.
  EXPECT_EQ(dlg.Typ()->currentIndex(), 2);
  EXPECT_EQ(dlg.IP()->text().toStdString(), "10.1.2.3");
  EXPECT_EQ(dlg.Slot()->text().toStdString(), "2");
  EXPECT_EQ(dlg.DB()->text().toStdString(), "100");
  EXPECT_FALSE(dlg.Virtuell()->isChecked());
  EXPECT_EQ(dlg.Virtuell()->text().toStdString(), "Use virtual inputs");
  Bild(&dlg, "ethernet.png");

  dlg.Typ()->setCurrentIndex(3);
  // The leading zero in "010" is accepted and the text is stored as typed, not rewritten as 10.
  dlg.IP()->setText("192.168.010.7");
  // Number fields skip leading blanks, stop at the first foreign character and lose their sign: "
  // -3x" gives -3, then 3.
  dlg.Rack()->setText(" -3x");
  dlg.Slot()->setText("12abc");
  dlg.DB()->setText("-250");
  dlg.Virtuell()->setChecked(true);
  dlg.OK()->click();
  EXPECT_EQ(p.PLCType, 3);
  EXPECT_EQ(p.IP, "192.168.010.7");
  EXPECT_EQ(p.Rack, 3);
  EXPECT_EQ(p.Slot, 12);
  EXPECT_EQ(p.DB, 250);
  EXPECT_EQ(p.Virtuell, 1);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Dialoge, EthernetWrongIpKeepsTheOldOneAndStoresTheRest) {
  projekt::Ethernetparameter p;
  CEthernetDlg dlg(p);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.IP()->text().toStdString(), "192.168.0.1");
  // 256 is one above the largest value an IPv4 part can hold.
  dlg.IP()->setText("10.0.0.256");
  dlg.DB()->setText("7");
  dlg.OK()->click();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Wrong IP-Format");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(p.IP, "192.168.0.1");
  // OK is not all or nothing: the refused address keeps its old value while DB becomes 7, and the
  // dialog closes despite the warning.
  EXPECT_EQ(p.DB, 7);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Dialoge, EthernetCancelChangesNothing) {
  projekt::Ethernetparameter p;
  CEthernetDlg dlg(p);
  ASSERT_TRUE(dlg.Create());
  dlg.IP()->setText("1.1.1.1");
  // A fresh record has Virtuell at 1, so a cancel that stored the box would show up as 0.
  dlg.Virtuell()->setChecked(false);
  dlg.Abbrechen()->click();
  EXPECT_EQ(p.IP, "192.168.0.1");
  EXPECT_EQ(p.Virtuell, 1);
}

TEST_F(Dialoge, SpecialBlocksGoInOnceAndOutAgain) {
  // The flags lie one per station from EditorOffen on. With stations 0 and 2 open, combo row 1
  // means station 2, so rows must not be used as station indices.
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 2] = 1;
  CSonderbausteinDlg dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Sonderbausteine in Station einfügen ...");
  EXPECT_EQ(Eintraege(dlg.Station()), (V{"S1: Presse", "S3: Lager"}));
  EXPECT_EQ(dlg.Station()->currentIndex(), 0);
  EXPECT_EQ(Eintraege(dlg.Verfuegbar()), (V{"FC105 (Scalling Values)", "SFC14 (ReadDP)"}));
  EXPECT_EQ(dlg.Verfuegbar()->currentRow(), 0);
  EXPECT_TRUE(Eintraege(dlg.Eingefuegt()).empty());
  EXPECT_FALSE(dlg.Entfernen()->isEnabled());
  EXPECT_EQ(dlg.Beenden()->text().toStdString(), "Beenden");

  dlg.Verfuegbar()->setCurrentRow(1);
  dlg.Kopieren()->click();
  EXPECT_EQ(Eintraege(dlg.Eingefuegt()), (V{"SFC14 (ReadDP)"}));
  EXPECT_TRUE(dlg.Entfernen()->isEnabled());
  EXPECT_EQ(Stationstabelle[0].Sonderbausteine, 1);
  // A block is stored as a kind and a number, here 3 and 14, and its list text is looked up from
  // that pair.
  EXPECT_EQ(Stationstabelle[0].SonderbausteinArt[0], 3);
  EXPECT_EQ(Stationstabelle[0].SonderbausteinNr[0], 14);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  dlg.Verfuegbar()->setCurrentRow(0);
  dlg.Kopieren()->click();
  Bild(&dlg, "sonderbausteine.png");

  // The second SFC14 is refused.
  dlg.Verfuegbar()->setCurrentRow(1);
  dlg.Kopieren()->click();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Baustein schon vorhanden !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(Stationstabelle[0].Sonderbausteine, 2);

  // Removing the first moves the second up; removing the last disables the button.
  dlg.Eingefuegt()->setCurrentRow(0);
  dlg.Entfernen()->click();
  EXPECT_EQ(Eintraege(dlg.Eingefuegt()), (V{"FC105 (Scalling Values)"}));
  EXPECT_EQ(Stationstabelle[0].SonderbausteinNr[0], 105);
  // No row is chosen again here, so the first removal has to leave the dialog ready to remove the
  // entry that is left.
  dlg.Entfernen()->click();
  EXPECT_TRUE(Eintraege(dlg.Eingefuegt()).empty());
  EXPECT_FALSE(dlg.Entfernen()->isEnabled());
  EXPECT_EQ(Stationstabelle[0].Sonderbausteine, 0);

  // Another station shows its own list.
  Stationstabelle[2].Sonderbausteine = 1;
  // The pair 1 and 99 is not in the block table. It is shown with the fallback text but still
  // counts as an entry and can be removed.
  Stationstabelle[2].SonderbausteinArt[0] = 1;
  Stationstabelle[2].SonderbausteinNr[0] = 99;
  dlg.Station()->setCurrentIndex(1);
  EXPECT_EQ(Eintraege(dlg.Eingefuegt()), (V{"Interner Fehler"}));
  EXPECT_TRUE(dlg.Entfernen()->isEnabled());
}

TEST_F(Dialoge, SpecialBlocksWithTheFirstEditorClosedSelectNothing) {
  // With station 0 closed nothing is preselected, yet the inserted list shows station 0's block.
  // Copy and remove then do nothing until a station is picked, which keeps both station 0 and
  // station 1 unchanged.
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1] = 1;
  Stationstabelle[0].Sonderbausteine = 1;
  Stationstabelle[0].SonderbausteinArt[0] = 1;
  Stationstabelle[0].SonderbausteinNr[0] = 105;
  CSonderbausteinDlg dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(Eintraege(dlg.Station()), (V{"S2: Band"}));
  EXPECT_EQ(dlg.Station()->currentIndex(), -1);
  EXPECT_EQ(dlg.ErmittleStation(), -1);
  EXPECT_EQ(Eintraege(dlg.Eingefuegt()), (V{"FC105 (Scalling Values)"}));
  dlg.Kopieren()->click();
  dlg.Entfernen()->click();
  EXPECT_EQ(Stationstabelle[0].Sonderbausteine, 1);
  EXPECT_EQ(Stationstabelle[1].Sonderbausteine, 0);
  EXPECT_EQ(boxen.Count(), 0u);
  dlg.Station()->setCurrentIndex(0);
  EXPECT_TRUE(Eintraege(dlg.Eingefuegt()).empty());
  dlg.Kopieren()->click();
  EXPECT_EQ(Stationstabelle[1].Sonderbausteine, 1);
}

TEST_F(Dialoge, SpecialBlockListIsFullAtThirtyTwo) {
  Anwendungsdaten.Sonderbausteintabelle.Anzahl = MaxSonderbausteintypen;
  for (int i = 2; i < MaxSonderbausteintypen; ++i) {
    Anwendungsdaten.Sonderbausteintabelle.Typ[i] = 1;
    // Each row needs its own number, since a block already in the station is refused as a
    // duplicate.
    Anwendungsdaten.Sonderbausteintabelle.Nummer[i] = 200 + i;
  }
  for (int i = 0; i < MaxSonderbausteine; ++i) EXPECT_EQ(FuegeSonderbausteinEin(1, i), Einfuegeergebnis::Eingefuegt);
  // Row 5 went in as 205. As 999 it is no duplicate any more, so a full list is the one reason
  // left to refuse it.
  Anwendungsdaten.Sonderbausteintabelle.Nummer[5] = 999;
  EXPECT_EQ(FuegeSonderbausteinEin(1, 5), Einfuegeergebnis::Voll);
  // The list is still full here, but the answer is Ungueltig: the row is checked before the space.
  EXPECT_EQ(FuegeSonderbausteinEin(1, 40), Einfuegeergebnis::Ungueltig);
  EXPECT_FALSE(EntferneSonderbaustein(1, 32));
  EXPECT_TRUE(EntferneSonderbaustein(1, 31));
  EXPECT_EQ(ErmittleBausteintext(3, 14), "SFC14 (ReadDP)");
  // The old rows stay in the array; a count of 0 alone ends the lookup before it reaches them.
  Anwendungsdaten.Sonderbausteintabelle.Anzahl = 0;
  EXPECT_EQ(ErmittleBausteintext(3, 14), "Interner Fehler");
}

TEST_F(Dialoge, ChooseStationOffersOpenScenesAndKeepsThePumpRunning) {
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 2] = 1;
  int pumpen = 0;
  CDialog::SetzePumpe([&] { ++pumpen; });
  CStationWaehlenDlg dlg;
  // Set before Create, because the list is filled there. Leaving out station 1 puts station 2 in
  // row 1, which is why choosing row 1 yields 2.
  dlg.m_auszulassendeStation = 1;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Station wählen ...");
  EXPECT_EQ(Eintraege(dlg.Auswahl()), (V{"S1: Presse", "S3: Lager"}));
  EXPECT_EQ(dlg.TimerPeriod(PumpTimer), 50);
  // Runs the timer's work at once instead of waiting out the period, so the count is exactly one.
  EXPECT_TRUE(dlg.FireTimer(PumpTimer));
  EXPECT_EQ(pumpen, 1);
  Bild(&dlg, "station_waehlen.png");
  dlg.Auswahl()->setCurrentIndex(1);
  dlg.OK()->click();
  EXPECT_EQ(dlg.m_gewaehlteStation, 2);
  EXPECT_FALSE(dlg.HasTimer(PumpTimer));
  // The pump is set on the class, not on one dialog, and refers to the local counter, so it is
  // taken out before the counter goes out of scope.
  CDialog::SetzePumpe({});
}

TEST_F(Dialoge, ChooseStationGivesMinusOneOnCancelAndOnAnEmptyList) {
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
  {
    CStationWaehlenDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(Eintraege(dlg.Auswahl()), (V{"S1: Presse"}));
    dlg.Abbrechen()->click();
    EXPECT_EQ(dlg.m_gewaehlteStation, -1);
    EXPECT_FALSE(dlg.HasTimer(PumpTimer));
  }
  {
    CStationWaehlenDlg dlg;
    // The one open scene is the one left out. OK on the empty list then gives the same -1 as a
    // cancel, so a caller has one value to test for.
    dlg.m_auszulassendeStation = 0;
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(Eintraege(dlg.Auswahl()).empty());
    EXPECT_EQ(dlg.Auswahl()->currentIndex(), -1);
    Bild(&dlg, "station_waehlen_leer.png");
    dlg.OK()->click();
    EXPECT_EQ(dlg.m_gewaehlteStation, -1);
  }
  {
    // Called with -1 it offers the calling station too.
    CStationWaehlenDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // Nothing is selected by hand: the first entry is preselected, so OK alone yields station 0.
    dlg.OK()->click();
    EXPECT_EQ(dlg.m_gewaehlteStation, 0);
  }
}

TEST(BetragAusText, ReadsLikeAtoiAndTakesTheAbsoluteValue) {
  // A blank after the sign ends the number, so "- 4" is 0. Values beyond int are held at its
  // maximum, and so is -2147483648, whose absolute value is one too large for an int.
  const std::pair<const char*, int> faelle[] = {{"0", 0},
                                                {"12", 12},
                                                {"-7", 7},
                                                {"  +5", 5},
                                                {"3x4", 3},
                                                {"x3", 0},
                                                {"", 0},
                                                {"- 4", 0},
                                                {"99999999999", 2147483647},
                                                {"-2147483648", 2147483647}};
  for (const auto& [text, wert] : faelle) EXPECT_EQ(BetragAusText(text), wert) << text;
}

TEST_F(Dialoge, MainFrameComboBoxReachesTheLinks) {
  QComboBox kombi;
  for (const char* t : {"SoftSPS", "PLCSim ©", "Ethernet", "Mein.OPC.1"}) kombi.addItem(QString::fromUtf8(t));
  InstalliereLinkanbindung(&kombi);
  Linkumgebung& u = linkdienste::Umgebung();
  EXPECT_TRUE(u.KombiVorhanden());
  EXPECT_EQ(u.Kombieintraege(), (V{"SoftSPS", "PLCSim ©", "Ethernet", "Mein.OPC.1"}));
  kombi.setCurrentIndex(2);
  EXPECT_EQ(LeseStandardSchnittstelle(), "Ethernet");
  // The combo row counts from 0 and the stored link from 1: row 2 is stored as 3, row 1 as 2.
  LinkService::SetzeStandardSchnittstelle(kombi.currentIndex());
  EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), 3);
  kombi.setCurrentIndex(1);
  LinkService::SetzeStandardSchnittstelle(kombi.currentIndex());
  EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), 2);
  // Start disables the box, Stop enables it again.
  for (int i = 0; i < 3; ++i) Stationstabelle[i].SimulationName = "SoftSPS";
  EXPECT_TRUE(LinkService::OnStarten());
  EXPECT_FALSE(kombi.isEnabled());
  LinkService::OnAnhalten();
  EXPECT_TRUE(kombi.isEnabled());
  // The link code reaches the box through what was installed above, so the connection is cut
  // before the local box is destroyed.
  EntferneLinkanbindung();
  EXPECT_FALSE(linkdienste::Umgebung().KombiVorhanden());
}
