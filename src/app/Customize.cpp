/*
 * Converts the settings in Anwendungsdaten to the texts and slider positions of the customize
 * dialog and back. LeseAnpassung fills the dialog's values, UebernehmeAnpassung stores them, and
 * NachAnpassen passes the speeds on to the views, so it has to run after the storing. The trip is
 * not exact, since fractions and in-between slider values are cut off on the way out.
 */
#include "app/Customize.h"

#include <cstdlib>

#include "app/SimulationReset.h"
#include "model/Globals.h"
#include "platform/text/CNumbers.h"

using text::AtofC;
using text::AtoiC;
using text::FormatC;

namespace {

// Cuts down to whole tens and limits the result to the slider's range: 57 gives 5, 250 gives 10
// and -30 gives 0.
int Schieber(float einstellung) {
  int p = static_cast<int>(einstellung / 10.0f);
  return p < 0 ? 0 : (p > 10 ? 10 : p);
}

}  // namespace

Anpassung LeseAnpassung() {
  const auto& d = Anwendungsdaten;
  Anpassung a;
  const float linear[3] = {d.MausLinearX, d.MausLinearY, d.MausLinearZ};
  const float rotation[3] = {d.MausRotationX, d.MausRotationY, d.MausRotationZ};
  for (int i = 0; i < 3; ++i) {
    // The cast drops the fraction, so 2.7 is shown as "2" and is stored as 2 if the user confirms.
    a.mausLinear[i] = FormatC("%d", static_cast<int>(linear[i]));
    a.mausRotation[i] = FormatC("%d", static_cast<int>(rotation[i]));
  }
  a.simulationsschieber = Schieber(d.ExecVelocity);
  a.fuehrungsschieber = Schieber(d.LeadVelocity);
  a.simulationsprozent = Prozenttext(d.ExecVelocity);
  a.fuehrungsprozent = Prozenttext(d.LeadVelocity);
  a.framerate = FormatC("%d", d.Framerate);
  a.backups = d.Zustandsflags[Zustand::BackupsAnzeigen] != 0;
  a.lichtquelle = d.Lichtquelle >= 0 && d.Lichtquelle <= 2 ? Lichtquellen[d.Lichtquelle] : "";
  a.logPixel = FormatC("%.1f", static_cast<double>(d.LogPixelX));
  return a;
}

void UebernehmeAnpassung(const Anpassung& a) {
  auto& d = Anwendungsdaten;
  float* linear[3] = {&d.MausLinearX, &d.MausLinearY, &d.MausLinearZ};
  float* rotation[3] = {&d.MausRotationX, &d.MausRotationY, &d.MausRotationZ};
  for (int i = 0; i < 3; ++i) {
    *linear[i] = static_cast<float>(AtofC(a.mausLinear[i]));
    *rotation[i] = static_cast<float>(AtofC(a.mausRotation[i]));
  }
  // Only the slider position counts; the percent texts are not read back. A setting of 57 shown at
  // position 5 is therefore stored as 50.
  d.ExecVelocity = static_cast<float>(a.simulationsschieber) * 10.0f;
  d.LeadVelocity = static_cast<float>(a.fuehrungsschieber) * 10.0f;
  long long rate = AtoiC(a.framerate);
  rate = rate < 0 ? -rate : rate;
  // The sign was dropped above, so "-25" gives 25. Zero, which also stands for text that is no
  // number, becomes 30, and larger values are capped to fit 32 bits.
  d.Framerate = rate == 0 ? 30 : static_cast<std::int32_t>(rate > 0x7FFFFFFF ? 0x7FFFFFFF : rate);
  d.Zustandsflags[Zustand::BackupsAnzeigen] = a.backups ? 1 : 0;
  // A text matching none of the three names leaves the light source as it was.
  for (int i = 0; i < 3; ++i)
    if (a.lichtquelle == Lichtquellen[i]) d.Lichtquelle = i;
  d.LogPixelX = static_cast<float>(AtofC(a.logPixel));
}

std::string Prozenttext(float einstellung) { return FormatC("%.2f %%", static_cast<double>(einstellung)); }

// The zeros are literal text, since positions are whole tens: 5 gives "50.00 %".
std::string Schiebertext(int position) { return FormatC("%d.00 %%", position * 10); }

void NachAnpassen(bool ok) {
  if (!ok) return;
  // A paused scene stays frozen; the new speeds apply when it resumes.
  if (Anwendungsdaten.Zustandsflags[Zustand::Pause] == 0) SetzeGeschwindigkeitenAllerAnsichten();
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
}
