/*
 * Builds a complete one-station project directly in the program's global tables and saves it with
 * the program's own file code. ErzeugeDemo drives the run: folders and bitmaps first, then the
 * station, the scene with its wires, the window flags, and last the saved files. The scene helpers
 * all work on Stationstabelle[Station] and hand bodies around as indexes into its Koerperliste. A
 * body is created, placed by measuring its built mesh, and only then textured, because the texture
 * list needs the mesh's subset count. Each step returns false on failure, and a shared Fehler
 * carries the first reason back to the caller.
 */
#include "Demoprojekt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Demotexturen.h"
#include "model/Globals.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Fensterzustand.h"
#include "project/Profilzugriff.h"
#include "project/Projekt.h"
#include "project/Projektdatei.h"
#include "scene3d/MeshBuilder.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlDokument.h"

namespace fs = std::filesystem;

namespace demo {

namespace {

// Index into Stationstabelle, counted from 0; the PLC file name takes Station + 1, which gives
// DemoSPS1.udf.
constexpr int Station = 0;
constexpr int InterfacetypMitIO = 1;  // 32 digital inputs and outputs, 4 + 2 analog channels

// The values are stored in Koerperdaten::Material and used as indexes into Materialtabelle, so
// their order has to follow that table.
enum Materialnummer { Stahl = 0, Aluminium = 1, Messing = 2, Kunststoff = 3, Plexiglas = 4, Holzmaterial = 5 };

// Components are meant to be 0 to 255; the casts to a byte would wrap a larger value, so 256 would
// become 0.
std::int32_t Farbe(int r, int g, int b) {
  return static_cast<std::int32_t>(
      Materialfarbe(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)));
}

// Melde returns false so that a failing step can report and leave in one return statement. The
// struct refers to the caller's string, which must outlive it.
struct Fehler {
  std::string& text;
  bool Melde(const std::string& t) {
    // The first message wins: it is the one nearest to the cause, and a later one must not cover
    // it.
    if (text.empty()) text = t;
    return false;
  }
};

// An error from creating the folder is not reported by itself; it shows up when the stream then
// cannot open the file.
bool SchreibeDatei(const fs::path& pfad, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(pfad.parent_path(), ec);
  std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
  aus << bytes;
  // Closing before the state is read makes a failure while flushing the last bytes count as well.
  aus.close();
  return static_cast<bool>(aus);
}

Koerperdaten& K(int i) { return Stationstabelle[Station].Koerperliste[i]; }

// Appends a body of a built-in part: parameters from `werte`, the rest (and
// every fixed one) from the part's labels in the parts table.
int NeuerKoerper(const std::string& name, int gruppe, int teil, const std::vector<float>& werte, int material,
                 std::int32_t farbe) {
  Stationsdaten& s = Stationstabelle[Station];
  const int i = s.Koerperanzahl++;
  Koerperdaten& k = K(i);
  // Wipes whatever an earlier scene left in this slot before the fields are filled.
  k = Koerperdaten();
  KopiereText(k.Name, text::Utf8ToCp1252(name).c_str());
  k.Index = i;
  k.Form = FormWort(static_cast<uint32_t>(gruppe), static_cast<uint32_t>(teil));
  const int p = TeilIndex(gruppe, teil);
  // The count comes from the parts table, not from werte, so a short list is allowed: the profiles
  // give only {300}, and their other parameters take the defaults of their labels.
  k.Parameteranzahl = Teiletabelle.Labelanzahl[p];
  for (int l = 0; l < k.Parameteranzahl; ++l) {
    const Teilelabel label = ZerlegeTeilelabel(Teiletabelle.Label[LabelIndex(gruppe, teil, l)]);
    // A value passed for a parameter that is not changeable is ignored, so a fixed parameter
    // cannot be altered from the table of shapes.
    const bool gegeben = l < static_cast<int>(werte.size());
    k.Parameter[l] = gegeben && label.Aenderbar ? werte[static_cast<std::size_t>(l)]
                                                : static_cast<float>(text::AtofC(label.Vorgabe));
  }
  k.Material = material;
  k.Farbe = farbe;
  SetzeKoerperZurueck(k);
  return i;
}

// Takes the part's own name from the parts table. The demo's test finds grid parts by that name
// and wants each one once, so the bodies with a role of their own go to NeuerKoerper with a
// different name.
int NeuesTeil(int gruppe, int teil, const std::vector<float>& werte, int material, std::int32_t farbe) {
  return NeuerKoerper(Teiletabelle.Teilname[TeilIndex(gruppe, teil)], gruppe, teil, werte, material, farbe);
}

// Startlage holds position in 0 to 2, rotation in 3 to 5 and pivot in 6 to 8. Rotation and pivot
// are copied as they are now, so they must be set before this call, or the start pose would keep
// the old ones.
void SetzeLage(Koerperdaten& k, float x, float y, float z) {
  k.Position[0] = x;
  k.Position[1] = y;
  k.Position[2] = z;
  for (int a = 0; a < 3; ++a) {
    k.Startlage[a] = k.Position[a];
    k.Startlage[3 + a] = k.Drehung[a];
    k.Startlage[6 + a] = k.Drehpunkt[a];
  }
}

// Puts a body on the world so that its world box stands on the height
// `boden`, centred over (x, z).
bool StelleAuf(int i, float x, float z, float boden, Fehler& f) {
  // Works in two passes: the mesh is built at the origin to measure the world box, then the body
  // is moved by what is missing. If the measured box spans y -75 to 75 and boden is 0, the body
  // goes to y = 75.
  Koerperdaten& k = K(i);
  SetzeLage(k, 0.0f, 0.0f, 0.0f);
  if (CreatePartMesh(Station, i) != S_OK) return f.Melde("Kein Mesh f\xC3\xBCr " + text::Cp1252ToUtf8(k.Name));
  const Box b = Weltbox(k);
  // Whole millimetres across: the faceted round bodies are a little off centre.
  SetzeLage(k, std::round(x - (b.min[0] + b.max[0]) / 2.0f), boden - b.min[1],
            std::round(z - (b.min[2] + b.max[2]) / 2.0f));
  // The second build brings the world box up to the final place; SetzeAuf reads it when this body
  // serves as a base.
  return CreatePartMesh(Station, i) == S_OK || f.Melde("Kein Mesh f\xC3\xBCr " + text::Cp1252ToUtf8(k.Name));
}

// Mounts body i on top of body basis, centred on it.
bool SetzeAuf(int i, int basis, Fehler& f) {
  // The base must already be placed and built, because its world box is read here.
  Koerperdaten& k = K(i);
  // The link is set before measuring, so the box already contains what the base contributes and
  // the difference below is just the remaining offset: with the base's top at 120 and this body's
  // bottom at 40, it moves up by 80.
  k.Basis = KoerperVerweis(basis);
  SetzeLage(k, 0.0f, 0.0f, 0.0f);
  if (CreatePartMesh(Station, i) != S_OK) return f.Melde("Kein Mesh f\xC3\xBCr " + text::Cp1252ToUtf8(k.Name));
  const Box oben = Weltbox(K(basis));
  const Box b = Weltbox(k);
  SetzeLage(k, std::round((oben.min[0] + oben.max[0] - b.min[0] - b.max[0]) / 2.0f), oben.max[1] - b.min[1],
            std::round((oben.min[2] + oben.max[2] - b.min[2] - b.max[2]) / 2.0f));
  return CreatePartMesh(Station, i) == S_OK || f.Melde("Kein Mesh f\xC3\xBCr " + text::Cp1252ToUtf8(k.Name));
}

// Gives every subset of a built body a texture name; "" leaves a subset plain.
bool BelegeTexturen(int i, const std::vector<std::string>& namen, Fehler& f) {
  // Needs a built mesh, since the number of subsets is taken from it; without one n is 0 and the
  // call fails.
  Renderdaten& r = K(i).Render;
  const int n = r.Subsetanzahl;
  if (n <= 0 || !r.Subsettexturnamen.Anlegen(n)) return f.Melde("Keine Texturliste");
  for (int s = 0; s < n; ++s) {
    // A single name goes to every subset; a longer list is matched by position, and subsets beyond
    // its end stay plain. The fallback makes the expression a temporary string, which the const
    // reference keeps alive for this pass.
    const std::string& name = namen.size() == 1 ? namen[0] : (s < static_cast<int>(namen.size()) ? namen[s] : "");
    Texturname& ziel = r.Subsettexturnamen[s];
    ziel.fill('\0');
    // Copies at most size - 1 bytes, so the zero from the fill above always ends the name.
    std::memcpy(ziel.data(), name.data(), std::min(name.size(), ziel.size() - 1));
  }
  return true;
}

// Starting values shared by actuators and the switch; the caller still has to set Kategorie, Art
// and the trigger or signal output.
Eigenschaft NeueEigenschaft(const char* bmk, const char* bezeichnung, const char* kommentar) {
  Eigenschaft e;
  KopiereText(e.BMK, text::Utf8ToCp1252(bmk).c_str());
  KopiereText(e.Bezeichnung, text::Utf8ToCp1252(bezeichnung).c_str());
  KopiereText(e.Kommentar, text::Utf8ToCp1252(kommentar).c_str());
  e.NegGrenzeGesetzt = -1;
  e.PosGrenzeGesetzt = -1;
  e.Laufverweis = -1;
  e.Takten = -1;
  e.Taktzahl = 1;
  return e;
}

Eigenschaft Aktor(std::int16_t art, std::int16_t ausloesung, const char* bmk, const char* bezeichnung,
                  const char* kommentar) {
  Eigenschaft e = NeueEigenschaft(bmk, bezeichnung, kommentar);
  e.Kategorie = KategorieAktor;
  e.Art = art;
  e.Ausloesung = ausloesung;
  e.Rueckstellung = 2;      // actuators always take their action back
  e.NegGrenze = Unendlich;  // trigger range, counts only for the proximity triggers
  return e;
}

constexpr std::int16_t ArtLeuchten = 0x0002;
constexpr std::int16_t ArtKapazitiv = 0x0010;
// The switch stores this 6 in Rueckstellung and the plain distance 100.0f in NegGrenze, so a
// change of reach touches both.
constexpr std::int16_t Reichweite100mm = 6;

// The entries of werte follow the order of the part's labels and may stop early; NeuerKoerper
// fills in the rest.
struct Formzeile {
  int gruppe, teil;
  std::vector<float> werte;
  int material;
  std::int32_t farbe;
};

// One row of the grid per part group (hollow bodies and frusta share one).
bool BaueFormen(Fehler& f, int& quader, int& zylinder) {
  // The rows hold 8 + 9 + 6 + 4 = 27 parts. The demo's test walks the parts table and expects each
  // part here exactly once, so a new built-in part needs a row entry too.
  const std::vector<std::vector<Formzeile>> reihen = {
      {{0, 0, {250, 150, 150}, Holzmaterial, Farbe(168, 112, 62)},
       {0, 1, {90, 200, 0, 360}, Stahl, Farbe(205, 208, 214)},
       {0, 2, {200, 200, 220}, Messing, Farbe(222, 172, 64)},
       {0, 3, {200, 150, 60, 200}, Kunststoff, Farbe(40, 90, 200)},
       {0, 4, {220, 120, 60, 60, 200}, Aluminium, Farbe(190, 192, 198)},
       {0, 5, {100, 220, 0, 360}, Kunststoff, Farbe(40, 160, 70)},
       {0, 6, {100, 0, 360, 0, 180}, Kunststoff, Farbe(220, 60, 40)},
       {0, 7, {90, 30, 0, 360, 0, 360}, Messing, Farbe(232, 142, 40)}},
      {{1, 0, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 1, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 2, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 3, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 4, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 5, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 6, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 7, {300}, Aluminium, Farbe(200, 202, 208)},
       {1, 8, {300}, Aluminium, Farbe(200, 202, 208)}},
      {{2, 0, {100, 60, 150, 0, 360, 0, 0}, Stahl, Farbe(170, 176, 186)},
       {2, 1, {200, 200, 120, 120, 150, 0, 0}, Kunststoff, Farbe(240, 200, 40)},
       {2, 2, {200, 200, 60, 150, 0, 360}, Aluminium, Farbe(190, 192, 198)},
       {2, 3, {100, 80, 80, 150, 0, 360}, Messing, Farbe(222, 172, 64)},
       {4, 0, {100, 50, 150, 0, 360}, Holzmaterial, Farbe(150, 100, 56)},
       {4, 1, {200, 200, 100, 100, 150}, Kunststoff, Farbe(150, 60, 160)}},
      {{3, 0, {300, 100, 100, 10, 10}, Stahl, Farbe(120, 126, 136)},
       {3, 1, {300, 100, 100, 10, 10, 10}, Aluminium, Farbe(190, 192, 198)},
       {3, 2, {300, 100, 100, 10, 10}, Messing, Farbe(222, 172, 64)},
       {3, 3, {300, 100, 100, 10, 10, 10}, Stahl, Farbe(120, 126, 136)}},
  };
  // Rows stand at z = 300, 750, 1200 and 1650, and the ninth body of the longest row at x = 200 +
  // 8 * 400 = 3400. That stays on the 3600 x 2700 plate and in front of the conveyor line at z =
  // 2300.
  float z = 300.0f;
  for (const auto& reihe : reihen) {
    float x = 200.0f;
    for (const Formzeile& zeile : reihe) {
      const int i = NeuesTeil(zeile.gruppe, zeile.teil, zeile.werte, zeile.material, zeile.farbe);
      if (!StelleAuf(i, x, z, 0.0f, f)) return false;
      if (zeile.gruppe == 0 && zeile.teil == 0) quader = i;
      if (zeile.gruppe == 0 && zeile.teil == 1) zylinder = i;
      x += 400.0f;
    }
    z += 450.0f;
  }
  return true;
}

bool BaueSzene(Fehler& f) {
  Stationsdaten& s = Stationstabelle[Station];
  // Must come before the first body, because NeuerKoerper writes straight into the station's
  // Koerperliste.
  if (LegeSzenenfelderAn(Station) != 0) return f.Melde("Keine Szenenfelder");
  // Eye and target share x = 1800, half the plate's width of 3600, so the view runs straight along
  // the middle of the grid.
  s.ViewportX = 1800.0f;
  s.ViewportY = 2600.0f;
  s.ViewportZ = -1800.0f;
  s.LookAtX = 1800.0f;
  s.LookAtY = 0.0f;
  s.LookAtZ = 1300.0f;
  s.Sign = 1.0f;
  // The second view aims at the middle of the belt: x = 600 + 1200 / 2 = 1200, at belt height 100
  // and z = 2300.
  s.UserViewportX = 600.0f;
  s.UserViewportY = 900.0f;
  s.UserViewportZ = 1300.0f;
  s.UserLookAtX = 1200.0f;
  s.UserLookAtY = 100.0f;
  s.UserLookAtZ = 2300.0f;
  s.UserSign = 1.0f;

  // The plate is 20 thick and stands at -20, so its top lies at y = 0, the height on which the
  // grid and the line are placed.
  const int boden = NeuerKoerper(Bodenname, 0, 0, {3600, 2700, 20}, Holzmaterial, Farbe(96, 84, 70));
  if (!StelleAuf(boden, 1800.0f, 1350.0f, -20.0f, f)) return false;

  int quader = -1, zylinder = -1;
  if (!BaueFormen(f, quader, zylinder)) return false;
  if (!BelegeTexturen(quader, {Holztextur}, f) || !BelegeTexturen(zylinder, {Metalltextur}, f)) return false;

  // The conveyor line: a belt running in +X while the PLC program runs, a
  // workpiece on it, an end stop that holds it in front of the proximity
  // switch, a guard behind. Stopped or reset, the line stands still.
  constexpr float LinieZ = 2300.0f, BandAnfang = 600.0f, BandLaenge = 1200.0f, BandHoehe = 100.0f;
  constexpr float BandEnde = BandAnfang + BandLaenge, BandBreite = 200.0f;
  const int band = NeuerKoerper(Bandname, 0, 0, {BandLaenge, BandBreite, BandHoehe}, Kunststoff, Farbe(58, 58, 62));
  if (!StelleAuf(band, BandAnfang + BandLaenge / 2.0f, LinieZ, 0.0f, f)) return false;
  // Only the top face shows the belt.
  if (!BelegeTexturen(band, {"", "", Bandtextur, "", "", ""}, f)) return false;
  if (!FuegeEigenschaftHinzu(
          K(band), Aktor(ArtFuehrenPlusX0, AusloesungAusgangSPS, "M1", "Bandantrieb", "Band l\xC3\xA4uft in +X")))
    return f.Melde("Eigenschaft des Bandes");

  // Starts at x = 700 and travels until its front meets the end stop at x = 1780. Held there it
  // spans 1700 to 1780, with its centre at 1740.
  const int werkstueck = NeuerKoerper(Werkstueckname, 0, 0, {80, 80, 80}, Kunststoff, Farbe(200, 40, 40));
  K(werkstueck).Flags = FlagFrei;
  K(werkstueck).Freistation = Station;
  if (!StelleAuf(werkstueck, BandAnfang + 100.0f, LinieZ, BandHoehe, f)) return false;

  const int anschlag = NeuerKoerper(Anschlagname, 0, 0, {20, BandBreite, 60}, Stahl, Farbe(120, 126, 136));
  // Centred at 1790 and 20 wide, the stop covers x 1780 to 1800 and ends flush with the belt.
  if (!StelleAuf(anschlag, BandEnde - 10.0f, LinieZ, BandHoehe, f)) return false;

  const int scheibe = NeuerKoerper(Scheibenname, 0, 0, {BandLaenge, 8, 300}, Plexiglas, Farbe(70, 100, 120));
  if (!StelleAuf(scheibe, BandAnfang + BandLaenge / 2.0f, LinieZ + BandBreite / 2.0f + 40.0f, 0.0f, f)) return false;

  // The switch looks across the belt (its X axis turned onto +Z) at the
  // height of the held workpiece.
  const int halter = NeuerKoerper(Sensorhaltername, 0, 1, {12, 120, 0, 360}, Stahl, Farbe(120, 126, 136));
  // x = 1740 is the centre of the held workpiece, and z = 2170 keeps the post clear of the belt
  // edge at 2200. The 40 cube on the 120 post has its centre at y = 140, the middle of an 80
  // workpiece lying on the belt at 100.
  if (!StelleAuf(halter, BandEnde - 60.0f, LinieZ - BandBreite / 2.0f - 30.0f, 0.0f, f)) return false;
  const int sensor = NeuerKoerper(Sensorname, 0, 0, {40, 40, 40}, Kunststoff, Farbe(60, 80, 200));
  // The turn is set before SetzeAuf so that the body is measured turned and the start pose
  // includes it.
  K(sensor).Drehung[1] = 90.0f;
  if (!SetzeAuf(sensor, halter, f)) return false;
  Eigenschaft taster = NeueEigenschaft("B1", "Teil am Anschlag", "N\xC3\xA4herungsschalter");
  taster.Kategorie = KategorieSensor;
  taster.Art = ArtKapazitiv;
  taster.Signalausgabe = SignalausgabeEingangSPS;
  taster.Rueckstellung = Reichweite100mm;
  // The sensor's centre is 2300 - 40 - 2170 = 90 from the near face of the held workpiece, so a
  // reach of 100 covers it. Moving the post further out by more than 10 would lose it.
  taster.NegGrenze = 100.0f;
  if (!FuegeEigenschaftHinzu(K(sensor), taster)) return f.Melde("Eigenschaft des Schalters");

  const int saeule = NeuerKoerper(Leuchtensaeulenname, 0, 1, {20, 400, 0, 360}, Stahl, Farbe(150, 154, 160));
  if (!StelleAuf(saeule, BandEnde + 400.0f, LinieZ, 0.0f, f)) return false;
  const int leuchte = NeuerKoerper(Leuchtenname, 0, 6, {45, 0, 360, 0, 180}, Kunststoff, Farbe(255, 190, 0));
  if (!SetzeAuf(leuchte, saeule, f)) return false;
  if (!FuegeEigenschaftHinzu(K(leuchte),
                             Aktor(ArtLeuchten, AusloesungAusgangSPS, "H1", "Meldeleuchte", "Teil am Anschlag")))
    return f.Melde("Eigenschaft der Leuchte");

  // Signal keys first, then the wires to the station's PLC points, then the
  // list once more so that it is ordered as a load orders it.
  ErzeugeSignalliste(Station, -1);
  // Gives the index at which each kind of point begins; adding a bit number yields the single
  // point, so the lamp uses the first digital output and the belt the second.
  const StationsIOAufteilung io = ErmittleIOAufteilung(Station);
  Verbindung lampe;
  lampe.KennungA = K(leuchte).Eigenschaften[0].Kennung;
  lampe.KennungB = BildeKennung(SignalartStationsIO, Station, io.DigitalAus + LeuchtenAusgangsbit);
  Verbindung schalter;
  schalter.KennungA = K(sensor).Eigenschaften[0].Kennung;
  schalter.KennungB = BildeKennung(SignalartStationsIO, Station, io.DigitalEin + SensorEingangsbit);
  Verbindung antrieb;
  antrieb.KennungA = K(band).Eigenschaften[0].Kennung;
  antrieb.KennungB = BildeKennung(SignalartStationsIO, Station, io.DigitalAus + BandAusgangsbit);
  // A property that got no key from the signal list would lead to a wire with a loose end, so the
  // build stops here.
  if (lampe.KennungA == KeineKennung || schalter.KennungA == KeineKennung || antrieb.KennungA == KeineKennung)
    return f.Melde("Keine Signale");
  if (!FuegeVerbindungHinzu(lampe) || !FuegeVerbindungHinzu(schalter) || !FuegeVerbindungHinzu(antrieb))
    return f.Melde("Keine Verbindung");
  ErzeugeSignalliste(Station, -1);
  return true;
}

// Digital addresses count single bytes (0, 1, 2, 3), while analog channels take two bytes each
// from 256 on: 256, 258, 260, 262 for the four inputs.
projekt::StationsInhalt DemoStation() {
  projekt::StationsInhalt st;
  const auto& t = Anwendungsdaten.Interfacetabelle;
  st.InterfaceID = InterfacetypMitIO;
  st.InterfaceModus = ModusSoftSPSMitSimulation;
  st.SimulationName = "SoftSPS";
  st.Name = Stationsname;
  st.AnzahlDE = t.DigitalEin[InterfacetypMitIO];
  st.AnzahlDA = t.DigitalAus[InterfacetypMitIO];
  st.AnzahlAE = t.AnalogEin[InterfacetypMitIO];
  st.AnzahlAA = t.AnalogAus[InterfacetypMitIO];
  for (int k = 0; k < st.AnzahlDE; ++k) st.AdrDigiIn[k] = k;
  for (int k = 0; k < st.AnzahlDA; ++k) st.AdrDigiOut[k] = k;
  for (int k = 0; k < st.AnzahlAE; ++k) st.AdrAnaIn[k] = 256 + 2 * k;
  for (int k = 0; k < st.AnzahlAA; ++k) st.AdrAnaOut[k] = 256 + 2 * k;
  st.Sonderbausteine = 1;
  st.SonderbausteinArt[0] = Anwendungsdaten.Sonderbausteintabelle.Typ[0];
  st.SonderbausteinNr[0] = Anwendungsdaten.Sonderbausteintabelle.Nummer[0];
  return st;
}

bool SchreibeTexturen(const fs::path& ordner, const std::vector<Texturdatei>& dateien, Fehler& f) {
  for (const Texturdatei& t : dateien)
    if (!SchreibeDatei(ordner / t.name, t.bytes)) return f.Melde("Nicht geschrieben: " + t.name);
  return true;
}

}  // namespace

// The two corners at 0 to 2 and 3 to 5 may come in either order, so they are sorted axis by axis.
// The result is only as current as the body's last mesh build.
Box Weltbox(const Koerperdaten& k) {
  Box b;
  for (int a = 0; a < 3; ++a) {
    b.min[a] = std::min(k.Weltbox[a], k.Weltbox[3 + a]);
    b.max[a] = std::max(k.Weltbox[a], k.Weltbox[3 + a]);
  }
  return b;
}

// The station's STL program, compiled once so that it is stored in canonical
// form and coloured: the belt M1 (A 0.1) runs while the program runs, the
// end stop holds the workpiece, and the sensor B1 (E 0.0) seeing it there
// lights the lamp H1 (A 0.0).
bool SchreibeSpsProgramm(Fehler& f) {
  StlTextModell programm;
  programm.SetzeTextUtf8(
      "// Demo: F\xC3\xB6rderstrecke und Grundformen\r\n"
      "***** OB 1 *****\r\n"
      "// Das Band M1 l\xC3\xA4uft, solange das Programm l\xC3\xA4uft\r\n"
      "SET\r\n"
      "= A 0.1\r\n"
      "// Die Meldeleuchte H1 zeigt das Teil am Anschlag (B1)\r\n"
      "U E 0.0\r\n"
      "= A 0.0\r\n"
      "BE");
  auto speicher = std::make_unique<SpsSpeicher>();
  StlCompilerUmfeld umfeld;
  StlCompiler compiler(programm, *speicher, Station, umfeld);
  compiler.ParseGesamtesProgramm();
  // An empty string means the document was saved; any other text is the reason and is passed on.
  const std::string meldung =
      SpeichereStlDokument(projekt::Projektpraefix() + projekt::SpsdateiName(Station + 1), programm);
  return meldung.empty() || f.Melde(meldung);
}

bool ErzeugeDemo(const std::string& programmordner, std::string& fehler) {
  fehler.clear();
  Fehler f{fehler};
  FuelleVokabular();
  const fs::path programm(programmordner);
  // These three settings come first because Projektpraefix, used from here on for the bitmap
  // folder and the program file, is built from them.
  Anwendungsdaten.Programmordner = programmordner;
  Anwendungsdaten.Projektname = Projektname;
  Anwendungsdaten.Projektordner = projekt::MitTrenner((programm / "Projects").string());

  // The bitmaps are on disk before the two Ermittle calls below look for them.
  if (!SchreibeTexturen(programm / "Texture", Systemtexturen(), f)) return false;
  if (!SchreibeTexturen(fs::path(projekt::Projektpraefix()) / "Texture", Projekttexturen(), f)) return false;
  projekt::ErmittleSystemtexturen();
  projekt::ErmittleProjektTexturen();

  projekt::Projektinhalt inhalt;
  inhalt.Stationen = 1;
  inhalt.Stationsliste.push_back(DemoStation());
  // The station has to be taken over before BaueSzene, which fills the scene of a station that
  // already exists.
  projekt::UebernehmeProjekt(inhalt);
  if (!BaueSzene(f)) return false;

  // Each kind of flag has one entry per station, hence the offset. They are set before
  // SpeicherFensterzustand so that the saved layout contains them.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + Station] = 1;
  // The station opens with its scene and its STL editor.
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + Station] = 1;
  if (projekt::SpeicherProjekt(0) != 1) return f.Melde("Projekt nicht gespeichert");
  if (!projekt::SpeicherFensterzustand()) return f.Melde("Fensterzustand nicht gespeichert");
  if (!SchreibeSpsProgramm(f)) return false;

  // Written last, so a run that fails earlier leaves no new installation file naming an incomplete
  // project.
  projekt::Profilschreiber surface((programm / "Surface.dat").string());
  surface.Schreibe("START", "LastProject", Projektname);
  surface.Schreibe("START", "LastProjectPath", Projektpfad);
  surface.Schreibe("SCREEN", "LogPixelX", text::FormatFixed(96.0, 2));
  if (!surface.Abschliessen()) return f.Melde("Surface.dat nicht geschrieben");
  return true;
}

// Has to be kept in step with what ErzeugeDemo writes: the tests copy exactly these files into
// data/ and report any other demo file found there.
std::vector<std::string> DemoDateien() {
  std::vector<std::string> d = {"Surface.dat", "Projects/Demo.prj", "Projects/DemoStation1.sim",
                                "Projects/DemoWindowState.win", "Projects/DemoSPS1.udf"};
  for (const Texturdatei& t : Projekttexturen()) d.push_back("Projects/Demo/Texture/" + t.name);
  for (const Texturdatei& t : Systemtexturen()) d.push_back("Texture/" + t.name);
  return d;
}

}  // namespace demo
