// The customize dialog driven through its widgets.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "UiTestSupport.h"
#include "app/ui/AnpassenDlg.h"
#include "model/Globals.h"
#include "platform/ui/Dialog.h"

namespace {

// Runs the customize dialog through its real widgets while DoModal is active, then compares the
// global Anwendungsdaten. The fixture resets the globals, sets known start values and installs a
// pump callback that counts into pumpen; TearDown removes it because it captures the fixture. Each
// test queues its clicks with a zero-delay timer before DoModal, since that call blocks until a
// button ends the dialog.
struct AnpassenDialog : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.ExecVelocity = 55;
    Anwendungsdaten.LeadVelocity = 30;
    Anwendungsdaten.Framerate = 25;
    Anwendungsdaten.MausLinearY = 4.5f;
    CDialog::SetzePumpe([this] { ++pumpen; });
  }
  void TearDown() override { CDialog::SetzePumpe(nullptr); }
  int pumpen = 0;
};

// Finds a control by type and by its object name, which is the control's number as text; a miss is
// reported with that id.
template <class T>
T* Feld(QWidget& dlg, const char* id) {
  T* w = dlg.findChild<T*>(QString::fromLatin1(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

TEST_F(AnpassenDialog, EditAndOkStoresTheSettingsThroughTheWidgets) {
  CAnpassenDlg dlg;
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Simulation Korvanta anpassen ...");
    EXPECT_EQ(Feld<QLabel>(dlg, "1183")->text().toStdString(), "55.00 %");
    EXPECT_EQ(Feld<QSpinBox>(dlg, "1176")->value(), 4);
    EXPECT_TRUE(dlg.HasTimer(PumpTimer));
    EXPECT_EQ(dlg.TimerPeriod(PumpTimer), 50);
    // Fired by hand, not waited for: this tick is the 1 expected in pumpen after the dialog
    // closes.
    dlg.FireTimer(PumpTimer);
    SpeichereBild(&dlg, "anpassen.png");
    QLineEdit* rate = Feld<QLineEdit>(dlg, "1328");
    rate->selectAll();
    // The minus sign is refused, so typing -40 over the selection leaves 40, the frame rate stored
    // on OK.
    QTest::keyClicks(rate, "-40");
    QSlider* s = Feld<QSlider>(dlg, "1178");
    // One slider step is ten percent: position 8 shows 80.00 % and is stored as 80.
    s->setValue(8);
    EXPECT_EQ(Feld<QLabel>(dlg, "1183")->text().toStdString(), "80.00 %");
    Feld<QComboBox>(dlg, "1331")->setCurrentIndex(1);
    QTest::mouseClick(Feld<QPushButton>(dlg, "1"), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(pumpen, 1);
  EXPECT_FALSE(dlg.HasTimer(PumpTimer));
  EXPECT_EQ(Anwendungsdaten.Framerate, 40);
  EXPECT_FLOAT_EQ(Anwendungsdaten.ExecVelocity, 80.0f);
  // The spin box holds whole numbers: 4.5 was shown as 4, and OK writes that 4 back.
  EXPECT_FLOAT_EQ(Anwendungsdaten.MausLinearY, 4.0f);
  EXPECT_EQ(Anwendungsdaten.Lichtquelle, 1);
}

TEST_F(AnpassenDialog, NumericFieldsRefuseLetters) {
  struct Fall {
    const char* feld;
    const char* getippt;
    const char* bleibt;
  };
  const Fall faelle[] = {
      {"1328", "25x", "25"},
      {"1328", "x3 0", "30"},
      {"1453", "9a6.5", "96.5"},
      {"1453", "1,2e3", "123"},
  };
  CAnpassenDlg dlg;
  QTimer::singleShot(0, &dlg, [&] {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::string(f.feld) + " " + f.getippt);
      QLineEdit* feld = Feld<QLineEdit>(dlg, f.feld);
      feld->clear();
      QTest::keyClicks(feld, QString::fromLatin1(f.getippt));
      EXPECT_EQ(feld->text().toStdString(), f.bleibt);
    }
    QTest::mouseClick(Feld<QPushButton>(dlg, "1"), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Anwendungsdaten.Framerate, 30);
}

TEST_F(AnpassenDialog, CancelStoresNothing) {
  CAnpassenDlg dlg;
  QTimer::singleShot(0, &dlg, [&] {
    Feld<QLineEdit>(dlg, "1328")->setText(QStringLiteral("99"));
    QTest::mouseClick(Feld<QPushButton>(dlg, "2"), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.HasTimer(PumpTimer));
  EXPECT_EQ(Anwendungsdaten.Framerate, 25);
  EXPECT_FLOAT_EQ(Anwendungsdaten.ExecVelocity, 55.0f);
}

}  // namespace
