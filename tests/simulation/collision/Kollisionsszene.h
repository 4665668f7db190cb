#pragma once
// A station of bodies built by the real mesh builders, and the collision
// detection that works on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/CollisionDetection.h"

namespace kollisionstest {

constexpr std::uint32_t kQuader = FormWort(0, 0);
constexpr std::uint32_t kZylinder = FormWort(0, 1);
constexpr std::uint32_t kPyramide = FormWort(0, 2);
constexpr std::uint32_t kPrismaDrei = FormWort(0, 3);
constexpr std::uint32_t kPrismaVier = FormWort(0, 4);
constexpr std::uint32_t kKegel = FormWort(0, 5);
constexpr std::uint32_t kKugel = FormWort(0, 6);
constexpr std::uint32_t kTorus = FormWort(0, 7);
constexpr std::uint32_t kPlatte = FormWort(1, 1);
constexpr std::uint32_t kZylZyl = FormWort(2, 0);
constexpr std::uint32_t kQuaQua = FormWort(2, 1);
constexpr std::uint32_t kQuaZyl = FormWort(2, 2);
constexpr std::uint32_t kZylQua = FormWort(2, 3);
constexpr std::uint32_t kWProfil = FormWort(3, 0);
constexpr std::uint32_t kUProfil = FormWort(3, 1);
constexpr std::uint32_t kTProfil = FormWort(3, 2);
constexpr std::uint32_t kHProfil = FormWort(3, 3);
constexpr std::uint32_t kKegelstumpf = FormWort(4, 0);
constexpr std::uint32_t kPyramidenstumpf = FormWort(4, 1);

using V3 = D3DXVECTOR3;

class Kollisionsszene : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    Stationstabelle[0].Koerperanzahl = 0;
    kd.Station = 0;
    kd.SetzeParameter(Kollisionseinstellungen{0.0001f, 1e-7f, 1e-5f});
  }
  void TearDown() override { ResetGlobals(); }

  // A body of the given shape at a position and rotation (degrees); returns its index.
  int Koerper(std::uint32_t form, std::initializer_list<float> parameter, V3 position, V3 drehung = {0, 0, 0}) {
    Stationsdaten& s = Stationstabelle[0];
    const int i = s.Koerperanzahl++;
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    k.Form = form;
    int n = 0;
    for (float p : parameter) k.Parameter[n++] = p;
    k.Parameteranzahl = n;
    SetzeLage(k, position, drehung);
    EXPECT_EQ(CreatePartMesh(0, i), S_OK) << "shape " << form;
    return i;
  }
  // Box with edges along X, Y and Z (the builder reads X, Z, Y).
  int Quader(V3 groesse, V3 position, V3 drehung = {0, 0, 0}) {
    return Koerper(kQuader, {groesse.x, groesse.z, groesse.y}, position, drehung);
  }
  // Moves body i to a new pose and rebuilds its world data.
  void Platziere(int i, V3 position, V3 drehung = {0, 0, 0}) {
    Koerperdaten& k = K(i);
    SetzeLage(k, position, drehung);
    TransformiereMeshInWelt(0, k, true);
  }
  static void SetzeLage(Koerperdaten& k, V3 position, V3 drehung) {
    std::copy(&position.x, &position.x + 3, k.Position);
    std::copy(&drehung.x, &drehung.x + 3, k.Drehung);
  }
  Koerperdaten& K(int i) { return Stationstabelle[0].Koerperliste[i]; }
  int NeueKomponente(Elementverweis mutter = KeinVerweis) {
    Stationsdaten& s = Stationstabelle[0];
    const int c = s.Komponentenanzahl++;
    s.Komponentenliste[c].Index = c;
    s.Komponentenliste[c].Mutter = mutter;
    return c;
  }
  static void GJK(bool an) { Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = an ? 1 : 0; }

  CCollisionDetection kd;
};

}  // namespace kollisionstest
