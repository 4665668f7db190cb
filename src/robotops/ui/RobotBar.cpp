/*
 * Shows one station's robot panel as a bar of controls and passes the user's actions on to it.
 * Baue creates the controls from panel_.Bild at fixed pixel positions, and Aktualisiere writes
 * later values into the controls that exist. The panel starts both through two callbacks, which
 * the constructor sets and the destructor clears. Axis fields, jog buttons and LED groups are
 * matched to the panel's data by index, so a change in the number or order of rows or groups needs
 * Baue, not just Aktualisiere.
 */
#include "robotops/ui/RobotBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <algorithm>

#include "model/Globals.h"
#include "robotops/RobotDlg.h"
#include "robotops/ui/Roboterbilder.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// The panel's tooltips come up at once, stay ten seconds and are no wider
// than 400 pixels: longer lines break between words.
constexpr int TippBreite = 400;
constexpr int TippVerzoegerung = 1;
constexpr int TippDauer = 10000;

class Tippstil : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the style it is given, so it gets a fresh instance of the same
  // name instead of the application's own style object.
  Tippstil() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* rueckgabe) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return TippVerzoegerung;
    return QProxyStyle::styleHint(hint, option, widget, rueckgabe);
  }
};

// Fills each line word by word as long as it stays within TippBreite in the tooltip font; breaks
// already in the text are kept. With words 150, 200 and 120 pixels wide and a space of 3, the
// first two make 353 and share a line, while the third would make 476 and starts a new one. A
// single word wider than the limit stands alone uncut, and an empty text stays empty.
QString Umbrochen(const QString& text) {
  const QFontMetrics fm(QToolTip::font());
  QStringList zeilen;
  for (const QString& zeile : text.split(QLatin1Char('\n'))) {
    QString aktuell;
    for (const QString& wort : zeile.split(QLatin1Char(' '))) {
      const QString laenger = aktuell.isEmpty() ? wort : aktuell + QLatin1Char(' ') + wort;
      if (!aktuell.isEmpty() && fm.horizontalAdvance(laenger) > TippBreite) {
        zeilen << aktuell;
        aktuell = wort;
      } else {
        aktuell = laenger;
      }
    }
    zeilen << aktuell;
  }
  return zeilen.join(QLatin1Char('\n'));
}

// The texts break their lines the Windows way; they are set only when they
// changed (the values refresh every frame).
void SetzeTipp(QWidget* w, const std::string& text, QStyle* stil) {
  if (!w) return;
  const QString t = Umbrochen(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The comparison needs the wrapped text, since that is what the widget holds.
  if (w->toolTip() == t) return;
  if (w->style() != stil) w->setStyle(stil);
  w->setToolTip(t);
  w->setToolTipDuration(TippDauer);
}

constexpr int Breite = 280;
constexpr int Zeilenhoehe = 16;
// The heading of the axis rows; the rows follow it.
constexpr int Zeilenblock = 148;
constexpr int LedAbstand = 12;
constexpr int LedLinks = 40;

// Everything under w loses its name, so that only the live controls are found.
void Entnenne(QWidget* w) {
  w->setObjectName(QString());
  for (QWidget* k : w->findChildren<QWidget*>()) k->setObjectName(QString());
}

void FuelleKombi(QComboBox* c, const Roboterkombi& k) {
  // Clearing and refilling moves the current index to -1 and then to 0; with signals blocked no
  // listener sees these steps.
  const QSignalBlocker halt(c);
  c->clear();
  for (const std::string& e : k.eintraege) c->addItem(Q(e));
  c->setCurrentIndex(k.auswahl);
  c->setEnabled(k.aktiv);
}

}  // namespace

// ---- picture button --------------------------------------------------------------------

Bildknopf::Bildknopf(QPixmap normal, QPixmap gedrueckt, QWidget* parent)
    : QWidget(parent), normal_(std::move(normal)), gedrueckt_(std::move(gedrueckt)) {
  setFixedSize(normal_.size());
  setMouseTracking(false);
}

void Bildknopf::SetzeInaktiv(bool inaktiv) {
  // Aktualisiere calls this on every refresh, so an unchanged state must not cost a repaint.
  if (inaktiv_ == inaktiv) return;
  inaktiv_ = inaktiv;
  update();
}

void Bildknopf::paintEvent(QPaintEvent*) {
  QPainter g(this);
  // The inactive picture goes before the pressed one, but only if one was set; without it the
  // button keeps its two normal forms.
  const QPixmap& bild = inaktiv_ && !inaktivbild_.isNull() ? inaktivbild_ : (zeigtGedrueckt_ ? gedrueckt_ : normal_);
  g.drawPixmap(0, 0, bild);
}

void Bildknopf::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // gehalten_ lasts from the press to the release or loss of the mouse, while zeigtGedrueckt_
  // follows whether the pointer is over the button. inaktiv_ affects only the picture, so
  // Gedrueckt is called in either state.
  gehalten_ = true;
  zeigtGedrueckt_ = true;
  update();
  if (Gedrueckt) Gedrueckt();
}

// A double click counts as a press of its own.
void Bildknopf::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void Bildknopf::mouseMoveEvent(QMouseEvent* e) {
  if (!gehalten_) return;
  // Leaving the button shows the normal picture but does not end the hold; coming back shows the
  // pressed one again.
  const bool innen = rect().contains(e->position().toPoint());
  if (innen != zeigtGedrueckt_) {
    zeigtGedrueckt_ = innen;
    update();
  }
}

void Bildknopf::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !gehalten_) return;
  // The hold ends before the callback runs. If the callback hides the button, for example by
  // rebuilding the bar, Verliere then finds nothing held and does not report a loss on top of the
  // release.
  gehalten_ = false;
  zeigtGedrueckt_ = false;
  update();
  const bool innen = rect().contains(e->position().toPoint());
  if (Losgelassen) Losgelassen(innen);
}

void Bildknopf::Verliere() {
  // Several events can report the same loss, such as a deactivated window followed by hiding. The
  // check lets GriffVerloren run once per hold, and a release that still arrives is ignored
  // because gehalten_ is already false.
  if (!gehalten_) return;
  gehalten_ = false;
  zeigtGedrueckt_ = false;
  update();
  if (GriffVerloren) GriffVerloren();
}

void Bildknopf::hideEvent(QHideEvent* e) {
  Verliere();
  QWidget::hideEvent(e);
}

bool Bildknopf::event(QEvent* e) {
  // The window lost the mouse to another one (a dialog, another program).
  if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::UngrabMouse) Verliere();
  return QWidget::event(e);
}

// ---- LED ---------------------------------------------------------------------------------

Ledbild::Ledbild(QWidget* parent) : QWidget(parent) { setFixedSize(10, 10); }

void Ledbild::Setze(bool an) {
  if (an_ == an) return;
  an_ = an;
  update();
}

void Ledbild::paintEvent(QPaintEvent*) {
  // The two pictures are loaded at the first paint and shared by all LEDs; a QPixmap needs the
  // running GUI application, which is certain here.
  static const QPixmap an = roboterbilder::Led(true), aus = roboterbilder::Led(false);
  QPainter g(this);
  g.drawPixmap(0, 0, an_ ? an : aus);
}

void Ledbild::mousePressEvent(QMouseEvent* e) {
  // BaueGruppen sets Geklickt for outputs only, so a click on an input LED does nothing.
  if (e->button() == Qt::LeftButton && Geklickt) Geklickt();
}

// ---- the bar -------------------------------------------------------------------------------

CRobotBar::CRobotBar(int station, QWidget* parent) : QWidget(parent), panel_(theRobotDlg(station)) {
  setObjectName(QStringLiteral("Roboterbalken%1").arg(station));
  QFont schrift(QStringLiteral("Liberation Sans"));
  schrift.setPixelSize(11);
  setFont(schrift);
  // The panel has one slot for each callback, so the bar created last for a station is the one it
  // reports to.
  panel_.Neu_aufgebaut = [this] { Baue(); };
  panel_.Werte_geaendert = [this] { Aktualisiere(); };
  // The style must exist before Baue, whose refresh hands it to the tooltips. setStyle does not
  // take ownership, so the bar becomes its parent.
  tippstil_ = new Tippstil;
  tippstil_->setParent(this);
  Baue();
}

CRobotBar::~CRobotBar() {
  // Both callbacks capture this and must be gone before the bar is.
  panel_.Neu_aufgebaut = nullptr;
  panel_.Werte_geaendert = nullptr;
  panel_.Sichtbar = false;
  // Replaced contents that still wait for the event loop are deleted here; a QPointer whose widget
  // is already gone yields null, which delete accepts.
  for (QPointer<QWidget>& w : abgeloest_) delete w.data();
}

void CRobotBar::showEvent(QShowEvent* e) {
  panel_.Sichtbar = true;
  QWidget::showEvent(e);
}

void CRobotBar::hideEvent(QHideEvent* e) {
  panel_.Sichtbar = false;
  // This call comes whether or not a button is held, in addition to the report of a held jog
  // button that is hidden with the bar.
  panel_.GriffVerloren();
  QWidget::hideEvent(e);
}

QLabel* CRobotBar::Text(const QString& text, int x, int y, int breite, const char* name) {
  // Labels, combos and boxes are children of inhalt_, so they go with it at the next rebuild and
  // need no deletion of their own.
  auto* l = new QLabel(text, inhalt_);
  l->setGeometry(x, y, breite, 16);
  if (name) l->setObjectName(QString::fromLatin1(name));
  return l;
}

QComboBox* CRobotBar::Kombi(int id, int x, int y, int breite, const Roboterkombi& inhalt,
                            std::function<void(int)> wahl) {
  auto* c = new QComboBox(inhalt_);
  c->setObjectName(QString::number(id));
  c->setGeometry(x, y, breite, 20);
  FuelleKombi(c, inhalt);
  // activated comes only from the user's choice, not from setCurrentIndex, so a refresh cannot
  // call wahl again. If wahl rebuilds the bar, this combo survives until the event loop runs, and
  // Aktualisiere already works on the new controls.
  QObject::connect(c, &QComboBox::activated, this, [this, wahl = std::move(wahl)](int i) {
    wahl(i);
    Aktualisiere();
  });
  return c;
}

QCheckBox* CRobotBar::Kasten(int id, const QString& text, int x, int y, std::function<void(CRobotDlg&, bool)> handler,
                             int breite) {
  auto* k = new QCheckBox(text, inhalt_);
  k->setObjectName(QString::number(id));
  k->setGeometry(x, y, breite, 16);
  // clicked is not sent by setChecked, so a refresh does not run the handler. The refresh
  // afterwards puts the box back to the panel's state if the handler did not accept the click.
  QObject::connect(k, &QCheckBox::clicked, this, [this, handler = std::move(handler)](bool an) {
    handler(panel_, an);
    Aktualisiere();
  });
  return k;
}

void CRobotBar::Baue() {
  // The old controls may be the sender of what rebuilds the bar: they go
  // from sight and names now and are deleted once control is back in the loop.
  if (inhalt_) {
    inhalt_->hide();
    Entnenne(inhalt_);
    abgeloest_.emplace_back(inhalt_);
    inhalt_->deleteLater();
  }
  // Drops the entries whose widgets have been deleted meanwhile, so the list does not grow with
  // every rebuild.
  std::erase_if(abgeloest_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  inhalt_ = new QWidget(this);
  inhalt_->setObjectName(QStringLiteral("Inhalt"));
  // These pointers lead into the old content and must all be reset before the early return below.
  // Aktualisiere recognises an empty bar by the null roboter_, and paintEvent by the empty
  // felder_.
  felder_.clear();
  jogs_.clear();
  eingaenge_.clear();
  ausgaenge_.clear();
  home_ = nullptr;
  teachliste_ = editor_ = workspace_ = ausfuehren_ = greifer_ = nullptr;
  roboter_ = override_ = koordinaten_ = delta_ = werkzeug_ = nullptr;
  zeilenstatus_ = verbindung_ = eingaengeText_ = ausgaengeText_ = nullptr;

  const Roboterbedienbild& b = panel_.Bild;
  if (!b.aufgebaut || panel_.Roboteranzahl() == 0) {
    inhalt_->setGeometry(0, 0, Breite, 40);
    setMinimumSize(Breite, 40);
    inhalt_->show();
    update();
    return;
  }

  auto* bild = new Bildknopf(roboterbilder::Roboter(false), roboterbilder::Roboter(true), inhalt_);
  bild->setObjectName(QStringLiteral("Roboterbild"));
  bild->move(4, 4);
  bild->Losgelassen = [this](bool innen) {
    if (innen) panel_.OnRoboterbild();
  };
  Text(QStringLiteral("Station"), 44, 4, 180);
  Text(Q(b.stationsname), 44, 20, 190, "Stationsname");
  // A linked home position gets a mark in place of the button, and home_ stays null.
  if (b.homeVerknuepft) {
    auto* mark = new QLabel(inhalt_);
    mark->setObjectName(QStringLiteral("Verknuepft"));
    mark->setPixmap(roboterbilder::Verknuepft());
    mark->setGeometry(238, 4, 32, 16);
  } else {
    home_ = new Bildknopf(roboterbilder::Home(false), roboterbilder::Home(true), inhalt_);
    home_->setObjectName(QStringLiteral("Home"));
    home_->move(238, 4);
    home_->Losgelassen = [this](bool innen) {
      if (innen) panel_.FahreHome();
    };
  }

  teachliste_ = Kasten(Roboterfeld::Teachliste, QStringLiteral("Teachliste"), 4, 36, &CRobotDlg::OnTeachliste);
  editor_ = Kasten(Roboterfeld::Editor, QStringLiteral("Editor"), 120, 36, &CRobotDlg::OnEditor);
  workspace_ = Kasten(Roboterfeld::Workspace, QStringLiteral("Workspace"), 4, 52, &CRobotDlg::OnWorkspace);
  ausfuehren_ = Kasten(Roboterfeld::Ausfuehren, QString::fromUtf8("Ausführen"), 120, 52, &CRobotDlg::OnAusfuehren);
  Text(QStringLiteral("Roboter:"), 4, 72, 60);
  // The robot and coordinate system combos hand the panel the entry's text, while override and
  // tool hand it the index.
  roboter_ = Kombi(Roboterfeld::Roboter, 70, 70, 200, b.roboter,
                   [this](int i) { panel_.OnRoboter(roboter_->itemText(i).toStdString()); });
  Text(QStringLiteral("Override:"), 4, 92, 60);
  override_ = Kombi(Roboterfeld::Override, 70, 90, 80, b.override_, [this](int i) { panel_.OnOverride(i); });
  Text(QStringLiteral("Koord.:"), 4, 112, 60);
  koordinaten_ = Kombi(Roboterfeld::Koordinatensystem, 70, 110, 120, b.koordinaten,
                       [this](int i) { panel_.OnKoordinatensystem(koordinaten_->itemText(i).toStdString()); });
  Text(QStringLiteral("Zeile:"), 4, 131, 60);
  zeilenstatus_ = Text(Q(b.zeilenstatus), 70, 131, 206, "Zeilenstatus");

  Text(QStringLiteral("Projektierte Achsen:"), 4, Zeilenblock, 200, "Achsenkopf");
  // Row i lies at 148 + 16 + 16 * i, so row 2 is at 196. paintEvent needs the start again for its
  // frame.
  zeilenOben_ = Zeilenblock + Zeilenhoehe;
  int y = zeilenOben_;
  for (int i = 0; i < static_cast<int>(b.zeilen.size()); ++i, y += Zeilenhoehe) {
    const Roboterzeile& z = b.zeilen[static_cast<std::size_t>(i)];
    Text(Q(z.beschriftung), 4, y, 72);
    // Minus is made before plus, so the buttons of row i are jogs_[2 * i] and jogs_[2 * i + 1].
    for (bool plus : {false, true}) {
      auto* k = new Bildknopf(roboterbilder::Jog(plus, roboterbilder::Form::Normal),
                              roboterbilder::Jog(plus, roboterbilder::Form::Gedrueckt), inhalt_);
      k->SetzeInaktivbild(roboterbilder::Jog(plus, roboterbilder::Form::Inaktiv));
      k->setObjectName(QStringLiteral("%1%2").arg(plus ? QStringLiteral("Plus") : QStringLiteral("Minus")).arg(i));
      k->move(plus ? 158 : 76, y);
      // A jog reports the press at once and every release, even outside the button, whereas the
      // picture buttons for home and reconnect act only on a release inside.
      k->Gedrueckt = [this, i, plus] { panel_.DrueckeJog(i, plus); };
      k->Losgelassen = [this, i, plus](bool innen) {
        panel_.LasseJogLos(i, plus, innen);
        Aktualisiere();
      };
      k->GriffVerloren = [this] { panel_.GriffVerloren(); };
      jogs_.push_back(k);
    }
    auto* feld = new QLineEdit(Q(z.text), inhalt_);
    feld->setObjectName(QString::number(Roboterfeld::Achsfeld + i));
    feld->setGeometry(95, y, 61, Zeilenhoehe - 1);
    feld->setFrame(false);
    feld->setAlignment(Qt::AlignRight);
    // The filter brings the focus changes to eventFilter, where an entry is checked when its field
    // is left.
    feld->installEventFilter(this);
    // textEdited is sent for the user's typing but not for setText, so refreshed values are not
    // taken for input.
    QObject::connect(feld, &QLineEdit::textEdited, this,
                     [this, i](const QString& t) { panel_.TippeAchsfeld(i, t.toStdString()); });
    felder_.push_back(feld);
    Text(Q(z.grenzen), 178, y, 100);
  }
  y += 6;

  Text(QStringLiteral("Delta:"), 4, y + 2, 40);
  // The delta choice goes straight into panel_.Bild, where the next refresh reads it; the other
  // combos call a panel handler.
  delta_ = Kombi(Roboterfeld::Delta, 44, y, 70, b.delta, [this](int i) { panel_.Bild.delta.auswahl = i; });
  werkzeug_ = Kombi(Roboterfeld::Werkzeug, 122, y, 70, b.werkzeug, [this](int i) { panel_.OnWerkzeug(i); });
  y += 24;
  greifer_ = Kasten(Roboterfeld::Greifer, QStringLiteral("Greifer schliessen"), 4, y, &CRobotDlg::OnGreifer, 150);
  y += 24;

  y = BaueGruppen(true, y);
  y = BaueGruppen(false, y + 4);

  Text(QStringLiteral("Verbindung:"), 4, y + 4, 70);
  verbindung_ = Text(Q(b.verbindungstext), 76, y + 4, 200, "Verbindungstext");
  y += 22;
  Text(QStringLiteral("Reconnect:"), 4, y, 70);
  auto* neu = new Bildknopf(roboterbilder::Reconnect(false), roboterbilder::Reconnect(true), inhalt_);
  neu->setObjectName(QStringLiteral("Reconnect"));
  neu->move(76, y);
  neu->Losgelassen = [this](bool innen) {
    if (innen) panel_.OnReconnect();
  };
  y += 22;

  inhalt_->setGeometry(0, 0, Breite, y);
  setMinimumSize(Breite, y);
  // The boxes' states, the LEDs and the tooltips are not set while building, so they are filled in
  // before the content is shown.
  Aktualisiere();
  inhalt_->show();
  update();
}

// Lays out the heading, the column titles and the LED groups for one direction from y downwards,
// and returns the y below them, where the caller goes on.
int CRobotBar::BaueGruppen(bool eingaenge, int y) {
  const Roboterbedienbild& b = panel_.Bild;
  Roboterdaten& r = panel_.Gezeigt();
  const std::vector<Robotergruppe>& gruppen = eingaenge ? b.eingaenge : b.ausgaenge;
  const std::vector<std::string>& kopf = eingaenge ? b.kopfEingaenge : b.kopfAusgaenge;
  const int typ = eingaenge ? r.TypDigiIn : r.TypDigiOut;
  QLabel* titel = Text(QString::fromUtf8(eingaenge ? "Digitale Eingänge:" : "Digitale Ausgänge:"), 4, y, 200,
                       eingaenge ? "Eingaenge" : "Ausgaenge");
  (eingaenge ? eingaengeText_ : ausgaengeText_) = titel;
  y += 16;
  if (gruppen.empty()) {
    Text(QString::fromUtf8(eingaenge ? "- keine Eingänge" : "- keine Ausgänge"), 4, y, 200);
    return y + 16;
  }
  QFont klein(font());
  klein.setPixelSize(10);
  klein.setWeight(QFont::Light);
  for (int k = 0; k < static_cast<int>(kopf.size()); ++k) {
    // Each title spans four LEDs: title 1 starts at 40 + 1 * 4 * 12 = 88, exactly above LED 4.
    QLabel* l = Text(Q(kopf[static_cast<std::size_t>(k)]), LedLinks + k * 4 * LedAbstand, y, 4 * LedAbstand);
    l->setFont(klein);
  }
  y += 13;
  const int bits = BitsProGruppe(typ);
  const int proReihe = std::min(bits, 16);
  std::vector<Gruppe>& ziel = eingaenge ? eingaenge_ : ausgaenge_;
  for (int g = 0; g < static_cast<int>(gruppen.size()); ++g) {
    Gruppe gruppe;
    gruppe.beschriftung = Text(Q(gruppen[static_cast<std::size_t>(g)].beschriftung), 4, y - 2, 34);
    gruppe.beschriftung->setObjectName(QStringLiteral("%1%2").arg(eingaenge ? "GruppeEin" : "GruppeAus").arg(g));
    gruppe.beschriftung->setFont(klein);
    for (int bit = 0; bit < bits; ++bit) {
      auto* led = new Ledbild(inhalt_);
      led->setObjectName(QStringLiteral("%1%2_%3").arg(eingaenge ? "LedEin" : "LedAus").arg(g).arg(bit));
      // A row holds at most 16 LEDs. With 32 bits, bit 17 lands in the second row at x = 40 + 1 *
      // 12 = 52.
      led->move(LedLinks + (bit % proReihe) * LedAbstand, y + (bit / proReihe) * LedAbstand);
      if (!eingaenge)
        led->Geklickt = [this, g, bit] {
          panel_.KlickeAusgangsLED(g, bit);
          Aktualisiere();
        };
      // An LED's place in leds is its bit number, which Aktualisiere relies on.
      gruppe.leds.push_back(led);
    }
    ziel.push_back(gruppe);
    // The row count is rounded up: 32 bits give (32 + 15) / 16 = 2 rows and 26 pixels, 8 bits give
    // one row and 14 pixels.
    y += LedAbstand * ((bits + proReihe - 1) / proReihe) + 2;
  }
  return y;
}

void CRobotBar::Aktualisiere() {
  const Roboterbedienbild& b = panel_.Bild;
  if (!b.aufgebaut || !inhalt_ || panel_.Roboteranzahl() == 0 || !roboter_) return;
  Roboterdaten& r = panel_.Gezeigt();
  auto kasten = [](QCheckBox* k, const Roboterkasten& z) {
    if (!k) return;
    const QSignalBlocker halt(k);
    k->setChecked(z.gesetzt);
    k->setEnabled(z.aktiv);
  };
  kasten(teachliste_, b.teachliste);
  kasten(editor_, b.editor);
  kasten(workspace_, b.workspace);
  kasten(ausfuehren_, b.ausfuehren);
  kasten(greifer_, b.greifer);
  // Only override and delta follow the panel's selection here. The tool combo just gets its
  // enabled state, and the robot and coordinate system lists change only in Baue.
  for (QComboBox* c : {override_, delta_}) {
    const Roboterkombi& k = c == override_ ? b.override_ : b.delta;
    const QSignalBlocker halt(c);
    if (c->currentIndex() != k.auswahl) c->setCurrentIndex(k.auswahl);
    c->setEnabled(k.aktiv);
  }
  werkzeug_->setEnabled(b.werkzeug.aktiv);
  zeilenstatus_->setText(Q(b.zeilenstatus));
  verbindung_->setText(Q(b.verbindungstext));
  for (std::size_t i = 0; i < felder_.size() && i < b.zeilen.size(); ++i) {
    const QString t = Q(b.zeilen[i].text);
    // setText moves the cursor and drops the selection, so a field that already shows the value is
    // left alone.
    if (felder_[i]->text() != t) {
      const QSignalBlocker halt(felder_[i]);
      felder_[i]->setText(t);
    }
    felder_[i]->setEnabled(b.felderAktiv);
  }
  for (Bildknopf* k : jogs_) k->SetzeInaktiv(!b.jogAktiv);
  // Word g belongs to group g, and its lowest bit to LED 0: a word of 5 lights LEDs 0 and 2.
  auto leds = [this](std::vector<Gruppe>& gruppen, const std::uint32_t* worte,
                     const std::vector<Robotergruppe>& texte) {
    for (std::size_t g = 0; g < gruppen.size(); ++g) {
      for (std::size_t bit = 0; bit < gruppen[g].leds.size(); ++bit)
        gruppen[g].leds[bit]->Setze(((worte[g] >> bit) & 1u) != 0);
      if (g < texte.size()) SetzeTipp(gruppen[g].beschriftung, texte[g].tooltip, tippstil_);
    }
  };
  leds(eingaenge_, r.DigiIn, b.eingaenge);
  leds(ausgaenge_, r.DigiOut, b.ausgaenge);
  SetzeTipp(eingaengeText_, b.tooltipEingaenge, tippstil_);
  SetzeTipp(ausgaengeText_, b.tooltipAusgaenge, tippstil_);
}

bool CRobotBar::eventFilter(QObject* objekt, QEvent* e) {
  // The field's place in felder_ is its row. Fields of a replaced content are no longer in the
  // list, so their late events do not reach the panel.
  const auto it = std::find(felder_.begin(), felder_.end(), objekt);
  if (it != felder_.end()) {
    const int zeile = static_cast<int>(it - felder_.begin());
    if (e->type() == QEvent::FocusIn) {
      panel_.AchsfeldFokus(zeile);
    } else if (e->type() == QEvent::FocusOut) {
      panel_.PruefeAchsfeld(zeile);
      Aktualisiere();
    }
  }
  return QWidget::eventFilter(objekt, e);
}

void CRobotBar::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  // A frame around the value edits of the rows.
  if (felder_.empty()) return;
  QPainter g(this);
  g.setPen(QColor(0x80, 0x80, 0x80));
  // The fields cover x 95 to 155 and the frame's lines run at 94 and 156. With three rows the
  // lines lie at y 163 and 211, just around fields that end at 210.
  g.drawRect(QRect(94, zeilenOben_ - 1, 62, static_cast<int>(felder_.size()) * Zeilenhoehe));
}
