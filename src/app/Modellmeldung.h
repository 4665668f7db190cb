#pragma once
// The messages of the model routines (capacities, consistency reports),
// shown with an OK button through the program's message service.

#include <string>

inline constexpr const char* ModellTitel = "Simulation Korvanta";

void ZeigeModellmeldung(const std::string& text, const std::string& titel);
