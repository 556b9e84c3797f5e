#pragma once

#include <expected>
#include <memory>

#include "core/models/Identifiers.hpp"
#include "core/models/IntroductionSeedCommand.hpp"
#include "core/models/WorkspaceCommand.hpp"
#include "core/models/WorkspaceIDGenerating.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/stores/DispatchResult.hpp"
#include "core/stores/WorkspaceDispatchError.hpp"
#include "core/stores/WorkspaceEventLogError.hpp"
#include "core/stores/WorkspaceEventLogging.hpp"
#include "core/support/WorkspaceClock.hpp"

namespace dovede {

// Applies one change to a local project: reads the clock once, mints the identifiers the
// command needs, validates, adapts agent task events, reduces into a copy of the snapshot
// and appends to the project's log; only then is the new snapshot handed back. Disk
// comes before memory: when the append fails the caller keeps its old snapshot, which
// still matches the file.
//
// The snapshot passed as `against` must be the one whose history is exactly what the log
// holds (the replay of the log, or the snapshot of the last `changed` result): the log is
// rewritten from that history. Two dispatches against one project must not overlap.
struct WorkspaceDispatcher {
    std::shared_ptr<WorkspaceEventLogging> eventLog;
    std::shared_ptr<const WorkspaceClock> clock;
    std::shared_ptr<WorkspaceIDGenerating> idGenerator;

    // The identifiers minted here are spent even when the command is refused or changes
    // nothing.
    std::expected<DispatchResult, WorkspaceDispatchError> dispatch(const WorkspaceCommand& command,
                                                                   const WorkspaceSnapshot& against) const;

    // Seeds the "Start Here" introduction into an empty project; `noChange` when the
    // project already holds it. Mints nothing and applies no agent work policy.
    std::expected<DispatchResult, WorkspaceDispatchError> seedIntroduction(const IntroductionSeedCommand& seed,
                                                                           const WorkspaceSnapshot& against) const;

    // The replay of the log.
    std::expected<WorkspaceSnapshot, WorkspaceEventLogError> loadSnapshot() const;

    WorkspaceCommandID commandID() const { return idGenerator->commandID(); }
    WorkspaceEventID eventID() const { return idGenerator->eventID(); }
    AttachmentID attachmentID() const { return idGenerator->attachmentID(); }
    AttachmentBlobID attachmentBlobID() const { return idGenerator->attachmentBlobID(); }

private:
    std::expected<DispatchResult, WorkspaceDispatchError> record(std::vector<WorkspaceEvent> events,
                                                                 const WorkspaceSnapshot& against) const;
};

}  // namespace dovede
