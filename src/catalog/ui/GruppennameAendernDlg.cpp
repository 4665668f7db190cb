/*
 * Asks for one line of text and hands it back in the public string Gruppenname. The caller fills
 * the string before opening, OnInitDialog copies it into the field, and OnOK copies the field
 * back, so Abbrechen leaves the caller's value as it was.
 */
#include "catalog/ui/GruppennameAendernDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/Dialogeinheiten.h"

CGruppennameAendernDlg::CGruppennameAendernDlg(QWidget* parent) : CDialog(parent) {
  // No system menu.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool CGruppennameAendernDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Neuer Gruppenname"));
  const Dialogeinheiten du(this);
  auto* text = new QLabel(QStringLiteral("Neuer Gruppenname:"), this);
  du.Platziere(text, 5, 11, 75, 8);
  m_feld = new QLineEdit(QString::fromStdString(Gruppenname), this);
  du.Platziere(m_feld, 85, 10, 90, 12);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 5, 30, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 65, 30, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 186, 51);
  m_feld->setFocus();
  return true;
}

// The text is stored before the base class ends the dialog. Nothing is tested here: an empty field
// gives an empty Gruppenname.
void CGruppennameAendernDlg::OnOK() {
  Gruppenname = m_feld->text().toStdString();
  CDialog::OnOK();
}
