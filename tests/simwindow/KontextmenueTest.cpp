// Which context menu the scene view offers and what it enables.
#include <gmock/gmock.h>

#include "simwindow/Kontextmenue.h"
#include "simwindow/Szenenbefehle.h"

namespace {

using namespace SzenenCmd;

// Walks the top level only and skips entries with id 0, so the result holds the enabled commands
// in menu order. Submenu entries are not reached, and the docking state has to be checked through
// Andocken().
std::vector<int> Aktive(const Kontextmenue& m) {
  std::vector<int> r;
  for (const Menueeintrag& e : m.Eintraege)
    if (e.Id != 0 && e.Aktiv) r.push_back(e.Id);
  return r;
}

// A default Kontextlage, with no body selected and no texture body, falls through to the scene
// menu.
TEST(Kontextmenue, EmptySceneOffersColoursAndWorldBase) {
  const Kontextmenue m = BaueKontextmenue({});
  EXPECT_EQ(m.Menue, MenueSzene);
  ASSERT_EQ(m.Eintraege.size(), 3u);
  EXPECT_EQ(m.Eintraege[0].Text, "Gitterfarbe ändern ...");
  EXPECT_EQ(m.Eintraege[1].Text, "Hintergrundfarbe ändern ...");
  EXPECT_EQ(m.Eintraege[2].Text, "Weltkoordinaten als aktive Basis");
}

TEST(Kontextmenue, TextureFaceOffersRemovalOnlyWhenTheFaceHasOne) {
  Kontextlage l;
  l.Texturkoerper = true;
  Kontextmenue m = BaueKontextmenue(l);
  EXPECT_EQ(m.Menue, MenueTextur);
  ASSERT_NE(m.Eintrag(TexturLoeschen), nullptr);
  EXPECT_EQ(m.Eintrag(TexturLoeschen)->Text, "Textur entfernen");
  EXPECT_FALSE(m.Eintrag(TexturLoeschen)->Aktiv);
  // A built menu does not follow later changes to the Kontextlage, so the next check builds a new
  // one.
  l.FlaecheHatTextur = true;
  EXPECT_TRUE(BaueKontextmenue(l).Eintrag(TexturLoeschen)->Aktiv);
}

TEST(Kontextmenue, SelectionMenuHasItsTextsAndTheDockingSubmenuAtPosition8) {
  Kontextlage l;
  l.AusgewaehlteKoerper = 1;
  const Kontextmenue m = BaueKontextmenue(l);
  EXPECT_EQ(m.Menue, MenueAuswahl);
  // The size check guards the fixed indices below. The ten command ids listed in the enable matrix
  // and the docking submenu add up to these eleven entries.
  ASSERT_EQ(m.Eintraege.size(), 11u);
  EXPECT_EQ(m.Eintraege[1].Text, "Eigenschaften ...");
  EXPECT_EQ(m.Eintraege[6].Text, "Entfernen\tEntf");
  EXPECT_EQ(m.Eintraege[8].Text, "Andocken an Nachbar");
  ASSERT_EQ(m.Eintraege[8].Untermenue.size(), 6u);
  EXPECT_EQ(m.Eintraege[8].Untermenue[3].Text, "in negativer Y-Richtung");
  // The literal pins the number behind AndockenPlusX + 3, the -Y entry.
  EXPECT_EQ(m.Eintraege[8].Untermenue[3].Id, 32857);
}

// One row of the enable matrix. The list must be in menu order because it is compared element by
// element, and docking has its own flag because Aktive does not report it.
struct Matrixfall {
  const char* name;
  Kontextlage lage;
  std::vector<int> aktiv;
  bool andocken;
};

// Basis and frei go to the component flags when komponente is set and to the body flags otherwise,
// so a row never sets both kinds. Lage(4, false, true, true, true, false) sets KomponenteIstBasis
// and leaves KoerperIstBasis false.
Kontextlage Lage(int koerper, bool teile, bool komponente, bool ganz, bool basis, bool frei, bool messen = false) {
  Kontextlage l;
  l.AusgewaehlteKoerper = koerper;
  l.TeileMarkieren = teile;
  l.GehoertZuKomponente = komponente;
  l.GanzeKomponente = ganz;
  l.KomponenteIstBasis = komponente && basis;
  l.KoerperIstBasis = !komponente && basis;
  l.KomponenteFreiOderAufgelegt = komponente && frei;
  l.KoerperFreiOderAufgelegt = !komponente && frei;
  l.Messen = messen;
  return l;
}

TEST(Kontextmenue, EnableMatrixOfTheSelectionMenu) {
  // The rows for mark-parts mode and whole components are written out instead, because
  // KomponenteErstellen is disabled there.
  const std::vector<int> immer = {KopierenNach, VerschiebenNach, Entfernen, KomponenteErstellen};
  // Filters the fixed menu order r, so dazu may come in any order. mit({}) gives KopierenNach,
  // VerschiebenNach, Entfernen, KomponenteErstellen.
  auto mit = [&](std::vector<int> dazu) {
    std::vector<int> r = {GeometrieUndLage, Eigenschaften,      AuswahlAlsBasis, InBasisTransformieren,
                          KopierenNach,     VerschiebenNach,    Entfernen,       KomponenteErstellen,
                          KomponenteLoesen, KomponenteSpeichern};
    std::vector<int> g;
    for (int id : r)
      if (std::find(dazu.begin(), dazu.end(), id) != dazu.end() ||
          std::find(immer.begin(), immer.end(), id) != immer.end())
        g.push_back(id);
    return g;
  };
  // Being free takes away InBasisTransformieren; being the base takes away AuswahlAlsBasis as
  // well. A whole component is treated like a single element although it counts four bodies.
  const Matrixfall faelle[] = {
      {"one body, fixed", Lage(1, false, false, false, false, false),
       mit({GeometrieUndLage, Eigenschaften, AuswahlAlsBasis, InBasisTransformieren}), false},
      {"one body, free", Lage(1, false, false, false, false, true),
       mit({GeometrieUndLage, Eigenschaften, AuswahlAlsBasis}), false},
      {"one body that is the base", Lage(1, false, false, false, true, false), mit({GeometrieUndLage, Eigenschaften}),
       false},
      {"two loose bodies", Lage(2, false, false, false, false, false), mit({}), false},
      {"mark-parts mode", Lage(3, true, true, true, false, false), {GeometrieUndLage, Eigenschaften}, false},
      {"part of a component", Lage(2, false, true, false, false, false), mit({}), false},
      {"whole component",
       Lage(4, false, true, true, false, false),
       {GeometrieUndLage, Eigenschaften, AuswahlAlsBasis, InBasisTransformieren, KopierenNach, VerschiebenNach,
        Entfernen, KomponenteLoesen, KomponenteSpeichern},
       false},
      {"whole component that is the base",
       Lage(4, false, true, true, true, false),
       {GeometrieUndLage, Eigenschaften, KopierenNach, VerschiebenNach, Entfernen, KomponenteLoesen,
        KomponenteSpeichern},
       false},
      {"whole free component",
       Lage(4, false, true, true, false, true),
       {GeometrieUndLage, Eigenschaften, AuswahlAlsBasis, KopierenNach, VerschiebenNach, Entfernen, KomponenteLoesen,
        KomponenteSpeichern},
       false},
      {"one body while measuring", Lage(1, false, false, false, false, false, true),
       mit({GeometrieUndLage, Eigenschaften, AuswahlAlsBasis, InBasisTransformieren}), true},
      {"two bodies while measuring", Lage(2, false, false, false, false, false, true), mit({}), false},
  };
  for (const Matrixfall& f : faelle) {
    const Kontextmenue m = BaueKontextmenue(f.lage);
    EXPECT_EQ(Aktive(m), f.aktiv) << f.name;
    // Stops before the dereference below; the docking entry has to exist even where it is
    // disabled.
    ASSERT_NE(m.Andocken(), nullptr);
    EXPECT_EQ(m.Andocken()->Aktiv, f.andocken) << f.name;
  }
}

TEST(Kontextmenue, EachDockingDirectionFollowsItsOwnDistance) {
  // Distances come in the scene object's order +X, +Y, +Z, -X, -Y, -Z; the submenu lists +X, -X, +Y, -Y, +Z, -Z.
  const struct {
    // Index into Abstaende, paired with the one entry it must enable: index 3 is -X, which is the
    // second entry of the submenu.
    int szene;
    int eintrag;
  } faelle[] = {{0, AndockenPlusX},     {3, AndockenPlusX + 1}, {1, AndockenPlusX + 2},
                {4, AndockenPlusX + 3}, {2, AndockenPlusX + 4}, {5, AndockenMinusZ}};
  for (const auto& f : faelle) {
    // One body while measuring is the state in which the matrix enables docking.
    Kontextlage l = Lage(1, false, false, false, false, false, true);
    // The other five distances keep their default, which must leave their entries disabled.
    l.Abstaende[f.szene] = 12.5f;
    const Kontextmenue m = BaueKontextmenue(l);
    for (int id = AndockenPlusX; id <= AndockenMinusZ; ++id)
      EXPECT_EQ(m.Eintrag(id)->Aktiv, id == f.eintrag) << "Abstand " << f.szene << ", Eintrag " << id;
  }
}

TEST(Kontextmenue, ADistanceOfZeroStillAllowsDocking) {
  Kontextlage l = Lage(1, false, false, false, false, false, true);
  l.Abstaende[5] = 0;
  const Kontextmenue m = BaueKontextmenue(l);
  EXPECT_TRUE(m.Eintrag(AndockenMinusZ)->Aktiv);
  // The +Z distance was not set, so the default has to differ from a real distance of 0.
  EXPECT_FALSE(m.Eintrag(AndockenPlusX + 4)->Aktiv);
}

}  // namespace
