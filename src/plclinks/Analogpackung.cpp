/*
 * Converts between a station's values and the bytes of an outside PLC, for analog words and for
 * AS-i nibbles. The functions keep no state of their own. Packing and unpacking take the same
 * slave count and the same byte mapping, so a slave has the same nibble place in the PLC's input
 * and output bytes.
 */
#include "plclinks/Analogpackung.h"

#include <cmath>

#include "model/Stationsdaten.h"

std::int16_t AnalogwortAusWert(double wert, double maximum, double minimum) {
  const double bereich = maximum - minimum;
  if (!std::isfinite(bereich) || bereich == 0.0 || std::isnan(wert)) return 0;
  // Only the width of the range counts; the minimum is not subtracted. A value of 5 gives 13824
  // over 0 to 10 and 6912 over -10 to 10.
  const double w = std::trunc(wert / bereich * AnalogNennwert);
  if (std::isnan(w)) return 0;
  // The limits come before the cast because converting an out-of-range double to an integer is
  // undefined; infinite values end here too.
  if (w >= 32767.0) return 32767;
  if (w <= -32768.0) return -32768;
  return static_cast<std::int16_t>(w);
}

double AnalogwertAusWort(std::uint16_t wort, double maximum, double minimum) {
  const double bereich = maximum - minimum;
  if (!std::isfinite(bereich) || bereich == 0.0) return 0.0;
  // The inner cast restores the sign, so 0xFFFF counts as -1 and not as 65535.
  return static_cast<double>(static_cast<std::int16_t>(wort)) * bereich / AnalogNennwert;
}

void SchreibeAnalogwort(std::uint8_t* ziel, std::int16_t wort) {
  const auto u = static_cast<std::uint16_t>(wort);
  ziel[0] = static_cast<std::uint8_t>(u >> 8);
  ziel[1] = static_cast<std::uint8_t>(u);
}

std::uint16_t LeseAnalogwort(const std::uint8_t* q) { return static_cast<std::uint16_t>(q[0] << 8 | q[1]); }

int ASiByteanzahl(int knoten) {
  if (knoten <= 0) return 0;
  if (knoten > MaxASiSlaves) knoten = MaxASiSlaves;
  return knoten / 2 + 1;
}

int ASiKnoten(const Stationsdaten& s) {
  if (s.ASI_Enabled == 0 || s.ASI_Knoten <= 0) return 0;
  return s.ASI_Knoten > MaxASiSlaves ? MaxASiSlaves : s.ASI_Knoten;
}

int PackeASiEingaenge(const Stationsdaten& s, std::uint8_t* ziel) {
  const int n = ASiKnoten(s);
  const int bytes = ASiByteanzahl(n);
  for (int j = 0; j < bytes; ++j) {
    // With three slaves, byte 0 holds slave 0, and byte 1 holds slave 2 low and slave 1 high.
    const int tief = 2 * j, hoch = 2 * j - 1;
    std::uint8_t b = 0;
    if (tief < n) b = static_cast<std::uint8_t>(s.ASiSlaves[tief] & 0x0F);
    if (hoch >= 0 && hoch < n) b = static_cast<std::uint8_t>(b | (s.ASiSlaves[hoch] & 0x0F) << 4);
    ziel[j] = b;
  }
  return bytes;
}

void EntpackeASiAusgaenge(Stationsdaten& s, const std::uint8_t* q) {
  const int n = ASiKnoten(s);
  const int bytes = ASiByteanzahl(n);
  for (int j = 0; j < bytes; ++j) {
    const int tief = 2 * j, hoch = 2 * j - 1;
    // The slave's low nibble must survive, because PackeASiEingaenge sends it as the input.
    if (tief < n) s.ASiSlaves[tief] = static_cast<std::uint8_t>((s.ASiSlaves[tief] & 0x0F) | (q[j] & 0x0F) << 4);
    if (hoch >= 0 && hoch < n)
      s.ASiSlaves[hoch] = static_cast<std::uint8_t>((s.ASiSlaves[hoch] & 0x0F) | (q[j] & 0xF0));
  }
}
