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
#include <unordered_map>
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

inline constexpr int MaxBlockebenen = 8;
inline constexpr int MaxRuecksprungtiefe = 7;
inline constexpr int MaxImpulse = 8;
inline constexpr int MaxAufrufebenen = 8;
inline constexpr int AnzahlInterruptplaetze = 64;  // 8 per program
inline constexpr int SelectTabellengroesse = 64;
inline constexpr int Programmende = 0x7FFFFFFF;
inline constexpr int Bleiben = -1;
inline constexpr int MaxPalettenpunkte = 128;

class IRoboterkinematik;

// An output to be put back when its pulse ends.
struct Verzoegerungsausgabe {
  std::string Name;
  std::string Index;               // decimal; for the bit groups the first bit
  std::int64_t Ablauf = 0;         // clock milliseconds at which the pulse ends
  std::int32_t AlterWert = 0;      // single output
  std::int32_t AlteBits[32] = {};  // byte and word groups
  int Elementanzahl = 0;
  int Art = -1;  // -1 single output, 0 byte group, 1 word group
};

// A DEF ACT definition of one program's interrupt.
struct Interruptplatz {
  int Aktiv = 0;
  int Definiert = 0;
  int Vorher = 0;         // the condition at the last test: an interrupt fires on its rising edge
  int Handlerebene = 0;   // return depth while its handler runs, 0 when none
  Anweisung Befehl = {};  // opcode 0 jump, 1 call; item 0 condition, item 1 target
};

struct Aufrufrahmen {
  int Aktiv = 0;
  std::string Programmname;
  int Aufrufer = -1;  // the calling program
  void* Argumente[16] = {};
  int Argumentart[16] = {};
  int Argumentanzahl = 0;
};

struct Blockebenen {
  int Start[MaxBlockebenen] = {};
  int Ausgang[MaxBlockebenen] = {};
  int Tiefe = -1;
  void Leeren();
  bool Oeffne(int start, int ausgang);
  void Schliesse();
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
  // Empties one store (the run set-up renews the teach points of store 0).
  void LeereSpeicher(int speicher);
  const Eintragskopf* Kopf(int speicher, int i) const;
  const Feldbeschreibung* Feldeintrag(int speicher, int i) const;
  // Index of the first entry of that name visible in the current program, else -1.
  int SucheEintrag(int speicher, std::string_view name) const;
  const std::string& Fehlertext() const { return fehlertext_; }

  // ---- run ----------------------------------------------------------------
  // One instruction of the current program (the array holds anzahl records):
  // the next index, Bleiben to stay, Programmende at the end.
  int FuehreAnweisungAus(Anweisung* programm, int index, int anzahl = 0x7FFF);
  // Inputs into M_IN before a step; pose, time and outputs after it.
  void AktualisiereEingaenge();
  void AktualisiereSystemvariablen();
  // Non-empty when the last step ended the run for an error (nesting, pulses).
  const std::string& Laufzeitfehler() const { return laufzeitfehler_; }
  void LoescheLaufzeitfehler() { laufzeitfehler_.clear(); }

  // Values, assignment, conversion, comparison.
  int FuehreZuweisungAus(const Anweisung& a);
  static int WeiseWertZu(void* ziel, const void* quelle, int typ);
  static int WandleWert(const void* quelle, void* ziel, int quelltyp, int zieltyp);
  int VergleicheWerte(const void* links, int linkstyp, const void* rechts, int rechtstyp, int code) const;
  int BerechneAchswerte(float x, float y, float z, float a, float b, float c, float ziel[8]);
  void SchreibeReferenzwert(std::string_view referenz, const void* wert, int typ);
  void AktualisierePositionskomponenten(std::string_view name);
  void AktualisiereGelenkkomponenten(std::string_view name);
  void UebernehmeKomponente(std::string_view name);

  // Expressions: 1 evaluated into the buffer (128 bytes, zeroed by the caller), 0 failed.
  int BerechneAusdruck(std::string_view text, int typ, void* puffer);
  int PruefeBedingung(std::string_view text);
  // The value of item k converted to the type; an expression item is evaluated.
  bool ItemWert(const Anweisung& a, int k, int typ, void* puffer);
  bool ItemGanzzahl(const Anweisung& a, int k, std::int32_t& wert);

  // Motion and robot control: 1 done, 0 not yet.
  int FahreZiel(Anweisung& a);
  int FahreKreis(Anweisung& a);
  int Warte(Anweisung& a);
  int OeffneHand(const Anweisung& a);
  int SchliesseHand(const Anweisung& a);
  int SetzeOverride(const Anweisung& a);
  int DefinierePalette(const Anweisung& a);
  // Current axis values of the robot (degrees, lengths).
  void LeseAchswerte(float werte[8]);

  // The kinematics the moves use; null: the scene's own.
  void SetzeKinematik(IRoboterkinematik* k) { kinematik_ = k; }
  IRoboterkinematik& Kinematik() const;

  Interruptplatz Interrupte[AnzahlInterruptplaetze];
  Aufrufrahmen Rahmen[MaxAufrufebenen];
  int Aufruftiefe = 0;  // level 1 is frame 0
  Aufrufrahmen& RahmenDerEbene(int ebene) { return Rahmen[ebene < 1 ? 0 : (ebene > 8 ? 7 : ebene - 1)]; }
  int Programmnummer() const;

  // Run state the set-up resets.
  int Kreisphase = 0;
  int Ruecksprungtiefe = 0;
  int Ruecksprungstapel[8] = {};
  std::int64_t Verzoegerungsstart = 0;
  Verzoegerungsausgabe Impulse[MaxImpulse];
  int Impulsanzahl = 0;
  Blockebenen IfEbenen, ForEbenen, WhileEbenen, RepeatEbenen, LoopEbenen, SelectEbenen;
  int IfEnde[MaxBlockebenen] = {};
  int Falltabelle[MaxBlockebenen][SelectTabellengroesse] = {};
  int Fallzeiger[MaxBlockebenen] = {};
  std::uint32_t Zufallszustand = 1;

 private:
  void SetzeLaufzustandZurueck();
  void Impulsablauf(std::int64_t jetzt);
  int PruefeInterrupte(int index);
  bool Ruecksprung(int index);
  int FuehreIfAus(const Anweisung& a, int index);
  int FuehreForAus(const Anweisung& a, int index);
  int FuehreWhileAus(const Anweisung& a, int index);
  int FuehreSelectAus(const Anweisung& a, int index);
  int VerlasseSelect(int index);
  int VerlasseLoop(int index);
  int FuehreCallpAus(const Anweisung& a);
  int FuehreFprmAus(const Anweisung& a);
  int Ersatzzuweisung(const Anweisung& a, const char* ziel, int zieltyp, int ausdruckstoken);
  int Bewegungsende(Anweisung& a);
  // The pose (position, angles in radians) of a point or a joint value set
  // of kind art; achsen, where given, gets its joint values. False when no
  // joint values reach the point.
  bool PoseVon(const float* werte, int art, float pose[6], float* achsen);
  // The prepared move into the robot record: start and target joints and poses.
  void SetzeFahrt(const float start[8], const float zielachsen[8], const float startpose[6], const float zielpose[6]);
  bool Mitklausel(Anweisung& a, bool erster, int& ergebnis);
  int Abbruch(std::string meldung);
  int BerechneTokens(const std::string_view* tok, int anzahl, int typ, void* puffer);
  int Funktion(int f, const std::string_view* tok, int rest, int& verbraucht, int& ergebnistyp, void* ergebnis);
  int Benutzerfunktion(std::string_view name, const std::string_view* tok, int rest, int& verbraucht, int& ergebnistyp,
                       void* ergebnis);
  void* Startwert(int typ, const Anweisung& a, int k);

  std::string laufzeitfehler_;
  IRoboterkinematik* kinematik_ = nullptr;
  int rekursion_ = 0;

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

  void Indiziere(int speicher, int i);
  Speicher speicher_[Werttyp::Anzahl];
  // Per store: the entries of each name in store order.
  std::unordered_map<std::string, std::vector<int>> namensindex_[Werttyp::Anzahl];
  Roboterdaten* roboter_ = nullptr;
  int roboterindex_ = 0;
  std::uint16_t programmbit_ = 1;
  std::string fehlertext_;
};
