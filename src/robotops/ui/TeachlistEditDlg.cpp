/*
 * Lets the user edit the name, description and up to eight values of a teach point as plain text,
 * without checking them. The opener fills the members, OnInitDialog copies them into the fields,
 * and OnOK copies them back for the opener to read after DoModal. Since the members keep what was
 * typed, a refused entry can be shown again by the same object.
 */
#include "robotops/ui/TeachlistEditDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "robotops/ui/Knopfzeile.h"

CTeachlistEditDlg::CTeachlistEditDlg(QWidget* parent) : CDialog(parent) {}

CTeachlistEditDlg::~CTeachlistEditDlg() = default;

void CTeachlistEditDlg::Baue() {
  setWindowTitle(QStringLiteral("Edit ..."));
  auto* spalte = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  spalte->addLayout(g);
  g->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
  m_name_ = new QLineEdit;
  g->addWidget(m_name_, 0, 1, 1, 5);
  g->addWidget(new QLabel(QStringLiteral("Beschreibung")), 1, 0);
  m_beschreibung_ = new QLineEdit;
  m_beschreibung_->setMinimumWidth(300);
  g->addWidget(m_beschreibung_, 1, 1, 1, 5);
  for (int i = 0; i < 8; ++i) {
    // Four fields per column block, three grid columns each: field 5 goes to row 3 and starts at
    // column 3.
    const int zeile = 2 + i % 4, s = (i / 4) * 3;
    m_titel[i] = new QLabel;
    m_wert[i] = new QLineEdit;
    m_wert[i]->setFixedWidth(90);
    m_einheit[i] = new QLabel;
    g->addWidget(m_titel[i], zeile, s);
    g->addWidget(m_wert[i], zeile, s + 1);
    g->addWidget(m_einheit[i], zeile, s + 2);
  }
  spalte->addLayout(Knopfzeile(this, QStringLiteral("OK"), m_ok, m_abbrechen));
}

bool CTeachlistEditDlg::OnInitDialog() {
  // The dialog comes again after a refused entry, so it is built once.
  if (m_ok == nullptr) Baue();
  m_name_->setText(QString::fromStdString(m_name));
  m_beschreibung_->setText(QString::fromStdString(m_beschreibung));
  static const char* const xyz[6] = {"X", "Y", "Z", "A", "B", "C"};
  static const char* const tool[6] = {"XT", "YT", "ZT", "AT", "BT", "CT"};
  const bool kartesisch = m_koordinatensystem == 1 || m_koordinatensystem == 2;
  // Systems 1 and 2 have six values, system 0 one per axis, limited to 8; another system leaves no
  // value to edit.
  const int felder = kartesisch ? 6 : (m_koordinatensystem == 0 ? std::min(std::max(m_achsen, 0), 8) : 0);
  for (int i = 0; i < 8; ++i) {
    QString titel, einheit;
    if (kartesisch && i < 6) {
      titel = QString::fromUtf8(m_koordinatensystem == 1 ? xyz[i] : tool[i]);
      einheit = i < 3 ? QStringLiteral("mm") : QStringLiteral("°");
    } else if (i < felder) {
      titel = QStringLiteral("Achse %1").arg(i + 1);
      einheit = QStringLiteral("°");
    }
    m_titel[i]->setText(titel);
    m_einheit[i]->setText(einheit);
    m_wert[i]->setEnabled(i < felder);
    m_wert[i]->setText(i < felder ? QString::fromStdString(m_werte[i]) : QString());
  }
  m_name_->setFocus();
  return true;
}

void CTeachlistEditDlg::OnOK() {
  m_name = m_name_->text().toStdString();
  m_beschreibung = m_beschreibung_->text().toStdString();
  // Disabled fields were shown empty, so they are skipped and their members keep the opener's
  // values.
  for (int i = 0; i < 8; ++i)
    if (m_wert[i]->isEnabled()) m_werte[i] = m_wert[i]->text().toStdString();
  CDialog::OnOK();
}
