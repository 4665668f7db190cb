/*
 * Holds the program text as a list of lines, each with its colour runs, RTF fragment, error flag
 * and version, and reports changes. Each changing function calls melde as its last step, so a
 * callback finds the change complete. The functions keep at least one line in the list, and a line
 * number outside it reads as empty.
 */
#include "softplc/StlTextModell.h"

#include <utility>

#include "platform/text/Windows1252.h"
#include "softplc/StlCode.h"

namespace {
// Returned by reference for lines that do not exist, so they have to outlive the call.
const std::string leererText;
const std::vector<StlFarbabschnitt> keineFarben;
}  // namespace

StlTextModell::StlTextModell() : zeilen_(1) {}

StlTextModell::StlTextModell(std::string_view text) { SetzeText(text); }

void StlTextModell::SetzeText(std::string_view text) {
  zeilen_.clear();
  // The new lines start again at version 0, so versions noted earlier say nothing after a call
  // with -1.
  zeilen_.emplace_back();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break. "A\r\n" gives the two lines "A" and "".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      zeilen_.emplace_back();
    } else {
      zeilen_.back().Text += c;
    }
  }
  melde(-1);
}

std::string StlTextModell::Text() const {
  std::string text;
  for (size_t i = 0; i < zeilen_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += zeilen_[i].Text;
  }
  return text;
}

void StlTextModell::SetzeTextUtf8(std::string_view text) { SetzeText(text::Utf8ToCp1252(text)); }

std::string StlTextModell::TextUtf8() const { return text::Cp1252ToUtf8(Text()); }

std::string StlTextModell::ZeileUtf8(int zeile) const { return text::Cp1252ToUtf8(Zeile(zeile)); }

const std::string& StlTextModell::Zeile(int zeile) const {
  return IstZeile(zeile) ? zeilen_[static_cast<size_t>(zeile)].Text : leererText;
}

std::string StlTextModell::LiesZeile(int zeile, size_t grenze) const {
  if (!IstZeile(zeile)) return {};
  // The mark is added before the cut: with a limit of 256 a line of 255 characters keeps it, a
  // longer one loses it.
  std::string text = zeilen_[static_cast<size_t>(zeile)].Text + "\r";
  if (text.size() > grenze) text.resize(grenze);
  return text;
}

void StlTextModell::SetzeZeile(int zeile, std::string text) {
  if (!IstZeile(zeile)) return;
  auto& z = zeilen_[static_cast<size_t>(zeile)];
  z.Text = std::move(text);
  z.Farben.clear();
  z.Rtf.clear();
  z.Rot = false;
  ++z.Version;
  melde(zeile);
}

void StlTextModell::FuegeZeileEin(int zeile, std::string text) {
  // The line count itself is allowed and appends at the end.
  if (zeile < 0 || zeile > Zeilenanzahl()) return;
  ZeileDaten neu;
  neu.Text = std::move(text);
  zeilen_.insert(zeilen_.begin() + zeile, std::move(neu));
  melde(-1);
}

void StlTextModell::LoescheZeile(int zeile) {
  if (!IstZeile(zeile)) return;
  zeilen_.erase(zeilen_.begin() + zeile);
  if (zeilen_.empty()) zeilen_.emplace_back();
  melde(-1);
}

void StlTextModell::ErsetzeZeile(int zeile, std::string text, std::vector<StlFarbabschnitt> farben, std::string rtf) {
  if (!IstZeile(zeile)) return;
  auto& z = zeilen_[static_cast<size_t>(zeile)];
  z.Text = std::move(text);
  z.Farben = std::move(farben);
  z.Rtf = std::move(rtf);
  // A rewritten line is no longer in error format, whatever colours it brings.
  z.Rot = false;
  ++z.Version;
  melde(zeile);
}

void StlTextModell::MarkiereRot(int zeile) {
  if (!IstZeile(zeile)) return;
  auto& z = zeilen_[static_cast<size_t>(zeile)];
  z.Rot = true;
  z.Farben = {StlFarbabschnitt{0, static_cast<int>(z.Text.size()), FarbeRot}};
  // The old fragment still shows the earlier colours and must not be streamed in again.
  z.Rtf.clear();
  ++z.Version;
  melde(zeile);
}

bool StlTextModell::IstRot(int zeile) const { return IstZeile(zeile) && zeilen_[static_cast<size_t>(zeile)].Rot; }

const std::vector<StlFarbabschnitt>& StlTextModell::Farben(int zeile) const {
  return IstZeile(zeile) ? zeilen_[static_cast<size_t>(zeile)].Farben : keineFarben;
}

const std::string& StlTextModell::Rtf(int zeile) const {
  return IstZeile(zeile) ? zeilen_[static_cast<size_t>(zeile)].Rtf : leererText;
}

// A missing line gives 0, the same as a line not yet changed.
uint64_t StlTextModell::Version(int zeile) const {
  return IstZeile(zeile) ? zeilen_[static_cast<size_t>(zeile)].Version : 0;
}

void StlTextModell::melde(int zeile) {
  // Counted first, so that a callback already reads the new number.
  ++aenderungen_;
  if (BeiAenderung) BeiAenderung(zeile);
}
