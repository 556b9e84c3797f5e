#pragma once

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::SampleWorkspaceFactory {

// The replay of the sample history for the command "command.load.sample".
WorkspaceSnapshot makeSnapshot(Instant now);

}  // namespace dovede::SampleWorkspaceFactory
