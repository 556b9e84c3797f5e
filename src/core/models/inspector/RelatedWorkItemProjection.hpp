#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One related task as a row of the task detail. The identifier is kept as the relation
// stores it, even when it names no task.
struct RelatedWorkItemProjection {
    WorkItemID id;
    // The task's trimmed title, else the trimmed title of the blocker stored under the
    // identifier, else the identifier's raw text.
    std::string title;
    // The task's trimmed summary; absent without a task or for a blank summary.
    std::optional<std::string> summary;
    // True when the identifier names no task.
    bool isUnresolved = false;

    static constexpr auto members = std::tuple{
        &RelatedWorkItemProjection::id, &RelatedWorkItemProjection::title, &RelatedWorkItemProjection::summary,
        &RelatedWorkItemProjection::isUnresolved
    };

    static RelatedWorkItemProjection make(const WorkItemID& id, const WorkItem* item,
                                          const std::optional<std::string>& blockerTitle);

    friend bool operator==(const RelatedWorkItemProjection&, const RelatedWorkItemProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::RelatedWorkItemProjection);
