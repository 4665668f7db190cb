#include "project/Meldung.h"

#include "app/Meldung.h"

namespace projekt {

void MeldeFehler(const std::string& text) { ZeigeMeldung(text, Meldungsart::Ok | Meldungsart::Fehler, Produkttitel); }

bool FrageJaNein(const std::string& text) {
  return ZeigeMeldung(text, Meldungsart::JaNein | 0x20, Produkttitel) == Antwort::Ja;
}

void MeldeSpeichermangel(const std::string& marke) {
  ZeigeMeldung("Ben\xC3\xB6tigter Speicher nicht zugeteilt in:\n\n" + marke, Meldungsart::Ok, "Fehlermeldung");
}

std::string SchreibfehlerText(const std::string& pfad) {
  return "Die Datei\n" + pfad + "\nkonnte nicht geschrieben werden.\nDie bisherige Fassung bleibt erhalten.";
}

}  // namespace projekt
