#pragma once
// A frame's status bar with fixed panes: each pane is as wide as its
// initial text, trailing blanks included, and shows every later text as it
// is given (blanks are not trimmed).
#include <QPointer>
#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;
class QMainWindow;

class CStatusBar {
 public:
  // Creates the bar at the bottom of the window with one pane per text.
  bool Create(QMainWindow* fenster, const std::vector<std::string>& anfangstexte);
  int PaneCount() const { return static_cast<int>(m_texte.size()); }
  // False for a pane that does not exist.
  bool SetPaneText(int pane, const std::string& text);
  std::string GetPaneText(int pane) const;
  // The width a pane got from its initial text, in pixels.
  int PaneWidth(int pane) const;
  QStatusBar* Bar() const { return m_bar; }

 private:
  QPointer<QStatusBar> m_bar;
  std::vector<QPointer<QLabel>> m_panes;
  std::vector<std::string> m_texte;
};
