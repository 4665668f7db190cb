/*
 * Checks how analogue values and AS-i slave nibbles are converted to and from the bytes a PLC
 * sees. Analogue values are scaled so that the span max - min corresponds to 27648, truncated and
 * held in a signed 16-bit word, which is stored high byte first. AS-i data puts the first slave
 * alone in the low nibble of byte 0 and the following slaves in pairs, high nibble first. Inputs
 * take the low nibble of a slave byte and outputs go to its high nibble, so the two directions
 * share a byte without disturbing each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Stationsdaten.h"
#include "plclinks/Analogpackung.h"

namespace {

// Value and range with the expected high and low byte of the encoded word.
struct Wortfall {
  double wert, max, min;
  std::uint8_t hoch, tief;
};

}  // namespace

TEST(Analogpackung, InputWordsAreScaledTruncatedAndHeld) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The scaling is wert * 27648 / (max - min): 5.0 in 0 to 10 gives 13824, or 0x3600, while 5.0 in
  // 5 to 10 gives 27648. A range of zero and NaN in either place give 0.
  const Wortfall faelle[] = {
      {27648.0, 27648.0, 0.0, 0x6C, 0x00},                                    // the full range
      {10.0, 10.0, 0.0, 0x6C, 0x00},       {-1.5, 27648.0, 0.0, 0xFF, 0xFF},  // -1.5 truncates to -1
      {5.0, 10.0, 0.0, 0x36, 0x00},                                           // 13824
      {0.0001, 10.0, 0.0, 0x00, 0x00},     {5.0, 10.0, 5.0, 0x6C, 0x00},      // the minimum is not subtracted
      {20.0, 10.0, 0.0, 0x7F, 0xFF},                                          // 55296 held at 32767
      {-20.0, 10.0, 0.0, 0x80, 0x00},                                         // held at -32768
      {1e300, 10.0, 0.0, 0x7F, 0xFF},      {nan, 10.0, 0.0, 0x00, 0x00},     {3.0, 0.0, 0.0, 0x00, 0x00},  // zero range
      {3.0, 5.0, 5.0, 0x00, 0x00},         {3.0, nan, 0.0, 0x00, 0x00},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wert);
    // The fill pattern differs from the expected bytes, so a byte that was not written shows up.
    std::uint8_t b[2] = {0xAA, 0xAA};
    SchreibeAnalogwort(b, AnalogwortAusWert(f.wert, f.max, f.min));
    EXPECT_EQ(b[0], f.hoch);
    EXPECT_EQ(b[1], f.tief);
  }
}

// Decoding reads the word as signed, so 0xFFFF is -1. Truncation loses less than one step, which
// sets the round-trip tolerance: 3.3 in 0 to 10 becomes 9123 and returns as about 3.2997.
TEST(Analogpackung, OutputWordsDecodeSignedAsInputsEncode) {
  const std::uint8_t voll[2] = {0x6C, 0x00};
  EXPECT_DOUBLE_EQ(AnalogwertAusWort(LeseAnalogwort(voll), 10.0, 0.0), 10.0);
  EXPECT_DOUBLE_EQ(AnalogwertAusWort(0xFFFF, 27648.0, 0.0), -1.0);
  EXPECT_DOUBLE_EQ(AnalogwertAusWort(0x8000, 27648.0, 0.0), -32768.0);
  EXPECT_DOUBLE_EQ(AnalogwertAusWort(0x3600, 5.0, 0.0), 2.5);
  EXPECT_DOUBLE_EQ(AnalogwertAusWort(0x6C00, 0.0, 0.0), 0.0);
  // A value goes out and comes back as the same word.
  for (double v : {-9.5, -1.0, 0.0, 3.3, 9.99})
    EXPECT_NEAR(AnalogwertAusWort(static_cast<std::uint16_t>(AnalogwortAusWert(v, 10.0, 0.0)), 10.0, 0.0), v,
                10.0 / 27648.0);
}

TEST(Analogpackung, ASiBytesReachEverySlave) {
  EXPECT_EQ(ASiByteanzahl(0), 0);
  EXPECT_EQ(ASiByteanzahl(-3), 0);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(ASiByteanzahl(n), n / 2 + 1) << n;
  // Counts above the maximum are held: 40 slaves need the same 9 bytes as 16.
  EXPECT_EQ(ASiByteanzahl(40), 9);
}

TEST(Analogpackung, ASiInputsPackTwoSlavesToAByteForEveryNodeCount) {
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    Stationsdaten s;
    s.ASI_Enabled = 1;
    s.ASI_Knoten = n;
    for (int k = 0; k < MaxASiSlaves; ++k)
      s.ASiSlaves[k] = static_cast<std::uint8_t>(0xA0 | (k + 1) % 16);  // high nibble is the PLC's
    std::uint8_t b[MaxASiSlaves] = {};
    const int bytes = PackeASiEingaenge(s, b);
    ASSERT_EQ(bytes, n / 2 + 1);
    // Every slave's input nibble is somewhere, in its place.
    for (int k = 0; k < n; ++k) {
      // Slave index 0 lands in byte 0 low, 1 in byte 1 high, 2 in byte 1 low, 3 in byte 2 high,
      // and so on.
      const int j = (k + 1) / 2;
      const int nibble = k % 2 == 0 ? b[j] & 0x0F : b[j] >> 4;
      EXPECT_EQ(nibble, (k + 1) % 16) << "slave byte " << k;
    }
    EXPECT_EQ(b[0] >> 4, 0);
    // Nibbles past the last slave stay empty.
    if (n % 2 == 0) {
      // With an even count the last slave sits in the high nibble of the last byte; for 4 slaves
      // that is byte 2, whose low half has no owner.
      EXPECT_EQ(b[bytes - 1] & 0x0F, 0);
    }
  }
}

TEST(Analogpackung, FourNodesInputByteOneCarriesNodeBytesTwoAndOne) {
  Stationsdaten s;
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 4;
  s.ASiSlaves[0] = 0x01;
  s.ASiSlaves[1] = 0x02;
  s.ASiSlaves[2] = 0x03;
  s.ASiSlaves[3] = 0x04;
  std::uint8_t b[4] = {};
  ASSERT_EQ(PackeASiEingaenge(s, b), 3);
  EXPECT_EQ(b[0], 0x01);
  EXPECT_EQ(b[1], 0x23);
  EXPECT_EQ(b[2], 0x40);
}

TEST(Analogpackung, ASiOutputsUnpackIntoHighNibblesOnly) {
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    Stationsdaten s;
    s.ASI_Enabled = 1;
    s.ASI_Knoten = n;
    // The low nibble 5 stands for input data that unpacking must preserve.
    for (int k = 0; k < MaxASiSlaves; ++k) s.ASiSlaves[k] = 0x05;
    std::uint8_t b[9];
    for (int j = 0; j < 9; ++j)
      b[j] = static_cast<std::uint8_t>((2 * j & 15) << 4 | ((2 * j + 1) & 15));  // high: slave 2j-1, low: 2j
    EntpackeASiAusgaenge(s, b);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(s.ASiSlaves[k] & 0x0F, 0x05) << k;
      EXPECT_EQ(s.ASiSlaves[k] >> 4, (k + 1) & 0x0F) << k;
    }
    // Slaves past the configured count must not be touched, although the buffer holds nibbles for
    // them.
    for (int k = n; k < MaxASiSlaves; ++k) EXPECT_EQ(s.ASiSlaves[k], 0x05) << k;
  }
}

TEST(Analogpackung, ASiOffPacksNothing) {
  Stationsdaten s;
  s.ASI_Enabled = 0;
  s.ASI_Knoten = 5;
  std::uint8_t b[4] = {9, 9, 9, 9};
  EXPECT_EQ(PackeASiEingaenge(s, b), 0);
  EXPECT_EQ(b[0], 9);
}
