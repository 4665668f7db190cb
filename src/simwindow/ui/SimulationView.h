#pragma once
// The view of a station's scene window. It owns the station's scene object,
// the window's DirectInput mouse and the modeless dialogs of the window, and
// turns mouse, keyboard and menu input into selection, editing commands and
// camera motion. It draws nothing itself: the frame pump steps and renders
// its scene object while it is ready.
#include <QMenu>
#include <QPointer>
#include <memory>
#include <string>

#include "app/DirectInput.h"
#include "platform/ui/TimerHost.h"
#include "platform/ui/View.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/Auswahl.h"
#include "simwindow/Fensterhaken.h"
#include "simwindow/Kontextmenue.h"
#include "simwindow/Navigation.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/Szenenbearbeitung.h"

class CSimulationFrm;
class SzenenGlWidget;
class Szenenflaeche;
struct Koerperdaten;

class CSimulationView : public CView, public CTimerHost, public SzenenAnsicht, public Auswahlumgebung {
 public:
  static constexpr int KameraTimer = 5;
  static constexpr int KameraPeriode = 50;

  CSimulationView();
  ~CSimulationView() override;

  QWidget* CreateViewWidget() override;
  void OnInitialUpdate() override;
  void OnTimer(int id) override;

  // ---- what the shell and the other subsystems use -------------------------
  int Station() const override;
  bool Szenenbereit() const override { return m_bereit; }
  void SetzeSzenenbereit(bool bereit) override { m_bereit = bereit; }
  void SetzeStationsindex(int station) override { m_stationsindex = station; }
  void AktualisiereSimulation() override;
  void DrawScene() override;
  int GezeichneteBilder() override;
  void ZeigeBild() override;
  void SetzeGeschwindigkeiten(float l, float r, float f) override;
  void SetzeAktualisierungsfreigabe(bool frei) override;
  // Selection.
  void SelektiereElement(Elementverweis element) override;
  void AktualisiereAuswahl(Elementverweis element) override;
  void AktualisiereAuswahl();
  void LoescheAuswahl() override;
  void EntferneAuswahl() override;
  void VerschiebeInZielstation(Elementverweis element) override;
  Elementverweis UebergibTeil(Elementverweis teil, int zielstation) override;
  Szenenbearbeitung* Bearbeitung() override { return &m_bearbeitung; }
  bool MessenAn() const override { return Messen; }
  Messslots* Messpalette() override;
  void ErneuereMesspalette() override;
  void AktualisiereRoboter(int station) override;
  void ErzeugeSzene() override;
  // The structure tree selects the element's item; -1 clears its selection.
  void WaehleImBaum(Elementverweis element) override;
  bool WeltboxKoerper(int, float[3], float[3]) override { return false; }
  bool WeltlageKomponente(int, float[3], float[3], float[3]) override { return false; }
  void ZeigeKeineErzeuger() override;
  Elementbeziehungen* Szenenbeziehungen() override { return &m_system.Beziehungen; }
  void OnEigenschaftenGeschlossen() override;
  void OnProtokollGeschlossen() override;

  // The camera from the station record, the scene extents and, with
  // meshes 1 and the view ready, every body's mesh.
  void AktualisiereSzene(int meshes);
  // The scene object takes the station record's camera.
  void AktualisiereKamera();
  // Builds the mesh of a body just inserted into the station.
  void ErzeugeKoerperMesh(Koerperdaten& koerper);
  // Loads a texture newly taken into the project into the scene.
  void LadeProjekttextur(const std::string& name);
  // Releases the meshes of the station's bodies (the window closes).
  void GibMeshesFrei();

  // ---- message handlers (client coordinates, MK_ flags, virtual key codes) --
  void OnLButtonDown(unsigned flags, int x, int y);
  void OnLButtonUp(unsigned flags, int x, int y);
  void OnLButtonDblClk(unsigned flags, int x, int y);
  void OnMButtonDown(unsigned flags, int x, int y);
  void OnMouseMove(unsigned flags, int x, int y);
  void OnMouseWheel(unsigned flags, int delta);
  void OnKeyDown(int taste, bool wiederholt = false);
  void OnKeyUp(int taste);
  void OnSetFocus();
  void OnKillFocus();
  void OnSize(int breite, int hoehe);
  // Screen coordinates; shows the menu without waiting for it.
  void OnContextMenu(int x, int y);
  void OnDestroy();

  // ---- navigation ------------------------------------------------------------
  void BewegeKamera();
  void BewegeAuswahlMitMaus(const Mauslesung& m);
  void VerschiebeUmMessstrecke();
  // The context menu the view would show now, and the one on screen.
  Kontextmenue ErmittleKontextmenue();
  QMenu* OffenesKontextmenue() const { return m_menue; }

  CD3DrawSystem& System() { return m_system; }
  Ansichtszustand& Anzeige() { return m_anzeige; }
  CDInputMouse& Maus() { return m_maus; }
  SzenenGlWidget* Zeichenflaeche() const;
  CSimulationFrm* Rahmen() const;
  Szenendialog* Eigenschaftsdialog() const { return m_eigenschaften.get(); }
  Szenendialog* Protokolldialog() const { return m_protokoll.get(); }
  Szenendialog* Teachliste(int roboter) override {
    return roboter >= 0 && roboter < MaxRoboter ? m_teachlisten[roboter].get() : nullptr;
  }

  // Whether a new view gets its 3D device (tests turn it off).
  static bool GeraetVerfuegbar;

  // ---- state ----------------------------------------------------------------
  bool Mausbereit = false;
  bool Orbit = true, LinearModus = false;
  bool Betrachter = true, TeilModus = false;
  bool UmschaltGedrueckt = false, LeerGedrueckt = false;
  bool Messen = false;
  bool Tooltips = false;
  bool Abdunkeln = false;
  bool Gitter = true;
  Elementverweis AktiveBasis = KeinVerweis;
  std::string AktiveBasisName = "Weltkoordinaten";
  int Bodenpunkt[2] = {0, 0};
  bool KameraAnstehend = false;
  bool MausErfasst = false;
  // The frame reloads the part tool bar and the status bar while it is 0.
  bool FelderGeladen = false;
  // Picked body, marked elements, part marking, Ctrl held, texture face.
  ::Auswahl Auswahl;
  // What the simulation step keeps of the selection around its pass.
  GesicherteAuswahl Gesichert;

  // Counters for the frame pump's tests.
  int Schritte = 0;
  int Bilder = 0;
  float Linearfaktor = 0, Rotationsfaktor = 0, Fuehrungsgeschwindigkeit = 0;
  bool Aktualisierungsfreigabe = true;

 private:
  int Szenenstation() const;
  // The selection on the view's station.
  ::Auswahl& StationsAuswahl();
  // The client size the pick rays are cast in.
  unsigned Breite() const { return m_breite > 0 ? static_cast<unsigned>(m_breite) : 0u; }
  unsigned Hoehe() const { return m_hoehe > 0 ? static_cast<unsigned>(m_hoehe) : 0u; }
  void KameraInSystem(const Kamera& k);
  Kamera SystemKamera() const;
  void DrueckeKnopf(int id, bool gedrueckt);
  void RegistriereBefehle();
  void SchalteMausmodus(bool orbit);
  void SchalteBewegung(bool betrachter);
  void SchalteMessen();
  void OeffneEigenschaften();
  void OeffneProtokoll();
  void RegistriereBearbeitung();
  // Runs f with the view's GL context current when it has one.
  template <class F>
  void MitKontext(F&& f);

  CD3DrawSystem m_system;
  CDInputMouse m_maus;
  Ansichtszustand m_anzeige;
  std::unique_ptr<Szenendialog> m_eigenschaften;
  std::unique_ptr<Szenendialog> m_protokoll;
  std::unique_ptr<Szenendialog> m_teachlisten[MaxRoboter];
  bool m_bereit = false;
  int m_stationsindex = -1;
  int m_breite = 0, m_hoehe = 0;
  QPointer<Szenenflaeche> m_flaeche;
  QPointer<SzenenGlWidget> m_gl;
  int m_gemeldeteBilder = 0;  // the widget's frame count at the last report
  QPointer<QMenu> m_menue;
  std::unique_ptr<Bearbeitungsumgebung> m_umgebung;
  Szenenbearbeitung m_bearbeitung{Auswahl, AktiveBasis, AktiveBasisName, Gesichert, FelderGeladen};
};
