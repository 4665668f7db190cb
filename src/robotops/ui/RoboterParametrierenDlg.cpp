/*
 * Shows one robot's settings and writes the edits into the caller's copy. OnInitDialog builds the
 * widgets, fills them from the copy and only then connects the handlers. Leaving a field or
 * choosing an entry writes to the copy, while the six serial boxes are read only in OnOK. OnOK
 * also runs the field handlers once more, so text typed last is not lost, and then settles the
 * inputs and outputs against the unchanged reference. Cancel does not undo edits in the copy; the
 * caller has to drop it.
 */
#include "robotops/ui/RoboterParametrierenDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "project/Dateiauswahl.h"
#include "robotops/Parameterdialog.h"
#include "robotops/ui/Knopfzeile.h"
#include "robotops/ui/ParameterTabelleDlg.h"

namespace pd = parameterdialog;

std::function<void(projekt::Dateiauswahl&, QWidget*)> CRoboterParametrierenDlg::WaehleDatei;

namespace {

// Gives two decimals, so 90 becomes "90.00". The handlers read this text back, so a field that is
// stored again keeps two decimals.
QString Zahl2(float wert) { return QString::fromStdString(text::FormatC("%.2f", static_cast<double>(wert))); }
float Reell(const QLineEdit* e) { return static_cast<float>(text::AtofC(e->text().toStdString())); }
int Ganz(const QLineEdit* e) { return text::AtoiC(e->text().toStdString()); }
QString Qs(const std::string& s) { return QString::fromStdString(s); }

QComboBox* Liste(std::initializer_list<const char*> eintraege) {
  auto* c = new QComboBox;
  for (const char* e : eintraege) c->addItem(QString::fromUtf8(e));
  return c;
}

// Same order as the second index of Tool: 0 to 5 are the frame, 6 is the offset. One index
// therefore serves title, field and value.
const char* const Werkzeugtitel[7] = {"XT", "YT", "ZT", "AT", "BT", "CT", "Offset"};

}  // namespace

// Both robots are held by reference and must outlive the dialog.
CRoboterParametrierenDlg::CRoboterParametrierenDlg(Roboterdaten& kopie, const Roboterdaten& referenz, QWidget* parent)
    : CDialog(parent), m_kopie(kopie), m_referenz(referenz) {}

// A field that still has the focus loses it while the base class hides the
// window; its handler must not run on the half-destroyed dialog.
CRoboterParametrierenDlg::~CRoboterParametrierenDlg() {
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->disconnect(this);
}

// Makes widgets and layout only; values and connections follow in OnInitDialog. Until this has
// run, the widget pointers are null.
void CRoboterParametrierenDlg::Baue() {
  setWindowTitle(QStringLiteral("Roboter parametrieren ..."));
  auto* spalte = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  spalte->addLayout(oben);

  auto* links = new QVBoxLayout;
  oben->addLayout(links);
  auto* roboter = new QGroupBox(QStringLiteral("Roboter"));
  auto* rg = new QGridLayout(roboter);
  m_name = new QLabel;
  m_typ = new QLineEdit;
  m_typ->setMaxLength(RobotnameLaenge - 1);
  rg->addWidget(m_name, 0, 0);
  rg->addWidget(m_typ, 0, 1);
  links->addWidget(roboter);

  auto* home = new QGroupBox(QStringLiteral("Home-Position"));
  auto* hg = new QGridLayout(home);
  for (int i = 0; i < 8; ++i) {
    m_home[i] = new QLineEdit;
    m_home[i]->setMaximumWidth(80);
    // Two blocks of four joints, each a label column and a field column: Joint 6 (i = 5) lands in
    // row 1, label in column 2, field in column 3.
    hg->addWidget(new QLabel(QStringLiteral("Joint %1").arg(i + 1)), i % 4, (i / 4) * 2);
    hg->addWidget(m_home[i], i % 4, (i / 4) * 2 + 1);
  }
  links->addWidget(home);

  auto* tool = new QGroupBox(QStringLiteral("Tool-Koordinaten"));
  auto* tg = new QGridLayout(tool);
  tg->addWidget(new QLabel(QStringLiteral("Werkzeug")), 0, 0);
  m_werkzeug = Liste({"1", "2", "3", "4", "5", "6"});
  tg->addWidget(m_werkzeug, 0, 1);
  for (int f = 0; f < 7; ++f) {
    m_tool[f] = new QLineEdit;
    m_tool[f]->setFixedWidth(80);
    // Three rows per block, with the offset alone in a third block: BT (f = 4) gets row 2 and
    // column 2, the offset (f = 6) row 1 and column 4.
    const int zeile = f < 6 ? 1 + f % 3 : 1;
    const int spalte = f < 3 ? 0 : (f < 6 ? 2 : 4);
    tg->addWidget(new QLabel(QString::fromUtf8(Werkzeugtitel[f])), zeile, spalte);
    tg->addWidget(m_tool[f], zeile, spalte + 1);
  }
  links->addWidget(tool);
  links->addStretch();

  auto* rechts = new QVBoxLayout;
  oben->addLayout(rechts);
  auto* ea = new QGroupBox(QStringLiteral("Digitale Ein- und Ausgänge"));
  auto* eg = new QGridLayout(ea);
  eg->addWidget(new QLabel(QStringLiteral("Anzahl der Ein- und Ausgabegruppen")), 0, 0, 1, 3);
  m_gruppen = new QLineEdit;
  m_gruppen->setMaximumWidth(50);
  Zahlenfeld(m_gruppen, 0, 999);
  eg->addWidget(m_gruppen, 0, 3);
  eg->addWidget(new QLabel(QStringLiteral("Typ")), 1, 0);
  m_breite = Liste({"BYTE", "WORD", "DWORD"});
  eg->addWidget(m_breite, 1, 1);
  eg->addWidget(new QLabel(QStringLiteral("Adresse")), 2, 1);
  eg->addWidget(new QLabel(QStringLiteral("Vorbel.")), 2, 2);
  // Index 0 is the input and 1 the output, as the accessors Gruppen, Adresse and Vorbelegung
  // expect. Inputs take rows 3 and 4, outputs rows 5 and 6.
  for (int d = 0; d < 2; ++d) {
    eg->addWidget(new QLabel(d == 0 ? QStringLiteral("Eingang") : QStringLiteral("Ausgang")), 3 + d * 2, 0);
    m_liste[d] = new QComboBox;
    m_adresse[d] = new QLineEdit;
    Zahlenfeld(m_adresse[d], 0, 99999999);
    m_vorbelegung[d] = new QLineEdit;
    eg->addWidget(m_liste[d], 4 + d * 2, 0);
    eg->addWidget(m_adresse[d], 4 + d * 2, 1);
    eg->addWidget(m_vorbelegung[d], 4 + d * 2, 2);
  }
  rechts->addWidget(ea);

  auto* editor = new QGroupBox(QStringLiteral("Editor"));
  auto* dg = new QGridLayout(editor);
  dg->addWidget(new QLabel(QStringLiteral("Interner Editor:")), 0, 0);
  m_intern = new QComboBox;
  dg->addWidget(m_intern, 0, 1, 1, 3);
  m_extern = new QCheckBox(QStringLiteral("Externen Editor verwenden:"));
  dg->addWidget(m_extern, 1, 0);
  m_externListe = new QComboBox;
  dg->addWidget(m_externListe, 1, 1, 1, 3);
  dg->addWidget(new QLabel(QStringLiteral("COM-Port:")), 2, 0);
  m_com = new QComboBox;
  dg->addWidget(m_com, 2, 1);
  const char* const titel[6] = {"Baud:", "Datenbits:", "Parität:", "Stopbits:", "Fluss.:", "Timeout:"};
  // The position in each of these six lists is the code stored in the robot: "19.2" is Baud 2,
  // "None" is Paritaet 2. Reordering or inserting entries would change the meaning of stored
  // robots.
  m_seriell[0] = Liste({"9.6", "14.4", "19.2", "38.4", "56.0", "128.0", "256.0"});
  m_seriell[1] = Liste({"5", "6", "7", "8"});
  m_seriell[2] = Liste({"Even", "Odd", "None", "Mark", "Space"});
  m_seriell[3] = Liste({"1", "1.5", "2"});
  m_seriell[4] = Liste({"keine", "XON / XOFF", "Hardware"});
  m_seriell[5] = Liste({"2 s", "5 s"});
  for (int i = 0; i < 6; ++i) {
    // Two settings per row: Stopbits (i = 3) comes to row 4, label in column 2, box in column 3.
    dg->addWidget(new QLabel(QString::fromUtf8(titel[i])), 3 + i / 2, (i % 2) * 2);
    dg->addWidget(m_seriell[i], 3 + i / 2, (i % 2) * 2 + 1);
  }
  dg->addWidget(new QLabel(QStringLiteral("Programm:")), 6, 0);
  m_programm = new QComboBox;
  for (int p = 1; p <= RoboterProgramme; ++p) m_programm->addItem(QStringLiteral("PRG%1").arg(p));
  dg->addWidget(m_programm, 6, 1);
  dg->addWidget(new QLabel(QStringLiteral("Datei:")), 7, 0);
  m_datei = new QLineEdit;
  m_datei->setMaxLength(ExternerEditorFileLaenge - 1);
  m_datei->setMinimumWidth(240);
  dg->addWidget(m_datei, 7, 1, 1, 2);
  m_suchen = new QPushButton(QStringLiteral("Suchen ..."));
  dg->addWidget(m_suchen, 7, 3);
  rechts->addWidget(editor);
  rechts->addStretch();

  auto* fuss = new QHBoxLayout;
  m_parameter = new QPushButton(QStringLiteral("Parameter"));
  fuss->addWidget(m_parameter);
  fuss->addLayout(Knopfzeile(this, QStringLiteral("OK"), m_ok, m_abbrechen));
  spalte->addLayout(fuss);
}

bool CRoboterParametrierenDlg::OnInitDialog() {
  // The project counts as changed while the dialog is open. The old flag is kept so that OnCancel
  // can put it back; after OK the 1 stays.
  m_projektGeaendert = Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert];
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  Baue();
  Roboterdaten& r = m_kopie;
  m_name->setText(Qs(pd::Feldtext(r.Name)));
  m_typ->setText(Qs(pd::Feldtext(r.Typenbezeichnung)));
  for (int i = 0; i < 8; ++i) {
    m_home[i]->setText(Zahl2(r.HomePos[i]));
    // Joints beyond the robot's axis count are shown but locked: with 6 axes, Joint 7 and Joint 8
    // are grey.
    m_home[i]->setEnabled(i < r.Achsanzahl);
  }
  m_gruppen->setText(QString::number(r.AnzahlDigiIn));
  m_breite->setCurrentIndex(r.TypDigiIn);
  ZeigeGruppen();
  m_werkzeug->setCurrentIndex(0);
  ZeigeWerkzeug();

  // Each entry carries its editor number as item data, because the handlers store that number and
  // not the list position. Editoreintrag supplies the position for the stored number.
  for (const auto& [nummer, name] : pd::Editorarten(true)) m_intern->addItem(Qs(name), nummer);
  m_intern->setCurrentIndex(pd::Editoreintrag(true, r.InternerEditorNr));
  for (const auto& [nummer, name] : pd::Editorarten(false)) m_externListe->addItem(Qs(name), nummer);
  m_externListe->setCurrentIndex(pd::Editoreintrag(false, r.ExternerEditorNr));
  // The order must match m_seriell; OnCom and OnOK use the same one. A code outside its list
  // leaves the box without a selection, and OnOK then keeps the stored code.
  const std::int32_t codes[6] = {r.Baud, r.Datenbits, r.Paritaet, r.Stopbits, r.Flusskontrolle, r.Timeout};
  for (int i = 0; i < 6; ++i) m_seriell[i]->setCurrentIndex(codes[i]);
  SchalteEditorwahl();

  const std::vector<std::string> ports = pd::ComPorts();
  for (const std::string& p : ports) m_com->addItem(Qs(p));
  if (!ports.empty()) {
    m_com->setCurrentIndex(pd::Comeintrag(ports, r.COM));
  } else {
    // The port box was still empty when SchalteEditorwahl ran, so its test for "keine" could not
    // match. The serial boxes are therefore locked here.
    m_com->addItem(QStringLiteral("keine"));
    SetzeSeriell(false);
  }
  m_programm->setCurrentIndex(0);
  m_datei->setText(Qs(pd::Feldtext(r.ExternerEditorFile[0])));

  connect(m_typ, &QLineEdit::editingFinished, this, [this] { VerlasseTyp(); });
  for (int i = 0; i < 8; ++i) connect(m_home[i], &QLineEdit::editingFinished, this, [this, i] { VerlasseHome(i); });
  connect(m_gruppen, &QLineEdit::editingFinished, this, [this] { VerlasseGruppenzahl(); });
  connect(m_breite, &QComboBox::activated, this, [this] { OnBreite(); });
  for (bool ein : {true, false}) {
    connect(Gruppen(ein), &QComboBox::activated, this, [this, ein] { OnGruppe(ein); });
    connect(Adresse(ein), &QLineEdit::editingFinished, this, [this, ein] { VerlasseAdresse(ein); });
    connect(Vorbelegung(ein), &QLineEdit::editingFinished, this, [this, ein] { VerlasseVorbelegung(ein); });
  }
  connect(m_werkzeug, &QComboBox::activated, this, [this] { OnWerkzeug(); });
  for (int f = 0; f < 7; ++f) connect(m_tool[f], &QLineEdit::editingFinished, this, [this, f] { VerlasseWerkzeug(f); });
  connect(m_extern, &QCheckBox::clicked, this, [this] { OnExtern(); });
  connect(m_externListe, &QComboBox::activated, this, [this] { OnExternerEditor(); });
  connect(m_intern, &QComboBox::activated, this, [this] { OnInternerEditor(); });
  connect(m_com, &QComboBox::activated, this, [this] { OnCom(); });
  connect(m_programm, &QComboBox::activated, this, [this] { OnProgramm(); });
  connect(m_datei, &QLineEdit::editingFinished, this, [this] { VerlasseDatei(); });
  connect(m_suchen, &QPushButton::clicked, this, [this] { OnSuchen(); });
  connect(m_parameter, &QPushButton::clicked, this, [this] { OnParameter(); });
  StartePumpe();
  return true;
}

// Zero-based index of the chosen group, or -1 when the list holds only "keine". Callers must test
// for -1 before they index the robot's arrays.
int CRoboterParametrierenDlg::Gruppe(bool eingang) const {
  const QComboBox* l = Gruppen(eingang);
  if (l->currentText() == QStringLiteral("keine")) return -1;
  return l->currentIndex();
}

// Rebuilds both lists from the group count and returns them to the first group. A count of 2 gives
// "1. DE" and "2. DE" for the inputs, "1. DA" and "2. DA" for the outputs. The count is clamped so
// that no entry points past the group arrays.
void CRoboterParametrierenDlg::ZeigeGruppen() {
  const int n = std::clamp(m_kopie.AnzahlDigiIn, 0, pd::MaxGruppen);
  for (bool ein : {true, false}) {
    QComboBox* l = Gruppen(ein);
    l->clear();
    if (n == 0) {
      l->addItem(QStringLiteral("keine"));
      // The dash is only for display. Gruppe returns -1 in this state, so the handlers never read
      // it as a number.
      Adresse(ein)->setText(QStringLiteral("-"));
      Vorbelegung(ein)->setText(QStringLiteral("-"));
      Adresse(ein)->setEnabled(false);
      Vorbelegung(ein)->setEnabled(false);
      continue;
    }
    for (int g = 1; g <= n; ++g) l->addItem(ein ? QStringLiteral("%1. DE").arg(g) : QStringLiteral("%1. DA").arg(g));
    l->setCurrentIndex(0);
    // Selecting in code does not raise activated, so the first group's values are shown by hand.
    ZeigeGruppe(ein, 0);
    Adresse(ein)->setEnabled(true);
    // Input presets come from the wiring; only outputs take a typed one.
    Vorbelegung(ein)->setEnabled(!ein);
  }
}

void CRoboterParametrierenDlg::ZeigeGruppe(bool eingang, int gruppe) {
  // Also catches the -1 that OnGruppe passes on when there are no groups.
  if (gruppe < 0 || gruppe >= pd::MaxGruppen) return;
  const Roboterdaten& r = m_kopie;
  Adresse(eingang)->setText(QString::number(eingang ? r.AdrDigiIn[gruppe] : r.AdrDigiOut[gruppe]));
  Vorbelegung(eingang)->setText(Qs(eingang ? pd::Vorbelegungstext(r.InitDigiIn[gruppe], r.TypDigiIn)
                                           : pd::Vorbelegungstext(r.InitDigiOut[gruppe], r.TypDigiOut)));
}

void CRoboterParametrierenDlg::ZeigeWerkzeug() {
  // A box without a selection gives -1, which the clamp turns into the first tool.
  const int w = std::clamp(m_werkzeug->currentIndex(), 0, AnzahlWerkzeuge - 1);
  for (int f = 0; f < 7; ++f) m_tool[f]->setText(Zahl2(m_kopie.Tool[w][f]));
}

void CRoboterParametrierenDlg::SetzeSeriell(bool aktiv) {
  // Locks or frees the boxes only; their selections stay and are still read by OnOK.
  for (QComboBox* s : m_seriell) s->setEnabled(aktiv);
}

bool CRoboterParametrierenDlg::MelfaDatei() const {
  // Judges by the entry shown in the list, not by the number in the copy, so the list must be set
  // before SchalteEditorwahl asks.
  return m_externListe->currentText() == QString::fromUtf8(pd::Melfadatei);
}

// Frees just the fields that fit the chosen editor. Without an external editor that is the
// internal list. With one that works on a file, it is the program, file and search fields; with
// any other, the port box and, if there is a port, the serial boxes.
void CRoboterParametrierenDlg::SchalteEditorwahl() {
  const bool extern_ = m_kopie.ExternerEditorAktiv != 0;
  // setChecked does not raise clicked, so OnExtern is not entered again from here.
  m_extern->setChecked(extern_);
  const bool datei = extern_ && MelfaDatei();
  const bool seriell = extern_ && !datei && m_com->currentText() != QStringLiteral("keine");
  m_com->setEnabled(extern_ && !datei);
  SetzeSeriell(seriell);
  m_programm->setEnabled(datei);
  m_datei->setEnabled(datei);
  m_suchen->setEnabled(datei);
  m_intern->setEnabled(!extern_);
  m_externListe->setEnabled(extern_);
}

void CRoboterParametrierenDlg::VerlasseTyp() {
  pd::SetzeFeldtext(m_kopie.Typenbezeichnung, m_typ->text().toStdString());
}

void CRoboterParametrierenDlg::VerlasseHome(int achse) {
  if (achse >= 0 && achse < 8) m_kopie.HomePos[achse] = Reell(m_home[achse]);
}

void CRoboterParametrierenDlg::VerlasseGruppenzahl() {
  // The field then shows the count that was really taken, which can differ from what was typed.
  // The lists are rebuilt afterwards, so the address and preset fields change to the first group.
  const int n = pd::SetzeGruppenzahl(m_kopie, m_gruppen->text().toStdString());
  m_gruppen->setText(QString::number(n));
  ZeigeGruppen();
}

// Inputs and outputs share one width. Only the two shown presets are read and written anew; the
// other groups keep their stored values and take the new format when ZeigeGruppe shows them.
void CRoboterParametrierenDlg::OnBreite() {
  const int t = m_breite->currentIndex();
  m_kopie.TypDigiIn = t;
  m_kopie.TypDigiOut = t;
  for (bool ein : {true, false}) {
    const int g = Gruppe(ein);
    if (g < 0) continue;
    const std::int32_t wert = pd::LeseVorbelegung(Vorbelegung(ein)->text().toStdString());
    (ein ? m_kopie.InitDigiIn : m_kopie.InitDigiOut)[g] = wert;
    Vorbelegung(ein)->setText(Qs(pd::Vorbelegungstext(wert, t)));
  }
}

// Stores nothing of the group shown before; its fields were written when they lost the focus.
void CRoboterParametrierenDlg::OnGruppe(bool eingang) { ZeigeGruppe(eingang, Gruppe(eingang)); }

void CRoboterParametrierenDlg::VerlasseAdresse(bool eingang) {
  const int g = Gruppe(eingang);
  if (g < 0) return;
  (eingang ? m_kopie.AdrDigiIn : m_kopie.AdrDigiOut)[g] = Ganz(Adresse(eingang));
  // The address is already stored, so a duplicate is reported but not refused. The message appears
  // once per duplicate counted: a count of 2 gives two in a row.
  for (int i = pd::DoppelteAdressen(m_kopie, eingang, g); i > 0; --i)
    ZeigeMeldung(pd::AdresseDoppelt, Meldungsart::Information, pd::Titel);
}

void CRoboterParametrierenDlg::VerlasseVorbelegung(bool eingang) {
  // Without groups the field holds a dash, which must not be stored as a preset.
  const int g = Gruppe(eingang);
  if (g < 0) return;
  (eingang ? m_kopie.InitDigiIn : m_kopie.InitDigiOut)[g] =
      pd::LeseVorbelegung(Vorbelegung(eingang)->text().toStdString());
}

void CRoboterParametrierenDlg::OnWerkzeug() { ZeigeWerkzeug(); }

void CRoboterParametrierenDlg::VerlasseWerkzeug(int feld) {
  // Writes to the tool selected at this moment, so a field has to be left before another tool is
  // shown.
  const int w = std::clamp(m_werkzeug->currentIndex(), 0, AnzahlWerkzeuge - 1);
  if (feld >= 0 && feld < 7) m_kopie.Tool[w][feld] = Reell(m_tool[feld]);
}

void CRoboterParametrierenDlg::OnExtern() {
  m_kopie.ExternerEditorAktiv = m_extern->isChecked() ? 1 : 0;
  SchalteEditorwahl();
}

void CRoboterParametrierenDlg::OnExternerEditor() {
  m_kopie.ExternerEditorNr = m_externListe->currentData().toInt();
  // One external editor may need a file and the next a serial line, so the fields are switched
  // again.
  SchalteEditorwahl();
}

void CRoboterParametrierenDlg::OnInternerEditor() { m_kopie.InternerEditorNr = m_intern->currentData().toInt(); }

void CRoboterParametrierenDlg::OnCom() {
  // "keine" stands for a missing port and must not reach the robot as a port name.
  if (m_com->currentText() == QStringLiteral("keine")) return;
  pd::SetzeFeldtext(m_kopie.COM, m_com->currentText().toStdString());
  // The correction may change the line settings in the copy, so all six boxes are set from it
  // again.
  pd::KorrigiereSeriell(m_kopie);
  const Roboterdaten& r = m_kopie;
  const std::int32_t codes[6] = {r.Baud, r.Datenbits, r.Paritaet, r.Stopbits, r.Flusskontrolle, r.Timeout};
  for (int i = 0; i < 6; ++i) m_seriell[i]->setCurrentIndex(codes[i]);
}

void CRoboterParametrierenDlg::OnProgramm() {
  // The list starts at PRG1, the array at 0: PRG3 shows ExternerEditorFile[2].
  const int p = std::clamp(m_programm->currentIndex(), 0, RoboterProgramme - 1);
  m_datei->setText(Qs(pd::Feldtext(m_kopie.ExternerEditorFile[p])));
}

void CRoboterParametrierenDlg::VerlasseDatei() {
  const int p = std::clamp(m_programm->currentIndex(), 0, RoboterProgramme - 1);
  pd::SetzeFeldtext(m_kopie.ExternerEditorFile[p], m_datei->text().toStdString());
}

void CRoboterParametrierenDlg::OnSuchen() {
  projekt::Dateiauswahl auswahl;
  auswahl.Mode = projekt::Dateiauswahl::DateiWaehlen;
  // Editor number 2 looks for KRL programs, every other number for Melfa programs.
  auswahl.FileKind =
      m_kopie.ExternerEditorNr == 2 ? projekt::Dateiauswahl::KrlProgramm : projekt::Dateiauswahl::MelfaProgramm;
  auswahl.SetFolder(Anwendungsdaten.Projektordner);
  auswahl.Oeffne("Programmfile laden ...");
  // Without a picker the click has no effect, and an empty path after it leaves the file field as
  // it was.
  if (!WaehleDatei) return;
  WaehleDatei(auswahl, this);
  if (!auswahl.SelectedPath().empty()) m_datei->setText(Qs(auswahl.SelectedPath()));
}

void CRoboterParametrierenDlg::OnParameter() {
  // The table edits the same copy. The tool frames are written to the parameters before it opens
  // and read back after it closes, so both places agree and a frame changed in the table shows up
  // in the tool fields. The reading back does not depend on how the table was closed.
  pd::SchreibeWerkzeuge(m_kopie);
  {
    CParameterTabelleDlg tabelle(m_kopie, this);
    tabelle.DoModal();
  }
  pd::LeseWerkzeuge(m_kopie);
  ZeigeWerkzeug();
}

void CRoboterParametrierenDlg::OnOK() {
  // What was typed counts without a focus change. The shown group's fields
  // go before the group count, which shows group 1 again.
  for (int i = 0; i < 8; ++i)
    if (m_home[i]->isEnabled()) VerlasseHome(i);
  // Covers only the selected tool; the others were stored when their fields were left.
  for (int f = 0; f < 7; ++f) VerlasseWerkzeug(f);
  for (bool ein : {true, false}) {
    VerlasseAdresse(ein);
    VerlasseVorbelegung(ein);
  }
  VerlasseTyp();
  VerlasseDatei();
  VerlasseGruppenzahl();
  // Has to follow the group count and the addresses and presets above, since it compares the
  // finished copy with the reference.
  pd::BestaetigeEinAusgaenge(m_kopie, m_referenz);
  // Pointers in the order of m_seriell, so each box writes its own setting. An index of -1 means
  // no selection and leaves the stored code alone.
  std::int32_t* codes[6] = {&m_kopie.Baud,     &m_kopie.Datenbits,      &m_kopie.Paritaet,
                            &m_kopie.Stopbits, &m_kopie.Flusskontrolle, &m_kopie.Timeout};
  for (int i = 0; i < 6; ++i)
    if (m_seriell[i]->currentIndex() >= 0) *codes[i] = m_seriell[i]->currentIndex();
  CDialog::OnOK();
}

void CRoboterParametrierenDlg::OnCancel() {
  // Only the flag goes back, to its value from before the dialog; edits already made remain in the
  // copy.
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = m_projektGeaendert;
  CDialog::OnCancel();
}

bool ParametriereRoboterImDialog(Roboterdaten& kopie, QWidget* eltern) {
  // The reference is taken before the dialog can change anything. Being declared first, it is also
  // destroyed after the dialog that refers to it. If the result is false, the copy may still hold
  // edits.
  const auto referenz = std::make_unique<Roboterdaten>(kopie);
  CRoboterParametrierenDlg dlg(kopie, *referenz, eltern);
  return dlg.DoModal() == IDOK;
}
