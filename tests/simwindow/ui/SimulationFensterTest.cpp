// The scene window's document, frame and view on offscreen widgets.
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "SzenenfensterSupport.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/ui/KoerperKatalog.h"
#include "model/CollisionLog.h"
#include "platform/ui/Tastencodes.h"
#include "platform/ui/ToolTipCtrl.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/Szenenleisten.h"
#include "simwindow/ui/Szenensymbole.h"

namespace {

using namespace SzenenCmd;

// The trailing blanks belong to the texts set at creation, where they determine the pane widths.
// The idle update later writes the same texts without them.
const char* const Panetexte[4] = {"100 fps", "Messen nicht aktiv      ",
                                  "Auswahl: Kein Körper ausgewählt !            ",
                                  "Aktiv: Weltkoordinatensystem              "};

TEST_F(Szenenfenster, OpensAsTheStationsChildWithItsBarsAndPanes) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetWindowText(), "Demo - Simulation von S1: Presse");
  ASSERT_NE(dynamic_cast<CSimulationDoc*>(f->GetActiveDocument()), nullptr);
  // The document keeps a pointer back to its frame, which must be set once the window is open.
  EXPECT_EQ(dynamic_cast<CSimulationDoc*>(f->GetActiveDocument())->Rahmen, f);
  EXPECT_EQ(f->Ansichtsleiste()->windowTitle().toStdString(), "Ansicht ändern");
  EXPECT_EQ(f->Teileleiste()->windowTitle().toStdString(), "Position ändern");
  EXPECT_EQ(f->Erzeugerleiste()->windowTitle().toStdString(), "Erzeuger/Vernichter");
  ASSERT_EQ(f->Statusleiste().PaneCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f->Statusleiste().GetPaneText(i), Panetexte[i]) << i;
  // The blanks widen the panes.
  QFontMetrics m(f->Statusleiste().Bar()->font());
  // The pane has to be clearly wider than its visible text, which would not hold if the blanks
  // were trimmed before measuring.
  EXPECT_GT(f->Statusleiste().PaneWidth(1), m.horizontalAdvance(QStringLiteral("Messen nicht aktiv")) + 8);
  // Pressed at creation: rotate, viewer, grid.
  for (int id : {Rotieren, Betrachter, Basisgitter}) EXPECT_TRUE(f->KnopfGedrueckt(id)) << id;
  for (int id : {Linear, TeilBewegen, TeileMarkieren, Messen, Abdunkeln}) EXPECT_FALSE(f->KnopfGedrueckt(id)) << id;
  ASSERT_EQ(f->Erzeugerauswahl()->count(), 1);
  EXPECT_EQ(f->Erzeugerauswahl()->itemText(0).toStdString(), "Keine Elemente");
  EXPECT_FALSE(f->Erzeugerauswahl()->isEnabled());
  // The view took the station's camera and the scene's extents.
  CSimulationView* v = View();
  EXPECT_EQ(v->System().Augpunkt.z, -2000.0f);
  EXPECT_EQ(v->System().Szenenausdehnung[0], -500.0f);
  EXPECT_EQ(v->System().Szenenausdehnung[5], 500.0f);
  EXPECT_TRUE(v->HasTimer(CSimulationView::KameraTimer));
  EXPECT_EQ(v->TimerPeriod(CSimulationView::KameraTimer), 50);
}

TEST_F(Szenenfenster, FrameShowsTheSceneIconOfItsOwnInItsTitleBar) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  ASSERT_NE(f, nullptr);
  QApplication::processEvents();
  const QImage eigenes = Szenenfenstersymbol().pixmap(16, 16).toImage();
  // Two null images would compare equal, so the icon is checked to exist before the comparisons
  // below can mean anything.
  ASSERT_FALSE(eigenes.isNull());
  EXPECT_NE(eigenes, QApplication::windowIcon().pixmap(16, 16).toImage());
  EXPECT_EQ(f->Fenster()->windowIcon().pixmap(16, 16).toImage(), eigenes);
  auto* unterfenster = qobject_cast<QMdiSubWindow*>(f->Fenster()->parentWidget());
  ASSERT_NE(unterfenster, nullptr);
  // As an MDI child the window is wrapped in a sub window that draws the title bar. The icon must
  // therefore arrive there and not only on the inner widget.
  EXPECT_EQ(unterfenster->windowIcon().pixmap(16, 16).toImage(), eigenes);
}

TEST_F(Szenenfenster, PointerOverAToolBarButtonShowsItsCommandTextInTheStatusBar) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  ASSERT_NE(f, nullptr);
  f->Fenster()->show();
  QApplication::processEvents();
  struct Fall {
    CToolBar* leiste;
    int befehl;
    const char* text;
  };
  const Fall faelle[] = {
      {f->Ansichtsleistenobjekt(), Rotieren, "Bewegung auf Betrachtungskugel"},
      {f->Ansichtsleistenobjekt(), Linear, "Lineare Bewegung"},
      {f->Erzeugerleistenobjekt(), Szenenleiste::Erzeugerknoepfe()[0].Befehl,
       Szenenleiste::Erzeugerknoepfe()[0].Befehlstext},
  };
  for (const Fall& fall : faelle) {
    QToolButton* knopf = fall.leiste->Button(fall.befehl);
    ASSERT_NE(knopf, nullptr) << fall.befehl;
    const QPointF mitte(knopf->width() / 2.0, knopf->height() / 2.0);
    // The enter event is built and sent by hand, so the test depends neither on a real pointer nor
    // on where it happens to be.
    QEnterEvent hinein(mitte, mitte, QPointF(knopf->mapToGlobal(mitte.toPoint())));
    QApplication::sendEvent(knopf, &hinein);
    EXPECT_EQ(f->Statusleiste().Bar()->currentMessage().toStdString(), fall.text) << fall.befehl;
  }
  // The panes come back when the pointer leaves.
  QEvent hinaus(QEvent::Leave);
  QApplication::sendEvent(f->Ansichtsleistenobjekt()->Button(Rotieren), &hinaus);
  // An empty status tip clears the temporary message. While such a message is shown it covers the
  // panes, so it must be gone after leaving.
  QStatusTipEvent leer{QString()};
  QApplication::sendEvent(f->Ansichtsleistenobjekt()->Button(Rotieren), &leer);
  EXPECT_TRUE(f->Statusleiste().Bar()->currentMessage().isEmpty());
}

TEST_F(Szenenfenster, OpeningMirrorsTheActiveBaseIntoTheCatalogueAndFocusFreesThePreviewMouse) {
  // Starts with a base that is wrong for this window, station 1 and element 2, so that the check
  // can only pass if opening overwrites it.
  SetzeEinfuegebasis(1, 2, "Tisch");
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  EXPECT_EQ(Einfuegebasis.Station, 0);
  EXPECT_EQ(Einfuegebasis.Element, KeinVerweis);
  EXPECT_EQ(Einfuegebasis.Name, "Weltkoordinaten");

  auto* katalog = dynamic_cast<CKoerperKatalog*>(frame->Katalogbalken()->widget());
  ASSERT_NE(katalog, nullptr);
  // Capturing needs a mouse device, which a machine running the tests may lack; the rest is then
  // skipped and not failed.
  if (!katalog->MausBereit()) GTEST_SKIP() << "no mouse device for the preview here";
  katalog->Erfasse(true);
  ASSERT_TRUE(katalog->Erfasst());
  // The handler is called directly, so the result does not depend on the window system granting
  // the focus.
  View()->OnSetFocus();
  EXPECT_FALSE(katalog->Erfasst());
  // The view either holds the mouse now or has none ready; both are acceptable, as long as the
  // catalogue has let go.
  EXPECT_TRUE(View()->MausErfasst || !View()->Mausbereit);
}

TEST_F(Szenenfenster, IdleUpdateWritesTheRateWithoutDecimalsAndTheMeasuringPane) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  // The rate is rounded and not cut off: 24.6 has to appear as 25.
  Stationstabelle[0].Bildrate = 24.6f;
  frame->OnUpdateCmdUI();
  EXPECT_EQ(f->Statusleiste().GetPaneText(0), "25 fps");
  EXPECT_EQ(f->Statusleiste().GetPaneText(1), "Messen nicht aktiv");
  EXPECT_EQ(f->Statusleiste().GetPaneText(2), "Auswahl: Kein Körper ausgewählt !");
  EXPECT_EQ(f->Statusleiste().GetPaneText(3), "Aktiv: Weltkoordinatensystem");
  CSimulationView* v = View();
  v->ExecuteCommand(Messen);
  // The two values are the floor coordinates, and the second one is displayed as Z, not Y.
  v->Bodenpunkt[0] = -120;
  v->Bodenpunkt[1] = 40;
  v->AktiveBasis = KomponentenBit | 0;
  frame->OnUpdateCmdUI();
  EXPECT_EQ(f->Statusleiste().GetPaneText(1), "(X=-120,Z=40)");
  EXPECT_EQ(f->Statusleiste().GetPaneText(3), "Aktiv: Greifer");
  EXPECT_TRUE(f->KnopfGedrueckt(Messen));
  v->AktiveBasis = 0;
  std::snprintf(Stationstabelle[0].Koerperliste[0].Name, ElementnameLaenge, "%s", "Platte");
  frame->OnUpdateCmdUI();
  EXPECT_EQ(f->Statusleiste().GetPaneText(3), "Aktiv: Platte");
  // The frame keeps three buttons in step with the view.
  v->Auswahl.TeileMarkieren = 1;
  // Both states are written into the view directly, past the commands that would also set the
  // buttons. Only the idle update can bring the buttons into line.
  v->Abdunkeln = true;
  frame->OnUpdateCmdUI();
  EXPECT_TRUE(f->KnopfGedrueckt(TeileMarkieren));
  EXPECT_TRUE(f->KnopfGedrueckt(Abdunkeln));
}

// One stored placement and the window expected from it. The stored rectangle holds four edges
// while the expectation is a position and a size: {120, 40, 620, 440} becomes 500 wide and 400
// high.
struct Lagefall {
  const char* name;
  std::int32_t laenge, zeigen;
  std::int32_t rechteck[4];
  ShowMode erwartet;
  int links, oben, breite, hoehe;
};

// Opens and closes the same station once per case. In the last case the right edge 100 lies left
// of the left edge 500, so the rectangle is dropped as a whole and the window falls back to
// 700x600 at the origin.
TEST_F(Szenenfenster, OpensWhereTheLayoutStoredItOrAtTheOriginWith700x600) {
  const Lagefall faelle[] = {
      {"never stored", 0, 0, {0, 0, 0, 0}, ShowMode::Normal, 0, 0, 700, 600},
      {"stored normal", 44, SW_SHOWNORMAL, {120, 40, 620, 440}, ShowMode::Normal, 120, 40, 500, 400},
      {"stored maximised", 44, SW_SHOWMAXIMIZED, {10, 20, 410, 320}, ShowMode::Maximized, 10, 20, 400, 300},
      {"stored minimised", 44, SW_SHOWMINIMIZED, {30, 30, 330, 230}, ShowMode::Minimized, 30, 30, 300, 200},
      {"stored but unusable", 44, SW_SHOWNORMAL, {500, 500, 100, 100}, ShowMode::Normal, 0, 0, 700, 600},
  };
  for (const Lagefall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Fensterlage& lage = Anwendungsdaten.Simulationsfensterlage[0];
    // The slot is cleared in each round, so that nothing from the previous case, such as a
    // placement stored meanwhile, can leak into the next one.
    lage = {};
    lage.length = fall.laenge;
    lage.showCmd = fall.zeigen;
    std::memcpy(lage.rcNormalPosition, fall.rechteck, sizeof fall.rechteck);
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
    CSimulationFrm* f = Rahmen();
    ASSERT_NE(f, nullptr);
    // Maximised and minimised windows must still know their normal rectangle, which is why the
    // size is checked in these cases as well.
    EXPECT_EQ(f->GetShowMode(), fall.erwartet);
    const CFrameWnd::Rechteck& r = f->NormalRect();
    EXPECT_EQ(r.links, fall.links);
    EXPECT_EQ(r.oben, fall.oben);
    EXPECT_EQ(r.rechts - r.links, fall.breite);
    EXPECT_EQ(r.unten - r.oben, fall.hoehe);
    // Closing is needed so that the next round really opens a window and reads the slot again.
    StationWindows::SchliesseSimulation(0);
  }
}

TEST_F(Szenenfenster, MovingAndMaximisingStoreThePlacementInTheStationsSlot) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  CSimulationFrm* f = Rahmen(1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Lageverfolgung, 1);
  f->SetNormalRect(50, 60, 450, 360);
  // The handler is called by hand after the rectangle was set; it is the step that writes the
  // placement.
  f->OnMove();
  // A reference to the slot and not a copy, so the later checks see what maximising writes into
  // it.
  const Fensterlage& lage = Anwendungsdaten.Simulationsfensterlage[1];
  EXPECT_EQ(lage.length, 44);
  EXPECT_EQ(lage.showCmd, SW_SHOWNORMAL);
  EXPECT_THAT(lage.rcNormalPosition, testing::ElementsAre(50, 60, 450, 360));
  f->ShowWindow(ShowMode::Maximized);
  QApplication::processEvents();
  EXPECT_EQ(lage.showCmd, SW_SHOWMAXIMIZED);
  // Maximising changes the show command only. The stored rectangle must stay the normal one,
  // otherwise the window could not return to its former size.
  EXPECT_THAT(lage.rcNormalPosition, testing::ElementsAre(50, 60, 450, 360));
  // The next opening restores it maximised.
  StationWindows::SchliesseSimulation(1);
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  EXPECT_TRUE(Rahmen(1)->IsZoomed());
  EXPECT_EQ(Rahmen(1)->NormalRect().links, 50);
  // The other station's slot was never touched.
  EXPECT_EQ(Anwendungsdaten.Simulationsfensterlage[0].length, 0);
}

TEST_F(Szenenfenster, UserViewIsSavedAndRestoredIntoRecordAndScene) {
  Stationsdaten& st = Stationstabelle[0];
  // From the station file: the user view before any save.
  st.UserViewportX = 11;
  st.UserViewportY = 22;
  st.UserViewportZ = 33;
  // A negative sign turns the camera upside down, which makes it easy to tell whether the sign was
  // restored along with the position.
  st.UserSign = -1;
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  CSimulationFrm* f = Rahmen();
  // Restoring copies the user view into two places, the scene's camera and the station's current
  // view, so both are checked.
  f->ExecuteCommand(Benutzeransicht);
  EXPECT_EQ(v->System().Augpunkt.y, 22.0f);
  EXPECT_EQ(v->System().KameraOben, -1.0f);
  EXPECT_EQ(st.ViewportZ, 33.0f);
  EXPECT_EQ(st.Sign, -1.0f);
  // A preset, then save, then another preset and restore.
  v->ExecuteCommand(AnsichtHinten);
  EXPECT_EQ(st.ViewportZ, 2500.0f);
  // The preset has to bring its own up direction; the -1 of the user view before it must not
  // survive.
  EXPECT_EQ(v->System().KameraOben, 1.0f);
  // Saving takes the current view, so the user fields change from 33 and -1 to the preset's 2500
  // and 1.
  f->ExecuteCommand(BenutzeransichtSpeichern);
  EXPECT_EQ(st.UserViewportZ, 2500.0f);
  EXPECT_EQ(st.UserSign, 1.0f);
  // Moves away to a view with the opposite sign. Without this step the restore below could pass
  // without doing anything.
  v->ExecuteCommand(AnsichtUnten);
  EXPECT_EQ(st.Sign, -1.0f);
  // Through the main frame's route, as the tool bar sends it.
  frame->ExecuteCommand(Benutzeransicht);
  EXPECT_EQ(v->System().Augpunkt.z, 2500.0f);
  // The point looked at belongs to the saved view as well, not only the eye and the up direction.
  EXPECT_EQ(v->System().Zielpunkt.z, -500.0f);
  EXPECT_EQ(v->System().KameraOben, 1.0f);
  EXPECT_EQ(st.LookAtZ, -500.0f);
}

TEST_F(Szenenfenster, ClosingOneWindowStopsTheRunResetsAndClearsItsImage) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  Stationsdaten& st = Stationstabelle[0];
  // These counts limit what is cleared: two input bytes, one output byte and one analogue input.
  // Values placed beyond them serve as markers that must survive.
  st.AnzahlDE = 2;
  st.AnzahlDA = 1;
  st.AnzahlAE = 1;
  st.BildDE[0] = st.BildDE[1] = 0xFF;
  st.BildDE[5] = 0x11;  // beyond the station's bytes
  st.BildDA[0] = 0x0F;
  st.WertAE[0] = 5.0;
  st.WertAE[3] = 2.5;
  // A body of the other station moved away from its start.
  Stationstabelle[1].Koerperanzahl = 1;
  Koerperdaten& b = Stationstabelle[1].Koerperliste[0];
  // The body lies in the station that stays open. Closing station 0 ends the run for the project
  // as a whole and so returns this body from 999 to its start at 10.
  b.Flags = FlagFrei;
  b.Startlage[0] = 10;
  b.Position[0] = 999;
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  StationWindows::SchliesseSimulation(0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1], 1);
  EXPECT_EQ(b.Position[0], 10.0f);
  EXPECT_EQ(st.BildDE[0], 0);
  EXPECT_EQ(st.BildDE[1], 0);
  // With AnzahlDE at 2 the clearing covers the indexes 0 and 1, so index 5 keeps its value.
  EXPECT_EQ(st.BildDE[5], 0x11);
  EXPECT_EQ(st.BildDA[0], 0);
  EXPECT_EQ(st.WertAE[0], 0.0);
  // Index 3 lies beyond the single analogue input and is likewise left alone.
  EXPECT_EQ(st.WertAE[3], 2.5);
  EXPECT_EQ(frame->Fenster()->windowTitle().toStdString(), "Simulation Korvanta 2.0 - Demo");
}

// The three bars are shared by the scene windows, so they may only go when the last window does.
TEST_F(Szenenfenster, ClosingTheLastWindowHidesTheSceneBarsClosingOneOfTwoKeepsThem) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  for (QDockWidget* bar : {frame->Katalogbalken(), frame->Strukturbalken(), frame->Werkzeugbalken()}) bar->show();
  StationWindows::SchliesseSimulation(1);
  EXPECT_TRUE(frame->Katalogbalken()->isVisible());
  EXPECT_TRUE(frame->Strukturbalken()->isVisible());
  // The function returns 1 while a scene window is open and 0 when none is left.
  EXPECT_EQ(CSimulationDoc::AktualisiereLeisten(), 1);
  StationWindows::SchliesseSimulation(0);
  EXPECT_FALSE(frame->Katalogbalken()->isVisible());
  EXPECT_FALSE(frame->Strukturbalken()->isVisible());
  EXPECT_FALSE(frame->Werkzeugbalken()->isVisible());
  EXPECT_EQ(CSimulationDoc::AktualisiereLeisten(), 0);
}

// The catalogue's visibility decides for all three bars: if it is already hidden, closing the last
// window leaves the others as they are.
TEST_F(Szenenfenster, ClosingTheLastWindowLeavesTheBarsWhenTheCatalogueIsHidden) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  frame->Katalogbalken()->hide();
  frame->Strukturbalken()->show();
  StationWindows::SchliesseSimulation(0);
  EXPECT_TRUE(frame->Strukturbalken()->isVisible());
}

TEST_F(Szenenfenster, ModeButtonsAndShiftFollowTheViewsModes) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  CSimulationFrm* f = Rahmen();
  // Holding Shift switches from orbit to linear for as long as the key is down. Releasing it has
  // to restore the flags of the view and the buttons of the frame alike.
  v->OnKeyDown(Taste::Umschalt);
  EXPECT_TRUE(v->LinearModus);
  EXPECT_FALSE(v->Orbit);
  EXPECT_FALSE(f->KnopfGedrueckt(Rotieren));
  EXPECT_TRUE(f->KnopfGedrueckt(Linear));
  v->OnKeyUp(Taste::Umschalt);
  EXPECT_TRUE(v->Orbit);
  EXPECT_TRUE(f->KnopfGedrueckt(Rotieren));
  EXPECT_FALSE(f->KnopfGedrueckt(Linear));
  // Moving the part and moving the viewer exclude each other, so pressing one must release the
  // other.
  f->ExecuteCommand(TeilBewegen);
  EXPECT_TRUE(v->TeilModus);
  EXPECT_TRUE(f->KnopfGedrueckt(TeilBewegen));
  EXPECT_FALSE(f->KnopfGedrueckt(Betrachter));
  // A click on a tool button goes through the command, which sets the state.
  f->Knopf(Basisgitter)->trigger();
  EXPECT_FALSE(v->Gitter);
  // The setting exists twice, in the view and in what it hands to the drawing. The command must
  // change both, or the button and the picture would disagree.
  EXPECT_FALSE(v->Anzeige().Basisgitter);
  EXPECT_FALSE(f->KnopfGedrueckt(Basisgitter));
  f->Knopf(Abdunkeln)->trigger();
  EXPECT_TRUE(v->Anzeige().Abdunkeln);
  EXPECT_TRUE(f->KnopfGedrueckt(Abdunkeln));
  f->Knopf(Tooltips)->trigger();
  EXPECT_TRUE(v->Tooltips);
  EXPECT_TRUE(f->KnopfGedrueckt(Tooltips));
  // Focus loss forgets the held keys.
  v->OnKeyDown(Taste::Strg);
  // The release of a key held during focus loss goes to another window. Were the flag kept, the
  // next click would act as if Ctrl were still down.
  v->OnKillFocus();
  EXPECT_EQ(v->Auswahl.StrgGehalten, 0);
}

TEST_F(Szenenfenster, EditingCommandsReachTheirHandlersAndProducerCommandsWaitForATemplate) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  // The main frame asks its active child for command states, so the scene window has to be made
  // active first.
  frame->SetActiveChild(Rahmen());
  for (int id : {GeometrieUndLage, AuswahlAlsBasis, WeltAlsBasis, InBasisTransformieren, KopierenNach, VerschiebenNach,
                 Entfernen, KomponenteErstellen, KomponenteLoesen, KomponenteSpeichern, Hintergrundfarbe, Gitterfarbe,
                 TexturBelegen, TexturLoeschen})
    EXPECT_TRUE(frame->QueryCommandState(id).IsEnabled()) << id;
  // Docking only while measuring towards a neighbour; the producer commands
  // only with a template or a marking.
  for (int id : {AndockenPlusX, AndockenMinusZ, ErzeugerErster, ErzeugerLetzter}) {
    const CCmdUI ui = frame->QueryCommandState(id);
    // A command that nobody handles would be disabled too. This check makes sure that the state
    // was set by a handler and not by its absence.
    EXPECT_TRUE(ui.m_bHandled || ui.EnableChanged()) << id;
    EXPECT_FALSE(ui.IsEnabled()) << id;
  }
  for (int id : {AnsichtHinten, Rotieren, Messen, Basisgitter, Benutzeransicht, BenutzeransichtSpeichern})
    EXPECT_TRUE(frame->QueryCommandState(id).IsEnabled()) << id;
}

TEST_F(Szenenfenster, CtrlHashOpensTheCollisionLogOnceAndItsCancelClosesIt) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  CSimulationView* v = View(1);
  auto* log = dynamic_cast<Szenenprotokoll*>(v->Protokolldialog());
  ASSERT_NE(log, nullptr);
  // The scene's motions write into the log's model.
  EXPECT_EQ(v->System().Beziehungen.Protokoll, &log->Dialog().Modell());
  // The key alone must do nothing; the log opens only together with Ctrl.
  v->OnKeyDown(Taste::Raute);  // without Ctrl
  EXPECT_FALSE(log->HatFenster());
  // A leftover value from earlier; opening the log has to clear it.
  BreakpointMerker = 1;
  // No release follows in this test, so Ctrl stays held for the later presses of the hash key as
  // well.
  v->OnKeyDown(Taste::Strg);
  v->OnKeyDown(Taste::Raute);
  EXPECT_TRUE(log->HatFenster());
  EXPECT_EQ(ProtokollOffen, 1);
  EXPECT_EQ(BreakpointMerker, 0);
  EXPECT_EQ(log->Dialog().Station, 1);
  EXPECT_EQ(log->Dialog().Besitzer, log);
  // Sets the marker to 1 through the dialog's own button. This value then shows whether the next
  // key press opens the log anew, since a fresh opening would clear it.
  log->Dialog().breakpoint->click();
  EXPECT_EQ(BreakpointMerker, 1);
  // Open already: a second press changes nothing.
  v->OnKeyDown(Taste::Raute);
  EXPECT_EQ(BreakpointMerker, 1);
  // "Beenden" is the cancel, which the view answers as message 1031.
  log->Dialog().OnCancel();
  EXPECT_FALSE(log->HatFenster());
  EXPECT_EQ(ProtokollOffen, 0);
  // Closing clears the marker together with the open flag, so no breakpoint stays set without a
  // visible log.
  EXPECT_EQ(BreakpointMerker, 0);
  v->OnKeyDown(Taste::Raute);
  EXPECT_TRUE(log->HatFenster());
  // Closing the window takes the log with it.
  StationWindows::SchliesseSimulation(1);
  EXPECT_EQ(ProtokollOffen, 0);
}

TEST_F(Szenenfenster, HashKeyOfTheKeyboardIs191) {
  // On a German keyboard the hash and the apostrophe share one key, and the code names the key and
  // not the character. Both must therefore give the same value.
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_NumberSign), 191);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Apostrophe), 191);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Tab), 9);
  // Qt reports Shift with Tab as a key of its own, which has to map back to the ordinary Tab code.
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Backtab), 9);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Shift), 16);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Control), 17);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Space), 32);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_Delete), 46);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_A), 'A');
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_F1), 0x70);
  EXPECT_EQ(VirtuellerTastencode(Qt::Key_unknown), 0);
}

// Replaces the hook that creates the log dialog by one that returns an empty pointer. This happens
// after the base's SetUp, so that nothing done there can override it.
struct Fehlende : Szenenfenster {
  void SetUp() override {
    Szenenfenster::SetUp();
    Fensterhaken().Protokolldialog = [](SzenenAnsicht&) { return std::unique_ptr<Szenendialog>(); };
  }
};

TEST_F(Fehlende, ALogThatCannotBeHadIsReportedAndTheWindowWorksWithout) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  // Opening has to succeed although the dialog is missing; the failure shows up as a message and
  // not as a failed call.
  ASSERT_GE(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Benötigter Speicher nicht zugeteilt in:\n\nCSimulationView:1.1");
  EXPECT_EQ(boxen.Calls()[0].caption, "Fehlermeldung");
  CSimulationView* v = View();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Protokolldialog(), nullptr);
  v->OnKeyDown(Taste::Strg);
  v->OnKeyDown(Taste::Raute);
  EXPECT_EQ(ProtokollOffen, 0);
  // The closing handler must also cope with there being no dialog, just as the key presses above
  // do.
  v->OnProtokollGeschlossen();
  // The property dialog came before the log and is there.
  v->ExecuteCommand(Eigenschaften);
  EXPECT_EQ(EigenschaftsdialogOffen, 1);
}

TEST_F(Szenenfenster, ContextMenuOnlyWhileEditingAndNotWithThePropertyDialog) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 0;
  v->OnContextMenu(100, 100);
  EXPECT_EQ(v->OffenesKontextmenue(), nullptr);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  v->OnContextMenu(100, 100);
  ASSERT_NE(v->OffenesKontextmenue(), nullptr);
  EXPECT_EQ(v->OffenesKontextmenue()->objectName().toStdString(), "Menue196");
  const QList<QAction*> punkte = v->OffenesKontextmenue()->actions();
  ASSERT_EQ(punkte.size(), 3);
  EXPECT_EQ(punkte[2]->text().toStdString(), "Weltkoordinaten als aktive Basis");
  // Its commands are the view's.
  EXPECT_TRUE(punkte[0]->isEnabled());
  // The handler returns while the menu is still open and does not wait for a choice. This lets the
  // test inspect it, and it also means that the test has to close it.
  EXPECT_FALSE(v->OffenesKontextmenue()->isHidden());
  v->OffenesKontextmenue()->close();
}

TEST_F(Szenenfenster, CommandOfTheTrayMovesOnlyWithBothSlots) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  // Measuring slots for the command below. The first element is the one that moves, and the way
  // runs from the first point to the second, here (50, -20, 5).
  Messpalettenzustand palette;
  v->System().Messpalette = &palette;
  palette.Station = 0;
  palette.Element1 = 0;
  palette.Punkt1 = D3DXVECTOR3(0, 0, 0);
  palette.Punkt2 = D3DXVECTOR3(50, -20, 5);
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  v->ExecuteCommand(UmMessstreckeVerschieben);
  // Only the first slot is filled, so the body stays at 300. The project is nevertheless marked as
  // changed, because the command was carried out.
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Position[0], 300.0f);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  // The second slot only has to be filled for the move to happen; its element is not moved. The
  // body goes from 300 by 50 to 350.
  palette.Element2 = KomponentenBit | 0;
  v->ExecuteCommand(UmMessstreckeVerschieben);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Position[0], 350.0f);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Position[1], -20.0f);
  // Now the component is in the first slot and moves by the same way, while the points stay
  // unchanged.
  palette.Element1 = KomponentenBit | 0;
  v->ExecuteCommand(UmMessstreckeVerschieben);
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Position[0], -350.0f);
  // The scene holds a bare pointer to the local palette, which must be taken back before the
  // palette goes out of scope.
  v->System().Messpalette = nullptr;
}

}  // namespace

namespace {

TEST_F(Szenenfenster, ToolBarTipsAppearAfter1msAndStay10Seconds) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  frame->OnUpdateCmdUI();
  CToolTipCtrl& tip = f->Tipps(0);
  EXPECT_TRUE(tip.HatFenster());
  // The bar has 19 items, two of them separators; each of the remaining 17 buttons has a tip.
  EXPECT_EQ(tip.ToolCount(), 17);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 1);
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 10000);
  EXPECT_EQ(f->Tipps(1).ToolCount(), 2);
  // Over the "Linear verschieben" button the tip comes up after the delay.
  QWidget* knopf = f->Ansichtsleistenobjekt()->Button(Linear);
  ASSERT_NE(knopf, nullptr);
  tip.RelayMouseMove(knopf->geometry().center().x(), knopf->geometry().center().y());
  // Nothing is shown yet, because even a delay of one millisecond needs the event loop to run. The
  // wait that follows provides it.
  EXPECT_EQ(tip.GezeigterTool(), -1);
  QTest::qWait(20);
  EXPECT_EQ(tip.GezeigterTool(), Linear);
  EXPECT_EQ(tip.GezeigterText(), "Linear verschieben");
  // A point outside all tools takes the tip away at once, without another delay.
  tip.RelayMouseMove(-5, -5);
  EXPECT_EQ(tip.GezeigterTool(), -1);
  // Over the part bar's first label.
  f->Tipps(1).RelayMouseMove(10, 10);
  QTest::qWait(20);
  EXPECT_EQ(f->Tipps(1).GezeigterText(), "XYZ-Koordinaten des Körpers");
}

// One automatic value sets all three times: 400 gives 400 for the first appearance, ten times that
// for the display time and a fifth, 80, for the change to another tool.
TEST(Tooltip, AutomaticDelaySetsTheOthersAsThePlatformDoes) {
  CToolTipCtrl tip;
  tip.SetDelayTime(TTDT_AUTOMATIC, 400);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 400);
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 4000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_RESHOW), 80);
  // A time set on its own replaces the derived one, and a negative time, as set next, counts as
  // zero.
  tip.SetDelayTime(TTDT_AUTOPOP, 10000);
  EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 10000);
  tip.SetDelayTime(TTDT_INITIAL, -3);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 0);
  EXPECT_FALSE(tip.Create(nullptr));
  QWidget w;
  ASSERT_TRUE(tip.Create(&w));
  tip.AddTool(1110, QRect(0, 0, 20, 110), "Bezeichnung:  Box");
  // Adding the same id again must not create a second tool, so callers may update a tip by adding
  // it once more.
  tip.AddTool(1110, QRect(0, 0, 20, 110), "Bezeichnung:  Kiste");
  EXPECT_EQ(tip.ToolCount(), 1);
  // Destroying the window also drops the tools; after a new Create they would have to be added
  // again.
  tip.DestroyWindow();
  EXPECT_FALSE(tip.HatFenster());
  EXPECT_EQ(tip.ToolCount(), 0);
}

}  // namespace

namespace {

TEST_F(Szenenfenster, ContextMenuFollowsTheViewsSelection) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  EXPECT_EQ(v->ErmittleKontextmenue().Menue, MenueSzene);
  // The free box: one body, fixed, not the active base.
  v->AktualisiereAuswahl(Elementverweis{0});
  ASSERT_EQ(v->Auswahl.Koerper.Anzahl, 1);
  // A snapshot of the menu at this moment. After a change of flags, base or selection it has to be
  // fetched again, as the steps below do.
  Kontextmenue m = v->ErmittleKontextmenue();
  EXPECT_EQ(m.Menue, MenueAuswahl);
  EXPECT_TRUE(m.Eintrag(InBasisTransformieren)->Aktiv);
  EXPECT_FALSE(m.Eintrag(KomponenteLoesen)->Aktiv);
  // Free, it cannot be transformed into the base; as the base it offers no base.
  Stationstabelle[0].Koerperliste[0].Flags = FlagFrei;
  EXPECT_FALSE(v->ErmittleKontextmenue().Eintrag(InBasisTransformieren)->Aktiv);
  v->AktiveBasis = 0;
  EXPECT_FALSE(v->ErmittleKontextmenue().Eintrag(AuswahlAlsBasis)->Aktiv);
  // Back to the world as base, so that the docking checks are not influenced by the body being its
  // own base.
  v->AktiveBasis = KeinVerweis;
  // With measuring on, docking offers the directions that have a neighbour.
  v->ExecuteCommand(Messen);
  // Distances and commands use different orders: index 2 here belongs to the command with offset 4
  // below. Mixing them up would offer docking in the wrong direction.
  v->System().Abstaende[2] = 35.0f;  // +Z in the scene object's order
  m = v->ErmittleKontextmenue();
  ASSERT_NE(m.Andocken(), nullptr);
  EXPECT_TRUE(m.Andocken()->Aktiv);
  EXPECT_TRUE(m.Eintrag(AndockenPlusX + 4)->Aktiv);
  EXPECT_FALSE(m.Eintrag(AndockenPlusX + 2)->Aktiv);
  EXPECT_FALSE(m.Eintrag(AndockenPlusX)->Aktiv);
  // The same command switches measuring off again, so the component checks run without docking
  // distances.
  v->ExecuteCommand(Messen);
  // A body of the component selects the whole component.
  v->LoescheAuswahl();
  v->AktualisiereAuswahl(Elementverweis{1});
  // One body was picked, yet two are selected, because the component is always taken as a whole.
  ASSERT_EQ(v->Auswahl.Koerper.Anzahl, 2);
  m = v->ErmittleKontextmenue();
  EXPECT_TRUE(m.Eintrag(KomponenteLoesen)->Aktiv);
  EXPECT_TRUE(m.Eintrag(KomponenteSpeichern)->Aktiv);
  // A selection that already is a component can be dissolved or saved, but not be made into one
  // again.
  EXPECT_FALSE(m.Eintrag(KomponenteErstellen)->Aktiv);
  // As shown, the items follow the selection.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  v->OnContextMenu(50, 50);
  QMenu* menue = v->OffenesKontextmenue();
  ASSERT_NE(menue, nullptr);
  EXPECT_EQ(menue->objectName().toStdString(), "Menue192");
  ASSERT_EQ(menue->actions().size(), 11);
  EXPECT_EQ(menue->actions()[1]->text().toStdString(), "Eigenschaften ...");
  EXPECT_TRUE(menue->actions()[1]->isEnabled());
  EXPECT_TRUE(menue->actions()[0]->isEnabled());
  EXPECT_EQ(menue->actions()[8]->text().toStdString(), "Andocken an Nachbar");
  EXPECT_NE(menue->actions()[8]->menu(), nullptr);
  menue->close();
}

}  // namespace

namespace {

// The command is a toggle. The view, its display state, the project flag, the tool tray and the
// button have to change together in both directions.
TEST_F(Szenenfenster, MeasuringPaletteShowsTheTrayAndSetsItsFlag) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  v->ExecuteCommand(Messen);
  EXPECT_TRUE(v->Messen);
  EXPECT_TRUE(v->Anzeige().Messen);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 1);
  EXPECT_TRUE(frame->Werkzeugbalken()->isVisible());
  EXPECT_EQ(frame->Werkzeugbalken()->size(), QSize(310, 320));
  EXPECT_TRUE(v->Rahmen()->KnopfGedrueckt(Messen));
  v->ExecuteCommand(Messen);
  EXPECT_FALSE(v->Messen);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen], 0);
  EXPECT_FALSE(frame->Werkzeugbalken()->isVisible());
  EXPECT_FALSE(v->Rahmen()->KnopfGedrueckt(Messen));
}

}  // namespace

namespace {

TEST_F(Szenenfenster, PartModeStepsTheFieldsOnlyForAWholeSelection) {
  // The step widths come from the project settings: 5 for linear X and 15 for the turn about Z.
  Anwendungsdaten.MausLinearX = 5;
  Anwendungsdaten.MausRotationZ = 15;
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  CSimulationFrm* f = Rahmen();
  for (int i = 0; i < 6; ++i) f->Feld(i)->setText(QStringLiteral("10.00"));
  // A reading with a movement of 4 in the first value and the button held. The amount only gives
  // the direction: the field moves by one step of 5, not by 4 times 5.
  const Mauslesung rechts{4, 0, 0, true};
  // Nothing picked: nothing moves.
  v->BewegeAuswahlMitMaus(rechts);
  // The fields were filled by hand, so an unchanged 10.00 shows that a movement without a
  // selection does nothing.
  EXPECT_EQ(f->Feld(0)->text().toStdString(), "10.00");
  // The free box alone: X steps in linear mode (camera from the front: factor +1).
  v->AktualisiereAuswahl(Elementverweis{0});
  v->ExecuteCommand(Linear);
  v->BewegeAuswahlMitMaus(rechts);
  EXPECT_EQ(f->Feld(0)->text().toStdString(), "15.00");
  // In orbit mode the wheel turns C without a button.
  v->ExecuteCommand(Rotieren);
  // The third value is the wheel. Turning it back by 120 takes one step of 15 from 10 and gives
  // -5, with no button held.
  v->BewegeAuswahlMitMaus({0, 0, -120, false});
  EXPECT_EQ(f->Feld(5)->text().toStdString(), "-5.00");
  // With the box and the component marked, the box does not move alone.
  v->Auswahl.StrgGehalten = 1;
  v->AktualisiereAuswahl(Elementverweis{1});
  v->Auswahl.StrgGehalten = 0;
  v->Auswahl.GewaehlterKoerper = 0;
  v->ExecuteCommand(Linear);
  v->BewegeAuswahlMitMaus(rechts);
  // The picked body is only part of what is marked, so the field keeps 15.00 from the step before.
  EXPECT_EQ(f->Feld(0)->text().toStdString(), "15.00");
}

}  // namespace

namespace {

// Does not demand a fixed number of rows, since that depends on fonts and style. It derives from
// the measured widths whether the bars have to wrap and compares this with what happened.
TEST_F(Szenenfenster, BarsThatDoNotFitBesideEachOtherWrapIntoRows) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationFrm* f = Rahmen();
  frame->OnUpdateCmdUI();
  QApplication::processEvents();
  QToolBar* bars[3] = {f->Ansichtsleiste(), f->Teileleiste(), f->Erzeugerleiste()};
  for (QToolBar* b : bars) EXPECT_FALSE(b->visibleRegion().isEmpty() && b->isVisible() && b->width() < 40);
  // Every field of the part bar can be seen without the overflow button.
  const int breite = f->Fenster()->width();
  for (QToolBar* b : bars) EXPECT_LE(b->geometry().right(), breite) << b->windowTitle().toStdString();
  // A bar that lies lower than the one before it begins a new row.
  int reihen = 1;
  for (int i = 1; i < 3; ++i)
    if (bars[i]->y() > bars[i - 1]->y()) ++reihen;
  const int summe = bars[0]->sizeHint().width() + bars[1]->sizeHint().width() + bars[2]->sizeHint().width();
  // Both sides must agree: the bars wrap if their preferred widths exceed the window, and they
  // stay in one row if they fit.
  EXPECT_EQ(reihen > 1, summe > breite);
  EXPECT_TRUE(f->Feld(5)->isVisible());
}

}  // namespace
