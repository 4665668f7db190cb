/*
 * Checks and display texts behind the two component dialogs, with the warning message as the one
 * contact to a window. Typed texts lose their outer blanks first and are then looked up in
 * Komponententabelle by exact name. The OK check writes to the caller's fields after its last
 * refusal, so a caller can show the warning and let the user go on typing. Shortening counts UTF-8
 * characters instead of bytes, so an umlaut is not cut in half.
 */
#include "catalog/Komponentenangaben.h"

#include <cstddef>

#include "catalog/Katalogsymbole.h"
#include "catalog/Katalogtabellen.h"
#include "model/Meldung.h"

namespace {

int KatalogGruppe(const std::string& name) {
  for (int g = 0; g < Komponententabelle.Gruppenanzahl; ++g)
    if (Komponententabelle.Gruppenname[g] == name) return g;
  return -1;
}

void Warne(const std::string& text) { ZeigeMeldung(text, Meldungsart::Warnung, ShellTitel); }

// Start of the n-th UTF-8 character (or the size when the text is shorter).
std::size_t Zeichenanfang(const std::string& text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t zeichen = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "für" is stored as f,
    // C3, BC, r, so its character 2 starts at byte 3.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (zeichen++ == n) return i;
  }
  return text.size();
}

}  // namespace

std::string OhneRandblanks(const std::string& text) {
  const std::size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

bool BewerteGruppe(KomponenteErstellenAngaben& a, const std::string& gruppentext) {
  const std::string gruppe = OhneRandblanks(gruppentext);
  // Reset first, so that a text typed over a known group does not keep that group's symbol.
  a.Symbol = NeueGruppeSymbol;
  a.GruppeBekannt = false;
  const int g = KatalogGruppe(gruppe);
  if (g >= 0) {
    a.Symbol = Komponententabelle.Symbol[g];
    a.GruppeBekannt = true;
  }
  return !a.GruppeBekannt;
}

Fehlfeld PruefeKomponenteErstellen(KomponenteErstellenAngaben& a, const std::string& name,
                                   const std::string& bezeichnung, const std::string& gruppe, bool lokal) {
  const std::string n = OhneRandblanks(name);
  const std::string b = OhneRandblanks(bezeichnung);
  const std::string g = OhneRandblanks(gruppe);
  if (!lokal) {
    if (n.empty() || n == "Neue Komponente") {
      Warne("Sie müssen einen Namen für die Komponente angeben !");
      return Fehlfeld::Name;
    }
    if (g.empty() || g == "Neue Gruppe") {
      Warne("Sie müssen eine Gruppe für die Komponente angeben !");
      return Fehlfeld::Gruppe;
    }
    const int k = KatalogGruppe(g);
    // A group not in the catalogue gives k = -1 and skips the loop, as it cannot hold a duplicate.
    for (int e = 0; k >= 0 && e < Komponententabelle.Eintragsanzahl[k]; ++e)
      if (Komponententabelle.Bezeichnung[k][e] == n) {
        Warne("Die Bezeichnung ," + n + "' existiert bereits in der Gruppe " + g + " !");
        return Fehlfeld::Name;
      }
  }
  a.Bezeichnung = b;
  // The empty texts of a local component are what KomponentennameText and KomponentengruppeText
  // turn into their "Lokale Komponente" lines.
  a.Name = lokal ? std::string() : n;
  a.Gruppe = lokal ? std::string() : g;
  a.Verfuegbarkeit = lokal ? 1 : 0;
  return Fehlfeld::Keines;
}

std::string KuerzeText(const std::string& t) {
  if (Zeichenanfang(t, 32) == t.size()) return t;  // at most 32 characters
  // 40 characters become 29 plus 4, thus 33; cutting that result again yields the same text.
  return t.substr(0, Zeichenanfang(t, 29)) + " ...";
}

std::string KuerzeBezeichnung(const std::string& text) { return KuerzeText(OhneRandblanks(text)); }

std::string KomponentennameText(const std::string& name) {
  return name.empty() ? "Lokale Komponente, kein Name" : name;
}

std::string KomponentengruppeText(const std::string& gruppe) {
  return gruppe.empty() ? "Lokale Komponente, keine Gruppe" : gruppe;
}
