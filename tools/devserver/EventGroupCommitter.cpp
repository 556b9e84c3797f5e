#include "devserver/EventGroupCommitter.hpp"

#include <algorithm>

namespace dovede::devserver {

EventGroupCommitter::EventGroupCommitter(Committing commit, std::size_t maximumGroup,
                                         std::chrono::microseconds gatherWait)
    : commit_(std::move(commit)), maximumGroup_(std::max<std::size_t>(1, maximumGroup)), gatherWait_(gatherWait) {}

std::size_t EventGroupCommitter::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool EventGroupCommitter::commit(const WorkspaceDatabase::EventWrite& write) {
    Waiter self{&write, std::nullopt};
    std::unique_lock lock(mutex_);
    queue_.push_back(&self);
    arrived_.notify_one();
    while (true) {
        changed_.wait(lock, [&] { return self.outcome.has_value() || !committing_; });
        if (self.outcome) return *self.outcome;

        // No commit runs: this caller commits what waits, while later writes gather for the
        // next group.
        committing_ = true;
        const std::size_t gathering = std::min(expected_, maximumGroup_);
        const auto gatherFor = std::min(gatherWait_, lastCommit_);
        if (queue_.size() < gathering && gatherFor.count() > 0) {
            arrived_.wait_for(lock, gatherFor, [&] { return queue_.size() >= gathering; });
        }
        const std::size_t size = std::min(queue_.size(), maximumGroup_);
        std::vector<Waiter*> group(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(size));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(size));
        lock.unlock();

        std::vector<const WorkspaceDatabase::EventWrite*> writes;
        writes.reserve(group.size());
        for (const Waiter* waiter : group) writes.push_back(waiter->write);
        std::vector<bool> outcomes;
        const auto started = std::chrono::steady_clock::now();
        try {
            outcomes = commit_(writes);
        } catch (...) {
            outcomes.clear();
        }
        // A commit that throws (its transaction rolled back) or does not answer for every
        // write acknowledges none.
        if (outcomes.size() != group.size()) outcomes.assign(group.size(), false);

        lock.lock();
        for (std::size_t index = 0; index < group.size(); ++index) group[index]->outcome = outcomes[index];
        expected_ = std::max<std::size_t>(1, group.size() + queue_.size());
        lastCommit_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        committing_ = false;
        changed_.notify_all();
    }
}

}  // namespace dovede::devserver
