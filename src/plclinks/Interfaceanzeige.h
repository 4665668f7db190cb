#pragma once
// The I/O monitor bar "SPS-Interface von …" without its window: the bar's
// copy of its station, the layout of its labels, LEDs, values and buttons,
// the clicks the mode allows, the auto-repeat of the analog buttons, the
// status line, the wiring texts and tool tips. The window paints the
// elements and passes the mouse on.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Kapazitaeten.h"
#include "model/Signals.h"

inline constexpr const char* TextKeinSetzen = "in diesen Modus kein Setzen möglich";
inline constexpr const char* TextLedAnklicken = "zum Setzen LED anklicken";
inline constexpr const char* TextSimulationLaeuft = "bei laufender Simulation kein Setzen möglich";
inline constexpr const char* TextProgrammLaeuft = "bei laufenden Programm kein Setzen möglich";
inline constexpr const char* TextBitreihenfolge =
    "Bitreihenfolge für\n -höherwertiges Nibble 4-7\n -niederwertiges Nibble 0-3";
inline constexpr const char* TextNichtVerbunden = "nicht verbunden";

struct Balkenelement {
  enum class Art {
    Text,        // left-aligned label
    TextRechts,  // right-aligned label or value
    Led,         // digital LED, on or off
    ASiLed,      // AS-i LED, on or off
    Reserviert,  // reserved AS-i slave
    Logo,
    Eingabe,  // an edit box of an analog value
    Minus,
    Plus,
    Status,
  };
  Art art = Art::Text;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  std::string tooltip;
  Signalkennung signal = -1;
  int kanal = -1;          // analog channel of values and buttons
  bool eingang = false;    // input side (left column)
  bool an = false;         // LED lit
  bool setzbar = false;    // a value or button the user may change
  bool aktiv = true;       // an edit box that is enabled
  bool gedrueckt = false;  // button or logo pressed
  bool Enthaelt(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// The other end of the first wire with this key at either end, -1 for none.
Signalkennung SucheVerbindungspartner(Signalkennung k);
// Where the first body (in body order), else the first component, carrying a
// property with this key stands in the world; false when none carries it.
bool ErmittleSignalposition(Signalkennung k, float position[3]);
// The symbol text (UTF-8) of the station's signal-list entry of a key.
std::string Signalsymbol(Signalkennung k);
// The wiring text of a signal, given the other end of its wire (-1: none).
std::string ErmittleVerbindungstext(Signalkennung anderesEnde);

class Interfaceanzeige {
 public:
  explicit Interfaceanzeige(int station = 0) : m_station(station) {}

  int Station() const { return m_station; }
  void LeseStationsdaten();
  void SchreibeStationsdaten(bool szeneOffen, bool laeuft) const;
  // Builds every element anew (and the tool tips).
  void ErzeugeLayout(bool szeneOffen, bool laeuft);
  // One refresh: LEDs, values, auto-repeat, status line.
  void AktualisiereAnzeige(bool laeuft);

  // The mouse; Druecke returns false for a press the bar's base takes
  // (dragging). Loslasse returns true when the logo was released.
  bool Druecke(int x, int y, bool szeneOffen, bool laeuft);
  bool Loslasse(int x, int y, bool laeuft);
  // The wire's other end of the signal under the pointer, -1 for none.
  Signalkennung Bewege(int x, int y, bool linkeTaste);
  // A typed value of an analog edit box.
  void SetzeEingabe(int kanal, bool eingang, const std::string& text);
  // An edit box lost the focus: its value held to the range.
  void VerlasseEingabe(int kanal, bool eingang);

  const std::vector<Balkenelement>& Elemente() const { return m_elemente; }
  std::string Statuszeile() const;
  int Breite() const;
  int Hoehe() const;

  // The bar's copy of its station.
  int de = 0, da = 0, ae = 0, aa = 0;
  bool asi = false;
  int asiAdresse = 0, asiKnoten = 0;
  double analogMax = 0.0, analogMin = 0.0;
  std::uint8_t bildDE[MaxDigitalBytes] = {}, bildDA[MaxDigitalBytes] = {};
  int adrDE[MaxDigitalBytes] = {}, adrDA[MaxDigitalBytes] = {};
  double wertAE[MaxAnalogKanaele] = {}, wertAA[MaxAnalogKanaele] = {};
  int adrAE[MaxAnalogKanaele] = {}, adrAA[MaxAnalogKanaele] = {};
  std::uint8_t asiBytes[MaxASiSlaves] = {};
  int typ = 0, modus = 0, offline = 0;
  std::string name, interfacetext, geraetepfad;
  std::int32_t guid = 0;
  int plus[MaxAnalogKanaele] = {}, minus[MaxAnalogKanaele] = {};
  Signalkennung letzterHover = -1;

 private:
  Balkenelement& Neu(Balkenelement::Art art, int x1, int y1, int x2, int y2, const std::string& text = {});
  void ErzeugeTooltips(bool szeneOffen, bool laeuft);
  bool EingaengeSetzbar() const { return modus == 1; }
  bool AusgaengeSetzbar() const { return modus == 2 || modus == 3; }
  double* Wert(int kanal, bool eingang) { return eingang ? &wertAE[kanal] : &wertAA[kanal]; }
  void Zeige(int kanal, bool eingang);
  int M() const;
  int A() const;

  int m_station;
  std::vector<Balkenelement> m_elemente;
  // Where each channel's value stands among the elements (inputs, outputs).
  int m_wertelement[2][MaxAnalogKanaele] = {};
};
