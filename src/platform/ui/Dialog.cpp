/*
 * Runs dialogs modally or modelessly around OnInitDialog, which is called before the window shows
 * and can refuse it by returning false. One pump function is shared by all dialogs and runs on
 * each tick of PumpTimer. The two field functions attach number validators to line edits.
 */
#include "platform/ui/Dialog.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

namespace {
std::function<void()>& PumpFunktion() {
  static std::function<void()> pumpe;
  return pumpe;
}
}  // namespace

void CDialog::SetzePumpe(std::function<void()> pumpe) { PumpFunktion() = std::move(pumpe); }

void CDialog::Pumpe() {
  if (PumpFunktion()) PumpFunktion()();
}

CDialog::CDialog(QWidget* parent) : QDialog(parent) {}

CDialog::~CDialog() { KillTimer(PumpTimer); }

int CDialog::DoModal() {
  m_modal = true;
  m_open = true;
  if (!OnInitDialog()) {
    m_open = false;
    return IDCANCEL;
  }
  int r = exec();
  m_open = false;
  return r;
}

bool CDialog::Create(QWidget* parent) {
  // setParent without flags would turn the dialog into a plain child widget inside the parent.
  if (parent != nullptr) setParent(parent, windowFlags() | Qt::Dialog);
  m_modal = false;
  m_open = true;
  if (!OnInitDialog()) {
    m_open = false;
    return false;
  }
  show();
  return true;
}

void CDialog::EndDialog(int result) {
  // Cleared before done, so that slots reacting to its signals already see the dialog as closed.
  m_open = false;
  done(result);
}

void CDialog::OnTimer(int id) {
  if (id == PumpTimer) Pumpe();
}

namespace {
// Numbers as the files write them: no thousands separators.
QLocale CZahlen() {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  return c;
}
}  // namespace

void Zahlenfeld(QLineEdit* feld, int minimum, int maximum) {
  auto* v = new QIntValidator(minimum, maximum, feld);
  v->setLocale(CZahlen());
  feld->setValidator(v);
}

void Dezimalfeld(QLineEdit* feld, double minimum, double maximum, int stellen) {
  auto* v = new QDoubleValidator(minimum, maximum, stellen, feld);
  // Standard notation refuses exponents such as 1e5.
  v->setNotation(QDoubleValidator::StandardNotation);
  v->setLocale(CZahlen());
  feld->setValidator(v);
}
