#pragma once
// "Öffne Dialog ...": which of its four windows each station is to have open.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "platform/ui/Dialog.h"
#include "project/Stationsfensterwahl.h"

class CDialogOeffnenDlg : public CDialog {
 public:
  explicit CDialogOeffnenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;

  // The four flags of every station: fill them before running, read them after OK.
  projekt::Stationsfensterwahl Wahl;
  int GewaehlteStation() const { return Wahl.GewaehlteStation(); }

  QComboBox* Stationen() const { return m_stationen; }
  QCheckBox* Kasten(projekt::Stationsfensterwahl::Kasten k) const { return m_kaesten[k]; }
  QPushButton* OkKnopf() const { return m_ok; }

 private:
  void Zeige();

  QComboBox* m_stationen = nullptr;
  QCheckBox* m_kaesten[4] = {};
  QPushButton* m_ok = nullptr;
};
