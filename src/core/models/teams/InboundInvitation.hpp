#pragma once

#include <variant>
#include <vector>

#include "core/models/sharing/SharedWorkspaceInvite.hpp"
#include "core/models/teams/YondelCompanyInvitation.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// An invitation waiting for the signed-in user: to a shared project, or to a company.
struct InboundInvitation {
    using Value = std::variant<SharedWorkspaceInvite, YondelCompanyInvitation>;
    Value value;

    static InboundInvitation project(SharedWorkspaceInvite invite) { return {std::move(invite)}; }
    static InboundInvitation company(YondelCompanyInvitation invitation) { return {std::move(invitation)}; }

    const SharedWorkspaceInvite* projectInvite() const { return std::get_if<SharedWorkspaceInvite>(&value); }
    const YondelCompanyInvitation* companyInvitation() const { return std::get_if<YondelCompanyInvitation>(&value); }

    // The wrapped invitation's own identifier and expiry.
    const UUID& id() const {
        return std::visit([](const auto& invitation) -> const UUID& { return invitation.id; }, value);
    }
    Instant expiresAt() const {
        return std::visit([](const auto& invitation) { return invitation.expiresAt; }, value);
    }

    // Soonest expiry first; equal expiries by the identifier's upper-case text. Stable, so
    // the given order decides what is still equal.
    static std::vector<InboundInvitation> sortedByUrgency(std::vector<InboundInvitation> invitations);

    friend bool operator==(const InboundInvitation&, const InboundInvitation&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value.index()).combine(id()).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::InboundInvitation);
