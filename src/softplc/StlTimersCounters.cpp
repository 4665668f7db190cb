// Timers (SI, SV, SE, SS, SA, count-down), counters (ZV, ZR, LC) and FR.
//
// The store keeps a timer's remaining time in 16 bits; times above 65.535 s
// (up to the S5T# maximum) are kept in full here, the store holding the value
// saturated at 65535 so nothing reading it sees a wrapped time.

#include <algorithm>

#include "softplc/StlCode.h"
#include "softplc/StlExecutor.h"

namespace {
constexpr uint8_t ZaehlerFlankeRueckwaerts = 0x40;  // edge memory of ZR
}  // namespace

uint32_t StlExecutor::restzeit(int timer) const {
  if (timer < 0 || timer >= SpsAnzahlTimer) return 0;
  // A value written into the store from outside wins over the kept one.
  const uint16_t gespeichert = sp_.Timerwert[timer];
  const uint32_t voll = restzeit_[static_cast<size_t>(timer)];
  return std::min<uint32_t>(voll, 0xFFFF) == gespeichert ? voll : gespeichert;
}

void StlExecutor::setzeTimerwert(int t, uint32_t wert) {
  restzeit_[static_cast<size_t>(t)] = wert;
  sp_.Timerwert[t] = static_cast<uint16_t>(std::min<uint32_t>(wert, 0xFFFF));
}

void StlExecutor::timerEinreihen(int t) {
  SpsLaufzeit& l = sp_.Laufzeit;
  const int n = std::clamp(l.LaufendeTimerAnzahl, 0, SpsAnzahlTimer);
  timerLaufen_ = true;
  for (int i = 0; i < n; ++i)
    if (l.LaufendeTimer[i] == t) return;
  // Each timer is listed once, so the list never holds more than all timers.
  if (n < SpsAnzahlTimer) l.LaufendeTimer[n] = t;
  l.LaufendeTimerAnzahl = std::min(n + 1, SpsAnzahlTimer);
}

void StlExecutor::timerAustragen(int t) {
  SpsLaufzeit& l = sp_.Laufzeit;
  int n = std::clamp(l.LaufendeTimerAnzahl, 0, SpsAnzahlTimer);
  for (int i = 0; i < n; ++i) {
    if (l.LaufendeTimer[i] != t) continue;
    std::copy(l.LaufendeTimer + i + 1, l.LaufendeTimer + n, l.LaufendeTimer + i);
    --n;
    break;
  }
  l.LaufendeTimerAnzahl = n;
}

// Time to start a timer with: the low word of Akku1, or the whole of Akku1 when
// it holds a longer time up to the S5T# maximum (L S5T#2M loads 120000).
static uint32_t startzeit(int32_t akku1) {
  const uint32_t a = static_cast<uint32_t>(akku1);
  return a <= StlMaxZeitwert ? a : (a & 0xFFFFu);
}

void StlExecutor::BearbeiteZeitglied(uint16_t art, uint32_t operand) {
  uint16_t& stw = sp_.Daten.Statuswort;
  stw = static_cast<uint16_t>(stw & ~(SpsStwER | SpsStwOR));
  if (!timerGueltig(operand)) return;
  const int t = static_cast<int>(StlOperandByte(operand));
  const uint8_t k = static_cast<uint8_t>(art & SpsTimerArtMaske);
  if (k > SpsTimerArtSA) return;
  uint8_t& s = sp_.Timerstatus[t];
  const bool verzoegerung = k == SpsTimerArtSE || k == SpsTimerArtSS;
  if (s & SpsTimerAbgelaufen) setzeBit(SpsStwSTA, verzoegerung);
  if (s & SpsTimerLaeuft) setzeBit(SpsStwSTA, !verzoegerung);
  const uint32_t zeit = startzeit(sp_.Daten.Akku1);
  const bool vke = (stw & SpsStwVKE) != 0;
  if (vke) {
    if (!(s & SpsFlankenmerker)) {
      s = static_cast<uint8_t>(SpsTimerLaeuft + k);
      if (k != SpsTimerArtSA) {
        setzeTimerwert(t, zeit);
        timerEinreihen(t);
      } else {
        // Input back on during the off-delay: the delay must not run out.
        timerAustragen(t);
      }
    }
    s |= SpsFlankenmerker;
    return;
  }
  if ((s & SpsFlankenmerker) && k == SpsTimerArtSA) {
    s = SpsTimerLaeuft | SpsTimerArtSA;
    setzeTimerwert(t, zeit);
    timerEinreihen(t);
  }
  if (k == SpsTimerArtSI) setzeTimerwert(t, 0);
  if (k == SpsTimerArtSE) {
    s = SpsTimerArtSE;
    setzeTimerwert(t, 0);
  }
  s = static_cast<uint8_t>(s & ~SpsFlankenmerker);
}

void StlExecutor::ZaehleTimerAb() {
  SpsLaufzeit& l = sp_.Laufzeit;
  int n = std::clamp(l.LaufendeTimerAnzahl, 0, SpsAnzahlTimer);
  int i = 0;
  while (i < n) {
    const int t = l.LaufendeTimer[i];
    if (t < 0 || t >= SpsAnzahlTimer) {  // a damaged entry just leaves the list
      std::copy(l.LaufendeTimer + i + 1, l.LaufendeTimer + n, l.LaufendeTimer + i);
      --n;
      continue;
    }
    const uint32_t wert = restzeit(t);
    if (wert > 100) {
      setzeTimerwert(t, wert - 100);
      ++i;
      continue;
    }
    setzeTimerwert(t, 0);
    uint8_t& s = sp_.Timerstatus[t];
    s = static_cast<uint8_t>((s | SpsTimerAbgelaufen) & ~SpsTimerLaeuft);
    std::copy(l.LaufendeTimer + i + 1, l.LaufendeTimer + n, l.LaufendeTimer + i);
    --n;
  }
  l.LaufendeTimerAnzahl = n;
  if (n == 0) timerLaufen_ = false;
}

void StlExecutor::BearbeiteFreigabe(uint16_t art, uint32_t operand) {
  uint16_t& stw = sp_.Daten.Statuswort;
  stw = static_cast<uint16_t>(stw & ~(SpsStwER | SpsStwOR));
  if (art == ArtFreigabeT) {
    if (!timerGueltig(operand)) return;
    const int t = static_cast<int>(StlOperandByte(operand));
    sp_.Timerstatus[t] = 0;
    zeigeWert(sp_.Timerwert[t]);
  } else if (art == ArtFreigabeZ) {
    if (!zaehlerGueltig(operand)) return;
    const int z = static_cast<int>(StlOperandByte(operand));
    sp_.Zaehlerstatus[z] = 0;
    zeigeWert(sp_.Zaehlerwert[z]);
  }
}

void StlExecutor::BearbeiteZaehler(uint16_t opcode, uint32_t operand) {
  SpsDatenbereich& d = sp_.Daten;
  d.Statuswort = static_cast<uint16_t>(d.Statuswort & ~(SpsStwER | SpsStwOR));
  if (!zaehlerGueltig(operand)) return;
  const int z = static_cast<int>(StlOperandByte(operand));
  uint16_t& c = sp_.Zaehlerwert[z];
  uint8_t& s = sp_.Zaehlerstatus[z];
  const bool vke = (d.Statuswort & SpsStwVKE) != 0;
  // Up and down counting keep an edge memory each: with one shared memory a
  // counter that has both would count on every cycle its input is held.
  const uint8_t flanke = opcode == OpZR ? ZaehlerFlankeRueckwaerts : SpsFlankenmerker;
  if (vke && !(s & flanke)) {
    if (opcode == OpZV && c < 999) ++c;
    if (opcode == OpZR && c > 0) --c;
  }
  if (opcode == OpLC) {
    if (c > 999) {
      d.Statuswort |= SpsStwOV | SpsStwOS;
      return;
    }
    const uint32_t bcd = static_cast<uint32_t>((c % 10) | ((c / 10 % 10) << 4) | ((c / 100) << 8));
    d.Akku2 = d.Akku1;
    d.Akku1 = static_cast<int32_t>((static_cast<uint32_t>(d.Akku1) & 0xFFFF0000u) | bcd);
  }
  zeigeWert(c);
  if (opcode == OpLC) return;  // LC counts nothing, so it leaves both edge memories
  s = vke ? static_cast<uint8_t>(s | flanke) : static_cast<uint8_t>(s & ~flanke);
}
