#pragma once

#include <string>
#include <vector>

#include "core/models/board/WorkItemCardProjection.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede {

// A heading with a sentence under it and the cards it lists; the focus lists show only
// unblocked work in progress.
struct FocusListGroupProjection {
    WorkLane id = WorkLane::inProgress;
    std::string title;
    std::string description;
    std::vector<WorkItemCardProjection> items;

    friend bool operator==(const FocusListGroupProjection&, const FocusListGroupProjection&) = default;
};

}  // namespace dovede
