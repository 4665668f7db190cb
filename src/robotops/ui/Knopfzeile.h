#pragma once
// The button row at the foot of the robot dialogs: the confirming button
// (default) and "Abbrechen", wired to the dialog's OnOK and OnCancel.
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/Dialog.h"

inline QHBoxLayout* Knopfzeile(CDialog* dialog, const QString& ok, QPushButton*& okKnopf, QPushButton*& abbrechen) {
  auto* zeile = new QHBoxLayout;
  zeile->addStretch();
  okKnopf = new QPushButton(ok);
  abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  okKnopf->setDefault(true);
  zeile->addWidget(okKnopf);
  zeile->addWidget(abbrechen);
  QObject::connect(okKnopf, &QPushButton::clicked, dialog, [dialog] { dialog->OnOK(); });
  QObject::connect(abbrechen, &QPushButton::clicked, dialog, [dialog] { dialog->OnCancel(); });
  return zeile;
}
