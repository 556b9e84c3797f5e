#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "support/PersonFixture.hpp"

// Snapshots built directly, field by field, for projection tests: projections read a
// snapshot and never care how it was reduced.
namespace dovede::testing::snapshots {

inline Instant at(std::int64_t unixSeconds) { return Instant::fromUnixSeconds(unixSeconds); }

// 2026-05-22T12:00:00Z.
inline const Instant referenceNow = Instant::fromReferenceSeconds(801144000);

inline WorkItem task(std::string id, WorkStatus status, Instant updatedAt = referenceNow, std::string title = "") {
    WorkItem item;
    item.id = WorkItemID(id);
    item.title = title.empty() ? "Task " + id : std::move(title);
    item.summary = "Summary of " + id;
    item.status = status;
    item.updatedAt = updatedAt;
    return item;
}

// The same person as the store tests make, so that a source reading both helpers sees one.
using dovede::testing::person;

inline Blocker blocker(BlockerKind kind, std::string reason, std::optional<PersonID> owner = std::nullopt,
                       std::optional<Instant> waitingSince = std::nullopt) {
    Blocker b;
    b.kind = kind;
    b.reason = std::move(reason);
    b.ownerID = std::move(owner);
    b.waitingSince = waitingSince;
    return b;
}

inline Assumption assumption(std::string id, AssumptionState state, std::vector<WorkItemID> linked,
                             Instant createdAt = referenceNow) {
    Assumption a;
    a.id = AssumptionID(std::move(id));
    a.title = "Assumption " + a.id.rawValue;
    a.createdAt = createdAt;
    a.linkedWorkItemIDs = std::move(linked);
    a.state = std::move(state);
    return a;
}

// A text someone wrote a page long: 200,000 bytes on one line, with letters of two and
// three bytes.
inline std::string pageLongText() {
    std::string page;
    while (page.size() < 200'000) page += "Waiting on the caf\u00E9\u2019s signed lease ";
    return page;
}

inline Meeting meeting(std::string id, std::string title, Instant startsAt = referenceNow) {
    Meeting m;
    m.id = MeetingID(std::move(id));
    m.title = std::move(title);
    m.startsAt = startsAt;
    m.durationMinutes = 30;
    return m;
}

class SnapshotBuilder {
public:
    SnapshotBuilder& add(WorkItem item) {
        snapshot_.workItems.insert_or_assign(item.id, std::move(item));
        return *this;
    }
    SnapshotBuilder& add(Person p) {
        snapshot_.people.insert_or_assign(p.id, std::move(p));
        return *this;
    }
    SnapshotBuilder& add(Assumption a) {
        snapshot_.assumptions.insert_or_assign(a.id, std::move(a));
        return *this;
    }
    SnapshotBuilder& add(Meeting m) {
        snapshot_.meetings.insert_or_assign(m.id, std::move(m));
        return *this;
    }
    SnapshotBuilder& block(const std::string& itemID, Blocker b) {
        snapshot_.blockers.insert_or_assign(WorkItemID(itemID), std::move(b));
        return *this;
    }
    SnapshotBuilder& link(const std::string& unblocking, const std::string& blocked) {
        snapshot_.unblockingLinks.insert_or_assign(WorkItemID(unblocking), WorkItemID(blocked));
        return *this;
    }
    // A template, so that only the tests that record events need the event type.
    template <typename Event = WorkspaceEvent>
    SnapshotBuilder& record(Event event) {
        snapshot_.eventHistory.push_back(std::move(event));
        return *this;
    }
    WorkspaceSnapshot& snapshot() { return snapshot_; }
    WorkspaceSnapshot build() const { return snapshot_; }

private:
    WorkspaceSnapshot snapshot_;
};

}  // namespace dovede::testing::snapshots
