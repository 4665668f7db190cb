#pragma once
// The open STL and robot program documents as the project files reach them;
// the main frame installs it when it is created and takes it back when it goes.
#include <memory>
#include <vector>

#include "project/Anbindung.h"

// The documents of the station windows' templates.
class Dokumentanbindung final : public projekt::Dokumentdienst {
 public:
  std::vector<projekt::Programmdokument*> StlDokumente() override;
  std::vector<projekt::Programmdokument*> RoboterDokumente() override;

 private:
  using Huellen = std::vector<std::unique_ptr<projekt::Programmdokument>>;
  std::vector<projekt::Programmdokument*> Von(int vorlage, Huellen& huellen);
  // The wrappers of the last answer of each kind: a save holds the STL
  // documents while it asks for the robot documents.
  Huellen m_stl, m_roboter;
};
