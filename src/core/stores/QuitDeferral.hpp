#pragma once

#include <functional>
#include <memory>

#include "core/support/concurrency/Scheduler.hpp"

namespace dovede {

class UnsentSharedEditsSending;

// Holds quitting back while shared edits are unsent: it sends them and confirms the quit
// as soon as they have settled, or once the leave wait limit has passed, whichever comes
// first. The quit is always confirmed in the end, and exactly once per request. Main
// thread only.
class QuitDeferral {
public:
    enum class Reply {
        terminateNow,
        // `confirm` runs later, once.
        terminateLater,
    };

    static constexpr double leaveWaitLimitSeconds = 5;

    explicit QuitDeferral(Scheduler& scheduler);
    ~QuitDeferral();
    QuitDeferral(const QuitDeferral&) = delete;
    QuitDeferral& operator=(const QuitDeferral&) = delete;

    // The workspace whose edits are sent; absent until the window hands it over, and then
    // a quit proceeds at once. It must outlive this object or be reset first.
    void setSender(UnsentSharedEditsSending* sender) { sender_ = sender; }

    // A request to quit. With nothing unsent it answers terminate-now and `confirm` never
    // runs. A request while an earlier one still waits joins it: its `confirm` runs at the
    // same moment, and no second send starts.
    Reply requestTermination(std::function<void()> confirm);

    bool isWaiting() const;

private:
    struct Wait;

    Scheduler& scheduler_;
    UnsentSharedEditsSending* sender_ = nullptr;
    std::shared_ptr<Wait> wait_;
};

}  // namespace dovede
