#pragma once
// The on-screen side of a frame window. Frames work without one (tests and
// start-up before the screen exists keep the state in the frame itself);
// the Qt side gives each MDI child a peer on a QMdiSubWindow.

#include <string>

class QWidget;

enum class ShowMode { Hidden, Normal, Minimized, Maximized };

class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void Show(ShowMode mode) = 0;
  // Place and size of the frame when it is shown normally, in its parent's coordinates.
  virtual void SetNormalGeometry(int /*x*/, int /*y*/, int /*breite*/, int /*hoehe*/) {}
  // The frame is going away; the peer must not call back into it.
  virtual void Detach() = 0;
};
