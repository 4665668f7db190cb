#pragma once
// Paths of a project's files. The project folder text ends with a separator
// and every file of a project is the folder, the project name and a fixed
// name joined without separators. Folders and names that the files give in
// Windows form ("C:\...\Projects\", "\Texture") are mapped to this system's
// paths, and names whose letter case differs from the disk are found all the
// same. All texts here are UTF-8.

#include <string>
#include <string_view>

namespace projekt {

// The fixed part of a project file name behind the prefix folder + name.
std::string StationsdateiName(int stationsnummer);              // "Station%d.sim"
std::string SpsdateiName(int stationsnummer);                   // "SPS%d.udf"
std::string RoboterdateiName(int stationsnummer, int roboter);  // "Roboter%d_%d.sdf"
inline constexpr const char* Projektdateiendung = ".prj";
inline constexpr const char* ProjektBackupName = "Bak.bak";
inline constexpr const char* BarStateName = "BarState.bar";
inline constexpr const char* WindowStateName = "WindowState.win";
inline constexpr const char* BackupVorsatz = "Bak";

// The backup name of a project file: "Bak" inserted before the last
// occurrence of the fixed name part in the file name ("…AnlageStation1.sim"
// with "Station" gives "…AnlageBakStation1.sim"); without it, "Bak" goes
// in front of the file name.
std::string MitBackupVorsatz(const std::string& pfad, std::string_view festerTeil);

// <folder><name> of the open project (Anwendungsdaten), the folder with
// its separator.
std::string Projektpraefix();

// Folder text with a trailing '/' (an empty text stays empty).
std::string MitTrenner(std::string_view ordner);
// Joins a folder and a relative part with exactly one '/'.
std::string Verbinde(std::string_view ordner, std::string_view teil);

// The existing path that names the same file or folder when its components
// are compared without regard to letter case; the path as given when there
// is none (or when it exists as given).
std::string FindeVorhandenenPfad(const std::string& pfad);

// True when the text is a path in Windows form: a drive letter and colon, or
// a leading backslash, or any backslash.
bool IstWindowsPfad(std::string_view text);

// A folder text read from a file mapped to a local folder. A Windows path
// loses its drive and takes '/' as separator; when that folder does not exist
// here, the longest tail of it that exists below the program folder is taken
// ("C:\Korvanta\Projects\" becomes <program folder>/Projects/). Local paths
// stay as they are. The result ends with '/' when the text did.
std::string LokalerOrdner(std::string_view text, const std::string& programmordner);

// A file path read from a file (a robot's program file "C:\Roboter\P1.mb4")
// mapped to a local file: its folder as LokalerOrdner maps it, its name
// matched without regard to case. Local paths stay as they are.
std::string LokalerDateipfad(std::string_view text, const std::string& programmordner);

// A project name that can be a file name prefix and a folder name: not empty,
// not "." or "..", no separator ('/' or '\'), no control character, and not
// the word "Unknown" that stands for no project.
bool IstGueltigerProjektname(std::string_view name);

// A file name without folder: not empty, not "." or "..", no separator, no
// drive colon, no control character.
bool IstReinerDateiname(std::string_view name);

// Compares two UTF-8 texts with ASCII and Latin-1 letters folded.
bool GleichOhneGrossKlein(std::string_view a, std::string_view b);

}  // namespace projekt
