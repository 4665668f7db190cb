// The robot parameter dialog's logic: group count, presets, tool lines,
// editor lists and what becomes of the wiring at OK.

#include <gtest/gtest.h>

#include <memory>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "model/Vocabulary.h"
#include "platform/services/TestServices.h"
#include "project/Projektdatei.h"
#include "robotops/Parameterdialog.h"

namespace pd = parameterdialog;

namespace {

// Wires, editor kinds and COM ports are global, so each test starts and ends with a reset. The
// editor kinds have to be filled again after it, as the editor lists are made from them.
class Parameter : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleRobotereditorarten();
  }
  void TearDown() override { ResetGlobals(); }

  // Gives every I/O bit of the robot its own key.
  static void Verschluessele(Roboterdaten& r) {
    // One counter runs through inputs and outputs, so no key occurs twice. Group count and width
    // must be set before the call, because they decide how many bits get a key.
    int n = 0;
    for (int s = 0; s < EingangsKennungszahl(r); ++s) r.SignaleDigiIn[s] = BildeKennung(SignalartListe, 0, n++);
    for (int s = 0; s < AusgangsKennungszahl(r); ++s) r.SignaleDigiOut[s] = BildeKennung(SignalartListe, 0, n++);
  }
  static void Verdrahte(Signalkennung a) {
    Verbindung v;
    v.KennungA = a;
    // The current wire count goes into the far end, so each added wire gets a partner of its own.
    v.KennungB = BildeKennung(1, 0, 900 + Verbindungszahl());
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }

  std::unique_ptr<Roboterdaten> r = std::make_unique<Roboterdaten>();
  RecordingMessageBoxes boxen;
  // Declared after boxen, whose address it holds, so it is gone before the recorder is destroyed.
  ScopedService<IMessageBoxService> nutze{&boxen};
};

TEST_F(Parameter, GruppenzahlSetztNeueGruppenZurueckUndBegrenzt) {
  struct Fall {
    const char* text;
    int zahl;
  };
  // The sign is dropped, so "-4" gives 4; "15" is cut to the limit of 12; an empty text reads as
  // 0.
  for (const Fall f : {Fall{"3", 3}, Fall{"-4", 4}, Fall{"15", 12}, Fall{"0", 0}, Fall{"", 0}}) {
    // Every case starts again from one group, with leftovers planted behind it, since the case
    // before has changed the record.
    r->AnzahlDigiIn = r->AnzahlDigiOut = 1;
    r->AdrDigiIn[0] = 40;
    r->AdrDigiIn[1] = 77;
    r->InitDigiOut[5] = 9;
    EXPECT_EQ(pd::SetzeGruppenzahl(*r, f.text), f.zahl) << f.text;
    EXPECT_EQ(r->AnzahlDigiIn, f.zahl);
    EXPECT_EQ(r->AnzahlDigiOut, f.zahl);
    EXPECT_EQ(r->AdrDigiIn[0], 40) << "group below the old count stays";
    EXPECT_EQ(r->AdrDigiIn[1], 1);
    // With a count of 3, place 5 is still outside the groups and is cleared all the same: the
    // reset covers the places behind the old count, not just the newly counted ones.
    EXPECT_EQ(r->InitDigiOut[5], 0);
  }
}

TEST_F(Parameter, VorbelegungNachBreite) {
  struct Fall {
    std::int32_t wert;
    int breite;
    const char* text;
  };
  // Width 0 writes two hex digits, 1 four and 2 eight. Higher digits are cut off, so 0x1234 as a
  // byte shows 0x34, and a width outside 0 to 2 gives an empty text.
  for (const Fall f : {Fall{15, 0, "0x0F"}, Fall{15, 1, "0x000F"}, Fall{0x1234, 0, "0x34"}, Fall{0x12345, 1, "0x2345"},
                       Fall{-1, 2, "0xFFFFFFFF"}, Fall{7, 3, ""}, Fall{7, -1, ""}})
    EXPECT_EQ(pd::Vorbelegungstext(f.wert, f.breite), f.text) << f.wert << " " << f.breite;
  // From BYTE to WORD the byte preset keeps its value in the 16-bit form.
  EXPECT_EQ(pd::Vorbelegungstext(pd::LeseVorbelegung("0x0F"), 1), "0x000F");
  EXPECT_EQ(pd::LeseVorbelegung("0x00FF"), 255);
}

TEST_F(Parameter, DoppelteAdressenInnerhalbDerGruppenzahl) {
  r->AnzahlDigiIn = r->AnzahlDigiOut = 3;
  r->AdrDigiIn[0] = 4;
  r->AdrDigiIn[1] = 4;
  r->AdrDigiIn[2] = 4;
  r->AdrDigiIn[5] = 4;  // beyond the count
  r->AdrDigiOut[1] = 4;
  // The result counts the other groups with the same address: groups 1 and 2 match group 0, while
  // place 5 lies beyond the count of 3. Inputs and outputs are compared apart, so the output at
  // address 4 has no double.
  EXPECT_EQ(pd::DoppelteAdressen(*r, true, 0), 2);
  EXPECT_EQ(pd::DoppelteAdressen(*r, false, 1), 0);
}

TEST_F(Parameter, SeriellcodesAusserhalbAufStandard) {
  // Each field falls back to a standard of its own, not to 0 throughout. Paritaet 4 is the one
  // code here that is still in range and must come through unchanged.
  r->Baud = 7;
  r->Datenbits = -1;
  r->Paritaet = 4;
  r->Stopbits = 3;
  r->Flusskontrolle = 9;
  r->Timeout = 2;
  pd::KorrigiereSeriell(*r);
  EXPECT_EQ(r->Baud, 0);
  EXPECT_EQ(r->Datenbits, 3);
  EXPECT_EQ(r->Paritaet, 4);
  EXPECT_EQ(r->Stopbits, 2);
  EXPECT_EQ(r->Flusskontrolle, 1);
  EXPECT_EQ(r->Timeout, 1);
}

TEST_F(Parameter, EditorlistenNennenDieKrlArten) {
  const auto intern = pd::Editorarten(true);
  ASSERT_EQ(intern.size(), 2u);
  EXPECT_EQ(intern[1], (std::pair<int, std::string>{1, "Kuka KRL (c)"}));
  const auto aussen = pd::Editorarten(false);
  ASSERT_EQ(aussen.size(), 5u);
  EXPECT_EQ(aussen[2], (std::pair<int, std::string>{2, "Kuka KRL (c) aus Datei"}));
  EXPECT_EQ(aussen[4].second, "Mitsubishi Melfa IV (c) mit RT Toolbox");

  std::int32_t nummer = 2;
  // The number is passed by reference and written back. The return value is the place in the list,
  // and a valid number stays as it is.
  EXPECT_EQ(pd::Editoreintrag(false, nummer), 2);
  EXPECT_EQ(nummer, 2);
  // A number naming no entry: entry 0 selected, the copy reset.
  Anwendungsdaten.ExterneEditoren.Namen[3].clear();
  nummer = 3;
  EXPECT_EQ(pd::Editoreintrag(false, nummer), 0);
  EXPECT_EQ(nummer, 0);
  // The internal list has only two entries, so 6 names none and falls back to entry 0 like the
  // emptied name above.
  nummer = 6;
  EXPECT_EQ(pd::Editoreintrag(true, nummer), 0);
  EXPECT_EQ(nummer, 0);
}

TEST_F(Parameter, ComListeIstDiePortlisteDesProgramms) {
  EXPECT_TRUE(pd::ComPorts().empty());
  Anwendungsdaten.ComPorts[0] = "COM1";
  Anwendungsdaten.ComPorts[1] = "COM4";
  Anwendungsdaten.ComPortanzahl = 2;
  const auto ports = pd::ComPorts();
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM4"}));
  EXPECT_EQ(pd::Comeintrag(ports, "COM4"), 1);
  // An unknown port gives 0, the same as a match on the first entry, so the result alone does not
  // tell whether the port was found.
  EXPECT_EQ(pd::Comeintrag(ports, "COM9"), 0);
}

TEST_F(Parameter, FeldtexteBleibenInIhremFeld) {
  // Sixty characters are cut to 47, so the text stays inside its field and keeps its end mark.
  pd::SetzeFeldtext(r->Typenbezeichnung, std::string(60, 'x'));
  EXPECT_EQ(std::string(r->Typenbezeichnung), std::string(47, 'x'));
  // Typed UTF-8 is held as the record holds texts, one byte a character.
  pd::SetzeFeldtext(r->Typenbezeichnung,
                    "Gr\xC3\xBC\xC3\x9F"
                    "e");
  // The literals are split before the e because a hex escape takes in every hex digit that follows
  // and would swallow it. Seven typed bytes are held as five.
  EXPECT_STREQ(r->Typenbezeichnung,
               "Gr\xFC\xDF"
               "e");
  EXPECT_EQ(pd::Feldtext(r->Typenbezeichnung),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  // A run of lone lead bytes is not valid UTF-8; it must still be cut at the end of the field and
  // stay terminated.
  pd::SetzeFeldtext(r->ExternerEditorFile[3], std::string(47, 'a') + std::string(600, '\xC3'));
  EXPECT_EQ(std::strlen(r->ExternerEditorFile[3]), 511u);
  pd::SetzeFeldtext(r->NetServerPort, std::string(40, '7'));
  EXPECT_EQ(std::strlen(r->NetServerPort), 31u);
}

TEST_F(Parameter, WerkzeugeDurchDieParameterzeilen) {
  // The tools are kept as texts in the parameter lines, so the lines have to be built before
  // anything can be written to them.
  projekt::InitRoboterListen(*r);
  projekt::BaueBewegungsparameter(*r, projekt::StandardMEJAR, projekt::StandardMEPAR);
  r->Tool[0][0] = 1.5f;
  r->Tool[4][5] = -2.25f;
  r->Tool[5][0] = 9.0f;  // the sixth tool has no line
  pd::SchreibeWerkzeuge(*r);
  // Cleared so that the values checked below can only have come back out of the lines.
  r->Tool[0][0] = 0;
  r->Tool[4][5] = 0;
  pd::LeseWerkzeuge(*r);
  EXPECT_FLOAT_EQ(r->Tool[0][0], 1.5f);
  EXPECT_FLOAT_EQ(r->Tool[4][5], -2.25f);
  // Reading leaves a tool without a line alone, so the 9 is the value set above and not one read
  // back.
  EXPECT_FLOAT_EQ(r->Tool[5][0], 9.0f);

  // Without the lines every tool reads 0.
  auto leer = std::make_unique<Roboterdaten>();
  leer->Tool[2][3] = 4.0f;
  pd::LeseWerkzeuge(*leer);
  EXPECT_EQ(leer->Tool[2][3], 0.0f);
}

// Two groups down to one (same width): four wires on bits of the second
// group and two on the first; two of six are kept.
TEST_F(Parameter, NeinBehaeltVerbindungenDieNochPassen) {
  auto alt = std::make_unique<Roboterdaten>();
  alt->AnzahlDigiIn = alt->AnzahlDigiOut = 2;
  Verschluessele(*alt);
  Verdrahte(alt->SignaleDigiIn[0]);
  Verdrahte(alt->SignaleDigiOut[3]);
  // With eight bits a group, places 8 to 15 are the second group, which is about to go.
  for (int b : {8, 9, 12, 15}) Verdrahte(alt->SignaleDigiIn[b]);
  // The copy still holds all of the old keys, just as the dialog's edited record does before OK.
  auto neu = std::make_unique<Roboterdaten>(*alt);
  pd::SetzeGruppenzahl(*neu, "1");
  ASSERT_TRUE(pd::EinAusgaengeGeaendert(*neu, *alt));

  // The answer has to be set before the call, because the question is asked inside it.
  boxen.Answer(Antwort::Nein);
  pd::BestaetigeEinAusgaenge(*neu, *alt);
  ASSERT_EQ(boxen.Count(), 2u);
  EXPECT_EQ(boxen.Calls()[0].text, pd::FrageVerdrahtung);
  EXPECT_EQ(boxen.Calls()[0].caption, "Simulation Korvanta 2.0");
  EXPECT_EQ(boxen.Calls()[0].Icon(), MB::IconQuestion);
  EXPECT_EQ(boxen.Calls()[1].text, "Es wurden 2 von 6 Verbindungen übernommen !");
  EXPECT_EQ(boxen.Calls()[1].Icon(), MB::IconInformation);
  EXPECT_EQ(Verbindungszahl(), 2);
  // The kept wires close up to the front of the list and stay in their order.
  EXPECT_EQ(Verbindungsliste[0].KennungA, alt->SignaleDigiIn[0]);
  EXPECT_EQ(Verbindungsliste[1].KennungA, alt->SignaleDigiOut[3]);
}

TEST_F(Parameter, SchmalereBreiteVerliertDieHohenBits) {
  auto alt = std::make_unique<Roboterdaten>();
  alt->AnzahlDigiIn = alt->AnzahlDigiOut = 2;
  // Type 1 means 16 bits a group and type 0 means 8. Keys lie group after group, so a bit's place
  // is group times width plus bit, and a change of width moves every group but the first.
  alt->TypDigiIn = alt->TypDigiOut = 1;
  Verschluessele(*alt);
  Verdrahte(alt->SignaleDigiIn[3]);    // group 1 bit 3: kept
  Verdrahte(alt->SignaleDigiIn[10]);   // group 1 bit 10: gone
  Verdrahte(alt->SignaleDigiIn[16]);   // group 2 bit 0: kept, moves to place 8
  Verdrahte(alt->SignaleDigiOut[31]);  // group 2 bit 15: gone
  auto neu = std::make_unique<Roboterdaten>(*alt);
  neu->TypDigiIn = neu->TypDigiOut = 0;
  const pd::Uebernahme u = pd::UebernimmVerdrahtung(*neu, *alt);
  EXPECT_EQ(u.gesamt, 4);
  EXPECT_EQ(u.uebernommen, 2);
  EXPECT_EQ(neu->SignaleDigiIn[3], alt->SignaleDigiIn[3]);
  EXPECT_EQ(neu->SignaleDigiIn[8], alt->SignaleDigiIn[16]);
  // Place 15 is bit 7 of group 2 in bytes; in words the same bit stood at 16 + 7 = 23.
  EXPECT_EQ(neu->SignaleDigiOut[15], alt->SignaleDigiOut[23]);
}

// Wider groups: the new bits get no key, so no old key stands twice in the
// table and the rebuilt signal list finds each wire at its own bit.
TEST_F(Parameter, BreitereBreiteLaesstNeueBitsFrei) {
  auto alt = std::make_unique<Roboterdaten>();
  alt->AnzahlDigiIn = alt->AnzahlDigiOut = 2;
  Verschluessele(*alt);
  Verdrahte(alt->SignaleDigiIn[8]);
  auto neu = std::make_unique<Roboterdaten>(*alt);
  neu->TypDigiIn = neu->TypDigiOut = 1;
  const pd::Uebernahme u = pd::UebernimmVerdrahtung(*neu, *alt);
  EXPECT_EQ(u.uebernommen, 1);
  EXPECT_EQ(u.gesamt, 1);
  // Bit 0 of group 2 moves from place 8 to 16. Places 8 to 15 are now the upper half of group 1,
  // and those from 24 on the upper half of group 2.
  EXPECT_EQ(neu->SignaleDigiIn[16], alt->SignaleDigiIn[8]);
  for (int s = 8; s < 16; ++s) EXPECT_EQ(neu->SignaleDigiIn[s], KeineKennung) << s;
  EXPECT_EQ(neu->SignaleDigiIn[24], KeineKennung);
}

TEST_F(Parameter, JaLoeschtNurDieVerbindungenDesRoboters) {
  auto alt = std::make_unique<Roboterdaten>();
  alt->AnzahlDigiIn = alt->AnzahlDigiOut = 1;
  Verschluessele(*alt);
  Verdrahte(alt->SignaleDigiIn[0]);
  Verbindung fremd;
  fremd.KennungA = BildeKennung(1, 0, 5);
  fremd.KennungB = BildeKennung(1, 0, 6);
  ASSERT_TRUE(FuegeVerbindungHinzu(fremd));
  Verbindung zurueck;
  zurueck.KennungA = BildeKennung(1, 0, 7);
  // Here the robot's bit is the B end, so the wire is only found if both ends are compared.
  zurueck.KennungB = alt->SignaleDigiOut[7];
  ASSERT_TRUE(FuegeVerbindungHinzu(zurueck));
  auto neu = std::make_unique<Roboterdaten>(*alt);
  // The new width makes this a change of the inputs and outputs, without which no question would
  // come.
  neu->TypDigiIn = neu->TypDigiOut = 2;
  boxen.Answer(Antwort::Ja);
  pd::BestaetigeEinAusgaenge(*neu, *alt);
  // After Ja there is no second box with a count of kept wires, as there is after Nein.
  EXPECT_EQ(boxen.Count(), 1u);
  ASSERT_EQ(Verbindungszahl(), 1);
  EXPECT_EQ(Verbindungsliste[0].KennungA, fremd.KennungA);
}

TEST_F(Parameter, UnveraenderteEinAusgaengeFragenNicht) {
  auto alt = std::make_unique<Roboterdaten>();
  alt->AnzahlDigiIn = alt->AnzahlDigiOut = 1;
  auto neu = std::make_unique<Roboterdaten>(*alt);
  // A changed address leaves every bit at its place in the table, so no wire is at stake and no
  // question is asked.
  neu->AdrDigiIn[0] = 5;
  pd::BestaetigeEinAusgaenge(*neu, *alt);
  EXPECT_EQ(boxen.Count(), 0u);
  // Changed but nothing wired: the question, then nothing more.
  neu->AnzahlDigiIn = neu->AnzahlDigiOut = 2;
  boxen.Answer(Antwort::Nein);
  pd::BestaetigeEinAusgaenge(*neu, *alt);
  EXPECT_EQ(boxen.Count(), 1u);
}

}  // namespace
