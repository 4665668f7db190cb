#pragma once
// Stations of up to the full 4096 box bodies built in code, shared by the
// step's benchmark and its recorded run: bodies in a grid, one in eight with
// a property (PLC-driven slides, running belts, proximity sensors) wired to
// the station's PLC points; the pushing station adds 64 pushers and 256 free
// parts in contact.

#include <cstdio>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Signals.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"

inline void BaueGrossstation(int koerper) {
  ResetGlobals();
  Anwendungsdaten.Stationsanzahl = 1;
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 12;
  s.AnzahlDA = 12;
  LegeSzenenfelderAn(0);
  Stationssimulation& sim = Simulation(0);
  sim.Linearfaktor = 1.0f;
  sim.Fuehrungsgeschwindigkeit = 1.0f;
  int signal = 0;
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    s.Koerperanzahl = i + 1;
    k.Index = i;
    k.Form = FormWort(0, 0);
    k.Parameter[0] = 40, k.Parameter[1] = 40, k.Parameter[2] = 20;
    k.Position[0] = static_cast<float>((i % 64) * 100);
    k.Position[1] = 10.0f;
    k.Position[2] = static_cast<float>((i / 64) * 100);
    CreateQuaderMesh(0, i);
    if (i % 8 != 0) {
      sim.Beziehungen.TransformiereKoerperInWelt(i);
      continue;
    }
    Eigenschaft e;
    e.Taktzahl = 1;
    e.Kennung = BildeKennung(SignalartListe, 0, signal % 512);
    switch ((i / 8) % 3) {
      case 0:  // a slide driven by an output, returning when it falls
        e.Kategorie = KategorieTranslation;
        e.Art = 16;
        e.Ausloesung = AusloesungAusgangSPS;
        e.Rueckstellung = 2;
        e.PosGrenze = 30.0f;
        e.PosGrenzeGesetzt = 1;
        e.Geschwindigkeit = 1.0f;
        break;
      case 1:  // a running belt
        e.Kategorie = KategorieAktor;
        e.Art = ArtFuehrenPlusX0;
        e.Ausloesung = 6;
        k.Parameter[0] = 90;
        break;
      default:  // a proximity sensor into the input image
        e.Kategorie = KategorieSensor;
        e.Art = 16;
        e.Signalausgabe = SignalausgabeEingangSPS;
        e.NegGrenze = 80.0f;
        break;
    }
    FuegeEigenschaftHinzu(k, e);
    CreateQuaderMesh(0, i);
    sim.Beziehungen.TransformiereKoerperInWelt(i);
    Verbindung v;
    v.KennungA = e.Kennung;
    v.KennungB = BildeKennung(SignalartStationsIO, 0, (e.Kategorie == KategorieSensor ? 0 : 96) + signal % 96);
    FuegeVerbindungHinzu(v);
    ++signal;
  }
  Stationstabelle[0].BildDA[0] = 0x55;
}

// The full station with pushing: 4096 bodies, of them 64 pushers on PLC
// outputs, each touching a free part in front of it, and 192 more free
// parts resting on the fixed bodies.
inline void BaueSchiebestation() {
  BaueGrossstation(4096);
  Stationsdaten& s = Stationstabelle[0];
  Stationssimulation& sim = Simulation(0);
  // The last body becomes the floor the parts stand on.
  Koerperdaten& boden = s.Koerperliste[4095];
  boden.Parameter[0] = boden.Parameter[1] = 6500, boden.Parameter[2] = 10;
  boden.Position[0] = boden.Position[2] = 3150, boden.Position[1] = -5;
  CreateQuaderMesh(0, 4095);
  sim.Beziehungen.TransformiereKoerperInWelt(4095);
  int frei = 0;
  for (int i = 0; i < 4095 && frei < 256; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    if (k.Eigenschaftsanzahl != 0) continue;
    k.Flags = FlagFrei;
    k.Parameter[0] = k.Parameter[1] = k.Parameter[2] = 20;
    if (frei < 64) {
      // A pusher right behind the part: the fixed body before it in the row.
      Koerperdaten& p = s.Koerperliste[i - 1];
      k.Position[0] = p.Position[0] + 30.0f;
      Eigenschaft e;
      e.Taktzahl = 1;
      e.Kategorie = KategorieTranslation;
      e.Art = 1;
      e.Ausloesung = AusloesungAusgangSPS;
      e.Rueckstellung = 2;
      e.PosGrenze = 30.0f;
      e.PosGrenzeGesetzt = 1;
      e.Geschwindigkeit = 1.0f;
      e.Kennung = BildeKennung(SignalartListe, 0, 400 + frei);
      if (p.Eigenschaftsanzahl == 0 && FuegeEigenschaftHinzu(p, e)) {
        Verbindung v;
        v.KennungA = e.Kennung;
        v.KennungB = BildeKennung(SignalartStationsIO, 0, 96 + frei % 96);
        FuegeVerbindungHinzu(v);
      }
    } else {
      k.Position[1] = 30.0f;  // resting on the body below it
    }
    CreateQuaderMesh(0, i);
    sim.Beziehungen.TransformiereKoerperInWelt(i);
    ++frei;
  }
}

// The PLC outputs of the frame: the slides and pushers go out and back every
// 60 frames.
inline void SetzeTaktausgaenge(int bild) {
  for (int b = 0; b < 12; ++b) Stationstabelle[0].BildDA[b] = (bild / 30) % 2 ? 0xFF : 0x00;
}
