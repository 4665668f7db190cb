#pragma once
// The lock of an open project: "<folder><name>.lock" beside the project file
// holds the process id and start time of the program that has the project
// open, so a second running program does not open it and overwrite the
// first one's saves. A lock whose program no longer runs is taken over.

#include <string>

namespace projekt {

// Takes the lock of the project whose name and folder stand in
// Anwendungsdaten (no lock without a project). True when this program holds
// it now; a lock held before on another project is then given up. False when
// another running program holds it: the user is told so in German and this
// program keeps whatever lock it held.
bool SperreProjekt();
// Gives up this program's lock (only a lock file that is still ours is removed).
void GibProjektFrei();

// "<folder><name>.lock" of the project in Anwendungsdaten.
std::string Sperrdateipfad();
// The project of the lock this program holds ("" when none).
std::string GesperrtesProjekt();

// "Das Projekt ... ist bereits ... geöffnet" for the project's name.
std::string SperrText(const std::string& projektname);

}  // namespace projekt
