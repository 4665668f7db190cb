// CALL, CC, UC, the station's special blocks and the built-in FC 105.

#include <bit>
#include <charconv>
#include <cstring>

#include "softplc/SpsUmgebung.h"
#include "softplc/StlCode.h"
#include "softplc/StlExecutor.h"

namespace {
// Null for a type without a name; rufeAuf then skips the special blocks and reports a general
// error.
const char* typname(int32_t typ) {
  switch (typ) {
    case SpsTypOB:
      return "OB";
    case SpsTypFC:
      return "FC";
    case SpsTypSFC:
      return "SFC";
    default:
      return nullptr;
  }
}

// After a call the next query starts a new chain. VKE is deliberately left out of the mask,
// because CC tests it right afterwards.
void loescheAnfang(uint16_t& s) { s = static_cast<uint16_t>(s & ~(SpsStwER | SpsStwOR | SpsStwOS)); }

// Removes every occurrence of 'wort' from 'text'; true when there was one.
bool entferne(std::string& text, std::string_view wort) {
  bool gefunden = false;
  // The search restarts at the beginning, so a word that forms only through an erasure goes too:
  // "CACALLLL" becomes "CALL" and then empty. An empty 'wort' would never end the loop.
  for (size_t p = text.find(wort); p != std::string::npos; p = text.find(wort)) {
    text.erase(p, wort.size());
    gefunden = true;
  }
  return gefunden;
}
}  // namespace

// Takes the call as text: "CALL SFC 14" loses CALL and SFC, leaving type SFC and number 14.
// Matching is case-sensitive, and without a type word typ stays -1.
bool StlExecutor::IstSonderbaustein(const std::string& eingabe) const {
  std::string text = eingabe;
  entferne(text, "CALL");
  int32_t typ = -1;
  // "SFC" goes first so that its "FC" is not read as an FC.
  auto nimm = [&](std::string_view wort, int32_t t) {
    const size_t p = text.find(wort);
    if (p == std::string::npos) return;
    text.erase(p, wort.size());
    typ = t;
  };
  nimm("SFC", SpsTypSFC);
  nimm("FC", SpsTypFC);
  nimm("OB", SpsTypOB);
  // The rest read as a decimal number: leading digits, 0 without any.
  size_t anfang = text.find_first_not_of(" \t");
  if (anfang == std::string::npos) anfang = text.size();
  int32_t nummer = 0;
  // from_chars does not skip blanks, hence the search for the start. A number too large for
  // int32_t leaves nummer at 0.
  std::from_chars(text.data() + anfang, text.data() + text.size(), nummer);
  return sonderbaustein(typ, nummer);
}

// Type and number must match in the same entry of the station's list; an empty list matches
// nothing.
bool StlExecutor::sonderbaustein(int32_t typ, int32_t nummer) const {
  const SpsSonderbausteine sb = SpsUmgebung::sonderbausteine(station_);
  for (int i = 0; i < sb.anzahl; ++i)
    if (sb.typ[i] == typ && sb.nummer[i] == nummer) return true;
  return false;
}

// Does not enter the block itself, it only notes the index of the pending call. Special blocks are
// tested before the table, so they win over a block of the same type and number in the program.
// They are recorded in SonderaufrufTyp and SonderaufrufNummer, and 'gefunden' stays false for
// them.
void StlExecutor::rufeAuf(const char* befehl, int32_t typ, uint32_t nummer, bool sonderbausteine, bool& gefunden) {
  gefunden = false;
  const char* name = typname(typ);
  // A number beyond the int range reads as 0, as it does in the block's name.
  if (sonderbausteine && name && sonderbaustein(typ, nummer <= 0x7FFFFFFFu ? static_cast<int32_t>(nummer) : 0)) {
    sp_.Daten.Statuswort |= SpsStwSTA;
    // BearbeiteParameter reads these two later to decide whether the parameter lines belong to FC
    // 105.
    sp_.Daten.SonderaufrufTyp = typ;
    sp_.Daten.SonderaufrufNummer = static_cast<int32_t>(nummer);
    return;
  }
  // A number beyond the int range cannot be in the table, so it goes straight to the error
  // message.
  const int index = nummer <= 0x7FFFFFFFu ? sucheBaustein(typ, static_cast<int32_t>(nummer)) : -1;
  if (index >= 0) {
    gefunden = true;
    aufrufAnstehend_ = true;
    anstehenderBaustein_ = index;
    return;
  }
  if (!name) {
    fehler("Systeminterner Fehler.\n\nBitte kontaktieren Sie Ihren Software-Provider !", Abbruch::Keiner);
    return;
  }
  const std::string n = std::to_string(nummer);
  fehler(std::string("Fehler bei ") + befehl + " " + name + " " + n + " !\n\nBaustein " + name + " " + n +
             " konnte nicht gefunden werden !",
         Abbruch::Keiner);
}

// The operand kind is used directly as the block type. STA is set here only for a block from the
// table; for a special block rufeAuf has already done it.
void StlExecutor::BearbeiteCALL(uint16_t art, uint32_t operand) {
  loescheAnfang(sp_.Daten.Statuswort);
  bool gefunden = false;
  rufeAuf("CALL", art, operand, true, gefunden);
  if (gefunden) sp_.Daten.Statuswort |= SpsStwSTA;
}

void StlExecutor::BearbeiteCC(uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  loescheAnfang(s);
  // With VKE 0 the call is skipped, but ER, OR and OS are cleared all the same.
  if (!(s & SpsStwVKE)) return;
  bool gefunden = false;
  // Special blocks are not considered for CC and UC; such a number must be in the block table or
  // it ends in the error message.
  rufeAuf("CC", art, operand, false, gefunden);
  if (gefunden) s |= SpsStwVKE | SpsStwSTA;
}

void StlExecutor::BearbeiteUC(uint16_t art, uint32_t operand) {
  loescheAnfang(sp_.Daten.Statuswort);
  bool gefunden = false;
  rufeAuf("UC", art, operand, false, gefunden);
  if (gefunden) sp_.Daten.Statuswort |= SpsStwSTA;
}

void StlExecutor::BerechneFC105() {
  SpsDatenbereich& d = sp_.Daten;
  uint32_t x = d.IN;
  if (d.BIPOLAR != 0)
    x = 0;
  else if (x > 27648)
    x = 27648;
  // Linear scaling of 0 to 27648 onto LO_LIM to HI_LIM: with limits 0 and 100, an input of 13824
  // gives 50. Larger inputs count as 27648.
  float out = d.LO_LIM + (d.HI_LIM - d.LO_LIM) * static_cast<float>(x) / 27648.0f;
  if (out == 0.0f) out = 0.0f;  // no negative zero
  d.OUT = out;
  d.RET_VAL = 0x8080;
}

// Runs once per parameter line and collects the values in the data area. RET_VAL triggers the
// calculation, so the inputs must come before it and OUT after it; an earlier OUT would write the
// result of a previous calculation.
void StlExecutor::BearbeiteParameter(uint16_t opcode, uint16_t art, uint32_t operand) {
  SpsDatenbereich& d = sp_.Daten;
  const bool fc105 = d.SonderaufrufTyp == SpsTypFC && d.SonderaufrufNummer == 105;
  auto zeige = [&](int32_t wert, int32_t format) {
    d.AnzeigeSonderwert = wert;
    d.AnzeigeSonderwertFormat = format;
    d.AnzeigeSonderwertGueltig = 1;
  };
  auto merkerOk = [&](int breite) {
    if (SpsAdresseGueltig(SpsGroesseM, operand, breite)) return true;
    bereichsfehler();
    return false;
  };
  // The operand is either the bit pattern of the number itself, so 0x3F800000 is 1.0, or the
  // address of a flag double word. Any other kind, or a bad address, keeps the old value and shows
  // nothing.
  auto realAus = [&](float& ziel) {
    if (art == ArtParameterReal) {
      ziel = std::bit_cast<float>(operand);
    } else if (art == ArtParameterMD) {
      if (!merkerOk(4)) return;
      ziel = std::bit_cast<float>(SpsLiesDoppelwort(d.M, SpsGroesseM, operand));
    } else {
      return;
    }
    zeige(std::bit_cast<int32_t>(ziel), SpsFormatReal);
  };
  switch (opcode) {
    case ParIN:
      if (art == ArtParameterMW) {
        if (!merkerOk(2)) return;
        d.IN = SpsLiesWort(d.M, SpsGroesseM, operand);
      } else if (art == ArtParameterPEW) {
        if (!SpsAdresseGueltig(SpsGroessePE, operand, 2)) {
          bereichsfehler();
          return;
        }
        d.IN = SpsLiesWort(d.PE, SpsGroessePE, operand);
      } else {
        return;
      }
      zeige(d.IN, SpsFormatHex4);
      break;
    case ParHI_LIM:
      realAus(d.HI_LIM);
      break;
    case ParLO_LIM:
      realAus(d.LO_LIM);
      break;
    case ParBIPOLAR:
      if (art != ArtParameterBool) return;
      d.BIPOLAR = static_cast<int32_t>(operand & 1u);
      zeige(static_cast<int32_t>(operand), SpsFormatBool);
      break;
    case ParRET_VAL:
      // The address is checked last, so a line that does not belong to FC 105 is ignored without a
      // range error.
      if (art != ArtParameterMW || !fc105 || !merkerOk(2)) return;
      BerechneFC105();
      SpsSchreibeWort(d.M, SpsGroesseM, operand, d.RET_VAL);
      zeige(d.RET_VAL, SpsFormatHex4);
      break;
    case ParOUT:
      if (art != ArtParameterMD || !fc105 || !merkerOk(4)) return;
      // Only stores what BerechneFC105 left in OUT; nothing is recalculated here.
      SpsSchreibeDoppelwort(d.M, SpsGroesseM, operand, std::bit_cast<uint32_t>(d.OUT));
      zeige(std::bit_cast<int32_t>(d.OUT), SpsFormatReal);
      break;
    default:
      break;
  }
}
