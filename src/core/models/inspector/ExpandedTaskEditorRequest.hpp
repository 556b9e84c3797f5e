#pragma once

#include <cstdint>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A request to open the full editor of a task. Each request for the same task carries
// the next `requestID`, so a repeated request is a new value and reopens the editor.
struct ExpandedTaskEditorRequest {
    WorkItemID itemID;
    std::int64_t requestID = 0;

    friend bool operator==(const ExpandedTaskEditorRequest&, const ExpandedTaskEditorRequest&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(itemID, requestID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ExpandedTaskEditorRequest);
