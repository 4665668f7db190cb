#pragma once
// What the application core uses of an open scene window of a station: its
// view's ready flag, one simulation frame, the speeds of its scene object,
// the selection and the element geometry the pile builder needs. The scene
// views register themselves here while they exist.

#include <vector>

#include "model/Kapazitaeten.h"

class Elementbeziehungen;
class Szenenbearbeitung;
class Szenendialog;

class SzenenAnsicht {
 public:
  virtual ~SzenenAnsicht() = default;
  virtual int Station() const = 0;
  virtual bool Szenenbereit() const = 0;
  virtual void SetzeSzenenbereit(bool bereit) = 0;
  // Stationsindex of the scene object and its collision detection.
  virtual void SetzeStationsindex(int station) = 0;
  virtual void AktualisiereSimulation() = 0;
  virtual void DrawScene() = 0;
  // Frames that reached the screen since the last call; a view whose
  // DrawScene only asks for a repaint counts the repaints that really ran.
  virtual int GezeichneteBilder() { return 1; }
  // The end of a pump pass: the frame drawn in it goes on the screen.
  virtual void ZeigeBild() {}
  // Linearfaktor, Rotationsfaktor, Fuehrungsgeschwindigkeit of the scene object.
  virtual void SetzeGeschwindigkeiten(float linear, float rotation, float fuehrung) = 0;
  virtual void SetzeAktualisierungsfreigabe(bool frei) = 0;
  virtual void LoescheAuswahl() = 0;
  virtual void SelektiereElement(Elementverweis element) = 0;
  virtual void VerschiebeInZielstation(Elementverweis element) = 0;
  virtual void AktualisiereAuswahl(Elementverweis element) = 0;
  virtual void EntferneAuswahl() = 0;
  // Rebuilds every body's mesh and the structure tree.
  virtual void ErzeugeSzene() = 0;
  // World bounding box of a body; false when it is not known.
  virtual bool WeltboxKoerper(int koerper, float minimum[3], float maximum[3]) = 0;
  // World position of a component and the world box of all its member bodies.
  virtual bool WeltlageKomponente(int komponente, float position[3], float minimum[3], float maximum[3]) = 0;
  // The frame's producer combo box goes back to its one entry "Keine
  // Elemente", selected and disabled, and its clone control is disabled.
  virtual void ZeigeKeineErzeuger() {}
  // The relations of the view's scene object (none without one).
  virtual Elementbeziehungen* Szenenbeziehungen() { return nullptr; }
  // Message 1030: the property dialog closed.
  virtual void OnEigenschaftenGeschlossen() {}
  // Message 1031: the collision log was cancelled.
  virtual void OnProtokollGeschlossen() {}
  // The teach list of a robot slot of the station; none without one.
  virtual Szenendialog* Teachliste(int roboter) {
    (void)roboter;
    return nullptr;
  }
  // The editing state of the window; none without one.
  virtual Szenenbearbeitung* Bearbeitung() { return nullptr; }
  // Moves the part (a free element of this view's station) into the target
  // station, keeping its bases, and returns its reference there; -1 when it
  // could not be moved. The simulation's sinks hand parts on with it.
  virtual Elementverweis UebergibTeil(Elementverweis teil, int zielstation) {
    (void)teil, (void)zielstation;
    return KeinVerweis;
  }
};

namespace SceneWindowService {
void Melde(SzenenAnsicht* ansicht);
void Abmelde(SzenenAnsicht* ansicht);
// The views of the station's scene windows, in the order they were opened.
std::vector<SzenenAnsicht*> Ansichten(int station);
// The first view of the station while its scene window counts as open.
SzenenAnsicht* FindeSimulationView(int station);
// Refills the structure bar's station list (no bar: nothing).
void AktualisiereStationen();
}  // namespace SceneWindowService
