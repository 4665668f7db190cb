#pragma once
// What the two component dialogs decide without a window: the group's
// symbol, the checks on OK and the texts they show. The dialogs only show
// these fields and call these routines.
#include <string>

// Fields of "Komponente erstellen".
struct KomponenteErstellenAngaben {
  int Station = 0;
  std::string Bezeichnung = "Bezeichnung / Kommentar";
  std::string Name = "Neue Komponente";
  std::string Gruppe = "Neue Gruppe";
  int Symbol = 31;
  bool LokalNichtErlaubt = false;
  int Verfuegbarkeit = 0;  // 1 "Lokal", 0 "Komponente"
  bool GruppeBekannt = false;
};

// The group text as the user left it: blanks cut at both ends; symbol and
// known flag from the catalogue group of that name, else symbol 29.
// Returns whether "Ändern" is enabled.
bool BewerteGruppe(KomponenteErstellenAngaben& a, const std::string& gruppentext);

enum class Fehlfeld { Keines, Name, Gruppe };

// OK of "Komponente erstellen" with the texts typed; lokal is the check of
// "Lokal". On a refusal shows the warning and names the field that takes the
// focus; the fields keep what was typed. Keines: the fields hold the result.
Fehlfeld PruefeKomponenteErstellen(KomponenteErstellenAngaben& a, const std::string& name,
                                   const std::string& bezeichnung, const std::string& gruppe, bool lokal);

// A text over 32 characters cut to its first 29 followed by " ...".
std::string KuerzeText(const std::string& text);
// The label as "Komponente parametrieren" hands it back: trimmed, then cut
// as KuerzeText.
std::string KuerzeBezeichnung(const std::string& text);

// Fields of "Komponente parametrieren".
struct KomponenteParametrierenAngaben {
  int Station = 0;
  std::string Bezeichnung;
  std::string Name;
  std::string Gruppe;
  std::string Basis = "Weltkoordinaten";
  float Position[3] = {};
  float Orientierung[3] = {};
  float Drehpunkt[3] = {};
};
// The name and group lines of "Komponente parametrieren".
std::string KomponentennameText(const std::string& name);
std::string KomponentengruppeText(const std::string& gruppe);

// Blanks and tabs cut at both ends.
std::string OhneRandblanks(const std::string& text);
