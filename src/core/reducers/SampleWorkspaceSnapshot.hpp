#pragma once

#include "core/models/WorkspaceSnapshot.hpp"
#include "core/support/Instant.hpp"

namespace dovede::SampleWorkspaceFactory {

// The replay of the sample history for the command "command.load.sample".
WorkspaceSnapshot makeSnapshot(Instant now);

}  // namespace dovede::SampleWorkspaceFactory
