#pragma once
// Message boxes of the application shell, shown through the message-box
// service; the caption of the shell's boxes is "Simulation Korvanta".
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
}  // namespace Meldungsart

namespace Antwort {
using namespace ID;
inline constexpr int Abbrechen = ID::Cancel;
inline constexpr int Ja = ID::Yes;
inline constexpr int Nein = ID::No;
}  // namespace Antwort

// Shows a message; returns the answer.
int ZeigeMeldung(const std::string& text, int art = Meldungsart::Ok, const std::string& titel = ShellTitel);
