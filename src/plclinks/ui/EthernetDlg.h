#pragma once
// "Ethernet ...": the S7 controller's type, address, rack, slot, data block
// and layout of the project's Ethernet link.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Dialog.h"
#include "project/Projektdatei.h"

class CEthernetDlg : public CDialog {
 public:
  // Edits the settings in place on OK; Cancel leaves them.
  explicit CEthernetDlg(projekt::Ethernetparameter& parameter, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  static bool PruefeIPAdresse(const std::string& text);

  QComboBox* Typ() const { return m_typ; }
  QLineEdit* IP() const { return m_ip; }
  QLineEdit* Rack() const { return m_rack; }
  QLineEdit* Slot() const { return m_slot; }
  QLineEdit* DB() const { return m_db; }
  QCheckBox* Virtuell() const { return m_virtuell; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

 private:
  projekt::Ethernetparameter& m_parameter;
  QComboBox* m_typ = nullptr;
  QLineEdit* m_ip = nullptr;
  QLineEdit* m_rack = nullptr;
  QLineEdit* m_slot = nullptr;
  QLineEdit* m_db = nullptr;
  QCheckBox* m_virtuell = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};
