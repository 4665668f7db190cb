#pragma once
// The one application-wide state record: folders, project, counts, the
// interface-type and special-block tables, texture lists, simulation
// settings and the state flags. std::string texts are UTF-8.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Interfacetabelle.h"
#include "model/Kapazitaeten.h"
#include "model/SceneRecords.h"

// Indexes into Zustandsflags.
namespace Zustand {
inline constexpr int SimulationOffen = 0;  // + station: its scene window is open
inline constexpr int EditorOffen = 16;     // + station: its STL editor is open
inline constexpr int WerkzeugeAnzeigen = 32;
inline constexpr int ProjektGeaendert = 33;
inline constexpr int BackupsAnzeigen = 34;
inline constexpr int Pause = 35;
inline constexpr int GJKErlaubt = 36;
inline constexpr int FlaechenMarkieren = 37;
inline constexpr int Drahtmodell = 38;
inline constexpr int SimulationEditieren = 39;
inline constexpr int Wandlungsfehler = 40;
inline constexpr int Laeuft = 41;
inline constexpr int AustauschAktiv = 42;
inline constexpr int Standardschnittstelle = 43;  // low byte: 0 SoftSPS .. 4 OPC server
inline constexpr int ZuLoeschendeStation = 44;
}  // namespace Zustand

// A window placement in the platform's layout of 11 words.
struct Fensterlage {
  std::int32_t length;  // 0 = empty
  std::int32_t flags;
  std::int32_t showCmd;
  std::int32_t ptMinPosition[2];
  std::int32_t ptMaxPosition[2];
  std::int32_t rcNormalPosition[4];  // left, top, right, bottom
};
static_assert(sizeof(Fensterlage) == FensterlageWerte * sizeof(std::int32_t));

struct SonderbausteintabelleSatz {
  std::int32_t Anzahl = 0;
  std::int32_t Typ[MaxSonderbausteintypen] = {};  // 1 FC, 3 SFC
  std::int32_t Nummer[MaxSonderbausteintypen] = {};
  std::string Name[MaxSonderbausteintypen];
  std::string Kommentar[MaxSonderbausteintypen];
};

// File names of a "\Texture" folder, 64-character entries.
struct Texturliste {
  std::vector<Texturname> Namen;
  // Names already entered but not yet counted: a texture being taken into
  // the project is named first, loaded by the open scenes, then counted.
  int Vorgemerkt = 0;
  int Anzahl() const { return static_cast<int>(Namen.size()) - Vorgemerkt; }
};

struct Editorartenliste {
  std::int32_t Anzahl = 0;
  std::string Namen[MaxEditorarten];
};

struct AnwendungsdatenSatz {
  std::string Programmordner;
  std::int32_t Zustandsflags[AnzahlZustandsflags] = {};
  union {
    Fensterlage Fensterlagen[2][MaxStationen] = {};
    struct {
      Fensterlage Simulationsfensterlage[MaxStationen];
      Fensterlage Editorfensterlage[MaxStationen];
    };
  };
  std::int32_t Hauptfensterrahmen[4] = {};
  std::int32_t Stationsanzahl = 0;
  std::int32_t Interfacetypanzahl = 0;
  std::int32_t Verbindungsanzahl = 0;
  std::string Projektname;  // "Unknown" when none is loaded
  std::string Projektordner;
  InterfacetabelleSatz Interfacetabelle;
  float MausLinearX = 0.0f, MausLinearY = 0.0f, MausLinearZ = 0.0f;
  float MausRotationX = 0.0f, MausRotationY = 0.0f, MausRotationZ = 0.0f;
  std::uint8_t BackgroundColorR = 0, BackgroundColorG = 0, BackgroundColorB = 0;
  float ExecVelocity = 0.0f;
  float LeadVelocity = 0.0f;
  std::int32_t Framerate = 0;    // 0 counts as 30
  std::int32_t Lichtquelle = 0;  // 0 "Spot", 1 "Smooth", 2 "Night"
  union {
    float LogPixelX = 0.0f;  // screen scaling value
    float Skalierungswert;
  };
  float LinearAllgemeinEpsilon = 0.0f;
  float LinearBasicBary = 0.0f;
  float LinearErweitertEpsilon = 0.0f;
  // Interface devices found on the bus.
  std::int32_t GeraeteSeriennummer[MaxGefundeneGeraete] = {};
  std::int32_t GeraeteTyp[MaxGefundeneGeraete] = {};
  std::int32_t Geraeteanzahl = 0;
  std::int32_t GeraetZugeordnet[MaxGefundeneGeraete] = {};
  std::string GeraetePfad[MaxGefundeneGeraete];
  SonderbausteintabelleSatz Sonderbausteintabelle;
  Texturliste Systemtexturliste;
  Texturliste Projekttexturliste;
  Editorartenliste InterneEditoren;
  Editorartenliste ExterneEditoren;
  std::string ComPorts[MaxComPorts];
  std::int32_t ComPortanzahl = 0;
  std::string Netzwerkrechner[MaxNetzwerkrechner];
  std::string Netzwerkadressen[MaxNetzwerkrechner];
  std::int32_t Netzwerkrechneranzahl = 0;

  AnwendungsdatenSatz();

  // The default link kind kept in the low byte of flag 43.
  std::uint8_t Standardschnittstelle() const {
    return static_cast<std::uint8_t>(Zustandsflags[Zustand::Standardschnittstelle] & 0xFF);
  }
  void SetzeStandardschnittstelle(std::uint8_t art) {
    Zustandsflags[Zustand::Standardschnittstelle] = (Zustandsflags[Zustand::Standardschnittstelle] & ~0xFF) | art;
  }
  bool ProjektGeladen() const { return Projektname != "Unknown"; }
};

inline constexpr const char* KeinProjektName = "Unknown";
