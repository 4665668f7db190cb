#pragma once
// What the project files reach of the windows: the open STL and robot
// program documents and the main window's docking layout. The main frame
// installs both when it is created and takes them back when it goes.
#include <memory>
#include <vector>

#include "project/Anbindung.h"

class QMainWindow;
class StationDoc;

// The documents of the station windows' templates.
class Dokumentanbindung final : public projekt::Dokumentdienst {
 public:
  std::vector<projekt::Programmdokument*> StlDokumente() override;
  std::vector<projekt::Programmdokument*> RoboterDokumente() override;

 private:
  std::vector<projekt::Programmdokument*> Von(int vorlage);
  // The wrappers of the last answer; the project code uses them at once.
  std::vector<std::unique_ptr<projekt::Programmdokument>> m_huellen;
};

// The main window's bars: their sizes in the user's profile, their dock
// state as the window's own saved state.
class Leistenanbindung final : public projekt::Leistendienst {
 public:
  explicit Leistenanbindung(QMainWindow& fenster) : m_fenster(fenster) {}
  void SpeicherLeistengroessen(const std::string& sektion) override;
  void LadeLeistengroessen(const std::string& sektion) override;
  std::string Dockzustand() override;
  bool WendeDockzustandAn(const std::string& daten) override;

 private:
  QMainWindow& m_fenster;
};
