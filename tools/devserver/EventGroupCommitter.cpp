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

EventGroupCommitter::Outcome EventGroupCommitter::commit(const WorkspaceDatabase::EventWrite& write,
                                                         std::chrono::steady_clock::time_point deadline) {
    Waiter self;
    self.write = &write;
    std::unique_lock lock(mutex_);
    queue_.push_back(&self);
    if (!committing_) {
        // No commit runs: this caller commits what waits, while later writes gather for
        // the next group.
        committing_ = true;
        self.leads = true;
    } else if (gatheringFor_ > 0 && queue_.size() >= gatheringFor_) {
        gathered_.notify_one();
    }
    const auto decided = [&] { return self.outcome.has_value() || self.leads; };
    while (true) {
        if (!self.woken.wait_until(lock, deadline, decided)) {
            const auto queued = std::find(queue_.begin(), queue_.end(), &self);
            if (queued != queue_.end()) {
                // Still waiting for a group: it leaves, and the lead (which it does not
                // hold) stays where it is.
                queue_.erase(queued);
                return Outcome::notStarted;
            }
            // Taken into a group being committed: its end answers it. The lead is writing
            // this caller's write (read through `self`) outside the lock, so the caller
            // cannot leave before that; the wait is bounded by the commit itself, which
            // holds no lock of ours and gives up on a busy database after SQLite's busy
            // timeout, and every way out of the commit (stored, failed, thrown) wakes it.
            self.woken.wait(lock, decided);
        }
        if (self.outcome) return *self.outcome ? Outcome::stored : Outcome::failed;
        self.leads = false;
        commitGroup(lock);
        // More writes than one group holds waited before this one: it waits for the next
        // group, which it leads if it is now the oldest.
        if (self.outcome) return *self.outcome ? Outcome::stored : Outcome::failed;
    }
}

void EventGroupCommitter::commitGroup(std::unique_lock<std::mutex>& lock) {
    const std::size_t gathering = std::min(expected_, maximumGroup_);
    const auto gatherFor = std::min(gatherWait_, lastCommit_);
    if (queue_.size() < gathering && gatherFor.count() > 0) {
        gatheringFor_ = gathering;
        gathered_.wait_for(lock, gatherFor, [&] { return queue_.size() >= gathering; });
        gatheringFor_ = 0;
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
    // Woken with the lock held: a waiter that sees its outcome leaves (and its condition
    // with it) only once the lock is let go.
    for (std::size_t index = 0; index < group.size(); ++index) {
        group[index]->outcome = outcomes[index];
        group[index]->woken.notify_one();
    }
    expected_ = std::max<std::size_t>(1, group.size() + queue_.size());
    lastCommit_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    if (queue_.empty()) {
        committing_ = false;
    } else {
        queue_.front()->leads = true;
        queue_.front()->woken.notify_one();
    }
}

}  // namespace dovede::devserver
