// The collision dialog driven through its widgets.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <initializer_list>

#include "../../app/ui/UiTestSupport.h"
#include "model/Globals.h"
#include "model/Signals.h"
#include "platform/services/TestServices.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"
#include "simulation/ui/CollisionDlg.h"

namespace {

// Opens the modal collision dialog, operates its widgets by object name and checks what ends up in
// the global settings, in the callback and in the recorded message boxes. Because the modal call
// blocks, each dialog test queues its clicks with a zero-delay single-shot timer first, and they
// run inside the dialog's own event loop. The fixture gives each of these tests fresh globals, a
// counting pump and a recorder for message boxes. One test goes on to the running simulation, and
// the last checks the text conversion without a dialog.
template <class T>
T* Feld(QWidget& dlg, const char* id) {
  T* w = dlg.findChild<T*>(QString::fromLatin1(id));
  // EXPECT only records the failure and goes on, so a missing widget is reported with its id and
  // the null pointer is still returned.
  EXPECT_NE(w, nullptr) << id;
  return w;
}

struct Kollisionsdialog : testing::Test {
  void SetUp() override {
    ResetGlobals();
    // As a project without a [KOLLISION] section loads them.
    Anwendungsdaten.LinearAllgemeinEpsilon = 0.0001f;
    Anwendungsdaten.LinearBasicBary = 1e-7f;
    Anwendungsdaten.LinearErweitertEpsilon = 1e-5f;
    // The pump is set on the class, not on one dialog, and its lambda holds this fixture; TearDown
    // must clear it before the fixture is destroyed.
    CDialog::SetzePumpe([this] { ++pumpen; });
    // The call hands back the service that was active before, which TearDown puts in place again
    // so that later tests do not write into a destroyed recorder.
    vorher = services::SetMessageBoxes(&boxen);
  }
  void TearDown() override {
    CDialog::SetzePumpe(nullptr);
    services::SetMessageBoxes(vorher);
    ResetGlobals();
  }
  int pumpen = 0;
  int verteilt = 0;
  Kollisionseinstellungen zuletzt;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  // The callback counts its calls and keeps the last settings, so a test can tell "not called"
  // from "called with the same values". It captures the fixture and must not outlive it.
  std::function<void(const Kollisionseinstellungen&)> Verteile() {
    return [this](const Kollisionseinstellungen& k) {
      ++verteilt;
      zuletzt = k;
    };
  }
};

TEST_F(Kollisionsdialog, ShowsTheSettingsDefaultProposesAndOkStores) {
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CCollisionDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Kollision ...");
    EXPECT_EQ(Feld<QLineEdit>(*dlg, "1317")->text().toStdString(), "0.0001");
    EXPECT_EQ(Feld<QLineEdit>(*dlg, "1318")->text().toStdString(), "1e-07");
    EXPECT_EQ(Feld<QLineEdit>(*dlg, "1319")->text().toStdString(), "1e-05");
    EXPECT_EQ(Feld<QPushButton>(*dlg, "1326")->text().toStdString(), "Default");
    EXPECT_EQ(Feld<QPushButton>(*dlg, "2")->text().toStdString(), "Abbrechen");
    EXPECT_TRUE(dlg->HasTimer(PumpTimer));
    EXPECT_EQ(dlg->TimerPeriod(PumpTimer), 50);
    // Triggers the tick by hand instead of waiting out the 50 ms period; the test expects exactly
    // one pump call at the end.
    dlg->FireTimer(PumpTimer);
    SpeichereBild(dlg, "kollision.png");
    // Default changes the field from 0.0001 to 0.001, and the dialog stays open with its timer
    // running.
    QTest::mouseClick(Feld<QPushButton>(*dlg, "1326"), Qt::LeftButton);
    EXPECT_EQ(Feld<QLineEdit>(*dlg, "1317")->text().toStdString(), "0.001");
    EXPECT_TRUE(dlg->HasTimer(PumpTimer));
    QLineEdit* konvex = Feld<QLineEdit>(*dlg, "1319");
    // With the whole text selected, the typed characters replace the old value instead of being
    // added to it.
    konvex->selectAll();
    QTest::keyClicks(konvex, "2.5e-05");
    QTest::mouseClick(Feld<QPushButton>(*dlg, "1"), Qt::LeftButton);
  });
  FuehreKollisionAus(nullptr, Verteile());
  EXPECT_EQ(pumpen, 1);
  // The stored values arrive by different routes: 0.001 was proposed by Default, 2.5e-05 was typed
  // afterwards.
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearAllgemeinEpsilon, 0.001f);
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearBasicBary, 1e-7f);
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearErweitertEpsilon, 2.5e-5f);
  ASSERT_EQ(verteilt, 1);
  EXPECT_FLOAT_EQ(zuletzt.AllgemeinEpsilon, 0.001f);
  EXPECT_FLOAT_EQ(zuletzt.KonvexEpsilon, 2.5e-5f);
  EXPECT_EQ(boxen.Count(), 0u);
}

// Default may only touch the fields: after Cancel the global value is still 0.0001, not the
// proposed 0.001, and the callback was not called.
TEST_F(Kollisionsdialog, CancelAfterDefaultKeepsTheOldSettings) {
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CCollisionDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(Feld<QPushButton>(*dlg, "1326"), Qt::LeftButton);
    QTest::mouseClick(Feld<QPushButton>(*dlg, "2"), Qt::LeftButton);
  });
  FuehreKollisionAus(nullptr, Verteile());
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearAllgemeinEpsilon, 0.0001f);
  EXPECT_EQ(verteilt, 0);
}

TEST_F(Kollisionsdialog, TextThatIsNoNumberKeepsTheDialogOpen) {
  // The dialog is built here rather than by FuehreKollisionAus, so its members can be read after
  // DoModal has returned.
  CCollisionDlg dlg;
  dlg.Allgemein = 0.5f;
  QTimer::singleShot(0, &dlg, [&] {
    QLineEdit* bary = Feld<QLineEdit>(dlg, "1318");
    // The number at the start is not enough: the trailing x makes the whole text invalid, OK is
    // refused and one message appears. Blanks around a number, as in the second attempt, are
    // accepted.
    bary->setText(QStringLiteral("1e-7x"));
    QTest::mouseClick(Feld<QPushButton>(dlg, "1"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.HasTimer(PumpTimer));
    ASSERT_EQ(boxen.Count(), 1u);
    EXPECT_EQ(boxen.Last().text, "Geben Sie eine Zahl ein.");
    bary->setText(QStringLiteral(" 3e-6 "));
    QTest::mouseClick(Feld<QPushButton>(dlg, "1"), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(dlg.HasTimer(PumpTimer));
  EXPECT_FLOAT_EQ(dlg.Bary, 3e-6f);
  EXPECT_FLOAT_EQ(dlg.Allgemein, 0.5f);
}

// The settings confirmed in the dialog reach the running step: a proximity
// sensor sees the cut face of a quarter cylinder only while the general
// epsilon is below the face normal's share of the ray.
TEST_F(Kollisionsdialog, DerLaufendeSchrittFolgtDenEinstellungen) {
  Anwendungsdaten.Stationsanzahl = 1;
  Stationsdaten& st = Stationstabelle[0];
  st.AnzahlDE = 1;
  ASSERT_TRUE(st.Koerperliste.Anlegen(4));
  Stationssimulation& sim = Simulation(0);
  // Appends a body and returns its index. The mesh is created only after form and parameters are
  // set, and the world transform follows once the mesh and the position exist.
  auto koerper = [&](std::uint32_t form, std::initializer_list<float> parameter, float x, float z, float dy) {
    const int i = st.Koerperanzahl++;
    Koerperdaten& k = st.Koerperliste[i];
    k.Index = i;
    k.Form = form;
    for (const float p : parameter) k.Parameter[k.Parameteranzahl++] = p;
    k.Position[0] = x, k.Position[2] = z;
    k.Drehung[1] = dy;
    EXPECT_EQ(CreatePartMesh(0, i), S_OK);
    EXPECT_EQ(sim.Beziehungen.TransformiereKoerperInWelt(i), S_OK);
    return i;
  };
  koerper(FormWort(0, 1), {20, 40, 0, 90}, 200, 0, 0);
  const int sensor = koerper(FormWort(0, 0), {4, 4, 4}, 210, -50, 90);
  Eigenschaft e;
  e.Kategorie = KategorieSensor;
  e.Art = 16;
  e.Signalausgabe = SignalausgabeEingangSPS;
  e.NegGrenze = 150.0f;
  e.Kennung = BildeKennung(SignalartListe, 0, 0);
  ASSERT_TRUE(FuegeEigenschaftHinzu(st.Koerperliste[sensor], e));
  Verbindung v;
  v.KennungA = e.Kennung;
  // Ties the sensor's signal to input 0 of the station, the bit that bild reads from BildDE[0].
  v.KennungB = BildeKennung(SignalartStationsIO, 0, 0);
  ASSERT_TRUE(FuegeVerbindungHinzu(v));
  // Runs one simulation step and returns the sensor's input bit as that step left it.
  auto bild = [&] {
    sim.AktualisiereSimulation();
    return (st.BildDE[0] & 1) != 0;
  };
  EXPECT_TRUE(bild());
  // Enters a new general epsilon through the dialog. Verteile only records the values and never
  // touches the simulation, so the change has to reach the step through FuehreKollisionAus itself.
  auto setze = [&](const char* text) {
    QTimer::singleShot(0, [&, text] {
      auto* dlg = dynamic_cast<CCollisionDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      QLineEdit* allgemein = Feld<QLineEdit>(*dlg, "1317");
      allgemein->selectAll();
      QTest::keyClicks(allgemein, text);
      QTest::mouseClick(Feld<QPushButton>(*dlg, "1"), Qt::LeftButton);
    });
    FuehreKollisionAus(nullptr, Verteile());
  };
  // The geometry stays the same throughout, so only the epsilon can switch the bit: off at 1000,
  // on again at 0.0001.
  setze("1000");
  EXPECT_FALSE(bild());
  setze("0.0001");
  EXPECT_TRUE(bild());
  // TearDown makes no such call itself, so the test resets the simulation it has used.
  SetzeSimulationenZurueck();
}

TEST(Kollisionswerte, SixSignificantDigitsInTheCLocale) {
  EXPECT_EQ(Kollisionswerttext(0.0001f), "0.0001");
  EXPECT_EQ(Kollisionswerttext(1.2345678f), "1.23457");
  EXPECT_EQ(Kollisionswerttext(1e-7f), "1e-07");
  float w = 0.0f;
  EXPECT_TRUE(LeseKollisionswert("0.001", w));
  EXPECT_FLOAT_EQ(w, 0.001f);
  // The decimal separator is the point whatever the system language, so a comma is refused, as are
  // empty text and words. 1e99 is well formed but exceeds the float range of about 3.4e38.
  EXPECT_FALSE(LeseKollisionswert("0,001", w));
  EXPECT_FALSE(LeseKollisionswert("", w));
  EXPECT_FALSE(LeseKollisionswert("abc", w));
  EXPECT_FALSE(LeseKollisionswert("1e99", w));
}

}  // namespace
