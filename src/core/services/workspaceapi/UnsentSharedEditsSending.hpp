#pragma once

#include <functional>

namespace dovede {

// What quitting asks of the workspace: whether shared edits are still unsent, and to
// send them now. Main thread only.
class UnsentSharedEditsSending {
public:
    virtual ~UnsentSharedEditsSending() = default;

    virtual bool hasUnsentSharedEdits() const = 0;
    // Starts sending every outstanding shared write; `settled` runs once they have all
    // landed or failed. It may never run when the server does not answer.
    virtual void sendPendingSharedEdits(std::function<void()> settled) = 0;
    // Right before the application terminates: puts whatever is still unsent where the
    // next start finds it.
    virtual void keepUnsentSharedEdits() {}
};

}  // namespace dovede
