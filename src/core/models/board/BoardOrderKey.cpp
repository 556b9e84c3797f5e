#include "core/models/board/BoardOrderKey.hpp"

#include "core/models/workspace/IdentifierTextOrder.hpp"

namespace dovede {

namespace {

// Bytes `from` to `from + 8` of the text, zero past its end, as a big-endian number, so
// that numbers compare as the bytes do (unsigned, as texts compare).
std::uint64_t bigEndianAt(std::string_view text, std::size_t from) {
    std::uint64_t value = 0;
    for (std::size_t at = from; at < from + 8; ++at) {
        value = (value << 8) | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0U);
    }
    return value;
}

}  // namespace

BoardOrderKey BoardOrderKey::of(const WorkItem& item, bool blockedOnBoard) {
    const std::string_view id = item.id.rawValue;
    return BoardOrderKey{dovede::lane(item.status), blockedOnBoard, item.updatedAt, id,
                         identifier_text_order::isASCII(id), {bigEndianAt(id, 0), bigEndianAt(id, 8)}};
}

bool boardOrderPrecedes(const BoardOrderKey& lhs, const BoardOrderKey& rhs) {
    if (lhs.lane != rhs.lane) return static_cast<int>(lhs.lane) < static_cast<int>(rhs.lane);
    if (lhs.blockedOnBoard != rhs.blockedOnBoard) return !lhs.blockedOnBoard;
    if (lhs.updatedAt != rhs.updatedAt) return lhs.updatedAt > rhs.updatedAt;
    if (lhs.asciiID && rhs.asciiID) {
        // Leads that differ decide: where zero padding meets a byte, the shorter text is
        // the prefix and comes first, as it does in byte order.
        if (lhs.idLead != rhs.idLead) return lhs.idLead < rhs.idLead;
        return lhs.id < rhs.id;
    }
    return identifier_text_order::less(lhs.id, rhs.id);
}

}  // namespace dovede
