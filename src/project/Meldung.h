#pragma once
// What the project files tell the user, through the platform's message
// service. Texts are UTF-8.

#include <string>

#include "app/Meldung.h"

namespace projekt {

inline constexpr const char* Produkttitel = ShellTitel;

// An error message box with the product title.
void MeldeFehler(const std::string& text);
// The question with Yes and No; true for Yes.
bool FrageJaNein(const std::string& text);
// "Benötigter Speicher nicht zugeteilt in:" with the tag.
void MeldeSpeichermangel(const std::string& marke);

// The message that a file could not be written.
std::string SchreibfehlerText(const std::string& pfad);

}  // namespace projekt
