#include "platform/ui/WinApp.h"

#include "platform/services/Services.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

int AfxMessageBox(const std::string& text, int type) {
  return ShowMessageBox(text, g_app != nullptr ? g_app->m_pszAppName : std::string(), type);
}

CMDIFrameWnd* AfxGetMainFrame() { return g_app != nullptr ? g_app->GetMainFrame() : nullptr; }

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  DestroyMainFrame();
  m_templates.clear();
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
