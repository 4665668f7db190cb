// Child frames on QMdiSubWindows, menu actions as update sinks, dialogs.
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/QtMdiPeers.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace {

// Test double whose answer to SaveModified is switchable: with antwort false it refuses to be
// closed, and gefragt counts how often it was asked.
struct Doc : CDocument {
  bool antwort = true;
  int gefragt = 0;
  bool SaveModified() override {
    ++gefragt;
    return antwort;
  }
};

struct Peers : testing::Test {
  void SetUp() override {
    area.resize(800, 600);
    area.show();
    factory = std::make_unique<QtMdiPeerFactory>(&area);
    auto main = std::make_unique<CMDIFrameWnd>();
    // The frame gets a plain pointer while the fixture keeps ownership, so the factory has to
    // outlive the main frame.
    main->SetPeerFactory(factory.get());
    app.SetMainFrame(std::move(main));
    app.AddDocTemplate(std::make_unique<CDocTemplate>(
        129, "", [] { return std::make_unique<Doc>(); }, [] { return std::make_unique<CMDIChildWnd>(); },
        [] { return std::make_unique<CView>(); }));
  }
  void TearDown() override {
    // The main frame goes first, and queued events are then served while the area and the factory
    // still exist.
    app.DestroyMainFrame();
    QApplication::processEvents();
  }
  // Members are destroyed in reverse order: app first, then the factory, then the area the factory
  // was built on.
  QMdiArea area;
  std::unique_ptr<QtMdiPeerFactory> factory;
  CWinApp app;
};

TEST_F(Peers, ChildFrameShowsAsSubWindowWithItsTitleAndState) {
  CDocument* doc = app.GetDocTemplate(0)->OpenDocumentFile("");
  CFrameWnd* frame = doc->GetFirstView()->GetParentFrame();
  frame->SetWindowText("Demo - Simulation von S1");
  ASSERT_EQ(area.subWindowList().size(), 1);
  QMdiSubWindow* sub = area.subWindowList().front();
  EXPECT_EQ(sub->windowTitle().toStdString(), "Demo - Simulation von S1");
  EXPECT_EQ(QtMdiPeerFactory::FrameOf(sub), frame);
  // State is checked in both directions: the frame minimizes its subwindow, and maximizing the
  // subwindow through Qt is reported back to the frame.
  frame->ShowWindow(ShowMode::Minimized);
  EXPECT_TRUE(sub->isMinimized());
  sub->showMaximized();
  EXPECT_EQ(frame->GetShowMode(), ShowMode::Maximized);
}

TEST_F(Peers, ClosingTheSubWindowAsksTheDocumentFirst) {
  auto* doc = static_cast<Doc*>(app.GetDocTemplate(0)->OpenDocumentFile(""));
  doc->SetModifiedFlag();
  doc->antwort = false;
  QMdiSubWindow* sub = area.subWindowList().front();
  // With antwort false the close request reaches SaveModified once and the document stays in its
  // template's list.
  sub->close();
  EXPECT_EQ(doc->gefragt, 1);
  EXPECT_EQ(app.GetDocTemplate(0)->Documents().size(), 1u);
  doc->antwort = true;
  sub->close();
  // Queued events run before the lists are checked, so removal that finishes through the event
  // loop is counted as well.
  QApplication::processEvents();
  EXPECT_TRUE(app.GetDocTemplate(0)->Documents().empty());
  EXPECT_TRUE(area.subWindowList().empty());
}

TEST_F(Peers, ActionSinkTakesEnabledCheckAndText) {
  QAction a(QStringLiteral("Pause"));
  a.setCheckable(true);
  QActionSink sink(32874, &a);
  app.GetMainFrame()->AddCmdUISink(&sink);
  app.GetMainFrame()->OnUpdateCommandUI(32874, [](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(1);
    ui.SetText("Pause aus");
  });
  // The idle pass runs the update handler and carries its result into the action; registering the
  // handler alone is not what the test relies on.
  app.OnIdle(0);
  EXPECT_TRUE(a.isEnabled());
  EXPECT_TRUE(a.isChecked());
  EXPECT_EQ(a.text().toStdString(), "Pause aus");
  app.GetMainFrame()->RemoveCommand(32874);
  // Without a handler for the command, the next idle pass must disable the action.
  app.OnIdle(0);
  EXPECT_FALSE(a.isEnabled());
  // The frame lives until TearDown but sink and action are locals, so the sink is unregistered
  // before they go out of scope.
  app.GetMainFrame()->RemoveCmdUISink(&sink);
}

struct Zaehldialog : CDialog {
  int init = 0;
  bool OnInitDialog() override {
    ++init;
    StartePumpe();
    return true;
  }
};

TEST(Dialoge, ModalAndModelessWithTheFramePumpTimer) {
  int pumpen = 0;
  CDialog::SetzePumpe([&] { ++pumpen; });
  Zaehldialog modal;
  // DoModal blocks, so the checks are queued beforehand and run inside its event loop. Firing the
  // timer by hand and cancelling in the same callback leaves no time for a real 50 ms tick, hence
  // exactly one pump call.
  QTimer::singleShot(0, &modal, [&] {
    EXPECT_TRUE(modal.IsOpen());
    EXPECT_EQ(modal.TimerPeriod(PumpTimer), 50);
    modal.FireTimer(PumpTimer);
    modal.OnCancel();
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_FALSE(modal.HasTimer(PumpTimer));
  EXPECT_EQ(pumpen, 1);

  Zaehldialog modeless;
  ASSERT_TRUE(modeless.Create());
  EXPECT_TRUE(modeless.isVisible());
  EXPECT_TRUE(modeless.IsOpen());
  // No event loop runs between Create and OnOK, so only this call adds to the count, from 1 to 2.
  modeless.FireTimer(PumpTimer);
  modeless.OnOK();
  EXPECT_FALSE(modeless.IsOpen());
  EXPECT_FALSE(modeless.isVisible());
  EXPECT_EQ(pumpen, 2);
  // The pump callback is shared by the dialogs and refers to the local counter, so it is cleared
  // before that counter disappears.
  CDialog::SetzePumpe(nullptr);
}

}  // namespace
