#include <gtest/gtest.h>

#include <vector>

#include "D3DXPrint.h"
#include "platform/d3d/D3DXMesh.h"

namespace {

// Builds an XYZ mesh from triangles given as corner triples.
ID3DXMesh* MeshOf(const std::vector<D3DXVECTOR3>& corners) {
  ID3DXMesh* m = nullptr;
  DWORD n = static_cast<DWORD>(corners.size());
  EXPECT_EQ(D3DXCreateMeshFVF(n / 3, n, 0, D3DFVF_XYZ, &m), S_OK);
  D3DXVECTOR3* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  for (DWORD i = 0; i < n; ++i) {
    v[i] = corners[i];
    ib[i] = static_cast<WORD>(i);
  }
  m->UnlockIndexBuffer();
  m->UnlockVertexBuffer();
  return m;
}

// A quad at height z over [0,10]x[0,10] as two triangles.
void AddQuadZ(std::vector<D3DXVECTOR3>& c, float z) {
  c.insert(c.end(), {{0, 0, z}, {10, 0, z}, {0, 10, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}});
}

struct Hit {
  HRESULT hr;
  BOOL hit = FALSE;
  DWORD face = 12345;
  float u = -1, v = -1, dist = -1;
  DWORD count = 0;
  std::vector<D3DXINTERSECTINFO> all;
};

Hit Cast(ID3DXMesh* m, D3DXVECTOR3 pos, D3DXVECTOR3 dir) {
  Hit h;
  ID3DXBuffer* all = nullptr;
  h.hr = D3DXIntersect(m, &pos, &dir, &h.hit, &h.face, &h.u, &h.v, &h.dist, &all, &h.count);
  if (all) {
    auto* p = static_cast<const D3DXINTERSECTINFO*>(all->GetBufferPointer());
    h.all.assign(p, p + all->GetBufferSize() / sizeof(D3DXINTERSECTINFO));
    all->Release();
  }
  return h;
}

TEST(D3DXIntersectTri, BarycentricsAndDistanceInDirectionUnits) {
  D3DXVECTOR3 a(0, 0, 5), b(10, 0, 5), c(0, 10, 5), pos(2, 3, -1), dir(0, 0, 2);
  float u = 0, v = 0, d = 0;
  ASSERT_TRUE(D3DXIntersectTri(&a, &b, &c, &pos, &dir, &u, &v, &d));
  EXPECT_NEAR(u, 0.2f, 1e-6f);  // weight of the second corner
  EXPECT_NEAR(v, 0.3f, 1e-6f);  // weight of the third corner
  EXPECT_NEAR(d, 3.0f, 1e-6f);  // 6 units along z = 3 direction lengths
  // Behind the origin: no hit.
  D3DXVECTOR3 back(0, 0, -1);
  EXPECT_FALSE(D3DXIntersectTri(&a, &b, &c, &pos, &back, &u, &v, &d));
  // Outside the triangle but inside its plane's quad.
  D3DXVECTOR3 out(8, 8, -1);
  EXPECT_FALSE(D3DXIntersectTri(&a, &b, &c, &out, &dir, &u, &v, &d));
  // Both sides count.
  D3DXVECTOR3 above(2, 3, 9), down(0, 0, -1);
  ASSERT_TRUE(D3DXIntersectTri(&a, &b, &c, &above, &down, &u, &v, &d));
  EXPECT_NEAR(d, 4.0f, 1e-6f);
}

TEST(D3DXIntersect, NearestOfSeveralFacesNotTheFirst) {
  std::vector<D3DXVECTOR3> c;
  AddQuadZ(c, 20);  // faces 0, 1 (far)
  AddQuadZ(c, 5);   // faces 2, 3 (near)
  AddQuadZ(c, 12);  // faces 4, 5
  ID3DXMesh* m = MeshOf(c);
  Hit h = Cast(m, {2, 3, -1}, {0, 0, 1});
  ASSERT_EQ(h.hr, S_OK);
  ASSERT_TRUE(h.hit);
  EXPECT_EQ(h.face, 2u);
  EXPECT_NEAR(h.u, 0.2f, 1e-6f);
  EXPECT_NEAR(h.v, 0.3f, 1e-6f);
  EXPECT_NEAR(h.dist, 6.0f, 1e-5f);
  EXPECT_EQ(h.count, 3u);
  ASSERT_EQ(h.all.size(), 3u);
  EXPECT_EQ(h.all[0].FaceIndex, 0u);
  EXPECT_NEAR(h.all[0].Dist, 21.0f, 1e-5f);
  EXPECT_EQ(h.all[2].FaceIndex, 4u);

  // The second triangle of the quad: p = v0 + u (v1 - v0) + v (v2 - v0) with
  // v0 = (10,0), v1 = (10,10), v2 = (0,10): (7,6) gives u = 0.3, v = 0.3.
  Hit h2 = Cast(m, {7, 6, 0}, {0, 0, 1});
  ASSERT_TRUE(h2.hit);
  EXPECT_EQ(h2.face, 3u);
  EXPECT_NEAR(h2.u, 0.3f, 1e-6f);
  EXPECT_NEAR(h2.v, 0.3f, 1e-6f);
  EXPECT_NEAR(h2.dist, 5.0f, 1e-5f);
  m->Release();
}

TEST(D3DXIntersect, Misses) {
  std::vector<D3DXVECTOR3> c;
  AddQuadZ(c, 5);
  ID3DXMesh* m = MeshOf(c);
  struct Case {
    const char* name;
    D3DXVECTOR3 pos, dir;
  };
  const Case cases[] = {
      {"pointing away", {2, 3, 0}, {0, 0, -1}},
      {"beside the quad", {11, 3, 0}, {0, 0, 1}},
      {"parallel above", {2, 3, 6}, {1, 0, 0}},
      {"zero direction", {2, 3, 0}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Hit h = Cast(m, k.pos, k.dir);
    EXPECT_EQ(h.hr, S_OK);
    EXPECT_FALSE(h.hit);
    EXPECT_EQ(h.count, 0u);
    EXPECT_TRUE(h.all.empty());
    EXPECT_EQ(h.face, 12345u);  // out values untouched on a miss
  }
  m->Release();
}

TEST(D3DXIntersect, RayStartingInsideAClosedBoxHitsTheFaceAhead) {
  // A cube [0,10]^3: the ray from its centre meets only the wall it points at.
  std::vector<D3DXVECTOR3> c;
  AddQuadZ(c, 0);
  AddQuadZ(c, 10);
  auto wallX = [&](float x) {
    c.insert(c.end(), {{x, 0, 0}, {x, 10, 0}, {x, 0, 10}, {x, 10, 0}, {x, 10, 10}, {x, 0, 10}});
  };
  wallX(0);
  wallX(10);
  ID3DXMesh* m = MeshOf(c);
  Hit h = Cast(m, {5, 5, 5}, {1, 0, 0});
  ASSERT_TRUE(h.hit);
  EXPECT_GE(h.face, 6u);
  EXPECT_LE(h.face, 7u);  // the wall at x = 10 (faces 6, 7), hit from inside
  EXPECT_NEAR(h.dist, 5.0f, 1e-5f);
  Hit up = Cast(m, {2, 3, 5}, {0, 0, 1});
  ASSERT_TRUE(up.hit);
  EXPECT_EQ(up.face, 2u);
  EXPECT_NEAR(up.dist, 5.0f, 1e-5f);
  EXPECT_EQ(up.count, 1u);
  m->Release();
}

TEST(D3DXIntersect, RayThroughASharedEdgeTakesTheLowerFace) {
  std::vector<D3DXVECTOR3> c;
  AddQuadZ(c, 5);  // faces 0 and 1 share the diagonal (10,0)-(0,10)
  ID3DXMesh* m = MeshOf(c);
  Hit h = Cast(m, {5, 5, 0}, {0, 0, 1});
  ASSERT_TRUE(h.hit);
  EXPECT_EQ(h.face, 0u);
  EXPECT_EQ(h.count, 2u);
  EXPECT_NEAR(h.u + h.v, 1.0f, 1e-6f);  // on the edge opposite the first corner
  EXPECT_NEAR(h.dist, 5.0f, 1e-6f);
  m->Release();
}

TEST(D3DXIntersect, RayAlongAnEdgeInTheFacePlaneIsNoHitOfThatFace) {
  // Face 0 lies in the plane y = 0; the ray runs along its edge on the x axis
  // and then meets the upright face 1 at x = 20.
  ID3DXMesh* m = MeshOf({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {20, -5, -5}, {20, 5, -5}, {20, 0, 5}});
  Hit h = Cast(m, {-5, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(h.hit);
  EXPECT_EQ(h.face, 1u);
  EXPECT_EQ(h.count, 1u);
  EXPECT_NEAR(h.dist, 25.0f, 1e-5f);
  m->Release();
}

TEST(D3DXIntersect, BadArguments) {
  D3DXVECTOR3 p(0, 0, 0), d(0, 0, 1);
  BOOL hit = TRUE;
  EXPECT_EQ(D3DXIntersect(nullptr, &p, &d, &hit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  ID3DXMesh* m = MeshOf({{0, 0, 5}, {10, 0, 5}, {0, 10, 5}});
  EXPECT_EQ(D3DXIntersect(m, &p, &d, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  // Only the hit flag asked for.
  ASSERT_EQ(D3DXIntersect(m, &p, &d, &hit, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_TRUE(hit);
  m->Release();
}

TEST(D3DXIntersect, ThirtyTwoBitIndicesAndOutOfRangeIndicesAreSkipped) {
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(2, 3, D3DXMESH_32BIT, D3DFVF_XYZ, &m), S_OK);
  D3DXVECTOR3* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  v[0] = {0, 0, 5};
  v[1] = {10, 0, 5};
  v[2] = {0, 10, 5};
  m->UnlockVertexBuffer();
  DWORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  const DWORD idx[6] = {0, 1, 70000, 0, 1, 2};  // face 0 is broken
  std::copy(idx, idx + 6, ib);
  m->UnlockIndexBuffer();
  Hit h = Cast(m, {1, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(h.hit);
  EXPECT_EQ(h.face, 1u);
  m->Release();
}

}  // namespace
