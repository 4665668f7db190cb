// Scripted scenes: a few bodies, their properties wired to the station's PLC
// points, N frames, then positions, flags and images.

#include "Szene.h"

namespace {

// Two properties meet through the PLC images here: an output bit drives the slide, and the slide's
// position sets an input bit. The sensor sits at x = 250 with a range of 150, so it reaches back
// to x = 100. The slide's front face starts at 10, out of reach, and stands at 110 when the travel
// limit of 100 is reached.
TEST_F(Szene, SchlittenFaehrtBisZurGrenzeUndKapazitiverSensorMeldet) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Eigenschaft& achse = Mit(schlitten, KategorieTranslation, 1, AusloesungAusgangSPS);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 0));
  // The sensor looks along its X axis, turned to face the slide.
  const int sensor = Quader(250, 50, 0, 10, 10, 10);
  K(sensor).Drehung[1] = 180.0f;
  // Quader has already placed the body with its old angle, so a rotation set afterwards needs a
  // new transform. Without it the world data would still describe a sensor looking along +X, away
  // from the slide.
  sim->Beziehungen.TransformiereKoerperInWelt(sensor);
  Eigenschaft& s = Mit(sensor, KategorieSensor, 16, SignalausgabeEingangSPS);
  s.NegGrenze = 150.0f;
  Verdrahte(s, Eingang(0, 3));

  // With the output bit still off, these frames show that a wired axis does not start by itself
  // and that the sensor reports nothing at a distance of 240.
  Bilder(5);
  EXPECT_EQ(K(schlitten).Versatz[0], 0.0f);
  EXPECT_FALSE(EingangGesetzt(0, 3));

  SetzeAusgang(0, 0, true);
  Bilder(10);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], 50.0f);
  // Ten frames at speed 5 gave 50. Thirty more would add 150, so the value of 100 shows that the
  // limit cuts the travel off.
  Bilder(30);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], 100.0f);
  EXPECT_FLOAT_EQ(MaxX(schlitten), 110.0f);
  Bilder(1);
  EXPECT_TRUE(EingangGesetzt(0, 3));
  // Bit 3 alone is 0x08. Comparing the whole byte also catches a write to a neighbouring input.
  EXPECT_EQ(St().BildDE[0], 0x08);  // nothing else written
}

// The limit alone would let the front face run to 110, but the wall's near face is at 70. Forty
// frames at speed 3 allow 120 of travel, so it is the wall that ends the movement, after 60.
TEST_F(Szene, SchlittenHaeltAnEinemHindernisVorDerGrenze) {
  const int schlitten = Quader(0, 50, 0, 20, 20, 20);
  Eigenschaft& achse = Mit(schlitten, KategorieTranslation, 1, 6);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 3.0f;
  const int wand = Quader(80, 50, 0, 20, 40, 40);
  Bilder(40);
  EXPECT_NEAR(MaxX(schlitten), MinX(wand), 0.05f);
  // The wall lacks FlagFrei, so it has to block the slide and must not be pushed along.
  EXPECT_FLOAT_EQ(K(wand).Position[0], 80.0f);
}

// The belt's top is at y = 20 and the part starts with its underside exactly there, so it is
// carried without falling first. The stop spans y = 30 to 90: it hangs clear of the belt but
// stands in the way of the part, which spans 20 to 60.
TEST_F(Szene, BandTraegtTeilBisZumAnschlag) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);  // permanent
  const int anschlag = Quader(200, 60, 0, 20, 60, 120);
  const int teil = Quader(-400, 40, 0, 40, 40, 40, FlagFrei);
  // The belt flag and the part's base are settled before the starting position is taken, so the
  // measured ten frames are pure transport.
  Bilder(2);
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_EQ(K(band).FuehrungPlusX, 1);
  const float vorher = MinX(teil);
  Bilder(10);
  // Belt step: Linearfaktor 1 x lead speed 2.
  EXPECT_NEAR(MinX(teil) - vorher, 20.0f, 0.01f);
  // From the start the part's front face has 570 to go, from -380 to 190. At 2 per frame that
  // takes 285 frames, so 400 more are enough to reach the stop and then press against it for a
  // while.
  Bilder(400);
  EXPECT_NEAR(MaxX(teil), MinX(anschlag), 0.05f);
  EXPECT_NEAR(MinY(teil), 20.0f, 0.01f);
  EXPECT_FLOAT_EQ(K(anschlag).Position[0], 200.0f);
  // The texture of a 1000 long belt moves back by 0.002 per frame and wraps.
  EXPECT_GE(K(band).Bandtexturversatz, 0.0f);
  EXPECT_LT(K(band).Bandtexturversatz, 1.0f);
}

// The part keeps the belt as its base but is not moved. Twenty frames of normal transport would
// have shifted it by about 40, far outside the tolerance.
TEST_F(Szene, AngehaltenesTeilWirdNichtGefoerdert) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  const int teil = Quader(0, 40, 0, 40, 40, 40, FlagFrei);
  Mit(teil, KategorieAktor, 128, 6);  // "Führen anhalten"
  Bilder(20);
  EXPECT_EQ(K(teil).Basis, band);
  EXPECT_NEAR(MinX(teil), -20.0f, 0.01f);
}

// The pusher spans y = 25 to 65, so it passes over the belt's top at 20 and still meets the part
// at 20 to 60. Its front face starts at z = -90 and ends at 110 after 40 frames at speed 5, well
// past the belt's edge.
TEST_F(Szene, SchieberSchiebtTeilVomBand) {
  const int band = Quader(0, 10, 0, 400, 20, 100);
  const int teil = Quader(0, 40, 0, 40, 40, 40, FlagFrei);
  const int schieber = Quader(0, 45, -100, 60, 40, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 16, AusloesungAusgangSPS);
  achse.PosGrenze = 200.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 1));
  Bilder(2);
  // The part must rest on the belt before the push. Otherwise the later check for a lost base
  // could pass without the belt ever having carried it.
  ASSERT_EQ(K(teil).Basis, band);
  SetzeAusgang(0, 1, true);
  Bilder(40);
  EXPECT_FLOAT_EQ(K(schieber).Versatz[2], 200.0f);
  // Pushed past the belt's edge (z = 50), it came off the belt and fell.
  EXPECT_GT(MinZ(teil), 50.0f);
  EXPECT_EQ(K(teil).Basis, KeinVerweis);
  EXPECT_LT(MinY(teil), 20.0f);
}

// The gap is counted from the cup's centre, not its lower face, which lies 5 below the centre. The
// cases put the limit at 6: a gap of 6.0 still grips, while 6.1 does not.
struct Saugabstand {
  float luecke;  // part top below the cup's centre
  bool greift;
};
class Sauger : public Szene, public ::testing::WithParamInterface<Saugabstand> {};

// The part spans y = 10 to 50, so the cup's centre goes to 50 plus the gap. Suction starts only
// after the part has settled on the table, which makes the change of base visible: it passes from
// the table to the cup and leaves the cup again when the output goes off.
TEST_P(Sauger, GreiftNurInnerhalbDerReichweite) {
  const int tisch = Quader(0, 0, 0, 200, 20, 200);
  const int teil = Quader(0, 30, 0, 40, 40, 40, FlagFrei);
  const int sauger = Quader(0, 50 + GetParam().luecke, 0, 10, 10, 10);
  Eigenschaft& saugen = Mit(sauger, KategorieAktor, 64, AusloesungAusgangSPS);
  Verdrahte(saugen, Ausgang(1, 0));
  Bilder(2);
  ASSERT_EQ(K(teil).Basis, tisch);
  SetzeAusgang(1, 0, true);
  Bilder(1);
  // The cup reports suction even when no part is in reach. Whether something is held shows only in
  // the part's own flag and base.
  EXPECT_EQ(K(sauger).Saugen, 1);
  EXPECT_EQ(K(teil).Gegriffen, GetParam().greift ? 1 : 0);
  EXPECT_EQ(K(teil).Basis, GetParam().greift ? sauger : tisch);
  if (!GetParam().greift) return;
  // Off again: released in the same frame, then it rests on the table again.
  SetzeAusgang(1, 0, false);
  Bilder(1);
  EXPECT_EQ(K(teil).Gegriffen, 0);
  EXPECT_EQ(K(sauger).Saugen, 0);
  EXPECT_NE(K(teil).Basis, sauger);
}
INSTANTIATE_TEST_SUITE_P(Reichweite, Sauger,
                         ::testing::Values(Saugabstand{6.0f, true}, Saugabstand{6.1f, false}, Saugabstand{2.0f, true}));

// Both cups are 3 above the part's top, and the second one, at z = 15, is still over a part that
// reaches to z = 20. Either could grip it, so the test fixes that the one holding it keeps it in
// the following frame too.
TEST_F(Szene, ZweiterSaugerUebernimmtKeinGehaltenesTeil) {
  Quader(0, 0, 0, 200, 20, 200);
  const int teil = Quader(0, 30, 0, 40, 40, 40, FlagFrei);
  const int a = Quader(0, 53, 0, 10, 10, 10);
  const int b = Quader(0, 53, 15, 10, 10, 10);
  Mit(a, KategorieAktor, 64, 6);
  Mit(b, KategorieAktor, 64, 6);
  Bilder(2);
  EXPECT_EQ(K(teil).Basis, a);
}

// The part starts with its underside at 95 and the support's top is at 5. After 50 frames it is
// still falling, at 45. It needs 90 frames to land, so the 150 in total also show that it stays
// there.
TEST_F(Szene, TeilFaelltAufDieAuflage) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  const int teil = Quader(0, 105, 0, 20, 20, 20, FlagFrei);
  Bilder(50);
  EXPECT_NEAR(MinY(teil), 45.0f, 0.01f);  // one length step per frame
  Bilder(100);
  EXPECT_NEAR(MinY(teil), 5.0f, 0.05f);
  EXPECT_EQ(K(teil).Basis, auflage);
}

// The pile is built by hand to match the bodies: spacing 20 and member heights 15, 35 and 55,
// equal to the body centres. The entries run from bottom to top, and the footprint spans -10 to 10
// on both axes. When the bottom member leaves that footprint, the entries above move down one
// slot.
TEST_F(Szene, StapelRutschtNachWennDasUntersteTeilDenFussAbdrueckVerlaesst) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "AUFLAGE");
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  const int b = Quader(0, 35, 0, 20, 20, 20, FlagFrei);
  const int c = Quader(0, 55, 0, 20, 20, 20, FlagFrei);
  St().Stapelanzahl = 1;
  Stapel& s = St().Stapelliste[0];
  s.Gliederanzahl = 3;
  s.Teilung = 20.0f;
  const float fuss[3] = {0, 15, 0};
  std::memcpy(s.Fusspunkt, fuss, sizeof fuss);
  const int glieder[3] = {a, b, c};
  for (int m = 0; m < 3; ++m) {
    s.Glieder[m] = glieder[m];
    s.Abstaende[m][0] = 0, s.Abstaende[m][1] = 15.0f + 20.0f * m, s.Abstaende[m][2] = 0;
  }
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  Bilder(3);
  EXPECT_EQ(s.Gliederanzahl, 3);
  EXPECT_EQ(K(a).Basis, auflage);
  // The pile records which body it stands on. That body was found by its name, which is why the
  // support was renamed before the first frame.
  EXPECT_EQ(s.Kennung, auflage);
  EXPECT_NEAR(MinY(c), 45.0f, 0.01f);  // held by the pile
  // The bottom part is pushed out of the magazine.
  K(a).Position[0] = 200.0f;
  // Only the placement was written, so the world box has to be rebuilt before the pile can see
  // that the part is outside the footprint.
  sim->Beziehungen.TransformiereKoerperInWelt(a);
  Bilder(1);
  EXPECT_EQ(s.Gliederanzahl, 2);
  EXPECT_EQ(s.Glieder[0], b);
  EXPECT_EQ(s.Glieder[1], c);
  // The freed slot at the end is cleared as well: no member, and an infinite height. A stale entry
  // here would still name the part that has moved up.
  EXPECT_EQ(s.Glieder[2], KeinVerweis);
  EXPECT_FLOAT_EQ(s.Abstaende[2][1], Unendlich);
  // The top part drops from 45 to 25 in one frame, a whole spacing of 20, where a free fall would
  // manage only 1.
  EXPECT_NEAR(MinY(c), 25.0f, 0.01f);  // one spacing lower
  Bilder(40);
  EXPECT_NEAR(MinY(b), 5.0f, 0.05f);  // the new bottom part came down
}

// The pusher is 18 high around y = 15, so it spans 6 to 24 and clears both the support's top at 5
// and the second part's underside at 25. It therefore moves the bottom part alone. Its front face
// travels from -30 to 70, taking the part with it from x = -10 onwards.
TEST_F(Szene, SchieberSchiebtDasUntersteTeilAusDemStapel) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "AUFLAGE");
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  const int b = Quader(0, 35, 0, 20, 20, 20, FlagFrei);
  St().Stapelanzahl = 1;
  Stapel& s = St().Stapelliste[0];
  s.Gliederanzahl = 2;
  s.Teilung = 20.0f;
  const float fuss[3] = {0, 15, 0};
  std::memcpy(s.Fusspunkt, fuss, sizeof fuss);
  s.Glieder[0] = a, s.Glieder[1] = b;
  for (int m = 0; m < 2; ++m) s.Abstaende[m][0] = 0, s.Abstaende[m][1] = 15.0f + 20.0f * m, s.Abstaende[m][2] = 0;
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  // A slide at the height of the bottom part pushes along +X.
  const int schieber = Quader(-40, 15, 0, 20, 18, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 1, 6);
  achse.PosGrenze = 100.0f;
  achse.PosGrenzeGesetzt = 1;
  achse.Geschwindigkeit = 5.0f;
  Bilder(30);
  // Pushed by its travel, not by its placement: it left the footprint.
  EXPECT_EQ(K(a).Position[0], 0.0f);
  EXPECT_GT(MinX(a), 10.0f);
  EXPECT_EQ(s.Gliederanzahl, 1);
  EXPECT_EQ(s.Glieder[0], b);
}

// The same kind of pile, but with the support's name in mixed case. The comparison is
// case-sensitive, so the pile finds no support and its reference stays empty.
TEST_F(Szene, AuflageNurMitGenauemNamen) {
  const int auflage = Quader(0, 0, 0, 100, 10, 100);
  std::snprintf(K(auflage).Name, sizeof K(auflage).Name, "Auflage");
  const int a = Quader(0, 15, 0, 20, 20, 20, FlagFrei);
  St().Stapelanzahl = 1;
  Stapel& s = St().Stapelliste[0];
  s.Gliederanzahl = 1;
  s.Glieder[0] = a;
  s.Grundflaeche[0] = -10, s.Grundflaeche[1] = -10, s.Grundflaeche[2] = 10, s.Grundflaeche[3] = 10;
  Bilder(3);
  EXPECT_EQ(s.Kennung, KeinVerweis);
}

// The part needs 5 frames to fall from 10 to the sink's top at 5, and the rest of the 8 cover the
// handover. Its position is then relative to the source: (20 + 10) / 2 = 15 above the source's
// centre puts its underside on the source's top.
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
  // For sources and sinks this field holds the occupying part, not a limit flag. The handover has
  // to clear it on the sink and set it on the source.
  EXPECT_EQ(s.PosGrenzeGesetzt, KeinVerweis);
  EXPECT_EQ(q.PosGrenzeGesetzt, teil);
}

// The partner is in station 3, whose simulation is not marked open. The sink then keeps the part
// and does not ask for a move. Once the flag is set, the waiting part is offered in the next frame
// without having to land again.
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

// The shell's hook only returns the part's new index. The simulation itself then fills in the
// target station: the source's occupant, the part's base, its height above the source and a
// cleared offset.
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
  // A nonzero offset is planted so that its reset to 0 after the move can be seen.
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
  // One call in 8 frames: a successful move empties the sink, so the part is not offered twice.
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
  // The sink is given its part back by hand. Each of the two frames then calls the station's own
  // hook once, and its refusal does not fall back to the shell's hook, whose list stays at one
  // entry.
  s.PosGrenzeGesetzt = teil;
  Bilder(2);
  EXPECT_EQ(eigene, 2);
  EXPECT_EQ(bewegt.size(), 1u);
  EXPECT_EQ(s.PosGrenzeGesetzt, teil);
}

// The view's inputs replace the simulation's own on each call, so a released click or space bar
// takes effect in the very next frame without a separate reset.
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
  // A component reference is reduced to its plain index, while a plain index passes through
  // unchanged.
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

// The lists are filled by hand because one of them names its own component, which the walk has to
// survive without endless recursion. The display reaches a directly and b through the inner
// component, and it is stored on both components as well.
TEST_F(Szene, ZustandsanzeigeGehtAnAlleGlieder) {
  const int a = Quader(0, 0, 0, 10, 10, 10);
  const int b = Quader(20, 0, 0, 10, 10, 10);
  const int fremd = Quader(40, 0, 0, 10, 10, 10);
  St().Komponentenanzahl = 2;
  Komponentendaten& aussen = St().Komponentenliste[0];
  Komponentendaten& innen = St().Komponentenliste[1];
  ASSERT_TRUE(aussen.Mitglieder.Anlegen(3));
  aussen.Mitglieder[0] = a;
  aussen.Mitglieder[1] = KomponentenVerweis(1);
  aussen.Mitglieder[2] = KomponentenVerweis(0);  // a list that names its owner again
  aussen.Mitgliederanzahl = 3;
  ASSERT_TRUE(innen.Mitglieder.Anlegen(1));
  innen.Mitglieder[0] = b;
  innen.Mitgliederanzahl = 1;
  sim->SetzeZustandsanzeige(KomponentenVerweis(0), 1, 4.0f);
  for (const Koerperdaten* k : {&K(a), &K(b)}) {
    EXPECT_EQ(k->Zustandsanzeige, 1);
    EXPECT_EQ(k->Zustandswerte[0], 4.0f);
  }
  EXPECT_EQ(aussen.Zustandsanzeige, 1);
  EXPECT_EQ(innen.Zustandswerte[0], 4.0f);
  EXPECT_EQ(K(fremd).Zustandsanzeige, 0);
  // Switching off the inner component touches only its own branch, so a keeps the display set
  // through the outer one.
  sim->SetzeZustandsanzeige(KomponentenVerweis(1), 0, 0.0f);
  EXPECT_EQ(K(b).Zustandsanzeige, 0);
  EXPECT_EQ(K(a).Zustandsanzeige, 1);
  // A body or nothing: no component, nothing changes.
  sim->SetzeZustandsanzeige(fremd, 1, 2.0f);
  sim->SetzeZustandsanzeige(KomponentenVerweis(9), 1, 2.0f);
  EXPECT_EQ(K(fremd).Zustandsanzeige, 0);
}

TEST_F(Szene, LeereStationVergleichtNurDieAnzahlen) {
  Bilder(3);
  EXPECT_TRUE(boxen.Calls().empty());
}

}  // namespace
