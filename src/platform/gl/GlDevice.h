#pragma once
// The fixed-function device of the scene engine on legacy (compatibility
// profile) OpenGL. It speaks in the terms the scene code was written for:
// row-vector, left-handed matrices, materials, lights, texture stages,
// vertex formats and swap chains. The conversion of those conventions into
// GL happens in one place (LadeMatrizen). The GL context must be current
// whenever a device call is made; the device never makes it current itself.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/d3d/D3DXMesh.h"
#include "platform/d3d/D3DXTexture.h"

// ---- state names ---------------------------------------------------------
enum D3DTRANSFORMSTATETYPE : DWORD { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_TEXTURE0 = 16, D3DTS_WORLD = 256 };

enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
};
inline constexpr DWORD D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3;
inline constexpr DWORD D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3;
inline constexpr DWORD D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6;

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
inline constexpr DWORD D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_MODULATE = 4;
inline constexpr DWORD D3DTA_DIFFUSE = 0, D3DTA_TEXTURE = 2;
inline constexpr DWORD D3DTTFF_DISABLE = 0, D3DTTFF_COUNT2 = 2;

enum D3DSAMPLERSTATETYPE : DWORD { D3DSAMP_MAGFILTER = 5, D3DSAMP_MINFILTER = 6 };
inline constexpr DWORD D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2;

enum D3DPRIMITIVETYPE : DWORD { D3DPT_LINELIST = 2, D3DPT_LINESTRIP = 3, D3DPT_TRIANGLELIST = 4 };

inline constexpr DWORD D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4;

enum D3DLIGHTTYPE : DWORD { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct D3DLIGHT9 {
  D3DLIGHTTYPE Type = D3DLIGHT_POINT;
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};

struct RECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Text format flags of the font object.
inline constexpr DWORD DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_VCENTER = 0x4;

// ---- text rasterising ----------------------------------------------------
// A line of text as coverage values (0..255), one byte per pixel, rows top
// to bottom. The GL code stays free of any toolkit; the program installs a
// rasteriser that knows the system's fonts.
struct Textbild {
  int Breite = 0, Hoehe = 0;
  std::vector<std::uint8_t> Deckung;
};

class Textrasterer {
 public:
  virtual ~Textrasterer() = default;
  // False when the text cannot be drawn (then nothing is shown).
  virtual bool Rastere(const std::string& schrift, int hoehe, int gewicht, const std::string& textUtf8,
                       Textbild& bild) = 0;
};
// The rasteriser every font uses (null: texts are not drawn, the calls still succeed).
void SetzeTextrasterer(std::shared_ptr<Textrasterer> rasterer);
Textrasterer* AktuellerTextrasterer();

// ---- what the enumeration learns from the GL context ------------------------
struct GlKontextinfo {
  std::string Renderer, Version, Hersteller;
  bool Software = false;  // llvmpipe, softpipe, swrast
  int Farbbits = 24;      // red + green + blue bits of the default framebuffer
  int Tiefenbits = 24, Schablonenbits = 8;
};
// Reads the current context; false when there is none.
bool LiesGlKontext(GlKontextinfo& info);

// ---- present parameters and swap chains --------------------------------------
enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A2R10G10B10 = 35,
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  D3DFMT_D24S8 = 75,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  D3DFMT_D16 = 80,
};

// A target window: the framebuffer its pixels go to (a widget's own FBO,
// never assumed to be 0) and its size.
struct Zielfenster {
  unsigned Framebuffer = 0;
  UINT Breite = 0, Hoehe = 0;
};

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth = 0, BackBufferHeight = 0;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  UINT BackBufferCount = 0;
  DWORD MultiSampleType = 0, MultiSampleQuality = 0;
  DWORD SwapEffect = 0;
  Zielfenster* hDeviceWindow = nullptr;
  BOOL Windowed = 0;
  BOOL EnableAutoDepthStencil = 0;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  DWORD Flags = 0;
  UINT FullScreen_RefreshRateInHz = 0;
  UINT PresentationInterval = 0;
};
inline constexpr DWORD D3DSWAPEFFECT_COPY = 3;
inline constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 1;
inline constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

class GlSwapChain {
 public:
  explicit GlSwapChain(const D3DPRESENT_PARAMETERS& pp) : pp_(pp) {}
  DWORD AddRef() { return ++refs_; }
  DWORD Release();
  const D3DPRESENT_PARAMETERS& Parameter() const { return pp_; }
  unsigned Framebuffer() const { return pp_.hDeviceWindow != nullptr ? pp_.hDeviceWindow->Framebuffer : 0; }
  // Makes the pixels visible: a flush; the window system swaps.
  HRESULT Present();
  int Presents() const { return presents_; }

 private:
  ~GlSwapChain() = default;
  D3DPRESENT_PARAMETERS pp_;
  DWORD refs_ = 1;
  int presents_ = 0;
};

// ---- textures ------------------------------------------------------------------
class GlTexture final : public IDirect3DTexture9 {
 public:
  // Uploads RGBA pixels, rows top to bottom; null when the size is bad or GL fails.
  static GlTexture* Erzeuge(int breite, int hoehe, const std::uint8_t* rgba);
  DWORD AddRef() override { return ++refs_; }
  DWORD Release() override;
  unsigned Name() const { return name_; }
  int Breite() const { return breite_; }
  int Hoehe() const { return hoehe_; }
  static long Lebende();  // textures alive, for leak checks in tests

 private:
  GlTexture() = default;
  ~GlTexture() override;
  unsigned name_ = 0;
  int breite_ = 0, hoehe_ = 0;
  DWORD refs_ = 1;
};

// Decodes an image file into RGBA (rows top to bottom). Installed by the
// program; without one, texture files cannot be read.
using Bilddecoder = bool (*)(const char* datei, int& breite, int& hoehe, std::vector<std::uint8_t>& rgba);
void SetzeBilddecoder(Bilddecoder decoder);
// Installs the texture factory of the mesh layer: decode, then upload.
void InstalliereGlTexturen();

// ---- the device ----------------------------------------------------------------
class GlFont;

struct IDirect3DDevice9 {
 public:
  explicit IDirect3DDevice9(const D3DPRESENT_PARAMETERS& pp);
  ~IDirect3DDevice9();
  IDirect3DDevice9(const IDirect3DDevice9&) = delete;
  IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;
  DWORD AddRef() { return ++refs_; }
  DWORD Release();

  HRESULT CreateAdditionalSwapChain(const D3DPRESENT_PARAMETERS& pp, GlSwapChain** out);
  HRESULT GetSwapChain(UINT index, GlSwapChain** out);
  // The render target is the swap chain's window; viewport = its size.
  HRESULT SetRenderTarget(GlSwapChain* chain);
  // Sets the device window anew and re-applies every state (after a resize).
  HRESULT Reset(const D3DPRESENT_PARAMETERS& pp);

  HRESULT Clear(DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT Present();  // of swap chain 0
  // Fills a client rectangle of the render target (no depth, no blending).
  HRESULT ColorFill(const RECT& rect, D3DCOLOR colour);

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* m);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DXMATRIX* m) const;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  DWORD GetRenderState(D3DRENDERSTATETYPE state) const;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
  HRESULT SetMaterial(const D3DMATERIAL9* material);
  HRESULT GetMaterial(D3DMATERIAL9* material) const;
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
  HRESULT LightEnable(DWORD index, BOOL on);
  HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture);
  IDirect3DTexture9* GetTexture() const { return texture_; }
  HRESULT SetFVF(DWORD fvf);

  // Vertices of the scene format (position, normal, one texture pair).
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride);
  // Faces faceStart .. faceStart + faceCount - 1 of a CPU mesh, from buffer
  // objects the device keeps for the mesh and fills again only when the
  // mesh's Stand() changed (the indices only when its FlaechenStand() did).
  // Buffers of meshes not drawn for a few frames go.
  HRESULT DrawMeshFaces(ID3DXMesh& mesh, DWORD faceStart, DWORD faceCount);

  // Colour runs: meshes that each get a plain material of one colour
  // (ambient = diffuse = 0xRRGGBB, nothing specular or emissive, no texture)
  // drawn many in one call, the colour going along per vertex. The picture is
  // that of SetMaterial with such a material and DrawMeshFaces, mesh by mesh.
  struct Farbmesh {
    ID3DXMesh* Mesh = nullptr;
    DWORD Farbe = 0;
  };
  // Meshes with positions and normals and 16- or 32-bit indices.
  static bool FarbstapelTauglich(const ID3DXMesh& mesh);
  // This frame's meshes in drawing order. The shared buffer objects are
  // written again only where a mesh, its Stand() or its colour changed:
  // positions and normals, colours and indices each in a buffer of their own,
  // so a mesh that moved sends its positions and normals only.
  HRESULT SetzeFarbstapel(const Farbmesh* liste, std::size_t anzahl);
  // Entries von .. bis - 1 of the list in one draw call (texture off).
  HRESULT DrawFarbstapel(std::size_t von, std::size_t bis);
  // Buffer objects the device holds for meshes, for tests.
  std::size_t MeshpufferAnzahl() const { return meshPuffer_.size(); }

  // Screen-space pieces used by the line and font objects.
  HRESULT DrawScreenLineStrip(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour);
  HRESULT DrawCoverage(const Textbild& bild, int links, int oben, D3DCOLOR colour);

  const D3DPRESENT_PARAMETERS& Parameter() const { return pp_; }
  UINT BackBufferWidth() const;
  UINT BackBufferHeight() const;
  int DrawCalls() const { return drawCalls_; }
  // Test hook: the next `n` calls of Clear/BeginScene/EndScene/Present fail.
  void TestFailFrameCalls(int n) { failFrame_ = n; }

 private:
  void LadeMatrizen();
  void WendeZustaendeAn();
  void WendeMaterialAn();
  void WendeLichtAn(DWORD index);
  void Bildschirmmodus(bool an);
  bool FrameCallFails();

  D3DPRESENT_PARAMETERS pp_;
  GlSwapChain* chain0_ = nullptr;
  GlSwapChain* target_ = nullptr;
  D3DXMATRIX view_, proj_, world_, texture_m_;
  DWORD fill_ = D3DFILL_SOLID, cull_ = D3DCULL_CCW, zenable_ = 1, lighting_ = 1, ambient_ = 0;
  DWORD blend_ = 0, src_ = D3DBLEND_ONE, dest_ = D3DBLEND_ZERO;
  DWORD colorop_ = D3DTOP_MODULATE, ttff_ = D3DTTFF_DISABLE, filter_ = D3DTEXF_LINEAR;
  D3DMATERIAL9 material_;
  D3DLIGHT9 lights_[8];
  bool lightOn_[8] = {};
  IDirect3DTexture9* texture_ = nullptr;
  bool inScene_ = false;
  int drawCalls_ = 0;

  struct GpuMesh {
    unsigned vbo = 0, ibo = 0;
    std::size_t vboBytes = 0, iboBytes = 0;  // sizes of their storage
    std::uint64_t stand = 0, flaechen = 0;
    long long bild = 0;  // frame it was last drawn in
  };
  GpuMesh* PufferFuer(ID3DXMesh& mesh);
  void RaeumeMeshpufferAuf(bool alle);
  std::unordered_map<const ID3DXMesh*, GpuMesh> meshPuffer_;
  long long bild_ = 0;
  // Wireframe: the edges of a drawn face range, by the mesh's face stamp and
  // the range (the stamp of faces no other mesh ever had).
  const std::vector<unsigned char>& KantenFuer(const ID3DXMesh& mesh, DWORD faceStart, DWORD faceCount);
  std::map<std::tuple<std::uint64_t, DWORD, DWORD>, std::vector<unsigned char>> kanten_;
  std::vector<unsigned char> drahtEcken_;  // the corners of a wireframe, one vertex each

  struct Farbeintrag {
    const ID3DXMesh* mesh = nullptr;
    std::uint64_t stand = 0, flaechen = 0;
    DWORD farbe = 0;
    std::uint32_t vStart = 0, vAnzahl = 0, iStart = 0, iAnzahl = 0;
  };
  void SchreibeLagen(const Farbeintrag& e, const ID3DXMesh& mesh);
  void SchreibeFarben(const Farbeintrag& e);
  void SchreibeIndices(const Farbeintrag& e, ID3DXMesh& mesh);
  std::vector<Farbeintrag> farbEintraege_;
  std::vector<float> farbLagen_;   // position, normal per vertex
  std::vector<float> farbFarben_;  // colour (r g b 1) per vertex
  std::vector<std::uint32_t> farbIndices_;
  unsigned farbVbo_ = 0, farbCbo_ = 0, farbIbo_ = 0;
  std::size_t farbVboBytes_ = 0, farbCboBytes_ = 0, farbIboBytes_ = 0;
  int failFrame_ = 0;
  DWORD refs_ = 1;
};
using LPDIRECT3DDEVICE9 = IDirect3DDevice9*;

// Screen-space line strips (the rubber band).
class GlLine {
 public:
  explicit GlLine(IDirect3DDevice9* device) : device_(device) {}
  HRESULT Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour) {
    return device_->DrawScreenLineStrip(points, count, colour);
  }

 private:
  IDirect3DDevice9* device_;
};

// A font of one face, height and weight; lines are rasterised once and kept.
class GlFont {
 public:
  GlFont(IDirect3DDevice9* device, std::string face, int height, int weight)
      : device_(device), face_(std::move(face)), height_(height), weight_(weight) {}
  // Draws text into the rectangle; returns the text height (0 when nothing was drawn).
  int DrawText(const std::string& textUtf8, const RECT& rect, DWORD format, D3DCOLOR colour);
  int Height() const { return height_; }
  const std::string& Face() const { return face_; }

 private:
  IDirect3DDevice9* device_;
  std::string face_;
  int height_, weight_;
  // Lines drawn lately, rasterised once (labels repeat every frame).
  std::map<std::string, Textbild> cache_;
};
