#pragma once
// Block table of a station's store and the jump labels of its blocks, kept
// against the program text: headers register blocks in order of their line,
// label definitions register per block, jumps find their label in their block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/SpsSpeicher.h"
#include "softplc/StlTextModell.h"

// The label a line defines: the four letters or digits before the line's first
// ":" when that stands at index 4 or more, outside a comment, and the line has
// no ":=". Upper-cased.
std::optional<std::string> StlMarkeDerZeile(std::string_view zeile);
// True when the line holds "*****" with no "//" in front of it.
bool StlIstKopfzeile(std::string_view zeile);

enum class StlBausteinErgebnis { Registriert, Verschoben, Doppelt, Voll };
enum class StlMarkenErgebnis { Registriert, KeinBaustein, Doppelt, Voll };

class StlBausteintabelle {
 public:
  StlBausteintabelle(SpsSpeicher& speicher, const StlTextModell& modell);

  int Anzahl() const { return speicher_.Laufzeit.Bausteinanzahl; }
  const Baustein& Eintrag(int index) const { return speicher_.Bausteine[index]; }
  void Leere() { speicher_.Laufzeit.Bausteinanzahl = 0; }

  // Registers the header of block (typ, nummer) on `zeile`. A block already
  // known moves to the line unless its old header still stands in the text
  // (declared twice: refused). A 65th block is refused.
  StlBausteinErgebnis SortiereBausteine(int zeile, int32_t typ, int32_t nummer);

  // Index of the block a line belongs to (the nearest header at or above it), -1 none.
  int BausteinZuZeile(int zeile) const;
  // First line behind the block's lines: the next entry's header or the end of the text.
  int Endzeile(int index) const;

  StlMarkenErgebnis LoeseSprungmarkenAuf(int zeile, std::string_view marke);
  // True when `marke` may be defined on `zeile`: no earlier line of the block defines it.
  bool PruefeSprungmarke(std::string_view marke, int index, int zeile);
  // Instruction index of the label line in the block of `zeile`, as eight hex
  // digits; "FFFFFFFF" when the block up to its next header does not define it.
  std::string SucheSprungziel(std::string_view marke, int zeile);

  // The caller changed the text in a way that keeps every line's label and
  // header (a canonical rewrite, an error mark); `vorher` is the model's
  // change count before that.
  void TextUnveraendert(uint64_t vorher);

 private:
  struct Index {
    uint64_t Stand = ~uint64_t{0};
    uint64_t Aufbauten = 0;  // grows with every rebuild, i.e. after every outside edit
    std::unordered_map<std::string, std::vector<int>> Definitionen;  // lines per label, ascending
    std::vector<int> Kopfzeilen;                                     // ascending
  };
  const Index& index();
  bool kopfStehtNoch(const Baustein& baustein) const;
  void entferneVeraltete();
  void verschiebe(int von, int nach);

  SpsSpeicher& speicher_;
  const StlTextModell& modell_;
  Index index_;
  uint64_t bereinigtBeiAufbau_ = ~uint64_t{0};  // a purge of a full table found nothing stale
};
