// Geometry and pose, the active base and the transformation into it,
// docking, the colours and face textures on the fixture station.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "BearbeitungSupport.h"
#include "catalog/Katalogeinfuegung.h"
#include "model/Modellschleifen.h"
#include "model/Texturlisten.h"
#include "simwindow/Geometriebearbeitung.h"
#include "simwindow/Szenenbefehle.h"

namespace bearbeitungstest {
namespace {

namespace fs = std::filesystem;

// Checks edits to poses, bases, colours and face textures through their effects. A test picks an
// element with Waehle or fills the scene fields, calls an editing function with the station's
// bearbeitung, and reads the outcome from the body records, from umgebung, which supplies dialog
// answers and records what was shown, and from global data. After a record is changed by hand,
// Weltlagen has to run before a world position can serve as reference. Positions are compared per
// axis within 0.05, which leaves room for float rounding.
void ErwarteNah(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  EXPECT_NEAR(a.x, b.x, 0.05f);
  EXPECT_NEAR(a.y, b.y, 0.05f);
  EXPECT_NEAR(a.z, b.z, 0.05f);
}

using Geometrie = Bearbeitung;

TEST_F(Geometrie, TransformingIntoTheActiveBaseKeepsTheWorldPose) {
  // The rotated base makes the new local pose differ from the world pose by more than a shift, so
  // merely subtracting the base's position would not pass.
  Koerper(0, kMotor1)->Drehung[1] = 45.0f;
  Weltlagen(0);
  const D3DXVECTOR3 vorher = Weltposition(0, kTextur);
  F().Waehle(kMotor1);
  SetzeAuswahlAlsBasis(F().bearbeitung);
  EXPECT_EQ(F().aktiveBasis, kMotor1);
  EXPECT_EQ(F().basisname, "Motor links");
  EXPECT_EQ(Einfuegebasis.Element, kMotor1);
  EXPECT_EQ(Einfuegebasis.Name, "Motor links");
  F().Waehle(kTextur);
  ASSERT_TRUE(TransformiereInAktiveBasis(F().bearbeitung));
  const Koerperdaten& k = *Koerper(0, kTextur);
  EXPECT_EQ(k.Basis, kMotor1);
  ErwarteNah(Weltposition(0, kTextur), vorher);
  EXPECT_NEAR(k.Startlage[0], k.Position[0], 1e-4f);
  EXPECT_FLOAT_EQ(F().umgebung.lage[0], k.Position[0]);
  SetzeWeltAlsBasis(F().bearbeitung);
  EXPECT_EQ(F().aktiveBasis, KeinVerweis);
  EXPECT_EQ(Einfuegebasis.Name, "Weltkoordinaten");
}

TEST_F(Geometrie, CircularBasesAreRefusedAlsoThroughALongerChain) {
  for (int basis : {kOben, kDritter}) {
    boxen.ForgetCalls();
    // kOben stands on kTisch directly and kDritter reaches it through kOben, so taking either as
    // the base of kTisch would close a ring.
    F().bearbeitung.SetzeAktiveBasis(basis, Name(0, basis));
    F().Waehle(kTisch);
    EXPECT_FALSE(TransformiereInAktiveBasis(F().bearbeitung)) << basis;
    ASSERT_EQ(boxen.Count(), 1u);
    EXPECT_EQ(boxen.Last().text, "Zirkelbezug nicht möglich !\nDie Körper verweisen jeweils auf den anderen !");
    EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
    EXPECT_EQ(Koerper(0, kTisch)->Basis, KeinVerweis);
  }
  // A loop in the records that does not pass the element ends the walk.
  Koerper(0, kOben)->Basis = kDritter;
  // kDritter and kOben now point at each other. Walking up from kDritter never meets kMotor1, so
  // the walk has to stop on its own and answer false.
  EXPECT_FALSE(Zirkelbezug(0, kMotor1, kDritter));
}

TEST_F(Geometrie, AnAngleOf370BecomesTen) {
  Koerperdaten& k = *Koerper(0, kTextur);
  k.Drehung[0] = 370.0f;
  F().Waehle(kTextur);
  // No base is set in this test, yet the pose is still rewritten with reduced angles: 370 - 360 =
  // 10. In Startlage the angles follow the three coordinates, so X rotation is index 3.
  ASSERT_TRUE(TransformiereInAktiveBasis(F().bearbeitung));
  EXPECT_NEAR(k.Drehung[0], 10.0f, 1e-3f);
  EXPECT_NEAR(k.Startlage[3], 10.0f, 1e-3f);
}

TEST_F(Geometrie, DockingMovesByTheFreeDistanceAndShowsTheField) {
  // Docking takes the body from Abstandselement, so no Waehle is needed. It starts at X = -600 and
  // ends at -600 + 12.5 = -587.5.
  F().szene.Abstandselement = kWerkstueck;
  F().szene.Abstaende[0] = 12.5f;  // +X
  F().szene.Abstaende[4] = 30.0f;  // -Y
  DockeAnNachbar(F().bearbeitung, SzenenCmd::AndockenPlusX);
  const Koerperdaten& k = *Koerper(0, kWerkstueck);
  EXPECT_FLOAT_EQ(k.Position[0], -587.5f);
  EXPECT_FLOAT_EQ(k.Startlage[0], -587.5f);
  EXPECT_FLOAT_EQ(F().umgebung.lage[0], -587.5f);
  EXPECT_EQ(F().umgebung.transformiert, 1);
  // Commands and distances are ordered differently: -Y is offset 3 among the commands but index 4
  // in Abstaende. The distance is subtracted here, 30 - 30 = 0.
  DockeAnNachbar(F().bearbeitung, SzenenCmd::AndockenPlusX + 3);  // -Y
  EXPECT_FLOAT_EQ(k.Position[1], 0.0f);
  // No neighbour: nothing moves.
  DockeAnNachbar(F().bearbeitung, SzenenCmd::AndockenPlusX + 1);  // -X
  EXPECT_FLOAT_EQ(k.Position[0], -587.5f);
  EXPECT_EQ(F().umgebung.transformiert, 2);
}

TEST_F(Geometrie, TheColoursGoToTheSceneAndTheBackgroundToTheProject) {
  AendereHintergrundfarbe(F().bearbeitung);
  EXPECT_EQ(F().szene.Hintergrundfarbe[1], 20);
  EXPECT_EQ(Anwendungsdaten.BackgroundColorB, 30);
  F().umgebung.farbe[0] = 99;
  AendereGitterfarbe(F().bearbeitung);
  EXPECT_EQ(F().szene.Gitterfarbe[0], 99);
  EXPECT_EQ(Anwendungsdaten.BackgroundColorR, 10);
  F().umgebung.farbeOk = false;
  F().umgebung.farbe[0] = 1;
  // With farbeOk false the colour choice counts as cancelled, so the 1 placed in farbe must not
  // reach the scene.
  AendereHintergrundfarbe(F().bearbeitung);
  EXPECT_EQ(F().szene.Hintergrundfarbe[0], 10);
}

// Fixture with a project folder and a foreign folder that share the name Holz.bmp but not its
// content. Face 2 of kTisch is the preset target, and the process id in the folder name keeps
// parallel runs apart.
class Texturen : public Bearbeitung {
 protected:
  void SetUp() override {
    Bearbeitung::SetUp();
    ordner = fs::temp_directory_path() / ("korvanta-texturen-" + std::to_string(::getpid()));
    fs::remove_all(ordner);
    fs::create_directories(ordner / "Demo" / "Texture");
    fs::create_directories(ordner / "Fremd");
    Anwendungsdaten.Projektordner = ordner.string() + "/";
    Anwendungsdaten.Projektname = "Demo";
    for (const char* n : {"Holz.bmp", "Neu.bmp"}) std::ofstream(ordner / "Fremd" / n) << "BM fremd";
    std::ofstream(ordner / "Demo" / "Texture" / "Holz.bmp") << "BM holz";
    std::ofstream(ordner / "Demo" / "Texture" / "Stein.bmp") << "BM stein";
    projekt::ProjektTextureInsertName("Holz.bmp");
    projekt::ZaehleProjektTexture();
    F().auswahl.Texturkoerper = kTisch;
    F().auswahl.Texturflaeche = 2;
  }
  void TearDown() override {
    Bearbeitung::TearDown();
    fs::remove_all(ordner);
  }
  // Tells two empty states apart: "-" means the body has no face tables, an empty text means the
  // tables exist but this face has no name.
  std::string Flaeche(int koerper, int f) const {
    const Renderdaten& r = Koerper(0, koerper)->Render;
    return r.Subsettexturnamen.Vorhanden() ? std::string(r.Subsettexturnamen[f].data()) : std::string("-");
  }
  fs::path ordner;
};

TEST_F(Texturen, ANameTheProjectUsesForAnotherFileIsRefused) {
  F().umgebung.bitmap = (ordner / "Fremd" / "Holz.bmp").string();
  EXPECT_FALSE(BelegeFlaecheMitTextur(F().bearbeitung));
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Bitmapname bereits im Projekt vergeben !");
  EXPECT_EQ(Flaeche(kTisch, 2), "-");
  std::ifstream in(ordner / "Demo" / "Texture" / "Holz.bmp");
  std::string inhalt;
  std::getline(in, inhalt);
  EXPECT_EQ(inhalt, "BM holz");
}

TEST_F(Texturen, ABitmapFromElsewhereIsCopiedAndOneInTheProjectIsNot) {
  F().umgebung.bitmap = (ordner / "Fremd" / "Neu.bmp").string();
  ASSERT_TRUE(BelegeFlaecheMitTextur(F().bearbeitung));
  EXPECT_EQ(fs::path(F().umgebung.bitmapOrdner), ordner / "Demo" / "Texture");
  EXPECT_TRUE(fs::exists(ordner / "Demo" / "Texture" / "Neu.bmp"));
  EXPECT_GE(projekt::SucheProjektTexture("Neu.bmp"), 0);
  EXPECT_THAT(F().umgebung.geladen, ::testing::ElementsAre("Neu.bmp"));
  EXPECT_EQ(Flaeche(kTisch, 2), "Neu.bmp");
  // This counts textured bodies, not faces: a second face on kTisch leaves it at 2, and it drops
  // to 1 once kTisch has none.
  EXPECT_EQ(Stationstabelle[0].Texturanzahl, 2);

  // An unchanged write time shows that a file already in the project is not written again.
  const auto zeit = fs::last_write_time(ordner / "Demo" / "Texture" / "Holz.bmp");
  F().auswahl.Texturflaeche = 3;
  F().umgebung.bitmap = (ordner / "Demo" / "Texture" / "Holz.bmp").string();
  ASSERT_TRUE(BelegeFlaecheMitTextur(F().bearbeitung));
  EXPECT_EQ(fs::last_write_time(ordner / "Demo" / "Texture" / "Holz.bmp"), zeit);
  EXPECT_EQ(Flaeche(kTisch, 3), "Holz.bmp");
  EXPECT_EQ(Stationstabelle[0].Texturanzahl, 2);

  // Deleting both faces' textures frees the tables.
  LoescheFlaechenTextur(F().bearbeitung);
  EXPECT_EQ(Flaeche(kTisch, 3), "");
  F().auswahl.Texturflaeche = 2;
  LoescheFlaechenTextur(F().bearbeitung);
  EXPECT_EQ(Flaeche(kTisch, 2), "-");
  EXPECT_EQ(Stationstabelle[0].Texturanzahl, 1);
}

class Dialoge : public Katalogoberflaeche {
 public:
  bool TeilParametrieren(TeilParametrierenAngaben& a) override {
    // Copied before the reply is filled in, so the tests can see what the editing passed to the
    // dialog.
    teil = a;
    a.Bezeichnung = "Grosser Tisch";
    a.Position[0] = 40.0f;
    a.Parameter[0] = 400.0f;
    return true;
  }
  bool KomponenteParametrieren(KomponenteParametrierenAngaben& a) override {
    komponente = a;
    a.Bezeichnung = "Arm";
    a.Orientierung[2] = 15.0f;
    return true;
  }
  TeilParametrierenAngaben teil;
  KomponenteParametrierenAngaben komponente;
};

TEST_F(Geometrie, ThePartAndComponentDialogsWriteBackPoseAndStartPose) {
  Dialoge d;
  // d lives on the stack, so the previous surface has to be put back before the test returns, or
  // the registered pointer would dangle.
  Katalogoberflaeche* vorher = SetzeKatalogoberflaeche(&d);
  F().Waehle(kOben);
  BearbeiteGeometrie(F().bearbeitung);
  EXPECT_EQ(d.teil.Bezeichnung, "Oben");
  EXPECT_EQ(d.teil.Basis, "Tisch");
  const Koerperdaten& k = *Koerper(0, kOben);
  EXPECT_STREQ(k.Name, "Grosser Tisch");
  EXPECT_FLOAT_EQ(k.Parameter[0], 400.0f);
  EXPECT_FLOAT_EQ(k.Startlage[0], 40.0f);
  EXPECT_EQ(F().umgebung.name, "Auswahl: Grosser Tisch");
  EXPECT_FLOAT_EQ(F().umgebung.lage[0], 40.0f);

  F().Waehle(kMotor1);
  BearbeiteGeometrie(F().bearbeitung);
  EXPECT_EQ(d.teil.Teilname, "Motor");
  EXPECT_EQ(d.teil.Gruppenname, "Nicht zugeordnet");
  EXPECT_EQ(d.teil.Basis, "Weltkoordinaten");

  // Choosing a member body selects the component around it, so the component dialog opens instead
  // of the part dialog.
  F().Waehle(kArmteil);
  BearbeiteGeometrie(F().bearbeitung);
  EXPECT_EQ(d.komponente.Bezeichnung, "Roboterarm");
  EXPECT_STREQ(::Komponente(0, 0)->Texte[2], "Arm");
  // Orientierung[2] lands in Startlage[3 + 2]. The leading :: is needed because the fixture has a
  // Komponente of its own that hides the global function.
  EXPECT_FLOAT_EQ(::Komponente(0, 0)->Startlage[5], 15.0f);
  SetzeKatalogoberflaeche(vorher);
}

}  // namespace
}  // namespace bearbeitungstest
