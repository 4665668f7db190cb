#pragma once
// The main window's docking layout as the project files reach it; the main
// frame installs it when it is created and takes it back when it goes.
#include <string>

#include "project/Anbindung.h"

class QMainWindow;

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
