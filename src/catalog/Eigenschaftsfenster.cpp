/*
 * Keeps one replaceable builder for property windows and hands out a window that does nothing when
 * no builder is installed or the builder returns null.
 */
#include "catalog/Eigenschaftsfenster.h"

#include "model/Globals.h"

namespace {

class KeinFenster final : public Eigenschaftsfenster {
 public:
  bool Oeffne() override { return false; }
  bool HatFenster() const override { return false; }
  void Schliessen() override {}
  void ZerstoereFenster() override {}
};

// Created on first use, so it can be called even while other static objects are still being
// initialised.
Eigenschaftsfensterbau& Bau() {
  static Eigenschaftsfensterbau bau;
  return bau;
}

const bool gemeldet = MeldeRuecksetzer([] { Bau() = nullptr; });

}  // namespace

void SetzeEigenschaftsfensterbau(Eigenschaftsfensterbau bau) {
  (void)gemeldet;
  Bau() = std::move(bau);
}

std::unique_ptr<Eigenschaftsfenster> ErzeugeEigenschaftsfenster(Eigenschaftsbesitzer& besitzer) {
  if (Bau()) {
    if (std::unique_ptr<Eigenschaftsfenster> f = Bau()(besitzer)) return f;
  }
  return std::make_unique<KeinFenster>();
}
