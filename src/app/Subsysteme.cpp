/*
 * Holds the shell's four exchangeable services as pointers that start out on forwarding objects,
 * and connects other layers to them through callbacks. Links(), Roboter(), Szenenfenster() and
 * Katalog() follow the current pointer on each call, so an exchanged service takes effect at once,
 * also inside the callbacks installed here. InstalliereSubsysteme puts the start services in place
 * and then hands the robot panel, the robot engine and the simulation step their adapters and
 * functions. The program editors hang on a separate pointer that may be null. None of these
 * pointers owns its object.
 */
#include "app/Subsysteme.h"

#include "app/SimulationReset.h"
#include "catalog/CatalogService.h"
#include "model/Globals.h"
#include "model/Shellhaken.h"
#include "platform/opc/UaDiscovery.h"
#include "plclinks/LinkService.h"
#include "project/Anbindung.h"
#include "robotlang/Bedienfeldzustand.h"
#include "robotops/Parameterdialog.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"
#include "robotops/Robotersignale.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Teachlistfenster.h"
#include "robotops/Teachlistfile.h"
#include "simulation/Abstandsmessung.h"
#include "simulation/RobotMotion.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/SceneWindowService.h"

namespace {

// Passes calls on to LinkService one for one and keeps no state. StarteOPCUAClient takes no
// argument in the interface, so the standard discovery address is supplied here.
class Linkkern : public ILinkService {
 public:
  int FuelleInterfacetabelle() override { return LinkService::FuelleInterfacetabelle(); }
  void SucheEZUSBGeraete() override { LinkService::SucheEZUSBGeraete(); }
  void OrdneInterfacesZu(int flag) override { LinkService::OrdneInterfacesZu(flag); }
  std::vector<std::string> ErmittleOPCServer() override { return LinkService::ErmittleOPCServer(); }
  std::vector<std::string> StarteOPCUAClient() override {
    return LinkService::StarteOPCUAClient(opcua::kStandardDiscoveryUrl);
  }
  void AktualisiereInterfaces() override { LinkService::AktualisiereInterfaces(); }
  void OnAnhalten() override { LinkService::OnAnhalten(); }
  bool OnStarten() override { return LinkService::OnStarten(); }
  void SetzeStandardSchnittstelle(int auswahl) override { LinkService::SetzeStandardSchnittstelle(auswahl); }
  void LeseStationsdaten(int station) override { LinkService::LeseStationsdaten(station); }
  void ErzeugeTooltips(int station) override { LinkService::ErzeugeTooltips(station); }
};

// Return values go through unchanged, so the 1, 0 and -1 described in the interface are decided in
// RobotService.
class Roboterkern : public IRobotService {
 public:
  int Roboteranzahl(int station) override { return RobotService::Roboteranzahl(station); }
  void VerfahreRoboter() override { RobotService::VerfahreRoboter(); }
  void SetzeZurueck(int station) override { RobotService::SetzeZurueck(station); }
  void ZeigeEinAusgaenge(int station) override { RobotService::ZeigeEinAusgaenge(station); }
  void AktualisiereRoboterDlg(int station) override { RobotService::AktualisiereRoboterDlg(station); }
  int BearbeiteOfficeLite(int station, int roboter) override {
    return RobotService::BearbeiteOfficeLite(station, roboter);
  }
  int BearbeiteRTToolBox(int station, int roboter, int nummer) override {
    return RobotService::BearbeiteRTToolBox(station, roboter, nummer);
  }
  bool BeendeOfficeLite(int station, int roboter) override { return RobotService::BeendeOfficeLite(station, roboter); }
  bool BeendeRTToolBox(int station, int roboter) override { return RobotService::BeendeRTToolBox(station, roboter); }
};

class Szenenfensterkern : public ISceneWindowService {
 public:
  std::vector<SzenenAnsicht*> Ansichten(int station) override { return SceneWindowService::Ansichten(station); }
  SzenenAnsicht* FindeSimulationView(int station) override { return SceneWindowService::FindeSimulationView(station); }
  void AktualisiereStationen() override { SceneWindowService::AktualisiereStationen(); }
};

class Katalogkern : public ICatalogService {
 public:
  int NummeriereKomponenten(const std::string& ordner, const std::string& praefix) override {
    return CatalogService::NummeriereKomponenten(ordner, praefix);
  }
  void AktualisiereStationen() override { CatalogService::AktualisiereStationen(); }
};

// What the robot engine reads of a station's robot panel.
class Bedienfeldkern : public IBedienfeldzustand {
 public:
  float Override(int station) override { return theRobotDlg(station).Override; }
  // The gripper box belongs to the robot selected in the panel, so for another robot of the
  // station the answer is false.
  bool GreiferSchliessen(int station, int roboter) override {
    CRobotDlg& panel = theRobotDlg(station);
    return roboter == panel.AktuellerRoboter() && panel.Bild.greifer.gesetzt;
  }
  // Every command of that name, as the panel sets them.
  void SetzeBefehlszustand(Roboterdaten& r, int roboter, const char* befehl, int zustand) override {
    const int station = robotops::StationVon(r);
    if (station < 0) {
      // Serves records that StationVon assigns to no station. The qualified name calls the base
      // version directly; a plain call would come back to this override.
      IBedienfeldzustand::SetzeBefehlszustand(r, roboter, befehl, zustand);
      return;
    }
    theRobotDlg(station).SetzeBefehlszustand(roboter, befehl, zustand);
  }
  void SetzeGreiferbox(int station, bool gesetzt) override {
    if (StationGueltig(station)) theRobotDlg(station).SetzeGreiferbox(gesetzt);
  }
};

// Null means that no program editors are installed; the forwarding methods below then do nothing
// or return false. The resetter clears it, while SetzeStartdienste leaves it as it is.
Roboterumgebung* robotereditoren = nullptr;
const bool editorenGemeldet = MeldeRuecksetzer([] { robotereditoren = nullptr; });

// The robot panel's scene: the station's open, initialised scene window;
// its program editors as the program installed them.
class Roboterszene : public Roboterumgebung {
 public:
  // Tests readiness as well as existence, so a scene in the middle of a reset counts as no scene.
  Elementbeziehungen* Szene(int station) override {
    SzenenAnsicht* ansicht = Szenenfenster().FindeSimulationView(station);
    return ansicht && ansicht->Szenenbereit() ? ansicht->Szenenbeziehungen() : nullptr;
  }
  // The panel starts the emulated controller at idle priority.
  // A port that was in use is not tried (and reported) again on every rebuild.
  bool StarteSteuerungsemulation(Roboterdaten& robot) override {
    return RobotService::StarteEmulationslink(robot, true);
  }
  // The teach lists are the eight of the station's scene view.
  void OeffneTeachliste(int station, int roboter, int system, int bewegungsart) override {
    if (Teachlistfenster* t = Teachliste(station, roboter)) t->Oeffne(system, bewegungsart);
  }
  int SchliesseTeachliste(int station, int roboter, int bewegungsart) override {
    Teachlistfenster* t = Teachliste(station, roboter);
    // Without a window, bewegungsart comes back unchanged, so a caller that stores the result
    // keeps its setting.
    return t != nullptr ? t->Schliesse(bewegungsart) : bewegungsart;
  }
  std::string LeseTeachlistfile(int station, int roboter) override {
    // The leading :: selects the free function, since the bare name would find this method.
    // Indices outside the table lead to no read and the answer "OK".
    return Gueltig(station, roboter) ? ::LeseTeachlistfile(Robotertabelle[station].Roboter[roboter]) : "OK";
  }
  void SchreibeTeachlistfile(int station, int roboter) override {
    if (Gueltig(station, roboter)) ::SchreibeTeachlistfile(Robotertabelle[station].Roboter[roboter]);
  }
  bool BearbeiteParameter(int, Roboterdaten& kopie) override {
    const auto& fenster = parameterdialog::Fenster();
    // Without an installed dialog the answer is false and kopie stays as it was.
    return fenster && fenster(kopie);
  }
  void OeffneRoboterEditor(int s, int r) override {
    if (robotereditoren) robotereditoren->OeffneRoboterEditor(s, r);
  }
  void SchliesseRoboterEditor(int s, int r) override {
    if (robotereditoren) robotereditoren->SchliesseRoboterEditor(s, r);
  }
  bool LiesEditorleiste(int s, int r, std::string& verbindung, std::string& port) override {
    // The && stops at a null pointer, so verbindung and port then keep what the caller put in.
    return robotereditoren && robotereditoren->LiesEditorleiste(s, r, verbindung, port);
  }
  void FuelleEditorleiste(int s, int r) override {
    if (robotereditoren) robotereditoren->FuelleEditorleiste(s, r);
  }
  void SetzeProgrammlaufmarke(int s, int r, int marke) override {
    if (robotereditoren) robotereditoren->SetzeProgrammlaufmarke(s, r, marke);
  }
  // The frame pump's program tick is left to the robots' program editors:
  // an open editor runs its robot's programs on its own timer, and a robot
  // without an open editor runs none.
  // The station's I/O bar reads its station anew and lays itself out again.
  void AktualisiereStation(int station) override { Links().ErzeugeTooltips(station); }

 private:
  static bool Gueltig(int station, int roboter) {
    return StationGueltig(station) && roboter >= 0 && roboter < MaxRoboter;
  }
  Teachlistfenster* Teachliste(int station, int roboter) {
    SzenenAnsicht* ansicht = Gueltig(station, roboter) ? Szenenfenster().FindeSimulationView(station) : nullptr;
    // The cast checks the actual type, so a teach list that is missing or of another class yields
    // null; the callers test for that.
    return ansicht != nullptr ? dynamic_cast<Teachlistfenster*>(ansicht->Teachliste(roboter)) : nullptr;
  }
};

// These objects have static storage, so the pointers below and the addresses handed out in
// InstalliereSubsysteme stay valid while the program runs.
Bedienfeldkern bedienfeldkern;
Roboterszene roboterszene;
Linkkern linkkern;
Roboterkern roboterkern;
Szenenfensterkern szenenfensterkern;
Katalogkern katalogkern;

ILinkService* links = &linkkern;
IRobotService* roboter = &roboterkern;
ISceneWindowService* szenenfenster = &szenenfensterkern;
ICatalogService* katalog = &katalogkern;

// Returns the former pointer so that a caller can put it back later; null selects start. Nothing
// is deleted, so whoever installs a service keeps it alive until it is replaced.
template <class T>
T* Tausche(T*& platz, T* neu, T* start) {
  T* alt = platz;
  platz = neu != nullptr ? neu : start;
  return alt;
}

// The services of a fresh start: each forwards to its subsystem's core.
void SetzeStartdienste() {
  links = &linkkern;
  roboter = &roboterkern;
  szenenfenster = &szenenfensterkern;
  katalog = &katalogkern;
}

// The value is of no interest; initialising it registers the resetter.
const bool gemeldet = MeldeRuecksetzer(SetzeStartdienste);

}  // namespace

ILinkService& Links() { return *links; }
IRobotService& Roboter() { return *roboter; }
ISceneWindowService& Szenenfenster() { return *szenenfenster; }
ICatalogService& Katalog() { return *katalog; }

// The template argument is spelled out because the slot and the start object have different
// pointer types, on which deduction would fail.
ILinkService* SetzeLinkService(ILinkService* dienst) { return Tausche<ILinkService>(links, dienst, &linkkern); }
IRobotService* SetzeRobotService(IRobotService* dienst) {
  return Tausche<IRobotService>(roboter, dienst, &roboterkern);
}
ISceneWindowService* SetzeSceneWindowService(ISceneWindowService* dienst) {
  return Tausche<ISceneWindowService>(szenenfenster, dienst, &szenenfensterkern);
}
// Unlike the service setters, this one has no start object to fall back on, so null is stored as
// it is.
Roboterumgebung* SetzeRobotereditoren(Roboterumgebung* editoren) {
  Roboterumgebung* alt = robotereditoren;
  robotereditoren = editoren;
  return alt;
}

ICatalogService* SetzeCatalogService(ICatalogService* dienst) {
  return Tausche<ICatalogService>(katalog, dienst, &katalogkern);
}

// Puts the four start services back first, so a replacement has to be installed after this call,
// not before. An installed robotereditoren stays in place.
void InstalliereSubsysteme() {
  SetzeStartdienste();
  Haken().SetzeSimulationZurueck = SetzeSimulationZurueck;
  projekt::Anbindung().ErmittleRoboter = [](int station) { Roboter().AktualisiereRoboterDlg(station); };
  // The distance display measures through the collision detection.
  InstalliereAbstandsmessung();
  // The simulation step reads and writes robot I/O and hands parts to other stations.
  SetzeRoboterSignale(
      {[](int, Signalkennung k, int& gefunden) { return Robotersignale::LeseRoboterAusgang(k, gefunden); },
       [](int, Signalkennung k, int wert, int& gefunden) { Robotersignale::SetzeRoboterEingang(k, wert, gefunden); },
       [](int station, Elementverweis komponente, const char* befehl) {
         return Robotersignale::ErmittleBefehlszustand(station, komponente, befehl);
       }});
  robotops::SetzeRoboterumgebung(&roboterszene);
  robotlang::SetzeBedienfeldzustand(&bedienfeldkern);
  // The scene step shows a moving robot in its panel without writing.
  SetzeAchswertanzeige([](int station, int roboter, const float werte[8], int modus) {
    CRobotDlg& panel = theRobotDlg(station);
    // A robot that is not selected is passed over, since its values would replace those of the
    // robot on display.
    if (roboter == panel.AktuellerRoboter()) panel.SetzeAchswerte(werte, modus);
  });
  // Just the station is taken from partner, as the destination for teil. The result is what
  // UebergibTeil returns, or KeinVerweis when the station has no view.
  SetzeStationswechsel([](int station, Elementverweis teil, Stationselementverweis partner) {
    SzenenAnsicht* ansicht = Szenenfenster().FindeSimulationView(station);
    return ansicht ? ansicht->UebergibTeil(teil, StationAusVerweis(partner)) : KeinVerweis;
  });
}
