#pragma once
// The file set of a project with prefix X = <folder><name>: X".prj",
// X"Bak.bak", per station X"Station%d.sim", X"SPS%d.udf", X"Roboter%d_%d.sdf"
// (robots 0..7) and their "Bak" copies, the layout files and their backups,
// and the project directory X with its "Texture" folder. Deleting, copying
// and restoring treat the set as a whole; a file that is not there is passed
// over.

#include <string>
#include <utility>
#include <vector>

namespace projekt {

// "Stationen" of X".prj" as the file-set operations read it: its leading
// number cut to 0..16; -1 when the key or the file is missing.
int StationenDesProjekts(const std::string& praefix);

// The names behind the prefix, in the order deleting and copying visit them.
std::vector<std::string> Loeschliste(int stationen);
std::vector<std::string> Kopierliste(int stationen);
// The copies a restore makes (backup name, current name), in order; the
// station files follow the restored project file's count.
std::vector<std::pair<std::string, std::string>> Wiederherstellliste(int stationen);

// Deletes the file set of folder + name and the project directory. The
// directory is removed only when the name is a valid project name, so that
// it lies strictly below the folder.
void LoescheProjektdateien(const std::string& ordner, const std::string& name);
void LoescheGewaehltesProjekt(const std::string& praefix);
// Copies the file set of prefix alt to prefix neu, replacing files there.
// Copying the open project re-points its open robot documents to neu.
void KopiereProjektdateien(const std::string& alt, const std::string& neu);
// Restores the open project's files from its backups.
void RestauriereBackup();
// Renames a project that is not the open one: copies it, checks that every
// file and the directory arrived unchanged, and only then deletes the source.
// False (nothing deleted) when the copy is incomplete or a name is invalid.
bool BenenneProjektUm(const std::string& alt, const std::string& neu);

// Removes what a stopped save or copy left of the project's files under
// temporary names ("*.~neu", "*.~kopie", "*.~link", "*.~aend", a profile's
// "*.~<pid>", a program document's "*.udf.XXXXXX"); folders and the files of
// other projects are left alone.
void EntferneTemporaereDateien(const std::string& praefix);

// Splits a prefix into folder (with '/') and name.
std::pair<std::string, std::string> TrennePraefix(const std::string& praefix);

}  // namespace projekt
