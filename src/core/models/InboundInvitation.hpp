#pragma once

#include <variant>
#include <vector>

#include "core/models/SharedWorkspaceInvite.hpp"
#include "core/models/YondelCompanyInvitation.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// One invitation waiting for the signed-in user: to a shared project, or to a Yondel
// company roster. Both kinds share one inbox, so they are ordered together.
struct InboundInvitation {
    using Value = std::variant<SharedWorkspaceInvite, YondelCompanyInvitation>;
    Value value;

    static InboundInvitation project(SharedWorkspaceInvite invite) { return {std::move(invite)}; }
    static InboundInvitation company(YondelCompanyInvitation invitation) { return {std::move(invitation)}; }

    // The wrapped invitation's identifier.
    const UUID& id() const {
        return std::visit([](const auto& invitation) -> const UUID& { return invitation.id; }, value);
    }
    Instant expiresAt() const {
        return std::visit([](const auto& invitation) { return invitation.expiresAt; }, value);
    }
    const SharedWorkspaceInvite* projectInvite() const { return std::get_if<SharedWorkspaceInvite>(&value); }
    const YondelCompanyInvitation* companyInvitation() const { return std::get_if<YondelCompanyInvitation>(&value); }

    // The soonest to expire first; equal expiry by the identifier's upper-case text, so
    // the order never depends on the order the server listed them in.
    static std::vector<InboundInvitation> sortedByUrgency(std::vector<InboundInvitation> invitations);

    friend bool operator==(const InboundInvitation&, const InboundInvitation&) = default;
    std::size_t hashValue() const {
        return std::visit([&](const auto& invitation) { return Hasher{}.combineAll(value.index(), invitation).finalize(); },
                          value);
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::InboundInvitation);
