#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../platform/d3d/ReferenceSupport.h"
#include "model/Globals.h"
#include "model/MeshModel.h"
#include "model/WorldTransform.h"
#include "platform/d3d/D3DXMesh.h"
#include "platform/services/TestServices.h"

namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

void Setze(float* f, float x, float y, float z) {
  f[0] = x;
  f[1] = y;
  f[2] = z;
}

// Station 0 with three bodies and two components:
// body 0 is mounted on component 0, which is mounted on body 1.
class WeltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    vorigeBoxen = services::SetMessageBoxes(&boxen);
    Stationsdaten& s = Stationstabelle[0];
    ASSERT_TRUE(s.Koerperliste.Anlegen(8));
    ASSERT_TRUE(s.Komponentenliste.Anlegen(4));
    s.Koerperanzahl = 3;
    s.Komponentenanzahl = 2;
    for (int i = 0; i < 3; ++i) s.Koerperliste[i].Index = i;
    for (int i = 0; i < 2; ++i) s.Komponentenliste[i].Index = i;
    Koerperdaten& b0 = *Koerper(0, 0);
    b0.Basis = KomponentenVerweis(0);
    Setze(b0.Position, 10, 0, 0);
    Setze(b0.Versatz, 5, 0, 0);
    Setze(b0.Eigendrehung, 0, 0, -90);  // +90 degrees about Z in the transform
    Setze(b0.Drehpunkt, 1, 0, 0);
    Komponentendaten& c0 = *Komponente(0, 0);
    c0.Basis = KoerperVerweis(1);
    Setze(c0.Position, 0, 50, 0);
    Setze(c0.Versatz, 0, 0, 20);
    Koerperdaten& b1 = *Koerper(0, 1);
    Setze(b1.Position, 100, 0, 0);
    Setze(b1.Drehung, 0, 90, 0);  // x goes to z, z to -x
  }
  void TearDown() override {
    services::SetMessageBoxes(vorigeBoxen);
    D3DXTestResetCreations();
    ResetGlobals();
    EXPECT_EQ(D3DXTestLiveMeshes(), 0);
  }

  D3DXVECTOR3 Welt(Elementverweis v, int modus, D3DXVECTOR3 p, Kettenende* ende = nullptr) {
    Elementlage lage;
    EXPECT_TRUE(LageVon(0, v, lage));
    D3DXMATRIX w;
    Kettenende e = BerechneWeltmatrix(0, lage, v, modus, w);
    if (ende) *ende = e;
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, &p, &w);
    return r;
  }

  // A model mesh of one triangle (2,0,0) (0,0,0) (0,2,0) with two corner
  // points, its normals set to a marker so recomputation shows.
  void GibModell(Koerperdaten& k) {
    ID3DXMesh* m = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, MeshModellFVF, &m), S_OK);
    MeshModellVertex* v = nullptr;
    m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    v[0] = {{2, 0, 0}, {9, 9, 9}, 0, 0};
    v[1] = {{0, 0, 0}, {9, 9, 9}, 0, 0};
    v[2] = {{0, 2, 0}, {9, 9, 9}, 0, 0};
    m->UnlockVertexBuffer();
    WORD* ib = nullptr;
    m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
    ib[0] = 0;
    ib[1] = 1;
    ib[2] = 2;
    m->UnlockIndexBuffer();
    k.Render.Modellmesh = m;
    ASSERT_TRUE(k.Render.Eckpunkte.Anlegen(2));
    k.Render.Eckpunkte[0] = {2, 0, 0};
    k.Render.Eckpunkte[1] = {0, 0, 4};
    k.Render.Eckpunktanzahl = 2;
  }

  const MeshModellVertex* Weltvertices(Koerperdaten& k) {
    return reinterpret_cast<const MeshModellVertex*>(k.Render.Weltmesh->VertexData());
  }

  // Every box shown, as caption|text.
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> r;
    for (const auto& c : boxen.Calls()) r.push_back(c.caption + "|" + c.text);
    return r;
  }
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorigeBoxen = nullptr;
};

TEST_F(WeltTest, ElementMatrixOrderPivotRotationScaleTranslation) {
  const float s[3] = {1, 1, 1}, t[3] = {10, 0, 0}, p[3] = {1, 0, 0};
  D3DXMATRIX m = BerechneElementMatrix(s, t, p, 0, 0, D3DX_PI / 2);
  D3DXVECTOR3 in(2, 0, 0), out;
  ExpectNear(*D3DXVec3TransformCoord(&out, &in, &m), 11, 1, 0);
  // Scaling after the turn, before the translation; X before Y before Z.
  const float s2[3] = {2, 3, 4}, t0[3] = {0, 0, 0}, p0[3] = {0, 0, 0};
  m = BerechneElementMatrix(s2, t0, p0, D3DX_PI / 2, D3DX_PI / 2, 0);
  D3DXVECTOR3 y(0, 1, 0);
  // y -> z (about X), z -> x (about Y), then scaled by 2 in x.
  ExpectNear(*D3DXVec3TransformCoord(&out, &y, &m), 2, 0, 0);
  EXPECT_NEAR(Transformwinkel(90), -D3DX_PI / 2, 1e-6f);
}

TEST_F(WeltTest, BodyComponentBodyChainByMode) {
  struct Fall {
    int modus;
    D3DXVECTOR3 erwartet;
  };
  const Fall faelle[] = {
      {OhneBewegung, {100, 50, 12}},
      {MitBewegung, {80, 51, 16}},
      {BewegungDerBasen, {80, 50, 12}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.modus);
    Kettenende ende;
    D3DXVECTOR3 r = Welt(KoerperVerweis(0), f.modus, {2, 0, 0}, &ende);
    EXPECT_EQ(ende, Kettenende::Welt);
    ExpectNear(r, f.erwartet.x, f.erwartet.y, f.erwartet.z);
  }
}

TEST_F(WeltTest, LoopsAndDanglingBasesEndTheWalk) {
  // A loop among the bases, not through the start: component 0 <-> body 1.
  Koerper(0, 1)->Basis = KomponentenVerweis(0);
  Kettenende ende;
  Welt(KoerperVerweis(0), OhneBewegung, {0, 0, 0}, &ende);
  EXPECT_EQ(ende, Kettenende::Zyklus);
  // Back to the start.
  Koerper(0, 1)->Basis = KoerperVerweis(0);
  Welt(KoerperVerweis(0), OhneBewegung, {0, 0, 0}, &ende);
  EXPECT_EQ(ende, Kettenende::ZurueckZumStart);
  // On itself.
  Koerper(0, 2)->Basis = KoerperVerweis(2);
  Welt(KoerperVerweis(2), OhneBewegung, {0, 0, 0}, &ende);
  EXPECT_EQ(ende, Kettenende::ZurueckZumStart);
  // A base that names nothing counts as the world.
  Koerper(0, 1)->Basis = KoerperVerweis(77);
  D3DXVECTOR3 r = Welt(KoerperVerweis(1), OhneBewegung, {0, 0, 0}, &ende);
  EXPECT_EQ(ende, Kettenende::Verweisfehler);
  ExpectNear(r, 100, 0, 0);
}

TEST_F(WeltTest, LongLoopBeyondTheRememberedDepthEnds) {
  Stationsdaten& s = Stationstabelle[0];
  ASSERT_TRUE(s.Koerperliste.Anlegen(200));
  s.Koerperanzahl = 200;
  // 0 -> 1 -> ... -> 199 -> 100 (a loop of 100 not through the start).
  for (int i = 0; i < 200; ++i) {
    s.Koerperliste[i].Index = i;
    s.Koerperliste[i].Basis = i + 1 < 200 ? i + 1 : 100;
    Setze(s.Koerperliste[i].Position, 1, 0, 0);
  }
  Kettenende ende;
  Welt(KoerperVerweis(0), OhneBewegung, {0, 0, 0}, &ende);
  EXPECT_EQ(ende, Kettenende::Zyklus);
}

TEST_F(WeltTest, WorldMeshWithoutAndWithMotion) {
  Koerperdaten& b0 = *Koerper(0, 0);
  GibModell(b0);
  TransformiereMeshInWelt(0, b0, false);
  ASSERT_TRUE(b0.Render.Weltmesh);
  const MeshModellVertex* v = Weltvertices(b0);
  // (2,0,0) (0,0,0) (0,2,0) -> +10 x, +50 y, turned about Y, +100 x.
  ExpectNear(v[0].Position, 100, 50, 12);
  ExpectNear(v[1].Position, 100, 50, 10);
  ExpectNear(v[2].Position, 100, 52, 10);
  EXPECT_NEAR(b0.Weltbox[0], 100, kTol);
  EXPECT_NEAR(b0.Weltbox[1], 50, kTol);
  EXPECT_NEAR(b0.Weltbox[2], 10, kTol);
  EXPECT_NEAR(b0.Weltbox[3], 100, kTol);
  EXPECT_NEAR(b0.Weltbox[4], 52, kTol);
  EXPECT_NEAR(b0.Weltbox[5], 12, kTol);
  // Axes: the rows of W; the body's x now points along world z.
  EXPECT_NEAR(b0.Weltachsen[2], 1, kTol);
  EXPECT_NEAR(b0.Weltachsen[4], 1, kTol);
  EXPECT_NEAR(b0.Weltachsen[6], -1, kTol);
  ASSERT_EQ(b0.Render.Welteckpunktanzahl, 2);
  ExpectNear(b0.Render.Welteckpunkte[0], 100, 50, 12);
  ExpectNear(b0.Render.Welteckpunkte[1], 96, 50, 10);
  // Normals recomputed from the world face: (v1-v0) x (v2-v0) = (0,0,-2) x (0,2,-2) points along +x.
  ExpectNear(v[0].Normale, 1, 0, 0);
  ExpectNear(v[2].Normale, 1, 0, 0);
  // The model mesh is untouched.
  const auto* mv = reinterpret_cast<const MeshModellVertex*>(b0.Render.Modellmesh->VertexData());
  ExpectNear(mv[0].Position, 2, 0, 0);
  ExpectNear(mv[0].Normale, 9, 9, 9);

  TransformiereMeshInWelt(0, b0, true);
  v = Weltvertices(b0);
  ExpectNear(v[0].Position, 80, 51, 16);
  // (0,0,0): pivot turn gives (1,-1,0), +5 x, +10 x, +20 z, +50 y, turned, +100 x.
  ExpectNear(v[1].Position, 80, 49, 16);
  ExpectNear(b0.Render.Welteckpunkte[0], 80, 51, 16);
  EXPECT_NEAR(b0.Weltbox[1], 49, kTol);
  EXPECT_NEAR(b0.Weltbox[4], 51, kTol);
}

// A body moved again keeps its world mesh and corner list; what they hold is
// what a new clone of the model gives, and a model of other counts gets a
// world mesh of its own.
TEST_F(WeltTest, MovingBodyKeepsItsWorldMeshAndReadsAsAFreshClone) {
  Koerperdaten& b0 = *Koerper(0, 0);
  GibModell(b0);
  TransformiereMeshInWelt(0, b0, false);
  ID3DXMesh* welt = b0.Render.Weltmesh.get();
  const D3DXVECTOR3* ecken = b0.Render.Welteckpunkte.get();
  ASSERT_NE(welt, nullptr);
  const std::uint64_t stand = welt->Stand();

  TransformiereMeshInWelt(0, b0, true);
  EXPECT_EQ(b0.Render.Weltmesh.get(), welt);
  EXPECT_EQ(b0.Render.Welteckpunkte.get(), ecken);
  EXPECT_NE(welt->Stand(), stand) << "the renderer must see the new content";
  const std::size_t bytes = std::size_t{welt->GetNumVertices()} * welt->GetNumBytesPerVertex();
  const std::vector<unsigned char> wiederverwendet(welt->VertexData(), welt->VertexData() + bytes);
  const std::vector<D3DXVECTOR3> eckenWieder(ecken, ecken + b0.Render.Welteckpunktanzahl);
  const float box[6] = {b0.Weltbox[0], b0.Weltbox[1], b0.Weltbox[2], b0.Weltbox[3], b0.Weltbox[4], b0.Weltbox[5]};

  b0.Render.Weltmesh.Freigeben();
  b0.Render.Welteckpunkte.Freigeben();
  TransformiereMeshInWelt(0, b0, true);
  ID3DXMesh* neu = b0.Render.Weltmesh.get();
  ASSERT_NE(neu, nullptr);
  EXPECT_EQ(std::vector<unsigned char>(neu->VertexData(), neu->VertexData() + bytes), wiederverwendet);
  EXPECT_EQ(std::vector<D3DXVECTOR3>(b0.Render.Welteckpunkte.get(), b0.Render.Welteckpunkte.get() + 2), eckenWieder);
  for (int a = 0; a < 6; ++a) EXPECT_EQ(b0.Weltbox[a], box[a]);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(neu->Index(0, e), b0.Render.Modellmesh->Index(0, e));

  // The model changes in place: the kept world mesh follows it.
  MeshModellVertex* m = nullptr;
  b0.Render.Modellmesh->LockVertexBuffer(0, reinterpret_cast<void**>(&m));
  m[0].Position = {4, 0, 0};
  b0.Render.Modellmesh->UnlockVertexBuffer();
  TransformiereMeshInWelt(0, b0, false);
  EXPECT_EQ(b0.Render.Weltmesh.get(), neu);
  ExpectNear(Weltvertices(b0)[0].Position, 100, 50, 14);

  // A model of other counts: a world mesh of its counts.
  ID3DXMesh* gross = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(2, 4, D3DXMESH_MANAGED, MeshModellFVF, &gross), S_OK);
  b0.Render.Modellmesh = gross;
  TransformiereMeshInWelt(0, b0, false);
  ASSERT_TRUE(b0.Render.Weltmesh);
  EXPECT_EQ(b0.Render.Weltmesh->GetNumVertices(), 4u);
  EXPECT_EQ(b0.Render.Weltmesh->GetNumFaces(), 2u);
}

TEST_F(WeltTest, RepeatedMovesDoNotAccumulate) {
  Koerperdaten& b1 = *Koerper(0, 1);
  GibModell(b1);
  for (int i = 0; i < 50; ++i) {
    b1.Drehung[1] = static_cast<float>(i * 7);
    TransformiereMeshInWelt(0, b1, true);
  }
  b1.Drehung[1] = 90;
  TransformiereMeshInWelt(0, b1, true);
  ExpectNear(Weltvertices(b1)[0].Position, 100, 0, 2, 1e-4f);
}

TEST_F(WeltTest, NoUpdateWhileUpdatesAreBlocked) {
  Koerperdaten& b0 = *Koerper(0, 0);
  GibModell(b0);
  TransformiereMeshInWelt(0, b0, false);
  ID3DXMesh* vorher = b0.Render.Weltmesh.get();
  Setze(b0.Position, 500, 0, 0);
  TransformiereMeshInWelt(0, b0, false, 0);
  EXPECT_EQ(b0.Render.Weltmesh.get(), vorher);
  ExpectNear(Weltvertices(b0)[0].Position, 100, 50, 12);
}

TEST_F(WeltTest, CornerAllocationFailureLeavesNoCornersAndReportsTheTag) {
  Koerperdaten& b0 = *Koerper(0, 0);
  GibModell(b0);
  D3DXTestFailCreations(1, 1);  // the clone passes, the corner list fails
  TransformiereMeshInWelt(0, b0, true);
  EXPECT_EQ(b0.Render.Welteckpunktanzahl, 0);
  EXPECT_FALSE(b0.Render.Welteckpunkte);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0], "Fehlermeldung|Benötigter Speicher nicht zugeteilt in:\n\nTransformiereMeshInWelt:1");
  // The world mesh is there, moved, but its normals were not computed.
  ASSERT_TRUE(b0.Render.Weltmesh);
  ExpectNear(Weltvertices(b0)[0].Position, 80, 51, 16);
  ExpectNear(Weltvertices(b0)[0].Normale, 9, 9, 9);
  // The next move allocates the list it lacks and nothing else.
  D3DXTestResetCreations();
  TransformiereMeshInWelt(0, b0, false);
  EXPECT_EQ(b0.Render.Welteckpunktanzahl, 2);
  ExpectNear(b0.Render.Welteckpunkte[0], 100, 50, 12);
}

TEST_F(WeltTest, FailedCloneLeavesNoWorldMesh) {
  Koerperdaten& b0 = *Koerper(0, 0);
  GibModell(b0);
  D3DXTestFailCreations(1);
  TransformiereMeshInWelt(0, b0, false);
  EXPECT_FALSE(b0.Render.Weltmesh);
  EXPECT_TRUE(b0.Render.Modellmesh);
  // Once there, the world mesh is kept: a move creates nothing that could fail.
  D3DXTestResetCreations();
  TransformiereMeshInWelt(0, b0, false);
  ASSERT_TRUE(b0.Render.Weltmesh);
  D3DXTestFailCreations(1);
  TransformiereMeshInWelt(0, b0, true);
  ASSERT_TRUE(b0.Render.Weltmesh);
  ExpectNear(Weltvertices(b0)[0].Position, 80, 51, 16);
  EXPECT_TRUE(D3DXTestCreationFails()) << "the armed failure is still unused";
}

TEST_F(WeltTest, BodyWithoutModelMeshGetsNoWorldMesh) {
  Koerperdaten& b2 = *Koerper(0, 2);
  TransformiereMeshInWelt(0, b2, true);
  EXPECT_FALSE(b2.Render.Weltmesh);
}

TEST_F(WeltTest, WorldTransformOfACyclicChainEnds) {
  Koerperdaten& b0 = *Koerper(0, 0);
  GibModell(b0);
  Koerper(0, 1)->Basis = KomponentenVerweis(0);
  TransformiereMeshInWelt(0, b0, true);
  EXPECT_TRUE(b0.Render.Weltmesh);
  b0.Basis = KoerperVerweis(0);
  TransformiereMeshInWelt(0, b0, true);
  ASSERT_TRUE(b0.Render.Weltmesh);
  // Mounted on itself: its own level counts once.
  ExpectNear(Weltvertices(b0)[0].Position, 16, 1, 0);
}

using referenz::GleicheBits;

// A box model as the box builder makes it (24 vertices, 12 faces, a subset
// per side) with texture pairs and marker normals, and its eight corners.
void GibKiste(Koerperdaten& k) {
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(12, 24, D3DXMESH_MANAGED, MeshModellFVF, &m), S_OK);
  MeshModellVertex* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  for (int i = 0; i < 24; ++i)
    v[i] = {{(i % 2 ? 30.0f : -30.0f), ((i / 2) % 2 ? 12.5f : -12.5f), ((i / 4) % 2 ? 0.1f : -7.0f)},
            {9, 9, 9},
            0.125f * static_cast<float>(i % 4),
            1.0f - 0.25f * static_cast<float>(i % 3)};
  m->UnlockVertexBuffer();
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  DWORD* attr = nullptr;
  m->LockAttributeBuffer(0, &attr);
  for (int f = 0; f < 12; ++f) {
    const int quad[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int e = 0; e < 3; ++e) ib[f * 3 + e] = static_cast<WORD>((f / 2) * 4 + quad[f % 2][e]);
    attr[f] = static_cast<DWORD>(f / 2);
  }
  m->UnlockAttributeBuffer();
  m->UnlockIndexBuffer();
  k.Render.Modellmesh = m;
  ASSERT_TRUE(k.Render.Eckpunkte.Anlegen(8));
  for (int e = 0; e < 8; ++e)
    k.Render.Eckpunkte[e] = {(e & 1) ? 30.0f : -30.0f, (e & 2) ? 12.5f : -12.5f, (e & 4) ? 0.1f : -7.0f};
  k.Render.Eckpunktanzahl = 8;
}

// What a world transform leaves in the body, byte for byte.
struct Weltstand {
  std::vector<unsigned char> vertices;
  std::vector<DWORD> indices, attribute;
  std::vector<D3DXVECTOR3> ecken;
  float box[6], achsen[9];
};

Weltstand Lies(const Koerperdaten& k) {
  Weltstand w;
  const ID3DXMesh& m = *k.Render.Weltmesh;
  w.vertices.assign(m.VertexData(), m.VertexData() + std::size_t{m.GetNumVertices()} * m.GetNumBytesPerVertex());
  for (DWORD f = 0; f < m.GetNumFaces(); ++f)
    for (int e = 0; e < 3; ++e) w.indices.push_back(m.Index(f, e));
  w.attribute.assign(m.AttributeData(), m.AttributeData() + m.GetNumFaces());
  w.ecken.assign(k.Render.Welteckpunkte.get(), k.Render.Welteckpunkte.get() + k.Render.Welteckpunktanzahl);
  std::memcpy(w.box, k.Weltbox, sizeof w.box);
  std::memcpy(w.achsen, k.Weltachsen, sizeof w.achsen);
  return w;
}

void ErwarteGleich(const Weltstand& a, const Weltstand& b) {
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.indices, b.indices);
  EXPECT_EQ(a.attribute, b.attribute);
  ASSERT_EQ(a.ecken.size(), b.ecken.size());
  for (std::size_t i = 0; i < a.ecken.size(); ++i) EXPECT_TRUE(GleicheBits(a.ecken[i], b.ecken[i])) << "corner " << i;
  EXPECT_EQ(std::memcmp(a.box, b.box, sizeof a.box), 0);
  EXPECT_EQ(std::memcmp(a.achsen, b.achsen, sizeof a.achsen), 0);
}

// The kept world mesh of a body moved pose after pose holds what a new
// clone of the model gives, and both are the plain computation: every point
// through the single-point routine with the world matrix, normals face by
// face, the box point by point.
TEST_F(WeltTest, KeptWorldMeshIsAFreshCloneAndThePlainComputationForEveryPose) {
  struct Lage {
    const char* name;
    float position[3], drehung[3], drehpunkt[3], versatz[3], eigendrehung[3];
    bool aufKomponente, lokal;
  };
  const Lage lagen[] = {
      {"at the origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, true},
      {"moved only", {250, -40, 1e4f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, true},
      {"signed zeros", {-0.0f, 0, -0.0f}, {-0.0f, 0, 0}, {0, -0.0f, 0}, {-0.0f, 0, 0}, {0, 0, -0.0f}, false, true},
      {"turned about all axes", {10, 20, 30}, {15, -100, 33.3f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, true},
      {"turning about a pivot", {-5, 0, 5}, {0, 90, 0}, {7, -3, 1}, {2, 0, -1}, {0, 0, -45}, false, true},
      {"the motion left out", {-5, 0, 5}, {0, 90, 0}, {7, -3, 1}, {2, 0, -1}, {0, 0, -45}, false, false},
      {"on a component on a body", {3, 1, 4}, {1, 5, 9}, {2, 6, 5}, {3, 5, 8}, {9, 7, 9}, true, true},
      {"far away and tiny turns", {1e6f, -1e6f, 3e5f}, {1e-3f, 0, -1e-4f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, true},
  };
  Koerperdaten& k = *Koerper(0, 2);
  GibKiste(k);
  for (const Lage& l : lagen) {
    SCOPED_TRACE(l.name);
    std::memcpy(k.Position, l.position, sizeof k.Position);
    std::memcpy(k.Drehung, l.drehung, sizeof k.Drehung);
    std::memcpy(k.Drehpunkt, l.drehpunkt, sizeof k.Drehpunkt);
    std::memcpy(k.Versatz, l.versatz, sizeof k.Versatz);
    std::memcpy(k.Eigendrehung, l.eigendrehung, sizeof k.Eigendrehung);
    k.Basis = l.aufKomponente ? KomponentenVerweis(0) : KeinVerweis;
    TransformiereMeshInWelt(0, k, l.lokal);
    ASSERT_TRUE(k.Render.Weltmesh);
    const Weltstand behalten = Lies(k);

    D3DXMATRIX w;
    BerechneWeltmatrix(0, LageVon(k), k.Index, l.lokal ? MitBewegung : OhneBewegung, w);
    const ID3DXMesh& modell = *k.Render.Modellmesh;
    const auto* mv = reinterpret_cast<const MeshModellVertex*>(modell.VertexData());
    const auto* wv = reinterpret_cast<const MeshModellVertex*>(k.Render.Weltmesh->VertexData());
    const std::vector<D3DXVECTOR3> normalen = referenz::Normalen(*k.Render.Weltmesh);
    D3DXVECTOR3 lo, hi;
    for (DWORD i = 0; i < 24; ++i) {
      D3DXVECTOR3 p;
      D3DXVec3TransformCoord(&p, &mv[i].Position, &w);
      EXPECT_TRUE(GleicheBits(wv[i].Position, p)) << "vertex " << i;
      EXPECT_TRUE(GleicheBits(wv[i].Normale, normalen[i])) << "normal " << i;
      EXPECT_EQ(wv[i].tu, mv[i].tu);
      EXPECT_EQ(wv[i].tv, mv[i].tv);
      if (i == 0) lo = hi = p;
      D3DXVec3Minimize(&lo, &lo, &p);
      D3DXVec3Maximize(&hi, &hi, &p);
    }
    const float box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    EXPECT_EQ(std::memcmp(k.Weltbox, box, sizeof box), 0);
    for (int e = 0; e < 8; ++e) {
      D3DXVECTOR3 p;
      D3DXVec3TransformCoord(&p, &k.Render.Eckpunkte[e], &w);
      EXPECT_TRUE(GleicheBits(k.Render.Welteckpunkte[e], p)) << "corner " << e;
    }

    k.Render.Weltmesh.Freigeben();
    k.Render.Welteckpunkte.Freigeben();
    TransformiereMeshInWelt(0, k, l.lokal);
    ASSERT_TRUE(k.Render.Weltmesh);
    ErwarteGleich(Lies(k), behalten);
  }
}

// Element matrices are kept for inputs met before; a kept one is the plain
// product, for inputs met again, for ones that pushed others out, and for
// inputs differing only in the sign of a zero.
TEST_F(WeltTest, ElementMatrixIsThePlainProductAlsoWhenMetAgain) {
  struct Eingabe {
    float s[3], t[3], p[3], a[3];
  };
  std::vector<Eingabe> eingaben = {
      {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{1, 1, 1}, {-0.0f, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {-0.0f, -0.0f, -0.0f}},
      {{1, 1, 1}, {0, 0, 0}, {0, -0.0f, 0}, {0, 0, 0}},
      {{2, 3, 4}, {10, 0, 0}, {1, 0, 0}, {0, 0, D3DX_PI / 2}},
  };
  for (int i = 0; i < 60; ++i) {
    const float f = static_cast<float>(i);
    eingaben.push_back({{1, 1, 1}, {f * 200, 50, -f}, {f, 0, 0}, {Transformwinkel(f * 15), 0, Transformwinkel(10)}});
  }
  for (int i = 0; i < 6; ++i) {  // the same place, other turns
    const float f = static_cast<float>(i);
    const float a[3] = {0.25f * f, i % 2 ? 0.5f : 0.0f, -0.125f * f};
    eingaben.push_back({{1, 1, 1}, {5, -5, 5}, {1, 2, 3}, {a[0], a[1], a[2]}});
    eingaben.push_back({{2, 1, 1}, {5, -5, 5}, {1, 2, 3}, {a[0], a[1], a[2]}});
  }
  for (int runde = 0; runde < 3; ++runde)
    for (const Eingabe& e : eingaben) {
      using namespace referenz;
      D3DXMATRIX m = Verschiebung(-e.p[0], -e.p[1], -e.p[2]);
      m = Produkt(m, Drehung(0, e.a[0]));
      m = Produkt(m, Drehung(1, e.a[1]));
      m = Produkt(m, Drehung(2, e.a[2]));
      m = Produkt(m, Verschiebung(e.p[0], e.p[1], e.p[2]));
      m = Produkt(m, Skalierung(e.s[0], e.s[1], e.s[2]));
      m = Produkt(m, Verschiebung(e.t[0], e.t[1], e.t[2]));
      EXPECT_TRUE(GleicheBits(BerechneElementMatrix(e.s, e.t, e.p, e.a[0], e.a[1], e.a[2]), m))
          << "round " << runde << " input " << (&e - eingaben.data());
    }
}

}  // namespace
