// Command routing, the update pass, timers by id and the document / view /
// frame life cycle of the MFC-shaped layer, all without a window.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "../../TempFolder.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace {

// Shared record of what ran and in which order: document questions and routed commands add to it,
// and the fixture empties it before a test.
std::vector<std::string> g_trace;

// Answers the question about saving from a flag instead of a dialog and notes that it was asked.
class TestDoc : public CDocument {
 public:
  bool saveAnswer = true;
  bool SaveModified() override {
    g_trace.push_back("ask");
    return saveAnswer;
  }
};
class TestView : public CView {};

// A document's path set as a save sets it: entered in the recent files.
void SpeichereUnter(const std::string& path) {
  // The document lives just for this call; what outlasts it is the entry in the recent files.
  CDocument doc;
  doc.SetPathName(path, true);
}
class TestChild : public CMDIChildWnd {};

// Builds an application with a main frame and one template, whose three factories supply the test
// classes. The application takes ownership of the template; tmpl merely points to it.
struct Layer : testing::Test {
  void SetUp() override {
    g_trace.clear();
    app.SetMainFrame(std::make_unique<CMDIFrameWnd>());
    app.AddDocTemplate(std::make_unique<CDocTemplate>(
        129, "\nKorvanta", [] { return std::make_unique<TestDoc>(); }, [] { return std::make_unique<TestChild>(); },
        [] { return std::make_unique<TestView>(); }));
    tmpl = app.GetDocTemplate(0);
  }
  CWinApp app;
  CDocTemplate* tmpl = nullptr;
};

// Each level of the route registers the same id; removing levels from the
// front shows the order view -> document -> child frame -> main frame -> app.
TEST_F(Layer, CommandsRouteViewDocumentChildMainApp) {
  // An empty path opens a new document, with view and frame, without needing a file.
  CDocument* doc = tmpl->OpenDocumentFile("");
  ASSERT_NE(doc, nullptr);
  CView* view = doc->GetFirstView();
  CFrameWnd* child = view->GetParentFrame();
  CMDIFrameWnd* main = app.GetMainFrame();
  ASSERT_EQ(main->MDIGetActive(), child);

  const int id = 32772;
  std::vector<CCmdTarget*> levels{view, doc, child, main, &app};
  std::vector<std::string> names{"view", "doc", "child", "main", "app"};
  // i is copied into the handler because the loop variable is gone when the handler runs; names
  // outlives the handlers' use and can be captured by reference.
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i]->OnCommand(id, [&, i] { g_trace.push_back(names[i]); });

  // In round i the first i levels have already lost their handler, so level i must answer, and it
  // alone: round 0 records "view", round 2 "child". A route that went on after the first handler
  // would record more than one name.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    g_trace.clear();
    EXPECT_TRUE(main->ExecuteCommand(id));
    EXPECT_EQ(g_trace, std::vector<std::string>{names[i]});
    EXPECT_TRUE(main->QueryCommandState(id).IsEnabled());
    levels[i]->RemoveCommand(id);
  }
  // With no level left the command is reported as not handled, and its state turns to disabled.
  EXPECT_FALSE(main->ExecuteCommand(id));
  EXPECT_FALSE(main->QueryCommandState(id).IsEnabled());
}

TEST_F(Layer, UnhandledCommandIsDisabledHandledIsEnabled) {
  CMDIFrameWnd* main = app.GetMainFrame();
  EXPECT_FALSE(main->QueryCommandState(1000).IsEnabled());
  EXPECT_FALSE(main->ExecuteCommand(1000));
  app.OnCommand(1000, [] {});
  EXPECT_TRUE(main->QueryCommandState(1000).IsEnabled());
}

TEST_F(Layer, UpdateHandlerDecidesEvenWithoutCommandHandler) {
  CMDIFrameWnd* main = app.GetMainFrame();
  main->OnUpdateCommandUI(2000, [](CCmdUI& ui) {
    ui.Enable(false);
    ui.SetCheck(1);
    ui.SetText("Starten");
  });
  // A command handler by itself would make the entry enabled, so the disabled state below comes
  // from the update handler.
  main->OnCommand(2000, [] {});
  CCmdUI ui = main->QueryCommandState(2000);
  EXPECT_FALSE(ui.IsEnabled());
  EXPECT_EQ(ui.Check(), 1);
  EXPECT_EQ(ui.Text().value_or(""), "Starten");
}

TEST_F(Layer, ActiveViewUpdateHandlerWinsOverMainFrame) {
  CDocument* doc = tmpl->OpenDocumentFile("");
  doc->GetFirstView()->OnUpdateCommandUI(3000, [](CCmdUI& ui) { ui.SetCheck(1); });
  // Both handlers set the check mark, to 1 and to 0. The result 1 shows that the view was asked
  // first and that the main frame did not overwrite its answer.
  app.GetMainFrame()->OnUpdateCommandUI(3000, [](CCmdUI& ui) { ui.SetCheck(0); });
  EXPECT_EQ(app.GetMainFrame()->QueryCommandState(3000).Check(), 1);
}

// Stands in for a menu entry or button: it names its command id and keeps the enabled state from
// each pass, so the length of seen also tells how many passes ran.
struct RecordingSink : CmdUISink {
  int id;
  std::vector<bool> seen;
  explicit RecordingSink(int i) : id(i) {}
  int CommandId() const override { return id; }
  void Apply(const CCmdUI& s) override { seen.push_back(s.IsEnabled()); }
};

TEST_F(Layer, IdleCountZeroRunsUpdatePassLaterCountsDoNot) {
  RecordingSink a(10), b(11);
  app.GetMainFrame()->AddCmdUISink(&a);
  app.GetMainFrame()->AddCmdUISink(&b);
  // Command 11 gets a handler and 10 does not, which makes the two sinks end up with different
  // states from the same pass.
  app.OnCommand(11, [] {});
  app.OnIdle(0);
  app.OnIdle(1);
  EXPECT_EQ(a.seen, std::vector<bool>{false});
  EXPECT_EQ(b.seen, std::vector<bool>{true});
}

struct Ticker : CTimerHost {
  std::vector<int> fired;
  void OnTimer(int id) override { fired.push_back(id); }
};

TEST(Timers, SetKillAndFireById) {
  Ticker t;
  // No backend is set in this test, so no time passes for these timers; FireTimer triggers them by
  // hand.
  t.SetTimer(5, 50);
  t.SetTimer(2, 25);
  EXPECT_EQ(t.TimerPeriod(5), 50);
  EXPECT_TRUE(t.FireTimer(5));
  EXPECT_TRUE(t.FireTimer(2));
  t.KillTimer(5);
  // A killed timer reports false and does not reach OnTimer, which is why 5 appears just once in
  // the list at the end. Its period reads as 0.
  EXPECT_FALSE(t.FireTimer(5));
  EXPECT_EQ(t.TimerPeriod(5), 0);
  t.SetTimer(2, 100);  // restart with a new period
  EXPECT_EQ(t.TimerPeriod(2), 100);
  EXPECT_EQ(t.fired, (std::vector<int>{5, 2}));
}

// Keeps started timers in a map instead of running them, with handles counting up from 1. An entry
// holds the period and the callback, so a test can look at the one and call the other.
struct FakeBackend : TimerBackend {
  std::map<int, std::pair<int, std::function<void()>>> running;
  int next = 1;
  int Start(int ms, std::function<void()> tick) override {
    running[next] = {ms, std::move(tick)};
    return next++;
  }
  void Stop(int h) override { running.erase(h); }
};

TEST(Timers, BackendStartsAndStopsAndHostDestructionStops) {
  FakeBackend backend;
  // The backend is static and shared by the timer hosts. It has to be reset before this local
  // object goes away, or later hosts would use a dangling pointer.
  CTimerHost::SetBackend(&backend);
  {
    // The inner scope ends the host's life while the backend still exists; its destructor must
    // stop both running timers.
    Ticker t;
    t.SetTimer(5, 50);
    ASSERT_EQ(backend.running.size(), 1u);
    EXPECT_EQ(backend.running.begin()->second.first, 50);
    // Plays the part of the clock: calling the stored callback must arrive as OnTimer with id 5,
    // not with the backend's handle.
    backend.running.begin()->second.second();
    EXPECT_EQ(t.fired, std::vector<int>{5});
    t.SetTimer(3, 100);
    EXPECT_EQ(backend.running.size(), 2u);
  }
  EXPECT_TRUE(backend.running.empty());
  CTimerHost::SetBackend(nullptr);
}

TEST_F(Layer, OpenFailsForMissingFileAndKeepsNothing) {
  // A failed open must also clear away what was created for it, so neither a document nor a child
  // frame may remain.
  EXPECT_EQ(tmpl->OpenDocumentFile("no/such/file.udf"), nullptr);
  EXPECT_TRUE(tmpl->Documents().empty());
  EXPECT_TRUE(app.GetMainFrame()->Children().empty());
}

TEST_F(Layer, ClosingModifiedDocumentAsksAndRefusalKeepsIt) {
  // The cast is valid because the template's factory creates TestDoc objects.
  auto* doc = static_cast<TestDoc*>(tmpl->OpenDocumentFile(""));
  doc->SetModifiedFlag();
  doc->saveAnswer = false;
  CFrameWnd* frame = doc->GetFirstView()->GetParentFrame();
  // The refusal must stop the close before anything is taken down; the document is still listed
  // and can be closed by the second attempt.
  EXPECT_FALSE(frame->OnClose());
  EXPECT_EQ(g_trace, std::vector<std::string>{"ask"});
  EXPECT_EQ(tmpl->Documents().size(), 1u);

  doc->saveAnswer = true;
  // The document and its frame go with this close, so the checks that follow ask the template and
  // the main frame instead of the old pointers.
  EXPECT_TRUE(frame->OnClose());
  EXPECT_TRUE(tmpl->Documents().empty());
  EXPECT_TRUE(app.GetMainFrame()->Children().empty());
  EXPECT_EQ(app.GetMainFrame()->MDIGetActive(), nullptr);
}

TEST_F(Layer, CloseDocumentRemovesFrameAndActivatesPrevious) {
  CDocument* first = tmpl->OpenDocumentFile("");
  CDocument* second = tmpl->OpenDocumentFile("");
  CFrameWnd* firstFrame = first->GetFirstView()->GetParentFrame();
  EXPECT_NE(app.GetMainFrame()->MDIGetActive(), firstFrame);
  // Closing from the document's side must take its frame along, and the activation falls back to
  // the frame opened before.
  second->OnCloseDocument();
  EXPECT_EQ(app.GetMainFrame()->MDIGetActive(), firstFrame);
  EXPECT_EQ(tmpl->Documents().size(), 1u);
}

TEST_F(Layer, FrameTitleFollowsDocumentUntilSetExplicitly) {
  CDocument* doc = tmpl->OpenDocumentFile("");
  CFrameWnd* frame = doc->GetFirstView()->GetParentFrame();
  doc->SetTitle("SPS1");
  EXPECT_EQ(frame->GetWindowText(), "SPS1");
  // Setting the text directly cuts the link to the document: the later SetTitle no longer reaches
  // the frame.
  frame->SetWindowText("Demo - SPS-Editor von Station 1");
  doc->SetTitle("other");
  EXPECT_EQ(frame->GetWindowText(), "Demo - SPS-Editor von Station 1");
}

TEST_F(Layer, AppDestructionWithOpenDocumentsIsClean) {
  tmpl->OpenDocumentFile("");
  tmpl->OpenDocumentFile("");
  // The main frame goes first, with two documents open; they must leave the template's list with
  // it, before the fixture destroys the application.
  app.DestroyMainFrame();
  EXPECT_TRUE(tmpl->Documents().empty());
}

}  // namespace

// The recent-file list: the newest first, no path twice, at most as many as
// loaded, written back to the profile; without a loaded list nothing is kept.
TEST(RecentFiles, NewestFirstOnceEachAndWrittenBack) {
  TempFolder tmp;
  UserProfile::SetFolderOverride(tmp.Path());
  UserProfile::WriteProfileString("Recent File List", "File1", "/p/Alt.prj");
  {
    CWinApp app;
    // Happens before the list is loaded, so this path must neither show up now nor after loading.
    SpeichereUnter("/p/Vorher.udf");
    EXPECT_TRUE(app.RecentFiles().empty());
    app.LoadStdProfileSettings(3);
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/p/Alt.prj"}));
    // With room for three, the list runs from Alt to A Alt, then B A Alt. Alt is already present
    // and moves to the front, giving Alt B A; C then pushes out A, leaving C Alt B.
    for (const char* p : {"/p/A.udf", "/p/B.udf", "/p/Alt.prj", "/p/C.udf"}) SpeichereUnter(p);
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/p/C.udf", "/p/Alt.prj", "/p/B.udf"}));
    CDocument doc;
    // Without the second argument the path is set but not entered in the recent files.
    doc.SetPathName("/p/Ohne.udf");
    EXPECT_EQ(doc.GetPathName(), "/p/Ohne.udf");
    EXPECT_EQ(app.RecentFiles().front(), "/p/C.udf");
  }
  // Read after the application's scope has ended, so these are the entries left in the profile.
  // File4 falls back to the given default because the list held three.
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File1", ""), "/p/C.udf");
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File2", ""), "/p/Alt.prj");
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File3", ""), "/p/B.udf");
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File4", "keine"), "keine");
  CWinApp wieder;
  // A smaller limit keeps the newest entries and drops B from the end.
  wieder.LoadStdProfileSettings(2);
  EXPECT_EQ(wieder.RecentFiles(), (std::vector<std::string>{"/p/C.udf", "/p/Alt.prj"}));
  // As long as the override is set, FilePath refers to the test's profile, so forgetting comes
  // first and lifting the override last.
  ForgetProfile(UserProfile::FilePath());
  UserProfile::SetFolderOverride({});
}
