#pragma once
// Headless model of a station's STL program text: its lines with their
// colouring, as the compiler leaves them. The editor window mirrors it.
// Lines are held as Windows-1252 bytes, one byte per character, as in the
// program document; they never contain a line break.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A run of characters of one line in one colour class (FarbeRot .. FarbeBausteinwort).
struct StlFarbabschnitt {
  int Start = 0;
  int Laenge = 0;
  int32_t Farbklasse = 1;
  friend bool operator==(const StlFarbabschnitt&, const StlFarbabschnitt&) = default;
};

class StlTextModell {
 public:
  StlTextModell();
  explicit StlTextModell(std::string_view text);

  // Splits at CR LF, LF or a lone CR; an empty text is one empty line.
  void SetzeText(std::string_view text);
  // Lines joined with CR LF.
  std::string Text() const;
  // The same for the window, which shows UTF-8; characters Windows-1252 cannot
  // hold become "?".
  void SetzeTextUtf8(std::string_view text);
  std::string TextUtf8() const;
  std::string ZeileUtf8(int zeile) const;

  int Zeilenanzahl() const { return static_cast<int>(zeilen_.size()); }
  bool IstZeile(int zeile) const { return zeile >= 0 && zeile < Zeilenanzahl(); }
  // Text of a line without its paragraph mark; empty for a line that does not exist.
  const std::string& Zeile(int zeile) const;
  // The line as the compiler reads it: its text and the paragraph mark "\r",
  // cut to at most `grenze` characters.
  std::string LiesZeile(int zeile, size_t grenze = 256) const;

  // Plain edits (as typed): the line loses its colouring.
  void SetzeZeile(int zeile, std::string text);
  void FuegeZeileEin(int zeile, std::string text);
  void LoescheZeile(int zeile);

  // The compiler's rewrite of a line: canonical text, colour runs and the RTF
  // fragment that the editor streams in.
  void ErsetzeZeile(int zeile, std::string text, std::vector<StlFarbabschnitt> farben, std::string rtf);
  // Error format over the whole line; text and layout stay.
  void MarkiereRot(int zeile);

  bool IstRot(int zeile) const;
  const std::vector<StlFarbabschnitt>& Farben(int zeile) const;
  const std::string& Rtf(int zeile) const;
  // Counts every change of the line; the editor uses it to find what to mirror.
  uint64_t Version(int zeile) const;
  // Counts every change of the whole text.
  uint64_t Aenderungen() const { return aenderungen_; }

  // Called with the line number after every change of one line, and with -1
  // after the whole text was replaced or lines were inserted or removed.
  std::function<void(int)> BeiAenderung;

 private:
  struct ZeileDaten {
    std::string Text;
    std::vector<StlFarbabschnitt> Farben;
    std::string Rtf;
    bool Rot = false;
    uint64_t Version = 0;
  };
  void melde(int zeile);
  std::vector<ZeileDaten> zeilen_;
  uint64_t aenderungen_ = 0;
};
