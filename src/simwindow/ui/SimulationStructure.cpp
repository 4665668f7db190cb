/*
 * Offers the open stations in a sorted combo box and shows the structure tree of the chosen one.
 * The list is filled from the station table and its open flags, and a choice is turned back into a
 * station number by comparing names, because the sorted order differs from the table's. Filling
 * the list only hands the tree its station, while a new choice also rebuilds the entries if a
 * project is loaded. The widget registers with Struktur once it is complete and signs off in its
 * destructor.
 */
#include "simwindow/ui/SimulationStructure.h"

#include <QResizeEvent>
#include <algorithm>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "simwindow/ui/KoerperToolBar.h"

namespace {

// The order of a sorted drop-down list: letters without regard to case,
// blanks and punctuation before digits, digits before letters.
int Rang(QChar c) { return c.isLetter() ? 2 : c.isDigit() ? 1 : 0; }

// The first differing character decides, by class and then by its case-folded code; if one name
// begins the other, the shorter goes first. "Zelle 2" precedes "Zelle A", but "Zelle 10" precedes
// "Zelle 2", since digits are compared one by one.
bool SortiertVor(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QChar x = a[i].toCaseFolded(), y = b[i].toCaseFolded();
    if (x == y) continue;
    if (Rang(x) != Rang(y)) return Rang(x) < Rang(y);
    return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

CSimulationStructure::CSimulationStructure(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Strukturbalken"));
  const QFont schrift = CKoerperToolBar::Leistenschrift();
  m_oben = new QLabel(QStringLiteral("Basiskoordinaten - Struktur anzeigen für:"), this);
  m_oben->setGeometry(0, 0, 270, 16);
  m_auswahl = new QComboBox(this);
  m_auswahl->setObjectName(QStringLiteral("Feld%1").arg(Stationsauswahl));
  m_auswahl->setEditable(false);
  m_auswahl->setGeometry(0, 18, 270, m_auswahl->sizeHint().height());
  m_mitte = new QLabel(QStringLiteral("Basiskoordinaten - Struktur:"), this);
  m_mitte->setGeometry(0, 54, 270, 16);
  for (QWidget* w : {static_cast<QWidget*>(m_oben), static_cast<QWidget*>(m_auswahl), static_cast<QWidget*>(m_mitte)})
    w->setFont(schrift);
  m_baum = new CStructureTreeCtrl(this);
  m_baum->setGeometry(0, 72, 270, 300);
  setMinimumSize(140, 120);
  resize(280, 372);
  AktualisiereStationen();
  connect(m_auswahl, &QComboBox::currentIndexChanged, this, [this] { OnStationGewaehlt(); });
  Struktur::Melde(this);
}

CSimulationStructure::~CSimulationStructure() { Struktur::Abmelde(this); }

void CSimulationStructure::AktualisiereStationen() {
  // Unblocked, clear and setCurrentIndex would emit currentIndexChanged and run OnStationGewaehlt
  // on a half-filled list.
  const QSignalBlocker sperre(m_auswahl);
  m_auswahl->clear();
  QString erste;
  QStringList namen;
  for (int i = 0; i < Stationszahl(); ++i) {
    if (Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + i] == 0) continue;
    const QString name = QString::fromStdString(Stationstabelle[i].Stationname);
    if (erste.isNull()) erste = name;
    namen.push_back(name);
  }
  // A sorted list; the first station in station order is chosen.
  std::stable_sort(namen.begin(), namen.end(), SortiertVor);
  m_auswahl->addItems(namen);
  m_auswahl->setCurrentIndex(erste.isNull() ? -1 : m_auswahl->findText(erste));
  m_baum->SetzeStation(ErmittleStation());
}

// Two stations of the same name both resolve to the one with the lower index.
int CSimulationStructure::ErmittleStation() const {
  const std::string text = m_auswahl->currentText().toStdString();
  if (m_auswahl->currentIndex() < 0) return -1;
  for (int i = 0; i < Stationszahl(); ++i)
    if (Stationstabelle[i].Stationname == text) return i;
  return -1;
}

void CSimulationStructure::OnStationGewaehlt() {
  const int station = ErmittleStation();
  if (station == m_baum->Station()) return;
  // Drag and drop stays on for the new station.
  m_baum->SetzeStation(station);
  if (Anwendungsdaten.ProjektGeladen()) m_baum->CreateItems();
}

void CSimulationStructure::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int breite = e->size().width();
  m_auswahl->setGeometry(0, 18, breite, m_auswahl->height());
  m_baum->setGeometry(0, 72, breite, std::max(0, e->size().height() - 72));
}
