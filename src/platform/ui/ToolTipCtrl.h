#pragma once
// A tool-tip control over a window: tools are rectangles of the window's
// client area with a text; the tip of the tool under the mouse appears after
// the initial delay and goes after the auto-pop time. The delays follow the
// platform's rules: setting the automatic delay sets the initial delay to
// it, the auto-pop time to ten times and the reshow delay to a fifth of it.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <string>
#include <vector>

class QWidget;

inline constexpr int TTDT_AUTOMATIC = 0;
inline constexpr int TTDT_RESHOW = 1;
inline constexpr int TTDT_AUTOPOP = 2;
inline constexpr int TTDT_INITIAL = 3;

class CToolTipCtrl : public QObject {
 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;

  // Binds the control to its window (relaying the window's mouse messages).
  bool Create(QWidget* fenster);
  void DestroyWindow();
  bool HatFenster() const { return m_fenster != nullptr; }

  void AddTool(int id, const QRect& rechteck, const std::string& text);
  void DelTool(int id);
  void SetDelayTime(int art, int ms);
  int GetDelayTime(int art) const;
  void SetMaxTipWidth(int breite) { m_maxBreite = breite; }
  int GetMaxTipWidth() const { return m_maxBreite; }
  int ToolCount() const { return static_cast<int>(m_tools.size()); }

  // A mouse message of the window (x, y in its client area); the bound
  // window's messages come here by themselves.
  void RelayMouseMove(int x, int y);
  void RelayLeave();

  // The tip on screen: its tool id (-1 none) and text.
  int GezeigterTool() const { return m_gezeigt; }
  const std::string& GezeigterText() const { return m_text; }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  struct Tool {
    int id;
    QRect rechteck;
    std::string text;
  };
  void Zeige();
  void Verberge();
  const Tool* ToolBei(int x, int y) const;

  QPointer<QWidget> m_fenster;
  std::vector<Tool> m_tools;
  int m_initial = 500, m_autopop = 5000, m_reshow = 100;
  int m_maxBreite = -1;
  int m_wartend = -1;  // tool whose tip waits for the initial delay
  int m_gezeigt = -1;
  std::string m_text;
  QPoint m_position;
  QTimer m_verzoegerung;
  QTimer m_dauer;
};
