#pragma once
// A coordinate or parameter field: shown as "%.2f" at opening; on leaving
// it its text is normalised (comma to point, "12.50 ") and its value stored.
#include <QLineEdit>

void BindeZahlenfeld(QLineEdit* feld, float* ziel);
// The normalising on leaving only, for fields whose value is read later.
void NormiereBeimVerlassen(QLineEdit* feld);
