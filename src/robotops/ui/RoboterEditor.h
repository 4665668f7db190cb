#pragma once
// Opening and closing a robot's program editor from its panel: the shell
// makes the window (document, frame and view, through the editor's template);
// here the editor is bound to its robot, the panel learns that it is open,
// the programs are tried once, and the controller emulation starts and
// stops with the editor of a robot linked to it.
#include <functional>

#include "robotops/Roboterumgebung.h"

class CDocument;
class RoboterView;
class CRoboterFrm;

// What the shell does with the editor's windows.
struct Robotereditorfenster {
  std::function<bool(int station, int roboter)> Oeffne;
  std::function<void(int station, int roboter, int verwerfen)> Schliesse;
  std::function<CDocument*(int station, int roboter)> Finde;
};
Robotereditorfenster& Editorfenster();

RoboterView* FindeRoboterView(int station, int roboter);
CRoboterFrm* FindeRoboterRahmen(int station, int roboter);

bool OeffneRoboterEditor(int station, int roboter);
void SchliesseRoboterEditor(int station, int roboter, int verwerfen);

// The editors' part of the robot panel's surroundings.
class Robotereditorumgebung : public Roboterumgebung {
 public:
  void OeffneRoboterEditor(int station, int roboter) override;
  void SchliesseRoboterEditor(int station, int roboter) override;
  bool LiesEditorleiste(int station, int roboter, std::string& verbindung, std::string& port) override;
  void FuelleEditorleiste(int station, int roboter) override;
  void SetzeProgrammlaufmarke(int station, int roboter, int marke) override;
};
Robotereditorumgebung& Robotereditoren();
