// The slide-show timer on QTimer (see timer.h).
#include "ui/toolkit/timer.h"

namespace quillmoor::toolkit {

Timer::Timer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_onTick)
            m_onTick();
    });
}

void Timer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Restart();
}

void Timer::SetInterval(int milliseconds)
{
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    Restart();
}

void Timer::Restart()
{
    // An interval of 0 keeps the timer silent even when enabled.
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

}  // namespace quillmoor::toolkit
