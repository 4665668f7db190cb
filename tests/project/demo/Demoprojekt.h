#pragma once
// The demo the program folder is delivered with: the project "Demo" with one
// station that shows every built-in part on a grid, a running belt with a
// workpiece, an end stop and a proximity switch, a signal lamp and a
// Plexiglas guard, the station's window layout, the installation file that
// names the project, and the bitmaps. Built in the model and written with the
// program's own file code.

#include <string>
#include <vector>

struct Koerperdaten;

namespace demo {

inline constexpr const char* Projektname = "Demo";
// The folder the installation file names, in the form a Windows
// installation writes it; the reader maps it to <program folder>/Projects/.
inline constexpr const char* Projektpfad = "C:\\Korvanta\\Projects\\";
// UTF-8.
inline constexpr const char* Stationsname = "F\xC3\xB6rderstrecke und Grundformen";

// Names of the special bodies (UTF-8).
inline constexpr const char* Bodenname = "Bodenplatte";
inline constexpr const char* Bandname = "F\xC3\xB6rderband";
inline constexpr const char* Werkstueckname =
    "Werkst\xC3\xBC"
    "ck";
inline constexpr const char* Anschlagname = "Endanschlag";
inline constexpr const char* Scheibenname = "Schutzscheibe";
inline constexpr const char* Leuchtensaeulenname = "Leuchtens\xC3\xA4ule";
inline constexpr const char* Leuchtenname = "Signalleuchte";
inline constexpr const char* Sensorhaltername = "Sensorhalter";
inline constexpr const char* Sensorname = "N\xC3\xA4herungsschalter";

// Byte addresses of the PLC points the lamp and the switch are wired to
// (output A 0.0 and input E 0.0 of the station).
inline constexpr int LeuchtenAusgangsbit = 0;
inline constexpr int BandAusgangsbit = 1;
inline constexpr int SensorEingangsbit = 0;

// A body's world box with its corners ordered.
struct Box {
  float min[3], max[3];
};
Box Weltbox(const Koerperdaten& k);

// Builds the demo into the model and writes its files below the program
// folder. The model must be reset first; the vocabulary is filled here.
// False (with the reason) when something could not be built or written.
bool ErzeugeDemo(const std::string& programmordner, std::string& fehler);

// Every file of the demo, relative to the program folder, '/'-separated.
std::vector<std::string> DemoDateien();

}  // namespace demo
