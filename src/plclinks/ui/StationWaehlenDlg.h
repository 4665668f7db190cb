#pragma once
// "Station wählen ...": the target station for copying or moving elements,
// among the stations whose scene window is open. The scenes keep running.
#include <QComboBox>
#include <QPushButton>

#include "platform/ui/Dialog.h"

class CStationWaehlenDlg : public CDialog {
 public:
  explicit CStationWaehlenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The station whose name is selected, -1 when none.
  int ErmittleGewaehlteStation() const;

  // Set by the caller before the dialog runs; -1 leaves none out.
  int m_auszulassendeStation = -1;
  // The result: -1 when cancelled or when no station matches.
  int m_gewaehlteStation = -1;

  QComboBox* Auswahl() const { return m_auswahl; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

 private:
  QComboBox* m_auswahl = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};
