/*
 * Joins a section's title and detail to its list, so that the three compare and hash as one value.
 * The projection holds two of these, one for each task tab.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/models/worldmodel/governed/MomentumGovernedWireTaskList.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A task section in the wire form.
struct MomentumGovernedWireTaskSection {
    std::string title;
    std::string detail;
    MomentumGovernedWireTaskList list;

    // Keep this in step with the fields above and with the codec's names for the section, which
    // follow the same order.
    static constexpr auto members = std::tuple{&MomentumGovernedWireTaskSection::title,
                                               &MomentumGovernedWireTaskSection::detail,
                                               &MomentumGovernedWireTaskSection::list};
    friend bool operator==(const MomentumGovernedWireTaskSection&, const MomentumGovernedWireTaskSection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireTaskSection);
