#pragma once
// Printing the wiring list and schema through QPrinter / QPainter.
#include <QString>

class QPrinter;
class QWidget;
class WireDlgModell;

// Runs the print dialog and prints; modus 0 list, 1 schema.
void DruckeVerdrahtung(const WireDlgModell& modell, int modus, QWidget* parent);
// Prints on the given (set up) printer; returns the page count, 0 on failure.
int DruckeVerdrahtungAuf(const WireDlgModell& modell, int modus, QPrinter& drucker);
