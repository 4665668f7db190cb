/*
 * Checks the global model tables and their helper types: defaults after a reset, the set-up of a
 * station, bounded access, packed references, text copying, ownership in copied records, the
 * emulation thread and a few geometry helpers. Many tests first dirty a record, then call the
 * function and look at what changed and what had to stay. Feld is the common base of the scene
 * lists and property blocks: it can be absent, checks each index and ends the process on a bad
 * one. ResetGlobals both restores the defaults and ends running threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ModellFixture.h"
#include "platform/d3d/D3DXMesh.h"

namespace {

using Modell = ModellTest;

// Values are spread over several tables before the reset, so that a table left out of ResetGlobals
// shows up. The loop then looks at every station, not just the one that was changed.
TEST_F(Modell, StartzustandNachResetGlobals) {
  Stationstabelle[3].Koerperanzahl = 7;
  Stationstabelle[3].Stationname = "S4: alt";
  Anwendungsdaten.Projektname = "Demo";
  Anwendungsdaten.Verbindungsanzahl = 5;
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  EigenschaftsdialogOffen = 1;
  SpsSpeicherTabelle[2].Daten.E[0] = 0x55;
  Roboterprogrammpuffer[9].Zeilen[100] = "10 MOV P1";
  Roboterprogrammpuffer[9].EditorenLaden = 1;
  Robotertabelle[1].Roboteranzahl = 2;
  ASSERT_EQ(LegeSzenenfelderAn(3), 0);

  ResetGlobals();

  for (int s = 0; s < MaxStationen; ++s) {
    const Stationsdaten& st = Stationstabelle[s];
    EXPECT_EQ(st.Koerperanzahl, 0);
    EXPECT_FALSE(st.Koerperliste.Vorhanden());
    EXPECT_FALSE(st.Komponentenliste.Vorhanden());
    EXPECT_FALSE(st.Stapelliste.Vorhanden());
    EXPECT_EQ(st.Stationname, "");
    EXPECT_EQ(st.Messzeitpunkt, 0);
    EXPECT_EQ(st.Erzeugeranzahl, 0);
    EXPECT_EQ(st.Klonanzahl, 0);
    for (int i = 0; i < MaxErzeuger; ++i) EXPECT_STREQ(st.Erzeugername[i], "Empty");
    EXPECT_EQ(st.Signalliste[MaxSignale - 1].Kennung, KeineKennung);
  }
  EXPECT_EQ(Anwendungsdaten.Projektname, "Unknown");
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  // Not every flag goes back to zero: this one holds a station index, where 0 would name a real
  // station, so "none" is -1.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], -1);
  EXPECT_EQ(EigenschaftsdialogOffen, 0);
  EXPECT_EQ(SpsSpeicherTabelle[2].Daten.E[0], 0);
  // Read through a const reference, since such a read gives an empty text without creating the
  // lines. The check with Vorhanden that follows would otherwise prove nothing.
  const RoboterprogrammpufferSatz& puffer = Roboterprogrammpuffer[9];
  EXPECT_EQ(puffer.Zeilen[100], "");
  EXPECT_FALSE(puffer.Zeilen.Vorhanden());
  EXPECT_EQ(Roboterprogrammpuffer[9].EditorenLaden, 0);
  EXPECT_EQ(Robotertabelle[1].Roboteranzahl, 0);
  EXPECT_EQ(Robotertabelle[1].Roboter[0].Station, -1);
  EXPECT_EQ(Robotertabelle[1].Roboter[0].SignaleDigiIn[0], KeineKennung);
}

// The slot is given leftovers first to show which of them are cleared. The index counts from 0 but
// the texts from 1, so slot 2 becomes "S3" and "I 3".
TEST_F(Modell, NeueStationErhaeltIhreVorgaben) {
  Stationsdaten& s = Stationstabelle[2];
  s.AnzahlDE = 4;
  s.ErlaubteModi = 8;
  s.Signalanzahl = 9;
  s.UserViewportX = 77.0f;
  BereiteNeueStationVor(2);
  EXPECT_EQ(s.GeraetFehlt, 0);
  EXPECT_EQ(s.Stationsnummer, 2);
  EXPECT_EQ(s.Stationname, "S3: Neue Station");
  EXPECT_EQ(s.Interfacetext, "I 3: kein Interface");
  EXPECT_EQ(s.Interfacetyp, 0);
  EXPECT_EQ(s.InterfaceID, 0);
  EXPECT_EQ(s.SimulationName, "Default");
  EXPECT_EQ(s.AnzahlDE, 0);
  EXPECT_EQ(s.AnzahlDA, 0);
  EXPECT_EQ(s.AnzahlAE, 0);
  EXPECT_EQ(s.AnzahlAA, 0);
  EXPECT_EQ(s.Stationsmodus, ModusNichtVerbunden);
  EXPECT_EQ(s.ErlaubteModi, 0);
  EXPECT_EQ(s.Signalanzahl, 0);
  EXPECT_EQ(s.Komponentenanzahl, 0);
  EXPECT_FLOAT_EQ(s.ViewportX, 300.0f);
  EXPECT_FLOAT_EQ(s.ViewportY, 300.0f);
  EXPECT_FLOAT_EQ(s.ViewportZ, 300.0f);
  EXPECT_FLOAT_EQ(s.LookAtX, 0.0f);
  EXPECT_FLOAT_EQ(s.LookAtY, 10.0f);
  EXPECT_FLOAT_EQ(s.LookAtZ, 0.0f);
  EXPECT_FLOAT_EQ(s.Sign, 1.0f);
  // The user view keeps what the slot held.
  EXPECT_FLOAT_EQ(s.UserViewportX, 77.0f);
}

TEST_F(Modell, SzenenfelderHabenIhreKapazitaetUndBleibenErhalten) {
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  Stationsdaten& s = Stationstabelle[0];
  EXPECT_EQ(s.Koerperliste.Groesse(), MaxKoerper);
  EXPECT_EQ(s.Komponentenliste.Groesse(), MaxKomponenten);
  ASSERT_EQ(s.Stapelliste.Groesse(), MaxStapel);
  for (const Stapel& p : s.Stapelliste) {
    for (int g : p.Grundflaeche) EXPECT_EQ(g, 0);
    EXPECT_EQ(p.Kennung, KeinVerweis);
    EXPECT_FLOAT_EQ(p.Grenzen[0], Unendlich);
    EXPECT_EQ(p.Glieder[MaxStapelglieder - 1], KeinVerweis);
  }
  KopiereText(s.Koerperliste[4095].Name, "letzter");
  // A second call finds the lists in place and keeps their contents, so it may be repeated on a
  // loaded station. The return value is 0 for success and 1 for a station out of range.
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  EXPECT_STREQ(s.Koerperliste[4095].Name, "letzter");
  EXPECT_EQ(LegeSzenenfelderAn(-1), 1);
  EXPECT_EQ(LegeSzenenfelderAn(MaxStationen), 1);
}

// An index is valid only below both the count in use and the size of the array; anything else
// gives nullptr, which callers must check.
TEST_F(Modell, ElementzugriffBleibtInnerhalbDerZahlInGebrauch) {
  Station(1);
  Koerper(1, {});
  Komponente(1, {});
  // The leading :: is needed because the fixture has members of the same names, used above to add
  // an element, and they hide the free access functions.
  EXPECT_NE(::Koerper(1, 0), nullptr);
  EXPECT_EQ(::Koerper(1, 1), nullptr);
  EXPECT_EQ(::Koerper(1, -1), nullptr);
  EXPECT_EQ(::Koerper(16, 0), nullptr);
  EXPECT_NE(::Komponente(1, 0), nullptr);
  EXPECT_EQ(::Komponente(1, 1), nullptr);
  // A count beyond the array never reaches past it.
  Stationstabelle[1].Koerperanzahl = MaxKoerper + 10;
  EXPECT_NE(::Koerper(1, MaxKoerper - 1), nullptr);
  EXPECT_EQ(::Koerper(1, MaxKoerper), nullptr);
  EXPECT_EQ(::Koerper(2, 0), nullptr);  // no arrays at all
}

// The chosen type overwrites the station's channel counts and modes, so going back to type 0
// clears what type 12 had set. Numbers outside the table, here 13 and -1, are refused with false.
TEST_F(Modell, InterfacetypWirdInDieStationKopiert) {
  ASSERT_TRUE(UebernehmeInterfacetypInStation(0, 12));
  const Stationsdaten& s = Stationstabelle[0];
  EXPECT_EQ(s.Interfacetyp, 12);
  EXPECT_EQ(s.AnzahlDE, MaxDigitalBytes);
  EXPECT_EQ(s.AnzahlDA, MaxDigitalBytes);
  EXPECT_EQ(s.AnzahlAE, MaxAnalogKanaele);
  EXPECT_EQ(s.AnzahlAA, 4);
  EXPECT_EQ(s.Stationsmodus, 3);
  EXPECT_EQ(s.ErlaubteModi, 8);
  EXPECT_DOUBLE_EQ(s.AnalogMax, 10.0);
  ASSERT_TRUE(UebernehmeInterfacetypInStation(0, 0));
  EXPECT_EQ(s.AnzahlDE, 0);
  EXPECT_EQ(s.Stationsmodus, ModusNichtVerbunden);
  EXPECT_FALSE(UebernehmeInterfacetypInStation(0, 13));
  EXPECT_FALSE(UebernehmeInterfacetypInStation(0, -1));
}

// index is the expected plain index without the component bit. It is not checked for KeinVerweis,
// which is neither kind.
struct VerweisFall {
  Elementverweis v;
  bool komponente;
  bool koerper;
  int index;
};

TEST_F(Modell, Elementverweise) {
  const VerweisFall faelle[] = {
      {0x10000000, true, false, 0}, {0, false, true, 0},    {0x10000003, true, false, 3},
      {3, false, true, 3},          {-1, false, false, -1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.v);
    EXPECT_EQ(IstKomponente(f.v), f.komponente);
    EXPECT_EQ(IstKoerper(f.v), f.koerper);
    if (f.komponente) {
      EXPECT_EQ(KomponentenIndex(f.v), f.index);
    }
    if (f.koerper) {
      EXPECT_EQ(f.v, f.index);
    }
  }
  EXPECT_EQ(KomponentenVerweis(7), 0x10000007);
  const Stationselementverweis sv = BildeStationselementverweis(5, KomponentenVerweis(42));
  // The station sits above bit 20 and the index below it: station 5 with component 42 gives
  // 0x1050002A.
  EXPECT_EQ(sv, 0x10000000 | (5 << 20) | 42);
  EXPECT_EQ(StationAusVerweis(sv), 5);
  EXPECT_EQ(ElementAusVerweis(sv), KomponentenVerweis(42));
  EXPECT_EQ(ElementAusVerweis(BildeStationselementverweis(15, 4095)), 4095);
  EXPECT_EQ(StationAusVerweis(BildeStationselementverweis(15, 4095)), 15);
  // No element means no station either: KeinVerweis passes through packing unchanged, and the
  // station number is lost.
  EXPECT_EQ(BildeStationselementverweis(3, KeinVerweis), KeinVerweis);
  EXPECT_EQ(ElementAusVerweis(KeinVerweis), KeinVerweis);
}

TEST_F(Modell, TexteWerdenAufDieFeldgroesseGekuerzt) {
  char feld[8];
  // Filled with x so that a missing terminator would show. Eight places hold seven characters and
  // the closing zero.
  std::memset(feld, 'x', sizeof feld);
  KopiereText(feld, "1234567890");
  EXPECT_STREQ(feld, "1234567");
  KopiereText(feld, "kurz");
  EXPECT_STREQ(feld, "kurz");
  KopiereText(feld, nullptr);
  EXPECT_STREQ(feld, "");
  Eigenschaft e;
  const std::string lang(100, 'B');
  KopiereText(e.BMK, lang.c_str());
  EXPECT_EQ(std::strlen(e.BMK), 16u);
  KopiereText(e.Bezeichnung, lang.c_str());
  EXPECT_EQ(std::strlen(e.Bezeichnung), 64u);
}

// The block is created with the first property, in full size, and released with the last. Adding
// to a full block fails and leaves the count unchanged.
TEST_F(Modell, EigenschaftsblockHatSechzehnPlaetzeUndGehtMitDerLetzten) {
  Koerperdaten k;
  EXPECT_FALSE(k.Eigenschaften.Vorhanden());
  for (int i = 0; i < MaxEigenschaften; ++i) {
    Eigenschaft e = ModellTest::Aktor("A");
    e.Art = static_cast<std::int16_t>(i);
    ASSERT_TRUE(FuegeEigenschaftHinzu(k, e));
  }
  EXPECT_EQ(k.Eigenschaften.Groesse(), MaxEigenschaften);
  EXPECT_FALSE(FuegeEigenschaftHinzu(k, ModellTest::Aktor("zuviel")));
  EXPECT_EQ(k.Eigenschaftsanzahl, MaxEigenschaften);
  ASSERT_TRUE(EntferneEigenschaft(k, 0));
  // The later entries move down by one, so former entry 1 is now at 0. The place freed at the end
  // goes back to fresh values, whose two -1 entries are checked next.
  EXPECT_EQ(k.Eigenschaften[0].Art, 1);
  EXPECT_EQ(k.Eigenschaften[MaxEigenschaften - 1].NegGrenzeGesetzt, -1);
  EXPECT_EQ(k.Eigenschaften[MaxEigenschaften - 1].Laufverweis, -1);
  // One property is gone, so the last place is no longer in use and cannot be removed, although
  // the block still has it.
  EXPECT_FALSE(EntferneEigenschaft(k, MaxEigenschaften - 1));
  while (k.Eigenschaftsanzahl > 0) ASSERT_TRUE(EntferneEigenschaft(k, 0));
  EXPECT_FALSE(k.Eigenschaften.Vorhanden());
}

TEST_F(Modell, FrischerEigenschaftsplatzIstNullBisAufDieLaufverweise) {
  Eigenschaft e;
  EXPECT_EQ(e.Kennung, KeineKennung);
  EXPECT_EQ(e.Kategorie, 0);
  EXPECT_EQ(e.Ausloesung, 0);
  EXPECT_EQ(e.NegGrenzeGesetzt, -1);
  EXPECT_EQ(e.Laufverweis, -1);
  EXPECT_EQ(e.PosGrenzeGesetzt, 0);
  EXPECT_EQ(e.BMK[0], '\0');
}

// A copy gets its own property block but no mesh, since two records must not release the same one.
// A move hands the mesh over. The raw pointer is kept here just for comparison.
TEST_F(Modell, KopierteKoerperTeilenKeinMeshUndKeinenEigenschaftsblock) {
  Koerperdaten k;
  ID3DXMesh* mesh = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, &mesh), S_OK);
  k.Render.Modellmesh = mesh;
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, ModellTest::Aktor("K1")));
  Koerperdaten kopie = k;
  EXPECT_EQ(kopie.Render.Modellmesh.get(), nullptr);
  EXPECT_EQ(k.Render.Modellmesh.get(), mesh);
  ASSERT_TRUE(kopie.Eigenschaften.Vorhanden());
  EXPECT_NE(kopie.Eigenschaften.get(), k.Eigenschaften.get());
  EXPECT_STREQ(kopie.Eigenschaften[0].BMK, "K1");
  Koerperdaten verschoben = std::move(k);
  EXPECT_EQ(verschoben.Render.Modellmesh.get(), mesh);
  // The handle releases the mesh when the record goes (leak check of the test run).
}

TEST_F(Modell, FeldGrenzenWerdenGeprueft) {
  Feld<int> f;
  EXPECT_FALSE(f.IndexGueltig(0));
  ASSERT_TRUE(f.Anlegen(3));
  EXPECT_TRUE(f.IndexGueltig(2));
  EXPECT_FALSE(f.IndexGueltig(3));
  EXPECT_FALSE(f.IndexGueltig(-1));
  EXPECT_EQ(f[2], 0);
  // The death check runs the statement in a child process, so f is unchanged here and can be used
  // further.
  EXPECT_DEATH(f[3] = 1, "ausserhalb");
  // Size 0 counts as success and releases the array.
  EXPECT_TRUE(f.Anlegen(0));
  EXPECT_FALSE(f.Vorhanden());
}

// Reading through const gives an empty text and creates nothing; the first write creates the
// lines. The last buffer and its last line are used to test the upper ends of both indices.
TEST_F(Modell, ProgrammzeilenpufferLiestLeerUndSchreibtBisZurLetztenZeile) {
  RoboterprogrammpufferSatz& p = Roboterprogrammpuffer[ProgrammpufferIndex(15, 7)];
  const RoboterprogrammpufferSatz& lesen = p;
  EXPECT_EQ(lesen.Zeilen[5 * ZeilenProProgramm + 3], "");
  EXPECT_FALSE(p.Zeilen.Vorhanden());
  p.Zeilen[MaxProgrammzeilen - 1] = "20 END";
  EXPECT_EQ(lesen.Zeilen[MaxProgrammzeilen - 1], "20 END");
  EXPECT_DEATH(p.Zeilen[MaxProgrammzeilen] = "x", "ausserhalb");
  EXPECT_EQ(ProgrammpufferIndex(15, 7), AnzahlProgrammpuffer - 1);
}

// The thread runs until VerbindungAktiv is no longer 1 and uses r and the local runden by
// reference, so it has to be finished before this test returns.
TEST_F(Modell, EmulationsthreadLaeuftBisVerbindungAktivFaelltUndResetWartetAufIhn) {
  Roboterdaten& r = Robotertabelle[4].Roboter[2];
  std::atomic<int> runden{0};
  r.VerbindungAktiv = 1;
  r.Verbindungsthread.Starte([&r, &runden] {
    while (r.VerbindungAktiv == 1) {
      {
        // Held for the write alone and released before the sleep, so that the copy below gets its
        // turn.
        std::lock_guard<Sperre> halten(r.Zugriff);
        r.TcpPose[0] += 1.0f;
      }
      runden.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  while (runden.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // A copy of the record takes the values, not the thread.
  Roboterdaten kopie;
  {
    // The record is copied under the same lock, because the thread keeps changing the pose.
    std::lock_guard<Sperre> halten(r.Zugriff);
    kopie = r;
  }
  EXPECT_FALSE(kopie.Verbindungsthread.Vorhanden());
  EXPECT_EQ(kopie.VerbindungAktiv, 1);
  EXPECT_TRUE(r.Verbindungsthread.Vorhanden());
  // Has to clear VerbindungAktiv and wait for the thread to end. After that the record can be read
  // without the lock, and no late round can change the zeroed pose.
  ResetGlobals();
  EXPECT_FALSE(r.Verbindungsthread.Vorhanden());
  EXPECT_EQ(r.VerbindungAktiv, 0);
  EXPECT_FLOAT_EQ(r.TcpPose[0], 0.0f);
}

// Setting the value must keep the upper bits: 0x1200 with 4 becomes 0x1204, while reading gives
// back the lower byte alone.
TEST_F(Modell, StandardschnittstelleLiegtImUnterenByteVonFlag43) {
  Anwendungsdaten.Zustandsflags[Zustand::Standardschnittstelle] = 0x1200;
  Anwendungsdaten.SetzeStandardschnittstelle(4);
  EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), 4);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Standardschnittstelle], 0x1204);
}

// These pairs are two names for one storage place, so a write to either changes both.
// Zustandswerte[0] and Leuchtstaerke, for instance, cannot hold separate values.
TEST_F(Modell, FensterlagenUndAliasnamenTeilenIhrenSpeicher) {
  Anwendungsdaten.Fensterlagen[1][3].showCmd = 3;
  EXPECT_EQ(Anwendungsdaten.Editorfensterlage[3].showCmd, 3);
  Anwendungsdaten.Simulationsfensterlage[15].length = 44;
  EXPECT_EQ(Anwendungsdaten.Fensterlagen[0][15].length, 44);
  Koerperdaten k;
  k.Verschiebung[1] = 5.0f;
  EXPECT_FLOAT_EQ(k.Versatz[1], 5.0f);
  k.Leuchtstaerke = 4.0f;
  EXPECT_FLOAT_EQ(k.Zustandswerte[0], 4.0f);
  k.Bandtexturversatz = 0.5f;
  EXPECT_FLOAT_EQ(k.Zustandswerte[2], 0.5f);
  k.Mitnehmer = KomponentenVerweis(2);
  EXPECT_EQ(k.Halter, KomponentenVerweis(2));
  Eigenschaft e;
  e.Signalausgabe = 3;
  EXPECT_EQ(e.Ausloesung, 3);
}

// Each line is given as a direction d and a point p on it; the directions need not have unit
// length.
struct GeradenFall {
  float d1[3], p1[3], d2[3], p2[3];
  float erwartet;
};

TEST_F(Modell, AbstandZweierGeraden) {
  const GeradenFall faelle[] = {
      {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0f},       // parallel, one apart
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 2.345f}, 2.3f},  // skew, right angles
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 0.0f},       // crossing
      {{0, 2, 0}, {3, 0, 0}, {0, -1, 0}, {0, 0, 4}, 5.0f},      // parallel, opposite directions
  };
  for (const auto& f : faelle) EXPECT_FLOAT_EQ(AbstandGeraden(f.d1, f.p1, f.d2, f.p2), f.erwartet);
}

// The normal is scaled to length 1 in place, which is why n is not const. The result carries a
// sign: 7 - 2 = 5 above the plane, -1 - 2 = -3 below it. Unscaled, the first would be 10.
TEST_F(Modell, AbstandPunktEbeneNormiertDieNormale) {
  const float p[3] = {1, 7, 3};
  float n[3] = {0, 2, 0};
  const float q[3] = {0, 2, 0};
  EXPECT_FLOAT_EQ(AbstandPunktEbene(p, n, q), 5.0f);
  EXPECT_FLOAT_EQ(n[1], 1.0f);
  const float unten[3] = {0, -1, 0};
  EXPECT_FLOAT_EQ(AbstandPunktEbene(unten, n, q), -3.0f);
}

// The nine values are stored row by row: the first row gives 1 * 1 - 3 * 1 = -2. Read by columns
// it would be 1 - 7 = -6.
TEST_F(Modell, MatrixMalVektor) {
  const float m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const float v[3] = {1, 0, -1};
  float e[3];
  MultipliziereMatrixVektor(m, v, e);
  EXPECT_FLOAT_EQ(e[0], -2.0f);
  EXPECT_FLOAT_EQ(e[1], -2.0f);
  EXPECT_FLOAT_EQ(e[2], -2.0f);
}

}  // namespace
