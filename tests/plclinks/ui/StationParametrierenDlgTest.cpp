/*
 * Drives the dialog that sets up a station: its name, interface type, simulation link, mode, AS-i
 * data, and the address and preset of each I/O byte or channel. Create loads the station given by
 * m_station, the fields are checked as they are left, and OK writes the selected type's values
 * into Stationstabelle, while cancelling leaves the station as it was. The fixture swaps in its
 * own link environment and a recorder for message boxes, so questions are answered without a user
 * and their texts can be compared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>

#include "model/Globals.h"
#include "model/WireMaintenance.h"
#include "platform/services/TestServices.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/ui/StationParametrierenDlg.h"

namespace {

// The events are processed with or without a directory, so the dialog's pending painting is done
// in both cases.
void Bild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  QApplication::processEvents();
  if (ordner != nullptr) w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

std::vector<std::string> Eintraege(QComboBox* c) {
  std::vector<std::string> r;
  for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i).toStdString());
  return r;
}

using V = std::vector<std::string>;

// A main tool bar whose link combo box lists these kinds.
class Kombi : public Linkumgebung {
 public:
  // With a combo box present, its three entries appear in the dialog's simulation list after the
  // dialog's own "Default", which makes four.
  bool KombiVorhanden() override { return true; }
  std::vector<std::string> Kombieintraege() override { return {"SoftSPS", "PLCSim ©", "Ethernet"}; }
};

// The index is set as the program would set it, which emits the change signal if the entry differs
// from the current one. A missing text ends this helper alone, not the calling test.
void Waehle(QComboBox* c, const char* text) {
  const int i = c->findText(QString::fromUtf8(text), Qt::MatchExactly);
  ASSERT_GE(i, 0) << text;
  c->setCurrentIndex(i);
}

// setText does not emit editingFinished, yet checking and reformatting happen when a field is
// left, so the signal is emitted by hand.
void Tippe(QLineEdit* e, const char* text) {
  e->setText(QString::fromUtf8(text));
  emit e->editingFinished();
}

class Stationsparametrierung : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    // The previous environment is kept for TearDown to put back: kombi belongs to the fixture, and
    // a pointer to it must not stay registered after the test.
    alteUmgebung = linkdienste::SetzeUmgebung(&kombi);
    Anwendungsdaten.Stationsanzahl = 2;
    BereiteNeueStationVor(0);
    BereiteNeueStationVor(1);
    Stationstabelle[0].Stationname = "S1: Presse";
    Stationstabelle[1].Stationname = "S2: Band";
    // Station 1 on "EZUSB V1.0" (row 2) with its own address and preset.
    Stationstabelle[1].Interfacetext = "I 2: EZUSB V1.0";
    // The type is taken over before the individual values are written, so that address 7, preset
    // 0x21 and mode 2 replace whatever the type brings along.
    UebernehmeInterfacetypInStation(1, 2);
    Stationstabelle[1].AdrDigiIn[0] = 7;
    Stationstabelle[1].InitDigiIn[0] = 0x21;
    Stationstabelle[1].Stationsmodus = 2;
  }
  void TearDown() override {
    linkdienste::SetzeUmgebung(alteUmgebung);
    ResetGlobals();
  }

  Kombi kombi;
  Linkumgebung* alteUmgebung = nullptr;
  // Declared before mitBoxen, which receives its address: members are destroyed in reverse order,
  // so the recorder outlives the service that refers to it.
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> mitBoxen{&boxen};
};

}  // namespace

TEST_F(Stationsparametrierung, OpensWithTheStationsValues) {
  CStationParametrierenDlg dlg;
  // The station has to be chosen before Create, which fills the fields from it.
  dlg.m_station = 1;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Station S2: Band parametrieren ...");
  // The stored name is "S2: Band"; the field shows it without the station prefix, which OK puts
  // back.
  EXPECT_EQ(dlg.Name()->text().toStdString(), "Band");
  EXPECT_EQ(dlg.Interfacetyp()->currentText().toStdString(), "EZUSB V1.0");
  EXPECT_EQ(dlg.Interfacetyp()->count(), 13);
  EXPECT_EQ(dlg.Beschreibung()->text().toStdString(), "8DI / 8DO");
  EXPECT_EQ(Eintraege(dlg.Simulation()), (V{"Default", "SoftSPS", "PLCSim ©", "Ethernet"}));
  EXPECT_EQ(dlg.Simulation()->currentText().toStdString(), "Default");
  EXPECT_FALSE(dlg.Einstellungen()->isEnabled());
  EXPECT_EQ(Eintraege(dlg.Reihe(Ioart::DE).Liste), V{"1. DE"});
  EXPECT_EQ(dlg.Reihe(Ioart::DE).Adresse->text().toStdString(), "7");
  EXPECT_EQ(dlg.Reihe(Ioart::DE).Vorbelegung->text().toStdString(), "0x21");
  // This type has 8 DI and 8 DO but no analog channels, so the analog row shows placeholders and
  // cannot be edited.
  EXPECT_EQ(Eintraege(dlg.Reihe(Ioart::AE).Liste), V{"keine"});
  EXPECT_EQ(dlg.Reihe(Ioart::AE).Adresse->text().toStdString(), "-");
  EXPECT_FALSE(dlg.Reihe(Ioart::AE).Adresse->isEnabled());
  // Mode 2: the input presets are disabled.
  EXPECT_FALSE(dlg.Reihe(Ioart::DE).Vorbelegung->isEnabled());
  EXPECT_TRUE(dlg.Reihe(Ioart::DA).Vorbelegung->isEnabled());
  EXPECT_TRUE(dlg.Modus(2)->isChecked());
  // EZUSB allows mode 2 only (mask 4).
  for (int m = 0; m < 4; ++m) EXPECT_EQ(dlg.Modus(m)->isEnabled(), m == 2) << m;
  // The flag is expected to be set although nothing has been edited. The cancel test expects the
  // same, so it does not tell how the dialog was closed.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  Bild(&dlg, "stationparametrieren.png");
}

TEST_F(Stationsparametrierung, TheModesFollowTheTypesMask) {
  CStationParametrierenDlg dlg;
  dlg.m_station = 1;
  ASSERT_TRUE(dlg.Create());
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  // The dialog opens on "EZUSB V1.0", so that name comes last; put first, it would select the
  // current entry and change nothing.
  for (const char* name : {"Tirrabel V2.0", "CompuLAB V1.0", "Fennowar V1.0", "kein Interface", "EZUSB V1.0"}) {
    SCOPED_TRACE(name);
    Waehle(dlg.Interfacetyp(), name);
    const int t = dlg.GewaehltesInterface();
    ASSERT_GE(t, 0);
    // Bit m of the mask permits mode m. With mask 4, (4 >> 2) & 1 is 1 and the shifts by 0, 1 and
    // 3 give 0, which leaves mode 2 alone enabled.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(dlg.Modus(m)->isEnabled(), ((tab.ErlaubteModi[t] >> m) & 1) != 0) << m;
    const int modus = tab.Standardmodus[t];
    // The default mode is expected to be checked just when the mask permits it; otherwise no
    // button is checked.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(dlg.Modus(m)->isChecked(), m == modus && ((tab.ErlaubteModi[t] >> m) & 1));
  }
}

TEST_F(Stationsparametrierung, SwitchingTypesKeepsWhatWasTypedAndOkWritesTheSelectedOne) {
  CStationParametrierenDlg dlg;
  dlg.m_station = 1;
  ASSERT_TRUE(dlg.Create());
  // The dialog keeps a set of values for each type. 0x1F is typed for EZUSB, so Tirrabel V2.0
  // still shows 0x00, and switching back brings 0x1F and address 7 again.
  Tippe(dlg.Reihe(Ioart::DA).Vorbelegung, "0x1F");
  Waehle(dlg.Interfacetyp(), "Tirrabel V2.0");
  EXPECT_EQ(Eintraege(dlg.Reihe(Ioart::AE).Liste), (V{"1. AE", "2. AE", "3. AE", "4. AE"}));
  EXPECT_EQ(dlg.Reihe(Ioart::AE).Adresse->text().toStdString(), "128");
  EXPECT_EQ(dlg.Reihe(Ioart::DA).Vorbelegung->text().toStdString(), "0x00");
  Waehle(dlg.Interfacetyp(), "EZUSB V1.0");
  EXPECT_EQ(dlg.Reihe(Ioart::DA).Vorbelegung->text().toStdString(), "0x1F");
  EXPECT_EQ(dlg.Reihe(Ioart::DE).Adresse->text().toStdString(), "7");

  Waehle(dlg.Interfacetyp(), "Tirrabel V1.0");
  // The mode is set before the input presets are typed, because those fields are disabled in mode
  // 2.
  dlg.Modus(1)->click();
  Tippe(dlg.Reihe(Ioart::AE).Vorbelegung, "12.5");  // outside 0 .. 10 V
  EXPECT_EQ(dlg.Reihe(Ioart::AE).Vorbelegung->text().toStdString(), "0.00");
  Tippe(dlg.Reihe(Ioart::AE).Vorbelegung, "2.5");
  // 300 does not fit into a byte, whose largest value is 255, so the text is refused and OK stores
  // the earlier preset 0.
  Tippe(dlg.Reihe(Ioart::DE).Vorbelegung, "300");
  // No editingFinished follows here, so OK itself meets the empty name and stores the default
  // "Neue Station" behind the prefix "S2: ".
  dlg.Name()->setText("");
  // The answer must be in place before the click, because the wiring question is asked while OK is
  // being handled.
  boxen.AnswerAlways(ID::No);
  dlg.OK()->click();
  EXPECT_FALSE(dlg.IsOpen());
  const Stationsdaten& s = Stationstabelle[1];
  EXPECT_EQ(s.Stationname, "S2: Neue Station");
  EXPECT_EQ(s.Interfacetext, "I 2: Tirrabel V1.0");
  EXPECT_EQ(s.Interfacetyp, 9);
  EXPECT_EQ(s.AnzahlDE, 2);
  EXPECT_EQ(s.AnzahlAE, 4);
  EXPECT_EQ(s.Stationsmodus, 1);
  EXPECT_EQ(s.InitDigiIn[0], 0);
  EXPECT_EQ(s.AdrDigiIn[1], 1);
  EXPECT_DOUBLE_EQ(s.InitAnaIn[0], 2.5);
  // OK also puts the preset into the current input value, not just into the stored preset.
  EXPECT_DOUBLE_EQ(s.WertAE[0], 2.5);
  EXPECT_EQ(s.AdrAnaIn[3], 134);
  // The wiring question comes for a station that had an interface.
  ASSERT_GE(boxen.Count(), 1u);
  EXPECT_NE(boxen.Calls().front().text.find("Sie haben das Interface gewechselt!"), std::string::npos);
}

TEST_F(Stationsparametrierung, CancelLeavesTheStation) {
  // A copy, not a reference, so the comparison below is with the state before the dialog opened.
  const Stationsdaten vorher = Stationstabelle[1];
  CStationParametrierenDlg dlg;
  dlg.m_station = 1;
  ASSERT_TRUE(dlg.Create());
  dlg.Name()->setText("Anders");
  Waehle(dlg.Interfacetyp(), "Fennowar V4.0");
  Waehle(dlg.Simulation(), "SoftSPS");
  dlg.Abbrechen()->click();
  const Stationsdaten& s = Stationstabelle[1];
  EXPECT_EQ(s.Stationname, vorher.Stationname);
  EXPECT_EQ(s.Interfacetext, vorher.Interfacetext);
  EXPECT_EQ(s.SimulationName, vorher.SimulationName);
  EXPECT_EQ(s.Interfacetyp, vorher.Interfacetyp);
  EXPECT_EQ(s.AnzahlDE, vorher.AnzahlDE);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
}

TEST_F(Stationsparametrierung, DuplicatesAndLimitsAreRefused) {
  // Station 0 holds this link, so the same choice for station 1 is undone with a message, and the
  // box returns to "Default". The message counts stations from 1: index 0 is S1.
  Stationstabelle[0].SimulationName = "Ethernet";
  CStationParametrierenDlg dlg;
  dlg.m_station = 1;
  ASSERT_TRUE(dlg.Create());
  Waehle(dlg.Simulation(), "Ethernet");
  EXPECT_EQ(dlg.Simulation()->currentText().toStdString(), "Default");
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Simulationsschnittstelle 'Ethernet'\nbereits vergeben an Station S1!");
  Waehle(dlg.Simulation(), "SoftSPS");
  EXPECT_EQ(dlg.Simulation()->currentText().toStdString(), "SoftSPS");
  Tippe(dlg.Name(), "Presse");
  EXPECT_EQ(dlg.Name()->text().toStdString(), "Band");
  EXPECT_EQ(boxen.Last().text, "Stationsname 'Presse'\nbereits vergeben in Station S1!");
  dlg.ASi()->click();
  EXPECT_TRUE(dlg.ASiKnoten()->isEnabled());
  // Numbers that are too large are lowered to the limit, 20 to 16 and 1000 to 768, unlike presets
  // out of range, which fall back to the previous value.
  Tippe(dlg.ASiKnoten(), "20");
  Tippe(dlg.ASiAdresse(), "1000");
  EXPECT_EQ(dlg.ASiKnoten()->text().toStdString(), "16");
  EXPECT_EQ(dlg.ASiAdresse()->text().toStdString(), "768");
  dlg.OK()->click();
  EXPECT_EQ(Stationstabelle[1].SimulationName, "SoftSPS");
  EXPECT_EQ(Stationstabelle[1].ASI_Enabled, 1);
  EXPECT_EQ(Stationstabelle[1].ASI_Knoten, 16);
  EXPECT_EQ(Stationstabelle[1].ASI_Adresse, 768);
}

TEST_F(Stationsparametrierung, FennowarListsTwelveBytesInOrderAndEntryTenEditsTheTenth) {
  Stationstabelle[1].Interfacetext = "I 2: Fennowar V4.0";
  UebernehmeInterfacetypInStation(1, 11);
  // Each byte gets its own index as address, so the address shown reveals which byte an entry
  // edits: "10. DE" is index 9 and must show 9. Sorted as text, "10. DE" would come before "2.
  // DE".
  for (int i = 0; i < 12; ++i) Stationstabelle[1].AdrDigiIn[i] = i;
  CStationParametrierenDlg dlg;
  dlg.m_station = 1;
  ASSERT_TRUE(dlg.Create());
  QComboBox* l = dlg.Reihe(Ioart::DE).Liste;
  ASSERT_EQ(l->count(), 12);
  EXPECT_EQ(l->itemText(9).toStdString(), "10. DE");
  EXPECT_EQ(l->itemText(1).toStdString(), "2. DE");
  l->setCurrentIndex(9);
  // Qt emits activated for a user's choice, not for setCurrentIndex, so the test emits it to make
  // the row show the new entry.
  emit l->activated(9);
  EXPECT_EQ(dlg.Reihe(Ioart::DE).Adresse->text().toStdString(), "9");
  Tippe(dlg.Reihe(Ioart::DE).Adresse, "3");  // entry 4 has it
  EXPECT_EQ(boxen.Last().text, "Adresse bereits vergeben !");
  EXPECT_EQ(dlg.Reihe(Ioart::DE).Adresse->text().toStdString(), "9");
  Tippe(dlg.Reihe(Ioart::DE).Adresse, "40");
  // Presets can be typed in decimal as well as in hex: 31 is the same value as 0x1F.
  Tippe(dlg.Reihe(Ioart::DE).Vorbelegung, "31");
  dlg.OK()->click();
  EXPECT_EQ(Stationstabelle[1].AdrDigiIn[9], 40);
  EXPECT_EQ(Stationstabelle[1].InitDigiIn[9], 31);
  // As with the analog preset above, OK places the digital preset in the current input image, here
  // in byte 9.
  EXPECT_EQ(Stationstabelle[1].BildDE[9], 31);
}
