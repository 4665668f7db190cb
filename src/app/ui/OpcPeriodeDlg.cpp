/*
 * Lets the user edit one number: OnInitDialog shows the period given to the constructor in a line
 * edit, OnOK turns the text back into m_periode, and the caller reads the result through
 * Periode().
 */
#include "app/ui/OpcPeriodeDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>

#include "app/Hauptrahmenstart.h"

COpcPeriodeDlg::COpcPeriodeDlg(int periode, QWidget* parent) : CDialog(parent), m_periode(periode) {}

bool COpcPeriodeDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("OPC DCOM ..."));
  auto* layout = new QFormLayout(this);
  feld = new QLineEdit(QString::number(m_periode));
  Zahlenfeld(feld, 0, 99999);
  layout->addRow(QStringLiteral("Aktualisierung (ms)"), feld);
  auto* knoepfe = new QDialogButtonBox;
  knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(knoepfe, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(knoepfe, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
  layout->addRow(knoepfe);
  StartePumpe();
  return true;
}

void COpcPeriodeDlg::OnOK() {
  // Cancelling does not come through here, so Periode() then still returns the value passed to the
  // constructor.
  m_periode = OPCRefreshAusText(feld->text().toStdString());
  CDialog::OnOK();
}
