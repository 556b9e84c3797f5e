/*
 * Carries the title and summary of a work item as a pair.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct WorkItemTextUpdated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Both texts are plain strings, so the order in positional initialisation matters: title
    // first, then summary.
    std::string title;
    std::string summary;

    friend bool operator==(const WorkItemTextUpdated&, const WorkItemTextUpdated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemTextUpdated);
