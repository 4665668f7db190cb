// The demo in data/: the program folder the program starts in. These tests
// load it the way the start-up does and check what it shows; the first one
// rewrites it from the generator when KORVANTA_WRITE_DEMO is set.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "../ProjektTestbasis.h"
#include "Demoprojekt.h"
#include "Demotexturen.h"
#include "model/Pfade.h"
#include "model/Texturlisten.h"
#include "platform/services/TestServices.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "project/Fensterzustand.h"
#include "project/Projekt.h"
#include "project/Surfacedatei.h"
#include "scene3d/MeshBuilder.h"

using namespace projekt;

namespace {

// The committed folder. Apart from the rewriting test, the tests only read it and work on the copy
// in programm_.
const fs::path Daten() { return fs::path(KORVANTA_DATA); }

// The project files the program reads and writes (not the bitmaps).
const char* const Textdateien[] = {"Surface.dat", "Projects/Demo.prj", "Projects/DemoStation1.sim",
                                   "Projects/DemoWindowState.win"};

// The model keeps names in Windows-1252 while the constants are UTF-8, so they are converted
// before a comparison.
std::string Cp(const char* utf8) { return text::Utf8ToCp1252(utf8); }

using demo::Box;
using demo::Weltbox;

// The strict comparisons let boxes touch: 0 to 100 and 100 to 200 do not overlap. Height is
// ignored.
bool UeberlappenInXZ(const Box& a, const Box& b) {
  return a.min[0] < b.max[0] && b.min[0] < a.max[0] && a.min[2] < b.max[2] && b.min[2] < a.max[2];
}

// Reads a little-endian number, lowest byte first. The cast to unsigned char matters: a byte such
// as 0xF0 would otherwise be negative and fill the upper bits with ones. The caller must make sure
// that at + bytes lies within s.
std::uint32_t Wort(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t w = 0;
  for (int i = 0; i < bytes; ++i) w |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return w;
}

// A power of two has a single set bit, which n - 1 clears: 64 & 63 is 0, whereas 96 & 95 leaves
// 64. Zero would pass that check too and is excluded first.
bool ZweierPotenz(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

class DemoTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    FuelleVokabular();
  }

  // The program folder as scripts/run prepares it.
  void KopiereProgrammordner() {
    // Saving then changes the copy only, and data/ remains the reference to compare with.
    fs::copy(Daten(), programm_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // What the start-up does with the program folder.
  void StarteWieDasProgramm() {
    // The order matters: Surface.dat supplies the project name and folder that LadeProjekt uses,
    // and the window state belongs to the project just loaded. A failed assertion leaves this
    // helper only, so the calling test goes on with a failure recorded.
    KopiereProgrammordner();
    ASSERT_EQ(LadeSurfaceDat(), 1);
    ASSERT_EQ(LadeProjekt(), 1) << LetzterProjektfehler();
    LadeFensterzustand();
    ErmittleSystemtexturen();
  }

  // Returns the first body of that name, or -1.
  int Suche(const char* utf8Name) const {
    const std::string name = Cp(utf8Name);
    const Stationsdaten& s = Stationstabelle[0];
    for (int i = 0; i < s.Koerperanzahl; ++i)
      if (name == s.Koerperliste[i].Name) return i;
    return -1;
  }
  // A missing name is recorded as a failure, and body 0 is returned in its place so that the test
  // can go on without indexing at -1.
  Koerperdaten& KoerperNamens(const char* utf8Name) {
    const int i = Suche(utf8Name);
    EXPECT_GE(i, 0) << utf8Name;
    return Stationstabelle[0].Koerperliste[std::max(i, 0)];
  }
  // World boxes and axes come from building the meshes, so a test has to call this after loading
  // and before it reads them.
  void BaueAlleMeshes() {
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i)
      ASSERT_EQ(CreatePartMesh(0, i), S_OK) << Stationstabelle[0].Koerperliste[i].Name;
  }

  RecordingMessageBoxes boxen_;
  // Declared after boxen_ and therefore destroyed before it, so the registered service does not
  // outlast the object it points to.
  ScopedService<IMessageBoxService> boxenDienst_{&boxen_};
};

TEST_F(DemoTest, RewritesTheProgramFolderWhenAsked) {
  if (std::getenv("KORVANTA_WRITE_DEMO") == nullptr) GTEST_SKIP() << "KORVANTA_WRITE_DEMO is not set";
  std::string fehler;
  // Generation goes to the temporary folder first. If it fails, the assertion ends the test before
  // anything in data/ is deleted.
  ASSERT_TRUE(demo::ErzeugeDemo(programm_.string(), fehler)) << fehler;
  EXPECT_TRUE(Meldungen().empty());
  EXPECT_EQ(boxen_.Count(), 0u);

  // Old demo files go first, so nothing stale stays behind.
  std::error_code ec;
  // rfind(..., 0) == 0 means "starts with", so this removes the Demo files and the Demo folder but
  // leaves other projects alone.
  for (const auto& e : fs::directory_iterator(Daten() / "Projects"))
    if (e.path().filename().string().rfind(demo::Projektname, 0) == 0) fs::remove_all(e.path(), ec);
  // Only bitmaps go; a .keep file stays.
  for (const auto& e : fs::directory_iterator(Daten() / "Texture"))
    if (e.path().extension() == ".bmp") fs::remove(e.path(), ec);
  for (const std::string& d : demo::DemoDateien()) {
    fs::create_directories((Daten() / d).parent_path());
    fs::copy_file(programm_ / d, Daten() / d, fs::copy_options::overwrite_existing);
  }
}

TEST_F(DemoTest, InstallationFileNamesTheDemoInTheProgramsProjectFolder) {
  // Compared byte for byte, line ends included; the backslashes are those of the Windows path.
  EXPECT_EQ(LiesBytes(Daten() / "Surface.dat"),
            "[START]\r\nLastProject=Demo\r\nLastProjectPath=C:\\Korvanta\\Projects\\\r\n"
            "[SCREEN]\r\nLogPixelX=96.00\r\n");
  KopiereProgrammordner();
  // Set to a different value first, so that the 96 expected below can only come from the file.
  Anwendungsdaten.Skalierungswert = 1.0f;
  ASSERT_EQ(LadeSurfaceDat(), 1);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Demo");
  EXPECT_EQ(Anwendungsdaten.Projektordner, Projekte().string() + "/");
  EXPECT_EQ(Anwendungsdaten.Skalierungswert, 96.0f);
}

TEST_F(DemoTest, StartsWithTheDemoStationOpenAndNoMessage) {
  StarteWieDasProgramm();
  EXPECT_TRUE(Meldungen().empty()) << Meldungen()[0].text;
  EXPECT_EQ(boxen_.Count(), 0u);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  const Stationsdaten& s = Stationstabelle[0];
  // The "S1: " in front does not stand in the project file, which holds the bare name; it belongs
  // to the station's place.
  EXPECT_EQ(s.Stationname, std::string("S1: ") + demo::Stationsname);
  EXPECT_EQ(s.InterfaceID, 1);
  EXPECT_EQ(s.Stationsmodus, ModusSoftSPSMitSimulation);
  EXPECT_EQ(s.SimulationName, "SoftSPS");
  EXPECT_EQ(s.AnzahlDE, 4);
  EXPECT_EQ(s.AnzahlDA, 4);
  // 27 grid parts plus nine others: plate, belt, workpiece, end stop, guard, sensor post, switch,
  // lamp column and lamp.
  EXPECT_EQ(s.Koerperanzahl, 36);
  EXPECT_EQ(s.Komponentenanzahl, 0);
  // One property each for belt, switch and lamp, and below one wire for each of them.
  EXPECT_EQ(s.Eigenschaftsanzahl, 3);
  EXPECT_EQ(s.Texturanzahl, 3);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
  // The scene window and the STL editor of the station open with the project.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 1);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 1);
  EXPECT_EQ(Anwendungsdaten.Simulationsfensterlage[0].length, 0);
  // The camera looks down onto the middle of the grid.
  EXPECT_EQ(s.ViewportY, 2600.0f);
  EXPECT_EQ(s.LookAtX, 1800.0f);
  EXPECT_EQ(s.LookAtZ, 1300.0f);
  EXPECT_EQ(s.Sign, 1.0f);
}

TEST_F(DemoTest, EveryBuiltInPartStandsOnTheGridOnce) {
  StarteWieDasProgramm();
  const Stationsdaten& s = Stationstabelle[0];
  // With an empty parts table the loops below would check nothing, so that case has to fail here.
  ASSERT_GT(Teiletabelle.Gruppenanzahl, 0);
  int teile = 0;
  for (int g = 0; g < Teiletabelle.Gruppenanzahl; ++g) {
    for (int t = 0; t < Teiletabelle.Teileanzahl[g]; ++t) {
      ++teile;
      const int p = TeilIndex(g, t);
      const std::string name = Cp(Teiletabelle.Teilname[p].c_str());
      // Counted by name, which works because the plate, the belt and the other special bodies
      // carry names of their own.
      int gefunden = 0;
      for (int i = 0; i < s.Koerperanzahl; ++i) {
        const Koerperdaten& k = s.Koerperliste[i];
        if (name != k.Name) continue;
        ++gefunden;
        SCOPED_TRACE(Teiletabelle.Teilname[p]);
        EXPECT_EQ(k.Form, FormWort(static_cast<uint32_t>(g), static_cast<uint32_t>(t)));
        ASSERT_EQ(k.Parameteranzahl, Teiletabelle.Labelanzahl[p]);
        for (int l = 0; l < k.Parameteranzahl; ++l) {
          const Teilelabel label = ZerlegeTeilelabel(Teiletabelle.Label[LabelIndex(g, t, l)]);
          ASSERT_TRUE(label.Gueltig);
          // Only fixed parameters must equal the table's default; the changeable ones are chosen
          // by the generator.
          if (!label.Aenderbar) {
            EXPECT_EQ(k.Parameter[l], static_cast<float>(text::AtofC(label.Vorgabe))) << l;
          }
        }
        // Grid parts stand by themselves: they are neither mounted on another body nor free to
        // move.
        EXPECT_EQ(k.Basis, KeinVerweis);
        EXPECT_EQ(k.Flags, 0u);
      }
      EXPECT_EQ(gefunden, 1) << Teiletabelle.Teilname[p];
    }
  }
  // 8 + 9 + 4 + 4 + 2 parts in the five groups.
  EXPECT_EQ(teile, 27);
  // Nothing in the scene needs a mesh file.
  for (int i = 0; i < s.Koerperanzahl; ++i) EXPECT_LE(s.Koerperliste[i].Form >> 16, 4u) << s.Koerperliste[i].Name;
}

TEST_F(DemoTest, EveryBodyBuildsItsMeshAndStandsWhereItBelongs) {
  StarteWieDasProgramm();
  BaueAlleMeshes();
  const Stationsdaten& s = Stationstabelle[0];
  const Box boden = Weltbox(KoerperNamens(demo::Bodenname));
  // The top of the plate is height zero for everything else, so this is checked before the other
  // heights are compared with it.
  EXPECT_NEAR(boden.max[1], 0.0f, 0.01f);
  std::vector<Box> raster;
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    const Koerperdaten& k = s.Koerperliste[i];
    SCOPED_TRACE(text::Cp1252ToUtf8(k.Name));
    ASSERT_NE(k.Render.Modellmesh.get(), nullptr);
    ASSERT_NE(k.Render.Weltmesh.get(), nullptr);
    EXPECT_GT(k.Render.Subsetanzahl, 0);
    const Box b = Weltbox(k);
    // The plate itself reaches down to -20 and would fail the height check.
    if (i == Suche(demo::Bodenname)) continue;
    // On the floor plate or above it, never through it, and within its edges.
    EXPECT_GE(b.min[1], -0.01f);
    EXPECT_GE(b.min[0], boden.min[0]);
    EXPECT_LE(b.max[0], boden.max[0]);
    EXPECT_GE(b.min[2], boden.min[2]);
    EXPECT_LE(b.max[2], boden.max[2]);
    // Collects what stands directly on the plate: the grid, the belt, the guard and the two posts.
    // Mounted bodies and the free workpiece are left out, as is the end stop, because they rest on
    // something else and would overlap it seen from above.
    if (k.Basis == KeinVerweis && k.Flags == 0 && std::fabs(b.min[1]) < 0.01f) raster.push_back(b);
  }
  // Whatever stands on the floor has room of its own.
  for (std::size_t a = 0; a < raster.size(); ++a)
    for (std::size_t b = a + 1; b < raster.size(); ++b)
      EXPECT_FALSE(UeberlappenInXZ(raster[a], raster[b])) << a << " " << b;

  // Mounted bodies sit on top of their base.
  for (const auto& [oben, unten] : {std::pair{demo::Leuchtenname, demo::Leuchtensaeulenname},
                                    std::pair{demo::Sensorname, demo::Sensorhaltername}}) {
    SCOPED_TRACE(oben);
    const Koerperdaten& k = KoerperNamens(oben);
    // The base is stored as a reference, so the expected value is made from the base's index with
    // KoerperVerweis.
    EXPECT_EQ(k.Basis, KoerperVerweis(Suche(unten)));
    EXPECT_NEAR(Weltbox(k).min[1], Weltbox(KoerperNamens(unten)).max[1], 0.01f);
  }
}

TEST_F(DemoTest, LampSwitchAndBeltAreWiredToTheStationsPoints) {
  StarteWieDasProgramm();
  const StationsIOAufteilung io = ErmittleIOAufteilung(0);
  // One row per wired property. For the switch the generator sets Signalausgabe, whereas the loop
  // reads Ausloesung, so the check counts on both names giving the same value.
  struct Fall {
    const char* koerper;
    std::int16_t kategorie, art, ausloesung;  // trigger, or the sensor's output
    const char* bmk;
    int punkt;  // the station PLC point at the wire's other end
  };
  const Fall faelle[] = {
      {demo::Leuchtenname, KategorieAktor, 0x0002 /* lamp */, AusloesungAusgangSPS, "H1",
       io.DigitalAus + demo::LeuchtenAusgangsbit},
      {demo::Sensorname, KategorieSensor, 0x0010 /* proximity */, SignalausgabeEingangSPS, "B1",
       io.DigitalEin + demo::SensorEingangsbit},
      {demo::Bandname, KategorieAktor, ArtFuehrenPlusX0, AusloesungAusgangSPS, "M1",
       io.DigitalAus + demo::BandAusgangsbit},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.koerper);
    const Koerperdaten& k = KoerperNamens(f.koerper);
    ASSERT_EQ(k.Eigenschaftsanzahl, 1);
    const Eigenschaft& e = k.Eigenschaften[0];
    EXPECT_EQ(e.Kategorie, f.kategorie);
    EXPECT_EQ(e.Art, f.art);
    EXPECT_EQ(e.Ausloesung, f.ausloesung);
    EXPECT_STREQ(e.BMK, f.bmk);
    EXPECT_TRUE(IstSPSSignal(e));
    // Follows the wire from the property's key to its other end, so the order of the three wires
    // in the list does not matter.
    EXPECT_EQ(ErmittlePartner(e.Kennung), BildeKennung(SignalartStationsIO, 0, f.punkt));
  }
  EXPECT_EQ(Stationstabelle[0].Signalanzahl, 3);
  const Koerperdaten& sensor = KoerperNamens(demo::Sensorname);
  const Eigenschaft& e = sensor.Eigenschaften[0];
  EXPECT_EQ(e.NegGrenze, 100.0f);

  // The switch looks across the belt at the workpiece held by the end stop:
  // its X axis points at the belt, and the held workpiece is within reach.
  BaueAlleMeshes();
  const Box s = Weltbox(sensor);
  const Box band = Weltbox(KoerperNamens(demo::Bandname));
  const Box anschlag = Weltbox(KoerperNamens(demo::Anschlagname));
  const Box teil = Weltbox(KoerperNamens(demo::Werkstueckname));
  // The first three numbers are the body's X axis in the world. Turned by 90 degrees about Y, it
  // must point along +Z, towards the belt.
  EXPECT_NEAR(sensor.Weltachsen[0], 0.0f, 1e-5f);
  EXPECT_NEAR(sensor.Weltachsen[2], 1.0f, 1e-5f);
  const float mitte[3] = {(s.min[0] + s.max[0]) / 2, (s.min[1] + s.max[1]) / 2, (s.min[2] + s.max[2]) / 2};
  const float laenge = teil.max[0] - teil.min[0];
  // A held workpiece reaches from one length before the stop up to the stop, 1700 to 1780, and the
  // switch must lie between these, at 1740.
  EXPECT_GT(mitte[0], anschlag.min[0] - laenge);
  EXPECT_LT(mitte[0], anschlag.min[0]);
  // Likewise in height: the belt ends at 100 and the workpiece at 180, with the switch at 140.
  EXPECT_GT(mitte[1], band.max[1]);
  EXPECT_LT(mitte[1], band.max[1] + (teil.max[1] - teil.min[1]));
  // Distance from the switch's centre to the near side of a workpiece on the belt's centre line:
  // 2300 - 40 - 2170 = 90, which must stay below the reach of 100.
  const float abstand = (band.min[2] + band.max[2]) / 2 - (teil.max[2] - teil.min[2]) / 2 - mitte[2];
  EXPECT_GT(abstand, 0.0f);
  EXPECT_LT(abstand, e.NegGrenze);
  // The switch must not reach over the belt, where it would be in the workpiece's way: its edge is
  // at 2190, the belt's at 2200.
  EXPECT_LT(s.max[2], band.min[2]);
}

TEST_F(DemoTest, BeltCarriesTheWorkpieceAndShowsItsTexture) {
  StarteWieDasProgramm();
  const Koerperdaten& band = KoerperNamens(demo::Bandname);
  EXPECT_EQ(band.Form, FormWort(0, 0));  // a box can guide
  ASSERT_EQ(band.Eigenschaftsanzahl, 1);
  EXPECT_EQ(band.Eigenschaften[0].Kategorie, KategorieAktor);
  EXPECT_EQ(band.Eigenschaften[0].Art, ArtFuehrenPlusX0);
  // It runs while the PLC drives it, so a stopped or reset line stands still.
  EXPECT_EQ(band.Eigenschaften[0].Ausloesung, AusloesungAusgangSPS);
  EXPECT_NE(band.Eigenschaften[0].Kennung, KeineKennung);
  ASSERT_TRUE(band.Render.Subsettexturnamen.Vorhanden());
  ASSERT_EQ(band.Render.Subsettexturnamen.Groesse(), 6);
  // The list index is the subset number, and only subset 2 carries the belt's picture.
  for (int f = 0; f < 6; ++f)
    EXPECT_STREQ(band.Render.Subsettexturnamen[f].data(), f == 2 ? demo::Bandtextur : "") << f;

  const Koerperdaten& teil = KoerperNamens(demo::Werkstueckname);
  EXPECT_EQ(teil.Flags & FlagFrei, FlagFrei);
  EXPECT_EQ(teil.Freistation, 0);

  BaueAlleMeshes();
  // The top face is the one that shows the belt.
  ID3DXMesh* m = band.Render.Weltmesh.get();
  ASSERT_NE(m, nullptr);
  const Box b = Weltbox(band);
  const auto* v = static_cast<const std::uint8_t*>(m->VertexData());
  // Vertices are read as raw bytes, so the step from one to the next follows from the vertex
  // format. The position comes first in each vertex, which makes p[1] the height.
  const DWORD groesse = D3DXGetFVFVertexSize(m->GetFVF());
  for (DWORD f = 0; f < m->GetNumFaces(); ++f) {
    // The attribute of a triangle is its subset number; all three corners of the triangles in
    // subset 2 must lie at the belt's top.
    if (m->AttributeData()[f] != 2) continue;
    for (int e = 0; e < 3; ++e) {
      const float* p = reinterpret_cast<const float*>(v + groesse * m->Index(f, e));
      EXPECT_NEAR(p[1], b.max[1], 0.01f);
    }
  }
  // The workpiece lies on the belt, the end stop at its far end.
  const Box w = Weltbox(teil);
  const Box a = Weltbox(KoerperNamens(demo::Anschlagname));
  EXPECT_NEAR(w.min[1], b.max[1], 0.01f);
  EXPECT_GT(w.min[0], b.min[0]);
  // There must be room left before the end stop, or the workpiece would have no way to travel.
  EXPECT_LT(w.max[0], a.min[0]);
  EXPECT_GT(w.min[2], b.min[2]);
  EXPECT_LT(w.max[2], b.max[2]);
  EXPECT_NEAR(a.min[1], b.max[1], 0.01f);
  // The outer face of the end stop is flush with the belt's end at x = 1800.
  EXPECT_NEAR(a.max[0], b.max[0], 0.01f);
}

TEST_F(DemoTest, TexturesAndMaterialsOfTheScene) {
  StarteWieDasProgramm();
  const Stationsdaten& s = Stationstabelle[0];
  std::set<std::string> genutzt;
  std::set<int> materialien;
  std::set<std::int32_t> farben;
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    const Koerperdaten& k = s.Koerperliste[i];
    materialien.insert(k.Material);
    farben.insert(k.Farbe);
    // The top byte of a colour must be 0xFF.
    EXPECT_EQ(static_cast<std::uint32_t>(k.Farbe) >> 24, 0xFFu) << k.Name;
    if (!k.Render.Subsettexturnamen.Vorhanden()) continue;
    for (const Texturname& t : k.Render.Subsettexturnamen)
      if (t[0] != '\0') genutzt.insert(t.data());
  }
  // Set equality works both ways: no scene texture is missing and none besides these three is
  // used.
  EXPECT_EQ(genutzt, (std::set<std::string>{demo::Bandtextur, demo::Holztextur, demo::Metalltextur}));
  for (const std::string& t : genutzt) EXPECT_GE(SucheProjektTexture(t), 0) << t;
  // Every material of the table is shown, the guard in Plexiglas.
  EXPECT_EQ(materialien.size(), static_cast<std::size_t>(AnzahlMaterialien));
  EXPECT_EQ(Materialtabelle[KoerperNamens(demo::Scheibenname).Material].Name, "Plexiglas");
  EXPECT_GT(farben.size(), 10u);
}

TEST_F(DemoTest, EveryFaceOfASlotProfileFindsItsPicture) {
  StarteWieDasProgramm();
  const Texturliste& liste = Anwendungsdaten.Systemtexturliste;
  ASSERT_GT(liste.Anzahl(), 0);
  // Distinct stand-ins for the scene's texture objects, one per list entry.
  std::vector<char> attrappen(static_cast<std::size_t>(liste.Anzahl()));
  std::vector<IDirect3DTexture9*> texturen;
  // The pointers serve as distinct non-null marks and must not be dereferenced. They point into
  // attrappen, which therefore must not grow after this loop.
  for (char& c : attrappen) texturen.push_back(reinterpret_cast<IDirect3DTexture9*>(&c));
  MeshBauKontext kontext;
  kontext.SystemTexturen = texturen.data();
  kontext.SystemTexturAnzahl = liste.Anzahl();

  const Stationsdaten& s = Stationstabelle[0];
  int profile = 0;
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    const Koerperdaten& k = s.Koerperliste[i];
    // The upper half of Form is the part group, the lower half the part; group 1 holds the slot
    // profiles.
    if (k.Form >> 16 != 1) continue;
    ++profile;
    SCOPED_TRACE(k.Name);
    // The texture table goes in through the context. With it each of the six faces must get an
    // entry, whereas a picture that was not found would leave a null.
    ASSERT_EQ(CreatePartMesh(0, i, kontext), S_OK);
    ASSERT_EQ(k.Render.Subsettexturen.Groesse(), 6);
    for (int f = 0; f < 6; ++f) EXPECT_NE(k.Render.Subsettexturen[f], nullptr) << f;
  }
  // Makes sure that the loop met all nine profiles and did not pass by finding none.
  EXPECT_EQ(profile, Teiletabelle.Teileanzahl[1]);
}

TEST_F(DemoTest, BitmapsAreSmallUncompressedTrueColourFiles) {
  int dateien = 0;
  for (const fs::path& ordner : {Daten() / "Texture", Daten() / "Projects" / "Demo" / "Texture"}) {
    for (const auto& e : fs::directory_iterator(ordner)) {
      if (e.path().extension() != ".bmp") continue;
      ++dateien;
      SCOPED_TRACE(e.path().filename().string());
      const std::string b = LiesBytes(e.path());
      // 14 bytes of file header and 40 of picture header. The assertion also protects the reads
      // below, which go up to byte 33.
      ASSERT_GE(b.size(), 54u);
      // A 128 x 128 picture with three bytes per pixel takes 49152 + 54 = 49206 bytes and fits;
      // 256 x 256 would not.
      EXPECT_LT(b.size(), 50u * 1024u);
      EXPECT_EQ(b.substr(0, 2), "BM");
      EXPECT_EQ(Wort(b, 2, 4), b.size());
      EXPECT_EQ(Wort(b, 10, 4), 54u);
      EXPECT_EQ(Wort(b, 14, 4), 40u);
      EXPECT_TRUE(ZweierPotenz(Wort(b, 18, 4)));
      EXPECT_TRUE(ZweierPotenz(Wort(b, 22, 4)));
      EXPECT_EQ(Wort(b, 28, 2), 24u);
      EXPECT_EQ(Wort(b, 30, 4), 0u);
      // Rows in a bitmap are padded to multiples of four bytes. The plain product fits because a
      // width that is a power of two from 4 on needs no padding: 64 * 3 = 192.
      EXPECT_EQ(54u + Wort(b, 18, 4) * 3 * Wort(b, 22, 4), b.size());
    }
  }
  // No bitmap may be missing or left over in the two folders.
  EXPECT_EQ(dateien, static_cast<int>(demo::Systemtexturen().size() + demo::Projekttexturen().size()));
}

TEST_F(DemoTest, ProjectFilesAreWindowsTextInTheirCodePage) {
  for (const char* d : Textdateien) {
    SCOPED_TRACE(d);
    const std::string b = LiesBytes(Daten() / d);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.substr(b.size() - 2), "\r\n");
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (b[i] == '\n') {
        EXPECT_TRUE(i > 0 && b[i - 1] == '\r') << i;
      }
      // No UTF-8 sequence: umlauts are single Windows-1252 bytes.
      if (static_cast<unsigned char>(b[i]) == 0xC3 && i + 1 < b.size()) {
        EXPECT_FALSE((static_cast<unsigned char>(b[i + 1]) & 0xC0) == 0x80) << i;
      }
    }
  }
  // The number 28 follows from the order of creation: the plate is 0, the grid parts are 1 to 27,
  // and the belt comes next. A body inserted before the belt changes it.
  EXPECT_NE(LiesBytes(Daten() / "Projects/DemoStation1.sim").find("K28=F\xF6rderband#"), std::string::npos);
  EXPECT_NE(LiesBytes(Daten() / "Projects/Demo.prj").find("StationName=F\xF6rderstrecke und Grundformen\r\n"),
            std::string::npos);
}

TEST_F(DemoTest, SavingTheLoadedDemoWritesTheSameBytes) {
  StarteWieDasProgramm();
  // The second round saves what was reloaded from the first save, so a value that drifts with each
  // load and save is found as well.
  for (int runde = 0; runde < 2; ++runde) {
    SCOPED_TRACE(runde);
    ASSERT_EQ(SpeicherProjekt(0), 1);
    ASSERT_TRUE(SpeicherFensterzustand());
    for (const char* d : Textdateien) {
      // The two save calls above do not write the installation file.
      if (std::string(d) == "Surface.dat") continue;
      EXPECT_EQ(LiesBytes(programm_ / d), LiesBytes(Daten() / d)) << d;
    }
    ASSERT_EQ(LadeProjekt(), 1);
    LadeFensterzustand();
  }
  EXPECT_TRUE(Meldungen().empty());
  EXPECT_EQ(boxen_.Count(), 0u);
}

// Generates the demo afresh and compares it byte for byte with data/, so a change to the generator
// or to the program's file formats shows up until the folder is rewritten.
TEST_F(DemoTest, CommittedDemoIsWhatTheGeneratorWrites) {
  std::string fehler;
  ASSERT_TRUE(demo::ErzeugeDemo(programm_.string(), fehler)) << fehler;
  EXPECT_TRUE(Meldungen().empty());
  EXPECT_EQ(boxen_.Count(), 0u);
  const std::vector<std::string> dateien = demo::DemoDateien();
  for (const std::string& d : dateien)
    EXPECT_EQ(LiesBytes(programm_ / d), LiesBytes(Daten() / d))
        << d << " differs: run test_project_demo with KORVANTA_WRITE_DEMO=1 to rewrite data/";
  // And nothing else of the demo lies in the program folder.
  const std::set<std::string> bekannt(dateien.begin(), dateien.end());
  // The search runs the other way as well: a file in data/ that is neither listed nor excepted
  // below is reported, such as one left behind after a texture was renamed.
  for (const auto& e : fs::recursive_directory_iterator(Daten())) {
    if (!e.is_regular_file() || e.path().filename() == ".keep") continue;
    // The program's own files beside the demo: its help, its default bar layout, its icon and
    // the shipped catalogue (its own generator checks it).
    const std::string name = fs::relative(e.path(), Daten()).generic_string();
    if (name.rfind("Hilfe/", 0) == 0 || name == "DefaultState.bar" || name == "Korvanta.ico") continue;
    if (name.rfind("Components/", 0) == 0 || name.rfind("FilesX/", 0) == 0) continue;
    // The example station, written by the test that builds it in the program.
    if (name.rfind("Projects/Bandstation", 0) == 0) continue;
    // generic_string uses '/' on every platform, as the names from DemoDateien do.
    EXPECT_TRUE(bekannt.count(fs::relative(e.path(), Daten()).generic_string()))
        << fs::relative(e.path(), Daten()).generic_string();
  }
}

}  // namespace
