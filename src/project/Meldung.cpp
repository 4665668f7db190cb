/*
 * Passes the project code's errors, yes/no questions and out-of-memory reports on to the
 * application's message functions; the text for a failed write is just built here, and showing it
 * is left to the caller.
 */
#include "project/Meldung.h"

#include "app/Meldung.h"
#include "app/Utilities.h"

namespace projekt {

void MeldeFehler(const std::string& text) { ZeigeMeldung(text, Meldungsart::Ok | Meldungsart::Fehler, Produkttitel); }

bool FrageJaNein(const std::string& text) {
  constexpr int Fragezeichen = 0x20;
  return ZeigeMeldung(text, Meldungsart::JaNein | Fragezeichen, Produkttitel) == Antwort::Ja;
}

void MeldeSpeichermangel(const std::string& marke) { MeldeSpeicherfehler(1, marke.c_str()); }

std::string SchreibfehlerText(const std::string& pfad) {
  return "Die Datei\n" + pfad + "\nkonnte nicht geschrieben werden.\nDie bisherige Fassung bleibt erhalten.";
}

}  // namespace projekt
