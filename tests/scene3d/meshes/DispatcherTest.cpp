// The shape dispatcher: table of shape words, unknown words, the mesh-file
// fall-back, face pictures of the profiles and plates, project textures, and
// the loop over a station.

#include <strings.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "MeshTestSupport.h"

namespace meshtest {
namespace {

using Bauer = HRESULT (*)(int, int, const MeshBauKontext&);

// Drives CreatePartMesh from the shape word to the finished body and checks what it leaves in the
// station table: meshes, counts, box and subset textures. Textures are found in two steps, from a
// picture name to its position in a name list and from there to the pointer at the same position
// in the context's array, so both must share one order. Profiles and plates draw on the system
// list, other bodies on the project list through their own subset names. CreateMeshes then runs
// the same path over a whole station.
struct Zuordnung {
  uint32_t form;
  Bauer bauer;
  std::vector<float> p;
};

// GoogleTest finds this overload by argument type and shows the shape word in hex in place of the
// raw bytes of the row.
void PrintTo(const Zuordnung& z, std::ostream* os) { *os << std::hex << z.form; }

// The fixture is already a GoogleTest class, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Dispatchtabelle : public MeshFixture, public ::testing::WithParamInterface<Zuordnung> {};

// The dispatcher builds exactly what the named builder builds for the same body.
TEST_P(Dispatchtabelle, CallsTheBuilderOfTheShapeWord) {
  const Zuordnung& z = GetParam();
  // Two bodies of one station get the same word and the same sizes: body 0 goes through the
  // dispatcher, body 1 straight to the builder named in the row.
  SetzeKoerper(0, z.form, {});
  SetzeKoerper(1, z.form, {});
  for (size_t j = 0; j < z.p.size(); ++j) K(0).Parameter[j] = K(1).Parameter[j] = z.p[j];
  ASSERT_EQ(CreatePartMesh(0, 0), S_OK);
  ASSERT_EQ(z.bauer(0, 1, {}), S_OK);
  ID3DXMesh* a = K(0).Render.Modellmesh.get();
  ID3DXMesh* b = K(1).Render.Modellmesh.get();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // These counts must be asserted before the memcmp below, which takes its length from the first
  // mesh and would read past the end of a shorter second one.
  ASSERT_EQ(a->GetNumVertices(), b->GetNumVertices());
  ASSERT_EQ(a->GetNumFaces(), b->GetNumFaces());
  EXPECT_EQ(K(0).Render.Subsetanzahl, K(1).Render.Subsetanzahl);
  // Compares raw bytes, not values, so even 0.0 against -0.0 counts as a difference. The 32 is the
  // number of bytes taken per vertex and has to follow the vertex size if that changes.
  EXPECT_EQ(0, std::memcmp(a->VertexData(), b->VertexData(), 32 * a->GetNumVertices()));
  for (DWORD f = 0; f < a->GetNumFaces(); ++f) EXPECT_EQ(Flaeche(K(0), f), Flaeche(K(1), f));
}

// Defaults of the parts table; the two cylinders differ in their angles so
// that the cylinder and the cone cannot stand in for each other unnoticed.
INSTANTIATE_TEST_SUITE_P(Formworte, Dispatchtabelle,
                         ::testing::Values(Zuordnung{FormWort(0, 0), CreateQuaderMesh, {200, 100, 100}},
                                           Zuordnung{FormWort(0, 1), CreateZylinderMesh, {100, 100, 0, 360}},
                                           Zuordnung{FormWort(0, 2), CreatePyramideMesh, {100, 100, 200}},
                                           Zuordnung{FormWort(0, 3), CreatePrismaDreiMesh, {200, 100, 60, 100}},
                                           Zuordnung{FormWort(0, 4), CreatePrismaVierMesh, {200, 100, 60, 60, 100}},
                                           Zuordnung{FormWort(0, 5), CreateKegelMesh, {100, 100, 0, 360}},
                                           Zuordnung{FormWort(0, 6), CreateKugelMesh, {100, 0, 360, 0, 180}},
                                           Zuordnung{FormWort(0, 7), CreateTorusMesh, {100, 50, 0, 360, 0, 360}},
                                           Zuordnung{FormWort(1, 0), CreateQuaderMesh, {500, 30, 30}},
                                           Zuordnung{FormWort(1, 1), CreateQuaderMesh, {500, 100, 30}},
                                           Zuordnung{FormWort(1, 2), CreateQuaderMesh, {500, 100, 30}},
                                           Zuordnung{FormWort(1, 3), CreateQuaderMesh, {500, 20, 20}},
                                           Zuordnung{FormWort(1, 4), CreateQuaderMesh, {500, 20, 40}},
                                           Zuordnung{FormWort(1, 5), CreateQuaderMesh, {500, 30, 60}},
                                           Zuordnung{FormWort(1, 6), CreateQuaderMesh, {500, 15, 80}},
                                           Zuordnung{FormWort(1, 7), CreateQuaderMesh, {500, 40, 40}},
                                           Zuordnung{FormWort(1, 8), CreateQuaderMesh, {500, 40, 80}},
                                           Zuordnung{FormWort(2, 0), CreateZylZylMesh, {200, 100, 100, 0, 360, 0, 0}},
                                           Zuordnung{FormWort(2, 1), CreateQuaQuaMesh, {200, 200, 100, 100, 100, 0, 0}},
                                           Zuordnung{FormWort(2, 2), CreateQuaZylMesh, {200, 200, 50, 100, 0, 360}},
                                           Zuordnung{FormWort(2, 3), CreateZylQuaMesh, {200, 100, 100, 100, 0, 360}},
                                           Zuordnung{FormWort(3, 0), CreateWProfilMesh, {500, 100, 100, 10, 10}},
                                           Zuordnung{FormWort(3, 1), CreateUProfilMesh, {500, 100, 100, 10, 10, 10}},
                                           Zuordnung{FormWort(3, 2), CreateTProfilMesh, {500, 100, 100, 10, 10}},
                                           Zuordnung{FormWort(3, 3), CreateHProfilMesh, {500, 100, 100, 10, 10, 10}},
                                           Zuordnung{FormWort(4, 0), CreateKegelstumpfMesh, {100, 50, 100, 0, 360}},
                                           Zuordnung{
                                               FormWort(4, 1), CreatePyramidenstumpfMesh, {100, 100, 50, 50, 200}}));

// Its parameter is a bare shape word that the dispatcher has no entry for.
class UnbekannteForm : public MeshFixture, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(UnbekannteForm, ReturnsEFailAndKeepsTheOldMeshes) {
  ASSERT_EQ(Baue(kQuader, {200, 100, 100}), S_OK);
  ID3DXMesh* modell = K().Render.Modellmesh.get();
  ID3DXMesh* welt = K().Render.Weltmesh.get();
  // Just the word changes; parameters, meshes and counts of the box built before stay in the body,
  // so the checks below can tell whether the refused call touched them.
  K().Form = GetParam();
  EXPECT_EQ(CreatePartMesh(0, 0), E_FAIL);
  // Raw pointers are compared because a non-null check would also accept a box that had been
  // released and built anew.
  EXPECT_EQ(K().Render.Modellmesh.get(), modell);
  EXPECT_EQ(K().Render.Weltmesh.get(), welt);
  EXPECT_EQ(K().Render.Eckpunktanzahl, 8);
  EXPECT_EQ(K().Render.Subsetanzahl, 6);
  // A refused word is reported by the return value alone, without a message tag.
  EXPECT_TRUE(Tags().empty());
}

// Most rows are the first number after the end of a group in the table above: group 0 runs from 0
// to 7, so 8 is unknown, and group 1 runs to 8, so 9 is. A new shape at the end of a group moves
// its limit here. Group 5 is absent because it stands for mesh files, tested below.
INSTANTIATE_TEST_SUITE_P(Formworte, UnbekannteForm,
                         ::testing::Values(FormWort(6, 0), FormWort(0, 8), FormWort(1, 9), FormWort(2, 4),
                                           FormWort(3, 4), FormWort(4, 2), FormWort(0xFFFF, 0xFFFF)));

// The table holds bodies 0 to 3 here, so 4 is the first index past the end. A builder called
// directly must refuse it as well, since it can be reached without the dispatcher.
TEST_F(MeshFixture, BodyOutsideTheStationIsRefused) {
  EXPECT_EQ(CreatePartMesh(0, 4), E_FAIL);
  EXPECT_EQ(CreatePartMesh(0, -1), E_FAIL);
  EXPECT_EQ(CreatePartMesh(16, 0), E_FAIL);
  EXPECT_EQ(CreateKugelMesh(0, 4), E_FAIL);
}

// The fall-back rewrites the body's sizes but not its identity: shape word and model name stay, so
// the body still counts as a mesh-file body after the box has been built.
TEST_F(MeshFixture, MissingMeshFileBecomesAHundredMillimetreBox) {
  SetzeKoerper(0, FormWort(5, 3), {12, 34, 56, 78});
  KopiereText(K().Modellname, "GibtEsNicht");
  EXPECT_EQ(CreatePartMesh(0, 0), S_OK);
  const Koerperdaten& k = K();
  EXPECT_EQ(k.Form, FormWort(5, 3));
  EXPECT_STREQ(k.Modellname, "GibtEsNicht");
  // The count drops to the three sizes of a box. The fourth value is not cleared, which is why 78
  // is still expected in it below.
  EXPECT_EQ(k.Parameteranzahl, 3);
  EXPECT_EQ(k.Parameter[0], 100.0f);
  EXPECT_EQ(k.Parameter[1], 100.0f);
  EXPECT_EQ(k.Parameter[2], 100.0f);
  EXPECT_EQ(k.Parameter[3], 78.0f);
  ASSERT_NE(k.Render.Modellmesh.get(), nullptr);
  // A box has 6 faces with 4 vertices of their own, 24 in all, while the corner list holds its 8
  // distinct corners.
  EXPECT_EQ(k.Render.Modellmesh->GetNumVertices(), 24u);
  EXPECT_EQ(k.Render.Subsetanzahl, 6);
  EXPECT_EQ(k.Render.Eckpunktanzahl, 8);
  // Lower corner first, then the upper one: the 100 mm edges are centred on the origin, so each
  // runs from -50 to 50.
  const float box[6] = {-50, -50, -50, 50, 50, 50};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(k.Modellbox[i], box[i]);
}

// Counterpart of the fall-back: project folder, project name and model name must be set before the
// build so that the file can be found.
TEST_F(MeshFixture, MeshFileThatLoadsKeepsItsOwnMesh) {
  Anwendungsdaten.Projektordner = std::string(KORVANTA_FIXTURES) + "/meshbuild/";
  Anwendungsdaten.Projektname = "Projekt";
  SetzeKoerper(0, FormWort(5, 0), {});
  KopiereText(K().Modellname, "Keil");
  EXPECT_EQ(CreatePartMesh(0, 0), S_OK);
  const Koerperdaten& k = K();
  // Zero parameters and 4 vertices show that the box did not step in; it would have left 3 and 24.
  EXPECT_EQ(k.Parameteranzahl, 0);
  ASSERT_NE(k.Render.Modellmesh.get(), nullptr);
  EXPECT_EQ(k.Render.Modellmesh->GetNumVertices(), 4u);
  EXPECT_EQ(k.Render.Modellmesh->GetNumFaces(), 2u);
  // A mesh taken from a file gets no corner list, so code that walks the corners must cope with a
  // count of 0.
  EXPECT_EQ(k.Render.Eckpunktanzahl, 0);
}

// ---- face pictures and project textures -------------------------------------------

Texturname Name(const char* s) {
  // The array starts zeroed and at most size - 1 characters are copied, so the last byte stays 0.
  // This matters for a long name, which strncpy would leave unterminated.
  Texturname n{};
  std::strncpy(n.data(), s, n.size() - 1);
  return n;
}

// Distinct stand-ins for loaded textures; never dereferenced.
struct Texturen {
  std::array<int, 8> speicher{};
  std::array<IDirect3DTexture9*, 8> zeiger{};
  Texturen() {
    // The address of an own int gives each slot a distinct non-null pointer, so an equality check
    // tells which slot was chosen.
    for (size_t i = 0; i < zeiger.size(); ++i) zeiger[i] = reinterpret_cast<IDirect3DTexture9*>(&speicher[i]);
  }
};

// The variant is the second number of a group 1 shape word; the six names stand in subset order.
struct BildFall {
  uint32_t variante;
  std::array<const char*, 6> bilder;
};

void PrintTo(const BildFall& b, std::ostream* os) { *os << "Variante " << b.variante; }

class Flaechenbilder : public MeshFixture, public ::testing::WithParamInterface<BildFall> {};

TEST_P(Flaechenbilder, PutsTheSystemPicturesOntoTheSubsets) {
  const BildFall& b = GetParam();
  // The system list holds every picture once, in an order of its own.
  const std::vector<std::string> liste = {"ProfilFront.bmp",     "PROFILLAENGS.BMP",     "PlatteMitteVorne.bmp",
                                          "PlatteMitteOben.bmp", "PlatteMitteUnten.bmp", "PlatteMitteLinks.bmp"};
  // Together the two lists give 20 names. A picture's position in the joined list is also its
  // position in the pointer array built below, and this shared position is what the test relies
  // on.
  const std::vector<std::string> liste2 = {
      "PlatteRandHinten.bmp",  "PlatteRandVorne.bmp",  "PlatteRandOben.bmp",   "PlatteRandUnten.bmp",
      "PlatteRandLinks.bmp",   "PlatteRandRechts.bmp", "ProfilBreitVorne.bmp", "ProfilBreitOben.bmp",
      "ProfilBreitLinks.bmp",  "NutenplatteOben.bmp",  "NutenplatteUnten.bmp", "NutenplatteVorneHinten.bmp",
      "NutenplatteRechts.bmp", "NutenplatteLinks.bmp"};
  std::vector<std::string> alle = liste;
  alle.insert(alle.end(), liste2.begin(), liste2.end());
  for (const std::string& n : alle) Anwendungsdaten.Systemtexturliste.Namen.push_back(Name(n.c_str()));
  std::vector<int> speicher(alle.size());
  std::vector<IDirect3DTexture9*> system(alle.size());
  // The addresses point into the vector's storage, so it must not grow after this loop.
  for (size_t i = 0; i < alle.size(); ++i) system[i] = reinterpret_cast<IDirect3DTexture9*>(&speicher[i]);
  MeshBauKontext kontext;
  kontext.SystemTexturen = system.data();
  kontext.SystemTexturAnzahl = static_cast<int>(system.size());

  // The same sizes serve all the variants, since the pictures are chosen by the shape word and not
  // by the dimensions.
  SetzeKoerper(0, FormWort(1, b.variante), {500, 20, 40});
  // Project texture names are not consulted for profiles.
  Anwendungsdaten.Projekttexturliste.Namen.push_back(Name("Holz.bmp"));
  // Gives the subsets a name that does exist in the project list, so a dispatcher that consulted
  // it for a profile would miss the system pictures expected below.
  ASSERT_TRUE(K().Render.Subsettexturnamen.Anlegen(6));
  for (int s = 0; s < 6; ++s) K().Render.Subsettexturnamen[s] = Name("Holz.bmp");

  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  const Renderdaten& r = K().Render;
  ASSERT_EQ(r.Subsettexturen.Groesse(), 6);
  for (int s = 0; s < 6; ++s) {
    int index = -1;
    for (size_t i = 0; i < alle.size(); ++i) {
      // Case is ignored: the list has PROFILLAENGS.BMP while the rows ask for ProfilLaengs.bmp.
      // For variant 0, subset 0 this finds index 1, so system[1] is expected there.
      if (strcasecmp(alle[i].c_str(), b.bilder[s]) == 0) index = static_cast<int>(i);
    }
    // Stops on a row whose picture is not in the list; going on with -1 would index before the
    // start of the array.
    ASSERT_GE(index, 0);
    EXPECT_EQ(r.Subsettexturen[s], system[index]) << "subset " << s;
  }
}

// Variants 0, 3 and 7 share one set of pictures, and 4, 5 and 8 another. The subset order cannot
// be read off the names: subset 0 takes the rear picture in variant 2 but the top picture in
// variant 6.
INSTANTIATE_TEST_SUITE_P(
    Varianten, Flaechenbilder,
    ::testing::Values(BildFall{0,
                               {"ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp",
                                "ProfilFront.bmp", "ProfilFront.bmp"}},
                      BildFall{3,
                               {"ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp",
                                "ProfilFront.bmp", "ProfilFront.bmp"}},
                      BildFall{7,
                               {"ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp", "ProfilLaengs.bmp",
                                "ProfilFront.bmp", "ProfilFront.bmp"}},
                      BildFall{1,
                               {"PlatteMitteVorne.bmp", "PlatteMitteVorne.bmp", "PlatteMitteOben.bmp",
                                "PlatteMitteUnten.bmp", "PlatteMitteLinks.bmp", "PlatteMitteLinks.bmp"}},
                      BildFall{2,
                               {"PlatteRandHinten.bmp", "PlatteRandVorne.bmp", "PlatteRandOben.bmp",
                                "PlatteRandUnten.bmp", "PlatteRandLinks.bmp", "PlatteRandRechts.bmp"}},
                      BildFall{4,
                               {"ProfilBreitVorne.bmp", "ProfilBreitVorne.bmp", "ProfilBreitOben.bmp",
                                "ProfilBreitOben.bmp", "ProfilBreitLinks.bmp", "ProfilBreitLinks.bmp"}},
                      BildFall{5,
                               {"ProfilBreitVorne.bmp", "ProfilBreitVorne.bmp", "ProfilBreitOben.bmp",
                                "ProfilBreitOben.bmp", "ProfilBreitLinks.bmp", "ProfilBreitLinks.bmp"}},
                      BildFall{8,
                               {"ProfilBreitVorne.bmp", "ProfilBreitVorne.bmp", "ProfilBreitOben.bmp",
                                "ProfilBreitOben.bmp", "ProfilBreitLinks.bmp", "ProfilBreitLinks.bmp"}},
                      BildFall{6,
                               {"NutenplatteOben.bmp", "NutenplatteUnten.bmp", "NutenplatteVorneHinten.bmp",
                                "NutenplatteVorneHinten.bmp", "NutenplatteRechts.bmp", "NutenplatteLinks.bmp"}}));

TEST_F(MeshFixture, MissingPicturesLeaveTheSubsetsUntextured) {
  Texturen t;
  Anwendungsdaten.Systemtexturliste.Namen.push_back(Name("Anderes.bmp"));
  MeshBauKontext kontext;
  kontext.SystemTexturen = t.zeiger.data();
  kontext.SystemTexturAnzahl = 1;
  ASSERT_EQ(Baue(FormWort(1, 4), {500, 20, 40}), S_OK);
  SetzeKoerper(0, FormWort(1, 4), {500, 20, 40});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  // The array is created with its six entries even though no picture was found; the subsets merely
  // hold null. Project textures behave differently, see NoNameFoundLeavesNoArray.
  ASSERT_EQ(K().Render.Subsettexturen.Groesse(), 6);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(K().Render.Subsettexturen[s], nullptr);
}

// The scene object's array may be shorter than the list it was built from.
TEST_F(MeshFixture, PictureBeyondTheSceneArrayStaysEmpty) {
  Texturen t;
  Anwendungsdaten.Systemtexturliste.Namen.push_back(Name("Anderes.bmp"));
  Anwendungsdaten.Systemtexturliste.Namen.push_back(Name("ProfilLaengs.bmp"));
  MeshBauKontext kontext;
  kontext.SystemTexturen = t.zeiger.data();
  // ProfilLaengs.bmp sits at index 1 of the name list, but the context admits one entry. The slot
  // behind that limit does hold a pointer, so ignoring the count would show up as a non-null
  // subset.
  kontext.SystemTexturAnzahl = 1;
  SetzeKoerper(0, FormWort(1, 0), {500, 30, 30});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(K().Render.Subsettexturen[s], nullptr);
}

// Sets up a project list with Holz.bmp at 0 and Stein.bmp at 1 and a context whose pointers stand
// in the same order.
class Projekttexturen : public MeshFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, so that the two names are added on top of the state it
    // prepares.
    MeshFixture::SetUp();
    Anwendungsdaten.Projekttexturliste.Namen.push_back(Name("Holz.bmp"));
    Anwendungsdaten.Projekttexturliste.Namen.push_back(Name("Stein.bmp"));
    kontext.ProjektTexturen = t.zeiger.data();
    kontext.ProjektTexturAnzahl = 2;
  }
  // Gives body 0 exactly as many subset names as are passed, whatever its number of subsets. A
  // failed ASSERT in here leaves just this helper; the calling test runs on.
  void Namen(std::initializer_list<const char*> namen) {
    ASSERT_TRUE(K().Render.Subsettexturnamen.Anlegen(static_cast<int>(namen.size())));
    int s = 0;
    for (const char* n : namen) K().Render.Subsettexturnamen[s++] = Name(n);
  }
  // The context points into this object, so it has to live as long as the test and cannot be a
  // local of SetUp.
  Texturen t;
  MeshBauKontext kontext;
};

TEST_F(Projekttexturen, NamedSubsetsGetTheirProjectTexture) {
  SetzeKoerper(0, kQuader, {200, 100, 100});
  Namen({"", "stein.BMP", "Holz.bmp", "Fehlt.bmp", "", ""});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  const Renderdaten& r = K().Render;
  ASSERT_EQ(r.Subsettexturen.Groesse(), 6);
  // Position decides: stein.BMP matches entry 1 despite its case, Holz.bmp entry 0, and Fehlt.bmp,
  // which is in no list, leaves a null entry.
  const IDirect3DTexture9* erwartet[6] = {nullptr, t.zeiger[1], t.zeiger[0], nullptr, nullptr, nullptr};
  for (int s = 0; s < 6; ++s) EXPECT_EQ(r.Subsettexturen[s], erwartet[s]) << "subset " << s;
  // A rebuild keeps the names and finds the textures again.
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  EXPECT_EQ(r.Subsettexturen[1], t.zeiger[1]);
  EXPECT_EQ(r.Subsettexturnamen.Groesse(), 6);
}

TEST_F(Projekttexturen, NoNameFoundLeavesNoArray) {
  SetzeKoerper(0, kQuader, {200, 100, 100});
  Namen({"Fehlt.bmp", "", "", "", "", ""});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  // With no hit at all there is no array, rather than one full of nulls, so readers must check
  // Vorhanden before indexing.
  EXPECT_FALSE(K().Render.Subsettexturen.Vorhanden());
}

// The names that exist are the limit of what is read, both ways round.
TEST_F(Projekttexturen, NamesAndSubsetsOfDifferentCounts) {
  SetzeKoerper(0, kZylZyl, {200, 100, 100, 0, 360, 0, 0});
  Namen({"", "", "Holz.bmp"});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  // Three names against six subsets: the array is sized by the subsets, and those without a name
  // stay null.
  ASSERT_EQ(K().Render.Subsettexturen.Groesse(), 6);
  EXPECT_EQ(K().Render.Subsettexturen[2], t.zeiger[0]);
  for (int s : {0, 1, 3, 4, 5}) EXPECT_EQ(K().Render.Subsettexturen[s], nullptr);

  // A full sphere has one subset: of eight names only the first is read.
  SetzeKoerper(1, kKugel, {100, 0, 360, 0, 180});
  // Filled by hand because Namen writes to body 0 only.
  ASSERT_TRUE(K(1).Render.Subsettexturnamen.Anlegen(8));
  for (int s = 0; s < 8; ++s) K(1).Render.Subsettexturnamen[s] = Name("Stein.bmp");
  ASSERT_EQ(CreatePartMesh(0, 1, kontext), S_OK);
  ASSERT_EQ(K(1).Render.Subsettexturen.Groesse(), 1);
  EXPECT_EQ(K(1).Render.Subsettexturen[0], t.zeiger[1]);
}

TEST_F(Projekttexturen, TextureBeyondTheSceneArrayStaysEmpty) {
  // Cuts the context to one entry, so Stein.bmp at index 1 is found by name but lies past the
  // limit, while Holz.bmp at index 0 still gets its texture.
  kontext.ProjektTexturAnzahl = 1;
  SetzeKoerper(0, kWProfil, {500, 100, 100, 10, 10});
  Namen({"Stein.bmp", "Holz.bmp"});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  ASSERT_EQ(K().Render.Subsettexturen.Groesse(), 8);
  EXPECT_EQ(K().Render.Subsettexturen[0], nullptr);
  EXPECT_EQ(K().Render.Subsettexturen[1], t.zeiger[0]);
}

// Whatever the builder's result, the names are walked afterwards.
TEST_F(Projekttexturen, AppliedAfterAFailedBuildToo) {
  SetzeKoerper(0, kKegelstumpf, {100, 50, 100, 0, 360});
  Namen({"Holz.bmp"});
  ASSERT_EQ(CreatePartMesh(0, 0, kontext), S_OK);
  // Lets two creations pass and fails the third, once.
  D3DXTestFailCreations(1, 2);  // the corner list
  EXPECT_EQ(CreatePartMesh(0, 0, kontext), E_OUTOFMEMORY);
  // The subset array has all five entries although the build reported a failure, so a return value
  // other than S_OK does not mean that the body has no textures.
  ASSERT_EQ(K().Render.Subsettexturen.Groesse(), 5);
  EXPECT_EQ(K().Render.Subsettexturen[0], t.zeiger[0]);
}

// ---- the whole station ----------------------------------------------------------------

TEST_F(MeshFixture, CreateMeshesOnAnEmptyStationFails) {
  // Without bodies the loop has no last result to hand back, and the caller gets E_FAIL. A station
  // index below zero ends the same way.
  Stationstabelle[0].Koerperanzahl = 0;
  EXPECT_EQ(CreateMeshes(0), E_FAIL);
  EXPECT_EQ(CreateMeshes(-1), E_FAIL);
}

TEST_F(MeshFixture, CreateMeshesBuildsEveryBodyAndReturnsTheLastResult) {
  SetzeKoerper(0, FormWort(9, 0), {});
  // 5 degrees give 5 / 360 x 40 = 0.55, so no segment at all: this body fails for its angles, body
  // 0 for its word.
  SetzeKoerper(1, kZylinder, {100, 100, 0, 5});
  SetzeKoerper(2, kKugel, {50, 0, 360, 0, 180});
  SetzeKoerper(3, kQuader, {10, 20, 30});
  // A value no body can have, so the check below proves that the loop writes the index, also for
  // the two bodies that are not built.
  for (int i = 0; i < 4; ++i) K(i).Index = 77;
  // S_OK comes from the last body and hides the two earlier failures; a caller who needs to know
  // about each body has to look at its meshes.
  EXPECT_EQ(CreateMeshes(0), S_OK);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(K(i).Index, i);
  EXPECT_EQ(K(0).Render.Modellmesh.get(), nullptr);
  EXPECT_EQ(K(1).Render.Modellmesh.get(), nullptr);
  EXPECT_NE(K(2).Render.Modellmesh.get(), nullptr);
  EXPECT_NE(K(3).Render.Modellmesh.get(), nullptr);

  // Now the last body is the bad one and the call fails, though body 2 still has its mesh.
  SetzeKoerper(3, FormWort(0, 99), {});
  EXPECT_EQ(CreateMeshes(0), E_FAIL);
  EXPECT_NE(K(2).Render.Modellmesh.get(), nullptr);
}

}  // namespace
}  // namespace meshtest
