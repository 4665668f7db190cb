#pragma once
// Find, replace and renumbering in one robot program, and how a program or
// a list is cut into printed pages. Editor positions are UTF-16 code units,
// as the editor counts them.
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxSuchtextlaenge = 127;
inline constexpr const char* NichtGefundenText = "Suchbegriff nicht gefunden !";
inline constexpr const char* SchrittweiteNullText = "Schrittweite 0 ist nicht möglich !";

// Position of the first match of such in text[anfang, ende), ignoring case
// (the letters Windows-1252 holds); -1 when there is none or such is empty.
int SucheText(std::u16string_view text, int anfang, int ende, std::u16string_view such);
// The matches a replacement of the range takes, one behind the other, as
// positions in the unchanged text: what a replacement inserts is never
// searched again, so the repetition ends.
std::vector<int> FindeErsetzungen(std::u16string_view text, int anfang, int ende, std::u16string_view such);
// The text with those matches replaced.
std::u16string ErsetzeAlle(std::u16string_view text, int anfang, int ende, std::u16string_view such,
                           std::u16string_view ersatz);

// True for a non-empty text of only 0-9, "+" and "-".
bool IstNummer(std::string_view text);
// Index of the first character that is none of those; -1 when there is none.
int ErmittleNummernende(std::string_view text);
// The integer at the start of a text (sign, digits), 0 without one; bounded
// to the int range.
long long LiesGanzzahl(std::string_view text);

// Start and step of a renumbering from the dialog's texts (absolute values).
// Empty texts end the command (Abbruch); step 0 is refused.
enum class Nummerierungseingabe { Gueltig, Abbruch, SchrittweiteNull };
Nummerierungseingabe LiesNummerierung(std::string_view startText, std::string_view schrittText, long long& start,
                                      long long& schritt);
// Line i becomes start + i * step followed by its text behind its old
// number; every GOTO and GOSUB target (also ON lists, one-line IF and DEF
// ACT) that is the old number of a line takes that line's new number. The
// rest of each line, comments and strings included, stays as it was.
std::vector<std::string> NummeriereNeu(const std::vector<std::string>& zeilen, long long start, long long schritt);

// Printing: one lines-per-page figure for the page count and the cut.
inline constexpr int DruckzeilenProSeite = 65;
int Seitenanzahl(int zeilen, int proSeite);  // at least 1
struct Seitenbereich {
  int erste = 0;  // first line of the page
  int ende = 0;   // one past its last line
};
Seitenbereich BereichDerSeite(int seite, int zeilen, int proSeite);  // seite from 1
// "<robot>, Programm %d, Seite %d von %d" and "Seite %d von %d".
std::string Programmkopf(const std::string& robotername, int programm, int seite, int seiten);
std::string Seitenfuss(int seite, int seiten);
