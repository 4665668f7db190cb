// Which edges of a mesh's faces a wireframe draws: all but those inside a flat face.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/Drahtkanten.h"

namespace {

struct Netz {
  std::vector<D3DXVECTOR3> punkte;
  std::vector<WORD> ecken;  // three per face
};

ID3DXMesh* Baue(const Netz& n) {
  ID3DXMesh* m = nullptr;
  const DWORD faces = static_cast<DWORD>(n.ecken.size() / 3);
  EXPECT_EQ(D3DXCreateMeshFVF(faces, static_cast<DWORD>(n.punkte.size()), D3DXMESH_MANAGED, D3DFVF_XYZ, &m), S_OK);
  D3DXVECTOR3* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  for (std::size_t i = 0; i < n.punkte.size(); ++i) v[i] = n.punkte[i];
  m->UnlockVertexBuffer();
  WORD* ix = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ix));
  for (std::size_t i = 0; i < n.ecken.size(); ++i) ix[i] = n.ecken[i];
  m->UnlockIndexBuffer();
  return m;
}

struct Fall {
  const char* name;
  Netz netz;
  DWORD von, anzahl;
  std::vector<unsigned char> merker;
};

TEST(Drahtkanten, EdgesInsideAFlatFaceAreLeftOut) {
  const std::vector<D3DXVECTOR3> quadrat = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // A disc of four triangles round its centre (index 4).
  const std::vector<D3DXVECTOR3> scheibe = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}};
  const Fall faelle[] = {
      // The diagonal 0-2 of a flat quad goes, its four sides stay.
      {"flat quad", {quadrat, {0, 1, 2, 0, 2, 3}}, 0, 2, {1, 1, 0, 0, 1, 1}},
      // Folded along the diagonal: both halves keep every edge.
      {"folded quad", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}}, 0, 2, {1, 1, 1, 1, 1, 1}},
      // Split vertices at the same places (a texture seam) still make one flat quad.
      {"split vertices",
       {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4, 5}},
       0,
       2,
       {1, 1, 0, 0, 1, 1}},
      // A flat disc keeps its rim only.
      {"disc", {scheibe, {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}}, 0, 4, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}},
      // Only the faces of the range count: the other half of the quad is not there.
      {"range", {quadrat, {0, 1, 2, 0, 2, 3}}, 1, 1, {1, 1, 1}},
      // A vertex outside the mesh: the face keeps its edges and joins none.
      {"bad index", {quadrat, {0, 1, 2, 0, 2, 9}}, 0, 2, {1, 1, 1, 1, 1, 1}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ID3DXMesh* m = Baue(f.netz);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Kantenmerker(*m, f.von, f.anzahl), f.merker);
    m->Release();
  }
}

TEST(Drahtkanten, ARangeBeyondTheFacesGivesNothingOrIsCut) {
  ID3DXMesh* m = Baue({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2}});
  EXPECT_TRUE(Kantenmerker(*m, 1, 1).empty());
  EXPECT_EQ(Kantenmerker(*m, 0, 5).size(), 3u);
  m->Release();
}

}  // namespace
