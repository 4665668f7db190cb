/*
 * Keeps a tree of bounding boxes per station and returns the bodies whose boxes a box or ray may
 * touch, as sorted candidates for an exact test. Aktualisiere has to run before a query, because
 * queries read the tree as it stands. It refits the leaves of moved bodies and their ancestors, or
 * builds the tree anew when the body array or too much else has changed. Bodies with non-finite
 * boxes stay outside the tree and are part of every result.
 */
#include "simulation/Breitphase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "model/Globals.h"
#include "model/WorldTransform.h"
#include "simulation/CollisionDetection.h"

// The axes are sorted by rising direction component, since an axis the ray hardly moves along
// often rules a box out at once. The direction (1, 0, 0.5) gives the order 1, 2, 0.
Boxstrahl::Boxstrahl(const D3DXVECTOR3& o, const D3DXVECTOR3& dir) {
  const float d[3] = {dir.x, dir.y, dir.z};
  for (int a = 0; a < 3; ++a) {
    org[a] = o[a];
    // A zero component gets a huge finite inverse instead of an infinite one.
    inv[a] = 1.0f / (d[a] != 0.0f ? d[a] : 1e-30f);
    folge[a] = a;
  }
  std::sort(folge, folge + 3, [&d](int a, int b) { return std::fabs(d[a]) < std::fabs(d[b]); });
}

bool Boxstrahl::Trifft(const float lo[3], const float hi[3]) const {
  float eintritt = 0.0f;
  return Trifft(lo, hi, eintritt);
}

// Intersects the ray's intervals between the box planes. From 0 along +X, a box from 10 to 20 is
// widened by 0.02, so the entry is 9.98. The interval starts at 0, so a box behind the origin is
// missed and one around it has entry 0.
bool Boxstrahl::Trifft(const float lo[3], const float hi[3], float& eintritt) const {
  float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
  for (int a : folge) {
    const float p = lo[a], q = hi[a];
    // The margin keeps flat boxes from having no thickness and absorbs rounding errors.
    const float rand = 1e-3f * (q - p) + 0.01f;
    const float ta = (p - rand - org[a]) * inv[a];
    const float tb = (q + rand - org[a]) * inv[a];
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
    if (!(t0 <= t1)) return false;
  }
  eintritt = t0;
  return true;
}

bool Boxstrahl::Trifft(const Koerperdaten& k) const {
  float eintritt = 0.0f;
  return Trifft(k, eintritt);
}

bool Boxstrahl::Trifft(const Koerperdaten& k, float& eintritt) const {
  // The body's own box as it stands, corners in either order.
  const float* b = k.Weltbox;
  float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
  for (int a : folge) {
    const float p = b[a], q = b[a + 3];
    const float rand = 1e-3f * std::fabs(q - p) + 0.01f;
    const float ta = (std::min(p, q) - rand - org[a]) * inv[a];
    const float tb = (std::max(p, q) + rand - org[a]) * inv[a];
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
    if (!(t0 <= t1)) return false;
  }
  eintritt = t0;
  return true;
}

bool Boxstrahl::Endlich() const {
  for (int a = 0; a < 3; ++a)
    if (!std::isfinite(inv[a]) || !std::isfinite(org[a])) return false;
  return true;
}

namespace {

// The ordered world box; false when a part of it is not finite.
bool Ordnen(const Koerperdaten& k, float lo[3], float hi[3]) {
  const float* b = k.Weltbox;
  bool endlich = true;
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::min(b[a], b[a + 3]);
    hi[a] = std::max(b[a], b[a + 3]);
    endlich = endlich && std::isfinite(b[a]) && std::isfinite(b[a + 3]);
  }
  return endlich;
}

}  // namespace

// Does nothing while the station's change counter stands still. Otherwise the changes since the
// last counter value are replayed into the tree, and a full build follows if that is not possible.
void Breitphase::Aktualisiere(int station) {
  int n = 0;
  const Koerperdaten* feld = Koerperfeld(station, n);
  if (!gebaut_ || station != station_ || feld != feld_ || n != anzahl_) return Baue(station);
  const std::uint64_t stand = Weltlagenstand(station);
  if (stand == stand_) return;
  // Must be cleared before the replay, because Nachfuehren sets it from within the callback.
  neubau_ = false;
  // A tree refitted over many moves loses its shape: build it anew then.
  if (!WeltlagenSeit(station, stand_, &Breitphase::Gemeldet, this) || neubau_ || nachfuehrungen_ > 2 * anzahl_ + 64)
    return Baue(station);
  stand_ = stand;
}

void Breitphase::Gemeldet(void* kontext, int koerper) { static_cast<Breitphase*>(kontext)->Nachfuehren(koerper); }

void Breitphase::Nachfuehren(int koerper) {
  // Once a new build is certain, further refitting would be wasted.
  if (neubau_ || koerper < 0 || koerper >= anzahl_) return;
  ++nachfuehrungen_;
  float lo[3], hi[3];
  const bool endlich = Ordnen(feld_[koerper], lo, hi);
  int k = blatt_[koerper];
  // A leaf index of -1 marks a body kept in immer_. If it stays non-finite there is nothing to do;
  // a change in either direction alters the set of leaves and needs a new build.
  if (k < 0 || !endlich) {
    // Into or out of the list of non-finite boxes.
    if (k >= 0 || endlich) neubau_ = true;
    return;
  }
  std::copy(lo, lo + 3, knoten_[k].lo);
  std::copy(hi, hi + 3, knoten_[k].hi);
  // Climbs towards the root and recomputes each parent from both children, so boxes can shrink as
  // well as grow. Once a parent stays the same, nothing above it can change.
  for (k = knoten_[k].eltern; k >= 0; k = knoten_[k].eltern) {
    Knoten& p = knoten_[k];
    const Knoten& l = knoten_[p.links];
    const Knoten& r = knoten_[p.rechts];
    bool gleich = true;
    for (int a = 0; a < 3; ++a) {
      const float nlo = std::min(l.lo[a], r.lo[a]), nhi = std::max(l.hi[a], r.hi[a]);
      gleich = gleich && nlo == p.lo[a] && nhi == p.hi[a];
      p.lo[a] = nlo;
      p.hi[a] = nhi;
    }
    if (gleich) break;
  }
}

void Breitphase::Baue(int station) {
  ++neubauten_;
  station_ = station;
  feld_ = Koerperfeld(station, anzahl_);
  stand_ = Weltlagenstand(station);
  gebaut_ = true;
  neubau_ = false;
  nachfuehrungen_ = 0;
  wurzel_ = -1;
  knoten_.clear();
  immer_.clear();
  folge_.clear();
  blatt_.assign(static_cast<std::size_t>(anzahl_), -1);
  mitte_.assign(static_cast<std::size_t>(anzahl_) * 3, 0.0f);
  // A binary tree with n leaves has n - 1 inner nodes, so 5 bodies need 9. Without bodies the
  // formula gives -1, hence the lower limit.
  knoten_.reserve(static_cast<std::size_t>(std::max(0, 2 * anzahl_ - 1)));
  for (int i = 0; i < anzahl_; ++i) {
    float lo[3], hi[3];
    if (!Ordnen(feld_[i], lo, hi)) {
      immer_.push_back(i);
      continue;
    }
    // Halving before adding keeps the sum of two very large coordinates from overflowing.
    for (int a = 0; a < 3; ++a) mitte_[3 * i + a] = 0.5f * lo[a] + 0.5f * hi[a];
    folge_.push_back(i);
  }
  if (!folge_.empty()) wurzel_ = BaueTeil(folge_.data(), folge_.data() + folge_.size(), -1);
}

// Builds the subtree over the given bodies and returns its node index. Nodes are addressed by
// index across the recursion, because growing the vector may move them; the reference k is
// therefore taken only after both children exist.
int Breitphase::BaueTeil(int* anfang, int* ende, int eltern) {
  const int index = static_cast<int>(knoten_.size());
  knoten_.emplace_back();
  knoten_[index].eltern = eltern;
  if (ende - anfang == 1) {
    const int i = *anfang;
    Knoten& b = knoten_[index];
    Ordnen(feld_[i], b.lo, b.hi);
    b.koerper = i;
    blatt_[i] = index;
    return index;
  }
  // Split at the median centre along the axis where the centres spread most.
  float clo[3], chi[3];
  for (int a = 0; a < 3; ++a) clo[a] = chi[a] = mitte_[3 * *anfang + a];
  for (int* p = anfang; p != ende; ++p)
    for (int a = 0; a < 3; ++a) {
      clo[a] = std::min(clo[a], mitte_[3 * *p + a]);
      chi[a] = std::max(chi[a], mitte_[3 * *p + a]);
    }
  int achse = 0;
  for (int a = 1; a < 3; ++a)
    if (chi[a] - clo[a] > chi[achse] - clo[achse]) achse = a;
  // With at least two bodies both halves are non-empty, so the recursion ends: 5 bodies split into
  // 2 and 3.
  int* mitte = anfang + (ende - anfang) / 2;
  std::nth_element(anfang, mitte, ende, [this, achse](int x, int y) {
    const float mx = mitte_[3 * x + achse], my = mitte_[3 * y + achse];
    // Equal centres are ordered by body index, so bodies at the same place still split in a
    // defined way.
    return mx < my || (mx == my && x < y);
  });
  const int links = BaueTeil(anfang, mitte, index);
  const int rechts = BaueTeil(mitte, ende, index);
  Knoten& k = knoten_[index];
  k.links = links;
  k.rechts = rechts;
  for (int a = 0; a < 3; ++a) {
    k.lo[a] = std::min(knoten_[links].lo[a], knoten_[rechts].lo[a]);
    k.hi[a] = std::max(knoten_[links].hi[a], knoten_[rechts].hi[a]);
  }
  return index;
}

template <class Test>
void Breitphase::Sammle(const Test& trifft, std::vector<int>& out) const {
  out.clear();
  if (wurzel_ >= 0) {
    // An inner node takes one entry off and puts two on, so the stack grows by at most one per
    // level.
    int stapel[64];
    int tiefe = 0;
    stapel[tiefe++] = wurzel_;
    while (tiefe > 0) {
      const Knoten& k = knoten_[stapel[--tiefe]];
      if (!trifft(k.lo, k.hi)) continue;
      if (k.koerper >= 0) {
        out.push_back(k.koerper);
        continue;
      }
      // The median split keeps the depth near log2 of the body count.
      stapel[tiefe++] = k.rechts;
      stapel[tiefe++] = k.links;
    }
  }
  out.insert(out.end(), immer_.begin(), immer_.end());
  // A body is either in one leaf or in immer_, so the sorted result has no duplicates and does not
  // depend on the shape of the tree.
  std::sort(out.begin(), out.end());
}

void Breitphase::Box(const float lo[3], const float hi[3], std::vector<int>& out) const {
  Sammle(
      [lo, hi](const float* klo, const float* khi) {
        // Boxes that merely touch count as overlapping.
        for (int a = 0; a < 3; ++a)
          if (klo[a] > hi[a] || lo[a] > khi[a]) return false;
        return true;
      },
      out);
}

void Breitphase::Strahl(const Boxstrahl& strahl, std::vector<int>& out) const {
  Sammle([&strahl](const float* klo, const float* khi) { return strahl.Trifft(klo, khi); }, out);
}

namespace {

std::array<std::unique_ptr<Breitphase>, MaxStationen> g_breitphasen;

// Destroys the trees, so a reference obtained from BreitphaseVon must not be kept across a reset.
void VergissBreitphasen() {
  for (auto& b : g_breitphasen) b.reset();
}
// Registers the reset during static initialisation; the value itself only serves to run the call.
const bool g_breitphasenRuecksetzer = MeldeRuecksetzer(VergissBreitphasen);

}  // namespace

// Creates the tree object on first use. Invalid stations share one instance, so callers always get
// a usable reference.
Breitphase& BreitphaseVon(int station) {
  static Breitphase leer;
  if (!StationGueltig(station)) return leer;
  auto& b = g_breitphasen[static_cast<std::size_t>(station)];
  if (!b) b = std::make_unique<Breitphase>();
  return *b;
}
