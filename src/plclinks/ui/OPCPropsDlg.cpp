/*
 * Lets the user edit the OPC names of each station and one refresh period. Choosing a name in the
 * combo box runs ZeigeStation, which selects that station in m_einstellungen and fills the three
 * text fields from it. Leaving a field passes its text to m_einstellungen and shows the text that
 * comes back. OnOK hands over the fields once more, then the refresh text, and only then calls
 * Uebernehme, whose result tells the caller whether the project changed.
 */
#include "plclinks/ui/OPCPropsDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "model/Globals.h"
#include "plclinks/ui/Knopfzeile.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

COPCPropsDlg::COPCPropsDlg(QWidget* parent) : CDialog(parent) {}

bool COPCPropsDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("OPC DCOM ..."));
  auto* spalte = new QVBoxLayout(this);
  auto* station = new QGroupBox(QStringLiteral("Stationsspezifisch"));
  auto* formStation = new QFormLayout(station);
  m_ressource = new QComboBox;
  m_ressource->setEditable(true);
  m_ressource->setInsertPolicy(QComboBox::NoInsert);
  m_ressource->setMinimumWidth(220);
  m_application = new QLineEdit;
  m_task = new QLineEdit;
  m_filter = new QLineEdit;
  formStation->addRow(QStringLiteral("Ressource"), m_ressource);
  formStation->addRow(QStringLiteral("Application"), m_application);
  formStation->addRow(QStringLiteral("Main Task"), m_task);
  formStation->addRow(QStringLiteral("Item Filter"), m_filter);
  spalte->addWidget(station);
  auto* allgemein = new QGroupBox(QStringLiteral("Allgemein"));
  auto* formAllgemein = new QFormLayout(allgemein);
  m_refresh = new QLineEdit(Q(m_einstellungen.refreshText));
  formAllgemein->addRow(QStringLiteral("Refresh (ms)"), m_refresh);
  spalte->addWidget(allgemein);
  spalte->addLayout(OkAbbrechenZeile(this, m_ok, m_abbrechen));

  // The list is sorted; the first station's name is chosen.
  QStringList namen;
  for (const std::string& n : m_einstellungen.Stationsnamen()) namen << Q(n);
  // Taken before the sort, which would otherwise put the alphabetically first name here.
  const QString erste = namen.isEmpty() ? QString() : namen.front();
  namen.sort();
  m_ressource->addItems(namen);
  m_ressource->setCurrentIndex(m_ressource->findText(erste));
  ZeigeStation();

  // Connected after the first fill, so the setup does not trigger it. The box is editable, so this
  // also runs while a name is being typed.
  connect(m_ressource, &QComboBox::currentTextChanged, this, [this] { ZeigeStation(); });
  connect(m_application, &QLineEdit::editingFinished, this,
          [this] { m_application->setText(Q(m_einstellungen.VerlasseApplication(S(m_application->text())))); });
  connect(m_task, &QLineEdit::editingFinished, this,
          [this] { m_task->setText(Q(m_einstellungen.VerlasseTask(S(m_task->text())))); });
  connect(m_filter, &QLineEdit::editingFinished, this,
          [this] { m_filter->setText(Q(m_einstellungen.VerlasseTaskVariable(S(m_filter->text())))); });
  StartePumpe();
  return true;
}

int COPCPropsDlg::GewaehlteStation() const { return m_einstellungen.GewaehlteStation(S(m_ressource->currentText())); }

void COPCPropsDlg::ZeigeStation() {
  m_einstellungen.WaehleStation(GewaehlteStation());
  // Without a selected station, as with a half-typed name, the three fields stay as they are.
  if (m_einstellungen.Station() < 0) return;
  m_application->setText(Q(m_einstellungen.Application()));
  m_task->setText(Q(m_einstellungen.Task()));
  m_filter->setText(Q(m_einstellungen.TaskVariable()));
}

void COPCPropsDlg::OnOK() {
  // The field with the focus has not been left yet.
  if (m_einstellungen.Station() >= 0) {
    m_einstellungen.VerlasseApplication(S(m_application->text()));
    m_einstellungen.VerlasseTask(S(m_task->text()));
    m_einstellungen.VerlasseTaskVariable(S(m_filter->text()));
  }
  // The refresh field has no handler of its own, so its text is taken over only here.
  m_einstellungen.refreshText = S(m_refresh->text());
  m_geaendert = m_einstellungen.Uebernehme();
  CDialog::OnOK();
}

bool BearbeiteOPCEinstellungenImDialog(QWidget* eltern) {
  COPCPropsDlg dlg(eltern);
  if (dlg.DoModal() != IDOK) return false;
  // OK without a change still returns true but leaves the flag alone; the flag is never cleared
  // here.
  if (dlg.Geaendert()) Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  return true;
}
