#pragma once
// The window layout of a project: "<folder><name>BarState.bar" holds the
// main frame's docking layout (in a form of our own, see below),
// "<folder><name>WindowState.win" which station windows are open and where
// their frames stand. Both are kept with one backup generation; the program
// folder's "DefaultState.bar" stands in for a missing or damaged bar layout.

#include <string>

struct Fensterlage;

namespace projekt {

// Writes both files of the open project after keeping the previous pair as
// backups; nothing without a project. False when a file could not be written
// (the previous one stays); only the window state file's failure is reported,
// a bar layout that cannot be written is skipped silently.
bool SpeicherFensterzustand();
// Reads both files of the project whose name and folder are set: the dock
// state (falling back to the backup, then to "DefaultState.bar"), then the
// open flags and placements of the stations in use.
void LadeFensterzustand();

// The bar layout file: "KVBS", a version, the length and a CRC-32 of the
// dock state, then the dock state's bytes.
std::string BaueLeistendatei(const std::string& dockzustand);
// False for a file that is not one of ours or is damaged.
bool LeseLeistendatei(const std::string& inhalt, std::string& dockzustand);

// A placement as the window state file writes it: 11 "%d#" fields.
std::string Lagetext(const Fensterlage& lage);
void LeseLage(const std::string& text, Fensterlage& lage);

inline constexpr const char* DefaultStateName = "DefaultState.bar";
inline constexpr const char* LeistenSektion = "BarState";

}  // namespace projekt
