// ResetGlobals() alone gives a clean start: every table, flag and installed
// hook of the program, changed, comes back as the program started.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/FramePump.h"
#include "app/Hauptrahmenstart.h"
#include "app/Subsysteme.h"
#include "model/CollisionLog.h"
#include "model/Globals.h"
#include "model/Shellhaken.h"
#include "model/WireMaintenance.h"
#include "project/Anbindung.h"
#include "project/Projektdatei.h"
#include "scene3d/DeviceSetup.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/SceneWindowService.h"

namespace {

// Link service that does nothing but can be recognised: the 99 and the server "Fake" are answers
// that show whether it is the one installed.
class StilleLinks : public ILinkService {
 public:
  int FuelleInterfacetabelle() override { return 99; }
  void SucheEZUSBGeraete() override {}
  void OrdneInterfacesZu(int) override {}
  std::vector<std::string> ErmittleOPCServer() override { return {"Fake"}; }
  std::vector<std::string> StarteOPCUAClient() override { return {}; }
  void AktualisiereInterfaces() override { ++aufrufe; }
  void OnAnhalten() override {}
  bool OnStarten() override { return true; }
  void SetzeStandardSchnittstelle(int) override {}
  void LeseStationsdaten(int) override {}
  void ErzeugeTooltips(int) override {}
  // One count for each AktualisiereInterfaces call, which shows that a simulation tick got through
  // to the service.
  int aufrufe = 0;
};

// The 7 robots show up in the fingerprint while this service is installed.
class StilleRoboter : public IRobotService {
 public:
  int Roboteranzahl(int) override { return 7; }
  void VerfahreRoboter() override {}
  void SetzeZurueck(int) override {}
  void ZeigeEinAusgaenge(int) override {}
  void AktualisiereRoboterDlg(int) override {}
  int BearbeiteOfficeLite(int, int) override { return 1; }
  int BearbeiteRTToolBox(int, int, int) override { return 1; }
  bool BeendeOfficeLite(int, int) override { return true; }
  bool BeendeRTToolBox(int, int) override { return true; }
};

class StilleSzenen : public ISceneWindowService {
 public:
  std::vector<SzenenAnsicht*> Ansichten(int) override { return {}; }
  SzenenAnsicht* FindeSimulationView(int) override { return nullptr; }
  void AktualisiereStationen() override {}
};

class StillerKatalog : public ICatalogService {
 public:
  int NummeriereKomponenten(const std::string&, const std::string&) override { return 42; }
  void AktualisiereStationen() override {}
};

// Writes an object as the decimal values of its bytes, so a change to any element of an array
// shows without naming it.
template <class T>
void Bytes(std::ostringstream& out, const T& wert) {
  // Raw bytes say something about the value only for trivially copyable types; a string would give
  // its pointers instead.
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* p = reinterpret_cast<const unsigned char*>(&wert);
  // Cast to int so that the stream writes numbers, not characters.
  for (std::size_t i = 0; i < sizeof(T); ++i) out << static_cast<int>(p[i]) << ',';
}

// What a test can observe of the program's state, as one text.
std::string Fingerabdruck() {
  // Every value is followed by a separator or stands at a fixed place, and two states are compared
  // simply as texts.
  std::ostringstream out;
  for (const Stationsdaten& s : Stationstabelle) {
    out << s.Stationname << '|' << s.Stationsnummer << '|' << s.Koerperanzahl << '|' << s.Komponentenanzahl << '|'
        << s.Koerperliste.Groesse() << '|' << s.Signalanzahl << '|' << s.AnzahlDE << '|' << s.ViewportX << '|'
        << s.Bildzaehler << ';';
    Bytes(out, s.BildDE);
    Bytes(out, s.ASiSlaves);
  }
  out << Anwendungsdaten.Projektname << '|' << Anwendungsdaten.Projektordner << '|' << Anwendungsdaten.Programmordner
      << '|' << Anwendungsdaten.Stationsanzahl << '|' << Anwendungsdaten.Verbindungsanzahl << '|'
      << Anwendungsdaten.Framerate << ';';
  Bytes(out, Anwendungsdaten.Zustandsflags);
  Bytes(out, Anwendungsdaten.Hauptfensterrahmen);
  for (const Verbindung& v : Verbindungsliste) Bytes(out, v);
  for (const Roboterbestand& b : Robotertabelle) out << b.Roboteranzahl << ',' << b.AusgewaehlterRoboter << ';';
  out << EigenschaftsdialogOffen << ProtokollOffen << BreakpointMerker << WinSPSGeladen << ';';
  out << projekt::ProjektLinks.OPCRefresh << projekt::ProjektLinks.OPCTask[2] << ';';
  out << Adaptertabelle.Anzahl << Adaptertabelle.Gewaehlt << Adaptertabelle.HalVorhanden << ';';
  // Hooks are recorded only as set or empty, here and for the std::function members below, which
  // cannot be compared with each other. Swapping one set hook for another would not change the
  // text.
  out << (Haken().SetzeSimulationZurueck != nullptr) << ';';
  const projekt::Anbindungen& a = projekt::Anbindung();
  out << (a.Dokumente != nullptr) << (a.Leisten != nullptr) << static_cast<bool>(a.ErmittleRoboter)
      << static_cast<bool>(a.ErzeugeKoerperMesh) << static_cast<bool>(a.AppendProjektTexture) << ';';
  const Projektanbindung& p = Projektdateien();
  out << static_cast<bool>(p.LadeSurfaceDat) << static_cast<bool>(p.LadeProjekt)
      << static_cast<bool>(p.LadeFensterzustand) << static_cast<bool>(p.SchliesseProjekt)
      << static_cast<bool>(p.FuehreBefehlAus) << static_cast<bool>(p.ErmittleSystemtexturen) << ';';
  out << ThePump().Tickfreigabe << ThePump().Tickzeit << ';';
  out << Links().FuelleInterfacetabelle() << Roboter().Roboteranzahl(0) << Katalog().NummeriereKomponenten("", "")
      << ';';
  return out.str();
}

// Raised by the signal observer that the reset test installs; it has to stay 0 there.
int beobachtet = 0;
// Gives the hook a non-null function to point to.
void Reset(int) {}

TEST(Zuruecksetzen, ResetGlobalsGivesTheStartStateOfEveryGlobalAndHook) {
  // Taken with no reset before it, so it is the start state only if earlier tests in the same
  // process left that behind. The tests of this file therefore end with ResetGlobals.
  const std::string frisch = Fingerabdruck();

  Stationstabelle[3].Stationname = "S4: Presse";
  Stationstabelle[3].Koerperanzahl = 12;
  Stationstabelle[3].BildDE[2] = 0x5A;
  Stationstabelle[3].ASiSlaves[1] = 0x33;
  Stationstabelle[3].ViewportX = 700;
  Anwendungsdaten.Projektname = "Anlage";
  Anwendungsdaten.Stationsanzahl = 4;
  Anwendungsdaten.Verbindungsanzahl = 2;
  Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation] = 2;
  Anwendungsdaten.Hauptfensterrahmen[2] = 800;
  Verbindungsliste[1].KennungA = 0x400001;
  Robotertabelle[2].Roboteranzahl = 3;
  EigenschaftsdialogOffen = 1;
  ProtokollOffen = 1;
  BreakpointMerker = 5;
  WinSPSGeladen = true;
  projekt::ProjektLinks.OPCRefresh = 1000;
  projekt::ProjektLinks.OPCTask[2] = "Task";
  Adaptertabelle.Anzahl = 2;
  Adaptertabelle.HalVorhanden = true;
  Haken().SetzeSimulationZurueck = Reset;
  // The fingerprint cannot see this observer; the end of the test checks it by what it does.
  SetzeSignalbeobachter([](int) { ++beobachtet; });
  projekt::Anbindung().ErmittleRoboter = [](int) {};
  projekt::Anbindung().AppendProjektTexture = [](int, const std::string&) {};
  Projektdateien().LadeProjekt = [] { return 1; };
  ThePump().Freigeben();
  ThePump().Tickzeit = 77;
  // These live on the stack while the program holds pointers to them, so the reset has to drop
  // them before the test returns.
  StilleLinks links;
  StilleRoboter roboter;
  StilleSzenen szenen;
  StillerKatalog katalog;
  SetzeLinkService(&links);
  SetzeRobotService(&roboter);
  SetzeSceneWindowService(&szenen);
  SetzeCatalogService(&katalog);
  // Guards the comparison below: if the fingerprint did not notice the changes, being equal after
  // the reset would prove nothing.
  ASSERT_NE(Fingerabdruck(), frisch);

  ResetGlobals();
  EXPECT_EQ(Fingerabdruck(), frisch);
  // The signal observer is gone as well: a removed signal tells nobody.
  Anwendungsdaten.Stationsanzahl = 1;
  Anwendungsdaten.Verbindungsanzahl = 1;
  // One connection between the first list signal and the first station I/O signal of station 0, so
  // that there is something to delete.
  Verbindungsliste[0].KennungA = BildeKennung(SignalartListe, 0, 0);
  Verbindungsliste[0].KennungB = BildeKennung(SignalartStationsIO, 0, 0);
  LoescheSignal(Verbindungsliste[0].KennungA);
  // The connection is really gone, so the silence of the observer in the next check means
  // something.
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 0);
  EXPECT_EQ(beobachtet, 0);
  ResetGlobals();
}

TEST(Subsysteme, TheShellReachesAnInstalledLinkServiceAndFallsBackToTheStartState) {
  ResetGlobals();
  StilleLinks links;
  // The setter hands back the service installed before, which is needed to restore it later.
  ILinkService* vorher = SetzeLinkService(&links);
  Anwendungsdaten.Stationsanzahl = 1;
  // The tick is released before it is called; one tick must then give exactly one
  // AktualisiereInterfaces.
  ThePump().Freigeben();
  ThePump().SimulationTick();
  EXPECT_EQ(links.aufrufe, 1);
  EXPECT_EQ(Links().ErmittleOPCServer(), std::vector<std::string>{"Fake"});
  EXPECT_EQ(SetzeLinkService(vorher), &links);
  EXPECT_TRUE(Links().ErmittleOPCServer().empty());
  ResetGlobals();
}

TEST(Subsysteme, StartUpInstallsTheModelHooks) {
  ResetGlobals();
  // Both hooks are empty after the reset, so finding them set afterwards is the work of
  // InstalliereSubsysteme.
  EXPECT_EQ(Haken().SetzeSimulationZurueck, nullptr);
  EXPECT_FALSE(projekt::Anbindung().ErmittleRoboter);
  InstalliereSubsysteme();
  EXPECT_NE(Haken().SetzeSimulationZurueck, nullptr);
  EXPECT_TRUE(projekt::Anbindung().ErmittleRoboter);
  ResetGlobals();
}

// A view that takes parts over and says where they went.
class Uebernahmeansicht : public SzenenAnsicht {
 public:
  // Registered for exactly as long as it lives, so the window service never keeps a pointer to a
  // destroyed view.
  Uebernahmeansicht() { SceneWindowService::Melde(this); }
  ~Uebernahmeansicht() override { SceneWindowService::Abmelde(this); }
  int Station() const override { return 0; }
  bool Szenenbereit() const override { return true; }
  void SetzeSzenenbereit(bool) override {}
  void SetzeStationsindex(int) override {}
  void AktualisiereSimulation() override {}
  void DrawScene() override {}
  void SetzeGeschwindigkeiten(float, float, float) override {}
  void SetzeAktualisierungsfreigabe(bool) override {}
  void LoescheAuswahl() override {}
  void SelektiereElement(Elementverweis) override {}
  void VerschiebeInZielstation(Elementverweis) override {}
  void AktualisiereAuswahl(Elementverweis) override {}
  void EntferneAuswahl() override {}
  void ErzeugeSzene() override {}
  bool WeltboxKoerper(int, float[3], float[3]) override { return false; }
  bool WeltlageKomponente(int, float[3], float[3], float[3]) override { return false; }
  // Records the part and its target station, and answers with a fixed body reference that the test
  // does not look at.
  Elementverweis UebergibTeil(Elementverweis teil, int zielstation) override {
    teile.push_back(teil);
    ziele.push_back(zielstation);
    return KoerperVerweis(5);
  }
  std::vector<Elementverweis> teile;
  std::vector<int> ziele;
};

TEST(Subsysteme, StartUpInstallsTheSimulationHooks) {
  ResetGlobals();
  Anwendungsdaten.Stationsanzahl = 1;
  // A robot output wired to a property signal.
  Roboterbestand& bestand = Robotertabelle[0];
  bestand.Roboteranzahl = 1;
  bestand.Roboter[0].AnzahlDigiOut = 1;
  // Slot 2 of the signal list and bit 2 of the output word, set in the next line, belong together:
  // signal 20 reads as 1 because that bit is on.
  bestand.Roboter[0].SignaleDigiOut[2] = BildeKennung(SignalartListe, 0, 20);
  bestand.Roboter[0].DigiOut[0] = 1u << 2;
  Verbindung v;
  v.KennungA = BildeKennung(SignalartListe, 0, 1);
  v.KennungB = BildeKennung(SignalartListe, 0, 20);
  ASSERT_TRUE(FuegeVerbindungHinzu(v));
  // Without the hooks the robot's output is out of reach and the signal reads 0. After the
  // installation the same call goes from signal 1 over the connection to signal 20 and on to bit
  // 2, giving 1.
  EXPECT_EQ(LeseDigitalAusgang(v.KennungA), 0);
  InstalliereSubsysteme();
  EXPECT_EQ(LeseDigitalAusgang(v.KennungA), 1);

  // A sink hands its part through the scene view of its station.
  Stationsdaten& st = Stationstabelle[0];
  // Makes room for four bodies before two are used; the list has to exist before its elements are
  // touched.
  ASSERT_TRUE(st.Koerperliste.Anlegen(4));
  st.Koerperanzahl = 2;
  // The part lies on the sink: the contact rays meet it.
  Elementbeziehungen welt(0);
  // Body 0 becomes the sink and body 1 the part. With all three parameters at 10 and a step of 10
  // in Y, the second cuboid sits on the first without a gap. Position and mesh are set before the
  // body is transformed into the world.
  for (int i = 0; i < 2; ++i) {
    Koerperdaten& k = st.Koerperliste[i];
    k.Index = i;
    k.Form = FormWort(0, 0);
    k.Parameteranzahl = 3;
    k.Parameter[0] = k.Parameter[1] = k.Parameter[2] = 10.0f;
    k.Position[1] = 10.0f * i;
    ASSERT_EQ(CreateQuaderMesh(0, i), S_OK);
    ASSERT_EQ(welt.TransformiereKoerperInWelt(i), S_OK);
  }
  Eigenschaft senke;
  senke.Kategorie = KategorieQuelleSenke;
  senke.Art = ArtSenke;
  senke.PosGrenzeGesetzt = 1;
  // The target is body 0 in station 2; this 2 is what the view must receive as its target station.
  Partnerverweis(senke) = BildeStationselementverweis(2, KoerperVerweis(0));
  ASSERT_TRUE(FuegeEigenschaftHinzu(st.Koerperliste[0], senke));
  // The flags lie one per station from SimulationOffen on; these two are for station 0, which is
  // simulated, and station 2, which is the target.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 2] = 1;
  {
    // The block keeps the view registered during the simulation step and signs it off before the
    // reset.
    Uebernahmeansicht ansicht;
    SimuliereStation(0, Ansichtseingaben{});
    // One step hands over one part. It is an ASSERT because the next two lines read the first
    // elements.
    ASSERT_EQ(ansicht.teile.size(), 1u);
    // The part is body 1, the one on top, not the sink itself.
    EXPECT_EQ(ansicht.teile[0], 1);
    EXPECT_EQ(ansicht.ziele[0], 2);
  }
  ResetGlobals();
}

}  // namespace
