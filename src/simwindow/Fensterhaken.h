#pragma once
// What a scene window needs of windows that are not its own: the modeless
// dialogs of other subsystems that its view owns (property dialog,
// collision log), and the main frame's bars and title. The program installs
// them at start-up; empty hooks do nothing and a view then has no such dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalog/Komponentenangaben.h"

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
using Robotdialogfabrik = std::function<std::unique_ptr<Szenendialog>(SzenenAnsicht& besitzer, int roboter)>;

struct Szenenfensterhaken {
  // A null result counts as an allocation failure.
  Szenendialogfabrik Eigenschaftsdialog;
  Szenendialogfabrik Protokolldialog;
  // The teach list of one robot slot (eight per view).
  Robotdialogfabrik Teachliste;
  // The main frame's catalogue bar is shown.
  std::function<bool()> KatalogSichtbar;
  // Hides the catalogue bar, the structure bar and the positioning tray.
  std::function<void()> VerbergeSzenenbalken;
  std::function<void(const std::string&)> SetzeHaupttitel;
  std::function<void()> SetzeMenuTexte;
  // Shows or hides the positioning tray (the measuring palette).
  std::function<void(bool)> ZeigeMesspalette;
  // The tray re-creates its controls from its fields.
  std::function<void()> ErneuereMesspalette;
  // ---- the editing commands' dialogs: empty hooks cancel ----
  // "Komponente erstellen": true for OK, the fields then hold the choice.
  std::function<bool(KomponenteErstellenAngaben&)> KomponenteErstellen;
  // "Station wählen ...": the chosen station (ohne left out, -1 none), -1 for cancel.
  std::function<int(int ohne)> WaehleStation;
  // The file-pick dialog for one bitmap, starting in the folder.
  std::function<std::optional<std::string>(const std::string& ordner, const std::string& titel)> WaehleBitmap;
  // The colour dialog; none set: the view asks Qt's.
  std::function<bool(std::uint8_t rgb[3])> WaehleFarbe;
  // The catalogue bar rebuilt with the component's entry selected.
  std::function<void(const std::string& gruppe, const std::string& name)> ZeigeImKatalog;
  // The catalogue preview gives up the mouse it acquired (a scene view took the focus).
  std::function<void()> GibKatalogmausFrei;
};

Szenenfensterhaken& Fensterhaken();
