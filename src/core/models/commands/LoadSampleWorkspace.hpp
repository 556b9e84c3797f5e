/*
 * Carries the request to load the sample workspace and has no data besides its command identifier.
 */
#pragma once

#include <cstddef>

#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct LoadSampleWorkspace {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::loadSampleWorkspace;

    WorkspaceCommandID commandID;

    // With commandID as the single field, equality comes down to comparing identifiers.
    friend bool operator==(const LoadSampleWorkspace&, const LoadSampleWorkspace&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::LoadSampleWorkspace);
