// Load and transfer, accumulator instructions, integer and real arithmetic,
// comparisons, conversions, word logic, shifts and rotations. Integer results
// are formed in unsigned or 64-bit arithmetic so no operand pair is undefined.

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "softplc/StlCode.h"
#include "softplc/StlExecutor.h"

namespace {
constexpr uint16_t CC0 = SpsStwCC0, CC1 = SpsStwCC1, OV = SpsStwOV, OS = SpsStwOS;
constexpr uint32_t FehlerGanzzahl = 0x80000000u;

inline uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
inline int32_t s32(uint32_t v) { return static_cast<int32_t>(v); }
inline int32_t s32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
inline float alsReal(int32_t v) { return std::bit_cast<float>(v); }
inline int32_t ausReal(float f) { return std::bit_cast<int32_t>(f); }
inline int32_t mitLowWort(int32_t akku, uint32_t low) { return s32((u(akku) & 0xFFFF0000u) | (low & 0xFFFFu)); }

// CC1 CC0 OV of the status word: cc is 0 (00), 1 (01), 2 (10), 3 (11).
inline void setzeAnzeige(uint16_t& s, int cc, bool ov) {
  s = static_cast<uint16_t>(s & ~(CC0 | CC1 | OV));
  if (cc & 2) s |= CC1;
  if (cc & 1) s |= CC0;
  if (ov) s |= OV | OS;
}

// Status of an integer double-word result.
inline void statusD(uint16_t& s, int32_t r) { setzeAnzeige(s, r == 0 ? 0 : (r < 0 ? 1 : 2), false); }

// Status of a 16-bit integer result, tested on the 32-bit r in the given order.
inline void statusI(uint16_t& s, int32_t r) {
  if (r == 0)
    setzeAnzeige(s, 0, false);
  else if (r == -65536)
    setzeAnzeige(s, 0, true);
  else if (r >= -32768 && r <= -1)
    setzeAnzeige(s, 1, false);
  else if (r >= 1 && r <= 32767)
    setzeAnzeige(s, 2, false);
  else if (r < -32768)
    setzeAnzeige(s, 1, true);
  else
    setzeAnzeige(s, 2, true);
}

// Status of a real result by its bit pattern.
inline void statusR(uint16_t& s, int32_t bits) {
  const uint32_t betrag = u(bits) & 0x7FFFFFFFu;
  const bool negativ = bits < 0;
  if (betrag > 0x7F800000u)
    setzeAnzeige(s, 3, true);  // not a number
  else if (betrag > 0x7F7FFFFDu)
    setzeAnzeige(s, negativ ? 1 : 2, true);
  else if (betrag == 0)
    setzeAnzeige(s, 0, false);
  else if (betrag > 0x007FFFFDu && betrag < 0x7F7FFFFDu)
    setzeAnzeige(s, negativ ? 1 : 2, false);
  else if (betrag > 1 && betrag < 0x007FFFFDu)
    setzeAnzeige(s, 0, true);
  // the three boundary patterns leave the status as it is
}

// Integer part of x in double, or the error result (and ok false) outside
// the 32-bit range, for not-a-number included.
inline int32_t ganzzahl(double x, bool& ok) {
  const double t = std::trunc(x);
  ok = t >= -2147483648.0 && t <= 2147483647.0;
  return ok ? static_cast<int32_t>(t) : s32(FehlerGanzzahl);
}

bool bcdGueltig(uint32_t wert, int ziffern) {
  for (int i = 0; i < ziffern; ++i)
    if (((wert >> (4 * i)) & 0xF) > 9) return false;
  return true;
}
uint32_t ausBcd(uint32_t wert, int ziffern) {
  uint32_t r = 0;
  for (int i = ziffern - 1; i >= 0; --i) r = r * 10 + ((wert >> (4 * i)) & 0xF);
  return r;
}
uint32_t zuBcd(uint32_t betrag, int ziffern) {
  uint32_t r = 0;
  for (int i = 0; i < ziffern; ++i) {
    r |= (betrag % 10) << (4 * i);
    betrag /= 10;
  }
  return r;
}
}  // namespace

// ---- Load and transfer ---------------------------------------------------

namespace {
struct Bereichsform {
  int breite;   // 1, 2 or 4 bytes; 0 for a word that names no area
  int bereich;  // 0 A, 1 E, 2 M, 3 PE, 4 PA, 5 DB
};
// Byte, word and double-word forms of each area, looked up by word code.
constexpr std::array<Bereichsform, BerDBD - BerA + 1> baueFormen() {
  std::array<Bereichsform, BerDBD - BerA + 1> t{};
  constexpr struct {
    uint16_t b, w, d;
  } areas[] = {{BerAB, BerAW, BerAD},    {BerEB, BerEW, BerED},    {BerMB, BerMW, BerMD},
               {BerPEB, BerPEW, BerPED}, {BerPAB, BerPAW, BerPAD}, {BerDBB, BerDBW, BerDBD}};
  for (int k = 0; k < 6; ++k) {
    t[areas[k].b - BerA] = {1, k};
    t[areas[k].w - BerA] = {2, k};
    t[areas[k].d - BerA] = {4, k};
  }
  return t;
}
constexpr std::array<Bereichsform, BerDBD - BerA + 1> Formen = baueFormen();

inline bool formVon(uint16_t art, Bereichsform& f) {
  if (art < BerA || art > BerDBD) return false;
  f = Formen[static_cast<size_t>(art - BerA)];
  return f.breite != 0;
}

// The store holds multi-byte values least significant byte first.
inline uint32_t liesWert(const uint8_t* p, int breite) {
  switch (breite) {
    case 1:
      return p[0];
    case 2:
      return p[0] | (uint32_t{p[1]} << 8);
    default:
      return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
  }
}
inline void schreibeWert(uint8_t* p, int breite, uint32_t wert) {
  for (int i = 0; i < breite; ++i) p[i] = static_cast<uint8_t>(wert >> (8 * i));
}
}  // namespace

// Start of the addressed bytes, or null (and a fault) when they leave their area.
static uint8_t* adressiere(SpsSpeicher& sp, const Bereichsform& f, uint32_t operand) {
  SpsDatenbereich& d = sp.Daten;
  const uint32_t n = StlOperandByte(operand);
  uint8_t* basis = nullptr;
  uint32_t groesse = 0;
  switch (f.bereich) {
    case 0:
      basis = d.A;
      groesse = SpsGroesseA;
      break;
    case 1:
      basis = d.E;
      groesse = SpsGroesseE;
      break;
    case 2:
      basis = d.M;
      groesse = SpsGroesseM;
      break;
    case 3:
      basis = d.PE;
      groesse = SpsGroessePE;
      break;
    case 4:
      basis = d.PA;
      groesse = SpsGroessePA;
      break;
    default: {
      const uint32_t db = StlOperandDb(operand);
      if (db >= static_cast<uint32_t>(SpsAnzahlDatenbausteine)) return nullptr;
      basis = sp.Datenbaustein[db];
      groesse = SpsGroesseDatenbaustein;
    }
  }
  if (n + static_cast<uint32_t>(f.breite) > groesse) return nullptr;
  return basis + n;
}

void StlExecutor::BearbeiteLaden(uint16_t art, uint32_t operand) {
  SpsDatenbereich& d = sp_.Daten;
  Bereichsform f{};
  uint32_t wert = operand;
  if (formVon(art, f)) {
    if (f.bereich == 4) return;  // no L PA form
    const uint8_t* p = adressiere(sp_, f, operand);
    if (!p) {
      bereichsfehler();
      return;
    }
    wert = liesWert(p, f.breite);
  } else if (art == ArtLadeZaehler) {
    if (!zaehlerGueltig(operand)) return;
    const uint16_t z = sp_.Zaehlerwert[StlOperandByte(operand)];
    d.Akku2 = d.Akku1;
    d.Akku1 = mitLowWort(d.Akku1, z);
    zeigeWert(z);
    return;
  } else if (art == ArtLadeSTW) {
    d.Akku1 = d.Statuswort;
    return;
  } else if (art > ArtLadeZeichen) {
    return;
  }
  d.Akku4 = d.Akku3;
  d.Akku3 = d.Akku2;
  d.Akku2 = d.Akku1;
  d.Akku1 = s32(wert);
}

void StlExecutor::BearbeiteTransferieren(uint16_t art, uint32_t operand) {
  SpsDatenbereich& d = sp_.Daten;
  if (art == 0) {  // T STW
    d.Statuswort = static_cast<uint16_t>(u(d.Akku1) & 0x01FFu);
    return;
  }
  Bereichsform f{};
  if (!formVon(art, f) || f.bereich == 3) return;  // no T PE form
  uint8_t* p = adressiere(sp_, f, operand);
  if (!p) {
    bereichsfehler();
    return;
  }
  if (f.bereich == 5) vorDbSchreiben(StlOperandDb(operand));
  schreibeWert(p, f.breite, u(d.Akku1));
}

void StlExecutor::BearbeiteAkkuBefehl(uint16_t opcode) {
  SpsDatenbereich& d = sp_.Daten;
  switch (opcode) {
    case OpINC:
      d.Akku1 = s32((u(d.Akku1) & 0xFFFFFF00u) | ((u(d.Akku1) + 1) & 0xFFu));
      break;
    case OpDEC:
      d.Akku1 = s32((u(d.Akku1) & 0xFFFFFF00u) | ((u(d.Akku1) - 1) & 0xFFu));
      break;
    case OpENT:
      d.Akku4 = d.Akku3;
      d.Akku3 = d.Akku2;
      break;
    case OpLEAVE:
      d.Akku2 = d.Akku3;
      d.Akku3 = d.Akku4;
      break;
    case OpPOP:
      d.Akku1 = d.Akku2;
      d.Akku2 = d.Akku3;
      d.Akku3 = d.Akku4;
      break;
    case OpPUSH:
      d.Akku4 = d.Akku3;
      d.Akku3 = d.Akku2;
      d.Akku2 = d.Akku1;
      break;
    case OpTAK:
      std::swap(d.Akku1, d.Akku2);
      break;
    default:
      break;
  }
}

// ---- Integer arithmetic --------------------------------------------------

void StlExecutor::BearbeiteGanzzahlArithmetik(uint16_t opcode, uint32_t operand) {
  SpsDatenbereich& d = sp_.Daten;
  uint16_t& s = d.Statuswort;
  const int32_t a1 = d.Akku1, a2 = d.Akku2;
  d.Akku2 = d.Akku3;
  d.Akku3 = d.Akku4;
  const bool teilung = opcode == OpDurchD || opcode == OpDurchI || opcode == OpMOD;
  if (teilung && a1 == 0) {
    s |= CC0 | CC1 | OV | OS;
    return;
  }
  int32_t r = 0;
  switch (opcode) {
    case OpPlusD:
    case OpPlusI:
      r = s32(u(a2) + u(a1));
      break;
    case OpMinusD:
    case OpMinusI:
      r = s32(u(a2) - u(a1));
      break;
    case OpMalD:
    case OpMalI:
      r = s32(u(a2) * u(a1));
      break;
    case OpDurchD:
    case OpDurchI:
      r = s32(static_cast<int64_t>(a2) / a1);
      break;
    case OpMOD:
      r = s32(static_cast<int64_t>(a2) % a1);
      break;
    case OpKonstanteAddieren:
      d.Akku1 = s32(u(a1) + operand);
      return;
    default:
      return;
  }
  if (opcode == OpPlusI || opcode == OpMinusI || opcode == OpMalI || opcode == OpDurchI) {
    d.Akku1 = mitLowWort(a1, u(r));
    statusI(s, r);
  } else {
    d.Akku1 = r;
    statusD(s, r);
  }
}

// ---- Real arithmetic -----------------------------------------------------

void StlExecutor::BearbeiteGleitpunkt(uint16_t opcode) {
  SpsDatenbereich& d = sp_.Daten;
  const float x1 = alsReal(d.Akku1), x2 = alsReal(d.Akku2);
  const double x = x1;
  float r = 0.0f;
  switch (opcode) {
    case OpPlusR:
      r = x2 + x1;
      break;
    case OpMinusR:
      r = x2 - x1;
      break;
    case OpMalR:
      r = x2 * x1;
      break;
    case OpDurchR:
      r = x2 / x1;
      break;
    case OpSQR:
      r = x1 * x1;
      break;
    case OpSQRT:
      r = static_cast<float>(std::sqrt(x));
      break;
    case OpEXP:
      r = static_cast<float>(std::exp(x));
      break;
    case OpLN:
      r = static_cast<float>(std::log(x));
      break;
    case OpSIN:
      r = static_cast<float>(std::sin(x));
      break;
    case OpCOS:
      r = static_cast<float>(std::cos(x));
      break;
    case OpTAN:
      r = static_cast<float>(std::tan(x));
      break;
    case OpASIN:
      r = static_cast<float>(std::asin(x));
      break;
    case OpACOS:
      r = static_cast<float>(std::acos(x));
      break;
    case OpATAN:
      r = static_cast<float>(std::atan(x));
      break;
    case OpABS:
      d.Akku1 = s32(u(d.Akku1) & 0x7FFFFFFFu);
      return;
    default:
      return;
  }
  d.Akku1 = ausReal(r);
  statusR(d.Statuswort, d.Akku1);
}

// ---- Comparisons ---------------------------------------------------------

void StlExecutor::BearbeiteVergleich(uint16_t opcode) {
  SpsDatenbereich& d = sp_.Daten;
  uint16_t& s = d.Statuswort;
  s = static_cast<uint16_t>((s & ~(SpsStwVKE | SpsStwOR | OV | CC0 | CC1)) | SpsStwER);
  // -1 less (or not comparable), 0 equal, 1 greater
  int ergebnis = 0;
  int relation = 0;  // 0 ==, 1 <>, 2 <=, 3 >=, 4 >, 5 <
  auto vergleiche = [&](auto links, auto rechts) {
    if (links > rechts)
      ergebnis = 1;
    else if (links == rechts)
      ergebnis = 0;
    else
      ergebnis = -1;  // less, or a not-a-number operand
  };
  if (opcode >= OpGleichD && opcode <= OpKleinerD) {
    vergleiche(static_cast<float>(d.Akku2), static_cast<float>(d.Akku1));
    relation = opcode - OpGleichD;
  } else if (opcode == OpGleichR || (opcode >= OpUngleichR && opcode <= OpKleinerR)) {
    vergleiche(alsReal(d.Akku2), alsReal(d.Akku1));
    relation = opcode == OpGleichR ? 0 : 1 + (opcode - OpUngleichR);
  } else if (opcode >= OpGleichI && opcode <= OpKleinerI) {
    vergleiche(static_cast<int16_t>(d.Akku2), static_cast<int16_t>(d.Akku1));
    relation = opcode - OpGleichI;
  } else {
    return;
  }
  if (ergebnis > 0) s |= CC1;
  if (ergebnis < 0) s |= CC0;
  bool v = false;
  switch (relation) {
    case 0:
      v = ergebnis == 0;
      break;
    case 1:
      v = ergebnis != 0;
      break;
    case 2:
      v = ergebnis <= 0;
      break;
    case 3:
      v = ergebnis >= 0;
      break;
    case 4:
      v = ergebnis > 0;
      break;
    default:
      v = ergebnis < 0;
      break;
  }
  if (v) s |= SpsStwVKE;
}

// ---- Conversions ---------------------------------------------------------

void StlExecutor::BearbeiteUmwandlung(uint16_t opcode) {
  SpsDatenbereich& d = sp_.Daten;
  uint16_t& s = d.Statuswort;
  const uint32_t a = u(d.Akku1);
  const double x = alsReal(d.Akku1);
  switch (opcode) {
    case OpBTI: {
      if (!bcdGueltig(a, 3)) {
        wandlungsfehler();
        return;
      }
      int32_t v = static_cast<int32_t>(ausBcd(a & 0xFFFu, 3));
      if (a & 0xF000u) v = -v;
      d.Akku1 = mitLowWort(d.Akku1, u(v));
      return;
    }
    case OpBTD: {
      if (!bcdGueltig(a, 7)) {
        wandlungsfehler();
        return;
      }
      int32_t v = static_cast<int32_t>(ausBcd(a & 0x0FFFFFFFu, 7));
      if (a & 0xF0000000u) v = -v;
      d.Akku1 = v;
      return;
    }
    case OpITB: {
      const int32_t v = static_cast<int16_t>(a & 0xFFFFu);
      if (v < -999 || v > 999) {
        s |= OV | OS;
        wandlungsfehler();
        return;
      }
      const uint32_t bcd = zuBcd(static_cast<uint32_t>(v < 0 ? -v : v), 3) | (v < 0 ? 0xF000u : 0u);
      d.Akku1 = mitLowWort(d.Akku1, bcd);
      return;
    }
    case OpDTB: {
      const int32_t v = d.Akku1;
      if (v < -9999999 || v > 9999999) {
        s |= OV | OS;
        wandlungsfehler();
        return;
      }
      d.Akku1 = s32(zuBcd(static_cast<uint32_t>(v < 0 ? -v : v), 7) | (v < 0 ? 0xF0000000u : 0u));
      return;
    }
    case OpITD:
      d.Akku1 = static_cast<int16_t>(a & 0xFFFFu);
      return;
    case OpDTR:
      d.Akku1 = ausReal(static_cast<float>(d.Akku1));
      return;
    case OpINVI:
      d.Akku1 = s32(a ^ 0x0000FFFFu);
      return;
    case OpINVD:
      d.Akku1 = s32(~a);
      return;
    case OpNEGI: {
      const int32_t v = static_cast<int16_t>(a & 0xFFFFu);
      const int32_t r = -v;
      d.Akku1 = mitLowWort(d.Akku1, u(r));
      if (v == -32768)
        setzeAnzeige(s, 1, true);
      else
        setzeAnzeige(s, r == 0 ? 0 : (r < 0 ? 1 : 2), false);
      return;
    }
    case OpNEGD: {
      const uint32_t r = 0u - a;
      d.Akku1 = s32(r);
      if (r == 0x80000000u)
        setzeAnzeige(s, 1, true);
      else
        statusD(s, s32(r));
      return;
    }
    case OpNEGR:
      d.Akku1 = s32(a ^ 0x80000000u);
      return;
    case OpRND:
    case OpRNDPlus:
    case OpRNDMinus:
    case OpTRUNC: {
      double y = x;
      if (opcode == OpRND) y = x >= 0 ? x + 0.4999999999 : x - 0.4999999999;
      if (opcode == OpRNDPlus && x > 0) y = x + 0.9999999999;
      if (opcode == OpRNDMinus && !(x > 0)) y = x - 0.9999999999;
      bool ok = true;
      d.Akku1 = ganzzahl(y, ok);
      if (!ok) wandlungsfehler();
      return;
    }
    case OpTAW:
      d.Akku1 = s32((a & 0xFFFF0000u) | ((a & 0xFFu) << 8) | ((a >> 8) & 0xFFu));
      return;
    case OpTAD:
      d.Akku1 = s32(__builtin_bswap32(a));
      return;
    default:
      return;
  }
}

// ---- Word logic ----------------------------------------------------------

void StlExecutor::BearbeiteWortlogik(uint16_t opcode) {
  SpsDatenbereich& d = sp_.Daten;
  uint16_t& s = d.Statuswort;
  const uint32_t a1 = u(d.Akku1), a2 = u(d.Akku2);
  uint32_t r = 0;
  bool wort = true;
  switch (opcode) {
    case OpUW:
      r = a1 & a2;
      break;
    case OpOW:
      r = a1 | a2;
      break;
    case OpXOW:
      r = a1 ^ a2;
      break;
    case OpUD:
      r = a1 & a2;
      wort = false;
      break;
    case OpOD:
      r = a1 | a2;
      wort = false;
      break;
    case OpXOD:
      r = a1 ^ a2;
      wort = false;
      break;
    default:
      return;
  }
  s = static_cast<uint16_t>(s & ~(OV | CC0 | CC1));
  if (wort) {
    d.Akku1 = mitLowWort(d.Akku1, r);
    if (r & 0xFFFFu) s |= CC1;
  } else {
    d.Akku1 = s32(r);
    if (r) s |= CC1;
  }
}

// ---- Shifts and rotations ------------------------------------------------

void StlExecutor::BearbeiteSchieben(uint16_t opcode) {
  SpsDatenbereich& d = sp_.Daten;
  uint16_t& s = d.Statuswort;
  uint32_t a = u(d.Akku1);
  bool raus = false;
  if (opcode == OpRLDA || opcode == OpRRDA) {
    const bool cc1 = (s & CC1) != 0;
    if (opcode == OpRLDA) {
      raus = (a >> 31) != 0;
      a = (a << 1) | (cc1 ? 1u : 0u);
    } else {
      raus = (a & 1u) != 0;
      a = (a >> 1) | (cc1 ? 0x80000000u : 0u);
    }
  } else {
    const bool wort = opcode == OpSLW || opcode == OpSRW || opcode == OpSSI;
    uint32_t c = u(d.Akku2) & 0xFFFFu;
    if (wort && c > 16) c = 16;
    if (!wort && c > 32) c = 32;
    if (c == 0) return;
    uint32_t w = a & 0xFFFFu;
    for (uint32_t i = 0; i < c; ++i) {
      switch (opcode) {
        case OpSLW:
          raus = (w & 0x8000u) != 0;
          w = (w << 1) & 0xFFFFu;
          break;
        case OpSRW:
          raus = (w & 1u) != 0;
          w >>= 1;
          break;
        case OpSSI:
          raus = (w & 1u) != 0;
          w = (w >> 1) | (w & 0x8000u);
          break;
        case OpSLD:
          raus = (a >> 31) != 0;
          a <<= 1;
          break;
        case OpSRD:
          raus = (a & 1u) != 0;
          a >>= 1;
          break;
        case OpSSD:
          raus = (a & 1u) != 0;
          a = (a >> 1) | (a & 0x80000000u);
          break;
        case OpRLD:
          raus = (a >> 31) != 0;
          a = std::rotl(a, 1);
          break;
        case OpRRD:
          raus = (a & 1u) != 0;
          a = std::rotr(a, 1);
          break;
        default:
          return;
      }
    }
    if (wort) a = (a & 0xFFFF0000u) | w;
  }
  d.Akku1 = s32(a);
  s = static_cast<uint16_t>(s & ~(OV | CC0 | CC1));
  if (raus) s |= CC1;
}
