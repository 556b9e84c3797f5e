#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/models/board/DropItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede::DragPayload {

// A dragged card travels as its identifier's raw text and nothing else: no label, no
// quoting, no trailing newline; the platform carries it as UTF-8 plain text.
std::string encode(const WorkItemID& itemID);

// The identifier a drop carries: the first item only, its bytes as UTF-8 or its string
// unchanged. Nothing for an empty drop, bytes that are not UTF-8, or any other item.
std::optional<WorkItemID> decode(std::span<const DropItem> items);

}  // namespace dovede::DragPayload
