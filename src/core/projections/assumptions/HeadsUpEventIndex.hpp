#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What the heads-up and assumption projections look up in a snapshot's history, gathered
// in one pass: the events of each assumption, the latest challenge of each, the blocker
// updates and completions of each task, and the unblocking links turned round. Without
// it every card or row walks the whole history again. It points into the snapshot it was
// built from and is valid only while that snapshot lives unchanged.
class HeadsUpEventIndex {
public:
    // Which lookups to gather; a projection gathers only those it asks, and a lookup left
    // out answers as if the history held nothing for it.
    struct Parts {
        bool assumptionEvents = true;
        bool latestChallenges = true;
        bool blockerUpdates = true;
        bool completions = true;
        bool unblockingLinks = true;

        static Parts all() { return Parts{}; }
        // What the inbox asks.
        static Parts inbox() { return Parts{false, true, false, false, true}; }
        // What the assumption cards ask.
        static Parts cards() { return Parts{true, false, false, false, false}; }
        // What the recently decided list asks.
        static Parts decisions() { return Parts{false, false, true, true, false}; }
    };

    explicit HeadsUpEventIndex(const WorkspaceSnapshot& snapshot, Parts parts = Parts::all());
    // It would point into a snapshot about to vanish.
    explicit HeadsUpEventIndex(WorkspaceSnapshot&&, Parts = Parts::all()) = delete;

    struct Challenge {
        Instant at;
        const WorkspaceEventID* eventID = nullptr;
        const std::optional<PersonID>* actor = nullptr;
        const std::string* reason = nullptr;
    };

    // One event about an assumption, with its identifier at hand.
    struct AssumptionEvent {
        const WorkspaceEvent* event;
        const WorkspaceEventID* id;
    };

    // The events about the assumption (created, challenged, commented, escalated, resolved,
    // expired), in history order.
    std::span<const AssumptionEvent> assumptionEvents(const AssumptionID& assumptionID) const;

    // The latest challenge: the latest time and, between equal times, the greater event
    // identifier text; the first of identical pairs.
    std::optional<Challenge> latestChallenge(const AssumptionID& assumptionID) const;

    // The blocker of the task's latest update at or before `at` (the earlier in the
    // history between updates at the same moment); nothing without one.
    const Blocker* blockerInForce(const WorkItemID& itemID, Instant at) const;

    // The latest time an event set the task's status to complete.
    std::optional<Instant> completedAt(const WorkItemID& itemID) const;

    // Whether a task the snapshot holds, not complete, is linked as unblocking the task.
    bool hasOpenUnblockingTask(const WorkItemID& blockedItemID) const;

    const WorkspaceSnapshot& snapshot() const { return *snapshot_; }

private:
    struct BlockerUpdate {
        Instant at;
        const Blocker* blocker;
    };

    const WorkspaceSnapshot* snapshot_;
    // Keys view identifier texts held by the snapshot's events and maps.
    std::unordered_map<std::string_view, std::vector<AssumptionEvent>> assumptionEvents_;
    std::unordered_map<std::string_view, Challenge> latestChallenges_;
    std::unordered_map<std::string_view, std::vector<BlockerUpdate>> blockerUpdates_;
    std::unordered_map<std::string_view, Instant> completions_;
    std::unordered_set<std::string_view> beingWorkedOn_;
};

}  // namespace dovede
