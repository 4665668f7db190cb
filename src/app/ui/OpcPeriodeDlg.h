#pragma once
// The OPC settings of the main frame: the exchange period in milliseconds.
// Keeps the scenes running through timer 5.
#include <QLineEdit>

#include "platform/ui/Dialog.h"

class COpcPeriodeDlg : public CDialog {
 public:
  COpcPeriodeDlg(int periode, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  int Periode() const { return m_periode; }
  QLineEdit* feld = nullptr;

 private:
  int m_periode;
};
