/*
 * Fills a combo box with station names and turns the selected name back into a station index. The
 * caller sets m_auszulassendeStation before OnInitDialog builds the list; afterwards
 * m_gewaehlteStation holds the result, which OnCancel resets to -1.
 */
#include "plclinks/ui/StationWaehlenDlg.h"

#include <QVBoxLayout>

#include "plclinks/Stationsdialoge.h"
#include "plclinks/ui/Knopfzeile.h"

CStationWaehlenDlg::CStationWaehlenDlg(QWidget* parent) : CDialog(parent) {}

bool CStationWaehlenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Station wählen ..."));
  auto* spalte = new QVBoxLayout(this);
  m_auswahl = new QComboBox;
  m_auswahl->setMinimumWidth(240);
  spalte->addWidget(m_auswahl);
  spalte->addLayout(OkAbbrechenZeile(this, m_ok, m_abbrechen));
  for (const std::string& name : StationenMitSimulation(m_auszulassendeStation))
    m_auswahl->addItem(QString::fromStdString(name));
  // With no entries the index is -1, so ErmittleGewaehlteStation returns -1 without looking up an
  // empty name.
  m_auswahl->setCurrentIndex(m_auswahl->count() > 0 ? 0 : -1);
  StartePumpe();
  return true;
}

int CStationWaehlenDlg::ErmittleGewaehlteStation() const {
  if (m_auswahl == nullptr || m_auswahl->currentIndex() < 0) return -1;
  return StationMitNamen(m_auswahl->currentText().toStdString());
}

void CStationWaehlenDlg::OnOK() {
  m_gewaehlteStation = ErmittleGewaehlteStation();
  CDialog::OnOK();
}

void CStationWaehlenDlg::OnCancel() {
  m_gewaehlteStation = -1;
  CDialog::OnCancel();
}
