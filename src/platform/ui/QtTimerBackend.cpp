#include "platform/ui/QtTimerBackend.h"

int QtTimerBackend::Start(int periodMs, std::function<void()> tick)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(periodMs);
    QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    timer->start();
    const int handle = m_next++;
    m_timers[handle] = std::move(timer);
    return handle;
}

void QtTimerBackend::Stop(int handle)
{
    auto it = m_timers.find(handle);
    if (it == m_timers.end())
        return;
    it->second->stop();
    // A timer may be stopped from its own tick: let Qt delete it later.
    it->second.release()->deleteLater();
    m_timers.erase(it);
}
