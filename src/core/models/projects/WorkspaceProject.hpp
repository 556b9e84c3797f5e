#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/UnorderedHash.hpp"

namespace dovede {

// One local project of the account's catalog. A project is live until `deletedAt` is set;
// an introduction ("Start Here") project carries the version of the content it was seeded
// with.
struct WorkspaceProject {
    ProjectID id;
    std::string name;
    Instant createdAt;
    // The last change to the entry itself: renaming, deleting, retiring.
    Instant updatedAt;
    // Orders the recents-first list.
    Instant lastOpenedAt;
    std::optional<Instant> deletedAt;
    std::optional<std::int64_t> introductionVersion;
    // Teammates' tasks the user tracks as context in this project; absent rather than empty.
    std::optional<std::unordered_set<WorkItemID>> trackedContextItemIDs;

    bool isDeleted() const { return deletedAt.has_value(); }
    bool isIntroduction() const { return introductionVersion.has_value(); }
    std::unordered_set<WorkItemID> trackedContextItems() const {
        return trackedContextItemIDs.value_or(std::unordered_set<WorkItemID>{});
    }
    // The end of the restore window of a deleted project; absent for a live one.
    std::optional<Instant> restorableUntil() const;
    // Deleted and the restore window ends strictly after `now`.
    bool isRestorable(Instant now) const;

    friend bool operator==(const WorkspaceProject&, const WorkspaceProject&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, name, createdAt, updatedAt, lastOpenedAt, deletedAt, introductionVersion)
            .combine(unorderedHash(trackedContextItemIDs))
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceProject);
