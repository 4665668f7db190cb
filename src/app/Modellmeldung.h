#pragma once
// The messages of the model routines (capacities, consistency reports),
// shown with an OK button through the program's message service.

#include <string>

#include "app/Meldung.h"

inline constexpr const char* ModellTitel = ShellTitel;

void ZeigeModellmeldung(const std::string& text, const std::string& titel);
