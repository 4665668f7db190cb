/*
 * Lets the user edit the project's Ethernet settings and stores them on OK. OnInitDialog creates
 * the widgets and fills them from m_parameter, so it has to run before OnOK, which reads them
 * back. The dialog holds a reference to the caller's settings, which must therefore outlive it.
 */
#include "plclinks/ui/EthernetDlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/services/Services.h"
#include "plclinks/Ethernetlink.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Stationsdialoge.h"
#include "plclinks/ui/Knopfzeile.h"

namespace {
// The position in this list is the stored PLCType, so the order must not change: "LOGO" is 3.
const char* const Typen[] = {"S7-300/400", "S7-1200/1500", "S7-200", "LOGO"};
}

CEthernetDlg::CEthernetDlg(projekt::Ethernetparameter& parameter, QWidget* parent)
    : CDialog(parent), m_parameter(parameter) {}

// The leading :: picks the free function; without it the member would call itself without end.
bool CEthernetDlg::PruefeIPAdresse(const std::string& text) { return ::PruefeIPAdresse(text); }

bool CEthernetDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Ethernet ..."));
  auto* spalte = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_typ = new QComboBox;
  for (const char* t : Typen) m_typ->addItem(QString::fromUtf8(t));
  m_ip = new QLineEdit;
  m_rack = new QLineEdit;
  m_slot = new QLineEdit;
  m_db = new QLineEdit;
  m_ip->setMinimumWidth(160);
  form->addRow(QStringLiteral("PLC-Typ:"), m_typ);
  form->addRow(QStringLiteral("IP-Adress:"), m_ip);
  form->addRow(QStringLiteral("Rack-Nr.:"), m_rack);
  form->addRow(QStringLiteral("Slot:"), m_slot);
  form->addRow(QStringLiteral("DB-Nr.:"), m_db);
  spalte->addLayout(form);
  m_virtuell = new QCheckBox(QStringLiteral("Use virtual inputs"));
  spalte->addWidget(m_virtuell);
  spalte->addLayout(OkAbbrechenZeile(this, m_ok, m_abbrechen));

  // A stored type outside 0..3 leaves the box without a selection, and OnOK then keeps the stored
  // number. The 4 must follow the length of Typen.
  m_typ->setCurrentIndex(m_parameter.PLCType >= 0 && m_parameter.PLCType < 4 ? m_parameter.PLCType : -1);
  m_ip->setText(QString::fromStdString(m_parameter.IP));
  m_rack->setText(QString::number(m_parameter.Rack));
  m_slot->setText(QString::number(m_parameter.Slot));
  m_db->setText(QString::number(m_parameter.DB));
  m_virtuell->setChecked(m_parameter.Virtuell != 0);
  return true;
}

void CEthernetDlg::OnOK() {
  if (m_typ->currentIndex() >= 0) m_parameter.PLCType = m_typ->currentIndex();
  const std::string ip = m_ip->text().toStdString();
  // A wrong address brings a warning and keeps the former one; the other fields are still stored
  // and the dialog goes on to its normal OK handling.
  if (PruefeIPAdresse(ip))
    m_parameter.IP = ip;
  else
    ShowMessageBox(MeldungFalscheIP, Linkmeldungstitel, MB::Ok | MB::IconWarning);
  m_parameter.Rack = BetragAusText(m_rack->text().toStdString());
  m_parameter.Slot = BetragAusText(m_slot->text().toStdString());
  m_parameter.DB = BetragAusText(m_db->text().toStdString());
  m_parameter.Virtuell = m_virtuell->isChecked() ? 1 : 0;
  CDialog::OnOK();
}
