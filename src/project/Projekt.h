#pragma once
// Loading and saving the open project as a whole: the project file, every
// station file, the open program documents and their backups.

#include <string>

namespace projekt {

// "<folder><name>.prj" of the open project (the name on disk when its letter
// case differs).
std::string Projektdateipfad();

// Reads the project whose name and folder stand in Anwendungsdaten. A missing
// project file is first restored from the backups. The project file is read
// completely before anything of the open state changes: 0 leaves the model
// as it was (LetzterProjektfehler() says why). On success the station files
// are read, robots and signal lists rebuilt, the project folders made, and
// the project is marked as not modified; 1.
int LadeProjekt();

// Writes the open project: the STL documents and the modified robot
// documents with their backups, the project file (after a backup of the old
// one) and every station file. frage != 0 asks first. 1 when everything was
// written; 0 without a project, on No, or when a file could not be written
// (reported; the previous file stays).
int SpeicherProjekt(int frage);

// Takes a texture into the project texture list: the name is entered, the
// station's open scene window loads it (the list's count still the old one),
// then the list counts it. Name in Windows-1252, without folder parts.
void NimmProjekttexturAuf(int station, const std::string& name);

inline constexpr const char* SpeicherFrage = "Sollen die \xC3\x84nderungenen im Projekt\ngespeichert werden ?";

}  // namespace projekt
