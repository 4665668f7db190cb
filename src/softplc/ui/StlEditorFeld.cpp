/*
 * Wraps a plain text control whose colours are read from the text model and whose input is
 * reported to one listener. The base class handles most events first, so the listener sees the
 * caret, text and scroll position as they are afterwards; a key press is reported before and
 * after. Faerber reads the model by reference, so Trenne has to be called before the model or the
 * listener is destroyed.
 */
#include "softplc/ui/StlEditorFeld.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "platform/text/Windows1252.h"
#include "softplc/StlCode.h"
#include "softplc/StlTextModell.h"

namespace {

class Faerber : public QSyntaxHighlighter {
 public:
  Faerber(QTextDocument* doc, StlTextModell& modell) : QSyntaxHighlighter(doc), m_modell(modell) {}

 protected:
  void highlightBlock(const QString& text) override {
    const int zeile = currentBlock().blockNumber();
    if (!m_modell.IstZeile(zeile)) return;
    // While a typed change has not reached the model yet, its old runs
    // would colour the wrong characters.
    const std::string& modellText = m_modell.Zeile(zeile);
    // The model stores one Windows-1252 byte per character, so both lengths count characters and
    // the offsets of the colour runs fit the block directly.
    if (static_cast<int>(modellText.size()) != text.size()) return;
    for (int i = 0; i < text.size(); ++i) {
      const int cp = text::CodePointToCp1252(text[i].unicode());
      // Equal length is not enough: a letter typed over another one also leaves the runs out of
      // date. The line then stays plain until it is coloured again.
      if (cp != static_cast<unsigned char>(modellText[static_cast<size_t>(i)])) return;
    }
    for (const StlFarbabschnitt& f : m_modell.Farben(zeile)) {
      if (f.Farbklasse == FarbeNormal) continue;
      setFormat(f.Start, f.Laenge, StlEditorFeld::Farbe(f.Farbklasse));
    }
  }

 private:
  StlTextModell& m_modell;
};

}  // namespace

QColor StlEditorFeld::Farbe(int farbklasse) {
  switch (farbklasse) {
    case FarbeRot:
      return QColor(255, 0, 0);
    case FarbeKommentar:
      return QColor(10, 150, 30);
    case FarbeBausteinwort:
      return QColor(0, 0, 255);
    default:
      return QColor(0, 0, 0);
  }
}

QFont StlEditorFeld::Schrift() {
  QFont schrift(QStringLiteral("Courier New"));
  schrift.setStyleHint(QFont::TypeWriter);
  schrift.setFixedPitch(true);
  schrift.setPointSize(10);
  return schrift;
}

StlEditorFeld::StlEditorFeld(StlTextModell& modell, StlFeldEreignisse* ereignisse) : m_ereignisse(ereignisse) {
  setObjectName(QStringLiteral("StlEditor"));
  const QFont schrift = Schrift();
  setFont(schrift);
  document()->setDefaultFont(schrift);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  // Tab stops every half inch (720 twips).
  setTabStopDistance(logicalDpiX() / 2.0);
  QPalette p = palette();
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Base, Qt::white);
  setPalette(p);
  // The document is the highlighter's parent and deletes it, so the destructor has nothing to
  // release.
  m_faerber = new Faerber(document(), modell);
}

StlEditorFeld::~StlEditorFeld() = default;

void StlEditorFeld::Trenne() {
  m_ereignisse = nullptr;
  // Taking the document away stops highlightBlock from being called, and with it the last access
  // to the model. FaerbeNeu checks for this state and then does nothing.
  if (m_faerber != nullptr) m_faerber->setDocument(nullptr);
}

void StlEditorFeld::FaerbeNeu(int zeile) {
  if (m_faerber == nullptr || m_faerber->document() == nullptr) return;
  QTextBlock b = document()->findBlockByNumber(zeile);
  if (b.isValid()) m_faerber->rehighlightBlock(b);
}

int StlEditorFeld::Caretzeile() const { return textCursor().blockNumber(); }

int StlEditorFeld::ErsteSichtbareZeile() const { return firstVisibleBlock().blockNumber(); }

int StlEditorFeld::ZeilenOberkante(int zeile) const {
  QTextBlock b = document()->findBlockByNumber(zeile);
  if (!b.isValid()) return -1;
  // Block geometry is in document coordinates; the content offset shifts it by the current scroll
  // position.
  return static_cast<int>(blockBoundingGeometry(b).translated(contentOffset()).top());
}

void StlEditorFeld::keyPressEvent(QKeyEvent* e) {
  if (m_ereignisse != nullptr) m_ereignisse->VorTaste(e);
  QPlainTextEdit::keyPressEvent(e);
  // Tested again because Trenne may have been called while the key was handled.
  if (m_ereignisse != nullptr) m_ereignisse->NachTaste(e);
}

void StlEditorFeld::keyReleaseEvent(QKeyEvent* e) {
  QPlainTextEdit::keyReleaseEvent(e);
  if (m_ereignisse != nullptr) m_ereignisse->TasteLos(e);
}

void StlEditorFeld::mousePressEvent(QMouseEvent* e) {
  // The base class moves the caret first, so a listener that reads Caretzeile gets the clicked
  // line.
  QPlainTextEdit::mousePressEvent(e);
  if (m_ereignisse != nullptr) m_ereignisse->MausGedrueckt();
}

void StlEditorFeld::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  if (m_ereignisse != nullptr) m_ereignisse->FokusErhalten();
}

void StlEditorFeld::contextMenuEvent(QContextMenuEvent* e) {
  // The base class is deliberately left out, otherwise the control's own standard menu would open
  // as well.
  if (m_ereignisse != nullptr) m_ereignisse->Kontextmenue(e->globalPos());
}

void StlEditorFeld::scrollContentsBy(int dx, int dy) {
  QPlainTextEdit::scrollContentsBy(dx, dy);
  if (m_ereignisse != nullptr) m_ereignisse->Gerollt();
}
