/*
 * Builds the window that asks for a new project's name and hands the entered text back in
 * Projektname. OnInitDialog lays out the controls and opens the checker m_pruefung; from then on a
 * text change runs through OnChangeName, which may warn and put back the name the checker holds as
 * valid. OnOK asks the same checker once more, stores the result and closes.
 */
#include "project/ui/NewProjectDlg.h"

#include "model/Meldung.h"
#include "platform/ui/Dialogeinheiten.h"

CNewProjectDlg::CNewProjectDlg(QWidget* parent) : CDialog(parent) {}

bool CNewProjectDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Projektname ..."));
  const Dialogeinheiten du(this);
  auto* frage = new QLabel(QStringLiteral("Wie möchten Sie das Projekt nennen ?"), this);
  du.Platziere(frage, 10, 10, 135, 10);
  m_name = new QLineEdit(this);
  du.Platziere(m_name, 10, 25, 135, 12);
  auto* hinweis = new QLabel(QStringLiteral("(max. 30 Zeichen, A-Z, a-z, 0-9, _)"), this);
  du.Platziere(hinweis, 10, 45, 135, 8);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(m_ok, 10, 65, 50, 14);
  m_ok->setDefault(true);
  m_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(m_abbrechen, 95, 65, 50, 14);
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_name, &QLineEdit::textChanged, this, [this] { OnChangeName(); });
  du.SetzeGroesse(this, 157, 86);
  m_pruefung.Oeffne();
  m_name->setFocus();
  return true;
}

void CNewProjectDlg::OnChangeName() {
  // Taken before the check, because setText below moves the caret. Without a selection
  // selectionStart() is -1, and start and end are both the cursor position.
  const int anfang = m_name->selectionStart() >= 0 ? m_name->selectionStart() : m_name->cursorPosition();
  const int ende = m_name->selectionStart() >= 0 ? anfang + m_name->selectionLength() : anfang;
  const projekt::Namensfeld::Pruefung p = m_pruefung.Pruefe(m_name->text().toStdString());
  if (!p.Meldung.empty()) ZeigeMeldung(p.Meldung, Meldungsart::Warnung);
  if (!p.Wiederherstellen) return;
  // The caret goes back to where the refused keystroke was.
  m_name->setText(QString::fromStdString(m_pruefung.GueltigerName()));
  // One step left undoes the refused character: typed after a two-letter name it leaves the cursor
  // at 3, so a becomes 2, and max stops 0 from becoming -1. The caret is set last because setText
  // moves it and emits textChanged, which runs this method again.
  const int a = std::max(0, anfang - 1), e = std::max(0, ende - 1);
  m_name->setSelection(a, e - a);
  if (e == a) m_name->setCursorPosition(a);
}

void CNewProjectDlg::OnOK() {
  std::string text;
  if (m_pruefung.BeiOK(text)) m_name->setText(QString::fromStdString(text));
  // Read from the field, so that a text replaced by BeiOK counts.
  Projektname = m_name->text().toStdString();
  CDialog::OnOK();
}
