#pragma once

#include <vector>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/projects/WorkspaceReference.hpp"

namespace dovede {

struct WorkItem;
struct Meeting;
struct Assumption;
struct TaskAttachment;
struct Blocker;
struct WorkspaceSnapshot;

// The identifiers each record holds of other records, and the names in a snapshot that
// lead nowhere. Read-only queries; a dangling reference is a result, not a failure.

// A record's own references, in the order of its fields; list fields keep their order.
std::vector<WorkspaceReference> workspaceReferences(const WorkItem& item);
std::vector<WorkspaceReference> workspaceReferences(const Meeting& meeting);
std::vector<WorkspaceReference> workspaceReferences(const Assumption& assumption);
std::vector<WorkspaceReference> workspaceReferences(const TaskAttachment& attachment);
// The owner of a blocker held for the task `blocking`, when it has one.
std::vector<WorkspaceReference> workspaceReferences(const Blocker& blocker, const WorkItemID& blocking);

// Every reference of the snapshot: its records' references, then the keys and values of
// its per-task maps. Records come in the maps' iteration order.
std::vector<WorkspaceReference> workspaceReferences(const WorkspaceSnapshot& snapshot);

// The references whose target record is missing, sorted stably by site and then by
// identifier text (code-point order); the target plays no part in the order.
std::vector<WorkspaceReference> danglingReferences(const WorkspaceSnapshot& snapshot);

}  // namespace dovede
