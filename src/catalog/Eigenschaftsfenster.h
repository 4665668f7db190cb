#pragma once
// The window of a scene view's property dialog, as the view holds it. The
// view builds one with its own owner interface when it is created; the
// catalogue's ui library installs the builder of the real dialog at start-up.
// Until then (and after a reset) a stand-in that opens nothing answers.

#include <functional>
#include <memory>

#include "catalog/Eigenschaftsdialog.h"

class Eigenschaftsfenster {
 public:
  virtual ~Eigenschaftsfenster() = default;
  // The view's command: creates the window when it has none; false when
  // there is none afterwards.
  virtual bool Oeffne() = 0;
  virtual bool HatFenster() const = 0;
  // The view is being destroyed: the closing steps with wParam 1.
  virtual void Schliessen() = 0;
  // The view's handler of message 1030 destroys the window.
  virtual void ZerstoereFenster() = 0;
};

using Eigenschaftsfensterbau = std::function<std::unique_ptr<Eigenschaftsfenster>(Eigenschaftsbesitzer& besitzer)>;

// Installs the builder; an empty one puts the stand-in back.
void SetzeEigenschaftsfensterbau(Eigenschaftsfensterbau bau);
std::unique_ptr<Eigenschaftsfenster> ErzeugeEigenschaftsfenster(Eigenschaftsbesitzer& besitzer);
