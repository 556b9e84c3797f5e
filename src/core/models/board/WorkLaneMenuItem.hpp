#pragma once

#include <string>

#include "core/models/board/WorkLane.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One item of the lane menu of the task composer: the lane, its title, and whether it is
// the lane chosen now (then it shows the check mark).
struct WorkLaneMenuItem {
    WorkLane lane = WorkLane::backlog;
    std::string title;
    bool isSelected = false;

    friend bool operator==(const WorkLaneMenuItem&, const WorkLaneMenuItem&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(lane, title, isSelected).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkLaneMenuItem);
