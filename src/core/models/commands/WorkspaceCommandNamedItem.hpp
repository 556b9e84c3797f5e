#pragma once

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

struct WorkspaceCommand;

// The one task a command's case names as its `itemID`; null for the cases that name none.
const WorkItemID* namedItemID(const WorkspaceCommand& command);

}  // namespace dovede
