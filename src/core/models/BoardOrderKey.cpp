#include "core/models/BoardOrderKey.hpp"

#include "core/models/IdentifierTextOrder.hpp"

namespace dovede {

BoardOrderKey BoardOrderKey::of(const WorkItem& item, bool blockedOnBoard) {
    return BoardOrderKey{dovede::lane(item.status), blockedOnBoard, item.updatedAt, item.id.rawValue,
                         identifier_text_order::isASCII(item.id.rawValue)};
}

bool boardOrderPrecedes(const BoardOrderKey& lhs, const BoardOrderKey& rhs) {
    if (lhs.lane != rhs.lane) return static_cast<int>(lhs.lane) < static_cast<int>(rhs.lane);
    if (lhs.blockedOnBoard != rhs.blockedOnBoard) return !lhs.blockedOnBoard;
    if (lhs.updatedAt != rhs.updatedAt) return lhs.updatedAt > rhs.updatedAt;
    if (lhs.asciiID && rhs.asciiID) return lhs.id < rhs.id;
    return identifier_text_order::less(lhs.id, rhs.id);
}

}  // namespace dovede
