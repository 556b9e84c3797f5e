#pragma once

#include <optional>
#include <tuple>

#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Identifies one momentum request: the account it was asked for and the active project's
// shared binding.
struct MomentumWorldModelRequestKey {
    std::optional<UUID> accountUserID;
    UUID workspaceID;
    UUID serverProjectID;

    static constexpr auto members = std::tuple{&MomentumWorldModelRequestKey::accountUserID,
                                               &MomentumWorldModelRequestKey::workspaceID,
                                               &MomentumWorldModelRequestKey::serverProjectID};

    // The answer's project and workspace, lower-cased, are this key's (the account plays
    // no part).
    bool matches(const DovedeMomentumFacadeResponse& response) const;

    friend bool operator==(const MomentumWorldModelRequestKey&, const MomentumWorldModelRequestKey&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumWorldModelRequestKey);
