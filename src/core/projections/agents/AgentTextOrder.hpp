#pragma once

#include <compare>
#include <string_view>

// The agents board's order of texts: the same on every machine, whatever its language.
namespace dovede::AgentTextOrder {

// Compares the canonically composed texts scalar by scalar (upper-case letters before
// lower-case ones; a prefix first). No locale, no case folding.
std::strong_ordering compare(std::string_view lhs, std::string_view rhs);

// Whether (`lhsText`, `lhsID`) orders before (`rhsText`, `rhsID`): by text, then by id
// compared scalar by scalar as it is.
bool precedes(std::string_view lhsText, std::string_view lhsID, std::string_view rhsText, std::string_view rhsID);

}  // namespace dovede::AgentTextOrder
