// The scene window in a real X window: navigation from real mouse, wheel and
// key events through the program's input tables, and its pictures.
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <set>

#include "../SzenenfensterSupport.h"
#include "app/FramePump.h"
#include "app/ui/DirectInputQt.h"
#include "catalog/ui/KoerperKatalog.h"
#include "model/CollisionLog.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "simwindow/ui/Szenenflaeche.h"

namespace {

using namespace SzenenCmd;

// Eye-to-target distance, the number that tells the camera moves apart: the orbit and pan tests
// expect it to stay, the wheel test expects it to grow.
float Abstand(const CD3DrawSystem& s) {
  const D3DXVECTOR3 v = s.Augpunkt - s.Zielpunkt;
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Builds the whole program window around station 0 and leaves it active, drawn and focused, so
// that a test can start with its first mouse or key event. The steps depend on each other: view,
// gl and flaeche are each looked up from the one before, and the view exists only once the
// simulation is open. An ASSERT that fails in SetUp makes GoogleTest skip the test body, so no
// test runs with a null pointer.
struct EchtesFenster : Szenenfenster {
  void SetUp() override {
    Szenenfenster::SetUp();
    InstalliereDirectInput();
    Systemeingabe().Zuruecksetzen();
    // Fixed step sizes that the expectations lean on: the pan test computes its length 10 as 2 x
    // MausLinearX, and the wheel test's 100 per notch equals MausRotationZ.
    Anwendungsdaten.MausRotationX = 10;
    Anwendungsdaten.MausRotationY = 10;
    Anwendungsdaten.MausRotationZ = 100;
    Anwendungsdaten.MausLinearX = 5;
    Anwendungsdaten.MausLinearY = 7;
    Anwendungsdaten.MausLinearZ = 30;
    frame->Fenster()->resize(1100, 850);
    frame->Fenster()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->Fenster()));
    // The input tables count only while the program has the foreground.
    frame->Fenster()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->Fenster()));
    ASSERT_TRUE(Systemeingabe().IstImVordergrund());
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
    view = View();
    ASSERT_NE(view, nullptr);
    gl = view->Zeichenflaeche();
    ASSERT_NE(gl, nullptr);
    flaeche = qobject_cast<Szenenflaeche*>(gl->parentWidget());
    ASSERT_NE(flaeche, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
    // Ticks and event processing come before the question whether the surface is ready, because
    // the widget needs a running event loop to get painted.
    Zeichne();
    ASSERT_TRUE(gl->Bereit());
    // The scene window is the active child, as after the user's first click.
    ASSERT_FALSE(frame->MdiArea()->subWindowList().isEmpty());
    // The list is in order of creation by default, so back() is the newest child window; the
    // assertion before it rules out an empty list.
    frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList().back());
    // Activated a second time because child windows have been opened since the first wait, and the
    // input tables need the foreground again.
    frame->Fenster()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->Fenster()));
    gl->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Systemeingabe().IstImVordergrund());
    // The pointer enters the scene before the first click.
    QTest::mouseMove(Fenster(), Ort(Mitte()));
  }
  // Input as the window system delivers it: at the top-level window, to
  // the widget under the mouse or the focused one.
  QWindow* Fenster() const { return frame->Fenster()->windowHandle(); }
  // Converts from the drawing widget's coordinates to those of the main window, since the events
  // are sent to the top-level window and a plain widget position would land beside the scene.
  QPoint Ort(QPoint p) const { return gl->mapTo(frame->Fenster(), p); }
  // Any type other than KeyPress is sent as a release. The modifiers are passed by the caller and
  // not worked out from the key, so a press of Shift has to name ShiftModifier itself.
  void Taste(QEvent::Type art, Qt::Key taste, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (art == QEvent::KeyPress)
      QTest::keyPress(Fenster(), taste, mods);
    else
      QTest::keyRelease(Fenster(), taste, mods);
  }
  // Runs the pump by hand, one simulation tick per picture. The wait is more than a pause: qWait
  // runs the event loop, which lets Qt deliver the paint events of that tick.
  void Zeichne(int bilder = 3) {
    for (int i = 0; i < bilder; ++i) {
      // Set anew in every pass, so that no tick depends on what the one before left in it.
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QTest::qWait(30);
    }
  }
  // One tick of the view's 50 ms timer.
  void Takt() { ASSERT_TRUE(view->FireTimer(CSimulationView::KameraTimer)); }
  QPoint Mitte() const { return gl->rect().center(); }

  // Borrowed pointers, null until SetUp has looked them up; the fixture deletes none of them.
  CSimulationView* view = nullptr;
  SzenenGlWidget* gl = nullptr;
  Szenenflaeche* flaeche = nullptr;
};

// Shows the two stages of a camera move: mouse messages mark the camera as pending, and the next
// timer tick applies the move and clears the mark.
TEST_F(EchtesFenster, LeftDragOrbitsTheCameraAroundItsTarget) {
  const D3DXVECTOR3 auge = view->System().Augpunkt;
  const float f = Abstand(view->System());
  QTest::mousePress(Fenster(), Qt::LeftButton, Qt::NoModifier, Ort(Mitte()));
  ASSERT_TRUE(view->Mausbereit);
  EXPECT_TRUE(view->MausErfasst);
  // Positions 15, 30, 45 and 60 pixels right of the centre; the release below uses the same 60, so
  // it adds no movement of its own.
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(Fenster(), Ort(Mitte() + QPoint(15 * i, 0)));
  EXPECT_TRUE(view->KameraAnstehend);
  Takt();
  EXPECT_FALSE(view->KameraAnstehend);
  QTest::mouseRelease(Fenster(), Qt::LeftButton, Qt::NoModifier, Ort(Mitte() + QPoint(60, 0)));
  const D3DXVECTOR3 neu = view->System().Augpunkt;
  // The eye has to travel clearly sideways while distance and target stay, which together separate
  // an orbit from a zoom or a pan.
  EXPECT_GT(std::fabs(neu.x - auge.x), 10.0f);
  EXPECT_NEAR(Abstand(view->System()), f, 0.5f);
  EXPECT_EQ(view->System().Zielpunkt.x, 0.0f);
  // The station record follows the camera.
  EXPECT_EQ(Stationstabelle[0].ViewportX, neu.x);
  // A tick without a new mouse message moves nothing.
  Takt();
  EXPECT_EQ(view->System().Augpunkt.x, neu.x);
}

TEST_F(EchtesFenster, PostedWheelZoomsAndCtrlWheelDoesNot) {
  // The click and the tick settle the view first, so that the distance taken next is a baseline
  // with no camera move outstanding.
  QTest::mouseClick(Fenster(), Qt::LeftButton, Qt::NoModifier, Ort(Mitte()));
  Takt();
  const float f = Abstand(view->System());
  auto rad = [this](int delta, Qt::KeyboardModifiers mods) {
    // On the heap because postEvent takes ownership and the event queue deletes it. A stack object
    // would be deleted wrongly here.
    auto* e = new QWheelEvent(QPointF(Ort(Mitte())), QPointF(gl->mapToGlobal(Mitte())), QPoint(), QPoint(0, delta),
                              Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::postEvent(Fenster(), e);
    QCoreApplication::processEvents();
  };
  // An angle delta of 120 is one notch of a usual wheel. Turned forward it moves the eye away: the
  // distance goes from f to f + 100.
  rad(120, Qt::NoModifier);
  EXPECT_TRUE(view->KameraAnstehend);
  Takt();
  EXPECT_NEAR(Abstand(view->System()), f + 100, 0.5f);
  // The opposite notch with Ctrl held would bring the distance back to f if it counted as a zoom;
  // it must stay at f + 100 with nothing pending.
  rad(-120, Qt::ControlModifier);
  EXPECT_FALSE(view->KameraAnstehend);
  Takt();
  EXPECT_NEAR(Abstand(view->System()), f + 100, 0.5f);
}

TEST_F(EchtesFenster, ShiftSwitchesToLinearModeAndADragPans) {
  gl->setFocus();
  Taste(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(view->LinearModus);
  // The two frame buttons mirror the mode, so exactly one of them is down before and after the
  // switch.
  EXPECT_FALSE(view->Rahmen()->KnopfGedrueckt(Rotieren));
  EXPECT_TRUE(view->Rahmen()->KnopfGedrueckt(Linear));
  const D3DXVECTOR3 ziel = view->System().Zielpunkt;
  const float f = Abstand(view->System());
  QTest::mousePress(Fenster(), Qt::LeftButton, Qt::ShiftModifier, Ort(Mitte()));
  // Three moves over 30 pixels but a single tick: the pan is 2 x 5 = 10 units, not one unit per
  // pixel.
  for (int i = 1; i <= 3; ++i) QTest::mouseMove(Fenster(), Ort(Mitte() + QPoint(10 * i, 0)));
  Takt();
  QTest::mouseRelease(Fenster(), Qt::LeftButton, Qt::ShiftModifier, Ort(Mitte() + QPoint(30, 0)));
  // Sideways by |2 x MausLinearX|, eye and target together.
  const D3DXVECTOR3 p = view->System().Zielpunkt - ziel;
  // The length of the shift is compared and not one component, since its direction in x and z
  // depends on where the camera stands. Height must not change.
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 10.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.001f);
  EXPECT_NEAR(Abstand(view->System()), f, 0.01f);
  // Sent without a modifier, as the key is already up; letting go of Shift alone leads back to
  // orbit mode.
  Taste(QEvent::KeyRelease, Qt::Key_Shift);
  EXPECT_TRUE(view->Orbit);
  EXPECT_TRUE(view->Rahmen()->KnopfGedrueckt(Rotieren));
  EXPECT_FALSE(view->Rahmen()->KnopfGedrueckt(Linear));
}

TEST_F(EchtesFenster, MiddleButtonStopsRotationButNotTheWheel) {
  QTest::mouseClick(Fenster(), Qt::LeftButton, Qt::NoModifier, Ort(Mitte()));
  Takt();
  // The middle button is a toggle: this click takes Rotationsfreigabe from 1 to 0, the one near
  // the end takes it back to 1.
  QTest::mouseClick(Fenster(), Qt::MiddleButton, Qt::NoModifier, Ort(Mitte()));
  EXPECT_EQ(view->System().Rotationsfreigabe, 0);
  const D3DXVECTOR3 auge = view->System().Augpunkt;
  QTest::mousePress(Fenster(), Qt::LeftButton, Qt::NoModifier, Ort(Mitte()));
  // A diagonal drag, so that a turn about either axis would show in x or y. The comparison below
  // is exact because the eye must not move at all.
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(Fenster(), Ort(Mitte() + QPoint(15 * i, 15 * i)));
  Takt();
  QTest::mouseRelease(Fenster(), Qt::LeftButton, Qt::NoModifier, Ort(Mitte() + QPoint(60, 60)));
  EXPECT_EQ(view->System().Augpunkt.x, auge.x);
  EXPECT_EQ(view->System().Augpunkt.y, auge.y);
  Zeichne(2);
  // Grabbed before the second middle click, while rotation is still off.
  const QImage bild = gl->grabFramebuffer();
  SpeichereSzenenbild(frame->Fenster(), "szene_rotation_aus.png");
  QTest::mouseClick(Fenster(), Qt::MiddleButton, Qt::NoModifier, Ort(Mitte()));
  EXPECT_EQ(view->System().Rotationsfreigabe, 1);
  EXPECT_FALSE(bild.isNull());
}

TEST_F(EchtesFenster, CtrlAndHashKeysOpenTheCollisionLog) {
  gl->setFocus();
  Taste(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  // Ctrl stays down during both events of the hash key, and is released last.
  Taste(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ControlModifier);
  Taste(QEvent::KeyRelease, Qt::Key_NumberSign, Qt::ControlModifier);
  Taste(QEvent::KeyRelease, Qt::Key_Control);
  // The cast yields null both for a missing dialog and for one of another type, so one assertion
  // covers the two cases.
  auto* log = dynamic_cast<Szenenprotokoll*>(view->Protokolldialog());
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->HatFenster());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&log->Dialog()));
  const float richtung[3] = {1, 0, 0};
  log->Dialog().FuegeEintragHinzu(ProtokollLinearkollision, 0, KomponentenBit | 0, 12.5f, richtung);
  EXPECT_EQ(log->Dialog().liste->topLevelItemCount(), 1);
  SpeichereSzenenbild(&log->Dialog(), "szene_protokoll.png");
  // Cancelling removes the window but not the log object, which is still asked through the same
  // pointer afterwards.
  log->Dialog().OnCancel();
  EXPECT_FALSE(log->HatFenster());
}

// Counts distinct colours on a grid of every third pixel in both directions, about a ninth of the
// picture. Small details can be missed, and an empty image gives 0.
int Farbanzahl(const QImage& bild) {
  std::set<QRgb> farben;
  for (int y = 0; y < bild.height(); y += 3)
    for (int x = 0; x < bild.width(); x += 3) farben.insert(bild.pixel(x, y));
  return static_cast<int>(farben.size());
}

TEST_F(EchtesFenster, PicturesOfTheWindowWithItsBarsAndItsContextMenu) {
  // Set before drawing and before OnUpdateCmdUI, as the status pane is expected to show this value
  // as "30 fps".
  Stationstabelle[0].Bildrate = 30;
  view->ExecuteCommand(AnsichtVorne);
  Zeichne();
  frame->OnUpdateCmdUI();
  QApplication::processEvents();
  const QImage bild = gl->grabFramebuffer();
  EXPECT_GT(Farbanzahl(bild), 8);  // background alone is one colour
  EXPECT_EQ(view->Rahmen()->Statusleiste().GetPaneText(0), "30 fps");
  SpeichereSzenenbild(frame->Fenster(), "szenenfenster.png");
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  // May live on the stack because sendEvent works synchronously and takes no ownership; the same
  // event is sent again for the second menu.
  QContextMenuEvent e(QContextMenuEvent::Mouse, Mitte(), gl->mapToGlobal(Mitte()));
  QApplication::sendEvent(flaeche, &e);
  QMenu* menue = view->OffenesKontextmenue();
  ASSERT_NE(menue, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menue));
  EXPECT_EQ(menue->objectName().toStdString(), "Menue196");
  // Its colour and base commands.
  ASSERT_EQ(menue->actions().size(), 3);
  for (QAction* a : menue->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  // Screen pictures are written only if the variable names a folder; without it the checks run the
  // same.
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR")) {
    QTest::qWait(50);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(ordner)).filePath("szene_kontextmenue.png"));
  }
  menue->close();
  // On a selected body: menu 192 with the docking submenu.
  view->AktualisiereAuswahl(Elementverweis{0});
  Zeichne(2);
  // Same event, same position: only the selection differs, and it decides between Menue196 and
  // Menue192.
  QApplication::sendEvent(flaeche, &e);
  QMenu* auswahl = view->OffenesKontextmenue();
  ASSERT_NE(auswahl, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(auswahl));
  EXPECT_EQ(auswahl->objectName().toStdString(), "Menue192");
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR")) {
    QTest::qWait(50);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(ordner)).filePath("szene_kontextmenue_auswahl.png"));
  }
  auswahl->close();
}

// The frame pump asks the view for every pass: a shown window draws its
// frame at once and the end of the pass puts it on the screen without
// drawing it again; a minimised window draws nothing.
TEST_F(EchtesFenster, ViewReportsTheFramesThatWereDrawn) {
  QApplication::processEvents();
  // Reading the counter also resets it, so this call discards the pictures drawn during SetUp.
  // Without it the 5 below would include them.
  view->GezeichneteBilder();
  for (int i = 0; i < 5; ++i) view->DrawScene();
  EXPECT_EQ(view->GezeichneteBilder(), 5);
  view->ZeigeBild();
  QApplication::processEvents();
  EXPECT_EQ(view->GezeichneteBilder(), 0);
  // On the screen: the scene's background in the middle of the surface.
  QTest::qWait(30);
  // A third of the height below the centre, about five sixths of the way down, where plain
  // background is expected.
  const QPoint mitte = gl->mapToGlobal(Mitte() + QPoint(0, gl->height() / 3));
  // Read from the screen and not from the framebuffer, which would look right even if the picture
  // had never been shown.
  const QImage schirm = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR"))
    schirm.save(QDir(QString::fromLocal8Bit(ordner)).filePath("szene_pumpenbild.png"));
  // The mask drops the alpha byte and leaves red, green and blue to compare.
  EXPECT_EQ(schirm.pixel(mitte) & 0xFFFFFFu, 0xAFB5CFu);
  StationWindows::MinimiereSimulation(0);
  QApplication::processEvents();
  for (int i = 0; i < 3; ++i) view->DrawScene();
  QApplication::processEvents();
  EXPECT_EQ(view->GezeichneteBilder(), 0);
}

// The catalogue preview gives up its mouse when the scene view takes the focus.
TEST_F(EchtesFenster, FocusTakesTheMouseFromTheCataloguePreview) {
  auto* katalog = dynamic_cast<CKoerperKatalog*>(frame->Katalogbalken()->widget());
  ASSERT_NE(katalog, nullptr);
  frame->Katalogbalken()->show();
  katalog->Vorschauschalter()->setChecked(true);
  // Called directly, because setChecked on its own does not emit the clicked signal of a button.
  katalog->OnVorschauAnzeigen();
  QApplication::processEvents();
  ASSERT_TRUE(katalog->MausBereit());
  katalog->Erfasse(true);
  ASSERT_TRUE(katalog->Erfasst());
  // The view already has the focus from SetUp, so it loses it first and then gains it while the
  // catalogue holds the mouse.
  view->OnKillFocus();
  view->OnSetFocus();
  EXPECT_FALSE(katalog->Erfasst());
  EXPECT_TRUE(view->MausErfasst);
}

}  // namespace
