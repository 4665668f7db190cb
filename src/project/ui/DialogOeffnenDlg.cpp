/*
 * Builds the dialog in code and keeps its controls in step with Wahl, which holds the whole state.
 * A click or a chosen station goes to Wahl first, and Zeige then copies the resulting box states
 * back. The caller fills the flags of Wahl before the dialog runs.
 */
#include "project/ui/DialogOeffnenDlg.h"

#include <QLabel>

#include "platform/ui/Dialogeinheiten.h"

using projekt::Stationsfensterwahl;

CDialogOeffnenDlg::CDialogOeffnenDlg(QWidget* parent) : CDialog(parent) {}

bool CDialogOeffnenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Öffne Dialog ..."));
  const Dialogeinheiten du(this);
  auto* label = new QLabel(QStringLiteral("Station:"), this);
  du.Platziere(label, 10, 10, 35, 8);
  m_stationen = new QComboBox(this);
  du.Platziere(m_stationen, 50, 8, 150, 12);
  const char* texte[4] = {"Steuerung / Interface / Signale", "Roboter (Editor, Teachliste etc.)",
                          "Editor für SPS-Programm", "Simulation"};
  const int zeilen[4] = {30, 40, 50, 60};
  for (int k = 0; k < 4; ++k) {
    m_kaesten[k] = new QCheckBox(QString::fromUtf8(texte[k]), this);
    du.Platziere(m_kaesten[k], 50, zeilen[k], 150, 10);
    // Qt has already toggled the box when this runs; Zeige sets it to what Wahl decided. The
    // clicked signal does not come from setChecked, so Zeige cannot trigger itself.
    connect(m_kaesten[k], &QCheckBox::clicked, this, [this, k] {
      Wahl.Klicke(static_cast<Stationsfensterwahl::Kasten>(k));
      Zeige();
    });
  }
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(m_ok, 50, 79, 50, 14);
  m_ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 150, 79, 50, 14);
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });

  // Oeffne comes first because it chooses the station whose name Combotext gives below.
  Wahl.Oeffne();
  for (const std::string& name : Wahl.Eintraege()) m_stationen->addItem(QString::fromStdString(name));
  m_stationen->setCurrentIndex(m_stationen->findText(QString::fromStdString(Wahl.Combotext())));
  connect(m_stationen, &QComboBox::textActivated, this, [this](const QString& text) {
    Wahl.WaehleStation(text.toStdString());
    Zeige();
  });
  du.SetzeGroesse(this, 212, 98);
  Zeige();
  StartePumpe();
  return true;
}

void CDialogOeffnenDlg::Zeige() {
  for (int k = 0; k < 4; ++k) {
    const auto& z = Wahl.Zustand(static_cast<Stationsfensterwahl::Kasten>(k));
    m_kaesten[k]->setEnabled(z.Aktiv);
    m_kaesten[k]->setChecked(z.Haken);
  }
}
