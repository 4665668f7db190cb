#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Testroboter.h"
#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "simulation/ReachEnvelope.h"

using namespace testroboter;

namespace {

struct Vertex {
  D3DXVECTOR3 p, n;
  float u, v;
};

class HuellkurveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    vorigeBoxen = services::SetMessageBoxes(&boxen);
    Stationsdaten& st = Stationstabelle[0];
    ASSERT_TRUE(st.Koerperliste.Anlegen(MaxKoerper));
    ASSERT_TRUE(st.Komponentenliste.Anlegen(MaxKomponenten));
    st.Komponentenanzahl = 1;
  }
  void TearDown() override {
    GibHuellkurvenFrei();
    services::SetMessageBoxes(vorigeBoxen);
    D3DXTestResetCreations();
    EXPECT_EQ(D3DXTestLiveMeshes(), 0);
  }

  // The robot's joints as bodies mounted on its base component 0, placed
  // where the record says they are.
  Roboterdaten& Baue(const std::function<void(Roboterdaten&)>& bauen) {
    Robotertabelle[0].Roboteranzahl = 1;
    Roboterdaten& r = Robotertabelle[0].Roboter[0];
    bauen(r);
    r.Roboterelement = KomponentenVerweis(0);
    Stationsdaten& st = Stationstabelle[0];
    st.Koerperanzahl = r.Achsanzahl;
    for (int k = 0; k < r.Achsanzahl; ++k) {
      Koerperdaten& b = st.Koerperliste[k];
      b.Index = k;
      b.Basis = KomponentenVerweis(0);
      for (int i = 0; i < 3; ++i) b.Position[i] = r.Achsursprung[k][i];
      // A turned joint must not matter: only positions are measured.
      b.Eigendrehung[1] = 33.0f;
      r.Achselement[k] = KoerperVerweis(k);
    }
    return r;
  }

  static std::vector<D3DXVECTOR3> Punkte(ID3DXMesh* m) {
    std::vector<D3DXVECTOR3> p;
    const Vertex* v = reinterpret_cast<const Vertex*>(m->VertexData());
    for (DWORD i = 0; i < m->GetNumVertices(); ++i) p.push_back(v[i].p);
    return p;
  }

  Elementbeziehungen szene{0};
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorigeBoxen = nullptr;
};

// Vertices and faces that a patch list gives: 2R(C+1) and 2RC per patch.
void PruefeZaehlung(const Huellkurvenaufbau& a, ID3DXMesh* m) {
  DWORD v = 0, f = 0;
  for (int i = 0; i < a.Flaechen; ++i) {
    const DWORD R = a.Zeilen[i] - 1, C = a.Spalten[i] - 1;
    v += 2 * R * (C + 1);
    f += 2 * R * C;
  }
  EXPECT_EQ(m->GetNumVertices(), v);
  EXPECT_EQ(m->GetNumFaces(), f);
}

TEST_F(HuellkurveTest, SchrittregelTabelle) {
  struct Fall {
    float breite, teiler;
    int n;
  };
  const Fall faelle[] = {{355, 10, 35}, {320, 10, 32}, {-300, 10, 30}, {19.9f, 10, 1},
                         {5, 10, 1},    {0, 10, 1},    {300, 20, 15}};
  for (const Fall& f : faelle) EXPECT_EQ(Schrittzahl(f.breite, f.teiler), f.n) << f.breite;
  EXPECT_EQ(Schrittzahl(std::nanf(""), 10), 1);
}

TEST_F(HuellkurveTest, VierachserGitterUndZaehlung) {
  Roboterdaten& r = Baue(BaueScara);
  Huellkurvenaufbau a;
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0, &a));
  ID3DXMesh* m = Huellkurvenplatz(0, 0);
  ASSERT_NE(m, nullptr);
  // Axis 1 -160..160: 32 steps; stroke 200 over 10-degree columns: 3 rows of
  // steps; axis 2 0..150 and -150..0: 15 steps; the inner wall widens axis 1
  // by 43.1 degrees each side: 406.2 / 10 gives 40 steps.
  ASSERT_EQ(a.Flaechen, 4);
  const int zeilen[4] = {4, 4, 4, 4}, spalten[4] = {33, 16, 16, 41};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.Zeilen[i], zeilen[i]) << i;
    EXPECT_EQ(a.Spalten[i], spalten[i]) << i;
  }
  PruefeZaehlung(a, m);
  EXPECT_EQ(m->GetNumVertices(), 636u);
  EXPECT_EQ(m->GetNumFaces(), 612u);
  EXPECT_EQ(m->GetOptions() & D3DXMESH_32BIT, 0u);
  EXPECT_EQ(m->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
  // The outer wall (first 198 vertices) stands at the full reach 600 about
  // joint 1; heights from the lowest stroke up by 200.
  const auto p = Punkte(m);
  float unten = 1e9f, oben = -1e9f;
  for (int i = 0; i < 198; ++i) {
    EXPECT_NEAR(std::hypot(p[i].x, p[i].z), 600.0f, 1e-2);
    unten = std::min(unten, p[i].y);
    oben = std::max(oben, p[i].y);
  }
  EXPECT_NEAR(oben - unten, 200.0f, 1e-3);
  for (DWORD f = 0; f < m->GetNumFaces(); ++f)
    for (int c = 0; c < 3; ++c) ASSERT_LT(m->Index(f, c), m->GetNumVertices());
  const DWORD* attr = m->AttributeData();
  for (DWORD f = 0; f < m->GetNumFaces(); ++f) ASSERT_EQ(attr[f], 0u);
}

TEST_F(HuellkurveTest, AchseEinsVonNullBis355GibtSechsunddreissigSpalten) {
  Roboterdaten& r = Baue(BaueScara);
  r.NegBegrenzung[0] = 0;
  r.PosBegrenzung[0] = 355;
  Huellkurvenaufbau a;
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0, &a));
  EXPECT_EQ(a.Spalten[0], 36);
  // 35 steps of 10.142857 degrees: the last column stands at 355 degrees.
  const auto p = Punkte(Huellkurvenplatz(0, 0));
  const D3DXVECTOR3& letzte = p[2 * 35];
  EXPECT_NEAR(std::atan2(letzte.z, letzte.x) * 180 / 3.14159265, -5.0, 1e-2);
  const D3DXVECTOR3& zweite = p[2];
  EXPECT_NEAR(std::atan2(zweite.z, zweite.x) * 180 / 3.14159265, 10.142857, 1e-3);
}

TEST_F(HuellkurveTest, BereichSchmalerAlsEinSchrittTeiltNichtDurchNull) {
  Roboterdaten& r = Baue(BaueScara);
  r.NegBegrenzung[0] = 0;
  r.PosBegrenzung[0] = 4;   // narrower than one step
  r.NegBegrenzung[2] = -5;  // a short stroke: no row step from the rule
  r.PosBegrenzung[2] = 0;
  Huellkurvenaufbau a;
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0, &a));
  EXPECT_EQ(a.Spalten[0], 2);
  EXPECT_EQ(a.Zeilen[0], 2);
  for (const D3DXVECTOR3& p : Punkte(Huellkurvenplatz(0, 0))) {
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

TEST_F(HuellkurveTest, MehrAls65535VerticesNehmen32BitIndizes) {
  Roboterdaten& r = Baue(BaueScara);
  r.NegBegrenzung[0] = -60000;
  r.PosBegrenzung[0] = 60000;
  Huellkurvenaufbau a;
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0, &a));
  ID3DXMesh* m = Huellkurvenplatz(0, 0);
  ASSERT_GT(m->GetNumVertices(), 65535u);
  EXPECT_NE(m->GetOptions() & D3DXMESH_32BIT, 0u);
  DWORD groesster = 0;
  for (DWORD f = 0; f < m->GetNumFaces(); ++f)
    for (int c = 0; c < 3; ++c) groesster = std::max(groesster, m->Index(f, c));
  EXPECT_EQ(groesster, m->GetNumVertices() - 1);
}

TEST_F(HuellkurveTest, FuenfUndSechsachserZaehlung) {
  struct Fall {
    const char* name;
    std::function<void(Roboterdaten&)> bauen;
    int flaechen;
    int spaltenAchse1;
    DWORD vertices, faces;
    int zeilenFlaeche1;  // 0: not worked out by hand
  };
  const Fall faelle[] = {
      // Axis 2 from -45: with both ends of its sweep behind joint 1 the
      // clipped patch would shrink to one line.
      {"5 Achsen",
       [](Roboterdaten& r) {
         BaueFuenfachser(r);
         r.NegBegrenzung[1] = -45;
       },
       5, 35, 4690, 4556, 0},
      // Axis 2 swept over +-150 with both ends behind joint 1: the arc runs
      // between the crossings of the vertical at polar angles +-96 degrees,
      // 192 / 10 gives 19 steps.
      {"6 Achsen", [](Roboterdaten& r) { BaueSechsachser(r); }, 5, 35, 2520, 2448, 20},
      {"6 Achsen B", [](Roboterdaten& r) { BaueSechsachser(r, Kinematik6AchsenB); }, 5, 35, 3780, 3672, 20},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Roboterdaten& r = Baue(f.bauen);
    Huellkurvenaufbau a;
    ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0, &a));
    ID3DXMesh* m = Huellkurvenplatz(0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(a.Flaechen, f.flaechen);
    for (int i = 0; i < a.Flaechen; ++i) {
      EXPECT_EQ(a.Spalten[i], f.spaltenAchse1) << i;  // axis 1 -170..170
      EXPECT_GE(a.Zeilen[i], 2) << i;
    }
    PruefeZaehlung(a, m);
    EXPECT_EQ(m->GetNumVertices(), f.vertices);
    EXPECT_EQ(m->GetNumFaces(), f.faces);
    if (f.zeilenFlaeche1 > 0) {
      EXPECT_EQ(a.Zeilen[0], f.zeilenFlaeche1);
    }
    // The revolved arcs stay off the vertical through joint 1, and the
    // envelope reaches about as far as the stretched arm.
    float weitester = 0;
    for (const D3DXVECTOR3& p : Punkte(m)) {
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      weitester = std::max(weitester, std::hypot(p.x, p.z));
    }
    float null[8] = {}, pos[3], ori[3];
    Roboterdaten kopie = r;
    DirekteKinematik(kopie, null, pos, ori, 0);
    EXPECT_NEAR(weitester, std::hypot(pos[0], pos[2]), 0.05f * std::hypot(pos[0], pos[2]));
  }
}

TEST_F(HuellkurveTest, KreisanpassungDesSechsachsers) {
  Roboterdaten& r = Baue([](Roboterdaten& x) { BaueSechsachser(x); });
  // Axis 2 swept with the rest at 0: the tool point circles joint 2
  // (150, 400) at the stretched distance 1430.
  float werte[8] = {}, m[3];
  const float rad = 3.14159265f / 180;
  float a = 60 * rad, b = -60 * rad;
  const float radius = ErmittleBahnkreisWinkel(r, 1, a, b, werte, m);
  EXPECT_NEAR(radius, 1430.0f, 0.5f);
  EXPECT_NEAR(m[0], 150.0f, 0.5f);
  EXPECT_NEAR(m[1], 400.0f, 0.5f);
  // Both ends in front of the axis: their polar angles, +-60 degrees with
  // joint 2 turning the arm down for positive values.
  EXPECT_NEAR(std::fabs(a), 60 * rad, 1e-3);
  EXPECT_NEAR(std::fabs(b), 60 * rad, 1e-3);
  EXPECT_NEAR(a, -b, 1e-3);
  // Ends behind the axis are pulled to where the arc crosses it.
  a = 150 * rad, b = -150 * rad;
  ErmittleBahnkreisWinkel(r, 1, a, b, werte, m);
  EXPECT_NEAR(150 + 1430 * std::cos(a), 0.0f, 0.5f);
  EXPECT_NEAR(150 + 1430 * std::cos(b), 0.0f, 0.5f);
  // Axis 4 turns the tool point about its own line: no circle, nothing changed.
  a = 0.1f, b = 0.9f;
  EXPECT_EQ(ErmittleBahnkreisWinkel(r, 3, a, b, werte, m), 0.0f);
  EXPECT_EQ(a, 0.1f);
  EXPECT_EQ(b, 0.9f);
}

TEST_F(HuellkurveTest, GedrehterUndVerschobenerSockelNimmtDieHuelleMit) {
  Roboterdaten& r = Baue([](Roboterdaten& x) { BaueSechsachser(x); });
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0));
  const auto vorher = Punkte(Huellkurvenplatz(0, 0));
  Komponentendaten& sockel = Stationstabelle[0].Komponentenliste[0];
  sockel.Position[0] = 1000;
  sockel.Position[2] = 500;
  sockel.Drehung[1] = 90;
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0));
  EXPECT_EQ(D3DXTestLiveMeshes(), 1) << "the rebuild released the previous mesh";
  const auto nachher = Punkte(Huellkurvenplatz(0, 0));
  ASSERT_EQ(vorher.size(), nachher.size());
  // A quarter turn about the vertical and the move: (x, y, z) -> (1000 - z, y, 500 + x).
  for (size_t i = 0; i < vorher.size(); i += 17) {
    EXPECT_NEAR(nachher[i].x, 1000 - vorher[i].z, 1e-2);
    EXPECT_NEAR(nachher[i].y, vorher[i].y, 1e-2);
    EXPECT_NEAR(nachher[i].z, 500 + vorher[i].x, 1e-2);
  }
  // The base pose itself is as it was.
  EXPECT_EQ(sockel.Position[0], 1000.0f);
  EXPECT_EQ(sockel.Drehung[1], 90.0f);
}

TEST_F(HuellkurveTest, SpeicherfehlerMeldetDieMarkeUndLaesstDenPlatzLeer) {
  struct Fall {
    std::function<void(Roboterdaten&)> bauen;
    unsigned ueberspringen;
    const char* marke;
  };
  // ErmittleEinheitsvektor takes one creation per joint before the patches.
  const Fall faelle[] = {
      {BaueScara, 4, "CreateWorkspace_00040001:1"},
      {BaueScara, 6, "CreateWorkspace_00040001:3"},
      {BaueScara, 8, "CreateWorkspace_00040001:5"},
      {BaueFuenfachser, 5 + 4, "CreateWorkspace_00050001:5"},
      {[](Roboterdaten& x) { BaueSechsachser(x); }, 6 + 5, "CreateWorkspace_00060001:6"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.marke);
    Roboterdaten& r = Baue(f.bauen);
    ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0));
    boxen.Clear();
    D3DXTestFailCreations(1, f.ueberspringen);
    EXPECT_EQ(E_OUTOFMEMORY, ErzeugeHuellkurve(szene, r, 0));
    D3DXTestResetCreations();
    EXPECT_EQ(Huellkurvenplatz(0, 0), nullptr);
    ASSERT_EQ(boxen.Count(), 1u);
    EXPECT_EQ(boxen.Last().caption, "Fehlermeldung");
    EXPECT_EQ(boxen.Last().text, std::string("Benötigter Speicher nicht zugeteilt in:\n\n") + f.marke);
  }
}

TEST_F(HuellkurveTest, MeshfehlerGibtDenFehlercodeOhneMeldung) {
  Roboterdaten& r = Baue(BaueScara);
  D3DXTestFailCreations(1, 4 + 5);  // the joints, the five arrays, then the mesh
  EXPECT_EQ(E_OUTOFMEMORY, ErzeugeHuellkurve(szene, r, 0));
  EXPECT_EQ(Huellkurvenplatz(0, 0), nullptr);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(HuellkurveTest, UnpassenderRoboterLeertDenPlatz) {
  Roboterdaten& r = Baue(BaueScara);
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0));
  r.Kinematiktyp = 0x12345;
  EXPECT_EQ(D3DERR_INVALIDCALL, ErzeugeHuellkurve(szene, r, 0));
  EXPECT_EQ(Huellkurvenplatz(0, 0), nullptr);
  r.Kinematiktyp = Kinematik4Achsen;
  r.Roboterelement = KoerperVerweis(0);  // not a component
  EXPECT_EQ(D3DERR_INVALIDCALL, ErzeugeHuellkurve(szene, r, 0));
  r.Roboterelement = KomponentenVerweis(0);
  r.Achsanzahl = 3;
  EXPECT_EQ(D3DERR_INVALIDCALL, CreateWorkspace_00040001(szene, r, 0));
  EXPECT_EQ(D3DERR_INVALIDCALL, CreateWorkspace_00060001(szene, r, 0));
  EXPECT_EQ(D3DXTestLiveMeshes(), 0);
}

TEST_F(HuellkurveTest, FreigabeLeertAllePlaetze) {
  Roboterdaten& r = Baue(BaueScara);
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 0));
  ASSERT_EQ(D3D_OK, ErzeugeHuellkurve(szene, r, 5));
  EXPECT_EQ(D3DXTestLiveMeshes(), 2);
  GibHuellkurvenFrei(0);
  EXPECT_EQ(D3DXTestLiveMeshes(), 0);
  EXPECT_EQ(Huellkurvenplatz(0, 5), nullptr);
  EXPECT_EQ(Huellkurvenplatz(16, 0), nullptr);
  EXPECT_EQ(Huellkurvenplatz(0, -1), nullptr);
}

}  // namespace
