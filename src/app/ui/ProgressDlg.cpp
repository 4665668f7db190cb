/*
 * Ties the progress model m_modell to a bar, a percentage label and a cancel button, and blocks
 * the owner window meanwhile. After CreateModeless the running operation calls Step() and
 * IsCancelled(); both process pending events first, which is how a click on the button reaches the
 * model while the operation holds the thread. DestroyWindow gives the owner back and hides the
 * dialog.
 */
#include "app/ui/ProgressDlg.h"

#include <QApplication>
#include <QVBoxLayout>

CProgressDlg::CProgressDlg() : CDialog(nullptr) {}

CProgressDlg::~CProgressDlg() {
  if (m_created) DestroyWindow();
}

bool CProgressDlg::CreateModeless(QWidget* parent) {
  m_owner = parent != nullptr ? parent->window() : nullptr;
  // Only an owner found enabled is disabled and noted, so DestroyWindow does not enable a window
  // that was already disabled before.
  if (m_owner && m_owner->isEnabled()) {
    m_owner->setEnabled(false);
    m_ownerDisabled = true;
  }
  if (!Create(nullptr)) {
    if (m_ownerDisabled && m_owner) m_owner->setEnabled(true);
    m_ownerDisabled = false;
    return false;
  }
  m_created = true;
  return true;
}

bool CProgressDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(caption));
  auto* layout = new QVBoxLayout(this);
  balken = new QProgressBar;
  balken->setObjectName(QStringLiteral("1003"));
  balken->setRange(0, 100);
  balken->setTextVisible(false);
  balken->setValue(0);
  prozent = new QLabel(QStringLiteral(" 0 %"));
  prozent->setObjectName(QStringLiteral("1004"));
  prozent->setAlignment(Qt::AlignCenter);
  abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  abbrechen->setObjectName(QStringLiteral("2"));
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  layout->addWidget(balken);
  layout->addWidget(prozent);
  layout->addWidget(abbrechen);
  resize(300, 110);
  return true;
}

void CProgressDlg::SetStep(int step) { m_modell.SetStep(step); }

int CProgressDlg::Step() {
  PumpMessages();
  // The return value is what the model's Step() gives back, while the bar takes its value from
  // Position() afterwards.
  const int vorher = m_modell.Step();
  if (balken != nullptr) balken->setValue(m_modell.Position());
  ShowPercent();
  return vorher;
}

bool CProgressDlg::IsCancelled() {
  PumpMessages();
  return m_modell.IsCancelled();
}

void CProgressDlg::DestroyWindow() {
  if (m_ownerDisabled && m_owner) m_owner->setEnabled(true);
  m_ownerDisabled = false;
  m_created = false;
  hide();
}

void CProgressDlg::PumpMessages() { QApplication::processEvents(); }

void CProgressDlg::ShowPercent() {
  const QString text = QString::fromStdString(m_modell.Prozenttext());
  if (prozent != nullptr && prozent->text() != text) prozent->setText(text);
}
