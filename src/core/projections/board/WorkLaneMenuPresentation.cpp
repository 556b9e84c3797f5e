/*
 * Builds the text and entries of the lane menu from the lane titles; if the selection isn't among
 * the offered lanes, no entry is marked.
 */
#include "core/projections/board/WorkLaneMenuPresentation.hpp"

namespace dovede::WorkLaneMenuPresentation {

std::string faceTitle(WorkLane selection) { return std::string(title(selection)); }

std::vector<WorkLaneMenuItem> items(WorkLane selection, const std::vector<WorkLane>& lanes) {
    std::vector<WorkLaneMenuItem> result;
    result.reserve(lanes.size());
    for (const WorkLane lane : lanes) result.push_back({lane, std::string(title(lane)), lane == selection});
    return result;
}

}  // namespace dovede::WorkLaneMenuPresentation
