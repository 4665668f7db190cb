#pragma once
// The messages of the model routines (capacities, consistency reports),
// shown with an OK button through the program's message service.

#include <functional>
#include <string>

inline constexpr const char* ModellTitel = "Simulation Korvanta";

void ZeigeModellmeldung(const std::string& text, const std::string& titel);

// Where the messages go (tests record them); without one they go to stderr.
using Modellmeldungsausgabe = std::function<void(const std::string& text, const std::string& titel)>;
void SetzeModellmeldungsausgabe(Modellmeldungsausgabe ausgabe);
