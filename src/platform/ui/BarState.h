#pragma once
// The docking bars' state in the user's profile, one section per bar under
// the bar's name ("<prefix>-<name>": visible, floating, dock area, geometry),
// plus the main window's own arrangement of the docked bars.
#include <string>

class QMainWindow;

// Writes the state of every named QDockWidget of the window.
void SaveBarState(const QMainWindow& window, const std::string& prefix);
// Restores what was saved; bars without a saved section keep their state.
// Returns false when nothing was saved under the prefix.
bool LoadBarState(QMainWindow& window, const std::string& prefix);
