#pragma once
// A stand-in for the program's document service, for tests and for running
// the project files without windows: documents held in memory that write
// their text to the path they are saved to, and a record of what happened.

#include <memory>
#include <string>
#include <vector>

#include "project/Anbindung.h"

namespace projekt {

class Attrappendokument : public Programmdokument {
 public:
  Attrappendokument(int station, int roboter, std::string pfad, std::string inhalt);
  int Station() const override { return station_; }
  int Roboter() const override { return roboter_; }
  std::string Pfad() const override { return pfad_; }
  void SetzePfad(const std::string& pfad) override { pfad_ = pfad; }
  bool IstGeaendert() const override { return geaendert_; }
  void SetzeGeaendert(bool geaendert) override { geaendert_ = geaendert; }
  // Writes the text to the path; a path that begins with SchlaegtFehl makes it fail.
  bool Speichere(const std::string& pfad) override;
  void SetzeTitel(const std::string& titel) override { titel_ = titel; }

  const std::string& Titel() const { return titel_; }
  const std::vector<std::string>& Gespeichert() const { return gespeichert_; }
  std::string SchlaegtFehl;

 private:
  int station_, roboter_;
  std::string pfad_, inhalt_, titel_;
  bool geaendert_ = false;
  std::vector<std::string> gespeichert_;
};

class Dokumentattrappe : public Dokumentdienst {
 public:
  Attrappendokument& NeuesStlDokument(int station, const std::string& pfad, const std::string& inhalt);
  Attrappendokument& NeuesRoboterdokument(int station, int roboter, const std::string& pfad, const std::string& inhalt);
  std::vector<Programmdokument*> StlDokumente() override;
  std::vector<Programmdokument*> RoboterDokumente() override;

 private:
  std::vector<std::unique_ptr<Attrappendokument>> stl_, roboter_;
};

}  // namespace projekt
