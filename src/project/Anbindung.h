#pragma once
// What the project files need of the rest of the program, as small
// interfaces the program wires in at start-up: the open program documents
// (STL and robot), the main frame's docking layout, and the scene and robot
// services that run after a load. Without a service set, there is nothing
// of that kind (no open document, no bar layout, no scene window).

#include <functional>
#include <string>
#include <vector>

struct Koerperdaten;

namespace projekt {

// One open program document: a station's STL program ("SPS%d.udf") or a
// robot program ("Roboter%d_%d.sdf").
class Programmdokument {
 public:
  virtual ~Programmdokument() = default;
  virtual int Station() const = 0;            // station index
  virtual int Roboter() const { return -1; }  // robot index of a robot document
  virtual std::string Pfad() const = 0;
  // Sets the path (and enters it in the recent-file list).
  virtual void SetzePfad(const std::string& pfad) = 0;
  virtual bool IstGeaendert() const = 0;
  virtual void SetzeGeaendert(bool geaendert) = 0;
  // Saves the document to the path; false when it could not be written.
  virtual bool Speichere(const std::string& pfad) = 0;
  virtual void SetzeTitel(const std::string& titel) { (void)titel; }
};

class Dokumentdienst {
 public:
  virtual ~Dokumentdienst() = default;
  virtual std::vector<Programmdokument*> StlDokumente() = 0;
  virtual std::vector<Programmdokument*> RoboterDokumente() = 0;
};

// The main frame's docking layout.
class Leistendienst {
 public:
  virtual ~Leistendienst() = default;
  // The docking-bar kit keeps its bars' sizes in the profile key under this section.
  virtual void SpeicherLeistengroessen(const std::string& sektion) = 0;
  virtual void LadeLeistengroessen(const std::string& sektion) = 0;
  // The current dock state as opaque bytes.
  virtual std::string Dockzustand() = 0;
  // Applies a dock state; false when the bytes are no usable state.
  virtual bool WendeDockzustandAn(const std::string& daten) = 0;
};

struct Anbindungen {
  Dokumentdienst* Dokumente = nullptr;
  Leistendienst* Leisten = nullptr;
  // Rebuilds the robots of a station from its loaded scene.
  std::function<void(int station)> ErmittleRoboter;
  // Builds the mesh of a body just inserted into the station's open scene window.
  std::function<void(int station, Koerperdaten& koerper)> ErzeugeKoerperMesh;
  // Loads a texture newly taken into the project into the station's open scene window.
  std::function<void(int station, const std::string& name)> AppendProjektTexture;
};

// The program's services; tests set their stand-ins here.
Anbindungen& Anbindung();

}  // namespace projekt
