/*
 * Lets the user mark one station after another for deletion. OnLoeschen finds the chosen station
 * by its name and leaves its index in Zustandsflags; the deletion itself is not done here. The
 * list is rebuilt at once by StationslisteOhne as it will read afterwards, so table and list
 * disagree until the deletion has run.
 */
#include "app/ui/StationLoeschenDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "project/ProjectService.h"

std::vector<std::string> StationslisteOhne(int ohne) {
  std::vector<std::string> namen;
  const int n = Stationszahl();
  for (int i = 0; i < n; ++i) {
    if (i == ohne) continue;
    // Counts the names kept so far: with three stations and ohne = 1, station 0 gets number 1 and
    // station 2 gets number 2.
    const int nummer = static_cast<int>(namen.size()) + 1;
    namen.push_back(ohne < 0 ? Stationstabelle[i].Stationname
                             : ProjectService::Umnummeriert(Stationstabelle[i].Stationname, "S%d: ", nummer));
  }
  return namen;
}

CStationLoeschenDlg::CStationLoeschenDlg(std::function<void()> ausstehend, QWidget* parent)
    : CDialog(parent), m_ausstehend(std::move(ausstehend)) {}

bool CStationLoeschenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Stationen löschen ..."));
  auto* spalte = new QVBoxLayout(this);
  m_auswahl = new QComboBox;
  m_auswahl->setMinimumWidth(260);
  spalte->addWidget(m_auswahl);
  auto* zeile = new QHBoxLayout;
  m_loeschen = new QPushButton(QStringLiteral("Löschen"));
  m_beenden = new QPushButton(QStringLiteral("Beenden"));
  zeile->addWidget(m_loeschen);
  zeile->addWidget(m_beenden);
  spalte->addLayout(zeile);
  connect(m_loeschen, &QPushButton::clicked, this, [this] { OnLoeschen(); });
  connect(m_beenden, &QPushButton::clicked, this, [this] { OnCancel(); });
  Fuelle(StationslisteOhne(-1));
  m_loeschen->setEnabled(m_auswahl->count() > 0);
  return true;
}

void CStationLoeschenDlg::Fuelle(const std::vector<std::string>& namen) {
  m_auswahl->clear();
  for (const std::string& n : namen) m_auswahl->addItem(QString::fromStdString(n));
  m_auswahl->setCurrentIndex(namen.empty() ? -1 : 0);
}

void CStationLoeschenDlg::OnLoeschen() {
  // This comes first because the list already shows the new names; the table and Stationszahl()
  // match them once the pending deletion is done.
  if (m_ausstehend) m_ausstehend();
  const std::string gewaehlt = m_auswahl->currentText().toStdString();
  const int n = Stationszahl();
  int station = -1;
  for (int i = 0; i < n && station < 0; ++i)
    if (Stationstabelle[i].Stationname == gewaehlt) station = i;
  if (station < 0) return;
  Fuelle(StationslisteOhne(station));
  // n still counts the station being deleted, so below 2 the list is now empty.
  if (n < 2) m_loeschen->setEnabled(false);
  Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation] = station;
}
