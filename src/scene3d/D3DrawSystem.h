#pragma once
// The scene object of one station: device, textures and camera through which
// the station's scene is drawn, picking, and the members the simulation step
// shares with the render. Owners without a window never call InitD3D and use
// only the simulation half.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ElementRelations.h"
#include "model/SceneRecords.h"
#include "platform/gl/GlDevice.h"
#include "scene3d/DeviceSetup.h"
#include "scene3d/MeshBuilder.h"
#include "scene3d/Textures.h"

// The view state the render reads from its owning scene view.
struct Ansichtszustand {
  bool Basisgitter = true;  // "Basisgitter ausblenden" toggles it
  bool Abdunkeln = false;   // "Simulation abdunkeln"
  bool Messen = false;      // measuring palette shown
};

// The positioning tray (measuring palette) as the render sees it.
struct Messpalettenzustand {
  bool Sichtbar = false;
  int Station = -1;
  Elementverweis Element1 = KeinVerweis, Element2 = KeinVerweis;
  D3DXVECTOR3 Punkt1, Punkt2;
};

// A text of the scene: size 20 is the only one drawn. Colour 0xAARRGGBB.
struct Szenentext {
  std::string Text;  // UTF-8
  std::int32_t Groesse = 20;
  DWORD Farbe = 0;
  RECT Rechteck;      // 2D texts
  D3DXVECTOR3 Punkt;  // 3D texts
};

// Collision settings copied from the application state at construction.
struct Kollisionseinstellungen {
  float AllgemeinEpsilon = 0.0f;
  float BaryEpsilon = 0.0f;
  float KonvexEpsilon = 0.0f;
};

class CD3DrawSystem {
 public:
  CD3DrawSystem();
  virtual ~CD3DrawSystem();
  CD3DrawSystem(const CD3DrawSystem&) = delete;
  CD3DrawSystem& operator=(const CD3DrawSystem&) = delete;

  // ---- device set-up -------------------------------------------------------
  HRESULT InitD3D(Zielfenster* fenster);
  // Everything that lives in the device's GL context (textures, the font's
  // cache, the mesh buffers, the device), given back while that context is
  // current: once it is gone the names would stay in the shared GL objects.
  void GibGeraetFrei();
  int EnumeriereAdapter(UINT desktopBreite, UINT desktopHoehe);
  int ErzeugeDevice(Zielfenster* fenster);
  HRESULT InitRenderStates();
  HRESULT SetView();
  HRESULT SetProjection();
  // A resize: new present size and target, a new additional swap chain, then
  // SetProjection.
  HRESULT ErsetzeSwapChain(Zielfenster* fenster);

  // ---- textures ---------------------------------------------------------------
  HRESULT LadeSystemtexturen();
  HRESULT LadeProjektTexturen();
  HRESULT AppendProjektTexture(const char* name);
  HRESULT ReleaseSystemtexturen();
  HRESULT ReleaseProjektTexturen();
  // What the mesh builders borrow.
  MeshBauKontext BauKontext() const;
  HRESULT CreatePartMesh(int koerper);
  HRESULT CreateMeshes();

  // ---- frame render --------------------------------------------------------------
  HRESULT DrawScene();
  HRESULT DrawKoerper(Koerperdaten& koerper);
  HRESULT SetzeMaterialfarbe(DWORD farbe, bool emissiv, float faktor = 1.0f);
  HRESULT SetLights();
  HRESULT DrawGitter(float abstand);
  HRESULT DrawMarkierungen(Elementverweis element);
  HRESULT Draw2DText(const Szenentext& text);
  HRESULT Draw3DText(const Szenentext& text);

  // ---- measuring display -----------------------------------------------------------
  HRESULT DrawAbstaende(DWORD farbe, Elementverweis element);
  void ErmittleAbstaende();
  HRESULT DrawKoordinatenSystem(DWORD farbe, Elementverweis element);
  HRESULT DrawPfeil(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
  D3DXVECTOR3 TransformierePunkt(const D3DXVECTOR3& punkt, const float skalierung[3], const float position[3],
                                 const float drehpunkt[3], const float winkel[3]) const;

  // ---- picking ------------------------------------------------------------------
  int PickKoerper(int x, int y, UINT breite, UINT hoehe, float& abstand, DWORD& subset);
  void GetPickRay(int x, int y, UINT breite, UINT hoehe, D3DXVECTOR3& ursprung, D3DXVECTOR3& richtung) const;
  // False (X, Z untouched) when the ray never meets the floor.
  bool GetRasterpunktUnterMaus(std::int32_t& x, std::int32_t& z, int mx, int my, UINT breite, UINT hoehe) const;

  // ---- members -------------------------------------------------------------------
  std::unique_ptr<Direct3D9> Direct3D;
  IDirect3DDevice9* Device = nullptr;
  std::unique_ptr<GlLine> Linie;
  GlSwapChain* SwapChain = nullptr;
  D3DPRESENT_PARAMETERS PresentParameter;
  Texturfeld ProjektTexturen;
  Texturfeld SystemTexturen;
  Kollisionseinstellungen Kollision;
  std::FILE* ProtokollDatei = nullptr;
  std::uint8_t Gitterfarbe[3] = {255, 255, 255};
  std::uint8_t Hintergrundfarbe[3] = {175, 181, 207};
  D3DXVECTOR3 Augpunkt, Zielpunkt;
  float Szenenausdehnung[6] = {};
  float KameraOben = 1.0f;
  float Achslaengen[3] = {};
  float Kontaktabstand = 0.02f;
  float Linearfaktor = 0.0f;
  float Rotationsfaktor = 0.0f;
  float Fuehrungsgeschwindigkeit = 0.0f;
  float Fuehrungsfaktor = 1.0f;
  float Seitenverhaeltnis = 1.0f;
  std::string Auswahltext;
  D3DXVECTOR3 Hinweisposition;
  std::string Hinweistext;
  D3DXVECTOR3 Auswahlposition;
  std::int32_t Stationsindex = 0;
  Elementverweis Auswahlelement = KeinVerweis;
  Elementverweis Zweitauswahl = KeinVerweis;
  std::int32_t Klickelement = -1;
  std::int32_t Klickkomponente = -1;
  Elementverweis KopiertesElement = KeinVerweis;
  std::int32_t Rotationsfreigabe = 1;
  std::int32_t Aktualisierungsfreigabe = 1;
  std::int32_t Fallsperre = 0;
  std::int32_t Statusaktuell = 0;
  std::int32_t Mitnahmeerlaubt = 1;
  std::int32_t Kontaktmodus = 0;
  std::int32_t Protokollaktiv = 1;
  D3DLIGHT9 Licht;
  std::unique_ptr<GlFont> Schrift;
  const Ansichtszustand* Ansicht = nullptr;
  std::int32_t LetzteAnzahlen[2] = {-1, -1};
  Elementverweis Abstandselement = KeinVerweis;
  float Abstaende[6] = {Unendlich, Unendlich, Unendlich, Unendlich, Unendlich, Unendlich};
  std::int32_t Auswahlrahmen[4] = {-1, -1, -1, -1};
  float Dimmwert = 0.0f;

  // Owner chains, base array and world points of the station's elements.
  Elementbeziehungen Beziehungen;

  // Where the device log goes (the current directory unless a caller says otherwise).
  std::string Protokollpfad = "Protokoll.txt";
  // The desktop mode the enumeration prefers.
  UINT Desktopbreite = 1280, Desktophoehe = 1024;
  // The measuring palette of the main frame (none: not shown).
  Messpalettenzustand* Messpalette = nullptr;
  // The free distance of an element along a world direction (0..5: +X, +Y,
  // +Z, -X, -Y, -Z); -1 when nothing is hit. Filled by the collision detection.
  std::function<int(Elementverweis element, int richtung, float& abstand)> Abstandsmessung;
  // What every scene object measures with while its own Abstandsmessung is
  // empty; the collision detection installs it at start-up.
  using Abstandshaken = int (*)(CD3DrawSystem& szene, Elementverweis element, int richtung, float& abstand);
  static Abstandshaken StandardAbstandsmessung;
  // Drawn in wire-frame without culling after the bodies: robot envelopes and tool frames.
  std::function<HRESULT(CD3DrawSystem&)> Roboterzeichnung;

  // The last distance text built by DrawAbstaende (empty: none this frame).
  std::string LetzterAbstandstext;

 private:
  D3DXVECTOR3 Blicknormale() const;
  bool TextAnker(const D3DXVECTOR3& punkt, int& sx, int& sy) const;
  // A body hidden by itself or by the component it belongs to.
  bool KoerperVerborgen(const Koerperdaten& k);
  // The station's bodies in the order DrawKoerper one by one would give,
  // plain one-colour bodies drawn together in colour runs.
  void ZeichneStationskoerper(Koerperdaten* koerper, int anzahl);
  // One step of a frame: a body of its own (Koerper >= 0) or the colour run Von .. Bis - 1.
  struct Zeichenschritt {
    int Koerper = -1;
    std::size_t Von = 0, Bis = 0;
  };
  std::vector<IDirect3DDevice9::Farbmesh> farbliste_;
  std::vector<Zeichenschritt> schritte_;
  std::vector<int> durchsichtige_;  // Plexiglas bodies of the frame
};

// Distance text of the measuring display for the six free distances.
std::string Abstandstext(const float abstaende[6]);
// An axis length of the selection display: below 100 (by magnitude) raised to 100, times 1.1.
float Anzeigelaenge(float laenge);
// A unit vector at right angles to d (d not zero).
D3DXVECTOR3 Querachse(const D3DXVECTOR3& d);
// The floor raster: trunc(trunc(v / 10 + 0.5) * 10).
std::int32_t Rasterwert(float v);
// The 24 points of an axis set with lengths L at the origin.
void Achsenpunkte(const float laengen[3], D3DXVECTOR3 punkte[24]);
// Vertex of the scene format.
struct Szenenvertex {
  D3DXVECTOR3 Position;
  D3DXVECTOR3 Normale;
  float tu = 0.0f, tv = 0.0f;
};
