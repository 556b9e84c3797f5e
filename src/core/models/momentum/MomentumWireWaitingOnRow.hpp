/*
 * Carries one entry of the waiting list as finished text with two flags, ready to be compared,
 * hashed or written as JSON.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One party the viewer waits on, worded.
struct MomentumWireWaitingOnRow {
    std::string id;
    std::string name;
    std::string detail;
    bool isUnassigned = false;
    bool isLongWait = false;

    // Matched by position with the JSON name list; the two flags at the end share a type, so
    // swapping them would go unnoticed by the compiler.
    static constexpr auto members = std::tuple{&MomentumWireWaitingOnRow::id, &MomentumWireWaitingOnRow::name,
                                               &MomentumWireWaitingOnRow::detail, &MomentumWireWaitingOnRow::isUnassigned,
                                               &MomentumWireWaitingOnRow::isLongWait};
    friend bool operator==(const MomentumWireWaitingOnRow&, const MomentumWireWaitingOnRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumWireWaitingOnRow);
