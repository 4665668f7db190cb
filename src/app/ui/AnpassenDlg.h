#pragma once
// The customize dialog ("Simulation Korvanta anpassen ..."): mouse steps,
// speeds, frame rate, backups, light source and the scaling value. Keeps
// the scenes running through timer 5 while it is open.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include "platform/ui/Dialog.h"

class CAnpassenDlg : public CDialog {
 public:
  explicit CAnpassenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  QSpinBox* mausLinear[3] = {};
  QSpinBox* mausRotation[3] = {};
  QSlider* simulation = nullptr;
  QSlider* fuehrung = nullptr;
  QLabel* simulationProzent = nullptr;
  QLabel* fuehrungProzent = nullptr;
  QLineEdit* framerate = nullptr;
  QCheckBox* backups = nullptr;
  QComboBox* licht = nullptr;
  QLineEdit* logPixel = nullptr;
};

// The command: runs the dialog and applies its outcome.
void FuehreAnpassenAus(QWidget* parent);
