/*
 * Sets up, resizes and releases the device side of one station's scene: device, swap chain,
 * textures, font, line drawer, camera and projection. InitD3D enumerates the adapters, creates the
 * device and then builds on it whatever needs one; GibGeraetFrei takes it all down again,
 * dependents first. ErsetzeSwapChain follows a change of window size and renews the projection.
 * BauKontext lends the device and the texture arrays to the mesh builders. The methods share the
 * Device pointer, and the render set-up methods return an error while it is null.
 */
#include "scene3d/D3DrawSystem.h"

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Texturlisten.h"
#include "scene3d/Render.h"

CD3DrawSystem::CD3DrawSystem() {
  const AnwendungsdatenSatz& a = Anwendungsdaten;
  Kollision.AllgemeinEpsilon = a.LinearAllgemeinEpsilon;
  Kollision.BaryEpsilon = a.LinearBasicBary;
  Kollision.KonvexEpsilon = a.LinearErweitertEpsilon;
  Hintergrundfarbe[0] = a.BackgroundColorR;
  Hintergrundfarbe[1] = a.BackgroundColorG;
  Hintergrundfarbe[2] = a.BackgroundColorB;
  // Linear motion takes ExecVelocity unscaled and rotation a fifth of it, while the lead speed
  // becomes a fraction: values of 50 give 50, 10 and 0.5.
  Linearfaktor = a.ExecVelocity * 100.0f / 100.0f;
  Rotationsfaktor = a.ExecVelocity * 20.0f / 100.0f;
  Fuehrungsgeschwindigkeit = a.LeadVelocity / 100.0f;
}

CD3DrawSystem::~CD3DrawSystem() {
  // The pointers released there are set to null, so an owner that has already called it causes no
  // second Release of device or swap chain.
  GibGeraetFrei();
  Ansicht = nullptr;
  if (ProtokollDatei != nullptr) {
    std::fclose(ProtokollDatei);
    ProtokollDatei = nullptr;
  }
}

void CD3DrawSystem::GibGeraetFrei() {
  // Textures, font, lines and swap chain were made with the device and go before it; Direct3D,
  // which created the device, goes last.
  ReleaseProjektTexturen();
  ReleaseSystemtexturen();
  Schrift.reset();  // the font's cache belongs to the device's context
  Linie.reset();
  if (SwapChain != nullptr) {
    SwapChain->Release();
    SwapChain = nullptr;
  }
  if (Device != nullptr) {
    Device->Release();
    Device = nullptr;
  }
  Direct3D.reset();
}

// ---- device set-up -----------------------------------------------------------
int CD3DrawSystem::EnumeriereAdapter(UINT desktopBreite, UINT desktopHoehe) {
  if (!Direct3D) return 0;
  return ::EnumeriereAdapter(*Direct3D, desktopBreite, desktopHoehe, Protokollaktiv ? ProtokollDatei : nullptr);
}

int CD3DrawSystem::ErzeugeDevice(Zielfenster* fenster) {
  // InitD3D takes 0 as failure, which is also the answer while Direct3D does not exist.
  if (!Direct3D) return 0;
  if (Device != nullptr) {
    Device->Release();
    Device = nullptr;
  }
  return ::ErzeugeDevice(*Direct3D, fenster, PresentParameter, &Device, Protokollaktiv ? ProtokollDatei : nullptr);
}

HRESULT CD3DrawSystem::InitD3D(Zielfenster* fenster) {
  Direct3D = Direct3DCreate9(Desktopbreite, Desktophoehe);
  if (!Direct3D) {
    ZeigeMeldung("Direct3Draw-Initialisierung fehlgeschlagen !", Meldungsart::Ok, ShellTitel);
    return D3DERR_INVALIDCALL;
  }
  if (Protokollaktiv) {
    ProtokollDatei = std::fopen(Protokollpfad.c_str(), "wb");
    // A log that cannot be opened switches logging off and does not stop the set-up.
    if (ProtokollDatei == nullptr) Protokollaktiv = 0;
  }
  // The log is open only during enumeration and device creation. Each way out after the opening
  // has to call this, or the file stays open until the destructor.
  auto schliesseProtokoll = [this] {
    if (ProtokollDatei != nullptr) {
      std::fclose(ProtokollDatei);
      ProtokollDatei = nullptr;
    }
  };
  Anzeigemodus desktop;
  const HRESULT hr = Direct3D->GetAdapterDisplayMode(0, desktop);
  if (FAILED(hr)) {
    schliesseProtokoll();
    Direct3D.reset();
    return hr;
  }
  // The order counts: the device is tried only when the enumeration has returned something other
  // than 0.
  if (EnumeriereAdapter(desktop.Breite, desktop.Hoehe) == 0 || ErzeugeDevice(fenster) == 0) {
    schliesseProtokoll();
    Direct3D.reset();
    return D3DERR_INVALIDCALL;
  }
  schliesseProtokoll();

  // From here on the device exists. If the render states fail, device and font stay in place until
  // GibGeraetFrei or the destructor.
  Schrift = std::make_unique<GlFont>(Device, "Arial", 20, 700);
  HRESULT r = InitRenderStates();
  if (FAILED(r)) return r;
  // The results of both loaders are ignored, so a failed texture load does not fail the set-up.
  LadeProjektTexturen();
  LadeSystemtexturen();
  Linie = std::make_unique<GlLine>(Device);
  if (SwapChain != nullptr) SwapChain->Release();
  SwapChain = nullptr;
  Device->GetSwapChain(0, &SwapChain);
  return D3D_OK;
}

HRESULT CD3DrawSystem::InitRenderStates() {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  // Multiplies the texture colour by the lit vertex colour, so that shading shows on textured
  // faces.
  Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  Device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  Device->SetRenderState(D3DRS_LIGHTING, 1);
  Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  Device->SetRenderState(D3DRS_ZENABLE, 1);
  Device->SetRenderState(D3DRS_AMBIENT, 0xFF3F3F3F);
  SetzeNebenlichter(Device);
  const HRESULT r = SetView();
  if (FAILED(r)) return r;
  return SetProjection();
}

HRESULT CD3DrawSystem::SetView() {
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  D3DXMATRIX v;
  // Only the sign and y part of the up direction can change: a KameraOben of -1 turns the picture
  // upside down.
  const D3DXVECTOR3 oben(0.0f, KameraOben, 0.0f);
  D3DXMatrixLookAtLH(&v, &Augpunkt, &Zielpunkt, &oben);
  return Device->SetTransform(D3DTS_VIEW, &v);
}

HRESULT CD3DrawSystem::SetProjection() {
  const UINT w = PresentParameter.BackBufferWidth, h = PresentParameter.BackBufferHeight;
  // Computed before the device check, so the ratio is up to date even without a device. 1280 by
  // 1024 gives 1.25; a height of 0 gives 1 instead of a division by zero.
  Seitenverhaeltnis = h == 0 ? 1.0f : static_cast<float>(w) / static_cast<float>(h);
  if (Device == nullptr) return D3DERR_INVALIDCALL;
  D3DXMATRIX p;
  // A vertical field of view of 45 degrees; anything nearer than 1 or farther than 10000 is
  // clipped.
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4.0f, Seitenverhaeltnis, 1.0f, 10000.0f);
  const HRESULT r = Device->SetTransform(D3DTS_PROJECTION, &p);
  if (SUCCEEDED(r)) {
    D3DXMATRIX w1;
    D3DXMatrixIdentity(&w1);
    Device->SetTransform(D3DTS_WORLD, &w1);
  }
  return r;
}

HRESULT CD3DrawSystem::ErsetzeSwapChain(Zielfenster* fenster) {
  if (Device == nullptr || fenster == nullptr) return D3DERR_INVALIDCALL;
  PresentParameter.BackBufferWidth = fenster->Breite;
  PresentParameter.BackBufferHeight = fenster->Hoehe;
  PresentParameter.hDeviceWindow = fenster;
  GlSwapChain* neu = nullptr;
  // The new chain is created before the old one is released, so a failure leaves the old chain in
  // place.
  const HRESULT r = Device->CreateAdditionalSwapChain(PresentParameter, &neu);
  if (FAILED(r)) return r;
  if (SwapChain != nullptr) SwapChain->Release();
  SwapChain = neu;
  // The back buffer size has changed, so the aspect ratio has to be worked out again or the
  // picture would be stretched.
  return SetProjection();
}

// ---- textures -------------------------------------------------------------------
HRESULT CD3DrawSystem::LadeSystemtexturen() {
  return LadeTexturfeld(SystemTexturen, Anwendungsdaten.Systemtexturliste, projekt::Systemtexturordner(), Device,
                        "LadeSystemtexturen:1");
}

HRESULT CD3DrawSystem::LadeProjektTexturen() {
  return LadeTexturfeld(ProjektTexturen, Anwendungsdaten.Projekttexturliste, projekt::Projekttexturordner(), Device,
                        "LadeProjektTexturen:1");
}

HRESULT CD3DrawSystem::AppendProjektTexture(const char* name) {
  const Texturliste& liste = Anwendungsdaten.Projekttexturliste;
  return HaengeTexturAn(ProjektTexturen, liste, liste.Anzahl(), projekt::Projekttexturordner(), name, Device,
                        "AppendProjektTexture:1");
}

HRESULT CD3DrawSystem::ReleaseSystemtexturen() {
  SystemTexturen.Freigeben();
  return D3D_OK;
}

HRESULT CD3DrawSystem::ReleaseProjektTexturen() {
  ProjektTexturen.Freigeben();
  return D3D_OK;
}

// The context holds plain pointers into this object's texture arrays and must not be kept across a
// release or reload. CreatePartMesh and CreateMeshes therefore make a fresh one for each call.
MeshBauKontext CD3DrawSystem::BauKontext() const {
  MeshBauKontext k;
  k.Device = Device;
  k.SystemTexturen = SystemTexturen.Daten();
  k.SystemTexturAnzahl = SystemTexturen.Laenge();
  k.ProjektTexturen = ProjektTexturen.Daten();
  k.ProjektTexturAnzahl = ProjektTexturen.Laenge();
  k.Aktualisierungsfreigabe = Aktualisierungsfreigabe;
  return k;
}

// The leading :: selects the free functions; without it these methods would hide them.
HRESULT CD3DrawSystem::CreatePartMesh(int koerper) { return ::CreatePartMesh(Stationsindex, koerper, BauKontext()); }
HRESULT CD3DrawSystem::CreateMeshes() { return ::CreateMeshes(Stationsindex, BauKontext()); }
