#pragma once
// The name a user gives a project in the new-project dialog: every change of
// the name field is checked (letters, digits, blank, underscore and the German
// umlauts, at most 30 characters), a refused change restores the last good
// text. Texts are UTF-8; one character is one code point.

#include <string>

namespace projekt {

inline constexpr int MaxProjektnamenlaenge = 30;

// True for a character the name field takes.
bool IstErlaubtesNamenszeichen(char32_t zeichen);

class Namensfeld {
 public:
  struct Pruefung {
    std::string Meldung;            // the warning to show, empty when none
    bool Wiederherstellen = false;  // the field takes GueltigerName again
  };

  // The dialog opens: nothing valid yet.
  void Oeffne() { gueltig_.clear(); }
  // Checks the field's new text.
  Pruefung Pruefe(const std::string& text);
  // OK: "Roboter" becomes "Robot" in the last good text; true when the field
  // is to show the changed text. The result is then the field's text.
  bool BeiOK(std::string& feldtext) const;
  const std::string& GueltigerName() const { return gueltig_; }

 private:
  std::string gueltig_;
};

// What every caller checks of a name the dialog returned: not empty, not only
// blanks, only the characters the field takes and at most 30 of them. A
// refused name is told to the user; false then.
bool PruefeProjektnamen(const std::string& name);

inline constexpr const char* ZuLangText = "Maximal 30 Zeichen !";
inline constexpr const char* LeererNameText = "Bitte geben Sie einen Projektnamen ein !";
inline constexpr const char* UngueltigerNameText = "Dieser Projektname ist nicht erlaubt !";

}  // namespace projekt
