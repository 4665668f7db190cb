/*
 * Edits one station's parameters on a working copy, m_daten. OnInitDialog loads the copy and fills
 * the fields from it, from Stationstabelle and from the interface table. Choosing a type rebuilds
 * the four I/O rows and the allowed modes; the Verlasse methods check a field when it is left, and
 * addresses and presets go into the copy under the selected type and entry. OnOK repeats the
 * address, preset and AS-i steps, lets Uebernehme take over the copy with type, name and link, and
 * then has the station display updated.
 */
#include "plclinks/ui/StationParametrierenDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/ui/EthernetDlg.h"
#include "plclinks/ui/Knopfzeile.h"
#include "project/Anbindung.h"
#include "project/Projektdatei.h"

namespace {

// The format must hold exactly one int conversion: "%d. DE" with 3 gives "3. DE", "0x%02X" with 10
// gives "0x0A". Longer results are cut to the buffer.
QString Format(const char* format, int wert) {
  char b[32];
  std::snprintf(b, sizeof b, format, wert);
  return QString::fromLatin1(b);
}

// In the C locale: the field is read back with QString::toDouble.
QString Analog(double wert) { return QString::fromStdString(text::FormatFixed(wert, 2)); }

bool Digital(Ioart art) { return art == Ioart::DE || art == Ioart::DA; }

// An empty field or the "-" of a row without entries counts as 0.
int Zahl(const QLineEdit* e) { return std::atoi(e->text().toStdString().c_str()); }

const Ioart Arten[4] = {Ioart::DE, Ioart::DA, Ioart::AE, Ioart::AA};

}  // namespace

CStationParametrierenDlg::CStationParametrierenDlg(QWidget* parent) : CDialog(parent) {}

// The type box is sorted and leaves out unnamed rows, so its row number is not the table index;
// the name is looked up instead. The null check covers calls before OnInitDialog has built the
// box.
int CStationParametrierenDlg::GewaehltesInterface() const {
  if (m_typ == nullptr || m_typ->currentIndex() < 0) return -1;
  return InterfaceMitNamen(m_typ->currentText().toStdString());
}

// Rows are added in entry order, so the list index is the entry index: "3. DE" sits at index 2.
// "keine" sits at index 0 and must be told apart by its text, or it would pass for the first
// entry.
int CStationParametrierenDlg::Eintrag(Ioart art) const {
  const Zeile& z = Reihe(art);
  if (z.Liste->currentText() == QStringLiteral("keine")) return -1;
  return z.Liste->currentIndex();
}

bool CStationParametrierenDlg::OnInitDialog() {
  // Opening the dialog is enough to mark the project modified, whichever button closes it.
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  const int st = m_station;
  const Stationsdaten& s = Stationstabelle[st];
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  // Must come before FuelleReihe below, because ZeigeEintrag reads addresses and presets from
  // m_daten.
  m_daten.Lade(st);
  setWindowTitle(QString::fromStdString("Station " + s.Stationname + " parametrieren ..."));

  auto* spalte = new QVBoxLayout(this);
  auto* allgemein = new QGroupBox(QStringLiteral("Allgemein"));
  auto* ag = new QGridLayout(allgemein);
  m_name = new QLineEdit(QString::fromStdString(OhnePraefix(s.Stationname, Namenspraefix(st))));
  m_typ = new QComboBox;
  m_beschreibung = new QLabel;
  m_beschreibung->setWordWrap(true);
  m_link = new QComboBox;
  m_einstellungen = new QPushButton(QStringLiteral("Settings"));
  ag->addWidget(new QLabel(QStringLiteral("Stationsname")), 0, 0);
  ag->addWidget(m_name, 0, 1, 1, 2);
  ag->addWidget(new QLabel(QStringLiteral("Interfacetyp")), 1, 0);
  ag->addWidget(m_typ, 1, 1, 1, 2);
  ag->addWidget(new QLabel(QStringLiteral("Beschreibung")), 2, 0);
  ag->addWidget(m_beschreibung, 2, 1, 1, 2);
  ag->addWidget(new QLabel(QStringLiteral("Simulation")), 3, 0);
  ag->addWidget(m_link, 3, 1);
  ag->addWidget(m_einstellungen, 3, 2);
  spalte->addWidget(allgemein);

  auto* mitte = new QHBoxLayout;
  auto* vorbel = new QGroupBox(QStringLiteral("Vorbelegung"));
  auto* vg = new QGridLayout(vorbel);
  // The titles follow the row index, and Reihe finds a row by the numeric value of Ioart, so this
  // order has to match the enum.
  const char* titel[4] = {"Digitale Eingänge", "Digitale Ausgänge", "Analoge Eingänge", "Analoge Ausgänge"};
  auto* ziffern = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  for (int k = 0; k < 4; ++k) {
    Zeile& z = m_zeilen[k];
    z.Liste = new QComboBox;
    z.Adresse = new QLineEdit;
    z.Adresse->setValidator(ziffern);
    z.Adresse->setMaximumWidth(60);
    z.Vorbelegung = new QLineEdit;
    z.Vorbelegung->setMaximumWidth(70);
    vg->addWidget(new QLabel(QString::fromUtf8(titel[k])), k, 0);
    vg->addWidget(z.Liste, k, 1);
    vg->addWidget(new QLabel(QStringLiteral("Adr.")), k, 2);
    vg->addWidget(z.Adresse, k, 3);
    vg->addWidget(new QLabel(QStringLiteral("Vorbel.")), k, 4);
    vg->addWidget(z.Vorbelegung, k, 5);
  }
  mitte->addWidget(vorbel);

  auto* rechts = new QVBoxLayout;
  auto* asi = new QGroupBox(QStringLiteral("AS-i - Bus"));
  auto* sg = new QGridLayout(asi);
  m_asi = new QCheckBox;
  m_asiAdresse = new QLineEdit;
  m_asiAdresse->setValidator(ziffern);
  m_asiKnoten = new QLineEdit;
  m_asiKnoten->setValidator(ziffern);
  sg->addWidget(m_asi, 0, 0);
  sg->addWidget(new QLabel(QStringLiteral("Peripherieadresse")), 0, 1);
  sg->addWidget(m_asiAdresse, 0, 2);
  sg->addWidget(new QLabel(QStringLiteral("Anzahl AS-i - Knoten")), 1, 1);
  sg->addWidget(m_asiKnoten, 1, 2);
  rechts->addWidget(asi);
  auto* modus = new QGroupBox(QStringLiteral("Modus"));
  auto* mg = new QVBoxLayout(modus);
  auto* gruppe = new QButtonGroup(this);
  const char* modi[4] = {"Hard-SPS mit Station", "Hard-SPS mit Simulation", "Soft-SPS mit Station",
                         "Soft-SPS mit Simulation"};
  for (int m = 0; m < 4; ++m) {
    m_modus[m] = new QRadioButton(QString::fromUtf8(modi[m]));
    gruppe->addButton(m_modus[m], m);
    mg->addWidget(m_modus[m]);
  }
  rechts->addWidget(modus);
  mitte->addLayout(rechts);
  spalte->addLayout(mitte);
  spalte->addLayout(OkAbbrechenZeile(this, m_ok, m_abbrechen));

  // The type names, sorted, with the station's own selected.
  std::vector<QString> namen;
  for (int t = 0; t < MaxInterfacetypen; ++t)
    if (!tab.Name[t].empty()) namen.push_back(QString::fromStdString(tab.Name[t]));
  std::sort(namen.begin(), namen.end());
  for (const QString& n : namen) m_typ->addItem(n);
  int gewaehlt =
      m_typ->findText(QString::fromStdString(OhnePraefix(s.Interfacetext, Interfacepraefix(st))), Qt::MatchExactly);
  // A text that names no row falls back to the station's own type.
  if (gewaehlt < 0 && s.Interfacetyp >= 0 && s.Interfacetyp < MaxInterfacetypen)
    gewaehlt = m_typ->findText(QString::fromStdString(tab.Name[s.Interfacetyp]), Qt::MatchExactly);
  // If neither search finds a row this is -1: no type is selected, and OnOK does nothing until one
  // is.
  m_typ->setCurrentIndex(gewaehlt);
  if (s.Interfacetyp >= 0 && s.Interfacetyp < MaxInterfacetypen)
    m_beschreibung->setText(QString::fromStdString(tab.IOText[s.Interfacetyp]));

  m_link->addItem(QStringLiteral("Default"));
  for (const std::string& e : linkdienste::Umgebung().Kombieintraege()) m_link->addItem(QString::fromStdString(e));
  // A link no longer listed (an OPC server gone) shows as "Default".
  m_link->setCurrentIndex(std::max(0, m_link->findText(QString::fromStdString(s.SimulationName), Qt::MatchExactly)));
  m_einstellungen->setEnabled(s.SimulationName == "Ethernet");

  const int typ = s.Interfacetyp;
  FuelleReihe(Ioart::DE, s.AnzahlDE, "%d. DE", typ);
  FuelleReihe(Ioart::DA, s.AnzahlDA, "%d. DA", typ);
  FuelleReihe(Ioart::AE, s.AnzahlAE, "%d. AI", typ);
  FuelleReihe(Ioart::AA, s.AnzahlAA, "%d. AA", typ);
  const int m = s.Stationsmodus;
  // Must follow FuelleReihe, which sets the enabled state of the presets anew. The -1 means lock
  // only: the other presets keep the state FuelleReihe gave them.
  if (m == 2 || m == 3) SetzeVorbelegungen(true, false, -1);
  if (m == 1) SetzeVorbelegungen(false, true, -1);

  m_asi->setChecked(s.ASI_Enabled != 0);
  m_asiAdresse->setText(QString::number(s.ASI_Adresse));
  m_asiKnoten->setText(QString::number(s.ASI_Knoten));
  m_asiAdresse->setEnabled(s.ASI_Enabled != 0);
  m_asiKnoten->setEnabled(s.ASI_Enabled != 0);

  for (int b = 0; b < 4; ++b) {
    // Bit b of ErlaubteModi permits mode b: a value of 5, binary 0101, enables modes 0 and 2.
    m_modus[b]->setEnabled((s.ErlaubteModi >> b) & 1);
  }
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
  // states are set. A mode outside 0 to 3 leaves all four unchecked.
  gruppe->setExclusive(false);
  for (int b = 0; b < 4; ++b) m_modus[b]->setChecked(b == m);
  gruppe->setExclusive(true);

  // Connected only after the setup, since setting the type row would otherwise run
  // OnInterfaceGewaehlt and replace the station's counts and allowed modes with those of the type.
  connect(m_typ, &QComboBox::currentIndexChanged, this, [this] { OnInterfaceGewaehlt(); });
  connect(m_link, &QComboBox::currentIndexChanged, this, [this] { OnLinkGewaehlt(); });
  connect(m_einstellungen, &QPushButton::clicked, this, [this] { OnEinstellungen(); });
  connect(m_name, &QLineEdit::editingFinished, this, [this] { VerlasseName(); });
  for (Ioart art : Arten) {
    const Zeile& z = Reihe(art);
    // The activated signal reports only choices by the user, so refilling a list in FuelleReihe
    // does not run OnEintragGewaehlt.
    connect(z.Liste, &QComboBox::activated, this, [this, art] { OnEintragGewaehlt(art); });
    connect(z.Adresse, &QLineEdit::editingFinished, this, [this, art] { VerlasseAdresse(art); });
    connect(z.Vorbelegung, &QLineEdit::editingFinished, this, [this, art] { VerlasseVorbelegung(art); });
  }
  connect(m_asi, &QCheckBox::clicked, this, [this] { OnASi(); });
  connect(m_asiKnoten, &QLineEdit::editingFinished, this, [this] { VerlasseASiKnoten(); });
  connect(m_asiAdresse, &QLineEdit::editingFinished, this, [this] { VerlasseASiAdresse(); });
  // The clicked signal is not sent by setChecked, so code can set the mode without OnModus storing
  // it.
  for (int b = 0; b < 4; ++b) connect(m_modus[b], &QRadioButton::clicked, this, [this, b] { OnModus(b); });
  StartePumpe();
  return true;
}

void CStationParametrierenDlg::ZeigeEintrag(Ioart art, int typ, int eintrag) {
  const Zeile& z = Reihe(art);
  // GewaehltesInterface may deliver -1, which must not index the records.
  if (typ < 0 || typ >= MaxInterfacetypen || eintrag < 0) return;
  const Typsatz& t = m_daten.Satz[typ];
  z.Adresse->setText(QString::number(m_daten.Adresse(typ, art, eintrag)));
  switch (art) {
    case Ioart::DE:
      z.Vorbelegung->setText(Format("0x%02X", t.VorbelDE[eintrag]));
      break;
    case Ioart::DA:
      z.Vorbelegung->setText(Format("0x%02X", t.VorbelDA[eintrag]));
      break;
    case Ioart::AE:
      z.Vorbelegung->setText(Analog(t.VorbelAE[eintrag]));
      break;
    case Ioart::AA:
      z.Vorbelegung->setText(Analog(t.VorbelAA[eintrag]));
      break;
  }
}

void CStationParametrierenDlg::FuelleReihe(Ioart art, int anzahl, const char* format, int typ) {
  const Zeile& z = Reihe(art);
  z.Liste->clear();
  // A negative count becomes 0 and is treated like a kind without entries; a count above the limit
  // for digital bytes or analog channels is cut to it.
  anzahl = std::clamp(anzahl, 0, Digital(art) ? MaxDigitalBytes : MaxAnalogKanaele);
  const bool da = anzahl > 0;
  if (!da) {
    z.Liste->addItem(QStringLiteral("keine"));
    z.Adresse->setText(QStringLiteral("-"));
    z.Vorbelegung->setText(QStringLiteral("-"));
  }
  // Labels start at 1 while entries start at 0: a count of 2 gives "1. DE" and "2. DE" for entries
  // 0 and 1.
  for (int k = 1; k <= anzahl; ++k) z.Liste->addItem(Format(format, k));
  z.Liste->setCurrentIndex(0);
  if (da) ZeigeEintrag(art, typ, 0);
  z.Adresse->setEnabled(da);
  z.Vorbelegung->setEnabled(da);
}

// Disables the input (ein) and/or output (aus) presets; typ >= 0 enables the others
// where the type has entries of that kind.
void CStationParametrierenDlg::SetzeVorbelegungen(bool ein, bool aus, int typ) {
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  // Locking wins over typ. With typ at -1 an unlocked field keeps its state, so a field locked
  // earlier stays locked; with a valid typ it is enabled if the type has such entries.
  auto setze = [&](Ioart art, bool sperren, int anzahl) {
    if (sperren)
      Reihe(art).Vorbelegung->setEnabled(false);
    else if (typ >= 0)
      Reihe(art).Vorbelegung->setEnabled(anzahl > 0);
  };
  setze(Ioart::DE, ein, typ >= 0 ? tab.DigitalEin[typ] : 0);
  setze(Ioart::AE, ein, typ >= 0 ? tab.AnalogEin[typ] : 0);
  setze(Ioart::DA, aus, typ >= 0 ? tab.DigitalAus[typ] : 0);
  setze(Ioart::AA, aus, typ >= 0 ? tab.AnalogAus[typ] : 0);
}

void CStationParametrierenDlg::OnInterfaceGewaehlt() {
  const int t = GewaehltesInterface();
  if (t < 0) return;
  const InterfacetabelleSatz& tab = Anwendungsdaten.Interfacetabelle;
  m_beschreibung->setText(QString::fromStdString(tab.IOText[t]));
  FuelleReihe(Ioart::DE, tab.DigitalEin[t], "%d. DE", t);
  FuelleReihe(Ioart::DA, tab.DigitalAus[t], "%d. DA", t);
  FuelleReihe(Ioart::AE, tab.AnalogEin[t], "%d. AE", t);
  FuelleReihe(Ioart::AA, tab.AnalogAus[t], "%d. AA", t);
  auto* gruppe = m_modus[0]->group();
  gruppe->setExclusive(false);
  for (int b = 0; b < 4; ++b) {
    m_modus[b]->setChecked(false);
    m_modus[b]->setEnabled((tab.ErlaubteModi[t] >> b) & 1);
  }
  gruppe->setExclusive(true);
  // OnModus stores the mode per type, so a mode chosen earlier comes back when the user returns to
  // this type.
  const int m = m_daten.Satz[t].Modus;
  // The stored mode is checked for range before it is used as a shift, then against the mask: with
  // a mask of 3, binary 0011, a stored mode 2 leaves every button unchecked.
  if (m >= 0 && m < 4 && ((tab.ErlaubteModi[t] >> m) & 1)) {
    m_modus[m]->setChecked(true);
    if (m == 0 || m == 3) SetzeVorbelegungen(true, true, -1);
    if (m == 1) SetzeVorbelegungen(false, true, -1);
    if (m == 2) SetzeVorbelegungen(true, false, -1);
  }
}

// Passes the type on so that presets the previous mode had locked become editable again: going
// from mode 1 to mode 2 enables the outputs the type has and locks the inputs.
void CStationParametrierenDlg::OnModus(int m) {
  const int t = GewaehltesInterface();
  if (t < 0) return;
  m_daten.Satz[t].Modus = m;
  if (m == 0) SetzeVorbelegungen(true, true, t);
  if (m == 1) SetzeVorbelegungen(false, true, t);
  if (m == 2 || m == 3) SetzeVorbelegungen(true, false, t);
}

void CStationParametrierenDlg::OnEintragGewaehlt(Ioart art) {
  const int e = Eintrag(art);
  if (e >= 0) ZeigeEintrag(art, GewaehltesInterface(), e);
}

void CStationParametrierenDlg::VerlasseVorbelegung(Ioart art) {
  const int t = GewaehltesInterface();
  const int e = Eintrag(art);
  if (t < 0 || e < 0) return;
  const Zeile& z = Reihe(art);
  if (Digital(art)) {
    m_daten.SetzeDigitalVorbelegung(t, art, e, z.Vorbelegung->text().toStdString());
    return;
  }
  bool ok = false;
  const double wert = z.Vorbelegung->text().toDouble(&ok);
  // The value is offered to m_daten only if the text is a number. On either failure the stored
  // value returns and the field takes the focus back.
  if (!ok || !m_daten.SetzeAnalogVorbelegung(t, art, e, wert)) {
    const Typsatz& s = m_daten.Satz[t];
    z.Vorbelegung->setText(Analog(art == Ioart::AE ? s.VorbelAE[e] : s.VorbelAA[e]));
    z.Vorbelegung->setFocus();
  }
}

void CStationParametrierenDlg::VerlasseAdresse(Ioart art) {
  const int t = GewaehltesInterface();
  const int e = Eintrag(art);
  if (t < 0 || e < 0) return;
  const Zeile& z = Reihe(art);
  if (m_daten.SetzeAdresse(t, art, e, Zahl(z.Adresse))) return;
  // Reached only when m_daten refuses the address. The field then returns to the address in
  // Stationstabelle, not to one from m_daten.
  ZeigeMeldung(MeldungAdresseVergeben, Meldungsart::Information, StationsparameterTitel);
  const Stationsdaten& s = Stationstabelle[m_station];
  const std::int32_t* alt = art == Ioart::DE   ? s.AdrDigiIn
                            : art == Ioart::DA ? s.AdrDigiOut
                            : art == Ioart::AE ? s.AdrAnaIn
                                               : s.AdrAnaOut;
  z.Adresse->setText(QString::number(alt[e]));
}

// Writes the limited value back, so that the field shows the number that m_daten now holds.
void CStationParametrierenDlg::VerlasseASiKnoten() {
  m_daten.ASiKnoten = BegrenzeASiKnoten(Zahl(m_asiKnoten));
  m_asiKnoten->setText(QString::number(m_daten.ASiKnoten));
}

void CStationParametrierenDlg::VerlasseASiAdresse() {
  m_daten.ASiAdresse = BegrenzeASiAdresse(Zahl(m_asiAdresse));
  m_asiAdresse->setText(QString::number(m_daten.ASiAdresse));
}

void CStationParametrierenDlg::OnASi() {
  m_daten.ASiEin = m_asi->isChecked();
  m_asiAdresse->setEnabled(m_daten.ASiEin);
  m_asiKnoten->setEnabled(m_daten.ASiEin);
}

void CStationParametrierenDlg::VerlasseName() {
  const std::string name = m_name->text().toStdString();
  const int k = StationMitGleichemNamen(m_station, name);
  if (k < 0) return;
  // Station indexes start at 0 but are shown from 1: index 2 is reported as S3.
  ZeigeMeldung("Stationsname '" + name + "'\nbereits vergeben in Station S" + std::to_string(k + 1) + "!");
  m_name->setText(
      QString::fromStdString(OhnePraefix(Stationstabelle[m_station].Stationname, Namenspraefix(m_station))));
}

void CStationParametrierenDlg::OnLinkGewaehlt() {
  const std::string link = m_link->currentText().toStdString();
  const int k = StationMitGleicherSchnittstelle(m_station, link);
  if (k >= 0) {
    ZeigeMeldung("Simulationsschnittstelle '" + link + "'\nbereits vergeben an Station S" + std::to_string(k + 1) +
                 "!");
    // Without the blocker this change would run OnLinkGewaehlt a second time from inside itself;
    // the button is updated below anyway.
    QSignalBlocker halt(m_link);
    m_link->setCurrentIndex(m_link->findText(QStringLiteral("Default"), Qt::MatchExactly));
  }
  m_einstellungen->setEnabled(m_link->currentText() == QStringLiteral("Ethernet"));
}

void CStationParametrierenDlg::OnEinstellungen() {
  CEthernetDlg dlg(projekt::ProjektLinks.Ethernet, this);
  dlg.DoModal();
}

void CStationParametrierenDlg::OnOK() {
  const int t = GewaehltesInterface();
  // Without a type chosen there is nothing the station could take.
  if (t < 0) return;
  // The field with the focus may not have been left yet, so addresses, presets and AS-i numbers
  // are taken over once more. Only the entry shown in each row is concerned.
  VerlasseAdresse(Ioart::DE);
  VerlasseAdresse(Ioart::DA);
  VerlasseVorbelegung(Ioart::DA);
  VerlasseAdresse(Ioart::AE);
  VerlasseAdresse(Ioart::AA);
  VerlasseVorbelegung(Ioart::AA);
  VerlasseVorbelegung(Ioart::DE);
  VerlasseVorbelegung(Ioart::AE);
  VerlasseASiKnoten();
  VerlasseASiAdresse();
  // The index is -1 when the box has no selection; the station then gets "Default".
  const std::string link = m_link->currentIndex() >= 0 ? m_link->currentText().toStdString() : "Default";
  m_daten.Uebernehme(t, m_name->text().toStdString(), link);
  projekt::Oberflaeche().AktualisiereStationen();
  CDialog::OnOK();
}

bool ParametriereStationImDialog(int station, QWidget* eltern) {
  CStationParametrierenDlg dlg(eltern);
  // Must be set before DoModal, because OnInitDialog loads this station.
  dlg.m_station = station;
  return dlg.DoModal() == IDOK;
}
