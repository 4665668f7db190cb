/*
 * Shows a station's I/O monitor bar and passes mouse and keyboard input on to its model. The model
 * in m_modell supplies elements with rectangle, state and text; the widget paints them, lays a
 * line edit over each input element and compares them with m_gezeigt to repaint only what changed.
 * AktualisiereStation rebuilds layout and edit boxes, while AktualisiereAnzeige only refreshes
 * states and texts. Bars register by station number in a shared Balkenverwaltung, which the
 * hardware exchange calls once InstalliereIOMonitorbalken has handed it over.
 */
#include "plclinks/ui/InterfaceDlg.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QToolTip>
#include <array>
#include <memory>

#include "model/Globals.h"
#include "plclinks/Hardwareaustausch.h"
#include "plclinks/ui/StationParametrierenDlg.h"

// Both hooks may stay empty and are tested before use; without SzeneOffen the scene counts as
// closed.
std::function<bool(int)> CInterfaceDlg::SzeneOffen;
std::function<void(Signalkennung)> CInterfaceDlg::ZeigeSignalInSzene;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The LED pictures, drawn once: on, off, AS-i on, reserved.
const QPixmap& Ledbild(int art) {
  // The array starts with null pixmaps and each is drawn on first use, because a QPixmap can be
  // painted only once the application object exists. The index must lie in 0..3; it is not
  // checked.
  static QPixmap bilder[4];
  static const QColor farben[4] = {QColor(40, 220, 40), QColor(30, 70, 30), QColor(250, 200, 0), QColor(150, 150, 150)};
  if (bilder[art].isNull()) {
    QPixmap b(10, 10);
    b.fill(Qt::transparent);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(farben[art]);
    p.drawEllipse(QRectF(0.5, 0.5, 9, 9));
    bilder[art] = b;
  }
  return bilder[art];
}

// Numbers (the analog values change on every tick) are set from glyphs
// looked up once, without laying out and shaping each new text; placed as
// drawText places a right-aligned, vertically centred text.
class Zahlensatz {
 public:
  explicit Zahlensatz(const QFont& f) : m_font(f), m_schrift(QRawFont::fromFont(f)), m_metrik(f) {
    static constexpr char zeichen[] = "0123456789.- ";
    for (const char* c = zeichen; *c != 0; ++c) {
      const QChar z{QLatin1Char(*c)};
      quint32 glyphe = 0;
      int n = 1;
      // Glyph 0 stands for a missing character, so it is accepted for the space alone. A character
      // skipped here keeps da false, and Zeichne then refuses any text that contains it.
      if (!m_schrift.glyphIndexesForChars(&z, 1, &glyphe, &n) || n != 1 || (glyphe == 0 && *c != ' ')) continue;
      QPointF vorschub;
      m_schrift.advancesForGlyphIndexes(&glyphe, &vorschub, 1);
      Eintrag& e = m_zeichen[static_cast<unsigned char>(*c)];
      e = {true, glyphe, vorschub.x()};
    }
  }
  const QFont& Schrift() const { return m_font; }
  // False when the text holds a character it has no glyph for.
  bool Zeichne(QPainter& p, const QRect& r, const std::string& text, Qt::Alignment ausrichtung) {
    // Glyphs and positions sit in fixed arrays on the stack; a longer text returns false and is
    // left to drawText.
    constexpr std::size_t MaxZeichen = 32;
    if (!m_schrift.isValid() || text.size() > MaxZeichen) return false;
    std::array<quint32, MaxZeichen> glyphen;
    std::array<QPointF, MaxZeichen> orte;
    qreal x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Eintrag& e = m_zeichen[static_cast<unsigned char>(text[i])];
      if (!e.da) return false;
      glyphen[i] = e.glyphe;
      orte[i] = QPointF(x, 0);
      x += e.vorschub;
    }
    QGlyphRun lauf;
    lauf.setRawFont(m_schrift);
    // setRawData does not copy the arrays, so they must live until drawGlyphRun below has
    // finished.
    lauf.setRawData(glyphen.data(), orte.data(), static_cast<int>(text.size()));
    // x now holds the width of the whole text. In a rectangle at 100 with width 50, a
    // right-aligned text 18 wide starts at 132.
    const qreal links = (ausrichtung & Qt::AlignRight) ? r.x() + r.width() - x : r.x();
    p.drawGlyphRun(QPointF(links, r.y() + (r.height() - m_metrik.height()) / 2 + m_metrik.ascent()), lauf);
    return true;
  }

 private:
  struct Eintrag {
    bool da = false;
    quint32 glyphe = 0;
    qreal vorschub = 0;
  };
  QFont m_font;
  QRawFont m_schrift;
  QFontMetricsF m_metrik;
  Eintrag m_zeichen[256];
};

std::unique_ptr<Zahlensatz> zahlensatz;

void ZeichneText(QPainter& p, const QRect& r, const std::string& text, Qt::Alignment ausrichtung) {
  // Its font goes with the application's fonts, not after them.
  if (zahlensatz == nullptr) qAddPostRoutine([] { zahlensatz.reset(); });
  // The clean-up above is registered only while no set exists, so not again on later calls. The
  // glyph table fits one font and is rebuilt when the painter comes with another.
  if (zahlensatz == nullptr || zahlensatz->Schrift() != p.font()) zahlensatz = std::make_unique<Zahlensatz>(p.font());
  // Texts with letters or other characters outside the table take the slower drawText path.
  if (!zahlensatz->Zeichne(p, r, text, ausrichtung)) p.drawText(r, ausrichtung | Qt::AlignVCenter, Q(text));
}

void ZeichneLed(QPainter& p, const QRect& r, int art) { p.drawPixmap(r.left() + 1, r.top() + 2, Ledbild(art)); }

// The pictures leave the painter as they found it: the texts after them keep
// the bar's pen and font.
void ZeichneKnopf(QPainter& p, const Balkenelement& e) {
  p.save();
  // The button has a fixed size of 17 by 15; only the element's upper left corner is used.
  const QRect r(e.x1, e.y1, 17, 15);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(e.gedrueckt ? QColor(170, 170, 170) : QColor(225, 225, 225));
  // The outline of drawRect reaches one pixel past the rectangle's width and height, so it is
  // shrunk by one to stay within 17 by 15.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  QPainterPath pfeil;
  const int mx = r.center().x(), my = r.center().y();
  if (e.art == Balkenelement::Art::Plus) {
    pfeil.moveTo(mx - 4, my + 3);
    pfeil.lineTo(mx + 4, my + 3);
    pfeil.lineTo(mx, my - 3);
  } else {
    pfeil.moveTo(mx - 4, my - 3);
    pfeil.lineTo(mx + 4, my - 3);
    pfeil.lineTo(mx, my + 3);
  }
  p.fillPath(pfeil, e.setzbar ? QColor(20, 20, 20) : QColor(160, 160, 160));
  p.restore();
}

void ZeichneLogo(QPainter& p, bool gedrueckt) {
  p.save();
  // The logo has a fixed place in the bar's upper left corner and does not follow its element's
  // rectangle.
  const QRect r(0, 0, 32, 32);
  p.setPen(QColor(30, 60, 120));
  p.setBrush(gedrueckt ? QColor(60, 100, 170) : QColor(90, 140, 210));
  p.drawRoundedRect(r.adjusted(1, 1, -2, -2), 4, 4);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(11);
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, QStringLiteral("SPS"));
  p.restore();
}

// Every bar made registers itself by its station; the newest one counts.
struct Balkenverwaltung : IOMonitorbalken {
  // The pointers are not owned; each bar takes its own entry out in its destructor.
  std::map<int, CInterfaceDlg*> balken;

  // Gives nullptr for a station without a bar, which the calls below treat as nothing to do.
  CInterfaceDlg* Von(int s) {
    auto i = balken.find(s);
    return i == balken.end() ? nullptr : i->second;
  }
  bool Sichtbar(int s) override {
    CInterfaceDlg* b = Von(s);
    return b != nullptr && b->isVisible();
  }
  void SchreibeStationsdaten(int s) override {
    if (CInterfaceDlg* b = Von(s)) b->SchreibeStationsdaten();
  }
  void LeseStationsdaten(int s) override {
    if (CInterfaceDlg* b = Von(s)) b->LeseStationsdaten();
  }
  void AktualisiereAnzeige(int s) override {
    if (CInterfaceDlg* b = Von(s)) b->AktualisiereAnzeige();
  }
  // This is answered with a full rebuild of the bar, edit boxes included, so a box being typed in
  // is replaced.
  void ErzeugeTooltips(int s) override {
    if (CInterfaceDlg* b = Von(s)) b->AktualisiereStation();
  }
};

Balkenverwaltung& Verwaltung() {
  static Balkenverwaltung v;
  return v;
}

}  // namespace

CInterfaceDlg::CInterfaceDlg(int station, QWidget* parent) : QWidget(parent), m_modell(station) {
  setMouseTracking(true);
  // The paint fills its own background: Qt need not fill it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f = font();
  f.setFamily(QStringLiteral("Arial"));
  f.setPointSize(8);
  setFont(f);
  AktualisiereStation();
  // Registered last, so the bar can be found by station number only when its layout and boxes
  // stand.
  Verwaltung().balken[station] = this;
}

CInterfaceDlg::~CInterfaceDlg() {
  // This must happen while m_modell still exists. Left to the QWidget destructor, a box losing the
  // focus could still call the handlers that use the model.
  EntferneEingaben();
  auto& b = Verwaltung().balken;
  auto i = b.find(Station());
  // A newer bar may have taken over this station, and its entry must stay.
  if (i != b.end() && i->second == this) b.erase(i);
}

bool CInterfaceDlg::SzeneIstOffen() const { return SzeneOffen && SzeneOffen(Station()); }

bool CInterfaceDlg::Laeuft() const { return Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0; }

void CInterfaceDlg::LeseStationsdaten() {
  m_modell.LeseStationsdaten();
  AktualisiereAnzeige();
}

void CInterfaceDlg::SchreibeStationsdaten() { m_modell.SchreibeStationsdaten(SzeneIstOffen(), Laeuft()); }

// The order matters: the layout is built from the station data just read, and the edit boxes and
// minimum size from that layout. Clearing m_gezeigt makes the comparison at the end see a
// different element count and repaint the whole bar.
void CInterfaceDlg::AktualisiereStation() {
  m_modell.LeseStationsdaten();
  m_modell.ErzeugeLayout(SzeneIstOffen(), Laeuft());
  BaueEingaben();
  setMinimumSize(m_modell.Breite(), m_modell.Hoehe() + 4);
  m_gezeigt.clear();
  ZeichneGeaendertes();
}

void CInterfaceDlg::EntferneEingaben() {
  // A box that goes while it has the focus reports its leaving: not to us any more.
  auto alt = std::move(m_eingaben);
  // The member is emptied before the deletes, so anything that runs during them finds no box that
  // is about to go. A moved-from map is not guaranteed to be empty, hence the clear.
  m_eingaben.clear();
  for (auto& [k, e] : alt) {
    e->disconnect(this);
    delete e;
  }
}

void CInterfaceDlg::BaueEingaben() {
  EntferneEingaben();
  for (const Balkenelement& el : m_modell.Elemente()) {
    if (el.art != Balkenelement::Art::Eingabe) continue;
    auto* e = new QLineEdit(this);
    e->setGeometry(el.x1, el.y1, el.x2 - el.x1, el.y2 - el.y1);
    e->setAlignment(Qt::AlignRight);
    e->setFrame(false);
    e->setText(Q(el.text));
    e->setEnabled(el.aktiv);
    e->show();
    // The handlers capture these copies and not the element, since a later layout may replace the
    // element list.
    const int kanal = el.kanal;
    const bool eingang = el.eingang;
    // textEdited fires for typing but not for setText, so a refresh from the model does not come
    // back as user input.
    connect(e, &QLineEdit::textEdited, this,
            [this, kanal, eingang](const QString& t) { m_modell.SetzeEingabe(kanal, eingang, t.toStdString()); });
    // Sent on Enter and when the box loses the focus; the refresh then shows the text the model
    // holds after leaving the field.
    connect(e, &QLineEdit::editingFinished, this, [this, kanal, eingang] {
      m_modell.VerlasseEingabe(kanal, eingang);
      AktualisiereAnzeige();
    });
    m_eingaben[{kanal, eingang}] = e;
  }
}

QLineEdit* CInterfaceDlg::Eingabe(int kanal, bool eingang) const {
  auto i = m_eingaben.find({kanal, eingang});
  return i == m_eingaben.end() ? nullptr : i->second;
}

void CInterfaceDlg::AktualisiereAnzeige() {
  m_modell.AktualisiereAnzeige(Laeuft());
  for (const Balkenelement& el : m_modell.Elemente()) {
    if (el.art != Balkenelement::Art::Eingabe) continue;
    QLineEdit* e = Eingabe(el.kanal, el.eingang);
    if (e == nullptr) continue;
    // Input channels are locked while the station's scene is open, output channels while the
    // simulation runs.
    e->setEnabled(el.eingang ? !SzeneIstOffen() : !Laeuft());
    // The box being typed in keeps its text.
    if (!e->hasFocus() && e->text() != Q(el.text)) e->setText(Q(el.text));
  }
  ZeichneGeaendertes();
}

void CInterfaceDlg::ZeichneGeaendertes() {
  // Only what changed since the last refresh is drawn again.
  const auto& el = m_modell.Elemente();
  // A different count means a new layout, so all is recorded and painted. A new layout with the
  // same count would go unnoticed here, which is why AktualisiereStation clears m_gezeigt first.
  if (el.size() != m_gezeigt.size()) {
    m_gezeigt.assign(el.size(), {});
    for (std::size_t i = 0; i < el.size(); ++i) m_gezeigt[i] = {el[i].an, el[i].gedrueckt, el[i].text};
    update();
    return;
  }
  // One update for all of it: each call costs more than the region it adds to.
  QRegion geaendert;
  for (std::size_t i = 0; i < el.size(); ++i) {
    Gezeigt& g = m_gezeigt[i];
    const Balkenelement& e = el[i];
    if (g.an == e.an && g.gedrueckt == e.gedrueckt && g.text == e.text) continue;
    g.an = e.an;
    g.gedrueckt = e.gedrueckt;
    g.text = e.text;
    // An edit box draws its own text.
    if (e.art != Balkenelement::Art::Eingabe) geaendert += QRect(e.x1, e.y1, e.x2 - e.x1, e.y2 - e.y1);
  }
  if (!geaendert.isEmpty()) update(geaendert);
}

void CInterfaceDlg::paintEvent(QPaintEvent* ereignis) {
  QPainter p(this);
  // Only the changed elements' rectangles are painted, not their bounding box.
  const QRegion bereich = ereignis->region();
  const QRect umriss = bereich.boundingRect();
  // The cheap test against the bounding box comes first; the region test then drops what lies
  // between the changed rectangles.
  const auto betroffen = [&](const QRect& r) { return umriss.intersects(r) && bereich.intersects(r); };
  const QPalette& farben = palette();
  // WA_OpaquePaintEvent means that Qt clears nothing, so each exposed rectangle has to be filled
  // here before drawing.
  for (const QRect& r : bereich) p.fillRect(r, farben.window());
  const Interfaceanzeige& m = m_modell;
  // The analog frames start below the longer of the two digital columns. With de = 2 and da = 3,
  // mm is 115; four analog inputs then give a frame from y = 144 to 206.
  const int mm = std::max(m.de, m.da) * 15 + 70;
  p.setPen(QColor(120, 120, 120));
  p.setBrush(Qt::NoBrush);
  const QRect rahmenEin(QPoint(29, mm + 29), QPoint(79, mm + 31 + 15 * m.ae));
  const QRect rahmenAus(QPoint(169, mm + 29), QPoint(219, mm + 31 + 15 * m.aa));
  // The frame is not an element of the model, so it is drawn again whenever the fill above may
  // have wiped part of it. The extra pixel covers the right and lower line, which drawRect puts
  // just outside the rectangle.
  if (m.ae > 0 && betroffen(rahmenEin.adjusted(0, 0, 1, 1))) p.drawRect(rahmenEin);
  if (m.aa > 0 && betroffen(rahmenAus.adjusted(0, 0, 1, 1))) p.drawRect(rahmenAus);
  p.setPen(farben.color(QPalette::WindowText));
  for (const Balkenelement& e : m.Elemente()) {
    const QRect r(e.x1, e.y1, e.x2 - e.x1, e.y2 - e.y1);
    if (!betroffen(r)) continue;
    switch (e.art) {
      case Balkenelement::Art::Text:
      case Balkenelement::Art::Status:
        ZeichneText(p, r, e.text, Qt::AlignLeft);
        break;
      case Balkenelement::Art::TextRechts:
        ZeichneText(p, r, e.text, Qt::AlignRight);
        break;
      case Balkenelement::Art::Led:
        ZeichneLed(p, r, e.an ? 0 : 1);
        break;
      case Balkenelement::Art::ASiLed:
        ZeichneLed(p, r, e.an ? 2 : 1);
        break;
      case Balkenelement::Art::Reserviert:
        ZeichneLed(p, r, 3);
        break;
      case Balkenelement::Art::Logo:
        ZeichneLogo(p, e.gedrueckt);
        break;
      case Balkenelement::Art::Minus:
      case Balkenelement::Art::Plus:
        ZeichneKnopf(p, e);
        break;
      case Balkenelement::Art::Eingabe:
        break;
    }
  }
}

void CInterfaceDlg::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  // A press the model does not take goes to QWidget, which by default leaves it to the parent. The
  // redraw follows in both cases.
  if (!m_modell.Druecke(p.x(), p.y(), SzeneIstOffen(), Laeuft())) QWidget::mousePressEvent(e);
  ZeichneGeaendertes();
}

// Qt sends a double click in place of the second press, so without this quick clicking on a button
// would lose every other press.
void CInterfaceDlg::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CInterfaceDlg::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool logo = m_modell.Loslasse(p.x(), p.y(), Laeuft());
  AktualisiereAnzeige();
  // The display is refreshed before the dialog opens, so the released state is already due for
  // painting by then. The bar is rebuilt only when the dialog returns true.
  if (logo && ParametriereStationImDialog(Station(), this)) AktualisiereStation();
}

void CInterfaceDlg::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Mouse tracking delivers moves without a pressed button too, so the model is told whether the
  // left one is held. A negative result means that there is no signal to show.
  const Signalkennung ende = m_modell.Bewege(p.x(), p.y(), (e->buttons() & Qt::LeftButton) != 0);
  // letzterHover keeps further moves over the same signal from calling the scene again; a move
  // without a signal passes -1.
  if (ende >= 0 && ende != m_modell.letzterHover) {
    if (ZeigeSignalInSzene) ZeigeSignalInSzene(ende);
    m_modell.letzterHover = ende;
  } else if (ende < 0 && ZeigeSignalInSzene) {
    ZeigeSignalInSzene(-1);
  }
  ZeichneGeaendertes();
}

bool CInterfaceDlg::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* h = static_cast<QHelpEvent*>(e);
    // The first element under the pointer that has a tooltip wins, so an element without one does
    // not hide another at the same place.
    for (const Balkenelement& el : m_modell.Elemente())
      if (el.Enthaelt(h->pos().x(), h->pos().y()) && !el.tooltip.empty()) {
        QString t = Q(el.tooltip);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QToolTip::showText(h->globalPos(), t, this);
        return true;
      }
    // Nothing to show here: an old tooltip is taken down and the event is marked as ignored,
    // though it counts as handled for this widget.
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}

// The address of a function-local static is handed over, so it stays valid until the program's
// static objects are destroyed.
void InstalliereIOMonitorbalken() { hardware::SetzeBalken(&Verwaltung()); }

// Returns nullptr when the station has no bar; the widget stays in its owner's hands, so the
// pointer must not be kept beyond its life.
CInterfaceDlg* IOMonitorbalkenVon(int station) { return Verwaltung().Von(station); }
