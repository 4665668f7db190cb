/*
 * Keeps the variables of the robot programs in typed stores and carries out translated
 * instructions, one per call. InitialisiereVariablen empties the stores and enters the system
 * variables; later declarations add to them, and names are looked up through an index per store,
 * filtered by the running program's bit. FuehreAnweisungAus first ends the pulses that are due and
 * tests the interrupts, then runs the instruction and returns the index of the next one, Bleiben
 * or Programmende. Operands are names or token texts, which BerechneTokens evaluates. Moves and
 * delays keep their progress in Laufzustand and are called again until they are done.
 */
#include "robotlang/RoboterEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>

#include "model/Utilities.h"
#include "model/VectorRoutines.h"
#include "platform/services/Services.h"
#include "platform/text/CNumbers.h"
#include "robotlang/Bedienfeldzustand.h"
#include "robotlang/Roboterkinematik.h"
#include "robotops/Parameterzeile.h"
#include "simulation/CircleGeometry.h"

namespace {

// Indexed by kind number, as Groessen is. Store 11 holds the float scalars, and each position puts
// 10 component variables into it and each joint value 8. Its 4096 places take the components of at
// most 409 positions, so it can fill up well before the 1024 places for positions do.
constexpr int Kapazitaeten[Werttyp::Anzahl] = {512,  1024, 1024, 2048, 1024, 2048, 1024, 2048, 1024, 2048, 1024,
                                               4096, 1024, 2048, 1024, 2048, 1024, 1024, 1024, 2048, 1024, 1024};
// Bytes of one value or one array element: 40 for the ten floats of a position, 32 for eight joint
// values, and for texts the field with its closing zero. Some copies further down repeat 32 and 40
// as literals, so a changed size has to be followed there too.
constexpr int Groessen[Werttyp::Anzahl] = {32, 40, 32, 4, 4,   4,   4,  1,  1,   2,   2,
                                           4,  4,  8,  8, 128, 128, 40, 32, 256, 256, 128};
// Stores in the order a name is looked for.
constexpr int Suchreihenfolge[Werttyp::Anzahl] = {0, 1,  17, 2,  18, 3,  4,  5,  6,  7,  8,
                                                  9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21};
// Larger arrays than this are refused rather than allocated.
constexpr long long MaxFeldelemente = 1 << 20;

// The order is that of the floats inside the value: entry k names float k. Creating the
// components, refreshing them and taking them over all index by this order.
const char* const Positionskomponenten[10] = {"X", "Y", "Z", "A", "B", "C", "L1", "L2", "FLG1", "FLG2"};
const char* const Gelenkkomponenten[8] = {"J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8"};

// Gives the kinds compatible with a kind as one bit per kind number; SucheVariable adds them to
// its caller's mask. The relation is not symmetric: kind 3 lists 3 to 8, while kind 5 lists 5 and
// 6.
std::int32_t Kompatibilitaet(int typ) {
  switch (typ) {
    case 0:
    case 2:
    case 18:
      return TypBit(0) | TypBit(2) | TypBit(18);
    case 1:
    case 17:
      return TypBit(1) | TypBit(17);
    case 3:
    case 4:
      return TypBereich(3, 8);
    case 5:
    case 6:
      return TypBereich(5, 6);
    case 7:
    case 8:
      return TypBereich(7, 8);
    case 9:
    case 10:
      return TypBereich(9, 10);
    case 11:
    case 12:
      return TypBereich(3, 14);
    case 13:
    case 14:
      return TypBereich(3, 6) | TypBereich(11, 14);
    case 15:
    case 16:
      return TypBereich(15, 16);
    default:
      return TypBit(typ);
  }
}

// Names a constant after its kind in hexadecimal and the number of entries its store has so far:
// kind 11 with 20 entries gives #C#B#20. BerechneTokens reads the kind back from between the
// second and third #, so the two have to keep the same form.
std::string Konstantenname(int typ, int anzahl) {
  if (typ == Werttyp::TextFeld1D) return text::FormatC("#C#10#%d", anzahl);
  return text::FormatC("#C#%X#%d", static_cast<unsigned>(typ), anzahl);
}

// Ends at the first zero byte or at n, so a fixed text field that is filled to its last byte is
// read without running past it.
std::string_view FeldText(const char* p, std::size_t n) { return std::string_view(p, strnlen(p, n)); }

// Cuts the text to groesse - 1 bytes and fills up with zeros, so a closing zero remains even for a
// text that is too long. The target is cleared before the copy, so t must not point into it;
// WeiseWertZu and Kombiniere go through a string for that reason.
void SchreibeText(char* ziel, std::size_t groesse, std::string_view t) {
  const std::size_t n = t.size() < groesse - 1 ? t.size() : groesse - 1;
  std::memset(ziel, 0, groesse);
  if (n > 0) std::memcpy(ziel, t.data(), n);
}

// Whole part of a real, 0 for what no 64-bit integer holds.
long long GanzerTeil(double x) {
  // The negated comparison also catches NaN, for which < is false. The limit lies just under 2^63,
  // about 9.223e18, beyond which the cast would be undefined.
  if (!(std::fabs(x) < 9.2e18)) return 0;
  return static_cast<long long>(x);
}

// Products of subscripts and extents, kept where a 64-bit number holds them.
long long Begrenzt(__int128 x) {
  // A number clamped to plus or minus 2^62 lies far outside any array this engine allocates, so it
  // is simply not found, and comparing it with a base index and a count cannot overflow.
  constexpr long long grenze = 1LL << 62;
  return x > grenze ? grenze : (x < -grenze ? -grenze : static_cast<long long>(x));
}

// Copies the bytes instead of casting the pointer, because the stores are plain byte blocks that
// promise neither the alignment nor the object type a direct read would need.
template <class T>
T Lies(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

int Speicherkapazitaet(int speicher) {
  return (speicher >= 0 && speicher < Werttyp::Anzahl) ? Kapazitaeten[speicher] : 0;
}

// Maps a store to the number shown in messages: 1 to 16 become 0 to 15, 18 to 21 become 16 to 19,
// and 17 goes to the end as 20. Store 0 has no number and gives -1.
int Speichermeldungsnummer(int speicher) {
  if (speicher <= 0 || speicher >= Werttyp::Anzahl) return -1;
  if (speicher <= 16) return speicher - 1;
  if (speicher == 17) return 20;
  return speicher - 2;
}

int Wertgroesse(int speicher) { return (speicher >= 0 && speicher < Werttyp::Anzahl) ? Groessen[speicher] : 0; }

// Heads, values and array entries get their full size here, once. Other code hands out raw
// addresses into the value blocks, and a CALLP frame keeps such addresses across instructions; a
// block that grew later would leave them dangling.
CRoboterEngine::CRoboterEngine() {
  for (int s = 0; s < Werttyp::Anzahl; ++s) {
    Speicher& sp = speicher_[s];
    sp.Typ = s;
    sp.Kapazitaet = Kapazitaeten[s];
    sp.Groesse = Groessen[s];
    sp.Koepfe.resize(static_cast<std::size_t>(sp.Kapazitaet));
    if (IstFeldspeicher(s))
      sp.Felder.resize(static_cast<std::size_t>(sp.Kapazitaet));
    else
      sp.Werte.resize(static_cast<std::size_t>(sp.Kapazitaet) * static_cast<std::size_t>(sp.Groesse));
  }
}

void CRoboterEngine::SetzeRoboter(Roboterdaten* roboter, int roboterindex) {
  roboter_ = roboter;
  roboterindex_ = roboterindex;
}

int CRoboterEngine::Eintragsanzahl(int speicher) const {
  return (speicher >= 0 && speicher < Werttyp::Anzahl) ? speicher_[speicher].Anzahl : 0;
}

const Eintragskopf* CRoboterEngine::Kopf(int speicher, int i) const {
  if (speicher < 0 || speicher >= Werttyp::Anzahl || i < 0 || i >= speicher_[speicher].Anzahl) return nullptr;
  return &speicher_[speicher].Koepfe[static_cast<std::size_t>(i)];
}

const Feldbeschreibung* CRoboterEngine::Feldeintrag(int speicher, int i) const {
  if (Kopf(speicher, i) == nullptr || !IstFeldspeicher(speicher)) return nullptr;
  return &speicher_[speicher].Felder[static_cast<std::size_t>(i)];
}

// An entry is seen by the programs whose bit is in its mask. Store Gelenkwerte is the exception:
// its entries are seen whichever program runs.
bool CRoboterEngine::Sichtbar(int speicher, const Eintragskopf& k) const {
  return speicher == Werttyp::Gelenkwerte || (k.Programmmaske & programmbit_) != 0;
}

void CRoboterEngine::Indiziere(int speicher, int i) {
  const Eintragskopf& k = speicher_[speicher].Koepfe[static_cast<std::size_t>(i)];
  namensindex_[speicher][std::string(FeldText(k.Name, sizeof k.Name))].push_back(i);
}

// The index keeps every entry of a name in store order, so the first visible
// one is the first a scan of the store would find.
int CRoboterEngine::SucheEintrag(int speicher, std::string_view name) const {
  // LegeAn refuses longer names, so no entry can have one and the map need not be asked.
  if (speicher < 0 || speicher >= Werttyp::Anzahl || name.size() > static_cast<std::size_t>(MaxVariablenname))
    return -1;
  const auto& index = namensindex_[speicher];
  const auto it = index.find(std::string(name));
  if (it == index.end()) return -1;
  for (int i : it->second)
    if (Sichtbar(speicher, speicher_[speicher].Koepfe[static_cast<std::size_t>(i)])) return i;
  return -1;
}

std::string CRoboterEngine::Erschoepft(int speicher) {
  fehlertext_ = text::FormatC("Variablenspeicher %d erschöpft !", Speichermeldungsnummer(speicher));
  return std::string();
}

void* CRoboterEngine::SkalarAdresse(int speicher, int i) {
  Speicher& sp = speicher_[speicher];
  return sp.Werte.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(sp.Groesse);
}

// Counts by the pattern of the extents: {4,0,0} gives 4, {4,3,0} gives 12 and {4,3,2} gives 24. A
// gap such as {4,0,2} or a negative extent gives 0, which LegeAn turns into an entry without
// elements. Two 32-bit extents fit a 64-bit product; three may not, so that product is clamped.
long long CRoboterEngine::ZaehleFeldelemente(const std::int32_t e[3]) {
  if (e[0] <= 0 || e[1] < 0 || e[2] < 0) return 0;
  if (e[1] == 0 && e[2] == 0) return e[0];
  if (e[1] != 0 && e[2] == 0) return static_cast<long long>(e[0]) * e[1];
  if (e[1] != 0 && e[2] != 0) return Begrenzt(static_cast<__int128>(e[0]) * e[1] * e[2]);
  return 0;
}

int CRoboterEngine::ErmittleDimensionen(const std::int32_t e[3]) {
  if (e[0] == 0) return 0;
  if (e[1] == 0 && e[2] == 0) return 1;
  if (e[1] != 0 && e[2] == 0) return 2;
  if (e[1] != 0 && e[2] != 0) return 3;
  return 0;
}

// Appends an entry without looking for one of the same name. DeklariereVariable makes that check
// first, while InitialisiereVariablen relies on equal names to enter several groups of M_IN and
// M_OUT. What can fail is tested before the store is touched, so -1 leaves nothing half made. For
// an array, anfangswert has to hold all its elements, because the whole block is copied.
int CRoboterEngine::LegeAn(int speicher, std::string_view name, const void* anfangswert, const std::int32_t* ausdehnung,
                           std::uint16_t maske) {
  Speicher& sp = speicher_[speicher];
  const bool position = speicher == Werttyp::Position;
  const bool gelenk = speicher == Werttyp::Gelenk;
  const int komponenten = position ? 10 : (gelenk ? 8 : 0);
  const std::size_t endung = position ? 5 : (gelenk ? 3 : 0);  // ".FLG2", ".J8"
  if (name.size() + endung > static_cast<std::size_t>(MaxVariablenname)) {
    fehlertext_ = std::string(name) + text::FormatC(", der Name darf maximal %d Zeichen lang sein !",
                                                    MaxVariablenname - static_cast<int>(endung));
    return -1;
  }
  if (sp.Anzahl >= sp.Kapazitaet) {
    Erschoepft(speicher);
    return -1;
  }
  // The components go into the Real store. With room for all of them tested here and the longest
  // ending counted in the name above, the recursive calls at the end cannot fail part way and
  // leave a position with only some of its components.
  if (komponenten > 0 && speicher_[Werttyp::Real].Anzahl + komponenten > speicher_[Werttyp::Real].Kapazitaet) {
    Erschoepft(Werttyp::Real);
    return -1;
  }
  long long elemente = 0;
  if (IstFeldspeicher(speicher)) {
    const std::int32_t leer[3] = {0, 0, 0};
    elemente = ZaehleFeldelemente(ausdehnung ? ausdehnung : leer);
    if (elemente > MaxFeldelemente) {
      fehlertext_ = "Feldgrösse falsch !";
      return -1;
    }
  }

  const int i = sp.Anzahl;
  Eintragskopf& k = sp.Koepfe[static_cast<std::size_t>(i)];
  k = Eintragskopf{};
  k.Programmmaske = maske;
  SchreibeText(k.Name, sizeof k.Name, name);
  if (IstFeldspeicher(speicher)) {
    Feldbeschreibung& f = sp.Felder[static_cast<std::size_t>(i)];
    f = Feldbeschreibung{};
    if (ausdehnung) std::memcpy(f.Ausdehnung, ausdehnung, sizeof f.Ausdehnung);
    f.Elementanzahl = static_cast<std::int32_t>(elemente);
    f.Elemente.assign(static_cast<std::size_t>(elemente) * static_cast<std::size_t>(sp.Groesse), 0);
    if (anfangswert && !f.Elemente.empty()) std::memcpy(f.Elemente.data(), anfangswert, f.Elemente.size());
  } else {
    unsigned char* wert = static_cast<unsigned char*>(SkalarAdresse(speicher, i));
    std::memset(wert, 0, static_cast<std::size_t>(sp.Groesse));
    if (anfangswert) {
      // These kinds are read up to their closing zero and not at full size, since the source may
      // be shorter than the field it is stored in.
      if (speicher == Werttyp::Text || speicher == Werttyp::Ausdruck || speicher == Werttyp::Funktion) {
        const char* t = static_cast<const char*>(anfangswert);
        SchreibeText(reinterpret_cast<char*>(wert), static_cast<std::size_t>(sp.Groesse),
                     FeldText(t, static_cast<std::size_t>(sp.Groesse - 1)));
      } else {
        std::memcpy(wert, anfangswert, static_cast<std::size_t>(sp.Groesse));
      }
    }
  }
  ++sp.Anzahl;
  // Lookups go through the index and do not scan the store, so an entry left out here could not be
  // found by name.
  Indiziere(speicher, i);

  // Each component becomes a Real variable of its own, P1.X beside P1, with the same starting
  // value. From then on the value exists twice: whoever writes the whole has to call
  // AktualisierePositionskomponenten or AktualisiereGelenkkomponenten, and whoever writes a
  // component has to call UebernehmeKomponente.
  if (komponenten > 0) {
    const float* werte = static_cast<const float*>(SkalarAdresse(speicher, i));
    const std::string basis(name);
    for (int c = 0; c < komponenten; ++c) {
      const std::string kname = basis + "." + (position ? Positionskomponenten[c] : Gelenkkomponenten[c]);
      const float v = werte[c];
      LegeAn(Werttyp::Real, kname, &v, nullptr, maske);
    }
  }
  return i;
}

// Returns the name under which the value is found, or an empty string with the reason in
// fehlertext_. A name the running program already sees in this store comes back as it is: its
// value stays and anfangswert is not applied. A new entry gets programmbit_ as its mask.
std::string CRoboterEngine::DeklariereVariable(std::string_view name, int typ, const void* anfangswert,
                                               const int* ausdehnung) {
  if (typ < 0 || typ >= Werttyp::Anzahl) {
    fehlertext_ = "Anweisung fehlerhaft !";
    return std::string();
  }
  std::string n(name);
  if (n.empty()) {
    if (typ == Werttyp::Gelenkwerte) {
      fehlertext_ = "Anweisung fehlerhaft !";
      return std::string();
    }
    // The entry count makes the name unique, because entries are appended one at a time and not
    // removed singly.
    n = Konstantenname(typ, speicher_[typ].Anzahl);
  } else if (SucheEintrag(typ, n) >= 0) {
    return n;
  }
  if (LegeAn(typ, n, anfangswert, ausdehnung, programmbit_) < 0) return std::string();
  return n;
}

// Takes the first store in Suchreihenfolge that has a visible entry of this name. The kinds are
// added to maske and dimensionen is left alone for a scalar, so the caller has to start both at 0.
bool CRoboterEngine::SucheVariable(std::string_view name, int& typ, int& dimensionen, std::int32_t& maske) const {
  for (int s : Suchreihenfolge) {
    const int i = SucheEintrag(s, name);
    if (i < 0) continue;
    typ = s;
    maske |= Kompatibilitaet(s);
    if (IstFeldspeicher(s))
      dimensionen = ErmittleDimensionen(speicher_[s].Felder[static_cast<std::size_t>(i)].Ausdehnung);
    return true;
  }
  return false;
}

// Turns up to three subscripts into one element number, with the first running fastest: for
// extents {4,3,2} the text "1 2 1" gives (1*3+2)*4+1 = 21. A subscript is looked up as a variable
// first and read as a number otherwise. No text gives 0. The result is checked later, in
// Elementadresse, against the range of the whole array.
long long CRoboterEngine::BerechneFeldindex(std::string_view indextext, const std::int32_t e[3]) const {
  long long s[3] = {0, 0, 0};
  int anzahl = 0;
  std::size_t p = 0;
  while (anzahl < 3) {
    while (p < indextext.size() && indextext[p] == ' ') ++p;
    if (p >= indextext.size()) break;
    std::size_t q = indextext.find(' ', p);
    if (q == std::string_view::npos) q = indextext.size();
    const std::string_view teil = indextext.substr(p, q - p);
    int typ = -1, dim = 0;
    std::int32_t maske = 0;
    long long wert = 0;
    if (SucheVariable(teil, typ, dim, maske)) {
      // A subscript variable is read as an integer; other scalars by their value.
      auto* self = const_cast<CRoboterEngine*>(this);
      const int i = SucheEintrag(typ, teil);
      if (!IstFeldspeicher(typ) && i >= 0) {
        const void* v = self->SkalarAdresse(typ, i);
        switch (typ) {
          case 3:
          case 5:
            wert = Lies<std::int32_t>(v);
            break;
          case 7:
            wert = Lies<std::uint8_t>(v);
            break;
          case 9:
            wert = Lies<std::uint16_t>(v);
            break;
          case 11:
            wert = GanzerTeil(Lies<float>(v));
            break;
          case 13:
            wert = GanzerTeil(Lies<double>(v));
            break;
          default:
            break;
        }
      }
    } else {
      wert = text::AtoiC(teil);
    }
    s[anzahl++] = wert;
    p = q;
  }
  using G = __int128;
  // The products are formed in 128 bits, since a 64-bit subscript times two extents could overflow
  // before Begrenzt had a chance to clamp it.
  switch (anzahl) {
    case 0:
      return 0;
    case 1:
      return s[0];
    case 2:
      return Begrenzt(G{s[1]} * e[0] + s[0]);
    default:
      return Begrenzt((G{s[2]} * e[1] + s[1]) * e[0] + s[0]);
  }
}

// Maps the program's number to a place in the block: with base 16 and 16 elements the numbers 16
// to 31 are valid, and 20 is the element at offset 4. Null for other numbers lets
// ErmittleVariablenwert go on to the next entry of the name.
void* CRoboterEngine::Elementadresse(int speicher, int eintrag, long long nummer) {
  Feldbeschreibung& f = speicher_[speicher].Felder[static_cast<std::size_t>(eintrag)];
  // Below the base index there is no element.
  if (nummer < f.Basisindex || nummer >= static_cast<long long>(f.Basisindex) + f.Elementanzahl) return nullptr;
  return f.Elemente.data() +
         static_cast<std::size_t>(nummer - f.Basisindex) * static_cast<std::size_t>(speicher_[speicher].Groesse);
}

// Finds the address of a value in the store of this kind. Visible entries may share a name, as the
// groups of M_IN do, each covering its own addresses: with 16-bit groups at 0 and 16, number 20 is
// not in the first entry and is found in the second. A scalar comes from the first visible entry.
// The address points into the store, so it must not be used after the store has been emptied and
// filled again.
void* CRoboterEngine::ErmittleVariablenwert(std::string_view name, std::string_view indextext, int typ) {
  if (typ < 0 || typ >= Werttyp::Anzahl || name.size() > static_cast<std::size_t>(MaxVariablenname)) return nullptr;
  Speicher& sp = speicher_[typ];
  const auto it = namensindex_[typ].find(std::string(name));
  if (it == namensindex_[typ].end()) return nullptr;
  for (int i : it->second) {
    const Eintragskopf& k = sp.Koepfe[static_cast<std::size_t>(i)];
    if (!Sichtbar(typ, k)) continue;
    // This kind is addressed as a whole: the caller gets its first element and the index text is
    // not read.
    if (typ == Werttyp::TextFeld1D) return Elementadresse(typ, i, sp.Felder[static_cast<std::size_t>(i)].Basisindex);
    if (!IstIndizierterTyp(typ)) return SkalarAdresse(typ, i);
    const long long nummer =
        indextext.empty() ? 0 : BerechneFeldindex(indextext, sp.Felder[static_cast<std::size_t>(i)].Ausdehnung);
    if (void* p = Elementadresse(typ, i, nummer)) return p;
  }
  return nullptr;
}

void* CRoboterEngine::ErmittleOperandwert(const Anweisung& a, int k) {
  if (k < 0 || k >= MaxItems) return nullptr;
  const int typ = a.Itemart[k];
  const std::string_view index =
      IstIndizierterTyp(typ) ? FeldText(a.Indextext[k], IndexTextLaenge) : std::string_view();
  return ErmittleVariablenwert(FeldText(a.Itemtext[k], ItemTextLaenge), index, typ);
}

// The form follows the kind: bytes and words come out in hexadecimal with 2 and 4 digits, and a
// position shows its two flag words behind the eight coordinates. Joint values are 8 bytes shorter
// than a position, so they are copied into a zeroed buffer of ten floats.
std::string CRoboterEngine::ErmittleVariablenText(const Anweisung& a, int k) {
  const void* p = ErmittleOperandwert(a, k);
  if (p == nullptr) return "Internal error";
  const int typ = a.Itemart[k];
  const char* const acht = "(%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f)";
  switch (typ) {
    case 0:
    case 2:
    case 18:
    case 1:
    case 17: {
      float w[10] = {};
      std::memcpy(w, p, static_cast<std::size_t>(typ == 1 || typ == 17 ? 40 : 32));
      std::string t = text::FormatC(acht, double(w[0]), double(w[1]), double(w[2]), double(w[3]), double(w[4]),
                                    double(w[5]), double(w[6]), double(w[7]));
      if (typ == 1 || typ == 17) {
        const auto flg1 = static_cast<std::int32_t>(GanzerTeil(w[8]) & 0xFF);
        const auto flg2 = static_cast<std::int32_t>(static_cast<std::uint32_t>(GanzerTeil(w[9]) & 0xFFFFFFFFll));
        t += " (" + ZahlZuHexText(flg1, 2) + "," + ZahlZuHexText(flg2, 8) + ")";
      }
      return t;
    }
    case 3:
    case 4:
    case 5:
    case 6:
      return text::FormatC("%d", Lies<std::int32_t>(p));
    case 7:
    case 8:
      return ZahlZuHexText(Lies<std::uint8_t>(p), 2);
    case 9:
    case 10:
      return ZahlZuHexText(Lies<std::uint16_t>(p), 4);
    case 11:
    case 12:
      return text::FormatC("%f", double(Lies<float>(p)));
    case 13:
    case 14:
      return text::FormatC("%f", Lies<double>(p));
    case 15:
    case 16:
      return std::string(FeldText(static_cast<const char*>(p), TextwertLaenge));
    case 19:
    case 20:
    case 21:
      return "n.a.";
    default:
      return std::string();
  }
}

// Makes a one-dimensional array that all programs see. The base index is set after LegeAn because
// LegeAn starts from a fresh description and would discard an earlier value.
void CRoboterEngine::LegeFeldAn(std::string_view name, int typ, std::int32_t anzahl, std::int32_t basis,
                                const void* werte) {
  const std::int32_t e[3] = {anzahl, 0, 0};
  const int i = LegeAn(typ, name, werte, e, AlleProgramme);
  if (i >= 0) speicher_[typ].Felder[static_cast<std::size_t>(i)].Basisindex = basis;
}

void CRoboterEngine::LegeParameterfelderAn() {
  if (roboter_ == nullptr) return;
  const Parametergruppe& g = roboter_->Bewegungsparameter;
  const int n = g.Anzahl < g.Zeilen.Groesse() ? g.Anzahl : g.Zeilen.Groesse();
  for (int z = 0; z < n; ++z) {
    const std::string_view zeile = Parametertext(g.Zeilen[z]);
    if (LeseParameterTyp(zeile) != "FLOAT_ARRAY") continue;
    const std::string name = LeseParameterName(zeile);
    const std::string werte = LeseParameterWerte(zeile);
    std::vector<float> v;
    std::size_t p = 0;
    while (p < werte.size()) {
      const std::size_t q = werte.find('#', p);
      const double d = text::AtofC(std::string_view(werte).substr(p, q - p));
      // A magnitude that a float cannot hold becomes 0, and so does NaN, for which the comparison
      // is false.
      v.push_back(std::fabs(d) <= 3.4e38 ? static_cast<float>(d) : 0.0f);
      p = q + 1;
    }
    LegeFeldAn(name, Werttyp::RealFeld, static_cast<std::int32_t>(v.size()), 0, v.empty() ? nullptr : v.data());
  }
}

// Brings the stores to the state a run starts from. Counts and indexes are cleared before anything
// is entered, or entries of the former run would still be found. Without a robot a default record
// supplies the values, so the system variables exist in that case as well. What is entered here is
// visible to all programs.
void CRoboterEngine::InitialisiereVariablen() {
  Kreisphase = 0;
  Ruecksprungtiefe = 0;
  for (Speicher& sp : speicher_) {
    // Array entries are reset so that they give back their element memory. Scalar stores have no
    // Felder and keep their old bytes, which LegeAn clears when it uses a place again.
    for (int i = 0; i < sp.Anzahl && !sp.Felder.empty(); ++i)
      sp.Felder[static_cast<std::size_t>(i)] = Feldbeschreibung{};
    sp.Anzahl = 0;
  }
  for (auto& index : namensindex_) index.clear();
  fehlertext_.clear();
  SetzeLaufzustandZurueck();
  LegeParameterfelderAn();

  const Roboterdaten leer;
  const Roboterdaten& r = roboter_ ? *roboter_ : leer;
  const int station = r.Station;
  IBedienfeldzustand& feld = robotlang::Bedienfeldzustand();
  auto skalar = [this](const char* name, int typ, const void* wert) {
    LegeAn(typ, name, wert, nullptr, AlleProgramme);
  };
  auto bits = [this](const char* name, std::int32_t anzahl, std::int32_t basis, const std::vector<std::int32_t>& w) {
    LegeFeldAn(name, Werttyp::BitFeld, anzahl, basis, w.empty() ? nullptr : w.data());
  };
  auto texte = [this](const char* name, std::initializer_list<const char*> w) {
    std::vector<char> block(w.size() * TextwertLaenge, 0);
    std::size_t i = 0;
    for (const char* t : w) SchreibeText(block.data() + TextwertLaenge * i++, TextwertLaenge, t);
    LegeFeldAn(name, Werttyp::TextFeld, static_cast<std::int32_t>(w.size()), 0, block.data());
  };
  auto ganz = [&](const char* name, int typ, std::int32_t v) { skalar(name, typ, &v); };
  auto real = [&](const char* name, float v) { skalar(name, Werttyp::Real, &v); };
  auto zeichen = [&](const char* name, const std::string& v) { skalar(name, Werttyp::Text, v.c_str()); };

  ganz("M_ON", Werttyp::Bit, 1);
  ganz("M_OFF", Werttyp::Bit, 0);
  bits("M_BRKCQ", 9, 0, std::vector<std::int32_t>(9, 0));
  std::vector<std::int32_t> hand(9, 0);
  // The array has nine elements so that hands 1 to 8 can use their own number as index, as
  // Handbefehl does. Hand 1 starts with the state of the gripper on the panel.
  hand[1] = feld.GreiferSchliessen(station, roboterindex_) ? 1 : 0;
  bits("M_HNDCQ", 9, 0, hand);
  bits("M_SVO", 4, 0, std::vector<std::int32_t>(4, 1));
  // Enters one array per group under the same name, with the group's address as base index. Types
  // 0, 1 and 2 give 8, 16 and 32 bits; another type gives an array without elements. The order of
  // entry counts: AktualisiereEingaenge and AktualisiereSystemvariablen pair the k-th entry of the
  // name with the k-th word of the robot record.
  auto gruppen = [&](const char* name, int anzahl, int breite, const std::int32_t* adressen) {
    const int n = anzahl < 0 ? 0 : (anzahl > MaxRoboterIOGruppen ? MaxRoboterIOGruppen : anzahl);
    const std::int32_t elemente = (breite >= 0 && breite <= 2) ? (8 << breite) : 0;
    for (int g = 0; g < n; ++g)
      bits(name, elemente, adressen[g], std::vector<std::int32_t>(static_cast<std::size_t>(elemente), 0));
  };
  gruppen("M_IN", r.AnzahlDigiIn, r.TypDigiIn, r.AdrDigiIn);
  gruppen("M_OUT", r.AnzahlDigiOut, r.TypDigiOut, r.AdrDigiOut);
  ganz("M_MODE", Werttyp::Ganzzahl, 1);
  ganz("M_BTIME", Werttyp::Ganzzahl, 14600);
  real("M_OPOVRD", feld.Override(station));
  for (const char* n : {"M_OVRD", "M_JOVRD", "M_NOVRD", "M_NJOVRD", "M_SPD", "M_NSPD"}) real(n, 100.0f);
  real("M_RSPD", r.Geschwindigkeit);
  real("M_G", 9.80665f);
  real("M_PI", 3.1415927f);
  real("M_EXP", 2.7182817f);

  // The six values fill X to C, while L1, L2 and both flags stay 0. A null pointer gives the zero
  // position.
  auto position = [&](const char* name, const float* sechs) {
    float p[10] = {};
    if (sechs) std::memcpy(p, sechs, 6 * sizeof(float));
    skalar(name, Werttyp::Position, p);
  };
  float tcp[6];
  {
    // The controller emulation thread writes the pose too.
    std::lock_guard<Sperre> halte(r.Zugriff);
    std::memcpy(tcp, r.TcpPose, sizeof tcp);
  }
  position("P_CURR", tcp);
  position("P_ZERO", nullptr);
  position("P_TOOL", (r.Werkzeug >= 0 && r.Werkzeug < AnzahlWerkzeuge) ? r.Tool[r.Werkzeug] : nullptr);
  position("P_NTOOL", nullptr);
  position("P_BASE", r.Base);
  position("P_NBASE", nullptr);
  const float null8[8] = {};
  skalar("J_CURR", Werttyp::Gelenk, null8);
  skalar("J_ORIGIN", Werttyp::Gelenk, r.HomePos);

  const LocalDateTime jetzt = LocalNow();
  auto datum = [](int v) { return v < 0 ? 0 : v; };
  zeichen("C_DATE", text::FormatC("%d/%d/%d", datum(jetzt.year), datum(jetzt.month), datum(jetzt.day)));
  zeichen("C_MAKER", text::FormatC("Copyright %d", datum(jetzt.year)));
  auto zeit = [](int v) { return v < 0 ? -1 : v; };
  zeichen("C_TIME", text::FormatC("%d/%d/%d", zeit(jetzt.hour), zeit(jetzt.minute), zeit(jetzt.second)));
  zeichen("C_USER", "USER");
  texte("C_MECHA", {"none", "Mechanismus 1", "Mechanismus 2", "Mechanismus 3"});
  texte("C_PRG", {"none", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"});

  // The robot keeps a speed of its own for axis, straight and circular moves. All three start
  // alike; the override and speed instructions change them, and FahreZiel and FahreKreis pick the
  // one for their kind of move.
  if (roboter_) {
    roboter_->GeschwindigkeitLinear = roboter_->Geschwindigkeit;
    roboter_->GeschwindigkeitGelenk = roboter_->Geschwindigkeit;
    roboter_->GeschwindigkeitKreis = roboter_->Geschwindigkeit;
  }
  Verzoegerungsstart = 0;
}

// ==== run ======================================================================

namespace {

// A value buffer: big enough for every kind (a position, a 127-character text).
struct Wert {
  alignas(8) unsigned char b[TextwertLaenge] = {};
  void* p() { return b; }
};

constexpr int Skalar(int typ) { return SkalarerTyp(typ); }

// Reads a number of a numeric kind; false for other kinds.
bool LiesZahl(const void* p, int typ, double& d, long long& g) {
  // Delivers the number in both forms so that the caller can pick one. For a real, g is the whole
  // part, or 0 where 64 bits cannot hold it. Array kinds are read as one element of their scalar
  // kind.
  switch (Skalar(typ)) {
    case 3:
    case 5:
      g = Lies<std::int32_t>(p);
      d = static_cast<double>(g);
      return true;
    case 7:
      g = Lies<std::uint8_t>(p);
      d = static_cast<double>(g);
      return true;
    case 9:
      g = Lies<std::uint16_t>(p);
      d = static_cast<double>(g);
      return true;
    case 11:
      d = Lies<float>(p);
      g = GanzerTeil(d);
      return true;
    case 13:
      d = Lies<double>(p);
      g = GanzerTeil(d);
      return true;
    default:
      return false;
  }
}

// Keeps the low 32 bits, so 2147483648 becomes -2147483648. GanzAusReal below stops at the limits
// instead: the real 3e9 gives 2147483647, and NaN gives 0.
std::int32_t AlsInt32(long long v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
std::int32_t GanzAusReal(double d) {
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(d);
}
float FloatAus(double d) {
  if (!(d == d)) return d > 0 ? 0.0f : static_cast<float>(d);
  // Beyond the float range the value becomes an infinity of its sign, because a plain cast is
  // undefined there.
  if (d > 3.4028234e38) return std::numeric_limits<float>::infinity();
  if (d < -3.4028234e38) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// Keiner stands for the operand before which no operator came. Rechne and Kombiniere then store
// the operand instead of combining it with what the buffer holds.
enum Op { Keiner = 0, Plus, Minus, Mal, Geteilt, Ganzteilung, Rest, Und, Xoder, Oder };

int Operator(std::string_view t) {
  if (t == "+") return Plus;
  if (t == "-") return Minus;
  if (t == "*") return Mal;
  if (t == "/") return Geteilt;
  if (t == "\\") return Ganzteilung;
  if (t == "MOD") return Rest;
  if (t == "AND") return Und;
  if (t == "XOR") return Xoder;
  if (t == "OR") return Oder;
  return -1;
}

// Recognises a kind number by its form alone, one to three digits. BerechneTokens and
// PruefeBedingung rely on this to see whether an operand is followed by its kind.
bool Dezimal(std::string_view t) {
  if (t.empty() || t.size() > 3) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Tokens of a text, each followed by a blank; what follows the last blank is none.
int Zerlege(std::string_view text, std::string_view* tok, int max) {
  // A token counts once its blank has been seen, so "A 3" without a closing blank yields A alone.
  // More tokens than max give -1, which the callers treat as a failure just like 0, so a long text
  // is not evaluated in part.
  int n = 0;
  std::size_t p = 0;
  while (true) {
    while (p < text.size() && text[p] == ' ') ++p;
    const std::size_t q = text.find(' ', p);
    if (q == std::string_view::npos) break;
    if (n >= max) return -1;
    tok[n++] = text.substr(p, q - p);
    p = q + 1;
  }
  return n;
}

std::string Text(const void* p) { return std::string(FeldText(static_cast<const char*>(p), TextwertLaenge)); }
void SetzeText(void* p, std::string_view t) { SchreibeText(static_cast<char*>(p), TextwertLaenge, t); }

template <class T>
void Schreibe(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Integer arithmetic of the evaluator, wrapping like the machine words it stands for.
std::int32_t Rechne(std::int32_t a, std::int32_t b, int op) {
  const std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  switch (op) {
    case Keiner:
      return b;
    case Plus:
      return static_cast<std::int32_t>(ua + ub);
    case Minus:
      return static_cast<std::int32_t>(ua - ub);
    case Mal:
      return static_cast<std::int32_t>(ua * ub);
    case Geteilt:
    case Ganzteilung:
      // A zero divisor leaves the left value: 7 / 0 gives 7. The divisor -1 is handled apart
      // because INT32_MIN / -1 has no 32-bit result and is undefined; the unsigned negation wraps
      // to INT32_MIN instead. The remainder needs the same care.
      if (b == 0) return a;
      if (b == -1) return static_cast<std::int32_t>(0u - ua);
      return a / b;
    case Rest:
      if (b == 0) return a;
      if (b == -1) return 0;
      return a % b;
    case Und:
      return a & b;
    case Xoder:
      return a ^ b;
    case Oder:
      return a | b;
    default:
      return a;
  }
}

// Combines an operand of kind quelltyp into the buffer of the requested kind.
void Kombiniere(int zieltyp, void* puf, int op, int quelltyp, const void* wert) {
  // One step of the evaluation: the buffer holds the result so far and takes in wert through op.
  // The requested kind decides the arithmetic, so 7 / 2 gives 3 for a Ganzzahl and 3.5 for a Real.
  // An operand whose kind does not go with the requested one leaves the buffer as it was.
  const int z = Skalar(zieltyp), q = Skalar(quelltyp);
  double d = 0;
  long long g = 0;
  switch (z) {
    case 3: {
      if (!LiesZahl(wert, q, d, g)) return;
      // A real goes through GanzAusReal, which stops at the 32-bit limits; cutting the 64-bit
      // whole part to 32 bits would give an unrelated number.
      if (q == 11 || q == 13) g = GanzAusReal(d);
      Schreibe(puf, Rechne(Lies<std::int32_t>(puf), AlsInt32(g), op));
      return;
    }
    case 5:
      if (q == 3) {
        // A nonzero number is stored as 1. A zero writes nothing and relies on the buffer having
        // been handed in cleared.
        if (Lies<std::int32_t>(wert) != 0) Schreibe<std::int32_t>(puf, 1);
      } else if (q == 5) {
        Schreibe(puf, Lies<std::int32_t>(wert));
      }
      return;
    case 7:
    case 9: {
      // The calculation runs in unsigned and is cut to the width of the kind at the end: for bytes
      // 250 + 10 gives 260 & 0xFF = 4.
      const unsigned maske = z == 7 ? 0xFFu : 0xFFFFu;
      unsigned v;
      if (q == 3)
        v = static_cast<unsigned>(Lies<std::int32_t>(wert)) & maske;
      else if (q == z)
        v = z == 7 ? Lies<std::uint8_t>(wert) : Lies<std::uint16_t>(wert);
      else
        return;
      unsigned a = z == 7 ? Lies<std::uint8_t>(puf) : Lies<std::uint16_t>(puf);
      switch (op) {
        case Keiner:
          a = v;
          break;
        case Plus:
          a += v;
          break;
        case Minus:
          a -= v;
          break;
        case Mal:
          a *= v;
          break;
        case Geteilt:
          if (v != 0) a /= v;
          break;
        case Und:
          a &= v;
          break;
        case Xoder:
          a ^= v;
          break;
        case Oder:
          a |= v;
          break;
        default:
          break;
      }
      if (z == 7)
        Schreibe(puf, static_cast<std::uint8_t>(a & maske));
      else
        Schreibe(puf, static_cast<std::uint16_t>(a & maske));
      return;
    }
    case 11:
    case 13: {
      if (!LiesZahl(wert, q, d, g)) return;
      if (z == 13 && (q == 7 || q == 9)) return;
      double a = z == 11 ? Lies<float>(puf) : Lies<double>(puf);
      switch (op) {
        case Keiner:
          a = d;
          break;
        case Plus:
          a += d;
          break;
        case Minus:
          a -= d;
          break;
        case Mal:
          a *= d;
          break;
        case Geteilt:
          if (d != 0.0) a /= d;
          break;
        default:
          break;
      }
      if (z == 11)
        Schreibe(puf, FloatAus(a));
      else
        Schreibe(puf, a);
      return;
    }
    case 15: {
      if (q != 15) return;
      const std::string rechts = Text(wert);
      // With + the operand is appended, with another operator or none it replaces the text.
      // SetzeText cuts the result to the length of the field.
      SetzeText(puf, op == Plus ? Text(puf) + rechts : rechts);
      return;
    }
    case 1:
    case 2: {
      if (q != z) return;
      if (op != Plus) std::memmove(puf, wert, z == 1 ? 40 : 32);
      return;
    }
    default:
      return;
  }
}

// VergleicheWerte and Ordne understand these codes, and callers also pass them as literals: 0x900a
// for =, 0x900e for <= and 0x9010 for >. The 0 for another token tells PruefeBedingung that no
// comparison follows.
int Relation(std::string_view t) {
  if (t == "=") return 0x900a;
  if (t == "<>") return 0x900b;
  if (t == "<") return 0x900d;
  if (t == "<=") return 0x900e;
  if (t == ">") return 0x9010;
  if (t == ">=") return 0x9011;
  return 0;
}

template <class T>
int Ordne(T a, T b, int code) {
  switch (code) {
    case 0x900a:
      return a == b;
    case 0x900b:
      return a != b;
    case 0x900d:
      return a < b;
    case 0x900e:
      return a <= b;
    case 0x9010:
      return a > b;
    case 0x9011:
      return a >= b;
    default:
      return 0;
  }
}

// The place in this list is the number by which Argumentzahl is read, so a new name needs its
// count at the same place there: ATN2 is entry 10 and has 2. Funktion itself decides by the name.
const char* const Funktionsnamen[] = {
    "SIN",    "COS",   "TAN",   "ABS",   "DEG",    "EXP",    "LN",     "LOG",    "RAD",  "RND",     "ATN2", "ATN",
    "SQR",    "CINT",  "FIX",   "INT",   "SGN",    "POSCQ",  "VAL",    "CVS",    "CVD",  "MIRROR$", "MKS$", "MKD$",
    "STR$",   "BIN$",  "CHR$",  "MKI$",  "HEX$",   "M_INB",  "M_INW",  "LEN",    "ASC",  "CVI",     "INV",  "ALIGN",
    "PTOJ",   "JTOP",  "RDFL2", "RDFL1", "STRPOS", "SETFL1", "LEFT$",  "RIGHT$", "DIST", "POSMID",  "MID$", "CKSUM",
    "SETFL2", "ZONE2", "ZONE",  "FRAM",  "CALARC", "SETJNT", "SETPOS", "MAX",    "MIN"};
constexpr int Funktionsanzahl = static_cast<int>(std::size(Funktionsnamen));
static_assert(Funktionsanzahl == 57);
// The number of tokens a function takes. -1 means all tokens that are left, so nothing can follow
// the arguments of MAX or MIN in the same expression text.
const int Argumentzahl[Funktionsanzahl] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1,  1,
                                           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  1,
                                           2, 2, 2, 2, 2, 2, 2, 4, 3, 3, 3, 4, 3, 3, 7, 8, 6, -1, -1};

int Funktionsnummer(std::string_view t) {
  for (int f = 0; f < Funktionsanzahl; ++f)
    if (t == Funktionsnamen[f]) return f;
  return -1;
}

// Kinds whose values are a position or joint values.
constexpr bool IstPunktart(int art) { return art == 0 || art == 1 || art == 2 || art == 17 || art == 18; }
// Of those, the kinds that hold joint values.
constexpr bool IstGelenkart(int art) { return art == 0 || art == 2 || art == 18; }

// Joint values and orientation angles are kept in degrees in the variables. They are turned into
// radians where they enter DirekteKinematik or the pose of a move, and angles from
// DirekteKinematik are turned back before they reach a variable.
constexpr float Grad2Rad = 6.2831855f / 360.0f;
constexpr float Rad2Grad = 360.0f * 0.5f / 3.1415927f;

}  // namespace

// Tiefe is the index of the innermost open level, so -1 means that none is open. Places not in use
// hold -1.
void Blockebenen::Leeren() {
  for (int i = 0; i < MaxBlockebenen; ++i) Start[i] = Ausgang[i] = -1;
  Tiefe = -1;
}
// A refused level changes nothing, so the levels already open stay valid.
bool Blockebenen::Oeffne(int start, int ausgang) {
  if (Tiefe + 1 >= MaxBlockebenen) return false;
  ++Tiefe;
  Start[Tiefe] = start;
  Ausgang[Tiefe] = ausgang;
  return true;
}
// Start and Ausgang of the level are gone after this call, so callers that need the exit line read
// it first.
void Blockebenen::Schliesse() {
  if (Tiefe < 0) return;
  Start[Tiefe] = Ausgang[Tiefe] = -1;
  --Tiefe;
}

// Empties one store and leaves the others alone. Positions and joint values have their components
// in the Real store, so emptying the store of the parents does not remove those.
void CRoboterEngine::LeereSpeicher(int speicher) {
  if (speicher < 0 || speicher >= Werttyp::Anzahl) return;
  Speicher& sp = speicher_[speicher];
  for (int i = 0; i < sp.Anzahl && !sp.Felder.empty(); ++i) sp.Felder[static_cast<std::size_t>(i)] = Feldbeschreibung{};
  sp.Anzahl = 0;
  namensindex_[speicher].clear();
}

// Clears what a run leaves behind but keeps the variables. Block levels, return stack, pulses and
// interrupts would otherwise reach into the next run. The start value 1 of Zufallszustand makes
// RND repeat its sequence, and an Argumentart of -1 matches no formal parameter.
void CRoboterEngine::SetzeLaufzustandZurueck() {
  Kreisphase = 0;
  Ruecksprungtiefe = 0;
  for (Blockebenen* e : {&IfEbenen, &ForEbenen, &WhileEbenen, &RepeatEbenen, &LoopEbenen, &SelectEbenen}) e->Leeren();
  for (int i = 0; i < MaxBlockebenen; ++i) {
    IfEnde[i] = -1;
    Fallzeiger[i] = -1;
    for (int& f : Falltabelle[i]) f = -1;
  }
  Impulsanzahl = 0;
  for (Interruptplatz& p : Interrupte) {
    p.Aktiv = p.Definiert = p.Vorher = p.Handlerebene = 0;
  }
  for (Aufrufrahmen& r : Rahmen) r = Aufrufrahmen{};
  for (Aufrufrahmen& r : Rahmen)
    for (int& k : r.Argumentart) k = -1;
  Aufruftiefe = 0;
  Zufallszustand = 1;
  laufzeitfehler_.clear();
}

IRoboterkinematik& CRoboterEngine::Kinematik() const { return kinematik_ ? *kinematik_ : Szenenkinematik(); }

// Turns the program bit into its number: 0x04 is shifted twice on its way to 1 and gives 2.
int CRoboterEngine::Programmnummer() const {
  int p = 0;
  for (std::uint16_t b = programmbit_; b > 1; b >>= 1) ++p;
  return p & 7;
}

// Records the message and gives the value that ends the run, so a caller can write return
// Abbruch(...). A caller that has to return something else still ends the run where
// FuehreAnweisungAus looks at laufzeitfehler_. The next call of FuehreAnweisungAus clears the
// text.
int CRoboterEngine::Abbruch(std::string meldung) {
  laufzeitfehler_ = std::move(meldung);
  return Programmende;
}

// ---- values -------------------------------------------------------------------

int CRoboterEngine::WeiseWertZu(void* ziel, const void* quelle, int typ) {
  // Copies between two values of the same kind; WandleWert is the one that converts. For an array
  // kind one element is copied. Source and target may be the same place, which memmove allows and
  // the string in between allows for texts.
  if (ziel == nullptr || quelle == nullptr) return 0;
  if (typ < 1 || typ > 18) return 1;
  if (Skalar(typ) == Werttyp::Text)
    SetzeText(ziel, Text(quelle));
  else
    std::memmove(ziel, quelle, static_cast<std::size_t>(Wertgroesse(Skalar(typ))));
  return 1;
}

// Returns 0 and leaves the target alone when the kinds do not go together. Ganzzahl, Bit and both
// real kinds convert to Ganzzahl or to a real, and a real is cut toward zero, so 2.9 gives 2. A
// Bit accepts a Ganzzahl or a Bit.
int CRoboterEngine::WandleWert(const void* quelle, void* ziel, int quelltyp, int zieltyp) {
  if (quelle == nullptr || ziel == nullptr) return 0;
  const int q = Skalar(quelltyp), z = Skalar(zieltyp);
  double d = 0;
  long long g = 0;
  switch (z) {
    case 1:
      if (q != 1) return 0;
      std::memmove(ziel, quelle, 40);
      return 1;
    case 2:
      if (q != 2) return 0;
      std::memmove(ziel, quelle, 32);
      return 1;
    case 3:
      if (q == 3 || q == 5 || q == 11 || q == 13) {
        LiesZahl(quelle, q, d, g);
        Schreibe(ziel, q == 11 || q == 13 ? GanzAusReal(d) : AlsInt32(g));
        return 1;
      }
      return 0;
    case 5:
      if (q != 3 && q != 5) return 0;
      std::memmove(ziel, quelle, 4);
      return 1;
    case 11:
    case 13:
      if (q != 3 && q != 5 && q != 11 && q != 13) return 0;
      LiesZahl(quelle, q, d, g);
      if (z == 11)
        Schreibe(ziel, FloatAus(d));
      else
        Schreibe(ziel, d);
      return 1;
    case 15:
      if (q != 15) return 0;
      SetzeText(ziel, Text(quelle));
      return 1;
    default:
      return 0;
  }
}

// The left kind decides how both sides are read. Kinds that cannot be compared give 0 for each
// relation, so such a pair is neither equal nor unequal.
int CRoboterEngine::VergleicheWerte(const void* l, int lt, const void* r, int rt, int code) const {
  if (l == nullptr || r == nullptr) return 0;
  const int a = Skalar(lt), b = Skalar(rt);
  double dl = 0, dr = 0;
  long long gl = 0, gr = 0;
  switch (a) {
    case 1:
    case 2: {
      if (b != a || (code != 0x900a && code != 0x900b)) return 0;
      // Positions are compared in X to C; L1, L2 and the flags do not count. Joint values are
      // compared in as many axes as the robot has, or in all eight without a robot.
      int n = 6;
      if (a == 2) n = roboter_ ? std::clamp(roboter_->Achsanzahl, 0, 8) : 8;
      bool gleich = true;
      for (int i = 0; i < n; ++i)
        gleich =
            gleich && Lies<float>(static_cast<const float*>(l) + i) == Lies<float>(static_cast<const float*>(r) + i);
      return code == 0x900a ? gleich : !gleich;
    }
    case 3:
      if (!LiesZahl(r, b, dr, gr)) return 0;
      LiesZahl(l, a, dl, gl);
      return Ordne<long long>(gl, b == 11 || b == 13 ? GanzAusReal(dr) : gr, code);
    case 5:
      if (b != 5 && b != 3) return 0;
      return Ordne<long long>(Lies<std::int32_t>(l), Lies<std::int32_t>(r), code);
    case 7:
    case 9: {
      if (!LiesZahl(r, b, dr, gr) || b == 5) return 0;
      if (b == 11 || b == 13) gr = GanzAusReal(dr);
      LiesZahl(l, a, dl, gl);
      // The right side is cut to the width of the left: a byte 5 equals the Ganzzahl 261, since
      // 261 & 0xFF is 5. The order relations compare without sign, so the byte 200 is greater than
      // 100.
      const unsigned long long m = a == 7 ? 0xFF : 0xFFFF;
      if (code == 0x900a || code == 0x900b) {
        const long long sl = a == 7 ? static_cast<std::int8_t>(gl & 0xFF) : static_cast<std::int16_t>(gl & 0xFFFF);
        const long long sr = a == 7 ? static_cast<std::int8_t>(gr & 0xFF) : static_cast<std::int16_t>(gr & 0xFFFF);
        return Ordne(sl, sr, code);
      }
      return Ordne<unsigned long long>(static_cast<unsigned long long>(gl) & m, static_cast<unsigned long long>(gr) & m,
                                       code);
    }
    case 11:
      if (!LiesZahl(r, b, dr, gr)) return 0;
      LiesZahl(l, a, dl, gl);
      // Doubles are compared only if the right side is one. Otherwise both sides become floats,
      // because a float 0.1 widened to double differs from the double 0.1.
      if (b == 13) return Ordne(dl, dr, code);
      return Ordne(static_cast<float>(dl), static_cast<float>(dr), code);
    case 13:
      if (!LiesZahl(r, b, dr, gr)) return 0;
      LiesZahl(l, a, dl, gl);
      return Ordne(dl, dr, code);
    case 15: {
      if (b != 15) return 0;
      const std::string x = Text(l), y = Text(r);
      // Compares the common length first and then puts the shorter text in front: AB comes before
      // ABC, and both come before B.
      const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
      const int v = c != 0 ? c : (x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0));
      return Ordne(v, 0, code);
    }
    default:
      return 0;
  }
}

// ---- expressions ---------------------------------------------------------------

int CRoboterEngine::BerechneAusdruck(std::string_view text, int typ, void* puffer) {
  std::string_view tok[64];
  const int n = Zerlege(text, tok, 64);
  if (n <= 0 || puffer == nullptr) return 0;
  return BerechneTokens(tok, n, typ, puffer);
}

// Goes through the tokens once, strictly from left to right and without ranks: 2 + 3 * 4 comes out
// as 20. A grouping therefore has to arrive as an expression constant, which is worked out first.
// An operand is a #C# constant, a name followed by its kind and any subscripts, or a function name
// followed by its argument tokens. 0 means that an operand could not be had.
int CRoboterEngine::BerechneTokens(const std::string_view* tok, int n, int typ, void* puffer) {
  // Definitions cannot refer to themselves, but a damaged store could.
  if (rekursion_ > 32) return 0;
  struct Tiefe {
    int& r;
    explicit Tiefe(int& x) : r(x) { ++r; }
    ~Tiefe() { --r; }
  } tiefe(rekursion_);
  int op = Keiner;
  int i = 0;
  while (i < n) {
    const std::string_view t = tok[i];
    if (t.substr(0, 3) == "#C#") {
      const std::size_t ende = t.find('#', 3);
      if (ende == std::string_view::npos) return 0;
      const std::string_view code = t.substr(3, ende - 3);
      // Code 13 marks an expression text. It is evaluated into a buffer of its own, so its steps
      // do not mix with the result so far, and in the requested kind: as a Ganzzahl, (7 / 2) * 2
      // gives 3 * 2 = 6.
      if (code == "13") {
        const char* inner = static_cast<const char*>(ErmittleVariablenwert(t, "", Werttyp::Ausdruck));
        Wert w;
        // A part that cannot be had (an element out of range, an unreachable pose) fails the whole.
        if (inner == nullptr || !BerechneAusdruck(FeldText(inner, AusdruckstextLaenge), typ, w.p())) return 0;
        Kombiniere(typ, puffer, op, typ, w.p());
        ++i;
        continue;
      }
      const int c = static_cast<int>(text::StrtolC(code, 16));
      if (code.empty() || c < 0 || c > 18) return 0;
      const void* p = ErmittleVariablenwert(t, "", c);
      if (p == nullptr) return 0;
      Kombiniere(typ, puffer, op, c, p);
      ++i;
      continue;
    }
    const int o = Operator(t);
    if (o >= 0) {
      op = o;
      ++i;
      continue;
    }
    if (i + 1 < n && Dezimal(tok[i + 1])) {
      const int c = static_cast<int>(text::StrtolC(tok[i + 1], 10));
      if (c < 0 || c > 21) return 0;
      const void* p = nullptr;
      int verbraucht = 2;
      if (IstIndizierterTyp(c)) {
        // One index token per dimension of the array.
        const int e = SucheEintrag(c, t);
        if (e < 0) return 0;
        // The extents of the array say how many index tokens follow: for a two-dimensional F the
        // text "F 12 3 4 " uses four tokens, the name, the kind and two subscripts. An array
        // without extents still takes one. If the tokens run out, the expression fails.
        const int d = std::max(1, ErmittleDimensionen(speicher_[c].Felder[static_cast<std::size_t>(e)].Ausdehnung));
        if (i + 1 + d >= n) return 0;
        std::string index;
        for (int k = 0; k < d; ++k) {
          if (k) index += ' ';
          index.append(tok[i + 2 + k]);
        }
        p = ErmittleVariablenwert(t, index, c);
        verbraucht += d;
      } else {
        p = ErmittleVariablenwert(t, "", c);
      }
      if (p == nullptr) return 0;
      Kombiniere(typ, puffer, op, c, p);
      i += verbraucht;
      continue;
    }
    // What is neither a constant, an operator nor a name with a kind has to be a function.
    // Built-in names are looked for first, so a user function of the same name is not reached.
    Wert ergebnis;
    int verbraucht = 0, ergebnistyp = -1;
    const int f = Funktionsnummer(t);
    if (f >= 0) {
      if (!Funktion(f, tok + i + 1, n - i - 1, verbraucht, ergebnistyp, ergebnis.p())) return 0;
    } else if (!Benutzerfunktion(t, tok + i + 1, n - i - 1, verbraucht, ergebnistyp, ergebnis.p())) {
      return 0;
    }
    Kombiniere(typ, puffer, op, ergebnistyp, ergebnis.p());
    i += 1 + verbraucht;
  }
  return 1;
}

int CRoboterEngine::Benutzerfunktion(std::string_view name, const std::string_view* tok, int rest, int& verbraucht,
                                     int& ergebnistyp, void* ergebnis) {
  // The definition text holds the body, the number of parameters, the kind of the result and the
  // parameter names, as in "#C#13#5 2 11 MA MB ". The parameters are ordinary variables: the
  // arguments are written into them, then the body is evaluated and reads them. They keep the
  // values of the last call.
  const char* def = static_cast<const char*>(ErmittleVariablenwert(name, "", Werttyp::Funktion));
  if (def == nullptr) return 0;
  std::string_view teile[32];
  const std::string text(FeldText(def, AusdruckstextLaenge));
  const int n = Zerlege(text, teile, 32);
  if (n < 4) return 0;
  const int anzahl = static_cast<int>(text::StrtolC(teile[1], 10));
  ergebnistyp = static_cast<int>(text::StrtolC(teile[2], 10));
  // One token is used per argument, so the count is checked against the tokens left in the call as
  // well as against the names in the definition; without that both loops could read past their
  // arrays.
  if (anzahl < 1 || anzahl > rest || 3 + anzahl >= n + 1 || ergebnistyp < 1 || ergebnistyp > 18) return 0;
  for (int k = 0; k < anzahl; ++k) {
    const std::string parameter(teile[3 + k]);
    int pt = -1, dim = 0;
    std::int32_t m = 0;
    if (!SucheVariable(parameter, pt, dim, m) || IstFeldspeicher(pt) || pt > 18) return 0;
    void* ziel = ErmittleVariablenwert(parameter, "", pt);
    Wert w;
    BerechneTokens(tok + k, 1, pt, w.p());
    WeiseWertZu(ziel, w.p(), pt);
    // The components are copies, so a body that reads a coordinate of the parameter would
    // otherwise see the value of the former call.
    if (pt == Werttyp::Position) AktualisierePositionskomponenten(parameter);
    if (pt == Werttyp::Gelenk) AktualisiereGelenkkomponenten(parameter);
  }
  BerechneTokens(teile, 1, ergebnistyp, ergebnis);
  verbraucht = anzahl;
  return 1;
}

int CRoboterEngine::Funktion(int f, const std::string_view* tok, int rest, int& verbraucht, int& ergebnistyp,
                             void* ergebnis) {
  // The lambdas below evaluate one token each into the kind the function wants, starting from a
  // cleared buffer, so an argument without a value counts as 0 or as an empty text. The function
  // leaves the kind of its result in ergebnistyp for Kombiniere, and verbraucht tells
  // BerechneTokens how many tokens to pass over.
  const int argumente = Argumentzahl[f] < 0 ? rest : Argumentzahl[f];
  if (argumente > rest) return 0;
  verbraucht = argumente;
  auto real = [&](int k) {
    Wert w;
    BerechneTokens(tok + k, 1, Werttyp::Real, w.p());
    return static_cast<double>(Lies<float>(w.p()));
  };
  auto ganz = [&](int k) {
    Wert w;
    BerechneTokens(tok + k, 1, Werttyp::Ganzzahl, w.p());
    return Lies<std::int32_t>(w.p());
  };
  auto zeichen = [&](int k) {
    Wert w;
    BerechneTokens(tok + k, 1, Werttyp::Text, w.p());
    return Text(w.p());
  };
  auto position = [&](int k, float p[10]) {
    Wert w;
    BerechneTokens(tok + k, 1, Werttyp::Position, w.p());
    std::memcpy(p, w.p(), 40);
  };
  auto alsReal = [&](double d) {
    ergebnistyp = Werttyp::Real;
    Schreibe(ergebnis, FloatAus(d));
    return 1;
  };
  auto alsGanz = [&](long long v) {
    ergebnistyp = Werttyp::Ganzzahl;
    Schreibe(ergebnis, AlsInt32(v));
    return 1;
  };
  auto alsText = [&](std::string_view t) {
    ergebnistyp = Werttyp::Text;
    SetzeText(ergebnis, t);
    return 1;
  };
  auto alsPosition = [&](const float* p) {
    ergebnistyp = Werttyp::Position;
    std::memset(ergebnis, 0, 40);
    if (p) std::memcpy(ergebnis, p, 40);
    return 1;
  };
  auto eingaenge = [&](int anzahl) {
    // Reads the inputs bit by bit from the robot record by their address, so the result may span
    // groups: from 12 on, with 16-bit groups at 0 and 16, bits 12 to 15 come from the first and 16
    // to 19 from the second. An address outside the groups reads as 0.
    const std::int32_t n = ganz(0);
    std::uint32_t v = 0;
    if (roboter_) {
      const int gruppen = std::clamp(roboter_->AnzahlDigiIn, 0, MaxRoboterIOGruppen);
      const int breite = BitsProGruppe(roboter_->TypDigiIn);
      for (int k = 0; k < anzahl; ++k) {
        const long long e = static_cast<long long>(n) + k;
        for (int g = 0; g < gruppen; ++g) {
          const long long adresse = roboter_->AdrDigiIn[g];
          if (e >= adresse && e < adresse + breite) {
            if ((roboter_->DigiIn[g] >> (e - adresse)) & 1u) v |= 1u << k;
            break;
          }
        }
      }
    }
    ergebnistyp = anzahl == 8 ? Werttyp::Byte : Werttyp::Wort;
    if (anzahl == 8)
      Schreibe(ergebnis, static_cast<std::uint8_t>(v));
    else
      Schreibe(ergebnis, static_cast<std::uint16_t>(v));
    return 1;
  };
  const std::string name = Funktionsnamen[f];
  if (name == "SIN") return alsReal(std::sin(real(0)));
  if (name == "COS") return alsReal(std::cos(real(0)));
  if (name == "TAN") return alsReal(std::tan(real(0)));
  if (name == "ABS") return alsReal(std::fabs(real(0)));
  if (name == "DEG") return alsReal(static_cast<float>(real(0)) * 360.0f * 0.5f / 3.1415927f);
  if (name == "EXP") return alsReal(std::exp(real(0)));
  if (name == "LN") return alsReal(std::log(real(0)));
  if (name == "LOG") return alsReal(std::log10(real(0)));
  if (name == "RAD") return alsReal(real(0) * 6.2831854820251465 / 360.0);
  if (name == "RND") {
    // Our own generator: the same sequence after every program start.
    Zufallszustand = Zufallszustand * 1103515245u + 12345u;
    return alsReal(real(0) * static_cast<double>((Zufallszustand >> 16) & 0x7FFF));
  }
  if (name == "ATN2") return alsReal(std::atan2(real(0), real(1)));
  if (name == "ATN") return alsReal(std::atan(real(0)));
  if (name == "SQR") return alsReal(std::sqrt(real(0)));
  if (name == "CINT") return alsGanz(GanzAusReal(std::round(real(0))));
  if (name == "FIX") return alsGanz(GanzAusReal(std::trunc(real(0))));
  if (name == "INT") return alsGanz(GanzAusReal(std::floor(real(0))));
  if (name == "SGN") {
    const double x = real(0);
    return alsGanz(x > 0 ? 1 : (x < 0 ? -1 : 0));
  }
  if (name == "POSCQ") return alsGanz(1);
  if (name == "VAL") return alsReal(text::AtofC(zeichen(0)));
  if (name == "CVS") return alsReal(0);
  if (name == "CVD") {
    ergebnistyp = Werttyp::Doppelreal;
    Schreibe(ergebnis, 0.0);
    return 1;
  }
  if (name == "MIRROR$") {
    std::string t = zeichen(0);
    std::reverse(t.begin(), t.end());
    return alsText(t);
  }
  if (name == "MKS$" || name == "MKD$" || name == "MKI$" || name == "RDFL1") return alsText(name + " not supported");
  if (name == "STR$") return alsText(text::FormatC("%d", ganz(0)));
  if (name == "BIN$") return alsText(ZahlZuBinText(ganz(0), 8));
  if (name == "CHR$") {
    const char c = static_cast<char>(ganz(0) & 0xFF);
    // A zero character would end the text field, so it gives the empty text.
    return alsText(c == 0 ? std::string() : std::string(1, c));
  }
  if (name == "HEX$") return alsText(text::FormatC("%x", static_cast<unsigned>(ganz(0))));
  if (name == "M_INB") return eingaenge(8);
  if (name == "M_INW") return eingaenge(16);
  if (name == "LEN") return alsGanz(static_cast<long long>(zeichen(0).size()));
  if (name == "ASC") {
    const std::string t = zeichen(0);
    return alsGanz(t.empty() ? 0 : static_cast<signed char>(t[0]));
  }
  if (name == "CVI" || name == "RDFL2" || name == "CKSUM" || name == "ZONE" || name == "ZONE2") return alsGanz(0);
  if (name == "INV" || name == "ALIGN" || name == "SETFL1" || name == "SETFL2" || name == "FRAM")
    return alsPosition(nullptr);
  if (name == "PTOJ") {
    float p[10];
    position(0, p);
    float achsen[8] = {};
    // Orientation goes in as radians, and the joint values are used as they come back. A pose that
    // cannot be reached fails the whole expression; joint values of 0 would look like a real
    // answer.
    if (!BerechneAchswerte(p[0], p[1], p[2], p[3] * Grad2Rad, p[4] * Grad2Rad, p[5] * Grad2Rad, achsen)) return 0;
    ergebnistyp = Werttyp::Gelenk;
    std::memcpy(ergebnis, achsen, 32);
    return 1;
  }
  if (name == "JTOP") {
    Wert w;
    BerechneTokens(tok, 1, Werttyp::Gelenk, w.p());
    // Joint values go in as radians and the orientation comes back as degrees for the position.
    // Without a robot the result is the zero position.
    float rad[8], pos[3] = {}, ori[3] = {};
    std::memcpy(rad, w.p(), 32);
    for (float& v : rad) v *= Grad2Rad;
    if (roboter_) Kinematik().DirekteKinematik(*roboter_, rad, pos, ori, 0);
    const float p[10] = {pos[0], pos[1], pos[2], ori[0] * Rad2Grad, ori[1] * Rad2Grad, ori[2] * Rad2Grad, 0, 0, 0, 0};
    return alsPosition(p);
  }
  if (name == "STRPOS") {
    const std::string a = zeichen(0), b = zeichen(1);
    // Places count from 0, -1 means not found, and an empty search text is found at 0. MID$ counts
    // from 0 as well, so the result can serve as its start.
    const std::size_t p = a.find(b);
    return alsGanz(p == std::string::npos ? -1 : static_cast<long long>(p));
  }
  if (name == "LEFT$") {
    const std::string a = zeichen(0);
    const std::int32_t k = ganz(1);
    return alsText(k <= 0 ? std::string() : a.substr(0, static_cast<std::size_t>(k)));
  }
  if (name == "RIGHT$") {
    const std::string a = zeichen(0);
    const std::int32_t k = ganz(1);
    if (k <= 0) return alsText("");
    return alsText(static_cast<std::size_t>(k) >= a.size() ? a : a.substr(a.size() - static_cast<std::size_t>(k)));
  }
  if (name == "MID$") {
    const std::string a = zeichen(0);
    const long long von = std::max<std::int32_t>(0, ganz(1)), laenge = std::max<std::int32_t>(0, ganz(2));
    if (static_cast<std::size_t>(von) >= a.size()) return alsText("");
    return alsText(a.substr(static_cast<std::size_t>(von), static_cast<std::size_t>(laenge)));
  }
  if (name == "DIST") {
    float a[10], b[10];
    position(0, a);
    position(1, b);
    double s = 0;
    for (int k = 0; k < 3; ++k) s += (double(a[k]) - b[k]) * (double(a[k]) - b[k]);
    return alsReal(std::sqrt(s));
  }
  if (name == "POSMID") {
    float a[10], b[10];
    position(0, a);
    position(1, b);
    for (int k = 0; k < 3; ++k) b[k] = (a[k] + b[k]) / 2.0f;
    return alsPosition(b);
  }
  if (name == "CALARC") {
    float a[10], b[10], c[10];
    position(0, a);
    position(1, b);
    position(2, c);
    float m[3] = {0, 0, 0}, radius = 0.0f, achse[3] = {0, 0, 0}, winkel = 0.0f;
    const int ok = BerechneKreismittelpunkt(a, b, c, m, radius);
    if (ok) BerechneDrehachse(a, b, c, m, achse, winkel);
    // The last four arguments are targets, not values: each token names an expression text that
    // holds a variable, its kind and its subscripts. The text is therefore fetched as it stands
    // and handed to SchreibeReferenzwert, which writes the radius, angle, arc length and centre
    // there.
    auto referenz = [&](int k) {
      const char* r = static_cast<const char*>(ErmittleVariablenwert(tok[k], "", Werttyp::Ausdruck));
      return r ? std::string(FeldText(r, AusdruckstextLaenge)) : std::string();
    };
    const float bogen = radius * winkel;
    SchreibeReferenzwert(referenz(3), &radius, Werttyp::Real);
    SchreibeReferenzwert(referenz(4), &winkel, Werttyp::Real);
    SchreibeReferenzwert(referenz(5), &bogen, Werttyp::Real);
    const float mp[10] = {m[0], m[1], m[2], 0, 0, 0, 0, 0, 0, 0};
    SchreibeReferenzwert(referenz(6), mp, Werttyp::Position);
    return alsGanz(ok ? 1 : -1);
  }
  if (name == "SETJNT") {
    float j[8];
    for (int k = 0; k < 8; ++k) j[k] = static_cast<float>(real(k));
    ergebnistyp = Werttyp::Gelenk;
    std::memcpy(ergebnis, j, 32);
    return 1;
  }
  if (name == "SETPOS") {
    float p[10] = {};
    for (int k = 0; k < 6; ++k) p[k] = static_cast<float>(real(k));
    return alsPosition(p);
  }
  if (name == "MAX" || name == "MIN") {
    // Starts at the far end of the float range so that the first argument replaces it.
    double v = name == "MAX" ? -3.4028235e38 : 3.4028235e38;
    for (int k = 0; k < argumente; ++k) v = name == "MAX" ? std::max(v, real(k)) : std::min(v, real(k));
    return alsReal(v);
  }
  return 0;
}

// A term is an operand with its kind, and optionally a relation and a second operand with its
// kind. The connectives AND, OR and XOR have equal rank and work from left to right: a OR b AND c
// means (a OR b) AND c. A malformed text gives 0, the same as false.
int CRoboterEngine::PruefeBedingung(std::string_view text) {
  std::string_view tok[64];
  const int n = Zerlege(text, tok, 64);
  if (n <= 0) return 0;
  int ergebnis = 0, verbinder = -1;
  bool erster = true;
  int i = 0;
  while (i < n) {
    if (!erster) {
      const int o = Operator(tok[i]);
      if (o != Und && o != Oder && o != Xoder) return 0;
      verbinder = o;
      ++i;
    }
    if (i + 1 >= n || !Dezimal(tok[i + 1])) return 0;
    const int lt = static_cast<int>(text::StrtolC(tok[i + 1], 10));
    Wert l;
    // The operand is evaluated from its one token, and the number behind it gives the kind of the
    // buffer. With a single token a plain name could not bring its kind along, so the operand has
    // to be a #C# constant.
    BerechneTokens(tok + i, 1, lt, l.p());
    i += 2;
    int wert;
    if (i < n && Relation(tok[i]) != 0) {
      if (i + 2 >= n || !Dezimal(tok[i + 2])) return 0;
      const int rt = static_cast<int>(text::StrtolC(tok[i + 2], 10));
      Wert r;
      BerechneTokens(tok + i + 1, 1, rt, r.p());
      wert = VergleicheWerte(l.p(), lt, r.p(), rt, Relation(tok[i]));
      i += 3;
    } else if (i >= n || Operator(tok[i]) == Und || Operator(tok[i]) == Oder || Operator(tok[i]) == Xoder) {
      // A term without a relation is true when it equals 1, so a Ganzzahl of 2 counts as false.
      const std::int32_t eins = 1;
      wert = VergleicheWerte(l.p(), lt, &eins, Werttyp::Bit, 0x900a);
    } else {
      // Neither a relation nor a connective: the term is passed over.
      i += 3;
      erster = false;
      continue;
    }
    if (erster)
      ergebnis = wert;
    else if (verbinder == Und)
      ergebnis &= wert;
    else if (verbinder == Oder)
      ergebnis |= wert;
    else
      ergebnis ^= wert;
    erster = false;
  }
  return ergebnis;
}

// Fetches item k in the kind the caller needs, from an expression text or from a variable through
// WandleWert. The buffer needs TextwertLaenge bytes even for a small kind, since that much is
// cleared. False means there is no usable value, and most instructions then stay on their line.
bool CRoboterEngine::ItemWert(const Anweisung& a, int k, int typ, void* puffer) {
  if (k < 0 || k >= a.Itemanzahl || k >= MaxItems) return false;
  const std::string_view text = FeldText(a.Itemtext[k], ItemTextLaenge);
  if (text.substr(0, 6) == "#C#13#") {
    std::string t(text);
    // Zerlege drops a last token that has no blank behind it, and here that would be the whole
    // text.
    if (t.back() != ' ') t += ' ';
    std::memset(puffer, 0, TextwertLaenge);
    return BerechneAusdruck(t, typ, puffer) != 0;
  }
  const void* p = ErmittleOperandwert(a, k);
  if (p == nullptr) return false;
  std::memset(puffer, 0, TextwertLaenge);
  return WandleWert(p, puffer, a.Itemart[k], typ) != 0;
}

bool CRoboterEngine::ItemGanzzahl(const Anweisung& a, int k, std::int32_t& wert) {
  Wert w;
  if (!ItemWert(a, k, Werttyp::Ganzzahl, w.p())) return false;
  wert = Lies<std::int32_t>(w.p());
  return true;
}

// ---- assignment -------------------------------------------------------------------

// The component variables of a position or joint follow their parent.
static void Komponentenabgleich(CRoboterEngine& e, std::string_view name, int typ, const char* const* namen,
                                int anzahl) {
  const float* p = static_cast<const float*>(e.ErmittleVariablenwert(name, "", typ));
  if (p == nullptr) return;
  for (int k = 0; k < anzahl; ++k) {
    void* c = e.ErmittleVariablenwert(std::string(name) + "." + namen[k], "", Werttyp::Real);
    if (c == nullptr) return;
    std::memcpy(c, p + k, 4);
  }
}

void CRoboterEngine::AktualisierePositionskomponenten(std::string_view name) {
  Komponentenabgleich(*this, name, Werttyp::Position, Positionskomponenten, 10);
}

void CRoboterEngine::AktualisiereGelenkkomponenten(std::string_view name) {
  Komponentenabgleich(*this, name, Werttyp::Gelenk, Gelenkkomponenten, 8);
}

// The way back from component to parent: after a write to P1.X, float 0 of P1 takes the value, so
// that a move to P1 goes to the new coordinate. The ending decides which store the parent is
// looked for in, since the names of position and joint components do not overlap.
void CRoboterEngine::UebernehmeKomponente(std::string_view name) {
  const std::size_t punkt = name.find('.');
  if (punkt == std::string_view::npos) return;
  const void* wert = ErmittleVariablenwert(name, "", Werttyp::Real);
  if (wert == nullptr) return;
  const std::string_view eltern = name.substr(0, punkt), teil = name.substr(punkt + 1);
  for (int k = 0; k < 10; ++k)
    if (teil == Positionskomponenten[k]) {
      if (auto* p = static_cast<float*>(ErmittleVariablenwert(eltern, "", Werttyp::Position)))
        std::memcpy(p + k, wert, 4);
      return;
    }
  for (int k = 0; k < 8; ++k)
    if (teil == Gelenkkomponenten[k]) {
      if (auto* p = static_cast<float*>(ErmittleVariablenwert(eltern, "", Werttyp::Gelenk)))
        std::memcpy(p + k, wert, 4);
      return;
    }
}

// The reference reads name, kind and subscripts, as in "M1 11 ". One that cannot be resolved or
// converted to is passed over, so a function with several results still delivers the others. After
// the write the components or the parent are brought into line, as after an assignment.
void CRoboterEngine::SchreibeReferenzwert(std::string_view referenz, const void* wert, int typ) {
  std::string_view tok[8];
  const int n = Zerlege(referenz, tok, 8);
  if (n < 2 || !Dezimal(tok[1])) return;
  const int vt = static_cast<int>(text::StrtolC(tok[1], 10));
  std::string index;
  for (int k = 2; k < n; ++k) {
    if (k > 2) index += ' ';
    index.append(tok[k]);
  }
  void* ziel = ErmittleVariablenwert(tok[0], IstIndizierterTyp(vt) ? std::string_view(index) : std::string_view(), vt);
  if (ziel == nullptr) return;
  if (!WandleWert(wert, ziel, typ, vt)) return;
  if (vt == Werttyp::Position) AktualisierePositionskomponenten(tok[0]);
  if (vt == Werttyp::Gelenk) AktualisiereGelenkkomponenten(tok[0]);
  if (vt == Werttyp::Real) UebernehmeKomponente(tok[0]);
}

// Evaluates the right side before the target is touched, so a failure changes nothing; 0 then
// keeps the caller on the line. Two items are target and value. A third is the duration in seconds
// after which the output goes back to its old value.
int CRoboterEngine::FuehreZuweisungAus(const Anweisung& a) {
  if (a.Itemanzahl < 2 || a.Itemanzahl > MaxItems) return 0;
  const int typ = a.Itemart[0];
  if (typ < 1 || typ > 18) return 0;
  Wert w;
  if (!BerechneAusdruck(FeldText(a.Itemtext[1], ItemTextLaenge), typ, w.p())) return 0;
  const std::string name(FeldText(a.Itemtext[0], ItemTextLaenge));
  const bool gruppe = name == "M_OUTB" || name == "M_OUTW";
  const bool impuls = a.Itemanzahl == 3;
  float dauer = 0.0f;
  // A negative duration counts as 0. If there is no room for another pulse, the comma expression
  // drops the value of Abbruch and returns 0; the run still ends because FuehreAnweisungAus looks
  // at laufzeitfehler_.
  if (impuls) {
    Wert d;
    if (!ItemWert(a, 2, Werttyp::Real, d.p())) return 0;
    dauer = std::max(0.0f, Lies<float>(d.p()));
    // A pulse that cannot be recorded would never end: the run stops instead.
    if (Impulsanzahl >= MaxImpulse)
      return Abbruch(text::FormatC("Mehr als %d Impulsausgaben gleichzeitig sind nicht möglich !", MaxImpulse)), 0;
  }
  const std::int64_t ablauf = NowMs() + static_cast<std::int64_t>(std::llround(double(dauer) * 1000.0));
  if (gruppe) {
    const std::string_view indextext = FeldText(a.Indextext[0], IndexTextLaenge);
    // The index text has to name a Ganzzahl variable or constant here; it gives the first output
    // of the group.
    const void* bp = ErmittleVariablenwert(indextext, "", Werttyp::Ganzzahl);
    if (bp == nullptr) return 0;
    const std::int32_t b = Lies<std::int32_t>(bp);
    const int breite =
        roboter_ ? (roboter_->TypDigiOut >= 0 && roboter_->TypDigiOut <= 2 ? 8 << roboter_->TypDigiOut : 16) : 16;
    const int spanne = name == "M_OUTB" ? 8 : 16;
    const std::uint32_t v = name == "M_OUTB" ? Lies<std::uint8_t>(w.p()) : Lies<std::uint16_t>(w.p());
    // The write stops at the end of the group b lies in. With 16-bit groups and b = 12 a byte has
    // rest 12, 12 + 8 exceeds 16 and ende becomes 12 - 12 + 16 = 16, so bits 12 to 15 are written
    // and the rest is dropped. The double remainder keeps rest at 0 or above for a negative b.
    long long ende = static_cast<long long>(b) + spanne;
    const long long rest = ((b % breite) + breite) % breite;
    if (rest + spanne > breite) ende = static_cast<long long>(b) - rest + breite;
    Verzoegerungsausgabe satz;
    for (long long i = b; i < ende; ++i) {
      // Each output is looked up on its own, because the range may touch addresses no group
      // covers; those are passed over. The old value is noted before the new one replaces it, so
      // that the pulse can restore it.
      auto* e = static_cast<std::int32_t*>(ErmittleVariablenwert("M_OUT", std::to_string(i), Werttyp::BitFeld));
      const int k = static_cast<int>(i - b);
      if (e == nullptr) continue;
      if (k < 32) satz.AlteBits[k] = *e;
      *e = static_cast<std::int32_t>(v & (1u << k));
    }
    if (impuls) {
      satz.Name = "M_OUT";
      satz.Index = std::to_string(b);
      satz.Ablauf = ablauf;
      satz.Elementanzahl = static_cast<int>(ende - b);
      satz.Art = name == "M_OUTB" ? 0 : 1;
      Impulse[Impulsanzahl++] = satz;
    }
    return 1;
  }
  void* ziel = ErmittleOperandwert(a, 0);
  if (ziel == nullptr) return 0;
  // The old value has to be noted before WeiseWertZu overwrites the target, or it would be lost.
  if (impuls && (Skalar(typ) == 5 || Skalar(typ) == 3)) {
    Verzoegerungsausgabe& satz = Impulse[Impulsanzahl];
    satz = Verzoegerungsausgabe{};
    satz.Name = name;
    satz.Index = std::string(FeldText(a.Indextext[0], IndexTextLaenge));
    satz.Ablauf = ablauf;
    satz.AlterWert = Lies<std::int32_t>(ziel);
    satz.Elementanzahl = 1;
    satz.Art = -1;
    ++Impulsanzahl;
  }
  WeiseWertZu(ziel, w.p(), typ);
  if (typ == Werttyp::Position) AktualisierePositionskomponenten(name);
  if (typ == Werttyp::Gelenk) AktualisiereGelenkkomponenten(name);
  if ((typ == Werttyp::Real) && name.find('.') != std::string::npos) UebernehmeKomponente(name);
  return 1;
}

// Runs at the start of each step, so a pulse ends with the first step after its time and not on
// the exact millisecond.
void CRoboterEngine::Impulsablauf(std::int64_t jetzt) {
  int i = 0;
  while (i < Impulsanzahl) {
    Verzoegerungsausgabe& s = Impulse[i];
    if (s.Ablauf > jetzt) {
      ++i;
      continue;
    }
    if (s.Art == -1) {
      if (auto* e = static_cast<std::int32_t*>(ErmittleVariablenwert(s.Name, s.Index, Werttyp::BitFeld)))
        *e = s.AlterWert;
      else if (auto* g = static_cast<std::int32_t*>(ErmittleVariablenwert(s.Name, "", Werttyp::Bit)))
        *g = s.AlterWert;
    } else {
      const long long b = text::AtoiC(s.Index);
      for (int k = 0; k < s.Elementanzahl && k < 32; ++k)
        if (auto* e =
                static_cast<std::int32_t*>(ErmittleVariablenwert(s.Name, std::to_string(b + k), Werttyp::BitFeld)))
          *e = s.AlteBits[k];
    }
    // Closing the gap moves the next record to place i, so i is not advanced and that record is
    // tested as well.
    for (int j = i; j + 1 < Impulsanzahl; ++j) Impulse[j] = Impulse[j + 1];
    --Impulsanzahl;
  }
}

// ---- the step -------------------------------------------------------------------

bool CRoboterEngine::Ruecksprung(int index) {
  // One stack serves subroutine calls and interrupts. It holds the index of the line that was
  // left, not of the one to go on with. When it is full nothing is pushed and the caller has to do
  // without the jump.
  if (Ruecksprungtiefe >= MaxRuecksprungtiefe) return false;
  Ruecksprungstapel[Ruecksprungtiefe++] = index;
  return true;
}

// Tests the eight places of the running program, 16 to 23 for program 2, and returns the target
// line or -2 for none. An interrupt fires when its condition changes from false to true. While its
// handler runs, Handlerebene is not 0 and the condition is merely followed, so it cannot interrupt
// itself. The first one that fires ends the search, so lower places go first.
int CRoboterEngine::PruefeInterrupte(int index) {
  const int p = Programmnummer();
  for (int s = 8 * p; s < 8 * p + 8; ++s) {
    Interruptplatz& platz = Interrupte[s];
    if (!platz.Aktiv || !platz.Definiert) continue;
    const int jetzt = PruefeBedingung(FeldText(platz.Befehl.Itemtext[0], ItemTextLaenge)) ? 1 : 0;
    const bool steigend = jetzt && !platz.Vorher;
    if (!steigend || platz.Handlerebene != 0) {
      platz.Vorher = jetzt;
      continue;
    }
    std::int32_t ziel = 0;
    if (!ItemGanzzahl(platz.Befehl, 1, ziel)) return -2;
    if (platz.Befehl.Opcode == 0) {
      // Noting the condition at the jump keeps it from firing again while it stays true. Opcode 0
      // is a plain jump without a way back, 1 a call through the return stack.
      platz.Vorher = 1;
      return ziel;
    }
    if (platz.Befehl.Opcode != 1) continue;
    // With a full return stack the interrupt waits for its next test.
    if (!Ruecksprung(index)) return -2;
    platz.Vorher = 1;
    // The stack depth after the push identifies the handler. When a return brings the stack below
    // it, the interrupt is free again.
    platz.Handlerebene = Ruecksprungtiefe;
    return ziel;
  }
  return -2;
}

int CRoboterEngine::FuehreAnweisungAus(Anweisung* programm, int index, int anzahl) {
  // The program comes in writable because lasting instructions keep their Laufzustand in it; on
  // Bleiben the same index has to be passed again. An index past the last line ends the run.
  if (programm == nullptr || index < 0 || index >= anzahl) return Programmende;
  laufzeitfehler_.clear();
  Anweisung& a = programm[index];
  Impulsablauf(NowMs());
  const int gruppe = Opcode::Gruppe(a.Opcode), wort = Opcode::Index(a.Opcode), sub = Opcode::Subcode(a.Opcode);
  // With a count outside the item arrays the instruction is passed over, since its items would be
  // read out of bounds.
  if (a.Itemanzahl < 0 || a.Itemanzahl > MaxItems) return index + 1;

  // Switching an interrupt comes before the interrupts are tested, so one that is switched off
  // here cannot fire in this same step.
  if (gruppe == 3 && wort == 3) {
    std::int32_t nummer = 0, schalter = 0;
    if (ItemGanzzahl(a, 0, nummer) && ItemGanzzahl(a, 1, schalter) && nummer >= 0 && nummer < 8) {
      Interruptplatz& platz = Interrupte[nummer + 8 * Programmnummer()];
      platz.Aktiv = schalter != 0 ? 1 : 0;
      // Switched on, a condition that already holds fires at the next test.
      if (platz.Aktiv) platz.Vorher = 0;
      return index + 1;
    }
  }
  // An interrupt takes the place of the instruction in this call, which has therefore not run yet
  // when the handler starts.
  const int unterbrechung = PruefeInterrupte(index);
  if (unterbrechung != -2) return unterbrechung;

  // An error can arise inside an assignment, also one in the with-clause of a move, where only
  // done or not done comes back. This turns either answer into the end of the run.
  auto ergebnis = [&](int r) { return laufzeitfehler_.empty() ? r : Programmende; };
  auto ziel = [&](int k, int& z) { return ItemGanzzahl(a, k, z); };
  switch (gruppe) {
    case 1:
      switch (wort) {
        case 0:
        case 1:
          return ergebnis(FahreZiel(a) ? index + 1 : Bleiben);
        case 2:
        case 5: {
          // An arc takes two phases. In phase 0 a straight move of its own brings the robot to the
          // first point. That instruction exists for one call, so Laufzustand is carried into it
          // and back out. It has no subcode, so a with-clause waits for the arc itself. On arrival
          // the line still stays, and the arc starts with the next call.
          if (Kreisphase == 0) {
            auto anfahrt = std::make_unique<Anweisung>();
            LeereAnweisung(*anfahrt);
            anfahrt->Opcode = Opcode::Aus(1, 1);
            FuegeItemAn(*anfahrt, a.Itemart[0], FeldText(a.Itemtext[0], ItemTextLaenge),
                        FeldText(a.Indextext[0], IndexTextLaenge));
            anfahrt->Laufzustand = a.Laufzustand;
            const int fertig = FahreZiel(*anfahrt);
            a.Laufzustand = anfahrt->Laufzustand;
            if (fertig) Kreisphase = 1;
            return Bleiben;
          }
          if (FahreKreis(a)) {
            Kreisphase = 0;
            return index + 1;
          }
          return Bleiben;
        }
        case 7:
          return SetzeOverride(a) ? index + 1 : Bleiben;
        case 8:
        case 14: {
          const bool spd = wort == 8;
          if (!Ersatzzuweisung(a, spd ? "M_SPD" : "M_JOVRD", Werttyp::Real, 0)) return Bleiben;
          const void* v = ErmittleVariablenwert(spd ? "M_SPD" : "M_JOVRD", "", Werttyp::Real);
          if (v && roboter_) {
            if (spd) {
              roboter_->GeschwindigkeitLinear = roboter_->GeschwindigkeitKreis = Lies<float>(v);
            } else {
              roboter_->GeschwindigkeitGelenk = Lies<float>(v);
            }
          }
          return index + 1;
        }
        default:
          return index + 1;
      }
    case 2:
      switch (wort) {
        case 1:
          return FuehreIfAus(a, index);
        case 3:
          // Reached at the end of the true branch: goes to the exit FuehreIfAus noted, where the
          // next case closes the level.
          return IfEbenen.Tiefe >= 0 ? IfEnde[IfEbenen.Tiefe] : Bleiben;
        case 4:
          if (IfEbenen.Tiefe < 0) return Bleiben;
          IfEbenen.Schliesse();
          return index + 1;
        case 5:
        case 6:
        case 39:
          return FuehreSelectAus(a, index);
        case 7: {
          int z = 0;
          return ziel(0, z) ? z : Bleiben;
        }
        case 8: {
          int z = 0;
          if (!ziel(0, z) || !Ruecksprung(index)) return Bleiben;
          return z;
        }
        case 9: {
          if (Ruecksprungtiefe <= 0) return Bleiben;
          const int e = Ruecksprungstapel[--Ruecksprungtiefe];
          // A handler noted at a depth above what is left of the stack is over: one entered at
          // depth 1 is released when the depth falls to 0, and its interrupt can fire again.
          for (Interruptplatz& p : Interrupte)
            if (p.Handlerebene > Ruecksprungtiefe) p.Handlerebene = 0;
          // With one item control returns to the stored line itself, otherwise to the line after
          // it. The first suits an interrupted instruction that has yet to run, the second a call
          // that must not be repeated.
          return a.Itemanzahl == 1 ? e : e + 1;
        }
        case 12:
          return FuehreCallpAus(a) ? index + 1 : Bleiben;
        case 13:
          return FuehreFprmAus(a) ? index + 1 : Bleiben;
        case 14:
          return Warte(a) ? index + 1 : Bleiben;
        case 16:
          if (Aufruftiefe >= 2) {
            Aufrufrahmen& r = RahmenDerEbene(Aufruftiefe);
            r.Aktiv = 0;
            r.Programmname.clear();
          }
          return Programmende;
        case 17: {
          std::int32_t wahl = 0;
          if (!ItemGanzzahl(a, 0, wahl)) return Bleiben;
          // Choices count from 1, so 3 reads element 2 of the table. A choice outside the table or
          // an empty place goes on with the next line. The return is pushed only once a target is
          // known, so such a choice leaves nothing on the stack.
          if (wahl < 1 || wahl > SelectTabellengroesse) return index + 1;
          const auto* tabelle = static_cast<const std::int32_t*>(ErmittleVariablenwert(
              FeldText(a.Itemtext[1], ItemTextLaenge), std::to_string(wahl - 1), Werttyp::GanzzahlFeld));
          if (tabelle == nullptr || *tabelle < 0) return index + 1;
          if (sub == 1 && !Ruecksprung(index)) return Bleiben;
          return *tabelle;
        }
        case 18:
          return FuehreForAus(a, index);
        case 19:
          return ForEbenen.Tiefe >= 0 ? ForEbenen.Start[ForEbenen.Tiefe] : Bleiben;
        case 20:
          return FuehreWhileAus(a, index);
        case 21:
          return WhileEbenen.Tiefe >= 0 ? WhileEbenen.Start[WhileEbenen.Tiefe] : index + 1;
        case 30:
          return OeffneHand(a) ? index + 1 : Bleiben;
        case 31:
          return SchliesseHand(a) ? index + 1 : Bleiben;
        case 32:
          if (sub == 1) {
            if (SelectEbenen.Tiefe < 0) return index + 1;
            // The exit has to be read before Schliesse, which overwrites it with -1.
            const int ausgang = SelectEbenen.Ausgang[SelectEbenen.Tiefe];
            Fallzeiger[SelectEbenen.Tiefe] = -1;
            SelectEbenen.Schliesse();
            return ausgang >= 0 ? ausgang + 1 : index + 1;
          }
          [[fallthrough]];
        case 34:
          // Waits by staying on the line: the condition is tested again with each call until it
          // holds.
          return PruefeBedingung(FeldText(a.Itemtext[0], ItemTextLaenge)) && a.Itemanzahl > 0 ? index + 1 : Bleiben;
        case 36:
          return VerlasseSelect(index);
        case 41:
        case 43: {
          Blockebenen& e = wort == 41 ? RepeatEbenen : LoopEbenen;
          std::int32_t start = 0, ausgang = 0;
          if (!ziel(0, start) || !ziel(1, ausgang)) return 0;
          // A pass that comes back to this line finds its own level on top and opens no second
          // one. Otherwise each pass would use up one of the MaxBlockebenen levels.
          if (e.Tiefe >= 0 && e.Start[e.Tiefe] == index) return index + 1;
          e.Oeffne(start, ausgang);
          return index + 1;
        }
        case 42: {
          if (RepeatEbenen.Tiefe < 0) return index + 1;
          if (!PruefeBedingung(FeldText(a.Itemtext[0], ItemTextLaenge))) return RepeatEbenen.Start[RepeatEbenen.Tiefe];
          RepeatEbenen.Schliesse();
          return index + 1;
        }
        case 44:
          // Reached without its level (by a jump) it goes on, as EXIT and UNTIL do.
          return LoopEbenen.Tiefe >= 0 ? LoopEbenen.Start[LoopEbenen.Tiefe] : index + 1;
        case 45:
          return VerlasseLoop(index);
        default:
          return index + 1;
      }
    case 3:
      switch (wort) {
        case 1:
          if (sub == 7) DefinierePalette(a);
          return ergebnis(index + 1);
        case 2: {
          std::int32_t palette = 0, punkt = 0;
          if (!ItemGanzzahl(a, 0, palette) || !ItemGanzzahl(a, 1, punkt)) return index + 1;
          auto fahrt = std::make_unique<Anweisung>();
          LeereAnweisung(*fahrt);
          fahrt->Opcode = Opcode::Aus(1, 1);
          // Points count from 1 and elements from 0, so point 5 of pallet 1 reads element "4" of
          // #C#PLT1. As with the approach to an arc, the move runs through a temporary
          // instruction, so Laufzustand is carried in and out.
          FuegeItemAn(*fahrt, Werttyp::PositionFeld, text::FormatC("#C#PLT%d", palette), std::to_string(punkt - 1));
          fahrt->Laufzustand = a.Laufzustand;
          const int fertig = FahreZiel(*fahrt);
          a.Laufzustand = fahrt->Laufzustand;
          return fertig ? index + 1 : Bleiben;
        }
        case 12:
        case 13: {
          const bool tool = wort == 12;
          if (!Ersatzzuweisung(a, tool ? "P_TOOL" : "P_BASE", Werttyp::Position, 0)) return Bleiben;
          const auto* p = static_cast<const float*>(ErmittleVariablenwert(tool ? "P_TOOL" : "P_BASE", "", 1));
          // The variable is set first and its X to C then go to the robot record, which the
          // kinematics is given. With a tool number outside the table only the variable changes.
          if (p && roboter_) {
            float* ziel6 = tool ? (roboter_->Werkzeug >= 0 && roboter_->Werkzeug < AnzahlWerkzeuge
                                       ? roboter_->Tool[roboter_->Werkzeug]
                                       : nullptr)
                                : roboter_->Base;
            if (ziel6) std::memcpy(ziel6, p, 6 * sizeof(float));
          }
          return index + 1;
        }
        case 14: {
          Wert w;
          return ItemWert(a, 0, Werttyp::Text, w.p()) ? index + 1 : Bleiben;
        }
        default:
          return index + 1;
      }
    case 7:
      return ergebnis(FuehreZuweisungAus(a) ? index + 1 : Bleiben);
    default:
      return index + 1;
  }
}

// Writes item k into a system variable, converted to its kind, as an assignment would. The caller
// then passes the value on to the robot record.
int CRoboterEngine::Ersatzzuweisung(const Anweisung& a, const char* ziel, int zieltyp, int k) {
  void* z = ErmittleVariablenwert(ziel, "", zieltyp);
  Wert w;
  if (z == nullptr || !ItemWert(a, k, zieltyp, w.p())) return 0;
  WeiseWertZu(z, w.p(), zieltyp);
  if (zieltyp == Werttyp::Position) AktualisierePositionskomponenten(ziel);
  return 1;
}

int CRoboterEngine::FuehreIfAus(const Anweisung& a, int index) {
  const int sub = Opcode::Subcode(a.Opcode);
  if (sub == 0) {
    std::int32_t start = 0, sonst = 0, ausgang = 0;
    if (a.Itemanzahl < 3 || !ItemGanzzahl(a, 1, start) || !ItemGanzzahl(a, 2, sonst) ||
        !ItemGanzzahl(a, a.Itemanzahl == 4 ? 3 : 2, ausgang))
      return Bleiben;
    if (!IfEbenen.Oeffne(start, ausgang)) return Bleiben;
    if (PruefeBedingung(FeldText(a.Itemtext[0], ItemTextLaenge))) {
      IfEnde[IfEbenen.Tiefe] = ausgang;
      return index + 1;
    }
    // Without a true branch the level ends at the ENDIF line, which closes it.
    return a.Itemanzahl == 4 ? sonst + 1 : sonst;
  }
  // The one-line form packs two actions into the subcode, the low byte for true and the next byte
  // for false: 0 goes on, 1 jumps, 2 calls a subroutine. With 0x0201 a true condition jumps to the
  // target in item 2 and a false one calls the target in the last item.
  const bool wahr = PruefeBedingung(FeldText(a.Itemtext[0], ItemTextLaenge)) != 0;
  const int aktion = wahr ? (sub & 0xFF) : ((sub >> 8) & 0xFF);
  // The false branch's target is the last item whatever the true branch stored.
  const int k = wahr ? 2 : a.Itemanzahl - 1;
  std::int32_t z = 0;
  switch (aktion) {
    case 0:
      return index + 1;
    case 1:
      return ItemGanzzahl(a, k, z) ? z : Bleiben;
    case 2:
      // The target is read before the return is pushed, so a failure leaves no entry on the stack.
      if (!ItemGanzzahl(a, k, z) || !Ruecksprung(index)) return Bleiben;
      return z;
    case 3: {
      if (IfEbenen.Tiefe < 0) return Bleiben;
      if (auto* b = static_cast<std::int32_t*>(
              ErmittleVariablenwert("M_BRKCQ", std::to_string(Programmnummer() + 1), Werttyp::BitFeld)))
        *b = 1;
      return IfEnde[IfEbenen.Tiefe];
    }
    default:
      return Bleiben;
  }
}

// NEXT jumps back to this line, and the level on top with this line as its start tells that pass
// from the first. From 1 to 3 by 1 the body runs with 1, 2 and 3; then the variable becomes 4 and
// control goes to the line after NEXT. Limit and step are read anew on each pass, in the kind of
// the variable.
int CRoboterEngine::FuehreForAus(const Anweisung& a, int index) {
  if (a.Itemanzahl < 6) return Bleiben;
  std::int32_t eigen = 0, next = 0;
  if (!ItemGanzzahl(a, 4, eigen) || !ItemGanzzahl(a, 5, next)) return Bleiben;
  const int vt = a.Itemart[0];
  void* variable = ErmittleOperandwert(a, 0);
  if (variable == nullptr) return Bleiben;
  Wert ende, schritt, null;
  if (!ItemWert(a, 2, vt, ende.p()) || !ItemWert(a, 3, vt, schritt.p())) return Bleiben;
  bool weiter;
  if (ForEbenen.Tiefe < 0 || ForEbenen.Start[ForEbenen.Tiefe] != eigen) {
    if (ForEbenen.Tiefe + 1 >= MaxBlockebenen)
      return Abbruch(text::FormatC("Maximal %d verschachtelte\nFOR NEXT Anweisungen erlaubt !", MaxBlockebenen));
    // The copy is cut to two items, target and start value, because FuehreZuweisungAus would take
    // a third item, here the limit, for the duration of a pulse.
    auto start = std::make_unique<Anweisung>(a);
    start->Itemanzahl = 2;
    if (!FuehreZuweisungAus(*start)) return Bleiben;
    ForEbenen.Oeffne(eigen, next);
    weiter =
        VergleicheWerte(variable, vt, ende.p(), vt, 0x900e) && VergleicheWerte(schritt.p(), vt, null.p(), vt, 0x9010);
  } else {
    Wert neu;
    std::memcpy(neu.p(), variable, static_cast<std::size_t>(std::min(Wertgroesse(vt), TextwertLaenge)));
    Kombiniere(vt, neu.p(), Plus, vt, schritt.p());
    WeiseWertZu(variable, neu.p(), vt);
    // The loop variable may be a component such as P1.X, and then its parent has to follow.
    if (vt == Werttyp::Real) UebernehmeKomponente(FeldText(a.Itemtext[0], ItemTextLaenge));
    weiter = VergleicheWerte(variable, vt, ende.p(), vt, 0x900e);
  }
  if (weiter) return index + 1;
  const int ausgang = ForEbenen.Ausgang[ForEbenen.Tiefe];
  ForEbenen.Schliesse();
  return ausgang + 1;
}

// WEND jumps back to this line, so the level is opened only if it is not already on top; each pass
// would otherwise open another. A false condition closes it and goes on behind WEND.
int CRoboterEngine::FuehreWhileAus(const Anweisung& a, int index) {
  std::int32_t eigen = 0, wend = 0;
  const bool da = ItemGanzzahl(a, 1, eigen) && ItemGanzzahl(a, 2, wend);
  if (da && (WhileEbenen.Tiefe < 0 || WhileEbenen.Start[WhileEbenen.Tiefe] != eigen)) {
    if (WhileEbenen.Tiefe + 1 >= MaxBlockebenen)
      return Abbruch(text::FormatC("Maximal %d verschachtelte\nWHILE Anweisungen erlaubt !", MaxBlockebenen));
    WhileEbenen.Oeffne(eigen, wend);
  }
  if (da && PruefeBedingung(FeldText(a.Itemtext[0], ItemTextLaenge))) return index + 1;
  if (WhileEbenen.Tiefe < 0) return Bleiben;
  const int ausgang = WhileEbenen.Ausgang[WhileEbenen.Tiefe];
  WhileEbenen.Schliesse();
  return ausgang + 1;
}

int CRoboterEngine::FuehreSelectAus(const Anweisung& a, int index) {
  // The table lists the lines of the cases. With {10, 20, 30, -1} and exit 40, SELECT goes to 10;
  // each case that does not hold moves Fallzeiger on and goes to 20, then 30, and the -1 after
  // that leads to 40. The table is copied per level, so nested selections do not disturb each
  // other and the marks set below stay out of the variable.
  const int wort = Opcode::Index(a.Opcode);
  if (wort == 5) {
    std::int32_t start = 0, ausgang = 0;
    if (a.Itemanzahl < 4 || !ItemGanzzahl(a, 1, start) || !ItemGanzzahl(a, 2, ausgang)) return Bleiben;
    const std::string_view tabelle = FeldText(a.Itemtext[3], ItemTextLaenge);
    if (ErmittleVariablenwert(tabelle, "", Werttyp::GanzzahlFeld) == nullptr || !SelectEbenen.Oeffne(start, ausgang))
      return Bleiben;
    const int e = SelectEbenen.Tiefe;
    // Element by element: a table shorter than 64 ends early.
    for (int i = 0; i < SelectTabellengroesse; ++i) {
      const auto* z =
          static_cast<const std::int32_t*>(ErmittleVariablenwert(tabelle, std::to_string(i), Werttyp::GanzzahlFeld));
      Falltabelle[e][i] = z ? *z : -1;
    }
    Fallzeiger[e] = 0;
    return Falltabelle[e][0] >= 0 ? Falltabelle[e][0] : ausgang;
  }
  if (SelectEbenen.Tiefe < 0) return index + 1;
  const int e = SelectEbenen.Tiefe;
  const int ausgang = SelectEbenen.Ausgang[e];
  if (wort == 39) {
    // Element 0 equal to the exit is the mark that a case has been taken; this branch is then
    // skipped. Otherwise it sets the mark itself and runs.
    if (Falltabelle[e][0] == ausgang) return ausgang;
    Fallzeiger[e] = 0;
    Falltabelle[e][0] = ausgang;
    return index + 1;
  }
  if (PruefeBedingung(FeldText(a.Itemtext[0], ItemTextLaenge))) {
    // Marks the selection as settled. When the body runs on into a following case that does not
    // hold, Fallzeiger goes from -1 to 0 and finds the exit there instead of another case.
    Falltabelle[e][0] = ausgang;
    Fallzeiger[e] = -1;
    return index + 1;
  }
  int& zeiger = Fallzeiger[e];
  zeiger = std::clamp(zeiger + 1, 0, SelectTabellengroesse - 1);
  return Falltabelle[e][zeiger] >= 0 ? Falltabelle[e][zeiger] : ausgang;
}

int CRoboterEngine::VerlasseSelect(int index) {
  int ergebnis = 2048;
  for (Blockebenen* e : {&IfEbenen, &ForEbenen, &WhileEbenen, &RepeatEbenen, &LoopEbenen, &SelectEbenen}) {
    int kleinster = -1;
    for (int i = 0; i <= e->Tiefe; ++i)
      if (e->Start[i] < index && index < e->Ausgang[i] && (kleinster < 0 || e->Ausgang[i] < kleinster))
        kleinster = e->Ausgang[i];
    if (kleinster < 0) continue;
    e->Schliesse();
    if (e == &SelectEbenen) ergebnis = kleinster;
  }
  return ergebnis == 2048 ? Bleiben : ergebnis + 1;
}

int CRoboterEngine::VerlasseLoop(int index) {
  for (Blockebenen* e : {&IfEbenen, &SelectEbenen})
    for (int i = 0; i <= e->Tiefe; ++i)
      if (e->Start[i] < index && index < e->Ausgang[i]) {
        while (e->Tiefe >= i) e->Schliesse();
        break;
      }
  if (LoopEbenen.Tiefe < 0) return index + 1;
  const int ausgang = LoopEbenen.Ausgang[LoopEbenen.Tiefe];
  LoopEbenen.Schliesse();
  return ausgang + 1;
}

int CRoboterEngine::FuehreCallpAus(const Anweisung& a) {
  Wert name;
  if (a.Itemanzahl < 1 || !ItemWert(a, 0, Werttyp::Text, name.p())) return 0;
  // Tested before the depth is raised, so a refused call leaves the frames as they are.
  if (Aufruftiefe >= MaxAufrufebenen) return 0;
  ++Aufruftiefe;
  Aufrufrahmen& r = RahmenDerEbene(Aufruftiefe);
  r = Aufrufrahmen{};
  r.Programmname = Text(name.p());
  r.Aktiv = 1;
  for (int j = 1; j < a.Itemanzahl && j < 16; ++j) {
    void* p = ErmittleOperandwert(a, j);
    if (p == nullptr) break;
    // The frame keeps the address of the argument, not its value; the value is read when the
    // called program reaches its FPRM. Item 0 is the program name, so arguments start at 1 and
    // keep their item number in the frame.
    r.Argumente[j] = p;
    r.Argumentart[j] = a.Itemart[j];
  }
  r.Argumentanzahl = a.Itemanzahl - 1;
  return 1;
}

int CRoboterEngine::FuehreFprmAus(const Anweisung& a) {
  if (Aufruftiefe < 1) return 0;
  Aufrufrahmen& r = RahmenDerEbene(Aufruftiefe);
  // Formal parameter j belongs to argument j + 1 of the frame. A different count keeps the program
  // on this line. A kind that does not match ends the copying, and the parameters from there on
  // keep their values. Values are copied into the called program only, not back.
  if (a.Itemanzahl != r.Argumentanzahl) return 0;
  for (int j = 0; j < a.Itemanzahl && j + 1 < 16; ++j) {
    if (a.Itemart[j] != r.Argumentart[j + 1] || r.Argumente[j + 1] == nullptr) break;
    void* ziel = ErmittleOperandwert(a, j);
    if (ziel == nullptr) break;
    WeiseWertZu(ziel, r.Argumente[j + 1], a.Itemart[j]);
    const std::string_view name = FeldText(a.Itemtext[j], ItemTextLaenge);
    if (a.Itemart[j] == Werttyp::Position) AktualisierePositionskomponenten(name);
    if (a.Itemart[j] == Werttyp::Gelenk) AktualisiereGelenkkomponenten(name);
  }
  return 1;
}

// ---- motion and robot control ----------------------------------------------------

void CRoboterEngine::LeseAchswerte(float werte[8]) {
  for (int i = 0; i < 8; ++i) werte[i] = 0.0f;
  if (roboter_) Kinematik().LeseAchswerte(*roboter_, werte);
}

// Takes the orientation in radians. The result goes through a local array, so ziel keeps its
// values when the pose cannot be reached.
int CRoboterEngine::BerechneAchswerte(float x, float y, float z, float a, float b, float c, float ziel[8]) {
  if (roboter_ == nullptr) return 0;
  const float position[3] = {x, y, z}, orientierung[3] = {a, b, c};
  float werte[8] = {};
  if (!Kinematik().InverseKinematik(*roboter_, position, orientierung, werte)) return 0;
  std::memcpy(ziel, werte, sizeof werte);
  return 1;
}

// The with-clause of a move; false when it ends the instruction (ergebnis holds 1 done or 0 not yet).
bool CRoboterEngine::Mitklausel(Anweisung& a, bool erster, int& ergebnis) {
  // The top four bits of the subcode choose the clause, and its items stand at the end: target and
  // value, a condition, or condition, target and value. 0x1000 assigns once as the move starts,
  // 0x3000 assigns on each call while its condition holds, and 0x2000 breaks off the move and
  // counts the instruction as done.
  const int art = Opcode::Subcode(a.Opcode) & 0xF000;
  const int n = a.Itemanzahl;
  auto zuweisung = [&]() {
    if (n < 2) return;
    auto z = std::make_unique<Anweisung>();
    LeereAnweisung(*z);
    FuegeItemAn(*z, a.Itemart[n - 2], FeldText(a.Itemtext[n - 2], ItemTextLaenge),
                FeldText(a.Indextext[n - 2], IndexTextLaenge));
    FuegeItemAn(*z, a.Itemart[n - 1], FeldText(a.Itemtext[n - 1], ItemTextLaenge));
    FuehreZuweisungAus(*z);
  };
  auto bedingung = [&](int k) { return k >= 0 && k < n && PruefeBedingung(FeldText(a.Itemtext[k], ItemTextLaenge)); };
  auto abbrechen = [&](int wert) {
    if (roboter_) roboter_->Fahrauftrag = -1;
    a.Laufzustand = 0;
    ergebnis = wert;
    return false;
  };
  switch (art) {
    case 0x1000:
      if (erster) zuweisung();
      return true;
    case 0x2000:
      return bedingung(n - 1) ? abbrechen(1) : true;
    case 0x3000:
      if (bedingung(n - 3)) zuweisung();
      return true;
    case 0x4000:
      // The move is stopped, but 0 keeps the instruction and Laufzustand is back at 0. Once the
      // condition no longer holds, the move is planned anew from where the robot then stands.
      return bedingung(n - 1) ? abbrechen(0) : true;
    default:
      return true;
  }
}

int CRoboterEngine::Bewegungsende(Anweisung& a) {
  int ergebnis = 0;
  // The clause comes before the question of arrival, so a condition can still stop a move that is
  // under way. A Fahrauftrag of 1 means under way; another value counts as arrived.
  if (!Mitklausel(a, false, ergebnis)) return ergebnis;
  if (roboter_ && roboter_->Fahrauftrag == 1) return 0;
  a.Laufzustand = 0;
  return 1;
}

// Brings either form of a point to a pose with its angles in radians and, if asked for, joint
// values in degrees. A position is run through the inverse kinematics even when nobody wants the
// joint values, because false tells that it cannot be reached. The robot has to be set.
bool CRoboterEngine::PoseVon(const float* werte, int art, float pose[6], float* achsen) {
  Roboterdaten& r = *roboter_;
  if (IstGelenkart(art)) {
    float rad[8];
    for (int i = 0; i < 8; ++i) rad[i] = werte[i] * Grad2Rad;
    if (achsen) std::memcpy(achsen, werte, 8 * sizeof(float));
    Kinematik().DirekteKinematik(r, rad, pose, pose + 3, 0);
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    pose[i] = werte[i];
    pose[3 + i] = werte[3 + i] * Grad2Rad;
  }
  float verworfen[8];
  return BerechneAchswerte(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5], achsen ? achsen : verworfen) != 0;
}

void CRoboterEngine::SetzeFahrt(const float start[8], const float zielachsen[8], const float startpose[6],
                                const float zielpose[6]) {
  // Axes beyond the robot's count keep their former start and target values.
  Roboterdaten& r = *roboter_;
  const int n = std::clamp(r.Achsanzahl, 0, MaxAchsen);
  for (int i = 0; i < n; ++i) {
    r.Startwerte[i] = start[i];
    r.Zielwerte[i] = zielachsen[i];
  }
  std::memcpy(r.StartPose, startpose, 6 * sizeof(float));
  std::memcpy(r.ZielPose, zielpose, 6 * sizeof(float));
}

// The first call plans the move and sets Laufzustand; later calls only ask whether it has ended,
// so a target changed on the way has no effect. 1 means done, 0 means stay. Without a robot or a
// usable point the line counts as done, while an unreachable target keeps it.
int CRoboterEngine::FahreZiel(Anweisung& a) {
  if (roboter_ == nullptr) return 1;
  if (a.Laufzustand == 1) return Bewegungsende(a);
  Roboterdaten& r = *roboter_;
  float start[8];
  LeseAchswerte(start);
  const int art = a.Itemart[0];
  const auto* wert = static_cast<const float*>(ErmittleOperandwert(a, 0));
  if (wert == nullptr || !IstPunktart(art)) return 1;
  const bool gelenk = IstGelenkart(art);
  float ziel[10] = {};
  std::memcpy(ziel, wert, gelenk ? 32 : 40);
  const int sub = Opcode::Subcode(a.Opcode);
  // The distance shifts the target along an axis of the hand: with the axis (0, 0, -1) and 50, z
  // is lowered by 50. Joint values have no coordinates to shift, so for them it is left out.
  if ((sub & 0xFF) == 0x10) {
    Wert d;
    if (!ItemWert(a, 1, Werttyp::Real, d.p())) return 1;
    if (!gelenk && a.Itemart[1] == Werttyp::Real) {
      const float abstand = Lies<float>(d.p());
      for (int i = 0; i < 3; ++i) ziel[i] += abstand * r.TcpAchsen[1][i];
    }
  }
  const int wort = Opcode::Index(a.Opcode);
  const bool bewegung = Opcode::Gruppe(a.Opcode) == 1 && (wort == 0 || wort == 1);
  float zielachsen[8] = {};
  float startpose[6] = {}, zielpose[6] = {};
  if (bewegung) {
    PoseVon(start, 0, startpose, nullptr);
    if (!PoseVon(ziel, art, zielpose, zielachsen)) return 0;
  }
  int ergebnis = 0;
  // Comes after the reachability test, because a target that keeps failing would otherwise repeat
  // the assignment of the clause on each call.
  if (!Mitklausel(a, true, ergebnis)) return ergebnis;
  if (!bewegung) return 1;
  SetzeFahrt(start, zielachsen, startpose, zielpose);
  // A straight move runs as a line of the tool centre point.
  r.Geschwindigkeit = wort == 0 ? r.GeschwindigkeitGelenk : r.GeschwindigkeitLinear;
  r.Bewegungsart = wort == 0 ? 1 : -1;
  // Set once targets, speed and kind of move stand in the record, since this value is what
  // declares the move to be running.
  r.Fahrauftrag = 1;
  a.Laufzustand = 1;
  return 0;
}

int CRoboterEngine::FahreKreis(Anweisung& a) {
  if (roboter_ == nullptr) return 1;
  if (a.Laufzustand == 1) return Bewegungsende(a);
  Roboterdaten& r = *roboter_;
  float start[8];
  LeseAchswerte(start);
  // Item 0 is the starting point, which the approach has already reached; the arc itself starts
  // from the actual axis values.
  const auto* via = static_cast<const float*>(ErmittleOperandwert(a, 1));
  const auto* ende = static_cast<const float*>(ErmittleOperandwert(a, 2));
  if (via == nullptr || ende == nullptr || !IstPunktart(a.Itemart[1]) || !IstPunktart(a.Itemart[2])) return 1;
  float startpose[6], viapose[6], zielpose[6], zielachsen[8] = {};
  PoseVon(start, 0, startpose, nullptr);
  if (!PoseVon(via, a.Itemart[1], viapose, nullptr) || !PoseVon(ende, a.Itemart[2], zielpose, zielachsen)) return 0;
  float mitte[3], radius = 0.0f, achse[3] = {0, 0, 1}, winkel = 0.0f;
  // Without a circle through the three points there is nothing to drive, and the line stays as for
  // an unreachable point.
  if (!BerechneKreismittelpunkt(startpose, viapose, zielpose, mitte, radius)) return 0;
  BerechneDrehachse(startpose, zielpose, viapose, mitte, achse, winkel);
  // For a full circle the third point only helps to fix the circle. The robot ends where it
  // started, so start and target are equal and the angle has to be set to a full turn, 2 pi.
  if (Opcode::Index(a.Opcode) == 5) {
    std::memcpy(zielpose, startpose, sizeof zielpose);
    std::memcpy(zielachsen, start, sizeof zielachsen);
    winkel = 6.2831855f;
  }
  int ergebnis = 0;
  if (!Mitklausel(a, true, ergebnis)) return ergebnis;
  SetzeFahrt(start, zielachsen, startpose, zielpose);
  std::memcpy(r.Kreismittelpunkt, mitte, sizeof mitte);
  std::memcpy(r.Drehachse, achse, sizeof achse);
  r.Kreisradius = radius;
  r.Drehwinkel = winkel;
  r.Geschwindigkeit = r.GeschwindigkeitKreis;
  r.Bewegungsart = 3;
  r.Fahrauftrag = 1;
  a.Laufzustand = 1;
  return 0;
}

int CRoboterEngine::Warte(Anweisung& a) {
  if (a.Itemanzahl != 1) return 1;
  Wert w;
  if (!ItemWert(a, 0, Werttyp::Real, w.p())) return 0;
  const double s = std::max(0.0f, Lies<float>(w.p()));
  const std::int64_t jetzt = NowMs();
  // The first call notes the start time and later calls measure from it; Laufzustand tells the two
  // apart. The duration is evaluated on each call. Limiting it to 1e12 seconds keeps the
  // milliseconds within 64 bits.
  if (a.Laufzustand == 0) {
    Verzoegerungsstart = jetzt;
    a.Laufzustand = 1;
  }
  if (jetzt >= Verzoegerungsstart + static_cast<std::int64_t>(std::llround(std::min(s, 1e12) * 1000.0))) {
    a.Laufzustand = 0;
    return 1;
  }
  return 0;
}

static int Handbefehl(CRoboterEngine& e, Roboterdaten* r, int roboterindex, const Anweisung& a, int zustand) {
  if (a.Itemanzahl != 1) return 1;
  std::int32_t h = 0;
  if (!e.ItemGanzzahl(a, 0, h)) return 0;
  // A number outside 1 to 8 is moved to the nearest hand, which also keeps the index within
  // M_HNDCQ. Opening and closing use the same command name and differ in the state, 0 or 1. The
  // command state, the variable and, for hand 1, the gripper box on the panel are set together so
  // that they agree.
  h = std::clamp<std::int32_t>(h, 1, 8);
  if (r)
    robotlang::Bedienfeldzustand().SetzeBefehlszustand(*r, roboterindex, text::FormatC("HCLOSE %d", h).c_str(),
                                                       zustand);
  if (auto* q = static_cast<std::int32_t*>(e.ErmittleVariablenwert("M_HNDCQ", std::to_string(h), Werttyp::BitFeld)))
    *q = zustand;
  if (h == 1 && r) robotlang::Bedienfeldzustand().SetzeGreiferbox(r->Station, zustand != 0);
  return 1;
}

int CRoboterEngine::OeffneHand(const Anweisung& a) { return Handbefehl(*this, roboter_, roboterindex_, a, 0); }
int CRoboterEngine::SchliesseHand(const Anweisung& a) { return Handbefehl(*this, roboter_, roboterindex_, a, 1); }

int CRoboterEngine::SetzeOverride(const Anweisung& a) {
  Wert w;
  if (!ItemWert(a, 0, Werttyp::Real, w.p())) return 0;
  // The override is limited to 1 to 100 percent, so it cannot bring the robot to a stop. The speed
  // is the product of three percentages: panel 100, override 50 and speed 80 give 100 * 50 * 80 /
  // 10000 = 40. Axis moves use M_JOVRD in place of M_SPD.
  const float o = std::clamp(Lies<float>(w.p()), 1.0f, 100.0f);
  auto real = [&](const char* n) { return static_cast<float*>(ErmittleVariablenwert(n, "", Werttyp::Real)); };
  if (float* p = real("M_OVRD")) *p = o;
  const float op = real("M_OPOVRD") ? *real("M_OPOVRD") : 100.0f;
  const float jovrd = real("M_JOVRD") ? *real("M_JOVRD") : 100.0f;
  const float spd = real("M_SPD") ? *real("M_SPD") : 100.0f;
  if (roboter_) {
    roboter_->GeschwindigkeitLinear = roboter_->GeschwindigkeitKreis = op * o * spd / 10000.0f;
    roboter_->GeschwindigkeitGelenk = op * o * jovrd / 10000.0f;
  }
  return 1;
}

// Computes the points of a pallet from three corner points and stores them as the array #C#PLT
// with the pallet number, which the pallet move reads. Pattern 3 places them on an arc, pattern 1
// on a grid in alternating direction, another on a grid with all rows in the same direction. The
// counts and the pattern are the last three items, so they are addressed from the end.
int CRoboterEngine::DefinierePalette(const Anweisung& a) {
  const int n = a.Itemanzahl;
  if (n != 7 && n != 8) return 0;
  std::int32_t nummer = 0, c = 0, zeilen = 0, muster = 0;
  if (!ItemGanzzahl(a, 0, nummer) || !ItemGanzzahl(a, n - 3, c) || !ItemGanzzahl(a, n - 2, zeilen) ||
      !ItemGanzzahl(a, n - 1, muster) || c < 1 || zeilen < 1)
    return 0;
  float p[3][10] = {};
  float l1 = 0, l2 = 0;
  bool erstesGelenk = false;
  float abc[3] = {};
  // Runs from the third point to the first, so L1 and L2 are left from the lowest-numbered point
  // that is a position. They are needed when the first point is given as joint values, which have
  // neither.
  for (int k = 3; k >= 1; --k) {
    const auto* w = static_cast<const float*>(ErmittleOperandwert(a, k));
    if (w == nullptr || !IstPunktart(a.Itemart[k])) return 0;
    if (IstGelenkart(a.Itemart[k])) {
      float rad[8], pos[3] = {}, ori[3] = {};
      for (int i = 0; i < 8; ++i) rad[i] = w[i] * Grad2Rad;
      if (roboter_) Kinematik().DirekteKinematik(*roboter_, rad, pos, ori, 0);
      std::memcpy(p[k - 1], pos, sizeof pos);
      for (int i = 0; i < 3; ++i) p[k - 1][3 + i] = ori[i] * Rad2Grad;
      if (k == 1) {
        erstesGelenk = true;
        std::memcpy(abc, p[0] + 3, sizeof abc);
      }
    } else {
      std::memcpy(p[k - 1], w, 40);
      l1 = w[6];
      l2 = w[7];
    }
  }
  // The seven floats behind X, Y and Z: orientation, L1, L2 and flags. All points of the pallet
  // share those of the first corner.
  float rest[7];
  std::memcpy(rest, p[0] + 3, sizeof rest);
  if (erstesGelenk) {
    std::memcpy(rest, abc, sizeof abc);
    rest[3] = l1;
    rest[4] = l2;
    rest[5] = rest[6] = 0;
  }
  std::vector<float> punkte;
  auto neu = [&](const float xyz[3]) {
    punkte.insert(punkte.end(), xyz, xyz + 3);
    punkte.insert(punkte.end(), rest, rest + 7);
  };
  if (muster == 3) {
    float m[3], radius = 0, achse[3], winkel = 0;
    if (!BerechneKreismittelpunkt(p[0], p[1], p[2], m, radius)) return 0;
    BerechneDrehachse(p[0], p[1], p[2], m, achse, winkel);
    // Goes at most one point past the limit: that is enough for the size check below to refuse a
    // large count without building all its points.
    for (int j = 0; j < c && j <= MaxPalettenpunkte; ++j) {
      const float v[3] = {p[0][0] - m[0], p[0][1] - m[1], p[0][2] - m[2]};
      float g[3];
      DreheUmAchse(v, achse, winkel * static_cast<float>(j) / static_cast<float>(c), g);
      const float xyz[3] = {m[0] + g[0], m[1] + g[1], m[2] + g[2]};
      neu(xyz);
    }
  } else {
    // Multiplied in 64 bits, since two large counts could overflow 32 bits and pass the test.
    if (static_cast<long long>(c) * zeilen > MaxPalettenpunkte) return 0;
    for (int i = 0; i < zeilen; ++i)
      for (int j = 0; j < c; ++j) {
        // With 3 points per row and pattern 1, row 0 runs 0, 1, 2 and row 1 runs 2, 1, 0, as 3 - 1
        // - 0 is 2.
        const int jj = (muster == 1 && i % 2 == 1) ? c - 1 - j : j;
        float xyz[3];
        for (int k = 0; k < 3; ++k) {
          // The corners are the first and last points, so 4 points have 3 gaps: a distance of 300
          // gives steps of 100. With a single point the step is 0, which also avoids dividing by
          // zero.
          const float zeile = c == 1 ? 0.0f : (p[1][k] - p[0][k]) / static_cast<float>(c - 1);
          const float spalte = zeilen == 1 ? 0.0f : (p[2][k] - p[0][k]) / static_cast<float>(zeilen - 1);
          xyz[k] = p[0][k] + static_cast<float>(jj) * zeile + static_cast<float>(i) * spalte;
        }
        neu(xyz);
      }
  }
  const int anzahl = static_cast<int>(punkte.size() / 10);
  if (anzahl > MaxPalettenpunkte) return 0;
  const std::string name = text::FormatC("#C#PLT%d", nummer);
  const std::int32_t e[3] = {anzahl, 0, 0};
  // The pallet defined again replaces the former one.
  const int alt = SucheEintrag(Werttyp::PositionFeld, name);
  // The entry is filled again instead of adding another. A further entry of the same name would
  // stand behind the old one and not be found, and a definition inside a loop would fill the
  // store.
  if (alt >= 0) {
    Feldbeschreibung& f = speicher_[Werttyp::PositionFeld].Felder[static_cast<std::size_t>(alt)];
    f.Elemente.assign(reinterpret_cast<const unsigned char*>(punkte.data()),
                      reinterpret_cast<const unsigned char*>(punkte.data() + punkte.size()));
    std::memcpy(f.Ausdehnung, e, sizeof e);
    f.Elementanzahl = anzahl;
    return 1;
  }
  if (LegeAn(Werttyp::PositionFeld, name, punkte.data(), e, programmbit_) < 0) {
    Abbruch(text::FormatC("Variablenspeicher %d erschöpft !", Speichermeldungsnummer(Werttyp::PositionFeld)));
    return 0;
  }
  return 1;
}

// ---- refresh ----------------------------------------------------------------------

void CRoboterEngine::AktualisiereEingaenge() {
  if (roboter_ == nullptr) return;
  // Goes through the index directly, because the k-th entry of the name is the k-th input group.
  // This reaches the arrays whichever program is current. A value a program wrote into M_IN is
  // replaced.
  const auto it = namensindex_[Werttyp::BitFeld].find("M_IN");
  if (it == namensindex_[Werttyp::BitFeld].end()) return;
  const int gruppen = std::clamp(roboter_->AnzahlDigiIn, 0, MaxRoboterIOGruppen);
  for (int k = 0; k < gruppen && k < static_cast<int>(it->second.size()); ++k) {
    Feldbeschreibung& f = speicher_[Werttyp::BitFeld].Felder[static_cast<std::size_t>(it->second[k])];
    auto* e = reinterpret_cast<std::int32_t*>(f.Elemente.data());
    for (int j = 0; j < f.Elementanzahl && j < 32; ++j) {
      const std::int32_t bit = static_cast<std::int32_t>((roboter_->DigiIn[k] >> j) & 1u);
      std::memcpy(e + j, &bit, 4);
    }
  }
}

void CRoboterEngine::AktualisiereSystemvariablen() {
  if (roboter_ == nullptr) return;
  // Works in both directions: the axis values, pose and time go from the robot and clock into the
  // variables, and M_OUT goes from the variables to the output words of the robot.
  Roboterdaten& r = *roboter_;
  float achsen[8];
  LeseAchswerte(achsen);
  if (void* j = ErmittleVariablenwert("J_CURR", "", Werttyp::Gelenk)) std::memcpy(j, achsen, 32);
  float rad[8], pos[3] = {}, ori[3] = {};
  for (int i = 0; i < 8; ++i) rad[i] = achsen[i] * Grad2Rad;
  // The record keeps the pose it stands in, whose hand axis a move's approach follows.
  Kinematik().DirekteKinematik(r, rad, pos, ori, 1);
  const float p[10] = {pos[0],
                       pos[1],
                       pos[2],
                       ori[0] * Rad2Grad,
                       ori[1] * Rad2Grad,
                       ori[2] * Rad2Grad,
                       0.0f,
                       0.0f,
                       static_cast<float>(r.FLG1),
                       static_cast<float>(static_cast<std::uint32_t>(r.FLG2))};
  // The components are separate copies, so P_CURR and its coordinates are both written here; a
  // program reading P_CURR.X would otherwise see an old value.
  if (void* c = ErmittleVariablenwert("P_CURR", "", Werttyp::Position)) std::memcpy(c, p, 40);
  for (int k = 0; k < 6; ++k)
    if (void* c = ErmittleVariablenwert(std::string("P_CURR.") + Positionskomponenten[k], "", Werttyp::Real))
      std::memcpy(c, p + k, 4);
  const LocalDateTime jetzt = LocalNow();
  auto zeit = [](int v) { return v < 0 ? -1 : v; };
  if (void* t = ErmittleVariablenwert("C_TIME", "", Werttyp::Text))
    SetzeText(t, text::FormatC("%d/%d/%d", zeit(jetzt.hour), zeit(jetzt.minute), zeit(jetzt.second)));
  const auto it = namensindex_[Werttyp::BitFeld].find("M_OUT");
  if (it == namensindex_[Werttyp::BitFeld].end()) return;
  const int gruppen = std::clamp(r.AnzahlDigiOut, 0, MaxRoboterIOGruppen);
  for (int k = 0; k < gruppen && k < static_cast<int>(it->second.size()); ++k) {
    const Feldbeschreibung& f = speicher_[Werttyp::BitFeld].Felder[static_cast<std::size_t>(it->second[k])];
    for (int j = 0; j < f.Elementanzahl && j < 32; ++j) {
      // A nonzero element sets the output, not just 1: a group write stores the masked bit, which
      // is 8 for the fourth. Bits beyond the width of the group keep their state.
      const std::int32_t v = Lies<std::int32_t>(f.Elemente.data() + 4 * j);
      if (v != 0)
        r.DigiOut[k] |= 1u << j;
      else
        r.DigiOut[k] &= ~(1u << j);
    }
  }
}
