#pragma once
// The robot engine's variable memory: 22 typed stores, store k holding the
// entries of value type k. User variables, system variables, the robot's
// movement parameter arrays and every literal and expression of a program
// are entries. Each entry carries a program mask (bit p: visible in program
// p) and a name; scalar entries hold their value, array entries an element
// block with base index and three extents. Stores are allocated once at
// full size and only grow until the next InitialisiereVariablen.
// The execution step and the evaluator build on this.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotlang/Anweisung.h"
#include "robotlang/Werttyp.h"

inline constexpr int VariablennameLaenge = 24;  // field of every store, terminator included
inline constexpr int MaxVariablenname = VariablennameLaenge - 1;
inline constexpr int TextwertLaenge = 128;       // strings and string elements
inline constexpr int AusdruckstextLaenge = 256;  // expression entries and function definitions
inline constexpr std::uint16_t AlleProgramme = 0xFF;

// Entries a store holds.
int Speicherkapazitaet(int speicher);
// The number "Variablenspeicher %d erschöpft !" gives a store; -1 for store 0.
int Speichermeldungsnummer(int speicher);
// Bytes of a scalar value or of one array element of the store's type.
int Wertgroesse(int speicher);

struct Eintragskopf {
  std::uint16_t Programmmaske = 0;
  char Name[VariablennameLaenge] = {};
};

struct Feldbeschreibung {
  std::vector<unsigned char> Elemente;  // element count x element size
  std::int32_t Basisindex = 0;
  std::int32_t Ausdehnung[3] = {};
  std::int32_t Elementanzahl = 0;
};

class CRoboterEngine {
 public:
  CRoboterEngine();

  // The robot whose programs run and its slot on the station's panel.
  void SetzeRoboter(Roboterdaten* roboter, int roboterindex);
  Roboterdaten* Roboter() const { return roboter_; }
  // The program whose entries are declared and seen: bit p for program p.
  void SetzeProgrammbit(std::uint16_t bit) { programmbit_ = bit; }
  std::uint16_t Programmbit() const { return programmbit_; }

  // Declares a variable or constant (type 0..21); an empty name takes the
  // store's constant name. A name already visible in this program's store is
  // returned as it is. Returns the entry's name, or the empty text with
  // Fehlertext() set when the name is too long, the store is full or the
  // array too large. Scalars without a value start at 0, strings empty.
  std::string DeklariereVariable(std::string_view name, int typ, const void* anfangswert = nullptr,
                                 const int* ausdehnung = nullptr);
  // Finds a name visible in the current program in the stores' search order;
  // sets its type, an array's dimension count, and adds its compatibility bits.
  bool SucheVariable(std::string_view name, int& typ, int& dimensionen, std::int32_t& maske) const;
  // Empties every store and creates the movement parameter arrays and the
  // system variables for the current robot.
  void InitialisiereVariablen();
  void LegeParameterfelderAn();

  // References to values in place; null when nothing fits.
  void* ErmittleOperandwert(const Anweisung& a, int k);
  void* ErmittleVariablenwert(std::string_view name, std::string_view indextext, int typ);
  // The value text of item k as the editor's status pane shows it.
  std::string ErmittleVariablenText(const Anweisung& a, int k);

  static long long ZaehleFeldelemente(const std::int32_t ausdehnung[3]);
  static int ErmittleDimensionen(const std::int32_t ausdehnung[3]);
  // Element number of an index text of up to three blank-separated subscripts.
  long long BerechneFeldindex(std::string_view indextext, const std::int32_t ausdehnung[3]) const;

  int Eintragsanzahl(int speicher) const;
  const Eintragskopf* Kopf(int speicher, int i) const;
  const Feldbeschreibung* Feldeintrag(int speicher, int i) const;
  // Index of the first entry of that name visible in the current program, else -1.
  int SucheEintrag(int speicher, std::string_view name) const;
  const std::string& Fehlertext() const { return fehlertext_; }

  // Run state the set-up resets; the step comes later.
  int Kreisphase = 0;
  int Ruecksprungtiefe = 0;
  long long Verzoegerungsstart = 0;

 private:
  struct Speicher {
    int Typ = 0;
    int Kapazitaet = 0;
    int Groesse = 0;  // bytes of a value or element
    int Anzahl = 0;
    std::vector<Eintragskopf> Koepfe;
    std::vector<unsigned char> Werte;      // scalar stores
    std::vector<Feldbeschreibung> Felder;  // array stores
  };

  bool Sichtbar(int speicher, const Eintragskopf& k) const;
  // Writes a new entry without looking for an older one; -1 (Fehlertext set) when it does not fit.
  int LegeAn(int speicher, std::string_view name, const void* anfangswert, const std::int32_t* ausdehnung,
             std::uint16_t maske);
  std::string Erschoepft(int speicher);
  void* Elementadresse(int speicher, int eintrag, long long nummer);
  void* SkalarAdresse(int speicher, int i);
  void LegeFeldAn(std::string_view name, int typ, std::int32_t anzahl, std::int32_t basis, const void* werte);

  Speicher speicher_[Werttyp::Anzahl];
  Roboterdaten* roboter_ = nullptr;
  int roboterindex_ = 0;
  std::uint16_t programmbit_ = 1;
  std::string fehlertext_;
};
