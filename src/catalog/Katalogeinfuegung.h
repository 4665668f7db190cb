#pragma once
// Inserting a catalogue entry into a station: a built-in part or a mesh
// file becomes one body, a component file all it holds. The dialogs and the
// scene windows are reached through Katalogoberflaeche, which the program
// installs; tests put a stand-in there.
#include <string>
#include <vector>

#include "catalog/Komponentenangaben.h"
#include "catalog/Teilangaben.h"
#include "model/SceneRecords.h"

inline constexpr const char* Weltkoordinaten = "Weltkoordinaten";

// The active base of the scene view that last changed it: one copy for all
// stations. An insertion into another station mounts on the world.
struct EinfuegebasisSatz {
  int Station = -1;
  Elementverweis Element = KeinVerweis;
  std::string Name = Weltkoordinaten;
};
extern EinfuegebasisSatz Einfuegebasis;
void SetzeEinfuegebasis(int station, Elementverweis element, const std::string& name);
// The base an insertion into the station mounts on: Einfuegebasis when it
// names an element of that station, else the world.
EinfuegebasisSatz EinfuegebasisFuer(int station);

class Katalogoberflaeche {
 public:
  virtual ~Katalogoberflaeche() = default;
  // The modal dialogs; true for OK.
  virtual bool TeilParametrieren(TeilParametrierenAngaben& angaben) {
    (void)angaben;
    return false;
  }
  virtual bool KomponenteParametrieren(KomponenteParametrierenAngaben& angaben) {
    (void)angaben;
    return false;
  }
  // The state flag of the station's scene window.
  virtual bool SzenenfensterOffen(int station);
  // The scene window's property dialog is open.
  virtual bool EigenschaftsdialogOffen(int station);
  // Builds a new body's mesh in the station's open scene window.
  virtual void ErzeugeKoerperMesh(int station, Koerperdaten& koerper);
  // The active base of the station's scene view, when the program knows it
  // better than Einfuegebasis; false leaves Einfuegebasis to decide.
  virtual bool AktiveBasis(int station, EinfuegebasisSatz& basis) {
    (void)station, (void)basis;
    return false;
  }
  virtual void AktualisiereStrukturbaum() {}
  virtual void AktualisiereRoboter(int station) { (void)station; }
};
Katalogoberflaeche& KatalogOberflaeche();
// Returns the one installed before; null puts the start state back.
Katalogoberflaeche* SetzeKatalogoberflaeche(Katalogoberflaeche* oberflaeche);

// The names of the stations with an open scene window, in station order.
std::vector<std::string> Zielstationsnamen();
// The first station whose name equals the text exactly; -1 when none does.
int ErmittleZielstation(const std::string& name);

enum class Katalogergebnis {
  Eingefuegt,
  Abgebrochen,  // the dialog was cancelled
  Ignoriert,    // the property dialog of the station is open
  KeinZiel,     // no target station
  KeinEintrag,  // the texts name no entry
  KeinPlatz,    // the station has no room (reported)
  Fehlgeschlagen,
};

// The double click on an entry (group and entry texts of the tree) with
// the target station chosen in the bar.
Katalogergebnis FuegeKatalogeintragEin(int zielstation, const std::string& gruppe, const std::string& eintrag);

// Copies the mesh file name + ".x" and its folder of the same name from its
// catalogue group (MyFilesX, then FilesX, the system copy last) into the
// project folder. Nothing without a loaded project or for a name that is
// no plain file name; false when nothing was copied.
bool StelleMeshdateiBereit(const std::string& name);
// Where a mesh file of the catalogue lies (system folder first); empty when
// it is not found.
std::string KatalogMeshdatei(const std::string& name);

// Dragging an entry out of the tree into a scene window: the data carry the
// group and entry texts; a scene view hands what was dropped on it here.
inline constexpr const char* KatalogMimeTyp = "application/x-korvanta-katalogeintrag";
std::string KodiereZiehdaten(const std::string& gruppe, const std::string& eintrag);
bool DekodiereZiehdaten(const std::string& daten, std::string& gruppe, std::string& eintrag);
// The drop of the bytes on the station's scene window: checked first (the
// texts must name an entry), then inserted as by a double click.
Katalogergebnis LegeKatalogeintragAb(int station, const std::string& daten);
