#include "robotlang/Bedienfeldzustand.h"

#include "model/Globals.h"

namespace {

class OhneBedienfeld final : public IBedienfeldzustand {
 public:
  float Override(int) override { return 100.0f; }
  bool GreiferSchliessen(int, int) override { return false; }
};

OhneBedienfeld g_ohne;
IBedienfeldzustand* g_zustand = nullptr;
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
