#pragma once
// The broad phase of the collision detection: a bounding-box tree over the
// world boxes of a station's bodies, kept current through the reports of
// changed world boxes. It only narrows which bodies a motion or ray test
// looks at: every test still applies its own filters to each body it gets,
// and the bodies come in rising index order, so the answers are those of
// the walk over all bodies.

#include <cstdint>
#include <vector>

#include "model/SceneRecords.h"
#include "platform/d3d/D3DXMath.h"

// Whether a ray can meet a box (grown by a small margin) at or ahead of its
// origin; every shape test hits only points inside the body's world box.
// The test only grows with the box, so a box holding another is hit
// whenever the other is.
struct Boxstrahl {
  float org[3], inv[3];
  int folge[3];  // axes by rising |dir|: the most selective first
  Boxstrahl(const D3DXVECTOR3& o, const D3DXVECTOR3& dir);
  // lo and hi ordered per axis.
  bool Trifft(const float lo[3], const float hi[3]) const;
  bool Trifft(const float lo[3], const float hi[3], float& eintritt) const;
  bool Trifft(const Koerperdaten& k) const;
  // The same, with the ray's distance (in lengths of dir) to where it enters
  // the grown box: no point of the body is nearer.
  bool Trifft(const Koerperdaten& k, float& eintritt) const;
  // False when a part of the inverse direction overflowed: the tree is no help then.
  bool Endlich() const;
};

class Breitphase {
 public:
  // Brings the tree up to the station's bodies and their reported changes.
  void Aktualisiere(int station);
  // Bodies whose world box meets the closed box lo..hi, in rising index order.
  void Box(const float lo[3], const float hi[3], std::vector<int>& out) const;
  // Bodies whose world box the ray may meet, in rising index order.
  void Strahl(const Boxstrahl& strahl, std::vector<int>& out) const;
  // besuche(i) for the bodies whose world box the ray may meet at a
  // distance up to grenze() (asked anew before each part of the tree), the
  // nearer boxes first, then for every body with a box that is not finite.
  // A box holding another is entered no farther than it, so a part passed
  // over holds no box entered within the bound.
  template <class Besuch, class Grenze>
  void StrahlNaechste(const Boxstrahl& strahl, const Besuch& besuche, const Grenze& grenze) const;

  // For the tests: full rebuilds so far.
  int Neubauten() const { return neubauten_; }

 private:
  struct Knoten {
    float lo[3], hi[3];
    int links = -1, rechts = -1, eltern = -1;
    int koerper = -1;  // a leaf's body
  };
  void Baue(int station);
  int BaueTeil(int* anfang, int* ende, int eltern);
  void Nachfuehren(int koerper);
  static void Gemeldet(void* kontext, int koerper);
  template <class Test>
  void Sammle(const Test& trifft, std::vector<int>& out) const;

  int station_ = -1;
  const Koerperdaten* feld_ = nullptr;
  int anzahl_ = 0;
  std::uint64_t stand_ = 0;
  bool gebaut_ = false;
  bool neubau_ = false;  // set while replaying reports when only a rebuild helps
  int nachfuehrungen_ = 0;
  int neubauten_ = 0;
  int wurzel_ = -1;
  std::vector<Knoten> knoten_;
  std::vector<int> blatt_;    // body -> leaf, -1 for bodies outside the tree
  std::vector<int> immer_;    // bodies with a non-finite box: always handed out
  std::vector<float> mitte_;  // build scratch: box centres
  std::vector<int> folge_;    // build scratch
};

template <class Besuch, class Grenze>
void Breitphase::StrahlNaechste(const Boxstrahl& strahl, const Besuch& besuche, const Grenze& grenze) const {
  struct Eintrag {
    int knoten;
    float eintritt;
  };
  Eintrag stapel[64];
  int tiefe = 0;
  float e = 0.0f;
  if (wurzel_ >= 0 && strahl.Trifft(knoten_[wurzel_].lo, knoten_[wurzel_].hi, e)) stapel[tiefe++] = {wurzel_, e};
  while (tiefe > 0) {
    const Eintrag oben = stapel[--tiefe];
    if (oben.eintritt > grenze()) continue;
    const Knoten& k = knoten_[oben.knoten];
    if (k.koerper >= 0) {
      besuche(k.koerper);
      continue;
    }
    float el = 0.0f, er = 0.0f;
    const bool l = strahl.Trifft(knoten_[k.links].lo, knoten_[k.links].hi, el);
    const bool r = strahl.Trifft(knoten_[k.rechts].lo, knoten_[k.rechts].hi, er);
    // The nearer part on top of the stack.
    if (l && r && el > er) {
      stapel[tiefe++] = {k.links, el};
      stapel[tiefe++] = {k.rechts, er};
    } else {
      if (r) stapel[tiefe++] = {k.rechts, er};
      if (l) stapel[tiefe++] = {k.links, el};
    }
  }
  for (int i : immer_) besuche(i);
}

// The broad phase of a station (one per station, shared by every detection).
Breitphase& BreitphaseVon(int station);
