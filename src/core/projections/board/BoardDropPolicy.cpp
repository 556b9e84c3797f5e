/*
 * Turns a drop on a lane into a move, provided the payload decodes to an identifier that
 * `isOnBoard` accepts; the decode is tested first because the callback dereferences it.
 */
#include "core/projections/board/BoardDropPolicy.hpp"

#include "core/projections/board/DragPayload.hpp"

namespace dovede::BoardDropPolicy {

std::optional<BoardDropMove> columnDrop(std::span<const DropItem> items, WorkLane lane,
                                        const std::function<bool(const WorkItemID&)>& isOnBoard) {
    auto itemID = DragPayload::decode(items);
    if (!itemID || !isOnBoard(*itemID)) {
        return std::nullopt;
    }
    return BoardDropMove{std::move(*itemID), lane};
}

}  // namespace dovede::BoardDropPolicy
