#pragma once
// The catalogue insertion's dialogs as real windows: the program installs
// this once at start-up (src/Programmaufbau.h).
#include <functional>

#include "catalog/Katalogeinfuegung.h"

class Katalogdialoge : public Katalogoberflaeche {
 public:
  bool TeilParametrieren(TeilParametrierenAngaben& angaben) override;
  bool KomponenteParametrieren(KomponenteParametrierenAngaben& angaben) override;
  void AktualisiereStrukturbaum() override {
    if (Strukturbaum) Strukturbaum();
  }
  void AktualisiereRoboter(int station) override {
    if (Roboter) Roboter(station);
  }

  std::function<void()> Strukturbaum;
  std::function<void(int station)> Roboter;
};
