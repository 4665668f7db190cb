// Sinks hand their part to the partner source, in the station or another one.

#include "Szene.h"

namespace {

TEST_F(Szene, SenkeGibtTeilAnIhreQuelle) {
  const int quelle = Quader(500, 0, 0, 100, 10, 100);
  Eigenschaft& q = Mit(quelle, KategorieQuelleSenke, ArtQuelle, 0);
  const int senke = Quader(0, 0, 0, 100, 10, 100);
  Eigenschaft& s = Mit(senke, KategorieQuelleSenke, ArtSenke, 0);
  Partnerverweis(s) = BildeStationselementverweis(0, quelle);
  const int teil = Quader(0, 20, 0, 20, 20, 20, FlagFrei);
  Bilder(8);
  // It landed on the sink, which handed it on to the source.
  EXPECT_EQ(K(teil).Basis, quelle);
  EXPECT_FLOAT_EQ(K(teil).Position[1], 15.0f);  // half of part and source height
  EXPECT_NEAR(MinY(teil), 5.0f, 0.05f);
  EXPECT_NEAR(MinX(teil), 490.0f, 0.05f);
  EXPECT_EQ(s.PosGrenzeGesetzt, KeinVerweis);
  EXPECT_EQ(q.PosGrenzeGesetzt, teil);
}

TEST_F(Szene, SenkeOhneOffenesPartnerfensterBehaeltDasTeil) {
  const int senke = Quader(0, 0, 0, 100, 10, 100);
  Eigenschaft& s = Mit(senke, KategorieQuelleSenke, ArtSenke, 0);
  Partnerverweis(s) = BildeStationselementverweis(3, KoerperVerweis(0));
  const int teil = Quader(0, 20, 0, 20, 20, 20, FlagFrei);
  int umzuege = 0;
  sim->Stationswechsel = [&](int, Elementverweis, Stationselementverweis) {
    ++umzuege;
    return KeinVerweis;
  };
  Bilder(8);
  EXPECT_EQ(K(teil).Basis, senke);
  EXPECT_EQ(umzuege, 0);
  // Open: the move to the other station waits for the end of the walk.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 3] = 1;
  Bilder(1);
  EXPECT_EQ(umzuege, 1);
}

TEST_F(Szene, StationswechselDerShellLegtDasTeilAufDieQuelleDerAnderenStation) {
  const int senke = Quader(0, 0, 0, 100, 10, 100);
  Eigenschaft& s = Mit(senke, KategorieQuelleSenke, ArtSenke, 0);
  Partnerverweis(s) = BildeStationselementverweis(3, KoerperVerweis(0));
  const int teil = Quader(0, 20, 0, 20, 20, 20, FlagFrei);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 3] = 1;
  // Station 3: its source (30 high) and the slot the moved part takes.
  Stationsdaten& ziel = Stationstabelle[3];
  ASSERT_TRUE(ziel.Koerperliste.Anlegen(4));
  ziel.Koerperanzahl = 2;
  ziel.Koerperliste[0].Weltbox[4] = 30.0f;
  ziel.Koerperliste[1].Index = 1;
  ziel.Koerperliste[1].Versatz[0] = 7.0f;
  Eigenschaft q;
  q.Kategorie = KategorieQuelleSenke;
  q.Art = ArtQuelle;
  q.PosGrenzeGesetzt = KeinVerweis;
  ASSERT_TRUE(FuegeEigenschaftHinzu(ziel.Koerperliste[0], q));
  std::vector<Elementverweis> bewegt;
  SetzeStationswechsel([&](int station, Elementverweis t, Stationselementverweis partner) {
    EXPECT_EQ(station, 0);
    EXPECT_EQ(partner, BildeStationselementverweis(3, KoerperVerweis(0)));
    bewegt.push_back(t);
    return KoerperVerweis(1);  // its index in the partner's station
  });
  Bilder(8);
  ASSERT_EQ(bewegt.size(), 1u);
  EXPECT_EQ(bewegt[0], teil);
  EXPECT_EQ(ziel.Koerperliste[0].Eigenschaften[0].PosGrenzeGesetzt, 1);
  EXPECT_EQ(s.PosGrenzeGesetzt, KeinVerweis);
  const Koerperdaten& neu = ziel.Koerperliste[1];
  EXPECT_EQ(neu.Basis, 0);
  EXPECT_FLOAT_EQ(neu.Position[1], 25.0f);  // (20 + 30) / 2
  EXPECT_EQ(neu.Versatz[0], 0.0f);
  // The station's own hook comes first; a part it does not move stays on
  // the sink, which tries again.
  int eigene = 0;
  sim->Stationswechsel = [&](int, Elementverweis, Stationselementverweis) {
    ++eigene;
    return KeinVerweis;
  };
  s.PosGrenzeGesetzt = teil;
  Bilder(2);
  EXPECT_EQ(eigene, 2);
  EXPECT_EQ(bewegt.size(), 1u);
  EXPECT_EQ(s.PosGrenzeGesetzt, teil);
}

}  // namespace
