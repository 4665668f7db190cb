/*
 * Two dialogs edit a robot's parameter lines: one shows a group at a time in a table, the other
 * edits the values of a single line. Rows are read from the model with pt::Zeilen, and an accepted
 * edit goes back with pt::UebernimmWerte under the parameter's name, not its row number. The
 * model's text is Windows-1252, so it is converted whenever it passes to or from Qt. The chosen
 * row is kept in m_zeile, which selection and double click set and each refill resets to -1.
 */
#include "robotops/ui/ParameterTabelleDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"
#include "robotops/Parametertabelle.h"
#include "robotops/ui/Knopfzeile.h"

namespace pt = parametertabelle;

namespace {
QString Anzeige(const std::string& cp1252) { return QString::fromStdString(text::Cp1252ToUtf8(cp1252)); }
std::string Gespeichert(const QString& s) { return text::Utf8ToCp1252(s.toStdString()); }
}  // namespace

CParameterEditDlg::CParameterEditDlg(QWidget* parent) : CDialog(parent) {}

bool CParameterEditDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Parameter editieren"));
  auto* spalte = new QVBoxLayout(this);
  m_feld = new QLineEdit;
  const QString werte = Anzeige(m_werte);
  // QLineEdit cuts text beyond its maximum length, so the limit grows to the length of a text that
  // is already longer than pt::WerteLaenge.
  m_feld->setMaxLength(std::max<int>(pt::WerteLaenge, static_cast<int>(werte.size())));
  m_feld->setText(werte);
  m_feld->setMinimumWidth(420);
  spalte->addWidget(m_feld);
  spalte->addLayout(Knopfzeile(this, QStringLiteral("Ok"), m_ok, m_abbrechen));
  return true;
}

void CParameterEditDlg::OnOK() {
  // The field is read back before the dialog closes, so the caller finds the new text in m_werte
  // after DoModal.
  m_werte = Gespeichert(m_feld->text());
  CDialog::OnOK();
}

CParameterTabelleDlg::CParameterTabelleDlg(Roboterdaten& roboter, QWidget* parent)
    : CDialog(parent), m_roboter(roboter) {}

bool CParameterTabelleDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Roboterparameter"));
  auto* spalte = new QVBoxLayout(this);
  auto* kopf = new QHBoxLayout;
  kopf->addWidget(new QLabel(QStringLiteral("Parametergruppe:")));
  m_gruppen = new QComboBox;
  for (int g = 0; g < pt::Gruppenanzahl; ++g) m_gruppen->addItem(QString::fromStdString(pt::Gruppenname(g)));
  kopf->addWidget(m_gruppen);
  kopf->addStretch();
  spalte->addLayout(kopf);
  m_tabelle = new QTableWidget;
  m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tabelle->verticalHeader()->hide();
  m_tabelle->setWordWrap(false);
  m_tabelle->setMinimumSize(720, 260);
  spalte->addWidget(m_tabelle);
  auto* fuss = new QHBoxLayout;
  fuss->addStretch();
  m_ok = new QPushButton(QStringLiteral("Ok"));
  fuss->addWidget(m_ok);
  spalte->addLayout(fuss);

  // The first group is filled in before the signals are connected, so building the dialog causes
  // no second refill.
  m_gruppen->setCurrentIndex(0);
  ZeigeGruppe();
  m_zeile = -1;
  connect(m_gruppen, &QComboBox::currentIndexChanged, this, [this] { ZeigeGruppe(); });
  connect(m_tabelle, &QTableWidget::itemSelectionChanged, this, [this] {
    const auto zeilen = m_tabelle->selectionModel()->selectedRows();
    // An empty selection becomes -1, which BearbeiteZeile turns away.
    m_zeile = zeilen.isEmpty() ? -1 : zeilen.front().row();
  });
  connect(m_tabelle, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) {
    m_zeile = zeile;
    BearbeiteZeile();
  });
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  return true;
}

void CParameterTabelleDlg::ZeigeGruppe() {
  // clear() removes the headings along with the items, so they have to be set again on each call.
  m_tabelle->clear();
  m_tabelle->setColumnCount(3);
  m_tabelle->setHorizontalHeaderLabels(
      {QStringLiteral("Parameter"), QStringLiteral("Einstellung"), QStringLiteral("Beschreibung")});
  m_tabelle->setColumnWidth(0, 80);
  m_tabelle->setColumnWidth(1, 310);
  m_tabelle->setColumnWidth(2, 310);
  const auto zeilen = pt::Zeilen(m_roboter, m_gruppen->currentIndex());
  m_tabelle->setRowCount(static_cast<int>(zeilen.size()));
  for (int i = 0; i < static_cast<int>(zeilen.size()); ++i) {
    m_tabelle->setItem(i, 0, new QTableWidgetItem(Anzeige(zeilen[i].parameter)));
    m_tabelle->setItem(i, 1, new QTableWidgetItem(Anzeige(zeilen[i].einstellung)));
    m_tabelle->setItem(i, 2, new QTableWidgetItem(Anzeige(zeilen[i].beschreibung)));
  }
  m_zeile = -1;
}

void CParameterTabelleDlg::BearbeiteZeile() {
  if (m_zeile < 0 || m_zeile >= m_tabelle->rowCount()) return;
  // The copy keeps the later steps on the same row even if m_zeile changes while the edit dialog
  // is open.
  const int zeile = m_zeile;
  // The name is cut after the conversion, so the limit counts single-byte characters and not UTF-8
  // bytes.
  const std::string name = Gespeichert(m_tabelle->item(zeile, 0)->text()).substr(0, pt::NamenLaenge);
  CParameterEditDlg edit(this);
  // The whole text, so that a longer line is never stored cut.
  edit.m_werte = Gespeichert(m_tabelle->item(zeile, 1)->text());
  if (edit.DoModal() != IDOK) return;
  int noetig = 0;
  if (pt::UebernimmWerte(m_roboter, name, edit.m_werte, noetig))
    m_tabelle->item(zeile, 1)->setText(Anzeige(edit.m_werte));
  else
    ZeigeMeldung(text::FormatC(pt::WerteErforderlich, noetig), MB::Ok, ShellTitel);
}
