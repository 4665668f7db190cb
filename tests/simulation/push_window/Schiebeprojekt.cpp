/*
 * Builds a complete project on disk for the pushing tests: global tables, scene, wiring, window
 * state, STL program and start settings. Erzeuge adopts the station's interface data first, then
 * BaueSzene fills the station table with bodies, components and their properties and connects
 * three of these to the PLC's inputs and outputs. Only then are the project and the program saved,
 * since saving follows what the globals hold by that time. The helpers share that global station
 * table and pass bodies around by index, with -1 for a failed one. The first step that fails puts
 * its reason into fehler and ends the run.
 */
#include "Schiebeprojekt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Signals.h"
#include "model/Texturlisten.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "project/Fensterzustand.h"
#include "project/Profilzugriff.h"
#include "project/Projekt.h"
#include "project/Projektdatei.h"
#include "scene3d/MeshBuilder.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlDokument.h"

namespace fs = std::filesystem;

namespace schiebeprojekt {

namespace {

constexpr int Station = 0;
constexpr int InterfacetypMitIO = 1;

// Unchecked access: a -1 from Koerper must be caught before it gets here.
Koerperdaten& K(int i) { return Stationstabelle[Station].Koerperliste[i]; }

// A body of the form with its parameters, its world box centred on (x, z)
// and its bottom at y; nullopt-like -1 when its mesh cannot be built.
int Koerper(const char* name, std::uint32_t form, std::vector<float> parameter, float x, float y, float z,
            std::int32_t farbe, float drehungY = 0.0f) {
  // The slot is counted before the mesh exists, so a body that returns -1 still occupies its
  // index.
  Stationsdaten& s = Stationstabelle[Station];
  const int i = s.Koerperanzahl++;
  Koerperdaten& k = K(i);
  k = Koerperdaten();
  KopiereText(k.Name, name);
  k.Index = i;
  k.Form = form;
  for (const float p : parameter) k.Parameter[k.Parameteranzahl++] = p;
  k.Material = 3;
  k.Farbe = farbe;
  k.Drehung[1] = drehungY;
  SetzeKoerperZurueck(k);
  // This first build only measures: it shows where the form lies around its own origin, which
  // varies with form and rotation. The offset found is turned into the position, and the second
  // build below puts the mesh there.
  if (CreatePartMesh(Station, i) != S_OK) return -1;
  const float mx = (k.Weltbox[0] + k.Weltbox[3]) * 0.5f, mz = (k.Weltbox[2] + k.Weltbox[5]) * 0.5f;
  // The two corners of the world box may come in either order, for instance after a turn by 180
  // degrees. The centre does not depend on that, the bottom does.
  const float unten = std::min(k.Weltbox[1], k.Weltbox[4]);
  k.Position[0] = x - mx, k.Position[1] = y - unten, k.Position[2] = z - mz;
  // The start pose holds the position in 0 to 2 and the rotation in 3 to 5. It must match the
  // final position, not the one used for measuring.
  for (int a = 0; a < 3; ++a) k.Startlage[a] = k.Position[a], k.Startlage[3 + a] = k.Drehung[a];
  return CreatePartMesh(Station, i) == S_OK ? i : -1;
}

int Quader(const char* name, float lx, float ly, float lz, float x, float y, float z, std::int32_t farbe) {
  // The form takes its height last: the belt's 1000 x 100 x 200 goes in as {1000, 200, 100}.
  return Koerper(name, FormWort(0, 0), {lx, lz, ly}, x, y, z, farbe);
}

// Sets no Kennung, so a fresh property cannot be wired yet; see Verdrahte. Both limits begin as
// not set (-1), and a caller that wants one has to set its value and its flag.
Eigenschaft Neue(std::int16_t kategorie, std::int16_t art, std::int16_t ausloesung, const char* bmk) {
  Eigenschaft e;
  KopiereText(e.BMK, bmk);
  KopiereText(e.Bezeichnung, bmk);
  e.Kategorie = kategorie;
  e.Art = art;
  e.Ausloesung = ausloesung;
  e.NegGrenzeGesetzt = -1;
  e.PosGrenzeGesetzt = -1;
  e.Laufverweis = -1;
  e.Takten = -1;
  e.Taktzahl = 1;
  return e;
}

Eigenschaft Naeherungsschalter(const char* bmk, float reichweite) {
  Eigenschaft e = Neue(KategorieSensor, 0x0010, 0, bmk);
  e.Signalausgabe = SignalausgabeEingangSPS;
  // The reach of a sensor is kept in the negative limit.
  e.NegGrenze = reichweite;
  return e;
}

// Needs the property as stored in the body, after the signal list was made. Without a Kennung it
// returns false and adds no connection.
bool Verdrahte(const Eigenschaft& e, int punkt) {
  Verbindung v;
  v.KennungA = e.Kennung;
  v.KennungB = BildeKennung(SignalartStationsIO, Station, punkt);
  return e.Kennung != KeineKennung && FuegeVerbindungHinzu(v);
}

bool BaueSzene(std::string& fehler) {
  Stationsdaten& s = Stationstabelle[Station];
  if (LegeSzenenfelderAn(Station) != 0) return (fehler = "Keine Szenenfelder", false);
  s.ViewportX = 1100.0f, s.ViewportY = 1500.0f, s.ViewportZ = -300.0f;
  s.LookAtX = 1100.0f, s.LookAtY = 0.0f, s.LookAtZ = 1150.0f;
  s.Sign = 1.0f;
  s.UserViewportX = 1100.0f, s.UserViewportY = 1500.0f, s.UserViewportZ = -300.0f;
  s.UserLookAtX = 1100.0f, s.UserLookAtY = 0.0f, s.UserLookAtZ = 1150.0f;
  s.UserSign = 1.0f;
  const std::int32_t grau = -10464186, dunkel = -12961218, rot = -3659736, blau = -12824376, stahl = -8880504;

  // Failures are collected so that one check after the last body covers them all, before any index
  // is used with K.
  std::vector<int> fehlt;
  auto pruefe = [&](int i) {
    if (i < 0) fehlt.push_back(i);
    return i;
  };
  pruefe(Quader("Bodenplatte", 2400, 20, 1600, 1100, -20, 1100, grau));
  // Belt 0..1000 along X at z = 1000, 100 high, running towards +X.
  const int band = pruefe(Quader("Foerderband", 1000, 100, 200, 500, 0, 1000, dunkel));
  // Covers z 960 to 1040, while the pusher's face is at z = 900. The stroke of 260 takes that face
  // to 1160, so the part ends at 1160 to 1240, past the belt's edge at 1100 and wholly over the
  // chute, which begins at 1110.
  const int teil = pruefe(Quader(Werkstueckname, 80, 80, 80, 150, 100, 1000, rot));
  // The pusher stands beside the belt, 60 short of the part's side, wide
  // enough to push the part while the belt carries it on.
  const int schieber = pruefe(Quader(Schiebername, 300, 60, 60, 700, 110, 870, blau));
  // The chute beyond the belt's far side, lower than the belt.
  const int rutsche = pruefe(Quader(Rutschenname, 650, 40, 260, 725, 0, 1240, stahl));
  // B1 looks from beyond the belt's end back along it; B2 along the chute.
  const int b1 = pruefe(Koerper("B1", FormWort(0, 0), {30, 30, 30}, 1100, 125, 1000, blau, 180.0f));
  // Sits just above the chute's top at 40 and at z = 1190, within the 1160 to 1240 where the
  // pushed part comes down.
  const int b2 = pruefe(Koerper("B2", FormWort(0, 0), {30, 30, 30}, 1100, 45, 1190, blau, 180.0f));
  // The turntable: a disc and an arm turning about the disc's axis.
  const int scheibe = pruefe(Koerper(Drehtellername, FormWort(0, 1), {60, 40, 0, 360}, 1700, 2, 1000, grau));
  // Reaches from the axis at x = 1700 out to 2000. Its underside at 45 is below the top of the
  // part at 60.5, so it meets the part instead of passing over it.
  const int arm = pruefe(Quader(Armname, 300, 40, 40, 1850, 45, 1000, blau));
  // 250 from the axis at 60 degrees (0.5 and 0.866 are cosine and sine), inside the arm's reach of
  // 300 but clear of its starting position.
  const int drehteil = pruefe(Quader(Drehteilname, 60, 60, 60, 1700 + 250 * 0.5f, 0.5f, 1000 + 250 * 0.866f, rot));
  // In front: a wall along X with a part touching its face, a cylinder
  // behind the part and a stopper at the wall's far end.
  const int wand = pruefe(Quader(Wandname, 900, 60, 20, 500, 0, 430, stahl));
  pruefe(Quader(Anschlagname, 40, 60, 120, 880, 0, 360, stahl));
  // Its side at z = 420 is the wall's face. It starts at x 270 to 330 and meets the stopper at
  // 860, a way of 530.
  const int wandteil = pruefe(Quader(Wandteilname, 60, 60, 60, 300, 0.5f, 390, rot));
  // The front starts at x = 230, 40 behind the part. It has run 570 when the part reaches the
  // stopper, so the stopper ends the movement before the limit of 800.
  const int kolben = pruefe(Quader(Kolbenname, 60, 40, 50, 200, 5, 390, blau));
  if (!fehlt.empty()) return (fehler = "Kein Mesh", false);
  K(teil).Flags = FlagFrei;
  K(drehteil).Flags = FlagFrei;
  K(wandteil).Flags = FlagFrei;
  K(teil).Freistation = K(drehteil).Freistation = K(wandteil).Freistation = Station;
  (void)wand;

  // The belt, the turntable and the cylinder share trigger 6 and get no connection below; the STL
  // program controls the pusher alone.
  Eigenschaft antrieb = Neue(KategorieAktor, ArtFuehrenPlusX0, 6, "M1");
  antrieb.Rueckstellung = 2;
  antrieb.NegGrenze = Unendlich;
  Eigenschaft hub = Neue(KategorieTranslation, 16, AusloesungAusgangSPS, "Y1");
  hub.Rueckstellung = 2;
  hub.PosGrenze = 260.0f;
  hub.PosGrenzeGesetzt = 1;
  hub.NegGrenze = 0.0f;
  hub.Geschwindigkeit = 0.8f;
  // Each of these bodies gets its first property here, which is why the wiring below finds it at
  // index 0.
  if (!FuegeEigenschaftHinzu(K(band), antrieb) || !FuegeEigenschaftHinzu(K(schieber), hub) ||
      !FuegeEigenschaftHinzu(K(b1), Naeherungsschalter("B1", 520.0f)) ||
      !FuegeEigenschaftHinzu(K(b2), Naeherungsschalter("B2", 700.0f)))
    return (fehler = "Eigenschaften", false);

  // The turntable component: disc and arm turn together about its origin.
  const int c = s.Komponentenanzahl++;
  // Added before the cylinder because the test reads the turntable as component 0.
  Komponentendaten& dreh = s.Komponentenliste[c];
  dreh = Komponentendaten();
  dreh.Index = c;
  KopiereText(dreh.Texte[2], Drehtellername);
  if (!dreh.Mitglieder.Anlegen(2)) return (fehler = "Glieder", false);
  for (const int g : {scheibe, arm}) {
    dreh.Mitglieder[dreh.Mitgliederanzahl++] = g;
    K(g).Mutter = K(g).Basis = KomponentenVerweis(c);
    // Members are placed relative to the component's origin, so the axis position is taken off
    // here and given to the component below. The arm's centre at x = 1850 becomes 150 from the
    // axis. The start pose has to follow, or it would keep the old world position.
    for (int a = 0; a < 3; ++a) K(g).Position[a] -= (a == 0 ? 1700.0f : a == 2 ? 1000.0f : 0.0f);
    for (int a = 0; a < 3; ++a) K(g).Startlage[a] = K(g).Position[a];
  }
  dreh.Position[0] = 1700.0f, dreh.Position[2] = 1000.0f;
  for (int a = 0; a < 3; ++a) dreh.Startlage[a] = dreh.Position[a];
  Eigenschaft drehung = Neue(KategorieRotation, 8, 6, "M2");
  drehung.Geschwindigkeit = 3.0f;
  if (!FuegeEigenschaftHinzu(dreh, drehung)) return (fehler = "Drehung", false);

  // The cylinder holding the piston, which runs out along +X from the start.
  const int z = s.Komponentenanzahl++;
  Komponentendaten& zylinder = s.Komponentenliste[z];
  zylinder = Komponentendaten();
  zylinder.Index = z;
  KopiereText(zylinder.Texte[2], Zylindername);
  if (!zylinder.Mitglieder.Anlegen(1)) return (fehler = "Glieder", false);
  zylinder.Mitglieder[zylinder.Mitgliederanzahl++] = kolben;
  // Unlike the turntable's members, the piston keeps its position, as the cylinder is given no
  // position of its own.
  K(kolben).Mutter = K(kolben).Basis = KomponentenVerweis(z);
  Eigenschaft ausfahren = Neue(KategorieTranslation, 1, 6, "Y2");
  ausfahren.PosGrenze = 800.0f;
  ausfahren.PosGrenzeGesetzt = 1;
  ausfahren.NegGrenze = 0.0f;
  ausfahren.Geschwindigkeit = 1.0f;
  if (!FuegeEigenschaftHinzu(K(kolben), ausfahren)) return (fehler = "Ausfahren", false);

  // Must run after all properties are added and before Verdrahte, which rejects properties without
  // a Kennung. It runs again after the wiring, with the connections in place.
  ErzeugeSignalliste(Station, -1);
  const StationsIOAufteilung io = ErmittleIOAufteilung(Station);
  if (!Verdrahte(K(schieber).Eigenschaften[0], io.DigitalAus + 0) ||
      !Verdrahte(K(b1).Eigenschaften[0], io.DigitalEin + 0) || !Verdrahte(K(b2).Eigenschaften[0], io.DigitalEin + 1))
    return (fehler = "Verdrahtung", false);
  ErzeugeSignalliste(Station, -1);
  (void)rutsche;
  return true;
}

projekt::StationsInhalt Stationsinhalt() {
  projekt::StationsInhalt st;
  const auto& t = Anwendungsdaten.Interfacetabelle;
  st.InterfaceID = InterfacetypMitIO;
  st.InterfaceModus = ModusSoftSPSMitSimulation;
  st.SimulationName = "SoftSPS";
  st.Name = "Schieben";
  st.AnzahlDE = t.DigitalEin[InterfacetypMitIO];
  st.AnzahlDA = t.DigitalAus[InterfacetypMitIO];
  st.AnzahlAE = t.AnalogEin[InterfacetypMitIO];
  st.AnzahlAA = t.AnalogAus[InterfacetypMitIO];
  // Point k gets address k, so the wired outputs and inputs 0 and 1 are the A 0.0, E 0.0 and E 0.1
  // of the program. Analog channels take two bytes each from 256 on: channel 3 is at 262.
  for (int k = 0; k < st.AnzahlDE; ++k) st.AdrDigiIn[k] = k;
  for (int k = 0; k < st.AnzahlDA; ++k) st.AdrDigiOut[k] = k;
  for (int k = 0; k < st.AnzahlAE; ++k) st.AdrAnaIn[k] = 256 + 2 * k;
  for (int k = 0; k < st.AnzahlAA; ++k) st.AdrAnaOut[k] = 256 + 2 * k;
  st.Sonderbausteine = 1;
  st.SonderbausteinArt[0] = Anwendungsdaten.Sonderbausteintabelle.Typ[0];
  st.SonderbausteinNr[0] = Anwendungsdaten.Sonderbausteintabelle.Nummer[0];
  return st;
}

// The output is latched with S and R because the part leaves B1's line as soon as it is pushed; a
// plain assignment would drop Y1 halfway. R comes last, so the pusher goes back even if both
// switches are covered.
bool SchreibeProgramm(std::string& fehler) {
  StlTextModell programm;
  programm.SetzeTextUtf8(
      "// Schieben: Teil vom Band in die Rutsche\r\n"
      "***** OB 1 *****\r\n"
      "// Teil vor dem Schieber (B1): Schieber Y1 ausfahren\r\n"
      "U E 0.0\r\n"
      "S A 0.0\r\n"
      "// Teil in der Rutsche (B2): Schieber einfahren\r\n"
      "U E 0.1\r\n"
      "R A 0.0\r\n"
      "BE");
  auto speicher = std::make_unique<SpsSpeicher>();
  StlCompilerUmfeld umfeld;
  StlCompiler compiler(programm, *speicher, Station, umfeld);
  compiler.ParseGesamtesProgramm();
  // An empty text from saving means success. The file name counts stations from 1, the tables from
  // 0.
  fehler = SpeichereStlDokument(projekt::Projektpraefix() + projekt::SpsdateiName(Station + 1), programm);
  return fehler.empty();
}

}  // namespace

bool Erzeuge(const std::string& programmordner, std::string& fehler) {
  fehler.clear();
  FuelleVokabular();
  const fs::path programm(programmordner);
  Anwendungsdaten.Programmordner = programmordner;
  Anwendungsdaten.Projektname = Projektname;
  // Name and folders must be set before the first use of Projektpraefix, which the texture folder
  // and the program file depend on.
  Anwendungsdaten.Projektordner = projekt::MitTrenner((programm / "Projects").string());
  std::error_code ec;
  fs::create_directories(fs::path(projekt::Projektpraefix()) / "Texture", ec);
  projekt::ErmittleSystemtexturen();
  projekt::ErmittleProjektTexturen();
  projekt::Projektinhalt inhalt;
  inhalt.Stationen = 1;
  // A slow run: 5 length units a frame.
  inhalt.ExecVelocity = 5.0f;
  inhalt.Stationsliste.push_back(Stationsinhalt());
  // Comes before BaueSzene, which asks for the station's input and output layout when wiring.
  projekt::UebernehmeProjekt(inhalt);
  if (!BaueSzene(fehler)) return false;
  // Set before the window state is saved, so that the simulation window is recorded as open.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + Station] = 1;
  if (projekt::SpeicherProjekt(0) != 1) return (fehler = "Projekt nicht gespeichert", false);
  if (!projekt::SpeicherFensterzustand()) return (fehler = "Fensterzustand nicht gespeichert", false);
  if (!SchreibeProgramm(fehler)) return false;
  projekt::Profilschreiber surface((programm / "Surface.dat").string());
  surface.Schreibe("START", "LastProject", Projektname);
  surface.Schreibe("START", "LastProjectPath", "C:\\Korvanta\\Projects\\");
  surface.Schreibe("SCREEN", "LogPixelX", text::FormatFixed(96.0, 2));
  return surface.Abschliessen() || (fehler = "Surface.dat nicht geschrieben", false);
}

}  // namespace schiebeprojekt
