#pragma once
// The position files of robots whose programs lie in outside program files:
// ".pos" beside a MELFA ".mb4" program, ".dat" beside a KRL ".src" program;
// reading them into the robot's teach list and writing it back, and the
// conversions between joint values and Cartesian points they need.
#include <string>
#include <vector>

struct Roboterdaten;

// The kinematics the conversions use (scene order, radians); the robot
// assembly's own by default, a stand-in in tests.
class Teachkinematik {
 public:
  virtual ~Teachkinematik() = default;
  virtual void Direkt(Roboterdaten& r, const float werte[8], float position[3], float orientierung[3]) = 0;
  // werte[3..5] hold the orientation on entry; 1 when reachable.
  virtual int Invers(Roboterdaten& r, float x, float y, float z, float werte[8]) = 0;
};
Teachkinematik& Robotkinematik();

inline constexpr int ArtMelfa = 1;  // ExternerEditorNr of MELFA program files
inline constexpr int ArtKrl = 2;
// True when the file name of pfad has the program extension of the kind
// (".mb4", ".src"; compared with case). Folders do not count.
bool IstProgrammdatei(const std::string& pfad, int art);
// The position file of a program file: only the extension changes.
std::string Teachlistpfad(const std::string& pfad, int art);

// The lines of a file's text, each with its line break.
std::vector<std::string> Dateizeilen(const std::string& inhalt);

// In: werte[0..5] X, Z, Y, A, C, B (scene order, degrees). Out: the eight
// joint values. Returns the kinematics' success flag.
int PunktZuGelenkwerten(Roboterdaten& r, float werte[8], Teachkinematik& k = Robotkinematik());
// In: eight joint values (degrees). Out: X, Z, Y, A, C, B, 0, 0.
void GelenkwerteZuPunkt(Roboterdaten& r, float werte[8], Teachkinematik& k = Robotkinematik());
// "(%.3f,...)(%d,%d)" of X, Y, Z, A, B, C and the two flags from ten floats
// in scene order.
std::string FormatierePosition(const float block[10]);

inline constexpr const char* NichtGeoeffnetText = "\n\nTeachlistfile kann nicht geöffnet werden !";
inline constexpr const char* KonvertierfehlerText = "\n\nFehler beim Konvertieren Point in Joint:\n\n";
inline constexpr const char* NichtGefundenerPunktText = "\n\nFolgender Punkt wurde nicht gefunden:\n\n";

// "OK", or the message for the caller to show. Reads at most the teach
// list's 512 points, names of 15 and descriptions of 63 bytes.
std::string LeseTeachlistfile(Roboterdaten& r, Teachkinematik& k = Robotkinematik());
// 1 on success; 0 after a failure it has shown in a warning box. Files are
// replaced through a temporary file, so a failure leaves the old one.
int SchreibeTeachlistfile(Roboterdaten& r, Teachkinematik& k = Robotkinematik());
