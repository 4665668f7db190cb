#include "simwindow/ui/SimulationFrm.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "simulation/ReachEnvelope.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SimulationDoc.h"
#include "simwindow/ui/SimulationView.h"

namespace {

static_assert(sizeof(Fensterlage) == sizeof(WINDOWPLACEMENT));

// The status panes' texts in the string table: their trailing blanks widen the panes.
const std::vector<std::string>& Panetexte() {
  static const std::vector<std::string> texte = {"100 fps", "Messen nicht aktiv      ",
                                                 "Auswahl: Kein Körper ausgewählt !            ",
                                                 "Aktiv: Weltkoordinatensystem              "};
  return texte;
}

// A small button picture with a short label, until the bars get their bitmaps.
QIcon Knopfbild(const QString& kurz) {
  QPixmap bild(24, 24);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setPen(QColor(40, 40, 110));
  p.drawRect(1, 1, 21, 21);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(kurz.size() > 2 ? 8 : 11);
  f.setBold(true);
  p.setFont(f);
  p.drawText(bild.rect(), Qt::AlignCenter, kurz);
  return QIcon(bild);
}

std::string Format(const char* muster, double wert) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, muster, wert);
  return puffer;
}

}  // namespace

CSimulationFrm::CSimulationFrm() {
  OnCommand(SzenenCmd::BenutzeransichtSpeichern, [this] { OnBenutzeransichtSpeichern(); });
  OnCommand(SzenenCmd::Benutzeransicht, [this] { OnBenutzeransicht(); });
}

CSimulationView* CSimulationFrm::View() const { return dynamic_cast<CSimulationView*>(GetActiveView()); }

int CSimulationFrm::Station() const {
  auto* doc = dynamic_cast<StationDoc*>(GetActiveDocument());
  return doc != nullptr ? doc->Station : -1;
}

QWidget* CSimulationFrm::CreateFrameWidget() {
  m_fenster = new QMainWindow;
  m_fenster->setWindowFlags(Qt::Widget);
  m_fenster->setObjectName(QStringLiteral("Simulationsrahmen"));
  QWidget* inhalt = GetActiveView() != nullptr ? GetActiveView()->CreateViewWidget() : nullptr;
  if (inhalt == nullptr) inhalt = new QWidget;
  m_fenster->setCentralWidget(inhalt);
  m_status.Create(m_fenster, Panetexte());
  BaueLeisten();
  return m_fenster;
}

QAction* CSimulationFrm::NeuerKnopf(QToolBar* leiste, int id, const QString& kurz, const QString& tipp,
                                    bool gedrueckt) {
  QAction* a = leiste->addAction(Knopfbild(kurz), tipp);
  a->setObjectName(QStringLiteral("Befehl%1").arg(id));
  a->setToolTip(tipp);
  a->setCheckable(true);
  a->setChecked(gedrueckt);
  QObject::connect(a, &QAction::triggered, leiste, [this, a, id] {
    // The command decides the pressed state.
    a->setChecked(!a->isChecked());
    ExecuteCommand(id);
  });
  m_knoepfe[id] = a;
  return a;
}

void CSimulationFrm::BaueLeisten() {
  using namespace SzenenCmd;
  m_ansicht = new QToolBar(QStringLiteral("Ansicht ändern"), m_fenster);
  m_ansicht->setObjectName(QStringLiteral("Leiste167"));
  struct Eintrag {
    int id;
    const char* kurz;
    const char* tipp;
    bool gedrueckt;
  };
  const Eintrag ansicht[] = {{AnsichtHinten, "H", "Ansicht von hinten", false},
                             {AnsichtVorne, "V", "Ansicht von vorne", false},
                             {AnsichtLinks, "L", "Ansicht von links", false},
                             {AnsichtRechts, "R", "Ansicht von rechts", false},
                             {AnsichtOben, "O", "Ansicht von oben", false},
                             {AnsichtUnten, "U", "Ansicht von unten", false},
                             {Benutzeransicht, "B", "Benutzerdefinierte Ansicht", false},
                             {0, nullptr, nullptr, false},
                             {Rotieren, "Rot", "Rotieren", true},
                             {Linear, "Lin", "Linear verschieben", false},
                             {Betrachter, "Bet", "Betrachter bewegen", true},
                             {TeilBewegen, "Teil", "Teil / Komponente bewegen", false},
                             {0, nullptr, nullptr, false},
                             {TeileMarkieren, "Kmp", "Bearbeiten von Komponenten", false},
                             {Messen, "Mes", "Messen mit Werkzeugpalette aktivieren", false},
                             {Tooltips, "Tip", "Tooltips für Simulation anzeigen", false},
                             {Abdunkeln, "Dun", "Simulation abdunkeln", false},
                             {Basisgitter, "Git", "Basisgitter einblenden", true},
                             {BenutzeransichtSpeichern, "BS", "Benutzerdefinierte Ansicht speichern", false}};
  for (const Eintrag& e : ansicht) {
    if (e.id == 0) {
      m_ansicht->addSeparator();
      continue;
    }
    QAction* a = NeuerKnopf(m_ansicht, e.id, QString::fromUtf8(e.kurz), QString::fromUtf8(e.tipp), e.gedrueckt);
    // Presets and the user view are plain buttons.
    if (e.id <= AnsichtUnten || e.id == Benutzeransicht || e.id == BenutzeransichtSpeichern) a->setCheckable(false);
  }
  m_fenster->addToolBar(Qt::TopToolBarArea, m_ansicht);

  m_teile = new QToolBar(QStringLiteral("Position ändern"), m_fenster);
  m_teile->setObjectName(QStringLiteral("Leiste169"));
  const int felder[6] = {FeldX, FeldY, FeldZ, FeldA, FeldB, FeldC};
  for (int i = 0; i < 6; ++i) {
    if (i == 0 || i == 3) m_teile->addWidget(new QLabel(i == 0 ? QStringLiteral("XYZ:") : QStringLiteral("ABC:")));
    auto* feld = new QLineEdit;
    feld->setObjectName(QStringLiteral("Feld%1").arg(felder[i]));
    feld->setAlignment(Qt::AlignCenter);
    feld->setFixedWidth(60);
    m_teile->addWidget(feld);
    m_felder[i] = feld;
  }
  m_fenster->addToolBar(Qt::TopToolBarArea, m_teile);

  m_erzeuger = new QToolBar(QStringLiteral("Erzeuger/Vernichter"), m_fenster);
  m_erzeuger->setObjectName(QStringLiteral("Leiste187"));
  m_auswahl = new QComboBox;
  m_auswahl->setObjectName(QStringLiteral("Erzeugerauswahl"));
  m_auswahl->setFixedWidth(200);
  m_erzeuger->addWidget(m_auswahl);
  const char* erzeuger[4] = {"+", "K", "-", "X"};
  for (int id = ErzeugerErster; id <= ErzeugerLetzter; ++id) {
    QAction* a = NeuerKnopf(m_erzeuger, id, QString::fromUtf8(erzeuger[id - ErzeugerErster]), QString(), false);
    a->setCheckable(id == ErzeugerErster);
    a->setEnabled(false);
  }
  m_fenster->addToolBar(Qt::TopToolBarArea, m_erzeuger);
  ZeigeKeineErzeuger();
}

void CSimulationFrm::DrueckeKnopf(int id, bool gedrueckt) {
  auto it = m_knoepfe.find(id);
  if (it != m_knoepfe.end() && it->second && it->second->isChecked() != gedrueckt) it->second->setChecked(gedrueckt);
}

bool CSimulationFrm::KnopfGedrueckt(int id) const {
  auto it = m_knoepfe.find(id);
  return it != m_knoepfe.end() && it->second && it->second->isChecked();
}

QAction* CSimulationFrm::Knopf(int id) const {
  auto it = m_knoepfe.find(id);
  return it != m_knoepfe.end() ? it->second.data() : nullptr;
}

void CSimulationFrm::ZeigeKeineErzeuger() {
  if (!m_auswahl) return;
  m_auswahl->clear();
  m_auswahl->addItem(QStringLiteral("Keine Elemente"));
  m_auswahl->setCurrentIndex(0);
  m_auswahl->setEnabled(false);
}

void CSimulationFrm::OnActivate() {
  if (auto* doc = dynamic_cast<CSimulationDoc*>(GetActiveDocument())) doc->Rahmen = this;
  if (m_aktiviert) return;
  m_aktiviert = true;
  SetNormalRect(0, 0, Standardbreite, Standardhoehe);
  Lageverfolgung = 1;
  if (Fensterhaken().SetzeMenuTexte) Fensterhaken().SetzeMenuTexte();
}

void CSimulationFrm::InitialisiereAnsicht(int station) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Markiert = 0;
  if (CSimulationView* v = View()) {
    v->SetzeStationsindex(station);
    v->AktualisiereSzene(1);
  }
  const Fensterlage& lage = Anwendungsdaten.Simulationsfensterlage[station];
  WINDOWPLACEMENT p;
  std::memcpy(&p, &lage, sizeof p);
  if (lage.length == 0 || !SetWindowPlacement(p)) {
    SetNormalRect(0, 0, Standardbreite, Standardhoehe);
    ShowWindow(ShowMode::Normal);
  }
}

void CSimulationFrm::OnMove() {
  const int station = Station();
  if (Lageverfolgung != 1 || !StationGueltig(station)) return;
  WINDOWPLACEMENT p;
  GetWindowPlacement(p);
  if (NormalRect().rechts <= NormalRect().links) return;
  std::memcpy(&Anwendungsdaten.Simulationsfensterlage[station], &p, sizeof p);
}

void CSimulationFrm::OnBenutzeransichtSpeichern() {
  const int station = Station();
  if (StationGueltig(station)) SpeichereBenutzerkamera(station, Stationskamera(station));
}

void CSimulationFrm::OnBenutzeransicht() {
  CSimulationView* v = View();
  const int station = Station();
  if (v == nullptr || !StationGueltig(station)) return;
  SpeichereStationskamera(station, Benutzerkamera(station));
  v->AktualisiereKamera();
}

void CSimulationFrm::BindeTooltips() {
  QToolBar* leisten[3] = {m_ansicht, m_teile, m_erzeuger};
  for (int i = 0; i < 3; ++i) {
    CToolTipCtrl& tip = m_tips[i];
    if (leisten[i] == nullptr || !tip.Create(leisten[i])) continue;
    for (QAction* a : leisten[i]->actions()) {
      QWidget* knopf = leisten[i]->widgetForAction(a);
      if (knopf == nullptr || a->toolTip().isEmpty() || a->isSeparator() || !a->objectName().startsWith("Befehl"))
        continue;
      tip.AddTool(a->objectName().mid(6).toInt(), knopf->geometry(), a->toolTip().toStdString());
    }
    tip.SetDelayTime(TTDT_AUTOMATIC, 1);
    tip.SetDelayTime(TTDT_AUTOPOP, 10000);
  }
  // The part bar's two labels have fixed rectangles.
  m_tips[1].AddTool(1, QRect(QPoint(2, 3), QPoint(42, 20)), "XYZ-Koordinaten des Körpers");
  m_tips[1].AddTool(2, QRect(QPoint(272, 3), QPoint(312, 20)), "Drehung um die Achsen XYZ in Grad");
  m_tipsGebunden = true;
}

void CSimulationFrm::OrdneLeistenAn() {
  if (!m_fenster || m_fenster->width() == m_leistenbreite) return;
  m_leistenbreite = m_fenster->width();
  int x = 0;
  for (QToolBar* leiste : {m_ansicht.data(), m_teile.data(), m_erzeuger.data()}) {
    if (leiste == nullptr || m_fenster->toolBarArea(leiste) != Qt::TopToolBarArea) continue;
    m_fenster->removeToolBarBreak(leiste);
    const int breite = leiste->sizeHint().width();
    if (x > 0 && x + breite > m_leistenbreite) {
      m_fenster->insertToolBarBreak(leiste);
      x = 0;
    }
    x += breite;
  }
}

void CSimulationFrm::OnIdleUpdateCmdUI() {
  OrdneLeistenAn();
  // Buttons have their places once the bars were laid out.
  if (!m_tipsGebunden && m_ansicht && m_ansicht->isVisible()) BindeTooltips();
  OnUpdateStatusleiste();
  // The buttons' enabled states follow the commands' routes.
  for (auto& [id, knopf] : m_knoepfe) {
    if (!knopf) continue;
    CCmdUI ui(id);
    UpdateCommand(ui);
    if (knopf->isEnabled() != ui.IsEnabled()) knopf->setEnabled(ui.IsEnabled());
  }
}

void CSimulationFrm::OnUpdateStatusleiste() {
  CSimulationView* v = View();
  const int station = Station();
  if (v == nullptr || !StationGueltig(station)) return;
  DrueckeKnopf(SzenenCmd::TeileMarkieren, v->Auswahl.TeileMarkieren);
  DrueckeKnopf(SzenenCmd::Messen, v->Messen);
  DrueckeKnopf(SzenenCmd::Abdunkeln, v->Abdunkeln);
  m_status.SetPaneText(0, Format("%.0f fps", static_cast<double>(Stationstabelle[station].Bildrate)));
  if (v->Messen) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "(X=%d,Z=%d)", v->Bodenpunkt[0], v->Bodenpunkt[1]);
    m_status.SetPaneText(1, puffer);
  } else {
    m_status.SetPaneText(1, "Messen nicht aktiv");
  }
  if (v->AktiveBasis == KeinVerweis) {
    m_status.SetPaneText(3, "Aktiv: Weltkoordinatensystem");
  } else {
    std::string name;
    if (IstKomponente(v->AktiveBasis)) {
      if (const Komponentendaten* c = Komponente(station, v->AktiveBasis & ~KomponentenBit)) name = c->Texte[2];
    } else if (const Koerperdaten* k = Koerper(station, v->AktiveBasis)) {
      name = k->Name;
    }
    m_status.SetPaneText(3, "Aktiv: " + name);
  }
  // The part tool bar's transfer comes with the tool bars; until then the
  // selection pane only names the state.
  if (v->Auswahl.Koerper.Anzahl == 0 || v->Auswahl.GewaehlterKoerper < 0)
    m_status.SetPaneText(2, "Auswahl: Kein Körper ausgewählt !");
}

void CSimulationFrm::BewegeTeilfelder(const Mauslesung& m, bool orbit, float richtung) {
  float pose[6];
  for (int i = 0; i < 6; ++i) {
    if (!m_felder[i]) return;
    pose[i] = m_felder[i]->text().trimmed().toFloat();
  }
  const int geaendert = BewegePose(pose, m, orbit, richtung, AktuelleMauseinstellungen());
  for (int i = 0; i < 6; ++i)
    if (geaendert & (1 << i)) m_felder[i]->setText(QString::fromStdString(Feldtext(pose[i])));
}

void CSimulationFrm::TransformiereAuswahl() {
  CSimulationView* v = View();
  if (v == nullptr) return;
  Elementbeziehungen& b = v->System().Beziehungen;
  for (int i = 0; i < v->Auswahl.Koerper.Anzahl; ++i) b.TransformiereKoerperInWelt(v->Auswahl.Koerper[i]);
  b.TransformiereAssoziierteInWelt(v->Auswahl.AktuellesElement);
  AktualisiereArbeitsraeume();
}

void CSimulationFrm::AktualisiereArbeitsraeume() {
  CSimulationView* v = View();
  const int station = Station();
  if (v == nullptr || !StationGueltig(station)) return;
  for (int r = 0; r < Roboterzahl(station); ++r) {
    Roboterdaten& robot = Robotertabelle[station].Roboter[r];
    if (robot.Sockelelement != v->Auswahl.AktuellesElement || Huellkurvenplatz(station, r) == nullptr) continue;
    switch (robot.Kinematiktyp) {
      case 0x40001:
        CreateWorkspace_00040001(v->System().Beziehungen, robot, r);
        break;
      case 0x50001:
        CreateWorkspace_00050001(v->System().Beziehungen, robot, r);
        break;
      case 0x60001:
      case 0x60002:
        CreateWorkspace_00060001(v->System().Beziehungen, robot, r);
        break;
      default:
        break;
    }
  }
}
