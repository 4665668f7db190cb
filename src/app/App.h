#pragma once
// Start-up and shut-down of the application, free of any window system:
// the steps call the platform and the windows through Startumgebung, so
// every failure path can be driven by a test.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Befehlszeile {
  bool splash = true;        // no "/nosplash" switch
  bool eingebettet = false;  // "/Embedding" or "/Automation"
  std::vector<std::string> dateien;
};

Befehlszeile ZerlegeBefehlszeile(const std::vector<std::string>& argumente);

class Startumgebung {
 public:
  virtual ~Startumgebung() = default;
  virtual void SetzeSplash(bool erlaubt) = 0;
  virtual bool InitialisiereSockets() = 0;
  virtual bool InitialisiereOLE() = 0;
  // Recent files and bar sizes under the profile key.
  virtual void LadeProfil(const std::string& schluessel, int letzteDateien) = 0;
  // Installed graphics version (major << 16 | minor); empty when unknown.
  virtual std::optional<std::uint32_t> Grafikversion() = 0;
  virtual bool LadeWinSPS() = 0;
  virtual void RegistriereVorlagen() = 0;
  // Creates and loads the main frame (which loads the last project).
  virtual bool ErzeugeHauptrahmen() = 0;
  virtual bool VerarbeiteShellBefehl() = 0;
  virtual void OeffneSimulation(int station) = 0;
  virtual void MinimiereSimulation(int station) = 0;
  virtual void OeffneSPSEditor(int station) = 0;
  virtual void MinimiereSPSEditor(int station) = 0;
  virtual void SetzeMenuTexte() = 0;
  // Loads the icon file; false: the built-in icon is used.
  virtual bool LadeIcon(const std::string& pfad) = 0;
  virtual void SetzeTitel(const std::string& titel) = 0;
  virtual void ZeigeMaximiert() = 0;
  virtual bool PruefePLCSim() = 0;
  virtual void FuegeSchnittstelleHinzu(const std::string& name) = 0;
  virtual void ZeigeInfo() = 0;
  virtual void ZeigeSimulation(int station) = 0;
};

// The least graphics version that draws our scenes (OpenGL 2.0, the level
// of the shader-era fixed function the scene relies on).
inline constexpr std::uint32_t MindestGrafikversion = 0x00020000;

inline constexpr const char* Profilschluessel = "Pelmarok";
inline constexpr const char* Hauptfenstertitel = "Simulation Korvanta 2.0";

// The WinSPS-S7 library was loaded (never on this platform).
extern bool WinSPSGeladen;

// The start-up sequence; true to run the message loop.
bool InitInstance(Startumgebung& umgebung, const Befehlszeile& zeile);
// Shut-down: lets go of the outside links.
int ExitInstance();
// Replaces a ".HLP" ending by ".chm".
std::string Hilfedatei(const std::string& pfad);
