// The slide-show timer: an enabled flag and an interval in milliseconds. While enabled
// with an interval above 0 it ticks through the event loop; enabling it, or setting the
// interval while it runs, starts counting afresh, so the next tick comes one full
// interval later. Ticks are delivered inside nested event loops too (a modal box), so
// whoever handles them must guard against running while another handler is open.
#pragma once

// Qt
#include <QTimer>

// std
#include <functional>

namespace quillmoor::toolkit {

class Timer {
public:
    Timer();

    bool Enabled() const { return m_enabled; }
    int Interval() const { return m_interval; }
    void SetEnabled(bool enabled);
    void SetInterval(int milliseconds);
    void OnTick(std::function<void()> handler) { m_onTick = std::move(handler); }

private:
    void Restart();

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 0;
    std::function<void()> m_onTick;
};

}  // namespace quillmoor::toolkit
