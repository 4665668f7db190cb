#pragma once
// The per-frame simulation step of one station: robot moves, free elements
// (falling, piles, belts), every property evaluated through the wiring
// (axes, actuators, sensors, sinks) and the release of carried and held
// elements. Every speed is a length or angle per frame.
//
// The motion and ray queries go through a small collision interface, so the
// step runs against the station's collision detection or a stand-in.

#include <functional>

#include "model/ElementRelations.h"
#include "model/SceneRecords.h"
#include "model/Signals.h"
#include "model/Vocabulary.h"
#include "simulation/CollisionDetection.h"

// ---- collision queries -------------------------------------------------------
class Kollisionsabfrage {
 public:
  virtual ~Kollisionsabfrage() = default;
  // Nearest body in the way of the body moving along schritt, -1 for none;
  // frei: the distance it may go along that direction (Unendlich: unlimited).
  virtual int PruefeLinear(int station, int koerper, const float schritt[3], float& frei, int filter) = 0;
  // The same for a turn about the world axis; frei in degrees.
  virtual int PruefeCircular(int station, int koerper, const float achse[3], float& frei, int filter) = 0;
  // Nearest other body the ray meets, -1 for none (abstand Unendlich). Ray
  // kind 128 counts only bodies whose magnetic field is on.
  virtual int RayCast(int station, int quelle, const float richtung[3], const float ursprung[3], float& abstand,
                      int art) = 0;
  // While set, free bodies are no obstacles (the voltage search).
  int IgnoriereFreie = 0;
  // 1: a body's Drehpunkt is an offset along its own world axes; 0: a world
  // offset from the centre of its world box (the turn of a component).
  int DrehpunktInKoerperachsen = 1;
};

// Queries on the bodies' world boxes: a swept box for moves, slabs for rays
// (distance from the ray's origin). As in the station's detection, bodies
// mounted on the mover are in its way; the move itself lets them pass.
class Boxkollision : public Kollisionsabfrage {
 public:
  int PruefeLinear(int station, int koerper, const float schritt[3], float& frei, int filter) override;
  int PruefeCircular(int station, int koerper, const float achse[3], float& frei, int filter) override;
  int RayCast(int station, int quelle, const float richtung[3], const float ursprung[3], float& abstand,
              int art) override;
};

// The station's collision detection behind the queries, with the collision
// settings of the application state.
class Szenenkollision : public Kollisionsabfrage {
 public:
  int PruefeLinear(int station, int koerper, const float schritt[3], float& frei, int filter) override;
  int PruefeCircular(int station, int koerper, const float achse[3], float& frei, int filter) override;
  int RayCast(int station, int quelle, const float richtung[3], const float ursprung[3], float& abstand,
              int art) override;
  CCollisionDetection Erkennung;
};

inline constexpr int StrahlartMagnet = 128;
inline constexpr int StrahlartAlle = 0xFFFF;

// ---- robot-controller I/O of a station's robot panel ---------------------------
struct RoboterSignale {
  // Value of the robot output with the key; gefunden 0 when no robot has it.
  std::function<int(int station, Signalkennung k, int& gefunden)> LeseAusgang;
  std::function<void(int station, Signalkennung k, int wert, int& gefunden)> SetzeEingang;
  // State of the named command signal of the robot built on the component.
  std::function<int(int station, Elementverweis komponente, const char* befehl)> Befehlszustand;
};
void SetzeRoboterSignale(RoboterSignale signale);

// ---- moving a part into another station ------------------------------------------
// Moves the part of the station onto the partner in the partner's station
// and returns its reference there, -1 when it did not move. Installed by
// the shell for every station; a station's own Stationswechsel comes first.
using Stationswechselhaken =
    std::function<Elementverweis(int station, Elementverweis teil, Stationselementverweis partner)>;
void SetzeStationswechsel(Stationswechselhaken haken);

// ---- wired signal access -------------------------------------------------------
// The PLC output, AS-i output or robot output wired to the key; 0 when none.
int LeseDigitalAusgang(Signalkennung k);
// Sets (wert != 0) or clears the input wired to the key.
void SchreibeDigitalEingang(Signalkennung k, int wert);
// Stores the value into the analog PLC input wired to the key.
void SchreibeAnalogEingang(Signalkennung k, float wert);

// ---- extents, mass, axis values --------------------------------------------------
// Mass of a body from its world box.
float KoerperMasse(const Koerperdaten& k);
// Axis value 0..10 of the element's first translational / rotational axis.
float LeseAchswertLinear(const Koerperdaten& k);
float LeseAchswertLinear(const Komponentendaten& k);
float LeseAchswertRotation(const Koerperdaten& k);
float LeseAchswertRotation(const Komponentendaten& k);
// The landing angle on leaving a curved belt: the nearest multiple of 30.
float RasteGleitwinkel(float winkel);
// "start:length" of an RFID head or medium; false for a malformed text.
bool LeseRFIDBereich(const char* text, int& start, int& laenge);

// ---- the step --------------------------------------------------------------------
class Stationssimulation {
 public:
  explicit Stationssimulation(int station = 0);
  int Station() const { return station_; }

  // One frame of the station.
  void AktualisiereSimulation();

  // Scene object members the step reads.
  float Linearfaktor = 1.0f;
  float Rotationsfaktor = 0.2f;
  float Fuehrungsgeschwindigkeit = 1.0f;
  float Fuehrungsfaktor = 1.0f;
  float Kontaktabstand = 0.02f;
  float Haltabstand = 0.02f;
  float Dimmwert = 0.0f;
  int Klickelement = -1;
  int Klickkomponente = -1;
  int Leertaste = 0;  // the view reports the space bar held down
  int Mitnahmeerlaubt = 1;
  int SchiebenErlaubt = 1;
  int Fallsperre = 0;
  int Kontaktmodus = 0;
  // Set while the step probes contacts: the body check then leaves the
  // elements mounted on the body alone.
  int Tastbetrieb = 0;
  // Pushes nested deeper than this, and retries nested deeper, are refused.
  static constexpr int Schubgrenze = 16;

  Elementbeziehungen Beziehungen;
  // The queries of the step; the station's collision detection unless set.
  Kollisionsabfrage* Kollision = nullptr;
  // Moves a part onto a partner in another station (after the body walk);
  // the installed hook of every station when not set.
  Stationswechselhaken Stationswechsel;
  // The structure tree shows the new mounting.
  std::function<void()> StrukturGeaendert;

  // ---- routines of the step, open for the tests ----
  // Moves the element by s along the world direction welt (lokal: the same
  // direction in its placement frame) as far as nothing is in the way,
  // pushing free elements it touches; false when refused.
  bool BewegeKoerperLinear(Elementverweis e, float s, const float welt[3], const float lokal[3]);
  // Turns the element by grad about its axis achse (welt: that axis in the
  // world) as far as nothing is in the way, pushing free elements along the arc.
  bool BewegeKoerperCircular(Elementverweis e, float grad, int achse, const float welt[3]);
  int Strahl(Elementverweis e, const float richtung[3], const float ursprung[3], float& abstand, int art);
  // The check of the element's kind: a body or a component.
  int PruefeElementLinear(Elementverweis e, const float schritt[3], float& frei, int filter);
  // Nearest body in the way of the body moving by v, with the free elements
  // mounted on it (stripped off when they are stopped, blocking when held).
  int PruefeLinearbewegungKoerper(int koerper, const float v[3], float& frei, int filter);
  int PruefeLinearbewegungKomponente(int komponente, const float v[3], float& frei, int filter);
  int PruefeCircularbewegung(int koerper, const float achse[3], float& frei, int filter);
  // Nearest hit of the members' rays; kind 4 (infrared) and 5 (magnetic)
  // count only hits on emitting elements.
  int ErmittleAbstandKomponente(int komponente, const float richtung[3], float& abstand, int art);
  // Free angle (degrees) of the component's members turning about the world
  // axis (length: the angle) through the world point zentrum.
  int PruefeCircularKomponente(int komponente, const float zentrum[3], const float achse[3], float& frei, int filter);
  // One belt step of a free element resting on the running belt body: along
  // a straight belt (a box) or round a curved one (a tube segment).
  void FoerdereAufBand(Elementverweis e, int band);
  // The element leaves the curved belt body for a new support: within the
  // last 20 degrees of the arc it is put at the exit, its angle snapped.
  void FoerdereAusKurve(Elementverweis e, int band);
  float ErmittleMasse(Elementverweis e);
  float ErmittleMasseMitAnhang(Elementverweis e);
  float ErmittleAusdehnungUndMasse(int komponente, float box[6]);
  float Hoehe(Elementverweis e);
  void SetzeQuelleSenkeTeil(Elementverweis teil, Elementverweis element, int setzen);
  // Whether the element and its partner touch: the ray up from the element
  // meets the partner, or the ray down from the partner meets the element.
  bool PruefeKontakt(Elementverweis e, Elementverweis teil);
  // Puts the part (of height teilhoehe) centred on top of the element ziel
  // and mounts it there.
  void LegeAuf(Elementverweis teil, Elementverweis ziel, float teilhoehe);
  // State display (lamp on) and its first state value of the component and,
  // recursively, of all its members.
  void SetzeZustandsanzeige(Elementverweis komponente, int anzeige, float wert);

 private:
  template <class E>
  void Elementphase(E& e, Elementverweis ref);
  template <class E>
  void FreiesElement(E& e, Elementverweis ref);
  template <class E>
  int Ausloesung(E& e, Elementverweis ref, Eigenschaft& p, const Einheitsvektoren& w, int& sps);
  template <class E>
  void Achse(E& e, Elementverweis ref, Eigenschaft& p, int aktiv, const Einheitsvektoren& w);
  template <class E>
  void Aktor(E& e, Elementverweis ref, Eigenschaft& p, int aktiv, int sps, const Einheitsvektoren& w);
  template <class E>
  void Sensor(E& e, Elementverweis ref, Eigenschaft& p, const Einheitsvektoren& w);
  template <class E>
  void Senke(E& e, Elementverweis ref, Eigenschaft& p);
  template <class E>
  void Freigabe(E& e, Elementverweis ref);
  void Umhaengen(Elementverweis e, Elementverweis basis);
  // The free elements mounted on the mover, checked for its move by v.
  int PruefeMitgefuehrte(Elementverweis mover, const float v[3], int treffer, float& frei, bool komponente);
  // Enters the pusher in the list of t (when there is room) and clamps t
  // once the owners of its pushers meet; false when a list could not be had.
  bool MerkeSchieber(Elementverweis t, Elementverweis schieber, bool drehung);
  void Protokolliere(Elementverweis haupt, Elementverweis objekt, float abstand, const float richtung[3]);
  Kollisionsabfrage& Abfrage();
  // Direction of the running belt body (1 forward, -1 backward, 0 none).
  int Bandrichtung(const Koerperdaten& band) const;
  void Neuzeichnen(Elementverweis e);
  template <class E>
  void KippeVomBand(E& e, Elementverweis ref, Koerperdaten& band, const Einheitsvektoren& wb);
  // The body below the element as the ray straight down sees it.
  int Unterlage(Elementverweis e, int unter);
  float GroessteAusdehnung(Elementverweis e);
  // A component on a straight belt keeps its lateral pose; true when it
  // was given back.
  bool Bahnlage(Komponentendaten& e, const Einheitsvektoren& el1, const Einheitsvektoren& wb, float schritt);
  struct Foerderlage {
    Koerperdaten* Band = nullptr;
    int Richtung = 0;
    Einheitsvektoren Element, Achsen, Bandrahmen;
  };
  // The common start of conveying: false when the belt carries nothing.
  bool Foerderbeginn(Elementverweis e, int band, Foerderlage& l);

  int station_;
  int letzteAnzahlen_[2] = {-1, -1};
  bool bewegt_ = false;
  int schiebetiefe_ = 0;
  int schubtiefe_ = 0;
  int wiederholtiefe_ = 0;
  int letzterKlick_[2] = {-1, -1};
  Szenenkollision kollision_;
  struct Umzug {
    Elementverweis Teil;
    Stationselementverweis Partner;
    Elementverweis Senke;
    int Eigenschaft;
  };
  Umzug umzuege_[16];
  int umzugsanzahl_ = 0;
};

// One simulation per station, for the scene views.
Stationssimulation& Simulation(int station);
void SetzeSimulationenZurueck();
// One frame of the station with the scene object's speed factors.
void SimuliereStation(int station, float linearfaktor, float rotationsfaktor, float fuehrungsgeschwindigkeit);

// What the scene view hands to each frame of its station.
struct Ansichtseingaben {
  float Linearfaktor = 1.0f;
  float Rotationsfaktor = 0.2f;
  float Fuehrungsgeschwindigkeit = 1.0f;
  int Klickelement = -1;     // body pressed with the mouse, -1 none
  int Klickkomponente = -1;  // component pressed with the mouse (index or reference), -1 none
  int Leertaste = 0;         // space bar held down in the view
  int Fallsperre = 0;        // the property dialog is open
};
void SimuliereStation(int station, const Ansichtseingaben& eingaben);
