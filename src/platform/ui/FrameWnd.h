#pragma once
// A frame window holding at most one view. Commands go to the active view
// (and so to its document), then to the frame itself.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/TimerHost.h"
#include "platform/ui/WindowPeer.h"

class CView;
class CDocument;
class QWidget;

// A window placement in the platform's layout of 11 words (44 bytes).
struct WINDOWPLACEMENT {
  std::int32_t length;  // 44 when stored, 0 never stored
  std::int32_t flags;
  std::int32_t showCmd;
  std::int32_t ptMinPosition[2];
  std::int32_t ptMaxPosition[2];
  std::int32_t rcNormalPosition[4];  // left, top, right, bottom
};
static_assert(sizeof(WINDOWPLACEMENT) == 44);
inline constexpr std::int32_t SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
                              SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_RESTORE = 9, SW_FORCEMINIMIZE = 11;

class CFrameWnd : public CCmdTarget, public CTimerHost {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  bool OnCmdMsg(int id, CCmdUI* ui) override;

  CView* GetActiveView() const { return m_view.get(); }
  CDocument* GetActiveDocument() const;
  void SetView(std::unique_ptr<CView> view);

  void SetWindowText(const std::string& title);
  const std::string& GetWindowText() const { return m_title; }
  // Title from the document unless the frame was given its own.
  virtual void OnUpdateFrameTitle();

  void ShowWindow(ShowMode mode);
  ShowMode GetShowMode() const { return m_show; }
  // The normal-state rectangle (left, top, right, bottom) of a stored
  // placement; an empty, inverted or off-range one is refused (false) and changes nothing.
  bool SetNormalRect(int links, int oben, int rechts, int unten);
  struct Rechteck {
    int links = 0, oben = 0, rechts = 0, unten = 0;
  };
  // Empty (all 0) until a placement was set.
  const Rechteck& NormalRect() const { return m_normal; }
  // The placement as stored: the normal rectangle and the show state
  // (minimised, maximised or normal). A rectangle SetNormalRect refuses
  // leaves the frame as it was (false).
  bool SetWindowPlacement(const WINDOWPLACEMENT& lage);
  void GetWindowPlacement(WINDOWPLACEMENT& lage) const;
  bool IsIconic() const { return m_show == ShowMode::Minimized; }
  bool IsZoomed() const { return m_show == ShowMode::Maximized; }

  void SetPeer(std::unique_ptr<WindowPeer> peer);
  WindowPeer* GetPeer() const { return m_peer.get(); }

  // The user asks to close: a document with this as its only frame is
  // closed (asking to save), otherwise just this frame. False: refused.
  virtual bool OnClose();
  // Destroys the frame and its view without asking.
  virtual void DestroyFrame();

  // The peer reports a show-state change made on screen.
  void PeerShowChanged(ShowMode mode) { m_show = mode; }
  // The peer reports a new normal-state place and size made on screen (kept
  // once the frame has a placement of its own); then the frame's OnMove runs.
  void PeerNormalGeometry(int x, int y, int breite, int hoehe);
  virtual void OnMove() {}
  // The idle-time update of the frame's own bars (status bar, tool bars).
  virtual void OnIdleUpdateCmdUI() {}
  // The widget the peer shows: the view's widget unless a frame builds its own around it.
  virtual QWidget* CreateFrameWidget();

 protected:
  bool m_ownTitle = false;

 private:
  std::unique_ptr<CView> m_view;
  std::unique_ptr<WindowPeer> m_peer;
  std::string m_title;
  ShowMode m_show = ShowMode::Hidden;
  Rechteck m_normal;
};
