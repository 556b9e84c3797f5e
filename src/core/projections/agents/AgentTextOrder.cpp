/*
 * Orders texts by the shared identifier comparison and falls back to the raw ids on a tie, giving
 * equal texts a fixed order.
 */
#include "core/projections/agents/AgentTextOrder.hpp"

#include "core/models/workspace/IdentifierTextOrder.hpp"

namespace dovede::AgentTextOrder {

std::strong_ordering compare(std::string_view lhs, std::string_view rhs) {
    // Keeps just the sign of the result.
    return identifier_text_order::compare(lhs, rhs) <=> 0;
}

bool precedes(std::string_view lhsText, std::string_view lhsID, std::string_view rhsText, std::string_view rhsID) {
    const std::strong_ordering byText = compare(lhsText, rhsText);
    if (byText != 0) return byText < 0;
    // UTF-8 byte order is scalar order.
    return lhsID < rhsID;
}

}  // namespace dovede::AgentTextOrder
