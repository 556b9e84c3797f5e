/*
 * Builds an ordered list of workspace events through chained calls, then hands out either the raw
 * list or the snapshot that replaying it gives. The named calls fill in an event and append it
 * through push, drawing its event and command identifiers from one shared counter. Nothing is
 * checked or sorted on the way in, so the list keeps the order of the calls even when their
 * moments run backwards.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

// Small event histories for the momentum analytics, which read a project only through
// its replayed history: each call appends one event at the given moment.
namespace dovede::testing::momentum {

// The hour defaults to noon. For example, day(1, 9, 30) is 1'777'593'600 + 86'400 + 32'400 + 1'800
// = 1'777'714'200, which is 2026-05-02T09:30:00Z.
inline Instant day(std::int64_t dayNumber, std::int64_t hour = 12, std::int64_t minute = 0) {
    // Day 0 is 2026-05-01T00:00:00Z.
    return Instant::fromUnixSeconds(1'777'593'600 + dayNumber * 86'400 + hour * 3'600 + minute * 60);
}

class MomentumHistoryBuilder {
public:
    MomentumHistoryBuilder& create(const std::string& id, Instant at, WorkStatus status = WorkStatus::inMotion,
                                   std::string title = "", std::vector<PersonID> affected = {},
                                   std::vector<WorkItemID> downstream = {}) {
        WorkItem item;
        item.id = WorkItemID(id);
        // An empty title means "not given", so a task with a truly empty title has to go in
        // through push.
        item.title = title.empty() ? "Task " + id : std::move(title);
        item.summary = "Summary of " + id;
        item.status = status;
        item.updatedAt = at;
        item.affectedPersonIDs = std::move(affected);
        item.downstreamIDs = std::move(downstream);
        // Braces evaluate their arguments from left to right, so nextID() raises the counter
        // before nextCommand() reads it, and both carry the same number. The other calls rely on
        // this too.
        return push(WorkspaceEvent::WorkItemCreated{nextID(), nextCommand(), at, std::move(item)});
    }
    MomentumHistoryBuilder& move(const std::string& id, Instant at, WorkStatus status) {
        return push(WorkspaceEvent::ItemMoved{nextID(), nextCommand(), at, WorkItemID(id), status});
    }
    // Without `waitingSince` the blocker carries no waiting date; `at` is not used in its place.
    MomentumHistoryBuilder& block(const std::string& id, Instant at, BlockerKind kind,
                                  std::optional<std::string> owner = std::nullopt,
                                  std::optional<Instant> waitingSince = std::nullopt) {
        Blocker blocker;
        blocker.kind = kind;
        blocker.reason = "Reason for " + id;
        if (owner) blocker.ownerID = PersonID(*owner);
        blocker.waitingSince = waitingSince;
        return push(WorkspaceEvent::BlockerUpdated{nextID(), nextCommand(), at, WorkItemID(id), std::move(blocker)});
    }
    MomentumHistoryBuilder& clear(const std::string& id, Instant at) {
        return push(WorkspaceEvent::BlockerCleared{nextID(), nextCommand(), at, WorkItemID(id)});
    }
    MomentumHistoryBuilder& person(const std::string& id, const std::string& name, Instant at) {
        return push(WorkspaceEvent::PersonUpserted{nextID(), nextCommand(), at, Person{PersonID(id), name, "", {}}});
    }
    // `startsAt` is when the meeting takes place and `at` is when the event was logged, so a
    // meeting can be recorded ahead of time.
    MomentumHistoryBuilder& meeting(const std::string& id, const std::string& title, Instant startsAt,
                                    std::vector<WorkItemID> related, Instant at,
                                    MeetingMomentumEffect effect = MeetingMomentumEffect::resolvingBlocker) {
        Meeting meeting;
        meeting.id = MeetingID(id);
        meeting.title = title;
        meeting.effect = effect;
        meeting.relatedItemIDs = std::move(related);
        meeting.startsAt = startsAt;
        meeting.durationMinutes = 30;
        return push(WorkspaceEvent::MeetingUpserted{nextID(), nextCommand(), at, std::move(meeting)});
    }
    // An event with a chosen identifier, for the replay's order of equal moments.
    MomentumHistoryBuilder& pushWithID(WorkspaceEvent event) {
        // The counter is left alone, so the next generated identifier carries on as if this event
        // were not there.
        events_.push_back(std::move(event));
        return *this;
    }
    MomentumHistoryBuilder& push(WorkspaceEvent event) {
        events_.push_back(std::move(event));
        return *this;
    }

    // This is a reference to the live list: later calls show up in it and may invalidate iterators
    // into it.
    const std::vector<WorkspaceEvent>& events() const { return events_; }
    // The snapshot a store would hold: the history replayed in log order.
    WorkspaceSnapshot snapshot() const { return WorkspaceReducer::replay(events_); }

    WorkspaceEventID nextID() { return WorkspaceEventID("event-" + padded(++count_)); }
    // Reads the counter without raising it, so it has to follow the nextID() of the same event.
    WorkspaceCommandID nextCommand() { return WorkspaceCommandID("command-" + padded(count_)); }

private:
    // Pads to six digits so that identifiers sort as text in the order they were made: 42 becomes
    // "000042". A longer number is kept whole, since the min stops the subtraction from going
    // below zero.
    static std::string padded(int number) {
        std::string text = std::to_string(number);
        return std::string(6 - std::min<std::size_t>(6, text.size()), '0') + text;
    }
    std::vector<WorkspaceEvent> events_;
    int count_ = 0;
};

}  // namespace dovede::testing::momentum
