/*
 * Holds the current application object in g_app for the free Afx functions, owns the templates and
 * the main frame, runs the idle update and keeps the recent-file list in memory and in the user
 * profile. LoadStdProfileSettings has to run before AddToRecentFileList, as it sets the limit,
 * which is otherwise 0.
 */
#include "platform/ui/WinApp.h"

#include <algorithm>

#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"

namespace {
CWinApp* g_app = nullptr;
constexpr const char* kRecentSection = "Recent File List";
std::string RecentEntry(std::size_t i) { return "File" + std::to_string(i + 1); }
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

int AfxMessageBox(const std::string& text, int type) {
  return ShowMessageBox(text, g_app != nullptr ? g_app->m_pszAppName : std::string(), type);
}

CMDIFrameWnd* AfxGetMainFrame() { return g_app != nullptr ? g_app->GetMainFrame() : nullptr; }

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  DestroyMainFrame();
  // The templates may go only now, because DestroyMainFrame closes the documents through them.
  m_templates.clear();
  // A later instance may have taken over the pointer, which then stays.
  if (g_app == this) g_app = nullptr;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl) { m_templates.push_back(std::move(tmpl)); }

CDocTemplate* CWinApp::GetDocTemplate(std::size_t index) const {
  return index < m_templates.size() ? m_templates[index].get() : nullptr;
}

void CWinApp::SetMainFrame(std::unique_ptr<CMDIFrameWnd> frame) { m_mainFrame = std::move(frame); }

void CWinApp::DestroyMainFrame() {
  // Frames hold views of the templates' documents: drop the documents
  // through their frames first, then the frame itself.
  for (auto& t : m_templates) t->CloseAllDocuments();
  m_mainFrame.reset();
}

bool CWinApp::OnIdle(long count) {
  if (count == 0 && m_mainFrame) m_mainFrame->OnUpdateCmdUI();
  return false;
}

void CWinApp::LoadStdProfileSettings(int count) {
  m_recentCount = count > 0 ? static_cast<std::size_t>(count) : 0;
  m_recentFiles.clear();
  // Empty entries are skipped, so File1 and File3 alone load as two adjacent entries.
  for (std::size_t i = 0; i < m_recentCount; ++i) {
    std::string file = UserProfile::GetProfileString(kRecentSection, RecentEntry(i).c_str(), "");
    if (!file.empty()) m_recentFiles.push_back(std::move(file));
  }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (m_recentCount == 0 || path.empty()) return;
  // Removing the path first prevents a duplicate: with a limit of 3, adding b to a, b, c gives b,
  // a, c, while adding d gives d, a, b.
  m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
  m_recentFiles.insert(m_recentFiles.begin(), path);
  if (m_recentFiles.size() > m_recentCount) m_recentFiles.resize(m_recentCount);
  WriteRecentFiles();
}

void CWinApp::WriteRecentFiles() const {
  // Every slot up to the limit is written, with null past the end of the list.
  for (std::size_t i = 0; i < m_recentCount; ++i)
    UserProfile::WriteProfileString(kRecentSection, RecentEntry(i).c_str(),
                                    i < m_recentFiles.size() ? m_recentFiles[i].c_str() : nullptr);
}
