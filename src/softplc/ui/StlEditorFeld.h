#pragma once
// The editor control of the STL view: plain text in Courier New with tab
// stops every half inch; the colours come from the program's text model as
// layout formats, so the document itself stays plain text and the model
// stays the one place that knows them. Keys, clicks, focus and the context
// menu go to the view that owns the field.

#include <QPlainTextEdit>

class StlTextModell;
class QSyntaxHighlighter;

class StlFeldEreignisse {
 public:
  virtual ~StlFeldEreignisse() = default;
  // Before the control handles a key press; after it.
  virtual void VorTaste(QKeyEvent* e) = 0;
  virtual void NachTaste(QKeyEvent* e) = 0;
  virtual void TasteLos(QKeyEvent* e) = 0;
  virtual void MausGedrueckt() = 0;
  virtual void FokusErhalten() = 0;
  virtual void Kontextmenue(const QPoint& globalPos) = 0;
  virtual void Gerollt() = 0;
};

class StlEditorFeld : public QPlainTextEdit {
  Q_OBJECT
 public:
  StlEditorFeld(StlTextModell& modell, StlFeldEreignisse* ereignisse);
  ~StlEditorFeld() override;

  // The view and the model go: no more events, no more colours.
  void Trenne();
  // Draws one line's colours anew (after the model changed them).
  void FaerbeNeu(int zeile);
  // The line the caret is on (from 0) and the first visible line.
  int Caretzeile() const;
  int ErsteSichtbareZeile() const;
  // Top of a line in the viewport's coordinates; nullopt when not laid out.
  int ZeilenOberkante(int zeile) const;

  // Colour of a class as the field draws it.
  static QColor Farbe(int farbklasse);
  // The editor's fixed-pitch "Courier New" (10 points); the debug view and
  // the listing use it too.
  static QFont Schrift();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  StlFeldEreignisse* m_ereignisse;
  QSyntaxHighlighter* m_faerber;
};
