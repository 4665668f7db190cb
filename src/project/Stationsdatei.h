#pragma once
// The scene file of a station, "<folder><name>Station<n>.sim": camera,
// bodies, components, their properties and the bodies' subset textures, in
// record lines. Written for every station when the project is saved and read
// for every station when it is loaded.

#include <string>
#include <vector>

namespace projekt {

// "<folder><name>Station<n>.sim" and "<folder><name>BakStation<n>.sim" of the
// open project (station index from 0).
std::string Stationsdateipfad(int station);
std::string StationsBackuppfad(int station);

// Writes every station's file after keeping the previous one as its backup.
// 1 when all were written; 0 without a project (nothing written) or when a
// file could not be written (reported; that station's previous file stays).
// A station whose file was not read and that did not change since is not
// written: its file stays as it is on disk.
int SpeicherSimulation();
// Writes one station's scene to the file (temporary name, then renamed into
// place). False when the file could not be written; the old file stays.
bool SpeicherStation(int station, const std::string& datei);

// One station file of a save: its new bytes wait under Tmp until they take
// the place of Datei.
struct Stationsentwurf {
  int Station = -1;
  std::string Datei, Tmp;
  bool Ausgelassen = false;  // not read at the load and unchanged: nothing to write
  bool Geschrieben = false;  // Tmp holds the new file
  bool Sichern = true;       // the previous file becomes the backup
  bool Eingesetzt = false;   // the new file took its place
};
// The first half of a save of the stations: every station's new file under
// its temporary name, built side by side; nothing is replaced yet.
std::vector<Stationsentwurf> SchreibeStationsentwuerfe();
// The second half: the new files take their places in station order, each
// after its backup; every file that could not is reported. True when all did.
bool SetzeStationsentwuerfeEin(std::vector<Stationsentwurf>& entwuerfe);

// Reads every station's file in turn; 1 when every one was read whole, 0
// when any was not. A file that cannot be read whole (missing, empty, a
// folder, damaged, or naming more than a station holds) does not stop the
// others: its backup is read in its place when that reads whole, else the
// station keeps what its own file gave, and that file is not written over
// until the station is changed. The user is told of each such file.
int LadeSimulation();
// Reads one station's file into station slot `station` (a missing file is
// restored from its backup first). 1, or 0 when it stopped; the counts then
// hold what was read and every reference names an element that exists.
int LadeStation(int station, const std::string& datei);
// The parts of LadeStation after the bodies; 1, or 0 when the part stopped.
int LadeKomponenten(int station, const std::string& datei);
int LadeEigenschaften(int station, const std::string& datei);
int LadeTexturen(int station, const std::string& datei);

// Why a station file was not read whole.
enum class Lesegrund { Keiner, Fehlt, Ordner, Leer, Unlesbar, Unvollstaendig, ZuGross, Speicher };
// How a station of the open project came in at the last load.
enum class Ladestand {
  Geladen,       // from its file (or as it was made since)
  AusSicherung,  // from its backup; its own file could not be read
  NichtGeladen,  // neither read whole; its file stays until the station changes
};
Ladestand StationsLadestand(int station);
// Notes what a save would write now for each station that was not read, so
// that a save can tell whether the station changed. The load calls it; so
// does the project load after the signal lists are rebuilt.
void MerkeStationsabbilder();
// A new station in the slot: its file is written at the next save.
void VergissStationsstand(int station);
// A station moved to another slot together with its files.
void VerschiebeStationsstand(int von, int nach);

// Empties a station's scene: counts 0, camera kept, arrays kept.
void LeereStationsszene(int station);
// Sets every Basis, Mutter and member reference of the station that names an
// element outside the counts to -1 (members are dropped); returns how many.
int BereinigeVerweise(int station);

}  // namespace projekt
