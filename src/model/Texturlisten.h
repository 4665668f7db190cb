#pragma once
// The two texture name lists: the bitmaps of the program's "Texture" folder
// and those of the open project's "Texture" folder. Names are stored as
// Windows-1252 bytes in 64-byte entries.

#include <string>

struct Texturliste;

namespace projekt {

void ErmittleSystemtexturen();
void ErmittleProjektTexturen();
// Fills a list with the "*.bmp" files of a folder (letter case of folder and
// extension ignored), ordered by name without regard to case; names that do
// not fit an entry are passed over. A missing folder gives an empty list.
void FuelleTexturliste(Texturliste& liste, const std::string& ordner);

// The folders the lists are made from.
std::string Systemtexturordner();
std::string Projekttexturordner();

// Index of the name in the project texture list (compared without regard to
// case), -1 for an empty name or an absent one. Names are Windows-1252.
int SucheProjektTexture(const std::string& name);
// Enters a name behind the counted names of the project texture list without
// raising the count; ZaehleProjektTexture raises it once the open scenes have
// appended their texture (AppendProjektTexture sees the old count).
void ProjektTextureInsertName(const std::string& name);
void ZaehleProjektTexture();

}  // namespace projekt
