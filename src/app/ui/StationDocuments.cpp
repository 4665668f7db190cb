/*
 * Holds the text of the editor documents, shows it in read-only editors and hosts the scene's
 * drawing surface. A StationDoc loads its file into Inhalt, StationView copies that text into its
 * widget on each OnUpdate, and RoboterView puts two combo boxes above the same editor. SzenenView
 * is registered with SceneWindowService for its lifetime; its surface gets camera and meshes when
 * it is initialised, or at the next DrawScene after the station index changed. The widgets are
 * held by guarded pointers, so a view that outlives its widget finds null.
 */
#include "app/ui/StationDocuments.h"

#include "model/Globals.h"
#include "simwindow/ui/SzenenGlWidget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Meldung.h"
#include "app/ui/StationWindows.h"

bool SzenenView::GeraetVerfuegbar = true;

// Reads the bytes unchanged in binary mode. If the file cannot be opened, the old Inhalt and the
// modified flag stay as they were.
bool StationDoc::OnOpenDocument(const std::string& path)
{
    std::error_code ec;
    // Directories are refused here, since on some platforms a stream opens on them without an
    // error.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    Inhalt = text.str();
    SetModifiedFlag(false);
    return true;
}

bool StationDoc::OnSaveDocument(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << Inhalt;
    SetModifiedFlag(false);
    return static_cast<bool>(out);
}

// True lets the closing go on, false stops it. An unmodified document and one marked with
// Verwerfen pass without a question, No passes without saving, and Yes passes only if the save
// succeeds.
bool StationDoc::SaveModified()
{
    if (!IsModified() || Verwerfen != 0)
        return true;
    const int antwort = ZeigeMeldung("Änderungen in " + GetTitle() + " speichern ?", Meldungsart::JaNeinAbbrechen);
    if (antwort == Antwort::Abbrechen)
        return false;
    if (antwort == Antwort::Ja)
        return OnSaveDocument(GetPathName());
    return true;
}

QWidget* StationView::CreateViewWidget()
{
    m_edit = new QPlainTextEdit;
    m_edit->setReadOnly(true);
    // The document may already hold its text, so the new widget is filled here rather than at the
    // next update.
    OnUpdate();
    return m_edit;
}

void StationView::OnUpdate()
{
    auto* doc = dynamic_cast<StationDoc*>(GetDocument());
    if (m_edit && doc != nullptr)
        m_edit->setPlainText(QString::fromStdString(doc->Inhalt));
}

QWidget* RoboterView::CreateViewWidget()
{
    auto* rahmen = new QWidget;
    auto* spalte = new QVBoxLayout(rahmen);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* zeile = new QHBoxLayout;
    m_verbindung = new QComboBox;
    m_verbindung->setObjectName(QStringLiteral("Verbindungsauswahl"));
    m_verbindung->setMinimumWidth(160);
    m_port = new QComboBox;
    m_port->setObjectName(QStringLiteral("Portauswahl"));
    m_port->setEditable(true);
    // Typed text can be read as the port but is not added to the list as an entry.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setMinimumWidth(120);
    zeile->addWidget(m_verbindung);
    zeile->addWidget(m_port);
    zeile->addStretch(1);
    spalte->addLayout(zeile);
    spalte->addWidget(StationView::CreateViewWidget(), 1);
    return rahmen;
}

void RoboterView::ZeigeVerbindungswahl(const StationWindows::RoboterVerbindungswahl& wahl)
{
    auto fuelle = [](QComboBox* box, const std::vector<std::string>& eintraege, int auswahl) {
        if (box == nullptr)
            return;
        box->clear();
        for (const std::string& e : eintraege)
            box->addItem(QString::fromStdString(e));
        // An empty list has no valid index; -1 means nothing is selected.
        box->setCurrentIndex(eintraege.empty() ? -1 : auswahl);
    };
    fuelle(m_verbindung, wahl.verbindungen, wahl.verbindung);
    fuelle(m_port, wahl.ports, wahl.port);
}

bool RoboterView::LiesVerbindungswahl(std::string& verbindung, std::string& port) const
{
    // Both strings stay untouched when the answer is false.
    if (!m_verbindung || !m_port)
        return false;
    verbindung = m_verbindung->currentText().toStdString();
    // Editable: the text shown is the selected entry or what was typed.
    port = m_port->currentText().toStdString();
    return true;
}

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
    // Ready follows the switch, not the surface: on the offscreen platform the view is ready
    // although m_gl is null. StationWindows::OeffneSimulation closes a scene whose view is not
    // ready.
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
            // The station is looked up when the surface initialises, not when the widget is made.
            // The document's number goes first, and the view's own index fills in while that one
            // is not valid.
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
    // DrawScene compares this number with the view's index, so setting it here keeps the set-up
    // from running again on the next frame.
    s.Stationsindex = station;
    const Stationsdaten& st = Stationstabelle[station];
    s.Augpunkt = D3DXVECTOR3(st.ViewportX, st.ViewportY, st.ViewportZ);
    s.Zielpunkt = D3DXVECTOR3(st.LookAtX, st.LookAtY, st.LookAtZ);
    s.SetView();
    s.CreateMeshes();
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
        // The meshes are made outside the widget's own painting here, so its context has to be
        // made current by hand.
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
