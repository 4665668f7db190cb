#pragma once
// How analog values and AS-i slave bytes travel to and from every outside
// PLC: analog values as 16-bit words scaled by 27648 over the analog range,
// high byte first; AS-i nibbles packed two slaves to a PLC byte.

#include <cstdint>

struct Stationsdaten;

inline constexpr double AnalogNennwert = 27648.0;

// The PLC word of an analog input: value / range x 27648, truncated toward
// zero and held to -32768 ... 32767; 0 for NaN and for a zero range.
std::int16_t AnalogwortAusWert(double wert, double maximum, double minimum);
// The value of an analog output from its PLC word (signed, as inputs go).
double AnalogwertAusWort(std::uint16_t wort, double maximum, double minimum);
// Writes the word high byte first.
void SchreibeAnalogwort(std::uint8_t* ziel, std::int16_t wort);
std::uint16_t LeseAnalogwort(const std::uint8_t* quelle);

// PLC bytes of an AS-i bus of n slaves: n / 2 + 1, so the last slave of an
// even count gets its byte too; 0 for no slaves. n is held to 0 ... 16.
int ASiByteanzahl(int knoten);
// PLC byte j: low nibble from slave byte 2j, high nibble from slave byte
// 2j - 1 (none for byte 0). Returns the bytes written.
int PackeASiEingaenge(const Stationsdaten& station, std::uint8_t* ziel);
// The PLC's output byte j: its low nibble goes to the high nibble of slave
// byte 2j, its high nibble (j from 1) to that of slave byte 2j - 1.
void EntpackeASiAusgaenge(Stationsdaten& station, const std::uint8_t* quelle);
// Slaves of the station's bus, 0 while AS-i is off.
int ASiKnoten(const Stationsdaten& station);
