#pragma once
// The camera of a scene window and how the mouse moves it: orbit on the
// viewing sphere, pan, zoom, the six view presets, and the pose steps of the
// selected element in part mode. Y is up; the up vector is (0, Oben, 0).

#include <string>

struct Kamera {
  float Auge[3] = {};
  float Ziel[3] = {};
  float Oben = 1.0f;  // 1.0 or -1.0
};

// One reading of the window's mouse: motion since the last reading, the wheel
// and the left button.
struct Mauslesung {
  int dx = 0, dy = 0, dz = 0;
  bool links = false;
};

// The project's mouse settings: step lengths and angle steps in degrees.
struct Mauseinstellungen {
  float LinearX = 0, LinearY = 0, LinearZ = 0;
  float RotationX = 0, RotationY = 0, RotationZ = 0;
};
// The settings of the application state record.
Mauseinstellungen AktuelleMauseinstellungen();

// Azimuth and elevation of v = eye - target, with the program's 3.14 for pi.
float Azimut(float vx, float vz);
float Elevation(float vx, float vy, float vz);

// One timer tick of camera motion from a reading (not in part mode).
// orbit: orbit mode (else linear); rotation: the mouse-rotation switch.
void BewegeKamera(Kamera& k, const Mauslesung& m, bool orbit, bool rotation, const Mauseinstellungen& e);

// The six presets 32804..32809 on the scene extents (xmin, xmax, ymin, ymax,
// zmin, zmax); false for another command.
bool SetzeAnsicht(int befehl, const float ausdehnung[6], Kamera& k);

// The camera of the station record (eye, target, up sign) and back.
Kamera Stationskamera(int station);
void SpeichereStationskamera(int station, const Kamera& k);
// The same for the station's user view ("UserViewportX" .. "UserSign").
Kamera Benutzerkamera(int station);
void SpeichereBenutzerkamera(int station, const Kamera& k);

// The scene extents of a station: -500..500 on each axis, grown by the
// position of every body without owner and of every component.
void ErmittleSzenenausdehnung(int station, float ausdehnung[6]);

// Part mode: the pose X, Y, Z, A, B, C of the element after one reading.
// Returns a bit per changed value (bit 0 X .. bit 5 C). richtung is the
// direction factor of the camera (RichtungsfaktorTeil).
int BewegePose(float pose[6], const Mauslesung& m, bool orbit, float richtung, const Mauseinstellungen& e);
// -1 when the target's Z is below the eye's and their X differ, else +1.
float RichtungsfaktorTeil(const Kamera& k);
// The text of a part tool bar field: "%.2f".
std::string Feldtext(float wert);
