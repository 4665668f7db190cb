/*
 * Turns element poses into world matrices and logs which bodies changed their world box.
 * BerechneWeltmatrix climbs the Basis chain, fetching each level with LageVon and multiplying its
 * motion and placement matrices onto the result; both come from BerechneElementMatrix, which keeps
 * recent results per thread. The log is a ring per station: a reader remembers Weltlagenstand and
 * later passes it to WeltlagenSeit, which replays the reports since then or returns false when the
 * reader must look at all bodies.
 */
#include "model/WorldTransform.h"

#include <cstring>
#include <functional>

#include "model/Globals.h"

namespace {

// Each factor is multiplied on the right, so for row vectors the steps act in the order written.
// Scaling comes after the pivot is restored and so scales it too: with pivot x 10, scale 2 and
// translation 5, the pivot point goes 10, 0, 10, 20, 25.
D3DXMATRIX RechneElementMatrix(const float s[3], const float t[3], const float p[3], float ax, float ay, float az) {
  D3DXMATRIX m, r;
  D3DXMatrixTranslation(&m, -p[0], -p[1], -p[2]);
  D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationX(&r, ax));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationY(&r, ay));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&r, az));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&r, p[0], p[1], p[2]));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixScaling(&r, s[0], s[1], s[2]));
  D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&r, t[0], t[1], t[2]));
  return m;
}

// Poses repeat across a station (most motion parts are zero, parts of a
// component share theirs), and each level of every chain is computed again
// for every body that moves: the last matrices met are kept, keyed by the
// bits of their inputs, so a kept one is the very matrix computed anew.
struct Elementmatrixspeicher {
  static constexpr int Eintraege = 32;
  struct Eintrag {
    // The bits of the twelve input floats, so 0 and -0 count as different poses.
    std::uint32_t schluessel[12];
    D3DXMATRIX matrix;
    // Keeps a slot that was never filled from matching, whatever its key holds.
    bool belegt = false;
  };
  Eintrag eintraege[Eintraege];
};

}  // namespace

D3DXMATRIX BerechneElementMatrix(const float s[3], const float t[3], const float p[3], float ax, float ay, float az) {
  const float eingaben[12] = {s[0], s[1], s[2], t[0], t[1], t[2], p[0], p[1], p[2], ax, ay, az};
  std::uint32_t schluessel[12];
  std::memcpy(schluessel, eingaben, sizeof schluessel);
  std::uint32_t h = 0;
  for (std::uint32_t w : schluessel) h = (h ^ w) * 0x9E3779B1u;
  thread_local Elementmatrixspeicher speicher;
  // The top five bits give a slot from 0 to 31, which is why the table size is asserted below. Two
  // poses that share a slot replace each other, which costs a new computation but never a wrong
  // result, as the full key is compared.
  Elementmatrixspeicher::Eintrag& e = speicher.eintraege[h >> 27];
  static_assert(Elementmatrixspeicher::Eintraege == 32);
  if (e.belegt && std::memcmp(e.schluessel, schluessel, sizeof schluessel) == 0) return e.matrix;
  e.matrix = RechneElementMatrix(s, t, p, ax, ay, az);
  std::memcpy(e.schluessel, schluessel, sizeof schluessel);
  e.belegt = true;
  return e.matrix;
}

// The result points into the record instead of copying the values, so it must not be used after
// the record has moved or gone.
Elementlage LageVon(const Koerperdaten& k) {
  return {k.Position, k.Drehung, k.Drehpunkt, k.Versatz, k.Eigendrehung, k.Basis};
}

Elementlage LageVon(const Komponentendaten& k) {
  return {k.Position, k.Drehung, k.Drehpunkt, k.Versatz, k.Eigendrehung, k.Basis};
}

// On false, lage is left as it was.
bool LageVon(int station, Elementverweis element, Elementlage& lage) {
  if (IstKomponente(element)) {
    const Komponentendaten* k = Komponente(station, KomponentenIndex(element));
    if (!k) return false;
    lage = LageVon(*k);
    return true;
  }
  if (IstKoerper(element)) {
    const Koerperdaten* k = Koerper(station, element);
    if (!k) return false;
    lage = LageVon(*k);
    return true;
  }
  return false;
}

namespace {
const float kEins[3] = {1, 1, 1};
const float kNull[3] = {0, 0, 0};
}  // namespace

D3DXMATRIX Bewegungsmatrix(const Elementlage& l) {
  return BerechneElementMatrix(kEins, l.Versatz, l.Drehpunkt, Transformwinkel(l.Eigendrehung[0]),
                               Transformwinkel(l.Eigendrehung[1]), Transformwinkel(l.Eigendrehung[2]));
}

// With a zero pivot the element turns about its own origin before it is moved to Position.
D3DXMATRIX Platzierungsmatrix(const Elementlage& l) {
  return BerechneElementMatrix(kEins, l.Position, kNull, Transformwinkel(l.Drehung[0]), Transformwinkel(l.Drehung[1]),
                               Transformwinkel(l.Drehung[2]));
}

// For an element E on a base B, with motion M and placement P, the modes give P(E) P(B) without
// motion, M(E) P(E) M(B) P(B) with motion, and P(E) M(B) P(B) for motion of the bases only.
Kettenende BerechneWeltmatrix(int station, const Elementlage& start, Elementverweis eigenerVerweis, int modus,
                              D3DXMATRIX& welt) {
  D3DXMatrixIdentity(&welt);
  // Elements met so far, to stop at a loop; chains are short, and beyond the
  // remembered depth the element count of the station bounds the walk.
  constexpr int kGemerkt = 64;
  Elementverweis besucht[kGemerkt];
  int anzahl = 0;
  // No chain without a loop can have more levels than the station has elements, plus the start.
  long grenze = 1;
  if (StationGueltig(station))
    grenze += static_cast<long>(Stationstabelle[station].Koerperanzahl) + Stationstabelle[station].Komponentenanzahl;

  Elementlage lage = start;
  bool ersteEbene = true;
  for (long schritt = 0;; ++schritt) {
    bool bewegung = modus == MitBewegung || (modus == BewegungDerBasen && !ersteEbene);
    if (bewegung) {
      D3DXMATRIX b = Bewegungsmatrix(lage);
      D3DXMatrixMultiply(&welt, &welt, &b);
    }
    D3DXMATRIX p = Platzierungsmatrix(lage);
    D3DXMatrixMultiply(&welt, &welt, &p);
    ersteEbene = false;

    Elementverweis naechste = lage.Basis;
    if (naechste == KeinVerweis) return Kettenende::Welt;
    // The start is not entered in besucht, so a return to it is told apart from a loop further up.
    if (eigenerVerweis != KeinVerweis && naechste == eigenerVerweis) return Kettenende::ZurueckZumStart;
    for (int i = 0; i < anzahl; ++i)
      if (besucht[i] == naechste) return Kettenende::Zyklus;
    // Beyond 64 remembered elements only the step count can reveal a loop.
    if (anzahl < kGemerkt) {
      besucht[anzahl++] = naechste;
    } else if (schritt > grenze) {
      return Kettenende::Zyklus;
    }
    // On failure welt keeps the product of the levels walked so far.
    if (!LageVon(station, naechste, lage)) return Kettenende::Verweisfehler;
  }
}

namespace {

// The last reports of each station in a ring; older ones are dropped, and a
// reader that missed them looks at every body again.
constexpr int kWeltlagenring = 2048;
struct Weltlagenprotokoll {
  std::uint64_t stand = 0;
  std::uint64_t boden = 0;  // reports before this stand no longer describe the bodies
  std::int32_t koerper[kWeltlagenring] = {};
};
Weltlagenprotokoll g_weltlagen[MaxStationen];

void VergissAlleWeltlagen() {
  for (int s = 0; s < MaxStationen; ++s) MeldeAlleWeltlagen(s);
}
// The constant exists for its initialiser, which passes the reset function on during static
// initialisation.
const bool g_weltlagenRuecksetzer = MeldeRuecksetzer(VergissAlleWeltlagen);

}  // namespace

void MeldeWeltlage(int station, int koerper) {
  if (!StationGueltig(station)) return;
  Weltlagenprotokoll& p = g_weltlagen[station];
  // The stand picks the slot before it is raised: report 2050 goes to slot 2 and overwrites report
  // 2.
  p.koerper[p.stand % kWeltlagenring] = koerper;
  ++p.stand;
}

void MeldeWeltlage(int station, const Koerperdaten& koerper) {
  auto inListe = [&koerper](int s) {
    const Feld<Koerperdaten>& l = Stationstabelle[s].Koerperliste;
    if (!l.Vorhanden()) return -1;
    const Koerperdaten* a = l.get();
    // std::less orders even pointers into different arrays, for which the built-in comparison
    // guarantees nothing.
    if (std::less<const Koerperdaten*>()(&koerper, a) || !std::less<const Koerperdaten*>()(&koerper, a + l.Groesse()))
      return -1;
    return static_cast<int>(&koerper - a);
  };
  // The given station is tried first; the search through all stations is only the fallback.
  if (StationGueltig(station)) {
    const int i = inListe(station);
    if (i >= 0) return MeldeWeltlage(station, i);
  }
  for (int s = 0; s < MaxStationen; ++s) {
    const int i = inListe(s);
    if (i >= 0) return MeldeWeltlage(s, i);
  }
}

void MeldeAlleWeltlagen(int station) {
  if (!StationGueltig(station)) return;
  Weltlagenprotokoll& p = g_weltlagen[station];
  // The stand must rise too, or a reader already at the current stand would pass as up to date: 7
  // becomes 8 with floor 8, so 7 is refused and 8 gets an empty replay.
  ++p.stand;
  p.boden = p.stand;
}

std::uint64_t Weltlagenstand(int station) { return StationGueltig(station) ? g_weltlagen[station].stand : 0; }

bool WeltlagenSeit(int station, std::uint64_t seit, void (*fn)(void* kontext, int koerper), void* kontext) {
  if (!StationGueltig(station)) return false;
  const Weltlagenprotokoll& p = g_weltlagen[station];
  // At stand 3000 a reader from 952 is still served, as exactly 2048 reports are kept; one from
  // 951 is refused.
  if (seit < p.boden || seit > p.stand || p.stand - seit > kWeltlagenring) return false;
  // A body reported twice is passed twice. The stand is read anew each round, so reports made by
  // fn for this station are visited too.
  for (std::uint64_t s = seit; s < p.stand; ++s) fn(kontext, p.koerper[s % kWeltlagenring]);
  return true;
}
