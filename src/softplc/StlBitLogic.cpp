// Bit-logic instructions: queries, assignment, set/reset, edges, brackets.

#include "softplc/StlCode.h"
#include "softplc/StlExecutor.h"

namespace {
// Bit areas as the query kinds number them; "=", FP and FN number DBX 3.
constexpr uint16_t BitA = ArtLogikA, BitE = ArtLogikE, BitM = ArtLogikM, BitDBX = ArtLogikDBX;

// The bit access compares against the query kinds, so the DBX kind of "=", FP and FN has to be
// mapped first; the other kinds pass through unchanged.
uint16_t zuweisungsbereich(uint16_t art) { return art == ArtZuweisungDBX ? BitDBX : art; }
}  // namespace

// DBX ends in the null default because its bits also need a block index. Callers therefore branch
// on DBX first and treat null as a range error.
uint8_t* StlExecutor::bytes(uint16_t bereich, int& groesse) {
  SpsDatenbereich& d = sp_.Daten;
  switch (bereich) {
    case BitA:
      groesse = SpsGroesseA;
      return d.A;
    case BitE:
      groesse = SpsGroesseE;
      return d.E;
    case BitM:
      groesse = SpsGroesseM;
      return d.M;
    default:
      groesse = 0;
      return nullptr;
  }
}

// An address behind the end of its area reports a range error and reads as false, so the calling
// query carries on with a 0 bit.
bool StlExecutor::bitLesenLangsam(uint16_t bereich, uint32_t operand) {
  const uint32_t byte = StlOperandByte(operand);
  const uint32_t maske = StlOperandBitmaske(operand);
  if (bereich == BitDBX) {
    if (byte >= static_cast<uint32_t>(SpsGroesseDatenbaustein)) {
      bereichsfehler();
      return false;
    }
    return (sp_.Datenbaustein[StlOperandDbBit(operand)][byte] & maske) != 0;
  }
  int groesse = 0;
  const uint8_t* b = bytes(bereich, groesse);
  if (!b || byte >= static_cast<uint32_t>(groesse)) {
    bereichsfehler();
    return false;
  }
  return (b[byte] & maske) != 0;
}

void StlExecutor::bitSchreibenLangsam(uint16_t bereich, uint32_t operand, bool wert) {
  const uint32_t byte = StlOperandByte(operand);
  const uint8_t maske = static_cast<uint8_t>(StlOperandBitmaske(operand));
  uint8_t* ziel = nullptr;
  if (bereich == BitDBX) {
    if (byte < static_cast<uint32_t>(SpsGroesseDatenbaustein)) {
      // Runs before the byte changes and only for an address in range; a refused write leaves the
      // block untouched.
      vorDbSchreiben(StlOperandDbBit(operand));
      ziel = &sp_.Datenbaustein[StlOperandDbBit(operand)][byte];
    }
  } else {
    int groesse = 0;
    uint8_t* b = bytes(bereich, groesse);
    if (b && byte < static_cast<uint32_t>(groesse)) ziel = &b[byte];
  }
  if (!ziel) {
    bereichsfehler();
    return;
  }
  if (wert)
    *ziel = static_cast<uint8_t>(*ziel | maske);
  else
    *ziel = static_cast<uint8_t>(*ziel & ~maske);
}

// Delivers the plain state; the negating instructions invert it themselves. A timer or counter
// that fails its check reads as false, and its number is then not used as an index.
bool StlExecutor::abfrage(uint16_t art, uint32_t operand) {
  if (art < ArtLogikT) return bitLesen(art, operand);  // A, E, M
  const uint16_t stw = sp_.Daten.Statuswort;
  switch (art) {
    case ArtLogikA:
    case ArtLogikE:
    case ArtLogikM:
    case ArtLogikDBX:
      return bitLesen(art, operand);
    case ArtLogikT: {
      if (!timerGueltig(operand)) return false;
      const int t = static_cast<int>(StlOperandByte(operand));
      // The display gets the timer's value, while the query result is the timer's output, which is
      // a separate thing.
      zeigeWert(sp_.Timerwert[t]);
      return timerAusgang(t);
    }
    case ArtLogikZ:
      return zaehlerGueltig(operand) && sp_.Zaehlerwert[StlOperandByte(operand)] != 0;
    case ArtLogikUO:
      // Both condition bits must be set together; CC0 or CC1 alone does not count as UO.
      return (stw & (SpsStwCC0 | SpsStwCC1)) == (SpsStwCC0 | SpsStwCC1);
    case ArtLogikBIE:
      return (stw & SpsStwBIE) != 0;
    case ArtLogikOV:
      return (stw & SpsStwOV) != 0;
    case ArtLogikOS:
      return (stw & SpsStwOS) != 0;
    default:
      return false;
  }
}

namespace {
// ER clear means that the next query starts a new chain. VKE is the result of the chain so far,
// STA the state last seen or written, and OR remembers that an AND branch before a plain O was
// already true.
constexpr uint16_t ER = SpsStwER, VKE = SpsStwVKE, STA = SpsStwSTA, OR = SpsStwOR;

// Sets the bits of 'an' and clears those of 'aus'.
inline void stw(uint16_t& s, uint16_t an, uint16_t aus) { s = static_cast<uint16_t>((s & ~aus) | an); }
// Used in pairs to copy a condition into a bit: wenn(c, VKE) in the set mask and wenn(!c, VKE) in
// the clear mask.
inline uint16_t wenn(bool b, uint16_t maske) { return b ? maske : 0; }
}  // namespace

// A pending OR makes the operand count as true, which carries an earlier true branch through the
// whole next one. The first query loads VKE; later ones can only clear it. With VKE 1 and OR 0, an
// operand of 0 gives VKE 0, and a following 1 leaves it at 0.
void StlExecutor::BearbeiteUnd(uint16_t art, uint32_t operand) {
  const bool b = abfrage(art, operand);
  uint16_t& s = sp_.Daten.Statuswort;
  const bool c = b || (s & OR);
  if (!(s & ER))
    stw(s, ER | wenn(c, VKE | STA), wenn(!c, VKE | STA));
  else if (c)
    s |= STA;
  else
    stw(s, 0, VKE | STA);
}

// Here c means that the condition fails: the bit is 1 and no OR is pending. STA follows c and VKE
// its opposite, except that a later query which holds leaves VKE as it was.
void StlExecutor::BearbeiteUndNicht(uint16_t art, uint32_t operand) {
  const bool b = abfrage(art, operand);
  uint16_t& s = sp_.Daten.Statuswort;
  const bool c = b && !(s & OR);
  if (!(s & ER))
    stw(s, ER | wenn(!c, VKE) | wenn(c, STA), wenn(c, VKE) | wenn(!c, STA));
  else if (c)
    stw(s, STA, VKE);
  else
    stw(s, 0, STA);
}

void StlExecutor::BearbeiteOder(uint16_t art, uint32_t operand) {
  if (art == ArtLogikOhne) {
    uint16_t& s = sp_.Daten.Statuswort;
    // The plain O closes an AND branch: its result moves into OR, and clearing ER lets the next
    // query start a new branch. For U 1, O, U 0 this sets OR, so the last query still yields VKE
    // 1. A false branch leaves OR alone, so a true one further back is not lost.
    if (s & VKE) s |= OR;
    stw(s, 0, ER | VKE);
    return;
  }
  const bool c = abfrage(art, operand);
  uint16_t& s = sp_.Daten.Statuswort;
  if (!(s & ER))
    stw(s, ER | wenn(c, VKE | STA), OR | wenn(!c, VKE | STA));
  else if (c)
    stw(s, VKE | STA, OR);
  else
    stw(s, 0, STA | OR);
}

// c is the inverted bit and feeds VKE, while STA still shows the bit as read. Later queries can
// only set VKE, and OR is dropped.
void StlExecutor::BearbeiteOderNicht(uint16_t art, uint32_t operand) {
  const bool c = !abfrage(art, operand);
  uint16_t& s = sp_.Daten.Statuswort;
  if (!(s & ER))
    stw(s, ER | wenn(c, VKE) | wenn(!c, STA), OR | wenn(!c, VKE) | wenn(c, STA));
  else if (c)
    stw(s, VKE, STA | OR);
  else
    stw(s, STA, OR);
}

// After the first query, a true operand toggles VKE and a false one keeps it: VKE 1 with operand 1
// gives 0, with operand 0 it stays 1.
void StlExecutor::BearbeiteExklusivOder(uint16_t art, uint32_t operand) {
  const bool c = abfrage(art, operand);
  uint16_t& s = sp_.Daten.Statuswort;
  if (!(s & ER))
    stw(s, ER | wenn(c, VKE | STA), OR | wenn(!c, VKE | STA));
  else if (c)
    s = static_cast<uint16_t>(((s ^ VKE) | STA) & ~OR);
  else
    stw(s, 0, STA | OR);
}

void StlExecutor::BearbeiteExklusivOderNicht(uint16_t art, uint32_t operand) {
  const bool c = !abfrage(art, operand);
  uint16_t& s = sp_.Daten.Statuswort;
  if (!(s & ER))
    stw(s, ER | wenn(c, VKE) | wenn(!c, STA), OR | wenn(!c, VKE) | wenn(c, STA));
  else if (c)
    s = static_cast<uint16_t>((s ^ VKE) & ~(STA | OR));
  else
    stw(s, STA, OR);
}

void StlExecutor::BearbeiteZuweisung(uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  // Clearing ER ends the chain, so the next query starts afresh. VKE is kept, so several
  // assignments in a row write the same result.
  stw(s, 0, ER | OR);
  const bool v = (s & VKE) != 0;
  bitSchreiben(zuweisungsbereich(art), operand, v);
  setzeBit(STA, v);
}

void StlExecutor::BearbeiteSetzen(uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  stw(s, 0, ER | OR);
  // These kinds go to the bit access without zuweisungsbereich, so their numbers must match those
  // of the query kinds.
  const bool istBit = art == ArtSetzeA || art == ArtSetzeE || art == ArtSetzeM || art == ArtSetzeDBX;
  if (s & VKE) {
    if (istBit) {
      bitSchreiben(art, operand, true);
      s |= STA;
    } else if (art == ArtSetzeZ && zaehlerGueltig(operand)) {
      const int z = static_cast<int>(StlOperandByte(operand));
      // Only the low 16 bits of the accumulator are taken: 0x00010005 loads 5.
      sp_.Zaehlerwert[z] = static_cast<uint16_t>(sp_.Daten.Akku1);
      zeigeWert(sp_.Zaehlerwert[z]);
    }
    return;
  }
  s &= static_cast<uint16_t>(~STA);
  // With VKE 0 nothing is written; STA then reports what the bit holds at the moment.
  if (istBit)
    setzeBit(STA, bitLesen(art, operand));
  else if (art == ArtSetzeZ && zaehlerGueltig(operand))
    zeigeWert(sp_.Zaehlerwert[StlOperandByte(operand)]);
}

void StlExecutor::BearbeiteRuecksetzen(uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  // STA is cleared up front, which already fits a bit that gets reset. Only the paths with VKE 0
  // read the actual state into it.
  stw(s, 0, ER | OR | STA);
  const bool istBit = art == ArtLogikA || art == ArtLogikE || art == ArtLogikM || art == ArtLogikDBX;
  const bool v = (s & VKE) != 0;
  if (istBit) {
    if (v)
      bitSchreiben(art, operand, false);
    else
      setzeBit(STA, bitLesen(art, operand));
  } else if (art == ArtLogikT) {
    if (!timerGueltig(operand)) return;
    const int t = static_cast<int>(StlOperandByte(operand));
    if (v) {
      // Status and value are cleared together, so the timer keeps neither after a reset.
      sp_.Timerstatus[t] = 0;
      setzeTimerwert(t, 0);
      zeigeWert(0);
    } else {
      setzeBit(STA, timerAusgang(t));
      zeigeWert(sp_.Timerwert[t]);
    }
  } else if (art == ArtLogikZ) {
    if (!zaehlerGueltig(operand)) return;
    const int z = static_cast<int>(StlOperandByte(operand));
    if (v)
      sp_.Zaehlerwert[z] = 0;
    else
      setzeBit(STA, sp_.Zaehlerwert[z] != 0);
  }
}

// The operand bit stores VKE from the previous pass, and a pulse appears only when VKE is 1 and
// the stored bit is 0. Starting from 0, the VKE sequence 0, 1, 1, 0, 1 becomes 0, 1, 0, 0, 1. Each
// edge needs a bit of its own, since a second one on the same bit would see it already updated. ER
// stays set, so following queries combine with the pulse.
void StlExecutor::BearbeiteFlankePositiv(uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  stw(s, ER, OR);
  const uint16_t bereich = zuweisungsbereich(art);
  const bool m = bitLesen(bereich, operand);
  if (s & VKE) {
    if (!m) {
      s |= VKE | STA;
      bitSchreiben(bereich, operand, true);
    } else {
      stw(s, 0, VKE | STA);
    }
  } else {
    stw(s, 0, VKE | STA);
    bitSchreiben(bereich, operand, false);
  }
}

// Mirror of the positive edge: the pulse comes when VKE is 0 and the stored bit is 1. Starting
// from 0, the sequence 1, 1, 0, 0 becomes 0, 0, 1, 0.
void StlExecutor::BearbeiteFlankeNegativ(uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  stw(s, ER, OR);
  const uint16_t bereich = zuweisungsbereich(art);
  const bool m = bitLesen(bereich, operand);
  if (!(s & VKE)) {
    if (m) {
      s |= VKE | STA;
      bitSchreiben(bereich, operand, false);
    } else {
      stw(s, 0, VKE | STA);
    }
  } else {
    stw(s, 0, VKE | STA);
    bitSchreiben(bereich, operand, true);
  }
}

// Called only with fewer than the maximum of brackets open.
void StlExecutor::klammerAuf(uint16_t opcode) {
  SpsLaufzeit& l = sp_.Laufzeit;
  uint16_t& s = sp_.Daten.Statuswort;
  SpsKlammereintrag& e = l.Klammerstapel[l.Klammertiefe++];
  e.Opcode = opcode;
  e.VKE = (s & VKE) ? 1 : 0;
  e.OR = (s & OR) ? 1 : 0;
  e.ER = (s & ER) ? 1 : 0;
  // The content of the bracket is evaluated as a chain of its own; the outer state waits on the
  // stack until the closing bracket.
  stw(s, STA, ER | VKE | OR);
}

// Called only with a bracket open.
void StlExecutor::BearbeiteKlammerZu() {
  SpsLaufzeit& l = sp_.Laufzeit;
  uint16_t& s = sp_.Daten.Statuswort;
  const SpsKlammereintrag e = l.Klammerstapel[--l.Klammertiefe];
  // r is the result inside the bracket; alt, orBit and erst describe the outer chain as it stood
  // at the opening bracket.
  const bool r = (s & VKE) != 0;
  const bool alt = e.VKE != 0;
  const bool orBit = e.OR != 0;
  const bool erst = e.ER == 0;
  // The whole bracket counts as one query, hence ER is set. OR comes back from the stack, and one
  // left over from inside is discarded.
  stw(s, ER | STA | wenn(orBit, OR), OR);
  bool v = false;
  switch (e.Opcode) {
    case OpUKlammer:
      // Without an earlier query the bracket result stands alone, otherwise it is combined with
      // the old VKE. For UN( with alt 1, r 1 and no OR, the result is 0.
      v = erst ? (r || orBit) : ((alt && r) || orBit);
      break;
    case OpUNKlammer:
      v = erst ? (!r || orBit) : ((alt && !r) || orBit);
      break;
    case OpOKlammer:
      v = erst ? r : (alt || r);
      break;
    case OpONKlammer:
      v = erst ? !r : (alt || !r);
      break;
    case OpXKlammer:
      v = erst ? (r || orBit) : (alt != r);
      break;
    case OpXNKlammer:
      v = erst ? (!r || orBit) : (alt == r);
      break;
    default:
      v = r;
      break;
  }
  setzeBit(VKE, v);
}
