// One handler at a time, and no exception out of a Qt handler (see handler_guard.h).
#include "ui/toolkit/handler_guard.h"

// own
#include "model/failure.h"

// std
#include <string>

namespace quillmoor::toolkit {

namespace {

// Clears the flag on every way out, a throwing report included.
struct BusyScope {
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    bool& m_flag;
};

}  // namespace

bool HandlerGuard::Run(const std::function<void()>& handler, const Report& report)
{
    if (m_busy)
        return false;
    BusyScope scope(m_busy);
    const auto failure = CatchFailure(handler);
    if (failure && report) {
        // A report that throws must not leave a Qt handler either.
        try {
            report(QString::fromStdString(failure->description));
        } catch (...) {
        }
    }
    return true;
}

}  // namespace quillmoor::toolkit
