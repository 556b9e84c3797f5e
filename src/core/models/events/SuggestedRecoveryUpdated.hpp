/*
 * Carries the replacement text of a work item's suggested recovery.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct SuggestedRecoveryUpdated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // The full text, not an edit to the old one. WorkItemDetailsUpdated also has this text, so it
    // can change through either kind.
    std::string suggestedRecovery;

    friend bool operator==(const SuggestedRecoveryUpdated&, const SuggestedRecoveryUpdated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::SuggestedRecoveryUpdated);
