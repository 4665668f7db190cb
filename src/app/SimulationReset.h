#pragma once
// Resetting the simulation of every open station, the pause, the piles of
// free elements, the process images and the producer and clone lists.
#include "model/Kapazitaeten.h"

// rebuild 1: rebuild the scenes and let the views draw again; 0: leave them
// stopped (while a project closes).
void SetzeSimulationZurueck(int rebuild);
void NimmInStapelAuf(int station, Elementverweis element);
void BereinigeStapel(int station, int minimum);
void EntferneAusStapel(int station, Elementverweis element);
void HebePauseAuf();
// The pause command: toggles the pause.
void SchaltePause();
// The reset command: stop when running, end a pause, reset.
void OnSimulationZuruecksetzen();
void LoescheProzessabbilder(int eingaenge);
void MarkiereElement(int station, Elementverweis element, int ein);
// station -1: all stations.
void HebeErzeugerAuf(int station);
// Gives every ready scene view its speeds from the settings.
void SetzeGeschwindigkeitenAllerAnsichten();
