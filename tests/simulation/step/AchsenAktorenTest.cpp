// Triggers, axes and actuators: the active value of each trigger, one frame
// of each axis branch, the actuator kinds and their flags, RFID ranges and
// the suction cup.

#include <cstring>

#include "Szene.h"

namespace {

// ---- triggers -----------------------------------------------------------------------
// The actuator "Spannung führen 24 V" shows its trigger's active value.
struct Ausloesefall {
  const char* name;
  std::int16_t ausloesung;
  int ziel;       // 0 none, 1 plain box ahead, 2 steel, 3 bright, 4 24 V source, 5 infrared, 6 magnet
  float abstand;  // gap between the two boxes along X
  bool ausgang;   // PLC output bit
  // Spannung of the actuator body after the last frame, 0 or 1.
  int erwartet;
};

// Szene already brings the googletest fixture base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class Ausloeser : public Szene, public ::testing::WithParamInterface<Ausloesefall> {};

// Without a target a row depends on the output bit or the trigger kind alone. With one, the box is
// placed and made a sender first, then the actuator's Spannung is read.
TEST_P(Ausloeser, AktiverWert) {
  const Ausloesefall& f = GetParam();
  const int aktor = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& p = Mit(aktor, KategorieAktor, 1, f.ausloesung);
  p.NegGrenze = 100.0f;  // range of the proximity triggers
  Verdrahte(p, Ausgang(0, 2));
  SetzeAusgang(0, 2, f.ausgang);
  if (f.ziel) {
    // The actuator reaches to x = 5 and the target is 20 long, so its near face lies at 5 +
    // abstand. A gap of 144.9 puts it 149.9 from the actuator's centre and still triggers; 145
    // makes exactly 150 and does not, so that limit is exclusive.
    const int z = Quader(5 + f.abstand + 10, 50, 0, 20, 20, 20);
    K(z).Material = f.ziel == 2 ? 0 : 3;
    K(z).Farbe = f.ziel == 3 ? static_cast<std::int32_t>(0xFFA0B0C0u) : static_cast<std::int32_t>(0xFF9F9F9Fu);
    if (f.ziel == 4) {
      Mit(z, KategorieAktor, 1, 6);  // a permanent 24 V source
      K(z).Spannung = 1;
    }
    if (f.ziel == 5) Mit(z, KategorieAktor, 4, 6);  // permanent emitters
    if (f.ziel == 6) Mit(z, KategorieAktor, 8, 6);
    // Together with the frame below this gives two frames for rows with a target, so the result
    // does not hang on whether the sender or the actuator is worked on first.
    Bilder(1);  // the emitters come on
  }
  Bilder(1);
  EXPECT_EQ(K(aktor).Spannung, f.erwartet);
}

// Rows come in pairs around a boundary or a missing property. The proximity rows use the range of
// 100: a gap of 80 is found, 120 is not. The last row sets the digital bit, yet an analog trigger
// must leave Spannung at 0.
INSTANTIATE_TEST_SUITE_P(
    Arten, Ausloeser,
    ::testing::Values(
        Ausloesefall{"AusgangAn", 1, 0, 0, true, 1}, Ausloesefall{"AusgangAus", 1, 0, 0, false, 0},
        Ausloesefall{"InvertiertAn", 2, 0, 0, true, 0}, Ausloesefall{"InvertiertAus", 2, 0, 0, false, 1},
        Ausloesefall{"SpannungBeruehrt", 3, 4, 4.0f, false, 1}, Ausloesefall{"SpannungZuWeit", 3, 4, 6.0f, false, 0},
        Ausloesefall{"SpannungOhneQuelle", 3, 1, 1.0f, false, 0},
        Ausloesefall{"InfrarotKnappDarunter", 4, 5, 144.9f, false, 1},
        Ausloesefall{"InfrarotGenau150", 4, 5, 145.0f, false, 0}, Ausloesefall{"Magnetfeld", 5, 6, 50.0f, false, 1},
        Ausloesefall{"MagnetfeldAus", 5, 1, 50.0f, false, 0}, Ausloesefall{"Permanent", 6, 0, 0, false, 1},
        Ausloesefall{"KapazitivInReichweite", 7, 1, 80.0f, false, 1},
        Ausloesefall{"KapazitivZuWeit", 7, 1, 120.0f, false, 0}, Ausloesefall{"InduktivStahl", 8, 2, 50.0f, false, 1},
        Ausloesefall{"InduktivKunststoff", 8, 1, 50.0f, false, 0}, Ausloesefall{"OptischHell", 9, 3, 50.0f, false, 1},
        Ausloesefall{"OptischDunkel", 9, 1, 50.0f, false, 0}, Ausloesefall{"AnalogBleibtAus", 12, 0, 0, true, 0}),
    [](const ::testing::TestParamInfo<Ausloesefall>& i) { return std::string(i.param.name); });

// Three boxes of length 10 stand face to face at x = 0, 10 and 20. The first follows the PLC
// output, the other two pass on what the box before them carries, and a single frame must be
// enough for the whole chain, both on and off.
TEST_F(Szene, SpannungGehtDurchEineKetteUndFolgtDemSpsAusgang) {
  const int quelle = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& q = Mit(quelle, KategorieAktor, 1, AusloesungAusgangSPS);
  Verdrahte(q, Ausgang(0, 4));
  const int zweiter = Quader(10, 50, 0, 10, 10, 10);
  Mit(zweiter, KategorieAktor, 1, 3);
  const int dritter = Quader(20, 50, 0, 10, 10, 10);
  Mit(dritter, KategorieAktor, 1, 3);
  // Turned so that they see the element before them along their X axis.
  K(zweiter).Drehung[1] = 180.0f;
  K(dritter).Drehung[1] = 180.0f;
  // The angle was written straight into the body, so its world transform has to be renewed before
  // the frame. Unturned, the second box would look at the third and not at the source.
  sim->Beziehungen.TransformiereKoerperInWelt(zweiter);
  sim->Beziehungen.TransformiereKoerperInWelt(dritter);
  SetzeAusgang(0, 4, true);
  Bilder(1);
  EXPECT_EQ(K(quelle).Spannung, 1);
  EXPECT_EQ(K(zweiter).Spannung, 1);
  EXPECT_EQ(K(dritter).Spannung, 1);
  EXPECT_EQ(q.Laufverweis, q.Kennung);
  SetzeAusgang(0, 4, false);
  // The second and third box touch, but the second looks only towards the source. They therefore
  // cannot keep each other on once the source is off.
  Bilder(1);
  EXPECT_EQ(K(quelle).Spannung, 0);
  EXPECT_EQ(K(zweiter).Spannung, 0);
  EXPECT_EQ(K(dritter).Spannung, 0);
}

// ---- axis branches -------------------------------------------------------------------------
struct Achsfall {
  const char* name;
  // Kategorie 0 moves and 1 turns. A rueckstellung of 2 lets the axis run back while its trigger
  // is off; with 0 it stays where it is.
  std::int16_t kategorie, art, ausloesung, rueckstellung;
  bool aktiv;
  float neg, pos;
  // An unset flag makes the limit void for the outward run: 98 goes on to 103 past a PosGrenze of
  // 100. The way back of a plus axis stops at NegGrenze even with negGesetzt 0, as the row from 50
  // to 48 shows.
  int negGesetzt, posGesetzt;
  float start;   // the coordinate the kind changes
  float analog;  // analog output 0 (volts)
  float erwartet;
};

class Achsen : public Szene, public ::testing::WithParamInterface<Achsfall> {};

// Maps the direction pairs 1/2, 4/8 and 16/32 to X, Y and Z. Whatever else comes in ends up as Z,
// so the servo kind 128, whose angle is at index 1, must not be looked up here.
int AchseVon(std::int16_t art) { return art == 1 || art == 2 ? 0 : (art == 4 || art == 8 ? 1 : 2); }

// Puts the axis at its start coordinate, runs exactly one frame at speed 5 and compares the same
// coordinate. Rows with trigger 12 are wired to the analog output, the others to a digital bit.
TEST_P(Achsen, EinBild) {
  const Achsfall& f = GetParam();
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& p = Mit(k, f.kategorie, f.art, f.ausloesung);
  p.Rueckstellung = f.rueckstellung;
  p.NegGrenze = f.neg;
  p.PosGrenze = f.pos;
  p.NegGrenzeGesetzt = f.negGesetzt;
  p.PosGrenzeGesetzt = f.posGesetzt;
  p.Geschwindigkeit = 5.0f;
  Verdrahte(p, f.ausloesung == 12 ? AnalogAus(0) : Ausgang(0, 5));
  SetzeAusgang(0, 5, f.aktiv);
  St().WertAA[0] = f.analog;
  // Turning and moving axes keep their value in different arrays; the pointer lets the start value
  // and the check below use the same one.
  float* werte = f.kategorie == KategorieRotation ? K(k).Verdrehung : K(k).Verschiebung;
  werte[AchseVon(f.art)] = f.start;
  sim->Beziehungen.TransformiereKoerperInWelt(k);
  Bilder(1);
  EXPECT_NEAR(werte[AchseVon(f.art)], f.erwartet, 1e-3f);
}

// A last step is cut at the limit: 97 + 5 would be 102 and becomes 100. Analog rows ignore the
// speed and take volts / 10 of the limit at once, so 2.5 V of 200 gives 50 from 0 as well as from
// 80. UZS angles count negative and their limit works by magnitude, so 90 and -90 both mean -90.
// Without a limit the angle is kept as the remainder of 360: -362 - 5 = -367 becomes -7.
INSTANTIATE_TEST_SUITE_P(
    Zweige, Achsen,
    ::testing::Values(Achsfall{"PlusAktiv", 0, 1, 1, 0, true, 0, 100, 0, 1, 0, 0, 5},
                      Achsfall{"PlusLetzterSchrittGekuerzt", 0, 1, 1, 0, true, 0, 100, 0, 1, 97, 0, 100},
                      Achsfall{"PlusOhneGrenze", 0, 4, 1, 0, true, 0, 100, 0, 0, 98, 0, 103},
                      Achsfall{"PlusRuecknahme", 0, 16, 1, 2, false, 0, 100, 0, 1, 50, 0, 45},
                      Achsfall{"PlusRuecknahmeBisNegGrenze", 0, 1, 1, 2, false, 48, 100, 0, 1, 50, 0, 48},
                      Achsfall{"PlusOhneRuecknahme", 0, 1, 1, 0, false, 0, 100, 0, 1, 50, 0, 50},
                      Achsfall{"PlusAnalog", 0, 1, 12, 0, false, 0, 200, 0, 1, 0, 2.5f, 50},
                      Achsfall{"PlusAnalogZurueck", 0, 1, 12, 0, false, 0, 200, 0, 1, 80, 2.5f, 50},
                      Achsfall{"MinusAktiv", 0, 2, 1, 0, true, -100, 0, 1, 0, 0, 0, -5},
                      Achsfall{"MinusGrenze", 0, 8, 1, 0, true, -100, 0, 1, 0, -98, 0, -100},
                      Achsfall{"MinusRuecknahme", 0, 32, 1, 2, false, -100, 0, 1, 0, -50, 0, -45},
                      Achsfall{"MinusAnalog", 0, 2, 12, 0, false, -200, 0, 1, 0, 0, 5.0f, -100},
                      Achsfall{"UZSAktiv", 1, 1, 1, 0, true, 0, 90, 0, 1, 0, 0, -5},
                      Achsfall{"UZSGrenzeBetrag", 1, 4, 1, 0, true, 0, -90, 0, 1, -88, 0, -90},
                      Achsfall{"UZSOhneGrenzeRest360", 1, 16, 1, 0, true, 0, 0, 0, 0, -362, 0, -7},
                      Achsfall{"UZSRuecknahme", 1, 1, 1, 2, false, 0, 90, 0, 1, -50, 0, -45},
                      Achsfall{"UZSAnalog", 1, 1, 12, 0, false, 0, 90, 0, 1, 0, 5.0f, -45},
                      Achsfall{"GegenUZSAktiv", 1, 2, 1, 0, true, 90, 0, 1, 0, 0, 0, 5},
                      Achsfall{"GegenUZSGrenze", 1, 8, 1, 0, true, 90, 0, 1, 0, 88, 0, 90},
                      Achsfall{"GegenUZSOhneGrenzeRest360", 1, 32, 1, 0, true, 0, 0, 0, 0, 362, 0, 7},
                      Achsfall{"GegenUZSRuecknahme", 1, 2, 1, 2, false, 90, 0, 1, 0, 50, 0, 45},
                      Achsfall{"GegenUZSAnalog", 1, 2, 12, 0, false, 90, 0, 1, 0, 0, 5.0f, 45}),
    [](const ::testing::TestParamInfo<Achsfall>& i) { return std::string(i.param.name); });

// With Takten set, PosGrenze is the length of one stroke and not an end position, so three pulses
// lead to 100, 200 and 300.
TEST_F(Szene, TaktendeAchseRuecktBeiJedemPulsUmEineGrenzeWeiter) {
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& p = Mit(k, KategorieTranslation, 1, AusloesungAusgangSPS);
  p.PosGrenze = 100.0f;
  p.PosGrenzeGesetzt = 1;
  p.Geschwindigkeit = 5.0f;
  p.Takten = 1;
  Verdrahte(p, Ausgang(0, 6));
  for (int puls = 1; puls <= 3; ++puls) {
    SetzeAusgang(0, 6, true);
    // A stroke needs 100 / 5 = 20 frames. The other 40 show that the axis waits at its mark while
    // the output stays on.
    Bilder(60);
    EXPECT_FLOAT_EQ(K(k).Versatz[0], 100.0f * puls) << puls;
    SetzeAusgang(0, 6, false);
    // One frame has to see the output off, otherwise the next pulse would be a continuation of
    // this one.
    Bilder(1);
  }
}

// The permanent trigger and the limit of 1 do not matter here: the axis takes the whole Schritt of
// 12.5 in one frame and clears it, so the second frame turns nothing.
TEST_F(Szene, ServoachseFolgtNurDemRoboterschritt) {
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& p = Mit(k, KategorieRotation, 128, 6);
  p.PosGrenze = 1.0f;
  p.PosGrenzeGesetzt = 1;
  p.Schritt = 12.5f;
  Bilder(1);
  EXPECT_FLOAT_EQ(K(k).Verdrehung[1], 12.5f);
  EXPECT_EQ(p.Schritt, 0.0f);
  Bilder(1);
  EXPECT_FLOAT_EQ(K(k).Verdrehung[1], 12.5f);
}

// ---- actuator kinds -----------------------------------------------------------------------
TEST_F(Szene, AktorartenSetzenIhreFlags) {
  // Four actuator properties share one body, so none may clear a flag that another has set in the
  // same frame.
  const int k = Quader(0, 500, 0, 10, 10, 10);
  for (std::int16_t art : {2, 4, 8, 128}) Mit(k, KategorieAktor, art, 6);
  Bilder(1);
  EXPECT_EQ(K(k).Leuchtet, 1);
  EXPECT_FLOAT_EQ(K(k).Leuchtstaerke, 4.0f);
  EXPECT_EQ(K(k).Infrarot, 1);
  EXPECT_EQ(K(k).Magnetfeld, 1);
  EXPECT_EQ(K(k).FuehrenAngehalten, 1);
}

TEST_F(Szene, BandtexturUndAnalogesBand) {
  const int band = Quader(0, 0, 0, 1000, 20, 100);
  Eigenschaft& p = Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
  Bilder(1);
  EXPECT_NEAR(K(band).Bandtexturversatz, 1.0f - 0.002f, 1e-5f);
  p.Ausloesung = AusloesungAnalogerAusgangSPS;
  Verdrahte(p, AnalogAus(1));
  St().WertAA[1] = 5.0;
  // The texture offset runs downwards, so the check takes the value before minus the value after.
  // At 5 of 10 V the factor is 0.5 and the step halves from 0.002 to 0.001.
  const float vorher = K(band).Bandtexturversatz;
  Bilder(1);
  EXPECT_NEAR(vorher - K(band).Bandtexturversatz, 0.001f, 1e-5f);
  EXPECT_FLOAT_EQ(sim->Fuehrungsfaktor, 0.5f);
  St().WertAA[1] = 0.0;
  // At 0 V the direction flag goes off but Fuehrungsfaktor keeps its last value. Whether the belt
  // runs can therefore be read from FuehrungPlusX, not from the factor.
  Bilder(1);
  EXPECT_EQ(K(band).FuehrungPlusX, 0);
  EXPECT_FLOAT_EQ(sim->Fuehrungsfaktor, 0.5f);
}

TEST_F(Szene, DimmerRamptInZweihundertBildernAufZwei) {
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& p = Mit(k, KategorieAktor, 512, AusloesungAusgangSPS);
  Verdrahte(p, Ausgang(1, 1));
  SetzeAusgang(1, 1, true);
  // 200 frames to 2.0 means about 0.01 a frame, so 199 frames end near 1.99. The 20 further frames
  // leave room for rounding and show that the value stops at 2.0.
  Bilder(199);
  EXPECT_LT(K(k).Leuchtstaerke, 2.0f);
  Bilder(20);
  EXPECT_FLOAT_EQ(K(k).Leuchtstaerke, 2.0f);
}

// The reader's Kommentar holds "start:length" in the input image. With no medium the first two
// bytes become 0xFF; with one, its Text is copied to the start address.
TEST_F(Szene, RfidLesenUndSchreiben) {
  const int kopf = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& lesen = Mit(kopf, KategorieAktor, 8192, 6);
  std::strcpy(lesen.Kommentar, "1024:16");
  Bilder(1);
  SpsSpeicher& sp = SpsSpeicherTabelle[0];
  EXPECT_EQ(sp.Daten.PE[1024], 0xFF);  // no medium in front
  EXPECT_EQ(sp.Daten.PE[1025], 0xFF);
  EXPECT_EQ(sp.Daten.PE[1026], 0x00);
  const int traeger = Quader(30, 50, 0, 20, 20, 20);
  Eigenschaft& medium = Mit(traeger, KategorieAktor, ArtRFIDMedium, 0);
  std::strcpy(medium.Kommentar, "0:16");
  std::strcpy(K(traeger).Text, "Werkstueck 42");
  Bilder(1);
  EXPECT_EQ(std::memcmp(sp.Daten.PE + 1024, "Werkstueck 42", 13), 0);
  // Malformed ranges do nothing.
  std::strcpy(lesen.Kommentar, "12:x");
  // Clears the area around address 12 first. The medium is still in front of the head, so a range
  // wrongly accepted from "12:x" would leave its mark there.
  std::memset(sp.Daten.PE, 0, 16);
  Bilder(1);
  EXPECT_EQ(sp.Daten.PE[12], 0);
}

struct RfidText {
  const char* text;
  bool gueltig;
  // The defaults let rows with an invalid text leave out both numbers.
  int start = 0, laenge = 0;
};
class RfidBereich : public ::testing::TestWithParam<RfidText> {};
TEST_P(RfidBereich, Strikt) {
  // No row expects -7, so a value that was not written is noticed. After a refusal the two outputs
  // are not checked.
  int s = -7, l = -7;
  EXPECT_EQ(LeseRFIDBereich(GetParam().text, s, l), GetParam().gueltig);
  if (!GetParam().gueltig) return;
  EXPECT_EQ(s, GetParam().start);
  EXPECT_EQ(l, GetParam().laenge);
}
// Too long a range is shortened, not refused: 200 becomes 127, and 4090:16 keeps 6 so that it ends
// at 4096. A start of 4096, a length of 0, a sign, a leading blank or trailing characters make the
// text invalid.
INSTANTIATE_TEST_SUITE_P(Texte, RfidBereich,
                         ::testing::Values(RfidText{"1024:16", true, 1024, 16}, RfidText{"0:200", true, 0, 127},
                                           RfidText{"4090:16", true, 4090, 6}, RfidText{"4096:1", false},
                                           RfidText{"-1:4", false}, RfidText{"12", false}, RfidText{":4", false},
                                           RfidText{"3:", false}, RfidText{"3:4x", false}, RfidText{" 3:4", false},
                                           RfidText{"3:0", false}));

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
  sim->Beziehungen.TransformiereKoerperInWelt(sensor);
  Eigenschaft& s = Mit(sensor, KategorieSensor, 16, SignalausgabeEingangSPS);
  // The sensor at x = 250 reaches back to x = 100. The slide's front face starts at 10, out of
  // range, and stops at 110, which is 140 away.
  s.NegGrenze = 150.0f;
  Verdrahte(s, Eingang(0, 3));

  Bilder(5);
  EXPECT_EQ(K(schlitten).Versatz[0], 0.0f);
  EXPECT_FALSE(EingangGesetzt(0, 3));

  SetzeAusgang(0, 0, true);
  Bilder(10);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], 50.0f);
  // Thirty more steps of 5 would lead to 200; the limit stops the slide at 100.
  Bilder(30);
  EXPECT_FLOAT_EQ(K(schlitten).Versatz[0], 100.0f);
  EXPECT_FLOAT_EQ(MaxX(schlitten), 110.0f);
  Bilder(1);
  EXPECT_TRUE(EingangGesetzt(0, 3));
  EXPECT_EQ(St().BildDE[0], 0x08);  // nothing else written
}

struct Saugabstand {
  float luecke;  // part top below the cup's centre
  bool greift;
};
class Sauger : public Szene, public ::testing::WithParamInterface<Saugabstand> {};

TEST_P(Sauger, GreiftNurInnerhalbDerReichweite) {
  const int tisch = Quader(0, 0, 0, 200, 20, 200);
  const int teil = Quader(0, 30, 0, 40, 40, 40, FlagFrei);
  // The part stands on the table top at y = 10 and ends at y = 50, so luecke is measured from
  // there to the cup's centre. At 2 the cup, with its half height of 5, already dips into the part
  // and must still grip.
  const int sauger = Quader(0, 50 + GetParam().luecke, 0, 10, 10, 10);
  Eigenschaft& saugen = Mit(sauger, KategorieAktor, 64, AusloesungAusgangSPS);
  Verdrahte(saugen, Ausgang(1, 0));
  // The part has to rest on the table first, so that a later change of Basis can only come from
  // the suction.
  Bilder(2);
  ASSERT_EQ(K(teil).Basis, tisch);
  SetzeAusgang(1, 0, true);
  Bilder(1);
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

// Both cups hang 3 above the part's top and within its outline, and both suck from the first frame
// on. The one created first gets the part, and the second must not take it over in the next frame.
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

}  // namespace
