/*
 * Copies special blocks into a station's program and removes them again. OnInitDialog fills the
 * station box and the list of available blocks; ZeigeBausteine refills the right-hand list for one
 * station and runs at the start, after a change of station, after a successful copy and after a
 * removal. Both buttons act at once through FuegeSonderbausteinEin and EntferneSonderbaustein and
 * mark the project modified on success, so closing the dialog has nothing left to apply.
 */
#include "plclinks/ui/SonderbausteinDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/Globals.h"
#include "platform/services/Services.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Stationsdialoge.h"

CSonderbausteinDlg::CSonderbausteinDlg(QWidget* parent) : CDialog(parent) {}

bool CSonderbausteinDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Sonderbausteine in Station einfügen ..."));
  auto* gitter = new QGridLayout(this);
  gitter->addWidget(new QLabel(QStringLiteral("Zu bearbeitende Station:")), 0, 0, 1, 2);
  m_station = new QComboBox;
  gitter->addWidget(m_station, 1, 0, 1, 2);
  gitter->addWidget(new QLabel(QStringLiteral("Verfügbare Sonderbausteine:")), 2, 0);
  gitter->addWidget(new QLabel(QStringLiteral("Bereits in Station eingefügt")), 2, 1);
  m_verfuegbar = new QListWidget;
  m_eingefuegt = new QListWidget;
  gitter->addWidget(m_verfuegbar, 3, 0);
  gitter->addWidget(m_eingefuegt, 3, 1);
  m_kopieren = new QPushButton(QStringLiteral("Kopieren nach Station"));
  m_entfernen = new QPushButton(QStringLiteral("Entfernen aus Station"));
  m_beenden = new QPushButton(QStringLiteral("Beenden"));
  gitter->addWidget(m_kopieren, 4, 0);
  gitter->addWidget(m_entfernen, 4, 1);
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(m_beenden);
  gitter->addLayout(unten, 5, 0, 1, 2);
  connect(m_kopieren, &QPushButton::clicked, this, [this] { OnKopieren(); });
  connect(m_entfernen, &QPushButton::clicked, this, [this] { OnEntfernen(); });
  connect(m_beenden, &QPushButton::clicked, this, [this] { OnOK(); });

  for (const std::string& name : StationenMitEditor()) m_station->addItem(QString::fromStdString(name));
  // The first station is selected only while its editor is open.
  const bool ersteOffen =
      Anwendungsdaten.Stationsanzahl > 0 && Anwendungsdaten.Zustandsflags[Zustand::EditorOffen] != 0;
  // The box selects its first item by itself when it is filled, so the -1 is needed to show no
  // station.
  m_station->setCurrentIndex(ersteOffen ? 0 : -1);
  for (const std::string& text : Sonderbausteinliste()) m_verfuegbar->addItem(QString::fromStdString(text));
  if (m_verfuegbar->count() > 0) m_verfuegbar->setCurrentRow(0);
  ZeigeBausteine(0);
  // Connected last, so filling the box above does not run OnStationGewechselt.
  connect(m_station, &QComboBox::currentIndexChanged, this, [this] { OnStationGewechselt(); });
  return true;
}

// Looks the station up by its name, because the row in the box need not be the station number.
int CSonderbausteinDlg::ErmittleStation() const {
  if (m_station->currentIndex() < 0) return -1;
  return StationMitNamen(m_station->currentText().toStdString());
}

void CSonderbausteinDlg::ZeigeBausteine(int station) {
  m_eingefuegt->clear();
  const auto texte = BausteineDerStation(station);
  for (const std::string& t : texte) m_eingefuegt->addItem(QString::fromStdString(t));
  if (!texte.empty()) m_eingefuegt->setCurrentRow(0);
  // Row 0 is preselected so that the button has a target; with an empty list it is disabled.
  m_entfernen->setEnabled(!texte.empty());
}

void CSonderbausteinDlg::OnKopieren() {
  const int station = ErmittleStation();
  const int eintrag = m_verfuegbar->currentRow();
  if (station < 0 || eintrag < 0) return;
  // The row serves as the block's index, so m_verfuegbar must keep the order of
  // Sonderbausteinliste and must not be sorted.
  switch (FuegeSonderbausteinEin(station, eintrag)) {
    case Einfuegeergebnis::SchonVorhanden:
      ShowMessageBox(MeldungBausteinVorhanden, Linkmeldungstitel, MB::Ok);
      return;
    case Einfuegeergebnis::Eingefuegt:
      Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
      ZeigeBausteine(station);
      return;
    default:
      return;
  }
}

void CSonderbausteinDlg::OnEntfernen() {
  const int station = ErmittleStation();
  if (station < 0 || m_eingefuegt->currentRow() < 0) return;
  // Here too the row stands for the block. The list is rebuilt even when nothing was removed,
  // which puts the selection back on row 0.
  if (EntferneSonderbaustein(station, m_eingefuegt->currentRow()))
    Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  ZeigeBausteine(station);
}

void CSonderbausteinDlg::OnStationGewechselt() {
  const int station = ErmittleStation();
  if (station < 0) return;
  ZeigeBausteine(station);
}
