// Case tables: triggers, axis branches, actuator and sensor kinds, mass and
// axis values, belt snapping, RFID ranges and the wired signal access.

#include <cstring>

#include "Szene.h"

namespace {

// ---- triggers -----------------------------------------------------------------------
// The actuator "Spannung führen 24 V" shows its trigger's active value.
struct Ausloesefall {
  // The table's name becomes part of the test's name, so it has to be unique and made of letters
  // and digits.
  const char* name;
  std::int16_t ausloesung;
  int ziel;       // 0 none, 1 plain box ahead, 2 steel, 3 bright, 4 24 V source, 5 infrared, 6 magnet
  // The gap starts at the actuator's face, but the ray starts at its centre, 5 further back. A gap
  // of 144.9 is therefore a distance of 149.9, just inside the infrared limit of 150, while 145
  // lands exactly on the limit and no longer counts.
  float abstand;  // gap between the two boxes along X
  bool ausgang;   // PLC output bit
  int erwartet;
};

class Ausloeser : public Szene, public ::testing::WithParamInterface<Ausloesefall> {};

// The actuator's voltage flag stands in for the trigger's result, so one check serves each trigger
// kind. The output is wired in all cases, but it matters only to the triggers that read it: in the
// others the bit stays off and the neighbouring body decides.
TEST_P(Ausloeser, AktiverWert) {
  const Ausloesefall& f = GetParam();
  const int aktor = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& p = Mit(aktor, KategorieAktor, 1, f.ausloesung);
  // The infrared cases trigger at 149.9 in spite of this range of 100, so that trigger does not
  // use it. The capacitive ones do: gaps of 80 and 120 are distances of 85 and 125.
  p.NegGrenze = 100.0f;  // range of the proximity triggers
  Verdrahte(p, Ausgang(0, 2));
  SetzeAusgang(0, 2, f.ausgang);
  if (f.ziel) {
    // The actuator's half width, the gap and the target's half width add up to the target's
    // centre.
    const int z = Quader(5 + f.abstand + 10, 50, 0, 20, 20, 20);
    K(z).Material = f.ziel == 2 ? 0 : 3;
    // The dark colour has 9F in each channel, one step below the smallest channel of the bright
    // one, so the two cases sit close on either side of the brightness limit.
    K(z).Farbe = f.ziel == 3 ? static_cast<std::int32_t>(0xFFA0B0C0u) : static_cast<std::int32_t>(0xFF9F9F9Fu);
    if (f.ziel == 4) {
      Mit(z, KategorieAktor, 1, 6);  // a permanent 24 V source
      K(z).Spannung = 1;
    }
    if (f.ziel == 5) Mit(z, KategorieAktor, 4, 6);  // permanent emitters
    if (f.ziel == 6) Mit(z, KategorieAktor, 8, 6);
    Bilder(1);  // the emitters come on
  }
  // The emitters were created after the actuator. With them already on from the frame before, this
  // frame's result does not depend on the order of the walk.
  Bilder(1);
  EXPECT_EQ(K(aktor).Spannung, f.erwartet);
}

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

// Voltage has to pass through both followers within one frame, and it has to vanish just as fast.
// The second half matters most: followers that kept feeding on each other's old state would stay
// on after the source is switched off.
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
  sim->Beziehungen.TransformiereKoerperInWelt(zweiter);
  sim->Beziehungen.TransformiereKoerperInWelt(dritter);
  SetzeAusgang(0, 4, true);
  Bilder(1);
  EXPECT_EQ(K(quelle).Spannung, 1);
  EXPECT_EQ(K(zweiter).Spannung, 1);
  EXPECT_EQ(K(dritter).Spannung, 1);
  // The source names itself as the origin of the voltage, because its own PLC output feeds it.
  EXPECT_EQ(q.Laufverweis, q.Kennung);
  SetzeAusgang(0, 4, false);
  Bilder(1);
  EXPECT_EQ(K(quelle).Spannung, 0);
  EXPECT_EQ(K(zweiter).Spannung, 0);
  EXPECT_EQ(K(dritter).Spannung, 0);
}

// ---- axis branches -------------------------------------------------------------------------
struct Achsfall {
  const char* name;
  // The kind picks both axis and direction. For translation, 1, 4 and 16 run in the plus direction
  // of X, Y and Z, and 2, 8 and 32 in the minus direction. For rotation the first group turns
  // clockwise, which lowers the angle. A reset value of 2 makes an inactive axis travel back.
  std::int16_t kategorie, art, ausloesung, rueckstellung;
  bool aktiv;
  // Plus and clockwise axes end at the upper limit, minus and counterclockwise axes at the lower
  // one. Clockwise turning uses the limit's magnitude: a limit of 90 or -90 both mean an angle of
  // -90.
  float neg, pos;
  // Without its flag a limit is ignored on the way out: 98 + 5 gives 103 although the limit says
  // 100. The way back still stops at the opposite limit without a flag, as when 50 returns only to
  // 48.
  int negGesetzt, posGesetzt;
  float start;   // the coordinate the kind changes
  // The voltage sets a target as a share of 10 V: 2.5 V on a limit of 200 gives 50. The axis is
  // there after one frame, whether it starts at 0 or at 80, so the speed of 5 plays no part.
  float analog;  // analog output 0 (volts)
  float erwartet;
};

class Achsen : public Szene, public ::testing::WithParamInterface<Achsfall> {};

// Kinds 1 and 2 map to X, 4 and 8 to Y, and the remaining ones used here, 16 and 32, to Z. The
// same mapping serves translation and rotation.
int AchseVon(std::int16_t art) { return art == 1 || art == 2 ? 0 : (art == 4 || art == 8 ? 1 : 2); }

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
  // Trigger 12 reads a voltage, so it must be wired to an analog point. The other rows use a
  // digital output bit.
  Verdrahte(p, f.ausloesung == 12 ? AnalogAus(0) : Ausgang(0, 5));
  SetzeAusgang(0, 5, f.aktiv);
  St().WertAA[0] = f.analog;
  float* werte = f.kategorie == KategorieRotation ? K(k).Verdrehung : K(k).Verschiebung;
  werte[AchseVon(f.art)] = f.start;
  // The start value was written straight into the body, so its world data must catch up before the
  // frame moves it on.
  sim->Beziehungen.TransformiereKoerperInWelt(k);
  Bilder(1);
  EXPECT_NEAR(werte[AchseVon(f.art)], f.erwartet, 1e-3f);
}

// One frame at speed 5 separates the branches. 97 + 5 would pass 100 and is cut to 100. A rotation
// without a limit keeps only the remainder of a full turn: -362 - 5 = -367 becomes -7, and 362 + 5
// = 367 becomes 7. Retraction moves towards zero, so -50 becomes -45.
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

// Each pulse moves the axis by one limit of 100, which takes 20 frames at speed 5. The other 40
// frames show that a held output does not start a second step.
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
    Bilder(60);
    EXPECT_FLOAT_EQ(K(k).Versatz[0], 100.0f * puls) << puls;
    SetzeAusgang(0, 6, false);
    // One frame with the output off ends the pulse. The next switch-on then counts as a new one
    // and moves the target another 100 on.
    Bilder(1);
  }
}

// A servo axis turns by the step handed to it and by nothing else: neither the speed nor the limit
// of 1 holds back the 12.5. The step is used up in the frame, so without a new one the second
// frame leaves the angle alone.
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
  const int k = Quader(0, 500, 0, 10, 10, 10);
  // Four properties share one body, and each sets its own flag without clearing the others.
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
  // The step of 2 on a length of 1000 is 0.002. Moving back from 0 would go negative, so the
  // offset wraps to 0.998.
  EXPECT_NEAR(K(band).Bandtexturversatz, 1.0f - 0.002f, 1e-5f);
  // The property is switched to analog in place. 5 V of 10 V halves the lead factor, and with it
  // the texture step, to 0.001.
  p.Ausloesung = AusloesungAnalogerAusgangSPS;
  Verdrahte(p, AnalogAus(1));
  St().WertAA[1] = 5.0;
  const float vorher = K(band).Bandtexturversatz;
  Bilder(1);
  EXPECT_NEAR(vorher - K(band).Bandtexturversatz, 0.001f, 1e-5f);
  EXPECT_FLOAT_EQ(sim->Fuehrungsfaktor, 0.5f);
  St().WertAA[1] = 0.0;
  Bilder(1);
  EXPECT_EQ(K(band).FuehrungPlusX, 0);
  // At 0 V the belt's flag goes off, but the lead factor keeps its last value. Code that reads the
  // factor has to check the flag first.
  EXPECT_FLOAT_EQ(sim->Fuehrungsfaktor, 0.5f);
}

// The brightness climbs in equal parts towards 2. After 199 frames it is still below, and the 20
// extra frames take up rounding in the sum and show that it does not climb past 2.
TEST_F(Szene, DimmerRamptInZweihundertBildernAufZwei) {
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& p = Mit(k, KategorieAktor, 512, AusloesungAusgangSPS);
  Verdrahte(p, Ausgang(1, 1));
  SetzeAusgang(1, 1, true);
  Bilder(199);
  EXPECT_LT(K(k).Leuchtstaerke, 2.0f);
  Bilder(20);
  EXPECT_FLOAT_EQ(K(k).Leuchtstaerke, 2.0f);
}

// The head's comment text gives the target range in the PLC inputs as start and length. With no
// medium in front, the range is filled with two bytes of 0xFF followed by zeros. With one in
// front, the medium's text is copied there instead.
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
  // The inputs are cleared first so that a write starting at byte 12 would show up.
  std::memset(sp.Daten.PE, 0, 16);
  Bilder(1);
  EXPECT_EQ(sp.Daten.PE[12], 0);
}

struct RfidText {
  const char* text;
  bool gueltig;
  int start = 0, laenge = 0;
};
class RfidBereich : public ::testing::TestWithParam<RfidText> {};
// The range check is a plain function and needs no station. For rejected text only the return
// value is checked, so callers should not rely on the two results then.
TEST_P(RfidBereich, Strikt) {
  int s = -7, l = -7;
  EXPECT_EQ(LeseRFIDBereich(GetParam().text, s, l), GetParam().gueltig);
  if (!GetParam().gueltig) return;
  EXPECT_EQ(s, GetParam().start);
  EXPECT_EQ(l, GetParam().laenge);
}
// The length is capped at 127, and at the end of the 4096 byte area: from 4090 only 6 bytes are
// left. A start of 4096 is already outside. Signs, leading blanks, trailing characters, missing
// numbers and a length of zero are rejected, not repaired.
INSTANTIATE_TEST_SUITE_P(Texte, RfidBereich,
                         ::testing::Values(RfidText{"1024:16", true, 1024, 16}, RfidText{"0:200", true, 0, 127},
                                           RfidText{"4090:16", true, 4090, 6}, RfidText{"4096:1", false},
                                           RfidText{"-1:4", false}, RfidText{"12", false}, RfidText{":4", false},
                                           RfidText{"3:", false}, RfidText{"3:4x", false}, RfidText{" 3:4", false},
                                           RfidText{"3:0", false}));

// ---- sensor kinds with analog values ----------------------------------------------------------
struct Sensorfall {
  const char* name;
  std::int16_t art;
  float reichweite;
  // Unlike the trigger table, this gap starts at the sensor's centre, so it equals the measured
  // distance.
  float abstand;  // gap to the target along X, < 0: none
  int material;
  float leuchte;
  float erwartet;  // on the analog output; the inverted one reads 10 - this
};
class AnalogSensoren : public Szene, public ::testing::WithParamInterface<Sensorfall> {};

// Two properties of the same kind sit on one body. Trigger 3 writes the value and trigger 7 writes
// 10 minus the value, each to its own analog input. A distance of 50 in a range of 100 gives 5 V.
// With nothing in range the distance sensor reads a full 10 V, and so does the inductive one for
// wood or for no material.
TEST_P(AnalogSensoren, WertUndInvertierterWert) {
  const Sensorfall& f = GetParam();
  const int k = Quader(0, 50, 0, 10, 10, 10);
  if (f.abstand >= 0.0f) {
    const int z = Quader(f.abstand + 10, 50, 0, 20, 20, 20);
    K(z).Material = f.material;
    // A light level of 1 reads as 5 V. Level 4 would exceed the scale and is held at 10 V.
    K(z).Leuchtstaerke = f.leuchte;
  }
  Eigenschaft& a = Mit(k, KategorieSensor, f.art, 3);
  a.NegGrenze = f.reichweite;
  Verdrahte(a, AnalogEin(0));
  Eigenschaft& b = Mit(k, KategorieSensor, f.art, 7);
  b.NegGrenze = f.reichweite;
  Verdrahte(b, AnalogEin(1));
  Bilder(1);
  EXPECT_NEAR(St().WertAE[0], f.erwartet, 1e-4);
  EXPECT_NEAR(St().WertAE[1], 10.0 - f.erwartet, 1e-4);
}

// Distances are from the sensor's centre to the target's near face.
INSTANTIATE_TEST_SUITE_P(Arten, AnalogSensoren,
                         ::testing::Values(Sensorfall{"Entfernung50", 2, 100, 50, 3, 0, 5.0f},
                                           Sensorfall{"EntfernungNichts", 2, 100, -1, 3, 0, 10.0f},
                                           Sensorfall{"EntfernungAusserReichweite", 2, 100, 150, 3, 0, 10.0f},
                                           Sensorfall{"InduktivStahl", 1024, 100, 20, 0, 0, 0.0f},
                                           Sensorfall{"InduktivAluminium", 1024, 100, 20, 1, 0, 3.5f},
                                           Sensorfall{"InduktivMessing", 1024, 100, 20, 2, 0, 2.9f},
                                           Sensorfall{"InduktivHolz", 1024, 100, 20, 5, 0, 10.0f},
                                           Sensorfall{"InduktivOhneMaterial", 1024, 100, 20, -1, 0, 10.0f},
                                           Sensorfall{"HelligkeitDimmer", 8192, 100, 20, 3, 1.0f, 5.0f},
                                           Sensorfall{"HelligkeitLampeBegrenzt", 8192, 100, 20, 3, 4.0f, 10.0f}),
                         [](const ::testing::TestParamInfo<Sensorfall>& i) { return std::string(i.param.name); });

// With no target this kind writes nothing at all, unlike the distance sensor, which reports 10 V.
// The preset value must therefore survive the frame exactly.
TEST_F(Szene, HelligkeitOhneZielBehaeltDenLetztenWert) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& a = Mit(k, KategorieSensor, 8192, 3);
  a.NegGrenze = 100.0f;
  Verdrahte(a, AnalogEin(0));
  St().WertAE[0] = 3.25;
  Bilder(1);
  EXPECT_EQ(St().WertAE[0], 3.25);
}

// The range of 5 stands for 5 kg at 10 V, so the 2 kg part gives 2 / 5 x 10 = 4 V, and 6 V on the
// inverted input. The part starts with its underside exactly on the scale's top at y = 5.
TEST_F(Szene, WiegenMisstWasAufDerWaageLiegt) {
  const int waage = Quader(0, 0, 0, 200, 10, 200);
  Eigenschaft& w = Mit(waage, KategorieSensor, 512, 3);
  w.NegGrenze = 5.0f;
  Verdrahte(w, AnalogEin(0));
  Eigenschaft& wi = Mit(waage, KategorieSensor, 512, 7);
  wi.NegGrenze = 5.0f;
  Verdrahte(wi, AnalogEin(1));
  // 100 x 100 x 25.3164 mm of steel: 2.0 kg.
  const int teil = Quader(0, 5 + 12.6582f, 0, 100, 25.3164f, 100, FlagFrei);
  Bilder(2);
  // The scale weighs what has it as base, so the voltages mean something only once the part is
  // registered there.
  ASSERT_EQ(K(teil).Basis, waage);
  EXPECT_NEAR(St().WertAE[0], 4.0, 1e-3);
  EXPECT_NEAR(St().WertAE[1], 6.0, 1e-3);
}

// The sensor needs both ends of the axis, which come from two properties: 300 from the first and
// -100 from the second. The second has no trigger and only supplies its limit. The travel of 200
// is divided by the whole span of 400, which gives 5 V.
TEST_F(Szene, WeggeberZeigtDieStellungDerAchse) {
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& a = Mit(k, KategorieTranslation, 1, 6);
  a.PosGrenze = 300.0f;
  a.PosGrenzeGesetzt = 1;
  a.Geschwindigkeit = 10.0f;
  Eigenschaft& b = Mit(k, KategorieTranslation, 2, 0);
  b.NegGrenze = -100.0f;
  b.NegGrenzeGesetzt = 1;
  Eigenschaft& s = Mit(k, KategorieSensor, 2048, 3);
  Verdrahte(s, AnalogEin(0));
  Bilder(20);
  EXPECT_FLOAT_EQ(K(k).Versatz[0], 200.0f);
  EXPECT_NEAR(St().WertAE[0], 5.0, 1e-4);
}

// The target's near face is 30 from the sensor's centre, inside the range of 50, so each of the
// three sensors detects it. What differs is the output: trigger 1 sets its bit, trigger 2 clears
// its bit, and trigger 4 leaves the image alone.
TEST_F(Szene, DigitaleSensorenUndSystemausgang) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  const int z = Quader(40, 50, 0, 20, 20, 20);
  K(z).Material = 1;
  K(z).Farbe = static_cast<std::int32_t>(0xFFFFFFFFu);
  Eigenschaft& ind = Mit(k, KategorieSensor, 8, 1);
  ind.NegGrenze = 50.0f;
  Verdrahte(ind, Eingang(1, 0));
  Eigenschaft& opt = Mit(k, KategorieSensor, 32, 2);
  opt.NegGrenze = 50.0f;
  Verdrahte(opt, Eingang(1, 1));
  Eigenschaft& sys = Mit(k, KategorieSensor, 16, 4);  // "Eingang System": not written
  sys.NegGrenze = 50.0f;
  Verdrahte(sys, Eingang(1, 2));
  // Bits 1 and 2 are preset. Afterwards bit 0 is set, bit 1 is cleared and bit 2 is untouched,
  // which makes 0x05.
  St().BildDE[1] = 0x06;
  Bilder(1);
  EXPECT_EQ(St().BildDE[1], 0x05);
}

// A switch changes state once per click, however many frames the click lasts. It therefore has to
// remember that it already reacted, and the frames without a click make it ready for the next
// change. The body's offset of 3 in Y follows the state.
TEST_F(Szene, SchalterSchaltetJeKlickEinmal) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& s = Mit(k, KategorieSensor, 256, 1);
  s.PosGrenze = 3.0f;
  s.PosGrenzeGesetzt = 1;
  Verdrahte(s, Eingang(0, 7));
  sim->Klickelement = k;
  Bilder(5);  // held down over several frames
  EXPECT_TRUE(EingangGesetzt(0, 7));
  EXPECT_FLOAT_EQ(K(k).Versatz[1], 3.0f);
  sim->Klickelement = -1;
  Bilder(3);
  EXPECT_TRUE(EingangGesetzt(0, 7));
  sim->Klickelement = k;
  Bilder(2);
  EXPECT_FALSE(EingangGesetzt(0, 7));
  EXPECT_FLOAT_EQ(K(k).Versatz[1], 0.0f);
}

// A pushbutton has no memory of its own state and is on only while held. The space bar keeps the
// last clicked button pressed after the mouse lets go, and releasing the bar returns the body to
// its old height.
TEST_F(Szene, TasterNurSolangeGedrueckt) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& s = Mit(k, KategorieSensor, 4, 1);
  s.PosGrenze = 3.0f;
  s.PosGrenzeGesetzt = 1;
  Verdrahte(s, Eingang(0, 6));
  sim->Klickelement = k;
  Bilder(2);
  EXPECT_TRUE(EingangGesetzt(0, 6));
  sim->Klickelement = -1;
  sim->Leertaste = 1;
  Bilder(2);
  EXPECT_TRUE(EingangGesetzt(0, 6));
  sim->Leertaste = 0;
  Bilder(1);
  EXPECT_FALSE(EingangGesetzt(0, 6));
  EXPECT_FLOAT_EQ(K(k).Versatz[1], 0.0f);
}

// ---- mass and axis values ----------------------------------------------------------------------
struct Massefall {
  // The index selects a density. The box has 100 cubic centimetres, so 0.79 kg for index 0 means
  // 7.9 g per cubic centimetre. An unset index of -1 and the index 9 are treated like steel.
  int material;
  float erwartet;
};
class Masse : public Szene, public ::testing::WithParamInterface<Massefall> {};
// No frame is run: the mass comes from the world box that Quader has already set up. A component
// with a single member must weigh exactly as much as that member.
TEST_P(Masse, AusDerWeltbox) {
  const int k = Quader(0, 0, 0, 100, 50, 20);
  K(k).Material = GetParam().material;
  Komponentendaten& c = St().Komponentenliste[0];
  St().Komponentenanzahl = 1;
  ASSERT_TRUE(c.Mitglieder.Anlegen(1));
  c.Mitgliederanzahl = 1;
  c.Mitglieder[0] = k;
  EXPECT_NEAR(sim->ErmittleMasse(KomponentenVerweis(0)), GetParam().erwartet, 0.005f);
  EXPECT_NEAR(sim->ErmittleMasse(k), GetParam().erwartet, 0.005f);
}
INSTANTIATE_TEST_SUITE_P(Materialien, Masse,
                         ::testing::Values(Massefall{0, 0.79f}, Massefall{5, 0.07f}, Massefall{-1, 0.79f},
                                           Massefall{9, 0.79f}, Massefall{2, 0.84f}));

// The axis value is the offset divided by the span of both limits, times 10. Here the upper limit
// comes from one property and the lower from another: 200 / (100 + 300) x 10 = 5. Without a
// rotation property the rotation value is 0.
TEST(Achswert, GrenzenUndAchsen) {
  Koerperdaten k;
  Eigenschaft a;
  a.Kategorie = KategorieTranslation;
  a.Art = 1;
  a.PosGrenze = 300.0f;
  a.PosGrenzeGesetzt = 1;
  Eigenschaft b = a;
  b.Art = 2;
  b.NegGrenze = -100.0f;
  b.NegGrenzeGesetzt = 1;
  b.PosGrenzeGesetzt = 0;
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, a));
  ASSERT_TRUE(FuegeEigenschaftHinzu(k, b));
  k.Versatz[0] = 200.0f;
  EXPECT_FLOAT_EQ(LeseAchswertLinear(k), 5.0f);
  EXPECT_FLOAT_EQ(LeseAchswertRotation(k), 0.0f);

  Koerperdaten ohneGrenzen;
  Eigenschaft c = a;
  // Clearing the flag removes the only limit, leaving a span of zero. The function has to return 0
  // here instead of dividing.
  c.PosGrenzeGesetzt = 0;
  ASSERT_TRUE(FuegeEigenschaftHinzu(ohneGrenzen, c));
  ohneGrenzen.Versatz[0] = 50.0f;
  EXPECT_EQ(LeseAchswertLinear(ohneGrenzen), 0.0f);  // |L| + |U| = 0

  Koerperdaten yDannX;
  Eigenschaft y = a;
  y.Art = 4;
  y.PosGrenze = 20.0f;
  ASSERT_TRUE(FuegeEigenschaftHinzu(yDannX, y));
  ASSERT_TRUE(FuegeEigenschaftHinzu(yDannX, a));
  yDannX.Versatz[0] = 150.0f;
  yDannX.Versatz[1] = 10.0f;
  // Both axes are at half their range, 10 of 20 in Y and 150 of 300 in X. The result is the value
  // of one axis, not the sum of the two.
  EXPECT_FLOAT_EQ(LeseAchswertLinear(yDannX), 5.0f);
  EXPECT_EQ(LeseAchswertLinear(Koerperdaten{}), 0.0f);
}

// ---- belt snapping ----------------------------------------------------------------------------
struct Rastfall {
  float winkel, erwartet;
};
class Gleitwinkel : public ::testing::TestWithParam<Rastfall> {};
// Angles are rounded to the nearest multiple of 30. Exactly half way goes towards zero for both
// signs, so 15 and -15 both give 0. A full turn is not folded back: 359 becomes 360, not 0.
TEST_P(Gleitwinkel, NaechstesVielfachesVonDreissig) {
  EXPECT_FLOAT_EQ(RasteGleitwinkel(GetParam().winkel), GetParam().erwartet);
}
INSTANTIATE_TEST_SUITE_P(Werte, Gleitwinkel,
                         ::testing::Values(Rastfall{44, 30}, Rastfall{46, 60}, Rastfall{-44, -30}, Rastfall{-46, -60},
                                           Rastfall{15, 0}, Rastfall{-15, 0}, Rastfall{0, 0}, Rastfall{90, 90},
                                           Rastfall{359, 360}));

// The two lengths enclose the limit: a belt of 100 still counts as short and one of 101 does not.
// Four frames at 2 give 8 on the longer belt and a quarter of that, 2, on the short one.
TEST_F(Szene, KurzesBandFoerdertEinViertelSoWeit) {
  float weg[2] = {0, 0};
  const float laengen[2] = {100, 101};
  for (int i = 0; i < 2; ++i) {
    // The station is torn down and built again within the test, so the second belt starts with an
    // empty body list and no part left over from the first.
    TearDown();
    SetUp();
    const int band = Quader(0, 10, 0, laengen[i], 20, 100);
    Mit(band, KategorieAktor, ArtFuehrenPlusX0, 6);
    const int teil = Quader(0, 40, 0, 20, 40, 20, FlagFrei);
    Bilder(2);
    const float vorher = MinX(teil);
    Bilder(4);
    weg[i] = MinX(teil) - vorher;
  }
  EXPECT_NEAR(weg[0], 0.25f * 8.0f, 1e-3f);
  EXPECT_NEAR(weg[1], 8.0f, 1e-3f);
}

// A belt moves a part only if exactly one direction is running and a property exists for that
// direction. The property's trigger is 0, so it supplies the direction without switching the belt
// on.
TEST_F(Szene, BandMitBeidenLaufrichtungenUndFalscherArtFoerdertNicht) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Mit(band, KategorieAktor, ArtFuehrenMinusX0, 0);
  const int teil = Quader(0, 40, 0, 20, 40, 20, FlagFrei);
  Bilder(2);
  ASSERT_EQ(K(teil).Basis, band);
  K(band).FuehrungPlusX = 1;  // forward running, but only a backward property
  const float x = MinX(teil);
  // Called directly, so that no frame walk comes between setting the flag by hand and checking the
  // position.
  sim->FoerdereAufBand(teil, band);
  EXPECT_EQ(MinX(teil), x);
  K(band).FuehrungMinusX = 1;  // both directions: nothing
  sim->FoerdereAufBand(teil, band);
  EXPECT_EQ(MinX(teil), x);
  // Refusing to transport must leave pushing allowed.
  EXPECT_EQ(sim->SchiebenErlaubt, 1);
}

// ---- wired signal access -------------------------------------------------------------------------
class Verdrahtung : public Szene {
 protected:
  // The order of the two ends is free: the tests put the signal on either side and expect the same
  // result.
  void Draht(Signalkennung a, Signalkennung b, int typ = 0) {
    Verbindung v;
    v.KennungA = a;
    v.KennungB = b;
    v.Typ = typ;
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }
  static Signalkennung Io(int i) { return BildeKennung(SignalartStationsIO, 0, i); }
  static Signalkennung Sig(int i) { return BildeKennung(SignalartListe, 0, i); }
};

// Points are numbered through the areas in order. With 2 input bytes, points 0 to 15 are inputs
// and the outputs start at 16, so point 19 is output bit 3, or 0x08. Point 13 is input byte 1, bit
// 5, or 0x20.
TEST_F(Verdrahtung, BitlageNachAufteilung) {
  St().AnzahlDE = 2;
  St().AnzahlDA = 1;
  Draht(Sig(1), Io(19));
  Draht(Io(13), Sig(2));
  St().BildDA[0] = 0x08;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 1);
  // Each bit but the wired one is set, so reading a wrong position would return 1.
  St().BildDA[0] = 0xF7;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
  // Any nonzero value sets the one wired bit. The 5 is not written as a bit pattern.
  SchreibeDigitalEingang(Sig(2), 5);
  EXPECT_EQ(St().BildDE[1], 0x20);
  SchreibeDigitalEingang(Sig(2), 0);
  EXPECT_EQ(St().BildDE[1], 0x00);
}

// One signal has two wires, to output bits 0 and 1. The wire added first decides, no matter which
// end the signal is on, and the second is not combined with it.
TEST_F(Verdrahtung, FruehererDrahtEntscheidet) {
  Draht(Io(16), Sig(3));
  Draht(Sig(3), Io(17));
  St().BildDA[0] = 0x02;
  EXPECT_EQ(LeseDigitalAusgang(Sig(3)), 0);
  St().BildDA[0] = 0x01;
  EXPECT_EQ(LeseDigitalAusgang(Sig(3)), 1);
}

// The AS-i points follow the normal ones: 8 inputs, 8 outputs, 2 analog inputs and 2 analog
// outputs take 0 to 19. Three nodes with 4 inputs each take 20 to 31, and their outputs take 32 to
// 43. A slave's byte holds inputs in the low half and outputs in the high half. Point 27 is thus
// slave 1, input 3, or 0x08, and point 43 is slave 2, output 3, or 0x80.
TEST_F(Verdrahtung, ASiBloecke) {
  St().AnzahlDE = 1;
  St().AnzahlDA = 1;
  St().AnzahlAE = 2;
  St().AnzahlAA = 2;
  St().ASI_Enabled = 1;
  St().ASI_Knoten = 3;
  Draht(Sig(1), Io(20), VerbindungstypASi);
  Draht(Sig(2), Io(27), VerbindungstypASi);
  Draht(Sig(3), Io(32), VerbindungstypASi);
  Draht(Sig(4), Io(43), VerbindungstypASi);
  SchreibeDigitalEingang(Sig(1), 1);
  SchreibeDigitalEingang(Sig(2), 1);
  EXPECT_EQ(St().ASiSlaves[0], 0x01);
  EXPECT_EQ(St().ASiSlaves[1], 0x08);
  St().ASiSlaves[0] = 0x10;
  St().ASiSlaves[2] = 0x80;
  EXPECT_EQ(LeseDigitalAusgang(Sig(3)), 1);
  EXPECT_EQ(LeseDigitalAusgang(Sig(4)), 1);
  // Written to an AS-i output or read from an AS-i input: nothing.
  SchreibeDigitalEingang(Sig(3), 1);
  EXPECT_EQ(St().ASiSlaves[0], 0x10);
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
}

// Each access function accepts only its own area and direction. A wire to another area, a wire
// without a second end and a signal without a wire all read as 0, and writes to them change
// nothing.
TEST_F(Verdrahtung, FalscheRichtungenUndUnverdrahtet) {
  Draht(Sig(1), Io(3));   // an input bit
  Draht(Sig(2), Io(18));  // an output bit
  Draht(Sig(3), Io(33));  // analog input 1
  Draht(Sig(4), Io(35));  // analog output 1
  Draht(Sig(5), Sig(6));  // two list signals
  Draht(Sig(7), KeineKennung);
  St().BildDE[0] = 0x08;
  // The input bit behind this wire is set, yet reading it as an output gives 0.
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
  SchreibeDigitalEingang(Sig(2), 1);
  EXPECT_EQ(St().BildDA[0], 0x00);
  SchreibeAnalogEingang(Sig(4), 7.5f);
  EXPECT_EQ(St().WertAE[1], 0.0);
  SchreibeAnalogEingang(Sig(3), 7.5f);
  EXPECT_EQ(St().WertAE[1], 7.5);
  SchreibeAnalogEingang(Sig(5), 1.0f);
  SchreibeAnalogEingang(Sig(99), 1.0f);
  EXPECT_EQ(LeseDigitalAusgang(Sig(7)), 0);
  EXPECT_EQ(LeseDigitalAusgang(Sig(99)), 0);
  EXPECT_EQ(LeseDigitalAusgang(KeineKennung), 0);
}

// A wire between two list signals is offered to the robots first. If none reports the signal as
// found, the value stored in the wire counts. A write goes to the robot and is stored in the wire
// as well, even when the robot has accepted it.
TEST_F(Verdrahtung, RoboterSignaleUndDrahtwert) {
  Draht(Sig(1), Sig(10));
  Draht(Sig(2), Sig(11));
  int gelesen = 0;
  std::vector<int> gesetzt;
  RoboterSignale r;
  r.LeseAusgang = [&](int, Signalkennung k, int& gefunden) {
    ++gelesen;
    gefunden = k == Sig(10) ? 0 : 1;
    return 1;
  };
  r.SetzeEingang = [&](int, Signalkennung, int w, int& gefunden) {
    gesetzt.push_back(w);
    gefunden = 1;
  };
  SetzeRoboterSignale(r);
  // No robot carries it: the value stored in the wire.
  Verbindungsliste[0].Wert = 1;
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 1);
  Verbindungsliste[0].Wert = 0;
  // The callback returned 1 here too, but with its found flag at 0 the return value is ignored.
  EXPECT_EQ(LeseDigitalAusgang(Sig(1)), 0);
  SchreibeDigitalEingang(Sig(2), 1);
  EXPECT_EQ(gesetzt, std::vector<int>{1});
  EXPECT_EQ(Verbindungsliste[1].Wert, 1);
  // Each of the two reads asked the robot once. The write did not read anything back.
  EXPECT_EQ(gelesen, 2);
}

}  // namespace
