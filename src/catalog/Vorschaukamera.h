#pragma once
// The preview camera moved by the mouse: a wheel step zooms, a drag with
// the left button turns the eye about the target in azimuth and elevation,
// passing over a pole by flipping the up direction.

struct Vorschaukamera {
  float Auge[3] = {500.0f, 500.0f, 500.0f};
  float Ziel[3] = {10.0f, 0.0f, 0.0f};
  float Oben = 1.0f;  // up sign
};

struct Mausschritt {
  int dx = 0;
  int dy = 0;
  int dw = 0;
  bool Links = false;
};

// rotX, rotY in degrees per step; rotZ the zoom step (MausRotationX/Y/Z).
void BewegeKamera(Vorschaukamera& k, const Mausschritt& m, float rotX, float rotY, float rotZ);
// Azimuth of (x, z) with the constants 1.57, 3.14, 4.71 and 6.28.
float Kameraazimut(float x, float z);
