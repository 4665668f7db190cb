#pragma once
// A document: its path, title, modified flag and its views. Commands not
// taken by the document go on to its template.

#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"

class CView;
class CDocTemplate;

class CDocument : public CCmdTarget {
 public:
  ~CDocument() override;

  bool OnCmdMsg(int id, CCmdUI* ui) override;

  // Overridables of a document's life.
  virtual bool OnNewDocument() {
    m_modified = false;
    return true;
  }
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  // Asked before the document closes with changes; false cancels closing.
  // The default answer keeps the changes unsaved and closes, callers that
  // must ask override it.
  virtual bool SaveModified() { return true; }
  // Closes every frame of the document and then deletes it.
  virtual void OnCloseDocument();

  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

  const std::string& GetPathName() const { return m_path; }
  // addToRecent: also enter the path in the application's recent-file list.
  void SetPathName(const std::string& path, bool addToRecent = false);
  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title);

  CDocTemplate* GetDocTemplate() const { return m_template; }
  const std::vector<CView*>& GetViews() const { return m_views; }
  CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

  // Tells every view that the document changed.
  void UpdateAllViews();

  void AddView(CView* view);
  void RemoveView(CView* view);

 private:
  friend class CDocTemplate;
  CDocTemplate* m_template = nullptr;
  std::vector<CView*> m_views;
  std::string m_path;
  std::string m_title;
  bool m_modified = false;
  bool m_closing = false;
};
