#pragma once
// The "#"-separated record lines of station and component files: a body, a
// component, a property and the texture list of a body are each one INI
// entry whose value is a run of fields, every field followed by "#".
// Integers are "%d#", reals "%.2f#" (single precision widened to double),
// texts as they are (Windows-1252 bytes; a "#" inside is written as "_").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Eigenschaft.h"
#include "model/SceneRecords.h"
#include "model/Vocabulary.h"

namespace projekt {

// Builds one value line field by field. The fields are written straight
// into the text, which holds room ahead of the line: a writer of thousands of
// lines passes one buffer that keeps its storage from line to line.
class Satzzeile {
 public:
  Satzzeile() = default;
  // Builds in puffer from its start; the line is Zeile(), what follows it in
  // puffer is room.
  explicit Satzzeile(std::string& puffer) : zeile_(&puffer) {}
  Satzzeile(const Satzzeile&) = delete;
  Satzzeile& operator=(const Satzzeile&) = delete;
  void Ganzzahl(std::int32_t wert);
  void Real(float wert);
  void Text(std::string_view text);
  std::string_view Zeile() const { return std::string_view(zeile_->data(), laenge_); }
  // The text cut to the line.
  const std::string& Wert() const {
    zeile_->resize(laenge_);
    return *zeile_;
  }

 private:
  // Room for n more bytes after the line.
  char* Platz(std::size_t n) {
    std::string& z = *zeile_;
    if (z.size() < laenge_ + n) z.resize(laenge_ + n > 2 * z.size() ? laenge_ + n : 2 * z.size());
    return z.data() + laenge_;
  }

  std::string eigen_;
  std::string* zeile_ = &eigen_;
  std::size_t laenge_ = 0;
};

// Takes a value line apart from the left. A field is the text up to the next
// "#"; with no "#" left every further field is empty (0, 0.0, "").
class Satzleser {
 public:
  explicit Satzleser(std::string_view zeile) : rest_(zeile) {}
  explicit Satzleser(const char* zeile) : rest_(zeile) {}
  explicit Satzleser(const std::string& zeile) : rest_(zeile) {}
  // The reader keeps a view of the line: a temporary line would be gone.
  explicit Satzleser(std::string&&) = delete;
  std::string_view Text();
  std::int32_t Ganzzahl();  // leading decimal number, else 0
  float Real();             // leading decimal number, else 0.0
  // Low 16 bits of an integer field.
  std::int16_t Ganzzahl16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Ganzzahl() & 0xFFFF)); }
  // True while a "#" is left, so that another field can be read.
  bool HatFeld() const { return rest_.find('#') != std::string_view::npos; }
  // Skips n fields, stopping early when the line is used up.
  void Ueberspringe(long long n);

 private:
  std::string_view rest_;
};

// A real as the readers take it: the leading decimal number as a float; no
// number, or one a float cannot hold, gives 0.
float RealAusText(std::string_view text);

// The value that marks an absent entry; compared byte for byte.
inline constexpr const char* FehltWert = "Unknown";
inline bool IstFehlend(std::string_view wert) { return wert == FehltWert; }

// Section, key and count names of the scene records.
inline constexpr const char* SektionKoerper = "Koerperdaten";
inline constexpr const char* SektionKomponenten = "Komponentendaten";
inline constexpr const char* SektionEigenschaften = "Eigenschaften";
inline constexpr const char* SektionTexturen = "Texturen";
inline constexpr const char* AnzahlSchluessel = "Anzahl";
std::string Satzschluessel(char buchstabe, int n);  // "K0", "E12", "T3"

// Most texture slots a texture line holds.
inline constexpr int MaxTexturslots = 48;
// Most members a component line may name (every element of a station).
inline constexpr int MaxMitglieder = MaxKoerper + MaxKomponenten;

// Body line. A mesh-model body (shape family 5) is written with no
// parameters unless parameterWieGehalten is set (component files keep them);
// its last field carries the mesh-model name, every other body's is empty.
std::string Koerperzeile(const Koerperdaten& k, bool parameterWieGehalten);
// The same line built in the caller's buffer (see Satzzeile).
std::string_view Koerperzeile(const Koerperdaten& k, bool parameterWieGehalten, std::string& puffer);
// Fills the saved fields of the body (and Startlage); text fields are cut to
// their size, parameters beyond 10 are skipped.
void LeseKoerperzeile(std::string_view zeile, Koerperdaten& k);

std::string Komponentenzeile(const Komponentendaten& k);
std::string_view Komponentenzeile(const Komponentendaten& k, std::string& puffer);
// Fills the saved fields and a new member list. A line that ends inside the
// member list keeps the members that are there. False when the member list
// cannot be allocated.
bool LeseKomponentenzeile(std::string_view zeile, Komponentendaten& k);

std::string Eigenschaftszeile(std::int32_t besitzer, Signalkennung kennung, const Eigenschaft& e);
std::string_view Eigenschaftszeile(std::int32_t besitzer, Signalkennung kennung, const Eigenschaft& e,
                                   std::string& puffer);
// Fills the saved fields of the property; the run-time words stay as they are.
void LeseEigenschaftszeile(std::string_view zeile, std::int32_t& besitzer, Eigenschaft& e);

struct Texturzeile {
  std::int32_t Koerper = 0;
  std::int32_t Slotanzahl = 0;     // 0 .. MaxTexturslots
  std::vector<std::string> Namen;  // Slotanzahl names, Windows-1252 bytes, cut to 63
  bool HatNamen() const;           // at least one name not empty
};
std::string Texturzeilentext(std::int32_t koerper, int slotanzahl, const Texturname* namen);
std::string_view Texturzeilentext(std::int32_t koerper, int slotanzahl, const Texturname* namen, std::string& puffer);
Texturzeile LeseTexturzeile(std::string_view zeile);

// Gives the body the line's slot count and, when a name is there, a texture
// list of those names (names that are no plain file names stay empty).
// False when the list could not be allocated.
bool SetzeTexturliste(Koerperdaten& k, Texturzeile& t);

// One record line or count of a station or component file, read whole (the
// value "Unknown" when it is missing).
std::string LeseSatz(const std::string& datei, const char* sektion, const std::string& schluessel);
// The "Anzahl" of a section; false when it is missing.
bool LeseAnzahl(const std::string& datei, const char* sektion, long long& anzahl);

// Slot count of the texture list a body holds, as the writers write it
// (at most the names the list has room for); -1 when it holds none.
int TexturslotsZumSchreiben(const Koerperdaten& k);

}  // namespace projekt
