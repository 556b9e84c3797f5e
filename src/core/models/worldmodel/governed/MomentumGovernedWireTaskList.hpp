#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/worldmodel/governed/MomentumGovernedWireListKind.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireNotice.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireTaskRow.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A task section's list in one record: rows and footnote for the kind `rows`, a notice
// for the others. Read as written: nothing ties the fields to the kind.
struct MomentumGovernedWireTaskList {
    MomentumGovernedWireListKind kind = MomentumGovernedWireListKind::rows;
    std::vector<MomentumGovernedWireTaskRow> rows;
    std::optional<MomentumGovernedWireNotice> notice;
    std::optional<std::string> footnote;

    static constexpr auto members =
        std::tuple{&MomentumGovernedWireTaskList::kind, &MomentumGovernedWireTaskList::rows,
                   &MomentumGovernedWireTaskList::notice, &MomentumGovernedWireTaskList::footnote};
    friend bool operator==(const MomentumGovernedWireTaskList&, const MomentumGovernedWireTaskList&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireTaskList);
