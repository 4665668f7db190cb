#pragma once
// The subsystems as the shell reaches them: one interface each, held here.
// The start state forwards to the subsystem cores; InstalliereSubsysteme()
// installs them (and the model's upward hooks) once at start-up, a test
// installs a stand-in with Setze... (the previous one is returned), and
// ResetGlobals() puts the start state back.
#include <string>
#include <vector>

class SzenenAnsicht;

// The PLC links and I/O interfaces.
class ILinkService {
 public:
  virtual ~ILinkService() = default;
  virtual int FuelleInterfacetabelle() = 0;
  virtual void SucheEZUSBGeraete() = 0;
  virtual void OrdneInterfacesZu(int flag) = 0;
  virtual std::vector<std::string> ErmittleOPCServer() = 0;
  virtual std::vector<std::string> StarteOPCUAClient() = 0;
  virtual void AktualisiereInterfaces() = 0;
  virtual void OnAnhalten() = 0;
  virtual bool OnStarten() = 0;
  virtual void SetzeStandardSchnittstelle(int auswahl) = 0;
  virtual void LeseStationsdaten(int station) = 0;
  virtual void ErzeugeTooltips(int station) = 0;
};

// The robot panels and controller links.
class IRobotService {
 public:
  virtual ~IRobotService() = default;
  virtual int Roboteranzahl(int station) = 0;
  virtual void VerfahreRoboter() = 0;
  virtual void SetzeZurueck(int station) = 0;
  virtual void ZeigeEinAusgaenge(int station) = 0;
  virtual void AktualisiereRoboterDlg(int station) = 0;
  // 1 served, 0 failed (to be reported), -1 failed before and still off.
  virtual int BearbeiteOfficeLite(int station, int roboter) = 0;
  virtual int BearbeiteRTToolBox(int station, int roboter, int nummer) = 0;
  virtual bool BeendeOfficeLite(int station, int roboter) = 0;
  virtual bool BeendeRTToolBox(int station, int roboter) = 0;
};

// The open scene windows.
class ISceneWindowService {
 public:
  virtual ~ISceneWindowService() = default;
  virtual std::vector<SzenenAnsicht*> Ansichten(int station) = 0;
  virtual SzenenAnsicht* FindeSimulationView(int station) = 0;
  virtual void AktualisiereStationen() = 0;
};

// The parts catalogue.
class ICatalogService {
 public:
  virtual ~ICatalogService() = default;
  virtual int NummeriereKomponenten(const std::string& ordner, const std::string& praefix) = 0;
  virtual void AktualisiereStationen() = 0;
};

ILinkService& Links();
IRobotService& Roboter();
ISceneWindowService& Szenenfenster();
ICatalogService& Katalog();

// Each returns the one installed before; null puts the start state back.
ILinkService* SetzeLinkService(ILinkService* dienst);
IRobotService* SetzeRobotService(IRobotService* dienst);
ISceneWindowService* SetzeSceneWindowService(ISceneWindowService* dienst);
ICatalogService* SetzeCatalogService(ICatalogService* dienst);

// The robot program editors' part of the robot panel's surroundings (open,
// close, link bar, run mark); the program installs its windows' one, null
// none. Returns the one before.
class Roboterumgebung;
Roboterumgebung* SetzeRobotereditoren(Roboterumgebung* editoren);

void InstalliereSubsysteme();
