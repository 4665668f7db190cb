/*
 * Keeps the running timers in a map by id, each started on the shared backend if there is one;
 * backend ticks and manual calls both reach OnTimer through FireTimer.
 */
#include "platform/ui/TimerHost.h"

namespace {
TimerBackend* g_backend = nullptr;
}

void CTimerHost::SetBackend(TimerBackend* backend) { g_backend = backend; }

TimerBackend* CTimerHost::Backend() { return g_backend; }

CTimerHost::~CTimerHost() {
  for (auto& [id, t] : m_timers)
    if (t.backend != nullptr) t.backend->Stop(t.handle);
}

void CTimerHost::SetTimer(int id, int periodMs) {
  KillTimer(id);
  // The entry remembers its backend, so Stop goes to the one that issued the handle even after
  // SetBackend has changed it.
  Running t{periodMs, -1, g_backend};
  if (t.backend != nullptr) t.handle = t.backend->Start(periodMs, [this, id] { FireTimer(id); });
  m_timers[id] = t;
}

void CTimerHost::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  if (it->second.backend != nullptr) it->second.backend->Stop(it->second.handle);
  m_timers.erase(it);
}

int CTimerHost::TimerPeriod(int id) const {
  auto it = m_timers.find(id);
  return it == m_timers.end() ? 0 : it->second.period;
}

bool CTimerHost::FireTimer(int id) {
  // A tick for a timer already killed is dropped here.
  if (!HasTimer(id)) return false;
  OnTimer(id);
  return true;
}
