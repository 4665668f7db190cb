/*
 * Shows one row of four check boxes per station, filled from what is open at that moment, and
 * after OK brings the windows and bars in line with the boxes. FuehreFensterwahlAus takes the
 * snapshot, runs the dialog on a copy of it and compares the result with the live flags, so a
 * scene or editor is opened or closed just where the two differ. The station index ties everything
 * together: kaestchen[i], m_wahl[i] and Stationstabelle[i] belong to the same station.
 */
#include "app/ui/FensterWahlDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/SimulationReset.h"
#include "app/Subsysteme.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "simwindow/SceneWindowService.h"

CFensterWahlDlg::CFensterWahlDlg(std::vector<Fensterwahl> wahl, QWidget* parent)
    : CDialog(parent), m_wahl(std::move(wahl)) {}

bool CFensterWahlDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Öffne Dialog ..."));
  auto* grid = new QGridLayout(this);
  const char* spalten[4] = {"SPS-Interface", "Roboter-Interface", "SPS-Editor", "Simulation"};
  for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QString::fromUtf8(spalten[c])), 0, c + 1);
  for (std::size_t i = 0; i < m_wahl.size(); ++i) {
    const int zeile = static_cast<int>(i) + 1;
    grid->addWidget(new QLabel(QString::fromStdString(Stationstabelle[i].Stationname)), zeile, 0);
    const bool werte[4] = {m_wahl[i].interfacebalken, m_wahl[i].roboterbalken, m_wahl[i].editor, m_wahl[i].simulation};
    std::vector<QCheckBox*> reihe;
    for (int c = 0; c < 4; ++c) {
      auto* k = new QCheckBox;
      k->setChecked(werte[c]);
      grid->addWidget(k, zeile, c + 1, Qt::AlignCenter);
      reihe.push_back(k);
    }
    // The boxes are stored in the column order of werte, and OnOK reads them back by position 0 to
    // 3; a new or moved column has to change in both places.
    kaestchen.push_back(reihe);
  }
  auto* knoepfe = new QDialogButtonBox;
  knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(knoepfe, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(knoepfe, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
  grid->addWidget(knoepfe, static_cast<int>(m_wahl.size()) + 1, 0, 1, 5);
  StartePumpe();
  return true;
}

// The boxes are copied into m_wahl before the base class ends the dialog, because the caller reads
// Wahl() afterwards. After a cancel m_wahl still holds the values passed in.
void CFensterWahlDlg::OnOK() {
  for (std::size_t i = 0; i < m_wahl.size(); ++i) {
    m_wahl[i].interfacebalken = kaestchen[i][0]->isChecked();
    m_wahl[i].roboterbalken = kaestchen[i][1]->isChecked();
    m_wahl[i].editor = kaestchen[i][2]->isChecked();
    m_wahl[i].simulation = kaestchen[i][3]->isChecked();
  }
  CDialog::OnOK();
}

void FuehreFensterwahlAus(CMainFrame& frame) {
  const int n = Stationszahl();
  auto& flags = Anwendungsdaten.Zustandsflags;
  std::vector<Fensterwahl> wahl(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    wahl[i].interfacebalken = frame.Interfacebalken(i)->isVisible();
    wahl[i].roboterbalken = frame.Roboterbalken(i)->isVisible();
    wahl[i].editor = flags[Zustand::EditorOffen + i] != 0;
    wahl[i].simulation = flags[Zustand::SimulationOffen + i] != 0;
  }
  CFensterWahlDlg dlg(wahl, frame.Fenster());
  if (dlg.DoModal() != IDOK) return;
  for (int i = 0; i < n; ++i) {
    const Fensterwahl& w = dlg.Wahl()[static_cast<std::size_t>(i)];
    frame.Interfacebalken(i)->setVisible(w.interfacebalken);
    frame.Roboterbalken(i)->setVisible(w.roboterbalken);
    // Equal states fall through both branches: a scene that is open and still ticked is neither
    // reopened nor reset. The simulation reset belongs to opening alone.
    const bool offen = flags[Zustand::SimulationOffen + i] != 0;
    if (offen && !w.simulation) {
      StationWindows::SchliesseSimulation(i);
      Links().LeseStationsdaten(i);
    } else if (!offen && w.simulation) {
      StationWindows::OeffneSimulation(i);
      Links().LeseStationsdaten(i);
      SetzeSimulationZurueck(1);
    }
    const bool editor = flags[Zustand::EditorOffen + i] != 0;
    if (!editor && w.editor)
      StationWindows::OeffneSPSEditor(i, false);
    else if (editor && !w.editor)
      // Unsaved changes are asked for, never dropped silently.
      StationWindows::SchliesseSPSEditor(i, 0);
  }
  Katalog().AktualisiereStationen();
  Szenenfenster().AktualisiereStationen();
  // Set after every OK, even when no box was changed; a cancel has already returned above.
  flags[Zustand::ProjektGeaendert] = 1;
}
