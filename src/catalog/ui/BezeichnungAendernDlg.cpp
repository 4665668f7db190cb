/*
 * Small input dialog that starts with the text in Bezeichnung and replaces it on OK. The caller
 * sets Bezeichnung before the dialog is initialised and reads it afterwards; the cancel button
 * does not copy the field, so the old text stays.
 */
#include "catalog/ui/BezeichnungAendernDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/Dialogeinheiten.h"

CBezeichnungAendernDlg::CBezeichnungAendernDlg(QWidget* parent) : CDialog(parent) {}

bool CBezeichnungAendernDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Bezeichnung ändern"));
  const Dialogeinheiten du(this);
  auto* text = new QLabel(QStringLiteral("Neue Bezeichnung"), this);
  du.Platziere(text, 5, 11, 70, 8);
  // Created with the dialog as parent, which deletes it; m_feld merely points to it.
  m_feld = new QLineEdit(QString::fromStdString(Bezeichnung), this);
  du.Platziere(m_feld, 75, 10, 100, 12);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 5, 31, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 65, 31, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  du.SetzeGroesse(this, 182, 50);
  m_feld->setFocus();
  return true;
}

void CBezeichnungAendernDlg::OnOK() {
  // Copied before the base class handles OK, so the new text is in place by the time the dialog
  // ends.
  Bezeichnung = m_feld->text().toStdString();
  CDialog::OnOK();
}
