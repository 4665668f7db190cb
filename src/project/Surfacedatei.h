#pragma once
// The installation file "Surface.dat" in the program folder: the project
// open last and its folder, and the screen scale the code-built dialog
// layouts were made for.

#include <string>

namespace projekt {

std::string Surfacedateipfad();
// Reads the three values; a missing file gives no project, the program's
// "Projects" folder and 96. A folder written in Windows form is mapped to a
// local one; a scale of 0 or less counts as 96. Always 1.
int LadeSurfaceDat();
// Rewrites the file with exactly the three keys; false when it could not be
// written (reported; the previous file stays).
bool SpeicherSurfaceDat();

inline constexpr float StandardSkalierung = 96.0f;
// The range of screen resolutions taken from the file; others count as the standard.
inline constexpr float MinSkalierung = 24.0f;
inline constexpr float MaxSkalierung = 960.0f;

}  // namespace projekt
