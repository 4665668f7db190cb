/*
 * Turns scene records into lines of fields that end in #, and such lines back into records.
 * Satzzeile appends fields to a buffer that may outlast the line, and Satzleser cuts them off
 * again from the left; the functions for bodies, components, properties and textures are built on
 * these two. A field is known only by its place, so a writer and its reader have to keep the same
 * order. Counts inside a line are cut to their limits when read, and a line that ends early yields
 * zeros and empty texts instead of an error.
 */
#include "project/IniSatzformat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/Pfade.h"
#include "platform/text/CNumbers.h"
#include "project/Profilzugriff.h"

namespace projekt {

// Platz may move the buffer, so the length is taken as the distance from its present start and not
// from an older pointer. The extra byte is for the #.
void Satzzeile::Ganzzahl(std::int32_t wert) {
  char* p = text::FormatIntTo(Platz(text::IntRoom + 1), wert);
  *p++ = '#';
  laenge_ = static_cast<std::size_t>(p - zeile_->data());
}

void Satzzeile::Real(float wert) {
  char* p = text::FormatFixedTo(Platz(text::FixedRoom + 1), static_cast<double>(wert), 2);
  *p++ = '#';
  laenge_ = static_cast<std::size_t>(p - zeile_->data());
}

void Satzzeile::Text(std::string_view t) {
  char* p = Platz(t.size() + 1);
  // An empty view may have a null pointer, which memcpy must not be given.
  if (!t.empty()) std::memcpy(p, t.data(), t.size());
  // A "#" inside a text would shift every later field of the line.
  for (char* h = static_cast<char*>(std::memchr(p, '#', t.size())); h != nullptr;
       h = static_cast<char*>(std::memchr(h + 1, '#', static_cast<std::size_t>(p + t.size() - h - 1))))
    *h = '_';
  p[t.size()] = '#';
  laenge_ += t.size() + 1;
}

// The view points into the line and lives no longer than it. Text after the last # is no field:
// 5#7 gives 5, then empty fields, and the rest is not used up.
std::string_view Satzleser::Text() {
  const std::size_t k = rest_.find('#');
  if (k == std::string_view::npos) return {};
  std::string_view feld = rest_.substr(0, k);
  rest_.remove_prefix(k + 1);
  return feld;
}

std::int32_t Satzleser::Ganzzahl() {
  // A plain whole number right before its "#" is read where it stands;
  // anything else goes the lenient way.
  long long wert = 0;
  std::size_t n = 0;
  // The test of n against the size comes before the look at the character there. A number outside
  // 32 bits is left to the lenient way too.
  if (text::ScanPlainInt(rest_, wert, n) && n < rest_.size() && rest_[n] == '#' && wert >= INT32_MIN &&
      wert <= INT32_MAX) {
    rest_.remove_prefix(n + 1);
    return static_cast<std::int32_t>(wert);
  }
  return text::AtoiC(Text());
}

float Satzleser::Real() {
  double wert = 0.0;
  std::size_t n = 0;
  if (text::ScanPlainDecimal(rest_, wert, n) && n < rest_.size() && rest_[n] == '#') {
    rest_.remove_prefix(n + 1);
    return static_cast<float>(wert);
  }
  return RealAusText(Text());
}

float RealAusText(std::string_view t) {
  const double d = text::AtofC(t);
  // The bound lies just under the largest float, about 3.4028e38, because converting a double
  // beyond the float range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return 0.0f;
  return static_cast<float>(d);
}

// The count may come from a file; the test for a field left ends the loop with the line, however
// large the count is.
void Satzleser::Ueberspringe(long long n) {
  for (long long i = 0; i < n && HatFeld(); ++i) Text();
}

std::string Satzschluessel(char buchstabe, int n) {
  char b[1 + text::IntRoom];
  b[0] = buchstabe;
  return std::string(b, text::FormatIntTo(b + 1, n));
}

namespace {

// A fixed text field up to its terminator, never past the field.
template <int N>
std::string_view Feldtext(const char (&feld)[N]) {
  return std::string_view(feld, strnlen(feld, N));
}

void SchreibeLage(Satzzeile& z, const float pos[3], const float dreh[3], const float punkt[3]) {
  for (int i = 0; i < 3; ++i) z.Real(pos[i]);
  for (int i = 0; i < 3; ++i) z.Real(dreh[i]);
  for (int i = 0; i < 3; ++i) z.Real(punkt[i]);
}

// Startlage takes the same values as the saved placement: pos in 0 to 2, dreh in 3 to 5, punkt in
// 6 to 8.
void LeseLage(Satzleser& l, float pos[3], float dreh[3], float punkt[3], float startlage[9]) {
  for (int i = 0; i < 3; ++i) startlage[i] = pos[i] = l.Real();
  for (int i = 0; i < 3; ++i) startlage[3 + i] = dreh[i] = l.Real();
  for (int i = 0; i < 3; ++i) startlage[6 + i] = punkt[i] = l.Real();
}

}  // namespace

// The line is copied out before the local buffer goes; the overload below returns a view that
// holds only as long as the caller's buffer is unchanged.
std::string Koerperzeile(const Koerperdaten& k, bool parameterWieGehalten) {
  std::string puffer;
  return std::string(Koerperzeile(k, parameterWieGehalten, puffer));
}

std::string_view Koerperzeile(const Koerperdaten& k, bool parameterWieGehalten, std::string& puffer) {
  Satzzeile z(puffer);
  const bool meshmodell = Formfamilie(k.Form) == FormfamilieMeshdatei;
  z.Text(Feldtext(k.Name));
  // An empty field that LeseKoerperzeile skips; it keeps the later ones in place.
  z.Text("");
  z.Ganzzahl(k.Basis);
  z.Ganzzahl(k.Mutter);
  z.Ganzzahl(static_cast<std::int32_t>(k.Form));
  int p = k.Parameteranzahl;
  // The count written is the cut one, as the reader takes that many reals before the position.
  if (p < 0) p = 0;
  if (p > MaxFormparameter) p = MaxFormparameter;
  if (meshmodell && !parameterWieGehalten) p = 0;
  z.Ganzzahl(p);
  for (int i = 0; i < p; ++i) z.Real(k.Parameter[i]);
  SchreibeLage(z, k.Position, k.Drehung, k.Drehpunkt);
  z.Ganzzahl(k.Material);
  z.Ganzzahl(k.Farbe);
  z.Ganzzahl(static_cast<std::int32_t>(k.Flags));
  z.Text(meshmodell ? Feldtext(k.Modellname) : std::string_view());
  return z.Zeile();
}

void LeseKoerperzeile(std::string_view zeile, Koerperdaten& k) {
  Satzleser l(zeile);
  SetzeFeld(k.Name, l.Text());
  l.Text();
  k.Basis = l.Ganzzahl();
  k.Mutter = l.Ganzzahl();
  k.Form = static_cast<std::uint32_t>(l.Ganzzahl());
  // p is kept uncut to know how many fields to pass over. With a limit of 10 and a count of 12,
  // ten are read and two skipped, so the position starts at its own field.
  const std::int32_t p = l.Ganzzahl();
  const int gelesen = p < 0 ? 0 : (p > MaxFormparameter ? MaxFormparameter : p);
  for (int i = 0; i < MaxFormparameter; ++i) k.Parameter[i] = 0.0f;
  for (int i = 0; i < gelesen; ++i) k.Parameter[i] = l.Real();
  if (p > gelesen) l.Ueberspringe(static_cast<long long>(p) - gelesen);
  k.Parameteranzahl = gelesen;
  LeseLage(l, k.Position, k.Drehung, k.Drehpunkt, k.Startlage);
  k.Material = l.Ganzzahl();
  k.Farbe = l.Ganzzahl();
  k.Flags = static_cast<std::uint32_t>(l.Ganzzahl());
  // A model name is a file name in the project folder, like a texture name:
  // one with folder parts names no model.
  const std::string_view modell = l.Text();
  SetzeFeld(k.Modellname, IstReinerDateiname(modell) ? modell : std::string_view());
}

std::string Komponentenzeile(const Komponentendaten& k) {
  std::string puffer;
  return std::string(Komponentenzeile(k, puffer));
}

std::string_view Komponentenzeile(const Komponentendaten& k, std::string& puffer) {
  Satzzeile z(puffer);
  for (const auto& t : k.Texte) z.Text(Feldtext(t));
  z.Ganzzahl(k.Basis);
  z.Ganzzahl(k.Mutter);
  int m = k.Mitgliederanzahl;
  if (m < 0) m = 0;
  if (m > k.Mitglieder.Groesse()) m = k.Mitglieder.Groesse();
  z.Ganzzahl(m);
  for (int i = 0; i < m; ++i) z.Ganzzahl(k.Mitglieder[i]);
  SchreibeLage(z, k.Position, k.Drehung, k.Drehpunkt);
  z.Ganzzahl(static_cast<std::int32_t>(k.Flags));
  return z.Zeile();
}

bool LeseKomponentenzeile(std::string_view zeile, Komponentendaten& k) {
  Satzleser l(zeile);
  for (auto& t : k.Texte) SetzeFeld(t, l.Text());
  k.Basis = l.Ganzzahl();
  k.Mutter = l.Ganzzahl();
  const std::int32_t m = l.Ganzzahl();
  int platz = m < 0 ? 0 : (m > MaxMitglieder ? MaxMitglieder : m);
  // Kept from line to line: a station has thousands of components.
  thread_local std::vector<Elementverweis> mitglieder;
  mitglieder.clear();
  // Collects first and allocates afterwards, so the list is sized by the members present and not
  // by the claimed count. A count of 5 with three fields left gives three members, and the
  // placement then reads as zeros.
  for (int i = 0; i < platz && l.HatFeld(); ++i) mitglieder.push_back(l.Ganzzahl());
  if (m > platz) l.Ueberspringe(static_cast<long long>(m) - platz);
  // Zero until the list is filled, so a failed allocation leaves no count without members.
  k.Mitgliederanzahl = 0;
  if (!k.Mitglieder.Anlegen(static_cast<int>(mitglieder.size()))) return false;
  for (std::size_t i = 0; i < mitglieder.size(); ++i) k.Mitglieder[static_cast<long>(i)] = mitglieder[i];
  k.Mitgliederanzahl = static_cast<std::int32_t>(mitglieder.size());
  LeseLage(l, k.Position, k.Drehung, k.Drehpunkt, k.Startlage);
  k.Flags = static_cast<std::uint32_t>(l.Ganzzahl());
  return true;
}

std::string Eigenschaftszeile(std::int32_t besitzer, Signalkennung kennung, const Eigenschaft& e) {
  std::string puffer;
  return std::string(Eigenschaftszeile(besitzer, kennung, e, puffer));
}

std::string_view Eigenschaftszeile(std::int32_t besitzer, Signalkennung kennung, const Eigenschaft& e,
                                   std::string& puffer) {
  // The key comes from the argument and not from the property, so a component file can store none.
  Satzzeile z(puffer);
  z.Ganzzahl(besitzer);
  z.Ganzzahl(kennung);
  z.Text(Feldtext(e.Bezeichnung));
  z.Text(Feldtext(e.Kommentar));
  z.Text(Feldtext(e.BMK));
  z.Ganzzahl(e.Kategorie);
  z.Ganzzahl(e.Art);
  z.Ganzzahl(e.Ausloesung);
  z.Ganzzahl(e.Rueckstellung);
  z.Real(e.NegGrenze);
  z.Real(e.PosGrenze);
  z.Real(e.Geschwindigkeit);
  z.Real(e.Schritt);
  z.Ganzzahl(e.NegGrenzeGesetzt);
  z.Ganzzahl(e.PosGrenzeGesetzt);
  z.Ganzzahl(e.Laufverweis);
  z.Ganzzahl(e.Takten);
  return z.Zeile();
}

void LeseEigenschaftszeile(std::string_view zeile, std::int32_t& besitzer, Eigenschaft& e) {
  Satzleser l(zeile);
  besitzer = l.Ganzzahl();
  e.Kennung = l.Ganzzahl();
  SetzeFeld(e.Bezeichnung, l.Text());
  SetzeFeld(e.Kommentar, l.Text());
  SetzeFeld(e.BMK, l.Text());
  e.Kategorie = l.Ganzzahl16();
  e.Art = l.Ganzzahl16();
  e.Ausloesung = l.Ganzzahl16();
  e.Rueckstellung = l.Ganzzahl16();
  e.NegGrenze = l.Real();
  e.PosGrenze = l.Real();
  e.Geschwindigkeit = l.Real();
  e.Schritt = l.Real();
  e.NegGrenzeGesetzt = l.Ganzzahl();
  e.PosGrenzeGesetzt = l.Ganzzahl();
  e.Laufverweis = l.Ganzzahl();
  e.Takten = l.Ganzzahl();
}

bool Texturzeile::HatNamen() const {
  for (const auto& n : Namen)
    if (!n.empty()) return true;
  return false;
}

std::string Texturzeilentext(std::int32_t koerper, int slotanzahl, const Texturname* namen) {
  std::string puffer;
  return std::string(Texturzeilentext(koerper, slotanzahl, namen, puffer));
}

std::string_view Texturzeilentext(std::int32_t koerper, int slotanzahl, const Texturname* namen, std::string& puffer) {
  Satzzeile z(puffer);
  z.Ganzzahl(koerper);
  z.Ganzzahl(slotanzahl);
  for (int i = 0; i < slotanzahl; ++i) {
    const Texturname& n = namen[i];
    z.Text(std::string_view(n.data(), strnlen(n.data(), n.size())));
  }
  return z.Zeile();
}

Texturzeile LeseTexturzeile(std::string_view zeile) {
  Satzleser l(zeile);
  Texturzeile t;
  t.Koerper = l.Ganzzahl();
  const std::int32_t n = l.Ganzzahl();
  t.Slotanzahl = n < 0 ? 0 : (n > MaxTexturslots ? MaxTexturslots : n);
  t.Namen.reserve(static_cast<std::size_t>(t.Slotanzahl));
  // Namen gets an entry for every slot, empty where the line has ended, so its size equals
  // Slotanzahl; SetzeTexturliste depends on that.
  for (int i = 0; i < t.Slotanzahl; ++i) {
    std::string_view name = l.Text();
    // Leaves one byte for the terminator in the fixed name field that SetzeTexturliste fills.
    if (name.size() > TexturnameLaenge - 1) name = name.substr(0, TexturnameLaenge - 1);
    t.Namen.emplace_back(name);
  }
  return t;
}

bool SetzeTexturliste(Koerperdaten& k, Texturzeile& t) {
  // Changes the caller's line: UebernehmeTexturen later goes through the same names and copies
  // only from those left.
  for (auto& name : t.Namen)
    if (!name.empty() && !IstReinerDateiname(name)) name.clear();
  k.Render.Subsetanzahl = t.Slotanzahl;
  k.Render.Subsettexturnamen.Freigeben();
  if (!t.HatNamen()) return true;
  if (!k.Render.Subsettexturnamen.Anlegen(t.Slotanzahl)) return false;
  for (int i = 0; i < t.Slotanzahl; ++i) {
    const std::string& name = t.Namen[static_cast<std::size_t>(i)];
    Texturname& ziel = k.Render.Subsettexturnamen[i];
    // The zeros before the copy also end the name, which LeseTexturzeile has cut to fit.
    ziel.fill(0);
    if (!name.empty()) std::memcpy(ziel.data(), name.data(), name.size());
  }
  return true;
}

std::string LeseSatz(const std::string& datei, const char* sektion, const std::string& schluessel) {
  return LeseProfil(datei, sektion, schluessel, FehltWert, SatzPuffer);
}

// A missing entry leaves the caller's number alone; a negative one is passed on, and callers test
// for it.
bool LeseAnzahl(const std::string& datei, const char* sektion, long long& anzahl) {
  const std::string wert = LeseProfil(datei, sektion, AnzahlSchluessel, FehltWert);
  if (IstFehlend(wert)) return false;
  anzahl = text::AtoiC(wert);
  return true;
}

// Zero and -1 differ: a list with a count of 0 still gets a line, a missing list gets none. A
// count of 60 with 60 names is written as 48.
int TexturslotsZumSchreiben(const Koerperdaten& k) {
  if (!k.Render.Subsettexturnamen.Vorhanden()) return -1;
  int n = k.Render.Subsetanzahl;
  if (n < 0) n = 0;
  if (n > k.Render.Subsettexturnamen.Groesse()) n = k.Render.Subsettexturnamen.Groesse();
  if (n > MaxTexturslots) n = MaxTexturslots;
  return n;
}

}  // namespace projekt
