/*
 * Moves a progress position in steps between two bounds, expresses it as a percentage, and clears
 * a cancel request as it is read.
 */
#include "app/Progress.h"

#include "platform/text/CNumbers.h"

int Fortschritt::Step() {
  const int vorher = m_pos;
  m_pos += m_step;
  if (m_upper > m_lower && m_pos > m_upper) m_pos = m_lower + (m_pos - m_upper);
  return vorher;
}

int Fortschritt::Prozent(int pos, int lower, int upper) {
  if (upper == lower) return 0;
  // With bounds 0 and 200, position 50 gives 25, and 250 gives 125 % 100, again 25.
  const long long p = static_cast<long long>(pos - lower) * 100 / (upper - lower);
  return static_cast<int>(p == 100 ? 100 : p % 100);
}

std::string Fortschritt::Prozenttext() const { return text::FormatC("%d%c", Prozent(m_pos, m_lower, m_upper), '%'); }

bool Fortschritt::IsCancelled() {
  const bool c = m_cancel;
  m_cancel = false;
  return c;
}
