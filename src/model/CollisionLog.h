#pragma once
// The rows of the collision log: re-mountings and linear moves, newest
// first, as the log's list shows them. The dialog that displays them is a
// thin view over this model.

#include <deque>
#include <string>

#include "model/SceneRecords.h"

class Elementbeziehungen;

// 1 while a collision log is open; rows are written only then.
extern int ProtokollOffen;
// Mirrors the log's check box "Breakpoint aktiv".
extern int BreakpointMerker;

inline constexpr int ProtokollTransformation = 1;
inline constexpr int ProtokollLinearkollision = 2;
inline constexpr int ProtokollCircularkollision = 3;

inline constexpr int ProtokollSpalten = 11;

struct Protokollspalte {
  const char* Ueberschrift;
  int Breite;
};
extern const Protokollspalte ProtokollSpaltenkoepfe[ProtokollSpalten];

struct Protokollzeile {
  std::string Spalte[ProtokollSpalten];
};

class Protokollmodell {
 public:
  explicit Protokollmodell(int station = 0) : station_(station) {}

  void SetzeStation(int station) { station_ = station; }
  int Station() const { return station_; }
  // The scene object of the owning view; without one the position and
  // orientation columns stay empty.
  void SetzeSzene(Elementbeziehungen* szene) { szene_ = szene; }

  void FuegeEintragHinzu(int art, Elementverweis haupt, Elementverweis objekt, float abstand, const float richtung[3]);

  const std::deque<Protokollzeile>& Zeilen() const { return zeilen_; }
  void Leeren() { zeilen_.clear(); }

 private:
  std::string Elementname(Elementverweis v) const;
  int station_;
  Elementbeziehungen* szene_ = nullptr;
  std::deque<Protokollzeile> zeilen_;  // newest first
};
