#pragma once
// Timers by id on Qt's event loop.
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/ui/TimerHost.h"

class QtTimerBackend : public TimerBackend {
public:
    int Start(int periodMs, std::function<void()> tick) override;
    void Stop(int handle) override;

private:
    std::map<int, std::unique_ptr<QTimer>> m_timers;
    int m_next = 1;
};
