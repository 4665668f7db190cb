/*
 * Implements a Direct3D 9 style device, with swap chains, textures and a font, on fixed-function
 * OpenGL. The setters store each value in the device and then send state to GL from those fields,
 * so the fields, not GL, are the reference that temporary changes are restored from. Meshes are
 * drawn from cached buffer objects, or from client memory when there are none; bodies of plain
 * colour go through shared arrays that SetzeFarbstapel fills and DrawFarbstapel draws in runs.
 * Lines and text switch to pixel coordinates and back. A GL context has to be current from the
 * device's construction to its destruction.
 */
#include "platform/gl/GlDevice.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/d3d/FvfLayout.h"
#include "platform/gl/Drahtkanten.h"

namespace {

// A local static is built on first use, so the slot works even when it is called during the
// start-up of other static objects. It owns the rasterer; the raw pointer from
// AktuellerTextrasterer holds until another one is set.
std::shared_ptr<Textrasterer>& RastererSlot() {
  static std::shared_ptr<Textrasterer> slot;
  return slot;
}

Bilddecoder g_decoder = nullptr;
std::atomic<long> g_liveTextures{0};

// Splits a colour packed as 0xAARRGGBB: 0xFF804020 gives about 0.502, 0.251, 0.125 and alpha 1.0.
void Farbe(D3DCOLOR c, float out[4]) {
  out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(c & 0xFF) / 255.0f;
  out[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
}

void Farbwert(const D3DCOLORVALUE& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

GLenum BlendFaktor(DWORD d3d) {
  switch (d3d) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_ONE:
      return GL_ONE;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    // SetRenderState takes any blend value, so a factor without a case here acts as GL_ONE.
    default:
      return GL_ONE;
  }
}

// Vertex arrays of the scene vertex format: client memory at base, or, with
// a buffer object bound, offsets into it (base 0).
const void* Adresse(std::uintptr_t base, int offset) {
  return reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(offset));
}

// GL ties each pointer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so base
// must match the binding: an address with none bound, 0 with one bound. False means that the
// format has no plain position, and no array has been switched on. After a true result the caller
// draws and then calls LoeseVertexArrays.
bool SetzeVertexArrays(std::uintptr_t base, DWORD fvf, UINT stride) {
  const FvfLayout l = FvfLayout::Of(fvf);
  if (l.size == 0 || l.position < 0 || l.rhw) return false;
  // To GL a stride of 0 would mean tightly packed positions, which is wrong as soon as normals or
  // texture coordinates lie between them.
  if (stride == 0) stride = l.size;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), Adresse(base, l.position));
  if (l.normal >= 0) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), Adresse(base, l.normal));
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    // Without normals in the format lighting would use whatever normal was set last, so a fixed
    // one is given.
    glNormal3f(0.0f, 0.0f, 1.0f);
  }
  if (l.texCount > 0 && l.tex[0] >= 0) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), Adresse(base, l.tex[0]));
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  return true;
}

bool SetzeVertexArrays(const unsigned char* base, DWORD fvf, UINT stride) {
  return SetzeVertexArrays(reinterpret_cast<std::uintptr_t>(base), fvf, stride);
}

// Writes bytes von .. bis of an array into a buffer object holding the whole
// array, reusing its storage when it is large enough (no reallocation, so no
// heap churn frame after frame); a buffer that must grow gets it all.
void FuellePuffer(GLenum ziel, unsigned name, std::size_t& kapazitaet, const void* daten, std::size_t ganz,
                  std::size_t von, std::size_t bis) {
  glBindBuffer(ziel, name);
  if (ganz > kapazitaet) {
    // Half again, so a station that keeps growing does not reallocate every frame.
    const std::size_t neu = std::max(ganz, kapazitaet + kapazitaet / 2);
    // Passing no data gives fresh storage with undefined contents, which is why the range is
    // widened to the whole array below. A capacity of 1000 with 1100 bytes needed grows to 1500;
    // with 4000 needed it grows to 4000.
    glBufferData(ziel, static_cast<GLsizeiptr>(neu), nullptr, GL_DYNAMIC_DRAW);
    kapazitaet = neu;
    von = 0;
    bis = ganz;
  }
  if (bis > von)
    glBufferSubData(ziel, static_cast<GLintptr>(von), static_cast<GLsizeiptr>(bis - von),
                    static_cast<const unsigned char*>(daten) + von);
}

constexpr std::size_t LagenFloats = 6;  // x y z, nx ny nz
constexpr std::size_t FarbFloats = 4;   // r g b a

// The part of an array written since the last upload, in elements.
struct Bereich {
  // These start values describe an empty range: bis <= von means that nothing was written.
  std::size_t von = SIZE_MAX, bis = 0;
  // Keeps one range that covers all parts taken so far: 10..20 and 50..60 become 10..60. The
  // elements between are sent again unchanged, which is harmless because the array in memory is
  // complete.
  void Nimm(std::size_t start, std::size_t anzahl) {
    von = std::min(von, start);
    bis = std::max(bis, start + anzahl);
  }
};

// Turns the element range into bytes: with 6 floats per element e is 24, so vertices 2 up to 5 are
// bytes 48 up to 120. An empty range returns before anything is bound.
template <class T>
void FuelleBereich(GLenum ziel, unsigned name, std::size_t& kapazitaet, const std::vector<T>& daten,
                   std::size_t proElement, const Bereich& b) {
  if (b.bis <= b.von) return;
  const std::size_t e = proElement * sizeof(T);
  FuellePuffer(ziel, name, kapazitaet, daten.data(), daten.size() * sizeof(T), b.von * e, b.bis * e);
}

// Counterpart of SetzeVertexArrays. Colour and edge flag arrays are not included; whoever switches
// them on switches them off.
void LoeseVertexArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

void SetzeTextrasterer(std::shared_ptr<Textrasterer> rasterer) { RastererSlot() = std::move(rasterer); }
Textrasterer* AktuellerTextrasterer() { return RastererSlot().get(); }

// Without a current context glGetString returns null, and info is left untouched. The colour and
// depth bits in info are replaced only when GL reports more than zero, so the caller's earlier
// values stand otherwise.
bool LiesGlKontext(GlKontextinfo& info) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  if (renderer == nullptr || version == nullptr) return false;
  info.Renderer = renderer;
  info.Version = version;
  info.Hersteller = vendor != nullptr ? vendor : "";
  // Searched in lower case because renderer names mix cases, as in "Software Rasterizer".
  std::string klein = info.Renderer;
  std::transform(klein.begin(), klein.end(), klein.begin(), [](unsigned char c) { return std::tolower(c); });
  info.Software = klein.find("llvmpipe") != std::string::npos || klein.find("softpipe") != std::string::npos ||
                  klein.find("swrast") != std::string::npos || klein.find("software") != std::string::npos;
  GLint r = 0, g = 0, b = 0, d = 0, s = 0;
  glGetIntegerv(GL_RED_BITS, &r);
  glGetIntegerv(GL_GREEN_BITS, &g);
  glGetIntegerv(GL_BLUE_BITS, &b);
  glGetIntegerv(GL_DEPTH_BITS, &d);
  glGetIntegerv(GL_STENCIL_BITS, &s);
  // Alpha is not counted: 8 + 8 + 8 gives 24.
  if (r + g + b > 0) info.Farbbits = r + g + b;
  if (d > 0) info.Tiefenbits = d;
  info.Schablonenbits = s;
  return true;
}

// ---- swap chain -------------------------------------------------------------
DWORD GlSwapChain::Release() {
  // The count is kept in a local because refs_ no longer exists after the delete. The other
  // Release methods do the same.
  const DWORD rest = --refs_;
  if (rest == 0) delete this;
  return rest;
}

HRESULT GlSwapChain::Present() {
  glFlush();
  ++presents_;
  // glGetError reports an error recorded by any earlier GL call since the last query, so a draw
  // that went wrong before can make this call fail.
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
}

// ---- textures ---------------------------------------------------------------
GlTexture* GlTexture::Erzeuge(int breite, int hoehe, const std::uint8_t* rgba) {
  // rgba must hold breite x hoehe x 4 bytes; a bare pointer gives no way to check this here, so
  // the texture factory below compares the sizes before calling.
  if (breite <= 0 || hoehe <= 0 || rgba == nullptr || breite > 16384 || hoehe > 16384) return nullptr;
  auto* t = new GlTexture;
  glGenTextures(1, &t->name_);
  glBindTexture(GL_TEXTURE_2D, t->name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // There is just one level, and GL's default minifying filter wants mipmaps: without this setting
  // the texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, breite, hoehe, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  t->breite_ = breite;
  t->hoehe_ = hoehe;
  // Counted before the error check, because the Release on failure runs the destructor, which
  // counts down.
  ++g_liveTextures;
  if (t->name_ == 0 || glGetError() != GL_NO_ERROR) {
    t->Release();
    return nullptr;
  }
  return t;
}

DWORD GlTexture::Release() {
  const DWORD rest = --refs_;
  if (rest == 0) delete this;
  return rest;
}

GlTexture::~GlTexture() {
  if (name_ != 0) glDeleteTextures(1, &name_);
  --g_liveTextures;
}

long GlTexture::Lebende() { return g_liveTextures.load(); }

void SetzeBilddecoder(Bilddecoder decoder) { g_decoder = decoder; }

void InstalliereGlTexturen() {
  D3DXSetTextureFactory([](IDirect3DDevice9*, const char* file, IDirect3DTexture9** out) -> HRESULT {
    *out = nullptr;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // The decoder is looked up at each load, so SetzeBilddecoder may be called before or after the
    // factory is installed. Until then each load reports D3DERR_NOTAVAILABLE, with *out already
    // null.
    if (g_decoder == nullptr || file == nullptr || !g_decoder(file, w, h, rgba)) return D3DERR_NOTAVAILABLE;
    // Multiplied as size_t, since the product of two large int sizes and 4 could overflow an int.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
      return D3DXERR_INVALIDDATA;
    GlTexture* t = GlTexture::Erzeuge(w, h, rgba.data());
    if (t == nullptr) return E_OUTOFMEMORY;
    *out = t;
    return D3D_OK;
  });
}

// ---- device -----------------------------------------------------------------
IDirect3DDevice9::IDirect3DDevice9(const D3DPRESENT_PARAMETERS& pp) : pp_(pp) {
  D3DXMatrixIdentity(&view_);
  D3DXMatrixIdentity(&proj_);
  D3DXMatrixIdentity(&world_);
  D3DXMatrixIdentity(&texture_m_);
  chain0_ = new GlSwapChain(pp);
  // target_ is a plain pointer without a reference of its own; the reference to the first chain is
  // held through chain0_.
  target_ = chain0_;
  // Sends the default state to GL, so that GL and the fields agree from the first draw on.
  WendeZustaendeAn();
}

IDirect3DDevice9::~IDirect3DDevice9() {
  // true drops the buffers of all meshes regardless of their age. This and the deletes below are
  // GL calls and need the context.
  RaeumeMeshpufferAuf(true);
  if (farbVbo_ != 0) glDeleteBuffers(1, &farbVbo_);
  if (farbCbo_ != 0) glDeleteBuffers(1, &farbCbo_);
  if (farbIbo_ != 0) glDeleteBuffers(1, &farbIbo_);
  if (texture_ != nullptr) texture_->Release();
  if (chain0_ != nullptr) chain0_->Release();
}

DWORD IDirect3DDevice9::Release() {
  const DWORD rest = --refs_;
  if (rest == 0) delete this;
  return rest;
}

HRESULT IDirect3DDevice9::CreateAdditionalSwapChain(const D3DPRESENT_PARAMETERS& pp, GlSwapChain** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = new GlSwapChain(pp);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSwapChain(UINT index, GlSwapChain** out) {
  if (out == nullptr || index != 0) return D3DERR_INVALIDCALL;
  // The caller gets a reference of its own and has to Release it.
  chain0_->AddRef();
  *out = chain0_;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(GlSwapChain* chain) {
  if (chain == nullptr) return D3DERR_INVALIDCALL;
  // Set before the viewport call, because BackBufferWidth and BackBufferHeight read the size from
  // target_. No reference is taken, so the chain must outlive its time as target.
  target_ = chain;
  glBindFramebuffer(GL_FRAMEBUFFER, chain->Framebuffer());
  glViewport(0, 0, static_cast<GLsizei>(BackBufferWidth()), static_cast<GLsizei>(BackBufferHeight()));
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Reset(const D3DPRESENT_PARAMETERS& pp) {
  pp_ = pp;
  // Asked before chain0_ is replaced: a target that was the first chain moves on to the new one,
  // while an additional chain stays the target.
  const bool warZiel = target_ == chain0_;
  chain0_->Release();
  chain0_ = new GlSwapChain(pp);
  if (warZiel) target_ = chain0_;
  WendeZustaendeAn();
  return D3D_OK;
}

UINT IDirect3DDevice9::BackBufferWidth() const {
  const auto& p = target_ != nullptr ? target_->Parameter() : pp_;
  return p.BackBufferWidth;
}

UINT IDirect3DDevice9::BackBufferHeight() const {
  const auto& p = target_ != nullptr ? target_->Parameter() : pp_;
  return p.BackBufferHeight;
}

// failFrame_ is the number of frame calls still to fail, and each question uses one up: with 2,
// the next two calls among Clear, BeginScene, EndScene and Present fail and the third goes
// through.
bool IDirect3DDevice9::FrameCallFails() {
  if (failFrame_ <= 0) return false;
  --failFrame_;
  return true;
}

HRESULT IDirect3DDevice9::Clear(DWORD flags, D3DCOLOR colour, float z, DWORD stencil) {
  if (FrameCallFails()) return D3DERR_INVALIDCALL;
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    Farbe(colour, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // glClear obeys the colour and depth masks, so they are opened first; otherwise parts of the
    // target could keep their old contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(z);
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_STENCIL) {
    glClearStencil(static_cast<GLint>(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // A scissor rectangle would limit the clear to a part of the target.
  glDisable(GL_SCISSOR_TEST);
  glClear(mask);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() {
  // inScene_ is tested first, so a nested BeginScene does not use up one of the planned failures.
  if (inScene_ || FrameCallFails()) return D3DERR_INVALIDCALL;
  inScene_ = true;
  drawCalls_ = 0;
  // Raised before the clean-up, which measures the age of mesh buffers against this number.
  ++bild_;
  RaeumeMeshpufferAuf(false);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  // Cleared before the planned failure is asked for, so the next BeginScene works even when this
  // call fails.
  inScene_ = false;
  if (FrameCallFails()) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Present() {
  if (FrameCallFails()) return D3DERR_INVALIDCALL;
  return chain0_->Present();
}

HRESULT IDirect3DDevice9::ColorFill(const RECT& rect, D3DCOLOR colour) {
  const int h = static_cast<int>(BackBufferHeight());
  const int w = rect.right - rect.left, hh = rect.bottom - rect.top;
  if (w <= 0 || hh <= 0) return D3D_OK;
  float c[4];
  Farbe(colour, c);
  glEnable(GL_SCISSOR_TEST);
  // The rectangle counts from the top, the scissor from the bottom: in a target 600 high, top 10
  // and bottom 30 give y = 570 and height 20. The scissor goes off again afterwards, or later
  // draws would be cut to this rectangle.
  glScissor(rect.left, h - rect.bottom, w, hh);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* m) {
  if (m == nullptr) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_VIEW:
      view_ = *m;
      break;
    case D3DTS_PROJECTION:
      proj_ = *m;
      break;
    case D3DTS_WORLD:
      world_ = *m;
      break;
    case D3DTS_TEXTURE0:
      texture_m_ = *m;
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  LadeMatrizen();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE state, D3DXMATRIX* m) const {
  if (m == nullptr) return D3DERR_INVALIDCALL;
  switch (state) {
    case D3DTS_VIEW:
      *m = view_;
      break;
    case D3DTS_PROJECTION:
      *m = proj_;
      break;
    case D3DTS_WORLD:
      *m = world_;
      break;
    case D3DTS_TEXTURE0:
      *m = texture_m_;
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

// The one place where the scene's conventions meet GL's. A row-vector matrix
// (p' = p x M) stored row by row is, read column by column as GL does, the
// column-vector matrix of the same map, so matrices load unchanged. Only the
// depth range differs: the left-handed projection maps depth to 0..1, GL
// wants -1..1, hence z' = 2z - w appended to the projection. The image is
// not mirrored, so front faces stay what they are on screen (see cull mode).
void IDirect3DDevice9::LadeMatrizen() {
  D3DXMATRIX tiefe;
  D3DXMatrixIdentity(&tiefe);
  // With a row vector this makes the third component 2z - w: a depth z/w of 0 becomes -1, 0.5
  // becomes 0 and 1 stays 1.
  tiefe._33 = 2.0f;
  tiefe._43 = -1.0f;
  D3DXMATRIX p;
  D3DXMatrixMultiply(&p, &proj_, &tiefe);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&p._11);

  // Lights are given in world space; GL takes them through the modelview.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&view_._11);
  // GL transforms a light's position and direction when they are set, by the modelview matrix of
  // that moment. So only the view may be loaded here, and each enabled light is sent again because
  // the view may have changed. The world matrix follows afterwards.
  for (DWORD i = 0; i < 8; ++i)
    if (lightOn_[i]) WendeLichtAn(i);
  D3DXMATRIX mv;
  D3DXMatrixMultiply(&mv, &world_, &view_);
  glLoadMatrixf(&mv._11);

  // Two texture coordinates: u' = u m11 + v m21 + m31 (translation in row 3).
  D3DXMATRIX t;
  D3DXMatrixIdentity(&t);
  if (ttff_ == D3DTTFF_COUNT2) {
    t._11 = texture_m_._11;
    t._12 = texture_m_._12;
    t._21 = texture_m_._21;
    t._22 = texture_m_._22;
    // GL extends (u, v) to (u, v, 0, 1), so a shift acts through the fourth row, while the scene
    // keeps it in the third: with m31 = 0.25, u becomes u + 0.25.
    t._41 = texture_m_._31;
    t._42 = texture_m_._32;
  }
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(&t._11);
  glMatrixMode(GL_MODELVIEW);
}

// Sends the state from the fields to GL in one go. The setters use it after a change and
// Bildschirmmodus(false) uses it to undo its own, so a state that some draw changes for a while
// has to be set again here or by that draw itself.
void IDirect3DDevice9::WendeZustaendeAn() {
  glPolygonMode(GL_FRONT_AND_BACK,
                fill_ == D3DFILL_WIREFRAME ? GL_LINE : (fill_ == D3DFILL_POINT ? GL_POINT : GL_FILL));
  if (cull_ == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    // Culling counter-clockwise faces keeps the clockwise ones as seen on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(cull_ == D3DCULL_CCW ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);
  }
  if (zenable_) {
    glEnable(GL_DEPTH_TEST);
    // With "less or equal", a surface drawn a second time at the same depth still shows.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if (lighting_)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  float a[4];
  Farbe(ambient_, a);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  // Scaling in the world matrix would change the length of the normals and with it the brightness.
  glEnable(GL_NORMALIZE);
  glDisable(GL_COLOR_MATERIAL);
  // Without lighting this colour is what gets drawn or multiplied with the texture, so white
  // leaves the texture as it is.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  if (blend_)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glBlendFunc(BlendFaktor(src_), BlendFaktor(dest_));
  glShadeModel(GL_SMOOTH);
  if (texture_ != nullptr && colorop_ != D3DTOP_DISABLE) {
    auto* t = static_cast<GlTexture*>(texture_);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t->Name());
    // In GL the filter belongs to the texture object, not to the stage, so the device's filter is
    // written into the texture each time it is bound here.
    const GLint f = filter_ == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    // SELECTARG1 shows the texture alone; the other operations multiply it with the lit colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, colorop_ == D3DTOP_SELECTARG1 ? GL_REPLACE : GL_MODULATE);
  } else {
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  WendeMaterialAn();
  for (DWORD i = 0; i < 8; ++i) {
    if (lightOn_[i])
      glEnable(GL_LIGHT0 + i);
    else
      glDisable(GL_LIGHT0 + i);
  }
  LadeMatrizen();
}

void IDirect3DDevice9::WendeMaterialAn() {
  float c[4];
  Farbwert(material_.Ambient, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
  Farbwert(material_.Diffuse, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
  Farbwert(material_.Specular, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
  Farbwert(material_.Emissive, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  // GL takes exponents from 0 to 128 and answers others with an error, leaving the old value in
  // place.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.Power, 0.0f, 128.0f));
}

// Has to run while the modelview matrix holds just the view, as LadeMatrizen arranges, because
// position and direction are given in world space.
void IDirect3DDevice9::WendeLichtAn(DWORD index) {
  const D3DLIGHT9& l = lights_[index];
  const GLenum id = GL_LIGHT0 + index;
  float c[4];
  Farbwert(l.Diffuse, c);
  c[3] = 1.0f;
  glLightfv(id, GL_DIFFUSE, c);
  Farbwert(l.Ambient, c);
  glLightfv(id, GL_AMBIENT, c);
  Farbwert(l.Specular, c);
  glLightfv(id, GL_SPECULAR, c);
  if (l.Type == D3DLIGHT_DIRECTIONAL) {
    // GL's position of a directional light points towards the light.
    const float p[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
    glLightfv(id, GL_POSITION, p);
    // The same GL light may have been a spot or a fading light before, so cone and attenuation are
    // put back to neutral values.
    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
    glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    return;
  }
  const float p[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
  glLightfv(id, GL_POSITION, p);
  float a0 = l.Attenuation0, a1 = l.Attenuation1, a2 = l.Attenuation2;
  // With all three factors at zero GL would divide by zero; a constant of 1 means no fading with
  // distance.
  if (a0 <= 0.0f && a1 <= 0.0f && a2 <= 0.0f) a0 = 1.0f;
  glLightf(id, GL_CONSTANT_ATTENUATION, a0);
  glLightf(id, GL_LINEAR_ATTENUATION, a1);
  glLightf(id, GL_QUADRATIC_ATTENUATION, a2);
  if (l.Type == D3DLIGHT_SPOT) {
    const float d[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
    glLightfv(id, GL_SPOT_DIRECTION, d);
    // Phi is the whole outer cone; GL wants the half angle in degrees.
    const float halb = std::clamp(l.Phi * 0.5f * 180.0f / D3DX_PI, 0.0f, 90.0f);
    // For Phi = pi/2 halb is 45 degrees. The clamp matters because GL accepts 0 to 90 here,
    // besides the 180 that stands for no cone at all.
    glLightf(id, GL_SPOT_CUTOFF, halb);
    // Exponent 0 lights the cone evenly up to its edge.
    glLightf(id, GL_SPOT_EXPONENT, 0.0f);
  } else {
    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
  }
}

// An unknown state is rejected before anything is stored or sent. Known values are stored as given
// and read back unchanged by GetRenderState.
HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  switch (state) {
    case D3DRS_ZENABLE:
      zenable_ = value;
      break;
    case D3DRS_FILLMODE:
      fill_ = value;
      break;
    case D3DRS_SRCBLEND:
      src_ = value;
      break;
    case D3DRS_DESTBLEND:
      dest_ = value;
      break;
    case D3DRS_CULLMODE:
      cull_ = value;
      break;
    case D3DRS_ALPHABLENDENABLE:
      blend_ = value;
      break;
    case D3DRS_LIGHTING:
      lighting_ = value;
      break;
    case D3DRS_AMBIENT:
      ambient_ = value;
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  WendeZustaendeAn();
  return D3D_OK;
}

DWORD IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state) const {
  switch (state) {
    case D3DRS_ZENABLE:
      return zenable_;
    case D3DRS_FILLMODE:
      return fill_;
    case D3DRS_SRCBLEND:
      return src_;
    case D3DRS_DESTBLEND:
      return dest_;
    case D3DRS_CULLMODE:
      return cull_;
    case D3DRS_ALPHABLENDENABLE:
      return blend_;
    case D3DRS_LIGHTING:
      return lighting_;
    case D3DRS_AMBIENT:
      return ambient_;
  }
  return 0;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage != 0) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTSS_COLOROP:
      colorop_ = value;
      break;
    case D3DTSS_TEXTURETRANSFORMFLAGS:
      // Decides whether LadeMatrizen uses the texture matrix: with D3DTTFF_COUNT2 it is loaded,
      // with other values the identity. The matrix itself is kept either way.
      ttff_ = value;
      break;
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAOP:
      return D3D_OK;  // texture x diffuse is the only combination used
    default:
      return D3DERR_INVALIDCALL;
  }
  WendeZustaendeAn();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler != 0 || (type != D3DSAMP_MAGFILTER && type != D3DSAMP_MINFILTER)) return D3DERR_INVALIDCALL;
  filter_ = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material) {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  material_ = *material;
  WendeMaterialAn();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material) const {
  if (material == nullptr) return D3DERR_INVALIDCALL;
  *material = material_;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light) {
  if (light == nullptr || index >= 8) return D3DERR_INVALIDCALL;
  lights_[index] = *light;
  // A light that is off is only stored; LightEnable sends its values when it is switched on.
  if (lightOn_[index]) LadeMatrizen();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL on) {
  if (index >= 8) return D3DERR_INVALIDCALL;
  lightOn_[index] = on != 0;
  if (on)
    glEnable(GL_LIGHT0 + index);
  else
    glDisable(GL_LIGHT0 + index);
  // Sends the light's values as well, since LadeMatrizen goes through the enabled lights with the
  // view matrix loaded.
  LadeMatrizen();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
  if (stage != 0) return D3DERR_INVALIDCALL;
  if (texture == texture_) return D3D_OK;
  // The device holds its own reference to the texture in use, released when another one takes its
  // place or the device goes. The caller may therefore release its own after this call.
  if (texture != nullptr) texture->AddRef();
  if (texture_ != nullptr) texture_->Release();
  texture_ = texture;
  WendeZustaendeAn();
  return D3D_OK;
}

// Only tells whether the format is known; nothing is stored, because DrawPrimitiveUP works with
// one fixed format and the meshes bring their own.
HRESULT IDirect3DDevice9::SetFVF(DWORD fvf) { return FvfLayout::Of(fvf).size != 0 ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride) {
  if (vertices == nullptr || count == 0) return D3DERR_INVALIDCALL;
  GLenum mode = GL_LINES;
  GLsizei n = 0;
  // Turns primitives into vertices: a count of 4 means 8 vertices for a line list, 5 for a strip
  // and 12 for a triangle list.
  switch (type) {
    case D3DPT_LINELIST:
      mode = GL_LINES;
      n = static_cast<GLsizei>(2 * count);
      break;
    case D3DPT_LINESTRIP:
      mode = GL_LINE_STRIP;
      n = static_cast<GLsizei>(count + 1);
      break;
    case D3DPT_TRIANGLELIST:
      mode = GL_TRIANGLES;
      n = static_cast<GLsizei>(3 * count);
      break;
    default:
      return D3DERR_INVALIDCALL;
  }
  const DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  // vertices is an address in client memory, so no buffer may be bound to GL_ARRAY_BUFFER here.
  // That is why the methods that bind one to draw or fill shared arrays set the binding back to 0.
  if (!SetzeVertexArrays(static_cast<const unsigned char*>(vertices), fvf, stride)) return D3DERR_INVALIDCALL;
  glDrawArrays(mode, 0, n);
  LoeseVertexArrays();
  ++drawCalls_;
  return D3D_OK;
}

// Buffers of meshes not drawn in the last frames are given back (every mesh
// drawn since is marked with the frame), all of them when the device goes.
void IDirect3DDevice9::RaeumeMeshpufferAuf(bool alle) {
  for (auto it = meshPuffer_.begin(); it != meshPuffer_.end();) {
    // A mesh last drawn in frame 10 keeps its buffers through frames 11 and 12 and loses them at
    // the start of frame 13.
    if (alle || it->second.bild + 2 < bild_) {
      const GLuint namen[2] = {it->second.vbo, it->second.ibo};
      glDeleteBuffers(2, namen);
      it = meshPuffer_.erase(it);
    } else {
      ++it;
    }
  }
}

// Finds or makes the buffer objects of a mesh and brings them up to date. Entries are found by the
// mesh's address and stamped with the current frame, which keeps RaeumeMeshpufferAuf from dropping
// them. A null result means there are no usable buffers, and DrawMeshFaces then draws from client
// memory.
IDirect3DDevice9::GpuMesh* IDirect3DDevice9::PufferFuer(ID3DXMesh& mesh) {
  GpuMesh& g = meshPuffer_[&mesh];
  g.bild = bild_;
  if (g.vbo != 0 && g.stand == mesh.Stand()) return &g;
  if (g.vbo == 0) {
    GLuint namen[2] = {0, 0};
    glGenBuffers(2, namen);
    g.vbo = namen[0];
    g.ibo = namen[1];
    if (g.vbo == 0 || g.ibo == 0) {
      glDeleteBuffers(2, namen);
      // Removes the entry g refers to, so g must not be touched after this line.
      meshPuffer_.erase(&mesh);
      return nullptr;
    }
  }
  // A mesh refilled in place (a moving body) keeps its sizes: the buffers
  // keep their storage and only the bytes go over, the indices only when
  // the faces changed.
  auto lade = [](GLenum ziel, unsigned name, std::size_t& bytes, std::size_t neu, const void* daten) {
    glBindBuffer(ziel, name);
    if (neu == bytes) {
      glBufferSubData(ziel, 0, static_cast<GLsizeiptr>(neu), daten);
    } else {
      glBufferData(ziel, static_cast<GLsizeiptr>(neu), daten, GL_STATIC_DRAW);
      bytes = neu;
    }
  };
  if (g.flaechen != mesh.FlaechenStand()) {
    void* indices = nullptr;
    if (FAILED(mesh.LockIndexBuffer(D3DLOCK_READONLY, &indices)) || indices == nullptr) return nullptr;
    const std::size_t groesse = (mesh.GetOptions() & D3DXMESH_32BIT) != 0 ? 4 : 2;
    // Three indices per face of 2 or 4 bytes: 100 faces take 600 or 1200 bytes.
    lade(GL_ELEMENT_ARRAY_BUFFER, g.ibo, g.iboBytes, std::size_t{mesh.GetNumFaces()} * 3 * groesse, indices);
    mesh.UnlockIndexBuffer();
    g.flaechen = mesh.FlaechenStand();
  }
  lade(GL_ARRAY_BUFFER, g.vbo, g.vboBytes, std::size_t{mesh.GetNumVertices()} * mesh.GetNumBytesPerVertex(),
       mesh.VertexData());
  // Noted last, after both uploads: if the index buffer could not be locked, the old number
  // remains and the next draw tries again.
  g.stand = mesh.Stand();
  return &g;
}

const std::vector<unsigned char>& IDirect3DDevice9::KantenFuer(const ID3DXMesh& mesh, DWORD faceStart,
                                                               DWORD faceCount) {
  // The key holds no mesh address, so FlaechenStand must stand for one set of faces across all
  // meshes. Vertices that move without a change of that number keep the flags computed first.
  const auto schluessel = std::make_tuple(mesh.FlaechenStand(), faceStart, faceCount);
  auto it = kanten_.find(schluessel);
  if (it != kanten_.end()) return it->second;
  // Clearing ends the life of references handed out earlier, so a result is to be used before the
  // next call.
  if (kanten_.size() > 4096) kanten_.clear();  // meshes come and go; a few rebuilds cost less than keeping all
  return kanten_.emplace(schluessel, Kantenmerker(mesh, faceStart, faceCount)).first->second;
}

HRESULT IDirect3DDevice9::DrawMeshFaces(ID3DXMesh& mesh, DWORD faceStart, DWORD faceCount) {
  if (faceCount == 0) return D3D_OK;
  // The second test catches a sum that wraps around: faceStart 0xFFFFFFFF plus 2 is 1, which would
  // pass the first test.
  if (faceStart + faceCount > mesh.GetNumFaces() || faceStart + faceCount < faceStart) return D3DERR_INVALIDCALL;
  if (fill_ == D3DFILL_WIREFRAME) {
    // Each corner its own vertex with the flag of the edge it starts, so the
    // edges inside a flat face are left out; culled and lit as the faces are.
    const std::vector<unsigned char>& merker = KantenFuer(mesh, faceStart, faceCount);
    const std::size_t stride = mesh.GetNumBytesPerVertex();
    // Corners cannot be shared as in the index buffer, because one vertex may start a visible edge
    // in one face and a hidden one in the next. Two faces with 32 bytes per vertex need 6 x 32 =
    // 192 bytes.
    drahtEcken_.resize(merker.size() * stride);
    for (DWORD f = 0; f < faceCount; ++f)
      for (int e = 0; e < 3; ++e) {
        const DWORD i = mesh.Index(faceStart + f, e);
        // Checked before the copy reads from the mesh, and before any GL state has been changed.
        if (i >= mesh.GetNumVertices()) return D3DERR_INVALIDCALL;
        std::memcpy(drahtEcken_.data() + (std::size_t{f} * 3 + static_cast<std::size_t>(e)) * stride,
                    mesh.VertexData() + std::size_t{i} * stride, stride);
      }
    // The arrays below lie in client memory; with a buffer bound GL would take their addresses for
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (!SetzeVertexArrays(drahtEcken_.data(), mesh.GetFVF(), static_cast<UINT>(stride))) return D3DERR_INVALIDCALL;
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glEdgeFlagPointer(0, merker.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(merker.size()));
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    LoeseVertexArrays();
    ++drawCalls_;
    return D3D_OK;
  }
  if (GpuMesh* g = PufferFuer(mesh)) {
    const bool breit = (mesh.GetOptions() & D3DXMESH_32BIT) != 0;
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    HRESULT r = D3DERR_INVALIDCALL;
    if (SetzeVertexArrays(std::uintptr_t{0}, mesh.GetFVF(), mesh.GetNumBytesPerVertex())) {
      // The last argument is a byte offset into the bound index buffer: faceStart 10 gives 10 x 3
      // x 2 = 60 with 16-bit indices and 120 with 32-bit ones.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(faceCount * 3), breit ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                     Adresse(0, static_cast<int>(std::size_t{faceStart} * 3 * (breit ? 4 : 2))));
      LoeseVertexArrays();
      ++drawCalls_;
      r = D3D_OK;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return r;
  }
  // Reached when PufferFuer gave no buffers. Vertices and indices are read straight from the mesh,
  // so its index buffer stays locked until after the draw and is unlocked on both ways out.
  void* indices = nullptr;
  if (FAILED(mesh.LockIndexBuffer(D3DLOCK_READONLY, &indices)) || indices == nullptr) return D3DERR_INVALIDCALL;
  const bool wide = (mesh.GetOptions() & D3DXMESH_32BIT) != 0;
  if (!SetzeVertexArrays(mesh.VertexData(), mesh.GetFVF(), mesh.GetNumBytesPerVertex())) {
    mesh.UnlockIndexBuffer();
    return D3DERR_INVALIDCALL;
  }
  const std::size_t groesse = wide ? 4 : 2;
  const auto* start = static_cast<const unsigned char*>(indices) + std::size_t{faceStart} * 3 * groesse;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(faceCount * 3), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, start);
  LoeseVertexArrays();
  mesh.UnlockIndexBuffer();
  ++drawCalls_;
  return D3D_OK;
}

bool IDirect3DDevice9::FarbstapelTauglich(const ID3DXMesh& mesh) {
  // Plain positions (no blend weights, not pretransformed) and normals; asked for every body every frame.
  return PositionUndNormale(mesh.GetFVF()) && mesh.GetNumFaces() > 0;
}

// The entry's positions and normals, its colour and its indices (moved by
// its first vertex) into the arrays behind the shared buffer objects.
void IDirect3DDevice9::SchreibeLagen(const Farbeintrag& e, const ID3DXMesh& mesh) {
  // A mesh fit for the runs has its normal right after its position.
  static_assert(NormaleNachPosition == 3 * sizeof(float));
  const std::size_t stride = mesh.GetNumBytesPerVertex();
  const unsigned char* v = mesh.VertexData();
  float* ziel = farbLagen_.data() + std::size_t{e.vStart} * LagenFloats;
  // Takes the first 24 bytes of each vertex and steps over the rest, such as texture coordinates.
  // The target array must already have room for vStart + vAnzahl vertices.
  for (std::uint32_t i = 0; i < e.vAnzahl; ++i, v += stride, ziel += LagenFloats)
    std::memcpy(ziel, v, LagenFloats * sizeof(float));
}

void IDirect3DDevice9::SchreibeFarben(const Farbeintrag& e) {
  // The same floats as a plain material of that colour.
  const float r = static_cast<float>((e.farbe >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((e.farbe >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(e.farbe & 0xFF) / 255.0f;
  // Each vertex carries the colour of its body, so bodies of different colours can share one draw
  // call.
  float* ziel = farbFarben_.data() + std::size_t{e.vStart} * FarbFloats;
  for (std::uint32_t i = 0; i < e.vAnzahl; ++i, ziel += FarbFloats) {
    ziel[0] = r;
    ziel[1] = g;
    ziel[2] = b;
    ziel[3] = 1.0f;
  }
}

void IDirect3DDevice9::SchreibeIndices(const Farbeintrag& e, ID3DXMesh& mesh) {
  std::uint32_t* ix = farbIndices_.data() + e.iStart;
  void* quelle = nullptr;
  if (FAILED(mesh.LockIndexBuffer(D3DLOCK_READONLY, &quelle)) || quelle == nullptr) {
    // Triangles whose three corners are the same vertex cover no area, and the entry keeps its
    // place and length in the index array.
    std::fill(ix, ix + e.iAnzahl, e.vStart);  // nothing to draw rather than stray vertices
    return;
  }
  if ((mesh.GetOptions() & D3DXMESH_32BIT) != 0) {
    const auto* q = static_cast<const std::uint32_t*>(quelle);
    for (std::uint32_t i = 0; i < e.iAnzahl; ++i) ix[i] = e.vStart + q[i];
  } else {
    // Widened to 32 bits, because an index moved by vStart can pass 65535. With vStart 100 the
    // mesh's index 3 becomes 103.
    const auto* q = static_cast<const std::uint16_t*>(quelle);
    for (std::uint32_t i = 0; i < e.iAnzahl; ++i) ix[i] = e.vStart + q[i];
  }
  mesh.UnlockIndexBuffer();
}

// Lays all meshes of the list one after the other into shared arrays and remembers each one's
// place in farbEintraege_. When count and sizes match the last call, only what changed is
// rewritten; otherwise everything is laid out anew. DrawFarbstapel then draws from these places,
// so it has to be called after this one and with indices into the same list.
HRESULT IDirect3DDevice9::SetzeFarbstapel(const Farbmesh* liste, std::size_t anzahl) {
  if (anzahl > 0 && liste == nullptr) return D3DERR_INVALIDCALL;
  for (std::size_t i = 0; i < anzahl; ++i)
    if (liste[i].Mesh == nullptr) return D3DERR_INVALIDCALL;
  if (farbVbo_ == 0) glGenBuffers(1, &farbVbo_);
  if (farbCbo_ == 0) glGenBuffers(1, &farbCbo_);
  if (farbIbo_ == 0) glGenBuffers(1, &farbIbo_);
  if (farbVbo_ == 0 || farbCbo_ == 0 || farbIbo_ == 0) return E_OUTOFMEMORY;
  // The same sizes in the same places: only the changed parts of the changed entries are written.
  bool gleicheLage = anzahl == farbEintraege_.size();
  for (std::size_t i = 0; gleicheLage && i < anzahl; ++i)
    gleicheLage = farbEintraege_[i].vAnzahl == liste[i].Mesh->GetNumVertices() &&
                  farbEintraege_[i].iAnzahl == liste[i].Mesh->GetNumFaces() * 3;
  Bereich lagen, farben, indices;
  if (gleicheLage) {
    // After a world pass over a large station the vertices of the first
    // bodies are out of the cache again: those of changed meshes a few
    // entries ahead are asked for early.
    constexpr std::size_t Vorlauf = 4;
    for (std::size_t i = 0; i < anzahl; ++i) {
      if (i + Vorlauf < anzahl && farbEintraege_[i + Vorlauf].stand != liste[i + Vorlauf].Mesh->Stand())
        liste[i + Vorlauf].Mesh->LadeVorab();
      Farbeintrag& e = farbEintraege_[i];
      ID3DXMesh& m = *liste[i].Mesh;
      // The alpha byte is cut off, so a difference there causes no rewriting.
      const DWORD farbe = liste[i].Farbe & 0xFFFFFFu;
      const bool andererMesh = e.mesh != &m;
      const bool neueLagen = andererMesh || e.stand != m.Stand();
      if (!neueLagen && e.farbe == farbe) continue;  // written, and checked, before
      if (!FarbstapelTauglich(m)) {
        // The arrays may be half updated by now. Without entries DrawFarbstapel draws nothing from
        // them, and the next non-empty list is laid out from scratch.
        farbEintraege_.clear();
        return D3DERR_INVALIDCALL;
      }
      e.mesh = &m;
      if (neueLagen) {
        e.stand = m.Stand();
        SchreibeLagen(e, m);
        lagen.Nimm(e.vStart, e.vAnzahl);
      }
      // Another mesh of the same size may join its vertices differently. When the same mesh has
      // only moved, its indices stay as they are.
      if (andererMesh || e.flaechen != m.FlaechenStand()) {
        e.flaechen = m.FlaechenStand();
        SchreibeIndices(e, m);
        indices.Nimm(e.iStart, e.iAnzahl);
      }
      if (e.farbe != farbe) {
        e.farbe = farbe;
        SchreibeFarben(e);
        farben.Nimm(e.vStart, e.vAnzahl);
      }
    }
  } else {
    farbEintraege_.resize(anzahl);
    // The first pass only assigns places, so the arrays are sized once before the second pass
    // fills them. Two meshes with 24 and 8 vertices and 12 faces each get vStart 0 and 24 and
    // iStart 0 and 36.
    std::size_t vertices = 0, indexzahl = 0;
    for (std::size_t i = 0; i < anzahl; ++i) {
      Farbeintrag& e = farbEintraege_[i];
      ID3DXMesh& m = *liste[i].Mesh;
      if (!FarbstapelTauglich(m)) {
        farbEintraege_.clear();
        return D3DERR_INVALIDCALL;
      }
      e = {&m,
           m.Stand(),
           m.FlaechenStand(),
           liste[i].Farbe & 0xFFFFFFu,
           static_cast<std::uint32_t>(vertices),
           m.GetNumVertices(),
           static_cast<std::uint32_t>(indexzahl),
           m.GetNumFaces() * 3};
      vertices += e.vAnzahl;
      indexzahl += e.iAnzahl;
      // Places and indices are stored in 32 bits, while the sums run in size_t so that the excess
      // can be seen.
      if (vertices > 0xFFFFFFFFu || indexzahl > 0xFFFFFFFFu) {
        farbEintraege_.clear();
        return E_OUTOFMEMORY;
      }
    }
    farbLagen_.resize(vertices * LagenFloats);
    farbFarben_.resize(vertices * FarbFloats);
    farbIndices_.resize(indexzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
      SchreibeLagen(farbEintraege_[i], *liste[i].Mesh);
      SchreibeFarben(farbEintraege_[i]);
      SchreibeIndices(farbEintraege_[i], *liste[i].Mesh);
    }
    lagen.Nimm(0, vertices);
    farben.Nimm(0, vertices);
    indices.Nimm(0, indexzahl);
  }
  FuelleBereich(GL_ARRAY_BUFFER, farbVbo_, farbVboBytes_, farbLagen_, LagenFloats, lagen);
  FuelleBereich(GL_ARRAY_BUFFER, farbCbo_, farbCboBytes_, farbFarben_, FarbFloats, farben);
  FuelleBereich(GL_ELEMENT_ARRAY_BUFFER, farbIbo_, farbIboBytes_, farbIndices_, 1, indices);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawFarbstapel(std::size_t von, std::size_t bis) {
  if (von > bis || bis > farbEintraege_.size()) return D3DERR_INVALIDCALL;
  if (von == bis) return D3D_OK;
  SetTexture(0, nullptr);
  const Farbeintrag& erster = farbEintraege_[von];
  const Farbeintrag& letzter = farbEintraege_[bis - 1];
  // The entries lie in the index array without gaps, so a run is one block. With 36 indices per
  // entry, von 1 and bis 3 give 72 + 36 - 36 = 72 indices from index 36, at byte 144.
  const std::size_t anzahl = std::size_t{letzter.iStart} + letzter.iAnzahl - erster.iStart;
  // Ambient and diffuse follow the colour of each vertex; the rest of the material is nothing.
  const float null[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, null);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, null);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
  // Chosen before GL_COLOR_MATERIAL is enabled, because from that moment the current colour is
  // written into the parts of the material named here.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, farbIbo_);
  // glColorPointer remembers the buffer bound when it is called, so the colour buffer is bound for
  // it first and the buffer with positions and normals after it.
  glBindBuffer(GL_ARRAY_BUFFER, farbCbo_);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_FLOAT, FarbFloats * sizeof(float), Adresse(0, 0));
  glBindBuffer(GL_ARRAY_BUFFER, farbVbo_);
  constexpr GLsizei stride = LagenFloats * sizeof(float);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, Adresse(0, 0));
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, stride, Adresse(0, 3 * sizeof(float)));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(anzahl), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(std::uintptr_t{erster.iStart} * sizeof(std::uint32_t)));
  glDisableClientState(GL_COLOR_ARRAY);
  LoeseVertexArrays();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisable(GL_COLOR_MATERIAL);
  // After a draw with a colour array the current colour is undefined, and ambient and diffuse have
  // followed the vertex colours. White and the device's own material are therefore set again.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  WendeMaterialAn();
  ++drawCalls_;
  return D3D_OK;
}

// Pixel coordinates with the origin top left, nothing but flat colour.
void IDirect3DDevice9::Bildschirmmodus(bool an) {
  if (!an) {
    // Undoes the switch by sending the device's whole state again, matrices included, so nothing
    // needs to be saved when entering.
    WendeZustaendeAn();
    return;
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are exchanged so that y grows downwards. This also reverses the winding of
  // faces, one reason why culling is off in this mode.
  glOrtho(0.0, static_cast<double>(BackBufferWidth()), static_cast<double>(BackBufferHeight()), 0.0, -1.0, 1.0);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

HRESULT IDirect3DDevice9::DrawScreenLineStrip(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour) {
  if (points == nullptr || count < 2) return D3DERR_INVALIDCALL;
  Bildschirmmodus(true);
  float c[4];
  Farbe(colour, c);
  glColor4f(c[0], c[1], c[2], 1.0f);
  glBegin(GL_LINE_STRIP);
  // Half a pixel is added to hit the pixel's centre: point (10, 20) is drawn at (10.5, 20.5).
  for (DWORD i = 0; i < count; ++i) glVertex2f(points[i].x + 0.5f, points[i].y + 0.5f);
  glEnd();
  Bildschirmmodus(false);
  ++drawCalls_;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawCoverage(const Textbild& bild, int links, int oben, D3DCOLOR colour) {
  if (bild.Breite <= 0 || bild.Hoehe <= 0 ||
      bild.Deckung.size() < static_cast<std::size_t>(bild.Breite) * static_cast<std::size_t>(bild.Hoehe))
    return D3DERR_INVALIDCALL;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Coverage has one byte per pixel with no padding. With GL's default alignment of 4 a row of 13
  // pixels would be read as 16 bytes and the picture would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, bild.Breite, bild.Hoehe, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               bild.Deckung.data());
  Bildschirmmodus(true);
  // Must follow Bildschirmmodus(true), which switches texturing off. Modulating with an alpha
  // texture keeps the given colour and multiplies its alpha by the coverage.
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  float c[4];
  Farbe(colour, c);
  glColor4f(c[0], c[1], c[2], c[3]);
  const float l = static_cast<float>(links), o = static_cast<float>(oben);
  const float r = l + static_cast<float>(bild.Breite), u = o + static_cast<float>(bild.Hoehe);
  glBegin(GL_QUADS);
  // The quad is exactly as large as the image, so each texel meets one pixel. The first row of
  // Deckung is at texture coordinate 0 and is drawn at the top.
  glTexCoord2f(0, 0);
  glVertex2f(l, o);
  glTexCoord2f(1, 0);
  glVertex2f(r, o);
  glTexCoord2f(1, 1);
  glVertex2f(r, u);
  glTexCoord2f(0, 1);
  glVertex2f(l, u);
  glEnd();
  // Deleting a bound texture sets the binding back to 0; Bildschirmmodus(false) then binds the
  // device's own texture again if one is in use.
  glDeleteTextures(1, &name);
  Bildschirmmodus(false);
  ++drawCalls_;
  return D3D_OK;
}

// ---- font -------------------------------------------------------------------
int GlFont::DrawText(const std::string& textUtf8, const RECT& rect, DWORD format, D3DCOLOR colour) {
  Textrasterer* r = AktuellerTextrasterer();
  if (r == nullptr || device_ == nullptr) return 0;
  auto it = cache_.find(textUtf8);
  if (it == cache_.end()) {
    // The whole cache is dropped at 128 texts; the iterator becomes valid again through the
    // emplace below.
    if (cache_.size() >= 128) cache_.clear();
    Textbild bild;
    // A failure is stored as an empty image, so a text that cannot be rasterised is not tried
    // again on each draw; it returns 0 below.
    if (!r->Rastere(face_, height_, weight_, textUtf8, bild)) bild = Textbild{};
    it = cache_.emplace(textUtf8, std::move(bild)).first;
  }
  const Textbild& zeile = it->second;
  if (zeile.Breite <= 0) return 0;
  int x = rect.left, y = rect.top;
  if (format & DT_CENTER) x = rect.left + (rect.right - rect.left - zeile.Breite) / 2;
  if (format & DT_VCENTER) y = rect.top + (rect.bottom - rect.top - zeile.Hoehe) / 2;
  if (FAILED(device_->DrawCoverage(zeile, x, y, colour))) return 0;
  return zeile.Hoehe;
}
