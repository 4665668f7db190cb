#pragma once
// Pieces shared by the shape builders (not for callers outside scene3d).

#include <cstddef>
#include <cstdint>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "scene3d/MeshBuilder.h"

namespace meshbau {

// Vertex of the builders' format: position, normal, one texture pair.
struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(MeshVertex) == 32 && sizeof(MeshVertex) == sizeof(MeshModellVertex));

constexpr DWORD kMeshFvf = MeshModellFVF;  // position, normal, one texture pair: 0x112
constexpr DWORD kMeshOptionen = 0x220;     // managed buffers, 16-bit indices
constexpr float kPi = 3.1415927f;
constexpr float kHalbPi = 1.5707964f;
constexpr int kMaxVertices = 65535;  // 16-bit indices

// Vertex with no normal (solids of revolution) and with the placeholder (1, 0, 1).
inline MeshVertex Vx(const D3DXVECTOR3& p, float u, float v) { return {p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, u, v}; }
inline MeshVertex VxP(const D3DXVECTOR3& p, float u, float v) { return {p.x, p.y, p.z, 1.0f, 0.0f, 1.0f, u, v}; }

// Whether the next working allocation may succeed (counts the test hook down).
bool AllokationErlaubt();

// Allocates a builder's working array through the test hook; freed with the array.
template <class T>
bool LegeAn(Feld<T>& feld, int n) {
  feld.Freigeben();
  return AllokationErlaubt() && feld.Anlegen(n);
}

// Writes index triples and attribute ids into the locked buffers; refuses to
// run past the face count the mesh was created with.
class FlaechenSchreiber {
 public:
  FlaechenSchreiber(WORD* indizes, DWORD* attribute, DWORD maxFlaechen)
      : indizes_(indizes), attribute_(attribute), max_(maxFlaechen) {}
  void Dreieck(int a, int b, int c, DWORD id) {
    if (anzahl_ >= max_) {
      ueberlauf_ = true;
      return;
    }
    indizes_[3 * anzahl_] = static_cast<WORD>(a);
    indizes_[3 * anzahl_ + 1] = static_cast<WORD>(b);
    indizes_[3 * anzahl_ + 2] = static_cast<WORD>(c);
    attribute_[anzahl_] = id;
    ++anzahl_;
  }
  // The two triangles (q0, q1, q2) and (q1, q3, q2) of four consecutive vertices.
  void Quad(int q0, DWORD id) {
    Dreieck(q0, q0 + 1, q0 + 2, id);
    Dreieck(q0 + 1, q0 + 3, q0 + 2, id);
  }
  bool Vollstaendig() const { return !ueberlauf_ && anzahl_ == max_; }

 private:
  WORD* indizes_;
  DWORD* attribute_;
  DWORD max_;
  DWORD anzahl_ = 0;
  bool ueberlauf_ = false;
};

using FlaechenFunktion = void (*)(FlaechenSchreiber&, const void*);

// The body record of a station (checked by the caller).
Koerperdaten& KoerperRef(int station, int koerper);
// Builds a body that is in no station; its bases are not followed.
HRESULT BaueFremdenKoerper(Koerperdaten& koerper, const MeshBauKontext& kontext);
bool KoerperGueltig(int station, int koerper);

// Step 1 of every builder: the body's old mesh data goes.
inline void GibMeshFrei(int station, int koerper) { ReleaseMesh(KoerperRef(station, koerper)); }

// Reports the tag "<name>:<nummer>" and gives E_OUTOFMEMORY.
HRESULT Speicherfehler(const char* name, int nummer);

// The defined result of a body whose parameters give nothing to build.
HRESULT KeinMesh(int station, int koerper);

bool AlleEndlich(const MeshVertex* v, std::size_t n);
bool AlleEndlich(const D3DXVECTOR3* p, std::size_t n);

// Steps from the mesh creation to the model mesh: creates the mesh, copies the
// vertices, writes faces and ids, stores the subset count, the model bounding
// box, the world mesh and its clone as the model mesh.
HRESULT ErzeugeModellMesh(int station, int koerper, const MeshBauKontext& kontext, const MeshVertex* vertices,
                          DWORD vertexAnzahl, DWORD flaechenAnzahl, int subsets, FlaechenFunktion flaechen,
                          const void* daten);

template <class F>
HRESULT ErzeugeModellMesh(int station, int koerper, const MeshBauKontext& kontext, const MeshVertex* vertices,
                          DWORD vertexAnzahl, DWORD flaechenAnzahl, int subsets, const F& flaechen) {
  return ErzeugeModellMesh(
      station, koerper, kontext, vertices, vertexAnzahl, flaechenAnzahl, subsets,
      [](FlaechenSchreiber& s, const void* d) { (*static_cast<const F*>(d))(s); }, &flaechen);
}

// Stores the corner point list (tag "<name>:<nummer>" when it cannot be
// allocated, corner count 0 then) and brings the world mesh into the world.
HRESULT SpeichereEckenUndTransformiere(int station, int koerper, const MeshBauKontext& kontext,
                                       const D3DXVECTOR3* ecken, int anzahl, const char* name, int nummer);

// The ring bodies (tube, box with bore, cylinder with square bore) share one
// layout: n ring indices, points p[2i] outer bottom, p[2i + 1] outer top,
// p[2n + 2i] inner bottom, p[2n + 2i + 1] inner top. Writes the positions of
// all 8n + 8 vertices, v of the walls, and the end caps (collapsed for a full
// ring); the caller sets u of the walls and the ring textures.
void LegeRingkoerperAn(MeshVertex* v, const D3DXVECTOR3* p, int n, bool voll);
void SchreibeRingkoerperFlaechen(FlaechenSchreiber& s, int n);

}  // namespace meshbau
