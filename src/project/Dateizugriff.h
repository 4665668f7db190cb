#pragma once
// File operations of the project files in one place. Paths are local UTF-8.

#include <functional>
#include <string>

namespace projekt {

bool DateiVorhanden(const std::string& pfad);
bool OrdnerVorhanden(const std::string& pfad);
// Copies a file, replacing the target; false when the source is missing or
// the copy failed.
bool KopiereDatei(const std::string& quelle, const std::string& ziel);
// Removes a file; true when it is gone afterwards (also when it never was).
bool LoescheDatei(const std::string& pfad);
// Renames a file, replacing the target.
bool BenenneDateiUm(const std::string& alt, const std::string& neu);
// Creates a folder and its parents; an existing folder is no error.
bool ErzeugeOrdner(const std::string& pfad);
// True when both files exist and hold the same bytes.
bool DateienGleich(const std::string& a, const std::string& b);
// True when both names are one file on disk (hard links of each other).
bool DieselbeDatei(const std::string& a, const std::string& b);
// Reads / writes a whole file.
bool LeseDatei(const std::string& pfad, std::string& inhalt);
// Writes a whole file in place and flushes it to the disk; a file that could
// not be written whole is removed again.
bool SchreibeDatei(const std::string& pfad, const std::string& inhalt);
// Writes under a temporary name and renames it into place, so that the file
// is either the old one or the complete new one.
bool SchreibeDateiSicher(const std::string& pfad, const std::string& inhalt);
// Puts the new file tmp in the place of datei, the previous datei becoming
// the backup. The backup is a second name of the previous file (a hard link)
// where the file system allows it, else a copy; the new file arrives by a
// rename, so the two never share their bytes afterwards. A backup that is
// already the same file as datei (a save stopped between link and rename)
// counts as made. False when the backup could not be made or the new file
// could not take its place: datei stays as it was, tmp is removed. With
// sichern false the previous file is not kept (it could not be read).
bool ErsetzeMitBackup(const std::string& tmp, const std::string& datei, const std::string& backup, bool sichern = true);
// A temporary name next to the file, not used by any project file.
std::string TemporaererName(const std::string& pfad);

// Every new file reaches the disk before it is renamed into place, and a
// save flushes its folder after the last rename, so that a power cut leaves
// the old or the new file, never an empty one. On unless switched off to
// measure what it costs.
void SetzeSpuelen(bool an);
bool Spuelen();
// Flushes a file's bytes, or a folder's entries, to the disk (when on).
bool SpuleDatei(const std::string& pfad);
bool SpuleOrdner(const std::string& ordner);

// The steps the file layer takes on disk. A check installed here is asked
// before each one; false makes the step fail as a full disk would. For
// tests that stop or starve a save at a chosen step; it may be asked from
// the threads that write station files.
enum class Dateischritt { Schreiben, Umbenennen, Verlinken, Loeschen };
using Dateipruefung = std::function<bool(Dateischritt schritt, const std::string& pfad)>;
void SetzeDateipruefung(Dateipruefung pruefung);

}  // namespace projekt
