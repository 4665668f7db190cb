#pragma once
// The program document's text as rich text: the subset the editor writes
// (one font, the four colours, a paragraph per line) and a tolerant reader
// that takes text, line breaks, tabs, escaped and Windows-1252 characters
// and colours from any rich text and skips what it does not know.

#include <string>
#include <string_view>
#include <vector>

#include "softplc/StlTextModell.h"

// The whole program: the line fragments' header, each line's colour runs
// switched with \cfN, lines separated by \par.
std::string SchreibeProgrammRtf(const StlTextModell& modell);

struct StlRtfZeile {
  std::string Text;                      // Windows-1252
  std::vector<StlFarbabschnitt> Farben;  // empty when the line is all default colour
};

struct StlRtfLesung {
  std::vector<StlRtfZeile> Zeilen;
  int UnbekannteSteuerworte = 0;
  // Groups left open at the end, or text behind the closing of the outermost one.
  bool Unausgeglichen = false;
};

// False when the text does not begin as rich text ("{\rtf"); otherwise reads
// as far as the text goes.
bool LiesProgrammRtf(std::string_view rtf, StlRtfLesung& lesung);

// Puts what was read into the model: texts and colours.
void UebernimmLesung(const StlRtfLesung& lesung, StlTextModell& modell);
