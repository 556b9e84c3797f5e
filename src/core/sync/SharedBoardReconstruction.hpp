#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/sync/SharedReloadSnapshot.hpp"

// How a shared project's board is built from server envelopes, without talking to the
// server: the server's events reduced in the order given, with the project's locally
// recorded attachment events laid over them. Pure functions of their arguments.
namespace dovede::SharedBoardReconstruction {

using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;

// The envelopes above the cursor, in the order given.
Envelopes after(const Envelopes& envelopes, std::int64_t cursor);

// The highest server sequence of the envelopes; 0 for none.
std::int64_t highestSequence(const Envelopes& envelopes);

// Whether the envelopes carry each sequence from `cursor` + 1 to `latest` exactly once,
// so that taking them in moves the cursor to `latest` without passing over any event.
bool coversContiguously(const Envelopes& envelopes, std::int64_t cursor, std::int64_t latest);

// The envelopes whose event identifier is not among `applied` and not repeated earlier in
// the list, in the order given.
Envelopes withoutAppliedEvents(const Envelopes& envelopes, const std::vector<WorkspaceEvent>& applied);
// The same, against the identifiers of the applied events.
Envelopes withoutAppliedEvents(const Envelopes& envelopes, const std::unordered_set<WorkspaceEventID>& applied);

// The payloads replayed from the empty snapshot, in the order given.
WorkspaceSnapshot replayShared(const Envelopes& envelopes);

// The attachment events (added, removed, moved to server storage) of a local log, in log
// order: a shared project keeps them on this machine, not among the server's events.
std::vector<WorkspaceEvent> localAttachmentEvents(const std::vector<WorkspaceEvent>& localLog);

// Reduces the attachment events the snapshot's history does not hold yet into it, so that
// laying the overlay again after every apply neither doubles an attachment nor grows the
// history.
void layLocalAttachments(WorkspaceSnapshot& snapshot, const std::vector<WorkspaceEvent>& attachmentEvents);
// The same, told which event identifiers the snapshot's history holds (`held`, and
// `alsoHeld`), so that the history is not searched.
void layLocalAttachments(WorkspaceSnapshot& snapshot, const std::vector<WorkspaceEvent>& attachmentEvents,
                         const std::unordered_set<WorkspaceEventID>& held, const Envelopes& alsoHeld);

// Whether a server history speaks about tasks (loads, creates, deletes or restores one):
// an empty board rebuilt from it is then the truth.
bool speaksAboutTasks(const Envelopes& envelopes);

// The project's local log and the signed-in user, offered when a personal board may be
// taken from the local log; none when it may not (a collective board, nobody signed in,
// no log on disk).
struct LocalBoardSource {
    std::vector<WorkspaceEvent> localLog;
    UUID viewer;
};
using LocalBoardSourceReader = std::function<std::expected<std::optional<LocalBoardSource>, SharedWriteError>()>;

// The board to show for the server's envelopes: their replay with the attachment overlay;
// or, when that board has no task and the server's history never spoke about tasks, the
// replay of the local log with every task claimed by the signed-in user. The local source
// is read only when the fallback is considered.
std::expected<SharedReloadSnapshot, SharedWriteError> snapshotForReload(
    const Envelopes& envelopes, const std::vector<WorkspaceEvent>& attachmentEvents,
    const LocalBoardSourceReader& localSource);

// The tasks the envelopes move to complete (details or status updates), distinct, in
// first-seen order.
std::vector<WorkItemID> completedWorkItemIDs(const Envelopes& envelopes);

// The agent-task checks of a batch against a board: its batches whole and in order, and
// its payloads replayable over the board.
std::expected<void, SharedWriteError> validateAgentBatch(const Envelopes& envelopes, const WorkspaceSnapshot& from);

}  // namespace dovede::SharedBoardReconstruction
