/*
 * Shows the rows of a log model in a list and keeps the two in step. Rows reach the model directly
 * or through FuegeEintragHinzu; a 100 ms timer or that call then runs Aktualisiere, which inserts
 * the rows not yet shown, counted by gezeigt_. OeffneProtokoll sets the station before creating
 * the window, because OnInitDialog looks up the owning view by it. With an owner, closing is left
 * to that view.
 */
#include "simulation/ui/ProtokollDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "model/Globals.h"

std::function<Protokollbesitzer*(int)> CProtokollDlg::ErmittleSimulationView;

namespace {
// The constant exists so that the registration runs during static initialisation; the registered
// function empties the view lookup.
const bool ansichtssucheGemeldet = MeldeRuecksetzer([] { CProtokollDlg::ErmittleSimulationView = nullptr; });
}  // namespace

CProtokollDlg::CProtokollDlg(Protokollbesitzer* besitzer, QWidget* parent) : CDialog(parent), Besitzer(besitzer) {
  // Only the interval is set here; the timer starts in OnInitDialog and stops in Schliessen.
  abgleich_.setInterval(100);
  connect(&abgleich_, &QTimer::timeout, this, [this] { Aktualisiere(); });
}

void CProtokollDlg::Aufbauen() {
  setObjectName(QStringLiteral("279"));
  auto* layout = new QVBoxLayout(this);
  liste = new QTreeWidget;
  liste->setObjectName(QStringLiteral("1307"));
  liste->setRootIsDecorated(false);
  liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  liste->setAllColumnsShowFocus(true);
  liste->header()->setStretchLastSection(false);
  liste->setMinimumSize(1160, 130);
  layout->addWidget(liste);
  auto* unten = new QHBoxLayout;
  auto* sichern = new QPushButton(QStringLiteral("Sichern"));
  sichern->setObjectName(QStringLiteral("1"));
  sichern->setDefault(true);
  auto* beenden = new QPushButton(QStringLiteral("Beenden"));
  beenden->setObjectName(QStringLiteral("2"));
  breakpoint = new QCheckBox(QStringLiteral("Breakpoint aktiv"));
  breakpoint->setObjectName(QStringLiteral("1308"));
  unten->addWidget(sichern);
  unten->addWidget(beenden);
  unten->addWidget(breakpoint);
  unten->addStretch();
  layout->addLayout(unten);
  connect(sichern, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(beenden, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(breakpoint, &QCheckBox::clicked, this, [this] { OnBreakpointAktiv(); });
  setWindowTitle(QStringLiteral("Protokollierung"));
  aufgebaut_ = true;
}

void CProtokollDlg::RichteSpaltenEin() {
  liste->clear();
  liste->setColumnCount(0);
  QStringList koepfe;
  for (const Protokollspalte& s : ProtokollSpaltenkoepfe) koepfe << QString::fromUtf8(s.Ueberschrift);
  liste->setColumnCount(ProtokollSpalten);
  liste->setHeaderLabels(koepfe);
  for (int i = 0; i < ProtokollSpalten; ++i) {
    liste->setColumnWidth(i, ProtokollSpaltenkoepfe[i].Breite);
    liste->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Position 0 puts each inserted row above the earlier ones, which the insertion order in
  // Aktualisiere relies on.
  Einfuegeposition = 0;
}

bool CProtokollDlg::OnInitDialog() {
  if (!aufgebaut_) Aufbauen();
  // Replaces the owner given to the constructor; without a lookup function the dialog has no owner
  // and closes itself.
  Besitzer = ErmittleSimulationView ? ErmittleSimulationView(Station) : nullptr;
  modell_.SetzeStation(Station);
  modell_.SetzeSzene(Besitzer != nullptr ? Besitzer->Szene() : nullptr);
  modell_.Leeren();
  // Reset together with the model and the list, since it counts the model rows already in the
  // list.
  gezeigt_ = 0;
  RichteSpaltenEin();
  breakpoint->setChecked(false);
  abgleich_.start();
  return true;
}

void CProtokollDlg::ZeileEinfuegen(const Protokollzeile& z) {
  auto* item = new QTreeWidgetItem;
  for (int i = 0; i < ProtokollSpalten; ++i) item->setText(i, QString::fromUtf8(z.Spalte[i].c_str()));
  liste->insertTopLevelItem(Einfuegeposition, item);
}

// With 2 rows shown and 5 in the model, i runs 2, 1, 0, and row 0, the newest, ends on top. With
// no new rows the loop does nothing.
void CProtokollDlg::Aktualisiere() {
  const auto& zeilen = modell_.Zeilen();
  if (zeilen.size() < gezeigt_) gezeigt_ = 0;  // emptied meanwhile
  // The rows added since the last call stand at the front, newest first:
  // insert the oldest of them first so the newest ends on top.
  for (std::size_t i = zeilen.size() - gezeigt_; i-- > 0;) ZeileEinfuegen(zeilen[i]);
  gezeigt_ = zeilen.size();
}

void CProtokollDlg::FuegeEintragHinzu(int art, Elementverweis haupt, Elementverweis objekt, float abstand,
                                      const float richtung[3]) {
  modell_.FuegeEintragHinzu(art, haupt, objekt, abstand, richtung);
  // Shows the row without waiting for the timer; gezeigt_ then keeps the next tick from inserting
  // it again.
  Aktualisiere();
}

void CProtokollDlg::Schliessen(int ergebnis) {
  // Stopped first so that no tick updates the list after the dialog has ended.
  abgleich_.stop();
  ProtokollOffen = 0;
  BreakpointMerker = 0;
  EndDialog(ergebnis);
}

void CProtokollDlg::OnOK() {
  // "Sichern" and Enter do nothing while a view owns the log.
  if (Besitzer != nullptr) return;
  Schliessen(IDOK);
}

void CProtokollDlg::OnCancel() {
  if (Besitzer != nullptr) {
    // Schliessen is skipped on this path, so the flags and the window are left to the owner.
    Besitzer->SchliesseProtokoll();
    return;
  }
  Schliessen(IDCANCEL);
}

// Runs on user clicks only: Qt does not emit clicked for the setChecked call in OnInitDialog, so
// OeffneProtokoll clears the flag itself.
void CProtokollDlg::OnBreakpointAktiv() { BreakpointMerker = breakpoint->isChecked() ? 1 : 0; }

void OeffneProtokoll(CProtokollDlg& dlg, int station) {
  // The flag is global, so an open log for one station also blocks opening one for another.
  if (ProtokollOffen) return;
  dlg.Station = station;
  if (!dlg.IsOpen()) dlg.Create();
  ProtokollOffen = 1;
  BreakpointMerker = 0;
}
