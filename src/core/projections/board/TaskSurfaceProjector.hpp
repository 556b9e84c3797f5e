#pragma once

#include "core/models/responsibility/TaskSurfaceInput.hpp"
#include "core/models/responsibility/TaskSurfaceItemFacts.hpp"
#include "core/models/responsibility/TaskSurfaceMembership.hpp"
#include "core/models/responsibility/TaskSurfaceProjection.hpp"

namespace dovede::TaskSurfaceProjector {

// The board, the viewer's own tasks, the selectable tasks and the available count of one
// project. A local project (no board mode) belongs to the user; a personal board shows the
// viewer's tasks plus tracked context; a collective board shows every task.
TaskSurfaceProjection project(const TaskSurfaceInput& input);

// The same placement for one task, without building the surface: whether `project` puts
// it among the board items and among the personal items.
TaskSurfaceMembership membership(const TaskSurfaceItemFacts& facts);

}  // namespace dovede::TaskSurfaceProjector
