#pragma once
// "Stationen löschen ...": each press of "Löschen" marks the chosen station
// for the main frame's timer 3 and shows the list as it will be afterwards.
#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

// Names of the stations in use as the list shows them once station `ohne`
// is gone ("S%d: " renumbered); -1 leaves every station in.
std::vector<std::string> StationslisteOhne(int ohne);

class CStationLoeschenDlg : public CDialog {
 public:
  // ausstehend: carries out a deletion still pending, so a quick second
  // press never finds a station by its old number.
  explicit CStationLoeschenDlg(std::function<void()> ausstehend, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnLoeschen();

  QComboBox* Auswahl() const { return m_auswahl; }
  QPushButton* Loeschknopf() const { return m_loeschen; }
  QPushButton* Beendenknopf() const { return m_beenden; }

 private:
  void Fuelle(const std::vector<std::string>& namen);

  std::function<void()> m_ausstehend;
  QComboBox* m_auswahl = nullptr;
  QPushButton* m_loeschen = nullptr;
  QPushButton* m_beenden = nullptr;
};
