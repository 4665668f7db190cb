// The selection driven by real mouse and key events in a scene window on an
// X display: the program started, the fixture station's scene window open,
// Qt Test clicking and typing into the view.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "../auswahl/AuswahlSupport.h"
#include "../ui/SzenenfensterSupport.h"
#include "app/FramePump.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationWindows.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace auswahltest {
namespace {

using ::testing::ElementsAre;

// The program with the fixture station in station 0's scene window.
struct Auswahlfenster : Szenenfenster {
  void SetUp() override {
    // The base fixture comes up first; the splash screen, the station data and the window below
    // all build on it.
    Szenenfenster::SetUp();
    // The splash screen would take the first key press for itself.
    CSplashWnd::Hide();
    ASSERT_EQ(CSplashWnd::Current(), nullptr);
    // The station has to be filled and given its viewport before OeffneSimulation(0), so that the
    // window opens on finished data.
    BaueFixturstation();
    Stationsdaten& st = Stationstabelle[0];
    st.Stationname = "S1: Auswahl";
    st.ViewportX = 0;
    st.ViewportY = 1400;
    st.ViewportZ = -1600;
    st.LookAtX = st.LookAtY = st.LookAtZ = 0;
    st.Sign = 1;
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
    view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
    ASSERT_NE(view, nullptr);
    gl = view->Zeichenflaeche();
    ASSERT_NE(gl, nullptr);
    flaeche = gl->parentWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
    // The wait is bounded: at most 20 passes of about 20 ms each, after which the ASSERT below
    // ends the test instead of hanging.
    for (int i = 0; i < 20 && !gl->Bereit(); ++i) Bild();
    ASSERT_TRUE(gl->Bereit());
    Bild();
    ASSERT_GT(gl->width(), 100);
    // Each body must have its render mesh before a test clicks on it; the streamed k names the one
    // that lacks it.
    for (int k = 0; k < kKoerper; ++k) ASSERT_NE(Koerper(0, k)->Render.Weltmesh.get(), nullptr) << k;
    // Keyboard focus counts only in an active window, so activation comes before setFocus. The
    // keys go to the parent widget, while the mouse events go to gl itself.
    gl->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(gl->window()));
    flaeche->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(flaeche->hasFocus());
    // Boxes recorded during start-up are dropped, so that Count() in a test starts from zero.
    boxen.ForgetCalls();
  }
  void TearDown() override {
    Szenenfenster::TearDown();
    ResetGlobals();
  }
  // One pass of the frame pump, as the idle handler runs it.
  void Bild() {
    // The release is set anew before each tick. The 20 ms wait then runs the event loop, so
    // pending paint and timer events get delivered.
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(20);
  }
  // Gives the body's position in pixels of gl. It is computed on each call from the current view
  // and widget size, so a result should not be kept across a change of either.
  QPoint Punkt(int koerper) {
    int x = 0, y = 0;
    Koerperpunkt(view->System(), koerper, x, y, gl->width(), gl->height());
    return {x, y};
  }
  void Doppelklick(int koerper) { Doppelklick(Punkt(koerper)); }
  void Taste(Qt::Key taste, bool gedrueckt, Qt::KeyboardModifiers m = Qt::NoModifier) {
    if (gedrueckt)
      QTest::keyPress(flaeche, taste, m);
    else
      QTest::keyRelease(flaeche, taste, m);
  }
  void Tippe(Qt::Key taste, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Taste(taste, true, m);
    Taste(taste, false, m);
  }
  // The mouse moved to p without a button.
  void Bewege(QPoint p) {
    // The event is built by hand and delivered synchronously to gl, without moving the real
    // pointer. The wait afterwards gives the event loop time to react, for instance to show a tool
    // tip.
    QMouseEvent zug(QEvent::MouseMove, p, gl->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gl, &zug);
    QTest::qWait(50);
  }
  void Doppelklick(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::mouseDClick(gl, Qt::LeftButton, m, p);
    QApplication::processEvents();
  }
  // Ctrl held on the keyboard while the mouse double-clicks.
  void StrgDoppelklick(int koerper) {
    // Ctrl is sent both ways: as a key event to the focused widget and as a modifier on the mouse
    // event. The release must follow, or the key would still count as held for the next click.
    Taste(Qt::Key_Control, true, Qt::ControlModifier);
    Doppelklick(Punkt(koerper), Qt::ControlModifier);
    Taste(Qt::Key_Control, false);
  }
  // A rubber band: Ctrl, left button down at a, dragged to b, released.
  void Rahmen(QPoint a, QPoint b) {
    Taste(Qt::Key_Control, true, Qt::ControlModifier);
    QTest::mousePress(gl, Qt::LeftButton, Qt::ControlModifier, a);
    // Four moves at quarter steps. Multiplying before dividing makes the last one land exactly on
    // b: from 0 to 40 the steps are 10, 20, 30, 40.
    for (int i = 1; i <= 4; ++i) {
      const QPoint p = a + (b - a) * i / 4;
      // A move changes no button, hence NoButton first; the left button appears only in the set of
      // buttons held down.
      QMouseEvent zug(QEvent::MouseMove, p, gl->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
      QApplication::sendEvent(gl, &zug);
    }
    // The mouse goes up before Ctrl does, so the band ends with Ctrl still held.
    QTest::mouseRelease(gl, Qt::LeftButton, Qt::ControlModifier, b);
    Taste(Qt::Key_Control, false);
    QApplication::processEvents();
  }
  // The list is in ascending body index, not in click order, and the expectations with ElementsAre
  // rely on that.
  std::vector<int> Markiert() const {
    std::vector<int> r;
    for (int i = 0; i < kKoerper; ++i)
      if (Koerper(0, i)->Markiert) r.push_back(i);
    return r;
  }
  // With KORVANTA_SHOT_DIR set, the main window (or the whole screen, with
  // the tool tip's own window) goes there as a picture.
  void Foto(const char* name, bool bildschirm = false) {
    // The frame pass runs even when no picture is wanted, so a test takes the same course with and
    // without the variable.
    Bild();
    const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
    if (ordner == nullptr) return;
    QApplication::processEvents();
    const QPixmap bild = bildschirm ? QGuiApplication::primaryScreen()->grabWindow(0) : gl->window()->grab();
    bild.save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
  }

  // Looked up in SetUp and not owned here; the fixture never deletes them.
  CSimulationView* view = nullptr;
  SzenenGlWidget* gl = nullptr;
  QWidget* flaeche = nullptr;
};

TEST_F(Auswahlfenster, DoubleClickSelectsTheTopComponentAndASecondOneDeselectsIt) {
  Doppelklick(kMotor);
  EXPECT_THAT(Markiert(), ElementsAre(kGestell, kBand, kMotor, kWelle));
  EXPECT_EQ(view->Auswahl.AktuellesElement, kAnlage);
  EXPECT_EQ(view->System().Auswahlelement, kAnlage);
  EXPECT_EQ(view->System().Auswahltext, "Ausdehnung (750.00,100.00,700.00)");
  EXPECT_FALSE(view->FelderGeladen);
  Foto("auswahl_anlage.png");
  // Another body of the same component is clicked here, not the motor again: any member stands for
  // the whole, so all four go out together.
  Doppelklick(kGestell);
  EXPECT_TRUE(Markiert().empty());
  EXPECT_EQ(view->System().Auswahltext, "");
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Auswahlfenster, CtrlAddsAndKeepsTheLabel) {
  Doppelklick(kMotor);
  StrgDoppelklick(kKlotz);
  StrgDoppelklick(kWerkstueck);
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz, kGestell, kBand, kMotor, kWelle, kWerkstueck));
  // The current element and its label stay with the first selection, although two more elements
  // were added after it.
  EXPECT_EQ(view->System().Auswahlelement, kAnlage);
  EXPECT_EQ(view->System().Auswahltext, "Ausdehnung (750.00,100.00,700.00)");
  EXPECT_FALSE(view->Auswahl.StrgGehalten);
  Foto("auswahl_strg.png");
  // Released, a selected element goes out, and then comes in alone.
  Doppelklick(kKlotz);
  EXPECT_THAT(Markiert(), ElementsAre(kGestell, kBand, kMotor, kWelle, kWerkstueck));
  Doppelklick(kKlotz);
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz));
  EXPECT_EQ(view->System().Auswahlelement, kKlotz);
}

TEST_F(Auswahlfenster, TabAndShiftTabChangeThePartMarkingDepthClippedAtBothEnds) {
  view->ExecuteCommand(SzenenCmd::TeileMarkieren);
  ASSERT_TRUE(view->Auswahl.TeileMarkieren);
  Doppelklick(kMotor);
  EXPECT_THAT(Markiert(), ElementsAre(kMotor));
  const auto tab = [&] { Tippe(Qt::Key_Tab); };
  // Qt reports Shift+Tab as Key_Backtab, so that key is sent, between a press and a release of
  // Shift.
  const auto shiftTab = [&] {
    Taste(Qt::Key_Shift, true, Qt::ShiftModifier);
    Tippe(Qt::Key_Backtab, Qt::ShiftModifier);
    Taste(Qt::Key_Shift, false);
  };
  tab();
  EXPECT_EQ(view->Auswahl.Markiertiefe, 1);
  EXPECT_THAT(Markiert(), ElementsAre(kMotor, kWelle));
  // From depth 1 these two steps reach 3, the whole component. The fourth Tab below is clipped and
  // leaves it at 3.
  tab();
  tab();
  EXPECT_EQ(view->Auswahl.AktuellesElement, kAnlage);
  EXPECT_THAT(Markiert(), ElementsAre(kGestell, kBand, kMotor, kWelle));
  tab();
  EXPECT_EQ(view->Auswahl.Markiertiefe, 3);
  Foto("auswahl_tiefe3.png");
  shiftTab();
  EXPECT_EQ(view->Auswahl.Markiertiefe, 2);
  EXPECT_THAT(Markiert(), ElementsAre(kBand, kMotor, kWelle));
  // Three steps down from depth 2 give 1, 0 and again 0, which shows the lower clip.
  shiftTab();
  shiftTab();
  shiftTab();
  EXPECT_EQ(view->Auswahl.Markiertiefe, 0);
  EXPECT_THAT(Markiert(), ElementsAre(kMotor));
  // The focus stayed in the scene: Tab moved no focus.
  EXPECT_TRUE(flaeche->hasFocus());
  // Delete asks nothing in part marking.
  Tippe(Qt::Key_Delete);
  // The motor is still marked at this point, so the missing question comes from the mode and not
  // from an empty selection.
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Auswahlfenster, ABandOfTenByFiftySelectsNothingElevenByElevenSelects) {
  const QPoint p = Punkt(kKlotz);
  // From -5 to +5 the band is 10 pixels wide, from -25 to +25 it is 50 high. The height does not
  // make up for the narrow width.
  Rahmen(p - QPoint(5, 25), p + QPoint(5, 25));
  EXPECT_TRUE(Markiert().empty());
  // From -5 to +6 makes 11 pixels in both directions, just over the limit.
  Rahmen(p - QPoint(5, 5), p + QPoint(6, 6));
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz));
  // After the release all band coordinates are back at -1, which means no band is being drawn.
  for (int r : view->System().Auswahlrahmen) EXPECT_EQ(r, -1);
  // Over the whole window: everything visible, the hidden template not.
  Rahmen(QPoint(2, 2), QPoint(gl->width() - 3, gl->height() - 3));
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz, kGestell, kBand, kMotor, kWelle, kWerkstueck, kPlatte));
}

TEST_F(Auswahlfenster, ADoubleClickInRunAndFaceMarkingOnAPlateChangeNothing) {
  Doppelklick(kKlotz);
  ASSERT_THAT(Markiert(), ElementsAre(kKlotz));
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Doppelklick(kMotor);
  Doppelklick(kKlotz);
  // Outside a run the first click would have replaced the selection and the second would have
  // toggled the block, so an unchanged list proves that both were ignored.
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz));
  EXPECT_EQ(view->Auswahl.GewaehlterKoerper, kKlotz);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;

  Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren] = 1;
  Doppelklick(kGestell);
  ASSERT_EQ(view->Auswahl.Texturkoerper, kGestell);
  // This local number hides the fixture's widget of the same name for the rest of the test.
  const int flaeche = view->Auswahl.Texturflaeche;
  Doppelklick(kPlatte);
  EXPECT_EQ(view->Auswahl.Texturkoerper, kGestell);
  EXPECT_EQ(view->Auswahl.Texturflaeche, flaeche);
  // The face number is kept on the body as well as in the selection; -1 stands for no marked face.
  EXPECT_EQ(Koerper(0, kGestell)->Teilmarkierung, flaeche);
  EXPECT_EQ(Koerper(0, kPlatte)->Teilmarkierung, -1);
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz));
}

TEST_F(Auswahlfenster, HiddenElementsAreDroppedAndDeleteAsks) {
  Doppelklick(kVorlagenteil);
  EXPECT_TRUE(Markiert().empty());
  EXPECT_EQ(view->Auswahl.GewaehlterKoerper, -1);
  // Nothing selected: Delete asks nothing.
  Tippe(Qt::Key_Delete);
  EXPECT_EQ(boxen.Count(), 0u);
  Doppelklick(kKlotz);
  // The answer must be set before the key press, because the question comes up while the key is
  // being handled. Cancel keeps the selection, as the last check shows.
  boxen.Answer(ID::Cancel);
  Tippe(Qt::Key_Delete);
  // An ASSERT, because Last() below needs a recorded call.
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Markierte Objekte löschen ?");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Buttons(), MB::OkCancel);
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
  EXPECT_THAT(Markiert(), ElementsAre(kKlotz));
}

TEST_F(Auswahlfenster, ToolTipNamesTheElementUnderTheMouse) {
  view->ExecuteCommand(SzenenCmd::Tooltips);
  Bewege(Punkt(kMotor));
  EXPECT_TRUE(QToolTip::isVisible());
  // The tip names the top component although the mouse is over the motor. Only the beginning is
  // compared, since the position values follow it.
  EXPECT_THAT(QToolTip::text().toStdString(), ::testing::StartsWith("Bezeichnung:  Anlage\nAktuelle Position:  "));
  Foto("auswahl_tooltip.png", true);
  Bewege(QPoint(3, 3));
  // The tip fades out shortly after it is told to go.
  for (int i = 0; i < 50 && QToolTip::isVisible(); ++i) QTest::qWait(20);
  EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace auswahltest
