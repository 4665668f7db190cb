#pragma once
// What the project files need of the rest of the program, as small
// interfaces the program wires in at start-up: the open program documents
// (STL and robot), the main frame's docking layout, and the scene and robot
// services that run after a load. Without a service set, there is nothing
// of that kind (no open document, no bar layout, no scene window).

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Koerperdaten;

namespace projekt {

// One open program document: a station's STL program ("SPS%d.udf") or a
// robot program ("Roboter%d_%d.sdf").
class Programmdokument {
 public:
  virtual ~Programmdokument() = default;
  virtual int Station() const = 0;            // station index
  virtual int Roboter() const { return -1; }  // robot index of a robot document
  virtual std::string Pfad() const = 0;
  // Sets the path (and enters it in the recent-file list).
  virtual void SetzePfad(const std::string& pfad) = 0;
  virtual bool IstGeaendert() const = 0;
  virtual void SetzeGeaendert(bool geaendert) = 0;
  // Saves the document to the path; false when it could not be written.
  virtual bool Speichere(const std::string& pfad) = 0;
  virtual void SetzeTitel(const std::string& titel) { (void)titel; }
};

class Dokumentdienst {
 public:
  virtual ~Dokumentdienst() = default;
  virtual std::vector<Programmdokument*> StlDokumente() = 0;
  virtual std::vector<Programmdokument*> RoboterDokumente() = 0;
};

// The main frame's docking layout.
class Leistendienst {
 public:
  virtual ~Leistendienst() = default;
  // The docking-bar kit keeps its bars' sizes in the profile key under this section.
  virtual void SpeicherLeistengroessen(const std::string& sektion) = 0;
  virtual void LadeLeistengroessen(const std::string& sektion) = 0;
  // The current dock state as opaque bytes.
  virtual std::string Dockzustand() = 0;
  // Applies a dock state; false when the bytes are no usable state.
  virtual bool WendeDockzustandAn(const std::string& daten) = 0;
};

class Dateiauswahl;

// What the project commands ask of the shell's windows, bars and dialogs.
// Every hook does nothing by default, so a test overrides only what it watches.
class Projektoberflaeche {
 public:
  virtual ~Projektoberflaeche() = default;

  // The new-project dialog; nothing when it was cancelled.
  virtual std::optional<std::string> FrageProjektname() { return std::nullopt; }
  // Runs the file-pick dialog on the prepared choice (modes delete and rename
  // act while it stays open).
  virtual void WaehleProjektdatei(Dateiauswahl& auswahl) { (void)auswahl; }
  // "Station parametrieren ..." for a station slot; true for OK.
  virtual bool ParametriereStation(int station) {
    (void)station;
    return false;
  }

  // Station windows.
  virtual void SchliesseSimulation(int station) { (void)station; }
  virtual void SchliesseSPSEditor(int station, bool frage) { (void)station, (void)frage; }
  virtual void SchliesseRoboterEditor(int station, int roboter, bool frage) {
    (void)station, (void)roboter, (void)frage;
  }
  // Closes every open teach list of the station (each with its own question)
  // and clears the robots' controller-emulation run flags.
  virtual void SchliesseTeachlisten(int station) { (void)station; }
  virtual void OeffneSimulation(int station, bool minimiert) { (void)station, (void)minimiert; }
  virtual void OeffneSPSEditor(int station, bool minimiert) { (void)station, (void)minimiert; }
  // Shows station 1's scene window maximised.
  virtual void ZeigeSimulation(int station) { (void)station; }
  // Opens a new STL document for the station and saves it as the file at
  // once; true when its editor is open.
  virtual bool NeuesSPSDokument(int station, const std::string& datei) {
    (void)station, (void)datei;
    return false;
  }
  // The open STL editor of station alt is saved as datei and shows station
  // neu from now on; false when it could not be saved.
  virtual bool NummeriereSPSEditor(int alt, int neu, const std::string& datei) {
    (void)alt, (void)neu, (void)datei;
    return false;
  }
  virtual void NummeriereSimulation(int alt, int neu) { (void)alt, (void)neu; }
  // Open robot editors of station alt belong to station neu now, and the
  // robot panel of slot neu shows the robots that moved into it.
  virtual void NummeriereRoboterEditoren(int alt, int neu) { (void)alt, (void)neu; }
  virtual void ReleaseMeshes(int station) { (void)station; }

  // Bars: caption and visibility of a station's I/O monitor bar (showing it
  // reads the station's data anew) and of its robot panel.
  virtual void Interfacebalken(int station, const std::string& titel, bool sichtbar) {
    (void)station, (void)titel, (void)sichtbar;
  }
  virtual void Roboterbalken(int station, const std::string& titel, bool sichtbar) {
    (void)station, (void)titel, (void)sichtbar;
  }
  // A failed open hides the catalogue and structure bars.
  virtual void VerbergeKatalogUndStruktur() {}
  // Station lists of the catalogue and structure bars.
  virtual void AktualisiereStationen() {}
  // After a project was read: the structure tree, the positioning tray hidden,
  // the main tool bar rebuilt.
  virtual void NachProjektwechsel() {}

  // Main frame.
  virtual void SetzeTitel(const std::string& titel) { (void)titel; }
  // Stops the outside PLC link of the kind chosen in the tool bar.
  virtual void StoppeLinks(int standardschnittstelle) { (void)standardschnittstelle; }
  // Lifts every selection and puts every station back to its start state
  // (neuAufbauen: meshes rebuilt and drawn).
  virtual void SetzeSimulationZurueck(bool neuAufbauen) { (void)neuAufbauen; }
};

struct Anbindungen {
  Dokumentdienst* Dokumente = nullptr;
  Leistendienst* Leisten = nullptr;
  Projektoberflaeche* Oberflaeche = nullptr;
  // Rebuilds the robots of a station from its loaded scene.
  std::function<void(int station)> ErmittleRoboter;
  // Builds the mesh of a body just inserted into the station's open scene window.
  std::function<void(int station, Koerperdaten& koerper)> ErzeugeKoerperMesh;
  // Loads a texture newly taken into the project into the station's open scene window.
  std::function<void(int station, const std::string& name)> AppendProjektTexture;
  // The running program's lock of the project whose name and folder stand in
  // Anwendungsdaten: false when another program holds it (the user was told).
  // Without it every project opens unlocked.
  std::function<bool()> SperreProjekt;
  // Gives the lock up when the project closes.
  std::function<void()> GibProjektFrei;
};

// The program's services; tests set their stand-ins here.
Anbindungen& Anbindung();
// The installed shell side of the project commands, or one that does nothing.
Projektoberflaeche& Oberflaeche();

}  // namespace projekt
