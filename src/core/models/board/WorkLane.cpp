/*
 * Supplies the English heading of a board lane.
 */
#include "core/models/board/WorkLane.hpp"

namespace dovede {

std::string_view title(WorkLane lane) {
    switch (lane) {
        case WorkLane::backlog: return "Backlog";
        case WorkLane::inProgress: return "In Progress";
        case WorkLane::done: return "Done";
    }
    // Reached only by a value outside the three lanes, which gets empty text.
    return {};
}

}  // namespace dovede
