#pragma once
// "Roboterparameter": the parameter lines of one group of a robot in a
// table, names in the words of the robot's dialect; a double click edits a
// line's values in "Parameter editieren".
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <string>

#include "model/Roboterdaten.h"
#include "platform/ui/Dialog.h"

class CParameterEditDlg : public CDialog {
 public:
  explicit CParameterEditDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_werte;  // the values, comma-separated

  QLineEdit* Werte() const { return m_feld; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

 private:
  QLineEdit* m_feld = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};

class CParameterTabelleDlg : public CDialog {
 public:
  explicit CParameterTabelleDlg(Roboterdaten& roboter, QWidget* parent = nullptr);
  bool OnInitDialog() override;

  void ZeigeGruppe();
  void BearbeiteZeile();

  QComboBox* Gruppen() const { return m_gruppen; }
  QTableWidget* Tabelle() const { return m_tabelle; }
  QPushButton* OK() const { return m_ok; }
  int AusgewaehlteZeile() const { return m_zeile; }

 private:
  Roboterdaten& m_roboter;
  int m_zeile = -1;
  QComboBox* m_gruppen = nullptr;
  QTableWidget* m_tabelle = nullptr;
  QPushButton* m_ok = nullptr;
};
