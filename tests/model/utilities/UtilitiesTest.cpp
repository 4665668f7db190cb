/*
 * Exercises the helpers of model/Utilities.h with fixed inputs and expected results. Functions
 * without side effects run from plain tests or value tables. Functions that read or write the
 * global tables run under a fixture that resets the globals: a test fills Anwendungsdaten or
 * Stationstabelle, calls the function and reads the result back from the tables or its return
 * value. Tests that need files build them in a TempFolder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../../platform/TempFolder.h"
#include "model/Globals.h"
#include "model/Utilities.h"
#include "platform/services/TestServices.h"

namespace {

// The reset runs on both sides of a test, so that neither leftovers from before nor values set
// here can influence another test.
class Utilities : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
};

TEST_F(Utilities, MemoryFailureReportShowsTagInFehlermeldung) {
  // Declared before the scoped registration that points to it: locals are destroyed in reverse
  // order, so the registration ends while the recorder still exists.
  RecordingMessageBoxes boxes;
  ScopedService<IMessageBoxService> use(&boxes);
  MeldeSpeicherfehler(1, "CreateKugelMesh:2");
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Benötigter Speicher nicht zugeteilt in:\n\nCreateKugelMesh:2");
  EXPECT_EQ(boxes.Last().caption, "Fehlermeldung");
  EXPECT_EQ(boxes.Last().style, MB::Ok);
  MeldeSpeicherfehler(0, "LadeSimulation:1");
  MeldeSpeicherfehler(2, "LadeSimulation:1");
  EXPECT_EQ(boxes.Count(), 1u);  // only code 1 shows anything
}

struct RundeCase {
  float x;
  int n;
  float expected;
};

class RundeTable : public ::testing::TestWithParam<RundeCase> {};

// The comparison is exact, with no tolerance. Since -0 equals 0 here, the sign of a zero result is
// not checked.
TEST_P(RundeTable, SinglePrecision) {
  const RundeCase c = GetParam();
  EXPECT_EQ(Runde(c.x, c.n), c.expected) << c.x << " to " << c.n;
}

// Halves go away from zero: 2.345 at two places becomes 234.5, plus 0.5 is 235, hence 2.35. For
// 123.456789 at five places floats of that size are whole numbers: the product becomes 12345679,
// and 12345679.5 is a tie that goes to the even 12345680.
INSTANTIATE_TEST_SUITE_P(
    Table, RundeTable,
    ::testing::Values(RundeCase{2.345f, 2, 2.35f}, RundeCase{-2.345f, 2, -2.35f}, RundeCase{0.0f, 0, 0.0f},
                      RundeCase{0.0f, 2, 0.0f}, RundeCase{0.0f, 5, 0.0f}, RundeCase{-0.0f, 3, 0.0f},
                      RundeCase{1.5f, 0, 2.0f}, RundeCase{-1.5f, 0, -2.0f}, RundeCase{1.49f, 0, 1.0f},
                      RundeCase{2.44f, 1, 2.4f}, RundeCase{2.45f, 1, 2.5f}, RundeCase{0.004f, 2, 0.0f},
                      RundeCase{-0.004f, 2, 0.0f},  // 12345678.7 + 0.5 is 12345680 in single precision
                      RundeCase{123.456789f, 5, 12345680.0f / 100000.0f}, RundeCase{1234.5f, -2, 1200.0f},
                      // 10^5 x beyond 32 bits: the value stays as it is
                      RundeCase{30000.25f, 5, 30000.25f}, RundeCase{-3.0e9f, 0, -3.0e9f}));

TEST(RundeFamily, Shorthands) {
  EXPECT_EQ(RundeGanzzahl(2.5f), 3.0f);
  EXPECT_EQ(RundeEineStelle(0.25f), 0.3f);
  EXPECT_EQ(RundeZweiStellen(-1.005f), Runde(-1.005f, 2));
  EXPECT_EQ(RundeFuenfStellen(0.123456f), 0.12346f);
  const D3DXVECTOR3 v = RundeVektorZweiStellen(D3DXVECTOR3(2.345f, -2.345f, 0.0f));
  EXPECT_EQ(v.x, 2.35f);
  EXPECT_EQ(v.y, -2.35f);
  EXPECT_EQ(v.z, 0.0f);
  const D3DXVECTOR3 w = RundeVektor(D3DXVECTOR3(1.26f, 9.94f, -0.05f), 1);
  EXPECT_EQ(w.x, 1.3f);
  EXPECT_EQ(w.y, 9.9f);
  EXPECT_EQ(w.z, -0.1f);
  EXPECT_TRUE(std::isnan(Runde(NAN, 2)));
}

// The argument is limited to -1..1 first: 1.0000001 would otherwise give NaN, and -3 is treated as
// -1. The sign of zero is 0, not 1.
TEST(Numbers, ArcCosAndSign) {
  EXPECT_EQ(ArcCosBegrenzt(1.0000001f), 0.0f);
  EXPECT_FLOAT_EQ(ArcCosBegrenzt(-3.0f), std::acos(-1.0f));
  EXPECT_FLOAT_EQ(ArcCosBegrenzt(0.0f), std::acos(0.0f));
  EXPECT_EQ(Vorzeichen(-0.1f), -1.0f);
  EXPECT_EQ(Vorzeichen(0.0f), 0.0f);
  EXPECT_EQ(Vorzeichen(7.0f), 1.0f);
}

struct BinCase {
  const char* text;
  std::int32_t value;
};

class BinText : public ::testing::TestWithParam<BinCase> {};

TEST_P(BinText, Sums) { EXPECT_EQ(BinTextZuZahl(GetParam().text), GetParam().value) << GetParam().text; }

// A character other than 1 adds nothing but still takes up a place: 1x1 is 4 + 0 + 1 = 5.
// Thirty-two ones include the sign bit and give -1. In the 34-place text the leading 1 lies beyond
// 32 bits and drops out.
INSTANTIATE_TEST_SUITE_P(Table, BinText,
                         ::testing::Values(BinCase{"", 0}, BinCase{"0", 0}, BinCase{"1", 1}, BinCase{"101", 5},
                                           BinCase{"00000101", 5}, BinCase{"1x1", 5}, BinCase{"2", 0},
                                           BinCase{"10000000", 128}, BinCase{"11111111111111111111111111111111", -1},
                                           BinCase{"1000000000000000000000000000000001", 1}));  // 34 places

// The range low..high concerns decimal text; -1 for both bounds means no range.
struct HexCase {
  const char* text;
  std::int32_t low;
  std::int32_t high;
  std::int32_t value;
};

class HexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexText, Converts) {
  const HexCase c = GetParam();
  EXPECT_EQ(HexTextZuZahl(c.text, c.low, c.high), c.value) << c.text;
}

// The bounds are inclusive: 10 passes 0..10, while 12 gives 0. Decimal reading skips leading
// blanks and stops at the first foreign character, so abc gives 0. One bound of -1 does not switch
// the range off: 7 with 8 and -1 gives 0.
INSTANTIATE_TEST_SUITE_P(Table, HexText,
                         ::testing::Values(HexCase{"0x1f", -1, -1, 31},
                                           HexCase{"0X1F", 0, 10, 31},  // hex has no range check
                                           HexCase{"0xff", -1, -1, 255}, HexCase{"0x", -1, -1, 0},
                                           HexCase{"0xFFFFFFFF", -1, -1, -1},
                                           HexCase{"0x1G", -1, -1, 15},  // G counts -1: 16 - 1
                                           HexCase{"12", 0, 10, 0}, HexCase{"12", -1, -1, 12}, HexCase{"10", 0, 10, 10},
                                           HexCase{"-3", -5, 5, -3}, HexCase{"-6", -5, 5, 0}, HexCase{"abc", -1, -1, 0},
                                           HexCase{"  42xyz", -1, -1, 42}, HexCase{"7", 8, -1, 0}));

// The prefix is found anywhere, but reading starts at a fixed offset of two, so here the prefix
// itself is counted as digits, with X worth -1. The sum is 0 - 256 + 16 + 0 = -240.
TEST(HexText, ZeroXAnywhereReadsFromTheThirdCharacter) {
  // "AB0X10": the characters after the first two are "0X10": 0*16^3 + (-1)*16^2 + 1*16 + 0.
  EXPECT_EQ(HexTextZuZahl("ab0x10", -1, -1), -256 + 16);
}

struct ToTextCase {
  std::int32_t value;
  int width;
  const char* bin;
  const char* hex;
};

class NumberToText : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(NumberToText, Pads) {
  const ToTextCase c = GetParam();
  EXPECT_EQ(ZahlZuBinText(c.value, c.width), c.bin);
  EXPECT_EQ(ZahlZuHexText(c.value, c.width), c.hex);
}

// Width is a minimum that pads and does not cut: 255 at width 2 keeps eight binary digits. Zero at
// width 0 still yields one digit. Negative numbers appear as their 32-bit pattern.
INSTANTIATE_TEST_SUITE_P(Table, NumberToText,
                         ::testing::Values(ToTextCase{5, 8, "00000101", "0x00000005"},
                                           ToTextCase{255, 2, "11111111", "0xFF"}, ToTextCase{10, 4, "1010", "0x000A"},
                                           ToTextCase{0, 0, "0", "0x0"}, ToTextCase{0, 3, "000", "0x000"},
                                           ToTextCase{-1, 8, "11111111111111111111111111111111", "0xFFFFFFFF"},
                                           ToTextCase{-1, 0, "11111111111111111111111111111111", "0xFFFFFFFF"},
                                           ToTextCase{4096, 1, "1000000000000", "0x1000"}));

struct NormCase {
  const char* in;
  const char* out;
};

class NormiereTable : public ::testing::TestWithParam<NormCase> {};

TEST_P(NormiereTable, Normalises) { EXPECT_EQ(NormiereZahlText(GetParam().in), GetParam().out) << GetParam().in; }

// The trailing blank marks a text made of permitted characters, even an empty one; a letter,
// slash, plus or tab gives a bare 0.00. In 1-2 each character is permitted, but reading ends at
// the minus, giving 1.00. 16777217 is 2^24 + 1, which a float cannot hold.
INSTANTIATE_TEST_SUITE_P(Table, NormiereTable,
                         ::testing::Values(NormCase{"1,5", "1.50 "}, NormCase{"1 000", "1000.00 "},
                                           NormCase{"abc", "0.00"}, NormCase{"", "0.00 "}, NormCase{"  ", "0.00 "},
                                           NormCase{"-2,345", "-2.35 "}, NormCase{"3.14159", "3.14 "},
                                           NormCase{"1/2", "0.00"}, NormCase{"1e3", "0.00"}, NormCase{"+1", "0.00"},
                                           NormCase{"1\t2", "0.00"}, NormCase{"1-2", "1.00 "}, NormCase{"0.1", "0.10 "},
                                           NormCase{"16777217", "16777216.00 "}));  // narrowed to single precision

// Reversal goes by character, not by byte: the bytes inside ö and the euro sign keep their order,
// otherwise the result would be invalid UTF-8.
TEST(Texts, ReverseKeepsUtf8Characters) {
  EXPECT_EQ(KehreStringUm("abc"), "cba");
  EXPECT_EQ(KehreStringUm(""), "");
  EXPECT_EQ(KehreStringUm("Förder"), "redröF");
  EXPECT_EQ(KehreStringUm("a\u20ACb"), "b\u20ACa");
}

// The copy has to include the nested Texture folder. Removal takes a folder and a root: a folder
// below the root is deleted, while the root itself and its parent are refused.
TEST(Folders, CopyAndGuardedRemove) {
  TempFolder t;
  std::filesystem::create_directories(t / "Projects" / "Band" / "Texture");
  WriteBytes(t / "Projects" / "Band" / "Band.prj", "[PROJEKT]\r\n");
  WriteBytes(t / "Projects" / "Band" / "Texture" / "a.bmp", "BM");
  EXPECT_TRUE(KopiereVerzeichnis(t / "Projects" / "Band", t / "Projects" / "Kopie"));
  EXPECT_EQ(ReadBytes(t / "Projects" / "Kopie" / "Texture" / "a.bmp"), "BM");
  EXPECT_FALSE(KopiereVerzeichnis(t / "Projects" / "Fehlt", t / "Projects" / "X"));
  EXPECT_FALSE(LoescheVerzeichnis(t / "Projects", t / "Projects"));
  EXPECT_FALSE(LoescheVerzeichnis(t.Path(), t / "Projects"));
  EXPECT_TRUE(LoescheVerzeichnis(t / "Projects" / "Kopie", t / "Projects"));
  EXPECT_FALSE(std::filesystem::exists(t / "Projects" / "Kopie"));
  EXPECT_TRUE(std::filesystem::exists(t / "Projects" / "Band" / "Band.prj"));
}

// A name counts when just digits follow the prefix, which rules out the variants with a sign, a
// letter, a trailing blank or nothing. ttyUSB comes before ttyACM, and within a prefix the number
// decides: 2 precedes 10, where a text sort would reverse them.
TEST_F(Utilities, ComPortsFromDeviceNodesInOrder) {
  TempFolder dev;
  for (const char* n :
       {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyUSBx", "tty0", "ttyUSB", "ttyACM+1", "ttyACM1 ", "ttyUSB-3"})
    WriteBytes(dev / n, "");
  ErmittleComPorts(dev.Path());
  // ttyS nodes need a UART behind them (a plain file has none).
  ASSERT_EQ(Anwendungsdaten.ComPortanzahl, 3);
  EXPECT_EQ(Anwendungsdaten.ComPorts[0], (dev / "ttyUSB2").string());
  EXPECT_EQ(Anwendungsdaten.ComPorts[1], (dev / "ttyUSB10").string());
  EXPECT_EQ(Anwendungsdaten.ComPorts[2], (dev / "ttyACM0").string());
  EXPECT_EQ(Anwendungsdaten.ComPorts[3], "");
}

// A folder listing has no fixed order, so finding number MaxComPorts - 1 in the last slot shows
// that the ports are sorted before the surplus is cut off.
TEST_F(Utilities, ComPortListStopsAtItsCapacity) {
  TempFolder dev;
  for (int i = 0; i < MaxComPorts + 5; ++i) WriteBytes(dev / ("ttyACM" + std::to_string(i)), "");
  ErmittleComPorts(dev.Path());
  EXPECT_EQ(Anwendungsdaten.ComPortanzahl, MaxComPorts);
  EXPECT_EQ(Anwendungsdaten.ComPorts[MaxComPorts - 1], (dev / ("ttyACM" + std::to_string(MaxComPorts - 1))).string());
}

TEST_F(Utilities, ComPortsOfAMissingFolderAreNone) {
  // A stale count is set first, so that an early return which leaves it standing is noticed.
  Anwendungsdaten.ComPortanzahl = 3;
  ErmittleComPorts("/nonexistent-korvanta");
  EXPECT_EQ(Anwendungsdaten.ComPortanzahl, 0);
}

TEST_F(Utilities, NetworkListHoldsThisComputer) {
  ErmittleNetzwerkRechner();
  ASSERT_EQ(Anwendungsdaten.Netzwerkrechneranzahl, 1);
  EXPECT_FALSE(Anwendungsdaten.Netzwerkrechner[0].empty());
  const std::string& a = Anwendungsdaten.Netzwerkadressen[0];
  int parts[4];
  char rest = 0;
  // The final %c would take a character behind the fourth number and raise the result to 5, so 4
  // means that nothing follows the address.
  EXPECT_EQ(std::sscanf(a.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &rest), 4) << a;
}

// The array starts zeroed and at most size - 1 bytes are copied, so the name stays terminated and
// a longer one is cut.
Texturname Name(const char* s) {
  Texturname n{};
  std::strncpy(n.data(), s, n.size() - 1);
  return n;
}

TEST_F(Utilities, TextureLookupIgnoresCase) {
  // The bytes D6 and F6 are Ö and ö in Windows-1252, so ignoring case has to reach beyond ASCII.
  Anwendungsdaten.Systemtexturliste.Namen = {Name("HOLZ.BMP"), Name("Band.bmp"), Name("F\xD6RDER.BMP")};
  EXPECT_EQ(SucheSystemTexture("holz.bmp"), 0);
  EXPECT_EQ(SucheSystemTexture("BAND.BMP"), 1);
  EXPECT_EQ(SucheSystemTexture("f\xF6rder.bmp"), 2);
  EXPECT_EQ(SucheSystemTexture("fehlt.bmp"), -1);
  EXPECT_EQ(SucheSystemTexture(""), -1);
  Anwendungsdaten.Systemtexturliste.Namen.clear();
  EXPECT_EQ(SucheSystemTexture("holz.bmp"), -1);
}

TEST_F(Utilities, TextureUseAndCount) {
  Stationsdaten& st = Stationstabelle[3];
  ASSERT_TRUE(st.Koerperliste.Anlegen(MaxKoerper));
  st.Koerperanzahl = 2;
  Feld<Texturname>& slots = st.Koerperliste[1].Render.Subsettexturnamen;
  ASSERT_TRUE(slots.Anlegen(3));
  slots[0] = Name("Band.bmp");
  // Slot 1 gets no name: it must not be counted, and a search for the empty name must not match
  // it.
  slots[2] = Name("Holz.bmp");
  EXPECT_EQ(IstTextureBenutzt("BAND.BMP"), 1);
  EXPECT_EQ(IstTextureBenutzt("holz.bmp"), 1);
  EXPECT_EQ(IstTextureBenutzt("Metall.bmp"), 0);
  EXPECT_EQ(IstTextureBenutzt(""), 0);
  EXPECT_EQ(ZaehleKoerperTexturen(st.Koerperliste[1]), 2);
  EXPECT_EQ(ZaehleKoerperTexturen(st.Koerperliste[0]), 0);  // no slot block
  st.Koerperanzahl = 1;                                     // bodies past the count are not looked at
  EXPECT_EQ(IstTextureBenutzt("BAND.BMP"), 0);
}

// Gives the run-time fields values that differ from their reset values, such as 2 for
// Teilmarkierung, which resets to -1, so that a forgotten field shows up.
void Dirty(Koerperdaten& b) {
  b.Selektiert = 1;
  std::strcpy(b.Text, "alt");
  b.Leuchtet = b.Infrarot = b.Magnetfeld = b.Spannung = 1;
  b.FuehrungPlusX = b.FuehrungMinusX = b.Saugen = b.FuehrenAngehalten = 1;
  b.Mitgenommen = b.Gegriffen = 1;
  b.Mitnehmer = 5;
  b.Schieberanzahl = 3;
  b.Verschiebung[1] = 10.0f;
  b.Verdrehung[2] = 45.0f;
  b.Leuchtstaerke = 4.0f;
  b.Dimmerrampe = 1.0f;
  b.Bandtexturversatz = 0.5f;
  b.Teilmarkierung = 2;
}

void ExpectClean(const Komponentendaten& c) {
  EXPECT_EQ(c.Selektiert, 0);
  EXPECT_EQ(c.Leuchtet, 0);
  EXPECT_EQ(c.Saugen, 0);
  EXPECT_EQ(c.Mitgenommen, 0);
  EXPECT_EQ(c.Mitnehmer, KeinVerweis);
  EXPECT_EQ(c.HaeltFest, 0);
  EXPECT_EQ(c.Verschiebung[0], 0.0f);
}

TEST_F(Utilities, BodyResetClearsRunTimeState) {
  Koerperdaten b;
  Dirty(b);
  b.Position[0] = 100.0f;  // not run-time state
  SetzeKoerperZurueck(b);
  EXPECT_EQ(b.Selektiert, 0);
  EXPECT_EQ(std::string(b.Text), "");
  // Dirty puts positive values here, so leftovers cannot cancel out to a zero sum.
  EXPECT_EQ(b.Leuchtet + b.Infrarot + b.Magnetfeld + b.Spannung, 0);
  EXPECT_EQ(b.FuehrungPlusX + b.FuehrungMinusX + b.Saugen + b.FuehrenAngehalten, 0);
  EXPECT_EQ(b.Mitgenommen + b.Gegriffen, 0);
  EXPECT_EQ(b.Mitnehmer, KeinVerweis);
  EXPECT_EQ(b.Schieberanzahl, 0);
  EXPECT_EQ(b.Verschiebung[1], 0.0f);
  EXPECT_EQ(b.Verdrehung[2], 0.0f);
  EXPECT_EQ(b.Leuchtstaerke + b.Dimmerrampe + b.Bandtexturversatz, 0.0f);
  EXPECT_EQ(b.Teilmarkierung, -1);
  EXPECT_EQ(b.Position[0], 100.0f);
}

// The test presets 7, 9 and 42, so these numbers in a row mean that the reset must leave the field
// alone.
struct PropertyCase {
  std::int16_t kategorie;
  std::int16_t art;
  std::int32_t laufzustand;  // expected after the reset
  std::int32_t taktzahl;
  std::int32_t teil;  // PosGrenzeGesetzt
  const char* text;
};

// WithParamInterface adds just the parameter, because Utilities already brings the googletest
// base; TestWithParam would bring a second one.
class FirstPropertyReset : public Utilities, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(FirstPropertyReset, ByCategory) {
  const PropertyCase c = GetParam();
  Koerperdaten b;
  Eigenschaft e;
  e.Kategorie = c.kategorie;
  e.Art = c.art;
  e.Laufzustand = 7;
  e.Taktzahl = 9;
  e.PosGrenzeGesetzt = 42;
  std::strcpy(e.Kommentar, "RFID-Daten 0815");
  ASSERT_TRUE(FuegeEigenschaftHinzu(b, e));
  Eigenschaft second = e;
  ASSERT_TRUE(FuegeEigenschaftHinzu(b, second));
  SetzeKoerperZurueck(b);
  EXPECT_EQ(b.Eigenschaften[0].Laufzustand, c.laufzustand);
  EXPECT_EQ(b.Eigenschaften[0].Taktzahl, c.taktzahl);
  EXPECT_EQ(b.Eigenschaften[0].PosGrenzeGesetzt, c.teil);
  EXPECT_EQ(std::string(b.Text), c.text);
  EXPECT_EQ(b.Eigenschaften[1].Laufzustand, 7);  // only the first property
}

// Translation and rotation get Laufzustand 0 and Taktzahl 1. ArtQuelle sets just PosGrenzeGesetzt
// to -1, and ArtRFIDMedium copies Kommentar into Text. The last two rows carry the same Kommentar,
// yet Text stays empty.
INSTANTIATE_TEST_SUITE_P(Table, FirstPropertyReset,
                         ::testing::Values(PropertyCase{KategorieTranslation, 1, 0, 1, 42, ""},
                                           PropertyCase{KategorieRotation, 2, 0, 1, 42, ""},
                                           PropertyCase{KategorieQuelleSenke, ArtQuelle, 7, 9, -1, ""},
                                           PropertyCase{KategorieAktor, ArtRFIDMedium, 7, 9, 42, "RFID-Daten 0815"},
                                           PropertyCase{KategorieAktor, 1, 7, 9, 42, ""},
                                           PropertyCase{KategorieSensor, 1, 7, 9, 42, ""}));

// Offers one station with three dirty bodies and components. A test links them, resets one
// component and sees from the remaining dirt what was not reached.
class ComponentReset : public Utilities {
 protected:
  void SetUp() override {
    // The global reset comes first, as it would otherwise undo the filling below. If an ASSERT
    // fails in SetUp, googletest skips the test body, so the tests can rely on the lists.
    Utilities::SetUp();
    ASSERT_TRUE(st.Koerperliste.Anlegen(MaxKoerper));
    ASSERT_TRUE(st.Komponentenliste.Anlegen(MaxKomponenten));
    st.Koerperanzahl = 3;
    st.Komponentenanzahl = 3;
    for (int i = 0; i < 3; ++i) Dirty(st.Koerperliste[i]);
    for (int i = 0; i < 3; ++i) {
      Komponentendaten& c = st.Komponentenliste[i];
      c.Selektiert = 1;
      c.Leuchtet = 1;
      c.Saugen = 1;
      c.HaeltFest = 1;
      c.Mitgenommen = 1;
      c.Mitnehmer = 4;
      c.Verschiebung[0] = 3.0f;
    }
  }
  // Sets the count after the list exists. A failed ASSERT leaves just this helper, not the calling
  // test, though the failure is recorded.
  void Members(int component, std::initializer_list<Elementverweis> members) {
    Komponentendaten& c = st.Komponentenliste[component];
    ASSERT_TRUE(c.Mitglieder.Anlegen(static_cast<int>(members.size())));
    int i = 0;
    for (Elementverweis m : members) c.Mitglieder[i++] = m;
    c.Mitgliederanzahl = static_cast<int>(members.size());
  }
  void GiveRfid(Komponentendaten& c) {
    Eigenschaft e;
    e.Kategorie = KategorieAktor;
    e.Art = ArtRFIDMedium;
    std::strcpy(e.Kommentar, "Medium");
    ASSERT_TRUE(FuegeEigenschaftHinzu(c, e));
  }
  // Must match the index in the next line: the reset receives the station by number, while the
  // checks read its records through st.
  const int station = 2;
  Stationsdaten& st = Stationstabelle[2];
};

// Body 1 hangs below component 1, so it is reached at the second level. The walk completes here,
// so the first property is treated too.
TEST_F(ComponentReset, WalksMembersRecursively) {
  Members(0, {KoerperVerweis(0), KomponentenVerweis(1)});
  Members(1, {KoerperVerweis(1)});
  GiveRfid(st.Komponentenliste[0]);
  SetzeKomponenteZurueck(st.Komponentenliste[0], station);
  ExpectClean(st.Komponentenliste[0]);
  ExpectClean(st.Komponentenliste[1]);
  EXPECT_EQ(st.Koerperliste[0].Teilmarkierung, -1);
  EXPECT_EQ(st.Koerperliste[1].Teilmarkierung, -1);
  EXPECT_EQ(st.Koerperliste[2].Teilmarkierung, 2);  // not a member
  EXPECT_EQ(st.Komponentenliste[2].HaeltFest, 1);
  EXPECT_EQ(std::string(st.Komponentenliste[0].Text), "Medium");
}

// A component listing itself ends the walk at that entry: body 0 before it is reset, body 1 and
// the property behind it are not. The component's own fields are cleared all the same.
TEST_F(ComponentReset, OwnMembershipStopsBeforeTheProperty) {
  Members(0, {KoerperVerweis(0), KomponentenVerweis(0), KoerperVerweis(1)});
  GiveRfid(st.Komponentenliste[0]);
  SetzeKomponenteZurueck(st.Komponentenliste[0], station);
  ExpectClean(st.Komponentenliste[0]);
  EXPECT_EQ(st.Koerperliste[0].Teilmarkierung, -1);
  EXPECT_EQ(st.Koerperliste[1].Teilmarkierung, 2);          // after the stop
  EXPECT_EQ(std::string(st.Komponentenliste[0].Text), "");  // property not treated
}

// Following each reference blindly would recurse without end here; the call has to break the cycle
// and still clean both components.
TEST_F(ComponentReset, MutualMembershipEnds) {
  Members(0, {KomponentenVerweis(1)});
  Members(1, {KomponentenVerweis(0), KoerperVerweis(2)});
  SetzeKomponenteZurueck(st.Komponentenliste[0], station);  // must return
  ExpectClean(st.Komponentenliste[0]);
  ExpectClean(st.Komponentenliste[1]);
}

// Body 3 lies just past the count of 3, the next two references exceed the table sizes, and
// KeinVerweis names no element. Unlike a self-reference, these entries do not end the walk, so
// body 2 behind them is still reset.
TEST_F(ComponentReset, MembersOutsideTheListsAreSkipped) {
  Members(0, {KoerperVerweis(3), KomponentenVerweis(MaxKomponenten + 5), KoerperVerweis(MaxKoerper + 1), KeinVerweis,
              KoerperVerweis(2)});
  SetzeKomponenteZurueck(st.Komponentenliste[0], station);
  EXPECT_EQ(st.Koerperliste[2].Teilmarkierung, -1);
  EXPECT_EQ(st.Koerperliste[3].Teilmarkierung, -1);    // past the count: untouched, never dirtied
  SetzeKomponenteZurueck(st.Komponentenliste[1], 99);  // invalid station: only the record itself
  ExpectClean(st.Komponentenliste[1]);
}

// Both counts limit the search, because the arrays hold further references behind them, here
// bodies 11 and 12. The kind is part of a reference, so body 7 and component 7 differ. A station
// without piles and an invalid station number give 0.
TEST_F(Utilities, PileMembership) {
  Stationsdaten& st = Stationstabelle[1];
  ASSERT_TRUE(st.Stapelliste.Anlegen(MaxStapel));
  st.Stapelanzahl = 2;
  st.Stapelliste[0].Gliederanzahl = 2;
  st.Stapelliste[0].Glieder[0] = KoerperVerweis(4);
  st.Stapelliste[0].Glieder[1] = KomponentenVerweis(7);
  st.Stapelliste[1].Gliederanzahl = 1;
  st.Stapelliste[1].Glieder[0] = KoerperVerweis(9);
  st.Stapelliste[1].Glieder[1] = KoerperVerweis(11);  // beyond the member count
  st.Stapelliste[2].Gliederanzahl = 1;
  st.Stapelliste[2].Glieder[0] = KoerperVerweis(12);  // beyond the pile count
  EXPECT_EQ(IstImStapel(1, KoerperVerweis(4)), 1);
  EXPECT_EQ(IstImStapel(1, KomponentenVerweis(7)), 1);
  EXPECT_EQ(IstImStapel(1, KoerperVerweis(7)), 0);  // a body 7 is not component 7
  EXPECT_EQ(IstImStapel(1, KoerperVerweis(9)), 1);
  EXPECT_EQ(IstImStapel(1, KoerperVerweis(11)), 0);
  EXPECT_EQ(IstImStapel(1, KoerperVerweis(12)), 0);
  EXPECT_EQ(IstImStapel(0, KoerperVerweis(4)), 0);
  EXPECT_EQ(IstImStapel(-1, KoerperVerweis(4)), 0);
  st.Stapelliste[0].Gliederanzahl = 500;  // damaged count stays inside the record
  EXPECT_EQ(IstImStapel(1, KoerperVerweis(4)), 1);
}

}  // namespace
