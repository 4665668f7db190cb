/*
 * Builds the prompt for a renumbering's two texts and carries them through public strings. Start
 * and Schrittweite fill the edits in OnInitDialog, and OnOK copies the edits back before the base
 * class ends the dialog.
 */
#include "robotops/ui/RoboterRenumberDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/Dialogeinheiten.h"

CRoboterRenumberDlg::CRoboterRenumberDlg(QWidget* parent) : CDialog(parent) {}

bool CRoboterRenumberDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Renumber"));
  const Dialogeinheiten du(this);
  auto* start = new QLabel(QStringLiteral("Startzeile:"), this);
  du.Platziere(start, 7, 9, 45, 8);
  m_start = new QLineEdit(QString::fromStdString(Start), this);
  m_start->setObjectName(QStringLiteral("Feld%1").arg(Startfeld));
  // Limits the length only: letters or an empty text still get through, so the caller has to parse
  // the result.
  m_start->setMaxLength(11);
  du.Platziere(m_start, 55, 7, 50, 12);
  auto* schritt = new QLabel(QStringLiteral("Schrittweite:"), this);
  du.Platziere(schritt, 7, 27, 45, 8);
  m_schritt = new QLineEdit(QString::fromStdString(Schrittweite), this);
  m_schritt->setObjectName(QStringLiteral("Feld%1").arg(Schrittfeld));
  m_schritt->setMaxLength(11);
  du.Platziere(m_schritt, 55, 25, 50, 12);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 115, 7, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 115, 25, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 172, 46);
  m_start->selectAll();
  m_start->setFocus();
  return true;
}

// Nothing else here writes the two strings, so after Cancel they still hold what they held when
// the dialog opened.
void CRoboterRenumberDlg::OnOK() {
  Start = m_start->text().toStdString();
  Schrittweite = m_schritt->text().toStdString();
  CDialog::OnOK();
}
