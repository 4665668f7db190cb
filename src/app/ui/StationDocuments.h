#pragma once
// The three kinds of station window (STL editor, scene, robot program
// editor) as document, frame and view. Their contents belong to their own
// subsystems; these keep what the shell needs: the station (and robot)
// number, the discard flag, the scene view's ready flag.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <string>

#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "simwindow/SceneWindowService.h"

enum class Fensterart { SpsEditor = 0, Simulation = 1, RoboterEditor = 2 };

class StationDoc : public CDocument {
public:
    explicit StationDoc(Fensterart art) : m_art(art) {}
    Fensterart Art() const { return m_art; }
    int Station = -1;
    int Roboter = -1;
    int Verwerfen = 0;      // closed with its changes discarded
    std::string Inhalt;     // the program text of an editor document

    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    // Unsaved changes are never dropped silently: the user is asked.
    bool SaveModified() override;

private:
    Fensterart m_art;
};

class StationFrame : public CMDIChildWnd {};

class StationView : public CView {
public:
    QWidget* CreateViewWidget() override;
    void OnUpdate() override;
    // The editor widget while it exists.
    QPlainTextEdit* Editor() const { return m_edit; }

private:
    QPointer<QPlainTextEdit> m_edit;
};

namespace StationWindows {
struct RoboterVerbindungswahl;
}

// The robot program editor: the link and port combo boxes above its text.
class RoboterView : public StationView {
public:
    QWidget* CreateViewWidget() override;
    void ZeigeVerbindungswahl(const StationWindows::RoboterVerbindungswahl& wahl);
    // The link's text and the port's selected entry (or its edit text when
    // none is selected); false while the widget does not exist.
    bool LiesVerbindungswahl(std::string& verbindung, std::string& port) const;
    QComboBox* Verbindungsauswahl() const { return m_verbindung; }
    QComboBox* Portauswahl() const { return m_port; }

private:
    QPointer<QComboBox> m_verbindung;
    QPointer<QComboBox> m_port;
};

// The scene view; ready once its drawing surface exists (at once here).
class SzenenGlWidget;

class SzenenView : public CView, public SzenenAnsicht {
public:
    SzenenView();
    ~SzenenView() override;
    QWidget* CreateViewWidget() override;
    void OnInitialUpdate() override;

    int Station() const override;
    bool Szenenbereit() const override { return m_bereit; }
    void SetzeSzenenbereit(bool bereit) override { m_bereit = bereit; }
    void SetzeStationsindex(int station) override { m_stationsindex = station; }
    void AktualisiereSimulation() override { ++Schritte; }
    void DrawScene() override;
    void RichteSzeneEin(SzenenGlWidget& w, int station);
    void SetzeGeschwindigkeiten(float l, float r, float f) override
    {
        Linearfaktor = l;
        Rotationsfaktor = r;
        Fuehrungsgeschwindigkeit = f;
    }
    void SetzeAktualisierungsfreigabe(bool frei) override { Aktualisierungsfreigabe = frei; }
    void LoescheAuswahl() override {}
    void SelektiereElement(Elementverweis) override {}
    void VerschiebeInZielstation(Elementverweis) override {}
    void AktualisiereAuswahl(Elementverweis) override {}
    void EntferneAuswahl() override {}
    void ErzeugeSzene() override {}
    bool WeltboxKoerper(int, float[3], float[3]) override { return false; }
    bool WeltlageKomponente(int, float[3], float[3], float[3]) override { return false; }
    void ZeigeKeineErzeuger() override;
    // The producer combo box above the scene while the widget exists.
    QComboBox* Erzeugerauswahl() const { return m_erzeuger; }
    // The drawing surface; null on the offscreen platform.
    SzenenGlWidget* Zeichenflaeche() const;

    // Whether a new view gets its drawing surface (tests turn it off).
    static bool GeraetVerfuegbar;

    int Schritte = 0;
    int Bilder = 0;
    float Linearfaktor = 0, Rotationsfaktor = 0, Fuehrungsgeschwindigkeit = 0;
    bool Aktualisierungsfreigabe = true;

private:
    bool m_bereit = false;
    int m_stationsindex = -1;
    QPointer<QComboBox> m_erzeuger;
    QPointer<SzenenGlWidget> m_gl;
};
