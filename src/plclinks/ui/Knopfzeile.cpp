/*
 * Builds a right-aligned button row, returns both buttons through the reference parameters, and
 * makes the dialog the connections' context, so they end when it is destroyed.
 */
#include "plclinks/ui/Knopfzeile.h"

QHBoxLayout* OkAbbrechenZeile(CDialog* dialog, QPushButton*& ok, QPushButton*& abbrechen) {
  auto* zeile = new QHBoxLayout;
  ok = new QPushButton(QStringLiteral("OK"));
  abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  ok->setDefault(true);
  zeile->addStretch();
  zeile->addWidget(ok);
  zeile->addWidget(abbrechen);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->OnOK(); });
  QObject::connect(abbrechen, &QPushButton::clicked, dialog, [dialog] { dialog->OnCancel(); });
  return zeile;
}
