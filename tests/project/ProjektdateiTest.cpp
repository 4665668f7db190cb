#include "ProjektTestbasis.h"

#include "project/Projekt.h"
#include "project/Stationsdatei.h"

using namespace projekt;

TEST_F(ProjektTest, FixtureSavesBackByteForByte) {
  BereiteProjektVor();
  ASSERT_EQ(LadeProjekt(), 1) << LetzterProjektfehler();
  const std::string vorher = LiesBytes(Fixtures() / "Anlage" / "Anlage.prj");
  ASSERT_EQ(SpeicherProjekt(0), 1);
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), vorher);
  for (int s = 1; s <= 3; ++s) {
    const std::string n = "AnlageStation" + std::to_string(s) + ".sim";
    EXPECT_EQ(LiesBytes(Datei(n)), LiesBytes(Fixtures() / "Anlage" / n)) << n;
  }
}
