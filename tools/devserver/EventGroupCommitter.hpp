#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver {

// Commits appends that arrive together in one transaction, so that they share one sync to
// the disk. Each caller hands in its write and waits; the first waiting caller that finds
// no commit running takes every write waiting then (its own among them, oldest first) and
// commits them together, and each caller is answered with the outcome of the commit that
// held its write. Callers keep the order of one project's writes by keeping one of them in
// flight at a time, so a group holds at most one write per project.
//
// Writers answered by a commit usually come back with their next write a moment later.
// Left alone, steady writers split into two groups that take turns (one gathers while the
// other commits), each paying a whole commit for half of them; so a commit first waits
// until as many writes wait as the last commit answered plus those that gathered meanwhile,
// but no longer than the last commit took (waiting costs the writers no more than the
// second commit would have) nor `gatherWait`.
//
// Each caller sleeps on its own condition and is woken only when it has something to do:
// when its outcome is known, or when it is the oldest waiting write once a commit ends and
// so leads the next one; the leader gathering a group is woken once enough writes wait, not
// by every arrival. Waking every waiter at the end of each commit, only for all but one of
// those not yet committed to go back to sleep, cost more than the commit's own work.
class EventGroupCommitter {
public:
    // Stores the writes in one transaction; each write's outcome, in order (all false when
    // the transaction did not commit).
    using Committing = std::function<std::vector<bool>(std::span<const WorkspaceDatabase::EventWrite* const>)>;

    explicit EventGroupCommitter(Committing commit, std::size_t maximumGroup = 256,
                                 std::chrono::microseconds gatherWait = std::chrono::microseconds(5'000));
    EventGroupCommitter(const EventGroupCommitter&) = delete;
    EventGroupCommitter& operator=(const EventGroupCommitter&) = delete;

    enum class Outcome {
        stored,
        // The commit that held the write failed.
        failed,
        // No commit took the write before the deadline: it was never handed to the
        // database.
        notStarted,
    };
    // Returns once the commit that held the write is over, or at the deadline when no commit
    // has taken it by then. A write taken waits for its commit's end: the thread running it
    // waits for nothing but the disk.
    Outcome commit(const WorkspaceDatabase::EventWrite& write, std::chrono::steady_clock::time_point deadline);
    // Writes handed in whose commit has not started (tests wait for a group to gather).
    std::size_t waiting() const;

private:
    struct Waiter {
        const WorkspaceDatabase::EventWrite* write = nullptr;
        std::optional<bool> outcome;
        // Handed the next commit: the oldest write waiting when the last one ended.
        bool leads = false;
        std::condition_variable woken;
    };
    // Commits up to a group of the oldest waiting writes (the leader's among them unless
    // more than a group waited before it), answers them and hands the lead to the oldest
    // write left; called by the leader with the lock held, returns with it held.
    void commitGroup(std::unique_lock<std::mutex>& lock);

    Committing commit_;
    std::size_t maximumGroup_;
    std::chrono::microseconds gatherWait_;
    mutable std::mutex mutex_;
    // As many writes wait as the gathering leader wants.
    std::condition_variable gathered_;
    std::deque<Waiter*> queue_;
    // A leader is committing or gathering; while one is, every waiting write has a leader
    // that will commit it or hand the lead on to it.
    bool committing_ = false;
    // How many waiting writes the leader gathering a group waits for; 0 when none gathers.
    std::size_t gatheringFor_ = 0;
    // How many writes the next commit expects to gather.
    std::size_t expected_ = 1;
    std::chrono::microseconds lastCommit_{0};
};

}  // namespace dovede::devserver
