/*
 * Turns mouse readings into camera moves or pose changes, sets the standard views and keeps
 * cameras in the station table. Camera moves work on the offset from target to eye, taken apart
 * into distance, azimuth and elevation and put together again after each step. Only the sign of a
 * mouse reading counts once it passes a threshold; the step size comes from the mouse settings.
 * The scene extents have the layout that SetzeAnsicht expects, so they can serve as its input.
 */
#include "simwindow/Navigation.h"

#include <cmath>
#include <cstdio>

#include "model/Globals.h"
#include "model/Modellschleifen.h"

namespace {

// Rounded on purpose of consistency with the literals 4.71 and 6.28 below, which are 1.5 and 2
// times this value; change them only together.
constexpr float Pi = 3.14f;
constexpr float HalbPi = 1.57f;

float Vorzeichen(int v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// v scaled to the length |laenge|, unchanged when it is zero.
void Skaliere(float v[3], float laenge) {
  const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n == 0.0f) return;
  const float f = std::fabs(laenge) / n;
  for (int i = 0; i < 3; ++i) v[i] *= f;
}

// Keeps the sign: 370 becomes 10 and -370 becomes -10.
float Rest360(float w) { return std::fmod(w, 360.0f); }

}  // namespace

Mauseinstellungen AktuelleMauseinstellungen() {
  const AnwendungsdatenSatz& a = Anwendungsdaten;
  return {a.MausLinearX, a.MausLinearY, a.MausLinearZ, a.MausRotationX, a.MausRotationY, a.MausRotationZ};
}

// Angle in radians from +X towards +Z, between 0 and 6.28. The quadrant is restored from the
// signs: (-1, 1) gives 3.14 - 0.785 = 2.355. vx = 0 is handled first because it would divide by
// zero.
float Azimut(float vx, float vz) {
  if (vx == 0.0f) return vz >= 0.0f ? HalbPi : 4.71f;
  const float a0 = std::atan(std::fabs(vz) / std::fabs(vx));
  if (vx >= 0.0f && vz >= 0.0f) return a0;
  if (vx <= 0.0f && vz >= 0.0f) return Pi - a0;
  if (vx <= 0.0f && vz < 0.0f) return a0 + Pi;
  return 6.28f - a0;
}

// Straight above or below the target there is no horizontal part to divide by, so the result is a
// quarter turn; a zero vector counts as up.
float Elevation(float vx, float vy, float vz) {
  const float h = std::sqrt(vx * vx + vz * vz);
  if (h == 0.0f) return vy >= 0.0f ? HalbPi : -HalbPi;
  return std::atan(vy / h);
}

// Zoom comes first, since orbiting and panning use the distance f and horizontal distance h it
// leaves. Zoom needs no button, the other two need the left one.
void BewegeKamera(Kamera& k, const Mauslesung& m, bool orbit, bool rotation, const Mauseinstellungen& e) {
  float v[3] = {k.Auge[0] - k.Ziel[0], k.Auge[1] - k.Ziel[1], k.Auge[2] - k.Ziel[2]};
  float f = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  float h = std::sqrt(v[0] * v[0] + v[2] * v[2]);
  float a = Azimut(v[0], v[2]);
  const float b = Elevation(v[0], v[1], v[2]);

  if (m.dz != 0) {
    const float schritt = orbit ? e.RotationZ : e.LinearZ;
    // The absolute value keeps the distance positive: at 100 a step of -300 gives 200, on the same
    // side of the target because the angles are unchanged.
    const float neu = std::fabs(Vorzeichen(m.dz) * schritt + f);
    // A step that would put the eye on the target keeps the distance.
    if (neu > 0.0f) f = neu;
    h = std::fabs(std::cos(b) * f);
    v[0] = std::cos(a) * h;
    v[1] = std::sin(b) * f;
    v[2] = std::sin(a) * h;
  }

  if (orbit && rotation && m.links) {
    if (std::abs(m.dx) > 3) {
      // The setting is in degrees and converted to radians here. The height v[1] stays, as turning
      // about the vertical changes neither elevation nor h.
      a -= Vorzeichen(m.dx) * 2.0f * Pi * e.RotationX / 360.0f;
      if (a < 0.0f) a += 6.28f;
      if (a > 6.28f) a -= 6.28f;
      v[0] = std::cos(a) * h;
      v[2] = std::sin(a) * h;
    }
    if (std::abs(m.dy) > 3) {
      // Oben (1 or -1) reverses the vertical turn while the picture is upside down, so a continued
      // drag goes on in the same sense past the pole.
      float c = b + Vorzeichen(m.dy) * 2.0f * Pi * e.RotationY / 360.0f * k.Oben;
      if (c > HalbPi || c < -HalbPi) {
        // Over a pole: the picture turns upside down and goes on beyond it.
        c = (c > HalbPi ? Pi : -Pi) - c;
        // Example: 1.60 was mirrored to 3.14 - 1.60 = 1.54. The negated cosine and sine below put
        // the eye at the opposite azimuth.
        k.Oben = -k.Oben;
        h = std::fabs(std::cos(c) * f);
        v[0] = -std::cos(a) * h;
        v[1] = std::sin(c) * f;
        v[2] = -std::sin(a) * h;
      } else {
        h = std::fabs(std::cos(c) * f);
        v[0] = std::cos(a) * h;
        v[1] = std::sin(c) * f;
        v[2] = std::sin(a) * h;
      }
    }
  }
  for (int i = 0; i < 3; ++i) k.Auge[i] = k.Ziel[i] + v[i];

  if (!orbit && m.links) {
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (std::abs(m.dx) > 3) {
      // (vz, -vx) is horizontal and perpendicular to the line of sight, so this shifts sideways.
      p[0] = Vorzeichen(m.dx) * v[2];
      p[2] = -Vorzeichen(m.dx) * v[0];
      Skaliere(p, 2.0f * e.LinearX);
    }
    if (std::abs(m.dy) > 3) {
      // Also perpendicular to the line of sight, but in the vertical plane through it. All three
      // components are set, replacing a sideways shift from dx.
      const float q = -Vorzeichen(m.dy) * v[1];
      p[0] = std::cos(a) * q;
      p[1] = Vorzeichen(m.dy) * h;
      p[2] = std::sin(a) * q;
      Skaliere(p, 2.0f * e.LinearY);
    }
    // Eye and target move by the same amount, which preserves distance and viewing direction.
    for (int i = 0; i < 3; ++i) {
      k.Auge[i] += p[i];
      k.Ziel[i] += p[i];
    }
  }
}

// e holds minimum and maximum for X, Y and Z in turn. Example for 32804 with -500 to 500 on each
// axis: target Z is -500 and eye Z is -500 + 3 * 1000 = 2500. An unknown command leaves the camera
// untouched.
bool SetzeAnsicht(int befehl, const float e[6], Kamera& k) {
  const float xc = (e[0] + e[1]) / 2, yc = (e[2] + e[3]) / 2, zc = (e[4] + e[5]) / 2;
  const float dx = e[1] - e[0], dy = e[3] - e[2];
  auto setze = [&k](float tx, float ty, float tz, float ax, float ay, float az) {
    k.Ziel[0] = tx;
    k.Ziel[1] = ty;
    k.Ziel[2] = tz;
    k.Auge[0] = ax;
    k.Auge[1] = ay;
    k.Auge[2] = az;
  };
  switch (befehl) {
    case 32804:
      setze(xc, yc, e[4], xc, yc, e[4] + 3 * dx);
      break;
    case 32805:
      setze(xc, yc, e[5], xc, yc, e[5] - 3 * dx);
      break;
    case 32806:
      setze(e[1], yc, zc, e[1] - 3 * dx, yc, zc);
      break;
    case 32807:
      setze(e[0], yc, zc, e[0] + 3 * dx, yc, zc);
      break;
    case 32808:
      // The offset of 10 in Z keeps the eye off the exact vertical, so the view has a definite
      // azimuth: 4.71 here, 1.57 for 32809.
      setze(xc, e[2], zc, xc, e[2] + 3 * dy, zc - 10);
      break;
    case 32809:
      setze(xc, e[3], zc, xc, e[3] - 3 * dy, zc + 10);
      break;
    default:
      return false;
  }
  k.Oben = befehl == 32809 ? -1.0f : 1.0f;
  return true;
}

namespace {

// The seven camera values of a station record: eye, target, up sign.
struct Kamerafelder {
  float *ax, *ay, *az, *zx, *zy, *zz, *oben;
};

// The pointers lead into the station record itself, letting Lies and Schreibe share one mapping
// for both camera sets.
Kamerafelder Felder(Stationsdaten& st, bool benutzer) {
  if (benutzer)
    return {&st.UserViewportX, &st.UserViewportY, &st.UserViewportZ, &st.UserLookAtX,
            &st.UserLookAtY,   &st.UserLookAtZ,   &st.UserSign};
  return {&st.ViewportX, &st.ViewportY, &st.ViewportZ, &st.LookAtX, &st.LookAtY, &st.LookAtZ, &st.Sign};
}

Kamera Lies(int station, bool benutzer) {
  Kamera k;
  if (!StationGueltig(station)) return k;
  const Kamerafelder f = Felder(Stationstabelle[station], benutzer);
  k.Auge[0] = *f.ax;
  k.Auge[1] = *f.ay;
  k.Auge[2] = *f.az;
  k.Ziel[0] = *f.zx;
  k.Ziel[1] = *f.zy;
  k.Ziel[2] = *f.zz;
  // Reduced to 1 or -1, with 0 read as upright, because BewegeKamera multiplies the vertical turn
  // by it.
  k.Oben = *f.oben < 0.0f ? -1.0f : 1.0f;
  return k;
}

void Schreibe(int station, bool benutzer, const Kamera& k) {
  if (!StationGueltig(station)) return;
  const Kamerafelder f = Felder(Stationstabelle[station], benutzer);
  *f.ax = k.Auge[0];
  *f.ay = k.Auge[1];
  *f.az = k.Auge[2];
  *f.zx = k.Ziel[0];
  *f.zy = k.Ziel[1];
  *f.zz = k.Ziel[2];
  *f.oben = k.Oben;
}

}  // namespace

Kamera Stationskamera(int station) { return Lies(station, false); }
void SpeichereStationskamera(int station, const Kamera& k) { Schreibe(station, false, k); }
Kamera Benutzerkamera(int station) { return Lies(station, true); }
void SpeichereBenutzerkamera(int station, const Kamera& k) { Schreibe(station, true, k); }

// Starts from a cube of -500 to 500 and only grows, so an empty or invalid station still gives
// SetzeAnsicht a usable size. Positions alone count, not the dimensions of the bodies.
void ErmittleSzenenausdehnung(int station, float e[6]) {
  for (int i = 0; i < 3; ++i) {
    e[2 * i] = -500.0f;
    e[2 * i + 1] = 500.0f;
  }
  if (!StationGueltig(station)) return;
  const Stationsdaten& st = Stationstabelle[station];
  auto wachse = [e](const float p[3]) {
    for (int i = 0; i < 3; ++i) {
      if (p[i] < e[2 * i]) e[2 * i] = p[i];
      if (p[i] > e[2 * i + 1]) e[2 * i + 1] = p[i];
    }
  };
  for (int n = 0; n < Koerperzahl(st); ++n) {
    const Koerperdaten& k = st.Koerperliste[n];
    // Bodies owned by a component are left out; the component's own position is taken below.
    if (k.Mutter == KeinVerweis) wachse(k.Position);
  }
  for (int n = 0; n < Komponentenzahl(st); ++n) wachse(st.Komponentenliste[n].Position);
}

// Equal X of eye and target gives 1 whatever their depth order, as in the view of 32804.
float RichtungsfaktorTeil(const Kamera& k) { return (k.Ziel[2] < k.Auge[2] && k.Ziel[0] != k.Auge[0]) ? -1.0f : 1.0f; }

// pose holds X, Y, Z and then three angles in degrees; bit i of the result says that pose[i] was
// stepped. Example: left button, no orbit, dx = 5, dy = 0, dz = -4 returns 1 + 4 = 5. richtung
// affects X and Z only.
int BewegePose(float pose[6], const Mauslesung& m, bool orbit, float richtung, const Mauseinstellungen& e) {
  int geaendert = 0;
  if (orbit) {
    if (m.links && std::abs(m.dx) > 1) {
      pose[3] = Rest360(pose[3] + Vorzeichen(m.dx) * e.RotationX);
      geaendert |= 1 << 3;
    }
    if (m.links && std::abs(m.dy) > 1) {
      pose[4] = Rest360(pose[4] + Vorzeichen(m.dy) * e.RotationY);
      geaendert |= 1 << 4;
    }
    if (std::abs(m.dz) > 1) {
      pose[5] = Rest360(pose[5] + Vorzeichen(m.dz) * e.RotationZ);
      geaendert |= 1 << 5;
    }
  } else {
    if (m.links && std::abs(m.dx) > 1) {
      pose[0] += Vorzeichen(m.dx) * richtung * e.LinearX;
      geaendert |= 1 << 0;
    }
    if (m.links && std::abs(m.dy) > 1) {
      pose[1] -= Vorzeichen(m.dy) * e.LinearY;
      geaendert |= 1 << 1;
    }
    if (std::abs(m.dz) > 1) {
      pose[2] += Vorzeichen(m.dz) * richtung * e.LinearZ;
      geaendert |= 1 << 2;
    }
  }
  return geaendert;
}

// The largest float needs 39 digits plus sign and decimals, which fits the 64 characters.
std::string Feldtext(float wert) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, "%.2f", static_cast<double>(wert));
  return puffer;
}
