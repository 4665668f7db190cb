/*
 * Moves the eye on a sphere about the target, which itself stays put. The offset from target to
 * eye is split into distance, azimuth and elevation, changed by wheel and drag, and put together
 * again. The wheel comes first, so a drag in the same step uses the new distance.
 */
#include "catalog/Vorschaukamera.h"

#include <cmath>

namespace {

float Vorzeichen(int v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

float Kameraazimut(float x, float z) {
  // Handled apart because the quotient below would divide by zero.
  if (x == 0.0f) return z >= 0.0f ? 1.57f : 4.71f;
  const float a = std::atan(std::fabs(z) / std::fabs(x));
  if (x >= 0.0f && z >= 0.0f) return a;
  if (x < 0.0f && z >= 0.0f) return 3.14f - a;
  if (x < 0.0f) return a + 3.14f;
  return 6.28f - a;
}

void BewegeKamera(Vorschaukamera& k, const Mausschritt& m, float rotX, float rotY, float rotZ) {
  float v[3] = {k.Auge[0] - k.Ziel[0], k.Auge[1] - k.Ziel[1], k.Auge[2] - k.Ziel[2]};
  float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  float h = std::sqrt(v[0] * v[0] + v[2] * v[2]);
  float phi = Kameraazimut(v[0], v[2]);
  const float theta = h == 0.0f ? (v[1] >= 0.0f ? 1.57f : -1.57f) : std::atan(v[1] / h);
  if (m.dw != 0) {
    // With r = 5 and a step of 10 inward the result is |5 - 10| = 5, so zooming past the target
    // does not turn the view round.
    const float neu = std::fabs(r + Vorzeichen(m.dw) * rotZ);
    // The eye never lands on the target: such a step keeps the distance.
    if (neu > 0.0f) r = neu;
    h = std::fabs(std::cos(theta) * r);
    v[0] = std::cos(phi) * h;
    v[1] = std::sin(theta) * r;
    v[2] = std::sin(phi) * h;
  }
  if (m.Links) {
    // Movements of up to 3 are ignored, so a nearly straight drag turns about one axis only.
    if (std::abs(m.dx) > 3) {
      phi -= Vorzeichen(m.dx) * 2.0f * 3.14f * rotX / 360.0f;
      if (phi < 0.0f) phi += 6.28f;
      if (phi > 6.28f) phi -= 6.28f;
      v[0] = std::cos(phi) * h;
      v[2] = std::sin(phi) * h;
    }
    if (std::abs(m.dy) > 3) {
      float t = theta + Vorzeichen(m.dy) * 2.0f * 3.14f * rotY / 360.0f * k.Oben;
      const bool pol = t > 1.57f || t < -1.57f;
      // Past the pole the elevation is folded back: 1.70 becomes 1.44, and the eye continues on
      // the opposite side with the up sign reversed.
      if (t > 1.57f) t = 3.14f - t;
      if (t < -1.57f) t = -3.14f - t;
      h = std::fabs(std::cos(t) * r);
      const float seite = pol ? -1.0f : 1.0f;
      v[0] = seite * std::cos(phi) * h;
      v[1] = std::sin(t) * r;
      v[2] = seite * std::sin(phi) * h;
      if (pol) k.Oben = -k.Oben;
    }
  }
  for (int a = 0; a < 3; ++a) k.Auge[a] = k.Ziel[a] + v[a];
}
