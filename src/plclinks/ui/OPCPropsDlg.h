#pragma once
// "OPC DCOM ...": per station the application, main task and item filter
// that name its OPC items, and the project's refresh period. The scene runs
// on while it is open (timer 5 pumps the frames).
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Dialog.h"
#include "plclinks/OpcEinstellungen.h"

class COPCPropsDlg : public CDialog {
 public:
  explicit COPCPropsDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  // The station whose name is the combo box's text, -1 when none is.
  int GewaehlteStation() const;
  const OpcEinstellungen& Einstellungen() const { return m_einstellungen; }
  // True after OK when something changed.
  bool Geaendert() const { return m_geaendert; }

  QComboBox* Ressource() const { return m_ressource; }
  QLineEdit* Application() const { return m_application; }
  QLineEdit* MainTask() const { return m_task; }
  QLineEdit* ItemFilter() const { return m_filter; }
  QLineEdit* Refresh() const { return m_refresh; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

 private:
  void ZeigeStation();

  OpcEinstellungen m_einstellungen;
  bool m_geaendert = false;
  QComboBox* m_ressource = nullptr;
  QLineEdit* m_application = nullptr;
  QLineEdit* m_task = nullptr;
  QLineEdit* m_filter = nullptr;
  QLineEdit* m_refresh = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};

// The dialog for the main frame's command: true after OK; a change marks
// the project modified.
bool BearbeiteOPCEinstellungenImDialog(QWidget* eltern);
