#pragma once

#include <expected>
#include <memory>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/introduction/IntroductionSeedCommand.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/projects/DispatchResult.hpp"
#include "core/storage/projects/WorkspaceDispatchError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogging.hpp"
#include "core/support/time/WorkspaceClock.hpp"

namespace dovede {

// Applies one change to a local project: reads the clock once, mints the identifiers the
// command needs, validates, adapts agent task events and appends them to the project's
// log; only then are they reduced into the snapshot. Disk comes before memory: when the
// append fails the caller keeps its old snapshot, which still matches the file.
//
// The snapshot given must be the one whose history is exactly what the log holds (the
// replay of the log, or the snapshot of the last change): the log continues that history.
// Two dispatches against one project must not overlap.
struct WorkspaceDispatcher {
    std::shared_ptr<WorkspaceEventLogging> eventLog;
    std::shared_ptr<const WorkspaceClock> clock;
    std::shared_ptr<WorkspaceIDGenerating> idGenerator;

    // The identifiers minted here are spent even when the command is refused or changes
    // nothing.
    std::expected<DispatchResult, WorkspaceDispatchError> dispatch(const WorkspaceCommand& command,
                                                                   const WorkspaceSnapshot& against) const;

    // The same change made to `snapshot` itself, which is touched only after the append
    // succeeded: the events appended and reduced into it, none when nothing changed. What
    // the store does, so that an edit costs what it changes rather than a copy of the whole
    // project. Reduction cannot fail, so a snapshot is never left half-changed.
    std::expected<std::vector<WorkspaceEvent>, WorkspaceDispatchError> apply(const WorkspaceCommand& command,
                                                                            WorkspaceSnapshot& snapshot) const;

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
    // The command's events against the snapshot, minting what it needs.
    std::expected<std::vector<WorkspaceEvent>, WorkspaceDispatchError> validated(const WorkspaceCommand& command,
                                                                                const WorkspaceSnapshot& against) const;
    // How far the events to record were checked: validated commands come out of the
    // reducer with their agent task changes proven against the snapshot; a seed was not.
    enum class AgentRules : bool { unchecked, checked };
    // Appends the events, then reduces them into the snapshot.
    std::expected<void, WorkspaceDispatchError> record(const std::vector<WorkspaceEvent>& events,
                                                       WorkspaceSnapshot& snapshot, AgentRules rules) const;
};

}  // namespace dovede
