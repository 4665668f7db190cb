// Texture arrays of the scene object: loading, appending, bounds, names.

#include <cstring>

#include "RenderSupport.h"
#include "model/Texturlisten.h"

namespace rendertest {
namespace {

// Each test fills the name lists in the global Anwendungsdaten, builds the scene object with
// ErzeugeSystem and compares its two texture arrays with those lists. A list must be filled before
// ErzeugeSystem if the first load is to see it; later changes reach the arrays only through an
// append or a fresh load. Failed allocations are forced with D3DXTestFailCreations and show up in
// return codes and in the message boxes recorded in boxen. The last test needs no scene, since it
// checks pure name functions.
void Namen(Texturliste& liste, std::initializer_list<const char*> namen) {
  liste.Namen.clear();
  for (const char* n : namen) {
    Texturname t{};
    // The array starts zeroed and its last byte is never written, so a name that is too long is
    // cut but stays terminated.
    std::strncpy(t.data(), n, t.size() - 1);
    liste.Namen.push_back(t);
  }
}

class TexturenTest : public SzenenFixture {
 protected:
  void SetUp() override {
    SzenenFixture::SetUp();
    // Set after the base SetUp so that these values stand last. The first path has no closing
    // slash, the second has one.
    Anwendungsdaten.Programmordner = std::string(KORVANTA_FIXTURES) + "/render";
    Anwendungsdaten.Projektordner = std::string(KORVANTA_FIXTURES) + "/render/";
    Anwendungsdaten.Projektname = "Projekt";
  }
  std::vector<std::string> Tags() const {
    std::vector<std::string> t;
    // The tag is the last line of the box text. Without a newline rfind gives npos, and npos + 1
    // wraps to 0, so the whole text is taken.
    for (const auto& c : boxen.Calls()) t.push_back(c.text.substr(c.text.rfind('\n') + 1));
    return t;
  }
};

TEST_F(TexturenTest, InitLoadsBothListsAndLeavesMissingFilesEmpty) {
  Namen(Anwendungsdaten.Systemtexturliste, {"Rot.bmp", "Fehlt.bmp", "Blau.bmp"});
  Namen(Anwendungsdaten.Projekttexturliste, {"Gelb.bmp", "Kaputt.bmp"});
  // Only the difference to this count matters, so textures alive elsewhere do not disturb the
  // test.
  const long vorher = GlTexture::Lebende();
  ErzeugeSystem();
  ASSERT_EQ(sys->SystemTexturen.Laenge(), 3);
  EXPECT_NE(sys->SystemTexturen[0], nullptr);
  EXPECT_EQ(sys->SystemTexturen[1], nullptr);
  EXPECT_NE(sys->SystemTexturen[2], nullptr);
  ASSERT_EQ(sys->ProjektTexturen.Laenge(), 2);
  EXPECT_NE(sys->ProjektTexturen[0], nullptr);
  EXPECT_EQ(sys->ProjektTexturen[1], nullptr);
  auto* rot = static_cast<GlTexture*>(sys->SystemTexturen[0]);
  EXPECT_EQ(rot->Breite(), 4);
  // Rot, Blau and Gelb count; the two names that fail leave a null slot and no texture.
  EXPECT_EQ(GlTexture::Lebende(), vorher + 3);
  // Lookups are bounded by the array's own length.
  EXPECT_EQ(sys->SystemTexturen[3], nullptr);
  EXPECT_EQ(sys->SystemTexturen[-1], nullptr);
  sys.reset();
  EXPECT_EQ(GlTexture::Lebende(), vorher);
}

TEST_F(TexturenTest, EmptyListsLeaveNoArrayAndReleasingDoesNothing) {
  ErzeugeSystem();
  // An empty list gives no array at all, which is why Daten is null further down.
  EXPECT_FALSE(sys->SystemTexturen.Vorhanden());
  EXPECT_FALSE(sys->ProjektTexturen.Vorhanden());
  EXPECT_EQ(sys->ReleaseProjektTexturen(), S_OK);
  EXPECT_EQ(sys->SystemTexturen.Daten(), nullptr);
}

TEST_F(TexturenTest, AppendingToAnEmptyListMakesOneEntry) {
  ErzeugeSystem();
  EXPECT_EQ(sys->AppendProjektTexture("Gruen.bmp"), S_OK);
  ASSERT_EQ(sys->ProjektTexturen.Laenge(), 1);
  EXPECT_NE(sys->ProjektTexturen[0], nullptr);
}

TEST_F(TexturenTest, AppendAfterAnotherViewGrewTheListCoversTheWholeList) {
  Namen(Anwendungsdaten.Projekttexturliste, {"Gelb.bmp"});
  ErzeugeSystem();
  ASSERT_EQ(sys->ProjektTexturen.Laenge(), 1);
  // Another view appended "Gruen.bmp"; now "Gelb.bmp" once more comes through this view.
  Namen(Anwendungsdaten.Projekttexturliste, {"Gelb.bmp", "Gruen.bmp"});
  // The new length follows the list, not the old array: 2 names + 1 = 3, where 1 + 1 would give 2.
  // Slot 1 catches up with Gruen, slot 2 takes the appended Gelb.
  EXPECT_EQ(sys->AppendProjektTexture("Gelb.bmp"), S_OK);
  ASSERT_EQ(sys->ProjektTexturen.Laenge(), 3);
  EXPECT_NE(sys->ProjektTexturen[1], nullptr);
  EXPECT_NE(sys->ProjektTexturen[2], nullptr);
  // The builders borrow exactly the array's length.
  const MeshBauKontext k = sys->BauKontext();
  EXPECT_EQ(k.ProjektTexturAnzahl, 3);
  EXPECT_EQ(k.ProjektTexturen, sys->ProjektTexturen.Daten());
}

TEST_F(TexturenTest, TakingATextureIntoTheProjectKeepsListAndArrayInStep) {
  Namen(Anwendungsdaten.Projekttexturliste, {"Gelb.bmp"});
  ErzeugeSystem();
  // Name entered, the open scene appends, then the list counts it.
  projekt::ProjektTextureInsertName("Gruen.bmp");
  // The new name is not counted yet, so the append arrives at 1 + 1 = 2. Counting first would make
  // the array one longer than the list.
  EXPECT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 1);
  EXPECT_EQ(sys->AppendProjektTexture("Gruen.bmp"), S_OK);
  projekt::ZaehleProjektTexture();
  EXPECT_EQ(Anwendungsdaten.Projekttexturliste.Anzahl(), 2);
  EXPECT_EQ(sys->ProjektTexturen.Laenge(), 2);
  // The search ignores case and returns the zero-based index.
  EXPECT_EQ(projekt::SucheProjektTexture("gruen.bmp"), 1);
  // A view opened afterwards loads the same two.
  EXPECT_EQ(sys->LadeProjektTexturen(), S_OK);
  // Loading replaces the array instead of extending it, hence 2 and not 4.
  EXPECT_EQ(sys->ProjektTexturen.Laenge(), 2);
  EXPECT_NE(sys->ProjektTexturen[1], nullptr);
}

TEST_F(TexturenTest, FailedGrowthKeepsTheOldArrayAndReportsTheTag) {
  Namen(Anwendungsdaten.Projekttexturliste, {"Gelb.bmp"});
  ErzeugeSystem();
  IDirect3DTexture9* alt = sys->ProjektTexturen[0];
  ASSERT_NE(alt, nullptr);
  // Armed only after the scene exists, so the failure hits the append and not the first load.
  D3DXTestFailCreations(1);
  // The append returns S_OK even though it could not grow; only the message box tells of the
  // failure.
  EXPECT_EQ(sys->AppendProjektTexture("Gruen.bmp"), S_OK);
  ASSERT_EQ(sys->ProjektTexturen.Laenge(), 1);
  EXPECT_EQ(sys->ProjektTexturen[0], alt);
  EXPECT_EQ(Tags(), std::vector<std::string>{"AppendProjektTexture:1"});
  EXPECT_EQ(boxen.Last().caption, "Fehlermeldung");
}

TEST_F(TexturenTest, FailedLoadAllocationReportsItsTag) {
  Namen(Anwendungsdaten.Systemtexturliste, {"Rot.bmp"});
  ErzeugeSystem();
  D3DXTestFailCreations(1);
  // Unlike a failed append, a failed load reports an error code and leaves no array behind.
  EXPECT_EQ(sys->LadeSystemtexturen(), D3DERR_INVALIDCALL);
  EXPECT_FALSE(sys->SystemTexturen.Vorhanden());
  D3DXTestFailCreations(1);
  EXPECT_EQ(sys->LadeProjektTexturen(), S_OK);  // empty list: nothing to allocate
  Namen(Anwendungsdaten.Projekttexturliste, {"Gelb.bmp"});
  // Armed again so that this load fails whether or not the empty one used up the earlier setting.
  D3DXTestFailCreations(1);
  EXPECT_EQ(sys->LadeProjektTexturen(), D3DERR_INVALIDCALL);
  EXPECT_EQ(Tags(), (std::vector<std::string>{"LadeSystemtexturen:1", "LadeProjektTexturen:1"}));
}

TEST(Texturnamen, OnlyTheBaseNameIsUsed) {
  struct Fall {
    const char* name;
    const char* basis;
  };
  // Both slashes and the drive colon end a folder part. A name that is only ".." or ends in a
  // separator has no base name.
  const Fall faelle[] = {{"Holz.bmp", "Holz.bmp"},
                         {"..\\..\\geheim\\Holz.bmp", "Holz.bmp"},
                         {"../../etc/passwd", "passwd"},
                         {"C:\\Texture\\Holz.bmp", "Holz.bmp"},
                         {"C:Holz.bmp", "Holz.bmp"},
                         {"..", ""},
                         {"", ""},
                         {"Ordner\\", ""}};
  for (const Fall& f : faelle) EXPECT_EQ(Texturbasisname(f.name), f.basis) << f.name;
  EXPECT_EQ(Texturdatei("/t", "..\\x.bmp"), "/t/x.bmp");
  // An empty base name gives an empty path, not the bare folder.
  EXPECT_EQ(Texturdatei("/t", ".."), "");
}

}  // namespace
}  // namespace rendertest
