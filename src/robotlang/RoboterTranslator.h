#pragma once
// The translator of robot programs: one implementation over the keyword set
// of its dialect. It reads a program line by line into instruction records,
// declares every variable, literal and expression in the robot engine's
// variable memory and leaves a German message in Fehlertext() for the first
// line it refuses. CRoboterMitsubishi reads the MELFA set, CRoboterKuka the
// KRL-worded set; they differ only where the dialect says so.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotlang/Anweisung.h"
#include "robotlang/DialectKeywords.h"
#include "robotlang/RoboterEngine.h"

inline constexpr int MaxProgrammzeilenProProgramm = ZeilenProProgramm;  // 2048
inline constexpr int MaxZeilenlaenge = 255;
inline constexpr int MaxToken = 32;
inline constexpr int MaxBlocktiefe = 8;
inline constexpr int MaxSelectZweige = 64;

using Tokenliste = std::vector<std::string>;

// The value of a literal, by its type.
struct Konstantenwert {
  std::int32_t Ganzzahl = 0;
  float Real = 0.0f;
  double Doppelreal = 0.0;
  std::string Text;
  float Werte[10] = {};  // position X..FLG2 or joint J1..J8
  // The bytes the engine takes as the initial value of a constant of that type.
  const void* Zeiger(int typ) const;
};

// A line taken apart as the line pass does before it looks at the words.
struct Zeilenzerlegung {
  std::string Fehler;     // non-empty: the line is refused with it
  bool Leer = false;      // an empty record: nothing but perhaps a comment
  std::string Quelltext;  // the words, each followed by one blank
  std::string Kommentar;
  Tokenliste Token;
};

struct Blockstapel {
  Anweisung* Eintraege[MaxBlocktiefe] = {};
  int Oben = -1;
};
struct Selectstapel {
  Anweisung* Eintraege[MaxBlocktiefe] = {};
  int Zweige[MaxBlocktiefe][MaxSelectZweige] = {};
  int Zweiganzahl[MaxBlocktiefe] = {};
  int Oben = -1;
};

class CRoboterTranslator {
 public:
  explicit CRoboterTranslator(Dialekt dialekt);
  virtual ~CRoboterTranslator() = default;

  void SetzeRoboter(Roboterdaten* roboter) { roboter_ = roboter; }
  void SetzeEngine(CRoboterEngine* engine) { engine_ = engine; }
  Dialekt Sprache() const { return woerter_.Sprache; }
  const DialectKeywords& Woerter() const { return woerter_; }
  const std::string& Fehlertext() const { return fehlertext_; }

  // -1: every line accepted; 0..n-1: the first refused line; n: a block left open.
  // The records are made as many as there are lines.
  int UebersetzeProgramm(const std::vector<std::string>& zeilen, std::vector<Anweisung>& anweisungen);
  bool UebersetzeZeile(const std::string& zeile, Anweisung& a);
  // Steps of the line pass up to the statement word, without declaring anything.
  Zeilenzerlegung ZerlegeZeile(std::string zeile) const;

  // Names, operands and assignments.
  int SucheZeilennummer(std::string_view text) const;
  int SucheMarke(std::string_view text) const;
  bool PasstTyp(std::int32_t maske, int typ) const;
  bool UebersetzeSystemvariable(Tokenliste& t, int n, int& index, int& typ, int& dimensionen, std::int32_t& maske,
                                bool implizit);
  bool UebersetzePosition(std::string_view name, int& typ);
  std::string UebersetzeFunktion(Tokenliste& t, int n, int& index, int& typ);
  bool UebersetzeZuweisung(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeDLY(Anweisung& a, Tokenliste& t, int n);

  // Declarations: carried out while the line is translated.
  bool UebersetzeDIM(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeDEF(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeDEFACT(Tokenliste& t, int n, int& index);
  bool UebersetzeDEFPLT(Anweisung& a, Tokenliste& t, int n, int& index);
  bool UebersetzeDEFFN(Anweisung& a, Tokenliste& t, int n, int& index);

  // Control flow: every jump target becomes an index constant.
  bool UebersetzeIF(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeELSE(Tokenliste& t, int n);
  bool UebersetzeENDIF(Tokenliste& t, int n);
  bool UebersetzeSELECT(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeCASE(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeDEFAULT(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeEND(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeGOTO(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeGOSUB(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeRETURN(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeCALLP(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeFPRM(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeON(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeFOR(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeNEXT(Tokenliste& t, int n);
  bool UebersetzeWHILE(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeWEND(Tokenliste& t, int n);
  bool UebersetzeWAIT(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeREPEAT(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeUNTIL(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeLOOP(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeENDLOOP(Tokenliste& t, int n);
  bool UebersetzeEXIT(int n);

  // Motion and robot statements.
  bool UebersetzeMOV(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeMVR(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzePLT(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeOVRD(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeSPD(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeJOVRD(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeHOPEN(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeHCLOSE(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeACT(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeTOOL(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeBASE(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeTITLE(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeSTRUC(Anweisung& a, Tokenliste& t, int n);

  // Expressions, operands and literals.
  bool UebersetzeAusdruck(Anweisung& a, Tokenliste& t, int n, int& index, std::int32_t& maske, std::string praefix,
                          int ebene, int& tiefe, int* ausdruckstyp = nullptr);
  bool UebersetzeArgumente(Anweisung& a, Tokenliste& t, int n);
  bool UebersetzeParameter(Anweisung& a, Tokenliste& t, int n, std::int32_t maske);
  bool UebersetzeOperand(const Tokenliste& t, int n, int& index, int werte[3], std::string texte[3]);
  bool UebersetzeKonstante(const Tokenliste& t, int n, int& index, int& typ, Konstantenwert& wert);
  bool ErmittleVariablentyp(Tokenliste& t, int n, int& index, int& typ, int dimensionen[3]);
  static std::int32_t ErmittleTypMaske(int typ);
  static std::int32_t SetzeTypBit(std::int32_t maske, int typ);
  static bool IstBinaerzahl(std::string_view t);
  static bool IstBit(std::string_view t);
  static bool IstGleitkommazahl(std::string_view t);
  static bool IstHexzahl(std::string_view t);
  static bool IstGanzzahl(std::string_view t);

  int Zeilenzahl() const { return static_cast<int>(zeilennummern_.size()); }

 protected:
  // Block stacks of the program being translated.
  Blockstapel ifStapel_, forStapel_, whileStapel_, repeatStapel_, loopStapel_;
  Selectstapel selectStapel_;

 private:
  enum class Aktion { Handler, Sofort, Vorangestellt, OhneHandler };
  Aktion AktionVon(int gruppe, int index) const;
  bool UebersetzeZeileSelbst(const std::string& zeile, Anweisung& a);
  bool RufeHandler(int gruppe, int index, Anweisung& a, Tokenliste& t, int n);
  // Appends an integer constant of that value (a line index) as a kind-3 item.
  bool Indexkonstante(Anweisung& a, int wert);
  // Appends a 64-element integer array constant (kind 4).
  bool Tabellenkonstante(Anweisung& a, const int werte[MaxSelectZweige]);
  // The line index of the line's own number; -1 when it has none.
  int EigenerIndex(const Tokenliste& t) const;
  // A line number, else a label; -1 when neither.
  int SucheZiel(std::string_view text) const;
  bool Wort(const std::string& token, Worttabelle tabelle, int index) const;
  // A literal or variable operand at p, appended; fehlt: the message for a token that is neither.
  bool Einzeloperand(Anweisung& a, Tokenliste& t, int n, int& p, std::int32_t maske, const std::string& fehlt);
  bool Oeffne(Blockstapel& s, Anweisung& a, const char* meldung);
  bool OeffneWiederholung(Blockstapel& s, Anweisung& a, Tokenliste& t, int n, const char* meldung);
  bool Schliesse(Blockstapel& s, Tokenliste& t, bool entfernen, const char* leermeldung);
  bool Bedingung(Anweisung& a, const Tokenliste& t, int von, int bis);
  bool SchliesseSelect(Tokenliste& t);
  bool SelectZweig(Anweisung& a, Tokenliste& arbeitsliste, int eigen);
  // One more item taken from a temporary record's item k.
  bool Uebernimm(Anweisung& a, const Anweisung& quelle, int k, bool mitIndex);
  bool Mitklausel(Anweisung& a, Tokenliste& t, int n, int p);
  // A DEF or DIM name: the message when it cannot be declared, else empty.
  std::string Namenspruefung(Tokenliste& t, int n, int index);
  std::uint16_t NamensMaske(const std::string& name) const;
  // A literal of kind 3 or 5 (bits as integers) with its value.
  bool Ganzzahlliteral(const Tokenliste& t, int n, int& index, Konstantenwert& wert);
  bool Verweigere(std::string meldung);
  bool Wortoperator(std::string_view t, int& eintrag) const;
  int KeinIndex() const { return woerter_.Sprache == Dialekt::Krl ? 0 : -1; }
  // The names of the given indexes (literals declared as integer constants).
  bool Indexnamen(const int werte[3], const std::string texte[3], std::vector<std::string>& namen);
  // The index list after an array operand's name: its index names, or joined by blanks.
  bool LeseIndexliste(const Tokenliste& t, int n, int& index, int dimensionen, std::vector<std::string>& namen);
  bool LeseIndextext(const Tokenliste& t, int n, int& index, int dimensionen, std::string& indextext);
  std::string Konstante(int typ, const Konstantenwert& wert);
  std::string Ausdruckseintrag(const std::string& text);

  const DialectKeywords& woerter_;
  Roboterdaten* roboter_ = nullptr;
  CRoboterEngine* engine_ = nullptr;
  std::string fehlertext_;
  std::string namensfehler_;  // why the last implicit declaration failed
  std::vector<std::string> zeilennummern_;
  std::vector<std::string> marken_;
  std::unordered_map<std::string, int> zeilenindex_;  // first line of each number
};

class CRoboterMitsubishi : public CRoboterTranslator {
 public:
  CRoboterMitsubishi() : CRoboterTranslator(Dialekt::Melfa) {}
};

class CRoboterKuka : public CRoboterTranslator {
 public:
  CRoboterKuka() : CRoboterTranslator(Dialekt::Krl) {}
};
