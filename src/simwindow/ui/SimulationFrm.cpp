/*
 * Runs the frame around a scene view: it builds the tool bars and status panes, routes their
 * commands and remembers the window's placement per station. CreateFrameWidget builds the widgets,
 * the first OnActivate turns on placement tracking, and InitialisiereAnsicht then loads the
 * station. After that OnIdleUpdateCmdUI does the recurring work, from wrapping the bars to status
 * texts and button states. Producer commands go through m_erzeugerfeld, which is read from the
 * combo box before a command and, where the list can change, shown again after it.
 */
#include "simwindow/ui/SimulationFrm.h"

#include <QFont>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalog/Katalogeinfuegung.h"
#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "simulation/ReachEnvelope.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/Positionierung.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/Szenenleisten.h"
#include "simwindow/ui/Ansichtsleiste.h"
#include "simwindow/ui/SimulationDoc.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/Szenensymbole.h"

namespace {

// OnMove and InitialisiereAnsicht copy between these two types with memcpy, which is correct only
// while their sizes agree.
static_assert(sizeof(Fensterlage) == sizeof(WINDOWPLACEMENT));

// The status panes' texts in the string table: their trailing blanks widen the panes.
const std::vector<std::string>& Panetexte() {
  static const std::vector<std::string> texte = {"100 fps", "Messen nicht aktiv      ",
                                                 "Auswahl: Kein Körper ausgewählt !            ",
                                                 "Aktiv: Weltkoordinatensystem              "};
  return texte;
}

std::string Format(const char* muster, double wert) {
  // Output beyond 63 characters is cut off; snprintf still terminates the text.
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, muster, wert);
  return puffer;
}

}  // namespace

CSimulationFrm::~CSimulationFrm() = default;

CSimulationFrm::CSimulationFrm() {
  OnCommand(SzenenCmd::BenutzeransichtSpeichern, [this] { OnBenutzeransichtSpeichern(); });
  OnCommand(SzenenCmd::Benutzeransicht, [this] { OnBenutzeransicht(); });
  RegistriereErzeuger();
}

void CSimulationFrm::RegistriereErzeuger() {
  OnCommand(SzenenCmd::ErzeugerErster, [this] { OnKlonErzeugen(); });
  OnCommand(SzenenCmd::ErzeugerErster + 1, [this] { OnKlonVernichten(); });
  OnCommand(SzenenCmd::ErzeugerErster + 2, [this] { OnErzeugerHinzufuegen(); });
  OnCommand(SzenenCmd::ErzeugerLetzter, [this] { OnErzeugerEntfernen(); });
  OnUpdateCommandUI(SzenenCmd::ErzeugerErster, [this](CCmdUI& ui) {
    CSimulationView* v = View();
    // The flag and the combo box choice are brought up to date first, because KlonErlaubt judges
    // by both.
    AktualisiereMarkierung();
    LeseErzeugerfeld();
    ui.Enable(v != nullptr && KlonErlaubt(*v->Bearbeitung(), m_erzeugerfeld, ElementMarkiert));
  });
  OnUpdateCommandUI(SzenenCmd::ErzeugerErster + 1, [this](CCmdUI& ui) {
    CSimulationView* v = View();
    AktualisiereMarkierung();
    LeseErzeugerfeld();
    ui.Enable(v != nullptr && VernichtenErlaubt(*v->Bearbeitung(), m_erzeugerfeld, ElementMarkiert));
  });
  OnUpdateCommandUI(SzenenCmd::ErzeugerErster + 2, [this](CCmdUI& ui) {
    CSimulationView* v = View();
    if (v == nullptr) {
      ui.Enable(false);
      return;
    }
    // A marking that fits no case leaves the button as it was.
    const Erzeugermarkierung m = AktualisiereMarkierung();
    if (m == Erzeugermarkierung::Keine) {
      ui.Enable(false);
    } else if (m != Erzeugermarkierung::Unpassend) {
      ui.Enable(HinzufuegenErlaubt(*v->Bearbeitung(), m));
    } else if (QAction* a = Knopf(SzenenCmd::ErzeugerErster + 2)) {
      // Hands the button's present state back, so the comparison in OnIdleUpdateCmdUI finds no
      // difference and leaves it alone.
      ui.Enable(a->isEnabled());
    }
  });
  OnUpdateCommandUI(SzenenCmd::ErzeugerLetzter, [this](CCmdUI& ui) {
    CSimulationView* v = View();
    AktualisiereMarkierung();
    // Removal is judged by the marking alone, so the combo box is not read here.
    ui.Enable(v != nullptr && EntfernenErlaubt(*v->Bearbeitung(), ElementMarkiert));
  });
}

// Classifies the view's marking and carries the result into ElementMarkiert: Keine gives 0,
// Koerper and Komponente give 1, and Unpassend keeps the last value. The update handlers call it,
// so the flag is as recent as the last update.
Erzeugermarkierung CSimulationFrm::AktualisiereMarkierung() {
  CSimulationView* v = View();
  if (v == nullptr) return Erzeugermarkierung::Keine;
  // The element-marked flag follows the marking; one that fits no case leaves it.
  const Erzeugermarkierung m = PruefeMarkierung(*v->Bearbeitung());
  if (m == Erzeugermarkierung::Keine) ElementMarkiert = 0;
  if (m == Erzeugermarkierung::Koerper || m == Erzeugermarkierung::Komponente) ElementMarkiert = 1;
  return m;
}

void CSimulationFrm::LeseErzeugerfeld() {
  if (m_auswahl) m_erzeugerfeld.Gewaehlt = m_auswahl->currentIndex();
}

void CSimulationFrm::ZeigeErzeugerfeld() {
  if (!m_auswahl) return;
  // Clearing and refilling the box changes its current index several times; the blocker keeps
  // those steps from being signalled as choices.
  const QSignalBlocker sperre(m_auswahl);
  m_auswahl->clear();
  for (const std::string& e : m_erzeugerfeld.Eintraege) m_auswahl->addItem(QString::fromStdString(e));
  m_auswahl->setCurrentIndex(m_erzeugerfeld.Gewaehlt);
  m_auswahl->setEnabled(m_erzeugerfeld.Aktiv);
}

void CSimulationFrm::OnKlonErzeugen() {
  CSimulationView* v = View();
  if (v == nullptr) return;
  LeseErzeugerfeld();
  KlonErzeugen(*v->Bearbeitung(), m_erzeugerfeld);
  v->FelderGeladen = false;
}

void CSimulationFrm::OnKlonVernichten() {
  CSimulationView* v = View();
  if (v == nullptr) return;
  LeseErzeugerfeld();
  KlonVernichten(*v->Bearbeitung(), m_erzeugerfeld);
}

void CSimulationFrm::OnErzeugerHinzufuegen() {
  CSimulationView* v = View();
  if (v == nullptr) return;
  // Without this read the command would work with an older choice than the one on screen.
  // ZeigeErzeugerfeld then writes the changed list back into the box.
  LeseErzeugerfeld();
  ErzeugerHinzufuegen(*v->Bearbeitung(), m_erzeugerfeld);
  ZeigeErzeugerfeld();
}

void CSimulationFrm::OnErzeugerEntfernen() {
  CSimulationView* v = View();
  if (v == nullptr) return;
  LeseErzeugerfeld();
  ErzeugerEntfernen(*v->Bearbeitung(), m_erzeugerfeld);
  ZeigeErzeugerfeld();
}

CSimulationView* CSimulationFrm::View() const { return dynamic_cast<CSimulationView*>(GetActiveView()); }

int CSimulationFrm::Station() const {
  auto* doc = dynamic_cast<StationDoc*>(GetActiveDocument());
  // -1 stands for no station document; callers test the result with StationGueltig before using it
  // as an index.
  return doc != nullptr ? doc->Station : -1;
}

QWidget* CSimulationFrm::CreateFrameWidget() {
  m_fenster = new QMainWindow;
  // A QMainWindow is a top-level window by default; the Widget flag lets it sit inside the MDI
  // window as a child.
  m_fenster->setWindowFlags(Qt::Widget);
  m_fenster->setObjectName(QStringLiteral("Simulationsrahmen"));
  QWidget* inhalt = GetActiveView() != nullptr ? GetActiveView()->CreateViewWidget() : nullptr;
  // An empty widget takes the centre when there is no view, so the bars and panes can still be
  // built.
  if (inhalt == nullptr) inhalt = new QWidget;
  m_fenster->setCentralWidget(inhalt);
  m_status.Create(m_fenster, Panetexte());
  BaueLeisten();
  return m_fenster;
}

void CSimulationFrm::BaueLeisten() {
  m_ansichtsleiste = ErzeugeAnsichtsleiste(m_fenster);
  m_teileleiste = std::make_unique<CKoerperToolBar>(m_fenster);
  m_erzeugerleiste = std::make_unique<CErzeugerToolBar>(m_fenster);
  for (CToolBar* l : {m_ansichtsleiste.get(), static_cast<CToolBar*>(m_teileleiste.get()),
                      static_cast<CToolBar*>(m_erzeugerleiste.get())}) {
    l->SetCommandTarget(this);
    m_fenster->addToolBar(Qt::TopToolBarArea, l->Widget());
    // Collects the actions of all three bars under their command ids, the index for DrueckeKnopf,
    // KnopfGedrueckt, Knopf and the idle update. Items without an action are left out.
    for (int i = 0; i < l->GetCount(); ++i)
      if (QAction* a = l->Action(l->GetItemID(i))) m_knoepfe[l->GetItemID(i)] = a;
  }
  m_ansicht = m_ansichtsleiste->Widget();
  m_teile = m_teileleiste->Widget();
  m_erzeuger = m_erzeugerleiste->Widget();
  m_auswahl = m_erzeugerleiste->Auswahl();
  for (int i = 0; i < Lagefelder::Anzahl; ++i) m_felder[i] = m_teileleiste->Eingabefeld(i);
  // The producer buttons start disabled and wait for the idle update to enable them.
  for (int id = SzenenCmd::ErzeugerErster; id <= SzenenCmd::ErzeugerLetzter; ++id)
    if (QAction* a = m_erzeugerleiste->Action(id)) a->setEnabled(false);
}

Leistenansicht* CSimulationFrm::Anbindung() {
  CSimulationView* v = View();
  if (v == nullptr) return nullptr;
  // The binding is kept as long as the active view is the same object, and made anew when another
  // view takes its place.
  if (!m_anbindung || &m_anbindung->Ansicht() != v) m_anbindung = std::make_unique<Ansichtsanbindung>(*v);
  return m_anbindung.get();
}

void CSimulationFrm::DrueckeKnopf(int id, bool gedrueckt) {
  auto it = m_knoepfe.find(id);
  // Looked up with find, so an unknown id adds no empty entry to the map. The button is set only
  // when its state differs, which keeps repeated idle calls from signalling a toggle.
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
  m_erzeugerfeld.ZeigeKeine();
  ZeigeErzeugerfeld();
}

void CSimulationFrm::OnActivate() {
  if (auto* doc = dynamic_cast<CSimulationDoc*>(GetActiveDocument())) doc->Rahmen = this;
  // The document's link to the frame is renewed on each activation; everything below happens once.
  if (m_aktiviert) return;
  m_aktiviert = true;
  SetNormalRect(0, 0, Standardbreite, Standardhoehe);
  if (m_fenster) {
    m_fenster->setWindowIcon(Szenenfenstersymbol());
    // The MDI window's title bar shows the icon of the window around the frame.
    if (auto* huelle = qobject_cast<QMdiSubWindow*>(m_fenster->parentWidget()))
      huelle->setWindowIcon(m_fenster->windowIcon());
  }
  // Turned on after the default size is set. Earlier, that size could be stored as the station's
  // placement before InitialisiereAnsicht has read the saved one.
  Lageverfolgung = 1;
  if (Fensterhaken().SetzeMenuTexte) Fensterhaken().SetzeMenuTexte();
}

void CSimulationFrm::InitialisiereAnsicht(int station) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Markiert = 0;
  if (CSimulationView* v = View()) {
    // The view gets its station before its active base is passed on to the catalogue.
    v->SetzeStationsindex(station);
    // The catalogue inserts on the base of the view that opened last.
    SetzeEinfuegebasis(station, v->AktiveBasis, v->AktiveBasisName);
    v->AktualisiereSzene(1);
  }
  Struktur::ErzeugeEintraege();
  const Fensterlage& lage = Anwendungsdaten.Simulationsfensterlage[station];
  WINDOWPLACEMENT p;
  std::memcpy(&p, &lage, sizeof p);
  // A length of 0 marks a placement that was never stored. In that case, or when the placement is
  // refused, the window gets the default size in the normal state.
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
  // A rectangle without width is not stored: with left and right both 0 the earlier placement
  // stays.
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
  // The user view replaces the station's camera first, and then the view is told to refresh.
  SpeichereStationskamera(station, Benutzerkamera(station));
  v->AktualisiereKamera();
}

void CSimulationFrm::BindeTooltips() {
  // Each button's tip over its rectangle in the bar's client area.
  CToolBar* leisten[3] = {m_ansichtsleiste.get(), m_teileleiste.get(), m_erzeugerleiste.get()};
  for (int i = 0; i < 3; ++i) {
    CToolTipCtrl& tip = m_tips[i];
    // The tips share the index of their bar: 0 view, 1 part, 2 producer. A missing bar or a failed
    // Create skips that bar only.
    if (leisten[i] == nullptr || !tip.Create(leisten[i]->Client())) continue;
    for (int k = 0; k < leisten[i]->GetCount(); ++k) {
      const int id = leisten[i]->GetItemID(k);
      QAction* a = leisten[i]->Action(id);
      if (a != nullptr && !a->toolTip().isEmpty())
        tip.AddTool(id, leisten[i]->GetItemRect(k), a->toolTip().toStdString());
    }
    tip.SetDelayTime(TTDT_AUTOMATIC, 1);
    // Has to follow the automatic setting, which in Win32 derives all the delays from one value
    // and would overwrite this one. Times are in milliseconds, so a tip appears almost at once and
    // stays for 10 seconds.
    tip.SetDelayTime(TTDT_AUTOPOP, 10000);
  }
  // The part bar's two labels have fixed rectangles.
  int nummer = 1;
  for (const Szenenleiste::Tipp& t : Szenenleiste::Teiltipps())
    m_tips[1].AddTool(nummer++, QRect(QPoint(t.Lage.Links, t.Lage.Oben), QPoint(t.Lage.Rechts, t.Lage.Unten)), t.Text);
  m_tipsGebunden = true;
}

void CSimulationFrm::OrdneLeistenAn() {
  // Runs on every idle pass but works only after a change of width. The initial -1 matches no real
  // width, so the first pass always lays out.
  if (!m_fenster || m_fenster->width() == m_leistenbreite) return;
  m_leistenbreite = m_fenster->width();
  int x = 0;
  for (QToolBar* leiste : {m_ansicht.data(), m_teile.data(), m_erzeuger.data()}) {
    // Bars that were undocked or moved to another side take no room in the top rows.
    if (leiste == nullptr || m_fenster->toolBarArea(leiste) != Qt::TopToolBarArea) continue;
    m_fenster->removeToolBarBreak(leiste);
    const int breite = leiste->sizeHint().width();
    // With a width of 700 and bars of 300, 250 and 200, the first two reach 550; the third would
    // end at 750, so it starts a new row and x becomes 200. The test for x > 0 spares the first
    // bar of a row a useless break, even if it is too wide by itself.
    if (x > 0 && x + breite > m_leistenbreite) {
      m_fenster->insertToolBarBreak(leiste);
      x = 0;
    }
    x += breite;
  }
}

void CSimulationFrm::OnIdleUpdateCmdUI() {
  // Comes before the tips are bound, because BindeTooltips records the button rectangles as they
  // are at that moment.
  OrdneLeistenAn();
  // Buttons have their places once the bars were laid out.
  if (!m_tipsGebunden && m_ansicht && m_ansicht->isVisible()) BindeTooltips();
  OnUpdateStatusleiste();
  // The buttons' enabled states follow the commands' routes.
  for (auto& [id, knopf] : m_knoepfe) {
    if (!knopf) continue;
    // Each button's command is asked through its update handler, and the button is touched only
    // when the answer differs from its state.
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
    // While measuring with the tools shown, the positioning is recalculated on each idle pass and
    // so follows changes in the scene.
    if (Anwendungsdaten.Zustandsflags[Zustand::WerkzeugeAnzeigen] != 0) BerechnePositionierung(Werkzeugpalette());
  } else {
    m_status.SetPaneText(1, "Messen nicht aktiv");
  }
  if (v->AktiveBasis == KeinVerweis) {
    m_status.SetPaneText(3, "Aktiv: Weltkoordinatensystem");
  } else {
    m_status.SetPaneText(3, "Aktiv: " + Elementname(station, v->AktiveBasis));
  }
  // The part tool bar and the selected element exchange their pose.
  if (m_teileleiste)
    if (Leistenansicht* a = Anbindung())
      if (std::optional<std::string> bereich = m_teileleiste->UebertrageLage(*a)) m_status.SetPaneText(2, *bereich);
}

void CSimulationFrm::BewegeTeilfelder(const Mauslesung& m, bool orbit, float richtung) {
  float pose[6];
  for (int i = 0; i < 6; ++i) {
    // All six fields are read before one is written, so a missing field ends the method with
    // nothing changed. Text that is not a number reads as 0.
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
  // The selected bodies come first, then what belongs to the current element; the envelopes follow
  // last, once these transforms are done.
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
    // Skips robots mounted on another element and those without an envelope slot.
    if (robot.Sockelelement != v->Auswahl.AktuellesElement || Huellkurvenplatz(station, r) == nullptr) continue;
    switch (robot.Kinematiktyp) {
      case 0x40001:
        CreateWorkspace_00040001(v->System().Beziehungen, robot, r);
        break;
      case 0x50001:
        CreateWorkspace_00050001(v->System().Beziehungen, robot, r);
        break;
      // Both types share one builder. A type not listed here keeps its envelope as it is.
      case 0x60001:
      case 0x60002:
        CreateWorkspace_00060001(v->System().Beziehungen, robot, r);
        break;
      default:
        break;
    }
  }
}
