#include "robotops/ui/RoboterView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QWidget* RoboterView::CreateViewWidget() {
  auto* rahmen = new QWidget;
  auto* spalte = new QVBoxLayout(rahmen);
  spalte->setContentsMargins(0, 0, 0, 0);
  auto* zeile = new QHBoxLayout;
  m_verbindung = new QComboBox;
  m_verbindung->setObjectName(QStringLiteral("Verbindungsauswahl"));
  m_verbindung->setMinimumWidth(160);
  m_port = new QComboBox;
  m_port->setObjectName(QStringLiteral("Portauswahl"));
  m_port->setEditable(true);
  m_port->setInsertPolicy(QComboBox::NoInsert);
  m_port->setMinimumWidth(120);
  zeile->addWidget(m_verbindung);
  zeile->addWidget(m_port);
  zeile->addStretch(1);
  spalte->addLayout(zeile);
  spalte->addWidget(StationView::CreateViewWidget(), 1);
  return rahmen;
}

void RoboterView::ZeigeVerbindungswahl(const RoboterVerbindungswahl& wahl) {
  auto fuelle = [](QComboBox* box, const std::vector<std::string>& eintraege, int auswahl) {
    if (box == nullptr) return;
    box->clear();
    for (const std::string& e : eintraege) box->addItem(QString::fromStdString(e));
    box->setCurrentIndex(eintraege.empty() ? -1 : auswahl);
  };
  fuelle(m_verbindung, wahl.verbindungen, wahl.verbindung);
  fuelle(m_port, wahl.ports, wahl.port);
}

bool RoboterView::LiesVerbindungswahl(std::string& verbindung, std::string& port) const {
  if (!m_verbindung || !m_port) return false;
  verbindung = m_verbindung->currentText().toStdString();
  // Editable: the text shown is the selected entry or what was typed.
  port = m_port->currentText().toStdString();
  return true;
}
