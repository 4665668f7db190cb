#pragma once
// Command user-interface state as the idle-time update pass collects it:
// update handlers write enabled, check and text; a sink (menu item, tool-bar
// button, or a test) takes the result.

#include <optional>
#include <string>

class CCmdUI {
 public:
  explicit CCmdUI(int id) : m_nID(id) {}
  virtual ~CCmdUI() = default;

  virtual void Enable(bool on = true) {
    m_enabled = on;
    m_enableChanged = true;
  }
  // 0 unchecked, 1 checked (a tool-bar button shows pressed).
  virtual void SetCheck(int check = 1) { m_check = check; }
  virtual void SetText(const std::string& text) { m_text = text; }

  int m_nID;
  bool m_bHandled = false;  // an update handler ran

  bool IsEnabled() const { return m_enabled; }
  bool EnableChanged() const { return m_enableChanged; }
  int Check() const { return m_check; }
  const std::optional<std::string>& Text() const { return m_text; }

 private:
  bool m_enabled = true;
  bool m_enableChanged = false;
  int m_check = 0;
  std::optional<std::string> m_text;
};
