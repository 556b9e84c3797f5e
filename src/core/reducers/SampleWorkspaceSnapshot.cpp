/*
 * Builds a snapshot by replaying the sample events made for the given time, under a fixed command
 * id.
 */
#include "core/reducers/SampleWorkspaceSnapshot.hpp"

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"

namespace dovede::SampleWorkspaceFactory {

WorkspaceSnapshot makeSnapshot(Instant now) {
    return WorkspaceReducer::replay(sampleEvents(WorkspaceCommandID{"command.load.sample"}, now));
}

}  // namespace dovede::SampleWorkspaceFactory
