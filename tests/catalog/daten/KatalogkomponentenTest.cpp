// Each shipped component inserted from the catalogue into an empty station:
// its bodies lie where the component means them to (world boxes and
// mounts), its properties are ready to be wired, and the station it makes
// runs: the belt carries, the barrier switches, the lamp lights, the
// cylinder pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Katalogdaten.h"
#include "catalog/Eigenschaftsvokabular.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "model/Signals.h"
#include "platform/ini/Profile.h"
#include "platform/services/TestServices.h"
#include "platform/text/Windows1252.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"

namespace fs = std::filesystem;

namespace {

// The component dialog answered with the position the test gives.
class Oberflaeche : public Katalogoberflaeche {
 public:
  bool KomponenteParametrieren(KomponenteParametrierenAngaben& a) override {
    for (int i = 0; i < 3; ++i) a.Position[i] = ort[i];
    return true;
  }
  // Station 0 alone counts as having its scene window open, and it is the one station the fixture
  // sets up.
  bool SzenenfensterOffen(int station) override { return station == 0; }
  bool EigenschaftsdialogOffen(int) override { return false; }
  // Left empty on purpose: Fuege builds the meshes itself after the insertion, where it can check
  // each result.
  void ErzeugeKoerperMesh(int, Koerperdaten&) override {}
  float ort[3] = {0, 0, 0};
};

struct Box {
  float Min[3], Max[3];
};

class KatalogkomponentenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
    SetzeSimulationenZurueck();
    std::string vorlage = (fs::temp_directory_path() / "korvanta-komponenten-XXXXXX").string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    ordner = vorlage;
    const fs::path daten = KORVANTA_DATA;
    // The tests run on a copy of the shipped folders, so whatever an insertion or the profiles
    // write stays out of the data directory.
    for (const char* teil : {"Components", "FilesX", "Texture"})
      fs::copy(daten / teil, ordner / teil, fs::copy_options::recursive);
    fs::create_directories(ordner / "Projects" / "Leer" / "Texture");
    Anwendungsdaten.Programmordner = ordner.string();
    // This path carries a trailing slash, the program folder above does not; keep both forms when
    // changing the setup.
    Anwendungsdaten.Projektordner = (ordner / "Projects").string() + "/";
    Anwendungsdaten.Projektname = "Leer";
    Anwendungsdaten.Stationsanzahl = 1;
    Stationsdaten& s = Stationstabelle[0];
    // Two bytes of inputs and two of outputs. The inputs take the points 0 to 15, so the first
    // output, A 0.0, is point 16 in Verdrahte.
    s.AnzahlDE = s.AnzahlDA = 2;
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    ASSERT_TRUE(s.Stapelliste.Anlegen(MaxStapel));
    FuelleKomponententabelle(ordner);
    FuelleCadDateitabelle(ordner);
    // The previous surface is kept for TearDown, because ober lives only as long as the fixture.
    alt = SetzeKatalogoberflaeche(&ober);
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
    // Fetched anew in each SetUp, after the simulations were reset, so no test steps through a
    // pointer from an earlier one.
    sim = &Simulation(0);
    sim->Linearfaktor = 1.0f;
    sim->Fuehrungsgeschwindigkeit = 2.0f;
  }
  void TearDown() override {
    // First of all the global pointer to ober is taken back. KoerperLiegenWieDieKomponenteSieMeint
    // calls TearDown and SetUp in mid-test, so the pair must stay repeatable on the same fixture
    // object.
    SetzeKatalogoberflaeche(alt);
    SetzeSimulationenZurueck();
    FlushAllProfiles();
    ResetGlobals();
    std::error_code ec;
    fs::remove_all(ordner, ec);
  }

  Stationsdaten& St() { return Stationstabelle[0]; }
  // Inserts the entry at the position and builds its bodies' meshes; the
  // index of its top component.
  int Fuege(const Katalogkomponente& k, float x, float y, float z) {
    ober.ort[0] = x, ober.ort[1] = y, ober.ort[2] = z;
    // The count before the insertion is the index the new top component gets, and the body count
    // marks where its bodies start. The checks below are EXPECT, since the fatal ones can't be
    // used in a function that returns a value.
    const int vorher = St().Komponentenanzahl;
    const int koerper = St().Koerperanzahl;
    EXPECT_EQ(FuegeKatalogeintragEin(0, k.Gruppe, k.Bezeichnung), Katalogergebnis::Eingefuegt) << k.Datei;
    EXPECT_TRUE(boxen.Calls().empty()) << (boxen.Calls().empty() ? "" : boxen.Calls()[0].text);
    // Only the bodies added by this insertion are treated. The mesh comes first, then the
    // transformation into the world, whose result Welt reads from Weltbox.
    for (int i = koerper; i < St().Koerperanzahl; ++i) {
      EXPECT_EQ(CreatePartMesh(0, i), S_OK) << St().Koerperliste[i].Name;
      sim->Beziehungen.TransformiereKoerperInWelt(i);
    }
    return vorher;
  }
  int Suche(const char* utf8) {
    // Body names are stored in Windows-1252 while this source is UTF-8, so "Stütze links" has to
    // be converted before the bytes can match. With several bodies of one name the first wins; an
    // unknown name fails the test and gives -1.
    const std::string name = text::Utf8ToCp1252(utf8);
    for (int i = 0; i < St().Koerperanzahl; ++i)
      if (name == St().Koerperliste[i].Name) return i;
    ADD_FAILURE() << "kein Körper " << utf8;
    return -1;
  }
  Koerperdaten& K(int i) { return St().Koerperliste[i]; }
  Box Welt(int i) {
    Box b;
    for (int d = 0; d < 3; ++d) {
      // Weltbox holds two opposite corners of three floats each. A turned body can have them
      // swapped on an axis, so they are sorted per axis before the comparison.
      b.Min[d] = std::min(K(i).Weltbox[d], K(i).Weltbox[d + 3]);
      b.Max[d] = std::max(K(i).Weltbox[d], K(i).Weltbox[d + 3]);
    }
    return b;
  }
  void Verdrahte(Eigenschaft& e, int punkt) {
    Verbindung v;
    v.KennungA = e.Kennung;
    // The second end is a point of station 0's IO list, counted through inputs and outputs
    // together.
    v.KennungB = BildeKennung(SignalartStationsIO, 0, punkt);
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }
  void Bilder(int n) {
    for (int i = 0; i < n; ++i) sim->AktualisiereSimulation();
  }
  // An unknown file name fails the test and returns an empty entry, which the insertion then can't
  // find either.
  Katalogkomponente Eintrag(const std::string& datei) {
    for (const Katalogkomponente& k : Katalogkomponenten())
      if (k.Datei == datei) return k;
    ADD_FAILURE() << datei;
    return {};
  }

  fs::path ordner;
  Oberflaeche ober;
  Katalogoberflaeche* alt = nullptr;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
  Stationssimulation* sim = nullptr;
};

// Expected world box of a body, relative to the insertion point.
struct Erwartet {
  const char* Koerper;
  float Min[3], Max[3];
};

struct Komponentenfall {
  const char* Datei;
  std::vector<Erwartet> Boxen;
};

const std::vector<Komponentenfall>& Faelle() {
  static const std::vector<Komponentenfall> f = {
      {"foerderband.cmp",
       {{"Band", {0, 160, -100}, {1000, 200, 100}},
        {"Seite hinten", {0, 170, -130}, {1000, 200, -100}},
        {"Seite vorn", {0, 170, 100}, {1000, 200, 130}},
        {"Stütze links", {45, 0, -15}, {75, 160, 15}},
        {"Stütze rechts", {925, 0, -15}, {955, 160, 15}},
        {"Motor", {900, 140, 130}, {980, 220, 280}}}},
      {"zylinder.cmp",
       {{"Gehäuse", {-100, -25, -25}, {100, 25, 25}},
        {"Schieberplatte", {101, -40, -40}, {121, 40, 40}},
        {"Kolbenstange", {-99, -8, -8}, {101, 8, 8}}}},
      {"stopper.cmp",
       {{"Stoppergehäuse", {-20, -40, -20}, {20, 40, 20}}, {"Stopperbolzen", {-10, 40, -10}, {10, 80, 10}}}},
      {"lichtschranke.cmp",
       {{"Sender", {-10, -30, -180}, {10, 30, -160}}, {"Empfänger", {-10, -30, 160}, {10, 30, 180}}}},
      {"naeherungsschalter.cmp", {{"Sensorkopf", {-9, -30, -9}, {9, 30, 9}}}},
      {"meldeleuchte.cmp", {{"Sockel", {-25, 0, -25}, {25, 30, 25}}, {"Leuchtkörper", {-22, 30, -22}, {22, 74, 22}}}},
      {"sauggreifer.cmp", {{"Halter", {-30, 90, -30}, {30, 110, 30}}, {"Saugnapf", {-30, 10, -30}, {30, 90, 30}}}},
      {"rutsche.cmp", {{"Rutschenboden", {-190, -74, -60}, {190, 74, 60}}}},
      {"quelle.cmp", {{"Magazin", {-60, 0, -60}, {60, 300, 60}}}},
      {"senke.cmp", {{"Auffangbehälter", {-100, 0, -100}, {100, 100, 100}}}},
      {"werkstueck.cmp", {{"Werkstück", {-40, 0, -40}, {40, 30, 40}}}},
      {"dreieckklotz.cmp", {{"Klotz", {-30, 0, -50}, {30, 20, 50}}}},
  };
  return f;
}

TEST_F(KatalogkomponentenTest, JedeKomponenteIstEinmalBeschrieben) {
  std::map<std::string, int> gesehen;
  for (const Komponentenfall& f : Faelle()) ++gesehen[f.Datei];
  // operator[] creates a component without a case with the count 0, so it fails here; a case
  // listed twice gives 2. A case for a component the catalogue doesn't ship makes the map larger
  // than the catalogue and fails in the size check.
  for (const Katalogkomponente& k : Katalogkomponenten()) EXPECT_EQ(gesehen[k.Datei], 1) << k.Datei;
  EXPECT_EQ(gesehen.size(), Katalogkomponenten().size());
}

TEST_F(KatalogkomponentenTest, KoerperLiegenWieDieKomponenteSieMeint) {
  // Different values on the three axes, one of them negative, so a forgotten offset or swapped
  // axes can't go unnoticed.
  const float ort[3] = {300, 50, -200};
  for (const Komponentenfall& f : Faelle()) {
    SCOPED_TRACE(f.Datei);
    // Each case starts from an empty station: Suche takes the first body of a name, and the loops
    // below expect every body to belong to this one component.
    TearDown();
    SetUp();
    const int c = Fuege(Eintrag(f.Datei), ort[0], ort[1], ort[2]);
    ASSERT_EQ(St().Komponentenanzahl, c + 1);
    const Komponentendaten& oben = St().Komponentenliste[c];
    EXPECT_EQ(oben.Basis, KeinVerweis);
    for (const Erwartet& e : f.Boxen) {
      SCOPED_TRACE(e.Koerper);
      const int k = Suche(e.Koerper);
      ASSERT_GE(k, 0);
      // Mutter is the component a body belongs to, Basis what it stands on. The first must be this
      // component for each listed body, the second may be another body.
      EXPECT_EQ(K(k).Mutter, KomponentenVerweis(c));
      const Box b = Welt(k);
      for (int d = 0; d < 3; ++d) {
        // The belt's minimum {0, 160, -100} at {300, 50, -200} is expected at {300, 210, -300},
        // its maximum {1000, 200, 100} at {1300, 250, -100}, each within 1.5.
        EXPECT_NEAR(b.Min[d], ort[d] + e.Min[d], 1.5f) << "Achse " << d;
        EXPECT_NEAR(b.Max[d], ort[d] + e.Max[d], 1.5f) << "Achse " << d;
      }
    }
    // Every body is one of the component's members and stands on it or on
    // another of its bodies.
    for (int i = 0; i < St().Koerperanzahl; ++i) {
      const Elementverweis basis = K(i).Basis;
      EXPECT_TRUE(basis == KomponentenVerweis(c) || (basis >= 0 && basis < St().Koerperanzahl)) << K(i).Name;
    }
    // Names carry their umlauts, never spelled out.
    for (int i = 0; i < St().Koerperanzahl; ++i) {
      const std::string n = text::Cp1252ToUtf8(K(i).Name);
      // A plain substring search: a shipped name may not contain these pairs even where they are
      // its normal spelling, as in "Steuer".
      for (const char* ersatz : {"ae", "oe", "ue", "Ae", "Oe", "Ue"}) EXPECT_EQ(n.find(ersatz), std::string::npos) << n;
    }
  }
}

// Every property of a PLC-driven kind has a signal in the station's list,
// an equipment code and a comment, and a sensor's range is one of the list.
TEST_F(KatalogkomponentenTest, EigenschaftenSindVerdrahtungsbereit) {
  int signale = 0;
  // All components pile up at the origin, which does no harm here because only their properties
  // are read.
  for (const Katalogkomponente& k : Katalogkomponenten()) Fuege(k, 0, 0, 0);
  for (int i = 0; i < St().Koerperanzahl; ++i) {
    for (int p = 0; p < K(i).Eigenschaftsanzahl; ++p) {
      const Eigenschaft& e = K(i).Eigenschaften[p];
      SCOPED_TRACE(K(i).Name);
      EXPECT_NE(VokabelText(Artenliste(e.Kategorie), e.Art), "");
      // Sources and sinks leave after the check of their kind; comment, equipment code and signal
      // are asked of the other categories only.
      if (e.Kategorie == KategorieQuelleSenke) continue;
      EXPECT_GT(std::strlen(e.Kommentar), 0u);
      // The texts "Kommentar" and "unbel." would pass the length check, yet they don't count as
      // filled in.
      EXPECT_STRNE(e.Kommentar, "Kommentar");
      EXPECT_GT(std::strlen(e.BMK), 0u);
      EXPECT_STRNE(e.BMK, "unbel.");
      if (e.Kategorie == KategorieSensor) {
        // A sensor names its range in Rueckstellung and carries the number in NegGrenze. Both must
        // agree with the vocabulary, so changing one of them in a component means changing the
        // other.
        const Vokabel* r = SucheVokabel(Vokabelliste::Reichweite, e.Rueckstellung);
        ASSERT_NE(r, nullptr) << e.Rueckstellung;
        EXPECT_EQ(r->Zahl, e.NegGrenze);
        EXPECT_GT(e.NegGrenze, 0.0f);
      }
      if (!IstSPSSignal(e)) continue;
      ++signale;
      EXPECT_NE(e.Kennung, KeineKennung);
      bool gelistet = false;
      // The identifier alone decides; where in the list the signal stands doesn't matter.
      for (int n = 0; n < St().Signalanzahl; ++n) gelistet = gelistet || St().Signalliste[n].Kennung == e.Kennung;
      EXPECT_TRUE(gelistet);
    }
  }
  // A lower bound, so that a catalogue in which no property counts as a PLC signal can't pass
  // silently.
  EXPECT_GE(signale, 7);
}

// The motor model's shaft leaves its top (+Y); in the module it points
// across to the belt's side rail.
TEST_F(KatalogkomponentenTest, MotorwelleZeigtZumBand) {
  Fuege(Eintrag("foerderband.cmp"), 0, 0, 0);
  const int motor = Suche("Motor");
  ASSERT_GE(motor, 0);
  // The origin and the point one unit up the model's Y axis. Their difference in the world is the
  // shaft's direction, because the motor's position cancels out. Expected is (0, 0, -1): the motor
  // lies at Z 130 to 280 and the belt at smaller Z.
  D3DXVECTOR3 p[2] = {{0, 0, 0}, {0, 1, 0}};
  sim->Beziehungen.TransformierePunkteInWelt(K(motor), p, 2, 1);
  EXPECT_NEAR(p[1].z - p[0].z, -1.0f, 1e-4f);
  EXPECT_NEAR(p[1].x - p[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(p[1].y - p[0].y, 0.0f, 1e-4f);
}

TEST_F(KatalogkomponentenTest, BandFoerdertInDieLichtschrankeDieSchaltetUndDieLeuchteLeuchtet) {
  Fuege(Eintrag("foerderband.cmp"), 0, 0, 0);
  // The belt's top lies at 200 and the workpiece is 30 high, so 215 puts the barrier at half its
  // height. Sender and receiver stand at Z -160 and 160, clear of the belt's edges at -100 and 100
  // and of its side parts.
  Fuege(Eintrag("lichtschranke.cmp"), 600, 215, 0);
  const int werkstueck = Fuege(Eintrag("werkstueck.cmp"), 100, 200, 0);
  Fuege(Eintrag("meldeleuchte.cmp"), 600, 0, 300);
  const int band = Suche("Band"), empfaenger = Suche("Empfänger"), teil = Suche("Werkstück"),
            leuchte = Suche("Leuchtkörper");
  Verdrahte(K(band).Eigenschaften[0], 16);       // A 0.0
  Verdrahte(K(empfaenger).Eigenschaften[0], 0);  // E 0.0
  Verdrahte(K(leuchte).Eigenschaften[0], 17);    // A 0.1
  // A few steps first, so that the input image already shows the free beam when the program below
  // starts to read it.
  Bilder(3);
  EXPECT_EQ(St().BildDE[0] & 1, 1) << "the beam is free";
  EXPECT_EQ(K(leuchte).Leuchtet, 0);

  // The program: belt while the beam is free, lamp while it is broken.
  int unterbrochen = -1;
  // Each round plays one PLC cycle: read the input, set the outputs, simulate one step. 600 rounds
  // are the limit, so a belt that doesn't move ends in a failure and not in an endless loop.
  for (int i = 0; i < 600 && unterbrochen < 0; ++i) {
    const bool frei = St().BildDE[0] & 1;
    // Bit 0 is the belt at A 0.0, bit 1 the lamp at A 0.1: 1 runs the belt with the lamp dark, 2
    // stops it and lights the lamp.
    St().BildDA[0] = static_cast<std::uint8_t>(frei ? 1 : 2);
    Bilder(1);
    if (!(St().BildDE[0] & 1)) unterbrochen = i;
  }
  ASSERT_GE(unterbrochen, 0) << "the workpiece never broke the beam, at x " << Welt(teil).Max[0];
  // From here the belt stays off. The extra steps let the stop and the lamp take effect before the
  // position is read.
  St().BildDA[0] = 2;
  Bilder(5);
  const float halt = Welt(teil).Max[0];
  // The workpiece starts with its front edge at 100 + 40 = 140 and should break the beam near 600.
  // The window leaves room for the beam's width, the step length and the belt's stopping.
  EXPECT_GT(halt, 560.0f);
  EXPECT_LT(halt, 660.0f);
  EXPECT_NEAR(Welt(teil).Min[1], 200.0f, 1.0f) << "the workpiece rides on the belt";
  EXPECT_EQ(K(leuchte).Leuchtet, 1);
  EXPECT_FLOAT_EQ(K(leuchte).Leuchtstaerke, 4.0f);
  EXPECT_EQ(St().BildDE[0] & 1, 0);
  // The component moved as a whole; its start pose is where it was placed.
  const Komponentendaten& w = St().Komponentenliste[werkstueck];
  // The run has carried the workpiece along X, but Startlage must still hold the insertion point.
  EXPECT_EQ(w.Startlage[0], 100.0f);
  EXPECT_EQ(w.Startlage[1], 200.0f);
}

TEST_F(KatalogkomponentenTest, ZylinderSchiebtAusUndFaehrtZurueck) {
  Fuege(Eintrag("zylinder.cmp"), 0, 100, 0);
  const int platte = Suche("Schieberplatte"), stange = Suche("Kolbenstange");
  Verdrahte(K(platte).Eigenschaften[0], 16);
  const float vorher = Welt(platte).Max[0];
  St().BildDA[0] = 1;
  Bilder(120);
  // The plate's front starts at 121, so after the stroke of 150 it is expected at 271. The 120
  // steps must be enough for the whole stroke.
  EXPECT_NEAR(Welt(platte).Max[0], vorher + 150.0f, 1.0f);
  // The rod has no drive wired here. Its front end and the plate's back both start at 101 and
  // should both reach 251.
  EXPECT_NEAR(Welt(stange).Max[0], Welt(platte).Min[0], 1.5f) << "the rod rides on the plate";
  // Clearing the one output is enough to bring the plate back; no second signal is wired for the
  // return.
  St().BildDA[0] = 0;
  Bilder(120);
  EXPECT_NEAR(Welt(platte).Max[0], vorher, 1.0f);
}

}  // namespace
