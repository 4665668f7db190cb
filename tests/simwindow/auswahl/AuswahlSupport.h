#pragma once
// The fixture station of the selection tests (station 0): a free body,
// nested components, a free workpiece resting on a conveyor member, a
// hidden producer template and a plate, each a box with its meshes, and a
// camera that sees them all.

#include <gtest/gtest.h>

#include "model/Globals.h"
#include "platform/d3d/D3DXMath.h"
#include "scene3d/D3DrawSystem.h"

namespace auswahltest {

constexpr int kBreite = 640, kHoehe = 480;

// Bodies.
constexpr int kKlotz = 0;         // free body
constexpr int kGestell = 1;       // in Anlage
constexpr int kBand = 2;          // conveyor member, in Bandgruppe
constexpr int kMotor = 3;         // in Antrieb
constexpr int kWelle = 4;         // in Antrieb
constexpr int kWerkstueck = 5;    // free, resting on kBand
constexpr int kVorlagenteil = 6;  // in the hidden Vorlage
constexpr int kPlatte = 7;        // a plate, free
constexpr int kKoerper = 8;

// Components: Anlage { Gestell, Bandgruppe { Band, Antrieb { Motor, Welle } } }, Vorlage { Vorlagenteil }.
inline const Elementverweis kAnlage = KomponentenVerweis(0);
inline const Elementverweis kBandgruppe = KomponentenVerweis(1);
inline const Elementverweis kAntrieb = KomponentenVerweis(2);
inline const Elementverweis kVorlage = KomponentenVerweis(3);
constexpr int kKomponenten = 4;

// Builds station 0 with its arrays and meshes; the scene window counts as open.
void BaueFixturstation();
// Box body i of size s at position p (relative to its base).
void Quader(int i, const char* name, float sx, float sy, float sz, float px, float py, float pz);
void Komponente(int c, const char* name, std::initializer_list<Elementverweis> mitglieder);
// The camera of the fixture: looking down at the station from the front.
void SetzeKamera(CD3DrawSystem& szene, int breite = kBreite, int hoehe = kHoehe);
// The client point where a world point appears; false behind the eye.
bool Bildpunkt(const CD3DrawSystem& szene, const D3DXVECTOR3& p, int& x, int& y, int breite = kBreite,
               int hoehe = kHoehe);
// The client point of a body's world origin.
void Koerperpunkt(const CD3DrawSystem& szene, int koerper, int& x, int& y, int breite = kBreite, int hoehe = kHoehe);

}  // namespace auswahltest
