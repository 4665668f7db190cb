/*
 * Keeps one process-wide pointer to the installed panel and falls back to a built-in default
 * object while none is set. The pointer is not owned, so whoever installs a panel must take it out
 * before destroying it.
 */
#include "robotlang/Bedienfeldzustand.h"

#include <cstring>

#include "model/Globals.h"
#include "model/Roboterdaten.h"

void IBedienfeldzustand::SetzeBefehlszustand(Roboterdaten& r, int, const char* befehl, int zustand) {
  // The count comes from the record and is clamped to the array. The first matching name wins; an
  // unknown name changes nothing.
  const int n = r.Befehlsanzahl < 0 ? 0 : (r.Befehlsanzahl > MaxBefehlssignale ? MaxBefehlssignale : r.Befehlsanzahl);
  for (int i = 0; i < n; ++i)
    if (std::strncmp(r.Befehlsname[i], befehl, BefehlsnameLaenge) == 0) {
      r.Befehlszustand[i] = zustand;
      return;
    }
}

namespace {

class OhneBedienfeld final : public IBedienfeldzustand {
 public:
  float Override(int) override { return 100.0f; }
  bool GreiferSchliessen(int, int) override { return false; }
};

OhneBedienfeld g_ohne;
IBedienfeldzustand* g_zustand = nullptr;
// Initialising this constant registers a reset that drops the installed panel.
const bool gemeldet = MeldeRuecksetzer([] { g_zustand = nullptr; });

}  // namespace

namespace robotlang {

IBedienfeldzustand* SetzeBedienfeldzustand(IBedienfeldzustand* zustand) {
  IBedienfeldzustand* vorher = g_zustand;
  g_zustand = zustand;
  return vorher;
}

IBedienfeldzustand& Bedienfeldzustand() { return g_zustand ? *g_zustand : g_ohne; }

}  // namespace robotlang
