/*
 * Checks the X file loader by feeding it the same small mesh as text, binary and compressed data,
 * then broken, cut, random and oversized input. Expected data comes from fixtures on disk or is
 * built in memory with BinaryXWriter and CompressX; Load passes it to the loader and a Loaded
 * holds what comes back. Good encodings go through one shared comparison, bad ones through
 * ExpectCleanFailure. The fixture class compares the counts of live meshes and buffers around each
 * test, so a leak fails the test even when its own checks pass. Memory cost is measured in a
 * forked child, apart from the rest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "D3DXPrint.h"
#include "XFileWriter.h"
#include "platform/d3d/D3DXMesh.h"

namespace {

// Opened in binary mode so that compressed data and line ends arrive byte for byte. A file that
// can't be opened gives an empty string, which then shows up as a failed load or comparison.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(KORVANTA_FIXTURES) + "/x/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The binary twin of fixtures/x/zweimaterial.x.
std::string BinaryTwin(bool doubles = false) {
  // The writer emits tokens in call order, so the calls below are the layout of the file; the flag
  // passed here is all that differs between the two variants.
  BinaryXWriter w(doubles);
  w.Token(31).Name("Vector").Open().Guid().Token(42).Name("x").Token(20).Close();  // a template, skipped
  w.Name("Material").Name("Rot").Open().Floats({1, 0, 0, 1, 10, 0.5, 0.5, 0.5, 0, 0, 0}).Close();
  w.Name("Mesh").Name("Dach").Open();
  // The vertex count, then five x, y, z triples.
  w.Ints({5}).Floats({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 5, 5, 10});
  // Three faces, each led by its corner count: the quad 0 1 2 3, then the triangles 0 4 1 and 1 4
  // 2.
  w.Ints({3, 4, 0, 1, 2, 3, 3, 0, 4, 1, 3, 1, 4, 2});
  // Normals carry a face list of their own. It repeats the position indices, so corner i uses
  // normal i and the five vertices needn't be split.
  w.Name("MeshNormals").Open().Ints({5}).Floats({0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 1, 0});
  w.Ints({3, 4, 0, 1, 2, 3, 3, 0, 4, 1, 3, 1, 4, 2}).Close();
  w.Name("MeshTextureCoords").Open().Ints({5}).Floats({0, 1, 1, 1, 1, 0, 0, 0, 0.5, 0.5}).Close();
  // Two materials, then three face entries: the quad and the last triangle take material 1, the
  // middle triangle takes 0.
  w.Name("MeshMaterialList").Open().Ints({2, 3, 1, 0, 1});
  // Material 0 is a reference by name to the one defined ahead of the mesh, while material 1 is
  // written in place, so both ways of giving a material are covered.
  w.Open().Name("Rot").Close();
  w.Name("Material").Name("Blau").Open().Floats({0, 0, 1, 0.5, 5, 1, 1, 1, 0.1, 0.1, 0.1});
  w.Name("TextureFilename").Open().Str("Texturen\\holz.bmp").Close();
  // Closes the inline material, the material list and the mesh, in that order.
  w.Close().Close().Close();
  return w.Bytes();
}

// Owns the references a load hands out and releases them at the end of its scope, which is before
// TearDown counts. Must not be copied, as both copies would release the same objects. A load needs
// a fresh one, because the out pointers are overwritten without a release.
struct Loaded {
  HRESULT hr = E_FAIL;
  ID3DXMesh* mesh = nullptr;
  ID3DXBuffer* materials = nullptr;
  DWORD count = 0;
  ~Loaded() {
    if (mesh) mesh->Release();
    if (materials) materials->Release();
  }
  // Needs a successful load that returned materials, and i below count; the pointer is good only
  // as long as this object lives.
  const D3DXMATERIAL* Mat(DWORD i) const { return static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer()) + i; }
};

// Leaves judging the result to the caller, so loads that should succeed and loads that should fail
// can share it.
void Load(const std::string& bytes, Loaded& l, DWORD options = D3DXMESH_SYSTEMMEM) {
  // A non-null dummy that is never dereferenced. Starting from null, the check below would pass
  // even if the loader left the out value alone; this way it proves that null is written, on
  // failure as well as on success.
  ID3DXBuffer* adjacency = reinterpret_cast<ID3DXBuffer*>(8);
  l.hr = D3DXLoadMeshFromXInMemory(bytes.data(), static_cast<DWORD>(bytes.size()), options, nullptr, &adjacency,
                                   &l.materials, nullptr, &l.count, &l.mesh);
  EXPECT_EQ(adjacency, nullptr);
}

// Mirrors one vertex of the format XYZ, NORMAL, TEX1: 12 + 12 + 8 = 32 bytes without padding.
// Vertex data may be read through it only for that format.
struct Vtx {
  D3DXVECTOR3 p, n;
  float tu, tv;
};

// The ASSERTs protect the pointer and array reads after them. A failed one leaves only this
// function, so callers that loop carry on with their next case, and their SCOPED_TRACE tells which
// one failed.
void ExpectTheTwoMaterialMesh(const Loaded& l) {
  ASSERT_EQ(l.hr, S_OK);
  ASSERT_NE(l.mesh, nullptr);
  EXPECT_EQ(l.mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  ASSERT_EQ(l.mesh->GetNumVertices(), 5u);
  ASSERT_EQ(l.mesh->GetNumFaces(), 4u);  // the quad becomes a fan of two
  const auto* v = reinterpret_cast<const Vtx*>(l.mesh->VertexData());
  const D3DXVECTOR3 pos[5] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 10}};
  const float uv[5][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0.5f, 0.5f}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(v[i].p, pos[i]) << i;
    EXPECT_EQ(v[i].tu, uv[i][0]) << i;
    EXPECT_EQ(v[i].tv, uv[i][1]) << i;
  }
  EXPECT_EQ(v[0].n, D3DXVECTOR3(0, 0, -1));
  EXPECT_EQ(v[4].n, D3DXVECTOR3(0, 1, 0));
  // The quad 0 1 2 3 is split around its first corner into 0 1 2 and 0 2 3; the two file triangles
  // follow with their corner order unchanged.
  const DWORD faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 4, 1}, {1, 4, 2}};
  for (DWORD f = 0; f < 4; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(l.mesh->Index(f, k), faces[f][k]) << f << "/" << k;
  // The file has one material entry per file face, 1 0 1. Both halves of the quad inherit its
  // entry, which gives 1 1 0 1.
  EXPECT_EQ(std::vector<DWORD>(l.mesh->AttributeData(), l.mesh->AttributeData() + 4), (std::vector<DWORD>{1, 1, 0, 1}));
  ASSERT_EQ(l.count, 2u);
  ASSERT_NE(l.materials, nullptr);
  const D3DXMATERIAL* rot = l.Mat(0);
  const D3DXMATERIAL* blau = l.Mat(1);
  EXPECT_EQ(rot->MatD3D.Diffuse.r, 1.0f);
  EXPECT_EQ(rot->MatD3D.Diffuse.a, 1.0f);
  EXPECT_EQ(rot->MatD3D.Power, 10.0f);
  EXPECT_EQ(rot->MatD3D.Specular.g, 0.5f);
  EXPECT_EQ(rot->pTextureFilename, nullptr);
  EXPECT_EQ(blau->MatD3D.Diffuse.b, 1.0f);
  EXPECT_EQ(blau->MatD3D.Diffuse.a, 0.5f);
  EXPECT_EQ(blau->MatD3D.Power, 5.0f);
  // 0.1 has no exact binary form and reaches the loader as text, 32-bit or 64-bit data, so a tiny
  // difference is allowed. The other values compared here are exact in binary.
  EXPECT_NEAR(blau->MatD3D.Emissive.r, 0.1f, 1e-7f);
  ASSERT_NE(blau->pTextureFilename, nullptr);
  EXPECT_STREQ(blau->pTextureFilename, "holz.bmp");  // folder dropped
}

// Every test runs between two counts of live objects, so each one is a leak test as well.
class XFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    D3DXTestResetCreations();
    // The counts serve as a baseline instead of assuming zero, so objects that were alive before
    // this test don't count against it.
    meshes_ = D3DXTestLiveMeshes();
    buffers_ = D3DXTestLiveBuffers();
  }
  void TearDown() override {
    // Repeated here so that creation failures a test has requested don't carry over into later
    // tests.
    D3DXTestResetCreations();
    EXPECT_EQ(D3DXTestLiveMeshes(), meshes_) << "mesh left behind";
    EXPECT_EQ(D3DXTestLiveBuffers(), buffers_) << "buffer left behind";
  }
  // A load that must fail: every out value empty, nothing allocated.
  void ExpectCleanFailure(const std::string& bytes, const std::string& what) {
    // Starts with null pointers and a zero count, so the checks below catch a loader that fills in
    // an out value and fails afterwards.
    Loaded l;
    Load(bytes, l);
    EXPECT_TRUE(FAILED(l.hr)) << what;
    EXPECT_EQ(l.mesh, nullptr) << what;
    EXPECT_EQ(l.materials, nullptr) << what;
    EXPECT_EQ(l.count, 0u) << what;
  }
  long meshes_ = 0, buffers_ = 0;
};

TEST_F(XFileTest, TextFixtureLoadsWithFileOrderMaterialsAndTextureName) {
  Loaded l;
  Load(ReadFixture("zweimaterial.x"), l);
  ExpectTheTwoMaterialMesh(l);
}

// The tiny block sizes matter most: with 7 bytes per block, names and numbers straddle block
// borders, so the loader has to join the blocks correctly to read them.
TEST_F(XFileTest, AllEncodingsLoadToTheSameMesh) {
  const std::string text = ReadFixture("zweimaterial.x");
  const std::string bin = BinaryTwin();
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"binary", bin},
      {"binary, 64-bit floats", BinaryTwin(true)},
      {"tzip", CompressX(text)},
      {"tzip in 100-byte blocks", CompressX(text, 100)},
      {"bzip", CompressX(bin)},
      {"bzip in 7-byte blocks", CompressX(bin, 7)},
      {"sloppy separators", ReadFixture("zweimaterial_schlampig.x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l;
    Load(c.bytes, l);
    ExpectTheTwoMaterialMesh(l);
  }
}

TEST_F(XFileTest, CommittedEncodedFixturesLoadAndMatchTheWriter) {
  const std::pair<const char*, std::string> fixtures[] = {
      {"zweimaterial_bin.x", BinaryTwin()},
      {"zweimaterial_tzip.x", CompressX(ReadFixture("zweimaterial.x"), 512)},
      {"zweimaterial_bzip.x", CompressX(BinaryTwin(), 128)},
  };
  for (const auto& [name, expected] : fixtures) {
    SCOPED_TRACE(name);
    // Ties the committed files to the writers byte for byte: when the output of BinaryTwin or
    // CompressX changes, the fixtures have to be renewed with it.
    EXPECT_EQ(ReadFixture(name), expected);
    Loaded l;
    const std::string path = std::string(KORVANTA_FIXTURES) + "/x/" + name;
    l.hr =
        D3DXLoadMeshFromX(path.c_str(), D3DXMESH_SYSTEMMEM, nullptr, nullptr, &l.materials, nullptr, &l.count, &l.mesh);
    ExpectTheTwoMaterialMesh(l);
  }
}

TEST_F(XFileTest, LoadsFromDiskInEveryEncoding) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "korvanta_xfile";
  fs::create_directories(dir);
  const std::pair<const char*, std::string> files[] = {
      {"text.x", ReadFixture("zweimaterial.x")},
      {"bin.x", BinaryTwin()},
      {"tzip.x", CompressX(ReadFixture("zweimaterial.x"))},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the loader opens it.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    Loaded l;
    l.hr = D3DXLoadMeshFromX((dir / name).c_str(), D3DXMESH_SYSTEMMEM, nullptr, nullptr, &l.materials, nullptr,
                             &l.count, &l.mesh);
    ExpectTheTwoMaterialMesh(l);
  }
  Loaded missing;
  missing.hr = D3DXLoadMeshFromX((dir / "fehlt.x").c_str(), 0, nullptr, nullptr, &missing.materials, nullptr,
                                 &missing.count, &missing.mesh);
  EXPECT_EQ(missing.hr, E_FAIL);
  EXPECT_EQ(missing.mesh, nullptr);
  EXPECT_EQ(missing.materials, nullptr);
  // On POSIX systems a directory can often be opened and fails only when read, so any failure code
  // is accepted here, unlike for the missing file.
  Loaded directory;
  directory.hr = D3DXLoadMeshFromX(dir.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, &directory.mesh);
  EXPECT_TRUE(FAILED(directory.hr));
  fs::remove_all(dir);
}

TEST_F(XFileTest, LargeCompressedFileSpansSeveralBlocks) {
  // A 60 x 60 grid: well over 32 KB of text, so the compressed form has
  // several blocks that refer back into their predecessors.
  std::ostringstream s;
  // Gives 3600 vertices and 2 * 59 * 59 = 6962 triangles.
  const int n = 60;
  s << "xof 0303txt 0032\r\nMesh Gitter {\r\n" << n * n << ";\r\n";
  for (int i = 0; i < n * n; ++i) s << (i % n) * 1.5 << ";" << (i / n) * 2.25 << ";" << (i % 7) << ";,\r\n";
  s << 2 * (n - 1) * (n - 1) << ";\r\n";
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      // Upper left corner of the cell; each cell gives two triangles. For r = c = 0 they are 0 1
      // 60 and 1 61 60.
      int a = r * n + c;
      s << "3;" << a << "," << a + 1 << "," << a + n << ";,\r\n3;" << a + 1 << "," << a + n + 1 << "," << a + n
        << ";,\r\n";
    }
  s << "}\r\n";
  const std::string text = s.str();
  // Makes sure the text really is longer than four 32 KB blocks; a shorter one wouldn't test the
  // references between blocks.
  ASSERT_GT(text.size(), 4u * 32768u);
  Loaded plain, packed;
  Load(text, plain);
  Load(CompressX(text), packed);
  ASSERT_EQ(plain.hr, S_OK);
  ASSERT_EQ(packed.hr, S_OK);
  ASSERT_EQ(packed.mesh->GetNumVertices(), DWORD(n * n));
  ASSERT_EQ(packed.mesh->GetNumFaces(), DWORD(2 * (n - 1) * (n - 1)));
  EXPECT_EQ(packed.mesh->GetFVF(), D3DFVF_XYZ);
  // Positions are the only vertex data, so a vertex is 12 bytes and the whole buffer is compared.
  EXPECT_EQ(std::memcmp(plain.mesh->VertexData(), packed.mesh->VertexData(), n * n * 12), 0);
  // The last cell starts at 58 * 60 + 58 = 3538, and the middle corner of its second triangle is
  // 3538 + 61 = 3599, the last vertex.
  EXPECT_EQ(packed.mesh->Index(2 * (n - 1) * (n - 1) - 1, 1), DWORD(n * n - 1));
  // No material list: one grey default material.
  EXPECT_EQ(packed.count, 1u);
  EXPECT_EQ(packed.Mat(0)->MatD3D.Diffuse.r, 0.5f);
  EXPECT_EQ(packed.Mat(0)->pTextureFilename, nullptr);
}

TEST_F(XFileTest, FramesPlaceTheirMeshesAndMeshesAreJoinedInFileOrder) {
  const std::string text =
      "xof 0303txt 0032\n"
      "Mesh Erstes { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"
      "Frame Aussen {\n"
      "  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 100,0,0,1;; }\n"
      "  Frame Innen {\n"
      "    FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,10,0,1;; }\n"
      "    Mesh Zweites { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;2,1,0;;\n"
      "      MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 0; 0;0;0;; "
      "0;0;0;; } }\n"
      "    }\n"
      "  }\n"
      "}\n";
  Loaded l;
  Load(text, l);
  ASSERT_EQ(l.hr, S_OK);
  ASSERT_EQ(l.mesh->GetNumVertices(), 6u);
  ASSERT_EQ(l.mesh->GetNumFaces(), 2u);
  // Neither mesh has normals or texture coordinates, so the buffer is a plain run of positions.
  const auto* p = reinterpret_cast<const D3DXVECTOR3*>(l.mesh->VertexData());
  // The first mesh lies outside the frames and must stay where it is.
  EXPECT_EQ(p[1], D3DXVECTOR3(1, 0, 0));
  // Inner then outer: scale 2, up 10, then right 100.
  EXPECT_EQ(p[3], D3DXVECTOR3(100, 10, 0));
  EXPECT_EQ(p[4], D3DXVECTOR3(102, 10, 0));
  // (0, 1, 0) is scaled to (0, 2, 0), moved up to (0, 12, 0) and then right to (100, 12, 0). With
  // the outer frame applied first, x would end up as 200.
  EXPECT_EQ(p[5], D3DXVECTOR3(100, 12, 0));
  // The second mesh's indices are shifted by the first one's three vertices: 2 1 0 becomes 5 4 3.
  EXPECT_EQ(l.mesh->Index(1, 0), 5u);
  // Default material of the first mesh, then the second mesh's two.
  ASSERT_EQ(l.count, 3u);
  EXPECT_EQ(l.mesh->AttributeData()[0], 0u);
  // Material indices shift in the same way: 1 in the second mesh's own list, plus the one default
  // material before it.
  EXPECT_EQ(l.mesh->AttributeData()[1], 2u);
  EXPECT_EQ(l.Mat(2)->MatD3D.Diffuse.g, 1.0f);
}

TEST_F(XFileTest, FewerMaterialIndicesThanFacesRepeatTheLast) {
  const std::string text =
      "xof 0303txt 0032\n"
      "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 3; 3;0,1,2;, 3;1,3,2;, 3;0,1,3;;\n"
      " MeshMaterialList { 2; 2; 1, 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;0;1;1;; 0; 0;0;0;; "
      "0;0;0;; } }\n"
      "}\n";
  Loaded l;
  Load(text, l);
  ASSERT_EQ(l.hr, S_OK);
  // The list holds 1 and 0 for three faces, so the third face takes the 0 again.
  EXPECT_EQ(std::vector<DWORD>(l.mesh->AttributeData(), l.mesh->AttributeData() + 3), (std::vector<DWORD>{1, 0, 0}));
}

TEST_F(XFileTest, TextureNamesAreBaseNamesOnly) {
  // Slashes, backslashes and a drive colon all end the folder part. Where no usable name remains,
  // the pointer is null rather than an empty string, and the load still succeeds.
  const std::pair<std::string, const char*> cases[] = {
      {"holz.bmp", "holz.bmp"},
      {"..\\\\..\\\\Windows\\\\win.ini", "win.ini"},
      {"../../etc/passwd", "passwd"},
      {"C:\\\\Texturen\\\\stein.png", "stein.png"},
      {"C:stein.png", "stein.png"},
      {"/absolut/bild.jpg", "bild.jpg"},
      {"..", nullptr},
      {"Texturen\\\\", nullptr},
      {"", nullptr},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const std::string text =
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
        " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" +
        name + "\"; } } } }\n";
    Loaded l;
    Load(text, l);
    ASSERT_EQ(l.hr, S_OK);
    if (expected) {
      ASSERT_NE(l.Mat(0)->pTextureFilename, nullptr);
      EXPECT_STREQ(l.Mat(0)->pTextureFilename, expected);
    } else {
      EXPECT_EQ(l.Mat(0)->pTextureFilename, nullptr);
    }
  }
}

TEST_F(XFileTest, MalformedFilesFailCleanly) {
  const std::string head = "xof 0303txt 0032\n";
  // A complete triangle that loads by itself, so the cases built on it fail because of what is
  // added or changed around it.
  const std::string tri = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
  // Cases with zero bytes pass their length explicitly, since a plain literal would end at the
  // first zero: 16 header bytes and 6 more make 22.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"magic only", "xof "},
      {"header only", head},
      {"unknown format", "xof 0303abc 0032\nMesh { " + tri + " }"},
      {"bad float size", "xof 0303txt 0016\nMesh { " + tri + " }"},
      {"no mesh", head + "Header { 1; 0; 1; }"},
      {"mesh without faces", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }"},
      {"unclosed mesh", head + "Mesh { " + tri},
      {"unclosed string",
       head + "Mesh { " + tri +
           " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"abc } } } }"},
      {"stray brace", head + "} Mesh { " + tri + " }"},
      {"index out of range", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
      {"negative count", head + "Mesh { -3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"fractional count", head + "Mesh { 2.5; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"huge count", head + "Mesh { 4000000000; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"too few vertices", head + "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;; }"},
      {"two-corner face", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
      // beside valid triangles such a face gives no triangle: refused for its corner count
      {"two-corner face beside triangles", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 3; 3;0,1,2;, 2;0,1;, 3;2,1,0;; }"},
      {"one-corner face beside a triangle", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;, 1;0;; }"},
      {"face without corners beside a triangle", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 0;, 3;0,1,2;; }"},
      {"string as coordinate", head + "Mesh { 3; \"x\";0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"bad number", head + "Mesh { 3; 0;0;0;, 1.2.3;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"float overflow", head + "Mesh { 3; 0;0;0;, 1e60;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"material count mismatch",
       head + "Mesh { " + tri + " MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
      {"material index out of range",
       head + "Mesh { " + tri + " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
      {"unknown material reference", head + "Mesh { " + tri + " MeshMaterialList { 1; 1; 0;; { Fehlt } } }"},
      {"short material", head + "Mesh { " + tri + " MeshMaterialList { 1; 1; 0;; Material { 1;1;1; } } }"},
      {"bad character", head + "Mesh { " + tri + " } \x01"},
      {"unclosed guid", head + "template T { <1234 }"},
      {"garbage", "xof 0303txt 0032\n\x7f\x45\x4c\x46\x02\x01\x01"},
      {"binary truncated token", std::string("xof 0303bin 0032\x01\x00\x10\x00\x00\x00", 22)},
      {"binary unknown token", std::string("xof 0303bin 0032\x63\x00", 18)},
      {"binary huge list", std::string("xof 0303bin 0032\x06\x00\xff\xff\xff\x7f", 22)},
      {"zip without size", "xof 0303tzip0032"},
      {"zip size too small", std::string("xof 0303tzip0032\x08\x00\x00\x00", 20)},
      {"zip without CK", std::string("xof 0303tzip0032\x20\x00\x00\x00\x10\x00\x04\x00XXab", 28)},
      {"zip bad deflate", std::string("xof 0303tzip0032\x20\x00\x00\x00\x10\x00\x06\x00"
                                      "CK\xff\xff\xff\xff",
                                      30)},
      {"zip declared 2 GB", std::string("xof 0303tzip0032\x00\x00\x00\x80", 20)},
  };
  for (const auto& [name, bytes] : cases) ExpectCleanFailure(bytes, name);
}

// Loads in a child process and tells the result and how far the child's
// peak resident memory rose meanwhile (KiB), so one test's cost is measured
// apart from everything else the test program did before.
struct Ladekosten {
  // Zero is also S_OK, so this value alone doesn't show that the child ran; callers check
  // anstiegKiB too.
  long hr = 0;
  // A peak can't fall, so a real measurement is zero or more and -1 marks one that never arrived.
  long anstiegKiB = -1;
};

Ladekosten LadeImKind(const std::string& bytes) {
  int rohr[2];
  if (::pipe(rohr) != 0) return {};
  const pid_t kind = ::fork();
  // The child works on its own copy of the process and has to leave through _exit: returning would
  // run the remaining tests a second time.
  if (kind == 0) {
    ::close(rohr[0]);
    rusage vorher{}, nachher{};
    ::getrusage(RUSAGE_SELF, &vorher);
    // Never released, which is harmless to the leak check: the child's live counts are its own
    // copy and TearDown runs in the parent.
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materialien = nullptr;
    DWORD anzahl = 0;
    const HRESULT hr = D3DXLoadMeshFromXInMemory(bytes.data(), static_cast<DWORD>(bytes.size()), D3DXMESH_SYSTEMMEM,
                                                 nullptr, nullptr, &materialien, nullptr, &anzahl, &mesh);
    ::getrusage(RUSAGE_SELF, &nachher);
    const long werte[2] = {static_cast<long>(hr), nachher.ru_maxrss - vorher.ru_maxrss};
    (void)!::write(rohr[1], werte, sizeof werte);
    ::_exit(0);  // no clean-up: the process ends here
  }
  ::close(rohr[1]);
  Ladekosten k;
  long werte[2] = {0, -1};
  // The parent has closed its write end, so a child that dies without writing yields end of file
  // instead of a hang. Then, or when fork failed, k keeps its -1.
  if (kind > 0 && ::read(rohr[0], werte, sizeof werte) == static_cast<ssize_t>(sizeof werte)) k = {werte[0], werte[1]};
  ::close(rohr[0]);
  // Collects the finished child so that no zombie process stays behind.
  if (kind > 0) ::waitpid(kind, nullptr, 0);
  return k;
}

// What a file costs follows what it declares and its own size: a small
// compressed file that inflates to 64 MiB of numbers is refused with the
// loader's error before it takes memory, and numbers beyond a mesh's
// declared vertices and faces are read past without being kept.
TEST_F(XFileTest, MemoryFollowsTheDeclaredMeshAndTheFileSize) {
  const std::string kopf = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; ";
  std::string zahlen;
  // Each round adds 16 characters, so the loop ends at exactly 64 MiB and the string never grows
  // beyond this reservation.
  zahlen.reserve(64u << 20);
  while (zahlen.size() < (64u << 20)) zahlen += "1,1,1,1,1,1,1,1,";
  const std::string bombe = CompressX(kopf + zahlen + "}\n");
  ASSERT_LT(bombe.size(), 1u << 20);
  const Ladekosten gepackt = LadeImKind(bombe);
  EXPECT_EQ(gepackt.hr, static_cast<long>(D3DXERR_INVALIDDATA));
  ASSERT_GE(gepackt.anstiegKiB, 0);
  // A quarter of the inflated size, so a loader that unpacked everything before refusing would
  // exceed it.
  EXPECT_LT(gepackt.anstiegKiB, 16 * 1024);

  // 16 MiB of numbers behind a triangle, uncompressed: loads, at little cost.
  const std::string text = kopf + zahlen.substr(0, 16u << 20) + "}\n";
  const Ladekosten offen = LadeImKind(text);
  EXPECT_EQ(offen.hr, static_cast<long>(S_OK));
  ASSERT_GE(offen.anstiegKiB, 0);
  // 16 MiB of "1," is 8 Mi numbers; keeping each as a 4-byte value would take 32 MiB, twice the
  // limit.
  EXPECT_LT(offen.anstiegKiB, 16 * 1024);

  // The binary form: a list of 4 Mi integers behind the faces.
  BinaryXWriter w(false);
  w.Name("Mesh").Open().Ints({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Ints({1, 3, 0, 1, 2});
  // 4 Mi integers of 4 bytes are 16 MiB, so storing even one copy of the list would reach the
  // limit.
  w.Ints(std::vector<std::uint32_t>(4u << 20, 7)).Close();
  const Ladekosten binaer = LadeImKind(w.Bytes());
  EXPECT_EQ(binaer.hr, static_cast<long>(S_OK));
  ASSERT_GE(binaer.anstiegKiB, 0);
  EXPECT_LT(binaer.anstiegKiB, 16 * 1024);
}

// No brace is ever closed, so both texts are invalid at any depth. What counts is that the loader
// returns an error instead of overflowing the stack, for frames as well as for objects nested
// inside a mesh.
TEST_F(XFileTest, DeepNestingFailsWithoutExhaustingTheStack) {
  std::string text = "xof 0303txt 0032\n";
  for (int i = 0; i < 20000; ++i) text += "Frame {";
  ExpectCleanFailure(text, "nested frames");
  std::string refs = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
  for (int i = 0; i < 20000; ++i) refs += " X {";
  ExpectCleanFailure(refs, "nested children");
}

TEST_F(XFileTest, CompressedSizeMismatchFails) {
  std::string z = CompressX(ReadFixture("zweimaterial.x"));
  std::string more = z, less = z;
  std::uint32_t declared;
  // The declared size is the four bytes right after the 16-byte header. memcpy is used because the
  // string data needn't be aligned for an integer.
  std::memcpy(&declared, z.data() + 16, 4);
  ++declared;
  std::memcpy(more.data() + 16, &declared, 4);
  // The value was already raised by one, so taking off two gives one less than the true size.
  declared -= 2;
  std::memcpy(less.data() + 16, &declared, 4);
  ExpectCleanFailure(more, "declared one byte more");
  ExpectCleanFailure(less, "declared one byte less");
}

TEST_F(XFileTest, EveryTruncationFailsCleanly) {
  const std::string text = ReadFixture("zweimaterial.x");
  const std::string bin = BinaryTwin();
  const std::pair<const char*, std::string> files[] = {
      {"text", text}, {"binary", bin}, {"tzip", CompressX(text, 256)}, {"bzip", CompressX(bin, 64)}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::size_t lastBrace = bytes.size();
    // Only white space can be lost after the last brace of the text, and such a cut would still
    // load. The other encodings are cut at every length.
    if (std::string(name) == "text") lastBrace = bytes.rfind('}');
    for (std::size_t n = 0; n < lastBrace; ++n)
      ExpectCleanFailure(bytes.substr(0, n), std::string(name) + " cut at " + std::to_string(n));
  }
}

TEST_F(XFileTest, CorruptedBytesNeverCrash) {
  // Flip every byte of each encoding in turn and feed random tails: each load
  // either succeeds or fails with nothing left behind (checked in TearDown).
  const std::string text = ReadFixture("zweimaterial.x");
  const std::string bin = BinaryTwin();
  const std::string files[] = {text, bin, CompressX(text, 256), CompressX(bin, 64)};
  // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
  std::mt19937 rng(4711);
  for (const std::string& f : files) {
    // The header stays intact, so each changed file still gets as far as the decoder for its
    // encoding.
    for (std::size_t i = 16; i < f.size(); ++i) {
      std::string c = f;
      // The mask lies between 1 and 255 and is never 0, so the byte really changes.
      c[i] = static_cast<char>(c[i] ^ (1 + rng() % 255));
      Loaded l;
      Load(c, l);
      // Success is allowed too: a changed digit, for instance, still makes a valid file.
      if (FAILED(l.hr)) {
        EXPECT_EQ(l.mesh, nullptr);
        EXPECT_EQ(l.materials, nullptr);
      }
    }
  }
  const char* headers[] = {"xof 0303txt 0032", "xof 0303bin 0032", "xof 0303tzip0032", "xof 0303bzip0032"};
  for (const char* h : headers) {
    for (int trial = 0; trial < 200; ++trial) {
      std::string g = h;
      std::size_t len = rng() % 300;
      for (std::size_t i = 0; i < len; ++i) g += static_cast<char>(rng());
      Loaded l;
      // No result is expected of random data; the test is that the call returns, clears the
      // adjacency pointer and leaks nothing.
      Load(g, l);
    }
  }
}

TEST_F(XFileTest, FailedCreationsLeaveNothingBehind) {
  const std::string text = ReadFixture("zweimaterial.x");
  {
    D3DXTestFailCreations(1);  // the mesh
    Loaded l;
    Load(text, l);
    EXPECT_EQ(l.hr, E_OUTOFMEMORY);
    EXPECT_EQ(l.mesh, nullptr);
    EXPECT_EQ(l.materials, nullptr);
  }
  {
    // The mesh must not be handed out without its materials, and TearDown's counts show whether it
    // was released.
    D3DXTestFailCreations(1, 1);  // the material list
    Loaded l;
    Load(text, l);
    EXPECT_EQ(l.hr, E_OUTOFMEMORY);
    EXPECT_EQ(l.mesh, nullptr);
    EXPECT_EQ(l.materials, nullptr);
    EXPECT_EQ(l.count, 0u);
  }
}

TEST_F(XFileTest, OptionsDecideTheIndexWidth) {
  const std::string text = ReadFixture("zweimaterial.x");
  Loaded wide;
  Load(text, wide, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT);
  ASSERT_EQ(wide.hr, S_OK);
  void* ib = nullptr;
  wide.mesh->LockIndexBuffer(D3DLOCK_READONLY, &ib);
  // Four triangles have 12 indices, and the last is the final corner of 1 4 2. Reading it as a
  // DWORD at position 11 works only if each index is 4 bytes wide.
  EXPECT_EQ(static_cast<DWORD*>(ib)[11], 2u);
  wide.mesh->UnlockIndexBuffer();
}

TEST_F(XFileTest, MoreVerticesThanSixteenBitIndicesNeedTheWideOption) {
  std::string text = "xof 0303txt 0032\nMesh {\n70000;\n";
  for (int i = 0; i < 70000; ++i) text += std::to_string(i % 100) + ";" + std::to_string(i / 100) + ";0;,\n";
  // The face uses the last vertex on purpose: cut to 16 bits, 69999 would become 4463 and silently
  // point at another vertex.
  text += "1; 3;0,1,69999;; }\n";
  // The same text loads below with the wide option, so the index width alone causes this failure.
  ExpectCleanFailure(text, "16-bit indices");
  Loaded wide;
  Load(text, wide, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT);
  ASSERT_EQ(wide.hr, S_OK);
  EXPECT_EQ(wide.mesh->Index(0, 2), 69999u);
}

TEST_F(XFileTest, NoMaterialOutputIsFine) {
  const std::string text = ReadFixture("zweimaterial.x");
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), 0, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, &m),
            S_OK);
  // No Loaded holds this mesh, so it is released by hand; otherwise TearDown would report it.
  m->Release();
  // The mesh is the one output that can't be left out: without a place for it the call is refused.
  EXPECT_EQ(D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), 0, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr),
            D3DERR_INVALIDCALL);
}

}  // namespace
