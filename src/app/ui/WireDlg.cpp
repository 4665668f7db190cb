/*
 * Lets the user wire two partners by dragging from a marker in the left column to one in the
 * right. The dialog holds the geometry and the mouse positions, while m_modell holds the partners,
 * the rows in view and the state of the drag. OnInitDialog scales the layout, opens the model and
 * builds the controls; after that the handlers change the model and request a repaint, and
 * paintEvent draws everything from the model afresh. FuehreVerdrahtungAus runs the dialog and then
 * brings simulation, tooltips and robots up to date.
 */
#include "app/ui/WireDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

#include "app/SimulationReset.h"
#include "app/Subsysteme.h"
#include "app/ui/WirePrint.h"
#include "model/Modellschleifen.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The parent owns the label, and the id becomes its object name. The text is read as UTF-8.
QLabel* Text(QWidget* eltern, int id, const char* text, QRect r, bool fett = false) {
  auto* l = new QLabel(QString::fromUtf8(text), eltern);
  l->setObjectName(QString::number(id));
  l->setGeometry(r);
  if (fett) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

}  // namespace

// Without mouse tracking Qt reports moves just while a button is held, and the wire under the
// mouse would not show.
CWireDlg::CWireDlg(QWidget* parent) : CDialog(parent) { setMouseTracking(true); }

// With ersteZeile 60 and zeilenhoehe 20, row 2 has its centre at y = 60 + 40 + 10 = 110. The row
// isn't checked against the number of rows.
QPoint CWireDlg::Markermitte(int spalte, int zeile) const {
  const int x = spalte == 0 ? (m_l.marker1L + m_l.marker1R) / 2 : (m_l.marker2L + m_l.marker2R) / 2;
  return QPoint(x, m_l.ersteZeile + zeile * m_l.zeilenhoehe + m_l.zeilenhoehe / 2);
}

bool CWireDlg::OnInitDialog() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The layout must be ready before any control is placed, since all positions below come from it.
  // Without a screen 96 dpi is assumed.
  m_l = WireLayout::Skaliert(screen != nullptr ? screen->logicalDotsPerInchX() : 96.0, Anwendungsdaten.LogPixelX);
  setWindowTitle(QStringLiteral("Verdrahtung ..."));
  // The left margin symbol1L is repeated on the right.
  const int breite = m_l.label2R + m_l.symbol1L;
  const int zeile = m_l.zeilenhoehe;
  const int unten = m_l.ersteZeile + WireZeilen * zeile;
  // Six row heights below the last row make room for the scroll boxes and the buttons.
  resize(breite, unten + 6 * zeile);
  // The model has to be open before its partner texts and selections are read below.
  m_modell.Oeffne();

  Text(this, 1265, "Partner 1 verdrahten über ...", QRect(m_l.symbol1L, 4, 250, zeile));
  partner1 = new QComboBox(this);
  partner1->setObjectName(QStringLiteral("1039"));
  partner1->setGeometry(m_l.symbol1L, 4 + zeile, m_l.label1R - m_l.symbol1L, zeile + 8);
  Text(this, 1266, "Verdrahtungstyp:", QRect(m_l.drahtL - 40, 4, 180, zeile));
  typ = new QComboBox(this);
  typ->setObjectName(QStringLiteral("1033"));
  typ->setGeometry(m_l.drahtL - 40, 4 + zeile, m_l.drahtR - m_l.drahtL + 80, zeile + 8);
  typ->addItem(QStringLiteral("E/A und AS-i"));
  Text(this, 1267, "... mit Partner 2", QRect(m_l.symbol2L, 4, 250, zeile));
  partner2 = new QComboBox(this);
  partner2->setObjectName(QStringLiteral("1034"));
  partner2->setGeometry(m_l.symbol2L, 4 + zeile, m_l.label2R - m_l.symbol2L, zeile + 8);
  for (const std::string& t : m_modell.Partnertexte()) {
    partner1->addItem(Q(t));
    partner2->addItem(Q(t));
  }
  // Set before the signals are connected, so the preselection doesn't run Partnerwechsel.
  partner1->setCurrentText(Q(m_modell.Auswahl(0)));
  partner2->setCurrentText(Q(m_modell.Auswahl(1)));

  const int kopf = m_l.ersteZeile - zeile - 4;
  Text(this, 1040, "BMK", QRect(m_l.symbol1L, kopf, 100, zeile), true);
  Text(this, 1041, "Betriebsmittel", QRect(m_l.label1L, kopf, 200, zeile), true);
  Text(this, 1074, "X", QRect(m_l.marker1L, kopf, 16, zeile), true);
  Text(this, 1075, "X", QRect(m_l.marker2L, kopf, 16, zeile), true);
  Text(this, 1042, "BMK", QRect(m_l.symbol2L, kopf, 100, zeile), true);
  Text(this, 1043, "Betriebsmittel", QRect(m_l.label2L, kopf, 200, zeile), true);

  const int fuss = unten + zeile / 2;
  Text(this, 1268, "Scroll Partner 1", QRect(m_l.symbol1L, fuss, 110, zeile + 6));
  scroll1 = new QSpinBox(this);
  scroll1->setObjectName(QStringLiteral("1051"));
  scroll1->setGeometry(m_l.symbol1L + 115, fuss, 60, zeile + 6);
  Text(this, 1270, "Sortieren nach:", QRect(m_l.label1L + 90, fuss, 110, zeile + 6));
  sortBmk = new QRadioButton(QStringLiteral("BMK"), this);
  sortBmk->setObjectName(QStringLiteral("1299"));
  sortBmk->setGeometry(m_l.label1L + 200, fuss, 70, zeile + 6);
  sortEingaenge = new QRadioButton(QStringLiteral("Eingänge"), this);
  sortEingaenge->setObjectName(QStringLiteral("1298"));
  sortEingaenge->setGeometry(m_l.label1L + 270, fuss, 90, zeile + 6);
  sortEingaenge->setChecked(true);
  Text(this, 1269, "Scroll Partner 2", QRect(m_l.symbol2L, fuss, 110, zeile + 6));
  scroll2 = new QSpinBox(this);
  scroll2->setObjectName(QStringLiteral("1052"));
  scroll2->setGeometry(m_l.symbol2L + 115, fuss, 60, zeile + 6);
  for (QSpinBox* s : {scroll1, scroll2}) {
    // The boxes serve as scroll wheels: just the change of the value counts, not the value itself,
    // hence a range so wide that its ends are hardly met.
    s->setRange(-100000, 100000);
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  }

  const int knopfzeile = fuss + 2 * zeile;
  listeDrucken = new QPushButton(QStringLiteral("Liste drucken"), this);
  listeDrucken->setObjectName(QStringLiteral("1271"));
  listeDrucken->setGeometry(m_l.symbol1L, knopfzeile, 120, zeile + 10);
  schemaDrucken = new QPushButton(QStringLiteral("Schema drucken"), this);
  schemaDrucken->setObjectName(QStringLiteral("1076"));
  schemaDrucken->setGeometry(m_l.symbol1L + 130, knopfzeile, 120, zeile + 10);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok->setGeometry(breite - 2 * 100 - 20, knopfzeile, 90, zeile + 10);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  abbrechen->setObjectName(QStringLiteral("2"));
  abbrechen->setGeometry(breite - 100 - 10, knopfzeile, 90, zeile + 10);

  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(abbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(partner1, &QComboBox::currentTextChanged, this, [this] { Partnerwechsel(0); });
  connect(partner2, &QComboBox::currentTextChanged, this, [this] { Partnerwechsel(1); });
  // Going from 5 to 3 scrolls by -2. The old value is stored afterwards, or the difference would
  // be 0.
  connect(scroll1, &QSpinBox::valueChanged, this, [this](int v) {
    Blaettere(0, v - m_scrollAlt[0]);
    m_scrollAlt[0] = v;
  });
  connect(scroll2, &QSpinBox::valueChanged, this, [this](int v) {
    Blaettere(1, v - m_scrollAlt[1]);
    m_scrollAlt[1] = v;
  });
  // clicked is sent for the user's choice but not for setChecked, so the preset above triggers no
  // sorting.
  connect(sortBmk, &QRadioButton::clicked, this, [this] {
    m_modell.Sortiere(0);
    Aktualisiere();
  });
  connect(sortEingaenge, &QRadioButton::clicked, this, [this] {
    m_modell.Sortiere(-1);
    Aktualisiere();
  });
  // The hook may be empty, in which case the button does nothing. Mode 0 prints the list, mode 1
  // the diagram.
  connect(listeDrucken, &QPushButton::clicked, this, [this] {
    if (drucken) drucken(*this, 0);
  });
  connect(schemaDrucken, &QPushButton::clicked, this, [this] {
    if (drucken) drucken(*this, 1);
  });
  // Gives the list button its first enabled state, which the handlers refresh later.
  Aktualisiere();
  StartePumpe();
  return true;
}

void CWireDlg::Partnerwechsel(int spalte) {
  m_modell.WaehlePartner(spalte, (spalte == 0 ? partner1 : partner2)->currentText().toStdString());
  // Whether sorting is possible is asked again after a change of partner 1 alone; the new partner
  // must already be set in the model.
  if (spalte == 0) {
    sortBmk->setEnabled(m_modell.SortierenMoeglich());
    sortEingaenge->setEnabled(m_modell.SortierenMoeglich());
  }
  Aktualisiere();
}

void CWireDlg::Blaettere(int spalte, int delta) {
  m_modell.BlaettereSpalte(spalte, delta);
  // The stored end points belong to the rows as they stood before scrolling, so the hover wire is
  // dropped until the next mouse move.
  m_hover = false;
  update();
}

void CWireDlg::Aktualisiere() {
  // The pointer is tested so that the method can also be called before the button exists.
  if (listeDrucken != nullptr) listeDrucken->setEnabled(m_modell.ListeDruckenMoeglich());
  m_hover = false;
  update();
}

// Gives -1 above the first row and below the last possible one. With ersteZeile 60 and zeilenhoehe
// 20, y = 119 is row 2. The test of the height prevents a division by zero while no layout is set.
int CWireDlg::ZeileBei(int y) const {
  if (y < m_l.ersteZeile || m_l.zeilenhoehe <= 0) return -1;
  const int z = (y - m_l.ersteZeile) / m_l.zeilenhoehe;
  return z < WireZeilen ? z : -1;
}

// The row is written even when the result is false, and may then be -1 or lie beyond the filled
// rows. The left edge of the marker belongs to it, the right edge doesn't.
bool CWireDlg::AufMarker(int spalte, QPoint p, int& zeile) const {
  const int l = spalte == 0 ? m_l.marker1L : m_l.marker2L;
  const int r = spalte == 0 ? m_l.marker1R : m_l.marker2R;
  zeile = ZeileBei(p.y());
  const int anzahl = static_cast<int>(m_modell.Zeilen(spalte).size());
  return p.x() >= l && p.x() < r && zeile >= 0 && zeile < anzahl;
}

// Draws across to the middle, down or up, and across again. Over a row the end snaps to the row's
// centre, so with rows of 20 from 60 a mouse at y = 119 gives a line ending at 110; elsewhere it
// follows the mouse.
void CWireDlg::ZeichneLinie(QPainter& p, QPoint start, QPoint ende) const {
  const int mitte = (start.x() + ende.x()) / 2;
  const int zeile = ZeileBei(ende.y());
  const int y = zeile >= 0 ? m_l.ersteZeile + m_l.zeilenhoehe * zeile + m_l.zeilenhoehe / 2 : ende.y();
  p.drawLine(start, QPoint(mitte, start.y()));
  p.drawLine(QPoint(mitte, start.y()), QPoint(mitte, y));
  p.drawLine(QPoint(mitte, y), QPoint(ende.x(), y));
}

void CWireDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Filled first so that the wires drawn at the end lie on top of it.
  p.fillRect(QRect(m_l.drahtL, m_l.drahtO, m_l.drahtR - m_l.drahtL, m_l.drahtU - m_l.drahtO), palette().base());
  for (int spalte = 0; spalte < 2; ++spalte) {
    const auto zeilen = m_modell.Zeilen(spalte);
    for (int z = 0; z < static_cast<int>(zeilen.size()); ++z) {
      const WireZeile& w = zeilen[static_cast<std::size_t>(z)];
      const int y = m_l.ersteZeile + z * m_l.zeilenhoehe;
      const int h = m_l.zeilenhoehe;
      const int sl = spalte == 0 ? m_l.symbol1L : m_l.symbol2L;
      const int ll = spalte == 0 ? m_l.label1L : m_l.label2L;
      const int lr = spalte == 0 ? m_l.label1R : m_l.label2R;
      p.setPen(palette().text().color());
      p.drawText(QRect(sl, y, ll - sl, h), Qt::AlignVCenter, Q(w.symbol));
      p.drawText(QRect(ll, y, lr - ll, h), Qt::AlignVCenter, Q(w.bezeichnung));
      const QPoint m = Markermitte(spalte, z);
      // Leaves 3 pixels above and below the marker: a row 20 high gives radius 7.
      const int r = h / 2 - 3;
      // Tested before verbunden, so a wired row taking part in the drag shows as plug or socket
      // instead of a tick. Comparing the kennung keeps the mark on the right row after scrolling.
      if (w.kennung == m_modell.Quelle() || w.kennung == m_modell.Ziel()) {
        // The plug being dragged, or the socket it would go into.
        p.setPen(QPen(QColor(0, 0, 160), 2));
        // Starting at -90 degrees draws the right half of the circle, at 90 the left half, so plug
        // and socket open in opposite directions.
        p.drawArc(QRect(m.x() - r, m.y() - r, 2 * r, 2 * r), spalte == 0 ? -90 * 16 : 90 * 16, 180 * 16);
        p.drawLine(m.x() - r, m.y(), m.x() + r, m.y());
      } else if (w.verbunden) {
        p.setPen(QPen(QColor(0, 150, 0), 2));
        p.drawLine(m.x() - r, m.y(), m.x() - 1, m.y() + r);
        p.drawLine(m.x() - 1, m.y() + r, m.x() + r, m.y() - r);
      } else {
        p.setPen(QPen(palette().text().color(), 1));
        p.drawEllipse(m, r, r);
      }
    }
  }
  p.setPen(QPen(palette().text().color(), 1));
  // A running drag takes precedence over the hover wire, so at most one wire is drawn.
  if (m_modell.ZugLaeuft())
    ZeichneLinie(p, m_start, m_maus);
  else if (m_hover)
    ZeichneLinie(p, m_hoverStart, m_hoverEnde);
}

void CWireDlg::mousePressEvent(QMouseEvent* e) {
  int zeile = -1;
  // Drags start in the left column alone. AufMarker must come before StarteZug because it fills in
  // the row, and the model may still refuse the drag.
  if (e->button() == Qt::LeftButton && AufMarker(0, e->pos(), zeile) && m_modell.StarteZug(zeile)) {
    m_start = QPoint(m_l.drahtL, Markermitte(0, zeile).y());
    m_maus = e->pos();
    update();
  }
}

void CWireDlg::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->pos();
  if (!m_modell.ZugLaeuft()) {
    // A wire under the mouse: from a wired marker to its partner's row.
    m_hover = false;
    for (int spalte = 0; spalte < 2; ++spalte) {
      int zeile = -1;
      if (AufMarker(spalte, p, zeile)) {
        // A negative row means there is no partner row to draw to.
        const int partner = m_modell.PartnerzeileIn(spalte, zeile);
        if (partner >= 0) {
          // Sorted so that the wire runs from left to right whichever end the mouse is on.
          const int links = spalte == 0 ? zeile : partner;
          const int rechts = spalte == 0 ? partner : zeile;
          m_hoverStart = QPoint(m_l.drahtL, Markermitte(0, links).y());
          m_hoverEnde = QPoint(m_l.drahtR, Markermitte(1, rechts).y());
          m_hover = true;
        }
      }
    }
    update();
    return;
  }
  // Removes the forbidden cursor of an earlier move; it is set again below if the model still
  // refuses.
  unsetCursor();
  const QRect draht(m_l.drahtL, m_l.drahtO, m_l.drahtR - m_l.drahtL, m_l.drahtU - m_l.drahtO);
  // Reaches beyond the wire field by the scroll strips above and below, 16 to the left and 32 to
  // the right, so the mouse can get to the right-hand markers without ending the drag.
  const QRect erlaubt(QPoint(m_l.drahtL - 16, m_l.drahtO - m_l.scrollstreifen),
                      QPoint(m_l.drahtR + 32, m_l.drahtU + m_l.scrollstreifen));
  int zeile = -1;
  if (draht.contains(p)) {
    // Over the open field no socket is chosen, so an earlier target is given up.
    m_modell.VerlasseZiel();
  } else if (p.x() >= draht.left() && p.x() <= draht.right() && p.y() < draht.top() &&
             p.y() >= draht.top() - m_l.scrollstreifen) {
    m_modell.VerlasseZiel();
    // One timer serves both strips and lets the right column move by one row per 200 ms at most.
    // The first step comes at once, as the timer isn't valid yet.
    if (!m_autoscroll.isValid() || m_autoscroll.elapsed() >= 200) {
      m_modell.BlaettereSpalte(1, -1);
      m_autoscroll.restart();
    }
  } else if (p.x() >= draht.left() && p.x() <= draht.right() && p.y() > draht.bottom() &&
             p.y() <= draht.bottom() + m_l.scrollstreifen) {
    m_modell.VerlasseZiel();
    if (!m_autoscroll.isValid() || m_autoscroll.elapsed() >= 200) {
      m_modell.BlaettereSpalte(1, 1);
      m_autoscroll.restart();
    }
  } else if (AufMarker(1, p, zeile)) {
    // Asked before the outer limit, so a marker counts even if it lies beyond it.
    if (!m_modell.UeberZiel(zeile)) setCursor(Qt::ForbiddenCursor);
  } else if (!erlaubt.contains(p)) {
    // Leaving the permitted area ends the drag without a connection. Inside it but in none of the
    // zones above, the last target is kept.
    m_modell.LasseLos(false);
  }
  m_maus = p;
  update();
}

void CWireDlg::mouseReleaseEvent(QMouseEvent* e) {
  // Also covers a drag already ended by leaving the area, so the release doesn't end it twice.
  if (!m_modell.ZugLaeuft()) return;
  const QPoint p = e->pos();
  // The release counts as a drop in the strip of 16 pixels right of the wire field: with drahtR
  // 400, from x = 400 to 415. Anywhere else LasseLos gets false.
  const bool streifen = p.x() >= m_l.drahtR && p.x() < m_l.drahtR + 16 && p.y() >= m_l.drahtO && p.y() <= m_l.drahtU;
  m_modell.LasseLos(streifen);
  unsetCursor();
  // The wiring may have changed, and with it whether the list can be printed.
  Aktualisiere();
}

// Cuts the wire at the marker, in either column. Qt sends a press and a release before the double
// click, so a drag begun by the first click is already over.
void CWireDlg::mouseDoubleClickEvent(QMouseEvent* e) {
  int zeile = -1;
  for (int spalte = 0; spalte < 2; ++spalte)
    if (AufMarker(spalte, e->pos(), zeile) && m_modell.TrenneVerbindung(spalte, zeile)) {
      m_hover = false;
      Aktualisiere();
      return;
    }
}

// The rows are painted, not widgets, so the tooltip is found from the mouse position: symbol,
// label and marker each have their own text.
bool CWireDlg::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* h = static_cast<QHelpEvent*>(e);
    const int zeile = ZeileBei(h->pos().y());
    for (int spalte = 0; spalte < 2 && zeile >= 0; ++spalte) {
      const auto zeilen = m_modell.Zeilen(spalte);
      // The columns can differ in length; a row missing on the left may still exist on the right.
      if (zeile >= static_cast<int>(zeilen.size())) continue;
      const WireZeile& w = zeilen[static_cast<std::size_t>(zeile)];
      const int x = h->pos().x();
      const int sl = spalte == 0 ? m_l.symbol1L : m_l.symbol2L;
      const int ll = spalte == 0 ? m_l.label1L : m_l.label2L;
      const int lr = spalte == 0 ? m_l.label1R : m_l.label2R;
      const int ml = spalte == 0 ? m_l.marker1L : m_l.marker2L;
      const int mr = spalte == 0 ? m_l.marker1R : m_l.marker2R;
      QString tipp;
      if (x >= sl && x < ll)
        tipp = Q(w.symbolTipp);
      else if (x >= ll && x < lr)
        tipp = Q(w.kommentar);
      else if (x >= ml && x < mr)
        tipp = Q(w.markerTipp);
      if (!tipp.isEmpty()) {
        QToolTip::showText(h->globalPos(), tipp, this);
        return true;
      }
    }
    // Reached when no text was found, so an old tooltip doesn't stay beside the wrong row.
    QToolTip::hideText();
    return true;
  }
  return CDialog::event(e);
}

// The steps after DoModal run after OK and Abbrechen alike, since its result isn't looked at.
void FuehreVerdrahtungAus(QWidget* parent) {
  CWireDlg dlg(parent);
  // Must be set before DoModal, as the print buttons do nothing without it.
  dlg.drucken = [](CWireDlg& d, int modus) { DruckeVerdrahtung(d.Modell(), modus, &d); };
  dlg.DoModal();
  SetzeSimulationZurueck(1);
  LoescheProzessabbilder(1);
  // Tooltips and robot inputs and outputs are renewed for all stations, not just the two that were
  // wired.
  for (int s = 0; s < Stationszahl(); ++s) {
    Links().ErzeugeTooltips(s);
    Roboter().ZeigeEinAusgaenge(s);
  }
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
}
