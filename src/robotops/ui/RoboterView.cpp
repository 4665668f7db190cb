/*
 * Runs the robot program editor: a stack with one text editor per program, filled from the
 * document and saved when the view is destroyed. One timer advances the program run in m_lauf and
 * passes its status text to the robot panel; the other serves the global buffer through which
 * programs are exchanged with the editors. The run works on line copies taken from the editors,
 * not on the editors themselves. SetzeRoboter supplies the robot and the callbacks for the run;
 * while no robot is bound, both timers do nothing.
 */
#include "robotops/ui/RoboterView.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <ctime>

#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/text/CNumbers.h"
#include "resources/CommandIds.h"
#include "robotlang/Werttyp.h"
#include "robotops/Programmaustausch.h"
#include "robotops/Programmbearbeitung.h"
#include "robotops/RobotDlg.h"
#include "robotops/Steuerungsemulation.h"
#include "robotops/Teachlistfile.h"
#include "robotops/ui/RoboterDoc.h"
#include "robotops/ui/RoboterFrm.h"
#include "robotops/ui/RoboterRenumberDlg.h"
#include "robotops/ui/RoboterReplaceDlg.h"
#include "robotops/ui/RoboterSuchen.h"
#include "robotops/ui/RoboterToolBar.h"

namespace {

// Mouse messages of an editor: a left button release shows the selected
// variable's value.
class Mausfilter final : public QObject {
 public:
  // The parent editor deletes the filter, so the creator keeps no pointer to it.
  Mausfilter(QObject* eltern, std::function<void()> losgelassen)
      : QObject(eltern), m_losgelassen(std::move(losgelassen)) {}

 protected:
  bool eventFilter(QObject* objekt, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      m_losgelassen();
    // The callback has run before the editor handles the release; the base class returns false, so
    // the editor still receives the event.
    return QObject::eventFilter(objekt, e);
  }

 private:
  std::function<void()> m_losgelassen;
};

QFont Editorschrift() {
  // "Courier New" 10 pt; Liberation Mono is its metric twin here.
  QFont f(QStringLiteral("Liberation Mono"));
  f.setPointSize(10);
  // The hint lets Qt choose a typewriter face where the named family is not installed.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

std::string Rechtsgetrimmt(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string Getrimmt(std::string s) {
  s = Rechtsgetrimmt(std::move(s));
  const std::size_t a = s.find_first_not_of(" \t");
  // A text of blanks alone finds no start, and substr would throw on npos.
  return a == std::string::npos ? std::string() : s.substr(a);
}

// The file's line breaks (CR LF or a lone LF) as the editor holds them.
QString Editortext(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

// Writes every break as CR LF. Programmtexte_ calls it for changed editors only, so an untouched
// program keeps the lone LFs it was loaded with.
std::string Dateitext(const QString& editor) {
  QString t = editor;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return t.toStdString();
}

}  // namespace

// Returns a reference to the one function shared by all views, so assigning to it replaces the
// print dialog everywhere. Drucke treats an empty function like a cancelled dialog.
std::function<bool(QPrinter&)>& RoboterView::Druckdialog() {
  static std::function<bool(QPrinter&)> dialog = [](QPrinter& drucker) {
    QPrintDialog dlg(&drucker, QApplication::activeWindow());
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dlg.exec() == QDialog::Accepted;
  };
  return dialog;
}

RoboterView::RoboterView() {
  // The names are needed for the buffer exchange even when LadeDokument finds no document and
  // returns early.
  for (int p = 0; p < RoboterProgramme; ++p) m_namen[static_cast<std::size_t>(p)] = Programmname(p + 1);
  Befehle();
}

RoboterView::~RoboterView() {
  KillTimer(Lauftimer);
  KillTimer(Puffertimer);
}

void RoboterView::Befehle() {
  OnCommand(Roboterbefehl::Parse, [this] { PruefeProgramme(); });
  OnCommand(Roboterbefehl::Drucken, [this] { Drucke(); });
  OnCommand(Roboterbefehl::Nummerieren, [this] { NummeriereNeu(); });
  OnCommand(Cmd::Suchen, [this] { Suche(); });
  OnCommand(Cmd::Weitersuchen, [this] { SucheWeiter(); });
  OnUpdateCommandUI(Cmd::Weitersuchen, [this](CCmdUI& ui) { ui.Enable(!Suchtext.empty()); });
  OnCommand(Cmd::Ersetzen, [this] { Ersetze(); });
  // The id is captured by value, because the loop variable is gone by the time a command runs.
  for (int id : {Cmd::Rueckgaengig, Cmd::Ausschneiden, Cmd::Kopieren, Cmd::Einfuegen, Cmd::InhalteEinfuegen,
                 Cmd::AllesMarkieren})
    OnCommand(id, [this, id] { Bearbeite(id); });
}

// The index p means the same program in m_editoren, in the stack and in m_lauf; object names and
// program names count from 1.
QWidget* RoboterView::CreateViewWidget() {
  m_stapel = new QStackedWidget;
  m_stapel->setObjectName(QStringLiteral("Robotereditoren"));
  for (int p = 0; p < RoboterProgramme; ++p) {
    auto* e = new QPlainTextEdit;
    e->setObjectName(QStringLiteral("Programm%1").arg(p + 1));
    e->setFont(Editorschrift());
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // 32 tab stops a quarter inch apart.
    e->setTabStopDistance(e->logicalDpiX() / 4.0);
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(e, &QWidget::customContextMenuRequested, e, [this, e](const QPoint& punkt) {
      if (QMenu* menue = BaueKontextmenue()) {
        menue->exec(e->mapToGlobal(punkt));
        // The menu is built without a parent, so it has to be freed here once exec has returned.
        delete menue;
      }
    });
    QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, e, [this, p] {
      // The run's current program is held apart from the visible page, so either match updates the
      // line display.
      if (p == m_lauf.AktuellesProgramm() || (m_stapel && m_stapel->currentIndex() == p)) ZeigeZeile(p);
    });
    // Sits on the viewport because a scroll area receives its mouse events there.
    e->viewport()->installEventFilter(new Mausfilter(e, [this, p] { ZeigeWert(p); }));
    // The text limit: what goes beyond it is cut from the typed or pasted part.
    QObject::connect(e->document(), &QTextDocument::contentsChange, e, [this, e](int pos, int, int dazu) {
      // Loading through SetzeProgrammtext is exempt, so a loaded program may be longer than the
      // limit.
      if (m_laedt) return;
      // The count includes the closing paragraph mark, hence the minus 1. With a limit of 100,
      // pasting 5 characters at position 10 into a text of 98 gives an excess of 3, and positions
      // 12 to 15, the tail of the paste, are removed. That removal signals again with nothing
      // added and returns below.
      const int zuviel = e->document()->characterCount() - 1 - Textgrenze;
      if (zuviel <= 0 || dazu <= 0) return;
      QTextCursor c(e->document());
      c.setPosition(pos + dazu - std::min(zuviel, dazu));
      c.setPosition(pos + dazu, QTextCursor::KeepAnchor);
      c.removeSelectedText();
    });
    m_editoren[static_cast<std::size_t>(p)] = e;
    m_stapel->addWidget(e);
  }
  m_stapel->setCurrentIndex(0);
  return m_stapel;
}

void RoboterView::OnInitialUpdate() {
  // Comes before the timers so that the first tick finds the document's programs in the editors.
  LadeDokument();
  SetTimer(Lauftimer, Taktzeit);
  SetTimer(Puffertimer, Taktzeit);
}

// Gives null for a missing document as well as for one of another type, so callers have to test
// the result.
CRoboterDoc* RoboterView::Dokument() const { return dynamic_cast<CRoboterDoc*>(GetDocument()); }

CRoboterFrm* RoboterView::Rahmen() const { return dynamic_cast<CRoboterFrm*>(GetParentFrame()); }

QPlainTextEdit* RoboterView::Editor(int programm) const {
  return programm >= 0 && programm < RoboterProgramme ? m_editoren[static_cast<std::size_t>(programm)].data() : nullptr;
}

void RoboterView::LadeDokument() {
  CRoboterDoc* doc = Dokument();
  if (doc == nullptr) return;
  const Programmtexte texte = TeileProgrammtext(doc->Inhalt);
  for (int p = 0; p < RoboterProgramme; ++p) SetzeProgrammtext(p, texte[static_cast<std::size_t>(p)]);
  for (int p = 0; p < RoboterProgramme; ++p) m_namen[static_cast<std::size_t>(p)] = Programmname(p + 1);
}

// Keeps the exact text in m_geladen beside the editor's version and clears the modified flag,
// which tells Programmtexte_ that the kept text still holds. Callers bringing in text from
// elsewhere set the flag again afterwards. The cursor goes to the start and the undo history is
// lost.
void RoboterView::SetzeProgrammtext(int programm, const std::string& text) {
  QPlainTextEdit* e = Editor(programm);
  if (e == nullptr) return;
  m_geladen[static_cast<std::size_t>(programm)] = text;
  m_laedt = true;
  e->setPlainText(Editortext(text));
  m_laedt = false;
  e->document()->setModified(false);
  e->moveCursor(QTextCursor::Start);
}

Programmtexte RoboterView::Programmtexte_() const {
  Programmtexte t;
  for (int p = 0; p < RoboterProgramme; ++p) {
    const auto i = static_cast<std::size_t>(p);
    QPlainTextEdit* e = Editor(p);
    t[i] = e == nullptr || !e->document()->isModified() ? m_geladen[i] : Dateitext(e->toPlainText());
  }
  return t;
}

// An empty editor still has one block and gives one empty line; the result is empty only without
// an editor. Lines are cut at Zeilengrenze UTF-16 units before the conversion, so with umlauts the
// UTF-8 string can have more bytes than that.
std::vector<std::string> RoboterView::Zeilen(int programm) const {
  std::vector<std::string> zeilen;
  QPlainTextEdit* e = Editor(programm);
  if (e == nullptr) return zeilen;
  for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next())
    zeilen.push_back(b.text().left(Zeilengrenze).toStdString());
  return zeilen;
}

void RoboterView::ZeigeProgramm(int programm) {
  if (programm < 0 || programm >= RoboterProgramme || !m_stapel) return;
  m_stapel->setCurrentIndex(programm);
  // Keeps the run's current program in step with the visible editor.
  m_lauf.SetzeAktuellesProgramm(programm);
}

// A bound robot's own record takes precedence over the name kept in the document.
std::string RoboterView::Robotername() const {
  if (m_roboter != nullptr) return Feldtext(m_roboter->Name);
  CRoboterDoc* doc = Dokument();
  return doc != nullptr ? doc->Robotername : std::string();
}

// Binds the robot and installs the callbacks through which m_lauf reaches the editors and the
// panel. The first two dereference m_roboter, so they need a bound robot at the time they are
// called.
void RoboterView::SetzeRoboter(Roboterdaten* roboter) {
  m_roboter = roboter;
  CRoboterDoc* doc = Dokument();
  m_lauf.SetzeRoboter(roboter, doc != nullptr ? doc->Roboter : 0);
  m_lauf.LadeExterneProgramme = [this] {
    Programmtexte texte;
    for (int p = 0; p < RoboterProgramme; ++p)
      if (QPlainTextEdit* e = Editor(p)) texte[static_cast<std::size_t>(p)] = e->toPlainText().toStdString();
    // Shows afterwards which programs the load has changed; the others keep their cursor, undo
    // history and modified flag.
    const Programmtexte vorher = texte;
    const std::string antwort = ::LadeExterneProgramme(*m_roboter, texte);
    // What was loaded before a failure stays in its editor.
    for (int p = 0; p < RoboterProgramme; ++p) {
      const auto i = static_cast<std::size_t>(p);
      if (texte[i] == vorher[i]) continue;
      SetzeProgrammtext(p, texte[i]);
      // With the flag set, Programmtexte_ takes the text from the editor and writes it with CR LF,
      // whatever breaks it was loaded with.
      Editor(p)->document()->setModified(true);
      // The run holds its own lines and would otherwise go on with the old ones.
      m_lauf.SetzeProgramm(p, Zeilen(p));
    }
    return antwort;
  };
  m_lauf.LeseTeachliste = [this] { return LeseTeachlistfile(*m_roboter); };
  m_lauf.SchalteAus = [this] {
    CRoboterDoc* d = Dokument();
    // The station has to be valid before it may select a panel.
    if (d == nullptr || !StationGueltig(d->Station)) return;
    CRobotDlg& panel = theRobotDlg(d->Station);
    panel.SchalteProgrammlauf(false, false);
    panel.Bild.ausfuehren.gesetzt = false;
    if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
  };
}

// True while the station's panel has this document's robot selected; otherwise Programmschritt
// leaves the panel alone.
bool RoboterView::Angezeigt() const {
  CRoboterDoc* doc = Dokument();
  return doc != nullptr && StationGueltig(doc->Station) && theRobotDlg(doc->Station).AktuellerRoboter() == doc->Roboter;
}

void RoboterView::ErstelleMetacode() {
  for (int p = 0; p < RoboterProgramme; ++p) m_lauf.SetzeProgramm(p, Zeilen(p));
  m_lauf.ErstelleMetacode();
}

void RoboterView::PruefeProgramme() {
  // The check would replace the lines and the metacode that an active run is using.
  if (m_roboter != nullptr && m_roboter->Programmlauf != 0) return;
  ErstelleMetacode();
  // The arrays exist only while a run uses them.
  const bool fehlerfrei = m_lauf.Fehlerzeile() == -1;
  // The result is taken before this tick, which moves the run's state on. Only a clean check, with
  // -1 as error line, is announced here.
  m_lauf.Takt();
  if (fehlerfrei) ZeigeMeldung("Keine Fehler vorhanden !", Meldungsart::Ok, Robotername());
}

void RoboterView::OnTimer(int id) {
  if (id == Lauftimer) Programmschritt();
  if (id == Puffertimer) Pufferaustausch();
}

void RoboterView::Programmschritt() {
  if (m_roboter == nullptr || m_imTakt) return;
  // A run starts on what the editors hold now, not on the text of the last check.
  const bool laeuft = m_roboter->Programmlauf != 0;
  // Only the change from stopped to running copies the texts: if three ticks see 0, 1, 1, the
  // second one copies. Typing during a run therefore counts from the next start.
  if (laeuft && !m_liefVorher)
    for (int p = 0; p < RoboterProgramme; ++p) m_lauf.SetzeProgramm(p, Zeilen(p));
  m_liefVorher = laeuft;
  // A message box of the run keeps its tick open: later ticks wait for it.
  m_imTakt = true;
  const bool gezeigt = Angezeigt();
  m_lauf.Angezeigt = gezeigt;
  m_lauf.Takt();
  m_imTakt = false;
  // Fetched after the tick, since a message box inside it runs its own event loop, in which the
  // document may change.
  CRoboterDoc* doc = Dokument();
  if (!gezeigt || doc == nullptr) return;
  CRobotDlg& panel = theRobotDlg(doc->Station);
  // An empty status leaves the last one standing, and an unchanged one causes no refresh.
  if (panel.Bild.zeilenstatus != m_lauf.Statustext() && !m_lauf.Statustext().empty()) {
    panel.Bild.zeilenstatus = m_lauf.Statustext();
    if (panel.Werte_geaendert) panel.Werte_geaendert();
  }
}

void RoboterView::Pufferaustausch() {
  CRoboterDoc* doc = Dokument();
  // The station and the robot number form the index into the global buffer, so both are checked
  // first.
  if (m_roboter == nullptr || doc == nullptr || !StationGueltig(doc->Station) || doc->Roboter < 0 ||
      doc->Roboter >= MaxRoboter)
    return;
  const int index = ProgrammpufferIndex(doc->Station, doc->Roboter);
  RoboterprogrammpufferSatz& satz = Roboterprogrammpuffer[index];
  if (satz.EditorenLaden == 0 && satz.EditorenLesen == 0) return;
  // Noted beforehand, because BedienePuffer gets the record by reference and may change the
  // request.
  const bool laden = satz.EditorenLaden != 0;
  Programmtexte texte;
  for (int p = 0; p < RoboterProgramme; ++p)
    if (QPlainTextEdit* e = Editor(p)) texte[static_cast<std::size_t>(p)] = e->toPlainText().toStdString();
  const Programmtexte vorher = texte;
  const std::time_t jetzt = std::time(nullptr);
  std::tm ortszeit{};
  // Fills the local structure, whereas localtime would return a buffer shared by the whole
  // process.
  localtime_r(&jetzt, &ortszeit);
  BedienePuffer(satz, texte, m_namen, *m_roboter, ortszeit);
  if (laden)
    for (int p = 0; p < RoboterProgramme; ++p) {
      const auto i = static_cast<std::size_t>(p);
      // Replacing an unchanged text would cost its cursor position and undo history for nothing.
      if (texte[i] == vorher[i]) continue;
      SetzeProgrammtext(p, texte[i]);
      Editor(p)->document()->setModified(true);
    }
  // Comes last, so that the exchange is reported only once the editors hold the new texts.
  MeldeUebergabeErledigt(index);
}

void RoboterView::OnDestroy() {
  // Saves once, however often the call comes. The flag is set before the path test, so a document
  // without a path is not tried again either.
  if (m_gesichert) return;
  m_gesichert = true;
  KillTimer(Lauftimer);
  KillTimer(Puffertimer);
  CRoboterDoc* doc = Dokument();
  if (doc == nullptr || doc->GetPathName().empty()) return;
  // A document still bound takes the robot's current name; a released one keeps its own.
  std::string name = doc->Robotername;
  if (doc->Station != -1 && m_roboter != nullptr) name = Feldtext(m_roboter->Name);
  SichereProgramme(doc->GetPathName(), doc->Inhalt, Programmtexte_(), m_namen, name);
}

// --- link boxes --------------------------------------------------------------

QComboBox* RoboterView::Verbindungsauswahl() const {
  CRoboterFrm* f = Rahmen();
  return f != nullptr && f->Leiste() != nullptr ? f->Leiste()->Verbindung() : nullptr;
}

QComboBox* RoboterView::Portauswahl() const {
  CRoboterFrm* f = Rahmen();
  return f != nullptr && f->Leiste() != nullptr ? f->Leiste()->Port() : nullptr;
}

void RoboterView::ZeigeVerbindungswahl(const RoboterVerbindungswahl& wahl) {
  auto fuelle = [](QComboBox* box, const std::vector<std::string>& eintraege, int auswahl) {
    if (box == nullptr) return;
    // Filling is no choice of the user's: no restart notice.
    const QSignalBlocker sperre(box);
    box->clear();
    for (const std::string& e : eintraege) box->addItem(QString::fromStdString(e));
    // Without entries, -1 leaves the box with no selection.
    box->setCurrentIndex(eintraege.empty() ? -1 : auswahl);
  };
  fuelle(Verbindungsauswahl(), wahl.verbindungen, wahl.verbindung);
  fuelle(Portauswahl(), wahl.ports, wahl.port);
}

bool RoboterView::LiesVerbindungswahl(std::string& verbindung, std::string& port) const {
  QComboBox* v = Verbindungsauswahl();
  QComboBox* p = Portauswahl();
  // Both boxes are needed; if one is missing, the output strings keep their values.
  if (v == nullptr || p == nullptr) return false;
  verbindung = v->currentText().toStdString();
  // Editable: the text shown is the selected entry or what was typed.
  port = p->currentText().toStdString();
  return true;
}

// --- status panes ------------------------------------------------------------

void RoboterView::Status(int pane, const std::string& text) {
  if (CRoboterFrm* f = Rahmen()) f->SetzeStatustext(pane, text);
}

void RoboterView::ZeigeZeile(int editor) {
  QPlainTextEdit* e = Editor(editor);
  if (e == nullptr) return;
  // Blocks count from 0, so an empty program shows "Zeile 1 von 1". Without wrapping, a block is
  // one visible line.
  Status(0, text::FormatC("Zeile %d von %d", e->textCursor().blockNumber() + 1, e->document()->blockCount()));
}

// Turns the selected text into a line for the status bar. "A(1,2)" gives the name "A", the shown
// part "(1,2)" and the index "1 2" with two parts, and the engine supplies the value after the
// equals sign. An empty selection gives a fixed text; nullopt means there is nothing to show, and
// ZeigeWert then leaves the pane as it was.
std::optional<std::string> RoboterView::Werttext(const std::string& auswahl, int editor) {
  if (auswahl.empty()) return std::string("Keine Meldungen");
  std::string name = auswahl, indexteil, index = "0";
  int indexanzahl = 0;
  const std::size_t auf = auswahl.find('('), zu = auswahl.find(')');
  // With only one of the brackets, the whole selection is looked up as a name.
  if (auf != std::string::npos && zu != std::string::npos) {
    name = auswahl.substr(0, auf);
    indexteil = Rechtsgetrimmt(auswahl.substr(auf));
    std::string innen = indexteil.substr(1);
    if (const std::size_t ende = innen.rfind(')'); ende != std::string::npos) innen.erase(ende);
    std::vector<std::string> teile;
    std::size_t von = 0;
    // Splits at no more than two commas: "1,2,3,4" gives "1", "2" and "3,4", counted as three
    // parts.
    for (int k = 0; k < 2; ++k) {
      const std::size_t komma = innen.find(',', von);
      if (komma == std::string::npos) break;
      teile.push_back(innen.substr(von, komma - von));
      von = komma + 1;
    }
    teile.push_back(innen.substr(von));
    indexanzahl = static_cast<int>(teile.size());
    index.clear();
    for (const std::string& t : teile) index += (index.empty() ? "" : " ") + t;
    index = Getrimmt(index);
    if (index.size() > IndexTextLaenge - 1) return std::nullopt;
  }
  CRoboterEngine& engine = m_lauf.Engine();
  // The engine is shared with the run, so its program bit is borrowed for the lookup and put back
  // below; a return in between would leave the run with the wrong one. Editor 3 gives 1 << 3 = 8.
  const std::uint16_t bit = engine.Programmbit();
  engine.SetzeProgrammbit(static_cast<std::uint16_t>(1u << (editor & 7)));
  std::optional<std::string> ergebnis;
  int typ = 0, dimensionen = 0;
  std::int32_t maske = 0;
  // The type and dimensions are filled by the search, so it has to stand first. An indexed
  // variable needs exactly as many index parts as it has dimensions; for other types the brackets
  // do not decide.
  if (engine.SucheVariable(name, typ, dimensionen, maske) &&
      (!IstIndizierterTyp(typ) || (!indexteil.empty() && indexanzahl == dimensionen))) {
    Anweisung a;
    LeereAnweisung(a);
    FuegeItemAn(a, typ, name, index);
    ergebnis = name + indexteil + " = " + engine.ErmittleVariablenText(a, 0);
  }
  engine.SetzeProgrammbit(bit);
  return ergebnis;
}

void RoboterView::ZeigeWert(int editor) {
  QPlainTextEdit* e = Editor(editor);
  if (e == nullptr) return;
  QString auswahl = e->textCursor().selectedText();
  // Qt marks line breaks in selected text with U+2029 instead of a line feed.
  auswahl.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (std::optional<std::string> text = Werttext(auswahl.toStdString(), editor)) Status(1, *text);
}

// --- edit commands and context menu ------------------------------------------

void RoboterView::Bearbeite(int id) {
  // Falls back to the first program while there is no stack.
  QPlainTextEdit* e = Editor(m_stapel ? m_stapel->currentIndex() : 0);
  if (e == nullptr) return;
  switch (id) {
    case Cmd::Rueckgaengig:
      e->undo();
      break;
    case Cmd::Ausschneiden:
      e->cut();
      break;
    case Cmd::Kopieren:
      e->copy();
      break;
    case Cmd::Einfuegen:
      e->paste();
      break;
    case Cmd::InhalteEinfuegen:
      e->insertPlainText(QApplication::clipboard()->text());
      break;
    case Cmd::AllesMarkieren:
      e->selectAll();
      break;
    default:
      break;
  }
}

// Returns a menu without a parent, which the caller has to delete.
QMenu* RoboterView::BaueKontextmenue() {
  auto* menue = new QMenu(QStringLiteral("Bearbeiten"));
  auto eintrag = [this, menue](const char* text, int id) {
    QAction* a = menue->addAction(QString::fromUtf8(text));
    a->setData(id);
    // Going through the command id reaches the handler bound to that command. The text behind a
    // tab is only shown in the shortcut column and registers no key.
    QObject::connect(a, &QAction::triggered, menue, [this, id] { ExecuteCommand(id); });
    return a;
  };
  eintrag("&Rückgängig\tStrg+Z", Cmd::Rueckgaengig);
  menue->addSeparator();
  eintrag("&Ausschneiden\tStrg+X", Cmd::Ausschneiden);
  eintrag("&Kopieren\tStrg+C", Cmd::Kopieren);
  eintrag("E&infügen\tStrg+V", Cmd::Einfuegen);
  eintrag("In&halte einfügen...", Cmd::InhalteEinfuegen);
  eintrag("Alles &markieren\tStrg+A", Cmd::AllesMarkieren);
  menue->addSeparator();
  eintrag("&Suchen...\tStrg+F", Cmd::Suchen);
  eintrag("&Weitersuchen\tF3", Cmd::Weitersuchen)->setEnabled(!Suchtext.empty());
  eintrag("&Ersetzen\tStrg+H", Cmd::Ersetzen);
  menue->addSeparator();
  eintrag("&Drucken...\tStrg+P", Cmd::Drucken);
  return menue;
}

// --- find, replace, renumbering ----------------------------------------------

void RoboterView::Finde(int anfang) {
  QPlainTextEdit* e = Editor(m_stapel ? m_stapel->currentIndex() : 0);
  if (e == nullptr) return;
  // Searched as UTF-16 because cursor positions count these units; in UTF-8, each umlaut before a
  // hit would shift the position by one.
  const std::u16string text = e->toPlainText().toStdU16String();
  const std::u16string such = QString::fromStdString(Suchtext).toStdU16String();
  const int pos = SucheText(text, anfang, static_cast<int>(text.size()), such);
  QTextCursor c = e->textCursor();
  if (pos >= 0) {
    c.setPosition(pos);
    // Leaves the hit selected with its end as the next starting point: a hit at 10 of length 3
    // lets SucheWeiter go on at 13.
    c.setPosition(pos + static_cast<int>(such.size()), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
  } else {
    ZeigeMeldung(NichtGefundenText, Meldungsart::Warnung, Robotername());
    // Drops the selection at the place the search began, held within the text.
    c.setPosition(std::min(anfang, static_cast<int>(text.size())));
    e->setTextCursor(c);
  }
  e->setFocus();
  e->ensureCursorVisible();
}

void RoboterView::Suche() {
  QPlainTextEdit* e = Editor(m_stapel ? m_stapel->currentIndex() : 0);
  if (e == nullptr) return;
  const int anfang = e->textCursor().selectionEnd();
  CRoboterSuchen dlg(e);
  dlg.Suchtext = Suchtext;
  // Cancel or an empty entry keeps the last search text, so find next goes on working with it.
  if (dlg.DoModal() != IDOK || dlg.Suchtext.empty()) return;
  Suchtext = dlg.Suchtext;
  Finde(anfang);
}

void RoboterView::SucheWeiter() {
  QPlainTextEdit* e = Editor(m_stapel ? m_stapel->currentIndex() : 0);
  if (e == nullptr || Suchtext.empty()) return;
  Finde(e->textCursor().selectionEnd());
}

void RoboterView::Ersetze() {
  QPlainTextEdit* e = Editor(m_stapel ? m_stapel->currentIndex() : 0);
  if (e == nullptr) return;
  // Taken before the dialog opens; without a selection both are the cursor position.
  const int anfang = e->textCursor().selectionStart(), ende = e->textCursor().selectionEnd();
  CRoboterReplaceDlg dlg(e);
  if (dlg.DoModal() != IDOK || dlg.Suchtext.empty()) return;
  // Find next uses the replaced text from here on as well.
  Suchtext = dlg.Suchtext;
  const std::u16string text = e->toPlainText().toStdU16String();
  const std::u16string such = QString::fromStdString(Suchtext).toStdU16String();
  const QString ersatz = QString::fromStdString(dlg.Ersatztext);
  const std::vector<int> treffer = FindeErsetzungen(text, anfang, ende, such);
  if (!treffer.empty()) {
    // One undo step; from the back so the earlier positions stay valid.
    QTextCursor c(e->document());
    c.beginEditBlock();
    // With hits at 5 and 20, replacing 3 characters by 5 from the front would move the second hit
    // to 22.
    for (auto it = treffer.rbegin(); it != treffer.rend(); ++it) {
      c.setPosition(*it);
      c.setPosition(*it + static_cast<int>(such.size()), QTextCursor::KeepAnchor);
      c.insertText(ersatz);
    }
    c.endEditBlock();
  }
  e->setFocus();
  e->ensureCursorVisible();
}

void RoboterView::NummeriereNeu() {
  const int programm = m_stapel ? m_stapel->currentIndex() : 0;
  QPlainTextEdit* e = Editor(programm);
  if (e == nullptr) return;
  CRoboterRenumberDlg dlg(e);
  if (dlg.DoModal() != IDOK) return;
  long long start = 0, schritt = 0;
  switch (LiesNummerierung(dlg.Start, dlg.Schrittweite, start, schritt)) {
    case Nummerierungseingabe::Abbruch:
      return;
    // A step of zero is the one refusal that is explained to the user; the case above ends
    // silently.
    case Nummerierungseingabe::SchrittweiteNull:
      ZeigeMeldung(SchrittweiteNullText, Meldungsart::Warnung, Robotername());
      return;
    case Nummerierungseingabe::Gueltig:
      break;
  }
  std::vector<std::string> zeilen = Zeilen(programm);
  // The line break that ends the last line opens no line of its own.
  const bool schlussumbruch = zeilen.size() > 1 && zeilen.back().empty();
  if (schlussumbruch) zeilen.pop_back();
  // The double colon selects the free function; without it the method of the same name would be
  // found.
  const std::vector<std::string> neu = ::NummeriereNeu(zeilen, start, schritt);
  QString text;
  for (std::size_t i = 0; i < neu.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += QString::fromStdString(neu[i]);
  }
  if (schlussumbruch) text += QLatin1Char('\n');
  e->setPlainText(text);
  // Setting the text clears the flag. Without this line, Programmtexte_ would return the loaded
  // text and the new numbers would be missing from the saved file.
  e->document()->setModified(true);
}

// --- printing ----------------------------------------------------------------

void RoboterView::Drucke() {
  QPrinter drucker(QPrinter::HighResolution);
  if (!Druckdialog() || !Druckdialog()(drucker)) return;
  DruckeAuf(drucker);
}

bool RoboterView::DruckeAuf(QPrinter& drucker) {
  const int programm = m_stapel ? m_stapel->currentIndex() : 0;
  QPlainTextEdit* e = Editor(programm);
  if (e == nullptr) return false;
  std::vector<QString> zeilen;
  // Reads the blocks directly, since Zeilen would cut long lines at its limit.
  for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) zeilen.push_back(b.text());
  drucker.setPageOrientation(QPageLayout::Portrait);
  drucker.setDocName(QStringLiteral("Korvanta"));
  // Puts the origin at the paper's edge, so the margins below can be shares of the paper. These
  // settings come before begin, which starts the print job.
  drucker.setFullPage(true);
  QPainter maler;
  if (!maler.begin(&drucker)) return false;
  const int anzahl = static_cast<int>(zeilen.size());
  const int seiten = Seitenanzahl(anzahl, DruckzeilenProSeite);
  const QRectF papier = drucker.paperRect(QPrinter::DevicePixel);
  const double dpi = drucker.resolution();
  // Leaves 10 percent free on the left and 5 percent on each other side.
  const QRectF flaeche(papier.width() * 0.10, papier.height() * 0.05, papier.width() * 0.85, papier.height() * 0.90);
  QFont kopf(QStringLiteral("Times New Roman"));
  kopf.setPointSize(12);
  QFont schrift = Editorschrift();
  QTextOption option;
  // A quarter inch as in the editors, here in printer dots: 150 at 600 dpi.
  option.setTabStopDistance(dpi / 4.0);
  option.setWrapMode(QTextOption::NoWrap);
  for (int seite = 1; seite <= seiten; ++seite) {
    // The painter's begin has already opened the first page, so only later ones are requested.
    if (seite > 1 && !drucker.newPage()) {
      drucker.abort();
      return false;
    }
    // Set anew for each page because the body font replaces it. The ascent is added below since a
    // point given to drawText marks the baseline.
    maler.setFont(kopf);
    // The header at (250, 70) in the dots of a 600 dpi printer.
    maler.drawText(QPointF(250.0 * dpi / 600.0, 70.0 * dpi / 600.0 + maler.fontMetrics().ascent()),
                   QString::fromStdString(Programmkopf(Robotername(), programm + 1, seite, seiten)));
    maler.setFont(schrift);
    // Measured after the switch to the body font; the header's metrics would give another spacing.
    const double zeilenhoehe = maler.fontMetrics().lineSpacing();
    // The range excludes its end, as the loop below shows.
    const Seitenbereich bereich = BereichDerSeite(seite, anzahl, DruckzeilenProSeite);
    double y = flaeche.top();
    for (int i = bereich.erste; i < bereich.ende; ++i) {
      maler.drawText(QRectF(flaeche.left(), y, flaeche.width(), zeilenhoehe), zeilen[static_cast<std::size_t>(i)],
                     option);
      y += zeilenhoehe;
    }
  }
  return maler.end();
}
