/*
 * Builds the measuring palette, lays it out and keeps its controls in step with the shared record
 * behind Werkzeugpalette(). The record carries the state across rebuilds: ErzeugeSteuerelemente
 * fills new controls from it, the handlers write changes back, and ErneuereSteuerelemente discards
 * the controls and builds them again. A new mode or plane also runs BerechnePositionierung, while
 * angle and radius are just noted. Controls start at fixed design positions, and Anordnen
 * stretches them to the real width once the tray is visible.
 */
#include "simwindow/ui/SimulationEditTray.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>

#include "catalog/Eigenschaftsseite.h"
#include "model/Globals.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/Positionierung.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SimulationView.h"

namespace {

QString Text(const char* t) { return QString::fromUtf8(t); }
QString Text(const std::string& t) { return QString::fromStdString(t); }

// The tray's rectangles are given at the screen scale the installation file
// names ("LogPixelX"); on another screen they grow or shrink by its ratio.
Seitenmasse Masse() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the calculation falls back to 96 dots per inch.
  return BerechneSeitenmasse(screen != nullptr ? screen->logicalDotsPerInchX() : 96.0, Anwendungsdaten.LogPixelX);
}

QRect Rechteck(int links, int oben, int rechts, int unten) {
  const Seitenmasse m = Masse();
  // QRect counts its bottom right corner as inside, hence the -1: at a ratio of 1, (0, 5, 300, 20)
  // becomes 300 wide and 15 high, not 301 by 16.
  return QRect(QPoint(m.X(links), m.Y(oben)), QPoint(m.X(rechts) - 1, m.Y(unten) - 1));
}

// 8-point Arial, the size its rectangles are made for; the system's font
// family only where Arial is not to be had.
QFont Palettenschrift() {
  QFont f(QStringLiteral("Arial"), 8);
  // Liberation Sans passes as well, since it has the same character widths as Arial and the texts
  // still fit their rectangles.
  if (!QFontInfo(f).exactMatch() && QFontInfo(f).family() != QStringLiteral("Liberation Sans")) {
    f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSize(8);
  }
  return f;
}

}  // namespace

CSimulationEditTray::CSimulationEditTray(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Werkzeugpalette"));
  setMinimumSize(Masse().X(155), Masse().Y(160));
  setFont(Palettenschrift());
  ErzeugeSteuerelemente();
  // The hook captures this tray, so the destructor has to clear it; otherwise a later call would
  // reach a destroyed object.
  Fensterhaken().ErneuereMesspalette = [this] { ErneuereSteuerelemente(); };
}

CSimulationEditTray::~CSimulationEditTray() { Fensterhaken().ErneuereMesspalette = nullptr; }

int CSimulationEditTray::ErzeugeSteuerelemente() {
  Positionierpalette& p = Werkzeugpalette();
  // Places and shows a control and notes it for ErneuereSteuerelemente, which deletes exactly the
  // widgets in this list. A control that bypasses it would be left behind at the next rebuild.
  auto merke = [this](QWidget* w, const QRect& r) {
    w->setGeometry(r);
    w->show();
    m_steuerelemente.emplace_back(w);
    return w;
  };
  m_slots = new QButtonGroup(this);
  m_slotP = new QRadioButton(Text("Gewählter zu positionierender Körper:"), this);
  m_slotP->setObjectName(QStringLiteral("Feld132"));
  m_slotR = new QRadioButton(Text("Zugehöriger Bezugskörper:"), this);
  m_slotR->setObjectName(QStringLiteral("Feld133"));
  m_slots->addButton(m_slotP, 132);
  m_slots->addButton(m_slotR, 133);
  // Set before the signals are connected, so that filling the buttons does not write back into the
  // record they are filled from.
  m_slotP->setChecked(p.Slots.KnopfP);
  m_slotR->setChecked(p.Slots.KnopfR);
  // The group is exclusive, so choosing one slot toggles both buttons and both flags are updated.
  QObject::connect(m_slotP, &QRadioButton::toggled, this, [](bool an) { Werkzeugpalette().Slots.KnopfP = an; });
  QObject::connect(m_slotR, &QRadioButton::toggled, this, [](bool an) { Werkzeugpalette().Slots.KnopfR = an; });
  // Wide enough for its text in any font.
  merke(m_slotP, Rechteck(0, 5, 300, 20));
  m_nameP = new QLabel(Text(::Slotname(p, p.Slots.P)), this);
  merke(m_nameP, Rechteck(18, 25, 300, 40));
  merke(m_slotR, Rechteck(0, 45, 200, 60));
  m_nameR = new QLabel(Text(::Slotname(p, p.Slots.R)), this);
  merke(m_nameR, Rechteck(18, 65, 300, 80));
  for (int i = 0; i < 2; ++i) {
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    m_linie[i] = linie;
    merke(linie, i == 0 ? Rechteck(5, 85, 300, 87) : Rechteck(5, 190, 300, 192));
  }
  merke(new QLabel(Text("Gewählten Körper auf Bezugskörper ..."), this), Rechteck(0, 90, 200, 105));
  m_modus = new QComboBox(this);
  m_modus->setObjectName(QStringLiteral("Feld135"));
  QStringList modi;
  for (const char* t : PlacementModeTexts()) modi << Text(t);
  // Sorting makes the list index meaningless as a mode number; the mode is therefore kept and
  // looked up by its text.
  modi.sort();
  m_modus->addItems(modi);
  m_modus->setMaxVisibleItems(AnzahlPlatzierungsmodi);
  merke(m_modus, Rechteck(5, 110, 300, 130));
  merke(new QLabel(Text("Ausrichten in "), this), Rechteck(0, 138, 70, 153));
  m_ebenen = new QButtonGroup(this);
  const char* ebenen[3] = {"YZ-Ebene", "XZ-Ebene", "XY-Ebene"};
  for (int i = 0; i < 3; ++i) {
    m_ebene[i] = new QRadioButton(Text(ebenen[i]), this);
    m_ebene[i]->setObjectName(QStringLiteral("Feld%1").arg(140 + i));
    m_ebenen->addButton(m_ebene[i], 140 + i);
    m_ebene[i]->setChecked(p.Ebene == i);
    merke(m_ebene[i], Rechteck(80 + 80 * i, 135, 150 + 80 * i, 155));
    // Uses clicked and not toggled: setChecked does not trigger it, and a change of plane arrives
    // once, without a second call for the button that goes off.
    QObject::connect(m_ebene[i], &QRadioButton::clicked, this, [this, i] { OnEbene(i); });
  }
  merke(new QLabel(Text("Winkel: "), this), Rechteck(0, 165, 50, 180));
  m_winkel = new QComboBox(this);
  m_winkel->setObjectName(QStringLiteral("Feld143"));
  m_winkel->setEditable(true);
  // Offers 0, 15, 30 up to 345; the box is editable, so other angles can be typed.
  for (int w = 0; w <= 345; w += 15) m_winkel->addItem(QString::number(w));
  m_winkel->setCurrentText(Text(p.Winkel));
  merke(m_winkel, Rechteck(50, 160, 106, 180));
  m_radiustext = new QLabel(Text("Radius: "), this);
  merke(m_radiustext, Rechteck(116, 165, 166, 180));
  m_radius = new QComboBox(this);
  m_radius->setObjectName(QStringLiteral("Feld144"));
  m_radius->setEditable(true);
  for (int r = 50; r <= 500; r += 50) m_radius->addItem(QString::number(r));
  m_radius->setCurrentText(Text(p.Radius));
  merke(m_radius, Rechteck(176, 160, 232, 180));
  m_anwenden = new QPushButton(Text("Anwenden"), this);
  m_anwenden->setObjectName(QStringLiteral("Feld145"));
  merke(m_anwenden, Rechteck(242, 160, 298, 180));
  m_fokus = new QLabel(Text(Fokustext(p)), this);
  merke(m_fokus, Rechteck(0, 195, 200, 210));

  // The first entry of the sorted list is selected and taken as the mode.
  const int modus = m_modus->findText(Text(p.Modus));
  m_modus->setCurrentIndex(modus >= 0 ? modus : 0);
  p.Modus = m_modus->currentText().toStdString();
  const bool kreis = p.Modus == KreisbahnText;
  m_winkel->setEnabled(kreis);
  m_radius->setEnabled(kreis);
  // Connected after the boxes have their first values, so building the controls starts no
  // positioning.
  QObject::connect(m_modus, &QComboBox::currentIndexChanged, this, [this] { OnModusGewaehlt(); });
  QObject::connect(m_winkel, &QComboBox::currentTextChanged, this, [this] { OnWinkelGeaendert(); });
  QObject::connect(m_radius, &QComboBox::currentTextChanged, this, [this] { OnRadiusGeaendert(); });
  QObject::connect(m_anwenden, &QPushButton::clicked, this, [this] { OnAnwenden(); });
  // Matters for a rebuild in a tray already on screen, which gets no new showEvent. During
  // construction the tray is still hidden and showEvent does the layout.
  if (isVisible()) Anordnen(width());
  return 0;
}

void CSimulationEditTray::ErneuereSteuerelemente() {
  // The fields hold the states; the controls are made anew from them.
  Positionierpalette& p = Werkzeugpalette();
  // Typed texts are saved before the controls go, because the new ones are filled from the record.
  if (m_modus) p.Modus = m_modus->currentText().toStdString();
  if (m_winkel) p.Winkel = m_winkel->currentText().toStdString();
  if (m_radius) p.Radius = m_radius->currentText().toStdString();
  // A QPointer turns null when its widget is already gone, and deleting null does nothing.
  for (QPointer<QWidget>& w : m_steuerelemente) delete w.data();
  m_steuerelemente.clear();
  // Button groups are not widgets and so are not in the list; they are deleted on their own.
  delete m_slots.data();
  delete m_ebenen.data();
  ErzeugeSteuerelemente();
  p.Spiegele();
}

void CSimulationEditTray::OnModusGewaehlt() {
  Positionierpalette& p = Werkzeugpalette();
  p.Modus = m_modus->currentText().toStdString();
  // Angle and radius can be edited just for the mode whose text equals KreisbahnText.
  const bool kreis = p.Modus == KreisbahnText;
  m_winkel->setEnabled(kreis);
  m_radius->setEnabled(kreis);
  BerechnePositionierung(p);
}

void CSimulationEditTray::OnEbene(int ebene) {
  Werkzeugpalette().Ebene = ebene;
  BerechnePositionierung(Werkzeugpalette());
}

void CSimulationEditTray::OnWinkelGeaendert() { Werkzeugpalette().Winkel = m_winkel->currentText().toStdString(); }

void CSimulationEditTray::OnRadiusGeaendert() { Werkzeugpalette().Radius = m_radius->currentText().toStdString(); }

void CSimulationEditTray::OnAnwenden() {
  const int station = Werkzeugpalette().Fokusstation;
  // The view is looked up at each click, since the focus station can change. If the cast yields no
  // scene view, the click has no effect.
  if (auto* v = dynamic_cast<CSimulationView*>(SceneWindowService::FindeSimulationView(station)))
    v->ExecuteCommand(SzenenCmd::UmMessstreckeVerschieben);
}

void CSimulationEditTray::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Sizes set while hidden are skipped; showEvent lays out with the width valid then.
  if (isVisible()) Anordnen(event->size().width());
}

void CSimulationEditTray::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Werkzeugpalette().Anzeige.Sichtbar = true;
  Anordnen(width());
}

void CSimulationEditTray::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Werkzeugpalette().Anzeige.Sichtbar = false;
}

// Spreads the controls over the given width, with gaps and heights scaled by Masse(). At a ratio
// of 1 and a width of 340, w is (340 - 100) / 3 = 80 and the planes start at 80, 170 and 260,
// ending at 340. In the row below, u is (340 - 140) / 3 = 66: the angle starts at 50, the radius
// box at 186, and the button at 262 with a width of 75.
void CSimulationEditTray::Anordnen(int breite) {
  if (!m_modus) return;
  // The lines keep the height at which they were created; just their left edge and width change.
  for (QWidget* linie : {m_linie[0].data(), m_linie[1].data()})
    if (linie != nullptr) linie->setGeometry(0, linie->y(), breite, 2);
  const Seitenmasse m = Masse();
  m_modus->setGeometry(0, m.Y(110), breite, m.Y(20));
  const int w = (breite - m.X(100)) / 3;
  const int xs[3] = {m.X(80), w + m.X(90), 2 * w + m.X(100)};
  for (int i = 0; i < 3; ++i)
    if (m_ebene[i]) m_ebene[i]->setGeometry(xs[i], m.Y(135), w, m.Y(20));
  const int u = (breite - m.X(140)) / 3;
  m_winkel->setGeometry(m.X(50), m.Y(160), u, m.Y(20));
  m_radiustext->setGeometry(u + m.X(60), m.Y(165), m.X(50), m.Y(15));
  m_radius->setGeometry(u + m.X(120), m.Y(160), u, m.Y(20));
  m_anwenden->setGeometry(2 * u + m.X(130), m.Y(160), u + m.X(9), m.Y(20));
  m_fokus->setText(Text(Fokustext(Werkzeugpalette())));
  m_fokus->setGeometry(0, m.Y(195), breite, m.Y(15));
}
