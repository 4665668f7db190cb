#pragma once
// The runner's robots and its record of a run: each executed line, posted
// move, output change and message, then the programs' variables and the
// output image.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "platform/services/Services.h"
#include "robotlang/Programmlauf.h"

namespace roboterlauf {

// A six-axis arm on the simulation's kinematics, with the I/O of the
// Cartesian stand-in.
void BaueSechsachser(Roboterdaten& r);

// Messages go into the record instead of a window.
class CProtokollmeldungen final : public IMessageBoxService {
 public:
  explicit CProtokollmeldungen(std::ostream& aus) : aus_(aus) {}
  int Show(const std::string& text, const std::string& caption, int style) override;

 private:
  std::ostream& aus_;
};

// The simulated clock: 25 ms a tick.
class CTaktuhr final : public IClock {
 public:
  std::int64_t NowMs() override { return Takt * 25; }
  LocalDateTime LocalNow() override { return {2026, 1, 1, 12, 0, static_cast<int>((Takt / 40) % 60)}; }
  std::int64_t Takt = 0;
};

// What changed in a tick: a posted move, output bits.
void MeldeFahrt(std::ostream& aus, const Roboterdaten& r);
void MeldeAusgaenge(std::ostream& aus, const Roboterdaten& r, const std::uint32_t vorher[MaxRoboterIOGruppen]);
// The variables each program declared, with their value texts, and the output image.
void SchreibeVariablen(std::ostream& aus, CProgrammlauf& lauf);

}  // namespace roboterlauf
