/*
 * Builds small stations directly in the global model tables, so that the table tests can rebuild
 * lists and check keys and wires. Station prepares an index, Koerper, Komponente and Roboter
 * append to it, and Verbinde adds wires between keys made by L and IO. The tables are shared
 * state, so they are reset before and after each test, while message boxes land in a recorder that
 * Meldungen reads.
 */
#pragma once
// A small station built in memory for the signal and wiring tests, and a
// recorder for the model's messages.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/Globals.h"
#include "platform/services/TestServices.h"

class ModellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
  }
  void TearDown() override { ResetGlobals(); }

  // The message boxes shown since SetUp.
  const std::vector<RecordingMessageBoxes::Call>& Meldungen() const { return boxen.Calls(); }

  // Station s in use with scene arrays, n I/O bytes each way and optional AS-i.
  Stationsdaten& Station(int s, int de = 2, int da = 2, int ae = 0, int aa = 0) {
    // The count is only ever raised: Station(3) lifts a lower count to 4, which takes in stations
    // 0 to 2 as well.
    if (Anwendungsdaten.Stationsanzahl <= s) Anwendungsdaten.Stationsanzahl = s + 1;
    Stationsdaten& st = Stationstabelle[s];
    st.Stationsnummer = s;
    st.AnzahlDE = de;
    st.AnzahlDA = da;
    st.AnzahlAE = ae;
    st.AnzahlAA = aa;
    EXPECT_EQ(LegeSzenenfelderAn(s), 0);
    return st;
  }

  // Appends a body with the given properties; returns its index.
  int Koerper(int s, std::vector<Eigenschaft> eigenschaften) {
    Stationsdaten& st = Stationstabelle[s];
    const int i = st.Koerperanzahl++;
    Koerperdaten& k = st.Koerperliste[i];
    k.Index = i;
    for (const auto& e : eigenschaften) EXPECT_TRUE(FuegeEigenschaftHinzu(k, e));
    // The station's property total is kept in step here; Komponente leaves it unchanged.
    st.Eigenschaftsanzahl += static_cast<int>(eigenschaften.size());
    return i;
  }
  int Komponente(int s, std::vector<Eigenschaft> eigenschaften) {
    Stationsdaten& st = Stationstabelle[s];
    const int i = st.Komponentenanzahl++;
    Komponentendaten& k = st.Komponentenliste[i];
    k.Index = i;
    for (const auto& e : eigenschaften) EXPECT_TRUE(FuegeEigenschaftHinzu(k, e));
    return i;
  }

  // With KeineKennung the next ErzeugeSignalliste hands out the key; a given key stands for one
  // from an earlier build.
  static Eigenschaft Aktor(const char* bmk, Signalkennung kennung = KeineKennung, std::int16_t ausloesung = 1) {
    Eigenschaft e;
    e.Kategorie = KategorieAktor;
    e.Art = 0x0002;
    e.Ausloesung = ausloesung;
    e.Kennung = kennung;
    KopiereText(e.BMK, bmk);
    KopiereText(e.Bezeichnung, (std::string("Lampe ") + bmk).c_str());
    KopiereText(e.Kommentar, "Kommentar");
    return e;
  }
  static Eigenschaft Sensor(const char* bmk, Signalkennung kennung = KeineKennung, std::int16_t ausgabe = 1) {
    Eigenschaft e;
    e.Kategorie = KategorieSensor;
    e.Art = 0x0020;
    e.Signalausgabe = ausgabe;
    e.Kennung = kennung;
    KopiereText(e.BMK, bmk);
    KopiereText(e.Bezeichnung, (std::string("Sensor ") + bmk).c_str());
    return e;
  }

  Roboterdaten& Roboter(int s, const char* name) {
    Roboterbestand& b = Robotertabelle[s];
    Roboterdaten& r = b.Roboter[b.Roboteranzahl];
    r.Station = s;
    // The old count is the new robot's index, so the slot has to be taken before the increment.
    r.Roboterindex = b.Roboteranzahl++;
    KopiereText(r.Name, name);
    return r;
  }

  // A refused wire ends only this helper, since ASSERT_TRUE returns from the function it stands
  // in; the calling test runs on with the failure recorded.
  static void Verbinde(Signalkennung a, Signalkennung b, int typ = 0, int wert = 0) {
    Verbindung v;
    v.KennungA = a;
    v.KennungB = b;
    v.Typ = typ;
    v.Wert = wert;
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }

  static Eigenschaft& EigenschaftVon(int s, int koerper, int i = 0) {
    return Stationstabelle[s].Koerperliste[koerper].Eigenschaften[i];
  }

  static Signalkennung L(int s, int i) { return BildeKennung(SignalartListe, s, i); }
  static Signalkennung IO(int s, int i) { return BildeKennung(SignalartStationsIO, s, i); }

  RecordingMessageBoxes boxen;
  // Declared after boxen and so destroyed before it, which keeps the pointer valid for as long as
  // it is held.
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};
