// One handler at a time. Qt delivers timer ticks and queued events inside the nested
// event loops of modal boxes and dialogs, so a slide-show tick could otherwise run an
// event while another event's application, its message box, or the opening of a replay
// is still open. Every entry from Qt into the window goes through Run.
//
// Run also keeps exceptions inside: no exception may leave a Qt handler, so a failure
// that the handler does not deal with itself is shown with its bare description, and
// the program goes on.
#pragma once

// Qt
#include <QString>

// std
#include <functional>

namespace quillmoor::toolkit {

class HandlerGuard {
public:
    using Report = std::function<void(const QString& description)>;

    bool Busy() const { return m_busy; }

    // Runs handler unless another one is open; returns whether it ran. A failure that
    // leaves the handler is given to report, still inside the guard.
    bool Run(const std::function<void()>& handler, const Report& report);

private:
    bool m_busy = false;
};

}  // namespace quillmoor::toolkit
