#pragma once
// A tool bar with MFC's shape: buttons by command id in a row, separators
// (of a chosen width, to carry a control that lies over them), pressed
// states set by the program (TB_PRESSBUTTON), tool tips, and the idle-time
// update from a command target. The items are laid out in a client area of
// their own, so controls can be placed at fixed rectangles of it.
#include <QAction>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

class CCmdTarget;

inline constexpr int ID_SEPARATOR = 0;
inline constexpr int TB_PRESSBUTTON = 1027;  // WM_USER + 3

class CToolBar {
 public:
  struct ButtonSpec {
    int id = ID_SEPARATOR;
    std::string tooltip;
    QIcon icon;
  };
  static constexpr int ButtonWidth = 23, ButtonHeight = 22, SeparatorWidth = 8;

  explicit CToolBar(const std::string& title, QWidget* parent = nullptr);
  ~CToolBar();
  CToolBar(const CToolBar&) = delete;
  CToolBar& operator=(const CToolBar&) = delete;

  QToolBar* Widget() const { return m_bar; }
  // The area the items lie in; controls placed over separators are its children.
  QWidget* Client() const { return m_client; }

  void SetButtons(const std::vector<ButtonSpec>& buttons);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  int GetItemID(int index) const;
  int CommandToIndex(int id) const;
  // SetButtonInfo(index, ID_SEPARATOR, width): the item becomes a separator.
  void SetSeparator(int index, int width);
  // The item's rectangle in the client area.
  QRect GetItemRect(int index) const;

  // TB_PRESSBUTTON: wparam the command, lparam 1 pressed or 0 released;
  // returns 1 when the bar has the button.
  long SendMessage(int message, int wparam, long lparam);
  bool PressButton(int id, bool pressed);
  bool IsButtonPressed(int id) const;
  bool IsButtonEnabled(int id) const;
  QToolButton* Button(int id) const;
  // The button's action: its checked state is the pressed state.
  QAction* Action(int id) const;
  // The command text the frame's status bar shows while the pointer is over the button.
  void SetStatusText(int id, const std::string& text);

  // A click carries the command out on the target.
  void SetCommandTarget(CCmdTarget* target) { m_target = target; }
  // The idle update: each button's enabled state from the target's route;
  // its pressed state only where an update handler set a check.
  void OnUpdateCmdUI(CCmdTarget& target);

 private:
  struct Item {
    int id = ID_SEPARATOR;
    int width = SeparatorWidth;
    QPointer<QToolButton> button;
    QPointer<QAction> action;
  };
  void Layout();

  // The window the bar docks in may delete it first.
  QPointer<QToolBar> m_bar;
  QPointer<QWidget> m_client;
  std::vector<Item> m_items;
  CCmdTarget* m_target = nullptr;
};
