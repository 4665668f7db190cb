#pragma once
// What the robot panel needs of the windows and dialogs around it: the
// station's scene window, the teach list, the program editor with its link
// bar, the robot parameter dialog, the interface bar and the controller
// link. The shell installs the real ones; the defaults stand for "not open"
// and "not there".

#include <string>

#include "model/Roboterdaten.h"

class Elementbeziehungen;

class Roboterumgebung {
 public:
  virtual ~Roboterumgebung() = default;
  // Relations of the station's scene window while it is open and its scene
  // initialised; null otherwise.
  virtual Elementbeziehungen* Szene(int /*station*/) { return nullptr; }
  // Teach list dialog of a robot: opened with the robot's system and move
  // kind; closing hands the move kind back.
  virtual void OeffneTeachliste(int /*station*/, int /*roboter*/, int /*system*/, int /*bewegungsart*/) {}
  virtual int SchliesseTeachliste(int /*station*/, int /*roboter*/, int bewegungsart) { return bewegungsart; }
  // The robot's teach list file beside its outside program files: "OK" or
  // the message to show; the write shows its own failure.
  virtual std::string LeseTeachlistfile(int station, int roboter);
  virtual void SchreibeTeachlistfile(int station, int roboter);
  // Program editor and its link bar.
  virtual void OeffneRoboterEditor(int /*station*/, int /*roboter*/) {}
  virtual void SchliesseRoboterEditor(int /*station*/, int /*roboter*/) {}
  virtual bool LiesEditorleiste(int /*station*/, int /*roboter*/, std::string& /*verbindung*/, std::string& /*port*/) {
    return false;
  }
  virtual void FuelleEditorleiste(int /*station*/, int /*roboter*/) {}
  virtual void SetzeProgrammlaufmarke(int /*station*/, int /*roboter*/, int /*marke*/) {}
  // Robot parameter dialog on a copy of the record; true on OK.
  virtual bool BearbeiteParameter(int /*station*/, Roboterdaten& /*kopie*/) { return false; }
  // The station's interface bar shows its station anew.
  virtual void AktualisiereStation(int /*station*/) {}
  // Starts the controller emulation thread of the robot; false when there is none.
  virtual bool StarteSteuerungsemulation(Roboterdaten& /*roboter*/) { return false; }
};

namespace robotops {
// Installs (null: the defaults) and returns the one before.
Roboterumgebung* SetzeRoboterumgebung(Roboterumgebung* umgebung);
Roboterumgebung& Umgebung();
}  // namespace robotops
