#pragma once
// The scene view of a station's scene window; ready once its drawing surface
// exists (at once here).
#include <QComboBox>
#include <QPointer>
#include <string>

#include "platform/ui/View.h"
#include "simulation/Stationssimulation.h"
#include "simwindow/SceneWindowService.h"

class SzenenGlWidget;
struct Koerperdaten;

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
  void AktualisiereSimulation() override {
    ++Schritte;
    SimuliereStation(m_stationsindex, Linearfaktor, Rotationsfaktor, Fuehrungsgeschwindigkeit);
  }
  void DrawScene() override;
  void RichteSzeneEin(SzenenGlWidget& w, int station);
  void SetzeGeschwindigkeiten(float l, float r, float f) override {
    Linearfaktor = l;
    Rotationsfaktor = r;
    Fuehrungsgeschwindigkeit = f;
  }
  // The flag of the view and of its scene object, which the render reads.
  void SetzeAktualisierungsfreigabe(bool frei) override;
  // Clears the marks of the station's elements and the scene's selection.
  void LoescheAuswahl() override;
  void SelektiereElement(Elementverweis) override {}
  void VerschiebeInZielstation(Elementverweis) override {}
  void AktualisiereAuswahl(Elementverweis) override {}
  void EntferneAuswahl() override {}
  void ErzeugeSzene() override {}
  bool WeltboxKoerper(int, float[3], float[3]) override { return false; }
  bool WeltlageKomponente(int, float[3], float[3], float[3]) override { return false; }
  void ZeigeKeineErzeuger() override;
  // Builds the mesh of a body just inserted into the station; nothing
  // before the drawing surface is ready (it builds every mesh then).
  void ErzeugeKoerperMesh(Koerperdaten& koerper);
  // Loads a texture newly taken into the project into the scene.
  void LadeProjekttextur(const std::string& name);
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
