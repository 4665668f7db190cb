// The shell's robot panel surroundings: what the panel hands to the shell
// reaches the station's other windows.

#include <gtest/gtest.h>

#include <vector>

#include "app/Subsysteme.h"
#include "model/Globals.h"
#include "plclinks/Hardwareaustausch.h"
#include "robotops/Roboterumgebung.h"

namespace {

class Roboterstation : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override {
    robotops::SetzeRoboterumgebung(nullptr);
    ResetGlobals();
  }
};

// A robot's changed settings reach the station's I/O bar through the shell.
TEST_F(Roboterstation, DieShellFrischtDenIoBalkenDerStationAuf) {
  struct Balken : IOMonitorbalken {
    std::vector<int> stationen;
    void ErzeugeTooltips(int station) override { stationen.push_back(station); }
  } balken;
  hardware::SetzeBalken(&balken);
  robotops::SetzeRoboterumgebung(nullptr);
  InstalliereSubsysteme();
  robotops::Umgebung().AktualisiereStation(0);
  EXPECT_EQ(balken.stationen, std::vector<int>{0});
  hardware::SetzeBalken(nullptr);
}

}  // namespace
