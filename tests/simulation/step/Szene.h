#pragma once
// A station built in code for the simulation step: box bodies with their
// meshes, properties wired to the station's PLC points, and a frame pump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/Signals.h"
#include "platform/services/TestServices.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"

class Szene : public ::testing::Test {
 protected:
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenDienst{&boxen};
  Stationssimulation* sim = nullptr;
  // The scenes are measured on world boxes: distances from a ray's origin.
  Boxkollision box;
  int naechsteSignale = 0;

  void SetUp() override {
    ResetGlobals();
    SetzeSimulationenZurueck();
    Anwendungsdaten.Stationsanzahl = 1;
    Stationsdaten& s = Stationstabelle[0];
    s.AnzahlDE = 2;
    s.AnzahlDA = 2;
    s.AnzahlAE = 2;
    s.AnzahlAA = 2;
    ASSERT_TRUE(s.Koerperliste.Anlegen(64));
    ASSERT_TRUE(s.Komponentenliste.Anlegen(16));
    ASSERT_TRUE(s.Stapelliste.Anlegen(MaxStapel));
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
    sim = &Simulation(0);
    sim->Kollision = &box;
    sim->Linearfaktor = 1.0f;
    sim->Rotationsfaktor = 1.0f;
    sim->Fuehrungsgeschwindigkeit = 2.0f;
  }
  void TearDown() override {
    SetzeSimulationenZurueck();
    ResetGlobals();
  }

  Stationsdaten& St() { return Stationstabelle[0]; }
  Koerperdaten& K(int i) { return St().Koerperliste[i]; }

  // A box of lx (X) by ly (Y) by lz (Z) centred at (x, y, z).
  int Quader(float x, float y, float z, float lx, float ly, float lz, std::uint32_t flags = 0) {
    const int i = St().Koerperanzahl++;
    Koerperdaten& k = K(i);
    k.Index = i;
    std::snprintf(k.Name, sizeof k.Name, "K%d", i);
    k.Form = FormWort(0, 0);
    k.Parameteranzahl = 3;
    k.Parameter[0] = lx;
    k.Parameter[1] = lz;
    k.Parameter[2] = ly;
    k.Position[0] = x, k.Position[1] = y, k.Position[2] = z;
    k.Flags = flags;
    EXPECT_EQ(CreateQuaderMesh(0, i), S_OK);
    EXPECT_EQ(sim->Beziehungen.TransformiereKoerperInWelt(i), S_OK);
    return i;
  }
  Komponentendaten& C(int i) { return St().Komponentenliste[i]; }
  // A component at (x, y, z) whose members are the bodies, placed relative to it.
  int Komponente(float x, float y, float z, std::initializer_list<int> glieder, std::uint32_t flags = 0) {
    const int c = St().Komponentenanzahl++;
    Komponentendaten& k = C(c);
    k.Index = c;
    k.Position[0] = x, k.Position[1] = y, k.Position[2] = z;
    k.Flags = flags;
    EXPECT_TRUE(k.Mitglieder.Anlegen(static_cast<int>(glieder.size())));
    for (const int g : glieder) {
      k.Mitglieder[k.Mitgliederanzahl++] = g;
      if (IstKoerper(g)) {
        K(g).Mutter = K(g).Basis = KomponentenVerweis(c);
      } else {
        C(KomponentenIndex(g)).Mutter = C(KomponentenIndex(g)).Basis = KomponentenVerweis(c);
      }
    }
    sim->Beziehungen.ErzeugeBaseArray();
    EXPECT_EQ(sim->Beziehungen.TransformiereKomponenteInWelt(c), S_OK);
    return c;
  }
  Eigenschaft& Mit(Komponentendaten& k, std::int16_t kategorie, std::int16_t art, std::int16_t ausloesung) {
    Eigenschaft e;
    e.Kategorie = kategorie;
    e.Art = art;
    e.Ausloesung = ausloesung;
    e.Taktzahl = 1;
    EXPECT_TRUE(FuegeEigenschaftHinzu(k, e));
    return k.Eigenschaften[k.Eigenschaftsanzahl - 1];
  }
  Eigenschaft& Mit(int koerper, std::int16_t kategorie, std::int16_t art, std::int16_t ausloesung) {
    Eigenschaft e;
    e.Kategorie = kategorie;
    e.Art = art;
    e.Ausloesung = ausloesung;
    e.Taktzahl = 1;
    if (kategorie == KategorieQuelleSenke) e.PosGrenzeGesetzt = KeinVerweis;
    EXPECT_TRUE(FuegeEigenschaftHinzu(K(koerper), e));
    return K(koerper).Eigenschaften[K(koerper).Eigenschaftsanzahl - 1];
  }
  // Wires the property to station point `index` (inputs, outputs, analog in, analog out).
  void Verdrahte(Eigenschaft& e, int index, int typ = VerbindungstypNormal) {
    e.Kennung = BildeKennung(SignalartListe, 0, naechsteSignale++);
    Verbindung v;
    v.KennungA = e.Kennung;
    v.KennungB = BildeKennung(SignalartStationsIO, 0, index);
    v.Typ = typ;
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }
  // Point indexes with 2 input bytes, 2 output bytes, 2 analog inputs, 2 analog outputs.
  static int Eingang(int byte, int bit) { return byte * 8 + bit; }
  static int Ausgang(int byte, int bit) { return 16 + byte * 8 + bit; }
  static int AnalogEin(int n) { return 32 + n; }
  static int AnalogAus(int n) { return 34 + n; }
  void SetzeAusgang(int byte, int bit, bool an) {
    if (an)
      St().BildDA[byte] |= static_cast<std::uint8_t>(1 << bit);
    else
      St().BildDA[byte] &= static_cast<std::uint8_t>(~(1 << bit));
  }
  bool EingangGesetzt(int byte, int bit) { return (St().BildDE[byte] >> bit) & 1; }
  // Free elements do not fall (the property dialog's lock).
  void Fallsperre() { sim->Fallsperre = 1; }
  void Bilder(int n) {
    for (int i = 0; i < n; ++i) sim->AktualisiereSimulation();
  }
  float MinX(int i) { return std::min(K(i).Weltbox[0], K(i).Weltbox[3]); }
  float MaxX(int i) { return std::max(K(i).Weltbox[0], K(i).Weltbox[3]); }
  float MinY(int i) { return std::min(K(i).Weltbox[1], K(i).Weltbox[4]); }
  float MaxY(int i) { return std::max(K(i).Weltbox[1], K(i).Weltbox[4]); }
  float MinZ(int i) { return std::min(K(i).Weltbox[2], K(i).Weltbox[5]); }
  float MaxZ(int i) { return std::max(K(i).Weltbox[2], K(i).Weltbox[5]); }
};
