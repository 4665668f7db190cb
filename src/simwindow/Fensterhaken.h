#pragma once
// What a scene window needs of windows that are not its own: the modeless
// dialogs of other subsystems that its view owns (property dialog,
// collision log), and the main frame's bars and title. The program installs
// them at start-up; empty hooks do nothing and a view then has no such dialog.
#include <functional>
#include <memory>
#include <string>

class SzenenAnsicht;

// A modeless dialog that a scene view owns; its window comes and goes.
class Szenendialog {
 public:
  virtual ~Szenendialog() = default;
  virtual bool HatFenster() const = 0;
  // Gives the dialog the station and creates its window when it has none.
  virtual bool Erzeuge(int station) = 0;
  // Destroys the window; the dialog object stays.
  virtual void Zerstoere() = 0;
  // The dialog's own closing routine (the property dialog's writes back first).
  virtual void Schliesse() { Zerstoere(); }
};

using Szenendialogfabrik = std::function<std::unique_ptr<Szenendialog>(SzenenAnsicht& besitzer)>;

struct Szenenfensterhaken {
  // A null result counts as an allocation failure.
  Szenendialogfabrik Eigenschaftsdialog;
  Szenendialogfabrik Protokolldialog;
  // The main frame's catalogue bar is shown.
  std::function<bool()> KatalogSichtbar;
  // Hides the catalogue bar, the structure bar and the positioning tray.
  std::function<void()> VerbergeSzenenbalken;
  std::function<void(const std::string&)> SetzeHaupttitel;
  std::function<void()> SetzeMenuTexte;
  // Shows or hides the positioning tray (the measuring palette).
  std::function<void(bool)> ZeigeMesspalette;
  // The catalogue preview gives up the mouse it acquired (a scene view took the focus).
  std::function<void()> GibKatalogmausFrei;
};

Szenenfensterhaken& Fensterhaken();
