#pragma once

#include <string>
#include <vector>

#include "core/models/board/WorkLane.hpp"
#include "core/models/board/WorkLaneMenuItem.hpp"

// The composer's menu of the lane a new task starts in.
namespace dovede::WorkLaneMenuPresentation {

// The selected lane's title, whether or not that lane is offered.
std::string faceTitle(WorkLane selection);
// One item per offered lane, in the given order; the selected lane marked.
std::vector<WorkLaneMenuItem> items(WorkLane selection, const std::vector<WorkLane>& lanes);

}  // namespace dovede::WorkLaneMenuPresentation
