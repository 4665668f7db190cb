#include "app/ui/Fremdbefehle.h"

#include "model/Globals.h"

namespace {
std::map<int, Fremdbefehl> befehle;
const bool gemeldet = MeldeRuecksetzer([] { befehle.clear(); });
}  // namespace

std::map<int, Fremdbefehl>& Fremdbefehle() { return befehle; }
