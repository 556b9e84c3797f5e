#pragma once

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemAssumptionStatus.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// The questions the rest of the system asks of a snapshot. All are pure reads that never
// fail: a missing entry gives an absent result, is skipped, or yields `none`.
//
// Two notions of blocking are kept apart: `isBlocked(item)` depends on the status alone,
// while blocked on the board means a blocker record or a link to a blocking assumption,
// whatever the status.
namespace dovede {

// The lane of the task's status.
inline WorkLane lane(const WorkItem& item) { return lane(item.status); }

// True for the held statuses waiting, blocked, needsDecision and meetingRequired.
bool isBlocked(const WorkItem& item);

// How many events have been reduced into the snapshot since `empty`.
std::size_t version(const WorkspaceSnapshot& snapshot);

// The task's blocker, or null when it has none. Valid while the snapshot lives.
const Blocker* blocker(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID);

// The task that `unblockingItemID` is linked to unblock.
std::optional<WorkItemID> blockedItemUnblockedBy(const WorkspaceSnapshot& snapshot, const WorkItemID& unblockingItemID);

// The people for the identifiers, in the given order: unknown identifiers are skipped and
// a repeated identifier yields the person again.
std::vector<Person> people(const WorkspaceSnapshot& snapshot, const std::vector<PersonID>& ids);

// Whether an assumption in this state holds its linked tasks back: challenged,
// escalated, or resolved as stopped.
bool blocksLinkedTasks(const AssumptionState& state);

// Every task linked to a blocking assumption, whether or not the snapshot holds the task.
std::unordered_set<WorkItemID> assumptionBlockedItemIDs(const WorkspaceSnapshot& snapshot);

// Whether the task is blocked on the board: it has a blocker record, or it is in the
// assumption-blocked set. Callers testing many tasks compute that set once and pass it;
// without one it is computed for this call.
bool isBlockedOnBoard(const WorkspaceSnapshot& snapshot, const WorkItem& item,
                      const std::unordered_set<WorkItemID>* assumptionBlocked = nullptr);

// The board's task order: lane (Backlog, In Progress, Done), then tasks not blocked on
// the board before blocked ones, then most recently updated first, then identifier text.
bool boardOrderPrecedes(const WorkItem& lhs, bool lhsBlockedOnBoard, const WorkItem& rhs, bool rhsBlockedOnBoard);

// All assumptions, newest `createdAt` first; equal times by identifier text.
std::vector<Assumption> orderedAssumptions(const WorkspaceSnapshot& snapshot);
// The same order without copying the assumptions; valid while the snapshot lives.
std::vector<const Assumption*> orderedAssumptionPointers(const WorkspaceSnapshot& snapshot);
// The assumptions linked to the task, in the same order, by pointer into the snapshot: only
// the linked ones are sorted, and none is copied (a selection asks this of thousands).
std::vector<const Assumption*> orderedAssumptionPointersLinkedTo(const WorkspaceSnapshot& snapshot,
                                                                 const WorkItemID& itemID);
// The identifier of the first of `orderedAssumptions`, found without copying them.
std::optional<AssumptionID> firstOrderedAssumptionID(const WorkspaceSnapshot& snapshot);

// All tasks in board order, judging board blocking with the given assumption-blocked set
// (computed here when none is given).
std::vector<WorkItem> sortedWorkItems(const WorkspaceSnapshot& snapshot,
                                      const std::unordered_set<WorkItemID>* assumptionBlocked = nullptr);

// The identifiers of `sortedWorkItems`, without copying the tasks.
std::vector<WorkItemID> sortedWorkItemIDs(const WorkspaceSnapshot& snapshot,
                                          const std::unordered_set<WorkItemID>* assumptionBlocked = nullptr);

// All tasks in board order.
std::vector<WorkItem> orderedWorkItems(const WorkspaceSnapshot& snapshot);

// What the assumptions linked to the task add up to.
WorkItemAssumptionStatus assumptionStatus(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID);

// Whether any attachment's bytes are stored only on this computer.
bool hasLocalAttachments(const WorkspaceSnapshot& snapshot);

// The blobs of local attachments.
std::unordered_set<AttachmentBlobID> referencedLocalAttachmentBlobIDs(const WorkspaceSnapshot& snapshot);

// The keep-list of the local blob store: blobs of attachments that are local or
// available from the server. Pending and missing attachments keep nothing.
std::unordered_set<AttachmentBlobID> referencedAttachmentCacheBlobIDs(const WorkspaceSnapshot& snapshot);

}  // namespace dovede
