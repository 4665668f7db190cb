// The GL device in the scene's conventions: row-vector left-handed matrices,
// culling of counter-clockwise faces, depth, materials, textures, swap chains.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl/EglOffscreen.h"
#include "platform/gl/GlDevice.h"

namespace {

struct Vertex {
  D3DXVECTOR3 p, n;
  float u, v;
};

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ctx.Create(64, 64)) << ctx.Error();
    fenster = {ctx.Framebuffer(), 64, 64};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.hDeviceWindow = &fenster;
    dev = new IDirect3DDevice9(pp);
    GlSwapChain* k = nullptr;
    ASSERT_EQ(dev->GetSwapChain(0, &k), D3D_OK);
    dev->SetRenderTarget(k);
    k->Release();
    D3DXMATRIX v, p;
    const D3DXVECTOR3 auge(0, 0, -10), ziel(0, 0, 0), oben(0, 1, 0);
    D3DXMatrixLookAtLH(&v, &auge, &ziel, &oben);
    D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4, 1.0f, 1.0f, 100.0f);
    dev->SetTransform(D3DTS_VIEW, &v);
    dev->SetTransform(D3DTS_PROJECTION, &p);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
  }
  void TearDown() override {
    if (dev != nullptr) dev->Release();
  }
  uint32_t Rgb(int x, int y) const { return ctx.PixelRGBA(x, y) >> 8; }
  // A triangle in the plane z, covering the centre; clockwise as seen from -Z when cw.
  HRESULT Dreieck(float z, bool cw) {
    Vertex v[3] = {{{-2, -2, z}, {0, 0, -1}, 0, 0}, {{0, 3, z}, {0, 0, -1}, 0, 0}, {{2, -2, z}, {0, 0, -1}, 0, 0}};
    if (!cw) std::swap(v[1], v[2]);
    return dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex));
  }

  gl::EglOffscreen ctx;
  Zielfenster fenster;
  D3DPRESENT_PARAMETERS pp;
  IDirect3DDevice9* dev = nullptr;
};

TEST_F(GlDeviceTest, ClockwiseFacesStayCounterClockwiseFacesAreCulled) {
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  ASSERT_EQ(dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(Dreieck(0, true), D3D_OK);
  glFinish();
  EXPECT_EQ(Rgb(32, 32), 0xFFFFFFu);
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Dreieck(0, false);
  glFinish();
  EXPECT_EQ(Rgb(32, 32), 0u);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  Dreieck(0, false);
  glFinish();
  EXPECT_EQ(Rgb(32, 32), 0xFFFFFFu);
}

TEST_F(GlDeviceTest, RowVectorMatricesPlaceXRightAndYUp) {
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DXMATRIX w;
  D3DXMatrixTranslation(&w, 3, 0, 0);  // to the right of the eye's axis
  dev->SetTransform(D3DTS_WORLD, &w);
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Dreieck(0, true);
  glFinish();
  EXPECT_EQ(Rgb(48, 32), 0xFFFFFFu);
  EXPECT_EQ(Rgb(12, 32), 0u);
  D3DXMatrixTranslation(&w, 0, 3, 0);  // up: the upper half of the image
  dev->SetTransform(D3DTS_WORLD, &w);
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Dreieck(0, true);
  glFinish();
  EXPECT_EQ(Rgb(32, 14), 0xFFFFFFu);
  EXPECT_EQ(Rgb(32, 58), 0u);
}

TEST_F(GlDeviceTest, DepthRangeOfTheLeftHandedProjectionKeepsTheNearerFace) {
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  D3DMATERIAL9 rot, blau;
  rot.Ambient = {1, 0, 0, 1};
  blau.Ambient = {0, 0, 1, 1};
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  dev->SetMaterial(&rot);
  Dreieck(-2, true);  // nearer
  dev->SetMaterial(&blau);
  Dreieck(5, true);
  glFinish();
  EXPECT_EQ(Rgb(32, 32), 0xFF0000u);
  // Beyond the far plane nothing is drawn.
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Dreieck(200, true);
  glFinish();
  EXPECT_EQ(Rgb(32, 32), 0u);
}

TEST_F(GlDeviceTest, TextureModulatesTheMaterialColour) {
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  const uint8_t px[4] = {255, 128, 0, 255};
  GlTexture* t = GlTexture::Erzeuge(1, 1, px);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GlTexture::Erzeuge(0, 1, px), nullptr);
  dev->SetTexture(0, t);
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Dreieck(0, true);
  glFinish();
  EXPECT_EQ(Rgb(32, 32), 0xFF8000u);
  dev->SetTexture(0, nullptr);
  t->Release();
}

TEST_F(GlDeviceTest, AdditionalSwapChainsCarryTheirOwnSize) {
  D3DPRESENT_PARAMETERS klein = pp;
  klein.BackBufferWidth = 16;
  klein.BackBufferHeight = 8;
  GlSwapChain* k = nullptr;
  ASSERT_EQ(dev->CreateAdditionalSwapChain(klein, &k), D3D_OK);
  ASSERT_EQ(dev->SetRenderTarget(k), D3D_OK);
  EXPECT_EQ(dev->BackBufferWidth(), 16u);
  EXPECT_EQ(dev->BackBufferHeight(), 8u);
  EXPECT_EQ(k->Present(), D3D_OK);
  EXPECT_EQ(k->Presents(), 1);
  EXPECT_EQ(dev->SetRenderTarget(nullptr), D3DERR_INVALIDCALL);
  k->Release();
}

TEST_F(GlDeviceTest, SceneCallsPairAndRefuseBadArguments) {
  EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->BeginScene(), D3D_OK);
  EXPECT_EQ(dev->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->EndScene(), D3D_OK);
  EXPECT_EQ(dev->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->SetLight(8, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_LINELIST, 0, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->SetTexture(1, nullptr), D3DERR_INVALIDCALL);
}

// A triangle mesh covering the centre (clockwise from -Z) in the plane z.
ID3DXMesh* Dreiecksmesh(float z, DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1) {
  ID3DXMesh* m = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, fvf, &m), S_OK);
  if (fvf == (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1)) {
    Vertex* v = nullptr;
    m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    v[0] = {{-2, -2, z}, {0, 0, -1}, 0, 0};
    v[1] = {{0, 3, z}, {0, 0, -1}, 0, 0};
    v[2] = {{2, -2, z}, {0, 0, -1}, 0, 0};
    m->UnlockVertexBuffer();
  }
  WORD* ix = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ix));
  ix[0] = 0;
  ix[1] = 1;
  ix[2] = 2;
  m->UnlockIndexBuffer();
  return m;
}

// Colour runs: each mesh in its own colour, later entries over earlier ones
// at equal depth as drawn one by one; a changed colour or mesh is written
// again; unsuitable meshes and ranges are refused.
TEST_F(GlDeviceTest, ColourRunsDrawEachMeshInItsColour) {
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);  // ambient light only: the pixel is the colour
  ID3DXMesh* a = Dreiecksmesh(0.0f);
  ID3DXMesh* b = Dreiecksmesh(0.0f);
  const IDirect3DDevice9::Farbmesh liste[2] = {{a, 0x00FF00u}, {b, 0x0000FFu}};
  ASSERT_EQ(dev->SetzeFarbstapel(liste, 2), D3D_OK);
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  ASSERT_EQ(dev->DrawFarbstapel(0, 1), D3D_OK);
  EXPECT_EQ(Rgb(32, 32), 0x00FF00u);
  ASSERT_EQ(dev->DrawFarbstapel(0, 2), D3D_OK);
  EXPECT_EQ(Rgb(32, 32), 0x0000FFu);  // equal depth: the later one wins
  const IDirect3DDevice9::Farbmesh neu[2] = {{a, 0x00FF00u}, {b, 0xFF0000u}};
  ASSERT_EQ(dev->SetzeFarbstapel(neu, 2), D3D_OK);
  ASSERT_EQ(dev->DrawFarbstapel(1, 2), D3D_OK);
  EXPECT_EQ(Rgb(32, 32), 0xFF0000u);
  // The mesh moves out of the centre: written again, the centre keeps what was there.
  Vertex* v = nullptr;
  b->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  for (int i = 0; i < 3; ++i) v[i].p.x += 20.0f;
  b->UnlockVertexBuffer();
  ASSERT_EQ(dev->SetzeFarbstapel(neu, 2), D3D_OK);
  dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  ASSERT_EQ(dev->DrawFarbstapel(0, 2), D3D_OK);
  EXPECT_EQ(Rgb(32, 32), 0x00FF00u);
  // The material of the device is what it was.
  D3DMATERIAL9 m;
  dev->GetMaterial(&m);
  EXPECT_EQ(m.Diffuse.r, 0.0f);
  EXPECT_EQ(dev->DrawFarbstapel(1, 3), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->DrawFarbstapel(2, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->DrawFarbstapel(1, 1), D3D_OK);
  ID3DXMesh* ohneNormale = Dreiecksmesh(0.0f, D3DFVF_XYZ);
  EXPECT_FALSE(IDirect3DDevice9::FarbstapelTauglich(*ohneNormale));
  const IDirect3DDevice9::Farbmesh schlecht[2] = {{a, 0}, {ohneNormale, 0}};
  EXPECT_EQ(dev->SetzeFarbstapel(schlecht, 2), D3DERR_INVALIDCALL);
  const IDirect3DDevice9::Farbmesh leer[1] = {{nullptr, 0}};
  EXPECT_EQ(dev->SetzeFarbstapel(leer, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->SetzeFarbstapel(nullptr, 0), D3D_OK);
  ohneNormale->Release();
  a->Release();
  b->Release();
}

// Four vertices: 0, 1, 2 cover the centre, 3 lies far right; indices naming
// 3, 1, 2 draw a thin sliver away from it.
ID3DXMesh* Viereckmesh(bool breit) {
  ID3DXMesh* m = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(1, 4, D3DXMESH_MANAGED | (breit ? D3DXMESH_32BIT : 0),
                              D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, &m),
            S_OK);
  Vertex* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  v[0] = {{-2, -2, 0}, {0, 0, -1}, 0, 0};
  v[1] = {{0, 3, 0}, {0, 0, -1}, 0, 0};
  v[2] = {{2, -2, 0}, {0, 0, -1}, 0, 0};
  v[3] = {{30, 3, 0}, {0, 0, -1}, 0, 0};
  m->UnlockVertexBuffer();
  return m;
}

void SetzeIndices(ID3DXMesh* m, DWORD a, DWORD b, DWORD c) {
  void* ix = nullptr;
  m->LockIndexBuffer(0, &ix);
  const DWORD werte[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    if (m->GetOptions() & D3DXMESH_32BIT)
      static_cast<DWORD*>(ix)[i] = werte[i];
    else
      static_cast<WORD*>(ix)[i] = static_cast<WORD>(werte[i]);
  }
  m->UnlockIndexBuffer();
}

// Faces, vertices and colours go to the device each on their own: a change
// of the indices alone, of the vertices alone, of the colour alone, and a
// mesh of the same counts taking another one's place each show.
TEST_F(GlDeviceTest, ColourRunsFollowEachPartOfAMeshThatChanges) {
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  dev->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  for (bool breit : {false, true}) {
    SCOPED_TRACE(breit ? "32-bit indices" : "16-bit indices");
    ID3DXMesh* a = Viereckmesh(breit);
    ID3DXMesh* b = Viereckmesh(breit);
    SetzeIndices(a, 0, 1, 2);
    SetzeIndices(b, 3, 1, 2);
    auto zeichne = [&](ID3DXMesh* m, DWORD farbe) {
      const IDirect3DDevice9::Farbmesh liste[2] = {{b, 0x0000FFu}, {m, farbe}};
      EXPECT_EQ(dev->SetzeFarbstapel(liste, 2), D3D_OK);
      dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
      EXPECT_EQ(dev->DrawFarbstapel(0, 2), D3D_OK);
      return Rgb(32, 32);
    };
    EXPECT_EQ(zeichne(a, 0x00FF00u), 0x00FF00u);
    SetzeIndices(a, 3, 1, 2);  // the faces alone
    EXPECT_EQ(zeichne(a, 0x00FF00u), 0u);
    SetzeIndices(a, 0, 1, 2);
    EXPECT_EQ(zeichne(a, 0x00FF00u), 0x00FF00u);
    EXPECT_EQ(zeichne(a, 0xFF0000u), 0xFF0000u);  // the colour alone
    Vertex* v = nullptr;
    a->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    v[0].p.x = 40.0f;  // the vertices alone: 0 leaves, the face no longer covers the centre
    a->UnlockVertexBuffer();
    EXPECT_EQ(zeichne(a, 0xFF0000u), 0u);
    ID3DXMesh* c = Viereckmesh(breit);
    SetzeIndices(c, 0, 1, 2);
    EXPECT_EQ(zeichne(c, 0xFF0000u), 0xFF0000u);  // another mesh in the same place
    EXPECT_EQ(zeichne(b, 0xFF0000u), 0u);         // one with other faces
    c->Release();
    b->Release();
    a->Release();
  }
}

// A mesh drawn from its own buffer objects: new indices alone show too.
TEST_F(GlDeviceTest, MeshBuffersFollowNewFacesOfUnchangedVertices) {
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  ID3DXMesh* m = Viereckmesh(false);
  SetzeIndices(m, 0, 1, 2);
  auto zeichne = [&] {
    dev->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    EXPECT_EQ(dev->DrawMeshFaces(*m, 0, 1), D3D_OK);
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    return Rgb(32, 32);
  };
  EXPECT_EQ(zeichne(), 0xFFFFFFu);
  EXPECT_EQ(dev->MeshpufferAnzahl(), 1u);
  SetzeIndices(m, 3, 1, 2);
  EXPECT_EQ(zeichne(), 0u);
  Vertex* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  v[3].p.x = -3.0f;  // the sliver now reaches over the centre
  v[3].p.y = -3.0f;
  m->UnlockVertexBuffer();
  EXPECT_EQ(zeichne(), 0xFFFFFFu);
  m->Release();
}

TEST(GlKontext, NoContextNoInformation) {
  GlKontextinfo info;
  EXPECT_FALSE(LiesGlKontext(info));
  gl::EglOffscreen ctx;
  ASSERT_TRUE(ctx.Create(8, 8)) << ctx.Error();
  ASSERT_TRUE(LiesGlKontext(info));
  EXPECT_FALSE(info.Renderer.empty());
  EXPECT_GE(info.Farbbits, 15);
}

}  // namespace
