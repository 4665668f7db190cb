#pragma once
// The scene file of a station, "<folder><name>Station<n>.sim": camera,
// bodies, components, their properties and the bodies' subset textures, in
// record lines. Written for every station when the project is saved and read
// for every station when it is loaded.

#include <string>

namespace projekt {

// "<folder><name>Station<n>.sim" and "<folder><name>BakStation<n>.sim" of the
// open project (station index from 0).
std::string Stationsdateipfad(int station);
std::string StationsBackuppfad(int station);

// Writes every station's file after keeping the previous one as its backup.
// 1 when all were written; 0 without a project (nothing written) or when a
// file could not be written (reported; that station's previous file stays).
int SpeicherSimulation();
// Writes one station's scene to the file (temporary name, then renamed into
// place). False when the file could not be written; the old file stays.
bool SpeicherStation(int station, const std::string& datei);

// Reads every station's file in turn; 1 when all were read, 0 at the first
// station that could not be read. The stations after that one are cleared.
int LadeSimulation();
// Reads one station's file into station slot `station` (a missing file is
// restored from its backup first). 1, or 0 when it stopped; the counts then
// hold what was read and every reference names an element that exists.
int LadeStation(int station, const std::string& datei);
// The parts of LadeStation after the bodies; 1, or 0 when the part stopped.
int LadeKomponenten(int station, const std::string& datei);
int LadeEigenschaften(int station, const std::string& datei);
int LadeTexturen(int station, const std::string& datei);

// Empties a station's scene: counts 0, camera kept, arrays kept.
void LeereStationsszene(int station);
// Sets every Basis, Mutter and member reference of the station that names an
// element outside the counts to -1 (members are dropped); returns how many.
int BereinigeVerweise(int station);

}  // namespace projekt
