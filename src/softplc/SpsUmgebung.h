#pragma once
// What the soft PLC touches outside its store: the RUN and pause flags, the
// station record's process images and special blocks, the message box and
// the message pump. Kept in one place so the executor stays plain.

#include <cstdint>
#include <string>

// The station's I/O layout and images, counts limited to the record's arrays.
struct SpsStationsbild {
  int anzahlDE = 0, anzahlDA = 0, anzahlAE = 0, anzahlAA = 0;
  const int32_t* adrDE = nullptr;
  const int32_t* adrDA = nullptr;
  const int32_t* adrAE = nullptr;
  const int32_t* adrAA = nullptr;
  const uint8_t* bildDE = nullptr;
  uint8_t* bildDA = nullptr;
  const double* wertAE = nullptr;
  double* wertAA = nullptr;
  double analogMax = 0.0, analogMin = 0.0;
  bool asi = false;
  int asiAdresse = 0;
  int asiKnoten = 0;  // 0 to 16
  uint8_t* asiSlaves = nullptr;
};

struct SpsSonderbausteine {
  int anzahl = 0;  // 0 to 32
  const int32_t* typ = nullptr;
  const int32_t* nummer = nullptr;
};

namespace SpsUmgebung {
bool laeuft();
void setzeLaeuft(bool an);
bool pausiert();
void setzeWandlungsfehler(bool an);
int stationsanzahl();
SpsStationsbild stationsbild(int station);
SpsSonderbausteine sonderbausteine(int station);
// Message box captioned "Simulation Korvanta" with an OK button.
void meldung(const std::string& text);
// Lets the waiting window messages through.
void pumpeNachricht();
}  // namespace SpsUmgebung
