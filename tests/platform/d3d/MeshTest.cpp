/*
 * Exercises a Direct3D 9 style mesh: creation, buffer locks, cloning, attribute sorting, subset
 * drawing, bounding volumes and normals. The fixture clears two pieces of state shared between
 * tests, the subset drawer and the creation failure hook, and compares the number of live meshes
 * before and after, so a test has to release what it creates. Many tests start from one small
 * hand-checkable mesh that is written through locks and read back through locks or direct
 * accessors. The later tests compare the normal and bounding box routines bit by bit with simpler
 * reference computations, and the last one follows stamps to tell whether a copy touched the
 * faces.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "D3DXPrint.h"
#include "ReferenceSupport.h"
#include "platform/d3d/D3DXMesh.h"

namespace {

// Laid over locked vertex memory by casts, so its layout has to match kSceneFvf exactly: position
// at byte 0, normal at 12, texture coordinates at 24, 32 bytes in all. A change to one needs the
// same change to the other.
struct SceneVertex {
  D3DXVECTOR3 p, n;
  float tu, tv;
};
constexpr DWORD kSceneFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Isolates the tests from each other. The live count is taken as a baseline and not expected to be
// zero, so only what the current test leaves behind makes it fail.
class D3DXMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    D3DXTestResetCreations();
    D3DXSetSubsetDrawer(nullptr);
    live_ = D3DXTestLiveMeshes();
  }
  void TearDown() override {
    // A drawer may capture locals of the test body by reference, as the DrawSubset test does.
    // Those are gone by now, so the drawer must not outlive the test.
    D3DXSetSubsetDrawer(nullptr);
    D3DXTestResetCreations();
    EXPECT_EQ(D3DXTestLiveMeshes(), live_) << "a mesh was left behind";
  }
  long live_ = 0;
};

// Six faces over five vertices with attributes 2,0,2,1,0,2.
ID3DXMesh* MakeMesh(DWORD options = D3DXMESH_MANAGED) {
  // The caller receives the one reference and must release it, or TearDown reports a leak.
  ID3DXMesh* m = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(6, 5, options, kSceneFvf, &m), S_OK);
  SceneVertex* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  // Each vertex gets distinct values, so a mix-up shows. Vertex 3, for example, is at (3, 9, 1)
  // with texture coordinates 0.75 and 0.25.
  for (int i = 0; i < 5; ++i) v[i] = {{float(i), float(i * i), 1}, {0, 0, 1}, 0.25f * i, 1 - 0.25f * i};
  m->UnlockVertexBuffer();
  const DWORD idx[18] = {0, 1, 2, 1, 2, 3, 2, 3, 4, 0, 3, 4, 0, 1, 4, 3, 2, 1};
  void* ib = nullptr;
  m->LockIndexBuffer(0, &ib);
  for (int i = 0; i < 18; ++i) {
    // The option decides the width of an index in the locked memory. Writing DWORDs into a 16-bit
    // buffer would run past its end, since 18 indices take 36 bytes there and 72 with 32 bits.
    if (options & D3DXMESH_32BIT) {
      static_cast<DWORD*>(ib)[i] = idx[i];
    } else {
      static_cast<WORD*>(ib)[i] = static_cast<WORD>(idx[i]);
    }
  }
  m->UnlockIndexBuffer();
  DWORD* a = nullptr;
  m->LockAttributeBuffer(0, &a);
  // Deliberately unsorted: attribute 2 sits in three separate runs (faces 0, 2 and 5) and
  // attribute 0 in two (faces 1 and 4). The sorting and drawing tests have their expected numbers
  // from this pattern.
  const DWORD attr[6] = {2, 0, 2, 1, 0, 2};
  std::copy(attr, attr + 6, a);
  m->UnlockAttributeBuffer();
  return m;
}

// The change stamp: new for every mesh and after every lock that may write or
// reordering of faces, kept by read-only locks; the highest attribute id
// follows the attribute buffer. The face stamp alike for the faces alone:
// kept by vertex writes, new with indices, attributes or attribute table.
TEST_F(D3DXMeshTest, StandChangesWithEveryWriteAndNeverRepeats) {
  ID3DXMesh* a = MakeMesh();
  ID3DXMesh* b = MakeMesh();
  EXPECT_NE(a->Stand(), b->Stand());
  EXPECT_NE(a->FlaechenStand(), b->FlaechenStand());
  EXPECT_EQ(a->GroessteAttributId(), 2u);
  std::uint64_t s = a->Stand(), f = a->FlaechenStand();
  void* p = nullptr;
  DWORD* attr = nullptr;
  // Three read-only lock pairs in a row, one per buffer; both stamps are compared only after the
  // last, so none of the three may move them.
  ASSERT_EQ(a->LockVertexBuffer(D3DLOCK_READONLY, &p), S_OK);
  a->UnlockVertexBuffer();
  ASSERT_EQ(a->LockIndexBuffer(D3DLOCK_READONLY, &p), S_OK);
  a->UnlockIndexBuffer();
  ASSERT_EQ(a->LockAttributeBuffer(D3DLOCK_READONLY, &attr), S_OK);
  a->UnlockAttributeBuffer();
  EXPECT_EQ(a->Stand(), s);
  EXPECT_EQ(a->FlaechenStand(), f);
  // Runs one write and checks both stamps against the values before it, then moves s and f
  // forward. Each call therefore measures its own write only, and the calls build on each other in
  // order. The flag says whether the write concerns the faces; if not, the face stamp must stay
  // exactly the same.
  const auto schreibend = [&](bool flaechen, auto lock) {
    lock();
    EXPECT_GT(a->Stand(), s);
    EXPECT_NE(a->Stand(), b->Stand());
    if (flaechen) {
      EXPECT_NE(a->FlaechenStand(), f);
      EXPECT_NE(a->FlaechenStand(), b->FlaechenStand());
    } else {
      EXPECT_EQ(a->FlaechenStand(), f);
    }
    s = a->Stand();
    f = a->FlaechenStand();
  };
  schreibend(false, [&] {
    a->LockVertexBuffer(0, &p);
    a->UnlockVertexBuffer();
  });
  schreibend(true, [&] {
    // A discarding lock counts as a write even though nothing is stored through the pointer.
    a->LockIndexBuffer(D3DLOCK_DISCARD, &p);
    a->UnlockIndexBuffer();
  });
  schreibend(true, [&] {
    a->LockAttributeBuffer(0, &attr);
    // Face 4 had attribute 0, so the highest id rises from 2 to 7. The later sort only moves faces
    // and leaves it at 7.
    attr[4] = 7;
    a->UnlockAttributeBuffer();
  });
  EXPECT_EQ(a->GroessteAttributId(), 7u);
  schreibend(true, [&] { a->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr); });
  EXPECT_EQ(a->GroessteAttributId(), 7u);
  // One range for attribute 0 that covers all six faces and all five vertices. Its id need not
  // agree with the attribute buffer for the call to succeed.
  const D3DXATTRIBUTERANGE tabelle{0, 0, 6, 0, 5};
  schreibend(true, [&] { ASSERT_EQ(a->SetAttributeTable(&tabelle, 1), S_OK); });
  ID3DXMesh* c = nullptr;
  // The clone takes over content, so its highest id is 7 as well, but it is a mesh of its own and
  // gets a later stamp than the source's last one.
  ASSERT_EQ(a->CloneMeshFVF(a->GetOptions(), kSceneFvf, &c), S_OK);
  EXPECT_GT(c->Stand(), s);
  EXPECT_EQ(c->GroessteAttributId(), 7u);
  c->Release();
  a->Release();
  b->Release();
}

TEST_F(D3DXMeshTest, VertexSizesFollowTheFormat) {
  // Sizes add up by component: 12 bytes for the position, 12 for a normal, 4 for a colour, 8 for
  // each texture coordinate pair. Position, normal, colour and two pairs give 12 + 12 + 4 + 16 =
  // 44. A transformed position has a fourth float, so with a colour it is 20. Without a position
  // the size is 0.
  const std::pair<DWORD, UINT> cases[] = {
      {D3DFVF_XYZ, 12},
      {D3DFVF_XYZ | D3DFVF_NORMAL, 24},
      {kSceneFvf, 32},
      {D3DFVF_XYZ | D3DFVF_DIFFUSE, 16},
      {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 44},
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
      {D3DFVF_NORMAL, 0},
  };
  for (auto [fvf, size] : cases) EXPECT_EQ(D3DXGetFVFVertexSize(fvf), size) << std::hex << fvf;
}

TEST_F(D3DXMeshTest, CreateReportsSizesAndZeroedBuffers) {
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(12, 24, D3DXMESH_MANAGED, kSceneFvf, &m), S_OK);
  EXPECT_EQ(m->GetNumFaces(), 12u);
  EXPECT_EQ(m->GetNumVertices(), 24u);
  EXPECT_EQ(m->GetFVF(), kSceneFvf);
  EXPECT_EQ(m->GetNumBytesPerVertex(), 32u);
  EXPECT_EQ(m->GetOptions(), D3DXMESH_MANAGED);
  void* vb = nullptr;
  ASSERT_EQ(m->LockVertexBuffer(0, &vb), S_OK);
  // 24 vertices of 32 bytes, 768 bytes that must all be zero right after creation.
  std::vector<unsigned char> zeros(24 * 32, 0);
  EXPECT_EQ(std::memcmp(vb, zeros.data(), zeros.size()), 0);
  EXPECT_EQ(m->UnlockVertexBuffer(), S_OK);
  EXPECT_EQ(m->UnlockVertexBuffer(), D3DERR_INVALIDCALL);  // not locked any more
  // Starts at a value that cannot be the answer, so the check below proves that the call wrote the
  // count. A new mesh has no attribute table.
  DWORD n = 99;
  EXPECT_EQ(m->GetAttributeTable(nullptr, &n), S_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(m->Release(), 0u);
}

TEST_F(D3DXMeshTest, CreateRefusesBadArguments) {
  // Zero faces, zero vertices and a format without a position are refused. With 16-bit indices
  // 65535 vertices are the most allowed; 65536 needs the 32-bit option.
  const std::tuple<DWORD, DWORD, DWORD, DWORD, HRESULT> cases[] = {
      {0, 3, 0, kSceneFvf, D3DERR_INVALIDCALL},       {1, 0, 0, kSceneFvf, D3DERR_INVALIDCALL},
      {1, 3, 0, D3DFVF_NORMAL, D3DERR_INVALIDCALL},   {1, 65536, D3DXMESH_MANAGED, kSceneFvf, D3DERR_INVALIDCALL},
      {1, 65535, D3DXMESH_MANAGED, D3DFVF_XYZ, S_OK}, {1, 65536, D3DXMESH_32BIT, D3DFVF_XYZ, S_OK},
  };
  for (auto [faces, verts, options, fvf, hr] : cases) {
    // A non-null start value shows that a refused creation sets the pointer to null and does not
    // merely leave it alone.
    ID3DXMesh* m = reinterpret_cast<ID3DXMesh*>(1);
    EXPECT_EQ(D3DXCreateMeshFVF(faces, verts, options, fvf, &m), hr) << faces << " " << verts;
    if (SUCCEEDED(hr)) {
      ASSERT_NE(m, nullptr);
      m->Release();
    } else {
      EXPECT_EQ(m, nullptr);
    }
  }
}

TEST_F(D3DXMeshTest, FailureHookFailsTheChosenCreations) {
  ID3DXMesh* a = nullptr;
  D3DXTestFailCreations(2, 1);  // first passes, second and third fail, fourth passes
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ, &a), S_OK);
  ID3DXMesh* b = nullptr;
  // Clones and buffers draw on the same failure count as new meshes, so this clone uses up the
  // first failure and the buffer below the second.
  EXPECT_EQ(a->CloneMeshFVF(0, kSceneFvf, &b), E_OUTOFMEMORY);
  EXPECT_EQ(b, nullptr);
  ID3DXBuffer* buf = nullptr;
  EXPECT_EQ(D3DXCreateBuffer(16, &buf), E_OUTOFMEMORY);
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(a->CloneMeshFVF(0, kSceneFvf, &b), S_OK);
  b->Release();
  a->Release();

  // With one argument nothing passes first: the next request fails and the one after succeeds.
  // Asking the hook directly uses up a failure just as a creation does.
  D3DXTestFailCreations(1);
  EXPECT_TRUE(D3DXTestCreationFails());
  EXPECT_FALSE(D3DXTestCreationFails());
  // Five failures are pending here; the reset must drop them all, or they would reach into the
  // following test.
  D3DXTestFailCreations(5);
  D3DXTestResetCreations();
  EXPECT_FALSE(D3DXTestCreationFails());
}

TEST_F(D3DXMeshTest, CloneConvertsVertexFormatAndKeepsFacesAndAttributes) {
  ID3DXMesh* m = MakeMesh();
  ID3DXMesh* c = nullptr;
  // The target format drops normal and texture coordinates and adds a colour, so a vertex shrinks
  // from 32 to 12 + 4 = 16 bytes.
  ASSERT_EQ(m->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_DIFFUSE, &c), S_OK);
  EXPECT_EQ(c->GetNumBytesPerVertex(), 16u);
  struct Coloured {
    D3DXVECTOR3 p;
    D3DCOLOR c;
  };
  const auto* cv = reinterpret_cast<const Coloured*>(c->VertexData());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cv[i].p, D3DXVECTOR3(float(i), float(i * i), 1));
    // The source has no colour to copy, so the new field is filled with opaque white and not with
    // zero.
    EXPECT_EQ(cv[i].c, 0xFFFFFFFFu);
  }
  for (DWORD f = 0; f < 6; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c->Index(f, k), m->Index(f, k));
  EXPECT_EQ(std::vector<DWORD>(c->AttributeData(), c->AttributeData() + 6), (std::vector<DWORD>{2, 0, 2, 1, 0, 2}));

  // Back to the scene format: the normal and texture coordinates are new and zero.
  ID3DXMesh* back = nullptr;
  // The intermediate mesh has 16-bit indices and no normals. The original normal (0, 0, 1) is
  // therefore lost and cannot come back on this second conversion.
  ASSERT_EQ(c->CloneMeshFVF(D3DXMESH_32BIT, kSceneFvf, &back), S_OK);
  const auto* bv = reinterpret_cast<const SceneVertex*>(back->VertexData());
  EXPECT_EQ(bv[3].p, D3DXVECTOR3(3, 9, 1));
  EXPECT_EQ(bv[3].n, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(bv[3].tu, 0.0f);
  void* ib = nullptr;
  back->LockIndexBuffer(D3DLOCK_READONLY, &ib);
  EXPECT_EQ(static_cast<DWORD*>(ib)[17], 1u);  // widened to 32 bits
  back->UnlockIndexBuffer();
  back->Release();
  c->Release();
  m->Release();
}

// Copying into a mesh of the same layout: the content of a clone in the
// buffers it already has, and a new stamp; a mesh that differs is refused.
TEST_F(D3DXMeshTest, CopyContentFromFillsTheBuffersItHas) {
  ID3DXMesh* quelle = MakeMesh();
  ID3DXMesh* ziel = MakeMesh();
  SceneVertex* v = nullptr;
  ziel->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  // This change and the attribute below make the target differ from the source; otherwise the
  // comparison after the copy would hold even if nothing had been copied.
  v[2].p = {7, 7, 7};
  ziel->UnlockVertexBuffer();
  DWORD* a = nullptr;
  ziel->LockAttributeBuffer(0, &a);
  a[0] = 9;
  ziel->UnlockAttributeBuffer();
  // Kept to show that the copy fills the existing memory: the address must be the same afterwards.
  const unsigned char* puffer = ziel->VertexData();
  const std::uint64_t stand = ziel->Stand();
  ASSERT_EQ(ziel->CopyContentFrom(*quelle), S_OK);
  EXPECT_EQ(ziel->VertexData(), puffer);
  EXPECT_NE(ziel->Stand(), stand);
  EXPECT_EQ(std::memcmp(ziel->VertexData(), quelle->VertexData(), 5 * sizeof(SceneVertex)), 0);
  EXPECT_EQ(std::vector<DWORD>(ziel->AttributeData(), ziel->AttributeData() + 6),
            std::vector<DWORD>(quelle->AttributeData(), quelle->AttributeData() + 6));
  for (DWORD f = 0; f < 6; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ziel->Index(f, k), quelle->Index(f, k));

  // Three targets for refusal: this one differs from the target only in index width, the next in
  // face and vertex count, the last only in vertex format.
  ID3DXMesh* breit = MakeMesh(D3DXMESH_32BIT);
  ID3DXMesh* klein = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, kSceneFvf, &klein), S_OK);
  ID3DXMesh* anders = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(6, 5, D3DXMESH_MANAGED, D3DFVF_XYZ, &anders), S_OK);
  const std::uint64_t vorher = ziel->Stand();
  EXPECT_EQ(ziel->CopyContentFrom(*breit), D3DERR_INVALIDCALL);
  EXPECT_EQ(ziel->CopyContentFrom(*klein), D3DERR_INVALIDCALL);
  EXPECT_EQ(ziel->CopyContentFrom(*anders), D3DERR_INVALIDCALL);
  void* gesperrt = nullptr;
  // Even a read-only lock held on the target blocks the copy. Such a lock leaves the stamp alone,
  // so the check below can cover this refusal together with the three before it.
  ziel->LockIndexBuffer(D3DLOCK_READONLY, &gesperrt);
  EXPECT_EQ(ziel->CopyContentFrom(*quelle), D3DERR_INVALIDCALL);
  ziel->UnlockIndexBuffer();
  EXPECT_EQ(ziel->Stand(), vorher);
  anders->Release();
  klein->Release();
  breit->Release();
  ziel->Release();
  quelle->Release();
}

TEST_F(D3DXMeshTest, AttributeSortIsStableAndBuildsTheTable) {
  ID3DXMesh* m = MakeMesh();
  DWORD remap[6] = {};
  ID3DXBuffer* vremap = nullptr;
  ASSERT_EQ(m->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, remap, &vremap), S_OK);
  // Entry i names the old face that is now face i. Attributes 2,0,2,1,0,2 put old faces 1 and 4
  // first, then 3, then 0, 2 and 5; faces of equal attribute keep their old order.
  EXPECT_THAT(remap, ::testing::ElementsAre(1, 4, 3, 0, 2, 5));
  EXPECT_EQ(std::vector<DWORD>(m->AttributeData(), m->AttributeData() + 6), (std::vector<DWORD>{0, 0, 1, 2, 2, 2}));
  // Old face 4 (0,1,4) is new face 1.
  EXPECT_EQ(m->Index(1, 0), 0u);
  EXPECT_EQ(m->Index(1, 1), 1u);
  EXPECT_EQ(m->Index(1, 2), 4u);
  // The vertex order stays as it was.
  ASSERT_NE(vremap, nullptr);
  const DWORD* vr = static_cast<const DWORD*>(vremap->GetBufferPointer());
  EXPECT_EQ(std::vector<DWORD>(vr, vr + 5), (std::vector<DWORD>{0, 1, 2, 3, 4}));
  vremap->Release();

  DWORD n = 0;
  ASSERT_EQ(m->GetAttributeTable(nullptr, &n), S_OK);
  ASSERT_EQ(n, 3u);
  D3DXATTRIBUTERANGE t[3];
  ASSERT_EQ(m->GetAttributeTable(t, &n), S_OK);
  // attr 0: faces (1,2,3),(0,1,4); attr 1: (0,3,4); attr 2: (0,1,2),(2,3,4),(3,2,1)
  const D3DXATTRIBUTERANGE expected[3] = {{0, 0, 2, 0, 5}, {1, 2, 1, 0, 5}, {2, 3, 3, 0, 5}};
  // The vertex range spans from the lowest to the highest index used, not the number of vertices
  // used. Attribute 1 has the single face (0,3,4): three vertices, yet start 0 and count 5.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t[i].AttribId, expected[i].AttribId);
    EXPECT_EQ(t[i].FaceStart, expected[i].FaceStart);
    EXPECT_EQ(t[i].FaceCount, expected[i].FaceCount);
    EXPECT_EQ(t[i].VertexStart, expected[i].VertexStart);
    EXPECT_EQ(t[i].VertexCount, expected[i].VertexCount);
  }
  // A short buffer gets the first entries only.
  DWORD one = 1;
  D3DXATTRIBUTERANGE first;
  // On entry the count is the room in the array, on return the number of entries written. With a
  // null array it is the full size of the table, as queried above.
  ASSERT_EQ(m->GetAttributeTable(&first, &one), S_OK);
  EXPECT_EQ(one, 1u);
  EXPECT_EQ(first.FaceCount, 2u);

  // A clone keeps the table.
  ID3DXMesh* c = nullptr;
  // The table speaks of faces and vertex numbers, neither of which changes with the vertex format,
  // so it survives the conversion to positions only.
  ASSERT_EQ(m->CloneMeshFVF(0, D3DFVF_XYZ, &c), S_OK);
  n = 0;
  c->GetAttributeTable(nullptr, &n);
  EXPECT_EQ(n, 3u);
  c->Release();
  m->Release();
}

TEST_F(D3DXMeshTest, AttributeSortRemapsAdjacencyAndVertexRanges) {
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(2, 6, 0, D3DFVF_XYZ, &m), S_OK);
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  // Face 0 uses vertices 3 to 5 and face 1 uses 0 to 2. With attributes 7 and 3 the sort swaps the
  // two faces, and their vertex ranges are disjoint, so a wrong range cannot go unnoticed.
  const WORD idx[6] = {3, 4, 5, 0, 1, 2};
  std::copy(idx, idx + 6, ib);
  m->UnlockIndexBuffer();
  DWORD* a = nullptr;
  m->LockAttributeBuffer(0, &a);
  a[0] = 7;
  a[1] = 3;
  m->UnlockAttributeBuffer();
  // Three entries per face, one for each edge; 0xFFFFFFFF means no neighbour. The two faces are
  // each other's neighbour across their first edge.
  const DWORD adjIn[6] = {1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF};
  DWORD adjOut[6];
  ASSERT_EQ(m->OptimizeInplace(D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_IGNOREVERTS, adjIn, adjOut, nullptr, nullptr), S_OK);
  // Looks like the input because two changes meet: the rows swap places with the faces, and the
  // face numbers in them are renamed. New face 0 is old face 1, whose neighbour, old face 0, is
  // now face 1. Doing only one of the two would leave 0 in the first entry and 1 in the fourth.
  EXPECT_THAT(adjOut, ::testing::ElementsAre(1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF));
  D3DXATTRIBUTERANGE t[2];
  DWORD n = 2;
  m->GetAttributeTable(t, &n);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(t[0].AttribId, 3u);
  EXPECT_EQ(t[0].VertexStart, 0u);
  EXPECT_EQ(t[0].VertexCount, 3u);
  EXPECT_EQ(t[1].AttribId, 7u);
  EXPECT_EQ(t[1].VertexStart, 3u);
  EXPECT_EQ(t[1].VertexCount, 3u);
  m->Release();
}

TEST_F(D3DXMeshTest, DrawSubsetHandsTheSubsetFacesToTheDrawer) {
  std::vector<std::tuple<DWORD, DWORD, DWORD>> drawn;
  // Records what the mesh passes on as (attribute, first face, number of faces); drawn is captured
  // by reference and has to outlive the calls.
  D3DXSetSubsetDrawer([&](ID3DXMesh&, DWORD id, DWORD start, DWORD count) { drawn.emplace_back(id, start, count); });
  ID3DXMesh* m = MakeMesh();
  // Unsorted: each run of the attribute is drawn.
  m->DrawSubset(2);
  EXPECT_EQ(drawn, (std::vector<std::tuple<DWORD, DWORD, DWORD>>{{2, 0, 1}, {2, 2, 1}, {2, 5, 1}}));
  drawn.clear();
  m->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr);
  m->DrawSubset(2);
  m->DrawSubset(0);
  m->DrawSubset(9);  // no such subset: nothing drawn
  // After the sort the three runs of attribute 2 are one run, faces 3 to 5, so a single call is
  // enough where three were needed before.
  EXPECT_EQ(drawn, (std::vector<std::tuple<DWORD, DWORD, DWORD>>{{2, 3, 3}, {0, 0, 2}}));
  // Counts calls of DrawSubset, not calls of the drawer: one before the sort and three after it,
  // including the one for attribute 9 that drew nothing.
  EXPECT_EQ(m->DrawSubsetCalls(), 4u);
  m->Release();
}

TEST_F(D3DXMeshTest, SetAttributeTableChecksRanges) {
  ID3DXMesh* m = MakeMesh();
  // The second range starts at face 4 with three faces, so it would end at 7 in a mesh of six.
  D3DXATTRIBUTERANGE ok{0, 0, 6, 0, 5}, bad{0, 4, 3, 0, 5};
  EXPECT_EQ(m->SetAttributeTable(&ok, 1), S_OK);
  EXPECT_EQ(m->SetAttributeTable(&bad, 1), D3DERR_INVALIDCALL);
  DWORD n = 0;
  m->GetAttributeTable(nullptr, &n);
  // The refused call must leave the earlier table in place.
  EXPECT_EQ(n, 1u);
  m->Release();
}

TEST_F(D3DXMeshTest, ReferenceCounting) {
  ID3DXMesh* m = MakeMesh();
  EXPECT_EQ(m->AddRef(), 2u);
  EXPECT_EQ(m->Release(), 1u);
  // The mesh still counts as live after the first release, as one reference remains.
  EXPECT_EQ(D3DXTestLiveMeshes(), live_ + 1);
  EXPECT_EQ(m->Release(), 0u);
}

TEST_F(D3DXMeshTest, BoundingBoxOverStridedPositions) {
  // The normals hold 9 and -9, beyond every position. If the stride were ignored or the wrong
  // field read, they would widen the box.
  SceneVertex v[3] = {{{1, -2, 3}, {9, 9, 9}, 0, 0}, {{-4, 5, 0}, {-9, -9, -9}, 0, 0}, {{2, 2, -7}, {}, 0, 0}};
  D3DXVECTOR3 lo, hi;
  ASSERT_EQ(D3DXComputeBoundingBox(&v[0].p, 3, sizeof(SceneVertex), &lo, &hi), S_OK);
  EXPECT_EQ(lo, D3DXVECTOR3(-4, -2, -7));
  EXPECT_EQ(hi, D3DXVECTOR3(2, 5, 3));
  ASSERT_EQ(D3DXComputeBoundingBox(&v[0].p, 1, sizeof(SceneVertex), &lo, &hi), S_OK);
  EXPECT_EQ(lo, hi);
  EXPECT_EQ(D3DXComputeBoundingBox(&v[0].p, 0, sizeof(SceneVertex), &lo, &hi), D3DERR_INVALIDCALL);
  D3DXVECTOR3 c;
  float r = 0;
  // Only the first two points go in, (1,-2,3) and (-4,5,0); the centre is the point halfway
  // between them.
  ASSERT_EQ(D3DXComputeBoundingSphere(&v[0].p, 2, sizeof(SceneVertex), &c, &r), S_OK);
  EXPECT_EQ(c, D3DXVECTOR3(-1.5f, 1.5f, 1.5f));
}

TEST_F(D3DXMeshTest, NormalsFromClockwiseFaces) {
  // Two triangles of a roof ridge along x sharing the edge 0-1; seen from
  // above (+y, the left-handed viewer looking down) both are clockwise.
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(2, 4, 0, D3DFVF_XYZ | D3DFVF_NORMAL, &m), S_OK);
  struct V {
    D3DXVECTOR3 p, n;
  };
  V* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  v[0].p = {0, 1, 0};
  v[1].p = {10, 1, 0};
  v[2].p = {0, 0, -1};  // front slope
  v[3].p = {0, 0, 1};   // back slope
  m->UnlockVertexBuffer();
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  // Both faces use the edge 0-1, in opposite directions, so that both are clockwise from above.
  // For the first, the edges (10,0,0) and (0,-1,-1) have the cross product (0,10,-10), which
  // normalised is (0,h,-h). The second gives (0,10,10), and the sum at the shared vertices points
  // straight up.
  const WORD idx[6] = {0, 1, 2, 1, 0, 3};
  std::copy(idx, idx + 6, ib);
  m->UnlockIndexBuffer();
  ASSERT_EQ(D3DXComputeNormals(m, nullptr), S_OK);
  const float h = 1 / std::sqrt(2.0f);
  auto near = [](D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
  };
  EXPECT_TRUE(near(v[2].n, D3DXVECTOR3(0, h, -h)));
  EXPECT_TRUE(near(v[3].n, D3DXVECTOR3(0, h, h)));
  EXPECT_TRUE(near(v[0].n, D3DXVECTOR3(0, 1, 0)));  // shared: the sum of both
  m->Release();

  ID3DXMesh* plain = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ, &plain), S_OK);
  // A format without a normal has nowhere to store the result, so the call is refused.
  EXPECT_EQ(D3DXComputeNormals(plain, nullptr), D3DERR_INVALIDCALL);
  plain->Release();
}

TEST_F(D3DXMeshTest, NormalsOfADegenerateFaceStayZero) {
  ID3DXMesh* m = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ | D3DFVF_NORMAL, &m), S_OK);
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  ib[0] = 0;
  ib[1] = 1;
  ib[2] = 2;
  m->UnlockIndexBuffer();
  // The positions were never written and are all zero, so the face has no area and its cross
  // product is zero. Dividing that by its length would give NaN; the normal has to stay zero
  // instead.
  ASSERT_EQ(D3DXComputeNormals(m, nullptr), S_OK);
  const float* n = reinterpret_cast<const float*>(m->VertexData() + 12);
  EXPECT_EQ(n[0], 0.0f);
  EXPECT_FALSE(std::isnan(n[1]));
  m->Release();
}

// ---- fast routines against the plain per-face computation ----------------

using referenz::GleicheBits;

// One input for the comparison of normals. The number of faces follows from the indices, and an
// index may be at or beyond vertices on purpose.
struct Normalenfall {
  std::string name;
  DWORD fvf;
  DWORD options;
  DWORD vertices;
  std::vector<DWORD> indices;  // three per face
  float groesse = 10.0f;       // of the positions
};

// Index layouts: a box of quads, a fan sharing one vertex (7 vertices, not a
// multiple of the four normalised together), faces repeating a vertex, a
// degenerate face, faces with an index out of range (left out), unused
// vertices, fewer than four vertices, 32-bit indices, other vertex sizes and
// positions so large that the sums overflow.
std::vector<Normalenfall> Normalenfaelle() {
  // Each side of the box has four vertices of its own, split into two triangles. Side 1, for
  // example, gives 4,5,6 and 5,7,6; all six make 36 indices over 24 vertices.
  std::vector<DWORD> kiste;
  for (DWORD f = 0; f < 6; ++f)
    for (DWORD k : {0u, 1u, 2u, 1u, 3u, 2u}) kiste.push_back(4 * f + k);
  std::vector<DWORD> facher;
  // Gives the triangles (0,1,2) to (0,5,6); the one added below, (0,6,1), closes the ring, so
  // vertex 0 collects six faces.
  for (DWORD i = 1; i < 6; ++i) facher.insert(facher.end(), {0, i, i + 1});
  facher.insert(facher.end(), {0, 6, 1});
  const DWORD xyzn = D3DFVF_XYZ | D3DFVF_NORMAL;
  return {
      {"box of quads", kSceneFvf, D3DXMESH_MANAGED, 24, kiste},
      {"fan, 32-bit indices", xyzn, D3DXMESH_32BIT, 7, facher},
      {"repeated and degenerate", kSceneFvf, 0, 5, {0, 0, 1, 1, 2, 2, 0, 1, 2, 3, 3, 3, 2, 3, 4, 4, 3, 2}},
      {"indices out of range", xyzn | D3DFVF_DIFFUSE, 0, 6, {0, 1, 2, 0, 1, 6, 9, 0, 1, 3, 4, 5, 5, 4, 0xFFFF}},
      {"unused vertices", xyzn | D3DFVF_TEX2, D3DXMESH_32BIT, 9, {0, 1, 2, 2, 1, 0xFFFFFFFFu}},
      {"one vertex", xyzn, 0, 1, {0, 0, 0}},
      {"three vertices", kSceneFvf, 0, 3, {0, 1, 2, 0, 2, 1, 2, 1, 0}},
      {"overflowing sums", kSceneFvf, 0, 24, kiste, 1e19f},
  };
}

// Positions from a fixed sequence (signed, of every size up to groesse), and
// a marker in every other byte of a vertex.
ID3DXMesh* Normalenmesh(const Normalenfall& f) {
  ID3DXMesh* m = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(static_cast<DWORD>(f.indices.size() / 3), f.vertices, f.options, f.fvf, &m), S_OK);
  if (!m) return nullptr;
  unsigned char* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  // Fills the normals too, so a normal that is not written shows up, as does a write beyond it.
  std::memset(v, 0x5A, std::size_t(f.vertices) * m->GetNumBytesPerVertex());
  std::uint32_t zufall = 12345;
  for (DWORD i = 0; i < f.vertices; ++i) {
    float p[3];
    for (float& c : p) {
      // A fixed start value and unsigned arithmetic, which wraps modulo 2^32, give the same
      // positions on every run.
      zufall = zufall * 1664525u + 1013904223u;
      // The upper 24 bits fit a float exactly and are scaled to 0 up to just below 1, then
      // centred. A groesse of 10 therefore gives values from -5 to just below 5.
      c = (static_cast<float>(zufall >> 8) / 16777216.0f - 0.5f) * f.groesse;
    }
    // The stride differs from case to case, so the position is copied by byte offset and not
    // through a vertex struct.
    std::memcpy(v + std::size_t(i) * m->GetNumBytesPerVertex(), p, sizeof p);
  }
  m->UnlockVertexBuffer();
  void* ib = nullptr;
  m->LockIndexBuffer(0, &ib);
  for (std::size_t i = 0; i < f.indices.size(); ++i) {
    if (f.options & D3DXMESH_32BIT)
      static_cast<DWORD*>(ib)[i] = f.indices[i];
    else
      static_cast<WORD*>(ib)[i] = static_cast<WORD>(f.indices[i]);
  }
  m->UnlockIndexBuffer();
  return m;
}

TEST_F(D3DXMeshTest, NormalsAreThoseOfThePlainPerFaceSums) {
  for (const Normalenfall& f : Normalenfaelle()) {
    SCOPED_TRACE(f.name);
    ID3DXMesh* m = Normalenmesh(f);
    ASSERT_NE(m, nullptr);
    // Worked out before the routine under test runs, as is the byte copy below, so neither can be
    // influenced by its results.
    const std::vector<D3DXVECTOR3> erwartet = referenz::Normalen(*m);
    const DWORD stride = m->GetNumBytesPerVertex();
    std::vector<unsigned char> vorher(m->VertexData(), m->VertexData() + std::size_t(f.vertices) * stride);
    ASSERT_EQ(D3DXComputeNormals(m, nullptr), S_OK);
    for (DWORD i = 0; i < f.vertices; ++i) {
      const unsigned char* v = m->VertexData() + std::size_t(i) * stride;
      D3DXVECTOR3 n;
      std::memcpy(&n.x, v + 12, 12);
      EXPECT_TRUE(GleicheBits(n, erwartet[i]))
          << "vertex " << i << ": " << ::testing::PrintToString(n) << " vs " << ::testing::PrintToString(erwartet[i]);
      // Only the normal was written.
      EXPECT_EQ(std::memcmp(v, vorher.data() + std::size_t(i) * stride, 12), 0);
      // Covers whatever follows the normal, such as a colour or texture coordinates. With position
      // and normal only, stride - 24 is 0 and the comparison holds trivially.
      EXPECT_EQ(std::memcmp(v + 24, vorher.data() + std::size_t(i) * stride + 24, stride - 24), 0);
    }
    m->Release();
  }
}

TEST_F(D3DXMeshTest, BoundingBoxIsThatOfMinimizeAndMaximizePointByPoint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Rows are point lists, each with at least one point, since the expected box starts from the
  // first. The tiny value in the last row is a subnormal float, which would be lost if such values
  // were flushed to zero.
  const std::vector<std::vector<D3DXVECTOR3>> faelle = {
      {{1, -2, 3}, {-4, 5, 0}, {2, 2, -7}},
      {{0, -0.0f, 0}, {-0.0f, 0, -0.0f}},  // which zero stays: the first of equals
      {{-0.0f, 0, 0}, {0, -0.0f, 0}, {-0.0f, 0, -0.0f}},
      {{nan, 1, 2}, {0, nan, 5}, {-3, 4, nan}},  // a NaN met later is passed over, a first one stays
      {{1e30f, -1e-40f, 7}},
  };
  for (const auto& punkte : faelle) {
    SCOPED_TRACE(::testing::PrintToString(punkte));
    // Packed and exactly as long as the points: nothing past them is read.
    std::vector<D3DXVECTOR3> dicht(punkte);
    D3DXVECTOR3 lo, hi, elo = punkte[0], ehi = punkte[0];
    for (const D3DXVECTOR3& p : punkte) {
      D3DXVec3Minimize(&elo, &elo, &p);
      D3DXVec3Maximize(&ehi, &ehi, &p);
    }
    ASSERT_EQ(D3DXComputeBoundingBox(dicht.data(), static_cast<DWORD>(dicht.size()), sizeof(D3DXVECTOR3), &lo, &hi),
              S_OK);
    // Compared by bits because == treats 0 and -0 as equal and is false for NaN, the very cases
    // listed above.
    EXPECT_TRUE(GleicheBits(lo, elo)) << ::testing::PrintToString(lo);
    EXPECT_TRUE(GleicheBits(hi, ehi)) << ::testing::PrintToString(hi);
    std::vector<SceneVertex> weit;
    // The same points again with other fields between them, so a path for packed points and one
    // for a stride of 32 bytes must agree.
    for (const D3DXVECTOR3& p : punkte) weit.push_back({p, {9, 9, 9}, 0, 0});
    ASSERT_EQ(D3DXComputeBoundingBox(&weit[0].p, static_cast<DWORD>(weit.size()), sizeof(SceneVertex), &lo, &hi), S_OK);
    EXPECT_TRUE(GleicheBits(lo, elo));
    EXPECT_TRUE(GleicheBits(hi, ehi));
  }
}

// A mesh refilled again and again from the same source copies the faces
// once: after that the vertices only, its face stamp kept. Any change of
// the faces on either side, or another source, copies them again; the
// content is always the source's.
TEST_F(D3DXMeshTest, CopyContentFromCopiesFacesOnlyWhenTheyDiffer) {
  ID3DXMesh* quelle = MakeMesh();
  ID3DXMesh* ziel = MakeMesh();
  // Compares the target with the mesh passed in, which is not always quelle. Of the attribute
  // tables only the number of entries is compared.
  auto gleichWieQuelle = [&](const ID3DXMesh& q) {
    EXPECT_EQ(std::memcmp(ziel->VertexData(), q.VertexData(), 5 * sizeof(SceneVertex)), 0);
    for (DWORD f = 0; f < 6; ++f)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(ziel->Index(f, k), q.Index(f, k)) << f << "," << k;
    EXPECT_EQ(std::vector<DWORD>(ziel->AttributeData(), ziel->AttributeData() + 6),
              std::vector<DWORD>(q.AttributeData(), q.AttributeData() + 6));
    DWORD n = 0, m = 0;
    ziel->GetAttributeTable(nullptr, &n);
    q.GetAttributeTable(nullptr, &m);
    EXPECT_EQ(n, m);
  };
  // Changes the first corner of face 0. The WORD access fits only meshes with 16-bit indices,
  // which MakeMesh creates by default.
  auto schreibeIndex = [](ID3DXMesh* m, WORD wert) {
    WORD* ib = nullptr;
    m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
    ib[0] = wert;
    m->UnlockIndexBuffer();
  };
  ASSERT_EQ(ziel->CopyContentFrom(*quelle), S_OK);
  gleichWieQuelle(*quelle);
  std::uint64_t flaechen = ziel->FlaechenStand();

  // Moved vertices, same faces: the faces are not copied again.
  SceneVertex* v = nullptr;
  ziel->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  v[1].p = {5, 5, 5};
  ziel->UnlockVertexBuffer();
  // Taken after the vertex write above, so a different value later comes from the copy alone.
  const std::uint64_t stand = ziel->Stand();
  ASSERT_EQ(ziel->CopyContentFrom(*quelle), S_OK);
  EXPECT_EQ(ziel->FlaechenStand(), flaechen);
  EXPECT_NE(ziel->Stand(), stand);
  gleichWieQuelle(*quelle);

  // A change to make and the mesh to copy from afterwards. The pointer is borrowed; the references
  // are released at the end of the test.
  struct Fall {
    const char* name;
    std::function<void()> aenderung;
    ID3DXMesh* von;
  };
  ID3DXMesh* andere = MakeMesh();
  // Makes this mesh's faces differ from those of quelle, so the content check notices if a change
  // of source is missed.
  schreibeIndex(andere, 4);
  const D3DXATTRIBUTERANGE tabelle{2, 0, 6, 0, 5};
  // The cases run in order and their effects stay: once the source's first index is 3, the
  // target's own write of 2 must be overwritten with 3 again. The last two change no mesh at all;
  // switching the source is enough, even back to one copied earlier.
  const Fall faelle[] = {
      {"the source's indices", [&] { schreibeIndex(quelle, 3); }, quelle},
      {"the target's own indices", [&] { schreibeIndex(ziel, 2); }, quelle},
      {"the source's attributes",
       [&] {
         DWORD* a = nullptr;
         quelle->LockAttributeBuffer(0, &a);
         a[2] = 1;
         quelle->UnlockAttributeBuffer();
       },
       quelle},
      {"the source's attribute table", [&] { quelle->SetAttributeTable(&tabelle, 1); }, quelle},
      {"the target's order", [&] { ziel->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr); },
       quelle},
      {"another source", [] {}, andere},
      {"the first source again", [] {}, quelle},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    f.aenderung();
    ASSERT_EQ(ziel->CopyContentFrom(*f.von), S_OK);
    gleichWieQuelle(*f.von);
    EXPECT_NE(ziel->FlaechenStand(), flaechen) << "the faces were copied";
    // Moves the reference value forward: the repeated copy below must keep this stamp, and the
    // next case must leave it behind.
    flaechen = ziel->FlaechenStand();
    ASSERT_EQ(ziel->CopyContentFrom(*f.von), S_OK);
    EXPECT_EQ(ziel->FlaechenStand(), flaechen) << "and not again";
  }
  andere->Release();
  ziel->Release();
  quelle->Release();
}

}  // namespace
