/*
 * Asks for a search text and its replacement. OnInitDialog builds two empty edits, and OnOK copies
 * their contents to Suchtext and Ersatztext for the caller to read.
 */
#include "robotops/ui/RoboterReplaceDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/Dialogeinheiten.h"
#include "robotops/Programmbearbeitung.h"

CRoboterReplaceDlg::CRoboterReplaceDlg(QWidget* parent) : CDialog(parent) {}

bool CRoboterReplaceDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Ersetzen"));
  const Dialogeinheiten du(this);
  auto* such = new QLabel(QStringLiteral("Suchen nach:"), this);
  du.Platziere(such, 7, 9, 55, 8);
  // Not filled from Suchtext, so a text the caller sets before opening is not shown.
  m_such = new QLineEdit(this);
  m_such->setObjectName(QStringLiteral("Feld%1").arg(Suchfeld));
  m_such->setMaxLength(MaxSuchtextlaenge);
  du.Platziere(m_such, 65, 7, 140, 12);
  auto* ersatz = new QLabel(QStringLiteral("Ersetzen durch:"), this);
  du.Platziere(ersatz, 7, 27, 55, 8);
  m_ersatz = new QLineEdit(this);
  m_ersatz->setObjectName(QStringLiteral("Feld%1").arg(Ersatzfeld));
  m_ersatz->setMaxLength(MaxSuchtextlaenge);
  du.Platziere(m_ersatz, 65, 25, 140, 12);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 100, 46, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 155, 46, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 212, 66);
  m_such->setFocus();
  return true;
}

// Accepts empty texts: an empty search text has to be sorted out by the caller, while an empty
// replacement is a valid way to delete the matches.
void CRoboterReplaceDlg::OnOK() {
  Suchtext = m_such->text().toStdString();
  Ersatztext = m_ersatz->text().toStdString();
  CDialog::OnOK();
}
