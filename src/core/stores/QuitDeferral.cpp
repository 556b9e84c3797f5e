#include "core/stores/QuitDeferral.hpp"

#include <vector>

#include "core/services/workspaceapi/UnsentSharedEditsSending.hpp"

namespace dovede {

struct QuitDeferral::Wait {
    // Cleared with `finished` when the deferral goes first.
    QuitDeferral* owner = nullptr;
    std::vector<std::function<void()>> confirmations;
    TimerHandle limit;
    bool finished = false;

    void finish() {
        if (finished) {
            return;
        }
        finished = true;
        limit.cancel();
        // Whatever did not get through within the wait is kept for the next start.
        if (owner && owner->sender_) {
            owner->sender_->keepUnsentSharedEdits();
        }
        // Whoever confirms may destroy the deferral, and with it this wait's owner.
        auto pending = std::move(confirmations);
        for (auto& confirm : pending) {
            confirm();
        }
    }
};

QuitDeferral::QuitDeferral(Scheduler& scheduler) : scheduler_(scheduler) {}

QuitDeferral::~QuitDeferral() {
    if (wait_) {
        // A send that settles after we are gone must not confirm anything.
        wait_->finished = true;
        wait_->owner = nullptr;
        wait_->limit.cancel();
    }
}

bool QuitDeferral::isWaiting() const { return wait_ && !wait_->finished; }

QuitDeferral::Reply QuitDeferral::requestTermination(std::function<void()> confirm) {
    if (isWaiting()) {
        wait_->confirmations.push_back(std::move(confirm));
        return Reply::terminateLater;
    }
    if (sender_ == nullptr || !sender_->hasUnsentSharedEdits()) {
        if (sender_ != nullptr) {
            sender_->keepUnsentSharedEdits();
        }
        return Reply::terminateNow;
    }
    auto wait = std::make_shared<Wait>();
    wait->owner = this;
    wait->confirmations.push_back(std::move(confirm));
    wait_ = wait;
    std::weak_ptr<Wait> weak = wait;
    wait->limit = scheduler_.schedule(leaveWaitLimitSeconds, [weak] {
        if (auto alive = weak.lock()) {
            alive->finish();
        }
    });
    sender_->sendPendingSharedEdits([weak] {
        if (auto alive = weak.lock()) {
            alive->finish();
        }
    });
    return Reply::terminateLater;
}

}  // namespace dovede
