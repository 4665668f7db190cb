#pragma once
// Device set-up of the scene objects: the Direct3D object as a table of
// adapters (filled from the current GL context in the program, injected in
// tests), the global adapter table that the enumeration fills, the choice
// of adapter, device type and mode, the device log lines and the device
// creation.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlDevice.h"

inline constexpr DWORD D3DDEVTYPE_HAL = 1;
inline constexpr DWORD D3DDEVTYPE_REF = 2;
inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr DWORD D3DCREATE_PUREDEVICE = 0x10;

inline constexpr int MaxAdapter = 20;
inline constexpr int MaxGeraete = 5;
inline constexpr int MaxModi = 150;
inline constexpr int MaxKandidaten = 100;
inline constexpr int MaxFormate = 20;

struct Adapterkennung {
  std::string Treiber, Beschreibung, Geraetename;
  DWORD Treiberversion = 0, Hersteller = 0, Geraet = 0, Subsystem = 0, Revision = 0, Zertifizierung = 0;
};

struct Anzeigemodus {
  UINT Breite = 0, Hoehe = 0, Bildrate = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct Geraetefaehigkeiten {
  bool HardwareTnL = false;
  bool PureDevice = false;
};

struct Modusdaten {
  UINT Breite = 0, Hoehe = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  DWORD Verhalten = 0;
  D3DFORMAT Tiefenformat = D3DFMT_UNKNOWN;
};

struct Geraetedaten {
  DWORD Typ = 0;
  Geraetefaehigkeiten Faehigkeiten;
  const char* Beschreibung = "";
  UINT Modusanzahl = 0;
  Modusdaten Modi[MaxModi];
  UINT AktuellerModus = 0;
  DWORD Multisample = 0;
};

struct Adapterdaten {
  Adapterkennung Kennung;
  UINT Ordinal = 0;  // the adapter's number in the Direct3D object
  UINT Geraeteanzahl = 0;
  Geraetedaten Geraete[MaxGeraete];
  UINT AktuellesGeraet = 0;
};

struct AdaptertabelleSatz {
  UINT Anzahl = 0;
  UINT Gewaehlt = 0;
  Adapterdaten Adapter[MaxAdapter];
  // Flags of the last enumeration.
  bool HalVorhanden = false;
  bool HalModusAkzeptiert = false;
};
extern AdaptertabelleSatz Adaptertabelle;

// One adapter as the Direct3D object reports it.
struct Adapterangaben {
  Adapterkennung Kennung;
  std::vector<Anzeigemodus> Modi;
  std::vector<D3DFORMAT> HalFormate;  // formats the HAL device renders with (full screen)
  std::vector<D3DFORMAT> RefFormate;
  std::vector<D3DFORMAT> HalTiefenformate;  // depth-stencil formats each device type accepts
  std::vector<D3DFORMAT> RefTiefenformate;
  Geraetefaehigkeiten Hal{true, true}, Ref{};
};

// The Direct3D object: what the enumeration may ask and the device creation.
class Direct3D9 {
 public:
  std::vector<Adapterangaben> Adapter;
  Anzeigemodus Desktop{1280, 1024, 0, D3DFMT_X8R8G8B8};
  HRESULT DesktopFehler = D3D_OK;  // result of reading the desktop mode
  HRESULT GeraeteFehler = D3D_OK;  // result of the device creation

  UINT GetAdapterCount() const { return static_cast<UINT>(Adapter.size()); }
  HRESULT GetAdapterDisplayMode(UINT adapter, Anzeigemodus& modus) const;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) const;
  bool EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT i, Anzeigemodus& modus) const;
  bool CheckDeviceType(UINT adapter, DWORD typ, D3DFORMAT format) const;
  bool CheckDepthStencil(UINT adapter, DWORD typ, D3DFORMAT format, D3DFORMAT tiefe) const;
  Geraetefaehigkeiten GetDeviceCaps(UINT adapter, DWORD typ) const;
  HRESULT CreateDevice(UINT adapter, DWORD typ, DWORD verhalten, const D3DPRESENT_PARAMETERS& pp,
                       IDirect3DDevice9** device) const;
};

// The adapter of the current GL context: one adapter; a hardware GL renders
// as HAL, a software renderer only as REF. Its description names the GL
// renderer and version.
Adapterangaben AdapterAusGlKontext(const GlKontextinfo& info, UINT desktopBreite, UINT desktopHoehe);

// Creates the Direct3D object; null when there is no GL context. Tests
// replace the factory with one that returns an injected table.
using Direct3DFabrik = std::function<std::unique_ptr<Direct3D9>(UINT desktopBreite, UINT desktopHoehe)>;
void SetzeDirect3DFabrik(Direct3DFabrik fabrik);  // empty: the GL context
std::unique_ptr<Direct3D9> Direct3DCreate9(UINT desktopBreite, UINT desktopHoehe);

// Writes one log line when the log is open.
void Protokolliere(std::FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// 1 when an adapter was accepted; fills Adaptertabelle.
int EnumeriereAdapter(const Direct3D9& d3d, UINT desktopBreite, UINT desktopHoehe, std::FILE* log);
int FindeDepthStencilFormat(const Direct3D9& d3d, UINT adapter, DWORD typ, D3DFORMAT format, D3DFORMAT& tiefe);
// "HAL (TnL Hardware exklusiv): <adapter>" and the like.
std::string Geraetebeschreibung(const Adapterdaten& adapter, const Geraetedaten& geraet, const Modusdaten& modus);
// "Mode: 1280x1024 32 Bit 24/0 Bit Depth/Stencil Buffer"
std::string Moduszeile(const Modusdaten& modus);
int Farbtiefe(D3DFORMAT format);
// Fills pp from the chosen mode and creates the device; 1 created, 0 failed.
int ErzeugeDevice(const Direct3D9& d3d, Zielfenster* fenster, D3DPRESENT_PARAMETERS& pp, IDirect3DDevice9** device,
                  std::FILE* log);
