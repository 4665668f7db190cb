// End to end in the running program: a belt of station 1 carries a part into
// its sink, the part appears on the partner source of station 2 and runs on
// there; a clone made from the producer bar drops onto the running belt.
// KORVANTA_SHOT_DIR keeps a picture series of both scene windows.
#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <cstdio>

#include "../SzenenfensterSupport.h"
#include "app/FramePump.h"
#include "model/ElementRelations.h"
#include "model/Modellschleifen.h"
#include "model/WorldTransform.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

using namespace SzenenCmd;

void Quader(int station, int i, const char* name, float sx, float sy, float sz, float px, float py, float pz,
            std::uint32_t farbe) {
  Koerperdaten& k = Stationstabelle[station].Koerperliste[i];
  k = Koerperdaten();
  k.Index = i;
  SetzeFeld(k.Name, name);
  k.Parameter[0] = sx;
  k.Parameter[1] = sz;
  k.Parameter[2] = sy;
  k.Parameteranzahl = 3;
  k.Position[0] = px, k.Position[1] = py, k.Position[2] = pz;
  std::copy(k.Position, k.Position + 3, k.Startlage);
  k.Farbe = static_cast<std::int32_t>(farbe);
}

// A belt that runs for ever along +X.
void Band(int station, int koerper) {
  Eigenschaft p;
  p.Kategorie = KategorieAktor;
  p.Art = ArtFuehrenPlusX0;
  p.Ausloesung = 6;  // "Permanent"
  ASSERT_TRUE(FuegeEigenschaftHinzu(Stationstabelle[station].Koerperliste[koerper], p));
  ++Stationstabelle[station].Eigenschaftsanzahl;
}

void Einzelkomponente(int station, const char* name, int koerper, int art, Stationselementverweis partner) {
  Stationsdaten& st = Stationstabelle[station];
  Komponentendaten& c = st.Komponentenliste[0];
  c = Komponentendaten();
  SetzeFeld(c.Texte[2], name);
  ASSERT_TRUE(c.Mitglieder.Anlegen(1));
  c.Mitglieder[0] = koerper;
  c.Mitgliederanzahl = 1;
  st.Koerperliste[koerper].Mutter = st.Koerperliste[koerper].Basis = KomponentenVerweis(0);
  Eigenschaft p;
  p.Kategorie = KategorieQuelleSenke;
  p.Art = static_cast<std::int16_t>(art);
  p.NegGrenzeGesetzt = partner;
  p.PosGrenzeGesetzt = KeinVerweis;
  ASSERT_TRUE(FuegeEigenschaftHinzu(c, p));
  ++st.Eigenschaftsanzahl;
  st.Komponentenanzahl = 1;
}

struct EndeZuEnde : Szenenfenster {
  void SetUp() override {
    Szenenfenster::SetUp();
    // Station 1: a belt, a part on it and a sink plate behind its end.
    Stationsdaten& s0 = Stationstabelle[0];
    s0.Koerperanzahl = 3;
    Quader(0, 0, "Band", 600, 20, 100, 0, 10, 0, 0xFF505050u);
    Band(0, 0);
    Quader(0, 1, "Teil", 40, 40, 40, -200, 60, 0, 0xFFD03030u);
    s0.Koerperliste[1].Flags = FlagFrei;
    s0.Koerperliste[1].Freistation = 0;
    Quader(0, 2, "Senkenplatte", 120, 20, 100, 360, 10, 0, 0xFF3060D0u);
    Einzelkomponente(0, "Senke", 2, ArtSenke, BildeStationselementverweis(1, KomponentenVerweis(0)));
    // Station 2: the partner source, itself a running belt.
    ASSERT_EQ(LegeSzenenfelderAn(1), 0);
    Stationsdaten& s1 = Stationstabelle[1];
    s1.Koerperanzahl = 1;
    Quader(1, 0, "Quellband", 600, 20, 100, 0, 10, 0, 0xFF309030u);
    Band(1, 0);
    Einzelkomponente(1, "Quelle", 0, ArtQuelle, BildeStationselementverweis(0, KomponentenVerweis(0)));
    for (int s = 0; s < 2; ++s) {
      Stationsdaten& st = Stationstabelle[s];
      st.ViewportX = 0, st.ViewportY = 700, st.ViewportZ = -1300, st.Sign = 1;
    }
    frame->Fenster()->resize(1400, 700);
    frame->Fenster()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->Fenster()));
    for (int s : {1, 0}) ASSERT_TRUE(StationWindows::OeffneSimulation(s));
    frame->MdiArea()->tileSubWindows();
    for (int s = 0; s < 2; ++s) {
      ASSERT_NE(View(s), nullptr);
      View(s)->SetzeGeschwindigkeiten(10.0f, 2.0f, 8.0f);
    }
    Takte(3);
  }
  void Takte(int n) {
    for (int i = 0; i < n; ++i) {
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QApplication::processEvents();
    }
  }
  void Bild(int nummer) {
    char name[32];
    std::snprintf(name, sizeof name, "ende_zu_ende_%02d.png", nummer);
    SpeichereSzenenbild(frame->Fenster(), name);
  }
  D3DXVECTOR3 Welt(int station, Elementverweis e) {
    Elementbeziehungen b(station);
    Einheitsvektoren w;
    b.ErmittleEinheitsvektor(e, MitBewegung, w);
    return w.Ursprung;
  }
  // The first body of the station with this name, -1 when none.
  int Finde(int station, const char* name) {
    for (int k = 0; k < Koerperzahl(Stationstabelle[station]); ++k)
      if (std::string(Stationstabelle[station].Koerperliste[k].Name) == name) return k;
    return -1;
  }
};

TEST_F(EndeZuEnde, ABeltCarriesAPartThroughTheSinkOntoTheOtherStationsSource) {
  const float start = Welt(0, 1).x;
  int bild = 0;
  Bild(bild++);
  int ticks = 0;
  while (Finde(1, "Teil") < 0 && ticks < 600) {
    Takte(1);
    if (++ticks % 25 == 0) Bild(bild++);
  }
  ASSERT_GE(Finde(1, "Teil"), 0) << "after " << ticks << " frames the part is at x = " << Welt(0, Finde(0, "Teil")).x
                                 << " (from " << start << ")";
  EXPECT_LT(Finde(0, "Teil"), 0);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 2);
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Eigenschaften[0].PosGrenzeGesetzt, KeinVerweis);
  const D3DXVECTOR3 dort = Welt(1, Finde(1, "Teil"));
  // It lies on the source ...
  EXPECT_GT(dort.y, 0.0f);
  EXPECT_NEAR(dort.x, 0.0f, 10.0f);
  Bild(bild++);
  Takte(10);
  Bild(bild++);
  // ... and runs on along the source's belt.
  EXPECT_GT(Welt(1, Finde(1, "Teil")).x, dort.x + 40.0f);
  Takte(30);
  Bild(bild++);
}

TEST_F(EndeZuEnde, ACloneFromTheProducerBarDropsOntoTheRunningBelt) {
  // The template floats above the belt's start; the part is out of the way.
  Stationsdaten& s0 = Stationstabelle[0];
  s0.Koerperanzahl = 4;
  s0.Koerperliste[1].Position[2] = 2000;
  s0.Koerperliste[1].Flags = 0;
  Quader(0, 3, "Kiste", 40, 40, 40, -250, 250, 0, 0xFFE0B030u);
  s0.Koerperliste[3].Flags = FlagFrei;
  Elementbeziehungen(0).TransformiereKoerperInWelt(1);
  Elementbeziehungen(0).TransformiereKoerperInWelt(3);
  CSimulationView* v = View(0);
  CSimulationFrm* f = v->Rahmen();
  v->LoescheAuswahl();
  v->AktualisiereAuswahl(3);
  f->OnIdleUpdateCmdUI();
  ASSERT_TRUE(f->Knopf(ErzeugerErster + 2)->isEnabled());
  f->Knopf(ErzeugerErster + 2)->trigger();
  EXPECT_EQ(f->Erzeugerauswahl()->currentText().toStdString(), "Kiste");
  f->OnIdleUpdateCmdUI();
  ASSERT_TRUE(f->Knopf(ErzeugerErster)->isEnabled());
  f->Knopf(ErzeugerErster)->trigger();
  ASSERT_EQ(s0.Klonanzahl, 1);
  const D3DXVECTOR3 oben = Welt(0, s0.Klone[0]);
  EXPECT_NEAR(oben.y, 250.0f, 0.01f);
  int bild = 20;
  Bild(bild++);
  // It falls until it rests on the belt ...
  int ticks = 0;
  while (Welt(0, s0.Klone[0]).y > 41.0f && ticks < 200) {
    Takte(1);
    if (++ticks % 10 == 0) Bild(bild++);
  }
  ASSERT_EQ(s0.Klonanzahl, 1);
  const D3DXVECTOR3 unten = Welt(0, s0.Klone[0]);
  EXPECT_NEAR(unten.y, 40.0f, 1.0f);
  // ... which carries it on, through the sink into the other station.
  Takte(2);
  Bild(bild++);
  ASSERT_EQ(s0.Klonanzahl, 1);
  EXPECT_GT(Welt(0, s0.Klone[0]).x, unten.x + 40.0f);
  for (ticks = 0; Stationstabelle[1].Koerperanzahl < 2 && ticks < 200; ++ticks) Takte(1);
  Bild(bild++);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 2);
  EXPECT_EQ(Stationstabelle[1].Koerperliste[1].Klonmarke, 0);
  // The clone left the clone list with its station; the template stays.
  EXPECT_EQ(s0.Klonanzahl, 0);
  EXPECT_EQ(s0.Erzeugeranzahl, 1);
  EXPECT_EQ(Koerper(0, s0.Erzeuger[0])->Verborgen, 1);
}

}  // namespace
