#pragma once

#include "core/models/inspector/TaskRelationshipsPresentation.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede::TaskRelationshipsProjection {

// The people of the task's list found in the snapshot, in the task's order, and the open
// (challenged, escalated or operating) assumptions linked to it, newest first.
TaskRelationshipsPresentation make(const WorkspaceSnapshot& snapshot, const WorkItem& item);

}  // namespace dovede::TaskRelationshipsProjection
