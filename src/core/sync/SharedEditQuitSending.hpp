#pragma once

#include <functional>

#include "core/services/workspaceapi/UnsentSharedEditsSending.hpp"

namespace dovede {

class SharedEditSession;

// What quitting asks of the shared edits. Unsent edits are never lost on quit: the wait
// sends what it can, and whatever is still in memory afterwards (drafts of every project
// and every hand-back) goes to the account's kept file, read back at the next start.
// Main thread only; the session must outlive it.
class SharedEditQuitSending final : public UnsentSharedEditsSending {
public:
    explicit SharedEditQuitSending(SharedEditSession& session) : session_(session) {}

    bool hasUnsentSharedEdits() const override;
    void sendPendingSharedEdits(std::function<void()> settled) override;
    void keepUnsentSharedEdits() override;

private:
    SharedEditSession& session_;
};

}  // namespace dovede
