#pragma once
// Printing the wiring list and schema through QPrinter / QPainter.
#include <QString>

class QPrinter;
class QWidget;
class WireDlgModell;

inline constexpr const char* DruckInDateiTitel = "Drucken in Datei (PDF)";
inline constexpr const char* DruckfehlerText = "Der Druck konnte nicht gestartet werden !";

// Where a print goes: the print dialog when a printer is installed, else
// (or when the dialog's printer is one to a file) a PDF file the user
// names through the file chooser. False when the user cancelled.
bool WaehleDruckziel(QPrinter& drucker, QWidget* parent, const QString& dateiname);

// Lets the user choose the target and prints; modus 0 list, 1 schema. A
// print that cannot start is reported.
void DruckeVerdrahtung(const WireDlgModell& modell, int modus, QWidget* parent);
// Prints on the given (set up) printer; returns the page count, 0 on failure.
int DruckeVerdrahtungAuf(const WireDlgModell& modell, int modus, QPrinter& drucker);
