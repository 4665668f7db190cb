/*
 * Hosts a station's GL widget below a combo box and links it to the frame pump and the station
 * records. The view registers with SceneWindowService for its whole lifetime. The station may come
 * from the document or, through m_stationsindex, from the pump, so the scene is set up either when
 * the device is created or on a later DrawScene. Work on meshes and textures outside the widget's
 * own callbacks must make its GL context current first.
 */
#include "simwindow/ui/SzenenView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "platform/ui/StationDoc.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/ReachEnvelope.h"
#include "simwindow/ui/SzenenGlWidget.h"

bool SzenenView::GeraetVerfuegbar = true;

SzenenView::SzenenView() { SceneWindowService::Melde(this); }

SzenenView::~SzenenView() { SceneWindowService::Abmelde(this); }

// Gives -1 while there is no document or it is not a StationDoc; callers then fall back on
// m_stationsindex.
int SzenenView::Station() const {
  auto* doc = dynamic_cast<StationDoc*>(GetDocument());
  return doc != nullptr ? doc->Station : -1;
}

void SzenenView::OnInitialUpdate() { m_bereit = GeraetVerfuegbar; }

QWidget* SzenenView::CreateViewWidget() {
  auto* rahmen = new QWidget;
  auto* spalte = new QVBoxLayout(rahmen);
  spalte->setContentsMargins(0, 0, 0, 0);
  spalte->setSpacing(0);
  m_erzeuger = new QComboBox;
  m_erzeuger->setObjectName(QStringLiteral("Erzeugerauswahl"));
  m_erzeuger->setFixedWidth(200);
  spalte->addWidget(m_erzeuger, 0, Qt::AlignLeft);
  // The offscreen platform (headless tests) has no GL surface for widgets:
  // there the view shows its background only.
  if (GeraetVerfuegbar && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    m_gl = new SzenenGlWidget(Station());
    // Runs once the device exists, which may be long after this method. If no valid station is
    // known by then, the setup is left to DrawScene.
    m_gl->NachInit = [this](SzenenGlWidget& w) {
      const int station = StationGueltig(Station()) ? Station() : m_stationsindex;
      if (StationGueltig(station)) RichteSzeneEin(w, station);
    };
    spalte->addWidget(m_gl, 1);
  } else {
    auto* w = new QLabel;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(175, 181, 207));
    w->setPalette(p);
    spalte->addWidget(w, 1);
  }
  ZeigeKeineErzeuger();
  return rahmen;
}

// Camera from the station file and the station's meshes, with the widget's
// context current.
void SzenenView::RichteSzeneEin(SzenenGlWidget& w, int station) {
  CD3DrawSystem& s = w.System();
  s.Stationsindex = station;
  const Stationsdaten& st = Stationstabelle[station];
  s.Augpunkt = D3DXVECTOR3(st.ViewportX, st.ViewportY, st.ViewportZ);
  s.Zielpunkt = D3DXVECTOR3(st.LookAtX, st.LookAtY, st.LookAtZ);
  s.SetView();
  s.CreateMeshes();
  InstalliereHuellkurvenzeichnung(s);
}

SzenenGlWidget* SzenenView::Zeichenflaeche() const { return m_gl; }

void SzenenView::DrawScene() {
  // Counts the passes of the pump, even when there is no GL widget to draw on.
  ++Bilder;
  if (!m_gl) return;
  // The frame pump names the station each pass; the widget may have been
  // made before the view knew it.
  if (m_gl->Bereit() && StationGueltig(m_stationsindex) && m_gl->System().Stationsindex != m_stationsindex) {
    // RichteSzeneEin stores the station in the scene object, so the two numbers then agree and the
    // meshes are built once per change of station, not on each frame.
    m_gl->makeCurrent();
    RichteSzeneEin(*m_gl, m_stationsindex);
    m_gl->doneCurrent();
  }
  m_gl->Bild();
}

void SzenenView::ZeigeKeineErzeuger() {
  if (!m_erzeuger) return;
  m_erzeuger->clear();
  m_erzeuger->addItem(QStringLiteral("Keine Elemente"));
  m_erzeuger->setCurrentIndex(0);
  m_erzeuger->setEnabled(false);
}

void SzenenView::SetzeAktualisierungsfreigabe(bool frei) {
  // The flag is kept in the view too, so it holds a value even without a GL widget.
  Aktualisierungsfreigabe = frei;
  if (m_gl) m_gl->System().Aktualisierungsfreigabe = frei ? 1 : 0;
}

// The marks in the station's records are cleared even without a GL widget; only the scene object's
// own selection fields need one.
void SzenenView::LoescheAuswahl() {
  const int station = StationGueltig(Station()) ? Station() : m_stationsindex;
  if (StationGueltig(station)) {
    Stationsdaten& st = Stationstabelle[station];
    for (int k = 0; k < Koerperzahl(st); ++k) st.Koerperliste[k].Markiert = 0;
    for (int k = 0; k < Komponentenzahl(st); ++k) st.Komponentenliste[k].Markiert = 0;
  }
  if (!m_gl) return;
  CD3DrawSystem& s = m_gl->System();
  s.Auswahltext.clear();
  s.Auswahlelement = KeinVerweis;
  s.Zweitauswahl = KeinVerweis;
  s.Abstandselement = KeinVerweis;
  s.Klickelement = -1;
  s.Klickkomponente = -1;
}

void SzenenView::ErzeugeKoerperMesh(Koerperdaten& koerper) {
  const int station = m_gl ? m_gl->System().Stationsindex : -1;
  if (!m_gl || !m_gl->Bereit() || !StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  // The index comes from the address, so the body must be a reference into this station's list,
  // not a copy: the fourth element gives 3. The range check turns away a body outside the list.
  const long index = &koerper - st.Koerperliste.begin();
  if (index < 0 || index >= st.Koerperliste.Groesse()) return;
  m_gl->makeCurrent();
  m_gl->System().CreatePartMesh(static_cast<int>(index));
  m_gl->doneCurrent();
}

void SzenenView::LadeProjekttextur(const std::string& name) {
  // Before the device exists the call does nothing, and the name is not kept for later.
  if (!m_gl || !m_gl->Bereit()) return;
  m_gl->makeCurrent();
  m_gl->System().AppendProjektTexture(name.c_str());
  m_gl->doneCurrent();
}
