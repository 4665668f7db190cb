#pragma once
// The project and station files as the application shell calls them.
#include <functional>
#include <string>

namespace ProjectService {
// Installation file: Projektname ("Unknown" when none), Projektordner, LogPixelX.
void LadeSurfaceDat();
// Writes the installation file; false when it could not be written.
bool SpeicherSurfaceDat();
// The names of the program's "Texture" folder (once, when the frame is created).
void ErmittleSystemtexturen();
// Loads Projektname from Projektordner; nonzero on success, and a failed load
// leaves the open state as it was.
int LadeProjekt();
// Saves the open project (frage != 0 asks first); 1 when everything was written.
int SpeicherProjekt(int frage);
// Window layout of the loaded project (bars, open windows, placements).
void LadeFensterzustand();
void SpeicherFensterzustand();
// Closes the project (save flag: offer to save first).
void SchliesseProjekt(int speichern);
// Runs a project or station command of the main frame; false when the
// command is not one of them.
bool FuehreBefehlAus(int befehl);

// What deleting a station asks of its windows and bars; a hook left empty
// is passed over.
struct Stationsfenster {
  // Closes the station's STL editor without a save question.
  std::function<void(int station)> SchliesseSPSEditor;
  std::function<void(int station)> SchliesseSimulation;
  // The open STL editor of station `alt` is saved as `datei` and shows
  // station `neu` from now on; false when it could not be saved.
  std::function<bool(int alt, int neu, const std::string& datei)> NummeriereSPSEditor;
  // The open scene window of station `alt` shows station `neu`.
  std::function<void(int alt, int neu)> NummeriereSimulation;
  // Caption and visibility of a slot's I/O monitor bar, after its station moved.
  std::function<void(int slot, const std::string& titel, bool sichtbar)> Interfacebalken;
  // Station lists of the catalogue and structure bars.
  std::function<void()> AktualisiereStationen;
};
// Deletes station k of the open project: its wires, its program and scene
// files, its records; later stations move down one number (program files
// with them). False for a station that is not in use.
bool LoescheStation(int k, const Stationsfenster& fenster);
// "S3: Band" renumbered to 2 gives "S2: Band"; likewise "I %d: ".
std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer);
}  // namespace ProjectService
