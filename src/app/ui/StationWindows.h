#pragma once
// Opening, closing, showing and retitling the windows of a station: its STL
// editor (first template), its scene (second) and its robot program editors
// (third).
#include <string>
#include <vector>

class StationDoc;
class SzenenAnsicht;

namespace StationWindows {
// "SPS%d.udf" etc. in the project's folder.
std::string Projektdatei(const std::string& name);

// mitBackup: a missing program is first restored from its backup copy
// (the window chooser opens without it).
bool OeffneSPSEditor(int station, bool mitBackup = true);
void SchliesseSPSEditor(int station, int verwerfen);
void MinimiereSPSEditor(int station);
void SetzeSPSEditorTitel(int station);
bool OeffneSimulation(int station);
void SchliesseSimulation(int station);
void ZeigeSimulation(int station);
void MinimiereSimulation(int station);
void SetzeSimulationTitel(int station);
// The station's open scene window and STL editor in front and active,
// restored when minimised or covered by a maximised window.
void HoleNachVorn(int station);
bool OeffneRoboterEditor(int station, int roboter);
void SchliesseRoboterEditor(int station, int roboter, int verwerfen);

StationDoc* FindeSPSDokument(int station);
StationDoc* FindeSimulationDokument(int station);
SzenenAnsicht* FindeSimulationView(int station);
StationDoc* FindeRoboterDokument(int station, int roboter);

}  // namespace StationWindows
