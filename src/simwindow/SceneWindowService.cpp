/*
 * Keeps the registered scene views in order of registration and finds them by station. The
 * pointers are not owned, so a view must call Abmelde before it is destroyed.
 */
#include "simwindow/SceneWindowService.h"

#include <algorithm>

#include "model/Globals.h"
#include "simwindow/Strukturanzeige.h"

namespace {
std::vector<SzenenAnsicht*>& Register() {
  static std::vector<SzenenAnsicht*> ansichten;
  return ansichten;
}
}  // namespace

namespace SceneWindowService {

void Melde(SzenenAnsicht* ansicht) {
  auto& r = Register();
  // A second registration of the same view is ignored and keeps its old place.
  if (std::find(r.begin(), r.end(), ansicht) == r.end()) r.push_back(ansicht);
}

void Abmelde(SzenenAnsicht* ansicht) {
  auto& r = Register();
  r.erase(std::remove(r.begin(), r.end(), ansicht), r.end());
}

std::vector<SzenenAnsicht*> Ansichten(int station) {
  std::vector<SzenenAnsicht*> result;
  for (SzenenAnsicht* a : Register())
    if (a->Station() == station) result.push_back(a);
  return result;
}

SzenenAnsicht* FindeSimulationView(int station) {
  // The station is checked first because it is part of the flag's index.
  if (!StationGueltig(station) || Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] == 0)
    return nullptr;
  for (SzenenAnsicht* a : Register())
    if (a->Station() == station) return a;
  return nullptr;
}

void AktualisiereStationen() { Struktur::AktualisiereStationen(); }

}  // namespace SceneWindowService
