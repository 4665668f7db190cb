// The GL device in the scene's conventions: row-vector left-handed matrices,
// culling of counter-clockwise faces, depth, materials, textures, swap chains.

#include "platform/gl/GlDevice.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl/EglOffscreen.h"

namespace {

struct Vertex {
    D3DXVECTOR3 p, n;
    float u, v;
};

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    void TearDown() override
    {
        if (dev != nullptr)
            dev->Release();
    }
    uint32_t Rgb(int x, int y) const { return ctx.PixelRGBA(x, y) >> 8; }
    // A triangle in the plane z, covering the centre; clockwise as seen from -Z when cw.
    HRESULT Dreieck(float z, bool cw)
    {
        Vertex v[3] = {{{-2, -2, z}, {0, 0, -1}, 0, 0}, {{0, 3, z}, {0, 0, -1}, 0, 0}, {{2, -2, z}, {0, 0, -1}, 0, 0}};
        if (!cw)
            std::swap(v[1], v[2]);
        return dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex));
    }

    gl::EglOffscreen ctx;
    Zielfenster fenster;
    D3DPRESENT_PARAMETERS pp;
    IDirect3DDevice9* dev = nullptr;
};

TEST_F(GlDeviceTest, ClockwiseFacesStayCounterClockwiseFacesAreCulled)
{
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

TEST_F(GlDeviceTest, RowVectorMatricesPlaceXRightAndYUp)
{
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

TEST_F(GlDeviceTest, DepthRangeOfTheLeftHandedProjectionKeepsTheNearerFace)
{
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

TEST_F(GlDeviceTest, TextureModulatesTheMaterialColour)
{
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

TEST_F(GlDeviceTest, AdditionalSwapChainsCarryTheirOwnSize)
{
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

TEST_F(GlDeviceTest, SceneCallsPairAndRefuseBadArguments)
{
    EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    EXPECT_EQ(dev->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    EXPECT_EQ(dev->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetLight(8, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_LINELIST, 0, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetTexture(1, nullptr), D3DERR_INVALIDCALL);
}

TEST(GlKontext, NoContextNoInformation)
{
    GlKontextinfo info;
    EXPECT_FALSE(LiesGlKontext(info));
    gl::EglOffscreen ctx;
    ASSERT_TRUE(ctx.Create(8, 8)) << ctx.Error();
    ASSERT_TRUE(LiesGlKontext(info));
    EXPECT_FALSE(info.Renderer.empty());
    EXPECT_GE(info.Farbbits, 15);
}

}  // namespace
