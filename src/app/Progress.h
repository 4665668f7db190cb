#pragma once
// Position, percentage and cancel flag of the progress dialog.
#include <string>

class Fortschritt {
 public:
  void SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    m_pos = lower;
  }
  void SetStep(int step) { m_step = step; }
  // Advances by one step (past the upper bound it starts over from the
  // lower bound); returns the previous position.
  int Step();
  int Position() const { return m_pos; }
  // "(pos - lower) * 100 / (upper - lower)", taken modulo 100 unless it is 100.
  static int Prozent(int pos, int lower, int upper);
  std::string Prozenttext() const;
  void Abbrechen() { m_cancel = true; }
  // Reports a cancellation once.
  bool IsCancelled();

 private:
  int m_lower = 0, m_upper = 100, m_step = 10, m_pos = 0;
  bool m_cancel = false;
};
