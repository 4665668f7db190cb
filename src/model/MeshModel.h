#pragma once
// A body's meshes: loading the model mesh of a mesh-file body (shape family
// 5), rebuilding the world mesh from the model mesh and the poses along the
// body's Basis chain, and releasing them.

#include <string>

#include "model/SceneRecords.h"
#include "model/Vocabulary.h"
#include "platform/d3d/D3DXMesh.h"

// Vertex format of every scene mesh: position, normal, one texture pair.
inline constexpr DWORD MeshModellFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
struct MeshModellVertex {
  D3DXVECTOR3 Position;
  D3DXVECTOR3 Normale;
  float tu, tv;
};

inline bool IstMeshdateiKoerper(const Koerperdaten& k) { return Formfamilie(k.Form) == FormfamilieMeshdatei; }

// The project directory (project folder followed by the project name) and
// the mesh file and texture folder of a model in it.
std::string Projektverzeichnis();
std::string Meshdateipfad(const Koerperdaten& koerper);
std::string Meshtexturpfad(const Koerperdaten& koerper, const char* texturname);

// While one lives, mesh files and their texture folders are read from the
// given folder instead of the project directory: the catalogue previews a
// mesh model from its own folder when no project is loaded. An empty folder
// changes nothing.
class Meshordner {
 public:
  explicit Meshordner(std::string ordner);
  ~Meshordner();
  Meshordner(const Meshordner&) = delete;
  Meshordner& operator=(const Meshordner&) = delete;

 private:
  std::string m_vorher;
};

// 0, the loader's or a mesh call's failure code, or E_OUTOFMEMORY.
HRESULT LoadMeshFromFile(int station, Koerperdaten& koerper);

// Rebuilds the world mesh, world axes, world box and world corners. lokal:
// include each element's axis motion. Does nothing while
// aktualisierungsfreigabe is 0 (the scene object passes its flag).
void TransformiereMeshInWelt(int station, Koerperdaten& koerper, bool lokal, int aktualisierungsfreigabe = 1);

void ReleaseMesh(Koerperdaten& koerper);
// ReleaseMesh for every body of the station in index order.
void ReleaseMeshes(int station);
