/*
 * Turns a body's .x file into a centred model mesh and derives from it the world mesh, axes, box
 * and corners used for the current pose. Loading ends with a first transformation; later poses
 * need only TransformiereMeshInWelt, which starts from the untouched model mesh, so rounding
 * errors do not add up. Results live in the body's record, and ReleaseMesh empties its render data
 * before each load and after a failed one. The folder that files are read from is shared state,
 * which a Meshordner object replaces for its lifetime.
 */
#include "model/MeshModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "model/Speicheranlage.h"
#include "model/WorldTransform.h"
#include "platform/d3d/D3DXTexture.h"

namespace {

std::string AlsPfad(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::string Modellname(const Koerperdaten& k) { return Feldtext(k.Modellname); }

}  // namespace

// No separator is added between the two texts, so Projektordner must already end with one.
std::string Projektverzeichnis() { return AlsPfad(Anwendungsdaten.Projektordner + Anwendungsdaten.Projektname); }

namespace {

std::string& GesetzterMeshordner() {
  static std::string ordner;
  return ordner;
}

std::string Meshverzeichnis() {
  const std::string& ordner = GesetzterMeshordner();
  return ordner.empty() ? Projektverzeichnis() : ordner;
}

}  // namespace

// The former folder is saved before it is replaced, so nested objects must end in reverse order of
// creation; an empty folder leaves an outer object's folder in force.
Meshordner::Meshordner(std::string ordner) : m_vorher(GesetzterMeshordner()) {
  if (!ordner.empty()) GesetzterMeshordner() = AlsPfad(std::move(ordner));
}

Meshordner::~Meshordner() { GesetzterMeshordner() = m_vorher; }

std::string Meshdateipfad(const Koerperdaten& koerper) { return Meshverzeichnis() + "/" + Modellname(koerper) + ".x"; }

std::string Meshtexturpfad(const Koerperdaten& koerper, const char* texturname) {
  return Meshverzeichnis() + "/" + Modellname(koerper) + "/" + texturname;
}

HRESULT LoadMeshFromFile(int station, Koerperdaten& koerper) {
  ReleaseMesh(koerper);
  // Only a plain file name of the project folder names a model file.
  if (!projekt::IstReinerDateiname(
          std::string_view(koerper.Modellname, strnlen(koerper.Modellname, sizeof koerper.Modellname))))
    return E_FAIL;

  ID3DXMesh* geladen = nullptr;
  ID3DXBuffer* materialien = nullptr;
  DWORD anzahl = 0;
  HRESULT hr = D3DXLoadMeshFromX(Meshdateipfad(koerper).c_str(), D3DXMESH_SYSTEMMEM, nullptr, nullptr, &materialien,
                                 nullptr, &anzahl, &geladen);
  if (FAILED(hr)) return hr;
  // Frees what the body does not own yet and clears what was already stored in it. It captures by
  // reference, so geladen and materialien must be null or valid at each call, which is why both
  // are reset or replaced after a Release.
  auto aufgeben = [&](HRESULT code) {
    if (geladen) geladen->Release();
    if (materialien) materialien->Release();
    ReleaseMesh(koerper);
    return code;
  };

  if (!materialien || !geladen) return aufgeben(E_FAIL);
  Renderdaten& r = koerper.Render;
  if (!LegeFeldAn(r.Subsetmaterialien, static_cast<int>(anzahl))) {
    MeldeSpeicherfehler(1, "LoadMeshFromFile:1");
    return aufgeben(E_OUTOFMEMORY);
  }
  if (!LegeFeldAn(r.Subsettexturen, static_cast<int>(anzahl))) {
    MeldeSpeicherfehler(1, "LoadMeshFromFile:2");
    return aufgeben(E_OUTOFMEMORY);
  }
  r.Subsetanzahl = static_cast<std::int32_t>(anzahl);

  const auto* mat = static_cast<const D3DXMATERIAL*>(materialien->GetBufferPointer());
  for (DWORD i = 0; i < anzahl; ++i) {
    r.Subsetmaterialien[i] = mat[i].MatD3D;
    // The .x format carries no ambient colour; with the diffuse colour in its place the subset
    // also responds to ambient light.
    r.Subsetmaterialien[i].Ambient = mat[i].MatD3D.Diffuse;
    r.Subsettexturen[i] = nullptr;
    if (mat[i].pTextureFilename && mat[i].pTextureFilename[0]) {
      IDirect3DTexture9* textur = nullptr;
      // A texture that cannot be loaded does not fail the mesh; its subset keeps the null entry.
      if (SUCCEEDED(
              D3DXCreateTextureFromFile(nullptr, Meshtexturpfad(koerper, mat[i].pTextureFilename).c_str(), &textur)))
        r.Subsettexturen[i] = textur;
    }
  }
  materialien->Release();
  materialien = nullptr;
  geladen->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr);

  ID3DXMesh* zentriert = nullptr;
  // The file decides the loaded vertex layout. Converting to MeshModellFVF makes the cast to
  // MeshModellVertex below valid.
  hr = geladen->CloneMeshFVF(geladen->GetOptions(), MeshModellFVF, &zentriert);
  if (FAILED(hr)) return aufgeben(hr);
  geladen->Release();
  geladen = zentriert;

  // Centre on whole millimetres, truncated toward zero.
  void* daten = nullptr;
  geladen->LockVertexBuffer(0, &daten);
  auto* v = static_cast<MeshModellVertex*>(daten);
  D3DXVECTOR3 lo, hi;
  D3DXComputeBoundingBox(&v[0].Position, geladen->GetNumVertices(), sizeof(MeshModellVertex), &lo, &hi);
  // For x from -3 to 10 the middle 3.5 becomes 3, so the box runs from -6 to 7: the centre can
  // stay up to a millimetre off the origin, but the shift is a whole number.
  D3DXVECTOR3 c(std::trunc((lo.x + hi.x) / 2), std::trunc((lo.y + hi.y) / 2), std::trunc((lo.z + hi.z) / 2));
  const D3DXVECTOR3 boxLo = lo - c, boxHi = hi - c;
  koerper.Modellbox[0] = boxLo.x;
  koerper.Modellbox[1] = boxLo.y;
  koerper.Modellbox[2] = boxLo.z;
  koerper.Modellbox[3] = boxHi.x;
  koerper.Modellbox[4] = boxHi.y;
  koerper.Modellbox[5] = boxHi.z;
  for (DWORD i = 0; i < geladen->GetNumVertices(); ++i) v[i].Position -= c;
  geladen->UnlockVertexBuffer();

  ID3DXMesh* modell = nullptr;
  hr = geladen->CloneMeshFVF(geladen->GetOptions(), MeshModellFVF, &modell);
  if (FAILED(hr)) return aufgeben(hr);
  geladen->Release();
  geladen = nullptr;
  r.Modellmesh = modell;
  // The model mesh must be stored by now, as the world mesh is built from it; false leaves axis
  // motion out of this first pose.
  TransformiereMeshInWelt(station, koerper, false);
  return S_OK;
}

void TransformiereMeshInWelt(int station, Koerperdaten& koerper, bool lokal, int aktualisierungsfreigabe) {
  if (aktualisierungsfreigabe == 0) return;
  Renderdaten& r = koerper.Render;
  // The meshes of a moving station are rarely still cached: their bytes are
  // asked for before the matrix is computed.
  if (r.Modellmesh) r.Modellmesh->LadeVorab();
  if (r.Weltmesh) r.Weltmesh->LadeVorab();
  D3DXMATRIX w;
  BerechneWeltmatrix(station, LageVon(koerper), koerper.Index, lokal ? MitBewegung : OhneBewegung, w);

  if (!r.Modellmesh) {
    r.Weltmesh.Freigeben();
    return;
  }
  // A moving body keeps its world mesh: the model's content is copied into
  // it, which a clone would give too, without a new mesh every frame.
  ID3DXMesh* welt = r.Weltmesh.get();
  // The copy is tried last, once both formats are known to match, and its success already fills
  // the world mesh. If any condition fails, a fresh clone replaces it.
  const bool wiederverwendbar = welt != nullptr && r.Modellmesh->GetFVF() == MeshModellFVF &&
                                welt->GetFVF() == MeshModellFVF && SUCCEEDED(welt->CopyContentFrom(*r.Modellmesh));
  if (!wiederverwendbar) {
    r.Weltmesh.Freigeben();
    welt = nullptr;
    if (FAILED(r.Modellmesh->CloneMeshFVF(r.Modellmesh->GetOptions(), MeshModellFVF, &welt))) return;
    r.Weltmesh = welt;
  }

  void* daten = nullptr;
  welt->LockVertexBuffer(0, &daten);
  auto* v = static_cast<MeshModellVertex*>(daten);
  const DWORD n = welt->GetNumVertices();
  // Source and target are the same array, and the stride skips the other members, so only
  // positions change; the normals still belong to the model pose until they are recomputed at the
  // end.
  D3DXVec3TransformCoordArray(&v[0].Position, sizeof(MeshModellVertex), &v[0].Position, sizeof(MeshModellVertex), &w,
                              n);
  // With row vectors, the first three matrix rows are the images of the model's x, y and z axes;
  // the translation in row four is left out.
  const float achsen[9] = {w._11, w._12, w._13, w._21, w._22, w._23, w._31, w._32, w._33};
  std::memcpy(koerper.Weltachsen, achsen, sizeof achsen);
  D3DXVECTOR3 lo, hi;
  D3DXComputeBoundingBox(&v[0].Position, n, sizeof(MeshModellVertex), &lo, &hi);
  const float box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
  std::memcpy(koerper.Weltbox, box, sizeof box);
  // Comes after the axes and the box are written, so the record already holds the new pose when
  // this is called.
  MeldeWeltlage(station, koerper);
  welt->UnlockVertexBuffer();

  // The count goes to 0 with the old list, so nothing reads freed corners;
  // a list of the right size is kept.
  r.Welteckpunktanzahl = 0;
  // The smaller of count and list size is used: a count of 8 with room for 6 gives 6, so the
  // transformation cannot read past the list.
  const int ecken = r.Eckpunkte ? std::min(r.Eckpunktanzahl, r.Eckpunkte.Groesse()) : 0;
  if (!r.Welteckpunkte || r.Welteckpunkte.Groesse() != ecken) r.Welteckpunkte.Freigeben();
  if (ecken > 0) {
    if (!r.Welteckpunkte && !LegeFeldAn(r.Welteckpunkte, ecken)) {
      MeldeSpeicherfehler(1, "TransformiereMeshInWelt:1");
      return;
    }
    D3DXVec3TransformCoordArray(&r.Welteckpunkte[0], sizeof(D3DXVECTOR3), &r.Eckpunkte[0], sizeof(D3DXVECTOR3), &w,
                                static_cast<UINT>(ecken));
    r.Welteckpunktanzahl = ecken;
  }
  D3DXComputeNormals(welt, nullptr);
}

// The body's Form must still be the one its textures were loaded under, because it decides whether
// they are released or merely dropped.
void ReleaseMesh(Koerperdaten& koerper) {
  Renderdaten& r = koerper.Render;
  r.Weltmesh.Freigeben();
  r.Modellmesh.Freigeben();
  r.Eckpunktanzahl = 0;
  r.Eckpunkte.Freigeben();
  r.Welteckpunktanzahl = 0;
  r.Welteckpunkte.Freigeben();
  r.Subsetmaterialien.Freigeben();
  // Only a mesh file's textures are its own; the others are borrowed.
  if (IstMeshdateiKoerper(koerper)) {
    // The list holds plain pointers, so each reference has to be given back before the list itself
    // is freed.
    for (IDirect3DTexture9*& t : r.Subsettexturen) {
      if (t) t->Release();
      t = nullptr;
    }
  }
  r.Subsettexturen.Freigeben();
}

void ReleaseMeshes(int station) {
  if (!StationGueltig(station)) return;
  // Indices without a body record are skipped, and the station's body count stays as it is.
  for (int i = 0; i < Stationstabelle[station].Koerperanzahl; ++i) {
    if (Koerperdaten* k = Koerper(station, i)) ReleaseMesh(*k);
  }
}
