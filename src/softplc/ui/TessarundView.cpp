/*
 * Keeps an editor control and the document's text model alike, compiles what the user changes and
 * serves as the host of the station's run driver. Typed text flows through TextGeaendert into the
 * model, while changes the compiler makes flow back through ModellGeaendert; m_uebernimmt and
 * m_spiegelt stop each direction from echoing into the other. Leaving a line compiles that line,
 * and no editing key starts a compile while a run is on. The driver and the compiler are bound to
 * a station number, so both are created only once it is valid.
 */
#include "softplc/ui/TessarundView.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <cstdio>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/text/Windows1252.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlSyntax.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/DebugView.h"
#include "softplc/ui/StlDruck.h"
#include "softplc/ui/TessarundDoc.h"

// One hook shared by all editor views; it gets the station number and may be left empty.
std::function<void(int)> CTessarundView::NachAusgaengen;

void CTessarundView::ausgaengeGeschrieben(int station) {
  if (NachAusgaengen) NachAusgaengen(station);
}

// Every line ends with a newline, so text after the insertion starts on its own line. The ":=" in
// the lines below the call is what stops FC105Vorlageeinfuegen from inserting the block a second
// time.
const char* const CTessarundView::FC105Vorlage =
    "\tCALL FC 105\t// Scaling Values \n\t\tIN\t\t:=\tPEW128\n\t\tHI_LIM\t:=\t2.000000e+001\n"
    "\t\tLO_LIM\t:=\t0.000000e+000\n\t\tBIPOLAR\t:=\tFALSE\n\t\tRET_VAL\t:=\tMW24\n\t\tOUT\t\t:=\tMD20\n";

namespace {

// The control holds Unicode and the model Windows-1252, so text has to pass through these two
// helpers before lines are compared or copied.
QString ZuQt(const std::string& cp1252) { return QString::fromStdString(text::Cp1252ToUtf8(cp1252)); }

std::string Aus(const QString& s) { return text::Utf8ToCp1252(s.toStdString()); }

bool Laeuft() { return Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0; }

enum Kontextbefehl {
  Rueckgaengig = 57643,
  Ausschneiden = 57635,
  Kopieren = 57634,
  InhalteEinfuegen = 57639,
  AllesMarkieren = 57642,
  Suchen = 57636,
  Weitersuchen = 57640,
  Ersetzen = 57641,
};

}  // namespace

// The handlers test m_feld because the commands are registered before the widget exists and may
// still arrive after it has gone.
CTessarundView::CTessarundView() {
  OnCommand(CChildFrame::BefehlParseProgramm, [this] { OnParseProgramm(); });
  OnUpdateCommandUI(CChildFrame::BefehlParseProgramm, [](CCmdUI& ui) { ui.Enable(!Laeuft()); });
  OnCommand(BefehlEinfuegen, [this] { OnEinfuegen(); });
  OnCommand(InhalteEinfuegen, [this] { OnEinfuegen(); });
  OnCommand(Rueckgaengig, [this] {
    if (m_feld) m_feld->undo();
  });
  OnCommand(Ausschneiden, [this] {
    if (m_feld) m_feld->cut();
  });
  OnCommand(Kopieren, [this] {
    if (m_feld) m_feld->copy();
  });
  OnCommand(AllesMarkieren, [this] {
    if (m_feld) m_feld->selectAll();
  });
  OnCommand(Suchen, [this] {
    if (!m_feld) return;
    bool ok = false;
    const QString t = QInputDialog::getText(m_feld, QString::fromUtf8(ShellTitel), QStringLiteral("Suchen nach:"),
                                            QLineEdit::Normal, QString::fromStdString(m_suchtext), &ok);
    if (ok && !t.isEmpty()) {
      // Kept for the "search again" command, which does nothing while this is empty.
      m_suchtext = t.toStdString();
      m_feld->find(t);
    }
  });
  OnCommand(Weitersuchen, [this] {
    if (m_feld && !m_suchtext.empty()) m_feld->find(QString::fromStdString(m_suchtext));
  });
  OnUpdateCommandUI(Ersetzen, [](CCmdUI& ui) { ui.Enable(false); });
  OnCommand(BefehlDrucken, [this] {
    if (!m_feld) return;
    QPrinter drucker(QPrinter::HighResolution);
    QPrintDialog dialog(&drucker, m_feld);
    if (dialog.exec() == QDialog::Accepted) DruckeAuf(drucker);
  });
}

CTessarundView::~CTessarundView() { Trenne(); }

void CTessarundView::Trenne() {
  // The driver goes first because it holds a reference to this view, then the compiler, which
  // refers to the model. After that every callback that captures this view is cut. Calling the
  // method again changes nothing, so the destructor can rely on it.
  m_lauf.reset();
  m_compiler.reset();
  if (m_modell != nullptr) m_modell->BeiAenderung = nullptr;
  m_modell = nullptr;
  QObject::disconnect(m_textverbindung);
  if (m_feld) m_feld->Trenne();
  if (m_debug != nullptr) {
    m_debug->Zeilenoberkante = nullptr;
    m_debug->FokusZumEditor = nullptr;
  }
  m_debug = nullptr;
  if (m_warten) {
    // Qt stacks override cursors; one left behind would keep the wait cursor for the whole
    // application.
    QApplication::restoreOverrideCursor();
    m_warten = false;
  }
}

CTessarundDoc* CTessarundView::Dokument() const { return dynamic_cast<CTessarundDoc*>(GetDocument()); }

CChildFrame* CTessarundView::Rahmen() const { return dynamic_cast<CChildFrame*>(GetParentFrame()); }

StlTextModell* CTessarundView::Modell() const { return m_modell; }

StlCompiler* CTessarundView::Compiler() {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr || m_modell == nullptr || !StationGueltig(doc->Station)) return nullptr;
  // A compiler is tied to one station's memory, so a renumbered document gets a new one at the
  // next request.
  if (!m_compiler || m_compilerStation != doc->Station) {
    m_compilerStation = doc->Station;
    m_compiler =
        std::make_unique<StlCompiler>(*m_modell, SpsSpeicherTabelle[m_compilerStation], m_compilerStation, m_umfeld);
  }
  return m_compiler.get();
}

QWidget* CTessarundView::CreateViewWidget() {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr) return nullptr;
  m_modell = &doc->Programm;
  m_feld = new StlEditorFeld(doc->Programm, this);
  m_spiegelt = true;
  m_feld->setPlainText(QString::fromStdString(doc->Programm.TextUtf8()));
  m_spiegelt = false;
  // Connected after the first fill, so loading the text is not taken for typing. The handle is
  // kept so that Trenne can cut the connection.
  m_textverbindung =
      QObject::connect(m_feld->document(), &QTextDocument::contentsChange, m_feld,
                       [this](int pos, int entfernt, int hinzu) { TextGeaendert(pos, entfernt, hinzu); });
  doc->Programm.BeiAenderung = [this](int zeile) { ModellGeaendert(zeile); };
  // Brackets a long compile: while it lasts, changed lines are only collected and the scroll bar
  // is locked; at the end they are mirrored in one go.
  m_umfeld.BeiVielenZeilen = [this](bool beginnt) {
    if (m_feld) m_feld->verticalScrollBar()->setEnabled(!beginnt);
    m_vieleZeilen = beginnt;
    if (!beginnt) SpiegleGesammelte();
  };
  if (CChildFrame* rahmen = Rahmen()) return rahmen->ErzeugeClient(m_feld);
  return m_feld;
}

void CTessarundView::OnInitialUpdate() {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr) return;
  if (m_modell == nullptr) m_modell = &doc->Programm;
  if (m_feld) {
    QTextCursor c = m_feld->textCursor();
    c.movePosition(QTextCursor::Start);
    m_feld->setTextCursor(c);
  }
  if (CChildFrame* rahmen = Rahmen()) {
    m_debug = rahmen->Debugansicht();
    doc->AddView(m_debug);
    m_debug->OnInitialUpdate();
    m_debug->FokusZumEditor = [this] {
      if (m_feld) m_feld->setFocus();
    };
    m_debug->Zeilenoberkante = [this](int slot) {
      if (!m_feld || m_debug == nullptr || m_debug->Feld() == nullptr) return -1;
      // Slot 0 is the first visible line. The position then goes through global coordinates,
      // because the two panes have different origins.
      const int y = m_feld->ZeilenOberkante(m_feld->ErsteSichtbareZeile() + slot);
      if (y < 0) return -1;
      return m_debug->Feld()->mapFromGlobal(m_feld->viewport()->mapToGlobal(QPoint(0, y))).y();
    };
  }
  // The station's program is compiled afresh; the other stations' programs
  // (which may be running) stay as they are.
  if (StationGueltig(doc->Station)) SpsSpeicherTabelle[doc->Station].Laufzeit.Bausteinanzahl = 0;
  m_gemerkteZeile = 0;
  doc->SetModifiedFlag(false);
  if (m_feld) m_feld->setReadOnly(false);
  m_lauf.reset();
  // Forgetting the old station as well makes SichereLauf build a fresh driver for the same number.
  m_laufStation = -1;
  SichereLauf();
  // A new editor opens at the top left in its standard size (a stored
  // placement is put on it afterwards).
  if (CChildFrame* rahmen = Rahmen()) rahmen->ActivateFrame();
}

// Called from several places because a new document gets its station only after the view has been
// set up. It does nothing while the right driver exists and replaces it when the station number
// has changed.
void CTessarundView::SichereLauf() {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr || !StationGueltig(doc->Station) || (m_lauf && m_laufStation == doc->Station)) return;
  m_laufStation = doc->Station;
  m_lauf = std::make_unique<SpsLauf>(m_laufStation, SpsSpeicherTabelle[m_laufStation], *this);
  m_lauf->starte();
}

void CTessarundView::OnUpdate() {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr || m_modell == nullptr) return;
  SichereLauf();
  // Most updates bring no new text; without this test each of them would overwrite the program and
  // compile it again.
  if (!doc->InhaltGeaendert()) return;
  m_modell->SetzeText(doc->Inhalt);
  // Compiled here so that the lines show their colours.
  if (StationGueltig(doc->Station)) SpsSpeicherTabelle[doc->Station].Laufzeit.Bausteinanzahl = 0;
  OnParseProgramm();
  // Runs after the compile, so that Inhalt holds the text as compiled and the next update does not
  // load it again.
  doc->GibTextWeiter();
}

// ---- Keeping the model and the control alike ---------------------------------

void CTessarundView::TextGeaendert(int pos, int /*entfernt*/, int hinzu) {
  // The view's own writes into the control also end up here and must not be read back as typing.
  if (m_spiegelt || m_modell == nullptr || !m_feld) return;
  QTextDocument* d = m_feld->document();
  const int erste = d->findBlock(pos).blockNumber();
  QTextBlock letzter = d->findBlock(pos + hinzu);
  // An insertion at the very end can point behind the last block; the last line is then the limit.
  const int letzteNeu = letzter.isValid() ? letzter.blockNumber() : d->blockCount() - 1;
  const int delta = d->blockCount() - m_modell->Zeilenanzahl();
  m_uebernimmt = true;
  bool geaendert = delta != 0;
  for (int k = 0; k < delta; ++k) m_modell->FuegeZeileEin(erste + 1, {});
  for (int k = 0; k < -delta && m_modell->IstZeile(erste + 1); ++k) m_modell->LoescheZeile(erste + 1);
  QTextBlock b = d->findBlockByNumber(std::max(erste, 0));
  for (int z = std::max(erste, 0); z <= letzteNeu && b.isValid(); ++z, b = b.next()) {
    std::string text = Aus(b.text());
    // Only lines that differ are written, so the others keep their colours in the model.
    if (text != m_modell->Zeile(z)) {
      m_modell->SetzeZeile(z, std::move(text));
      geaendert = true;
    }
  }
  m_uebernimmt = false;
  // Only a real change of the text counts (formats change nothing).
  if (CTessarundDoc* doc = Dokument(); doc != nullptr && geaendert) doc->SetModifiedFlag(true);
}

void CTessarundView::ModellGeaendert(int zeile) {
  if (m_uebernimmt || !m_feld || m_modell == nullptr) return;
  // A negative number stands for the whole text, not for a line.
  if (zeile < 0) {
    m_spiegelt = true;
    m_feld->setPlainText(QString::fromStdString(m_modell->TextUtf8()));
    m_spiegelt = false;
    return;
  }
  if (m_vieleZeilen) {
    m_gesammelt.push_back(zeile);
    return;
  }
  SpiegleZeile(zeile);
}

void CTessarundView::SpiegleGesammelte() {
  std::vector<int> zeilen;
  // Swapped out first, so that the member is empty again even when the method returns early.
  zeilen.swap(m_gesammelt);
  if (!m_feld || m_modell == nullptr || zeilen.empty()) return;
  // Many rewritten lines are cheaper as one new text than one by one.
  if (zeilen.size() > 64 && zeilen.size() * 4 > static_cast<size_t>(m_modell->Zeilenanzahl())) {
    int erste = 0, anfang = 0, ende = 0;
    // Setting the whole text puts the caret and the scroll position back to the start, hence
    // saving and restoring them around it.
    merkeAnsicht(erste, anfang, ende);
    m_spiegelt = true;
    m_feld->setPlainText(QString::fromStdString(m_modell->TextUtf8()));
    m_spiegelt = false;
    stelleAnsichtWiederHer(erste, anfang, ende);
    return;
  }
  for (int z : zeilen) SpiegleZeile(z);
}

// The callers have checked that the control and the model exist.
void CTessarundView::SpiegleZeile(int zeile) {
  QTextBlock b = m_feld->document()->findBlockByNumber(zeile);
  if (!b.isValid()) return;
  const QString neu = ZuQt(m_modell->Zeile(zeile));
  // When only the colours changed, the text and the caret are left alone and just the highlighting
  // is renewed.
  if (b.text() != neu) {
    QTextCursor alt = m_feld->textCursor();
    const int anker = alt.anchor(), pos = alt.position();
    m_spiegelt = true;
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(neu);
    m_spiegelt = false;
    // The rewritten line keeps the caret where it was.
    const int ende = m_feld->document()->characterCount() - 1;
    QTextCursor wieder(m_feld->document());
    wieder.setPosition(std::clamp(anker, 0, ende));
    wieder.setPosition(std::clamp(pos, 0, ende), QTextCursor::KeepAnchor);
    m_feld->setTextCursor(wieder);
  }
  m_feld->FaerbeNeu(zeile);
}

// ---- Keys and mouse --------------------------------------------------------------

void CTessarundView::VorTaste(QKeyEvent* e) {
  // Remembered because Enter or Backspace can move the caret to another line before NachTaste
  // looks at it.
  m_zeileVorTaste = m_feld ? m_feld->Caretzeile() : 0;
  if (e->key() == Qt::Key_Shift) m_shift = true;
  // Keys that produce no text, such as the arrows, do not mark the project as changed.
  if (!e->text().isEmpty()) Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
}

void CTessarundView::NachTaste(QKeyEvent* e) {
  if (m_modell == nullptr || m_feld == nullptr || m_feld->isReadOnly()) return;
  const int L = m_zeileVorTaste;
  auto qualifiziert = [this](int z) {
    // Both patterns mark a call with parameters, which spans several lines, so compiling one line
    // alone is not enough.
    return ZeileEnthaelt(*m_modell, "CALLFC105", z) || ZeileEnthaelt(*m_modell, ":=", z);
  };
  bool neu = false;
  if (e->key() == Qt::Key_Backspace) {
    if (L == m_gemerkteZeile) return;
    neu = qualifiziert(L);
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Tests the line Enter was pressed in and the one above it, so that a new line below a
    // parameter still has the surrounding block compiled.
    neu = qualifiziert(L) || qualifiziert(L - 1);
  }
  if (neu && !Laeuft())
    if (StlCompiler* c = Compiler()) c->ParseBausteinUmZeile(L);
}

bool CTessarundView::FC105Vorlageeinfuegen(int g) {
  const int n = m_modell->Zeilenanzahl();
  // Looks down from the call up to the next CALL or the end of the program. A ":=" on the way
  // means the parameters are already there, and nothing is inserted.
  for (int k = g + 1;; ++k) {
    if (k >= n) break;
    const std::string zeile = StlGross(m_modell->Zeile(k));
    if (zeile.find(":=") != std::string::npos) return false;
    if (zeile.find("CALL") != std::string::npos) break;
  }
  QTextBlock b = m_feld->document()->findBlockByNumber(g);
  if (!b.isValid()) return false;
  const std::string& text = m_modell->Zeile(g);
  int anfang = b.position();
  const size_t doppelpunkt = text.find(':');
  // In "M001: CALL FC 105" the colon is at index 4, so replacement starts at index 5. A ":=" is no
  // label and is ruled out.
  if (doppelpunkt != std::string::npos && doppelpunkt >= 4 && text.find(":=") == std::string::npos)
    anfang += static_cast<int>(doppelpunkt) + 1;  // a jump label stays
  // A block's length includes its line break, which is replaced too since the template brings its
  // own. The last block's closing mark cannot be selected, hence the upper limit.
  const int ende = std::min(b.position() + b.length(), m_feld->document()->characterCount() - 1);
  QTextCursor c(m_feld->document());
  c.setPosition(anfang);
  c.setPosition(ende, QTextCursor::KeepAnchor);
  // Not guarded by m_spiegelt, so TextGeaendert carries the new lines into the model and marks the
  // document as changed.
  c.insertText(QString::fromLatin1(FC105Vorlage));
  m_feld->setTextCursor(c);
  return true;
}

void CTessarundView::TasteLos(QKeyEvent* e) {
  if (m_modell == nullptr || !m_feld) return;
  SichereLauf();
  const int taste = e->key();
  if (taste == Qt::Key_Shift) m_shift = false;
  // Extending a selection with Shift must not compile or move the caret. The remembered line stays
  // as it was, so it is compiled at the first later key release that finds the caret elsewhere.
  if (m_shift && (taste == Qt::Key_PageUp || taste == Qt::Key_PageDown || taste == Qt::Key_Up || taste == Qt::Key_Down))
    return;
  const int g = m_feld->Caretzeile();
  if (!m_feld->isReadOnly() && ZeileEnthaelt(*m_modell, "CALLFC105", g) && m_lauf &&
      m_lauf->executor().IstSonderbaustein("CALLFC105"))
    FC105Vorlageeinfuegen(g);
  if (g != m_gemerkteZeile) {
    // The line just left is compiled, not the one being entered, which the user may still be
    // writing.
    ParseZeile(m_gemerkteZeile);
    m_gemerkteZeile = g;
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
      QTextCursor c(m_feld->document()->findBlockByNumber(g));
      m_feld->setTextCursor(c);
    }
  }
  Statuszeile();
}

void CTessarundView::ParseZeile(int zeile) {
  // A running program must not be changed under the executor, so lines edited meanwhile are not
  // compiled here.
  if (m_modell == nullptr || !m_modell->IstZeile(zeile) || Laeuft()) return;
  if (StlCompiler* c = Compiler()) c->ParseZeile(zeile);
}

void CTessarundView::Statuszeile() {
  CChildFrame* rahmen = Rahmen();
  if (rahmen == nullptr || m_modell == nullptr) return;
  char text[64];
  const int zeile = m_feld ? m_feld->Caretzeile() : m_gemerkteZeile;
  std::snprintf(text, sizeof text, "Zeile %d von %d", zeile + 1, m_modell->Zeilenanzahl());
  rahmen->SetzeStatustext(0, text);
}

void CTessarundView::MausGedrueckt() { Statuszeile(); }

void CTessarundView::FokusErhalten() {
  // Happens at every focus change, while the status texts below are set only the first time, so
  // later messages are not wiped.
  if (CChildFrame* rahmen = Rahmen()) rahmen->MDIActivate();
  if (m_ersterFokus) {
    Statuszeile();
    if (CChildFrame* rahmen = Rahmen()) rahmen->SetzeStatustext(1, "Keine Meldungen");
    m_ersterFokus = false;
  }
}

void CTessarundView::Gerollt() {
  // The register rows take their height from the editor's lines and have to be drawn again when
  // those move.
  if (m_debug != nullptr) m_debug->Neuzeichnen();
}

void CTessarundView::Kontextmenue(const QPoint& globalPos) {
  static const struct {
    int befehl;
    const char* text;
  } eintraege[] = {
      {Rueckgaengig, "&Rückgängig\tStrg+Z"},
      {Ausschneiden, "&Ausschneiden\tStrg+X"},
      {Kopieren, "&Kopieren\tStrg+C"},
      {BefehlEinfuegen, "E&infügen\tStrg+V"},
      {InhalteEinfuegen, "In&halte einfügen..."},
      {AllesMarkieren, "Alles &markieren\tStrg+A"},
      {Suchen, "&Suchen...\tStrg+F"},
      {Weitersuchen, "&Weitersuchen\tF3"},
      {Ersetzen, "&Ersetzen\tStrg+H"},
      {BefehlDrucken, "&Drucken...\tStrg+P"},
  };
  QMenu menue;
  for (const auto& e : eintraege) {
    QAction* a = menue.addAction(QString::fromUtf8(e.text));
    a->setData(e.befehl);
    CCmdUI ui(e.befehl);
    // Runs the registered update handlers, so an entry is greyed by the same rule that governs its
    // command elsewhere.
    UpdateCommand(ui);
    a->setEnabled(ui.IsEnabled());
  }
  if (QAction* gewaehlt = menue.exec(globalPos)) ExecuteCommand(gewaehlt->data().toInt());
}

// ---- Commands ----------------------------------------------------------------------

void CTessarundView::OnParseProgramm() {
  CChildFrame* rahmen = Rahmen();
  if (rahmen != nullptr) {
    rahmen->AktiviereSchaltflaeche(CChildFrame::BefehlParseProgramm, false);
    rahmen->SetzeStatustext(1, "Parse gesamtes Programm, bitte warten ...");
  }
  setzeWarteCursor(true);
  // Without a valid station there is no compiler; cursor, button and status text are restored all
  // the same.
  if (StlCompiler* c = Compiler()) c->ParseGesamtesProgramm();
  setzeWarteCursor(false);
  if (rahmen != nullptr) {
    rahmen->SetzeStatustext(1, "Keine Meldungen");
    rahmen->AktiviereSchaltflaeche(CChildFrame::BefehlParseProgramm, true);
  }
}

void CTessarundView::OnEinfuegen() {
  if (!m_feld) return;
  int erste = 0, anfang = 0, ende = 0;
  merkeAnsicht(erste, anfang, ende);
  m_feld->paste();
  // Puts the top line and the selection back to their old positions, so the view does not follow
  // the pasted text.
  stelleAnsichtWiederHer(erste, anfang, ende);
}

bool CTessarundView::DruckeAuf(QPrinter& drucker) {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr || !StationGueltig(doc->Station)) return false;
  // Prints from the model, which TextGeaendert keeps level with the control, so unsaved changes
  // appear on paper too.
  return DruckeStlProgramm(drucker, doc->Programm, Stationstabelle[doc->Station].Stationname) > 0;
}

// ---- Run driver side -------------------------------------------------------------

bool CTessarundView::GeneriereProgrammcode() {
  CTessarundDoc* doc = Dokument();
  if (doc == nullptr || m_modell == nullptr) return false;
  // The leading "::" is needed because this method hides the free function of the same name.
  return ::GeneriereProgrammcode(doc->Station, *m_modell);
}

void CTessarundView::merkeAnsicht(int& ersteZeile, int& auswahlAnfang, int& auswahlEnde) {
  ersteZeile = auswahlAnfang = auswahlEnde = 0;
  if (!m_feld) return;
  ersteZeile = m_feld->ErsteSichtbareZeile();
  // Anchor and caret are stored separately, so a selection made backwards is restored backwards.
  auswahlAnfang = m_feld->textCursor().anchor();
  auswahlEnde = m_feld->textCursor().position();
}

void CTessarundView::stelleAnsichtWiederHer(int ersteZeile, int auswahlAnfang, int auswahlEnde) {
  if (!m_feld) return;
  const int ende = m_feld->document()->characterCount() - 1;
  QTextCursor c(m_feld->document());
  c.setPosition(std::clamp(auswahlAnfang, 0, ende));
  c.setPosition(std::clamp(auswahlEnde, 0, ende), QTextCursor::KeepAnchor);
  m_feld->setTextCursor(c);
  // The scroll bar of a plain text control counts lines, so the line number fits directly. It is
  // set last because placing the caret may itself scroll.
  m_feld->verticalScrollBar()->setValue(ersteZeile);
}

void CTessarundView::setzeNurLesen(bool nurLesen) {
  if (m_feld) m_feld->setReadOnly(nurLesen);
}

void CTessarundView::aktiviereParseKnopf(bool aktiv) {
  if (CChildFrame* rahmen = Rahmen()) rahmen->AktiviereSchaltflaeche(CChildFrame::BefehlParseProgramm, aktiv);
}

void CTessarundView::zeigeStatustext(const std::string& text) {
  if (CChildFrame* rahmen = Rahmen()) rahmen->SetzeStatustext(1, text);
}

void CTessarundView::setzeWarteCursor(bool warten) {
  // Acting only on a change keeps Qt's cursor stack one deep, however often the same state is
  // requested.
  if (warten == m_warten || qApp == nullptr) return;
  m_warten = warten;
  if (warten)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

bool CTessarundView::dokumentGeaendert() const {
  CTessarundDoc* doc = Dokument();
  return doc != nullptr && doc->IsModified();
}

void CTessarundView::setzeDokumentGeaendert(bool geaendert) {
  if (CTessarundDoc* doc = Dokument()) doc->SetModifiedFlag(geaendert);
}

void CTessarundView::debugAnsichtLoeschen() {
  // Nothing is erased here; once the run flag is off, Zeichne paints only the white background.
  if (m_debug != nullptr) m_debug->Neuzeichnen();
}

int CTessarundView::ersteSichtbareZeile() const { return m_feld ? m_feld->ErsteSichtbareZeile() : 0; }

int CTessarundView::formatUnterkante() const {
  if (!m_feld) return 0;
  // The executor counts 16 pixels a line; give it the lines that show.
  const int abstand = std::max(1, m_feld->fontMetrics().lineSpacing());
  // A viewport of 400 pixels with 20-pixel lines gives (20 + 1) * 16 = 336; the extra line covers
  // one that is partly visible.
  return (m_feld->viewport()->height() / abstand + 1) * 16;
}

// Hands out the debug view's own records, so what is written there appears at its next paint.
// Without a debug pane there is nowhere to write, and the result is null.
StlStatusAnzeige* CTessarundView::statusAnzeige() { return m_debug != nullptr ? &m_debug->Anzeige() : nullptr; }

void CTessarundView::statusAnzeigeNeuZeichnen() {
  if (m_debug != nullptr) m_debug->Neuzeichnen();
}
