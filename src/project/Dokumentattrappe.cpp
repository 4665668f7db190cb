/*
 * Provides program documents whose content is a string handed in at creation, and lists them
 * separately for STL and robots. The lists carry plain pointers to documents this service owns.
 * Speichere really writes the content to disk and can be made to fail for chosen paths.
 */
#include "project/Dokumentattrappe.h"

#include "project/Dateizugriff.h"

namespace projekt {

Attrappendokument::Attrappendokument(int station, int roboter, std::string pfad, std::string inhalt)
    : station_(station), roboter_(roboter), pfad_(std::move(pfad)), inhalt_(std::move(inhalt)) {}

bool Attrappendokument::Speichere(const std::string& pfad) {
  // Also the file's temporary names.
  if (!SchlaegtFehl.empty() && pfad.rfind(SchlaegtFehl, 0) == 0) return false;
  if (!SchreibeDateiSicher(pfad, inhalt_)) return false;
  // Reached only after a complete write, so failed attempts leave no entry.
  gespeichert_.push_back(pfad);
  return true;
}

Attrappendokument& Dokumentattrappe::NeuesStlDokument(int station, const std::string& pfad, const std::string& inhalt) {
  stl_.push_back(std::make_unique<Attrappendokument>(station, -1, pfad, inhalt));
  // The document has its own allocation, so the reference stays valid when the list grows.
  return *stl_.back();
}

Attrappendokument& Dokumentattrappe::NeuesRoboterdokument(int station, int roboter, const std::string& pfad,
                                                          const std::string& inhalt) {
  roboter_.push_back(std::make_unique<Attrappendokument>(station, roboter, pfad, inhalt));
  return *roboter_.back();
}

std::vector<Programmdokument*> Dokumentattrappe::StlDokumente() {
  std::vector<Programmdokument*> v;
  for (auto& d : stl_) v.push_back(d.get());
  return v;
}

std::vector<Programmdokument*> Dokumentattrappe::RoboterDokumente() {
  std::vector<Programmdokument*> v;
  for (auto& d : roboter_) v.push_back(d.get());
  return v;
}

}  // namespace projekt
