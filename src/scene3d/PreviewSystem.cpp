/*
 * Shows a small set of bodies and components, held outside the station lists, in a window with its
 * own Direct3D device. InitD3D creates device, font and system textures; LegeElementeAn then
 * provides empty records, CreatePartMesh builds a body's meshes through the shared shape
 * dispatcher, and DrawScene draws axes, labels and bodies. World positions are worked out here by
 * following the chain of bases through the preview's own lists. The two element counts and the two
 * lists belong together and are set and cleared as one.
 */
#include "scene3d/PreviewSystem.h"

#include <algorithm>
#include <cmath>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/MeshModel.h"
#include "model/Texturlisten.h"
#include "model/WorldTransform.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/Render.h"

CD3DrawPreview::CD3DrawPreview() = default;

// Textures and meshes go while the device still exists. ReleaseD3D empties the element lists once
// more, which then finds nothing to do.
CD3DrawPreview::~CD3DrawPreview() {
  ReleaseSystemtexturen();
  EntferneElemente();
  ReleaseD3D();
}

// Runs from the Direct3D object over the device to font and textures, each step needing the one
// before. ErzeugeDevice also receives PresentParameter, which RecreateFont uses again for its
// reset.
HRESULT CD3DrawPreview::InitD3D(Zielfenster* fenster) {
  Direct3D = Direct3DCreate9(fenster != nullptr ? fenster->Breite : 0, fenster != nullptr ? fenster->Hoehe : 0);
  if (!Direct3D) {
    ZeigeMeldung("Direct3Draw-Initialisierung fehlgeschlagen !", Meldungsart::Ok, ShellTitel);
    return D3DERR_INVALIDCALL;
  }
  Anzeigemodus desktop;
  const HRESULT hr = Direct3D->GetAdapterDisplayMode(0, desktop);
  if (FAILED(hr)) {
    Direct3D.reset();
    return hr;
  }
  // The same enumeration as the scene views, without a log.
  if (EnumeriereAdapter(*Direct3D, desktop.Breite, desktop.Hoehe, nullptr) == 0 ||
      ErzeugeDevice(*Direct3D, fenster, PresentParameter, &Device, nullptr) == 0) {
    Direct3D.reset();
    return D3DERR_INVALIDCALL;
  }
  const HRESULT r = InitRenderStates();
  // Direct3D and Device are kept on this path; ReleaseD3D, called by the destructor, lets them go.
  if (FAILED(r)) return r;
  Schrift = std::make_unique<GlFont>(Device, "Arial", 20, 700);
  // The result is not passed on, so textures that cannot be loaded do not fail the initialisation.
  LadeSystemtexturen();
  return D3D_OK;
}

HRESULT CD3DrawPreview::InitRenderStates() {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  Device->SetRenderState(D3DRS_AMBIENT, 0xFF3F3F3F);
  // Texture and lit material colour are multiplied. DrawKoerper builds on this: white keeps a
  // picture's own colours, and red tints it.
  Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  return SetzeNebenlichter(Device);
}

// Resets the whole device, not just the font, and so adapts the picture to a new window size. The
// font is dropped before the reset and made again afterwards. If a step fails, Schrift stays empty
// and Draw3DText draws nothing. Without a device there is nothing to do, which counts as success.
HRESULT CD3DrawPreview::RecreateFont() {
  if (Device == nullptr) return D3D_OK;
  Schrift.reset();
  // The back buffer follows the preview window's size.
  if (PresentParameter.hDeviceWindow != nullptr) {
    PresentParameter.BackBufferWidth = PresentParameter.hDeviceWindow->Breite;
    PresentParameter.BackBufferHeight = PresentParameter.hDeviceWindow->Hoehe;
  }
  HRESULT r = Device->Reset(PresentParameter);
  if (FAILED(r)) return r;
  // A reset puts the render states back to their defaults, so they have to be set again.
  r = InitRenderStates();
  if (FAILED(r)) return r;
  Schrift = std::make_unique<GlFont>(Device, "Arial", 20, 700);
  return D3D_OK;
}

void CD3DrawPreview::ReleaseMeshes() {
  for (int i = 0; i < Vorschaukoerper.Groesse(); ++i) ::ReleaseMesh(Vorschaukoerper[i]);
}

// What the records hold is freed before the lists themselves. The counts return to 0 so that
// CreatePartMesh and Weltmatrix accept no index into the emptied lists.
void CD3DrawPreview::EntferneElemente() {
  for (int i = 0; i < Vorschaukoerper.Groesse(); ++i) Vorschaukoerper[i].Render.Subsettexturnamen.Freigeben();
  ReleaseMeshes();
  for (int i = 0; i < Vorschaukomponenten.Groesse(); ++i) Vorschaukomponenten[i].Mitglieder.Freigeben();
  Vorschaukoerper.Freigeben();
  Vorschaukomponenten.Freigeben();
  Koerperanzahl = 0;
  Komponentenanzahl = 0;
}

// The font goes before the device it was made with, and the device before the Direct3D object.
// System textures are not included; ReleaseSystemtexturen frees them.
void CD3DrawPreview::ReleaseD3D() {
  Schrift.reset();
  if (Device != nullptr) {
    Device->Release();
    Device = nullptr;
  }
  Direct3D.reset();
  EntferneElemente();
}

HRESULT CD3DrawPreview::LadeSystemtexturen() {
  return LadeTexturfeld(SystemTexturen, Anwendungsdaten.Systemtexturliste, projekt::Systemtexturordner(), Device,
                        "LadeSystemtexturen:1");
}

void CD3DrawPreview::ReleaseSystemtexturen() { SystemTexturen.Freigeben(); }

// The old elements are gone even when this returns false. The counts are set only after both lists
// exist, so a failure leaves an empty preview, never half of one.
bool CD3DrawPreview::LegeElementeAn(int koerper, int komponenten) {
  EntferneElemente();
  if (koerper < 0 || komponenten < 0 || D3DXTestCreationFails()) return false;
  if (!Vorschaukoerper.Anlegen(koerper) || !Vorschaukomponenten.Anlegen(komponenten)) {
    EntferneElemente();
    return false;
  }
  Koerperanzahl = koerper;
  Komponentenanzahl = komponenten;
  return true;
}

HRESULT CD3DrawPreview::CreatePartMesh(int koerper) {
  if (koerper < 0 || koerper >= Koerperanzahl || !Vorschaukoerper.IndexGueltig(koerper)) return E_FAIL;
  // The project texture fields keep their empty defaults, so project texture names on a body bring
  // up no picture here.
  MeshBauKontext kontext;
  kontext.Device = Device;
  kontext.SystemTexturen = SystemTexturen.Daten();
  kontext.SystemTexturAnzahl = SystemTexturen.Laenge();
  Koerperdaten& k = Vorschaukoerper[koerper];
  const HRESULT hr = ::CreatePartMesh(k, kontext);
  // The shared builder applies only the body's own placement. This second pass replaces that world
  // mesh with one that also follows the bases; without a model mesh it does nothing.
  TransformiereMeshInWelt(k);
  return hr;
}

// Multiplies the matrices from the body up to its last base. False means only that 64 elements
// were passed without reaching an end.
bool CD3DrawPreview::Weltmatrix(const Koerperdaten& koerper, D3DXMATRIX& w) const {
  D3DXMatrixIdentity(&w);
  Elementlage lage = LageVon(koerper);
  // Bounded: a loop among the bases ends the walk.
  for (int tiefe = 0; tiefe < 64; ++tiefe) {
    D3DXMATRIX m, s;
    const D3DXMATRIX b = Bewegungsmatrix(lage), p = Platzierungsmatrix(lage);
    D3DXMatrixMultiply(&m, &b, &p);
    // Points are row vectors, so the body's own matrix acts first and its base's next: own A, base
    // B and that one's base C give A * B * C.
    D3DXMatrixMultiply(&s, &w, &m);
    w = s;
    const Elementverweis basis = lage.Basis;
    if (basis == KeinVerweis) return true;
    if (IstKomponente(basis)) {
      const int i = KomponentenIndex(basis);
      // A reference that leads outside the lists ends the chain like a missing base, and the
      // product so far counts as the result.
      if (i >= Komponentenanzahl || !Vorschaukomponenten.IndexGueltig(i)) return true;
      lage = LageVon(Vorschaukomponenten[i]);
    } else {
      if (basis >= Koerperanzahl || !Vorschaukoerper.IndexGueltig(basis)) return true;
      lage = LageVon(Vorschaukoerper[basis]);
    }
  }
  return false;
}

// Starts from the untouched model mesh each time, so repeated calls do not add up their movements.
// If the clone fails, the former world mesh stays in place.
void CD3DrawPreview::TransformiereMeshInWelt(Koerperdaten& k) {
  ID3DXMesh* modell = k.Render.Modellmesh.get();
  if (modell == nullptr) return;
  D3DXMATRIX w;
  // The result is not asked for: with a loop among the bases, w holds the product of the first 64
  // elements and is used as it is.
  Weltmatrix(k, w);
  ID3DXMesh* welt = nullptr;
  if (FAILED(modell->CloneMeshFVF(modell->GetOptions(), modell->GetFVF(), &welt)) || welt == nullptr) return;
  void* daten = nullptr;
  if (SUCCEEDED(welt->LockVertexBuffer(0, &daten))) {
    // The stride comes from the mesh, so the loop works for different vertex formats; the position
    // is at the start of each vertex.
    const UINT schritt = welt->GetNumBytesPerVertex();
    auto* bytes = static_cast<unsigned char*>(daten);
    for (DWORD i = 0; i < welt->GetNumVertices(); ++i) {
      auto* p = reinterpret_cast<D3DXVECTOR3*>(bytes + std::size_t{i} * schritt);
      D3DXVec3TransformCoord(p, p, &w);
    }
    welt->UnlockVertexBuffer();
  }
  // Only positions were moved, and Vx leaves normals at zero, so they are computed anew from the
  // turned faces.
  if (welt->GetFVF() & D3DFVF_NORMAL) D3DXComputeNormals(welt, nullptr);
  k.Render.Weltmesh = welt;
  // All eight corners of the model box: a turned body's box stays whole.
  const float* b = k.Modellbox;
  float mn[3] = {INFINITY, INFINITY, INFINITY}, mx[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (int e = 0; e < 8; ++e) {
    // Each bit of e picks minimum or maximum on one axis: e = 5 takes b[3], b[1] and b[5], the
    // corner with largest x, smallest y and largest z.
    const D3DXVECTOR3 ecke(b[(e & 1) ? 3 : 0], b[(e & 2) ? 4 : 1], b[(e & 4) ? 5 : 2]);
    D3DXVECTOR3 t;
    D3DXVec3TransformCoord(&t, &ecke, &w);
    const float v[3] = {t.x, t.y, t.z};
    for (int a = 0; a < 3; ++a) {
      mn[a] = std::min(mn[a], v[a]);
      mx[a] = std::max(mx[a], v[a]);
    }
  }
  for (int a = 0; a < 3; ++a) {
    k.Weltbox[a] = mn[a];
    k.Weltbox[a + 3] = mx[a];
  }
  // The preview's bodies sit in no station list; one that does is reported.
  MeldeWeltlage(-1, k);
}

// The first matching case sets the colour: glowing, selected, secondary mark, the subset's own
// material, then the body colour. A body without a world mesh is refused before anything is drawn.
HRESULT CD3DrawPreview::DrawKoerper(Koerperdaten& k) {
  ID3DXMesh* mesh = k.Render.Weltmesh.get();
  if (mesh == nullptr || Device == nullptr) return D3DERR_INVALIDCALL;
  const DWORD farbe = static_cast<DWORD>(k.Farbe) & 0xFFFFFFu;
  for (int i = 0; i < k.Render.Subsetanzahl; ++i) {
    if (k.Leuchtet != 0)
      SetzeMaterialfarbe(Device, farbe, true, 1.0f);
    else if (k.Selektiert)
      SetzeMaterialfarbe(Device, k.Nebenmarkiert ? 0xFF8000u : 0xFF0000u, false, 1.0f);
    else if (k.Nebenmarkiert)
      SetzeMaterialfarbe(Device, 0xFF0000u, false, 1.0f);  // set, not left to the previous body
    else if (k.Render.Subsetmaterialien.IndexGueltig(i))
      Device->SetMaterial(&k.Render.Subsetmaterialien[i]);
    else
      SetzeMaterialfarbe(Device, farbe, false, 1.0f);
    IDirect3DTexture9* t = k.Render.Subsettexturen.IndexGueltig(i) ? k.Render.Subsettexturen[i] : nullptr;
    // Replaces the colour chosen above, so on a textured subset only Teilmarkierung shows as red.
    if (t != nullptr) SetzeMaterialfarbe(Device, i == k.Teilmarkierung ? 0xFF0000u : 0xFFFFFFu, false, 1.0f);
    Device->SetTexture(0, t);
    const HRESULT r = mesh->DrawSubset(static_cast<DWORD>(i));
    if (FAILED(r)) return r;
  }
  // Unbinds the last picture so that it does not carry over to whatever is drawn next.
  Device->SetTexture(0, nullptr);
  return D3D_OK;
}

HRESULT CD3DrawPreview::Draw3DText(const Szenentext& text) {
  // The font is created in size 20 only, so other sizes are refused instead of drawn wrongly.
  if (text.Groesse != 20) return D3DERR_INVALIDCALL;
  int sx = 0, sy = 0;
  if (Device == nullptr || !Schrift || !Bildschirmanker(*Device, Augpunkt, Zielpunkt, KameraOben, text.Punkt, sx, sy))
    return 0;
  // The rectangle allows a full text height per character: 3 characters at sx = 100 span 70 to
  // 130. DT_CENTER then centres the narrower text on the anchor.
  const int l = Zeichenzahl(text.Text);
  RECT r;
  r.left = sx - l * text.Groesse / 2;
  r.right = sx + l * text.Groesse / 2;
  r.top = sy - text.Groesse / 2;
  r.bottom = sy + text.Groesse / 2;
  return Schrift->DrawText(text.Text, r, DT_CENTER | DT_VCENTER, text.Farbe);
}

// Camera matrices come first, since axes, labels and bodies all depend on them. Errors at the
// start or end of the frame are returned and nothing is presented then.
HRESULT CD3DrawPreview::DrawScene() {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  GlSwapChain* kette = nullptr;
  if (SUCCEEDED(Device->GetSwapChain(0, &kette))) {
    Device->SetRenderTarget(kette);
    // GetSwapChain hands out a counted reference, which is given back once the target is set.
    kette->Release();
  }
  HRESULT r = BeginneBild(Device, Hintergrundfarbe);
  if (FAILED(r)) return r;
  D3DXMATRIX v, p;
  const D3DXVECTOR3 oben(0.0f, KameraOben, 0.0f);
  D3DXMatrixLookAtLH(&v, &Augpunkt, &Zielpunkt, &oben);
  Device->SetTransform(D3DTS_VIEW, &v);
  // Always square: a wide preview window shows the picture stretched.
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4.0f, 1.0f, 1.0f, 10000.0f);
  Device->SetTransform(D3DTS_PROJECTION, &p);
  SetzeMaterialfarbe(Device, 0xFFFFFFu, false, 1.0f);
  // Axes reach a tenth beyond the scene and labels sit 25 further: an extent of 200 gives a length
  // of 220 and a label at 245.
  const float L[3] = {1.1f * Szenenausdehnung[1], 1.1f * Szenenausdehnung[3], 1.1f * Szenenausdehnung[5]};
  D3DXVECTOR3 punkte[24];
  Achsenpunkte(L, punkte);
  ZeichneAchsstreifen(Device, punkte, Blicknormale(Augpunkt, Zielpunkt), false);
  const D3DXVECTOR3 marken[3] = {{L[0] + 25.0f, 0, 0}, {0, L[1] + 25.0f, 0}, {0, 0, L[2] + 25.0f}};
  static constexpr const char* Namen[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    Szenentext t;
    t.Text = Namen[a];
    t.Punkt = marken[a];
    t.Farbe = 0xFFFFFFFFu;
    Draw3DText(t);
  }

  // Light 2 follows the camera and is therefore worked out again for each picture.
  Scheinwerfer(Licht, Augpunkt, Zielpunkt);
  Device->SetLight(2, &Licht);
  Device->LightEnable(2, 1);
  Device->SetRenderState(D3DRS_LIGHTING, 1);

  const int n = std::min(Koerperanzahl, Vorschaukoerper.Groesse());
  // The test for n protects the access to element 0 of an empty list. DrawKoerper's result is
  // dropped, so a body without a mesh does not make the picture fail.
  if (n > 0) ZeichneKoerperfolge(Device, &Vorschaukoerper[0], n, [this](Koerperdaten& k) { DrawKoerper(k); });
  r = EndeBild(Device);
  if (FAILED(r)) return r;
  return Device->Present();
}
