// What all shape builders share, the angle rules and the shape dispatcher.

#include "scene3d/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "model/Globals.h"
#include "model/Utilities.h"
#include "scene3d/MeshBuilderInternals.h"

using namespace meshbau;

// ---- angle rules ---------------------------------------------------------------

namespace {

// Lowers w by the period while it is above it; false when w is no finite
// number or too large for the subtraction to change it.
bool Reduziere(float& w, float periode) {
  // NaN and infinity are refused first, because neither would ever leave the loop below with a
  // usable angle.
  if (!std::isfinite(w)) return false;
  // The test is strict, so an angle equal to the period stays: 360 remains 360, while 725 becomes
  // 365 and then 5. Negative angles pass through unchanged.
  while (w > periode) {
    const float r = w - periode;
    // Around 1e10 neighbouring floats lie 1024 apart, so subtracting 360 rounds back to w and the
    // loop would never end.
    if (r == w) return false;
    w = r;
  }
  return true;
}

// Counterpart of Reduziere for negative angles, with the same two refusals: -90 becomes 270 for a
// period of 360, and angles from 0 upwards are left alone.
bool Erhoehe(float& w, float periode) {
  if (!std::isfinite(w)) return false;
  while (w < 0.0f) {
    const float r = w + periode;
    if (r == w) return false;
    w = r;
  }
  return true;
}

// Orders the range, decides full or partial and counts the segments.
Winkelbereich Zaehle(float von, float bis, float periode, int vollSegmente) {
  // Gueltig starts out false, so the early return below already hands back an invalid range.
  Winkelbereich w;
  // Swapping means that 270 to 90 is taken as 90 to 270, not as the arc that crosses zero.
  if (bis < von) std::swap(von, bis);
  w.Von = von;
  w.Bis = bis;
  w.A = WinkelInBogenmass(von);
  w.B = WinkelInBogenmass(bis);
  // Only a span of exactly one period is full, so 0 to 360 gets vollSegmente. Two equal angles
  // give a valid range with 0 segments, which the builders have to expect.
  if (std::fabs(bis - von) == periode) {
    w.Voll = true;
    w.Segmente = vollSegmente;
  } else {
    // For a period of 360 a span of 90 gives 10 segments, and one of 100 gives 11.1, cut to 11.
    // The negated comparison also turns away NaN and infinity, which must not reach the integer
    // cast.
    const float segmente = (bis - von) / periode * 40.0f;
    // Far beyond anything a 16-bit mesh can hold.
    if (!(segmente < 65536.0f)) return w;
    w.Segmente = static_cast<int>(segmente);
  }
  w.Gueltig = true;
  return w;
}

}  // namespace

// Doubling and dividing by 360 equals a factor of pi / 180: 90 degrees give 180 * pi / 360, about
// 1.5708.
float WinkelInBogenmass(float grad) { return (grad + grad) * 3.1415927f / 360.0f; }

// Only lowers angles, so negative ones keep their sign: -90 to 0 stays a span of 90 with 10
// segments. NormiereWinkelbereich turns the same input into 0 to 270 with 30 segments, so the two
// rules are not interchangeable.
Winkelbereich Bogenregel(float von, float bis, float periode, int vollSegmente) {
  if (!Reduziere(von, periode) || !Reduziere(bis, periode)) return {};
  return Zaehle(von, bis, periode, vollSegmente);
}

// Raising comes before lowering, and the first angle that cannot be brought into range ends the
// chain with an invalid result.
Winkelbereich NormiereWinkelbereich(float von, float bis) {
  if (!Erhoehe(von, 360.0f) || !Erhoehe(bis, 360.0f) || !Reduziere(von, 360.0f) || !Reduziere(bis, 360.0f)) return {};
  return Zaehle(von, bis, 360.0f, 40);
}

// ---- shared builder steps ---------------------------------------------------------

namespace meshbau {

bool AllokationErlaubt() { return !D3DXTestCreationFails(); }

namespace {
// The one body outside the stations being built (the catalogue preview's).
constexpr int FremdeStation = -2;
// Borrowed, and set only while BaueFremdenKoerper runs. There is a single slot, so one such build
// can be under way at a time.
Koerperdaten* fremderKoerper = nullptr;
}  // namespace

// The special station has exactly one body, index 0, and only during a foreign build. Other
// numbers are looked up in the station lists.
bool KoerperGueltig(int station, int koerper) {
  if (station == FremdeStation) return fremderKoerper != nullptr && koerper == 0;
  return ::Koerper(station, koerper) != nullptr;
}

// Dereferences without a test, so KoerperGueltig must have accepted the pair before. The index
// plays no part for the special station.
Koerperdaten& KoerperRef(int station, int koerper) {
  if (station == FremdeStation) return *fremderKoerper;
  return *::Koerper(station, koerper);
}

// Builders find their body by station and index. A body outside the lists is therefore parked in
// fremderKoerper and passed on as station -2, index 0, which KoerperRef leads back to it.
HRESULT BaueFremdenKoerper(Koerperdaten& koerper, const MeshBauKontext& kontext) {
  fremderKoerper = &koerper;
  const HRESULT hr = ::CreatePartMesh(FremdeStation, 0, kontext);
  // Once cleared, KoerperGueltig rejects station -2 again and no pointer to the caller's body is
  // kept.
  fremderKoerper = nullptr;
  return hr;
}

// Lets a builder report and return in one statement. Names too long for the 96 bytes are cut by
// snprintf, not written past the end.
HRESULT Speicherfehler(const char* name, int nummer) {
  char tag[96];
  std::snprintf(tag, sizeof tag, "%s:%d", name, nummer);
  MeldeSpeicherfehler(1, tag);
  return E_OUTOFMEMORY;
}

// Also zeroes the model box, so that the extent of an earlier shape does not outlive its meshes.
HRESULT KeinMesh(int station, int koerper) {
  GibMeshFrei(station, koerper);
  Koerperdaten& k = KoerperRef(station, koerper);
  for (float& w : k.Modellbox) w = 0.0f;
  return D3DERR_INVALIDCALL;
}

// Normals are not tested, since Vx and VxP fill them with constants. An empty list counts as
// finite.
bool AlleEndlich(const MeshVertex* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const MeshVertex& x = v[i];
    if (!std::isfinite(x.x) || !std::isfinite(x.y) || !std::isfinite(x.z) || !std::isfinite(x.u) || !std::isfinite(x.v))
      return false;
  }
  return true;
}

bool AlleEndlich(const D3DXVECTOR3* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(p[i].z)) return false;
  }
  return true;
}

// Fills and checks the mesh under a local owner and hands it to the body only after the bounding
// box is known. Up to then a failure leaves the body without the new mesh. If the clone at the end
// fails, the body already holds the world mesh, but Modellmesh and Modellbox have not been
// written.
HRESULT ErzeugeModellMesh(int station, int koerper, const MeshBauKontext& kontext, const MeshVertex* vertices,
                          DWORD vertexAnzahl, DWORD flaechenAnzahl, int subsets, FlaechenFunktion flaechen,
                          const void* daten) {
  Koerperdaten& k = KoerperRef(station, koerper);
  ID3DXMesh* mesh = nullptr;
  HRESULT hr = D3DXCreateMeshFVF(flaechenAnzahl, vertexAnzahl, kMeshOptionen, kMeshFvf, kontext.Device, &mesh);
  if (FAILED(hr)) return hr;
  // Releases the new mesh on every early return.
  MeshZeiger neu;
  neu = mesh;

  void* vb = nullptr;
  if (FAILED(hr = mesh->LockVertexBuffer(0, &vb))) return hr;
  std::memcpy(vb, vertices, sizeof(MeshVertex) * vertexAnzahl);
  if (FAILED(hr = mesh->UnlockVertexBuffer())) return hr;

  void* ib = nullptr;
  if (FAILED(hr = mesh->LockIndexBuffer(0, &ib))) return hr;
  DWORD* ab = nullptr;
  if (FAILED(hr = mesh->LockAttributeBuffer(0, &ab))) {
    // The index buffer is already locked at this point and has to be unlocked before leaving.
    mesh->UnlockIndexBuffer();
    return hr;
  }
  // The writer gets the face count the mesh was created with, so surplus triangles are dropped and
  // remembered, not written behind the buffers.
  FlaechenSchreiber schreiber(static_cast<WORD*>(ib), ab, flaechenAnzahl);
  flaechen(schreiber, daten);
  // Both buffers are unlocked before either result is looked at; otherwise a failure of the first
  // would leave the second locked.
  const HRESULT hrIb = mesh->UnlockIndexBuffer();
  const HRESULT hrAb = mesh->UnlockAttributeBuffer();
  if (FAILED(hrIb)) return hrIb;
  if (FAILED(hrAb)) return hrAb;
  // Every listed face is written exactly once.
  if (!schreiber.Vollstaendig()) return E_FAIL;
  k.Render.Subsetanzahl = subsets;

  void* lesen = nullptr;
  if (FAILED(hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, &lesen))) return hr;
  D3DXVECTOR3 min, max;
  // The position is the first member of the vertex, so the buffer can be read as points with the
  // vertex size, 32 bytes, as the stride.
  hr = D3DXComputeBoundingBox(static_cast<const D3DXVECTOR3*>(lesen), vertexAnzahl,
                              D3DXGetFVFVertexSize(mesh->GetFVF()), &min, &max);
  const HRESULT hrUnlock = mesh->UnlockVertexBuffer();
  if (FAILED(hr)) return hr;
  if (FAILED(hrUnlock)) return hrUnlock;

  // Ownership passes to the body here; mesh remains a plain pointer to the same object for the
  // clone.
  k.Render.Weltmesh = neu.Abgeben();
  ID3DXMesh* modell = nullptr;
  // The clone has to be taken now, while the world mesh still holds model coordinates.
  // SpeichereEckenUndTransformiere moves the world mesh afterwards.
  if (FAILED(hr = mesh->CloneMeshFVF(mesh->GetOptions(), kMeshFvf, kontext.Device, &modell))) return hr;
  k.Render.Modellmesh = modell;
  // Minimum in entries 0 to 2, maximum in 3 to 5; readers of Modellbox pick box corners by these
  // positions.
  const float box[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
  std::memcpy(k.Modellbox, box, sizeof box);
  return S_OK;
}

HRESULT SpeichereEckenUndTransformiere(int station, int koerper, const MeshBauKontext& kontext,
                                       const D3DXVECTOR3* ecken, int anzahl, const char* name, int nummer) {
  Renderdaten& r = KoerperRef(station, koerper).Render;
  // Never a count without a list.
  r.Eckpunktanzahl = 0;
  if (!LegeAn(r.Eckpunkte, anzahl)) return Speicherfehler(name, nummer);
  for (int i = 0; i < anzahl; ++i) r.Eckpunkte[i] = ecken[i];
  r.Eckpunktanzahl = anzahl;
  // Comes after the list is complete. An Aktualisierungsfreigabe of 0 turns the step off, and the
  // result is S_OK all the same.
  TransformiereMeshInWelt(station, KoerperRef(station, koerper), false, kontext.Aktualisierungsfreigabe);
  return S_OK;
}

// Lays out four blocks of 2n vertices, outer wall, inner wall, top and bottom, then 8 cap
// vertices. For n = 11 they start at 0, 22, 44, 66 and 88, 96 in all. Points are repeated per
// block so that each surface has its own texture coordinates. p must hold 4n points.
void LegeRingkoerperAn(MeshVertex* v, const D3DXVECTOR3* p, int n, bool voll) {
  for (int i = 0; i < n; ++i) {
    const D3DXVECTOR3& au = p[2 * i];
    const D3DXVECTOR3& ao = p[2 * i + 1];
    const D3DXVECTOR3& iu = p[2 * n + 2 * i];
    const D3DXVECTOR3& io = p[2 * n + 2 * i + 1];
    v[2 * i] = Vx(au, 0.0f, 1.0f);
    v[2 * i + 1] = Vx(ao, 0.0f, 0.0f);
    v[2 * n + 2 * i] = Vx(iu, 0.0f, 1.0f);
    v[2 * n + 2 * i + 1] = Vx(io, 0.0f, 0.0f);
    v[4 * n + 2 * i] = Vx(ao, 0.0f, 0.0f);
    v[4 * n + 2 * i + 1] = Vx(io, 0.0f, 0.0f);
    v[6 * n + 2 * i] = Vx(au, 0.0f, 0.0f);
    v[6 * n + 2 * i + 1] = Vx(iu, 0.0f, 0.0f);
  }
  MeshVertex* kappe = v + 8 * n;
  // A full ring keeps its cap vertices, so vertex and face counts are the same in both cases and
  // the caps merely have no area.
  if (voll) {
    // Both end caps collapse onto the first outer bottom point.
    for (int c = 0; c < 8; ++c) kappe[c] = Vx(p[0], 0.0f, 0.0f);
    return;
  }
  // The first cap runs from inner to outer and the last from outer to inner. With the same Quad
  // order they therefore face opposite ways, each out of the body.
  const int l = n - 1;
  kappe[0] = Vx(p[2 * n], 0.0f, 1.0f);
  kappe[1] = Vx(p[2 * n + 1], 0.0f, 0.0f);
  kappe[2] = Vx(p[0], 1.0f, 1.0f);
  kappe[3] = Vx(p[1], 1.0f, 0.0f);
  kappe[4] = Vx(p[2 * l], 0.0f, 1.0f);
  kappe[5] = Vx(p[2 * l + 1], 0.0f, 0.0f);
  kappe[6] = Vx(p[2 * n + 2 * l], 1.0f, 1.0f);
  kappe[7] = Vx(p[2 * n + 2 * l + 1], 1.0f, 0.0f);
}

// Relies on the block layout of LegeRingkoerperAn. Each of the four surfaces has n - 1 steps of
// two triangles and the caps add 4, so 8n - 4 faces: 84 for n = 11. The mesh must be created with
// that count, or Vollstaendig fails.
void SchreibeRingkoerperFlaechen(FlaechenSchreiber& s, int n) {
  for (int k = 0; k <= n - 2; ++k) s.Quad(2 * k, 0);
  // The inner wall lists its points in the same order as the outer one but faces the bore, so its
  // triangles are written with the opposite winding instead of through Quad.
  const int I = 2 * n;
  for (int k = 0; k <= n - 2; ++k) {
    s.Dreieck(I + 2 * k + 2, I + 2 * k + 3, I + 2 * k, 1);
    s.Dreieck(I + 2 * k + 3, I + 2 * k + 1, I + 2 * k, 1);
  }
  for (int k = 0; k <= n - 2; ++k) s.Quad(4 * n + 2 * k, 2);
  // The bottom is paired outer then inner like the top and faces the other way, hence reversed
  // triangles again.
  const int D = 6 * n;
  for (int k = 0; k <= n - 2; ++k) {
    s.Dreieck(D + 2 * k + 1, D + 2 * k, D + 2 * k + 3, 3);
    s.Dreieck(D + 2 * k, D + 2 * k + 2, D + 2 * k + 3, 3);
  }
  s.Quad(8 * n, 4);
  s.Quad(8 * n + 4, 5);
}

}  // namespace meshbau

// ---- shape dispatcher ---------------------------------------------------------------

namespace {

using Bauer = HRESULT (*)(int, int, const MeshBauKontext&);

// Builders by family and variant.
constexpr Bauer kFamilie0[] = {CreateQuaderMesh,     CreateZylinderMesh, CreatePyramideMesh, CreatePrismaDreiMesh,
                               CreatePrismaVierMesh, CreateKegelMesh,    CreateKugelMesh,    CreateTorusMesh};
constexpr Bauer kFamilie2[] = {CreateZylZylMesh, CreateQuaQuaMesh, CreateQuaZylMesh, CreateZylQuaMesh};
constexpr Bauer kFamilie3[] = {CreateWProfilMesh, CreateUProfilMesh, CreateTProfilMesh, CreateHProfilMesh};
constexpr Bauer kFamilie4[] = {CreateKegelstumpfMesh, CreatePyramidenstumpfMesh};
constexpr int kProfilVarianten = 9;

template <std::size_t N>
Bauer Waehle(const Bauer (&tabelle)[N], uint32_t variante) {
  // A variant beyond the table, such as 4 in the four entries of family 2, gives nullptr, which
  // CreatePartMesh turns into E_FAIL.
  return variante < N ? tabelle[variante] : nullptr;
}

// Face pictures of the slot profiles and plates, subsets 0 to 5.
const char* const* Flaechenbilder(uint32_t variante) {
  static const char* const kQuadratisch[6] = {"ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp",
                                              "ProfilLaengs.bmp", "ProfilFront.bmp",  "ProfilFront.bmp"};
  static const char* const kPlatteMitte[6] = {"PlatteMitteVorne.bmp", "PlatteMitteVorne.bmp", "PlatteMitteOben.bmp",
                                              "PlatteMitteUnten.bmp", "PlatteMitteLinks.bmp", "PlatteMitteLinks.bmp"};
  static const char* const kPlatteRand[6] = {"PlatteRandHinten.bmp", "PlatteRandVorne.bmp", "PlatteRandOben.bmp",
                                             "PlatteRandUnten.bmp",  "PlatteRandLinks.bmp", "PlatteRandRechts.bmp"};
  static const char* const kBreit[6] = {"ProfilBreitVorne.bmp", "ProfilBreitVorne.bmp", "ProfilBreitOben.bmp",
                                        "ProfilBreitOben.bmp",  "ProfilBreitLinks.bmp", "ProfilBreitLinks.bmp"};
  static const char* const kNutenplatte[6] = {"NutenplatteOben.bmp",        "NutenplatteUnten.bmp",
                                              "NutenplatteVorneHinten.bmp", "NutenplatteVorneHinten.bmp",
                                              "NutenplatteRechts.bmp",      "NutenplatteLinks.bmp"};
  // CreatePartMesh lets variants 0 to 8 through, so 0, 3 and 7 are the ones that reach the
  // default.
  switch (variante) {
    case 1:
      return kPlatteMitte;
    case 2:
      return kPlatteRand;
    case 4:
    case 5:
    case 8:
      return kBreit;
    case 6:
      return kNutenplatte;
    default:
      return kQuadratisch;
  }
}

// A fresh subset texture array of subset-count empty entries.
bool LegeTexturfeldAn(Renderdaten& r) { return LegeAn(r.Subsettexturen, r.Subsetanzahl > 0 ? r.Subsetanzahl : 0); }

// All slot profiles and plates are plain boxes that differ in their pictures. The box's result is
// kept and returned at the end, so the textures are assigned even when it reports a failure.
HRESULT BaueProfilkoerper(int station, int koerper, const MeshBauKontext& kontext, uint32_t variante) {
  const HRESULT hr = CreateQuaderMesh(station, koerper, kontext);
  Renderdaten& r = KoerperRef(station, koerper).Render;
  if (!LegeTexturfeldAn(r)) return Speicherfehler("CreatePartMesh", static_cast<int>(variante) + 1);
  const char* const* bilder = Flaechenbilder(variante);
  for (int s = 0; s < 6 && s < r.Subsettexturen.Groesse(); ++s) {
    // A picture that is not listed, or lies beyond the textures handed in, leaves its entry empty
    // and the subset untextured.
    const int index = SucheSystemTexture(bilder[s]);
    if (index >= 0 && index < kontext.SystemTexturAnzahl && kontext.SystemTexturen != nullptr)
      r.Subsettexturen[s] = kontext.SystemTexturen[index];
  }
  return hr;
}

// Puts the project texture named for each subset into its entry.
void WeiseProjekttexturenZu(Renderdaten& r, const MeshBauKontext& kontext) {
  if (!r.Subsettexturnamen.Vorhanden()) return;
  // The name list and the subset count can differ in length; the shorter one sets the limit.
  const int n = std::min(r.Subsetanzahl, r.Subsettexturnamen.Groesse());
  for (int s = 0; s < n; ++s) {
    // The name sits in a fixed-size field; strnlen stops at its end when no terminator is present.
    const Texturname& name = r.Subsettexturnamen[s];
    const int index = SucheTexture(Anwendungsdaten.Projekttexturliste,
                                   std::string_view(name.data(), strnlen(name.data(), name.size())));
    if (index < 0) continue;
    // The array is created with the first name found, so a body without any match gets none, and
    // an existing array keeps its other entries.
    if (!r.Subsettexturen.Vorhanden() && !LegeTexturfeldAn(r)) return;
    if (s < r.Subsettexturen.Groesse() && index < kontext.ProjektTexturAnzahl && kontext.ProjektTexturen != nullptr)
      r.Subsettexturen[s] = kontext.ProjektTexturen[index];
  }
}

}  // namespace

HRESULT CreatePartMesh(Koerperdaten& koerper, const MeshBauKontext& kontext) {
  return meshbau::BaueFremdenKoerper(koerper, kontext);
}

HRESULT CreatePartMesh(int station, int koerper, const MeshBauKontext& kontext) {
  if (!KoerperGueltig(station, koerper)) return E_FAIL;
  Koerperdaten& k = KoerperRef(station, koerper);
  // A shape word of 0x00020001 gives family 2 and variant 1, which selects CreateQuaQuaMesh.
  const uint32_t familie = k.Form >> 16;
  const uint32_t variante = k.Form & 0xFFFFu;
  Bauer bauer = nullptr;
  switch (familie) {
    case 0:
      bauer = Waehle(kFamilie0, variante);
      break;
    case 1:
      // Returns directly, so project textures are not applied to this family and its system
      // pictures stay.
      if (variante < kProfilVarianten) return BaueProfilkoerper(station, koerper, kontext, variante);
      return E_FAIL;
    case 2:
      bauer = Waehle(kFamilie2, variante);
      break;
    case 3:
      bauer = Waehle(kFamilie3, variante);
      break;
    case 4:
      bauer = Waehle(kFamilie4, variante);
      break;
    case 5: {
      const HRESULT hr = LoadMeshFromFile(station, k);
      // Anything but S_OK leads to the substitute box. The shape word stays in family 5, so the
      // next call tries the file again.
      if (hr == S_OK) return hr;
      // A file that does not load leaves a 100 mm box in its place.
      k.Parameter[0] = k.Parameter[1] = k.Parameter[2] = 100.0f;
      k.Parameteranzahl = 3;
      return CreateQuaderMesh(station, koerper, kontext);
    }
    default:
      break;
  }
  if (bauer == nullptr) return E_FAIL;
  const HRESULT hr = bauer(station, koerper, kontext);
  // Must follow the builder, which sets the subset count that limits the assignment.
  WeiseProjekttexturenZu(k.Render, kontext);
  return hr;
}

// Builds the bodies in list order. A failing body does not stop the loop, and the result is that
// of the last body built, so S_OK says nothing about earlier ones.
HRESULT CreateMeshes(int station, const MeshBauKontext& kontext) {
  if (!StationGueltig(station)) return E_FAIL;
  const int anzahl = Stationstabelle[station].Koerperanzahl;
  if (anzahl <= 0) return E_FAIL;
  HRESULT hr = E_FAIL;
  for (int i = 0; i < anzahl; ++i) {
    Koerperdaten* k = Koerper(station, i);
    if (k == nullptr) break;
    // Brings the stored index in line with the list position before the build.
    k->Index = i;
    hr = CreatePartMesh(station, i, kontext);
  }
  return hr;
}
