#pragma once
// The two dialogs the project commands ask through the shell's window side:
// the new-project dialog and the file-pick dialog on a prepared choice.
#include <optional>
#include <string>

class QWidget;
namespace projekt {
class Dateiauswahl;
class Stationsfensterwahl;
}  // namespace projekt

// Runs "Projektname ..."; the name after OK, nothing after cancel.
std::optional<std::string> FrageProjektnameImDialog(QWidget* parent);
// Runs the file-pick dialog on the choice the command prepared.
void WaehleProjektdateiImDialog(projekt::Dateiauswahl& auswahl, QWidget* parent);
// Runs "Öffne Dialog ..." on the filled choice; true for OK, the choice
// then holds the wishes (unchanged after cancel).
bool WaehleStationsfensterImDialog(projekt::Stationsfensterwahl& wahl, QWidget* parent);
