// The frame walk: what the view hands to each frame, and an empty station.

#include "Szene.h"

namespace {

TEST_F(Szene, DieAnsichtGibtKlickUndLeertasteJedesBild) {
  const int taster = Quader(0, 0, 0, 20, 20, 20);
  Eigenschaft& t = Mit(taster, KategorieSensor, 4, SignalausgabeEingangSPS);
  t.PosGrenze = 3.0f;
  t.PosGrenzeGesetzt = 1;
  Verdrahte(t, Eingang(0, 2));
  Ansichtseingaben v;
  v.Linearfaktor = 1.0f;
  v.Klickelement = taster;
  SimuliereStation(0, v);
  EXPECT_TRUE(EingangGesetzt(0, 2));
  EXPECT_FLOAT_EQ(K(taster).Verschiebung[1], 3.0f);
  // Released with the space bar held: it stays pressed.
  v.Klickelement = -1;
  v.Leertaste = 1;
  SimuliereStation(0, v);
  EXPECT_TRUE(EingangGesetzt(0, 2));
  EXPECT_EQ(sim->Leertaste, 1);
  v.Leertaste = 0;
  SimuliereStation(0, v);
  EXPECT_FALSE(EingangGesetzt(0, 2));
  EXPECT_FLOAT_EQ(K(taster).Verschiebung[1], 0.0f);
  // A pressed component, named by index or by reference.
  v.Klickkomponente = KomponentenVerweis(3);
  SimuliereStation(0, v);
  EXPECT_EQ(sim->Klickkomponente, 3);
  v.Klickkomponente = 2;
  SimuliereStation(0, v);
  EXPECT_EQ(sim->Klickkomponente, 2);
  v.Klickkomponente = -1;
  // The property dialog holds every free part where it is.
  const int teil = Quader(200, 100, 0, 20, 20, 20, FlagFrei);
  v.Fallsperre = 1;
  SimuliereStation(0, v);
  EXPECT_FLOAT_EQ(MinY(teil), 90.0f);
  v.Fallsperre = 0;
  SimuliereStation(0, v);
  EXPECT_FLOAT_EQ(MinY(teil), 89.0f);
}

TEST_F(Szene, LeereStationVergleichtNurDieAnzahlen) {
  Bilder(3);
  EXPECT_TRUE(boxen.Calls().empty());
}

}  // namespace
