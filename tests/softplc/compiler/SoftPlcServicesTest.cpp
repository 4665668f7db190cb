/*
 * Runs the compiler services on the global station tables, with message boxes and progress
 * replaced by recorders. Answers and cancel points are set before the call, because the service
 * asks while it runs; afterwards the tests read the recorded calls, the text model and the
 * station's store. The peripheral access functions are checked at the edges of their area.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "softplc/SoftPlcServices.h"

namespace {

// The globals are reset on both sides of a test, so neither earlier nor later tests see its
// stations. The recorders are declared before the scoped services that point to them and therefore
// outlive them.
class SoftPlcServices : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
  RecordingMessageBoxes boxen;
  RecordingProgress fortschritt;
  ScopedService<IMessageBoxService> boxenAn{&boxen};
  ScopedService<IProgressService> fortschrittAn{&fortschritt};
};

TEST_F(SoftPlcServices, RunStartCompilesIntoTheStationsStore) {
  StlTextModell modell("***** OB 1 *****\r\nU E 0.0\r\n= A 0.0\r\nBE");
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  ASSERT_TRUE(GeneriereProgrammcode(4, modell));
  EXPECT_EQ(SpsSpeicherTabelle[4].Laufzeit.Bausteinanzahl, 1);
  EXPECT_EQ(SpsSpeicherTabelle[4].Bausteine[0].Anweisungsanzahl, 4);
  // The neighbouring station shows that the index was not shifted.
  EXPECT_EQ(SpsSpeicherTabelle[3].Laufzeit.Bausteinanzahl, 0);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(SoftPlcServices, ErrorLineMessageGoesThroughTheMessageBoxes) {
  StlTextModell modell("***** OB 1 *****\r\nU E 0.0\r\nL T 5");
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  EXPECT_FALSE(GeneriereProgrammcode(1, modell));
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text,
            "Der Quelltext der Station Nr. 2 enthält noch fehlerhafte Anweisungen !\n\n"
            "Compilierung in Zeile 2 des Programmes abgebrochen.");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Buttons(), MB::Ok);
  EXPECT_TRUE(modell.IstRot(2));
}

TEST_F(SoftPlcServices, MissingLabelStopsTheRun) {
  StlTextModell modell("***** OB 1 *****\r\nSPA WEIT\r\nBE");
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  EXPECT_FALSE(GeneriereProgrammcode(0, modell));
  // The service itself takes back the run flag that was set above.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  ASSERT_EQ(boxen.Count(), 2u);
  EXPECT_EQ(boxen.Calls()[0].text,
            "In Station Nr. 1, OB 1 wurde die Sprungmarke WEIT nicht gefunden !\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(boxen.Calls()[0].caption, "Simulation Korvanta");
}

TEST_F(SoftPlcServices, WholeProgramParseShowsProgressAndAsksBeforeCancelling) {
  std::string text = "***** OB 1 *****";
  for (int i = 0; i < 30; ++i) text += "\r\nu e 0." + std::to_string(i % 8);
  StlTextModell modell(text);
  fortschritt.CancelAtPoll(5);
  boxen.Script({ID::No});
  ParseGesamtesProgramm(0, modell);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Parservorgang wirklich abbrechen ?");
  EXPECT_EQ(boxen.Last().Buttons(), MB::YesNo);
  EXPECT_EQ(modell.Zeile(30), "\tU\tE\t0.5\t");  // "No" went on to the end
  ASSERT_FALSE(fortschritt.Events().empty());
  EXPECT_EQ(fortschritt.Events().front().kind, RecordingProgress::Event::Begin);
  EXPECT_EQ(fortschritt.Events().front().text, "Parsing ...");
  EXPECT_EQ(fortschritt.Events().back().kind, RecordingProgress::Event::End);
  int updates = 0;
  for (const auto& e : fortschritt.Events())
    if (e.kind == RecordingProgress::Event::Update) {
      // Nine updates in steps of ten, from 10 to 90; the end is reported by its own event and not
      // by 100 percent.
      ++updates;
      EXPECT_EQ(e.percent, updates * 10);
    }
  EXPECT_EQ(updates, 9);
  EXPECT_EQ(SpsSpeicherTabelle[0].Laufzeit.Bausteinanzahl, 1);
}

TEST_F(SoftPlcServices, CancelWithYesLeavesTheRestUncompiled) {
  StlTextModell modell("u e 0.0\r\nu e 0.1\r\nu e 0.2");
  fortschritt.CancelAtPoll(2);
  boxen.Script({ID::Yes});
  ParseGesamtesProgramm(0, modell);
  EXPECT_EQ(modell.Zeile(0), "\tU\tE\t0.0\t");
  EXPECT_EQ(modell.Zeile(1), "u e 0.1");
  EXPECT_EQ(fortschritt.Events().back().kind, RecordingProgress::Event::End);
}

TEST_F(SoftPlcServices, OpeningAnEditorEmptiesEveryBlockTable) {
  // Non-zero everywhere, so a station left out by the loop would be noticed.
  for (auto& s : SpsSpeicherTabelle) s.Laufzeit.Bausteinanzahl = 3;
  SpsSpeicherTabelle[7].Daten.M[0] = 1;
  LeereAlleBausteintabellen();
  for (const auto& s : SpsSpeicherTabelle) EXPECT_EQ(s.Laufzeit.Bausteinanzahl, 0);
  EXPECT_EQ(SpsSpeicherTabelle[7].Daten.M[0], 1);  // bit memory stays
}

TEST_F(SoftPlcServices, PeripheralAreasAreBounded) {
  const uint8_t daten[4] = {1, 2, 3, 4};
  // Of four bytes from 4094 on, two fit before the area ends after 4095, and the result is the
  // number stored.
  EXPECT_EQ(SchreibePeripherieEingaenge(2, 4094, daten, 4), 2);
  EXPECT_EQ(SpsSpeicherTabelle[2].Daten.PE[4094], 1);
  EXPECT_EQ(SpsSpeicherTabelle[2].Daten.PE[4095], 2);
  // A negative start drops the bytes before the area: two are cut off, so PE[0] receives the third
  // value, 3.
  EXPECT_EQ(SchreibePeripherieEingaenge(2, -2, daten, 4), 2);
  EXPECT_EQ(SpsSpeicherTabelle[2].Daten.PE[0], 3);
  EXPECT_EQ(SchreibePeripherieEingaenge(16, 0, daten, 4), 0);
  EXPECT_EQ(SchreibePeripherieEingaenge(-1, 0, daten, 4), 0);
  SpsSpeicherTabelle[2].Daten.PA[10] = 9;
  // Prefilled with 7, so that a 0 found later must have been written by the call.
  uint8_t gelesen[3] = {7, 7, 7};
  EXPECT_EQ(LiesPeripherieAusgaenge(2, 9, gelesen, 3), 3);
  EXPECT_EQ(gelesen[1], 9);
  EXPECT_EQ(LiesPeripherieAusgaenge(2, 4095, gelesen, 3), 1);
  EXPECT_EQ(gelesen[1], 0);  // beyond the area reads 0
  // Start plus length would overflow an int here; the call must still answer 0.
  EXPECT_EQ(LiesPeripherieAusgaenge(2, 2147483647, gelesen, 3), 0);
}

}  // namespace
