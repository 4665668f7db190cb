/*
 * Exercises loading a body's mesh from an .x file: path building, sorting, centring, textures,
 * release and failure handling. The fixture writes a small project tree into a temporary folder,
 * points the globals at it and routes texture loading and message boxes to fakes it can inspect. A
 * test names a model on a body record, loads it and then reads the meshes, boxes and subset lists
 * left in that record. Counts of live meshes and textures are compared with zero at teardown, so a
 * leak fails the test that caused it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "platform/d3d/D3DXTexture.h"
#include "platform/services/TestServices.h"

namespace fs = std::filesystem;

namespace {

// A reference-counted texture that starts with one reference, held by whoever receives it, and
// deletes itself when the count reaches zero. The static count of living instances makes a
// forgotten or surplus Release visible.
struct FakeTextur : IDirect3DTexture9 {
  static inline int lebend = 0;
  std::string datei;
  DWORD refs = 1;
  explicit FakeTextur(std::string d) : datei(std::move(d)) { ++lebend; }
  ~FakeTextur() override { --lebend; }
  DWORD AddRef() override { return ++refs; }
  DWORD Release() override {
    // The new count is copied to a local first, because the member is gone once the object has
    // deleted itself.
    DWORD r = --refs;
    if (r == 0) delete this;
    return r;
  }
};

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string instead
// of an error, so a wrong fixture path shows up later as a failed mesh load.
std::string Lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MeshModellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    D3DXTestResetCreations();
    vorigeBoxen = services::SetMessageBoxes(&boxen);
    // The file name is recorded before the existence check, so failed attempts are counted too. On
    // success the caller receives the texture's single reference and has to release it.
    D3DXSetTextureFactory([this](IDirect3DDevice9*, const char* datei, IDirect3DTexture9** out) {
      geladeneTexturen.push_back(datei);
      if (!fs::exists(datei)) return E_FAIL;
      *out = new FakeTextur(datei);
      return S_OK;
    });
    wurzel = fs::path(::testing::TempDir()) / "korvanta_meshmodell";
    fs::remove_all(wurzel);
    fs::create_directories(wurzel / "Projekt" / "Dach");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before a test loads it.
    std::ofstream(wurzel / "Projekt" / "Dach.x", std::ios::binary)
        << Lies(fs::path(KORVANTA_FIXTURES) / "x" / "zweimaterial.x");
    std::ofstream(wurzel / "Projekt" / "Dach" / "holz.bmp", std::ios::binary) << "BM";
    Anwendungsdaten.Projektordner = wurzel.string() + "/";
    Anwendungsdaten.Projektname = "Projekt";
    Stationsdaten& s = Stationstabelle[0];
    // Four slots are allocated but two bodies are in use. Koerper(0, 0) and Koerper(0, 1) in the
    // tests rely on these records.
    ASSERT_TRUE(s.Koerperliste.Anlegen(4));
    s.Koerperanzahl = 2;
    for (int i = 0; i < 2; ++i) s.Koerperliste[i].Index = i;
  }
  // Meshes go first, while the body records that lead to them still exist. The live counts are
  // checked last, when nothing should hold a mesh or texture any more.
  void TearDown() override {
    ReleaseMeshes(0);  // the records themselves do not own a mesh file's textures
    ResetGlobals();
    // The service and the texture factory both refer to this fixture, so they are replaced before
    // it is destroyed.
    services::SetMessageBoxes(vorigeBoxen);
    D3DXSetTextureFactory(nullptr);
    D3DXTestResetCreations();
    fs::remove_all(wurzel);
    EXPECT_EQ(D3DXTestLiveMeshes(), 0);
    EXPECT_EQ(FakeTextur::lebend, 0);
  }

  // Returns the same record on every call, body 0 of station 0, so references from several calls
  // in one test are aliases and meshes from an earlier load are still there. The form family sits
  // above the low 16 bits of Form. strncpy pads with zeros, so a short name fully replaces a
  // longer one, but the last byte is never written and must already be zero.
  Koerperdaten& Meshkoerper(const char* modell = "Dach") {
    Koerperdaten& k = *Koerper(0, 0);
    k.Form = FormfamilieMeshdatei << 16;
    std::strncpy(k.Modellname, modell, sizeof k.Modellname - 1);
    return k;
  }

  // The subset count is left out on purpose: releasing a mesh keeps it, so it may be nonzero here.
  void KeineMeshes(const Koerperdaten& k) {
    EXPECT_FALSE(k.Render.Modellmesh);
    EXPECT_FALSE(k.Render.Weltmesh);
    EXPECT_FALSE(k.Render.Subsetmaterialien);
    EXPECT_FALSE(k.Render.Subsettexturen);
    EXPECT_EQ(k.Render.Eckpunktanzahl, 0);
  }

  fs::path wurzel;
  // Every box shown, as caption|text.
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> r;
    for (const auto& c : boxen.Calls()) r.push_back(c.caption + "|" + c.text);
    return r;
  }
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorigeBoxen = nullptr;
  std::vector<std::string> geladeneTexturen;
};

TEST_F(MeshModellTest, PathsJoinProjectFolderNameAndModel) {
  Anwendungsdaten.Projektordner = "C:\\Korvanta\\Projects\\";
  Anwendungsdaten.Projektname = "Linie";
  Koerperdaten& k = Meshkoerper("Greifer");
  EXPECT_EQ(Meshdateipfad(k), "C:/Korvanta/Projects/Linie/Greifer.x");
  EXPECT_EQ(Meshtexturpfad(k, "a.bmp"), "C:/Korvanta/Projects/Linie/Greifer/a.bmp");
  // Windows-1252 model names become UTF-8 file names.
  std::strcpy(k.Modellname, "F\xF6rderband");
  // The single byte F6 turns into the two bytes C3 B6.
  EXPECT_EQ(Meshdateipfad(k), "C:/Korvanta/Projects/Linie/F\xC3\xB6rderband.x");
}

// The mesh folder stands in for project folder and project name together, so "Linie" vanishes from
// the path as well. Objects nest by scope, and the end of each scope brings back the folder that
// applied before it.
TEST_F(MeshModellTest, AMeshFolderReplacesTheProjectWhileItLives) {
  Anwendungsdaten.Projektordner = "/p/";
  Anwendungsdaten.Projektname = "Linie";
  Koerperdaten& k = Meshkoerper("Greifer");
  {
    const Meshordner katalog("/prog/FilesX/Greifen");
    EXPECT_EQ(Meshdateipfad(k), "/prog/FilesX/Greifen/Greifer.x");
    EXPECT_EQ(Meshtexturpfad(k, "a.bmp"), "/prog/FilesX/Greifen/Greifer/a.bmp");
    {
      const Meshordner leer("");  // an empty folder keeps the one set
      EXPECT_EQ(Meshdateipfad(k), "/prog/FilesX/Greifen/Greifer.x");
      const Meshordner innen("/andere");
      EXPECT_EQ(Meshdateipfad(k), "/andere/Greifer.x");
    }
    // Both inner objects are gone here; the one built with an empty string must not have cleared
    // the outer folder on its way out.
    EXPECT_EQ(Meshdateipfad(k), "/prog/FilesX/Greifen/Greifer.x");
  }
  EXPECT_EQ(Meshdateipfad(k), "/p/Linie/Greifer.x");
}

TEST_F(MeshModellTest, LoadsSortsCentresAndBuildsTheWorldMesh) {
  Koerperdaten& k = Meshkoerper();
  // An offset in x tells the world mesh from the model mesh: the model box starts at -5, the world
  // box at 1000 - 5 = 995.
  k.Position[0] = 1000;
  ASSERT_EQ(LoadMeshFromFile(0, k), S_OK);
  Renderdaten& r = k.Render;
  ASSERT_EQ(r.Subsetanzahl, 2);
  ASSERT_TRUE(r.Modellmesh);
  ASSERT_TRUE(r.Weltmesh);
  EXPECT_EQ(r.Modellmesh->GetFVF(), MeshModellFVF);
  EXPECT_EQ(r.Modellmesh->GetNumFaces(), 4u);
  // Faces sorted by attribute, the file's order kept within each subset.
  EXPECT_EQ(std::vector<DWORD>(r.Modellmesh->AttributeData(), r.Modellmesh->AttributeData() + 4),
            (std::vector<DWORD>{0, 1, 1, 1}));
  EXPECT_EQ(r.Modellmesh->Index(0, 1), 4u);  // the file's third face (0,4,1) comes first
  DWORD n = 0;
  r.Modellmesh->GetAttributeTable(nullptr, &n);
  EXPECT_EQ(n, 2u);
  // Materials: ambient taken from diffuse.
  EXPECT_EQ(r.Subsetmaterialien[0].Diffuse.r, 1.0f);
  EXPECT_EQ(r.Subsetmaterialien[0].Ambient.r, 1.0f);
  EXPECT_EQ(r.Subsetmaterialien[1].Ambient.b, 1.0f);
  EXPECT_EQ(r.Subsetmaterialien[1].Ambient.a, 0.5f);
  // Only the second names a texture, found in the folder named after the file.
  EXPECT_EQ(r.Subsettexturen[0], nullptr);
  ASSERT_NE(r.Subsettexturen[1], nullptr);
  ASSERT_EQ(geladeneTexturen.size(), 1u);
  EXPECT_EQ(fs::path(geladeneTexturen[0]), wurzel / "Projekt" / "Dach" / "holz.bmp");
  // Box 0..10 on every axis: centred on (5,5,5).
  const float box[6] = {-5, -5, -5, 5, 5, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(k.Modellbox[i], box[i]) << i;
  const auto* mv = reinterpret_cast<const MeshModellVertex*>(r.Modellmesh->VertexData());
  // The file has this vertex at (5,5,10); subtracting the centre (5,5,5) gives (0,0,5).
  EXPECT_EQ(mv[4].Position, D3DXVECTOR3(0, 0, 5));
  EXPECT_EQ(mv[3].tv, 0.0f);
  // The world mesh stands at the body's position.
  const auto* wv = reinterpret_cast<const MeshModellVertex*>(r.Weltmesh->VertexData());
  EXPECT_EQ(wv[4].Position, D3DXVECTOR3(1000, 0, 5));
  EXPECT_EQ(k.Weltbox[0], 995.0f);
  // A mesh loaded from a file brings no corner points, so both corner counts stay zero.
  EXPECT_EQ(r.Eckpunktanzahl, 0);
  EXPECT_EQ(r.Welteckpunktanzahl, 0);
  EXPECT_TRUE(Meldungen().empty());
}

TEST_F(MeshModellTest, CentreIsTruncatedTowardZero) {
  std::ofstream(wurzel / "Projekt" / "Keil.x", std::ios::binary)
      << "xof 0303txt 0032\r\nMesh { 3; 10.1;-3.7;0.1;, 11.1;-3.7;0.7;, 10.1;-2.7;0.4;; 1; 3;0,1,2;; }\r\n";
  Koerperdaten& k = Meshkoerper("Keil");
  ASSERT_EQ(LoadMeshFromFile(0, k), S_OK);
  // Centre (10.6, -3.2, 0.4) moves the mesh by (10, -3, 0).
  const auto* mv = reinterpret_cast<const MeshModellVertex*>(k.Render.Modellmesh->VertexData());
  EXPECT_NEAR(mv[0].Position.x, 0.1f, 1e-5f);
  // In y the centre -3.2 is cut to -3, and -3.7 + 3 = -0.7. Rounding down to -4 would give 0.3
  // instead. The mesh therefore keeps its fractional offset from the origin.
  EXPECT_NEAR(mv[0].Position.y, -0.7f, 1e-5f);
  EXPECT_NEAR(mv[0].Position.z, 0.1f, 1e-5f);
  EXPECT_NEAR(k.Modellbox[3], 1.1f, 1e-5f);
  EXPECT_NEAR(k.Modellbox[4], 0.3f, 1e-5f);
  // No material list: one default subset without texture.
  EXPECT_EQ(k.Render.Subsetanzahl, 1);
  EXPECT_EQ(k.Render.Subsettexturen[0], nullptr);
}

TEST_F(MeshModellTest, MissingFileOrTextureAndBrokenFile) {
  Koerperdaten& k = Meshkoerper("Fehlt");
  EXPECT_EQ(LoadMeshFromFile(0, k), E_FAIL);
  KeineMeshes(k);

  // Without the bitmap the factory returns E_FAIL, which must cost the subset its texture but not
  // the load its success.
  fs::remove(wurzel / "Projekt" / "Dach" / "holz.bmp");
  Koerperdaten& d = Meshkoerper("Dach");
  ASSERT_EQ(LoadMeshFromFile(0, d), S_OK);
  EXPECT_EQ(d.Render.Subsettexturen[1], nullptr);  // untextured, still loaded

  std::ofstream(wurzel / "Projekt" / "Kaputt.x", std::ios::binary) << "xof 0303txt 0032\r\nMesh { 3; 0;0;";
  // This is the same record that just loaded "Dach", so the failing load starts with meshes and
  // subset lists present.
  Koerperdaten& b = Meshkoerper("Kaputt");
  EXPECT_EQ(LoadMeshFromFile(0, b), D3DXERR_INVALIDDATA);
  KeineMeshes(b);  // the earlier meshes of the body are gone too
}

// A model name that leads out of the project folder loads nothing from there.
TEST_F(MeshModellTest, NamesLeadingOutOfTheFolderLoadNothingFromThere) {
  // The target is a valid mesh one level above the project folder, so a name followed literally
  // would load and return S_OK. The third name passes through the existing folder "Dach" to reach
  // the same file.
  std::ofstream(wurzel / "aussen.x", std::ios::binary) << Lies(fs::path(KORVANTA_FIXTURES) / "x" / "zweimaterial.x");
  for (const char* name : {"../aussen", "..\\aussen", "Dach/../../aussen"}) {
    SCOPED_TRACE(name);
    Koerperdaten& k = Meshkoerper(name);
    EXPECT_EQ(LoadMeshFromFile(0, k), E_FAIL);
    KeineMeshes(k);
  }
}

TEST_F(MeshModellTest, AllocationFailuresReportTheirTagsAndLeaveNothing) {
  // Creations in order: loaded mesh, material list, subset materials,
  // subset textures, centred clone, model clone, world clone.
  struct Fall {
    // Number of creations allowed to succeed before the one that fails; 2 lets the mesh and the
    // material list through and fails the subset materials.
    unsigned ueberspringen;
    HRESULT ergebnis;
    // Tag expected at the end of the message box text; null means that no box may appear.
    const char* marke;
  };
  const Fall faelle[] = {
      {0, E_OUTOFMEMORY, nullptr},
      {1, E_OUTOFMEMORY, nullptr},
      {2, E_OUTOFMEMORY, "LoadMeshFromFile:1"},
      {3, E_OUTOFMEMORY, "LoadMeshFromFile:2"},
      {4, E_OUTOFMEMORY, nullptr},
      {5, E_OUTOFMEMORY, nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ueberspringen);
    // Recorded boxes would otherwise add up over the cases and break the count of one below.
    boxen.Clear();
    Koerperdaten& k = Meshkoerper();
    D3DXTestFailCreations(1, f.ueberspringen);
    EXPECT_EQ(LoadMeshFromFile(0, k), f.ergebnis);
    D3DXTestResetCreations();
    KeineMeshes(k);
    // Matters most for the cases skipping 4 and 5, where the texture is already loaded when the
    // clone fails and has to be released again.
    EXPECT_EQ(FakeTextur::lebend, 0);
    if (f.marke) {
      ASSERT_EQ(Meldungen().size(), 1u);
      EXPECT_EQ(Meldungen()[0], std::string("Fehlermeldung|Benötigter Speicher nicht zugeteilt in:\n\n") + f.marke);
    } else {
      EXPECT_TRUE(Meldungen().empty());
    }
  }
  // The world clone failing leaves the model but no world mesh.
  Koerperdaten& k = Meshkoerper();
  // Six creations pass and the seventh, the world clone, fails.
  D3DXTestFailCreations(1, 6);
  EXPECT_EQ(LoadMeshFromFile(0, k), S_OK);
  EXPECT_TRUE(k.Render.Modellmesh);
  EXPECT_FALSE(k.Render.Weltmesh);
}

TEST_F(MeshModellTest, ReleaseOwnsOnlyAMeshFilesTextures) {
  Koerperdaten& d = Meshkoerper();
  ASSERT_EQ(LoadMeshFromFile(0, d), S_OK);
  EXPECT_EQ(FakeTextur::lebend, 1);
  // The name list is filled in by hand to show that releasing the mesh leaves it in place.
  d.Render.Subsettexturnamen.Anlegen(2);
  ReleaseMesh(d);
  EXPECT_EQ(FakeTextur::lebend, 0);
  KeineMeshes(d);
  EXPECT_EQ(d.Render.Subsetanzahl, 2);  // count and names stay
  EXPECT_TRUE(d.Render.Subsettexturnamen);

  // A box borrows the scene's textures: releasing it leaves them alone.
  FakeTextur* system = new FakeTextur("system");
  Koerperdaten& box = *Koerper(0, 1);
  box.Form = 1u << 16;
  ASSERT_TRUE(box.Render.Subsettexturen.Anlegen(6));
  // Stored without AddRef, so the count is still 1 and a Release by the body would destroy the
  // texture.
  box.Render.Subsettexturen[2] = system;
  ReleaseMesh(box);
  EXPECT_EQ(system->refs, 1u);
  EXPECT_FALSE(box.Render.Subsettexturen);
  // Drops the test's own reference; otherwise the living count at teardown would be 1.
  system->Release();
}

TEST_F(MeshModellTest, ReleaseMeshesEmptiesEveryBody) {
  ASSERT_EQ(LoadMeshFromFile(0, Meshkoerper()), S_OK);
  Koerperdaten& b = *Koerper(0, 1);
  b.Form = FormfamilieMeshdatei << 16;
  std::strcpy(b.Modellname, "Dach");
  ASSERT_EQ(LoadMeshFromFile(0, b), S_OK);
  // Two bodies with a model mesh and a world mesh each.
  EXPECT_EQ(D3DXTestLiveMeshes(), 4);
  ReleaseMeshes(0);
  EXPECT_EQ(D3DXTestLiveMeshes(), 0);
  // Station numbers -1 and MaxStationen must simply be survived; no result is checked.
  ReleaseMeshes(-1);
  ReleaseMeshes(MaxStationen);
}

}  // namespace
