/*
 * Turns the current GL context, or a table from a replacement factory, into Direct3D-style
 * adapters and picks the adapter, device type and mode for a new device. Direct3DCreate9 builds
 * the Direct3D9 object, EnumeriereAdapter questions it and fills the global Adaptertabelle, and
 * ErzeugeDevice reads the choice back from that table. The order matters: with an empty table
 * ErzeugeDevice returns 0 and creates nothing. The choice is held in three indices, Gewaehlt,
 * AktuellesGeraet and AktuellerModus, each of which must stay below its count.
 */
#include "scene3d/DeviceSetup.h"

#include <algorithm>
#include <cstdarg>

#include "model/Globals.h"

AdaptertabelleSatz Adaptertabelle;

namespace {
// The constant exists only so that its initialiser registers the callback at program start; the
// callback puts the table back to its empty default state.
const bool adapterGemeldet = MeldeRuecksetzer([] { Adaptertabelle = AdaptertabelleSatz(); });
}

namespace {

// A function-local static is built on first use, so the factory can be set even while other
// globals are still being initialised. An empty factory means the GL context is used.
Direct3DFabrik& Fabrik() {
  static Direct3DFabrik f;
  return f;
}

// The order matters when an adapter has many modes: candidates are collected format by format, so
// the later formats are the ones cut off at MaxKandidaten.
constexpr D3DFORMAT AdapterFormate[5] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A2R10G10B10, D3DFMT_X1R5G5B5,
                                         D3DFMT_A1R5G5B5};
// Order of preference, first hit wins. An adapter offering D32, D24X8 and D16 therefore gets
// D24X8, not the deeper D32.
constexpr D3DFORMAT Tiefenfolge[6] = {D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D24S8, D3DFMT_D32, D3DFMT_D16, D3DFMT_D15S1};

bool Enthaelt(const std::vector<D3DFORMAT>& v, D3DFORMAT f) { return std::find(v.begin(), v.end(), f) != v.end(); }

// Working record of the enumeration: what the device type being examined can do with one colour
// format. It is refilled for HAL and then for REF, and its values are copied into each accepted
// mode.
struct Formateintrag {
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  bool Bestaetigt = false;
  DWORD Verhalten = 0;
  D3DFORMAT Tiefe = D3DFMT_UNKNOWN;
};

}  // namespace

HRESULT Direct3D9::GetAdapterDisplayMode(UINT adapter, Anzeigemodus& modus) const {
  if (FAILED(DesktopFehler)) return DesktopFehler;
  if (adapter >= Adapter.size()) return D3DERR_INVALIDCALL;
  modus = Desktop;
  return D3D_OK;
}

UINT Direct3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) const {
  if (adapter >= Adapter.size()) return 0;
  const auto& m = Adapter[adapter].Modi;
  return static_cast<UINT>(
      std::count_if(m.begin(), m.end(), [&](const Anzeigemodus& a) { return a.Format == format; }));
}

// The index i counts only modes of the given format, matching GetAdapterModeCount. With modes
// X8R8G8B8, X1R5G5B5, X8R8G8B8, index 1 for X8R8G8B8 gives the third entry. On false, modus is
// left unchanged.
bool Direct3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT i, Anzeigemodus& modus) const {
  if (adapter >= Adapter.size()) return false;
  UINT n = 0;
  for (const auto& m : Adapter[adapter].Modi) {
    if (m.Format != format) continue;
    if (n++ == i) {
      modus = m;
      return true;
    }
  }
  return false;
}

bool Direct3D9::CheckDeviceType(UINT adapter, DWORD typ, D3DFORMAT format) const {
  if (adapter >= Adapter.size()) return false;
  const auto& a = Adapter[adapter];
  // Any type other than HAL is answered from the REF list; only CreateDevice rejects unknown
  // types.
  return Enthaelt(typ == D3DDEVTYPE_HAL ? a.HalFormate : a.RefFormate, format);
}

bool Direct3D9::CheckDepthStencil(UINT adapter, DWORD typ, D3DFORMAT format, D3DFORMAT tiefe) const {
  // A depth format counts only together with a usable colour format. This keeps HAL out for a
  // software renderer, whose HAL depth list is filled although its HAL colour list is empty.
  if (!CheckDeviceType(adapter, typ, format)) return false;
  const auto& a = Adapter[adapter];
  return Enthaelt(typ == D3DDEVTYPE_HAL ? a.HalTiefenformate : a.RefTiefenformate, tiefe);
}

Geraetefaehigkeiten Direct3D9::GetDeviceCaps(UINT adapter, DWORD typ) const {
  if (adapter >= Adapter.size()) return {};
  return typ == D3DDEVTYPE_HAL ? Adapter[adapter].Hal : Adapter[adapter].Ref;
}

// The behaviour flags are accepted but not used here. The output is cleared before the remaining
// checks, so a failed call leaves null rather than an old pointer; on success the caller receives
// the newly allocated device.
HRESULT Direct3D9::CreateDevice(UINT adapter, DWORD typ, DWORD, const D3DPRESENT_PARAMETERS& pp,
                                IDirect3DDevice9** device) const {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  *device = nullptr;
  // A preset error wins over the argument checks, so a table can force the creation to fail.
  if (FAILED(GeraeteFehler)) return GeraeteFehler;
  if (adapter >= Adapter.size() || (typ != D3DDEVTYPE_HAL && typ != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
  *device = new IDirect3DDevice9(pp);
  return D3D_OK;
}

Adapterangaben AdapterAusGlKontext(const GlKontextinfo& info, UINT desktopBreite, UINT desktopHoehe) {
  Adapterangaben a;
  a.Kennung.Treiber = "OpenGL";
  a.Kennung.Beschreibung = info.Renderer + " (OpenGL " + info.Version + ")";
  a.Kennung.Geraetename = info.Hersteller;
  // The colour format the context really has.
  D3DFORMAT format = D3DFMT_X8R8G8B8;
  // 24 colour bits meet neither test and keep X8R8G8B8; 30 give A2R10G10B10 and 16 give X1R5G5B5.
  if (info.Farbbits >= 30)
    format = D3DFMT_A2R10G10B10;
  else if (info.Farbbits <= 16)
    format = D3DFMT_X1R5G5B5;
  static constexpr UINT Standard[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},
                                         {1280, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}};
  for (const auto& s : Standard) a.Modi.push_back({s[0], s[1], 0, format});
  // An unknown desktop size of 0 adds no mode. A size already in the standard list, such as
  // 1920x1080, appears twice here and is reduced to one by the enumeration.
  if (desktopBreite > 0 && desktopHoehe > 0) a.Modi.push_back({desktopBreite, desktopHoehe, 0, format});
  (info.Software ? a.RefFormate : a.HalFormate).push_back(format);
  // A hardware context serves REF as well, so both device types can be accepted; a software
  // context leaves the HAL list empty.
  if (!info.Software) a.RefFormate.push_back(format);
  std::vector<D3DFORMAT> tiefen;
  // These lists only say what is available; the choice among them follows Tiefenfolge. The stencil
  // format is offered only from 8 stencil bits on.
  if (info.Tiefenbits >= 32)
    tiefen = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16};
  else if (info.Tiefenbits >= 24)
    tiefen = info.Schablonenbits >= 8 ? std::vector<D3DFORMAT>{D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D16}
                                      : std::vector<D3DFORMAT>{D3DFMT_D24X8, D3DFMT_D16};
  else
    tiefen = {D3DFMT_D16};
  a.HalTiefenformate = tiefen;
  a.RefTiefenformate = tiefen;
  a.Hal = {!info.Software, !info.Software};
  a.Ref = {};
  return a;
}

void SetzeDirect3DFabrik(Direct3DFabrik fabrik) { Fabrik() = std::move(fabrik); }

std::unique_ptr<Direct3D9> Direct3DCreate9(UINT desktopBreite, UINT desktopHoehe) {
  if (Fabrik()) return Fabrik()(desktopBreite, desktopHoehe);
  GlKontextinfo info;
  if (!LiesGlKontext(info)) return nullptr;
  auto d3d = std::make_unique<Direct3D9>();
  d3d->Adapter.push_back(AdapterAusGlKontext(info, desktopBreite, desktopHoehe));
  // The standard modes are added unconditionally, so front() has an element even when the desktop
  // size is 0.
  const D3DFORMAT f = d3d->Adapter[0].Modi.front().Format;
  d3d->Desktop = {desktopBreite, desktopHoehe, 0, f};
  return d3d;
}

void Protokolliere(std::FILE* log, const char* format, ...) {
  if (log == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(log, format, args);
  va_end(args);
}

// Returns 1 and sets tiefe to the first accepted format in Tiefenfolge; on 0, tiefe keeps the
// caller's value.
int FindeDepthStencilFormat(const Direct3D9& d3d, UINT adapter, DWORD typ, D3DFORMAT format, D3DFORMAT& tiefe) {
  for (D3DFORMAT t : Tiefenfolge) {
    if (d3d.CheckDepthStencil(adapter, typ, format, t)) {
      tiefe = t;
      return 1;
    }
  }
  return 0;
}

// Fills the table slot by slot. A slot is written first and counted only if it proves usable, so a
// rejected adapter or device is overwritten by the next one. Entries at or beyond a count may hold
// leftovers and must not be read.
int EnumeriereAdapter(const Direct3D9& d3d, UINT desktopBreite, UINT desktopHoehe, std::FILE* log) {
  AdaptertabelleSatz& tab = Adaptertabelle;
  tab.Anzahl = 0;
  tab.Gewaehlt = 0;
  tab.HalVorhanden = false;
  tab.HalModusAkzeptiert = false;
  for (UINT a = 0; a < d3d.GetAdapterCount(); ++a) {
    if (tab.Anzahl >= static_cast<UINT>(MaxAdapter)) break;  // no room for more accepted adapters
    Adapterdaten& slot = tab.Adapter[tab.Anzahl];
    slot = Adapterdaten{};
    slot.Kennung = d3d.Adapter[a].Kennung;
    // The slot number can differ from the adapter number: if adapter 0 is rejected and adapter 1
    // accepted, slot 0 holds Ordinal 1. ErzeugeDevice needs the Ordinal to address the right
    // adapter.
    slot.Ordinal = a;

    std::vector<Anzeigemodus> kandidaten;
    std::vector<Formateintrag> formate;
    for (D3DFORMAT f : AdapterFormate) {
      const UINT n = d3d.GetAdapterModeCount(a, f);
      for (UINT i = 0; i < n; ++i) {
        Anzeigemodus m;
        if (!d3d.EnumAdapterModes(a, f, i, m)) continue;
        if (m.Breite < 640 || m.Hoehe < 480) continue;
        // The refresh rate is left out of the comparison, so 1024x768 at 60 and at 75 Hz become
        // one candidate, stored with rate 0.
        const bool doppelt = std::any_of(kandidaten.begin(), kandidaten.end(), [&](const Anzeigemodus& k) {
          return k.Breite == m.Breite && k.Hoehe == m.Hoehe && k.Format == m.Format;
        });
        if (doppelt || kandidaten.size() >= static_cast<std::size_t>(MaxKandidaten)) continue;
        m.Bildrate = 0;
        kandidaten.push_back(m);
        const bool bekannt =
            std::any_of(formate.begin(), formate.end(), [&](const Formateintrag& e) { return e.Format == m.Format; });
        if (!bekannt && formate.size() < static_cast<std::size_t>(MaxFormate))
          formate.push_back({m.Format, false, 0, D3DFMT_UNKNOWN});
      }
    }
    // Groups the modes by format, highest enum value first, then by rising width and height. The
    // search for the desktop mode below takes the first match, so this order also decides which
    // format is preselected.
    std::stable_sort(kandidaten.begin(), kandidaten.end(), [](const Anzeigemodus& x, const Anzeigemodus& y) {
      if (x.Format != y.Format) return x.Format > y.Format;
      if (x.Breite != y.Breite) return x.Breite < y.Breite;
      return x.Hoehe < y.Hoehe;
    });

    // HAL must come first: device 0 becomes the preselected one, and the check at the end reads a
    // REF there as HAL having failed on that adapter.
    for (DWORD typ : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
      if (slot.Geraeteanzahl >= static_cast<UINT>(MaxGeraete)) break;
      Geraetedaten& g = slot.Geraete[slot.Geraeteanzahl];
      g = Geraetedaten{};
      g.Typ = typ;
      g.Faehigkeiten = d3d.GetDeviceCaps(a, typ);
      g.Beschreibung = typ == D3DDEVTYPE_HAL ? "HAL" : "REF";
      for (Formateintrag& e : formate) {
        // Clears the verdict of the previous device type; otherwise a format confirmed for HAL
        // would also pass for REF.
        e.Bestaetigt = false;
        e.Tiefe = D3DFMT_UNKNOWN;
        if (!d3d.CheckDeviceType(a, typ, e.Format)) continue;
        // Set before the depth test, so HalVorhanden without HalModusAkzeptiert means that HAL
        // knew a colour format but found no matching depth format.
        if (typ == D3DDEVTYPE_HAL) tab.HalVorhanden = true;
        if (g.Faehigkeiten.HardwareTnL && g.Faehigkeiten.PureDevice)
          e.Verhalten = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
        else if (g.Faehigkeiten.HardwareTnL)
          e.Verhalten = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        else
          e.Verhalten = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        e.Bestaetigt = FindeDepthStencilFormat(d3d, a, typ, e.Format, e.Tiefe) != 0;
      }
      for (const Anzeigemodus& k : kandidaten) {
        for (const Formateintrag& e : formate) {
          if (!e.Bestaetigt || e.Format != k.Format) continue;
          if (g.Modusanzahl >= static_cast<UINT>(MaxModi)) break;
          // Each format has one entry in formate, so a candidate yields at most one mode; 100
          // candidates therefore stay below the 150 places.
          g.Modi[g.Modusanzahl++] = {k.Breite, k.Hoehe, k.Format, e.Verhalten, e.Tiefe};
          if (typ == D3DDEVTYPE_HAL) tab.HalModusAkzeptiert = true;
        }
      }
      // Preselects the mode with the desktop's size. Without a match the index stays 0, the first
      // mode in sorted order.
      for (UINT i = 0; i < g.Modusanzahl; ++i) {
        if (g.Modi[i].Breite == desktopBreite && g.Modi[i].Hoehe == desktopHoehe) {
          g.AktuellerModus = i;
          break;
        }
      }
      if (g.Modusanzahl > 0) {
        ++slot.Geraeteanzahl;
        Protokolliere(log, "   -> Device: %s\n", g.Beschreibung);
      }
    }
    if (slot.Geraeteanzahl > 0) {
      ++tab.Anzahl;
      Protokolliere(log, "   -> Adapter akzeptiert: %s \n", slot.Kennung.Beschreibung.c_str());
    }
  }
  if (tab.Anzahl == 0) {
    Protokolliere(log, "D3D_Init Fehler: Kein geeignetes Device \n");
    return 0;
  }
  tab.Gewaehlt = 0;
  Adapterdaten& gewaehlt = tab.Adapter[0];
  gewaehlt.AktuellesGeraet = 0;
  // Only explains in the log why the reference device was chosen; the result is still 1. Both
  // flags cover all adapters examined, not just the chosen one.
  if (gewaehlt.Geraete[0].Typ == D3DDEVTYPE_REF) {
    if (!tab.HalVorhanden)
      Protokolliere(log, "D3D_Init Fehler: Kein HAL \n");
    else if (!tab.HalModusAkzeptiert)
      Protokolliere(log, "D3D_Init Fehler: Unkompatibel \n");
  }
  return 1;
}

// Gives the storage size per pixel, so the 15-bit colour formats count as 16. Every format not
// listed, D3DFMT_UNKNOWN included, gives 32.
int Farbtiefe(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_R5G6B5:
      return 16;
    default:
      return 32;
  }
}

std::string Geraetebeschreibung(const Adapterdaten& adapter, const Geraetedaten& geraet, const Modusdaten& modus) {
  const bool hal = geraet.Typ == D3DDEVTYPE_HAL;
  std::string s = hal ? "HAL" : (geraet.Typ == D3DDEVTYPE_REF ? "REF" : "");
  // The pure flag counts only together with hardware vertex processing, so this test must precede
  // the plain hardware test, which would match as well.
  if ((modus.Verhalten & D3DCREATE_PUREDEVICE) && (modus.Verhalten & D3DCREATE_HARDWARE_VERTEXPROCESSING))
    s += hal ? " (TnL Hardware exklusiv)" : " (TnL HW exklusiv simuliert)";
  else if (modus.Verhalten & D3DCREATE_HARDWARE_VERTEXPROCESSING)
    s += hal ? " (TnL Hardware)" : " (TnL HW simuliert)";
  else
    s += " (TnL in Software)";
  if (hal) s += ": " + adapter.Kennung.Beschreibung;
  return s;
}

std::string Moduszeile(const Modusdaten& modus) {
  // An unlisted depth format leaves this part empty. For 800x600, X1R5G5B5 and D16 the line reads
  // "Mode: 800x600 16 Bit 16/0 Bit Depth/Stencil Buffer".
  const char* tiefe = "";
  switch (modus.Tiefenformat) {
    case D3DFMT_D16:
      tiefe = "16/0 Bit Depth/Stencil Buffer";
      break;
    case D3DFMT_D15S1:
      tiefe = "15/1 Bit Depth/Stencil Buffer";
      break;
    case D3DFMT_D24X8:
      tiefe = "24/0 Bit Depth/Stencil Buffer";
      break;
    case D3DFMT_D24S8:
      tiefe = "24/8 Bit Depth/Stencil Buffer";
      break;
    case D3DFMT_D24X4S4:
      tiefe = "24/4 Bit Depth/Stencil Buffer";
      break;
    case D3DFMT_D32:
      tiefe = "32/0 Bit Depth/Stencil Buffer";
      break;
    default:
      break;
  }
  // The colour depth named is the mode's own, not a fixed figure.
  char text[160];
  std::snprintf(text, sizeof text, "Mode: %ux%u %d Bit %s", modus.Breite, modus.Hoehe, Farbtiefe(modus.Format), tiefe);
  return text;
}

int ErzeugeDevice(const Direct3D9& d3d, Zielfenster* fenster, D3DPRESENT_PARAMETERS& pp, IDirect3DDevice9** device,
                  std::FILE* log) {
  *device = nullptr;
  const AdaptertabelleSatz& tab = Adaptertabelle;
  // Each index is checked against its count before use, since entries beyond the counts may be
  // stale. On these early returns pp is untouched and *device is null.
  if (tab.Anzahl == 0 || tab.Gewaehlt >= tab.Anzahl) return 0;
  const Adapterdaten& adapter = tab.Adapter[tab.Gewaehlt];
  if (adapter.AktuellesGeraet >= adapter.Geraeteanzahl) return 0;
  const Geraetedaten& geraet = adapter.Geraete[adapter.AktuellesGeraet];
  if (geraet.AktuellerModus >= geraet.Modusanzahl) return 0;
  const Modusdaten& modus = geraet.Modi[geraet.AktuellerModus];

  // Starts from defaults so that no setting from an earlier call survives. The device is windowed,
  // hence the refresh rate of 0, while the back buffer takes the size of the chosen mode.
  pp = D3DPRESENT_PARAMETERS{};
  pp.BackBufferWidth = modus.Breite;
  pp.BackBufferHeight = modus.Hoehe;
  pp.BackBufferFormat = modus.Format;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = geraet.Multisample;
  pp.SwapEffect = D3DSWAPEFFECT_COPY;
  pp.hDeviceWindow = fenster;
  pp.Windowed = 1;
  pp.EnableAutoDepthStencil = 1;
  pp.AutoDepthStencilFormat = modus.Tiefenformat;
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  pp.FullScreen_RefreshRateInHz = 0;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

  if (FAILED(d3d.CreateDevice(adapter.Ordinal, geraet.Typ, modus.Verhalten, pp, device)) || *device == nullptr) {
    Protokolliere(log, "D3D_Init Fehler: CreateDevice() failed \n");
    return 0;
  }
  Protokolliere(log, "   -- Enumeration beendet -- \n");
  Protokolliere(log, "   Device [%s] aktiviert! \n", Geraetebeschreibung(adapter, geraet, modus).c_str());
  Protokolliere(log, "   %s \n", Moduszeile(modus).c_str());
  (*device)->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  (*device)->SetRenderState(D3DRS_LIGHTING, 1);
  (*device)->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  (*device)->SetRenderState(D3DRS_ZENABLE, 1);
  (*device)->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  (*device)->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  return 1;
}
