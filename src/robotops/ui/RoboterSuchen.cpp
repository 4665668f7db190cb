/*
 * Asks for one search text, which travels both ways in Suchtext: OnInitDialog shows what the
 * caller put there, and OnOK overwrites it with the entry.
 */
#include "robotops/ui/RoboterSuchen.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/Dialogeinheiten.h"
#include "robotops/Programmbearbeitung.h"

CRoboterSuchen::CRoboterSuchen(QWidget* parent) : CDialog(parent) {}

bool CRoboterSuchen::OnInitDialog() {
  setWindowTitle(QStringLiteral("Suchen"));
  const Dialogeinheiten du(this);
  auto* text = new QLabel(QStringLiteral("Suchen nach:"), this);
  du.Platziere(text, 7, 9, 50, 8);
  m_feld = new QLineEdit(QString::fromStdString(Suchtext), this);
  m_feld->setObjectName(QStringLiteral("Feld%1").arg(Suchfeld));
  m_feld->setMaxLength(MaxSuchtextlaenge);
  du.Platziere(m_feld, 60, 7, 140, 12);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 95, 28, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 150, 28, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 207, 48);
  // Selected so that typing replaces the earlier text at once, while Enter repeats it.
  m_feld->selectAll();
  m_feld->setFocus();
  return true;
}

// Passes an empty entry on as well; the caller decides what it means.
void CRoboterSuchen::OnOK() {
  Suchtext = m_feld->text().toStdString();
  CDialog::OnOK();
}
