#pragma once
// Dialogs of other subsystems' ui libraries that the shell's windows ask:
// the program supplies them at start-up (src/Programmaufbau.h); a hook left
// empty is a dialog cancelled.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace projekt {
class Dateiauswahl;
class Stationsfensterwahl;
}  // namespace projekt

struct Fremddialogtabelle {
  // "Projektname ...": the name after OK.
  std::function<std::optional<std::string>(QWidget* eltern)> FrageProjektname;
  // The file-pick dialog on a prepared choice.
  std::function<void(projekt::Dateiauswahl& auswahl, QWidget* eltern)> WaehleProjektdatei;
  // "Station parametrieren ..." for a station slot: true for OK.
  std::function<bool(int station, QWidget* eltern)> ParametriereStation;
  // "Öffne Dialog ...": true for OK, the choice then holds the wishes.
  std::function<bool(projekt::Stationsfensterwahl& wahl, QWidget* eltern)> WaehleStationsfenster;
  // "OPC DCOM ...": true for OK.
  std::function<bool(QWidget* eltern)> BearbeiteOPCEinstellungen;
};

Fremddialogtabelle& Fremddialoge();
