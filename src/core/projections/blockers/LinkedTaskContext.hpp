#pragma once

#include <cstdint>
#include <vector>

#include "core/models/workspace/WorkItem.hpp"

namespace dovede {

// The tasks an item is linked to, as the viewer may see them: those in the snapshot, in
// link order, and how many links name a task the snapshot does not hold.
struct LinkedTaskContext {
    std::vector<WorkItem> visibleItems;
    std::int64_t hiddenCount = 0;

    friend bool operator==(const LinkedTaskContext&, const LinkedTaskContext&) = default;
};

}  // namespace dovede
