/*
 * Draws the register pane beside a running STL program. Status records are written through the
 * reference that Anzeige() hands out; Neuzeichnen then schedules a paint, DebugFeld passes it to
 * Zeichne, and Zeichne asks Spaltentext for the text of every column switched on in m_zeigen. The
 * context menu and the column commands both end in SchalteSpalte, so there is one way to change
 * the set of columns. View and widget may be destroyed in either order: the view watches the
 * widget through a QPointer, and the widget's back pointer is cleared by Trenne.
 */
#include "softplc/ui/DebugView.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "model/Globals.h"
#include "softplc/ui/StlEditorFeld.h"

const std::array<const char*, CDebugView::Spaltenanzahl> CDebugView::Spaltenkoepfe = {
    "VKE", "STA", "Akku1", "Akku2", "Indirekt", "AR1", "AR2", "Statusbit", "Sonder"};

namespace {

// Forwards painting and right clicks to the view and keeps no state but the raw back pointer. That
// pointer must be cleared before the view goes, since Qt may keep the widget alive longer.
class DebugFeld : public QWidget {
 public:
  explicit DebugFeld(CDebugView* view) : m_view(view) {
    setObjectName(QStringLiteral("StlDebug"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumWidth(100);
  }
  void Trenne() { m_view = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_view == nullptr) return;
    QPainter p(this);
    m_view->Zeichne(p, width(), height());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (m_view != nullptr && e->button() == Qt::RightButton) m_view->Kontextmenue(e->globalPosition().toPoint());
  }

 private:
  CDebugView* m_view;
};

// The digit count is a minimum and does not cut, so callers mask 16-bit values first: Hex(0x1F, 4)
// gives "0x001F". Eight digits, the prefix and the terminator need 11 of the 16 bytes.
std::string Hex(uint32_t wert, int stellen) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "0x%0*X", stellen, wert);
  return puffer;
}

}  // namespace

CDebugView::CDebugView() {
  // The index is captured by value, so each command id stays tied to its own column after the loop
  // has ended.
  for (int s = 0; s < Spaltenanzahl; ++s)
    OnCommand(Spaltenbefehle[static_cast<size_t>(s)], [this, s] { SchalteSpalte(s); });
}

CDebugView::~CDebugView() {
  // The QPointer is null when Qt has already deleted the widget; the cast then yields null and
  // nothing is detached.
  if (auto* feld = dynamic_cast<DebugFeld*>(m_feld.data())) feld->Trenne();
}

QWidget* CDebugView::CreateViewWidget() {
  if (!m_feld) m_feld = new DebugFeld(this);
  return m_feld;
}

void CDebugView::OnInitialUpdate() {
  m_zeigen = {};
  m_zeigen[VKE] = m_zeigen[STA] = m_zeigen[Akku1] = m_zeigen[Indirekt] = true;
  // With zero visible lines no row is drawn until someone fills in a count through Anzeige().
  m_anzeige.sichtbareZeilen = 0;
}

void CDebugView::SchalteSpalte(int spalte) {
  if (spalte < 0 || spalte >= Spaltenanzahl) return;
  m_zeigen[static_cast<size_t>(spalte)] = !m_zeigen[static_cast<size_t>(spalte)];
  Neuzeichnen();
  if (FokusZumEditor) FokusZumEditor();
}

void CDebugView::Neuzeichnen() {
  if (m_feld) m_feld->update();
}

int CDebugView::Skala() const {
  const int dpi = m_feld ? m_feld->logicalDpiX() : 96;
  // Whole steps only: 144 dpi still gives 1, 192 dpi gives 2. The lower bound keeps widths and
  // heights from becoming zero below 96 dpi.
  return std::max(1, dpi / 96);
}

std::string CDebugView::Spaltentext(int spalte, const std::array<int32_t, SpsStatussatzGroesse / 4>& satz) {
  // Reading the words as unsigned shows negative values in two's complement, so -1 appears as
  // 0xFFFFFFFF.
  const auto u = [&](int i) { return static_cast<uint32_t>(satz[static_cast<size_t>(i)]); };
  const uint32_t statuswort = u(6) & 0xFFFF;
  switch (spalte) {
    case VKE:
      return (statuswort & SpsStwVKE) ? "1" : "0";
    case STA:
      return (statuswort & SpsStwSTA) ? "1" : "0";
    case Akku1:
      return Hex(u(0), 8);
    case Akku2:
      return Hex(u(1), 8);
    case Indirekt:
      // Word 5 tells whether word 4 holds a value at all; dashes keep "no value" apart from a real
      // zero.
      return satz[5] != 0 ? Hex(u(4) & 0xFFFF, 4) : "------";
    case AR1:
      return Hex(u(7), 8);
    case AR2:
      return Hex(u(8), 8);
    case Statusbit:
      return Hex(statuswort, 4);
    case Sonder: {
      // Word 10 is the flag for a value in word 9, and word 11 selects how that value is written.
      if (satz[10] == 0) return "----------";
      switch (satz[11]) {
        case SpsFormatHex4:
          return Hex(u(9) & 0xFFFF, 4);
        case SpsFormatBool:
          return satz[9] == 1 ? "TRUE" : "FALSE";
        case SpsFormatReal: {
          float f;
          const uint32_t bits = u(9);
          // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.000000.
          // Even the largest float fits the 64 bytes with "%f".
          std::memcpy(&f, &bits, sizeof f);
          char puffer[64];
          std::snprintf(puffer, sizeof puffer, "%f", static_cast<double>(f));
          return puffer;
        }
        default:
          return Hex(u(9), 8);
      }
    }
    default:
      return {};
  }
}

void CDebugView::Zeichne(QPainter& p, int breite, int hoehe) {
  // Cleared before the run check, so that a stopped run leaves an empty white pane instead of old
  // values.
  p.fillRect(0, 0, breite, hoehe, Qt::white);
  if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft] == 0) return;
  const int s = Skala();
  QFont schrift = StlEditorFeld::Schrift();
  schrift.setPixelSize(16 * s);
  schrift.setBold(true);
  p.setFont(schrift);
  p.setPen(Qt::black);
  const int kopfhoehe = 16 * s;
  int x = 0;
  bool erste = true;
  for (int c = 0; c < Spaltenanzahl; ++c) {
    if (!m_zeigen[static_cast<size_t>(c)]) continue;
    p.drawText(QRect(x + 10, 0, breite, kopfhoehe), Qt::AlignLeft | Qt::AlignTop,
               QString::fromLatin1(Spaltenkoepfe[static_cast<size_t>(c)]));
    if (!erste) p.drawLine(x, 0, x, hoehe);
    erste = false;
    // Hidden columns were skipped above and take no room. With the initial choice at scale 1 the
    // columns start at 0, 40, 80 and 190.
    x += Spaltenbreiten[static_cast<size_t>(c)] * s;
  }
  schrift.setBold(false);
  p.setFont(schrift);
  // The count comes from outside this class; the clamp keeps the slot index within the record
  // arrays.
  const int n = std::clamp(m_anzeige.sichtbareZeilen, 0, StlAnzeigeZeilen);
  for (int slot = 0; slot < n; ++slot) {
    if (m_anzeige.gueltig[static_cast<size_t>(slot)] != 1) continue;
    // Rows under the header stay free, as the header covers them.
    const int y = Zeilenoberkante ? Zeilenoberkante(slot) : slot * 16 * s;
    if (y < kopfhoehe || y >= hoehe) continue;
    int sx = 0;
    for (int c = 0; c < Spaltenanzahl; ++c) {
      if (!m_zeigen[static_cast<size_t>(c)]) continue;
      const int einzug = (c == VKE || c == STA) ? 20 : 10;
      const std::string text = Spaltentext(c, m_anzeige.satz[static_cast<size_t>(slot)]);
      p.drawText(QRect(sx + einzug, y, breite, kopfhoehe), Qt::AlignLeft | Qt::AlignTop,
                 QString::fromLatin1(text.c_str()));
      // Must advance exactly as the header loop does, or values would drift away from their
      // headings.
      sx += Spaltenbreiten[static_cast<size_t>(c)] * s;
    }
  }
}

void CDebugView::Kontextmenue(const QPoint& globalPos) {
  QMenu menue;
  for (int c = 0; c < Spaltenanzahl; ++c) {
    QAction* a = menue.addAction(QString::fromLatin1(Spaltenkoepfe[static_cast<size_t>(c)]));
    a->setCheckable(true);
    a->setChecked(m_zeigen[static_cast<size_t>(c)]);
    a->setData(c);
  }
  QAction* gewaehlt = menue.exec(globalPos);
  // Goes through the command id rather than calling SchalteSpalte directly, so the menu behaves
  // like any other sender of the command. A menu closed without a choice gives null.
  if (gewaehlt != nullptr) ExecuteCommand(Spaltenbefehle[static_cast<size_t>(gewaehlt->data().toInt())]);
}
