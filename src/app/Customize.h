#pragma once
// The settings of the customize dialog as the dialog shows them, and taking
// them back into the application state.
#include <string>

inline constexpr const char* Lichtquellen[3] = {"Spot", "Smooth", "Night"};

struct Anpassung {
  std::string mausLinear[3];    // "%d"
  std::string mausRotation[3];  // "%d"
  int simulationsschieber = 0;  // 0..10, setting / 10
  int fuehrungsschieber = 0;
  std::string simulationsprozent;  // labels of the sliders: the settings, "%.2f %"
  std::string fuehrungsprozent;
  std::string framerate;  // "%d"
  bool backups = false;
  std::string lichtquelle;  // "Spot", "Smooth", "Night"
  std::string logPixel;     // "%.1f"
};

Anpassung LeseAnpassung();
// OK: stores every setting; texts that are no number count as 0.
void UebernehmeAnpassung(const Anpassung& a);
// Label of a slider when the dialog opens ("50.00 %").
std::string Prozenttext(float einstellung);
// Label while a slider moves: its position x 10 as a whole number.
std::string Schiebertext(int position);
// After the dialog: OK gives the scenes their speeds (unless paused) and
// marks the project changed; Cancel changes nothing.
void NachAnpassen(bool ok);
