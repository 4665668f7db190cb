#pragma once
// The "OK" / "Abbrechen" row at the foot of the link dialogs, wired to the
// dialog's OnOK and OnCancel.
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/Dialog.h"

QHBoxLayout* OkAbbrechenZeile(CDialog* dialog, QPushButton*& ok, QPushButton*& abbrechen);
