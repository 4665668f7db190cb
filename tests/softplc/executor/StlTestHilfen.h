/*
 * Mnemonic-like functions each return one instruction triple. The bit operand functions supply a
 * kind and an encoded address, which the query, set and assignment functions combine with an
 * opcode. LadeProgramm then copies the triples into the parallel arrays of a store, usually one
 * from NeuerSpeicher, so a test needs no STL text. Jump targets and line numbers count the header
 * line as 0, so the first instruction of a list is 1.
 */
#pragma once
// Builds instruction tables directly and runs them on a store of their own.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "model/SpsSpeicher.h"
#include "softplc/StlCode.h"
#include "softplc/StlExecutor.h"

struct Anw {
  // What operand holds depends on op and art: an encoded bit or address, the raw bits of a
  // constant, or a jump target.
  uint16_t op = 0;
  uint16_t art = 0;
  uint32_t operand = 0;
};

// Bit operands, with the kind the query instructions give them.
struct BitOp {
  uint16_t art;
  uint32_t operand;
};
inline BitOp E(uint32_t b, uint32_t k) { return {ArtLogikE, StlKodiereBit(b, k)}; }
inline BitOp A(uint32_t b, uint32_t k) { return {ArtLogikA, StlKodiereBit(b, k)}; }
inline BitOp M(uint32_t b, uint32_t k) { return {ArtLogikM, StlKodiereBit(b, k)}; }
inline BitOp DBX(uint32_t db, uint32_t b, uint32_t k) { return {ArtLogikDBX, StlKodiereDbBit(db, b, k)}; }
inline BitOp T(uint32_t n) { return {ArtLogikT, StlKodiereAdresse(n)}; }
inline BitOp Z(uint32_t n) { return {ArtLogikZ, StlKodiereAdresse(n)}; }
inline BitOp UO() { return {ArtLogikUO, 0}; }
inline BitOp BIE() { return {ArtLogikBIE, 0}; }
inline BitOp OV() { return {ArtLogikOV, 0}; }
inline BitOp OS() { return {ArtLogikOS, 0}; }

inline Anw U(BitOp b) { return {OpU, b.art, b.operand}; }
inline Anw UN(BitOp b) { return {OpUN, b.art, b.operand}; }
inline Anw O(BitOp b) { return {OpO, b.art, b.operand}; }
// An O without an operand has a kind of its own, since 0 in art could be taken for an operand
// kind.
inline Anw O() { return {OpO, ArtLogikOhne, 0}; }
inline Anw ON(BitOp b) { return {OpON, b.art, b.operand}; }
inline Anw X(BitOp b) { return {OpX, b.art, b.operand}; }
inline Anw XN(BitOp b) { return {OpXN, b.art, b.operand}; }
inline Anw R(BitOp b) { return {OpR, b.art, b.operand}; }
inline Anw S(BitOp b) { return {OpS, b.art, b.operand}; }
// "=", FP and FN number the data-block bit 3.
inline uint16_t zuwArt(uint16_t art) { return art == ArtLogikDBX ? uint16_t{ArtZuweisungDBX} : art; }
inline Anw Zuw(BitOp b) { return {OpZuweisung, zuwArt(b.art), b.operand}; }
inline Anw FP(BitOp b) { return {OpFP, zuwArt(b.art), b.operand}; }
inline Anw FN(BitOp b) { return {OpFN, zuwArt(b.art), b.operand}; }
inline Anw Op(uint16_t op) { return {op, 0, 0}; }

// Loads and transfers.
inline Anw L(int32_t n) { return {OpL, ArtLadeKonstante, static_cast<uint32_t>(n)}; }
// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
inline Anw Lreal(float f) { return {OpL, ArtLadeReal, std::bit_cast<uint32_t>(f)}; }
inline Anw Lbits(uint32_t v) { return {OpL, ArtLadeDW, v}; }
inline Anw LS5T(uint32_t ms) { return {OpL, ArtLadeS5T, ms}; }
inline Anw Lber(uint16_t bereich, uint32_t n) { return {OpL, bereich, StlKodiereAdresse(n)}; }
inline Anw Tber(uint16_t bereich, uint32_t n) { return {OpT, bereich, StlKodiereAdresse(n)}; }
inline Anw Ldb(uint16_t bereich, uint32_t db, uint32_t n) { return {OpL, bereich, StlKodiereDbAdresse(db, n)}; }
inline Anw Tdb(uint16_t bereich, uint32_t db, uint32_t n) { return {OpT, bereich, StlKodiereDbAdresse(db, n)}; }

// Timers, counters, calls, jumps.
inline Anw Zeit(uint16_t op, uint32_t n) {
  // 4 stays for an opcode not listed below, such as OpSA.
  uint16_t art = 4;
  if (op == OpSI) art = 0;
  if (op == OpSV) art = 1;
  if (op == OpSE) art = 2;
  if (op == OpSS) art = 3;
  return {op, art, StlKodiereAdresse(n)};
}
inline Anw Zaehl(uint16_t op, uint32_t n) { return {op, 0, StlKodiereAdresse(n)}; }
inline Anw Call(uint16_t art, uint32_t n) { return {OpCALL, art, n}; }
// ziel is a finished index within the block, not a distance: 7 means the seventh entry of the
// instruction list.
inline Anw Sprung(uint16_t op, int32_t ziel) { return {op, 0, static_cast<uint32_t>(ziel)}; }
inline Anw Leer() { return {OpLeerzeile, 0, 0}; }

struct TestBaustein {
  int32_t typ;
  int32_t nummer;
  std::vector<Anw> anweisungen;  // after the header line
};

// Puts the blocks into the store one after another in the text; each block
// starts with its header line.
inline void LadeProgramm(SpsSpeicher& sp, const std::vector<TestBaustein>& bausteine) {
  int zeile = 0;
  sp.Laufzeit.Bausteinanzahl = static_cast<int32_t>(bausteine.size());
  for (size_t i = 0; i < bausteine.size(); ++i) {
    Baustein& b = sp.Bausteine[i];
    b.Typ = bausteine[i].typ;
    b.Nummer = bausteine[i].nummer;
    b.Startzeile = zeile;
    // Jumps already carry their target index, so no labels are needed.
    b.Markenanzahl = 0;
    b.Opcode[0] = OpBausteinkopf;
    b.Operandenart[0] = 0;
    b.Operand[0] = 0;
    // Slot 0 is the header, so instructions start at 1. The caller keeps their number within the
    // block's arrays.
    int n = 1;
    for (const Anw& a : bausteine[i].anweisungen) {
      b.Opcode[n] = a.op;
      b.Operandenart[n] = a.art;
      b.Operand[n] = a.operand;
      ++n;
    }
    // Includes the header. Slots behind it keep what an earlier program left there.
    b.Anweisungsanzahl = n;
    zeile += n;
  }
}

inline std::unique_ptr<SpsSpeicher> NeuerSpeicher() {
  auto sp = std::make_unique<SpsSpeicher>();
  LeereSpsSpeicher(*sp);
  return sp;
}

// Reinterprets the accumulator's bits: 0x3FC00000 gives 1.5. A cast would convert the integer
// value instead.
inline float alsReal(int32_t v) { return std::bit_cast<float>(v); }
inline int32_t ausReal(float f) { return std::bit_cast<int32_t>(f); }
