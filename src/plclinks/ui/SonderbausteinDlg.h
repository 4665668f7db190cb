#pragma once
// "Sonderbausteine in Station einfügen ...": built-in special blocks go into
// and out of the soft PLC program of a station whose STL editor is open.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/Dialog.h"

class CSonderbausteinDlg : public CDialog {
 public:
  explicit CSonderbausteinDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnKopieren();
  void OnEntfernen();
  void OnStationGewechselt();
  // The station whose name the combo box shows, -1 when none.
  int ErmittleStation() const;

  QComboBox* Station() const { return m_station; }
  QListWidget* Verfuegbar() const { return m_verfuegbar; }
  QListWidget* Eingefuegt() const { return m_eingefuegt; }
  QPushButton* Kopieren() const { return m_kopieren; }
  QPushButton* Entfernen() const { return m_entfernen; }
  QPushButton* Beenden() const { return m_beenden; }

 private:
  void ZeigeBausteine(int station);

  QComboBox* m_station = nullptr;
  QListWidget* m_verfuegbar = nullptr;
  QListWidget* m_eingefuegt = nullptr;
  QPushButton* m_kopieren = nullptr;
  QPushButton* m_entfernen = nullptr;
  QPushButton* m_beenden = nullptr;
};
