// Adapter enumeration, device choice and the device log, on injected
// adapter tables; device creation on the offscreen context.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RenderSupport.h"

namespace rendertest {
namespace {

// Reads in binary mode so that line ends stay as written and the tests can compare a log byte for
// byte. A file that cannot be opened gives an empty string, the same result as an empty file, so a
// test about a missing file has to ask the file system instead.
std::string LiesDatei(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An empty format list leaves that device type without a usable mode. The default depth formats
// differ on purpose of comparison: D24X8 for HAL and D16 for REF, so the depth format of a
// finished mode also tells which device type supplied it.
Adapterangaben Adapter(const std::string& name, std::vector<D3DFORMAT> hal, std::vector<D3DFORMAT> ref,
                       std::vector<D3DFORMAT> halTiefe = {D3DFMT_D24X8},
                       std::vector<D3DFORMAT> refTiefe = {D3DFMT_D16}) {
  Adapterangaben a;
  a.Kennung.Beschreibung = name;
  // Three 32 bit modes and one 16 bit mode. A mode counts only for a device type whose format list
  // holds its format, so an adapter given just X1R5G5B5 is left with 800x600 alone.
  a.Modi = {{640, 480, 60, D3DFMT_X8R8G8B8},
            {1024, 768, 60, D3DFMT_X8R8G8B8},
            {1280, 1024, 75, D3DFMT_X8R8G8B8},
            {800, 600, 60, D3DFMT_X1R5G5B5}};
  a.HalFormate = std::move(hal);
  a.RefFormate = std::move(ref);
  a.HalTiefenformate = std::move(halTiefe);
  a.RefTiefenformate = std::move(refTiefe);
  return a;
}

// Runs the enumeration with a log file and returns its text.
std::string Enumeriere(const Direct3D9& d3d, const std::string& pfad, int& ergebnis, UINT w = 1280, UINT h = 1024) {
  // Mode "wb" empties an existing file, so a loop can use one path again and each case sees only
  // its own lines.
  std::FILE* log = std::fopen(pfad.c_str(), "wb");
  ergebnis = EnumeriereAdapter(d3d, w, h, log);
  // The log must be closed before it is read, because buffered text may not have reached the file
  // until then.
  std::fclose(log);
  return LiesDatei(pfad);
}

class DeviceSetupTest : public SzenenFixture {};

// One row of the choice test. The log is compared as a whole, so an extra, missing or reordered
// line fails the case. The adapter count means accepted adapters, not those put in.
struct Wahlfall {
  const char* name;
  std::vector<Adapterangaben> adapter;
  int ergebnis;
  UINT adapteranzahl;
  DWORD geraetetyp;  // of the chosen device, 0 none
  std::string log;
};

TEST_F(DeviceSetupTest, ChoiceAndLogForAdapterSets) {
  // A missing HAL has two different messages. Without any HAL format the log ends with "Kein HAL";
  // with a fitting format but an empty depth list, as in HalOhneTiefenpuffer, it ends with
  // "Unkompatibel". Both fall back to REF and still return 1. Only a set without any accepted
  // adapter returns 0.
  const std::vector<Wahlfall> faelle = {
      {"HalUndRef",
       {Adapter("Karte A", {D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8})},
       1,
       1,
       D3DDEVTYPE_HAL,
       "   -> Device: HAL\n   -> Device: REF\n   -> Adapter akzeptiert: Karte A \n"},
      {"KeinHal",
       {Adapter("Soft", {}, {D3DFMT_X8R8G8B8})},
       1,
       1,
       D3DDEVTYPE_REF,
       "   -> Device: REF\n   -> Adapter akzeptiert: Soft \nD3D_Init Fehler: Kein HAL \n"},
      {"HalOhneTiefenpuffer",
       {Adapter("Alt", {D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8}, {})},
       1,
       1,
       D3DDEVTYPE_REF,
       "   -> Device: REF\n   -> Adapter akzeptiert: Alt \nD3D_Init Fehler: Unkompatibel \n"},
      {"NichtsPasst", {Adapter("Leer", {}, {})}, 0, 0, 0, "D3D_Init Fehler: Kein geeignetes Device \n"},
      {"KeinAdapter", {}, 0, 0, 0, "D3D_Init Fehler: Kein geeignetes Device \n"},
      {"ErsterAbgelehntZweiterGewaehlt",
       {Adapter("Leer", {}, {}), Adapter("Gut", {D3DFMT_X1R5G5B5}, {})},
       1,
       1,
       D3DDEVTYPE_HAL,
       "   -> Device: HAL\n   -> Adapter akzeptiert: Gut \n"},
  };
  for (const Wahlfall& f : faelle) {
    SCOPED_TRACE(f.name);
    Direct3D9 d3d;
    d3d.Adapter = f.adapter;
    // No case expects -1, so a result that was never assigned cannot pass by chance.
    int ergebnis = -1;
    EXPECT_EQ(Enumeriere(d3d, tempdir + "/log.txt", ergebnis), f.log);
    EXPECT_EQ(ergebnis, f.ergebnis);
    // The table is shared by all cases. NichtsPasst expects 0 right after a case that left 1
    // entry, so each enumeration has to start the count afresh.
    EXPECT_EQ(Adaptertabelle.Anzahl, f.adapteranzahl);
    // Without an accepted adapter there is no chosen entry to look up, so the indices are read
    // only when a device is expected.
    if (f.geraetetyp != 0) {
      const Adapterdaten& a = Adaptertabelle.Adapter[Adaptertabelle.Gewaehlt];
      EXPECT_EQ(a.Geraete[a.AktuellesGeraet].Typ, f.geraetetyp);
    }
  }
  // The second adapter of the last case keeps its own number for the device creation.
  EXPECT_EQ(Adaptertabelle.Adapter[0].Ordinal, 1u);
}

TEST_F(DeviceSetupTest, ModesSortedSmallModesSkippedDesktopModeCurrent) {
  Direct3D9 d3d;
  // HAL gets both formats so that the 16 bit mode survives too and the sort by format has
  // something to order.
  Adapterangaben a = Adapter("A", {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5}, {});
  a.Modi.push_back({320, 240, 60, D3DFMT_X8R8G8B8});   // too small
  a.Modi.push_back({1024, 768, 85, D3DFMT_X8R8G8B8});  // same size and format again
  a.Modi.push_back({1024, 600, 60, D3DFMT_X8R8G8B8});
  d3d.Adapter = {a};
  ASSERT_EQ(EnumeriereAdapter(d3d, 1024, 768, nullptr), 1);
  const Geraetedaten& g = Adaptertabelle.Adapter[0].Geraete[0];
  // Four modes from the helper and three added make seven. 320x240 is dropped as too small and the
  // second 1024x768 as a repeat, since the refresh rate does not make a mode distinct. Five
  // remain.
  ASSERT_EQ(g.Modusanzahl, 5u);
  // Larger format code first, then width, then height.
  EXPECT_EQ(g.Modi[0].Format, D3DFMT_X1R5G5B5);
  EXPECT_EQ(g.Modi[0].Breite, 800u);
  EXPECT_EQ(g.Modi[1].Breite, 640u);
  EXPECT_EQ(g.Modi[2].Breite, 1024u);
  EXPECT_EQ(g.Modi[2].Hoehe, 600u);
  EXPECT_EQ(g.Modi[3].Hoehe, 768u);
  EXPECT_EQ(g.Modi[4].Breite, 1280u);
  // The desktop is 1024x768. In sorted order 800x600 in 16 bit comes first, then 640x480,
  // 1024x600, 1024x768 and 1280x1024, which puts it at index 3.
  EXPECT_EQ(g.AktuellerModus, 3u);
  EXPECT_EQ(g.Modi[3].Tiefenformat, D3DFMT_D24X8);
  EXPECT_EQ(g.Modi[3].Verhalten, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
  // A desktop that is not in the list leaves the first sorted mode current.
  ASSERT_EQ(EnumeriereAdapter(d3d, 600, 400, nullptr), 1);
  EXPECT_EQ(Adaptertabelle.Adapter[0].Geraete[0].AktuellerModus, 0u);
}

TEST_F(DeviceSetupTest, TablesStayWithinTheirBounds) {
  Direct3D9 d3d;
  Adapterangaben a = Adapter("Viele", {D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8}, {D3DFMT_D24X8}, {D3DFMT_D24X8});
  // Widths run from 640 to 939. The first repeats the 640x480 mode of the helper and the 16 bit
  // mode has no fitting format, so 302 distinct usable modes compete for the places in the table.
  for (UINT i = 0; i < 300; ++i) a.Modi.push_back({640 + i, 480, 60, D3DFMT_X8R8G8B8});
  for (int i = 0; i < 25; ++i) d3d.Adapter.push_back(a);
  ASSERT_EQ(EnumeriereAdapter(d3d, 1280, 1024, nullptr), 1);
  EXPECT_EQ(Adaptertabelle.Anzahl, static_cast<UINT>(MaxAdapter));
  for (UINT i = 0; i < Adaptertabelle.Anzahl; ++i) {
    EXPECT_LE(Adaptertabelle.Adapter[i].Geraeteanzahl, static_cast<UINT>(MaxGeraete));
    // Equality, not just an upper limit: the list has to be filled up to the bound and the surplus
    // dropped, while the enumeration still succeeds.
    EXPECT_EQ(Adaptertabelle.Adapter[i].Geraete[0].Modusanzahl, static_cast<UINT>(MaxKandidaten));
  }
}

TEST_F(DeviceSetupTest, DeviceDescriptionsAndModeLines) {
  Adapterdaten a;
  a.Kennung.Beschreibung = "Karte";
  Geraetedaten hal, ref;
  hal.Typ = D3DDEVTYPE_HAL;
  ref.Typ = D3DDEVTYPE_REF;
  struct Fall {
    DWORD verhalten;
    const char* halText;
    const char* refText;
  };
  // The vertex processing flags choose the wording. The HAL text ends with the adapter name, the
  // REF text leaves it out.
  const Fall faelle[] = {
      {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, "HAL (TnL Hardware exklusiv): Karte",
       "REF (TnL HW exklusiv simuliert)"},
      {D3DCREATE_HARDWARE_VERTEXPROCESSING, "HAL (TnL Hardware): Karte", "REF (TnL HW simuliert)"},
      {D3DCREATE_SOFTWARE_VERTEXPROCESSING, "HAL (TnL in Software): Karte", "REF (TnL in Software)"},
  };
  for (const Fall& f : faelle) {
    Modusdaten m;
    m.Verhalten = f.verhalten;
    EXPECT_EQ(Geraetebeschreibung(a, hal, m), f.halText);
    EXPECT_EQ(Geraetebeschreibung(a, ref, m), f.refText);
  }
  struct Zeile {
    D3DFORMAT format, tiefe;
    const char* text;
  };
  // The first number is the storage size of a pixel, so X1R5G5B5 counts as 16 although one bit is
  // unused. The depth part counts only used bits: D24X4S4 gives 24/4 and D24X8 gives 24/0.
  const Zeile zeilen[] = {
      {D3DFMT_X8R8G8B8, D3DFMT_D16, "Mode: 1024x768 32 Bit 16/0 Bit Depth/Stencil Buffer"},
      {D3DFMT_A8R8G8B8, D3DFMT_D15S1, "Mode: 1024x768 32 Bit 15/1 Bit Depth/Stencil Buffer"},
      {D3DFMT_X1R5G5B5, D3DFMT_D24X8, "Mode: 1024x768 16 Bit 24/0 Bit Depth/Stencil Buffer"},
      {D3DFMT_A1R5G5B5, D3DFMT_D24S8, "Mode: 1024x768 16 Bit 24/8 Bit Depth/Stencil Buffer"},
      {D3DFMT_A2R10G10B10, D3DFMT_D24X4S4, "Mode: 1024x768 32 Bit 24/4 Bit Depth/Stencil Buffer"},
      {D3DFMT_X8R8G8B8, D3DFMT_D32, "Mode: 1024x768 32 Bit 32/0 Bit Depth/Stencil Buffer"},
  };
  for (const Zeile& z : zeilen) {
    Modusdaten m{1024, 768, z.format, 0, z.tiefe};
    EXPECT_EQ(Moduszeile(m), z.text);
  }
}

TEST_F(DeviceSetupTest, DepthStencilFormatsTriedInTheirOrder) {
  Direct3D9 d3d;
  // The depth list is deliberately not in order of preference. D24S8 stands last here and is still
  // found, so the search follows its own order and not that of the adapter.
  d3d.Adapter = {Adapter("A", {D3DFMT_X8R8G8B8}, {}, {D3DFMT_D16, D3DFMT_D32, D3DFMT_D24S8})};
  D3DFORMAT t = D3DFMT_UNKNOWN;
  ASSERT_EQ(FindeDepthStencilFormat(d3d, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, t), 1);
  EXPECT_EQ(t, D3DFMT_D24S8);
  // A return of 0 means no match. REF fails here because it has no colour format, even though its
  // default depth list holds D16; the next call fails because HAL lacks X1R5G5B5.
  EXPECT_EQ(FindeDepthStencilFormat(d3d, 0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, t), 0);
  EXPECT_EQ(FindeDepthStencilFormat(d3d, 0, D3DDEVTYPE_HAL, D3DFMT_X1R5G5B5, t), 0);
}

TEST_F(DeviceSetupTest, InitWritesTheWholeLogOnInjectedTable) {
  // The factory has to be in place before the system is created, as initialisation fetches its
  // Direct3D object there. Ownership passes to the caller with the unique_ptr.
  SetzeDirect3DFabrik([](UINT, UINT) {
    auto d3d = std::make_unique<Direct3D9>();
    d3d->Adapter = {Adapter("Soft", {}, {D3DFMT_X8R8G8B8})};
    // This desktop size and format match a mode of the helper, which therefore becomes the current
    // one and shows up in the last log line.
    d3d->Desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    return d3d;
  });
  ErzeugeSystem();
  // The first three lines come from the enumeration, the others follow during device creation. The
  // depth value 16/0 is the D16 default of REF.
  EXPECT_EQ(LiesDatei(sys->Protokollpfad),
            "   -> Device: REF\n"
            "   -> Adapter akzeptiert: Soft \n"
            "D3D_Init Fehler: Kein HAL \n"
            "   -- Enumeration beendet -- \n"
            "   Device [REF (TnL in Software)] aktiviert! \n"
            "   Mode: 1024x768 32 Bit 16/0 Bit Depth/Stencil Buffer \n");
  EXPECT_EQ(sys->ProtokollDatei, nullptr);  // closed after the device creation
  EXPECT_EQ(sys->PresentParameter.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(sys->PresentParameter.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(sys->PresentParameter.SwapEffect, D3DSWAPEFFECT_COPY);
  EXPECT_EQ(sys->PresentParameter.Windowed, 1);
  EXPECT_EQ(sys->PresentParameter.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

TEST_F(DeviceSetupTest, LoggingOffWritesNoFile) {
  sys = std::make_unique<CD3DrawSystem>();
  sys->Protokollpfad = tempdir + "/Protokoll.txt";
  // The switch must be set before InitD3D, which is why the system is built by hand here.
  sys->Protokollaktiv = 0;
  fenster = {ctx.Framebuffer(), kBreite, kHoehe};
  ASSERT_EQ(sys->InitD3D(&fenster), S_OK);
  EXPECT_FALSE(std::filesystem::exists(sys->Protokollpfad));
}

TEST_F(DeviceSetupTest, UnopenableLogTurnsLoggingOff) {
  sys = std::make_unique<CD3DrawSystem>();
  // Opening a file for writing does not create folders, so this path cannot be opened.
  // Initialisation must still succeed and only give up the log.
  sys->Protokollpfad = tempdir + "/kein/Ordner/Protokoll.txt";
  fenster = {ctx.Framebuffer(), kBreite, kHoehe};
  ASSERT_EQ(sys->InitD3D(&fenster), S_OK);
  EXPECT_EQ(sys->Protokollaktiv, 0);
}

// Three failures in turn on the same system object: no Direct3D object, a failed device creation
// and a failed desktop query. Each InitD3D call must leave a state from which the next one can
// start.
TEST_F(DeviceSetupTest, FailuresOfTheDirect3DObjectAndTheDevice) {
  SetzeDirect3DFabrik([](UINT, UINT) { return std::unique_ptr<Direct3D9>(); });
  sys = std::make_unique<CD3DrawSystem>();
  sys->Protokollpfad = tempdir + "/Protokoll.txt";
  EXPECT_EQ(sys->InitD3D(&fenster), D3DERR_INVALIDCALL);
  // Asserted, since the following lines read the last message box and need one to exist.
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Direct3Draw-Initialisierung fehlgeschlagen !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Buttons(), MB::Ok);

  SetzeDirect3DFabrik([](UINT, UINT) {
    auto d3d = std::make_unique<Direct3D9>();
    d3d->Adapter = {Adapter("A", {D3DFMT_X8R8G8B8}, {})};
    d3d->GeraeteFehler = E_FAIL;
    return d3d;
  });
  EXPECT_EQ(sys->InitD3D(&fenster), D3DERR_INVALIDCALL);
  EXPECT_EQ(sys->Device, nullptr);
  // A failed device creation also gives up the Direct3D object, so no half-built state remains.
  EXPECT_FALSE(sys->Direct3D);
  const std::string log = LiesDatei(sys->Protokollpfad);
  EXPECT_NE(log.find("D3D_Init Fehler: CreateDevice() failed \n"), std::string::npos) << log;
  // In a successful run this line precedes the device line. Here the failed creation must keep it
  // out of the log.
  EXPECT_EQ(log.find("Enumeration beendet"), std::string::npos);

  SetzeDirect3DFabrik([](UINT, UINT) {
    auto d3d = std::make_unique<Direct3D9>();
    d3d->Adapter = {Adapter("A", {D3DFMT_X8R8G8B8}, {})};
    d3d->DesktopFehler = D3DERR_NOTAVAILABLE;
    return d3d;
  });
  // The error of the desktop query is passed on unchanged, unlike the device error E_FAIL above,
  // which came back as D3DERR_INVALIDCALL.
  EXPECT_EQ(sys->InitD3D(&fenster), D3DERR_NOTAVAILABLE);
  EXPECT_FALSE(sys->Direct3D);
  // Drawing without a device has to report an error rather than reach for the null pointer.
  EXPECT_EQ(sys->DrawScene(), D3DERR_INVALIDCALL);
}

TEST_F(DeviceSetupTest, TheGlContextIsOneAdapterNamedAfterItsRenderer) {
  GlKontextinfo info;
  // The expected name and device type are taken from the running context, so the test holds on a
  // graphics card as well as on a software renderer.
  ASSERT_TRUE(LiesGlKontext(info));
  sys = std::make_unique<CD3DrawSystem>();
  sys->Protokollpfad = tempdir + "/Protokoll.txt";
  fenster = {ctx.Framebuffer(), kBreite, kHoehe};
  ASSERT_EQ(sys->InitD3D(&fenster), S_OK);
  ASSERT_EQ(Adaptertabelle.Anzahl, 1u);
  const std::string beschreibung = Adaptertabelle.Adapter[0].Kennung.Beschreibung;
  EXPECT_EQ(beschreibung, info.Renderer + " (OpenGL " + info.Version + ")");
  const std::string log = LiesDatei(sys->Protokollpfad);
  EXPECT_NE(log.find("   -> Adapter akzeptiert: " + beschreibung + " \n"), std::string::npos) << log;
  const Adapterdaten& a = Adaptertabelle.Adapter[0];
  // A software renderer is presented as REF, which also brings the "Kein HAL" line into the log;
  // other contexts count as HAL.
  EXPECT_EQ(a.Geraete[a.AktuellesGeraet].Typ, info.Software ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL);
  if (info.Software) {
    EXPECT_NE(log.find("D3D_Init Fehler: Kein HAL \n"), std::string::npos) << log;
  }
}

TEST_F(DeviceSetupTest, AspectRatioFollowsTheWindowAndAZeroHeightGivesOne) {
  ErzeugeSystem();
  EXPECT_FLOAT_EQ(sys->Seitenverhaeltnis, static_cast<float>(kBreite) / kHoehe);
  // Height 0 would mean a division by zero, so the ratio falls back to 1.
  Zielfenster flach{ctx.Framebuffer(), 300, 0};
  ASSERT_EQ(sys->ErsetzeSwapChain(&flach), S_OK);
  EXPECT_FLOAT_EQ(sys->Seitenverhaeltnis, 1.0f);
  Zielfenster breit{ctx.Framebuffer(), 200, 100};
  ASSERT_EQ(sys->ErsetzeSwapChain(&breit), S_OK);
  EXPECT_FLOAT_EQ(sys->Seitenverhaeltnis, 2.0f);
  D3DXMATRIX p;
  sys->Device->GetTransform(D3DTS_PROJECTION, &p);
  D3DXMATRIX erwartet;
  D3DXMatrixPerspectiveFovLH(&erwartet, D3DX_PI / 4, 2.0f, 1.0f, 10000.0f);
  // _11 is cot(fov/2) divided by the aspect ratio, about 2.414 / 2 = 1.207, so it shows that the
  // new ratio reached the device. _33 depends only on the near and far planes, 10000 / 9999.
  EXPECT_FLOAT_EQ(p._11, erwartet._11);
  EXPECT_FLOAT_EQ(p._33, erwartet._33);
}

TEST_F(DeviceSetupTest, ConstructionTakesTheGlobalSettings) {
  Anwendungsdaten.ExecVelocity = 3.0f;
  Anwendungsdaten.LeadVelocity = 50.0f;
  Anwendungsdaten.BackgroundColorR = 1;
  Anwendungsdaten.BackgroundColorG = 2;
  Anwendungsdaten.BackgroundColorB = 3;
  Anwendungsdaten.LinearBasicBary = 0.5f;
  // The constructor alone copies the settings; no InitD3D is needed. LeadVelocity arrives scaled,
  // 50 as 0.5, while ExecVelocity reaches Linearfaktor unchanged.
  CD3DrawSystem s;
  EXPECT_FLOAT_EQ(s.Linearfaktor, 3.0f);
  EXPECT_FLOAT_EQ(s.Rotationsfaktor, 0.6f);
  EXPECT_FLOAT_EQ(s.Fuehrungsgeschwindigkeit, 0.5f);
  EXPECT_EQ(s.Hintergrundfarbe[2], 3);
  EXPECT_FLOAT_EQ(s.Kollision.BaryEpsilon, 0.5f);
  EXPECT_EQ(s.Auswahlrahmen[0], -1);
  EXPECT_FLOAT_EQ(s.Kontaktabstand, 0.02f);
  Anwendungsdaten.ExecVelocity = 9.0f;
  EXPECT_FLOAT_EQ(s.Linearfaktor, 3.0f);  // later changes reach only new objects
}

}  // namespace
}  // namespace rendertest
