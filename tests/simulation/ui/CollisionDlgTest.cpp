// The collision dialog driven through its widgets.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "../../app/ui/UiTestSupport.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/ui/CollisionDlg.h"

namespace {

template <class T>
T* Feld(QWidget& dlg, const char* id) {
  T* w = dlg.findChild<T*>(QString::fromLatin1(id));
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
    CDialog::SetzePumpe([this] { ++pumpen; });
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
    dlg->FireTimer(PumpTimer);
    SpeichereBild(dlg, "kollision.png");
    QTest::mouseClick(Feld<QPushButton>(*dlg, "1326"), Qt::LeftButton);
    EXPECT_EQ(Feld<QLineEdit>(*dlg, "1317")->text().toStdString(), "0.001");
    EXPECT_TRUE(dlg->HasTimer(PumpTimer));
    QLineEdit* konvex = Feld<QLineEdit>(*dlg, "1319");
    konvex->selectAll();
    QTest::keyClicks(konvex, "2.5e-05");
    QTest::mouseClick(Feld<QPushButton>(*dlg, "1"), Qt::LeftButton);
  });
  FuehreKollisionAus(nullptr, Verteile());
  EXPECT_EQ(pumpen, 1);
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearAllgemeinEpsilon, 0.001f);
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearBasicBary, 1e-7f);
  EXPECT_FLOAT_EQ(Anwendungsdaten.LinearErweitertEpsilon, 2.5e-5f);
  ASSERT_EQ(verteilt, 1);
  EXPECT_FLOAT_EQ(zuletzt.AllgemeinEpsilon, 0.001f);
  EXPECT_FLOAT_EQ(zuletzt.KonvexEpsilon, 2.5e-5f);
  EXPECT_EQ(boxen.Count(), 0u);
}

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
  CCollisionDlg dlg;
  dlg.Allgemein = 0.5f;
  QTimer::singleShot(0, &dlg, [&] {
    QLineEdit* bary = Feld<QLineEdit>(dlg, "1318");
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

TEST(Kollisionswerte, SixSignificantDigitsInTheCLocale) {
  EXPECT_EQ(Kollisionswerttext(0.0001f), "0.0001");
  EXPECT_EQ(Kollisionswerttext(1.2345678f), "1.23457");
  EXPECT_EQ(Kollisionswerttext(1e-7f), "1e-07");
  float w = 0.0f;
  EXPECT_TRUE(LeseKollisionswert("0.001", w));
  EXPECT_FLOAT_EQ(w, 0.001f);
  EXPECT_FALSE(LeseKollisionswert("0,001", w));
  EXPECT_FALSE(LeseKollisionswert("", w));
  EXPECT_FALSE(LeseKollisionswert("abc", w));
  EXPECT_FALSE(LeseKollisionswert("1e99", w));
}

}  // namespace
