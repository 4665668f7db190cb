#pragma once
// Mesh builders of the body shapes and the shape dispatcher.
//
// Every builder takes a station number and a body index, releases the body's
// old mesh data, builds its model mesh, world mesh, model bounding box and
// corner point list and brings the world mesh into world coordinates.
// Results: S_OK, E_OUTOFMEMORY after a reported allocation failure, the
// failing mesh call's own code, E_FAIL for a shape word that names no shape,
// and D3DERR_INVALIDCALL for a body whose parameters give nothing to build
// (too small an angle range, a zero size that a formula divides by): such a
// body is left without meshes and with corner count 0.

#include <cstdint>

#include "platform/d3d/D3DXMath.h"
#include "platform/d3d/D3DXMesh.h"

struct IDirect3DTexture9;

// Shape word: family in the high 16 bits, variant in the low 16 bits.
constexpr uint32_t FormWort(uint32_t familie, uint32_t variante) { return (familie << 16) | (variante & 0xFFFFu); }

// What a builder borrows from its scene object.
struct MeshBauKontext {
  IDirect3DDevice9* Device = nullptr;
  IDirect3DTexture9* const* SystemTexturen = nullptr;
  int SystemTexturAnzahl = 0;
  IDirect3DTexture9* const* ProjektTexturen = nullptr;
  int ProjektTexturAnzahl = 0;
  int Aktualisierungsfreigabe = 1;  // 0: the world transform does nothing
};

// One angle range after the arc rule.
struct Winkelbereich {
  float Von = 0.0f;  // degrees, reduced and ordered
  float Bis = 0.0f;
  float A = 0.0f;  // radians
  float B = 0.0f;
  int Segmente = 0;
  bool Voll = false;
  bool Gueltig = false;  // false: an angle is not a finite number or the count is out of range
};

// The arc rule of the solids of revolution: reduce by the period, order, and
// count segments (vollSegmente for a full range, else span / periode * 40).
Winkelbereich Bogenregel(float von, float bis, float periode = 360.0f, int vollSegmente = 40);

// The angle rule of the bored bodies: bring both angles into 0 .. 360 first.
Winkelbereich NormiereWinkelbereich(float von, float bis);

// Degrees to radians as the builders compute it, in single precision.
float WinkelInBogenmass(float grad);

// Builders.
HRESULT CreateQuaderMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateZylinderMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateKegelstumpfMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateKegelMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateKugelMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateTorusMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreatePyramideMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreatePyramidenstumpfMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreatePrismaDreiMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreatePrismaVierMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateQuaQuaMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateQuaZylMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateZylQuaMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateZylZylMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateWProfilMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateUProfilMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateTProfilMesh(int station, int koerper, const MeshBauKontext& kontext = {});
HRESULT CreateHProfilMesh(int station, int koerper, const MeshBauKontext& kontext = {});

// Shape dispatcher for one body and the loop over a whole station.
HRESULT CreatePartMesh(int station, int koerper, const MeshBauKontext& kontext = {});
// The same for a body that is in no station (the catalogue preview's): its
// world mesh takes its own placement only.
struct Koerperdaten;
HRESULT CreatePartMesh(Koerperdaten& koerper, const MeshBauKontext& kontext = {});
HRESULT CreateMeshes(int station, const MeshBauKontext& kontext = {});
