#pragma once

#include <unordered_map>

#include "core/models/board/BoardRect.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// The frames the Done lane's cards report, in the board's coordinates. A card reported
// twice keeps its later frame.
struct DoneClearItemFrames {
    std::unordered_map<WorkItemID, BoardRect> frames;

    void report(const WorkItemID& id, const BoardRect& frame) { frames[id] = frame; }
    void merge(const DoneClearItemFrames& later) {
        for (const auto& [id, frame] : later.frames) frames[id] = frame;
    }

    friend bool operator==(const DoneClearItemFrames&, const DoneClearItemFrames&) = default;
};

}  // namespace dovede
