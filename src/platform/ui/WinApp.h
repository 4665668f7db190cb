#pragma once
// The application object: its document templates in their fixed order, the
// main frame and the idle hook. One instance at a time.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIFrameWnd.h"

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  void AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
  const std::vector<std::unique_ptr<CDocTemplate>>& DocTemplates() const { return m_templates; }
  // Template by registration order (0 first); nullptr when out of range.
  CDocTemplate* GetDocTemplate(std::size_t index) const;

  void SetMainFrame(std::unique_ptr<CMDIFrameWnd> frame);
  CMDIFrameWnd* GetMainFrame() const { return m_mainFrame.get(); }
  // Destroys the main frame, then every document.
  void DestroyMainFrame();

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }
  // count 0: the first idle call after messages; runs the update pass.
  // Returns true while more idle work is wanted.
  virtual bool OnIdle(long count);

  // Reads the recent-file list ("Recent File List", File1 ..) of the user
  // profile, keeping up to count entries; 0 keeps none.
  void LoadStdProfileSettings(int count);
  // Puts the path first in the recent-file list and writes the list back;
  // nothing happens while no list was loaded.
  void AddToRecentFileList(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

  // The caption of the application's message boxes.
  std::string m_pszAppName;

 private:
  void WriteRecentFiles() const;

  std::vector<std::string> m_recentFiles;
  std::size_t m_recentCount = 0;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::unique_ptr<CMDIFrameWnd> m_mainFrame;
};

CWinApp* AfxGetApp();
// A message box captioned with the application's name; returns the answer.
int AfxMessageBox(const std::string& text, int type);
CMDIFrameWnd* AfxGetMainFrame();
