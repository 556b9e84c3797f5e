#pragma once

namespace dovede {

// Where one task shows on the task surface: on the board (which is also what may stay or
// become selected) and among the viewer's own tasks.
struct TaskSurfaceMembership {
    bool onBoard = false;
    bool personal = false;

    friend bool operator==(const TaskSurfaceMembership&, const TaskSurfaceMembership&) = default;
};

}  // namespace dovede
