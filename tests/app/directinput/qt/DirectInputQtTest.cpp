// The event filter that feeds the input source from Qt's key and mouse
// events, and a mouse device read through it.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>

#include "app/DirectInput.h"
#include "app/ui/DirectInputQt.h"

namespace {

// One row of the key table test: the four arguments of Tastencode in call order, then the code it
// must give. The name ends up in the test's own name, so it has to be unique and made of letters
// and digits.
struct Tastenfall {
  std::string name;
  int key;
  bool ziffernblock;
  // Counts only with nativGilt set: 38 with the flag gives DIK_A whatever the Qt key is, while 38
  // without it leaves Key_Up at DIK_UP.
  quint32 nativ;
  bool nativGilt;
  // 0 stands for a key that has no place in the table.
  int erwartet;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Tastenfall; failures then print the name instead of raw bytes.
void PrintTo(const Tastenfall& f, std::ostream* os) { *os << f.name; }

class Tastencodes : public testing::TestWithParam<Tastenfall> {};

TEST_P(Tastencodes, GibtDenTabellenplatz) {
  const Tastenfall& f = GetParam();
  EXPECT_EQ(DirectInputFilter::Tastencode(f.key, f.ziffernblock, f.nativ, f.nativGilt), f.erwartet);
}

// Without a native code the Qt key decides, and the keypad flag moves digits, plus and Enter to
// their keypad codes but leaves Up at DIK_UP. With a valid native code the place wins: Key_Q at 38
// is DIK_A, which is 30, eight below the native code. The right-hand Ctrl and AltGr, 105 and 108,
// do not follow that distance and need their own mapping.
INSTANTIATE_TEST_SUITE_P(
    Qt, Tastencodes,
    testing::Values(
        Tastenfall{"A", Qt::Key_A, false, 0, false, DIK_A}, Tastenfall{"Q", Qt::Key_Q, false, 0, false, DIK_Q},
        Tastenfall{"Z", Qt::Key_Z, false, 0, false, DIK_Z}, Tastenfall{"M", Qt::Key_M, false, 0, false, DIK_M},
        Tastenfall{"Null", Qt::Key_0, false, 0, false, DIK_0}, Tastenfall{"Eins", Qt::Key_1, false, 0, false, DIK_1},
        Tastenfall{"Neun", Qt::Key_9, false, 0, false, DIK_9}, Tastenfall{"F1", Qt::Key_F1, false, 0, false, DIK_F1},
        Tastenfall{"F10", Qt::Key_F10, false, 0, false, DIK_F10},
        Tastenfall{"F12", Qt::Key_F12, false, 0, false, DIK_F12},
        Tastenfall{"Leertaste", Qt::Key_Space, false, 0, false, DIK_SPACE},
        Tastenfall{"Umschalt", Qt::Key_Shift, false, 0, false, DIK_LSHIFT},
        Tastenfall{"Strg", Qt::Key_Control, false, 0, false, DIK_LCONTROL},
        Tastenfall{"Alt", Qt::Key_Alt, false, 0, false, DIK_LMENU},
        Tastenfall{"Tab", Qt::Key_Tab, false, 0, false, DIK_TAB},
        Tastenfall{"RueckTab", Qt::Key_Backtab, false, 0, false, DIK_TAB},
        Tastenfall{"Hoch", Qt::Key_Up, false, 0, false, DIK_UP},
        Tastenfall{"Links", Qt::Key_Left, false, 0, false, DIK_LEFT},
        Tastenfall{"Entf", Qt::Key_Delete, false, 0, false, DIK_DELETE},
        Tastenfall{"Eingabe", Qt::Key_Return, false, 0, false, DIK_RETURN},
        Tastenfall{"Ziffernblock5", Qt::Key_5, true, 0, false, DIK_NUMPAD5},
        Tastenfall{"Ziffernblock0", Qt::Key_0, true, 0, false, DIK_NUMPAD0},
        Tastenfall{"ZiffernblockPlus", Qt::Key_Plus, true, 0, false, DIK_ADD},
        Tastenfall{"ZiffernblockEingabe", Qt::Key_Enter, true, 0, false, DIK_NUMPADENTER},
        Tastenfall{"ZiffernblockHoch", Qt::Key_Up, true, 0, false, DIK_UP},
        Tastenfall{"UmlautOhneNativenCode", Qt::Key_Adiaeresis, false, 0, false, 0},
        Tastenfall{"Unbekannt", Qt::Key_unknown, false, 0, false, 0},
        // Native codes give the key's place, whatever the layout says.
        Tastenfall{"NativA", Qt::Key_Q, false, 38, true, DIK_A},
        Tastenfall{"NativUmlautAe", Qt::Key_Adiaeresis, false, 48, true, DIK_APOSTROPHE},
        Tastenfall{"NativEsc", Qt::Key_Escape, false, 9, true, DIK_ESCAPE},
        Tastenfall{"NativF12", Qt::Key_F12, false, 96, true, DIK_F12},
        Tastenfall{"NativRechtsUmschalt", Qt::Key_Shift, false, 62, true, DIK_RSHIFT},
        Tastenfall{"NativRechtsStrg", Qt::Key_Control, false, 105, true, DIK_RCONTROL},
        Tastenfall{"NativAltGr", Qt::Key_AltGr, false, 108, true, DIK_RMENU},
        // Beyond the shared range the key's meaning decides.
        Tastenfall{"NativPfeilHoch", Qt::Key_Up, false, 111, true, DIK_UP},
        Tastenfall{"NativZiffernblockEingabe", Qt::Key_Enter, true, 104, true, DIK_NUMPADENTER},
        Tastenfall{"NativOhneGueltigkeit", Qt::Key_Up, false, 38, false, DIK_UP}),
    [](const testing::TestParamInfo<Tastenfall>& info) { return info.param.name; });

// Back and Forward are Qt's first two extra buttons, so they take 3 and 4 and ExtraButton5 lands
// on 7, the last index. From ExtraButton6 on there is no index, and -1 says so.
TEST(Maustasten, Zuordnung) {
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::LeftButton), 0);
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::RightButton), 1);
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::MiddleButton), 2);
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::BackButton), 3);
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::ForwardButton), 4);
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::ExtraButton5), 7);
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::ExtraButton6), -1);
  // Move events carry NoButton, so it must not pass for button 0.
  EXPECT_EQ(DirectInputFilter::Tastenindex(Qt::NoButton), -1);
}

// ---- events through a filter on the application ------------------------------

struct Filter : testing::Test {
  // The filter goes in before the window is shown and the source is reset on both sides of that,
  // so each test starts with empty counts and a window that is already up.
  void SetUp() override {
    quelle.Zuruecksetzen();
    filter = std::make_unique<DirectInputFilter>(quelle);
    qApp->installEventFilter(filter.get());
    widget = std::make_unique<QWidget>();
    widget->resize(200, 150);
    widget->show();
    // The handle is null until the native window has been created, which show() does.
    fenster = widget->windowHandle();
    ASSERT_NE(fenster, nullptr);
    // Let the activation from showing pass before counting starts.
    QCoreApplication::processEvents();
    // Drops whatever showing the window fed in; the tests compare absolute sums, not differences.
    quelle.Zuruecksetzen();
  }
  // The filter comes off the application before the widget goes, so events from closing the window
  // no longer reach it.
  void TearDown() override {
    qApp->removeEventFilter(filter.get());
    widget.reset();
  }

  // sendEvent delivers at once and runs the application's event filters first, so the source can
  // be checked right after the call. It does not take ownership, which is why the events may live
  // on the stack.
  void Sende(QObject* ziel, QEvent& e) { QCoreApplication::sendEvent(ziel, &e); }
  // The local position stays at (5, 5) for every move, so a count can only come from the screen
  // position.
  void Bewege(QObject* ziel, QPointF global, Qt::MouseButtons knoepfe = Qt::NoButton) {
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), global, Qt::NoButton, knoepfe, Qt::NoModifier);
    Sende(ziel, e);
  }
  void Knopf(QEvent::Type art, QPointF global, Qt::MouseButton knopf) {
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does.
    const Qt::MouseButtons gehalten = art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(knopf);
    QMouseEvent e(art, QPointF(5, 5), global, knopf, gehalten, Qt::NoModifier);
    Sende(fenster, e);
  }
  // The angle goes into the vertical part of angleDelta, where one wheel notch is usually 120; the
  // pixel delta stays empty.
  void Rad(QObject* ziel, int winkel) {
    QWheelEvent e(QPointF(5, 5), QPointF(50, 50), QPoint(), QPoint(0, winkel), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    Sende(ziel, e);
  }
  // This constructor leaves the native scan code at 0, so these tests go by the Qt key.
  void Taste(QEvent::Type art, int key, bool wiederholt = false) {
    QKeyEvent e(art, key, Qt::NoModifier, QString(), wiederholt);
    Sende(fenster, e);
  }
  // Sends the state change directly to the application object, so the test does not depend on the
  // window system really switching focus.
  void Zustand(Qt::ApplicationState s) {
    QApplicationStateChangeEvent e(s);
    Sende(qApp, e);
  }

  // Declared before the filter that is built on it: members are destroyed in reverse order, so the
  // source outlives the filter.
  Eingabequelle quelle;
  std::unique_ptr<DirectInputFilter> filter;
  std::unique_ptr<QWidget> widget;
  // Belongs to the widget and is dangling once TearDown has reset that.
  QWindow* fenster = nullptr;
};

TEST_F(Filter, MausbewegungAusDenBildschirmpositionen) {
  Bewege(fenster, {100, 100});
  // The first move only sets the starting point; there is no earlier position to measure from.
  EXPECT_EQ(quelle.X(), 0u);
  Bewege(fenster, {103, 98});
  Bewege(fenster, {110, 90});
  // 3 from the second move and 7 from the third; in Y it is -2 and -8.
  EXPECT_EQ(quelle.X(), 10u);
  // The cast brings back the sign of a sum below zero.
  EXPECT_EQ(static_cast<int32_t>(quelle.Y()), -10);
  // A press elsewhere counts the way there too.
  Knopf(QEvent::MouseButtonPress, {120, 90}, Qt::LeftButton);
  EXPECT_EQ(quelle.X(), 20u);
  EXPECT_TRUE(quelle.TasteGedrueckt(0));
  Knopf(QEvent::MouseButtonRelease, {120, 90}, Qt::LeftButton);
  EXPECT_FALSE(quelle.TasteGedrueckt(0));
  Knopf(QEvent::MouseButtonPress, {120, 90}, Qt::RightButton);
  EXPECT_TRUE(quelle.TasteGedrueckt(1));
}

TEST_F(Filter, EreignisseAnWidgetsZaehlenNurAmFenster) {
  Bewege(fenster, {10, 10});
  // Qt hands window events on to the widget and to its parents; each of
  // those deliveries must not count again.
  Bewege(widget.get(), {500, 500});
  Rad(widget.get(), 120);
  // Counting the widget's move as well would give 490 here.
  EXPECT_EQ(quelle.X(), 0u);
  EXPECT_EQ(quelle.Z(), 0u);
  Rad(fenster, 120);
  Rad(fenster, -240);
  // One notch up and two down: 120 - 240.
  EXPECT_EQ(static_cast<int32_t>(quelle.Z()), -120);
}

TEST_F(Filter, TastenOhneWiederholungen) {
  Taste(QEvent::KeyPress, Qt::Key_A);
  EXPECT_EQ(quelle.Tastatur()[DIK_A], Gedrueckt);
  // Auto-repeat sends release/press pairs while the key stays down.
  Taste(QEvent::KeyRelease, Qt::Key_A, true);
  // The repeat flag marks this release as not real, so the key must stay down.
  EXPECT_EQ(quelle.Tastatur()[DIK_A], Gedrueckt);
  Taste(QEvent::KeyPress, Qt::Key_Shift);
  Taste(QEvent::KeyRelease, Qt::Key_A);
  // Releasing one key clears its own place only; Shift stays held.
  EXPECT_EQ(quelle.Tastatur()[DIK_A], 0);
  EXPECT_EQ(quelle.Tastatur()[DIK_LSHIFT], Gedrueckt);
  // A key without a place changes nothing.
  Taste(QEvent::KeyPress, Qt::Key_unknown);
  int gedrueckt = 0;
  for (uint8_t b : quelle.Tastatur()) gedrueckt += b != 0;
  // Only Shift is left. Had the unknown key been written to place 0, the count would be 2.
  EXPECT_EQ(gedrueckt, 1);
}

TEST_F(Filter, VordergrundFolgtDemAnwendungszustand) {
  Taste(QEvent::KeyPress, Qt::Key_Space);
  Knopf(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
  Zustand(Qt::ApplicationInactive);
  // Losing the foreground also lets go of held keys and buttons, as their releases may go to
  // another program.
  EXPECT_FALSE(quelle.IstImVordergrund());
  EXPECT_EQ(quelle.Tastatur()[DIK_SPACE], 0);
  EXPECT_FALSE(quelle.TasteGedrueckt(0));
  Bewege(fenster, {40, 40});
  // Moves in the background are not counted.
  EXPECT_EQ(quelle.X(), 0u);
  Zustand(Qt::ApplicationActive);
  EXPECT_TRUE(quelle.IstImVordergrund());
  // The pointer comes back somewhere else: no jump from the old place.
  Bewege(fenster, {300, 300});
  // Measured from (40, 40) this would be 260; the first move after activation sets a new starting
  // point instead.
  EXPECT_EQ(quelle.X(), 0u);
  Bewege(fenster, {302, 301});
  EXPECT_EQ(quelle.X(), 2u);
  EXPECT_EQ(quelle.Y(), 1u);
}

// ---- the installed filter feeds the mouse devices ------------------------------

TEST(InstallierterFilter, MausGeraetLiestWasQtMeldet) {
  // Called twice on purpose; the count of filters further down shows that the second call adds
  // none.
  InstalliereDirectInput();
  InstalliereDirectInput();
  // This source is shared by the whole process, so what earlier tests left in it has to go first.
  Systemeingabe().Zuruecksetzen();
  QApplicationStateChangeEvent aktiv(Qt::ApplicationActive);
  QCoreApplication::sendEvent(qApp, &aktiv);
  ASSERT_TRUE(Systemeingabe().IstImVordergrund());

  QWidget w;
  w.resize(100, 100);
  w.show();
  QWindow* fenster = w.windowHandle();
  ASSERT_NE(fenster, nullptr);
  CDInputMouse maus;
  ASSERT_EQ(maus.CreateDevice(&w), DI_OK);
  ASSERT_EQ(maus.Acquire(), DI_OK);

  auto bewege = [&](QPointF p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(1, 1), p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fenster, &e);
  };
  // Sets the starting point; the next move then gives 16 - 10 = 6 and 7 - 10 = -3. The press and
  // the wheel stay at (16, 7) and add no way.
  bewege({10, 10});
  bewege({16, 7});
  QMouseEvent druck(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(16, 7), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(fenster, &druck);
  QWheelEvent rad(QPointF(1, 1), QPointF(16, 7), QPoint(), QPoint(0, -120), Qt::LeftButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(fenster, &rad);
  // One filter only, however often it was installed: each event counts once.
  int filterAnzahl = 0;
  // Looks at direct children only, so it relies on the installed filter having the application as
  // its parent.
  for (QObject* kind : qApp->children()) filterAnzahl += dynamic_cast<DirectInputFilter*>(kind) != nullptr;
  EXPECT_EQ(filterAnzahl, 1);

  ASSERT_EQ(maus.ReadMouseDelta(), DI_OK);
  EXPECT_EQ(maus.Zustand().lX, 6);
  EXPECT_EQ(maus.Zustand().lY, -3);
  EXPECT_EQ(maus.Zustand().lZ, -120);
  EXPECT_TRUE(maus.Taste(0));
  // A read hands out the movement since the last one, so the second gives 0, while a held button
  // is a state and stays reported.
  ASSERT_EQ(maus.ReadMouseDelta(), DI_OK);
  EXPECT_EQ(maus.Zustand().lX, 0);
  EXPECT_TRUE(maus.Taste(0));

  QApplicationStateChangeEvent inaktiv(Qt::ApplicationInactive);
  QCoreApplication::sendEvent(qApp, &inaktiv);
  bewege({90, 90});
  // The failed read must also leave the device's own state empty, so a caller that ignores the
  // result sees neither movement nor a held button.
  EXPECT_EQ(maus.ReadMouseDelta(), DIERR_INPUTLOST);
  EXPECT_EQ(maus.Zustand().lX, 0);
  EXPECT_FALSE(maus.Taste(0));
  // The installed filter and its source outlive this test, so the source is put back in the
  // foreground for those that follow.
  QCoreApplication::sendEvent(qApp, &aktiv);
}

}  // namespace

// Input as the window system delivers it: to the window, then to the widget
// under it and, as plain widgets ignore it, on to each parent.
TEST_F(Filter, WieDasFenstersystemLiefertZaehltJedesEreignisEinmal) {
  // Owned by the parent widget, which deletes it in TearDown.
  auto* innen = new QWidget(widget.get());
  // Covers 20 to 119 in both directions, so the positions (30, 30) and (37, 25) used below lie on
  // the inner widget.
  innen->setGeometry(20, 20, 100, 100);
  innen->show();
  innen->setFocus();
  // QTest takes positions inside the window; their difference on the screen is the same, 37 - 30 =
  // 7 and 25 - 30 = -5.
  QTest::mouseMove(fenster, QPoint(30, 30));
  QTest::mouseMove(fenster, QPoint(37, 25));
  EXPECT_EQ(quelle.X(), 7u);
  EXPECT_EQ(static_cast<int32_t>(quelle.Y()), -5);
  QTest::mousePress(fenster, Qt::LeftButton, Qt::NoModifier, QPoint(37, 25));
  EXPECT_TRUE(quelle.TasteGedrueckt(0));
  QTest::mouseRelease(fenster, Qt::LeftButton, Qt::NoModifier, QPoint(37, 25));
  EXPECT_FALSE(quelle.TasteGedrueckt(0));
  QTest::keyPress(fenster, Qt::Key_Space);
  EXPECT_EQ(quelle.Tastatur()[DIK_SPACE], Gedrueckt);
  QTest::keyRelease(fenster, Qt::Key_Space);
  EXPECT_EQ(quelle.Tastatur()[DIK_SPACE], 0);
}
