/*
 * Builds the form for creating a component and keeps Angaben in step with it while it is open.
 * Handlers write the availability and the chosen symbol into Angaben at once, while name, label
 * and group stay in the widgets until OK passes them to PruefeKomponenteErstellen. Each change of
 * the group text runs through BewerteGruppentext, which sets the "Ändern" button and redraws the
 * symbol. Angaben must be filled before OnInitDialog, because the widgets take their first values
 * from it.
 */
#include "catalog/ui/KomponenteErstellenDlg.h"

#include <QGroupBox>

#include "catalog/Katalogtabellen.h"
#include "catalog/ui/Katalogsymbolbilder.h"
#include "catalog/ui/SymbolWaehlenDlg.h"
#include "model/Globals.h"
#include "platform/ui/Dialogeinheiten.h"

CKomponenteErstellenDlg::CKomponenteErstellenDlg(QWidget* parent) : CDialog(parent) {}

bool CKomponenteErstellenDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Komponente erstellen"));
  const Dialogeinheiten du(this);
  auto* rahmen = new QGroupBox(QStringLiteral("Bezeichnung"), this);
  du.Platziere(rahmen, 5, 5, 250, 125);
  auto beschriftung = [&](const char* text, int y) {
    du.Platziere(new QLabel(QString::fromUtf8(text), this), 12, y, 85, 8);
  };
  beschriftung("Stationsname", 20);
  beschriftung("Name der Komponente", 38);
  beschriftung("Gruppe", 56);
  beschriftung("Bezeichnung", 74);
  beschriftung("Verfügbarkeit", 92);
  beschriftung("Gruppensymbol", 110);
  // An invalid station number falls back to entry 0 for the caption only; Angaben.Station itself
  // is not changed.
  const int st = StationGueltig(Angaben.Station) ? Angaben.Station : 0;
  auto* station = new QLabel(QString::fromStdString(Stationstabelle[st].Stationname), this);
  du.Platziere(station, 100, 20, 145, 8);
  m_name = new QLineEdit(QString::fromStdString(Angaben.Name), this);
  du.Platziere(m_name, 100, 36, 145, 12);
  m_gruppe = new QComboBox(this);
  m_gruppe->setEditable(true);
  // Without NoInsert, pressing Enter on a typed group would add it to the list, which is meant to
  // hold the table's groups.
  m_gruppe->setInsertPolicy(QComboBox::NoInsert);
  QStringList gruppen;
  for (int g = 0; g < Komponententabelle.Gruppenanzahl; ++g)
    gruppen << QString::fromStdString(Komponententabelle.Gruppenname[g]);
  gruppen.sort();
  m_gruppe->addItems(gruppen);
  // Filling an empty combo box selects its first item. Index -1 undoes that and also clears the
  // edit text, so the preset group has to be set afterwards.
  m_gruppe->setCurrentIndex(-1);
  m_gruppe->setEditText(QString::fromStdString(Angaben.Gruppe));
  du.Platziere(m_gruppe, 100, 54, 145, 14);
  m_bezeichnung = new QLineEdit(QString::fromStdString(Angaben.Bezeichnung), this);
  du.Platziere(m_bezeichnung, 100, 72, 145, 12);
  m_komponente = new QRadioButton(QStringLiteral("Komponente"), this);
  du.Platziere(m_komponente, 100, 91, 60, 10);
  m_lokal = new QRadioButton(QStringLiteral("Lokal"), this);
  du.Platziere(m_lokal, 170, 91, 50, 10);
  m_symbol = new QLabel(this);
  du.Platziere(m_symbol, 100, 108, 16, 12);
  m_aendern = new QPushButton(QStringLiteral("Ändern"), this);
  du.Platziere(m_aendern, 170, 107, 50, 14);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  du.Platziere(ok, 5, 138, 50, 14);
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  du.Platziere(abbrechen, 65, 138, 50, 14);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_lokal, &QRadioButton::clicked, this, [this] { OnLokal(); });
  connect(m_komponente, &QRadioButton::clicked, this, [this] { OnKomponente(); });
  connect(m_aendern, &QPushButton::clicked, this, [this] { OnAendern(); });
  // Connected only after the group text is preset, so filling the box does not run the evaluation;
  // it is called once by hand below, when button and symbol label exist.
  connect(m_gruppe, &QComboBox::currentTextChanged, this, [this](const QString& t) { BewerteGruppentext(t); });
  du.SetzeGroesse(this, 260, 158);

  BewerteGruppentext(m_gruppe->currentText());
  if (Angaben.LokalNichtErlaubt) m_lokal->setEnabled(false);
  // setChecked does not emit clicked, so OnKomponente does not run here and the matching
  // availability 0 is set by hand.
  m_komponente->setChecked(true);
  Angaben.Verfuegbarkeit = 0;
  // Right after opening "Ändern" is enabled whatever the group.
  m_aendern->setEnabled(true);
  m_gruppe->setEnabled(true);
  m_name->setFocus();
  StartePumpe();
  return true;
}

void CKomponenteErstellenDlg::BewerteGruppentext(const QString& text) {
  m_aendern->setEnabled(BewerteGruppe(Angaben, text.toStdString()));
  ZeigeSymbol();
}

void CKomponenteErstellenDlg::ZeigeSymbol() { m_symbol->setPixmap(Katalogsymbolbild(Angaben.Symbol, 16)); }

// The disabled fields keep their text, which OK still hands to the check together with the state
// of "Lokal".
void CKomponenteErstellenDlg::OnLokal() {
  m_name->setEnabled(false);
  m_aendern->setEnabled(false);
  m_gruppe->setEnabled(false);
  Angaben.Verfuegbarkeit = 1;
}

void CKomponenteErstellenDlg::OnKomponente() {
  m_name->setEnabled(true);
  m_gruppe->setEnabled(true);
  // Back from "Lokal", the symbol can be changed only if the group is not a known one.
  m_aendern->setEnabled(!Angaben.GruppeBekannt);
  Angaben.Verfuegbarkeit = 0;
}

void CKomponenteErstellenDlg::OnAendern() {
  CSymbolWaehlenDlg dlg(this);
  // Preset with the symbol shown, so OK without a choice keeps it.
  dlg.Symbol = Angaben.Symbol;
  if (dlg.DoModal() == IDOK) {
    Angaben.Symbol = dlg.Symbol;
    ZeigeSymbol();
  }
}

// A missing name or group puts the focus on that field and returns before the base call, so the
// dialog stays open for correction.
void CKomponenteErstellenDlg::OnOK() {
  const Fehlfeld f =
      PruefeKomponenteErstellen(Angaben, m_name->text().toStdString(), m_bezeichnung->text().toStdString(),
                                m_gruppe->currentText().toStdString(), m_lokal->isChecked());
  if (f == Fehlfeld::Name) {
    m_name->setFocus();
    return;
  }
  if (f == Fehlfeld::Gruppe) {
    m_gruppe->setFocus();
    return;
  }
  CDialog::OnOK();
}
