/*
 * Edits three collision settings as text and hands them back only when the user confirms.
 * FuehreKollisionAus copies the settings from Anwendungsdaten into the dialog's members,
 * OnInitDialog builds the widgets once and writes the members into the edits, and OnOK reads the
 * edits back. The caller looks at the members only after IDOK, so Cancel drops whatever the dialog
 * changed in them.
 */
#include "simulation/ui/CollisionDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "scene3d/D3DrawSystem.h"

namespace {

// What "Default" proposes.
constexpr float StandardAllgemein = 0.001f;
constexpr float StandardBary = 1e-7f;
constexpr float StandardKonvex = 1e-5f;

// Made without a parent; adding the field to a group's layout gives it one, and Qt then deletes it
// with the dialog.
QLineEdit* Wertfeld(int id) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::number(id));
  e->setMinimumWidth(120);
  return e;
}

QLabel* Beschriftung(int id, const char* text) {
  auto* l = new QLabel(QString::fromUtf8(text));
  l->setObjectName(QString::number(id));
  l->setMinimumWidth(80);
  return l;
}

}  // namespace

// Rounding to six digits also affects untouched edits: 0.12345678 is shown as 0.123457, and OK
// stores that rounded value.
std::string Kollisionswerttext(float wert) { return text::FormatC("%.6g", static_cast<double>(wert)); }

bool LeseKollisionswert(const std::string& text, float& wert) {
  // Surrounding blanks are allowed, anything else after the number is not.
  std::size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return false;
  std::size_t e = text.find_last_not_of(" \t");
  // For " 0.5 " a is 1 and e is 3, so three characters from index 1 give "0.5".
  const std::string zahl = text.substr(a, e - a + 1);
  return text::ParseFloat(zahl, wert);
}

CCollisionDlg::CCollisionDlg(QWidget* parent) : CDialog(parent) {}

void CCollisionDlg::Aufbauen() {
  setObjectName(QStringLiteral("286"));
  auto* layout = new QVBoxLayout(this);
  auto gruppe = [&](int id, const char* titel, int labelId, const char* label, QLineEdit* feld) {
    auto* g = new QGroupBox(QString::fromUtf8(titel));
    g->setObjectName(QString::number(id));
    auto* h = new QHBoxLayout(g);
    h->addWidget(Beschriftung(labelId, label));
    h->addWidget(new QLabel(QStringLiteral(":")));
    h->addWidget(feld);
    layout->addWidget(g);
  };
  allgemein = Wertfeld(1317);
  bary = Wertfeld(1318);
  konvex = Wertfeld(1319);
  gruppe(1320, "Allgemeine Parameter", 1323, "Epsilon", allgemein);
  gruppe(1321, "Algorithmus 1 (Basic)", 1324, "Bary", bary);
  gruppe(1322, "Algorithmus 2 (Erweitert)", 1325, "Epsilon", konvex);

  auto* knoepfe = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  abbrechen->setObjectName(QStringLiteral("2"));
  standard = new QPushButton(QStringLiteral("Defaultwerte"));
  standard->setObjectName(QStringLiteral("1326"));
  knoepfe->addWidget(ok);
  knoepfe->addWidget(abbrechen);
  knoepfe->addStretch();
  knoepfe->addWidget(standard);
  layout->addLayout(knoepfe);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(standard, &QPushButton::clicked, this, [this] { OnDefault(); });
  aufgebaut_ = true;
}

// Overwrites whatever is typed in the edits, so the members must hold the wanted values first.
void CCollisionDlg::Anzeigen() {
  bary->setText(QString::fromStdString(Kollisionswerttext(Bary)));
  allgemein->setText(QString::fromStdString(Kollisionswerttext(Allgemein)));
  konvex->setText(QString::fromStdString(Kollisionswerttext(Konvex)));
}

bool CCollisionDlg::OnInitDialog() {
  // OnDefault comes through here again; the flag keeps a second layout and second connections from
  // being made.
  if (!aufgebaut_) Aufbauen();
  Anzeigen();
  // The captions are set again after the transfer, as the dialog always did.
  findChild<QPushButton*>(QStringLiteral("2"))->setText(QStringLiteral("Abbrechen"));
  standard->setText(QStringLiteral("Default"));
  setWindowTitle(QStringLiteral("Kollision ..."));
  StartePumpe();
  return true;
}

// Changes the members at once, but Anwendungsdaten keeps its old values until OK.
void CCollisionDlg::OnDefault() {
  Allgemein = StandardAllgemein;
  Bary = StandardBary;
  Konvex = StandardKonvex;
  OnInitDialog();
}

bool CCollisionDlg::Uebernehmen() {
  // The order of the exchange: 1318, 1317, 1319; the first bad one keeps the dialog open.
  QLineEdit* felder[3] = {bary, allgemein, konvex};
  // Parsed values wait here until all three are good, so a bad third edit leaves Bary and
  // Allgemein as they were.
  float werte[3];
  for (int i = 0; i < 3; ++i) {
    if (!LeseKollisionswert(felder[i]->text().toStdString(), werte[i])) {
      ZeigeMeldung("Geben Sie eine Zahl ein.", Meldungsart::Ok | Meldungsart::Warnung);
      // Focus and selection go to the rejected edit, so typing replaces the bad text.
      felder[i]->setFocus();
      felder[i]->selectAll();
      return false;
    }
  }
  Bary = werte[0];
  Allgemein = werte[1];
  Konvex = werte[2];
  return true;
}

void CCollisionDlg::OnOK() {
  // On a bad number the base OnOK is not reached and the dialog stays open.
  if (!Uebernehmen()) return;
  CDialog::OnOK();
}

void CCollisionDlg::OnCancel() { CDialog::OnCancel(); }

void FuehreKollisionAus(QWidget* parent, const std::function<void(const Kollisionseinstellungen&)>& verteile) {
  CCollisionDlg dlg(parent);
  dlg.Allgemein = Anwendungsdaten.LinearAllgemeinEpsilon;
  dlg.Bary = Anwendungsdaten.LinearBasicBary;
  dlg.Konvex = Anwendungsdaten.LinearErweitertEpsilon;
  if (dlg.DoModal() != IDOK) return;
  Anwendungsdaten.LinearAllgemeinEpsilon = dlg.Allgemein;
  Anwendungsdaten.LinearBasicBary = dlg.Bary;
  Anwendungsdaten.LinearErweitertEpsilon = dlg.Konvex;
  // Called after Anwendungsdaten is updated, so the callback already finds the new values there;
  // an empty callback is skipped.
  if (verteile) verteile(Kollisionseinstellungen{dlg.Allgemein, dlg.Bary, dlg.Konvex});
}
