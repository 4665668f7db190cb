#pragma once
// The global model: fixed-size tables addressed by station number and
// element index, built before anything else runs. ResetGlobals() puts every
// one of them back to its start state (call it in each test's SetUp).

#include "model/Anwendungsdaten.h"
#include "model/Eigenschaft.h"
#include "model/Interfacetabelle.h"
#include "model/Kapazitaeten.h"
#include "model/Roboterdaten.h"
#include "model/SceneRecords.h"
#include "model/Signals.h"
#include "model/SpsSpeicher.h"
#include "model/Stationsdaten.h"
#include "model/Vocabulary.h"

extern Material Materialtabelle[AnzahlMaterialien];
extern TeiletabelleSatz Teiletabelle;
extern RoboterprogrammpufferSatz Roboterprogrammpuffer[AnzahlProgrammpuffer];
extern SpsSpeicher SpsSpeicherTabelle[MaxStationen];
extern Stationsdaten Stationstabelle[MaxStationen];
extern AnwendungsdatenSatz Anwendungsdaten;
// The robots of each station (the robot panel of the station shows them).
extern Roboterbestand Robotertabelle[MaxStationen];
extern Verbindung Verbindungsliste[MaxVerbindungen];
// 1 while the scene window's modeless property dialog is open.
extern int EigenschaftsdialogOffen;

void ResetGlobals();

// State that lives above the model (a core's or the shell's globals and
// installed hooks) registers how to put it back once, when its translation
// unit is linked in; ResetGlobals() runs every registered reset after the
// model's own. Returns true so it can initialise a namespace-scope flag.
bool MeldeRuecksetzer(void (*ruecksetzer)());

inline bool StationGueltig(int station) { return station >= 0 && station < MaxStationen; }
