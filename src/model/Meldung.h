#pragma once
// The program's message boxes, shown through the message-box service; every
// box is captioned with the product title "Simulation Korvanta" unless a
// caller names another.
#include <string>

#include "platform/services/Services.h"

inline constexpr const char* ShellTitel = "Simulation Korvanta";

// The styles and answers are those of the message-box service.
namespace Meldungsart {
using namespace MB;
inline constexpr int JaNein = MB::YesNo;
inline constexpr int JaNeinAbbrechen = MB::YesNoCancel;
inline constexpr int Warnung = MB::IconWarning;
inline constexpr int Fehler = MB::IconError;
inline constexpr int Information = MB::IconInformation;
inline constexpr int Frage = MB::IconQuestion;
}  // namespace Meldungsart

namespace Antwort {
using namespace ID;
inline constexpr int Abbrechen = ID::Cancel;
inline constexpr int Ja = ID::Yes;
inline constexpr int Nein = ID::No;
}  // namespace Antwort

// Shows a message; returns the answer.
int ZeigeMeldung(const std::string& text, int art = Meldungsart::Ok, const std::string& titel = ShellTitel);

// An error box with OK.
void MeldeFehler(const std::string& text);
// The question with Yes and No; true for Yes.
bool FrageJaNein(const std::string& text);
// "Benötigter Speicher nicht zugeteilt in:" with the tag.
void MeldeSpeichermangel(const std::string& marke);
// The message that a file could not be written.
std::string SchreibfehlerText(const std::string& pfad);
