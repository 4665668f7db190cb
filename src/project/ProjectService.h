#pragma once
// The project and station files as the application shell calls them.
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

// "S3: Band" renumbered to 2 gives "S2: Band"; likewise "I %d: ".
std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer);
}  // namespace ProjectService
