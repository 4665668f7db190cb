#include "simwindow/ui/SzenenView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "model/Globals.h"
#include "platform/ui/StationDoc.h"
#include "scene3d/D3DrawSystem.h"
#include "simulation/ReachEnvelope.h"
#include "simwindow/ui/SzenenGlWidget.h"

bool SzenenView::GeraetVerfuegbar = true;

SzenenView::SzenenView()
{
    SceneWindowService::Melde(this);
}

SzenenView::~SzenenView()
{
    SceneWindowService::Abmelde(this);
}

int SzenenView::Station() const
{
    auto* doc = dynamic_cast<StationDoc*>(GetDocument());
    return doc != nullptr ? doc->Station : -1;
}

void SzenenView::OnInitialUpdate()
{
    m_bereit = GeraetVerfuegbar;
}

QWidget* SzenenView::CreateViewWidget()
{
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
        m_gl->NachInit = [this](SzenenGlWidget& w) {
            const int station = StationGueltig(Station()) ? Station() : m_stationsindex;
            if (StationGueltig(station))
                RichteSzeneEin(w, station);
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
void SzenenView::RichteSzeneEin(SzenenGlWidget& w, int station)
{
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

void SzenenView::DrawScene()
{
    ++Bilder;
    if (!m_gl)
        return;
    // The frame pump names the station each pass; the widget may have been
    // made before the view knew it.
    if (m_gl->Bereit() && StationGueltig(m_stationsindex) && m_gl->System().Stationsindex != m_stationsindex) {
        m_gl->makeCurrent();
        RichteSzeneEin(*m_gl, m_stationsindex);
        m_gl->doneCurrent();
    }
    m_gl->Bild();
}

void SzenenView::ZeigeKeineErzeuger()
{
    if (!m_erzeuger)
        return;
    m_erzeuger->clear();
    m_erzeuger->addItem(QStringLiteral("Keine Elemente"));
    m_erzeuger->setCurrentIndex(0);
    m_erzeuger->setEnabled(false);
}
