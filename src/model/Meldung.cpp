/*
 * Sends the model's message boxes through ZeigeMeldung to the message-box service, so the box
 * helpers differ only in style flags; memory shortages go to MeldeSpeicherfehler instead, and
 * SchreibfehlerText only builds a text for its caller.
 */
#include "model/Meldung.h"

#include "model/Utilities.h"
#include "platform/services/Services.h"

int ZeigeMeldung(const std::string& text, int art, const std::string& titel) {
  return ShowMessageBox(text, titel, art);
}

void MeldeFehler(const std::string& text) { ZeigeMeldung(text, Meldungsart::Ok | Meldungsart::Fehler); }

bool FrageJaNein(const std::string& text) {
  return ZeigeMeldung(text, Meldungsart::JaNein | Meldungsart::Frage) == Antwort::Ja;
}

void MeldeSpeichermangel(const std::string& marke) { MeldeSpeicherfehler(1, marke.c_str()); }

std::string SchreibfehlerText(const std::string& pfad) {
  return "Die Datei\n" + pfad + "\nkonnte nicht geschrieben werden.\nDie bisherige Fassung bleibt erhalten.";
}
