#pragma once

#include <cstdint>

namespace dovede {

// What the task inspector shows: the composer, the editor of a task the viewer may change,
// a read-only view of a teammate's task followed on the viewer's board, a read-only view
// of a task the viewer may not change, or nothing selected.
enum class TaskInspectorMode : std::uint8_t { create, edit, contextOnly, readOnly, empty };

}  // namespace dovede
