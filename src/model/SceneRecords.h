#pragma once
// The records of a station's scene: bodies, components and piles, the element
// reference that links them and the no-hit distance. Coordinates are
// millimetres, angles degrees, the world's vertical is +Y.
//
// Some fields carry two names (anonymous unions of one type): the simulation
// step and the element mechanics were written against different names for
// the same field, e.g. Versatz / Verschiebung, Eigendrehung / Verdrehung.
// Fixed-size texts hold Windows-1252 bytes and are always zero-terminated.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/Eigenschaft.h"
#include "model/Feld.h"
#include "model/Kapazitaeten.h"
#include "platform/d3d/D3DXMath.h"

class ID3DXMesh;
struct IDirect3DTexture9;

// No hit, no obstacle, no limit.
inline constexpr float Unendlich = 20000.0f;

// ---- element references ----------------------------------------------------
inline constexpr std::int32_t KomponentenBit = 0x10000000;
inline constexpr std::int32_t StationselementStationMaske = 0x0FF00000;

inline bool IstKomponente(Elementverweis v) { return v != KeinVerweis && (v & KomponentenBit) != 0; }
inline bool IstKoerper(Elementverweis v) { return v != KeinVerweis && (v & KomponentenBit) == 0; }
inline std::int32_t KomponentenIndex(Elementverweis v) { return v & 0x0FFFFFFF; }
inline Elementverweis KoerperVerweis(std::int32_t index) { return index; }
inline Elementverweis KomponentenVerweis(std::int32_t index) { return index | KomponentenBit; }

// Station-wide reference: station in bits 20..27, component flag bit 28, index 0..19.
inline Stationselementverweis BildeStationselementverweis(int station, Elementverweis v) {
  if (v == KeinVerweis) return KeinVerweis;
  const std::int32_t index = IstKomponente(v) ? KomponentenIndex(v) : v;
  return ((station & 0xFF) << 20) | (IstKomponente(v) ? KomponentenBit : 0) | (index & 0xFFFFF);
}
inline int StationAusVerweis(Stationselementverweis v) { return (v >> 20) & 0xFF; }
// The same element as a reference within its own station.
inline Elementverweis ElementAusVerweis(Stationselementverweis v) {
  if (v == KeinVerweis) return KeinVerweis;
  return static_cast<Elementverweis>(static_cast<std::uint32_t>(v) & 0xF00FFFFFu);
}

// ---- mesh handle ------------------------------------------------------------
// Holds one reference to a mesh and releases it when it goes. A copied record
// never shares its meshes: the copy starts without and is built anew.
class MeshZeiger {
 public:
  MeshZeiger() = default;
  MeshZeiger(const MeshZeiger&) {}
  MeshZeiger(MeshZeiger&& andere) noexcept : mesh_(andere.mesh_) { andere.mesh_ = nullptr; }
  MeshZeiger& operator=(const MeshZeiger& andere) {
    if (this != &andere) Freigeben();
    return *this;
  }
  MeshZeiger& operator=(MeshZeiger&& andere) noexcept;
  // Takes over the caller's reference.
  MeshZeiger& operator=(ID3DXMesh* mesh);
  ~MeshZeiger();

  void Freigeben();
  ID3DXMesh* get() const { return mesh_; }
  ID3DXMesh* operator->() const { return mesh_; }
  operator ID3DXMesh*() const { return mesh_; }
  // Gives the reference to the caller; the handle is empty afterwards.
  ID3DXMesh* Abgeben() {
    ID3DXMesh* m = mesh_;
    mesh_ = nullptr;
    return m;
  }

 private:
  ID3DXMesh* mesh_ = nullptr;
};

using Texturname = std::array<char, TexturnameLaenge>;

// Mesh and render data of a body; built and released by the scene engine.
struct Renderdaten {
  std::int32_t Subsetanzahl = 0;
  Feld<D3DMATERIAL9> Subsetmaterialien;     // mesh files only
  Feld<IDirect3DTexture9*> Subsettexturen;  // borrowed, owned for mesh files
  Feld<Texturname> Subsettexturnamen;       // project texture per subset
  MeshZeiger Modellmesh;
  MeshZeiger Weltmesh;
  std::int32_t Eckpunktanzahl = 0;
  Feld<D3DXVECTOR3> Eckpunkte;  // body coordinates
  std::int32_t Welteckpunktanzahl = 0;
  Feld<D3DXVECTOR3> Welteckpunkte;
};

// ---- body -------------------------------------------------------------------
inline constexpr std::uint32_t FlagFrei = 0x1;  // obeys gravity, may be carried
inline constexpr std::uint32_t FlagKollidiertNie = 0x2;
inline constexpr int ElementnameLaenge = 64;
inline constexpr int ElementtextLaenge = 128;
inline constexpr int ModellnameLaenge = 32;

struct Koerperdaten {
  union {
    std::int32_t Markiert = 0;
    std::int32_t Selektiert;
  };
  std::int32_t Nebenmarkiert = 0;
  char Name[ElementnameLaenge] = {};  // "AUFLAGE" marks a pile support
  std::int32_t Index = 0;
  std::uint32_t Form = 0;               // family << 16 | variant
  Elementverweis Basis = KeinVerweis;   // mounted on; -1 = world
  Elementverweis Mutter = KeinVerweis;  // owning component
  std::int32_t Parameteranzahl = 0;
  std::int32_t Freistation = -1;  // station number while free, else -1
  float Parameter[MaxFormparameter] = {};
  float Position[3] = {};
  float Drehung[3] = {};                   // degrees about X, Y, Z
  float Drehpunkt[3] = {};                 // pivot of the axis rotation
  float Startlage[9] = {};                 // Position, Drehung, Drehpunkt as loaded
  std::int32_t Material = 0;               // 0..5 into the material table, -1 none
  std::int32_t Farbe = 0;                  // ARGB
  char Modellname[ModellnameLaenge] = {};  // mesh model of shape family 5
  float Gleitwinkel = 0.0f;                // Y angle when it came to rest on a running belt
  union {
    float Versatz[3] = {};  // run-time travel of the translational axis
    float Verschiebung[3];
  };
  union {
    float Eigendrehung[3] = {};  // run-time angle of the rotational axis
    float Verdrehung[3];
  };
  union {
    float Zustandswerte[3] = {};
    struct {
      float Leuchtstaerke;      // 4.0 for a lit lamp, 0..2 for a dimmer
      float Dimmerrampe;        // 1 while a dimmer ramps on its digital trigger
      float Bandtexturversatz;  // 0..1 scroll of a belt texture
    };
  };
  char Text[ElementtextLaenge] = {};  // run-time text (RFID medium data)
  union {
    std::int32_t Zustandsanzeige = 0;  // drawn in its state colour (lamp on)
    std::int32_t Leuchtet;
  };
  std::int32_t Infrarot = 0;
  std::int32_t Magnetfeld = 0;
  std::int32_t Spannung = 0;  // carries 24 V
  union {
    std::int32_t Bandlauf[2] = {};  // conveyor running forward, backward
    struct {
      std::int32_t FuehrungPlusX;
      std::int32_t FuehrungMinusX;
    };
  };
  union {
    std::int32_t Laufwerte[2] = {};
    struct {
      std::int32_t Saugen;             // suction on
      std::int32_t FuehrenAngehalten;  // not conveyed while set
    };
  };
  union {
    std::int32_t Geklemmt = 0;  // carried / clamped by Halter
    std::int32_t Mitgenommen;
  };
  std::int32_t Gegriffen = 0;  // held by a gripper or suction
  std::int32_t Verborgen = 0;
  std::int32_t Klonmarke = 0;
  std::int32_t Simulationsbewegt = 0;  // moved along an axis by the simulation since the last reset
  Renderdaten Render;
  float Weltachsen[9] = {};                   // three world unit axes
  float Weltbox[6] = {};                      // two opposite corners, not ordered
  float Modellbox[6] = {};                    // minimum corner, maximum corner, body coordinates
  Elementverweis Schieber[MaxSchieber] = {};  // elements that failed to push this body
  std::int32_t Schieberanzahl = 0;
  union {
    Elementverweis Halter = KeinVerweis;  // component that clamps / carries the body
    Elementverweis Mitnehmer;
  };
  std::int32_t Teilmarkierung = -1;  // highlighted subset
  std::uint32_t Flags = 0;           // FlagFrei, FlagKollidiertNie
  std::int32_t Eigenschaftsanzahl = 0;
  Feld<Eigenschaft> Eigenschaften;  // one block of MaxEigenschaften while any exist
};

// ---- component --------------------------------------------------------------
inline constexpr int KomponententextLaenge = 64;

struct Komponentendaten {
  union {
    std::int32_t Markiert = 0;
    std::int32_t Selektiert;
  };
  std::int32_t Mitgliederanzahl = 0;
  Feld<Elementverweis> Mitglieder;            // exactly Mitgliederanzahl entries
  char Texte[3][KomponententextLaenge] = {};  // the third is the shown name
  std::int32_t Index = 0;
  Elementverweis Basis = KeinVerweis;
  Elementverweis Mutter = KeinVerweis;
  std::int32_t Freistation = -1;
  float Position[3] = {};
  float Drehung[3] = {};
  float Drehpunkt[3] = {};
  float Startlage[9] = {};
  float Gleitwinkel = 0.0f;
  union {
    float Versatz[3] = {};
    float Verschiebung[3];
  };
  union {
    float Eigendrehung[3] = {};
    float Verdrehung[3];
  };
  union {
    float Zustandswerte[3] = {};
    struct {
      float Leuchtstaerke;
      float Dimmerrampe;
      float Bandtexturversatz;
    };
  };
  std::int32_t LaufposeGesetzt = 0;  // conveyor memory: flag ...
  float Laufpose[8] = {};            // ... and X, Z of Position, Drehung, Versatz, Eigendrehung
  char Text[ElementtextLaenge] = {};
  union {
    std::int32_t Zustandsanzeige = 0;
    std::int32_t Leuchtet;
  };
  std::int32_t Infrarot = 0;
  std::int32_t Magnetfeld = 0;
  std::int32_t Spannung = 0;
  union {
    std::int32_t Laufwerte[4] = {};
    struct {
      std::int32_t FuehrungPlusX;
      std::int32_t FuehrungMinusX;
      std::int32_t Saugen;
      std::int32_t FuehrenAngehalten;  // not conveyed while set
    };
  };
  std::int32_t HaeltFest = 0;  // clamps / carries another element
  union {
    std::int32_t Geklemmt = 0;
    std::int32_t Mitgenommen;
  };
  std::int32_t Gegriffen = 0;
  std::int32_t Verborgen = 0;
  std::int32_t Klonmarke = 0;
  std::int32_t Simulationsbewegt = 0;
  float Ausdehnung[3] = {};  // written by the pile builder
  Elementverweis Schieber[MaxSchieber] = {};
  std::int32_t Schieberanzahl = 0;
  union {
    Elementverweis Halter = KeinVerweis;
    Elementverweis Mitnehmer;
  };
  std::uint32_t Flags = 0;  // FlagFrei
  std::int32_t Eigenschaftsanzahl = 0;
  Feld<Eigenschaft> Eigenschaften;
};

// ---- pile -------------------------------------------------------------------
struct Stapel {
  Elementverweis Kennung = KeinVerweis;                  // the support ("AUFLAGE") the pile rests on
  float Grenzen[3] = {Unendlich, Unendlich, Unendlich};  // support position once known
  Elementverweis Glieder[MaxStapelglieder] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  float Abstaende[MaxStapelglieder][3] = {{Unendlich, Unendlich, Unendlich}, {Unendlich, Unendlich, Unendlich},
                                          {Unendlich, Unendlich, Unendlich}, {Unendlich, Unendlich, Unendlich},
                                          {Unendlich, Unendlich, Unendlich}, {Unendlich, Unendlich, Unendlich},
                                          {Unendlich, Unendlich, Unendlich}, {Unendlich, Unendlich, Unendlich},
                                          {Unendlich, Unendlich, Unendlich}, {Unendlich, Unendlich, Unendlich}};
  float Fusspunkt[3] = {};
  std::int32_t Gliederanzahl = 0;
  std::int32_t Grundflaeche[4] = {};  // min X, min Z, max X, max Z
  float Teilung = 0.0f;
};

// ---- property blocks ----------------------------------------------------------
// The element's property block is allocated with its first property and freed
// with its last. Returns false when the block cannot be had or is full.
template <class Element>
inline int Eigenschaftszahl(const Element& e) {
  const int n = e.Eigenschaftsanzahl;
  const int platz = e.Eigenschaften.Groesse();
  return n < 0 ? 0 : (n > platz ? platz : n);
}
bool LegeEigenschaftsblockAn(Feld<Eigenschaft>& block);
bool FuegeEigenschaftHinzu(Koerperdaten& k, const Eigenschaft& e);
bool FuegeEigenschaftHinzu(Komponentendaten& k, const Eigenschaft& e);
// Removes property i and moves the later ones up; frees the block when it was the last.
bool EntferneEigenschaft(Koerperdaten& k, int i);
bool EntferneEigenschaft(Komponentendaten& k, int i);

// Copies a text into a fixed field, cutting it to the field and always terminating it.
void KopiereText(char* ziel, int groesse, const char* quelle);
template <int N>
inline void KopiereText(char (&ziel)[N], const char* quelle) {
  KopiereText(ziel, N, quelle);
}
// Sets a fixed-size text field from a text of any length: cut to the field,
// the rest of the field cleared.
template <int N>
inline void SetzeFeld(char (&feld)[N], std::string_view wert) {
  const std::size_t n = wert.size() < static_cast<std::size_t>(N - 1) ? wert.size() : static_cast<std::size_t>(N - 1);
  if (n > 0) std::memcpy(feld, wert.data(), n);
  std::memset(feld + n, 0, static_cast<std::size_t>(N) - n);
}

// ---- small geometric routines --------------------------------------------------
// 3x3 row-major matrix times column vector.
void MultipliziereMatrixVektor(const float matrix[9], const float vektor[3], float ergebnis[3]);
// Shortest distance between two lines, rounded to one decimal.
float AbstandGeraden(const float d1[3], const float p1[3], const float d2[3], const float p2[3]);
// Signed distance of P from the plane through Q with normal n (n is normalised in place).
float AbstandPunktEbene(const float p[3], float n[3], const float q[3]);
