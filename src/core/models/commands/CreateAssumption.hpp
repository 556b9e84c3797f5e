/*
 * Carries the content of a new assumption: its texts, its creator, its links to work items, people
 * and a meeting, and an expiry time. None of its fields is an AssumptionID.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::commands {

struct CreateAssumption {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::createAssumption;

    WorkspaceCommandID commandID;
    std::string title;
    std::string description;
    std::optional<PersonID> createdBy;
    // Order and duplicates count in operator==: a list of A, B is not equal to B, A.
    std::vector<WorkItemID> linkedWorkItemIDs;
    std::optional<MeetingID> linkedMeetingID;
    std::vector<PersonID> affectedPersonIDs;
    // Empty when the command sets no expiry.
    std::optional<Instant> expiresAt;

    friend bool operator==(const CreateAssumption&, const CreateAssumption&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::CreateAssumption);
