/*
 * Keeps a station's block table and its jump labels in step with the program text. Header lines
 * enter through SortiereBausteine, which holds the table in ascending order of start line; the
 * lookups by line depend on that order. Labels are then registered under the block that holds
 * their line, so headers must come first. A line index built from the text, and rebuilt when the
 * model's change counter moves, spares the label searches a full scan each time.
 */
#include "softplc/StlBausteintabelle.h"

#include <algorithm>
#include <cstring>

#include "softplc/StlCode.h"
#include "softplc/StlLiterale.h"
#include "softplc/StlSyntax.h"

namespace {
bool istMarkenzeichen(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string_view ohneKommentar(std::string_view zeile) {
  size_t p = zeile.find("//");
  return p == std::string_view::npos ? zeile : zeile.substr(0, p);
}

// (typ, nummer) of a header line, compared loosely: blanks and tabs removed.
std::optional<std::pair<int32_t, int32_t>> kopfDerZeile(std::string_view zeile) {
  std::string dicht;
  for (char c : StlGross(ohneKommentar(zeile)))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') dicht += c;
  // Thirteen is the shortest header: five stars, two letters, one digit, five stars.
  // "*****OB1*****" just fits; its middle is "OB1", which gives SpsTypOB and number 1.
  if (dicht.size() < 13 || dicht.compare(0, 5, "*****") != 0 || dicht.compare(dicht.size() - 5, 5, "*****") != 0)
    return std::nullopt;
  std::string_view mitte = std::string_view(dicht).substr(5, dicht.size() - 10);
  int32_t typ = mitte.substr(0, 2) == "OB" ? SpsTypOB : mitte.substr(0, 2) == "FC" ? SpsTypFC : -1;
  if (typ < 0) return std::nullopt;
  return std::make_pair(typ, static_cast<int32_t>(LiesDezimal(mitte.substr(2))));
}
}  // namespace

std::optional<std::string> StlMarkeDerZeile(std::string_view zeile) {
  std::string_view text = ohneKommentar(zeile);
  // A line with := outside its comment is never taken as a label, even if another colon stands in
  // it.
  if (text.find(":=") != std::string_view::npos) return std::nullopt;
  size_t p = text.find(':');
  // The name is the four characters right before the first colon: "M001: U E 1.0" gives "M001",
  // while "AB:" is too short. A blank between name and colon also rules the line out.
  if (p == std::string_view::npos || p < 4) return std::nullopt;
  std::string marke = StlGross(text.substr(p - 4, 4));
  for (char c : marke)
    if (!istMarkenzeichen(c)) return std::nullopt;
  return marke;
}

// Looser than kopfDerZeile: five stars ahead of any comment are enough, with no look at type or
// number.
bool StlIstKopfzeile(std::string_view zeile) {
  size_t sterne = zeile.find("*****");
  if (sterne == std::string_view::npos) return false;
  size_t kommentar = zeile.find("//");
  return kommentar == std::string_view::npos || kommentar > sterne;
}

StlBausteintabelle::StlBausteintabelle(SpsSpeicher& speicher, const StlTextModell& modell)
    : speicher_(speicher), modell_(modell) {}

const StlBausteintabelle::Index& StlBausteintabelle::index() {
  // An unchanged counter means unchanged text, so the index can be used again.
  if (index_.Stand == modell_.Aenderungen()) return index_;
  index_.Definitionen.clear();
  index_.Kopfzeilen.clear();
  for (int z = 0; z < modell_.Zeilenanzahl(); ++z) {
    std::string text = modell_.LiesZeile(z);
    // Lines are visited from top to bottom, so each list comes out ascending, as the binary
    // searches below require.
    if (auto marke = StlMarkeDerZeile(text)) index_.Definitionen[*marke].push_back(z);
    if (StlIstKopfzeile(text)) index_.Kopfzeilen.push_back(z);
  }
  index_.Stand = modell_.Aenderungen();
  ++index_.Aufbauten;
  return index_;
}

// For a counter step that left the text alone. An index that was current at vorher is carried
// along, say from 7 to 8; one already behind keeps its old mark and is rebuilt at the next use.
void StlBausteintabelle::TextUnveraendert(uint64_t vorher) {
  if (index_.Stand == vorher) index_.Stand = modell_.Aenderungen();
}

bool StlBausteintabelle::kopfStehtNoch(const Baustein& baustein) const {
  auto kopf = kopfDerZeile(modell_.LiesZeile(baustein.Startzeile));
  return kopf && kopf->first == baustein.Typ && kopf->second == baustein.Nummer;
}

void StlBausteintabelle::verschiebe(int von, int nach) {
  if (von == nach) return;
  // Blocks are large; rotate in place rather than through a temporary copy.
  Baustein* b = speicher_.Bausteine;
  // Moving entry 1 to 3 turns A B C D into A C D B; moving 3 to 1 gives A D B C. The others keep
  // their order.
  if (von < nach)
    std::rotate(b + von, b + von + 1, b + nach + 1);
  else
    std::rotate(b + nach, b + von, b + von + 1);
}

void StlBausteintabelle::entferneVeraltete() {
  int& anzahl = speicher_.Laufzeit.Bausteinanzahl;
  int behalten = 0;
  for (int i = 0; i < anzahl; ++i) {
    if (!kopfStehtNoch(speicher_.Bausteine[i])) continue;
    // Surviving entries close up toward the front in their old order: if entry 1 of four is stale,
    // 2 moves to 1 and 3 to 2, and the count becomes 3.
    if (behalten != i) speicher_.Bausteine[behalten] = speicher_.Bausteine[i];
    ++behalten;
  }
  anzahl = behalten;
}

// Registers a header found at zeile. A known block on the same line is simply confirmed; on
// another line it is a duplicate if its old header still stands there, otherwise the block has
// moved.
StlBausteinErgebnis StlBausteintabelle::SortiereBausteine(int zeile, int32_t typ, int32_t nummer) {
  int& anzahl = speicher_.Laufzeit.Bausteinanzahl;
  anzahl = std::clamp(anzahl, 0, SpsMaxBausteine);
  for (int i = 0; i < anzahl; ++i) {
    Baustein& b = speicher_.Bausteine[i];
    if (b.Typ != typ || b.Nummer != nummer) continue;
    if (b.Startzeile == zeile) return StlBausteinErgebnis::Registriert;
    if (kopfStehtNoch(b)) return StlBausteinErgebnis::Doppelt;
    // The header moved: keep the table in ascending order of start line.
    b.Startzeile = zeile;
    int ziel = i;
    while (ziel > 0 && speicher_.Bausteine[ziel - 1].Startzeile > zeile) --ziel;
    while (ziel + 1 < anzahl && speicher_.Bausteine[ziel + 1].Startzeile < zeile) ++ziel;
    verschiebe(i, ziel);
    return StlBausteinErgebnis::Verschoben;
  }
  if (anzahl >= SpsMaxBausteine) {
    // Entries only go stale through outside edits; look again only after one.
    const uint64_t aufbau = index().Aufbauten;
    if (aufbau != bereinigtBeiAufbau_) {
      entferneVeraltete();
      // Remembered just when the clean-up freed nothing, so a full table does not check its
      // headers again for each further block until the index is rebuilt.
      if (anzahl >= SpsMaxBausteine) bereinigtBeiAufbau_ = aufbau;
    }
  }
  if (anzahl >= SpsMaxBausteine) return StlBausteinErgebnis::Voll;

  // The new block goes before the first entry that starts later, or to the end if there is none.
  int platz = anzahl;
  for (int i = 0; i < anzahl; ++i)
    if (speicher_.Bausteine[i].Startzeile > zeile) {
      platz = i;
      break;
    }
  // Copying from the back saves each entry before its slot is overwritten; the check for a full
  // table above leaves room for the last one.
  for (int i = anzahl; i > platz; --i) speicher_.Bausteine[i] = speicher_.Bausteine[i - 1];
  Baustein& neu = speicher_.Bausteine[platz];
  neu.Typ = typ;
  neu.Nummer = nummer;
  neu.Startzeile = zeile;
  // The slot may still hold the contents of the entry shifted out of it; zero counts put its old
  // instructions and labels out of use.
  neu.Anweisungsanzahl = 0;
  neu.Markenanzahl = 0;
  ++anzahl;
  return StlBausteinErgebnis::Registriert;
}

int StlBausteintabelle::BausteinZuZeile(int zeile) const {
  const int anzahl = std::clamp(Anzahl(), 0, SpsMaxBausteine);
  int gefunden = -1;
  for (int i = 0; i < anzahl && speicher_.Bausteine[i].Startzeile <= zeile; ++i) gefunden = i;
  return gefunden;
}

// The end is exclusive: the next block's header line, or the line count of the text for the last
// block.
int StlBausteintabelle::Endzeile(int index) const {
  const int anzahl = std::clamp(Anzahl(), 0, SpsMaxBausteine);
  if (index + 1 < anzahl) return speicher_.Bausteine[index + 1].Startzeile;
  return modell_.Zeilenanzahl();
}

bool StlBausteintabelle::PruefeSprungmarke(std::string_view marke, int index, int zeile) {
  if (index < 0 || index >= std::clamp(Anzahl(), 0, SpsMaxBausteine)) return false;
  const int start = speicher_.Bausteine[index].Startzeile;
  const int ende = Endzeile(index);
  // The parameter hides the method of the same name, hence this->.
  const auto& idx = this->index();
  auto it = idx.Definitionen.find(StlGross(marke));
  if (it == idx.Definitionen.end()) return true;
  const auto& zeilen = it->second;
  auto erste = std::lower_bound(zeilen.begin(), zeilen.end(), start);
  if (erste == zeilen.end() || *erste >= ende) return true;
  if (*erste == zeile) return true;
  auto zweite = erste + 1;
  return zweite == zeilen.end() || *zweite >= ende;
}

StlMarkenErgebnis StlBausteintabelle::LoeseSprungmarkenAuf(int zeile, std::string_view marke) {
  const int index = BausteinZuZeile(zeile);
  if (index < 0) return StlMarkenErgebnis::KeinBaustein;
  if (!PruefeSprungmarke(marke, index, zeile)) return StlMarkenErgebnis::Doppelt;
  Baustein& b = speicher_.Bausteine[index];
  b.Markenanzahl = std::clamp(b.Markenanzahl, 0, SpsMaxSprungmarken);
  const std::string name = StlGross(marke.substr(0, SpsMarkenLaenge));
  for (int i = 0; i < b.Markenanzahl; ++i)
    if (name == b.Markenname[i]) {
      b.Markenziel[i] = zeile - b.Startzeile;
      return StlMarkenErgebnis::Registriert;
    }
  if (b.Markenanzahl >= SpsMaxSprungmarken) return StlMarkenErgebnis::Voll;
  // Zeroed first because the slot may hold an older, longer name, and the search above compares
  // names as zero-terminated strings.
  std::memset(b.Markenname[b.Markenanzahl], 0, sizeof b.Markenname[0]);
  std::memcpy(b.Markenname[b.Markenanzahl], name.data(), name.size());
  b.Markenziel[b.Markenanzahl] = zeile - b.Startzeile;
  ++b.Markenanzahl;
  return StlMarkenErgebnis::Registriert;
}

// Finds a jump's target as a distance from its block's header line, in the form StlHex8 gives;
// "FFFFFFFF" stands for no block or no such label in it.
std::string StlBausteintabelle::SucheSprungziel(std::string_view marke, int zeile) {
  const int index = BausteinZuZeile(zeile);
  if (index < 0) return "FFFFFFFF";
  const int start = speicher_.Bausteine[index].Startzeile;
  const auto& idx = this->index();
  // The block's end is taken from the header lines in the text, not from the table, so a header
  // that is not registered also stops the search.
  auto naechsterKopf = std::upper_bound(idx.Kopfzeilen.begin(), idx.Kopfzeilen.end(), start);
  const int ende = naechsterKopf == idx.Kopfzeilen.end() ? modell_.Zeilenanzahl() : *naechsterKopf;
  auto it = idx.Definitionen.find(StlGross(marke));
  if (it == idx.Definitionen.end()) return "FFFFFFFF";
  // The first definition below the header wins, as in PruefeSprungmarke.
  auto treffer = std::upper_bound(it->second.begin(), it->second.end(), start);
  if (treffer == it->second.end() || *treffer >= ende) return "FFFFFFFF";
  return StlHex8(static_cast<uint32_t>(*treffer - start));
}
